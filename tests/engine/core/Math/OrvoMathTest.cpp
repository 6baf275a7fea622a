/*
 * Holds the engine's scalar math helpers against the C library, computed in double where float
 * would be too coarse, and against hand-worked bit patterns. The lookup table behind the
 * reciprocal square roots is rebuilt entry by entry first, then each family of functions is swept
 * over a range with a tolerance suited to its precision. Separate cases pin down what happens at
 * the edges: zero, negative zero, arguments outside the domain, overflow and invalid bit layouts.
 * No test sets anything up, because the table must be ready at load time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Math/OrvoMath.h"

namespace {

class OrvoMathTest : public ::testing::Test {};

// Works in double so that errors below float resolution can be measured. The expected value must
// not be zero, as it is the divisor.
double RelativeError(double got, double want) {
    return std::fabs(got - want) / std::fabs(want);
}

// Nothing is brought up first: the table is filled when the library is loaded.
TEST_F(OrvoMathTest, SeedTableHoldsEightMantissaBitsPerEntryWithoutAnyStartUp) {
    EXPECT_TRUE(OrvoMath::initialized);
    EXPECT_EQ(OrvoMath::iSqrt[0], 0x00350000u);
    // Index 256 stands for 0x3F000000 | 256 << 15 = 0x3F800000, which is 1.0.
    EXPECT_EQ(OrvoMath::iSqrt[256], 0x007F8000u);
    for (unsigned int entry : OrvoMath::iSqrt) {
        // Entries hold mantissa bits 15 to 22 and nothing else, so whoever uses the table must
        // supply the exponent.
        EXPECT_EQ(entry & ~0x007F8000u, 0u);
    }
    // Every entry: 1 / sqrt of the number 0x3F000000 | i << 15, in double precision, rounded to
    // single precision, then rounded (+ 0x2000) to the 8 mantissa bits kept; 1.0 holds the
    // largest mantissa instead.
    for (uint32_t i = 0; i < 512; ++i) {
        // Indices 0 to 255 cover [0.5, 1) and 256 to 511 cover [1, 2): one exponent bit plus the
        // top eight mantissa bits.
        const uint32_t bits = 0x3F000000u | (i << 15);
        float number;
        std::memcpy(&number, &bits, sizeof(number));
        const float reciprocal = static_cast<float>(1.0 / std::sqrt(static_cast<double>(number)));
        uint32_t pattern;
        std::memcpy(&pattern, &reciprocal, sizeof(pattern));
        // For i = 0 the reciprocal root of 0.5 is 0x3FB504F3. Adding 0x2000 and masking gives
        // 0x00350000, as checked above. At 256 the result is exactly 1.0 with a zero mantissa,
        // which without its exponent could not be told from the low end of the range.
        const uint32_t expected = i == 256 ? 0x007F8000u : ((pattern + 0x2000u) & 0x007F8000u);
        EXPECT_EQ(OrvoMath::iSqrt[i], expected) << "entry " << i;
    }
    // Running Init again gives the same table.
    unsigned int copy[512];
    std::copy(std::begin(OrvoMath::iSqrt), std::end(OrvoMath::iSqrt), copy);
    OrvoMath::Init();
    EXPECT_TRUE(std::equal(std::begin(copy), std::end(copy), std::begin(OrvoMath::iSqrt)));
}

TEST_F(OrvoMathTest, SquareRootFamilyMeetsItsPrecisionLevel) {
    // Includes neighbours of 1 and 2, where the exponent changes and the table index jumps, and
    // magnitudes near both ends of the float range.
    const float values[] = {1e-30f,     1e-6f, 0.25f, 0.5f,  0.7f,       1.0f, 1.0000001f,
                            1.9999999f, 2.0f,  3.0f,  10.0f, 12345.678f, 1e6f, 3e30f};
    for (float x : values) {
        SCOPED_TRACE(x);
        const double want = 1.0 / std::sqrt(static_cast<double>(x));
        EXPECT_LT(RelativeError(OrvoMath::InvSqrt16(x), want), 1e-5);
        // 1.2e-7 is about one float epsilon, so the middle form must be accurate to nearly the
        // last bit. RSqrt is a rough estimate and gets 2e-3.
        EXPECT_LT(RelativeError(OrvoMath::InvSqrt(x), want), 1.2e-7);
        EXPECT_LT(RelativeError(OrvoMath::InvSqrt64(x), want), 1e-14);
        EXPECT_LT(RelativeError(OrvoMath::RSqrt(x), want), 2e-3);
        const double root = std::sqrt(static_cast<double>(x));
        EXPECT_LT(RelativeError(OrvoMath::Sqrt16(x), root), 1e-5);
        EXPECT_LT(RelativeError(OrvoMath::Sqrt(x), root), 1.2e-7);
        EXPECT_LT(RelativeError(OrvoMath::Sqrt64(x), root), 1e-14);
    }
    // Exact squares of the float results come out exact where the spacing allows.
    EXPECT_EQ(OrvoMath::InvSqrt(1.0f), 1.0f);
    EXPECT_EQ(OrvoMath::Sqrt(4.0f), 2.0f);
}

TEST_F(OrvoMathTest, ReciprocalSquareRootOfZeroIsLargeButFinite) {
    const float r = OrvoMath::InvSqrt(0.0f);
    // Zero times a finite number is zero, while zero times infinity is NaN, so x * InvSqrt(x)
    // remains usable at x = 0.
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_GT(r, 1e18f);
    EXPECT_TRUE(std::isfinite(OrvoMath::InvSqrt16(0.0f)));
    EXPECT_TRUE(std::isfinite(OrvoMath::InvSqrt64(0.0f)));
    EXPECT_EQ(OrvoMath::Sqrt(0.0f), 0.0f);
    EXPECT_EQ(OrvoMath::Sqrt16(0.0f), 0.0f);
    EXPECT_EQ(OrvoMath::Sqrt64(0.0f), 0.0);
}

TEST_F(OrvoMathTest, FastTrigonometryFollowsTheLibraryClosely) {
    for (float a = -20.0f; a <= 20.0f; a += 0.0137f) {
        SCOPED_TRACE(a);
        float s, c;
        OrvoMath::SinCos16(a, s, c);
        EXPECT_NEAR(s, std::sin(a), 2e-6f);
        EXPECT_NEAR(c, std::cos(a), 2e-6f);
        // The single functions must return exactly the values of the paired call, not merely close
        // ones.
        EXPECT_EQ(OrvoMath::Sin16(a), s);
        EXPECT_EQ(OrvoMath::Cos16(a), c);
        const double t = std::tan(static_cast<double>(a));
        if (std::fabs(t) < 100.0) {
            // The slope of the tangent is 1 + t*t, so a small error in the angle grows by that
            // factor: at t = 10 the allowance is 2e-3. Points close to a pole are skipped.
            EXPECT_NEAR(OrvoMath::Tan16(a), t, 2e-5 * std::max(1.0, t * t));
        }
    }
    for (float x = -1.0f; x <= 1.0f; x += 0.001f) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(OrvoMath::ASin16(x), std::asin(x), 1e-4f);
        EXPECT_NEAR(OrvoMath::ACos16(x), std::acos(x), 1e-4f);
    }
    for (float x = -50.0f; x <= 50.0f; x += 0.031f) {
        EXPECT_NEAR(OrvoMath::ATan16(x), std::atan(x), 1e-6f) << x;
    }
}

TEST_F(OrvoMathTest, TrigonometryEdgeCases) {
    EXPECT_EQ(OrvoMath::Sin16(OrvoMath::TWO_PI), 0.0f);
    EXPECT_NEAR(OrvoMath::Sin16(-OrvoMath::HALF_PI), -1.0f, 1e-6f);
    // -0 takes the negative branch: sqrt(1) * p(0) - pi/2.
    EXPECT_FLOAT_EQ(OrvoMath::ASin16(-0.0f), 1.5707288f - OrvoMath::HALF_PI);
    // Arguments outside [-1, 1] are clamped to the end values, where the C library would return
    // NaN.
    EXPECT_EQ(OrvoMath::ASin16(2.0f), OrvoMath::HALF_PI);
    EXPECT_EQ(OrvoMath::ASin16(-2.0f), -OrvoMath::HALF_PI);
    EXPECT_EQ(OrvoMath::ACos16(1.0f), 0.0f);
    EXPECT_EQ(OrvoMath::ACos16(-1.0f), OrvoMath::PI);
    EXPECT_EQ(OrvoMath::ASin(1.5f), OrvoMath::HALF_PI);
    EXPECT_EQ(OrvoMath::ACos(-1.5f), OrvoMath::PI);
    // The fast two-argument form ignores the quadrant; the full one does not.
    EXPECT_NEAR(OrvoMath::ATan16(1.0f, -1.0f), -OrvoMath::ONEFOURTH_PI, 1e-6f);
    EXPECT_NEAR(OrvoMath::ATan(1.0f, -1.0f), 3.0f * OrvoMath::ONEFOURTH_PI, 1e-6f);
    EXPECT_NEAR(OrvoMath::ATan16(3.0f, 1.0f), std::atan(3.0f), 1e-6f);
    EXPECT_NEAR(OrvoMath::ATan16(-3.0f, 1.0f), std::atan(-3.0f), 1e-6f);
    EXPECT_NEAR(OrvoMath::ATan(2.0f), std::atan(2.0f), 1e-7f);
}

TEST_F(OrvoMathTest, ExponentialLogarithmAndPower) {
    // e^80 is about 5.5e34 and e^-80 about 1.8e-35, so the whole sweep stays within the normal
    // float range.
    for (float x = -80.0f; x <= 80.0f; x += 0.173f) {
        SCOPED_TRACE(x);
        // The argument is scaled by log2(e) in float, which costs about 1e-7 per unit of x.
        EXPECT_LT(RelativeError(OrvoMath::Exp16(x), std::exp(static_cast<double>(x))),
                  2e-6 + 1.5e-7 * std::fabs(x));
        EXPECT_LT(RelativeError(OrvoMath::Exp(x), std::exp(static_cast<double>(x))), 1e-7);
        EXPECT_LT(RelativeError(OrvoMath::Exp64(x), std::exp(static_cast<double>(x))), 1e-14);
    }
    for (float x : {1e-20f, 0.001f, 0.5f, 0.9999f, 1.0f, 1.5f, 2.0f, 7.0f, 1000.0f, 3e20f}) {
        SCOPED_TRACE(x);
        // Near x = 1 the logarithm approaches zero and a purely relative bound would be impossible
        // to meet, so the tolerance never drops below its absolute part.
        EXPECT_NEAR(OrvoMath::Log16(x), std::log(x), 2e-6f * std::max(1.0f, std::fabs(std::log(x))));
        EXPECT_NEAR(OrvoMath::Log(x), std::log(x), 1e-6f * std::max(1.0f, std::fabs(std::log(x))));
        EXPECT_NEAR(OrvoMath::Log64(x), std::log(static_cast<double>(x)), 1e-12);
    }
    EXPECT_LT(RelativeError(OrvoMath::Pow16(2.0f, 10.0f), 1024.0), 1e-5);
    EXPECT_LT(RelativeError(OrvoMath::Pow16(9.0f, 0.5f), 3.0), 1e-5);
    EXPECT_EQ(OrvoMath::Pow(2.0f, 10.0f), 1024.0f);
    // Beyond the float range the fast form gives the limits rather than wrapped exponent bits.
    EXPECT_EQ(OrvoMath::Exp16(100.0f), std::numeric_limits<float>::infinity());
    // e^-100 is about 3.7e-44, below the smallest normal float, and is returned as plain zero.
    EXPECT_EQ(OrvoMath::Exp16(-100.0f), 0.0f);
    EXPECT_TRUE(std::isnan(OrvoMath::Exp16(std::numeric_limits<float>::quiet_NaN())));
}

TEST_F(OrvoMathTest, RoundingAndConversion) {
    EXPECT_EQ(OrvoMath::Ftoi(-1.5f), -1);
    EXPECT_EQ(OrvoMath::Ftoi(2.99f), 2);
    // The fast form rounds to nearest with ties to even (-1.5 to -2, 2.5 to 2, 3.5 to 4), while
    // Ftoi truncates. The two are not interchangeable.
    EXPECT_EQ(OrvoMath::FtoiFast(-1.5f), -2);
    EXPECT_EQ(OrvoMath::FtoiFast(2.5f), 2);
    EXPECT_EQ(OrvoMath::FtoiFast(3.5f), 4);
    EXPECT_EQ(OrvoMath::Ftol(3.9f), 3ul);
    EXPECT_EQ(OrvoMath::Ftol(3e9f), 3000000000ul);
    // The value wraps at 32 bits even where unsigned long is wider.
    EXPECT_EQ(OrvoMath::Ftol(-1.0f), 0xFFFFFFFFul);
    EXPECT_EQ(OrvoMath::FtolFast(2.5f), 2ul);
    // Halves round upwards, as with floor(x + 0.5): 2.5 gives 3 and -2.5 gives -2.
    EXPECT_EQ(OrvoMath::Rint(2.5f), 3.0f);
    EXPECT_EQ(OrvoMath::Rint(-2.5f), -2.0f);
    EXPECT_EQ(OrvoMath::Floor(-0.5f), -1.0f);
    EXPECT_EQ(OrvoMath::Ceil(-0.5f), -0.0f);
}

TEST_F(OrvoMathTest, IntegerAndBitHelpers) {
    struct PowerCase {
        int x, ceil, floor;
        bool isPower;
    };
    // For an exact power the ceiling is the number itself, but the floor is the next lower power:
    // 8 gives 4, and 1 gives 0. Zero and negative inputs give 0 for both.
    const PowerCase powers[] = {
        {0, 0, 0, false},  {1, 1, 0, true},          {2, 2, 1, true},
        {3, 4, 2, false},  {8, 8, 4, true},          {9, 16, 8, false},
        {-4, 0, 0, false}, {1000, 1024, 512, false}, {1 << 30, 1 << 30, 1 << 29, true}};
    for (const PowerCase& c : powers) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(OrvoMath::CeilPowerOfTwo(c.x), c.ceil);
        EXPECT_EQ(OrvoMath::FloorPowerOfTwo(c.x), c.floor);
        EXPECT_EQ(OrvoMath::IsPowerOfTwo(c.x), c.isPower);
    }
    // INT_MIN has a single bit set, so a bare x & (x - 1) style test would accept it. Negative
    // numbers must be ruled out as well.
    EXPECT_FALSE(OrvoMath::IsPowerOfTwo(INT_MIN));

    EXPECT_EQ(OrvoMath::IPow(3, 4), 81);
    EXPECT_EQ(OrvoMath::IPow(5, 1), 5);
    EXPECT_EQ(OrvoMath::IPow(5, 0), 5);
    EXPECT_EQ(OrvoMath::IPow(-2, 3), -8);

    EXPECT_EQ(OrvoMath::ILog2(1.0f), 0);
    // 0.3 is 1.2 * 2^-2, so the exponent is -2. The sign is ignored, and -8 gives 3.
    EXPECT_EQ(OrvoMath::ILog2(0.3f), -2);
    EXPECT_EQ(OrvoMath::ILog2(-8.0f), 3);
    EXPECT_EQ(OrvoMath::ILog2(1000), 9);
    EXPECT_EQ(OrvoMath::BitsForFloat(8.0f), 4);
    EXPECT_EQ(OrvoMath::BitsForInteger(255), 8);
    // The mask comes from the sign bit, not from a comparison with zero, so -0 counts as negative.
    EXPECT_EQ(OrvoMath::MaskForFloatSign(-0.0f), -1);
    EXPECT_EQ(OrvoMath::MaskForFloatSign(2.0f), 0);
    EXPECT_EQ(OrvoMath::MaskForIntegerSign(-7), -1);
    EXPECT_EQ(OrvoMath::MaskForIntegerSign(7), 0);

    EXPECT_EQ(OrvoMath::BitCount(0), 0);
    EXPECT_EQ(OrvoMath::BitCount(-1), 32);
    EXPECT_EQ(OrvoMath::BitCount(0x00F0F001), 9);
    EXPECT_EQ(OrvoMath::BitReverse(1), INT_MIN);
    EXPECT_EQ(OrvoMath::BitReverse(0x0000000F), static_cast<int>(0xF0000000u));
    EXPECT_EQ(OrvoMath::BitReverse(0x12345678), static_cast<int>(0x1E6A2C48u));

    EXPECT_EQ(OrvoMath::Abs(-5), 5);
    // The positive counterpart of INT_MIN does not fit in an int, so callers cannot assume a
    // non-negative result.
    EXPECT_EQ(OrvoMath::Abs(INT_MIN), INT_MIN);
    EXPECT_EQ(OrvoMath::Fabs(-0.0f), 0.0f);
    EXPECT_FALSE(std::signbit(OrvoMath::Fabs(-0.0f)));
    EXPECT_EQ(OrvoMath::Fabs(-3.5f), 3.5f);
}

TEST_F(OrvoMathTest, ClampingAndHashing) {
    EXPECT_EQ(OrvoMath::ClampChar(-200), -128);
    EXPECT_EQ(OrvoMath::ClampChar(200), 127);
    EXPECT_EQ(OrvoMath::ClampChar(-5), -5);
    EXPECT_EQ(OrvoMath::ClampShort(-40000), -32768);
    EXPECT_EQ(OrvoMath::ClampShort(40000), 32767);
    // The bounds come first and the value last, an order that is easy to mix up as all three share
    // a type.
    EXPECT_EQ(OrvoMath::ClampInt(0, 10, 11), 10);
    EXPECT_EQ(OrvoMath::ClampInt(0, 10, -1), 0);
    EXPECT_EQ(OrvoMath::ClampFloat(0.0f, 1.0f, 1.5f), 1.0f);
    EXPECT_EQ(OrvoMath::ClampFloat(0.0f, 1.0f, 0.25f), 0.25f);
    const float values[] = {1.0f, 2.0f, -0.0f};
    // The hash is the XOR of the raw bit patterns, so order does not matter, equal pairs cancel
    // out, and 0 and -0 hash differently.
    EXPECT_EQ(OrvoMath::FloatHash(values, 3), static_cast<int>(0x3F800000u ^ 0x40000000u ^ 0x80000000u));
    EXPECT_EQ(OrvoMath::FloatHash(values, 0), 0);
}

TEST_F(OrvoMathTest, AnglesInDegrees) {
    struct AngleCase {
        float in, n360, n180;
    };
    // The ranges are [0, 360) and (-180, 180], so -180 maps to +180 in both.
    const AngleCase cases[] = {{180.0f, 180.0f, 180.0f}, {-180.0f, 180.0f, 180.0f}, {720.0f, 0.0f, 0.0f},
                               {-90.0f, 270.0f, -90.0f}, {359.0f, 359.0f, -1.0f},   {0.0f, 0.0f, 0.0f},
                               {450.0f, 90.0f, 90.0f}};
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(OrvoMath::AngleNormalize360(c.in), c.n360, 1e-4f);
        EXPECT_NEAR(OrvoMath::AngleNormalize180(c.in), c.n180, 1e-4f);
    }
    // The first angle minus the second, taken the short way round: 10 - 350 = -340, which
    // normalises to 20.
    EXPECT_NEAR(OrvoMath::AngleDelta(10.0f, 350.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(OrvoMath::AngleDelta(350.0f, 10.0f), -20.0f, 1e-4f);
}

TEST_F(OrvoMathTest, PackedSmallFloats) {
    // 5 exponent bits (4 of magnitude and a sign) and 10 mantissa bits; the sign sits at bit 15.
    const int E = 5, M = 10;
    // Exponent field 30 is the sign bit 16 plus magnitude 14, so this code means 2^-14 * (1 +
    // 1/1024). Zero and anything smaller land here, so zero does not survive a round trip.
    const int minCode = ((30) << M) | 1;
    // The largest value is 2^15 * (2 - 1/1024) = 65504, and larger inputs saturate to it.
    const int maxCode = (15 << M) | 0x3FF;
    EXPECT_EQ(OrvoMath::FloatToBits(0.0f, E, M), minCode);
    EXPECT_EQ(OrvoMath::FloatToBits(1e-30f, E, M), minCode);
    EXPECT_EQ(OrvoMath::FloatToBits(1e30f, E, M), maxCode);
    EXPECT_EQ(OrvoMath::FloatToBits(-1e30f, E, M), maxCode | (1 << 15));
    EXPECT_EQ(OrvoMath::FloatToBits(-1e-30f, E, M), minCode | (1 << 15));
    // These values need at most 10 mantissa bits, so they return exactly: 1000 is 2^9 * (1 +
    // 976/1024).
    for (float v : {1.0f, 1.5f, -2.75f, 0.375f, -0.01171875f, 1000.0f}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(OrvoMath::BitsToFloat(OrvoMath::FloatToBits(v, E, M), E, M), v);
    }
    // 1.5 = +2^0 with mantissa 0.5: exponent field 0, top mantissa bit set.
    EXPECT_EQ(OrvoMath::FloatToBits(1.5f, E, M), 1 << 9);
    // 0.375 = 2^-2 * 1.5: exponent sign set, magnitude 2.
    EXPECT_EQ(OrvoMath::FloatToBits(0.375f, E, M), (((1 << 4) | 2) << M) | (1 << 9));
    // Layouts that do not fit a 32-bit code give 0 instead of shifting past the word.
    EXPECT_EQ(OrvoMath::FloatToBits(1.5f, 0, 10), 0);
    // 8 exponent bits, 24 mantissa bits and the sign make 33 bits, one too many.
    EXPECT_EQ(OrvoMath::FloatToBits(1.5f, 8, 24), 0);
    EXPECT_EQ(OrvoMath::BitsToFloat(123, 20, 20), 0.0f);
    EXPECT_EQ(OrvoMath::BitsToFloat(123, 5, -1), 0.0f);
}

}  // namespace
