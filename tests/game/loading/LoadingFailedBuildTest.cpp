// A match whose stage cannot be built (here a map the map table does not hold, so that it has no
// description to build from) on the GUI of the demo data: the loading state gives the build up
// instead of polling it for ever, releases the mode's stage and turns back to the screens,
// which tell the player why when they are entered again. A quest turns back through the
// single-player room, which takes its room down; a room match loads the screens at once.

#include <gtest/gtest.h>

#include <memory>

#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/GUIState.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiWidgets.h"
#include "loading/LoadingModes.h"
#include "loading/LoadingState.h"
#include "loading/MatchSetup.h"
#include "loading/SingleRoom.h"
#include "modes/GameMode.h"
#include "platform/TextCodec.h"
#include "support/ReportCapture.h"

namespace {

constexpr int32_t kNoSuchMap = 999;
constexpr int kFrames = 400;

// A state that may have been scheduled leaves the scheduler before it goes.
void Unschedule(ORVO_CState& state) {
    if (state.GetStatus() != E_TASK_INVALID) state.Terminate(true);
}

class LoadingFailedBuild : public guitest::GuiStage {
protected:
    bool Loaded() const override { return false; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiStage::SetUp());
        m_Room = std::make_unique<CSingleRoom>();
        m_Loading = std::make_unique<CLoadingState>();
        // The screens were up before the passage, which released them as the GUI left.
        Load();
        GUIState()->Release(true);
    }
    void TearDown() override {
        for (ORVO_CState* state :
             {static_cast<ORVO_CState*>(m_Room.get()), static_cast<ORVO_CState*>(m_Loading.get()),
              static_cast<ORVO_CState*>(GUIState())})
            if (state != nullptr) Unschedule(*state);
        GuiStage::TearDown();
    }
    // The passage into a match of the type on the map, as the room that starts it sets it up.
    void SetUpPassage(int32_t modeType, int32_t kind) {
        SYSTEMINFO->m_ModeType = modeType;
        SYSTEMINFO->m_IsReplay = false;
        CMatchModeSetup& passage = MatchSetup(modeType);
        passage.m_MapId = kNoSuchMap;
        passage.m_Players[0].m_Slot = 0;
        // A quest's own setup starts from the passage when the room starts its game (a quest
        // the tables do not hold adds nothing to it).
        if (modeType == MODE_QUEST) LoadingModes().SetUpQuest(-1);
        m_Loading->m_nLoadingKind = kind;
        m_Loading->BuildScreen(true);
        m_Loading->ResetStep();
    }
    // The loading state's frames until it has left; false when it never does.
    bool RunLoading() {
        for (int frame = 0; frame < kFrames; ++frame) {
            if (m_Loading->CheckStep() == -1) return true;
            m_Loading->Execute(0, 0, nullptr);
        }
        return false;
    }
    // The screens entered again: the message box is open with the reason.
    void ExpectTheScreensSayWhy() {
        Unschedule(*GUIState());
        Enter();
        EXPECT_TRUE(GUIState()->IsLoaded());
        EXPECT_TRUE(GUIState()->IsStageShown(STAGE_MESSAGE));
        EXPECT_NE(platform::Utf16ToUtf8(gui::Text("gui_message_text")).find("data of its map is missing"),
                  std::string::npos)
            << platform::Utf16ToUtf8(gui::Text("gui_message_text"));
        EXPECT_TRUE(ZURIRURI::GetWidget("gui_message").IsVisible(true));
    }

    orvotest::ReportCapture m_Reports;
    // Made in the case's context, which the set-up opens, so that the screens find them there.
    std::unique_ptr<CSingleRoom> m_Room;
    std::unique_ptr<CLoadingState> m_Loading;
};

TEST_F(LoadingFailedBuild, AQuestOnAMapWithoutADescriptionTurnsBackThroughItsRoomAndTheScreensSayWhy) {
    QuestMode quest;
    m_Room->SetMode(CSingleRoom::MODE_QUEST_ROOM);
    m_Room->SetAction(CSingleRoom::ACTION_ENTER);
    SetUpPassage(MODE_QUEST, CLoadingState::KIND_QUEST);
    ASSERT_TRUE(RunLoading()) << "the build was polled for ever; progress " << m_Loading->m_nProgress;
    EXPECT_FALSE(m_Loading->IsRunning());
    EXPECT_TRUE(m_Reports.Contains("map 999 gives no scene to build")) << m_Reports.Text();
    EXPECT_EQ(quest.m_pStageData, nullptr) << "the stage goes";
    EXPECT_EQ(quest.m_BuildStep, -1) << "the next build starts over";
    EXPECT_EQ(quest.GetStatus(), E_TASK_INVALID) << "the mode is not entered";
    // The room leaves: it takes its room down and brings the loading state back to the screens.
    EXPECT_EQ(m_Room->GetAction(), CSingleRoom::ACTION_LEAVE);
    EXPECT_EQ(m_Room->GetStatus(), E_TASK_ACTIVE) << "the room runs next";
    EXPECT_EQ(m_Loading->m_nLoadingKind, CLoadingState::KIND_QUEST_BACK);

    // As the room's end schedules it: the screens load and take over.
    Unschedule(*m_Room);
    m_Loading->BuildScreen(true);
    m_Loading->ResetStep();
    ASSERT_TRUE(RunLoading());
    EXPECT_EQ(GUIState()->GetStatus(), E_TASK_ACTIVE) << "the GUI state runs next";
    ExpectTheScreensSayWhy();
}

TEST_F(LoadingFailedBuild, ARoomMatchOnAMapWithoutADescriptionLoadsTheScreensAtOnceAndTheySayWhy) {
    GameMode game;
    SetUpPassage(MODE_NORMAL, CLoadingState::KIND_MATCH);
    ASSERT_TRUE(RunLoading()) << "the build was polled for ever; progress " << m_Loading->m_nProgress;
    EXPECT_TRUE(m_Reports.Contains("map 999 gives no scene to build")) << m_Reports.Text();
    EXPECT_EQ(game.m_pStageData, nullptr);
    EXPECT_EQ(game.GetStatus(), E_TASK_INVALID) << "the mode is not entered";
    EXPECT_EQ(m_Loading->m_nLoadingKind, CLoadingState::KIND_BACK);
    EXPECT_EQ(m_Loading->GetGaugeFraction(), 1.0f) << "the screens loaded under the gauge";
    EXPECT_EQ(GUIState()->GetStatus(), E_TASK_ACTIVE) << "the GUI state runs next";
    ExpectTheScreensSayWhy();
}

// A mode that says why its stage cannot be played (a file its check could not read): the screens
// tell the player that reason with the message.
class CFailingBuild : public CLoadingModeHooks {
public:
    int32_t BuildStage(int32_t) override { return 0; }
    bool BuildFailed(int32_t) override { return true; }
    std::string BuildFailure(int32_t) override {
        return "the pitch's collision map pitch.ovc cannot be read";
    }
};

TEST_F(LoadingFailedBuild, TheScreensTellTheReasonTheModeGivesForAStageThatCannotBePlayed) {
    GameMode game;
    CFailingBuild failing;
    CLoadingModeHooks& installed = LoadingModes();
    SetLoadingModeHooks(&failing);
    SetUpPassage(MODE_NORMAL, CLoadingState::KIND_MATCH);
    const bool left = RunLoading();
    SetLoadingModeHooks(&installed);
    ASSERT_TRUE(left) << "the build was polled for ever; progress " << m_Loading->m_nProgress;
    EXPECT_EQ(m_Loading->m_nLoadingKind, CLoadingState::KIND_BACK);
    ExpectTheScreensSayWhy();
    EXPECT_NE(platform::Utf16ToUtf8(gui::Text("gui_message_text"))
                  .find("(the pitch's collision map pitch.ovc cannot be read)"),
              std::string::npos)
        << platform::Utf16ToUtf8(gui::Text("gui_message_text"));
}

}  // namespace
