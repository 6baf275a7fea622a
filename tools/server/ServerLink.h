#pragma once

// One accepted TCP connection as a server frames it: the package codec of the link (sequence
// indices per direction, scramble, checksum), the carry buffer that keeps a partial package
// between receives, and the messages queued for the next flush.
//
// Packages are refused exactly as the client's own connection refuses them: a wrong tag or a
// length field below 12 or above the package limit before any room is made for the body, a
// package out of sequence, a checksum that does not match, a message size that runs past its
// package, a deflated body that does not inflate to its stated size and an id that has no
// request row; besides, a package longer than the link's limit (small until the link has logged
// on) is refused before any of its body is awaited. A refused package ends the link. The carry buffer grows
// only with bytes that arrived, never to what a length field claims.

#include <cstddef>
#include <cstdint>

#include "net/KOGBuffer.h"
#include "net/PackageCodec.h"
#include "net/SocketEngine.h"

namespace orvoserver {

class ServerLink {
public:
    // Packages go out in pieces of at most this many message bytes.
    static constexpr uint32_t kPackagePayloadLimit = 256u * 1024u;
    // The longest package a link takes before it logs on (the log-on request and the proxy's
    // messages are far shorter), and after.
    static constexpr uint32_t kWaitingPackageLimit = 4096;
    static constexpr uint32_t kSessionPackageLimit = ONC::kMaxPackageLength;

    explicit ServerLink(ONC::SocketContext* context);
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    ONC::SocketContext* Context() const { return m_context; }
    void Attach(ONC::SocketContext* context) { m_context = context; }
    void Forget() { m_context = nullptr; }

    // Posts the next receive into the free room of the carry buffer (making room first).
    void Arm(ONC::SocketEngine& engine);
    // Takes `count` bytes the armed receive brought and unpacks every whole package with
    // `sink`. RESULT_OK while the link is sound, else why it must be dropped.
    uint32_t Received(uint32_t count, ONC::MessageSink& sink);
    // Bytes that came another way than the armed receive (a link without a socket, in tests):
    // taken as receives of them would be, a piece of the free room at a time.
    uint32_t ReceivedBytes(const uint8_t* data, size_t size, ONC::MessageSink& sink);

    // Queues one message (header and body) for the next flush.
    void Queue(uint16_t id, const uint8_t* body, uint32_t length);
    bool HasQueued() const { return !m_pending.IsEmpty(); }
    // Forgets what was queued (a link without a socket has nowhere to send it).
    void DropQueued() { m_pending.Clear(); }
    // Packs what was queued into packages and hands them to the engine, which keeps what the
    // socket cannot take yet.
    bool Flush(ONC::SocketEngine& engine);

    // Both sequence indices back to 1 (a proxy handshake answer was received).
    void ResetSequences() { m_codec.ResetIndices(); }
    void SetPackageLimit(uint32_t bytes) { m_packageLimit = bytes; }

private:
    bool KeepRemainder(uint32_t position);

    ONC::SocketContext* m_context;
    uint32_t m_packageLimit = kWaitingPackageLimit;
    ONC::PackageCodec m_codec;
    KOGBuffer m_carry;
    KOGBuffer m_pending;
    KOGBuffer m_packed;
};

}  // namespace orvoserver
