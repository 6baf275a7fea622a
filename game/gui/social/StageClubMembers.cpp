// The club screen's members: the sorted and paged member list, the members' cards, the actions
// the own class has the right to and the answers that change the members and the account's
// characters.

#include <algorithm>
#include <cstring>

#include "data/SystemInfo.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageClubPanels.h"
#include "gui/social/StageMailbox.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// As std::sort demands, an order must say false for two members that compare equal, so the tests
// use < or > and never <= or >=.
typedef bool (*MemberOrder)(const CMemberRecord&, const CMemberRecord&);

// Indexed by the sort key. Key 0 puts the members who are online first; after it, odd keys sort
// upwards and even keys downwards, in pairs for experience, name, class and points. Unlike in the
// club list, key 0 is a real order.
const MemberOrder kMemberOrders[9] = {
    [](const CMemberRecord& a, const CMemberRecord& b) { return a.Online() > b.Online(); },
    [](const CMemberRecord& a, const CMemberRecord& b) { return a.Experience() < b.Experience(); },
    [](const CMemberRecord& a, const CMemberRecord& b) { return a.Experience() > b.Experience(); },
    [](const CMemberRecord& a, const CMemberRecord& b) { return a.Name() < b.Name(); },
    [](const CMemberRecord& a, const CMemberRecord& b) { return b.Name() < a.Name(); },
    [](const CMemberRecord& a, const CMemberRecord& b) { return a.Class() < b.Class(); },
    [](const CMemberRecord& a, const CMemberRecord& b) { return a.Class() > b.Class(); },
    [](const CMemberRecord& a, const CMemberRecord& b) { return a.Points() < b.Points(); },
    [](const CMemberRecord& a, const CMemberRecord& b) { return a.Points() > b.Points(); },
};

// The member menu's entries, by line: a function code each (-1 always disabled).
const int32_t kFunctions[8] = {0, 1, 2, 4, 5, 6, 7, -1};

// The numbers are not in order of rank: in prison is 1 but stands below normal, which is 0.
// Compare classes by name, not with < or >. Class 2 has no name here, and NewClass gives -1 for it
// both ways.
constexpr int32_t kLeader = 4, kOfficer = 3, kInPrison = 1, kNormal = 0;
// Where a card's bytes hold the class, right behind the club id at 424. SetClassEverywhere writes
// it there.
constexpr size_t kCardClassOffset = 428;

// The bit must lie between 0 and 31, as the shift is undefined beyond that. With rights 0x24, bits
// 2 and 5 are set.
bool Right(uint32_t rights, int bit) {
    return (rights >> bit & 1u) != 0;
}

std::u16string Decimal(int64_t value) {
    return Ascii(std::to_string(value));
}

// The experience is first turned into an item, and that item's image is the icon. The level's name
// shown beside it comes from the same item.
std::string LevelIcon(uint32_t experience) {
    return ItemImage(LevelIconItem(experience));
}

// The class a promotion (up) or a demotion gives; -1 when the class has none.
int32_t NewClass(int32_t current, bool up) {
    // One step at a time: in prison to normal to officer. An officer goes no higher here, and the
    // leader moves neither way; leadership passes in OnGuildResignOk.
    if (up) return current == kNormal ? kOfficer : current == kInPrison ? kNormal : -1;
    return current == kNormal ? kInPrison : current == kOfficer ? kNormal : -1;
}

}  // namespace

// ---- Set-up and panels ----

// The member menu opens beside the line it is for: its top at the line's, from the line's
// middle, kept inside the member list. (Placed at a fixed 29 pixels a line from the window's
// corner, as screen positions are given, it stood outside the list, clipped away unseen.)
void CClubMembersPanel::PlaceMemberMenu(const std::string& menu, int32_t line) {
    ZURIRURI::CWidget row = gui::Widget(gui::Named("gui_club_memberlist_%02d_select", line));
    ZURIRURI::CWidget list = gui::Widget("gui_club_club_right_memberlist_root");
    ZURIRURI::CWidget box = gui::Widget(menu);
    const ORVOGUI::CVector2 at = row.GetPosition(true), listAt = list.GetPosition(true);
    // The lowest top at which the box still fits into the list. With the list at 100 and 400 high
    // and a box of 150, that is 350: a line at 420 opens the menu at 350, a line at 200 at 200.
    // The list's top is applied last, so it wins if the box is taller than the list.
    const float bottom = listAt.y + list.GetSize(true).height - box.GetSize(true).height;
    box.SetPosition(at.x + row.GetSize(true).width * 0.5f, std::max(listAt.y, std::min(at.y, bottom)), true);
}

void CClubMembersPanel::ResetMemberWidgets() {
    // OnMemberList reads this number back as the clicked line, counted from 1.
    for (int n = 1; n <= CStageClub::kLines; ++n)
        gui::SetUserData(gui::Named("gui_club_memberlist_%02d_select", n), uint32_t(n));
    // The upward key of each column. OnMemberListSort adds 1 for the downward order, so these must
    // stay odd and match kMemberOrders.
    gui::SetUserData("gui_club_memberlist_level", 1);
    gui::SetUserData("gui_club_memberlist_playername", 3);
    gui::SetUserData("gui_club_memberlist_rank", 5);
    gui::SetUserData("gui_club_memberlist_point", 7);
    for (int i = 0; i < 5; ++i) {
        gui::SetText(gui::Named("gui_club_memberlist_tital%d_shadow", i), Text(6070 + i));
        gui::SetText(gui::Named("gui_club_memberlist_tital%d", i), Text(6070 + i));
    }
    for (int n = 1; n <= 8; ++n)
        gui::SetText(gui::Named("gui_club_memberlist_fuction_text_%02d", n), Text(6080 + kFunctions[n - 1]));
    for (int n = 1; n <= 7; ++n)
        gui::SetUserData(gui::Named("gui_club_memberlist_fuction_%02d", n), uint32_t(kFunctions[n - 1]));
}

void CClubMembersPanel::SortMemberList() {
    // A key outside the table falls back to 0, the members online first.
    const int32_t key =
        m_Stage.m_nMemberSortKey >= 0 && m_Stage.m_nMemberSortKey <= 8 ? m_Stage.m_nMemberSortKey : 0;
    // Sorts m_Members itself, so indexes taken before now point at other members and the selection
    // is dropped below. m_CardMember is a copy and stays the same member.
    std::sort(m_Stage.m_Members.begin(), m_Stage.m_Members.end(), kMemberOrders[key]);
    m_Stage.m_Page = {1, 0};
    m_Stage.m_Selection = {-1, -2};
}

void CClubMembersPanel::ShowMemberList() {
    m_Stage.m_pOwnPanel->ShowOwnPanel("gui_club_club_right_memberlist_root", 1);
    gui::SetText("gui_club_memberlist_add", u"");
    gui::Enable("gui_club_memberlist_add_button", Right(m_Stage.m_nRights, 2));
    m_Stage.m_Page = {1, 0};
    // Differs from the shown value on purpose: the next UpdateMemberList then closes a menu that
    // was left open.
    m_Stage.m_MenuLine = {-1, 0};
    m_Stage.m_Selection.requested = -1;
}

void CClubMembersPanel::UpdateMemberList() {
    // The character's id is the first number in its data. -1 stands for no character.
    const int32_t own = m_Stage.m_pCharacter != nullptr ? ReadI32(m_Stage.m_pCharacter->m_Data, 0) : -1;
    if (m_Stage.m_Page.Changed() || m_Stage.m_bDirty) {
        m_Stage.m_Page.shown = m_Stage.m_Page.requested;
        m_Stage.m_bDirty = true;
        // Rounds up: 17 members make 3 pages. The 8 has to agree with kLines, by which the lines
        // below are counted.
        const int32_t pages = int32_t((m_Stage.m_Members.size() + 7) / 8);
        gui::Enable("gui_club_memberlist_back_button", m_Stage.m_Page.shown > 1);
        gui::Enable("gui_club_memberlist_next_button", m_Stage.m_Page.shown < pages);
        gui::SetTextA("gui_club_memberlist_page_number", gui::Named("%d/%d", m_Stage.m_Page.shown, pages));
        for (int n = 1; n <= CStageClub::kLines; ++n) {
            const int64_t at = int64_t(m_Stage.m_Page.shown - 1) * CStageClub::kLines + n - 1;
            const CMemberRecord* member =
                at >= 0 && at < int64_t(m_Stage.m_Members.size()) ? &m_Stage.m_Members[size_t(at)] : nullptr;
            // The order of the tests matters: the own line keeps its colour even when the member
            // counts as offline, and an empty line is settled first because there is no member to
            // ask.
            const char* colour = member == nullptr              ? "FF0044AB"
                                 : int32_t(member->Id()) == own ? "FFFF8400"
                                 : member->Online() == 0        ? "FF959595"
                                                                : "FF0044AB";
            const std::string select = gui::Named("gui_club_memberlist_%02d_select", n);
            SetTextColor(select, colour);
            gui::Show(select, member != nullptr);
            for (const char* pattern : {"gui_club_memberlist_%02d_lv", "gui_club_memberlist_%02d_name",
                                        "gui_club_memberlist_%02d_rank", "gui_club_memberlist_%02d_point"})
                SetTextColor(gui::Named(pattern, n), colour);
            const std::string emblem = gui::Named("gui_club_memberlist_%02d_emblem", n);
            // Empties a line past the end of the list, which would otherwise keep the member of
            // the page before.
            if (member == nullptr) {
                for (const char* pattern :
                     {"gui_club_memberlist_%02d_lv", "gui_club_memberlist_%02d_name",
                      "gui_club_memberlist_%02d_rank", "gui_club_memberlist_%02d_point"})
                    gui::SetText(gui::Named(pattern, n), u"");
                gui::SetImage(emblem, kDefaultImage);
                continue;
            }
            gui::SetText(gui::Named("gui_club_memberlist_%02d_lv", n),
                         ItemName(LevelIconItem(member->Experience())));
            gui::SetText(gui::Named("gui_club_memberlist_%02d_name", n), member->Name());
            // The class is added to the text number: normal gives 6101, in prison 6102, officer
            // 6104 and leader 6105.
            gui::SetText(gui::Named("gui_club_memberlist_%02d_rank", n), Text(6101 + member->Class()));
            gui::SetText(gui::Named("gui_club_memberlist_%02d_point", n), Decimal(member->Points()));
            gui::SetImage(emblem, LevelIcon(member->Experience()));
        }
    }
    // Arrow 0 is always hidden. The others cover two keys each: 5 and 6 both give arrow 3. The
    // order by who is online has no arrow.
    for (int arrow = 0; arrow <= 4; ++arrow)
        gui::Show(gui::Named("gui_club_memberlist_tital_arrow%d", arrow),
                  arrow != 0 && m_Stage.m_nMemberSortKey != 0 && (m_Stage.m_nMemberSortKey + 1) / 2 == arrow);
    m_Stage.DrawSelectedLine("gui_club_memberlist_line%d_bg%d");
    // From here on the work is for the menu alone and runs when its line changes. The entries are
    // therefore enabled by the state at that moment and not followed while the menu stays open.
    if (!m_Stage.m_MenuLine.Changed()) return;
    m_Stage.m_MenuLine.shown = m_Stage.m_MenuLine.requested;
    const std::string menu = "gui_club_club_right_memberlist_function_root";
    gui::Show(menu, m_Stage.m_MenuLine.shown != -1);
    if (m_Stage.m_MenuLine.shown != -1) PlaceMemberMenu(menu, m_Stage.m_MenuLine.shown);
    const int32_t cardClass = m_Stage.m_CardMember.Class();
    for (int k = 1; k <= 8; ++k) {
        const int32_t code = kFunctions[k - 1];
        bool enabled = false;
        // A card can be asked for only while the member is online, the same rule as in
        // OnMemberListDouble.
        if (code == 0) enabled = m_Stage.m_CardMember.Online() != 0;
        if (code == 1 || code == 2) enabled = true;
        if (code == 4) enabled = Right(m_Stage.m_nRights, 1);
        // The classes left out here and for code 6 are those for which NewClass has no step up or
        // down.
        if (code == 5) enabled = Right(m_Stage.m_nRights, 5) && cardClass != kLeader && cardClass != kOfficer;
        if (code == 6)
            enabled = Right(m_Stage.m_nRights, 5) && cardClass != kLeader && cardClass != kInPrison;
        if (code == 7) enabled = Right(m_Stage.m_nRights, 4) && cardClass != kLeader;
        gui::Enable(gui::Named("gui_club_memberlist_fuction_%02d", k), enabled);
        SetTextColor(gui::Named("gui_club_memberlist_fuction_text_%02d", k),
                     enabled ? "FF0044AB" : "FF959595");
    }
}

// ---- List handlers ----

bool CClubMembersPanel::OnMemberListSort(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const int32_t key = int32_t(gui::EventUserData(args));
    // The first click on a column takes its upward key, the next one the downward: rank gives 5,
    // then 6, then 5 again.
    m_Stage.m_nMemberSortKey = m_Stage.m_nMemberSortKey == key ? key + 1 : key;
    SortMemberList();
    return true;
}

bool CClubMembersPanel::OnMemberList(const ORVOGUI::CEventArgs& args) {
    const int32_t n = int32_t(gui::EventUserData(args));
    m_Stage.m_Selection.requested = (m_Stage.m_Page.shown - 1) * CStageClub::kLines + n - 1;
    const int32_t at = m_Stage.m_Selection.requested;
    const bool listed = at >= 0 && size_t(at) < m_Stage.m_Members.size();
    // The member is copied, not pointed to. The menu, the card and the requests work on this copy,
    // which outlives a new sorting or a new member list.
    if (listed) m_Stage.m_CardMember = m_Stage.m_Members[size_t(at)];
    const int32_t own = m_Stage.m_pCharacter != nullptr ? ReadI32(m_Stage.m_pCharacter->m_Data, 0) : -1;
    // The menu opens for a click other than the left one, on a filled line, and not on the own
    // character. In all other cases -1 closes it.
    m_Stage.m_MenuLine.requested =
        !gui::IsLeftClick(args) && listed && int32_t(m_Stage.m_CardMember.Id()) != own ? n : -1;
    return true;
}

// Takes the member from m_CardMember, which OnMemberList fills on a click, and not from the
// event's line.
bool CClubMembersPanel::OnMemberListDouble(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args) && m_Stage.m_CardMember.Online() != 0)
        ShowMemberInfo(m_Stage.m_CardMember.Id());
    return true;
}

bool CClubMembersPanel::OnMemberFunction(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Closes the menu whichever entry was chosen.
    m_Stage.m_MenuLine.requested = -1;
    switch (int32_t(gui::EventUserData(args))) {
        case 0:
            ShowMemberInfo(m_Stage.m_CardMember.Id());
            break;
        case 1:
            if (CChatPanel* chat = GlobalChat()) chat->SetWhisperTarget(m_Stage.m_CardMember.Name());
            break;
        case 2:
            // The stage is changed first and the mailbox asked for afterwards. It may come back
            // null, in which case no addressee is set.
            m_Stage.View().ChangeStage(STAGE_MAILBOX, CStageMailbox::PANEL_WRITE_TO);
            if (auto* mailbox = m_Stage.View().GetStageAs<CStageMailbox>(STAGE_MAILBOX))
                mailbox->WriteTo(m_Stage.m_CardMember.Name(), m_Stage.m_CardMember.Id());
            break;
        case 4:
            // Codes 4 and 7 send nothing here: they ask for a message box, 0 or 2.
            m_Stage.m_MessageBox.requested = 0;
            break;
        case 5:
            SendRankChange(NewClass(m_Stage.m_CardMember.Class(), true));
            break;
        case 6:
            SendRankChange(NewClass(m_Stage.m_CardMember.Class(), false));
            break;
        case 7:
            m_Stage.m_MessageBox.requested = 2;
            break;
        default:
            break;
    }
    return true;
}

// Shared by the member menu and the card's two rank buttons. It acts on m_CardMember, which the
// request names by club and name, not by id.
void CClubMembersPanel::SendRankChange(int32_t newClass) {
    // Without this, the -1 of NewClass would go out as class 65535 and the screen would wait for
    // an answer.
    if (newClass < 0) return;
    if (GAMECLIENT != nullptr)
        GAMECLIENT->SendGuildChangeMemberRank(uint32_t(m_Stage.m_CardMember.Club()),
                                              m_Stage.m_CardMember.Name().c_str(), uint16_t(newClass));
    m_Stage.SetWaiting(true);
}

bool CClubMembersPanel::OnAddMember(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // The name goes out as it was typed, with the own club's id. Whether the button can be pressed
    // at all depends on right 2, in ShowMemberList.
    if (GAMECLIENT != nullptr)
        GAMECLIENT->SendGuildAddMember(m_Stage.OwnRecord().id, gui::Text("gui_club_memberlist_add").c_str());
    m_Stage.SetWaiting(true);
    return true;
}

// ---- The card ----

void CClubMembersPanel::ShowMemberInfo(uint32_t id) {
    // A card already fetched opens at once and is not asked for again, so it shows the data of its
    // first fetch. Otherwise the panel opens when OnOnlinePlayerData brings the card.
    if (m_Stage.m_Cards.count(id) != 0) {
        m_Stage.m_Panel.requested = CStageClub::PANEL_MEMBER_CARD;
        return;
    }
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetOnlinePlayerData(id);
    m_Stage.SetWaiting(true);
}

void CStageClub::OnOnlinePlayerData(uint32_t result, uint32_t id, const uint8_t* card) {
    // Comes before the check of the result, so that a refused request also ends the waiting.
    SetWaiting(false);
    if (result == 0 || card == nullptr) return;
    // Gives up the first entry in the container's order, and only when a new id would go past the
    // limit.
    if (m_Cards.size() >= kMaxMembers && m_Cards.count(id) == 0) m_Cards.erase(m_Cards.begin());
    CMemberCard& entry = m_Cards[id];
    entry.id = ReadU32(card, 0);
    entry.member = CMemberRecord();
    // Id -1 marks a card without a member record. The list's record is put in when the answer is
    // for the member last clicked.
    WriteU32(entry.member.bytes, 0, uint32_t(-1));
    if (m_CardMember.Id() == entry.id) entry.member = m_CardMember;
    // Copies the card's full size, so the caller must hand over at least that many bytes.
    std::memcpy(entry.card, card, sizeof entry.card);
    m_Panel.requested = PANEL_MEMBER_CARD;
}

void CClubMembersPanel::ShowMemberCard() {
    m_Stage.m_pOwnPanel->ShowOwnPanel("gui_club_club_right_memberinfo_root", 1);
    // UpdateMemberCard draws nothing unless the screen is dirty.
    m_Stage.m_bDirty = true;
}

void CClubMembersPanel::UpdateMemberCard() {
    if (!m_Stage.m_bDirty) return;
    // A member who has left has club -1, as OnGuildExitOk sets it, and the screen goes back to the
    // list.
    if (m_Stage.m_CardMember.Club() == -1) {
        m_Stage.m_Panel.requested = CStageClub::PANEL_MEMBERS;
        return;
    }
    const int32_t own = m_Stage.m_pCharacter != nullptr ? ReadI32(m_Stage.m_pCharacter->m_Data, 0) : -1;
    const int32_t cardClass = m_Stage.m_CardMember.Class();
    const bool self = int32_t(m_Stage.m_CardMember.Id()) == own;
    gui::Show("gui_club_club_right_memberinfo_button_root", !self);
    gui::Show("gui_club_club_right_memberinfo_self_root", self);
    if (self) {
        // The number at 164 is 0 unless the club is being disbanded. It is set in
        // OnGuildEraseGuildOk and cleared in OnGuildCancelEraseOk, and of the two buttons below
        // just one can be pressed at a time.
        const bool disbanding = m_Stage.OwnRecord().F64(164) != 0.0;
        gui::Show("gui_club_club_right_memberinfo_canceldisband", Right(m_Stage.m_nRights, 6));
        gui::Enable("gui_club_club_right_memberinfo_canceldisband", disbanding);
        gui::Show("gui_club_club_right_memberinfo_disbandclub", Right(m_Stage.m_nRights, 6));
        gui::Enable("gui_club_club_right_memberinfo_disbandclub", !disbanding);
        gui::Show("gui_club_club_right_memberinfo_quitclub", Right(m_Stage.m_nRights, 3));
        gui::Enable("gui_club_club_right_memberinfo_quitclub", true);
    } else {
        // The own rights decide whether a button is there, the other member's class whether it can
        // be pressed. The conditions match those of the member menu, except that the ban is also
        // barred here for the leader.
        gui::Show("gui_club_club_right_memberinfo_rankup", Right(m_Stage.m_nRights, 5));
        gui::Enable("gui_club_club_right_memberinfo_rankup", cardClass != kLeader && cardClass != kOfficer);
        gui::Show("gui_club_club_right_memberinfo_rankdown", Right(m_Stage.m_nRights, 5));
        gui::Enable("gui_club_club_right_memberinfo_rankdown",
                    cardClass != kLeader && cardClass != kInPrison);
        gui::Show("gui_club_club_right_memberinfo_leader", Right(m_Stage.m_nRights, 4));
        gui::Enable("gui_club_club_right_memberinfo_leader", cardClass != kLeader);
        gui::Show("gui_club_club_right_memberinfo_ban", Right(m_Stage.m_nRights, 1));
        gui::Enable("gui_club_club_right_memberinfo_ban", cardClass != kLeader);
    }
    const auto found = m_Stage.m_Cards.find(m_Stage.m_CardMember.Id());
    // Without a card there is nothing to draw, so the list is opened again.
    if (found == m_Stage.m_Cards.end()) {
        m_Stage.m_Panel.requested = CStageClub::PANEL_MEMBERS;
        return;
    }
    // Two sources from here on: the fetched card has the character's own data, the member record
    // what belongs to the club, such as points, class and matches.
    const uint8_t* card = found->second.card;
    const CMemberRecord& member = found->second.member;
    const int32_t level = LevelIconItem(ReadU32(card, 340));
    gui::SetImage("gui_club_club_right_memberinfo_emblem0", ItemImage(level));
    gui::SetText("gui_club_club_right_memberinfo_level", ItemName(level));
    gui::SetImage("gui_club_club_right_memberinfo_emblem1", ItemImage(ReadI32(card, 216)));
    CClubRecord& club = m_Stage.m_Cache[ReadU32(card, 424)];
    // Front emblem in the upper 16 bits, back emblem in the lower. Each half is tested alone, so
    // one of them can be the default image while the other is drawn.
    const uint32_t emblem = club.U32(148);
    gui::SetImage("gui_club_club_right_memberinfo_emblem2_0",
                  (emblem >> 16) != 0 ? ItemImage(int32_t(emblem >> 16)) : kDefaultImage);
    gui::SetImage("gui_club_club_right_memberinfo_emblem2_1",
                  (emblem & 0xFFFF) != 0 ? ItemImage(int32_t(emblem & 0xFFFF)) : kDefaultImage);
    gui::SetImage("gui_club_club_right_memberinfo_emblem3", kDefaultImage);
    const std::u16string name = ReadName(card, 4);
    gui::SetText("gui_club_club_right_memberinfo_name_shadow", name);
    gui::SetText("gui_club_club_right_memberinfo_name", name);
    gui::SetImage("gui_club_club_right_memberinfo_sex",
                  card[164] == 1 ? "set:playerlist_07 image:boy" : "set:playerlist_07 image:girl");
    gui::SetImage("gui_club_club_right_memberinfo_friend", kDefaultImage);
    gui::SetTextA("gui_club_club_right_memberinfo_birthday", ReadNarrow(card, 132, 32));
    const uint8_t* m = member.bytes;
    gui::SetText("gui_club_club_right_memberinfo_bpt", Decimal(ReadU32(m, 128)));
    gui::SetText("gui_club_club_right_memberinfo_rank", Text(6101 + member.Class()));
    gui::SetText("gui_club_club_right_memberinfo_gpt", Decimal(ReadI32(m, 124)));
    const uint32_t played = ReadU32(m, 96), won = ReadU32(m, 100);
    gui::SetText("gui_club_club_right_memberinfo_win", Decimal(won));
    gui::SetText("gui_club_club_right_memberinfo_total", Decimal(played));
    gui::SetText("gui_club_club_right_memberinfo_goal", Decimal(ReadU32(m, 116)));
    gui::SetText("gui_club_club_right_memberinfo_assist", Decimal(ReadU32(m, 120)));
    // Whole tenths of a percent, cut off and not rounded: 2 wins in 3 give 2000 / 3 = 666 and so
    // 66.6%. The product is made in 64 bits, since 1000 times the wins may not fit into 32. No
    // matches played gives 0.0 instead of a division by zero.
    const double rate = played != 0 ? double(uint32_t(uint64_t(won) * 1000 / played)) * 0.1 : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%3.1f%%", rate);
    gui::SetTextA("gui_club_club_right_memberinfo_winrate", text);
    gui::SetText("gui_club_club_right_memberinfo_joindate", DayText(ReadF64(m, 136)));
    gui::SetText("gui_club_club_right_memberinfo_commet", ReadName(card, 68));
    uint32_t items[12];
    // Twelve item numbers in a row, from byte 168 to the one that starts at 212.
    for (int slot = 0; slot < 12; ++slot) items[slot] = ReadU32(card, 168 + 4 * size_t(slot));
    m_Stage.ShowMemberAvatar(items);
}

// ---- Card handlers ----

bool CClubMembersPanel::OnRankUp(const ORVOGUI::CEventArgs& args) {
    // Sends the same request as the menu's code 5. For a class without a step up nothing is sent.
    if (gui::IsLeftClick(args)) SendRankChange(NewClass(m_Stage.m_CardMember.Class(), true));
    return true;
}

bool CClubMembersPanel::OnRankDown(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) SendRankChange(NewClass(m_Stage.m_CardMember.Class(), false));
    return true;
}

// ---- Answers ----

void CStageClub::OnGuildMemberList(uint32_t club, uint32_t count, const uint8_t* records) {
    if (!m_bLoggedOn) return;
    // Another club's members must not replace the own list.
    if (!IsOwnClub(club)) return;
    m_Members.clear();
    // The records lie back to back. Null records leave the list empty, and what goes beyond
    // kMaxMembers is dropped.
    for (uint32_t i = 0; records != nullptr && i < count && i < kMaxMembers; ++i) {
        CMemberRecord record;
        std::memcpy(record.bytes, records + CMemberRecord::kSize * i, CMemberRecord::kSize);
        m_Members.push_back(record);
    }
}

void CStageClub::OnGuildMemberUpdate(uint32_t club, uint32_t charId, uint32_t kind) {
    if (!m_bLoggedOn) return;
    if (!IsOwnClub(club)) return;
    for (CMemberRecord& member : m_Members)
        if (member.Id() == charId) {
            // Kind 0 sets the byte to 1 and kind 1 sets it to 0. Any other kind changes no byte
            // but still has the list redrawn. The order stays as it is until the next sorting.
            if (kind == 0 || kind == 1) member.bytes[153] = kind == 0 ? 1 : 0;
            m_bDirty = true;
            return;
        }
}

void CClubMembersPanel::ClearClubOf(uint32_t id) {
    if (SYSTEMINFO == nullptr) return;
    // Looks through the account's own characters, so for a member who belongs to somebody else
    // nothing changes.
    for (int slot = 0; slot < kAccountCharCount; ++slot)
        if (SYSTEMINFO->m_Account.GetCharacterNumber(slot) == int32_t(id)) {
            CAccountChar& character = SYSTEMINFO->m_Account.m_Chars[slot];
            WriteU32(character.m_Data, kClubIdOffset, uint32_t(-1));
            ClearClubFields(character);
        }
}

void CStageClub::OnGuildExitOk(uint32_t club, uint32_t charId) {
    if (!m_bLoggedOn) return;
    // Done before TakeCharacter, so that the account's data has lost the club by the time the
    // character is taken again.
    m_pMembersPanel->ClearClubOf(charId);
    if (m_CardMember.Id() == charId) {
        // Builds the former member anew, without a club: id, bytes 12 to 75, experience and bytes
        // 148 to 150 are kept, all else stays as a new record has it. The -1 is what sends
        // UpdateMemberCard back to the list.
        CMemberRecord remade;
        WriteU32(remade.bytes, 0, charId);
        WriteU32(remade.bytes, 4, uint32_t(-1));
        std::memcpy(remade.bytes + 12, m_CardMember.bytes + 12, 64);
        WriteU32(remade.bytes, 144, m_CardMember.Experience());
        std::memcpy(remade.bytes + 148, m_CardMember.bytes + 148, 2);
        remade.bytes[150] = m_CardMember.bytes[150];
        m_CardMember = remade;
    }
    const auto member = std::find_if(m_Members.begin(), m_Members.end(),
                                     [charId](const CMemberRecord& m) { return m.Id() == charId; });
    // The member may not be in the list, and erasing end() is undefined.
    if (member != m_Members.end()) m_Members.erase(member);
    // The member count is held both in the club list's entries and in the cached record, so both
    // are lowered by one.
    ForClubEntries(club, false,
                   [](CClubListEntry& entry) { WriteU16(entry.bytes, 182, uint16_t(entry.Members() - 1)); });
    if (CClubRecord* record = Cached(club)) record->SetU16(308, uint16_t(record->U16(308) - 1));
    TakeCharacter();
    // For the own character this ends the waiting and tells the player, by message box 8 on the
    // club screen and by text 6708 elsewhere. When somebody else leaves, the screen is just
    // redrawn.
    if (m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, 0) == charId) {
        SetWaiting(false);
        if (View().CurrentMainStage() == STAGE_CLUB)
            m_MessageBox.requested = 8;
        else
            ShowMessage(View(), 6708);
    } else {
        m_bDirty = true;
    }
}

// The class is held in several copies: the list, the card's member record, the card's bytes,
// m_CardMember and the account's character. A copy left out would show the old class or leave the
// old actions open, so a new one has to be added here.
void CClubMembersPanel::SetClassEverywhere(uint32_t id, int32_t newClass) {
    for (CMemberRecord& member : m_Stage.m_Members)
        if (member.Id() == id) {
            member.SetClass(newClass);
            break;
        }
    const auto card = m_Stage.m_Cards.find(id);
    if (card != m_Stage.m_Cards.end()) {
        card->second.member.SetClass(newClass);
        WriteU32(card->second.card, kCardClassOffset, uint32_t(newClass));
    }
    if (m_Stage.m_CardMember.Id() == id) m_Stage.m_CardMember.SetClass(newClass);
    // Null unless the member is one of the account's characters. The class takes one byte there.
    if (CAccountChar* character = AccountCharacter(id))
        character->m_Data[kClubClassOffset] = uint8_t(newClass);
}

void CStageClub::OnGuildResignOk(uint32_t newLeader, uint32_t formerLeader) {
    if (!m_bLoggedOn) return;
    SetWaiting(false);
    m_pMembersPanel->SetClassEverywhere(newLeader, kLeader);
    // The former leader becomes an officer, so the club keeps a single leader.
    m_pMembersPanel->SetClassEverywhere(formerLeader, kOfficer);
    const uint32_t own = m_pCharacter != nullptr ? ReadU32(m_pCharacter->m_Data, 0) : uint32_t(-1);
    // Comes after both classes are written, and is needed only when the own character is one of
    // the two.
    if (own == newLeader || own == formerLeader) m_pOwnPanel->RecomputeRights();
    m_bDirty = true;
}

void CStageClub::OnGuildChangeMemberRankOk(uint32_t charId, uint32_t rank) {
    if (!m_bLoggedOn) return;
    SetWaiting(false);
    m_pMembersPanel->SetClassEverywhere(charId, int32_t(rank));
    // Recomputed whoever was changed, as this does not compare the id with the own one. It follows
    // the new class, which it must not miss.
    m_pOwnPanel->RecomputeRights();
    m_bDirty = true;
}

void CStageClub::OnGuildEraseMemberOk(uint32_t acting, const char16_t* name) {
    if (!m_bLoggedOn) return;
    // Only the member who acted was waiting and gets the message with the name; a null name is
    // shown as empty.
    if (m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, 0) == acting) {
        SetWaiting(false);
        ShowMessage(View(), TextWith(6132, {name != nullptr ? name : u""}));
    }
    // The line selected may have been that of the member who went. The removal from the list
    // itself is done in OnGuildExitOk.
    m_Selection.requested = -1;
    m_bDirty = true;
}

void CStageClub::OnGuildEraseGuildOk(uint32_t club, uint32_t kind) {
    if (!m_bLoggedOn) return;
    SetWaiting(false);
    // Read before anything is cleared: for kind 1, ClearClubOf below overwrites the club id, and
    // the comparison would then fail.
    const bool own = m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, kClubIdOffset) == club;
    if (kind == 0) {
        if (own && int8_t(m_pCharacter->m_Data[kClubClassOffset]) == kLeader) ShowMessage(View(), 6133);
        // Kind 0 starts the disbanding and the club stays. What counts is that the value is not 0,
        // since UpdateMemberCard tests just that to offer the cancelling.
        if (CClubRecord* record = Cached(club)) record->SetF64(164, 10000.0);
    } else if (kind == 1) {
        // Kind 1 is the end of the club: it is taken from the account's characters, both lists and
        // the cache.
        if (own) {
            if (View().CurrentMainStage() == STAGE_CLUB)
                m_MessageBox.requested = 9;
            else
                ShowMessage(View(), 6709);
        }
        if (SYSTEMINFO != nullptr)
            for (int slot = 0; slot < kAccountCharCount; ++slot) {
                CAccountChar& character = SYSTEMINFO->m_Account.m_Chars[slot];
                // Slots without a character have number -1 and are passed over. Several characters
                // of the account can be in the club, so the loop goes through all slots.
                if (SYSTEMINFO->m_Account.GetCharacterNumber(slot) != -1 &&
                    ReadU32(character.m_Data, kClubIdOffset) == club)
                    m_pMembersPanel->ClearClubOf(uint32_t(SYSTEMINFO->m_Account.GetCharacterNumber(slot)));
            }
        // m_ShownClubs is a copy of its own, so a club erased from m_Clubs alone would stay on the
        // page.
        for (std::vector<CClubListEntry>* list : {&m_Clubs, &m_ShownClubs}) {
            const auto found = std::find_if(list->begin(), list->end(), [club](const CClubListEntry& entry) {
                return entry.Id() == club;
            });
            if (found != list->end()) list->erase(found);
        }
        // Has no effect if the club was not cached. If its information is open, UpdateClubInfo
        // finds no record at the next redraw and hides it.
        m_Cache.erase(club);
    }
    m_bDirty = true;
}

void CStageClub::OnGuildCancelEraseOk(uint32_t club) {
    if (!m_bLoggedOn) return;
    SetWaiting(false);
    ShowMessage(View(), 6134);
    if (CClubRecord* record = Cached(club)) {
        // Back to 0, which makes UpdateMemberCard offer the disbanding again. A club that is not
        // cached needs no change.
        record->SetF64(164, 0.0);
        m_bDirty = true;
    }
}

void CStageClub::OnGuildInviteMailOk() {
    // Ends the waiting and reports with text 6128. The member list is left as it is.
    SetWaiting(false);
    ShowMessage(View(), 6128);
}
