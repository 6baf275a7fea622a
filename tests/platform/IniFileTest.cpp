// The INI reader and writer every settings file of the game goes through: how lines are read,
// how a write keeps the rest of a file, and what a file that is no settings file gives.

#include <gtest/gtest.h>

#include <string>

#include "platform/IniFile.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace {

using platform::IniFile;
using platform::IniLoad;

TEST(IniFileRead, FindsValuesBySectionAndKeyAsTheGameWritesThem) {
    IniFile ini;
    ini.Parse(
        "; a comment\n"
        "top=outside\n"
        "[Other]\nPackframe=9\n\n"
        " [LoginInfo] \r\n"
        "; Packframe=1\n"
        "  Packframe = 5x \r\n"
        "Delayrate=0.25\n"
        "Packframe=6\n"
        "noequals\n"
        "Empty=\n"
        "Odd = a = b\n"
        "[Broken\n"
        "Quicklevel=2\n"
        "[loginINFO]\n"
        "Quicklevel=4\n"
        "Delayrate=0.5");
    const struct {
        const char* section;
        const char* key;
        const char* value;  // null: missing
    } cases[] = {
        {"LoginInfo", "Packframe", "5x"},  // the first line of a key counts; the comment not
        {"logininfo", "PACKFRAME", "5x"},  // names without letter case
        {"LoginInfo", "Delayrate", "0.25"},
        {"LoginInfo", "Empty", ""},
        {"LoginInfo", "Odd", "a = b"},     // the first '=' ends the key
        {"LoginInfo", "Quicklevel", "4"},  // a section's second part; "[Broken" opened none
        {"Other", "Packframe", "9"},
        {"LoginInfo", "noequals", nullptr},
        {"LoginInfo", "; Packframe", nullptr},
        {"", "top", nullptr},  // lines before any section belong to none
        {"Missing", "Packframe", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> value = ini.Find(c.section, c.key);
        if (c.value == nullptr)
            EXPECT_FALSE(value.has_value()) << c.section << "/" << c.key;
        else
            EXPECT_EQ(value.value_or("<missing>"), c.value) << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.Get("Missing", "x", "fallback"), "fallback");
    // Exact values keep their blanks, the line's carriage return dropped.
    EXPECT_EQ(ini.FindExact("LoginInfo", "Packframe").value_or("<missing>"), " 5x ");
    EXPECT_EQ(ini.FindExact("LoginInfo", "Odd").value_or("<missing>"), " a = b");
    EXPECT_FALSE(ini.FindExact("LoginInfo", "noequals").has_value());
}

TEST(IniFileWrite, ReplacesAddsAndKeepsTheRestOfTheFile) {
    const struct {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"", "Short Message", "1", "Hi", "[Short Message]\n1=Hi\n"},
        {"; keep\n[A]\nx=1\n\n\n", "B", "y", "2", "; keep\n[A]\nx=1\n[B]\ny=2\n"},
        {"[A]\nx=1\n; note\n\n[B]\ny=2\n", "a", "z", "3", "[A]\nx=1\n; note\nz=3\n\n[B]\ny=2\n"},
        {"[A]\r\n X = 1 \r\n[B]\r\nx=0\r\n", "A", "x", "2", "[A]\nx=2\n[B]\nx=0\n"},
        {"[A]\n[B]\n[A]\nx=1\n", "A", "x", "5", "[A]\n[B]\n[A]\nx=5\n"},  // the line that counts
        {"[A]\n[B]\n[A]\nq=1\n", "A", "x", "5", "[A]\nx=5\n[B]\n[A]\nq=1\n"},
        {"[A]\n", "A", "x", "two\nlines\r", "[A]\nx=two lines \n"},  // a value is one line
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.Parse(c.before);
        ini.Set(c.section, c.key, c.value);
        EXPECT_EQ(ini.ToText(), c.after) << c.before;
        IniFile again;
        again.Parse(ini.ToText());
        std::string expected = c.value;
        for (char& ch : expected)
            if (ch == '\n' || ch == '\r') ch = ' ';
        EXPECT_EQ(again.Find(c.section, c.key).value_or("<missing>"),
                  std::string(platform::IniTrim(expected)))
            << c.before;
    }
}

TEST(IniFileFiles, UnicodeRoundTripsThroughAFileNamedAsTheSystemNamesIt) {
    orvotest::TempFolder folder;
    IniFile ini;
    EXPECT_EQ(ini.Load(folder / "Sub\\Short.ini"), IniLoad::Missing);
    folder.MakeFolder("Sub");
    ini.Set("Short Message", "1", "\xC3\xA9quipe \xE5\x8A\xA0\xE6\xB2\xB9 \xF0\x9F\x98\x80");
    ASSERT_TRUE(ini.Save(folder / "Sub\\Short.ini", "\r\n"));
    EXPECT_EQ(folder.Read("Sub/Short.ini"),
              "[Short Message]\r\n1=\xC3\xA9quipe \xE5\x8A\xA0\xE6\xB2\xB9 \xF0\x9F\x98\x80\r\n");
    IniFile again;
    ASSERT_EQ(again.Load(folder / "SUB/short.INI"), IniLoad::Read);
    EXPECT_EQ(again.Find("short message", "1").value_or(""),
              "\xC3\xA9quipe \xE5\x8A\xA0\xE6\xB2\xB9 \xF0\x9F\x98\x80");
}

TEST(IniFileFiles, WhatIsNoSettingsFileIsRefusedReportedAndReadAsEmpty) {
    orvotest::TempFolder folder;
    folder.Write("huge.ini", "[A]\nx=1\n" + std::string(platform::kIniMaxFileSize, ';'));
    folder.Write("binary.ini", std::string("[A]\0x=1\n\xFF\xFE\x00\x01[A]\nx=2\n", 20));
    folder.MakeFolder("folder.ini");
    const struct {
        const char* name;
        IniLoad load;
        const char* x;  // the value of A/x afterwards, null: missing
    } cases[] = {
        {"huge.ini", IniLoad::Refused, nullptr},
        {"folder.ini", IniLoad::Refused, nullptr},
        {"binary.ini", IniLoad::Read, "2"},  // bytes are bytes: the first section is "A" with a zero after it
        {"absent.ini", IniLoad::Missing, nullptr},
    };
    for (const auto& c : cases) {
        platform::ReportCapture capture;
        IniFile ini;
        ini.Parse("[A]\nx=old\n");  // what a failed load must not leave behind
        EXPECT_EQ(ini.Load(folder / c.name), c.load) << c.name;
        const std::optional<std::string> x = ini.Find("A", "x");
        EXPECT_EQ(x.value_or("<missing>"), c.x != nullptr ? c.x : "<missing>") << c.name;
        const bool reported = !capture.Entries().empty();
        EXPECT_EQ(reported, c.load == IniLoad::Refused) << c.name;
        if (reported) {
            EXPECT_EQ(capture.Entries()[0].level, platform::ReportLevel::Warning);
            EXPECT_NE(capture.Entries()[0].text.find(c.name), std::string::npos);
        }
    }
    // A folder where the file should be cannot be written; the folder stays.
    IniFile ini;
    ini.Set("A", "x", "1");
    EXPECT_FALSE(ini.Save(folder / "folder.ini"));
    EXPECT_TRUE(folder.Exists("folder.ini"));
}

}  // namespace
