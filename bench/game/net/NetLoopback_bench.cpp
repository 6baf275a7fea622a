// Messages per second from the client core to a server on loopback (framing, the frame's one
// package, the server engine's receive and unframing), against a bare socket loop that moves
// the same bytes with no framing at all.

#include <benchmark/benchmark.h>

#include <vector>

#include "net/ClientCore.h"
#include "net/NetReport.h"
#include "net/PackageCodec.h"
#include "net/ServerSocketEngines.h"
#include "platform/Report.h"
#include "platform/Socket.h"

namespace {

constexpr int kMessagesPerFrame = 100;
constexpr uint32_t kBodySize = 32;

class CountingSink final : public ONC::MessageSink {
public:
    // Answering true for every header keeps a message from being turned away as unknown, whatever
    // its number, so each one unpacked can reach Deliver and be counted.
    bool IsKnown(const ONC::MessageHeader&) override { return true; }
    void Deliver(const uint8_t*, uint32_t, const ONC::MessageHeader&) override { ++count; }
    uint64_t count = 0;
};

// The server side: one accepted connection, unframed as a server does.
struct Server {
    Server() : engine(std::string()) {
        listener = engine.CreateTcpSocket(this);
        // Port 0 lets the system pick a free port, which is read back below and turned to host
        // order for the client.
        engine.Bind(listener, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
        engine.Listen(listener);
        ONC::SocketAddressV4 local;
        engine.GetLocalAddress(listener, &local);
        port = platform::NetworkToHost16(local.portNetwork);
        engine.Accept(listener, engine.CreateSocket(this));
        // Receives write straight into this buffer, and Arm offers only the room left in its
        // capacity, so the space is reserved before the first one is posted.
        carry.ReserveExact(1 << 20);
    }
    void Step() {
        engine.Poll(1);
        ONC::AcceptEvent accepted;
        if (engine.PopAccept(&accepted)) {
            connection = accepted.context;
            Arm();
        }
        ONC::RecvEvent received;
        while (engine.PopRecv(&received)) {
            // The bytes already lie past the old length, where Arm pointed the receive, so only
            // the length has to grow.
            carry.SetLength(carry.Length() + static_cast<uint32_t>(received.count));
            uint32_t position = 0;
            // The header's size is checked first, so that a package is judged complete only once
            // its whole header is there. Unpack moves position on, and one receive may yield
            // several packages or none.
            while (carry.Length() - position >= ONC::kPackageHeaderSize &&
                   !ONC::PackageCodec::IsPackageIncomplete(carry, position))
                codec.Unpack(carry, position, ONC::Transport::Tcp, sink);
            // Consuming comes before Arm, which takes the next write address and room from the
            // length: the start of an unfinished package stays in front and the next bytes join
            // it.
            carry.Consume(position);
            Arm();
        }
    }
    void Arm() {
        engine.PostRecv(connection, carry.Data() + carry.Length(), carry.Capacity() - carry.Length());
    }

    ONC::AsynSocketEngine engine;
    ONC::SocketContext* listener = nullptr;
    ONC::SocketContext* connection = nullptr;
    uint16_t port = 0;
    ONC::PackageCodec codec;
    KOGBuffer carry;
    CountingSink sink;
};

void BM_CoreToServerLoopback(benchmark::State& state) {
    platform::ReportSilencer quiet;
    Server server;
    {
        // The inner block ends the client before the server it is connected to.
        ONC::ClientCore core;
        core.SetServerAddress("127.0.0.1", server.port);
        core.Connect();
        // Client and server share this thread, so they are stepped in turn until both ends see the
        // connection, for at most 1000 rounds.
        for (int i = 0; i < 1000 && (core.GetStatus() != ONC::kStatusConnected || !server.connection); ++i) {
            core.Poll();
            server.Step();
        }
        std::vector<uint8_t> body(kBodySize, 7);
        // The sink's count is never reset, so the target is a running total: 100 after the first
        // frame, 300 after the third.
        uint64_t expected = 0;
        for (auto _ : state) {
            for (int m = 0; m < kMessagesPerFrame; ++m) {
                KOGMessage message(0x8000);
                message.Append(body.data(), kBodySize);
                core.Send(message);
            }
            core.Poll();
            expected += kMessagesPerFrame;
            for (int i = 0; i < 10000 && server.sink.count < expected; ++i) server.Step();
        }
        // Counts what was delivered, not what was sent.
        state.SetItemsProcessed(static_cast<int64_t>(server.sink.count));
    }
}
BENCHMARK(BM_CoreToServerLoopback)->UseRealTime();

// The floor: the same bytes per frame through a TCP pair, written once and read back.
void BM_BareSocketLoop(benchmark::State& state) {
    const platform::SocketHandle listener = platform::OpenTcpSocket();
    platform::BindSocket(listener, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
    platform::ListenSocket(listener, 1);
    platform::SocketAddressV4 address;
    platform::GetLocalSocketAddress(listener, &address);
    const platform::SocketHandle client = platform::OpenTcpSocket();
    platform::StartConnect(client, address);
    const platform::SocketHandle server = platform::AcceptSocket(listener, nullptr);
    // Without this, Nagle's algorithm could hold back the tail of a frame until earlier bytes are
    // acknowledged.
    platform::SetSocketOption(client, platform::SocketOption::NoDelay, 1);
    const size_t frameBytes = kMessagesPerFrame * (ONC::kMessageHeaderSize + kBodySize);
    std::vector<uint8_t> out(frameBytes, 7);
    std::vector<uint8_t> in(frameBytes);
    for (auto _ : state) {
        platform::SendOnSocket(client, out.data(), out.size());
        size_t got = 0;
        // TCP may hand a frame over in pieces, so reads go on at got until it is whole; a read
        // that gives nothing only uses up a round.
        for (int i = 0; i < 10000 && got < frameBytes; ++i) {
            platform::SocketPollEntry e;
            e.handle = server;
            e.wantRead = true;
            platform::PollSockets(&e, 1, 1);
            const int64_t n = platform::ReceiveOnSocket(server, in.data() + got, in.size() - got);
            if (n > 0) got += static_cast<size_t>(n);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessagesPerFrame);
    platform::CloseSocketHandle(client);
    platform::CloseSocketHandle(server);
    platform::CloseSocketHandle(listener);
}
BENCHMARK(BM_BareSocketLoop)->UseRealTime();

}  // namespace
