// Package framing: packing and unpacking a run of messages, and the cost of dispatching one
// message of a package. Packing is measured against its floor, what no framing with a checksum
// can leave out: the run copied into the output and its checksum taken, with the codec's own
// buffer and CRC on the same bytes. A package costs that, its header and its scramble more, so
// its time over the floor's ("over_floor", both timed in turn in every iteration, so that a
// machine's load weighs on both alike) is at least 1; "floor_bytes_per_second" is the floor's
// rate.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
    using Clock = std::chrono::steady_clock;
    const KOGBuffer run = MessageRun(static_cast<size_t>(state.range(0)), 64);
    ONC::PackageCodec codec;
    KOGBuffer out, copy;
    double packSeconds = 0.0, floorSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        copy.Clear();
        copy.Append(run.Data(), run.Length());
        benchmark::DoNotOptimize(ONC::PackageChecksum(copy.Data(), copy.Length()));
        const Clock::time_point floored = Clock::now();
        out.Clear();
        codec.Pack(out, run);
        benchmark::DoNotOptimize(out.Data());
        const Clock::time_point packed = Clock::now();
        const double pack = std::chrono::duration<double>(packed - floored).count();
        packSeconds += pack;
        floorSeconds += std::chrono::duration<double>(floored - start).count();
        state.SetIterationTime(pack);
    }
    const double bytes = double(state.iterations()) * run.Length();
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["floor_bytes_per_second"] = floorSeconds > 0 ? bytes / floorSeconds : 0.0;
    state.counters["over_floor"] = floorSeconds > 0 ? packSeconds / floorSeconds : 0.0;
}
BENCHMARK(BM_Pack)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10)->UseManualTime();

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
