/*
 * Builds the raw bytes that network tests feed in and records the messages that come out. The
 * record functions append to one process-wide list, and a scope object installs them in the global
 * dispatch table, emptying that list when it begins and ends. Message builders produce header plus
 * body; their results can be joined and then packed by a codec into a package.
 */
#include "support/NetTestSupport.h"

#include <zlib.h>

#include <stdexcept>

namespace orvotest {

// The list is created on first use and takes no lock, so callbacks must not append while a test
// reads it.
std::vector<Seen>& SeenMessages() {
    static std::vector<Seen> seen;
    return seen;
}

void RecordTcp(const uint8_t* body, uint32_t length, ONC::ClientConnection*, const ONC::MessageHeader& header,
               uint32_t size) {
    SeenMessages().push_back({header.messageId, Bytes(body, body + length), size, {}});
}

void RecordUdp(const uint8_t* body, uint32_t length, ONC::ClientUdpEndpoint*, const ONC::NetAddress& sender,
               const ONC::MessageHeader& header, uint32_t size) {
    SeenMessages().push_back({header.messageId, Bytes(body, body + length), size, sender.Text()});
}

// Each Set call hands back the entry it replaced, kept at the same index as its id so the
// destructor can pair them. A nested scope must end first, and it empties the list the outer scope
// shares.
ScopedEmits::ScopedEmits(std::vector<uint16_t> tcpIds, std::vector<uint16_t> udpIds, ONC::TcpEmitCallback tcp,
                         ONC::UdpEmitCallback udp)
    : m_tcpIds(std::move(tcpIds)), m_udpIds(std::move(udpIds)) {
    auto& table = ONC::MessageDispatchTable::Instance();
    for (uint16_t id : m_tcpIds) m_tcpPrevious.push_back(table.SetTcp(id, tcp));
    for (uint16_t id : m_udpIds) m_udpPrevious.push_back(table.SetUdp(id, udp));
    SeenMessages().clear();
}

ScopedEmits::~ScopedEmits() {
    auto& table = ONC::MessageDispatchTable::Instance();
    for (size_t i = 0; i < m_tcpIds.size(); ++i) table.SetTcp(m_tcpIds[i], m_tcpPrevious[i]);
    for (size_t i = 0; i < m_udpIds.size(); ++i) table.SetUdp(m_udpIds[i], m_udpPrevious[i]);
    SeenMessages().clear();
}

Bytes MessageBytes(uint16_t id, const Bytes& body) {
    ONC::MessageHeader header;
    header.messageId = id;
    // The size counts the header too: a 5-byte body gives 12 + 5 = 17.
    header.size = static_cast<uint32_t>(ONC::kMessageHeaderSize + body.size());
    Bytes bytes(ONC::kMessageHeaderSize);
    header.Write(bytes.data());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes DeflatedMessageBytes(uint16_t id, const Bytes& body) {
    uLongf packedLength = compressBound(static_cast<uLong>(body.size()));
    Bytes packed(packedLength);
    if (compress2(packed.data(), &packedLength, body.data(), static_cast<uLong>(body.size()), 6) != Z_OK)
        throw std::runtime_error("compress2 failed");
    // compress2 has replaced the worst-case bound in packedLength with the real length, so the
    // unused tail is cut off here.
    packed.resize(packedLength);
    ONC::MessageHeader header;
    header.messageId = id;
    header.flags = ONC::kMessageFlagDeflated;
    // Both lengths are 16-bit fields, so they can describe at most 65535 bytes.
    header.packedLength = static_cast<uint16_t>(packed.size());
    header.unpackedLength = static_cast<uint16_t>(body.size());
    header.size = static_cast<uint32_t>(ONC::kMessageHeaderSize + packed.size());
    Bytes bytes(ONC::kMessageHeaderSize);
    header.Write(bytes.data());
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
}

Bytes Concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes PackageOf(ONC::PackageCodec& codec, const Bytes& messages) {
    KOGBuffer in;
    in.Append(messages.data(), static_cast<uint32_t>(messages.size()));
    KOGBuffer out;
    codec.Pack(out, in);
    return Bytes(out.Data(), out.Data() + out.Length());
}

// Repeatable bytes from a wrapping 32-bit generator: the same seed gives the same sequence, and a
// shorter result is a prefix of a longer one. Seed 0 starts at state 1, and its first byte is 198.
Bytes PatternBytes(size_t length, uint8_t seed) {
    Bytes bytes(length);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

// Appends to whatever the message already holds and returns that same message, so the call can be
// used inside an expression.
KOGMessage& FillMessage(KOGMessage& message, const Bytes& body) {
    message.Append(body.data(), static_cast<uint32_t>(body.size()));
    return message;
}

}  // namespace orvotest
