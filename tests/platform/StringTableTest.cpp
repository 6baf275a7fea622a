/*
 * Checks the text format that maps 32-bit ids to UTF-8 texts: a header line, lines of id, tab and
 * text, then an end line that makes a shortened table recognisable. Tables are built with the
 * writer or spelled out by hand, then read through Parse or Load and queried. Reading is all or
 * nothing: a refused table leaves the texts of the last accepted one in place, and Error names the
 * source and the line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/StringTable.h"
#include "support/TempFolder.h"

namespace {

using orvotest::TempFolder;
using platform::StringTable;

TEST(StringTable, WriterAndReaderRoundTripThroughAFile) {
    TempFolder tmp;
    ASSERT_FALSE(tmp.Path().empty());
    tmp.MakeFolder("Data");

    // Covers both ends of the id range, an empty text beside a missing one, spaces at the edges
    // that must not be trimmed, and the characters that need escaping because they would otherwise
    // break a line or an escape.
    const std::pair<std::uint32_t, std::string> texts[] = {
        {0, ""},
        {21, "times.ttf"},
        {102, "  two\nlines\twith tab \\ and CR\r  "},
        {109, "1041"},
        {200, "\xE3\x83\xAD\xE3\x82\xB0\xE3\x82\xA4\xE3\x83\xB3 \xF0\x9F\x98\x80"},
        {4294967295u, "last"},
    };
    platform::StringTableWriter writer;
    for (const auto& [id, text] : texts) ASSERT_TRUE(writer.Set(id, text));
    // C0 AF is an overlong form of '/', so it is not UTF-8. The next text gives its length, 9,
    // because the literal would otherwise stop at its zero byte. Contains(5) below shows that
    // neither refusal left an entry behind.
    EXPECT_FALSE(writer.Set(5, "bad \xC0\xAF"));
    EXPECT_FALSE(writer.Set(5, std::string("zero\0byte", 9)));
    std::string error;
    ASSERT_TRUE(writer.Save(tmp / "Data/Language.strings", &error)) << error;

    StringTable table;
    // The path differs from the saved one in case and separator, and must still find the file.
    ASSERT_TRUE(table.Load(tmp / "data\\language.STRINGS")) << table.Error();
    EXPECT_EQ(table.Size(), std::size(texts));
    for (const auto& [id, text] : texts) {
        ASSERT_NE(table.Find(id), nullptr) << id;
        EXPECT_EQ(*table.Find(id), text) << id;
    }
    EXPECT_TRUE(table.Contains(0));
    EXPECT_FALSE(table.Contains(5));
    // Text gives an empty string both for a missing id and for an empty text such as id 0's, so
    // only Contains or Find can tell them apart.
    EXPECT_EQ(table.Text(5), "");
    EXPECT_EQ(table.WideText(200), u"\u30ed\u30b0\u30a4\u30f3 \U0001F600");
    EXPECT_EQ(table.WideText(5), u"");
}

TEST(StringTable, ReadsTheFormatsFreedoms) {
    StringTable table;
    // Byte order mark, CRLF endings, comments, blank lines, blank lines after the end.
    ASSERT_TRUE(table.Parse(
        "\xEF\xBB\xBFORVO-STRINGS 1\r\n# texts\r\n\r\n7\tseven\r\n8\t#not a comment\r\n9\tx\ty\r\n"
        "ORVO-STRINGS END\r\n\r\n"))
        << table.Error();
    EXPECT_EQ(table.Text(7), "seven");
    // A '#' opens a comment only at the start of a line, and only the first tab separates, so
    // later ones belong to the text.
    EXPECT_EQ(table.Text(8), "#not a comment");
    EXPECT_EQ(table.Text(9), "x\ty");
}

TEST(StringTable, RefusesMalformedInputAndKeepsItsTexts) {
    StringTable table;
    // The end line needs no line feed after it. This table is the one each refused input below
    // must leave untouched.
    ASSERT_TRUE(table.Parse("ORVO-STRINGS 1\n1\tkept\nORVO-STRINGS END"));

    struct {
        const char* name;
        std::string content;
        const char* error;
    } const cases[] = {
        {"empty", "", "t:1: expected the header"},
        {"wrong header", "ORVO-STRINGS 2\n1\tx\n", "t:1: expected the header"},
        {"no tab", "ORVO-STRINGS 1\n12 twelve\n", "t:2: expected an id, a tab and a text"},
        {"letters in id", "ORVO-STRINGS 1\n12a\tx\n", "t:2: bad id \"12a\""},
        {"signed id", "ORVO-STRINGS 1\n-1\tx\n", "t:2: bad id"},
        {"id too large", "ORVO-STRINGS 1\n4294967296\tx\n", "t:2: bad id"},
        {"spaced id", "ORVO-STRINGS 1\n 1\tx\n", "t:2: bad id"},
        {"no id", "ORVO-STRINGS 1\n\tx\n", "t:2: bad id"},
        {"repeated id", "ORVO-STRINGS 1\n3\ta\n# c\n3\tb\n", "t:4: id 3 repeated"},
        {"unknown escape", "ORVO-STRINGS 1\n1\t\\x41\n", "t:2: bad escape"},
        {"unfinished escape", "ORVO-STRINGS 1\n1\tend\\\n", "t:2: bad escape"},
        {"bad UTF-8", "ORVO-STRINGS 1\n1\t\xE2\x82\n", "t:2: not UTF-8 text"},
        {"zero byte", std::string("ORVO-STRINGS 1\n1\ta\0b\n", 20), "t:2: zero byte"},
        {"no end line", "ORVO-STRINGS 1\n1\tx\n2\ty\n", "t:3: the table ends before its end line"},
        {"end line cut", "ORVO-STRINGS 1\n1\tx\nORVO-STRINGS EN", "t:3: expected an id, a tab and a text"},
        {"text after the end", "ORVO-STRINGS 1\n1\tx\nORVO-STRINGS END\n2\ty\n",
         "t:4: text after the end line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(table.Parse(c.content, "t"));
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(table.Error().rfind(c.error, 0), 0u) << table.Error();
        // Several cases read a valid entry before they fail, such as id 1 with text "x", so
        // entries stored while parsing would show up here or in the next check.
        EXPECT_EQ(table.Size(), 1u);
        EXPECT_EQ(table.Text(1), "kept");
    }
}

// A table cut short anywhere is refused, as a library cut short would not load: the texts after
// the cut would be missing from the screens without a word.
TEST(StringTable, RefusesATableCutShortAnywhere) {
    platform::StringTableWriter writer;
    for (std::uint32_t id = 1; id <= 4; ++id) ASSERT_TRUE(writer.Set(id * 100, "text " + std::to_string(id)));
    const std::string whole = writer.ToText();
    StringTable table;
    ASSERT_TRUE(table.Parse(whole)) << table.Error();
    // Cut before the end line's line feed, the table is still whole.
    for (std::size_t length = 0; length + 1 < whole.size(); ++length) {
        SCOPED_TRACE(length);
        // The longest prefix tried lacks the line feed and the end line's last letter, so even a
        // nearly complete end line must be refused.
        EXPECT_FALSE(table.Parse(whole.substr(0, length), "t"));
        EXPECT_EQ(table.Size(), 4u);
    }
}

TEST(StringTable, LoadReportsMissingAndOversizedFiles) {
    TempFolder tmp;
    StringTable table;
    EXPECT_FALSE(table.Load(tmp / "Settings.strings"));
    EXPECT_NE(table.Error().find("Settings.strings: cannot open"), std::string::npos) << table.Error();

    tmp.Write("big.strings", "ORVO-STRINGS 1\n");
    // Growing the file one byte past the limit avoids writing that much content, and the message
    // must then name the size, not the missing entries.
    std::filesystem::resize_file(tmp / "big.strings", platform::kStringTableMaxFileSize + 1);
    EXPECT_FALSE(table.Load(tmp / "big.strings"));
    EXPECT_NE(table.Error().find("larger than"), std::string::npos) << table.Error();
}

TEST(StringTable, CopiesCutToWholeCharacters) {
    StringTable table;
    ASSERT_TRUE(table.Parse("ORVO-STRINGS 1\n1\ta\xC3\xA9\xF0\x9F\x98\x80\nORVO-STRINGS END\n"));
    char narrow[16];
    char16_t wide[8];
    struct {
        std::size_t capacity;
        std::size_t narrowUnits;
        std::size_t wideUnits;
    } const cases[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 2}, {4, 3, 2}, {5, 3, 4}, {8, 7, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(table.CopyText(1, narrow, c.capacity), c.narrowUnits);
        EXPECT_EQ(narrow[c.narrowUnits], 0);
        EXPECT_EQ(table.CopyWideText(1, wide, c.capacity), c.wideUnits);
        EXPECT_EQ(wide[c.wideUnits], 0);
    }
    // The buffer still holds the last case's result, where capacity 8 was just enough for 7 bytes
    // and the terminator.
    EXPECT_EQ(std::string(narrow), "a\xC3\xA9\xF0\x9F\x98\x80");
    // A non-zero first byte proves that copying a missing id writes the terminator.
    narrow[0] = 'x';
    EXPECT_EQ(table.CopyText(2, narrow, sizeof narrow), 0u);
    EXPECT_EQ(narrow[0], 0);
    EXPECT_EQ(table.CopyText(1, narrow, 0), 0u);
}

}  // namespace
