// The ball's launch, its free flight in fixed 1/60 s steps with homing, and the dribble of a
// ball carried at a player's feet.

#include <cmath>

#include "Math/OrvoMath.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/GameSettings.h"

namespace {

constexpr float kDegrees = 180.0f / OrvoMath::PI;
constexpr float kRadians = OrvoMath::PI / 180.0f;
// Faster than this (units per step) a launch keeps its velocity and nothing else.
constexpr float kLaunchSpeedLimit = 100.0f;
// The configuration id of the homing gain that SteerHoming multiplies with the sine of the angle
// to the target.
constexpr int32_t kHomingRateId = 701;

// The launch table of a kick kind: elevation in degrees = config(a) x power + config(b).
void LaunchTable(int32_t kind, int32_t& a, int32_t& b) {
    // Only these four kinds have their own pair; all others, including the kinds 2, 3 and 5 that
    // Launch scales, share the default one.
    switch (kind) {
        case 1:
            a = 221;
            b = 222;
            break;
        case 6:
            a = 321;
            b = 322;
            break;
        case 7:
            a = 521;
            b = 522;
            break;
        case 8:
            a = 621;
            b = 622;
            break;
        default:
            a = 121;
            b = 122;
            break;
    }
}

// Without settings there is no gravity, and the ball keeps its vertical speed.
float Gravity() {
    return SETTINGS != nullptr ? SETTINGS->GetGravity() : 0.0f;
}

// Without settings the limit is 0, so the camera leaves the ball only when it stands still.
float CameraSpeed() {
    return SETTINGS != nullptr ? SETTINGS->GetBallSpeedCamera() : 0.0f;
}

}  // namespace

// Uses up the stored kick: direction, power and angle become velocity, spin and, for kind 7, a
// homing target. The power and angle are zeroed so that they cannot act a second time.
void CBall::Launch() {
    if (m_pHolder != nullptr && m_pHolder->GetType() == ACTORTYPE_KEEPER && IsOnBallNodeOf(m_pHolder)) {
        // A ball in the keeper's hands is not launched.
        m_fKickPower = 0.0f;
        m_fKickAngle = 0.0f;
        return;
    }
    // The heading has to be read before m_KickDirection is overwritten below. Angles count from +z
    // towards +x, so (1, 0, 0) is 90 degrees.
    const float yaw = std::atan2(m_KickDirection.x, m_KickDirection.z);
    const float power = m_fKickPower;
    m_HomingMode = 0;
    int32_t a = 0, b = 0;
    LaunchTable(m_KickKind, a, b);
    // Example: settings of 0.5 and 10 with a power of 40 give 0.5 x 40 + 10 = 30 degrees. Any
    // vertical part of the old kick direction is dropped.
    const float elevation = (Ball_Config(a) * power + Ball_Config(b)) * kRadians;
    const float heading = yaw + m_fKickAngle;
    m_KickDirection = OrvoVec3(std::cos(elevation) * std::sin(heading), std::sin(elevation),
                               std::cos(elevation) * std::cos(heading));
    if (m_KickKind == 7) {
        m_HomingMode = 1;
        // StepFlight measures the ball's rise from this height to decide when the guard and the
        // homing end.
        m_fLaunchHeight = m_PhysicsPosition.y;
        // The type check makes the static_cast valid. Any other pending actor gives a null target,
        // and SteerHoming then switches the mode off.
        m_pHomingTarget = m_pPendingTarget != nullptr && m_pPendingTarget->GetType() == ACTORTYPE_PLAYER
                              ? static_cast<CPlayer*>(m_pPendingTarget)
                              : nullptr;
        m_pPendingTarget = nullptr;
        if (m_pHomingTarget != nullptr) {
            m_pHomingTarget->Marks().m_bShowBallPoint = true;
            // Keeps contacts right after the kick from cancelling the homing in CollideStep.
            m_bHomingGuard = true;
        }
    }
    Ball_Normalise(m_KickDirection);
    // Power over mass is a speed per second, divided by 60 for one step: power 600 and mass 0.5
    // give 20 units per step. Without mass the ball gets no speed.
    const float speed = m_fMass > 0.0f ? power / m_fMass / 60.0f : 0.0f;
    m_Velocity = m_KickDirection * speed;
    // Only the velocity is reshaped: a lob turns (3, 1, 3) into (1, 2, 1). m_KickDirection stays
    // unscaled, and the spin axis below is taken from it.
    switch (m_KickKind) {
        case 2:  // a lob
            m_Velocity = OrvoVec3(m_Velocity.x / 3.0f, m_Velocity.y * 2.0f, m_Velocity.z / 3.0f);
            break;
        case 3:  // a super shot
            m_Velocity = OrvoVec3(m_Velocity.x * 3.0f, m_Velocity.y * 0.75f, m_Velocity.z * 3.0f);
            if (m_pShotTint != nullptr) m_pShotTint->m_Mode = CBallShotTint::MODE_PULSE;
            break;
        case 5:  // a shot downward
            m_Velocity = OrvoVec3(m_Velocity.x * 1.7f, -m_Velocity.y, m_Velocity.z * 1.7f);
            break;
        default:
            break;
    }
    if (Ball_Length(m_Velocity) > kLaunchSpeedLimit) return;
    const OrvoVec3& d = m_KickDirection;
    const float across = Ball_Length(OrvoVec3(d.z, 0.0f, -d.x));
    const float c = std::cos(m_fKickAngle), s = std::sin(m_fKickAngle);
    // With no kick angle the axis lies flat across the flight. The angle tilts it upright, which
    // adds side spin: direction (0, 0, 1) and 30 degrees give (0.87, 0.5, 0).
    OrvoVec3 axis(c * d.z, s * across, -c * d.x);
    Ball_Normalise(axis);
    m_WorkRotation.SetAxis(axis);
    // The spin is in degrees per step, so a power of 100 turns the ball 6 degrees each step.
    m_Spin = OrvoRotation(axis, power * 0.06f);
    m_fKickPower = 0.0f;
    m_fKickAngle = 0.0f;
    m_Acceleration.y = -Gravity();
    if (CActorWorld* world = World()) world->SetCameraTarget(this, true);
    // The first movement is made here, so position minus velocity is the launch point, which is
    // where CheckGoal begins its segment.
    m_PhysicsPosition += m_Velocity;
}

// Damping comes before gravity, and both before the move. With an air friction of 0.01 and gravity
// of 0.005, a vertical speed of 1 becomes 0.985 and the ball moves by that much. The step argument
// is not used; all amounts are per fixed step.
void CBall::StepFlight(float /*step*/) {
    const float keep = 1.0f - (SETTINGS != nullptr ? SETTINGS->GetAirFriction() : 0.0f);
    m_Velocity *= keep;
    m_Spin.SetAngle(m_Spin.GetAngle() * keep);
    m_Velocity += m_Acceleration;
    m_PhysicsPosition += m_Velocity;
    m_Orientation = m_Orientation * m_Spin;
    PlaceNode();
    const float speed = Ball_Length(m_Velocity);
    const float cameraSpeed = CameraSpeed();
    CActorWorld* world = World();
    // The camera goes back to the local player once the ball has slowed down, also when a wall or
    // a body has stopped it dead without its passing through the slow speeds first.
    if (speed <= cameraSpeed && world != nullptr) world->SetCameraTarget(world->GetLocalPlayer(), true);
    if (speed <= cameraSpeed && m_pHomingTarget != nullptr) EndHoming();
    // For a pass launched at height 0.5, contacts can end the homing once the ball is above 0.6,
    // and above 2.5 the homing ends by itself.
    const float rise = m_PhysicsPosition.y - m_fLaunchHeight;
    if (rise > 0.1f) m_bHomingGuard = false;
    if (rise > 2.0f) EndHoming();
    // Steering comes after the move, so the new heading first shows in the next step's movement.
    SteerHoming();
}

// Mode 0 releases the target and its mark, mode 1 steers, and any other value leaves everything
// alone. The target is let go here, one step after a contact has cleared the mode.
void CBall::SteerHoming() {
    if (m_HomingMode == 0) {
        if (m_pHomingTarget != nullptr) m_pHomingTarget->Marks().m_bShowBallPoint = false;
        m_pHomingTarget = nullptr;
        return;
    }
    if (m_HomingMode != 1) return;
    if (m_pHomingTarget == nullptr) {
        m_HomingMode = 0;
        return;
    }
    OrvoVec3 t(m_pHomingTarget->m_Position.x - m_Position.x, 0.0f,
               m_pHomingTarget->m_Position.z - m_Position.z);
    OrvoVec3 w(m_Velocity.x, 0.0f, m_Velocity.z);
    const float s = Ball_Length(w);
    // On the target, or without a way along the ground, there is nothing to steer.
    if (!Ball_Normalise(t) || !Ball_Normalise(w)) return;
    // For unit vectors on the ground this is the sine of the angle to the target, positive towards
    // increasing atan2(x, z). At 90 degrees a gain of 0.05 turns 0.05 radians, about 2.9 degrees.
    // With the target exactly behind, the sine is zero and the ball flies straight on.
    const float turn = (w.z * t.x - w.x * t.z) * Ball_Config(kHomingRateId);
    const float a = std::atan2(w.x, w.z) + turn;
    const OrvoVec3 candidate(std::sin(a), 0.0f, std::cos(a));
    // Prevents overshooting: if the turn would be as large as the angle to the target, the ball
    // heads straight at it. With a gain of 2 and 30 degrees to go, the turn would be 57 degrees,
    // so t is taken.
    const OrvoVec3 heading = w * t < candidate * w ? candidate : t;
    // Only the direction changes; the ground speed s and the vertical speed are kept.
    m_Velocity.x = heading.x * s;
    m_Velocity.z = heading.z * s;
}

// Sets the ball onto the holder's anchor on the ground plane and leaves its height to
// KeepOnGround. The holder's own position serves when there is no anchor.
void CBall::FollowHolder() {
    if (m_pHolder == nullptr) return;
    OrvoVec3 anchor = m_pHolder->m_Position;
    if (m_pHolder->m_pAnchor != nullptr) anchor = m_pHolder->m_pAnchor->GetWorldMatrix()[3].ToVec3();
    const OrvoVec3 d(anchor.x - m_PhysicsPosition.x, 0.0f, anchor.z - m_PhysicsPosition.z);
    m_PhysicsPosition.x += d.x;
    m_PhysicsPosition.z += d.z;
    // Never through a wall or a net: a holder pressed against one keeps the ball on his side.
    m_PhysicsPosition = StopShortOfWalls(
        OrvoVec3(m_pHolder->m_Position.x, m_PhysicsPosition.y, m_pHolder->m_Position.z), m_PhysicsPosition);
    // The rolling axis lies flat, at right angles to the movement. The distance over the radius is
    // the angle in radians: 0.1 at radius 0.2 is 0.5, about 28.6 degrees. A ball that has not
    // moved has no axis and is not turned.
    OrvoVec3 axis(d.z, 0.0f, -d.x);
    const float rolled = Ball_Length(d);
    if (m_fRadius > 0.0f && Ball_Normalise(axis))
        m_Orientation = m_Orientation * OrvoRotation(axis, rolled / m_fRadius * kDegrees);
    // No ground within reach: the ball falls, and m_Impulse grows by the acceleration each step
    // until KeepOnGround finds ground and clears it.
    if (!KeepOnGround()) {
        m_Impulse += m_Acceleration;
        m_PhysicsPosition += m_Impulse;
    }
    PlaceNode();
}

// First pushes the sphere out of the ground, then sets the ball on the surface found by a vertical
// probe. Returns true only when the height was set; after false the caller lets the ball fall.
bool CBall::KeepOnGround() {
    UpdateCollisionShapes();
    OrvoSharedPtr<OrvoPhyMap> map = Map(kGroundLayer);
    if (map.IsNull()) return false;
    // Copied before the push-out, so the probe stands at the spot where the ball was, five radii
    // up and down.
    const OrvoVec3 p = m_PhysicsPosition;
    const float reach = 5.0f * m_fRadius;
    OrvoSharedPtr<OrvoPhyBaseGeom> probe =
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(p.x, p.y + reach, p.z), OrvoVec3(p.x, p.y - reach, p.z));
    if (!m_Sphere.IsNull()) {
        OrvoContactGeom records[kCollisionRecords];
        const int count = map->CalcCollide(m_Sphere.Get(), kCollisionRecords, records);
        // Only the deepest record is applied; adding up records of the same floor would lift the
        // ball too far.
        int deepest = -1;
        for (int i = 0; i < count && i < kCollisionRecords; ++i)
            if (deepest < 0 || records[i].depth > records[deepest].depth) deepest = i;
        if (deepest >= 0) {
            // The records' normals point into the surface; out is the other way.
            m_PhysicsPosition -= records[deepest].normal * records[deepest].depth;
            m_Impulse = OrvoVec3(0.0f, 0.0f, 0.0f);
        }
    }
    if (probe.IsNull()) return false;
    probe->UpdateMatrix(mat4_identity);
    probe->UpdateAABB();
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(probe.Get());
    float best = 10.0f, ground = 0.0f;
    for (int i = 0; !hits.IsNull() && i < hits->GetNum() && i < kCollisionRecords; ++i) {
        const OrvoTriColResData* hit = hits->GetData(i);
        if (hit == nullptr) continue;
        // The smallest d belongs to the highest surface. With radius 0.2 and the ball at y = 0.2,
        // a floor at 0 gives 0.4 and a step at 0.3 gives 0.1, so the step wins. Surfaces a full
        // reach or more above this level are ignored.
        const float d = (m_PhysicsPosition.y + 0.2f) - hit->pos.y;
        if (d < best && d > -reach) {
            best = d;
            ground = hit->pos.y;
        }
    }
    // With no usable hit, best is still 10 and fails this test for any radius up to 2.
    if (!(best > -reach && best < reach)) return false;
    // The centre rests one radius above the surface, and the fall speed built up by FollowHolder
    // is cleared.
    m_PhysicsPosition.y = ground + m_fRadius;
    m_Impulse = OrvoVec3(0.0f, 0.0f, 0.0f);
    return true;
}
