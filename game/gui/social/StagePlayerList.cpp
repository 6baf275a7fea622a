/*
 * Shows a table of players in one of two modes, the pages the server sends for the player's own
 * group or the friends held by the friend list stage, plus a card with a model of a chosen player.
 * Clicks mostly change keys, indexes and flags, and Update then requests a page if one is due and
 * redraws list and card from that state. Page answers refill m_Page and card answers fill m_Card.
 * Both modes share the same row widgets, so a switch must request a rebuild, and the menu handlers
 * must read the selected key before resetting it to -1.
 */
#include "gui/social/StagePlayerList.h"

#include <algorithm>

#include "gui/shared/ChatPanel.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/PlayerCardView.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageMailbox.h"
#include "kernel/event.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// Ties event names to the methods that answer them. The constructor binds the table, so a new
// handler needs an entry here.
const CStageHandlerEntry<CStagePlayerList> kHandlers[] = {
    {"MBU_exit", &CStagePlayerList::OnExit},        {"MBU_left", &CStagePlayerList::OnLeft},
    {"MBU_right", &CStagePlayerList::OnRight},      {"ME_btn", &CStagePlayerList::OnRowEnter},
    {"ML_btn", &CStagePlayerList::OnRowLeave},      {"MC_btn", &CStagePlayerList::OnRowClick},
    {"MBU_hidebtn", &CStagePlayerList::OnHideMenu}, {"MBU_info", &CStagePlayerList::OnInfo},
    {"MBU_whisper", &CStagePlayerList::OnWhisper},  {"MBU_add", &CStagePlayerList::OnAdd},
    {"MBU_del", &CStagePlayerList::OnDel},          {"MBU_invite", &CStagePlayerList::OnInvite},
    {"MBU_follow", &CStagePlayerList::OnFollow},    {"MBU_mail", &CStagePlayerList::OnMail},
    {"MBU_block", &CStagePlayerList::OnBlock},      {"MBU_info_close", &CStagePlayerList::OnCardClose},
    {"MBU_user", &CStagePlayerList::OnUsers},       {"MBU_friend", &CStagePlayerList::OnFriends},
};

// Keyboard scan codes, so they stand for key positions and not for the letter typed.
constexpr int kEscape = 1;
constexpr int kKeyO = 24;
// The number of friend groups RefreshFriends walks, one pass for each.
constexpr int kPasses = 6;

const CPlayerCardWidgets kCard = {"gui_playerlist_player", "uerlist_player_node", true};

// Indexed by a player's whereabouts value. Just 0 to 3 have an image, so both lists test the range
// before indexing.
const char* const kWhereabouts[] = {"set:playerlist_07 image:lobby", "set:playerlist_07 image:shop",
                                    "set:playerlist_07 image:ground", "set:playerlist_07 image:game"};

// The result can be null, and callers test it before use.
CStageFriendList* Friends(CGuiStateView& view) {
    return view.GetStageAs<CStageFriendList>(STAGE_FRIEND_LIST);
}

// Values other than 1 and 2 leave the image the widget already has.
void SetSexImage(const std::string& window, uint8_t sex) {
    if (sex == 1 || sex == 2)
        gui::SetImage(window, sex == 1 ? "set:playerlist_07 image:boy" : "set:playerlist_07 image:girl");
}

// Goes from experience to an icon item and from there to an image name. An empty name leaves the
// old image in place.
void SetLevelImage(const std::string& window, uint32_t experience) {
    const std::string image = LevelIconImage(LevelIconItem(experience));
    if (!image.empty()) gui::SetImage(window, image);
}

void SendInvite(CGuiStateView& view, uint32_t target) {
    if (GAMECLIENT == nullptr) return;
    // Without a room stage the record stays zeroed, and the value read from it at offset 70 is
    // then 0.
    uint8_t record[CRoomView::kInviteRecordSize] = {};
    if (auto* room = view.GetStageAs<CRoomView>(STAGE_ROOM)) room->GetInviteInfo(record);
    GAMECLIENT->SendRoomInvite(target, uint32_t(OwnGroup()), ReadU16(record, 70), record,
                               CRoomView::kInviteRecordSize);
}

void WhisperTo(const std::u16string& name) {
    if (CChatPanel* chat = GlobalChat()) chat->SetWhisperTarget(name);
}

}  // namespace

CStagePlayerList::CStagePlayerList() {
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

CStagePlayerList::~CStagePlayerList() {
    DestroyCardModel();
}

// ---- Stage ----

void CStagePlayerList::OnCreate() {
    CStageBase::OnCreate();
    // The key -1 means that no row is selected or hovered.
    m_nMenuKey = m_nHoverKey = m_nFriendMenuKey = m_nFriendHoverKey = uint32_t(-1);
    m_nPageIndex = m_nPageCount = m_nRequestMark = 0;
    std::fill(std::begin(m_Card), std::end(m_Card), uint8_t(0));
    m_bCardVisible = m_bModelRebuild = m_bListRebuild = false;
    DestroyCardModel();
    m_Animations.Clear();
    // The clips are appended, so the list is cleared first; otherwise a second creation would add
    // them again.
    AppendIdleClips(m_Animations);
}

// Resets the view when it is opened from the list or the room, and otherwise keeps the mode,
// selection and card as they were. The argument also becomes m_nInviteMode, which later decides
// between the invite and follow entries.
void CStagePlayerList::OnEnter(int argument) {
    gui::Raise("gui_playerlist");
    CStageBase::OnEnter(argument);
    if (argument == ENTER_FROM_LIST || argument == ENTER_FROM_ROOM) {
        // A cleared mark makes the next Update ask the server for the current page.
        m_nRequestMark = 0;
        m_nMenuKey = m_nHoverKey = uint32_t(-1);
        m_bCardVisible = false;
        View().PlayCameraAnimation(2, "camera_userlist", true);
        DestroyCardModel();
        m_nInviteMode = argument;
        m_nListMode = 0;
    }
    RefreshList();
    RefreshCard();
}

int CStagePlayerList::OnKeyUp(ORVO_UEvent* event) {
    // A missing event counts as scan code 0, which matches neither closing key.
    const int key = event != nullptr ? event->key.scan_code : 0;
    if (key == kEscape || key == kKeyO) Close();
    return 0;
}

void CStagePlayerList::Update() {
    // Sends at most one page request at a time: it needs the player mode, a cleared mark and an
    // answer to the request before. Two clicks on the right arrow between updates, from page index
    // 0 of 5, move it to 2 and cause a single request, for index 2.
    if (m_nListMode == 0 && m_nRequestMark == 0 && m_bPageReplied) {
        m_nRequestMark = kRequestSent;
        if (GAMECLIENT != nullptr) GAMECLIENT->SendGetPlayerPage(uint8_t(m_nPageIndex));
        m_bPageReplied = false;
    }
    RefreshList();
    RefreshCard();
}

void CStagePlayerList::Release() {
    DestroyCardModel();
}

void CStagePlayerList::Close() {
    View().CloseStage(STAGE_PLAYER_LIST);
}

void CStagePlayerList::DestroyCardModel() {
    // Leaving its parent's list is the model's own destructor's work.
    m_pCardModel.reset();
}

// ---- Server answers ----

void CStagePlayerList::OnPlayerPage(uint32_t group, uint32_t pageCount, uint32_t pageIndex, uint32_t count,
                                    const uint8_t* entries) {
    // Set before the group test, so an answer for another group still releases the next request.
    // Without this Update would wait for good.
    m_bPageReplied = true;
    m_bListRebuild = true;
    // The group is cut to 16 bits and both sides are widened before comparing, so a negative own
    // group cannot match a large unsigned one.
    if (int64_t(uint16_t(group)) != int64_t(OwnGroup())) return;
    m_nPageCount = int32_t(uint8_t(pageCount));
    m_nPageIndex = int32_t(uint8_t(pageIndex));
    m_Page.clear();
    // With null entries the page ends up empty. Otherwise the buffer must hold count records of
    // kEntrySize bytes, one after another.
    for (uint32_t i = 0; entries != nullptr && i < count; ++i) {
        CEntry entry;
        std::copy(entries + kEntrySize * i, entries + kEntrySize * (i + 1), entry.bytes);
        // The first four bytes are the row's key. A repeated key replaces the earlier record, and
        // the map's order becomes the order of the rows.
        m_Page[ReadU32(entry.bytes, 0)] = entry;
    }
}

// Takes a player's card from the server. Result 0 means failure here and leaves the present card
// alone. The card must hold kCardSize bytes; it is copied, and the drawing waits for RefreshCard.
void CStagePlayerList::OnPlayerAvatar(uint32_t result, uint32_t, const uint8_t* card) {
    if (result == 0 || card == nullptr) return;
    std::copy(card, card + kCardSize, m_Card);
    m_bCardVisible = true;
    m_bModelRebuild = true;
}

// ---- The lists ----

void CStagePlayerList::CountFriends() {
    // Counted from zero each time, so without a friend list stage the count is 0.
    m_nFriendCount = 0;
    if (const CStageFriendList* friends = Friends(View()))
        for (const auto& [id, record] : friends->GetRelations()) m_nFriendCount += record.isFriend ? 1 : 0;
}

void CStagePlayerList::RefreshList() {
    if (m_nListMode == 0)
        RefreshPlayers();
    else
        RefreshFriends();
    // The flag is cleared after either list is drawn, so the icons it guards are set once per
    // request and not on each update.
    m_bListRebuild = false;
}

// Draws the server's page into the rows and hides the rows it does not fill. Texts, highlights and
// menus are set on each call, the emblem and relationship images just on a rebuild.
void CStagePlayerList::RefreshPlayers() {
    gui::SetImage("gui_playerlist_label_all1", "set:playerlist_04 image:playerlist_bg09");
    gui::SetImage("gui_playerlist_label_all2", "set:playerlist_04 image:playerlist_bg12");
    const CStageFriendList* friends = Friends(View());
    const int32_t own = OwnCharacterId();
    auto entry = m_Page.begin();
    for (int row = 0; row < kRows; ++row) {
        if (entry == m_Page.end()) {
            gui::Show(gui::Named("gui_playerlist_list_item%d", row), false);
            continue;
        }
        // Offsets used in an entry: 0 the row's key, 4 the character id, 8 the name, 72 the sex,
        // 73 the whereabouts, 84 the experience.
        const uint8_t* e = entry->second.bytes;
        // Two ids are in play. The map key identifies the row for hover and menu, while the
        // character id is what the friend list and the own-player test need.
        const uint32_t id = entry->first, charId = ReadU32(e, 4);
        ++entry;
        gui::Show(gui::Named("gui_playerlist_list_item%d", row), true);
        const bool lit = id == m_nMenuKey || id == m_nHoverKey;
        gui::Show(gui::Named("gui_playerlist_list_bgl%d", row), lit);
        gui::Show(gui::Named("gui_playerlist_list_bgr%d", row), lit);
        if (m_bListRebuild) {
            const std::string emblem = gui::Named("gui_playerlist_list_emblem%d", row);
            const std::string image = LevelIconImage(LevelIconItem(ReadU32(e, 84)));
            if (!image.empty()) {
                gui::SetImage(emblem, image);
                gui::Show(emblem, true);
            }
            const bool isFriend =
                friends != nullptr && friends->GetRelation(charId) == CStageFriendList::RELATION_FRIEND;
            gui::SetImage(gui::Named("gui_playerlist_list_relationship%d", row),
                          isFriend ? "set:playerlist_07 image:friend" : kDefaultImage);
        }
        const std::string name = gui::Named("gui_playerlist_list_name%d", row);
        // The player's own row has a colour of its own.
        SetTextColor(name, int32_t(charId) == own ? "FF000CFF" : "FF000000");
        gui::SetText(name, ReadName(e, 8));
        SetSexImage(gui::Named("gui_playerlist_list_sex%d", row), e[72]);
        gui::Show(gui::Named("gui_playerlist_list_sex%d", row), true);
        if (e[73] <= 3) gui::SetImage(gui::Named("gui_playerlist_list_location%d", row), kWhereabouts[e[73]]);
        // The menu opens on the selected row, but not on the player's own.
        gui::Show(gui::Named("gui_playerlist_list_menu%d", row), id == m_nMenuKey && int32_t(charId) != own);
        // Invite and follow exclude each other: invite shows when the list was opened from the
        // room, follow otherwise, and follow is kept disabled.
        gui::Show(gui::Named("gui_playerlist_list_menu_invite%d", row), m_nInviteMode == ENTER_FROM_ROOM);
        gui::Enable(gui::Named("gui_playerlist_list_menu_invite%d", row), true);
        gui::Show(gui::Named("gui_playerlist_list_menu_follow%d", row), m_nInviteMode != ENTER_FROM_ROOM);
        gui::Enable(gui::Named("gui_playerlist_list_menu_follow%d", row), false);
        gui::Show(gui::Named("gui_playerlist_list_menu_add%d", row), true);
        gui::Show(gui::Named("gui_playerlist_list_menu_del%d", row), false);
        gui::Enable(gui::Named("gui_playerlist_list_menu_info%d", row), true);
        gui::Enable(gui::Named("gui_playerlist_list_menu_whisper%d", row), true);
        // The button carries the row's key, which the enter, leave and click handlers read back
        // from the event.
        gui::SetUserData(gui::Named("gui_playerlist_list_btn%d", row), id);
    }
    for (const char* name :
         {"gui_playerlist_list_arrow_l", "gui_playerlist_list_arrow_r", "gui_playerlist_list_page"})
        gui::Show(name, m_nPageCount > 0);
    // The arrows stay enabled at both ends, since OnLeft and OnRight check the page range
    // themselves.
    gui::Enable("gui_playerlist_list_arrow_l", true);
    gui::Enable("gui_playerlist_list_arrow_r", true);
    // The page shown among the lobby's pages, as the friends' list tells its own.
    gui::SetTextA("gui_playerlist_list_page", gui::Named("%d / %d", m_nPageIndex + 1, m_nPageCount));
}

// Draws a window of the friends, starting at m_nFriendStart, into the same rows. It sets the
// shared widgets again with the friends' own rules, such as delete in place of add in the menu.
void CStagePlayerList::RefreshFriends() {
    gui::SetImage("gui_playerlist_label_all1", "set:playerlist_04 image:playerlist_bg10");
    gui::SetImage("gui_playerlist_label_all2", "set:playerlist_04 image:playerlist_bg12");
    const CStageFriendList* friends = Friends(View());
    const int32_t own = OwnCharacterId();
    // Counts down the friends that lie before the window. With a start of 10, the first ten
    // matches are passed over and the eleventh becomes row 0.
    int32_t skip = m_nFriendStart;
    int row = 0;
    // The relations are walked once per group, so friends appear group by group and not in the
    // map's order. Both loops stop when the rows are full.
    for (int pass = 0; friends != nullptr && pass < kPasses && row < kRows; ++pass)
        for (const auto& [id, r] : friends->GetRelations()) {
            if (row >= kRows) break;
            if (!r.isFriend || !friends->IsInGroup(r, pass)) continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            gui::Show(gui::Named("gui_playerlist_list_item%d", row), true);
            const bool lit = id == m_nFriendMenuKey || id == m_nFriendHoverKey;
            gui::Show(gui::Named("gui_playerlist_list_bgl%d", row), lit);
            gui::Show(gui::Named("gui_playerlist_list_bgr%d", row), lit);
            const std::string name = gui::Named("gui_playerlist_list_name%d", row);
            // Own name first, then black for online and grey for offline.
            SetTextColor(name, int32_t(id) == own ? "FF000CFF" : r.online ? "FF000000" : "FFA0A0A0");
            gui::SetText(name, r.name);
            if (m_bListRebuild) {
                const std::string emblem = gui::Named("gui_playerlist_list_emblem%d", row);
                SetLevelImage(emblem, r.experience);
                // An offline friend shows no level or sex icon.
                gui::Show(emblem, r.online != 0);
                gui::SetImage(gui::Named("gui_playerlist_list_relationship%d", row), kDefaultImage);
            }
            SetSexImage(gui::Named("gui_playerlist_list_sex%d", row), r.sex);
            gui::Show(gui::Named("gui_playerlist_list_sex%d", row), r.online != 0);
            const std::string location = gui::Named("gui_playerlist_list_location%d", row);
            // The first match wins: offline, then another group, then the place within the own
            // group. A place above 3 keeps the image already there.
            if (!r.online)
                gui::SetImage(location, "set:playerlist_07 image:offline");
            else if (int32_t(r.group) != OwnGroup())
                gui::SetImage(location, "set:friendlist_08 image:others");
            else if (r.whereabouts <= 3)
                gui::SetImage(location, kWhereabouts[r.whereabouts]);
            gui::Show(gui::Named("gui_playerlist_list_menu%d", row),
                      id == m_nFriendMenuKey && int32_t(id) != own);
            gui::Show(gui::Named("gui_playerlist_list_menu_invite%d", row), m_nInviteMode == ENTER_FROM_ROOM);
            gui::Enable(gui::Named("gui_playerlist_list_menu_invite%d", row), r.online != 0);
            gui::Show(gui::Named("gui_playerlist_list_menu_follow%d", row), m_nInviteMode != ENTER_FROM_ROOM);
            gui::Enable(gui::Named("gui_playerlist_list_menu_follow%d", row), false);
            gui::Show(gui::Named("gui_playerlist_list_menu_add%d", row), false);
            gui::Show(gui::Named("gui_playerlist_list_menu_del%d", row), true);
            gui::Enable(gui::Named("gui_playerlist_list_menu_info%d", row), r.online != 0);
            gui::Enable(gui::Named("gui_playerlist_list_menu_whisper%d", row), r.online != 0);
            // In this mode the row's key is the relation's id, which also serves as the character
            // id in requests.
            gui::SetUserData(gui::Named("gui_playerlist_list_btn%d", row), id);
            ++row;
        }
    // Hides the rows left over. Without a friend list stage row is still 0, so the whole table is
    // hidden.
    for (; row < kRows; ++row) gui::Show(gui::Named("gui_playerlist_list_item%d", row), false);
    // The arrows and the page text below depend on this count, so it is refreshed first.
    CountFriends();
    for (const char* name :
         {"gui_playerlist_list_arrow_l", "gui_playerlist_list_arrow_r", "gui_playerlist_list_page"})
        gui::Show(name, m_nFriendCount > 0);
    gui::Enable("gui_playerlist_list_arrow_l", m_nFriendStart > 9);
    // The same condition as in OnRight, so the arrow is enabled exactly when a click would move
    // the window.
    gui::Enable("gui_playerlist_list_arrow_r", m_nFriendStart < m_nFriendCount - kRows);
    // Both numbers round up to pages of ten. With 23 friends, a start of 0 gives "1 / 3", 10 gives
    // "2 / 3" and 20 gives "3 / 3".
    gui::SetTextA("gui_playerlist_list_page",
                  gui::Named("%d / %d", (m_nFriendStart + 9) / 10 + 1, (m_nFriendCount + 9) / 10));
}

// ---- The card ----

void CStagePlayerList::RefreshCard() {
    // The view works on the bytes in m_Card. A hidden card gives up its model here, so closing it
    // elsewhere takes no more than clearing the flag.
    const CPlayerCardView view(kCard, m_Card);
    const bool player = view.ShowCard(m_bCardVisible);
    if (!m_bCardVisible) DestroyCardModel();
    if (!player) return;
    // OnPlayerAvatar raises this flag together with visibility, so a card shown again after
    // closing gets a new model. Level and relation are also set just once per card.
    if (m_bModelRebuild) {
        view.ShowLevel();
        // Ownership of the old model passes to BuildModel, and the model it returns is owned here
        // from then on. m_pCardModel is empty during the call.
        m_pCardModel.reset(view.BuildModel(m_pCardModel.release(), m_Animations, *this));
        view.ShowRelation(View());
        m_bModelRebuild = false;
    }
    view.ShowManner();
    view.ShowClub(View());
}

// ---- Handlers ----

const CStagePlayerList::CEntry* CStagePlayerList::MenuEntry() const {
    // The pointer leads into m_Page and holds until OnPlayerPage clears the map. It is null if the
    // selected row is not on the present page.
    const auto found = m_Page.find(m_nMenuKey);
    return found != m_Page.end() ? &found->second : nullptr;
}

// Finds the selected friend's name. If the stage or the relation is missing, it returns false and
// leaves the name unchanged.
bool CStagePlayerList::MenuFriend(std::u16string& name) const {
    const CStageFriendList* friends = Friends(View());
    const CRelationInfo* record = friends != nullptr ? friends->FindRelation(m_nFriendMenuKey) : nullptr;
    if (record == nullptr) return false;
    name = record->name;
    return true;
}

bool CStagePlayerList::OnExit(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_bCardVisible = false;
    Close();
    // When the list was open over the room, leaving by this button turns the room's auto ready on
    // again.
    if (View().CurrentMainStage() == STAGE_ROOM)
        if (auto* room = View().GetStageAs<CRoomView>(STAGE_ROOM)) room->EnableAutoReady(true);
    return true;
}

bool CStagePlayerList::OnLeft(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    if (m_nListMode == 0) {
        if (m_nPageIndex > 0) {
            --m_nPageIndex;
            // The request itself is left to Update, which sends it once the page before has been
            // answered.
            m_nRequestMark = 0;
        }
    } else if (m_nFriendStart - kRows >= 0) {
        // Friends are held locally, so moving the window needs a rebuild and no request. The start
        // moves by whole windows and does not go below 0.
        m_nFriendStart -= kRows;
        m_bListRebuild = true;
    }
    return true;
}

bool CStagePlayerList::OnRight(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    if (m_nListMode == 0) {
        // With no pages the limit is -1, so index 0 does not move; with 5 pages it stops at 4.
        if (m_nPageIndex < m_nPageCount - 1) {
            ++m_nPageIndex;
            m_nRequestMark = 0;
        }
    } else if (m_nFriendStart + kRows < m_nFriendCount) {
        m_nFriendStart += kRows;
        m_bListRebuild = true;
    }
    return true;
}

// Sets the hover key of the shown mode and clears the other, so no highlight survives a switch.
bool CStagePlayerList::OnRowEnter(const ORVOGUI::CEventArgs& args) {
    if (m_nListMode == 0) {
        m_nHoverKey = gui::EventUserData(args);
        m_nFriendHoverKey = uint32_t(-1);
    } else {
        m_nFriendHoverKey = gui::EventUserData(args);
        m_nHoverKey = uint32_t(-1);
    }
    return true;
}

bool CStagePlayerList::OnRowLeave(const ORVOGUI::CEventArgs& args) {
    const uint32_t key = gui::EventUserData(args);
    if (m_nListMode == 0) {
        // Cleared just if the row left is still the hovered one. If the enter for row 6 comes
        // before the leave for row 5, row 6 stays lit.
        if (m_nHoverKey == key) m_nHoverKey = uint32_t(-1);
        m_nFriendHoverKey = uint32_t(-1);
    } else {
        if (m_nFriendHoverKey == key) m_nFriendHoverKey = uint32_t(-1);
        m_nHoverKey = uint32_t(-1);
    }
    return true;
}

bool CStagePlayerList::OnRowClick(const ORVOGUI::CEventArgs& args) {
    const uint32_t key = gui::EventUserData(args);
    // Button 1 opens the row's menu by keeping its key. A left click asks for the player's card
    // instead.
    if (gui::MouseButton(args) == 1) {
        (m_nListMode == 0 ? m_nMenuKey : m_nFriendMenuKey) = key;
        return true;
    }
    if (!gui::IsLeftClick(args)) return true;
    if (m_nListMode == 0) {
        // The key is set for a moment because MenuEntry looks up the selected row. Resetting it
        // afterwards also closes a menu that was open.
        m_nMenuKey = key;
        if (const CEntry* entry = MenuEntry()) {
            const uint32_t charId = ReadU32(entry->bytes, 4);
            if (int32_t(charId) != OwnCharacterId() && GAMECLIENT != nullptr)
                GAMECLIENT->SendGetPlayerData(key, charId);
        }
        m_nMenuKey = uint32_t(-1);
    } else {
        m_nFriendMenuKey = key;
        uint8_t online = 0;
        const CStageFriendList* friends = Friends(View());
        // GetRelation fills in online, so it has to stand before the online test in this
        // condition. Offline friends cause no request.
        if (friends != nullptr && friends->GetRelation(key, &online) == CStageFriendList::RELATION_FRIEND &&
            online != 0 && GAMECLIENT != nullptr)
            GAMECLIENT->SendGetOnlinePlayerData(key);
        m_nFriendMenuKey = uint32_t(-1);
    }
    return true;
}

bool CStagePlayerList::OnHideMenu(const ORVOGUI::CEventArgs&) {
    m_nMenuKey = m_nFriendMenuKey = uint32_t(-1);
    return true;
}

// Asks for the selected player's card. The player mode needs the row's key and the character id
// from its entry, the friend mode just the id. Resetting the key closes the menu.
bool CStagePlayerList::OnInfo(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    if (m_nListMode == 0) {
        if (const CEntry* entry = MenuEntry())
            if (GAMECLIENT != nullptr) GAMECLIENT->SendGetPlayerData(m_nMenuKey, ReadU32(entry->bytes, 4));
        m_nMenuKey = uint32_t(-1);
    } else {
        if (GAMECLIENT != nullptr) GAMECLIENT->SendGetOnlinePlayerData(m_nFriendMenuKey);
        m_nFriendMenuKey = uint32_t(-1);
    }
    return true;
}

bool CStagePlayerList::OnWhisper(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    Close();
    std::u16string name;
    if (m_nListMode == 0) {
        if (const CEntry* entry = MenuEntry()) WhisperTo(ReadName(entry->bytes, 8));
    } else if (MenuFriend(name)) {
        WhisperTo(name);
    }
    // The keys are cleared last because both lookups above depend on them.
    m_nMenuKey = m_nFriendMenuKey = uint32_t(-1);
    return true;
}

bool CStagePlayerList::OnAdd(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const CEntry* entry = MenuEntry();
    // The key may point to a row that has left the page since the menu opened; then nothing is
    // added.
    if (entry != nullptr)
        if (CStageFriendList* friends = Friends(View())) friends->AddFriend(ReadU32(entry->bytes, 4), false);
    m_nMenuKey = uint32_t(-1);
    return true;
}

bool CStagePlayerList::OnDel(const ORVOGUI::CEventArgs& args) {
    // Deleting works in the friend mode alone, as the player rows hide this entry.
    if (!gui::IsLeftClick(args) || m_nListMode != 1) return true;
    if (CStageFriendList* friends = Friends(View())) friends->DelFriend(m_nFriendMenuKey, false);
    m_nFriendMenuKey = uint32_t(-1);
    return true;
}

bool CStagePlayerList::OnInvite(const ORVOGUI::CEventArgs& args) {
    // The mode is tested again here and not just in the row's menu, because an invite carries the
    // room's own record.
    if (!gui::IsLeftClick(args) || m_nInviteMode != ENTER_FROM_ROOM) return true;
    if (m_nListMode == 0) {
        if (const CEntry* entry = MenuEntry()) SendInvite(View(), ReadU32(entry->bytes, 4));
        m_nMenuKey = uint32_t(-1);
    } else {
        SendInvite(View(), m_nFriendMenuKey);
        m_nFriendMenuKey = uint32_t(-1);
    }
    return true;
}

// Answers with a message and closes the menu; no request is sent.
bool CStagePlayerList::OnFollow(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    ShowMessage(View(), 1101);
    m_nMenuKey = uint32_t(-1);
    return true;
}

bool CStagePlayerList::OnMail(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    std::u16string name;
    uint32_t id = 0;
    bool target = false;
    // Name and id are gathered before the list closes and the stage changes, while the selected
    // keys are still set.
    if (m_nListMode == 0) {
        if (const CEntry* entry = MenuEntry()) {
            name = ReadName(entry->bytes, 8);
            id = ReadU32(entry->bytes, 4);
            target = true;
        }
    } else {
        target = MenuFriend(name);
        id = m_nFriendMenuKey;
    }
    Close();
    // The mailbox must be on PANEL_WRITE_TO before WriteTo runs, since that is the panel whose
    // friend list it fills. If no target was found, the mailbox opens without a recipient.
    View().ChangeStage(STAGE_MAILBOX, CStageMailbox::PANEL_WRITE_TO);
    if (auto* mailbox = View().GetStageAs<CStageMailbox>(STAGE_MAILBOX))
        if (target) mailbox->WriteTo(name, id);
    m_nMenuKey = m_nFriendMenuKey = uint32_t(-1);
    return true;
}

bool CStagePlayerList::OnBlock(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    CStageFriendList* friends = Friends(View());
    if (friends != nullptr) {
        // AddEnemy takes a character id. A player row gets it from its entry, while a friend's key
        // already is one.
        if (m_nListMode == 0) {
            if (const CEntry* entry = MenuEntry()) friends->AddEnemy(ReadU32(entry->bytes, 4), false);
        } else {
            friends->AddEnemy(m_nFriendMenuKey, false);
        }
    }
    m_nMenuKey = m_nFriendMenuKey = uint32_t(-1);
    return true;
}

bool CStagePlayerList::OnCardClose(const ORVOGUI::CEventArgs& args) {
    // RefreshCard hides the card and drops its model at the next update.
    if (gui::IsLeftClick(args)) m_bCardVisible = false;
    return true;
}

bool CStagePlayerList::OnUsers(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_nListMode = 0;
    // Coming back to the players asks for the page again, at the index last shown, since the list
    // may have changed meanwhile.
    m_nRequestMark = 0;
    m_bCardVisible = false;
    m_nMenuKey = m_nHoverKey = uint32_t(-1);
    m_bListRebuild = true;
    return true;
}

bool CStagePlayerList::OnFriends(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_nListMode = 1;
    m_nFriendMenuKey = m_nFriendHoverKey = uint32_t(-1);
    m_bCardVisible = false;
    // The icons in the shared rows still belong to the players, so they must be set anew for the
    // friends, starting at the first one.
    m_bListRebuild = true;
    m_nFriendStart = 0;
    return true;
}
