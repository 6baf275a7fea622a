// The friend list: frame, relation table, lists and queries; the relation changes and their
// answers are in StageFriendListActions.cpp, the card, the comment and the options in
// StageFriendListCard.cpp.

#include "gui/social/StageFriendList.h"

#include "gui/shared/ChatPanel.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/shared/TipsPanel.h"
#include "gui/social/StagePlayerList.h"
#include "kernel/print.h"
#include "net/KOGClient.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// Ties the event names to the handlers; the constructor binds the whole table at once. A new
// handler needs a row here as well as its method. The row handlers find their list entry through
// the user data that FillRow stores on the button.
const CStageHandlerEntry<CStageFriendList> kHandlers[] = {
    {"MBU_exit", &CStageFriendList::OnExit},
    {"ME_btn", &CStageFriendList::OnRowEnter},
    {"ML_btn", &CStageFriendList::OnRowLeave},
    {"MC_btn", &CStageFriendList::OnRowClick},
    {"MC_delete", &CStageFriendList::OnDelete},
    {"MBU_hidebtn", &CStageFriendList::OnHideMenu},
    {"MC_info", &CStageFriendList::OnInfo},
    {"MC_whisper", &CStageFriendList::OnWhisper},
    {"MC_memo", &CStageFriendList::OnMemo},
    {"MC_join", &CStageFriendList::OnJoin},
    {"MC_invite", &CStageFriendList::OnInvite},
    {"MC_block", &CStageFriendList::OnBlock},
    {"MC_option", &CStageFriendList::OnOption},
    {"MC_friendlist", &CStageFriendList::OnFriendTab},
    {"MC_blocklist", &CStageFriendList::OnBlockTab},
    {"MBU_info_close", &CStageFriendList::OnCardClose},
    {"MBU_msg_yes", &CStageFriendList::OnMessageYes},
    {"MBU_msg_no", &CStageFriendList::OnMessageNo},
    {"MC_release", &CStageFriendList::OnRelease},
    {"MC_register", &CStageFriendList::OnRegister},
    {"MC_friend", &CStageFriendList::OnFriend},
    {"MC_comment_change", &CStageFriendList::OnCommentChange},
    {"MC_comment_edit", &CStageFriendList::OnCommentEdit},
    {"MC_comment_cancel", &CStageFriendList::OnCommentCancel},
    {"IMEOn", &CStageFriendList::OnImeOn},
    {"IMEOff", &CStageFriendList::OnImeOff},
    {"MC_left", &CStageFriendList::OnPageLeft},
    {"MC_right", &CStageFriendList::OnPageRight},
    {"MBU_option_close", &CStageFriendList::OnOptionClose},
    {"MC_friendmode", &CStageFriendList::OnFriendMode},
    {"MC_option_ok", &CStageFriendList::OnOptionOk},
    {"MC_option_btn0", &CStageFriendList::OnOption0},
    {"MC_option_btn1", &CStageFriendList::OnOption1},
    {"MC_option_btn2", &CStageFriendList::OnOption2},
    {"MC_option_btn3", &CStageFriendList::OnOption3},
    {"MC_option_btn4", &CStageFriendList::OnOption4},
    {"TipsEnter", &CStageFriendList::OnTipsEnter},
    {"TipsLeave", &CStageFriendList::OnTipsLeave},
    {"TipsMove", &CStageFriendList::OnTipsMove},
};

// Must match the pass numbers 0 to 5 that IsInGroup knows.
constexpr int kPasses = 6;

// Indexed by a record's whereabouts, so the order is fixed: 0 lobby, 1 shop, 2 ground, 3 game.
// FillRow checks the value before it indexes.
const char* const kWhereaboutsImages[] = {"set:playerlist_07 image:lobby", "set:playerlist_07 image:shop",
                                          "set:playerlist_07 image:ground", "set:playerlist_07 image:game"};

}  // namespace

CStageFriendList::CStageFriendList() {
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

CStageFriendList::~CStageFriendList() {
    DestroyCardModel();
}

// ---- Stage ----

void CStageFriendList::OnCreate() {
    CStageBase::OnCreate();
    // The largest unsigned value stands for no entry; FindRelation then normally finds nothing,
    // and emptied rows carry the same id.
    m_nSelected = m_nHover = uint32_t(-1);
    m_nListMode = 1;
    m_bListRefresh = m_bModelRebuild = false;
    m_bMessageVisible = m_bMessageRefresh = false;
    m_bCommentVisible = m_bCommentReload = false;
    m_bRegisterClear = m_bOptionsRefresh = false;
    m_nFriendCount = m_nBlockCount = m_nPageStart = 0;
    // Emptied before the clips are appended, so creating the stage again does not pile them up.
    m_Animations.Clear();
    AppendIdleClips(m_Animations);
    gui::SetMaxLength("gui_friendlist_comment_text", 30);
    gui::SetMaxLength("gui_friendlist_register_text", 31);
}

// Resets the view to the first page of the friends with no card, options or selection left from
// the last visit. The relations themselves are kept and merely counted again.
void CStageFriendList::OnEnter(int argument) {
    gui::Raise("gui_friendlist");
    CStageBase::OnEnter(argument);
    m_bCardVisible = m_bOptionsVisible = false;
    m_nHover = uint32_t(-1);
    ShowList(1);
    DestroyCardModel();
    CountRelations();
    View().PlayCameraAnimation(2, "camera_friendlist", true);
    // An argument outside the known contexts leaves the previous one in force. It is set before
    // the update because the rows choose between the join and invite buttons by it.
    if (argument >= CONTEXT_ROOMLIST && argument <= CONTEXT_ELSEWHERE) m_nContext = argument;
    Update();
}

// The list goes first and the message and comment last; each step decides from the stage's own
// flags what to redraw.
void CStageFriendList::Update() {
    RefreshList();
    RefreshCard();
    RefreshOptions();
    RefreshMessage();
    RefreshComment();
}

void CStageFriendList::Release() {
    DestroyCardModel();
}

void CStageFriendList::Close() {
    View().CloseStage(STAGE_FRIEND_LIST);
}

void CStageFriendList::DestroyCardModel() {
    // Leaving its parent's list is the model's own destructor's work.
    m_pCardModel.reset();
}

// Called after changes to the relations so that the player list rebuilds too. Without that stage
// there is nothing to mark.
void CStageFriendList::SetListRebuildOfPlayers() {
    if (auto* players = View().GetStageAs<CStagePlayerList>(STAGE_PLAYER_LIST))
        players->m_bListRebuild = true;
}

// ---- Queries ----

int32_t CStageFriendList::GetRelation(uint32_t id, uint8_t* online) const {
    // Cleared before the lookup, so the caller gets a defined value for an unknown id as well.
    if (online != nullptr) *online = 0;
    const CRelationInfo* record = FindRelation(id);
    if (record == nullptr) return RELATION_NONE;
    if (online != nullptr) *online = record->online;
    return record->isFriend ? RELATION_FRIEND : RELATION_BLOCKED;
}

// Compares the exact name in a linear walk and returns the first match, so with equal names the
// one met earliest in the table wins.
const CRelationInfo* CStageFriendList::FirstByName(const std::u16string& name) const {
    for (const auto& [id, record] : m_Relations)
        if (record.name == name) return &record;
    return nullptr;
}

// Same answer as GetRelation, but found by a walk over all relations instead of a keyed lookup.
int32_t CStageFriendList::GetRelationByName(const std::u16string& name, uint8_t* online) const {
    const CRelationInfo* record = FirstByName(name);
    if (online != nullptr) *online = 0;
    if (record == nullptr) return RELATION_NONE;
    if (online != nullptr) *online = record->online;
    return record->isFriend ? RELATION_FRIEND : RELATION_BLOCKED;
}

// The pointer leads into the relation table itself. Do not keep it across OnMSG_RelationList,
// which clears the table.
const CRelationInfo* CStageFriendList::FindRelation(uint32_t id) const {
    const auto found = m_Relations.find(id);
    return found != m_Relations.end() ? &found->second : nullptr;
}

// Sorts the list: online in the own group by whereabouts (passes 0 to 3), online in other groups
// (4), then offline (5). A record fits at most one pass, so it cannot be listed twice. Blocked
// players are kept offline and thus fall into pass 5.
bool CStageFriendList::IsInGroup(const CRelationInfo& record, int pass) const {
    const bool own = int32_t(record.group) == OwnGroup();
    if (pass >= 0 && pass <= 3) return record.online && own && record.whereabouts == pass;
    if (pass == 4) return record.online && !own;
    if (pass == 5) return !record.online;
    return false;
}

// Answers -1 unless the row shows an online friend and its menu is closed.
int32_t CStageFriendList::GetRowGroup(int32_t row) const {
    if (row < 0 || row >= kRows) return -1;
    if (gui::IsShown(gui::Named("gui_friendlist_list_menu%d", row)) ||
        gui::IsShown(gui::Named("gui_friendlist_list_block%d", row)))
        return -1;
    const CRelationInfo* record = FindRelation(m_Rows[row].id);
    if (record == nullptr || !record->isFriend || !record->online) return -1;
    return record->group;
}

void CStageFriendList::CountRelations() {
    m_nFriendCount = m_nBlockCount = 0;
    // The conditional picks which of the two counters is increased.
    for (const auto& [id, record] : m_Relations) (record.isFriend ? m_nFriendCount : m_nBlockCount) += 1;
}

std::u16string CStageFriendList::SelectedName() const {
    const CRelationInfo* record = FindRelation(m_nSelected);
    return record != nullptr ? record->name : std::u16string();
}

// Buttons carry their row number as user data. The unsigned comparison turns anything beyond the
// rows into the id for no entry.
uint32_t CStageFriendList::RowId(const ORVOGUI::CEventArgs& args) const {
    const uint32_t row = gui::EventUserData(args);
    return row < uint32_t(kRows) ? m_Rows[row].id : uint32_t(-1);
}

// ---- The list ----

void CStageFriendList::FillRow(int row, const CRelationInfo& r) {
    // Draws one record into a row's widgets and ties the row to its id. Runs on each update, so
    // hover and selection show without a list refresh.
    const int32_t own = OwnCharacterId();
    gui::Show(gui::Named("gui_friendlist_list_item%d", row), true);
    const bool lit = r.id == m_nSelected || r.id == m_nHover;
    gui::Show(gui::Named("gui_friendlist_list_bgl%d", row), lit);
    gui::Show(gui::Named("gui_friendlist_list_bgr%d", row), lit);
    const std::string name = gui::Named("gui_friendlist_list_name%d", row);
    // The own entry has its own colour even when offline; otherwise black means online and grey
    // offline.
    SetTextColor(name, int32_t(r.id) == own ? "FF000CFF" : r.online ? "FF000000" : "FFA0A0A0");
    gui::SetText(name, r.name);
    const std::string emblem = gui::Named("gui_friendlist_list_emblem%d", row);
    // The level icon is looked up on a list refresh alone. The refresh flag must therefore stay
    // set until all rows are drawn, and RefreshList clears it after the walk.
    if (m_bListRefresh && r.online) {
        const std::string image = LevelIconImage(LevelIconItem(r.experience));
        if (!image.empty()) gui::SetImage(emblem, image);
    } else if (m_bListRefresh) {
        gui::SetImage(emblem, kDefaultImage);
    }
    const std::string sex = gui::Named("gui_friendlist_list_sex%d", row);
    if (!r.online)
        gui::SetImage(sex, kDefaultImage);
    else if (r.sex == 1 || r.sex == 2)
        gui::SetImage(sex, r.sex == 1 ? "set:playerlist_07 image:boy" : "set:playerlist_07 image:girl");
    const std::string location = gui::Named("gui_friendlist_list_location%d", row);
    if (!r.online)
        gui::SetImage(location, "set:playerlist_07 image:offline");
    else if (int32_t(r.group) != OwnGroup())
        gui::SetImage(location, "set:friendlist_08 image:others");
    else if (r.whereabouts <= 3)
        gui::SetImage(location, kWhereaboutsImages[r.whereabouts]);
    // The menu opens on the selected row, but not on the player's own entry.
    const bool menu = r.id == m_nSelected && int32_t(r.id) != own;
    if (m_nListMode == 1) {
        gui::Show(gui::Named("gui_friendlist_list_menu%d", row), menu);
        gui::Show(gui::Named("gui_friendlist_list_block%d", row), false);
        gui::Enable(gui::Named("gui_friendlist_list_menu_info%d", row), r.online);
        gui::Enable(gui::Named("gui_friendlist_list_menu_whisper%d", row),
                    m_nContext != CONTEXT_ELSEWHERE && r.online);
        const std::string join = gui::Named("gui_friendlist_list_menu_join%d", row);
        const std::string invite = gui::Named("gui_friendlist_list_menu_invite%d", row);
        // Join and invite exclude each other: inside a room the player can invite, elsewhere join.
        // Joining needs a friend whose whereabouts are 2, inviting one whose whereabouts are
        // anything else.
        gui::Show(join, m_nContext != CONTEXT_ROOM);
        if (m_nContext != CONTEXT_ROOM) gui::Enable(join, r.online && r.whereabouts == 2);
        gui::Show(invite, m_nContext == CONTEXT_ROOM);
        if (m_nContext == CONTEXT_ROOM) gui::Enable(invite, r.online && r.whereabouts != 2);
    } else {
        gui::Show(gui::Named("gui_friendlist_list_menu%d", row), false);
        gui::Show(gui::Named("gui_friendlist_list_block%d", row), menu);
        gui::Enable(gui::Named("gui_friendlist_list_block_info%d", row), r.online);
    }
    // RowId and the tips handler read this entry, so it has to be renewed whenever the row shows
    // another record.
    m_Rows[row] = {r.id, kFirstRowTip + row};
    gui::SetUserData(gui::Named("gui_friendlist_list_btn%d", row), uint32_t(row));
}

void CStageFriendList::RefreshList() {
    const bool friends = m_nListMode == 1;
    gui::Show("gui_friendlist_list_bg", friends);
    gui::Show("gui_friendlist_block_bg", !friends);
    gui::SetImage("gui_friendlist_label_all1", friends ? "set:friendlist_04 image:friendlist_bg09"
                                                       : "set:friendlist_04 image:friendlist_bg10");
    gui::SetImage("gui_friendlist_label_all2", friends ? "set:friendlist_04 image:friendlist_bg11"
                                                       : "set:friendlist_04 image:friendlist_bg12");
    // The walk: six passes in ascending id, the page start's entries skipped.
    int32_t skip = m_nPageStart;
    // Counts rows filled on this page, while `skip` uses up the matches of earlier pages. With a
    // page start of 8, the first eight matches over all passes are passed over and the ninth lands
    // in row 0.
    int row = 0;
    for (int pass = 0; pass < kPasses && row < kRows; ++pass)
        for (const auto& [id, record] : m_Relations) {
            if (row >= kRows) break;
            // The list mode doubles as the wanted value of isFriend: 1 for friends, 0 for blocked
            // players.
            if (record.isFriend != m_nListMode || !IsInGroup(record, pass)) continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            FillRow(row++, record);
        }
    // Rows left over are hidden and lose their id, so a late mouse event on them cannot reach a
    // record of the previous page.
    for (; row < kRows; ++row) {
        gui::Show(gui::Named("gui_friendlist_list_item%d", row), false);
        m_Rows[row] = {uint32_t(-1), kFirstRowTip + row};
    }
    // Cleared after the walk, because FillRow still reads it to decide on the icons.
    m_bListRefresh = false;
    const int32_t count = friends ? m_nFriendCount : m_nBlockCount;
    for (const char* name :
         {"gui_friendlist_list_arrow_l", "gui_friendlist_list_arrow_r", "gui_friendlist_list_page"})
        gui::Show(name, count != 0);
    gui::Enable("gui_friendlist_list_arrow_l", m_nPageStart >= kRows);
    gui::Enable("gui_friendlist_list_arrow_r", m_nPageStart < count - kRows);
    // Both numbers are rounded up to pages of eight: start 8 of 17 entries gives 15 / 8 + 1 = 2
    // and 24 / 8 = 3, shown as 2 / 3.
    gui::SetTextA("gui_friendlist_list_page",
                  gui::Named("%d / %d", (m_nPageStart + 7) / 8 + 1, (count + 7) / 8));
    // Emptied before the register button is set below, so the button goes grey in the same update.
    if (m_bRegisterClear) {
        gui::SetText("gui_friendlist_register_text", u"");
        m_bRegisterClear = false;
    }
    // A relation request still under way blocks a new one, and so does an empty name field.
    gui::Enable("gui_friendlist_register",
                m_nPending == PENDING_NONE && !gui::Text("gui_friendlist_register_text").empty());
    gui::Enable("gui_friendlist_list_option", m_nPending == PENDING_NONE);
}

// ---- Relation list and presence ----

void CStageFriendList::OnMSG_RelationList(uint32_t count, const KOGRelationEntry* entries) {
    // The answer replaces the whole table, so nothing is merged; a null array leaves it empty.
    // Pointers from FindRelation end here.
    m_Relations.clear();
    for (uint32_t i = 0; entries != nullptr && i < count; ++i) {
        const KOGRelationEntry& entry = entries[i];
        CRelationInfo record;
        record.id = ReadU32(entry.head, 0);
        record.name = ReadName(entry.head, 4);
        record.comment = ReadName(entry.head, 68);
        record.isFriend = entry.head[132];
        // The online byte is believed only together with a status block of the exact size, so a
        // record is not taken as online without the data that its row draws.
        if (entry.status != nullptr && entry.statusLength == kStatusSize) {
            record.TakeStatus(entry.status);
            record.online = entry.head[133];
        }
        // Blocked players count as offline whatever the entry says, which the passes of IsInGroup
        // rely on.
        if (!record.isFriend) record.online = 0;
        // Should an id come twice, the later entry replaces the earlier one.
        m_Relations[record.id] = record;
    }
    m_bListRefresh = true;
    SetListRebuildOfPlayers();
}

void CStageFriendList::OnMSG_RelationHello(uint32_t charId, const uint8_t* status, uint32_t length) {
    ORVO_Print("CStageFriendList::OnMSG_RelationHello:%d\n", int32_t(charId));
    const auto found = m_Relations.find(charId);
    // Unknown ids are ignored rather than added, and a status of another length leaves the record
    // as it was.
    if (status == nullptr || length != kStatusSize || found == m_Relations.end()) return;
    CRelationInfo& record = found->second;
    record.TakeStatus(status);
    // The status is stored for both kinds, but a friend alone goes online and is announced in the
    // chat. A blocked player is held offline.
    if (record.isFriend) {
        record.online = 1;
        if (Edition() != 3 && GAMECLIENT != nullptr) {
            // The finished line is cut to 100, after the name has been filled in.
            const std::u16string line = GuiText_Cut(TextWith(1516, {record.name}), 100);
            GAMECLIENT->OnMSG_Chat_Msg(0, u"", line.c_str(), 0, 7);
        }
    } else {
        record.online = 0;
    }
    m_bListRefresh = true;
    SetListRebuildOfPlayers();
}

// Only the online mark is dropped. Whereabouts and group keep their last values, which do no harm
// since the offline pass ignores them.
void CStageFriendList::OnMSG_RelationBye(uint32_t charId) {
    ORVO_Print("CStageFriendList::OnMSG_RelationBye:%d\n", int32_t(charId));
    const auto found = m_Relations.find(charId);
    if (found == m_Relations.end()) return;
    found->second.online = 0;
    m_bListRefresh = true;
    SetListRebuildOfPlayers();
}

// Refreshes the figures of a known relation and leaves its online state alone; that changes with
// hello, bye and the full list.
void CStageFriendList::OnMSG_FriendPlayerDataUpdate(uint32_t charId, int32_t whereabouts, uint32_t played,
                                                    uint32_t won, uint32_t experience, uint32_t group) {
    const auto found = m_Relations.find(charId);
    if (found == m_Relations.end()) return;
    CRelationInfo& record = found->second;
    record.whereabouts = uint8_t(whereabouts);
    record.played = played;
    record.won = won;
    record.experience = experience;
    // Narrowed to a signed 16-bit number, so 0xFFFF arrives as -1. IsInGroup compares this value
    // with the player's own group.
    record.group = int16_t(group);
    m_bListRefresh = true;
    SetListRebuildOfPlayers();
}

// ---- List handlers ----

bool CStageFriendList::OnExit(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_bCardVisible = false;
    Close();
    return true;
}

bool CStageFriendList::OnRowEnter(const ORVOGUI::CEventArgs& args) {
    m_nHover = RowId(args);
    return true;
}

// Clears the hover only if it still belongs to this row. When the next row's enter event comes
// before this leave, the new highlight survives.
bool CStageFriendList::OnRowLeave(const ORVOGUI::CEventArgs& args) {
    if (m_nHover == RowId(args)) m_nHover = uint32_t(-1);
    return true;
}

// The menu is drawn for the selected row alone, so dropping the selection closes it at the next
// update. The mouse button is not checked here.
bool CStageFriendList::OnHideMenu(const ORVOGUI::CEventArgs&) {
    m_nSelected = uint32_t(-1);
    return true;
}

// The page start counts entries of one list, so it cannot be carried over to the other; it goes
// back to 0 along with the selection.
void CStageFriendList::ShowList(uint8_t mode) {
    m_nListMode = mode;
    m_bListRefresh = true;
    m_nSelected = uint32_t(-1);
    m_nPageStart = 0;
}

bool CStageFriendList::OnFriendTab(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ShowList(1);
    return true;
}

bool CStageFriendList::OnBlockTab(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ShowList(0);
    return true;
}

bool CStageFriendList::OnPageLeft(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    CountRelations();
    // Moves back by full pages and stays put when that would go below 0.
    if (m_nPageStart - kRows >= 0) {
        m_nPageStart -= kRows;
        m_bListRefresh = true;
    }
    return true;
}

bool CStageFriendList::OnPageRight(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    CountRelations();
    // Counted afresh just above, so the limit fits relations that came or went since the last
    // count.
    const int32_t count = m_nListMode == 1 ? m_nFriendCount : m_nBlockCount;
    // Turns the page only if an entry exists there: the new start has to be below the count.
    if (m_nPageStart + kRows < count) {
        m_nPageStart += kRows;
        m_bListRefresh = true;
    }
    return true;
}

bool CStageFriendList::OnTipsEnter(const ORVOGUI::CEventArgs& args) {
    const uint32_t row = gui::EventUserData(args);
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    // The user data has two forms. A value below the row count names a list row and yields that
    // row's tip; a larger one carries the tip number in its upper 16 bits, so 0x00050000 means tip
    // 5.
    if (CTipsPanel* tips = Tips())
        tips->TipsEnter(row < uint32_t(kRows) ? m_Rows[row].tip : int32_t(row >> 16), mouse.x, mouse.y);
    return true;
}
