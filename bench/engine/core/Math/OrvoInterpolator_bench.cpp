// Key-frame interpolator evaluation by key count: linear (one float) and Hermite (three
// floats) keys, at times spread over the key range.
#include <benchmark/benchmark.h>

#include <memory>

#include "Math/OrvoInterpolator.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoMath.h"

namespace {

// Creates the manager on the first call, after OrvoMath::Init, and returns the same one from then
// on.
OrvoInterpolatorManager& Manager() {
    static std::unique_ptr<OrvoInterpolatorManager> manager;
    if (!manager) {
        OrvoMath::Init();
        manager.reset(new OrvoInterpolatorManager());
    }
    return *manager;
}

// floatsPerKey must match the layout the named type expects and may not exceed the 12 floats of
// data.
void Evaluate(benchmark::State& state, const char* type, int floatsPerKey) {
    const int keys = int(state.range(0));
    OrvoInterpolatorPtr p = Manager().CreateInterpolator(OrvoString(type));
    p->SetCapacity(keys);
    float data[12] = {};
    for (int i = 0; i < keys; ++i) {
        for (int j = 0; j < floatsPerKey; ++j) data[j] = float((i * 7 + j) % 13);
        // Keys sit at times 0, 1, 2 and so on, so the last one is at keys - 1.
        p->AddKeyFrame(float(i), data);
    }
    float value[4] = {};
    float t = 0.0f;
    const float step = 0.6180339f;
    for (auto _ : state) {
        p->GetValue(value, t, OrvoInterpolator::INFINITY_CYCLE, OrvoInterpolator::INFINITY_CYCLE);
        benchmark::DoNotOptimize(value);
        t += step;
        // Wraps one unit past the last key, so some times fall outside the key range and take the
        // cycle mode. With two keys, t runs 0, 0.618, 1.236, 1.854, then 2.472 wraps to 0.472. One
        // subtraction is enough because the step is smaller than any key count used.
        if (t > float(keys)) t -= float(keys);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LinearOneFloat(benchmark::State& state) {
    Evaluate(state, "linear_1d", 1);
}
BENCHMARK(BM_LinearOneFloat)->Arg(2)->Arg(3)->Arg(8)->Arg(64)->Arg(1024)->Arg(16384);

void BM_HermiteThreeFloats(benchmark::State& state) {
    Evaluate(state, "hermite_3d", 9);
}
BENCHMARK(BM_HermiteThreeFloats)->Arg(2)->Arg(3)->Arg(8)->Arg(64)->Arg(1024)->Arg(16384);

}  // namespace
