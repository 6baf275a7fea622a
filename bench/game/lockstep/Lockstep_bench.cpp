// The lockstep frame exchange's two costs.
//
// InputToRemoteDispatch: the time from an input put into the own frame on one peer to its
// dispatch on another, two peers with their sender threads over UDP on loopback, against the
// physical floor measured in the same run: the loopback round trip plus one pacing frame (an
// input has to wait for the frame it goes into). Counter "ratio" is latency / floor.
//
// SixPeerFrames: six peers in one process over a link without loss or delay, on a fake clock,
// so the exchange runs as fast as it can: frames per second of real time that all six
// simulate (counter "frames").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "support/LockstepPeers.h"

namespace {

using namespace orvotest;
using Clock = std::chrono::steady_clock;

// Median loopback round trip of a small datagram between two sockets, in seconds.
double LoopbackRoundTrip() {
    platform::SocketHandle a = platform::OpenUdpSocket();
    platform::SocketHandle b = platform::OpenUdpSocket();
    platform::BindSocket(a, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
    platform::BindSocket(b, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
    platform::SocketAddressV4 addressA, addressB;
    platform::GetLocalSocketAddress(a, &addressA);
    platform::GetLocalSocketAddress(b, &addressB);
    std::vector<double> trips;
    uint8_t buffer[64] = {1};
    for (int i = 0; i < 200; ++i) {
        const auto start = Clock::now();
        platform::SendToSocket(a, addressB, buffer, 40);
        platform::SocketAddressV4 from;
        bool truncated;
        platform::SocketPollEntry entry{b, true};
        platform::PollSockets(&entry, 1, 100);
        platform::ReceiveFromSocket(b, buffer, sizeof buffer, &from, &truncated);
        platform::SendToSocket(b, addressA, buffer, 40);
        entry = platform::SocketPollEntry{a, true};
        platform::PollSockets(&entry, 1, 100);
        platform::ReceiveFromSocket(a, buffer, sizeof buffer, &from, &truncated);
        trips.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    platform::CloseSocketHandle(a);
    platform::CloseSocketHandle(b);
    std::sort(trips.begin(), trips.end());
    return trips[trips.size() / 2];
}

void BM_InputToRemoteDispatch(benchmark::State& state) {
    const double floor = LoopbackRoundTrip() + 1.0 / CFrameSync::kBaseRate;
    orvotest::TempFolder folder;
    const std::string settings = WriteThreadMode(folder, 1);
    platform::MonotonicClock clock;
    CUdpLink link;
    CPeer a(link, clock, 1001, 0, settings);
    CPeer b(link, clock, 1002, 1, settings);
    link.Attach(&a);
    link.Attach(&b);
    const std::vector<int32_t> ids = {1001, 1002};
    a.Begin(ids);
    b.Begin(ids);
    uint8_t marker = 0;
    bool seen = false;
    b.m_Tap = [&](size_t, uint32_t slot, const uint8_t* data, uint32_t length) {
        if (slot == 0 && length == 1 && data[0] == marker) seen = true;
    };
    auto pump = [&] {
        link.Deliver();
        a.m_Sync->Run();
        b.m_Sync->Run();
    };
    // Both peers run for a moment before measuring.
    for (auto end = Clock::now() + std::chrono::milliseconds(500); Clock::now() < end;) {
        pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double total = 0;
    for (auto _ : state) {
        ++marker;
        seen = false;
        const auto start = Clock::now();
        a.m_Sync->PutInput(26, &marker, 1);
        while (!seen && Clock::now() - start < std::chrono::seconds(2)) {
            pump();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const double latency = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(latency);
        total += latency;
        // A pause of a random part of a frame, so that inputs fall anywhere in a frame.
        const auto pause = Clock::now() + std::chrono::microseconds(1000 * (marker * 7 % 30));
        while (Clock::now() < pause) {
            pump();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    a.m_Sync->Stop();
    b.m_Sync->Stop();
    a.m_Sync->JoinSender();
    b.m_Sync->JoinSender();
    const double mean = total / double(state.iterations());
    state.counters["latency_ms"] = mean * 1000.0;
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["ratio"] = mean / floor;
}
BENCHMARK(BM_InputToRemoteDispatch)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_SixPeerFrames(benchmark::State& state) {
    orvotest::TempFolder folder;
    const std::string settings = WriteThreadMode(folder, 0);
    platform::FakeClock clock(1000);
    CLossyLink link(clock, 1, 0.0, 0, 0);
    std::vector<std::unique_ptr<CPeer>> peers;
    std::vector<int32_t> ids;
    for (int s = 0; s < 6; ++s) {
        peers.push_back(std::make_unique<CPeer>(link, clock, 1001 + s, s, settings));
        ids.push_back(1001 + s);
        link.Attach(peers.back().get());
    }
    for (auto& p : peers) p->Begin(ids);
    uint32_t round = 0;
    size_t before = 0;
    for (auto _ : state) {
        // One pacing frame of time: every peer cuts a frame, sends it and simulates.
        clock.Advance(1000000 / CFrameSync::kBaseRate + 1);
        link.Deliver();
        for (auto& p : peers) {
            p->Input(++round);
            p->m_Sync->Run();
        }
        link.Deliver();
        for (auto& p : peers) p->m_Sync->Run();
        if (peers[0]->m_Hashes.size() > 100000) {
            state.PauseTiming();
            before += peers[0]->m_Hashes.size();
            for (auto& p : peers) {
                p->m_Hashes.clear();
                p->m_Inputs.clear();
            }
            state.ResumeTiming();
        }
    }
    const size_t frames = before + peers[0]->m_Hashes.size();
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SixPeerFrames);

}  // namespace
