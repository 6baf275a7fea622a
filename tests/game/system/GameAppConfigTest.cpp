/*
 * Checks the numeric configuration table, its byte form for replays, the word-filter lists, and
 * the functions RegMatch and RegReplace on their own. Apart from the last test, the cases write
 * module files into a temporary folder, and Make then builds the application object, which loads
 * them. A module therefore has to be written before Make, and a ReportCapture has to exist by then
 * too if start-up warnings are to be seen. GameConfigTable shows the same table that the object's
 * load, read and write methods work on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/system/GameAppTestSupport.h"
#include "platform/TextCodec.h"
#include "system/RegDll.h"

namespace {

using systemtest::AppFolder;
using systemtest::Texts;

size_t WarningsFor(const platform::ReportCapture& reports, int id) {
    size_t n = 0;
    for (const auto& box : reports.Boxes()) {
        if (box.caption == "Warning" && box.text == "Error Configuration Type [#" + std::to_string(id) + "].")
            ++n;
    }
    return n;
}

TEST(ConfigTable, LoadsEveryIdFromTheSettingsModule) {
    AppFolder folder;
    folder.WriteStandardModules();
    Texts settings = systemtest::AllConfigValues();
    settings.erase(111);             // missing: a warning and 0
    settings[112] = "not a number";  // the engine's conversion: 0
    settings[113] = "  -2.5e1xyz";
    settings[107] = "7.25";  // in the module, not in the list
    folder.Write("Settings", settings);
    platform::ReportCapture reports;
    auto app = folder.Make();
    const CConfigTable& table = GameConfigTable();
    // Id 111 was erased from the module and still counts: a listed id without a text gets an entry
    // of 0, so all 104 listed ids are present.
    EXPECT_EQ(table.size(), 104u);
    EXPECT_EQ(WarningsFor(reports, 111), 1u);
    EXPECT_EQ(table.at(111), 0.0f);
    EXPECT_EQ(table.at(112), 0.0f);
    // Leading blanks are skipped and the conversion stops at the first character that is no part
    // of the number: "-2.5e1" is -2.5 times 10, and "xyz" is ignored.
    EXPECT_EQ(table.at(113), -25.0f);
    EXPECT_FLOAT_EQ(app->GetConfigValue(1104), 110.4f);
    EXPECT_EQ(app->GetConfigValue(107), 7.25f) << "read from the module, not kept";
    EXPECT_EQ(table.count(107), 0u);
    reports.Clear();
    // Id 106 is neither in the module nor in the list. Clear keeps the start-up warnings out of
    // the count, so the two boxes come from these two calls.
    EXPECT_EQ(app->GetConfigValue(106), 0.0f);
    EXPECT_EQ(app->GetConfigValue(106), 0.0f);
    EXPECT_EQ(WarningsFor(reports, 106), 2u) << "every call warns";
    EXPECT_EQ(app->LoadConfigTable(), 104);
}

TEST(ConfigTable, SerialFormRoundTripsAndCutsAtCapacity) {
    AppFolder folder;
    folder.WriteStandardModules();
    auto app = folder.Make();
    std::vector<uint8_t> block(2000, 0xCC);
    // A record is a 4-byte id and a 4-byte float, so 104 records take 104 * 8 = 832 bytes.
    ASSERT_EQ(app->WriteConfigTable(block.data(), int(block.size())), 832);
    // Records in ascending id order, little-endian: the first is 101 with 10.1.
    const uint8_t first[8] = {101, 0, 0, 0};
    EXPECT_EQ(std::memcmp(block.data(), first, 4), 0);
    float value = 0;
    std::memcpy(&value, block.data() + 4, 4);
    EXPECT_FLOAT_EQ(value, 10.1f);

    std::vector<uint8_t> cut(32, 0xCC);
    // The capacity is used to the byte, not rounded down to whole records: 20 = 8 + 8 + 4. The
    // 0xCC fill shows at index 20 that nothing was written beyond it.
    EXPECT_EQ(app->WriteConfigTable(cut.data(), 20), 20);
    EXPECT_EQ(std::memcmp(cut.data(), block.data(), 20), 0) << "the third record cut after its id";
    EXPECT_EQ(cut[20], 0xCC);

    // A replay's block: a repeated id replaces the earlier record; a tail shorter than a record is
    // not taken.
    std::vector<uint8_t> replay(block.begin(), block.begin() + 16);
    replay.insert(replay.end(), block.begin(), block.begin() + 8);
    std::memcpy(replay.data() + 20, "\x00\x00\x80\x3F", 4);  // 101 -> 1.0
    replay.push_back(0x55);
    // The block has 16 + 8 + 1 = 25 bytes: records for 101, 102 and 101 again, then a stray byte.
    // Three records are consumed, but only two ids remain.
    EXPECT_EQ(app->ReadConfigTable(replay.data(), int(replay.size())), 24);
    EXPECT_EQ(GameConfigTable().size(), 2u);
    EXPECT_EQ(GameConfigTable().at(101), 1.0f);
    // Reading replaces the table instead of merging into it: 13 bytes hold one whole record, so
    // 102 is gone afterwards. Even 7 bytes, with no whole record, empty the table, so it is loaded
    // again before the next write.
    EXPECT_EQ(app->ReadConfigTable(replay.data(), 13), 8);
    EXPECT_EQ(GameConfigTable().size(), 1u);
    EXPECT_EQ(app->ReadConfigTable(replay.data(), 7), 0);
    EXPECT_TRUE(GameConfigTable().empty());
    app->LoadConfigTable();
    EXPECT_EQ(app->WriteConfigTable(cut.data(), 8), 8);
    EXPECT_EQ(std::memcmp(cut.data(), block.data(), 8), 0);
}

// A filter module whose four lists are given; each list's patterns take ids from its base.
Texts FilterModule(const std::vector<std::vector<std::string>>& lists) {
    // The text at each of these ids gives a list's first pattern id, and the text at the next id
    // gives the end of its range. Three patterns from base 1000 sit at 1000, 1002 and 1004, and
    // the end is 1006, an id without a string. The caller must pass four lists, since the loop
    // indexes all four.
    const uint32_t rangeTexts[4] = {101, 10001, 20001, 30001};
    const uint32_t bases[4] = {1000, 11000, 21000, 31000};
    Texts texts;
    for (int i = 0; i < 4; ++i) {
        const std::vector<std::string>& list = lists[size_t(i)];
        texts[rangeTexts[i]] = std::to_string(bases[i]);
        texts[rangeTexts[i] + 1] = std::to_string(bases[i] + 2 * list.size());
        // Every other id stays empty: ids without a string are skipped.
        for (size_t k = 0; k < list.size(); ++k) texts[bases[i] + 2 * uint32_t(k)] = list[k];
    }
    return texts;
}

std::u16string W(const std::string& text) {
    return platform::Utf8ToUtf16(text);
}

TEST(WordFilters, NamesRoomsChatAndMailAgainstTheirLists) {
    AppFolder folder;
    folder.WriteStandardModules();
    folder.Write("RegFilter", FilterModule({{"admin", "(?i)g\\s*m\\b", "\xE5\x82\xBB"},  // names
                                            {"bad", "(?i)\\bdarn\\b", "\xE7\xAC\xA8\xE8\x9B\x8B",
                                             "\xD0\xB4\xD1\x83\xD1\x80\xD0\xB0\xD0\xBA", "a+b", "\\*b"},
                                            {"^free"},
                                            {"\xF0\x9F\x92\xA9", "spam"}}));
    platform::ReportCapture reports;
    auto app = folder.Make();
    ASSERT_EQ(app->GetFilterList(1).size(), 3u);
    ASSERT_EQ(app->GetFilterList(2).size(), 6u);

    const struct {
        const char* text;
        bool allowed;
    } names[] = {{"player1", true},
                 {"theadmin", false},
                 {"Admin", true},  // letter case counts
                 {"G M", false},
                 {"gmail", true},
                 {"\xE5\x82\xBB\xE7\x93\x9C", false},
                 {"\xE4\xBD\xA0\xE5\xA5\xBD", true},
                 {"", true}};
    // A pattern may match anywhere in the name, so "theadmin" is refused. In "gmail" no word
    // boundary follows the m, so it passes, while "G M" matches through (?i) and \s*.
    for (const auto& c : names) EXPECT_EQ(app->IsNameAllowed(W(c.text).c_str()), c.allowed) << c.text;
    EXPECT_FALSE(app->IsRoomNameAllowed(u"free items"));
    EXPECT_TRUE(app->IsRoomNameAllowed(u"items free"));

    const struct {
        const char* text;
        const char* masked;
    } chats[] = {
        {"a bad day", "a *** day"},
        {"Darn it, darned", "**** it, darned"},
        {"\xE4\xBD\xA0\xE6\x98\xAF\xE7\xAC\xA8\xE8\x9B\x8B!", "\xE4\xBD\xA0\xE6\x98\xAF**!"},     // Chinese
        {"\xD1\x82\xD1\x8B \xD0\xB4\xD1\x83\xD1\x80\xD0\xB0\xD0\xBA", "\xD1\x82\xD1\x8B *****"},  // Cyrillic
        {"aab", "***"},
        // The later pattern sees what the earlier left: "bad" makes "***b", in which "\*b" then
        // finds "*b".
        {"badb", "****"},
        {"clean text", "clean text"},
    };
    for (const auto& c : chats) {
        std::u16string text = W(c.text);
        // Masking happens in the string's own buffer. True means that the filters ran, not that
        // something was masked: "clean text" gives true as well.
        EXPECT_TRUE(app->FilterChatText(text.data(), u'*')) << c.text;
        EXPECT_EQ(text, W(c.masked)) << c.text;
    }
    std::u16string mail = W("spam \xF0\x9F\x92\xA9 end");  // a character outside the basic plane
    EXPECT_TRUE(app->FilterMailText(mail.data(), u'*'));
    EXPECT_EQ(mail, u"**** ** end") << "one mark per unit: the length is kept";
    EXPECT_TRUE(reports.Boxes().empty());
}

TEST(WordFilters, RangesBadPatternsAndAMissingModule) {
    AppFolder folder;
    folder.WriteStandardModules();
    Texts module = FilterModule({{"x"}, {"(unclosed", "ok"}, {}, {}});
    module[101] = "1002";
    module[102] = "1000";  // last below first: an empty list
    folder.Write("RegFilter", module);
    platform::ReportCapture reports;
    auto app = folder.Make();
    EXPECT_TRUE(app->GetFilterList(1).empty());
    EXPECT_TRUE(app->IsNameAllowed(u"x"));
    std::u16string chat = u"ok then";
    EXPECT_FALSE(app->FilterChatText(chat.data(), u'*')) << "a pattern that does not compile fails";
    EXPECT_EQ(chat, u"** then") << "the other patterns are still applied";
    EXPECT_NE(reports.DebugOutputText().find("(unclosed"), std::string::npos);

    const std::string path = folder.Folder() / "RegFilter.strings";
    std::remove(path.c_str());
    reports.Clear();
    // A failed reload also drops the lists loaded before: list 2 is empty afterwards, so "ok" is
    // no longer masked and the chat filter, with nothing to apply, returns true.
    EXPECT_FALSE(app->LoadTextFilters());
    ASSERT_EQ(reports.Boxes().size(), 1u);
    EXPECT_EQ(reports.Boxes()[0].caption, "Error");
    EXPECT_EQ(reports.Boxes()[0].text, "Error Load RegFilter.dll");
    EXPECT_EQ(reports.Boxes()[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(app->GetFilterList(2).empty());
    chat = u"ok";
    EXPECT_TRUE(app->FilterChatText(chat.data(), u'*'));
    EXPECT_EQ(chat, u"ok");
}

TEST(RegDll, EmptyMatchesPathologicalPatternsAndNullArguments) {
    std::u16string text = u"ab";
    EXPECT_EQ(RegReplace(text.data(), u"x*", u'*'), 1) << "empty matches mask nothing and end";
    EXPECT_EQ(text, u"ab");
    std::u16string pair = u"\U0001F600a";
    EXPECT_EQ(RegReplace(pair.data(), u"(?=a)", u'*'), 1);
    EXPECT_EQ(pair, u"\U0001F600a");
    std::u16string lone =
        u"a\xD800"
        u"b";  // a lone surrogate in typed text
    EXPECT_EQ(RegReplace(lone.data(), u"b", u'*'), 1);
    EXPECT_EQ(lone, u"a\xD800*");
    platform::ReportCapture reports;
    const std::u16string slow = std::u16string(40, u'a') + u"!";
    // Forty letters followed by "!" cannot match, but the nested + allows 2^39 ways to split the
    // letters, far too many to try. RegReplace below gives 0 for its runaway pattern too, unlike
    // the 1 for a run that merely masks nothing.
    EXPECT_EQ(RegMatch(slow.c_str(), u"^(a+)+$"), 0) << "the match limit ends a runaway pattern";
    std::u16string slowText = slow;
    EXPECT_EQ(RegReplace(slowText.data(), u"(a|aa)+$", u'*'), 0);
    EXPECT_EQ(RegMatch(nullptr, u"a"), 0);
    EXPECT_EQ(RegMatch(u"a", nullptr), 0);
    EXPECT_EQ(RegReplace(nullptr, u"a", u'*'), 0);
}

}  // namespace
