#pragma once

// Little-endian integers and floats in byte buffers: the byte order of every file and wire
// format of the system, read and written field by field whatever the machine's own order.
//
// ByteReader reads a (pointer, size) span. A read that does not fit in the span reads nothing,
// answers 0 and leaves the reader failed (Ok() is false from then on), so a parser can read a
// whole record and check once. After a failure the cursor reads nothing more; a read at a given
// offset is checked on its own. ByteWriter appends to a byte vector, or fills a fixed buffer and
// fails the same way past its end. The Load and Store functions are for loops that have checked
// their bounds already.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

inline uint16_t LoadU16LE(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32LE(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t LoadU64LE(const uint8_t* p) {
    return uint64_t(LoadU32LE(p)) | (uint64_t(LoadU32LE(p + 4)) << 32);
}
inline void StoreU16LE(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void StoreU32LE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void StoreU64LE(uint8_t* p, uint64_t v) {
    StoreU32LE(p, uint32_t(v));
    StoreU32LE(p + 4, uint32_t(v >> 32));
}

// The bits of IEEE single and double numbers as stored.
inline uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
inline float FloatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
inline uint64_t DoubleBits(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}
inline double DoubleFromBits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

class ByteReader {
public:
    ByteReader(const void* data, size_t size)
        : m_pData(static_cast<const uint8_t*>(data)),
          m_nSize(data != nullptr ? size : 0),
          m_nPos(0),
          m_bOk(true) {}

    // False once a read, skip or seek went past the end.
    bool Ok() const { return m_bOk; }
    const uint8_t* Data() const { return m_pData; }
    size_t Size() const { return m_nSize; }
    size_t Position() const { return m_nPos; }
    size_t Remaining() const { return m_nSize - m_nPos; }
    // Whether count bytes at offset lie inside the span (no state changes).
    bool Fits(size_t offset, size_t count) const { return offset <= m_nSize && count <= m_nSize - offset; }

    // Sequential reads at the cursor.
    uint8_t ReadU8() {
        const uint8_t* p = Take(1);
        return p ? p[0] : 0;
    }
    uint16_t ReadU16() {
        const uint8_t* p = Take(2);
        return p ? LoadU16LE(p) : 0;
    }
    uint32_t ReadU32() {
        const uint8_t* p = Take(4);
        return p ? LoadU32LE(p) : 0;
    }
    uint64_t ReadU64() {
        const uint8_t* p = Take(8);
        return p ? LoadU64LE(p) : 0;
    }
    int8_t ReadI8() { return int8_t(ReadU8()); }
    int16_t ReadI16() { return int16_t(ReadU16()); }
    int32_t ReadI32() { return int32_t(ReadU32()); }
    int64_t ReadI64() { return int64_t(ReadU64()); }
    float ReadF32() { return FloatFromBits(ReadU32()); }
    double ReadF64() { return DoubleFromBits(ReadU64()); }
    // Copies count bytes; false (and nothing copied) when they are not all there.
    bool ReadBytes(void* out, size_t count) {
        const uint8_t* p = Take(count);
        if (p == nullptr) return false;
        if (count != 0) std::memcpy(out, p, count);
        return true;
    }
    // The next count bytes in place, or null when they are not all there.
    const uint8_t* ReadSpan(size_t count) { return Take(count); }
    bool Skip(size_t count) { return Take(count) != nullptr; }
    bool Seek(size_t position) {
        if (!m_bOk || position > m_nSize) return Fail();
        m_nPos = position;
        return true;
    }

    // Reads at an offset from the start of the span; the cursor stays where it is.
    uint8_t U8At(size_t offset) {
        const uint8_t* p = At(offset, 1);
        return p ? p[0] : 0;
    }
    uint16_t U16At(size_t offset) {
        const uint8_t* p = At(offset, 2);
        return p ? LoadU16LE(p) : 0;
    }
    uint32_t U32At(size_t offset) {
        const uint8_t* p = At(offset, 4);
        return p ? LoadU32LE(p) : 0;
    }
    uint64_t U64At(size_t offset) {
        const uint8_t* p = At(offset, 8);
        return p ? LoadU64LE(p) : 0;
    }
    bool BytesAt(size_t offset, void* out, size_t count) {
        const uint8_t* p = At(offset, count);
        if (p == nullptr) return false;
        if (count != 0) std::memcpy(out, p, count);
        return true;
    }

private:
    bool Fail() {
        m_bOk = false;
        return false;
    }
    const uint8_t* At(size_t offset, size_t count) {
        if (!Fits(offset, count)) {
            Fail();
            return nullptr;
        }
        return m_pData + offset;
    }
    const uint8_t* Take(size_t count) {
        if (!m_bOk) return nullptr;
        const uint8_t* p = At(m_nPos, count);
        if (p != nullptr) m_nPos += count;
        return p;
    }

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos;
    bool m_bOk;
};

class ByteWriter {
public:
    // Appends to the vector (which may already hold bytes: positions count from its start).
    explicit ByteWriter(std::vector<uint8_t>& out)
        : m_pVector(&out), m_pBuffer(nullptr), m_nCapacity(0), m_nPos(out.size()), m_bOk(true) {}
    // Fills a buffer of that size from its start.
    ByteWriter(void* buffer, size_t size)
        : m_pVector(nullptr),
          m_pBuffer(static_cast<uint8_t*>(buffer)),
          m_nCapacity(buffer ? size : 0),
          m_nPos(0),
          m_bOk(true) {}

    // False once a write did not fit the fixed buffer.
    bool Ok() const { return m_bOk; }
    // Bytes written so far (for a vector, its size).
    size_t Position() const { return m_nPos; }

    void WriteU8(uint8_t v) {
        if (uint8_t* p = Take(1)) p[0] = v;
    }
    void WriteU16(uint16_t v) {
        if (uint8_t* p = Take(2)) StoreU16LE(p, v);
    }
    void WriteU32(uint32_t v) {
        if (uint8_t* p = Take(4)) StoreU32LE(p, v);
    }
    void WriteU64(uint64_t v) {
        if (uint8_t* p = Take(8)) StoreU64LE(p, v);
    }
    void WriteI8(int8_t v) { WriteU8(uint8_t(v)); }
    void WriteI16(int16_t v) { WriteU16(uint16_t(v)); }
    void WriteI32(int32_t v) { WriteU32(uint32_t(v)); }
    void WriteI64(int64_t v) { WriteU64(uint64_t(v)); }
    void WriteF32(float v) { WriteU32(FloatBits(v)); }
    void WriteF64(double v) { WriteU64(DoubleBits(v)); }
    void WriteBytes(const void* data, size_t count) {
        uint8_t* p = Take(count);
        if (p != nullptr && count != 0) std::memcpy(p, data, count);
    }
    void WriteZeros(size_t count) {
        uint8_t* p = Take(count);
        if (p != nullptr && count != 0) std::memset(p, 0, count);
    }

    // Overwrites bytes already written (a size field filled in at the end, say).
    void PutU16At(size_t offset, uint16_t v) {
        if (uint8_t* p = At(offset, 2)) StoreU16LE(p, v);
    }
    void PutU32At(size_t offset, uint32_t v) {
        if (uint8_t* p = At(offset, 4)) StoreU32LE(p, v);
    }

private:
    uint8_t* Base() { return m_pVector ? m_pVector->data() : m_pBuffer; }
    uint8_t* At(size_t offset, size_t count) {
        if (!m_bOk || offset > m_nPos || count > m_nPos - offset) {
            m_bOk = false;
            return nullptr;
        }
        return Base() + offset;
    }
    uint8_t* Take(size_t count) {
        if (!m_bOk) return nullptr;
        if (m_pVector != nullptr) {
            m_pVector->resize(m_nPos + count);
        } else if (count > m_nCapacity - m_nPos) {
            m_bOk = false;
            return nullptr;
        }
        uint8_t* p = Base() + m_nPos;
        m_nPos += count;
        return p;
    }

    std::vector<uint8_t>* m_pVector;
    uint8_t* m_pBuffer;
    size_t m_nCapacity;
    size_t m_nPos;
    bool m_bOk;
};

}  // namespace platform
