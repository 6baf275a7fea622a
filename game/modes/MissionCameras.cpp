#include "modes/MissionCameras.h"

#include "Math/OrvoMath.h"
#include "Object/OrvoScene.h"
#include "data/GameSettings.h"
#include "match/MatchMode.h"

namespace {

void Put(CMatchMode& mode, int32_t slot, CMatchCamera* camera) {
    if (mode.View().m_Cameras[slot] != nullptr || mode.Scene().m_pScene == nullptr) {
        delete camera;
        return;
    }
    mode.View().m_Cameras[slot] = camera;
    camera->EnableUpdate(false);
    camera->EnableRender(false);
    mode.Scene().m_pScene->AddChild(camera);
}

}  // namespace

float CMissionHubCamera::GetTargetPitch() {
    return 30.0f * OrvoMath::M_DEG2RAD;
}

float CMissionPlayCamera::GetTargetHeight() {
    return SETTINGS != nullptr ? SETTINGS->GetCameraTranY() : 0.0f;
}

void MissionCameras_Create(CMatchMode& mode) {
    Put(mode, kMissionHubCamera, new CMissionHubCamera());
    Put(mode, kMissionPlayCamera, new CMissionPlayCamera());
}
