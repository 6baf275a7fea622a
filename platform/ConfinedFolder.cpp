/*
 * Turns each relative path into an open descriptor of the folder holding its last component, then
 * acts on that component by name within that descriptor. The walk opens one folder at a time with
 * O_NOFOLLOW, and a second helper adds opening the file and checking its type; the methods that
 * take a path start with one of the two. A descriptor they return belongs to the caller, who must
 * close it. An errno value is saved before close, which may change it. Replacement writes a locked
 * temporary file, and the lock is what tells a live writer's piece from a dead one's.
 */
#include "platform/ConfinedFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

namespace platform {

namespace {

// How deep a removed tree may go: deeper folders are left (and the removal fails).
constexpr int kMaxTreeDepth = 256;
// As platform::ReplaceFile names its pieces, so either one clears what the other's dead
// writers left.
constexpr char kReplacingInfix[] = ".replacing-";
// CreateBeside adds this many random letters and RemoveDeadReplacements matches names by the same
// length, so both must keep using this constant.
constexpr std::size_t kUniqueLength = 6;

// Stores the errno value if the caller wants it and returns false, so a method can end in "ok ||
// Fail(...)". On success nothing is stored, and the caller's variable keeps its old value.
bool Fail(int* error, int value) {
    if (error != nullptr) *error = value;
    return false;
}

// The components of a relative path; false for paths that could leave the folder or name it.
bool SplitPath(std::string_view path, std::vector<std::string>& parts) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // "a/b" gives "a" and then "b". "a//b" and "a/" both produce an empty part and are
        // refused, so a trailing slash is not accepted even for a folder. On false, parts may
        // already hold the earlier components.
        if (part.empty() || part == "." || part == "..") return false;
        parts.emplace_back(part);
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// A folder below `dir`, never through a link (ELOOP for one).
int OpenFolderAt(int dir, const std::string& name) {
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Opening a link with both O_DIRECTORY and O_NOFOLLOW can report ENOTDIR, the same as for an
    // ordinary file. The second look, at the name itself, separates the two cases.
    if (fd < 0 && errno == ENOTDIR) {
        struct stat st;
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) errno = ELOOP;
    }
    return fd;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. A write that
// takes nothing sets no errno, hence EIO, which gives callers a value to report.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        p += put;
        size -= std::size_t(put);
    }
    return true;
}

// Removes the pieces of replacements of `name` in `dir` whose writers died; the pieces of
// writers at work are locked and stay.
void RemoveDeadReplacements(int dir, const std::string& name) {
    // Opened anew because closedir will close this descriptor, while dir still belongs to the
    // caller and is needed afterwards.
    const int listFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* list = ::fdopendir(listFd);
    if (list == nullptr) {
        ::close(listFd);
        return;
    }
    const std::string prefix = name + kReplacingInfix;
    // Names are collected first and removed after the listing is closed, so the folder does not
    // change while readdir walks it.
    std::vector<std::string> pieces;
    while (const dirent* entry = ::readdir(list)) {
        const std::string found = entry->d_name;
        // For "a.cfg" the prefix has 16 characters, so only names of exactly 22 match.
        if (found.size() == prefix.size() + kUniqueLength && found.compare(0, prefix.size(), prefix) == 0)
            pieces.push_back(found);
    }
    ::closedir(list);
    for (const std::string& piece : pieces) {
        // O_NONBLOCK keeps a FIFO with a matching name from stalling the open.
        const int fd = ::openat(dir, piece.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // A writer holds its lock until it closes the file, and the system drops the lock when the
        // process dies. Getting it without waiting therefore means nobody is writing the piece any
        // more.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dir, piece.c_str(), 0);
        ::close(fd);
    }
}

// A new, locked file beside `name` in `dir`, open for writing; `temp` gets its name.
int CreateBeside(int dir, const std::string& name, std::string& temp) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
        temp = name + kReplacingInfix;
        // The subtraction leaves out the terminating zero, so the index runs from 0 to 61.
        for (std::size_t i = 0; i < kUniqueLength; ++i) temp += letters[random() % (sizeof(letters) - 1)];
        const int fd =
            ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            return fd;
        }
        // O_EXCL makes an existing name, even a link, fail with EEXIST. Only that case is worth
        // another random name; any other error would come back on each try.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Removes `name` in `dir` with everything below it; 0 or the first errno value met.
int RemoveEntry(int dir, const std::string& name, int depth) {
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    // The status is of the name itself, so a link to a folder counts as no folder and is unlinked
    // here, its target untouched.
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(dir, name.c_str(), 0) == 0 ? 0 : errno;
    // The entry named by the caller has depth 0, so folders down to depth 255 are opened. The
    // limit bounds both the recursion and the descriptors, as each level keeps its folder open
    // while its children are removed.
    if (depth >= kMaxTreeDepth) return ENAMETOOLONG;
    const int fd = OpenFolderAt(dir, name);
    if (fd < 0) return errno;
    DIR* list = ::fdopendir(fd);
    if (list == nullptr) {
        const int failure = errno;
        ::close(fd);
        return failure;
    }
    std::vector<std::string> children;
    while (const dirent* entry = ::readdir(list)) {
        const std::string child = entry->d_name;
        if (child != "." && child != "..") children.push_back(child);
    }
    int failure = 0;
    for (const std::string& child : children) {
        // Children are reached through the open folder, not by a path. A failure does not stop the
        // loop: the rest is still removed, and the first error is the one kept.
        const int result = RemoveEntry(::dirfd(list), child, depth + 1);
        if (failure == 0) failure = result;
    }
    ::closedir(list);
    // When a child stayed behind this fails as well, but the child's error says more and is not
    // overwritten.
    if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0 && failure == 0) failure = errno;
    return failure;
}

}  // namespace

ConfinedFolder::ConfinedFolder(std::string root) : m_strRoot(std::move(root)) {
    // The descriptor stays on this folder even if its path is later renamed or points elsewhere.
    // On failure it is negative, and openParent then answers EBADF.
    m_nFd = ::open(m_strRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

ConfinedFolder::~ConfinedFolder() {
    if (m_nFd >= 0) ::close(m_nFd);
}

// The folder holding the path's last component, reached without links, and that component.
int ConfinedFolder::openParent(std::string_view relative, std::string& name, int& error) const {
    std::vector<std::string> parts;
    if (!SplitPath(relative, parts)) {
        error = EINVAL;
        return -1;
    }
    if (m_nFd < 0) {
        error = EBADF;
        return -1;
    }
    // The walk closes each folder once the next is open, so it starts from a duplicate and m_nFd
    // survives. The caller can likewise close the result in each case, even when the path has one
    // component.
    int dir = ::fcntl(m_nFd, F_DUPFD_CLOEXEC, 0);
    // Stops before the last component: "a/b/c.txt" opens a, then b, and hands back "c.txt" as the
    // name.
    for (std::size_t i = 0; dir >= 0 && i + 1 < parts.size(); ++i) {
        const int next = OpenFolderAt(dir, parts[i]);
        const int failure = errno;
        ::close(dir);
        dir = next;
        errno = failure;
    }
    if (dir < 0) {
        error = errno;
        return -1;
    }
    name = parts.back();
    return dir;
}

// A regular file opened with `flags`, never through a link, and never waiting on a FIFO.
int ConfinedFolder::openRegular(std::string_view relative, int flags, FilePermissions permissions,
                                int& error) const {
    std::string name;
    const int dir = openParent(relative, name, error);
    if (dir < 0) return -1;
    const int fd = ::openat(dir, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, permissions);
    // Taken on success too, when it may be a leftover value, so callers look at error only if the
    // result is negative.
    error = errno;
    ::close(dir);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    // The type is checked on the open descriptor, not on the name, so it holds for the very file
    // that is returned.
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ConfinedFolder::ReadFile(std::string_view relative, std::string& data, int* error) const {
    int failure = 0;
    const int fd = openRegular(relative, O_RDONLY, 0, failure);
    if (fd < 0) return Fail(error, failure);
    // Cleared only once the file is open: a failed open leaves the caller's data as it was, while
    // a failed read leaves the part read so far.
    data.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            failure = got < 0 ? errno : 0;
            break;
        }
        data.append(buffer, std::size_t(got));
    }
    ::close(fd);
    return failure == 0 || Fail(error, failure);
}

std::optional<std::uint64_t> ConfinedFolder::RegularFileSize(std::string_view relative) const {
    std::string name;
    int error = 0;
    const int dir = openParent(relative, name, error);
    if (dir < 0) return std::nullopt;
    struct stat st;
    // Asks by name without opening the file, so read permission on it is not needed.
    const bool regular = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    ::close(dir);
    if (!regular) return std::nullopt;
    return std::uint64_t(st.st_size);
}

bool ConfinedFolder::Exists(std::string_view relative) const {
    std::string name;
    int error = 0;
    const int dir = openParent(relative, name, error);
    if (dir < 0) return false;
    struct stat st;
    const bool found = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(dir);
    return found;
}

bool ConfinedFolder::ReplaceFile(std::string_view relative, const void* data, std::size_t size,
                                 std::optional<FilePermissions> permissions, int* error) const {
    std::string name;
    int failure = 0;
    const int dir = openParent(relative, name, failure);
    if (dir < 0) return Fail(error, failure);
    FilePermissions mode = permissions ? *permissions : kDefaultFilePermissions;
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // Only links and folders are refused. Another special file, such as a FIFO, has its name
        // taken over by the new regular file.
        failure = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : 0;
        // Without explicit permissions the new file takes over the old one's mode bits, and the
        // default serves when there was no regular file.
        if (!permissions && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
    }
    std::string temp;
    int fd = -1;
    if (failure == 0) {
        RemoveDeadReplacements(dir, name);
        fd = CreateBeside(dir, name, temp);
        if (fd < 0) failure = errno;
    }
    if (fd < 0) {
        ::close(dir);
        return Fail(error, failure);
    }
    // Renamed while still open and locked, so that no other replacement takes it for a dead
    // writer's piece; a link put in its place meanwhile is itself replaced, never written through.
    const bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0 &&
                    ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0;
    // The chain stops at its first failing step, so errno is that step's. The data is flushed
    // before the rename, lest a crash leave the name on a file whose contents never reached the
    // disk.
    failure = ok ? 0 : (errno != 0 ? errno : EIO);
    if (!ok) ::unlinkat(dir, temp.c_str(), 0);
    ::close(fd);
    if (ok) ::fsync(dir);  // the rename is on disk only once the folder is
    ::close(dir);
    return ok || Fail(error, failure);
}

bool ConfinedFolder::WriteFile(std::string_view relative, const void* data, std::size_t size,
                               int* error) const {
    int failure = 0;
    // O_TRUNC empties the file at the open, so a later write error leaves it short. The
    // permissions matter only when the file is created; an existing one keeps its own.
    const int fd = openRegular(relative, O_WRONLY | O_CREAT | O_TRUNC, kDefaultFilePermissions, failure);
    if (fd < 0) return Fail(error, failure);
    const bool ok = WriteAll(fd, data, size);
    failure = errno;
    ::close(fd);
    return ok || Fail(error, failure);
}

bool ConfinedFolder::MakeFolder(std::string_view relative, int* error) const {
    std::string name;
    int failure = 0;
    const int dir = openParent(relative, name, failure);
    if (dir < 0) return Fail(error, failure);
    const bool ok = ::mkdirat(dir, name.c_str(), 0755) == 0;
    failure = errno;
    ::close(dir);
    return ok || Fail(error, failure);
}

bool ConfinedFolder::Rename(std::string_view from, std::string_view to, int* error) const {
    std::string fromName, toName;
    int failure = 0;
    const int fromDir = openParent(from, fromName, failure);
    if (fromDir < 0) return Fail(error, failure);
    // Both parents are opened before anything changes, so a bad target path leaves the source
    // where it was.
    const int toDir = openParent(to, toName, failure);
    if (toDir < 0) {
        ::close(fromDir);
        return Fail(error, failure);
    }
    struct stat st;
    bool ok = ::fstatat(fromDir, fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    failure = errno;
    if (ok && !S_ISREG(st.st_mode)) {
        ok = false;
        // Only the source's type is checked here; a folder as the target makes renameat itself
        // fail.
        failure = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else if (ok) {
        ok = ::renameat(fromDir, fromName.c_str(), toDir, toName.c_str()) == 0;
        failure = errno;
        if (ok) ::fsync(toDir);
    }
    ::close(fromDir);
    ::close(toDir);
    return ok || Fail(error, failure);
}

bool ConfinedFolder::RemoveFile(std::string_view relative, int* error) const {
    std::string name;
    int failure = 0;
    const int dir = openParent(relative, name, failure);
    if (dir < 0) return Fail(error, failure);
    struct stat st;
    bool ok = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    failure = errno;
    // A folder is turned down here with EISDIR, so the answer does not depend on which error
    // unlinkat would choose. A link to a folder is not a folder here and is removed.
    if (ok && S_ISDIR(st.st_mode)) {
        ok = false;
        failure = EISDIR;
    } else if (ok) {
        ok = ::unlinkat(dir, name.c_str(), 0) == 0;
        failure = errno;
    }
    ::close(dir);
    return ok || Fail(error, failure);
}

bool ConfinedFolder::RemoveTree(std::string_view relative, int* error) const {
    std::string name;
    int failure = 0;
    const int dir = openParent(relative, name, failure);
    if (dir < 0) return Fail(error, failure);
    failure = RemoveEntry(dir, name, 0);
    ::close(dir);
    return failure == 0 || Fail(error, failure);
}

bool ConfinedFolder::OpenRandomAccess(std::string_view relative, RandomAccessFile& file) const {
    // Whatever the object held is closed first, even if the new open then fails.
    file.Close();
    file.m_nFd = openRegular(relative, O_RDWR, 0, file.m_nLastError);
    // openRegular may leave a stale errno value here on success, so it is reset.
    if (file.m_nFd >= 0) file.m_nLastError = 0;
    return file.m_nFd >= 0;
}

bool ConfinedFolder::CreateRandomAccess(std::string_view relative, RandomAccessFile& file,
                                        FilePermissions permissions) const {
    file.Close();
    // An existing file is emptied but keeps its mode, since the permissions apply only to a newly
    // created one.
    file.m_nFd = openRegular(relative, O_RDWR | O_CREAT | O_TRUNC, permissions, file.m_nLastError);
    if (file.m_nFd >= 0) file.m_nLastError = 0;
    return file.m_nFd >= 0;
}

}  // namespace platform
