/*
 * Works out by hand what window areas, given as a share of a base plus a pixel offset, must become
 * in pixels, and compares. Most tests place windows under the fixture's sheet on an 800 x 600
 * display, change the window or its parent, and read the resulting rectangle, event log or return
 * value. The base-point cases run one test body over a table, where the point has to be chosen
 * before the parent is resized. The last tests cover the text forms of properties, including
 * incomplete and unreadable input.
 */
#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIProperty.h"
#include "engine/gui/GuiTestSupport.h"

using namespace guitest;

namespace {

using GeometryTest = GuiTest;

// A CURect holds two corners, not a corner and a size, so width and height are added to the
// position: Pixels(10, 10, 50, 50) ends at 60, 60. With all shares zero the parent's size plays no
// part.
CURect Pixels(float x, float y, float w, float h) {
    return CURect(CUVector2(CUDim(0, x), CUDim(0, y)), CUVector2(CUDim(0, x + w), CUDim(0, y + h)));
}

}  // namespace

TEST(GuiUDim, RoundsHalfAwayFromZero) {
    EXPECT_EQ(CUDim(0.3333f, 0).AsAbsolute(100), 33.0f);
    // The product is -33.5, a tie, and goes to -34 rather than -33.
    EXPECT_EQ(CUDim(-0.335f, 0).AsAbsolute(100), -34.0f);
    // Only the share is rounded: 0.5 x 5 = 2.5 becomes 3, and adding 2.25 gives 5.25.
    EXPECT_EQ(CUDim(0.5f, 2.25f).AsAbsolute(5), 5.25f);  // the offset is not rounded
}

TEST_F(GeometryTest, SizeIsClampedAgainstTheDisplayNotTheParent) {
    CWindow* parent = Make("P", sheet, 0, 0, 400, 300);
    CWindow* w = windows->CreateWindow("DefaultWindow", "W");
    parent->AddChildWindow(w);
    // Size shares refer to the parent: half of 400 x 300 is 200 x 150.
    w->SetSize(CUVector2(CUDim(0.5f, 0), CUDim(0.5f, 0)));
    EXPECT_EQ(w->GetPixelSize(), CSize(200, 150));
    // Limits use the display as their base: 0.2 x 600 = 120, where the parent's height would have
    // given 60.
    w->SetMaxSize(CUVector2(CUDim(0, 150), CUDim(0.2f, 0)));  // 0.2 of the 600-pixel display
    EXPECT_EQ(w->GetPixelSize(), CSize(150, 120));
    // The minimum of 160 now exceeds the maximum of 150. The wanted width of 200 is not below the
    // minimum, so the maximum applies and the window ends up narrower than its minimum.
    w->SetMinSize(CUVector2(CUDim(0, 160), CUDim(0, 0)));
    EXPECT_EQ(w->GetPixelSize().width, 150.0f);  // below the minimum takes the minimum, else the maximum
}

TEST_F(GeometryTest, PositionFollowsAlignmentAndHitTestEdges) {
    CWindow* parent = Make("P", sheet, 50, 20, 300, 200);
    CWindow* w = Make("W", parent, 0, 10, 100, 40);
    // Value 1 centres the window: 50 + (300 - 100) / 2 = 150. Value 2 below aligns it right: 50 +
    // 300 - 100 = 250.
    w->SetHorizontalAlignment(1);
    EXPECT_EQ(w->GetScreenPosition(), CVector2(150, 30));
    w->SetHorizontalAlignment(2);
    EXPECT_EQ(w->GetScreenPosition(), CVector2(250, 30));
    // The left and top edges belong to the window, the right and bottom ones, at 250 + 100 = 350
    // and 30 + 40 = 70, do not. Windows that touch therefore never both claim a pixel.
    EXPECT_TRUE(w->IsHit(CVector2(250, 30)));
    EXPECT_FALSE(w->IsHit(CVector2(350, 30)));  // right edge
    EXPECT_FALSE(w->IsHit(CVector2(260, 70)));  // bottom edge
    // Clipped by the parent's inner area.
    w->SetXPosition(CUDim(0, 280));
    // The window starts at 50 + 280 = 330 and the parent ends at 350, so 20 of its 100 pixels
    // remain until clipping is turned off.
    w->SetHorizontalAlignment(0);
    EXPECT_EQ(w->GetPixelRect(), CRect(330, 30, 350, 70));
    w->SetClippedByParent(false);
    EXPECT_EQ(w->GetPixelRect(), CRect(330, 30, 430, 70));
}

TEST_F(GeometryTest, MovedAndSizedFireOnlyOnChange) {
    CWindow* w = Make("W", sheet, 10, 10, 50, 50);
    EventLog log;
    log.Watch(w, "Moved");
    log.Watch(w, "Sized");
    // Writes the area the window already has, so neither event may fire.
    w->SetArea(Pixels(10, 10, 50, 50));
    EXPECT_TRUE(log.entries.empty());
    w->SetPosition(CUVector2(CUDim(0, 20), CUDim(0, 10)));
    w->SetSize(CUVector2(CUDim(0, 60), CUDim(0, 50)));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"W:Moved", "W:Sized"}));
    log.entries.clear();
    w->SetArea_impl(CUVector2(CUDim(0, 99), CUDim(0, 99)), CUVector2(CUDim(0, 60), CUDim(0, 50)), true);
    EXPECT_TRUE(log.entries.empty());  // a top-left sizing that changes no size does not move
}

namespace {

struct BasePointCase {
    // The bottom-right row, for example, puts the window's corner at (190, 90), 10 short of the
    // parent's (200, 100). Doubling the parent doubles the gap to 20, so the corner moves to (380,
    // 180) and the position to (330, 160). The left-top row is the exception: its offset stays at
    // 10.
    EBasePoint point;
    CVector2 before;  // screen position in a 200x100 parent at the origin
    CVector2 after;   // once the parent is 400x200
};

class BasePointTable : public GuiTest, public ::testing::WithParamInterface<BasePointCase> {};

}  // namespace

TEST_P(BasePointTable, KeepsPixelSizeAndScalesTheOffsetFromTheParentsPoint) {
    const BasePointCase& c = GetParam();
    CWindow* parent = Make("P", sheet, 0, 0, 200, 100);
    // The parent sits at the screen origin, so the table's screen positions serve as positions
    // within the parent too.
    CWindow* w = Make("W", parent, c.before.x, c.before.y, 50, 20);
    w->SetBasePointAlignment(c.point);
    parent->SetSize(CUVector2(CUDim(0, 400), CUDim(0, 200)));
    EXPECT_EQ(w->GetPixelSize(), CSize(50, 20));
    const CVector2 position = w->GetScreenPosition();
    EXPECT_NEAR(position.x, c.after.x, 0.01f);
    EXPECT_NEAR(position.y, c.after.y, 0.01f);
    // At 50 pixels in a parent 400 wide, a zero offset means the share is now 0.125.
    EXPECT_EQ(w->GetArea().GetSize().x.offset, 0.0f);  // the size became purely relative
}

// The window's own point sits at the parent's matching point plus an offset that doubles.
INSTANTIATE_TEST_SUITE_P(AllNinePoints, BasePointTable,
                         ::testing::Values(BasePointCase{E_BP_LEFT_TOP, {10, 10}, {10, 10}},
                                           BasePointCase{E_BP_LEFT_CENTER, {10, 30}, {20, 70}},
                                           BasePointCase{E_BP_LEFT_BOTTOM, {10, 70}, {20, 160}},
                                           BasePointCase{E_BP_CENTER_TOP, {65, 10}, {155, 20}},
                                           BasePointCase{E_BP_CENTER_CENTER, {85, 50}, {195, 110}},
                                           BasePointCase{E_BP_CENTER_BOTTOM, {75, 70}, {175, 160}},
                                           BasePointCase{E_BP_RIGHT_TOP, {140, 10}, {330, 20}},
                                           BasePointCase{E_BP_RIGHT_CENTER, {140, 40}, {330, 90}},
                                           BasePointCase{E_BP_RIGHT_BOTTOM, {140, 70}, {330, 160}}));

// A window beside the pointer near an edge of the 800 x 600 display comes back onto it at its
// size; a position given as a share of the parent stays one.
TEST_F(GeometryTest, KeepInsideDisplayMovesAWindowBackOverTheEdgeItCrossed) {
    const struct {
        float x, y, w, h;
        CRect kept;
    } cases[] = {
        {300, 200, 200, 100, {300, 200, 500, 300}},  // inside: stays
        {700, 50, 200, 100, {600, 50, 800, 150}},    // the right edge
        {100, 550, 200, 100, {100, 500, 300, 600}},  // the bottom edge
        {750, 580, 200, 100, {600, 500, 800, 600}},  // the corner
        {-30, -20, 200, 100, {0, 0, 200, 100}},      // the left and top edges
        {100, 50, 900, 100, {0, 50, 800, 150}},      // as wide as the display (its most): at its left
    };
    // Windows of earlier cases stay on the sheet, so each one gets a name of its own.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        CWindow* w = Make(("W" + std::to_string(n++)).c_str(), sheet, c.x, c.y, c.w, c.h);
        // The table tells the expected return value: KeepInsideDisplay reports true only when the
        // left or top edge had to change.
        const bool inside = c.kept.left == c.x && c.kept.top == c.y;
        EXPECT_EQ(w->KeepInsideDisplay(), !inside);
        EXPECT_EQ(w->GetUnclippedPixelRect(), c.kept);
    }
    // Under a parent away from the display's origin, placed by its share of the parent.
    CWindow* parent = Make("P", sheet, 100, 100, 700, 500);
    CWindow* tip = Make("T", parent, 0, 0, 200, 50);
    // The tip starts at 100 + 0.9 x 700 = 730 and 100 + 0.5 x 500 = 350. It would end at 930, so
    // it moves 130 pixels left to 600, and the change goes into the share, not the offset.
    tip->SetPosition(CUVector2(CUDim(0.9f, 0), CUDim(0.5f, 0)));
    EXPECT_TRUE(tip->KeepInsideDisplay());
    EXPECT_EQ(tip->GetUnclippedPixelRect(), CRect(600, 350, 800, 400));
    EXPECT_EQ(tip->GetArea().min.x.offset, 0.0f);
}

TEST_F(GeometryTest, BasePointFailures) {
    // With a parent of zero size, no share of it can be worked out, so choosing a base point is
    // refused.
    CWindow* parent = Make("P", sheet, 0, 0, 0, 0);
    CWindow* w = Make("W", parent, 0, 0, 10, 10);
    EXPECT_THROW(w->SetBasePointAlignment(E_BP_RIGHT_BOTTOM), CAssertException);
    EXPECT_THROW(w->SetBasePointAlignment(EBasePoint(12)), CAssertException);  // zero base is checked first
    // Choosing no point works even under the empty parent. Once the parent has a size, the unknown
    // value 12 gets past the zero check and fails with a different exception type.
    w->SetBasePointAlignment(E_BP_NONE);
    parent->SetSize(CUVector2(CUDim(0, 100), CUDim(0, 100)));
    EXPECT_THROW(w->SetBasePointAlignment(EBasePoint(12)), CGenericException);
}

TEST_F(GeometryTest, PropertiesByName) {
    CWindow* w = Make("W", sheet, 0, 0, 10, 10);
    const CString name = S("UnifiedMinSize");
    EXPECT_EQ(w->GetProperty(name), S("{{0.000000,0.000000},{0.000000,0.000000}}"));
    EXPECT_TRUE(w->IsPropertyDefault(name));
    // Text that breaks off is not an error: the numbers read so far are taken and the rest become
    // zero.
    w->SetProperty(name, S("{{0.5,0"));
    EXPECT_EQ(w->GetMinSize(), CUVector2(CUDim(0.5f, 0), CUDim(0, 0)));
    EXPECT_FALSE(w->IsPropertyDefault(name));
    w->SetProperty(name, S("{{0.25,4},{0.5,8}}"));
    EXPECT_EQ(w->GetProperty(name), S("{{0.250000,4.000000},{0.500000,8.000000}}"));
    // Property names are case-sensitive, and an unknown name throws on reading as well as on
    // writing.
    EXPECT_THROW(w->GetProperty(S("unifiedminsize")), CUnknownObjectException);
    EXPECT_THROW(w->SetProperty(S("Nope"), S("1")), CUnknownObjectException);
    // The window already has this property from its creation, so adding it again is a duplicate.
    EXPECT_THROW(w->AddProperty(&WindowProperties::UnifiedMinSize()), CAlreadyExistsException);
    EXPECT_THROW(w->AddProperty(nullptr), CNullObjectException);
}

TEST(GuiPropertyHelper, TextForms) {
    guitest::CapturePrinter printer;
    EXPECT_TRUE(CPropertyHelper::StringToBool(S("true")));
    EXPECT_FALSE(CPropertyHelper::StringToBool(S("False")));
    // A word that is neither true nor false reads as false and is reported through the debug
    // printer, but does not throw.
    EXPECT_FALSE(CPropertyHelper::StringToBool(S("yes")));
    EXPECT_TRUE(printer.Saw("GUI: CPropertyHelper::StringToBool - Missing the valid string of bool value."));
    // Unreadable colour text gives opaque black, not a transparent zero.
    EXPECT_EQ(CPropertyHelper::StringToColor(S("zz")).GetARGB(), 0xFF000000u);
    EXPECT_EQ(CPropertyHelper::StringToColor(S("80FF0000")).GetARGB(), 0x80FF0000u);
    // Only two corners are named; the bottom ones are left at opaque black.
    const CColorRect rect = CPropertyHelper::StringToColorRect(S("tl:FFFFFFFF tr:FF00FF00"));
    EXPECT_EQ(rect.m_TopRight.GetARGB(), 0xFF00FF00u);
    EXPECT_EQ(rect.m_BottomRight.GetARGB(), 0xFF000000u);
    const CURect area = CPropertyHelper::StringToURect(S("{{0.1,1},{0.2,2},{0.3,3},{0.4,4}}"));
    EXPECT_EQ(CPropertyHelper::URectToString(area),
              S("{{0.100000,1.000000},{0.200000,2.000000},{0.300000,3.000000},{0.400000,4.000000}}"));
    // Text without a number reads as 0 and raises no error, so a caller cannot tell it from a real
    // "0".
    EXPECT_EQ(CPropertyHelper::StringToFloat(S("junk")), 0.0f);
}
