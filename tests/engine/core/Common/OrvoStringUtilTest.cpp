/*
 * Checks the free-standing string helpers and the converter between strings and values, mostly
 * with tables of inputs and expected results. The pattern and splitting tables record the exact
 * matching rules, including cases where a general wildcard matcher or tokenizer would answer
 * differently. Other checks start from filled output strings or pass a position past the end,
 * which fixes what callers find in the outputs.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Common/OrvoStringUtil.h"

namespace {

TEST(OrvoStringUtil, Match) {
    struct Case {
        const char* text;
        const char* pattern;
        bool caseSensitive;
        bool matches;
    };
    // A '*' runs to the first place where the next pattern character occurs and is never tried
    // again further on. For "a.b.ovs" it stops at the first '.', and then 'o' meets 'b'. In
    // "abcbc" the pattern "a*bc" is used up with "bc" left over. A final '*' takes the rest, and
    // '?' is an ordinary character.
    const Case cases[] = {
        {"abc.OVS", "*.ovs", false, true},
        {"abc.OVS", "*.ovs", true, false},
        {"a.b.ovs", "*.ovs", true, false},  // the '*' stops at the first '.'
        {"", "*", true, false},
        {"abc", "*", true, true},
        {"abc", "a*", true, true},
        {"abc", "abc*", true, false},  // the text is used up before the '*'
        {"", "", true, true},
        {"", "a", true, false},
        {"abc", "", true, false},
        {"abc", "a*c", true, true},
        {"abcbc", "a*bc", true, false},
        {"texture.dds", "*.d*s", true, true},
        {"x.ovs.bak", "*.ovs", true, false},
        {"Mesh/A.OVM", "mesh/*.ovm", false, true},
        {"a?c", "a?c", true, true},
        {"abc", "a?c", true, false},
        {"aaa", "**a", true, false},
        // The archives' own pattern: every path with a '.' somewhere, none without.
        {"models/char/a.ovm", "*.*", false, true},
        {"models/v1.2/readme", "*.*", false, true},
        {"models/readme", "*.*", false, false},
        {"Models/Char/A.ovm", "models/*.*", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrvoStringUtil::Match(OrvoString(c.text), OrvoString(c.pattern), c.caseSensitive),
                  c.matches)
            << "'" << c.text << "' against '" << c.pattern << "'";
    }
}

// Turns the pieces into standard strings so that whole lists can be compared and printed by one
// EXPECT_EQ.
std::vector<std::string> Pieces(const OrvoStringVector& pieces) {
    std::vector<std::string> out;
    for (const OrvoString& piece : pieces) out.push_back(piece.c_str());
    return out;
}

TEST(OrvoStringUtil, Split) {
    struct Case {
        const char* text;
        const char* delimiters;
        unsigned int maxSplits;
        std::vector<std::string> pieces;
    };
    // Runs of the delimiter count as one and leading ones give no piece, but a trailing one gives
    // a single empty piece. In the rows with several delimiters only the first of them splits, so
    // "v;x" stays whole. A maximum of 2 leaves "c,d" as the remainder, and 0 sets no limit.
    const Case cases[] = {
        {"a  b", " ", 0, {"a", "b"}},
        {"  a", " ", 0, {"a"}},
        {"a b ", " ", 0, {"a", "b", ""}},
        {"1 2\t3", "\t\n ", 0, {"1 2", "3"}},
        {"a,b,c,d", ",", 2, {"a", "b", "c,d"}},
        {"", ",", 0, {}},
        {"abc", "", 0, {"abc"}},
        {"k=v;x=y", "=;", 0, {"k", "v;x", "y"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pieces(OrvoStringUtil::Split(OrvoString(c.text), OrvoString(c.delimiters), c.maxSplits)),
                  c.pieces)
            << c.text;
    }
    const OrvoWStringVector wide = OrvoStringUtil::Split(OrvoWString(u"\u00E9 f"), OrvoWString(u" "));
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_TRUE(wide[0] == u"\u00E9");
}

TEST(OrvoStringUtil, TrimCaseAndHashes) {
    OrvoString s(" \t x \r\n");
    // Spaces, tabs and '\r' are trimmed but '\n' is not, so the final '\n' also protects the space
    // and the '\r' in front of it.
    OrvoStringUtil::Trim(s);
    EXPECT_STREQ(s.c_str(), "x \r\n");
    s = "\r \t y\t \r";
    // The two flags choose the left and the right end, so this call leaves the start of the text
    // alone.
    OrvoStringUtil::Trim(s, false, true);
    EXPECT_STREQ(s.c_str(), "\r \t y");
    OrvoStringUtil::Trim(s, true, false);
    EXPECT_STREQ(s.c_str(), "y");
    s = "MiXeD";
    OrvoStringUtil::LowerCase(s);
    EXPECT_STREQ(s.c_str(), "mixed");

    EXPECT_EQ(OrvoStringUtil::Hash("ab"), unsigned('a' * 119 + 'b' * 120));
    // The sum is the same as in OrvoString::Hash, with the negative result wrapped into unsigned.
    EXPECT_EQ(OrvoStringUtil::Hash("\xFF"), unsigned(-119));
    EXPECT_EQ(OrvoStringUtil::IHash(OrvoString("AB")), OrvoStringUtil::Hash("ab"));
    EXPECT_EQ(OrvoStringUtil::Hash("abc", 2u), OrvoStringUtil::Hash("ab"));
    EXPECT_EQ(OrvoStringUtil::IHash("ABc", 2u), OrvoStringUtil::Hash("ab"));
}

TEST(OrvoStringUtil, PathPieces) {
    struct Case {
        const char *path, *dir, *name, *ext;
    };
    // Only '/' separates folders here, so "a\\b.x" is all name. The folder part keeps its final
    // slash, and the extension follows the last point.
    const Case cases[] = {{"a/b/c.tar.gz", "a/b/", "c.tar.gz", "gz"},
                          {"plain", "", "plain", ""},
                          {"dir/", "dir/", "", ""},
                          {"a\\b.x", "", "a\\b.x", "x"}};
    for (const Case& c : cases) {
        // The outputs start with old text to show that an empty result really clears them.
        OrvoString dir("junk"), name("junk"), ext("junk");
        OrvoStringUtil::SplitPath(OrvoString(c.path), dir, name);
        OrvoStringUtil::GetExtName(OrvoString(c.path), ext);
        EXPECT_STREQ(dir.c_str(), c.dir) << c.path;
        EXPECT_STREQ(name.c_str(), c.name) << c.path;
        EXPECT_STREQ(ext.c_str(), c.ext) << c.path;
    }
    OrvoString before, after;
    // The character at the given position is dropped and the text is divided around it. A position
    // past the end puts the whole text in the first part and must clear the second, which still
    // holds "value" from this call.
    OrvoStringUtil::ParseName(OrvoString("name:value"), before, after, 4);
    EXPECT_STREQ(before.c_str(), "name");
    EXPECT_STREQ(after.c_str(), "value");
    OrvoStringUtil::ParseName(OrvoString("abc"), before, after, 10);
    EXPECT_STREQ(before.c_str(), "abc");
    EXPECT_STREQ(after.c_str(), "");

    OrvoString rest;
    EXPECT_TRUE(OrvoStringUtil::FrontSubStr(OrvoString("Render/x.dll"), OrvoString("Render/"), rest));
    EXPECT_STREQ(rest.c_str(), "x.dll");
    // The prefix is compared with regard to case, and a text shorter than the prefix is no match.
    EXPECT_FALSE(OrvoStringUtil::FrontSubStr(OrvoString("render/x"), OrvoString("Render/"), rest));
    EXPECT_FALSE(OrvoStringUtil::FrontSubStr(OrvoString("Ren"), OrvoString("Render/"), rest));

    int positions[4] = {-1, -1, -1, -1};
    // The slashes are at 0, 2, 5 and 7. The leading one is not counted, which leaves three.
    EXPECT_EQ(OrvoStringUtil::SetDirLayerPos(OrvoString("/a/bc/d/"), positions), 3);
    EXPECT_EQ(positions[0], 2);
    EXPECT_EQ(positions[1], 5);
    EXPECT_EQ(positions[2], 7);
    int two[2] = {-1, -1};
    // All four slashes are counted although only the first two positions are stored, so the result
    // can be larger than the array and must not be used as its filled size.
    EXPECT_EQ(OrvoStringUtil::SetDirLayerPos(OrvoString("a/b/c/d/e"), two, 2), 4);
    EXPECT_EQ(two[1], 3);
}

TEST(OrvoStringConverter, FromText) {
    struct IntCase {
        const char* text;
        int value;
    };
    // Only a lower-case "0x" starts a hexadecimal number; "0X1F" is read as decimal and ends at
    // the 'X', giving 0. Reading stops at the first character that does not belong, and 0xffffffff
    // wraps to -1.
    const IntCase ints[] = {{"0x1F", 31},  {"0X1F", 0}, {"-42", -42},
                            {"12abc", 12}, {"", 0},     {"0xffffffff", -1}};
    for (const IntCase& c : ints)
        EXPECT_EQ(OrvoStringConverter::ToInt(OrvoString(c.text)), c.value) << c.text;
    EXPECT_EQ(OrvoStringConverter::ToUInt(OrvoString("4000000000")), 4000000000u);
    EXPECT_FLOAT_EQ(OrvoStringConverter::ToFloat(OrvoString("2.5e1")), 25.0f);
    EXPECT_FLOAT_EQ(OrvoStringConverter::ToFloat(OrvoString("junk")), 0.0f);
    for (const char* yes : {"true", "yes"}) EXPECT_TRUE(OrvoStringConverter::ToBool(OrvoString(yes)));
    // Only the exact lower-case words "true" and "yes" count as true, so "1" gives false.
    for (const char* no : {"True", "1", "YES", ""}) EXPECT_FALSE(OrvoStringConverter::ToBool(OrvoString(no)));
    int target = 0;
    // A pointer written as text must read back as the same address.
    EXPECT_EQ(OrvoStringConverter::ToPointer(OrvoStringConverter::ToString(static_cast<void*>(&target))),
              &target);
    EXPECT_EQ(OrvoStringConverter::ToPointer(OrvoString("nothing")), nullptr);
}

TEST(OrvoStringConverter, ToText) {
    EXPECT_STREQ(OrvoStringConverter::ToString(1.5f).c_str(), "1.5");
    EXPECT_STREQ(OrvoStringConverter::ToString(1.0f / 3.0f, 3).c_str(), "0.333");
    // The precision counts significant digits, six unless given, so seven digits before the point
    // switch to exponent form.
    EXPECT_STREQ(OrvoStringConverter::ToString(1234567.0f).c_str(), "1.23457e+06");
    // The width is filled on the left: "2.5" has three characters and gets three '*' to reach 6.
    EXPECT_STREQ(OrvoStringConverter::ToString(2.5f, 6, 6, '*').c_str(), "***2.5");
    EXPECT_STREQ(OrvoStringConverter::ToString(42, 5, '0').c_str(), "00042");
    EXPECT_STREQ(OrvoStringConverter::ToString(-7).c_str(), "-7");
    EXPECT_STREQ(OrvoStringConverter::ToString(7u, 3).c_str(), "  7");
    // Booleans are written as words that ToBool can read back, unlike the "1" and "0" of the
    // OrvoString constructor.
    EXPECT_STREQ(OrvoStringConverter::ToString(true).c_str(), "true");
    EXPECT_STREQ(OrvoStringConverter::ToString(false).c_str(), "false");
}

}  // namespace
