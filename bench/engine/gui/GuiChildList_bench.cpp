// A parent's child list built and taken apart window by window, each child listening to its own
// z changes, against the same list without a listener, in the same iteration: 500 children and
// 4000. Adding a window on top moves no sibling, so the listeners cost the new window's own
// telling and nothing that grows with the list: "ns_per_window" (listened) and
// "plain_ns_per_window" stay level from 500 to 4000, and so does "ratio", the listened build
// over the plain one. Taking the children off from the top moves no sibling either
// ("remove_ratio"); the iteration's time is the listened build's.

#include <chrono>
#include <vector>

#include "engine/gui/GuiBenchSupport.h"

using namespace guibench;

namespace {

using Clock = std::chrono::steady_clock;

class CCountZ : public CEventFunctor {
public:
    bool operator()(const CEventArgs&) override {
        ++heard;
        return false;
    }
    long heard = 0;
};

struct CListTimes {
    double build = 0.0;
    double remove = 0.0;
};

// One list of `count` children built on a sheet of its own and emptied from the top; the
// children listen when `counter` is given.
CListTimes BuildAndEmpty(CWindowManager& windows, int count, CCountZ* counter) {
    CWindow* sheet = windows.CreateWindow("DefaultWindow", "screen");
    std::vector<CWindow*> children;
    children.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        CWindow* child = windows.CreateWindow("DefaultWindow", "");
        if (counter != nullptr) child->SubscribeEvent("ZChanged", new CFunctorBinder(counter));
        children.push_back(child);
    }
    CListTimes times;
    const Clock::time_point start = Clock::now();
    for (CWindow* child : children) sheet->AddChildWindow(child);
    const Clock::time_point built = Clock::now();
    for (auto it = children.rbegin(); it != children.rend(); ++it) sheet->RemoveChildWindow(*it);
    const Clock::time_point emptied = Clock::now();
    times.build = std::chrono::duration<double>(built - start).count();
    times.remove = std::chrono::duration<double>(emptied - built).count();
    for (CWindow* child : children) windows.DestroyWindow(child);
    windows.DestroyWindow(sheet);
    windows.CleanDeadPool();
    return times;
}

void BM_ChildListWithZListeners(benchmark::State& state) {
    CNullRenderer* renderer = new CNullRenderer();
    CSystem* system = new CSystem(renderer);
    CWindowManager& windows = CWindowManager::GetSingleton();
    const int count = int(state.range(0));
    CCountZ counter;
    CListTimes listened, plain;
    for (auto _ : state) {
        const CListTimes without = BuildAndEmpty(windows, count, nullptr);
        const CListTimes with = BuildAndEmpty(windows, count, &counter);
        plain.build += without.build;
        plain.remove += without.remove;
        listened.build += with.build;
        listened.remove += with.remove;
        state.SetIterationTime(with.build);
    }
    const double windowsMade = double(state.iterations()) * double(count);
    state.counters["ns_per_window"] = 1e9 * listened.build / windowsMade;
    state.counters["plain_ns_per_window"] = 1e9 * plain.build / windowsMade;
    state.counters["ratio"] = plain.build > 0.0 ? listened.build / plain.build : 0.0;
    state.counters["remove_ns_per_window"] = 1e9 * listened.remove / windowsMade;
    state.counters["remove_ratio"] = plain.remove > 0.0 ? listened.remove / plain.remove : 0.0;
    // Each child hears its own addition and its own removal: two per window.
    state.counters["heard_per_window"] = double(counter.heard) / windowsMade;
    delete system;
}
BENCHMARK(BM_ChildListWithZListeners)
    ->ArgName("windows")
    ->Arg(500)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
