#pragma once

// Files named exactly as given, for code that writes into an installation or reads a file the
// caller named (the launcher's updater and pack writer, the settings store): no letter-case
// resolution and no '\\' conversion here, unlike Path.h, whose NativePath turns a name of the
// system's data or user data into the path to give these functions. Failures tell the system's
// error number (an errno value), which the launcher shows as it is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ConfinedFolder;

// Permission bits of a file (owner, group, others: 0644 is rw-r--r--).
using FilePermissions = std::uint32_t;
inline constexpr FilePermissions kDefaultFilePermissions = 0644;
inline constexpr FilePermissions kProgramFilePermissions = 0755;

// Replaces the file at `path` with `size` bytes of `data`, so that a reader, or whatever a crash
// leaves, sees either the old file or the new one whole: the data goes to a new file in the same
// folder, is flushed to disk, is renamed over `path`, and the folder is flushed. The new file
// gets `permissions` when given, else those of the file it replaces, else the default. On
// failure the old file is as it was, no temporary file is left and *error (when given) tells why.
// What a replacement of `path` left beside it when its process died mid-write is removed by the
// next one; replacements at work in other processes are left alone.
bool ReplaceFile(std::string_view path, const void* data, std::size_t size,
                 std::optional<FilePermissions> permissions = std::nullopt, int* error = nullptr);

// Writes `data` to a new file of a unique name beginning with `prefix` in `folder` and sets
// *path to it. False, leaving no file, when the file cannot be made or written whole.
bool WriteTemporaryFile(std::string_view folder, std::string_view prefix, const void* data, std::size_t size,
                        std::string* path, int* error = nullptr);

bool PathExistsAsNamed(std::string_view path);
// Size of a regular file; empty when it is missing or not a regular file.
std::optional<std::uint64_t> RegularFileSize(std::string_view path);
std::optional<FilePermissions> GetFilePermissions(std::string_view path);
bool SetFilePermissions(std::string_view path, FilePermissions permissions);
// Removes a file (never a folder); false when there was none or it could not be removed.
bool RemoveFile(std::string_view path);
// Makes one folder; false when it exists already or cannot be made.
bool MakeFolder(std::string_view path);

// A file read and written in place at given offsets (the launcher's packs). Every call that
// fails sets LastError(); a read that meets the end of the file fails with EIO.
class RandomAccessFile {
public:
    RandomAccessFile() = default;
    ~RandomAccessFile() { Close(); }
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;

    // Opens an existing file for reading and writing.
    bool Open(std::string_view path);
    // Creates an empty file, replacing any file of that path.
    bool Create(std::string_view path, FilePermissions permissions = kDefaultFilePermissions);
    void Close();
    bool IsOpen() const { return m_nFd >= 0; }
    int LastError() const { return m_nLastError; }

    // The size of the open file; empty when it is not a regular file.
    std::optional<std::uint64_t> RegularSize();
    bool ReadAt(std::uint64_t offset, void* data, std::size_t length);
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t length);
    bool Truncate(std::uint64_t size);
    // Flushes the file's data to disk.
    bool SyncData();
    // Starts writing the file's data to disk without waiting for it, so that a later flush of
    // the file (through this opening or any other) waits only for what was written since.
    bool StartWriteBack();
    // Whether `path` still names the file this one opened (it was neither removed nor replaced).
    bool IsNamedBy(std::string_view path);

private:
    friend class ConfinedFolder;  // opens files beneath a folder of its own

    int m_nFd = -1;
    int m_nLastError = 0;
};

}  // namespace platform
