// The room list: its states, the pages and rows, joining, the server's answers, keys, the
// player's model and the periodic refresh. The create dialog, quick start, the event channel
// and the practice prompt are in StageRoomlistCreate.cpp.

#include "gui/lobby/StageRoomlist.h"

#include "Object/OrvoNode.h"
#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/lobby/LobbyScene.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/LobbyWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "net/KOGNetData.h"
#include "platform/TextCodec.h"
#include "state/GameContext.h"
#include "system/GameClient.h"

using namespace lobbygui;

namespace {

// The mission records the practice prompt waits for.
constexpr uint32_t kWaitRecords = CGuiStateView::kWaitSecond;
// Overlay bit that OnBack tests: while it is set, the back button does nothing.
constexpr uint32_t kOptionOpen = 0x10;
// EnterList sets these three bits on each entry to the list, whatever the channel.
constexpr uint32_t kListMaskBits = 0x200000 | 0x4000000 | 0x8000000;
// Set once the camera has arrived from the lobby. The value contains the three bits of
// kListMaskBits and adds 0x100000, 0x400000, 0x800000 and 0x1000000.
constexpr uint32_t kArrivalMaskBits = 0xdf00000;
// Longest room name a row shows in full: a name of 20 characters stays whole, one of 21 is cut to
// its first 20 plus "...".
constexpr size_t kNameShown = 20;

// Row backgrounds by room mode; null leaves the window as it is.
const char* RowBackground(uint16_t mode) {
    switch (mode) {
        case 1:
        case 4:
        case 16:
        case 17:
        case 18:
            return "set:roomlist_02 image:room_normal";
        case 2:
            return "set:roomlist_02 image:room_green";
        case 3:
            return "set:roomlist_02 image:room_orange";
        case 6:
            return "set:roomlist_02 image:room_blue";
        default:
            return nullptr;
    }
}

// The image part of a tab: small ("label_s_text_") and large ("label_b_text_").
const char* TabWord(int32_t value) {
    // The cases cover the values SetupLabels puts into m_LabelModes. Null makes SetupLabels treat
    // the slot as having no tab, so a new tab value needs a case here as well as its two images.
    switch (value) {
        case 0:
            return "all";
        case 1:
            return "normal";
        case 2:
            return "item";
        case 3:
            return "extreme";
        case 6:
            return "friendly";
        case 15:
            return "coop";
        default:
            return nullptr;
    }
}

// Used for the log line of a refused join; without a client the frame is logged as 0.
int32_t FrameIndex() {
    return GAMECLIENT != nullptr ? GAMECLIENT->m_FrameIndex : 0;
}

// OnGameStart and ResumeCB read this value to decide whether the camera is saved and restored, so
// a join resets it to MODE_NORMAL.
void SetModeType(int32_t mode) {
    if (SYSTEMINFO != nullptr) SYSTEMINFO->m_ModeType = mode;
}

// Whether the room list owes the player the notice of a match's end.
struct CAfterMatchNotice {
    // Written through the reference Roomlist_AfterMatchNotice returns; EnterList clears it after
    // handling.
    bool m_bOwed = false;
};

}  // namespace

// Returns a reference, so callers both test and set the flag with it. The flag lives in the game
// context and not in the stage, so it does not depend on the stage object's lifetime.
bool& Roomlist_AfterMatchNotice() {
    return OrvoGameContext().Part<CAfterMatchNotice>().m_bOwed;
}

// ---- Construction ----

CStageRoomlist::CStageRoomlist() {
    // Static, so it is built once: the entries hold member pointers and no object, and Bind adds
    // this instance below.
    static const CStageHandlerEntry<CStageRoomlist> kHandlers[] = {
        {"MBU_label", &CStageRoomlist::OnLabel},
        {"SPC_scroll", &CStageRoomlist::OnScroll},
        {"MC_btn", &CStageRoomlist::OnRowClick},
        {"MDC_btn", &CStageRoomlist::OnRowDoubleClick},
        {"MBU_enter", &CStageRoomlist::OnEnterNumber},
        {"A_ground", &CStageRoomlist::OnGroundActivated},
        {"TC_pw", &CStageRoomlist::OnPasswordChanged},
        {"MC_pw_enter", &CStageRoomlist::OnPasswordEnter},
        {"MC_pw_cancel", &CStageRoomlist::OnPasswordCancel},
        {"MBU_back", &CStageRoomlist::OnBack},
        {"MBU_invite", &CStageRoomlist::OnInvite},
        {"MC_quest", &CStageRoomlist::OnQuest},
        {"MC_Practice", &CStageRoomlist::OnPractice},
        {"MC_Mission", &CStageRoomlist::OnMission},
        {"MC_CoopTips", &CStageRoomlist::OnCoopLocked},
        {"IMEOn", &CStageRoomlist::OnImeOn},
        {"IMEOff", &CStageRoomlist::OnImeOff},
        {"TipsEnter", &CStageRoomlist::OnTipsEnter},
        {"TipsLeave", &CStageRoomlist::OnTipsLeave},
        {"TipsMove", &CStageRoomlist::OnTipsMove},
        {"MC_new", &CStageRoomlist::OnNew},
        {"MC_create_back", &CStageRoomlist::OnCreateBack},
        {"MC_create_room", &CStageRoomlist::OnCreateRoom},
        {"MC_create_pw", &CStageRoomlist::OnCreatePassword},
        {"MC_create_map_left", &CStageRoomlist::OnMapLeft},
        {"MC_create_map_right", &CStageRoomlist::OnMapRight},
        {"MC_create_mode_left", &CStageRoomlist::OnModeLeft},
        {"MC_create_mode_right", &CStageRoomlist::OnModeRight},
        {"MC_random", &CStageRoomlist::OnRandomMap},
        {"MBU_quickstart", &CStageRoomlist::OnQuickStart},
        {"CoopTipsEnter", &CStageRoomlist::OnCoopTipsEnter},
        {"CoopTipsLeave", &CStageRoomlist::OnCoopTipsLeave},
        {"MC_practice_yes", &CStageRoomlist::OnPracticeYes},
        {"MC_practice_no", &CStageRoomlist::OnPracticeNo},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

CStageRoomlist::~CStageRoomlist() {
    ReleasePlayerModel();
}

void CStageRoomlist::OnCreate() {
    CStageBase::OnCreate();
    // Cleared before appending, so a second OnCreate does not leave each idle clip in the list
    // twice.
    m_IdleAnims.Clear();
    AppendIdleClips(m_IdleAnims);
    // Four digits match the four characters OnEnterNumber reads. The highest number is thus 9999,
    // which fits the 16 bits JoinRoom sends.
    gui::SetMaxLength("gui_roomlist_list_edt_ground", 4);
    ZURIRURI::CScrollbarWidget scroll(gui::Widget("gui_roomlist_list_scroll"));
    // Starting values only: RefreshRows sets the page size to 1 as soon as there is more than one
    // page.
    scroll.SetPageSize(2.0f);
    scroll.SetStepSize(1.0f, ZURIRURI::E_SBT_BOTH);
    gui::SetMaxLength("gui_roomlist_pw_text", 31);
    ZURIRURI::CEditboxWidget(gui::Widget("gui_roomlist_pw_text")).SetTextMasked(true);
    // User data packs two numbers: the high 16 bits hold 10 + i, the low 16 stay 0. RefreshRows
    // puts the same high number on the row's button, with the row index below it.
    for (int i = 0; i < kRows; ++i)
        gui::SetUserData(gui::Named("gui_roomlist_list_room%d_mapframe", i), uintptr_t(10 + i) << 16);
    gui::SetUserData("gui_roomlist_list_lobby_tips", uintptr_t(172) << 16);
    for (int i = 0; i < 3; ++i) {
        // The names do not count alike: the empty slots start at 0, the tips and the create
        // dialog's slots at 1. The first pass handles coop_empty0, coop_tips_1_text and
        // create_coop1.
        gui::SetUserData(gui::Named("gui_roomlist_coop_empty%d", i), uintptr_t(i));
        SetReadOnlyBox(gui::Named("gui_roomlist_coop_tips_%d_text", i + 1));
        gui::Widget(gui::Named("gui_roomlist_create_coop%d", i + 1)).SetZOrderingEnabled(true);
    }
    // The create dialog's passwords are masked as the list's are.
    gui::SetMaxLength("gui_roomlist_create_pw_text", 31);
    ZURIRURI::CEditboxWidget(gui::Widget("gui_roomlist_create_pw_text")).SetTextMasked(true);
}

// ---- Channel ----

uint32_t CStageRoomlist::ChannelType() const {
    // Asked from the lobby on each call and not cached here, so a change of channel takes effect
    // at once.
    return Lobby_Current().type;
}

bool CStageRoomlist::IsEventChannel() const {
    return ChannelType() == CStageLobby::kEventType;
}

void CStageRoomlist::ClearTables() {
    // Empties the data only. The rows on screen stay until RefreshRows runs, and pointers taken
    // from FindRoom before this call are no longer valid.
    for (auto& table : m_Tables) table.clear();
}

void CStageRoomlist::SetNodeShown(const char* node, bool shown) {
    lobbyscene::ShowNode(lobbyscene::FindNode(*this, node), shown);
}

// ---- States ----

void CStageRoomlist::OnEnter(int argument) {
    // Chat is switched off for every state first; EnterList, outside the event channel, and
    // EnterPassword switch it on again. A new state that needs chat must do the same.
    if (CChatPanel* chat = GlobalChat()) chat->SetPlacementMode(0);
    EnableGlobalChat(false);
    ORVO_Print("CStageRoomlist:SetState %d", argument);
    CStageBase::OnEnter(argument);
    switch (argument) {
        case STATE_FROM_LOBBY:
            if (IsEventChannel()) m_nEventCountdown = -1;
            // Ends a join request left from an earlier visit. JoinRoom gives up when Begin
            // refuses, so a request that stayed open would block joining.
            m_RoomRequest.End(View());
            [[fallthrough]];
        case STATE_FROM_CLOTH:
        case 3:
        case STATE_FROM_EMBLEM:
        case 5:
        case 6:
        case STATE_FROM_COMMON_SHOP:
        case STATE_FROM_LOTTERY:
        case STATE_FROM_CLUB:
        case STATE_FROM_ACTION_COACH:
        case STATE_FROM_ITEM_STORE:
        case STATE_FROM_BACKPACK:
        case 15:
        case STATE_FROM_TRAINING:
            // All arrival states start with the widgets hidden; OnCameraAnimaionOver enters
            // STATE_LIST when the camera stops. Meanwhile the countdown of 0 and the open request
            // gate let the next Update ask for a page, so rooms can already be there when the list
            // appears.
            ShowWidgetChildren(View(), OrvoString("gui_roomlist"), false);
            ShowEventPicture();
            BuildPlayerModel();
            m_bPageRequestAllowed = true;
            m_nRefreshCountdown = 0;
            break;
        case STATE_LOBBY_LEFT:
            ShowWidgetChildren(View(), OrvoString("gui_roomlist"), false);
            ShowEventPicture();
            break;
        case STATE_KICKED:
            // The player may have left from the create scene, so the nodes are put back to the
            // list before the camera gets there.
            if (View().IsLoaded()) {
                SetNodeShown("roomlist_create_node", false);
                SetNodeShown("roomlist_list_node", true);
            }
            ShowWidgetChildren(View(), OrvoString("gui_roomlist"), false);
            ShowEventPicture();
            m_nRefreshCountdown = 0;
            m_RoomRequest.End(View());
            break;
        case STATE_CREATE_OPENING:
            EnterCreate();
            break;
        case STATE_CREATE_CLOSING:
            gui::Show("gui_roomlist", false);
            break;
        case STATE_ROOM_LEFT:
            BuildMapPreview(true);
            break;
        case STATE_LIST:
            EnterList();
            break;
        case STATE_CREATE:
            FillCreateCombos();
            break;
        case STATE_PASSWORD:
            EnterPassword();
            break;
        default:
            // A state without a case only moves the camera to the list. What follows is decided in
            // OnCameraAnimaionOver when the animation ends.
            View().PlayCameraAnimation(0, "camera_list_shop", true);
            break;
    }
    // Runs after the switch so that the choice between the two looks has the last word over
    // whatever the cases showed or hid.
    ApplyBackButtons();
    // Stores the inverse of the check box, so right after a state change the remembered value
    // disagrees with the box: a checked box stores false.
    m_bCreatePasswordBox = !gui::IsChecked("gui_roomlist_create_pw");
}

// Switches state inside this stage by calling OnEnter directly, without going through
// View().ChangeStage as the create dialog's transitions do.
void CStageRoomlist::EnterState(int32_t argument) {
    OnEnter(argument);
}

void CStageRoomlist::ShowEventPicture() {
    // Does nothing in other channels: it does not hide a picture that is already shown.
    if (!IsEventChannel()) return;
    gui::Show("gui_roomlist_event", true);
    ORVO_Print("roomlist event pic on.\n");
}

// Exactly one button of each pair ends up visible, because both are set on each call.
void CStageRoomlist::ApplyBackButtons() {
    const bool kq = IsKqLook();
    gui::Show("gui_roomlist_list_back", !kq);
    gui::Show("gui_roomlist_create_back", !kq);
    gui::Show("gui_roomlist_list_back_kq", kq);
    gui::Show("gui_roomlist_create_back_kq", kq);
}

void CStageRoomlist::EnterList() {
    const CLobbyChannelRow& channel = Lobby_Current();
    // The event channel has no list to show: its widgets stay as they are, chat stays off and only
    // the picture is shown below. The code after this block still runs for it.
    if (!IsEventChannel()) {
        EnableGlobalChat(true);
        gui::Show("gui_roomlist", true);
        // Hides everything first; the parts wanted are shown one by one afterwards, so a new
        // widget of the list must be shown below this line.
        ShowWidgetChildren(View(), OrvoString("gui_roomlist"), false);
        gui::Show("gui_roomlist_bg", true);
        gui::SetImage("gui_roomlist_bg_kuang_roomlist_temp",
                      gui::Named("set:star_temp image:kuang%d", int(channel.type)));
        const int32_t number = channel.displayNumber;
        // Splits the number into units, tens and hundreds, and the names run the other way. For
        // 137 the digits are 7, 3, 1, so image 7 goes to widget 2, 3 to widget 1 and 1 to widget
        // 0. Digits above the hundreds are dropped.
        const int32_t digits[3] = {number % 10, number / 10 % 10, number / 100 % 10};
        for (int i = 0; i < 3; ++i) {
            const std::string name = gui::Named("gui_roomlist__%d", 2 - i);
            gui::SetImage(name, gui::Named("set:star_temp image:%d", digits[i]));
            gui::Show(name, false);
        }
        gui::SetText("gui_roomlist_001_text", channel.name);
        gui::SetText("gui_roomlist_002_text", channel.name);
        gui::Show("gui_roomlist_list", true);
        ShowWidgetChildren(View(), OrvoString("gui_roomlist_list_label"), true);
    }
    ShowEventPicture();
    // Must come before RefreshRows, which draws by the filter, page and page count reset here. The
    // reset also makes the next Update outside the event channel request a page.
    SetupLabels(channel.type);
    // Each entry to the list drops the selection, also when the password entry is cancelled.
    // Clearing the typed number matters too: OnMSG_Room_JoinFailed reads it to choose between
    // asking for a password and a plain message.
    m_nSelectedRoom = 0;
    m_nTypedRoom = 0;
    if (View().IsLoaded()) {
        SetNodeShown("roomlist_list_node", true);
        SetNodeShown("roomlist_create_node", false);
        BuildPlayerModel();
    }
    // Draws what the table holds now, possibly the rooms of an earlier page; OnRoomPage draws
    // again when the answer comes.
    RefreshRows();
    CGuiStateView& state = View();
    state.SetOverlayBits(kListMaskBits);
    // The practice prompt, the mission records it waits for and the co-op notice.
    m_bPracticePrompt = false;
    UpdatePracticePrompt();
    const int32_t edition = Edition();
    // The wait bit is set only together with the request, so the screen does not wait for records
    // nobody asked for.
    if ((edition == 1 || edition == 2 || edition == 4) && GAMECLIENT != nullptr && SYSTEMINFO != nullptr) {
        GAMECLIENT->SendGetMissionRecord(uint32_t(SYSTEMINFO->GetLocalCharacterId()));
        state.SetOverlayBits(kWaitRecords);
    }
    // The flag is cleared as the notice is shown, so it appears once. In a channel of another type
    // it stays pending for a later visit.
    if (SYSTEMINFO != nullptr && SYSTEMINFO->m_CoopNoticePending && channel.type == 2) {
        SYSTEMINFO->m_CoopNoticePending = false;
        ShowMessageText(View(), 508);
    }
    // Cleared even when there is no menu stage to run the check, so the notice is not carried over
    // to the next entry.
    if (Roomlist_AfterMatchNotice()) {
        if (CMenuView* menu = state.GetStageAs<CMenuView>(STAGE_MENU)) menu->CheckAchievementNotice();
        Roomlist_AfterMatchNotice() = false;
    }
}

void CStageRoomlist::EnterPassword() {
    EnableGlobalChat(true);
    gui::Show("gui_roomlist_pw", true);
    // JoinRoom reads the password from this box, so text from an earlier try must go. The enter
    // button starts disabled and OnPasswordChanged enables it once there is text.
    gui::SetText("gui_roomlist_pw_text", u"");
    gui::Raise("gui_roomlist_pw_text");
    gui::Enable("gui_roomlist_pw_enter", false);
}

// Second half of the moving states: OnEnter prepares the scene, and when the camera stops this
// picks the next state from m_nEnterArg. A state that relies on a camera move needs a branch here,
// or it falls under the numeric test in the default case.
void CStageRoomlist::OnCameraAnimaionOver(int camera) {
    if (camera != 0) return;
    const int32_t state = m_nEnterArg;
    ORVO_Print("---CStageRoomlist:OnCameraAnimaionOver %d\n", state);
    CGuiStateView& gui = View();
    switch (state) {
        case STATE_FROM_LOBBY:
            // The list is entered before the character stage closes, and the arrival bits go in
            // last, on top of those EnterList sets.
            EnterState(STATE_LIST);
            gui.CloseStage(STAGE_CHARACTER);
            gui.SetOverlayBits(kArrivalMaskBits);
            return;
        case STATE_LOBBY_LEFT:
            return;
        case STATE_KICKED:
            // Being removed from an event room also ends the stay in the lobby, so the rooms of
            // that channel are dropped with it.
            if (IsEventChannel()) {
                ClearTables();
                if (GAMECLIENT != nullptr) GAMECLIENT->ExitLobby();
            }
            gui.CloseStage(STAGE_ROOM);
            EnterState(STATE_LIST);
            return;
        case STATE_CREATE_OPENING:
            // Hidden only now that the camera has arrived, so the list scene stays in view during
            // the move. Closing the dialog does the same with the create node.
            SetNodeShown("roomlist_list_node", false);
            gui.ChangeStage(STAGE_ROOMLIST, STATE_CREATE);
            return;
        case STATE_CREATE_CLOSING:
            SetNodeShown("roomlist_create_node", false);
            BuildMapPreview(true);
            gui.ChangeStage(STAGE_ROOMLIST, STATE_LIST);
            return;
        default:
            // Depends on the numeric order of the state constants: values above
            // STATE_CREATE_CLOSING have no follow-up, while the arrival states without a case of
            // their own go on to the list. Renumbering the states changes this.
            if (state > STATE_CREATE_CLOSING) return;
            EnterState(STATE_LIST);
            return;
    }
}

// ---- Tabs, pages and rows ----

void CStageRoomlist::SetupLabels(uint32_t channelType) {
    // Slots not filled below keep kNoTab. A channel of type 2 gets the single tab 15; any other
    // gets 0, 2, 1, 3, 6 in that order.
    for (int32_t& mode : m_LabelModes) mode = kNoTab;
    gui::Show("gui_roomlist_list_label_false", false);
    if (channelType == 2) {
        m_LabelModes[0] = 15;
        if (Edition() != 4) gui::Show("gui_roomlist_list_label_false", true);
    } else {
        const int32_t tabs[5] = {0, 2, 1, 3, 6};
        for (int i = 0; i < 5; ++i) m_LabelModes[i] = tabs[i];
    }
    // The first tab becomes the active one, and page, countdown, request gate and join request
    // start afresh, so nothing from the previous channel holds up the first page.
    m_nFilter = m_LabelModes[0];
    m_nPage = 0;
    m_nPageCount = 0;
    m_nRefreshCountdown = 0;
    m_bPageRequestAllowed = true;
    m_RoomRequest.End(View());
    // Slot 1 is enough to tell: tabs are filled from slot 0 without gaps. With one tab there is no
    // other mode to step to, so the create dialog's arrows are hidden.
    const bool several = m_LabelModes[1] != kNoTab;
    gui::Show("gui_roomlist_create_mode_left", several);
    gui::Show("gui_roomlist_create_mode_right", several);
    for (int i = 0; i < kTabs; ++i) {
        const int32_t value = m_LabelModes[i];
        const char* word = TabWord(value);
        const bool present = value != kNoTab && word != nullptr;
        const std::string small = gui::Named("roomlist_label_s_text%d", i),
                          large = gui::Named("roomlist_label_b_text%d", i);
        const std::string bg = gui::Named("roomlist_label_s_bg%d", i);
        gui::Show(small, present);
        gui::Show(large, present);
        gui::Show(bg, true);
        if (present) {
            gui::SetImage(small, Image("roomlist_03", std::string("label_s_text_") + word));
            gui::SetImage(large, Image("roomlist_04", std::string("label_b_text_") + word));
        }
        // The background of an absent tab stays visible with a different image, so the strip keeps
        // its width. Slot 0 always has a tab and keeps its own image.
        if (i > 0)
            gui::SetImage(
                bg, present ? "set:roomlist_02 image:label_s_bg1" : "set:roomlist_02 image:label_s_bg2");
        const std::string button = gui::Named("gui_roomlist_list_label%d", i);
        gui::Show(button, present);
        // Low 16 bits: the filter value that OnLabel reads. High 16 bits: that value plus 181. Tab
        // 3 gives 3 + (184 << 16) = 12058627.
        gui::SetUserData(button, uintptr_t(uint32_t(value)) + (uintptr_t(uint32_t(value) + 181) << 16));
    }
}

void CStageRoomlist::RequestPage(int32_t filter, int32_t page) {
    // One request at a time: the gate closes here and opens again when OnRoomPage gets an answer,
    // or when an arrival, SetupLabels or ResumeCB resets it. A call made in between is dropped,
    // not queued.
    if (!m_bPageRequestAllowed) return;
    m_nRefreshCountdown = kRefreshFrames;
    // The message takes the page before the filter, the reverse of this method's parameters. Both
    // are cut to one byte.
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetRoomPage(uint8_t(page), uint8_t(filter), 0);
    m_bPageRequestAllowed = false;
}

void CStageRoomlist::OnRoomPage(const KOGLobbyWaitRoomPageInfo* page) {
    // Opened before any check, so that an empty or ignored answer does not stop later requests.
    m_bPageRequestAllowed = true;
    if (page == nullptr) return;
    // The answer's filter value indexes the tables: one without a table is not taken.
    const int32_t filter = page->m_nPageByte3;
    if (filter < 0 || filter >= kFilters) {
        ORVO_Print("CStageRoomlist: a room page of the filter %d, which has no table; ignored\n", filter);
        return;
    }
    // The answer, not the request, decides which tab and page are on screen.
    m_nFilter = filter;
    m_nPageCount = page->m_nPageByte2;
    m_nPage = page->m_nPageByte1;
    std::map<int32_t, CRoomListRow>& table = m_Tables[filter];
    // The page replaces the table whole: rooms missing from the answer disappear, and row pointers
    // taken earlier become invalid.
    table.clear();
    for (const auto& [number, room] : page->m_Rooms) {
        CRoomListRow row;
        row.status = int32_t(room.m_nStatus);
        row.name = room.m_strName;
        row.passworded = room.m_bPassword;
        row.roomNumber = int32_t(room.m_nRoomNumber);
        row.userLimit = int32_t(room.m_nUserLimit);
        row.playerCount = int32_t(room.m_nUserCount);
        const uint8_t* data = room.m_pRoomData;
        const uint32_t length = room.m_nRoomDataLength;
        // Two little-endian 16-bit values: map id, then mode. Bytes 0C 00 02 00 give map 12 and
        // mode 2. Each is read only if the data is long enough, so 3 bytes set the map and leave
        // the mode at its default. The map id is signed: FF FF gives -1.
        if (data != nullptr && length >= 2) row.mapId = int16_t(uint16_t(data[0] | data[1] << 8));
        if (data != nullptr && length >= 4) row.mode = uint16_t(data[2] | data[3] << 8);
        // Keyed by room number, so RefreshRows lists the rooms in ascending order of number, not
        // in the order of the answer.
        table[row.roomNumber] = row;
    }
    RefreshRows();
}

const CRoomListRow* CStageRoomlist::FindRoom(int32_t roomNumber) const {
    // Looks in the current table only, so a room known under another filter, or on a page not
    // loaded, gives null. The result is valid until OnRoomPage or ClearTables empties that table.
    const auto found = CurrentTable().find(roomNumber);
    return found != CurrentTable().end() ? &found->second : nullptr;
}

void CStageRoomlist::RefreshRows() {
    // Redraws tabs, scroll bar and rows from the members alone and sends nothing, so it can be
    // called after any change of selection, filter or page. It also rebuilds m_RowRooms, by which
    // the row handlers find their room.
    if (!View().IsLoaded()) return;
    for (int i = 0; i < kTabs; ++i)
        gui::Show(gui::Named("gui_roomlist_list_b_label%d", i), m_LabelModes[i] == m_nFilter);
    ZURIRURI::CScrollbarWidget scroll(gui::Widget("gui_roomlist_list_scroll"));
    if (m_nPageCount <= 1) {
        scroll.SetVisible(false);
    } else {
        scroll.SetVisible(true);
        // One unit of the scroll bar is one page, so the position is the page index: 4 pages give
        // positions 0 to 3. OnScroll ignores a position that rounds to m_nPage, so the value set
        // here leads to no request.
        scroll.SetDocumentSize(float(m_nPageCount));
        scroll.SetPageSize(1.0f);
        scroll.SetStepSize(1.0f, ZURIRURI::E_SBT_BOTH);
        scroll.SetScrollPosition(float(m_nPage));
    }
    // 0 marks an empty row. Rows that get no room below keep it, and GetRoomRow relies on that.
    for (int32_t& room : m_RowRooms) room = 0;
    // Takes the table's first kRows rooms; further ones would not be shown.
    auto it = CurrentTable().begin();
    for (int i = 0; i < kRows; ++i) {
        const std::string row = gui::Named("gui_roomlist_list_room%d", i);
        if (it == CurrentTable().end()) {
            ShowWidgetChildren(View(), OrvoString(row.c_str()), false);
            continue;
        }
        const CRoomListRow& room = it->second;
        ++it;
        const auto part = [&row](const char* suffix) { return row + suffix; };
        if (const char* bg = RowBackground(room.mode)) gui::SetImage(part("_roombg"), bg);
        gui::SetText(part("_name"), room.name.size() > kNameShown
                                        ? GuiText_Format(u"%s...", {room.name.substr(0, kNameShown)})
                                        : room.name);
        gui::SetText(part("_serial"), GuiText_Format(u"%03d", {room.roomNumber}));
        // Added to both the player count and the limit, for display only. In mode 17 a room with 1
        // of 3 players shows "3/5". JoinPreCheck compares the plain values, which gives the same
        // result because the same amount is added to both sides.
        const int32_t extra = room.mode == 16 ? 1 : room.mode == 17 || room.mode == 18 ? 2 : 0;
        // Status 0 and 1 show the player count and can be highlighted. All children are shown
        // first and the unwanted ones hidden afterwards, so this order must stay.
        if (room.status == 0 || room.status == 1) {
            ShowWidgetChildren(View(), OrvoString(row.c_str()), true);
            const bool selected = room.roomNumber == m_nSelectedRoom;
            gui::Show(part("_bg_select"), selected);
            gui::Show(part("_bg_unselect"), !selected);
            gui::SetText(part("_number"),
                         GuiText_Format(u"%d/%d", {room.playerCount + extra, room.userLimit + extra}));
            gui::Show(part("_number"), true);
            gui::Show(part("_gaming"), false);
        } else if (room.status == 2) {
            // A room of status 2 shows the gaming mark in place of the count and is never
            // highlighted, in line with OnRowClick, which refuses to select it.
            ShowWidgetChildren(View(), OrvoString(row.c_str()), true);
            gui::Show(part("_bg_select"), false);
            gui::Show(part("_bg_unselect"), true);
            gui::SetText(part("_number"), GuiText_Format(u"%d/%d", {room.playerCount, room.userLimit}));
            gui::Show(part("_number"), false);
            gui::Show(part("_gaming"), true);
        }
        // Comes after the children were shown as a whole, which would otherwise leave the mark on
        // rooms without a password.
        gui::Show(part("_password"), room.passworded != 0);
        if (SYSTEMINFO != nullptr) {
            // A map id without an entry in the table clears the picture, so the row does not keep
            // the map of the room it showed before.
            const auto map = SYSTEMINFO->m_MapInfoTable.find(room.mapId);
            gui::SetImage(part("_map"),
                          map != SYSTEMINFO->m_MapInfoTable.end() ? map->second.Icon.c_str() : "");
        }
        const std::string item = part("_item"), keeper = part("_goalkeeper");
        // Arguments in order: whether the item mark is visible, whether it is checked, whether the
        // goalkeeper mark is checked.
        const auto options = [&](bool shown, bool items, bool keepers) {
            gui::Show(item, shown);
            gui::SetChecked(item, items);
            gui::SetChecked(keeper, keepers);
        };
        // Modes 1 and 6 hide the item mark and check the goalkeeper; mode 3 shows the item mark
        // unchecked and the goalkeeper unchecked; modes 2, 4, 5 and 15 to 20 check both.
        if (room.mode == 1) {
            options(false, false, true);
        } else if (room.mode == 2 || room.mode == 4 || room.mode == 5 ||
                   (room.mode >= 15 && room.mode <= 20)) {
            options(true, true, true);
        } else if (room.mode == 3) {
            options(true, false, false);
        } else if (room.mode == 6) {
            options(false, false, true);
        }
        // Low 16 bits: the row index the click handler reads. High 16 bits: 10 + i. Row 2 gives 2
        // + (12 << 16) = 786434.
        gui::SetUserData(part("_btn"), uintptr_t(i) + (uintptr_t(i + 10) << 16));
        m_RowRooms[i] = room.roomNumber;
    }
    const bool kq = IsKqLook();
    gui::Show("gui_roomlist_list_kq", kq);
    gui::Show("gui_roomlist_list_invite", !kq);
}

bool CStageRoomlist::GetRoomRow(int32_t row, CRoomRow& out) {
    // False for an index out of range, an empty row, or a room the current table no longer holds;
    // out is then left untouched.
    if (row < 0 || row >= kRows || m_RowRooms[row] == 0) return false;
    const CRoomListRow* room = FindRoom(m_RowRooms[row]);
    if (room == nullptr) return false;
    out.name = room->name;
    out.mapId = uint16_t(room->mapId);
    out.mode = room->mode;
    return true;
}

// ---- Joining ----

void CStageRoomlist::JoinPreCheck() {
    const CRoomListRow* room = FindRoom(m_nSelectedRoom);
    // A room the table no longer holds counts as full.
    if (room == nullptr || room->playerCount >= room->userLimit) {
        ShowMessageText(View(), 501);
        return;
    }
    // The selection stays as it is while the password is entered, so JoinRoom still knows the room
    // when OnPasswordEnter or the Return key calls it.
    if (room->passworded != 0) {
        EnterState(STATE_PASSWORD);
        return;
    }
    JoinRoom();
}

void CStageRoomlist::JoinRoom() {
    CGuiStateView& state = View();
    const int32_t invite = state.InviteSerial();
    ORVO_Print("---GetInviteSerial%d", invite);
    // -1 means no invitation is open. While one is, its own join is under way and a second from
    // the list is not sent.
    if (invite != -1) return;
    const std::u16string password = gui::Text("gui_roomlist_pw_text");
    int32_t room = 0;
    // A selected room in the current table wins; otherwise the typed number is used, which lets
    // the player join a room that is not on the page. With neither, nothing is sent.
    if (FindRoom(m_nSelectedRoom) != nullptr)
        room = m_nSelectedRoom;
    else if (m_nTypedRoom != 0)
        room = m_nTypedRoom;
    if (room != 0) {
        // Begin refuses while an earlier request is unanswered, which stops repeated clicks from
        // sending several joins. Both join answers end the request.
        if (!m_RoomRequest.Begin(View())) return;
        if (GAMECLIENT != nullptr) GAMECLIENT->SendJoinRoom(uint16_t(room), password.c_str());
        ORVO_Print("CStageRoomlist::JoinRoom\n");
        ORVO_Print("m_isJoiningRoom = true\n");
    }
    // Emptied once used, so that the next join does not carry this password to another room.
    gui::SetText("gui_roomlist_pw_text", u"");
    SetModeType(MODE_NORMAL);
}

void CStageRoomlist::OnGameRoomSelfJoinOK(uint32_t roomNumber) {
    CGuiStateView& state = View();
    // The wait of the room request, or of an invitation the menu followed.
    m_RoomRequest.End(View());
    state.EndWait();
    ORVO_Print("Add Room ok,%d\n", int32_t(roomNumber));
    // The room stage is changed first and auto ready switched off after, so entering the room
    // cannot leave it on from before.
    auto enterRoom = [&state] {
        state.ChangeStage(STAGE_ROOM, CStageRoom::STATE_ENTERING);
        if (CStageRoom* room = state.GetStageAs<CStageRoom>(STAGE_ROOM)) room->EnableAutoReady(false);
    };
    if (IsEventChannel()) {
        m_nEventCountdown = kEventFrames;
        enterRoom();
        // The picture is shown again after the children are hidden; in the other order it could be
        // hidden with them.
        ShowWidgetChildren(View(), OrvoString("gui_roomlist"), false);
        gui::Show("gui_roomlist_event", true);
        ORVO_Print("roomlist event pic on.\n");
        state.PlayCameraAnimation(0, "camera_create_room", true);
    } else if (state.InviteSerial() != -1 && int32_t(roomNumber) == state.InviteSerial()) {
        ORVO_Print("---GetInviteSerial%d", state.InviteSerial());
        // An invitation can be accepted from other screens, so every stage but the menu is
        // switched off. The action coach and skill stages get STAGEENTER_HIDDEN first. The loop
        // covers the room stage too, so enterRoom has to come after it.
        for (int id = 0; id < STAGE_COUNT; ++id) {
            if (id == STAGE_MENU) continue;
            if (id == STAGE_ACTION_COACH || id == STAGE_SKILL)
                if (CStageBase* stage = state.GetStage(id)) stage->OnEnter(STAGEENTER_HIDDEN);
            state.SetStageActive(id, false);
        }
        enterRoom();
        state.PlayCameraAnimation(0, "camera_room", true);
        // Back to no invitation; otherwise JoinRoom would refuse every later join.
        state.SetInviteSerial(-1);
        ORVO_Print("---SetInviteSerial%d", -1);
    } else {
        enterRoom();
        ShowWidgetChildren(View(), OrvoString("gui_roomlist"), false);
        state.PlayCameraAnimation(0, "camera_create_room", true);
    }
    // Applies to all three branches and follows enterRoom, so the room's widgets are hidden while
    // the camera moves there.
    ShowWidgetChildren(View(), OrvoString("gui_room"), false);
    SetModeType(MODE_NORMAL);
    ORVO_Print("m_isJoiningRoom = false\n");
}

void CStageRoomlist::OnMSG_Room_JoinFailed(uint32_t, uint32_t code) {
    CGuiStateView& state = View();
    // Both waits end before anything is shown, so the player can try again. ResumeCB calls this
    // method as well, with a refusal kept from the time the screens were away.
    m_RoomRequest.End(View());
    state.EndWait();
    if (IsEventChannel()) {
        // The event channel shows no message: the countdown starts again, as it does after a
        // successful join.
        m_nEventCountdown = kEventFrames;
    } else {
        switch (code) {
            case 0:
                ShowMessageText(View(), 501);
                break;
            case 1:
                // A number typed for a room not on the page is sent without knowing whether it has
                // a password, so this refusal opens the password entry. The typed number is kept,
                // so a second refusal asks again. A room picked from the list gets a message.
                if (m_nTypedRoom != 0)
                    EnterState(STATE_PASSWORD);
                else
                    ShowMessageText(View(), 502);
                break;
            case 2:
                ShowMessageText(View(), 503);
                break;
            case 3:
                ShowMessageText(View(), 504);
                break;
            case 4:
                ShowMessageText(View(), 505);
                break;
            default:
                // A code without a text is shown by its number: 7 gives "Error : 7".
                ShowMessageNarrow(View(), "Error : " + std::to_string(code));
                break;
        }
    }
    // The refusal also ends an invitation; left open, it would make JoinRoom return at once.
    state.SetInviteSerial(-1);
    ORVO_Print("---SetInviteSerial%d", -1);
    ORVO_Print("CStageRoomlist::OnMSG_Room_JoinFailed,frameIndex:%d\n", FrameIndex());
    ORVO_Print("m_isJoiningRoom = false\n");
}

// ---- List handlers ----

bool CStageRoomlist::OnLabel(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const int32_t value = int32_t(gui::EventUserData(args) & 0xFFFF);
    // A tab's value indexes the tables: one without a table (22: no tab) is not taken.
    if (value < 0 || value >= kFilters) return true;
    // Sends nothing itself: the countdown of 0 makes the next Update request the page. A click on
    // the active tab changes nothing.
    if (value != m_nFilter) {
        m_nFilter = value;
        m_nRefreshCountdown = 0;
    }
    return true;
}

bool CStageRoomlist::OnScroll(const ORVOGUI::CEventArgs&) {
    const float position =
        ZURIRURI::CScrollbarWidget(gui::Widget("gui_roomlist_list_scroll")).GetScrollPosition();
    // Rounds to the nearest page: 1.4 is page 1, 1.6 is page 2. Positions on the current page are
    // ignored, so dragging sends a request only when another page is reached.
    const int32_t page = int32_t(position + 0.5f);
    if (page < 0 || page >= m_nPageCount || page == m_nPage) return true;
    RequestPage(m_nFilter, page);
    return true;
}

bool CStageRoomlist::OnRowClick(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const uintptr_t row = gui::EventUserData(args) & 0xFFFF;
    if (row >= uintptr_t(kRows)) return true;
    const CRoomListRow* room = FindRoom(m_RowRooms[row]);
    // A click on the selected room keeps it selected, which a double click depends on. A room of
    // status 2 clears the selection instead.
    if (room != nullptr && room->roomNumber != m_nSelectedRoom)
        m_nSelectedRoom = room->status == 2 ? 0 : room->roomNumber;
    RefreshRows();
    return true;
}

bool CStageRoomlist::OnRowDoubleClick(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Uses the selection made by the single click, not the row under the pointer; on a room of
    // status 2 that selection is 0 and nothing happens.
    if (m_nSelectedRoom != 0) JoinPreCheck();
    return true;
}

bool CStageRoomlist::OnEnterNumber(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const std::u16string typed = gui::Text("gui_roomlist_list_edt_ground");
    // Reads the leading digits only: "0042" gives 42, "12a4" gives 12, "abc" and an empty box give
    // 0, which counts as nothing typed.
    uint32_t number = 0;
    for (char16_t c : typed.substr(0, 4)) {
        if (c < u'0' || c > u'9') break;
        number = number * 10 + uint32_t(c - u'0');
    }
    m_nTypedRoom = int32_t(number);
    if (m_nTypedRoom != 0) {
        m_nSelectedRoom = m_nTypedRoom;
        RefreshRows();
        // Without a row there is no player count or password flag to check, so the request goes
        // straight to the server and OnMSG_Room_JoinFailed handles a refusal. A typed room that is
        // on the page goes through JoinPreCheck like a clicked one.
        if (FindRoom(m_nTypedRoom) == nullptr) {
            JoinRoom();
            return true;
        }
    } else if (m_nSelectedRoom == 0) {
        ShowMessageText(View(), 506);
        return true;
    } else if (FindRoom(m_nSelectedRoom) == nullptr) {
        // Nothing typed, and the room selected earlier is gone from the current table, for
        // instance after a refresh.
        ShowMessageText(View(), 507);
        return true;
    }
    JoinPreCheck();
    return true;
}

bool CStageRoomlist::OnGroundActivated(const ORVOGUI::CEventArgs&) {
    if (m_nSelectedRoom != 0) {
        // Both numbers go together, so that a typed room does not remain as the fallback in
        // JoinRoom after the player has deselected.
        m_nSelectedRoom = 0;
        m_nTypedRoom = 0;
        RefreshRows();
    }
    return true;
}

bool CStageRoomlist::OnPasswordChanged(const ORVOGUI::CEventArgs&) {
    gui::Enable("gui_roomlist_pw_enter", !gui::Text("gui_roomlist_pw_text").empty());
    return true;
}

bool CStageRoomlist::OnPasswordEnter(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // The password entry asks for a password: an empty one is not sent.
    if (m_nSelectedRoom != 0 && !gui::Text("gui_roomlist_pw_text").empty()) JoinRoom();
    return true;
}

bool CStageRoomlist::OnPasswordCancel(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    gui::Show("gui_roomlist_pw", false);
    EnterState(STATE_LIST);
    return true;
}

bool CStageRoomlist::OnBack(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    CGuiStateView& state = View();
    if ((state.OverlayMask() & kOptionOpen) != 0) return true;
    // The rooms belong to the lobby being left; kept, they would be drawn on the next entry until
    // a new page arrives.
    ClearTables();
    if (GAMECLIENT != nullptr) GAMECLIENT->ExitLobby();
    state.CloseStage(STAGE_MENU);
    return true;
}

bool CStageRoomlist::OnInvite(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) View().ChangeStage(STAGE_PLAYER_LIST, CPlayerListView::ENTER_FROM_LIST);
    return true;
}

bool CStageRoomlist::OnQuest(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) View().ChangeStage(STAGE_QUEST, STAGEENTER_ENTERING);
    return true;
}

bool CStageRoomlist::OnPractice(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Practice and mission are stages of the menu, opened by its own ChangeStage with MENU_
    // values, whereas the quest handler uses the view's with STAGE_ values.
    if (CMenuView* menu = View().GetStageAs<CMenuView>(STAGE_MENU)) menu->ChangeStage(MENU_PRACTICE);
    return true;
}

bool CStageRoomlist::OnMission(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    if (CMenuView* menu = View().GetStageAs<CMenuView>(STAGE_MENU)) menu->ChangeStage(MENU_MISSION);
    return true;
}

bool CStageRoomlist::OnCoopLocked(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ShowMessageText(View(), 2120);
    return true;
}

// ---- Keys ----

int CStageRoomlist::OnKeyUp(ORVO_UEvent* event) {
    const int key = event != nullptr ? event->key.scan_code : 0;
    const bool enter = key == kKeyReturn || key == kKeyPadEnter;
    if (!enter) return 1;
    // In the list, Return moves the focus to the chat input, except while the practice prompt is
    // open or the room number is being typed.
    if (m_nEnterArg == STATE_LIST && !m_bPracticePrompt &&
        !gui::Widget("gui_roomlist_list_edt_ground").IsActive()) {
        if (CChatPanel* chat = GlobalChat()) chat->RequestInputFocus();
    } else if (m_nEnterArg == STATE_PASSWORD && m_nSelectedRoom != 0 &&
               !gui::Text("gui_roomlist_pw_text").empty()) {
        JoinRoom();
    }
    return 1;
}

// ---- The player's model ----

void CStageRoomlist::BuildPlayerModel() {
    // Without a loaded view the old model is dropped. Without a selected character or a list node,
    // the checks below leave the present model alone.
    if (!View().IsLoaded()) {
        ReleasePlayerModel();
        return;
    }
    const CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    if (own == nullptr || own->GetCharacterNumber() == -1) return;
    OrvoNode* list = lobbyscene::FindNode(*this, "roomlist_list_node");
    OrvoNode* place = lobbyscene::FindNode(*this, "player_roomlist_node");
    if (list == nullptr) return;
    uint32_t objects[kEquipSlotCount] = {}, base[kEquipSlotCount] = {};
    for (int i = 0; i < kEquipSlotCount; ++i) {
        objects[i] = own->GetEquippedObject(i);
        base[i] = own->GetDefaultItem(i);
    }
    // Taken before the call because release() empties the pointer, and C++ does not fix the order
    // in which arguments are evaluated. Only the first build gets the idle clips.
    const bool first = m_pPlayerModel == nullptr;
    // The present model is handed over and the returned one owned instead, so after this line only
    // m_pPlayerModel may be used, not an older raw pointer.
    m_pPlayerModel.reset(CGUICharacter::BuildFromObjects(m_pPlayerModel.release(), objects, base,
                                                         first ? &m_IdleAnims : nullptr));
    if (m_pPlayerModel == nullptr) return;
    // A model that already has a parent is not attached a second time. The position is copied on
    // each build, and without the place node the model keeps its own.
    if (m_pPlayerModel->GetParent() == nullptr) list->AddChild(m_pPlayerModel.get());
    if (place != nullptr) m_pPlayerModel->SetMatrix(place->GetMatrix());
}

void CStageRoomlist::ReleasePlayerModel() {
    // Harmless when there is no model, so the destructor, Release and BuildPlayerModel can each
    // call it without a check.
    m_pPlayerModel.reset();
}

// ---- Frames, matches and release ----

void CStageRoomlist::Update() {
    if (!View().IsLoaded()) return;
    if (IsEventChannel()) {
        StepEventChannel();
    } else if (m_nRefreshCountdown == 0) {
        RequestPage(m_nFilter, uint8_t(m_nPage));
        // RequestPage restarts the countdown only when its gate is open. Setting it here too means
        // a dropped request is tried again after a full interval, not on each frame.
        m_nRefreshCountdown = kRefreshFrames;
    } else if (m_nRefreshCountdown < 0) {
        m_nRefreshCountdown = kRefreshFrames;
    } else if (m_nEnterArg == STATE_LIST) {
        // Counts down only in the list state. In other states the value holds, yet a 0 set on
        // arrival still sends its request at once through the branch above.
        --m_nRefreshCountdown;
    }
    StepCarousel();
    StepPasswordBox();
}

void CStageRoomlist::OnGameStart() {
    const int32_t mode = SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
    const bool replay = SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
    // ResumeCB tests the same modes before it restores the camera; the two conditions have to be
    // changed together.
    if (mode == MODE_PRACTICE || mode == MODE_MISSION || mode == MODE_QUEST || replay)
        lobbyscene::SaveGuiCamera(View(), m_SavedCamera);
}

void CStageRoomlist::ResumeCB() {
    const int32_t mode = SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
    const bool replay = SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
    CGuiStateView& state = View();
    if ((mode == MODE_PRACTICE || mode == MODE_MISSION || mode == MODE_QUEST || replay)) {
        // Restored only if the player left from this stage; otherwise the saved camera belongs to
        // an earlier visit.
        if (state.PreviousMainStage() == STAGE_ROOMLIST) lobbyscene::RestoreGuiCamera(View(), m_SavedCamera);
        // The room the player asked for was refused while the screens were away: said once.
        const CGuiStateView::CJoinFailure failure = state.TakeJoinFailure();
        if (failure.m_bPending) OnMSG_Room_JoinFailed(failure.m_Value, failure.m_Code);
    }
    // Asks for a fresh page on the next Update. The gate is opened as well, since an answer due
    // while the screens were away may not have come.
    m_nRefreshCountdown = 0;
    m_bPageRequestAllowed = true;
}

void CStageRoomlist::Release() {
    ReleasePlayerModel();
    BuildMapPreview(true);
}
