#pragma once

// A fresh folder of a test's own under the system's temporary folder, removed with everything
// in it when the test is done.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvotest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes a file (and its folders) below the folder; returns its full path.
    std::string Write(const std::string& relative, const void* bytes, size_t size) const;
    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        return Write(relative, bytes.data(), bytes.size());
    }
    std::string Write(const std::string& relative, const std::string& text) const {
        return Write(relative, text.data(), text.size());
    }
    // Empty when the file cannot be read.
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeFolder(const std::string& relative) const;

private:
    std::string m_path;
};

// The process's working folder moved into a folder for one scope, and back after: for code that
// writes beside itself by a relative path ("./name"), so that the file lands in a test's folder.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& folder);
    ~ScopedWorkingFolder();
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

    // False when the folder could not be entered (the working folder is then unchanged).
    bool Entered() const { return m_bEntered; }

private:
    std::string m_strPrevious;
    bool m_bEntered = false;
};

}  // namespace orvotest
