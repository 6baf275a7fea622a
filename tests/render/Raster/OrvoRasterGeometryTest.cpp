// Coverage, transforms, primitive assembly, culling and clipping of the rasteriser.

#include <gtest/gtest.h>

#include <limits>

#include "render/Raster/RasterTestUtil.h"

namespace raster_test {
namespace {

constexpr Color kRedF{1, 0, 0, 1};

Framebuffer MakeFramebuffer(uint32_t w = 16, uint32_t h = 16) {
    Framebuffer fb;
    Resize(fb, w, h);
    Clear(fb, kBlack, 1.0f, 0);
    return fb;
}

TEST(RasterCoverage, QuadLandsWhereItsWorldMatrixSays) {
    struct Case {
        Mat4 world;
        PixelRect expected;
    };
    // 16 x 16 pixels: one NDC unit is 8 pixels; translation sits in row 3 (row vectors).
    const Case cases[] = {
        {Identity(), {4, 4, 12, 12}},
        {Translation(0.25f, 0, 0), {6, 4, 14, 12}},
        {Translation(0, 0.5f, 0), {4, 0, 12, 8}},
        {Multiply(Scaling(0.5f, 0.5f, 1), Translation(-0.5f, -0.5f, 0)), {2, 10, 6, 14}},
        {Multiply(Translation(-0.5f, -0.5f, 0), Scaling(0.5f, 0.5f, 1)), {4, 8, 8, 12}},
    };
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer();
        RenderState st;
        st.world = c.world;
        Draw(fb, st, kTriangleList, Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kRedF));
        EXPECT_EQ(BoundsOf(fb, kRed), c.expected);
        const PixelRect& e = c.expected;
        EXPECT_EQ(CountPixels(fb, kRed), size_t((e.right - e.left) * (e.bottom - e.top)));
    }
}

TEST(RasterCoverage, ViewAndProjectionApplyAfterWorld) {
    // A perspective view: a quad 1 unit wide at distance 2 through a 90 degree field of view covers
    // half the width of the screen.
    Framebuffer fb = MakeFramebuffer(32, 32);
    RenderState st;
    st.view = Translation(0, 0, 2);
    st.projection = Perspective(3.14159265f / 2, 1.0f, 0.5f, 10.0f);
    Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0, kRedF));
    EXPECT_EQ(BoundsOf(fb, kRed), (PixelRect{8, 8, 24, 24}));
}

TEST(RasterCoverage, SharedEdgesArePaintedExactlyOnce) {
    // Additive blending shows any pixel covered twice.
    Framebuffer fb = MakeFramebuffer();
    RenderState st;
    st.srcBlend = kBlendOne;
    st.dstBlend = kBlendOne;
    const Color dim{0.25f, 0, 0, 1};
    // A fan of triangles around the centre with diagonal and axis-aligned shared edges.
    std::vector<Vertex> fan = {MakeVertex(0.1f, -0.05f, 0.5f, dim), MakeVertex(-0.8f, 0.8f, 0.5f, dim),
                               MakeVertex(0.7f, 0.9f, 0.5f, dim),   MakeVertex(0.8f, -0.3f, 0.5f, dim),
                               MakeVertex(0.0f, -0.9f, 0.5f, dim),  MakeVertex(-0.9f, -0.9f, 0.5f, dim),
                               MakeVertex(-0.8f, 0.8f, 0.5f, dim)};
    Draw(fb, st, kTriangleFan, fan);
    const uint32_t once = PackColor(Color{0.25f, 0, 0, 1});
    size_t covered = 0;
    for (uint32_t c : fb.color) {
        if (c == kBlack) continue;
        EXPECT_EQ(c, once);
        ++covered;
    }
    EXPECT_GT(covered, 100u);
}

TEST(RasterPrimitives, EveryTypeIndexedOrNot) {
    const Color w{1, 1, 1, 1};
    // Pixel centres of an 8 x 8 framebuffer: x = -1 + (i + 0.5) / 4.
    auto at = [](int i) { return -1.0f + (i + 0.5f) / 4.0f; };
    const std::vector<Vertex> pts = {MakeVertex(at(1), -at(1), 0.5f, w), MakeVertex(at(6), -at(1), 0.5f, w),
                                     MakeVertex(at(6), -at(6), 0.5f, w), MakeVertex(at(1), -at(6), 0.5f, w)};
    struct Case {
        uint32_t type;
        std::vector<uint32_t> indices;
        size_t pixels;
    };
    const Case cases[] = {
        {kPointList, {}, 4},
        {kPointList, {0, 0, 2}, 2},
        {kLineList, {}, 5 + 5},  // two separate lines, end pixels left out
        {kLineStrip, {}, 5 * 3},
        {kLineStrip, {0, 1, 2, 3, 0}, 5 * 4},  // a closed square outline
        {kTriangleList, {0, 1, 2, 0, 2, 3}, 25},
        {kTriangleStrip, {0, 1, 3, 2}, 25},
        {kTriangleFan, {}, 25},
    };
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer(8, 8);
        RenderState st;
        st.cull = kCullNone;
        Draw(fb, st, c.type, pts, c.indices);
        EXPECT_EQ(CountPixels(fb, kWhite), c.pixels)
            << "type " << c.type << " indexed " << !c.indices.empty();
    }
}

TEST(RasterPrimitives, OutOfRangeIndicesAreSkipped) {
    Framebuffer fb = MakeFramebuffer(8, 8);
    RenderState st;
    const std::vector<Vertex> quad = Quad(-1, -1, 1, 1, 0.5f, kRedF);
    Draw(fb, st, kTriangleList, quad, {0, 1, 2, 3, 4, 999});
    // The first triangle is drawn (its long edge is a right edge, so the diagonal stays out); the
    // second refers past the vertices and is dropped.
    EXPECT_EQ(CountPixels(fb, kRed), 28u);
}

TEST(RasterCulling, WindingAgainstCullMode) {
    struct Case {
        uint32_t cull;
        bool reversed;
        bool drawn;
    };
    const Case cases[] = {
        {kCullNone, false, true},
        {kCullNone, true, true},
        {kCullCounterClockwise, false, true},
        {kCullCounterClockwise, true, false},
        {kCullClockwise, false, false},
        {kCullClockwise, true, true},
    };
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer();
        RenderState st;
        st.cull = c.cull;
        std::vector<Vertex> q = Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kRedF);
        if (c.reversed)
            for (size_t i = 0; i < q.size(); i += 3) std::swap(q[i + 1], q[i + 2]);
        const DrawStats stats = Draw(fb, st, kTriangleList, q);
        EXPECT_EQ(CountPixels(fb, kRed) > 0, c.drawn) << c.cull << " " << c.reversed;
        EXPECT_EQ(stats.culled, c.drawn ? 0u : 2u);
    }
}

TEST(RasterClipping, GeometryCrossingThePlanesIsCutNotLost) {
    struct Case {
        std::vector<Vertex> quad;
        PixelRect expected;
    };
    const Case cases[] = {
        // Past the screen edges: the visible part stays.
        {Quad(-3, -0.5f, 0.5f, 0.5f, 0.5f, kRedF), {0, 4, 12, 12}},
        {Quad(-0.5f, -4, 4, 0.5f, 0.5f, kRedF), {4, 4, 16, 16}},
        // Behind the near plane or past the far plane: nothing.
        {Quad(-0.5f, -0.5f, 0.5f, 0.5f, -0.5f, kRedF), {}},
        {Quad(-0.5f, -0.5f, 0.5f, 0.5f, 1.5f, kRedF), {}},
    };
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer();
        RenderState st;
        Draw(fb, st, kTriangleList, c.quad);
        EXPECT_EQ(BoundsOf(fb, kRed), c.expected);
    }
}

TEST(RasterClipping, VerticesThatAreNotNumbersDrawNothing) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         1e30f};
    for (float b : bad) {
        for (uint32_t type : {kPointList, kLineList, kTriangleList}) {
            Framebuffer fb = MakeFramebuffer();
            RenderState st;
            st.cull = kCullNone;
            std::vector<Vertex> q = Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kRedF);
            for (Vertex& v : q) v.position[0] = b;
            Draw(fb, st, type, q);
            EXPECT_EQ(CountPixels(fb, kRed), 0u) << b << " " << type;
        }
    }
}

TEST(RasterClipping, TriangleThroughTheNearPlaneUnderPerspective) {
    Framebuffer fb = MakeFramebuffer(32, 32);
    RenderState st;
    st.cull = kCullNone;
    st.projection = Perspective(3.14159265f / 2, 1.0f, 1.0f, 100.0f);
    // A floor from behind the eye to far ahead: only the part beyond the near plane shows, in the
    // lower half of the screen.
    const std::vector<Vertex> floorTri = {MakeVertex(-5, -1, -5, kRedF), MakeVertex(5, -1, -5, kRedF),
                                          MakeVertex(0, -1, 50, kRedF)};
    Draw(fb, st, kTriangleList, floorTri);
    const PixelRect r = BoundsOf(fb, kRed);
    EXPECT_GE(r.top, 16);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_GT(CountPixels(fb, kRed), 50u);
}

TEST(RasterFillModes, WireframeAndPointOutlineTheTriangle) {
    const std::vector<Vertex> tri = {MakeVertex(-0.75f, 0.75f, 0.5f, kRedF),
                                     MakeVertex(0.75f, 0.75f, 0.5f, kRedF),
                                     MakeVertex(-0.75f, -0.75f, 0.5f, kRedF)};
    Framebuffer solid = MakeFramebuffer(), wire = MakeFramebuffer(), points = MakeFramebuffer();
    RenderState st;
    Draw(solid, st, kTriangleList, tri);
    st.fill = kFillWireframe;
    Draw(wire, st, kTriangleList, tri);
    st.fill = kFillPoint;
    Draw(points, st, kTriangleList, tri);
    EXPECT_EQ(CountPixels(points, kRed), 3u);
    EXPECT_GT(CountPixels(wire, kRed), 20u);
    EXPECT_LT(CountPixels(wire, kRed), CountPixels(solid, kRed));
    // Every outline pixel lies on or next to the solid triangle.
    for (size_t i = 0; i < wire.color.size(); ++i)
        if (wire.color[i] == kRed) {
            const uint32_t x = i % 16, y = i / 16;
            bool near = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) near |= ReadPixel(solid, x + dx, y + dy) == kRed;
            EXPECT_TRUE(near) << x << "," << y;
        }
}

TEST(RasterShading, GouraudInterpolatesAndFlatTakesTheFirstVertex) {
    std::vector<Vertex> q = Quad(-1, -1, 1, 1, 0.5f, Color{0, 0, 0, 1});
    // Left column black, right column white.
    for (Vertex& v : q)
        if (v.position[0] > 0) v.diffuse = Color{1, 1, 1, 1};
    Framebuffer fb = MakeFramebuffer();
    RenderState st;
    Draw(fb, st, kTriangleList, q);
    const uint32_t left = ReadPixel(fb, 0, 8) & 0xFF, mid = ReadPixel(fb, 8, 8) & 0xFF,
                   right = ReadPixel(fb, 15, 8) & 0xFF;
    EXPECT_LT(left, 16u);
    EXPECT_NEAR(int(mid), 136, 2);  // centre of pixel 8 is 8.5 / 16 of the way
    EXPECT_GT(right, 239u);

    Framebuffer flat = MakeFramebuffer();
    Clear(flat, kBlue, 1.0f, 0);
    st.shade = kShadeFlat;
    Draw(flat, st, kTriangleList, q);
    // First triangle starts at the top-left (black), the second at the top-right (white).
    EXPECT_EQ(ReadPixel(flat, 1, 1), kBlack);
    EXPECT_EQ(ReadPixel(flat, 14, 14), kWhite);
}

}  // namespace
}  // namespace raster_test
