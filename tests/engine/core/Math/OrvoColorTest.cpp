/*
 * Checks colour arithmetic, byte packing and the seeded random generator against exact expected
 * values. The colour tests compare floats with equality, so most inputs are fractions that binary
 * floats hold exactly. Packed colours are compared with words built byte by byte, and then with
 * each other through the conversion functions. The random tests pin the seed recurrence first; the
 * range tests then rely on each draw moving the seed on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <type_traits>

#include "Math/OrvoColor.h"
#include "Math/OrvoRandom.h"

namespace {

// The named colours are constants: a write into one would change every later default.
static_assert(std::is_const_v<decltype(OrvoColor::Black)> && std::is_const_v<decltype(OrvoColor::White)> &&
              std::is_const_v<decltype(OrvoColor::Red)> && std::is_const_v<decltype(OrvoColor::Green)> &&
              std::is_const_v<decltype(OrvoColor::Blue)>);

// Bytes from the most significant down.
unsigned int Bytes(unsigned int b3, unsigned int b2, unsigned int b1, unsigned int b0) {
    // Unsigned operands matter: 0xFF << 24 would not fit a signed int. Each argument must stay
    // within 0 to 0xFF or it spills into the byte above.
    return (b3 << 24) | (b2 << 16) | (b1 << 8) | b0;
}

TEST(OrvoColorTest, ConstructionAndArithmetic) {
    const OrvoColor white;
    EXPECT_EQ(white, OrvoColor(1, 1, 1, 1));
    EXPECT_EQ(OrvoColor(OrvoVec4(0.1f, 0.2f, 0.3f, 0.4f)), OrvoColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(OrvoColor(OrvoVec3(0.1f, 0.2f, 0.3f), 0.5f), OrvoColor(0.1f, 0.2f, 0.3f, 0.5f));
    // The alpha of 2 lies above 1 on purpose: arithmetic must carry it through without clamping,
    // as in c * c, where it becomes 4.
    OrvoColor c(0.5f, 0.25f, 1.0f, 2.0f);
    EXPECT_EQ(c.ToVec3(), OrvoVec3(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(c.ToVec4().w, 2.0f);
    EXPECT_EQ(c[1], 0.25f);
    EXPECT_EQ(c.ToFloatPtr()[2], 1.0f);

    EXPECT_EQ(c + c, OrvoColor(1, 0.5f, 2, 4));
    EXPECT_EQ(c - c, OrvoColor(0, 0, 0, 0));
    EXPECT_EQ(c * c, OrvoColor(0.25f, 0.0625f, 1, 4));
    EXPECT_EQ(c / c, OrvoColor(1, 1, 1, 1));
    EXPECT_EQ(c * 2.0f, OrvoColor(1, 0.5f, 2, 4));
    EXPECT_EQ(c / 2.0f, OrvoColor(0.25f, 0.125f, 0.5f, 1));
    OrvoColor d = c;
    // Red runs 0.5, 1, 0.5, 1, 0.25, 1, 0.5 through the six compound steps, so d ends exactly
    // equal to c.
    d += c;
    d -= OrvoColor(0.5f, 0.25f, 1, 2);
    d *= OrvoColor(2, 2, 2, 2);
    d /= OrvoColor(4, 4, 4, 4);
    d *= 4.0f;
    d /= 2.0f;
    EXPECT_EQ(d, c);
    // Only alpha differs, by exactly 0.5, so the tolerance is inclusive.
    EXPECT_TRUE(c.Compare(OrvoColor(0.5f, 0.25f, 1.0f, 2.5f), 0.5f));
    EXPECT_TRUE(c != OrvoColor(0.5f, 0.25f, 1.0f, 2.5f));
    d.Zero();
    EXPECT_EQ(d, OrvoColor(0, 0, 0, 0));
    d.Set(1, 2, 3, 4);
    EXPECT_EQ(d, OrvoColor(1, 2, 3, 4));

    OrvoColor l;
    // Fractions outside 0 to 1 give the end colours rather than extrapolating.
    l.Lerp(OrvoColor::Black, OrvoColor::White, -1.0f);
    EXPECT_EQ(l, OrvoColor::Black);
    l.Lerp(OrvoColor::Black, OrvoColor::White, 3.0f);
    EXPECT_EQ(l, OrvoColor::White);
    l.Lerp(OrvoColor::Black, OrvoColor::White, 0.25f);
    EXPECT_EQ(l, OrvoColor(0.25f, 0.25f, 0.25f, 1.0f));
}

TEST(OrvoColorTest, PackedForms) {
    for (unsigned int packed : {OrvoColor::White.RGBA(), OrvoColor::White.ARGB(), OrvoColor::White.ABGR()}) {
        EXPECT_EQ(packed, 0xFFFFFFFFu);
    }
    // Red in ARGB and blue in ABGR give the same word, since each puts its full channel just below
    // alpha.
    EXPECT_EQ(OrvoColor::Red.ARGB(), Bytes(0xFF, 0xFF, 0, 0));
    EXPECT_EQ(OrvoColor::Blue.ABGR(), Bytes(0xFF, 0xFF, 0, 0));
    EXPECT_EQ(OrvoColor::Black.RGBA(), Bytes(0, 0, 0, 0xFF));
    EXPECT_EQ(OrvoColor::Green.RGBA(), Bytes(0, 0xFF, 0, 0xFF));
    // Truncation, then wrap-around: no rounding and no clamping.
    EXPECT_EQ(OrvoColor(0.999f, 1.5f, -0.5f, 0.5f).RGBA(), Bytes(254, 126, 0x81, 127));

    const unsigned int c = Bytes(0x11, 0x22, 0x33, 0x44);
    // Alpha moves from the lowest byte to the highest and the other three shift down one.
    EXPECT_EQ(OrvoColor::RGBA2ARGB(c), Bytes(0x44, 0x11, 0x22, 0x33));
    EXPECT_EQ(OrvoColor::ARGB2RGBA(OrvoColor::RGBA2ARGB(c)), c);
    // Between ABGR and RGBA the whole byte order reverses, so both directions give the same
    // result.
    EXPECT_EQ(OrvoColor::ABGR2RGBA(c), Bytes(0x44, 0x33, 0x22, 0x11));
    EXPECT_EQ(OrvoColor::RGBA2ABGR(c), Bytes(0x44, 0x33, 0x22, 0x11));
    // Only red and blue trade places here; alpha and green keep their bytes.
    EXPECT_EQ(OrvoColor::ABGR2ARGB(c), Bytes(0x11, 0x44, 0x33, 0x22));
    EXPECT_EQ(OrvoColor::ARGB2ABGR(c), Bytes(0x11, 0x44, 0x33, 0x22));

    // The packed forms of one colour are the conversions of each other.
    const OrvoColor k(0.1f, 0.4f, 0.7f, 0.9f);
    // 0.1, 0.7 and 0.9 times 255 all end in .5, so equality needs every packing method to drop the
    // fraction alike.
    EXPECT_EQ(OrvoColor::RGBA2ARGB(k.RGBA()), k.ARGB());
    EXPECT_EQ(OrvoColor::ABGR2RGBA(k.ABGR()), k.RGBA());
    EXPECT_EQ(OrvoColor::ABGR2ARGB(k.ABGR()), k.ARGB());
}

TEST(OrvoRandomTest, SequenceFollowsTheSeed) {
    OrvoRandom r;
    EXPECT_EQ(r.GetSeed(), 0);
    // A step is seed * 69069 + 1, and the draw is its low 15 bits. The seed keeps the full value:
    // after 69070 the draw is 3534.
    EXPECT_EQ(r.RandomInt(), 1);
    EXPECT_EQ(r.GetSeed(), 1);
    EXPECT_EQ(r.RandomInt(), 69070 & 0x7FFF);
    EXPECT_EQ(r.GetSeed(), 69070);

    // Wrap-around of the 32-bit seed.
    OrvoRandom w(-1);
    w.RandomInt();
    EXPECT_EQ(w.GetSeed(), static_cast<int>(0xFFFFFFFFu * 69069u + 1u));

    OrvoRandom a(1234), b(0);
    b.SetSeed(1234);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.RandomInt(), b.RandomInt());
    }
}

TEST(OrvoRandomTest, Ranges) {
    OrvoRandom r(7);
    const int seed = r.GetSeed();
    EXPECT_EQ(r.RandomInt(0), 0);
    EXPECT_EQ(r.GetSeed(), seed);  // max 0 does not advance
    EXPECT_EQ(r.RandomInt(1), 0);
    EXPECT_NE(r.GetSeed(), seed);

    for (int i = 0; i < 2000; ++i) {
        const int v = r.RandomInt();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, OrvoRandom::MAX_RAND);
        // A negative maximum counts by its magnitude, giving 0 to 6 here. INT_MIN has no positive
        // int counterpart, so only the lower bound is checked for it.
        const int m = r.RandomInt(-7);
        EXPECT_GE(m, 0);
        EXPECT_LT(m, 7);
        const int big = r.RandomInt(INT_MIN);
        EXPECT_GE(big, 0);
        const float f = r.RandomFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
        const float c = r.CRandomFloat();
        EXPECT_GE(c, -1.0f);
        EXPECT_LT(c, 1.0f);
    }

    // A draw of 0 gives the bottom of each range.
    OrvoRandom z(0);
    int s = 0;
    // The multiplier is odd, so exactly one seed in any 32768 consecutive ones draws 0, and the
    // search ends well before its limit.
    for (; s < 1 << 20; ++s) {
        z.SetSeed(s);
        if (z.RandomInt() == 0) {
            break;
        }
    }
    // The draw that ended the search advanced the seed, so it is put back before each float call.
    z.SetSeed(s);
    EXPECT_EQ(z.CRandomFloat(), -1.0f);
    z.SetSeed(s);
    EXPECT_EQ(z.RandomFloat(), 0.0f);
}

}  // namespace
