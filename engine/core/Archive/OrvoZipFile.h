#pragma once

#include <cstdint>

#include "Archive/OrvoPacket.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoList.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"

const uint32_t ORVO_ZIP_FIND_TAG = 0x5A464E44;

enum { ORVO_ZIP_STORED = 0, ORVO_ZIP_DEFLATED = 8 };

// One central-directory record as the zip reader keeps it.
struct OrvoZipIndexRecord {
    uint32_t m_nUncompressedSize;
    uint32_t m_nCompressedSize;
    uint32_t m_nCrc;
    uint32_t m_nLocalOffset;
    uint32_t m_nNameOffset;  // into the zip's name block
    uint16_t m_nNameLength;
    uint16_t m_nFlags;
    uint8_t m_nMethod;
};

struct ORVO_EXPORT OrvoZipEntryData {
    uint32_t m_nMethod = 0;
    uint32_t m_nUncompressedSize = 0;
    uint32_t m_nCompressedSize = 0;
    uint32_t m_nDataOffset = 0;
    uint32_t m_nCrc = 0;
    uint32_t m_nReserved = 0;
};

struct ORVO_EXPORT OrvoZipFindData {
    OrvoFileHandlePtr m_pFile;
    OrvoString m_strZipPath;
    OrvoString m_strEntryName;
    OrvoZipEntryData m_Entry;
};

// One ".zip" file: end record, central directory and local headers.
class ORVO_EXPORT OrvoZipFile {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoZipFile(const OrvoString& path);
    virtual ~OrvoZipFile() {}

    // The find of Archive/OrvoEntryFind.h over the entries whose local header reads: null when
    // none matches (or the file is no zip).
    OrvoHandle* FindFirst(OrvoZipFindData& result, const char* pattern);
    bool FindNext(OrvoHandle* handle, OrvoZipFindData& result);
    bool FindClose(OrvoHandle* handle);

    bool IsValid() const { return m_bValid; }
    uint32_t GetEntryCount() const { return m_nEntryCount; }
    const OrvoString& GetPath() const { return m_strPath; }

private:
    bool readDirectory();
    bool scan(uint32_t from, const OrvoString& pattern, OrvoZipFindData& result, uint32_t& matched) const;
    bool readLocal(const OrvoZipIndexRecord& record, OrvoZipEntryData& entry) const;

    OrvoFileHandlePtr m_pFile;
    OrvoString m_strPath;
    uint64_t m_nFileSize;
    uint32_t m_nEntryCount;
    bool m_bValid;
    OrvoStdVector<OrvoZipIndexRecord> m_vecIndex;
    OrvoStdVector<char> m_vecNames;
};

// Keeps at most five zip files open, closing the least recently used first.
class ORVO_EXPORT OrvoZipFileManager : public OrvoSingleton<OrvoZipFileManager> {
public:
    ORVO_HEAP_OPERATORS

    enum { MAX_OPEN = 5 };

    class OrvoZipFileNode : public OrvoListNode<OrvoZipFileNode> {
    public:
        OrvoZipFileNode() : m_pZipFile(nullptr) { AttachObj(this); }
        ~OrvoZipFileNode() override { delete m_pZipFile; }
        OrvoZipFile* m_pZipFile;
    };

    OrvoZipFileManager() {}
    ~OrvoZipFileManager();

    OrvoZipFile* GetZipFile(const OrvoString& path);

    int GetOpenCount() const { return m_listOpen.GetCount(); }
    bool IsOpen(const OrvoString& path) const;

private:
    OrvoStdMap<OrvoString, OrvoZipFileNode*> m_mapNodes;
    OrvoListRoot<OrvoZipFileNode> m_listOpen;  // least recently used first
};
