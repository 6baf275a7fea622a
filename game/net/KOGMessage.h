#pragma once

// One message under construction (a request) or received, and the helpers that write and read
// message bodies.
//
// Bodies are fixed-layout little-endian records: integers of 8, 16 and 32 bits and 64-bit IEEE
// doubles, each at a multiple of its own width from the start of the body; names are fixed
// arrays of UTF-16 units, zero-terminated inside the array; longer texts are a 16-bit unit
// count followed by the units. Writers append field by field (AlignTo inserts the zero gaps a
// layout has); readers check every field against the body length and never read past it.
//
// Writing a request:
//     KOGMessage message(0x8000);
//     message.WriteUInt32(ownUserId);
//     message.WriteFixedText(name, 64);   // 32 units, cut and zero-padded
//     message.AlignTo(4);
//     message.WriteInt32(price);
//     core.Send(message);
//
// Reading a body in an emit callback:
//     ONC::BodyReader body(data, length);
//     if (!body.Require(12)) return;       // shorter than its fixed part: dropped
//     const uint32_t characterId = body.UInt32(4);
//     const int16_t slot = body.Int16(8);

#include <cstdint>
#include <string>
#include <string_view>

#include "net/KOGBuffer.h"
#include "platform/ByteOrder.h"

namespace ONC {

inline constexpr uint32_t kMessageHeaderSize = 12;
// Flags value of a message whose body was deflated by the sender.
inline constexpr uint16_t kMessageFlagDeflated = 256;

// The 12-byte header that precedes every body on the wire.
struct MessageHeader {
    uint16_t messageId = 0;
    uint16_t flags = 0;
    uint16_t packedLength = 0;
    uint16_t unpackedLength = 0;
    uint32_t size = kMessageHeaderSize;  // header plus the body bytes on the wire

    static MessageHeader Read(const uint8_t* bytes);
    void Write(uint8_t* bytes) const;
};

// Little-endian field access on raw bytes whose bounds are checked (the platform's byte order).
inline uint16_t LoadUInt16(const uint8_t* p) {
    return platform::LoadU16LE(p);
}
inline uint32_t LoadUInt32(const uint8_t* p) {
    return platform::LoadU32LE(p);
}
inline void StoreUInt16(uint8_t* p, uint16_t v) {
    platform::StoreU16LE(p, v);
}
inline void StoreUInt32(uint8_t* p, uint32_t v) {
    platform::StoreU32LE(p, v);
}

// Bounds-checked reads of a received body, over the platform's byte reader. A read that does
// not fit gives 0 (or empty text) and clears Ok(), so a callback can read its fixed part and
// test once; each read is checked on its own.
class BodyReader {
public:
    BodyReader(const uint8_t* body, uint32_t length)
        : m_reader(body, length), m_body(body), m_length(length) {}

    uint32_t Length() const { return m_length; }
    const uint8_t* Data() const { return m_body; }
    bool Ok() const { return m_ok && m_reader.Ok(); }
    // True when the body holds at least n bytes; otherwise clears Ok().
    bool Require(uint32_t n);
    bool Fits(uint32_t offset, uint32_t width) const { return m_reader.Fits(offset, width); }

    uint8_t UInt8(uint32_t offset) { return m_reader.U8At(offset); }
    int8_t Int8(uint32_t offset) { return static_cast<int8_t>(UInt8(offset)); }
    uint16_t UInt16(uint32_t offset) { return m_reader.U16At(offset); }
    int16_t Int16(uint32_t offset) { return static_cast<int16_t>(UInt16(offset)); }
    uint32_t UInt32(uint32_t offset) { return m_reader.U32At(offset); }
    int32_t Int32(uint32_t offset) { return static_cast<int32_t>(UInt32(offset)); }
    double Double(uint32_t offset) { return platform::DoubleFromBits(m_reader.U64At(offset)); }
    // Pointer to n bytes at the offset, or null (Ok() cleared) when they do not fit.
    const uint8_t* Bytes(uint32_t offset, uint32_t n);
    // UTF-16 text of a fixed field of byteSize bytes, up to its first zero unit.
    std::u16string FixedText(uint32_t offset, uint32_t byteSize);
    // Narrow text of a fixed field, up to its first zero byte.
    std::string FixedNarrowText(uint32_t offset, uint32_t byteSize);
    // A 16-bit unit count at the offset followed by the units; *next (when given) receives the
    // offset after the text.
    std::u16string CountedText(uint32_t offset, uint32_t* next = nullptr);
    // Zero-terminated UTF-16 text from the offset to its terminator or the end of the body.
    std::u16string TextToEnd(uint32_t offset);

private:
    platform::ByteReader m_reader;
    const uint8_t* m_body;
    uint32_t m_length;
    bool m_ok = true;
};

}  // namespace ONC

class KOGMessage {
public:
    explicit KOGMessage(uint16_t messageId = 0);
    KOGMessage(const KOGMessage&) = delete;
    KOGMessage& operator=(const KOGMessage&) = delete;

    // Appends raw body bytes and adds their length to the size.
    bool Append(const void* bytes, uint32_t length);
    // Empties the body (the size returns to 12).
    void Release();
    // Empties the body but keeps its block, for a message that is built again and again.
    void Reset();

    ONC::MessageHeader Header() const;
    const KOGBuffer& Body() const { return m_body; }
    uint32_t BodyLength() const { return m_body.Length(); }

    void WriteUInt8(uint8_t value) { Append(&value, 1); }
    void WriteInt8(int8_t value) { WriteUInt8(static_cast<uint8_t>(value)); }
    void WriteUInt16(uint16_t value);
    void WriteInt16(int16_t value) { WriteUInt16(static_cast<uint16_t>(value)); }
    void WriteUInt32(uint32_t value);
    void WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }
    void WriteDouble(double value);
    void WriteZeros(uint32_t count);
    // Zero bytes up to the next multiple of width from the start of the body.
    void AlignTo(uint32_t width);
    // UTF-16 text in a fixed field of byteSize bytes: cut to leave room for the terminator and
    // zero-padded.
    void WriteFixedText(std::u16string_view text, uint32_t byteSize);
    // Narrow text in a fixed field of byteSize bytes, cut and zero-padded.
    void WriteFixedNarrowText(std::string_view text, uint32_t byteSize);
    // A 16-bit unit count followed by the units (cut at 65,535 units).
    void WriteCountedText(std::u16string_view text);

    uint16_t m_messageID;
    uint16_t m_flags;
    uint16_t m_packedLength;
    uint16_t m_unpackedLength;
    uint32_t m_size;

private:
    KOGBuffer m_body;
};
