/*
 * Checks conversion between UTF-8 and UTF-16 in both directions, with the length queries compared
 * against the converted text. Ill-formed input never stops a conversion: each bad piece becomes
 * U+FFFD, and IsValidUtf8 is the way to learn that the source was bad. The growing-string forms
 * are tested on tables of edge cases and on every scalar value, the fixed-buffer forms on where
 * they cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TextCodec.h"

using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
    bool valid;
};

// The replacement character U+FFFD, as one UTF-16 unit.
const char16_t R = 0xFFFD;

// Building from single units allows lone surrogates and embedded zeros, which a literal could not
// carry through.
std::u16string U(std::initializer_list<char16_t> units) {
    return std::u16string(units);
}

// A sequence that breaks off after a well-formed start gives one replacement: E2 82 at the end
// becomes one. A byte that cannot continue its lead is judged afresh: in E0 80 AF, 80 may not
// follow E0, so all three bytes are replaced singly.
TEST(TextCodec, Utf8ToUtf16ReplacesEachIllFormedPiece) {
    const Utf8Case cases[] = {
        {"empty", "", U({}), true},
        {"ascii", "Az~", u"Az~", true},
        {"two bytes", "\xC3\xA9", U({0xE9}), true},
        {"three bytes", "\xE2\x82\xAC", U({0x20AC}), true},
        {"four bytes", "\xF0\x9F\x98\x80", U({0xD83D, 0xDE00}), true},
        {"largest scalar", "\xF4\x8F\xBF\xBF", U({0xDBFF, 0xDFFF}), true},
        {"U+FFFF", "\xEF\xBF\xBF", U({0xFFFF}), true},
        {"byte order mark kept",
         "\xEF\xBB\xBF"
         "a",
         U({0xFEFF, 'a'}), true},
        {"embedded zero", std::string("a\0b", 3), U({'a', 0, 'b'}), true},
        {"replacement itself", "\xEF\xBF\xBD", U({R}), true},
        {"stray continuation",
         "a\x80"
         "b",
         U({'a', R, 'b'}), false},
        {"two stray continuations", "\x80\xBF", U({R, R}), false},
        {"overlong two bytes", "\xC0\xAF", U({R, R}), false},
        {"overlong C1", "\xC1\xBF", U({R, R}), false},
        {"overlong three bytes", "\xE0\x80\xAF", U({R, R, R}), false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", U({R, R, R, R}), false},
        {"encoded surrogate", "\xED\xA0\x80", U({R, R, R}), false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U({R, R, R, R}), false},
        {"F5 lead", "\xF5\x80", U({R, R}), false},
        {"FF byte", "\xFF", U({R}), false},
        {"truncated two at end", "a\xC2", U({'a', R}), false},
        {"truncated three at end", "\xE2\x82", U({R}), false},
        {"truncated four at end", "\xF0\x9F\x98", U({R}), false},
        {"truncated before ascii",
         "\xE2\x82"
         "A",
         U({R, 'A'}), false},
        {"truncated before new lead", "\xF0\x9F\xC3\xA9", U({R, 0xE9}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(platform::Utf16LengthOfUtf8(c.utf8), c.utf16.size());
        // A U+FFFD in the output does not prove bad input, since EF BF BD is its valid encoding;
        // validity has to be asked separately.
        EXPECT_EQ(platform::IsValidUtf8(c.utf8), c.valid);
        // Only valid input can be compared after the way back, because replacement loses the
        // original bytes.
        if (c.valid) {
            EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
        }
    }
}

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

TEST(TextCodec, Utf16ToUtf8ReplacesLoneSurrogates) {
    const std::string r = "\xEF\xBF\xBD";
    // A high surrogate pairs only with a low one directly after it. In D800 D801 DC01 the first is
    // replaced, and the other two give 0x10000 + (1 << 10) + 1 = U+10401, encoded as F0 90 90 81.
    const Utf16Case cases[] = {
        {"one-byte edge", U({0x7F}), "\x7F"},
        {"two-byte edges", U({0x80, 0x7FF}), "\xC2\x80\xDF\xBF"},
        {"three-byte edges", U({0x800, 0xFFFF}), "\xE0\xA0\x80\xEF\xBF\xBF"},
        {"pair", U({0xD800, 0xDC00}), "\xF0\x90\x80\x80"},
        {"lone high at end", U({'a', 0xD800}), "a" + r},
        {"lone high before text", U({0xDBFF, 'b'}), r + "b"},
        {"lone low", U({0xDC00}), r},
        {"reversed pair", U({0xDC00, 0xD800}), r + r},
        {"two highs then low", U({0xD800, 0xD801, 0xDC01}), r + "\xF0\x90\x90\x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(platform::Utf8LengthOfUtf16(c.utf16), c.utf8.size());
    }
}

TEST(TextCodec, BoundedConversionsKeepWholeCharactersAndTerminate) {
    char16_t wide[8];
    bool cut = false;
    // "a" + euro + smiley needs 1 + 1 + 2 units.
    const std::string text = "a\xE2\x82\xAC\xF0\x9F\x98\x80";
    struct {
        std::size_t capacity;
        std::size_t units;
        bool truncated;
    } const wideCases[] = {{1, 0, true}, {2, 1, true}, {4, 2, true}, {5, 4, false}, {8, 4, false}};
    for (const auto& c : wideCases) {
        SCOPED_TRACE(c.capacity);
        // The non-zero filler shows that the terminator was written and not merely left over.
        std::fill(std::begin(wide), std::end(wide), char16_t(0x1234));
        EXPECT_EQ(platform::Utf8ToUtf16(text, wide, c.capacity, &cut), c.units);
        EXPECT_EQ(cut, c.truncated);
        EXPECT_EQ(wide[c.units], 0);
        EXPECT_EQ(std::u16string(wide, c.units), Utf8ToUtf16(text).substr(0, c.units));
    }
    wide[0] = 0x1234;
    EXPECT_EQ(platform::Utf8ToUtf16(text, wide, 0, &cut), 0u);
    EXPECT_TRUE(cut);
    EXPECT_EQ(wide[0], 0x1234);  // nothing written without room

    char narrow[16];
    const std::u16string wtext = U({'a', 0x20AC, 0xD83D, 0xDE00});
    struct {
        std::size_t capacity;
        std::size_t bytes;
        bool truncated;
    } const narrowCases[] = {{2, 1, true}, {4, 1, true}, {5, 4, true}, {8, 4, true}, {9, 8, false}};
    for (const auto& c : narrowCases) {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(platform::Utf16ToUtf8(wtext, narrow, c.capacity, &cut), c.bytes);
        EXPECT_EQ(cut, c.truncated);
        EXPECT_EQ(narrow[c.bytes], 0);
        EXPECT_EQ(std::string(narrow, c.bytes), text.substr(0, c.bytes));
    }
}

// All scalars go into one pair of strings, so the conversions also have to find each character's
// boundaries between its neighbours.
TEST(TextCodec, EveryScalarValueRoundTrips) {
    std::string utf8;
    std::u16string utf16;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not scalar values and would come back as U+FFFD, as the end of this test
        // shows.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        platform::AppendUtf8(utf8, cp);
        platform::AppendUtf16(utf16, cp);
    }
    EXPECT_TRUE(platform::IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(platform::Utf16LengthOfUtf8(utf8), utf16.size());
    EXPECT_EQ(platform::Utf8LengthOfUtf16(utf16), utf8.size());

    std::string replaced;
    platform::AppendUtf8(replaced, 0xD800);
    platform::AppendUtf8(replaced, 0x110000);
    EXPECT_EQ(replaced, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
