// Small-object churn: each thread keeps a ring of live blocks and replaces one per step
// with a block of another small size. Engine heap against the C run-time heap, same
// sequence of sizes, 1 to 8 threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Common/OrvoHeap.h"
#include "support/BenchMain.h"

namespace {

const int RING = 1024;

struct Sizes {
    // The C run time's rand sequence drives the sizes, so both sides see the same one.
    Sizes(unsigned int seed, int lowest, int range) : m_nState(seed), m_nLowest(lowest), m_nRange(range) {}
    int Next() {
        m_nState = m_nState * 214013u + 2531011u;
        return m_nLowest + int((m_nState >> 16) & 0x7FFF) % m_nRange;
    }
    unsigned int m_nState;
    int m_nLowest;
    int m_nRange;
};

template <typename Alloc, typename Free>
void Churn(benchmark::State& state, Alloc alloc, Free release, int lowest = 8, int range = 233) {
    std::vector<void*> ring(RING, nullptr);
    Sizes sizes(1234u + unsigned(state.thread_index()), lowest, range);
    int slot = 0;
    for (auto _ : state) {
        release(ring[slot]);
        const int size = sizes.Next();
        char* block = static_cast<char*>(alloc(size));
        block[0] = char(size);
        ring[slot] = block;
        slot = (slot + 1) & (RING - 1);
    }
    for (void* block : ring) release(block);
    state.SetItemsProcessed(state.iterations());
}

void BM_EngineHeapChurn(benchmark::State& state) {
    Churn(
        state, [](int size) { return OrvoMem_Alloc(size); }, [](void* p) { OrvoMem_Free(p); });
}

void BM_MallocChurn(benchmark::State& state) {
    Churn(
        state, [](int size) { return std::malloc(std::size_t(size)); }, [](void* p) { std::free(p); });
}

// Medium blocks (256 bytes to 4 KB) share the heap's lock; shown for comparison.
void BM_EngineHeapMediumChurn(benchmark::State& state) {
    Churn(
        state, [](int size) { return OrvoMem_Alloc(size); }, [](void* p) { OrvoMem_Free(p); }, 256, 3841);
}

void BM_MallocMediumChurn(benchmark::State& state) {
    Churn(
        state, [](int size) { return std::malloc(std::size_t(size)); }, [](void* p) { std::free(p); }, 256,
        3841);
}

BENCHMARK(BM_EngineHeapChurn)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_MallocChurn)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_EngineHeapMediumChurn)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_MallocMediumChurn)->ThreadRange(1, 8)->UseRealTime();

}  // namespace

// The engine heap is up while the benchmarks run.
const orvobench::ProcessSetUp kEngineHeap(&OrvoMem_Init, &OrvoMem_Shutdown);
