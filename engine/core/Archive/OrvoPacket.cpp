/*
 * Opens pack archives, checks their tables once and searches their entries by name pattern. The
 * constructor reads a trailer at the end of the file, loads the directory, block and name tables
 * it points to and then marks the usable entries; the entries' contents are not read here. An
 * archive that cannot be opened or has a bad table remains as an object without entries, marked
 * invalid. A search result carries the file handle and block table that a loader needs to follow
 * the entry's block chain. The manager keeps one packet per path and owns it.
 */
#include "Archive/OrvoPacket.h"

#include <cstring>

#include "Archive/OrvoEntryFind.h"
#include "Archive/OrvoFolderAccess.h"
#include "Common/OrvoStringUtil.h"
#include "platform/ByteOrder.h"
#include "platform/Path.h"
#include "platform/Report.h"

namespace {

void Debug(const OrvoString& a, const char* b) {
    OrvoString text(a);
    text += b;
    platform::WriteDebugOutput(text.c_str(), platform::ReportLevel::Warning);
}

// A region [offset, offset + count * unit) that must lie inside the file.
bool RegionFits(uint64_t offset, uint64_t count, uint64_t unit, uint64_t fileSize) {
    // The first test keeps the subtraction from wrapping. In a file of 1000 bytes, 5 records of 20
    // at offset 900 just fit, as 100 <= 100; a sixth does not.
    return offset <= fileSize && count * unit <= fileSize - offset;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared file

OrvoSharedPtr<OrvoFileHandle> OrvoFileHandle::OpenArchive(const OrvoString& path, const char* kind) {
    // The regular-file test comes first, so a folder is never opened as an archive.
    FILE* file = platform::IsRegularFile(path.c_str()) ? platform::OpenFile(path.c_str(), "rb") : nullptr;
    if (file == nullptr) {
        OrvoString text("Failed To Load ");
        text += kind;
        text += " File ";
        Debug(text, (path + "\n").c_str());
    }
    // A handle object is returned even when nothing was opened. Callers test GetFileHandle() for
    // null, not the pointer.
    return OrvoSharedPtr<OrvoFileHandle>(new OrvoFileHandle(file));
}

bool OrvoFileHandle::ReadAt(uint64_t offset, void* destination, unsigned int count) const {
    // All or nothing: a short read is a failure, though the destination may have been partly
    // written. A count of 0 succeeds even without an open file.
    return ReadSomeAt(offset, destination, count) == count;
}

unsigned int OrvoFileHandle::ReadSomeAt(uint64_t offset, void* destination, unsigned int count) const {
    if (m_pFile == nullptr || count == 0) return 0;
    // Reads that follow on from one another skip the seek. This depends on every move of the file
    // position going through this class, or the remembered offset would be wrong.
    if (!m_bPositionKnown || m_nPosition != offset) {
        m_bPositionKnown = false;
        if (fseeko(m_pFile, off_t(offset), SEEK_SET) != 0) return 0;
    }
    const size_t got = std::fread(destination, 1, count, m_pFile);
    m_nPosition = offset + got;
    // After a short read the position is not relied on, and the next read seeks afresh.
    m_bPositionKnown = got == count;
    return unsigned(got);
}

uint64_t OrvoFileHandle::MeasureSize() const {
    // Measuring leaves the file at its end, so the remembered position is given up first. A size
    // of 0 stands for failure as well as for an empty file.
    m_bPositionKnown = false;
    if (m_pFile == nullptr || fseeko(m_pFile, 0, SEEK_END) != 0) return 0;
    const off_t size = ftello(m_pFile);
    return size < 0 ? 0 : uint64_t(size);
}

// ---------------------------------------------------------------------------------------------
// Packet

OrvoPacket::OrvoPacket(const OrvoString& path)
    : m_pBlocks(new OrvoPackBlockTable()), m_nEntryCount(0), m_nFileSize(0), m_bValid(true) {
    m_strPath = path;
    m_pFile = OrvoFileHandle::OpenArchive(path, "Packet");
    if (m_pFile->GetFileHandle() == nullptr) {
        m_bValid = false;
        return;
    }
    if (!readDirectory()) {
        // The reading may have stopped with some tables already filled, so all of them are emptied
        // and lookups find nothing.
        m_bValid = false;
        m_nEntryCount = 0;
        m_vecDirectory.clear();
        m_pBlocks->m_vecBlocks.clear();
        m_vecNames.clear();
        return;
    }
    checkEntries();
}

bool OrvoPacket::readDirectory() {
    const uint64_t fileSize = m_pFile->MeasureSize();
    uint8_t tail[ORVO_PACK_TRAILER_SIZE];
    // The size test must come first: with a file shorter than the trailer the subtraction below
    // would wrap.
    if (fileSize < ORVO_PACK_TRAILER_SIZE || fileSize > OrvoPackLayout::MAX_FILE_SIZE ||
        !m_pFile->ReadAt(fileSize - ORVO_PACK_TRAILER_SIZE, tail, ORVO_PACK_TRAILER_SIZE) ||
        !OrvoPackLayout::HasMagic(tail)) {
        Debug(m_strPath, " is not a ovp file or error format!\n");
        return false;
    }
    m_nFileSize = uint32_t(fileSize);
    platform::ByteReader tailReader(tail, sizeof tail);
    const OrvoPackLayout::Trailer trailer = OrvoPackLayout::ReadTrailer(tailReader);
    const uint32_t directoryOffset = trailer.entryOffset;
    const uint32_t entryCount = trailer.entryCount;
    const uint32_t blockOffset = trailer.blockOffset;
    const uint32_t blockCount = trailer.blockCount;
    const uint32_t nameOffset = trailer.nameOffset;
    const uint32_t nameSize = trailer.nameSize;

    // Every table must lie inside the file before anything is allocated for it, so a lying
    // count can never ask for more memory than the file holds.
    if (!RegionFits(directoryOffset, entryCount, ORVO_PACK_ENTRY_SIZE, fileSize)) {
        Debug(m_strPath, " has a directory past the end of the file!\n");
        return false;
    }
    if (!RegionFits(blockOffset, blockCount, ORVO_PACK_BLOCK_SIZE, fileSize)) {
        Debug(m_strPath, " has a block table past the end of the file!\n");
        return false;
    }
    if (!RegionFits(nameOffset, nameSize, 1, fileSize)) {
        Debug(m_strPath, " has a name table past the end of the file!\n");
        return false;
    }

    OrvoStdVector<uint8_t> raw(size_t(entryCount) * ORVO_PACK_ENTRY_SIZE);
    if (!raw.empty() && !m_pFile->ReadAt(directoryOffset, raw.data(), unsigned(raw.size()))) {
        Debug(m_strPath, " directory cannot be read!\n");
        return false;
    }
    m_vecDirectory.resize(entryCount);
    platform::ByteReader entries(raw.data(), raw.size());
    for (uint32_t i = 0; i < entryCount; ++i) {
        const OrvoPackLayout::Entry record = OrvoPackLayout::ReadEntry(entries);
        OrvoPackDirEntry& e = m_vecDirectory[i];
        e.m_nHashA = record.hash0;
        e.m_nHashB = record.hash1;
        e.m_nFirstBlock = record.firstBlock;
        e.m_nSize = record.size;
        e.m_nSizeCopy = record.sizeCopy;
        e.m_nCapacity = record.capacity;
        e.m_nReserved = record.reserved;
        e.m_nAttributes = record.attributes;
        e.m_nPathOffset = record.nameOffset;
        e.m_nBaseOffset = record.baseOffset;
        std::memcpy(e.m_Digest, record.digest, 16);
        // No entry counts as usable until checkEntries has passed it.
        e.m_bUsable = false;
    }

    raw.assign(size_t(blockCount) * ORVO_PACK_BLOCK_SIZE, 0);
    if (!raw.empty() && !m_pFile->ReadAt(blockOffset, raw.data(), unsigned(raw.size()))) {
        Debug(m_strPath, " block table cannot be read!\n");
        return false;
    }
    OrvoStdVector<OrvoPackBlock>& blocks = m_pBlocks->m_vecBlocks;
    blocks.resize(blockCount);
    platform::ByteReader blockReader(raw.data(), raw.size());
    for (uint32_t i = 0; i < blockCount; ++i) {
        const OrvoPackLayout::Block record = OrvoPackLayout::ReadBlock(blockReader);
        blocks[i].m_nOffset = record.offset;
        blocks[i].m_nLength = int32_t(record.length);
        blocks[i].m_nNext = record.next;
    }

    m_vecNames.assign(nameSize, 0);
    if (nameSize != 0 && !m_pFile->ReadAt(nameOffset, m_vecNames.data(), nameSize)) {
        Debug(m_strPath, " name table cannot be read!\n");
        return false;
    }
    // Set last, once all three tables are loaded.
    m_nEntryCount = entryCount;
    return true;
}

// Marks the entries that can be read safely: a zero-terminated path inside the name table and
// a chain of blocks that ends, lies inside the file, holds the entry's size and shares no block
// with another entry. Other entries are reported and never found.
void OrvoPacket::checkEntries() {
    const OrvoStdVector<OrvoPackBlock>& blocks = m_pBlocks->m_vecBlocks;
    // Records which entry claimed each block, with the end-of-chain mark meaning nobody yet. The
    // first entry in directory order to reach a block gets it, and a later one that reaches it is
    // left out. Blocks claimed by an entry that fails afterwards stay claimed.
    OrvoStdVector<uint32_t> owner(blocks.size(), ORVO_PACK_END_OF_CHAIN);
    for (uint32_t i = 0; i < m_nEntryCount; ++i) {
        OrvoPackDirEntry& e = m_vecDirectory[i];
        if (e.m_nAttributes == ORVO_PACK_ATTR_SKIP) continue;
        const char* problem = nullptr;
        // The offset test runs first, so the length given to memchr cannot wrap. Only the end of
        // the string matters, so several entries may use the same name bytes.
        if (e.m_nPathOffset >= m_vecNames.size() ||
            std::memchr(m_vecNames.data() + e.m_nPathOffset, 0, m_vecNames.size() - e.m_nPathOffset) ==
                nullptr) {
            problem = "a name outside the name table or without its end";
        } else {
            uint64_t capacity = 0;
            uint32_t index = e.m_nFirstBlock;
            // Each pass either claims a free block or sets a problem, so even a cyclic chain ends
            // after at most one pass more than there are blocks.
            while (problem == nullptr && index != ORVO_PACK_END_OF_CHAIN) {
                if (index >= blocks.size()) {
                    problem = "a block index past the block table";
                } else if (owner[index] != ORVO_PACK_END_OF_CHAIN) {
                    problem =
                        owner[index] == i ? "a cyclic block chain" : "a block shared with another entry";
                } else if (blocks[index].m_nLength < 0) {
                    problem = "a block of negative length";
                } else if (uint64_t(blocks[index].m_nOffset) + uint64_t(blocks[index].m_nLength) >
                           m_nFileSize) {
                    problem = "a block past the end of the file";
                } else {
                    owner[index] = i;
                    capacity += uint32_t(blocks[index].m_nLength);
                    index = blocks[index].m_nNext;
                }
            }
            // Blocks of 100 and 50 can hold a size of 150 but not 151. Spare room is allowed, and
            // an entry of size 0 needs no block at all.
            if (problem == nullptr && capacity < e.m_nSize) problem = "a size larger than its blocks";
        }
        if (problem != nullptr) {
            OrvoString text(m_strPath);
            text += ": entry ";
            text += int(i);
            text += " has ";
            text += problem;
            text += " and is left out!\n";
            platform::WriteDebugOutput(text.c_str(), platform::ReportLevel::Warning);
            // One bad entry does not spoil the archive; the rest are still checked.
            continue;
        }
        e.m_bUsable = true;
    }
}

// The text lies in the packet's own name table, so it lasts only as long as the packet. Null is
// returned for an index past the end and for an entry that was left out.
const char* OrvoPacket::GetEntryPath(uint32_t index) const {
    if (index >= m_nEntryCount || !m_vecDirectory[index].m_bUsable) return nullptr;
    return m_vecNames.data() + m_vecDirectory[index].m_nPathOffset;
}

bool OrvoPacket::scan(uint32_t from, const OrvoString& pattern, OrvoPackFindData& result,
                      uint32_t& matched) const {
    // The packet keeps no search position: the caller passes where to begin and gets the matching
    // index back. The result is written only on a match.
    for (uint32_t i = from; i < m_nEntryCount; ++i) {
        const OrvoPackDirEntry& e = m_vecDirectory[i];
        if (e.m_nAttributes == ORVO_PACK_ATTR_SKIP || !e.m_bUsable) continue;
        const OrvoString path(m_vecNames.data() + e.m_nPathOffset);
        if (!OrvoStringUtil::Match(path, pattern, false)) continue;
        result.m_pFile = m_pFile;
        result.m_strPackPath = m_strPath;
        result.m_strEntryName = path;
        // The result refers to the packet's block table instead of copying the chain, which
        // loadPack walks later from the first block.
        result.m_Entry.m_pBlocks = m_pBlocks;
        result.m_Entry.m_nFirstBlock = e.m_nFirstBlock;
        result.m_Entry.m_nSize = e.m_nSize;
        result.m_Entry.m_nSizeCopy = e.m_nSizeCopy;
        std::memcpy(result.m_Entry.m_Digest, e.m_Digest, 16);
        matched = i;
        return true;
    }
    return false;
}

// FindFirst, FindNext and FindClose pass the same tag, and the first two share scan, so both apply
// the same rules for skipped entries and matching.
OrvoHandle* OrvoPacket::FindFirst(OrvoPackFindData& result, const char* pattern) {
    return OrvoEntryFind_First(ORVO_PACK_FIND_TAG, pattern,
                               [&](uint32_t from, const OrvoString& text, uint32_t& matched) {
                                   return scan(from, text, result, matched);
                               });
}

bool OrvoPacket::FindNext(OrvoHandle* handle, OrvoPackFindData& result) {
    return OrvoEntryFind_Next(handle, ORVO_PACK_FIND_TAG, "Packet", m_nEntryCount,
                              [&](uint32_t from, const OrvoString& text, uint32_t& matched) {
                                  return scan(from, text, result, matched);
                              });
}

bool OrvoPacket::FindClose(OrvoHandle* handle) {
    return OrvoEntryFind_Close(handle, ORVO_PACK_FIND_TAG, "Packet");
}

// ---------------------------------------------------------------------------------------------
// Packet manager

OrvoPacketManager::~OrvoPacketManager() {
    for (auto& entry : m_mapPackets) delete entry.second;
    m_mapPackets.clear();
}

OrvoPacket* OrvoPacketManager::GetPacket(const OrvoString& path) {
    auto it = m_mapPackets.find(path);
    // A packet that failed to open is kept too, so asking again returns the same invalid object
    // and does not retry the file. The pointer is never null and belongs to the manager, so
    // callers must not delete it.
    if (it != m_mapPackets.end()) return it->second;
    OrvoPacket* packet = new OrvoPacket(path);
    m_mapPackets[path] = packet;
    return packet;
}
