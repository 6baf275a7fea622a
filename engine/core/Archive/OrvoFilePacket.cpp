/*
 * Presents a pack as an archive and reads its entries. Load turns the pack's directory into
 * records; Open turns a record back into find data and builds a stream on it, or hands the request
 * to the load manager. The stream keeps a logical position together with the block and the offset
 * in that block which belong to it. Read moves all three forward together, while Seek and Skip set
 * the position and let locate work out the other two.
 */
#include "Archive/OrvoFilePacket.h"

#include <cstring>

#include "Archive/OrvoLoadManager.h"
#include "Archive/OrvoReport.h"
#include "pack/OrvoMD5.h"

OrvoFilePacket::OrvoFilePacket(const OrvoString& name, const OrvoString& packBase,
                               const OrvoString& subFolder, const OrvoString& type, const OrvoString& pattern,
                               bool recursive)
    : OrvoEntryArchive(name, subFolder, type, pattern, recursive), m_strPackBase(packBase) {}

OrvoFilePacket::~OrvoFilePacket() {
    Unload();
}

void OrvoFilePacket::Load() {
    // Cleared first, so a repeated Load does not double the records.
    m_vecFileInfos.clear();
    OrvoPacketManager* manager = OrvoPacketManager::GetSingletonPtr();
    if (manager == nullptr) return;
    // m_strPackBase is kept without the extension; the packet manager is asked for the full file
    // name.
    OrvoString packPath(m_strPackBase);
    packPath += ".ovp";
    OrvoPacket* packet = manager->GetPacket(packPath);
    LoadEntries<OrvoPackFileInfo, OrvoPackFindData>(*packet, m_strPattern.c_str());
}

OrvoDataStreamPtr OrvoFilePacket::Open(const OrvoFileInfoPtr& info, const OrvoLoadClientPtr& resource,
                                       unsigned int mode) {
    // Only this archive's own records are OrvoPackFileInfo, so the owner test must come before the
    // cast.
    if (info.IsNull() || info->GetOwner() != this) return OrvoDataStreamPtr();
    const OrvoPackFileInfo* entry = static_cast<const OrvoPackFileInfo*>(info.Get());
    OrvoPackFindData data;
    // The find data is rebuilt from the record, which saves a second search of the pack's
    // directory.
    data.m_pFile = entry->GetFile();
    data.m_strPackPath = m_strPackBase;
    data.m_strEntryName = entry->GetPath();
    data.m_Entry = entry->GetEntry();
    if (mode == ORVO_OPEN_READ) return OrvoDataStreamPtr(new OrvoPackStream(data, false));
    if (mode == ORVO_OPEN_WRITE || mode == ORVO_OPEN_APPEND) {
        ORVO_FILE_REPORT("0", "OrvoFilePacket::Open Error: Packet File Can't Be Written!\n",
                         "OrvoFilePacket::Open");
        return OrvoDataStreamPtr();
    }
    // Modes other than read, write and append go to the load manager; without one the result is a
    // null stream.
    OrvoDataStreamPtr stream;
    OrvoLoadManager* loader = OrvoLoadManager::GetSingletonPtr();
    if (loader != nullptr) loader->Load(stream, data, resource, mode);
    return stream;
}

OrvoDataStreamPtr OrvoFilePacket::Open(const OrvoFileInfoPtr& info, unsigned int mode) {
    return Open(info, OrvoLoadClientPtr(), mode);
}

OrvoDataStreamPtr OrvoFilePacket::Open(const char* name, unsigned int mode) {
    OrvoFileInfoPtr info = GetFileInfo(name);
    // An unknown name is reported only when it was to be written; in other modes it quietly gives
    // a null stream.
    if (info.IsNull()) {
        if (mode == ORVO_OPEN_WRITE || mode == ORVO_OPEN_APPEND) {
            ORVO_FILE_REPORT("0", "OrvoFilePacket::Open Error: Packet File Can't Be Written!\n",
                             "OrvoFilePacket::Open");
        }
        return OrvoDataStreamPtr();
    }
    return Open(info, mode);
}

// ---------------------------------------------------------------------------------------------
// Pack stream

OrvoPackStream::OrvoPackStream(const OrvoPackFindData& data, bool verify)
    : m_FileHandlePtr(data.m_pFile),
      m_pBlocks(data.m_Entry.m_pBlocks),
      m_nFirstBlock(data.m_Entry.m_nFirstBlock),
      m_nCurrentBlock(data.m_Entry.m_nFirstBlock),
      m_nBlockOffset(0),
      m_nPosition(0) {
    if (m_FileHandlePtr.IsNull() || m_FileHandlePtr->GetFileHandle() == nullptr || m_pBlocks.IsNull()) {
        ORVO_FILE_REPORT("m_FileHandlePtr->GetFileHandle()",
                         "OrvoPackStream::OrvoPackStream: Open Packet File Failed!\n",
                         "OrvoPackStream::OrvoPackStream");
        // Read tests only the file handle before it uses m_pBlocks, so the handle is dropped even
        // when just the block table is missing. m_nSize stays 0, which makes Eof true at once.
        m_FileHandlePtr.SetNull();
        return;
    }
    m_nSize = data.m_Entry.m_nSize;
    if (!verify) return;
    OrvoMD5Context context;
    MD5Init(&context);
    uint8_t piece[1024];
    unsigned int got;
    while ((got = Read(piece, sizeof(piece))) > 0) MD5Update(&context, piece, got);
    uint8_t digest[16];
    MD5Final(&context, digest);
    if (std::memcmp(digest, data.m_Entry.m_Digest, 16) != 0) {
        ORVO_FILE_REPORT("0", "OrvoPackStream::OrvoPackStream: Md5 Vertify Failed!\n",
                         "OrvoPackStream::OrvoPackStream");
    }
    // The check has consumed the entry; the caller starts again at byte 0.
    Seek(0, 0);
}

unsigned int OrvoPackStream::Read(void* destination, unsigned int count) {
    if (m_FileHandlePtr.IsNull()) return 0;
    const OrvoStdVector<OrvoPackBlock>& blocks = m_pBlocks->m_vecBlocks;
    uint8_t* out = static_cast<uint8_t*>(destination);
    unsigned int done = 0;
    // The chain was checked when the pack opened; the step bound keeps a read finite anyway.
    size_t steps = blocks.size() + 1;
    // With two blocks of 100 bytes, an entry of 150 and the position at 90, a read of 50 takes 10
    // bytes from the first block, then 40 from the second.
    while (done < count && m_nPosition < m_nSize && m_nCurrentBlock < blocks.size() && steps-- > 0) {
        const OrvoPackBlock& block = blocks[m_nCurrentBlock];
        const uint32_t length = block.m_nLength < 0 ? 0 : uint32_t(block.m_nLength);
        unsigned int take = length > m_nBlockOffset ? length - m_nBlockOffset : 0;
        // The last block may be longer than what remains of the entry.
        if (take > m_nSize - m_nPosition) take = m_nSize - m_nPosition;
        if (take > count - done) take = count - done;
        if (take > 0) {
            const unsigned int got =
                m_FileHandlePtr->ReadSomeAt(uint64_t(block.m_nOffset) + m_nBlockOffset, out + done, take);
            // The counters advance by what was really read, so after a short read the position
            // still matches the bytes delivered.
            done += got;
            m_nPosition += got;
            m_nBlockOffset += got;
            if (got < take) break;  // the file ended early
        }
        // Leaves before moving on, so a block that is just used up stays current; the next Read
        // then finds nothing to take in it and follows the chain.
        if (done == count || m_nPosition >= m_nSize) break;
        // The end mark is not a block index and must be tested before it is followed.
        if (block.m_nNext == ORVO_PACK_END_OF_CHAIN) break;
        m_nCurrentBlock = block.m_nNext;
        m_nBlockOffset = 0;
    }
    return done;
}

// Lines are not supported here; the destination still gets an empty string.
unsigned int OrvoPackStream::ReadLine(char* destination, unsigned int, const char*) {
    if (destination != nullptr) destination[0] = '\0';
    return 0;
}

void OrvoPackStream::Seek(int offset, unsigned int origin) {
    int64_t target;
    if (origin == 0)
        target = offset;
    else if (origin == 1)
        target = int64_t(m_nPosition) + offset;
    else if (origin == 2)
        target = int64_t(m_nSize) + offset;
    else
        return;
    if (target < 0) target = 0;
    if (target > int64_t(m_nSize)) target = m_nSize;
    m_nPosition = uint32_t(target);
    locate();
}

// Walks the chain from the first block, taking off each length until the rest falls inside a
// block. With blocks of 100, 100 and 50, position 150 gives the second block at offset 50.
// Position 250 stops in the last block at offset 50, where nothing is left to take. Must run after
// each change of m_nPosition outside Read.
void OrvoPackStream::locate() {
    if (m_pBlocks.IsNull()) return;
    const OrvoStdVector<OrvoPackBlock>& blocks = m_pBlocks->m_vecBlocks;
    uint32_t r = m_nPosition;
    uint32_t index = m_nFirstBlock;
    size_t steps = blocks.size() + 1;
    while (index < blocks.size() && steps-- > 0) {
        const uint32_t length = blocks[index].m_nLength < 0 ? 0 : uint32_t(blocks[index].m_nLength);
        if (r < length || blocks[index].m_nNext == ORVO_PACK_END_OF_CHAIN) {
            m_nCurrentBlock = index;
            m_nBlockOffset = r < length ? r : length;
            return;
        }
        r -= length;
        index = blocks[index].m_nNext;
    }
    // When the chain leads out of the table, this index ends Read's loop at once.
    m_nCurrentBlock = index;
    m_nBlockOffset = 0;
}

unsigned int OrvoPackStream::Skip(unsigned int count) {
    // Added in 64 bits so that a huge count cannot wrap. At position 90 of 100, skipping 20 moves
    // and returns 10.
    if (uint64_t(m_nPosition) + count >= m_nSize) count = m_nSize - m_nPosition;
    m_nPosition += count;
    locate();
    return count;
}
