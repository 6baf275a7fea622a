// Speed and largest error of the engine's fast scalar functions against the C library, each
// with its baseline in the same run. The error is a counter of each benchmark: relative for the
// square-root and exponential families, absolute for the others. Each runs over an array of
// arguments twice: as a loop the compiler may turn into vector instructions (one_by_one:0, as
// per-vertex code would run), and one call at a time (one_by_one:1, as a single call in other
// code would run).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Math/OrvoMath.h"

namespace {

// Inputs, both loops and the item count all use this one length. The loops check no size, so any
// array passed to them must hold at least 4096 floats.
constexpr int kCount = 4096;

// Relative divides by the reference value, so it needs a reference that is not zero at any sampled
// argument. Absolute suits functions that pass through zero, where a tiny difference would look
// huge as a ratio.
enum class Error { Relative, Absolute };

// With logarithmic set, lo and hi must both be above zero, because the spacing is worked out from
// hi / lo.
struct Domain {
    float lo, hi;
    bool logarithmic;
};

std::vector<float> Inputs(const Domain& d) {
    std::vector<float> v(kCount);
    for (int i = 0; i < kCount; ++i) {
        // The half step takes the middle of each of the 4096 intervals, so t runs from 0.00012 to
        // 0.99988 and neither end of the domain is sampled. For -1 to 1 the first argument is
        // about -0.99976.
        const double t = (i + 0.5) / kCount;
        // Logarithmic spacing gives each decade the same share of the samples. From 1e-3 to 1e3, t
        // = 0.5 gives 1e-3 * (1e6)^0.5 = 1, so half of the arguments lie below 1; even steps would
        // put nearly all of them above it.
        v[i] = d.logarithmic ? static_cast<float>(d.lo * std::pow(static_cast<double>(d.hi) / d.lo, t))
                             : static_cast<float>(d.lo + (d.hi - d.lo) * t);
    }
    return v;
}

// The arrays are apart, as a caller's inputs and outputs would be.
template <typename F>
void Apply(F f, const float* __restrict from, float* __restrict to) {
    for (int i = 0; i < kCount; ++i) to[i] = f(from[i]);
}

// The same loop, one call at a time: the empty statement holds each result in a register of its
// own, so that the calls cannot be merged into vector instructions.
template <typename F>
void ApplyOneByOne(F f, const float* __restrict from, float* __restrict to) {
    for (int i = 0; i < kCount; ++i) {
        float result = f(from[i]);
        // The "+" marks the value as both read and written, so the compiler must have it ready
        // here and can assume nothing about it afterwards. volatile keeps the empty statement from
        // being removed.
        asm volatile("" : "+x"(result));
        to[i] = result;
    }
}

// The error is found in a separate pass before the timed loop, so the slower double reference
// costs no measured time. F is the type of the caller's lambda, which lets the call be inlined
// into the loops.
template <typename F>
void Run(benchmark::State& state, F f, double (*reference)(double), const Domain& domain, Error kind) {
    // Must come before the first f(x), which is already in the error pass. It is called again for
    // each benchmark and argument, so it has to bear repeated calls.
    OrvoMath::Init();
    const std::vector<float> in = Inputs(domain);
    double worst = 0.0;
    for (float x : in) {
        // Widening a float to double is exact, so the reference sees the very argument that f gets
        // and the rounding done in Inputs does not count as error.
        const double want = reference(x);
        const double diff = std::fabs(static_cast<double>(f(x)) - want);
        worst = std::fmax(worst, kind == Error::Relative ? diff / std::fabs(want) : diff);
    }
    // Results go to memory rather than into one running sum, so that the loop measures the
    // functions and not the latency of a chain of additions.
    std::vector<float> out(kCount);
    const bool oneByOne = state.range(0) != 0;
    for (auto _ : state) {
        if (oneByOne)
            ApplyOneByOne(f, in.data(), out.data());
        else
            Apply(f, in.data(), out.data());
        // Nothing reads out, so its stores could be dropped as dead. This lets the pointer escape,
        // and the clobber below makes the compiler treat the memory behind it as read.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // One iteration covers the whole array, so the rate reported is calls per second, not passes
    // per second.
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters[kind == Error::Relative ? "max_rel_err" : "max_abs_err"] = worst;
}

// The references have plain names because Run takes a function pointer and the C library's names
// are overloaded. They work in double, whose significand has 29 more bits than a float's, so their
// own rounding hardly shows in the result.
double RefInvSqrt(double x) {
    return 1.0 / std::sqrt(x);
}
double RefSqrt(double x) {
    return std::sqrt(x);
}
double RefSin(double x) {
    return std::sin(x);
}
double RefCos(double x) {
    return std::cos(x);
}
double RefTan(double x) {
    return std::tan(x);
}
double RefASin(double x) {
    return std::asin(x);
}
double RefACos(double x) {
    return std::acos(x);
}
double RefATan(double x) {
    return std::atan(x);
}
double RefExp(double x) {
    return std::exp(x);
}
double RefLog(double x) {
    return std::log(x);
}
// The exponent here is the double 2.2, while both pow benchmarks pass 2.2f, about 2.200000048.
// Near x = 1000 that alone makes a relative difference of about 4.8e-8 * 6.9 = 3.3e-7, so read the
// two pow errors against each other.
double RefPow(double x) {
    return std::pow(x, 2.2);
}

// Six decades centred on 1, where the logarithm changes sign; that is why the log benchmarks use
// the absolute error.
const Domain kPositive{1e-3f, 1e3f, true};
// About 1.6 turns to each side of zero, so negative angles and angles beyond one full turn are
// both covered.
const Domain kAngles{-10.0f, 10.0f, false};
// The angles the engine's callers give the fast sine: a quaternion's interpolation, 0 to pi.
const Domain kHalfTurn{0.0f, 3.1415926f, false};
// Stops short of the poles at about ±1.5708. The even number of midpoints also steps over zero:
// the nearest arguments are about ±0.00034, so the relative error of the tangent never divides by
// zero.
const Domain kTangent{-1.4f, 1.4f, false};
// The whole range on which arcsine and arccosine are defined.
const Domain kUnit{-1.0f, 1.0f, false};
// Serves both arctangent and exponential. The latter runs from about 2e-9 to 5e8 here, so only a
// relative error says anything about the low end.
const Domain kWide{-20.0f, 20.0f, false};

void BM_InvSqrt(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::InvSqrt(x); }, RefInvSqrt, kPositive, Error::Relative);
}
void BM_InvSqrt16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::InvSqrt16(x); }, RefInvSqrt, kPositive, Error::Relative);
}
void BM_RSqrt(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::RSqrt(x); }, RefInvSqrt, kPositive, Error::Relative);
}
// The float overload of sqrt and a float division, so this baseline has rounding error of its own
// against the double reference.
void BM_StdInvSqrt(benchmark::State& s) {
    Run(
        s, [](float x) { return 1.0f / std::sqrt(x); }, RefInvSqrt, kPositive, Error::Relative);
}
void BM_Sqrt16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::Sqrt16(x); }, RefSqrt, kPositive, Error::Relative);
}
void BM_StdSqrt(benchmark::State& s) {
    Run(
        s, [](float x) { return std::sqrt(x); }, RefSqrt, kPositive, Error::Relative);
}

void BM_Sin16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::Sin16(x); }, RefSin, kAngles, Error::Absolute);
}
void BM_StdSin(benchmark::State& s) {
    Run(
        s, [](float x) { return std::sin(x); }, RefSin, kAngles, Error::Absolute);
}
void BM_Sin16HalfTurn(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::Sin16(x); }, RefSin, kHalfTurn, Error::Absolute);
}
void BM_StdSinHalfTurn(benchmark::State& s) {
    Run(
        s, [](float x) { return std::sin(x); }, RefSin, kHalfTurn, Error::Absolute);
}
void BM_Cos16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::Cos16(x); }, RefCos, kAngles, Error::Absolute);
}
void BM_StdCos(benchmark::State& s) {
    Run(
        s, [](float x) { return std::cos(x); }, RefCos, kAngles, Error::Absolute);
}
// Adding the two results keeps both in use, so neither half of the work can be dropped. The error
// is that of the sum, in which the two errors may add up or partly cancel. The baseline is
// BM_StdSin and BM_StdCos taken together.
void BM_SinCos16(benchmark::State& s) {
    Run(
        s,
        [](float x) {
            float sn, cs;
            OrvoMath::SinCos16(x, sn, cs);
            return sn + cs;
        },
        [](double x) { return std::sin(x) + std::cos(x); }, kAngles, Error::Absolute);
}
void BM_Tan16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::Tan16(x); }, RefTan, kTangent, Error::Relative);
}
void BM_StdTan(benchmark::State& s) {
    Run(
        s, [](float x) { return std::tan(x); }, RefTan, kTangent, Error::Relative);
}
void BM_ASin16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::ASin16(x); }, RefASin, kUnit, Error::Absolute);
}
void BM_StdASin(benchmark::State& s) {
    Run(
        s, [](float x) { return std::asin(x); }, RefASin, kUnit, Error::Absolute);
}
void BM_ACos16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::ACos16(x); }, RefACos, kUnit, Error::Absolute);
}
void BM_StdACos(benchmark::State& s) {
    Run(
        s, [](float x) { return std::acos(x); }, RefACos, kUnit, Error::Absolute);
}
void BM_ATan16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::ATan16(x); }, RefATan, kWide, Error::Absolute);
}
void BM_StdATan(benchmark::State& s) {
    Run(
        s, [](float x) { return std::atan(x); }, RefATan, kWide, Error::Absolute);
}
void BM_Exp16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::Exp16(x); }, RefExp, kWide, Error::Relative);
}
void BM_StdExp(benchmark::State& s) {
    Run(
        s, [](float x) { return std::exp(x); }, RefExp, kWide, Error::Relative);
}
void BM_Log16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::Log16(x); }, RefLog, kPositive, Error::Absolute);
}
void BM_StdLog(benchmark::State& s) {
    Run(
        s, [](float x) { return std::log(x); }, RefLog, kPositive, Error::Absolute);
}
void BM_Pow16(benchmark::State& s) {
    Run(
        s, [](float x) { return OrvoMath::Pow16(x, 2.2f); }, RefPow, kPositive, Error::Relative);
}
void BM_StdPow(benchmark::State& s) {
    Run(
        s, [](float x) { return std::pow(x, 2.2f); }, RefPow, kPositive, Error::Relative);
}

}  // namespace

// Each line registers two runs, reported with one_by_one:0 and one_by_one:1 in the name; Run reads
// the value through state.range(0). A new function needs its line here or it is not run.
BENCHMARK(BM_InvSqrt)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_InvSqrt16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_RSqrt)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdInvSqrt)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_Sqrt16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdSqrt)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_Sin16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdSin)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_Sin16HalfTurn)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdSinHalfTurn)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_Cos16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdCos)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_SinCos16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_Tan16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdTan)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_ASin16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdASin)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_ACos16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdACos)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_ATan16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdATan)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_Exp16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdExp)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_Log16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdLog)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_Pow16)->ArgName("one_by_one")->Arg(0)->Arg(1);
BENCHMARK(BM_StdPow)->ArgName("one_by_one")->Arg(0)->Arg(1);
