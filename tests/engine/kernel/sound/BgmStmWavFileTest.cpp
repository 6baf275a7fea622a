/*
 * Plays streamed music through the kernel's music calls and judges it by the samples rendered, the
 * frames counted until a stream ends and the values read back. A slot has to go through a fixed
 * order: the manager is set up with a number of slots, a memory image or a file is registered, the
 * slot is opened, and only then can it play. Playback advances by the frames a test renders, so
 * positions and lengths can be checked to the sample or to the block.
 */
#include "engine/kernel/sound/SoundModuleFixture.h"
#include "sound/BgmStmWavFile.h"

namespace {

using namespace sound_test;

class Bgm : public SoundModule {
protected:
    int RegisterImage(const std::string& image) {
        // The pointer registered is that of the stored copy, which is still there after the
        // argument has gone.
        m_images.push_back(image);
        return ORVO_RegisterBgm(static_cast<void*>(m_images.back().data()), const_cast<char*>("m_wav"),
                                static_cast<long>(m_images.back().size()));
    }
};

TEST_F(Bgm, SetupRegisterOpenAndRelease) {
    // A refused setup changes nothing, so the next one succeeds; once set up, a second setup is
    // refused until ORVO_ReleaseBgm.
    EXPECT_FALSE(ORVO_SetupBgm(0));
    ASSERT_TRUE(ORVO_SetupBgm(2));
    EXPECT_FALSE(ORVO_SetupBgm(2));
    // The failed registration takes no slot: the next one still gets 0.
    EXPECT_EQ(ORVO_RegisterBgm(const_cast<char*>(""), nullptr, 0), -1);
    const int music = RegisterImage(Constant(30000, 500));
    EXPECT_EQ(music, 0);
    EXPECT_EQ(RegisterImage(Constant(30000, 500)), 1);
    // Both slots are taken, so the third registration fails.
    EXPECT_EQ(RegisterImage(Constant(30000, 500)), -1);
    EXPECT_FALSE(ORVO_PlayBgm(music, 0, true, 0, -1));  // not open
    ASSERT_TRUE(ORVO_OpenBgm(music, false));
    EXPECT_FALSE(ORVO_OpenBgm(music, false));
    EXPECT_FALSE(ORVO_OpenBgm(7, false));
    ASSERT_TRUE(ORVO_PlayBgm(music, 0, true, 0, -1));
    EXPECT_NEAR(Render(4)[0], 500, 1);
    // Closing silences the stream but keeps its registration, so the slot opens again below
    // without a new one.
    EXPECT_TRUE(ORVO_CloseBgm(music));
    EXPECT_FALSE(ORVO_IsPlayingBgm(music));
    EXPECT_EQ(Render(4)[0], 0);
    EXPECT_TRUE(ORVO_OpenBgm(music, false));
    // Releasing drops the registrations as well, even with a slot still open.
    ORVO_ReleaseBgm();
    EXPECT_FALSE(ORVO_OpenBgm(music, false));
    EXPECT_TRUE(ORVO_SetupBgm(1));
}

TEST_F(Bgm, OggFileFromDisk) {
    TempFolder folder;
    ASSERT_TRUE(ORVO_SetupBgm(1));
    const std::string path = folder.Write("theme.ogg", MakeOgg(2, 22050, 30000));
    const int music = ORVO_RegisterBgm(const_cast<char*>(path.c_str()), nullptr, 0);
    ASSERT_TRUE(ORVO_OpenBgm(music, true));
    ASSERT_TRUE(ORVO_PlayBgmEx(music, 128, false, 0, -1));
    EXPECT_EQ(ORVO_GetBgmVolEx(music), 128);
    // The end is noticed only between blocks of 512 frames, so the count may pass 30000: 59 blocks
    // make 30208.
    const unsigned frames = RenderUntil([&] { return !ORVO_IsPlayingBgm(music); }, 512, 100000);
    EXPECT_GE(frames, 30000u);
    EXPECT_LE(frames, 31000u);
}

TEST_F(Bgm, ADamagedOggPlaysWhatDecodesAsEffectAndAsMusicAndSaysSo) {
    const unsigned frames = 60000;
    const std::string damaged = DamageOggMiddle(MakeOgg(1, 22050, frames, true));
    m_images.push_back(damaged);
    void* data = m_images.back().data();
    const long length = static_cast<long>(damaged.size());
    // As an effect: it registers and plays up to where the data ends.
    const unsigned group = Group(1);
    const int effect = ORVO_RegisterSe(group, data, const_cast<char*>("m_ogg"), length, 0, false);
    ASSERT_EQ(effect, 0);
    EXPECT_TRUE(m_capture.Printed("ORVO: The Ogg file[memory image] is damaged: "));
    ASSERT_EQ(ORVO_PlaySe(group, effect, 0, false, 0, -1), 0);
    // The length heard as an effect is the yardstick for the music below.
    const unsigned asEffect = RenderUntil([&] { return !ORVO_IsPlayingSe(group, effect, -1); }, 100, 100000);
    EXPECT_LT(asEffect, frames);  // one packet is lost with the spoilt page
    // More than 30000 of the 60000 frames shows that playback does not break off at the damage in
    // the middle.
    EXPECT_GT(asEffect, frames / 2);
    // As music: the same length, not the stated one with silence after it.
    ASSERT_TRUE(ORVO_SetupBgm(1));
    const int music = ORVO_RegisterBgm(data, const_cast<char*>("m_ogg"), length);
    ASSERT_TRUE(ORVO_OpenBgm(music, false));
    ASSERT_TRUE(ORVO_PlayBgm(music, 0, false, 0, -1));
    const unsigned asMusic = RenderUntil([&] { return !ORVO_IsPlayingBgm(music); }, 100, 100000);
    // The tolerance is one render block of 100 frames.
    EXPECT_NEAR(static_cast<double>(asMusic), static_cast<double>(asEffect), 100.0);
    EXPECT_EQ(m_capture.Count("ORVO: The Ogg file[memory image] is damaged: "), 2u);  // once per reader
}

TEST_F(Bgm, PlayTimesStopALoopedStreamAfterItsPasses) {
    ASSERT_TRUE(ORVO_SetupBgm(2));
    const int music = RegisterImage(Constant(20000, 300));
    const int other = RegisterImage(Constant(20000, 300));
    ASSERT_TRUE(ORVO_OpenBgm(music, false));
    ASSERT_TRUE(ORVO_OpenBgm(other, false));
    // The number is used up by the next play, whichever slot it is for: here two passes of 20000
    // frames, and at most one block of 500 more.
    EXPECT_TRUE(ORVO_SetBgmPlayTimes(2));
    ASSERT_TRUE(ORVO_PlayBgmS(music, true));
    const unsigned frames = RenderUntil([&] { return !ORVO_IsPlayingBgm(music); }, 500, 200000);
    EXPECT_GE(frames, 40000u);
    EXPECT_LE(frames, 40500u);
    // The next play of any slot loops without limit.
    ASSERT_TRUE(ORVO_PlayBgm(other, 0, true, 0, -1));
    // The condition is never met, so this runs for the full 60000 frames, three passes of the
    // loop; a leftover limit of two would have stopped it.
    RenderUntil([] { return false; }, 500, 60000);
    EXPECT_TRUE(ORVO_IsPlayingBgm(other));
    // Playing a playing stream only hands it play times.
    EXPECT_TRUE(ORVO_SetBgmPlayTimes(1));
    // The call succeeds, but its volume of -5000 is ignored: the volume stays 0 and only the play
    // count changes.
    EXPECT_TRUE(ORVO_PlayBgm(other, -5000, true, 0, -1));
    EXPECT_EQ(ORVO_GetBgmVol(other), 0);
    EXPECT_EQ(SndGetBgmMgr()->Slot(other)->remainingPlays, 1);
}

TEST_F(Bgm, StopContinuesAndResetRestarts) {
    ASSERT_TRUE(ORVO_SetupBgm(1));
    // With a ramp, unlike a constant, a single rendered sample tells where the stream stands.
    const auto samples = Ramp(30000, 1, 13);
    const int music = RegisterImage(MakeWav({1, 1, 22050, 16, ""}, Pcm16(samples)));
    ASSERT_TRUE(ORVO_OpenBgm(music, false));
    ASSERT_TRUE(ORVO_PlayBgm(music, 0, false, 0, -1));
    Render(1000);
    EXPECT_TRUE(ORVO_StopBgm(music));
    EXPECT_EQ(Render(10)[0], 0);
    ASSERT_TRUE(ORVO_PlayBgm(music, 0, false, 0, -1));
    // Stopping keeps the position: 1000 frames were played, and the ten silent ones did not count.
    EXPECT_EQ(Render(1)[0], samples[1000]);
    // Reset both stops the stream and rewinds it, so the next play begins at the first sample.
    EXPECT_TRUE(ORVO_ResetBgm(music));
    EXPECT_FALSE(ORVO_IsPlayingBgm(music));
    ASSERT_TRUE(ORVO_PlayBgm(music, 0, false, 0, -1));
    EXPECT_EQ(Render(1)[0], samples[0]);

    // Suspension stops it where it is; resumption continues.
    Render(99);
    EXPECT_TRUE(ORVO_BgmSystemSuspend(false));
    EXPECT_EQ(Render(5)[0], 0);
    EXPECT_TRUE(ORVO_BgmSystemResume(false));
    // One frame since the restart and 99 more make 100; the five rendered while suspended are not
    // counted.
    EXPECT_EQ(Render(1)[0], samples[100]);
    // Pseudo-suspension replays it with its values.
    EXPECT_TRUE(ORVO_SetBgmPan(-300, music));
    EXPECT_TRUE(ORVO_BgmSystemSuspend(true));
    EXPECT_FALSE(ORVO_IsPlayingBgm(music));
    // A second pseudo-suspension is refused while the first is in force.
    EXPECT_FALSE(ORVO_BgmSystemSuspend(true));
    EXPECT_TRUE(ORVO_BgmSystemResume(true));
    EXPECT_TRUE(ORVO_IsPlayingBgm(music));
    EXPECT_EQ(ORVO_GetBgmPan(music), -300);
    EXPECT_TRUE(ORVO_StopBgmAll());
    EXPECT_TRUE(ORVO_ResetBgmAll());
}

TEST_F(Bgm, ManagerWideValues) {
    ASSERT_TRUE(ORVO_SetupBgm(2));
    const int a = RegisterImage(Constant(20000, 1));
    const int b = RegisterImage(Constant(20000, 1));
    ASSERT_TRUE(ORVO_OpenBgm(a, false));
    ASSERT_TRUE(ORVO_OpenBgm(b, false));
    ASSERT_TRUE(ORVO_PlayBgm(a, 0, true, 0, 30000));
    // With -1 for all slots, a slot keeps its own frequency, the 30000 it was played with.
    EXPECT_TRUE(ORVO_SetBgmFreqAll(-1));
    EXPECT_EQ(ORVO_GetBgmFreqAll(), -1);
    EXPECT_EQ(ORVO_GetBgmFreq(a), 30000);
    EXPECT_TRUE(ORVO_SetBgmVolAllEx(128));
    EXPECT_EQ(ORVO_GetBgmVolAllEx(), 128);
    // The linear 128 reads back on the logarithmic scale as -598, which agrees with 2000 *
    // log10(128 / 255) = -598.7 cut toward zero.
    EXPECT_EQ(ORVO_GetBgmVolAll(), -598);
    EXPECT_EQ(ORVO_GetBgmVol(a), -598);
    EXPECT_EQ(ORVO_GetBgmVol(b), -598);  // open but not playing
    EXPECT_TRUE(ORVO_SetBgmPanAll(-20000));
    // The pan is clamped, not refused: -20000 becomes -10000.
    EXPECT_EQ(ORVO_GetBgmPanAll(), -10000);
    // Slot 9 does not exist, and each getter has its own failure value; -20000 lies outside the
    // clamped pan range, so it cannot be mistaken for a pan.
    EXPECT_EQ(ORVO_GetBgmPan(9), -20000);
    EXPECT_EQ(ORVO_GetBgmFreq(9), -9900);
    EXPECT_EQ(ORVO_GetBgmVolEx(9), -1);
    // The value comes first and the slot last, so this is volume 0 for slot 9.
    EXPECT_FALSE(ORVO_SetBgmVol(0, 9));
}

}  // namespace
