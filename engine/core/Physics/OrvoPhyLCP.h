#pragma once

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

class OrvoPhyStackArena;

// Boxed linear complementarity problems for the island step: given a symmetric positive
// semi-definite n x n matrix A, b, bounds lo <= 0 <= hi and nub leading unbounded variables,
// find x and w with A x = b + w and, for every i, lo < x < hi with w = 0, or x = lo with
// w >= 0, or x = hi with w <= 0. A principal pivoting method: variables are added one at a
// time, the clamped set is kept factored as L D L' and the factorisation is updated as
// variables enter and leave it.
//
// Matrices are row-major floats with a row stride of n rounded up to a multiple of four
// (n itself below 2); only the lower triangle (row >= column) is read.

ORVO_EXPORT int OrvoLCPStride(int n);

ORVO_EXPORT float DotF(const float* a, const float* b, int n);
// In place: A's lower triangle becomes the unit lower factor L (diagonal not stored) and d
// the reciprocals of D.
ORVO_EXPORT void FactorLDL(float* A, float* d, int n, int nskip);
ORVO_EXPORT void SolveL(const float* L, float* b, int n, int nskip);
ORVO_EXPORT void SolveLT(const float* L, float* b, int n, int nskip);
ORVO_EXPORT void SolveLDL(const float* L, const float* d, float* b, int n, int nskip);
// Updates the factorisation to that of the same matrix plus the symmetric matrix whose first
// row and column are a (all other entries zero).
ORVO_EXPORT void UpdateLDLTopLeft(float* L, float* d, const float* a, int n, int nskip);
// Removes row and column r of the factorisation of the k clamped variables; p gives their
// rows of A.
ORVO_EXPORT void RemoveFromLDL(float* const* A, const int* p, float* L, float* d, int n, int k, int r,
                               int nskip);
ORVO_EXPORT void RemoveRowColumn(float* A, int n, int nskip, int r);
// Swaps variables i1 and i2 of the lower-triangle storage reached through row pointers;
// rows are exchanged by pointer when fast, else by copying.
ORVO_EXPORT void SwapRowsColumns(float** A, int n, int i1, int i2, int nskip, bool fast);

// Only x and w come back in the caller's order; A is destroyed, b, lo, hi and findex come
// back permuted and lo and hi are overwritten for friction variables. findex may be null.
ORVO_EXPORT void SolveLCP(int n, float* A, float* x, float* b, float* w, int nub, float* lo, float* hi,
                          int* findex);
// The same, with the solver's working arrays taken from the arena (the island step's).
ORVO_EXPORT void SolveLCP(int n, float* A, float* x, float* b, float* w, int nub, float* lo, float* hi,
                          int* findex, OrvoPhyStackArena& arena);

// Working state of one solve; it lives on the caller's stack for one call of SolveLCP.
class ORVO_EXPORT OrvoLCP {
public:
    OrvoLCP(int n, int nub, float* Adata, float* x, float* b, float* w, float* lo, float* hi, float* L,
            float* d, float* Dell, float* ell, float* tmp, int* state, int* findex, int* p, int* C,
            float** Arows);
    virtual ~OrvoLCP();

    int GetNub() const { return mNub; }
    int GetNC() const { return mNC; }
    int GetNN() const { return mNN; }

    float AiC_times_qC(int i, const float* q) const;
    float AiN_times_qN(int i, const float* q) const;
    void pN_equals_ANC_times_qC(float* p, const float* q) const;
    void pN_plusequals_s_times_qN(float* p, float s, const float* q) const;
    void pC_plusequals_s_times_qC(float* p, float s, const float* q) const;
    float Aii(int i) const { return mA[i][i]; }

    void TransferToC(int i);
    void TransferToN(int i);
    void TransferNToC(int i);
    void TransferCToN(int i);
    void SolveDirection(float* dx, int i, int dir, bool onlyTransfer);
    void AddColumnToN(float* p, int i, int dir) const;
    void Unpermute();

private:
    void swapVariables(int i1, int i2, bool fast);
    void loadDell(int i);

    int mN;
    int mNskip;
    int mNub;
    float** mA;
    float* mAdata;
    float* mX;
    float* mB;
    float* mW;
    float* mLo;
    float* mHi;
    float* mL;
    float* mD;
    float* mDell;
    float* mEll;
    float* mTmp;
    int* mState;
    int* mFindex;
    int* mP;
    int* mC;
    int mNC;
    int mNN;
};
