/*
 * Turns the bytes of one connection into messages for a sink, and queued messages back into
 * packages. Arm posts a receive into the free end of the carry buffer, Received unpacks the whole
 * packages found there, and KeepRemainder moves a partial one to the front and makes room for
 * more. Arm has to be called again for each further receive. Outgoing messages gather in a second
 * buffer until Flush packs them.
 */
#include "server/ServerLink.h"

#include <cstring>

#include "net/KOGMessage.h"

namespace orvoserver {

namespace {
// Enough for every package of a link that has not logged on; the buffer grows after that.
constexpr uint32_t kInitialCarry = ServerLink::kWaitingPackageLimit;
}  // namespace

ServerLink::ServerLink(ONC::SocketContext* context) : m_context(context) {
    m_carry.ReserveExact(kInitialCarry);
}

void ServerLink::Arm(ONC::SocketEngine& engine) {
    if (!m_context) return;
    // A full buffer would leave a receive of zero bytes, so at least one byte of room is made.
    if (m_carry.Capacity() == m_carry.Length()) m_carry.ReserveExact(m_carry.Capacity() + 1);
    engine.PostRecv(m_context, m_carry.Data() + m_carry.Length(), m_carry.Capacity() - m_carry.Length());
}

uint32_t ServerLink::Received(uint32_t count, ONC::MessageSink& sink) {
    m_carry.SetLength(m_carry.Length() + count);
    uint32_t position = 0;
    while (m_carry.Length() - position >= ONC::kPackageHeaderSize) {
        uint32_t result = ONC::PackageCodec::CheckPackageHeader(m_carry, position);
        // Checked before the package is known to be complete, so an overlong one is refused from
        // its header. The limit is read anew for each package.
        if (result == ONC::RESULT_OK && ONC::LoadUInt32(m_carry.Data() + position) > m_packageLimit)
            result = ONC::RESULT_MODIFY;
        if (result == ONC::RESULT_OK && ONC::PackageCodec::IsPackageIncomplete(m_carry, position)) break;
        if (result == ONC::RESULT_OK) result = m_codec.Unpack(m_carry, position, ONC::Transport::Tcp, sink);
        if (result != ONC::RESULT_OK) return result;
    }
    return KeepRemainder(position) ? uint32_t(ONC::RESULT_OK) : uint32_t(ONC::RESULT_MODIFY);
}

uint32_t ServerLink::ReceivedBytes(const uint8_t* data, size_t size, ONC::MessageSink& sink) {
    while (size > 0) {
        if (m_carry.Capacity() == m_carry.Length() && !m_carry.ReserveExact(m_carry.Capacity() + 1))
            return ONC::RESULT_MODIFY;
        const uint32_t room = m_carry.Capacity() - m_carry.Length();
        const uint32_t n = size < room ? uint32_t(size) : room;
        std::memcpy(m_carry.Data() + m_carry.Length(), data, n);
        const uint32_t result = Received(n, sink);
        if (result != ONC::RESULT_OK) return result;
        data += n;
        size -= n;
    }
    return ONC::RESULT_OK;
}

bool ServerLink::KeepRemainder(uint32_t position) {
    const uint32_t rest = m_carry.Length() - position;
    m_carry.Consume(position);
    if (rest < m_carry.Capacity()) return true;
    // Full and still short of a whole package: grow to at most twice the room, and never past
    // what the package says it needs, so memory follows the bytes that came.
    uint64_t needed = rest >= ONC::kPackageHeaderSize ? ONC::LoadUInt32(m_carry.Data()) : uint64_t{rest} + 1;
    if (needed <= rest) needed = uint64_t{rest} + 1;
    uint64_t grown = uint64_t{m_carry.Capacity()} * 2;
    // With 4096 bytes full and a package of 10000 announced, the buffer grows to 8192 first and to
    // 10000 only when those are full too.
    if (grown > needed) grown = needed;
    return m_carry.ReserveExact(uint32_t(grown));
}

void ServerLink::Queue(uint16_t id, const uint8_t* body, uint32_t length) {
    ONC::MessageHeader header;
    header.messageId = id;
    header.size = ONC::kMessageHeaderSize + length;
    uint8_t bytes[ONC::kMessageHeaderSize];
    header.Write(bytes);
    // Room for header and body is reserved together, so a failure leaves no header in the queue
    // without its body.
    if (!m_pending.Reserve(ONC::kMessageHeaderSize + length)) return;
    m_pending.Append(bytes, ONC::kMessageHeaderSize);
    if (length) m_pending.Append(body, length);
}

bool ServerLink::Flush(ONC::SocketEngine& engine) {
    if (m_pending.IsEmpty() || !m_context) return true;
    bool sent = true;
    uint32_t start = 0;
    while (start < m_pending.Length()) {
        // Whole messages up to the payload limit; a larger message goes alone.
        uint32_t end = start;
        while (end < m_pending.Length()) {
            // The size in the header includes the header itself, as Queue wrote it, so each step
            // moves forward.
            const uint32_t size = ONC::LoadUInt32(m_pending.Data() + end + 8);
            if (end > start && end + size - start > kPackagePayloadLimit) break;
            end += size;
        }
        KOGBuffer messages;
        messages.Borrow(m_pending.Data() + start, end - start, end - start);
        m_packed.Clear();
        m_codec.Pack(m_packed, messages);
        // Send stands before the && so that later packages are still handed over after one has
        // failed; the result is false if any failed.
        sent = engine.Send(m_context, m_packed.Data(), m_packed.Length()) && sent;
        start = end;
    }
    m_pending.Clear();
    return sent;
}

}  // namespace orvoserver
