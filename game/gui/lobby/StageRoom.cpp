// The waiting room: construction and its handler table, creation, entering, the camera's
// arrival, the frame step (ground change, latency, auto-ready, title, exit button, password
// mirror, co-op hints), the room buttons, keys, role tips and co-op hints, and the release.

#include "gui/lobby/StageRoom.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/lobby/LobbyScene.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoomPanels.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/LobbyWidgets.h"
#include "gui/shared/PlayerTag.h"
#include "gui/shared/ProfileFile.h"
#include "gui/shared/RoomModes.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StagePicking.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "net/KOGClient.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

using namespace lobbygui;

namespace {

// OnEnter clears the first group and sets the second bit on every entry, whichever state it is
// given. The arrived bit is added only for STATE_IN_ROOM, once the camera has stopped.
constexpr uint32_t kEnterClearedBits = 0x200000 | 0x1000000 | 0x4000000;
constexpr uint32_t kEnterSetBit = 0x8000000;
constexpr uint32_t kArrivedBit = 0x2000000;

// Hidden in the event lobby, where the account's event data fixes the position, and shown in the
// others. The widget gui_room_main_event goes the opposite way, so OnEnter must set both in each
// branch.
const char* const kRoleWidgets[] = {
    "gui_room_role_label_attacker",  "gui_room_role_label_helper",  "gui_room_role_label_defender",
    "gui_room_role_button_attacker", "gui_room_role_button_helper", "gui_room_role_button_defender",
    "gui_room_main_change",          "gui_room_main_info",          "gui_room_main_invite"};

struct CRoleImages {
    const char* images[6];
};
// The row is the position sent to the server: 0 attacker, 1 helper, 2 defender. The columns follow
// kRoleTipWidgets, since RefreshRoleTip pairs image and widget by the same index; reorder both or
// neither.
const CRoleImages kRoleTips[3] = {
    {{"set:room_02 image:icon_0", "set:room_01 image:tital_0", "set:room_13 image:attacker_aim_0",
      "set:room_13 image:attacker_aim_1", "set:room_13 image:attacker_reward_0",
      "set:room_13 image:attacker_reward_1"}},
    {{"set:room_02 image:icon_1", "set:room_01 image:tital_1", "set:room_14 image:helper_aim_0",
      "set:room_14 image:helper_aim_1", "set:room_14 image:helper_reward_0",
      "set:room_14 image:helper_reward_1"}},
    {{"set:room_02 image:icon_2", "set:room_01 image:tital_2", "set:room_15 image:defender_aim_0",
      "set:room_15 image:defender_aim_1", "set:room_15 image:defender_reward_0",
      "set:room_15 image:defender_reward_1"}},
};
const char* const kRoleTipWidgets[6] = {"gui_room_role_icon",          "gui_room_role_title",
                                        "gui_room_role_aim_text_0",    "gui_room_role_aim_text_1",
                                        "gui_room_role_reward_text_0", "gui_room_role_reward_text_1"};

CRoomMatchHooks g_BuiltInMatchHooks;
// This pointer is not null at any time: a null given to SetRoomMatchHooks puts the built-in hooks
// back, so RoomMatchHooks can return a reference. Hooks set from outside are only borrowed and
// must outlive their use here.
CRoomMatchHooks* g_pMatchHooks = &g_BuiltInMatchHooks;

// Falls back to 60 when there are no settings or the rate is zero, so the hint times built from it
// stay above zero: 5 * 60 = 300 frames shown and 15 * 60 = 900 frames waited.
int32_t Fps() {
    return SETTINGS != nullptr && SETTINGS->GetFps() > 0 ? int32_t(SETTINGS->GetFps()) : 60;
}

// Returns -1 without a client. The result must be checked against 0 to kSeats - 1 before it
// indexes m_Seats.
int32_t OwnSeat() {
    return GAMECLIENT != nullptr ? GAMECLIENT->Room().GetOwnSeat() : -1;
}

bool IsOwnSeatReady() {
    return GAMECLIENT != nullptr && GAMECLIENT->Room().IsOwnSeatReady();
}

void SendCancelReady() {
    if (GAMECLIENT != nullptr) GAMECLIENT->SendCancelReady();
}

void SendReady() {
    if (GAMECLIENT != nullptr) GAMECLIENT->SendReady();
}

}  // namespace

CRoomMatchHooks& RoomMatchHooks() {
    return *g_pMatchHooks;
}

void SetRoomMatchHooks(CRoomMatchHooks* hooks) {
    g_pMatchHooks = hooks != nullptr ? hooks : &g_BuiltInMatchHooks;
}

// ---- Construction ----

CStageRoom::CStageRoom()
    : m_pSeatsPanel(std::make_unique<CRoomSeatsPanel>(*this)),
      m_pInfoPanel(std::make_unique<CRoomInfoPanel>(*this)),
      m_pPickingPanel(std::make_unique<CRoomPickingPanel>(*this)),
      m_pRolesPanel(std::make_unique<CRoomRolesPanel>(*this)) {
    static const CStageHandlerEntry<CStageRoom> kHandlers[] = {
        {"MC_exit", &CStageRoom::OnExit},         {"MC_ready", &CStageRoom::OnReady},
        {"MC_start", &CStageRoom::OnStart},       {"MC_pi_kickout", &CStageRoom::OnKickOut},
        {"MC_gi_pw", &CStageRoom::OnPasswordBox}, {"MBU_pi_add", &CStageRoom::OnAddFriend},
        {"MBU_invite", &CStageRoom::OnInvite},    {"IMEOn", &CStageRoom::OnImeOn},
        {"IMEOff", &CStageRoom::OnImeOff},
    };
    static const CStageHandlerEntry<CRoomSeatsPanel> kSeatsHandlers[] = {
        {"MC_change", &CRoomSeatsPanel::OnChange},
        {"MC_updateAI", &CRoomSeatsPanel::OnUpdateAI},
    };
    static const CStageHandlerEntry<CRoomInfoPanel> kInfoHandlers[] = {
        {"MC_gi", &CRoomInfoPanel::OnInfoOpen},
        {"MC_gi_close", &CRoomInfoPanel::OnInfoClose},
        {"MC_gi_change", &CRoomInfoPanel::OnInfoApply},
        {"MC_gi_map_l", &CRoomInfoPanel::OnMapLeft},
        {"MC_gi_map_r", &CRoomInfoPanel::OnMapRight},
        {"MC_gi_mode_l", &CRoomInfoPanel::OnModeLeft},
        {"MC_gi_mode_r", &CRoomInfoPanel::OnModeRight},
        {"MC_gi_map_random", &CRoomInfoPanel::OnMapRandom},
        {"LSA_change_num", &CRoomInfoPanel::OnChangeNumber},
    };
    static const CStageHandlerEntry<CRoomPickingPanel> kPickingHandlers[] = {
        {"MC_pi_close", &CRoomPickingPanel::OnPlayerPanelClose},
        {"MC_pi_change", &CRoomPickingPanel::OnPlayerPanelChange},
        {"MC_pi_whisper", &CRoomPickingPanel::OnPlayerPanelWhisper},
        {"MC_pi_usecard", &CRoomPickingPanel::OnUseCard},
    };
    // The three ML_ events share one handler, because hiding the tip does not depend on which role
    // button the mouse left.
    static const CStageHandlerEntry<CRoomRolesPanel> kRolesHandlers[] = {
        {"MBU_attacker", &CRoomRolesPanel::OnAttacker},
        {"ME_attacker", &CRoomRolesPanel::OnAttackerEnter},
        {"ML_attacker", &CRoomRolesPanel::OnRoleLeave},
        {"MBU_helper", &CRoomRolesPanel::OnHelper},
        {"ME_helper", &CRoomRolesPanel::OnHelperEnter},
        {"ML_helper", &CRoomRolesPanel::OnRoleLeave},
        {"MBU_defender", &CRoomRolesPanel::OnDefender},
        {"ME_defender", &CRoomRolesPanel::OnDefenderEnter},
        {"ML_defender", &CRoomRolesPanel::OnRoleLeave},
        {"CoopTipsEnter", &CRoomRolesPanel::OnCoopTipsEnter},
        {"CoopTipsLeave", &CRoomRolesPanel::OnCoopTipsLeave},
    };
    // Each table holds methods of one class, so it is bound with the object they run on. All share
    // m_HandlerMap. The panels already exist here, as the initializer list made them before this
    // body runs.
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pSeatsPanel.get(), kSeatsHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pInfoPanel.get(), kInfoHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pPickingPanel.get(), kPickingHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pRolesPanel.get(), kRolesHandlers, m_HandlerMap);
}

// Seat and keeper models go first, together with the seats' tags, then the map preview's models.
CStageRoom::~CStageRoom() {
    DeleteSeatModels();
    for (auto& model : m_pMapPreview) model.reset();
}

// ---- Creation and entering ----

void CStageRoom::OnCreate() {
    CStageBase::OnCreate();
    m_nPanelUserId = -1;
    m_SeatAnims.Clear();
    // Each entry names the one that follows it, which makes closed loops: 0 to 3 rest, 4 waits and
    // leads back to 0; 10 to 14 rest and 15 leads back to 10; 20 to 25 rest and 26 leads back to
    // 20. The ready entries 6 and 16 follow themselves. A new entry must keep its loop closed.
    const struct {
        int32_t index;
        const char* name;
        int32_t next;
    } seatAnims[] = {{0, "rest_w03", 1},   {1, "rest_w03", 2},   {2, "rest_w03", 3},   {3, "rest_w03", 4},
                     {4, "waiting", 0},    {6, "ready_w", 6},    {10, "rest_w", 11},   {11, "rest_w", 12},
                     {12, "rest_w", 13},   {13, "rest_w", 14},   {14, "rest_w", 15},   {15, "waiting", 10},
                     {16, "ready_b", 16},  {20, "rest_w02", 21}, {21, "rest_w02", 22}, {22, "rest_w02", 23},
                     {23, "rest_w02", 24}, {24, "rest_w02", 25}, {25, "rest_w02", 26}, {26, "waiting", 20}};
    for (const auto& a : seatAnims) m_SeatAnims.Append(CGUIAnimEntry(a.index, OrvoString(a.name), a.next));
    m_KeeperAnims.Clear();
    m_KeeperAnims.Append(CGUIAnimEntry(0, OrvoString("GK_noaction"), 0));
    gui::SetMaxLength("gui_room_gi_master_pw_text", 31);
    // The captain's new password is masked as it is typed.
    ZURIRURI::CEditboxWidget(gui::Widget("gui_room_gi_master_pw_text")).SetTextMasked(true);
    gui::Show("gui_room_event", false);
    // Forgotten, not deleted: an earlier opening's models went with Release or with its scene.
    for (auto& model : m_pMapPreview) (void)model.release();
    m_nMapChangeState = 0;
    for (int i = 0; i < 4; ++i) {
        // The stored index counts from 0 while the tip widgets count from 1. ShowCreateCoopTip
        // makes the same step, so index 0 belongs to gui_room_create_coop1.
        gui::SetUserData(gui::Named("gui_room_coop_empty%d", i), uintptr_t(i));
        SetReadOnlyBox(gui::Named("gui_room_coop_tips_%d_text", i + 1));
        gui::Widget(gui::Named("gui_room_create_coop%d", i + 1)).SetZOrderingEnabled(true);
    }
    for (int i = 0; i < kSeats; ++i) SetReadOnlyBox(gui::Named("gui_room_coop_%d_text", i));
    // The title takes a second line for a long name; nobody types into it.
    SetReadOnlyBox("gui_room_title");
    gui::SetProperty("gui_room_player_num_combox__auto_button__", "DisabledImage",
                     "set:itemstore_04 image:arrow_up_gray");
}

// The room is entered in two steps. STATE_ENTERING resets the room's state and hides the widgets
// while the camera travels; OnCameraAnimaionOver then changes to STATE_IN_ROOM, which brings
// widgets and chat back. The lines outside the two branches run for any argument.
void CStageRoom::OnEnter(int argument) {
    if (CChatPanel* chat = GlobalChat()) chat->SetPlacementMode(1);
    EnableGlobalChat(false);
    ORVO_Print("CStageRoom:SetState %d", argument);
    CStageBase::OnEnter(argument);
    CGuiStateView& state = View();
    state.ClearOverlayBits(kEnterClearedBits);
    state.SetOverlayBits(kEnterSetBit);
    m_pPickingPanel->ShowCardButtons(false);
    m_pRolesPanel->ShowCoopHint(-1, false);
    m_nCoopHintShowFrames = 0;
    m_nCoopHintWaitFrames = 0;
    if (argument == STATE_ENTERING) {
        // An exit still awaited from an earlier stay is ended here; otherwise OnExit's Begin would
        // take the first click in the new room for a repeat.
        m_ExitRequest.End(View());
        ShowWidgetChildren(View(), OrvoString("gui_room"), false);
        // These three panels are hidden by name as well, since each is opened by its own event and
        // must not be carried over from the room before.
        for (const char* name : {"gui_room_event", "gui_room_pi", "gui_room_gi"}) gui::Show(name, false);
        m_nMapChangeState = 0;
        m_nKickPending = 0;
        if (GAMECLIENT != nullptr) GAMECLIENT->m_GameInitDone = false;
        // -1 means idle: Update counts this lock down only from 0 upwards.
        m_nPlayerNumLock = -1;
        m_bAutoReadySaved = false;
        m_bInMatch = false;
        // Counted only in the event lobby, one per frame step, so the exit button there stays grey
        // until the thirtieth step has brought it to 0.
        m_nExitLock = 30;
        m_pInfoPanel->RefreshPlayerNumCombo();
        if (Lobby_IsEventLobby()) {
            m_nRole = Lobby_EventAccount().position;
            for (const char* name : kRoleWidgets) gui::Show(name, false);
            gui::Show("gui_room_main_event", true);
        } else {
            m_strRoleIniPath = GameApp() != nullptr ? GameApp()->GetUserDataFolder() : u"";
            if (!m_strRoleIniPath.empty()) m_strRoleIniPath += u"/role.ini";
            // The position is stored under the local character's id, so each character keeps its
            // own. Without system info the key is -1.
            const int32_t character = SYSTEMINFO != nullptr ? SYSTEMINFO->GetLocalCharacterId() : -1;
            const std::string role = platform::Utf16ToUtf8(ProfileFile_Read(
                m_strRoleIniPath, "RoleInfo", platform::Utf8ToUtf16(std::to_string(character)), u"1", 40));
            // The conversion is unsigned, so the range check has to follow it: a stored 7 is above
            // 2 and becomes 1, and a stored -1 wraps round, comes back negative after the cast and
            // also becomes 1.
            m_nRole = int32_t(std::strtoul(role.c_str(), nullptr, 10));
            // Only a position the server knows is sent; anything else the file holds is the default.
            if (m_nRole < 0 || m_nRole > 2) m_nRole = 1;
            for (const char* name : kRoleWidgets) gui::Show(name, true);
            gui::Show("gui_room_main_event", false);
        }
        // Sent after both branches, so the server learns the position whether it came from the
        // event data or from the file.
        if (GAMECLIENT != nullptr) GAMECLIENT->SendPosition(uint32_t(m_nRole));
        m_bRoleTipShown = false;
        m_pRolesPanel->ShowCreateCoopTip(-1, false);
    } else if (argument == STATE_IN_ROOM) {
        EnableGlobalChat(true);
        // This shows every child at once, including panels that must start closed. The hiding
        // calls below therefore have to come after it.
        ShowWidgetChildren(View(), OrvoString("gui_room"), true);
        gui::Show("gui_room_pi", false);
        gui::Show("gui_room_gi", false);
        m_nInfoPanelOpen = 0;
        state.SetOverlayBits(kArrivedBit);
        m_pRolesPanel->ShowCreateCoopTip(-1, false);
        // Puts the tip back in line with m_bRoleTipShown, because showing all the children has
        // just revealed it regardless of that flag.
        m_pRolesPanel->RefreshRoleTip();
    }
    gui::Show("gui_room_event", false);
    // Deliberately stores the opposite of the box. StepPasswordMirror acts only on a difference,
    // so the next frame step is bound to set both password widgets. With the box checked this
    // holds false, the step sees true and shows the text field.
    m_bPasswordBoxShown = !gui::IsChecked("gui_room_gi_master_pw");
}

// Only camera 0 counts. After STATE_ENTERING it completes the arrival, and after
// STAGEENTER_LEAVING it does the clearing up; in any other state the end of the animation changes
// nothing.
void CStageRoom::OnCameraAnimaionOver(int camera) {
    if (camera != 0) return;
    ORVO_Print("---CStageRoom:OnCameraAnimaionOver %d\n", m_nEnterArg);
    CGuiStateView& state = View();
    if (m_nEnterArg == STATE_ENTERING) {
        EnableAutoReady(true);
        // The countdown starts in full on arrival, so time spent on the camera's way is not taken
        // from the player.
        m_nAutoReadyCountdown = kAutoReadyFrames;
        if (Lobby_IsEventLobby()) AddSystemLine(Lobby_EventAccount().text);
        // The room list is told that its room was left and made inactive before the room takes its
        // arrived state. Visibility is applied last, when both stages have their final state.
        state.ChangeStage(STAGE_ROOMLIST, CRoomlistView::STATE_ROOM_LEFT);
        state.SetStageActive(STAGE_ROOMLIST, false);
        state.ChangeStage(STAGE_ROOM, STATE_IN_ROOM);
        state.ApplyStageVisibility();
        // The hint comes after the stage change, because OnEnter hides all hints and zeroes both
        // hint counters. Mode 18 speaks from seat 2, the other co-op modes from seat 1.
        if (IsCoopMode())
            m_pRolesPanel->ShowCoopHint(m_RoomInfo.mode == 18 ? 2 : 1, true);
        else
            m_pRolesPanel->ShowCoopHint(-1, false);
    } else if (m_nEnterArg == STAGEENTER_LEAVING) {
        BuildKeeperModels(true);
        BuildMapPreview(true);
        m_PeerLatency.clear();
    }
}

// ---- The frame step ----

void CStageRoom::Update() {
    // A room whose players never come has no seat for the player, and no start or ready button:
    // that is told as a stalled wait.
    const bool inRoom = (m_nEnterArg == STATE_ENTERING || m_nEnterArg == STATE_IN_ROOM) && !m_bInMatch;
    m_PlayersWait.StepAndTell(View(), inRoom && !Lobby_IsEventLobby() && !OwnPlayerListed());
    // Runs before StepAutoReady, since the end of a ground change can switch auto-ready on and the
    // countdown then takes part in the same frame.
    StepGroundChange();
    UpdatePeerLatency();
    // Only seats held by people count down, and they stop at 0; computer players keep their value.
    for (CRoomSeat& seat : m_Seats)
        if (seat.occupied && !seat.ai && seat.joinDelay > 0) --seat.joinDelay;
    StepAutoReady();
    StepTitle();
    // The combo is refreshed once, on the step that reaches 0; the following step moves on to -1
    // and the lock rests. A lock of 2 goes 1, then 0 with the refresh, then -1.
    if (m_nPlayerNumLock >= 0) {
        --m_nPlayerNumLock;
        if (m_nPlayerNumLock == 0) m_pInfoPanel->RefreshPlayerNumCombo();
    }
    StepExitButton();
    StepPasswordMirror();
    m_pRolesPanel->StepCoopHints();
}

// A ground change runs through m_nMapChangeState: 1 waits for the running animation to stop, then
// swaps the models and plays it again; 2 waits for that second run and returns to 0. The else
// keeps it to one transition a step, so state 2 is first tested after the new run has begun.
void CStageRoom::StepGroundChange() {
    OrvoNode* node = lobbyscene::FindNode(*this, "room_node");
    if (m_nMapChangeState == 1 && lobbyscene::IsAnimationStopped(node, "room_groundinfo")) {
        BuildMapPreview(false);
        BuildKeeperModels(false);
        stagekit::PlayAnimation(node, "room_groundinfo", true, -0.5f);
        m_nMapChangeState = 2;
    } else if (m_nMapChangeState == 2 && lobbyscene::IsAnimationStopped(node, "room_groundinfo")) {
        m_nMapChangeState = 0;
        // Gives auto-ready back the value it had before the change, or switches it on when none
        // was saved.
        EnableAutoReady(m_bAutoReadySaved ? m_bAutoReadyBefore : true);
        m_pInfoPanel->RefreshInfoPanel(false);
    }
}

// Sends the ready request for a player who does nothing until the countdown ends. For the captain
// outside the event lobby the same request starts the match. The countdown is refilled while
// auto-ready is off or the own seat is already ready.
void CStageRoom::StepAutoReady() {
    if (!m_bAutoReady || IsOwnSeatReady()) {
        m_nAutoReadyCountdown = kAutoReadyFrames;
        return;
    }
    const int32_t own = OwnSeat();
    // The range is tested first, so the seat is read only with a valid index; captain depends on
    // this result in the same way.
    const bool seated = own >= 0 && own < kSeats && m_Seats[own].occupied;
    const bool captain = seated && m_Seats[own].captain;
    const bool eventLobby = Lobby_IsEventLobby();
    const bool startEnabled = gui::IsEnabled("gui_room_main_start");
    if (m_nAutoReadyCountdown == 0 && seated) {
        if (captain && eventLobby) {
            SendReady();
        } else if (captain) {
            // At zero the captain sends only if Start is open, then closes it at once so that the
            // next step cannot send again.
            if (startEnabled) {
                SendReady();
                gui::Enable("gui_room_main_start", false);
            }
        } else {
            // The seat change is closed together with the ready request, just as OnReady does for
            // a click.
            gui::Enable("gui_room_main_change", false);
            SendReady();
        }
    }
    const int32_t c = m_nAutoReadyCountdown;
    // The captain announces the last seconds in the room chat at 150, 120, 90, 60 and 30, which
    // gives 5, 4, 3, 2, 1. The value is taken before this step's decrement, so each number is sent
    // once per countdown.
    if (c % 30 == 0 && c <= 150 && c > 0 && !eventLobby && captain && startEnabled) {
        ORVO_Print("--------------------------------%d\n", c / 30);
        SendRoomChat(GuiText_Format(GuiText(2168), {c / 30}));
    }
    // An ordinary player's countdown passes from 0 to -1 after sending and rests there, so the
    // request is not repeated every frame. The refill at the top ends the rest once the seat is
    // ready or auto-ready is switched off.
    if (m_nAutoReadyCountdown < 0) return;
    if (!seated) {
        m_nAutoReadyCountdown = kAutoReadyFrames;
    } else if (captain && eventLobby) {
        if (--m_nAutoReadyCountdown < 0) m_nAutoReadyCountdown = kAutoReadyFrames;
    } else if (captain) {
        // The button is asked again instead of using startEnabled, because the send above may have
        // closed it in this very step. While it is closed the countdown is held at
        // kCaptainHoldFrames.
        if (!gui::IsEnabled("gui_room_main_start"))
            m_nAutoReadyCountdown = kCaptainHoldFrames;
        else
            --m_nAutoReadyCountdown;
    } else if (m_Seats[own].ready) {
        m_nAutoReadyCountdown = kAutoReadyFrames;
    } else {
        --m_nAutoReadyCountdown;
    }
}

// The title is rebuilt on every frame step, so changes to the room's record need no refresh call
// of their own.
void CStageRoom::StepTitle() {
    // The bonus goes on both numbers, so a full room still reads as full: 2 of 2 with a bonus of 3
    // shows as 5/5.
    const int32_t bonus = roommodes::TitleBonus(m_RoomInfo.mode);
    const int32_t nameText = roommodes::NameText(m_RoomInfo.mode);
    gui::SetText(
        "gui_room_title",
        GuiText_Format(u"[%d]%s[%s][%d/%d]%s", {m_RoomInfo.roomNumber, m_RoomInfo.name,
                                                nameText != 0 ? GuiText(nameText) : std::u16string(),
                                                m_RoomInfo.playerCount + bonus, m_RoomInfo.userLimit + bonus,
                                                m_RoomInfo.passworded ? GuiText(2169) : std::u16string()}));
}

void CStageRoom::StepExitButton() {
    if (!Lobby_IsEventLobby()) {
        gui::Enable("gui_room_main_exit", true);
        return;
    }
    if (m_nExitLock > 0) --m_nExitLock;
    // In the event lobby a full room keeps the exit closed even after the lock has run out; it
    // opens again when the player count no longer equals the limit.
    gui::Enable("gui_room_main_exit", m_nExitLock == 0 && m_RoomInfo.playerCount != m_RoomInfo.userLimit);
}

// Polls the check box and touches the widgets only when it changed. Checked shows and raises the
// text field; unchecked shows the disabled picture in its place.
void CStageRoom::StepPasswordMirror() {
    const bool checked = gui::IsChecked("gui_room_gi_master_pw");
    if (checked == m_bPasswordBoxShown) return;
    m_bPasswordBoxShown = checked;
    gui::Show("gui_room_gi_master_pw_disable", !checked);
    gui::Show("gui_room_gi_master_pw_text", checked);
    if (checked) gui::Raise("gui_room_gi_master_pw_text");
}

// Two counters take turns: one while a hint shows, one while none does. At 60 frames a second a
// hint stays 300 steps, the next step hides it and starts the wait of 900, and the step that finds
// 1 left shows the next hint, 1200 steps after the last.
void CRoomRolesPanel::StepCoopHints() {
    if (!m_Stage.IsCoopMode()) return;
    if (m_Stage.m_nCoopHintShowFrames > 0) {
        --m_Stage.m_nCoopHintShowFrames;
    } else if (m_Stage.m_nCoopHintWaitFrames == 0) {
        ShowCoopHint(-1, false);
        m_Stage.m_nCoopHintWaitFrames = 15 * Fps();
    }
    if (m_Stage.m_nCoopHintWaitFrames > 0) {
        const bool due = m_Stage.m_nCoopHintWaitFrames == 1;
        --m_Stage.m_nCoopHintWaitFrames;
        if (due) ShowCoopHint(m_Stage.m_RoomInfo.mode == 18 ? 2 : 1, true);
    }
}

// ---- Buttons ----

bool CStageRoom::IsOwnSeatValid() const {
    const int32_t own = OwnSeat();
    return own >= 0 && own < kSeats && m_Seats[own].occupied;
}

bool CStageRoom::IsOwnCaptain() const {
    return IsOwnSeatValid() && m_Seats[OwnSeat()].captain;
}

// Looks in the client's own slot records, not in m_Seats, so it can tell that the server has not
// listed the player yet. Without a client the answer is false.
bool CStageRoom::OwnPlayerListed() {
    if (GAMECLIENT == nullptr) return false;
    const int32_t own = GAMECLIENT->Room().m_nOwnSlot;
    return own >= 0 && own < int32_t(std::size(GAMECLIENT->Room().m_Slots)) &&
           GAMECLIENT->Room().m_Slots[own].inUse;
}

bool CStageRoom::IsCoopMode() const {
    return roommodes::IsCoop(m_RoomInfo.mode);
}

// The captain's grey Start says why, once for each reason, in the room's chat: a co-op room
// counts only its human players, which a player alone in it cannot tell from the screen.
void CStageRoom::TellStartReason(int32_t readyCount) {
    // The player count leaves out computer players (CountPlayers), so 3 people in a room for 4
    // give one missing player, whoever fills the last seat.
    const int32_t missing = m_RoomInfo.userLimit - m_RoomInfo.playerCount;
    std::string reason;
    if (missing > 0) {
        reason = "Start waits for " + std::to_string(missing) + " more player" + (missing == 1 ? "" : "s") +
                 " (" + std::to_string(m_RoomInfo.playerCount) + " of " +
                 std::to_string(m_RoomInfo.userLimit) + " here" +
                 (IsCoopMode() ? "; computer players do not count" : "") +
                 "): invite a friend, or log a second game on.";
    } else {
        // The captain does not count among those to be ready, hence the count less one: in a room
        // of 4 the text reads, for example, 2 of 3 ready.
        reason = "Start waits until every player is ready (" + std::to_string(readyCount) + " of " +
                 std::to_string(m_RoomInfo.playerCount - 1) + " ready).";
    }
    // ApplyButtonRule may come here many times with the same numbers; comparing the finished text
    // keeps the chat to one line per change. The rule clears the stored text when Start opens, so
    // the same reason can be told again later.
    if (reason == m_strStartReason) return;
    m_strStartReason = reason;
    AddChatLine(u"", platform::Utf8ToUtf16(reason), CChatPanel::TYPE_SYSTEM);
}

// Sets the start, ready and change buttons from the own seat. The event lobby has only the ready
// button, a player without a seat has none of them, the captain has Start, and the others have
// ready.
void CStageRoom::ApplyButtonRule(int32_t readyCount) {
    const int32_t own = OwnSeat();
    const bool hasSeat = own >= 0 && own < kSeats;
    if (Lobby_IsEventLobby()) {
        gui::Show("gui_room_main_start", false);
        gui::Show("gui_room_main_ready", hasSeat);
        if (hasSeat) gui::SetChecked("gui_room_main_ready", m_Seats[own].ready);
        return;
    }
    if (!hasSeat) {
        gui::Show("gui_room_main_start", false);
        gui::Show("gui_room_main_ready", false);
        gui::Enable("gui_room_main_change", false);
        return;
    }
    if (m_Seats[own].captain) {
        gui::Show("gui_room_main_start", true);
        gui::Show("gui_room_main_ready", false);
        gui::Show("gui_room_player_num_tital", true);
        // Start needs a full room with everyone but the captain ready: with 4 of 4 players,
        // readyCount must be 3.
        if (m_RoomInfo.playerCount != m_RoomInfo.userLimit || readyCount != m_RoomInfo.playerCount - 1) {
            gui::Enable("gui_room_main_start", false);
            // The captain's ready request is what asks for the start, so it is withdrawn when the
            // conditions no longer hold.
            if (IsOwnSeatReady()) SendCancelReady();
            TellStartReason(readyCount);
        } else {
            // Even with all players ready, Start stays closed until no computer player is pending.
            gui::Enable("gui_room_main_start", m_PendingAIIds.empty());
            m_strStartReason.clear();
        }
        gui::Enable("gui_room_main_change", true);
        return;
    }
    gui::Show("gui_room_main_start", false);
    gui::Show("gui_room_main_ready", true);
    gui::SetChecked("gui_room_main_ready", m_Seats[own].ready);
    // Only opened here. A ready player's button was closed where the request was sent and must
    // stay so until the ready state is withdrawn.
    if (!m_Seats[own].ready) gui::Enable("gui_room_main_change", true);
    // The others cannot change the number of players, but its box still needs the word that says
    // what it counts.
    gui::Show("gui_room_player_num_tital", true);
}

// Changes only the switch. The countdown is refilled by StepAutoReady on a step that finds it off,
// so off and on again between two steps leaves the countdown as it was.
void CStageRoom::EnableAutoReady(bool on) {
    ORVO_Print("----EnableAutoReady:%d\n", on ? 1 : 0);
    m_bAutoReady = on;
}

int32_t CStageRoom::CountPlayers() const {
    int32_t n = 0;
    for (const CRoomSeat& seat : m_Seats) n += seat.occupied && !seat.ai ? 1 : 0;
    return n;
}

// The title, the event lobby's exit button and the start rule all read this count, so it must be
// renewed whenever the seats change.
void CStageRoom::RecountPlayers() {
    m_RoomInfo.playerCount = CountPlayers();
}

// Writes only the entries of seats held by people and leaves the rest as they were. The caller
// must therefore fill the array beforehand, with zeros or with values it wants kept.
void CStageRoom::GetMemberCharIds(int32_t ids[kSeats]) const {
    for (int n = 0; n < kSeats; ++n)
        if (m_Seats[n].occupied && !m_Seats[n].ai) ids[n] = m_Seats[n].avatar.CharacterId();
}

void CStageRoom::FillPlayerIds(uint32_t ids[kSeats]) {
    int32_t members[kSeats] = {};
    // The caller's ids are copied in first, so those of empty seats and computer players come back
    // unchanged.
    for (int n = 0; n < kSeats; ++n) members[n] = int32_t(ids[n]);
    GetMemberCharIds(members);
    for (int n = 0; n < kSeats; ++n) ids[n] = uint32_t(members[n]);
}

void CStageRoom::WhisperTo(const std::u16string& name) {
    if (CChatPanel* chat = GlobalChat()) chat->SetWhisperTarget(name);
}

void CStageRoom::SendRoomChat(const std::u16string& text) {
    CChatPanel* chat = GlobalChat();
    // A text the table lacks says nothing: no empty line goes to the room's players.
    if (chat == nullptr || text.empty()) return;
    int32_t members[kSeats] = {};
    GetMemberCharIds(members);
    uint32_t recipients[kSeats] = {};
    for (int n = 0; n < kSeats; ++n) recipients[n] = uint32_t(members[n]);
    // Two bytes for each UTF-16 unit, held to 254 so that the length fits the uint8_t and stays
    // even: 100 units give 200 bytes, while 200 units would give 400 and are cut to 254, which is
    // 127 whole units.
    const size_t bytes = std::min<size_t>(2 * text.size(), 254);
    chat->SendChat(CChatPanel::TYPE_NOTICE, text, uint8_t(bytes), recipients);
}

// ---- Handlers ----

bool CStageRoom::OnExit(const ORVOGUI::CEventArgs& args) {
    // The server's confirmation leaves the room (ProcessKickOut); nothing changes before it, and
    // a second click while it is awaited asks nothing more.
    if (gui::IsLeftClick(args) && GAMECLIENT != nullptr && m_ExitRequest.Begin(View()))
        GAMECLIENT->ExitRoom();
    return true;
}

// Works as a switch on the state the client holds, not on the button's picture. The seat change is
// open only while the player is not ready. In the event lobby the click is ignored.
bool CStageRoom::OnReady(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || Lobby_IsEventLobby()) return true;
    if (IsOwnSeatReady()) {
        gui::Enable("gui_room_main_change", true);
        SendCancelReady();
    } else {
        gui::Enable("gui_room_main_change", false);
        SendReady();
    }
    return true;
}

bool CStageRoom::OnStart(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // The server gets the same ready request as from any other player. Start is closed at once
    // against a second click, and ApplyButtonRule opens it again if the conditions still hold.
    SendReady();
    gui::Enable("gui_room_main_start", false);
    return true;
}

bool CStageRoom::OnKickOut(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || GAMECLIENT == nullptr) return true;
    const uintptr_t slot = gui::EventUserData(args);
    const KOGRoomSlot* record =
        slot < uintptr_t(kSeats) ? GAMECLIENT->Room().GetRoomSlot(uint32_t(slot)) : nullptr;
    // The kick acts on the player the panel was opened for: a slot that another player took
    // meanwhile, or that is empty, asks nothing.
    if (record == nullptr || int32_t(record->userId) != m_nPanelUserId) return true;
    m_nKickTargetUserId = int32_t(record->userId);
    GAMECLIENT->KickOutSlot(uint32_t(slot));
    return true;
}

// Nothing to do on the click itself: StepPasswordMirror reads the box on the next frame step.
bool CStageRoom::OnPasswordBox(const ORVOGUI::CEventArgs&) {
    return true;
}

bool CStageRoom::OnAddFriend(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const uintptr_t seat = gui::EventUserData(args);
    // The seat number comes from the widget, so it is checked before it is used as an index; an
    // empty seat adds nobody.
    if (seat >= uintptr_t(kSeats) || !m_Seats[seat].occupied) return true;
    if (CFriendListView* friends = View().GetStageAs<CFriendListView>(STAGE_FRIEND_LIST))
        friends->AddFriend(uint32_t(m_Seats[seat].avatar.CharacterId()), 0);
    return true;
}

bool CStageRoom::OnInvite(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Both steps are needed before leaving for the player list: the first withdraws a ready state
    // already given, the second stops the countdown from giving it again while the player is
    // inviting.
    SendCancelReady();
    EnableAutoReady(false);
    View().ChangeStage(STAGE_PLAYER_LIST, CPlayerListView::ENTER_FROM_ROOM);
    return true;
}

// ---- Positions and role tips ----

void CRoomRolesPanel::ChoosePosition(int32_t position) {
    // A ready player's position is fixed; the ready state has to be withdrawn before another one
    // is accepted.
    if (IsOwnSeatReady()) return;
    m_Stage.m_nRole = position;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendPosition(uint32_t(position));
}

bool CRoomRolesPanel::OnAttacker(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ChoosePosition(0);
    return true;
}

bool CRoomRolesPanel::OnHelper(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ChoosePosition(1);
    return true;
}

bool CRoomRolesPanel::OnDefender(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ChoosePosition(2);
    return true;
}

void CRoomRolesPanel::SetRoleTip(bool shown, int32_t role) {
    m_Stage.m_bRoleTipShown = shown;
    // Hiding keeps the last role, so the 0 passed by OnRoleLeave does not count as a choice of
    // attacker.
    if (shown) m_Stage.m_nRoleTipRole = role;
    RefreshRoleTip();
}

bool CRoomRolesPanel::OnAttackerEnter(const ORVOGUI::CEventArgs&) {
    SetRoleTip(true, 0);
    return true;
}

bool CRoomRolesPanel::OnHelperEnter(const ORVOGUI::CEventArgs&) {
    SetRoleTip(true, 1);
    return true;
}

bool CRoomRolesPanel::OnDefenderEnter(const ORVOGUI::CEventArgs&) {
    SetRoleTip(true, 2);
    return true;
}

bool CRoomRolesPanel::OnRoleLeave(const ORVOGUI::CEventArgs&) {
    SetRoleTip(false, 0);
    return true;
}

void CRoomRolesPanel::RefreshRoleTip() {
    gui::Show("gui_room_role", m_Stage.m_bRoleTipShown);
    // The range check protects the three-row picture table; with a role outside 0 to 2 the panel
    // keeps its former pictures.
    if (!m_Stage.m_bRoleTipShown || m_Stage.m_nRoleTipRole < 0 || m_Stage.m_nRoleTipRole > 2) return;
    for (int i = 0; i < 6; ++i)
        gui::SetImage(kRoleTipWidgets[i], kRoleTips[m_Stage.m_nRoleTipRole].images[i]);
}

// ---- Co-op tips and hints ----

bool CRoomRolesPanel::OnCoopTipsEnter(const ORVOGUI::CEventArgs& args) {
    if (m_Stage.m_RoomInfo.mode != 1) ShowCreateCoopTip(int32_t(gui::EventUserData(args)), true);
    return true;
}

bool CRoomRolesPanel::OnCoopTipsLeave(const ORVOGUI::CEventArgs&) {
    if (m_Stage.m_RoomInfo.mode != 1) ShowCreateCoopTip(-1, false);
    return true;
}

void CRoomRolesPanel::ShowCreateCoopTip(int32_t index, bool show) {
    // Visits all four on each call, so showing one hides the others, and index -1 or a false show
    // hides them all.
    for (int i = 0; i < 4; ++i) gui::Show(gui::Named("gui_room_create_coop%d", i + 1), show && i == index);
}

// At most one bubble is open after a call: all seats but the chosen one are hidden, and -1 hides
// every one. True comes back only if a hint really appeared, which needs an occupied seat and a
// text in the table.
bool CRoomRolesPanel::ShowCoopHint(int32_t seat, bool show) {
    const int32_t chosen = show && seat >= 0 && seat < CStageRoom::kSeats ? seat : -1;
    bool shown = false;
    for (int n = 0; n < CStageRoom::kSeats; ++n) {
        const std::string bubble = gui::Named("gui_room_coop%d", n);
        if (n != chosen || !m_Stage.m_Seats[n].occupied) {
            gui::Show(bubble, false);
            continue;
        }
        // Which hint shows is no matter of play: the ordinary generator, never the match's.
        const int32_t first =
            m_Stage.m_RoomInfo.mode == 18 ? roommodes::kPartnerHintTexts : roommodes::kHintTexts;
        // The hint texts have consecutive numbers, so the remainder picks one from first to first
        // + kHintCount - 1.
        const std::u16string hint = GuiText(std::rand() % roommodes::kHintCount + first);
        // A hint the text tables lack says nothing: no empty bubble, no empty line in the chat.
        gui::Show(bubble, !hint.empty());
        if (hint.empty()) continue;
        gui::SetText(gui::Named("gui_room_coop_%d_text", n), hint);
        AddChatLine(m_Stage.m_Seats[n].avatar.Name(), hint, CChatPanel::TYPE_NORMAL);
        shown = true;
    }
    // The timers restart for a chosen seat even if it was empty or had no text, so the next try
    // comes after a full round.
    if (chosen != -1) {
        m_Stage.m_nCoopHintWaitFrames = 0;
        m_Stage.m_nCoopHintShowFrames = 5 * Fps();
    }
    return shown;
}

// ---- Keys, match start and release ----

int CStageRoom::OnKeyUp(ORVO_UEvent* event) {
    // A missing event counts as key 0 and then fails the test for the two Enter keys.
    const int key = event != nullptr ? event->key.scan_code : 0;
    if (Lobby_IsEventLobby() || m_nEnterArg != STATE_IN_ROOM || m_nMapChangeState != 0) return 1;
    if (key != kKeyReturn && key != kKeyPadEnter) return 1;
    // Enter belongs to an open panel or drop-down list first; the chat takes the focus only when
    // none of these is shown.
    for (const char* panel : {"gui_room_gi", "gui_room_pi", "gui_room_player_num_combox__auto_droplist__"})
        if (gui::IsShown(panel)) return 1;
    if (CChatPanel* chat = GlobalChat()) chat->RequestInputFocus();
    return 1;
}

void CStageRoom::OnGameStart() {
    if (SYSTEMINFO == nullptr || SYSTEMINFO->m_ModeType != MODE_NORMAL) return;
    lobbyscene::SaveGuiCamera(View(), m_CameraMatrix);
    // Auto-ready ends here, so no countdown can send a ready request into the running match.
    EnableAutoReady(false);
}

void CStageRoom::DeleteSeatModels() {
    for (CRoomSeat& seat : m_Seats) {
        // The tag goes while the seat still has its character; the model is dropped after it.
        DeleteTag(seat);
        seat.character.reset();
    }
    for (std::unique_ptr<CGUICharacter>& keeper : m_pKeeperModels) keeper.reset();
}

void CStageRoom::Release() {
    DeleteSeatModels();
    BuildMapPreview(true);
    if (m_RoomInfo.mapId == -1) BuildKeeperModels(true);
    lobbyscene::DestroyGroup("GoalKeeper");
    // Drops a ground change that was under way, so that StepGroundChange does not carry on with
    // models that are gone.
    m_nMapChangeState = 0;
}
