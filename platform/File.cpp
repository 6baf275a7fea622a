/*
 * Puts plain POSIX calls behind functions that report failure by their result and, in part, an
 * errno value. ReplaceFile builds a locked temporary file beside the target and renames it into
 * place, first clearing pieces that hold no lock. RandomAccessFile owns one descriptor and works
 * at explicit offsets, so its reads and writes share no file position. Its calls other than Open,
 * Create and Close need an open file.
 */
#include "platform/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

namespace {

void SetError(int* error, int value) {
    if (error != nullptr) *error = value;
}

// Writes all of `data` at the file's position; false with errno set otherwise.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        // An interrupted write has put nothing, so the same bytes are tried again.
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write of 0 bytes sets no errno, yet callers read errno after false, so EIO is put
            // there.
            if (put == 0) errno = EIO;
            return false;
        }
        p += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// The folder is cut from the text alone: "data/a.ini" gives "data", "a.ini" gives "." and "/a.ini"
// gives "/", where a plain cut would leave an empty name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Replacements write "<path>.replacing-XXXXXX" and hold a lock on it until it is renamed or
// removed. The lock ends with the process, so an unlocked piece of that name is what a writer
// that died mid-write left.
constexpr char kReplacingInfix[] = ".replacing-";
constexpr std::size_t kUniqueLength = 6;

// A new, locked file beside `path`, open for writing.
int CreateBeside(const std::string& path, std::string& temp) {
    // mkostemp writes the unique letters over the six X's in place, so `temp` then holds the real
    // name. Standing in the target's folder keeps the later rename within one file system, which
    // rename needs.
    temp = path + kReplacingInfix + std::string(kUniqueLength, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd >= 0) ::flock(fd, LOCK_EX);
    return fd;
}

// Removes the pieces of replacements of `path` whose writers died; those of writers at work are
// locked and stay.
void RemoveDeadReplacements(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = NameOf(path) + kReplacingInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Length and beginning must both fit. For "a.ini" the prefix "a.ini.replacing-" has 16
        // characters, so only names of 22 are looked at, and a file with a longer ending is left
        // alone.
        if (name.size() != prefix.size() + kUniqueLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string piece = folder + "/" + name;
        // O_NOFOLLOW refuses a symbolic link of that name, and O_NONBLOCK keeps the open from
        // waiting on a FIFO.
        const int fd = ::open(piece.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // LOCK_NB makes flock fail instead of waiting while a writer holds the piece. The lock
        // belongs to one opening of the file, so this also tells apart another replacement running
        // in the same process.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(piece.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

bool SyncFolder(const std::string& folder) {
    // fsync needs a descriptor, and a folder can only be opened for reading.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// The steps joined by && run in order and stop at the first failure. The data is flushed before
// the rename, so the name does not come to stand for contents that are not yet on disk. fchmod is
// needed because mkostemp makes the file 0600, and unlike a mode given to open it is not cut by
// the umask.
bool ReplaceFile(std::string_view pathView, const void* data, std::size_t size,
                 std::optional<FilePermissions> permissions, int* error) {
    const std::string path(pathView);
    FilePermissions mode = kDefaultFilePermissions;
    struct stat st;
    if (permissions) {
        mode = *permissions;
    } else if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // The mask drops the file type from st_mode and keeps the permission bits with
        // set-user-ID, set-group-ID and sticky.
        mode = st.st_mode & 07777;
    }
    RemoveDeadReplacements(path);
    std::string temp;
    const int fd = CreateBeside(path, temp);
    if (fd < 0) {
        SetError(error, errno);
        return false;
    }
    // Renamed while still open and locked, so that no other replacement takes it for a dead
    // writer's piece.
    const bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0 &&
                    ::rename(temp.c_str(), path.c_str()) == 0;
    // errno is kept here because unlink and close may overwrite it before it is reported.
    const int failure = ok ? 0 : errno;
    if (!ok) ::unlink(temp.c_str());
    ::close(fd);
    if (!ok) {
        SetError(error, failure != 0 ? failure : EIO);
        return false;
    }
    // The rename is on disk only once the folder is; the new file is in place either way.
    SyncFolder(FolderOf(path));
    return true;
}

bool WriteTemporaryFile(std::string_view folder, std::string_view prefix, const void* data, std::size_t size,
                        std::string* path, int* error) {
    // Folder "/tmp" and prefix "up-" give the template "/tmp/up-XXXXXX", whose X's mkostemp
    // replaces. The file keeps the 0600 mode of mkostemp and is not flushed to disk.
    std::string temp = std::string(folder) + "/" + std::string(prefix) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, errno);
        return false;
    }
    const bool ok = WriteAll(fd, data, size);
    // Taken before close can change errno; it has a meaning only when `ok` is false.
    const int failure = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(temp.c_str());
        SetError(error, failure);
        return false;
    }
    if (path != nullptr) *path = temp;
    return true;
}

bool PathExistsAsNamed(std::string_view path) {
    // access follows links, so a link whose target is gone counts as missing. Folders count as
    // existing.
    return ::access(std::string(path).c_str(), F_OK) == 0;
}

std::optional<std::uint64_t> RegularFileSize(std::string_view path) {
    struct stat st;
    if (::stat(std::string(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<FilePermissions> GetFilePermissions(std::string_view path) {
    struct stat st;
    if (::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
    return static_cast<FilePermissions>(st.st_mode & 07777);
}

bool SetFilePermissions(std::string_view path, FilePermissions permissions) {
    return ::chmod(std::string(path).c_str(), permissions) == 0;
}

bool RemoveFile(std::string_view path) {
    return ::unlink(std::string(path).c_str()) == 0;
}

bool MakeFolder(std::string_view path) {
    // The umask may take bits away from 0755. The parent folder must exist, as mkdir makes one
    // level only.
    return ::mkdir(std::string(path).c_str(), 0755) == 0;
}

bool RandomAccessFile::Open(std::string_view path) {
    // An object can be opened again: the earlier descriptor is closed first, and stays closed even
    // if the new open fails.
    Close();
    m_nLastError = 0;
    m_nFd = ::open(std::string(path).c_str(), O_RDWR | O_CLOEXEC);
    if (m_nFd < 0) m_nLastError = errno;
    return m_nFd >= 0;
}

bool RandomAccessFile::Create(std::string_view path, FilePermissions permissions) {
    Close();
    m_nLastError = 0;
    // The permissions, less the umask, apply only when the file is new. An existing file is
    // emptied and keeps its mode.
    m_nFd = ::open(std::string(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, permissions);
    if (m_nFd < 0) m_nLastError = errno;
    return m_nFd >= 0;
}

void RandomAccessFile::Close() {
    if (m_nFd >= 0) ::close(m_nFd);
    // The -1 makes a second Close do nothing, so the destructor may follow an explicit Close.
    m_nFd = -1;
}

std::optional<std::uint64_t> RandomAccessFile::RegularSize() {
    struct stat st;
    if (::fstat(m_nFd, &st) != 0) {
        m_nLastError = errno;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool RandomAccessFile::ReadAt(std::uint64_t offset, void* data, std::size_t length) {
    unsigned char* p = static_cast<unsigned char*>(data);
    while (length > 0) {
        // pread may give less than asked. For 100 bytes at offset 50, a first result of 60 leaves
        // 40 to read at offset 110.
        const ssize_t got = ::pread(m_nFd, p, length, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // A result of 0 is the end of the file and sets no errno, hence EIO. What was read
            // before it is already in `data`.
            m_nLastError = got < 0 ? errno : EIO;
            return false;
        }
        p += got;
        offset += std::uint64_t(got);
        length -= std::size_t(got);
    }
    return true;
}

bool RandomAccessFile::WriteAt(std::uint64_t offset, const void* data, std::size_t length) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (length > 0) {
        // Writing beyond the end makes the file grow. After a failure the part already written
        // stays in the file.
        const ssize_t put = ::pwrite(m_nFd, p, length, off_t(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            m_nLastError = put < 0 ? errno : EIO;
            return false;
        }
        p += put;
        offset += std::uint64_t(put);
        length -= std::size_t(put);
    }
    return true;
}

bool RandomAccessFile::Truncate(std::uint64_t size) {
    // A size beyond the present end extends the file with zero bytes.
    if (::ftruncate(m_nFd, off_t(size)) == 0) return true;
    m_nLastError = errno;
    return false;
}

bool RandomAccessFile::SyncData() {
    // fdatasync also writes the metadata needed to read the data back, such as a changed size, but
    // may leave out the timestamps.
    if (::fdatasync(m_nFd) == 0) return true;
    m_nLastError = errno;
    return false;
}

bool RandomAccessFile::StartWriteBack() {
    // Offset 0 with length 0 means from the start to the end of the file. This call writes no
    // metadata and does not flush the disk's own cache, so SyncData is still needed for
    // durability.
    if (::sync_file_range(m_nFd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0) return true;
    m_nLastError = errno;
    return false;
}

bool RandomAccessFile::IsNamedBy(std::string_view path) {
    struct stat opened, named;
    if (::fstat(m_nFd, &opened) != 0) {
        m_nLastError = errno;
        return false;
    }
    // Device and inode together identify a file. While m_nFd holds the file open its inode number
    // cannot be given to another, so a match is not a reused number.
    return ::stat(std::string(path).c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

}  // namespace platform
