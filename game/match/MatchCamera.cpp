/*
 * Works out where the match cameras stand and look, once per update. An enabled CMatchCamera asks
 * its class for a target distance, pitch, height, yaw and position, eases its own values toward
 * them, applies the view and, if told to, fades or hides the occluders. The classes differ in the
 * targets they give, read from the current mode, the stage data or the settings, with fixed
 * fallbacks where these are null. m_fClassValue is one slot whose meaning changes with the class,
 * such as a goal-area preset, a shot number or an animation flag. CAnimatedCamera leaves this path
 * and copies a scene node's matrix instead.
 */
#include "match/MatchCamera.h"

#include <cmath>
#include <cstring>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoRenderState.h"
#include "Math/OrvoMath.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "match/MatchSound.h"
#include "match/SceneObjects.h"
#include "match/StageData.h"
#include "state/GameContext.h"

namespace {

constexpr float kTwoPi = OrvoMath::TWO_PI;
constexpr float kFifth = 1.0f / 5.0f;

// Whether occluders between the camera and the ball fade (or hide), for the game's every match.
struct CSeeThrough {
    bool m_bOn = true;
};

bool& SeeThrough() {
    return OrvoGameContext().Part<CSeeThrough>().m_bOn;
}

float Degrees(float degrees) {
    return degrees * OrvoMath::M_DEG2RAD;
}

CMatchMode* Mode() {
    return CMatchMode::Current();
}

const CStageData* Stage() {
    CMatchMode* mode = Mode();
    return mode != nullptr ? mode->GetStageData() : nullptr;
}

// The velocity of a value toward its target: the value lands on a target within one step of
// it, else it moves a fifth of the way each frame.
void Approach(float& current, float target, float& velocity) {
    if (std::fabs(current - target) < std::fabs(velocity)) {
        current = target;
        velocity = 0.0f;
    }
    // The caller adds the velocity afterwards. From 10 toward a still 20 the velocities run 2,
    // 1.6, 1.28 and the value 12, 13.6, 14.88. Once the value equals its target the velocity is 0,
    // so adding it changes nothing.
    if (current != target) velocity = (target - current) * 0.2f;
}

}  // namespace

// Takes off or adds a single turn, so the result lies within +-pi only for an input within +-3 pi.
// A difference of 6.0 becomes about -0.283, the short way round.
float MatchCamera_WrapAngle(float angle) {
    if (angle > OrvoMath::PI) return angle - kTwoPi;
    if (angle < -OrvoMath::PI) return angle + kTwoPi;
    return angle;
}

// Side 1 gives +90 degrees; side 0 and a null player both give -90.
float MatchCamera_SideYaw(const CMatchPlayer* player) {
    return player != nullptr && player->GetPitchSide() == 1 ? OrvoMath::HALF_PI : -OrvoMath::HALF_PI;
}

// ---- The base ----

CMatchCamera::CMatchCamera() {
    m_fBaseDistance = SETTINGS != nullptr ? SETTINGS->GetCameraDistance() : 0.0f;
    const float width = SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
    const float height = SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
    // The aspect is width over height, 800 / 600 without settings; a height of zero takes 4:3
    // rather than divide by it.
    SetAspect(height > 0.0f ? width / height : 4.0f / 3.0f);
    SetFov(40.0f);
}

CMatchCamera::~CMatchCamera() = default;

void CMatchCamera::SetSeeThrough(bool on) {
    SeeThrough() = on;
}

bool CMatchCamera::IsSeeThrough() {
    return SeeThrough();
}

int CMatchCamera::Update(float time, bool originOnly, bool descend) {
    // A disabled camera keeps its last view but still runs the node update below.
    if (m_bEnabled) UpdateView();
    return OrvoCamera::Update(time, originOnly, descend);
}

float CMatchCamera::GetTargetPitch() {
    return Degrees(SETTINGS != nullptr ? SETTINGS->GetCameraPitch() : 25.0f);
}

float CMatchCamera::GetTargetHeight() {
    return SETTINGS != nullptr ? SETTINGS->GetCameraTranY() : 0.0f;
}

OrvoVec3 CMatchCamera::GetTargetPosition() {
    return FollowPosition();
}

OrvoVec3 CMatchCamera::FollowPosition() const {
    return m_pFollowTarget != nullptr ? m_pFollowTarget->GetPosition() : OrvoVec3(0.0f, 0.0f, 0.0f);
}

// Runs in a fixed order: read the targets, derive velocities, move or jump, apply the view, then
// treat the occluders. Some target getters have side effects (CDriftCamera moves its position,
// CFollowCamera sets the view's tracking mode), so a further call to one here would not be
// neutral.
void CMatchCamera::UpdateView() {
    m_fTargetDistance = GetTargetDistance();
    m_fTargetPitch = GetTargetPitch();
    m_fTargetHeight = GetTargetHeight();
    m_fTargetYaw = GetTargetYaw();
    m_vTargetPosition = GetTargetPosition();

    Approach(m_fDistance, m_fTargetDistance, m_fVelDistance);
    Approach(m_fPitch, m_fTargetPitch, m_fVelPitch);
    Approach(m_fHeight, m_fTargetHeight, m_fVelHeight);
    // The yaw turns the short way round.
    const float yawDifference = MatchCamera_WrapAngle(m_fTargetYaw - m_fYaw);
    if (std::fabs(yawDifference) < std::fabs(m_fVelYaw)) {
        m_fYaw = m_fTargetYaw;
        m_fVelYaw = 0.0f;
    }
    // m_fYaw itself is not wrapped and may pass pi: from 3.0 toward -3.0 it climbs toward 3.283,
    // the same direction as -3.0. That is why the difference is wrapped and not the yaw.
    if (m_fYaw != m_fTargetYaw) m_fVelYaw = MatchCamera_WrapAngle(m_fTargetYaw - m_fYaw) * 0.2f;
    bool same = true;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(m_vPosition[i] - m_vTargetPosition[i]) < std::fabs(m_vVelPosition[i])) {
            m_vPosition[i] = m_vTargetPosition[i];
            m_vVelPosition[i] = 0.0f;
        }
        same = same && m_vPosition[i] == m_vTargetPosition[i];
    }
    // One axis off its target is enough to renew all three velocities; an axis already there gets
    // 0.
    if (!same)
        for (int i = 0; i < 3; ++i) m_vVelPosition[i] = (m_vTargetPosition[i] - m_vPosition[i]) * kFifth;

    // A camera that has never been placed has no view to move on from: it takes its targets at
    // once, as one marked to jump does (made current at a half's start, it would otherwise swing
    // up from the ground at the pitch's centre, the sky in view).
    if (m_bInitialised && m_bPlaced) {
        m_fDistance += m_fVelDistance;
        m_fPitch += m_fVelPitch;
        m_fHeight += m_fVelHeight;
        m_fYaw += m_fVelYaw;
        for (int i = 0; i < 3; ++i) m_vPosition[i] += m_vVelPosition[i];
    } else {
        // The velocities worked out above are not used for a jump and stay set, but the next
        // update renews or clears them before it adds them.
        m_fDistance = m_fTargetDistance;
        m_fPitch = m_fTargetPitch;
        m_fHeight = m_fTargetHeight;
        m_fYaw = m_fTargetYaw;
        m_vPosition = m_vTargetPosition;
        m_bInitialised = true;
    }
    m_bPlaced = true;
    // The view has to be applied before the occluder pass, which casts its ray from where the
    // camera now stands.
    ApplyView();
    if (m_bHandleOccluders) HandleOccluders();
}

void CMatchCamera::HandleOccluders() {
    if (m_Occluders.empty()) return;
    OrvoVec3 start(0.0f, 0.0f, 0.0f), ray(0.0f, 0.0f, 0.0f);
    if (!CaptureRay(OrvoVec2(0.5f, 0.5f), start, ray)) return;
    // Only the start of the captured ray is used. The direction is taken from there to the target
    // position, not to the eased m_vPosition, which may still lag behind it.
    OrvoVec3 d(m_vTargetPosition.x - start.x, m_vTargetPosition.y - start.y, m_vTargetPosition.z - start.z);
    const float lengthSquared = d.x * d.x + d.y * d.y + d.z * d.z;
    // Written as a negated test so that a NaN length leaves too, as does a camera standing exactly
    // on its target, which has no direction.
    if (!(lengthSquared > 0.0f)) return;
    const float inverse = OrvoMath::InvSqrt(lengthSquared);
    d = OrvoVec3(d.x * inverse, d.y * inverse, d.z * inverse);
    for (CSceneObject* occluder : m_Occluders) {
        float scale = 0.0f;
        const bool hit = occluder->WorldBox(true).RayIntersection(start, d, scale);
        // With see-through on, an occluder on the ray drops to an alpha of 0.2 and one off it
        // returns to full; with it off, rendering is switched instead.
        if (SeeThrough())
            occluder->SetColor(hit ? OrvoColor(1.0f, 1.0f, 1.0f, 0.2f) : OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
        else
            occluder->EnableRender(!hit);
    }
}

void CMatchCamera::SetOccluderHandling(bool on) {
    m_bHandleOccluders = on;
    if (on) return;
    // No later pass touches the colours once handling is off, so a faded occluder gets its full
    // alpha back here.
    for (CSceneObject* occluder : m_Occluders) occluder->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
}

void CMatchCamera::CopyPose(const CMatchCamera& other) {
    CopyView(other);
    m_fBaseDistance = other.m_fBaseDistance;
    m_bFollow = other.m_bFollow;
    // The placed flag goes along with the pose: copied as false, it makes the next UpdateView jump
    // to the targets instead of easing on from the copied view.
    m_bPlaced = other.m_bPlaced;
}

// Picks m_fClassValue from the goal area the local player stands in. Bounds count as inside, and
// where boxes overlap the lowest index wins. Outside every box the last value stays, so the view
// does not switch back merely because the player leaves.
void CMatchCamera::UpdateGoalAreaZone() {
    CMatchMode* mode = Mode();
    const CStageData* stage = Stage();
    const CMatchPlayer* player = mode != nullptr ? mode->GetLocalPlayer() : nullptr;
    if (player == nullptr || stage == nullptr) return;
    const OrvoVec3& at = player->GetPosition();
    for (int box = 0; box < kGoalAreaCount; ++box) {
        const OrvoAABB& area = stage->m_GoalAreas[box];
        bool inside = true;
        for (int i = 0; i < 3; ++i) inside = inside && at[i] >= area.GetMin()[i] && at[i] <= area.GetMax()[i];
        if (!inside) continue;
        // Box index equal to the team index takes preset 0 of that box, the other team's box
        // preset 1.
        m_fClassValue = float(stage->m_GoalAreaPresets[box][box == player->GetTeam() ? 0 : 1]);
        return;
    }
}

// With check set, a camera whose m_bFollow is off keeps its target; without it the target changes
// regardless. The pointer is read on later updates, so the actor must outlive its use here or be
// replaced first.
void CMatchCamera::SetTarget(CMatchActor* actor, bool check) {
    if (check && !m_bFollow) return;
    m_pFollowTarget = actor;
}

int32_t CMatchCamera::GetTargetType() const {
    return m_pFollowTarget != nullptr ? m_pFollowTarget->GetActorType() : ACTOR_NONE;
}

// ---- The classes ----

namespace {

// The local player's: the camera looks along the pitch the way the own team attacks, and turns
// with it at half time.
float SideYaw() {
    CMatchMode* mode = Mode();
    return MatchCamera_SideYaw(mode != nullptr ? mode->GetLocalPlayer() : nullptr);
}

float TrackingYaw(CMatchCamera& camera) {
    // The distance is negative for a camera set back from its target, hence the minus. At distance
    // -20, an x of 5 gives about 14 degrees; an x of 20 gives 45, which the limit cuts to 30.
    const float yaw = std::atan2(camera.GetTargetPosition().x, -camera.GetTargetDistance());
    const float limit = OrvoMath::PI / 6.0f;
    return std::fmin(std::fmax(yaw, -limit), limit);
}

}  // namespace

float CSideCamera::GetTargetYaw() {
    return SideYaw();
}

float CTrackingCamera::GetTargetYaw() {
    return TrackingYaw(*this);
}

// Without settings the camera looks straight down: distance -60 here and a pitch of 90 degrees
// below.
float CTopCamera::GetTargetDistance() {
    return SETTINGS != nullptr ? SETTINGS->GetCameraTopDistance() : -60.0f;
}
float CTopCamera::GetTargetPitch() {
    return Degrees(SETTINGS != nullptr ? SETTINGS->GetCameraTopPitch() : 90.0f);
}
float CTopCamera::GetTargetHeight() {
    return SETTINGS != nullptr ? SETTINGS->GetCameraTopTranY() : 0.0f;
}
float CTopCamera::GetTargetYaw() {
    return Degrees(SETTINGS != nullptr ? SETTINGS->GetCameraTopYaw() : 0.0f);
}

namespace {

CMatchActor* BallReference() {
    CMatchMode* mode = Mode();
    CMatchBall* ball = mode != nullptr ? mode->GetBall() : nullptr;
    return ball != nullptr ? ball->GetReferenceActor() : nullptr;
}

}  // namespace

float CBallHolderCamera::GetTargetYaw() {
    const CMatchActor* actor = BallReference();
    // Views the ball's reference actor from an angle fixed to its heading. The wrap matters: a
    // heading of -90 degrees gives -225, which becomes 135.
    return MatchCamera_WrapAngle((actor != nullptr ? actor->GetHeading() : 0.0f) - Degrees(135.0f));
}

OrvoVec3 CBallHolderCamera::GetTargetPosition() {
    const CMatchActor* actor = BallReference();
    return actor != nullptr ? actor->GetPosition() : OrvoVec3(0.0f, 0.0f, 0.0f);
}

int CCeremonyCamera::Shot() const {
    // NextShot adds one without a bound, so the clamp holds the last shot once the count runs past
    // it and keeps the index valid.
    const int shot = int(m_fClassValue);
    return shot < 0 ? 0 : shot >= kShots ? kShots - 1 : shot;
}

void CCeremonyCamera::UpdateView() {
    if (Shot() == 2) {
        const CMatchActor* actor = BallReference();
        // Shot 2 follows the ball's reference actor, so its position preset is overwritten on each
        // update, before the base reads the targets; without an actor it is the origin.
        m_Positions[2] = actor != nullptr ? actor->GetPosition() : OrvoVec3(0.0f, 0.0f, 0.0f);
    }
    CMatchCamera::UpdateView();
}

void CCeremonyCamera::SetDistancePresets(float a, float b, float c) {
    m_Distances[0] = a, m_Distances[1] = b, m_Distances[2] = c;
}
void CCeremonyCamera::SetPitchPresets(float a, float b, float c) {
    m_Pitches[0] = a, m_Pitches[1] = b, m_Pitches[2] = c;
}
void CCeremonyCamera::SetHeightPresets(float a, float b, float c) {
    m_Heights[0] = a, m_Heights[1] = b, m_Heights[2] = c;
}
void CCeremonyCamera::SetYawPresets(float a, float b, float c) {
    m_Yaws[0] = a, m_Yaws[1] = b, m_Yaws[2] = c;
}
void CCeremonyCamera::SetPositionPresets(const OrvoVec3& a, const OrvoVec3& b, const OrvoVec3& c) {
    m_Positions[0] = a, m_Positions[1] = b, m_Positions[2] = c;
}

void CCeremonyCamera::ShakeShot() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    // Half the frame rate, 30 at 60 frames per second, so the count scales with the rate. The
    // sequence then goes back to shot 0.
    StartShake(int32_t(fps / 2), 0.5f);
    m_fClassValue = 0.0f;
}

void CCeremonyCamera::NextShot() {
    m_fClassValue += 1.0f;
    CMatchMode* mode = Mode();
    const CMatchCamera* current = mode != nullptr ? mode->View().GetCurrentCamera() : nullptr;
    // The sound is placed at the mode's current camera, which need not be this one.
    MatchSound_Play3D("ACA_Exclamation",
                      current != nullptr ? current->GetPosition() : OrvoVec3(0.0f, 0.0f, 0.0f));
}

// The stage's view angles are used as they stand, in radians, unlike the camera presets, which
// CStageFixedCamera converts from degrees.
float CStageViewCamera::GetTargetPitch() {
    const CStageData* stage = Stage();
    return stage != nullptr ? stage->m_ViewPitch : 0.0f;
}
float CStageViewCamera::GetTargetYaw() {
    const CStageData* stage = Stage();
    return stage != nullptr ? stage->m_ViewYaw : 0.0f;
}
OrvoVec3 CStageViewCamera::GetTargetPosition() {
    const CStageData* stage = Stage();
    return stage != nullptr ? stage->m_ViewPosition : OrvoVec3(0.0f, 0.0f, 0.0f);
}

float CFollowCamera::GetTargetYaw() {
    const bool tracking = m_fClassValue == 1.0f;
    // Reading the yaw also tells the mode's view which kind of tracking is in force, so the two
    // change together.
    if (CMatchMode* mode = Mode()) mode->View().SetCameraTracking(tracking ? CAMERA_TRACKING : CAMERA_SIDE);
    return tracking ? TrackingYaw(*this) : SideYaw();
}

// The qualified call takes the base class's pitch, whatever the class overrides. Without a stage
// the extents keep their initial values.
CDriftCamera::CDriftCamera() : m_fDriftPitch(CMatchCamera::GetTargetPitch()), m_fDriftAngle(Degrees(45.0f)) {
    if (const CStageData* stage = Stage()) {
        m_ExtentA = stage->m_CameraExtentA;
        m_ExtentB = stage->m_CameraExtentB;
    }
}

// Each call moves the drift one step, so it must be called once per update to keep its speed.
OrvoVec3 CDriftCamera::GetTargetPosition() {
    for (int i = 0; i < 3; ++i) m_vDriftPosition[i] += m_vDriftVelocity[i];
    const OrvoVec3 target = FollowPosition();
    // Holds the drift within 8 units of the followed actor in x and 5 in z: with the actor at x
    // 10, a drift to 19 is cut to 18. The height is not limited.
    m_vDriftPosition.x = std::fmin(std::fmax(m_vDriftPosition.x, target.x - 8.0f), target.x + 8.0f);
    m_vDriftPosition.z = std::fmin(std::fmax(m_vDriftPosition.z, target.z - 5.0f), target.z + 5.0f);
    return m_vDriftPosition;
}

float COrbitCamera::GetTargetPitch() {
    return Degrees(30.0f);
}

CZoomCamera::CZoomCamera() {
    m_fClassValue = -25.0f;
}

float CZoomCamera::GetTargetPitch() {
    return Degrees(15.0f);
}

void CZoomCamera::ZoomIn() {
    // From -25, about 150 calls bring the value just above -10, where it stops.
    if (m_fClassValue <= -10.0f) m_fClassValue += 0.1f;
}

float CRightSideCamera::GetTargetYaw() {
    return OrvoMath::HALF_PI;
}

CAnimatedCamera::CAnimatedCamera() {
    SetFov(67.0f);
    RotateX(Degrees(35.0f));
    TranslateZ(-20.0f);
    SetRenderState(ORVORENDERSTATE_TOON,
                   uint32_t(SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(OPTION_CARTOON) : 0));
    const float outline = 0.02f;
    uint32_t bits;
    // Render states take 32-bit words, so the float's bits are copied over; a plain conversion
    // would turn 0.02 into 0.
    std::memcpy(&bits, &outline, sizeof bits);
    SetRenderState(ORVORENDERSTATE_OUTLINEWIDTH, bits);
}

// Calls OrvoCamera::Update directly, so no targets are eased here. m_fClassValue is 1 while an
// animation plays, which lets the next update tell one that has just ended from none at all.
int CAnimatedCamera::Update(float time, bool originOnly, bool descend) {
    const int result = OrvoCamera::Update(time, originOnly, descend);
    CMatchMode* mode = Mode();
    OrvoNode* node = mode != nullptr ? mode->Scene().GetCameraNull() : nullptr;
    // A camera node that carries no camera animation, and carried none that has just ended, has
    // no pose to give: the camera keeps its own, over the pitch, rather than take the node's,
    // which looks along the ground at the sky from the pitch's centre.
    if (node == nullptr || (node->GetAnimations().empty() && m_fClassValue == 0.0f)) return result;
    bool playing = false;
    for (const auto& [handle, controller] : node->GetAnimations()) {
        (void)handle;
        // One controller still running is enough; the end counts only when all have stopped.
        playing = playing || !controller->IsStop();
    }
    if (playing) {
        m_fClassValue = 1.0f;
    } else if (m_fClassValue != 0.0f) {
        // Cleared here so that the mode hears of each end once. The node's matrix is still taken
        // below in this same update.
        m_fClassValue = 0.0f;
        mode->OnCameraAnimationEnd();
    }
    SetMatrix(node->GetMatrix());
    return result;
}

namespace {

// Returns a pointer into the stage data, or null for a missing stage or an index out of range,
// which the getters below turn into zeros.
const CCameraPreset* Preset(int32_t index) {
    const CStageData* stage = Stage();
    return stage != nullptr && index >= 0 && index < kCameraPresetCount ? &stage->m_CameraPresets[index]
                                                                        : nullptr;
}

}  // namespace

float CStageFixedCamera::GetTargetDistance() {
    const CCameraPreset* preset = Preset(m_Index);
    return preset != nullptr ? preset->m_Distance : 0.0f;
}
float CStageFixedCamera::GetTargetPitch() {
    const CCameraPreset* preset = Preset(m_Index);
    return preset != nullptr ? Degrees(preset->m_Pitch) : 0.0f;
}
float CStageFixedCamera::GetTargetHeight() {
    const CCameraPreset* preset = Preset(m_Index);
    return preset != nullptr ? preset->m_Height : 0.0f;
}
float CStageFixedCamera::GetTargetYaw() {
    const CCameraPreset* preset = Preset(m_Index);
    return preset != nullptr ? Degrees(preset->m_Yaw) : 0.0f;
}
OrvoVec3 CStageFixedCamera::GetTargetPosition() {
    const CCameraPreset* preset = Preset(m_Index);
    return preset != nullptr ? preset->m_Position : OrvoVec3(0.0f, 0.0f, 0.0f);
}

// ---- Switching tasks ----

unsigned CCameraReturnTask::Execute(unsigned, unsigned, void*) {
    CMatchMode* mode = Mode();
    // Goes back only if the drift camera is still current; a camera chosen in the meantime stays.
    if (mode != nullptr && mode->View().GetCurrentCamera() != nullptr &&
        mode->View().GetCurrentCamera()->GetCameraKind() == CAMERA_DRIFT)
        mode->View().RestorePreviousCamera();
    return 0;
}

unsigned CCameraSwitchTask::Execute(unsigned, unsigned, void*) {
    // Without a current mode there is no view to switch, and the task does nothing.
    if (CMatchMode* mode = Mode()) mode->View().SwitchCamera(1, true, 1);
    return 0;
}
