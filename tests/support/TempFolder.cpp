#include "support/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace orvotest {

// The name is lower case: the engine lower-cases the paths it is given, and tests of folders
// and packs compare such paths with the folder's own.
TempFolder::TempFolder() {
    static std::mt19937 random{std::random_device{}()};
    const std::string base =
        std::filesystem::temp_directory_path().string() + "/orvo-test-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        const std::string candidate = base + std::to_string(random() % 1000000000u);
        // mkdir fails on a name that exists, so the folder is this test's alone.
        if (::mkdir(candidate.c_str(), 0700) == 0) m_path = candidate;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::Write(const std::string& relative, const void* bytes, size_t size) const {
    const std::string full = *this / relative;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ignored);
    if (std::FILE* file = std::fopen(full.c_str(), "wb")) {
        if (size != 0) std::fwrite(bytes, 1, size, file);
        std::fclose(file);
    }
    return full;
}

std::string TempFolder::Read(const std::string& relative) const {
    std::ifstream in(*this / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::Exists(const std::string& relative) const {
    std::error_code ignored;
    return std::filesystem::exists(*this / relative, ignored);
}

void TempFolder::MakeFolder(const std::string& relative) const {
    std::error_code ignored;
    std::filesystem::create_directories(*this / relative, ignored);
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder) {
    char here[4096];
    if (::getcwd(here, sizeof here) == nullptr) return;
    m_strPrevious = here;
    m_bEntered = !folder.empty() && ::chdir(folder.c_str()) == 0;
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
    if (m_bEntered && ::chdir(m_strPrevious.c_str()) != 0) std::perror(m_strPrevious.c_str());
}

}  // namespace orvotest
