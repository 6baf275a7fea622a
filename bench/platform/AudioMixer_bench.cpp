// Mixing cost: one second of 22050 Hz stereo output with N voices playing, half of them
// resampled and a quarter placed in 3D.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/AudioMixer.h"

namespace {

// Prepares all voices up front and times only the Mix calls that render 22050 stereo frames into
// one reused buffer. The voice index alone decides each buffer's channels, controls and pitch, so
// a run is repeatable. The vector owns the buffers and is declared after the mixer, so they are
// destroyed before it.
void BM_MixOneSecond(benchmark::State& state) {
    platform::AudioMixer mixer;
    const int voices = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<platform::AudioBuffer>> buffers;
    for (int i = 0; i < voices; ++i) {
        // Voices 3, 7, 11 and so on; being odd, they are resampled below as well. The one-voice
        // run has only index 0, which is plain mono.
        const bool in3D = i % 4 == 3;
        const unsigned controls = platform::kAudioControlVolume | platform::kAudioControlFrequency |
                                  (in3D ? platform::kAudioControl3D : platform::kAudioControlPan);
        const int channels = in3D ? 1 : 1 + i % 2;
        auto buffer =
            mixer.CreateBuffer(platform::AudioFormat{channels, 22050, 16}, 44100 * channels, controls);
        void* p = nullptr;
        unsigned n = 0;
        buffer->Lock(0, buffer->Size(), &p, &n, nullptr, nullptr);
        auto* s = static_cast<int16_t*>(p);
        // n counts bytes, hence n / 2 samples, with values from -10000 to 9999.
        for (unsigned k = 0; k < n / 2; ++k) s[k] = static_cast<int16_t>((k * 37) % 20000 - 10000);
        buffer->Unlock();
        buffer->SetVolume(-300);
        if (i % 2) buffer->SetFrequency(22050 + 1000 * i);
        if (in3D) {
            platform::Audio3DParams params;
            params.position = {static_cast<float>(i), 0.0f, 3.0f};
            buffer->Set3D(params, false);
        }
        buffer->Play(true);
        buffers.push_back(std::move(buffer));
    }
    std::vector<int16_t> out(22050 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 22050);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 22050 * voices);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

}  // namespace
