/*
 * Checks file replacement, temporary files, random access and simple queries on exact names.
 * Full-disk failures are provoked by a process-wide limit on file size, and writers that died or
 * are still at work are imitated by files with a replacement's name, with or without a lock. After
 * such a step the tests compare the contents and usually the complete list of names in the folder,
 * so leftover temporary files show up as well.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/File.h"
#include "support/TempFolder.h"

namespace {

using orvotest::TempFolder;

// Gives "" for a file that cannot be opened too, so an empty result alone does not prove that the
// file exists.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting makes the lists comparable with ==.
    std::sort(names.begin(), names.end());
    return names;
}

platform::FilePermissions PermissionsOf(const std::string& path) {
    // When the permissions cannot be read, the result has all bits set, a value that matches none
    // of the modes expected here.
    return platform::GetFilePermissions(path).value_or(0xFFFFFFFFu);
}

// Writes past this many bytes fail (EFBIG) while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process when a write crosses the limit. Ignoring it lets the
        // write fail with EFBIG instead, which is what the tests look for.
        m_previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
        // limit again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        ::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    sighandler_t m_previousHandler;
};

TEST(ReplaceFile, NewAndReplacedFilesAreWholeWithTheirPermissionsAndNothingBeside) {
    TempFolder dir;
    const std::string path = dir / "settings.conf";
    ASSERT_TRUE(platform::ReplaceFile(path, "first", 5));
    EXPECT_EQ(Read(path), "first");
    EXPECT_EQ(PermissionsOf(path), platform::kDefaultFilePermissions);

    // A replaced file keeps its permissions unless others are asked for.
    ASSERT_TRUE(platform::SetFilePermissions(path, 0600));
    // The replacement is asked for no permissions, so the 0600 set just before must carry over to
    // the new contents.
    ASSERT_TRUE(platform::ReplaceFile(path, "second, longer", 14));
    EXPECT_EQ(Read(path), "second, longer");
    EXPECT_EQ(PermissionsOf(path), 0600u);
    ASSERT_TRUE(platform::ReplaceFile(path, "", 0, platform::kProgramFilePermissions));
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(PermissionsOf(path), platform::kProgramFilePermissions);
    // A single name left after three replacements: none of them kept a temporary file.
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"settings.conf"}));
}

TEST(ReplaceFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const std::string path = dir / "data.bin";
    const std::string old = "the old contents";
    ASSERT_TRUE(platform::ReplaceFile(path, old.data(), old.size()));
    const std::string large(4096, 'n');
    int error = 0;
    {
        // 4096 bytes against a limit of 1024, so the write fails after it has begun. The limit
        // covers the whole process, so the scope ends before anything else is written.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(platform::ReplaceFile(path, large.data(), large.size(), std::nullopt, &error));
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"data.bin"}));

    // A folder that is not there: nothing is made, and the reason is told.
    EXPECT_FALSE(platform::ReplaceFile(dir / "missing/data.bin", "x", 1, std::nullopt, &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"data.bin"}));
}

TEST(ReplaceFile, ThePiecesOfWritersThatDiedGoWhileThoseOfWritersAtWorkStay) {
    TempFolder dir;
    const std::string path = dir.Write("options.dat", "old content");
    // What a writer killed mid-write leaves: an unlocked piece under a replacement's name.
    dir.Write("options.dat.replacing-Ab12Cd", "stale piece");
    // A writer at work holds a lock on its piece.
    const std::string working = dir.Write("options.dat.replacing-Ef34Gh", "half");
    // An flock lock belongs to this opening of the file, so it conflicts with a lock tried through
    // another opening, even within the same process. That lets one process play both writers.
    const int fd = ::open(working.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Files that only look alike are not pieces.
    dir.Write("options.dat.backup", "kept");
    dir.Write("settings.dat.replacing-Ij56Kl", "another file's");

    ASSERT_TRUE(platform::ReplaceFile(path, "new", 3));
    EXPECT_EQ(Read(path), "new");
    // Of the four files beside options.dat, only the unlocked piece Ab12Cd has gone. The piece of
    // settings.dat stays although it is unlocked, because its name belongs to another target.
    EXPECT_EQ(NamesIn(dir.Path()),
              (std::vector<std::string>{"options.dat", "options.dat.backup", "options.dat.replacing-Ef34Gh",
                                        "settings.dat.replacing-Ij56Kl"}));
    ::close(fd);
}

TEST(WriteTemporaryFile, EachCallMakesANewFileOfItsPrefixAndAFailureLeavesNone) {
    TempFolder dir;
    std::string first, second;
    ASSERT_TRUE(platform::WriteTemporaryFile(dir.Path(), "TFR", "zip bytes", 9, &first));
    ASSERT_TRUE(platform::WriteTemporaryFile(dir.Path(), "TFR", "", 0, &second));
    EXPECT_NE(first, second);
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // the prefix.
    EXPECT_EQ(std::filesystem::path(first).filename().string().rfind("TFR", 0), 0u);
    EXPECT_EQ(Read(first), "zip bytes");
    EXPECT_EQ(Read(second), "");
    // Both files are removed here, so that the empty folder at the end of the test speaks for the
    // failed third call alone.
    EXPECT_TRUE(platform::RemoveFile(first));
    EXPECT_TRUE(platform::RemoveFile(second));

    const std::string large(4096, 'z');
    int error = 0;
    std::string third;
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(
            platform::WriteTemporaryFile(dir.Path(), "TFR", large.data(), large.size(), &third, &error));
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_TRUE(NamesIn(dir.Path()).empty());
}

TEST(RandomAccessFile, ReadsAndWritesInPlaceAndTellsWhyItFails) {
    TempFolder dir;
    const std::string path = dir / "pack.ovp";
    platform::RandomAccessFile file;
    EXPECT_FALSE(file.Open(path));
    EXPECT_EQ(file.LastError(), ENOENT);
    ASSERT_TRUE(file.Create(path));
    // Writing the tail first puts data beyond the end of an empty file; the gap of bytes 0 to 3 is
    // filled by the next call, giving 8 bytes in all.
    ASSERT_TRUE(file.WriteAt(4, "tail", 4));
    ASSERT_TRUE(file.WriteAt(0, "head", 4));
    EXPECT_EQ(file.RegularSize(), std::optional<uint64_t>(8));
    char back[8];
    ASSERT_TRUE(file.ReadAt(0, back, 8));
    EXPECT_EQ(std::string(back, 8), "headtail");
    // Of the bytes 6 to 9 just two exist. A short read counts as a failure and is reported as EIO,
    // because the system itself gives no errno for reaching the end.
    EXPECT_FALSE(file.ReadAt(6, back, 4));  // past the end
    EXPECT_EQ(file.LastError(), EIO);
    ASSERT_TRUE(file.Truncate(2));
    EXPECT_TRUE(file.StartWriteBack());
    EXPECT_TRUE(file.SyncData());
    EXPECT_TRUE(file.IsNamedBy(path));
    // No file of that name exists, which answers false just as a different file would.
    EXPECT_FALSE(file.IsNamedBy(dir / "other.ovp"));
    file.Close();
    // Truncate(2) left the first two bytes of "headtail".
    EXPECT_EQ(Read(path), "he");

    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.RegularSize(), std::optional<uint64_t>(2));
    // A file put in its place is another file.
    ASSERT_TRUE(platform::ReplaceFile(path, "new", 3));
    // The open file is still the old one, while the path now names the replacement. Comparing the
    // path text alone would miss this.
    EXPECT_FALSE(file.IsNamedBy(path));
    EXPECT_FALSE(file.Open(dir.Path()));  // a folder is opened for writing by nobody
    EXPECT_EQ(file.LastError(), EISDIR);
    // The object had a file open before the failed Open; afterwards it holds none, neither the old
    // one nor the folder.
    EXPECT_FALSE(file.IsOpen());
}

TEST(FileQueries, PathsAreTakenAsNamed) {
    TempFolder dir;
    dir.Write("Sound/Hit.wav", "RIFF");
    EXPECT_TRUE(platform::PathExistsAsNamed(dir / "Sound/Hit.wav"));
    EXPECT_FALSE(platform::PathExistsAsNamed(dir / "sound/hit.wav"));  // no case resolution here
    EXPECT_EQ(platform::RegularFileSize(dir / "Sound/Hit.wav"), std::optional<uint64_t>(4));
    // A folder gives no size, the same as a missing file.
    EXPECT_FALSE(platform::RegularFileSize(dir / "Sound"));
    EXPECT_FALSE(platform::MakeFolder(dir / "Sound"));  // there already
    EXPECT_TRUE(platform::MakeFolder(dir / "Music"));
    EXPECT_FALSE(platform::RemoveFile(dir / "Music"));  // never a folder
    EXPECT_TRUE(platform::RemoveFile(dir / "Sound/Hit.wav"));
    // Removing a file that is already gone is a failure, not a silent success.
    EXPECT_FALSE(platform::RemoveFile(dir / "Sound/Hit.wav"));
}

}  // namespace
