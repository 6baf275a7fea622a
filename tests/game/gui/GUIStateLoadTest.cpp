// The GUI's stepwise load into the first screen, on the demo data, headless: the 102 steps
// and their numbering, what they build (scene, root window, cameras, sky, schemes, every
// screen's root window, the notice board), the first entry showing the log-on screen with the
// global layer under the GUI root, the frame drawn, and the release and reload after a stay
// outside the GUI, where the log-on screen keeps only its root window.

#include <gtest/gtest.h>

#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "game/gui/GuiStage.h"
#include "gui/StageTable.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/TipsPanel.h"

namespace {

using guitest::GuiLines;

class GuiLoad : public guitest::GuiStage {
protected:
    bool Loaded() const override { return false; }
};

TEST_F(GuiLoad, StepsRunFromZeroTo101ThenStartOverAndBuildTheWholeGui) {
    new CGlobalGUI;
    new CGUIState;
    GlobalGUI()->Load();
    ASSERT_TRUE(GlobalGUI()->HasRootWindow());
    for (int step = 0; step <= 100; ++step) {
        ASSERT_EQ(GUIState()->LoadStep(), step);
        if (step == 1) {
            ASSERT_NE(GUIState()->GetScene(), nullptr);
            EXPECT_STREQ(GUIState()->GetScene()->GetName().c_str(), "GUI_SCENE");
            EXPECT_TRUE(ZURIRURI::IsExistentWidget("gui_root"));
            ASSERT_NE(GUIState()->Get2DView(), nullptr);
            EXPECT_EQ(GUIState()->Get2DView()->GetParent(), GUIState()->GetScene());
        }
        if (step == 2)
            for (int k = 0; k < CGUIState::kCameras; ++k) {
                ASSERT_NE(GUIState()->GetCamera(k), nullptr) << k;
                EXPECT_EQ(GUIState()->GetGuiCamera(k)->m_nIndex, k);
            }
        if (step == 3) {
            EXPECT_STREQ(GUIState()->GetCloud(1)->GetName().c_str(), "gui/cloud1");
            EXPECT_FALSE(GUIState()->GetCover()->IsRender()) << "the cover draws only while fading";
        }
    }
    EXPECT_EQ(GUIState()->LoadStep(), -1) << "step 101 ends the load";
    EXPECT_TRUE(
        OrvoResourceGroupManager::GetSingleton().IsExistsResourceGroup(OrvoString("GraphicUserInterface")));
    for (int i = 0; i < 26; ++i)
        EXPECT_TRUE(ZURIRURI::IsExistentScheme(("Scheme_gui_" + std::to_string(i)).c_str()));
    for (int id = 0; id < STAGE_COUNT; ++id) {
        const std::string root = std::string("gui_") + StageInfo(id).layout;
        ASSERT_TRUE(ZURIRURI::IsExistentWidget(root.c_str())) << root;
        ZURIRURI::CWidget window = ZURIRURI::GetWidget(root.c_str());
        EXPECT_STREQ(window.GetParent().GetName(), "gui_root") << root;
        EXPECT_FALSE(window.IsVisible(true)) << root << " waits hidden for the entry";
        EXPECT_FALSE(GUIState()->IsStageShown(id));
        ASSERT_NE(GUIState()->GetStage(id)->Get2DView(), nullptr);
        EXPECT_EQ(GUIState()->GetStage(id)->Get2DView()->GetParent(), GUIState()->Get2DView());
    }
    ASSERT_NE(GUIState()->GetNoticeBoardRoot(), nullptr);
    EXPECT_EQ(GUIState()->GetNoticeBoardRoot()->GetChildNum(), 2u) << "the demo board's picture and text";
    // Every element is a link; one without a link names "0", which is no page to open.
    ASSERT_EQ(GUIState()->GetNoticeBoardLinks().size(), 2u);
    EXPECT_STREQ(GUIState()->GetNoticeBoardLinks().at(0).link.c_str(), "0");
    EXPECT_STREQ(GUIState()->GetNoticeBoardLinks().at(1).link.c_str(), "http://127.0.0.1/notice");
    EXPECT_EQ(GUIState()->LoadStep(), 0) << "one more call starts over";
}

TEST_F(GuiLoad, TheFirstEntryShowsTheLogOnScreenWithTheGlobalLayerOverIt) {
    Load();
    EXPECT_TRUE(GUIState()->IsLoaded());
    EXPECT_FALSE(GUIState()->IsFirstLoad());
    EXPECT_EQ(GUIState()->CurrentMainStage(), STAGE_LOGON);
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_LOGON));
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_login").IsVisible(true));
    EXPECT_FALSE(ZURIRURI::GetWidget("gui_lobby").IsVisible(true));
    EXPECT_STREQ(ZURIRURI::GetWidget("gui_global_root").GetParent().GetName(), "gui_root");
    EXPECT_TRUE(GlobalGUI()->IsLayerEnabled(CGlobalGUI::LAYER_TIPS)) << "the tips enable themselves";
    EXPECT_FALSE(GlobalGUI()->IsLayerEnabled(CGlobalGUI::LAYER_CHAT)) << "the screens that chat enable it";
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_tips").IsVisible(true));
    EXPECT_FALSE(ZURIRURI::GetWidget("gui_chatting").IsVisible(true));

    // The lobby enables the chat as it would: the layer and its views show.
    GlobalGUI()->GetChatPanel()->SetPlacementMode(4);
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_CHAT, true);
    for (int i = 0; i < 3; ++i) Frame();
    Save("gui_first_entry.png");
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_chat_common").IsVisible());
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_chat_input").IsVisible());
    EXPECT_FALSE(ZURIRURI::GetWidget("gui_chat_list").IsVisible()) << "the popups start closed";
    EXPECT_FALSE(ZURIRURI::GetWidget("gui_chat_game").IsVisible());
    // The sky behind, the log-on screen's buttons in its upper left, the chat's input bottom left.
    const uint32_t sky = Pixel(790, 590);
    EXPECT_GT(Differing(70, 20, 330, 200, sky), 1000u) << "the log-on screen's buttons";
    EXPECT_GT(Differing(50, 560, 230, 585, sky), 500u) << "the chat's input line";
}

TEST_F(GuiLoad, LeavingReleasesTheGuiAndTheNextLoadBuildsItAgainWithTheFlagsKept) {
    Load();
    GUIState()->ChangeStage(STAGE_LOBBY, 0);
    GUIState()->SetStageActive(STAGE_LOGON, false);
    GUIState()->Release(true);
    EXPECT_FALSE(ZURIRURI::IsExistentWidget("gui_root"));
    EXPECT_EQ(GUIState()->GetScene(), nullptr);
    EXPECT_FALSE(
        OrvoResourceGroupManager::GetSingleton().IsExistsResourceGroup(OrvoString("GraphicUserInterface")));
    EXPECT_TRUE(ZURIRURI::IsExistentWidget("gui_chatting")) << "the global layer outlives the release";
    ASSERT_NE(GUIState()->GetStage(STAGE_LOBBY), nullptr) << "the screens stay";

    int steps = 0;
    while (GUIState()->LoadStep() != -1) ASSERT_LT(++steps, 200);
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_LOBBY)) << "a later load keeps the flags";
    ZURIRURI::CWidget logon = ZURIRURI::GetWidget("gui_login");
    ASSERT_TRUE(logon.IsValid());
    EXPECT_EQ(logon.GetChildCount(), 0u) << "the log-on screen is built on the first load only";
    EXPECT_GT(ZURIRURI::GetWidget("gui_message").GetChildCount(), 0u) << "every other screen completely";
    Enter();
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_lobby").IsVisible(true));
    EXPECT_FALSE(ZURIRURI::GetWidget("gui_login").IsVisible(true));
    EXPECT_STREQ(ZURIRURI::GetWidget("gui_global_root").GetParent().GetName(), "gui_root");
}

}  // namespace
