/*
 * Checks searching, stripping, path editing, substrings, replacement and formatted output, mostly
 * through tables of input and expected text. Where an operation edits a string in place, the table
 * holds a function pointer and one loop applies it to a fresh string for each row. Several checks
 * use one string as both source and destination, so those methods must not clear their output
 * before reading the input. The formatting checks also fix return values and how long the buffers
 * behind va stay valid.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/OrvoString.h"

namespace {

TEST(OrvoStringText, Search) {
    const OrvoString s("abcabc");
    EXPECT_EQ(s.Find('c'), 2);
    EXPECT_EQ(s.Find('c', 3), 5);
    // From position 3 on, the next 'c' is at 5, beyond the end given as 4.
    EXPECT_EQ(s.Find('c', 3, 4), -1);
    EXPECT_EQ(s.RFind('a'), 3);
    EXPECT_EQ(s.RFind('z'), -1);
    // An end of -1 means the whole text is searched.
    EXPECT_EQ(OrvoString::FindChar("abc", 'c', 0, -1), 2);
    EXPECT_EQ(s.Find("CA", false), 2);
    EXPECT_EQ(s.Find("CA", true), -1);
    EXPECT_EQ(s.Find("bc", true, 2), 4);
    // The match at 4 would end at 6. The whole of the searched text has to fit before the end
    // position, not just its first character.
    EXPECT_EQ(s.Find("bc", true, 2, 5), -1);  // must end by position 5
    EXPECT_EQ(OrvoString::FindText("abc", "abcd"), -1);
    EXPECT_EQ(OrvoWString(u"x\u00E9y").Find(u"\u00E9y"), 1);

    EXPECT_TRUE(OrvoString::CheckExtension("atxt", ".txt"));
    EXPECT_TRUE(OrvoString::CheckExtension("a.TXT", ".txt"));
    EXPECT_FALSE(OrvoString::CheckExtension("a.tx", ".txt"));
}

TEST(OrvoStringText, StrippingAndCase) {
    struct Case {
        const char* text;
        void (*op)(OrvoString&);
        const char* expected;
    };
    // Strip removes repeated matches, and an empty argument must change nothing, as it would match
    // forever. The bytes of "\xC3\xA9" are negative as signed characters and must not pass for
    // whitespace. Quotes go only when the text starts with one. Case conversion leaves bytes
    // outside ASCII alone, which keeps UTF-8 sequences whole.
    const Case cases[] = {
        {"xxaxx", [](OrvoString& s) { s.StripLeading('x'); }, "axx"},
        {"xxaxx", [](OrvoString& s) { s.StripTrailing('x'); }, "xxa"},
        {"xxaxx", [](OrvoString& s) { s.Strip('x'); }, "a"},
        {"ababXab", [](OrvoString& s) { s.StripLeading("ab"); }, "Xab"},
        {"ababXabab", [](OrvoString& s) { s.Strip("ab"); }, "X"},
        {"abc", [](OrvoString& s) { s.Strip(""); }, "abc"},
        {"a \t\r\n", [](OrvoString& s) { s.StripTrailingWhitespace(); }, "a"},
        {"caf\xC3\xA9", [](OrvoString& s) { s.StripTrailingWhitespace(); }, "caf\xC3\xA9"},
        {"\"quoted\"", [](OrvoString& s) { s.StripQuotes(); }, "quoted"},
        {"\"open", [](OrvoString& s) { s.StripQuotes(); }, "open"},
        {"plain\"", [](OrvoString& s) { s.StripQuotes(); }, "plain\""},
        {"MiXeD \xC3\x89", [](OrvoString& s) { s.ToLower(); }, "mixed \xC3\x89"},
        {"MiXeD", [](OrvoString& s) { s.ToUpper(); }, "MIXED"},
    };
    for (const Case& c : cases) {
        OrvoString s(c.text);
        c.op(s);
        EXPECT_STREQ(s.c_str(), c.expected) << c.text;
    }
    OrvoString once("prefix.body.suffix");
    EXPECT_TRUE(once.StripLeadingOnce("prefix."));
    // The first call has removed the prefix, so the second finds none, returns false and leaves
    // the text as it is.
    EXPECT_FALSE(once.StripLeadingOnce("prefix."));
    EXPECT_TRUE(once.StripTrailingOnce(".suffix"));
    EXPECT_STREQ(once.c_str(), "body");
    EXPECT_EQ(OrvoString::ToUpper('q'), 'Q');
}

TEST(OrvoStringText, Paths) {
    struct Case {
        const char* text;
        void (*op)(OrvoString&);
        const char* expected;
    };
    // StripFileExtension cuts at the last point of the whole text, StripAbsoluteFileExtension at
    // the first. SetFileExtension takes the extension with or without its point. The Default calls
    // act only when something is missing: an extension, or a leading slash. StripFilename also
    // removes the separator before the name.
    const Case cases[] = {
        {"a\\b\\c", [](OrvoString& s) { s.BackSlashesToSlashes(); }, "a/b/c"},
        {"dir.v2/file.tar.gz", [](OrvoString& s) { s.StripFileExtension(); }, "dir.v2/file.tar"},
        {"dir.v2/file", [](OrvoString& s) { s.StripFileExtension(); }, "dir"},
        {"file.tar.gz", [](OrvoString& s) { s.StripAbsoluteFileExtension(); }, "file"},
        {"file.txt", [](OrvoString& s) { s.SetFileExtension("dds"); }, "file.dds"},
        {"file", [](OrvoString& s) { s.SetFileExtension(".dds"); }, "file.dds"},
        {"file", [](OrvoString& s) { s.DefaultFileExtension("xml"); }, "file.xml"},
        {"file.ovs", [](OrvoString& s) { s.DefaultFileExtension("xml"); }, "file.ovs"},
        {"tex.dds", [](OrvoString& s) { s.DefaultPath("data/"); }, "data/tex.dds"},
        {"/tex.dds", [](OrvoString& s) { s.DefaultPath("data/"); }, "/tex.dds"},
        {"a/b\\c.txt", [](OrvoString& s) { s.StripFilename(); }, "a/b"},
        {"c.txt", [](OrvoString& s) { s.StripFilename(); }, ""},
        {"a/b\\c.txt", [](OrvoString& s) { s.StripPath(); }, "c.txt"},
    };
    for (const Case& c : cases) {
        OrvoString s(c.text);
        c.op(s);
        EXPECT_STREQ(s.c_str(), c.expected) << c.text;
    }
    struct Extract {
        const char* text;
        const char *path, *name, *base, *ext;
    };
    // The path keeps its final separator. The base ends at the first point of the name and the
    // extension starts after the last point of the text, so "c.tar.gz" gives "c" and "gz". A
    // separator at the very end stays with the name, as in "b/".
    const Extract extracts[] = {
        {"a/b\\c.tar.gz", "a/b\\", "c.tar.gz", "c", "gz"},
        {"a/b/", "a/b/", "b/", "b/", ""},
        {"plain", "", "plain", "plain", ""},
        {"x.y/z", "x.y/", "z", "z", "y/z"},
        {"", "", "", "", ""},
    };
    for (const Extract& e : extracts) {
        // The same output string serves all four calls, so each must replace what the one before
        // left there.
        OrvoString s(e.text), out;
        s.ExtractFilePath(out);
        EXPECT_STREQ(out.c_str(), e.path) << e.text;
        s.ExtractFileName(out);
        EXPECT_STREQ(out.c_str(), e.name) << e.text;
        s.ExtractFileBase(out);
        EXPECT_STREQ(out.c_str(), e.base) << e.text;
        s.ExtractFileExtension(out);
        EXPECT_STREQ(out.c_str(), e.ext) << e.text;
    }
    OrvoString self("dir/name.ext");
    // The output is the string being read, so the name has to be found and copied before the old
    // text is overwritten.
    self.ExtractFileName(self);
    EXPECT_STREQ(self.c_str(), "name.ext");
    self.ExtractFileBase(self);
    EXPECT_STREQ(self.c_str(), "name");
    self = "a.b";
    self.ExtractFileExtension(self);
    EXPECT_STREQ(self.c_str(), "b");
    self = "dir/x";
    self.ExtractFilePath(self);
    EXPECT_STREQ(self.c_str(), "dir/");
    EXPECT_STREQ(self.Mid(1, 2, self), "ir");
    EXPECT_STREQ(self.c_str(), "ir");
    OrvoString media;
    OrvoString::StripMediaName("Data\\Tex.DDS", media);
    EXPECT_STREQ(media.c_str(), "data/tex");
    // The hash ignores case, the kind of slash and the extension, so two spellings of one file
    // land in the same place. The checks below keep it within 0 to 1023.
    EXPECT_EQ(OrvoString("Data\\Tex.dds").FileNameHash(), OrvoString("data/tex").FileNameHash());
    EXPECT_GE(OrvoString("some/long/path/name").FileNameHash(), 0);
    EXPECT_LT(OrvoString("some/long/path/name").FileNameHash(), 1024);
}

TEST(OrvoStringText, SubStringsAndReplace) {
    const OrvoString abc("abc");
    OrvoString dest("old");
    // A start past the end or a count of zero returns null and empties the destination, so the old
    // text cannot be taken for a result. A count that is too large is cut to what is left.
    EXPECT_EQ(abc.Mid(5, 3, dest), nullptr);
    EXPECT_TRUE(dest.IsEmpty());
    EXPECT_EQ(abc.Mid(1, 0, dest), nullptr);
    EXPECT_STREQ(abc.Mid(1, 10, dest), "bc");
    EXPECT_STREQ(abc.Mid(1, 1).c_str(), "b");
    EXPECT_STREQ(abc.Left(2).c_str(), "ab");
    EXPECT_STREQ(abc.Right(2).c_str(), "bc");
    EXPECT_STREQ(abc.Right(7).c_str(), "abc");
    EXPECT_STREQ(OrvoWString(u"wide").Mid(1, 2).ToString().c_str(), "id");

    struct Case {
        const char *text, *from, *to, *expected;
    };
    // Replacement goes from left to right without overlap, so "aaaa" holds two matches of "aa". An
    // empty search text changes nothing. The last row grows from 5 to 34 characters, past the
    // inline buffer.
    const Case cases[] = {
        {"aaaa", "aa", "b", "bb"},
        {"a.b.c", ".", "::", "a::b::c"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"xabcx", "abc", "", "xx"},
        {"short", "o", "a much longer replacement text", "sha much longer replacement textrt"}};
    for (const Case& c : cases) {
        OrvoString s(c.text);
        s.Replace(c.from, c.to);
        EXPECT_STREQ(s.c_str(), c.expected) << c.text;
        // The stored length is checked as well, because comparing C strings would not notice one
        // that was left at its old value.
        EXPECT_EQ(s.Length(), int(std::string(c.expected).size()));
    }
}

TEST(OrvoStringText, Formatting) {
    struct Number {
        int value;
        const char* text;
    };
    // Numbers are padded on the left to 11 characters, commas included. The width is a minimum:
    // the largest int takes 13 and is not cut.
    const Number numbers[] = {{1234567, "  1,234,567"},     {1000000, "  1,000,000"}, {-5, "         -5"},
                              {0, "          0"},           {999, "        999"},     {1000, "      1,000"},
                              {2147483647, "2,147,483,647"}};
    for (const Number& n : numbers) {
        EXPECT_STREQ(OrvoString::FormatNumber(n.value).c_str(), n.text) << n.value;
    }
    EXPECT_TRUE(OrvoWString::FormatNumber(1234567) == u"  1,234,567");

    OrvoString s;
    // The result is the index of the unit chosen, 0 for bytes up to 3 for gigabytes. The value is
    // divided only while it is above 1024, so exactly 1024 stays in bytes. 5e12 stops at the
    // largest unit: 5e12 / 1024^3 is about 4656.6.
    EXPECT_EQ(s.BestUnit("%.2f", 2048.0f, MEASURE_SIZE), 1);
    EXPECT_STREQ(s.c_str(), "2.00 KB");
    EXPECT_EQ(s.BestUnit("%.2f", 1024.0f, MEASURE_SIZE), 0);
    EXPECT_STREQ(s.c_str(), "1024.00 B");
    EXPECT_EQ(s.BestUnit("%.1f", 5e12f, MEASURE_BANDWIDTH), 3);
    EXPECT_STREQ(s.c_str(), "4656.6 GB/s");
    // SetUnit takes the unit instead of choosing it: 3145728 / 1024^2 = 3.
    s.SetUnit("%.0f", 3145728.0f, 2, MEASURE_SIZE);
    EXPECT_STREQ(s.c_str(), "3 MB");
    OrvoWString w;
    EXPECT_EQ(w.BestUnit(u"%.2f", 2048.0f, MEASURE_BANDWIDTH), 1);
    EXPECT_TRUE(w == u"2.00 KB/s");

    const float values[] = {1.5f, 2.0f, 0.25f};
    EXPECT_STREQ(OrvoString::FloatArrayToString(values, 3, 3), "1.5 2 0.25");
    // With no decimals the values are rounded, not cut: 1.5 gives "2" and 0.25 gives "0".
    EXPECT_STREQ(OrvoString::FloatArrayToString(values, 3, 0), "2 2 0");
    EXPECT_TRUE(OrvoWString(OrvoWString::FloatArrayToString(values, 2, 2)) == u"1.5 2");

    // Four va results stay valid at once.
    const char* first = va("%d", 1);
    const char* second = va("%s-%d", "b", 2);
    const char* third = va("%c", 'c');
    const char* fourth = va("%.1f", 4.0);
    EXPECT_STREQ(first, "1");
    EXPECT_STREQ(second, "b-2");
    EXPECT_STREQ(third, "c");
    EXPECT_STREQ(fourth, "4.0");
    // The fifth call takes the first buffer again, so the text behind first is overwritten. A
    // result needed for longer has to be copied.
    EXPECT_EQ(va("%d", 5), first);

    EXPECT_EQ(s.Format("%s=%d", "x", 3), 3);
    EXPECT_STREQ(s.c_str(), "x=3");
    OrvoString big;
    // The padding asks for 40000 characters, more than the formatting buffer holds. Format reports
    // -1 but keeps the part that fitted.
    EXPECT_EQ(big.Format("%40000d", 1), -1);
    EXPECT_EQ(big.Length(), 31998);

    // In a wide format %s takes wide text and %hs narrow text. Here 3.14159 with %5.2f gives "
    // 3.14", which is why two spaces precede it in the result.
    const char16_t* wide =
        va(u"%s: %d %hs %c %5.2f %x%%", u"caf\u00E9", -7, "narrow", u'\u20AC', 3.14159, 255u);
    EXPECT_TRUE(OrvoWString(wide) == u"caf\u00E9: -7 narrow \u20AC  3.14 ff%")
        << OrvoWString(wide).ToString().c_str();
    char16_t small[6];
    // As with narrow text, the full length of 8 is returned, while the 6 units receive 5
    // characters and the terminator.
    EXPECT_EQ(OrvoWString::snPrintf(small, 6, u"abc%s", u"defgh"), 8);
    EXPECT_TRUE(OrvoWString(small) == u"abcde");
}

}  // namespace
