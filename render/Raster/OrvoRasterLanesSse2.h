#pragma once

// Four lanes of SSE2 for the span kernel (OrvoRasterSpanKernel.inl): float vectors, 32-bit
// integer vectors and lane masks, with the few operations the kernel needs. Every operation is
// the IEEE one a scalar statement performs (no fused or approximate ones), so a lane computes
// what the per-pixel path computes. For the span kernel's file of that instruction set only.

#include <emmintrin.h>

#include <cstdint>

namespace OrvoRaster {
namespace sse2 {

constexpr int kLanes = 4;

struct F {
    __m128 v;
};
struct I {
    __m128i v;
};
// A lane mask: all bits of a lane set or clear.
struct M {
    __m128 v;
};

inline F Set(float x) {
    return {_mm_set1_ps(x)};
}
inline I SetI(int32_t x) {
    return {_mm_set1_epi32(x)};
}
inline F operator+(F a, F b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline F operator-(F a, F b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline F operator*(F a, F b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline F operator/(F a, F b) {
    return {_mm_div_ps(a.v, b.v)};
}
// a < b ? a : b, and a > b ? a : b: with the operands swapped these are std::min and std::max.
inline F MinPs(F a, F b) {
    return {_mm_min_ps(a.v, b.v)};
}
inline F MaxPs(F a, F b) {
    return {_mm_max_ps(a.v, b.v)};
}

inline M Lt(F a, F b) {
    return {_mm_cmplt_ps(a.v, b.v)};
}
inline M Le(F a, F b) {
    return {_mm_cmple_ps(a.v, b.v)};
}
inline M Gt(F a, F b) {
    return {_mm_cmpgt_ps(a.v, b.v)};
}
inline M Ge(F a, F b) {
    return {_mm_cmpge_ps(a.v, b.v)};
}
inline M Eq(F a, F b) {
    return {_mm_cmpeq_ps(a.v, b.v)};
}
inline M Ne(F a, F b) {
    return {_mm_cmpneq_ps(a.v, b.v)};
}
inline M operator&(M a, M b) {
    return {_mm_and_ps(a.v, b.v)};
}
inline M operator|(M a, M b) {
    return {_mm_or_ps(a.v, b.v)};
}
inline M AndNot(M a, M b) {  // a and not b
    return {_mm_andnot_ps(b.v, a.v)};
}
inline M None() {
    return {_mm_setzero_ps()};
}
inline int Bits(M m) {
    return _mm_movemask_ps(m.v);
}
inline M LanesBelow(int n) {
    const __m128i index = _mm_set_epi32(3, 2, 1, 0);
    return {_mm_castsi128_ps(_mm_cmplt_epi32(index, _mm_set1_epi32(n)))};
}
inline F Select(M m, F a, F b) {  // m ? a : b
    return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))};
}
inline I Select(M m, I a, I b) {
    const __m128i mi = _mm_castps_si128(m.v);
    return {_mm_or_si128(_mm_and_si128(mi, a.v), _mm_andnot_si128(mi, b.v))};
}

// std::floor for the values the kernel floors (below 2^31 in size): truncation, one down where
// that rounded up, and the sign of a zero kept.
inline F Floor(F x) {
    const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x.v));
    const __m128 down = _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, x.v), _mm_set1_ps(1.0f)));
    return {_mm_or_ps(down, _mm_and_ps(x.v, _mm_set1_ps(-0.0f)))};
}
inline I Trunc(F x) {
    return {_mm_cvttps_epi32(x.v)};
}
inline F ToFloat(I x) {
    return {_mm_cvtepi32_ps(x.v)};
}
// The lanes' own numbers 0, 1, 2, 3 added to x.
inline I Ramp(int32_t x) {
    return {_mm_add_epi32(_mm_set1_epi32(x), _mm_set_epi32(3, 2, 1, 0))};
}

inline I operator+(I a, I b) {
    return {_mm_add_epi32(a.v, b.v)};
}
inline I operator-(I a, I b) {
    return {_mm_sub_epi32(a.v, b.v)};
}
inline I operator&(I a, I b) {
    return {_mm_and_si128(a.v, b.v)};
}
inline I operator|(I a, I b) {
    return {_mm_or_si128(a.v, b.v)};
}
inline I Shr(I a, int n) {
    return {_mm_srli_epi32(a.v, n)};
}
inline I Shl(I a, int n) {
    return {_mm_slli_epi32(a.v, n)};
}
inline M LtI(I a, I b) {
    return {_mm_castsi128_ps(_mm_cmplt_epi32(a.v, b.v))};
}
inline I MinI(I a, I b) {
    return Select(LtI(a, b), a, b);
}
inline I MaxI(I a, I b) {
    return Select(LtI(b, a), a, b);
}
inline I MulLo(I a, I b) {
    const __m128i even = _mm_mul_epu32(a.v, b.v);
    const __m128i odd = _mm_mul_epu32(_mm_srli_si128(a.v, 4), _mm_srli_si128(b.v, 4));
    return {_mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                               _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)))};
}

inline F Load(const float* p) {
    return {_mm_loadu_ps(p)};
}
inline void Store(float* p, F x) {
    _mm_storeu_ps(p, x.v);
}
inline I LoadI(const uint32_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}
inline void StoreI(uint32_t* p, I x) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x.v);
}
// The first lane's value.
inline int32_t First(I x) {
    return _mm_cvtsi128_si32(x.v);
}
// Whether Permute is one instruction: here it goes through memory and is better not used.
constexpr bool kPermutes = false;
// x's lane index[i] in lane i; every index in [0, kLanes).
inline F Permute(F x, I index) {
    alignas(16) float from[4];
    alignas(16) int32_t at[4];
    _mm_store_ps(from, x.v);
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index.v);
    return {_mm_set_ps(from[at[3]], from[at[2]], from[at[1]], from[at[0]])};
}

// base[index] for every lane; the indices must lie inside the table.
inline I Gather(const uint32_t* base, I index) {
    alignas(16) int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index.v);
    return {_mm_set_epi32(int32_t(base[at[3]]), int32_t(base[at[2]]), int32_t(base[at[1]]),
                          int32_t(base[at[0]]))};
}
// The AVX2 lanes load neighbouring texels at once; four lanes of SSE2 have no shuffle by lane
// index and gather them.
inline I GatherNear(const uint32_t* base, I index, uint32_t) {
    return Gather(base, index);
}

}  // namespace sse2
}  // namespace OrvoRaster
