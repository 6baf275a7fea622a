/*
 * Looks for x and w with A x = b + w, where x[i] stays within lo[i] and hi[i], and w[i] may differ
 * from zero only while x[i] sits at a bound. SolveLCP takes up the variables one by one. Positions
 * 0 to nC-1 form the set C (w zero, x free to move), the next nN positions form N (x held at a
 * bound), and later ones wait. OrvoLCP keeps an LDL factor of the C block that grows and shrinks
 * as variables change sets. Rows, columns and vectors are permuted to keep this layout; x and w
 * are put back at the end.
 */
#include "Physics/OrvoPhyLCP.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "Physics/OrvoPhyStackArena.h"

namespace {

const float kInf = std::numeric_limits<float>::infinity();

template <class T>
void swapValues(T* a, int i, int j) {
    const T t = a[i];
    a[i] = a[j];
    a[j] = t;
}

// Scratch array from the engine heap, zeroed.
template <class T>
T* scratch(int n) {
    const int count = n > 0 ? n : 1;
    T* block = static_cast<T*>(OrvoMem_Alloc(int(sizeof(T)) * count));
    std::memset(block, 0, sizeof(T) * count);
    return block;
}

}  // namespace

// Rounds a row length up to a multiple of four: 5 gives (4 | 3) + 1 = 8, and 4 stays 4. Lengths 0
// and 1 come back unchanged.
int OrvoLCPStride(int n) {
    return n < 2 ? n : (((n - 1) | 3) + 1);
}

// The solver spends most of its time in this loop, a chain of dependent additions; it is
// started on a cache line of its own so that the loop never straddles two fetch lines, which
// costs a fifth of the step time on some processors whatever else moves in the library.
__attribute__((aligned(64))) float DotF(const float* a, const float* b, int n) {
    float sum = 0.0f;
    for (int k = 0; k < n; ++k) sum += a[k] * b[k];
    return sum;
}

// Factors A in place into L D L^T, reading just its lower triangle. d receives the reciprocals of
// the pivots, which must not be zero. The unit diagonal of L is implied, so A's diagonal keeps its
// old numbers. Rows (4) and (2, 5) give d[0] = 0.25, turn the 2 into 0.5, and give d[1] = 1 / (5 -
// 2 * 0.5) = 0.25.
void FactorLDL(float* A, float* d, int n, int nskip) {
    for (int i = 0; i < n; ++i) {
        float* row = A + i * nskip;
        // Forward substitution of the row through the rows already factored.
        for (int j = 0; j < i; ++j) row[j] -= DotF(A + j * nskip, row, j);
        float sum = 0.0f;
        for (int j = 0; j < i; ++j) {
            // At this point row[j] is the L entry times its pivot; the reciprocal in d[j] turns it
            // into the L entry itself.
            const float z = row[j];
            row[j] = z * d[j];
            sum += z * row[j];
        }
        d[i] = 1.0f / (row[i] - sum);
    }
}

void SolveL(const float* L, float* b, int n, int nskip) {
    for (int i = 1; i < n; ++i) b[i] -= DotF(L + i * nskip, b, i);
}

// Back substitution with the transpose. Only the lower triangle is stored, so it walks down column
// i of L, and b[n - 1] is final from the start.
void SolveLT(const float* L, float* b, int n, int nskip) {
    for (int i = n - 2; i >= 0; --i) {
        float sum = 0.0f;
        for (int k = i + 1; k < n; ++k) sum += L[k * nskip + i] * b[k];
        b[i] -= sum;
    }
}

void SolveLDL(const float* L, const float* d, float* b, int n, int nskip) {
    SolveL(L, b, n, nskip);
    for (int i = 0; i < n; ++i) b[i] *= d[i];
    SolveLT(L, b, n, nskip);
}

// Refreshes a factor after a has been added to the first row and column of the matrix, a[0]
// counting once. The change is split into W1 W1^T - W2 W2^T. Column 0 of L and d[0] are not
// rewritten, because RemoveFromLDL drops them right afterwards.
void UpdateLDLTopLeft(float* L, float* d, const float* a, int n, int nskip) {
    if (n < 2) return;
    const float s = 0.70710677f;
    float* W1 = scratch<float>(n);
    float* W2 = scratch<float>(n);
    W1[0] = W2[0] = 0.0f;
    for (int k = 1; k < n; ++k) W1[k] = W2[k] = a[k] * s;
    // With s squared equal to 0.5, w11 * w11 - w21 * w21 equals a[0]. For a[0] = 2, w11 is 2s and
    // w21 is 0, which gives 4 * 0.5 = 2.
    const float w11 = (0.5f * a[0] + 1.0f) * s;
    const float w21 = (0.5f * a[0] - 1.0f) * s;

    float alpha1 = 1.0f, alpha2 = 1.0f;
    float e = d[0];
    float alphaNew1 = alpha1 + w11 * w11 * e;
    e /= alphaNew1;
    float gamma1 = w11 * e;
    e *= alpha1;
    alpha1 = alphaNew1;
    float alphaNew2 = alpha2 - w21 * w21 * e;
    alpha2 = alphaNew2;
    // W1 and W2 start out equal beyond element 0, so both updates of the first column fold into
    // these two factors without storing the column.
    const float k1 = 1.0f - w21 * gamma1;
    const float k2 = w21 * gamma1 * w11 - w21;
    for (int p = 1; p < n; ++p) {
        const float ell = L[p * nskip];
        const float w1old = W1[p];
        W1[p] = w1old - w11 * ell;
        W2[p] = k1 * w1old + k2 * ell;
    }

    for (int j = 1; j < n; ++j) {
        e = d[j];
        alphaNew1 = alpha1 + W1[j] * W1[j] * e;
        e /= alphaNew1;
        gamma1 = W1[j] * e;
        e *= alpha1;
        alpha1 = alphaNew1;
        alphaNew2 = alpha2 - W2[j] * W2[j] * e;
        e /= alphaNew2;
        const float gamma2 = W2[j] * e;
        e *= alpha2;
        d[j] = e;
        alpha2 = alphaNew2;
        for (int p = j + 1; p < n; ++p) {
            float ell = L[p * nskip + j];
            W1[p] -= W1[j] * ell;
            ell += gamma1 * W1[p];
            W2[p] -= W2[j] * ell;
            ell -= gamma2 * W2[p];
            L[p * nskip + j] = ell;
        }
    }
    OrvoMem_Free(W1);
    OrvoMem_Free(W2);
}

void RemoveRowColumn(float* A, int n, int nskip, int r) {
    if (r < 0 || r >= n) return;
    // Destinations never lie after their sources, so one forward pass is safe.
    for (int i = 0; i < n; ++i) {
        if (i == r) continue;
        const int di = i < r ? i : i - 1;
        for (int j = 0; j < n; ++j) {
            if (j == r) continue;
            const int dj = j < r ? j : j - 1;
            A[di * nskip + dj] = A[i * nskip + j];
        }
    }
}

// Drops entry r from a factor of size k. p maps factor order to positions in A, which must still
// hold the matrix that was factored. Row and column r are first changed to those of a unit matrix,
// so deleting them leaves the remaining product intact.
void RemoveFromLDL(float* const* A, const int* p, float* L, float* d, int n, int k, int r, int nskip) {
    (void)n;
    // Element (i, j) of A through the lower triangle.
    auto getA = [A](int i, int j) { return i > j ? A[i][j] : A[j][i]; };
    if (r == k - 1) {
        // The last row: nothing below it to update.
    } else if (r == 0) {
        float* a = scratch<float>(k);
        for (int q = 0; q < k; ++q) a[q] = -getA(p[q], p[0]);
        // Adding 1 - A(0, 0) to the pivot leaves 1, while the other elements of a cancel the rest
        // of the column.
        a[0] += 1.0f;
        UpdateLDLTopLeft(L, d, a, k, nskip);
        OrvoMem_Free(a);
    } else {
        float* t = scratch<float>(r);
        float* a = scratch<float>(k - r);
        // Dividing by the reciprocal multiplies by the pivot. The dot product below then rebuilds
        // what the rows before r contribute, so a is the negated column of the block that remains
        // from r on.
        for (int q = 0; q < r; ++q) t[q] = L[r * nskip + q] / d[q];
        for (int q = 0; q < k - r; ++q) a[q] = DotF(L + (r + q) * nskip, t, r) - getA(p[r + q], p[r]);
        a[0] += 1.0f;
        UpdateLDLTopLeft(L + r * nskip + r, d + r, a, k - r, nskip);
        OrvoMem_Free(t);
        OrvoMem_Free(a);
    }
    RemoveRowColumn(L, k, nskip, r);
    for (int q = r; q < k - 1; ++q) d[q] = d[q + 1];
}

// Exchanges two variables of a symmetric matrix of which only the lower triangle counts; space
// above the diagonal is overwritten. Rows (4) and (2, 5) become (5) and (2, 4). With fast set only
// the row pointers trade places, so rows must then be reached through A and no longer by stride.
void SwapRowsColumns(float** A, int n, int i1, int i2, int nskip, bool fast) {
    (void)nskip;
    if (i1 == i2) return;
    if (i1 > i2) std::swap(i1, i2);
    float* r1 = A[i1];
    float* r2 = A[i2];
    for (int k = i1 + 1; k < i2; ++k) r1[k] = A[k][i1];
    for (int k = i1 + 1; k < i2; ++k) A[k][i1] = r2[k];
    r1[i2] = r1[i1];
    r1[i1] = r2[i1];
    r2[i1] = r2[i2];
    if (fast) {
        A[i1] = r2;
        A[i2] = r1;
    } else {
        for (int k = 0; k < n; ++k) {
            const float t = r1[k];
            r1[k] = r2[k];
            r2[k] = t;
        }
    }
    for (int k = i2 + 1; k < n; ++k) {
        const float t = A[k][i1];
        A[k][i1] = A[k][i2];
        A[k][i2] = t;
    }
}

// Works directly on the caller's arrays, which get reordered. The first nub variables are taken as
// unbounded without a look at their bounds.
OrvoLCP::OrvoLCP(int n, int nub, float* Adata, float* x, float* b, float* w, float* lo, float* hi, float* L,
                 float* d, float* Dell, float* ell, float* tmp, int* state, int* findex, int* p, int* C,
                 float** Arows)
    : mN(n),
      mNskip(OrvoLCPStride(n)),
      mNub(nub),
      mA(Arows),
      mAdata(Adata),
      mX(x),
      mB(b),
      mW(w),
      mLo(lo),
      mHi(hi),
      mL(L),
      mD(d),
      mDell(Dell),
      mEll(ell),
      mTmp(tmp),
      mState(state),
      mFindex(findex),
      mP(p),
      mC(C),
      mNC(0),
      mNN(0) {
    for (int k = 0; k < n; ++k) {
        mX[k] = 0.0f;
        mA[k] = mAdata + k * mNskip;
        mP[k] = k;
    }
    // Variables unbounded on both sides join the leading block, which is factored once.
    for (int k = mNub; k < n; ++k) {
        // Bounds of a variable with a findex entry are not final yet, so infinite ones do not make
        // it unbounded.
        if (mFindex && mFindex[k] >= 0) continue;
        if (mLo[k] == -kInf && mHi[k] == kInf) {
            swapVariables(mNub, k, false);
            ++mNub;
        }
    }
    if (mNub > 0) {
        // The factor is built on a copy, since later steps still read the original elements of A.
        for (int j = 0; j < mNub; ++j) std::memcpy(mL + j * mNskip, mA[j], sizeof(float) * (j + 1));
        FactorLDL(mL, mD, mNub, mNskip);
        std::memcpy(mX, mB, sizeof(float) * mNub);
        SolveLDL(mL, mD, mX, mNub, mNskip);
        for (int k = 0; k < mNub; ++k) {
            mW[k] = 0.0f;
            mC[k] = k;
        }
        mNC = mNub;
    }
    // Friction variables go last (their bounds wait for the values they scale with).
    if (mFindex) {
        int atEnd = 0;
        // Running downwards leaves the variables already placed at the end alone: findex {-1, 0,
        // 0, -1} swaps 2 with 3, then 1 with 2.
        for (int k = n - 1; k >= mNub; --k) {
            if (mFindex[k] >= 0) {
                swapVariables(k, n - 1 - atEnd, true);
                ++atEnd;
            }
        }
    }
}

OrvoLCP::~OrvoLCP() {}

// L, d and mC are left as they are, so a caller that moves a member of C has to correct mC itself.
void OrvoLCP::swapVariables(int i1, int i2, bool fast) {
    if (i1 == i2) return;
    if (i1 > i2) std::swap(i1, i2);
    SwapRowsColumns(mA, mN, i1, i2, mNskip, fast);
    swapValues(mX, i1, i2);
    swapValues(mB, i1, i2);
    swapValues(mW, i1, i2);
    swapValues(mLo, i1, i2);
    swapValues(mHi, i1, i2);
    swapValues(mP, i1, i2);
    swapValues(mState, i1, i2);
    if (mFindex) swapValues(mFindex, i1, i2);
}

// Position i must lie beyond C, so that the elements read are in the lower triangle.
float OrvoLCP::AiC_times_qC(int i, const float* q) const {
    return DotF(mA[i], q, mNC);
}

float OrvoLCP::AiN_times_qN(int i, const float* q) const {
    return DotF(mA[i] + mNC, q + mNC, mNN);
}

void OrvoLCP::pN_equals_ANC_times_qC(float* p, const float* q) const {
    for (int k = 0; k < mNN; ++k) p[mNC + k] = DotF(mA[mNC + k], q, mNC);
}

void OrvoLCP::pN_plusequals_s_times_qN(float* p, float s, const float* q) const {
    for (int k = 0; k < mNN; ++k) p[mNC + k] += s * q[mNC + k];
}

void OrvoLCP::pC_plusequals_s_times_qC(float* p, float s, const float* q) const {
    for (int k = 0; k < mNC; ++k) p[k] += s * q[k];
}

// Dell = A(i, C): the leading unbounded block in place, the rest through the factor order.
void OrvoLCP::loadDell(int i) {
    const float* row = mA[i];
    for (int j = 0; j < mNub; ++j) mDell[j] = row[j];
    // Swaps can make factor order differ from position order, hence the lookup through mC.
    // Unbounded variables never leave C and need none.
    for (int j = mNub; j < mNC; ++j) mDell[j] = row[mC[j]];
}

// Appends variable i as the last row of the factor. mEll and mDell must have been computed for
// this i and the present C, by SolveDirection or TransferNToC.
void OrvoLCP::TransferToC(int i) {
    if (mNC > 0) {
        float* lrow = mL + mNC * mNskip;
        for (int j = 0; j < mNC; ++j) lrow[j] = mEll[j];
        mD[mNC] = 1.0f / (mA[i][i] - DotF(mEll, mDell, mNC));
    } else {
        mD[0] = 1.0f / mA[i][i];
    }
    // The first member of N, if there is one, moves to position i, which keeps N contiguous behind
    // the enlarged C.
    swapVariables(mNC, i, true);
    mC[mNC] = mNC;
    ++mNC;
}

// The variable being added already sits right behind N, so raising the count is enough.
void OrvoLCP::TransferToN(int) {
    ++mNN;
}

void OrvoLCP::TransferNToC(int i) {
    if (mNC > 0) {
        // mDell and mEll still belong to the variable being driven, so they are computed afresh
        // for i.
        loadDell(i);
        SolveL(mL, mDell, mNC, mNskip);
        for (int j = 0; j < mNC; ++j) mEll[j] = mDell[j] * mD[j];
    }
    TransferToC(i);
    --mNN;
}

void OrvoLCP::TransferCToN(int i) {
    for (int j = 0; j < mNC; ++j) {
        if (mC[j] != i) continue;
        // The factor is shrunk before mC or the positions change, because it reads A through both.
        // Removing 1 from C = {0, 1, 2} then renames 2 to 1 and leaves {0, 1}.
        RemoveFromLDL(mA, mC, mL, mD, mN, mNC, j, mNskip);
        // The variable at the end of C is about to move to position i.
        for (int k = 0; k < mNC; ++k) {
            if (mC[k] == mNC - 1) {
                mC[k] = mC[j];
                break;
            }
        }
        for (int k = j; k < mNC - 1; ++k) mC[k] = mC[k + 1];
        break;
    }
    swapVariables(i, mNC - 1, true);
    --mNC;
    ++mNN;
}

// Finds how x must change over C to keep w zero there while x[i] moves one unit in direction dir.
// mDell and mEll stay behind for TransferToC; onlyTransfer stops once they are ready.
void OrvoLCP::SolveDirection(float* dx, int i, int dir, bool onlyTransfer) {
    if (mNC <= 0) return;
    loadDell(i);
    SolveL(mL, mDell, mNC, mNskip);
    for (int j = 0; j < mNC; ++j) mEll[j] = mDell[j] * mD[j];
    if (onlyTransfer) return;
    for (int j = 0; j < mNC; ++j) mTmp[j] = mEll[j];
    SolveLT(mL, mTmp, mNC, mNskip);
    if (dir > 0) {
        for (int j = 0; j < mNC; ++j) dx[mC[j]] = -mTmp[j];
    } else {
        for (int j = 0; j < mNC; ++j) dx[mC[j]] = mTmp[j];
    }
}

void OrvoLCP::AddColumnToN(float* p, int i, int dir) const {
    const float* row = mA[i] + mNC;
    if (dir > 0) {
        for (int k = 0; k < mNN; ++k) p[mNC + k] += row[k];
    } else {
        for (int k = 0; k < mNN; ++k) p[mNC + k] -= row[k];
    }
}

// Only x and w return to the caller's order; A, b, lo, hi and findex stay permuted.
void OrvoLCP::Unpermute() {
    float* t = scratch<float>(mN);
    std::memcpy(t, mX, sizeof(float) * mN);
    for (int k = 0; k < mN; ++k) mX[mP[k]] = t[k];
    std::memcpy(t, mW, sizeof(float) * mN);
    for (int k = 0; k < mN; ++k) mW[mP[k]] = t[k];
    OrvoMem_Free(t);
}

void SolveLCP(int n, float* A, float* x, float* b, float* w, int nub, float* lo, float* hi, int* findex) {
    OrvoPhyStackArena arena;
    OrvoPhyStackArena::Scope scope(arena);
    SolveLCP(n, A, x, b, w, nub, lo, hi, findex, arena);
}

void SolveLCP(int n, float* A, float* x, float* b, float* w, int nub, float* lo, float* hi, int* findex,
              OrvoPhyStackArena& arena) {
    if (n <= 0) return;
    const int nskip = OrvoLCPStride(n);
    if (nub >= n) {
        // With no bounds at all this is a plain linear solve. w serves as room for the pivots
        // until it is zeroed, and A and b are overwritten.
        FactorLDL(A, w, n, nskip);
        SolveLDL(A, w, b, n, nskip);
        std::memcpy(x, b, sizeof(float) * n);
        for (int k = 0; k < n; ++k) w[k] = 0.0f;
        return;
    }

    OrvoPhyStackArena::Scope scope(arena);
    float* L = arena.Alloc<float>(n * nskip);
    float* d = arena.Alloc<float>(n);
    float* dx = arena.Alloc<float>(n);
    float* dw = arena.Alloc<float>(n);
    float* Dell = arena.Alloc<float>(n);
    float* ell = arena.Alloc<float>(n);
    float* tmp = arena.Alloc<float>(n);
    float** rows = arena.Alloc<float*>(n);
    int* p = arena.Alloc<int>(n);
    int* C = arena.Alloc<int>(n);
    int* state = arena.Alloc<int>(n);
    if (!L || !d || !dx || !dw || !Dell || !ell || !tmp || !rows || !p || !C || !state) {
        // No room to work: no constraint forces this step.
        for (int k = 0; k < n; ++k) x[k] = w[k] = 0.0f;
        return;
    }

    OrvoLCP lcp(n, nub, A, x, b, w, lo, hi, L, d, Dell, ell, tmp, state, findex, p, C, rows);
    const int start = lcp.GetNub();
    bool frictionBounds = false;

    for (int i = start; i < n; ++i) {
        if (!frictionBounds && findex && findex[i] >= 0) {
            // Bounds of friction variables scale with the values found so far, once.
            for (int k = 0; k < n; ++k) dw[p[k]] = x[k];
            for (int k = i; k < n; ++k) {
                if (findex[k] < 0) continue;
                // dw holds x in the original order here, which is the numbering findex uses.
                const float f = dw[findex[k]];
                if (f == 0.0f) {
                    lo[k] = hi[k] = 0.0f;
                } else {
                    // hi comes in as a coefficient: 0.5 with a value of -10 gives bounds of -5 and
                    // 5. The incoming lo is replaced.
                    hi[k] = std::fabs(hi[k] * f);
                    lo[k] = -hi[k];
                }
            }
            frictionBounds = true;
        }

        w[i] = lcp.AiC_times_qC(i, x) + lcp.AiN_times_qN(i, x) - b[i];

        // x[i] is still zero, so it already rests on this bound with an allowed sign of w. State 0
        // means held at lo, where w must be >= 0; state 1 means held at hi, where w must be <= 0.
        if (lo[i] == 0.0f && w[i] >= 0.0f) {
            lcp.TransferToN(i);
            state[i] = 0;
            continue;
        }
        if (hi[i] == 0.0f && w[i] <= 0.0f) {
            lcp.TransferToN(i);
            state[i] = 1;
            continue;
        }
        if (w[i] == 0.0f) {
            // Nothing has to move, but TransferToC needs the new factor row.
            lcp.SolveDirection(dx, i, 1, true);
            lcp.TransferToC(i);
            continue;
        }

        bool stop = false;
        for (;;) {
            // x[i] is driven against the sign of w[i]. Each pass goes as far as the first event
            // allows, and dx and dw are recomputed since a change of sets reorders positions.
            const int dir = w[i] <= 0.0f ? 1 : -1;
            const float fdir = float(dir);
            lcp.SolveDirection(dx, i, dir, false);
            lcp.pN_equals_ANC_times_qC(dw, dx);
            lcp.AddColumnToN(dw, i, dir);
            dw[i] = lcp.AiC_times_qC(i, dx) + lcp.Aii(i) * fdir;

            // Step that brings w[i] to zero; the tests below keep the shortest one. With w = -4
            // and dw = 2 it is 2, but x = 0 and hi = 1.5 cut it to 1.5, leaving w = -1 at the
            // upper bound.
            float s = -w[i] / dw[i];
            int cmd = 1;
            int si = 0;
            if (dir > 0) {
                if (hi[i] < kInf) {
                    const float s2 = (hi[i] - x[i]) / fdir;
                    if (s2 < s) {
                        s = s2;
                        cmd = 3;
                    }
                }
            } else if (lo[i] > -kInf) {
                const float s2 = (lo[i] - x[i]) / fdir;
                if (s2 < s) {
                    s = s2;
                    cmd = 2;
                }
            }
            const int nC = lcp.GetNC();
            const int nN = lcp.GetNN();
            for (int k = nC; k < nC + nN; ++k) {
                // A variable pinned at zero from both sides may have w of either sign, so it never
                // limits the step.
                if (lo[k] == 0.0f && hi[k] == 0.0f) continue;
                if ((state[k] == 0 && dw[k] < 0.0f) || (state[k] != 0 && dw[k] > 0.0f)) {
                    const float s2 = -w[k] / dw[k];
                    if (s2 < s) {
                        s = s2;
                        cmd = 4;
                        si = k;
                    }
                }
            }
            // Unbounded variables in front of start cannot hit a bound and are skipped.
            for (int k = start; k < nC; ++k) {
                if (dx[k] < 0.0f && lo[k] > -kInf) {
                    const float s2 = (lo[k] - x[k]) / dx[k];
                    if (s2 < s) {
                        s = s2;
                        cmd = 5;
                        si = k;
                    }
                }
                if (dx[k] > 0.0f && hi[k] < kInf) {
                    const float s2 = (hi[k] - x[k]) / dx[k];
                    if (s2 < s) {
                        s = s2;
                        cmd = 6;
                        si = k;
                    }
                }
            }

            // Written as a negation so that a NaN step ends the loop too.
            if (!(s > 0.0f)) {
                // A degenerate pivot: give up on the rest rather than loop.
                if (i < n - 1) {
                    for (int k = i; k < n; ++k) x[k] = w[k] = 0.0f;
                }
                stop = true;
                break;
            }

            lcp.pC_plusequals_s_times_qC(x, s, dx);
            x[i] += s * fdir;
            lcp.pN_plusequals_s_times_qN(w, s, dw);
            w[i] += s * dw[i];

            if (cmd == 1) {
                // Values that reached their target are set exactly, so rounding cannot leave them
                // slightly off.
                w[i] = 0.0f;
                lcp.TransferToC(i);
                break;
            }
            if (cmd == 2) {
                x[i] = lo[i];
                state[i] = 0;
                lcp.TransferToN(i);
                break;
            }
            if (cmd == 3) {
                x[i] = hi[i];
                state[i] = 1;
                lcp.TransferToN(i);
                break;
            }
            // The remaining cases move another variable between C and N, after which the loop goes
            // on driving x[i].
            if (cmd == 4) {
                w[si] = 0.0f;
                lcp.TransferNToC(si);
            } else if (cmd == 5) {
                x[si] = lo[si];
                state[si] = 0;
                lcp.TransferCToN(si);
            } else {
                x[si] = hi[si];
                state[si] = 1;
                lcp.TransferCToN(si);
            }
        }
        if (stop) break;
    }

    // Also reached after giving up, so x and w come back in the caller's order either way.
    lcp.Unpermute();
}
