/*
 * Takes the sound module through whole lifetimes by its exported functions: calls before the
 * start, a start with no window, an end while sounds play, a second start, and playback driven by
 * the output's own timer. The exports work on one module shared by the process, so each test that
 * starts it must also terminate it, or the next start would be fatal. SoundCapture turns a fatal
 * report into a FatalReport exception, which lets a test go on after one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/kernel/sound/SoundFixtures.h"
#include "sound/DirectSound.h"
#include "sound/OrvoSound.h"
#include "sound/SeWavFileGrp.h"
#include "sound/SoundModule.h"

namespace {

using namespace sound_test;

TEST(SoundModuleLife, ExportsBeforeTheStartAreFatal) {
    SoundCapture capture;
    // The handler in SoundCapture throws, so control leaves ORVO_PlaySe at the report, and FAIL is
    // reached only if the call returns normally.
    try {
        ORVO_PlaySe(0, 0, 0, false, 0, -1);
        FAIL() << "no fatal report";
    } catch (const FatalReport& report) {
        EXPECT_NE(std::string(report.what()).find("Fatal Error [ File:Source\\common\\Utility, Line:436 ]"),
                  std::string::npos);
    }
}

TEST(SoundModuleLife, WithoutADeviceEverythingAnswersSoftly) {
    SoundCapture capture;
    ORVO_InitSoundModule(nullptr, true);
    EXPECT_EQ(capture.Boxes(), 1u);
    EXPECT_TRUE(capture.Printed("ORVO: can't initialize direct sound."));
    const unsigned group = ORVO_CreateSeGroup();
    EXPECT_TRUE(ORVO_SetupSeGroup(group, 1));
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(std::vector<int16_t>(100, 7)));
    EXPECT_EQ(ORVO_RegisterSe(group, const_cast<char*>(image.data()), const_cast<char*>("m_wav"),
                              static_cast<long>(image.size()), 0, false),
              -1);
    EXPECT_TRUE(ORVO_SetupBgm(1));
    // Registering a track still hands out index 0 without a device; the failure shows when the
    // track is opened.
    EXPECT_EQ(ORVO_RegisterBgm(const_cast<char*>("a.ogg"), nullptr, 0), 0);
    EXPECT_FALSE(ORVO_OpenBgm(0, false));
    EXPECT_FALSE(ORVO_SetDS3DListenerPosition(1, 1, 1));
    ORVO_SVector v{};
    EXPECT_FALSE(ORVO_GetDS3DListenerPosition(&v, true));
    ORVO_SoundServiceRoutine();
    ORVO_SoundSuspend(false);
    ORVO_SoundResume(false);
    EXPECT_TRUE(ORVO_SeSystemRestore());
    // Still the single box from the start: none of the calls since then may raise another.
    EXPECT_EQ(capture.Boxes(), 1u);
    ORVO_TerminateSoundModule();
}

TEST(SoundModuleLife, EndFreesEverythingAndAllowsANewStart) {
    SoundCapture capture;
    int window = 0;
    ORVO_InitSoundModule(&window, true);
    const unsigned group = ORVO_CreateSeGroup();
    ASSERT_TRUE(ORVO_SetupSeGroup(group, 1));
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(std::vector<int16_t>(5000, 7)));
    ASSERT_EQ(ORVO_RegisterSe(group, const_cast<char*>(image.data()), const_cast<char*>("m_wav"),
                              static_cast<long>(image.size()), 3, false),
              0);
    ASSERT_EQ(ORVO_PlaySe(group, 0, 0, true, 0, -1), 0);
    ASSERT_TRUE(ORVO_SetupBgm(1));
    ASSERT_EQ(ORVO_RegisterBgm(const_cast<char*>(image.data()), const_cast<char*>("m_wav"),
                               static_cast<long>(image.size())),
              0);
    ASSERT_TRUE(ORVO_OpenBgm(0, false));
    ASSERT_TRUE(ORVO_PlayBgm(0, 0, true, 0, -1));
    EXPECT_TRUE(ORVO_SeSystemSuspend(true));
    // The module ends here with an effect and a track started and the effect system suspended, so
    // termination has to cope with live sounds.
    ORVO_TerminateSoundModule();
    ORVO_InitSoundModule(&window, false);
    // Group numbers begin at 0 again, which shows that the group of the first run is gone.
    EXPECT_EQ(ORVO_CreateSeGroup(), 0u);
    EXPECT_THROW(ORVO_InitSoundModule(&window, false), FatalReport);  // started once only
    ORVO_TerminateSoundModule();
}

// An effect with 16 play buffers in a fresh group.
unsigned RegisterShortEffect(const std::string& image) {
    // The module must be started before this call. The 15 duplicates come on top of the first
    // buffer. The checks are EXPECT because ASSERT needs a function that returns void.
    const unsigned group = ORVO_CreateSeGroup();
    EXPECT_TRUE(ORVO_SetupSeGroup(group, 1));
    EXPECT_EQ(ORVO_RegisterSe(group, const_cast<char*>(image.data()), const_cast<char*>("m_wav"),
                              static_cast<long>(image.size()), 15, false),
              0);
    return group;
}

TEST(SoundModuleLife, WithoutAnAudioDeviceTimePassesAsWithOne) {
    SoundCapture capture;
    int window = 0;
    ORVO_InitSoundModule(&window, false);
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(std::vector<int16_t>(2205, 100)));
    const unsigned group = RegisterShortEffect(image);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(ORVO_PlaySe(group, 0, 0, false, 0, -1), i);
    EXPECT_LT(ORVO_PlaySe(group, 0, 0, false, 0, -1), 0);  // all sixteen busy
    // Nothing pulls by hand: the output's timer plays them to their end.
    bool ended = false;
    // The effect lasts 2205 / 22050 = 0.1 s of real time. The loop leaves as soon as playing ends,
    // and the 5000 ms bound only stops a hang.
    for (int waited = 0; waited < 5000 && !ended; waited += 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ORVO_SoundServiceRoutine();
        ended = !ORVO_IsPlayingSe(group, 0, -1);
    }
    EXPECT_TRUE(ended);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ORVO_PlaySe(group, 0, 0, false, 0, -1), i);
    ORVO_TerminateSoundModule();
}

TEST(SoundModuleLife, HeadlessOutputFollowsThePlatformClock) {
    // Declared before the start so that the module sees the held clock from its first reading, and
    // destroyed after the module has ended.
    HeldTime time;
    SoundCapture capture;
    int window = 0;
    ORVO_InitSoundModule(&window, false);
    platform::AudioDevice* device = SndGetDirectSound()->GetAudioDevice();
    // Two seconds of sound. The timer may pull before the test does: either way the frames due
    // by the clock are pulled once.
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(std::vector<int16_t>(44100, 100)));
    const unsigned group = RegisterShortEffect(image);
    ASSERT_EQ(ORVO_PlaySe(group, 0, 0, false, 0, -1), 0);
    CDSBuffer* effect = SndGetSeGrpMgr()->Find(group)->sounds[0];
    // Starts at a nonzero value, so the 0 expected below must have been written by the call.
    unsigned cursor = 1;
    device->PullDue();
    ASSERT_TRUE(effect->GetCurrentPosition(&cursor, 0));
    EXPECT_EQ(cursor, 0u);  // the clock stands still
    time.clock.Advance(50000);
    device->PullDue();
    effect->GetCurrentPosition(&cursor, 0);
    // The cursor counts bytes. 0.05 s * 22050 is 1102.5 frames, and only whole ones are pulled,
    // which gives 2204.
    EXPECT_EQ(cursor, 1102u * 2);  // 50 ms at 22050 Hz
    // A lag of more than a second is skipped, not played through.
    time.clock.Advance(5000000);
    device->PullDue();
    effect->GetCurrentPosition(&cursor, 0);
    // Of the five seconds one is played: 1102 + 22050 = 23152 frames, byte 46304.
    EXPECT_EQ(cursor, (1102u + 22050u) * 2);
    // 20948 of the 44100 frames remain, about 0.95 s, so one more second carries the effect past
    // its end.
    time.clock.Advance(1000000);
    device->PullDue();
    ORVO_SoundServiceRoutine();
    EXPECT_FALSE(ORVO_IsPlayingSe(group, 0, 0));
    ORVO_TerminateSoundModule();
}

TEST(SoundModuleLife, FilesFromTheResourceSystemNeedIt) {
    SoundCapture capture;
    TempFolder folder;
    int window = 0;
    ORVO_InitSoundModule(&window, true);
    const std::string path = folder.Write("a.ogg", MakeOgg(1, 22050, 2000));
    const unsigned group = ORVO_CreateSeGroup();
    ASSERT_TRUE(ORVO_SetupSeGroup(group, 2));
    ORVO_SetSndFileFromRes(true);
    EXPECT_EQ(ORVO_RegisterSe(group, const_cast<char*>(path.c_str()), nullptr, 0, 0, false), -1);
    EXPECT_TRUE(capture.Printed("ORVO: can't open file[" + path + "] from resource.\n"));
    ORVO_SetSndFileFromRes(false);
    // The same path opens once the flag is off, and index 0 shows that the refused registration
    // took no slot.
    EXPECT_EQ(ORVO_RegisterSe(group, const_cast<char*>(path.c_str()), nullptr, 0, 0, false), 0);
    ORVO_TerminateSoundModule();
}

}  // namespace
