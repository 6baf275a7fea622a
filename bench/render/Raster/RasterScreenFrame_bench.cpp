// Frames of an 800 x 600 screen shaped like the game's out-of-match screens, drawn through the
// queue's frames: a 3D scene (a sky and a figure, depth-tested), then an opaque 2D backdrop of
// texels of alpha 255 over all of it, then panels and some hundred small blended glyph quads in
// front. Each is timed standing still, with one change under the backdrop (the figure turns a
// little), and with one change on top (a caret blinks), against the same frames drawn whole (the
// queue told to forget the last frame, as when it cannot compare), in the same run. The counter
// "redrawn" is the share of the frame's pixels drawn again. The frames drawn whole are timed
// again with the span kernels' general kernel only, where the draws' states have kernels of
// their own (the same pixels). BM_SkyScreenFrame is the shape of the item screens: a band of
// clouds scrolling every frame (transparent between the clouds) under translucent panels, cells
// and glyphs; the counters "overlaid" (frames whose still windows were put on from layers) and
// "redrawn" tell how it was drawn.

#include <benchmark/benchmark.h>

#include <vector>

#include "Raster/OrvoRaster.h"

namespace {

using namespace OrvoRaster;

constexpr uint32_t kWidth = 800, kHeight = 600;

struct Texture {
    std::vector<uint32_t> texels;
    TextureLevel level;
    TextureView view;
    Texture(uint32_t side, uint32_t alpha) : texels(side * side) {
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = alpha << 24 | (uint32_t(i * 2654435761u) >> 8);
        level = TextureLevel{side, side, texels.data()};
        view = TextureView{&level, 1, NewTextureStamp()};
    }
};

// A quad in pixels at depth z (0 nearest, 1 farthest).
std::vector<Vertex> PixelQuad(float x0, float y0, float x1, float y1, float z, const Color& c) {
    auto vert = [&](float x, float y, float u, float v) {
        Vertex out;
        out.position[0] = x / float(kWidth) * 2.0f - 1.0f;
        out.position[1] = 1.0f - y / float(kHeight) * 2.0f;
        out.position[2] = z;
        out.hasDiffuse = true;
        out.diffuse = c;
        out.tex[0][0] = u;
        out.tex[0][1] = v;
        return out;
    };
    return {vert(x0, y0, 0, 0), vert(x1, y0, 1, 0), vert(x0, y1, 0, 1),
            vert(x1, y0, 1, 0), vert(x1, y1, 1, 1), vert(x0, y1, 0, 1)};
}

RenderState Textured(const Texture* texture, bool depthTest) {
    RenderState st;
    st.cull = kCullNone;
    st.depthTest = depthTest;
    st.srcBlend = kBlendSrcAlpha;
    st.dstBlend = kBlendInvSrcAlpha;
    if (texture) {
        st.stages[0].enabled = true;
        st.stages[0].texture = &texture->view;
        st.stages[0].color = StageOperation{kTexOpModulate, kArgTexture, kArgDiffuse};
        st.stages[0].alpha = StageOperation{kTexOpModulate, kArgTexture, kArgDiffuse};
        st.stages[0].sampler = Sampler{kAddressClamp, kFilterLinear, kFilterLinear, kFilterNone};
    }
    return st;
}

// Six rows of 50 glyph quads in front of everything, the first row at `top`, `rowStep` apart.
template <typename Draw>
void DrawGlyphs(const Draw& draw, const Texture& glyphs, float top, float rowStep) {
    for (int g = 0; g < 300; ++g) {
        const float x = 30 + float(g % 50) * 14, y = top + float(g / 50) * rowStep;
        draw(Textured(&glyphs, true), PixelQuad(x, y, x + 12, y + 16, 0.1f, {1, 1, 1, 1}));
    }
}

struct Screen {
    Texture sky{256, 0xFFu}, backdrop{256, 0xFFu}, glyphs{64, 0x90u};
    float figureTurn = 0.0f;
    bool caret = true;
    bool specialised = true;

    void Draw(Framebuffer& fb, DrawQueue& queue, DrawThreads* threads) const {
        DrawOptions options;
        options.threads = threads;
        options.queue = &queue;
        options.specialised = specialised;
        auto draw = [&](const RenderState& st, const std::vector<Vertex>& quad) {
            std::vector<ClipVertex> clip(quad.size());
            ProcessVertices(st, quad.data(), quad.size(), clip.data());
            DrawPrimitive(fb, st, kTriangleList, clip.data(), clip.size(), nullptr, 0, nullptr, &options);
        };
        queue.BeginFrame(fb, 0xFF000000u, 1.0f, 0, threads);
        draw(Textured(&sky, true), PixelQuad(0, 0, 800, 420, 0.9f, {1, 1, 1, 1}));
        for (int i = 0; i < 60; ++i) {
            const float x = 360 + float(i % 6) * 8 + figureTurn, y = 300 + float(i / 6) * 6;
            draw(Textured(nullptr, true), PixelQuad(x, y, x + 7, y + 5, 0.5f, {0.8f, 0.6f, 0.4f, 1}));
        }
        draw(Textured(&backdrop, true), PixelQuad(0, 0, 800, 600, 0.3f, {1, 1, 1, 1}));
        for (int p = 0; p < 4; ++p) {
            const float x = 20 + float(p % 2) * 390, y = 40 + float(p / 2) * 280;
            draw(Textured(&glyphs, true), PixelQuad(x, y, x + 370, y + 250, 0.2f, {1, 1, 1, 0.8f}));
        }
        DrawGlyphs(draw, glyphs, 60, 80);
        if (caret) draw(Textured(nullptr, true), PixelQuad(400, 500, 402, 518, 0.05f, {1, 1, 1, 1}));
        queue.EndFrame();
    }
};

// The frames drawn since `before`, and the counter "redrawn": the share of their pixels drawn again.
double CountFrames(benchmark::State& state, const DrawQueue::FrameCounts& before,
                   const DrawQueue::FrameCounts& after) {
    const double frames =
        double(after.whole + after.partial + after.same - before.whole - before.partial - before.same);
    const double pixels =
        double(after.pixels - before.pixels) + double(after.whole - before.whole) * kWidth * kHeight;
    state.counters["redrawn"] = frames > 0 ? pixels / frames / (double(kWidth) * kHeight) : 0.0;
    return frames;
}

// range(0): 0 standing still, 1 a change under the backdrop, 2 a change on top; range(1): 1 for
// the baseline, every frame drawn whole.
void RunScreenFrames(benchmark::State& state, bool specialised) {
    Framebuffer fb;
    Resize(fb, kWidth, kHeight);
    DrawQueue queue;
    Screen screen;
    screen.specialised = specialised;
    screen.Draw(fb, queue, nullptr);
    const bool whole = state.range(1) != 0;
    const DrawQueue::FrameCounts before = queue.GetFrameCounts();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (state.range(0) == 1) screen.figureTurn = float(frame % 2);
        if (state.range(0) == 2) screen.caret = frame % 2 == 0;
        if (whole) queue.Forget();
        screen.Draw(fb, queue, nullptr);
        benchmark::ClobberMemory();
    }
    const double frames = CountFrames(state, before, queue.GetFrameCounts());
    state.counters["same"] = frames > 0 ? double(queue.GetFrameCounts().same - before.same) / frames : 0.0;
}
void BM_ScreenFrame(benchmark::State& state) {
    RunScreenFrames(state, true);
}
BENCHMARK(BM_ScreenFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"change", "whole"})
    ->Unit(benchmark::kMillisecond);

void BM_ScreenFrameGeneralKernel(benchmark::State& state) {
    RunScreenFrames(state, false);
}
BENCHMARK(BM_ScreenFrameGeneralKernel)
    ->ArgsProduct({{0}, {1}})
    ->ArgNames({"change", "whole"})
    ->Unit(benchmark::kMillisecond);

// The item screens' shape: a sky, a band of clouds that scrolls, translucent windows over it.
struct SkyScreen {
    Texture sky{256, 0xFFu}, glyphs{64, 0x90u};
    Texture clouds{256, 0xC0u};
    float scroll = 0.0f;
    SkyScreen() {
        // Clouds with clear sky between them: every other run of 32 texels is transparent.
        for (size_t i = 0; i < clouds.texels.size(); ++i)
            if ((i % 256) / 32 % 2 == 1) clouds.texels[i] &= 0x00FFFFFFu;
        clouds.view.stamp = NewTextureStamp();
    }

    void Draw(Framebuffer& fb, DrawQueue& queue) const {
        DrawOptions options;
        options.queue = &queue;
        auto draw = [&](const RenderState& st, const std::vector<Vertex>& quad) {
            std::vector<ClipVertex> clip(quad.size());
            ProcessVertices(st, quad.data(), quad.size(), clip.data());
            DrawPrimitive(fb, st, kTriangleList, clip.data(), clip.size(), nullptr, 0, nullptr, &options);
        };
        queue.BeginFrame(fb, 0xFF3080E0u, 1.0f, 0, nullptr);
        RenderState band = Textured(&clouds, false);
        band.stages[0].sampler.address = kAddressWrap;
        std::vector<Vertex> cloudQuad = PixelQuad(0, 60, 800, 420, 0.9f, {1, 1, 1, 1});
        for (Vertex& v : cloudQuad) v.tex[0][0] = v.tex[0][0] * 2.0f + scroll;
        draw(band, cloudQuad);
        for (int p = 0; p < 3; ++p) {
            const float x = 16 + float(p) * 8, y = 88 + float(p) * 8;
            draw(Textured(&glyphs, true), PixelQuad(x, y, x + 480 - 16 * float(p), y + 400 - 16 * float(p),
                                                    0.3f - 0.05f * float(p), {0.6f, 0.5f, 0.9f, 0.7f}));
        }
        for (int c = 0; c < 20; ++c) {
            const float x = 40 + float(c % 5) * 84, y = 160 + float(c / 5) * 70;
            draw(Textured(&glyphs, true), PixelQuad(x, y, x + 80, y + 66, 0.15f, {1, 1, 1, 0.5f}));
        }
        DrawGlyphs(draw, glyphs, 20, 90);
        queue.EndFrame();
    }
};

// range(0): 1 for the baseline, every frame drawn whole.
void BM_SkyScreenFrame(benchmark::State& state) {
    Framebuffer fb;
    Resize(fb, kWidth, kHeight);
    DrawQueue queue;
    SkyScreen screen;
    screen.Draw(fb, queue);
    const bool whole = state.range(0) != 0;
    const DrawQueue::FrameCounts before = queue.GetFrameCounts();
    int frame = 0;
    for (auto _ : state) {
        screen.scroll = float(++frame) * 0.0005f;
        if (whole) queue.Forget();
        screen.Draw(fb, queue);
        benchmark::ClobberMemory();
    }
    const double frames = CountFrames(state, before, queue.GetFrameCounts());
    state.counters["overlaid"] =
        frames > 0 ? double(queue.GetFrameCounts().overlaid - before.overlaid) / frames : 0.0;
}
BENCHMARK(BM_SkyScreenFrame)->Arg(0)->Arg(1)->ArgName("whole")->Unit(benchmark::kMillisecond);

}  // namespace
