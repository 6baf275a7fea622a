/*
 * Runs the quest screen: it lists the quests of SYSTEMINFO's table by category, shows the selected
 * character's attributes and charts, and leads the player from a chosen quest to its start.
 * Handlers for clicks and scrolling change the category, selection or first row and then call
 * RefreshList, which redraws the rows, description, scrollbar and character panel from those
 * fields. The server's record updates the win counts and counters in the shared tables and takes
 * the same path. A start goes from CheckStart either straight to StartQuest or through message
 * panels that ConfirmMessage answers, one panel leading to the next. The charts work by pairs of
 * wanted and shown values, which UpdateCharts brings together.
 */
#include "gui/progress/StageQuest.h"

#include <algorithm>
#include <cstdio>

#include "Math/OrvoColor.h"
#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ProgressAccount.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/print.h"
#include "net/KOGListLayouts.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/ShakeCamera.h"

namespace {

using gui::EventUserData;
using gui::IsLeftClick;
using gui::MessageFont;
using gui::Named;
using gui::SetImage;
using gui::SetText;
using gui::SetUserData;

constexpr int kMaxLevel = 10;  // an attribute at this level or above is at its maximum
constexpr uint32_t kChartRadius = 110;
constexpr float kChartX = 173.0f, kChartY = -126.0f;
constexpr uint32_t kCharacterChartLayer = 825, kStarChartLayer = 824;
// The full bar is 206 pixels at 0.00125 each, which is 0.2575, so kBarWidth, kBarPixels and
// kPixelToRelative have to change together.
constexpr float kBarWidth = 0.2575f, kBarHeight = 0.013333334f;
constexpr float kBarPixels = 206.0f, kPixelToRelative = 0.00125f;
constexpr int kPlayerStateQuest = 3;

// Set on an image widget to blank it, when a row is empty or has no mark, known level or price
// icon.
const char* const kDefaultImage = "set:Default image:image";

// The category check boxes by category, with their tip ids.
struct CCategoryBox {
    const char* name;
    int32_t tip;
};
// The position in this array is the category number, and the loops run up to and including
// kAllCategories, so the order and the number of entries must match it.
constexpr CCategoryBox kCategoryBoxes[] = {{"gui_button_heart", 213},
                                           {"gui_button_brain", 214},
                                           {"gui_button_leg", 215},
                                           {"gui_button_foot", 216},
                                           {"gui_button_all", 212}};

// The four attributes as this screen shows them: their name in the windows, the attribute code
// whose level they show and their body part (the experience and its table).
struct CQuestAttribute {
    const char* name;
    int code;
    int part;
    int bonusKinds[2];
};
// The position is also a quest's Type: OwnAttributeLevel indexes this array with it, and the
// bounds table in CheckStart follows the same order of heart, brain, leg, foot. The two bonusKinds
// are indexes into the sums that BonusByKind fills.
constexpr CQuestAttribute kAttributes[] = {{"heart", 2, progress::PART_HEART, {2, 10}},
                                           {"brain", 1, progress::PART_BRAIN, {1, 3}},
                                           {"leg", 6, progress::PART_LEG, {4, 6}},
                                           {"foot", 5, progress::PART_FOOT, {5, 7}}};
// Chart vertices in the order brain, leg, foot, heart.
constexpr int kChartOrder[4] = {1, 2, 3, 0};

// Indexed by quest Level less one, so level 1 shows "d" and level 5 shows "s"; FillRow checks the
// range first.
const char* const kLevelImages[] = {"set:quest_16 image:d", "set:quest_16 image:c", "set:quest_16 image:b",
                                    "set:quest_16 image:a", "set:quest_16 image:s"};

// Edition 4 uses its own background and widgets and has no radar charts. Without an application
// object the answer is false, so the ordinary layout is used.
bool IsKqEdition() {
    return GameApp() != nullptr && GameApp()->m_Edition == 4;
}

// Status 1 and 2 are the ones FillRow draws as "new" and "hot". Such quests are listed first and
// are preferred as the selection when the category changes.
bool IsMarked(const CQuestInfo& quest) {
    return quest.Status == 1 || quest.Status == 2;
}

bool Passes(const CQuestInfo& quest, int32_t category) {
    return category == CStageQuest::kAllCategories || quest.Type == category;
}

// Gives a default-constructed character when none is selected, so callers can read levels and
// counters without a null check. It is const because that stand-by object is shared between calls.
const CAccountChar& Character() {
    static const CAccountChar kNone;
    const CAccountChar* own = progress::SelectedCharacter();
    return own != nullptr ? *own : kNone;
}

// The grade the screen last worked out for the quest, or the current one when it has none.
const CQuestGrade& GradeOf(const CQuestInfo& quest) {
    // m_CurGrade is set by FillRow, that is, when the quest is drawn in a row. The range check
    // covers a quest that has not been drawn yet and keeps the index inside Grades.
    int32_t grade = quest.m_CurGrade;
    if (grade < 0 || grade >= kQuestGradeCount) grade = CStageQuest::CurrentGrade(quest);
    return quest.Grades[grade];
}

}  // namespace

// Connects the handler names with the methods of this object. A new handler needs its row here as
// well as its method.
CStageQuest::CStageQuest() : CProgressStage(STAGE_QUEST) {
    static const CStageHandlerEntry<CStageQuest> kHandlers[] = {
        {"MBU_close", &CStageQuest::OnClose},       {"MBU_type", &CStageQuest::OnType},
        {"MC_btn", &CStageQuest::OnRowClick},       {"MDC_btn", &CStageQuest::OnRowDoubleClick},
        {"Change", &CStageQuest::OnChange},         {"MC_start", &CStageQuest::OnStart},
        {"SPC_bar", &CStageQuest::OnScroll},        {"MC_msg_yes", &CStageQuest::OnMessageYes},
        {"MC_msg_no", &CStageQuest::OnMessageNo},   {"MC_KQBGClose", &CStageQuest::OnExtraClose},
        {"MC_KQBGOpen", &CStageQuest::OnExtraOpen}, {"TipsEnter", &CStageQuest::OnTipsEnter},
        {"TipsLeave", &CStageQuest::OnTipsLeave},   {"TipsMove", &CStageQuest::OnTipsMove},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

// Drops the two charts through the same path that Release offers to other callers.
CStageQuest::~CStageQuest() {
    Release();
}

// ---- Stage operations ----

void CStageQuest::OnCreate() {
    CProgressStage::OnCreate();
    // One number carries two values: the tip id above bit 16 and the category in the low 16 bits.
    // For "gui_button_foot" it is 216 << 16 | 3 = 14155779, from which OnType takes back 3 with
    // the mask 0xFFFF.
    for (int category = 0; category <= kAllCategories; ++category)
        SetUserData(kCategoryBoxes[category].name,
                    uintptr_t(kCategoryBoxes[category].tip) << 16 | uintptr_t(category));
    // The widget names count from 1 while the stored value counts from 0, so "gui_quest_01"
    // carries 0 and "gui_quest_04" carries 3, for both sets of widgets.
    for (int i = 1; i <= 4; ++i) {
        SetUserData(Named("gui_quest_0%d", i), uintptr_t(i - 1));
        SetUserData(Named("gui_quest_kq_0%d", i), uintptr_t(i - 1));
    }
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_description")).SetReadOnly(true);
    gui::SmallScrollbarLook("gui_description__auto_vscrollbar__");
}

// Argument 0 starts afresh with all categories, the top row and no selection. Argument 1 keeps
// category, scroll position and selection and just redraws. With other values nothing beyond the
// base class's work is done.
void CStageQuest::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    if (argument == 0) {
        m_nCategory = kAllCategories;
        m_nFirstRow = 0;
        m_nMessageKind = MESSAGE_NONE;
        m_nSelectedQuest = -1;
        m_nFilteredCount = SYSTEMINFO != nullptr ? int32_t(SYSTEMINFO->m_QuestTable.size()) : 0;
    }
    if (argument != 0 && argument != 1) return;
    gui::Widget(GetName()).Rise();
    RefreshList();
    HideMessagePanel();
    // The list has already been drawn from the data at hand; the record is requested afterwards
    // and OnQuestRecord redraws it with the new counts. An id of -1 means there is no local
    // character to ask for.
    if (GAMECLIENT != nullptr && SYSTEMINFO != nullptr && SYSTEMINFO->GetLocalCharacterId() != -1)
        GAMECLIENT->SendGetQuestRecord(uint32_t(SYSTEMINFO->GetLocalCharacterId()));
}

// The stage owns both chart nodes, while the 2D view was given plain pointers to them. After this
// the next refresh builds new nodes, because BuildCharacterChart and UpdateCharts test these
// pointers for null.
void CStageQuest::Release() {
    m_pCharacterChart.reset();
    m_pStarChart.reset();
}

// ---- The server's record ----

void CStageQuest::OnQuestRecord(uint32_t charId, int32_t coins, int16_t freeQuests, int16_t doubleRewards,
                                uint32_t count, const uint8_t* records) {
    // A record for another character than the local one is dropped whole, before the balance or
    // the counters are touched.
    CAccountChar* own = progress::SelectedCharacter();
    if (own == nullptr || SYSTEMINFO == nullptr || int32_t(charId) != SYSTEMINFO->GetLocalCharacterId())
        return;
    // Balance and counters are taken over even when the record has no lines or a later line cannot
    // be read.
    SYSTEMINFO->m_Account.SetBalance(coins);
    progress::SetQuestCounters(*own, freeQuests, doubleRewards);
    // The catalogue's row has checked that the body holds `count` lines of the line's size.
    KOGFieldValues line;
    const char* reason = "";
    for (uint32_t i = 0; records != nullptr && i < count; ++i) {
        const uint8_t* record = records + size_t(i) * KOGLists::kQuestLineSize;
        // A line that cannot be read ends the loop, and the lines before it stay applied. An index
        // the quest table does not know is merely skipped, so the lines after it still count.
        if (!KOGReadFields(KOGLists::kQuestLine, record, KOGLists::kQuestLineSize, line, &reason)) break;
        const int32_t index = int32_t(line.args[0].i);
        const int32_t wins = int32_t(line.args[1].i);
        CQuestInfo* quest = SYSTEMINFO->FindVSMode(index);
        if (quest == nullptr) continue;
        quest->m_ProgressValue = wins;
        ORVO_Print("ID:%d,win:%d\n", index, wins);
    }
    // The tables are updated in any case; the widgets are redrawn just when the view is loaded.
    if (View().IsLoaded()) RefreshList();
}

// ---- The list ----

int32_t CStageQuest::CurrentGrade(const CQuestInfo& quest) {
    // Searches from the highest grade down and takes the first whose Times the win count has
    // reached; a grade with a negative Grade field is passed over. If grades 0, 1 and 2 need 0, 5
    // and 10 wins and the others are negative, 7 wins give grade 1. When no grade fits, for
    // instance with the count still at -1 and no negative Times, the result is 0.
    for (int32_t g = kQuestGradeCount - 1; g >= 0; --g)
        if (quest.Grades[g].Grade >= 0 && quest.Grades[g].Times <= quest.m_ProgressValue) return g;
    return 0;
}

// The marked quests come first, then the others, each group in table order. The pointers lead into
// SYSTEMINFO's table, so they must not be kept beyond a change that removes its entries;
// RefreshList fetches them anew at each call. The result is empty without SYSTEMINFO.
std::vector<CQuestInfo*> CStageQuest::FilteredQuests() const {
    std::vector<CQuestInfo*> marked, others;
    if (SYSTEMINFO == nullptr) return marked;
    for (auto& [index, quest] : SYSTEMINFO->m_QuestTable)
        if (Passes(quest, m_nCategory)) (IsMarked(quest) ? marked : others).push_back(&quest);
    marked.insert(marked.end(), others.begin(), others.end());
    return marked;
}

// A new category resets the scroll position and selects a quest. Choosing the current category
// again keeps both and just redraws, which also sets the check boxes back in line with
// m_nCategory.
void CStageQuest::ChangeCategory(int32_t category) {
    if (category != m_nCategory && SYSTEMINFO != nullptr) {
        m_nCategory = category;
        m_nFirstRow = 0;
        m_nSelectedQuest = -1;
        m_nFilteredCount = 0;
        for (const auto& [index, quest] : SYSTEMINFO->m_QuestTable) {
            if (!Passes(quest, category)) continue;
            ++m_nFilteredCount;
            // The first marked quest in table order wins, which is the same one that
            // FilteredQuests puts in the top row.
            if (m_nSelectedQuest == -1 && IsMarked(quest)) m_nSelectedQuest = index;
        }
        // Runs through the table again but takes effect just when no marked quest was found; then
        // the first quest of the category is selected. An empty category leaves the selection at
        // -1.
        for (const auto& [index, quest] : SYSTEMINFO->m_QuestTable)
            if (m_nSelectedQuest == -1 && Passes(quest, category)) m_nSelectedQuest = index;
    }
    RefreshList();
}

// Redraws the whole screen from the category, first row and selection. Methods that change one of
// these set the field first and then call this, rather than touching widgets themselves.
void CStageQuest::RefreshList() {
    m_pCharacter = progress::SelectedCharacter();
    for (int c = 0; c <= kAllCategories; ++c)
        ZURIRURI::CCheckboxWidget(gui::Widget(kCategoryBoxes[c].name)).SetSelected(false);
    // There are coloured backgrounds for the four single categories; with all categories chosen,
    // all of them are hidden.
    for (int c = 0; c < 4; ++c) {
        gui::Show(Named("gui_quest_color_bg%d", c), c == m_nCategory);
        gui::Show(Named("gui_quest_color_bg%d_bg", c), c == m_nCategory);
    }
    if (m_nCategory >= 0 && m_nCategory <= kAllCategories)
        ZURIRURI::CCheckboxWidget(gui::Widget(kCategoryBoxes[m_nCategory].name)).SetSelected(true);

    const std::vector<CQuestInfo*> quests = FilteredQuests();
    m_nFilteredCount = int32_t(quests.size());
    for (int r = 0; r < kRows; ++r) {
        const size_t at = size_t(m_nFirstRow) + size_t(r);
        // Rows past the end of the list get null, which makes FillRow blank them, so nothing of a
        // longer list drawn before remains visible.
        FillRow(r, m_nFirstRow >= 0 && at < quests.size() ? quests[at] : nullptr);
    }

    // The selection is looked up in the whole table, not in the visible rows, so it survives
    // scrolling. If no quest is found, text 5004 takes the place of the description and the start
    // button is disabled.
    const CQuestInfo* selected = SYSTEMINFO != nullptr ? SYSTEMINFO->FindVSMode(m_nSelectedQuest) : nullptr;
    SetText("gui_description",
            selected != nullptr ? std::u16string(selected->Description.c_str()) : GuiText(5004));
    gui::Widget("gui_button_start").SetEnabled(selected != nullptr);

    ZURIRURI::CScrollbarWidget bar(gui::Widget("gui_quest_bar"));
    // A list that fits into the rows needs no bar. Otherwise a position is the index of the top
    // row: the document size less the page of 1 is count - kRows, the top row at which the last
    // quest stands in the last row. With one quest too many the size is 2, leaving positions 0 and
    // 1.
    if (m_nFilteredCount < kRows + 1) {
        bar.SetVisible(false);
    } else {
        bar.SetVisible(true);
        bar.SetDocumentSize(float(m_nFilteredCount - (kRows - 1)));
        bar.SetPageSize(1.0f);
        bar.SetStepSize(1.0f, ZURIRURI::E_SBT_BOTH);
        bar.SetScrollPosition(float(m_nFirstRow));
    }
    RefreshStatus();
}

// Draws row r for the quest, or blanks it for null. It also stores the quest's current grade,
// which GradeOf reads later when the quest is started.
void CStageQuest::FillRow(int r, CQuestInfo* quest) {
    const bool chosen = quest != nullptr && quest->QuestIndex == m_nSelectedQuest;
    for (const char* format : {"gui_questselect%d_bg0", "gui_questselect%d_bg1", "gui_questselect%d_bg2"})
        gui::Show(Named(format, r), chosen);
    ZURIRURI::CWidget button = gui::Widget(Named("gui_questselect%d_btn", r));
    if (quest == nullptr) {
        // Hiding the button also takes away the click target, so the old quest index left in its
        // user data cannot be chosen.
        button.SetVisible(false);
        for (const char* format : {"gui_quest_name%d", "gui_reward%d", "gui_cost%d_price", "gui_playtimes%d"})
            SetText(Named(format, r), u"");
        for (const char* format : {"gui_quest_new%d", "gui_difficulty%d", "gui_cost%d_icon"})
            SetImage(Named(format, r), kDefaultImage);
        return;
    }
    const CAccountChar& own = Character();
    SetText(Named("gui_quest_name%d", r), quest->QuestName.c_str());
    SetImage(Named("gui_quest_new%d", r), quest->Status == 1   ? "set:quest_08 image:img_new"
                                          : quest->Status == 2 ? "set:quest_08 image:img_hot"
                                                               : kDefaultImage);
    // The check keeps Level - 1 inside the five images; other levels show the default image.
    const bool known = quest->Level >= 1 && quest->Level <= 5;
    SetImage(Named("gui_difficulty%d", r), known ? kLevelImages[quest->Level - 1] : kDefaultImage);
    quest->m_CurGrade = CurrentGrade(*quest);
    const CQuestGrade& grade = quest->Grades[quest->m_CurGrade];
    SetText(Named("gui_reward%d", r),
            (progress::DoubleRewardsLeft(own) > 0 ? grade.ExBonus : grade.Bonus).c_str());
    // Local copies are changed, so the grade in the table keeps its real price. A free quest turns
    // a priced grade into type -1 with price -2, which shows no icon and text 5011. Without that,
    // a price of 50 shows "50" and a price of 0 or below, other than -2, shows text 5000.
    int32_t priceType = grade.PriceType, price = grade.Price;
    if (priceType >= 0 && progress::FreeQuestsLeft(own) > 0) {
        priceType = -1;
        price = -2;
    }
    SetImage(Named("gui_cost%d_icon", r), priceType == 0   ? "set:quest_08 image:star"
                                          : priceType == 1 ? "set:quest_08 image:coin"
                                                           : kDefaultImage);
    SetText(Named("gui_cost%d_price", r), price > 0     ? progress::Format("%d", price)
                                          : price == -2 ? GuiText(5011)
                                                        : GuiText(5000));
    // A count of -1 is shown as "-", as distinct from 0.
    SetText(Named("gui_playtimes%d", r),
            quest->m_ProgressValue == -1 ? u"-" : progress::Format("%d", quest->m_ProgressValue));
    button.SetVisible(true);
    // The cast through uint32_t keeps a negative index from spreading its sign into a 64-bit
    // pointer; OnRowClick reverses the same casts to get the index back.
    button.SetUserData(reinterpret_cast<void*>(uintptr_t(uint32_t(quest->QuestIndex))));
}

// ---- The character panel and the charts ----

void CStageQuest::RefreshStatus() {
    const CAccountChar& own = Character();
    for (const CQuestAttribute& a : kAttributes) {
        // The level goes by the attribute code, whereas experience and need go by the body part,
        // hence the two separate numbers in kAttributes.
        const int level = progress::CodeLevel(own, a.code);
        const int32_t experience = progress::TrainingExperience(own, a.part);
        const int32_t needed = progress::BodyNeed(a.part, level);
        // Both layouts, the ordinary one and that of edition 4, are filled each time, whichever of
        // them is visible.
        for (const char* prefix : {"gui_", "gui_quest_kq_"}) {
            SetText(Named((std::string(prefix) + "%s_lv1").c_str(), a.name), progress::Format("%2d", level));
            SetText(Named((std::string(prefix) + "%s_lv2").c_str(), a.name),
                    progress::Format("%2d", level + 1));
        }
        for (const char* variant : {"gui_quest_%s_lv_", "gui_quest_kq_%s_lv_"}) {
            const std::string base = Named(variant, a.name);
            // At the maximum level the bar is full, the "max" picture is shown and the numbers are
            // left empty. Below it the width grows with experience: 50 of 100 gives 103 pixels,
            // which is 0.12875, half of kBarWidth.
            gui::Show(base + "max", level >= kMaxLevel);
            float width = kBarWidth;
            // A level without its need in the table shows an empty bar; more experience than
            // needed never runs past the bar's end.
            if (level < kMaxLevel)
                width = needed > 0 ? std::min(kBarWidth, float(experience) * kBarPixels / float(needed) *
                                                             kPixelToRelative)
                                   : 0.0f;
            gui::Widget(base + "bar").SetSize(std::max(width, 0.0f), kBarHeight, false);
        }
        const std::u16string numbers =
            level >= kMaxLevel ? u"" : progress::Format("%d/%d", experience, needed);
        SetText(Named("gui_%s_9999", a.name), numbers);
        SetText(Named("gui_quest_kq_%s_9999", a.name), numbers);
    }
    // Wanted and shown are made to differ on purpose, 1 against 0 and false against true, so that
    // the UpdateCharts call at the end applies both. As a result each refresh returns to star 1
    // and hides the extra background.
    m_nWantedStar = 1;
    m_nShownStar = 0;
    m_bExtraBackgroundWanted = false;
    m_bExtraBackgroundShown = true;
    const bool kq = IsKqEdition();
    gui::Show("gui_quest_bg", !kq);
    gui::Show("gui_quest_kq", kq);
    if (!kq) BuildCharacterChart(own);
    SetText("gui_quest_freequest", progress::Format("%d", progress::FreeQuestsLeft(own)));
    SetText("gui_quest_doublerewards", progress::Format("%d", progress::DoubleRewardsLeft(own)));
    gui::Show("gui_quest_doublereward", progress::DoubleRewardsLeft(own) > 0);
    UpdateCharts();
}

// Each corner of the chart is (level + 5 + bonus) / 30, the bonus being the integer half of the
// attribute's two bonus kinds. Level 10 with sums of 4 and 2 has a bonus of 3 and gives 18 / 30 =
// 0.6. The values are read in kChartOrder, because the chart's vertices are not in the order of
// kAttributes.
void CStageQuest::BuildCharacterChart(const CAccountChar& own) {
    int32_t sums[progress::kBonusKinds];
    progress::BonusByKind(own, sums);
    float values[4];
    for (int v = 0; v < 4; ++v) {
        const CQuestAttribute& a = kAttributes[kChartOrder[v]];
        const int32_t bonus = (sums[a.bonusKinds[0]] + sums[a.bonusKinds[1]]) / 2;
        values[v] = float(progress::CodeLevel(own, a.code) + 5 + bonus) / 30.0f;
    }
    // An existing node gets new values and is rebuilt in place. Adding it to the view, its
    // position and its layer are done once, when it is created.
    if (m_pCharacterChart != nullptr) {
        m_pCharacterChart->SetValues(values, kChartRadius, "statue", "status_self.png", 4);
        m_pCharacterChart->BuildEntity();
        return;
    }
    m_pCharacterChart =
        std::make_unique<CRadarChartNode>(values, kChartRadius, "statue", "status_self.png", 4);
    if (Get2DView() != nullptr) Get2DView()->AddChild(m_pCharacterChart.get());
    m_pCharacterChart->Translate(kChartX, kChartY, 0.0f);
    m_pCharacterChart->SetRenderLayer(kCharacterChartLayer);
}

void CStageQuest::UpdateCharts() {
    if (m_nWantedStar != m_nShownStar) {
        // Noted before the lookup, so a star that is missing from the table is not looked up again
        // until the wanted number changes. The name and chart of the star before it then stay on
        // screen.
        m_nShownStar = m_nWantedStar;
        const auto star = SYSTEMINFO != nullptr ? SYSTEMINFO->m_SuperStarTable.find(m_nWantedStar)
                                                : CSuperStarTable::iterator();
        if (!IsKqEdition() && SYSTEMINFO != nullptr && star != SYSTEMINFO->m_SuperStarTable.end()) {
            gui::Widget("gui_quest_star").SetText(star->second.name.c_str());
            const CSuperStarInfo& s = star->second;
            // The order brain, leg, foot, heart must be that of kChartOrder, since both charts lie
            // at the same place and are compared corner by corner. Level 10 gives 15 / 30 = 0.5; a
            // star has no bonus part.
            float values[4] = {float(s.brain + 5) / 30.0f, float(s.leg + 5) / 30.0f,
                               float(s.foot + 5) / 30.0f, float(s.heart + 5) / 30.0f};
            if (m_pStarChart != nullptr) {
                m_pStarChart->SetValues(values, kChartRadius, "star", "status_star.png", 4);
                m_pStarChart->BuildEntity();
            } else {
                m_pStarChart =
                    std::make_unique<CRadarChartNode>(values, kChartRadius, "star", "status_star.png", 4);
                if (Get2DView() != nullptr) Get2DView()->AddChild(m_pStarChart.get());
                m_pStarChart->Translate(kChartX, kChartY, 0.0f);
                m_pStarChart->SetRenderLayer(kStarChartLayer);
                // Half opacity lets the character's chart be seen along with the star's, as both
                // are drawn at the same position.
                m_pStarChart->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.5f));
            }
        }
    }
    if (m_bExtraBackgroundWanted != m_bExtraBackgroundShown) {
        m_bExtraBackgroundShown = m_bExtraBackgroundWanted;
        gui::Show("gui_quest_kq_attribute_bg", m_bExtraBackgroundShown);
    }
}

// ---- Starting ----

uint8_t CStageQuest::OwnAttributeLevel(const CQuestInfo& quest) const {
    // A Type outside the four attributes gives 0, which is below kMaxLevel, so such a quest is
    // started without the question about a maximum attribute.
    if (quest.Type < 0 || quest.Type >= 4) return 0;
    return progress::CodeLevel(Character(), kAttributes[quest.Type].code);
}

// Decides how the selected quest begins. The bounds come first, and a failure there shows text
// 5010 and stops. A grade without a price goes straight to the start or to the question about the
// maximum; a priced one first opens the panel for a free quest or for the price.
void CStageQuest::CheckStart() {
    const CQuestInfo* quest = SYSTEMINFO != nullptr ? SYSTEMINFO->FindVSMode(m_nSelectedQuest) : nullptr;
    if (quest == nullptr) return;
    const int32_t bounds[4][2] = {{quest->Hmin, quest->Hmax},
                                  {quest->Bmin, quest->Bmax},
                                  {quest->Lmin, quest->Lmax},
                                  {quest->Fmin, quest->Fmax}};
    for (int a = 0; a < 4; ++a) {
        const uint32_t level = progress::CodeLevel(Character(), kAttributes[a].code);
        // Both bounds are inclusive: with 3 to 5, levels 3, 4 and 5 pass. One attribute out of
        // range is enough to refuse.
        if (level < uint32_t(bounds[a][0]) || level > uint32_t(bounds[a][1])) {
            View().ShowText(5010);
            return;
        }
    }
    const CQuestGrade& grade = GradeOf(*quest);
    if (grade.PriceType != 0 && grade.PriceType != 1) {
        if (OwnAttributeLevel(*quest) < kMaxLevel)
            StartQuest();
        else
            ShowMessagePanel(MESSAGE_AT_MAXIMUM, GuiText(5003));
        return;
    }
    const CAccountChar& own = Character();
    if (progress::FreeQuestsLeft(own) > 0)
        ShowMessagePanel(MESSAGE_FREE,
                         GuiText_Format(GuiText(5006), {int32_t(progress::FreeQuestsLeft(own)),
                                                        int32_t(progress::DoubleRewardsLeft(own))}));
    else
        ShowMessagePanel(MESSAGE_PRICE, GuiText(5005));
}

// Carries on from the panel that was answered with yes. The price panel leads to a check of the
// funds and, when double rewards are left, to a panel about them; the free and double panels go on
// to the check for the maximum. A yes to that last question starts the quest.
void CStageQuest::ConfirmMessage() {
    const CQuestInfo* quest = SYSTEMINFO != nullptr ? SYSTEMINFO->FindVSMode(m_nSelectedQuest) : nullptr;
    if (m_nMessageKind < MESSAGE_AT_MAXIMUM || m_nMessageKind > MESSAGE_DOUBLE) return;
    if (m_nMessageKind == MESSAGE_AT_MAXIMUM) {
        StartQuest();
        HideMessagePanel();
        return;
    }
    if (quest == nullptr) {
        HideMessagePanel();
        return;
    }
    const CAccountChar& own = Character();
    if (m_nMessageKind == MESSAGE_PRICE) {
        const CQuestGrade& grade = GradeOf(*quest);
        const bool stars = grade.PriceType == 0;
        // SYSTEMINFO needs no test here, since the quest found above came from it. PriceType 0 is
        // compared with the character's stars and type 1 with the account balance. This is a
        // comparison alone: nothing is deducted on this side.
        const int64_t funds = stars ? int64_t(own.GetStars()) : int64_t(SYSTEMINFO->m_Account.GetBalance());
        if (funds < grade.Price) {
            View().ShowText(stars ? 5009 : 5008);
            HideMessagePanel();
            return;
        }
        if (progress::DoubleRewardsLeft(own) > 0) {
            ShowMessagePanel(MESSAGE_DOUBLE,
                             GuiText_Format(GuiText(5007), {int32_t(progress::DoubleRewardsLeft(own))}));
            // Returns with the new panel open; the next yes arrives with MESSAGE_DOUBLE, skips the
            // price part and continues below it.
            return;
        }
    }
    if (OwnAttributeLevel(*quest) < kMaxLevel)
        StartQuest();
    else
        ShowMessagePanel(MESSAGE_AT_MAXIMUM, GuiText(5003));
}

// The common end of all the ways to a start; it makes no checks of its own, so callers must have
// done them.
void CStageQuest::StartQuest() {
    if (SYSTEMINFO != nullptr) SYSTEMINFO->m_ModeType = MODE_QUEST;
    CGuiStateView& state = View();
    state.EnterMainStage(STAGE_QUEST);
    if (GAMECLIENT != nullptr) GAMECLIENT->SendPlayerState(kPlayerStateQuest);
    // Stays disabled until a later RefreshList finds a selected quest and enables it again.
    gui::Widget("gui_button_start").SetEnabled(false);
    state.NotifyGameStart();
    state.NextStep();
    state.NextStep();
}

// The kind is stored along with the text because ConfirmMessage chooses its next step by it.
// Calling this while a panel is open replaces that panel's text and kind.
void CStageQuest::ShowMessagePanel(EMessage kind, const std::u16string& text) {
    m_bMessage = true;
    m_nMessageKind = kind;
    SetText("gui_quest_message_text", text);
    gui::Show("gui_quest_msg", true);
}

void CStageQuest::HideMessagePanel() {
    m_bMessage = false;
    gui::Show("gui_quest_msg", false);
}

// ---- Handlers ----

bool CStageQuest::OnClose(const ORVOGUI::CEventArgs& args) {
    // Like the other click handlers, this one returns true for other buttons too, without acting
    // on them.
    if (!IsLeftClick(args)) return true;
    View().CloseStage(STAGE_QUEST);
    return true;
}

bool CStageQuest::OnType(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) ChangeCategory(int32_t(EventUserData(args) & 0xFFFF));
    return true;
}

bool CStageQuest::OnRowClick(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    // The index comes from the row's user data, not from the row number, so it holds whatever the
    // scroll position is.
    m_nSelectedQuest = int32_t(uint32_t(EventUserData(args)));
    RefreshList();
    return true;
}

bool CStageQuest::OnRowDoubleClick(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    // Selects the row first, because CheckStart works on m_nSelectedQuest.
    OnRowClick(args);
    CheckStart();
    return true;
}

bool CStageQuest::OnChange(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    const int32_t size = SYSTEMINFO != nullptr ? int32_t(SYSTEMINFO->m_SuperStarTable.size()) : 0;
    // Star numbers run from 1 to the table's size and then wrap: with three stars, 1, 2, 3, 1.
    // Just the wanted number changes here; UpdateCharts does the drawing.
    if (++m_nWantedStar > size) m_nWantedStar = 1;
    return true;
}

bool CStageQuest::OnStart(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) CheckStart();
    return true;
}

bool CStageQuest::OnScroll(const ORVOGUI::CEventArgs&) {
    const float position = ZURIRURI::CScrollbarWidget(gui::Widget("gui_quest_bar")).GetScrollPosition();
    // Rounds to the nearest row, so 2.4 gives 2 and 2.5 gives 3. A row at or past the end of the
    // list is ignored and the first row stays as it was.
    const int32_t row = int32_t(position + 0.5f);
    if (row < m_nFilteredCount) {
        m_nFirstRow = row;
        RefreshList();
    }
    return true;
}

bool CStageQuest::OnMessageYes(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) ConfirmMessage();
    return true;
}

bool CStageQuest::OnMessageNo(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) HideMessagePanel();
    return true;
}

bool CStageQuest::OnExtraClose(const ORVOGUI::CEventArgs& args) {
    // Sets the wish alone; the background is hidden when UpdateCharts next compares it with the
    // shown state, and OnExtraOpen works the same way.
    if (IsLeftClick(args)) m_bExtraBackgroundWanted = false;
    return true;
}

bool CStageQuest::OnExtraOpen(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) m_bExtraBackgroundWanted = true;
    return true;
}
