#pragma once

// List and find operations shared by the pack and zip archives, over their descriptions.

#include "Archive/OrvoArchive.h"
#include "Common/OrvoStringUtil.h"

namespace OrvoEntryList {

// Descriptions directly in the archive's folder, or all of them when recursive; with a
// pattern, only those whose name matches it (case-insensitive).
template <class INFO>
void Select(const OrvoFileInfoList& all, const char* pattern, bool recursive, OrvoFileInfoList* infos,
            OrvoStringVector* names) {
    const OrvoString wanted(pattern != nullptr ? pattern : "");
    for (const OrvoFileInfoPtr& info : all) {
        const INFO* entry = static_cast<const INFO*>(info.Get());
        if (!recursive && !entry->GetFolder().IsEmpty()) continue;
        if (pattern != nullptr && !OrvoStringUtil::Match(entry->GetName(), wanted, false)) continue;
        if (infos != nullptr) infos->push_back(info);
        if (names != nullptr) names->push_back(entry->GetName());
    }
}

// Splits a lower-cased entry path for an archive over `subFolder`; false when the entry does
// not belong to it.
inline bool Place(const OrvoString& path, const OrvoString& subFolder, bool recursive, OrvoString& name,
                  OrvoString& folderRest) {
    const char* text = path.c_str();
    int last = -1;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (text[i] == '/') last = i;
    }
    name = text + last + 1;
    if (name.IsEmpty()) return false;
    const int folderLength = last + 1;
    const int subLength = subFolder.Length();
    if (folderLength < subLength || OrvoString::Cmpn(text, subFolder.c_str(), subLength) != 0) return false;
    folderRest = "";
    folderRest.Append(text + subLength, folderLength - subLength);
    return recursive || folderRest.IsEmpty();
}

template <class INFO>
OrvoFileInfoPtr ByPath(const OrvoFileInfoList& all, const char* path, bool lowerNames) {
    if (path == nullptr) return OrvoFileInfoPtr();
    OrvoString wanted(path);
    if (lowerNames) OrvoStringUtil::LowerCase(wanted);
    for (const OrvoFileInfoPtr& info : all) {
        if (info->GetPath() == wanted) return info;
    }
    return OrvoFileInfoPtr();
}

}  // namespace OrvoEntryList
