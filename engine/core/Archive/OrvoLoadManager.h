#pragma once

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoDataStream.h"
#include "Archive/OrvoFilePacket.h"
#include "Archive/OrvoOrderTable.h"
#include "Archive/OrvoZipFile.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoString.h"

// One whole-file load: a plain file, a zip entry or a pack entry read into a memory stream.
class ORVO_EXPORT OrvoFile {
public:
    ORVO_HEAP_OPERATORS

    enum KIND { KIND_PLAIN = 0, KIND_ZIP = 1, KIND_PACK = 2 };

    OrvoFile(const OrvoString& path, bool verify);
    OrvoFile(const OrvoZipFindData& entry, bool verify);
    OrvoFile(const OrvoPackFindData& entry, bool verify);
    virtual ~OrvoFile();
    OrvoFile(const OrvoFile&) = delete;
    OrvoFile& operator=(const OrvoFile&) = delete;

    // 0 on success, -1 on failure.
    virtual int Load() = 0;
    OrvoDataStreamPtr GetStream() const { return m_pStream; }
    // What the request reads, for reports: the path, or the archive and the entry.
    OrvoString Describe() const;

protected:
    int loadData();

    bool m_bVerify;
    unsigned int m_nKind;
    OrvoString m_strPath;
    OrvoZipFindData m_ZipEntry;
    OrvoPackFindData m_PackEntry;
    OrvoDataStreamPtr m_pStream;

private:
    int loadPlain(OrvoMemoryStream* stream);
    int loadZip(OrvoMemoryStream* stream);
    int loadPack(OrvoMemoryStream* stream);
};

class ORVO_EXPORT OrvoSyncFile : public OrvoFile {
public:
    using OrvoFile::OrvoFile;
    int Load() override { return loadData(); }
};

class ORVO_EXPORT OrvoAsyncFile : public OrvoFile {
public:
    OrvoAsyncFile(const OrvoString& path, bool verify, const OrvoLoadClientPtr& resource);
    OrvoAsyncFile(const OrvoZipFindData& entry, bool verify, const OrvoLoadClientPtr& resource);
    OrvoAsyncFile(const OrvoPackFindData& entry, bool verify, const OrvoLoadClientPtr& resource);
    ~OrvoAsyncFile() override;
    int Load() override;
    bool HasResource() const { return !m_pResource.IsNull(); }

private:
    OrvoLoadClientPtr m_pResource;
};

typedef void (*OrvoLoadedCallback)(void* userData);

// Turns whole-file requests into loads, at once or queued by priority (smaller first, in
// arrival order within one priority); one queued load runs per Update.
class ORVO_EXPORT OrvoLoadManager : public OrvoSingleton<OrvoLoadManager> {
public:
    ORVO_HEAP_OPERATORS

    OrvoLoadManager();
    ~OrvoLoadManager();

    void Load(OrvoDataStreamPtr& stream, const OrvoString& path, const OrvoLoadClientPtr& resource,
              unsigned int mode);
    void Load(OrvoDataStreamPtr& stream, const OrvoZipFindData& entry, const OrvoLoadClientPtr& resource,
              unsigned int mode);
    void Load(OrvoDataStreamPtr& stream, const OrvoPackFindData& entry, const OrvoLoadClientPtr& resource,
              unsigned int mode);
    void Update();

    void SetLoadedCallback(OrvoLoadedCallback callback, void* userData) {
        m_pLoadedCallback = callback;
        m_pUserData = userData;
    }
    void SetVerify(bool verify) { m_bVerify = verify; }
    bool GetVerify() const { return m_bVerify; }
    // Distinct priorities among the waiting loads.
    uint32_t GetKeyCount() const { return m_OrderTable.GetCount(); }

private:
    void run(OrvoFile* file, OrvoDataStreamPtr& stream, unsigned int mode);
    static void reportFailure(const OrvoFile& file);

    OrvoOrderTable<OrvoFile*, unsigned int> m_OrderTable;
    OrvoLoadedCallback m_pLoadedCallback;
    void* m_pUserData;
    bool m_bVerify;
};

// Owns the file machinery of the engine core: the zip file, packet, load and archive managers.
class ORVO_EXPORT OrvoLoadProcess : public OrvoSingleton<OrvoLoadProcess> {
public:
    ORVO_HEAP_OPERATORS

    OrvoLoadProcess();
    ~OrvoLoadProcess();
    void Update();

private:
    class OrvoZipFileManager* m_pZipFileManager;
    class OrvoPacketManager* m_pPacketManager;
    OrvoLoadManager* m_pLoadManager;
    class OrvoArchiveManager* m_pArchiveManager;
};
