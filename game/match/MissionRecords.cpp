/*
 * Picks the current mission's record, from the table or, for mission 69, a default MissionInfo
 * with only its id set, and decides which camera scrolls.
 */
#include "match/MissionRecords.h"

#include "match/MissionTable.h"

namespace {

constexpr int32_t kFixedMission = 69;

const MissionInfo& FixedMission() {
    // Built on the first call and kept, so returned references stay valid.
    static const MissionInfo record = [] {
        MissionInfo info;
        info.MISSIONID = kFixedMission;
        return info;
    }();
    return record;
}

}  // namespace

const MissionInfo& MissionRecords_Current(const MissionTable& table, int32_t missionId) {
    return missionId == kFixedMission ? FixedMission() : table.FindById(missionId);
}

bool MissionRecords_ScrollsCamera(int32_t cameraIndex) {
    return cameraIndex == 11;
}
