// The present path of the game's window: a finished 0xAARRGGBB frame shown in a 1280 x 720
// window, at the window's size (the game's every frame) and scaled from 800 x 600. With no
// display SDL's dummy driver keeps the window's pixels in memory, so what is timed is the copy
// into the window's surface.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/Window.h"
#include "platform/WindowMessage.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

void Present(benchmark::State& state, int frameWidth, int frameHeight) {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::Window* window =
        platform::Window::Create("bench", platform::style::Popup, 0, 0, 0, kWidth, kHeight, nullptr, nullptr);
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    // A frame with translucent pixels, as a drawn frame has where blended quads landed.
    std::vector<uint32_t> frame(size_t(frameWidth) * size_t(frameHeight));
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint32_t(i * 2654435761u) | 0x40000000u;
    if (!window->PresentImage(frame.data(), unsigned(frameWidth), unsigned(frameHeight)))
        state.SkipWithError("the window has no surface");
    for (auto _ : state) {
        window->PresentImage(frame.data(), unsigned(frameWidth), unsigned(frameHeight));
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
    delete window;
}

BENCHMARK_CAPTURE(Present, SameSize, kWidth, kHeight)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Present, Scaled, 800, 600)->Unit(benchmark::kMicrosecond);

}  // namespace
