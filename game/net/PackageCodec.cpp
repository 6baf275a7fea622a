/*
 * Wraps messages into checksummed, scrambled packages and takes received packages apart again.
 * Pack appends a package to an output buffer; Unpack checks one in place and passes its messages
 * one by one to a MessageSink, which looks up and calls the handler. UnpackTcp and UnpackUdp are
 * Unpack with a sink over the matching dispatch table. Each codec counts packages separately for
 * sending and receiving, so one codec must serve one link. All codecs share one inflate buffer, so
 * two of them must not unpack deflated bodies at the same time.
 */
#include "net/PackageCodec.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/MessageDispatch.h"
#include "net/NetAddress.h"
#include "net/NetReport.h"
#include "net/TcpConnection.h"
#include "platform/Clock.h"
#include "platform/Report.h"

namespace ONC {

namespace {

// Deflated bodies are inflated here; valid only during the callback.
uint8_t g_inflateBuffer[kInflateBufferSize];

// Routes TCP messages through the dispatch table. IsKnown stores the callback that Deliver then
// calls without a check, so Deliver may only follow an IsKnown that returned true for the same
// header.
class TcpTableSink final : public MessageSink {
public:
    explicit TcpTableSink(ClientConnection* connection) : m_connection(connection) {}

    bool IsKnown(const MessageHeader& header) override {
        m_callback = MessageDispatchTable::Instance().Tcp(header.messageId);
        if (m_callback) return true;
        const char* from = m_connection ? m_connection->RemoteAddress().Text().c_str() : "";
        if (CurrentNetLog()) {
            NetLogLine("RESULT_UNKNOW_MESSAGE :  MessageID = %d, MessageSize = %d, form ip %s",
                       header.messageId, static_cast<int>(header.size), from);
            // Names the message delivered before the unknown one, which helps to find where the
            // stream went wrong.
            NetLogLine("PRE_MESSAGE :  MessageID = %d, form ip %s", m_lastId, from);
        } else {
            platform::WriteConsoleOutput("Msg_head->m_messageID = " + std::to_string(header.messageId) +
                                         "\n");
            ReportBounded(
                96,
                [](std::string_view text) {
                    platform::ShowMessageBox(kClientErrorCaption, text, platform::MessageIcon::Error);
                },
                "MessageID = %d, MessageSize = %d,", header.messageId, static_cast<int>(header.size));
        }
        return false;
    }

    void Deliver(const uint8_t* body, uint32_t bodyLength, const MessageHeader& header) override {
        m_lastId = header.messageId;
        m_callback(body, bodyLength, m_connection, header, header.size);
    }

    // A sink lives for one package only; UnpackTcp seeds it with the codec's last id so that the
    // report above can name a message from an earlier package.
    void SetLastId(int id) { m_lastId = id; }

private:
    ClientConnection* m_connection;
    TcpEmitCallback m_callback = nullptr;
    int m_lastId = 0;
};

// The UDP counterpart refuses unknown ids without any report. It holds the sender by reference, so
// it must not outlive the UnpackUdp call that makes it.
class UdpTableSink final : public MessageSink {
public:
    UdpTableSink(ClientUdpEndpoint* endpoint, const NetAddress& sender)
        : m_endpoint(endpoint), m_sender(sender) {}

    bool IsKnown(const MessageHeader& header) override {
        m_callback = MessageDispatchTable::Instance().Udp(header.messageId);
        return m_callback != nullptr;
    }

    void Deliver(const uint8_t* body, uint32_t bodyLength, const MessageHeader& header) override {
        m_callback(body, bodyLength, m_endpoint, m_sender, header, header.size);
    }

private:
    ClientUdpEndpoint* m_endpoint;
    const NetAddress& m_sender;
    UdpEmitCallback m_callback = nullptr;
};

void WriteHeader(uint8_t* p, uint32_t length, uint8_t tag, uint8_t key, uint16_t index) {
    StoreUInt32(p, length);
    p[4] = tag;
    p[5] = key;
    StoreUInt16(p + 6, index);
}

}  // namespace

const char* UnpackResultName(uint32_t result) {
    switch (result) {
        case RESULT_UNKNOW_PACKAGE:
            return "RESULT_UNKNOW_PACKAGE";
        case RESULT_UNKNOW_MESSAGE:
            return "RESULT_UNKNOW_MESSAGE";
        case RESULT_MODIFY:
            return "RESULT_MODIFY";
        case RESULT_INDEXERROR:
            return "RESULT_INDEXERROR";
        case RESULT_EXCEPTION_MESSAGE:
            return "RESULT_EXCEPTION_MESSAGE";
        default:
            return "";
    }
}

// The running value lets a checksum be built in pieces: passing the result for the first part as
// the start of the second gives the same value as one call over both. An empty range returns the
// running value unchanged.
uint32_t PackageChecksum(uint32_t running, const uint8_t* bytes, size_t length) {
    // zlib's CRC-32 inverts the register on entry and on exit; undoing both gives the form the
    // protocol uses (register from 0, no final inversion). zlib takes at most 4 GiB per call.
    uint32_t crc = running;
    while (length > 0) {
        const uInt chunk = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
        crc = static_cast<uint32_t>(::crc32(crc ^ 0xFFFFFFFFu, bytes, chunk)) ^ 0xFFFFFFFFu;
        bytes += chunk;
        length -= chunk;
    }
    return crc;
}

uint32_t PackageChecksum(const uint8_t* bytes, size_t length) {
    return PackageChecksum(0, bytes, length);
}

void ScramblePayload(uint8_t* payload, size_t length, uint8_t key) {
    const uint32_t word = ScrambleWord(key);
    // Ten bytes make two whole words, so bytes 0 to 7 are changed and bytes 8 and 9 travel as they
    // are.
    const size_t words = length / 4;
    for (size_t i = 0; i < words; ++i) StoreUInt32(payload + 4 * i, LoadUInt32(payload + 4 * i) ^ word);
}

// Both indices start at 1, so the first package of one fresh codec passes the index check of
// another.
PackageCodec::PackageCodec()
    : m_sendIndex(1),
      m_receiveIndex(1),
      m_secure(true),
      m_keyByte(static_cast<uint8_t>(std::rand() % 255)),
      m_messageCount(0),
      m_lastMessageId(0) {}

void PackageCodec::ResetIndices() {
    m_sendIndex = 1;
    m_receiveIndex = 1;
}

// Works behind whatever the output already holds. For 20 bytes of messages the length field says
// 32, the checksum covers the first 28 bytes and fills the last 4, and the 20 payload bytes are
// scrambled as five words.
bool PackageCodec::Pack(KOGBuffer& output, const KOGBuffer& messages) {
    const uint32_t d = messages.Length();
    const uint32_t start = output.Length();
    // The sum is made in 64 bits because a payload length near 4 GiB would wrap in 32 bits and
    // pass as a small package.
    if (uint64_t{d} + kPackageOverhead > kMaxPackageLength || !output.Reserve(kPackageHeaderSize) ||
        !output.Reserve(kPackageHeaderSize + d) || !output.Reserve(kPackageOverhead + d)) {
        PackOutOfMemory(output, d);
        return false;
    }
    ++m_keyByte;
    const uint8_t key = m_keyByte;
    uint8_t header[kPackageHeaderSize];
    WriteHeader(header, d + kPackageOverhead, kPackageTag, key, m_sendIndex);
    output.Append(header, kPackageHeaderSize);
    output.Append(messages.Data(), d);
    uint8_t checksum[4];
    // Must come before the scrambling: the receiver unscrambles first and then compares, so the
    // sum has to cover the plain payload.
    StoreUInt32(checksum, PackageChecksum(output.Data() + start, kPackageHeaderSize + d));
    output.Append(checksum, 4);
    // The key has to be the one written into the header, since the receiver picks the scramble
    // word from that byte.
    ScramblePayload(output.Data() + start + kPackageHeaderSize, d, key);
    ++m_sendIndex;
    return true;
}

// Also discards packages that were packed into the output earlier and not yet sent. The substitute
// has no payload and so needs no scrambling; its tag makes Unpack answer RESULT_UNKNOW_PACKAGE. It
// uses up a key byte and a send index as a normal package does.
void PackageCodec::PackOutOfMemory(KOGBuffer& output, uint32_t payloadLength) {
    const platform::LocalDateTime local = platform::LocalNow();
    char name[64];
    std::snprintf(name, sizeof(name), "./PackLogError_%d_%d_%d.txt", local.hour, local.minute, local.second);
    if (std::FILE* file = std::fopen(name, "w+")) {
        std::fprintf(file, "data.GetSize() = %d \n", static_cast<int>(payloadLength));
        std::fclose(file);
    }
    output.Clear();
    ++m_keyByte;
    uint8_t package[kPackageOverhead];
    WriteHeader(package, kPackageOverhead, kPackageTagOutOfMemory, m_keyByte, m_sendIndex);
    StoreUInt32(package + kPackageHeaderSize, PackageChecksum(package, kPackageHeaderSize));
    output.Append(package, kPackageOverhead);
    ++m_sendIndex;
}

bool PackageCodec::IsPackageIncomplete(const KOGBuffer& buffer, uint32_t position) {
    // The position must not lie past the end of the buffer, or this unsigned difference wraps and
    // the package seems complete.
    const uint32_t available = buffer.Length() - position;
    return available < LoadUInt32(buffer.Data() + position);
}

uint32_t PackageCodec::CheckPackageHeader(const KOGBuffer& buffer, uint32_t position) {
    const uint8_t* p = buffer.Data() + position;
    if (p[4] != kPackageTag) return RESULT_UNKNOW_PACKAGE;
    const uint32_t length = LoadUInt32(p);
    if (length < kPackageOverhead || length > kMaxPackageLength) return RESULT_MODIFY;
    return RESULT_OK;
}

uint32_t PackageCodec::UnpackTcp(KOGBuffer& buffer, uint32_t& position, ClientConnection* connection) {
    TcpTableSink sink(connection);
    sink.SetLastId(m_lastMessageId);
    return Unpack(buffer, position, Transport::Tcp, sink);
}

uint32_t PackageCodec::UnpackUdp(KOGBuffer& buffer, uint32_t& position, ClientUdpEndpoint* endpoint,
                                 const NetAddress& sender) {
    UdpTableSink sink(endpoint, sender);
    return Unpack(buffer, position, Transport::Udp, sink);
}

// Messages are delivered as they are reached, so an error result does not mean that nothing was
// handled: when the third message is bad, the first two have already run their callbacks. The
// refusals for tag, length and index leave the position where it was.
uint32_t PackageCodec::Unpack(KOGBuffer& buffer, uint32_t& position, Transport transport, MessageSink& sink) {
    const bool tcp = transport == Transport::Tcp;
    if (position > buffer.Length() || buffer.Length() - position < kPackageHeaderSize) return RESULT_MODIFY;
    uint8_t* const p = buffer.Data() + position;
    const uint32_t available = buffer.Length() - position;
    if (p[4] != kPackageTag) return RESULT_UNKNOW_PACKAGE;
    const uint32_t length = LoadUInt32(p);
    // Refused before the payload is touched: a length the header cannot have, or one that runs
    // past what was received.
    if (length < kPackageOverhead || length > kMaxPackageLength || length > available) return RESULT_MODIFY;
    const uint16_t index = LoadUInt16(p + 6);
    if (tcp && index != m_receiveIndex) {
        platform::WriteConsoleOutput("RESULT_INDEXERROR: index = " + std::to_string(index) +
                                     "  OldIndex = " + std::to_string(m_receiveIndex) + "\n");
        return RESULT_INDEXERROR;
    }
    // Counted once the header is accepted, before the checksum is known. The 16-bit index wraps
    // from 65535 to 0, as the sender's does. It also advances for UDP, where it is not compared.
    ++m_receiveIndex;
    // Unscrambles inside the caller's buffer. Unpacking the same bytes a second time would
    // scramble them again.
    ScramblePayload(p + kPackageHeaderSize, length - kPackageOverhead, p[5]);
    if (PackageChecksum(p, length - 4) != LoadUInt32(p + length - 4)) {
        position += length - 4;
        return RESULT_MODIFY;
    }
    // A package without messages is valid; it still uses up a sequence index.
    if (length == kPackageOverhead) {
        position += kPackageOverhead;
        return RESULT_OK;
    }
    // Counts the package header and the checksum in advance, so length - consumed is the payload
    // still unread. With a length of 52 and messages of 16 and 24 bytes, it goes from 12 to 28 to
    // 52 and the loop ends.
    uint32_t consumed = kPackageOverhead;
    const uint8_t* m = p + kPackageHeaderSize;
    for (;;) {
        // A message shorter than its own header is refused before any field of it is read.
        if (length - consumed < kMessageHeaderSize) return RESULT_MODIFY;
        const MessageHeader header = MessageHeader::Read(m);
        if (!sink.IsKnown(header)) return RESULT_UNKNOW_MESSAGE;
        m_lastMessageId = header.messageId;
        // The size includes the message header. The lower bound below also keeps the loop moving,
        // as a size of 0 would read the same message forever.
        const uint32_t s = header.size;
        if (s < kMessageHeaderSize || s > length - consumed) {
            NetLogLine(tcp ? "UnpackTcp messageSize error : MessageID= %d  MessageSize =  %d "
                           : "UnpackUdp messageSize error : MessageID= %d  MessageSize =  %d ",
                       header.messageId, static_cast<int>(s));
            return RESULT_MODIFY;
        }
        if (tcp && header.flags == kMessageFlagDeflated) {
            // The deflated bytes must lie inside the message and inflate completely; a body that
            // does not is a modified package. One that inflates to another length than the
            // header states goes on with the length it really has.
            if (header.packedLength > s - kMessageHeaderSize) return RESULT_MODIFY;
            std::memset(g_inflateBuffer, 0, sizeof(g_inflateBuffer));
            // Goes in as the room available and comes back as the length produced. A body that
            // inflates to more than the buffer makes uncompress fail, so it is refused and not
            // cut.
            uLongf produced = sizeof(g_inflateBuffer);
            const int rc =
                ::uncompress(g_inflateBuffer, &produced, m + kMessageHeaderSize, header.packedLength);
            if (rc != Z_OK) return RESULT_MODIFY;
            sink.Deliver(g_inflateBuffer, static_cast<uint32_t>(produced), header);
        } else {
            sink.Deliver(m + kMessageHeaderSize, s - kMessageHeaderSize, header);
        }
        ++m_messageCount;
        consumed += s;
        if (tcp && s > kLargeMessageWarningSize)
            NetLogLine("UnpackTcp Waring :Secure MessageID= %d  MessageSize =  %d ", m_lastMessageId,
                       static_cast<int>(s));
        if (consumed >= length) break;
        m += s;
    }
    position += consumed;
    return RESULT_OK;
}

}  // namespace ONC
