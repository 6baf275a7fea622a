// The render pass's stack work per visited node: push the transform and colour, combine them
// with the node's own, pop again. Aligned and unaligned matrix operands, and the plain 4x4
// product for comparison.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Common/OrvoCoreInit.h"
#include "Math/OrvoStack.h"

namespace {

// A rotation, as 0.8² + 0.6² = 1, with the translation in the last row.
const OrvoMat4A16 kLocal(0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1, 0, 1.5f, -2, 3, 1);

void BM_MatrixPushMultPop(benchmark::State& state) {
    OrvoCore_Init();
    {
        // The inner block destroys the stack before OrvoCore_Shutdown is called.
        OrvoMatrixStack stack;
        for (auto _ : state) {
            stack.Push();
            stack.MultMatrix(kLocal);
            benchmark::DoNotOptimize(stack.GetTop());
            // One Pop for each Push keeps the depth the same however many iterations the library
            // chooses to run.
            stack.Pop();
        }
    }
    OrvoCore_Shutdown();
}
BENCHMARK(BM_MatrixPushMultPop);

void BM_MatrixPushMultPopUnaligned(benchmark::State& state) {
    OrvoCore_Init();
    {
        alignas(16) unsigned char buffer[sizeof(OrvoMat4) + 16];
        // The buffer starts on a 16-byte boundary, so 4 bytes in is aligned for a float but never
        // for a 16-byte vector load. The 16 spare bytes leave room for the shift.
        OrvoMat4* local = reinterpret_cast<OrvoMat4*>(buffer + 4);
        std::memcpy(static_cast<void*>(local), &kLocal, sizeof(OrvoMat4));
        OrvoMatrixStack stack;
        for (auto _ : state) {
            stack.Push();
            stack.MultMatrix(*local);
            benchmark::DoNotOptimize(stack.GetTop());
            stack.Pop();
        }
    }
    OrvoCore_Shutdown();
}
BENCHMARK(BM_MatrixPushMultPopUnaligned);

// The product alone, with no stack, so the difference from the two benchmarks above is the cost of
// pushing, popping and reaching the top.
void BM_PlainProduct(benchmark::State& state) {
    OrvoMat4A16 top = mat4_identity;
    for (auto _ : state) {
        OrvoMat4A16 result = kLocal * top;
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PlainProduct);

void BM_ColorPushMultPop(benchmark::State& state) {
    OrvoCore_Init();
    {
        // Scoped like the matrix stacks, to end before the shutdown.
        OrvoColorStack stack;
        const OrvoColor tint(0.5f, 0.75f, 1, 0.5f);
        for (auto _ : state) {
            stack.Push();
            stack.MultColor(tint);
            benchmark::DoNotOptimize(stack.GetTop());
            stack.Pop();
        }
    }
    OrvoCore_Shutdown();
}
BENCHMARK(BM_ColorPushMultPop);

}  // namespace
