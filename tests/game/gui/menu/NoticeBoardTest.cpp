// The notice board's text as the GUI reads it, and the safe filling of the string table's
// texts that take values.

#include <gtest/gtest.h>

#include <string>

#include "gui/menu/NoticeBoard.h"
#include "gui/shared/GuiText.h"

namespace {

// Small board texts go through NoticeBoard_Parse, and the tests check the items, the links and the
// error flag of the document that comes back. The parser asks its second argument whether an image
// file can be used; the answer here is yes for flag.png alone, so any other name plays the missing
// image. The web address check, the line splitting and the GuiText formatting are then tested by
// direct calls. No GUI is built, and the tests share no state.
CNoticeBoardDocument Parse(const std::string& text) {
    return NoticeBoard_Parse(text, [](const std::string& file) { return file == "flag.png"; });
}

TEST(NoticeBoardText, ReadsImagesTextsAndLinksInOrder) {
    const CNoticeBoardDocument board = Parse(
        "head <Data type='0' x='10' y='20' w='30' h='40' context='flag.png' link='http://a/'/>\n"
        "<Data type='1' x='5' y='6' font_size='14' context='one\\ntwo\\r\\nthree'/>"
        "<Data type='2' lx='1' ly='2' lw='3' lh='4' link='https://b/'/> tail");
    EXPECT_FALSE(board.error);
    ASSERT_EQ(board.items.size(), 2u) << "a type outside 0 and 1 adds no item";
    EXPECT_EQ(board.items[0].type, CNoticeBoardItem::IMAGE);
    EXPECT_EQ(board.items[0].w, 30.0f);
    EXPECT_TRUE(board.items[0].link);
    EXPECT_EQ(board.items[1].fontSize, 14);
    EXPECT_TRUE(board.items[1].link) << "no link attribute: the link text is \"0\", drawn as a link";
    // The doubled backslashes of the C++ literal put a backslash and a letter into the board text,
    // so both the written \n and the written \r\n have to end up as one real line break.
    EXPECT_EQ(NoticeBoard_TextLines(board.items[1].context), "one\ntwo\nthree");
    // Links are counted apart from items: the type 2 element adds a link and no item, so an index
    // into one list does not fit the other.
    ASSERT_EQ(board.links.size(), 3u);
    EXPECT_EQ(board.links[0].link, "http://a/");
    EXPECT_EQ(board.links[1].link, "0");
    EXPECT_EQ(board.links[2].link, "https://b/");
    EXPECT_EQ(board.links[2].width, 3.0f);
}

TEST(NoticeBoardText, AMalformedElementLeavesNoItemsAndKeepsTheLinksBeforeIt) {
    const struct {
        const char* name;
        std::string text;
        // Links that must survive the error. A whole first element has already left its link,
        // which gives 1; where the broken element comes first there is none, which gives 0.
        size_t links;
    } cases[] = {
        {"two blanks before a name", "<Data type='1' context='a'/><Data  type='1'/>", 1},
        {"an unknown name", "<Data type='1' context='a'/><Data colour='red'/>", 1},
        {"a missing quote", "<Data type='1' context='a'/><Data type='1' context='b/>", 1},
        {"no end of the element", "<Data type='1' context='a'/><Data type='1'", 1},
        {"an image whose file is missing",
         "<Data type='1' link='http://x/'/><Data type='0' context='gone.png'/>", 1},
        {"an image without a file", "<Data type='0'/>", 0},
        {"text ending in the tag", "<Data", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CNoticeBoardDocument board = Parse(c.text);
        EXPECT_TRUE(board.error);
        EXPECT_TRUE(board.items.empty());
        EXPECT_EQ(board.links.size(), c.links);
    }
    EXPECT_FALSE(Parse("").error) << "an empty board is no error";
    EXPECT_FALSE(Parse("<Data type='1'/>").error) << "every other attribute has its start value";
    EXPECT_TRUE(Parse("<Data/>").error) << "type 0, an image, needs its file";
}

TEST(NoticeBoardText, OnlyWebPagesGoToTheBrowser) {
    for (const char* link : {"http://127.0.0.1/notice", "https://example.org/a?b=c", "HTTP://Example.org/"})
        EXPECT_TRUE(NoticeBoard_IsWebAddress(link)) << link;
    // "0" is the link text of an element without a link attribute, so it has to be refused here. A
    // bare scheme and an address with a blank or a line break in it fail too.
    for (const char* link : {"0", "", "http://", "file:///etc/passwd", "javascript:alert(1)", "ftp://host/a",
                             "http://a b/", "http://a\n/", "--version", "/usr/bin/xterm"})
        EXPECT_FALSE(NoticeBoard_IsWebAddress(link)) << link;
}

TEST(GuiTextFormat, FillsTheConversionsWithValuesAndNeverReadsPastThem) {
    const struct {
        std::u16string format;
        std::u16string expected;
    } cases[] = {
        {u"Current star point:%d (%3.1f%%)", u"Current star point:1500 (50.0%)"},
        {u"From[%s]:>%s\n", u"From[Kim]:>hi\n"},
        {u"%05d|%-3d|%x", u"01500|Kim|hi"},
        {u"%s %s %s %s %n %p", u"1500 50.000000 Kim hi %n %p"},
    };
    EXPECT_EQ(GuiText_Format(cases[0].format, {1500, 50.0}), cases[0].expected);
    EXPECT_EQ(GuiText_Format(cases[1].format, {u"Kim", u"hi"}), cases[1].expected);
    // %05d pads 1500 to five digits, while %-3d and %x meet texts and give way to them.
    EXPECT_EQ(GuiText_Format(cases[2].format, {1500, u"Kim", u"hi"}), cases[2].expected)
        << "a text for a number is written as the text";
    EXPECT_EQ(GuiText_Format(cases[3].format, {1500, 50.0, u"Kim", u"hi"}), cases[3].expected)
        << "values of another kind, and the conversions that take pointers, are not formats";
    EXPECT_EQ(GuiText_Format(u"%d and %d and %s", {7}), u"7 and %d and %s") << "no value left: kept";
    EXPECT_EQ(GuiText_Format(u"%999999999d", {7}), u"%999999999d") << "an absurd width is kept as text";
    EXPECT_EQ(GuiText_Format(u"100%", {}), u"100%");
    EXPECT_EQ(GuiText_Cut(u"abcdef", 4), u"abc") << "a buffer of 4 holds 3 and the end";
}

}  // namespace
