#pragma once

// Replacing a file whole, so that a reader (or the next start after a crash) sees either the
// old content or the new one, never a part. The new content goes to a temporary file beside
// the target ("<path>.tmp"), is flushed to the disk, and is then renamed over the target; the
// folder is flushed last so that the rename itself survives a power cut. A crash before the
// rename leaves the target as it was and at most a stale temporary file, which the next write
// replaces.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The temporary file a replacement of `path` writes first.
std::string AtomicTemporaryPath(std::string_view path);

// One replacement in steps, for writers that produce their content piece by piece. Nothing
// reaches the target before Commit; a writer destroyed without Commit removes its temporary
// file and leaves the target untouched.
class AtomicFileWriter {
public:
    // Creates (or truncates) the temporary file; IsOpen tells whether that worked.
    explicit AtomicFileWriter(std::string_view path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends bytes to the temporary file; false (and the writer failed) when not all arrive.
    bool Write(const void* data, std::size_t size);
    // Flushes the temporary file, renames it over the target and flushes the folder. False when
    // any step failed: the target then keeps its old content.
    bool Commit();

private:
    void Discard();

    std::string m_strPath;
    std::string m_strTemp;
    int m_fd;
    bool m_bFailed;
};

// The whole replacement in one call.
bool WriteFileAtomically(std::string_view path, const void* data, std::size_t size);

}  // namespace platform
