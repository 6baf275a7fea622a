/*
 * Collects pairs of functions during static initialisation, then main runs them around Google
 * Benchmark's argument parsing, benchmark run and shutdown.
 */
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace orvobench {

namespace {
std::vector<std::pair<ProcessSetUp::Function, ProcessSetUp::Function>>& SetUps() {
    // Built on the first call, so static initialisers in other source files can register in
    // whatever order they run.
    static std::vector<std::pair<ProcessSetUp::Function, ProcessSetUp::Function>> setUps;
    return setUps;
}
}  // namespace

ProcessSetUp::ProcessSetUp(Function setUp, Function tearDown) {
    SetUps().emplace_back(setUp, tearDown);
}

}  // namespace orvobench

int main(int argc, char** argv) {
    const auto& setUps = orvobench::SetUps();
    // Either function of a pair may be null and is then skipped.
    for (const auto& entry : setUps)
        if (entry.first) entry.first();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto it = setUps.rbegin(); it != setUps.rend(); ++it)
        if (it->second) it->second();
    return 0;
}
