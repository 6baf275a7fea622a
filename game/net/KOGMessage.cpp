/*
 * Converts between message fields and their little-endian bytes in both directions. On the reading
 * side, BodyReader checks offsets against the body length and records a failure instead of reading
 * past the end. On the writing side, the field writers of KOGMessage add to the body through
 * Append or WriteZeros, which keep m_size equal to the header size plus the body length. Header
 * then gathers the current fields for writing in front of the body.
 */
#include "net/KOGMessage.h"

#include <cstring>

namespace ONC {

// The caller must supply at least 12 bytes, since no length is passed in; the reads follow wire
// order, four 16-bit fields and then the 32-bit size.
MessageHeader MessageHeader::Read(const uint8_t* bytes) {
    platform::ByteReader r(bytes, kMessageHeaderSize);
    MessageHeader h;
    h.messageId = r.ReadU16();
    h.flags = r.ReadU16();
    h.packedLength = r.ReadU16();
    h.unpackedLength = r.ReadU16();
    h.size = r.ReadU32();
    return h;
}

void MessageHeader::Write(uint8_t* bytes) const {
    platform::ByteWriter w(bytes, kMessageHeaderSize);
    w.WriteU16(messageId);
    w.WriteU16(flags);
    w.WriteU16(packedLength);
    w.WriteU16(unpackedLength);
    w.WriteU32(size);
}

// A failure already recorded in m_ok makes this false even when n bytes are present.
bool BodyReader::Require(uint32_t n) {
    if (n > m_length) m_ok = false;
    return m_ok;
}

// The pointer refers into the body given to the constructor, not to a copy, so it is usable only
// while that memory lives.
const uint8_t* BodyReader::Bytes(uint32_t offset, uint32_t n) {
    if (!Fits(offset, n)) {
        m_ok = false;
        return nullptr;
    }
    return m_body + offset;
}

std::u16string BodyReader::FixedText(uint32_t offset, uint32_t byteSize) {
    std::u16string text;
    if (!Fits(offset, byteSize)) {
        m_ok = false;
        return text;
    }
    // A field without a zero unit is returned whole, and an odd last byte is ignored.
    for (uint32_t i = 0; i + 2 <= byteSize; i += 2) {
        const char16_t unit = LoadUInt16(m_body + offset + i);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::string BodyReader::FixedNarrowText(uint32_t offset, uint32_t byteSize) {
    std::string text;
    if (!Fits(offset, byteSize)) {
        m_ok = false;
        return text;
    }
    for (uint32_t i = 0; i < byteSize && m_body[offset + i] != 0; ++i)
        text.push_back(static_cast<char>(m_body[offset + i]));
    return text;
}

// A count of 3 at offset 10 reads units from 12 to 17 and sets *next to 18. On failure *next is
// left untouched.
std::u16string BodyReader::CountedText(uint32_t offset, uint32_t* next) {
    std::u16string text;
    const uint32_t count = UInt16(offset);
    if (!m_ok || !Fits(offset + 2, count * 2)) {
        m_ok = false;
        return text;
    }
    text.reserve(count);
    for (uint32_t i = 0; i < count; ++i) text.push_back(LoadUInt16(m_body + offset + 2 + 2 * i));
    if (next) *next = offset + 2 + 2 * count;
    return text;
}

std::u16string BodyReader::TextToEnd(uint32_t offset) {
    std::u16string text;
    // An offset equal to the length is valid and gives empty text; only one beyond it clears the
    // flag.
    if (offset > m_length) {
        m_ok = false;
        return text;
    }
    for (uint32_t i = offset; i + 2 <= m_length; i += 2) {
        const char16_t unit = LoadUInt16(m_body + i);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

}  // namespace ONC

KOGMessage::KOGMessage(uint16_t messageId)
    : m_messageID(messageId),
      m_flags(0),
      m_packedLength(0),
      m_unpackedLength(0),
      m_size(ONC::kMessageHeaderSize) {}

bool KOGMessage::Append(const void* bytes, uint32_t length) {
    // The size grows only after the buffer has accepted the bytes, so a refused append leaves both
    // unchanged.
    if (!m_body.Append(bytes, length)) return false;
    m_size += length;
    return true;
}

void KOGMessage::Release() {
    m_body.Release();
    m_size = ONC::kMessageHeaderSize;
}

// The message id, flags and the two length fields keep their values; only body and size start
// over.
void KOGMessage::Reset() {
    m_body.Clear();
    m_size = ONC::kMessageHeaderSize;
}

ONC::MessageHeader KOGMessage::Header() const {
    ONC::MessageHeader h;
    h.messageId = m_messageID;
    h.flags = m_flags;
    h.packedLength = m_packedLength;
    h.unpackedLength = m_unpackedLength;
    h.size = m_size;
    return h;
}

void KOGMessage::WriteUInt16(uint16_t value) {
    uint8_t b[2];
    ONC::StoreUInt16(b, value);
    Append(b, 2);
}

void KOGMessage::WriteUInt32(uint32_t value) {
    uint8_t b[4];
    ONC::StoreUInt32(b, value);
    Append(b, 4);
}

void KOGMessage::WriteDouble(double value) {
    uint8_t b[8];
    platform::StoreU64LE(b, platform::DoubleBits(value));
    Append(b, 8);
}

void KOGMessage::WriteZeros(uint32_t count) {
    if (m_body.AppendZeros(count)) m_size += count;
}

void KOGMessage::AlignTo(uint32_t width) {
    // At length 66 and width 4 the remainder is 2, so two zeros bring the body to 68. The width
    // test also keeps zero out of the modulo.
    if (width > 1 && m_body.Length() % width != 0) WriteZeros(width - m_body.Length() % width);
}

void KOGMessage::WriteFixedText(std::u16string_view text, uint32_t byteSize) {
    const uint32_t units = byteSize / 2;
    uint32_t written = 0;
    // Comparing written + 1 reserves the terminator and avoids wrapping when units is 0. A 64-byte
    // field takes at most 31 units, leaving two zero bytes.
    for (; written + 1 < units && written < text.size(); ++written) WriteUInt16(text[written]);
    WriteZeros(byteSize - written * 2);
}

void KOGMessage::WriteFixedNarrowText(std::string_view text, uint32_t byteSize) {
    uint32_t written = 0;
    for (; written + 1 < byteSize && written < text.size(); ++written)
        WriteUInt8(static_cast<uint8_t>(text[written]));
    WriteZeros(byteSize - written);
}

// No terminator is written, as the count alone marks the end of the text.
void KOGMessage::WriteCountedText(std::u16string_view text) {
    const uint32_t count = text.size() > 0xFFFF ? 0xFFFF : static_cast<uint32_t>(text.size());
    WriteUInt16(static_cast<uint16_t>(count));
    for (uint32_t i = 0; i < count; ++i) WriteUInt16(text[i]);
}
