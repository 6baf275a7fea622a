// The tips panel on the demo data: the text tip's delay, its place beside the mouse and at the
// screen's edges, tips that hide the box, the item box's place, one box at a time, and both
// boxes drawn on the frame read back.

#include <gtest/gtest.h>

#include <string>

#include "api/ZuriRURIInspect.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/TipsPanel.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"

namespace {

class Tips : public guitest::GuiStage {
protected:
    CTipsPanel& Panel() { return *GlobalGUI()->GetTipsPanel(); }
    static bool Shown(const char* name) { return ZURIRURI::GetWidget(name).IsVisible(true); }
    static ORVOGUI::CVector2 At(const char* name) { return ZURIRURI::GetWidget(name).GetPosition(true); }
    static ORVOGUI::CSize Size(const char* name) { return ZURIRURI::GetWidget(name).GetSize(true); }
    // Runs the layer's update until the text tip shows; the frames it took.
    int UntilShown() {
        int frames = 0;
        while (!Shown("gui_tips_root") && frames < 100) {
            GlobalGUI()->Update();
            ++frames;
        }
        return frames;
    }
};

TEST_F(Tips, TheTextTipWaitsFifteenFramesOfRestAndSitsBesideTheMouse) {
    CTipsPanel& tips = Panel();
    tips.TipsEnter(0, 400.0f, 300.0f);
    for (int i = 0; i < 10; ++i) GlobalGUI()->Update();
    tips.TipsMove(410.0f, 310.0f);  // moving starts the rest again
    EXPECT_EQ(UntilShown(), CTipsPanel::kDelay);
    EXPECT_EQ(platform::Utf16ToUtf8(gui::TextW(gui::Widget("gui_tips_text"))),
              "Current star point:0 (0.0%)\n");
    // Above and to the left of the mouse, the pieces around the text.
    const ORVOGUI::CVector2 at = At("gui_tips_root");
    const ORVOGUI::CSize text = Size("gui_tips_text");
    EXPECT_LT(at.x, 410.0f - 12.0f);
    EXPECT_LT(at.y, 310.0f - 12.0f);
    EXPECT_NEAR(at.y + Size("gui_tips_bg_5").height + 12.0f, 310.0f, 1.5f);
    EXPECT_GT(text.width, 20.0f);
    tips.TipsLeave();
    GlobalGUI()->Update();
    EXPECT_FALSE(Shown("gui_tips_root"));

    // At the edges the tip goes to the other side of the mouse.
    struct Case {
        float x, y;
        bool right, below;
        float offset;
    } cases[] = {{5.0f, 300.0f, true, false, 0.0f},
                 {400.0f, 5.0f, false, true, 0.0f},
                 {5.0f, 5.0f, true, true, 32.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        tips.TipsEnter(0, c.x, c.y);
        ASSERT_EQ(UntilShown(), CTipsPanel::kDelay);
        const ORVOGUI::CVector2 place = At("gui_tips_root");
        if (c.right) {
            EXPECT_EQ(place.x, c.x + c.offset);
        } else {
            EXPECT_LT(place.x, c.x);
        }
        if (c.below) {
            EXPECT_EQ(place.y, c.y);
        } else {
            EXPECT_LT(place.y, c.y);
        }
        tips.TipsLeave();
        GlobalGUI()->Update();
    }
}

// Wherever the pointer rests, both boxes lie wholly on the 800 x 600 screen and never under the
// pointer: a long tip at the right and bottom edges comes back over them.
TEST_F(Tips, BothBoxesStayOnTheScreenAndOffThePointerAtEveryEdge) {
    CGameApp app(guitest::GuiProcess::Get().Data().Path());  // the demo's texts
    ASSERT_TRUE(app.HasTextModule());
    CTipsPanel& tips = Panel();
    CTipRecord record;
    record.title = "Shirt";
    record.text = "A shirt\nof the home side\nworn at home\nand away";
    record.show = true;
    const float points[][2] = {{795, 5}, {795, 300}, {795, 595}, {400, 595}, {5, 595}, {420, 40}, {5, 5}};
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
        tips.TipsEnter(263, p[0], p[1]);  // "Emblems, skills, the wardrobe, the backpack and training"
        ASSERT_EQ(UntilShown(), CTipsPanel::kDelay);
        record.x = p[0];
        record.y = p[1];
        // What each box draws: the text tip's nine pieces, the item box's root.
        const char* const boxes[][2] = {{"gui_tips_bg_1", "gui_tips_bg_9"},
                                        {"gui_tips2_root", "gui_tips2_root"}};
        for (const auto& box : boxes) {
            SCOPED_TRACE(box[0]);
            if (std::string(box[0]) == "gui_tips2_root") tips.ShowTip(record);
            ZURIRURI::SPixelRect first, last;
            ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect(box[0], first, false));
            ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect(box[1], last, false));
            const ORVOGUI::CRect r(first.left, first.top, last.right, last.bottom);
            EXPECT_GE(r.Width(), 240.0f);
            EXPECT_GE(r.left, -0.5f);
            EXPECT_GE(r.top, -0.5f);
            EXPECT_LE(r.right, 800.5f);
            EXPECT_LE(r.bottom, 600.5f);
            EXPECT_FALSE(r.IsPointInRect({p[0], p[1]}))
                << r.left << " " << r.top << " " << r.right << " " << r.bottom;
        }
        tips.PlaceSecondTip(p[0], p[1]);
        ZURIRURI::SPixelRect moved;
        ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect("gui_tips2_root", moved, false));
        EXPECT_LE(moved.right, 800.5f);
        EXPECT_LE(moved.bottom, 600.5f);
        tips.ClearTip();
        tips.TipsLeave();
        GlobalGUI()->Update();
    }
}

// A click on what the tip tells of (a room's row, whose double click asks for its password)
// puts the tip away until the mouse rests again; the click goes on.
TEST_F(Tips, AClickPutsTheTextTipAwayUntilTheMouseRestsAgain) {
    CTipsPanel& tips = Panel();
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice);
        tips.TipsEnter(0, 400.0f, 300.0f);
        ASSERT_EQ(UntilShown(), CTipsPanel::kDelay);
        EXPECT_EQ(twice ? tips.OnMouseDoubleClick(nullptr) : tips.OnMouseClick(nullptr), 1);
        for (int i = 0; i < 2 * CTipsPanel::kDelay; ++i) GlobalGUI()->Update();
        EXPECT_FALSE(Shown("gui_tips_root"));
        tips.TipsMove(402.0f, 300.0f);
        EXPECT_EQ(UntilShown(), CTipsPanel::kDelay);
        tips.TipsLeave();
        GlobalGUI()->Update();
    }
}

TEST_F(Tips, SomeTipsHideTheBoxAndAnEmptyTipShowsIt) {
    struct Case {
        int32_t tip;
        bool shown;
    } cases[] = {{81, false}, {82, false}, {89, false}, {172, false}, {40, false}, {95, true}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        std::u16string text;
        EXPECT_EQ(Panel().BuildTipText(c.tip, text), c.shown);
        Panel().TipsEnter(c.tip, 400.0f, 300.0f);
        for (int i = 0; i < CTipsPanel::kDelay + 2; ++i) GlobalGUI()->Update();
        EXPECT_EQ(Shown("gui_tips_root"), c.shown);
        Panel().TipsLeave();
        GlobalGUI()->Update();
    }
    // A text longer than the box holds is cut.
    std::u16string text;
    SYSTEMINFO->m_Account.m_SelectedChar = -1;
    ASSERT_TRUE(Panel().BuildTipText(0, text));
    EXPECT_LT(text.size(), CTipsPanel::kTextUnits);
}

// The text box keeps the size and place its layout gives it, whatever tip showed before: a
// short one after a long one, a long one after a short one, two lines after one. It holds all
// its lines (no scroll bar) and lies wholly within the tip's root, which draws nothing beyond
// its pieces.
TEST_F(Tips, TheTextBoxHoldsItsLinesWithinTheTipAfterAnyOtherTip) {
    CTipsPanel& tips = Panel();
    const int32_t order[] = {79, 3, 79, 0, 95, 3};  // long, short, long, a number, empty, short
    for (int32_t tip : order) {
        SCOPED_TRACE(tip);
        std::u16string text;
        if (!tips.BuildTipText(tip, text)) continue;
        tips.TipsEnter(tip, 400.0f, 300.0f);
        ASSERT_EQ(UntilShown(), CTipsPanel::kDelay);
        ZURIRURI::SPixelRect root, box, centre;
        ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect("gui_tips_root", root, false));
        ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect("gui_tips_text", box, false));
        ASSERT_TRUE(ZURIRURI::GetWidgetPixelRect("gui_tips_bg_5", centre, false));
        // At (6, 6), as wide as its widest line and 20 more, as high as its lines.
        EXPECT_NEAR(box.left - root.left, 6.0f, 0.5f);
        EXPECT_NEAR(box.top - root.top, 6.0f, 0.5f);
        EXPECT_NEAR(box.right - box.left, (centre.right - centre.left) + 20.0f, 1.0f);
        EXPECT_NEAR(box.bottom - box.top, centre.bottom - centre.top, 1.0f);
        EXPECT_GE(box.left, root.left);
        EXPECT_LE(box.right, root.right);
        EXPECT_LE(box.bottom, root.bottom);
        EXPECT_FALSE(Shown("gui_tips_text__auto_vscrollbar__"));
        tips.TipsLeave();
        GlobalGUI()->Update();
    }
}

TEST_F(Tips, TheItemBoxSitsBesideTheMouseAndHidesTheTextTip) {
    CTipsPanel& tips = Panel();
    tips.TipsEnter(0, 400.0f, 300.0f);
    UntilShown();
    CTipRecord record;
    record.title = "Shirt";
    record.text = "A shirt\nof the home side";
    record.show = true;
    struct Case {
        float x, y;
        bool left, above;
    } cases[] = {{100.0f, 400.0f, false, true}, {700.0f, 400.0f, true, true}, {100.0f, 20.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        record.x = c.x;
        record.y = c.y;
        tips.ShowTip(record);
        EXPECT_TRUE(Shown("gui_tips2_root"));
        EXPECT_FALSE(Shown("gui_tips_root"));
        const ORVOGUI::CVector2 at = At("gui_tips2_root");
        EXPECT_EQ(at.x, c.left ? c.x - 274.0f : c.x + 34.0f);
        if (c.above) {
            EXPECT_LT(at.y, c.y);
        } else {
            EXPECT_EQ(at.y, c.y + 34.0f);
        }
    }
    EXPECT_EQ(platform::Utf16ToUtf8(gui::TextW(gui::Widget("gui_tips2_title"))), "Shirt");
    // The body's height carries the pieces below it.
    const float body = Size("gui_tips2_text").height;
    EXPECT_NEAR(At("gui_tips2_bg_8").y - At("gui_tips2_root").y, body + 28.0f, 1.0f);
    tips.PlaceSecondTip(700.0f, 400.0f);
    EXPECT_EQ(At("gui_tips2_root").x, 700.0f - 274.0f);
    tips.ClearTip();
    EXPECT_FALSE(Shown("gui_tips2_root"));
}

TEST_F(Tips, BothBoxesAreDrawn) {
    // Still frames (the sky stands), the layer updated by hand.
    Draw();
    Draw();
    std::vector<uint32_t> frame(kWidth * kHeight);
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x) frame[y * kWidth + x] = Pixel(x, y);
    auto changed = [&](float x0, float y0, float x1, float y1) {
        size_t n = 0;
        for (unsigned y = unsigned(y0); y < unsigned(y1) && y < kHeight; ++y)
            for (unsigned x = unsigned(x0); x < unsigned(x1) && x < kWidth; ++x)
                n += Pixel(x, y) != frame[y * kWidth + x];
        return n;
    };

    Panel().TipsEnter(0, 400.0f, 300.0f);
    for (int i = 0; i <= CTipsPanel::kDelay; ++i) {
        GlobalGUI()->Update();
        Draw();
    }
    ASSERT_TRUE(Shown("gui_tips_root"));
    ORVOGUI::CVector2 at = At("gui_tips_root");
    ORVOGUI::CSize size = Size("gui_tips_bg_5");
    Save("tips_text.png");
    const float area = (size.width + 12.0f) * (size.height + 12.0f);
    EXPECT_GT(double(changed(at.x, at.y, at.x + size.width + 12.0f, at.y + size.height + 12.0f)), 0.5 * area);
    EXPECT_EQ(changed(0.0f, 0.0f, 200.0f, 150.0f), 0u) << "nothing else moved";

    Panel().TipsLeave();
    CTipRecord record;
    record.title = "Shirt";
    record.text = "A shirt\nof the home side";
    record.show = true;
    record.x = 100.0f;
    record.y = 400.0f;
    Panel().ShowTip(record);
    Draw();
    Save("tips_item.png");
    ASSERT_TRUE(Shown("gui_tips2_root"));
    at = At("gui_tips2_root");
    EXPECT_GT(changed(at.x + 10.0f, at.y + 10.0f, at.x + 200.0f, at.y + 60.0f), 1000u);
    EXPECT_FALSE(Shown("gui_tips_root"));
}

}  // namespace
