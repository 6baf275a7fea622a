/*
 * Builds the default record at start-up; fields not set here keep their class defaults.
 */
#include "data/MissionInfo.h"

namespace {

MissionInfo MakeNullMission() {
    MissionInfo mission;
    mission.MISSIONID = 1;
    mission.Name = kNullMissionName;
    return mission;
}

}  // namespace

const MissionInfo NULLMISSION = MakeNullMission();
