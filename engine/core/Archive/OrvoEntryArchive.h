#pragma once

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoPacket.h"

// One entry of a pack or zip file as the archive over its folder sees it.
class ORVO_EXPORT OrvoEntryFileInfo : public OrvoFileInfo {
public:
    OrvoEntryFileInfo(OrvoArchive* owner, const OrvoString& name, const OrvoString& path,
                      const OrvoString& folder, const OrvoFileHandlePtr& file)
        : OrvoFileInfo(owner, name, path), m_pFile(file), m_strFolder(folder) {}

    const OrvoString& GetFolder() const { return m_strFolder; }
    const OrvoFileHandlePtr& GetFile() const { return m_pFile; }

private:
    OrvoFileHandlePtr m_pFile;
    OrvoString m_strFolder;  // folder relative to the archive's sub-folder
};

// An archive over one folder of a pack or zip file. Load lists the entries once; listing,
// finding and look-ups by path run over that list.
class ORVO_EXPORT OrvoEntryArchive : public OrvoArchive {
public:
    OrvoEntryArchive(const OrvoString& name, const OrvoString& subFolder, const OrvoString& type,
                     const OrvoString& pattern, bool recursive);

    void Unload() override;
    OrvoFileInfoListPtr ListFileInfo(bool recursive) override;
    OrvoStringVectorPtr List(bool recursive) override;
    OrvoFileInfoListPtr FindFileInfo(const char* pattern, bool recursive) override;
    OrvoStringVectorPtr Find(const char* pattern, bool recursive) override;
    OrvoFileInfoPtr GetFileInfo(const char* path) override;

    const OrvoString& GetSubFolder() const { return m_strSubFolder; }

protected:
    // Splits a lower-cased entry path into its name and its folder below the sub-folder; false
    // when the entry does not belong to this archive.
    bool Place(const OrvoString& path, OrvoString& name, OrvoString& folder) const;
    // Lists the entries of a pack or zip file (`Directory`, found through its FindFirst) that
    // match `pattern` and belong to this archive, as `Info` records made from its `Data`.
    template <class Info, class Data, class Directory>
    void LoadEntries(Directory& directory, const char* pattern);
    // The lower-cased path of an entry found, and whether it belongs to this archive.
    bool PlaceFound(const OrvoString& entryName, OrvoString& path, OrvoString& name,
                    OrvoString& folder) const;

    OrvoString m_strSubFolder;
    OrvoFileInfoList m_vecFileInfos;

private:
    // Entries directly in the sub-folder, or all of them when recursive; with a pattern, only
    // those whose name matches it (case-insensitive).
    void Select(const char* pattern, bool recursive, OrvoFileInfoList* infos, OrvoStringVector* names) const;
};

template <class Info, class Data, class Directory>
void OrvoEntryArchive::LoadEntries(Directory& directory, const char* pattern) {
    Data found;
    OrvoHandle* handle = directory.FindFirst(found, pattern);
    if (handle == nullptr) return;
    do {
        OrvoString path, name, folder;
        if (!PlaceFound(found.m_strEntryName, path, name, folder)) continue;
        m_vecFileInfos.push_back(
            OrvoFileInfoPtr(new Info(this, name, path, folder, found.m_pFile, found.m_Entry)));
    } while (directory.FindNext(handle, found));
    directory.FindClose(handle);
}
