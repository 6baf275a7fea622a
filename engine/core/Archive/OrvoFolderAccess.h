#pragma once

#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"

// The archives' view of the platform's folders: enumeration by wildcard pattern (the
// platform's rules, where "*.*" also matches names without a dot), folder tests and the
// case-insensitive resolution of the lower-cased names the archives keep. Paths are joined,
// never reached by changing the current directory.
namespace OrvoFolderAccess {

struct Entry {
    OrvoString m_strName;
    bool m_bFolder;
};

// Entries of one folder matching the pattern, "." and ".." left out; false when the folder
// cannot be read.
bool List(const OrvoString& folder, const char* pattern, OrvoStdVector<Entry>& entries);
bool IsFolder(const OrvoString& path);
// The platform's wildcard rules, as List applies them.
bool Matches(const char* pattern, const OrvoString& name);
// The path as it exists on disk (letter case resolved, '\\' taken as '/'), or the path
// itself when nothing matches.
OrvoString Resolve(const OrvoString& path);
// A file that can be opened for reading at the (resolved) path.
bool CanRead(const OrvoString& path);

}  // namespace OrvoFolderAccess
