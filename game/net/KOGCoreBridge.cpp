// Binds the client to the network core. Until the core is linked in, the game's port drops
// what it is given and reports no connection.

#include <memory>

#include "net/KOGCatalogue.h"
#include "net/KOGNetPort.h"

namespace {

class KOGDetachedPort final : public KOGNetPort {
public:
    void SetServerAddress(const char*, uint16_t) override {}
    bool Connect() override { return false; }
    uint32_t GetConnectError() override { return 0; }
    void CloseTcp() override {}
    bool OpenUdp(uint16_t) override { return false; }
    void CloseUdp() override {}
    void Send(uint16_t, const uint8_t*, uint32_t) override {}
    void SendUdp(const KOGAddress&, uint16_t, const uint8_t*, uint32_t) override {}
    void Poll() override {}
    int GetStatus() override { return KOG_STATUS_NONE; }
    void ClearStatus() override {}
    uint64_t Counter() override { return 0; }
    uint64_t Frequency() override { return 1000000; }
};

}  // namespace

std::unique_ptr<KOGNetPort> KOGCreateCorePort() {
    return std::make_unique<KOGDetachedPort>();
}

void KOGRegisterWithDispatch(KOGRowList) {}
