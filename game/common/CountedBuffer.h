#pragma once

// Fixed-size records packed behind a one-byte record count in a caller's buffer:
//
//     byte 0            the record count, 0 to 255
//     bytes 1 onward    the records, back to back, in the order appended
//
// The match flow packs its pending command records into it before handing them to the command
// channels and reads received buffers with it. The buffer's capacity is given when attaching:
// appending never writes past it (nor beyond 255 records), and reading never goes past the
// count or the capacity, whatever a received count byte says.

#include <cstddef>
#include <cstdint>

#include "state/GameSlot.h"

class CCountedBuffer {
public:
    // Nothing attached, record size 0; becomes the game's record buffer.
    CCountedBuffer();
    virtual ~CCountedBuffer();
    CCountedBuffer(const CCountedBuffer&) = delete;
    CCountedBuffer& operator=(const CCountedBuffer&) = delete;

    // Writers attach with keepCount false (the count becomes 0), readers with true. Returns the
    // buffer.
    uint8_t* Attach(uint8_t* buffer, size_t capacity, uint32_t recordSize, bool keepCount);
    // Copies one record behind the last; returns the bytes now used (1 + count x record size),
    // or 0 with nothing changed when nothing is attached, the record size is 0, the record is
    // null, 255 records are held or the next one would not fit.
    size_t Append(const void* record);
    // The count byte, limited to the records the capacity holds; 0 when nothing is attached.
    uint32_t GetCount() const;
    // Copies record `index` to `out`; false when it is not there.
    bool GetRecord(uint32_t index, void* out) const;

    static CCountedBuffer* GetGlobal();

private:
    bool Usable() const { return m_pBuffer != nullptr && m_nRecordSize != 0 && m_nCapacity != 0; }

    uint8_t* m_pBuffer;
    uint8_t* m_pWrite;
    size_t m_nCapacity;
    uint32_t m_nRecordSize;
    CGameEntry m_ContextEntry;
};
