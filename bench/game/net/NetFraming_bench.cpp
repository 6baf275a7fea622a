// Package framing against its ceiling: packing and unpacking a run of messages, next to zlib's
// CRC-32 plus a copy of the same bytes (what any framing with a checksum must at least pay),
// and the cost of dispatching one message of a package.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/KOGMessage.h"
#include "net/MessageDispatch.h"
#include "net/PackageCodec.h"

namespace {

uint64_t g_bodies;

void CountTcp(const uint8_t* body, uint32_t length, ONC::ClientConnection*, const ONC::MessageHeader&,
              uint32_t) {
    g_bodies += length + (length ? body[0] : 0);
}

KOGBuffer MessageRun(size_t bytes, size_t messageSize) {
    KOGBuffer run;
    std::vector<uint8_t> body(messageSize - ONC::kMessageHeaderSize, 0x5A);
    while (run.Length() + messageSize <= bytes) {
        ONC::MessageHeader header;
        header.messageId = 0x0100;
        header.size = static_cast<uint32_t>(messageSize);
        uint8_t raw[ONC::kMessageHeaderSize];
        header.Write(raw);
        run.Append(raw, sizeof(raw));
        run.Append(body.data(), static_cast<uint32_t>(body.size()));
    }
    return run;
}

void BM_Pack(benchmark::State& state) {
    const KOGBuffer run = MessageRun(static_cast<size_t>(state.range(0)), 64);
    ONC::PackageCodec codec;
    KOGBuffer out;
    for (auto _ : state) {
        out.Clear();
        codec.Pack(out, run);
        benchmark::DoNotOptimize(out.Data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * run.Length());
}
BENCHMARK(BM_Pack)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10);

// Packages packed ahead, a batch at a time: the receiver checks each package's sequence index
// (so each is packed once and unpacked once) and undoes its scramble in place. Only the refill of
// a batch stops the clock, once per batch of about 4 MB, so the pause (which costs more than
// unpacking a small package) stays out of the figure.
class PackageBatch {
public:
    explicit PackageBatch(const KOGBuffer& run)
        : m_run(run), m_packages(std::max<size_t>(1, (4u << 20) / std::max<uint32_t>(run.Length(), 1))) {}

    KOGBuffer& Next(benchmark::State& state) {
        if (m_next == m_packages.size()) {
            state.PauseTiming();
            for (KOGBuffer& package : m_packages) {
                package.Clear();
                m_sender.Pack(package, m_run);
            }
            m_next = 0;
            state.ResumeTiming();
        }
        return m_packages[m_next++];
    }

private:
    const KOGBuffer& m_run;
    ONC::PackageCodec m_sender;
    std::vector<KOGBuffer> m_packages;
    size_t m_next = m_packages.size();
};

void BM_Unpack(benchmark::State& state) {
    ONC::MessageDispatchTable::Instance().SetTcp(0x0100, &CountTcp);
    const KOGBuffer run = MessageRun(static_cast<size_t>(state.range(0)), 64);
    PackageBatch batch(run);
    ONC::PackageCodec receiver;
    for (auto _ : state) {
        uint32_t position = 0;
        benchmark::DoNotOptimize(receiver.UnpackTcp(batch.Next(state), position, nullptr));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * run.Length());
}
BENCHMARK(BM_Unpack)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10);

// The ceiling: checksum and copy of the same bytes.
void BM_Crc32AndCopy(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> source(n, 0x5A);
    std::vector<uint8_t> target(n);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), n);
        benchmark::DoNotOptimize(crc32(0, target.data(), static_cast<uInt>(n)));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_Crc32AndCopy)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10);

// Dispatch of one message: a package of 256 small messages, timed per message.
void BM_DispatchPerMessage(benchmark::State& state) {
    ONC::MessageDispatchTable::Instance().SetTcp(0x0100, &CountTcp);
    const KOGBuffer run = MessageRun(256 * 24, 24);
    PackageBatch batch(run);
    ONC::PackageCodec receiver;
    for (auto _ : state) {
        uint32_t position = 0;
        receiver.UnpackTcp(batch.Next(state), position, nullptr);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 256);
}
BENCHMARK(BM_DispatchPerMessage);

}  // namespace
