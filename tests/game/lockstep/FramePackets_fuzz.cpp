// Peer packets into a running frame exchange of three players: each input is a run of
// (sender, length, bytes) packets, with main-thread steps between them, then the same bytes as
// one frame's data to dispatch.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "lockstep/FrameSync.h"
#include "net/KOGClient.h"
#include "support/FuzzFolder.h"
#include "support/LockstepPeers.h"

namespace {

struct NullTransport final : CFrameTransport {
    void SendToPeer(int32_t, const uint8_t*, uint32_t) override {}
    void SendToAllPeers(const uint8_t*, uint32_t, uint32_t) override {}
};

struct Host final : CFrameSyncHost, KOGRoomDataHandler {
    Host() : KOGRoomDataHandler(26) {}
    int32_t GetUserID() override { return 1001; }
    int32_t GetOwnSeat() override { return 0; }
    int32_t GetOwnSlot() override { return 0; }
    void UpdateScene() override {}
    void OnRecord(uint32_t, const uint8_t* data, uint32_t length) override {
        for (uint32_t i = 0; i < length; ++i) sum += data[i];
    }
    uint32_t sum = 0;
};

// The exchange's settings file lies in the fuzz folder, which goes with the process (the world
// itself is never destroyed).
std::string SettingsFile() {
    const orvotest::TempFolder* folder = orvotest::FuzzFolder();
    if (folder == nullptr) std::abort();
    return orvotest::WriteThreadMode(*folder, 0);
}

struct World {
    World() : sync(transport, clock, SettingsFile()) {}
    platform::FakeClock clock{1000};
    NullTransport transport;
    Host host;
    CFrameSync sync;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    CFrameSync& sync = world->sync;
    sync.Init(&world->host);
    const int32_t ids[3] = {1001, 1002, 1003};
    sync.Prepare(3, ids);
    sync.RegisterHandler(26, &world->host);
    sync.Start(0);
    size_t at = 0;
    while (at + 2 <= size) {
        const int32_t sender = 1001 + data[at] % 4;
        const size_t length = data[at + 1] * 8u + (data[at] >> 2);
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        sync.Receive(data + at, uint32_t(n), sender);
        at += n;
        world->clock.Advance(20000);
        sync.Run();
        if (n != 0 && (data[at - 1] & 1)) sync.PutInput(26, data + at - n, uint8_t(n > 255 ? 255 : n));
    }
    sync.DispatchRecord(1, data, uint32_t(size));
    sync.Finish();
    sync.Receive(data, uint32_t(size), 1002);
    sync.Run();
    sync.Stop();
    return 0;
}
