#pragma once

// The launcher's in-place writer of ".ovp" packs: it opens a pack, tells which entries are
// current by their stored digests, rewrites, extends and adds entries, and when a pack's list
// has been worked through removes the entries the list no longer names and compacts the file.
//
// Crash safety: before the tail (names, directory, block table, trailer) is rewritten, the old
// trailer's magic is cleared, so a write that stops half-way leaves a file that fails the pack
// test (and is rebuilt by the updater) rather than a pack with damaged tables that looks good.
// An entry's digest is stored only after its data is written: until then the entry carries a
// zero digest and is judged out of date, so half-written data is never taken as current. A
// pack this object created that never got its tail (nothing was written) is removed again when
// it is closed, so a run that fails leaves no empty file behind.

#include <cstdint>
#include <string>
#include <vector>

#include "pack/OrvoPackLayout.h"
#include "platform/ConfinedFolder.h"
#include "platform/File.h"

// The pack layout is the engine's (Archive/OrvoPackLayout.h); these are its sizes under the
// writer's names.
enum {
    PACK_TRAILER_SIZE = OrvoPackLayout::TRAILER_SIZE,
    PACK_ENTRY_SIZE = OrvoPackLayout::ENTRY_SIZE,
    PACK_BLOCK_SIZE = OrvoPackLayout::BLOCK_SIZE,
    PACK_UNIT = OrvoPackLayout::UNIT
};
const uint32_t PACK_END_OF_CHAIN = OrvoPackLayout::END_OF_CHAIN;

struct CPackEntry {
    uint32_t m_nHash0 = 0;
    uint32_t m_nHash1 = 0;
    uint32_t m_nFirstBlock = PACK_END_OF_CHAIN;
    uint32_t m_nSize = 0;
    uint32_t m_nSizeCopy = 0;
    uint32_t m_nAllocated = 0;
    uint16_t m_nReserved0 = 0;
    uint16_t m_nReserved1 = 0;
    uint32_t m_nNameOffset = 0;
    uint32_t m_nBaseOffset = 0;
    uint8_t m_Digest[16] = {};
};

struct CPackBlock {
    uint32_t m_nOffset = 0;
    int64_t m_nLength = 0;  // negative: a free block while finishing
    uint32_t m_nNext = PACK_END_OF_CHAIN;
};

class CPackFile {
public:
    CPackFile();
    ~CPackFile();
    CPackFile(const CPackFile&) = delete;
    CPackFile& operator=(const CPackFile&) = delete;

    // Opens an existing pack; false when it is missing, not a pack or damaged (tables outside
    // the file, names or blocks out of range, blocks that overlap, chains that loop or share
    // blocks). GetLastError then tells an errno value (EILSEQ for a file that is there but no
    // pack); a refused file is left as it was.
    bool Open(const std::string& path);
    // Creates an empty pack file, replacing any file of that path.
    bool Create(const std::string& path);
    // The same for a path below a folder, reached without following links (ELOOP for one). The
    // folder must outlive the pack.
    bool Open(const platform::ConfinedFolder& folder, const std::string& relative);
    bool Create(const platform::ConfinedFolder& folder, const std::string& relative);
    void Close();
    bool IsOpen() const { return m_File.IsOpen(); }
    int GetLastError() const { return m_nLastError; }
    // After an Open refused a file that passes the pack test (its trailer is right) but whose
    // tables cannot be used: what is wrong with them, as a phrase ("block 3 links to block 90,
    // past the table of 5"); empty otherwise. Such a pack is damaged rather than half-written.
    const std::string& GetDamage() const { return m_strDamage; }

    bool IsEntryCurrent(const std::string& name, const uint8_t digest[16]);
    // Adds, updates or extends the entry; false when the file could not be written (the pack
    // stays a pack, or fails the pack test when the tail could not be completed).
    bool WriteEntry(const void* data, uint32_t length, const uint8_t digest[16], const std::string& name);
    // Removes the entries not named in this run, compacts the data area and rewrites the tail.
    bool Finish();

    // The entry of those hashes among the entries that were in the pack when it was opened.
    CPackEntry* FindEntry(uint32_t hash0, uint32_t hash1);

    void SetFlush(bool flush) { m_bFlush = flush; }
    // Verbose: every entry added, updated, extended or removed is named on the console
    // ("Add file '...'"); quiet by default.
    void SetVerbose(bool verbose) { m_bVerbose = verbose; }
    uint32_t GetEntryCount() const { return uint32_t(m_vecNodes.size()); }
    uint32_t GetDataEnd() const { return m_nDataEnd; }
    const std::string& GetPath() const { return m_strPath; }

private:
    struct Node {
        CPackEntry m_Entry;
        bool m_bListed = false;
        bool m_bUnfinished = false;  // added in this run, its data not yet complete
        int m_nBucketNext = -1;
    };

    bool load();
    void reset();
    bool rewriteTail(int64_t delta);
    bool writeRecord(size_t index);
    bool writeChain(const CPackEntry& entry, const uint8_t* data, uint32_t length);
    bool writeAt(uint64_t offset, const void* data, size_t length);
    bool readAt(uint64_t offset, void* data, size_t length);
    std::string findDamage() const;
    void rebuildBuckets();
    int findNode(uint32_t hash0, uint32_t hash1) const;
    static void encodeEntry(const CPackEntry& entry, uint8_t* out);
    void tell(const char* what, const char* name) const;

    platform::RandomAccessFile m_File;
    const platform::ConfinedFolder* m_pFolder;  // where the file was opened, or none (a full path)
    std::string m_strRelative;
    bool m_bCreated;  // made by Create: removed at closing while it has no tail
    int m_nLastError;
    bool m_bFlush;
    bool m_bVerbose;
    bool m_bTrailerOnDisk;
    uint64_t m_nFileEnd;
    uint32_t m_nDataEnd;
    std::vector<CPackBlock> m_vecBlocks;
    std::vector<Node> m_vecNodes;
    int m_aBuckets[256];
    std::vector<uint8_t> m_vecExtra;
    std::vector<uint8_t> m_vecNames;
    std::string m_strPath;
    std::string m_strDamage;
};
