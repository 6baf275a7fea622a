#pragma once

// Eight lanes of AVX2 for the span kernel (OrvoRasterSpanKernel.inl), with the operations of
// OrvoRasterLanesSse2.h. Every operation is the IEEE one a scalar statement performs (no fused
// multiply-add), so a lane computes what the per-pixel path computes. For the one file built for
// AVX2 only.

#include <immintrin.h>

#include <cstdint>

namespace OrvoRaster {
namespace avx2 {

constexpr int kLanes = 8;

struct F {
    __m256 v;
};
struct I {
    __m256i v;
};
struct M {
    __m256 v;
};

inline F Set(float x) {
    return {_mm256_set1_ps(x)};
}
inline I SetI(int32_t x) {
    return {_mm256_set1_epi32(x)};
}
inline F operator+(F a, F b) {
    return {_mm256_add_ps(a.v, b.v)};
}
inline F operator-(F a, F b) {
    return {_mm256_sub_ps(a.v, b.v)};
}
inline F operator*(F a, F b) {
    return {_mm256_mul_ps(a.v, b.v)};
}
inline F operator/(F a, F b) {
    return {_mm256_div_ps(a.v, b.v)};
}
inline F MinPs(F a, F b) {
    return {_mm256_min_ps(a.v, b.v)};
}
inline F MaxPs(F a, F b) {
    return {_mm256_max_ps(a.v, b.v)};
}

inline M Lt(F a, F b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)};
}
inline M Le(F a, F b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)};
}
inline M Gt(F a, F b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_GT_OQ)};
}
inline M Ge(F a, F b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_GE_OQ)};
}
inline M Eq(F a, F b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_EQ_OQ)};
}
inline M Ne(F a, F b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_NEQ_UQ)};
}
inline M operator&(M a, M b) {
    return {_mm256_and_ps(a.v, b.v)};
}
inline M operator|(M a, M b) {
    return {_mm256_or_ps(a.v, b.v)};
}
inline M AndNot(M a, M b) {  // a and not b
    return {_mm256_andnot_ps(b.v, a.v)};
}
inline M None() {
    return {_mm256_setzero_ps()};
}
inline int Bits(M m) {
    return _mm256_movemask_ps(m.v);
}
inline M LanesBelow(int n) {
    const __m256i index = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    return {_mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(n), index))};
}
inline F Select(M m, F a, F b) {  // m ? a : b
    return {_mm256_blendv_ps(b.v, a.v, m.v)};
}
inline I Select(M m, I a, I b) {
    return {_mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(b.v), _mm256_castsi256_ps(a.v), m.v))};
}

inline F Floor(F x) {
    return {_mm256_floor_ps(x.v)};
}
inline I Trunc(F x) {
    return {_mm256_cvttps_epi32(x.v)};
}
inline F ToFloat(I x) {
    return {_mm256_cvtepi32_ps(x.v)};
}
inline I Ramp(int32_t x) {
    return {_mm256_add_epi32(_mm256_set1_epi32(x), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0))};
}

inline I operator+(I a, I b) {
    return {_mm256_add_epi32(a.v, b.v)};
}
inline I operator-(I a, I b) {
    return {_mm256_sub_epi32(a.v, b.v)};
}
inline I operator&(I a, I b) {
    return {_mm256_and_si256(a.v, b.v)};
}
inline I operator|(I a, I b) {
    return {_mm256_or_si256(a.v, b.v)};
}
inline I Shr(I a, int n) {
    return {_mm256_srli_epi32(a.v, n)};
}
inline I Shl(I a, int n) {
    return {_mm256_slli_epi32(a.v, n)};
}
inline M LtI(I a, I b) {
    return {_mm256_castsi256_ps(_mm256_cmpgt_epi32(b.v, a.v))};
}
inline I MinI(I a, I b) {
    return {_mm256_min_epi32(a.v, b.v)};
}
inline I MaxI(I a, I b) {
    return {_mm256_max_epi32(a.v, b.v)};
}
inline I MulLo(I a, I b) {
    return {_mm256_mullo_epi32(a.v, b.v)};
}

inline F Load(const float* p) {
    return {_mm256_loadu_ps(p)};
}
inline void Store(float* p, F x) {
    _mm256_storeu_ps(p, x.v);
}
inline I LoadI(const uint32_t* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
}
inline void StoreI(uint32_t* p, I x) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x.v);
}
// The first lane's value.
inline int32_t First(I x) {
    return _mm256_cvtsi256_si32(x.v);
}
// Whether Permute is one instruction (else it goes through memory and is better not used).
constexpr bool kPermutes = true;
// x's lane index[i] in lane i; every index in [0, kLanes).
inline F Permute(F x, I index) {
    return {_mm256_permutevar8x32_ps(x.v, index.v)};
}

// base[index] for every lane; the indices must lie inside the table.
inline I Gather(const uint32_t* base, I index) {
    return {_mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index.v, 4)};
}
// The same, from one load of eight entries and a shuffle where every lane's index lies among
// the eight from the first lane's on and those lie inside the table of `size` entries (texels
// of a span that maps about one to one, or magnified, onto a texture row), else gathered: the
// same values either way.
inline I GatherNear(const uint32_t* base, I index, uint32_t size) {
    const int32_t first = _mm256_cvtsi256_si32(index.v);
    const __m256i offset = _mm256_sub_epi32(index.v, _mm256_set1_epi32(first));
    const __m256i inside = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), offset),
                                               _mm256_cmpgt_epi32(_mm256_set1_epi32(kLanes), offset));
    if (_mm256_movemask_epi8(inside) == -1 && first >= 0 && uint32_t(first) + kLanes <= size)
        return {_mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + first)), offset)};
    return Gather(base, index);
}

}  // namespace avx2
}  // namespace OrvoRaster
