// Engine strings against std::string: building, copying, appending and comparing short
// texts (on the inline buffer) and long ones (on the heap). Each comparison runs three ways
// (the argument "texts"): against the text one character longer (0, where the lengths alone
// can decide), against a text of the same length whose last character differs (1) and against
// an equal text (2), where every character is compared.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "support/BenchMain.h"

namespace {

const char* const SHORT_TEXT = "mesh/ball.ovm";  // fits the inline buffer
const char* const LONG_TEXT = "data/textures/stadium/grass_field_diffuse_high_resolution_version_02.dds";

template <typename S>
void Build(benchmark::State& state, const char* text) {
    for (auto _ : state) {
        S s(text);
        S copy(s);
        copy += "/part";
        copy += s;
        benchmark::DoNotOptimize(copy.c_str());
    }
}

template <typename S>
void Compare(benchmark::State& state, const char* text) {
    const S a(text);
    S b(text);
    switch (state.range(0)) {
        case 0:
            b += "x";
            break;
        case 1:
            b[int(std::strlen(text)) - 1] = char(text[std::strlen(text) - 1] + 1);
            break;
        default:
            break;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(a == b);
        benchmark::DoNotOptimize(a < b);
    }
}

void BM_OrvoStringBuildShort(benchmark::State& state) {
    Build<OrvoString>(state, SHORT_TEXT);
}
void BM_StdStringBuildShort(benchmark::State& state) {
    Build<std::string>(state, SHORT_TEXT);
}
void BM_OrvoStringBuildLong(benchmark::State& state) {
    Build<OrvoString>(state, LONG_TEXT);
}
void BM_StdStringBuildLong(benchmark::State& state) {
    Build<std::string>(state, LONG_TEXT);
}
void BM_OrvoStringCompareShort(benchmark::State& state) {
    Compare<OrvoString>(state, SHORT_TEXT);
}
void BM_StdStringCompareShort(benchmark::State& state) {
    Compare<std::string>(state, SHORT_TEXT);
}
void BM_OrvoStringCompareLong(benchmark::State& state) {
    Compare<OrvoString>(state, LONG_TEXT);
}
void BM_StdStringCompareLong(benchmark::State& state) {
    Compare<std::string>(state, LONG_TEXT);
}

void BM_OrvoStringAppendChars(benchmark::State& state) {
    for (auto _ : state) {
        OrvoString s;
        for (int i = 0; i < 200; ++i) s += char('a' + i % 26);
        benchmark::DoNotOptimize(s.c_str());
    }
}
void BM_StdStringAppendChars(benchmark::State& state) {
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < 200; ++i) s += char('a' + i % 26);
        benchmark::DoNotOptimize(s.c_str());
    }
}

BENCHMARK(BM_OrvoStringBuildShort);
BENCHMARK(BM_StdStringBuildShort);
BENCHMARK(BM_OrvoStringBuildLong);
BENCHMARK(BM_StdStringBuildLong);
BENCHMARK(BM_OrvoStringCompareShort)->ArgName("texts")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_StdStringCompareShort)->ArgName("texts")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_OrvoStringCompareLong)->ArgName("texts")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_StdStringCompareLong)->ArgName("texts")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_OrvoStringAppendChars);
BENCHMARK(BM_StdStringAppendChars);

}  // namespace

// The engine heap is up while the benchmarks run.
const orvobench::ProcessSetUp kEngineHeap(&OrvoMem_Init, &OrvoMem_Shutdown);
