/*
 * Drives the narrow and wide string classes through storage, construction, assignment, appending,
 * comparison, hashing and UTF conversion, and compares the results with literals or with texts
 * built in std::string. The storage tests model the capacity rule themselves, so a change to the
 * growth step must be made in both places. The comparison tests take OrvoString::Cmp as the
 * reference and hold Compare and the two OrvoStringCompare routines to it, while a table of
 * literal results pins Cmp itself. Each test builds its own strings, so the order of the tests
 * does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "Common/OrvoString.h"

namespace {

TEST(OrvoString, InlineBufferAndGrowth) {
    OrvoString s;
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.Allocated(), 0);
    EXPECT_STREQ(s.c_str(), "");
    // Nineteen characters and the terminator fill the 20-unit inline buffer exactly, so no block
    // is reported yet. The twentieth needs 21 units, which rounds up to 32.
    for (int i = 0; i < 19; ++i) s += 'a';
    EXPECT_EQ(s.Allocated(), 0);
    s += 'b';
    EXPECT_EQ(s.Length(), 20);
    EXPECT_EQ(s.Allocated(), 32);
    // Size counts the object itself plus its block, while Allocated counts the block alone.
    EXPECT_EQ(s.Size(), int(sizeof(OrvoString)) + 32);
    s.CapLength(3);
    EXPECT_STREQ(s.c_str(), "aaa");
    EXPECT_EQ(s.Allocated(), 32);  // shortening keeps the block

    OrvoString text32;
    // The terminator counts towards the capacity: 32 characters need 33 units, which round up to
    // 64. Clear then gives the block back, unlike CapLength above.
    text32.Fill('x', 32);
    EXPECT_EQ(text32.Allocated(), 64);
    text32.Clear();
    EXPECT_EQ(text32.Allocated(), 0);
    EXPECT_EQ(text32.Length(), 0);

    OrvoWString w;
    for (int i = 0; i < 20; ++i) w += char16_t('a' + i);
    EXPECT_EQ(w.Allocated(), 64);  // 32 units of 2 bytes
}

// A string appended to one character at a time keeps the capacity steps of 32, whatever room
// its block holds; the text survives every step.
TEST(OrvoString, CapacityStepsOf32WhileAppendingAndAssigning) {
    OrvoString s;
    std::string expected;
    int capacity = 20;  // the inline buffer
    // The expected capacity is worked out before each append. At length 19, 21 exceeds 20 and (21
    // + 31) / 32 * 32 gives 32; at length 31, 33 gives 64. The last step comes at length 287,
    // where 289 gives 320, and that lasts to the end of the loop.
    for (int i = 0; i < 300; ++i) {
        // Adding a character asks for the old length + 2, rounded up to 32, when it is short.
        if (s.Length() + 2 > capacity) capacity = (s.Length() + 2 + 31) / 32 * 32;
        s += char('a' + i % 26);
        expected += char('a' + i % 26);
        // The inline buffer is not an allocation, so the modelled capacity of 20 has to show up as
        // 0.
        EXPECT_EQ(s.Allocated(), capacity == 20 ? 0 : capacity) << s.Length();
        ASSERT_EQ(std::string(s.c_str()), expected);
    }
    s = "short";
    EXPECT_EQ(s.Allocated(), 320);  // assignments keep the block
    std::string longer(400, 'q');
    // 400 characters and the terminator are 401 units, more than the 320 held, and round up to
    // 416.
    s = longer.c_str();
    EXPECT_EQ(s.Allocated(), 416);
    EXPECT_EQ(std::string(s.c_str()), longer);
    OrvoString moved(std::move(s));
    // Appending straight after the move shows that text, length and capacity arrived together. A
    // length left behind would put the '!' in the wrong place.
    moved += "!";
    EXPECT_EQ(std::string(moved.c_str()), longer + "!");
}

// The comparison of two strings against the C-string comparison of their texts, for every length
// up to past three 32-byte blocks and a difference at every position, with bytes above 0x7F that
// compare as negative.
TEST(OrvoString, CompareMatchesTheTextComparisonAtEveryLengthAndPosition) {
    for (int length = 0; length <= 100; ++length) {
        std::string base;
        // The letters run from 'A' to 'r', so 'Z' lies among them. At positions 25 and 75 it
        // replaces a 'Z', the two texts are equal and the reference itself gives 0.
        for (int i = 0; i < length; ++i) base += char('A' + i % 50);
        const OrvoString a(base.c_str());
        for (int at = 0; at <= length; ++at) {
            for (const char other : {'\x01', 'Z', '\xC3'}) {
                // At the position equal to the length the character is added rather than replaced,
                // which covers a text that is a prefix of the other. The condition is needed
                // because substr throws when its start is past the end.
                std::string changed = base.substr(0, at) + other + (at < length ? base.substr(at + 1) : "");
                const OrvoString b(changed.c_str());
                EXPECT_EQ(a.Compare(b), OrvoString::Cmp(a.c_str(), b.c_str())) << length << " at " << at;
                EXPECT_EQ(b.Compare(a), OrvoString::Cmp(b.c_str(), a.c_str())) << length << " at " << at;
            }
        }
        EXPECT_EQ(a.Compare(OrvoString(base.c_str())), 0);
    }
    std::u16string wide;
    for (int i = 0; i < 60; ++i) wide += char16_t(0x100 + i);
    const OrvoWString w(wide.c_str());
    // These positions sit around block edges. With 2-byte units a 16-byte block holds 8, so 7 ends
    // the first and 8 starts the second; 31 ends the second 32-byte block, and 59 is the last
    // unit, in the part that fills no whole 32-byte block.
    for (const int at : {0, 7, 8, 17, 31, 40, 59}) {
        std::u16string high = wide;
        high[size_t(at)] = char16_t(0xFFFF);
        EXPECT_EQ(w.Compare(OrvoWString(high.c_str())), -1) << at;  // wide units compare unsigned
        EXPECT_EQ(OrvoWString(high.c_str()).Compare(w), 1) << at;
    }
}

// Texts shorter than 16 bytes are compared a block at a time: what their buffers hold after the
// terminators (here the rest of longer texts each held before, different in the two) never
// counts, for narrow and wide units, equal texts and a difference at every position.
TEST(OrvoString, ShortTextsCompareByTheirTextsAloneWhateverFollowsThem) {
    for (int length = 0; length < 16; ++length) {
        // Position -1 stands for no difference, so the equal texts go through the same buffers
        // with different leftovers.
        for (int at = -1; at < length; ++at) {
            OrvoString a("abcdefghijklmnopqr"), b("abcdefghijklmnopqr");
            // The cut leaves the old letters behind the new terminator. At length 3, a holds
            // "abc", a terminator and then "efgh" onwards, while b gets '!' in those places.
            a.CapLength(length);
            b.CapLength(length);
            // The loop starts one past the length so that the terminator at b[length] stays.
            // Overwriting it would make b a longer text.
            for (int i = length + 1; i < 18; ++i) b[i] = '!';
            if (at >= 0) b[at] = '\xE0';  // below every letter, compared as signed
            const int expected = at < 0 ? 0 : 1;
            EXPECT_EQ(a.Compare(b), expected) << length << " at " << at;
            EXPECT_EQ(b.Compare(a), -expected) << length << " at " << at;
        }
    }
    // The limit is 8 units here because 7 characters and the terminator take 16 bytes.
    for (int length = 0; length < 8; ++length) {
        for (int at = -1; at < length; ++at) {
            OrvoWString a(u"abcdefghijklmnopqr"), b(u"abcdefghijklmnopqr");
            a.CapLength(length);
            b.CapLength(length);
            for (int i = length + 1; i < 18; ++i) b[i] = u'!';
            if (at >= 0) b[at] = char16_t(0xE000);  // above every letter, compared unsigned
            const int expected = at < 0 ? 0 : -1;
            EXPECT_EQ(a.Compare(b), expected) << length << " at " << at;
            EXPECT_EQ(b.Compare(a), -expected) << length << " at " << at;
        }
    }
}

// Both ways of comparing, the 16-byte one every processor has and the 32-byte one that long
// texts take where the processor has it, give the C-string comparison's answer at every common
// length and every position of the first difference, for narrow and wide units.
TEST(OrvoString, NarrowAndWideComparisonsAgree) {
    for (int length = 32; length <= 140; ++length) {
        std::string base;
        // Only 'a' to 'w' occur, so none of the three replacement characters can equal what it
        // replaces and every case is a real difference.
        for (int i = 0; i < length; ++i) base += char('a' + i % 23);
        for (int at = 0; at <= length; ++at) {
            for (const char other : {'\x02', '~', '\xE8'}) {
                std::string changed = base.substr(0, at) + other + (at < length ? base.substr(at + 1) : "");
                const int expected = OrvoString::Cmp(base.c_str(), changed.c_str());
                // The changed text is as long as the base or one character longer, so n equals
                // length. In the longer case the first n characters are equal and the answer must
                // still be nonzero, so it has to come from unit n, where the base has its
                // terminator.
                const int n = std::min(length, int(changed.size()));
                EXPECT_EQ(OrvoStringCompare::Narrow(base.c_str(), changed.c_str(), n), expected)
                    << length << " " << at;
                // Wide may run only where the flag is set, since a processor without the 32-byte
                // instructions cannot execute them. On such a machine just Narrow is tested.
                if (OrvoStringCompare::g_bWideVectors) {
                    EXPECT_EQ(OrvoStringCompare::Wide(base.c_str(), changed.c_str(), n), expected)
                        << length << " " << at;
                }
            }
        }
    }
    std::u16string wide;
    // The count passed below is in units, not bytes: 70 units are 140 bytes, four 32-byte blocks
    // and 12 bytes over.
    for (int i = 0; i < 70; ++i) wide += char16_t(0x100 + i);
    for (int at = 0; at < 70; ++at) {
        std::u16string high = wide;
        high[size_t(at)] = char16_t(0xFFFF);
        EXPECT_EQ(OrvoStringCompare::Narrow(wide.c_str(), high.c_str(), 70), -1) << at;
        EXPECT_EQ(OrvoStringCompare::Narrow(high.c_str(), wide.c_str(), 70), 1) << at;
        if (!OrvoStringCompare::g_bWideVectors) continue;
        EXPECT_EQ(OrvoStringCompare::Wide(wide.c_str(), high.c_str(), 70), -1) << at;
        EXPECT_EQ(OrvoStringCompare::Wide(high.c_str(), wide.c_str(), 70), 1) << at;
    }
}

TEST(OrvoString, ConstructionFromValuesAndRanges) {
    struct Case {
        OrvoString made;
        const char* expected;
    };
    // Ranges run from start up to but not including end, and both are clamped to the text: -3
    // becomes 0 and 99 becomes 6, while a start past the end gives an empty string. Floats lose
    // their trailing zeros and a bare point, yet 0.0f must keep its single "0".
    const Case cases[] = {
        {OrvoString(), ""},
        {OrvoString(static_cast<const char*>(nullptr)), ""},
        {OrvoString(true), "1"},
        {OrvoString(false), "0"},
        {OrvoString('q'), "q"},
        {OrvoString(-42), "-42"},
        {OrvoString(4000000000u), "4000000000"},
        {OrvoString(1.5f), "1.5"},
        {OrvoString(2.0f), "2"},
        {OrvoString(0.0f), "0"},
        {OrvoString(-0.25f), "-0.25"},
        {OrvoString("abcdef", 2, 4), "cd"},
        {OrvoString("abcdef", -3, 2), "ab"},
        {OrvoString("abcdef", 4, 99), "ef"},
        {OrvoString("abcdef", 5, 2), ""},
        {OrvoString(OrvoString("hello"), 1, 3), "el"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.made.c_str(), c.expected);
}

TEST(OrvoString, AssignmentCases) {
    OrvoString s("abcdef");
    // The source lies inside the buffer being written. Clearing the string first, or copying in
    // the wrong direction, would destroy the text before it is read.
    s = s.c_str() + 3;  // a tail of its own text
    EXPECT_STREQ(s.c_str(), "def");
    EXPECT_EQ(s.Length(), 3);
    s = s.c_str();
    EXPECT_STREQ(s.c_str(), "def");
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    OrvoString longText("a text that is longer than twenty characters");
    s = longText;
    EXPECT_STREQ(s.c_str(), longText.c_str());
    // The same overlap again with a text too long for the inline buffer; skipping "a " leaves the
    // rest.
    s = s.c_str() + 2;
    EXPECT_STREQ(s.c_str(), "text that is longer than twenty characters");
    s = 'z';
    EXPECT_STREQ(s.c_str(), "z");
    OrvoString moved(static_cast<OrvoString&&>(longText));
    // The source of a move is expected to be empty, not merely valid.
    EXPECT_TRUE(longText.IsEmpty());
    EXPECT_EQ(moved.Length(), 44);
    OrvoWString w(u"abcdef");
    w = w.c_str() + 3;
    EXPECT_TRUE(w == u"def");
}

TEST(OrvoString, AppendInsertAndPaths) {
    OrvoString s("ab");
    // The count is an upper limit: 2 takes "cd", 10 stops at the end of "xy", and a count of 0 or
    // a null text adds nothing.
    s.Append("cdef", 2);
    s.Append("xy", 10);
    s.Append(static_cast<const char*>(nullptr));
    s.Append("zz", 0);
    EXPECT_STREQ(s.c_str(), "abcdxy");
    // Appending values formats them differently from constructing with them: true becomes "true"
    // rather than "1", and 1.5f keeps all six decimals.
    s += 12;
    s += 7u;
    s += true;
    s += 1.5f;
    EXPECT_STREQ(s.c_str(), "abcdxy127true1.500000");
    s = "hello";
    s.Insert("XY", 2);
    // The position is clamped to the text, so -4 inserts at the front and 100 at the end.
    s.Insert("<", -4);
    s.Insert('>', 100);
    EXPECT_STREQ(s.c_str(), "<heXYllo>");
    s.Append(s.c_str());  // its own text, growing past the inline buffer
    EXPECT_STREQ(s.c_str(), "<heXYllo><heXYllo>");
    // This takes the text from 18 to 36 characters, more than 32 units can hold, so the storage
    // grows while the argument still points into the old text. That text must be read before the
    // old block goes.
    s.Append(s.c_str());
    EXPECT_STREQ(s.c_str(), "<heXYllo><heXYllo><heXYllo><heXYllo>");

    struct PathCase {
        const char* base;
        const char* add;
        const char* expected;
    };
    // Backslashes become slashes, and one slash joins the two parts when the base is not empty. A
    // single leading slash of the added part is dropped, so "//x" keeps one. An empty or null
    // addition leaves the base without a trailing slash.
    const PathCase paths[] = {{"", "a\\b", "a/b"},       {"root", "/sub\\x", "root/sub/x"},
                              {"root/", "/x", "root/x"}, {"root", "", "root"},
                              {"root", nullptr, "root"}, {"", "//x", "/x"}};
    for (const PathCase& p : paths) {
        OrvoString path(p.base);
        path.AppendPath(p.add);
        EXPECT_STREQ(path.c_str(), p.expected) << p.base;
    }
    EXPECT_STREQ((OrvoString("a") + "b" + OrvoString("c") + 'd').c_str(), "abcd");
    EXPECT_STREQ(("x" + OrvoString("y")).c_str(), "xy");
}

TEST(OrvoString, Comparisons) {
    struct Case {
        const char* a;
        const char* b;
        int cmp, icmp, icmpPath;
    };
    // Case is folded to lower: '_' (95) sorts before 'a' (97) but would sort after 'A' (65). The
    // path comparison treats both slashes as equal and puts a file after a subfolder of the same
    // folder, so "dir/file" follows "dir/sub/f" although 'f' comes before 's'.
    const Case cases[] = {
        {"abc", "abc", 0, 0, 0},    {"a", "\xC3", 1, 1, 1},
        {"ABC", "abd", -1, -1, -1}, {"_", "a", -1, -1, -1},
        {"a/b", "a\\B", -1, -1, 0}, {"ab/x", "abc", -1, -1, -1},
        {"abc", "ab/x", 1, 1, 1},   {"Zeta", "alpha", -1, 1, 1},
        {"", "a", -1, -1, -1},      {"dir/file", "dir/sub/f", -1, -1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrvoString::Cmp(c.a, c.b), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(OrvoString(c.a).Compare(OrvoString(c.b)), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(OrvoString::ICmp(c.a, c.b), c.icmp) << c.a << " " << c.b;
        EXPECT_EQ(OrvoString::ICmpPath(c.a, c.b), c.icmpPath) << c.a << " " << c.b;
    }
    EXPECT_EQ(OrvoString::Cmpn("abcX", "abcY", 3), 0);
    EXPECT_EQ(OrvoString::ICmpn("ABcX", "abCY", 3), 0);
    EXPECT_EQ(OrvoString("Texture.dds").ICmpPrefix("TEX"), 0);
    EXPECT_EQ(OrvoString("Texture.dds").CmpPrefix("TEX"), 1);
    EXPECT_EQ(OrvoString("Data\\Tex\\a").ICmpPrefixPath("data/tex"), 0);
    // Wide units compare unsigned.
    EXPECT_EQ(OrvoWString::Cmp(u"a", u"\u00C3"), -1);
    EXPECT_EQ(OrvoWString::ICmpPath(u"A\\b", u"a/B"), 0);

    // The ordered map needs operator< and the unordered one needs std::hash and operator==. "b"
    // goes in first, so finding "a" at the front proves the ordering.
    std::map<OrvoString, int> byName;
    byName[OrvoString("b")] = 2;
    byName[OrvoString("a")] = 1;
    EXPECT_EQ(byName.begin()->second, 1);
    std::unordered_map<OrvoString, int> byHash;
    byHash[OrvoString("x/y")] = 3;
    EXPECT_EQ(byHash.count(OrvoString("x/y")), 1u);
    EXPECT_EQ(byHash.count(OrvoString("x/z")), 0u);
    EXPECT_TRUE(OrvoString("abc") == "abc");
    EXPECT_TRUE(OrvoString("abc") != OrvoString("abd"));
}

TEST(OrvoString, HashesAndClasses) {
    // Each character is multiplied by 119 plus its index and the products are added: 97 * 119 + 98
    // * 120 = 23303.
    EXPECT_EQ(OrvoString::Hash("ab"), 'a' * 119 + 'b' * 120);
    EXPECT_EQ(OrvoString::Hash("\xFF"), -119);  // signed characters
    EXPECT_EQ(OrvoString::IHash("AbC"), OrvoString::Hash("abc"));
    EXPECT_EQ(OrvoString::Hash("abcdef", 2), OrvoString::Hash("ab"));
    EXPECT_EQ(OrvoWString::Hash(u"ab"), OrvoString::Hash("ab"));
    EXPECT_EQ(OrvoString::Hash(77), 77);

    EXPECT_TRUE(OrvoString::CharIsLower(0xE9));
    // As a signed char 0xE9 is -23. It must be classed like 233 above, because characters taken
    // from signed text arrive negative.
    EXPECT_TRUE(OrvoString::CharIsLower(static_cast<signed char>(0xE9)));
    EXPECT_FALSE(OrvoString::CharIsLower('A'));
    EXPECT_TRUE(OrvoString::CharIsUpper(0xC0));
    EXPECT_TRUE(OrvoString::CharIsAlpha(0xFF));
    EXPECT_FALSE(OrvoString::CharIsPrintable(0xA0));
    EXPECT_TRUE(OrvoString::CharIsNewLine(11));
    EXPECT_FALSE(OrvoWString::CharIsLower(0xE9));  // C locale
    struct Numeric {
        const char* text;
        bool numeric;
    };
    // One leading minus and one point are allowed, and an empty text counts as numeric, so callers
    // that need a digit must check for emptiness themselves.
    const Numeric numbers[] = {{"", true}, {"-12.5", true}, {"1.2.3", false}, {"12a", false}, {"--1", false}};
    for (const Numeric& n : numbers) EXPECT_EQ(OrvoString::IsNumeric(n.text), n.numeric) << n.text;
    EXPECT_TRUE(OrvoString("aB").HasUpper());
    EXPECT_FALSE(OrvoString::HasLower(nullptr));
}

TEST(OrvoString, BoundedHelpers) {
    char buffer[8];
    OrvoString::Copynz(buffer, "abcdefghij", sizeof(buffer));
    EXPECT_STREQ(buffer, "abcdefg");
    OrvoString::Copynz(buffer, "ab", sizeof(buffer));
    OrvoString::Append(buffer, sizeof(buffer), "cdefghij");
    EXPECT_STREQ(buffer, "abcdefg");
    // snPrintf returns the length the whole text would have had, 9 for "12345-xyz", even though 7
    // characters and the terminator are all that fit.
    EXPECT_EQ(OrvoString::snPrintf(buffer, sizeof(buffer), "%d-%s", 12345, "xyz"), 9);
    EXPECT_STREQ(buffer, "12345-x");
    va_list none;
    // vsnPrintf takes a va_list, so a variadic lambda is needed to make one. Unlike snPrintf it
    // reports a cut text as -1, but still terminates the buffer.
    auto vs = [&](const char* format, ...) {
        va_start(none, format);
        int n = OrvoString::vsnPrintf(buffer, sizeof(buffer), format, none);
        va_end(none);
        return n;
    };
    EXPECT_EQ(vs("%s", "toolongtext"), -1);
    EXPECT_STREQ(buffer, "toolong");
    EXPECT_EQ(vs("%d", 42), 2);
}

TEST(OrvoString, Utf8AndUtf16) {
    // The text has sequences of one, two, three and four bytes. The last character lies above
    // U+FFFF and becomes a surrogate pair, so 15 bytes turn into 10 units and must come back
    // unchanged.
    const OrvoString text("h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80");
    const OrvoWString wide = text.ToWString();
    const OrvoWString expected(u"h\u00E9llo \u20AC \U0001F600");
    EXPECT_TRUE(wide == expected);
    EXPECT_STREQ(wide.ToString().c_str(), text.c_str());
    struct Bad {
        const char* utf8;
        const char16_t* utf16;
    };
    // A sequence cut short gives one replacement character, so E2 82 before 'A' yields one and
    // keeps the 'A'. The overlong C0 AF and the encoded surrogate ED A0 80 give one for each byte.
    // Some literals are split because a following 'b' or 'A' would be read as part of the hex
    // escape.
    const Bad bad[] = {{"a\xFF"
                        "b",
                        u"a\uFFFDb"},
                       {"\xC3", u"\uFFFD"},
                       {"\xC0\xAF", u"\uFFFD\uFFFD"},
                       {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                       {"\xE2\x82"
                        "A",
                        u"\uFFFDA"}};
    for (const Bad& b : bad) EXPECT_TRUE(OrvoString(b.utf8).ToWString() == b.utf16) << b.utf8;
    // 0xD800 must be followed by a low surrogate. Here 'y' follows, so the lone unit becomes
    // U+FFFD, written as EF BF BD, and the 'y' must not be swallowed.
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_STREQ(OrvoWString(lone).ToString().c_str(), "x\xEF\xBF\xBDy");
    EXPECT_TRUE(OrvoString().ToWString().IsEmpty());
}

}  // namespace
