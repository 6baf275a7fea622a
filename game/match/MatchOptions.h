#pragma once

// The match's options and the process's flags of a match mode: the debug toggle (its key), the
// screenshot keys of the world, cartoon rendering (the world's render state, the player's option
// and the option panel's control), and the replay playback's speed, which holds the playback at
// 1/15 or less.
//
// Owned by its match mode, whose scene and option panel it uses. Main thread only.

#include <cstdint>

class CMatchMode;

class CMatchOptions {
public:
    explicit CMatchOptions(CMatchMode& mode) : m_Mode(mode) {}
    CMatchOptions(const CMatchOptions&) = delete;
    CMatchOptions& operator=(const CMatchOptions&) = delete;

    // The process's debug toggle, flipped by its key.
    static bool DebugToggle();
    void ToggleDebugFlag();
    // The world's model snapshot on Ctrl + Print.
    void CheckScreenshotKeys();
    void SetCartoonOption(int32_t value);
    void ToggleCartoonOption();
    // In replay playback only: the frame rate's multiple, or the playback held.
    void SetReplaySpeed(float rate);
    static bool IsReplayHeld();

private:
    CMatchMode& m_Mode;
};
