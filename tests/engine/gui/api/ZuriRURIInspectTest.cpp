// What the host's observers of the screen ask of the GUI by window name: pixel rectangles, the
// window under a point, containment, and the shown windows with what they draw.

#include "ApiTestSupport.h"
#include "api/ZuriRURIInspect.h"

namespace {

using apitest::ApiTest;

// A panel at (10, 10) of 100 x 50 holding a window at (80, 20) of 60 x 20 (positions on the
// display), which reaches past the panel's right edge, and a hidden window whose child is
// therefore not shown either.
class InspectTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        panel = Make("DefaultWindow", "panel", 10, 10, 100, 50);
        inner = Make("DefaultWindow", "inner", 80, 20, 60, 20, &panel);
        hidden = Make("DefaultWindow", "hidden", 200, 200, 50, 50);
        under = Make("DefaultWindow", "under", 5, 5, 10, 10, &hidden);
        hidden.SetVisible(false);
    }
    ZURIRURI::CWidget panel, inner, hidden, under;
};

TEST_F(InspectTest, RectanglesAreClippedByTheParentsOrAsTheLayoutPutsThem) {
    struct Case {
        const char* name;
        bool clipped;
        ZURIRURI::SPixelRect rect;
    };
    const Case cases[] = {
        {"panel", true, {10, 10, 110, 60}},
        {"inner", false, {80, 20, 140, 40}},
        {"inner", true, {80, 20, 110, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.clipped ? " clipped" : " whole"));
        ZURIRURI::SPixelRect rect;
        ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect(c.name, rect, c.clipped));
        EXPECT_EQ(rect, c.rect) << rect.left << " " << rect.top << " " << rect.right << " " << rect.bottom;
    }
    ZURIRURI::SPixelRect untouched{1, 2, 3, 4};
    EXPECT_FALSE(ZURIRURI::GetWidgetPixelRect("nowhere", untouched));
    EXPECT_FALSE(ZURIRURI::GetWidgetPixelRect(nullptr, untouched));
    EXPECT_EQ(untouched, (ZURIRURI::SPixelRect{1, 2, 3, 4}));
}

TEST_F(InspectTest, ContainmentAndTheWindowUnderAPoint) {
    struct Case {
        const char* name;
        const char* outer;
        bool within;
    };
    const Case cases[] = {
        {"inner", "panel", true},    {"panel", "panel", true},   {"panel", "inner", false},
        {"under", "hidden", true},   {"inner", "hidden", false}, {"inner", "nowhere", false},
        {"nowhere", "panel", false}, {nullptr, "panel", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZURIRURI::IsWidgetWithin(c.name, c.outer), c.within)
            << (c.name != nullptr ? c.name : "(null)") << " in " << c.outer;
    EXPECT_EQ(ZURIRURI::GetWidgetNameAt(95, 35), "inner");
    EXPECT_EQ(ZURIRURI::GetWidgetNameAt(20, 20), "panel");
    // Past the panel's edge the inner window is clipped away: the point is not on it.
    EXPECT_NE(ZURIRURI::GetWidgetNameAt(130, 35), "inner");
    EXPECT_NE(ZURIRURI::GetWidgetNameAt(210, 210), "under");
}

TEST_F(InspectTest, ShownWindowsComeInTheTreesOrderWithWhatTheyDraw) {
    inner.SetText("a b\nc");
    inner.SetAlpha(0.5f);
    const std::vector<ZURIRURI::SShownWidget> shown = ZURIRURI::GetShownWidgets();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "panel");
    EXPECT_EQ(shown[0].depth, 1);
    EXPECT_EQ(shown[0].type, "DefaultWindow");
    EXPECT_EQ(shown[0].textChars, 0u);
    EXPECT_EQ(shown[1].name, "inner");
    EXPECT_EQ(shown[1].depth, 2);
    EXPECT_EQ(shown[1].textChars, 3u);
    EXPECT_EQ(shown[1].words, "a b\nc");
    EXPECT_EQ(shown[1].image, "");
    EXPECT_EQ(shown[1].rect, (ZURIRURI::SPixelRect{80, 20, 140, 40}));
    EXPECT_EQ(shown[1].clip, (ZURIRURI::SPixelRect{80, 20, 110, 40}));
    EXPECT_FLOAT_EQ(shown[1].alpha, 0.5f);
    // The handle it carries is the window's own.
    ZURIRURI::CWidget handle = shown[1].widget;
    EXPECT_STREQ(handle.GetName(), "inner");
    // Shown again once the hidden window is.
    hidden.SetVisible(true);
    EXPECT_EQ(ZURIRURI::GetShownWidgets().size(), 4u);
}

}  // namespace
