#pragma once

// The local server's request path as a hostile client drives it, without sockets: what the fuzz
// target of the server's requests plays, and what its test checks. Each input runs on a fresh
// server on the test data, with five connections: 0 a login server's connection, 1 a front
// end's before its log-on, 2 player1's session (user kUserA), 3 player2's (user kUserB) and 4 a
// proxy's connection before its handshake.
//
// An input is a run of chunks, each a head of four bytes (the connection, modulo 5, with bit 7
// set when its package sequence starts again first, as the client's does after the proxy's
// answer; the kind, modulo 4; the length, 16 bits little-endian) and then that many bytes:
//   kind 0, messages: (id 16 bits, body length 16 bits, body) after each other, framed into one
//           package as the client frames it, so that they pass the framing and reach the
//           dispatch, the request layouts and the handlers (a body length with its top bit set
//           deflates the body, as large bodies travel);
//   kind 1, raw: the bytes as they are, so that the framing itself (lengths, sequence numbers,
//           checksums, compression) is tried;
//   kind 2, a round of the server's own work (password checks, the frames of running matches);
//           its bytes are not read;
//   kind 3, a datagram of the peer transport from 127.0.0.1: messages as in kind 0, framed as a
//           datagram's package (the connection byte is the sender's port).
// A short head or body ends the input; a connection the server closed takes nothing more.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "net/KOGFieldLayout.h"
#include "server/ServerData.h"

namespace orvotest {

class ServerRequestDriver {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr uint32_t kUserA = 0x10001;
    static constexpr uint32_t kUserB = 0x10002;
    static constexpr int kConnections = 5;
    enum EKind : uint8_t { kMessages = 0, kRaw = 1, kRound = 2, kDatagram = 3 };
    static constexpr uint8_t kSequenceAgain = 0x80;

    // Writes and reads the test data once.
    ServerRequestDriver();

    // Plays one input on a fresh server; the server's log lines go to `lines` when given.
    void Run(const uint8_t* data, size_t size, std::vector<std::string>* lines = nullptr) const;

    // Input building: a chunk, a message, and a request's message with its body written from its
    // row (values for the fields the sender fills, in order; udp: a row of the peer transport).
    static Bytes Chunk(uint8_t connection, EKind kind, const Bytes& bytes = {});
    static Bytes Message(uint16_t id, const Bytes& body);
    static Bytes Request(uint16_t id, std::initializer_list<KOGValue> visible, bool udp = false);
    static Bytes Request(uint16_t id, const std::vector<KOGValue>& visible, bool udp = false);

private:
    orvoserver::ServerData m_data;
};

}  // namespace orvotest
