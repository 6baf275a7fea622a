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

    // The replay camera panel's operations: begin and freeze also set the normal speed.
    void Begin();
    void Pause() { m_PlayState = PLAY_PAUSED; }
    void Resume() { m_PlayState = PLAY_PLAYING; }
    void Freeze();
    void Stop() { m_PlayState = PLAY_OFF; }
    void SetSpeed(int32_t speed) { m_Speed = speed; }

    bool m_UpdateEffects = true;
    int32_t m_SubFrame = 0;
    int32_t m_Speed = 2;
    int32_t m_PlayState = PLAY_OFF;

private:
    // One simulated frame (advance: the frame index moves and the recorded commands are handed
    // over).
    void SimulateFrame(bool advance);
};

// The process's controller; null while none exists.
extern CReplayPlayback* REPLAYPLAYBACK;
