// Destroying a screen of windows, as the game's end and a GUI reload destroy every screen: a
// sheet of 500 and one of 4000 plain windows in one run, the smaller the baseline of the larger.
// The time per window ("per_window") stays the same as the screen grows: a window that goes
// searches the others only when it once held the capture.

#include "engine/gui/GuiBenchSupport.h"

using namespace guibench;

namespace {

void BM_DestroyScreen(benchmark::State& state) {
    CNullRenderer* renderer = new CNullRenderer();
    CSystem* system = new CSystem(renderer);
    CWindowManager& windows = CWindowManager::GetSingleton();
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CWindow* sheet = windows.CreateWindow("DefaultWindow", "screen");
        for (int i = 0; i < count; ++i) sheet->AddChildWindow(windows.CreateWindow("DefaultWindow", ""));
        state.ResumeTiming();
        windows.DestroyWindow(sheet);
        state.PauseTiming();
        windows.CleanDeadPool();
        state.ResumeTiming();
    }
    state.counters["per_window"] =
        benchmark::Counter(double(state.iterations()) * double(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    delete system;
}
BENCHMARK(BM_DestroyScreen)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
