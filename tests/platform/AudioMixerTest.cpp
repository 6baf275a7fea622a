/*
 * Drives the software mixer by hand: a test fills a buffer with known samples, plays it, pulls
 * frames with Mix and compares the output with numbers worked out beforehand. In the mixer tests,
 * play cursors, refill hooks and notifications move on only when the test renders, and each render
 * continues where the last one stopped. The last two tests go through AudioDevice, whose output
 * depends on the environment variable SDL_AUDIODRIVER.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"
#include "platform/Report.h"

namespace {

using platform::AudioBuffer;
using platform::AudioFormat;
using platform::AudioMixer;

constexpr unsigned kAll =
    platform::kAudioControlVolume | platform::kAudioControlPan | platform::kAudioControlFrequency;

// A 16-bit buffer whose frames all hold the given value (both channels for stereo).
std::unique_ptr<AudioBuffer> Constant(AudioMixer& mixer, int channels, int rate, unsigned frames,
                                      int16_t value, unsigned controls = kAll) {
    AudioFormat format{channels, rate, 16};
    auto buffer = mixer.CreateBuffer(format, frames * format.BlockAlign(), controls);
    void* p = nullptr;
    unsigned n = 0;
    EXPECT_TRUE(buffer->Lock(0, buffer->Size(), &p, &n, nullptr, nullptr));
    int16_t* s = static_cast<int16_t*>(p);
    // n counts bytes and a sample takes two: 64 mono frames give n = 128 and 64 samples.
    for (unsigned i = 0; i < n / 2; ++i) s[i] = value;
    buffer->Unlock();
    return buffer;
}

std::vector<int16_t> Render(AudioMixer& mixer, unsigned frames) {
    // Output is interleaved stereo: frame f has its left sample at 2f and its right at 2f + 1. The
    // 12345 fill exposes samples that Mix leaves unwritten, even where silence is expected.
    std::vector<int16_t> out(frames * 2, 12345);
    mixer.Mix(out.data(), frames);
    return out;
}

// Volume and pan are in hundredths of a decibel: -600 is -6 dB, a factor of 10^(-6/20) = 0.5012,
// so 10000 becomes 5012. Pan turns down only the opposite side, -600 the right and 600 the left.
// The factors multiply, so volume and pan both at -600 leave 10000 * 0.5012 * 0.5012 = 2512 on the
// right.
TEST(AudioMixer, VolumeAndPanScaleEachChannel) {
    struct Case {
        long volume;
        long pan;
        int left;
        int right;
    } cases[] = {
        {0, 0, 10000, 10000},  {-600, 0, 5012, 5012}, {-10000, 0, 0, 0},        {0, -600, 10000, 5012},
        {0, 600, 5012, 10000}, {0, 10000, 0, 10000},  {-600, -600, 5012, 2512},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        auto buffer = Constant(mixer, 1, 22050, 64, 10000);
        buffer->SetVolume(c.volume);
        buffer->SetPan(c.pan);
        buffer->Play(true);
        const auto out = Render(mixer, 16);
        EXPECT_NEAR(out[10], c.left, 1) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[11], c.right, 1) << c.volume << " " << c.pan;
    }
}

TEST(AudioMixer, VoicesSumAndClip) {
    AudioMixer mixer;
    auto a = Constant(mixer, 2, 22050, 64, 20000);
    auto b = mixer.Duplicate(*a);
    a->Play(true);
    b->Play(true);
    // The sum of 40000 does not fit in 16 bits and must stop at 32767 instead of wrapping to a
    // negative value.
    EXPECT_EQ(Render(mixer, 4)[0], 32767);
    b->Stop();
    EXPECT_EQ(Render(mixer, 4)[0], 20000);
    a->Stop();
    EXPECT_EQ(Render(mixer, 4)[0], 0);
}

TEST(AudioMixer, FrequencyStepsThroughTheDataAndAOneShotEndsAtItsEnd) {
    AudioMixer mixer;  // output 22050 Hz
    AudioFormat format{1, 11025, 16};
    auto buffer = mixer.CreateBuffer(format, 100 * 2, kAll);
    void* p = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(buffer->Lock(0, buffer->Size(), &p, &n, nullptr, nullptr));
    for (unsigned i = 0; i < 100; ++i) static_cast<int16_t*>(p)[i] = static_cast<int16_t>(i * 100);
    buffer->Unlock();
    buffer->Play(false);
    auto out = Render(mixer, 100);
    // At 11025 Hz against 22050 the source advances half a frame per output frame, so 100 output
    // frames use 50 source frames of 2 bytes.
    EXPECT_EQ(buffer->GetPlayCursor(), 50u * 2);
    EXPECT_EQ(out[2 * 2], 100);  // output frame 2 is source frame 1
    EXPECT_EQ(out[3 * 2], 150);  // halfway between frames 1 and 2
    // Another 100 output frames reach source frame 100, the end, where a one-shot stops and its
    // cursor goes back to 0.
    Render(mixer, 100);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetPlayCursor(), 0u);

    buffer->SetFrequency(22050);
    buffer->Play(true);
    // The step is now one whole frame, so 130 frames wrap once round the 100 and stop at frame 30.
    Render(mixer, 130);
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetPlayCursor(), 30u * 2);
}

TEST(AudioMixer, ControlsAndRangesAreEnforced) {
    AudioMixer mixer;
    auto buffer = Constant(mixer, 1, 22050, 8, 1, platform::kAudioControlVolume);
    EXPECT_FALSE(buffer->SetPan(100));
    EXPECT_FALSE(buffer->SetFrequency(100));
    // A volume above the range is accepted and clamped to 0, whereas a setter whose control was
    // not requested returns false.
    EXPECT_TRUE(buffer->SetVolume(500));
    EXPECT_EQ(buffer->GetVolume(), 0);
    EXPECT_EQ(mixer.CreateBuffer(AudioFormat{3, 22050, 16}, 600, kAll), nullptr);
    EXPECT_EQ(mixer.CreateBuffer(AudioFormat{1, 22050, 24}, 600, kAll), nullptr);
    // A stereo 16-bit frame takes 4 bytes, so 3 bytes do not hold a whole one.
    EXPECT_EQ(mixer.CreateBuffer(AudioFormat{2, 22050, 16}, 3, kAll), nullptr);
    EXPECT_EQ(mixer.CreateBuffer(AudioFormat{2, 22050, 16}, 600, platform::kAudioControl3D), nullptr);
}

TEST(AudioMixer, EightBitDataIsCentredOn128) {
    AudioMixer mixer;
    auto buffer = mixer.CreateBuffer(AudioFormat{1, 22050, 8}, 16, kAll);
    Render(mixer, 1);
    buffer->Play(true);
    EXPECT_EQ(Render(mixer, 4)[0], 0);  // a fresh 8-bit buffer is silent
    void* p = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(buffer->Lock(0, 16, &p, &n, nullptr, nullptr));
    std::memset(p, 0xFF, n);
    buffer->Unlock();
    // An 8-bit sample becomes (value - 128) * 256, so 0xFF gives 127 * 256 = 32512.
    EXPECT_EQ(Render(mixer, 4)[1], 127 * 256);
}

TEST(AudioMixer, LockWrapsIntoTwoRegions) {
    AudioMixer mixer;
    auto buffer = Constant(mixer, 1, 22050, 10, 0);
    void* a = nullptr;
    void* b = nullptr;
    unsigned na = 0;
    unsigned nb = 0;
    // The buffer has 10 * 2 = 20 bytes, so 8 bytes from offset 16 split into 4 up to the end and 4
    // from the start. Without pointers for the second region the same lock fails, as does one of
    // 21 bytes, longer than the buffer.
    ASSERT_TRUE(buffer->Lock(16, 8, &a, &na, &b, &nb));
    buffer->Unlock();
    EXPECT_EQ(na, 4u);
    EXPECT_EQ(nb, 4u);
    EXPECT_FALSE(buffer->Lock(16, 8, &a, &na, nullptr, nullptr));
    EXPECT_FALSE(buffer->Lock(0, 21, &a, &na, &b, &nb));
}

// Beyond the minimum distance the gain falls as one over the distance: 4 gives 2500 and 10 gives
// 1000. A source straight to one side leaves the other channel silent, while one ahead reaches
// both equally.
TEST(AudioMixer, ThreeDPlacementAttenuatesByDistanceAndSide) {
    struct Case {
        platform::AudioVector position;
        platform::Audio3DMode mode;
        int left;
        int right;
    } cases[] = {
        {{0.0f, 0.0f, 0.5f}, platform::Audio3DMode::Normal, 10000, 10000},    // inside the minimum distance
        {{10.0f, 0.0f, 0.0f}, platform::Audio3DMode::Normal, 0, 1000},        // right, a tenth
        {{-4.0f, 0.0f, 0.0f}, platform::Audio3DMode::Normal, 2500, 0},        // left, a quarter
        {{0.0f, 0.0f, 2.0f}, platform::Audio3DMode::Normal, 5000, 5000},      // ahead, half
        {{50.0f, 0.0f, 0.0f}, platform::Audio3DMode::Disable, 10000, 10000},  // no placement
        {{0.0f, 0.0f, 200.0f}, platform::Audio3DMode::Normal, 0, 0},          // past the maximum: muted
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        auto buffer = Constant(mixer, 1, 22050, 64, 10000,
                               platform::kAudioControlVolume | platform::kAudioControl3D |
                                   platform::kAudioControlMuteAtMaxDistance);
        platform::Audio3DParams params;
        params.position = c.position;
        params.mode = c.mode;
        params.maxDistance = 100.0f;
        buffer->Set3D(params, false);
        buffer->Play(true);
        const auto out = Render(mixer, 4);
        EXPECT_NEAR(out[0], c.left, 1) << c.position.x << "," << c.position.z;
        EXPECT_NEAR(out[1], c.right, 1) << c.position.x << "," << c.position.z;
    }
}

TEST(AudioMixer, ListenerTurnAndDeferredSettingsWaitForCommit) {
    AudioMixer mixer;
    auto buffer =
        Constant(mixer, 1, 22050, 64, 10000, platform::kAudioControlVolume | platform::kAudioControl3D);
    platform::Audio3DParams params;
    params.position = {0.0f, 0.0f, 10.0f};
    buffer->Set3D(params, false);
    buffer->Play(true);
    EXPECT_NEAR(Render(mixer, 2)[0], 1000, 1);

    // Facing +x, a source at +z is on the left.
    platform::AudioListenerParams listener;
    listener.front = {1.0f, 0.0f, 0.0f};
    mixer.SetListener(listener, true);
    params.position = {0.0f, 0.0f, 1.0f};
    buffer->Set3D(params, true);
    // The turn and the move are both still pending, so the mix uses the old front and the distance
    // of 10.
    auto out = Render(mixer, 2);
    EXPECT_NEAR(out[0], 1000, 1);
    mixer.CommitDeferred();
    out = Render(mixer, 2);
    EXPECT_NEAR(out[0], 10000, 1);
    EXPECT_NEAR(out[1], 0, 1);
}

TEST(AudioMixer, RefillHookRunsBeforeEachSliceOfAPull) {
    AudioMixer mixer;
    auto buffer = Constant(mixer, 1, 22050, 4096, 0);
    int calls = 0;
    buffer->SetRefillHook([&] { ++calls; });
    Render(mixer, 1000);
    EXPECT_EQ(calls, 0);  // only playing buffers are refilled
    buffer->Play(true);
    Render(mixer, 1000);
    // 1000 frames split into three slices of 256 and one of 232.
    EXPECT_EQ(calls, 4);  // slices of 256 frames
}

TEST(AudioMixer, ShortRefilledBuffersAreRefilledBeforeTheyWrap) {
    AudioMixer mixer;
    auto ring = Constant(mixer, 1, 100, 60, 0);
    // 200000 / 22050 is about 9 source frames per output frame, so a full slice of 256 would run
    // round this 60-frame ring more than 38 times. The mixer has to cut its slices shorter for the
    // hook to keep up.
    ring->SetFrequency(200000);
    unsigned last = 0;
    bool wrappedUnseen = false;
    ring->SetRefillHook([&] {
        const unsigned cursor = ring->GetPlayCursor();
        // Between two refills the cursor moves less than half the ring.
        const unsigned moved = (cursor + ring->Size() - last) % ring->Size();
        // The size is added before subtracting so that the unsigned difference cannot drop below
        // zero after a wrap: with 120 bytes, last = 110 and cursor = 10 give 20.
        if (moved > ring->Size() / 2) wrappedUnseen = true;
        last = cursor;
    });
    ring->Play(true);
    Render(mixer, 2000);
    EXPECT_FALSE(wrappedUnseen);
}

TEST(AudioMixer, PositionNotificationsSignalEachPassedOffsetOnce) {
    AudioMixer mixer;
    auto ring = Constant(mixer, 1, 22050, 300, 0);  // 600 bytes
    std::vector<unsigned> passed;
    unsigned frames = 0;
    ring->SetPositionNotify({199, 399, 599, 700}, [&] { passed.push_back(frames); });
    ring->Play(true);
    // frames grows only after Render returns, so the callback records where the current pull
    // began: offset 199 lies in frame 99, passed by the pull of frames 50 to 99, which records 50.
    for (; frames < 900; frames += 50) Render(mixer, 50);
    // Offsets 199, 399 and 599 are the last bytes of frames 99, 199 and 299; 700 lies outside.
    EXPECT_EQ(passed, (std::vector<unsigned>{50, 150, 250, 350, 450, 550, 650, 750, 850}));
    ring->SetPositionNotify({}, nullptr);
    Render(mixer, 600);
    EXPECT_EQ(passed.size(), 9u);
}

TEST(AudioDevice, HeadlessDeviceIsPulledByHand) {
    platform::AudioDevice device;  // ctest runs the tests with SDL_AUDIODRIVER=dummy
    if (platform::AudioDevice::HeadlessByEnvironment()) {
        EXPECT_TRUE(device.IsHeadless());
    }
    EXPECT_FALSE(device.SetOutputFormat(2, 22050, 8));
    ASSERT_TRUE(device.SetOutputFormat(1, 44100, 16));
    auto buffer = Constant(device.Mixer(), 2, 44100, 16, 3000);
    buffer->Play(true);
    std::vector<int16_t> out(8);
    // Mono output takes one sample per frame, so 8 frames fill the vector; two equal channels of
    // 3000 must fold to 3000, not add up to 6000.
    device.Mixer().Mix(out.data(), 8);
    EXPECT_EQ(out[7], 3000);
}

// Without a sound card ALSA, which SDL tries, has nine lines of its own to say at every start:
// they are detail for the debug output, and the device tells why it plays to no one.
TEST(AudioDevice, AMachineWithoutASoundCardKeepsALSAsLinesOffStandardError) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer from getenv; afterwards old
    // serves only as a null check.
    const std::string previous = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    const bool detailShown = platform::DetailReportsShown();
    platform::ShowDetailReports(false);
    testing::internal::CaptureStderr();
    std::string problem;
    {
        // The scope destroys the device before the captured text is read, so anything printed on
        // closing is caught too.
        platform::AudioDevice device;
        EXPECT_TRUE(device.SetOutputFormat(2, 22050, 16));
        problem = device.OutputProblem();
        EXPECT_EQ(device.IsHeadless(), !problem.empty());
    }
    const std::string stderrText = testing::internal::GetCapturedStderr();
    platform::ShowDetailReports(detailShown);
    if (old != nullptr)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // GTEST_SKIP returns from the test, so it has to come after the environment and the detail
    // setting are restored.
    if (problem.empty()) GTEST_SKIP() << "this machine has a sound card that ALSA opens";
    EXPECT_EQ(stderrText, "");
}

}  // namespace
