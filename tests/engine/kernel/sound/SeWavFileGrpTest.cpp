/*
 * Tests the sound effect interface from volume conversion and source type parsing up to whole
 * groups of effects heard through the mixer. A group is created, set up with a capacity and given
 * effects; plays then take one of the effect's play buffers and one of the units shared by all
 * groups. Rendering moves playback on, so the tests control time by the number of frames they ask
 * for. Suspending either keeps the stopped plays in place or records them for a later replay, and
 * both ways are followed through resumption.
 */
#include "engine/kernel/sound/SoundModuleFixture.h"
#include "sound/SeWavFileGrp.h"

namespace {

using namespace sound_test;

// Volumes are hundredths of a decibel, 2000 x log10(linear / 255), with the fraction cut off: 128
// gives -598.6 and so -598. Linear 0 has no logarithm and maps to the floor, -10000.
TEST(SoundValues, LinearVolumeConversions) {
    struct Case {
        unsigned char linear;
        long volume;
    } cases[] = {{0, -10000}, {1, -4813}, {64, -1200}, {128, -598}, {254, -3}, {255, 0}};
    for (const Case& c : cases) EXPECT_EQ(SndLinearToVolume(c.linear), c.volume) << int(c.linear);
    // All 256 linear values must survive the round trip, so cutting off the fraction may not merge
    // two neighbours. The counter is an int because an unsigned char could never exceed 255 and
    // end the loop.
    for (int v = 0; v <= 255; ++v)
        EXPECT_EQ(SndVolumeToLinear(SndLinearToVolume(static_cast<unsigned char>(v))), v) << v;
}

// Without a type text the name's ending decides, in either letter case, and it has to be exactly
// .ogg. A type text overrides the name: "a.wav" with "OGG" is read as Ogg. An m_ type means a
// memory image, which needs a length above 0.
TEST(SoundValues, TypeTextChoosesTheReader) {
    struct Case {
        const char* name;
        const char* type;
        long length;
        bool ok;
        bool ogg;
        bool file;
    } cases[] = {
        {"a.ogg", nullptr, 0, true, true, true},      {"A.OGG", nullptr, 0, true, true, true},
        {"a.ogg2", nullptr, 0, true, false, true},    {"noext", nullptr, 0, true, false, true},
        {"x.ogg.wav", nullptr, 0, true, false, true}, {"a.wav", "OGG", 0, true, true, true},
        {"a", "m_ogg", 10, true, true, false},        {"a", "M_WAV", 10, true, false, false},
        {"a", "m_wav", 0, false, false, false},       {"a.ogg", "wave", 0, true, false, true},
    };
    for (const Case& c : cases) {
        bool ogg = false;
        bool file = false;
        ASSERT_EQ(SndParseSourceType(c.name, c.type, c.length, &ogg, &file), c.ok) << c.name;
        // A refused source has no meaningful outputs, so they are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(ogg, c.ogg) << c.name;
        EXPECT_EQ(file, c.file) << c.name;
    }
}

// A group accepts effects after one successful setup. A second setup is refused, and so is a
// capacity of 0.
TEST_F(SoundModule, GroupSetupAndRegistration) {
    const unsigned bare = ORVO_CreateSeGroup();
    EXPECT_EQ(Register(bare, Constant(100, 1)), -1);  // never set up
    EXPECT_TRUE(ORVO_SetupSeGroup(bare, 2));
    EXPECT_FALSE(ORVO_SetupSeGroup(bare, 2));
    EXPECT_FALSE(ORVO_SetupSeGroup(ORVO_CreateSeGroup(), 0));
    // Registration returns the effect's index in the group, counting from 0, until the capacity of
    // 2 is used up.
    EXPECT_EQ(Register(bare, Constant(100, 1)), 0);
    EXPECT_EQ(Register(bare, Constant(100, 1)), 1);
    EXPECT_EQ(Register(bare, Constant(100, 1)), -1);  // full
    EXPECT_EQ(ORVO_RegisterSe(bare, static_cast<char*>(nullptr), nullptr, 0, 0, false), -1);
    EXPECT_EQ(ORVO_RegisterSe(0xFFFFFFFFu, const_cast<char*>("x.wav"), nullptr, 0, 0, false), -1);

    TempFolder folder;
    const unsigned group = Group();
    // The upper-case ending with no type text also checks that the Ogg reader is chosen whatever
    // the letter case.
    const std::string path = folder.Write("hit.OGG", MakeOgg(1, 22050, 4000));
    EXPECT_EQ(ORVO_RegisterSe(group, const_cast<char*>(path.c_str()), nullptr, 0, 0, false), 0);
    EXPECT_EQ(ORVO_RegisterSe(group, const_cast<char*>("/missing.wav"), nullptr, 0, 0, false), -1);
    EXPECT_TRUE(ORVO_FreeSeGroup(group));
    // The group's number is dead once it is freed: freeing it again returns false and playing in
    // it returns -1.
    EXPECT_FALSE(ORVO_FreeSeGroup(group));
    EXPECT_EQ(ORVO_PlaySe(group, 0, 0, false, 0, -1), -1);
}

TEST_F(SoundModule, PlaysMixAtTheirVolumeAndPan) {
    const unsigned group = Group();
    const int effect = Register(group, Constant(2000, 10000), 1);
    ASSERT_EQ(ORVO_PlaySe(group, effect, -600, false, 600, -1), 0);
    auto out = Render(8);
    // Volume -600 scales by 10^(-600/2000) = 0.5012, so the right channel gets 5012. A pan of 600
    // takes another 600 off the left: 10^(-1200/2000) = 0.2512 gives 2512.
    EXPECT_NEAR(out[4], 2512, 1);
    EXPECT_NEAR(out[5], 5012, 1);
    // The Ex form takes linear volume, where 255 is full level. The new play adds its 10000 to the
    // first one: 5012 + 10000 = 15012 on the right. Two rounded values are summed, hence the wider
    // tolerance.
    EXPECT_EQ(ORVO_PlaySeEx(group, effect, 255, false, 0, -1), 1);
    out = Render(8);
    EXPECT_NEAR(out[5], 15012, 2);
    EXPECT_TRUE(ORVO_IsPlayingSe(group, effect, -1));
    EXPECT_TRUE(ORVO_StopSe(group, effect, -1));
    EXPECT_EQ(Render(4)[0], 0);
}

TEST_F(SoundModule, DuplicatesAreCappedAndBusyBuffersRefuse) {
    const unsigned group = Group();
    // 100 duplicates are asked for, but the effect ends up with 16 play buffers, indices 0 to 15.
    const int effect = Register(group, Constant(500, 1), 100);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(ORVO_PlaySe(group, effect, 0, true, 0, -1), i);
    const unsigned freeUnits = SndGetPlayBufUnitMgr()->FreeCount();
    EXPECT_LT(ORVO_PlaySe(group, effect, 0, true, 0, -1), 0);
    // A refused play must not keep a unit; otherwise each failed attempt would shrink the pool
    // shared by all groups.
    EXPECT_EQ(SndGetPlayBufUnitMgr()->FreeCount(), freeUnits);
    EXPECT_TRUE(ORVO_StopSeGroupAll(group));
    // 256 is the whole pool, so stopping the group gave back all 16 units.
    EXPECT_EQ(SndGetPlayBufUnitMgr()->FreeCount(), 256u);
    EXPECT_TRUE(ORVO_StopSeGroupAll(group));  // nothing playing
}

// 16 groups with 16 plays each use up the 256 units. The 17th group still has idle play buffers,
// so its failure comes from the units alone.
TEST_F(SoundModule, The257thPlayFindsNoUnit) {
    std::vector<unsigned> groups;
    for (int g = 0; g < 17; ++g) {
        groups.push_back(Group(1));
        ASSERT_EQ(Register(groups.back(), Constant(500, 1), 15), 0);
    }
    for (int g = 0; g < 16; ++g)
        for (int i = 0; i < 16; ++i) ASSERT_EQ(ORVO_PlaySe(groups[g], 0, 0, true, 0, -1), i);
    EXPECT_EQ(ORVO_PlaySe(groups[16], 0, 0, true, 0, -1), -1);
    EXPECT_TRUE(m_capture.Printed("ORVO: no enough resource to play se.\n"));
    // The failed play must not be left sounding without a unit to keep track of it.
    EXPECT_FALSE(ORVO_IsPlayingSe(groups[16], 0, 0));
    EXPECT_TRUE(ORVO_StopSeAll());
}

TEST_F(SoundModule, PlayTimesStopALoopAtItsNthWrap) {
    const unsigned group = Group();
    const int effect = Register(group, Constant(1000, 100));
    EXPECT_TRUE(ORVO_SetSePlayTimes(group, 3));
    ASSERT_EQ(ORVO_PlaySe(group, effect, 0, true, 0, -1), 0);
    // The effect is 1000 frames long, so its third wrap comes at frame 3000. Playing is checked
    // every 250 frames, and the stop may therefore be seen up to one step later, at 3250.
    const unsigned frames = RenderUntil([&] { return !ORVO_IsPlayingSe(group, effect, 0); }, 250, 20000);
    EXPECT_GE(frames, 3000u);
    EXPECT_LE(frames, 3250u);
    // The next play has no limit.
    ASSERT_EQ(ORVO_PlaySe(group, effect, 0, true, 0, -1), 0);
    // The condition is never true, so all 8000 frames are rendered: eight passes, well beyond the
    // earlier limit of 3. The limit was used up by the play before.
    RenderUntil([] { return false; }, 250, 8000);
    EXPECT_TRUE(ORVO_IsPlayingSe(group, effect, 0));
    // A rewind is not counted as a wrap.
    EXPECT_TRUE(ORVO_ResetSe(group, effect, 0));
    EXPECT_TRUE(ORVO_ResetSeGroupAll(group));
}

TEST_F(SoundModule, GroupWideValues) {
    const unsigned group = Group();
    const int effect = Register(group, Constant(4000, 10000), 1);
    ASSERT_EQ(ORVO_PlaySe(group, effect, 0, true, 0, -1), 0);
    // Any negative frequency is stored as -1, which stands for the effect's own rate; the running
    // play therefore reports 22050.
    EXPECT_TRUE(ORVO_SetSeFreqGroupAll(-5, group));
    EXPECT_EQ(ORVO_GetSeFreqGroupAll(group), -1);
    EXPECT_EQ(ORVO_GetSeFreq(group, effect, 0), 22050);
    // Group values are clamped, stored and also applied to what is already playing: -20000 becomes
    // -10000, which is silence.
    EXPECT_TRUE(ORVO_SetSeVolGroupAll(-20000, group));
    EXPECT_EQ(ORVO_GetSeVolGroupAll(group), -10000);
    EXPECT_EQ(ORVO_GetSeVol(group, effect, 0), -10000);
    EXPECT_EQ(Render(4)[0], 0);
    // Reaches every group through the linear scale; 128 is stored as -598 and reads back as 128.
    EXPECT_TRUE(ORVO_SetSeVolAllEx(128));
    EXPECT_EQ(ORVO_GetSeVolGroupAllEx(group), 128);
    EXPECT_EQ(ORVO_GetSeVolGroupAll(group), -598);
    EXPECT_EQ(ORVO_GetSeVolEx(group, effect, 0), 128);
    EXPECT_TRUE(ORVO_SetSePanGroupAll(99999, group));
    EXPECT_EQ(ORVO_GetSePanGroupAll(group), 10000);
    // PlaySeS plays with the stored values.
    ASSERT_EQ(ORVO_PlaySeS(group, effect, false), 1);
    EXPECT_EQ(ORVO_GetSePan(group, effect, 1), 10000);
    EXPECT_EQ(ORVO_GetSeVol(group, effect, 1), -598);

    // Failure values: absent group silently, bad effect with a message.
    EXPECT_EQ(ORVO_GetSeVol(0xFFFFFFFFu, 0, 0), -20000);
    EXPECT_EQ(ORVO_GetSeFreqGroupAll(0xFFFFFFFFu), -9900);
    EXPECT_EQ(ORVO_GetSeVolEx(group, 5, 0), -1);
    EXPECT_TRUE(m_capture.Printed("ORVO: GetVolEx Abnormal.\n"));
    EXPECT_EQ(ORVO_GetSePan(group, 5, 0), -20000);
    EXPECT_TRUE(m_capture.Printed("ORVO: GetPan Abnormal.\n"));
    EXPECT_EQ(ORVO_GetSeFreq(group, -1, 0), -9900);
    EXPECT_TRUE(m_capture.Printed("ORVO: GetFreq Abnormal.\n"));
}

TEST_F(SoundModule, ThreeDEffectsArePlacedAroundTheListener) {
    const unsigned flat = Group();
    const int plain = Register(flat, Constant(4000, 8000));
    // An effect registered in a group without 3D refuses the 3D calls.
    EXPECT_FALSE(ORVO_SetSe3DPosition(flat, plain, 1, 2, 3));
    EXPECT_FALSE(ORVO_SetSePlay3D(flat, plain, true));

    const unsigned group = ORVO_CreateSeGroup();
    ASSERT_TRUE(ORVO_SetupSeGroup(group, 2));
    // 3D is switched on before the effect is registered, so that its buffers are created with 3D
    // control.
    ASSERT_TRUE(ORVO_SetSeEnable3D(group, true, E_DS3DALG_HRTF_LIGHT));
    const int effect = Register(group, Constant(4000, 8000));
    ASSERT_GE(effect, 0);
    // The minimum distance may equal the maximum but not exceed it: 20 to 1 is refused, 5 to 5 is
    // accepted.
    EXPECT_FALSE(ORVO_SetSe3DDistance(group, effect, 20, 1));
    EXPECT_TRUE(m_capture.Printed("ORVO: DSound_Set3DDistance Fail\n"));
    EXPECT_TRUE(ORVO_SetSe3DDistance(group, effect, 5, 5));
    EXPECT_TRUE(ORVO_SetSe3DDistance(group, effect, 1, 100));
    EXPECT_TRUE(ORVO_SetSe3DPosition(group, effect, -4, 0, 0));
    EXPECT_TRUE(ORVO_SetSePlay3D(group, effect, true));
    ASSERT_EQ(ORVO_PlaySe(group, effect, 0, true, 0, -1), 0);
    auto out = Render(4);
    // Four units to the left: 8000 / 4 = 2000 on the left and nothing on the right.
    EXPECT_NEAR(out[0], 2000, 1);
    EXPECT_NEAR(out[1], 0, 1);
    // Head-relative, committed deferred: reaches the mixer at the next service.
    EXPECT_TRUE(ORVO_SetSe3DProcMode(group, effect, E_DS3DMODE_HEADRELATIVE));
    EXPECT_TRUE(ORVO_SetSe3DPosition(group, effect, 0, 0, 0.5f));
    EXPECT_TRUE(ORVO_CommitSe3DPara(group, effect, 0, false));
    // The commit was deferred, so the old place is still heard until the service routine has run.
    EXPECT_NEAR(Render(4)[0], 2000, 1);
    ORVO_SoundServiceRoutine();
    // At 0.5 units the source is inside the minimum distance of 1, where the level stops rising:
    // 8000, not 16000.
    EXPECT_NEAR(Render(4)[1], 8000, 1);
    // The listener moves the world.
    EXPECT_TRUE(ORVO_SetSe3DProcMode(group, effect, E_DS3DMODE_NORMAL));
    EXPECT_TRUE(ORVO_SetSe3DPosition(group, effect, 10, 0, 0));
    EXPECT_TRUE(ORVO_CommitSe3DPara(group, effect, -1, true));
    EXPECT_TRUE(ORVO_SetDS3DListenerPosition(8, 0, 0));
    EXPECT_TRUE(ORVO_CommitDS3DListenerPara(true));
    out = Render(4);
    EXPECT_NEAR(out[0], 0, 1);
    // The source is at 10 and the listener at 8, so 2 units to the right remain and 8000 / 2 =
    // 4000.
    EXPECT_NEAR(out[1], 4000, 1);
    EXPECT_FALSE(ORVO_SetSePan(-100, group, effect, 0));
}

TEST_F(SoundModule, SystemSuspendKeepsPlaysAndResumeContinuesThem) {
    const unsigned group = Group();
    const int effect = Register(group, MakeWav({1, 1, 22050, 16, ""}, Pcm16(Ramp(3000, 1, 9))));
    const unsigned bgmSlots = ORVO_SetupBgm(1);
    EXPECT_TRUE(bgmSlots);
    EXPECT_TRUE(ORVO_SetSePlayTimes(group, 5));
    ASSERT_EQ(ORVO_PlaySe(group, effect, 0, true, 0, -1), 0);
    Render(100);
    EXPECT_TRUE(ORVO_SeSystemSuspend(false));
    // Suspending the effects twice is refused, whereas the same call for the music succeeds both
    // times.
    EXPECT_FALSE(ORVO_SeSystemSuspend(false));
    EXPECT_TRUE(ORVO_BgmSystemSuspend(false));
    EXPECT_TRUE(ORVO_BgmSystemSuspend(false));
    EXPECT_EQ(Render(10)[0], 0);
    ORVO_SoundServiceRoutine();  // a suspended group keeps its plays
    EXPECT_TRUE(ORVO_SeSystemResume(false));
    EXPECT_TRUE(ORVO_BgmSystemResume(false));
    // 100 frames were heard before the suspension, so sample 100 comes next; the 10 silent frames
    // did not move the position.
    EXPECT_EQ(Render(1)[0], Ramp(3000, 1, 9)[100]);
    EXPECT_EQ(SndGetSeGrpMgr()->Find(group)->playing.size(), 1u);
    // The limit of 5 plays is untouched by the suspension and by the service call made during it.
    EXPECT_EQ(SndGetSeGrpMgr()->Find(group)->playing.front()->remainingPlays, 5);

    // A play started while suspended drops the stopped plays: resumption does not bring them back.
    EXPECT_TRUE(ORVO_SeSystemSuspend(false));
    // The suspended play's buffer counts as idle, so the new play takes index 0. The list then
    // holds this one entry, and its cleared loop flag tells it from the old looping play.
    ASSERT_EQ(ORVO_PlaySe(group, effect, 0, false, 0, -1), 0);
    ASSERT_EQ(SndGetSeGrpMgr()->Find(group)->playing.size(), 1u);
    EXPECT_FALSE(SndGetSeGrpMgr()->Find(group)->playing.front()->loop);
    EXPECT_TRUE(ORVO_SeSystemResume(false));
    EXPECT_TRUE(
        m_capture.Printed("ORVO: SystemResume reports that SE[0][0] had been played in playing list.\n"));
    EXPECT_EQ(SndGetSeGrpMgr()->Find(group)->playing.size(), 1u);
}

TEST_F(SoundModule, PseudoSuspendRecordsPlaysAndReplaysThem) {
    const unsigned group = Group();
    const int effect = Register(group, Constant(3000, 10000), 2);
    ASSERT_EQ(ORVO_PlaySe(group, effect, -600, true, -600, 11025), 0);
    ASSERT_EQ(ORVO_PlaySe(group, effect, 0, false, 0, -1), 1);
    // With true, the plays are recorded with their volume, pan, frequency and loop flag, and then
    // stopped; resuming starts them anew from those records.
    EXPECT_TRUE(ORVO_SeSystemSuspend(true));
    EXPECT_TRUE(m_capture.Printed("ORVO: SE PseudoSuspend[2].\n"));
    EXPECT_FALSE(ORVO_IsPlayingSe(group, effect, -1));
    EXPECT_FALSE(ORVO_SeSystemSuspend(true));
    EXPECT_TRUE(ORVO_SeSystemResume(true));
    EXPECT_TRUE(m_capture.Printed("ORVO: SE PseudoResume...[2].\n"));
    EXPECT_EQ(ORVO_GetSeVol(group, effect, 0), -600);
    EXPECT_EQ(ORVO_GetSePan(group, effect, 0), -600);
    EXPECT_EQ(ORVO_GetSeFreq(group, effect, 0), 11025);
    EXPECT_TRUE(ORVO_IsPlayingSe(group, effect, 1));
    const auto out = Render(4);
    // A pan of -600 lowers the right channel, so the left has just the volume's cut: 5012, plus
    // 10000 from the second play. The samples are constant, so the changed frequency does not
    // alter the level.
    EXPECT_NEAR(out[0], 5012 + 10000, 2);
    EXPECT_TRUE(ORVO_SeSystemSuspend(true));
    EXPECT_TRUE(ORVO_SeSystemRestore());
}

TEST_F(SoundModule, PseudoSuspendWithoutFreeRecordsDropsThePlays) {
    std::vector<unsigned> groups;
    for (int g = 0; g < 17; ++g) {
        groups.push_back(Group(1));
        ASSERT_EQ(Register(groups.back(), Constant(500, 1), 15), 0);
    }
    // 16 groups x 16 plays wait in their mailboxes, holding every record; the 17th group's
    // play then finds none and is stopped for good.
    for (int g = 0; g < 16; ++g)
        for (int i = 0; i < 16; ++i) ASSERT_EQ(ORVO_PlaySe(groups[g], 0, 0, true, 0, -1), i);
    EXPECT_TRUE(ORVO_SeSystemSuspend(true));
    // Possible because the suspended plays gave back their units; what they still hold are the
    // records.
    ASSERT_EQ(ORVO_PlaySe(groups[16], 0, 0, true, 0, -1), 0);
    EXPECT_FALSE(ORVO_SeSystemSuspend(true));  // the full mailboxes answer false
    EXPECT_FALSE(ORVO_IsPlayingSe(groups[16], 0, 0));
    EXPECT_TRUE(ORVO_SeSystemResume(true));
    // Resuming brings back recorded plays, and this one had no record. The last play of the first
    // group did, so it sounds again.
    EXPECT_FALSE(ORVO_IsPlayingSe(groups[16], 0, 0));
    EXPECT_TRUE(ORVO_IsPlayingSe(groups[0], 0, 15));
}

}  // namespace
