#include <gtest/gtest.h>

#include "common/FindSubString.h"

namespace {

struct NarrowCase {
    const char* text;
    const char* pattern;
    bool caseSensitive;
    int32_t start;
    int32_t length;
    int32_t expected;
};

TEST(FindSubString, NarrowTable) {
    const NarrowCase cases[] = {
        {"abc", "", true, 0, -1, 0},         // an empty pattern is found at the start
        {"abc", "", true, 3, -1, 3},         // also at the very end
        {"abc", "", true, 4, -1, -1},        // not beyond it
        {"abc", "abcd", true, 0, -1, -1},    // longer than the text
        {"abcabc", "abc", true, 5, -1, -1},  // longer than the rest
        {"abc", "c", true, 9, -1, -1},       // start beyond the text
        {"xABCx", "abc", false, 0, -1, 1},   // folded
        {"xABCx", "abc", true, 0, -1, -1},   // not folded
        {"abcabc", "abc", true, 3, -1, 3},   // from a start position
        {"abcabc", "abc", true, 1, -1, 3},
        {"abcabc", "abc", true, 0, 5, 0},  // a given length ends the search
        {"abcabc", "abc", true, 1, 5, -1},
        {"a[b]", "[B]", false, 0, -1, 1},   // only letters fold
        {"a{b}", "[B]", false, 0, -1, -1},  // '{' is not '[' folded
    };
    for (const NarrowCase& c : cases) {
        EXPECT_EQ(FindSubString(c.text, c.pattern, c.caseSensitive, c.start, c.length), c.expected)
            << c.text << " / " << c.pattern << " from " << c.start;
    }
    EXPECT_EQ(FindSubString(nullptr, "a", true, 0), -1);
    EXPECT_EQ(FindSubString("a", nullptr, true, 0), -1);
    EXPECT_EQ(FindSubString("a", "a", true, -1), -1);
}

TEST(FindSubString, WideFoldsOnlyBasicLatinLetters) {
    const char16_t text[] = u"caf\u00C9 Ab";
    EXPECT_EQ(FindSubStringW(text, u"\u00E9", false, 0), -1);  // small and capital e acute stay apart
    EXPECT_EQ(FindSubStringW(text, u"\u00C9", false, 0), 3);
    EXPECT_EQ(FindSubStringW(text, u"CAF", false, 0), 0);
    EXPECT_EQ(FindSubStringW(text, u"CAF", true, 0), -1);
    EXPECT_EQ(FindSubStringW(text, u"ab", false, 2), 5);
    EXPECT_EQ(FindSubStringW(u"\u4E2D\u6587\u4E2D", u"\u4E2D", true, 1), 2);
    EXPECT_EQ(FindSubStringW(u"ab", u"", true, 2), 2);
}

}  // namespace
