#include <gtest/gtest.h>

#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIString.h"

using namespace ORVOGUI;

TEST(GuiString, NullAndEmptyTextsGiveTheEmptyString) {
    EXPECT_TRUE(StringFromUTF8(nullptr).empty());
    EXPECT_TRUE(StringFromUTF8("").empty());
    EXPECT_STREQ(StringToUTF8(CString()), "");
}

TEST(GuiString, KeepsCodePointsWholeAndRoundTripsThemThroughUtf8AndUtf16) {
    const char* text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // a, e-acute, a CJK ideograph, an emoji
    const CString s = StringFromUTF8(text);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[3], U'\U0001F600');
    EXPECT_STREQ(StringToUTF8(s), text);
    const std::u16string wide = StringToUTF16(s);
    EXPECT_EQ(wide.size(), 5u);  // the emoji is a surrogate pair in UTF-16
    EXPECT_EQ(StringFromUTF16(wide), s);
}

TEST(GuiString, BrokenInputBecomesReplacementCharacters) {
    struct Case {
        const char* utf8;
        std::u32string expected;
    };
    const Case cases[] = {
        {"a\x80"
         "b",
         U"a\uFFFDb"},                            // stray continuation byte
        {"\xE4\xB8", U"\uFFFD"},                  // truncated sequence
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
    };
    for (const Case& c : cases) {
        const CString s = StringFromUTF8(c.utf8);
        EXPECT_EQ(std::u32string(s.begin(), s.end()), c.expected) << c.utf8;
    }
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(StringFromUTF16(lone), CString(U"x\uFFFDy"));
    // Values that are no code point never leave as invalid UTF-8.
    CString bad;
    bad += utf32(0xD800);
    bad += utf32(0x110000);
    EXPECT_STREQ(StringToUTF8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(StringFromNarrowChars(2, char(0x80)), CString(U"\uFFFD\uFFFD"));
}

TEST(GuiString, ThreeResultBuffersRotate) {
    const char* first = StringToUTF8(StringFromUTF8("one"));
    const char* second = StringToUTF8(StringFromUTF8("two"));
    const char* third = StringToUTF8(StringFromUTF8("three"));
    const char* fourth = StringToUTF8(StringFromUTF8("four"));
    EXPECT_EQ(fourth, first);
    EXPECT_STREQ(first, "four");
    EXPECT_STREQ(second, "two");
    EXPECT_STREQ(third, "three");
}

TEST(GuiString, ConversionLimits) {
    const CString longest(65534, U'a');
    EXPECT_EQ(std::string(StringToUTF8(longest)).size(), 65534u);
    EXPECT_EQ(StringFromUTF8(std::string(65534, 'a').c_str()).size(), 65534u);
    EXPECT_THROW(StringFromUTF8(std::string(65535, 'a').c_str()), CAssertException);
    EXPECT_THROW(StringFromUTF8(std::string(200000, 'a').c_str()), CAssertException);
}

// A text whose UTF-8 form passes the fixed buffers (30,000 CJK characters are 90,000 bytes)
// still converts, and keeps its place in the rotation: it survives two further conversions.
TEST(GuiString, LongTextsConvertToUtf8AndRotateLikeShortOnes) {
    const std::string cjk = "\xE4\xB8\xAD";
    std::string expected;
    for (int i = 0; i < 30000; ++i) expected += cjk;
    const char* shorts[] = {"a", "b"};
    const char* big = StringToUTF8(CString(30000, U'\u4E2D'));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(std::string(big), expected);
    const char* one = StringToUTF8(StringFromUTF8(shorts[0]));
    const char* two = StringToUTF8(StringFromUTF8(shorts[1]));
    EXPECT_EQ(std::string(big), expected);
    EXPECT_STREQ(one, "a");
    EXPECT_STREQ(two, "b");
    // Its turn comes round: a short text takes the fixed buffer again.
    EXPECT_STREQ(StringToUTF8(StringFromUTF8("c")), "c");
    EXPECT_EQ(std::string(StringToUTF8(CString(65535, U'a'))).size(), 65535u);
}

TEST(GuiString, AZeroUnitEndsTheUtf8Text) {
    CString s = StringFromUTF8("ab");
    s += utf32(0);
    s += U'c';
    EXPECT_STREQ(StringToUTF8(s), "ab");
}

TEST(GuiString, CharAtChecksTheIndex) {
    CString s = StringFromUTF8("xy");
    EXPECT_EQ(StringCharAt(s, 1), U'y');
    StringMutableCharAt(s, 0) = U'z';
    EXPECT_EQ(s, CString(U"zy"));
    EXPECT_THROW(StringCharAt(s, 2), CAssertException);
    EXPECT_THROW(StringMutableCharAt(s, 5), CAssertException);
}

TEST(GuiString, NarrowCharHelpers) {
    EXPECT_TRUE(StringFromNarrowChars(0, 'a').empty());
    EXPECT_EQ(StringFromNarrowChars(3, 'a'), CString(U"aaa"));
    CString s = StringFromUTF8("bd");
    InsertNarrowChars(s, 1, 2, 'c');
    AppendNarrowChars(s, 1, 'e');
    EXPECT_EQ(s, CString(U"bccde"));
    EXPECT_EQ(FindNarrowChar(s, 'd', 0), 3u);
    EXPECT_EQ(FindNarrowChar(s, 'z', 0), CString::npos);
    EXPECT_TRUE(StringEqualsText(s, "bccde"));
    EXPECT_LT(CompareText(s, "bz"), 0);
    EXPECT_EQ(ConcatTextString("<", ConcatStringText(s, ">")), CString(U"<bccde>"));
}

TEST(GuiString, NextWordKeepsTheDelimitersInFront) {
    const CString text = StringFromUTF8(" \tabc def");
    const CString delimiters = StringFromUTF8(" \n\t\r");
    EXPECT_EQ(GetNextWord(text, 0, delimiters), CString(U" \tabc"));
    EXPECT_EQ(GetNextWord(text, 5, delimiters), CString(U" def"));
    EXPECT_TRUE(GetNextWord(text, text.size(), delimiters).empty());
}

TEST(GuiString, ComparisonIsByCodePointAndCaseSensitive) {
    EXPECT_LT(StringFromUTF8("ab"), StringFromUTF8("abc"));
    EXPECT_NE(StringFromUTF8("MouseClick"), StringFromUTF8("mouseclick"));
    EXPECT_LT(StringFromUTF8("\xEE\x80\x80"), StringFromUTF8("\xF0\x9F\x98\x80"));  // U+E000 before U+1F600
}
