// Frame-start jitter of the logic frame controller on the real clock: the pump's own loop
// (check, and sleep a millisecond when nothing is due for more than one), measured against
// the ideal period. The counters give the mean and the largest distance of a frame's start
// from its ideal time, and the mean period, over 120 frames at 60 frames per second; the
// baseline is a loop that sleeps straight to each ideal start.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/FrameController.h"
#include "kernel/system.h"
#include "platform/Clock.h"
#include "platform/Report.h"

namespace {

constexpr int kFrames = 120;
constexpr double kRate = 60.0;

void Report(benchmark::State& state, const std::vector<double>& startsUs) {
    const double period = 1000000.0 / kRate;
    double sum = 0.0, worst = 0.0;
    for (size_t i = 0; i < startsUs.size(); ++i) {
        const double deviation = std::fabs(startsUs[i] - (startsUs[0] + period * static_cast<double>(i)));
        sum += deviation;
        worst = std::max(worst, deviation);
    }
    state.counters["jitter_mean_us"] = sum / static_cast<double>(startsUs.size());
    state.counters["jitter_max_us"] = worst;
    state.counters["period_mean_us"] =
        (startsUs.back() - startsUs.front()) / static_cast<double>(startsUs.size() - 1);
}

void BM_FrameControllerJitter(benchmark::State& state) {
    platform::ReportSilencer silent;
    ORVO_InitBaseForOnlySnd();
    platform::Clock& clock = platform::SystemClock();
    CFrameController& logic = CFrameController::GetInstance();
    std::vector<double> starts;
    for (auto _ : state) {
        starts.clear();
        while (static_cast<int>(starts.size()) < kFrames) {
            if (logic.BeginFrame()) {
                starts.push_back(static_cast<double>(clock.NowMicroseconds()));
                continue;
            }
            if (logic.GetWait() > 1.0f) clock.SleepMicroseconds(1000);
        }
    }
    Report(state, starts);
    ORVO_ReleaseKernelResources();
}
BENCHMARK(BM_FrameControllerJitter)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SleepToIdealStartBaseline(benchmark::State& state) {
    platform::Clock& clock = platform::SystemClock();
    const double period = 1000000.0 / kRate;
    std::vector<double> starts;
    for (auto _ : state) {
        starts.clear();
        const double origin = static_cast<double>(clock.NowMicroseconds());
        for (int i = 0; i < kFrames; ++i) {
            const double due = origin + period * i;
            const double now = static_cast<double>(clock.NowMicroseconds());
            if (due > now) clock.SleepMicroseconds(static_cast<uint64_t>(due - now));
            starts.push_back(static_cast<double>(clock.NowMicroseconds()));
        }
    }
    Report(state, starts);
}
BENCHMARK(BM_SleepToIdealStartBaseline)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
