// Name lookups through OrvoHashIndex (over a caller's array of names) against
// std::unordered_map from name to index.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/OrvoHashIndex.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "support/BenchMain.h"

namespace {

// Makes distinct names that share a prefix, such as action_0_pass, action_1_kick and
// action_3_pass. The number keeps them unique, so each name maps to exactly one index in both
// containers.
std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char text[64];
        std::snprintf(text, sizeof(text), "action_%d_%s", i, (i % 3) ? "kick" : "pass");
        names.push_back(text);
    }
    return names;
}

void BM_HashIndexLookup(benchmark::State& state) {
    const std::vector<std::string> names = Names(int(state.range(0)));
    std::vector<OrvoString> table;
    OrvoHashIndex index;
    for (const std::string& name : names) {
        table.push_back(OrvoString(name.c_str()));
        // The index is given only a key and a position, never the name itself. The name goes into
        // the table first, so size() - 1 is its position.
        index.Add(index.GenerateKey(name.c_str()), int(table.size()) - 1);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const char* wanted = names[next].c_str();
        int found = -1;
        // Walks the entries filed under the key until -1. Different names can meet in one chain,
        // so a candidate counts only once its text in the table equals the wanted one.
        for (int i = index.First(index.GenerateKey(wanted)); i != -1; i = index.Next(i)) {
            if (table[std::size_t(i)] == wanted) {
                found = i;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
        // Cycles through the names in insertion order. The list must not be empty, since its size
        // is the divisor.
        next = (next + 1) % names.size();
    }
}

void BM_UnorderedMapLookup(benchmark::State& state) {
    const std::vector<std::string> names = Names(int(state.range(0)));
    std::unordered_map<std::string, int> map;
    for (std::size_t i = 0; i < names.size(); ++i) map[names[i]] = int(i);
    std::size_t next = 0;
    for (auto _ : state) {
        auto it = map.find(names[next]);
        // The iterator can be dereferenced without a check because every name looked up was
        // inserted above.
        benchmark::DoNotOptimize(it->second);
        next = (next + 1) % names.size();
    }
}

void BM_HashIndexBuild(benchmark::State& state) {
    const std::vector<std::string> names = Names(int(state.range(0)));
    for (auto _ : state) {
        // Constructed and destroyed inside the loop, so each pass pays for the index's whole life,
        // as the map benchmark does for its map.
        OrvoHashIndex index;
        for (std::size_t i = 0; i < names.size(); ++i) index.Add(index.GenerateKey(names[i].c_str()), int(i));
        // Reading a chain head uses the finished index, so its construction has a visible result.
        benchmark::DoNotOptimize(index.First(0));
    }
}

void BM_UnorderedMapBuild(benchmark::State& state) {
    const std::vector<std::string> names = Names(int(state.range(0)));
    for (auto _ : state) {
        std::unordered_map<std::string, int> map;
        // The map stores its own copy of each string, so this build also pays for copying text,
        // while the index build passes only keys and positions.
        for (std::size_t i = 0; i < names.size(); ++i) map[names[i]] = int(i);
        benchmark::DoNotOptimize(map.size());
    }
}

BENCHMARK(BM_HashIndexLookup)->Arg(100)->Arg(5000);
BENCHMARK(BM_UnorderedMapLookup)->Arg(100)->Arg(5000);
BENCHMARK(BM_HashIndexBuild)->Arg(100)->Arg(5000);
BENCHMARK(BM_UnorderedMapBuild)->Arg(100)->Arg(5000);

}  // namespace

// The engine heap is up while the benchmarks run.
const orvobench::ProcessSetUp kEngineHeap(&OrvoMem_Init, &OrvoMem_Shutdown);
