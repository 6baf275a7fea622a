/*
 * Checks that the settings file keeps numbers and texts under their keys, and that a read tells a
 * missing key from a value of the other type. Values are written by one store and read by another
 * on the same path, so they must have passed through the file. The other tests cover damaged
 * lines, a path that can't be written and the default location.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/SettingsStore.h"
#include "support/TempFolder.h"

namespace {

using platform::SettingsStore;
using platform::SettingStatus;

TEST(SettingsStoreTest, TypedValuesSurviveAndTellMissingFromWrongType) {
    orvotest::TempFolder dir;
    // Nothing here creates "deep/folder", so the first write has to.
    const std::string file = dir / "deep/folder/user.conf";
    {
        SettingsStore store(file);
        uint32_t n = 5;
        std::string text = "x";
        EXPECT_EQ(store.GetNumber("Software/HALM/RZK/AutoPlay", n), SettingStatus::Missing);
        // A read that fails leaves the caller's variable as it was, so a default can be set
        // beforehand.
        EXPECT_EQ(n, 5u);
        ASSERT_TRUE(store.SetNumber("Software/HALM/RZK/AutoPlay", 0));
        ASSERT_TRUE(store.SetNumber("Software/HALM/RZK/Vender", 0xFFFFFFFFu));
        // Equals signs, newlines and backslashes have a meaning in the file's lines, so they must
        // survive in key and value.
        ASSERT_TRUE(store.SetText("odd=key\\", "line one\nline=two\\"));
        EXPECT_EQ(store.GetText("Software/HALM/RZK/AutoPlay", text), SettingStatus::WrongType);
        EXPECT_EQ(text, "x");
    }
    SettingsStore again(file);  // a second reader of the same file sees every value
    // Starts at 1 so that the stored 0 can't be mistaken for an untouched variable.
    uint32_t n = 1;
    std::string text;
    EXPECT_EQ(again.GetNumber("Software/HALM/RZK/AutoPlay", n), SettingStatus::Ok);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(again.GetNumber("Software/HALM/RZK/Vender", n), SettingStatus::Ok);
    EXPECT_EQ(n, 0xFFFFFFFFu);
    EXPECT_EQ(again.GetText("odd=key\\", text), SettingStatus::Ok);
    EXPECT_EQ(text, "line one\nline=two\\");
    EXPECT_EQ(again.GetNumber("odd=key\\", n), SettingStatus::WrongType);
    ASSERT_TRUE(again.SetText("Software/HALM/RZK/AutoPlay", "now text"));
    EXPECT_EQ(again.GetNumber("Software/HALM/RZK/AutoPlay", n), SettingStatus::WrongType);
    ASSERT_TRUE(again.Remove("Software/HALM/RZK/AutoPlay"));
    EXPECT_EQ(again.GetText("Software/HALM/RZK/AutoPlay", text), SettingStatus::Missing);
}

TEST(SettingsStoreTest, DamagedLinesAreIgnoredAndUnwritableFilesFail) {
    orvotest::TempFolder dir;
    // 12x has a trailing letter and 99999999999 exceeds the 32-bit limit of 4294967295; both count
    // as missing. The last line must still be read after the broken ones.
    dir.Write("s.conf", "good=n:7\nbad=n:12x\nhuge=n:99999999999\nnoequals\nweird=q:1\n=s:\ntext=s:ok\n");
    SettingsStore store(dir / "s.conf");
    uint32_t n = 0;
    std::string text;
    EXPECT_EQ(store.GetNumber("good", n), SettingStatus::Ok);
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(store.GetNumber("bad", n), SettingStatus::Missing);
    EXPECT_EQ(store.GetNumber("huge", n), SettingStatus::Missing);
    EXPECT_EQ(store.GetText("weird", text), SettingStatus::Missing);
    EXPECT_EQ(store.GetText("text", text), SettingStatus::Ok);
    dir.MakeFolder("blocked");
    SettingsStore blocked(dir / "blocked");  // a folder where the file should be
    EXPECT_FALSE(blocked.SetNumber("a", 1));
}

TEST(SettingsStoreTest, DefaultPathFollowsTheConfigurationFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(SettingsStore::DefaultPath("launcher"), "/somewhere/config/orvo/launcher.conf");
    if (old != nullptr) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
