#pragma once

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoZipFile.h"

class ORVO_EXPORT OrvoZipFileInfo : public OrvoFileInfo {
public:
    OrvoZipFileInfo(OrvoArchive* owner, const OrvoString& name, const OrvoString& path,
                    const OrvoString& folder, const OrvoFileHandlePtr& file, const OrvoZipEntryData& entry)
        : OrvoFileInfo(owner, name, path), m_pFile(file), m_strFolder(folder), m_Entry(entry) {}

    const OrvoString& GetFolder() const { return m_strFolder; }
    const OrvoFileHandlePtr& GetFile() const { return m_pFile; }
    const OrvoZipEntryData& GetEntry() const { return m_Entry; }

private:
    OrvoFileHandlePtr m_pFile;
    OrvoString m_strFolder;
    OrvoZipEntryData m_Entry;
};

// A ".zip" archive, or one folder inside it, as an archive.
class ORVO_EXPORT OrvoZipArchive : public OrvoArchive {
public:
    OrvoZipArchive(const OrvoString& name, const OrvoString& zipBase, const OrvoString& subFolder,
                   const OrvoString& type, const OrvoString& pattern, bool recursive);
    ~OrvoZipArchive() override;

    void Load() override;
    void Unload() override;
    OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, const OrvoResourcePtr& resource,
                           unsigned int mode) override;
    OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, unsigned int mode) override;
    OrvoDataStreamPtr Open(const char* name, unsigned int mode) override;
    OrvoFileInfoListPtr ListFileInfo(bool recursive) override;
    OrvoStringVectorPtr List(bool recursive) override;
    OrvoFileInfoListPtr FindFileInfo(const char* pattern, bool recursive) override;
    OrvoStringVectorPtr Find(const char* pattern, bool recursive) override;
    OrvoFileInfoPtr GetFileInfo(const char* path) override;

    const OrvoString& GetZipBase() const { return m_strZipBase; }
    const OrvoString& GetSubFolder() const { return m_strSubFolder; }

private:
    OrvoString m_strZipBase;
    OrvoString m_strSubFolder;
    OrvoFileInfoList m_vecFileInfos;
};
