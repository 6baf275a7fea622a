/*
 * Checks how look components turn into entries of a window's render cache, without comparing
 * pixels. Tests either draw a frame, image or text component directly, or register a look and
 * render one of its states, which finds its sections by name. Either way the results are read from
 * the cache of the one fixture window. Entries add up from draw to draw, so a test clears the
 * cache when it wants to count from zero. Expected rectangles follow from the image sizes, the
 * area and the chosen formats.
 */
#include <string>
#include <vector>

#include "OrvoGUIException.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderCache.h"
#include "engine/gui/widgets/WidgetTestSupport.h"
#include "widgets/OrvoGUIFacLook.h"

using namespace guitest;

namespace {

// Frame pieces: 8 x 8 corners, 8-pixel edges (the edges' own length is 1), a 4 x 4
// background; "wide" is 30 x 10, "odd" 31 x 10 and "huge" 120 x 10.
class LookDrawingTest : public WidgetTest {
protected:
    // Creates the image set before the window and empties the window's cache last, so that nothing
    // queued while it was being created is counted by a test.
    void SetUp() override {
        WidgetTest::SetUp();
        set = CImageSetManager::GetSingleton().CreateImageSet(S("Frame"), renderer->CreateTexture());
        for (const char* corner : {"tl", "tr", "bl", "br"})
            set->DefineImage(S(corner), CRect(0, 0, 8, 8), CVector2());
        set->DefineImage(S("t"), CRect(0, 0, 1, 8), CVector2());
        set->DefineImage(S("b"), CRect(0, 0, 1, 8), CVector2());
        set->DefineImage(S("l"), CRect(0, 0, 8, 1), CVector2());
        set->DefineImage(S("r"), CRect(0, 0, 8, 1), CVector2());
        set->DefineImage(S("bg"), CRect(0, 0, 4, 4), CVector2());
        set->DefineImage(S("wide"), CRect(0, 0, 30, 10), CVector2());
        set->DefineImage(S("odd"), CRect(0, 0, 31, 10), CVector2());
        set->DefineImage(S("huge"), CRect(0, 0, 120, 10), CVector2());
        window = Make("w", sheet, 0, 0, 100, 40);
        cache().ClearCachedImagery();
    }
    // Usable only once SetUp has created the window.
    CRenderCache& cache() { return window->GetRenderCache(); }
    const CImage* Image(const char* name) { return set->GetImage(S(name)); }

    // The last two numbers are a width and a height, not edges: Area(10, 0, 50, 40) covers x 10 to
    // 60 and y 0 to 40.
    static CFacArea Area(float x, float y, float w, float h) {
        CFacArea area;
        CAbsoluteDim l(x), t(y), r(w), b(h);
        area.m_Left = CFacDimension(&l, E_DT_LEFT_EDGE);
        area.m_Top = CFacDimension(&t, E_DT_TOP_EDGE);
        area.m_RightOrWidth = CFacDimension(&r, E_DT_WIDTH);
        area.m_BottomOrHeight = CFacDimension(&b, E_DT_HEIGHT);
        return area;
    }
    // Keeps the order in which the images were queued, so comparing the result checks the drawing
    // order as well as the rectangles.
    static std::vector<CRect> Targets(const CRenderCache& c) {
        std::vector<CRect> out;
        for (const auto& i : c.GetImages()) out.push_back(i.m_TargetArea);
        return out;
    }
    // A look "L" with one section "s" holding the component, drawn by state "S" layer priority.
    CImagerySection& MakeLook(std::uint32_t priority = 0, const char* control = "") {
        CWidgetLookFeel& look = CWidgetLookManager::GetSingleton().AddWidgetLook(S("L"));
        CImagerySection section;
        section.m_strName = S("s");
        // The section goes in empty; the test adds its components later through the returned
        // reference.
        AddImagerySection(look, section);
        CFacDefinitionEntry entry;
        // The entry refers to its look and section by name only. The names are looked up when the
        // state is rendered, so components added in between are drawn.
        entry.m_strOwner = S("L");
        entry.m_strSection = S("s");
        entry.m_strControlProperty = S(control);
        CFacLayer layer;
        layer.m_nPriority = priority;
        layer.m_Sections.push_back(entry);
        CStateImagery state;
        state.m_strName = S("S");
        state.AddLayer(layer);
        AddStateSpecification(look, state);
        // Returns the section stored in the look, not the local one above; changes to the local
        // copy would not reach the look.
        return look.Records().m_Sections[S("s")];
    }
    // Refers to the registered state and is const. Tests that change layers work on a copy, which
    // leaves the look as it was.
    const CStateImagery& State() {
        return GetStateImagery(CWidgetLookManager::GetSingleton().GetWidgetLook(S("L")), S("S"));
    }

    CImageSet* set = nullptr;
    CWindow* window = nullptr;
    // Property sets refer to their properties; these outlive the window.
    CPropertyDefinition pic{S("Pic"), CString(), false, false};
    // Starts as "False", so a section it controls is off until a test sets it.
    CPropertyDefinition show{S("Show"), S("False"), false, false};
    CPropertyDefinition tint{S("Tint"), CString(), false, false};
};

}  // namespace

TEST_F(LookDrawingTest, FrameQueuesCornersEdgesAndTheBackgroundInside) {
    CFrameComponent frame;
    frame.m_Area = Area(0, 0, 100, 40);
    // Listed in the order of the frame's slot numbers, since the loop below uses the slot as the
    // index: background, four corners, then left, right, top and bottom edge.
    const char* names[] = {"bg", "tl", "tr", "bl", "br", "l", "r", "t", "b"};
    for (std::uint32_t slot = 0; slot < E_FIC_COUNT; ++slot) frame.SetImage(slot, S("Frame"), S(names[slot]));
    frame.Draw(*window, 0.5f, nullptr, nullptr, false);
    // Queued as corners, top, bottom, left, right and then the background, which differs from the
    // slot order. The right corners start at 100 - 8 = 92 and the bottom ones at 40 - 8 = 32. The
    // edges fill the gaps, so the 1 pixel long top piece is stretched to 84.
    const std::vector<CRect> expected = {
        CRect(0, 0, 8, 8),      CRect(92, 0, 100, 8),  CRect(0, 32, 8, 40),
        CRect(92, 32, 100, 40), CRect(8, 0, 92, 8),    CRect(8, 32, 92, 40),
        CRect(0, 8, 8, 32),     CRect(92, 8, 100, 32), CRect(8, 8, 92, 32),  // stretched background
    };
    EXPECT_EQ(Targets(cache()), expected);
    for (const auto& i : cache().GetImages()) {
        // Every piece gets the z value passed to Draw. With no colours set on the frame or passed
        // in, every piece is plain opaque white.
        EXPECT_EQ(i.m_fZOffset, 0.5f);
        EXPECT_EQ(i.m_Colours.m_TopLeft.GetARGB(), 0xFFFFFFFFu);
    }
}

TEST_F(LookDrawingTest, FrameWithoutCornersSpansItsEdgesAndInsetsTheBackground) {
    CFrameComponent frame;
    frame.m_Area = Area(10, 0, 50, 40);
    frame.SetImage(E_FIC_TOP_EDGE, Image("t"));
    frame.SetImage(E_FIC_LEFT_EDGE, Image("l"));
    frame.SetImage(E_FIC_BACKGROUND, Image("bg"));
    const CRect clip(0, 0, 30, 30);
    frame.Draw(*window, 0.0f, nullptr, &clip, false);
    // With no corner pieces, both edges run the full length of their side and overlap in the top
    // left 8 by 8 pixels. The background moves in by 8 only where an edge exists, so it starts at
    // (18, 8) but reaches the right and bottom borders at 60 and 40.
    const std::vector<CRect> expected = {CRect(10, 0, 60, 8), CRect(10, 0, 18, 40), CRect(18, 8, 60, 40)};
    EXPECT_EQ(Targets(cache()), expected);
    // Only the background takes the caller's clip rectangle.
    EXPECT_FALSE(cache().GetImages()[0].m_bUsingCustomClipper);
    // Index 2 is the background, which is queued last.
    EXPECT_TRUE(cache().GetImages()[2].m_bUsingCustomClipper);
}

TEST_F(LookDrawingTest, FrameSamplesAGradientPerPiece) {
    CFrameComponent frame;
    frame.m_Area = Area(0, 0, 100, 40);
    frame.SetImage(E_FIC_TOP_LEFT_CORNER, Image("tl"));
    // White along the top and black along the bottom, so red falls evenly over the 40 pixel height
    // of the frame.
    frame.m_Colours =
        CColorRect(CColor(0xFFFFFFFFu), CColor(0xFFFFFFFFu), CColor(0xFF000000u), CColor(0xFF000000u));
    frame.Draw(*window, 0.0f, nullptr, nullptr, false);
    ASSERT_EQ(cache().GetImages().size(), 1u);
    const CColorRect& c = cache().GetImages()[0].m_Colours;
    EXPECT_FLOAT_EQ(c.m_TopLeft.GetRed(), 1.0f);
    // The corner covers only the first 8 of 40 pixels, so its lower colour is 1 - 8/40 = 0.8.
    // Using the frame's own corner colours for each piece would give 0 here.
    EXPECT_FLOAT_EQ(c.m_BottomLeft.GetRed(), 1.0f - 8.0f / 40.0f);
    // A single colour goes to every piece unchanged.
    cache().ClearCachedImagery();
    frame.m_Colours = CColorRect(CColor(0x80102030u));
    frame.Draw(*window, 0.0f, nullptr, nullptr, false);
    // Compared as an exact ARGB value, alpha included, because a single colour must not pick up
    // rounding from sampling.
    EXPECT_EQ(cache().GetImages()[0].m_Colours.m_BottomRight.GetARGB(), 0x80102030u);
}

TEST_F(LookDrawingTest, ImageryIsAlignedStretchedOrTiled) {
    // One image drawn into a 100 by 40 area, with the rectangles expected and, for each of them,
    // whether it carries its own clip rectangle.
    struct Case {
        const char* image;
        std::uint32_t horz, vert;
        std::vector<CRect> targets;
        std::vector<bool> clipped;
    } cases[] = {
        {"wide",
         E_IF_TILED,
         E_IF_NEAR,
         {CRect(0, 0, 30, 10), CRect(30, 0, 60, 10), CRect(60, 0, 90, 10), CRect(90, 0, 120, 10)},
         {false, false, false, true}},
        {"odd", E_IF_CENTRE, E_IF_NEAR, {CRect(35, 0, 66, 10)}, {false}},
        {"huge", E_IF_CENTRE, E_IF_FAR, {CRect(-10, 30, 110, 40)}, {false}},
        {"odd", E_IF_FAR, E_IF_CENTRE, {CRect(69, 15, 100, 25)}, {false}},
        {"wide", E_IF_STRETCHED, E_IF_STRETCHED, {CRect(0, 0, 100, 40)}, {false}},
    };
    // Tiling 30 wide images over 100 pixels takes four, and the last one, 90 to 120, overhangs.
    // Centring the 31 wide image gives (100 - 31) / 2 = 34.5, rounded to 35. The 120 wide image
    // starts at -10. Far alignment puts a 10 high image at 40 - 10 = 30.
    for (const Case& c : cases) {
        cache().ClearCachedImagery();
        CImageryComponent imagery;
        imagery.m_Area = Area(0, 0, 100, 40);
        imagery.m_pImage = Image(c.image);
        imagery.m_nHorzFormat = c.horz;
        imagery.m_nVertFormat = c.vert;
        imagery.Draw(*window, 0.0f, nullptr, nullptr, true);
        EXPECT_EQ(Targets(cache()), c.targets) << c.image << c.horz << c.vert;
        // Also stops at the number of images actually queued, so a result that is too short fails
        // in the comparison above instead of reading past the end.
        for (std::size_t i = 0; i < c.clipped.size() && i < cache().GetImages().size(); ++i) {
            const auto& entry = cache().GetImages()[i];
            EXPECT_EQ(entry.m_bUsingCustomClipper, bool(c.clipped[i]));
            if (c.clipped[i]) {
                // Only a tile that overhangs is cut to the area. The centred "huge" image sticks
                // out on both sides and still gets no clip rectangle.
                EXPECT_EQ(entry.m_CustomClipper, CRect(0, 0, 100, 40));
            }
            // Follows the last argument of Draw, which is true here, for clipped and unclipped
            // entries alike.
            EXPECT_TRUE(entry.m_bClipToDisplay);
        }
    }
}

TEST_F(LookDrawingTest, TilingAnEnormousAreaIsBounded) {
    CImageryComponent imagery;
    // Filling this area would take far more tiles than a loop could finish or memory could hold,
    // so the number has to be limited.
    imagery.m_Area = Area(0, 0, 1e30f, 1e30f);
    imagery.m_pImage = Image("wide");
    imagery.m_nHorzFormat = E_IF_TILED;
    imagery.m_nVertFormat = E_IF_TILED;
    imagery.Draw(*window, 0.0f, nullptr, nullptr, false);
    // 65536 images in total, with tiling on in both directions.
    EXPECT_EQ(cache().GetImages().size(), std::size_t(1) << 16);
}

TEST_F(LookDrawingTest, ImageryFromAPropertyOrNone) {
    // The window has to know the property before SetProperty can give it a value.
    window->AddProperty(&pic);
    CImageryComponent imagery;
    imagery.m_Area = Area(0, 0, 100, 40);
    imagery.m_strImageProperty = S("Pic");
    imagery.m_nHorzFormat = E_IF_STRETCHED;
    // An empty value means no image: nothing is queued.
    window->SetProperty(S("Pic"), CString());
    imagery.Draw(*window, 0.0f, nullptr, nullptr, false);
    EXPECT_TRUE(cache().GetImages().empty());
    window->SetProperty(S("Pic"), S("set:Frame image:wide"));
    imagery.Draw(*window, 0.0f, nullptr, nullptr, false);
    ASSERT_EQ(cache().GetImages().size(), 1u);
    EXPECT_EQ(cache().GetImages()[0].m_pImage, Image("wide"));
    CapturePrinter printer;
    // The set exists but the image does not. The failure is logged, not thrown, and nothing is
    // queued, so the count stays at the 1 left from the draw before.
    window->SetProperty(S("Pic"), S("set:Frame image:gone"));
    imagery.Draw(*window, 0.0f, nullptr, nullptr, false);
    EXPECT_EQ(cache().GetImages().size(), 1u);
    EXPECT_FALSE(printer.lines.empty());
}

TEST_F(LookDrawingTest, TextIsPlacedByLinesAndFallsBackToTheWindowText) {
    // The component has no text of its own yet, so the window's text is used. Its two line breaks
    // make three lines, and bottom alignment gives 100 - 3 * 20 = 40.
    window->SetText(S("one\ntwo\nthree"));
    CTextComponent text;
    text.m_Area = Area(0, 0, 100, 100);
    text.m_nVertFormat = 2;  // bottom: three lines of 20
    text.Draw(*window, 0.25f, nullptr, nullptr, false);
    ASSERT_EQ(cache().GetTexts().size(), 1u);
    const auto& entry = cache().GetTexts()[0];
    EXPECT_EQ(U8(entry.m_strText), "one\ntwo\nthree");
    EXPECT_EQ(entry.m_TargetArea.top, 40.0f);
    EXPECT_EQ(entry.m_fTopPad, -1.0f);
    // No font is named in the component, so the entry carries the default font of the fixture.
    EXPECT_EQ(entry.m_pFont, font);
    // Centred: (100 - 60) / 2; own text wins over the window's.
    cache().ClearCachedImagery();
    text.m_nVertFormat = 1;
    text.m_strText = S("a");
    text.m_nHorzFormat = 2;
    text.Draw(*window, 0.0f, nullptr, nullptr, false);
    EXPECT_EQ(cache().GetTexts()[0].m_TargetArea.top, 40.0f);
    // The horizontal format is handed on to the cache entry unchanged; only the vertical one is
    // turned into a position here.
    EXPECT_EQ(cache().GetTexts()[0].m_nFormatting, 2u);
    EXPECT_EQ(U8(cache().GetTexts()[0].m_strText), "a");
    // Word wrapping counts the wrapped lines: "aaaa bbbb" in 50 pixels is two lines.
    cache().ClearCachedImagery();
    text.m_strText = S("aaaa bbbb");
    text.m_nHorzFormat = 4;
    text.m_nVertFormat = 2;
    text.m_Area = Area(0, 0, 50, 100);
    text.Draw(*window, 0.0f, nullptr, nullptr, false);
    // Each word is 40 pixels wide and both with the space are 90, too much for 50, so the text
    // wraps once. Two lines at the bottom give 100 - 40 = 60.
    EXPECT_EQ(cache().GetTexts()[0].m_TargetArea.top, 60.0f);
    // An unknown font draws nothing and raises nothing.
    cache().ClearCachedImagery();
    text.m_strFont = S("NoSuchFont");
    EXPECT_NO_THROW(text.Draw(*window, 0.0f, nullptr, nullptr, false));
    EXPECT_TRUE(cache().GetTexts().empty());
}

TEST_F(LookDrawingTest, LayersDrawByPriorityWithTheirZ) {
    // The first layer gets priority 10, so the one added later with priority 0 has to be sorted in
    // front of it.
    CImagerySection& section = MakeLook(10);
    CImageryComponent imagery;
    imagery.m_Area = Area(0, 0, 10, 10);
    imagery.m_pImage = Image("bg");
    section.m_Images.push_back(imagery);
    CStateImagery state = State();
    // Copies the whole layer, section entry included, so both layers draw the same section and the
    // two images differ only in z.
    CFacLayer low = state.m_Layers[0];
    low.m_nPriority = 0;
    state.AddLayer(low);
    state.Render(*window);
    ASSERT_EQ(cache().GetImages().size(), 2u);
    EXPECT_EQ(cache().GetImages()[0].m_fZOffset, 0.0f);
    // The z offset falls by 0.0000001 per priority step, so priority 10 gives -0.000001 and
    // priority 0 gives 0.
    EXPECT_FLOAT_EQ(cache().GetImages()[1].m_fZOffset, -0.000001f);
}

TEST_F(LookDrawingTest, ControlPropertySwitchesASectionOffButNotInABaseRectangle) {
    window->AddProperty(&show);
    window->SetProperty(S("Show"), S("False"));
    // The section entry names "Show" as its control property, which is read from the window on
    // each render.
    CImagerySection& section = MakeLook(0, "Show");
    CImageryComponent imagery;
    imagery.m_Area = Area(1, 2, 10, 10);
    imagery.m_pImage = Image("bg");
    section.m_Images.push_back(imagery);
    State().Render(*window);
    EXPECT_TRUE(cache().GetImages().empty());
    // Rendering into a given rectangle does not ask the control property, so the section is drawn
    // although "Show" is False.
    State().Render(*window, CRect(20, 20, 60, 60));
    ASSERT_EQ(cache().GetImages().size(), 1u);
    // The area's offset (1, 2) is added to the rectangle's corner (20, 20). The size is the
    // image's own 4 by 4, not the area's 10 by 10, because no stretching is set.
    EXPECT_EQ(cache().GetImages()[0].m_TargetArea, CRect(21, 22, 25, 26));
    window->SetProperty(S("Show"), S("True"));
    State().Render(*window);
    // The cache was not cleared, so this is the image from the rectangle plus the one now switched
    // on.
    EXPECT_EQ(cache().GetImages().size(), 2u);
}

TEST_F(LookDrawingTest, ColoursMultiplyDownTheChain) {
    window->AddProperty(&tint);
    // Set early but without effect until the section names "Tint" as its colour property at the
    // end of the test.
    window->SetProperty(S("Tint"), S("not a colour"));
    CImagerySection& section = MakeLook();
    CImageryComponent imagery;
    imagery.m_Area = Area(0, 0, 10, 10);
    imagery.m_pImage = Image("bg");
    imagery.m_Colours = CColorRect(CColor(0xFF00FF00u));
    section.m_Images.push_back(imagery);
    // White master colours and a white section entry leave the component's own colours.
    State().Render(*window);
    EXPECT_EQ(cache().GetImages()[0].m_Colours.m_TopLeft.GetARGB(), 0xFF00FF00u);
    // A half-transparent window halves the alpha.
    cache().ClearCachedImagery();
    window->SetAlpha(0.5f);
    State().Render(*window);
    // Half of 255 is 127.5, which is cut to 127, or 0x7F; the colour channels stay as they are.
    EXPECT_EQ(cache().GetImages()[0].m_Colours.m_TopLeft.GetARGB(), 0x7F00FF00u);
    window->SetAlpha(1.0f);
    // An unreadable colour property tints with opaque black.
    cache().ClearCachedImagery();
    // Changes the registered section, so the next render sees it. Black times the component's
    // green gives black, while the alpha stays full.
    section.m_strColourProperty = S("Tint");
    State().Render(*window);
    EXPECT_EQ(cache().GetImages()[0].m_Colours.m_TopLeft.GetARGB(), 0xFF000000u);
}

TEST_F(LookDrawingTest, BoundingRectCountsImageryAndTextOnly) {
    CImagerySection section;
    CFrameComponent frame;
    frame.m_Area = Area(0, 0, 100, 40);
    section.m_Frames.push_back(frame);
    // The section holds only a frame so far, and frames do not count, so the result is the empty
    // rectangle in spite of the frame's 100 by 40 area.
    EXPECT_EQ(section.GetBoundingRect(*window), CRect());
    CImageryComponent imagery;
    imagery.m_Area = Area(5, 6, 10, 10);
    CTextComponent text;
    text.m_Area = Area(2, 10, 4, 20);
    section.m_Images.push_back(imagery);
    section.m_Texts.push_back(text);
    // The smallest rectangle around the image area (5, 6, 15, 16) and the text area (2, 10, 6,
    // 30): left and bottom come from the text, top and right from the image.
    EXPECT_EQ(section.GetBoundingRect(*window), CRect(2, 6, 15, 30));
    // With a base rectangle the areas are placed relative to its corner, so every edge moves by
    // 100.
    EXPECT_EQ(section.GetBoundingRect(*window, CRect(100, 100, 200, 200)), CRect(102, 106, 115, 130));
    // The addresses are compared to show that the call returns the stored component and not a
    // copy.
    EXPECT_EQ(&section.GetTextComponent(0), &section.m_Texts[0]);
    // There is one image component, so index 1 is already out of range and ends in an assertion
    // exception.
    EXPECT_THROW(section.GetImageryComponent(1), CAssertException);
}

TEST_F(LookDrawingTest, UnknownSectionIsReportedAndRaised) {
    MakeLook();
    CStateImagery state = State();
    // Only the copy is changed. The name is not checked at this point; the error comes when the
    // state is rendered and the section cannot be found.
    state.m_Layers[0].m_Sections[0].m_strSection = S("missing");
    CapturePrinter printer;
    EXPECT_THROW(state.Render(*window), CUnknownObjectException);
    // The message names both the section and the look, and is logged in addition to the exception.
    EXPECT_TRUE(printer.Saw("unknown imagery section 'missing' in look 'L'"));
}
