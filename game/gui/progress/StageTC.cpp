/*
 * Runs a screen where the player picks one of four groups and raises both of its attributes by one
 * level. OnEnter resets the widgets, SetShown then calls Refresh, and RefreshGroups fills the
 * m_Groups records that RefreshChecks, AskLevelUp's button and ConfirmLevelUp depend on. A click
 * on the level-up button opens the question panel, a yes sends one request for each attribute, and
 * OnItemEvent applies the answers and refreshes again. The selected group and the records are the
 * state shared between these steps.
 */
#include "gui/progress/StageTC.h"

#include <cstdio>

#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/progress/StageSkill.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ProgressAccount.h"
#include "gui/shared/ScreenViews.h"
#include "kernel/print.h"
#include "system/GameClient.h"

namespace {

using gui::Exists;
using gui::IsLeftClick;
using gui::MessageFont;
using gui::Named;
using gui::SetText;

// Stored as the panel's user data when the question opens. ConfirmLevelUp compares it, so a yes on
// a panel opened for another purpose trains nothing.
constexpr uintptr_t kLevelUpContext = 1;
constexpr uint32_t kYesNo = 0x2 | 0x4;
constexpr int kLastRecord = 50;

// A group's two attributes: their codes and Levelup_C columns.
struct CTrainingGroup {
    // The two arrays run in parallel: columns[i] is the cost and value column of the attribute
    // codes[i]. The codes are also what ConfirmLevelUp sends, so the pairs must stay aligned.
    int codes[2];
    const char* columns[2];
};
constexpr CTrainingGroup kTrainingGroups[CStageTC::kGroups] = {{{2, 10}, {"KICKPOWER", "FURYINC"}},
                                                               {{1, 3}, {"STARPOINTUP", "KICKPREISION"}},
                                                               {{4, 6}, {"DRIBBLESPEED", "RUNNINGSPEED"}},
                                                               {{5, 7}, {"KEEPING", "BALANCE"}}};
// The position is the button's bit in ShowMessage's mask. kYesNo is 6, which has bits 1 and 2 set,
// so it shows yes and no and hides ok and cancel.
const char* const kButtons[4] = {"tc_message_ok", "tc_message_yes", "tc_message_no", "tc_message_cancel"};

// A column's first number at a record, "%"; 0 for a record outside 1 to 50.
std::u16string Percent(const char* column, int record) {
    // The range check comes before the lookup, so level 0 gives "0%" and LevelValue is not asked
    // for a record outside the table.
    const uint32_t value =
        record >= 1 && record <= kLastRecord ? progress::LevelValue(progress::ColumnOf(column), record) : 0;
    return progress::Format("%u%%", value);
}

}  // namespace

CStageTC::CStageTC() : CProgressStage(STAGE_TC, kShopSceneFile) {
    // The strings are the handler names that the table ties to methods. One static table serves
    // every instance, and Bind attaches it to this object.
    static const CStageHandlerEntry<CStageTC> kHandlers[] = {
        {"OnMouseClickDone", &CStageTC::OnClickDone},
        {"OnMouseClickAttribute", &CStageTC::OnClickAttribute},
        {"OnMouseEnterAttribute", &CStageTC::OnEnterAttribute},
        {"OnMouseLeaveAttribute", &CStageTC::OnLeaveAttribute},
        {"OnMouseClickLevelup", &CStageTC::OnClickLevelup},
        {"OnMouseClickMsgBoxYes", &CStageTC::OnClickYes},
        {"OnMouseClickMsgBoxNo", &CStageTC::OnClickNo},
        {"OnMouseClickMsgBoxOK", &CStageTC::OnClickNothing},
        {"OnMouseClickMsgBoxCancel", &CStageTC::OnClickNothing},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

CStageTC::~CStageTC() {
    // In a destructor a virtual call resolves to this class's own Release, so exactly the model
    // held here is freed.
    Release();
}

// ---- Stage operations ----

void CStageTC::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    // An argument that Progress_EnterHidden takes ends the entry here. Of those,
    // STAGEENTER_LEAVING also changes to the room list; this is the path OnClickDone uses.
    if (Progress_EnterHidden(*this, argument)) {
        if (argument == STAGEENTER_LEAVING)
            View().ChangeStage(STAGE_ROOMLIST, CRoomlistView::STATE_FROM_TRAINING);
        return;
    }
    if (argument != STAGEENTER_SHOWN && argument != STAGEENTER_DIRECT) return;
    ShowWidgetChildren(View(), OrvoString(GetName()), true);
    BuildPlayerModel();
    // A hover name or a selection from the last visit must not survive: a click reads the name,
    // and the selection indexes m_Groups. Each visit starts on group 0.
    m_strHovered.clear();
    m_nSelectedGroup = 0;
    for (int i = 0; i < 7; ++i) {
        const std::string box = Named("tc_lv_%d_text", i);
        SetText(box, u"");
        ZURIRURI::CEditboxWidget(gui::Widget(box)).SetReadOnly(true);
    }
    for (int g = 0; g < kGroups; ++g) {
        const std::string check = Named("tc_attrgroup%d_checkbox", g);
        // The user data holds the group number itself, not a pointer. OnClickAttribute reads it to
        // select a group and RefreshChecks reads it to tick the right box.
        gui::Widget(check).SetUserData(reinterpret_cast<void*>(uintptr_t(g)));
        // Back to level 0 and cost 0. RefreshGroups leaves both untouched while a group's two
        // levels differ, so without this reset an entry could show the values of an earlier visit.
        m_Groups[g] = CGroupRecord();
        for (int j = 0; j < 3; ++j) {
            const std::string box = Named("tc_attrgroup%d_%d_text", g, j);
            ZURIRURI::CEditboxWidget(gui::Widget(box)).SetReadOnly(true);
        }
        // The rest of the group's row (its numbers, its top mark, its icon) chooses it as well.
        for (const std::string& window :
             {Named("tc_attrgroup%d_0_text", g), Named("tc_attrgroup%d_1_text", g),
              Named("tc_attrgroup%d_2_text", g), Named("tc_attrgroup%d_max", g),
              Named("tc_attrgroup%d_icon", g)})
            if (Exists(window)) gui::Widget(window).SetUserData(reinterpret_cast<void*>(uintptr_t(g)));
    }
    gui::Show("tc_msg", false);
}

void CStageTC::OnCameraAnimaionOver(int camera) {
    Progress_CameraMoveOver(*this, camera, STAGE_TC);
}

void CStageTC::BuildPlayerModel() {
    // The old model is moved into the builder and the result takes its place, so m_pModel stays
    // the one owner.
    m_pModel = Progress_BuildShopModel(*this, std::move(m_pModel));
}

void CStageTC::Release() {
    m_pModel.reset();
}

void CStageTC::SetShown(bool shown, bool active) {
    // The base class goes first, then the contents are filled in. In the other enter states the
    // screen is not on show, and nothing is refreshed.
    CStageBase::SetShown(shown, active);
    if (m_nEnterArg != STAGEENTER_SHOWN && m_nEnterArg != STAGEENTER_DIRECT) return;
    Refresh();
}

// The records first, so that the check boxes, the level-up button and the detail pane show the
// levels and costs the list shows, not those of the refresh before (the reset ones right after
// entry, or the level before a training).
void CStageTC::Refresh() {
    RefreshGroups();
    RefreshChecks();
}

// ---- Groups ----

void CStageTC::RefreshGroups() {
    // With no character selected the levels and the stars count as 0, so the rows still get text.
    const CAccountChar* own = progress::SelectedCharacter();
    const uint32_t stars = own != nullptr ? own->GetStars() : 0;
    for (int g = 0; g < kGroups; ++g) {
        const CTrainingGroup& group = kTrainingGroups[g];
        const int a = own != nullptr ? progress::CodeLevel(*own, group.codes[0]) : 0;
        const int b = own != nullptr ? progress::CodeLevel(*own, group.codes[1]) : 0;
        CGroupRecord& record = m_Groups[g];
        // Only equal levels make a valid group level. While they differ, for instance 4 and 3
        // after the first of the two answers, the row keeps its last level and cost and cannot be
        // raised. Once both are 4, the level, the cost and the button follow.
        if (a == b) {
            record.level = a;
            record.cost = int32_t(progress::LevelCost(progress::ColumnOf(group.columns[0]), a) +
                                  progress::LevelCost(progress::ColumnOf(group.columns[1]), b));
            record.canLevelUp = stars >= uint32_t(record.cost) && a < kMaxLevel;
        } else {
            record.canLevelUp = false;
        }
        // At level 10 there is no next step: the next level and the cost go blank, and the max
        // mark replaces the icon. At level 9 the row still reads 9, 10 and a cost.
        const bool maximum = record.level >= kMaxLevel;
        SetText(Named("tc_attrgroup%d_%d_text", g, 0), progress::Format("%d", record.level));
        SetText(Named("tc_attrgroup%d_%d_text", g, 1),
                maximum ? u"" : progress::Format("%d", record.level + 1));
        SetText(Named("tc_attrgroup%d_%d_text", g, 2), maximum ? u"" : progress::Format("%d", record.cost));
        gui::Show(Named("tc_attrgroup%d_max", g), maximum);
        gui::Show(Named("tc_attrgroup%d_icon", g), !maximum);
    }
}

void CStageTC::RefreshChecks() {
    const bool chosen = m_nSelectedGroup >= 0 && m_nSelectedGroup < kGroups;
    for (int g = 0; g < kGroups; ++g) {
        const std::string check = Named("tc_attrgroup%d_checkbox", g);
        // The selection is widened with its sign before the cast, so -1 becomes a huge number that
        // equals no group and leaves every box unticked.
        ZURIRURI::CCheckboxWidget(gui::Widget(check))
            .SetSelected(reinterpret_cast<uintptr_t>(gui::Widget(check).GetUserData()) ==
                         uintptr_t(int64_t(m_nSelectedGroup)));
        for (const char* format :
             {"tc_attrgroup%d_grouptitle", "tc_attrgroup%d_attrtitle0", "tc_attrgroup%d_attrtitle1"})
            gui::Show(Named(format, g), g == m_nSelectedGroup);
    }
    ZURIRURI::CWidget button = gui::Widget("tc_levelup");
    button.SetVisible(chosen);
    // The test of chosen must stay in front, because it keeps an out-of-range selection from
    // indexing m_Groups.
    button.SetEnabled(chosen && m_Groups[m_nSelectedGroup].canLevelUp);
    if (!chosen) {
        for (int i = 0; i < 7; ++i) SetText(Named("tc_lv_%d_text", i), u"");
        return;
    }
    const CTrainingGroup& group = kTrainingGroups[m_nSelectedGroup];
    const int32_t level = m_Groups[m_nSelectedGroup].level;
    const bool maximum = level >= kMaxLevel;
    // Box 0 has the level, 1 the next level and 2 the cost. Boxes 3 and 4 are the first attribute
    // now and after the training, 5 and 6 the second. At level 3, box 3 reads record 3 and box 4
    // reads record 4.
    SetText("tc_lv_0_text", progress::Format("%d", level));
    SetText("tc_lv_1_text", maximum ? u"" : progress::Format("%d", level + 1));
    SetText("tc_lv_2_text", maximum ? u"" : progress::Format("%d", m_Groups[m_nSelectedGroup].cost));
    SetText("tc_lv_3_text", Percent(group.columns[0], level));
    SetText("tc_lv_5_text", Percent(group.columns[1], level));
    SetText("tc_lv_4_text", maximum ? u"" : Percent(group.columns[0], level + 1));
    SetText("tc_lv_6_text", maximum ? u"" : Percent(group.columns[1], level + 1));
    gui::Show("tc_attrgroup_icon", !maximum);
    gui::Show("tc_attrgroup_max", maximum);
}

// ---- The level-up ----

void CStageTC::AskLevelUp() {
    if (m_nSelectedGroup < 0 || m_nSelectedGroup >= kGroups) return;
    // The question's texts lie in a row by group, so group 2 takes text 2403. A change in the
    // group order must be matched there.
    const std::u16string text = GuiText(2400) + u" " + GuiText(2401 + m_nSelectedGroup) + u" ";
    ShowMessage(text, MessageFont(), kYesNo, kLevelUpContext);
}

void CStageTC::ShowMessage(const std::u16string& text, const char* font, uint32_t buttons,
                           uintptr_t context) {
    // A panel that is already open keeps its message and its context; the new request is dropped.
    if (!Exists("tc_msg") || gui::Widget("tc_msg").IsVisible(true)) return;
    ZURIRURI::CWidget panel = gui::Widget("tc_msg");
    panel.SetVisible(true);
    panel.SetUserData(reinterpret_cast<void*>(context));
    ZURIRURI::CMultiLineEditboxWidget box(gui::Widget("tc_message_text"));
    box.SetReadOnly(true);
    if (font != nullptr && *font != '\0') box.SetFont(font);
    gui::SetTextW(box, text);
    for (int bit = 0; bit < 4; ++bit) gui::Show(kButtons[bit], (buttons >> bit & 1u) != 0);
}

void CStageTC::ConfirmLevelUp() {
    if (!Exists("tc_msg")) return;
    ZURIRURI::CWidget panel = gui::Widget("tc_msg");
    // A panel that is hidden or carries another context is just put away, and no request goes out.
    if (!panel.IsVisible(true) || reinterpret_cast<uintptr_t>(panel.GetUserData()) != kLevelUpContext) {
        panel.SetVisible(false);
        return;
    }
    if (m_nSelectedGroup < 0 || m_nSelectedGroup >= kGroups || !m_Groups[m_nSelectedGroup].canLevelUp) return;
    const CAccountChar* own = progress::SelectedCharacter();
    if (GAMECLIENT != nullptr && own != nullptr)
        for (int code : kTrainingGroups[m_nSelectedGroup].codes)
            GAMECLIENT->SendTrainAttribute(uint32_t(own->GetCharacterNumber()), uint16_t(code));
    View().SetOverlayBits(CGuiStateView::kWaitSecond);
    panel.SetVisible(false);
}

void CStageTC::OnItemEvent(const CItemScreenEvent& event) {
    if (event.type == ITEMEVENT_LEVEL_UP_ERROR) {
        ORVO_Print("LevelUp Error...\n");
        return;
    }
    // Fields 1 and 2 are read below, so an event with fewer than three fields is ignored.
    if (event.type != ITEMEVENT_LEVEL_UP_OK || event.fields.size() < 3) return;
    const int64_t code = event.fields[1];
    CAccountChar* own = progress::SelectedCharacter();
    // Codes count from 1 while LevelUp takes an index from 0: code 10 becomes index 9. Codes
    // outside 1 to 12 leave the character alone.
    if (own != nullptr && code >= 1 && code <= 12) own->LevelUp(int(code - 1), uint16_t(event.fields[2]));
    ORVO_Print("LevelUp OK!\n");
    // The trained level and its new cost show at once, not only when the screen is opened again.
    if (m_nEnterArg == STAGEENTER_SHOWN || m_nEnterArg == STAGEENTER_DIRECT) Refresh();
}

// ---- Handlers ----

bool CStageTC::OnClickDone(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) OnEnter(STAGEENTER_LEAVING);
    return true;
}

// The chosen group, its tick, its pane and the level-up button show at once; the check box's
// own toggle, which the click made before this handler ran, is set right by the refresh.
bool CStageTC::OnClickAttribute(const ORVOGUI::CEventArgs& args) {
    // The group comes from the window last entered, not from the event. It is kept by name, so
    // Exists can tell whether that window is still there before it is used.
    if (!IsLeftClick(args) || m_strHovered.empty() || !Exists(m_strHovered)) return true;
    m_nSelectedGroup = int32_t(reinterpret_cast<intptr_t>(gui::Widget(m_strHovered).GetUserData()));
    if (m_nEnterArg == STAGEENTER_SHOWN || m_nEnterArg == STAGEENTER_DIRECT) Refresh();
    return true;
}

bool CStageTC::OnEnterAttribute(const ORVOGUI::CEventArgs& args) {
    m_strHovered = gui::EventWindow(args).GetName();
    return true;
}

bool CStageTC::OnLeaveAttribute(const ORVOGUI::CEventArgs&) {
    // With the name empty, a click after the mouse has left the rows selects nothing.
    m_strHovered.clear();
    return true;
}

bool CStageTC::OnClickLevelup(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) AskLevelUp();
    return true;
}

bool CStageTC::OnClickYes(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) ConfirmLevelUp();
    return true;
}

bool CStageTC::OnClickNo(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) gui::Show("tc_msg", false);
    return true;
}

bool CStageTC::OnClickNothing(const ORVOGUI::CEventArgs&) {
    return true;
}
