#pragma once

// The mission mode's two cameras: the hub view (kind 8), a fixed distance and pitch over the
// local player beside the coach, and the play view (kind 11), the camera's own distance at the
// settings' camera height. Both follow their target as the common cameras do; only their
// distance, pitch and height differ.

#include "match/MatchCamera.h"

// Their kinds, which are also their camera entries.
inline constexpr int32_t kMissionHubCamera = 8;
inline constexpr int32_t kMissionPlayCamera = 11;

class CMissionHubCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return kMissionHubCamera; }
    float GetTargetDistance() override { return -20.0f; }
    float GetTargetPitch() override;
    float GetTargetHeight() override { return 0.0f; }
};

class CMissionPlayCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return kMissionPlayCamera; }
    float GetTargetDistance() override { return m_fBaseDistance; }
    float GetTargetHeight() override;
};

// The mission cameras into the mode's camera entries 8 and 11 (an entry that holds a camera is
// left as it is), under the match scene, which owns them.
class CMatchMode;
void MissionCameras_Create(CMatchMode& mode);
