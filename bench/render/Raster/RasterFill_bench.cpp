// Fill rate of the rasteriser, each pair doing the same work on both sides:
// - a flat quad writing the colour plane (no depth test), against a memset of that plane;
// - a textured, alpha-blended full-screen quad, which clears the colour, depth and stencil planes
//   and then writes colour and depth for every pixel, against std::fill doing those five passes;
// - overdraw: the same quad drawn behind an opaque one, where every pixel fails the depth test,
//   against std::none_of looking at every depth once (what a test of every pixel must read), and
//   against the flat quad (a draw that touches every pixel). A draw of nothing costs nothing; a
//   hidden quad should come near that;
// - a band of clouds as a menu's sky draws it (a wrapping texture sampled linearly, blended by
//   its alpha, over 44% of an 800 x 600 frame), by the kernel written for those states against
//   the general kernel, with and without the depth test.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Raster/OrvoRaster.h"

namespace {

using namespace OrvoRaster;

constexpr uint32_t kSize = 512;

std::vector<ClipVertex> FullScreenQuad(const RenderState& st) {
    auto vert = [](float x, float y, float u, float v) {
        Vertex out;
        out.position[0] = x;
        out.position[1] = y;
        out.position[2] = 0.5f;
        out.hasDiffuse = true;
        out.diffuse = Color{1, 1, 1, 0.5f};
        out.tex[0][0] = u;
        out.tex[0][1] = v;
        return out;
    };
    const Vertex in[6] = {vert(-1, 1, 0, 0), vert(1, 1, 1, 0),  vert(-1, -1, 0, 1),
                          vert(1, 1, 1, 0),  vert(1, -1, 1, 1), vert(-1, -1, 0, 1)};
    std::vector<ClipVertex> out(6);
    ProcessVertices(st, in, 6, out.data());
    return out;
}

void BM_MemsetCeiling(benchmark::State& state) {
    Framebuffer fb;
    Resize(fb, kSize, kSize);
    for (auto _ : state) {
        std::memset(fb.color.data(), 0x7F, fb.color.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSize) * kSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MemsetCeiling);

// What the textured quad's frame writes: the clear's three planes, then colour and depth again.
void BM_ClearAndFillCeiling(benchmark::State& state) {
    Framebuffer fb;
    Resize(fb, kSize, kSize);
    for (auto _ : state) {
        std::fill(fb.color.begin(), fb.color.end(), 0xFF000000u);
        std::fill(fb.depth.begin(), fb.depth.end(), 1.0f);
        std::fill(fb.stencil.begin(), fb.stencil.end(), uint8_t(0));
        benchmark::ClobberMemory();
        std::fill(fb.color.begin(), fb.color.end(), 0x7F7F7F7Fu);
        std::fill(fb.depth.begin(), fb.depth.end(), 0.5f);
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSize) * kSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ClearAndFillCeiling);

// Every pixel's depth looked at once, as the hidden quad's depth test must.
void BM_DepthScanCeiling(benchmark::State& state) {
    Framebuffer fb;
    Resize(fb, kSize, kSize);
    std::fill(fb.depth.begin(), fb.depth.end(), 0.2f);
    volatile float quadDepth = 0.8f;
    for (auto _ : state) {
        const float z = quadDepth;
        const bool hidden = std::none_of(fb.depth.begin(), fb.depth.end(), [z](float d) { return z <= d; });
        benchmark::DoNotOptimize(hidden);
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSize) * kSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DepthScanCeiling);

void BM_FlatQuad(benchmark::State& state) {
    Framebuffer fb;
    Resize(fb, kSize, kSize);
    RenderState st;
    st.depthTest = false;
    const std::vector<ClipVertex> quad = FullScreenQuad(st);
    for (auto _ : state) {
        DrawPrimitive(fb, st, kTriangleList, quad.data(), quad.size(), nullptr, 0);
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSize) * kSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FlatQuad);

void BM_TexturedBlendedQuad(benchmark::State& state) {
    Framebuffer fb;
    Resize(fb, kSize, kSize);
    std::vector<uint32_t> texels(256 * 256);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    const TextureLevel level{256, 256, texels.data()};
    const TextureView view{&level, 1};
    RenderState st;
    st.srcBlend = kBlendSrcAlpha;
    st.dstBlend = kBlendInvSrcAlpha;
    st.stages[0].enabled = true;
    st.stages[0].texture = &view;
    st.stages[0].sampler.magFilter = state.range(0) ? kFilterLinear : kFilterPoint;
    st.stages[0].sampler.minFilter = st.stages[0].sampler.magFilter;
    const std::vector<ClipVertex> quad = FullScreenQuad(st);
    for (auto _ : state) {
        Clear(fb, 0xFF000000u, 1.0f, 0);
        DrawPrimitive(fb, st, kTriangleList, quad.data(), quad.size(), nullptr, 0);
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSize) * kSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TexturedBlendedQuad)->Arg(0)->Arg(1);

// A textured, blended full-screen quad behind one drawn nearer: every pixel is hidden.
void BM_HiddenTexturedQuad(benchmark::State& state) {
    Framebuffer fb;
    Resize(fb, kSize, kSize);
    std::vector<uint32_t> texels(256 * 256);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    const TextureLevel level{256, 256, texels.data()};
    const TextureView view{&level, 1};
    RenderState front;
    Clear(fb, 0xFF000000u, 1.0f, 0);
    std::vector<ClipVertex> nearQuad = FullScreenQuad(front);
    for (ClipVertex& v : nearQuad) v.clip[2] = 0.2f;
    DrawPrimitive(fb, front, kTriangleList, nearQuad.data(), nearQuad.size(), nullptr, 0);

    RenderState st;
    st.srcBlend = kBlendSrcAlpha;
    st.dstBlend = kBlendInvSrcAlpha;
    st.stages[0].enabled = true;
    st.stages[0].texture = &view;
    st.stages[0].sampler.magFilter = state.range(0) ? kFilterLinear : kFilterPoint;
    st.stages[0].sampler.minFilter = st.stages[0].sampler.magFilter;
    std::vector<ClipVertex> hidden = FullScreenQuad(st);
    for (ClipVertex& v : hidden) v.clip[2] = 0.8f;
    DrawStats stats;
    for (auto _ : state) {
        DrawPrimitive(fb, st, kTriangleList, hidden.data(), hidden.size(), nullptr, 0, &stats);
        benchmark::ClobberMemory();
    }
    if (stats.pixelsWritten != 0) state.SkipWithError("a hidden pixel was written");
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSize) * kSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HiddenTexturedQuad)->Arg(0)->Arg(1);

// range(0): 1 for the kernel written for the draw's states, 0 for the general kernel;
// range(1): 1 with the depth test (a sky behind a scene, its depths not written); range(2): 1
// for texels clear (alpha 0) in two of every three runs of eight, as a sky is between its clouds.
void BM_BlendedLinearRows(benchmark::State& state) {
    constexpr uint32_t kWidth = 800, kHeight = 600, kBand = 264;
    Framebuffer fb;
    Resize(fb, kWidth, kHeight);
    std::vector<uint32_t> texels(256 * 128);
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = uint32_t(i * 2654435761u);
        if (state.range(2) != 0 && (i / 8) % 3 != 0) texels[i] &= 0x00FFFFFFu;
    }
    const TextureLevel level{256, 128, texels.data()};
    const TextureView view{&level, 1};
    RenderState st;
    st.cull = kCullNone;
    st.depthTest = state.range(1) != 0;
    st.depthWrite = false;
    st.srcBlend = kBlendSrcAlpha;
    st.dstBlend = kBlendInvSrcAlpha;
    st.stages[0].enabled = true;
    st.stages[0].texture = &view;
    st.stages[0].color = StageOperation{kTexOpModulate, kArgTexture, kArgDiffuse};
    st.stages[0].alpha = StageOperation{kTexOpModulate, kArgTexture, kArgDiffuse};
    st.stages[0].sampler = Sampler{kAddressWrap, kFilterLinear, kFilterLinear, kFilterNone};
    std::vector<ClipVertex> band = FullScreenQuad(st);
    for (ClipVertex& v : band) {
        v.clip[1] = v.clip[1] > 0 ? 1.0f : 1.0f - 2.0f * kBand / kHeight;
        v.uv[0][0] = v.uv[0][0] * 1.5625f + 0.25f;
    }
    DrawOptions options;
    options.specialised = state.range(0) != 0;
    Clear(fb, 0xFF336699u, 1.0f, 0);
    for (auto _ : state) {
        DrawPrimitive(fb, st, kTriangleList, band.data(), band.size(), nullptr, 0, nullptr, &options);
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kWidth) * kBand, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlendedLinearRows)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"specialised", "depth", "clear"});

}  // namespace
