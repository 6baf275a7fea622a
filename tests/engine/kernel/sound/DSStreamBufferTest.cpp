// Streaming buffers: their ring, one-shot and looping play, decoding outside the caller's lock
// and refills from position notifications.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/kernel/sound/SoundDevice.h"
#include "sound/DSStreamBuffer.h"
#include "sound/DirectSound.h"

namespace {

using namespace sound_test;

// Each expected block is a fifth of a second of PCM: 22050 frames/s x 2 channels x 2 bytes = 88200
// bytes/s, and 88200 / 5 = 17640. The ring holds three blocks, and the message gives that total in
// units of 1048576 bytes: 52920 / 1048576 = 0.050468.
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
        // Capture and device are new for each case. The first two cases expect the same text, so
        // one shared capture could let the second pass on the first one's message.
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

// At volume 0 and centred pan the mixer passes samples through unchanged, which is why the output
// is compared for equality rather than within a tolerance.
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
    // The render runs past the source data, so one call shows the data, the silence after it and
    // the stop.
    const auto out = device.Render(31000);
    for (unsigned i = 0; i < samples.size(); ++i) ASSERT_EQ(out[i], samples[i]) << i;
    for (unsigned i = static_cast<unsigned>(samples.size()); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    EXPECT_FALSE(stream->IsPlaying(0));
    EXPECT_TRUE(stream->IsEndReached());
    // A one-shot that has reached its end counts as one completed pass.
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
    // Output is interleaved stereo and the source is mono, so i * 2 picks the left channel of
    // frame i. The 20000-frame source is no multiple of the 4410-frame block: the first wrap falls
    // 2360 frames into the fifth block, so a refill has to join the end and the start without a
    // gap.
    for (unsigned i = 0; i < 50000; ++i) ASSERT_EQ(out[i * 2], samples[i % 20000]) << i;
    EXPECT_TRUE(stream->IsPlaying(0));
    // 50000 frames over a 20000-frame source are two finished passes and half of a third; the
    // unfinished one is not counted.
    EXPECT_EQ(stream->GetPasses(), 2u);

    // Stop keeps the position; Play continues from there.
    stream->Stop(0);
    // Frames rendered while the stream is stopped must not move its position, so the next sample
    // is still number 50000 % 20000 = 10000.
    device.Render(100);
    stream->Play(0, true, 0, -1);
    EXPECT_EQ(device.Render(1)[0], samples[50000 % 20000]);
    // Each start installs a timer of its own: one for the first Play and one for the Play after
    // Stop.
    EXPECT_EQ(capture.Count("ORVO: Install timer["), 2u);

    // Reset stops and rewinds.
    EXPECT_TRUE(stream->Reset(0));
    EXPECT_FALSE(stream->IsPlaying(0));
    stream->Play(0, true, 0, -1);
    // Index 4 is the left channel of frame 2, so playback began again at frame 0 and not at the
    // place where Reset found it.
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
    // A block is 4410 frames and the source has 1000, so filling one block has to wrap the source
    // four times and leaves off 410 frames into the fifth pass.
    const auto out = device.Render(5000);
    for (unsigned i = 0; i < 5000; ++i) ASSERT_EQ(out[i * 2], samples[i % 1000]) << i;
    delete stream;

    // Vorbis is lossy, so the decoded samples are not compared one by one; a loudness above 10000
    // shows that real audio came out.
    const std::string ogg = MakeOgg(1, 22050, 20000);
    stream = device.ds.CreateStreamBuffer(ogg.data(), true, false, static_cast<long>(ogg.size()), false);
    ASSERT_NE(stream, nullptr);
    stream->Play(0, false, 0, -1);
    // 4000 frames more than the source holds, enough for the one-shot to run out and stop before
    // IsPlaying is asked.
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
        // Arming holds back a single read: the flag is cleared at once, so later reads run
        // straight through.
        if (m_armed) {
            m_armed = false;
            // Set under the mutex before the wakeup, so WaitInRead cannot miss it. The wait that
            // follows releases the mutex, which lets OpenGate take it while the read is held.
            m_inRead = true;
            m_changed.notify_all();
            // Held until the test opens the gate; a gate never opened counts against the test.
            m_timedOut = !m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_open; });
        }
        // The request is filled completely with silence, so this source never runs dry by itself.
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
        // The predicate also covers a read that arrived before this call: m_inRead stays set, and
        // the wait then returns at once.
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
    // The same block that CreateStreamBuffer gives this format: 4410 frames of 2 bytes, a fifth of
    // a second at 22050 Hz.
    const unsigned block = 4410 * 2;
    auto ring = device.ds.GetMixer()->CreateBuffer(
        {1, 22050, 16}, block * 3,
        platform::kAudioControlVolume | platform::kAudioControlPan | platform::kAudioControlFrequency);
    // Constructing the stream directly lets the test supply its own reader; the ring is moved in
    // and must not be used here afterwards.
    auto* stream = new CDSStreamBuffer(&device.ds, std::move(ring), reader, block);
    ASSERT_EQ(stream->Play(0, true, 0, -1), 0);
    // Armed after Play has returned. A read held during Play would block this thread, the one that
    // has to open the gate.
    reader->Arm();
    std::thread pull([&] { device.Render(2000); });
    ASSERT_TRUE(reader->WaitInRead());
    // While the pull's refill decodes, the main thread's calls go through.
    EXPECT_TRUE(stream->IsPlaying(0));
    // These calls run between WaitInRead and OpenGate. If one needed a lock held across the
    // decode, it would wait until the gate's five seconds ran out, and TimedOut would report that
    // below.
    EXPECT_EQ(effect->Play(0, false, 0, -1), 0);
    EXPECT_TRUE(effect->SetVolume(-100, 0));
    EXPECT_TRUE(device.ds.Set3DListenerPosition(1, 2, 3));
    EXPECT_TRUE(device.ds.SetDS3DListenerParams(true));
    reader->OpenGate();
    // Joined before TimedOut is asked, so the held read has finished and its result is final.
    pull.join();
    EXPECT_FALSE(reader->TimedOut());
    delete stream;
    delete effect;
}

// Renders in steps shorter than a block and lets the stream's thread serve each notification
// before the next step, as a device's pace would.
std::vector<int16_t> RenderNotified(Device& device, CDSStreamBuffer* stream, unsigned frames) {
    std::vector<int16_t> all;
    // 50000 frames make 50 steps of 1000, and min() shortens a last uneven step. A block at 22050
    // Hz is 4410 frames, so a step crosses at most one block boundary.
    for (unsigned done = 0; done < frames; done += 1000) {
        const auto out = device.Render(std::min(1000u, frames - done));
        all.insert(all.end(), out.begin(), out.end());
        // Polls about once a millisecond, up to 5000 times, and leaves as soon as the
        // notifications are settled.
        for (int i = 0; i < 5000 && !stream->AreNotificationsSettled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // EXPECT and not ASSERT: gtest's fatal assertions return without a value, which a function
        // returning a vector cannot do.
        EXPECT_TRUE(stream->AreNotificationsSettled());
    }
    return all;
}

TEST(DSStreamBuffer, PositionNotificationsRefillTheRingFromTheStreamsThread) {
    SoundCapture capture;
    Device device;
    // Chosen on the device before the stream is created; the stream then reports the mode through
    // IsNotifyMode.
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
    // The extra 10000 frames are more than two blocks of 4410, which leaves room for the stop
    // after the data ends. The data ends inside a block (30000 = 6 x 4410 + 3540), so the rest of
    // that block has to be silence.
    const auto played = RenderNotified(device, stream, 40000);
    for (unsigned i = 0; i < 30000; ++i) ASSERT_EQ(played[i * 2], once[i]) << i;
    for (unsigned i = 30000; i < 40000; ++i) ASSERT_EQ(played[i * 2], 0) << i;
    EXPECT_FALSE(stream->IsPlaying(0));
    EXPECT_TRUE(stream->IsEndReached());
    EXPECT_EQ(stream->GetPasses(), 1u);
    delete stream;
}

}  // namespace
