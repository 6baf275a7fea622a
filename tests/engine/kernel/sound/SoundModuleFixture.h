#pragma once

// The sound module started with a stand-in window; time stands still and the mixer is pulled by
// hand.

#include <gtest/gtest.h>

#include <list>

#include "engine/kernel/sound/SoundFixtures.h"
#include "sound/DirectSound.h"
#include "sound/OrvoSound.h"
#include "sound/SoundModule.h"

namespace sound_test {

class SoundModule : public ::testing::Test {
protected:
    void SetUp() override { ORVO_InitSoundModule(&m_window, true); }
    void TearDown() override { ORVO_TerminateSoundModule(); }

    std::vector<int16_t> Render(unsigned frames) {
        std::vector<int16_t> out(frames * 2);
        SndGetDirectSound()->GetMixer()->Mix(out.data(), frames);
        return out;
    }
    // Frames rendered in steps, with the sound service after each, until the predicate holds.
    template <typename Pred>
    unsigned RenderUntil(Pred done, unsigned step, unsigned limit) {
        unsigned total = 0;
        while (!done() && total < limit) {
            Render(step);
            ORVO_SoundServiceRoutine();
            total += step;
        }
        return total;
    }
    // A registered 16-bit mono WAV image of the given samples in a fresh group.
    int Register(unsigned group, const std::string& image, unsigned duplicates = 0) {
        m_images.push_back(image);
        return ORVO_RegisterSe(group, const_cast<char*>(m_images.back().data()), const_cast<char*>("m_wav"),
                               static_cast<long>(m_images.back().size()), duplicates, false);
    }
    unsigned Group(unsigned slots = 4) {
        const unsigned group = ORVO_CreateSeGroup();
        EXPECT_TRUE(ORVO_SetupSeGroup(group, slots));
        return group;
    }

    HeldTime m_time;
    SoundCapture m_capture;
    int m_window = 0;
    std::list<std::string> m_images;
};

inline std::string Constant(unsigned frames, int16_t value, uint32_t rate = 22050) {
    return MakeWav({1, 1, rate, 16, ""}, Pcm16(std::vector<int16_t>(frames, value)));
}

}  // namespace sound_test
