/*
 * Checks how the application object starts and what it answers: its texts, the faults that end a
 * start, the processor flags, the adapter text and the user data folder. Modules are written
 * first, because building the object through Make is what loads them. While the object lives,
 * GameApp returns it and GameShell passes on its texts, edition and speed flag; once it is
 * destroyed, GameApp gives null and GameShell an empty text. The failure cases install a
 * fatal-error handler that only notes the reason, so Make returns and the object can be examined.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/GameShellServices.h"
#include "game/system/GameAppTestSupport.h"
#include "platform/TextCodec.h"

namespace {

using systemtest::AppFolder;

TEST(GameApp, TextsComeFromTheLanguageModuleThenTheProgramsOwnTable) {
    AppFolder folder;
    folder.WriteStandardModules();
    // This replaces the whole standard language module, so an id left out here, such as 21, is
    // missing from it. Text 109 becomes the language id and text 150 the edition.
    folder.Write("language", {{109, "1041"}, {150, "2"}, {5000, "\xE4\xB8\xAD\xE6\x96\x87"}});
    platform::ReportCapture reports;
    auto app = folder.Make();
    EXPECT_EQ(GameApp(), app.get());
    EXPECT_TRUE(app->HasTextModule());
    EXPECT_STREQ(app->GetTextA(5000), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(std::u16string(app->GetText(5000)), u"\u4E2D\u6587");
    EXPECT_STREQ(app->GetTextA(21), "times.ttf") << "missing from the module: the program's own";
    ASSERT_NE(app->GetTextA(987654), nullptr);
    EXPECT_STREQ(app->GetTextA(987654), "");
    EXPECT_EQ(app->GetText(987654)[0], u'\0');
    EXPECT_EQ(app->m_Edition, 2);
    EXPECT_EQ(app->GetLanguageId(), 1041);
    EXPECT_STREQ(app->GetLanguageFolder(), "./Resource/1041");
    EXPECT_STREQ(app->GetLanguagePack(), "Resource/1041.ovp");
    EXPECT_EQ(GameShell().GetTextA(5000), "\xE4\xB8\xAD\xE6\x96\x87")
        << "the data objects read the same texts";
    EXPECT_EQ(GameShell().GetEdition(), 2);

    // The answer is worked out when asked, not kept from the start: it turns true once the pack
    // Resource/1041.ovp exists.
    EXPECT_FALSE(app->HasLanguageFolder());
    folder.Folder().Write("Resource/1041.ovp", std::string("pack"));
    EXPECT_TRUE(app->HasLanguageFolder());
    app.reset();
    EXPECT_EQ(GameApp(), nullptr);
    EXPECT_EQ(GameShell().GetTextA(5000), "");
}

// A missing text module leaves the program's own table; a damaged one, and a damaged settings
// module, end the start with a box naming the file and its fault. A missing settings module
// keeps its own message.
TEST(GameApp, AMissingTextModuleLeavesTheProgramsOwnTableAndADamagedModuleEndsTheStart) {
    {
        AppFolder folder;
        folder.WriteStandardModules();
        const std::string language = folder.Folder() / "language.strings";
        std::remove(language.c_str());
        platform::ReportCapture reports;
        auto app = folder.Make();
        EXPECT_FALSE(app->HasTextModule());
        EXPECT_STREQ(app->GetLanguageFolder(), "./Resource/1033");
        EXPECT_EQ(app->m_Edition, 0);
        EXPECT_TRUE(reports.Boxes().empty());
    }
    const struct {
        const char* file;
        const char* content;
        const char* fault;
    } damaged[] = {
        {"language.strings", "ORVO-STRINGS 1\n109\t1041\nbad line\n", "language.strings:3:"},
        {"language.strings", "", "language.strings:1:"},
        {"Settings.strings", "ORVO-STRINGS 1\n101\t1\n101\t2\n", "Settings.strings:3:"},
        {"RegFilter.strings", "not a table", "RegFilter.strings:1:"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.file);
        AppFolder folder;
        folder.WriteStandardModules();
        folder.Folder().Write(c.file, std::string(c.content));
        platform::ReportCapture reports;
        std::string reason;
        // The first end is the one that counts: a handler that returns lets the start go on.
        platform::ScopedFatalErrorHandler handler([&](std::string_view why) {
            if (reason.empty()) reason = std::string(why);
        });
        auto app = folder.Make();
        EXPECT_NE(reason.find(std::string("/") + c.file + "\" cannot be used"), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.fault), std::string::npos) << reason;
        ASSERT_FALSE(reports.Boxes().empty());
        EXPECT_EQ(reports.Boxes()[0].caption, "Error");
        EXPECT_EQ(reports.Boxes()[0].text, reason);
    }
}

TEST(GameApp, MissingSettingsModuleShowsItsBoxAndEndsTheProcess) {
    AppFolder folder;
    folder.Write("RegFilter", {});
    platform::ReportCapture reports;
    std::string reason;
    platform::ScopedFatalErrorHandler handler([&](std::string_view why) { reason = std::string(why); });
    // The start goes on after the handler returns, so an object still comes back and can tell that
    // it has no settings module. The language module is absent as well but puts no box ahead of
    // the settings one.
    auto app = folder.Make();
    EXPECT_FALSE(app->HasSettingsModule());
    EXPECT_FALSE(reason.empty());
    ASSERT_FALSE(reports.Boxes().empty());
    EXPECT_EQ(reports.Boxes()[0].caption, "Error");
    EXPECT_EQ(reports.Boxes()[0].text, "File Missing \"Settings.dll\".");
    EXPECT_EQ(reports.Boxes()[0].icon, platform::MessageIcon::Error);
}

TEST(GameApp, ProcessorSpeedFlags) {
    AppFolder folder;
    folder.WriteStandardModules();
    auto app = folder.Make();
    // Both limits are exclusive: a speed above 1450 sets the first flag and one above 1900 sets
    // both. The value -1 sets neither.
    const struct {
        int32_t mhz;
        bool mid;
        bool fast;
    } cases[] = {{-1, false, false},
                 {1450, false, false},
                 {1451, true, false},
                 {1900, true, false},
                 {1901, true, true}};
    for (const auto& c : cases) {
        app->SetProcessorSpeed(c.mhz);
        EXPECT_EQ(app->m_MidCpu, c.mid) << c.mhz;
        EXPECT_EQ(app->m_FastCpu, c.fast) << c.mhz;
        EXPECT_EQ(GameShell().IsFastCpu(), c.fast) << "the effect nodes read the same flag";
    }
}

TEST(GameApp, AdapterTextIs24Base64Characters) {
    AppFolder folder;
    folder.WriteStandardModules();
    auto app = folder.Make();
    const std::string text = app->GetMacAddressText();
    // Base64 turns 3 bytes into 4 characters, so 24 characters ending in "==" stand for 16 bytes:
    // five full groups and one byte over. The first 16 characters cover 12 bytes, which leaves the
    // last four bytes to the characters from position 16 on.
    EXPECT_EQ(text.size(), 24u);
    EXPECT_EQ(text.substr(22), "==");
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // Twelve hexadecimal digits (or none) then zero bytes: the last four bytes always encode
    // as "AAAAAA==".
    EXPECT_EQ(text.substr(16), "AAAAAA==");
}

// The data folder has the one name of the player's folders; the folder earlier versions named
// after text 107 becomes it, with what the player kept there.
TEST(GameApp, UserDataFolderIsTheDataHomesAndTakesOverTheOldOne) {
    AppFolder folder;
    folder.WriteStandardModules();
    folder.Write("language", {{109, "1033"}, {107, "VantData"}});
    folder.Folder().Write("data/VantData/keys.ini", std::string("kept"));
    auto app = folder.Make();
    // The variable belongs to the whole process, so its value is put back before the checks. It is
    // copied because setenv may invalidate what getenv returned; after that the pointer only tells
    // an unset variable from an empty one.
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", (folder.Folder() / "data").c_str(), 1);
    const std::u16string path = app->GetUserDataFolder();
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(path, platform::Utf8ToUtf16(folder.Folder() / "data/orvo"));
    EXPECT_EQ(folder.Folder().Read("data/orvo/keys.ini"), "kept");
    EXPECT_FALSE(folder.Folder().Exists("data/VantData"));
}

}  // namespace
