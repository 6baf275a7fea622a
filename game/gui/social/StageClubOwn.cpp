// The club screen's own-club view: entering it, its tabs and panels, the common information
// with the level-up, the explanation editor, the message board and the answers that change the
// club's coins, level and information.

#include <algorithm>

#include "data/SystemInfo.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageClubPanels.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// ShowOwnPanel walks this list and shows the one root whose name equals its argument, hiding the
// rest. A new panel root has to be added here, or switching panels will neither show nor hide it.
const char* const kPanelRoots[] = {
    "gui_club_club_right_msg_root",        "gui_club_club_right_clublist_root",
    "gui_club_club_right_memberlist_root", "gui_club_club_right_memberinfo_root",
    "gui_club_club_right_cloth_root",      "gui_club_club_right_emblem_root",
    "gui_club_club_right_power_root"};
// Indexed by tab number. ResetOwnClubView stores each value as the tab window's user data and
// OnPageChange reads it back as the panel to request, so tab 0 asks for 100 and tab 2 for 103.
const uint32_t kTabPanels[6] = {100, 101, 103, 107, 109, 110};
constexpr int32_t kChatClubContext = 3;
// Equals the last entry of kTabPanels, so the sixth tab answers with a message and never changes
// the requested panel.
constexpr uint32_t kComingSoonTab = 110;
// Text limits for the one editor that notes and placards share. UpdateMessageBoard sets the right
// one each time the editor opens.
constexpr size_t kNoteUnits = 120;
constexpr size_t kPlacardUnits = 1000;

// Returns a pointer into the level table, or null when the system data is not loaded or has no
// such level. Callers must test for null and should not keep the pointer beyond the call.
const GuildLevelInfo* LevelRow(int32_t level) {
    if (SYSTEMINFO == nullptr) return nullptr;
    const auto found = SYSTEMINFO->m_GuildLevelTable.find(level);
    return found != SYSTEMINFO->m_GuildLevelTable.end() ? &found->second : nullptr;
}

// Tests one bit of the rights mask; the shift binds tighter than the "and", so rights 0x2000 with
// bit 13 gives 1. The bit must be 0 to 31, since a wider shift is undefined.
bool Right(uint32_t rights, int bit) {
    return (rights >> bit & 1u) != 0;
}

}  // namespace

// ---- Entering ----

void CClubOwnPanel::EnterOwnClub() {
    // Only the request is set here. UpdateOwnClub works from the shown panel, so the board is not
    // updated until the two agree.
    m_Stage.m_Panel.requested = CStageClub::PANEL_BOARD;
    m_Stage.OwnRecord();
    // Rights come before the panel calls below, so nothing that runs later in this method sees the
    // mask from an earlier club or rank.
    RecomputeRights();
    m_Stage.m_CardMember = CMemberRecord();
    // The blank card gets 0xFFFFFFFF in its first four bytes, so it does not start out with the id
    // 0.
    WriteU32(m_Stage.m_CardMember.bytes, 0, uint32_t(-1));
    // The two halves are deliberately unequal: Changed() then reports a change and the first
    // update draws the lines even if nothing else is dirty.
    m_Stage.m_CommonLine = {0, 1};
    m_Stage.m_nMemberSortKey = 0;
    m_Stage.m_pMembersPanel->SortMemberList();
    m_Stage.m_pPowerPanel->LoadClubUniform();
}

// Looks up the character's club rank in the duty table and keeps the result as a bit mask. The
// mask is cleared first, so a missing character, missing system data or an unknown rank leaves no
// rights at all.
void CClubOwnPanel::RecomputeRights() {
    m_Stage.m_nRights = 0;
    if (m_Stage.m_pCharacter == nullptr || SYSTEMINFO == nullptr) return;
    // The rank is one signed byte: 0xFF is looked up as -1, not 255.
    const int32_t rank = int8_t(m_Stage.m_pCharacter->m_Data[kClubClassOffset]);
    const auto duty = SYSTEMINFO->m_GuildDutyTable.find(rank);
    if (duty != SYSTEMINFO->m_GuildDutyTable.end()) m_Stage.m_nRights = uint32_t(duty->second);
}

// Puts the widgets of the own-club view into their starting state: texts, limits, read-only boxes
// and the user data that the click handlers depend on. It fills in no notes and no common
// information; the update methods do that.
void CClubOwnPanel::ResetOwnClubView() {
    // Smallest explanation OnExplainOk accepts, in UTF-16 units: 19 is refused, 20 passes.
    m_Stage.m_nExplainMinimum = 20;
    m_Stage.m_nNameMinimum = 2;
    gui::SetMaxLength("gui_club_memberlist_add", LanguageId() == 2052 ? 8 : 16);
    gui::SetImage("gui_club_bg_yezi_l", "set:club_01 image:yezi_l");
    gui::SetImage("gui_club_bg_yezi_m", "set:club_01 image:yezi_m");
    gui::SetImage("gui_club_bg_yezi_r", "set:club_02 image:yezi_r");
    gui::SetImage("gui_club_bg_logo_l", "set:club_03 image:logo_l");
    gui::SetImage("gui_club_bg_logo_r", "set:club_03 image:logo_r");
    // The name is read from byte 8 of the club record and goes to both the label and its shadow,
    // which must hold the same text to line up.
    const std::u16string name = ReadName(m_Stage.OwnRecord().At(8), 0);
    gui::SetText("gui_club_name", name);
    gui::SetText("gui_club_name_shadow", name);
    gui::Show("gui_club_noclub_root", false);
    gui::Show("gui_club_club_root", true);
    if (CChatPanel* chat = GlobalChat()) chat->SetPlacementMode(kChatClubContext);
    EnableGlobalChat(true);
    SetScrollbar("gui_club_club_common_scrollbar", 8.0f, 8.0f);
    ZURIRURI::CScrollbarWidget(gui::Widget("gui_club_club_common_scrollbar")).SetDocumentSize(8.0f);
    for (int tab = 0; tab < 6; ++tab)
        gui::SetUserData(gui::Named("gui_club_club_right_lab%d", tab), kTabPanels[tab]);
    // The row number, 0 to 2, is what OnEditNormalMsg adds to the scroll position to find the
    // clicked note.
    for (int i = 0; i < 3; ++i)
        gui::SetUserData(gui::Named("gui_club_club_right_msg_normal%d_x", i), uint32_t(i));
    for (int i = 0; i < 2; ++i) {
        const std::string box = gui::Named("gui_club_club_right_msg_topmsg%d", i);
        gui::SetText(box, u"");
        MakeReadOnlyBox(box);
    }
    for (int i = 0; i < 3; ++i) {
        const std::string box = gui::Named("gui_club_club_right_msg_normal%d_msg", i);
        gui::SetText(box, u"");
        MakeReadOnlyBox(box);
    }
    const std::string editor = "gui_club_club_right_msg_newmsg_edit";
    gui::SetText(editor, u"");
    ZURIRURI::CMultiLineEditboxWidget box(gui::Widget(editor));
    box.SetDynamicLineSpacing(true);
    box.SetVScrollbarStepLine(true);
    // Starts with the larger of the two limits; opening the editor for a note lowers it to 120.
    box.SetMaxTextLen(unsigned(kPlacardUnits));
    gui::SmallScrollbarLook(editor + "__auto_vscrollbar__");
    gui::SetText("gui_club_club_right_msg_top_tital1", Text(6117));
    gui::SetText("gui_club_club_right_msg_top_tital0", Text(6117));
    gui::SetText("gui_club_club_right_msg_normal_tital1", Text(6118));
    gui::SetText("gui_club_club_right_msg_normal_tital0", Text(6118));
    SetScrollbar("gui_club_club_right_msg_scrollbar", 3.0f, 3.0f);
    m_Stage.m_pMembersPanel->ResetMemberWidgets();
    // The power tab.
    for (int i = 0; i < 8; ++i) {
        // Both buttons of a row carry the same row number, and the row's label comes from texts
        // 6300 to 6307.
        gui::SetUserData(gui::Named("gui_coop_club_right_power_plus%d", i), uint32_t(i));
        gui::SetUserData(gui::Named("gui_coop_club_right_power_minus%d", i), uint32_t(i));
        gui::SetText(gui::Named("gui_club_club_right_power_exp%d_text", i), Text(6300 + i));
    }
    gui::SetText("gui_club_club_right_power_player_emblem_tital1", Text(6111));
    gui::SetText("gui_club_club_right_power_player_emblem_tital0", Text(6111));
    for (const char* text : {"gui_club_club_right_power_leaderstrong_emblem_text1",
                             "gui_club_club_right_power_leaderstrong_emblem_text0"}) {
        ZURIRURI::CMultiLineEditboxWidget(gui::Widget(text)).SetReadOnly(true, false);
        gui::SetText(text, Text(6112));
        gui::SmallScrollbarLook(std::string(text) + "__auto_vscrollbar__");
    }
    // The uniform and emblem tabs.
    gui::SetUserData("gui_club_club_right_cloth_leader_back", CStageClub::PANEL_UNIFORM);
    gui::SetUserData("gui_club_club_right_cloth_member_changecloth", CStageClub::PANEL_UNIFORM_EDIT);
    // Values are unique only within a group of buttons: leader_girl and leader_upper both carry 2.
    // A value therefore does not identify a button without knowing its group.
    const struct {
        const char* window;
        uint32_t value;
    } data[] = {{"gui_club_club_right_cloth_leader_boy", 1},   {"gui_club_club_right_cloth_leader_girl", 2},
                {"gui_club_club_right_cloth_leader_upper", 2}, {"gui_club_club_right_cloth_leader_pants", 3},
                {"gui_club_club_right_cloth_leader_pr", 5},    {"gui_club_club_right_cloth_member_boy", 1},
                {"gui_club_club_right_cloth_member_girl", 2},  {"gui_club_club_right_emblem_lab0", 0},
                {"gui_club_club_right_emblem_lab1", 1}};
    for (const auto& d : data) gui::SetUserData(d.window, d.value);
    gui::SetText("gui_club_club_right_cloth_member_text0", Text(6107));
    gui::SetText("gui_club_club_right_cloth_member_text1", Text(6107));
    gui::SetText("gui_club_club_right_cloth_member_show_text", Text(6108));
    gui::SetText("gui_club_club_right_cloth_leader_view_msg_title_0", Text(6110));
    gui::SetText("gui_club_club_right_cloth_leader_view_msg_title_1", Text(6110));
    gui::SetText("gui_club_club_right_cloth_leader_explain_text", Text(6135));
    // The price in the text comes from the constant, so changing kEmblemChangeCost also changes
    // what the player reads.
    gui::SetText("gui_club_club_right_emblem_text", TextWith(6122, {int32_t(CStageClub::kEmblemChangeCost)}));
    gui::SetText("gui_club_club_right_emblem_explain_text", Text(6136));
    // The tick mirrors the character byte that OnChangeCharInfoOk writes. Without a character the
    // box starts unticked.
    ZURIRURI::CCheckboxWidget(gui::Widget("gui_club_club_right_cloth_member_show_v"))
        .SetSelected(m_Stage.m_pCharacter != nullptr &&
                     m_Stage.m_pCharacter->m_Data[kShowUniformOffset] != 0);
}

// ---- Panels and tabs ----

void CClubOwnPanel::ShowOwnPanel(const char* root, int tab) {
    for (const char* other : kPanelRoots) gui::Show(other, std::string(other) == root);
    for (int i = 0; i < 6; ++i) {
        gui::Show(gui::Named("gui_club_club_right_lab%d_bg", i), i == tab);
        gui::Show(gui::Named("gui_club_club_right_lab%d_pic", i), i == tab);
    }
}

// Turns a tab or button click into a panel request using the window's user data. Nothing is drawn
// here, and other mouse buttons are swallowed without effect.
bool CClubOwnPanel::OnPageChange(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const uint32_t panel = gui::EventUserData(args);
    if (panel == kComingSoonTab) {
        ShowMessage(m_Stage.View(), 1101);
        return true;
    }
    // Holders of right 12 get the variant of the power panel that includes the club. UpdateOwnClub
    // handles both variants with the same personal power update.
    m_Stage.m_Panel.requested = panel == CStageClub::PANEL_POWER && Right(m_Stage.m_nRights, 12)
                                    ? CStageClub::PANEL_POWER_WITH_CLUB
                                    : int32_t(panel);
    return true;
}

// Refreshes the common lines, then only the panel that is on screen. UpdateCommonInfo must leave
// m_bDirty set, because UpdateMessageBoard tests the same flag later in this pass.
void CClubOwnPanel::UpdateOwnClub() {
    UpdateCommonInfo();
    switch (m_Stage.m_Panel.shown) {
        case CStageClub::PANEL_BOARD:
            UpdateMessageBoard();
            break;
        case CStageClub::PANEL_MEMBERS:
            m_Stage.m_pMembersPanel->UpdateMemberList();
            break;
        case CStageClub::PANEL_MEMBER_CARD:
            m_Stage.m_pMembersPanel->UpdateMemberCard();
            break;
        case CStageClub::PANEL_POWER:
        case CStageClub::PANEL_POWER_WITH_CLUB:
            m_Stage.m_pPowerPanel->UpdatePersonalPower();
            break;
        case CStageClub::PANEL_CLUB_POWER:
            m_Stage.m_pPowerPanel->UpdateClubPower();
            break;
        case CStageClub::PANEL_EMBLEM:
            m_Stage.m_pPowerPanel->UpdateEmblemPage();
            break;
        case CStageClub::PANEL_UNIFORM:
            m_Stage.m_pPowerPanel->UpdateUniformView();
            break;
        case CStageClub::PANEL_UNIFORM_EDIT:
            m_Stage.m_pPowerPanel->UpdateUniformEdit();
            break;
        case CStageClub::PANEL_CLUB_LIST:
            m_Stage.m_pListPanel->UpdateClubListChange();
            break;
        default:
            break;
    }
}

// ---- The common information ----

bool CClubOwnPanel::OnCommonInfoScroll(const ORVOGUI::CEventArgs& args) {
    // Stores the rounded scroll position as a request; UpdateCommonInfo does the drawing when it
    // sees the difference.
    m_Stage.m_CommonLine.requested = RoundScrollbar(gui::EventWindow(args).GetName());
    return true;
}

// Rebuilds all the lines from the club record and the character, then lays them out from the
// scrolled position. It returns early unless the position changed or data is dirty.
void CClubOwnPanel::UpdateCommonInfo() {
    if (!m_Stage.m_CommonLine.Changed() && !m_Stage.m_bDirty) return;
    const CClubRecord& record = m_Stage.OwnRecord();
    // Two 16-bit item ids share this value: 0x00050007 gives item 5 for the first picture and item
    // 7 for the second. A zero half shows the default picture.
    const uint32_t emblem = record.U32(148);
    gui::SetImage("gui_club_emblem_0",
                  (emblem >> 16) != 0 ? ItemImage(int32_t(emblem >> 16)) : kDefaultImage);
    gui::SetImage("gui_club_emblem_1",
                  (emblem & 0xFFFF) != 0 ? ItemImage(int32_t(emblem & 0xFFFF)) : kDefaultImage);
    m_Stage.m_CommonLine.shown = m_Stage.m_CommonLine.requested;
    const GuildLevelInfo* level = LevelRow(record.U16(152));
    const std::u16string levelName = level != nullptr ? std::u16string(level->GUILD_Level_name.c_str()) : u"";
    // Without a character, the value and points lines read 0.
    const int32_t value =
        m_Stage.m_pCharacter != nullptr ? ReadI32(m_Stage.m_pCharacter->m_Data, kClubValueOffset) : 0;
    const int32_t points =
        m_Stage.m_pCharacter != nullptr ? ReadI32(m_Stage.m_pCharacter->m_Data, kClubPointsOffset) : 0;
    m_Stage.m_CommonInfo[0] = TextWith(6400, {levelName});
    m_Stage.m_CommonInfo[1] = TextWith(6401, {record.U32(144)});
    // Coins needed for the next level. OnRankUpOk refreshes this field, and the level-up button is
    // placed beside this line.
    m_Stage.m_CommonInfo[2] = TextWith(6402, {record.U32(320)});
    m_Stage.m_CommonInfo[3] = TextWith(6403, {record.U32(140)});
    m_Stage.m_CommonInfo[4] = TextWith(6404, {value});
    m_Stage.m_CommonInfo[5] = TextWith(6405, {points});
    // Member count and member limit; OnRankUpOk replaces the limit at 312 when the level changes.
    m_Stage.m_CommonInfo[6] = TextWith(6406, {uint32_t(record.U16(308)), uint32_t(record.U16(312))});
    m_Stage.m_CommonInfo[7] = TextWith(6407, {record.U32(188)});
    gui::Show("gui_club_club_common_scrollbar", false);
    gui::Show("gui_club_club_common_info_lvup", false);
    for (int i = 0; i < CStageClub::kLines; ++i) {
        const int32_t line = m_Stage.m_CommonLine.shown + i;
        const std::string window = gui::Named("gui_club_club_common_info_line%d", i);
        gui::SetText(window,
                     line >= 0 && line < CStageClub::kLines ? m_Stage.m_CommonInfo[line] : std::u16string());
        // The button follows the text line, not the window: at position 0 it sits beside window 2,
        // at position 2 beside window 0. Only the height is taken from the window.
        if (line == 2 && Right(m_Stage.m_nRights, 13)) {
            gui::Show("gui_club_club_common_info_lvup", true);
            gui::Widget("gui_club_club_common_info_lvup")
                .SetPosition(254.0f, gui::Widget(window).GetPosition(true).y - 2.0f, true);
        }
    }
}

// Checks members, coins and the required item on this side before asking for the next level. Coins
// and level are not changed here; OnRankUpOk writes them when the answer arrives.
bool CClubOwnPanel::OnLevelUp(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const CClubRecord& record = m_Stage.OwnRecord();
    const GuildLevelInfo* level = LevelRow(record.U16(152));
    const GuildLevelInfo empty;
    const GuildLevelInfo& row = level != nullptr ? *level : empty;
    const uint32_t members = record.U16(308), coins = record.U32(144);
    const uint16_t count = uint16_t(row.GUILD_Level_reqitemcount);
    if (members >= uint32_t(row.GUILD_Level_reqnum) && coins >= uint32_t(row.GUILD_Level_reqpoint)) {
        uint32_t object = uint32_t(-1);
        // A requirement of -1 means no item: found starts true, the loop matches nothing and the
        // object stays 0xFFFFFFFF.
        bool found = row.GUILD_Level_reqitem == -1;
        static const CItemObjectMap kNothing;
        const CItemObjectMap& inventory =
            m_Stage.m_pCharacter != nullptr ? m_Stage.m_pCharacter->m_Inventory : kNothing;
        // The first matching stack wins, and it must hold the whole amount alone. If 10 are
        // required, two stacks of 6 do not count.
        for (const auto& [id, item] : inventory)
            if (!found && item.GetItemId() == row.GUILD_Level_reqitem &&
                int32_t(int16_t(item.GetCount())) >= row.GUILD_Level_reqitemcount) {
                object = id;
                found = true;
            }
        if (found) {
            // The list carries the found object (or -1) once for every item the level asks.
            const std::vector<uint32_t> ids(count, object);
            if (GAMECLIENT != nullptr) GAMECLIENT->SendGuildRankUp(record.id, count, ids.data());
            m_Stage.SetWaiting(true);
            return true;
        }
    }
    // Names the first condition that failed, in the same order as the checks. Reaching the last
    // branch means that members and coins were sufficient and only the item was missing.
    if (members < uint32_t(row.GUILD_Level_reqnum))
        ShowMessage(m_Stage.View(), 6629);
    else if (coins < uint32_t(row.GUILD_Level_reqpoint))
        ShowMessage(m_Stage.View(), 6621);
    else
        ShowMessage(m_Stage.View(), 6627);
    return true;
}

// ---- The explanation ----

void CClubOwnPanel::UpdateExplainEditor() {
    if (!m_Stage.m_ExplainEditor.Changed()) return;
    m_Stage.m_ExplainEditor.shown = m_Stage.m_ExplainEditor.requested;
    gui::Show("gui_club_change_club_explain_root", m_Stage.m_ExplainEditor.shown != 0);
    if (m_Stage.m_ExplainEditor.shown == 0) return;
    const std::string box = "gui_club_change_club_explain_info";
    gui::SetText(box, m_Stage.OwnRecord().explanation);
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget(box)).SetCaratIndex(unsigned(-1));
}

// Validates the length and then the wording, and on either failure leaves the editor open with the
// text intact. The record keeps its old explanation until OnBaseInfoOk delivers the new one.
bool CClubOwnPanel::OnExplainOk(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    std::u16string text = gui::Text("gui_club_change_club_explain_info");
    if (int32_t(text.size()) < m_Stage.m_nExplainMinimum) {
        ShowMessage(m_Stage.View(), 6501);
        return true;
    }
    if (!FilterMail(text)) {
        ShowMessage(m_Stage.View(), 2702);
        return true;
    }
    const CClubRecord& record = m_Stage.OwnRecord();
    // The request carries emblem and explanation together, so the current emblem is passed along
    // with the new text.
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGuildChangeInfo(record.id, record.U32(148), text.c_str());
    m_Stage.SetWaiting(true);
    m_Stage.m_ExplainEditor.requested = 0;
    return true;
}

// ---- The message board ----

void CClubOwnPanel::ShowMessageBoard() {
    ShowOwnPanel("gui_club_club_right_msg_root", 0);
    gui::Enable("gui_club_club_right_msg_add", Right(m_Stage.m_nRights, 7));
    gui::Enable("gui_club_club_right_msg_edit", Right(m_Stage.m_nRights, 9));
    gui::Enable("gui_club_club_right_msg_normal_root", Right(m_Stage.m_nRights, 8));
    // Unequal halves again, so that the next UpdateMessageBoard closes the editor and draws the
    // notes from the top.
    m_Stage.m_BoardEditor = {0, 1};
    m_Stage.m_Page = {0, 1};
}

// Works in two independent parts: the notes and placard are redrawn on scrolling or dirty data,
// the editor only when its own state changes. New data arriving therefore does not clear a
// half-written message.
void CClubOwnPanel::UpdateMessageBoard() {
    if (m_Stage.m_Page.Changed() || m_Stage.m_bDirty) {
        const uint32_t notes = uint32_t(m_Stage.m_Notes.size());
        const bool scrolled = notes > 3;
        gui::Show("gui_club_club_right_msg_scrollbar", scrolled);
        // Keeps the last page full: with 5 notes the highest first row is 2, which shows notes 2,
        // 3 and 4.
        if (uint32_t(m_Stage.m_Page.requested) > notes - 3u) m_Stage.m_Page.requested = int32_t(notes - 3u);
        m_Stage.m_Page.shown = m_Stage.m_Page.requested;
        if (scrolled)
            SetScrollbarRange("gui_club_club_right_msg_scrollbar", float(notes), float(m_Stage.m_Page.shown));
        for (int i = 0; i < 3; ++i) {
            // Rows past the end of the list lose both their text and their button.
            const size_t at = size_t(uint32_t(m_Stage.m_Page.shown) + uint32_t(i));
            const std::string box = gui::Named("gui_club_club_right_msg_normal%d_msg", i);
            if (at < m_Stage.m_Notes.size()) {
                const CBbsMsg& note = m_Stage.m_Notes[at];
                gui::SetText(box, note.author + u"     " + DayText(note.date) + u"\n" + note.text);
            } else {
                gui::SetText(box, u"");
            }
            gui::Show(gui::Named("gui_club_club_right_msg_normal%d_x", i), at < m_Stage.m_Notes.size());
        }
        // Both top windows show the same placard, or nothing when there is none.
        for (int i = 0; i < 2; ++i)
            gui::SetText(gui::Named("gui_club_club_right_msg_topmsg%d", i),
                         m_Stage.m_Placards.empty() ? u"" : m_Stage.m_Placards.front().text);
    }
    if (!m_Stage.m_BoardEditor.Changed()) return;
    m_Stage.m_BoardEditor.shown = m_Stage.m_BoardEditor.requested;
    if (m_Stage.m_BoardEditor.shown == 0) {
        gui::Show("gui_club_club_right_msg_newmsg_root", false);
        return;
    }
    // State 0 is closed, 1 writes a note, and any other value writes the placard. OnNewMsgConfirm
    // makes the same distinction when it picks the kind to send.
    const bool note = m_Stage.m_BoardEditor.shown == 1;
    gui::Show("gui_club_club_right_msg_newmsg_root", true);
    const std::string editor = "gui_club_club_right_msg_newmsg_edit";
    gui::SetMaxLength(editor, unsigned(note ? kNoteUnits : kPlacardUnits));
    gui::SetText(editor, u"");
    gui::Raise(editor);
    for (int i = 1; i >= 0; --i)
        gui::SetText(gui::Named("gui_club_club_right_msg_newmsg_title_%d", i), Text(note ? 6120 : 6119));
}

// Sends the editor's text as a note or a placard and asks for the editor to close. The board
// itself changes only when OnGuildBbsMsg receives the message.
bool CClubOwnPanel::OnNewMsgConfirm(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    std::u16string text = gui::Text("gui_club_club_right_msg_newmsg_edit");
    // Line breaks become spaces before the filter runs, so the filter sees the text exactly as
    // joined: "a\nb" is checked as "a b".
    std::replace(text.begin(), text.end(), u'\n', u' ');
    if (!FilterMail(text)) {
        ShowMessage(m_Stage.View(), 2702);
        return true;
    }
    // The shown state is used because it tells which editor the player actually typed into.
    const uint8_t kind = m_Stage.m_BoardEditor.shown == 1 ? 12 : 11;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGuildBbsMessage(m_Stage.OwnRecord().id, kind, text.c_str(), 0);
    m_Stage.m_BoardEditor.requested = 0;
    return true;
}

bool CClubOwnPanel::OnEditNormalMsg(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Row plus scroll position: button 1 with the page at 2 means note 3. The index is checked
    // because the list may have shrunk since the rows were drawn.
    const size_t at = size_t(gui::EventUserData(args)) + size_t(uint32_t(m_Stage.m_Page.shown));
    if (at >= m_Stage.m_Notes.size()) return true;
    if (GAMECLIENT != nullptr)
        GAMECLIENT->SendGuildBbsMessage(m_Stage.OwnRecord().id, 2, nullptr, m_Stage.m_Notes[at].id);
    return true;
}

// Applies one board message to the lists, and ignores it when not logged on or when it concerns
// another club. Operations 1 and 2 remove a note by id whatever the kind; any other operation
// stores the message, as a note for kind 0 and as the placard for kind 1.
void CStageClub::OnGuildBbsMsg(uint32_t club, double date, const char16_t* author, uint32_t message,
                               uint32_t kind, uint32_t operation, const char16_t* text) {
    if (!m_bLoggedOn) return;
    if (!IsOwnClub(club)) return;
    auto byId = [message](const CBbsMsg& note) { return note.id == message; };
    if (operation == 1 || operation == 2) {
        const auto found = std::find_if(m_Notes.begin(), m_Notes.end(), byId);
        if (found != m_Notes.end()) m_Notes.erase(found);
    } else if (kind == 0 || kind == 1) {
        CBbsMsg record;
        record.id = message;
        record.kind = int32_t(kind);
        record.date = date;
        // Strings may be null here and are stored as empty.
        record.author = author != nullptr ? author : u"";
        record.text = text != nullptr ? text : u"";
        if (kind == 1) {
            // A club has one placard: the new one replaces whatever was there.
            m_Placards.assign(1, record);
        } else {
            // A known id is overwritten in place, so a repeated message makes no duplicate. When
            // the list has reached kMaxMembers a new note is dropped, while known ones can still
            // be updated.
            const auto found = std::find_if(m_Notes.begin(), m_Notes.end(), byId);
            if (found != m_Notes.end())
                *found = record;
            else if (m_Notes.size() < kMaxMembers)
                m_Notes.push_back(record);
            // Newest first. The sort also runs after an overwrite because the date may have
            // changed, and the board's rows index straight into this order.
            std::sort(m_Notes.begin(), m_Notes.end(),
                      [](const CBbsMsg& a, const CBbsMsg& b) { return a.date > b.date; });
        }
    }
    m_bDirty = true;
}

// ---- The club's coins, level and information ----

void CStageClub::OnFundsChange(uint32_t club, int32_t coins) {
    if (!m_bLoggedOn) return;
    SetWaiting(false);
    ForClubEntries(club, false,
                   [coins](CClubListEntry& entry) { WriteU32(entry.bytes, 80, uint32_t(coins)); });
    if (CClubRecord* record = Cached(club)) record->SetU32(144, uint32_t(coins));
    m_bDirty = true;
}

// Unlike OnFundsChange, this updates only the cached record and leaves the list entries as they
// are. With no cached record nothing is marked dirty.
void CStageClub::OnPayOk(uint32_t club, int32_t coins) {
    if (!m_bLoggedOn) return;
    SetWaiting(false);
    if (CClubRecord* record = Cached(club)) {
        record->SetU32(144, uint32_t(coins));
        m_bDirty = true;
    }
}

// Stores the emblem, coins and explanation that the answer carries, in the cached record and,
// except for the explanation, in the list entries.
void CStageClub::OnBaseInfoOk(uint32_t club, uint32_t emblem, int32_t coins, const char16_t* text) {
    if (!m_bLoggedOn) return;
    SetWaiting(false);
    if (CClubRecord* record = Cached(club)) {
        record->SetU32(148, emblem);
        record->SetU32(144, uint32_t(coins));
        record->explanation = text != nullptr ? text : u"";
        // The confirmation appears only when the changed club is the character's own and its
        // record is cached.
        if (m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, kClubIdOffset) == club)
            ShowMessage(View(), 6125);
    }
    ForClubEntries(club, true, [emblem, coins](CClubListEntry& entry) {
        WriteU32(entry.bytes, 72, emblem);
        WriteU32(entry.bytes, 80, uint32_t(coins));
    });
    m_bDirty = true;
}

// Writes the new level and coins to the list entries and the cached record, then refreshes the
// requirements that depend on the level. Whoever receives it gets the new numbers; only the acting
// player gets the message.
void CStageClub::OnRankUpOk(uint32_t club, uint32_t acting, uint32_t level, int32_t coins) {
    if (!m_bLoggedOn) return;
    ForClubEntries(club, false, [level, coins](CClubListEntry& entry) {
        WriteU16(entry.bytes, 180, uint16_t(level));
        WriteU32(entry.bytes, 80, uint32_t(coins));
    });
    if (CClubRecord* record = Cached(club)) {
        record->SetU16(152, uint16_t(level));
        record->SetU32(144, uint32_t(coins));
        // These are copies of the level table's values for display, such as the needed coins at
        // 320. If the table has no row for the level, the old copies remain. OnLevelUp reads the
        // table itself, using the level at 152.
        if (const GuildLevelInfo* row = LevelRow(int32_t(level))) {
            record->SetU16(312, uint16_t(row->GUILD_Level_maxnum));
            record->SetU16(310, uint16_t(row->GUILD_Level_reqnum));
            record->SetU32(316, uint32_t(row->GUILD_Level_reqitem));
            record->SetU16(324, uint16_t(row->GUILD_Level_reqitemcount));
            record->SetU32(320, uint32_t(row->GUILD_Level_reqpoint));
        }
    }
    m_bDirty = true;
    // Waiting ends only for the player who asked, so another member's level-up does not release a
    // request this player still has pending.
    if (m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, 0) == acting) {
        SetWaiting(false);
        ShowMessage(View(), 6124);
    }
}

// Any non-zero flag is stored as 1. The checkbox is not touched here; ResetOwnClubView reads this
// byte when it sets the tick.
void CStageClub::OnChangeCharInfoOk(uint32_t flag) {
    if (m_bLoggedOn && m_pCharacter != nullptr) m_pCharacter->m_Data[kShowUniformOffset] = flag != 0 ? 1 : 0;
}
