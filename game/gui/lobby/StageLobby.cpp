// The lobby screen: set-up, opening, the list and its information panel, joining, the
// server's answers and the single-lobby updates.

#include "gui/lobby/StageLobby.h"

#include <cstring>

#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/lobby/StageRoomlist.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/LobbyWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "net/KOGNetData.h"
#include "state/GameContext.h"
#include "system/GameClient.h"

using namespace lobbygui;

namespace {

// Byte offset into the character's raw data. A value other than zero there lets TryJoin pass over
// the user limit.
constexpr size_t kExemptionOffset = 944;
constexpr uint32_t kMenuPartBits = 0x1FF00000;  // bits 20 to 28 of the overlay mask

// A level band with both ends included, and the title image shown for the type.
struct CLobbyType {
    int32_t minLevel, maxLevel;
    const char* title;
};
// Types 0 to 6; type 0 accepts no level.
const CLobbyType kLobbyTypes[CStageLobby::kTypes] = {
    {1, 0, "set:Default image:image"},      {1, 50, "set:lobby_02 image:title_0"},
    {1, 3, "set:lobby_02 image:title_1"},   {3, 16, "set:lobby_04 image:title_2"},
    {16, 36, "set:lobby_04 image:title_3"}, {36, 50, "set:lobby_05 image:title_4"},
    {1, 50, "set:Default image:image"},
};

// The first three images are for the plain buttons, the last two for the kq look. That look has no
// hover image of its own, so OnCreate gives its button the same image in all three states.
struct CTabImages {
    const char *normal, *hover, *cover, *kq, *kqCover;
};
// Indexed by the tab's type minus one, since type 0 has no tab.
const CTabImages kTabImages[CStageLobby::kTabs] = {
    {"set:lobby_04 image:0_normal", "set:lobby_04 image:0_on", "set:lobby_05 image:0",
     "set:lobby_06 image:all_normal", "set:lobby_06 image:all"},
    {"set:lobby_04 image:1_normal", "set:lobby_04 image:1_on", "set:lobby_05 image:1",
     "set:lobby_06 image:town_normal", "set:lobby_06 image:town"},
    {"set:lobby_04 image:2_normal", "set:lobby_04 image:2_on", "set:lobby_05 image:2",
     "set:lobby_06 image:city_normal", "set:lobby_06 image:city"},
    {"set:lobby_04 image:3_normal", "set:lobby_04 image:3_on", "set:lobby_05 image:3",
     "set:lobby_06 image:country_normal", "set:lobby_06 image:country"},
    {"set:lobby_04 image:4_normal", "set:lobby_04 image:4_on", "set:lobby_05 image:4",
     "set:lobby_06 image:world_normal", "set:lobby_06 image:world"},
    {"set:lobby_04 image:5_normal", "set:lobby_04 image:5_on", "set:lobby_05 image:5",
     "set:lobby_06 image:event_normal", "set:lobby_06 image:event"},
};

const char* const kScrolledBoxes[] = {"gui_lobby_event_info", "gui_lobby_event_rule",
                                      "gui_lobby_kq_saybg_text"};

// Null while there is no system info, and the callers also allow for no selected character.
const CAccountChar* OwnCharacter() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

bool HasExemption() {
    const CAccountChar* own = OwnCharacter();
    return own != nullptr && own->m_Data[kExemptionOffset] != 0;
}

int32_t OwnLevel() {
    const CAccountChar* own = OwnCharacter();
    const uint32_t points = own != nullptr ? own->GetExperience() : 0;
    // Without a character the level is worked out from 0 points; without a client it is 1, the
    // lowest level that a band accepts.
    return GAMECLIENT != nullptr ? GAMECLIENT->GetLevel(points) : 1;
}

// Tested before a type indexes the lists or the type table. Types from the server are cast to
// signed first, so very large ones turn negative and fail as well.
bool ValidType(int32_t type) {
    return type >= 0 && type < CStageLobby::kTypes;
}

// Every two-character sequence backslash and "n" becomes a line break.
std::u16string WithLineBreaks(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The test of i + 1 keeps the look-ahead inside the text, so a lone backslash at the end
        // is copied as it is. The extra step of i skips the letter, which makes two characters
        // into one.
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            out.push_back(u'\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The load light 1 to 10 of a lobby.
int32_t LoadLight(const CLobbyChannelRow& row) {
    // A limit of 10 or less would make the divisor zero or negative, so such a lobby counts as
    // full. Otherwise ten places are held back: limit 110 with 50 users gives 50 * 10 / 100 + 1 =
    // 6, an empty lobby gives 1, and 100 users give 11, which is cut to 10.
    if (row.userLimit <= 10) return 10;
    const int32_t light = int32_t(row.userCount) * 10 / (int32_t(row.userLimit) - 10) + 1;
    return light > 10 ? 10 : light;
}

void WriteAccountWords(const CLobbyChannelRow& row) {
    if (SYSTEMINFO == nullptr) return;
    // OnEnterLobbyOK calls this right after setting the current lobby, so the account's words and
    // Lobby_Current name the same lobby.
    SYSTEMINFO->m_Account.m_OwnPlayer.m_ClientWords[0] = row.type;
    SYSTEMINFO->m_Account.m_OwnPlayer.m_ClientWords[1] = row.lobbyId;
}

}  // namespace

// ---- The current lobby ----

int32_t CLobbyChannelRow::EventMode() const {
    // The event room's data stays a raw block and is decoded on demand by offset: the mode at 0,
    // the user limit at 4, the map at 8 and the name from 10 on. A change of one offset must fit
    // the others.
    return int32_t(Block_ReadU32(eventRoomData, 0));
}

int32_t CLobbyChannelRow::EventUserLimitMinusOne() const {
    return int32_t(Block_ReadU32(eventRoomData, 4));
}

int16_t CLobbyChannelRow::EventMapId() const {
    return int16_t(Block_ReadU16(eventRoomData, 8));
}

std::u16string CLobbyChannelRow::EventRoomName() const {
    std::u16string name;
    // The name runs in two-byte units up to a zero or the end of the block. Testing at + 1 keeps
    // the second byte of a unit inside, so a name without a terminator still ends with the block.
    for (size_t at = 10; at + 1 < kEventRoomDataSize; at += 2) {
        const char16_t c = char16_t(Block_ReadU16(eventRoomData, at));
        if (c == 0) break;
        name.push_back(c);
    }
    return name;
}

// Shared by reference through the game context. OnEnterLobbyOK fills it with a copy of the list's
// row, so it outlasts the clearing of the lists.
CLobbyChannelRow& Lobby_Current() {
    return OrvoGameContext().Part<CLobbyChannelRow>();
}

// Judges the lobby that was entered, not the tab that is open in the list.
bool Lobby_IsEventLobby() {
    return Lobby_Current().type == CStageLobby::kEventType;
}

CLobbyEventAccount& Lobby_EventAccount() {
    return OrvoGameContext().Part<CLobbyEventAccount>();
}

// ---- The stage ----

CStageLobby::CStageLobby() {
    // Static, so the table is built once for all instances and stays valid after the constructor
    // ends.
    static const CStageHandlerEntry<CStageLobby> kHandlers[] = {
        {"MBU_join", &CStageLobby::OnJoin},
        {"MBU_item", &CStageLobby::OnItem},
        {"MDC_item", &CStageLobby::OnItemDoubleClick},
        {"MBU_type", &CStageLobby::OnType},
        {"MBU_cancel", &CStageLobby::OnCancel},
        {"MBU_msg_ok", &CStageLobby::OnMessageOk},
        {"MBU_left", &CStageLobby::OnLeft},
        {"MBU_right", &CStageLobby::OnRight},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

CStageLobby::~CStageLobby() = default;

void CStageLobby::OnCreate() {
    CStageBase::OnCreate();
    // Both looks are filled in completely below; the look only decides which of them is shown.
    const bool kq = IsKqLook();
    gui::Show("gui_lobby_type_normal", !kq);
    gui::Show("gui_lobby_type_kq", kq);
    for (int i = 0; i < kTabs; ++i) {
        const int32_t t = m_Tabs[i];
        // A slot whose value is not a type from 1 to kTabs hides its windows in both looks and is
        // otherwise skipped, which also keeps t - 1 inside the image table.
        const bool valid = t >= 1 && t <= kTabs;
        for (const char* f :
             {"gui_lobby_lab%d", "gui_lobby_lab%d_cover", "gui_lobby_kq_lab%d", "gui_lobby_kq_lab%d_cover"})
            gui::Show(gui::Named(f, i), valid);
        if (!valid) continue;
        const CTabImages& images = kTabImages[t - 1];
        const std::string button = gui::Named("gui_lobby_lab%d", i),
                          kqButton = gui::Named("gui_lobby_kq_lab%d", i);
        // OnType reads the type back from the clicked button. RefreshList reads it from the plain
        // button for both looks, so that one needs it even while the kq look is shown.
        gui::SetUserData(button, uintptr_t(t));
        gui::SetUserData(kqButton, uintptr_t(t));
        gui::SetProperty(button, "NormalImage", images.normal);
        gui::SetProperty(button, "HoverImage", images.hover);
        gui::SetProperty(button, "PushedImage", images.hover);
        gui::SetImage(gui::Named("gui_lobby_lab%d_cover", i), images.cover);
        for (const char* state : {"NormalImage", "HoverImage", "PushedImage"})
            gui::SetProperty(kqButton, state, images.kq);
        gui::SetImage(gui::Named("gui_lobby_kq_lab%d_cover", i), images.kqCover);
    }
    // Type 0 is a valid list index but accepts no level, so it serves until OnEnter chooses a real
    // type.
    m_nCurrentType = 0;
    for (const char* box : kScrolledBoxes) {
        SetReadOnlyBox(box);
        // The suffix leads from a box to the scrollbar that belongs to it.
        const std::string bar = std::string(box) + "__auto_vscrollbar__";
        gui::SmallScrollbarLook(bar);
    }
    gui::SetText("gui_lobby_index", GuiText(59));
    gui::SetText("gui_lobby_lobby", GuiText(60));
    gui::SetText("gui_lobby_population", GuiText(61));
}

void CStageLobby::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    // Must come before SelectOwnLobby, which chooses the type by this level.
    m_nLevel = OwnLevel();
    SelectOwnLobby();
    gui::Raise("gui_lobby");
    m_nFirstRow = 0;
    // This enables the join button outright. The RefreshList at the end sets it again by level and
    // selection, so that call has to stay after this one.
    SetBusy(false);
    // Asked once the join's wait is over (whose end would end this one's indicator too).
    if (GAMECLIENT != nullptr && m_ListRequest.Begin(View())) GAMECLIENT->SendGetChannelInfo();
    RefreshList();
}

void CStageLobby::SelectOwnLobby() {
    // Levels below 3 get type 2, 3 to 15 type 3, 16 to 35 type 4, and higher ones type 5. Where
    // two bands meet, the higher type wins: level 16 fits types 3 and 4 and gets 4. If that type
    // has no lobbies, type 1 steps in, whose band covers levels 1 to 50.
    m_nCurrentType = m_nLevel < 3 ? 2 : m_nLevel < 16 ? 3 : m_nLevel < 36 ? 4 : 5;
    if (m_Lists[m_nCurrentType].empty()) m_nCurrentType = 1;
    // Gives -1 when type 1 is empty too; OnChannelInfo takes that as the sign to choose again once
    // lists arrive.
    m_nSelected = FirstLobby();
}

int CStageLobby::OnKeyUp(ORVO_UEvent* event) {
    const int key = event != nullptr ? event->key.scan_code : 0;
    if (key == kKeyReturn || key == kKeyPadEnter) {
        // The key follows the join button, so it does nothing where a click would not be accepted
        // either.
        if (gui::IsEnabled("gui_lobby_join")) {
            TryJoin();
            RefreshList();
        }
    } else if (key == kKeyUp || key == kKeyDown) {
        // The line is found by the highlight that RefreshList has shown. Without a highlight on
        // the page nothing moves, and at the first or last line the selection stays instead of
        // turning the page.
        int32_t line = -1;
        for (int k = 0; k < kLines && line == -1; ++k)
            if (gui::IsShown(gui::Named("gui_lobby_select%d_bg", k))) line = k;
        if (line != -1)
            SelectLine(key == kKeyUp ? (line > 0 ? line - 1 : 0) : (line < kLines - 1 ? line + 1 : line));
    }
    return 0;
}

void CStageLobby::SelectLine(int32_t line) {
    const int32_t size = int32_t(CurrentList().size());
    if (size == 0) return;
    int32_t index = m_nFirstRow + line;
    if (index > size - 1) index = size - 1;
    m_nSelected = LobbyAt(index);
    RefreshList();
}

// ---- Lists ----

const std::map<uint32_t, CLobbyChannelRow>& CStageLobby::CurrentList() const {
    // The empty map is static because a reference to it is returned.
    static const std::map<uint32_t, CLobbyChannelRow> kNone;
    return ValidType(m_nCurrentType) ? m_Lists[m_nCurrentType] : kNone;
}

// The index counts in the order of the lobby ids, since the map is sorted by them. The result for
// an index outside the list, -1, is also the mark for no selection.
int32_t CStageLobby::LobbyAt(int32_t index) const {
    const auto& list = CurrentList();
    if (index < 0 || size_t(index) >= list.size()) return -1;
    auto it = list.begin();
    std::advance(it, index);
    return int32_t(it->first);
}

int32_t CStageLobby::FirstLobby() const {
    return LobbyAt(0);
}

// Searches the lists of all types. The pointer lasts only until the next OnChannelInfo, which
// clears them.
const CLobbyChannelRow* CStageLobby::FindRow(uint32_t lobbyId) const {
    for (const auto& list : m_Lists) {
        const auto found = list.find(lobbyId);
        if (found != list.end()) return &found->second;
    }
    return nullptr;
}

bool CStageLobby::FindLobby(int32_t lobbyId, CLobbyRecord& record) {
    const CLobbyChannelRow* row = FindRow(uint32_t(lobbyId));
    if (row == nullptr) return false;
    // The record's id takes the lobby's type, not the id that was searched for. The display number
    // is the one RefreshList gave the row when it last drew it.
    record.id = row->type;
    record.number = row->displayNumber;
    record.name = row->name;
    return true;
}

// Looks only among the event lobbies, so event texts and data for a lobby of another type find no
// row and are dropped.
CLobbyChannelRow* CStageLobby::FindEventRow(uint32_t lobbyId) {
    const auto found = m_Lists[kEventType].find(lobbyId);
    return found != m_Lists[kEventType].end() ? &found->second : nullptr;
}

bool CStageLobby::LevelInBand(int32_t type) const {
    // Refuses a type without a band before it can index the table.
    if (type < 1 || type > 6) return false;
    return m_nLevel >= kLobbyTypes[type].minLevel && m_nLevel <= kLobbyTypes[type].maxLevel;
}

void CStageLobby::RefreshList() {
    // Without a loaded GUI there is nothing to draw on. The lists and the selection keep their
    // values, and OnEnter draws them later.
    if (!View().IsLoaded()) return;
    const bool kq = IsKqLook();
    ShowWidgetByName(OrvoString("gui_lobby_event"), m_nCurrentType == int32_t(kEventType));
    const auto& list = CurrentList();
    auto it = list.begin();
    // Advancing past the end is undefined, so the start is clamped to the list's size; a first row
    // beyond the list then hides all lines.
    std::advance(it, std::min<size_t>(size_t(m_nFirstRow < 0 ? 0 : m_nFirstRow), list.size()));
    for (int k = 0; k < kLines; ++k) {
        if (it == list.end()) {
            gui::Show(gui::Named("gui_lobby_list_%d", k), false);
            // With no event lobby to select, the event panel gets its stand-by texts in place of a
            // lobby's own.
            if (m_nCurrentType == int32_t(kEventType) && m_nSelected == -1) {
                gui::SetText("gui_lobby_event_name", GuiText(1013));
                gui::SetText("gui_lobby_event_info", GuiText(1014));
                gui::SetText("gui_lobby_event_rule", u"");
            }
            continue;
        }
        // CurrentList gives a const view, but the display number is written below, so the row is
        // fetched again for writing. The index is valid here: for a type without a list the loop
        // would have met the end at once.
        CLobbyChannelRow& row = m_Lists[m_nCurrentType][it->first];
        const bool selected = int32_t(row.lobbyId) == m_nSelected;
        gui::Show(gui::Named("gui_lobby_list_%d", k), true);
        const int32_t light = LoadLight(row);
        row.displayNumber = m_nFirstRow + k + 1;
        gui::SetText(gui::Named("gui_lobby_room%d_text", k),
                     GuiText_Format(u"%03d    %s", {row.displayNumber, row.name}));
        const std::string status = gui::Named("gui_lobby_status%d", k);
        gui::Show(status, true);
        gui::SetImage(status, gui::Named("set:lobby_02 image:light_%02d", light));
        gui::Show(status, !kq);
        // In the kq look the green lamp is lit on every filled line, and the red one joins it from
        // light 6 upwards.
        gui::Show(gui::Named("gui_lobby_kq_red%d", k), light >= 6 && kq);
        gui::Show(gui::Named("gui_lobby_kq_green%d", k), kq);
        gui::Show(gui::Named("gui_lobby_select%d_bg", k), selected);
        const std::string comment = gui::Named("gui_lobby_comment%d", k);
        if (m_nCurrentType == int32_t(kEventType)) {
            gui::Show(comment, false);
            if (selected) {
                gui::SetText("gui_lobby_event_name", row.name);
                gui::SetText("gui_lobby_event_info", row.eventRule);
                gui::SetText("gui_lobby_event_rule", row.joinRule);
            }
        } else if (row.starRate >= 2.0f) {
            // A rate of 2 or more takes the place of the load mark and shows on unselected lines
            // too, whereas the load mark appears only on the selected one.
            gui::Show(comment, true);
            gui::SetImage(comment, "set:lobby_03 image:mod_double");
        } else {
            gui::Show(comment, selected);
            gui::SetImage(comment, light <= 6   ? "set:lobby_03 image:mod_good"
                                   : light <= 8 ? "set:lobby_03 image:mod_busy"
                                                : "set:lobby_03 image:mod_full");
        }
        // OnItem and OnItemDoubleClick take the lobby to select from here.
        gui::SetUserData(gui::Named("gui_lobby_select%d", k), uintptr_t(row.lobbyId));
        ++it;
    }
    for (int i = 0; i < kTabs; ++i) {
        const bool current = int32_t(gui::UserData(gui::Named("gui_lobby_lab%d", i))) == m_nCurrentType;
        gui::Show(gui::Named("gui_lobby_lab%d_cover", i), current);
        gui::Show(gui::Named("gui_lobby_kq_lab%d_cover", i), current);
    }
    UpdateInfoPanel();
    const int32_t size = int32_t(list.size());
    const bool paged = size > kLines;
    gui::Show("gui_lobby_arrow_l", paged);
    gui::Show("gui_lobby_arrow_r", paged);
    if (paged) {
        // The same conditions as in OnLeft and OnRight, so an arrow is enabled exactly when its
        // click would turn the page.
        gui::Enable("gui_lobby_arrow_l", m_nFirstRow > kLines - 1);
        gui::Enable("gui_lobby_arrow_r", m_nFirstRow < size - kLines);
    }
}

void CStageLobby::UpdateInfoPanel() {
    const int32_t t = m_nCurrentType;
    const bool kq = IsKqLook();
    // The texts lie in runs ordered by type, so one offset serves them all: type 4 uses the texts
    // 1005, 83 and 93. A new type would need an entry in each run.
    gui::SetText("gui_lobby_info_text", GuiText(1001 + t));
    gui::SetText("gui_lobby_starpoints", GuiText(1001 + t));
    gui::SetImage("gui_lobby_title", t >= 1 && t < kTypes ? kLobbyTypes[t].title : DefaultImage());
    gui::SetText("gui_lobby_wellcome_0", GuiText(79 + t));
    gui::SetText("gui_lobby_wellcome_1", GuiText(79 + t));
    gui::SetText("gui_lobby_kq_saybg_text", GuiText(89 + t));
    const int32_t low = ValidType(t) ? kLobbyTypes[t].minLevel : 0,
                  high = ValidType(t) ? kLobbyTypes[t].maxLevel : 0;
    const std::u16string require = GuiText_Format(GuiText(1000), {low, high});
    for (const char* name :
         {"gui_lobby_emblem_text", "gui_lobby_emblem_text_on", "gui_lobby_require_0", "gui_lobby_require_1"})
        gui::SetText(name, require);
    // A selection is needed in every case. TryJoin makes its own tests afterwards, so an enabled
    // button does not yet mean that the request will be sent.
    const bool allowed =
        m_nSelected != -1 && (HasExemption() || (m_nLevel >= low && m_nLevel <= high && t >= 1));
    gui::Enable("gui_lobby_join", allowed);
    const char* colour = allowed ? "FF19E804" : "FFFD0101";
    gui::SetProperty("gui_lobby_wellcome_0", "TextColor", colour);
    gui::SetProperty("gui_lobby_require_0", "TextColor", colour);
    gui::Show("gui_lobby_bg_normal", !kq);
    gui::Show("gui_lobby_bg_kq", kq);
    for (int i = 0; i < 4; ++i) gui::Show(gui::Named("gui_lobby_kq_saybg%d", i), false);
    gui::Show("gui_lobby_kq_saybg_text", false);
}

// ---- Joining ----

void CStageLobby::ShowLevelMessage() {
    ShowMessageText(View(), m_nCurrentType == int32_t(kEventType) ? 1012 : 1001);
}

void CStageLobby::SetBusy(bool busy) {
    // Only the end of the wait belongs here. TryJoin begins it itself, because it must know the
    // result of Begin before it sends anything.
    if (!busy) m_JoinRequest.End(View());
    gui::Enable("gui_lobby_join", !busy);
    gui::Enable("gui_lobby_cancel", !busy);
}

void CStageLobby::TryJoin() {
    // A join in flight goes once, and none goes before the lists asked for have come; asked
    // again, a stalled request is told.
    for (CRequestWait* request : {&m_ListRequest, &m_JoinRequest})
        if (request->IsWaiting()) {
            request->Begin(View());
            return;
        }
    if (m_nSelected == -1) return;
    // Tested before the user count, so a player outside the band gets the level message even when
    // the lobby is full as well.
    if (!LevelInBand(m_nCurrentType)) {
        ShowLevelMessage();
        return;
    }
    const auto& list = CurrentList();
    const auto found = list.find(uint32_t(m_nSelected));
    // The lists may have been replaced since the lobby was chosen; an id that is gone sends
    // nothing.
    if (found == list.end()) return;
    const CLobbyChannelRow& row = found->second;
    // Ten places are kept back from ordinary players: with a limit of 110, 99 users still let one
    // in and 100 do not. LoadLight counts with the same reserve. An exempt character may use those
    // places.
    if (int32_t(row.userCount) + 10 < int32_t(row.userLimit) || HasExemption()) {
        if (int32_t(row.userCount) + 10 < int32_t(row.userLimit) && SYSTEMINFO != nullptr)
            SYSTEMINFO->m_ModeType = MODE_NORMAL;
        // Begun before sending, so that no request goes out that this screen is not waiting for.
        if (!m_JoinRequest.Begin(View())) return;
        if (GAMECLIENT != nullptr) GAMECLIENT->SendEnterLobby(uint16_t(row.lobbyId));
        SetBusy(true);
        return;
    }
    // The callers redraw after TryJoin, and with the selection gone that disables the join button
    // until another lobby is picked.
    m_nSelected = -1;
    ShowMessageText(View(), 401);
}

// ---- Handlers ----

bool CStageLobby::OnJoin(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    TryJoin();
    RefreshList();
    return true;
}

bool CStageLobby::OnItem(const ORVOGUI::CEventArgs& args) {
    // Ignored while busy, because OnEnterLobbyOK finds the lobby that was entered by this
    // selection.
    if (!gui::IsLeftClick(args) || IsBusy()) return true;
    m_nSelected = int32_t(gui::EventUserData(args));
    RefreshList();
    return true;
}

bool CStageLobby::OnItemDoubleClick(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || IsBusy()) return true;
    m_nSelected = int32_t(gui::EventUserData(args));
    TryJoin();
    RefreshList();
    return true;
}

bool CStageLobby::OnType(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || IsBusy()) return true;
    // The tab's type indexes the lists: a value without a list is not taken.
    const uintptr_t type = gui::EventUserData(args);
    if (type < 1 || type >= uintptr_t(kTypes)) {
        ORVO_Print("CStageLobby: a tab without a lobby type (%u); ignored\n", unsigned(type));
        return true;
    }
    m_nCurrentType = int32_t(type);
    m_nSelected = FirstLobby();
    // A page position in the previous type's list means nothing in the new one.
    m_nFirstRow = 0;
    RefreshList();
    return true;
}

bool CStageLobby::OnCancel(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_nSelected = -1;
    View().CloseStage(STAGE_LOBBY);
    return true;
}

bool CStageLobby::OnMessageOk(const ORVOGUI::CEventArgs&) {
    return true;
}

bool CStageLobby::OnLeft(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // The first row starts at 0 and moves by whole pages, so it stays a multiple of kLines. The
    // selection follows to the top of the new page.
    if (m_nFirstRow >= kLines) {
        m_nFirstRow -= kLines;
        m_nSelected = LobbyAt(m_nFirstRow);
        RefreshList();
    }
    return true;
}

bool CStageLobby::OnRight(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Turns only if a lobby lies beyond this page: a list of exactly kLines entries gives 0 < 0
    // and stays.
    if (m_nFirstRow < int32_t(CurrentList().size()) - kLines) {
        m_nFirstRow += kLines;
        m_nSelected = LobbyAt(m_nFirstRow);
        RefreshList();
    }
    return true;
}

// ---- Server answers ----

void CStageLobby::OnChannelInfo(const KOGGameChannelInfo* info) {
    // The wait ends whatever the answer holds, even a null one. The lists are then rebuilt from
    // nothing, so rows that were found earlier are no longer valid.
    m_ListRequest.End(View());
    for (auto& list : m_Lists) list.clear();
    // Only the channel with key 0 is read. For a null info the iterator is just a default value,
    // and the next test looks at info first so that it is not compared.
    const auto channel = info != nullptr ? info->m_Channels.find(0) : decltype(info->m_Channels.end())();
    if (info != nullptr && channel != info->m_Channels.end()) {
        for (const auto& [key, lobby] : channel->second.m_Lobbies) {
            // The record's GetID gives the type and its GetText, further down, the lobby id.
            // Swapping them would file lobbies under wrong lists and ask the server about wrong
            // ids.
            const uint32_t type = lobby.GetID();
            if (!ValidType(int32_t(type))) {
                ORVO_Print("CStageLobby: lobby %u has the type %u, which no list takes; left out\n",
                           unsigned(lobby.GetText()), unsigned(type));
                continue;
            }
            CLobbyChannelRow row;
            row.type = type;
            row.name = lobby.GetName();
            row.userCount = lobby.GetUserCount();
            row.userLimit = lobby.GetUserLimit();
            row.lobbyId = lobby.GetText();
            m_Lists[type][row.lobbyId] = row;
            if (GAMECLIENT != nullptr) {
                // Rates and rules come as separate answers that look up their row by lobby id, so
                // the row is stored before they are asked for.
                GAMECLIENT->SendGetLobbyEvent(uint16_t(row.lobbyId));  // the star rate
                if (type == kEventType) GAMECLIENT->SendGetLobbyEventRule(uint16_t(row.lobbyId));
            }
        }
    }
    // The answer may arrive while this screen is closed; the lists are then kept and drawn when it
    // opens.
    if (View().IsLoaded() && View().IsStageActive(STAGE_LOBBY)) {
        // Lists the screen opened without (the log-on's never came) give it the lobby it would
        // have chosen.
        if (m_nSelected == -1 && !IsBusy()) SelectOwnLobby();
        RefreshList();
    }
}

void CStageLobby::OnEnterLobbyOK() {
    m_JoinRequest.End(View());
    // The greeting goes out with the first lobby entered during this object's life, not with later
    // ones.
    if (!m_bFirstEntryDone) {
        if (GAMECLIENT != nullptr) GAMECLIENT->SendLobbyHello();
        m_bFirstEntryDone = true;
    }
    const auto& list = CurrentList();
    const auto found = list.find(uint32_t(m_nSelected));
    // Copied, because the lists are cleared by the next channel answer while the lobby entered
    // must remain known. If the selection is no longer in the list, a blank row replaces the
    // previous lobby.
    Lobby_Current() = found != list.end() ? found->second : CLobbyChannelRow();
    WriteAccountWords(Lobby_Current());
    CGuiStateView& state = View();
    state.SetInviteSerial(-1);
    ORVO_Print("---SetInviteSerial%d", state.InviteSerial());
    gui::Enable("gui_lobby_join", true);
    gui::Enable("gui_lobby_cancel", true);
    // An event lobby is entered without the menu stage.
    if (Lobby_Current().type != kEventType) {
        state.SetStageActive(STAGE_MENU, true);
        state.ChangeStage(STAGE_MENU, STAGEENTER_ENTERING);
    }
    state.ChangeStage(STAGE_CHARACTER, CCharacterView::STATE_BEHIND_LOBBY);
    state.SetStageActive(STAGE_LOBBY, false);
    state.ChangeStage(STAGE_ROOMLIST, CStageRoomlist::STATE_FROM_LOBBY);
    const int32_t slot = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.m_SelectedChar : 0;
    // The camera's path depends on the selected character: slot 2 plays "camera_player2_list".
    // Without system info slot 0 is used.
    state.PlayCameraAnimation(0, gui::Named("camera_player%d_list", slot).c_str(), true);
    state.PlayCameraAnimation(1, "camera_star", true);
    if (CChatPanel* chat = GlobalChat()) {
        // The chat panel is global and outlives this screen, so lines and partners from before
        // would otherwise still be there in the new lobby.
        chat->ClearOutputs();
        chat->m_nPartners = 0;
        for (std::u16string& partner : chat->m_Partners) partner.clear();
    }
    state.DetachPreview(m_p2DView);
}

void CStageLobby::OnEnterLobbyFailed(uint32_t reason) {
    // Comes first, so that the wait is over and the buttons work again whatever the reason is.
    SetBusy(false);
    switch (reason) {
        case 0:
            ShowMessageText(View(), 401);
            break;
        case 1:
            ShowMessageText(View(), 402);
            break;
        case 2:
            ShowLevelMessage();
            break;
        case 3:
            ShowMessageText(View(), 403);
            break;
        default:
            // A reason without a text of its own is shown by its number, so 7 reads "Error : 7".
            ShowMessageNarrow(View(), "Error : " + std::to_string(reason));
            break;
    }
    // The same fallback as in SelectOwnLobby, but only when the current type has no lobbies left.
    if (CurrentList().empty()) m_nCurrentType = 1;
    m_nSelected = FirstLobby();
}

void CStageLobby::OnExitLobbyOK() {
    // Sent before the ways part, so new lists are on their way whether the player returns to the
    // lobby or to the character slots.
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetChannelInfo();
    CGuiStateView& state = View();
    if (state.ReturnToCharacterSelection()) {
        // The loop switches off the character stage as well, so it has to run before that stage is
        // given its new state.
        for (int id = 0; id < STAGE_COUNT; ++id) state.SetStageActive(id, false);
        state.ClearOverlayBits(kMenuPartBits);
        state.ChangeStage(STAGE_CHARACTER, CCharacterView::STATE_BACK_TO_SLOTS);
        // The wish is used up here; left set, the next ordinary exit would also lead to the slots.
        state.SetReturnToCharacterSelection(false);
        EnableGlobalChat(false);
        return;
    }
    state.ChangeStage(STAGE_ROOMLIST, CStageRoomlist::STATE_LOBBY_LEFT);
    state.SetStageActive(STAGE_MENU, false);
    state.ClearOverlayBits(kMenuPartBits);
    state.ChangeStage(STAGE_CHARACTER, CCharacterView::STATE_TO_LOBBY);
    state.ApplyStageVisibility();
}

void CStageLobby::OnStarRateUpdate(uint32_t lobbyId, float rate) {
    // Ids are compared by their low 16 bits, as the requests send them in that width. The search
    // covers every list, since the answer does not name a type.
    for (auto& list : m_Lists)
        for (auto& [id, row] : list)
            if (uint16_t(id) == uint16_t(lobbyId)) row.starRate = rate;
    // The current lobby is a copy, so the change to the list's row does not reach it.
    if (uint16_t(Lobby_Current().lobbyId) == uint16_t(lobbyId)) Lobby_Current().starRate = rate;
}

void CStageLobby::OnEventRoomData(uint32_t lobbyId, const uint8_t* data) {
    CLobbyChannelRow* row = FindEventRow(lobbyId);
    if (row == nullptr || data == nullptr) return;
    // The size is fixed and no length is passed, so the source must hold the whole block. It is
    // kept raw, and the row's Event functions decode it when asked.
    std::memcpy(row->eventRoomData, data, CLobbyChannelRow::kEventRoomDataSize);
}

void CStageLobby::OnEventLobbyInfo(uint32_t lobbyId, const std::u16string& text) {
    // Kept as it came, without the line-break conversion that the two rule texts get.
    if (CLobbyChannelRow* row = FindEventRow(lobbyId)) row->eventLobbyInfo = text;
}

void CStageLobby::OnEventRule(uint32_t lobbyId, const std::u16string& text) {
    // Converted once on arrival, because RefreshList puts the stored text on screen at every
    // redraw. Nothing is redrawn here; the text appears with the next refresh.
    if (CLobbyChannelRow* row = FindEventRow(lobbyId)) row->eventRule = WithLineBreaks(text);
}

void CStageLobby::OnJoinRule(uint32_t lobbyId, const std::u16string& text) {
    if (CLobbyChannelRow* row = FindEventRow(lobbyId)) row->joinRule = WithLineBreaks(text);
}
