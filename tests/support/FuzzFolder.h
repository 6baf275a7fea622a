#pragma once

// The folder a fuzz target writes its inputs into: made at the first call and removed with its
// files when the process ends, as a test's temporary folder is.

#include <cstdio>
#include <string>

#include "platform/Path.h"
#include "support/TempFolder.h"

namespace orvotest {

// Null when no folder could be made.
inline const TempFolder* FuzzFolder() {
    static const TempFolder folder;
    return folder.Path().empty() ? nullptr : &folder;
}

// The fuzz folder made the current one, for readers that take names relative to it.
inline bool EnterFuzzFolder() {
    const TempFolder* folder = FuzzFolder();
    return folder != nullptr && platform::ChangeCurrentFolder(folder->Path());
}

// Writes the bytes as the file at path (replacing it); false when it could not be written whole.
inline bool WriteFuzzFile(const std::string& path, const void* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool whole = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && whole;
}

}  // namespace orvotest
