/*
 * Checks how text becomes colours, vectors and matrices and how these are written back. Reading
 * starts from a default value and overwrites components in storage order for as long as the text
 * supplies numbers; surplus numbers are ignored. Writing joins the components with single spaces,
 * and the last check feeds such text back to the reader.
 */
#include <gtest/gtest.h>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"

namespace {

template <int N>
void ExpectFloats(const float* actual, const float (&expected)[N], const char* text) {
    // N is deduced from the braced list, so the length of the expected list decides how many
    // floats are read from actual.
    for (int i = 0; i < N; ++i) {
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "'" << text << "' component " << i;
    }
}

TEST(OrvoStringConverterMath, ColoursAndVectorsFillWhatTheTextGivesAndKeepTheRest) {
    struct ColorCase {
        const char* text;
        float expected[4];
    };
    // Missing colour components stay at opaque black, (0, 0, 0, 1). A word that is no number
    // counts as 0 and still uses up its place, so "x 1" sets green.
    const ColorCase colors[] = {
        {"1 0.5 0", {1, 0.5f, 0, 1}},
        {"", {0, 0, 0, 1}},
        {"0.25", {0.25f, 0, 0, 1}},
        {"0.1 0.2 0.3 0.4 0.5", {0.1f, 0.2f, 0.3f, 0.4f}},
        {"  1\t0.5\n0.25  0.75 ", {1, 0.5f, 0.25f, 0.75f}},
        {"1 0.5 0 ", {1, 0.5f, 0, 1}},  // trailing blanks do not read as a zero alpha
        {"1 2\t3", {1, 2, 3, 1}},       // mixed separators are all separators
        {"x 1", {0, 1, 0, 1}},
    };
    for (const ColorCase& c : colors) {
        const OrvoColor color = OrvoStringConverter::ToColor(c.text);
        ExpectFloats(&color.r, c.expected, c.text);
    }

    const OrvoVec3 v3 = OrvoStringConverter::ToVec3("1 2");
    ExpectFloats(v3.ToFloatPtr(), {1, 2, 0}, "1 2");
    const OrvoVec3 v3full = OrvoStringConverter::ToVec3("1 2 3 4");
    ExpectFloats(v3full.ToFloatPtr(), {1, 2, 3}, "1 2 3 4");
    // Unlike a colour's alpha, a missing w stays 0.
    const OrvoVec4 v4 = OrvoStringConverter::ToVec4("-1.5e1 2");
    ExpectFloats(v4.ToFloatPtr(), {-15, 2, 0, 0}, "-1.5e1 2");
}

TEST(OrvoStringConverterMath, MatricesFillStorageOrderOverTheIdentity) {
    const OrvoMat3 m3 = OrvoStringConverter::ToMat3("2 0 0");
    ExpectFloats(m3.ToFloatPtr(), {2, 0, 0, 0, 1, 0, 0, 0, 1}, "2 0 0");
    const OrvoMat4 m4 = OrvoStringConverter::ToMat4("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17");
    ExpectFloats(m4.ToFloatPtr(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "16 + 1");
    // The two numbers replace the first two elements of row 0; the rest remains identity.
    const OrvoMat4 partial = OrvoStringConverter::ToMat4("5 6");
    ExpectFloats(partial.ToFloatPtr(), {5, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "5 6");
}

TEST(OrvoStringConverterMath, WritingUsesOnePrecisionAndPadsOnlyTheFirstComponent) {
    struct Case {
        OrvoString text;
        const char* expected;
    };
    // The optional arguments are precision, width and fill. Precision counts significant digits,
    // so 1234567 at 3 becomes 1.23e+06.
    const Case cases[] = {
        {OrvoStringConverter::ToString(OrvoVec3(1, 2.5f, -3)), "1 2.5 -3"},
        {OrvoStringConverter::ToString(OrvoVec3(1, 2.5f, -3), 6, 4, '*'), "***1 2.5 -3"},
        {OrvoStringConverter::ToString(OrvoVec4(1.0f / 3, 0, 100000, 1234567), 3), "0.333 0 1e+05 1.23e+06"},
        {OrvoStringConverter::ToString(OrvoColor(1, 0.5f, 0.25f, 1)), "1 0.5 0.25 1"},
        {OrvoStringConverter::ToString(mat3_identity), "1 0 0 0 1 0 0 0 1"},
        {OrvoStringConverter::ToString(OrvoMat4(mat4_identity)), "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text.c_str(), c.expected);
    }
    // What is written reads back.
    const OrvoVec4 back =
        OrvoStringConverter::ToVec4(OrvoStringConverter::ToString(OrvoVec4(0.5f, -2, 8, 0.125f)));
    ExpectFloats(back.ToFloatPtr(), {0.5f, -2, 8, 0.125f}, "round trip");
}

}  // namespace
