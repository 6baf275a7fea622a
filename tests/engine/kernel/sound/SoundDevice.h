#pragma once

// The DirectSound layer made on a stand-in for the game window, with the sound clock held, and
// what its mixer renders.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/kernel/sound/SoundFixtures.h"
#include "sound/DirectSound.h"

namespace sound_test {

inline int g_window;  // stands for the game window

struct Device {
    HeldTime time;
    CDirectSound ds;
    Device() { EXPECT_TRUE(ds.Initialize(&g_window, true)); }
    std::vector<int16_t> Render(unsigned frames) {
        std::vector<int16_t> out(frames * 2);
        ds.GetMixer()->Mix(out.data(), frames);
        return out;
    }
};

}  // namespace sound_test
