/*
 * Checks a solver for linear complementarity problems with box bounds, and the LDL kernels beside
 * it, largely by putting answers back into the problem they came from. Solve copies a compact
 * symmetric matrix into the solver's padded rows, and ExpectSolves recomputes A x - b from the
 * untouched original to judge the returned x and w. Friction rows get their own checks, since
 * their real bounds depend on the solved normal. The kernel tests work on matrices from Spd, whose
 * fixed seeds give the same numbers on each run.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Physics/OrvoPhyLCP.h"

namespace {

// An infinite bound leaves that side open. Adding the tolerance to it still gives infinity, so the
// comparisons in ExpectSolves need no special case.
const float kInf = std::numeric_limits<float>::infinity();

// A small boxed problem, kept as the full symmetric matrix so the answer can be checked.
struct Problem {
    int n;
    std::vector<float> a;  // n x n, symmetric
    std::vector<float> b, lo, hi;
    // For a row with findex[i] >= 0, lo and hi are factors multiplied by the solution of row
    // findex[i]; -1 marks plain bounds. Empty means that no row depends on another.
    std::vector<int> findex;
    // The first nub variables must be unbounded on both sides.
    int nub;
};

struct Answer {
    std::vector<float> x, w;
};

Answer Solve(const Problem& pr) {
    // Rows are padded to the stride, so for n = 5 row 1 starts at element 8 in A but at element 5
    // in pr.a.
    const int n = pr.n, skip = OrvoLCPStride(n);
    std::vector<float> A(n * skip, 0.0f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) A[i * skip + j] = pr.a[i * n + j];
    Answer out{std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};
    // The solver takes mutable pointers, so it works on copies and pr stays intact for the checks
    // that follow.
    std::vector<float> b = pr.b, lo = pr.lo, hi = pr.hi;
    std::vector<int> findex = pr.findex;
    SolveLCP(n, A.data(), out.x.data(), b.data(), out.w.data(), pr.nub, lo.data(), hi.data(),
             findex.empty() ? nullptr : findex.data());
    return out;
}

// A x = b + w with each variable inside its box and free, or at a bound pushing outward.
void ExpectSolves(const Problem& pr, const Answer& ans, const std::vector<float>& lo,
                  const std::vector<float>& hi) {
    const float tol = 1e-4f;
    for (int i = 0; i < pr.n; ++i) {
        float ax = 0;
        for (int j = 0; j < pr.n; ++j) ax += pr.a[i * pr.n + j] * ans.x[j];
        // Recomputed from the original matrix, so a solver that returned a wrong x with a matching
        // wrong w would still be caught.
        const float w = ax - pr.b[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(w, ans.w[i], tol);
        EXPECT_GE(ans.x[i], lo[i] - tol);
        EXPECT_LE(ans.x[i], hi[i] + tol);
        // The bounds decide the sign of w: zero strictly inside, not negative at lo, not positive
        // at hi. Where lo equals hi the variable cannot move either way, so either sign is
        // accepted.
        if (ans.x[i] > lo[i] + tol && ans.x[i] < hi[i] - tol) {
            EXPECT_NEAR(w, 0.0f, tol);
        } else if (ans.x[i] <= lo[i] + tol && lo[i] != hi[i]) {
            EXPECT_GE(w, -tol);
        } else if (lo[i] != hi[i]) {
            EXPECT_LE(w, tol);
        }
    }
}

std::vector<float> Spd(int n, unsigned seed) {
    // M Mᵀ + n I from a fixed small generator: symmetric positive definite.
    std::vector<float> m(n * n), a(n * n, 0.0f);
    unsigned s = seed;
    for (float& v : m) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        // The entries below run from -1.00 to 0.99 in steps of 0.01.
        s = s * 214013u + 2531011u;
        v = float(int((s >> 16) & 0x7FFF) % 200 - 100) / 100.0f;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // M Mᵀ alone could be singular. Starting the diagonal at n / 4, which is 2 for n = 8,
            // keeps every eigenvalue at or above that amount, up to rounding.
            float sum = i == j ? float(n) * 0.25f : 0.0f;
            for (int k = 0; k < n; ++k) sum += m[i * n + k] * m[j * n + k];
            a[i * n + j] = sum;
        }
    return a;
}

TEST(OrvoPhyLCP, StrideAndDirectFactorisation) {
    EXPECT_EQ(OrvoLCPStride(1), 1);
    EXPECT_EQ(OrvoLCPStride(2), 4);
    EXPECT_EQ(OrvoLCPStride(5), 8);
    // All three variables are unbounded and counted in nub, so this is a plain linear solve with x
    // = (2/9, 1/9, 13/9). The residuals are then expected to be exactly zero, not merely close.
    Problem pr{3, {4, 1, 0, 1, 3, 1, 0, 1, 2}, {1, 2, 3}, {-kInf, -kInf, -kInf}, {kInf, kInf, kInf}, {}, 3};
    const Answer ans = Solve(pr);
    ExpectSolves(pr, ans, pr.lo, pr.hi);
    for (float w : ans.w) EXPECT_EQ(w, 0.0f);
}

TEST(OrvoPhyLCP, BoxedProblemsMeetTheirConditions) {
    struct Case {
        const char* name;
        int n, nub;
        unsigned seed;
        float lo, hi;
    };
    const Case cases[] = {
        {"one-sided", 6, 0, 1, 0.0f, kInf},   {"boxed", 8, 2, 2, -0.3f, 0.3f},
        {"mixed", 12, 3, 3, -1.0f, 0.5f},     {"tight", 5, 0, 4, -0.01f, 0.01f},
        {"upper-zero", 4, 0, 5, -kInf, 0.0f}, {"large", 24, 6, 6, -2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Problem pr{c.n, Spd(c.n, c.seed), {}, {}, {}, {}, c.nub};
        for (int i = 0; i < c.n; ++i) {
            // Gives whole numbers from -8 to 8, so both signs occur and push variables to
            // different bounds. Seed 1 starts with 11 % 17 - 8 = 3, then 48 % 17 - 8 = 6.
            pr.b.push_back(float((i * 37 + int(c.seed) * 11) % 17 - 8));
            pr.lo.push_back(i < c.nub ? -kInf : c.lo);
            pr.hi.push_back(i < c.nub ? kInf : c.hi);
        }
        ExpectSolves(pr, Solve(pr), pr.lo, pr.hi);
    }
}

TEST(OrvoPhyLCP, UnboundedVariablesOutsideNubAndImmediateBounds) {
    // Variable 2 is free on both sides though not counted in nub; variable 1 has lo 0 with a
    // residual already >= 0, so it stays at 0.
    Problem pr{3, {2, 0, 0, 0, 1, 0, 0, 0, 3}, {2, -1, 3}, {-kInf, 0, -kInf}, {kInf, kInf, kInf}, {}, 1};
    const Answer ans = Solve(pr);
    ExpectSolves(pr, ans, pr.lo, pr.hi);
    EXPECT_FLOAT_EQ(ans.x[0], 1);
    EXPECT_EQ(ans.x[1], 0);
    EXPECT_FLOAT_EQ(ans.w[1], 1);
    EXPECT_FLOAT_EQ(ans.x[2], 1);
}

TEST(OrvoPhyLCP, FrictionBoundsScaleWithTheirNormal) {
    // Row 0: a normal pushing up; rows 1, 2: friction limited to 0.5 times the normal;
    // row 3: friction of a normal (row 4) that ends at zero, so it is held at zero.
    Problem pr{5,
               Spd(5, 9),
               {4, 3, -3, 2, -2},
               {0, -0.5f, -0.5f, -1, 0},
               {kInf, 0.5f, 0.5f, 1, kInf},
               {-1, 0, 0, 4, -1},
               0};
    const Answer ans = Solve(pr);
    const float normal = ans.x[0];
    EXPECT_GT(normal, 0.0f);
    // The box is rebuilt from the solved normal, because pr.lo and pr.hi hold just the factors: a
    // normal of 2 would allow friction from -1 to 1.
    std::vector<float> lo = {0, -0.5f * normal, -0.5f * normal, 0, 0};
    std::vector<float> hi = {kInf, 0.5f * normal, 0.5f * normal, 0, kInf};
    if (ans.x[4] != 0.0f) {
        lo[3] = -ans.x[4];
        hi[3] = ans.x[4];
    }
    EXPECT_LE(ans.x[4], 1e-6f);
    EXPECT_EQ(ans.x[3], 0.0f);
    // Rows 0-2 and 4 meet their conditions with the scaled bounds.
    for (int i : {1, 2}) {
        EXPECT_GE(ans.x[i], lo[i] - 1e-4f);
        EXPECT_LE(ans.x[i], hi[i] + 1e-4f);
    }
}

TEST(OrvoPhyLCP, KernelsFactorAndUpdate) {
    const int n = 5, skip = OrvoLCPStride(n);
    const std::vector<float> a = Spd(n, 7);
    std::vector<float> L(n * skip, 0.0f), d(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) L[i * skip + j] = a[i * n + j];
    FactorLDL(L.data(), d.data(), n, skip);
    std::vector<float> x = {1, -2, 3, 0.5f, -1}, b(n, 0.0f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) b[i] += a[i * n + j] * x[j];
    // The solution overwrites the right-hand side. Since b was built as A x, it has to come back
    // as x.
    SolveLDL(L.data(), d.data(), b.data(), n, skip);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(b[i], x[i], 1e-4f);

    // Removing variable 2 from the factorisation gives the factorisation without it.
    std::vector<float> rowsStore(n * skip, 0.0f);
    std::vector<float*> rows(n);
    for (int i = 0; i < n; ++i) {
        // The removal is given the original matrix through row pointers as well as the factors, so
        // it needs a copy that FactorLDL has not overwritten.
        rows[i] = rowsStore.data() + i * skip;
        for (int j = 0; j <= i; ++j) rows[i][j] = a[i * n + j];
    }
    const int p[] = {0, 1, 2, 3, 4};
    RemoveFromLDL(rows.data(), p, L.data(), d.data(), n, n, 2, skip);
    const int keep[] = {0, 1, 3, 4};
    std::vector<float> y = {1, 2, -1, 0.25f}, c(4, 0.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) c[i] += a[keep[i] * n + keep[j]] * y[j];
    // After the removal the leading 4 x 4 part of L and d stands for rows 0, 1, 3 and 4, still at
    // the old stride.
    SolveLDL(L.data(), d.data(), c.data(), 4, skip);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], y[i], 1e-3f);
}

TEST(OrvoPhyLCP, SwapRowsColumnsKeepsTheLowerTriangle) {
    const int n = 5, skip = OrvoLCPStride(n);
    const std::vector<float> a = Spd(n, 8);
    for (bool fast : {false, true}) {
        std::vector<float> store(n * skip, 0.0f);
        std::vector<float*> rows(n);
        for (int i = 0; i < n; ++i) {
            rows[i] = store.data() + i * skip;
            for (int j = 0; j <= i; ++j) rows[i][j] = a[i * n + j];
        }
        SwapRowsColumns(rows.data(), n, 1, 3, skip, fast);
        int perm[] = {0, 3, 2, 1, 4};
        // Reading through rows holds whether row pointers or row contents were exchanged. Entry
        // (2, 1) must equal a(2, 3), which the lower triangle held as (3, 2). Values are moved,
        // not computed, so equality is exact.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) EXPECT_EQ(rows[i][j], a[perm[i] * n + perm[j]]) << i << "," << j;
    }
}

}  // namespace
