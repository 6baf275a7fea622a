// The progression screens against the local server: the network client logs on, the screens
// send their requests through it, and the answers come back through the client's handlers and
// the GUI's screens, as in play.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/gui/progress/ProgressStage.h"
#include "gui/GUIState.h"
#include "gui/GuiScreens.h"
#include "gui/progress/StageQuest.h"
#include "gui/progress/StageSkill.h"
#include "gui/progress/StageStatus.h"
#include "gui/progress/StageTC.h"
#include "gui/shared/ProgressAccount.h"
#include "kernel/event.h"
#include "platform/Report.h"
#include "support/ServerTestSupport.h"
#include "system/DeferredEventTask.h"

namespace {

// Each test logs on through Play, works a screen by firing its window events or calling its
// handlers, and then waits in Until for the answer to show in the account data, the quest table or
// the server's log. The screens are installed for m_pLive, which talks to the local server, and
// not for the base class's client on the fake port. Account and quest data live in the global
// SYSTEMINFO, so Play has to put the character's number and stars there before the log-on.
class ProgressServer : public progresstest::ProgressStage {
protected:
    void SetUp() override {
        // The base goes first because it sets up the GUI and selects slot 0, which Selected()
        // relies on.
        ProgressStage::SetUp();
        m_pServer = std::make_unique<orvotest::LocalServer>();
        m_pLive = std::make_unique<CGameClient>(nullptr);
        Gui_InstallScreens(m_pLive.get());
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the client goes before the server it is
        // connected to, and both before the base ends the GUI.
        m_pLive.reset();
        m_pServer.reset();
        ProgressStage::TearDown();
    }

    // One turn steps the server, then the client's frame, then the deferred events if the client
    // has any. The tests run these steps nowhere else, so what they check straight after a Fire is
    // the state before the server's answer.
    bool Until(const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                m_pServer->Step();
                m_pLive->UpdateFrame();
                if (m_pLive->DeferredEvents() != nullptr) m_pLive->DeferredEvents()->Run();
            },
            done);
    }
    // Logs on as player1 and picks a character; the account's character stands in slot 0 with
    // the stars the server's data gives it, as the character screen would have left it.
    void Play(uint32_t character, uint16_t stars) {
        // Slot 0's number stands in the account header and again at the start of the character's
        // data. The base wrote 5001 to both, so a test that plays 5002 needs both replaced.
        Block_WriteI32(SYSTEMINFO->m_Account.m_Header, 4, int32_t(character));
        Block_WriteI32(Own().m_Data, 0, int32_t(character));
        Own().SetStars(stars);
        m_pLive->SetServer("127.0.0.1", m_pServer->Port(), 0, 3, 0, 0.7f);
        m_pLive->Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Until([&] { return m_pServer->Logged("account 'player1' on line as user"); }));
        bool selected = false;
        // Both requests go out without waiting in between; the wait below covers the two answers.
        m_pLive->SendSelectCharacter(character);
        m_pLive->SendGetCharacterItems(character);
        ASSERT_TRUE(Until([&] {
            // The log line is remembered once seen, so the line and the first inventory object may
            // come in different turns.
            selected = selected || m_pServer->Logged("plays character " + std::to_string(character));
            return selected && Own().m_Inventory.size() > 0;
        }));
    }
    CAccountChar& Selected() { return *SYSTEMINFO->m_Account.GetSelectedChar(); }
    // Gives the object's id, which the bag tabs hold, for an item number. 0 means the item is not
    // in the inventory, and the tests wait on that.
    uint32_t ObjectOfItem(int32_t item) {
        for (const auto& [id, object] : Selected().m_Inventory)
            if (object.GetItemId() == item) return id;
        return 0;
    }

    std::unique_ptr<orvotest::LocalServer> m_pServer;
    std::unique_ptr<CGameClient> m_pLive;
    platform::ReportSilencer m_Silencer;
};

TEST_F(ProgressServer, TheQuestRecordFillsTheQuestList) {
    for (int32_t index : {1, 2}) {
        CQuestInfo& quest = SYSTEMINFO->m_QuestTable[index];
        quest.QuestIndex = index;
        quest.Hmax = quest.Bmax = quest.Lmax = quest.Fmax = 50;
    }
    Play(5001, 2);
    GUIState()->ChangeStage(STAGE_QUEST, 0);
    m_pLive->SendGetQuestRecord(5001);
    ASSERT_TRUE(Until([&] { return SYSTEMINFO->m_QuestTable[1].m_ProgressValue == 2; }));
    EXPECT_EQ(SYSTEMINFO->m_QuestTable[2].m_ProgressValue, -1)
        << "a quest the record leaves out has none yet";
    EXPECT_EQ(progress::FreeQuestsLeft(Selected()), 1);
    EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), 100);
}

TEST_F(ProgressServer, MovesAreEquippedAndRemovedThroughTheServer) {
    Play(5002, 0);
    // Play is content with the first object in the inventory, so the two moves this test needs are
    // waited for here.
    ASSERT_TRUE(Until([&] { return ObjectOfItem(30001) != 0 && ObjectOfItem(30002) != 0; }));
    const uint32_t spin = ObjectOfItem(30001);
    CStageSkill& screen = *GUIState()->GetStageAs<CStageSkill>(STAGE_SKILL);
    GUIState()->ChangeStage(STAGE_SKILL, 3);
    GUIState()->ApplyStageVisibility();
    // The keys inside this tab are places and the values object ids: cell skill_select0 is 100,
    // skill_select6 is 106, and the equipped slot skill_say_sa0 is 14, which is not the tab's own
    // number 14.
    ASSERT_EQ(Selected().m_BagTabs[14].at(100), spin);

    // A right click equips to the first free slot; the answer opens the gate again.
    ZURIRURI::CWidget cell = gui::Widget("skill_select0");
    const ORVOGUI::CVector2 at = cell.GetPosition(true);
    Fire("skill_select0", "MouseEnter");
    Fire("skill_select0", "MouseClick", 1, at.x + 2, at.y + 2);
    EXPECT_FALSE(screen.IsGateOpen());
    ASSERT_TRUE(Until([&] { return screen.IsGateOpen(); }));
    EXPECT_EQ(Selected().m_BagTabs[14].count(100), 0u);
    EXPECT_EQ(Selected().m_BagTabs[14].at(14), spin);

    // Dragging it back onto an empty cell removes it there.
    ORVO_UEvent drag{};
    // The drag event is all zero and names no window, so the screen learns source and target from
    // the MouseEnter events. The slot must be entered before the drag starts and the cell before
    // it ends.
    Fire("skill_say_sa0", "MouseEnter");
    screen.OnMouseDragStart(&drag);
    Fire("skill_say_sa0", "MouseLeave");
    Fire("skill_select6", "MouseEnter");
    screen.OnMouseDragEnd(&drag);
    ASSERT_TRUE(Until([&] { return Selected().m_BagTabs[14].count(106) == 1; }));
    EXPECT_EQ(Selected().m_BagTabs[14].at(106), spin);
    EXPECT_EQ(Selected().m_BagTabs[14].count(14), 0u);
    EXPECT_EQ(screen.GetSelection(), 14) << "the answer leaves the selection on the emptied slot";
}

TEST_F(ProgressServer, TrainingRaisesBothAttributesOfTheGroupAndSpendsTheStars) {
    Play(5001, 2);
    CStageTC& screen = *GUIState()->GetStageAs<CStageTC>(STAGE_TC);
    GUIState()->ChangeStage(STAGE_TC, 3);
    GUIState()->ApplyStageVisibility();
    GUIState()->ApplyStageVisibility();
    ASSERT_TRUE(screen.GetGroup(0).canLevelUp);
    Fire("tc_levelup", "MouseClick");
    Fire("tc_message_yes", "MouseClick");
    // Leaving level 0 costs nothing, as the level table says.
    ASSERT_TRUE(Until([&] { return progress::CodeLevel(Selected(), 10) == 1; }));
    // Codes 10 and 2 form the trained group and rise together from 0 to 1; codes 1 and 3 lie
    // outside it and must stay at 0.
    EXPECT_EQ(progress::CodeLevel(Selected(), 2), 1);
    EXPECT_EQ(progress::CodeLevel(Selected(), 1), 0);
    EXPECT_EQ(progress::CodeLevel(Selected(), 3), 0);
    EXPECT_EQ(Selected().GetStars(), 2);
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitSecond, 0u);
}

TEST_F(ProgressServer, TheStatusCommentReachesTheServer) {
    Play(5001, 2);
    GUIState()->ChangeStage(STAGE_STATUS, 0);
    Fire("gui_button_edit", "MouseClick");
    gui::SetTextW(gui::Widget("statue_self_comment_text"), u"Both feet now");
    Fire("gui_button_comment_ok", "MouseClick");
    // "Both feet now" is 13 characters with its two blanks, so the server counts characters and
    // not the bytes of the UTF-16 text, which would be 26.
    ASSERT_TRUE(
        Until([&] { return m_pServer->Logged("character 5001 has a new self comment of 13 characters"); }));
    EXPECT_EQ(progress::SelfComment(Own()), u"Both feet now");
    GUIState()->GetStageAs<CStageStatus>(STAGE_STATUS)->Close();
}

}  // namespace
