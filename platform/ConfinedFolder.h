#pragma once

// A folder whose contents are reached without ever leaving it, for code that writes where
// outside input names the files (the launcher's updates of an installation). Relative paths are
// walked one component at a time from the folder's own descriptor, and a symbolic link met on
// the way, as a folder or as the file itself, is refused with ELOOP, never followed. Files are
// created, renamed and removed relative to the folder that holds them, so nothing outside is
// opened, written or deleted, even when links appear while the work goes on. The folder itself
// may be reached through links: it is the user's choice.
//
// Paths are relative with '/' separators; an empty, absolute or ".." path, or one with an empty
// or "." component, fails with EINVAL. Failures tell an errno value through `error`.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/File.h"

namespace platform {

class ConfinedFolder {
public:
    // Opens the folder; IsOpen tells whether that worked (every call fails when it did not).
    explicit ConfinedFolder(std::string root);
    ~ConfinedFolder();
    ConfinedFolder(const ConfinedFolder&) = delete;
    ConfinedFolder& operator=(const ConfinedFolder&) = delete;

    bool IsOpen() const { return m_nFd >= 0; }
    const std::string& GetRoot() const { return m_strRoot; }

    // A whole regular file (a FIFO or device is refused with EINVAL).
    bool ReadFile(std::string_view relative, std::string& data, int* error = nullptr) const;
    // The size of a regular file; empty when it is missing, not a regular file, or a link.
    std::optional<std::uint64_t> RegularFileSize(std::string_view relative) const;
    // True when anything has that name, a link included (which is not followed).
    bool Exists(std::string_view relative) const;

    // As platform::ReplaceFile: the data goes to a new file beside the old one and is renamed
    // over it, so a reader sees the old file or the new one whole. The folder must exist; a link
    // of that name is refused (ELOOP), not replaced.
    bool ReplaceFile(std::string_view relative, const void* data, std::size_t size,
                     std::optional<FilePermissions> permissions = std::nullopt, int* error = nullptr) const;
    // Writes a small file in place, creating or emptying it: for logs, which a crash may cut.
    bool WriteFile(std::string_view relative, const void* data, std::size_t size, int* error = nullptr) const;
    // Makes one folder (its parent must exist); false when it exists already or cannot be made.
    bool MakeFolder(std::string_view relative, int* error = nullptr) const;
    // Renames a regular file over `to` (a file, or a link, which is replaced itself), as one
    // step: a reader sees the old `to` or the renamed file. A link or a folder as `from` is
    // refused (ELOOP, EISDIR).
    bool Rename(std::string_view from, std::string_view to, int* error = nullptr) const;
    // Removes a file, or a link itself; never a folder.
    bool RemoveFile(std::string_view relative, int* error = nullptr) const;
    // Removes a file, a link itself, or a folder with everything in it; links inside are removed
    // and never followed. False when nothing had that name or something could not be removed.
    bool RemoveTree(std::string_view relative, int* error = nullptr) const;

    // Opens an existing regular file (Open) or creates an empty one, emptying any file of that
    // name (Create), for reading and writing in place.
    bool OpenRandomAccess(std::string_view relative, RandomAccessFile& file) const;
    bool CreateRandomAccess(std::string_view relative, RandomAccessFile& file,
                            FilePermissions permissions = kDefaultFilePermissions) const;

private:
    int openParent(std::string_view relative, std::string& name, int& error) const;
    int openRegular(std::string_view relative, int flags, FilePermissions permissions, int& error) const;

    std::string m_strRoot;
    int m_nFd = -1;
};

}  // namespace platform
