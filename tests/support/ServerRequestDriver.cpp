/*
 * Plays an input of chunks against a fresh server with an in-memory database, and builds such
 * inputs. Run cuts the input into chunks and, by their kind, feeds messages framed by a codec,
 * feeds raw bytes, sends a datagram or lets the server step. Message and Request make the bytes
 * that MessagesOf takes apart again, and Chunk wraps them in the head that Run reads. The final
 * check in Run sees the server after all chunks and one last step.
 */
#include "support/ServerRequestDriver.h"

#include <stdexcept>

#include "net/KOGRequests.h"
#include "net/PackageCodec.h"
#include "server/GameServer.h"
#include "server/ServerDatabase.h"
#include "server/ServerLog.h"
#include "support/NetTestSupport.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

namespace orvotest {

namespace {

// Low byte first: the bytes 0x20 0x30 give 0x3020. The caller makes sure that two bytes are there.
uint16_t Word(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

// A body length word with this bit deflates the body, as a server deflates large bodies.
constexpr uint16_t kDeflatedBit = 0x8000;

// The messages of a chunk as one package's message bytes.
ServerRequestDriver::Bytes MessagesOf(const uint8_t* bytes, size_t length) {
    ServerRequestDriver::Bytes messages;
    // `at` never passes `length`, so the unsigned subtraction can't wrap. Fewer than four bytes at
    // the end are dropped.
    for (size_t at = 0; length - at >= 4;) {
        const uint16_t id = Word(bytes + at);
        const uint16_t word = Word(bytes + at + 2);
        at += 4;
        // A length beyond the chunk is cut to what is left, so that the message is still sent: the
        // word 0x8005 with 3 bytes left gives a deflated body made from those 3.
        const size_t n = std::min<size_t>(word & ~kDeflatedBit, length - at);
        const ServerRequestDriver::Bytes body(bytes + at, bytes + at + n);
        at += n;
        const ServerRequestDriver::Bytes message =
            (word & kDeflatedBit) != 0 ? DeflatedMessageBytes(id, body) : MessageBytes(id, body);
        messages.insert(messages.end(), message.begin(), message.end());
    }
    return messages;
}

}  // namespace

ServerRequestDriver::ServerRequestDriver() {
    TempFolder folder;
    WriteTestData(folder);
    m_data = LoadTestData(folder);
}

void ServerRequestDriver::Run(const uint8_t* data, size_t size, std::vector<std::string>* lines) const {
    std::vector<std::string> own;
    // The log writes through this reference while the server runs, so lines are gathered even when
    // the caller wants none; the check at the end needs them.
    std::vector<std::string>& seen = lines != nullptr ? *lines : own;
    orvoserver::ServerLog log([&seen](const std::string& line) { seen.push_back(line); });
    orvoserver::ServerOptions options;
    options.udp = false;
    options.passwordThreads = 1;
    orvoserver::GameServer server(m_data, options, log);
    std::string error;
    auto kept = orvoserver::ServerDatabase::Open(":memory:", &error);
    if (!kept || !server.KeepIn(std::move(kept), &error)) throw std::runtime_error(error);
    using Attach = orvoserver::GameServer::Attach;
    // The place in this array is the connection number of a chunk. A braced list is evaluated from
    // left to right, so the connections are also attached in this order.
    const uint32_t connections[kConnections] = {
        server.AttachClient(Attach::Login), server.AttachClient(Attach::Front),
        server.AttachSession("player1", kUserA), server.AttachSession("player2", kUserB),
        server.AttachClient(Attach::Proxy)};
    // Every connection has a codec of its own, so packages on one don't disturb the sequence of
    // another. Datagrams share a single codec, whatever their port.
    ONC::PackageCodec codecs[kConnections];
    ONC::PackageCodec datagrams;
    for (size_t at = 0; size - at >= 4;) {
        const uint8_t head = data[at];
        // The flag is masked out before the modulo: head 0x87 gives 7 % 5 = 2, player1's session,
        // with its sequence started again.
        const uint8_t connection = (head & ~kSequenceAgain) % kConnections;
        const uint8_t kind = data[at + 1] % 4;
        const size_t length = Word(data + at + 2);
        at += 4;
        // A chunk cut short ends the input, but the last step and the check below still run.
        if (length > size - at) break;
        const uint8_t* bytes = data + at;
        at += length;
        if (kind == kRound) {
            server.StepWithoutSockets();
        } else if (kind == kRaw) {
            // Raw bytes go past the codec, so its sequence doesn't move on.
            server.Feed(connections[connection], bytes, length);
        } else {
            const Bytes messages = MessagesOf(bytes, length);
            // Without one whole message head no package is sent, and a restart asked for by this
            // chunk doesn't happen either.
            if (messages.empty()) continue;
            if (kind == kDatagram) {
                const Bytes package = PackageOf(datagrams, messages);
                // The whole head byte counts here, bit 7 included, so the ports run from 40000 to
                // 40255.
                server.FeedDatagram(uint16_t(40000 + head), package.data(), package.size());
                continue;
            }
            if ((head & kSequenceAgain) != 0) codecs[connection].ResetIndices();
            const Bytes package = PackageOf(codecs[connection], messages);
            server.Feed(connections[connection], package.data(), package.size());
        }
    }
    // Feeding alone doesn't step the server in this method, so this gives it a round for the last
    // chunks before the check.
    server.StepWithoutSockets();
    AbortOnUnmarkedChanges(server, seen);
}

ServerRequestDriver::Bytes ServerRequestDriver::Chunk(uint8_t connection, EKind kind, const Bytes& bytes) {
    if (bytes.size() > 0xFFFF) throw std::logic_error("a chunk holds at most 65535 bytes");
    // The length goes low byte first: 300 bytes give 0x2C, 0x01. `connection` is written as it is
    // and may carry kSequenceAgain.
    Bytes chunk = {connection, uint8_t(kind), uint8_t(bytes.size()), uint8_t(bytes.size() >> 8)};
    chunk.insert(chunk.end(), bytes.begin(), bytes.end());
    return chunk;
}

ServerRequestDriver::Bytes ServerRequestDriver::Message(uint16_t id, const Bytes& body) {
    // The top bit of the length word marks a body to deflate, so a length may not reach it.
    if (body.size() >= kDeflatedBit) throw std::logic_error("a message body holds at most 32767 bytes");
    Bytes message = {uint8_t(id), uint8_t(id >> 8), uint8_t(body.size()), uint8_t(body.size() >> 8)};
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

ServerRequestDriver::Bytes ServerRequestDriver::Request(uint16_t id, std::initializer_list<KOGValue> visible,
                                                        bool udp) {
    return Request(id, std::vector<KOGValue>(visible), udp);
}

ServerRequestDriver::Bytes ServerRequestDriver::Request(uint16_t id, const std::vector<KOGValue>& visible,
                                                        bool udp) {
    const KOGRequestRow* row = KOGFindRequest(id, udp);
    if (row == nullptr) throw std::logic_error("no such request");
    KOGValue all[KOGFieldValues::kMaxFields] = {};
    auto it = visible.begin();
    // Hidden fields keep their default value and use up none of the given ones: for visible,
    // hidden, visible, the values 7 and 9 land in fields 0 and 2. Missing values leave defaults,
    // and surplus ones are ignored.
    for (int i = 0; i < row->layout.count; ++i)
        if (!row->layout.fields[i].hidden && it != visible.end()) all[i] = *it++;
    std::vector<uint8_t> body;
    KOGWriteFields(row->layout, all, body);
    return Message(id, body);
}

}  // namespace orvotest
