#include "modes/ModeLoading.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/BlockField.h"
#include "data/GameDataReport.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/scheduler.h"
#include "loading/SingleRoom.h"
#include "match/MatchMode.h"
#include "modes/GameMode.h"
#include "modes/StageActors.h"
#include "system/ReplayRecorder.h"

namespace {

CModeLoadingHooks g_Hooks;

// Where the seat's character record keeps its twelve attributes (floats) and their two rows of
// flag bytes.
constexpr size_t kAttributeOffset = 260;
constexpr size_t kAttributeFlagOffset = 308;
constexpr size_t kAttributeFlagBOffset = 320;

// A human's attributes come with its seat's character record. A record without any (every value
// 0, as a server that fills no attributes sends it) or with a value that is not a number would
// give a player that cannot run or kick: it plays with the defaults instead, and says so.
void ReadAttributes(const CMatchPlayerInfo& player, CMatchEntry& entry) {
    bool any = false, finite = true;
    for (int i = 0; i < kMatchAttributes; ++i) {
        const uint32_t bits = Block_ReadU32(player.m_PlayerInfo, kAttributeOffset + 4 * size_t(i));
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        entry.m_Attributes[i] = value;
        entry.m_AttributeFlags[i] = player.m_PlayerInfo[kAttributeFlagOffset + size_t(i)];
        entry.m_AttributeFlagsB[i] = player.m_PlayerInfo[kAttributeFlagBOffset + size_t(i)];
        any = any || value != 0.0f;
        finite = finite && std::isfinite(value);
    }
    if (any && finite) return;
    GameData_Report("Match: the character record of slot %d carries %s; it plays with the default attributes",
                    player.m_Slot, finite ? "no attributes" : "an attribute that is not a number");
    StageBuild_SetDefaultAttributes(entry);
}

CMatchEntry EntryOf(const CMatchPlayerInfo& player, bool computer) {
    CMatchEntry entry;
    entry.m_Team = player.m_Team;
    entry.m_Slot = player.m_Slot;
    entry.m_EntryId = player.m_PlayerId;
    entry.m_CharacterId = player.CharacterId();
    entry.m_strName = OrvoWString(player.Name().c_str());
    for (int i = 0; i < kMatchLookParts && i < CMatchPlayerInfo::kLookItems; ++i)
        entry.m_Look[i] = int32_t(player.LookItem(i));
    entry.m_BodyKind = int8_t(player.BodyKind());
    entry.m_UltimateId = player.UltimateId();
    for (int i = 0; i < kMatchCarriedItems && i < CMatchPlayerInfo::kCarriedItems; ++i)
        entry.m_CarriedItems[i] = player.CarriedItem(i);
    for (int i = 0; i < kMatchCarriedItems && i < CMatchPlayerInfo::kExtraItems; ++i)
        entry.m_ExtraItems[i] = player.m_ExtraItems[i];
    for (int i = 0; i < kMatchIcons && i < CMatchPlayerInfo::kIcons; ++i)
        entry.m_IconIds[i] = player.m_IconIds[i];
    entry.m_Experience = player.Experience();
    entry.m_bComputer = computer || player.m_Computer != 0;
    entry.m_AILevel = player.m_KeeperLevel;
    entry.m_AIAttributeIndex = entry.m_bComputer ? player.m_AIConfigId : -1;
    // A computer player's attributes come from its AI record when the stage is built.
    if (!entry.m_bComputer) ReadAttributes(player, entry);
    return entry;
}

}  // namespace

void ModeLoading_CopySetup(const CMatchModeSetup& passage, int32_t modeType, CMatchSetup& out) {
    out.m_MapId = passage.m_MapId;
    out.m_PlayMapId = passage.m_MapId;
    out.m_LocalSlot = passage.m_LocalSlot;
    out.m_ModeCodeIndex = modeType == MODE_NORMAL ? passage.m_RoomMode : passage.m_ModeIndex;
    out.m_Players.clear();
    for (const auto& [key, player] : passage.m_Players) {
        (void)key;
        out.m_Players[player.m_Slot] = EntryOf(player, false);
    }
    for (const auto& [key, player] : passage.m_Computers) {
        (void)key;
        out.m_Players[player.m_Slot] = EntryOf(player, true);
    }
    out.m_PlayerCount = int32_t(out.m_Players.size());
}

void ModeLoading_KeepForReplay(const CMatchModeSetup& passage, CReplayMatchSetup& out) {
    out.m_OwnSeat = passage.m_LocalSlot;
    out.m_MapId = passage.m_MapId;
    out.m_MapId2 = passage.m_MapId;
    out.m_GameModeIndex = passage.m_RoomMode;
    out.m_GameInitValue = int32_t(passage.m_GameInit);
    out.m_Players.clear();
    for (const CMatchPlayerTable* table : {&passage.m_Players, &passage.m_Computers})
        for (const auto& [key, player] : *table) {
            (void)key;
            if (player.m_Slot >= 0 && player.m_Slot < 6) player.Pack(out.m_Players[player.m_Slot].data());
        }
}

void ModeLoading_PassageOfReplay(const CReplayMatchSetup& replay, CMatchModeSetup& out) {
    out.Begin(replay.m_MapId, replay.m_OwnSeat, replay.m_GameModeIndex, uint32_t(replay.m_GameInitValue));
    for (const auto& [slot, record] : replay.m_Players) {
        CMatchPlayerInfo player;
        if (!CMatchPlayerInfo::Unpack(record.data(), record.size(), player)) continue;
        // The file's slot is the player's; a team is the first or the second.
        player.m_Slot = slot;
        player.m_Team = player.m_Team == 1 ? 1 : 0;
        (player.m_Computer != 0 ? out.m_Computers : out.m_Players)[slot] = player;
    }
}

uint32_t ModeLoading_PeriodSeconds() {
    const uint32_t period = SETTINGS != nullptr ? SETTINGS->GetPeriodTime() : 0u;
    const char* own = std::getenv(kPeriodTimeVariable);
    if (own == nullptr || own[0] == '\0') return period;
    char* end = nullptr;
    const unsigned long seconds = std::strtoul(own, &end, 10);
    if (*end != '\0' || own[0] < '0' || own[0] > '9' || seconds < 1 || seconds > kPeriodTimeLimit) {
        GameData_Report("Match: %s \"%s\" is no number of seconds from 1 to %u; a period lasts %u",
                        kPeriodTimeVariable, own, unsigned(kPeriodTimeLimit), unsigned(period));
        return period;
    }
    return uint32_t(seconds);
}

int32_t ModeLoading_RoomMatchLength() {
    if (SETTINGS == nullptr) return 0;
    return int32_t((ModeLoading_PeriodSeconds() * SETTINGS->GetPeriodNumber() + 3u * SETTINGS->GetFadeTime() +
                    SETTINGS->GetHalfTime()) *
                   SETTINGS->GetFps());
}

int32_t CModeLoadingHooks::BuildStage(int32_t modeType) {
    CMatchMode* mode = CMatchMode::ForType(modeType);
    if (mode == nullptr) return -1;
    if (mode->m_BuildStep == -1) {
        // A room match's replay keeps the passage it is played from; a replay plays from the
        // passage its file holds, whichever room the game was in last.
        if (modeType == MODE_NORMAL && REPLAYRECORDER != nullptr) {
            if (SYSTEMINFO == nullptr || !SYSTEMINFO->m_IsReplay)
                ModeLoading_KeepForReplay(MatchSetup(modeType), REPLAYRECORDER->m_Setup);
            else if (REPLAYRECORDER->GetState() == CReplayRecorder::REPLAY_PLAYING)
                ModeLoading_PassageOfReplay(REPLAYRECORDER->m_Setup, MatchSetup(modeType));
        }
        // A quest's own set-up has already filled the mode's setup from the room's players and
        // added its computer players (SetUpQuest); keep it. A room's match lasts the settings'
        // periods with their fades and the half-time break between; a replay's, the length its
        // file recorded, whatever this game's periods are.
        const bool ownSetup = modeType == MODE_QUEST && (SYSTEMINFO == nullptr || !SYSTEMINFO->m_IsReplay);
        int32_t length =
            modeType == MODE_NORMAL ? ModeLoading_RoomMatchLength() : mode->m_Setup.m_MatchLength;
        if (!ownSetup) ModeLoading_CopySetup(MatchSetup(modeType), modeType, mode->m_Setup);
        if (modeType == MODE_NORMAL) {
            mode->m_Setup.m_bHalfTimeBreak = true;
            mode->m_Setup.m_bRedZone = true;
            if (REPLAYRECORDER != nullptr)
                ModeLoading_KeepMatchClock(length, mode->m_Setup, REPLAYRECORDER->m_Setup,
                                           SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay);
        }
        mode->m_Setup.m_MatchLength = length;
    }
    return mode->BuildStage();
}

void ModeLoading_KeepMatchClock(int32_t& length, CMatchSetup& setup, CReplayMatchSetup& replay,
                                bool playback) {
    if (!playback) {
        replay.SetMatchLength(length);
        replay.m_Flag1 = setup.m_bShortStart ? 1 : 0;
        replay.m_RedZone = setup.m_bRedZone ? 1 : 0;
        replay.m_Flag2 = setup.m_bWholeLength ? 1 : 0;
        replay.m_HalfTime = setup.m_bHalfTimeBreak ? 1 : 0;
        replay.m_Settings =
            SETTINGS != nullptr ? Settings_Snapshot(*SETTINGS) : std::vector<CSettingRecord>();
        return;
    }
    // A file without the length (the replay screen refuses one) plays with this game's.
    if (replay.MatchLength() <= 0) return;
    length = replay.MatchLength();
    setup.m_bShortStart = replay.m_Flag1 != 0;
    setup.m_bRedZone = replay.m_RedZone != 0;
    setup.m_bWholeLength = replay.m_Flag2 != 0;
    setup.m_bHalfTimeBreak = replay.m_HalfTime != 0;
}

bool CModeLoadingHooks::BuildFailed(int32_t modeType) {
    const CMatchMode* mode = CMatchMode::ForType(modeType);
    return mode != nullptr && mode->m_bBuildFailed;
}

std::string CModeLoadingHooks::BuildFailure(int32_t modeType) {
    const CMatchMode* mode = CMatchMode::ForType(modeType);
    return mode != nullptr && mode->m_bBuildFailed ? mode->m_strBuildFailure : std::string();
}

void CModeLoadingHooks::ReleaseStage(int32_t modeType) {
    if (CMatchMode* mode = CMatchMode::ForType(modeType)) mode->ReleaseStage();
}

// The quest's match starts from the room's players, to whom the quest adds its own.
void CModeLoadingHooks::SetUpQuest(int32_t quest) {
    if (QUESTMODE == nullptr) return;
    ModeLoading_CopySetup(MatchSetup(MODE_QUEST), MODE_QUEST, QUESTMODE->m_Setup);
    QUESTMODE->SetupQuest(quest);
}

void ModeLoading_Install() {
    SetLoadingModeHooks(&g_Hooks);
}

void ModeLoading_Uninstall() {
    for (int32_t type = MODE_NORMAL; type <= MODE_QUEST; ++type)
        if (CMatchMode::ForType(type) != nullptr) return;
    if (&LoadingModes() == &g_Hooks) SetLoadingModeHooks(nullptr);
}

void ModeLoading_ReturnToRoom(int32_t result) {
    CSingleRoom* room = SingleRoom();
    if (room == nullptr) return;
    if (result != 0) room->SetAction(result);
    room->ResetStep();
    ORVO_ScheduleTaskS(E_TASK_FRAME, room, 0, 0, 1, nullptr);
}
