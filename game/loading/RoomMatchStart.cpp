/*
 * Turns the waiting room's setup into the normal mode's match setup when the server starts the
 * game. RoomMatchStart_Install hangs one static hook object on the room; its OnRoomGameInit then
 * fills the player and computer tables by seat through RoomMatchStart_Record, and last has the
 * loading state, if there is one, build the match screen.
 */
#include "loading/RoomMatchStart.h"

#include <cstring>

#include "data/SystemInfo.h"
#include "loading/LoadingState.h"
#include "loading/MatchSetup.h"

namespace {

CRoomMatchStart g_Start;

// Where the room's avatar keeps a computer player's AI attribute record.
constexpr size_t kAttributeIndexOffset = 260;

// Joins the bytes one at a time, low byte first, so the source needs no alignment: 2C 01 00 00
// gives 300.
int32_t ReadI32(const uint8_t* bytes) {
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

}  // namespace

CMatchPlayerInfo RoomMatchStart_Record(const CRoomMatchPlayer& player) {
    CMatchPlayerInfo record;
    record.m_InUse = 1;
    record.m_Team = player.team;
    record.m_Slot = player.seat;
    record.m_PlayerId = player.slotOrAiId;
    record.m_Position = player.position;
    record.m_AzoneEnabled[0] = record.m_AzoneEnabled[1] = player.aZoneEnable;
    record.m_AzoneHeight = player.aZoneHeight;
    record.m_AzoneAngle = player.aZoneAngle;
    std::memcpy(record.m_PlayerInfo, player.avatar.bytes, CMatchPlayerInfo::kPlayerInfoSize);
    record.m_IconIds[0] = player.levelIcon;
    // Index 0 holds the level icon, so the three emblems go to 1 to 3.
    for (int k = 0; k < 3; ++k) record.m_IconIds[k + 1] = player.emblems[k];
    record.m_IconFrameKind = player.levelIconFrame;
    record.m_Reserved = 0;
    record.m_Computer = player.computer ? 1 : 0;
    // A computer player plays with the attributes its list entry names.
    if (player.computer) record.m_AIConfigId = ReadI32(player.avatar.bytes + kAttributeIndexOffset);
    return record;
}

void CRoomMatchStart::OnRoomGameInit(const CRoomMatchSetup& setup) {
    CMatchModeSetup& mode = MatchSetup(MODE_NORMAL);
    mode.Begin(setup.mapId, setup.ownSeat, setup.mode, uint32_t(setup.value));
    for (const auto& [seat, player] : setup.players) mode.m_Players[seat] = RoomMatchStart_Record(player);
    for (const auto& [seat, player] : setup.computers) mode.m_Computers[seat] = RoomMatchStart_Record(player);
    if (CLoadingState* loading = LoadingState()) {
        loading->m_nLoadingKind = CLoadingState::KIND_MATCH;
        loading->BuildScreen(true);
    }
}

void RoomMatchStart_Install() {
    SetRoomMatchHooks(&g_Start);
}

void RoomMatchStart_Uninstall() {
    // Clears the hooks only while they are still this object; hooks another owner has set since
    // stay in place.
    if (&RoomMatchHooks() == &g_Start) SetRoomMatchHooks(nullptr);
}
