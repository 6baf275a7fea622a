// Feeds arbitrary byte streams to the unframing and dispatch of the network library: as TCP
// bytes cut into receives at places the input chooses, as UDP datagrams, and (to get past the
// checksum) as message runs that a codec frames first. The real catalogue is registered, so
// what unframes reaches the readers of the messages and the client's handlers behind them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/net/KOGTestClient.h"
#include "net/NetReport.h"
#include "net/PackageCodec.h"
#include "net/TcpConnection.h"
#include "net/UdpEndpoint.h"
#include "platform/Report.h"

namespace {

// The client registers every message of the catalogue when it is made.
struct Client {
    KOGFakePort port;
    KOGRecordingClient client{&port};
};

Client& TheClient() {
    static Client* client = [] {
        // An end of the process that the input provokes returns instead of ending the run.
        platform::SetFatalErrorHandler([](std::string_view) {});
        return new Client;
    }();
    return *client;
}

// What handlers keep between inputs is let go, so one input cannot make the next one slow.
void Forget(Client& c) {
    c.client.calls.clear();
    c.port.sent.clear();
    c.port.log.clear();
    if (c.client.m_IncomingFrames.BoxCount() > 64) c.client.ResetFrameSync();
}

void FeedTcp(const uint8_t* data, size_t size, uint8_t cut) {
    ONC::ClientConnection connection(ONC::NetAddress(), nullptr);
    size_t at = 0;
    size_t step = 1 + cut % 61;
    while (at < size) {
        const size_t n = std::min(step, size - at);
        KOGBuffer view;
        view.Append(connection.CarryBuffer().Data(), connection.CarryBuffer().Length());
        view.Append(data + at, static_cast<uint32_t>(n));
        if (!connection.onReceive(view)) return;  // rejected: the connection would be dropped
        at += n;
        step = 1 + (step * 7 + cut) % 997;
    }
}

void FeedUdp(const uint8_t* data, size_t size) {
    static auto* endpoint = new ONC::ClientUdpEndpoint(uint16_t{0}, nullptr);
    KOGBuffer datagram;
    datagram.Append(data, static_cast<uint32_t>(size));
    endpoint->OnDatagram(ONC::NetAddress(), datagram);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Client& client = TheClient();
    platform::ReportSilencer quiet;
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    // Feeding in receives copies the kept bytes each time; longer inputs only cost time.
    if (size > 65536) size = 65536;
    if (mode & 1) {
        // Valid framing around arbitrary messages: the dispatch and inflate paths are reached.
        ONC::PackageCodec server;
        KOGBuffer messages;
        messages.Append(data, static_cast<uint32_t>(size));
        KOGBuffer package;
        server.Pack(package, messages);
        FeedTcp(package.Data(), package.Length(), mode);
        FeedUdp(package.Data(), package.Length());
    } else {
        FeedTcp(data, size, mode);
        FeedUdp(data, size);
    }
    Forget(client);
    return 0;
}
