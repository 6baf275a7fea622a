/*
 * Checks file access by names whose letter case and separators may differ from the disk, as in
 * "DATA\\SUB" for Data/Sub. The fixture builds a small tree of mixed-case names; the tests list
 * and search it, resolve paths to the spelling on disk, and open and query files through such
 * names. Resolving for reading fails on a missing name, while resolving for creation keeps the
 * missing part as it was given. The path helpers at the end need no tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FolderSearch.h"
#include "platform/Path.h"
#include "support/TempFolder.h"

namespace {

using orvotest::TempFolder;

std::vector<std::string> Names(const std::vector<platform::FolderEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

class FileSystem : public testing::Test {
protected:
    void SetUp() override {
        // Without a temporary folder the names below would be built on an empty path, so the
        // fixture stops here.
        ASSERT_FALSE(m_tmp.Path().empty());
        m_tmp.Write("Data/Models/Char.OVM", "12345");
        m_tmp.Write("Data/Models/b.txt", "b");
        m_tmp.Write("Data/Models/A.txt", "");
        m_tmp.Write("Data/Models/c.TXT", "");
        m_tmp.Write("Data/readme", "r");
        m_tmp.MakeFolder("Data/Sub");
        m_tmp.MakeFolder("Data/Sub.d");
    }
    TempFolder m_tmp;
};

TEST_F(FileSystem, ListsMatchingEntriesInNameOrder) {
    // Both the backslash and the capitals differ from the disk, and "*.txt" must match c.TXT as
    // well.
    const auto models = platform::ListFolder(m_tmp / "data\\MODELS", "*.txt");
    EXPECT_EQ(Names(models), (std::vector<std::string>{"A.txt", "b.txt", "c.TXT"}));

    const auto ovm = platform::ListFolder(m_tmp / "Data/Models", "*.ovm");
    ASSERT_EQ(ovm.size(), 1u);
    EXPECT_EQ(ovm[0].name, "Char.OVM");
    EXPECT_FALSE(ovm[0].isFolder);
    EXPECT_EQ(ovm[0].size, 5u);

    // "*.*" lists files and folders with and without a dot; "." and ".." never appear.
    const auto all = platform::ListFolder(m_tmp / "Data", "*.*");
    // The order ignores letter case: by bytes, "Sub" would come before "readme", since capitals
    // sort first.
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Models", "readme", "Sub", "Sub.d"}));
    EXPECT_TRUE(all[0].isFolder);
    EXPECT_FALSE(all[1].isFolder);

    // A missing folder, or a file where a folder is expected, gives an empty list and not an
    // error.
    EXPECT_TRUE(platform::ListFolder(m_tmp / "Missing", "*").empty());
    EXPECT_TRUE(platform::ListFolder(m_tmp / "Data/readme", "*").empty());
}

TEST_F(FileSystem, FindFirstAndNextWalkTheSameEntries) {
    platform::FolderSearch search;
    std::vector<std::string> seen;
    // First already stands on an entry when it returns true, so the body reads Entry() before Next
    // is called.
    for (bool more = search.First(m_tmp / "DATA\\*"); more; more = search.Next()) {
        seen.push_back(search.Entry().name + (search.Entry().isFolder ? "/" : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Models/", "readme", "Sub/", "Sub.d/"}));
    // Past the end the search stays ended, and its entry is cleared instead of keeping the last
    // one.
    EXPECT_FALSE(search.Next());
    EXPECT_TRUE(search.Entry().name.empty());

    // The same object can start a new search; no match and no such folder look alike to the
    // caller.
    EXPECT_FALSE(search.First(m_tmp / "Data/*.zip"));
    EXPECT_FALSE(search.First(m_tmp / "nowhere/*"));
}

TEST_F(FileSystem, ResolvesNamesWhoseCaseDiffersFromTheDisk) {
    EXPECT_EQ(platform::ResolvePathCase(m_tmp / "data/models/char.ovm"), m_tmp / "Data/Models/Char.OVM");
    EXPECT_EQ(platform::ResolvePathCase(m_tmp / "DATA\\Models\\CHAR.ovm"), m_tmp / "Data/Models/Char.OVM");
    // Dots are kept, not folded away: only the spelling of "data" and "sub" changes.
    EXPECT_EQ(platform::ResolvePathCase(m_tmp / "data/./sub/../readme"), m_tmp / "Data/./Sub/../readme");
    // The trailing slash survives the resolution.
    EXPECT_EQ(platform::ResolvePathCase(m_tmp / "data/models/"), m_tmp / "Data/Models/");
    EXPECT_FALSE(platform::ResolvePathCase(m_tmp / "data/models/missing.ovm"));
    EXPECT_FALSE(platform::ResolvePathCase(m_tmp / "nodata/models"));
    EXPECT_FALSE(platform::ResolvePathCase(""));

    // An exact spelling wins; otherwise the byte-wise first of the candidates.
    m_tmp.Write("Twin/Mixed", "upper");
    // Two names that differ only in case, which needs a file system that tells cases apart.
    m_tmp.Write("Twin/mixed", "lower");
    EXPECT_EQ(platform::ResolvePathCase(m_tmp / "twin/mixed"), m_tmp / "Twin/mixed");
    // "MIXED" fits both files equally; 'M' (0x4D) sorts before 'm' (0x6D), so "Mixed" is chosen.
    EXPECT_EQ(platform::ResolvePathCase(m_tmp / "twin/MIXED"), m_tmp / "Twin/Mixed");

    // The folders are resolved, and the new file's name keeps the case it was given.
    EXPECT_EQ(platform::ResolvePathCaseForCreate(m_tmp / "data/models/New.txt"),
              m_tmp / "Data/Models/New.txt");
    // Resolution stops at the first missing part: "data" becomes "Data", and "new/x" is carried
    // over unchanged. No folder is made.
    EXPECT_EQ(platform::ResolvePathCaseForCreate(m_tmp / "data/new/x"), m_tmp / "Data/new/x");

    // A name of the system's data or user data, as the exact-name file functions are given it.
    EXPECT_EQ(platform::NativePath(m_tmp / "data\\models\\CHAR.ovm"), m_tmp / "Data/Models/Char.OVM");
    // info.ini does not exist, yet a usable path comes back, with its folders resolved.
    EXPECT_EQ(platform::NativePath(m_tmp / "data\\models\\info.ini"), m_tmp / "Data/Models/info.ini");
}

TEST_F(FileSystem, OpenFileReadsAndCreatesThroughResolvedPaths) {
    std::FILE* out = platform::OpenFile(m_tmp / "data\\models\\new.txt", "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("written", out);
    std::fclose(out);
    EXPECT_TRUE(std::filesystem::exists(m_tmp / "Data/Models/new.txt"));

    std::FILE* in = platform::OpenFile(m_tmp / "DATA/MODELS/NEW.TXT", "rb");
    ASSERT_NE(in, nullptr);
    char buf[16] = {};
    // "written" is 7 bytes long; the zeroed buffer of 16 also supplies the terminator that
    // EXPECT_STREQ needs.
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, in), 7u);
    std::fclose(in);
    EXPECT_STREQ(buf, "written");

    // Writing to an existing file of another case replaces that file.
    out = platform::OpenFile(m_tmp / "data/README", "wb");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
    // The file held "r", so size 0 shows that it was the one truncated; a second file named README
    // would have left it at 1.
    EXPECT_EQ(std::filesystem::file_size(m_tmp / "Data/readme"), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_tmp / "Data/README"));

    EXPECT_EQ(platform::OpenFile(m_tmp / "data/nothing", "rb"), nullptr);
    // Mode "wb" creates a file but not the folder it would belong in.
    EXPECT_EQ(platform::OpenFile(m_tmp / "nofolder/x", "wb"), nullptr);
}

TEST_F(FileSystem, AnswersSizeExistenceAndKind) {
    EXPECT_EQ(platform::FileSize(m_tmp / "data/models/CHAR.ovm"), 5u);
    // A folder has no size, the same answer as for a missing name.
    EXPECT_FALSE(platform::FileSize(m_tmp / "data/sub"));
    EXPECT_FALSE(platform::FileSize(m_tmp / "data/none"));
    EXPECT_TRUE(platform::PathExists(m_tmp / "DATA\\SUB"));
    EXPECT_TRUE(platform::IsFolder(m_tmp / "DATA\\SUB"));
    EXPECT_FALSE(platform::IsRegularFile(m_tmp / "data/sub"));
    EXPECT_TRUE(platform::IsRegularFile(m_tmp / "data/README"));
    EXPECT_FALSE(platform::IsFolder(m_tmp / "data/readme"));
    EXPECT_FALSE(platform::PathExists(m_tmp / "data/none"));
}

TEST(Path, JoinsWithOneSeparator) {
    // Besides placing the separator, joining turns backslashes into slashes. An empty side adds no
    // separator, and an absolute right side replaces the base, even when its root is written as a
    // backslash.
    struct {
        const char* base;
        const char* relative;
        const char* joined;
    } const cases[] = {
        {"media", "chars/x.ovm", "media/chars/x.ovm"},
        {"media/", "x", "media/x"},
        {"Plugins\\", "Render\\a.so", "Plugins/Render/a.so"},
        {"", "x\\y", "x/y"},
        {"media", "", "media"},
        {"media", "/abs/x", "/abs/x"},
        {"media", "\\abs", "/abs"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::JoinPath(c.base, c.relative), c.joined) << c.base;
}

TEST(Path, TellsTheCurrentAndProgramFolders) {
    EXPECT_EQ(platform::CurrentFolder(), std::filesystem::current_path().string());
    // /proc/self/exe is Linux's link to the running program; canonical follows it to the real
    // file.
    EXPECT_EQ(platform::ExecutableFolder(),
              std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace
