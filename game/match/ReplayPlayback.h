#pragma once

// The replay playback stepper. While SYSTEMINFO plays a replay, the match is driven by the
// recorded commands instead of the network: once per logic frame the game client's scene step
// calls Step first, and when it answers non-zero the scene step does nothing else that frame.
// Step runs zero, one or several simulated frames per logic frame by the playback speed (0 one
// every 4th frame, 1 one every 2nd, 2 one, 3 two, 4 four, 5 eight), each with the scene update,
// the match tasks and the recorded commands of its frame index; paused or frozen, only the
// mode's first scene root moves and the match stands still.
//
// One playback controller exists for the process (REPLAYPLAYBACK), made with the game's objects.

#include <cstdint>

#include "state/GameContext.h"

class CReplayPlayback {
public:
    enum EPlayState : int32_t { PLAY_OFF = 0, PLAY_PLAYING = 1, PLAY_PAUSED = 2, PLAY_FROZEN = 4 };

    // Becomes the process's controller (when there is none).
    CReplayPlayback();
    virtual ~CReplayPlayback();
    CReplayPlayback(const CReplayPlayback&) = delete;
    CReplayPlayback& operator=(const CReplayPlayback&) = delete;

    // The play state after the step; 0 when playback is off (the scene step then goes on).
    int32_t Step();

    // The replay camera panel's operations, each from the states it names (otherwise nothing):
    // begin from any state but playing (normal speed), pause from playing, resume from paused,
    // freeze from playing or paused (normal speed); each restarts the sub-frame clock and
    // answers the state after it. The speed changes only while playing (the answer is the state
    // before). Stop turns playback off from any state.
    int32_t Begin();
    int32_t Pause();
    int32_t Resume();
    int32_t Freeze();
    void Stop() { m_PlayState = PLAY_OFF; }
    int32_t SetSpeed(int32_t speed);

    bool m_UpdateEffects = true;
    int32_t m_SubFrame = 0;
    int32_t m_Speed = 2;
    int32_t m_PlayState = PLAY_OFF;

private:
    // One simulated frame (advance: the frame index moves and the recorded commands are handed
    // over).
    void SimulateFrame(bool advance);
    CGameEntry m_ContextEntry;
};

// `REPLAYPLAYBACK` (a member of the game's context, state/GameContext.h) is the process's controller; null
// while none exists.
