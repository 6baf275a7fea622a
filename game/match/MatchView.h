#pragma once

// The match view of a mode: its eighteen camera slots and the current camera, picking points
// of the pitch from the screen, scrolling the view at the screen's edges (the drift camera of
// slot 7, which a return task takes back to the previous camera), the goal view and the input
// map's basis following the current camera.
//
// Owned by its match mode, whose stage, ball, input map and local player it reads. The cameras
// themselves are nodes of the mode's scene; the slots only point at them. Main thread only.

#include <cstdint>

#include "Math/OrvoVector.h"

class CMatchCamera;
class CMatchMode;
class ORVO_CTask;
union ORVO_UEvent;

inline constexpr int kMatchCameraSlots = 18;

class CMatchView {
public:
    explicit CMatchView(CMatchMode& mode);
    ~CMatchView();
    CMatchView(const CMatchView&) = delete;
    CMatchView& operator=(const CMatchView&) = delete;

    CMatchCamera* GetCurrentCamera() const { return m_pCurrentCamera; }
    // The camera of a slot becomes the current one (the world root moves under it, the input map
    // follows it, it aims at the local player); `flag` keeps the slot left as the saved one and
    // `value` says whether the camera starts as set up. An empty slot changes nothing.
    void SwitchCamera(int32_t index, bool flag, int32_t value);
    // Every camera of the stage not yet placed (but the intro's, which its flight places) takes
    // the view of its targets on the local player, so that whichever is made current later, in
    // the middle of a frame, draws that frame from its own view and not from where it was made
    // (at the pitch's centre, looking along the ground at the sky).
    void PlaceCameras();
    void SwitchToSavedCamera(int32_t value);
    // Back from the drift camera to the one before it.
    void RestorePreviousCamera();
    // The input map's view kind, and its basis from the view of the current camera as it stands
    // (it may be turning).
    void SetCameraTracking(int32_t kind);
    void FollowCameraView();
    // The current camera follows the local player or not (another slot changes nothing); the
    // slot is answered.
    int32_t SetFollowFlag(bool value, int32_t slot);
    // The ceremony camera's shot of a goal of the stage (another camera: nothing).
    void ShowGoalView(int32_t goalIndex);

    // The pitch point under a screen point: the hit of the camera's ray on the stage's collision
    // layer 1 nearest the camera. False without a camera, a stage or a hit.
    bool PickFromScreen(const int32_t point[2], OrvoVec3& out);
    bool PickPitchPoint(const float point[2], OrvoVec3& out);
    // Where the camera's ray through a screen point meets the ground's level (y = 0), beyond the
    // pitch's edge too (the boards, behind the goals). False without a camera or when the ray
    // does not go down (the sky).
    bool PickGroundLevel(const int32_t point[2], OrvoVec3& out) const;
    // Where the screen's right and its up lie on the ground (y = 0), through the current camera:
    // the ground's way from the screen's centre to a point a tenth of the screen to its right and
    // to one a tenth above it. False without a camera or when the view does not meet the ground.
    bool GetScreenAxesOnGround(OrvoVec3& right, OrvoVec3& up) const;

    // The edge region of a cursor position (0-7, 8 none) on the screen in GUI pixels.
    int32_t GetEdgeRegion(int32_t x, int32_t y) const;
    // The eight regions' scroll velocities from the input map's basis.
    void ComputeEdgeScroll();
    // The cursor at an edge drifts the view (1).
    int32_t OnMouseMove(ORVO_UEvent* event);

    CMatchCamera* m_Cameras[kMatchCameraSlots] = {};
    CMatchCamera* m_pCurrentCamera = nullptr;
    int32_t m_CurrentCameraSlot = 0;
    int32_t m_PreviousCameraSlot = 0;
    int32_t m_SavedCameraSlot = 0;
    OrvoVec3 m_EdgeVelocities[8];
    ORVO_CTask* m_pCameraReturnTask = nullptr;

private:
    CMatchMode& m_Mode;
};
