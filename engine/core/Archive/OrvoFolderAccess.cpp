#include "Archive/OrvoFolderAccess.h"

#include "platform/FolderSearch.h"
#include "platform/Path.h"
#include "platform/Wildcard.h"

namespace OrvoFolderAccess {

bool List(const OrvoString& folder, const char* pattern, OrvoStdVector<Entry>& entries) {
    if (!platform::IsFolder(folder.c_str())) return false;
    for (const platform::FolderEntry& found : platform::ListFolder(folder.c_str(), pattern)) {
        Entry entry;
        entry.m_strName = found.name.c_str();
        entry.m_bFolder = found.isFolder;
        entries.push_back(entry);
    }
    return true;
}

bool Matches(const char* pattern, const OrvoString& name) {
    return platform::MatchWildcard(pattern != nullptr ? pattern : "", name.c_str());
}

bool IsFolder(const OrvoString& path) {
    return platform::IsFolder(path.c_str());
}

OrvoString Resolve(const OrvoString& path) {
    // Resolves the folders that exist and keeps the rest as written: for a path that exists
    // whole, the same as ResolvePathCase, in one walk of the folders.
    return OrvoString(platform::ResolvePathCaseForCreate(path.c_str()).c_str());
}

bool CanRead(const OrvoString& path) {
    return platform::IsRegularFile(path.c_str());
}

}  // namespace OrvoFolderAccess
