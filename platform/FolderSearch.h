#pragma once

// Folder enumeration by file-name pattern (the rules of Wildcard.h). Entries come in a fixed
// order, by name ignoring the case of 'A' to 'Z' and then byte-wise, so that every run lists a
// folder the same way; "." and ".." are never listed. The folder path may use '\\' and differ in
// letter case from the disk (Path.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FolderEntry {
    std::string name;  // as on disk, without folders
    bool isFolder = false;
    std::uint64_t size = 0;  // bytes; 0 for folders
};

// Every entry of `folder` (empty: the current folder) whose name matches `pattern`. Empty when
// the folder does not exist.
std::vector<FolderEntry> ListFolder(std::string_view folder, std::string_view pattern = "*");

// Find-first / find-next over one folder: First takes the entries that match and stands on the
// first; Next moves on. The entries are read at First; later changes to the folder are not seen.
class FolderSearch {
public:
    FolderSearch() = default;

    // `spec` is a folder and a pattern in one ("data/*.ovp", "*.xml"): the pattern is the part
    // after the last separator. Returns false when nothing matches.
    bool First(std::string_view spec);
    bool First(std::string_view folder, std::string_view pattern);
    // Returns false after the last entry.
    bool Next();
    // The entry the search stands on; an empty entry when First or Next returned false.
    const FolderEntry& Entry() const;
    void Close();

private:
    std::vector<FolderEntry> m_vecEntries;
    std::size_t m_nIndex = 0;
};

}  // namespace platform
