// The in-match panels built into the GUI from the demo data's layouts, as the builder builds
// them into a mode's slots: each panel opened and closed through the mode, its windows looked
// up by the names it uses, and its buttons fired as the GUI fires them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/GUIState.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/TipsPanel.h"
#include "gui/shared/WidgetSheet.h"
#include "hud/BroadcastPanel.h"
#include "hud/CamcorderPanel.h"
#include "hud/CoopGuidePanel.h"
#include "hud/GameMessageBox.h"
#include "hud/HudBuilder.h"
#include "hud/HudTips.h"
#include "hud/ItemBar.h"
#include "hud/PracticePanels.h"
#include "hud/QuestResultPanel.h"
#include "hud/TutorialPanel.h"
#include "kernel/event.h"
#include "modes/GameMode.h"
#include "state/GameContext.h"
#include "system/GuiIconSchemeHost.h"

namespace {

class HudPanels : public guitest::GuiStage {
protected:
    void SetUp() override {
        GuiStage::SetUp();
        if (HasFatalFailure()) return;
        Hud_Install();
    }
    void TearDown() override {
        m_pMode.reset();
        Hud_Uninstall();
        if (SYSTEMINFO != nullptr) {
            SYSTEMINFO->m_IsCoop = false;
            SYSTEMINFO->m_ModeType = 0;
        }
        GuiStage::TearDown();
    }
    template <class Mode>
    Mode& Start(int32_t type, bool replay = false) {
        SYSTEMINFO->m_ModeType = type;
        Mode* mode = new Mode();
        m_pMode.reset(mode);
        CHudBuilder::BuildPanels(*mode, replay);
        return *mode;
    }
    template <class T>
    T* Panel(int slot) {
        return MatchPanel_As<T>(m_pMode->Panels().m_Panels[slot].m_pPanel);
    }
    static void Fire(const std::string& window, uint32_t button = 0) {
        FireMouse(window, "MouseClick", button);
    }
    static void FireMouse(const std::string& window, const char* event, uint32_t button = 0,
                          ORVOGUI::CVector2 at = ORVOGUI::CVector2(0.0f, 0.0f)) {
        ORVOGUI::CWindow* target =
            ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(window.c_str()));
        ASSERT_NE(target, nullptr) << window;
        ORVOGUI::CMouseEventArgs args(target);
        args.m_nButton = button;
        args.m_Position = at;
        target->FireEvent(ORVOGUI::StringFromUTF8(event), args, ORVOGUI::StringFromUTF8("Window"));
    }
    // The frame drawn and every shown window's own pixels, by name.
    std::map<std::string, int64_t> OwnPixels() {
        Draw();
        CWidgetSheet sheet;
        EXPECT_TRUE(sheet.Measure());
        std::map<std::string, int64_t> own;
        for (const CSheetWidget& widget : sheet.m_Widgets) own[widget.m_strName] = widget.m_nOwnPixels;
        return own;
    }
    static bool Shown(const char* window) {
        ZURIRURI::CWidget widget = ZURIRURI::GetWidget(window);
        return widget.IsValid() && widget.IsVisible(true);
    }
    static ORVO_UEvent Key(uint8_t code) {
        ORVO_UEvent event = {};
        event.key.scan_code = code;
        return event;
    }

    std::unique_ptr<CMatchMode> m_pMode;
};

TEST_F(HudPanels, TheMessageBoxShowsOneMessageAndClosesByItsKind) {
    GameMode& mode = Start<GameMode>(MODE_NORMAL);
    CGameMessageBox* box = Panel<CGameMessageBox>(17);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(Shown("gui_game_message"));
    mode.Panels().ShowNotice(u"Peer lags", 0, "", 0);
    EXPECT_TRUE(Shown("gui_game_message"));
    EXPECT_TRUE(Shown("game_message_ok"));
    EXPECT_FALSE(Shown("game_message_yesno"));
    EXPECT_EQ(box->GetText(), u"Peer lags");
    // A kind-0 notice may be replaced; the kind 6 question then refuses a new one.
    mode.Panels().ShowNotice(u"Quit replay?", 6, "", 1);
    EXPECT_EQ(box->GetNoticeKind(), 6);
    EXPECT_TRUE(Shown("game_message_yesno"));
    mode.Panels().ShowNotice(u"Other", 2, "", 0);
    EXPECT_EQ(box->GetText(), u"Quit replay?");
    mode.Panels().HideNotice(5);  // an old request of another kind closes nothing
    EXPECT_TRUE(Shown("gui_game_message"));
    Fire("game_message_no", 1);  // the right button does nothing
    EXPECT_TRUE(Shown("gui_game_message"));
    Fire("game_message_no");
    EXPECT_FALSE(Shown("gui_game_message"));
    EXPECT_EQ(box->GetNoticeKind(), 0);
    // While shown no key-up goes on; Enter closes a kind-0 notice.
    mode.Panels().ShowNotice(u"Peer lags", 0, "", 0);
    ORVO_UEvent other = Key(30), enter = Key(28);
    EXPECT_FALSE(mode.Panels().m_Panels[17].m_pPanel->OnKeyUp(&other));
    EXPECT_TRUE(Shown("gui_game_message"));
    EXPECT_FALSE(mode.Panels().m_Panels[17].m_pPanel->OnKeyUp(&enter));
    EXPECT_FALSE(Shown("gui_game_message"));
}

TEST_F(HudPanels, TheBroadcastBannerSlidesInHoldsAndLeavesForTheNextGoal) {
    GameMode& mode = Start<GameMode>(MODE_NORMAL);
    CGameBroadcastPanel* panel = Panel<CGameBroadcastPanel>(2);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(mode.Panels().m_Panels[2].m_bActive);
    CBroadcastNotice first;
    first.m_Goals = 2;
    first.m_CareerGoals = 42;
    panel->AddNotice(first);
    panel->Update();
    EXPECT_EQ(panel->GetState(CGameBroadcastPanel::RIGHT), CGameBroadcastPanel::SLIDE_IN);
    EXPECT_EQ(panel->GetShowCount(), 1);
    EXPECT_TRUE(Shown("game_broadcast_right_top"));
    EXPECT_FALSE(Shown("game_broadcast_right_top_special"));
    EXPECT_FALSE(Shown("game_broadcast_right_bottom"));  // no assister
    EXPECT_STREQ(ZURIRURI::GetWidget("gui_numbig_rt").GetProperty("Image"),
                 "set:broadcast_04 image:numbig_2");
    EXPECT_STREQ(ZURIRURI::GetWidget("gui_numsmall_rt_1").GetProperty("Image"),
                 "set:broadcast_04 image:numsmall_4");
    int steps = 0;
    while (panel->GetState(CGameBroadcastPanel::RIGHT) == CGameBroadcastPanel::SLIDE_IN) {
        panel->Update();
        ASSERT_LT(++steps, 20);
    }
    EXPECT_EQ(steps, 9);  // eight moves in, then the turn to holding
    EXPECT_NEAR(ZURIRURI::GetWidget("game_broadcast_right_top").GetPosition(false).x, panel->GetRightX(),
                1e-4f);
    // A second goal cuts the hold short: the first leaves, the second comes in after it parks.
    CBroadcastNotice own;
    own.m_OwnGoal = 1;
    panel->AddNotice(own);
    panel->Update();
    EXPECT_EQ(panel->GetState(CGameBroadcastPanel::RIGHT), CGameBroadcastPanel::LEAVE);
    steps = 0;
    while (panel->GetShowCount() < 2) {
        panel->Update();
        ASSERT_LT(++steps, 20);
    }
    EXPECT_TRUE(Shown("game_broadcast_right_top_special"));
    EXPECT_FALSE(Shown("game_broadcast_right_top"));
    // A player's goal statistic queues a notice with the scorer's name; the assist of the same
    // frame joins it.
    CMatchEntry striker;
    striker.m_CharacterId = 77;
    striker.m_strName = OrvoWString(u"Striker");
    mode.m_Setup.m_Players[3] = striker;
    const size_t queued = panel->NoticeCount();
    Hud_Builder().OnScoreCounter(mode, 0, 1, 77);
    ASSERT_EQ(panel->NoticeCount(), queued + 1);
    EXPECT_EQ(panel->LastNotice()->m_strScorer, u"Striker");
    Hud_Builder().OnScoreCounter(mode, 1, 2, 77);
    EXPECT_EQ(panel->LastNotice()->m_Assists, 2);
    EXPECT_EQ(panel->LastNotice()->m_strAssister, u"Striker");
    // An own goal queues the own-goal banner.
    Hud_Builder().OnScoreCounter(mode, 6, 1, 77);
    ASSERT_EQ(panel->NoticeCount(), queued + 2);
    EXPECT_EQ(panel->LastNotice()->m_OwnGoal, 1);
    EXPECT_EQ(panel->LastNotice()->m_strScorer, u"Striker");
    // Closing the slot hides the panel.
    mode.Panels().SetPanelShown(2, false);
    EXPECT_FALSE(Shown("gui_game_broadcast"));
}

// A goal's banner names its scorer and assister from the match's players, computer players
// among them; only a seat nobody plays keeps "can't find player".
TEST_F(HudPanels, TheGoalBannerNamesComputerScorersAndAssisters) {
    GameMode& mode = Start<GameMode>(MODE_NORMAL);
    CGameBroadcastPanel* panel = Panel<CGameBroadcastPanel>(2);
    ASSERT_NE(panel, nullptr);
    CMatchEntry computer;
    computer.m_bComputer = true;
    computer.m_strName = OrvoWString(u"Robo");
    mode.m_Setup.m_Players[3] = computer;
    panel->AddGoalNotice(1, 0, 3, -1, 0);
    ASSERT_NE(panel->LastNotice(), nullptr);
    EXPECT_EQ(panel->LastNotice()->m_strScorer, u"Robo");
    panel->AddAssistToLastNotice(1, 3);
    EXPECT_EQ(panel->LastNotice()->m_strAssister, u"Robo");
    panel->AddGoalNotice(1, 0, 5, -1, 0);
    EXPECT_EQ(panel->LastNotice()->m_strScorer, u"can't find player");
}

TEST_F(HudPanels, ThePracticePanelCountsGoalsAndHoldsKeysWhileItAsks) {
    PracticeMode& mode = Start<PracticeMode>(MODE_PRACTICE);
    CGamePracticePanel* panel = Panel<CGamePracticePanel>(3);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown("gui_game_practice"));
    EXPECT_STREQ(ZURIRURI::GetWidget("game_practice_1_2").GetProperty("Image"), "set:practice_01 image:0");
    // The practice's goals reach the panel at the mode's next frame.
    mode.m_Goals = 2;
    Hud_Builder().OnFrame(mode);
    EXPECT_EQ(panel->GetGoals(), 2u);
    EXPECT_STREQ(ZURIRURI::GetWidget("game_practice_1_2").GetProperty("Image"), "set:practice_01 image:2");
    for (int i = 2; i < 9; ++i) panel->AddGoal();
    EXPECT_STREQ(ZURIRURI::GetWidget("game_practice_1_2").GetProperty("Image"), "set:practice_01 image:9");
    panel->AddGoal();
    EXPECT_FALSE(Shown("game_practice_1_2"));
    EXPECT_STREQ(ZURIRURI::GetWidget("game_practice_2_2").GetProperty("Image"), "set:practice_01 image:1");
    EXPECT_STREQ(ZURIRURI::GetWidget("game_practice_2_1").GetProperty("Image"), "set:practice_01 image:0");
    ORVO_UEvent key = Key(30);
    EXPECT_TRUE(m_pMode->Panels().m_Panels[3].m_pPanel->OnKeyUp(&key));
    Fire("game_practice_stop", 1);
    EXPECT_FALSE(panel->IsQuestionOpen());
    Fire("game_practice_stop");
    EXPECT_TRUE(panel->IsQuestionOpen());
    EXPECT_TRUE(Shown("game_practice_message_yes"));
    EXPECT_FALSE(m_pMode->Panels().m_Panels[3].m_pPanel->OnKeyUp(&key));
    Fire("game_practice_message_no", 1);  // keeps the question but gives keys back
    EXPECT_TRUE(Shown("game_practice_message_yes"));
    EXPECT_TRUE(m_pMode->Panels().m_Panels[3].m_pPanel->OnKeyUp(&key));
    Fire("game_practice_message_no");
    EXPECT_FALSE(Shown("game_practice_message_yes"));
}

TEST_F(HudPanels, TheTutorialBookTurnsPastTheSkippedSpreadAndOpensByItsTabs) {
    PracticeMode& mode = Start<PracticeMode>(MODE_PRACTICE);
    CGameTutorialPanel* book = Panel<CGameTutorialPanel>(4);
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(mode.Panels().m_Panels[4].m_bActive);
    Fire("game_practice_tutorial");  // the practice panel opens it at the cover
    ASSERT_TRUE(mode.Panels().m_Panels[4].m_bActive);
    EXPECT_TRUE(Shown("gui_game_tutorial"));
    EXPECT_TRUE(Shown("gui_tutorial_cover01_left_title"));
    CMatchPanel& slot = *mode.Panels().m_Panels[4].m_pPanel;
    ORVO_UEvent right = Key(205), up = Key(30);
    EXPECT_FALSE(slot.OnKeyEvent(&right));
    EXPECT_FALSE(slot.OnKeyUp(&up));
    EXPECT_TRUE(book->IsTurning());
    const float width = ZURIRURI::GetWidget("gui_tutorial_cover01_right").GetSize(true).width;
    for (int i = 0; i < 5; ++i) book->Update();
    EXPECT_LT(ZURIRURI::GetWidget("gui_tutorial_cover01_right").GetSize(true).width, width);
    EXPECT_FALSE(slot.OnKeyEvent(&right));  // ignored while turning
    for (int i = 0; i < 15; ++i) book->Update();
    EXPECT_FALSE(book->IsTurning());
    EXPECT_EQ(book->GetPage(), 2);
    EXPECT_FLOAT_EQ(ZURIRURI::GetWidget("gui_tutorial_cover01_right").GetSize(true).width, width);
    EXPECT_FALSE(Shown("gui_tutorial_cover01_left_title"));
    EXPECT_TRUE(Shown("gui_tutorial_control01_right_title"));
    EXPECT_EQ(book->GetChapter(), 1);
    slot.OnKeyEvent(&right);
    for (int i = 0; i < 20; ++i) book->Update();
    EXPECT_EQ(book->GetPage(), 6);  // not 4
    Fire("tutorial_label_fury");
    EXPECT_EQ(book->GetPage(), 8);
    EXPECT_TRUE(Shown("gui_tutorial_fury01_left_title"));
    EXPECT_FALSE(Shown("gui_tutorial_control03_left_title"));
    EXPECT_EQ(CGameTutorialPanel::PreviousSpread(6), 2);
    EXPECT_EQ(CGameTutorialPanel::NextSpread(26), -1);
    Fire("tutorial_close");
    EXPECT_FALSE(mode.Panels().m_Panels[4].m_bActive);
    EXPECT_FALSE(Shown("gui_game_tutorial"));
    EXPECT_TRUE(mode.m_bInputEnabled) << "the mouse steers the player again";
    // Escape puts it away too, and the mode's hot keys leave that Escape alone (no option menu).
    Fire("game_practice_tutorial");
    ASSERT_TRUE(mode.Panels().m_Panels[4].m_bActive);
    EXPECT_FALSE(mode.m_bInputEnabled) << "while the book is open the mouse steers no player";
    ORVO_UEvent escape = Key(1);
    mode.Panels().OnKeyboardKeyUp(&escape);
    EXPECT_FALSE(mode.Panels().m_Panels[4].m_bActive);
    EXPECT_FALSE(Shown("gui_game_tutorial"));
    EXPECT_TRUE(mode.Panels().WasKeyUpTaken(1));
    // A lost server's notice stands over the open book.
    Fire("game_practice_tutorial");
    mode.OnDisconnected(0);
    ASSERT_TRUE(mode.Panels().IsShown(17));
    std::map<std::string, int64_t> own = OwnPixels();
    EXPECT_GT(own["game_message_ok_button"], 0) << "the notice's OK is drawn over the book";
    EXPECT_GT(own["gui_tutorial_cover01_left_paper"], 0) << "the book is still open beside it";
}

// The book the menu's Help opens over the screens: the GUI state builds it from the practice's
// layout, passes it its key-ups (the arrows turn its pages, Escape closes it), its close button
// closes it, and a box the GUI opens meanwhile (the lost server's) stands over it.
TEST_F(HudPanels, TheMenusTutorialBookTurnsClosesByEscapeAndItsButtonAndLiesUnderTheGuisBox) {
    ASSERT_NE(GUIState(), nullptr);
    // The GUI takes keys once the log-on's entrance flight, which its camera takes up with the
    // first frame, has ended.
    Frame();
    ASSERT_TRUE(FramesUntil([] { return !GUIState()->IsCameraMoving(0); }));
    GUIState()->OpenTutorial();
    auto* book = dynamic_cast<CGameTutorialPanel*>(GUIState()->GetTutorialPanel());
    ASSERT_NE(book, nullptr);
    Frame();
    EXPECT_TRUE(Shown("gui_game_tutorial"));
    EXPECT_TRUE(Shown("gui_tutorial_cover01_right_line0"));
    ORVO_UEvent right = Key(205), escape = Key(1);
    GUIState()->DispatchKeyUp(&right);
    for (int i = 0; i < CGameTutorialPanel::kTurnFrames; ++i) Frame();
    EXPECT_EQ(book->GetPage(), 2);
    EXPECT_TRUE(Shown("gui_tutorial_control01_left_title"));
    GUIState()->DispatchKeyUp(&escape);
    Frame();
    EXPECT_EQ(GUIState()->GetTutorialPanel(), nullptr);
    EXPECT_FALSE(ZURIRURI::GetWidget("gui_game_tutorial").IsValid());
    GUIState()->OpenTutorial();
    Frame();
    EXPECT_TRUE(Shown("gui_tutorial_cover01_left_title")) << "the book opens at its cover again";
    Fire("tutorial_close");
    Frame();
    EXPECT_EQ(GUIState()->GetTutorialPanel(), nullptr);
    GUIState()->OpenTutorial();
    Frame();
    GUIState()->ShowMessageLocked(u"You are disconnected from server.", gui::MessageFont());
    std::map<std::string, int64_t> own = OwnPixels();
    EXPECT_GT(own["gui_message_mc_ok"], 0) << "the box's OK is drawn over the book";
    EXPECT_GT(own["gui_tutorial_cover01_left_paper"], 0) << "the book is still open beside it";
    GUIState()->CloseTutorial();
}

TEST_F(HudPanels, TheQuestObjectivesHideWithQAndAskBeforeAbandoning) {
    QuestMode& mode = Start<QuestMode>(MODE_QUEST);
    CQuestObjectivePanel* panel = Panel<CQuestObjectivePanel>(5);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(mode.Panels().m_Panels[5].m_bActive);
    int32_t operators[25], targets[25] = {};
    for (int32_t& op : operators) op = -1;
    operators[1] = 1;
    targets[1] = 2;
    panel->BuildList(operators, targets, 25);
    mode.m_Stats[1] = 1;
    panel->Update();
    EXPECT_TRUE(Shown("quest_object"));
    ORVO_UEvent q = Key(16);
    EXPECT_FALSE(mode.Panels().m_Panels[5].m_pPanel->OnKeyUp(&q));
    panel->Update();
    EXPECT_FALSE(Shown("quest_object"));
    // The result panel waits inactive for the mode's result step; shown, an abandoned quest
    // shows the failure side with the halfway sign, and Quit lets the mode go on.
    EXPECT_FALSE(mode.Panels().m_Panels[4].m_bActive);
    mode.m_bGivenUp = true;
    mode.Panels().SetPanelShown(4, true);
    CQuestResultPanel* result = Panel<CQuestResultPanel>(4);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->IsSuccess());
    EXPECT_TRUE(Shown("gui_questresult_failed_bg"));
    EXPECT_TRUE(Shown("gui_questresult_failed_halfway"));
    EXPECT_FALSE(Shown("gui_questresult_object_scrollbar"));
    Fire("gui_questresult_button_quit");
    EXPECT_FALSE(mode.Panels().m_Panels[4].m_bActive);
    std::string digits[4];
    CQuestResultPanel::RewardDigits(1205, digits);
    EXPECT_EQ(digits[0] + "|" + digits[3], "set:questsucceed_05 image:1|set:questsucceed_05 image:5");
    CQuestResultPanel::RewardDigits(0, digits);
    EXPECT_TRUE(digits[3].empty());
    EXPECT_STREQ(CQuestResultPanel::GradeImage(5), "set:questsucceed_05 image:s");
    Fire("gui_quest_objects_abort");
    EXPECT_EQ(Panel<CGameMessageBox>(17)->GetNoticeKind(), 7);
    panel->Hide();
    EXPECT_FALSE(Shown("gui_quest_objects"));
    // The question by what giving up costs: a free quest or one without a price loses nothing,
    // a paid one its full stars or half its coins; a price of another kind asks nothing.
    const struct {
        bool free;
        int32_t priceType, price, question;
    } questions[] = {{true, 1, 40, 45005},
                     {false, 1, 0, 45006},
                     {false, 0, 3, 45004},
                     {false, 1, 40, 45003},
                     {false, 7, 40, 0}};
    for (const auto& q : questions) {
        CQuestInfo quest;
        quest.Grades[0].Grade = 0;
        quest.Grades[0].Times = 0;
        quest.Grades[0].PriceType = q.priceType;
        quest.Grades[0].Price = q.price;
        EXPECT_EQ(CQuestObjectivePanel::QuitQuestion(quest, q.free), q.question)
            << q.free << " " << q.priceType << " " << q.price;
    }
}

// The longest line the demo's quests give fits a row of the objectives whole: a line cut at
// both ends loses its first words. Rows the quest gives no objective show nothing.
TEST_F(HudPanels, TheQuestObjectivesLinesFitTheirRows) {
    Start<QuestMode>(MODE_QUEST);
    CQuestObjectivePanel* panel = Panel<CQuestObjectivePanel>(5);
    ASSERT_NE(panel, nullptr);
    for (int row : {0, 6}) {
        ZURIRURI::CWidget line =
            ZURIRURI::GetWidget(("gui_quest_objects_text_" + std::to_string(row)).c_str());
        ASSERT_TRUE(line.IsValid()) << row;
        gui::SetTextW(line, u"- Keep the opponent's goals below 1. (0/1)");
        EXPECT_LE(line.GetTextExtent(), line.GetSize(true).width) << row;
    }
    panel->Update();
    EXPECT_FALSE(Shown("gui_quest_objects_text_6"));
}

// Each mode's panels load its scheme, which the stage's release unloads by its name, so that the
// next match loads it afresh.
TEST_F(HudPanels, EachModesSchemeGoesWithItsStage) {
    const struct {
        int32_t type;
        const char* scheme;
    } cases[] = {
        {MODE_NORMAL, "Game_Scheme"}, {MODE_PRACTICE, "Practise_Scheme"}, {MODE_QUEST, "Quest_Scheme"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        for (int match = 0; match < 2; ++match) {
            if (c.type == MODE_NORMAL)
                Start<GameMode>(c.type);
            else if (c.type == MODE_PRACTICE)
                Start<PracticeMode>(c.type);
            else
                Start<QuestMode>(c.type);
            EXPECT_TRUE(ZURIRURI::IsExistentScheme(c.scheme)) << match;
            m_pMode->ReleaseStage();
            EXPECT_FALSE(ZURIRURI::IsExistentScheme(c.scheme)) << match;
            m_pMode.reset();
        }
    }
}

TEST_F(HudPanels, TheItemBarLaysOutItsCellsAndKeepsOnlyInMatchItems) {
    GameMode& mode = Start<GameMode>(MODE_NORMAL);
    CGameItemBar* bar = Panel<CGameItemBar>(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(mode.Panels().m_Panels[1].m_bActive);
    EXPECT_TRUE(Shown("game_item_barbutton2_window"));
    EXPECT_FLOAT_EQ(ZURIRURI::GetWidget("game_item_barbutton1_window").GetAlpha(), 0.7f);
    EXPECT_FALSE(bar->IsButtonEnabled());
    // Without a local player the button stays off; indices outside the in-match items, or whose
    // icon does not load, leave their cells empty.
    bar->Update();
    EXPECT_FALSE(bar->IsButtonEnabled());
    bar->RefreshIcons({5000, 200000, 6500}, 3);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(bar->GetCell(n), 0) << n;
    EXPECT_TRUE(bar->GetIconList().empty());
    mode.Panels().SetPanelShown(1, false);
    EXPECT_FALSE(Shown("gui_game_item"));
}

// A practice's item bar holding what its player picked up (an ice cube and hot paste from the
// boxes, a crate a map's character dropped): each cell names the item's own icon and draws it,
// the three differ, and a cell holding another item draws another picture.
TEST_F(HudPanels, ThePracticesItemBarDrawsTheIconsOfTheHeldItems) {
    // The icons load as GUI schemes, as the game system has it.
    struct IconHost {
        IconHost() { InstallGuiIconSchemeHost(); }
        ~IconHost() { RemoveGuiIconSchemeHost(); }
    } host;
    PracticeMode& mode = Start<PracticeMode>(MODE_PRACTICE);
    ASSERT_TRUE(mode.Panels().m_Panels[1].m_bActive);
    CGameItemBar* bar = Panel<CGameItemBar>(1);
    ASSERT_NE(bar, nullptr);
    const int32_t held[CGameItemBar::kCells] = {6010, 6000, 7005};
    // A cell's pixels, in its label's box.
    auto cell = [this](int n) {
        const CPixelBox box = PixelBox(gui::Named("game_item_barbutton%d_label", n).c_str());
        std::vector<uint32_t> pixels;
        for (unsigned y = box.y; y < box.y + box.h; ++y)
            for (unsigned x = box.x; x < box.x + box.w; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    };
    Draw();
    std::vector<uint32_t> empty[CGameItemBar::kCells];
    for (int n = 0; n < CGameItemBar::kCells; ++n) empty[n] = cell(n);
    bar->RefreshIcons({held[0], held[1], held[2]}, CGameItemBar::kCells);
    Draw();
    Save("practice_item_bar.png");
    std::vector<uint32_t> shown[CGameItemBar::kCells];
    for (int n = 0; n < CGameItemBar::kCells; ++n) {
        SCOPED_TRACE(held[n]);
        EXPECT_EQ(bar->GetCell(n), held[n]);
        EXPECT_EQ(gui::ImageOf(gui::Named("game_item_barbutton%d_label", n)),
                  gui::Named("set:%05d image:%05d", held[n], held[n]));
        shown[n] = cell(n);
        EXPECT_GT(differing(shown[n], empty[n]), shown[n].size() / 2) << "the icon is not drawn";
    }
    EXPECT_EQ(bar->GetIconList().size(), 3u);
    // The boxes are as large: what differs is the pictures.
    EXPECT_GT(differing(shown[0], shown[1]), shown[0].size() / 4);
    EXPECT_GT(differing(shown[1], shown[2]), shown[1].size() / 4);
    bar->RefreshIcons({6011, held[1], held[2]}, CGameItemBar::kCells);
    Draw();
    EXPECT_GT(differing(cell(0), shown[0]), shown[0].size() / 8) << "another item, the same picture";
    EXPECT_EQ(bar->GetIconList().size(), 3u) << "the ice cube's icon given back";
}

TEST_F(HudPanels, TheReplayBarSetsSpeedsPausesAndAsksBeforeLeaving) {
    GameMode& mode = Start<GameMode>(MODE_NORMAL, true);
    EXPECT_EQ(mode.Panels().m_Panels[1].m_pPanel, nullptr);  // no item bar while a replay plays
    CGameCamcorderPanel* bar = Panel<CGameCamcorderPanel>(3);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(Shown("gui_camcorder_root"));
    EXPECT_FALSE(Shown("gui_camcorder_1x"));  // the current speed's button is hidden
    EXPECT_STREQ(ZURIRURI::GetWidget("gui_camera_mode").GetProperty("Image"),
                 "set:camcorder_01 image:camera_mode_v");
    Fire("gui_camcorder_4x");
    EXPECT_EQ(bar->GetSpeedIndex(), 2);
    ORVO_UEvent two = Key(3), space = Key(57), tab = Key(15);
    CMatchPanel& slot = *mode.Panels().m_Panels[3].m_pPanel;
    EXPECT_FALSE(slot.OnKeyUp(&two));
    EXPECT_EQ(bar->GetSpeedIndex(), 1);
    slot.OnKeyUp(&space);
    EXPECT_TRUE(bar->IsPaused());
    slot.OnKeyUp(&two);
    ORVO_UEvent four = Key(5);
    slot.OnKeyUp(&four);  // no speed change while paused
    EXPECT_EQ(bar->GetSpeedIndex(), 1);
    bar->Update();
    EXPECT_TRUE(Shown("gui_play_on"));
    EXPECT_FALSE(Shown("gui_pause"));
    slot.OnKeyUp(&tab);
    bar->Update();
    EXPECT_FALSE(Shown("gui_camcorder_root"));
    EXPECT_TRUE(Shown("gui_display_interface"));
    EXPECT_EQ(CGameCamcorderPanel::BarWidth(300, 600), 277.0f);
    EXPECT_EQ(CGameCamcorderPanel::BarWidth(300, 0), 0.0f);
    EXPECT_EQ(CGameCamcorderPanel::Step(0, false), 2);
    Fire("gui_exit");
    EXPECT_EQ(Panel<CGameMessageBox>(17)->GetNoticeKind(), 6);
}

TEST_F(HudPanels, TheCoopGuideFiresItsRuleByLevelAndStepsThroughItsPages) {
    SYSTEMINFO->m_IsCoop = true;
    Start<GameMode>(MODE_NORMAL);
    CGameCoopGuidePanel* panel = Panel<CGameCoopGuidePanel>(4);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(CGameCoopGuidePanel::IsEventSwitchOn());
    panel->SetControlLayout(0);
    CCoopGuideData& data = panel->Data();
    CCoGuiInfo page;
    page.Title = 1;
    page.StepCount = 2;
    page.Delay[0] = 3;
    page.Delay[1] = 2;
    data.m_CoGuis[5] = page;
    data.m_CoGuis[6] = CCoGuiInfo();  // a guide without steps
    CCoGuideInfo rule;
    rule.Event = 2;
    rule.Range1 = 2;
    rule.Range2 = 5;
    rule.Range3 = 9;
    rule.Times = 1;
    rule.Ratio = 100;
    rule.ContentCount = 1;
    rule.ContentIndex[0] = 6;
    rule.ContentRatio[0][0] = 100;
    data.m_CoGuides[1] = rule;
    rule.Times = 5;
    rule.ContentIndex[0] = 5;
    data.m_CoGuides[2] = rule;
    panel->OnMatchEvent(2, 1);  // one pass: below the first range
    EXPECT_EQ(panel->GetGuideId(), 0);
    // The second pass fires rule 1, whose guide has no step: its start cancels, its one time is
    // used, and rule 2 shows guide 5.
    panel->OnMatchEvent(2, 1);
    EXPECT_EQ(data.m_CoGuides[1].Times, 0);
    EXPECT_EQ(panel->GetGuideId(), 5);
    EXPECT_TRUE(Shown("gui_coop_right_guide"));
    EXPECT_FALSE(Shown("game_broadcast_right"));
    panel->OnMatchEvent(2, 1);  // counted while a guide shows, nothing evaluated
    EXPECT_EQ(panel->GetCounter(2), 3);
    EXPECT_EQ(data.m_CoGuides[2].Times, 4);
    for (int i = 0; i < 3; ++i) panel->Update();
    EXPECT_EQ(panel->GetStep(), 1);
    for (int i = 0; i < 2; ++i) panel->Update();
    EXPECT_EQ(panel->GetGuideId(), 0);
    EXPECT_FALSE(Shown("gui_coop_right_guide"));
    EXPECT_TRUE(Shown("game_broadcast_right"));
    EXPECT_EQ(CGameCoopGuidePanel::Level(rule, 4), 1);
    EXPECT_EQ(CGameCoopGuidePanel::Level(rule, 8), 2);
    EXPECT_EQ(CGameCoopGuidePanel::Level(rule, 9), 3);
    // Q cycles the key help under layout 0: hidden, the first picture, the second, hidden.
    EXPECT_FALSE(Shown("gui_coop_left_guide_label"));
    ORVO_UEvent q = Key(16);
    EXPECT_TRUE(m_pMode->Panels().m_Panels[4].m_pPanel->OnKeyUp(&q));
    EXPECT_STREQ(ZURIRURI::GetWidget("gui_coop_left_guide_label").GetProperty("Image"),
                 "set:coop_02 image:bg_0");
    m_pMode->Panels().m_Panels[4].m_pPanel->OnKeyUp(&q);
    m_pMode->Panels().m_Panels[4].m_pPanel->OnKeyUp(&q);
    EXPECT_FALSE(Shown("gui_coop_left_guide_label"));
    EXPECT_EQ(CGameCoopGuidePanel::EventCode(2, 1), 14);
    EXPECT_EQ(CGameCoopGuidePanel::KickCode(10, 1), 28);
    EXPECT_EQ(CGameCoopGuidePanel::EventCode(7, 0), 31);
}

TEST_F(HudPanels, TheMatchPanelsAndTheReplayBarDrawTheirButtonsLabelsAndPictures) {
    struct Case {
        bool replay;
        std::vector<const char*> windows;
    };
    const Case cases[] = {
        {false,
         {"game_sa_opensawnd", "game_sa_barbutton0", "game_sa_barbutton_bg2", "game_sa_key0", "game_sa_key2",
          "game_item_barbutton0", "game_item_ctrlkey", "game_item_barbutton0_window",
          "game_item_barbutton2_window"}},
        {true,
         {"gui_camcorder_bg_root", "gui_camcorder_2x", "gui_camcorder_half_x", "gui_pause", "gui_arrow_l_1",
          "gui_arrow_r_3", "gui_camera_target", "gui_camera_mode", "gui_camera", "gui_exit", "gui_help"}},
    };
    for (const Case& c : cases) {
        m_pMode.reset();
        Start<GameMode>(MODE_NORMAL, c.replay);
        const std::map<std::string, int64_t> own = OwnPixels();
        for (const char* window : c.windows) {
            const auto found = own.find(window);
            ASSERT_NE(found, own.end()) << window << " is not shown";
            EXPECT_GT(found->second, 50) << window << " draws nothing of its own";
        }
        Save(c.replay ? "replay_bar.png" : "match_bars.png");
    }
    // A goal's banner, slid in: its background, its big number and its career digits.
    m_pMode.reset();
    Start<GameMode>(MODE_NORMAL);
    CGameBroadcastPanel* broadcast = Panel<CGameBroadcastPanel>(2);
    ASSERT_NE(broadcast, nullptr);
    CBroadcastNotice goal;
    goal.m_Goals = 2;
    goal.m_CareerGoals = 42;
    broadcast->AddNotice(goal);
    for (int step = 0; step < 12; ++step) broadcast->Update();
    ASSERT_EQ(broadcast->GetState(CGameBroadcastPanel::RIGHT), CGameBroadcastPanel::HOLD);
    const std::map<std::string, int64_t> own = OwnPixels();
    for (const char* window :
         {"game_broadcast_right_top", "gui_numbig_rt", "gui_numsmall_rt_0", "gui_numsmall_rt_1"}) {
        const auto found = own.find(window);
        ASSERT_NE(found, own.end()) << window << " is not shown";
        EXPECT_GT(found->second, 20) << window << " draws nothing of its own";
    }
    Save("goal_banner.png");
}

// What the HUD knows of a match (its builder with the built HUD, the tips standing in the match's
// root, the co-op guide's event switch) belongs to the game's context: a game made beside it
// starts with none of it.
TEST_F(HudPanels, ANewGameContextKnowsNothingOfTheMatchsHud) {
    SYSTEMINFO->m_IsCoop = true;
    GameMode& mode = Start<GameMode>(MODE_NORMAL);
    ASSERT_NE(Panel<CGameCoopGuidePanel>(4), nullptr);
    Hud_Builder().OnSceneLinked(mode);
    ASSERT_TRUE(hudtips::IsAttached());
    ASSERT_TRUE(CGameCoopGuidePanel::IsEventSwitchOn());
    const CHudBuilder* builder = &Hud_Builder();
    {
        CGameContextScope next;
        EXPECT_FALSE(hudtips::IsAttached());
        EXPECT_FALSE(CGameCoopGuidePanel::IsEventSwitchOn());
        EXPECT_NE(&Hud_Builder(), builder);
        EXPECT_EQ(Hud_Builder().GetGuiView(), nullptr);
        EXPECT_EQ(Hud_Builder().GetHud().m_pScores[0], nullptr);
    }
    // The match's own game still has them.
    EXPECT_TRUE(hudtips::IsAttached());
    EXPECT_TRUE(CGameCoopGuidePanel::IsEventSwitchOn());
    EXPECT_EQ(&Hud_Builder(), builder);
    Hud_Builder().Release(mode);
    EXPECT_FALSE(hudtips::IsAttached());
}

TEST_F(HudPanels, TipZonesShowTheirTipsAndThePanelsKeepTheMouseOutsideFlag) {
    GameMode& mode = Start<GameMode>(MODE_NORMAL);
    Hud_Builder().OnSceneLinked(mode);
    ASSERT_TRUE(hudtips::IsAttached());
    EXPECT_EQ(ZURIRURI::GetWidget("gui_tips").GetParent().GetName(), std::string("gui_root"));
    auto frames = [&mode](int n) {
        for (int i = 0; i < n; ++i) Hud_Builder().OnFrame(mode);
    };
    auto tip = []() { return std::string(ZURIRURI::GetWidget("gui_tips_text").GetText()); };
    // The match runs: the tips of its clock, fury and camera say what they show now.
    mode.m_bLive = true;
    struct Case {
        const char* window;
        int32_t tip;
        const char* text;  // null: a text of the data's table
    };
    const Case cases[] = {{"game_tips_clock", 82, "Time Left: 0s"},
                          {"game_tips_fury_2", 89, "Fury: 0%"},
                          {"game_tips_focal", 90, "Camera Focus [F2]: Auto"},
                          {"game_tips_camera", 91, "Camera Mode [F1]: Vertical"},
                          {"game_tips_power", 84, nullptr},
                          {"game_sa_barcheckbox1", 86, nullptr},
                          {"game_sa_opensawnd", 88, nullptr},
                          {"game_item_barbutton0", 83, nullptr}};
    CTipsPanel* tips = GlobalGUI()->GetTipsPanel();
    for (const Case& c : cases) {
        EXPECT_TRUE(mode.m_bInputEnabled) << c.window;
        FireMouse(c.window, "MouseEnter", ORVOGUI::CMouseEventArgs::E_NO_BUTTON,
                  ORVOGUI::CVector2(300.0f, 300.0f));
        EXPECT_FALSE(mode.m_bInputEnabled) << "over " << c.window;
        EXPECT_EQ(tips->m_nTip, c.tip) << c.window;
        frames(CTipsPanel::kDelay - 1);
        EXPECT_FALSE(Shown("gui_tips_root")) << "the tip waits while the mouse rests: " << c.window;
        frames(2);
        EXPECT_TRUE(Shown("gui_tips_root")) << c.window;
        if (c.text != nullptr) {
            EXPECT_EQ(tip(), std::string(c.text) + "\n") << c.window;
        }
        FireMouse(c.window, "MouseLeave", ORVOGUI::CMouseEventArgs::E_NO_BUTTON);
        EXPECT_TRUE(mode.m_bInputEnabled) << "off " << c.window;
        frames(1);
        EXPECT_FALSE(Shown("gui_tips_root")) << "after leaving " << c.window;
    }
    // The pointer itself, moved through the GUI over a tip zone and off it again: the tips'
    // window over the match lets it reach the zone.
    auto move = [](int x, int y) {
        ORVO_UEvent event = {};
        event.type = E_BE_M_MOVE;
        event.mmove.x = x;
        event.mmove.y = y;
        ZURIRURI::InjectEvent(reinterpret_cast<const ORVOGUI::UEvent*>(&event));
        ZURIRURI::Update();
    };
    move(10, 300);
    move(359, 571);  // the kick gauge's zone
    EXPECT_FALSE(mode.m_bInputEnabled) << "the pointer over the kick gauge";
    EXPECT_EQ(tips->m_nTip, 84);
    move(400, 300);
    EXPECT_TRUE(mode.m_bInputEnabled) << "the pointer over the pitch";
    // The special actions' window and its scroll bar take the mouse too.
    for (const char* window : {"game_sa_upicon0", "game_sa_scrollbar"}) {
        FireMouse(window, "MouseEnter", ORVOGUI::CMouseEventArgs::E_NO_BUTTON);
        EXPECT_FALSE(mode.m_bInputEnabled) << window;
        FireMouse(window, "MouseLeave", ORVOGUI::CMouseEventArgs::E_NO_BUTTON);
        EXPECT_TRUE(mode.m_bInputEnabled) << window;
    }
    Hud_Builder().Release(mode);
    EXPECT_FALSE(hudtips::IsAttached());
    EXPECT_EQ(ZURIRURI::GetWidget("gui_tips").GetParent().GetName(), std::string("gui_global_root"));
}

}  // namespace
