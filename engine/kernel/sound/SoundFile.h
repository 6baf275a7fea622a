#pragma once

// Readers that turn sound files into PCM for the sound buffers: RIFF WAV (read field by field,
// every chunk checked against the bytes that exist) and Ogg Vorbis (through libvorbisfile,
// decoded to 16-bit little-endian PCM).

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Common/OrvoExport.h"

// The data's wave format: the 18 bytes of the classic format record and any extra bytes.
struct SndWaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    std::vector<uint8_t> extra;
};

inline constexpr uint16_t kSndFormatPcm = 1;
// The largest decoded sound a reader accepts (the size limit of a sound buffer).
inline constexpr uint32_t kSndMaxPcmSize = 0x0FFFFFFFu;

class ORVO_EXPORT CSoundRes {
public:
    virtual ~CSoundRes() = default;
    // source: a path (fromFile) or a memory image of length bytes.
    virtual bool Open(const void* source, bool fromFile, long length) = 0;
    virtual void Close() = 0;
    virtual bool Reset() = 0;
    // Bytes delivered, 0 at the end, -1 for bad arguments.
    virtual int Read(void* buffer, int bytes) = 0;
    virtual uint32_t GetPcmSize() const = 0;
    virtual const SndWaveFormat* GetFormat() const = 0;

    void SetReadFromRes(bool value) { m_bReadFromRes = value; }
    bool IsReadFromRes() const { return m_bReadFromRes; }

protected:
    bool m_bReadFromRes = false;
};

// A file whose chunks run past its end (truncated, or a size that lies) is refused with a report,
// as every other refusal is.
class ORVO_EXPORT CWaveFile : public CSoundRes {
public:
    CWaveFile() = default;
    ~CWaveFile() override { Close(); }

    // A path; or, for fromFile false with a length above 0, a memory image of a WAV file.
    bool Open(const void* source, bool fromFile, long length) override;
    void Close() override;
    bool Reset() override;
    int Read(void* buffer, int bytes) override;
    uint32_t GetPcmSize() const override { return m_nPcmSize; }
    const SndWaveFormat* GetFormat() const override { return m_bHasFormat ? &m_format : nullptr; }

private:
    bool ReadAt(uint64_t offset, void* buffer, uint32_t bytes);
    bool ReadHeader(const char* name);
    // False when the chunk is not there; *broken tells a chunk that runs past the end.
    bool FindChunk(const char id[4], uint64_t* body, uint32_t* size, bool* broken = nullptr);
    enum class DataChunk { Found, Absent, Broken, TooLarge };
    // Positions on the first byte of the data chunk.
    DataChunk FindData();

    FILE* m_pFile = nullptr;
    const uint8_t* m_pImage = nullptr;
    uint64_t m_nSourceSize = 0;
    uint64_t m_nRiffEnd = 0;
    uint64_t m_nDataOffset = 0;
    uint32_t m_nDataLeft = 0;
    SndWaveFormat m_format;
    bool m_bHasFormat = false;
    uint32_t m_nPcmSize = 0;
};

// A stream damaged in the middle decodes up to the damage: the first read that meets it reports
// it, and from then on the decoded size is what came before it, so the sound ends there.
class ORVO_EXPORT COggFile : public CSoundRes {
public:
    COggFile() = default;
    ~COggFile() override { Close(); }

    bool Open(const void* source, bool fromFile, long length) override;
    void Close() override;
    bool Reset() override;
    int Read(void* buffer, int bytes) override;
    bool IsDamaged() const { return m_bDamaged; }
    uint32_t GetPcmSize() const override { return m_nPcmSize; }
    const SndWaveFormat* GetFormat() const override { return m_bOpen ? &m_format : nullptr; }
    virtual bool OpenFromResource(const char* path);

private:
    bool FinishOpen(const char* name);
    void MarkDamaged(uint32_t decoded);

    OggVorbis_File m_vf{};
    bool m_bOpen = false;
    bool m_bDamaged = false;
    std::string m_name;  // for reports: the path, or "memory image"
    SndWaveFormat m_format;
    // Shrinks when damage is met; the owner of the reader may read it from another thread.
    std::atomic<uint32_t> m_nPcmSize{0};
    uint32_t m_nReadPos = 0;
    char m_decode[2048];
    int m_nDecodePos = 0;
    int m_nDecodeBytes = 0;
};
