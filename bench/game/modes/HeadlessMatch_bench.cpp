// The headless match's speed: whole matches of six computer-controlled players on the build's
// demo pitch (no window, no sound, the fixed logic step), on this thread alone. Counter
// "frames_per_s" is simulated logic frames per second of wall time; "x_real_time" the same
// against the logic rate, i.e. how many times faster than a match plays (the goal is 50).
//
// WholeMatch: a minute's match from the first stage build step to the end of its result fade,
// the players moved by scripted input; WholeMatchAI/N: the same with the AI's agents steering
// them in state set N (3 the default style, 0 to 2 the attacking, helping and passing ones).

#include <benchmark/benchmark.h>

#include <memory>

#include "ai/AIMatchAI.h"
#include "data/GameSettings.h"
#include "match/MatchAI.h"
#include "modes/HeadlessMatch.h"
#include "support/BenchMain.h"

namespace {

void PlayMatches(benchmark::State& state) {
    CHeadlessEngine engine(ORVO_DEMO_DATA_DIR, "data00.dll");
    if (!engine.IsReady()) {
        state.SkipWithError(engine.GetError().c_str());
        return;
    }
    const double fps = SETTINGS != nullptr ? double(SETTINGS->GetFps()) : 60.0;
    int64_t frames = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        CHeadlessOptions options;
        options.m_Seed = seed++;
        options.m_Seconds = 60;
        const CHeadlessResult result = HeadlessMatch_Play(options);
        if (!result.m_bFinished) {
            state.SkipWithError("the match did not end");
            return;
        }
        frames += result.m_Frames;
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(double(frames) / fps, benchmark::Counter::kIsRate);
}

void WholeMatch(benchmark::State& state) {
    PlayMatches(state);
}
BENCHMARK(WholeMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void WholeMatchAI(benchmark::State& state) {
    AI_InstallMatchAI();
    CAIMatchAI::SetAgentStateSet(int32_t(state.range(0)));
    PlayMatches(state);
    CAIMatchAI::SetAgentStateSet(3);
    SetMatchAI(nullptr);
}
BENCHMARK(WholeMatchAI)->Arg(3)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
