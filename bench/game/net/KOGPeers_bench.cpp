// Peer traffic of a match over the game's own port on loopback: every frame one block of frame
// data compressed and sent to five direct peers, and one ping answered.

#include <benchmark/benchmark.h>

#include <vector>

#include "game/net/KOGTestClient.h"
#include "platform/Report.h"
#include "platform/Socket.h"

namespace {

// A client whose handlers do nothing, so that what is measured is the library's own work.
struct QuietClient : KOGClientSample {
    using KOGClientSample::KOGClientSample;
    template <class... A>
    static void Ignore(A...) {}
#define KOG_QUIET(kind, name, params, args) KOG_QUIET_##kind(name, params, args)
#define KOG_QUIET_P(name, params, args) \
    void name params override {         \
        Ignore args;                    \
    }
#define KOG_QUIET_S(name, params, args)
    KOG_CLIENT_HANDLERS(KOG_QUIET)
    KOG_SAMPLE_HANDLERS(KOG_QUIET)
#undef KOG_QUIET_S
#undef KOG_QUIET_P
#undef KOG_QUIET
};

// The five other players of a room, all behind one loopback socket that is drained as it fills.
struct PeerSink {
    platform::SocketHandle socket = platform::OpenUdpSocket();
    uint16_t port = 0;
    PeerSink() {
        platform::BindSocket(socket, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
        platform::SetNonBlocking(socket);
        platform::SocketAddressV4 address;
        platform::GetLocalSocketAddress(socket, &address);
        port = platform::NetworkToHost16(address.portNetwork);
    }
    ~PeerSink() { platform::CloseSocketHandle(socket); }
    void Drain() {
        uint8_t buffer[2048];
        bool truncated = false;
        while (platform::ReceiveFromSocket(socket, buffer, sizeof buffer, nullptr, &truncated) > 0) {
        }
    }
};

void BM_PeerTrafficPerFrame(benchmark::State& state) {
    platform::ReportSilencer quiet;
    QuietClient client(nullptr);
    client.SetUserID(1);
    KOGClientState& s = KOGClient::State();
    s.NetCore->OpenUdp(0);
    s.UdpEnabled = 1;
    s.P2PState = 3;
    PeerSink sink;
    const KOGAddress at = KOGAddress::FromHost("127.0.0.1", 16, sink.port);
    for (uint32_t id = 2; id <= 6; ++id) {
        KOGPeer& p = s.PeerMap[id];
        p.userId = id;
        p.udpCapable = 1;
        p.route = 1;
        p.local = at;
        p.internet = at;
    }
    // Two frames of six input entries, as the frame exchange batches them.
    uint8_t frames[96];
    for (size_t i = 0; i < sizeof frames; ++i) frames[i] = uint8_t(i * 7);
    std::vector<uint8_t> ping(24, 0);
    KOGPut32(&ping[0], 2);
    auto frame = [&] {
        client.SendToAllPeers(frames, sizeof frames, 1);
        KOGDispatch(KOGTransport::Udp, 0x2006, ping.data(), uint32_t(ping.size()), nullptr, &at);
        sink.Drain();
    };
    for (int i = 0; i < 50; ++i) frame();  // the kept messages and addresses come to exist
    for (auto _ : state) frame();
    state.SetItemsProcessed(int64_t(state.iterations() * 6));
    state.SetLabel("datagrams");
    s.PeerMap.clear();
}
BENCHMARK(BM_PeerTrafficPerFrame);

}  // namespace
