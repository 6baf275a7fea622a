// The waiting room's server events: players joining, leaving, updated and moving; the captain;
// the room's information and setting updates; leaving the room; the match start and the return
// after it; the peers' latency and the invitation record.

#include <cstring>

#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "gui/lobby/LobbyScene.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPanels.h"
#include "gui/lobby/StageRoomlist.h"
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
#include "kernel/print.h"
#include "lockstep/FrameSync.h"
#include "net/KOGClient.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

using namespace lobbygui;

namespace {

// The size of a name field in UTF-16 units, its ending zero included, so the longest name the room
// takes has 31 units.
constexpr size_t kNameUnits = 32;
constexpr size_t kRoomDataSize = 4;
// The calls skipped between two samples of a peer. An entry set to 10 counts down to 0 over ten
// calls and is sampled on the eleventh.
constexpr int32_t kLatencySamplePeriod = 10;

// Ties one bit of the GUI's overlay mask to the stage shown for it, so that a kicked player's open
// overlays can be found and closed.
struct COverlay {
    uint32_t bit;
    int32_t stage;
};
const COverlay kRoomOverlays[] = {{0x20, STAGE_STATUS},       {0x100, STAGE_ROOM_CLOTH},
                                  {0x200, STAGE_ROOM_SKILL},  {0x400, STAGE_ROOM_ITEM},
                                  {0x800, STAGE_MAILBOX},     {0x1000, STAGE_MESSAGE_ATTRIBUTE},
                                  {0x2000, STAGE_PLAYER_LIST}};
constexpr uint32_t kArrivedBit = 0x2000000;

int32_t OwnCharacterId() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->GetLocalCharacterId() : -1;
}

void SendCancelReady() {
    if (GAMECLIENT != nullptr) GAMECLIENT->SendCancelReady();
}

// Asks the network client's room, not m_Seats, so the answer does not depend on whether the seat
// view has been refreshed yet.
bool IsOwnSeatReady() {
    return GAMECLIENT != nullptr && GAMECLIENT->Room().IsOwnSeatReady();
}

std::u16string Cut(const std::u16string& text, size_t units) {
    return text.size() > units ? text.substr(0, units) : text;
}

}  // namespace

// ---- Seat records ----

void CStageRoom::FillSeatIcons(CRoomSeat& seat) const {
    // Without system info the seat keeps icon 0 at frame 2, and its emblems stay as they were.
    // Emblem kinds count from 1 and the array from 0, so kind 3 lands in emblems[2].
    seat.levelIconFrame = 2;
    int32_t icon[2] = {0, 2};
    if (SYSTEMINFO != nullptr) {
        SYSTEMINFO->GetLevelIcon(seat.avatar.Experience(2), icon);
        for (int kind = 1; kind <= 3; ++kind)
            seat.emblems[kind - 1] = SYSTEMINFO->GetPlayerEmblem(kind, seat.avatar.bytes);
    }
    seat.levelIcon = icon[0];
    seat.levelIconFrame = icon[1];
}

// Starts from an empty record, so nothing of the seat's former player shows through. The result
// has no tag, no character and fresh delays; ReplaceSeat carries over what should survive. A slot
// without data keeps the default avatar.
void CStageRoom::BuildSeatFromSlot(const KOGRoomSlot& slot, CRoomSeat& seat) const {
    seat = CRoomSeat();
    seat.occupied = true;
    seat.userId = int32_t(slot.userId);
    seat.captain = slot.master != 0;
    seat.slotIndex = slot.slotIndex;
    if (slot.hasData) std::memcpy(seat.avatar.bytes, slot.data, CRoomAvatar::kSize);
    FillSeatIcons(seat);
    // Ready and position belong to the seat, not to the slot, and are asked for only with a seat
    // from 0 to 5. Otherwise the record stays not ready at position 3.
    if (slot.seat >= 0 && slot.seat < kSeats && GAMECLIENT != nullptr) {
        seat.ready = GAMECLIENT->Room().IsSeatReady(uint32_t(slot.seat));
        seat.position = int32_t(GAMECLIENT->Room().GetSeatState(uint32_t(slot.seat)));
    }
}

void CStageRoom::DeleteTag(CRoomSeat& seat) {
    seat.tag.reset();
}

void CStageRoom::HideSeatCharacter(CRoomSeat& seat) {
    lobbyscene::ShowNode(seat.character.get(), false);
}

// Puts a new record into seat n, which the caller has checked to be 0 to 5. The flags choose what
// the former record hands on, and they count only if that seat was occupied. The ping grace is not
// handed on and starts again at kPingGrace.
void CStageRoom::ReplaceSeat(int32_t n, CRoomSeat record, bool keepTag, bool keepJoinDelay) {
    CRoomSeat& old = m_Seats[n];
    if (old.occupied && keepTag) {
        // The tag has to move out before DeleteTag below, which then finds an empty pointer. A tag
        // that is not kept is destroyed there.
        record.tag = std::move(old.tag);
    }
    if (old.occupied && keepJoinDelay) record.joinDelay = old.joinDelay;
    DeleteTag(old);
    // The character stays with the seat whoever sits on it. It must be taken over before the
    // assignment below, which would otherwise destroy it together with the old record.
    record.character = std::move(old.character);
    m_Seats[n] = std::move(record);
}

void CStageRoom::ClearRoomInfo(CRoomInfo& info) {
    info = CRoomInfo();
}

// ---- Players ----

void CStageRoom::OnPlayerJoined(int32_t slot) {
    const KOGRoomSlot* record = GAMECLIENT != nullptr && slot >= 0 && slot < kSeats
                                    ? GAMECLIENT->Room().GetRoomSlot(uint32_t(slot))
                                    : nullptr;
    if (record == nullptr) return;
    CRoomSeat seat;
    BuildSeatFromSlot(*record, seat);
    // A slot with no valid seat gets no seat view, but its player is still announced and still
    // gets a latency entry.
    if (record->seat >= 0 && record->seat < kSeats) {
        ReplaceSeat(record->seat, std::move(seat), true, true);
        m_pSeatsPanel->RefreshSeats(record->seat);
    }
    // The seat record may have been moved away above, so the avatar is read from the slot again.
    CRoomAvatar avatar;
    if (record->hasData) std::memcpy(avatar.bytes, record->data, CRoomAvatar::kSize);
    AddSystemLine(GuiText_Format(GuiText(2165), {avatar.Name()}));
    // There is no link to oneself to measure, so the own character gets no entry. For the others a
    // fresh entry drops old samples, and its countdown of 0 lets the next UpdatePeerLatency sample
    // it at once.
    if (avatar.CharacterId() != OwnCharacterId()) m_PeerLatency[avatar.CharacterId()] = CPeerLatency();
    RecountPlayers();
}

// Works from the seat's side: it asks who sits on the seat now, where the join, update and leave
// events start from a slot. A move between two seats therefore needs one call for the seat left
// and one for the seat taken.
void CStageRoom::OnSeatChanged(int32_t seat) {
    if (seat < 0 || seat >= kSeats) return;
    const KOGRoomSlot* record =
        GAMECLIENT != nullptr ? GAMECLIENT->Room().GetSeatSlot(uint32_t(seat)) : nullptr;
    if (record != nullptr && record->inUse && record->hasData) {
        CRoomSeat fresh;
        BuildSeatFromSlot(*record, fresh);
        CRoomSeat& old = m_Seats[seat];
        if (old.occupied) {
            // The character object will be reused for the new player, so the former player's
            // figure is hidden before the record changes.
            HideSeatCharacter(old);
        } else if (seat == GAMECLIENT->Room().GetOwnSeat() && IsOwnSeatReady()) {
            // The own player has just moved to an empty seat while ready: the ready state is
            // withdrawn, so that it has to be given anew from the new seat.
            SendCancelReady();
        }
        // The tag is not kept, because it may belong to another player than the one now seated.
        // The join delay is kept if the seat was occupied.
        ReplaceSeat(seat, std::move(fresh), false, true);
    } else {
        // Only the flag changes. A tag still held by the record is dropped when the next player is
        // put here, since ReplaceSeat hands on tags of occupied seats only.
        m_Seats[seat].occupied = false;
    }
    RecountPlayers();
    m_pSeatsPanel->RefreshSeats(seat);
    if (View().IsLoaded()) m_pInfoPanel->RefreshInfoPanelMode(false);
}

void CStageRoom::OnPlayerUpdated(int32_t slot) {
    const KOGRoomSlot* record = GAMECLIENT != nullptr && slot >= 0 && slot < kSeats
                                    ? GAMECLIENT->Room().GetRoomSlot(uint32_t(slot))
                                    : nullptr;
    if (record == nullptr || record->seat < 0 || record->seat >= kSeats) return;
    const int32_t seat = record->seat;
    if (record->hasData) {
        CRoomSeat fresh;
        BuildSeatFromSlot(*record, fresh);
        // An update is about the player already on the seat, so both the name tag and the running
        // join delay are kept.
        ReplaceSeat(seat, std::move(fresh), true, true);
    } else {
        m_Seats[seat].occupied = false;
    }
    RecountPlayers();
    m_pSeatsPanel->RefreshSeats(seat);
}

void CStageRoom::OnCaptainChanged(int32_t slot) {
    const KOGRoomSlot* record = GAMECLIENT != nullptr && slot >= 0 && slot < kSeats
                                    ? GAMECLIENT->Room().GetRoomSlot(uint32_t(slot))
                                    : nullptr;
    if (record != nullptr && record->seat >= 0 && record->seat < kSeats) {
        // Only the seat of the named slot is changed, and its flag follows the slot's master
        // value, so the same event can set or clear it.
        m_Seats[record->seat].captain = record->master != 0;
        m_pSeatsPanel->RefreshSeats(record->seat);
        CRoomAvatar avatar;
        if (record->hasData) std::memcpy(avatar.bytes, record->data, CRoomAvatar::kSize);
        AddSystemLine(GuiText_Format(GuiText(2167), {avatar.Name()}));
    }
    // Done even without a usable record, because the controls depend on whether the own player is
    // captain, which may have changed.
    m_pInfoPanel->RefreshPlayerNumCombo();
    if (View().IsLoaded()) gui::Enable("gui_room_main_changestars", IsOwnCaptain());
}

// The slot's record must still hold the leaving player when this runs: the name for the chat, the
// user id and the seat are all read from it.
void CStageRoom::OnPlayerLeftSlot(int32_t slot) {
    const KOGRoomSlot* record = GAMECLIENT != nullptr && slot >= 0 && slot < kSeats
                                    ? GAMECLIENT->Room().GetRoomSlot(uint32_t(slot))
                                    : nullptr;
    if (record == nullptr) return;
    CRoomAvatar avatar;
    if (record->hasData) std::memcpy(avatar.bytes, record->data, CRoomAvatar::kSize);
    // A kick the room asked for is said once the server has let the player go.
    if (m_nKickTargetUserId != -1 && int32_t(record->userId) == m_nKickTargetUserId) {
        SendRoomChat(GuiText_Format(GuiText(2166), {avatar.Name()}));
        // Forgotten once it is said, so that one kick gives one chat line and the same player
        // leaving again later is not reported as kicked.
        m_nKickTargetUserId = -1;
    }
    const bool seated = record->seat >= 0 && record->seat < kSeats;
    // The seat is freed before RecountPlayers and RefreshSeats, which would otherwise still find
    // the player on it.
    if (seated) m_Seats[record->seat].occupied = false;
    if (m_nPanelUserId == int32_t(record->userId)) m_pPickingPanel->ClosePlayerPanel();
    RecountPlayers();
    m_pSeatsPanel->RefreshSeats(seated ? record->seat : -1);
    // Without its entry the player no longer counts in ArePeersReachable or ArePeersMeasured, so a
    // match start does not wait for someone who has gone.
    if (avatar.CharacterId() != OwnCharacterId()) m_PeerLatency.erase(avatar.CharacterId());
}

// ---- The room's settings ----

void CStageRoom::OnRoomInfo(const KOGRoomInfo& info) {
    // Counts at most 32 units, so a name without an end stops the loop at 32 and is refused below,
    // while a name of 31 units passes.
    size_t nameLength = 0;
    while (nameLength < kNameUnits && info.name[nameLength] != 0) ++nameLength;
    // A record whose name fills its field without an end, or whose room data lacks its map and
    // mode, is not a room's information: the room keeps what it had.
    if (nameLength >= kNameUnits || info.data == nullptr || info.dataLength < kRoomDataSize) {
        ORVO_Print("CStageRoom: room information refused (name of %d units, room data of %u bytes)\n",
                   int(nameLength), unsigned(info.dataLength));
        return;
    }
    // Everything that can refuse the record has been checked by now, so the room's old information
    // is given up only for a complete new one.
    ClearRoomInfo(m_RoomInfo);
    m_nMapChangeState = 0;
    m_RoomInfo.name.assign(info.name, nameLength);
    m_RoomInfo.userLimit = int32_t(info.secondByte);
    m_RoomInfo.valid = 1;
    m_RoomInfo.playerCount = 0;
    m_RoomInfo.passworded = info.firstByte != 0;
    m_RoomInfo.roomNumber = info.roomWord;
    // The map is kept signed: the bytes for 0xFFFF become map -1. The mode stays unsigned because
    // its top four bits are compared as a mask in OnGameInit.
    m_RoomInfo.mapId = int16_t(Block_ReadU16(info.data, 0));
    m_RoomInfo.mode = Block_ReadU16(info.data, 2);
    // Sent without asking whether the own seat is ready, unlike in the single setting changes
    // below.
    SendCancelReady();
    m_pInfoPanel->RefreshInfoPanel(true);
    m_pSeatsPanel->RefreshSeats(-1);
    m_pInfoPanel->RefreshPlayerNumCombo();
    BuildKeeperModels(false);
}

void CStageRoom::OnRoomNameChanged(int32_t roomNumber, const std::u16string& name) {
    // News of another room, or a name the room already has, is dropped without a line in the chat.
    // A changed name leaves the ready state alone, while a changed password, player limit, map or
    // mode withdraws it.
    if (roomNumber != m_RoomInfo.roomNumber || name == m_RoomInfo.name) return;
    // A name longer than the field holds had no end within it.
    if (name.size() >= kNameUnits) {
        ORVO_Print("CStageRoom: a room name of %d units refused\n", int(name.size()));
        return;
    }
    m_RoomInfo.name = name;
    m_pInfoPanel->RefreshInfoPanel(false);
    AddSystemLine(GuiText(2163));
}

void CStageRoom::OnRoomPasswordChanged(int32_t roomNumber, uint8_t passworded) {
    const bool flag = passworded != 0;
    if (roomNumber != m_RoomInfo.roomNumber || flag == m_RoomInfo.passworded) return;
    m_RoomInfo.passworded = flag;
    m_pInfoPanel->RefreshInfoPanel(false);
    AddSystemLine(GuiText(2162));
    if (IsOwnSeatReady()) SendCancelReady();
}

void CStageRoom::OnUserLimitChanged(int32_t roomNumber, int32_t userLimit) {
    if (roomNumber != m_RoomInfo.roomNumber || userLimit == m_RoomInfo.userLimit) return;
    m_RoomInfo.userLimit = userLimit;
    m_pSeatsPanel->RefreshSeats(-1);
    m_pInfoPanel->RefreshInfoPanel(false);
    AddSystemLine(GuiText(2164));
    // The player got ready under the old limit, so the ready state is withdrawn and has to be
    // given again.
    if (IsOwnSeatReady()) SendCancelReady();
    m_pInfoPanel->RefreshPlayerNumCombo();
}

void CStageRoom::OnRoomDataChanged(int32_t roomNumber, uint32_t length, const uint8_t* data) {
    if (roomNumber != m_RoomInfo.roomNumber) return;
    // Room data is a map and a mode, four bytes: shorter data holds neither and is not taken.
    if (data == nullptr || length < kRoomDataSize) {
        ORVO_Print("CStageRoom: room data of %u bytes refused\n", unsigned(length));
        return;
    }
    const int16_t mapId = int16_t(Block_ReadU16(data, 0));
    const uint16_t mode = Block_ReadU16(data, 2);
    // Map and mode arrive together, so this event also comes when only one of them changed. Each
    // is compared on its own below to choose the chat lines.
    if (mapId == m_RoomInfo.mapId && mode == m_RoomInfo.mode) return;
    const bool loaded = View().IsLoaded();
    if (mapId != m_RoomInfo.mapId && loaded) {
        // Only the first of several quick map changes starts the animation and saves the
        // auto-ready setting. With auto-ready on, the first change saves true and switches it off;
        // a second one during the animation would save false, and the player's setting would be
        // lost.
        if (m_nMapChangeState == 0) {
            // Must be read before EnableAutoReady(false) below, which switches off the very
            // setting being saved.
            m_bAutoReadyBefore = m_bAutoReady;
            m_nMapChangeState = 1;
            m_bAutoReadySaved = true;
            EnableAutoReady(false);
            stagekit::PlayAnimation(lobbyscene::FindNode(*this, "room_node"), "room_groundinfo", false, 0.5f);
        }
        AddSystemLine(GuiText(2161));
    }
    if (mode != m_RoomInfo.mode && loaded) AddSystemLine(GuiText(2160));
    // The values are taken even while the layout is not loaded; only the chat lines, the
    // animation, the panel and the withdrawal of ready need a loaded view.
    m_RoomInfo.mapId = mapId;
    m_RoomInfo.mode = mode;
    if (loaded) {
        m_pInfoPanel->RefreshInfoPanel(false);
        if (IsOwnSeatReady()) SendCancelReady();
    }
    m_pInfoPanel->RefreshPlayerNumCombo();
}

// ---- Leaving ----

void CStageRoom::ProcessKickOut(int32_t roomNumber) {
    // Whatever happens next, the server has answered about leaving, so the wait for a pending exit
    // ends before any of the early returns.
    m_ExitRequest.End(View());
    CGuiStateView& state = View();
    const int step = state.GetStep();
    if (!View().IsLoaded() || step == ORVO_STATE_RS_SHUT || step == ORVO_STATE_RS_EXIT) {
        ORVO_Print("CStageRoom::OnMSG_Room_KickOut\n");
        // The room cannot be taken down while its layout is missing or it is shutting or exiting.
        // The kick is noted with its room number, and ResumeCB carries it out when the room comes
        // back.
        m_nKickPending = 1;
        m_nKickRoomNumber = roomNumber;
        m_nMapChangeState = 0;
        return;
    }
    // Has to be compared before ClearRoomInfo below, which resets the room number.
    if (roomNumber != m_RoomInfo.roomNumber) return;
    m_nMapChangeState = 0;
    for (CRoomSeat& seat : m_Seats) {
        seat.occupied = false;
        seat.captain = false;
    }
    m_pSeatsPanel->RefreshSeats(-1);
    if (GAMECLIENT != nullptr) GAMECLIENT->Room().Reset();
    ShowWidgetChildren(View(), OrvoString("gui_room"), false);
    EnableGlobalChat(false);
    for (const COverlay& overlay : kRoomOverlays)
        if ((state.OverlayMask() & overlay.bit) != 0) {
            // The mailbox has a closing call of its own; the other overlays are simply set
            // inactive. Visibility is applied once after the loop, when all of them are settled.
            if (overlay.stage == STAGE_MAILBOX)
                state.CloseMailbox();
            else
                state.SetStageActive(overlay.stage, false);
        }
    state.ApplyStageVisibility();
    ClearRoomInfo(m_RoomInfo);
    state.ChangeStage(STAGE_ROOMLIST, CStageRoomlist::STATE_KICKED);
    // Called by hand after the change of stage, so that the room goes into its leaving state while
    // the room list is already the main stage.
    OnEnter(STAGEENTER_LEAVING);
    if (Lobby_IsEventLobby()) gui::Show("gui_room_event", true);
    state.PlayCameraAnimation(0, "camera_list_room", false);
    state.ClearOverlayBits(kArrivedBit);
    EnableAutoReady(false);
}

// Only notes the kick and touches no widgets. OnShut then stops waiting for the peers, and
// ResumeCB does the actual leaving through ProcessKickOut.
void CStageRoom::OnMSG_Room_KickOut(int32_t roomNumber) {
    ORVO_Print("CStageRoom::OnMSG_Room_KickOut\n");
    m_nKickPending = 1;
    m_nKickRoomNumber = roomNumber;
    m_nMapChangeState = 0;
}

// ---- The match ----

int32_t CStageRoom::OnGameInit(int32_t value) {
    CRoomMatchSetup setup;
    // The top four bits of the mode choose the order of the user ids: 0x6012 & 0xF000 is 0x6000
    // and takes them by slot, while 0x1012 gives 0x1000 and takes them by seat. The players
    // themselves are stored by seat in both cases.
    const bool bySlot = (m_RoomInfo.mode & 0xF000) == 0x6000;
    for (int i = 0; i < kSeats && GAMECLIENT != nullptr; ++i) {
        const KOGRoomSlot* record = bySlot ? GAMECLIENT->Room().GetRoomSlot(uint32_t(i))
                                           : GAMECLIENT->Room().GetSeatSlot(uint32_t(i));
        setup.userIds[i] = record != nullptr && record->inUse ? int32_t(record->userId) : -1;
    }
    if (GAMECLIENT != nullptr) GAMECLIENT->SendPlayerState(3);
    setup.value = value;
    setup.roomNumber = m_RoomInfo.roomNumber;
    setup.roomName = m_RoomInfo.name;
    setup.mapId = m_RoomInfo.mapId;
    ORVO_Print(" Game Map ID %d \n ", int32_t(m_RoomInfo.mapId));
    setup.mode = m_RoomInfo.mode;
    setup.ownSeat = GAMECLIENT != nullptr ? GAMECLIENT->Room().GetOwnSeat() : -1;
    setup.lobbyId = Lobby_Current().lobbyId;
    setup.eventValue = Lobby_IsEventLobby() ? Lobby_EventAccount().eventValue : -1;
    for (int n = 0; n < kSeats; ++n) {
        const CRoomSeat& seat = m_Seats[n];
        if (!seat.occupied) continue;
        CRoomMatchPlayer player;
        player.seat = n;
        // The team follows from the seat's parity: seats 0, 2 and 4 give team 0, seats 1, 3 and 5
        // give team 1.
        player.team = n % 2;
        // A computer player has no room slot; its id is kept in the seat's userId and is passed
        // instead. The computer flag tells the reader which of the two it is.
        player.slotOrAiId = seat.ai ? seat.userId : seat.slotIndex;
        player.position = seat.position;
        if (SETTINGS != nullptr) {
            player.aZoneEnable = SETTINGS->GetAzoneEnable() ? 1 : 0;
            player.aZoneHeight = SETTINGS->GetAZoneHeight();
            player.aZoneAngle = SETTINGS->GetAZoneAngle();
        }
        player.avatar = seat.avatar;
        player.levelIcon = seat.levelIcon;
        for (int k = 0; k < 3; ++k) player.emblems[k] = seat.emblems[k];
        player.levelIconFrame = seat.ai ? 3 : seat.levelIconFrame;
        player.computer = seat.ai;
        ORVO_Print("[%d]%s:UA:%d\n", n, platform::Utf16ToUtf8(seat.avatar.Name()).c_str(),
                   int32_t(Block_ReadU32(seat.avatar.bytes, 220)));
        (seat.ai ? setup.computers : setup.players)[n] = player;
        // Players and computers are separate arrays with the same seat index, so a seat is filled
        // in one of them at most. Only people are counted: four players and two computers give 4,
        // the number passed to the frame sync and returned.
        if (!seat.ai) ++setup.humans;
    }
    m_bPeerCheckFailed = false;
    // The test below may answer at once (no peer-to-peer link): the flag is cleared before it.
    m_bPeersReady = false;
    // Every start measures the peers afresh, each after its grace.
    for (CRoomSeat& seat : m_Seats) seat.pingGrace = kPingGrace;
    if (GAMECLIENT != nullptr) GAMECLIENT->BeginPeerConnect();
    if (!Lobby_IsEventLobby() && SYSTEMINFO != nullptr) {
        m_strRoleIniPath = GameApp() != nullptr ? GameApp()->GetUserDataFolder() : u"";
        if (!m_strRoleIniPath.empty()) m_strRoleIniPath += u"/role.ini";
        // The character id is the key, so several characters on one computer each keep the role
        // they last played.
        ProfileFile_Write(m_strRoleIniPath, "RoleInfo",
                          platform::Utf8ToUtf16(std::to_string(OwnCharacterId())),
                          platform::Utf8ToUtf16(std::to_string(m_nRole)));
    }
    if (SYSTEMINFO != nullptr) {
        SYSTEMINFO->m_IsCoop = IsCoopMode();
        // ResumeCB reads this mode to recognise the return from an online match.
        SYSTEMINFO->m_ModeType = MODE_NORMAL;
    }
    RoomMatchHooks().OnRoomGameInit(setup);
    // Notes from before the start are dropped here, so a kick seen by OnShut or ResumeCB has
    // arrived since. The client's flags below are cleared for the same reason.
    m_nKickPending = 0;
    m_nMapChangeState = 0;
    if (GAMECLIENT != nullptr) {
        GAMECLIENT->m_KickedOut = false;
        GAMECLIENT->m_RoomExitAcknowledged = false;
        GAMECLIENT->m_PlayerLeftInMatch = false;
        GAMECLIENT->m_LeftSlot = -1;
    }
    CGuiStateView& state = View();
    state.NotifyGameStart();
    state.NextStep();
    m_bInMatch = true;
    if (GAMECLIENT != nullptr && GAMECLIENT->FrameSync() != nullptr)
        GAMECLIENT->FrameSync()->Prepare(uint16_t(setup.humans), setup.userIds);
    return setup.humans;
}

// Runs again and again while the stage shuts, until it calls NextStep. With latency sampled from
// here alone, a peer's grace of 15 reaches 0 on call 15; its deciding sample comes on that call if
// its countdown is 0, or up to ten calls later.
void CStageRoom::OnShut() {
    if (m_bPeerCheckFailed || m_nKickPending != 0) {
        View().NextStep();
        return;
    }
    // Each peer gets its grace before its latency counts, then one sample decides it: the
    // start is settled once every other player has been measured (at once without any), and
    // the GUI makes way for the loading screen. Left waiting, the room would hold the match
    // start for ever.
    for (CRoomSeat& seat : m_Seats)
        if (seat.occupied && !seat.ai && seat.pingGrace > 0) --seat.pingGrace;
    UpdatePeerLatency();
    if (m_bPeerCheckFailed || ArePeersMeasured()) {
        View().NextStep();
    }
}

// A grace below 0 is the mark UpdatePeerLatency leaves after the deciding sample. Computers, the
// own player and players without a latency entry are not waited for, so a room without other
// people is measured at once.
bool CStageRoom::ArePeersMeasured() const {
    const int32_t own = OwnCharacterId();
    for (const CRoomSeat& seat : m_Seats)
        if (seat.occupied && !seat.ai && seat.avatar.CharacterId() != own &&
            m_PeerLatency.count(seat.avatar.CharacterId()) != 0 && seat.pingGrace >= 0)
            return false;
    return true;
}

void CStageRoom::ResumeCB() {
    ORVO_Print("CStageRoom::ResumeCB\n");
    if (GAMECLIENT != nullptr) GAMECLIENT->m_GameInitDone = false;
    CGuiStateView& state = View();
    // Only a normal match that was not a replay brings the room itself back; after anything else
    // the room's seats, panels and models are left as they are.
    const bool online =
        SYSTEMINFO != nullptr && SYSTEMINFO->m_ModeType == MODE_NORMAL && !SYSTEMINFO->m_IsReplay;
    if (online) {
        m_bInMatch = false;
        state.ChangeStage(STAGE_ROOM, STATE_IN_ROOM);
        lobbyscene::RestoreGuiCamera(View(), m_CameraMatrix);
        m_pSeatsPanel->RefreshSeats(-1);
        m_pInfoPanel->RefreshInfoPanel(false);
        m_pInfoPanel->RefreshPlayerNumCombo();
        BuildMapPreview(false);
        BuildKeeperModels(false);
        // Back from a match the room waits for its players' own ready and start: armed here,
        // auto-ready would ready idle players and start match after match on its own.
        EnableAutoReady(false);
        m_nAutoReadyCountdown = kAutoReadyFrames;
        if (m_nKickPending != 0) {
            ProcessKickOut(m_nKickRoomNumber);
        } else if (IsOwnCaptain() && IsCoopMode() && Lobby_Current().lobbyId == 2) {
            // Only the captain's client draws the next map, so the room does not get several
            // different ones. The draw goes out through the panel, and m_RoomInfo keeps the old
            // map here.
            m_EditRoomInfo = m_RoomInfo;
            const std::vector<int32_t>& list = m_pInfoPanel->MapList(m_RoomInfo.mode);
            // A co-op map list without entries has no map to draw: the room keeps its own.
            if (!list.empty()) {
                // The remainder keeps the index inside the list: a random 17 with five maps takes
                // index 2. The test for an empty list also prevents a division by zero.
                const int32_t map = list[size_t(std::rand()) % list.size()];
                m_pInfoPanel->SendRoomMap(int16_t(map & 0xFFFF), m_RoomInfo.mode);
            }
        }
        Roomlist_AfterMatchNotice() = true;
    }
    // Asked again at this point because ProcessKickOut above may have moved the player to the room
    // list and switched the chat off, which must then stay off.
    if (state.CurrentMainStage() == STAGE_ROOM) {
        if (CChatPanel* chat = GlobalChat()) chat->SetPlacementMode(1);
        EnableGlobalChat(true);
    }
    if (GAMECLIENT != nullptr) {
        int32_t version[4] = {};
        GAMECLIENT->Hooks().GetFileVersion(version);
        GAMECLIENT->Hooks().SetWindowTitle(GameClient_FormatTitle(GameShell().GetTextA(216), version, ""));
    }
    if (Lobby_IsEventLobby()) {
        // An event lobby's room lasts for one match: the client leaves it on return, unless the
        // server has already put the player out or confirmed an exit.
        if (GAMECLIENT != nullptr && !GAMECLIENT->m_KickedOut && !GAMECLIENT->m_RoomExitAcknowledged)
            GAMECLIENT->ExitRoom();
        gui::Show("gui_room_main_event", true);
        gui::Show("gui_room_event", true);
        EnableGlobalChat(false);
    } else {
        m_bRoleTipShown = false;
        m_pRolesPanel->RefreshRoleTip();
        gui::Show("gui_room_main_event", false);
    }
}

// ---- Peers ----

void CStageRoom::UpdatePeerLatency() {
    // Gives each known peer a sample when its countdown has run out, and looks for the seat by
    // character id, since players change seats but keep their entry.
    for (auto& [characterId, entry] : m_PeerLatency) {
        if (entry.countdown > 0) {
            --entry.countdown;
            continue;
        }
        for (int n = 0; n < kSeats; ++n) {
            CRoomSeat& seat = m_Seats[n];
            if (!seat.occupied || seat.ai || seat.avatar.CharacterId() != characterId) continue;
            const int32_t p = GAMECLIENT != nullptr ? GAMECLIENT->GetPeerLatency(uint32_t(seat.userId)) : -3;
            // Good readings go into a running average in whole numbers: 40, 60 and 80 give 40,
            // then (60 + 40) / 2 = 50, then (80 + 50 * 2) / 3 = 60. A reading below 1 replaces the
            // average as it is, and the next good one starts from its own value.
            if (p >= 1) {
                entry.latency =
                    entry.latency < 1 ? p : (p + entry.latency * entry.samples) / (entry.samples + 1);
                ++entry.samples;
            } else {
                entry.latency = p;
                // A bad reading fails the start only when the grace is exactly 0. Before that the
                // link may still be opening, and afterwards, at -1, the decision has been made.
                if (seat.pingGrace == 0) m_bPeerCheckFailed = true;
            }
            if (!Lobby_IsEventLobby() && seat.tag != nullptr) seat.tag->SetPing(entry.latency);
            ORVO_Print("CalPing:Player[%d]P2PLatency:%03d,Ping:%03d\n", n, p, entry.latency);
            // Marks the deciding sample as taken, whether good or bad; this is what
            // ArePeersMeasured waits for.
            if (seat.pingGrace == 0) seat.pingGrace = -1;
        }
        entry.countdown = kLatencySamplePeriod;
    }
}

// A new entry starts at latency -1, so a player who has just joined counts as unreachable until a
// sample says otherwise. Entries whose player is on no seat do not matter.
bool CStageRoom::ArePeersReachable() const {
    if (GAMECLIENT == nullptr || !GAMECLIENT->m_UdpReady) return false;
    const int32_t own = OwnCharacterId();
    for (const auto& [characterId, entry] : m_PeerLatency) {
        if (characterId == own) continue;
        for (int n = 0; n < kSeats; ++n) {
            const CRoomSeat& seat = m_Seats[n];
            if (!seat.occupied || seat.ai || seat.avatar.CharacterId() != characterId || entry.latency >= 0)
                continue;
            ORVO_Print("******************P2PLatency[%d]%d\n", n, entry.latency);
            return false;
        }
    }
    return true;
}

// Fills a record with fixed offsets, the last field ending at byte 80. Clearing it first leaves
// zeros in the gaps, such as byte 69, and behind a short name.
void CStageRoom::GetInviteInfo(uint8_t record[kInviteRecordSize]) {
    std::memset(record, 0, kInviteRecordSize);
    const CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    int32_t icon[2] = {0, 2};
    if (own != nullptr) SYSTEMINFO->GetLevelIcon(Block_ReadU32(own->m_Data, 216), icon);
    Block_WriteU32(record, 0, uint32_t(icon[0]));
    // The name has bytes 4 to 67, room for 32 units. Cut to 31, its last unit lies at 64, and the
    // cleared bytes 66 and 67 end it.
    const std::u16string name = Cut(m_RoomInfo.name, 31);
    for (size_t i = 0; i < name.size(); ++i) Block_WriteU16(record, 4 + 2 * i, uint16_t(name[i]));
    record[68] = m_RoomInfo.passworded ? 1 : 0;
    Block_WriteU16(record, 70, uint16_t(m_RoomInfo.roomNumber));
    Block_WriteU32(record, 72, uint32_t(m_RoomInfo.userLimit));
    Block_WriteU16(record, 76, uint16_t(m_RoomInfo.mapId));
    Block_WriteU16(record, 78, m_RoomInfo.mode);
}
