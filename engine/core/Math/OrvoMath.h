#pragma once

// Scalar math of the engine: constants, the reciprocal-square-root seed table, three precision
// levels of the elementary functions, integer and bit helpers, angle normalisation in degrees
// and a packed small-float format.
//
// Precision levels: a function with the suffix 16 is a fast approximation (one Newton step or a
// short polynomial), one without a suffix has normal float precision (two Newton steps or the
// full-precision library function) and one with the suffix 64 the highest precision (three
// Newton steps, double result).
//
// The seed table of the square-root family is constant data, valid from the moment the library
// is loaded; Init is kept for callers that still make the call and changes nothing.

#include <xmmintrin.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Common/OrvoExport.h"

class ORVO_EXPORT OrvoMath {
public:
    static constexpr float PI = 3.1415927f;
    static constexpr float TWO_PI = 6.2831855f;
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float ONEFOURTH_PI = 0.7853982f;
    static constexpr float E = 2.7182817f;
    static constexpr float SQRT_TWO = 1.4142135f;
    static constexpr float SQRT_THREE = 1.7320508f;
    static constexpr float SQRT_1OVER2 = 0.70710677f;
    static constexpr float SQRT_1OVER3 = 0.57735026f;
    static constexpr float M_DEG2RAD = 0.017453292f;
    static constexpr float M_RAD2DEG = 57.295776f;
    static constexpr float M_SEC2MS = 1000.0f;
    static constexpr float M_MS2SEC = 0.001f;
    // A large finite number, not the IEEE infinity. This and the next are named apart from the
    // C library's INFINITY and FLT_EPSILON macros, which stay usable beside them.
    static constexpr float ORVO_INFINITY = 1e30f;
    static constexpr float ORVO_FLT_EPSILON = 1.1920929e-07f;

    // Seed table of the reciprocal square root: entry i holds, in bits 15 to 22, eight mantissa
    // bits of 1/sqrt of the number with bit pattern 0x3F000000 | (i << 15). Other deliverables
    // read it directly, so its layout is part of the library's interface.
    static unsigned int iSqrt[512];
    static bool initialized;  // always true

    static void Init();

    // Reciprocal square root and square root.
    static float RSqrt(float x);
    static float InvSqrt16(float x);
    static float InvSqrt(float x);
    static double InvSqrt64(float x);
    static float Sqrt16(float x);
    static float Sqrt(float x);
    static double Sqrt64(float x);

    // Trigonometry (radians).
    static float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
    static float Sin16(float a);
    static double Sin64(float a) { return std::sin(static_cast<double>(a)); }
    static float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
    static float Cos16(float a);
    static double Cos64(float a) { return std::cos(static_cast<double>(a)); }
    static void SinCos(float a, float& s, float& c);
    static void SinCos16(float a, float& s, float& c);
    static void SinCos64(float a, double& s, double& c);
    static float Tan(float a) { return static_cast<float>(std::tan(static_cast<double>(a))); }
    static float Tan16(float a);
    static double Tan64(float a) { return std::tan(static_cast<double>(a)); }

    static float ASin(float a) { return static_cast<float>(ASin64(a)); }
    static float ASin16(float a);
    static double ASin64(float a);
    static float ACos(float a) { return static_cast<float>(ACos64(a)); }
    static float ACos16(float a);
    static double ACos64(float a);
    static float ATan(float a) { return static_cast<float>(ATan64(a)); }
    static float ATan16(float a);
    static double ATan64(float a) { return std::atan2(static_cast<double>(a), 1.0); }
    static float ATan(float y, float x) { return static_cast<float>(ATan64(y, x)); }
    static float ATan16(float y, float x);
    static double ATan64(float y, float x) {
        return std::atan2(static_cast<double>(y), static_cast<double>(x));
    }

    static float Exp(float x) { return static_cast<float>(Exp64(x)); }
    static float Exp16(float x);
    static double Exp64(float x);
    static float Log(float x) { return static_cast<float>(Log64(x)); }
    static float Log16(float x);
    static double Log64(float x);
    static float Pow(float x, float y) { return static_cast<float>(Pow64(x, y)); }
    static float Pow16(float x, float y);
    static double Pow64(float x, float y) { return std::pow(static_cast<double>(x), static_cast<double>(y)); }

    // Rounding and conversion.
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static float Rint(float f) { return std::floor(f + 0.5f); }
    static int Ftoi(float f) { return _mm_cvtt_ss2si(_mm_set_ss(f)); }
    static unsigned long Ftol(float f);
    static int FtoiFast(float f) { return _mm_cvt_ss2si(_mm_set_ss(f)); }
    static unsigned long FtolFast(float f);

    // Integer and bit helpers.
    static int IPow(int x, int y);
    static int ILog2(float f);
    static int ILog2(int i) { return ILog2(static_cast<float>(i)); }
    static int BitsForFloat(float f) { return ILog2(f) + 1; }
    static int BitsForInteger(int i) { return ILog2(static_cast<float>(i)) + 1; }
    static int MaskForFloatSign(float f) { return static_cast<int32_t>(FloatBits(f)) >> 31; }
    static int MaskForIntegerSign(int i) { return i >> 31; }
    static int CeilPowerOfTwo(int x);
    static int FloorPowerOfTwo(int x) { return CeilPowerOfTwo(x) >> 1; }
    static bool IsPowerOfTwo(int x) { return x > 0 && (x & (x - 1)) == 0; }
    static int BitCount(int x);
    static int BitReverse(int x);
    static int Abs(int x) { return x < 0 ? static_cast<int>(0u - static_cast<uint32_t>(x)) : x; }
    static float Fabs(float f) { return BitsFloat(FloatBits(f) & 0x7FFFFFFFu); }

    // Clamping and hashing.
    static signed char ClampChar(int x);
    static short ClampShort(int x);
    static int ClampInt(int min, int max, int value);
    static float ClampFloat(float min, float max, float value);
    static int FloatHash(const float* values, int count);

    // Angles in degrees.
    static float AngleNormalize360(float a);
    static float AngleNormalize180(float a);
    static float AngleDelta(float a, float b) { return AngleNormalize180(a - b); }

    // Packed small floats: mantissa in the low bits, then a sign-magnitude exponent, then the sign.
    static int FloatToBits(float value, int exponentBits, int mantissaBits);
    static float BitsToFloat(int bits, int exponentBits, int mantissaBits);

    // Bit patterns of floats.
    static uint32_t FloatBits(float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    }
    static float BitsFloat(uint32_t b) {
        float f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    }

    // The table seed of 1/sqrt(x) and one Newton step, shared by the vector and matrix types.
    static float InvSqrtSeed(float x) {
        const uint32_t b = FloatBits(x);
        const uint32_t e = (b >> 23) & 0xFFu;
        return BitsFloat((((380u - e) << 22) & 0xFF800000u) | iSqrt[(b >> 15) & 0x1FFu]);
    }
    static double NewtonStep(double x, double r) { return r * (1.5 - 0.5 * x * r * r); }
};

inline float OrvoMath::RSqrt(float x) {
    const float r = BitsFloat(0x5F3759DFu - static_cast<uint32_t>(static_cast<int32_t>(FloatBits(x)) >> 1));
    return static_cast<float>(NewtonStep(x, r));
}

inline float OrvoMath::InvSqrt16(float x) {
    return static_cast<float>(NewtonStep(x, InvSqrtSeed(x)));
}

inline float OrvoMath::InvSqrt(float x) {
    return static_cast<float>(NewtonStep(x, NewtonStep(x, InvSqrtSeed(x))));
}

inline double OrvoMath::InvSqrt64(float x) {
    return NewtonStep(x, NewtonStep(x, NewtonStep(x, InvSqrtSeed(x))));
}

inline float OrvoMath::Sqrt16(float x) {
    return static_cast<float>(x * NewtonStep(x, InvSqrtSeed(x)));
}

inline float OrvoMath::Sqrt(float x) {
    return static_cast<float>(x * NewtonStep(x, NewtonStep(x, InvSqrtSeed(x))));
}

inline double OrvoMath::Sqrt64(float x) {
    return x * InvSqrt64(x);
}

namespace OrvoMathDetail {

// floor() without a library call; the same value as std::floor for every float but -0.
inline float Floor(float f) {
    if (!(OrvoMath::Fabs(f) < 8388608.0f)) {
        return f;  // already integral, infinite or not a number
    }
    const float t = static_cast<float>(_mm_cvtt_ss2si(_mm_set_ss(f)));
    return t > f ? t - 1.0f : t;
}

// Reduces a into [-pi/2, pi/2] for the sine polynomial; the returned sign belongs to the cosine.
inline float ReduceAngle(float& a) {
    if (a < 0.0f || a >= OrvoMath::TWO_PI) {
        a -= OrvoMathDetail::Floor(a / OrvoMath::TWO_PI) * OrvoMath::TWO_PI;
    }
    if (a < OrvoMath::PI) {
        if (a > OrvoMath::HALF_PI) {
            a = OrvoMath::PI - a;
            return -1.0f;
        }
        return 1.0f;
    }
    if (a > OrvoMath::HALF_PI + OrvoMath::PI) {
        a = a - OrvoMath::TWO_PI;
        return 1.0f;
    }
    a = OrvoMath::PI - a;
    return -1.0f;
}

inline float SinPoly(float a, float t) {
    return a * (1.0f + t * (-0.16666667f +
                            t * (0.008333332f + t * (-0.000198409f + t * (2.7526e-06f - t * 2.39e-08f)))));
}

inline float CosPoly(float t) {
    return 1.0f +
           t * (-0.5f + t * (0.04166664f + t * (-0.0013888397f + t * (2.47609e-05f - t * 2.605e-07f))));
}

}  // namespace OrvoMathDetail

// The exponential and logarithm of the fast forms: a table of 32 entries and a short
// polynomial, with no division and no library call (a rational form needs a division, which
// costs more than the library's own forms). 2^y is 2^(j/32) from the table, times 2^e in the
// float's exponent, times a polynomial of the rest (|r| <= 1/64); ln x is the exponent's ln 2,
// the table's ln c for the five top bits of the mantissa, and ln(1 + r) for r = m / c - 1
// (|r| < 1/64) as r times a polynomial. Both stay within a few units of the last place.
namespace OrvoMathDetail {

// 2^(j/32) for j = 0 to 31.
inline constexpr float kExp2Steps[32] = {
    1.000000000e+00f, 1.021897197e+00f, 1.044273734e+00f, 1.067140460e+00f, 1.090507746e+00f,
    1.114386797e+00f, 1.138788581e+00f, 1.163724899e+00f, 1.189207077e+00f, 1.215247393e+00f,
    1.241857767e+00f, 1.269050956e+00f, 1.296839595e+00f, 1.325236678e+00f, 1.354255557e+00f,
    1.383909941e+00f, 1.414213538e+00f, 1.445180774e+00f, 1.476826191e+00f, 1.509164453e+00f,
    1.542210817e+00f, 1.575980902e+00f, 1.610490322e+00f, 1.645755529e+00f, 1.681792855e+00f,
    1.718619347e+00f, 1.756252170e+00f, 1.794709086e+00f, 1.834008098e+00f, 1.874167681e+00f,
    1.915206552e+00f, 1.957144141e+00f,
};
// 1/c and -ln(1/c) for c = 1 + (j + 1/2)/32, j = 0 to 31 (1/c rounded to float, its logarithm
// that of the rounded value).
inline constexpr float kLogInverse[32] = {
    9.846153855e-01f, 9.552238584e-01f, 9.275362492e-01f, 9.014084339e-01f, 8.767123222e-01f,
    8.533333540e-01f, 8.311688304e-01f, 8.101266026e-01f, 7.901234627e-01f, 7.710843086e-01f,
    7.529411912e-01f, 7.356321812e-01f, 7.191011310e-01f, 7.032967210e-01f, 6.881720424e-01f,
    6.736842394e-01f, 6.597937942e-01f, 6.464646459e-01f, 6.336633563e-01f, 6.213592291e-01f,
    6.095238328e-01f, 5.981308222e-01f, 5.871559381e-01f, 5.765765905e-01f, 5.663716793e-01f,
    5.565217137e-01f, 5.470085740e-01f, 5.378151536e-01f, 5.289255977e-01f, 5.203251839e-01f,
    5.120000243e-01f, 5.039370060e-01f,
};
inline constexpr float kLogOfInverse[32] = {
    1.550418604e-02f, 4.580955952e-02f, 7.522340119e-02f, 1.037968099e-01f, 1.315763593e-01f,
    1.586050093e-01f, 1.849223375e-01f, 2.105647475e-01f, 2.355660647e-01f, 2.599575520e-01f,
    2.837681472e-01f, 3.070250452e-01f, 3.297532797e-01f, 3.519763947e-01f, 3.737164140e-01f,
    3.949937522e-01f, 4.158279300e-01f, 4.362367690e-01f, 4.562374353e-01f, 4.758459032e-01f,
    4.950772226e-01f, 5.139457583e-01f, 5.324648619e-01f, 5.506470799e-01f, 5.685047507e-01f,
    5.860490799e-01f, 6.032907963e-01f, 6.202403307e-01f, 6.369075179e-01f, 6.533012986e-01f,
    6.694306135e-01f, 6.853039861e-01f,
};

inline float Exp2Fast(float y) {
    if (!(y < 128.0f)) {
        // Too large for a float (or not a number): the limit, not wrapped exponent bits.
        return y != y ? y : HUGE_VALF;
    }
    if (y < -126.0f) {
        return 0.0f;
    }
    // The nearest multiple of 1/32: adding and taking away 1.5 * 2^23 rounds to a whole number.
    const float z = y * 32.0f;
    const float whole = (z + 12582912.0f) - 12582912.0f;
    const float r = (z - whole) * 0.03125f;
    const int32_t k = static_cast<int32_t>(whole);
    const int32_t e = k >> 5;  // floor(k / 32), from -126 to 128
    const float p = 1.0f + r * (0.69314718055f + r * (0.240228855143f + r * 0.0555044341919f));
    // 2^128 itself is beyond a float's exponent: 2^127 times 2, the value below the largest float.
    const bool top = e > 127;
    const float scale = OrvoMath::BitsFloat(static_cast<uint32_t>(e - (top ? 1 : 0) + 127) << 23);
    const float value = kExp2Steps[k & 31] * p * scale;
    return top ? value * 2.0f : value;
}

inline float LogFast(float x) {
    const uint32_t bits = OrvoMath::FloatBits(x);
    const int32_t k = static_cast<int32_t>((bits >> 23) & 0xFFu) - 127;
    const float m = OrvoMath::BitsFloat((bits & 0x007FFFFFu) | 0x3F800000u);  // [1, 2)
    const uint32_t j = (bits >> 18) & 31u;
    const float r = m * kLogInverse[j] - 1.0f;
    const float q = 0.999999998147f + r * (-0.499999998456f + r * (0.3333877926f - r * 0.250045383108f));
    return r * q + (kLogOfInverse[j] + static_cast<float>(k) * 0.6931472f);
}

}  // namespace OrvoMathDetail

inline float OrvoMath::Exp16(float x) {
    return OrvoMathDetail::Exp2Fast(x * 1.442695f);
}

inline float OrvoMath::Log16(float x) {
    return OrvoMathDetail::LogFast(x);
}

inline float OrvoMath::Pow16(float x, float y) {
    return OrvoMathDetail::Exp2Fast(y * OrvoMathDetail::LogFast(x) * 1.442695f);
}

inline float OrvoMath::Sin16(float a) {
    OrvoMathDetail::ReduceAngle(a);
    return OrvoMathDetail::SinPoly(a, a * a);
}

inline float OrvoMath::Cos16(float a) {
    const float sign = OrvoMathDetail::ReduceAngle(a);
    return sign * OrvoMathDetail::CosPoly(a * a);
}

inline void OrvoMath::SinCos16(float a, float& s, float& c) {
    const float sign = OrvoMathDetail::ReduceAngle(a);
    const float t = a * a;
    s = OrvoMathDetail::SinPoly(a, t);
    c = sign * OrvoMathDetail::CosPoly(t);
}

inline void OrvoMath::SinCos(float a, float& s, float& c) {
    double ds, dc;
    SinCos64(a, ds, dc);
    s = static_cast<float>(ds);
    c = static_cast<float>(dc);
}

inline void OrvoMath::SinCos64(float a, double& s, double& c) {
    s = std::sin(static_cast<double>(a));
    c = std::cos(static_cast<double>(a));
}
