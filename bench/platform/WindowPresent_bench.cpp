// The present path of the game's window: a finished 0xAARRGGBB frame shown in a 1280 x 720
// window, at the window's size (the game's every frame) and scaled from 800 x 600, against the
// least a present through SDL does: the frame copied into the window's surface with memcpy and
// the surface handed to SDL_UpdateWindowSurface. With DISPLAY set (Xvfb, say) the window is one
// of SDL's X11 driver, the path the game takes, and the update goes to the X server through its
// shared memory; without a display SDL's dummy driver keeps the pixels in memory ("x11" says
// which).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/WindowMessage.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A frame with translucent pixels, as a drawn frame has where blended quads landed.
std::vector<uint32_t> Frame(int width, int height) {
    std::vector<uint32_t> frame(size_t(width) * size_t(height));
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint32_t(i * 2654435761u) | 0x40000000u;
    return frame;
}

platform::Window* MakeWindow(benchmark::State& state) {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "dummy", 1);
    platform::Window* window =
        platform::Window::Create("bench", platform::style::Popup, 0, 0, 0, kWidth, kHeight, nullptr, nullptr);
    if (window == nullptr) {
        state.SkipWithError("no window");
        return nullptr;
    }
    window->Show();
    SDL_PumpEvents();
    const char* driver = SDL_GetCurrentVideoDriver();
    state.counters["x11"] = driver != nullptr && std::string(driver) == "x11" ? 1.0 : 0.0;
    return window;
}

void Present(benchmark::State& state, int frameWidth, int frameHeight) {
    platform::Window* window = MakeWindow(state);
    if (window == nullptr) return;
    const std::vector<uint32_t> frame = Frame(frameWidth, frameHeight);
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

// The same frame at the window's size through SDL alone: memcpy into the surface, then the update.
void LibraryCopyAndUpdate(benchmark::State& state) {
    platform::Window* window = MakeWindow(state);
    if (window == nullptr) return;
    SDL_Window* sdl = window->GetSDLWindow();
    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        state.SkipWithError("the window has no 32-bit surface");
        delete window;
        return;
    }
    const std::vector<uint32_t> frame = Frame(kWidth, kHeight);
    for (auto _ : state) {
        SDL_LockSurface(surface);
        auto* row = static_cast<uint8_t*>(surface->pixels);
        for (int y = 0; y < kHeight; ++y, row += surface->pitch)
            std::memcpy(row, frame.data() + size_t(y) * kWidth, size_t(kWidth) * 4);
        SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(sdl);
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
    delete window;
}

BENCHMARK_CAPTURE(Present, SameSize, kWidth, kHeight)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(Present, Scaled, 800, 600)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(LibraryCopyAndUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
