// Building and destroying a screen of windows, as the GUI's load builds every screen and the
// game's end and a GUI reload destroy them: sheets of 500, 4000 and 16000 plain windows in one
// run, the smallest the baseline of the larger. The work per window does not grow with the
// screen: the teardown takes the children off from the first added, and a child's place in both
// of its parent's lists is known, so none of its siblings is searched or moved; a window that
// goes searches the others only when it once held the capture; and one that joins its parent on
// top moves none of its siblings, so it tells none of them of its z change, even where one
// listens (BM_AddChildren/listened: the first child listens and hears only its own addition).
// The time per window ("per_window") is not level for all that: over 32 times the windows it
// grows about three times (destroyed: 0.34, 0.94 and 1.1 us; added: 75, 110 and 170 ns, on 15
// cores under load), while the instructions a window stay the same (about 3,300 a destruction
// and 940 an addition at 500 and at 16000, counted by callgrind). The windows of the larger
// screens no longer fit in the processor's caches, so each one is fetched from memory again.

#include <vector>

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
BENCHMARK(BM_DestroyScreen)->Arg(500)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

class CCountZ : public CEventFunctor {
public:
    bool operator()(const CEventArgs&) override {
        ++heard;
        return false;
    }
    long heard = 0;
};

void BM_AddChildren(benchmark::State& state) {
    CNullRenderer* renderer = new CNullRenderer();
    CSystem* system = new CSystem(renderer);
    CWindowManager& windows = CWindowManager::GetSingleton();
    const int count = int(state.range(0));
    const bool listened = state.range(1) != 0;
    CCountZ counter;
    for (auto _ : state) {
        state.PauseTiming();
        CWindow* sheet = windows.CreateWindow("DefaultWindow", "screen");
        std::vector<CWindow*> children;
        for (int i = 0; i < count; ++i) children.push_back(windows.CreateWindow("DefaultWindow", ""));
        if (listened) children[0]->SubscribeEvent("ZChanged", new CFunctorBinder(&counter));
        state.ResumeTiming();
        for (CWindow* child : children) sheet->AddChildWindow(child);
        state.PauseTiming();
        windows.DestroyWindow(sheet);
        windows.CleanDeadPool();
        state.ResumeTiming();
    }
    state.counters["per_window"] =
        benchmark::Counter(double(state.iterations()) * double(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["heard"] = double(counter.heard);
    delete system;
}
BENCHMARK(BM_AddChildren)
    ->ArgNames({"windows", "listened"})
    ->Args({500, 0})
    ->Args({4000, 0})
    ->Args({16000, 0})
    ->Args({500, 1})
    ->Args({4000, 1})
    ->Args({16000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
