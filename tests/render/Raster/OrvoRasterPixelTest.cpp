// Per-pixel operations of the rasteriser: tests, blending, texture stages and sampling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/Raster/RasterTestUtil.h"

namespace raster_test {
namespace {

// Draws quads with a single state change onto framebuffers of at most 16 x 16 pixels and compares
// pixels, planes or counts with values worked out by hand. Tables of cases run in loops, with a
// fresh or cleared framebuffer where earlier drawing would disturb the result. Stage operations,
// addressing, filtering, fog factors and image formats are also called directly, without a draw.
// Packed colours are 0xAARRGGBB, plane index is y * width + x, and row 0 is the top, at y = 1 in
// the quads' coordinates.
constexpr Color kRedF{1, 0, 0, 1};
constexpr Color kGreenF{0, 1, 0, 1};

// Depth starts at the far end, 1.0, and stencil at 0. At the default size one pixel is 0.125 wide
// in quad coordinates, so edges at multiples of that fall between pixels.
Framebuffer MakeFramebuffer(uint32_t w = 16, uint32_t h = 16) {
    Framebuffer fb;
    Resize(fb, w, h);
    Clear(fb, kBlack, 1.0f, 0);
    return fb;
}

// A 2 x 2 texture: red, green / blue, white.
struct Checker {
    // The view points to `level` and `level` to `texels` inside the same object, so a Checker must
    // stay where it was made: a copy would still point into the original.
    uint32_t texels[4] = {kRed, kGreen, kBlue, kWhite};
    TextureLevel level{2, 2, texels};
    TextureView view{&level, 1};
};

TEST(RasterDepth, DepthFunctionDecidesWhichQuadShows) {
    struct Case {
        uint32_t func;
        uint32_t expected;
    };
    // Red at depth 0.3 first (always drawn), then green at 0.6 under the function.
    const Case cases[] = {
        {kCmpLessEqual, kRed}, {kCmpLess, kRed},  {kCmpGreater, kGreen}, {kCmpGreaterEqual, kGreen},
        {kCmpAlways, kGreen},  {kCmpNever, kRed}, {kCmpEqual, kRed},     {kCmpNotEqual, kGreen},
    };
    // The function compares the new depth with the stored one: 0.6 against 0.3 passes "greater"
    // and fails "less" and "equal".
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer();
        RenderState st;
        st.depthFunc = kCmpAlways;
        Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.3f, kRedF));
        st.depthFunc = c.func;
        // Covers columns and rows 4 to 11 only, so the centre shows the outcome while corner (0,
        // 0) must stay red.
        Draw(fb, st, kTriangleList, Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.6f, kGreenF));
        EXPECT_EQ(ReadPixel(fb, 8, 8), c.expected) << "func " << c.func;
        EXPECT_EQ(ReadPixel(fb, 0, 0), kRed);
    }
}

TEST(RasterDepth, NoDepthWriteLeavesTheBufferForLaterDraws) {
    Framebuffer fb = MakeFramebuffer();
    RenderState st;
    st.depthWrite = false;
    Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.3f, kRedF));
    // Pixel (8, 8) still holds the cleared depth. That is why the green quad at 0.6 shows next,
    // although it lies behind the red one at 0.3.
    EXPECT_EQ(fb.depth[8 * 16 + 8], 1.0f);
    Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.6f, kGreenF));
    EXPECT_EQ(ReadPixel(fb, 8, 8), kGreen);
    // With the depth test off nothing is tested or written, as on the device.
    st.depthTest = false;
    // Writing is switched on to show that it has no effect without the test: the 0.9 of the next
    // quad must not reach the buffer.
    st.depthWrite = true;
    Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.9f, kRedF));
    EXPECT_EQ(ReadPixel(fb, 8, 8), kRed);
    EXPECT_EQ(fb.depth[8 * 16 + 8], 1.0f);
}

TEST(RasterStencil, OverlapsAreCountedAndTested) {
    Framebuffer fb = MakeFramebuffer();
    RenderState st;
    st.stencilTest = true;
    st.stencilFunc = kCmpAlways;
    st.stencilPass = kStencilIncr;
    // Without depth writes the quads at equal depth cannot hide each other, and the stencil counts
    // coverage alone.
    st.depthWrite = false;
    st.writeRed = st.writeGreen = st.writeBlue = st.writeAlpha = false;
    // Three overlapping quads: the centre is covered three times, the corner once.
    Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.5f, kRedF));
    // Reaches from -0.5 to 1 both ways, which is columns 4 to 15 and rows 0 to 11. Pixel (12, 4)
    // lies in this quad and the first, (8, 8) in all three, and (0, 0) in the first only.
    Draw(fb, st, kTriangleList, Quad(-0.5f, -0.5f, 1, 1, 0.5f, kRedF));
    Draw(fb, st, kTriangleList, Quad(-0.25f, -0.25f, 0.25f, 0.25f, 0.5f, kRedF));
    EXPECT_EQ(fb.stencil[0], 1);
    EXPECT_EQ(fb.stencil[4 * 16 + 12], 2);
    EXPECT_EQ(fb.stencil[8 * 16 + 8], 3);
    EXPECT_EQ(CountPixels(fb, kBlack), 256u);  // colour writes were off

    // Decrement with wrap-around below zero, then draw only where the count is not zero.
    st.stencilPass = kStencilDecr;
    // The lower left corner, columns 0 to 3 and rows 12 to 15, was counted once. The first
    // decrement gives 0, the second wraps to 255.
    Draw(fb, st, kTriangleList, Quad(-1, -1, -0.5f, -0.5f, 0.5f, kRedF));
    EXPECT_EQ(fb.stencil[15 * 16 + 0], 0);
    Draw(fb, st, kTriangleList, Quad(-1, -1, -0.5f, -0.5f, 0.5f, kRedF));
    EXPECT_EQ(fb.stencil[15 * 16 + 0], 255);

    st.writeRed = st.writeGreen = st.writeBlue = st.writeAlpha = true;
    st.stencilFunc = kCmpNotEqual;
    st.stencilRef = 0;
    st.stencilPass = kStencilKeep;
    // Clears the counts left from above; the single mark has to be set after it, or it would be
    // lost too.
    Clear(fb, kBlack, 1.0f, 0);
    fb.stencil[3 * 16 + 3] = 2;
    Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.5f, kRedF));
    // The stencil is 0 everywhere but at (3, 3), so "not equal to 0" lets one pixel through out of
    // 256.
    EXPECT_EQ(CountPixels(fb, kRed), 1u);
    EXPECT_EQ(ReadPixel(fb, 3, 3), kRed);
}

TEST(RasterStencil, DepthFailOperationRunsWhereTheDepthTestFails) {
    Framebuffer fb = MakeFramebuffer();
    RenderState st;
    // Leaves depth 0.2 in columns 0 to 7 and 1.0 in the rest, so the next quad at 0.5 fails on the
    // left and passes on the right.
    Draw(fb, st, kTriangleList, Quad(-1, -1, 0, 1, 0.2f, kRedF));  // left half, near
    st.stencilTest = true;
    st.stencilDepthFail = kStencilIncr;
    st.stencilPass = kStencilReplace;
    // The reference is what kStencilReplace stores. On the right the stencil becomes 9, on the
    // left the depth failure raises 0 to 1.
    st.stencilRef = 9;
    Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.5f, kGreenF));
    EXPECT_EQ(fb.stencil[8 * 16 + 2], 1);   // behind the red half
    EXPECT_EQ(fb.stencil[8 * 16 + 12], 9);  // passed
}

TEST(RasterTestOrder, AlphaThenStencilThenDepthWhateverRunsFirst) {
    // The result must be that of the device's order (alpha test, stencil test, depth test, then
    // the writes) whether or not the state lets depth and stencil be tested before shading.
    enum Stencil { kOff, kPass, kFail };
    struct Case {
        Stencil stencil;
        // What the tests are set up to do. Where two fail, the earlier one in the order decides:
        // an alpha failure leaves the stencil at 1 even if the stencil test would fail as well.
        bool alphaPasses, depthPasses;
        uint8_t stencilAfter;
        bool written;
    };
    // Stencil operations: fail inverts (254), depth fail zeroes, pass increments (2).
    const Case cases[] = {
        {kOff, true, true, 1, true},      {kOff, true, false, 1, false},   {kOff, false, true, 1, false},
        {kOff, false, false, 1, false},   {kPass, true, true, 2, true},    {kPass, true, false, 0, false},
        {kPass, false, true, 1, false},   {kPass, false, false, 1, false}, {kFail, true, true, 254, false},
        {kFail, true, false, 254, false}, {kFail, false, true, 1, false},  {kFail, false, false, 1, false},
    };
    for (bool alphaTest : {false, true}) {
        for (const Case& c : cases) {
            // With the alpha test off an alpha failure cannot happen, so those rows do not apply.
            if (!alphaTest && !c.alphaPasses) continue;
            Framebuffer fb = MakeFramebuffer(4, 4);
            // Each plane starts at a value that every outcome can be told from: stencil 1 can
            // become 254, 0 or 2, and depth 0.5 lies between the two depths drawn.
            Clear(fb, kBlack, 0.5f, 1);
            RenderState st;
            if (alphaTest) {
                st.alphaFunc = kCmpGreater;
                st.alphaRef = 0x80;
            }
            st.stencilTest = c.stencil != kOff;
            st.stencilFunc = kCmpEqual;
            // The test is for equality with the stored 1, so reference 1 passes and 2 fails.
            st.stencilRef = c.stencil == kFail ? 2 : 1;
            // The three operations leave different traces, so the stencil value alone tells which
            // branch ran: inverting the 8 bits of 1 gives 254.
            st.stencilFail = kStencilInvert;
            st.stencilDepthFail = kStencilZero;
            st.stencilPass = kStencilIncr;
            const float z = c.depthPasses ? 0.25f : 0.75f;
            // The alpha of 0.25 is about 64, below the reference of 128, while 1.0 is 255 and
            // passes.
            Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, z, Color{1, 0, 0, c.alphaPasses ? 1.0f : 0.25f}));
            const int stencilExpected = c.stencil == kOff ? 1 : c.stencilAfter;
            EXPECT_EQ(int(fb.stencil[5]), stencilExpected)
                << alphaTest << " " << c.stencil << c.alphaPasses << c.depthPasses;
            EXPECT_EQ(fb.depth[5], c.written ? 0.25f : 0.5f)
                << alphaTest << " " << c.stencil << c.alphaPasses;
            EXPECT_EQ(ReadPixel(fb, 1, 1), c.written ? kRed : kBlack) << alphaTest << " " << c.stencil;
        }
    }
}

TEST(RasterTestOrder, HiddenPixelsAreNotShaded) {
    Checker tex;
    Framebuffer fb = MakeFramebuffer(8, 8);
    RenderState st;
    // Fills the depth buffer with 0.2, so each quad drawn at 0.6 below is hidden at all 64 pixels.
    Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.2f, kRedF));
    st.stages[0].enabled = true;
    st.stages[0].texture = &tex.view;
    st.srcBlend = kBlendSrcAlpha;
    st.dstBlend = kBlendInvSrcAlpha;
    struct Case {
        bool stencil, alphaTest;
        uint64_t shaded;
    };
    // Only a stencil test beside an alpha test needs the pixel's alpha before its tests.
    const Case cases[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 64}};
    // A hidden pixel normally changes nothing and can be dropped before shading. With a stencil
    // test its depth failure may change the stencil, but not if the alpha test rejects it first,
    // so with both on its alpha has to be known: 64 pixels are shaded.
    for (const Case& c : cases) {
        st.stencilTest = c.stencil;
        st.alphaFunc = c.alphaTest ? kCmpGreater : kCmpAlways;
        const DrawStats stats = Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.6f, kGreenF));
        // Covered pixels count as tested even if none of them is shaded or written.
        EXPECT_EQ(stats.pixelsTested, 64u);
        EXPECT_EQ(stats.pixelsShaded, c.shaded) << c.stencil << c.alphaTest;
        EXPECT_EQ(stats.pixelsWritten, 0u);
    }
    EXPECT_EQ(CountPixels(fb, kRed), 64u);
}

TEST(RasterAlphaTest, ReferenceCutsTheGradient) {
    struct Case {
        uint32_t func;
        uint32_t ref;
        int firstDrawnColumn;  // -1: nothing
        int lastDrawnColumn;
    };
    // Alpha rises from 0 at the left edge to 1 at the right, 16 pixels: column x has alpha
    // (x + 0.5) / 16.
    const Case cases[] = {
        {kCmpAlways, 0, 0, 15},
        {kCmpGreater, 127, 8, 15},
        {kCmpLess, 128, 0, 7},
        {kCmpGreaterEqual, 0, 0, 15},
        {kCmpNever, 0, -1, -1},
        // An alpha reference that an interpolator wrote as the float 0.5.
        {kCmpGreater, 0x3F000000u, 8, 15},
    };
    // Column 7 has alpha 7.5 / 16, about 119.5 of 255, and column 8 has 8.5 / 16, about 135.5.
    // References 127 and 128 therefore cut between the two, and so does one half written as a
    // float.
    for (const Case& c : cases) {
        std::vector<Vertex> q = Quad(-1, -1, 1, 1, 0.5f, Color{1, 0, 0, 0});
        // Raises alpha at the two right corners only; interpolation makes the ramp.
        for (Vertex& v : q)
            if (v.position[0] > 0) v.diffuse.a = 1;
        Framebuffer fb = MakeFramebuffer();
        RenderState st;
        st.alphaFunc = c.func;
        st.alphaRef = c.ref;
        st.writeAlpha = false;
        Draw(fb, st, kTriangleList, q);
        // -1 stands for a row in which nothing was drawn, as in the table.
        int first = -1, last = -1;
        for (int x = 0; x < 16; ++x)
            if (ReadPixel(fb, x, 8) != kBlack) {
                if (first < 0) first = x;
                last = x;
            }
        EXPECT_EQ(first, c.firstDrawnColumn) << c.func << " " << c.ref;
        EXPECT_EQ(last, c.lastDrawnColumn) << c.func << " " << c.ref;
    }
}

TEST(RasterScissor, OnlyTheRectangleIsTouched) {
    struct Case {
        // Left, top, right, bottom, with right and bottom outside the rectangle: {2, 3, 6, 8} is 4
        // x 5 = 20 pixels. {12, 12, 99, 99} is cut at the framebuffer's edge to 4 x 4, and equal
        // left and right leave nothing.
        Rect rect;
        size_t pixels;
    };
    const Case cases[] = {
        {{2, 3, 6, 8}, 20}, {{0, 0, 16, 16}, 256}, {{5, 5, 5, 9}, 0}, {{12, 12, 99, 99}, 16}};
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer();
        RenderState st;
        st.scissorTest = true;
        st.scissor = c.rect;
        Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.5f, kRedF));
        EXPECT_EQ(CountPixels(fb, kRed), c.pixels);
        // An empty rectangle has no corner pixel to look at.
        if (c.pixels) {
            EXPECT_EQ(ReadPixel(fb, c.rect.left, c.rect.top), kRed);
        }
    }
}

TEST(RasterBlend, FactorsAndOperations) {
    struct Case {
        // Both factors apply to alpha as well as to colour. Subtract takes source minus
        // destination, RevSubtract the reverse, and Min and Max ignore the factors, as the cases
        // with two kBlendZero show.
        uint32_t src, dst, op;
        Color source;
        // Worked for the second case, red with alpha 0.5 over blue: red 1 x 0.5 = 0x80, blue 1 x
        // 0.5 = 0x80, alpha 0.5 x 0.5 + 1 x 0.5 = 0.75 = 0xBF, together 0xBF800080.
        uint32_t expected;
    };
    // Destination is (0, 0, 1, 1) blue.
    const Case cases[] = {
        {kBlendOne, kBlendZero, kBlendOpAdd, {1, 0, 0, 0.5f}, 0x80FF0000u},
        {kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd, {1, 0, 0, 0.5f}, 0xBF800080u},
        {kBlendSrcAlpha, kBlendOne, kBlendOpAdd, {1, 0, 0, 0.5f}, 0xFF8000FFu},
        {kBlendSrcAlpha, kBlendOne, kBlendOpRevSubtract, {0, 0, 1, 0.5f}, 0xBF000080u},
        {kBlendOne, kBlendOne, kBlendOpSubtract, {1, 1, 1, 1}, 0x00FFFF00u},
        {kBlendDestColor, kBlendZero, kBlendOpAdd, {0.5f, 0.5f, 0.5f, 1}, 0xFF000080u},
        {kBlendZero, kBlendZero, kBlendOpMax, {0.5f, 0.5f, 0.5f, 0.5f}, 0xFF8080FFu},
        {kBlendZero, kBlendZero, kBlendOpMin, {0.5f, 0.5f, 0.5f, 0.5f}, 0x80000080u},
    };
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer(4, 4);
        Clear(fb, kBlue, 1.0f, 0);
        RenderState st;
        st.srcBlend = c.src;
        st.dstBlend = c.dst;
        st.blendOp = c.op;
        Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.5f, c.source));
        EXPECT_EQ(ReadPixel(fb, 1, 1), c.expected) << std::hex << c.src << " " << c.dst << " " << c.op;
    }
}

TEST(RasterBlend, ColourWriteMaskKeepsChannels) {
    Framebuffer fb = MakeFramebuffer(4, 4);
    Clear(fb, 0x11223344u, 1.0f, 0);
    RenderState st;
    // Of 0x11223344 the alpha 0x11 and red 0x22 must survive, while green and blue take the white
    // quad's 0xFF.
    st.writeRed = false;
    st.writeAlpha = false;
    Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, 0.5f, Color{1, 1, 1, 1}));
    EXPECT_EQ(ReadPixel(fb, 0, 0), 0x1122FFFFu);
}

TEST(RasterStages, OperationsOnTheirArguments) {
    // Chosen so that sums and products fall inside and outside 0..1: subtraction gives 0.8 - 0.5 =
    // 0.3 in red, but 0.4 - 0.5 is held at 0 in green.
    const Color a{0.8f, 0.4f, 0.2f, 0.6f}, b{0.5f, 0.5f, 1.0f, 0.25f};
    // The three alphas differ, so each blending operation shows which one it took. With the
    // texture's 0.75, red is 0.8 x 0.75 + 0.5 x 0.25 = 0.725; with the diffuse 0.25 it is 0.575.
    const Color diffuse{0, 0, 0, 0.25f}, texel{0, 0, 0, 0.75f}, current{0, 0, 0, 0.5f};
    struct Case {
        uint32_t op;
        Color expected;
    };
    const Case cases[] = {
        {kTexOpSelectArg1, a},
        {kTexOpSelectArg2, b},
        {kTexOpModulate, {0.4f, 0.2f, 0.2f, 0.15f}},
        {kTexOpModulate2x, {0.8f, 0.4f, 0.4f, 0.3f}},
        {kTexOpModulate4x, {1.0f, 0.8f, 0.8f, 0.6f}},
        {kTexOpAdd, {1.0f, 0.9f, 1.0f, 0.85f}},
        {kTexOpAddSigned, {0.8f, 0.4f, 0.7f, 0.35f}},
        {kTexOpAddSigned2x, {1.0f, 0.8f, 1.0f, 0.7f}},
        {kTexOpAddSmooth, {0.9f, 0.7f, 1.0f, 0.7f}},
        {kTexOpSubtract, {0.3f, 0.0f, 0.0f, 0.35f}},
        {kTexOpBlendDiffuseAlpha, {0.575f, 0.475f, 0.8f, 0.3375f}},
        {kTexOpBlendTextureAlpha, {0.725f, 0.425f, 0.4f, 0.5125f}},
        {kTexOpBlendCurrentAlpha, {0.65f, 0.45f, 0.6f, 0.425f}},
        {kTexOpBlendManualAlpha, {0.56f, 0.48f, 0.84f, 0.32f}},  // factor 0.2
        {kTexOpDotProduct3, {0.0f, 0.0f, 0.0f, 0.0f}},           // 4 (0.15 - 0.1 * 0 ...) clamps
    };
    for (const Case& c : cases) {
        // The argument selectors stay at their defaults, since the function is handed the two
        // argument values themselves.
        StageOperation op;
        op.op = c.op;
        op.factor = 0.2f;
        const Color r = ApplyStageOp(op, a, b, diffuse, texel, current, false);
        EXPECT_NEAR(r.r, c.expected.r, 1e-5f) << c.op;
        EXPECT_NEAR(r.g, c.expected.g, 1e-5f) << c.op;
        EXPECT_NEAR(r.b, c.expected.b, 1e-5f) << c.op;
        EXPECT_NEAR(r.a, c.expected.a, 1e-5f) << c.op;
    }
}

TEST(RasterStages, ManualTintOnTheStageAfterThePass) {
    // A textured stage, then the unit tint: MODULATE2X of a manual colour at half strength and
    // the current colour, which gives back the exact product.
    RenderState st;
    // Never sampled here: CombineStages gets its texel colours from the caller. The view only
    // makes stage 0 count as a stage with a texture.
    Checker tex;
    st.stages[0].enabled = true;
    st.stages[0].texture = &tex.view;
    st.stages[0].color = StageOperation{kTexOpSelectArg1, kArgTexture, kArgCurrent};
    st.stages[0].alpha = StageOperation{kTexOpSelectArg1, kArgTexture, kArgCurrent};
    TextureStage& tint = st.stages[1];
    tint.enabled = true;
    const Color c{0.5f, 1.0f, 0.25f, 0.5f};
    tint.color = StageOperation{kTexOpModulate2x, kArgManual, kArgCurrent};
    // Halved because the operation doubles: manual red 0.25 times texel red 0.8, times 2, is 0.4,
    // which equals 0.5 x 0.8. A tint up to 1 thus fits into a manual colour of at most 0.5.
    tint.color.manual1 = Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1};
    tint.alpha = StageOperation{kTexOpModulate2x, kArgManual, kArgCurrent};
    // A manual alpha has its own field; the alpha given in the colour operation's `manual1` is not
    // the one used here.
    tint.alpha.manualAlpha1 = c.a * 0.5f;
    const Color texel[2] = {Color{0.8f, 0.6f, 1.0f, 1.0f}, Color{1, 1, 1, 1}};
    const Color r = CombineStages(st, ActiveStageCount(st), Color{1, 1, 1, 1}, Color{}, texel);
    EXPECT_FLOAT_EQ(r.r, 0.4f);
    EXPECT_FLOAT_EQ(r.g, 0.6f);
    EXPECT_FLOAT_EQ(r.b, 0.25f);
    EXPECT_FLOAT_EQ(r.a, 0.5f);
    // Without its texture the first stage is passed over and the tint works on the diffuse colour.
    st.stages[0].texture = nullptr;
    // Diffuse is white, so the result is the tint itself, 0.5 in red and alpha. The texel array is
    // still passed but has no say.
    const Color untextured = CombineStages(st, ActiveStageCount(st), Color{1, 1, 1, 1}, Color{}, texel);
    EXPECT_FLOAT_EQ(untextured.r, 0.5f);
    EXPECT_FLOAT_EQ(untextured.a, 0.5f);
    // A disabled stage ends the chain: later stages are ignored.
    st.stages[0].enabled = false;
    EXPECT_EQ(ActiveStageCount(st), 0);
}

TEST(RasterTexture, AddressingModes) {
    struct Case {
        uint32_t mode;
        int32_t index;
        int32_t expected;
    };
    const Case cases[] = {
        {kAddressWrap, 5, 1},   {kAddressWrap, -1, 3},  {kAddressClamp, -3, 0},  {kAddressClamp, 9, 3},
        {kAddressMirror, 4, 3}, {kAddressMirror, 5, 2}, {kAddressMirror, -1, 0}, {kAddressMirror, 8, 0},
    };
    // Over four texels the mirrored sequence is 0 1 2 3 3 2 1 0, with the edge texel repeated:
    // index 4 gives 3, 5 gives 2, and both -1 and 8 give 0.
    for (const Case& c : cases)
        EXPECT_EQ(AddressTexel(c.index, 4, c.mode), c.expected) << c.mode << " " << c.index;
    // Every size, power of two or not, against the arithmetic definition.
    for (uint32_t size = 1; size <= 9; ++size) {
        // Signed on purpose: mixed with an unsigned size, the negative indices below would turn
        // into huge positive ones.
        const int32_t n = int32_t(size);
        for (int32_t i = -40; i <= 40; ++i) {
            // `%` rounds towards zero, so a negative index leaves a negative remainder. Adding n
            // repairs it: for n = 4, -5 gives -1, then 3.
            const int32_t wrap = ((i % n) + n) % n;
            // Mirroring repeats after 2n texels, and the second half runs backwards. For n = 4,
            // index 5 stays 5 here and becomes 8 - 1 - 5 = 2.
            const int32_t m = ((i % (2 * n)) + 2 * n) % (2 * n);
            const int32_t mirror = m < n ? m : 2 * n - 1 - m;
            EXPECT_EQ(AddressTexel(i, size, kAddressWrap), size > 1 ? wrap : 0) << size << " " << i;
            EXPECT_EQ(AddressTexel(i, size, kAddressMirror), size > 1 ? mirror : 0) << size << " " << i;
            EXPECT_EQ(AddressTexel(i, size, kAddressClamp), std::clamp(i, 0, n - 1)) << size << " " << i;
        }
    }
}

TEST(RasterTexture, TexturedQuadShowsTheTexelsWhereTheyBelong) {
    Checker tex;
    struct Case {
        uint32_t address;
        float uvScale;
        uint32_t expected[3];  // pixels (5, 2), (9, 2), (13, 2): texel row 0 is red, green
    };
    const Case cases[] = {
        {kAddressWrap, 1, {kRed, kGreen, kGreen}},
        {kAddressWrap, 2, {kGreen, kRed, kGreen}},
        {kAddressClamp, 2, {kGreen, kGreen, kGreen}},
        {kAddressMirror, 2, {kGreen, kGreen, kRed}},
    };
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer();
        RenderState st;
        st.stages[0].enabled = true;
        st.stages[0].texture = &tex.view;
        st.stages[0].sampler.address = c.address;
        std::vector<Vertex> q = Quad(-1, -1, 1, 1, 0.5f, Color{1, 1, 1, 1});
        // The coordinates start at 0 in the top left corner, so scaling repeats the texture to the
        // right and down. At scale 2, column 9 has u = 9.5 / 16 x 2 = 1.1875, the third texel
        // along: red when wrapped, green when clamped or mirrored.
        for (Vertex& v : q) v.tex[0][0] *= c.uvScale, v.tex[0][1] *= c.uvScale;
        Draw(fb, st, kTriangleList, q);
        const uint32_t columns[3] = {5, 9, 13};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ReadPixel(fb, columns[i], 2), c.expected[i])
                << c.address << " x" << c.uvScale << " col " << i;
        // Only at scale 1 do rows 2 and 13 fall into the two different texel rows.
        if (c.uvScale == 1) {
            EXPECT_EQ(ReadPixel(fb, 2, 13), kBlue);
            EXPECT_EQ(ReadPixel(fb, 13, 13), kWhite);
        }
    }
}

TEST(RasterTexture, TextureTransformAndCoordinateSet) {
    Checker tex;
    Framebuffer fb = MakeFramebuffer();
    RenderState st;
    st.stages[0].enabled = true;
    st.stages[0].texture = &tex.view;
    st.stages[0].coordIndex = 1;
    // Translation in row 2 for (u, v, 1): shift by half the texture to the right.
    st.stages[0].hasTransform = true;
    // Coordinates are a row vector, so the offset sits in row 2. Column 2 moves from u = 0.156 to
    // 0.656 and shows green; column 13 moves from 0.844 to 1.344, wraps to 0.344 and shows red.
    st.stages[0].transform.m[2][0] = 0.5f;
    std::vector<Vertex> q = Quad(-1, -1, 1, 1, 0.5f, Color{1, 1, 1, 1});
    for (Vertex& v : q) {
        // Set 1 gets the quad's real coordinates before set 0 is spoiled.
        v.tex[1][0] = v.tex[0][0];
        v.tex[1][1] = v.tex[0][1];
        v.tex[0][0] = v.tex[0][1] = 0.9f;  // set 0 would show white everywhere
    }
    Draw(fb, st, kTriangleList, q);
    EXPECT_EQ(ReadPixel(fb, 2, 2), kGreen);
    EXPECT_EQ(ReadPixel(fb, 13, 2), kRed);
}

TEST(RasterTexture, LinearFilterAndMipLevels) {
    Checker tex;
    Sampler linear{kAddressClamp, kFilterLinear, kFilterLinear, kFilterNone};
    // u = 0.5 lies midway between the texel centres at 0.25 and 0.75, and v = 0.25 is the centre
    // of the upper row, so red and green count half each and the lower row not at all.
    const Color mid = Sample(tex.view, linear, 0.5f, 0.25f, 0.0f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.g, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.0f, 1e-6f);

    // Two levels of distinct colours: a 16 x 16 red level and its 8 x 8 green level.
    std::vector<uint32_t> l0(256, kRed), l1(64, kGreen);
    // The levels point into the two vectors, which have to stay alive and unchanged in size while
    // the cases draw.
    const TextureLevel levels[2] = {{16, 16, l0.data()}, {8, 8, l1.data()}};
    const TextureView mipped{levels, 2};
    struct Case {
        uint32_t mipFilter;
        float quadSize;  // NDC units on a 16 x 16 framebuffer: 2 covers it
        uint32_t expected;
    };
    const Case cases[] = {
        {kFilterPoint, 2.0f, kRed},    // one texel per pixel: level 0
        {kFilterPoint, 1.0f, kGreen},  // two texels per pixel: level 1
        {kFilterNone, 1.0f, kRed},     // mipmapping off
    };
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer();
        RenderState st;
        st.stages[0].enabled = true;
        st.stages[0].texture = &mipped;
        st.stages[0].sampler.mipFilter = c.mipFilter;
        // Anchored at the top left, so pixel (2, 2) is covered at both sizes. Size 1 squeezes 16
        // texels into 8 pixels, which is what calls for level 1.
        Draw(fb, st, kTriangleList, Quad(-1, 1 - c.quadSize, -1 + c.quadSize, 1, 0.5f, Color{1, 1, 1, 1}));
        EXPECT_EQ(ReadPixel(fb, 2, 2), c.expected) << c.mipFilter << " " << c.quadSize;
    }
}

TEST(RasterFog, LinearFogMixesTowardsTheFogColour) {
    struct Case {
        float depth;
        float expectedRed;
    };
    const Case cases[] = {{0.25f, 1.0f}, {0.5f, 0.5f}, {0.75f, 0.0f}};
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer(4, 4);
        RenderState st;
        st.fogMode = kFogLinear;
        st.fogColor = Color{0, 0, 1, 1};
        // The factor is (end - depth) / (end - start): at 0.5 it is 0.25 / 0.5 = 0.5, half red and
        // half fog blue, at the start 1 and at the end 0.
        st.fogStart = 0.25f;
        st.fogEnd = 0.75f;
        Draw(fb, st, kTriangleList, Quad(-1, -1, 1, 1, c.depth, kRedF));
        const Color px = UnpackColor(ReadPixel(fb, 1, 1));
        EXPECT_NEAR(px.r, c.expectedRed, 1.0f / 255) << c.depth;
        EXPECT_NEAR(px.b, 1.0f - c.expectedRed, 1.0f / 255) << c.depth;
    }
    // Distance 2 times density 0.5 is 1, and squaring leaves 1, so both exponential modes come to
    // exp(-1). Without fog the factor is 1, which keeps the pixel's own colour.
    EXPECT_FLOAT_EQ(FogFactor(kFogExp, 2.0f, 0, 0, 0.5f), std::exp(-1.0f));
    EXPECT_FLOAT_EQ(FogFactor(kFogExp2, 2.0f, 0, 0, 0.5f), std::exp(-1.0f));
    EXPECT_FLOAT_EQ(FogFactor(kFogNone, 2.0f, 0, 0, 0.5f), 1.0f);
}

TEST(RasterLighting, DirectionalLightAndAmbient) {
    struct Case {
        float normalZ;
        uint32_t vertexColorUsage;
        float expectedRed;
    };
    // Light shines along +z onto a surface whose normal faces -z (towards the light) or +z.
    const Case cases[] = {
        {-1, 0, 1.0f},  // lit: ambient 0.2 x 1 + diffuse 0.8 x 1
        {1, 0, 0.2f},   // facing away: ambient only
        {-1, 2, 0.5f},  // diffuse follows the vertex colour: 0.2 + 0.8 x 0.375
    };
    for (const Case& c : cases) {
        Framebuffer fb = MakeFramebuffer(4, 4);
        RenderState st;
        st.lighting = true;
        st.ambient = Color{0.2f, 0.2f, 0.2f, 1};
        st.lightCount = 1;
        st.lights[0].type = kLightDirectional;
        st.lights[0].diffuse = Color{0.8f, 0.8f, 0.8f, 1};
        st.lights[0].direction[2] = 1;
        st.material.vertexColorUsage = c.vertexColorUsage;
        // The vertex colour of 0.375 must show only where the material's usage asks for it; the
        // first case reaches 1.0 in spite of it.
        std::vector<Vertex> q = Quad(-1, -1, 1, 1, 0.5f, Color{0.375f, 0, 0, 1});
        // The light's direction says where the light travels, so a surface is lit when its normal
        // points against it: -z here.
        for (Vertex& v : q) v.hasNormal = true, v.normal[2] = c.normalZ;
        Draw(fb, st, kTriangleList, q);
        EXPECT_NEAR(UnpackColor(ReadPixel(fb, 1, 1)).r, c.expectedRed, 1.0f / 255) << c.normalZ;
    }
}

TEST(RasterFormats, SizesAndPitches) {
    struct Case {
        // A pitch is the bytes of one row of pixels or, for the block formats, of 4 x 4 blocks
        // with partial blocks rounded up. 5 x 5 in DXT1 takes 2 x 2 blocks of 8 bytes: pitch 16,
        // size 32. The 6 bytes for three R5G6B5 pixels show that rows are not padded.
        uint32_t format, width, height, size, pitch;
    };
    const Case cases[] = {
        {kFormatA8R8G8B8, 5, 5, 100, 20}, {kFormatR5G6B5, 3, 2, 12, 6}, {kFormatA8L8, 4, 4, 32, 8},
        {kFormatDxt1, 5, 5, 32, 16},      {kFormatDxt3, 5, 5, 64, 32},  {kFormatDxt5, 4, 4, 16, 16},
        {kFormatDxt3, 1, 1, 16, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageSize(c.format, c.width, c.height), c.size) << c.format;
        EXPECT_EQ(RowPitch(c.format, c.width), c.pitch) << c.format;
    }
}

TEST(RasterFormats, DecodeEveryFormat) {
    struct Case {
        uint32_t format;
        // Lowest byte first: 0x00, 0xF8 is the word 0xF800, all five red bits of R5G6B5. Short
        // channels widen to fill 8 bits, so 0x8F0F in A4R4G4B4 becomes 0x88FF00FF.
        std::vector<uint8_t> data;  // one row or one block
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {kFormatA8R8G8B8, {0x44, 0x33, 0x22, 0x11}, {0x11223344u}},
        {kFormatX8R8G8B8, {0x44, 0x33, 0x22, 0x11}, {0xFF223344u}},
        {kFormatR5G6B5, {0x00, 0xF8, 0xE0, 0x07}, {0xFFFF0000u, 0xFF00FF00u}},
        {kFormatX1R5G5B5, {0x1F, 0x80, 0x00, 0xFC}, {0xFF0000FFu, 0xFFFF0000u}},
        {kFormatA4R4G4B4, {0x0F, 0x8F}, {0x88FF00FFu}},
        {kFormatA8L8, {0x40, 0x80}, {0x80404040u}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out(c.expected.size());
        DecodeImage(c.format, static_cast<uint32_t>(out.size()), 1, c.data.data(),
                    static_cast<uint32_t>(c.data.size()), out.data());
        EXPECT_EQ(out, c.expected) << c.format;
        // Encoding goes back to the same bytes.
        std::vector<uint8_t> again(c.data.size());
        ASSERT_TRUE(EncodeImage(c.format, static_cast<uint32_t>(out.size()), 1, out.data(), again.data(),
                                static_cast<uint32_t>(again.size())));
        // X8R8G8B8 decodes to opaque whatever its spare byte held, so the 0x11 of the input cannot
        // come back.
        if (c.format != kFormatX8R8G8B8) {
            EXPECT_EQ(again, c.data) << c.format;
        }
    }
    // DXT3 is refused as a target: the call reports false instead of writing blocks.
    EXPECT_FALSE(EncodeImage(kFormatDxt3, 4, 4, nullptr, nullptr, 0));
}

TEST(RasterFormats, Dxt3AsTheGlyphCacheWritesIt) {
    // White end points, all colour indices 0; explicit alpha per texel: row y holds one 16-bit
    // word, texel x in bits 4x..4x+3.
    uint8_t block[16] = {};
    // Bytes 0 to 7 hold the alpha words and bytes 8 to 11 the two end points, 0xFFFF each. The
    // last four stay 0, so every texel picks the first end point.
    block[8] = block[9] = block[10] = block[11] = 0xFF;
    const uint16_t rows[4] = {0x000F, 0x00F0, 0x0F00, 0xF008};
    for (int y = 0; y < 4; ++y) {
        // The words are stored low byte first, split by hand so that the test does not depend on
        // the machine's byte order.
        block[2 * y] = static_cast<uint8_t>(rows[y]);
        block[2 * y + 1] = static_cast<uint8_t>(rows[y] >> 8);
    }
    uint32_t out[16];
    DecodeImage(kFormatDxt3, 4, 4, block, 16, out);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // 4-bit alpha times 17 covers 0 to 255 exactly: 15 gives 255, 8 gives 136. Row 3 is
            // 0xF008, so texel 0 has 136, texels 1 and 2 have 0 and texel 3 has 255.
            const uint32_t a4 = (rows[y] >> (4 * x)) & 15;
            EXPECT_EQ(out[y * 4 + x], (a4 * 17) << 24 | 0x00FFFFFFu) << x << "," << y;
        }
}

TEST(RasterFormats, Dxt1AndDxt5Blocks) {
    // DXT1 with c0 <= c1: index 3 is transparent black, index 2 the midpoint.
    const uint8_t dxt1[8] = {0x00, 0x00, 0x1F, 0x00, 0b11100100, 0, 0, 0};  // c0 black, c1 blue
    uint32_t out[16];
    // The index byte 0b11100100 is read from its low end, two bits per texel: 0, 1, 2, 3. One row
    // thus visits every palette entry. Half of 255 rounds up to 0x80 for the midpoint.
    DecodeImage(kFormatDxt1, 4, 4, dxt1, 8, out);
    EXPECT_EQ(out[0], 0xFF000000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    EXPECT_EQ(out[2], 0xFF000080u);
    EXPECT_EQ(out[3], 0x00000000u);

    // DXT5 alpha: a0 = 255, a1 = 0, eight-step palette; texel 0 index 0, texel 1 index 1, texel 2 index 2.
    uint8_t dxt5[16] = {255, 0, 0b10001000, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    // Alpha indices take 3 bits each from the low end of byte 2: 000, 001, then 10 with the next
    // byte's 0 above it, which is 2. That entry is six parts a0 to one part a1, rounded: (1530 +
    // 3) / 7 = 219.
    DecodeImage(kFormatDxt5, 4, 4, dxt5, 16, out);
    EXPECT_EQ(out[0] >> 24, 255u);
    EXPECT_EQ(out[1] >> 24, 0u);
    EXPECT_EQ(out[2] >> 24, (6 * 255 + 3) / 7u);
    EXPECT_EQ(out[0] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(RasterFormats, DownsampleAveragesBoxes) {
    const uint32_t in[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
    uint32_t out[1];
    // Two black and two white texels average 127.5, which has to round up to 0x80; cutting the
    // fraction off would give 0x7F. Alpha is averaged as well and stays 0xFF.
    Downsample(2, 2, in, out);
    EXPECT_EQ(out[0], 0xFF808080u);
}

}  // namespace
}  // namespace raster_test
