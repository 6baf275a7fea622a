/*
 * Manages one block of bytes that is either owned (from malloc) or borrowed, with m_borrowed
 * deciding whether it may be freed. Append and AppendZeros go through Reserve, which copies the
 * bytes in use to a new owned block when room runs out, so growth past a borrowed view's capacity
 * ends the borrowing. Release drops the current block and is the first step of Borrow and of move
 * assignment, and a failed allocation leaves the buffer as it was.
 */
#include "net/KOGBuffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

KOGBuffer::KOGBuffer(KOGBuffer&& other) noexcept
    : m_capacity(other.m_capacity),
      m_data(other.m_data),
      m_length(other.m_length),
      m_borrowed(other.m_borrowed) {
    other.m_capacity = 0;
    other.m_data = nullptr;
    other.m_length = 0;
    other.m_borrowed = false;
}

KOGBuffer& KOGBuffer::operator=(KOGBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_data, other.m_data);
        std::swap(m_length, other.m_length);
        std::swap(m_borrowed, other.m_borrowed);
    }
    return *this;
}

bool KOGBuffer::Reserve(uint32_t n) {
    const uint64_t needed = uint64_t{m_length} + n;
    if (needed <= m_capacity) return true;
    const uint64_t grown = needed + 2 * uint64_t{m_capacity};
    // With capacity 100, length 90 and n 20, needed is 110 and grown is 310. Near the 32-bit limit
    // the growth falls back to the needed size alone; the sums are 64-bit so they cannot wrap
    // before this test.
    const uint64_t capacity = grown > UINT32_MAX ? needed : grown;
    if (capacity > UINT32_MAX) return false;
    auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
    if (!block) return false;
    if (m_length) std::memcpy(block, m_data, m_length);
    if (!m_borrowed) std::free(m_data);
    m_data = block;
    m_capacity = static_cast<uint32_t>(capacity);
    m_borrowed = false;
    return true;
}

bool KOGBuffer::ReserveExact(uint32_t capacity) {
    if (capacity <= m_capacity) return true;
    auto* block = static_cast<uint8_t*>(std::malloc(capacity));
    if (!block) return false;
    if (m_length) std::memcpy(block, m_data, m_length);
    if (!m_borrowed) std::free(m_data);
    m_data = block;
    m_capacity = capacity;
    m_borrowed = false;
    return true;
}

bool KOGBuffer::Append(const void* bytes, uint32_t n) {
    if (n == 0) return true;
    if (!Reserve(n)) return false;
    std::memcpy(m_data + m_length, bytes, n);
    m_length += n;
    return true;
}

bool KOGBuffer::AppendZeros(uint32_t n) {
    if (n == 0) return true;
    if (!Reserve(n)) return false;
    std::memset(m_data + m_length, 0, n);
    m_length += n;
    return true;
}

void KOGBuffer::SetLength(uint32_t n) {
    m_length = n <= m_capacity ? n : m_capacity;
}

void KOGBuffer::Consume(uint32_t n) {
    if (n >= m_length) {
        m_length = 0;
        return;
    }
    // Source and destination can overlap, which memmove allows and memcpy does not.
    std::memmove(m_data, m_data + n, m_length - n);
    m_length -= n;
}

void KOGBuffer::Release() {
    if (!m_borrowed) std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
    m_borrowed = false;
}

void KOGBuffer::Borrow(uint8_t* bytes, uint32_t length, uint32_t capacity) {
    Release();
    m_data = bytes;
    m_length = length;
    m_capacity = capacity < length ? length : capacity;
    m_borrowed = true;
}
