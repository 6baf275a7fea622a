/*
 * Judges a finished quest's objectives against the match's statistics and draws the verdict, the
 * price and the reward. Entering goes through Reset, which settles m_bSuccess, m_Met and
 * m_Objectives first, because Fill reads all three to paint the fixed windows. After that, Update
 * runs Refresh, which redraws the rows when the scroll position has changed and moves the
 * attribute bar on by one step. The bar compares two readings of the selected character: OnCreate
 * takes the start and FillBar the target, so OnCreate has to run before the character's record
 * changes.
 */
#include "hud/QuestResultPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "api/ZuriRURIWidgets.h"
#include "data/QuestTables.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/LobbyWidgets.h"
#include "gui/shared/ProgressAccount.h"
#include "hud/HudText.h"
#include "loading/LoadingState.h"
#include "modes/GameMode.h"

namespace {

using gui::SetImage;

// The images of one rewarded attribute. The row is picked by the reward tier's BonusType (0 to 3),
// which also picks the row of kCodes and the entry of m_StartLevel and m_StartPoints, so all four
// must keep the same order.
struct CAttributeStyle {
    // Part of an image name, not a colour value: red with background 3 gives image:reward_red_bg3.
    const char* colour;
    const char* bar;
    const char* line;
    const char* icon;
    const char* max;
};
constexpr CAttributeStyle kStyles[4] = {
    {"red", "set:questsucceed_07 image:heart_bar", "set:questsucceed_05 image:red",
     "set:questsucceed_07 image:heart", "set:questsucceed_05 image:max_a"},
    {"yellow", "set:questsucceed_07 image:brain_bar", "set:questsucceed_05 image:yellow",
     "set:questsucceed_07 image:brain", "set:questsucceed_05 image:max_b"},
    {"green", "set:questsucceed_07 image:leg_bar", "set:questsucceed_05 image:green",
     "set:questsucceed_07 image:leg", "set:questsucceed_05 image:max_c"},
    {"blue", "set:questsucceed_07 image:foot_bar", "set:questsucceed_05 image:blue",
     "set:questsucceed_07 image:foot", "set:questsucceed_05 image:max_d"}};
// Shown where a grade, price type or attribute lies outside the known range, so that such a value
// leaves an empty picture instead of indexing past a table.
constexpr const char* kBlank = "set:Default image:image";

// The level code and the body part of each rewarded attribute: heart, brain, leg, foot.
struct CAttributeCodes {
    // Passed to CodeLevel to read the level. It differs from the attribute's index: index 0 has
    // code 2.
    int code;
    // Passed to TrainingExperience for the points held and to BodyNeed for the points a level
    // takes.
    int part;
};
constexpr CAttributeCodes kCodes[4] = {
    {2, progress::PART_HEART}, {1, progress::PART_BRAIN}, {6, progress::PART_LEG}, {5, progress::PART_FOOT}};
constexpr float kBarPixels = 206.0f;
// The last level with a bar to fill. From level 10 on the panel shows the max image and a full
// bar.
constexpr uint32_t kMaxLevel = 9;

std::u16string Number(uint32_t value) {
    return hudtext::FromAscii(std::to_string(value));
}

// Null when there is no current mode or it is of another kind, so callers test it before reading
// quest fields.
QuestMode* Quest() {
    return dynamic_cast<QuestMode*>(CMatchMode::Current());
}

}  // namespace

CQuestResultPanel::CQuestResultPanel() {
    static const CStageHandlerEntry<CQuestResultPanel> kHandlers[] = {
        {"SC_Update", &CQuestResultPanel::OnScroll}, {"MC_Quit", &CQuestResultPanel::OnQuit}};
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

void CQuestResultPanel::OnCreate() {
    CStageBase::OnCreate();
    // The start of the bar: the character as it was before the match.
    if (const CAccountChar* own = progress::SelectedCharacter())
        for (int a = 0; a < 4; ++a) {
            m_StartLevel[a] = progress::CodeLevel(*own, kCodes[a].code);
            const int32_t points = progress::TrainingExperience(*own, kCodes[a].part);
            // Negative experience counts as 0, since the cast alone would turn -1 into 4294967295.
            m_StartPoints[a] = points > 0 ? uint32_t(points) : 0u;
        }
    gui::Widget("gui_questresult").SetBasePointAlignment(ORVOGUI::E_BP_CENTER_CENTER);
}

void CQuestResultPanel::OnEnter(int argument) {
    m_nEnterArg = argument;
    Reset();
}

// Searches from the top tier down, so the first match is the highest. A negative Grade marks a
// tier as unused. With Times of 0, 5 and 10 in the first three tiers and 7 completions, index 2
// fails and index 1 is returned. The result can index Grades without a check, even for a count of
// -1.
int CQuestResultPanel::RewardTier(const CQuestInfo& quest, int32_t completions) {
    for (int n = kQuestGradeCount - 1; n >= 0; --n)
        if (quest.Grades[n].Grade >= 0 && quest.Grades[n].Times <= completions) return n;
    return 0;
}

// Takes the number apart from the units up and leaves a place empty once nothing remains, which
// drops leading zeros but keeps inner ones: 305 gives "", 3, 0, 5. A count of 0 leaves all four
// empty, and only the last four digits of a longer number are kept.
void CQuestResultPanel::RewardDigits(uint32_t points, std::string (&digits)[4]) {
    uint32_t rest = points;
    for (int i = 3; i >= 0; --i) {
        digits[i] = rest != 0 ? "set:questsucceed_05 image:" + std::to_string(rest % 10) : std::string();
        rest /= 10;
    }
}

const char* CQuestResultPanel::GradeImage(int32_t grade) {
    static const char* const kGrades[5] = {"set:questsucceed_05 image:d", "set:questsucceed_05 image:c",
                                           "set:questsucceed_05 image:b", "set:questsucceed_05 image:a",
                                           "set:questsucceed_05 image:s"};
    // Grades count from 1, so grade 1 is the d image at index 0 and grade 5 the s image at index
    // 4.
    return grade >= 1 && grade <= 5 ? kGrades[grade - 1] : kBlank;
}

// Works on plain values and touches no window. The reward state is applied last, to whichever
// points the double flag chose: 25 points become 12 in state 1, as the division rounds down, and 0
// in state 2.
CQuestRewardView CQuestResultPanel::RewardView(const CQuestGrade& tier, bool freeQuest, bool doubleRewards,
                                               int32_t rewardState) {
    CQuestRewardView view;
    view.m_bDouble = doubleRewards;
    view.m_Text = std::u16string((doubleRewards ? tier.ExBonus : tier.Bonus).c_str());
    view.m_bFree = freeQuest;
    // A free quest drops both the price type and the price here, so Fill reaches its free text
    // without looking at the tier again.
    view.m_PriceType = freeQuest ? -1 : tier.PriceType;
    view.m_Price = freeQuest ? 0 : tier.Price;
    const int32_t points = doubleRewards ? tier.BonusEx : tier.BonusValue;
    view.m_Points = points > 0 ? uint32_t(points) : 0u;
    if (rewardState == 1) view.m_Points /= 2;
    if (rewardState == 2) view.m_Points = 0;
    return view;
}

int32_t CQuestResultPanel::RewardState() {
    const CLoadingState* loading = LoadingState();
    return loading != nullptr ? loading->m_nOnlineTimeTier : 0;
}

// Moves the bar by at most one level per call. With a need of 10, a bar at level 3 with 8 points
// and a target of level 4 with 2 points goes to 11, which makes level 4 with 0 points; the next
// call reaches 3 and is cut to 2; the one after that finds the target met and stops. The call that
// lands on the target still returns true.
bool CQuestResultPanel::StepBar(CQuestBar& bar, int32_t (*need)(int part, int level), int part) {
    if (!bar.m_bAnimating) return false;
    if (bar.m_Level == bar.m_TargetLevel && bar.m_Points == bar.m_TargetPoints) {
        bar.m_bAnimating = false;
        return false;
    }
    // Despite its name this holds the points the current level needs, not a level.
    const int32_t level = need(part, int(bar.m_Level));
    // Both cases would otherwise climb without meeting the target: a need of 0 would raise the
    // level on every call, and a level above the target can't come back down. The bar jumps to the
    // target instead, and the next call ends the fill.
    if (level <= 0 || bar.m_Level > bar.m_TargetLevel) {
        bar.m_Level = bar.m_TargetLevel;
        bar.m_Points = bar.m_TargetPoints;
        return true;
    }
    bar.m_Points += 3;
    // Cut back before the level-up test, so that a step of 3 past the target doesn't count towards
    // another level. This also settles a start with more points than the target on the same level.
    if (bar.m_Level == bar.m_TargetLevel && bar.m_Points > bar.m_TargetPoints)
        bar.m_Points = bar.m_TargetPoints;
    if (bar.m_Points >= uint32_t(level)) {
        ++bar.m_Level;
        // Points beyond the need are dropped, not carried into the next level.
        bar.m_Points = 0;
        // Stays set for the rest of the fill; a new CQuestBar in FillBar clears it.
        bar.m_bLevelUp = true;
    }
    return true;
}

float CQuestResultPanel::BarWidth(const CQuestBar& bar, int32_t need) {
    // Returning here also keeps a need of 0 out of the division below. Otherwise the width is a
    // plain share: 50 points of 200 give 51.5 pixels.
    if (bar.m_Level > kMaxLevel || need <= 0) return kBarPixels;
    return std::min(kBarPixels, float(bar.m_Points) * kBarPixels / float(need));
}

// Paints m_Bar as it stands and changes nothing in it. The callers draw first and step afterwards,
// so each state is seen before the next replaces it.
void CQuestResultPanel::DrawBar() {
    if (m_Attribute < 0 || m_Attribute > 3) return;
    const int32_t need = progress::BodyNeed(kCodes[m_Attribute].part, int(m_Bar.m_Level));
    gui::SetTextW(gui::Widget("gui_questresult_success_reward_lv1"), Number(m_Bar.m_Level));
    gui::Show("gui_questresult_success_max", m_Bar.m_Level > kMaxLevel);
    if (m_Bar.m_Level > kMaxLevel) {
        gui::SetTextW(gui::Widget("gui_questresult_success_reward_9999"), u"");
    } else {
        gui::SetTextW(gui::Widget("gui_questresult_success_reward_lv2"), Number(m_Bar.m_Level + 1));
        // The need is raised to at least 0 before the cast, as a negative one would print as a
        // huge number.
        gui::SetTextW(gui::Widget("gui_questresult_success_reward_9999"),
                      Number(m_Bar.m_Points) + u"/" + Number(uint32_t(std::max(need, 0))));
    }
    // The pixel sizes become fractions of an 800 by 600 layout: a full bar of 206 pixels is 0.2575
    // wide.
    gui::Widget("gui_questresult_success_reward_line")
        .SetRelativeSize(BarWidth(m_Bar, need) / 800.0f, 8.0f / 600.0f);
    gui::Show("gui_questresult_success_levelup", m_Bar.m_bLevelUp);
}

// Starts the fill for one attribute, or hides its texts for an index outside 0 to 3. The target is
// read from the character now, while the start comes from what OnCreate kept. m_Attribute is set
// in both cases because Refresh uses it to decide whether there is a bar to move.
void CQuestResultPanel::FillBar(int32_t attribute) {
    m_Attribute = attribute;
    const bool target = attribute >= 0 && attribute <= 3;
    for (const char* window : {"gui_questresult_success_reward_lv1", "gui_questresult_success_reward_lv2",
                               "gui_questresult_success_reward_9999"})
        gui::Show(window, target);
    gui::Show("gui_questresult_success_levelup", false);
    // A fresh bar drops the target, the level-up mark and the running flag of an earlier fill.
    m_Bar = CQuestBar();
    if (!target) return;
    if (const CAccountChar* own = progress::SelectedCharacter()) {
        m_Bar.m_TargetLevel = progress::CodeLevel(*own, kCodes[attribute].code);
        const int32_t points = progress::TrainingExperience(*own, kCodes[attribute].part);
        m_Bar.m_TargetPoints = points > 0 ? uint32_t(points) : 0u;
    }
    m_Bar.m_Level = m_StartLevel[attribute];
    m_Bar.m_Points = m_StartPoints[attribute];
    m_Bar.m_bAnimating = true;
    DrawBar();
    StepBar(m_Bar, &progress::BodyNeed, kCodes[attribute].part);
}

// Gathers the result in a fixed order: the statistics are judged, the objectives listed, and then
// the windows filled. Without a quest mode or an objectives record the quest counts as failed and
// the list stays empty.
void CQuestResultPanel::Reset() {
    m_bShown = true;
    QuestMode* quest = Quest();
    m_QuestId = quest != nullptr ? quest->m_QuestId : -1;
    m_Objectives.clear();
    for (uint8_t& met : m_Met) met = 0;
    const CQuestObjectivesInfo* record =
        SYSTEMINFO != nullptr ? SYSTEMINFO->GetQuestObjectives(m_QuestId) : nullptr;
    m_bSuccess = false;
    if (record != nullptr && quest != nullptr) {
        CQuestObjectivesInfo statistics;
        for (int i = 0; i < kQuestObjectiveSlots && i < QuestMode::kStats; ++i)
            statistics.value[i] = quest->m_Stats[i];
        // The check stands before the given-up test so that m_Met is filled in either case. Giving
        // up then overrules success even if all objectives were met.
        m_bSuccess = SYSTEMINFO->CheckQuestObjectives(m_QuestId, statistics, m_Met) && !quest->m_bGivenUp;
        // Objectives are judged at the whistle: a quest given up before it met none of them
        // (a goal kept below a bound at the moment of giving up proves nothing).
        if (quest->m_bGivenUp)
            for (uint8_t& met : m_Met) met = 0;
        // A formula of -1 means that the slot holds no objective. The map is keyed by slot number,
        // which later finds the entry in m_Met and the text id.
        for (int i = 0; i < kQuestObjectiveSlots; ++i)
            if (record->Formula[i] != -1) m_Objectives[i] = record->value[i];
    }
    m_Scroll = 0;
    // No scroll position equals -1, so the Refresh below is sure to draw the rows.
    m_FirstShown = -1;
    Fill(SYSTEMINFO != nullptr ? SYSTEMINFO->FindVSMode(m_QuestId) : nullptr);
    Refresh();
}

// Accepts null: the name, price and reward are then left alone, while the verdict, the objective
// count and the dash for the completions are still written.
void CQuestResultPanel::Fill(const CQuestInfo* quest) {
    gui::Widget("gui_questresult").Rise();
    for (const char* window : {"gui_questresult_success_bg", "gui_questresult_success_reward"})
        gui::Show(window, m_bSuccess);
    for (const char* window : {"gui_questresult_failed_bg", "gui_questresult_failed_reward"})
        gui::Show(window, !m_bSuccess);
    if (!m_bSuccess) {
        ZURIRURI::CMultiLineEditboxWidget text = gui::Widget("gui_questresult_failed_reward");
        if (text.IsValid()) {
            text.SetReadOnly(true);
            gui::SetTextW(text, hudtext::Text(45002));
        }
    }
    const bool scrolls = m_Objectives.size() > size_t(kRows);
    gui::Show("gui_questresult_object_scrollbar", scrolls);
    if (scrolls) {
        ZURIRURI::CScrollbarWidget bar = gui::Widget("gui_questresult_object_scrollbar");
        // The scrollbar counts in objectives, so its rounded position is the index of the first
        // row to show.
        bar.SetDocumentSize(float(m_Objectives.size()));
        bar.SetPageSize(float(kRows));
    }
    const int32_t completions = quest != nullptr ? quest->m_ProgressValue : -1;
    if (quest != nullptr) {
        gui::SetTextW(gui::Widget("gui_questresult_info_name"), std::u16string(quest->QuestName.c_str()));
        SetImage("gui_questresult_info_difficulty", GradeImage(quest->Level));
        const CQuestGrade& tier = quest->Grades[RewardTier(*quest, completions)];
        const QuestMode* mode = Quest();
        const CQuestRewardView view = RewardView(tier, mode != nullptr && mode->m_bFreeQuest,
                                                 mode != nullptr && mode->m_bDoubleRewards, RewardState());
        gui::SetTextW(gui::Widget("gui_questresult_info_reward"), view.m_Text);
        SetImage("gui_questresult_info_cost_type", view.m_PriceType == 0   ? "set:questsucceed_05 image:star"
                                                   : view.m_PriceType == 1 ? "set:questsucceed_05 image:coin"
                                                                           : kBlank);
        // A quest given up during its match costs half of its price: the rest came back.
        const bool givenUp = mode != nullptr && mode->m_bGivenUp;
        // The half that came back is rounded down, so the odd unit stays paid: a price of 25 shows
        // 13.
        const int32_t paid = givenUp ? view.m_Price - view.m_Price / 2 : view.m_Price;
        gui::SetTextW(gui::Widget("gui_questresult_info_cost_value"),
                      view.m_Price > 0 ? hudtext::FromAscii(std::to_string(paid))
                      : view.m_bFree   ? hudtext::Text(5011)
                                       : hudtext::Text(5000));
        for (const char* window :
             {"gui_questresult_success_doublerewards", "gui_questresult_success_doublereward"})
            gui::Show(window, view.m_bDouble);
        const int32_t attribute = tier.BonusType;
        const bool styled = attribute >= 0 && attribute <= 3;
        if (m_bSuccess) {
            for (int d = 0; d <= 8; ++d)
                SetImage("gui_questresult_success_reward_bg_" + std::to_string(d),
                         styled ? std::string("set:questsucceed_07 image:reward_") +
                                      kStyles[attribute].colour + "_bg" + std::to_string(d)
                                : std::string(kBlank));
            SetImage("gui_questresult_success_reward_bg", styled ? kStyles[attribute].bar : kBlank);
            SetImage("gui_questresult_success_reward_line", styled ? kStyles[attribute].line : kBlank);
            SetImage("gui_questresult_success_reward_icon", styled ? kStyles[attribute].icon : kBlank);
            SetImage("gui_questresult_success_max", styled ? kStyles[attribute].max : kBlank);
            // Must run before the digits are made, as they read the level FillBar puts into m_Bar:
            // a character already above level 9 gets no reward digits.
            FillBar(styled ? attribute : -1);
            std::string digits[4];
            RewardDigits(m_Bar.m_Level > kMaxLevel ? 0u : view.m_Points, digits);
            gui::Show("gui_questresult_success_reward_num_4", false);
            for (int i = 0; i < 4; ++i) {
                const std::string window = "gui_questresult_success_reward_num_" + std::to_string(i);
                // The windows are numbered from the units and the digits from the thousands, hence
                // the reversed index: for 305, window 0 shows 5, window 2 shows 3 and window 3 is
                // hidden.
                gui::Show(window, !digits[3 - i].empty());
                if (!digits[3 - i].empty()) SetImage(window, digits[3 - i]);
            }
        }
    }
    gui::SetTextW(gui::Widget("gui_questresult_info_times"),
                  completions == -1 ? u"-" : hudtext::FromAscii(std::to_string(completions)));
    int32_t met = 0;
    for (const auto& [number, target] : m_Objectives) {
        (void)target;
        met += m_Met[number] != 0 ? 1 : 0;
    }
    const int32_t sum[2] = {met, int32_t(m_Objectives.size())};
    gui::SetTextW(gui::Widget("gui_questresult_object_sum"), hudtext::WithNumbers(u"%d/%d", sum, 2));
    QuestMode* mode = Quest();
    gui::Show("gui_questresult_failed_halfway", mode != nullptr && mode->m_bGivenUp);
    // Two sets of windows share the place. Both loops run with opposite conditions, so exactly one
    // set is visible.
    const bool kq = lobbygui::IsKqLook();
    for (const char* window :
         {"gui_questresult_button_quit", "gui_questresult_failed_bg0", "gui_questresult_failed_bg1"})
        gui::Show(window, !kq);
    for (const char* window :
         {"gui_questresult_button_quit_kq", "gui_questresult_kq_failed_bg0", "gui_questresult_kq_failed_bg1"})
        gui::Show(window, kq);
}

// Walks the map to the first row to show, since a map can't be indexed by position. With seven
// objectives and m_Scroll at 2, the five rows hold the third to the seventh. Rows past the end are
// blanked, or they would keep the text of the last drawing. The window names add a single digit
// after the 0, which limits kRows to 9.
void CQuestResultPanel::DrawRows() {
    m_FirstShown = m_Scroll;
    auto entry = m_Objectives.begin();
    for (int32_t skip = 0; skip < m_Scroll && entry != m_Objectives.end(); ++skip) ++entry;
    for (int k = 0; k < kRows; ++k) {
        const std::string tick = "gui_questresult_object_yes_0" + std::to_string(k + 1);
        const std::string text = "gui_questresult_object_0" + std::to_string(k + 1);
        if (entry == m_Objectives.end()) {
            gui::Show(tick, false);
            gui::SetTextW(gui::Widget(text), u"");
            continue;
        }
        gui::Show(tick, true);
        SetImage(tick,
                 m_Met[entry->first] != 0 ? "set:questsucceed_07 image:yes" : "set:questsucceed_07 image:no");
        // The text id is 40000 plus the slot number, and the objective's target is put into that
        // text.
        gui::SetTextW(gui::Widget(text),
                      hudtext::WithNumber(hudtext::Text(40000 + entry->first), entry->second));
        ++entry;
    }
}

void CQuestResultPanel::Refresh() {
    if (m_Scroll != m_FirstShown) DrawRows();
    if (m_Bar.m_bAnimating && m_Attribute >= 0 && m_Attribute <= 3) {
        // Draws before stepping. StepBar leaves the bar running on the step that reaches the
        // target, so the final state is drawn by the next Refresh before the fill stops.
        DrawBar();
        StepBar(m_Bar, &progress::BodyNeed, kCodes[m_Attribute].part);
    }
}

bool CQuestResultPanel::OnScroll(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CScrollbarWidget bar = gui::EventWindow(args);
    if (!bar.IsValid()) return true;
    // Rounded to a whole row and written back, so the thumb rests on a row: 2.4 becomes 2. The
    // rows themselves follow in the next Refresh.
    m_Scroll = int32_t(std::lround(bar.GetScrollPosition()));
    bar.SetScrollPosition(float(m_Scroll));
    return true;
}

bool CQuestResultPanel::OnQuit(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    if (CMatchMode* mode = CMatchMode::Current()) {
        // Index 4 is this panel's own place in the mode's list. Clearing both flags takes it off
        // the screen without destroying it.
        mode->Panels().m_Panels[4].m_bActive = false;
        mode->Panels().m_Panels[4].m_bVisible = false;
    }
    return true;
}
