/*
 * Checks how a window's cached images and texts become the quads handed to the renderer, and how
 * colours are blended across a rectangle. The test window fills its cache from public fields, so a
 * test sets these, calls Draw and reads the recorded quads. Cached rectangles are relative to the
 * window; position and clipping are applied when the cache is drawn, so a moved window needs no
 * new cache.
 */
#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "engine/gui/GuiTestSupport.h"

using namespace guitest;

namespace {

// A window whose look is one image and one text, cached relative to its corner.
class PictureWindow : public CWindow {
public:
    using CWindow::CWindow;
    // The image must be set before the first draw, as it is used without a check. The font may
    // stay null, which leaves the text out.
    const CImage* image = nullptr;
    const CFont* font = nullptr;
    CRect ownClip;
    bool useOwnClip = false;
    bool toDisplay = false;
    float topPad = -1.0f;
    // Counts rebuilds, which tells a rebuilt cache from one merely drawn again.
    int populated = 0;

protected:
    void PopulateRenderCache() override {
        ++populated;
        CRenderCache& cache = GetRenderCache();
        // The image is 100 wide and starts 20 left of the window, so clipping at the window's edge
        // shows in the quad.
        cache.CacheImage(*image, CRect(-20, 0, 80, 40), 0.0f, CColorRect(CColor(0xFFFFFFFFu)),
                         useOwnClip ? &ownClip : nullptr, toDisplay);
        if (font != nullptr)
            cache.CacheText(S("ab"), font, LeftAligned, CRect(0, 0, 100, 20), 0.0f, CColorRect(), nullptr,
                            false, topPad);
    }
};

class RenderCacheTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        texture = renderer->CreateBlankTexture(256);
        set = CImageSetManager::GetSingleton().CreateImageSet(S("Skin"), texture);
        set->DefineImage(S("Box"), CRect(0, 0, 100, 40), CVector2());
        set->DefineImage(S("Glyph"), CRect(100, 0, 110, 10), CVector2());
        font = new CFont(S("Small"));
        font->DefineGlyph(U'a', set->GetImage(S("Glyph")), 10);
        font->DefineGlyph(U'b', set->GetImage(S("Glyph")), 10);
        font->SetTopPad(3);
        CFontManager::GetSingleton().AddFont(font);
        parent = Make("Parent", sheet, 100, 100, 200, 200);
        // The test creates this window directly and so owns it. TearDown must take it from its
        // parent before deleting it, or the parent would keep a dangling pointer.
        window = new PictureWindow(S("DefaultWindow"), S("Pic"));
        window->image = set->GetImage(S("Box"));
        window->SetArea(
            CURect(CUVector2(CUDim(0, 10), CUDim(0, 10)), CUVector2(CUDim(0, 110), CUDim(0, 60))));
        parent->AddChildWindow(window);
    }
    void TearDown() override {
        parent->RemoveChildWindow(window);
        delete window;
        GuiTest::TearDown();
    }
    // Both requests are needed for a full rebuild: one for the screen's list of quads, the other
    // for the window's own cache.
    std::vector<Quad> Draw() {
        system->SignalRedraw();
        window->RequestRedraw();
        system->Render();
        return renderer->quads;
    }

    CTexture* texture = nullptr;
    CImageSet* set = nullptr;
    CFont* font = nullptr;
    CWindow* parent = nullptr;
    PictureWindow* window = nullptr;
};

}  // namespace

TEST_F(RenderCacheTest, ImagesAreClippedToTheWindowUnlessTheyClipToTheDisplay) {
    // The window is at (110, 110) to (210, 160); the image reaches 20 pixels left of it.
    std::vector<Quad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].dest, CRect(110, 110, 190, 150));
    // The 20 pixels cut off on the left are cut from the texture too, so the piece is not squeezed
    // into the smaller quad.
    EXPECT_FLOAT_EQ(quads[0].textureRect.left, 20.0f / 256.0f);
    window->toDisplay = true;
    quads = Draw();
    EXPECT_EQ(quads[0].dest, CRect(90, 110, 190, 150));
    window->useOwnClip = true;
    window->ownClip = CRect(-10, 0, 30, 40);  // relative to the window, moved with it
    quads = Draw();
    // The own clip moved by (110, 110) is (100, 110) to (140, 150). Clipping to the display lets
    // it reach left of the window.
    EXPECT_EQ(quads[0].dest, CRect(100, 110, 140, 150));
    window->toDisplay = false;  // own clip, then the window's clipper
    quads = Draw();
    EXPECT_EQ(quads[0].dest, CRect(110, 110, 140, 150));
}

TEST_F(RenderCacheTest, TheCacheIsRebuiltOnlyWhenTheWindowAsks) {
    Draw();
    EXPECT_EQ(window->populated, 1);
    parent->SetPosition(CUVector2(CUDim(0, 150), CUDim(0, 100)));  // a move redraws the screen only
    system->Render();
    EXPECT_EQ(window->populated, 1);
    // The parent is now at 150 and the window 10 further right, so the old cache is drawn at its
    // new place.
    EXPECT_EQ(renderer->quads[0].dest.left, 160.0f);
    const int clears = renderer->clearCalls;
    system->Render();  // nothing asked: only the kept list is drawn again
    EXPECT_EQ(renderer->clearCalls, clears);
    window->SetVisible(false);
    system->Render();
    EXPECT_TRUE(renderer->quads.empty());
}

TEST_F(RenderCacheTest, TextsAreBatchedAndTheTopPadIsPutBack) {
    window->font = font;
    window->topPad = 7.0f;
    std::vector<Quad> quads = Draw();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].grouping, 0);
    EXPECT_EQ(quads[1].grouping, 1);
    EXPECT_EQ(quads[1].dest.top, 117.0f);  // the entry's pad replaced the font's 3
    // The second glyph starts one advance of 10 after the first, at 110 + 10.
    EXPECT_EQ(quads[2].dest.left, 120.0f);
    // The font is shared, so a pad that stayed changed would shift every later text drawn with it.
    EXPECT_EQ(font->GetTopPad(), 3.0f);
    EXPECT_EQ(renderer->GetQuadGroupingMode(), 0);
    window->topPad = 0.0f;
    quads = Draw();
    // A pad of 0 leaves the font's own in force: 110 + 3 = 113.
    EXPECT_EQ(quads[1].dest.top, 113.0f);
    window->GetRenderCache().SetOptimizeTextRender(false);
    quads = Draw();
    EXPECT_EQ(quads[1].grouping, 0);
}

TEST(GuiColorRect, CornerOperations) {
    const CColor black(0, 0, 0, 1), white(1, 1, 1, 1), red(1, 0, 0, 1), blue(0, 0, 1, 0);
    // The corners are given as top left, top right, bottom left, bottom right.
    const CColorRect rect(black, white, red, blue);
    EXPECT_EQ(rect.GetColorAtPoint(0, 0), black);
    EXPECT_EQ(rect.GetColorAtPoint(1, 1), blue);
    // At the centre each corner weighs a quarter: red is (0 + 1 + 1 + 0) / 4 and alpha (1 + 1 + 1
    // + 0) / 4.
    const CColor mean = rect.GetColorAtPoint(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(mean.GetRed(), 0.5f);
    EXPECT_FLOAT_EQ(mean.GetBlue(), 0.5f);
    EXPECT_FLOAT_EQ(mean.GetAlpha(), 0.75f);
    EXPECT_FALSE(mean.IsCacheValid());
    CColorRect edges(black);
    EXPECT_TRUE(edges.IsMonochromatic());
    // Top and left together touch three corners, so only the bottom right keeps its black.
    edges.SetEdgeColors(white, CColorRect::E_TOP | CColorRect::E_LEFT);
    EXPECT_EQ(edges.m_TopLeft, white);
    EXPECT_EQ(edges.m_TopRight, white);
    EXPECT_EQ(edges.m_BottomLeft, white);
    EXPECT_EQ(edges.m_BottomRight, black);
    edges.ModulateAlpha(0.5f, CColorRect::E_RIGHT);
    // Half of 255 is 127.5, cut down to 0x7F.
    EXPECT_EQ(edges.m_TopRight.GetARGB(), 0x7FFFFFFFu);
    EXPECT_EQ(edges.m_BottomLeft.GetARGB(), 0xFFFFFFFFu);
    // The arguments are left, right, top and bottom. Top and bottom are both 0, so the lower
    // corners take the colours of the upper edge.
    const CColorRect sub = rect.GetSubRectangle(0, 1, 0, 0);
    EXPECT_EQ(sub.m_TopRight, white);
    EXPECT_EQ(sub.m_BottomLeft, black);
}
