/*
 * Runs two panels that read and steer the current match mode. The practice panel counts goals,
 * draws them as digit images and asks before stopping; m_bQuestionOpen holds back keys and the
 * mouse while it asks. The quest panel builds its entries once in OnCreate, then Update copies
 * live statistics into them and rewrites the rows while m_bShown is set. The mode is looked up at
 * each use, and the quest panel also casts it, so a match of another kind gives it null.
 */
#include "hud/PracticePanels.h"

#include <cstdio>

#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/QuestTables.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiWidgets.h"
#include "hud/HudText.h"
#include "hud/HudTips.h"
#include "hud/QuestResultPanel.h"
#include "hud/SABar.h"
#include "kernel/event.h"
#include "match/MatchMode.h"
#include "modes/GameMode.h"
#include "system/GameClient.h"

namespace {

using gui::MessageFont;

// The panel slot of the book that the tutorial button opens.
constexpr int kTutorialSlot = 4;

// The order must match the indices DigitsFor fills: 0 for a one-digit count, 1 and 2 for the units
// and tens of a two-digit one, 3 to 5 for hundreds, tens and units.
const char* const kPracticeDigits[6] = {"game_practice_1_2", "game_practice_2_1", "game_practice_2_2",
                                        "game_practice_3_0", "game_practice_3_1", "game_practice_3_2"};

}  // namespace

// ---- Practice panel ----

CGamePracticePanel::CGamePracticePanel() {
    static const CStageHandlerEntry<CGamePracticePanel> kHandlers[] = {
        {"onMouseEnter", &CGamePracticePanel::OnMouseEnter},
        {"onMouseLeave", &CGamePracticePanel::OnMouseLeave},
        {"onClickPracticeStop", &CGamePracticePanel::OnClickStop},
        {"onClickTutorial", &CGamePracticePanel::OnClickTutorial},
        {"onClickMessageNo", &CGamePracticePanel::OnClickNo},
        {"onClickMessageYes", &CGamePracticePanel::OnClickYes}};
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

void CGamePracticePanel::OnCreate() {
    CStageBase::OnCreate();
    // The count restarts here and not in OnEnter, so entering the panel again keeps the goals.
    m_Goals = 0;
    ZURIRURI::CMultiLineEditboxWidget text = gui::Widget("game_practice_message_text");
    if (text.IsValid()) {
        gui::SetTextW(text, hudtext::Text(2000));
        text.SetFont(MessageFont());
        text.SetReadOnly(true);
    }
    gui::Widget("game_practice_goals").SetBasePointAlignment(ORVOGUI::E_BP_CENTER_TOP);
    gui::Widget("game_practice_buttons").SetBasePointAlignment(ORVOGUI::E_BP_LEFT_TOP);
    gui::Widget("game_practice_message").SetBasePointAlignment(ORVOGUI::E_BP_CENTER_CENTER);
}

void CGamePracticePanel::OnEnter(int argument) {
    ShowStopQuestion(false);
    m_bQuestionOpen = false;
    m_nEnterArg = argument;
}

// While the stop question is open the answer 0 keeps every key from going further.
int CGamePracticePanel::OnKeyUp(ORVO_UEvent*) {
    return m_bQuestionOpen ? 0 : 1;
}

void CGamePracticePanel::AddGoal() {
    ++m_Goals;
    ShowGoals();
}

// Each length of number has its own widgets, so only one group is filled: 7 sets digits[0] to "7";
// 42 sets digits[1] to "2" and digits[2] to "4"; 305 sets digits[3] to digits[5] to "3", "0", "5".
// From 1000 on all six stay empty and the result is false.
bool CGamePracticePanel::DigitsFor(uint32_t n, std::string (&digits)[6]) {
    for (std::string& digit : digits) digit.clear();
    if (n >= 1000) return false;
    if (n < 10) {
        digits[0] = std::to_string(n);
    } else if (n < 100) {
        digits[1] = std::to_string(n % 10);
        digits[2] = std::to_string(n / 10);
    } else {
        digits[5] = std::to_string(n % 10);
        digits[4] = std::to_string((n / 10) % 10);
        digits[3] = std::to_string(n / 100);
    }
    return true;
}

void CGamePracticePanel::ShowGoals() {
    std::string digits[6];
    // A count of 1000 or more returns before any widget is touched, so the display stays at 999.
    if (!DigitsFor(m_Goals, digits)) return;
    for (int i = 0; i < 6; ++i) {
        ZURIRURI::CWidget widget = gui::Widget(kPracticeDigits[i]);
        // Empty digits hide their widgets, which clears the shorter group: going from 9 to 10
        // hides the first widget and shows the next two.
        widget.SetVisible(!digits[i].empty());
        if (!digits[i].empty()) gui::SetImage(widget, "set:practice_01 image:" + digits[i]);
    }
}

void CGamePracticePanel::ShowStopQuestion(bool shown) {
    for (const char* name :
         {"game_practice_message_text", "game_practice_message_bg", "game_practice_message_yes",
          "game_practice_message_no", "game_practice_message_bglabel"})
        gui::Show(name, shown);
}

// Over the panel the mouse steers nothing; leaving it gives the mouse back to the match unless
// the book, the stop question or the option menu holds it.
bool CGamePracticePanel::OnMouseEnter(const ORVOGUI::CEventArgs&) {
    hudtips::SetMouseOutside(false);
    return true;
}

bool CGamePracticePanel::OnMouseLeave(const ORVOGUI::CEventArgs&) {
    CMatchMode* mode = CMatchMode::Current();
    const bool held =
        m_bQuestionOpen ||
        (mode != nullptr && (mode->Panels().IsShown(kTutorialSlot) || mode->Panels().IsShown(PANEL_OPTION)));
    if (!held) hudtips::SetMouseOutside(true);
    return true;
}

bool CGamePracticePanel::OnClickStop(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) {
        ShowStopQuestion(true);
        m_bQuestionOpen = true;
    }
    return true;
}

// The main panel's window is closed before the book is shown. The cast gives null when that slot
// holds another kind of panel, and then the step is skipped.
bool CGamePracticePanel::OnClickTutorial(const ORVOGUI::CEventArgs& args) {
    CMatchMode* mode = CMatchMode::Current();
    if (!IsLeft(args) || mode == nullptr) return true;
    if (CGameSABar* bar = MatchPanel_As<CGameSABar>(mode->Panels().m_Panels[PANEL_MAIN].m_pPanel))
        bar->CloseSAWindow();
    mode->Panels().SetPanelShown(kTutorialSlot, true);
    hudtips::SetMouseOutside(false);
    return true;
}

bool CGamePracticePanel::OnClickNo(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) ShowStopQuestion(false);
    m_bQuestionOpen = false;
    return true;
}

// The question's windows are not hidden here; OnEnter does that on the next entry.
bool CGamePracticePanel::OnClickYes(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    m_bQuestionOpen = false;
    if (CMatchMode* mode = CMatchMode::Current()) mode->EndMatch(1);
    return true;
}

// ---- Quest objectives panel ----

CQuestObjectivePanel::CQuestObjectivePanel() {
    static const CStageHandlerEntry<CQuestObjectivePanel> kHandlers[] = {
        {"MC_Quit", &CQuestObjectivePanel::OnQuit}};
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

// Packs the used objectives into the first rows without gaps, because Update counts rows up to the
// first operator of -1. m_Number keeps the original index, which picks both the statistic and the
// text: operators {-1, 1, -1, 3} give two rows numbered 1 and 3. Objectives beyond kRows are
// dropped. With a count of 0 the arrays are not read, so they may be null.
void CQuestObjectivePanel::BuildList(const int32_t* operators, const int32_t* targets, int32_t count) {
    for (CEntry& entry : m_Entries) entry = CEntry();
    int taken = 0;
    for (int32_t i = 0; i < count && taken < kRows; ++i) {
        if (operators[i] == -1) continue;
        m_Entries[taken].m_Number = i;
        m_Entries[taken].m_Operator = operators[i];
        m_Entries[taken].m_Target = targets[i];
        ++taken;
    }
}

void CQuestObjectivePanel::OnCreate() {
    CStageBase::OnCreate();
    // The cast gives null for no match as well as for a match of another kind, and the list is
    // then built empty.
    const QuestMode* quest = dynamic_cast<const QuestMode*>(CMatchMode::Current());
    const CQuestObjectivesInfo* record = quest != nullptr && SYSTEMINFO != nullptr
                                             ? SYSTEMINFO->GetQuestObjectives(quest->m_QuestId)
                                             : nullptr;
    if (record != nullptr)
        BuildList(record->Formula, record->value, kQuestObjectiveSlots);
    else
        BuildList(nullptr, nullptr, 0);
    gui::Widget("quest_object").SetBasePointAlignment(ORVOGUI::E_BP_RIGHT_CENTER);
    gui::Widget("gui_quest_objects_abort").SetBasePointAlignment(ORVOGUI::E_BP_LEFT_TOP);
    m_bShown = true;
}

// Q is consumed with 0; every other key passes on. Only the flag changes here, and Update applies
// it to the window.
int CQuestObjectivePanel::OnKeyUp(ORVO_UEvent* event) {
    if (event == nullptr || event->key.scan_code != kKeyQ) return 1;
    m_bShown = !m_bShown;
    return 0;
}

// The operators compare current with target as more than, at least, less than, at most and
// exactly, for 0 to 4. With a target of 3, operator 0 is done at 4 and operator 1 at 3, operator 2
// fails at 3 and operator 3 at 4, and operator 4 is done at 3 but fails at 4. Operators 2 and 3
// are limits, so they show the count until broken and never read as done.
std::u16string CQuestObjectivePanel::Progress(int32_t op, int32_t current, int32_t target,
                                              std::string& colour) {
    const int32_t numbers[2] = {current, target};
    const std::u16string count = hudtext::WithNumbers(u"(%d/%d)", numbers, 2);
    const std::u16string done = u"(" + hudtext::Text(45000) + u")";
    const std::u16string failed = u"(" + hudtext::Text(45001) + u")";
    // Colours are eight hex digits with alpha first.
    const char* green = "FF236C00";
    const char* black = "FF000000";
    const char* red = "FFFF0000";
    switch (op) {
        case 0:
            colour = current > target ? green : black;
            return current > target ? done : count;
        case 1:
            colour = current < target ? black : green;
            return current < target ? count : done;
        case 2:
            colour = current < target ? black : red;
            return current < target ? count : failed;
        case 3:
            colour = current > target ? red : black;
            return current > target ? failed : count;
        case 4:
            colour = current > target ? red : current < target ? black : green;
            return current > target ? failed : current < target ? count : done;
        default:
            // An empty colour tells Update to leave the widget's text colour as it is.
            colour.clear();
            return std::u16string();
    }
}

void CQuestObjectivePanel::Update() {
    const QuestMode* quest = dynamic_cast<const QuestMode*>(CMatchMode::Current());
    if (m_bShown) {
        // Only the rows of the quest's objectives show, each on its own strip: the list covers no
        // more of the pitch than it needs.
        int used = 0;
        while (used < kRows && m_Entries[used].m_Operator != -1) ++used;
        for (int row = 0; row < kRows; ++row)
            gui::Show(gui::Named("gui_quest_objects_text_%d", row), row < used);
        for (int row = 0; row < used; ++row) {
            CEntry& entry = m_Entries[row];
            // An entry without a matching statistic, or a match that is not a quest, keeps the
            // last value.
            if (quest != nullptr && entry.m_Number < QuestMode::kStats)
                entry.m_Current = quest->m_Stats[entry.m_Number];
            char name[48];
            std::snprintf(name, sizeof name, "gui_quest_objects_text_%d", row);
            ZURIRURI::CWidget widget = gui::Widget(name);
            std::u16string line = u"- ";
            std::string colour;
            // Entry 0 shows its plain text, without a target, progress or colour. The others take
            // the text at 40000 plus their number, so entry 3 uses 40003 with its target put in.
            if (entry.m_Number == 0) {
                line += hudtext::Text(40000);
            } else {
                line += hudtext::WithNumber(hudtext::Text(40000 + entry.m_Number), entry.m_Target) + u" " +
                        Progress(entry.m_Operator, entry.m_Current, entry.m_Target, colour);
                if (!colour.empty()) widget.SetProperty("TextColor", colour.c_str());
            }
            gui::SetTextW(widget, line);
        }
    }
    // Giving up is blocked while the animation task exists or the countdown runs. This is checked
    // even when the list is hidden, because the abort button is enabled separately from it.
    const bool animating = GAMECLIENT != nullptr && GAMECLIENT->FindMatchTask("AnimTask") != nullptr;
    const bool counting = quest != nullptr && quest->Clock().m_pCountDownTask != nullptr;
    gui::Widget("gui_quest_objects_abort").SetEnabled(!animating && !counting);
    gui::Show("quest_object", m_bShown);
}

// Clearing m_bShown as well matters: with it set, the next Update would show "quest_object" again.
void CQuestObjectivePanel::Hide() {
    gui::Show("gui_quest_objects", false);
    m_bShown = false;
}

// What giving up costs decides the question: a free quest or one without a price loses nothing,
// a paid one loses half its coins or its full stars.
int32_t CQuestObjectivePanel::QuitQuestion(const CQuestInfo& quest, bool freeQuest) {
    if (freeQuest) return 45005;
    const CQuestGrade& tier = quest.Grades[CQuestResultPanel::RewardTier(quest, quest.m_ProgressValue)];
    if (tier.Price < 1) return 45006;
    // A price type other than 0 or 1 gives 0, which OnQuit takes as no question to ask.
    return tier.PriceType == 0 ? 45004 : tier.PriceType == 1 ? 45003 : 0;
}

// The click only puts up the question as a notice; nothing here ends the quest.
bool CQuestObjectivePanel::OnQuit(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    const QuestMode* quest = dynamic_cast<const QuestMode*>(CMatchMode::Current());
    const CQuestInfo* info =
        quest != nullptr && SYSTEMINFO != nullptr ? SYSTEMINFO->FindVSMode(quest->m_QuestId) : nullptr;
    // A quest the table does not hold costs nothing to give up.
    const int32_t question = info != nullptr ? QuitQuestion(*info, quest->m_bFreeQuest) : 45006;
    if (question != 0)
        CMatchMode::Current()->Panels().ShowNotice(hudtext::Text(question).c_str(), 7, MessageFont(), 1);
    return true;
}
