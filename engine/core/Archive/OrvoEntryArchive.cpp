/*
 * Serves listing, finding and path look-up for an archive from one list of entry records held in
 * memory. The LoadEntries template fills that list through PlaceFound and Place, which decide
 * whether an entry belongs here and split its path. The four list and find calls are thin wrappers
 * over Select. Until a load has run, and again after Unload, they answer empty lists and
 * GetFileInfo answers null.
 */
#include "Archive/OrvoEntryArchive.h"

#include "Common/OrvoStringUtil.h"

OrvoEntryArchive::OrvoEntryArchive(const OrvoString& name, const OrvoString& subFolder,
                                   const OrvoString& type, const OrvoString& pattern, bool recursive)
    : OrvoArchive(name, type, pattern, recursive, false), m_strSubFolder(subFolder) {}

void OrvoEntryArchive::Unload() {
    m_vecFileInfos.clear();
}

OrvoFileInfoListPtr OrvoEntryArchive::ListFileInfo(bool recursive) {
    OrvoFileInfoListPtr result(new OrvoFileInfoList());
    Select(nullptr, recursive, result.Get(), nullptr);
    return result;
}

OrvoStringVectorPtr OrvoEntryArchive::List(bool recursive) {
    OrvoStringVectorPtr result(new OrvoFileNameList());
    Select(nullptr, recursive, nullptr, result.Get());
    return result;
}

OrvoFileInfoListPtr OrvoEntryArchive::FindFileInfo(const char* pattern, bool recursive) {
    OrvoFileInfoListPtr result(new OrvoFileInfoList());
    // A null pattern becomes "" because Select takes null to mean no name filter at all.
    Select(pattern != nullptr ? pattern : "", recursive, result.Get(), nullptr);
    return result;
}

OrvoStringVectorPtr OrvoEntryArchive::Find(const char* pattern, bool recursive) {
    OrvoStringVectorPtr result(new OrvoFileNameList());
    Select(pattern != nullptr ? pattern : "", recursive, nullptr, result.Get());
    return result;
}

OrvoFileInfoPtr OrvoEntryArchive::GetFileInfo(const char* path) {
    if (path == nullptr) return OrvoFileInfoPtr();
    OrvoString wanted(path);
    // PlaceFound stored the paths in lower case and the comparison below is exact, so without
    // m_bLowerNames the caller must pass the path in lower case.
    if (m_bLowerNames) OrvoStringUtil::LowerCase(wanted);
    for (const OrvoFileInfoPtr& info : m_vecFileInfos) {
        if (info->GetPath() == wanted) return info;
    }
    return OrvoFileInfoPtr();
}

bool OrvoEntryArchive::PlaceFound(const OrvoString& entryName, OrvoString& path, OrvoString& name,
                                  OrvoString& folder) const {
    path = entryName;
    OrvoStringUtil::LowerCase(path);
    return Place(path, name, folder);
}

bool OrvoEntryArchive::Place(const OrvoString& path, OrvoString& name, OrvoString& folder) const {
    const char* text = path.c_str();
    // Stays -1 when the path has no slash, which makes the name the whole path and folderLength 0.
    int last = -1;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (text[i] == '/') last = i;
    }
    name = text + last + 1;
    // A path that ends in a slash names a folder and is no entry.
    if (name.IsEmpty()) return false;
    const int folderLength = last + 1;
    const int subLength = m_strSubFolder.Length();
    // With sub-folder "ui/", the path "ui/icons/a.png" gives folderLength 9 and subLength 3, so
    // folder becomes "icons/". The sub-folder needs its trailing slash: "ui" would also accept
    // "uix/a.png".
    if (folderLength < subLength || OrvoString::Cmpn(text, m_strSubFolder.c_str(), subLength) != 0)
        return false;
    folder = "";
    folder.Append(text + subLength, folderLength - subLength);
    return m_bRecursive || folder.IsEmpty();
}

void OrvoEntryArchive::Select(const char* pattern, bool recursive, OrvoFileInfoList* infos,
                              OrvoStringVector* names) const {
    const OrvoString wanted(pattern != nullptr ? pattern : "");
    for (const OrvoFileInfoPtr& info : m_vecFileInfos) {
        // The cast relies on the list holding only records derived from OrvoEntryFileInfo.
        const OrvoEntryFileInfo* entry = static_cast<const OrvoEntryFileInfo*>(info.Get());
        if (!recursive && !entry->GetFolder().IsEmpty()) continue;
        if (pattern != nullptr && !OrvoStringUtil::Match(entry->GetName(), wanted, false)) continue;
        if (infos != nullptr) infos->push_back(info);
        if (names != nullptr) names->push_back(entry->GetName());
    }
}
