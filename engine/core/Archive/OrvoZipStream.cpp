/*
 * Reads one zip entry as a seekable stream, straight from the file when stored and through zlib
 * when deflated. Seek and Skip only move the position; the next Read brings the inflater there. To
 * avoid starting over on each backward move, copies of the inflater are saved at even spacings of
 * the output as decompression first passes them. Read picks the nearest saved copy, inflates
 * forward to the position and then into the caller's buffer. Bytes read in sequence also feed a
 * running CRC, compared with the entry's at the end.
 */
#include "Archive/OrvoZipStream.h"

#include <zlib.h>

#include <cstring>

#include "Archive/OrvoReport.h"

namespace {

// Larger entries get wider spacing to limit the number of saved inflaters, each of which holds its
// own window: at most 4 below 2 MiB and at most 32 below 128 MiB.
unsigned int SpacingFor(uint32_t size) {
    if (size < 0x200000u) return 0x80000u;
    if (size < 0x800000u) return 0x100000u;
    if (size < 0x2000000u) return 0x200000u;
    if (size < 0x8000000u) return 0x400000u;
    return 0x800000u;
}

// The inflaters' records live on the engine heap; null when it is exhausted.
z_stream* NewStreamRecord() {
    return static_cast<z_stream*>(OrvoMem_ClearedAlloc(int(sizeof(z_stream))));
}

z_stream* NewInflater() {
    z_stream* stream = NewStreamRecord();
    // Negative window bits select raw deflate, because zip data has no zlib header or checksum
    // around it. The cleared record leaves zlib's allocator fields null, which selects its default
    // allocators.
    if (stream == nullptr || inflateInit2(stream, -MAX_WBITS) != Z_OK) {
        ORVO_FILE_REPORT("err==Z_OK", "inflateInit Stream Failed", "OrvoZipStream::OrvoZipStream");
        OrvoMem_Free(stream);
        return nullptr;
    }
    return stream;
}

void FreeInflater(z_stream* stream) {
    if (stream == nullptr) return;
    // Must come before the record is freed, as zlib's internal state is reached through it.
    inflateEnd(stream);
    OrvoMem_Free(stream);
}

}  // namespace

OrvoZipStream::OrvoZipStream(const OrvoZipFindData& data)
    : m_pFile(data.m_pFile),
      m_nDataOffset(data.m_Entry.m_nDataOffset),
      m_nZipSize(0),
      m_nCompressedSize(data.m_Entry.m_nCompressedSize),
      m_bCompressed(false),
      m_nCrc(data.m_Entry.m_nCrc),
      m_nPosition(0),
      m_pWorking(nullptr),
      m_nWorkingOut(0),
      m_nWorkingIn(0),
      m_ppStreamList(nullptr),
      m_pCheckpointOffsets(nullptr),
      m_nCheckpointCount(0),
      m_nSpacing(0),
      m_nChunk(0),
      m_nCrcRunning(uint32_t(crc32(0L, Z_NULL, 0))),
      m_nCrcUpTo(0),
      m_bDamaged(false) {
    if (!m_pFile.IsNull()) {
        const uint64_t size = m_pFile->MeasureSize();
        m_nZipSize = size > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(size);
    }
    if (m_pFile.IsNull() || m_pFile->GetFileHandle() == nullptr) return;
    if (data.m_Entry.m_nMethod == ORVO_ZIP_STORED) {
        m_nSize = data.m_Entry.m_nUncompressedSize;
        return;
    }
    if (data.m_Entry.m_nMethod != ORVO_ZIP_DEFLATED) {
        ORVO_FILE_REPORT("0", "UnSupport Compress Method!", "OrvoZipStream::OrvoZipStream");
        return;
    }
    m_bCompressed = true;
    m_nSize = data.m_Entry.m_nUncompressedSize;
    m_nSpacing = SpacingFor(m_nSize);
    // Rounded up: a 3 MiB entry has 1 MiB spacing, 3 checkpoints and 256 KiB chunks. An empty
    // entry still gets one slot, so index 0 exists.
    m_nCheckpointCount = m_nSize / m_nSpacing + (m_nSize % m_nSpacing != 0 ? 1 : 0);
    if (m_nCheckpointCount == 0) m_nCheckpointCount = 1;
    m_nChunk = m_nSpacing / 4;
    if (m_nChunk > 0x80000u) m_nChunk = 0x80000u;
    m_ppStreamList =
        static_cast<z_stream**>(OrvoMem_ClearedAlloc(int(m_nCheckpointCount * sizeof(z_stream*))));
    m_pCheckpointOffsets =
        static_cast<uint32_t*>(OrvoMem_ClearedAlloc(int(m_nCheckpointCount * sizeof(uint32_t))));
    if (m_ppStreamList == nullptr || m_pCheckpointOffsets == nullptr) {
        // Without its tables the stream holds nothing, as one without an inflater does.
        OrvoMem_Free(m_ppStreamList);
        OrvoMem_Free(m_pCheckpointOffsets);
        m_ppStreamList = nullptr;
        m_pCheckpointOffsets = nullptr;
        m_nCheckpointCount = 0;
        m_nSize = 0;
        return;
    }
    // Checkpoint 0 is a fresh inflater at input offset 0. It is never run itself, only copied by
    // restore, so the stream can return to its start.
    m_ppStreamList[0] = NewInflater();
    if (m_ppStreamList[0] == nullptr) m_nSize = 0;
}

OrvoZipStream::~OrvoZipStream() {
    FreeInflater(m_pWorking);
    // The count is zero when the tables could not be allocated, which keeps this loop off a null
    // table.
    for (uint32_t i = 0; i < m_nCheckpointCount; ++i) FreeInflater(m_ppStreamList[i]);
    OrvoMem_Free(m_ppStreamList);
    OrvoMem_Free(m_pCheckpointOffsets);
}

bool OrvoZipStream::HasCheckpoint(unsigned int i) const {
    return i < m_nCheckpointCount && m_ppStreamList[i] != nullptr;
}

unsigned int OrvoZipStream::GetCheckpointOffset(unsigned int i) const {
    // Zero is also the answer for a checkpoint not saved yet; HasCheckpoint tells the cases apart.
    return i < m_nCheckpointCount ? m_pCheckpointOffsets[i] : 0;
}

// Makes the running inflater a copy of a saved checkpoint; input not yet consumed is
// dropped and read again from the checkpoint's offset.
bool OrvoZipStream::restore(unsigned int checkpoint) {
    if (m_ppStreamList[checkpoint] == nullptr) {
        ORVO_FILE_REPORT("m_ppStreamList[idx]", "Stream Should Not be NULL!",
                         "OrvoZipStream::SeekStreamOffset");
        return false;
    }
    FreeInflater(m_pWorking);
    m_pWorking = NewStreamRecord();
    if (m_pWorking == nullptr || inflateCopy(m_pWorking, m_ppStreamList[checkpoint]) != Z_OK) {
        ORVO_FILE_REPORT("err==Z_OK", "inflateCopy Failed!", "OrvoZipStream::SeekStreamBlock");
        OrvoMem_Free(m_pWorking);
        m_pWorking = nullptr;
        return false;
    }
    // The copied pointer refers to m_vecInput, whose contents may have been replaced since the
    // checkpoint was saved.
    m_pWorking->next_in = nullptr;
    m_pWorking->avail_in = 0;
    m_nWorkingIn = m_pCheckpointOffsets[checkpoint];
    // Follows from the index alone: checkpoint 2 at 1 MiB spacing stands at output byte 0x200000.
    m_nWorkingOut = checkpoint * m_nSpacing;
    return true;
}

// Needs the running inflater to stand exactly at index * m_nSpacing. A slot already filled is
// kept. Failing to save is not fatal, since Read falls back to an earlier checkpoint.
void OrvoZipStream::saveCheckpoint(unsigned int index) {
    if (index >= m_nCheckpointCount || m_ppStreamList[index] != nullptr) return;
    z_stream* copy = NewStreamRecord();
    if (copy == nullptr || inflateCopy(copy, m_pWorking) != Z_OK) {
        ORVO_FILE_REPORT("err==Z_OK", "inflateCopy Failed!", "OrvoZipStream::SeekStreamBlock");
        OrvoMem_Free(copy);
        return;
    }
    copy->next_in = nullptr;
    copy->avail_in = 0;
    m_ppStreamList[index] = copy;
    // Counts only consumed input: with 0x40000 bytes read from the file and 0x100 still waiting,
    // the offset is 0x3FF00.
    m_pCheckpointOffsets[index] = m_nWorkingIn - m_pWorking->avail_in;
}

// The deflate data ended or broke before the declared size: the stream ends where the data
// did, so that readers that go on until Eof stop.
void OrvoZipStream::dataEnded(const char* why) {
    if (why != nullptr) ORVO_FILE_REPORT("0", why, "OrvoZipStream::ReadZipStream");
    m_bDamaged = true;
    if (m_nWorkingOut < m_nSize) m_nSize = m_nWorkingOut;
    if (m_nPosition > m_nSize) m_nPosition = m_nSize;
    FreeInflater(m_pWorking);
    m_pWorking = nullptr;
}

// Advances the running inflater by up to `count` output bytes and returns how many it made, fewer
// when the data ends or breaks. A null destination throws the output away in a scratch buffer,
// which is how Read moves forward to its position.
unsigned int OrvoZipStream::inflateForward(uint8_t* destination, unsigned int count) {
    if (m_vecInput.empty()) m_vecInput.resize(m_nChunk);
    if (destination == nullptr && m_vecScratch.empty()) m_vecScratch.resize(m_nChunk);
    unsigned int produced = 0;
    while (produced < count && m_pWorking != nullptr) {
        if (m_nWorkingOut % m_nSpacing == 0) saveCheckpoint(m_nWorkingOut / m_nSpacing);
        // Never run past the next checkpoint boundary in one call, so that its state can be kept.
        unsigned int room = count - produced;
        const unsigned int toBoundary = m_nSpacing - m_nWorkingOut % m_nSpacing;
        if (room > toBoundary) room = toBoundary;
        // The scratch buffer holds a single chunk and is overwritten on each round.
        if (destination == nullptr && room > m_nChunk) room = m_nChunk;
        bool inputExhausted = false;
        // Refills only when all earlier input is consumed. With nothing left to read, inflate is
        // still called, as it may hold output it has not delivered yet.
        if (m_pWorking->avail_in == 0) {
            const uint32_t left = m_nCompressedSize - m_nWorkingIn;
            const unsigned int want = left < m_nChunk ? left : m_nChunk;
            const unsigned int got = want == 0 ? 0
                                               : m_pFile->ReadSomeAt(uint64_t(m_nDataOffset) + m_nWorkingIn,
                                                                     m_vecInput.data(), want);
            m_nWorkingIn += got;
            m_pWorking->next_in = m_vecInput.data();
            m_pWorking->avail_in = got;
            inputExhausted = got == 0;
        }
        uint8_t* out = destination != nullptr ? destination + produced : m_vecScratch.data();
        m_pWorking->next_out = out;
        m_pWorking->avail_out = room;
        const int result = inflate(m_pWorking, Z_NO_FLUSH);
        const unsigned int made = room - m_pWorking->avail_out;
        produced += made;
        m_nWorkingOut += made;
        if (result == Z_STREAM_END) {
            if (m_nWorkingOut < m_nSize) dataEnded("Zip entry data ends before its declared size!");
            break;
        }
        if (result == Z_OK) continue;
        // This result means no progress was possible. It is final only if this round also failed
        // to supply new input.
        if (result == Z_BUF_ERROR && !inputExhausted) continue;
        // Corrupt data, or compressed bytes used up before the deflate data ended.
        dataEnded("Unzip Error!");
        break;
    }
    return produced;
}

void OrvoZipStream::feedCrc(const uint8_t* bytes, unsigned int start, unsigned int count) {
    // Only bytes that continue the checked run count, so re-reading does not add them twice. After
    // bytes 0 to 99 are read, a read at 500 is ignored and the run waits for one that starts at
    // 100. An entry never read through in this way is not checked.
    if (start != m_nCrcUpTo || count == 0) return;
    m_nCrcRunning = uint32_t(crc32(m_nCrcRunning, bytes, count));
    m_nCrcUpTo += count;
    if (m_nCrcUpTo == m_nSize && !m_bDamaged && m_nCrcRunning != m_nCrc) {
        m_bDamaged = true;
        ORVO_FILE_REPORT("crc == m_nCrc", "Zip entry data does not match its CRC-32!", "OrvoZipStream::Read");
    }
}

unsigned int OrvoZipStream::Read(void* destination, unsigned int count) {
    if (m_nPosition >= m_nSize) return 0;
    if (count > m_nSize - m_nPosition) count = m_nSize - m_nPosition;
    if (count == 0 || m_pFile.IsNull()) return 0;
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint32_t start = m_nPosition;
    unsigned int got;
    if (!m_bCompressed) {
        got = m_pFile->ReadSomeAt(uint64_t(m_nDataOffset) + m_nPosition, out, count);
        m_nPosition += got;
        // A short read makes the stream end where the file's data did, and the damage mark keeps
        // feedCrc from reporting a second error.
        if (got < count) {
            m_bDamaged = true;
            m_nSize = m_nPosition;
        }
    } else {
        // The nearest saved checkpoint at or before the position; the running inflater is kept
        // when it already stands between that checkpoint and the position.
        unsigned int k = m_nPosition / m_nSpacing;
        if (k >= m_nCheckpointCount) k = m_nCheckpointCount - 1;
        while (k > 0 && m_ppStreamList[k] == nullptr) --k;
        // With 0x80000 spacing, checkpoint 1 saved and the position at 0x90000, an inflater at
        // 0x88000 is kept, while one at 0x20000 is replaced by the checkpoint.
        if (m_pWorking == nullptr || m_nWorkingOut > m_nPosition || m_nWorkingOut < k * m_nSpacing) {
            if (!restore(k)) return 0;
        }
        if (m_nWorkingOut < m_nPosition) inflateForward(nullptr, m_nPosition - m_nWorkingOut);
        if (m_nWorkingOut != m_nPosition) return 0;  // the data ended before the position
        got = inflateForward(out, count);
        m_nPosition += got;
    }
    feedCrc(out, start, got);
    return got;
}

unsigned int OrvoZipStream::ReadLine(char* destination, unsigned int, const char*) {
    if (destination != nullptr) destination[0] = '\0';
    return 0;
}

unsigned int OrvoZipStream::Skip(unsigned int count) {
    // The position never exceeds the size, so the subtraction cannot wrap.
    if (count > m_nSize - m_nPosition) count = m_nSize - m_nPosition;
    m_nPosition += count;
    return count;
}

void OrvoZipStream::Seek(int offset, unsigned int origin) {
    // 64 bits hold any 32-bit position plus a signed offset without overflow, so the clamping
    // below sees the true target.
    int64_t target;
    if (origin == 0) {
        target = offset;
    } else if (origin == 1) {
        target = int64_t(m_nPosition) + offset;
    } else if (origin == 2) {
        // From the end, positive offsets stay at the end; -100 in a 1000-byte entry gives 900.
        target = offset > 0 ? int64_t(m_nSize) : int64_t(m_nSize) + offset;
    } else {
        ORVO_FILE_REPORT("0", "Unrecognized origin value", "OrvoZipStream::Seek");
        return;
    }
    if (target < 0) target = 0;
    if (target > int64_t(m_nSize)) target = m_nSize;
    m_nPosition = uint32_t(target);
}
