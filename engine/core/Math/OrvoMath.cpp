/*
 * Fills the reciprocal-square-root table at compile time and defines the out-of-line scalar
 * functions. The constexpr helpers lead from a table index to a number, its root, a bit pattern
 * and the stored seed; the header's InvSqrtSeed joins that mantissa to an exponent it computes
 * itself. The approximate functions fold their argument into a short interval that suits a
 * polynomial, then undo the folding on the result. Apart from the table and a flag, nothing here
 * keeps state, and no call has to precede another.
 */
#include "Math/OrvoMath.h"

#include <emmintrin.h>

namespace {

// The seed table is constant data, computed by the compiler, so it holds its values from the
// moment the library is loaded: nothing can read it unfilled.

// The number with bit pattern 0x3F000000 | (i << 15): (256 + low byte) / 256, halved when bit
// 8 of i is clear (the exponent's low bit).
constexpr double SeedNumber(unsigned int i) {
    const double f = (256.0 + static_cast<double>(i & 0xFFu)) / 256.0;
    return (i & 0x100u) != 0 ? f : f * 0.5;
}

// 1 / sqrt(f) for f in [0.5, 2) by Newton's iteration from 1, run to double precision.
constexpr double ReciprocalRoot(double f) {
    // Starting from 1 converges over this range: the first step gives 1.5 - 0.5·f, between 0.5 and
    // 1.25, and the error then shrinks quadratically, so 24 rounds are ample.
    double y = 1.0;
    for (int k = 0; k < 24; ++k) y = y * (1.5 - 0.5 * f * y * y);
    return y;
}

// The bit pattern of a float in [0.5, 2).
constexpr uint32_t FloatPattern(float r) {
    // Below 1 the float is stored as (1 + fraction)·2^-1, so the fraction is r·2 - 1; multiplying
    // by 2^23 moves it into mantissa position.
    return r < 1.0f ? (126u << 23) | static_cast<uint32_t>((static_cast<double>(r) * 2.0 - 1.0) * 8388608.0)
                    : (127u << 23) | static_cast<uint32_t>((static_cast<double>(r) - 1.0) * 8388608.0);
}

// 1/sqrt(1) = 1 has exponent 127 rather than 126; the largest mantissa keeps the seed below it.
constexpr unsigned int SeedEntry(unsigned int i) {
    // For i = 256 InvSqrtSeed computes the exponent field (380 - 127) >> 1 = 126, so a zero
    // mantissa would give 0.5, while the full one gives about 0.998. Elsewhere adding 0x2000
    // rounds up once the dropped bits reach 0x6000. Entry 0: 1/sqrt(0.5) = 1.41421, 0.41421·256 =
    // 106.04, kept as 106 = 0x6A, and 0x6A << 15 = 0x00350000.
    return i == 256
               ? 0x007F8000u
               : (FloatPattern(static_cast<float>(ReciprocalRoot(SeedNumber(i)))) + 0x2000u) & 0x007F8000u;
}

static_assert(SeedEntry(0) == 0x00350000u, "the seed table is made by the compiler");

}  // namespace

// Arguments grow into unparenthesised sums such as 256u + 128 + 64, which works only while these
// macros do nothing but add to them.
#define ORVO_SEED1(i) SeedEntry(i)
#define ORVO_SEED2(i) ORVO_SEED1(i), ORVO_SEED1(i + 1)
#define ORVO_SEED4(i) ORVO_SEED2(i), ORVO_SEED2(i + 2)
#define ORVO_SEED8(i) ORVO_SEED4(i), ORVO_SEED4(i + 4)
#define ORVO_SEED16(i) ORVO_SEED8(i), ORVO_SEED8(i + 8)
#define ORVO_SEED32(i) ORVO_SEED16(i), ORVO_SEED16(i + 16)
#define ORVO_SEED64(i) ORVO_SEED32(i), ORVO_SEED32(i + 32)
#define ORVO_SEED128(i) ORVO_SEED64(i), ORVO_SEED64(i + 64)
#define ORVO_SEED256(i) ORVO_SEED128(i), ORVO_SEED128(i + 128)

unsigned int OrvoMath::iSqrt[512] = {ORVO_SEED256(0u), ORVO_SEED256(256u)};
bool OrvoMath::initialized = true;

#undef ORVO_SEED256
#undef ORVO_SEED128
#undef ORVO_SEED64
#undef ORVO_SEED32
#undef ORVO_SEED16
#undef ORVO_SEED8
#undef ORVO_SEED4
#undef ORVO_SEED2
#undef ORVO_SEED1

void OrvoMath::Init() {
    initialized = true;
}

float OrvoMath::Tan16(float a) {
    if (a < 0.0f || a >= PI) {
        a -= OrvoMathDetail::Floor(a / PI) * PI;
    }
    bool invert;
    if (a < HALF_PI) {
        if (a > ONEFOURTH_PI) {
            a = HALF_PI - a;
            invert = true;
        } else {
            invert = false;
        }
    } else if (a > HALF_PI + ONEFOURTH_PI) {
        a = a - PI;
        invert = false;
    } else {
        a = HALF_PI - a;
        invert = true;
    }
    const float s = a * a;
    const float t =
        a * (1.0f + s * (0.3333314f +
                         s * (0.1333924f + s * (0.05337406f +
                                                s * (0.02456509f + s * (0.002900525f + s * 0.009516809f))))));
    return invert ? 1.0f / t : t;
}

static float ArcPoly(float x) {
    // Multiplied by sqrt(1 - x), this approximates the arccosine for x in [0, 1]; the root carries
    // the steep slope near 1 that a polynomial fits badly.
    return 1.5707288f + x * (-0.2121144f + x * (0.074261f - x * 0.0187293f));
}

float OrvoMath::ASin16(float a) {
    if ((FloatBits(a) & 0x80000000u) != 0) {
        if (a <= -1.0f) {
            return -HALF_PI;
        }
        const float y = Fabs(a);
        return std::sqrt(1.0f - y) * ArcPoly(y) - HALF_PI;
    }
    if (a >= 1.0f) {
        return HALF_PI;
    }
    // asin(a) = HALF_PI - acos(a). At a = 0 this leaves 1.5707964 - 1.5707288, about 0.00007,
    // rather than exactly 0.
    return HALF_PI - std::sqrt(1.0f - a) * ArcPoly(a);
}

float OrvoMath::ACos16(float a) {
    if ((FloatBits(a) & 0x80000000u) != 0) {
        if (a <= -1.0f) {
            return PI;
        }
        const float y = Fabs(a);
        // acos(-y) = PI - acos(y): for a = -0.5 the product is about 1.0472 and the result about
        // 2.0944.
        return PI - std::sqrt(1.0f - y) * ArcPoly(y);
    }
    if (a >= 1.0f) {
        return 0.0f;
    }
    return std::sqrt(1.0f - a) * ArcPoly(a);
}

double OrvoMath::ASin64(float a) {
    // Inputs pushed slightly past ±1 by rounding get the end value instead of not-a-number. The
    // end values are float constants widened to double; a NaN input fails both tests and reaches
    // the library call.
    if (a <= -1.0f) {
        return -HALF_PI;
    }
    if (a >= 1.0f) {
        return HALF_PI;
    }
    return std::asin(static_cast<double>(a));
}

double OrvoMath::ACos64(float a) {
    if (a <= -1.0f) {
        return PI;
    }
    if (a >= 1.0f) {
        return 0.0;
    }
    return std::acos(static_cast<double>(a));
}

static float ATanPoly(float s) {
    return 1.0f + s * (-0.33333147f +
                       s * (0.19993551f +
                            s * (-0.142089f +
                                 s * (0.10656264f +
                                      s * (-0.07528964f +
                                           s * (0.042909615f + s * (-0.016165737f + s * 0.0028662258f)))))));
}

// The arctangent of 1/u for |u| <= 1 from the arctangent of u.
static float ATanOfInverse(float u) {
    const float a = u * ATanPoly(u * u);
    // Testing the sign bit rather than u < 0 keeps negative zero apart, so ATan16 of minus
    // infinity gives -HALF_PI.
    return (OrvoMath::FloatBits(u) & 0x80000000u) != 0 ? -a - OrvoMath::HALF_PI : OrvoMath::HALF_PI - a;
}

float OrvoMath::ATan16(float a) {
    if (Fabs(a) > 1.0f) {
        return ATanOfInverse(1.0f / a);
    }
    return a * ATanPoly(a * a);
}

float OrvoMath::ATan16(float y, float x) {
    // Dividing by the larger magnitude keeps the quotient within [-1, 1], where the polynomial
    // applies.
    if (Fabs(x) < Fabs(y)) {
        return ATanOfInverse(x / y);
    }
    const float u = y / x;
    return u * ATanPoly(u * u);
}

double OrvoMath::Exp64(float x) {
    const double y = static_cast<double>(x) * 1.4426950408889634;  // log2(e)
    // The negated comparison also catches not-a-number, so the conversion to int below sees only
    // whole numbers within ±2048.
    if (!(std::fabs(y) < 2048.0)) {
        // Beyond the range of double: 0, infinity or not-a-number as the limit gives.
        return std::exp2(y);
    }
    // Splitting off the nearest whole power leaves exp2 a fraction of at most one half. For x =
    // 10, y = 14.427: 2^0.427 = 1.3444, times 2^14 gives about 22026.5.
    const double i = std::nearbyint(y);
    return std::ldexp(std::exp2(y - i), static_cast<int>(i));
}

double OrvoMath::Log64(float x) {
    return std::log2(static_cast<double>(x)) * 0.6931471805599453;
}

unsigned long OrvoMath::Ftol(float f) {
    // Converted through 64 bits so that values up to 2^32 keep their unsigned meaning; the
    // result is the low 32 bits, as a 32-bit unsigned long would hold.
    return static_cast<uint32_t>(_mm_cvttss_si64(_mm_set_ss(f)));
}

unsigned long OrvoMath::FtolFast(float f) {
    // Rounds by the current SSE mode where Ftol truncates: under the default mode 2.7 gives 3 here
    // and 2 there.
    return static_cast<uint32_t>(_mm_cvtss_si64(_mm_set_ss(f)));
}

int OrvoMath::IPow(int x, int y) {
    int r = x;
    for (int i = 1; i < y; ++i) {
        // Unsigned multiplication wraps modulo 2^32, where signed overflow would be undefined.
        r = static_cast<int>(static_cast<uint32_t>(r) * static_cast<uint32_t>(x));
    }
    return r;
}

int OrvoMath::ILog2(float f) {
    // Reads the exponent field and ignores the sign: 10 = 1.25·2^3 gives 3. Zero and subnormals
    // give -127, infinity and not-a-number 128.
    return static_cast<int>((FloatBits(f) >> 23) & 0xFFu) - 127;
}

int OrvoMath::CeilPowerOfTwo(int x) {
    // Subtracting 1 first keeps exact powers unchanged: 8 becomes 7 and returns to 8, while 5
    // becomes 4, fills to 7 and gives 8. Zero wraps to all ones and back to 0.
    uint32_t v = static_cast<uint32_t>(x) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int OrvoMath::BitCount(int x) {
    uint32_t v = static_cast<uint32_t>(x);
    v -= (v >> 1) & 0x55555555u;
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    // Two nibble counts of at most 4 add up to at most 8, which fits a nibble, so one mask after
    // the addition is enough.
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    v += v >> 8;
    v += v >> 16;
    // The byte sums leave partial totals in the higher bytes; six bits hold the largest count, 32.
    return static_cast<int>(v & 0x3Fu);
}

int OrvoMath::BitReverse(int x) {
    uint32_t v = static_cast<uint32_t>(x);
    // Swaps neighbouring bits, then pairs, nibbles, bytes and halves, so bit n ends at 31 - n.
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    return static_cast<int>((v >> 16) | (v << 16));
}

signed char OrvoMath::ClampChar(int x) {
    if (x < -128) {
        return -128;
    }
    if (x > 127) {
        return 127;
    }
    return static_cast<signed char>(x);
}

short OrvoMath::ClampShort(int x) {
    if (x < -32768) {
        return -32768;
    }
    if (x > 32767) {
        return 32767;
    }
    return static_cast<short>(x);
}

int OrvoMath::ClampInt(int min, int max, int value) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

float OrvoMath::ClampFloat(float min, float max, float value) {
    // Not-a-number fails both comparisons and is returned unchanged.
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

int OrvoMath::FloatHash(const float* values, int count) {
    uint32_t h = 0;
    for (int i = 0; i < count; ++i) {
        // XOR makes the hash independent of order, and equal pairs cancel: {1, 1} hashes to 0, as
        // does an empty array. 0 and -0 hash differently.
        h ^= FloatBits(values[i]);
    }
    return static_cast<int>(h);
}

float OrvoMath::AngleNormalize360(float a) {
    if (a >= 360.0f || a < 0.0f) {
        // Floor also lifts negative angles: -90 gives floor(-0.25) = -1, hence 270. Angles already
        // in range skip the arithmetic and stay exact.
        a -= std::floor(a * 0.0027777778f) * 360.0f;
    }
    return a;
}

float OrvoMath::AngleNormalize180(float a) {
    a = AngleNormalize360(a);
    // The upper end is kept, so -180 and 180 both yield 180, while 270 yields -90.
    if (a > 180.0f) {
        a -= 360.0f;
    }
    return a;
}

// Field widths that fit a 32-bit code and a float's 23-bit mantissa; others would shift past
// the word, so they give 0.
static bool ValidPackedLayout(int exponentBits, int mantissaBits) {
    return exponentBits >= 1 && mantissaBits >= 0 && mantissaBits <= 23 && exponentBits + mantissaBits <= 31;
}

float OrvoMath::BitsToFloat(int bits, int exponentBits, int mantissaBits) {
    if (!ValidPackedLayout(exponentBits, mantissaBits)) {
        return 0.0f;
    }
    const uint32_t b = static_cast<uint32_t>(bits);
    const uint32_t e = static_cast<uint32_t>(exponentBits);
    const uint32_t m = static_cast<uint32_t>(mantissaBits);
    // With 5 exponent and 10 mantissa bits, bits 10 to 13 hold the magnitude, bit 14 the
    // exponent's sign and bit 15 the number's. Code 0x4600 has exponent -1 and mantissa 0x200, so
    // it decodes to 1.5·2^-1 = 0.75. Code 0 decodes to 1, not 0.
    const uint32_t magnitude = (b >> m) & ((1u << (e - 1)) - 1u);
    const int32_t exponent =
        (b >> (e - 1 + m)) & 1u ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
    const uint32_t pattern = (static_cast<uint32_t>(exponent + 127) << 23) |
                             ((b & ((1u << m) - 1u)) << (23 - m)) | (((b >> (e + m)) & 1u) << 31);
    return BitsFloat(pattern);
}

int OrvoMath::FloatToBits(float value, int exponentBits, int mantissaBits) {
    if (!ValidPackedLayout(exponentBits, mantissaBits)) {
        return 0;
    }
    const uint32_t e = static_cast<uint32_t>(exponentBits);
    const uint32_t m = static_cast<uint32_t>(mantissaBits);
    const uint32_t maxCode = (((1u << (e - 1)) - 1u) << m) | ((1u << m) - 1u);
    const uint32_t minCode = (((1u << e) - 2u) << m) | 1u;
    const uint32_t signBit = 1u << (e + m);
    const float vmax = BitsToFloat(static_cast<int>(maxCode), exponentBits, mantissaBits);
    const float vmin = BitsToFloat(static_cast<int>(minCode), exponentBits, mantissaBits);
    // Magnitudes outside the limits saturate with their sign kept. For 5 and 10 bits the limits
    // are 65504 and about 0.000061. Zero of either sign passes this test and becomes the positive
    // minCode.
    if (value >= 0.0f) {
        if (value >= vmax) {
            return static_cast<int>(maxCode);
        }
        if (value <= vmin) {
            return static_cast<int>(minCode);
        }
    } else {
        if (value <= -vmax) {
            return static_cast<int>(maxCode | signBit);
        }
        if (value >= -vmin) {
            return static_cast<int>(minCode | signBit);
        }
    }
    const uint32_t bits = FloatBits(value);
    const int exponent = static_cast<int>((bits >> 23) & 0xFFu) - 127;
    const uint32_t exponentSign = exponent < 0 ? 1u : 0u;
    const uint32_t magnitude = static_cast<uint32_t>(exponent < 0 ? -exponent : exponent);
    const uint32_t exponentField = (exponentSign << (e - 1)) | (magnitude & ((1u << (e - 1)) - 1u));
    // The low mantissa bits are dropped, not rounded, so the stored magnitude never exceeds the
    // input's.
    return static_cast<int>(((bits >> 31) << (e + m)) | (exponentField << m) |
                            ((bits & 0x007FFFFFu) >> (23 - m)));
}
