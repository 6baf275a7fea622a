// Every pixel path draws the per-pixel path's picture, bit for bit, and so does every thread
// count: a table of states, each drawn over the same random triangles (perspective ones, ones
// the clip planes cut, slivers) onto the same random framebuffer through every path.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Raster/OrvoRaster.h"

namespace {

using namespace OrvoRaster;

// Draws the same vertices over the same starting framebuffer through the reference path and then
// through the faster ones, and expects equal colours, equal depth bits and equal pixel counts. A
// state comes from a table of named functions, the vertices from a seeded generator, and Draw()
// renders both a list and a strip, so two runs with one state differ only in their DrawOptions.
// Difference() turns a pair of results into text that is empty when they match. Two further tests
// check the thread pool by itself and a queued clear against a direct one. kSide is the
// framebuffer side that drawing, grid quads and pixel messages share.
constexpr uint32_t kSide = 128;

// A linear congruential generator of its own, so a seed gives the same pictures on every machine
// and a failing state can be drawn again. The state wraps modulo 2^32, which unsigned arithmetic
// defines.
class Random {
public:
    explicit Random(uint32_t seed) : m_nState(seed) {}
    // The shift drops the low 8 bits, which repeat after short periods in a generator of this
    // kind. What remains is below 2^24, so callers that need all 32 bits multiply it up.
    uint32_t Next() { return (m_nState = m_nState * 1664525u + 1013904223u) >> 8; }
    // Takes 16 bits and divides by 65535, not 65536, so both ends can come up: 0 gives exactly
    // `low`, 0xFFFF gives `high` up to rounding.
    float Uniform(float low, float high) { return low + (high - low) * float(Next() & 0xFFFF) / 65535.0f; }

private:
    uint32_t m_nState;
};

// A texture, with its chain of box-filtered levels when `mips` is set.
struct Texture {
    // Owns the texels, one vector per level. When the outer vector grows, the inner ones are moved
    // and keep their buffers.
    std::vector<std::vector<uint32_t>> texels;
    std::vector<TextureLevel> levels;
    TextureView view;

    // Fills level 0 with noise and, with `mips`, halves it until both sides are 1. A 64 x 8
    // texture gets 32x4, 16x2, 8x1, 4x1, 2x1 and 1x1 below it, seven levels in all.
    Texture(uint32_t width, uint32_t height, bool mips, uint32_t seed) {
        Random random(seed);
        texels.emplace_back(size_t(width) * height);
        // Next() leaves the top byte 0, which would make every texel's alpha 0. The odd multiplier
        // spreads the bits over the whole word without making two values equal.
        for (uint32_t& t : texels[0]) t = random.Next() * 2654435761u;
        std::vector<uint32_t> widths{width}, heights{height};
        while (mips && (width > 1 || height > 1)) {
            const uint32_t w = width > 1 ? width / 2 : 1, h = height > 1 ? height / 2 : 1;
            std::vector<uint32_t> next(size_t(w) * h);
            // `width` and `height` still describe the level being read here; they move on to the
            // new level only in the pushes below.
            Downsample(width, height, texels.back().data(), next.data());
            texels.push_back(std::move(next));
            widths.push_back(width = w);
            heights.push_back(height = h);
        }
        // The pointers are taken once the chain is complete, and the view once `levels` is: a
        // later push could move the array that the view points to.
        for (size_t i = 0; i < texels.size(); ++i)
            levels.push_back(TextureLevel{widths[i], heights[i], texels[i].data()});
        view = TextureView{levels.data(), uint32_t(levels.size())};
    }
    // A copied view would still point into the source's `levels`. Deleting the copy also keeps the
    // compiler from providing a move.
    Texture(const Texture&) = delete;
};

// The textures the states sample, made once.
struct Textures {
    // The sizes cover square and oblong, power of two and not (12 x 10), with and without a chain.
    // In 64 x 8 the height reaches 1 three levels before the width does.
    Texture small{16, 16, false, 1}, mipped{32, 32, true, 2}, odd{12, 10, false, 3}, wide{64, 8, true, 4};
    Texture dot{1, 1, false, 5}, narrow{2, 8, false, 6}, band{256, 128, false, 7}, patchy{32, 16, false, 8};

    // Patchy is clear (alpha 0) in two of every three runs of four texels, as a sky of clouds is
    // between its clouds.
    Textures() {
        // Texels 0-3 keep their alpha, 4-11 lose it, 12-15 keep it. A row of 32 holds eight runs,
        // no multiple of three, so the pattern shifts from row to row. The colour bits stay, so
        // filtering across an edge still mixes in the clear texels' colours.
        for (size_t i = 0; i < patchy.texels[0].size(); ++i)
            if ((i / 4) % 3 != 0) patchy.texels[0][i] &= 0x00FFFFFFu;
    }
};

// Built at the first call and kept until the program ends. The states store pointers to these
// views, so the textures have to outlive every state.
const Textures& TheTextures() {
    static const Textures textures;
    return textures;
}

// `set` changes only the fields it is about, on top of whatever state it is given. In the
// parameterised test the name becomes part of the test's name, so there it must be unique and made
// of letters, digits and underscores.
struct Scenario {
    std::string name;
    std::function<void(RenderState&)> set;
};

// Switches stage `s` on with colour arguments `a1`, `a2` and alpha arguments `b1`, `b2`. Sampler
// and coordinate set stay as they were. `texture` may be null, for stages that work on manual or
// interpolated colours.
void Stage(RenderState& st, int s, const TextureView* texture, uint32_t colorOp, uint32_t a1, uint32_t a2,
           uint32_t alphaOp = kTexOpModulate, uint32_t b1 = kArgTexture, uint32_t b2 = kArgCurrent) {
    TextureStage& stage = st.stages[s];
    stage.enabled = true;
    stage.texture = texture;
    // The constants differ from channel to channel here and from those of the alpha operation
    // below, so a path that mixes up channels or operations gives itself away in the picture.
    stage.color = StageOperation{
        colorOp, a1, a2, Color{0.25f, 0.5f, 0.75f, 0.6f}, Color{0.9f, 0.3f, 0.1f, 0.4f}, 0.7f, 0.2f, 0.3f};
    stage.alpha = StageOperation{
        alphaOp, b1, b2, Color{0.1f, 0.2f, 0.3f, 0.4f}, Color{0.5f, 0.6f, 0.7f, 0.8f}, 0.35f, 0.65f, 0.6f};
}

void Filter(RenderState& st, int s, uint32_t mag, uint32_t min, uint32_t mip,
            uint32_t address = kAddressWrap) {
    // Sampler lists the address mode first while this function takes it last, as the argument most
    // calls leave out.
    st.stages[s].sampler = Sampler{address, mag, min, mip};
}

// The table is rebuilt at each call and addressed by index, so its order must not vary between
// calls. The index also seeds the triangles: a state inserted in the middle gives those after it
// other triangles than before.
std::vector<Scenario> Scenarios() {
    const Textures& t = TheTextures();
    std::vector<Scenario> out;
    auto add = [&](std::string name, std::function<void(RenderState&)> set) {
        out.push_back({std::move(name), std::move(set)});
    };
    // Leaves the default state alone, as the baseline for the changes that follow.
    add("Untextured", [](RenderState&) {});
    add("NoDepthTest", [](RenderState& st) { st.depthTest = false; });
    add("NoDepthWrite", [](RenderState& st) { st.depthWrite = false; });
    // The loop variable is captured by value, since the functions run long after the loop has
    // ended. Going from one constant to the other relies on the comparison values being
    // consecutive.
    for (uint32_t f = kCmpNever; f <= kCmpGreater; ++f)
        add("Depth" + std::to_string(f), [f](RenderState& st) { st.depthFunc = f; });
    add("FlatShading", [](RenderState& st) { st.shade = kShadeFlat; });
    add("CullNone", [](RenderState& st) { st.cull = kCullNone; });
    add("Scissor", [](RenderState& st) {
        st.scissorTest = true;
        // Left 13 and right 101 are multiples of neither 4 nor 8, so the scissored rows begin and
        // end inside a group of pixels.
        st.scissor = Rect{13, 7, 101, 90};
    });
    add("WriteMask", [](RenderState& st) {
        st.writeRed = false;
        st.writeAlpha = false;
    });
    add("DepthBias", [](RenderState& st) { st.depthBias = 0.01f; });

    const uint32_t addresses[] = {kAddressWrap, kAddressMirror, kAddressClamp};
    for (uint32_t a : addresses) {
        // `t` is captured by reference but names the static textures, not a local object, so the
        // function still works after Scenarios() has returned.
        add("Point" + std::to_string(a), [&t, a](RenderState& st) {
            Stage(st, 0, &t.small.view, kTexOpModulate, kArgTexture, kArgDiffuse);
            Filter(st, 0, kFilterPoint, kFilterPoint, kFilterNone, a);
        });
        add("Linear" + std::to_string(a), [&t, a](RenderState& st) {
            Stage(st, 0, &t.small.view, kTexOpModulate, kArgTexture, kArgDiffuse);
            Filter(st, 0, kFilterLinear, kFilterLinear, kFilterNone, a);
        });
        add("OddSize" + std::to_string(a), [&t, a](RenderState& st) {
            Stage(st, 0, &t.odd.view, kTexOpSelectArg1, kArgTexture, kArgDiffuse);
            // Magnification and minification differ, so the filter has to follow the texel density
            // of what is being drawn; one filter for everything would show.
            Filter(st, 0, kFilterLinear, kFilterPoint, kFilterNone, a);
        });
        add("MipLinear" + std::to_string(a), [&t, a](RenderState& st) {
            Stage(st, 0, &t.mipped.view, kTexOpModulate, kArgTexture, kArgDiffuse);
            Filter(st, 0, kFilterLinear, kFilterLinear, kFilterLinear, a);
        });
    }
    add("MagPointMinLinear", [&t](RenderState& st) {
        Stage(st, 0, &t.small.view, kTexOpSelectArg1, kArgTexture, kArgDiffuse);
        Filter(st, 0, kFilterPoint, kFilterLinear, kFilterNone);
    });
    add("MipPoint", [&t](RenderState& st) {
        Stage(st, 0, &t.wide.view, kTexOpSelectArg1, kArgTexture, kArgDiffuse);
        Filter(st, 0, kFilterLinear, kFilterPoint, kFilterPoint);
    });
    add("Anisotropic", [&t](RenderState& st) {
        Stage(st, 0, &t.mipped.view, kTexOpModulate, kArgTexture, kArgDiffuse);
        Filter(st, 0, kFilterAnisotropic, kFilterAnisotropic, kFilterLinear);
    });
    add("NoMipChosenStage1", [&t](RenderState& st) {
        Stage(st, 0, &t.small.view, kTexOpModulate, kArgTexture, kArgDiffuse);
        Stage(st, 1, &t.mipped.view, kTexOpAdd, kArgTexture, kArgCurrent);
        Filter(st, 1, kFilterPoint, kFilterLinear, kFilterPoint);
        // Stage 1 reads the second coordinate set, whose values are independent of the first. Its
        // level must therefore come from its own coordinates, while stage 0 has a single level.
        st.stages[1].coordIndex = 1;
    });

    // Every stage operation on colour and alpha, over a textured stage 0.
    for (uint32_t op = kTexOpSelectArg1; op <= kTexOpDotProduct3; ++op)
        add("Operation" + std::to_string(op), [&t, op](RenderState& st) {
            Stage(st, 0, &t.small.view, kTexOpModulate, kArgTexture, kArgDiffuse);
            Filter(st, 0, kFilterLinear, kFilterLinear, kFilterNone);
            // This stage has no texture but reads none either, so it still runs. Colour and alpha
            // take their arguments in opposite order, which matters to operations such as
            // subtraction: manual minus current for colour, current minus manual for alpha.
            Stage(st, 1, nullptr, op, kArgManual, kArgCurrent, op, kArgCurrent, kArgManual);
            Stage(st, 2, &t.odd.view, op, kArgDiffuse, kArgTexture, op, kArgTexture, kArgSpecular);
        });
    add("Arguments", [&t](RenderState& st) {
        Stage(st, 0, &t.small.view, kTexOpBlendTextureAlpha, kArgSpecular, kArgDiffuse, kTexOpAdd, kArgManual,
              kArgSpecular);
        // The arguments 9 and 7 are given as bare numbers. The test fixes no result for them, only
        // that the paths agree on one.
        Stage(st, 1, &t.small.view, kTexOpModulate2x, 9, kArgCurrent, kTexOpSubtract, kArgCurrent, 7);
    });
    add("BlankStageSkipped", [&t](RenderState& st) {
        // Stage 0 asks for a texture it does not have and is passed over, so stage 1 finds the
        // diffuse colour as its current colour.
        Stage(st, 0, nullptr, kTexOpModulate, kArgTexture, kArgDiffuse);
        Stage(st, 1, &t.small.view, kTexOpAddSigned, kArgTexture, kArgCurrent);
    });
    add("UnknownOperation", [&t](RenderState& st) {
        Stage(st, 0, &t.small.view, 99, kArgTexture, kArgDiffuse, 42, kArgDiffuse, kArgTexture);
    });

    add("Fog", [](RenderState& st) {
        // No fog distances are set, because the vertices already carry their fog factor, from -0.2
        // to 1.2.
        st.fogMode = kFogLinear;
        st.fogColor = Color{0.2f, 0.7f, 0.4f, 1};
    });
    add("Specular", [&t](RenderState& st) {
        st.specularEnable = true;
        Stage(st, 0, &t.small.view, kTexOpModulate, kArgTexture, kArgDiffuse);
    });
    for (uint32_t f = kCmpNever; f <= kCmpGreater; ++f)
        add("Alpha" + std::to_string(f), [&t, f](RenderState& st) {
            Stage(st, 0, &t.small.view, kTexOpModulate, kArgTexture, kArgDiffuse);
            st.alphaFunc = f;
            st.alphaRef = 128;
        });

    // Blending: every factor on each side, and every operation.
    for (uint32_t f = kBlendZero; f <= kBlendConstant + 1; ++f) {
        // The loop runs one past kBlendConstant, so a value after the last factor named here is
        // drawn as well. The blend constant has four different channels, which exposes a swapped
        // order.
        add("Source" + std::to_string(f), [f](RenderState& st) {
            st.srcBlend = f;
            st.dstBlend = kBlendInvSrcAlpha;
            st.blendConstant = Color{0.3f, 0.6f, 0.9f, 0.5f};
        });
        add("Destination" + std::to_string(f), [f](RenderState& st) {
            st.srcBlend = kBlendSrcAlpha;
            st.dstBlend = f;
            st.blendConstant = Color{0.3f, 0.6f, 0.9f, 0.5f};
        });
    }
    for (uint32_t op = kBlendOpAdd; op <= kBlendOpMax + 1; ++op)
        add("BlendOperation" + std::to_string(op), [&t, op](RenderState& st) {
            Stage(st, 0, &t.small.view, kTexOpModulate, kArgTexture, kArgDiffuse);
            // Two unusual factors, so that operations that use them give pictures that depend on
            // the source colour and on the backdrop's random alpha.
            st.srcBlend = kBlendSrcColor;
            st.dstBlend = kBlendDestAlpha;
            st.blendOp = op;
        });
    // What a frame of the game is made of: textured, lit, alpha-blended.
    add("GameQuad", [&t](RenderState& st) {
        Stage(st, 0, &t.small.view, kTexOpModulate, kArgTexture, kArgDiffuse);
        Filter(st, 0, kFilterLinear, kFilterLinear, kFilterNone);
        st.srcBlend = kBlendSrcAlpha;
        st.dstBlend = kBlendInvSrcAlpha;
        st.specularEnable = true;
    });
    return out;
}

// Triangles in clip space: some in perspective (w varies), some cut by the clip planes, some
// thin; every value a pixel interpolates is random, with exact zeros now and then.
std::vector<ClipVertex> Triangles(uint32_t seed) {
    Random random(seed);
    std::vector<ClipVertex> out;
    auto colour = [&] {
        // Braces evaluate their elements from left to right, so the random numbers reach the
        // channels in a fixed order. Blue strays outside 0..1 to make the paths treat overshoot
        // alike.
        return Color{random.Uniform(0, 1), random.Uniform(0, 1), random.Uniform(-0.1f, 1.1f),
                     random.Uniform(0, 1)};
    };
    for (int i = 0; i < 60; ++i) {
        // The periods 3, 7, 11 and 2 share no factor, so the traits mix: of 60 triangles 40 have
        // varying w and 9 are wild, and some of these are both.
        const bool perspective = i % 3 != 0, wild = i % 7 == 0, thin = i % 11 == 5, zeroSpecular = i % 2 == 0;
        ClipVertex v[3];
        for (ClipVertex& c : v) {
            const float w = perspective ? random.Uniform(0.3f, 3.0f) : 1.0f;
            const float reach = wild ? 2.5f : 1.0f;
            // Multiplying by w undoes the later division. With w = 2 a drawn value of 1.5 becomes
            // 3 and lands at 1.5 again, outside the -1..1 view, so the triangle is cut at the
            // border.
            c.clip[0] = random.Uniform(-reach, reach) * w;
            c.clip[1] = random.Uniform(-reach, reach) * w;
            // Only wild triangles may start below 0, so they are the ones that can cross the z = 0
            // plane.
            c.clip[2] = random.Uniform(wild ? -0.3f : 0.0f, 1.0f) * w;
            c.clip[3] = w;
            c.diffuse = colour();
            // Half of the triangles carry an exactly zero highlight, so a state with specular on
            // meets both kinds in one picture.
            c.specular = zeroSpecular ? Color{0, 0, 0, 0} : colour();
            c.fog = random.Uniform(-0.2f, 1.2f);
            // Coordinates leave 0..1 on both sides, so the address modes come into play, and every
            // coordinate set gets values of its own.
            for (auto& uv : c.uv) {
                uv[0] = random.Uniform(-1.5f, 2.5f);
                uv[1] = random.Uniform(-1.5f, 2.5f);
            }
        }
        if (thin) {
            v[2].clip[0] = v[0].clip[0] + 0.01f * v[0].clip[3];
            v[2].clip[1] = v[1].clip[1];
        }
        out.insert(out.end(), v, v + 3);
    }
    return out;
}

// Random colours give blending a different destination at each pixel, alpha included. Depths from
// 0.2 to 1 make a depth test pass at some pixels and fail at others inside one triangle.
Framebuffer Backdrop(uint32_t seed) {
    Framebuffer fb;
    Resize(fb, kSide, kSide);
    Random random(seed);
    for (uint32_t& c : fb.color) c = random.Next() * 2246822519u;
    for (float& d : fb.depth) d = random.Uniform(0.2f, 1.0f);
    return fb;
}

struct Drawing {
    Framebuffer fb;
    DrawStats stats;
};

// Each call starts from the same backdrop (seed 7), so nothing carries over from one path to the
// next.
Drawing Draw(const RenderState& st, const std::vector<ClipVertex>& vertices, const DrawOptions& options) {
    Drawing run{Backdrop(7), DrawStats()};
    // The triangles as a list, and again as a strip with an index that points past the end.
    DrawPrimitive(run.fb, st, kTriangleList, vertices.data(), vertices.size(), nullptr, 0, &run.stats,
                  &options);
    std::vector<uint32_t> strip;
    // Steps of 7 join vertices of different triangles. With 180 vertices the index wraps once: i =
    // 25 gives 175, i = 26 gives 182 - 180 = 2.
    for (uint32_t i = 0; i < 40; ++i) strip.push_back(i * 7 % uint32_t(vertices.size()));
    // Entry 20 belongs to strip triangles 18, 19 and 20. The paths have to treat these three
    // alike.
    strip[20] = uint32_t(vertices.size()) + 5;
    DrawPrimitive(run.fb, st, kTriangleStrip, vertices.data(), vertices.size(), strip.data(), strip.size(),
                  &run.stats, &options);
    // The caller compares the result at once, and `strip` ends with this function, so queued work
    // has to be finished here.
    if (options.queue) options.queue->Flush();
    return run;
}

std::string Difference(const Drawing& expected, const Drawing& actual) {
    for (size_t i = 0; i < expected.fb.color.size(); ++i) {
        // The depths are compared as bits: memcmp tells -0 from 0 and accepts two identical NaNs,
        // and `!=` does neither.
        float a = expected.fb.depth[i], b = actual.fb.depth[i];
        if (expected.fb.color[i] != actual.fb.color[i] || std::memcmp(&a, &b, sizeof(a)) != 0) {
            std::ostringstream os;
            // Turns the index into a position: with rows of 128, pixel 300 is (44, 2). `std::dec`
            // ends the hexadecimal output meant for the colours.
            os << "pixel (" << i % kSide << ", " << i / kSide << "): " << std::hex << expected.fb.color[i]
               << " / " << actual.fb.color[i] << std::dec << ", depth " << a << " / " << b;
            return os.str();
        }
    }
    const DrawStats &e = expected.stats, &g = actual.stats;
    // Equal pictures can hide unequal work, such as a hidden pixel that one path shades and
    // another skips, so the counts must match too.
    if (e.pixelsTested != g.pixelsTested || e.pixelsShaded != g.pixelsShaded ||
        e.pixelsWritten != g.pixelsWritten)
        return "the counts differ: tested " + std::to_string(e.pixelsTested) + " / " +
               std::to_string(g.pixelsTested) + ", shaded " + std::to_string(e.pixelsShaded) + " / " +
               std::to_string(g.pixelsShaded) + ", written " + std::to_string(e.pixelsWritten) + " / " +
               std::to_string(g.pixelsWritten);
    return "";
}

// The parameter is an index into Scenarios(), which the test and the naming function both look up.
class RasterPaths : public ::testing::TestWithParam<size_t> {};

TEST_P(RasterPaths, EveryPathDrawsThePerPixelPicture) {
    // Copied, because the vector it comes from is a temporary that is gone after this statement.
    const Scenario scenario = Scenarios()[GetParam()];
    RenderState st;
    scenario.set(st);
    const std::vector<ClipVertex> vertices = Triangles(uint32_t(GetParam()) * 31 + 5);
    DrawOptions reference;
    reference.path = kPathReference;
    const Drawing expected = Draw(st, vertices, reference);
    // Without this, triangles that miss the framebuffer would make all paths agree on nothing. It
    // looks at tested pixels, not written ones, since a state such as kCmpNever rightly writes
    // none.
    ASSERT_GT(expected.stats.pixelsTested, 0u);

    // Threads for every draw, however small.
    DrawThreads four(4, 0), three(3, 0);
    // Declared after the threads and so destroyed before them.
    DrawQueue queue;
    struct Path {
        const char* name;
        uint32_t path;
        DrawThreads* threads;
        DrawQueue* queue;
    };
    std::vector<Path> paths = {{"SSE2", kPathSse2, nullptr, nullptr},
                               {"SSE2, 3 threads", kPathSse2, &three, nullptr},
                               {"fastest, 4 threads", kPathFastest, &four, nullptr},
                               {"fastest, both draws queued, 4 threads", kPathFastest, &four, &queue}};
    // Forcing AVX2 on a processor without it would crash, so that path joins only where it is the
    // fastest one found.
    if (FastestPixelPath() == kPathAvx2) paths.push_back({"AVX2", kPathAvx2, nullptr, nullptr});
    for (const Path& path : paths) {
        DrawOptions options;
        options.path = path.path;
        options.threads = path.threads;
        options.queue = path.queue;
        EXPECT_EQ(Difference(expected, Draw(st, vertices, options)), "") << path.name;
    }
}

std::string ScenarioName(const ::testing::TestParamInfo<size_t>& info) {
    return Scenarios()[info.param].name;
}

// The range excludes its end and takes its length from the table, so an added state is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(States, RasterPaths, ::testing::Range<size_t>(0, Scenarios().size()), ScenarioName);

// Quads on the pixel grid of every width from 1 to 19 (so rows end at every lane of a group),
// at odd places, cut by the framebuffer's edges, with coordinates on texel edges and far out.
std::vector<ClipVertex> GridQuads() {
    std::vector<ClipVertex> out;
    auto at = [](float px, float py, float u, float v) {
        ClipVertex c{};
        // Maps pixel corners to clip space with w = 1: px 0, 64 and 128 become -1, 0 and 1. The
        // next line flips y, as pixel rows count downwards.
        c.clip[0] = px / float(kSide) * 2.0f - 1.0f;
        c.clip[1] = 1.0f - py / float(kSide) * 2.0f;
        c.clip[2] = 0.5f;
        c.clip[3] = 1.0f;
        c.diffuse = Color{0.9f, 0.6f, 0.3f, 0.75f};
        c.fog = 1.0f;
        c.uv[0][0] = u;
        c.uv[0][1] = v;
        return c;
    };
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        const ClipVertex a = at(x0, y0, u0, v0), b = at(x1, y0, u1, v0), c = at(x0, y1, u0, v1),
                         d = at(x1, y1, u1, v1);
        // Two triangles share the edge b-c and wind the same way, clockwise on the screen.
        out.insert(out.end(), {a, b, c, b, d, c});
    };
    for (int w = 1; w <= 19; ++w) {
        // Starts are spread over the columns: width 1 begins at 10, width 12 at 87, width 13 at 4.
        // Quads are 3 high and 6 apart, so these do not overlap.
        const float x = float(3 + (w * 7) % 90), y = float(w * 6);
        // With a 16 texel wide texture this u range is one texel per pixel, putting the samples on
        // a regular grid.
        quad(x, y, x + float(w), y + 3, 0.0f, 0.0f, float(w) / 16.0f, 0.25f);
    }
    quad(-9, 120, 20, 140, -3.0f, 0.5f, 3.0f, 2.5f);                       // cut by the left edge
    quad(110, -5, 140, 10, 0.96875f, -1.0f, 1.03125f, 1.0f);               // the right and top edges
    quad(40, 100, 90, 127, -70000.0f, 70000.0f, 70000.0f, -70000.0f);      // beyond the sampler's reach
    quad(0.5f, 0.5f, 127.5f, 127.5f, 0.03125f, 0.03125f, 8.03125f, 4.0f);  // over everything
    return out;
}

// The kernels written for common states draw their general kernel's picture (and so the
// per-pixel one): states on both sides of every condition they are chosen by.
TEST(RasterPaths, SpecialisedKernelsDrawTheGeneralPicture) {
    const Textures& t = TheTextures();
    // Each function alters one aspect of the base state set in the loop below; "Wrap" keeps that
    // state as it is.
    const std::vector<Scenario> cases = {
        {"Wrap", [](RenderState&) {}},
        {"Clamp", [](RenderState& st) { st.stages[0].sampler.address = kAddressClamp; }},
        {"Mirror", [](RenderState& st) { st.stages[0].sampler.address = kAddressMirror; }},
        {"UnknownAddress", [](RenderState& st) { st.stages[0].sampler.address = 9; }},
        {"Anisotropic",
         [](RenderState& st) {
             st.stages[0].sampler.magFilter = st.stages[0].sampler.minFilter = kFilterAnisotropic;
         }},
        {"Point",
         [](RenderState& st) {
             st.stages[0].sampler.magFilter = st.stages[0].sampler.minFilter = kFilterPoint;
         }},
        {"MinifiedPoint", [](RenderState& st) { st.stages[0].sampler.minFilter = kFilterPoint; }},
        {"Mipmapped", [&t](RenderState& st) { st.stages[0].texture = &t.mipped.view; }},
        {"OneTexel", [&t](RenderState& st) { st.stages[0].texture = &t.dot.view; }},
        {"Narrow", [&t](RenderState& st) { st.stages[0].texture = &t.narrow.view; }},
        {"Band", [&t](RenderState& st) { st.stages[0].texture = &t.band.view; }},
        {"Patchy", [&t](RenderState& st) { st.stages[0].texture = &t.patchy.view; }},
        {"PatchyClamped",
         [&t](RenderState& st) {
             st.stages[0].texture = &t.patchy.view;
             st.stages[0].sampler.address = kAddressClamp;
         }},
        {"OddWrapped", [&t](RenderState& st) { st.stages[0].texture = &t.odd.view; }},
        {"OddClamped",
         [&t](RenderState& st) {
             st.stages[0].texture = &t.odd.view;
             st.stages[0].sampler.address = kAddressClamp;
         }},
        {"ArgumentsSwapped",
         [](RenderState& st) {
             // Stage 0 finds the diffuse colour as its current colour, and a product does not
             // depend on order, so this is the base state's result written another way.
             st.stages[0].color = StageOperation{kTexOpModulate, kArgCurrent, kArgTexture};
             st.stages[0].alpha = StageOperation{kTexOpModulate, kArgDiffuse, kArgTexture};
         }},
        {"SelectTexture", [](RenderState& st) { st.stages[0].color.op = kTexOpSelectArg1; }},
        {"AlphaFromDiffuse", [](RenderState& st) { st.stages[0].alpha.arg1 = kArgDiffuse; }},
        {"NoDepthTest", [](RenderState& st) { st.depthTest = false; }},
        {"DepthWritten", [](RenderState& st) { st.depthWrite = true; }},
        {"DepthGreater", [](RenderState& st) { st.depthFunc = kCmpGreater; }},
        {"AlphaTest",
         [](RenderState& st) {
             st.alphaFunc = kCmpGreater;
             st.alphaRef = 100;
         }},
        {"AlphaTestPatchy",
         [&t](RenderState& st) {
             st.stages[0].texture = &t.patchy.view;
             st.alphaFunc = kCmpGreater;
             // Greater than 0 drops exactly the pixels whose alpha comes out as 0. With depth
             // writes on, a pixel wrongly kept shows in the depth plane too.
             st.alphaRef = 0;
             st.depthWrite = true;
         }},
        {"AlphaTestLessEqual",
         [](RenderState& st) {
             st.alphaFunc = kCmpLessEqual;
             st.alphaRef = 150;
         }},
        {"OpaqueBlend", [](RenderState& st) { st.srcBlend = kBlendOne; }},
        {"AddBlend", [](RenderState& st) { st.dstBlend = kBlendOne; }},
        {"WriteMask", [](RenderState& st) { st.writeAlpha = false; }},
        {"Fog", [](RenderState& st) { st.fogMode = kFogLinear; }},
        {"Specular", [](RenderState& st) { st.specularEnable = true; }},
        {"SecondStage", [](RenderState& st) { Stage(st, 1, nullptr, kTexOpAdd, kArgManual, kArgCurrent); }},
    };
    std::vector<ClipVertex> vertices = GridQuads();
    const std::vector<ClipVertex> random = Triangles(77);
    vertices.insert(vertices.end(), random.begin(), random.end());
    DrawThreads three(3, 0);
    for (const Scenario& c : cases) {
        RenderState st;
        // Random triangles and the strip wind both ways, and culling would remove part of them.
        st.cull = kCullNone;
        st.depthWrite = false;
        st.srcBlend = kBlendSrcAlpha;
        st.dstBlend = kBlendInvSrcAlpha;
        Stage(st, 0, &t.small.view, kTexOpModulate, kArgTexture, kArgDiffuse, kTexOpModulate, kArgTexture,
              kArgDiffuse);
        Filter(st, 0, kFilterLinear, kFilterLinear, kFilterNone);
        // The case comes last, as Stage and Filter would overwrite what it changes.
        c.set(st);
        DrawOptions reference;
        reference.path = kPathReference;
        const Drawing expected = Draw(st, vertices, reference);
        // Here every case is expected to draw something; two untouched backdrops would prove
        // nothing.
        ASSERT_GT(expected.stats.pixelsWritten, 0u) << c.name;
        std::vector<uint32_t> paths = {kPathSse2};
        if (FastestPixelPath() == kPathAvx2) paths.push_back(kPathAvx2);
        for (const uint32_t path : paths)
            for (DrawThreads* threads : {static_cast<DrawThreads*>(nullptr), &three})
                for (const bool specialised : {false, true}) {
                    // Each path is drawn four times, with and without threads, general and
                    // specialised. All are held against the reference, so the two kernel kinds
                    // also equal each other.
                    DrawOptions options;
                    options.path = path;
                    options.threads = threads;
                    options.specialised = specialised;
                    EXPECT_EQ(Difference(expected, Draw(st, vertices, options)), "")
                        << c.name << ", path " << path << (threads ? ", 3 threads" : "")
                        << (specialised ? ", specialised" : ", general");
                }
    }
}

TEST(RasterThreads, EveryIndexRunsOnceAndTheCallerIsIndexZero) {
    DrawThreads threads(5);
    EXPECT_EQ(threads.Count(), 5u);
    struct Seen {
        // Eight slots for five threads: an index just past the count lands in a counter instead of
        // outside the array.
        std::atomic<int> calls[8];
        // Needs no atomic: index 0 alone writes it, on the calling thread, which reads it after
        // Run has returned.
        std::thread::id zero;
    } seen{};
    for (int round = 0; round < 200; ++round) {
        const unsigned int count = 1 + unsigned(round % 5);
        threads.Run(
            [](void* context, unsigned int index) {
                Seen& s = *static_cast<Seen*>(context);
                s.calls[index].fetch_add(1);
                if (index == 0) s.zero = std::this_thread::get_id();
            },
            &seen, count);
        EXPECT_EQ(seen.zero, std::this_thread::get_id());
    }
    // Index i ran in every round whose count exceeds it.
    const int expected[5] = {200, 160, 120, 80, 40};
    // Counts cycle through 1 to 5, 40 rounds each. Index 3 takes part when the count is 4 or 5,
    // which makes 80 calls; a lost or repeated call changes the sum.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(seen.calls[i].load(), expected[i]) << i;
    EXPECT_EQ(seen.calls[5].load(), 0);
    // The requested number is held between 1, the caller alone, and 64.
    EXPECT_EQ(DrawThreads(0).Count(), 1u);
    EXPECT_EQ(DrawThreads(1000).Count(), 64u);
}

}  // namespace

// A queued clear, shared by the threads band by band, leaves every plane as the direct clear
// does, at sizes whose rows and bands end at every word of a store.
TEST(RasterQueue, AQueuedClearFillsEveryPixelAsTheDirectOne) {
    DrawThreads threads(3, 0);
    for (const uint32_t width : {1u, 3u, 7u, 8u, 13u, 800u}) {
        for (const uint32_t height : {1u, 5u, 37u}) {
            Framebuffer direct, queued;
            Resize(direct, width, height);
            Resize(queued, width, height);
            // All three planes start with values other than the clear's, so a pixel the queued
            // clear misses stays visible.
            Clear(queued, 0x12345678u, 0.25f, 9);
            Clear(direct, 0xFF80C0E0u, 0.75f, 3);
            for (DrawThreads* used : {static_cast<DrawThreads*>(nullptr), &threads}) {
                DrawQueue queue;
                queue.Clear(queued, 0xFF80C0E0u, 0.75f, 3, used);
                queue.Flush();
                EXPECT_EQ(queued.color, direct.color) << width << " x " << height;
                EXPECT_EQ(queued.depth, direct.depth) << width << " x " << height;
                EXPECT_EQ(queued.stencil, direct.stencil) << width << " x " << height;
                // Puts the wrong values back before the threaded round; otherwise the first
                // round's result would hide pixels the second one leaves out.
                Clear(queued, 0x12345678u, 0.25f, 9);
            }
        }
    }
}
