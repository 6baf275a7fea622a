// Feeds arbitrary bodies to the reader of every registered message: the first two input bytes
// pick the message (by its place in the three registration lists), the rest is the body.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/KOGTestClient.h"
#include "platform/Report.h"

namespace {

std::vector<const KOGMessageRow*>& Rows() {
    static std::vector<const KOGMessageRow*> rows = [] {
        std::vector<const KOGMessageRow*> r;
        for (KOGRowList list : {KOGPlatformTcpRows(), KOGPlatformUdpRows(), KOGGameTcpRows()})
            for (size_t i = 0; i < list.count; ++i) r.push_back(&list.rows[i]);
        return r;
    }();
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KOGFakePort port;
    static KOGRecordingClient client(&port);
    platform::ReportSilencer quiet;
    if (size < 2) return 0;
    const KOGMessageRow* row = Rows()[(data[0] | data[1] << 8) % Rows().size()];
    // The body in a block of its own size, so that a read past it is caught.
    std::vector<uint8_t> body(data + 2, data + size);
    KOGAddress sender;
    KOGDispatch(row->transport, row->id, body.data(), uint32_t(body.size()), nullptr, &sender);
    client.calls.clear();
    port.sent.clear();
    port.log.clear();
    if (client.m_IncomingFrames.BoxCount() > 64) client.ResetFrameSync();
    client.UnpackFramePackages();
    client.DispatchFrame();
    return 0;
}
