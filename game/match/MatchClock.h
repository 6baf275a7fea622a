#pragma once

// The clock and the phases of a match: the lengths in frames a setup gives (match, half,
// red zone, half-time break), the phase (playing, half-time, second half, ended) and the
// period's name the stage and the actors take ("First", "Half", "Second"), the kick-off team,
// the count-downs on the screen, and the state of the end-of-match phase (why it ended, its
// counter and length, the result fade and the replay question).
//
// Owned by a match mode; the flow that moves it between phases is the mode's. Main thread
// only.

#include <cstdint>

#include "Common/OrvoString.h"

class CClockTask;
class CFadeTask;
class CHalfTimeFadeTask;
struct CMatchSetup;

enum EMatchPhase {
    PHASE_NONE = 0,
    PHASE_PLAYING = 1,
    PHASE_HALF_TIME = 2,
    PHASE_SECOND_HALF = 3,
    PHASE_ENDED = 4
};
enum EMatchEndReason {
    END_NONE = 0,
    END_RESULT = 1,
    END_PLAYER_LEFT = 2,
    END_KICKED = 3,
    END_QUIT = 4,
    END_DISCONNECTED = 5,
    END_SILENT = 6,
};

class CMatchClock {
public:
    CMatchClock() = default;
    CMatchClock(const CMatchClock&) = delete;
    CMatchClock& operator=(const CMatchClock&) = delete;

    // The match clock of a setup in frames: match length, half length, red-zone length and
    // half-time break (fps, halfTime, fadeTime and redZoneRatio of the settings).
    struct CLengths {
        int32_t m_Match = 0, m_Half = 0, m_RedZone = 0, m_Break = 0;
    };
    static CLengths ComputeLengths(const CMatchSetup& setup, int32_t fps, int32_t halfTime, int32_t fadeTime,
                                   float redZoneRatio);

    // The count-down of the current count-down name on the screen (a half's start: up to its
    // limit, with the clock's ticks; the break: up to the half-time length); another name or a
    // count beyond the limit shows nothing.
    void ShowCountDown(int32_t count);

    // Lengths in frames and the setup's flags.
    int32_t m_MatchLength = 0;
    int32_t m_HalfLength = 0;
    int32_t m_RedZoneLength = 0;
    int32_t m_HalfTimeBreak = 0;
    bool m_bRedZone = false;
    bool m_bHalfTime = false;
    int32_t m_MatchPhase = PHASE_NONE;
    int32_t m_KickOffTeam = -1;
    OrvoString m_CurrentPeriod;

    // Count-downs.
    OrvoString m_CountDownName;
    int32_t m_CountDownLimit = 0;
    CClockTask* m_pCountDownTask = nullptr;
    CHalfTimeFadeTask* m_pHalfTimeFade = nullptr;

    // End phase.
    int32_t m_EndReason = END_NONE;
    int32_t m_EndPhaseCounter = 0;
    int32_t m_EndPhaseLength = 0;
    bool m_bResultFade = false;
    bool m_bReplayOffer = false;
    uint32_t m_ReplayOfferTimer = 0;
    CFadeTask* m_pFadeTask = nullptr;
};
