// The DirectSound device, its listener and its static buffers, rendered through the mixer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/kernel/sound/SoundDevice.h"
#include "sound/DirectSound.h"

namespace {

using namespace sound_test;

// The second argument of Initialize asks for a listener. Without one the device still works, but
// the listener setters return false.
TEST(DirectSound, InitialisesOnceAndNeedsAWindow) {
    SoundCapture capture;
    CDirectSound ds;
    EXPECT_TRUE(ds.Initialize(&g_window, false));
    // Which of the two depends on the machine when the environment does not choose the driver.
    EXPECT_TRUE(capture.Printed("ORVO: DirectSound - enable interface DSB8.\n") ||
                capture.Printed("ORVO: no sound device ("));
    // A device that is already initialised refuses a second call.
    EXPECT_FALSE(ds.Initialize(&g_window, false));
    EXPECT_FALSE(ds.HasListener());
    EXPECT_FALSE(ds.Set3DListenerPosition(1, 2, 3));
    CDirectSound windowless;
    EXPECT_FALSE(windowless.Initialize(nullptr, true));
    // A device whose initialisation failed creates no buffers and returns null.
    EXPECT_EQ(windowless.CreateBuffer("x.wav", false, true, 0, false, 0, 0, false), nullptr);
}

// A machine without a sound device: the device says so once, at warning level, and a normal
// run's standard error shows nothing else of the sound module: what the device says when it
// works and what loading reads are detail for the debug output.
TEST(DirectSound, SaysOnceThatThereIsNoSoundDevice) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    // Afterwards old serves just to tell whether the variable existed.
    const std::string previous = old != nullptr ? old : "";
    // A driver name SDL does not know makes opening a device fail on any machine. From here to the
    // restore below the checks are EXPECTs, which do not return early, so the environment is put
    // back even when one fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const bool detailShown = platform::DetailReportsShown();
    platform::ShowDetailReports(false);
    TempFolder folder;
    const std::string path = folder.Write("s.wav", MakeWav({1, 1, 22050, 16, ""}, Pcm16(Ramp(1000, 1))));
    std::vector<platform::ReportCapture::Entry> entries;
    testing::internal::CaptureStderr();
    {
        CDirectSound ds;
        const bool initialised = ds.Initialize(&g_window, true);
        CDSBuffer* buffer = ds.CreateBuffer(path.c_str(), false, true, 0, false, 0, 2, false);
        if (buffer != nullptr) buffer->Play(-100, false, 0, 0);
        // Taken before the buffer is deleted and before the checks, so neither the deletion nor
        // gtest's own output gets into the text.
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(initialised);
        EXPECT_NE(buffer, nullptr) << "sounds load and play into the mixer alike";
        delete buffer;
        // Position 0 together with exactly one newline means the warning is the whole of standard
        // error, not just a part of it.
        EXPECT_EQ(stderrText.find("ORVO: no sound device ("), 0u) << stderrText;
        EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
        EXPECT_NE(stderrText.find("): the game plays without sound.\n"), std::string::npos) << stderrText;
    }
    {
        // The second run repeats the same steps under a ReportCapture, which keeps the level of
        // each entry; the text on standard error does not show it.
        platform::ReportCapture capture;
        CDirectSound ds;
        EXPECT_TRUE(ds.Initialize(&g_window, true));
        CDSBuffer* buffer = ds.CreateBuffer(path.c_str(), false, true, 0, false, 0, 2, false);
        if (buffer != nullptr) buffer->Play(-100, false, 0, 0);
        delete buffer;
        // Copied out, because the capture ends with this block while the levels are checked
        // further down.
        entries = capture.Entries();
    }
    // A variable that was absent is removed again and not set to an empty string, which would
    // leave later tests with a different environment.
    if (old != nullptr)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    platform::ShowDetailReports(detailShown);
    // What a capture records: the one warning, and the chatter at detail level.
    int warnings = 0;
    for (const auto& entry : entries) {
        if (entry.text.find("no sound device") != std::string::npos) {
            ++warnings;
            EXPECT_EQ(entry.level, platform::ReportLevel::Warning);
        }
        if (entry.text.find("PCM data size") != std::string::npos ||
            entry.text.find("DuplicateSoundBuffer") != std::string::npos ||
            entry.text.find("SetVolume[") != std::string::npos) {
            EXPECT_EQ(entry.level, platform::ReportLevel::Detail) << entry.text;
        }
        EXPECT_EQ(entry.text.find("DSB8"), std::string::npos) << "no word of an interface that does not play";
    }
    // The capture covers one device's whole run, so a second warning from creating or playing the
    // buffer would make this 2.
    EXPECT_EQ(warnings, 1);
}

TEST(DirectSound, StaticBufferPlaysItsDataThenEnds) {
    TempFolder folder;
    SoundCapture capture;
    Device device;
    const auto samples = Ramp(1000, 1);
    const std::string path = folder.Write("s.wav", MakeWav({1, 1, 22050, 16, ""}, Pcm16(samples)));
    // The seventh argument is the number of duplicates. Two of them plus the original give the
    // count of 3 below.
    CDSBuffer* buffer = device.ds.CreateBuffer(path.c_str(), false, true, 0, false, 0, 2, false);
    ASSERT_NE(buffer, nullptr);
    unsigned count = 0;
    ASSERT_TRUE(buffer->GetBufferCount(&count));
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(capture.Printed("ORVO: DuplicateSoundBuffer[2]\n"));

    // Out-of-range values do not refuse the play. They are reported and clamped: volume 100
    // becomes the maximum 0, and pan -20000 becomes -10000.
    EXPECT_EQ(buffer->Play(100, false, -20000, 0), 0);
    EXPECT_TRUE(capture.Printed("ORVO: volume is invalid.\n"));
    EXPECT_TRUE(capture.Printed("ORVO: pan is invalid.\n"));
    long value = 1;
    EXPECT_TRUE(buffer->GetVolume(&value, 0));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(buffer->GetPan(&value, 0));
    EXPECT_EQ(value, -10000);
    EXPECT_TRUE(buffer->GetFrequency(&value, 0));
    EXPECT_EQ(value, 22050);  // a frequency of 0 keeps the buffer's own
    buffer->SetPan(0, 0);
    // 1000 frames of data and 100 more; frame 1050 lies past the end and has to be silent.
    const auto out = device.Render(1100);
    for (unsigned i = 0; i < 1000; ++i) ASSERT_EQ(out[i * 2], samples[i]) << i;
    EXPECT_EQ(out[1050 * 2], 0);
    // Index -1 asks about all of the play buffers together.
    EXPECT_FALSE(buffer->IsPlaying(-1));
    delete buffer;
}

TEST(DirectSound, BusyPlayBuffersAreNeverTakenOver) {
    SoundCapture capture;
    Device device;
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(Ramp(500, 1)));
    // One duplicate makes two play buffers, so the third simultaneous play has nowhere to go.
    CDSBuffer* buffer = device.ds.CreateBuffer(image.data(), false, false, static_cast<long>(image.size()),
                                               false, 0, 1, false);
    ASSERT_NE(buffer, nullptr);
    // Play returns the index of the buffer it took, or -1 when none is idle. Looping keeps both
    // buffers busy however long the test runs.
    EXPECT_EQ(buffer->Play(0, true, 0, -1), 0);
    EXPECT_EQ(buffer->Play(0, true, 0, -1), 1);
    EXPECT_EQ(buffer->Play(0, true, 0, -1), -1);
    EXPECT_TRUE(capture.Printed("ORVO: CDSBuffer::Play - can't get idle resource.\n"));
    EXPECT_TRUE(buffer->GetLoopFlag(1));
    // Stopping buffer 0 makes it the idle one, so the next Play takes index 0 again. The loop flag
    // belongs to the latest play: it was true there and is now false, while buffer 1 went on
    // looping.
    EXPECT_TRUE(buffer->Stop(0));
    EXPECT_EQ(buffer->Play(0, false, 0, -1), 0);
    EXPECT_FALSE(buffer->GetLoopFlag(0));
    EXPECT_TRUE(buffer->Stop(-1));
    EXPECT_FALSE(buffer->IsPlaying(-1));
    delete buffer;
}

TEST(DirectSound, ThreeDBuffersWantMonoAndHaveNoPan) {
    SoundCapture capture;
    Device device;
    const std::string stereo = MakeWav({1, 2, 22050, 16, ""}, Pcm16(Ramp(100, 2)));
    // The fifth argument turns on 3D control. A stereo source is then refused with a message and
    // one message box.
    EXPECT_EQ(device.ds.CreateBuffer(stereo.data(), false, false, static_cast<long>(stereo.size()), true, 0,
                                     0, false),
              nullptr);
    EXPECT_TRUE(capture.Printed("ORVO: sound file must be mono for 3D control.\n"));
    EXPECT_EQ(capture.Boxes(), 1u);
    const std::string mono = MakeWav({1, 1, 22050, 16, ""}, Pcm16(std::vector<int16_t>(400, 8000)));
    // 7 is no known 3D algorithm. That alone does not fail the creation: the default is used and
    // the buffer is valid.
    CDSBuffer* buffer =
        device.ds.CreateBuffer(mono.data(), false, false, static_cast<long>(mono.size()), true, 7, 0, false);
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(capture.Printed("ORVO: invalid guid of sound 3d algorithm, system will use default guid.\n"));
    long pan = 0;
    // A 3D buffer gets its left and right balance from its position, so both setting and reading
    // the pan fail.
    EXPECT_FALSE(buffer->SetPan(100, -1));
    EXPECT_FALSE(buffer->GetPan(&pan, -1));

    // Placed 4 units to the right with the play-3D flag: applied by the play itself.
    buffer->Pending3D().position = {4.0f, 0.0f, 0.0f};
    EXPECT_TRUE(buffer->Set3DPlay(true));
    EXPECT_EQ(buffer->Play(0, true, 0, -1), 0);
    auto out = device.Render(8);
    EXPECT_EQ(out[0], 0);
    // Level falls with distance: 8000 at 4 units gives 8000 / 4 = 2000, all of it on the right.
    EXPECT_NEAR(out[1], 2000, 1);
    // A deferred commit waits for the device's commit.
    buffer->Pending3D().position = {0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(buffer->Commit3D(0, false));
    // Still the old place: the new position has been handed over but is not yet heard.
    EXPECT_NEAR(device.Render(8)[1], 2000, 1);
    EXPECT_TRUE(device.ds.CommitDS3DSettings());
    out = device.Render(8);
    // One unit straight ahead is near enough for the full 8000, equally in both channels.
    EXPECT_NEAR(out[0], 8000, 1);
    EXPECT_NEAR(out[1], 8000, 1);
    delete buffer;
}

TEST(DirectSound, ListenerSettingsAndReadBack) {
    SoundCapture capture;
    Device device;
    // The range includes its ends: 10.5 is refused, 10.0 is accepted. A refused value leaves the
    // stored one alone.
    EXPECT_FALSE(device.ds.Set3DListenerRolloffFactor(10.5f));
    EXPECT_TRUE(capture.Printed("ORVO: Set3DListenerRolloffFactor Fail[0.00 - 10.00]\n"));
    EXPECT_TRUE(device.ds.Set3DListenerRolloffFactor(10.0f));
    EXPECT_FALSE(device.ds.Set3DListenerDopplerFactor(-1.0f));
    EXPECT_TRUE(device.ds.Set3DListenerPosition(1, 2, 3));
    // Filled with nines, so the zeros read below show that the call wrote the vector and did not
    // merely return true.
    ORVO_SVector v{9, 9, 9};
    EXPECT_TRUE(device.ds.Get3DListenerPosition(&v, false));
    EXPECT_EQ(v.x, 0.0f);  // the read-back record, not the pending values
    // Settings travel in stages: the setters fill pending values, this call passes them on, and
    // with false they wait for CommitDS3DSettings to take effect.
    EXPECT_TRUE(device.ds.SetDS3DListenerParams(false));
    EXPECT_TRUE(device.ds.Get3DListenerPosition(&v, true));
    EXPECT_EQ(v.x, 0.0f);  // deferred: not yet applied
    EXPECT_TRUE(device.ds.CommitDS3DSettings());
    EXPECT_TRUE(device.ds.Get3DListenerPosition(&v, true));
    EXPECT_EQ(v.z, 3.0f);
    ORVO_SDS3DListenerFactor f{};
    EXPECT_TRUE(device.ds.Get3DListenerFactor(&f, false));
    // The factor that was accepted, not the 10.5 tried before it.
    EXPECT_EQ(f.rolloff, 10.0f);
    EXPECT_FALSE(device.ds.Get3DListenerFactor(nullptr, true));
}

TEST(DirectSound, BadSourcesGiveNoBuffer) {
    TempFolder folder;
    SoundCapture capture;
    Device device;
    // The length is given explicitly: built from a plain C string, the two zero bytes would end
    // the text and leave it empty.
    const std::string adpcm = MakeWav({2, 1, 22050, 8, std::string("\0\0", 2)}, std::string(64, '\x11'));
    const std::string silentData = MakeWav({1, 1, 22050, 16, ""}, "");
    const std::string bits24 = MakeWav({1, 1, 22050, 24, ""}, std::string(30, '\x01'));
    // A non-PCM format tag, an empty data chunk and 24-bit samples. Static and streaming creation
    // must refuse each of them alike.
    for (const std::string& image : {adpcm, silentData, bits24}) {
        EXPECT_EQ(device.ds.CreateBuffer(image.data(), false, false, static_cast<long>(image.size()), false,
                                         0, 0, false),
                  nullptr);
        EXPECT_EQ(
            device.ds.CreateStreamBuffer(image.data(), false, false, static_cast<long>(image.size()), false),
            nullptr);
    }
    EXPECT_EQ(device.ds.CreateBuffer(nullptr, false, true, 0, false, 0, 0, false), nullptr);
}

TEST(DirectSound, ExtensibleWavesWithPcmDataPlay) {
    SoundCapture capture;
    Device device;
    // Extra bytes: size 22, valid bits, channel mask, then the PCM sub-format GUID.
    std::string extra;
    // 22 counts the bytes that follow it: 2 for the valid bits, 4 for the mask and 16 for the
    // GUID.
    Put16(extra, 22);
    Put16(extra, 16);
    Put32(extra, 4);
    // The explicit length of 16 keeps the zero bytes inside the GUID.
    extra += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
    const auto samples = Ramp(400, 1);
    const std::string image = MakeWav({0xFFFE, 1, 22050, 16, extra}, Pcm16(samples));
    CDSBuffer* buffer = device.ds.CreateBuffer(image.data(), false, false, static_cast<long>(image.size()),
                                               false, 0, 0, false);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, false, 0, -1);
    // Index 2 * 5 is the left channel of frame 5.
    EXPECT_EQ(device.Render(10)[2 * 5], samples[5]);
    delete buffer;
    // Another sub-format is not PCM.
    extra[8] = 3;
    // Byte 8 of the extra data is the first of the GUID, after 2 + 2 + 4 bytes. Changing it from 1
    // to 3 is the one difference from the image that played.
    const std::string floats = MakeWav({0xFFFE, 1, 22050, 16, extra}, Pcm16(samples));
    EXPECT_EQ(device.ds.CreateBuffer(floats.data(), false, false, static_cast<long>(floats.size()), false, 0,
                                     0, false),
              nullptr);
    EXPECT_TRUE(capture.Printed("can't be played"));
}

}  // namespace
