// Feeds arbitrary byte streams to the unframing and dispatch of the network library: as TCP
// bytes cut into receives at places the input chooses, as UDP datagrams, and (to get past the
// checksum) as message runs that a codec frames first.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/MessageDispatch.h"
#include "net/NetReport.h"
#include "net/PackageCodec.h"
#include "net/TcpConnection.h"
#include "net/UdpEndpoint.h"
#include "platform/Report.h"

namespace {

uint32_t g_sink;

// Reads the body the way emit callbacks do: fixed fields, a counted text, a text to the end.
void ReadBody(const uint8_t* body, uint32_t length) {
    ONC::BodyReader reader(body, length);
    g_sink += reader.UInt32(0) + reader.UInt16(4) + reader.UInt8(6);
    uint32_t next = 0;
    g_sink += static_cast<uint32_t>(reader.CountedText(8, &next).size());
    g_sink += static_cast<uint32_t>(reader.TextToEnd(next).size() + reader.FixedText(0, 64).size());
    if (length) g_sink += body[length - 1];
}

void Tcp(const uint8_t* body, uint32_t length, ONC::ClientConnection*, const ONC::MessageHeader&, uint32_t) {
    ReadBody(body, length);
}

void Udp(const uint8_t* body, uint32_t length, ONC::ClientUdpEndpoint*, const ONC::NetAddress&,
         const ONC::MessageHeader&, uint32_t) {
    ReadBody(body, length);
}

bool Setup() {
    // An end of the process that the input provokes returns instead of ending the run.
    platform::SetFatalErrorHandler([](std::string_view) {});
    for (uint16_t id = 0; id < 32; ++id) {
        ONC::MessageDispatchTable::Instance().SetTcp(id, &Tcp);
        ONC::MessageDispatchTable::Instance().SetUdp(id, &Udp);
    }
    return true;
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
    static bool ready = Setup();
    (void)ready;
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
    return 0;
}
