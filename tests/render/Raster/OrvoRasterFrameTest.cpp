// Frames of the rasteriser's queue: a frame drawn after another through the same queue is drawn
// only where the two differ, and its picture (colour and depth) is the one the frame drawn whole
// into a fresh framebuffer has, bit for bit. A table of changes from one frame to the next says
// how each is drawn (not at all, in part, whole); whatever else writes the framebuffer between
// frames has the next one drawn whole.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Raster/OrvoRaster.h"
#include "render/Raster/RasterTestUtil.h"

namespace {

using namespace raster_test;

constexpr uint32_t kWidth = 96, kHeight = 64;

// A texture of its own content, stamped as the back end's textures are.
struct Picture {
    std::vector<uint32_t> texels;
    TextureLevel level;
    TextureView view;
    // Texels of alpha 0x80, or 0xFF (opaque) where asked.
    explicit Picture(uint32_t seed, uint32_t alpha = 0x80u) : texels(16 * 16) {
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = alpha << 24 | (uint32_t(i * 2654435761u + seed) & 0x00FFFFFFu);
        level = TextureLevel{16, 16, texels.data()};
        view = TextureView{&level, 1, NewTextureStamp()};
    }
    // New texels: a new stamp.
    void Change() {
        for (uint32_t& t : texels) t ^= 0x00FF00FFu;
        view.stamp = NewTextureStamp();
    }
};

// One quad of a frame, in normalised device coordinates, blended over what is below; or only
// its upper left half, whose long edge runs across the quad.
struct Layer {
    float x0, y0, x1, y1, z;
    Color color;
    const Picture* picture;
    bool half = false;
    bool depthTest = true;
};

struct Frame {
    uint32_t background = 0xFF203040u;
    std::vector<Layer> layers;
};

RenderState LayerState(const Layer& layer) {
    RenderState st;
    st.cull = kCullNone;
    st.srcBlend = kBlendSrcAlpha;
    st.dstBlend = kBlendInvSrcAlpha;
    st.depthTest = layer.depthTest;
    if (layer.picture != nullptr) {
        TextureStage& stage = st.stages[0];
        stage.enabled = true;
        stage.texture = &layer.picture->view;
        stage.color = StageOperation{kTexOpModulate, kArgTexture, kArgDiffuse};
        stage.alpha = StageOperation{kTexOpModulate, kArgTexture, kArgDiffuse};
        stage.sampler = Sampler{kAddressWrap, kFilterLinear, kFilterLinear, kFilterNone};
    }
    return st;
}

// Draws the frame's layers into the queue.
void DrawLayers(Framebuffer& fb, DrawQueue& queue, const Frame& frame, DrawThreads* threads) {
    for (const Layer& layer : frame.layers) {
        const RenderState st = LayerState(layer);
        std::vector<Vertex> quad = Quad(layer.x0, layer.y0, layer.x1, layer.y1, layer.z, layer.color);
        if (layer.half) quad.resize(3);
        std::vector<ClipVertex> clip(quad.size());
        ProcessVertices(st, quad.data(), quad.size(), clip.data());
        DrawOptions options;
        options.threads = threads;
        options.queue = &queue;
        DrawPrimitive(fb, st, kTriangleList, clip.data(), clip.size(), nullptr, 0, nullptr, &options);
    }
}

// Draws the frame through the queue: a clear, then its layers.
void DrawFrame(Framebuffer& fb, DrawQueue& queue, const Frame& frame, DrawThreads* threads) {
    queue.BeginFrame(fb, frame.background, 1.0f, 0, threads);
    DrawLayers(fb, queue, frame, threads);
    queue.EndFrame();
}

// Surveys the frame, as a back end that draws elsewhere does.
DrawQueue::Change SurveyFrame(Framebuffer& fb, DrawQueue& queue, const Frame& frame) {
    queue.BeginSurvey(fb, frame.background, 1.0f, 0);
    DrawLayers(fb, queue, frame, nullptr);
    return queue.EndSurvey();
}

// What drew the last frame.
enum class Drawn { Same, Partial, Whole };

Drawn LastFrame(const DrawQueue::FrameCounts& before, const DrawQueue::FrameCounts& after) {
    if (after.same > before.same) return Drawn::Same;
    if (after.partial > before.partial) return Drawn::Partial;
    return Drawn::Whole;
}

struct Pictures {
    Picture a{1}, b{2}, c{3};
};

Frame Screen(const Pictures& p) {
    Frame frame;
    frame.layers = {{-1.0f, -1.0f, 1.0f, 1.0f, 0.5f, {1, 1, 1, 1}, &p.a},
                    {-0.8f, -0.6f, -0.2f, 0.2f, 0.4f, {1, 0.8f, 0.6f, 0.9f}, &p.b},
                    {-0.1f, 0.1f, 0.5f, 0.8f, 0.3f, {0.3f, 0.9f, 1, 0.7f}, nullptr},
                    {-0.9f, -0.9f, 0.9f, 0.9f, 0.25f, {0.2f, 1, 0.4f, 0.6f}, &p.a, true},
                    {0.3f, -0.9f, 0.9f, -0.3f, 0.2f, {1, 1, 1, 0.5f}, &p.c},
                    {0.2f, -0.2f, 0.45f, 0.05f, 0.1f, {1, 0, 0, 1}, nullptr}};
    return frame;
}

struct Change {
    const char* name;
    std::function<void(Frame&, Pictures&)> apply;
    Drawn drawn;
};

const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"nothing", [](Frame&, Pictures&) {}, Drawn::Same},
        {"a small quad moves", [](Frame& f, Pictures&) { f.layers[5].x0 += 0.05f, f.layers[5].x1 += 0.05f; },
         Drawn::Partial},
        {"a quad's colour", [](Frame& f, Pictures&) { f.layers[1].color.g = 0.3f; }, Drawn::Partial},
        {"a texture's texels", [](Frame&, Pictures& p) { p.c.Change(); }, Drawn::Partial},
        {"a texture of unknown content", [](Frame&, Pictures& p) { p.b.view.stamp = 0; }, Drawn::Partial},
        {"two blended quads swap", [](Frame& f, Pictures&) { std::swap(f.layers[1], f.layers[2]); },
         Drawn::Partial},
        {"a quad added on top",
         [](Frame& f, Pictures&) {
             f.layers.push_back({0, 0, 0.2f, 0.2f, 0.05f, {0, 1, 0, 1}, nullptr});
         },
         Drawn::Partial},
        {"a quad taken away", [](Frame& f, Pictures&) { f.layers.erase(f.layers.begin() + 4); },
         Drawn::Partial},
        {"the background", [](Frame& f, Pictures&) { f.background = 0xFF000000u; }, Drawn::Whole},
        {"the quad below everything moves", [](Frame& f, Pictures&) { f.layers[0].y0 += 0.1f; },
         Drawn::Whole},
    };
    return changes;
}

class RasterFrames : public ::testing::TestWithParam<std::tuple<size_t, bool>> {};

TEST_P(RasterFrames, AFrameIsDrawnWhereItChangedIntoThePictureOfTheWholeFrame) {
    const Change& change = Changes()[std::get<0>(GetParam())];
    DrawThreads threads(3, 0);
    DrawThreads* used = std::get<1>(GetParam()) ? &threads : nullptr;
    Pictures pictures;
    Frame frame = Screen(pictures);
    Framebuffer kept;
    Resize(kept, kWidth, kHeight);
    DrawQueue queue;
    DrawFrame(kept, queue, frame, used);
    DrawFrame(kept, queue, frame, used);  // the same again: the next one compares with a whole one
    change.apply(frame, pictures);
    const DrawQueue::FrameCounts before = queue.GetFrameCounts();
    DrawFrame(kept, queue, frame, used);
    EXPECT_EQ(LastFrame(before, queue.GetFrameCounts()), change.drawn) << change.name;

    Framebuffer whole;
    Resize(whole, kWidth, kHeight);
    Clear(whole, 0x12345678u, 0.3f, 7);
    DrawQueue fresh;
    DrawFrame(whole, fresh, frame, used);
    EXPECT_EQ(fresh.GetFrameCounts().whole, 1u);
    EXPECT_TRUE(kept.color == whole.color) << change.name;
    EXPECT_TRUE(kept.depth == whole.depth) << change.name;
}

std::string ChangeName(const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info) {
    std::string name = Changes()[std::get<0>(info.param)].name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + (std::get<1>(info.param) ? "_threads" : "_alone");
}

INSTANTIATE_TEST_SUITE_P(Changes, RasterFrames,
                         ::testing::Combine(::testing::Range<size_t>(0, Changes().size()), ::testing::Bool()),
                         ChangeName);

// What writes the framebuffer outside the queue's frames has the next frame drawn whole, and
// then the picture is the whole frame's.
TEST(RasterFrames, WhatWritesTheFramebufferOtherwiseHasTheNextFrameDrawnWhole) {
    const std::vector<std::pair<const char*, std::function<void(Framebuffer&, DrawQueue&)>>> writers = {
        {"a draw that does not wait",
         [](Framebuffer& fb, DrawQueue& queue) {
             RenderState st;
             st.cull = kCullNone;
             st.stencilTest = true;  // the per-pixel path, drawn at once
             const std::vector<Vertex> quad = Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f, {0, 0, 1, 1});
             std::vector<ClipVertex> clip(quad.size());
             ProcessVertices(st, quad.data(), quad.size(), clip.data());
             DrawOptions options;
             options.queue = &queue;
             DrawPrimitive(fb, st, kTriangleList, clip.data(), clip.size(), nullptr, 0, nullptr, &options);
         }},
        {"a queued draw outside a frame",
         [](Framebuffer& fb, DrawQueue& queue) {
             RenderState st;
             st.cull = kCullNone;
             const std::vector<Vertex> quad = Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f, {0, 1, 0, 1});
             std::vector<ClipVertex> clip(quad.size());
             ProcessVertices(st, quad.data(), quad.size(), clip.data());
             DrawOptions options;
             options.queue = &queue;
             DrawPrimitive(fb, st, kTriangleList, clip.data(), clip.size(), nullptr, 0, nullptr, &options);
             queue.Flush();
         }},
        {"a queued clear outside a frame",
         [](Framebuffer& fb, DrawQueue& queue) {
             queue.Clear(fb, 0xFFFFFFFFu, 1.0f, 0, nullptr);
             queue.Flush();
         }},
        {"a write the queue is told of",
         [](Framebuffer& fb, DrawQueue& queue) {
             fb.color[7] = 0xFFABCDEFu;
             queue.Forget();
         }},
    };
    for (const auto& [name, write] : writers) {
        Pictures pictures;
        const Frame frame = Screen(pictures);
        Framebuffer kept;
        Resize(kept, kWidth, kHeight);
        DrawQueue queue;
        DrawFrame(kept, queue, frame, nullptr);
        DrawFrame(kept, queue, frame, nullptr);
        write(kept, queue);
        const DrawQueue::FrameCounts before = queue.GetFrameCounts();
        DrawFrame(kept, queue, frame, nullptr);
        EXPECT_EQ(LastFrame(before, queue.GetFrameCounts()), Drawn::Whole) << name;
        Framebuffer whole;
        Resize(whole, kWidth, kHeight);
        DrawQueue fresh;
        DrawFrame(whole, fresh, frame, nullptr);
        EXPECT_TRUE(kept.color == whole.color) << name;
        // And the frame after it is compared again.
        const DrawQueue::FrameCounts next = queue.GetFrameCounts();
        DrawFrame(kept, queue, frame, nullptr);
        EXPECT_EQ(LastFrame(next, queue.GetFrameCounts()), Drawn::Same) << name;
    }
}

// Frames that keep changing almost everywhere are drawn whole without being compared for a
// while, and compared again after it.
TEST(RasterFrames, FramesThatChangeEverywhereAreDrawnWholeForAWhile) {
    Pictures pictures;
    Frame frame = Screen(pictures);
    Framebuffer kept;
    Resize(kept, kWidth, kHeight);
    DrawQueue queue;
    for (int i = 0; i < 8; ++i) {
        frame.background ^= 0x00010101u;
        DrawFrame(kept, queue, frame, nullptr);
    }
    EXPECT_EQ(queue.GetFrameCounts().whole, 8u);
    int same = 0;
    for (int i = 0; i < 40 && same == 0; ++i) {
        DrawFrame(kept, queue, frame, nullptr);
        same = int(queue.GetFrameCounts().same);
    }
    EXPECT_EQ(same, 1);
    Framebuffer whole;
    Resize(whole, kWidth, kHeight);
    DrawQueue fresh;
    DrawFrame(whole, fresh, frame, nullptr);
    EXPECT_TRUE(kept.color == whole.color);
}

// Changes far apart are drawn each in a rectangle of its own, not in one around them all, also
// when the frame has entries more or fewer than the last; the picture is still the whole frame's.
TEST(RasterFrames, ChangesFarApartAreDrawnInRectanglesOfTheirOwn) {
    Pictures pictures;
    const Frame corners = [&pictures] {
        Frame frame;
        frame.layers = {{-1.0f, -1.0f, -0.8f, -0.7f, 0.5f, {1, 0.5f, 0.2f, 0.8f}, &pictures.a},
                        {-0.3f, -0.3f, 0.3f, 0.3f, 0.4f, {0.3f, 0.9f, 1, 0.7f}, nullptr},
                        {0.8f, 0.7f, 1.0f, 1.0f, 0.3f, {0.2f, 1, 0.4f, 0.6f}, &pictures.b},
                        {-1.0f, 0.7f, -0.8f, 1.0f, 0.2f, {1, 1, 1, 0.5f}, &pictures.c}};
        return frame;
    }();
    const std::vector<std::pair<const char*, std::function<void(Frame&)>>> changes = {
        {"two corners' colours", [](Frame& f) { f.layers[0].color.g = 0.1f, f.layers[2].color.r = 0.9f; }},
        {"a corner moves, another's colour",
         [](Frame& f) { f.layers[0].x0 += 0.05f, f.layers[0].x1 += 0.05f, f.layers[2].color.b = 0.2f; }},
        {"a quad added in a corner, another's colour",
         [](Frame& f) {
             f.layers.insert(f.layers.begin() + 1,
                             Layer{-0.95f, -0.95f, -0.85f, -0.8f, 0.45f, {0, 1, 0, 1}, nullptr});
             f.layers.back().color.g = 0.2f;
         }},
        {"a corner taken away, another's colour",
         [](Frame& f) { f.layers.erase(f.layers.begin()), f.layers[1].color.r = 0.1f; }},
    };
    for (const auto& [name, apply] : changes) {
        for (const bool threaded : {false, true}) {
            DrawThreads threads(3, 0);
            DrawThreads* used = threaded ? &threads : nullptr;
            Frame frame = corners;
            Framebuffer kept;
            Resize(kept, kWidth, kHeight);
            DrawQueue queue;
            DrawFrame(kept, queue, frame, used);
            DrawFrame(kept, queue, frame, used);
            apply(frame);
            const DrawQueue::FrameCounts before = queue.GetFrameCounts();
            DrawFrame(kept, queue, frame, used);
            EXPECT_EQ(LastFrame(before, queue.GetFrameCounts()), Drawn::Partial) << name;
            // Each changed corner is some 12 by 12 pixels; the rectangle around two is most of
            // the frame.
            EXPECT_LT(queue.GetFrameCounts().pixels - before.pixels, uint64_t(kWidth * kHeight / 8)) << name;

            Framebuffer whole;
            Resize(whole, kWidth, kHeight);
            DrawQueue fresh;
            DrawFrame(whole, fresh, frame, used);
            EXPECT_TRUE(kept.color == whole.color) << name << (threaded ? " threads" : " alone");
            EXPECT_TRUE(kept.depth == whole.depth) << name << (threaded ? " threads" : " alone");
        }
    }
}

// A change that a quad drawn after it hides, opaque whatever lies below (no translucent texel,
// an alpha of one, a depth test it passes over anything drawn before), is not drawn again: the
// picture is the same without it. Anything short of that, or a quad that is not over the change
// in both frames, has the change drawn. The colour is the whole frame's either way, and the
// depth too where the hiding quad writes its own.
TEST(RasterFrames, ChangesHiddenByAnOpaqueQuadAfterThemAreNotDrawn) {
    const Picture opaque(4, 0xFFu);
    Picture spotted(5, 0xFFu);
    spotted.texels[100] = 0xFE000000u | (spotted.texels[100] & 0x00FFFFFFu);
    const Picture translucent(6);
    // A background, a quad that moves under the cover, the cover, something blended over it (which
    // tests depth as the cover does: after a cover that writes none, nothing may).
    const auto screen = [&](const Layer& cover, bool coverFirst) {
        Frame frame;
        frame.layers = {
            {-1.0f, -1.0f, 1.0f, 1.0f, 0.5f, {1, 1, 1, 1}, &translucent},
            {-0.4f, -0.4f, -0.1f, -0.1f, 0.4f, {0.2f, 1, 0.4f, 1}, nullptr},
            cover,
            {-0.3f, -0.3f, 0.2f, 0.2f, 0.05f, {1, 0.2f, 0.2f, 0.5f}, nullptr, false, cover.depthTest}};
        if (coverFirst) std::swap(frame.layers[1], frame.layers[2]);
        return frame;
    };
    const Layer plain{-0.6f, -0.6f, 0.3f, 0.3f, 0.1f, {0.3f, 0.4f, 0.9f, 1}, nullptr};
    Layer textured = plain;
    textured.picture = &opaque;
    Layer spottedCover = plain;
    spottedCover.picture = &spotted;
    Layer faint = plain;
    faint.color.a = 0.99f;
    Layer behind = plain;
    behind.z = 0.45f;  // fails its depth test where the moving quad lies
    Layer flat = plain;
    flat.depthTest = false;
    Layer narrow = plain;
    narrow.x0 = -0.25f;  // the moving quad comes out from under it
    struct Case {
        const char* name;
        Layer cover;
        bool coverFirst;
        bool hidden;
        bool depthKept;
    };
    const std::vector<Case> cases = {
        {"an opaque quad", plain, false, true, true},
        {"a quad of opaque texels", textured, false, true, true},
        {"an opaque quad without a depth test", flat, false, true, false},
        {"a quad with one translucent texel", spottedCover, false, false, true},
        {"a quad of alpha 0.99", faint, false, false, true},
        {"an opaque quad drawn before the change", plain, true, false, true},
        {"an opaque quad behind the change", behind, false, false, true},
        {"an opaque quad the change leaves", narrow, false, false, true},
    };
    for (const Case& c : cases) {
        for (const bool threaded : {false, true}) {
            DrawThreads threads(3, 0);
            DrawThreads* used = threaded ? &threads : nullptr;
            Frame frame = screen(c.cover, c.coverFirst);
            Framebuffer kept;
            Resize(kept, kWidth, kHeight);
            DrawQueue queue;
            DrawFrame(kept, queue, frame, used);
            DrawFrame(kept, queue, frame, used);
            Layer& moving = frame.layers[c.coverFirst ? 2 : 1];
            moving.x0 -= 0.1f, moving.x1 -= 0.1f, moving.color.b = 0.9f;
            const DrawQueue::FrameCounts before = queue.GetFrameCounts();
            DrawFrame(kept, queue, frame, used);
            const std::string name = std::string(c.name) + (threaded ? " threads" : " alone");
            EXPECT_EQ(LastFrame(before, queue.GetFrameCounts()), c.hidden ? Drawn::Same : Drawn::Partial)
                << name;

            Framebuffer whole;
            Resize(whole, kWidth, kHeight);
            DrawQueue fresh;
            DrawFrame(whole, fresh, frame, used);
            EXPECT_TRUE(kept.color == whole.color) << name;
            if (c.depthKept) {
                EXPECT_TRUE(kept.depth == whole.depth) << name;
            }
            // The frame after it is the same again, and its picture too.
            const DrawQueue::FrameCounts next = queue.GetFrameCounts();
            DrawFrame(kept, queue, frame, used);
            EXPECT_EQ(LastFrame(next, queue.GetFrameCounts()), Drawn::Same) << name;
            EXPECT_TRUE(kept.color == whole.color) << name;
        }
        // A survey of the same frames tells the same.
        Frame frame = screen(c.cover, c.coverFirst);
        Framebuffer surveyed;
        Resize(surveyed, kWidth, kHeight);
        DrawQueue queue;
        SurveyFrame(surveyed, queue, frame);
        EXPECT_EQ(SurveyFrame(surveyed, queue, frame).kind, DrawQueue::Change::Same) << c.name;
        Layer& moving = frame.layers[c.coverFirst ? 2 : 1];
        moving.x0 -= 0.1f, moving.x1 -= 0.1f, moving.color.b = 0.9f;
        EXPECT_EQ(SurveyFrame(surveyed, queue, frame).kind,
                  c.hidden ? DrawQueue::Change::Same : DrawQueue::Change::Partial)
            << c.name << " surveyed";
    }
}

// A window drawn with a soft edge (translucent texels round an opaque middle, as the GUI's
// panels are) hides a change under its middle, tile by tile; under its edge the change is drawn.
TEST(RasterFrames, AWindowWithASoftEdgeHidesAChangeUnderItsOpaqueMiddle) {
    constexpr uint32_t kSide = 128;
    Picture soft(7, 0xFFu);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            if (x == 0 || y == 0 || x == 15 || y == 15)
                soft.texels[y * 16 + x] = 0x80000000u | (soft.texels[y * 16 + x] & 0x00FFFFFFu);
    const Picture translucent(8);
    struct Case {
        const char* name;
        float x;  // where the moving quad's left edge starts, in device coordinates
        Drawn drawn;
    };
    // The window spans -0.8 to 0.8 (13 to 115 pixels); its edge texel is some 6 pixels wide.
    const std::vector<Case> cases = {{"under the middle", -0.2f, Drawn::Same},
                                     {"under the edge", -0.86f, Drawn::Partial}};
    for (const Case& c : cases) {
        Frame frame;
        frame.layers = {{-1.0f, -1.0f, 1.0f, 1.0f, 0.5f, {1, 1, 1, 1}, &translucent},
                        {c.x, -0.2f, c.x + 0.1f, -0.1f, 0.4f, {0.2f, 1, 0.4f, 1}, nullptr},
                        {-0.8f, -0.8f, 0.8f, 0.8f, 0.1f, {1, 1, 1, 1}, &soft}};
        Framebuffer kept;
        Resize(kept, kSide, kSide);
        DrawQueue queue;
        DrawFrame(kept, queue, frame, nullptr);
        DrawFrame(kept, queue, frame, nullptr);
        frame.layers[1].x0 += 0.05f, frame.layers[1].x1 += 0.05f, frame.layers[1].color.r = 0.9f;
        const DrawQueue::FrameCounts before = queue.GetFrameCounts();
        DrawFrame(kept, queue, frame, nullptr);
        EXPECT_EQ(LastFrame(before, queue.GetFrameCounts()), c.drawn) << c.name;

        Framebuffer whole;
        Resize(whole, kSide, kSide);
        DrawQueue fresh;
        DrawFrame(whole, fresh, frame, nullptr);
        EXPECT_TRUE(kept.color == whole.color) << c.name;
    }
}

// A background that changes everywhere (a moving sky) under opaque windows shows only in the
// gaps: a strip across the top and a column down the side are drawn as pieces of their own, not
// as the box round both, which would take in the windows between them.
TEST(RasterFrames, AChangeShowingInAStripAndAColumnIsDrawnInPieces) {
    constexpr uint32_t kSide = 256;
    const Picture opaque(9, 0xFFu);
    Picture sky(10);
    // Windows cover all but a strip 16 pixels high along the top and a column 16 wide down the
    // left (the frame is 256 pixels a side: 0.125 in device coordinates).
    Frame frame;
    frame.layers = {{-1.0f, -1.0f, 1.0f, 1.0f, 0.5f, {1, 1, 1, 1}, &sky},
                    {-0.875f, -1.0f, 0.0f, 0.875f, 0.1f, {1, 1, 1, 1}, &opaque},
                    {0.0f, -1.0f, 1.0f, 0.875f, 0.1f, {0.5f, 0.5f, 1, 1}, nullptr}};
    Framebuffer kept;
    Resize(kept, kSide, kSide);
    DrawQueue queue;
    DrawFrame(kept, queue, frame, nullptr);
    DrawFrame(kept, queue, frame, nullptr);
    sky.Change();
    const DrawQueue::FrameCounts before = queue.GetFrameCounts();
    DrawFrame(kept, queue, frame, nullptr);
    ASSERT_EQ(LastFrame(before, queue.GetFrameCounts()), Drawn::Partial);
    // The strip and the column hold 16 * 256 + 16 * 240 pixels; the tiles at the windows' soft
    // texel edge and the slack of merging add some. The box round both would be the frame.
    EXPECT_LT(queue.GetFrameCounts().pixels - before.pixels, uint64_t(kSide * kSide / 4));
    // What shows the frame is told the same pieces, none over the windows' middle.
    const DrawQueue::Change drawn = queue.LastFrameDrawn();
    EXPECT_EQ(drawn.kind, DrawQueue::Change::Partial);
    EXPECT_GE(drawn.pieces.size(), 2u);
    for (const Rect& piece : drawn.pieces)
        EXPECT_FALSE(piece.left <= kSide / 2 && kSide / 2 < piece.right && piece.top <= kSide / 2 &&
                     kSide / 2 < piece.bottom);

    Framebuffer whole;
    Resize(whole, kSide, kSide);
    DrawQueue fresh;
    DrawFrame(whole, fresh, frame, nullptr);
    EXPECT_TRUE(kept.color == whole.color);
    EXPECT_TRUE(kept.depth == whole.depth);
    DrawFrame(kept, queue, frame, nullptr);
    EXPECT_EQ(queue.LastFrameDrawn().kind, DrawQueue::Change::Same);
    EXPECT_EQ(fresh.LastFrameDrawn().kind, DrawQueue::Change::Whole);
}

// Pieces cut apart hold the pixels the rectangles held, each once: a strip across a column, a
// rectangle inside another, one given twice, one empty.
TEST(RasterFrames, PiecesCutApartHoldEveryPixelOnce) {
    const std::vector<std::vector<Rect>> cases = {
        {{0, 48, 800, 64}, {624, 16, 800, 300}, {32, 272, 784, 304}},
        {{10, 10, 90, 90}, {20, 20, 30, 30}, {10, 10, 90, 90}},
        {{5, 5, 5, 50}, {0, 0, 40, 8}, {30, 0, 60, 40}, {0, 30, 64, 40}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        std::vector<Rect> pieces = cases[c];
        DisjoinRects(pieces);
        // Count each pixel of a 800 x 320 field: in how many rectangles, and in how many pieces.
        std::vector<int> before(800 * 320, 0), after(800 * 320, 0);
        const auto paint = [](std::vector<int>& field, const std::vector<Rect>& rects, bool once) {
            for (const Rect& r : rects)
                for (uint32_t y = r.top; y < r.bottom; ++y)
                    for (uint32_t x = r.left; x < r.right; ++x) {
                        int& n = field[size_t(y) * 800 + x];
                        n = once ? 1 : n + 1;
                    }
        };
        paint(before, cases[c], true);
        paint(after, pieces, false);
        EXPECT_TRUE(before == after) << "case " << c;
        for (const Rect& r : pieces) EXPECT_TRUE(r.left < r.right && r.top < r.bottom) << "case " << c;
    }
}

// A change hidden by an opaque quad that writes no depth leaves the depth of an earlier frame
// there: a draw that does not wait and reads the depth (the per-pixel path) in a later frame
// has that frame drawn whole first, and the picture is the whole frame's.
TEST(RasterFrames, ADrawThatReadsDepthAfterAHiddenChangeSeesTheFramesDepth) {
    Frame frame;
    frame.layers = {{-1.0f, -1.0f, 1.0f, 1.0f, 0.5f, {0.4f, 0.4f, 0.4f, 1}, nullptr},
                    {-0.4f, -0.4f, -0.1f, -0.1f, 0.4f, {0.2f, 1, 0.4f, 1}, nullptr},
                    {-0.6f, -0.6f, 0.3f, 0.3f, 0.1f, {0.3f, 0.4f, 0.9f, 1}, nullptr, false, false}};
    // Drawn at once, depth-tested between the background and the moving quad.
    const auto frameWithDirectDraw = [](Framebuffer& fb, DrawQueue& queue, const Frame& f) {
        queue.BeginFrame(fb, f.background, 1.0f, 0, nullptr);
        DrawLayers(fb, queue, f, nullptr);
        RenderState st;
        st.cull = kCullNone;
        st.stencilTest = true;
        const std::vector<Vertex> quad = Quad(-0.7f, -0.7f, 0.0f, 0.0f, 0.45f, {1, 1, 0, 1});
        std::vector<ClipVertex> clip(quad.size());
        ProcessVertices(st, quad.data(), quad.size(), clip.data());
        DrawOptions options;
        options.queue = &queue;
        DrawPrimitive(fb, st, kTriangleList, clip.data(), clip.size(), nullptr, 0, nullptr, &options);
        queue.EndFrame();
    };
    Framebuffer kept;
    Resize(kept, kWidth, kHeight);
    DrawQueue queue;
    DrawFrame(kept, queue, frame, nullptr);
    DrawFrame(kept, queue, frame, nullptr);
    frame.layers[1].x0 -= 0.2f, frame.layers[1].x1 -= 0.2f;
    const DrawQueue::FrameCounts before = queue.GetFrameCounts();
    DrawFrame(kept, queue, frame, nullptr);
    ASSERT_EQ(LastFrame(before, queue.GetFrameCounts()), Drawn::Same);
    frameWithDirectDraw(kept, queue, frame);

    Framebuffer whole;
    Resize(whole, kWidth, kHeight);
    DrawQueue fresh;
    frameWithDirectDraw(whole, fresh, frame);
    EXPECT_TRUE(kept.color == whole.color);
    EXPECT_TRUE(kept.depth == whole.depth);
}

// Windows that stay the same over a scene that moves below them are drawn once into layers and
// put on from there: each frame's picture is within two steps of the frame drawn whole, the windows
// are drawn into the layers once, and the layers are drawn again when a window changes. Windows
// that could fail their depth test over the scene are drawn every time, bit for bit.
TEST(RasterFrames, StillWindowsOverAMovingSceneArePutOnFromLayers) {
    const Picture glass(7), frost(8, 0x40u);
    const auto screen = [&](float x, float windowZ) {
        Frame frame;
        frame.layers = {{x, -0.7f, x + 0.4f, 0.1f, 0.5f, {1, 0.6f, 0.2f, 1}, nullptr},
                        {-0.9f, -0.9f, 0.9f, 0.9f, windowZ, {1, 1, 1, 0.8f}, &glass},
                        {-0.8f, -0.8f, 0.6f, 0.5f, windowZ, {0.4f, 0.5f, 1, 0.6f}, &frost},
                        {-0.7f, -0.6f, 0.7f, 0.7f, windowZ, {1, 1, 1, 0.5f}, &glass},
                        {-0.6f, -0.7f, 0.2f, 0.6f, windowZ, {0.9f, 1, 0.5f, 1}, &frost}};
        return frame;
    };
    struct Case {
        const char* name;
        float windowZ;
        bool overlaid;
    };
    const std::vector<Case> cases = {{"windows in front of the scene", 0.1f, true},
                                     {"windows behind the scene", 0.6f, false}};
    for (const Case& c : cases) {
        for (const bool threaded : {false, true}) {
            const std::string name = std::string(c.name) + (threaded ? " threads" : " alone");
            DrawThreads threads(3, 0);
            DrawThreads* used = threaded ? &threads : nullptr;
            Framebuffer kept;
            Resize(kept, kWidth, kHeight);
            DrawQueue queue;
            Frame frame = screen(-0.8f, c.windowZ);
            for (int i = 0; i < 8; ++i) {
                frame = screen(-0.8f + 0.08f * float(i), c.windowZ);
                if (i >= 5) frame.layers[3].color.g = 0.2f;  // a window changes, and stays so
                DrawFrame(kept, queue, frame, used);
                Framebuffer whole;
                Resize(whole, kWidth, kHeight);
                DrawQueue fresh;
                DrawFrame(whole, fresh, frame, used);
                int most = 0;
                for (size_t p = 0; p < whole.color.size(); ++p)
                    for (int shift = 0; shift < 32; shift += 8)
                        most = std::max(most, std::abs(int((kept.color[p] >> shift) & 0xFFu) -
                                                       int((whole.color[p] >> shift) & 0xFFu)));
                if (c.overlaid) {
                    EXPECT_LE(most, 2) << name << " frame " << i;
                } else {
                    EXPECT_EQ(most, 0) << name << " frame " << i;
                }
            }
            const DrawQueue::FrameCounts& counts = queue.GetFrameCounts();
            EXPECT_EQ(counts.partial, 7u) << name;
            // Frame 1 finds the windows still, 2 draws them into the layers, 2 to 4 put them on;
            // after the change at 5, 6 finds them still again and 7 draws the layers again.
            EXPECT_EQ(counts.overlaid, c.overlaid ? 4u : 0u) << name;
            EXPECT_EQ(counts.layered, c.overlaid ? 2u : 0u) << name;
            // A stretch of frames that change everywhere drops the layers: the same windows are
            // drawn into them again afterwards.
            for (int i = 0; i < 24; ++i) {
                frame.background ^= 0x00010101u;
                DrawFrame(kept, queue, frame, used);
            }
            // (Frames that change everywhere are not compared for a while after them.)
            for (int i = 0; i < 24; ++i) {
                frame.layers[0].x0 += 0.01f, frame.layers[0].x1 += 0.01f;
                DrawFrame(kept, queue, frame, used);
            }
            EXPECT_EQ(counts.layered, c.overlaid ? 3u : 0u) << name;
        }
    }
}

// A caller that compares pictures asks for frames bit for bit: after frames put on from layers,
// the next frame is drawn whole and none is put on while the request lasts; afterwards the
// layers come back.
TEST(RasterFrames, FramesAskedForExactlyAreTheWholeFramesBitForBit) {
    const Picture glass(7);
    const auto screen = [&](int i) {
        Frame frame;
        const float x = -0.8f + 0.05f * float(i);
        frame.layers = {{x, -0.7f, x + 0.4f, 0.1f, 0.5f, {1, 0.6f, 0.2f, 1}, nullptr},
                        {-0.9f, -0.9f, 0.9f, 0.9f, 0.1f, {1, 1, 1, 0.8f}, &glass},
                        {-0.7f, -0.6f, 0.7f, 0.7f, 0.1f, {0.4f, 0.5f, 1, 0.5f}, &glass}};
        return frame;
    };
    Framebuffer kept;
    Resize(kept, kWidth, kHeight);
    DrawQueue queue;
    int i = 0;
    for (; i < 5; ++i) DrawFrame(kept, queue, screen(i), nullptr);
    const DrawQueue::FrameCounts& counts = queue.GetFrameCounts();
    ASSERT_GT(counts.overlaid, 0u) << "the windows are put on from layers";
    queue.SetExact(true);
    const DrawQueue::FrameCounts before = counts;
    for (const int end = i + 4; i < end; ++i) {
        const DrawQueue::FrameCounts last = counts;
        const Frame frame = screen(i);
        DrawFrame(kept, queue, frame, nullptr);
        EXPECT_EQ(LastFrame(last, counts), i == end - 4 ? Drawn::Whole : Drawn::Partial) << "frame " << i;
        Framebuffer whole;
        Resize(whole, kWidth, kHeight);
        DrawQueue fresh;
        DrawFrame(whole, fresh, frame, nullptr);
        EXPECT_TRUE(kept.color == whole.color) << "frame " << i;
    }
    EXPECT_EQ(counts.overlaid, before.overlaid);
    queue.SetExact(false);
    for (const int end = i + 4; i < end; ++i) DrawFrame(kept, queue, screen(i), nullptr);
    EXPECT_GT(counts.overlaid, before.overlaid) << "the layers again";
}

// A quad that moves leaves the tiles where its texels are transparent before and after (and it
// writes no depth) as they were: only the tiles where it shows are drawn again, and the picture
// is still the whole frame's, bit for bit. A quad that writes depth is drawn again everywhere.
TEST(RasterFrames, AMovingQuadIsDrawnAgainOnlyWhereItsTexelsShow) {
    Picture band(9);
    for (size_t i = 0; i < band.texels.size(); ++i) {
        const size_t x = i % 16;
        band.texels[i] = (x >= 6 && x <= 8 ? 0x80000000u : 0u) | (band.texels[i] & 0x00FFFFFFu);
    }
    band.view.stamp = NewTextureStamp();
    for (const bool writesDepth : {false, true}) {
        const std::string name = writesDepth ? "writing depth" : "writing no depth";
        Frame frame;
        frame.layers = {{-1.0f, -1.0f, 1.0f, 1.0f, 0.5f, {0.4f, 0.6f, 1, 1}, nullptr},
                        {-0.9f, -1.0f, 0.9f, 1.0f, 0.3f, {1, 1, 1, 1}, &band, false, writesDepth}};
        // Wide enough that the band's tiles are not worth merging with the rest.
        constexpr uint32_t kWide = 512, kTall = 256;
        Framebuffer kept;
        Resize(kept, kWide, kTall);
        DrawQueue queue;
        DrawFrame(kept, queue, frame, nullptr);
        frame.layers[1].x0 -= 0.02f, frame.layers[1].x1 -= 0.02f;
        const DrawQueue::FrameCounts before = queue.GetFrameCounts();
        DrawFrame(kept, queue, frame, nullptr);
        if (writesDepth) {
            EXPECT_EQ(LastFrame(before, queue.GetFrameCounts()), Drawn::Whole) << name;
        } else {
            EXPECT_EQ(LastFrame(before, queue.GetFrameCounts()), Drawn::Partial) << name;
            // The band's texels (a sixth of the quad, and the filter's reach) in 16-pixel tiles.
            EXPECT_LE(queue.GetFrameCounts().pixels - before.pixels, uint64_t(kWide * kTall / 3)) << name;
        }
        Framebuffer whole;
        Resize(whole, kWide, kTall);
        DrawQueue fresh;
        DrawFrame(whole, fresh, frame, nullptr);
        EXPECT_TRUE(kept.color == whole.color) << name;
        EXPECT_TRUE(kept.depth == whole.depth) << name;
    }
}

}  // namespace
