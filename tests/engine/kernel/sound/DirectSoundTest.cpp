#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/kernel/sound/SoundFixtures.h"
#include "sound/DSStreamBuffer.h"
#include "sound/DirectSound.h"

namespace {

using namespace sound_test;

int g_window;  // stands for the game window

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

TEST(DirectSound, InitialisesOnceAndNeedsAWindow) {
    SoundCapture capture;
    CDirectSound ds;
    EXPECT_TRUE(ds.Initialize(&g_window, false));
    EXPECT_TRUE(capture.Printed("ORVO: DirectSound - enable interface DSB8.\n"));
    EXPECT_FALSE(ds.Initialize(&g_window, false));
    EXPECT_FALSE(ds.HasListener());
    EXPECT_FALSE(ds.Set3DListenerPosition(1, 2, 3));
    CDirectSound windowless;
    EXPECT_FALSE(windowless.Initialize(nullptr, true));
    EXPECT_EQ(windowless.CreateBuffer("x.wav", false, true, 0, false, 0, 0, false), nullptr);
}

TEST(DirectSound, StaticBufferPlaysItsDataThenEnds) {
    TempFolder folder;
    SoundCapture capture;
    Device device;
    const auto samples = Ramp(1000, 1);
    const std::string path = folder.Write("s.wav", MakeWav({1, 1, 22050, 16, ""}, Pcm16(samples)));
    CDSBuffer* buffer = device.ds.CreateBuffer(path.c_str(), false, true, 0, false, 0, 2, false);
    ASSERT_NE(buffer, nullptr);
    unsigned count = 0;
    ASSERT_TRUE(buffer->GetBufferCount(&count));
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(capture.Printed("ORVO: DuplicateSoundBuffer[2]\n"));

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
    const auto out = device.Render(1100);
    for (unsigned i = 0; i < 1000; ++i) ASSERT_EQ(out[i * 2], samples[i]) << i;
    EXPECT_EQ(out[1050 * 2], 0);
    EXPECT_FALSE(buffer->IsPlaying(-1));
    delete buffer;
}

TEST(DirectSound, BusyPlayBuffersAreNeverTakenOver) {
    SoundCapture capture;
    Device device;
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(Ramp(500, 1)));
    CDSBuffer* buffer = device.ds.CreateBuffer(image.data(), false, false, static_cast<long>(image.size()),
                                               false, 0, 1, false);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Play(0, true, 0, -1), 0);
    EXPECT_EQ(buffer->Play(0, true, 0, -1), 1);
    EXPECT_EQ(buffer->Play(0, true, 0, -1), -1);
    EXPECT_TRUE(capture.Printed("ORVO: CDSBuffer::Play - can't get idle resource.\n"));
    EXPECT_TRUE(buffer->GetLoopFlag(1));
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
    EXPECT_EQ(device.ds.CreateBuffer(stereo.data(), false, false, static_cast<long>(stereo.size()), true, 0,
                                     0, false),
              nullptr);
    EXPECT_TRUE(capture.Printed("ORVO: sound file must be mono for 3D control.\n"));
    EXPECT_EQ(capture.Boxes(), 1u);
    const std::string mono = MakeWav({1, 1, 22050, 16, ""}, Pcm16(std::vector<int16_t>(400, 8000)));
    CDSBuffer* buffer =
        device.ds.CreateBuffer(mono.data(), false, false, static_cast<long>(mono.size()), true, 7, 0, false);
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(capture.Printed("ORVO: invalid guid of sound 3d algorithm, system will use default guid.\n"));
    long pan = 0;
    EXPECT_FALSE(buffer->SetPan(100, -1));
    EXPECT_FALSE(buffer->GetPan(&pan, -1));

    // Placed 4 units to the right with the play-3D flag: applied by the play itself.
    buffer->Pending3D().position = {4.0f, 0.0f, 0.0f};
    EXPECT_TRUE(buffer->Set3DPlay(true));
    EXPECT_EQ(buffer->Play(0, true, 0, -1), 0);
    auto out = device.Render(8);
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[1], 2000, 1);
    // A deferred commit waits for the device's commit.
    buffer->Pending3D().position = {0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(buffer->Commit3D(0, false));
    EXPECT_NEAR(device.Render(8)[1], 2000, 1);
    EXPECT_TRUE(device.ds.CommitDS3DSettings());
    out = device.Render(8);
    EXPECT_NEAR(out[0], 8000, 1);
    EXPECT_NEAR(out[1], 8000, 1);
    delete buffer;
}

TEST(DirectSound, ListenerSettingsAndReadBack) {
    SoundCapture capture;
    Device device;
    EXPECT_FALSE(device.ds.Set3DListenerRolloffFactor(10.5f));
    EXPECT_TRUE(capture.Printed("ORVO: Set3DListenerRolloffFactor Fail[0.00 - 10.00]\n"));
    EXPECT_TRUE(device.ds.Set3DListenerRolloffFactor(10.0f));
    EXPECT_FALSE(device.ds.Set3DListenerDopplerFactor(-1.0f));
    EXPECT_TRUE(device.ds.Set3DListenerPosition(1, 2, 3));
    ORVO_SVector v{9, 9, 9};
    EXPECT_TRUE(device.ds.Get3DListenerPosition(&v, false));
    EXPECT_EQ(v.x, 0.0f);  // the read-back record, not the pending values
    EXPECT_TRUE(device.ds.SetDS3DListenerParams(false));
    EXPECT_TRUE(device.ds.Get3DListenerPosition(&v, true));
    EXPECT_EQ(v.x, 0.0f);  // deferred: not yet applied
    EXPECT_TRUE(device.ds.CommitDS3DSettings());
    EXPECT_TRUE(device.ds.Get3DListenerPosition(&v, true));
    EXPECT_EQ(v.z, 3.0f);
    ORVO_SDS3DListenerFactor f{};
    EXPECT_TRUE(device.ds.Get3DListenerFactor(&f, false));
    EXPECT_EQ(f.rolloff, 10.0f);
    EXPECT_FALSE(device.ds.Get3DListenerFactor(nullptr, true));
}

TEST(DirectSound, BadSourcesGiveNoBuffer) {
    TempFolder folder;
    SoundCapture capture;
    Device device;
    const std::string adpcm = MakeWav({2, 1, 22050, 8, std::string("\0\0", 2)}, std::string(64, '\x11'));
    const std::string silentData = MakeWav({1, 1, 22050, 16, ""}, "");
    const std::string bits24 = MakeWav({1, 1, 22050, 24, ""}, std::string(30, '\x01'));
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
    Put16(extra, 22);
    Put16(extra, 16);
    Put32(extra, 4);
    extra += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
    const auto samples = Ramp(400, 1);
    const std::string image = MakeWav({0xFFFE, 1, 22050, 16, extra}, Pcm16(samples));
    CDSBuffer* buffer = device.ds.CreateBuffer(image.data(), false, false, static_cast<long>(image.size()),
                                               false, 0, 0, false);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, false, 0, -1);
    EXPECT_EQ(device.Render(10)[2 * 5], samples[5]);
    delete buffer;
    // Another sub-format is not PCM.
    extra[8] = 3;
    const std::string floats = MakeWav({0xFFFE, 1, 22050, 16, extra}, Pcm16(samples));
    EXPECT_EQ(device.ds.CreateBuffer(floats.data(), false, false, static_cast<long>(floats.size()), false, 0,
                                     0, false),
              nullptr);
    EXPECT_TRUE(capture.Printed("can't be played"));
}

TEST(DSStreamBuffer, RingSizeFollowsTheFormat) {
    struct Case {
        int channels;
        uint32_t rate;
        unsigned block;
        const char* message;
    } cases[] = {
        {2, 22050, 17640, "ORVO: stream buffer size = 0.050468MB.\n"},
        {1, 44100, 17640, "ORVO: stream buffer size = 0.050468MB.\n"},
        {1, 11025, 4410, "ORVO: stream buffer size = 0.012617MB.\n"},
    };
    for (const Case& c : cases) {
        SoundCapture capture;
        Device device;
        const std::string image =
            MakeWav({1, static_cast<uint16_t>(c.channels), c.rate, 16, ""}, Pcm16(Ramp(30000, c.channels)));
        CDSStreamBuffer* stream =
            device.ds.CreateStreamBuffer(image.data(), false, false, static_cast<long>(image.size()), false);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetBlockSize(), c.block);
        unsigned size = 0;
        stream->GetSize(&size);
        EXPECT_EQ(size, c.block * 3);
        EXPECT_TRUE(capture.Printed(c.message)) << c.message;
        delete stream;
    }
}

TEST(DSStreamBuffer, OneShotStreamPlaysItsDataThenSilenceThenStops) {
    SoundCapture capture;
    Device device;
    const auto samples = Ramp(30000, 2, 3);
    const std::string image = MakeWav({1, 2, 22050, 16, ""}, Pcm16(samples));
    CDSStreamBuffer* stream =
        device.ds.CreateStreamBuffer(image.data(), false, false, static_cast<long>(image.size()), false);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Play(0, false, 0, -1), 0);
    EXPECT_TRUE(capture.Printed("ORVO: Install timer["));
    const auto out = device.Render(31000);
    for (unsigned i = 0; i < samples.size(); ++i) ASSERT_EQ(out[i], samples[i]) << i;
    for (unsigned i = static_cast<unsigned>(samples.size()); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    EXPECT_FALSE(stream->IsPlaying(0));
    EXPECT_TRUE(stream->IsEndReached());
    EXPECT_EQ(stream->GetPasses(), 1u);
    EXPECT_TRUE(capture.Printed("ORVO: Uninstall timer["));
    delete stream;
}

TEST(DSStreamBuffer, LoopingStreamRepeatsSeamlesslyAndResetRewinds) {
    SoundCapture capture;
    Device device;
    const auto samples = Ramp(20000, 1, 5);
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(samples));
    CDSStreamBuffer* stream =
        device.ds.CreateStreamBuffer(image.data(), false, false, static_cast<long>(image.size()), false);
    ASSERT_NE(stream, nullptr);
    stream->Play(0, true, 0, -1);
    const auto out = device.Render(50000);
    for (unsigned i = 0; i < 50000; ++i) ASSERT_EQ(out[i * 2], samples[i % 20000]) << i;
    EXPECT_TRUE(stream->IsPlaying(0));
    EXPECT_EQ(stream->GetPasses(), 2u);

    // Stop keeps the position; Play continues from there.
    stream->Stop(0);
    device.Render(100);
    stream->Play(0, true, 0, -1);
    EXPECT_EQ(device.Render(1)[0], samples[50000 % 20000]);
    EXPECT_EQ(capture.Count("ORVO: Install timer["), 2u);

    // Reset stops and rewinds.
    EXPECT_TRUE(stream->Reset(0));
    EXPECT_FALSE(stream->IsPlaying(0));
    stream->Play(0, true, 0, -1);
    EXPECT_EQ(device.Render(3)[4], samples[2]);
    delete stream;
}

TEST(DSStreamBuffer, ShortSourcesAndOggStream) {
    SoundCapture capture;
    Device device;
    // Shorter than the ring: still a stream; looping repeats it.
    const auto samples = Ramp(1000, 1, 11);
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(samples));
    CDSStreamBuffer* stream =
        device.ds.CreateStreamBuffer(image.data(), false, false, static_cast<long>(image.size()), false);
    ASSERT_NE(stream, nullptr);
    stream->Play(0, true, 0, -1);
    const auto out = device.Render(5000);
    for (unsigned i = 0; i < 5000; ++i) ASSERT_EQ(out[i * 2], samples[i % 1000]) << i;
    delete stream;

    const std::string ogg = MakeOgg(1, 22050, 20000);
    stream = device.ds.CreateStreamBuffer(ogg.data(), true, false, static_cast<long>(ogg.size()), false);
    ASSERT_NE(stream, nullptr);
    stream->Play(0, false, 0, -1);
    const auto music = device.Render(24000);
    int loudest = 0;
    for (unsigned i = 0; i < 20000; ++i)
        loudest = std::max(loudest, std::abs(static_cast<int>(music[i * 2])));
    EXPECT_GT(loudest, 10000);
    EXPECT_FALSE(stream->IsPlaying(0));
    delete stream;
}

// A reader of constant 16-bit mono PCM whose reads can be held at a gate, standing for a
// decoder that takes its time.
class GatedReader final : public CSoundRes {
public:
    GatedReader() {
        m_format.formatTag = 1;
        m_format.channels = 1;
        m_format.samplesPerSec = 22050;
        m_format.bitsPerSample = 16;
        m_format.blockAlign = 2;
        m_format.avgBytesPerSec = 44100;
    }
    bool Open(const void*, bool, long) override { return true; }
    void Close() override {}
    bool Reset() override { return true; }
    int Read(void* buffer, int bytes) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_armed) {
            m_armed = false;
            m_inRead = true;
            m_changed.notify_all();
            // Held until the test opens the gate; a gate never opened counts against the test.
            m_timedOut = !m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_open; });
        }
        std::memset(buffer, 0, static_cast<size_t>(bytes));
        return bytes;
    }
    uint32_t GetPcmSize() const override { return 22050 * 2 * 10; }
    const SndWaveFormat* GetFormat() const override { return &m_format; }

    void Arm() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = true;
    }
    bool WaitInRead() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_inRead; });
    }
    void OpenGate() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool TimedOut() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timedOut;
    }

private:
    SndWaveFormat m_format;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_inRead = false;
    bool m_open = false;
    bool m_timedOut = false;
};

TEST(DSStreamBuffer, DecodingInsideAPullKeepsNoOtherCallerWaiting) {
    SoundCapture capture;
    Device device;
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(Ramp(500, 1)));
    CDSBuffer* effect = device.ds.CreateBuffer(image.data(), false, false, static_cast<long>(image.size()),
                                               false, 0, 0, false);
    ASSERT_NE(effect, nullptr);
    auto* reader = new GatedReader;
    const unsigned block = 4410 * 2;
    auto ring = device.ds.GetMixer()->CreateBuffer(
        {1, 22050, 16}, block * 3,
        platform::kAudioControlVolume | platform::kAudioControlPan | platform::kAudioControlFrequency);
    auto* stream = new CDSStreamBuffer(&device.ds, std::move(ring), reader, block);
    ASSERT_EQ(stream->Play(0, true, 0, -1), 0);
    reader->Arm();
    std::thread pull([&] { device.Render(2000); });
    ASSERT_TRUE(reader->WaitInRead());
    // While the pull's refill decodes, the main thread's calls go through.
    EXPECT_TRUE(stream->IsPlaying(0));
    EXPECT_EQ(effect->Play(0, false, 0, -1), 0);
    EXPECT_TRUE(effect->SetVolume(-100, 0));
    EXPECT_TRUE(device.ds.Set3DListenerPosition(1, 2, 3));
    EXPECT_TRUE(device.ds.SetDS3DListenerParams(true));
    reader->OpenGate();
    pull.join();
    EXPECT_FALSE(reader->TimedOut());
    delete stream;
    delete effect;
}

// Renders in steps shorter than a block and lets the stream's thread serve each notification
// before the next step, as a device's pace would.
std::vector<int16_t> RenderNotified(Device& device, CDSStreamBuffer* stream, unsigned frames) {
    std::vector<int16_t> all;
    for (unsigned done = 0; done < frames; done += 1000) {
        const auto out = device.Render(std::min(1000u, frames - done));
        all.insert(all.end(), out.begin(), out.end());
        for (int i = 0; i < 5000 && !stream->AreNotificationsSettled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(stream->AreNotificationsSettled());
    }
    return all;
}

TEST(DSStreamBuffer, PositionNotificationsRefillTheRingFromTheStreamsThread) {
    SoundCapture capture;
    Device device;
    device.ds.SetStreamCtlByPosNotify(true);
    const auto samples = Ramp(20000, 1, 5);
    const std::string image = MakeWav({1, 1, 22050, 16, ""}, Pcm16(samples));
    CDSStreamBuffer* stream =
        device.ds.CreateStreamBuffer(image.data(), false, false, static_cast<long>(image.size()), false);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->IsNotifyMode());
    ASSERT_EQ(stream->Play(0, true, 0, -1), 0);
    // Looping: two and a half passes, every sample where it belongs.
    const auto out = RenderNotified(device, stream, 50000);
    for (unsigned i = 0; i < 50000; ++i) ASSERT_EQ(out[i * 2], samples[i % 20000]) << i;
    EXPECT_TRUE(stream->IsPlaying(0));
    EXPECT_EQ(stream->GetPasses(), 2u);
    EXPECT_FALSE(capture.Printed("ORVO: Install timer["));  // no timer in this mode
    // Stop keeps the position; Reset rewinds.
    stream->Stop(0);
    device.Render(100);
    stream->Play(0, true, 0, -1);
    EXPECT_EQ(device.Render(1)[0], samples[50000 % 20000]);
    EXPECT_TRUE(stream->Reset(0));
    EXPECT_FALSE(stream->IsPlaying(0));
    delete stream;

    // One shot: its data, then silence, then it stops within a block of its end.
    const auto once = Ramp(30000, 1, 3);
    const std::string shot = MakeWav({1, 1, 22050, 16, ""}, Pcm16(once));
    stream = device.ds.CreateStreamBuffer(shot.data(), false, false, static_cast<long>(shot.size()), false);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->Play(0, false, 0, -1), 0);
    const auto played = RenderNotified(device, stream, 40000);
    for (unsigned i = 0; i < 30000; ++i) ASSERT_EQ(played[i * 2], once[i]) << i;
    for (unsigned i = 30000; i < 40000; ++i) ASSERT_EQ(played[i * 2], 0) << i;
    EXPECT_FALSE(stream->IsPlaying(0));
    EXPECT_TRUE(stream->IsEndReached());
    EXPECT_EQ(stream->GetPasses(), 1u);
    delete stream;
}

}  // namespace
