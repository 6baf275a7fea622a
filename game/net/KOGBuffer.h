#pragma once

// The network library's growable byte buffer: message bodies, packages being built, send and
// receive buffers. It can also borrow bytes it does not own (a view of a receive buffer).

#include <cstdint>

class KOGBuffer {
public:
    KOGBuffer() = default;
    ~KOGBuffer() { Release(); }
    KOGBuffer(const KOGBuffer&) = delete;
    KOGBuffer& operator=(const KOGBuffer&) = delete;
    KOGBuffer(KOGBuffer&& other) noexcept;
    KOGBuffer& operator=(KOGBuffer&& other) noexcept;

    uint8_t* Data() { return m_data; }
    const uint8_t* Data() const { return m_data; }
    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    bool IsBorrowed() const { return m_borrowed; }
    bool IsEmpty() const { return m_length == 0; }

    // Makes room for n more bytes: when length + n exceeds the capacity a block of
    // length + n + 2 x capacity bytes replaces the current one. False when memory cannot be had
    // (the buffer is then unchanged).
    bool Reserve(uint32_t n);
    // Makes the capacity at least `capacity` bytes, exactly that when it grows.
    bool ReserveExact(uint32_t capacity);
    // Appends n bytes; false (nothing appended) when memory cannot be had.
    bool Append(const void* bytes, uint32_t n);
    // Appends n zero bytes.
    bool AppendZeros(uint32_t n);
    // Bytes in use := n (at most the capacity).
    void SetLength(uint32_t n);
    void Clear() { m_length = 0; }
    // Drops the first n bytes, moving the rest to the front.
    void Consume(uint32_t n);
    // Frees the block unless borrowed; capacity and length become 0.
    void Release();
    // Views caller-owned bytes without owning them; a later growth copies them to a block of
    // its own.
    void Borrow(uint8_t* bytes, uint32_t length, uint32_t capacity);

private:
    uint32_t m_capacity = 0;
    uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
    bool m_borrowed = false;
};
