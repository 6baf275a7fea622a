// The screens' key files: a write replaces the file only when the key's value changes (a new
// file takes the old one's name, so its identity tells), and reads give what was written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "gui/shared/ProfileFile.h"
#include "platform/TextCodec.h"
#include "support/TempFolder.h"

namespace {

// Writes keys with ProfileFile_Write and compares the file's inode number before and after to see
// whether it was replaced. FileId gives 0 when stat fails, and the loop rules that out first, so
// two failures can't pass for an untouched file.
uint64_t FileId(const std::string& path) {
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 ? uint64_t(status.st_ino) : 0u;
}

TEST(ProfileFile, AWriteOfTheValueHeldLeavesTheFileAlone) {
    orvotest::TempFolder folder;
    const std::string file = folder / "info.ini";
    const std::u16string path = platform::Utf8ToUtf16(file);
    ASSERT_TRUE(ProfileFile_Write(path, "ShowInfo", u"5001", u"true"));
    ASSERT_TRUE(ProfileFile_Write(path, "ShowInfo", u"5002", u"false"));
    // The rows share one file and build on each other: the third turns 5001 from true to false,
    // which the read after the loop still expects.
    const struct {
        const char* what;
        const char* section;
        const char16_t* key;
        const char16_t* value;
        bool rewritten;
    } cases[] = {
        {"the same value", "ShowInfo", u"5001", u"true", false},
        {"the same value, the key in other letters", "showinfo", u"5002", u"false", false},
        {"another value", "ShowInfo", u"5001", u"false", true},
        {"a new key", "ShowInfo", u"5003", u"true", true},
        {"a new section", "Other", u"5001", u"false", true},
        {"an empty value where one is held", "ShowInfo", u"5002", u"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = FileId(file);
        ASSERT_NE(before, 0u);
        ASSERT_TRUE(ProfileFile_Write(path, c.section, c.key, c.value));
        EXPECT_EQ(FileId(file) != before, c.rewritten);
        // The last row must read back as "" and not "missing", so an empty value still counts as
        // held.
        EXPECT_EQ(ProfileFile_Read(path, c.section, c.key, u"missing", 40), c.value);
    }
    EXPECT_EQ(ProfileFile_Read(path, "ShowInfo", u"5001", u"missing", 40), u"false");
}

}  // namespace
