// The scripted player's aim on the demo GUI: a click at a point lands on whatever window the
// routing finds there, and one that would land on another window than the named one names it
// (how a script finds a button that something lies over). The whole player runs in the real
// program in tests/game/system/ScriptedPlayerTest.cpp.

#include <gtest/gtest.h>

#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "game/gui/GuiStage.h"
#include "gui/shared/ScriptedPlayer.h"

namespace {

class ScriptedPlayerAim : public guitest::GuiStage {
protected:
    ORVOGUI::CWindow* Make(const char* name, ORVOGUI::CWindow* parent, float x, float y, float w, float h) {
        ORVOGUI::CWindow* window =
            ORVOGUI::CWindowManager::GetSingleton().CreateWindow("DefaultWindow", name);
        window->SetMousePassThroughEnabled(false);
        window->SetArea(
            ORVOGUI::CURect(ORVOGUI::CUVector2(ORVOGUI::CUDim(0, x), ORVOGUI::CUDim(0, y)),
                            ORVOGUI::CUVector2(ORVOGUI::CUDim(0, x + w), ORVOGUI::CUDim(0, y + h))));
        parent->AddChildWindow(window);
        return window;
    }
    // The game window's pixel under a GUI pixel.
    static void HostPoint(float x, float y, int32_t& hx, int32_t& hy) {
        ORVOGUI::CVector2 factor;
        ASSERT_TRUE(ZURIRURI::GetCurrentPixelFactor(factor));
        hx = int32_t(x / factor.x);
        hy = int32_t(y / factor.y);
    }
};

TEST_F(ScriptedPlayerAim, AClickOnACoveredWindowNamesTheWindowItLandsOn) {
    ORVOGUI::CWindow* sheet = ORVOGUI::CSystem::GetSingleton().GetGUISheet();
    ASSERT_NE(sheet, nullptr);
    ORVOGUI::CWindow* button = Make("aim_button", sheet, 300, 200, 100, 40);
    ORVOGUI::CWindow* inner = Make("aim_button_text", button, 10, 10, 80, 20);
    ORVOGUI::CWindow* cover = Make("aim_cover", sheet, 320, 210, 30, 30);  // over the middle
    cover->MoveToFront();
    int32_t x = 0, y = 0;
    HostPoint(335, 225, x, y);
    EXPECT_EQ(ScriptedPlayer_ClickLandsOn("aim_button", x, y), "aim_cover");
    cover->SetVisible(false);
    EXPECT_EQ(ScriptedPlayer_ClickLandsOn("aim_button", x, y), "")
        << "a window inside the button is the button";
    cover->SetVisible(true);
    cover->SetMousePassThroughEnabled(true);
    EXPECT_EQ(ScriptedPlayer_ClickLandsOn("aim_button", x, y), "");
    EXPECT_EQ(ScriptedPlayer_ClickLandsOn("aim_button_text", x, y), "");
    HostPoint(395, 235, x, y);  // the button's corner, outside its text
    EXPECT_EQ(ScriptedPlayer_ClickLandsOn("aim_button_text", x, y), "aim_button");
    EXPECT_EQ(ScriptedPlayer_ClickLandsOn("no_such_window", x, y), "");
    ORVOGUI::CWindowManager::GetSingleton().DestroyWindow(cover);
    ORVOGUI::CWindowManager::GetSingleton().DestroyWindow(inner);
    ORVOGUI::CWindowManager::GetSingleton().DestroyWindow(button);
}

}  // namespace
