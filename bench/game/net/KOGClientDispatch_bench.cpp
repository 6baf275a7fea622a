// Dispatch of a mixed stream of server messages through the catalogue, and the allocations
// per frame of the relayed frame queues once they have grown.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/net/KOGTestClient.h"
#include "net/KOGBuffer.h"
#include "net/KOGMessage.h"
#include "net/PackageCodec.h"
#include "platform/Report.h"

namespace {
std::atomic<uint64_t> g_Allocations{0};
}  // namespace

// Counts every allocation of the program; the frees match the mallocs below.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_Allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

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

// A port that sends nowhere and keeps nothing.
struct NullPort : KOGFakePort {
    uint64_t bytes = 0;
    void Send(uint16_t, const uint8_t*, uint32_t length) override { bytes += length; }
    void SendUdp(const KOGAddress&, uint16_t, const uint8_t*, uint32_t length) override { bytes += length; }
    void Poll() override {}
    void SetServerAddress(const char*, uint16_t) override {}
};

struct Stream {
    uint16_t id;
    std::vector<uint8_t> body;
};

std::vector<Stream> MixedStream() {
    std::vector<Stream> s;
    std::vector<uint8_t> chat(76, 0);
    KOGPut32(&chat[4], 7);
    const char16_t text[] = u"good game, well played";
    for (int i = 0; text[i]; ++i) {
        chat.push_back(uint8_t(text[i]));
        chat.push_back(0);
    }
    chat.push_back(0);
    chat.push_back(0);
    s.push_back({0x303C, chat});
    std::vector<uint8_t> buy(160 + 4, 0);
    buy[16 + 137] = 2;
    s.push_back({0x8003, buy});
    s.push_back({0x202D, {1, 0, 2}});
    std::vector<uint8_t> roomData = {0, 0, 0, 0, 1, 0, 30, 1, 2, 3};
    s.push_back({0x2022, roomData});
    s.push_back({0x8061, {0, 0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0}});
    std::vector<uint8_t> members(12 + 2 * 160, 0);
    members[8] = 2;
    s.push_back({0x80CA, members});
    return s;
}

void BM_DispatchMixedStream(benchmark::State& state) {
    NullPort port;
    QuietClient client(&port);
    platform::ReportSilencer quiet;
    std::vector<Stream> stream = MixedStream();
    for (auto _ : state) {
        for (const Stream& m : stream)
            KOGDispatch(KOGTransport::Tcp, m.id, m.body.data(), uint32_t(m.body.size()), nullptr, nullptr);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * stream.size()));
    state.SetLabel("messages");
}
BENCHMARK(BM_DispatchMixedStream);

// The same stream as the server sends it: one package of the six messages, unscrambled,
// checked and unpacked by the connection's codec, each message read and handled.
void BM_UnpackAndDispatchPackage(benchmark::State& state) {
    NullPort port;
    QuietClient client(&port);
    platform::ReportSilencer quiet;
    std::vector<Stream> stream = MixedStream();
    KOGBuffer messages;
    for (const Stream& m : stream) {
        uint8_t header[12];
        ONC::MessageHeader h;
        h.messageId = m.id;
        h.size = uint32_t(12 + m.body.size());
        h.Write(header);
        messages.Append(header, 12);
        messages.Append(m.body.data(), uint32_t(m.body.size()));
    }
    ONC::PackageCodec sender, receiver;
    KOGBuffer package;
    sender.Pack(package, messages);
    KOGBuffer work;
    for (auto _ : state) {
        work.Clear();
        work.Append(package.Data(), package.Length());
        receiver.ResetIndices();
        uint32_t position = 0;
        benchmark::DoNotOptimize(receiver.UnpackTcp(work, position, nullptr));
    }
    state.SetItemsProcessed(int64_t(state.iterations() * stream.size()));
    state.SetLabel("messages");
}
BENCHMARK(BM_UnpackAndDispatchPackage);

// A relayed match: every frame one package with six players' records arrives, is unpacked,
// dispatched to a command channel and the own record is batched.
struct Channel : KOGRoomDataHandler {
    uint64_t seen = 0;
    Channel() : KOGRoomDataHandler(30) {}
    void OnRecord(uint32_t, const uint8_t*, uint32_t) override { ++seen; }
};

void BM_FrameQueuesSteadyState(benchmark::State& state) {
    NullPort port;
    QuietClient client(&port);
    client.SetServer("127.0.0.1", 1, 0, 3, 0, 0.7f);
    Channel channel;
    KOGClientSample::RegisterRoomDataHandler(&channel);
    std::vector<uint8_t> start = {0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0};
    KOGDispatch(KOGTransport::Tcp, 0x2022, start.data(), uint32_t(start.size()), nullptr, nullptr);
    std::vector<uint8_t> package = {0, 0, 0, 0, 2, 0};
    for (uint8_t p = 0; p < 6; ++p) {
        uint8_t records[] = {0, 2, 30, 6, 1, 2, 3, 4};
        package.insert(package.end(), {1, p, uint8_t(sizeof records), 0});
        package.insert(package.end(), records, records + sizeof records);
    }
    const uint8_t own[4] = {9, 9, 9, 9};
    auto frame = [&] {
        KOGDispatch(KOGTransport::Tcp, 0x2022, package.data(), uint32_t(package.size()), nullptr, nullptr);
        client.AppendRoomData(30, own, 4);
        client.UpdateFrame();
    };
    for (int i = 0; i < 200; ++i) frame();  // the queues and buffers grow to their size
    uint64_t before = g_Allocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(g_Allocations.load() - before) / double(frames ? frames : 1);
    state.counters["records"] = double(channel.seen);
}
BENCHMARK(BM_FrameQueuesSteadyState);

}  // namespace
