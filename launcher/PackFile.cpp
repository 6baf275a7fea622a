/*
 * Reads, checks and changes a pack: one file with a data area, then extra bytes, names, entry
 * records, block records and a trailer. Open() loads the tables into memory and refuses damaged
 * ones; IsEntryCurrent() and WriteEntry() then mark the entries to keep, and Finish() drops the
 * others and moves data down into their space. An entry's data is a chain of blocks linked by
 * index. rewriteTail() writes the tables behind the data, and it takes the old trailer away first
 * so that an interrupted change can be recognised.
 */
#include "launcher/PackFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "pack/OrvoHashString.h"
#include "platform/ByteOrder.h"
#include "platform/Report.h"

namespace {

inline uint64_t RoundUp(uint64_t n) {
    // An empty entry still takes one unit, so every block has a positive length.
    if (n == 0) return PACK_UNIT;
    // The division drops the remainder, so exactly one unit stays one unit and a byte more becomes
    // two. The 64-bit type keeps a length near 4 GiB from wrapping before the callers compare it
    // with the limit.
    return (n + PACK_UNIT - 1) / PACK_UNIT * PACK_UNIT;
}

// Source of the zero bytes with which rewriteTail() wipes the start of the old trailer.
const uint8_t kZeroDigest[16] = {};

}  // namespace

CPackFile::CPackFile()
    : m_pFolder(nullptr),
      m_bCreated(false),
      m_nLastError(0),
      m_bFlush(true),
      m_bVerbose(false),
      m_bTrailerOnDisk(false),
      m_nFileEnd(0),
      m_nDataEnd(0) {
    for (int& b : m_aBuckets) b = -1;
    // Both tables start with a single zero byte, so offset 0 of the name table is an empty string
    // and the table has the end that findDamage() asks for.
    m_vecExtra.assign(1, 0);
    m_vecNames.assign(1, 0);
}

CPackFile::~CPackFile() {
    Close();
}

// Closes the file, and removes it when this object created it and no trailer stands in it. A pack
// that was opened is never removed, because only reset() sets m_bCreated. The state is read before
// the file is closed, since IsOpen() is part of the test.
void CPackFile::Close() {
    const bool empty = m_File.IsOpen() && m_bCreated && !m_bTrailerOnDisk;
    m_File.Close();
    m_bCreated = false;
    if (!empty) return;
    // Created but never written: not a pack, and nothing the installation had before.
    if (m_pFolder != nullptr) {
        m_pFolder->RemoveFile(m_strRelative);
    } else {
        platform::RemoveFile(m_strPath);
    }
}

bool CPackFile::readAt(uint64_t offset, void* data, size_t length) {
    if (m_File.ReadAt(offset, data, length)) return true;
    m_nLastError = m_File.LastError();
    return false;
}

bool CPackFile::writeAt(uint64_t offset, const void* data, size_t length) {
    if (m_File.WriteAt(offset, data, length)) return true;
    m_nLastError = m_File.LastError();
    return false;
}

// Both the whole tail and a single record in place are encoded here, so the two ways of writing an
// entry give the same bytes. The field mapping mirrors the one in load(); a change to one needs
// the other.
void CPackFile::encodeEntry(const CPackEntry& e, uint8_t* out) {
    OrvoPackLayout::Entry record;
    record.hash0 = e.m_nHash0;
    record.hash1 = e.m_nHash1;
    record.firstBlock = e.m_nFirstBlock;
    record.size = e.m_nSize;
    record.sizeCopy = e.m_nSizeCopy;
    record.capacity = e.m_nAllocated;
    record.reserved = e.m_nReserved0;
    record.attributes = e.m_nReserved1;
    record.nameOffset = e.m_nNameOffset;
    record.baseOffset = e.m_nBaseOffset;
    std::memcpy(record.digest, e.m_Digest, 16);
    platform::ByteWriter w(out, PACK_ENTRY_SIZE);
    OrvoPackLayout::WriteEntry(w, record);
}

bool CPackFile::Open(const std::string& path) {
    // Closing comes before the path and folder change, because Close() may still have to remove
    // the previous file by them.
    Close();
    m_nLastError = 0;
    m_strDamage.clear();
    m_pFolder = nullptr;
    m_strPath = path;
    if (!m_File.Open(path)) {
        m_nLastError = m_File.LastError();
        return false;
    }
    return load();
}

bool CPackFile::Open(const platform::ConfinedFolder& folder, const std::string& relative) {
    Close();
    m_nLastError = 0;
    m_strDamage.clear();
    // Only the address is kept and Close() uses it again, so the folder must outlive this object
    // or at least its next Close().
    m_pFolder = &folder;
    m_strRelative = relative;
    m_strPath = folder.GetRoot() + "/" + relative;
    if (!folder.OpenRandomAccess(relative, m_File)) {
        m_nLastError = m_File.LastError();
        return false;
    }
    return load();
}

// Reads the trailer from the end of the file, then the tables it points to, and checks them before
// the pack counts as open. A file that fails any step is closed and reported as EILSEQ;
// m_strDamage gets a text only when the trailer was good but the tables were not.
bool CPackFile::load() {
    const std::optional<uint64_t> fileSize = m_File.RegularSize();
    uint8_t tail[PACK_TRAILER_SIZE] = {};
    const bool readable = fileSize && *fileSize >= PACK_TRAILER_SIZE &&
                          *fileSize <= OrvoPackLayout::MAX_FILE_SIZE &&
                          readAt(*fileSize - PACK_TRAILER_SIZE, tail, sizeof(tail));
    platform::ByteReader tailReader(tail, sizeof tail);
    const OrvoPackLayout::Trailer t = OrvoPackLayout::ReadTrailer(tailReader);
    // The size stored in the trailer must equal the real one, which catches a file that was cut
    // short or had bytes added.
    if (!readable || !OrvoPackLayout::HasMagic(tail) || t.version != 0 || t.fileSize != *fileSize) {
        Close();
        // Set after Close(), and in place of whatever error a failed read left.
        m_nLastError = EILSEQ;
        return false;
    }
    const uint64_t size = *fileSize;
    const uint32_t dirOffset = t.entryOffset, dirCount = t.entryCount;
    const uint32_t blockOffset = t.blockOffset, blockCount = t.blockCount;
    const uint32_t dataEnd = t.dataEnd, extraOffset = t.extraOffset, extraLength = t.extraSize;
    const uint32_t nameOffset = t.nameOffset, nameLength = t.nameSize;
    // The offset is compared first so that the subtraction cannot go below zero, and the 64-bit
    // product of two 32-bit values cannot wrap. In a file of 1000 bytes, 3 records of 40 at offset
    // 900 fail, as 120 is more than the 100 left.
    auto fits = [size](uint64_t offset, uint64_t count, uint64_t unit) {
        return offset <= size && count * unit <= size - offset;
    };
    // Every table must lie inside the file before anything is allocated for it.
    if (!fits(dirOffset, dirCount, PACK_ENTRY_SIZE) || !fits(blockOffset, blockCount, PACK_BLOCK_SIZE) ||
        !fits(extraOffset, extraLength, 1) || !fits(nameOffset, nameLength, 1) || dataEnd > size ||
        extraOffset < dataEnd) {
        Close();
        m_strDamage = "its tables lie outside the file";
        m_nLastError = EILSEQ;
        return false;
    }
    std::vector<uint8_t> raw(size_t(dirCount) * PACK_ENTRY_SIZE);
    std::vector<uint8_t> rawBlocks(size_t(blockCount) * PACK_BLOCK_SIZE);
    m_vecExtra.assign(extraLength, 0);
    m_vecNames.assign(nameLength, 0);
    if ((!raw.empty() && !readAt(dirOffset, raw.data(), raw.size())) ||
        (!rawBlocks.empty() && !readAt(blockOffset, rawBlocks.data(), rawBlocks.size())) ||
        (extraLength > 0 && !readAt(extraOffset, m_vecExtra.data(), extraLength)) ||
        (nameLength > 0 && !readAt(nameOffset, m_vecNames.data(), nameLength))) {
        Close();
        m_nLastError = EILSEQ;
        return false;
    }
    m_vecNodes.assign(dirCount, Node());
    platform::ByteReader entries(raw.data(), raw.size());
    for (uint32_t i = 0; i < dirCount; ++i) {
        const OrvoPackLayout::Entry record = OrvoPackLayout::ReadEntry(entries);
        CPackEntry& e = m_vecNodes[i].m_Entry;
        e.m_nHash0 = record.hash0;
        e.m_nHash1 = record.hash1;
        e.m_nFirstBlock = record.firstBlock;
        e.m_nSize = record.size;
        e.m_nSizeCopy = record.sizeCopy;
        e.m_nAllocated = record.capacity;
        e.m_nReserved0 = record.reserved;
        e.m_nReserved1 = record.attributes;
        e.m_nNameOffset = record.nameOffset;
        e.m_nBaseOffset = record.baseOffset;
        std::memcpy(e.m_Digest, record.digest, 16);
    }
    m_vecBlocks.assign(blockCount, CPackBlock());
    platform::ByteReader blockReader(rawBlocks.data(), rawBlocks.size());
    for (uint32_t i = 0; i < blockCount; ++i) {
        const OrvoPackLayout::Block record = OrvoPackLayout::ReadBlock(blockReader);
        m_vecBlocks[i].m_nOffset = record.offset;
        // Lengths are signed in memory because Finish() marks a free block by a negative one. From
        // the file they come as unsigned values, so none is negative here.
        m_vecBlocks[i].m_nLength = int64_t(record.length);
        m_vecBlocks[i].m_nNext = record.next;
    }
    m_nDataEnd = dataEnd;
    // This needs m_nDataEnd and all the tables in place, and it runs before the buckets are built
    // and before anything can be written.
    m_strDamage = findDamage();
    if (!m_strDamage.empty()) {
        Close();
        m_vecNodes.clear();
        m_vecBlocks.clear();
        m_nLastError = EILSEQ;
        return false;
    }
    rebuildBuckets();
    m_nFileEnd = size;
    m_bTrailerOnDisk = true;
    return true;
}

// A pack whose indices are out of range is never written through: each block's link stays in the
// block table, each block that holds data lies in the data area and overlaps no other (finishing
// moves every such block, whether an entry uses it or not), each name offset lies in the name
// table and ends there, and each entry's chain visits a block once, shares none with another
// entry and holds the entry's size. A write through an overlap would change another entry's
// data under a digest that still calls it current.
std::string CPackFile::findDamage() const {
    // With a zero as the last byte, a string that starts at any offset inside the table ends
    // inside it too.
    if (m_vecNames.empty() || m_vecNames.back() != 0) return "its name table has no end";
    const size_t count = m_vecBlocks.size();
    std::vector<std::pair<uint64_t, uint64_t>> spans;  // offset and end of each block with data
    for (size_t i = 0; i < count; ++i) {
        const CPackBlock& b = m_vecBlocks[i];
        if (b.m_nNext != PACK_END_OF_CHAIN && b.m_nNext >= count)
            return platform::Formatf("block %zu links to block %u, past the table of %zu", i, b.m_nNext,
                                     count);
        if (b.m_nLength <= 0) continue;
        const uint64_t end = uint64_t(b.m_nOffset) + uint64_t(b.m_nLength);
        if (end > m_nDataEnd) return platform::Formatf("block %zu lies past the data area", i);
        spans.emplace_back(b.m_nOffset, end);
    }
    // Once sorted by offset, comparing neighbours is enough: if any two spans overlap, some
    // neighbouring pair does. Blocks that only touch, such as 0 to 100 and 100 to 150, pass.
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second) return "two of its blocks overlap";
    // Shared by all entries, so one mark finds both a block used by two entries and a chain that
    // runs in a circle; the latter would otherwise never end the loop below.
    std::vector<bool> used(count, false);
    for (size_t n = 0; n < m_vecNodes.size(); ++n) {
        const CPackEntry& e = m_vecNodes[n].m_Entry;
        if (e.m_nNameOffset >= m_vecNames.size() || e.m_nBaseOffset >= m_vecNames.size())
            return platform::Formatf("entry %zu names a place past the name table", n);
        if (e.m_nFirstBlock != PACK_END_OF_CHAIN && e.m_nFirstBlock >= count)
            return platform::Formatf("entry %zu starts at block %u, past the table of %zu", n,
                                     e.m_nFirstBlock, count);
        uint64_t capacity = 0;
        for (uint32_t i = e.m_nFirstBlock; i != PACK_END_OF_CHAIN; i = m_vecBlocks[i].m_nNext) {
            if (used[i]) return platform::Formatf("block %u is in two chains or twice in one", i);
            used[i] = true;
            if (m_vecBlocks[i].m_nLength <= 0) return platform::Formatf("entry %zu has an empty block", n);
            capacity += uint64_t(m_vecBlocks[i].m_nLength);
        }
        // The capacity may exceed the size, since blocks are rounded up and a shrunken entry keeps
        // its blocks, but it must match the recorded one exactly. An entry without blocks passes
        // only with both at 0.
        if (capacity < e.m_nSize || capacity != e.m_nAllocated)
            return platform::Formatf("the blocks of entry %zu do not hold its size", n);
    }
    return std::string();
}

bool CPackFile::Create(const std::string& path) {
    Close();
    m_nLastError = 0;
    m_pFolder = nullptr;
    m_strPath = path;
    if (!m_File.Create(path)) {
        m_nLastError = m_File.LastError();
        return false;
    }
    reset();
    return true;
}

bool CPackFile::Create(const platform::ConfinedFolder& folder, const std::string& relative) {
    Close();
    m_nLastError = 0;
    m_pFolder = &folder;
    m_strRelative = relative;
    m_strPath = folder.GetRoot() + "/" + relative;
    if (!folder.CreateRandomAccess(relative, m_File)) {
        m_nLastError = m_File.LastError();
        return false;
    }
    reset();
    return true;
}

// Starts an empty pack in memory. Nothing is written yet: the first trailer comes with the first
// rewriteTail(), and until then Close() removes the file.
void CPackFile::reset() {
    m_vecNodes.clear();
    m_vecBlocks.clear();
    for (int& b : m_aBuckets) b = -1;
    m_vecExtra.assign(1, 0);
    m_vecNames.assign(1, 0);
    m_nDataEnd = 0;
    m_nFileEnd = 0;
    m_bTrailerOnDisk = false;
    m_bCreated = true;
    m_strDamage.clear();
}

// Chains the entries by the low byte of their first hash, so 0x1234 goes to bucket 0x34. Links are
// indices into m_vecNodes, with -1 as the end, and stay valid when the vector grows but not when
// entries are removed. Each entry is put in front, so of two with equal hashes the later is found
// first.
void CPackFile::rebuildBuckets() {
    for (int& b : m_aBuckets) b = -1;
    for (size_t i = 0; i < m_vecNodes.size(); ++i) {
        const int bucket = int(m_vecNodes[i].m_Entry.m_nHash0 & 0xFF);
        m_vecNodes[i].m_nBucketNext = m_aBuckets[bucket];
        m_aBuckets[bucket] = int(i);
    }
}

// Compares the two hashes and not the name itself, so names with the same pair of hashes are one
// entry here.
int CPackFile::findNode(uint32_t hash0, uint32_t hash1) const {
    for (int i = m_aBuckets[hash0 & 0xFF]; i >= 0; i = m_vecNodes[size_t(i)].m_nBucketNext) {
        const CPackEntry& e = m_vecNodes[size_t(i)].m_Entry;
        if (e.m_nHash0 == hash0 && e.m_nHash1 == hash1) return i;
    }
    return -1;
}

// The pointer leads into m_vecNodes, so an added entry or a Finish() that removes some can leave
// it dangling.
CPackEntry* CPackFile::FindEntry(uint32_t hash0, uint32_t hash1) {
    const int i = findNode(hash0, hash1);
    return i < 0 ? nullptr : &m_vecNodes[size_t(i)].m_Entry;
}

bool CPackFile::IsEntryCurrent(const std::string& name, const uint8_t digest[16]) {
    const int i = findNode(OrvoHashString(0, name.c_str()), OrvoHashString(1, name.c_str()));
    if (i < 0) return false;
    // Asking about an entry also keeps it: Finish() removes what is not listed. The mark is set
    // even when the digest differs, as the name is still wanted.
    m_vecNodes[size_t(i)].m_bListed = true;
    return std::memcmp(m_vecNodes[size_t(i)].m_Entry.m_Digest, digest, 16) == 0;
}

// Moves the end of the data area by delta and writes all the tables and a new trailer from there
// on. With 0 it writes them again in place, as WriteEntry() does after a failed tail write. The
// data that delta makes room for is the caller's to write.
bool CPackFile::rewriteTail(int64_t delta) {
    const int64_t end = int64_t(m_nDataEnd) + delta;
    const uint64_t count = m_vecNodes.size(), blocks = m_vecBlocks.size();
    const uint64_t total = uint64_t(end) + m_vecExtra.size() + m_vecNames.size() + count * PACK_ENTRY_SIZE +
                           blocks * PACK_BLOCK_SIZE + PACK_TRAILER_SIZE;
    // Every offset is stored in 32 bits, so the whole file has to stay below 4 GiB. This is tested
    // before the file or m_nDataEnd changes, which lets a refused call be undone.
    if (end < 0 || total > 0xFFFFFFFFull) {
        m_nLastError = EFBIG;
        return false;
    }
    // A write that stops from here on leaves a file without a trailer, never one whose trailer
    // points at half-written tables.
    if (m_bTrailerOnDisk && m_nFileEnd >= PACK_TRAILER_SIZE) {
        if (!writeAt(m_nFileEnd - PACK_TRAILER_SIZE, kZeroDigest, 4)) return false;
        // Cleared at once, so that after a failure below a retry does not wipe a second time and
        // writeRecord() refuses to write.
        m_bTrailerOnDisk = false;
    }
    m_nDataEnd = uint32_t(end);
    const uint32_t extraOffset = m_nDataEnd;
    const uint32_t nameOffset = extraOffset + uint32_t(m_vecExtra.size());
    const uint32_t dirOffset = nameOffset + uint32_t(m_vecNames.size());
    const uint32_t blockOffset = dirOffset + uint32_t(count * PACK_ENTRY_SIZE);
    std::vector<uint8_t> tail;
    // The tables are gathered in one buffer in the order of the offsets above; those offsets hold
    // only as long as both orders agree.
    tail.reserve(size_t(total - m_nDataEnd));
    platform::ByteWriter w(tail);
    w.WriteBytes(m_vecExtra.data(), m_vecExtra.size());
    w.WriteBytes(m_vecNames.data(), m_vecNames.size());
    for (const Node& node : m_vecNodes) {
        uint8_t record[PACK_ENTRY_SIZE];
        encodeEntry(node.m_Entry, record);
        w.WriteBytes(record, sizeof record);
    }
    for (const CPackBlock& b : m_vecBlocks)
        OrvoPackLayout::WriteBlock(w, OrvoPackLayout::Block{b.m_nOffset, uint32_t(b.m_nLength), b.m_nNext});
    OrvoPackLayout::Trailer trailer = {};
    std::memcpy(trailer.magic, OrvoPackLayout::MAGIC, sizeof trailer.magic);
    trailer.fileSize = uint32_t(total);
    trailer.entryOffset = dirOffset;
    trailer.entryCount = uint32_t(count);
    trailer.blockOffset = blockOffset;
    trailer.blockCount = uint32_t(blocks);
    trailer.dataEnd = m_nDataEnd;
    trailer.extraOffset = extraOffset;
    trailer.extraSize = uint32_t(m_vecExtra.size());
    trailer.nameOffset = nameOffset;
    trailer.nameSize = uint32_t(m_vecNames.size());
    OrvoPackLayout::WriteTrailer(w, trailer);
    if (!writeAt(m_nDataEnd, tail.data(), tail.size())) return false;
    // When the pack shrinks, this cuts off the rest of the old tail, so the trailer is again the
    // last thing in the file, where load() looks for it.
    if (!m_File.Truncate(total)) {
        m_nLastError = m_File.LastError();
        return false;
    }
    m_nFileEnd = total;
    m_bTrailerOnDisk = true;
    if (m_bFlush) m_File.SyncData();
    return true;
}

// Rewrites one entry record in place. The offset is worked out from the sizes of the tables in
// memory, so they must be those last written by rewriteTail().
bool CPackFile::writeRecord(size_t index) {
    if (!m_bTrailerOnDisk) return false;
    const uint32_t dirOffset = m_nDataEnd + uint32_t(m_vecExtra.size()) + uint32_t(m_vecNames.size());
    uint8_t record[PACK_ENTRY_SIZE];
    encodeEntry(m_vecNodes[index].m_Entry, record);
    return writeAt(uint64_t(dirOffset) + uint64_t(PACK_ENTRY_SIZE) * index, record, sizeof(record));
}

// Spreads the data over the entry's blocks in chain order: 120 bytes over blocks of 100 and 50
// become 100 and 20. Bytes past the length are left as they were. A chain that is too short gives
// false after its blocks have been filled.
bool CPackFile::writeChain(const CPackEntry& entry, const uint8_t* data, uint32_t length) {
    uint32_t done = 0;
    for (uint32_t i = entry.m_nFirstBlock; i != PACK_END_OF_CHAIN && done < length;
         i = m_vecBlocks[i].m_nNext) {
        const uint32_t n = std::min<uint32_t>(length - done, uint32_t(m_vecBlocks[i].m_nLength));
        if (!writeAt(m_vecBlocks[i].m_nOffset, data + done, n)) return false;
        done += n;
    }
    return done == length;
}

// Adds the entry, writes over it in the blocks it has, or gives it one more block. In each case
// the record on disk carries a cleared digest while the data is being written and gets the real
// one last, so an interrupted write does not pass as current.
bool CPackFile::WriteEntry(const void* data, uint32_t length, const uint8_t digest[16],
                           const std::string& name) {
    if (!m_File.IsOpen()) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const uint32_t hash0 = OrvoHashString(0, name.c_str()), hash1 = OrvoHashString(1, name.c_str());
    int found = findNode(hash0, hash1);
    if (found < 0) {
        // An add whose data could not be written is finished by the retry, not added twice.
        for (size_t i = 0; i < m_vecNodes.size() && found < 0; ++i) {
            const CPackEntry& e = m_vecNodes[i].m_Entry;
            if (m_vecNodes[i].m_bUnfinished && e.m_nHash0 == hash0 && e.m_nHash1 == hash1) found = int(i);
        }
    }
    if (found < 0) {
        tell("Add", name.c_str());
        const uint64_t rounded = RoundUp(length);
        if (uint64_t(m_nDataEnd) + rounded > 0xFFFFFFFFull) {
            m_nLastError = EFBIG;
            return false;
        }
        const uint32_t nameOffset = uint32_t(m_vecNames.size());
        const size_t slash = name.rfind('/');
        m_vecNames.insert(m_vecNames.end(), name.begin(), name.end());
        m_vecNames.push_back(0);
        CPackBlock block;
        // The new block begins where the data ends now, which is where the extra bytes and the
        // other tables still stand; rewriteTail() has to move them before the data is written.
        block.m_nOffset = m_nDataEnd;
        block.m_nLength = int64_t(rounded);
        m_vecBlocks.push_back(block);
        Node node;
        node.m_Entry.m_nHash0 = hash0;
        node.m_Entry.m_nHash1 = hash1;
        node.m_Entry.m_nFirstBlock = uint32_t(m_vecBlocks.size() - 1);
        node.m_Entry.m_nSize = node.m_Entry.m_nSizeCopy = length;
        node.m_Entry.m_nAllocated = uint32_t(rounded);
        node.m_Entry.m_nNameOffset = nameOffset;
        // The base offset points behind the last slash. For "a/b.txt" as the first name, the full
        // name is at 1 and the base name "b.txt" at 1 + 2 = 3.
        node.m_Entry.m_nBaseOffset = nameOffset + (slash == std::string::npos ? 0 : uint32_t(slash + 1));
        node.m_bListed = true;  // not put into a bucket: an added entry is not found again this run
        node.m_bUnfinished = true;
        m_vecNodes.push_back(node);
        const uint32_t oldEnd = m_nDataEnd;
        if (!rewriteTail(int64_t(rounded))) {
            // The rounded length is at least one unit, so an unchanged data end can only mean that
            // rewriteTail() stopped before moving it.
            if (m_nDataEnd == oldEnd) {  // refused before anything moved: forget the entry
                m_vecNodes.pop_back();
                m_vecBlocks.pop_back();
                m_vecNames.resize(nameOffset);
            }
            return false;  // otherwise the entry stays, with its zero digest, for a retry
        }
        if (length > 0 && !writeAt(oldEnd, bytes, length)) return false;
        // Only now, with the data written, does the record get its digest. The earlier tail write
        // already stored everything else about the entry.
        std::memcpy(m_vecNodes.back().m_Entry.m_Digest, digest, 16);
        if (!writeRecord(m_vecNodes.size() - 1)) return false;
        m_vecNodes.back().m_bUnfinished = false;
        return true;
    }
    // These references hold to the end of the method, as no node is added on this path. The block
    // table may still grow, which is why blocks are named by index.
    Node& node = m_vecNodes[size_t(found)];
    CPackEntry& e = node.m_Entry;
    node.m_bListed = true;
    // After a tail write that failed, the tables are written again before anything else.
    if (!m_bTrailerOnDisk && !rewriteTail(0)) return false;
    // The capacity decides, not the old size, so a file that shrank and grew again reuses its
    // blocks. The blocks are kept even when far fewer would do.
    if (e.m_nAllocated >= length) {
        tell("Update", name.c_str());
        // The cleared digest has to reach the file before the first byte of old data is
        // overwritten.
        std::memset(e.m_Digest, 0, 16);
        if (!writeRecord(size_t(found)) || !writeChain(e, bytes, length)) return false;
        e.m_nSize = e.m_nSizeCopy = length;
        std::memcpy(e.m_Digest, digest, 16);
        if (!writeRecord(size_t(found))) return false;
        node.m_bUnfinished = false;
        return true;
    }
    tell("Append", name.c_str());
    // Only what the present blocks cannot hold needs new space: with 100 bytes allocated and a
    // length of 130, the new block is made for 30 and rounded up to one unit.
    const uint32_t remainder = length - e.m_nAllocated;
    const uint64_t rounded = RoundUp(remainder);
    if (uint64_t(m_nDataEnd) + rounded > 0xFFFFFFFFull) {
        m_nLastError = EFBIG;
        return false;
    }
    CPackBlock block;
    block.m_nOffset = m_nDataEnd;
    block.m_nLength = int64_t(rounded);
    m_vecBlocks.push_back(block);
    const uint32_t added = uint32_t(m_vecBlocks.size() - 1);
    if (e.m_nFirstBlock == PACK_END_OF_CHAIN) {
        e.m_nFirstBlock = added;  // an entry of no blocks at all (another writer's empty entry)
    } else {
        // Blocks are filled in chain order, so the new one must be linked behind the last.
        uint32_t last = e.m_nFirstBlock;
        while (m_vecBlocks[last].m_nNext != PACK_END_OF_CHAIN) last = m_vecBlocks[last].m_nNext;
        m_vecBlocks[last].m_nNext = added;
    }
    e.m_nAllocated += uint32_t(rounded);
    e.m_nSize = e.m_nSizeCopy = length;
    std::memset(e.m_Digest, 0, 16);
    // This stores the new block, the link to it and the record with its cleared digest all at
    // once, so no separate writeRecord() is needed before the data.
    if (!rewriteTail(int64_t(rounded))) return false;
    // The new block ends the chain, so the chain write puts the remainder at the old data end.
    if (!writeChain(e, bytes, length)) return false;
    std::memcpy(e.m_Digest, digest, 16);
    if (!writeRecord(size_t(found))) return false;
    node.m_bUnfinished = false;
    return true;
}

void CPackFile::tell(const char* what, const char* name) const {
    if (m_bVerbose) platform::Printf("%s file '%s'\n", what, name);
}

// Removes each entry that neither IsEntryCurrent() nor WriteEntry() marked, so it belongs after
// all files have been gone through. With nothing to remove it writes nothing, because WriteEntry()
// has already stored its own changes. Otherwise data moves first, then the tables in memory are
// mended, and the tail is written last.
bool CPackFile::Finish() {
    if (!m_File.IsOpen()) return false;
    const uint32_t kNone = PACK_END_OF_CHAIN;
    // 1. Removal: every block of an unlisted entry's chain goes to the free list.
    uint32_t freeHead = kNone;
    std::vector<Node> kept;
    bool removed = false;
    for (const Node& node : m_vecNodes) {
        if (node.m_bListed) {
            kept.push_back(node);
            continue;
        }
        removed = true;
        tell("Remove", reinterpret_cast<const char*>(m_vecNames.data() + node.m_Entry.m_nBaseOffset));
        for (uint32_t i = node.m_Entry.m_nFirstBlock; i != kNone;) {
            // The link is read before it is reused for the free list. A chain 3, 7 ends up on the
            // list as 7, 3.
            const uint32_t next = m_vecBlocks[i].m_nNext;
            m_vecBlocks[i].m_nNext = freeHead;
            freeHead = i;
            i = next;
        }
    }
    if (!removed) return true;
    m_vecNodes.swap(kept);

    // 2. Mark free.
    int64_t freed = 0;
    for (uint32_t i = freeHead; i != kNone; i = m_vecBlocks[i].m_nNext) {
        freed += m_vecBlocks[i].m_nLength;
        // The sign tells a hole from data for the rest of the method: a free block of 100 becomes
        // -100, and the searches for data take positive lengths only.
        m_vecBlocks[i].m_nLength = -m_vecBlocks[i].m_nLength;
    }
    // Where the data would end if it had no gaps: an end of 1000 with 300 freed gives 700. Holes
    // from there on need no filling, since they fall off with the old end.
    const int64_t target = int64_t(m_nDataEnd) - freed;

    // 3. Fill the holes below the new end with the data that lies highest.
    std::vector<bool> emptied(m_vecBlocks.size(), false);
    std::vector<uint8_t> buffer;
    bool filling = true;
    for (uint32_t h = freeHead; h != kNone && filling;) {
        // Kept now, because a hole filled by the split below joins an entry's chain and its link
        // then no longer leads along the free list.
        const uint32_t nextFree = m_vecBlocks[h].m_nNext;
        // One hole may take several blocks, each pass using the block that lies highest at that
        // moment.
        while (int64_t(m_vecBlocks[h].m_nOffset) < target && m_vecBlocks[h].m_nLength < 0) {
            uint32_t top = kNone;
            for (uint32_t i = 0; i < m_vecBlocks.size(); ++i) {
                if (m_vecBlocks[i].m_nLength > 0 &&
                    (top == kNone || m_vecBlocks[i].m_nOffset > m_vecBlocks[top].m_nOffset)) {
                    top = i;
                }
            }
            if (top == kNone) {
                filling = false;
                break;
            }
            CPackBlock& hole = m_vecBlocks[h];
            CPackBlock& t = m_vecBlocks[top];
            if (t.m_nOffset < hole.m_nOffset) break;  // nothing above the hole to move down
            const int64_t holeSize = -hole.m_nLength;
            // The block is smaller than the hole and moves down whole. A hole of 50 at 100 takes a
            // block of 30 from 900: the block is now at 100, and the hole has 20 left at 130. Its
            // chain needs no change, as links go by index and not by offset.
            if (t.m_nLength < holeSize) {
                buffer.resize(size_t(t.m_nLength));
                if (!readAt(t.m_nOffset, buffer.data(), buffer.size()) ||
                    !writeAt(hole.m_nOffset, buffer.data(), buffer.size())) {
                    return false;
                }
                t.m_nOffset = hole.m_nOffset;
                hole.m_nOffset += uint32_t(t.m_nLength);
                hole.m_nLength += t.m_nLength;
            } else {
                buffer.resize(size_t(holeSize));
                // The block is at least as large as the hole, so only its end moves. For a hole of
                // 20 at 130 and a block of 60 at 800, the bytes from 840 are copied and the block
                // keeps its first 40.
                const uint64_t from = uint64_t(t.m_nOffset) + uint64_t(t.m_nLength - holeSize);
                if (!readAt(from, buffer.data(), buffer.size()) ||
                    !writeAt(hole.m_nOffset, buffer.data(), buffer.size())) {
                    return false;
                }
                t.m_nLength -= holeSize;
                // With equal sizes nothing is left of the block. Its record stays in the chain for
                // now, linking to the hole that took its data, and step 4 takes it out.
                if (t.m_nLength == 0) emptied[top] = true;
                // The hole's record becomes a live block of the same entry. It is linked right
                // behind the block it was cut from, because it holds the bytes that followed
                // there.
                hole.m_nLength = holeSize;
                hole.m_nNext = t.m_nNext;
                t.m_nNext = h;
                break;
            }
        }
        if (m_vecBlocks[h].m_nLength == 0) emptied[h] = true;  // a hole filled exactly by moves
        h = nextFree;
    }

    // 4. Mend the chains around emptied records.
    auto skip = [&](uint32_t i) {
        while (i != kNone && emptied[i]) i = m_vecBlocks[i].m_nNext;
        return i;
    };
    // The first link is mended before the walk starts, and each next link before it is followed,
    // so the walk never stands on an emptied record.
    for (Node& node : m_vecNodes) {
        node.m_Entry.m_nFirstBlock = skip(node.m_Entry.m_nFirstBlock);
        for (uint32_t i = node.m_Entry.m_nFirstBlock; i != kNone; i = m_vecBlocks[i].m_nNext) {
            m_vecBlocks[i].m_nNext = skip(m_vecBlocks[i].m_nNext);
        }
    }

    // 5. Renumber the live records in their order.
    std::vector<uint32_t> renumber(m_vecBlocks.size(), kNone);
    std::vector<CPackBlock> live;
    for (uint32_t i = 0; i < m_vecBlocks.size(); ++i) {
        // Holes that were not filled still have a negative length and drop out here. A block with
        // data that no entry uses stays.
        if (m_vecBlocks[i].m_nLength > 0 && !emptied[i]) {
            renumber[i] = uint32_t(live.size());
            live.push_back(m_vecBlocks[i]);
        }
    }
    // Links still carry old indices: if records 0, 2 and 5 are live, they become 0, 1 and 2, and a
    // link to 5 turns into 2. The entries' first blocks are changed in the same way below.
    for (CPackBlock& b : live) b.m_nNext = b.m_nNext == kNone ? kNone : renumber[b.m_nNext];
    uint64_t liveEnd = 0;
    for (const CPackBlock& b : live)
        liveEnd = std::max(liveEnd, uint64_t(b.m_nOffset) + uint64_t(b.m_nLength));
    for (Node& node : m_vecNodes) {
        const uint32_t first = node.m_Entry.m_nFirstBlock;
        node.m_Entry.m_nFirstBlock = first == kNone ? kNone : renumber[first];
    }
    m_vecBlocks.swap(live);

    // 6. Rebuild the name table.
    std::vector<uint8_t> names(1, 0);
    // Copies each kept name from the old table into a new one, which leaves out the names of
    // removed entries. The old offset is used before it is replaced, and the old table stays whole
    // until the swap.
    for (Node& node : m_vecNodes) {
        const char* full = reinterpret_cast<const char*>(m_vecNames.data() + node.m_Entry.m_nNameOffset);
        const uint32_t moved = uint32_t(names.size());
        const char* slash = std::strrchr(full, '/');
        names.insert(names.end(), full, full + std::strlen(full) + 1);
        node.m_Entry.m_nNameOffset = moved;
        node.m_Entry.m_nBaseOffset = moved + (slash == nullptr ? 0 : uint32_t(slash + 1 - full));
    }
    m_vecNames.swap(names);
    // Removal shifted the node indices, so the old buckets would lead to wrong entries. From here
    // on, entries added in this run can also be found through them.
    rebuildBuckets();

    // 7. The tail at the new end; a data area with gaps of its own is never cut below live data.
    const int64_t newEnd = std::max<int64_t>(target, int64_t(liveEnd));
    // The difference is usually negative: going from 1000 to 700 passes -300, and the tables are
    // then written over what used to be data, so this has to follow all the moves.
    return rewriteTail(newEnd - int64_t(m_nDataEnd));
}
