#pragma once

// The modes' answers to the loading state: one build step of the mode of a type (its setup
// first taken from the passage's setup of that type when the build begins), and the quest
// set-up of a quest match. Every mode object installs them when it is made; they go when the
// last mode object goes.

#include <cstdint>

#include "loading/LoadingModes.h"
#include "loading/MatchSetup.h"
#include "match/MatchSetup.h"

struct CReplayMatchSetup;

class CModeLoadingHooks : public CLoadingModeHooks {
public:
    int32_t BuildStage(int32_t modeType) override;
    bool BuildFailed(int32_t modeType) override;
    std::string BuildFailure(int32_t modeType) override;
    void ReleaseStage(int32_t modeType) override;
    void SetUpQuest(int32_t quest) override;
};

// The passage's setup as a mode keeps it: map, local slot, the players and the room's
// computer players by slot, the room's mode-code index.
void ModeLoading_CopySetup(const CMatchModeSetup& passage, int32_t modeType, CMatchSetup& out);
// A room match's passage as its replay keeps it: the own seat, the map, the room's mode and
// game-init value, and the record of every player, human or computer, by slot.
void ModeLoading_KeepForReplay(const CMatchModeSetup& passage, CReplayMatchSetup& out);
// The passage a replay plays from: its own players (records of computer players become the
// room's computer players), seat, map, mode and game-init value; the result kept in `out`
// stays.
void ModeLoading_PassageOfReplay(const CReplayMatchSetup& replay, CMatchModeSetup& out);
// A room match's clock and a replay's: played, the match's length (`length`, in frames), its
// clock's flags and every setting are kept for its replay; played back, the length and the flags
// the replay kept are the match's (the watching game's periods do not count), unless the file
// kept no length.
void ModeLoading_KeepMatchClock(int32_t& length, CMatchSetup& setup, CReplayMatchSetup& replay,
                                bool playback);
// A room's match in frames: the settings' periods, three fades and the half-time break; 0
// without settings.
int32_t ModeLoading_RoomMatchLength();
// The seconds of a room match's period: the settings' "periodTime", or the number the
// environment variable ORVO_PERIOD_TIME gives (1 to 3600; tests and the scripted road play
// short matches by it; every peer of a match must be given the same). A value that is no such
// number is reported and the settings' length stays.
inline constexpr char kPeriodTimeVariable[] = "ORVO_PERIOD_TIME";
inline constexpr uint32_t kPeriodTimeLimit = 3600;
uint32_t ModeLoading_PeriodSeconds();
// The single-player room after a practice or quest match: told its result (3 or 4; 0 tells
// nothing), reset to its first step and scheduled next. Nothing without a room.
void ModeLoading_ReturnToRoom(int32_t result);
void ModeLoading_Install();
void ModeLoading_Uninstall();
