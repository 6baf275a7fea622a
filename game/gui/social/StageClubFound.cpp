// The club screen's side of a player without a club: the join view with the application and
// its answers, and the four founding steps with the icon table of choices and their answer.
// The club's texts (name, explanation, application) pass the mail word filter before they go.

#include <algorithm>

#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageClubPanels.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// Screen state drives the flow: click handlers write requested values into the stage's pairs or
// send a request, and the update methods compare requested with shown and redraw. Each server
// request sent for an application or a founding sets the waiting state, which the matching answer
// in CStageClub clears. The answers also keep the club lists, the cached records, the member list
// and the account characters in step. The founding steps collect their choices in
// m_nFoundingEmblem and m_FoundingUniforms, which go to the server together with the texts at the
// last step.
constexpr size_t kFoundingRecordSize = 164;

// The club texts pass the mail word filter; false (nothing sent, the refusal shown) when it
// found a forbidden word. A club name must also be a name players may take.
bool ClubTextAllowed(CGuiStateView& view, std::u16string& text) {
    if (FilterMail(text)) return true;
    ShowMessage(view, 2702);
    return false;
}

// The name rules are tested before the word filter, and the first failure returns, so the player
// gets one message: 6500 for a name that may not be taken, 2702 for a forbidden word.
bool ClubNameAllowed(CGuiStateView& view, std::u16string& name) {
    if (!NameAllowed(name)) {
        ShowMessage(view, 6500);
        return false;
    }
    return ClubTextAllowed(view, name);
}

}  // namespace

// ---- Joining ----

void CClubFoundingPanel::ShowJoinPanel() {
    gui::Show("gui_club_noclub_main_root", false);
    gui::Show("gui_club_create_club_root", false);
    for (const char* root :
         {"gui_club_join_club_root", "gui_club_join_club_left_root", "gui_club_join_club_right_root"})
        gui::Show(root, true);
    m_Stage.m_bDirty = true;
    m_Stage.m_ClubListVisible = {1, 0};
    // The shown half is set to a value unequal to the requested one, so Changed() is true and the
    // page is drawn again even if page 1 was already up.
    m_Stage.m_Page = {1, -2};
    m_Stage.m_Selection.requested = -1;
    m_Stage.m_pListPanel->UseFullClubList();
}

// Picks the club an application would go to: the opened club if its record is cached, otherwise
// the chosen line of the list, otherwise -1. The cache test matters at the start, when
// m_ClubShown.shown is -2 and so passes the test against -1 without naming a club.
int32_t CClubFoundingPanel::ApplicationTarget() const {
    if (m_Stage.m_ClubShown.shown != -1 && m_Stage.m_Cache.count(uint32_t(m_Stage.m_ClubShown.shown)) != 0)
        return m_Stage.m_ClubShown.shown;
    // The selection is an index into m_ShownClubs, not m_Clubs, and can be -1 or past the end
    // after the list changed, so it is range-checked. An entry with id 0xFFFFFFFF counts as no
    // club, since as a signed number it equals the -1 returned for none.
    const int32_t at = m_Stage.m_Selection.shown;
    if (at < 0 || size_t(at) >= m_Stage.m_ShownClubs.size() ||
        m_Stage.m_ShownClubs[size_t(at)].Id() == uint32_t(-1))
        return -1;
    return int32_t(m_Stage.m_ShownClubs[size_t(at)].Id());
}

// The visibility and the join button are set on each call because a new selection alone can change
// them; the texts and the two application buttons wait for m_bDirty. Code that changes
// m_nAppliedClub must therefore set m_bDirty too.
void CClubFoundingPanel::UpdateJoinPanel() {
    gui::Show("gui_club_join_club_list_root", m_Stage.m_ClubListVisible.shown != 0);
    gui::Show("gui_club_join_club_info_root", m_Stage.m_ClubShown.shown != -1);
    // Applying needs a club to apply to: one chosen in the list will do, as one opened.
    gui::Enable("gui_club_join_club_info_join", m_Stage.m_nAppliedClub == -1 && ApplicationTarget() != -1);
    if (!m_Stage.m_bDirty) return;
    if (m_Stage.m_nAppliedClub == -1) {
        gui::SetText("gui_club_join_club_check", Text(6022));
    } else {
        // The name is looked up in the full list rather than the shown one. If the club is not in
        // it, the name stays empty and the text is still set.
        std::u16string name;
        for (const CClubListEntry& entry : m_Stage.m_Clubs)
            if (entry.Id() == uint32_t(m_Stage.m_nAppliedClub)) {
                name = entry.Name();
                break;
            }
        gui::SetText("gui_club_join_club_check", TextWith(6023, {name}));
    }
    gui::Enable("gui_club_join_club_info_button", m_Stage.m_nAppliedClub != -1);
    gui::Enable("gui_club_join_club_cancel_button", m_Stage.m_nAppliedClub != -1);
}

// Opening and closing both empty the input field, so a text from an earlier application does not
// come back.
void CClubFoundingPanel::UpdateJoinMessage() {
    if (!m_Stage.m_JoinDialog.Changed()) return;
    m_Stage.m_JoinDialog.shown = m_Stage.m_JoinDialog.requested;
    gui::Show("gui_club_join_club_msg_root", m_Stage.m_JoinDialog.shown != 0);
    gui::SetText("gui_club_join_club_msg_info", u"");
}

bool CClubFoundingPanel::OnJoinSelectClub(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args) && ApplicationTarget() != -1) m_Stage.m_JoinDialog.requested = 1;
    return true;
}

// Sends the application text to the target club. The target is worked out again here, as it may
// have changed since the dialog opened. A refused text returns before the dialog is closed, so the
// player can edit it and try again.
bool CClubFoundingPanel::OnJoinClubOk(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    std::u16string text = gui::Text("gui_club_join_club_msg_info");
    const int32_t club = ApplicationTarget();
    if (club == -1 || !ClubTextAllowed(m_Stage.View(), text)) return true;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGuildJoinRequest(uint32_t(club), text.c_str());
    // The answer carries only the application's number, so the club is remembered here for
    // OnGuildJoinMailOk.
    m_Stage.m_nApplyingClub = club;
    m_Stage.SetWaiting(true);
    m_Stage.m_JoinDialog.requested = 0;
    return true;
}

bool CClubFoundingPanel::OnJoinClubInfo(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_Stage.m_pListPanel->ShowClubInfo(m_Stage.m_nAppliedClub);
    m_Stage.m_bInfoAllowed = true;
    return true;
}

// An application number of 0 means there is none to withdraw. The application fields are left as
// they are until OnGuildCancelMailOk confirms.
bool CClubFoundingPanel::OnCancelJoinClub(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_Stage.m_nApplication == 0) return true;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGuildCancelRequest(m_Stage.m_nApplication);
    m_Stage.SetWaiting(true);
    return true;
}

// Sets the club and the number together, as the join view reads the first and cancelling needs the
// second. No message is shown and the waiting state is untouched.
void CStageClub::TakeApplication(uint32_t club, uint32_t application) {
    m_nAppliedClub = int32_t(club);
    m_nApplication = application;
    m_bDirty = true;
}

void CStageClub::OnGuildJoinMailOk(uint32_t application) {
    SetWaiting(false);
    ShowMessage(View(), 6024);
    // The application went to the club it was written for, whatever is shown by now.
    if (m_nApplyingClub != -1)
        m_nAppliedClub = m_nApplyingClub;
    else if (m_ClubShown.shown != -1 && Cached(uint32_t(m_ClubShown.shown)) != nullptr)
        m_nAppliedClub = m_ClubShown.shown;
    // Reset so that a later answer cannot be credited to this club.
    m_nApplyingClub = -1;
    m_nApplication = application;
    m_bDirty = true;
}

void CStageClub::OnGuildCancelMailOk() {
    SetWaiting(false);
    ShowMessage(View(), 6025);
    m_nAppliedClub = -1;
    m_nApplication = 0;
    m_bDirty = true;
}

// Clears the same two fields as a confirmed cancellation, but is taken only after the log-on and
// leaves the waiting state alone.
void CStageClub::OnGuildDenyJoin() {
    if (!m_bLoggedOn) return;
    ShowMessage(View(), 6140);
    m_nAppliedClub = -1;
    m_nApplication = 0;
    m_bDirty = true;
}

// Handles a join by the player, by another character of the account or by someone else. As read
// here the body holds 0 club, 4 character, 8 experience, 12 to 75 name, 76 class, 78 second
// points, 80 date of joining, 88 presence and 90 a byte kept.
void CStageClub::OnGuildJoinOk(const uint8_t* body) {
    if (!m_bLoggedOn || body == nullptr) return;
    TakeCharacter();
    const uint32_t club = ReadU32(body, 0), member = ReadU32(body, 4);
    if (m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, 0) == member) {
        m_nAppliedClub = -1;
        m_nApplication = 0;
        // The message box belongs to this screen and is drawn by its update, so on another main
        // screen a general message is shown instead.
        if (View().CurrentMainStage() == STAGE_CLUB)
            m_MessageBox.requested = 7;
        else
            ShowMessage(View(), 6707);
    }
    if (CAccountChar* character = AccountCharacter(member)) {
        // This comes before the own-club test further down, which reads the player's club id and
        // has to see the new value when the player is the one who joined.
        WriteU32(character->m_Data, kClubIdOffset, club);
        ClearClubFields(*character);
        character->m_Data[kClubClassOffset] = body[76];
        if (GAMECLIENT != nullptr) {
            GAMECLIENT->SendGetGuildInfo(club);
            GAMECLIENT->SendGetGuildMemberList(club);
        }
    }
    // Only joins to the player's own club extend m_Members, and not beyond kMaxMembers. The record
    // starts zeroed, so the match, goal and point fields not filled below read 0.
    if (m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, kClubIdOffset) == club &&
        m_Members.size() < kMaxMembers) {
        CMemberRecord record;
        WriteU32(record.bytes, 0, member);
        WriteU32(record.bytes, 4, club);
        WriteU32(record.bytes, 8, ReadU16(body, 76));
        std::copy(body + 12, body + 76, record.bytes + 12);
        WriteU32(record.bytes, 144, ReadU32(body, 8));
        WriteU32(record.bytes, 128, ReadU16(body, 78));
        std::copy(body + 80, body + 88, record.bytes + 136);
        std::copy(body + 88, body + 90, record.bytes + 148);
        record.bytes[150] = body[90];
        // The presence is read as a signed 16-bit number: 3 gives on-line flag 1, while 0 and
        // 0xFFFF (-1) give 0.
        record.bytes[153] = int16_t(ReadU16(body, 88)) > 0 ? 1 : 0;
        m_Members.push_back(record);
    }
    // The member count goes up for whichever club was joined, in the first matching entry of both
    // lists and in the cached record if there is one, so that the list and the information view
    // agree.
    ForClubEntries(club, false,
                   [](CClubListEntry& entry) { WriteU16(entry.bytes, 182, uint16_t(entry.Members() + 1)); });
    if (CClubRecord* record = Cached(club)) record->SetU16(308, uint16_t(record->U16(308) + 1));
    m_bDirty = true;
}

// ---- Founding ----

bool CClubFoundingPanel::OwnsFoundingCard(uint32_t* objectId) const {
    // Searches the inventory for a founding card with a count of at least 1, the count taken as
    // signed 16-bit. The map key is the object id handed back; objectId may be null when only the
    // yes or no matters, and is not written when no card is found.
    if (m_Stage.m_pCharacter == nullptr) return false;
    for (const auto& [id, object] : m_Stage.m_pCharacter->m_Inventory)
        if (object.GetItemId() == CStageClub::kFoundingCard && int16_t(object.GetCount()) >= 1) {
            if (objectId != nullptr) *objectId = id;
            return true;
        }
    return false;
}

bool CClubFoundingPanel::OnCreateClub(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    if (OwnsFoundingCard(nullptr))
        m_Stage.m_Panel.requested = CStageClub::PANEL_FOUND_NAME;
    else
        ShowMessage(m_Stage.View(), 6000);
    return true;
}

// Draws step 1 to 4, the same numbers as PANEL_FOUND_NAME to PANEL_FOUND_SUMMARY. That match is
// what lets the back and next handlers move by adding or subtracting one, so the enum values must
// stay consecutive.
void CClubFoundingPanel::ShowFoundingStep(int32_t step) {
    gui::Show("gui_club_noclub_main_root", false);
    gui::Show("gui_club_join_club_root", false);
    for (const char* root :
         {"gui_club_create_club_root", "gui_club_create_left_root", "gui_club_create_right_root"})
        gui::Show(root, true);
    gui::Show("gui_club_create_club_right_main", step == 1);
    gui::Show("gui_club_create_club_right_emblem", step == 2);
    gui::Show("gui_club_create_club_right_cloth", step == 3);
    gui::Show("gui_club_create_club_right_over", step == 4);
    gui::Show("gui_club_create_club_button_back_01", step == 4);
    gui::Show("gui_club_create_club_button_next_01", step == 1);
    gui::Show("gui_club_create_club_button_back", step == 2 || step == 3);
    gui::Show("gui_club_create_club_button_next", step == 2 || step == 3);
    gui::Show("gui_club_create_club_button_finish", step == 4);
    for (int n = 1; n <= 4; ++n) {
        gui::Show(gui::Named("gui_club_create_club_steptext%d", n), n == step);
        for (const char* half : {"a", "b"}) {
            const std::string title = gui::Named("step%d_title_", n) + half;
            gui::SetImage("gui_club_create_" + title,
                          std::string(n == step ? "set:club_10 image:" : "set:club_11 image:") + title);
        }
    }
    if (step == 2) {
        m_Stage.m_IconTableVisible = {1, 0};
        // Kind 0 is the front half of the emblem, which is therefore chosen first. The shown value
        // -1 forces the first drawing.
        m_Stage.m_Kind = {0, -1};
    } else if (step == 3) {
        m_Stage.m_IconTableVisible = {1, 0};
        m_Stage.m_Sex = {1, 0};
        // For uniforms the kind is the slot index itself, so the step opens on slot 2 of sex 1,
        // the first row of m_FoundingUniforms. All four pairs start out changed to force a redraw.
        m_Stage.m_Kind = {2, 1};
        m_Stage.m_Page = {0, -1};
    } else if (step == 4) {
        // The summary is built from the text fields of step 1, which still hold what was typed; no
        // separate copy is kept.
        gui::SetText("gui_club_create_club_info_text",
                     TextWith(6504, {gui::Text("gui_club_create_club_nametext"),
                                     gui::Text("gui_club_create_club_explaintext")}));
    }
}

bool CClubFoundingPanel::OnCreatePageBack(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) --m_Stage.m_Panel.requested;
    return true;
}

bool CClubFoundingPanel::OnCreatePageNext(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Each step is checked before it is left. Lengths count UTF-16 units: with the default
    // minimums a name of 1 unit gives message 6500, and an explanation of 19 gives 6501.
    if (m_Stage.m_Panel.shown == CStageClub::PANEL_FOUND_NAME) {
        if (int32_t(gui::Text("gui_club_create_club_nametext").size()) < m_Stage.m_nNameMinimum)
            ShowMessage(m_Stage.View(), 6500);
        else if (int32_t(gui::Text("gui_club_create_club_explaintext").size()) < m_Stage.m_nExplainMinimum)
            ShowMessage(m_Stage.View(), 6501);
        else
            ++m_Stage.m_Panel.requested;
    } else if (m_Stage.m_Panel.shown == CStageClub::PANEL_FOUND_EMBLEM) {
        // Both halves must be chosen: 0x00050000 has a front but no back and is refused.
        if ((m_Stage.m_nFoundingEmblem >> 16) != 0 && (m_Stage.m_nFoundingEmblem & 0xFFFF) != 0)
            ++m_Stage.m_Panel.requested;
        else
            ShowMessage(m_Stage.View(), 6502);
    } else if (m_Stage.m_Panel.shown == CStageClub::PANEL_FOUND_UNIFORM) {
        bool complete = true;
        // Slots 2, 3 and 5 must be filled for both sexes, six choices in all; the other slots are
        // not tested and may stay 0.
        for (const auto& uniform : m_Stage.m_FoundingUniforms)
            for (int slot : {2, 3, 5}) complete = complete && uniform[slot] != 0;
        if (complete)
            ++m_Stage.m_Panel.requested;
        else
            ShowMessage(m_Stage.View(), 6503);
    } else {
        ++m_Stage.m_Panel.requested;
    }
    return true;
}

bool CClubFoundingPanel::OnCreateEnd(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    std::u16string name = gui::Text("gui_club_create_club_nametext");
    std::u16string explanation = gui::Text("gui_club_create_club_explaintext");
    if (!ClubNameAllowed(m_Stage.View(), name) || !ClubTextAllowed(m_Stage.View(), explanation)) return true;
    uint32_t card = 0;
    OwnsFoundingCard(&card);
    // Every byte of the record is set, the name's units after its terminator included.
    uint8_t record[kFoundingRecordSize] = {};
    // Layout of the 164 bytes: the name in 0 to 63, two uniforms of 12 ids (96 bytes) from 64, the
    // emblem at 160. Sex 1, slot 5 lands at 64 + 4 * 17 = 132. The explanation travels beside the
    // record, not in it.
    WriteName(record, 0, name);
    for (int sex = 0; sex < 2; ++sex)
        for (int slot = 0; slot < 12; ++slot)
            WriteU32(record, 64 + 4 * size_t(sex * 12 + slot), m_Stage.m_FoundingUniforms[sex][slot]);
    WriteU32(record, 160, m_Stage.m_nFoundingEmblem);
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGuildCreate(card, record, explanation.c_str());
    m_Stage.SetWaiting(true);
    return true;
}

// Adds the new club to the full list whoever founded it, with level 1 and one member, unless the
// list already holds kMaxClubs. The rest is for the founder alone, so another player's founding
// does not end this player's wait.
void CStageClub::OnGuildCreateOk(uint32_t club, uint32_t founder, uint32_t emblem, uint32_t limit,
                                 const uint8_t* name) {
    if (!m_bLoggedOn) return;
    TakeCharacter();
    if (m_Clubs.size() < kMaxClubs) {
        CClubListEntry entry;
        WriteU32(entry.bytes, 0, club);
        if (name != nullptr) WriteName(entry.bytes, 4, ReadName(name, 0));
        WriteU32(entry.bytes, 68, founder);
        WriteU32(entry.bytes, 72, emblem);
        WriteU16(entry.bytes, 180, 1);
        WriteU16(entry.bytes, 182, 1);
        WriteU32(entry.bytes, 184, limit);
        m_Clubs.push_back(entry);
    }
    if (m_pCharacter == nullptr || ReadU32(m_pCharacter->m_Data, 0) != founder) return;
    SetWaiting(false);
    if (GAMECLIENT != nullptr) {
        GAMECLIENT->SendGetCharacterData(founder);
        GAMECLIENT->SendGetGuildMemberList(club);
    }
    // The club id is written at once rather than when the requested data arrives, so code reading
    // the character already finds the new club.
    WriteU32(m_pCharacter->m_Data, kClubIdOffset, club);
    m_MessageBox.requested = 6;
}

// ---- The icon table ----

void CClubFoundingPanel::UpdateIconTableWindow() {
    if (!m_Stage.m_IconTableVisible.Changed()) return;
    m_Stage.m_IconTableVisible.shown = m_Stage.m_IconTableVisible.requested;
    gui::Show("gui_club_icon_table_root", m_Stage.m_IconTableVisible.shown != 0);
}

// Fills the 18 cells (3 rows of 6) from the row firstRow on and frames the cells whose item equals
// markA or markB. Each icon keeps its item id as user data, which OnIconTable reads back on a
// click.
void CClubFoundingPanel::FillIconTable(const std::vector<int32_t>& items, int32_t firstRow, uint32_t markA,
                                       uint32_t markB) {
    const bool scrolled = items.size() > size_t(CStageClub::kIconCells);
    gui::Show("gui_club_icon_table_scrollbar", scrolled);
    // The row count is rounded up by integer division before it becomes a float: 20 items give 25
    // / 6 = 4 rows. The bar is shown only above 18 items.
    if (scrolled)
        SetScrollbarRange("gui_club_icon_table_scrollbar",
                          float((items.size() + 5) / CStageClub::kIconColumns), float(firstRow));
    for (int n = 1; n <= CStageClub::kIconCells; ++n) {
        // With firstRow 2 and 20 items, cell 1 shows index 12 and cell 8 the last, index 19; cells
        // 9 to 18 are blank and disabled. The index is signed so that a negative row gives blank
        // cells instead of wrapping round.
        const int64_t at = int64_t(firstRow) * CStageClub::kIconColumns + n - 1;
        const int32_t item = at >= 0 && at < int64_t(items.size()) ? items[size_t(at)] : 0;
        const bool filled = at >= 0 && at < int64_t(items.size());
        const std::string icon = gui::Named("gui_club_icon_table_icon_%02d", n);
        gui::SetImage(icon, filled ? ItemImage(item) : kDefaultImage);
        gui::SetUserData(icon, filled ? uint32_t(item) : 0);
        // Item 0 is not marked, because an unchosen half or slot is also 0 and would match it.
        const bool marked = filled && item != 0 && (uint32_t(item) == markA || uint32_t(item) == markB);
        gui::SetImage(gui::Named("gui_club_icon_table_side_%02d", n),
                      marked ? "set:actioncoach_07 image:select" : "set:change_cloth_10 image:side");
        gui::Enable(gui::Named("gui_club_icon_table_check_%02d", n), filled);
    }
}

void CClubFoundingPanel::UpdateEmblemTable() {
    static const char* const kFronts[2] = {"gui_club_create_club_right_emblem_up_icon_front",
                                           "gui_club_create_club_right_emblem_up_icon_final_front"};
    static const char* const kBacks[2] = {"gui_club_create_club_right_emblem_up_icon_back",
                                          "gui_club_create_club_right_emblem_up_icon_final_back"};
    // The power panel draws the choice; the founding side passes its own emblem value and widget
    // names. Each half has two pictures to keep alike, the choice and the final view.
    m_Stage.m_pPowerPanel->UpdateEmblemChoice(m_Stage.m_nFoundingEmblem,
                                              "gui_club_create_club_right_emblem_front_b",
                                              "gui_club_create_club_right_emblem_back_b", kFronts, kBacks);
}

void CClubFoundingPanel::UpdateUniformTable() {
    static const char* const kLabels[3] = {"gui_club_create_club_cloth_upper_icon",
                                           "gui_club_create_club_cloth_pants_icon",
                                           "gui_club_create_club_cloth_pr_icon"};
    m_Stage.m_pPowerPanel->UpdateUniformChoice("gui_club_create_club_cloth_", m_Stage.m_FoundingUniforms,
                                               kLabels);
}

// Turns a clicked cell into an item and stores it in the value of the panel shown: the founding
// choices, or the working copies when a member edits the own club. Nothing is sent here.
bool CClubFoundingPanel::OnIconTable(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const uint32_t cell = gui::EventUserData(args);
    if (cell < 1 || cell > uint32_t(CStageClub::kIconCells)) return true;
    // The event carries the cell number from 1 to 18; the item id comes from that cell's icon,
    // where FillIconTable put it.
    const uint32_t item = gui::UserData(gui::Named("gui_club_icon_table_icon_%02d", int(cell)));
    const int sexIndex = m_Stage.m_Sex.shown == 2 ? 1 : 0;
    // The kind is used as an array index below, so only the three uniform slots are let through.
    const bool slotKind = m_Stage.m_Kind.shown == 2 || m_Stage.m_Kind.shown == 3 || m_Stage.m_Kind.shown == 5;
    switch (m_Stage.m_Panel.shown) {
        case CStageClub::PANEL_FOUND_EMBLEM:
            // One half is replaced and the other kept. With 0x00050007 and item 9, kind 0 gives
            // 0x00090007 and another kind gives 0x00050009. Only the low 16 bits of an item id fit
            // in a half.
            m_Stage.m_nFoundingEmblem = m_Stage.m_Kind.shown == 0
                                            ? (m_Stage.m_nFoundingEmblem & 0xFFFF) | (item << 16)
                                            : (m_Stage.m_nFoundingEmblem & 0xFFFF0000u) | (item & 0xFFFF);
            break;
        case CStageClub::PANEL_FOUND_UNIFORM:
            if (slotKind) m_Stage.m_FoundingUniforms[sexIndex][m_Stage.m_Kind.shown] = item;
            break;
        case CStageClub::PANEL_EMBLEM:
            m_Stage.m_nWorkingEmblem = m_Stage.m_Kind.shown == 0
                                           ? (m_Stage.m_nWorkingEmblem & 0xFFFF) | (item << 16)
                                           : (m_Stage.m_nWorkingEmblem & 0xFFFF0000u) | (item & 0xFFFF);
            break;
        case CStageClub::PANEL_UNIFORM_EDIT:
            if (slotKind) m_Stage.m_WorkingUniforms[sexIndex][m_Stage.m_Kind.shown] = item;
            break;
        default:
            break;
    }
    m_Stage.m_bDirty = true;
    return true;
}
