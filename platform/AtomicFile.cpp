/*
 * Content moves from Write through one descriptor into a temporary file, and Commit puts it in the
 * target's place. The descriptor and a failed flag carry the state between calls: once the flag is
 * set, by an error or by a finished Commit, Write and Commit return false. Discard cleans up
 * whatever was not committed.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Path.h"

namespace platform {

namespace {

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened as
// a folder.
std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A rename is only durable once the folder that holds the name is on the disk too.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string AtomicTemporaryPath(std::string_view path) {
    return ResolvePathCaseForCreate(path) + ".tmp";
}

// m_strTemp is built from m_strPath, so m_strPath must stay declared first.
AtomicFileWriter::AtomicFileWriter(std::string_view path)
    : m_strPath(ResolvePathCaseForCreate(path)), m_strTemp(m_strPath + ".tmp"), m_fd(-1), m_bFailed(false) {
    m_fd = ::open(m_strTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_bFailed = m_fd < 0;
}

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (m_bFailed) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        // A short write only advances: 4 of 10 bytes taken leaves 6 for the next round. Zero
        // counts as failure, or the loop could spin forever.
        if (written <= 0) {
            m_bFailed = true;
            return false;
        }
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (m_bFailed) {
        Discard();
        return false;
    }
    const bool synced = ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    // Discard does nothing once m_fd is -1, so the temporary file is removed here.
    if (!synced || !closed || std::rename(m_strTemp.c_str(), m_strPath.c_str()) != 0) {
        ::unlink(m_strTemp.c_str());
        m_bFailed = true;
        return false;
    }
    SyncFolder(m_strPath);
    m_bFailed = true;  // replaced: nothing more may be written
    return true;
}

void AtomicFileWriter::Discard() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_strTemp.c_str());
    m_bFailed = true;
}

bool WriteFileAtomically(std::string_view path, const void* data, std::size_t size) {
    AtomicFileWriter writer(path);
    return writer.Write(data, size) && writer.Commit();
}

}  // namespace platform
