/*
 * Declares an archive over a pack and the read-only stream that delivers one entry of it. Each
 * record keeps the entry data found at load time, and Open passes that data to the stream, which
 * follows the entry's blocks from there. The stream holds its own references to the file handle
 * and the block table, so it does not go back to the archive while reading.
 */
#pragma once

#include "Archive/OrvoDataStream.h"
#include "Archive/OrvoEntryArchive.h"
#include "Archive/OrvoPacket.h"

class ORVO_EXPORT OrvoPackFileInfo : public OrvoEntryFileInfo {
public:
    OrvoPackFileInfo(OrvoArchive* owner, const OrvoString& name, const OrvoString& path,
                     const OrvoString& folder, const OrvoFileHandlePtr& file, const OrvoPackEntryData& entry)
        : OrvoEntryFileInfo(owner, name, path, folder, file), m_Entry(entry) {}

    const OrvoPackEntryData& GetEntry() const { return m_Entry; }

private:
    // Holds the size, first block, block table and digest that a stream needs to open the entry.
    OrvoPackEntryData m_Entry;
};

// An ".ovp" pack, or one folder inside it, as an archive.
class ORVO_EXPORT OrvoFilePacket : public OrvoEntryArchive {
public:
    OrvoFilePacket(const OrvoString& name, const OrvoString& packBase, const OrvoString& subFolder,
                   const OrvoString& type, const OrvoString& pattern, bool recursive);
    ~OrvoFilePacket() override;

    void Load() override;
    OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, const OrvoLoadClientPtr& resource,
                           unsigned int mode) override;
    OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, unsigned int mode) override;
    OrvoDataStreamPtr Open(const char* name, unsigned int mode) override;

    const OrvoString& GetPackBase() const { return m_strPackBase; }

private:
    // The pack's path without ".ovp", which Load appends.
    OrvoString m_strPackBase;
};

// Reads one pack entry through its chain of blocks.
class ORVO_EXPORT OrvoPackStream : public OrvoDataStream {
public:
    // With `verify`, the whole entry is read once and its MD5 compared before the constructor
    // returns; a mismatch is reported.
    OrvoPackStream(const OrvoPackFindData& data, bool verify);
    ~OrvoPackStream() override {}

    using OrvoDataStream::Read;
    unsigned int Read(void* destination, unsigned int count) override;
    unsigned int ReadLine(char* destination, unsigned int largest, const char* delimiters) override;
    // Pack entries are read-only, so no bytes are ever taken.
    unsigned int Write(const void*, unsigned int) override { return 0; }
    unsigned int Skip(unsigned int count) override;
    unsigned int SkipLine(const char*) override { return 0; }
    void Seek(int offset, unsigned int origin) override;
    unsigned int Tell() const override { return unsigned(m_nPosition); }
    bool Eof() const override { return unsigned(m_nPosition) >= m_nSize; }

private:
    // Derives m_nCurrentBlock and m_nBlockOffset from m_nPosition.
    void locate();

    OrvoFileHandlePtr m_FileHandlePtr;
    OrvoPackBlockTablePtr m_pBlocks;
    // Where locate starts, since the chain can only be followed forwards.
    uint32_t m_nFirstBlock;
    uint32_t m_nCurrentBlock;
    // Offset within the current block; may equal its length when the block is used up.
    uint32_t m_nBlockOffset;
    uint32_t m_nPosition;
};
