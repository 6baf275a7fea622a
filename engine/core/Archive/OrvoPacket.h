#pragma once

#include <cstdint>
#include <cstdio>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "pack/OrvoPackLayout.h"

// One C-library file opened for reading, shared by everything that reads from it.
class ORVO_EXPORT OrvoFileHandle {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoFileHandle(FILE* file) : m_pFile(file), m_nPosition(0), m_bPositionKnown(false) {}
    virtual ~OrvoFileHandle() {
        if (m_pFile != nullptr) std::fclose(m_pFile);
    }
    OrvoFileHandle(const OrvoFileHandle&) = delete;
    OrvoFileHandle& operator=(const OrvoFileHandle&) = delete;

    // The archive file at `path` opened for reading; when it is no regular file or cannot be
    // opened, "Failed To Load <kind> File <path>" is told and the handle holds no file.
    static OrvoSharedPtr<OrvoFileHandle> OpenArchive(const OrvoString& path, const char* kind);

    FILE* GetFileHandle() const { return m_pFile; }
    // Reads exactly `count` bytes at `offset`; false on a short read or a failed seek.
    bool ReadAt(uint64_t offset, void* destination, unsigned int count) const;
    // Reads up to `count` bytes at `offset`; returns the bytes read.
    unsigned int ReadSomeAt(uint64_t offset, void* destination, unsigned int count) const;
    uint64_t MeasureSize() const;

private:
    FILE* m_pFile;
    // Where the file stands after the last read through this handle: a read that starts there
    // needs no seek, so consecutive reads keep the C library's buffer.
    mutable uint64_t m_nPosition;
    mutable bool m_bPositionKnown;
};
typedef OrvoSharedPtr<OrvoFileHandle> OrvoFileHandlePtr;

// The ".ovp" pack layout is described in Archive/OrvoPackLayout.h; these are its sizes under
// the reader's names.
enum {
    ORVO_PACK_TRAILER_SIZE = OrvoPackLayout::TRAILER_SIZE,
    ORVO_PACK_ENTRY_SIZE = OrvoPackLayout::ENTRY_SIZE,
    ORVO_PACK_BLOCK_SIZE = OrvoPackLayout::BLOCK_SIZE,
    ORVO_PACK_ATTR_SKIP = OrvoPackLayout::ATTR_SKIP,
};
const uint32_t ORVO_PACK_END_OF_CHAIN = OrvoPackLayout::END_OF_CHAIN;

struct OrvoPackBlock {
    uint32_t m_nOffset;  // file offset of the block's first byte
    int32_t m_nLength;   // bytes the block holds
    uint32_t m_nNext;    // next block of the entry, or ORVO_PACK_END_OF_CHAIN
};

// The block table of one pack, shared with the streams and descriptions that walk it so that
// none of them can outlive it.
struct ORVO_EXPORT OrvoPackBlockTable {
    ORVO_HEAP_OPERATORS
    virtual ~OrvoPackBlockTable() {}
    OrvoStdVector<OrvoPackBlock> m_vecBlocks;
};
typedef OrvoSharedPtr<OrvoPackBlockTable> OrvoPackBlockTablePtr;

struct OrvoPackDirEntry {
    uint32_t m_nHashA;
    uint32_t m_nHashB;
    uint32_t m_nFirstBlock;
    uint32_t m_nSize;
    uint32_t m_nSizeCopy;
    uint32_t m_nCapacity;
    uint16_t m_nReserved;
    uint16_t m_nAttributes;
    uint32_t m_nPathOffset;
    uint32_t m_nBaseOffset;
    uint8_t m_Digest[16];
    bool m_bUsable;  // passed the checks made when the pack was opened
};

class ORVO_EXPORT OrvoHandle {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoHandle(uint32_t tag) : m_nTag(tag) {}
    virtual ~OrvoHandle() {}
    uint32_t GetTag() const { return m_nTag; }

private:
    uint32_t m_nTag;
};

const uint32_t ORVO_PACK_FIND_TAG = 0x50464E44;
#define ORVO_INVALID_HANDLE_VALUE (reinterpret_cast<OrvoHandle*>(~uintptr_t(0)))

// What a find, a description, a stream and a whole-file load need of one entry.
struct ORVO_EXPORT OrvoPackEntryData {
    OrvoPackBlockTablePtr m_pBlocks;
    uint32_t m_nFirstBlock = 0;
    uint32_t m_nSize = 0;
    uint32_t m_nSizeCopy = 0;
    uint8_t m_Digest[16] = {};
};

struct ORVO_EXPORT OrvoPackFindData {
    OrvoFileHandlePtr m_pFile;
    OrvoString m_strPackPath;
    OrvoString m_strEntryName;
    OrvoPackEntryData m_Entry;
};

// One opened pack file with its directory in memory.
class ORVO_EXPORT OrvoPacket {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoPacket(const OrvoString& path);
    virtual ~OrvoPacket() {}

    // The find of Archive/OrvoEntryFind.h over the usable entries: null when none matches.
    OrvoHandle* FindFirst(OrvoPackFindData& result, const char* pattern);
    bool FindNext(OrvoHandle* handle, OrvoPackFindData& result);
    bool FindClose(OrvoHandle* handle);

    bool IsValid() const { return m_bValid; }
    uint32_t GetEntryCount() const { return m_nEntryCount; }
    uint32_t GetFileSize() const { return m_nFileSize; }
    const OrvoString& GetPath() const { return m_strPath; }
    const OrvoFileHandlePtr& GetFile() const { return m_pFile; }
    const OrvoPackDirEntry& GetEntry(uint32_t index) const { return m_vecDirectory[index]; }
    const char* GetEntryPath(uint32_t index) const;

private:
    bool readDirectory();
    void checkEntries();
    bool scan(uint32_t from, const OrvoString& pattern, OrvoPackFindData& result, uint32_t& matched) const;

    OrvoFileHandlePtr m_pFile;
    OrvoString m_strPath;
    OrvoPackBlockTablePtr m_pBlocks;
    OrvoStdVector<OrvoPackDirEntry> m_vecDirectory;
    OrvoStdVector<char> m_vecNames;
    uint32_t m_nEntryCount;
    uint32_t m_nFileSize;
    bool m_bValid;
};

class ORVO_EXPORT OrvoPacketManager : public OrvoSingleton<OrvoPacketManager> {
public:
    ORVO_HEAP_OPERATORS

    OrvoPacketManager() {}
    ~OrvoPacketManager();

    // The packet of the path, opened on first use; a pack that fails to open stays known,
    // invalid and empty.
    OrvoPacket* GetPacket(const OrvoString& path);

private:
    OrvoStdMap<OrvoString, OrvoPacket*> m_mapPackets;
};
