/*
 * Presents a zip file, or a folder in it, as an archive whose entries can be listed and opened.
 * Load asks the zip manager for the file and turns the matches of a find into file infos, each
 * carrying its entry's sizes, data offset and shared file handle. Open later builds a stream from
 * such an info alone, so it does not go back to the manager or the directory.
 */
#include "Archive/OrvoZipArchive.h"

#include "Archive/OrvoLoadManager.h"
#include "Archive/OrvoReport.h"
#include "Archive/OrvoZipStream.h"

OrvoZipArchive::OrvoZipArchive(const OrvoString& name, const OrvoString& zipBase, const OrvoString& subFolder,
                               const OrvoString& type, const OrvoString& pattern, bool recursive)
    : OrvoEntryArchive(name, subFolder, type, pattern, recursive), m_strZipBase(zipBase) {}

OrvoZipArchive::~OrvoZipArchive() {
    Unload();
}

void OrvoZipArchive::Load() {
    m_vecFileInfos.clear();
    OrvoZipFileManager* manager = OrvoZipFileManager::GetSingletonPtr();
    if (manager == nullptr) return;
    OrvoString zipPath(m_strZipBase);
    zipPath += ".zip";
    // GetZipFile gives an object even for a zip that cannot be read; that one is invalid and its
    // find matches nothing.
    OrvoZipFile* zip = manager->GetZipFile(zipPath);
    OrvoString pattern(m_strSubFolder);
    pattern += m_strPattern;
    LoadEntries<OrvoZipFileInfo, OrvoZipFindData>(*zip, pattern.c_str());
}

OrvoDataStreamPtr OrvoZipArchive::Open(const OrvoFileInfoPtr& info, const OrvoLoadClientPtr& resource,
                                       unsigned int mode) {
    // The owner check must precede the static_cast below, since another archive's info may be of a
    // different class.
    if (info.IsNull() || info->GetOwner() != this) return OrvoDataStreamPtr();
    const OrvoZipFileInfo* entry = static_cast<const OrvoZipFileInfo*>(info.Get());
    OrvoZipFindData data;
    data.m_pFile = entry->GetFile();
    data.m_strZipPath = m_strZipBase;
    data.m_strEntryName = entry->GetPath();
    data.m_Entry = entry->GetEntry();
    if (mode == ORVO_OPEN_READ) return OrvoDataStreamPtr(new OrvoZipStream(data));
    if (mode == ORVO_OPEN_WRITE || mode == ORVO_OPEN_APPEND) {
        ORVO_FILE_REPORT("0", "Zip File Can't Be Written!\n", "OrvoZipArchive::Open");
        return OrvoDataStreamPtr();
    }
    // Modes other than read, write and append go to the load manager, which receives the stream
    // variable; without a manager the result is null.
    OrvoDataStreamPtr stream;
    OrvoLoadManager* loader = OrvoLoadManager::GetSingletonPtr();
    if (loader != nullptr) loader->Load(stream, data, resource, mode);
    return stream;
}

OrvoDataStreamPtr OrvoZipArchive::Open(const OrvoFileInfoPtr& info, unsigned int mode) {
    return Open(info, OrvoLoadClientPtr(), mode);
}

OrvoDataStreamPtr OrvoZipArchive::Open(const char* name, unsigned int mode) {
    OrvoFileInfoPtr info = GetFileInfo(name);
    if (info.IsNull()) {
        if (mode == ORVO_OPEN_WRITE || mode == ORVO_OPEN_APPEND) {
            ORVO_FILE_REPORT("0", "Zip File Can't Be Written!\n", "OrvoZipArchive::Open");
        }
        return OrvoDataStreamPtr();
    }
    return Open(info, mode);
}
