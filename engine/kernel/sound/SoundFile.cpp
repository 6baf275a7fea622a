/*
 * Delivers sound as PCM through two readers that share one Open, Read, Reset and Close contract.
 * The WAV reader finds the fmt and data chunks itself and copies the data bytes out unchanged,
 * from a file handle or a memory image. The Ogg reader hands libvorbisfile one of three callback
 * sets and passes decoded blocks on through a small buffer. Both begin Open with Close and close
 * again when a later check fails, so a refused source leaves the reader empty. Format and PCM size
 * are settled in Open, before the first Read.
 */
#include "sound/SoundFile.h"

#include <algorithm>
#include <cstring>

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoDataStream.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "platform/ByteOrder.h"
#include "platform/Path.h"
#include "sound/SoundReport.h"

namespace {

// ---- libvorbisfile callbacks over a memory image, a C file and an engine stream ----

struct SoundMemStream {
    const uint8_t* data;
    // Stays between 0 and length: MemRead and MemSeek both hold it there, so length - position
    // cannot wrap.
    size_t position;
    size_t length;
};

SoundMemStream* SoundMemStreamOpen(const void* data, long length) {
    if (!data || length <= 0) return nullptr;
    // The image is borrowed, not copied: its bytes must outlive the stream, and MemClose frees
    // this small struct alone.
    return new SoundMemStream{static_cast<const uint8_t*>(data), 0, static_cast<size_t>(length)};
}

size_t MemRead(void* out, size_t size, size_t count, void* source) {
    SoundMemStream* s = static_cast<SoundMemStream*>(source);
    if (size == 0 || count == 0) return 0;
    const size_t left = s->length - s->position;
    // Delivers whole items: with 10 bytes left and a size of 4, two items (8 bytes) are copied. A
    // zero size has already returned, so the division is defined.
    const size_t items = std::min(count, left / size);
    std::memcpy(out, s->data + s->position, items * size);
    s->position += items * size;
    return items;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
    SoundMemStream* s = static_cast<SoundMemStream*>(source);
    // SEEK_SET keeps this base of 0. The position just past the last byte is a valid target,
    // because libvorbisfile seeks to the end to learn the length; a refused target leaves the
    // position as it was.
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->position);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->length);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(s->length)) return -1;
    s->position = static_cast<size_t>(target);
    return 0;
}

int MemClose(void* source) {
    delete static_cast<SoundMemStream*>(source);
    return 0;
}

long MemTell(void* source) {
    return static_cast<long>(static_cast<SoundMemStream*>(source)->position);
}

size_t FileRead(void* out, size_t size, size_t count, void* source) {
    return std::fread(out, size, count, static_cast<FILE*>(source));
}
int FileSeek(void* source, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<FILE*>(source), static_cast<off_t>(offset), whence);
}
int FileClose(void* source) {
    return std::fclose(static_cast<FILE*>(source));
}
long FileTell(void* source) {
    return std::ftell(static_cast<FILE*>(source));
}

struct EngineStream {
    // Held here for as long as libvorbisfile uses the source; StreamClose deletes the holder and
    // this pointer with it.
    OrvoDataStreamPtr stream;
};

size_t StreamRead(void* out, size_t size, size_t count, void* source) {
    OrvoDataStream* s = static_cast<EngineStream*>(source)->stream.Get();
    if (size == 0 || count == 0) return 0;
    // The callback has to return items, so the byte count from Read is divided by size.
    return s->Read(out, static_cast<unsigned>(size * count)) / size;
}
int StreamSeek(void* source, ogg_int64_t offset, int whence) {
    OrvoDataStream* s = static_cast<EngineStream*>(source)->stream.Get();
    s->Seek(static_cast<int>(offset), static_cast<unsigned>(whence));
    return 0;
}
int StreamClose(void* source) {
    delete static_cast<EngineStream*>(source);
    return 0;
}
long StreamTell(void* source) {
    return static_cast<long>(static_cast<EngineStream*>(source)->stream->Tell());
}

}  // namespace

// =============================================================================================
// CWaveFile

bool CWaveFile::ReadAt(uint64_t offset, void* buffer, uint32_t bytes) {
    // Subtracting instead of adding keeps the test free of overflow. In a source of 100 bytes, 8
    // bytes at offset 96 are refused because only 4 remain.
    if (offset > m_nSourceSize || bytes > m_nSourceSize - offset) return false;
    if (m_pImage) {
        std::memcpy(buffer, m_pImage + offset, bytes);
        return true;
    }
    if (fseeko(m_pFile, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(buffer, 1, bytes, m_pFile) == bytes;
}

// Walks the chunks of the RIFF form from its start; a chunk whose size runs past the form
// ends the walk as a failure, since nothing after it can be trusted.
bool CWaveFile::FindChunk(const char id[4], uint64_t* body, uint32_t* size, bool* broken) {
    if (broken) *broken = false;
    // The first chunk follows the 12 bytes of RIFF tag, size and WAVE tag.
    uint64_t position = 12;
    // A tail too short for a chunk header ends the walk as an absent chunk, not a broken one. The
    // condition also ensures that the body starts no later than m_nRiffEnd, so the subtraction
    // below cannot wrap.
    while (position + 8 <= m_nRiffEnd) {
        uint8_t header[8];
        if (!ReadAt(position, header, 8)) return false;
        const uint32_t chunkSize = platform::ByteReader(header, sizeof header).U32At(4);
        const uint64_t chunkBody = position + 8;
        if (chunkSize > m_nRiffEnd - chunkBody) {
            if (broken) *broken = true;
            return false;
        }
        if (std::memcmp(header, id, 4) == 0) {
            *body = chunkBody;
            *size = chunkSize;
            return true;
        }
        // Chunks are padded to an even length, and the pad byte is not counted in the size: a
        // 5-byte body at 20 puts the next header at 26. The 64-bit position keeps a huge size from
        // wrapping back to an earlier chunk.
        position = chunkBody + chunkSize + (chunkSize & 1u);
    }
    return false;
}

bool CWaveFile::ReadHeader(const char* name) {
    uint8_t riff[12];
    if (!ReadAt(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        SndConsolePrint("ORVO: The file[%s] is not a RIFF WAVE file.\n", name);
        return false;
    }
    // The RIFF size leaves out its own 8-byte header. Capping the sum at the source size makes a
    // form that claims more than exists end where the bytes do; every later chunk walk relies on
    // this limit.
    m_nRiffEnd = std::min<uint64_t>(8ull + platform::ByteReader(riff, sizeof riff).U32At(4), m_nSourceSize);
    uint64_t body = 0;
    uint32_t size = 0;
    bool broken = false;
    if (!FindChunk("fmt ", &body, &size, &broken) || size < 16) {
        if (broken)
            SndConsolePrint("ORVO: The file[%s] is truncated or a chunk size in it lies.\n", name);
        else
            SndConsolePrint("ORVO: The file[%s] has no usable fmt chunk.\n", name);
        return false;
    }
    uint8_t fmt[18] = {};
    if (!ReadAt(body, fmt, 16)) return false;
    m_format = SndWaveFormat();
    platform::ByteReader fields(fmt, sizeof fmt);
    m_format.formatTag = fields.ReadU16();
    m_format.channels = fields.ReadU16();
    m_format.samplesPerSec = fields.ReadU32();
    m_format.avgBytesPerSec = fields.ReadU32();
    m_format.blockAlign = fields.ReadU16();
    m_format.bitsPerSample = fields.ReadU16();
    if (m_format.formatTag != kSndFormatPcm) {
        SndConsolePrint("ORVO: not pcm format.\n");
        // The six reads above took 16 bytes, so the next ReadU16 falls on the two bytes loaded
        // here. A fmt chunk of 16 or 17 bytes has no such field and keeps extraSize at 0. PCM
        // skips this block, so its extra bytes are ignored.
        if (size >= 18) {
            if (!ReadAt(body + 16, fmt + 16, 2)) return false;
            m_format.extraSize = fields.ReadU16();
        }
        if (m_format.extraSize > 0) {
            // extraSize can be above 0 only when size is at least 18, so this subtraction cannot
            // wrap.
            if (m_format.extraSize > size - 18) {
                SndConsolePrint("ORVO: The file[%s] has a broken fmt chunk.\n", name);
                return false;
            }
            m_format.extra.resize(m_format.extraSize);
            if (!ReadAt(body + 18, m_format.extra.data(), m_format.extraSize)) return false;
        }
    }
    // For PCM the block must hold exactly one sample for each channel: 16-bit stereo needs a
    // blockAlign of 2 * 16 / 8 = 4. Other formats are checked only for the zero fields below.
    const bool pcmConsistent =
        m_format.formatTag != kSndFormatPcm ||
        (m_format.bitsPerSample % 8 == 0 &&
         m_format.blockAlign == uint32_t(m_format.channels) * m_format.bitsPerSample / 8);
    if (m_format.channels == 0 || m_format.blockAlign == 0 || m_format.samplesPerSec == 0 || !pcmConsistent) {
        SndConsolePrint("ORVO: The file[%s] has a broken wave format.\n", name);
        return false;
    }
    // Until this is set GetFormat returns null, so a half-read format is not handed out.
    m_bHasFormat = true;
    return true;
}

bool CWaveFile::Open(const void* source, bool fromFile, long length) {
    Close();
    if (!source) return false;
    const char* name = "memory image";
    // With fromFile false but a length of 0 or less, source is still taken as a path and must be a
    // terminated string.
    if (!fromFile && length > 0) {
        // The image is used in place by every later ReadAt, so the caller must keep it alive until
        // Close.
        m_pImage = static_cast<const uint8_t*>(source);
        m_nSourceSize = static_cast<uint64_t>(length);
    } else {
        name = static_cast<const char*>(source);
        // Data names sounds as the system writes paths ("Resource\\sound\\BGM_GUI.ogg"): the
        // platform's paths take them, separators and letter case alike.
        if (!platform::IsRegularFile(name)) {
            SndConsolePrint("ORVO: The file[%s] is non-existent.\n", name);
            return false;
        }
        m_pFile = platform::OpenFile(name, "rb");
        if (!m_pFile) {
            SndConsolePrint("ORVO: can't open file[%s].\n", name);
            return false;
        }
        if (fseeko(m_pFile, 0, SEEK_END) != 0) {
            Close();
            return false;
        }
        m_nSourceSize = static_cast<uint64_t>(ftello(m_pFile));
    }
    // Must come before FindData, which walks the chunks up to the m_nRiffEnd that ReadHeader sets.
    if (!ReadHeader(name)) {
        Close();
        return false;
    }
    const DataChunk data = FindData();
    if (data != DataChunk::Found) {
        if (data == DataChunk::Broken)
            SndConsolePrint("ORVO: The file[%s] is truncated or a chunk size in it lies.\n", name);
        else if (data == DataChunk::TooLarge)
            SndConsolePrint("ORVO: The file[%s] holds more sound data than a buffer can.\n", name);
        else
            SndConsolePrint("ORVO: The file[%s] has no data chunk.\n", name);
        Close();
        return false;
    }
    // Keeps the full size for GetPcmSize, since m_nDataLeft counts down with each Read.
    m_nPcmSize = m_nDataLeft;
    SndDetailPrint("ORVO: PCM data size of Wave file[%s] is %d.\n", name, static_cast<int>(m_nPcmSize));
    return true;
}

// Rewinds by looking up the data chunk again, which restores both the offset and the remaining
// count.
bool CWaveFile::Reset() {
    return FindData() == DataChunk::Found;
}

CWaveFile::DataChunk CWaveFile::FindData() {
    if (!m_pFile && !m_pImage) return DataChunk::Absent;
    uint64_t body = 0;
    uint32_t size = 0;
    bool broken = false;
    if (!FindChunk("data", &body, &size, &broken)) return broken ? DataChunk::Broken : DataChunk::Absent;
    // All refusals return before the position is written, so a failed lookup leaves the old offset
    // and count in place.
    if (size > kSndMaxPcmSize) return DataChunk::TooLarge;
    m_nDataOffset = body;
    m_nDataLeft = size;
    return DataChunk::Found;
}

int CWaveFile::Read(void* buffer, int bytes) {
    if ((!m_pFile && !m_pImage) || !buffer || bytes < 0) return -1;
    if (bytes == 0 || m_nDataLeft == 0) return 0;
    // Limited to the data chunk, so chunks behind it are never delivered as sound. The count is at
    // most bytes and therefore fits the int returned.
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(bytes), m_nDataLeft);
    if (!ReadAt(m_nDataOffset, buffer, count)) return -1;
    m_nDataOffset += count;
    m_nDataLeft -= count;
    return static_cast<int>(count);
}

void CWaveFile::Close() {
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    m_pImage = nullptr;
    m_nSourceSize = m_nRiffEnd = m_nDataOffset = 0;
    m_nDataLeft = m_nPcmSize = 0;
    m_format = SndWaveFormat();
    m_bHasFormat = false;
}

// =============================================================================================
// COggFile

bool COggFile::Open(const void* source, bool fromFile, long length) {
    Close();
    if (!source) return false;
    const char* name = nullptr;
    if (!fromFile) {
        SoundMemStream* stream = SoundMemStreamOpen(source, length);
        if (!stream) return false;
        const ov_callbacks callbacks = {MemRead, MemSeek, MemClose, MemTell};
        // When ov_open_callbacks fails it does not call the close callback, so the source still
        // belongs to this method and is freed here; the file and resource cases follow the same
        // rule. After success ov_clear closes it through the callback.
        if (ov_open_callbacks(stream, &m_vf, nullptr, 0, callbacks) != 0) {
            delete stream;
            return false;
        }
    } else if (m_bReadFromRes) {
        name = static_cast<const char*>(source);
        if (!OpenFromResource(name)) return false;
    } else {
        name = static_cast<const char*>(source);
        FILE* file = platform::OpenFile(name, "rb");
        if (!file) {
            SndConsolePrint("ORVO: can't open file[%s].\n", name);
            return false;
        }
        const ov_callbacks callbacks = {FileRead, FileSeek, FileClose, FileTell};
        if (ov_open_callbacks(file, &m_vf, nullptr, 0, callbacks) != 0) {
            std::fclose(file);
            SndConsolePrint("ORVO: can't ov_open file[%s].\n", name);
            return false;
        }
    }
    // Set before FinishOpen because the Reset inside it refuses a reader that is not open, and
    // because Close calls ov_clear, which releases the source, only when this is true.
    m_bOpen = true;
    if (!FinishOpen(name)) {
        Close();
        return false;
    }
    return true;
}

bool COggFile::OpenFromResource(const char* path) {
    OrvoResourceGroupManager* manager = OrvoResourceGroupManager::GetSingletonPtr();
    OrvoDataStreamPtr stream;
    if (manager) stream = manager->OpenResource(path, "Sound", ORVO_OPEN_READ);
    if (stream.IsNull()) {
        SndConsolePrint("ORVO: can't open file[%s] from resource.\n", path);
        return false;
    }
    EngineStream* holder = new EngineStream{stream};
    const ov_callbacks callbacks = {StreamRead, StreamSeek, StreamClose, StreamTell};
    if (ov_open_callbacks(holder, &m_vf, nullptr, 0, callbacks) != 0) {
        SndConsolePrint("ORVO: can't ov_open file[%s] from resource.\n", path);
        delete holder;
        return false;
    }
    return true;
}

bool COggFile::FinishOpen(const char* name) {
    const char* shown = name ? name : "memory image";
    m_name = shown;
    vorbis_info* info = ov_info(&m_vf, -1);
    const ogg_int64_t total = ov_pcm_total(&m_vf, -1);
    // Reset depends on seeking, so a stream that cannot seek is refused along with one whose info
    // or length is unknown.
    if (!ov_seekable(&m_vf) || !info || total == OV_EINVAL || total < 0) {
        SndConsolePrint("ORVO: The Ogg file[%s] is broken.\n", shown);
        return false;
    }
    if (info->channels != 1 && info->channels != 2) {
        SndConsolePrint("ORVO: sound system can't support %d channels.\n", info->channels);
        return false;
    }
    if (info->rate < 100 || info->rate > 200000) {
        SndConsolePrint("ORVO: The Ogg file[%s] has an unsupported rate[%ld].\n", shown, info->rate);
        return false;
    }
    // The total counts samples per channel, and each decodes to 2 bytes: 44100 stereo samples make
    // 44100 * 2 * 2 = 176400 bytes. The value is compared in 64 bits before it is narrowed to
    // m_nPcmSize.
    const uint64_t bytes = static_cast<uint64_t>(total) * 2u * static_cast<uint64_t>(info->channels);
    if (bytes > kSndMaxPcmSize) {
        SndConsolePrint("ORVO: The Ogg file[%s] is too large.\n", shown);
        return false;
    }
    m_format = SndWaveFormat();
    m_format.formatTag = kSndFormatPcm;
    m_format.channels = static_cast<uint16_t>(info->channels);
    m_format.samplesPerSec = static_cast<uint32_t>(info->rate);
    m_format.bitsPerSample = 16;
    m_format.blockAlign = static_cast<uint16_t>(info->channels * 2);
    m_format.avgBytesPerSec = m_format.blockAlign * m_format.samplesPerSec;
    m_nPcmSize = static_cast<uint32_t>(bytes);
    if (!Reset()) return false;
    if (name)
        SndDetailPrint("ORVO: PCM data size of Ogg file[%s](%dch) is %d.\n", name, info->channels,
                       static_cast<int>(m_nPcmSize.load()));
    return true;
}

// Empties the decode buffer too, or the next Read would first deliver bytes left from the old
// position. The damage flag and a shrunken size are kept, so a second pass ends at the same byte.
bool COggFile::Reset() {
    if (!m_bOpen || ov_raw_seek(&m_vf, 0) != 0) return false;
    m_nReadPos = 0;
    m_nDecodePos = 0;
    m_nDecodeBytes = 0;
    return true;
}

int COggFile::Read(void* buffer, int bytes) {
    if (!buffer || bytes < 0) return -1;
    if (!m_bOpen || bytes == 0 || m_nReadPos >= m_nPcmSize) return 0;
    const uint32_t wanted = std::min<uint32_t>(static_cast<uint32_t>(bytes), m_nPcmSize - m_nReadPos);
    char* out = static_cast<char*>(buffer);
    uint32_t copied = 0;
    int holes = 0;
    while (copied < wanted) {
        // Decodes only when the buffer is used up. If a block of 2048 bytes meets a Read of 1000,
        // the other 1048 stay buffered for the next call.
        if (m_nDecodePos >= m_nDecodeBytes) {
            int section = 0;
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, matching the
            // format set in FinishOpen.
            const long got = ov_read(&m_vf, m_decode, sizeof(m_decode), 0, 2, 1, &section);
            // A hole is a gap in the data that decoding can continue past. Up to 15 are skipped in
            // one Read; the sixteenth is a negative result like any other error and ends the sound
            // below.
            if (got == OV_HOLE && ++holes < 16) continue;
            // A decoding error or an early end of the stream ends the data here, for good.
            if (got < 1) {
                // m_nReadPos is not advanced until after the loop, so the bytes of this call are
                // added. At position 4096 with 1000 copied the size becomes 5096; this call
                // returns the 1000 and the next returns 0.
                MarkDamaged(m_nReadPos + copied);
                break;
            }
            m_nDecodePos = 0;
            m_nDecodeBytes = static_cast<int>(got);
        }
        const uint32_t chunk =
            std::min<uint32_t>(wanted - copied, static_cast<uint32_t>(m_nDecodeBytes - m_nDecodePos));
        std::memcpy(out + copied, m_decode + m_nDecodePos, chunk);
        m_nDecodePos += static_cast<int>(chunk);
        copied += chunk;
    }
    m_nReadPos += copied;
    return static_cast<int>(copied);
}

void COggFile::MarkDamaged(uint32_t decoded) {
    SndConsolePrint("ORVO: The Ogg file[%s] is damaged: %u of its %u PCM bytes decode, and it ends there.\n",
                    m_name.c_str(), decoded, m_nPcmSize.load());
    m_bDamaged = true;
    m_nPcmSize = decoded;
}

void COggFile::Close() {
    // Also closes the file, memory stream or resource holder through the close callback given at
    // opening.
    if (m_bOpen) ov_clear(&m_vf);
    m_bOpen = false;
    m_bDamaged = false;
    m_name.clear();
    std::memset(&m_vf, 0, sizeof(m_vf));
    m_format = SndWaveFormat();
    m_nPcmSize = 0;
    m_nReadPos = 0;
    m_nDecodePos = m_nDecodeBytes = 0;
}
