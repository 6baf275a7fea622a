/*
 * Supplies the two mission cameras' settings-dependent height and hub pitch, and puts one of each
 * into its entry of the mode.
 */
#include "modes/MissionCameras.h"

#include "Math/OrvoMath.h"
#include "Object/OrvoScene.h"
#include "data/GameSettings.h"
#include "match/MatchMode.h"
#include "modes/StageActors.h"

float CMissionHubCamera::GetTargetPitch() {
    return 30.0f * OrvoMath::M_DEG2RAD;
}

// Without settings the view sits at height 0.
float CMissionPlayCamera::GetTargetHeight() {
    return SETTINGS != nullptr ? SETTINGS->GetCameraTranY() : 0.0f;
}

void MissionCameras_Create(CMatchMode& mode) {
    StageBuild_PutCamera(mode, kMissionHubCamera, std::make_unique<CMissionHubCamera>());
    StageBuild_PutCamera(mode, kMissionPlayCamera, std::make_unique<CMissionPlayCamera>());
}
