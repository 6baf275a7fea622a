/*
 * Checks, against real files in a temporary folder, that a file's content is replaced whole or not
 * at all. One test uses the one-call function, one drops a writer before Commit, and one points
 * both at a folder that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "platform/AtomicFile.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // An empty file and a missing one both read as "", so a test that expects "" has to check
    // existence separately.
    out << in.rdbuf();
    return out.str();
}

TEST(AtomicFileTest, ReplacesWholeAndLeavesNoTemporaryFile) {
    platform_test::TempFolder dir;
    const std::string path = dir / "options.dat";
    dir.Write("options.dat", "old content");
    dir.Write("options.dat.tmp", "stale piece of an earlier crash");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new", 3));
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_FALSE(std::filesystem::exists(platform::AtomicTemporaryPath(path)));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "", 0));  // an empty file is a file too
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReadAll(path), "");
}

TEST(AtomicFileTest, AnUnfinishedWriteKeepsTheOldContent) {
    platform_test::TempFolder dir;
    const std::string path = dir / "options.dat";
    dir.Write("options.dat", "old content");
    {
        // The inner scope ends the writer without a Commit; its destructor must remove the
        // temporary file and leave the target alone.
        platform::AtomicFileWriter writer(path);
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.Write("half", 4));
        EXPECT_EQ(ReadAll(path), "old content");  // nothing reaches the target before Commit
    }
    EXPECT_EQ(ReadAll(path), "old content");
    EXPECT_FALSE(std::filesystem::exists(platform::AtomicTemporaryPath(path)));
}

TEST(AtomicFileTest, AFolderThatCannotBeWrittenFailsWithoutCreatingAnything) {
    platform_test::TempFolder dir;
    const std::string path = dir / "missing/options.dat";
    platform::AtomicFileWriter writer(path);
    EXPECT_FALSE(writer.IsOpen());
    // After a failed open, Write and Commit must answer false.
    EXPECT_FALSE(writer.Write("x", 1));
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(platform::WriteFileAtomically(path, "x", 1));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
