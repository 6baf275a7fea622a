// The match cameras following their targets frame by frame: the smoothing toward the targets
// (landing within a step, the yaw the short way), each class's targets, the goal-area zone, the
// drift limits, the ceremony's shots and the objects that stand in the view.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Math/OrvoMath.h"
#include "game/match/MatchTestSupport.h"
#include "match/MatchCamera.h"
#include "match/SceneObjects.h"
#include "match/StageData.h"

namespace {

using matchtest::FakeBall;
using matchtest::FakePlayer;
using matchtest::MatchWorld;
using matchtest::TestMode;

constexpr float kPi = OrvoMath::PI;

class CameraStage : public ::testing::Test {
protected:
    CameraStage() : mode(MODE_NORMAL) {
        mode.m_Players[0] = &self;
        mode.m_pBall = &ball;
    }
    template <class Camera>
    std::unique_ptr<Camera> Make() {
        auto camera = std::make_unique<Camera>();
        camera->m_bEnabled = true;
        camera->SetTarget(&self);
        return camera;
    }
    static void Frames(CMatchCamera& camera, int n) {
        for (int i = 0; i < n; ++i) camera.Update(1.0f / 60.0f, false, true);
    }

    MatchWorld world{MODE_NORMAL};
    TestMode mode;
    FakePlayer self{"self"};
    FakeBall ball;
};

TEST_F(CameraStage, AFollowingCameraClosesOnItsTargetAFifthAtATime) {
    auto camera = Make<CSideCamera>();
    self.Place(10, 0, 5);
    camera->m_bInitialised = false;
    Frames(*camera, 1);  // the first update jumps to the targets
    EXPECT_EQ(camera->m_vPosition, OrvoVec3(10, 0, 5));
    EXPECT_FLOAT_EQ(camera->m_fYaw, -kPi / 2);  // the side view of team 0
    EXPECT_FLOAT_EQ(camera->m_fPitch, 25.0f * OrvoMath::M_DEG2RAD);
    EXPECT_FLOAT_EQ(camera->m_fDistance, SETTINGS->cameraDistance);
    self.Place(15, 0, 5);
    Frames(*camera, 1);
    EXPECT_FLOAT_EQ(camera->m_vPosition.x, 11.0f);
    Frames(*camera, 60);
    EXPECT_NEAR(camera->m_vPosition.x, 15.0f, 1e-3f);
    // The node stands where the view values place it: distance along its own axis from the point.
    const OrvoVec3 at = camera->GetPosition();
    const float d = std::sqrt((at.x - 15) * (at.x - 15) + at.y * at.y + (at.z - 5) * (at.z - 5));
    EXPECT_NEAR(d, std::fabs(SETTINGS->cameraDistance), 1e-2f);
    // Team 1 looks from the other side; the right-side camera always from +90 degrees.
    self.m_Team = 1;
    EXPECT_FLOAT_EQ(camera->GetTargetYaw(), kPi / 2);
    EXPECT_FLOAT_EQ(Make<CRightSideCamera>()->GetTargetYaw(), kPi / 2);
}

// A camera made current for the first time (a half's start switches to the side view with its
// keep flag set) has no view to move on from: its first update puts it on its targets. It once
// swung up from the ground at the pitch's centre, the sky filling the half's first frame.
TEST_F(CameraStage, ACameraNeverPlacedTakesItsTargetsAtOnce) {
    auto camera = Make<CTopCamera>();
    camera->m_bInitialised = true;
    Frames(*camera, 1);
    EXPECT_FLOAT_EQ(camera->m_fDistance, SETTINGS->cameraTopDistance);
    EXPECT_FLOAT_EQ(camera->m_fPitch, SETTINGS->cameraTopPitch * OrvoMath::M_DEG2RAD);
    // Placed, it moves on from there.
    SETTINGS->cameraTopDistance -= 100.0f;
    Frames(*camera, 1);
    EXPECT_FLOAT_EQ(camera->m_fDistance, SETTINGS->cameraTopDistance + 100.0f - 20.0f);
}

TEST_F(CameraStage, AValueWithinOneStepLandsAndTheYawTurnsTheShortWay) {
    auto camera = Make<CTopCamera>();
    SETTINGS->cameraTopYaw = 350.0f;
    camera->m_fYaw = 0.0f;
    camera->m_fDistance = SETTINGS->cameraTopDistance - 0.05f;
    camera->m_fVelDistance = 0.1f;  // a step larger than the way left
    camera->m_bPlaced = true;       // its values are a view to move on from
    Frames(*camera, 1);
    EXPECT_FLOAT_EQ(camera->m_fDistance, SETTINGS->cameraTopDistance);
    EXPECT_FLOAT_EQ(camera->m_fVelDistance, 0.0f);
    EXPECT_LT(camera->m_fYaw, 0.0f);  // -10 degrees is the short way to 350
    EXPECT_NEAR(camera->m_fYaw, -10.0f * OrvoMath::M_DEG2RAD * 0.2f, 1e-5f);
    // With the position on its target the position velocity stays zero.
    EXPECT_EQ(camera->m_vPosition, OrvoVec3(0, 0, 0));
    EXPECT_EQ(camera->m_vVelPosition, OrvoVec3(0, 0, 0));
    Frames(*camera, 200);
    EXPECT_NEAR(MatchCamera_WrapAngle(camera->m_fYaw - 350.0f * OrvoMath::M_DEG2RAD), 0.0f, 1e-4f);
    // A disabled camera keeps its values.
    camera->m_bEnabled = false;
    const float pitch = camera->m_fPitch;
    SETTINGS->cameraTopPitch = 10.0f;
    Frames(*camera, 3);
    EXPECT_FLOAT_EQ(camera->m_fPitch, pitch);
}

TEST_F(CameraStage, TheTrackingYawFollowsTheTargetAcrossWithinItsLimits) {
    auto camera = Make<CTrackingCamera>();
    self.Place(0, 0, 0);
    EXPECT_FLOAT_EQ(camera->GetTargetYaw(), 0.0f);
    self.Place(100, 0, 0);
    EXPECT_FLOAT_EQ(camera->GetTargetYaw(), kPi / 6);
    self.Place(-100, 0, 0);
    EXPECT_FLOAT_EQ(camera->GetTargetYaw(), -kPi / 6);
    // The follow camera chooses by its class value and tells the mode which view it uses.
    auto follow = Make<CFollowCamera>();
    EXPECT_FLOAT_EQ(follow->GetTargetYaw(), -kPi / 2);
    follow->m_fClassValue = 1.0f;
    EXPECT_FLOAT_EQ(follow->GetTargetYaw(), -kPi / 6);
}

TEST_F(CameraStage, ZoomAndZoneCamerasTakeTheirValuesFromTheStage) {
    auto zoom = Make<CZoomCamera>();
    EXPECT_FLOAT_EQ(zoom->GetTargetDistance(), -25.0f);
    int calls = 0;
    while (zoom->GetTargetDistance() <= -10.0f && calls < 1000) {
        zoom->ZoomIn();
        ++calls;
    }
    EXPECT_GE(calls, 150);  // 150 steps of 0.1, give or take the float sum
    EXPECT_LE(calls, 151);
    const float passed = zoom->GetTargetDistance();
    zoom->ZoomIn();
    EXPECT_FLOAT_EQ(zoom->GetTargetDistance(), passed);

    CStageSetup setup;
    setup.m_ChannelId = 2;
    mode.m_pStageData = std::make_unique<CStageData>(setup);
    mode.m_pStageData->m_GoalAreas[1] = OrvoAABB(OrvoVec3(14, 0, -8), OrvoVec3(20, 3, 8));
    mode.m_pStageData->m_GoalAreaPresets[1][0] = 4;
    mode.m_pStageData->m_GoalAreaPresets[1][1] = 2;
    auto follow = Make<CFollowCamera>();
    self.Place(14, 0, 8);  // on the boundary: inside
    follow->UpdateGoalAreaZone();
    EXPECT_FLOAT_EQ(follow->m_fClassValue, 2.0f);  // the other team's box: its away preset
    self.m_Team = 1;
    follow->UpdateGoalAreaZone();
    EXPECT_FLOAT_EQ(follow->m_fClassValue, 4.0f);
    self.Place(5, 0, 5);
    follow->m_fClassValue = 9.0f;
    follow->UpdateGoalAreaZone();
    EXPECT_FLOAT_EQ(follow->m_fClassValue, 9.0f);

    CCameraPreset& preset = mode.m_pStageData->m_CameraPresets[1];
    preset.m_Yaw = 90.0f;
    preset.m_Distance = -15.0f;
    preset.m_Position = OrvoVec3(-20, 0, 0);
    CStageFixedCamera fixed(1);
    EXPECT_EQ(fixed.GetCameraKind(), CAMERA_STAGE_FIXED + 1);
    EXPECT_FLOAT_EQ(fixed.GetTargetYaw(), kPi / 2);
    EXPECT_FLOAT_EQ(fixed.GetTargetDistance(), -15.0f);
    EXPECT_EQ(fixed.GetTargetPosition(), OrvoVec3(-20, 0, 0));
    EXPECT_FLOAT_EQ(CStageFixedCamera(7).GetTargetDistance(), 0.0f);
}

TEST_F(CameraStage, TheDriftCameraStaysNearItsTargetAndTheBallHolderViewTurnsBehindIt) {
    auto drift = Make<CDriftCamera>();
    self.Place(0, 0, 0);
    drift->m_vDriftVelocity = OrvoVec3(1, 0.5f, 1);
    for (int i = 0; i < 20; ++i) drift->GetTargetPosition();
    EXPECT_EQ(drift->GetTargetPosition(), OrvoVec3(8, 10.5f, 5));

    FakePlayer holder("holder");
    holder.Place(2, 0, 3);
    holder.m_Heading = -kPi / 2;
    ball.m_pReference = &holder;
    CBallHolderCamera view;
    EXPECT_EQ(view.GetTargetPosition(), OrvoVec3(2, 0, 3));
    EXPECT_NEAR(view.GetTargetYaw(), MatchCamera_WrapAngle(-kPi / 2 - 135.0f * OrvoMath::M_DEG2RAD), 1e-5f);
    EXPECT_GT(view.GetTargetYaw(), 0.0f);  // -225 degrees comes back as +135
    ball.m_pReference = nullptr;
    EXPECT_EQ(view.GetTargetPosition(), OrvoVec3(0, 0, 0));
}

TEST_F(CameraStage, TheCeremonyTakesItsShotsAndFollowsTheBallsPlayerInTheLast) {
    auto ceremony = Make<CCeremonyCamera>();
    ceremony->SetDistancePresets(-8, -10, -5);
    ceremony->SetPositionPresets(OrvoVec3(1, 0, 0), OrvoVec3(2, 0, 0), OrvoVec3(3, 0, 0));
    EXPECT_FLOAT_EQ(ceremony->GetTargetDistance(), -8.0f);
    ceremony->NextShot();
    ceremony->NextShot();
    EXPECT_EQ(ceremony->Shot(), 2);
    FakePlayer scorer("scorer");
    scorer.Place(7, 0, 7);
    ball.m_pReference = &scorer;
    Frames(*ceremony, 1);
    EXPECT_EQ(ceremony->m_Positions[2], OrvoVec3(7, 0, 7));
    ceremony->NextShot();
    EXPECT_EQ(ceremony->Shot(), 2);  // there are only three
    ceremony->ShakeShot();
    EXPECT_EQ(ceremony->Shot(), 0);
    EXPECT_EQ(ceremony->m_iShakeFrame, int32_t(SETTINGS->GetFps() / 2));
    EXPECT_FLOAT_EQ(ceremony->m_fShakeAmplitude, 0.5f);
}

TEST_F(CameraStage, ObjectsBetweenTheCameraAndItsPointFadeAndComeBack) {
    OrvoNode scene;
    TestMode mission(MODE_MISSION);
    auto camera = Make<CTopCamera>();
    CSceneNodeInfo info;
    info.m_Name = "roof";
    info.m_BoxMin = "-2 -1 -2";
    info.m_BoxMax = "2 1 2";
    CSceneScriptObject* roof = new CSceneScriptObject(&scene, nullptr, info);
    roof->Translate(0.0f, 30.0f, 0.0f);
    info.m_Name = "aside";
    CSceneScriptObject* aside = new CSceneScriptObject(&scene, nullptr, info);
    aside->Translate(20.0f, 30.0f, 0.0f);
    camera->AddOccluder(roof);
    camera->AddOccluder(aside);
    camera->m_bInitialised = false;
    Frames(*camera, 2);
    EXPECT_FLOAT_EQ(roof->GetColor().a, 0.2f);  // in the way of the view: see-through
    EXPECT_FLOAT_EQ(aside->GetColor().a, 1.0f);
    CMatchCamera::SetSeeThrough(false);
    Frames(*camera, 1);
    EXPECT_FALSE(roof->IsRender());  // hidden instead
    EXPECT_TRUE(aside->IsRender());
    CMatchCamera::SetSeeThrough(true);
    camera->SetOccluderHandling(false);
    EXPECT_FLOAT_EQ(roof->GetColor().a, 1.0f);
    EXPECT_EQ(camera->GetOccluders().size(), 2u);
}

TEST_F(CameraStage, TheAnimatedCameraTellsTheModeOnceItsAnimationHasEnded) {
    CAnimatedCamera camera;
    EXPECT_FLOAT_EQ(camera.GetFov(), 67.0f);
    auto* cameraNull = new CTrackedNode<OrvoNode>(&mode.Scene().m_pCameraNull, OrvoString("camera_Null"));
    cameraNull->Translate(1.0f, 2.0f, 3.0f);
    camera.m_fClassValue = 1.0f;
    camera.Update(1.0f / 60.0f, false, true);
    EXPECT_EQ(mode.m_AnimationEnds, 1);
    EXPECT_FLOAT_EQ(camera.m_fClassValue, 0.0f);
    EXPECT_EQ(camera.GetPosition(), OrvoVec3(1, 2, 3));
    camera.Update(1.0f / 60.0f, false, true);
    EXPECT_EQ(mode.m_AnimationEnds, 1);
    delete cameraNull;
    EXPECT_EQ(mode.Scene().m_pCameraNull, nullptr);
}

// A match without a camera flight (no animation on the camera node): the intro camera keeps its
// own pose, 20 back and looking down on the pitch, where it once took the bare node's and showed
// the sky from the middle of the pitch.
TEST_F(CameraStage, WithoutAFlightTheAnimatedCameraKeepsItsPoseOverThePitch) {
    CAnimatedCamera camera;
    const OrvoMat4A16 own = camera.GetMatrix();
    auto* cameraNull = new CTrackedNode<OrvoNode>(&mode.Scene().m_pCameraNull, OrvoString("camera_Null"));
    camera.Update(1.0f / 60.0f, false, true);
    camera.Update(1.0f / 60.0f, false, true);
    EXPECT_EQ(mode.m_AnimationEnds, 0);
    const OrvoMat4A16 kept = camera.GetMatrix();
    for (int row = 0; row < 4; ++row) EXPECT_EQ(kept[row], own[row]) << row;
    EXPECT_NE(camera.GetPosition(), cameraNull->GetPosition());
    delete cameraNull;
}

}  // namespace
