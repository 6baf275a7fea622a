#pragma once

// A read-only view of a whole asset file in memory, for the readers of the engine's binary
// formats: little-endian fields read by offset, each access checked against the file's length
// first. A reader asks Has (or a field reader's ok flag) before it builds anything, so a file
// that lies about a count or an offset is refused before any resource is touched.

#include <cstddef>
#include <cstdint>
#include <cstring>

class OrvoPluginBytes {
public:
    OrvoPluginBytes(const void* data, size_t size)
        : m_pData(static_cast<const uint8_t*>(data)), m_nSize(size) {
        if (!m_pData) m_nSize = 0;
    }

    size_t Size() const { return m_nSize; }
    const uint8_t* Data() const { return m_pData; }
    // Whether [offset, offset + length) lies inside the file; offsets and lengths are taken as
    // 64-bit values so that no product of two 32-bit fields wraps.
    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= m_nSize && length <= m_nSize - offset;
    }
    // Whether the file ends before `length` bytes and what it holds is the start of `expected`:
    // a file of the kind that `expected` opens, cut short (the empty file too).
    bool IsCutStartOf(const char* expected, size_t length) const {
        return m_nSize < length && (m_nSize == 0 || std::memcmp(m_pData, expected, m_nSize) == 0);
    }
    // The bytes at an offset that Has accepted.
    const uint8_t* At(uint64_t offset) const { return m_pData + offset; }

    // Fields at offsets that Has accepted.
    uint32_t U32(uint64_t offset) const {
        const uint8_t* p = m_pData + offset;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }
    uint16_t U16(uint64_t offset) const {
        const uint8_t* p = m_pData + offset;
        return uint16_t(p[0] | p[1] << 8);
    }
    uint8_t U8(uint64_t offset) const { return m_pData[offset]; }
    float F32(uint64_t offset) const {
        const uint32_t bits = U32(offset);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // A NUL-terminated name in a fixed field of `field` bytes: at most field - 1 characters,
    // cut at the field's end when the file's name lacks its terminator.
    void Name(uint64_t offset, size_t field, char* out) const {
        size_t n = 0;
        while (n + 1 < field && m_pData[offset + n] != 0) {
            out[n] = static_cast<char>(m_pData[offset + n]);
            ++n;
        }
        out[n] = 0;
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
};
