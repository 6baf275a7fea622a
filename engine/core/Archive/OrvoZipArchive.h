/*
 * Declares the zip kind of archive and the file info it hands out. The info keeps a copy of the
 * entry's data from the time of the find, and the archive's Open needs nothing more to build a
 * stream.
 */
#pragma once

#include "Archive/OrvoEntryArchive.h"
#include "Archive/OrvoZipFile.h"

class ORVO_EXPORT OrvoZipFileInfo : public OrvoEntryFileInfo {
public:
    OrvoZipFileInfo(OrvoArchive* owner, const OrvoString& name, const OrvoString& path,
                    const OrvoString& folder, const OrvoFileHandlePtr& file, const OrvoZipEntryData& entry)
        : OrvoEntryFileInfo(owner, name, path, folder, file), m_Entry(entry) {}

    const OrvoZipEntryData& GetEntry() const { return m_Entry; }

private:
    // Held by value, so it stays usable after the zip manager has closed the OrvoZipFile it came
    // from.
    OrvoZipEntryData m_Entry;
};

// A ".zip" archive, or one folder inside it, as an archive.
class ORVO_EXPORT OrvoZipArchive : public OrvoEntryArchive {
public:
    OrvoZipArchive(const OrvoString& name, const OrvoString& zipBase, const OrvoString& subFolder,
                   const OrvoString& type, const OrvoString& pattern, bool recursive);
    ~OrvoZipArchive() override;

    void Load() override;
    OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, const OrvoLoadClientPtr& resource,
                           unsigned int mode) override;
    OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, unsigned int mode) override;
    OrvoDataStreamPtr Open(const char* name, unsigned int mode) override;

    const OrvoString& GetZipBase() const { return m_strZipBase; }

private:
    // Path without the ".zip" ending; Load appends that when it asks for the file.
    OrvoString m_strZipBase;
};
