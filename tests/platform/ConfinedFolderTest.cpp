/*
 * Runs file operations through a ConfinedFolder opened on one temporary folder, while a second
 * temporary folder stands for the outside that must not change. The fixture plants symbolic links
 * in the first folder before each test; the tests then use names relative to it and compare the
 * outcome with what the TempFolders read from disk directly. Many refusals are checked by their
 * errno value as well as by the false result, so that failing for the wrong reason does not pass.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ConfinedFolder.h"
#include "support/TempFolder.h"

namespace {

using orvotest::TempFolder;

// A folder with a link to a file outside, a link to a folder outside and a link that stays
// inside, beside ordinary files.
class ConfinedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_outside.Write("user.txt", "the user's own file");
        m_outside.Write("dir/kept.txt", "kept");
        m_root.Write("plain.txt", "plain");
        m_root.Write("sub/inner.txt", "inner");
        Link(m_outside / "user.txt", "file-link");
        Link(m_outside / "dir", "dir-link");
        Link(m_root / "sub", "inner-link");
    }
    void Link(const std::string& target, const std::string& name) {
        ASSERT_EQ(::symlink(target.c_str(), (m_root / name).c_str()), 0);
    }
    // lstat describes the link itself; stat would follow it and report the target, so a link could
    // never be told from a file.
    bool IsLink(const std::string& name) const {
        struct stat st;
        return ::lstat((m_root / name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    void ExpectOutsideUntouched() const {
        EXPECT_EQ(m_outside.Read("user.txt"), "the user's own file");
        EXPECT_EQ(m_outside.Read("dir/kept.txt"), "kept");
        // Counting the entries catches files that an operation created through dir-link, such as
        // new.txt or p.txt, which reading kept.txt alone would miss.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_outside / "dir"),
                                std::filesystem::directory_iterator()),
                  1);
    }

    TempFolder m_outside;
    TempFolder m_root;
    // Declared after m_root because members are initialized in order of declaration: the path must
    // exist before it is opened. SetUp fills the folder only afterwards.
    platform::ConfinedFolder m_folder{m_root.Path()};
};

TEST_F(ConfinedFolderTest, FilesAreReadWrittenAndRemovedBeneathTheFolder) {
    ASSERT_TRUE(m_folder.IsOpen());
    std::string data;
    ASSERT_TRUE(m_folder.ReadFile("sub/inner.txt", data));
    EXPECT_EQ(data, "inner");
    EXPECT_EQ(m_folder.RegularFileSize("plain.txt"), std::optional<uint64_t>(5));
    ASSERT_TRUE(m_folder.MakeFolder("made"));
    // A folder that is already there counts as a failure, so a true result means that this call
    // made it.
    EXPECT_FALSE(m_folder.MakeFolder("made"));
    ASSERT_TRUE(m_folder.ReplaceFile("made/new.txt", "new", 3));
    ASSERT_TRUE(m_folder.ReplaceFile("plain.txt", "replaced", 8));
    EXPECT_EQ(m_root.Read("plain.txt"), "replaced");
    ASSERT_TRUE(m_folder.WriteFile("made/log.txt", "line\n", 5));
    EXPECT_EQ(m_root.Read("made/log.txt"), "line\n");
    platform::RandomAccessFile file;
    ASSERT_TRUE(m_folder.CreateRandomAccess("made/pack.bin", file));
    ASSERT_TRUE(file.WriteAt(0, "abc", 3));
    file.Close();
    ASSERT_TRUE(m_folder.OpenRandomAccess("made/pack.bin", file));
    char back[3] = {};
    ASSERT_TRUE(file.ReadAt(0, back, 3));
    EXPECT_EQ(std::string(back, 3), "abc");
    file.Close();
    int error = 0;
    // RemoveFile refuses a folder with EISDIR; taking one away is left to RemoveTree below.
    EXPECT_FALSE(m_folder.RemoveFile("made", &error));
    EXPECT_EQ(error, EISDIR);
    ASSERT_TRUE(m_folder.ReplaceFile("made/a.bin", "aaa", 3));
    // The target exists already, and the rename replaces its contents "inner" with "aaa".
    ASSERT_TRUE(m_folder.Rename("made/a.bin", "sub/inner.txt"));
    EXPECT_EQ(m_root.Read("sub/inner.txt"), "aaa");
    EXPECT_FALSE(m_root.Exists("made/a.bin"));
    // The rename above has moved a.bin away, so the source is now missing.
    EXPECT_FALSE(m_folder.Rename("made/a.bin", "plain.txt", &error));
    EXPECT_EQ(error, ENOENT);
    // Rename is for files: a folder as the source is refused even though the name "moved" is free.
    EXPECT_FALSE(m_folder.Rename("made", "moved", &error));
    EXPECT_EQ(error, EISDIR);
    ASSERT_TRUE(m_folder.RemoveTree("made"));
    EXPECT_FALSE(m_root.Exists("made"));
    // The tree is gone by now, and removing a missing one is reported as a failure.
    EXPECT_FALSE(m_folder.RemoveTree("made"));
    // Names are refused by their form, before it matters where they lead: "sub/../plain.txt" would
    // end inside the folder and still gives EINVAL. Empty, absolute, "." and ".." parts, doubled
    // and trailing slashes are all covered.
    for (const char* bad :
         {"", "/etc/passwd", "../x", "sub/../plain.txt", "./plain.txt", "sub//inner.txt", "sub/"}) {
        EXPECT_FALSE(m_folder.ReadFile(bad, data, &error)) << bad;
        EXPECT_EQ(error, EINVAL) << bad;
    }
}

// No link is followed, whether it leads outside or not, as a folder on the way or as the file
// itself: each operation fails with ELOOP and nothing outside changes.
TEST_F(ConfinedFolderTest, LinksAreNeverFollowed) {
    struct Case {
        const char* label;
        // Returns the operation's own result and stores its errno value through the pointer, so
        // that calls with different signatures fit one table.
        std::function<bool(int*)> run;
    };
    std::string data;
    platform::RandomAccessFile file;
    const Case cases[] = {
        {"read a linked file", [&](int* e) { return m_folder.ReadFile("file-link", data, e); }},
        {"read through a linked folder",
         [&](int* e) { return m_folder.ReadFile("dir-link/kept.txt", data, e); }},
        {"read through a link inside",
         [&](int* e) { return m_folder.ReadFile("inner-link/inner.txt", data, e); }},
        {"replace a linked file",
         [&](int* e) { return m_folder.ReplaceFile("file-link", "x", 1, std::nullopt, e); }},
        {"create in a linked folder",
         [&](int* e) { return m_folder.ReplaceFile("dir-link/new.txt", "x", 1, std::nullopt, e); }},
        {"write a log through a link", [&](int* e) { return m_folder.WriteFile("file-link", "x", 1, e); }},
        {"open a linked pack",
         [&](int* e) {
             // Opening a pack takes no error pointer; the reason is fetched from the file object,
             // which must keep it after the failed open.
             const bool ok = m_folder.OpenRandomAccess("file-link", file);
             *e = file.LastError();
             return ok;
         }},
        {"create a linked pack",
         [&](int* e) {
             const bool ok = m_folder.CreateRandomAccess("file-link", file);
             *e = file.LastError();
             return ok;
         }},
        {"make a folder in a linked folder", [&](int* e) { return m_folder.MakeFolder("dir-link/made", e); }},
        {"remove in a linked folder", [&](int* e) { return m_folder.RemoveFile("dir-link/kept.txt", e); }},
        {"rename a link", [&](int* e) { return m_folder.Rename("file-link", "renamed", e); }},
        {"rename into a linked folder",
         [&](int* e) { return m_folder.Rename("plain.txt", "dir-link/p.txt", e); }},
        {"rename out of a linked folder",
         [&](int* e) { return m_folder.Rename("dir-link/kept.txt", "taken.txt", e); }},
        {"remove a tree in a linked folder",
         [&](int* e) { return m_folder.RemoveTree("dir-link/kept.txt", e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Reset for each case, so an ELOOP left by the previous one cannot stand in for an error
        // that was never set.
        int error = 0;
        EXPECT_FALSE(c.run(&error));
        EXPECT_EQ(error, ELOOP);
    }
    ExpectOutsideUntouched();
    EXPECT_TRUE(IsLink("file-link"));
    // A link is not a regular file and has no size here, yet Exists answers true for the link's
    // own name. Asked about a name beyond a linked folder, Exists answers false although kept.txt
    // is there outside.
    EXPECT_FALSE(m_folder.RegularFileSize("file-link").has_value());
    EXPECT_TRUE(m_folder.Exists("file-link"));
    EXPECT_FALSE(m_folder.Exists("dir-link/kept.txt"));
}

// Removing a link removes the link itself; a tree holding links loses them, and their targets
// stay.
TEST_F(ConfinedFolderTest, RemovalTakesLinksThemselves) {
    // Links one level down, so that RemoveTree meets them while it walks "sub" and not just as the
    // name it was given.
    Link(m_outside / "user.txt", "sub/nested-file-link");
    Link(m_outside / "dir", "sub/nested-dir-link");
    ASSERT_TRUE(m_folder.RemoveFile("file-link"));
    // Given a link to a folder, RemoveTree deletes the link without descending; otherwise kept.txt
    // would be lost and the check at the end would fail.
    ASSERT_TRUE(m_folder.RemoveTree("dir-link"));
    ASSERT_TRUE(m_folder.RemoveTree("sub"));
    EXPECT_FALSE(m_root.Exists("sub"));
    EXPECT_FALSE(IsLink("file-link"));
    EXPECT_FALSE(IsLink("dir-link"));
    ExpectOutsideUntouched();
}

}  // namespace
