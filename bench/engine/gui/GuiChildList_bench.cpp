// A parent's child list built and emptied window by window, at 500, 4000 and 16000 children:
// emptied from the top (the last added first, as a list taken apart again) and from the
// bottom (the first added first, as a window's teardown takes its children), without
// listeners and with each child listening to its own z changes, in the same iteration. Finding
// a child and taking it off either end costs the same work however long the list is: the plain
// calls take the same instructions a window at 500 and at 16000 (about 940 an addition and 550
// a removal, counted by callgrind). Their times ("build_ns", "top_ns", "bottom_ns") still grow
// somewhat with the list, most the build's (about 60, 85 and 170 ns; the emptyings' 40 to 60 ns,
// on 15 cores under load), as the children outgrow the processor's caches. With listeners,
// adding on top and removing from the top move no sibling: the work a window stays level there
// too (about 2,230 instructions an addition at 500 and at 4000), and "listened_build_ns" and
// "listened_top_ns" grow only as the lists outgrow the caches. Removing from the bottom moves
// every sibling down a place and tells each of them ("listened_bottom_ns" grows with the list,
// ten times from 500 to 4000, and "heard_per_window", the z changes heard per window, shows that
// this is the telling itself). An iteration's time is its build and its two emptyings.

#include <chrono>
#include <string>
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
    double top = 0.0;
    double bottom = 0.0;
    void Add(const CListTimes& other) {
        build += other.build;
        top += other.top;
        bottom += other.bottom;
    }
};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Two lists of `count` children on a sheet of their own, built, the first emptied from the top
// and the second from the bottom; the children listen when `counter` is given.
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
    Clock::time_point start = Clock::now();
    for (CWindow* child : children) sheet->AddChildWindow(child);
    Clock::time_point built = Clock::now();
    for (auto it = children.rbegin(); it != children.rend(); ++it) sheet->RemoveChildWindow(*it);
    const Clock::time_point emptied = Clock::now();
    times.build = Seconds(start, built);
    times.top = Seconds(built, emptied);
    for (CWindow* child : children) sheet->AddChildWindow(child);
    built = Clock::now();
    for (CWindow* child : children) sheet->RemoveChildWindow(child);
    times.bottom = Seconds(built, Clock::now());
    for (CWindow* child : children) windows.DestroyWindow(child);
    windows.DestroyWindow(sheet);
    windows.CleanDeadPool();
    return times;
}

// The times per window of `count` children, plain or listened ("listened_" before the names).
void ReportPerWindow(benchmark::State& state, const CListTimes& times, int count, const char* prefix) {
    const double perWindow = 1e9 / (double(state.iterations()) * double(count));
    state.counters[std::string(prefix) + "build_ns"] = times.build * perWindow;
    state.counters[std::string(prefix) + "top_ns"] = times.top * perWindow;
    state.counters[std::string(prefix) + "bottom_ns"] = times.bottom * perWindow;
}

void BM_ChildList(benchmark::State& state) {
    CNullRenderer* renderer = new CNullRenderer();
    CSystem* system = new CSystem(renderer);
    CWindowManager& windows = CWindowManager::GetSingleton();
    const int count = int(state.range(0));
    CListTimes total;
    for (auto _ : state) {
        const CListTimes times = BuildAndEmpty(windows, count, nullptr);
        total.Add(times);
        state.SetIterationTime(times.build + times.top + times.bottom);
    }
    ReportPerWindow(state, total, count, "");
    delete system;
}
BENCHMARK(BM_ChildList)
    ->ArgName("windows")
    ->Arg(500)
    ->Arg(4000)
    ->Arg(16000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same with listeners; not at 16000, where emptying from the bottom tells 64 million z
// changes an iteration.
void BM_ChildListListened(benchmark::State& state) {
    CNullRenderer* renderer = new CNullRenderer();
    CSystem* system = new CSystem(renderer);
    CWindowManager& windows = CWindowManager::GetSingleton();
    const int count = int(state.range(0));
    CCountZ counter;
    CListTimes total;
    for (auto _ : state) {
        const CListTimes times = BuildAndEmpty(windows, count, &counter);
        total.Add(times);
        state.SetIterationTime(times.build + times.top + times.bottom);
    }
    ReportPerWindow(state, total, count, "listened_");
    state.counters["heard_per_window"] = double(counter.heard) / (double(state.iterations()) * double(count));
    delete system;
}
BENCHMARK(BM_ChildListListened)
    ->ArgName("windows")
    ->Arg(500)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
