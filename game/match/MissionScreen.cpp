/*
 * Picks the two mission replies out of the screen calls, turns their entry count into a block size
 * in bytes, and passes them to the one registered sink, which is not owned here.
 */
#include "match/MissionScreen.h"

#include "system/ClientScreens.h"

namespace {

CMissionReplySink* g_pReplySink = nullptr;
// The sizes of the replies' entries.
constexpr size_t kRecordEntry = 20;
// Two top entries make a block of 152 bytes.
constexpr size_t kTopEntry = 76;

}  // namespace

void MissionScreen_SetReplySink(CMissionReplySink* sink) {
    g_pReplySink = sink;
}

bool MissionScreen_TakeScreenCall(const CScreenCall& call) {
    const bool records = call.operation == SCREENOP_OnMissionResults;
    if (call.screen != SCREEN_MODE || (!records && call.operation != SCREENOP_OnMissionRecord) ||
        call.values.size() < 3)
        return false;
    const uint32_t count = uint32_t(call.values[1].number);
    const uint8_t* data = static_cast<const uint8_t*>(call.values[2].data);
    // Without a sink the reply still counts as taken: the caller gets true and the data is
    // dropped.
    if (g_pReplySink == nullptr) return true;
    // The message reader measured the block as count entries.
    if (records)
        g_pReplySink->OnMissionRecords(count, data, data != nullptr ? count * kRecordEntry : 0);
    else
        g_pReplySink->OnMissionTopRecord(int32_t(call.values[0].number), count, data,
                                         data != nullptr ? count * kTopEntry : 0);
    return true;
}
