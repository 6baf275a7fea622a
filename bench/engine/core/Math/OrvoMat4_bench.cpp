// 4x4 products and inverses of the engine's matrices against plain scalar loops, in one run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "Math/OrvoMat4.h"

namespace {

constexpr int kCount = 256;

// The same seed gives the same matrices, so benchmarks that use equal seeds work on equal input.
std::vector<OrvoMat4A16> Matrices(unsigned seed) {
    std::vector<OrvoMat4A16> v(kCount);
    uint32_t s = seed;
    for (OrvoMat4A16& m : v) {
        for (int i = 0; i < 16; ++i) {
            s = s * 1664525u + 1013904223u;
            // The shift leaves 23 bits, which a float holds exactly. Dividing by 2^22 gives 0 up
            // to 2, and subtracting 1 moves that to -1 up to 1: 6291456 becomes 1.5, then 0.5.
            m.ToFloatPtr()[i] = static_cast<float>(s >> 9) / 4194304.0f - 1.0f;
        }
        for (int i = 0; i < 4; ++i) {
            m[i][i] += 3.0f;  // well conditioned, so every inverse succeeds
        }
    }
    return v;
}

// Each output element is row i of a times column j of b, with 16 floats stored row by row. out
// must not overlap a or b, since elements are written while the inputs are still being read.
void ScalarProduct(const float* a, const float* b, float* out) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float t = 0.0f;
            for (int k = 0; k < 4; ++k) {
                t += a[i * 4 + k] * b[k * 4 + j];
            }
            out[i * 4 + j] = t;
        }
    }
}

// Gauss-Jordan elimination with partial pivoting.
bool ScalarInverse(float* m) {
    // Starts as the identity and receives every row operation applied to m. Once m has been
    // reduced to the identity, inv holds the inverse.
    float inv[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            // Picks the row at or below the diagonal with the largest magnitude in this column,
            // which avoids dividing by a small or zero element.
            if (std::fabs(m[r * 4 + c]) > std::fabs(m[pivot * 4 + c])) {
                pivot = r;
            }
        }
        // No usable pivot means the matrix counts as singular. m is not restored: columns already
        // handled leave it partly reduced.
        if (std::fabs(m[pivot * 4 + c]) < 1e-14f) {
            return false;
        }
        if (pivot != c) {
            for (int k = 0; k < 4; ++k) {
                std::swap(m[c * 4 + k], m[pivot * 4 + k]);
                std::swap(inv[c * 4 + k], inv[pivot * 4 + k]);
            }
        }
        // Taken before the loop, which turns the diagonal element itself into 1 and would
        // otherwise change the factor midway.
        const float d = 1.0f / m[c * 4 + c];
        for (int k = 0; k < 4; ++k) {
            m[c * 4 + k] *= d;
            inv[c * 4 + k] *= d;
        }
        // Clears the column above the diagonal as well as below it, so no back substitution is
        // needed afterwards.
        for (int r = 0; r < 4; ++r) {
            if (r != c) {
                // Copied first because the step k == c sets this element to zero. With f = 2 and a
                // pivot of 1, it becomes 2 - 2 * 1 = 0, and later columns still need the 2.
                const float f = m[r * 4 + c];
                for (int k = 0; k < 4; ++k) {
                    m[r * 4 + k] -= f * m[c * 4 + k];
                    inv[r * 4 + k] -= f * inv[c * 4 + k];
                }
            }
        }
    }
    for (int i = 0; i < 16; ++i) {
        m[i] = inv[i];
    }
    return true;
}

void BM_ProductAligned(benchmark::State& state) {
    const std::vector<OrvoMat4A16> a = Matrices(1), b = Matrices(2);
    std::vector<OrvoMat4A16> out(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            out[i] = a[i] * b[i];
        }
        benchmark::DoNotOptimize(out.data());
        // Together with DoNotOptimize on the data pointer, this makes the compiler treat the
        // products as read, so the stores stay in the loop.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ProductPlain(benchmark::State& state) {
    const std::vector<OrvoMat4A16> a = Matrices(1), b = Matrices(2);
    // Copies the same values into the plain matrix type before timing starts, so only the type
    // differs from BM_ProductAligned.
    std::vector<OrvoMat4> pa(a.begin(), a.end()), pb(b.begin(), b.end()), out(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            out[i] = pa[i] * pb[i];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ProductScalarLoop(benchmark::State& state) {
    const std::vector<OrvoMat4A16> a = Matrices(1), b = Matrices(2);
    std::vector<OrvoMat4A16> out(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            ScalarProduct(a[i].ToFloatPtr(), b[i].ToFloatPtr(), out[i].ToFloatPtr());
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Runs an in-place inverse, passed in as a callable, over the whole set. The callable must return
// whether it succeeded.
template <typename Invert>
void RunInverse(benchmark::State& state, Invert invert) {
    const std::vector<OrvoMat4A16> a = Matrices(3);
    std::vector<OrvoMat4A16> work(kCount);
    for (auto _ : state) {
        // The inverse overwrites its input, so each pass starts from fresh copies. The copy is
        // timed, and BM_InverseScalarLoop makes the same one, so all three inverse results carry
        // that cost. work already has the right size, so nothing is allocated here.
        work = a;
        for (OrvoMat4A16& m : work) {
            bool inverted = invert(m);
            benchmark::DoNotOptimize(inverted);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_InverseGeneral(benchmark::State& state) {
    RunInverse(state, [](OrvoMat4A16& m) { return m.InverseSelf(); });
}

void BM_InverseFast(benchmark::State& state) {
    RunInverse(state, [](OrvoMat4A16& m) { return m.InverseFastSelf(); });
}

void BM_InverseScalarLoop(benchmark::State& state) {
    // Seed 3 matches RunInverse, so the scalar loop inverts the same matrices as the engine's two
    // methods.
    const std::vector<OrvoMat4A16> a = Matrices(3);
    std::vector<OrvoMat4A16> work(kCount);
    for (auto _ : state) {
        work = a;
        for (OrvoMat4A16& m : work) {
            bool inverted = ScalarInverse(m.ToFloatPtr());
            benchmark::DoNotOptimize(inverted);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

}  // namespace

BENCHMARK(BM_ProductAligned);
BENCHMARK(BM_ProductPlain);
BENCHMARK(BM_ProductScalarLoop);
BENCHMARK(BM_InverseGeneral);
BENCHMARK(BM_InverseFast);
BENCHMARK(BM_InverseScalarLoop);
