// Replay files as the replay browser meets them: a header and an info record read from any
// bytes never read past them, and a record is either read whole or left cleared.

#include <cstdint>
#include <cstdlib>

#include "gui/progress/ReplayEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CReplayHeaderFields header;
    CReplayInfoRecord info;
    info.m_Bytes.fill(0xEE);
    const bool read = ReplayEntry_ReadBytes(data, size, header, info);
    if (!read) {
        // A refused header leaves the record untouched; a damaged section leaves it cleared.
        bool untouched = true, cleared = true;
        for (uint8_t b : info.m_Bytes) {
            untouched = untouched && b == 0xEE;
            cleared = cleared && b == 0;
        }
        if (!untouched && !cleared) std::abort();
        return 0;
    }
    if (size < kReplayHeaderBytes) std::abort();
    info.Text(CReplayInfoRecord::TITLE);
    info.Description();
    info.MapId();
    return 0;
}
