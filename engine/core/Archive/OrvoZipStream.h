#pragma once

#include "Archive/OrvoDataStream.h"
#include "Archive/OrvoZipFile.h"
#include "Common/OrvoStdContainers.h"

typedef struct z_stream_s z_stream;

// Reads one zip entry: stored entries straight from the file, deflated ones by inflating on
// demand. Copies of the inflater are kept at fixed uncompressed offsets (checkpoints) as
// reads pass them, so that a read anywhere restarts from the nearest checkpoint before it;
// a read that follows the previous one goes on with the running inflater.
class ORVO_EXPORT OrvoZipStream : public OrvoDataStream {
public:
    explicit OrvoZipStream(const OrvoZipFindData& data);
    ~OrvoZipStream() override;

    using OrvoDataStream::Read;
    unsigned int Read(void* destination, unsigned int count) override;
    unsigned int ReadLine(char* destination, unsigned int largest, const char* delimiters) override;
    unsigned int Write(const void*, unsigned int) override { return 0; }
    unsigned int Skip(unsigned int count) override;
    unsigned int SkipLine(const char*) override { return 0; }
    void Seek(int offset, unsigned int origin) override;
    unsigned int Tell() const override { return m_nPosition; }
    bool Eof() const override { return m_nPosition >= m_nSize; }

    unsigned int GetSpacing() const { return m_nSpacing; }
    unsigned int GetCheckpointCount() const { return m_nCheckpointCount; }
    unsigned int GetChunk() const { return m_nChunk; }
    // Whether checkpoint i holds a saved state, and the compressed offset it resumes at.
    bool HasCheckpoint(unsigned int i) const;
    unsigned int GetCheckpointOffset(unsigned int i) const;
    // The declared size was more than the data held (the stream's size was cut to the data),
    // or the data did not match its CRC-32 when it was read whole.
    bool IsDamaged() const { return m_bDamaged; }

private:
    bool restore(unsigned int checkpoint);
    // Inflates `count` bytes from the running inflater into `destination` (or discards them
    // when null), saving checkpoints at the boundaries it reaches; returns the bytes produced.
    unsigned int inflateForward(uint8_t* destination, unsigned int count);
    void saveCheckpoint(unsigned int index);
    void dataEnded(const char* why);
    void feedCrc(const uint8_t* bytes, unsigned int start, unsigned int count);

    OrvoFileHandlePtr m_pFile;
    uint32_t m_nDataOffset;
    uint32_t m_nZipSize;
    uint32_t m_nCompressedSize;
    bool m_bCompressed;
    uint32_t m_nCrc;
    uint32_t m_nPosition;

    z_stream* m_pWorking;    // the running inflater, or null when it has to be restored
    uint32_t m_nWorkingOut;  // uncompressed offset the running inflater has reached
    uint32_t m_nWorkingIn;   // compressed bytes read from the file into it
    OrvoStdVector<uint8_t> m_vecInput;
    OrvoStdVector<uint8_t> m_vecScratch;

    z_stream** m_ppStreamList;  // saved state per checkpoint, or null
    uint32_t* m_pCheckpointOffsets;
    uint32_t m_nCheckpointCount;
    uint32_t m_nSpacing;
    uint32_t m_nChunk;

    uint32_t m_nCrcRunning;
    uint32_t m_nCrcUpTo;  // bytes from the start fed to the running CRC-32
    bool m_bDamaged;
};
