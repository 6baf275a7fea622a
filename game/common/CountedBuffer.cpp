/*
 * Writes and reads fixed-size records in a buffer the caller owns. Attach sets the buffer,
 * capacity and record size that every other call depends on; Append and GetRecord then work out
 * positions from the count byte.
 */
#include "common/CountedBuffer.h"

#include <cstring>

#include "state/GameContext.h"

namespace {

// The count is a single byte; one more record would wrap it to 0.
constexpr uint32_t kMaxRecords = 255;

}  // namespace

CCountedBuffer::CCountedBuffer() : m_pBuffer(nullptr), m_pWrite(nullptr), m_nCapacity(0), m_nRecordSize(0) {
    m_ContextEntry.Enter(OrvoGameContext().Slot<CCountedBuffer>(), this);
}

CCountedBuffer::~CCountedBuffer() {
    m_ContextEntry.Leave();
}

CCountedBuffer* CCountedBuffer::GetGlobal() {
    return COUNTEDBUFFER;
}

uint8_t* CCountedBuffer::Attach(uint8_t* buffer, size_t capacity, uint32_t recordSize, bool keepCount) {
    m_pBuffer = buffer;
    // A null buffer gets capacity 0, which makes Usable false and turns the other calls into
    // no-ops.
    m_nCapacity = buffer != nullptr ? capacity : 0;
    m_nRecordSize = recordSize;
    m_pWrite = buffer != nullptr ? buffer + 1 : nullptr;
    if (!keepCount && buffer != nullptr && capacity != 0) buffer[0] = 0;
    return buffer;
}

size_t CCountedBuffer::Append(const void* record) {
    if (!Usable() || record == nullptr) return 0;
    const uint32_t count = m_pBuffer[0];
    if (count >= kMaxRecords) return 0;
    // With 12-byte records and a count of 2, 25 bytes are used and the next record ends at 37.
    const size_t used = 1 + size_t(count) * m_nRecordSize;
    if (used + m_nRecordSize > m_nCapacity) return 0;
    // Taken from the count each time, so appending also continues correctly after an attach that
    // kept the count.
    m_pWrite = m_pBuffer + used;
    std::memcpy(m_pWrite, record, m_nRecordSize);
    m_pWrite += m_nRecordSize;
    m_pBuffer[0] = uint8_t(count + 1);
    return used + m_nRecordSize;
}

uint32_t CCountedBuffer::GetCount() const {
    if (!Usable()) return 0;
    // Usable guarantees a capacity of at least 1, so the subtraction cannot wrap. Capacity 40 with
    // 12-byte records holds 3, so a count byte of 9 is answered as 3.
    const size_t fits = (m_nCapacity - 1) / m_nRecordSize;
    const uint32_t count = m_pBuffer[0];
    return count < fits ? count : uint32_t(fits);
}

bool CCountedBuffer::GetRecord(uint32_t index, void* out) const {
    if (!Usable() || out == nullptr || index >= GetCount()) return false;
    std::memcpy(out, m_pBuffer + 1 + size_t(index) * m_nRecordSize, m_nRecordSize);
    return true;
}
