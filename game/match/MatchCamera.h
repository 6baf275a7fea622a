#pragma once

// The match cameras. Every camera is described by five targets (distance, pitch, height, yaw
// and a target position) that its class computes its own way: following a player from the
// side or behind, the top view, the stage's fixed points, an orbit, the goal ceremony's shots,
// a recorded camera animation. The base moves its current values a fifth of the way to the
// targets each frame (yaw the short way round), builds the view from them and fades or hides
// the listed scene objects that stand between the camera and the point it looks at. Angles are
// radians; the SETTINGS camera angles and the stage's presets are given in degrees.
//
// Kinds: 0 side, 1 tracking, 2 top, 3 ball holder, 4 ceremony, 5 stage view, 6 follow,
// 7 drift (edge scrolling), 8 orbit, 10 zoom, 11 right side, 12 animated, 13 + n the stage's
// fixed camera n.
//
// The cameras read the current match mode (its local player, ball, stage data and
// camera-animation node) and never change what decides play.

#include <cstdint>
#include <vector>

#include "kernel/scheduler.h"
#include "system/ShakeCamera.h"

class CMatchActor;
class CMatchMode;
class CMatchPlayer;
class CSceneObject;

enum EMatchCameraKind : int32_t {
    CAMERA_SIDE = 0,
    CAMERA_TRACKING = 1,
    CAMERA_TOP = 2,
    CAMERA_BALL_HOLDER = 3,
    CAMERA_CEREMONY = 4,
    CAMERA_STAGE_VIEW = 5,
    CAMERA_FOLLOW = 6,
    CAMERA_DRIFT = 7,
    CAMERA_ORBIT = 8,
    CAMERA_ZOOM = 10,
    CAMERA_RIGHT_SIDE = 11,
    CAMERA_ANIMATED = 12,
    CAMERA_STAGE_FIXED = 13,
};

class CMatchCamera : public CShakeCamera {
public:
    CMatchCamera();
    ~CMatchCamera() override;
    CMatchCamera(const CMatchCamera&) = delete;
    CMatchCamera& operator=(const CMatchCamera&) = delete;

    // UpdateView while enabled, then the engine camera's update.
    int Update(float time, bool originOnly, bool descend) override;
    int GetCameraType() const override { return GetCameraKind(); }

    virtual int32_t GetCameraKind() const = 0;
    virtual void UpdateView();
    virtual void CopyPose(const CMatchCamera& other);
    virtual float GetTargetDistance() { return m_fBaseDistance; }
    virtual float GetTargetPitch();
    virtual float GetTargetHeight();
    virtual float GetTargetYaw() { return 0.0f; }
    virtual OrvoVec3 GetTargetPosition();

    // Cleared: every occluder is drawn white and opaque again.
    void SetOccluderHandling(bool on);
    void AddOccluder(CSceneObject* object) { m_Occluders.push_back(object); }
    const std::vector<CSceneObject*>& GetOccluders() const { return m_Occluders; }
    // The local player in one of the stage's camera goal areas: the class value becomes that
    // area's home preset in the box of his own team, its away preset in the other.
    void UpdateGoalAreaZone();
    // With check set, only while following is enabled.
    void SetTarget(CMatchActor* actor, bool check = false);
    CMatchActor* GetFollowTarget() const { return m_pFollowTarget; }
    int32_t GetTargetType() const;

    // Whether blocking objects are drawn see-through (else they are hidden); the player's
    // option, kept for the whole program.
    static void SetSeeThrough(bool on);
    static bool IsSeeThrough();

    float m_fVelDistance = 0.0f;
    float m_fVelPitch = 0.0f;
    float m_fVelYaw = 0.0f;
    float m_fVelHeight = 0.0f;
    OrvoVec3 m_vVelPosition{0.0f, 0.0f, 0.0f};
    float m_fTargetDistance = 0.0f;
    float m_fTargetPitch = 0.0f;
    float m_fTargetYaw = 0.0f;
    float m_fTargetHeight = 0.0f;
    OrvoVec3 m_vTargetPosition{0.0f, 0.0f, 0.0f};
    CMatchActor* m_pFollowTarget = nullptr;
    bool m_bFollow = true;
    bool m_bEnabled = false;
    float m_fBaseDistance = 0.0f;
    bool m_bHandleOccluders = true;
    bool m_bInitialised = true;
    // Whether the camera has a view of its own yet (an update placed it, or it copied a pose).
    bool m_bPlaced = false;
    // Meaning by class: a zoom distance, a view selector, a shot index, an animation flag.
    float m_fClassValue = 0.0f;

protected:
    // The follow target's position, the origin without one.
    OrvoVec3 FollowPosition() const;
    void HandleOccluders();

    std::vector<CSceneObject*> m_Occluders;
};

// Wraps an angle difference into [-pi, pi] by one step of 2 pi.
float MatchCamera_WrapAngle(float angle);
// The side camera's yaw for the player: +pi/2 when it plays on pitch side 1 in this half, -pi/2
// otherwise (and without a player), so that the camera looks the way the player's side attacks.
float MatchCamera_SideYaw(const CMatchPlayer* player);

class CSideCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return CAMERA_SIDE; }
    float GetTargetYaw() override;
};

class CTrackingCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return CAMERA_TRACKING; }
    float GetTargetYaw() override;
};

class CTopCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return CAMERA_TOP; }
    float GetTargetDistance() override;
    float GetTargetPitch() override;
    float GetTargetHeight() override;
    float GetTargetYaw() override;
    OrvoVec3 GetTargetPosition() override { return OrvoVec3(0.0f, 0.0f, 0.0f); }
};

class CBallHolderCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return CAMERA_BALL_HOLDER; }
    float GetTargetDistance() override { return -7.0f; }
    float GetTargetPitch() override { return 0.0f; }
    float GetTargetHeight() override { return 1.0f; }
    float GetTargetYaw() override;
    OrvoVec3 GetTargetPosition() override;
};

class CCeremonyCamera : public CMatchCamera {
public:
    static constexpr int kShots = 3;
    int32_t GetCameraKind() const override { return CAMERA_CEREMONY; }
    void UpdateView() override;
    float GetTargetDistance() override { return m_Distances[Shot()]; }
    float GetTargetPitch() override { return m_Pitches[Shot()]; }
    float GetTargetHeight() override { return m_Heights[Shot()]; }
    float GetTargetYaw() override { return m_Yaws[Shot()]; }
    OrvoVec3 GetTargetPosition() override { return m_Positions[Shot()]; }

    void SetDistancePresets(float a, float b, float c);
    void SetPitchPresets(float a, float b, float c);
    void SetHeightPresets(float a, float b, float c);
    void SetYawPresets(float a, float b, float c);
    void SetPositionPresets(const OrvoVec3& a, const OrvoVec3& b, const OrvoVec3& c);
    void ResetShot() { m_fClassValue = 0.0f; }
    void ShakeShot();
    void NextShot();
    int Shot() const;

    float m_Distances[kShots] = {};
    float m_Pitches[kShots] = {};
    float m_Heights[kShots] = {};
    float m_Yaws[kShots] = {};
    OrvoVec3 m_Positions[kShots] = {OrvoVec3(0.0f, 0.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f),
                                    OrvoVec3(0.0f, 0.0f, 0.0f)};
};

class CStageViewCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return CAMERA_STAGE_VIEW; }
    float GetTargetDistance() override { return 0.0f; }
    float GetTargetPitch() override;
    float GetTargetHeight() override { return 0.0f; }
    float GetTargetYaw() override;
    OrvoVec3 GetTargetPosition() override;
};

class CFollowCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return CAMERA_FOLLOW; }
    // Class value 0: the side view's yaw; 1: the tracking yaw. Tells the mode which first.
    float GetTargetYaw() override;
};

class CDriftCamera : public CMatchCamera {
public:
    CDriftCamera();
    int32_t GetCameraKind() const override { return CAMERA_DRIFT; }
    float GetTargetPitch() override { return m_fDriftPitch; }
    float GetTargetYaw() override { return m_fDriftYaw; }
    // Moves by the drift velocity each time it is read, kept within 8 of the follow target's x
    // and 5 of its z.
    OrvoVec3 GetTargetPosition() override;

    OrvoVec3 m_vDriftVelocity{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_vDriftPosition{0.0f, 0.0f, 0.0f};
    float m_fDriftYaw = 0.0f;
    float m_fDriftPitch;
    float m_fDriftAngle;
    int32_t m_ExtentA = 0;
    int32_t m_ExtentB = 0;
};

class COrbitCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return CAMERA_ORBIT; }
    float GetTargetDistance() override { return -20.0f; }
    float GetTargetPitch() override;
    float GetTargetHeight() override { return 0.0f; }
    float GetTargetYaw() override { return m_fYaw - 0.1f; }
};

class CZoomCamera : public CMatchCamera {
public:
    CZoomCamera();
    int32_t GetCameraKind() const override { return CAMERA_ZOOM; }
    float GetTargetDistance() override { return m_fClassValue; }
    float GetTargetPitch() override;
    float GetTargetHeight() override { return 0.0f; }
    float GetTargetYaw() override { return 0.0f; }
    // Adds 0.1 to the zoom while it is -10 or less.
    void ZoomIn();
};

class CRightSideCamera : public CMatchCamera {
public:
    int32_t GetCameraKind() const override { return CAMERA_RIGHT_SIDE; }
    float GetTargetYaw() override;
};

class CAnimatedCamera : public CMatchCamera {
public:
    CAnimatedCamera();
    int32_t GetCameraKind() const override { return CAMERA_ANIMATED; }
    // The engine camera's update, then the matrix of the mode's camera-animation node when that
    // carries a camera animation (else the camera keeps its own pose); the end of its
    // animations tells the mode.
    int Update(float time, bool originOnly, bool descend) override;
    float GetTargetDistance() override { return 0.0f; }
    float GetTargetPitch() override { return 0.0f; }
    float GetTargetHeight() override { return 0.0f; }
    OrvoVec3 GetTargetPosition() override { return OrvoVec3(0.0f, 0.0f, 0.0f); }
};

class CStageFixedCamera : public CMatchCamera {
public:
    explicit CStageFixedCamera(int32_t index) : m_Index(index) {}
    int32_t GetCameraKind() const override { return CAMERA_STAGE_FIXED + m_Index; }
    float GetTargetDistance() override;
    float GetTargetPitch() override;
    float GetTargetHeight() override;
    float GetTargetYaw() override;
    OrvoVec3 GetTargetPosition() override;

private:
    int32_t m_Index;
};

// Restores the previous camera when the edge-scroll camera is current.
class CCameraReturnTask : public ORVO_CTask {
public:
    CCameraReturnTask() : ORVO_CTask(0, "Unknown") {}
    unsigned Execute(unsigned handle, unsigned time, void* data) override;
};

// Switches the current mode to camera slot 1.
class CCameraSwitchTask : public ORVO_CTask {
public:
    CCameraSwitchTask() : ORVO_CTask(0, "Unknown") {}
    unsigned Execute(unsigned handle, unsigned time, void* data) override;
};
