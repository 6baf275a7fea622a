/*
 * Lists a folder's matching entries into a sorted vector and lets a caller step through it.
 * FolderSearch takes the whole list in First and afterwards moves only an index, so no folder
 * stays open between calls. An index at or past the end of the list means that there is no current
 * entry.
 */
#include "platform/FolderSearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/Path.h"
#include "platform/Wildcard.h"

namespace platform {

namespace {

// Names differing only in case fall through to the byte comparison, so "README" comes before
// "Readme". A name that begins another comes first. Bytes compare as unsigned, which puts UTF-8
// letters after ASCII.
bool NameOrder(const FolderEntry& a, const FolderEntry& b) {
    const std::size_t n = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto fold = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
        };
        const unsigned ca = fold(a.name[i]);
        const unsigned cb = fold(b.name[i]);
        if (ca != cb) return ca < cb;
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
}

}  // namespace

std::vector<FolderEntry> ListFolder(std::string_view folder, std::string_view pattern) {
    std::vector<FolderEntry> entries;
    // A folder that cannot be resolved becomes an empty path, which ends in an empty list below.
    std::string path = folder.empty() ? std::string(".") : ResolvePathCase(folder).value_or(std::string());
    if (path.empty()) return entries;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return entries;
    if (path.back() != '/') path += '/';
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == ".." || !MatchWildcard(pattern, name)) continue;
        FolderEntry entry;
        entry.name = std::string(name);
        struct stat st {};
        // A link is described by what it points to; a dangling one is an empty file.
        if (::stat((path + entry.name).c_str(), &st) == 0) {
            entry.isFolder = S_ISDIR(st.st_mode);
            if (!entry.isFolder) entry.size = static_cast<std::uint64_t>(st.st_size);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), NameOrder);
    return entries;
}

bool FolderSearch::First(std::string_view spec) {
    const std::size_t slash = spec.find_last_of("/\\");
    if (slash == std::string_view::npos) return First(std::string_view(), spec);
    // "/x" searches the root folder.
    return First(slash == 0 ? spec.substr(0, 1) : spec.substr(0, slash), spec.substr(slash + 1));
}

bool FolderSearch::First(std::string_view folder, std::string_view pattern) {
    m_vecEntries = ListFolder(folder, pattern);
    m_nIndex = 0;
    return !m_vecEntries.empty();
}

bool FolderSearch::Next() {
    // Adding 1 to the index, rather than taking 1 from the size, keeps an empty list from wrapping
    // round. Past the last entry the index is set to the size, so Entry gives the empty one.
    if (m_nIndex + 1 >= m_vecEntries.size()) {
        m_nIndex = m_vecEntries.size();
        return false;
    }
    ++m_nIndex;
    return true;
}

const FolderEntry& FolderSearch::Entry() const {
    // Static, so that the returned reference outlives the call. A reference to a listed entry
    // holds only until the next First or Close.
    static const FolderEntry none;
    return m_nIndex < m_vecEntries.size() ? m_vecEntries[m_nIndex] : none;
}

void FolderSearch::Close() {
    m_vecEntries.clear();
    m_nIndex = 0;
}

}  // namespace platform
