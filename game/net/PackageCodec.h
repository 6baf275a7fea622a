#pragma once

// Packages: the unit in which messages travel over TCP and UDP.
//
//   offset 0       32-bit length of the whole package (8 + payload + 4)
//   offset 4       tag 0x71
//   offset 5       key byte, selects the scramble word
//   offset 6       16-bit sequence index of the package in its direction
//   offset 8       payload: messages (12-byte header, body), scrambled
//   offset len-4   CRC-32 of bytes 0..len-5 with the payload unscrambled
//
// The scramble and the checksum are framing, not security: the scramble words are fixed and the
// checksum has no key, so anyone on the path can read and rewrite packages. They catch
// corruption and stray bytes, nothing more.

#include <cstddef>
#include <cstdint>

#include "net/KOGBuffer.h"
#include "net/KOGMessage.h"

namespace ONC {

class ClientConnection;
class ClientUdpEndpoint;
class NetAddress;

inline constexpr uint8_t kPackageTag = 0x71;
inline constexpr uint8_t kPackageTagOutOfMemory = 7;
inline constexpr uint32_t kPackageHeaderSize = 8;
inline constexpr uint32_t kPackageOverhead = 12;  // header and checksum
// The longest package accepted; a longer length field is treated as a modified package.
inline constexpr uint32_t kMaxPackageLength = 16u * 1024u * 1024u;
// Above this size a received message is noted in the net log.
inline constexpr uint32_t kLargeMessageWarningSize = 6144000;
inline constexpr uint32_t kInflateBufferSize = 65536;

enum UnpackResult : uint32_t {
    RESULT_OK = 0,
    RESULT_UNKNOW_PACKAGE = 1,
    RESULT_UNKNOW_MESSAGE = 2,
    RESULT_MODIFY = 3,
    RESULT_INDEXERROR = 4,
    RESULT_EXCEPTION_MESSAGE = 5,
};
// "RESULT_UNKNOW_PACKAGE" ... for 1 to 5, "" otherwise.
const char* UnpackResultName(uint32_t result);

// CRC-32 of the reflected polynomial 0xEDB88320 with the register starting at 0 and no final
// inversion ("123456789" gives 0x2DFD2D88).
uint32_t PackageChecksum(const uint8_t* bytes, size_t length);
uint32_t PackageChecksum(uint32_t running, const uint8_t* bytes, size_t length);
// The scramble word of a key byte; the table is shared by both ends of every link.
uint32_t ScrambleWord(uint8_t key);
// XORs each whole little-endian 32-bit word with the key's word; the last length % 4 bytes stay.
// Scrambling twice restores the bytes.
void ScramblePayload(uint8_t* payload, size_t length, uint8_t key);

// Receives the messages of a package as they are unpacked.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // False for an id that nothing handles (the sink reports it); unpacking then stops.
    virtual bool IsKnown(const MessageHeader& header) = 0;
    virtual void Deliver(const uint8_t* body, uint32_t bodyLength, const MessageHeader& header) = 0;
};

enum class Transport { Tcp, Udp };

class PackageCodec {
public:
    PackageCodec();
    virtual ~PackageCodec() = default;

    // Both sequence indices back to 1 (after the proxy handshake answer has been sent).
    void ResetIndices();

    // Appends one package holding `messages` (complete messages, headers and bodies) to
    // `output`. When memory cannot be had the output is emptied, an empty package with tag 7
    // takes its place, a note file is written and false is returned (the messages are lost).
    bool Pack(KOGBuffer& output, const KOGBuffer& messages);

    // True while fewer bytes lie after the position than the package length there says. At
    // least 8 bytes must be there.
    static bool IsPackageIncomplete(const KOGBuffer& buffer, uint32_t position);
    // Checks the tag and the length field of the package header at the position (8 bytes must
    // be there): RESULT_UNKNOW_PACKAGE for a wrong tag, RESULT_MODIFY for a length below 12 or
    // above kMaxPackageLength, else RESULT_OK. Lets a receiver refuse a package before waiting
    // for (or allocating room for) its body.
    static uint32_t CheckPackageHeader(const KOGBuffer& buffer, uint32_t position);

    // Unpacks the complete package at the position, handing each message to the TCP emit
    // callbacks with `connection`; advances the position past the package on success.
    uint32_t UnpackTcp(KOGBuffer& buffer, uint32_t& position, ClientConnection* connection);
    // The same for a datagram's package, with the UDP callbacks; the index is not checked.
    uint32_t UnpackUdp(KOGBuffer& buffer, uint32_t& position, ClientUdpEndpoint* endpoint,
                       const NetAddress& sender);
    // The unpacking itself, with any sink (a server uses this with its own routing). TCP checks
    // the sequence index and inflates deflated bodies; UDP does neither.
    uint32_t Unpack(KOGBuffer& buffer, uint32_t& position, Transport transport, MessageSink& sink);

    uint16_t SendIndex() const { return m_sendIndex; }
    uint16_t ReceiveIndex() const { return m_receiveIndex; }
    uint8_t KeyByte() const { return m_keyByte; }
    void SetKeyByte(uint8_t key) { m_keyByte = key; }
    bool IsSecure() const { return m_secure; }
    uint32_t MessageCount() const { return m_messageCount; }
    uint16_t LastMessageId() const { return m_lastMessageId; }

private:
    void PackOutOfMemory(KOGBuffer& output, uint32_t payloadLength);

    uint16_t m_sendIndex;
    uint16_t m_receiveIndex;
    bool m_secure;
    uint8_t m_keyByte;
    uint32_t m_messageCount;
    uint16_t m_lastMessageId;
};

}  // namespace ONC
