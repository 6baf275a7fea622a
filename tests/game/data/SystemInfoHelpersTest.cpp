// The program helpers beside the data object: the program folder with its cache and buffer
// rule, the file version from the registered version block, and the text conversions into
// their shared buffers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/SystemInfo.h"
#include "platform/Path.h"
#include "support/TempFolder.h"

namespace {

TEST(SystemInfoHelpers, TheProgramFolderIsThePathUpToItsLastSeparator) {
    const struct {
        const char* program;
        const char* folder;
    } cases[] = {{"C:\\Game\\game.bin", "C:\\Game"},
                 {"/opt/orvo/bin/Game", "/opt/orvo/bin"},
                 {"/Game", "/Game"},  // the first character is never taken as the separator
                 {"game.bin", "game.bin"},
                 {"a/b\\c", "a/b"}};
    for (const auto& c : cases) {
        SystemInfo_ResetProgramFolder(c.program);
        const uint32_t needed = GetProgramFolder(nullptr, 0);
        EXPECT_EQ(needed, std::strlen(c.folder) + 1) << c.program;
        char buffer[64];
        EXPECT_EQ(GetProgramFolder(buffer, sizeof buffer), needed);
        EXPECT_STREQ(buffer, c.folder);
    }
    SystemInfo_ResetProgramFolder("C:\\Game\\game.bin");
    char small[5] = "keep";
    EXPECT_EQ(GetProgramFolder(small, sizeof small), 0u);
    EXPECT_STREQ(small, "keep");
    // The answer is cached: the first call decides.
    EXPECT_EQ(GetProgramFolder(nullptr, 0), 8u);
    SystemInfo_ResetProgramFolder(nullptr);
    EXPECT_EQ(GetProgramFolder(nullptr, 0), platform::ExecutableFolder().size() + 1);
}

TEST(SystemInfoHelpers, TheWorkingFolderBecomesTheProgramFolder) {
    orvotest::TempFolder folder;
    const std::string previous = platform::CurrentFolder();
    SystemInfo_ResetProgramFolder((folder.Path() + "/Game").c_str());
    EXPECT_TRUE(SetWorkingFolderToProgram());
    EXPECT_EQ(platform::CurrentFolder(), folder.Path());
    platform::ChangeCurrentFolder(previous);
    SystemInfo_ResetProgramFolder(nullptr);
}

TEST(SystemInfoHelpers, TheFileVersionComesFromTheRegisteredBlockOrIsZero) {
    SystemInfo_ClearFileVersion();
    ReadFileVersion();
    EXPECT_EQ(GetVersionMajor() + GetVersionMinor() + GetVersionBuild() + GetVersionRevision(), 0);
    SystemInfo_RegisterFileVersion(1, 5, 3, 12);
    EXPECT_EQ(GetVersionMajor(), 0);  // not before it is read
    ReadFileVersion();
    EXPECT_EQ(GetVersionMajor(), 1);
    EXPECT_EQ(GetVersionMinor(), 5);
    EXPECT_EQ(GetVersionBuild(), 3);
    EXPECT_EQ(GetVersionRevision(), 12);
    SystemInfo_ClearFileVersion();
}

TEST(SystemInfoHelpers, ConversionsShareTheirBuffersAndRefuseWhatDoesNotFit) {
    const char* first = WideToUtf8(u"Gr\u00FC\u00DF");
    EXPECT_STREQ(first, "Gr\xC3\xBC\xC3\x9F");
    const char* second = WideToUtf8(u"two");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "two");
    EXPECT_STREQ(WideToUtf8(nullptr), "");
    // A text too long for the 1024 bytes is cut after the last whole character.
    std::u16string longText(600, u'\u00E9');
    const char* cut = WideToUtf8(longText.c_str());
    EXPECT_EQ(std::strlen(cut), 1022u);

    const char16_t* wide = Utf8ToWide("caf\xC3\xA9");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"caf\u00E9");
    EXPECT_EQ(Utf8ToWide(nullptr), nullptr);
    EXPECT_EQ(Utf8ToWide(std::string(1023, 'a').c_str()) != nullptr, true);
    EXPECT_EQ(Utf8ToWide(std::string(1024, 'a').c_str()), nullptr);
}

}  // namespace
