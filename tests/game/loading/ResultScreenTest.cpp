// The result screen as the loading state runs it after a normal match, on the demo data and the
// headless back end: at each page the script slides in (the result, the four awards, the rank and
// the level) and at each board it holds (star points, award status, point pairs), that window and
// every window it shows are drawn where the layout puts them: inside the game window, left on
// screen by their parents, not transparent, and with pixels of their own (the frame differs where
// each is drawn without it), so over the sky and the clouds behind them; and no box the screen
// always fills (an award winner's name, a figure) shows empty. The loading state's
// timed waits are skipped by advancing its script, so the test waits on no clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoScene.h"
#include "Render/OrvoRenderSystem.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "demo/DemoScreens.h"
#include "game/gui/GuiStage.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/WidgetSheet.h"
#include "loading/LoadingState.h"
#include "loading/MatchSetup.h"
#include "loading/ResultPanel.h"

namespace {

constexpr int kFrameLimit = 3000;

class ResultScreen : public guitest::GuiStage {
protected:
    bool Loaded() const override { return false; }
    void TearDown() override {
        if (m_pLoading != nullptr && m_pLoading->GetStatus() != E_TASK_INVALID) m_pLoading->Terminate(true);
        m_pLoading.reset();
        GuiStage::TearDown();
    }

    // Four players of a two-a-side match, each with a name, every award won and a score of its
    // own, the local player's team with club coins and points.
    void SetUpMatch() {
        CMatchModeSetup& setup = MatchSetup(MODE_NORMAL);
        const char16_t* const names[] = {u"Kim", u"Lee", u"Park", u"Choi"};
        CMatchResultRecord& r = setup.m_Result;
        r.valid = 1;
        r.blueScore = 3;
        r.redScore = 1;
        r.clubCoins[0] = 12;
        r.clubPoints[0] = 345;
        for (int k = 0; k < 4; ++k) {
            CMatchPlayerInfo& p = setup.m_Players[k];
            p.m_InUse = 1;
            p.m_Slot = k;
            p.m_PlayerId = k;
            for (int i = 0; names[k][i] != 0; ++i) p.m_PlayerInfo[4 + 2 * i] = uint8_t(names[k][i]);
            r.playerIds[k] = k;
            r.goals[k] = int16_t(k);
            r.passes[k] = int16_t(10 + k);
            r.playerValue[k] = int16_t(40 + k);
            r.playerPoints[k] = int16_t(70 + k);
            r.starPoints[k] = 900;
            r.grade[k] = uint8_t(k);
            for (int a = 0; a < 4; ++a) r.awards[a][k] = int16_t(100 * (a + 1) + k);
        }
        // The firsts are players 0 to 3 in turn, the seconds players 1, 2, 3 and 0.
        for (int b = 0; b < CMatchResultRecord::BEST_COUNT; ++b) r.best[b] = int16_t((b + b / 4) % 4);
    }

    // Builds the screen as the match's end does and shows it as the loading state's entry does.
    void Start(int32_t variant) {
        m_pLoading = std::make_unique<CLoadingState>();
        m_pLoading->m_nLoadingKind = CLoadingState::KIND_RESULT;
        m_pLoading->m_nScriptVariant = variant;
        m_pLoading->BuildScreen(true);
        m_pLoading->ResetStep();
        m_pWindow->SetScene(m_pLoading->GetScene());
    }

    // One frame of the loading state (with the screen's step), the GUI and the engine.
    void Frame() {
        m_pLoading->Execute(0, 0, nullptr);
        ZURIRURI::Update();
        ZURIRURI::Render();
        if (OrvoScene* scene = m_pLoading->GetScene()) scene->Update(1.0f / 60.0f, false, true);
        OrvoRenderManager::GetSingleton().GetRenderSystem()->RenderAllWindows();
        ++m_nFrames;
    }

    // Frames until the script stands at the code; the loading state's timed waits are passed at
    // once. False when the script never gets there.
    bool RunTo(int32_t code) {
        static const std::set<int32_t> kWaits = {2, 3, 7, 11, 13, 16, 20, 21};
        while (m_pLoading->GetScriptCode() != code) {
            // Before its first frame the state has shown the screen but not started the script.
            if ((m_nFrames > 0 && m_pLoading->GetScriptCode() == -1) || m_nFrames > kFrameLimit) return false;
            if (kWaits.count(m_pLoading->GetScriptCode()) != 0)
                m_pLoading->NextScriptStep();
            else
                Frame();
        }
        return true;
    }

    // What is wrong with the window and what it shows, one line per fault; empty when nothing is.
    // A window may draw nothing of its own where the demo skin gives it no look (a plain window
    // only holds others), where a label has no text, or where an image window has no image (a
    // level emblem of an item the demo catalogue lacks).
    static std::string Faults(const CWidgetSheet& sheet, const std::string& window) {
        size_t first = 0;
        while (first < sheet.m_Widgets.size() && sheet.m_Widgets[first].m_strName != window) ++first;
        if (first == sheet.m_Widgets.size()) return window + ": not shown\n";
        std::string faults;
        const float frame[4] = {-0.5f, -0.5f, float(sheet.m_nWidth) + 0.5f, float(sheet.m_nHeight) + 0.5f};
        for (size_t i = first; i < sheet.m_Widgets.size(); ++i) {
            const CSheetWidget& w = sheet.m_Widgets[i];
            if (i > first && w.m_nDepth <= sheet.m_Widgets[first].m_nDepth) break;
            const auto fault = [&](const char* what) {
                faults += w.m_strName + " (" + w.m_strType + "): " + what + "\n";
            };
            const bool inside = w.m_Rect[0] >= frame[0] && w.m_Rect[1] >= frame[1] &&
                                w.m_Rect[2] <= frame[2] && w.m_Rect[3] <= frame[3];
            if (Worded().count(w.m_strName) != 0 && gui::Text(w.m_strName).empty())
                fault("an empty box, where the screen gives words");
            if (!inside) {
                fault("outside the window");
            } else if (w.m_Clip[2] <= w.m_Clip[0] || w.m_Clip[3] <= w.m_Clip[1]) {
                fault("clipped away");
            } else if (w.m_fAlpha <= 0.0f) {
                fault("transparent");
            } else if (w.m_nOwnPixels <= 0 && !EmptyOnPurpose(w)) {
                fault("blank");
            }
        }
        return faults;
    }
    // The text windows the layout says the screen always fills.
    static const std::set<std::string>& Worded() {
        static const std::set<std::string> worded = demo::ResultScreen().worded;
        return worded;
    }
    static bool EmptyOnPurpose(const CSheetWidget& w) {
        if (w.m_strType == "DefaultWindow") return true;
        if (w.m_strType == "Orvo/FacStaticText") return gui::Text(w.m_strName).empty();
        if (w.m_strType == "Orvo/ItemScreenImage") {
            const char* image = ZURIRURI::GetWidget(w.m_strName.c_str()).GetProperty("Image");
            return image == nullptr || *image == 0;
        }
        return false;
    }
    // The window's left edge on screen.
    static float Left(const char* window) { return ZURIRURI::GetWidget(window).GetPosition(true).x; }

    std::unique_ptr<CLoadingState> m_pLoading;
    int m_nFrames = 0;
};

// The long script: every page and board in its turn.
TEST_F(ResultScreen, EveryPageAndBoardIsDrawnWhenItsStepShowsIt) {
    SetUpMatch();
    Start(CLoadingState::SCRIPT_LONG);
    const struct {
        int32_t code;      // the script code at which the frame is checked
        int32_t frames;    // frames of that code first (a board shows on the hold's first frame)
        const char* page;  // the page slid in, at x 188
        std::vector<const char*> windows;
    } checks[] = {
        {2, 0, "gui_result_result", {"gui_result_result"}},
        {4, 1, "gui_result_result", {"gui_result_sp", "gui_result_sp1", "gui_result_sp2"}},
        {7, 0, "gui_result_best_a", {"gui_result_best_a"}},
        {8, 1, "gui_result_best_a", {"gui_result_sp", "gui_result_status"}},
        {11, 0, "gui_result_best_h", {"gui_result_best_h"}},
        {13, 0, "gui_result_best_d", {"gui_result_best_d"}},
        {16, 0, "gui_result_best_p", {"gui_result_best_p"}},
        {20, 0, "gui_result_rank", {"gui_result_rank"}},
        {22, 1, "gui_result_rank", {"gui_result_sp", "gui_result_sp1", "gui_result_sp2"}},
        {25, 0, "gui_result_level", {"gui_result_level"}},
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(check.code);
        // The demo account plays no character here: the level page comes as after a level-up.
        if (check.code == 25) {
            ASSERT_TRUE(RunTo(24));
            m_pLoading->GetResultPanel()->m_bLevelUp = true;
        }
        ASSERT_TRUE(RunTo(check.code)) << "the script stopped at " << m_pLoading->GetScriptCode();
        for (int f = 0; f < check.frames; ++f) Frame();
        EXPECT_FLOAT_EQ(Left(check.page), 188.0f) << check.page;
        CWidgetSheet sheet;
        ASSERT_TRUE(sheet.Measure());
        EXPECT_EQ(sheet.m_nUnsteady, 0) << "two draws of the same frame differ";
        std::string faults;
        for (const char* window : check.windows) faults += Faults(sheet, window);
        EXPECT_EQ(faults, "") << "windows not drawn where their layout puts them";
        Save(("result_" + std::to_string(check.code) + ".png").c_str());
    }
}

// The figures on the result's scene play the screen's clips: with the result page they lift
// their heads to the board, and with the outcome's board the winners throw up their arms while
// the losers hang their heads, the arms left down.
TEST_F(ResultScreen, TheFiguresLookUpAtTheBoardThenCheerOrHangTheirHeads) {
    // The figures' clips, which the GUI's first load brings and the match keeps.
    OrvoResourceGroupManager::GetSingleton().LoadResourceGroup(OrvoString("Animation"), ~0u);
    SetUpMatch();
    Start(CLoadingState::SCRIPT_LONG);
    CResultPanel& panel = *m_pLoading->GetResultPanel();
    auto bone = [&panel](int k, const char* name) {
        CGUICharacter* figure = panel.m_pCharacters[k].get();
        return figure != nullptr ? OrvoNode::DynamicCast(figure->GetSubHierarchy(OrvoString(name))) : nullptr;
    };
    // How far a bone is turned from its bind pose about x: its up axis's fall from upright.
    auto turned = [](OrvoNode* node) { return 1.0f - node->GetMatrix()[1].y; };
    ASSERT_TRUE(RunTo(2));
    ASSERT_NE(bone(0, "Head"), nullptr);
    float lifted = 0.0f;
    for (int f = 0; f < 40; ++f, Frame()) lifted = std::max(lifted, turned(bone(0, "Head")));
    EXPECT_GT(lifted, 0.05f) << "the head stays in its bind pose";
    // The red side lost (this record's set-up names no sides).
    panel.m_Slot[1].outcome = panel.m_Slot[3].outcome = 2;
    ASSERT_TRUE(RunTo(4));
    float arms[CResultPanel::kSlots] = {}, heads[CResultPanel::kSlots] = {};
    for (int f = 0; f < 120; ++f, Frame())
        for (int k = 0; k < 4; ++k) {
            ASSERT_NE(bone(k, "ArmL"), nullptr) << k;
            arms[k] = std::max(arms[k], turned(bone(k, "ArmL")));
            heads[k] = std::max(heads[k], turned(bone(k, "Head")));
        }
    int winners = 0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const bool won = panel.m_Slot[k].outcome == 0 || panel.m_Slot[k].outcome == 1;
        winners += won;
        if (won) {
            EXPECT_GT(arms[k], 1.0f) << "the arms stay down";
        } else {
            EXPECT_LT(arms[k], 0.3f);
            EXPECT_GT(heads[k], 0.1f) << "the head stays up";
        }
    }
    EXPECT_EQ(winners, 2);
}

// While the result page stands, the pages of later steps wait right of the screen, out of sight.
TEST_F(ResultScreen, PagesOfLaterStepsWaitOutOfSight) {
    SetUpMatch();
    Start(CLoadingState::SCRIPT_SHORT);
    ASSERT_TRUE(RunTo(3));
    CWidgetSheet sheet;
    ASSERT_TRUE(sheet.Measure());
    EXPECT_EQ(Faults(sheet, "gui_result_result"), "");
    for (const char* page : {"gui_result_rank", "gui_result_level", "gui_result_best_a"})
        EXPECT_GE(Left(page), 800.0f) << page;
    for (const char* board : {"gui_result_sp", "gui_result_status", "gui_result_sp1", "gui_result_sp2"})
        EXPECT_FALSE(ZURIRURI::GetWidget(board).IsVisible()) << board;
}

}  // namespace
