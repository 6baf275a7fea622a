// The ball: construction, the frame, the small operations, the blob shadow and the shot's
// tint, its save and restore and its frame hash.

#include "actor/Ball.h"

#include <algorithm>
#include <cmath>

#include "Math/OrvoMath.h"
#include "Math/OrvoStack.h"
#include "actor/ActorMarker.h"
#include "actor/ActorWorld.h"
#include "actor/GroundProbe.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "match/MatchHash.h"
#include "state/GameContext.h"
#include "system/GameApp.h"

namespace {

constexpr float kIdleResetSeconds = 30.0f;
// A free ball nobody has come kApproachStep nearer to (the field player nearest to it, on the
// ground plane) for kOutOfReachSeconds, once it has been played, is out of every player's reach:
// behind a goal where the players run into its net, on something no one gets up to. It goes back
// onto its spot as a ball left lying does. A chase closes that much in well under a second; the
// items that hold players (a pull, a freeze) last up to 5 s.
constexpr float kOutOfReachSeconds = 8.0f;
constexpr float kApproachStep = 0.5f;
constexpr float kNoApproach = 1e30f;
// A free ball this far below the ground has left the stage (pushed through a wall or a net,
// with no ground beyond): it would fall for ever.
constexpr float kBelowTheStage = -3.0f;
constexpr float kArrowDistance = 5.0f;

// The frames since the ball's shadow last probed the ground.
struct CShadowProbe {
    int32_t m_Frames = 0;
};

float Gravity() {
    return SETTINGS != nullptr ? SETTINGS->GetGravity() : 0.0f;
}

const OrvoVec3 kZero(0.0f, 0.0f, 0.0f);

uint64_t HashVec(uint64_t hash, const OrvoVec3& v) {
    hash = MatchHash_Float(hash, v.x);
    hash = MatchHash_Float(hash, v.y);
    return MatchHash_Float(hash, v.z);
}

uint64_t HashRotation(uint64_t hash, const OrvoRotation& r) {
    return MatchHash_Float(HashVec(hash, r.GetAxis()), r.GetAngle());
}

// Actors enter the hash by what identifies them on every peer: their kind and, for players,
// their slot; never their address.
uint64_t HashActor(uint64_t hash, const CActor* actor) {
    if (actor == nullptr) return MatchHash_I32(hash, 0);
    hash = MatchHash_I32(hash, actor->GetType());
    if (actor->GetType() == ACTORTYPE_PLAYER)
        hash = MatchHash_I32(hash, static_cast<const CPlayer*>(actor)->GetSlot());
    return MatchHash_I32(hash, actor->m_Side);
}

}  // namespace

bool Ball_Normalise(OrvoVec3& v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    // Below this the square is no normal float, which the table cannot take.
    if (!(squared > 1e-30f) || !std::isfinite(squared)) return false;
    const float inverse = OrvoMath::InvSqrt(squared);
    v = OrvoVec3(v.x * inverse, v.y * inverse, v.z * inverse);
    return true;
}

float Ball_Length(const OrvoVec3& v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (!(squared > 1e-30f) || !std::isfinite(squared)) return 0.0f;
    return squared * OrvoMath::InvSqrt(squared);
}

float Ball_Config(int32_t id) {
    if (CGameApp* app = GameApp()) return app->GetConfigValue(id);
    const CConfigTable& table = GameConfigTable();
    const auto found = table.find(id);
    return found != table.end() ? found->second : 0.0f;
}

// ---- CBallShotTint ----

void CBallShotTint::Step() {
    if (m_pBall == nullptr) return;
    if (m_Mode == MODE_PULSE) {
        m_Counter += 3;
        m_pBall->SetTint(OrvoColor(1.0f, 1.0f, std::sin(float(m_Counter % 15) * 0.1f), 1.0f));
    } else if (m_Mode == MODE_OFF) {
        m_Counter = 0;
        m_pBall->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

// ---- CBallShadowNode ----

CBallShadowNode::CBallShadowNode(const OrvoString& effect) : CGameEffectNode(effect, false) {}

int CBallShadowNode::Update(float time, bool originOnly, bool descend) {
    const CActorWorld* world = ActorWorld();
    const CBall* ball = world != nullptr ? CBall::Of(world->GetBall()) : nullptr;
    if (ball == nullptr) return CGameEffectNode::Update(time, originOnly, descend);
    if (world->GetShadowTechnique() != 0) {
        EnableRender(false);
        return CGameEffectNode::Update(time, originOnly, descend);
    }
    EnableRender(true);
    const OrvoVec3& at = ball->m_Position;
    OrvoVec3 place(at.x, GetMatrix()[3].y, at.z);
    int32_t& frames = OrvoGameContext().Part<CShadowProbe>().m_Frames;
    if (frames >= 3) {
        frames = 0;
        OrvoSharedPtr<OrvoPhyMap> map = world->GetCollisionMap(CBall::kGroundLayer);
        OrvoSharedPtr<OrvoPhyBaseGeom> probe =
            OrvoPhyGeomCreator::CreateSegment(at, OrvoVec3(at.x, -10.0f, at.z));
        if (!map.IsNull() && !probe.IsNull()) {
            probe->UpdateMatrix(mat4_identity);
            probe->UpdateAABB();
            map->SetCollideLayer(CBall::kGroundLayer);
            OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(probe.Get());
            // Each hit between the ball and the point chosen so far moves the point up.
            OrvoVec3 chosen(at.x, -10.0f, at.z);
            for (int i = 0; !hits.IsNull() && i < hits->GetNum(); ++i) {
                const OrvoTriColResData* hit = hits->GetData(i);
                if (hit != nullptr && hit->pos.y > chosen.y && hit->pos.y <= at.y) chosen = hit->pos;
            }
            place = OrvoVec3(at.x, chosen.y + 0.05f, at.z);
        }
    } else {
        ++frames;
    }
    Identity();
    Translate(place);
    return CGameEffectNode::Update(time, originOnly, descend);
}

// ---- CBall ----

CBall::CBall(OrvoNode* parent, float radius, const OrvoString& modelName, const OrvoString& shadowEffect,
             const OrvoVec3& spawn)
    : CActor(parent, modelName, shadowEffect, nullptr, -1, OrvoString("Origin"), 3, false, 1, 3),
      m_pPitch(parent),
      m_vSpawn(spawn) {
    m_fRadius = radius;
    Rename(OrvoString("Ball"));
    m_Sphere = OrvoPhyGeomCreator::CreateSphere(radius, 0.0f);
    m_Sweep = OrvoPhyGeomCreator::CreateSegment(OrvoVec3(0.0f, radius, 0.0f), OrvoVec3(0.0f, radius, 0.0f));
    m_Contacts.reserve(kContactGrowth);
    m_SavedMatrix.Zero();
    m_PhysicsPosition = spawn + OrvoVec3(0.0f, radius, 0.0f);
    m_fMass = SETTINGS != nullptr ? SETTINGS->GetBallWeight() : 0.0f;
    m_fInertia = 0.4f * m_fMass * radius * radius;
    m_pShotTint = std::make_unique<CBallShotTint>(this);
    m_pFootArrow = new CActorMarker<CGameEffectNode>(this, OrvoString("play_ball_arrow"), false);
    m_LocalBox = OrvoAABB(OrvoVec3(-radius, 0.0f, -radius), OrvoVec3(radius, 2.0f * radius, radius));
    UpdateCollisionShapes();
    AttachOverlays();
    ShowMarker(3, true);
    if (parent != nullptr) parent->AddChild(new CBallShadowNode(OrvoString("eff_ball_shadow")));
}

CBall::~CBall() {
    m_pShotTint.reset();
    // A barrier that outlives the ball must not reach back to it.
    for (const std::vector<CBallObstacle*>* barriers : {&m_WallBarriers, &m_ItemBarriers})
        for (CBallObstacle* barrier : *barriers)
            if (barrier != nullptr) barrier->ForgetBall(this);
    m_WallBarriers.clear();
    m_ItemBarriers.clear();
    m_Contacts.clear();
    m_Colliders.clear();
    // The trail hangs under the ball; it goes while the ball is still whole, since a marker
    // tells its owner when it goes (left to the node's own teardown, it would tell a ball that
    // is no longer one).
    RemoveSuperEffect();
}

CBall* CBall::Of(CActor* actor) {
    return actor != nullptr && actor->GetType() == ACTORTYPE_BALL ? static_cast<CBall*>(actor) : nullptr;
}

const CBall* CBall::Of(const CActor* actor) {
    return actor != nullptr && actor->GetType() == ACTORTYPE_BALL ? static_cast<const CBall*>(actor)
                                                                  : nullptr;
}

uint32_t CBall::FreeBallLayers() const {
    const CActorWorld* world = World();
    return world != nullptr && world->GetModeType() == MODE_MISSION ? world->GetMissionBallCollideMask()
                                                                    : kBallLayers;
}

OrvoSharedPtr<OrvoPhyMap> CBall::Map(uint32_t layers) const {
    const CActorWorld* world = World();
    if (world == nullptr) return OrvoSharedPtr<OrvoPhyMap>();
    OrvoSharedPtr<OrvoPhyMap> map = world->GetCollisionMap(layers);
    if (!map.IsNull()) map->SetCollideLayer(layers);
    return map;
}

void CBall::ForgetMarker(const OrvoNode* node) {
    CActor::ForgetMarker(node);
    if (node != nullptr && node == m_pTrailEffect) m_pTrailEffect = nullptr;
}

// ---- The frame ----

int CBall::Update(float time, bool originOnly, bool descend) {
    if (IsMatchLive()) StepPlay(time);
    return CActor::Update(time, originOnly, descend);
}

void CBall::StepPlay(float dt) {
    CActorWorld* world = World();
    UpdatePositionFromNode();
    if (world->GetNpcList() != nullptr) {
        world->BroadcastBallEvent(-1);
        if (m_pHolder != nullptr)
            m_fIdleTime = 0.0f;
        else if (world->GetMatchPhase() != ACTOR_PHASE_HALF_TIME)
            m_fIdleTime += dt;
        if (m_fIdleTime > kIdleResetSeconds && world->GetModeType() != MODE_MISSION) ResetOnSpot();
        StepReach(dt);
    }
    if (m_pHolder == nullptr) {
        const int32_t steps = int32_t(dt * 60.0f + 0.5f);
        const uint32_t layers = FreeBallLayers();
        for (int32_t i = 0; i < steps; ++i) {
            CollideStep(layers);
            m_Colliders.clear();
            StepFlight(1.0f / 60.0f);
            CheckGoal();
        }
        // The match goes on with the ball back on its spot, as after a ball left lying.
        if (m_PhysicsPosition.y < kBelowTheStage && world->GetModeType() != MODE_MISSION) ResetOnSpot();
    } else if (m_pHolder->GetType() == ACTORTYPE_PLAYER && !IsOnBallNodeOf(m_pHolder)) {
        // A carried ball has no velocity of its own: its move is the holder's in the frame, which
        // a fast run makes longer than the ball's width.
        const OrvoVec3 before = m_PhysicsPosition;
        FollowHolder();
        CheckGoal(before);
    }
    StepAssist();
    StepTrail();
}

void CBall::StepReach(float dt) {
    const CActorWorld* world = World();
    const int32_t phase = world->GetMatchPhase();
    const CPlayerMap& players = world->GetPlayers();
    // A ball on its spot that nobody has played yet waits for its kick-off.
    if (m_pHolder != nullptr) m_bPlayedSinceReset = true;
    if (m_pHolder != nullptr || !m_bPlayedSinceReset || m_bOutOfPlay || players.empty() ||
        phase == ACTOR_PHASE_HALF_TIME || phase == ACTOR_PHASE_ENDED ||
        world->GetModeType() == MODE_MISSION) {
        m_fUnreachedTime = 0.0f;
        m_fNearestApproach = kNoApproach;
        return;
    }
    float nearest = kNoApproach;
    for (const auto& entry : players) {
        if (entry.second == nullptr) continue;
        const float dx = entry.second->m_Position.x - m_PhysicsPosition.x;
        const float dz = entry.second->m_Position.z - m_PhysicsPosition.z;
        nearest = std::min(nearest, Ball_Length(OrvoVec3(dx, 0.0f, dz)));
    }
    if (nearest < m_fNearestApproach - kApproachStep) {
        m_fNearestApproach = nearest;
        m_fUnreachedTime = 0.0f;
        return;
    }
    m_fUnreachedTime += dt;
    if (m_fUnreachedTime > kOutOfReachSeconds) ResetOnSpot();
}

void CBall::ResetOnSpot() {
    ResetState(nullptr);
    CActorWorld* world = World();
    OrvoNode* root = world != nullptr ? world->GetScreenEffectRoot() : nullptr;
    if (root == nullptr) return;
    CGameEffectNode* reset = new CGameEffectNode(OrvoString("eff_reset"), true);
    reset->Rename(OrvoString("eff_reset"));
    reset->SetStrength(80.0f);
    const float w = SETTINGS != nullptr ? float(SETTINGS->m_ScreenWidth) : 0.0f;
    const float h = SETTINGS != nullptr ? float(SETTINGS->m_ScreenHeight) : 0.0f;
    reset->Translate(w * 0.5f, -h * 0.5f, 0.0f);
    root->AddChild(reset);
}

void CBall::StepAssist() {
    if (m_pPassGiver == nullptr) return;
    const uint32_t window =
        SETTINGS != nullptr ? uint32_t(SETTINGS->GetAssistAvailibleSec()) * uint32_t(SETTINGS->GetFps()) : 0u;
    if (m_AssistCounter < window)
        ++m_AssistCounter;
    else
        m_AssistCounter = 0;
}

void CBall::StepTrail() {
    const float limit = SETTINGS != nullptr ? SETTINGS->GetBallSpeedLimit() : 0.0f;
    if (m_pTrailEffect != nullptr && Ball_Length(m_Velocity) < limit) {
        RemoveSuperEffect();
        SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    }
    if (m_pTrailEffect != nullptr && m_pShotTint != nullptr) m_pShotTint->Step();
}

void CBall::PlaceNode() {
    Identity();
    WTranslate(m_PhysicsPosition);
    Rotate(m_Orientation);
}

void CBall::SetActive(bool active) {
    CActor::SetActive(active);
    m_bOutOfPlay = !active;
}

bool CBall::IsOnBallNodeOf(const CActor* actor) const {
    const OrvoHierarchy* parent = GetParent();
    if (actor == nullptr || parent == nullptr) return false;
    // A model without the node holds the ball at its own origin.
    if (parent == actor) return true;
    // The actor's own "ball" node, not the ball's model inside it (which bears the name too).
    if (!(parent->GetName() == OrvoString("ball"))) return false;
    for (const OrvoHierarchy* up = parent->GetParent(); up != nullptr; up = up->GetParent())
        if (up == actor) return true;
    return false;
}

// ---- Small operations ----

void CBall::ClearHolder() {
    SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    EnableRender(true);
    m_pHolder = nullptr;
    m_Orientation = OrvoRotation(OrvoVec3(1.0f, 0.0f, 0.0f), 0.0f);
}

void CBall::SetKick(float power, float angleOffset, int32_t kind) {
    m_fKickPower = power;
    m_fKickAngle = angleOffset;
    m_KickKind = kind;
    m_Velocity = kZero;
}

void CBall::SetTrailEffect(const OrvoString& effect, const OrvoString& nodeName) {
    if (m_pTrailEffect != nullptr) {
        OrvoEffectNode* old = m_pTrailEffect;
        m_pTrailEffect = nullptr;
        delete old;
    }
    OrvoEffectNode* trail = new CActorMarker<OrvoEffectNode>(this, effect, false);
    trail->Rename(nodeName.IsEmpty() ? effect : nodeName);
    AddChild(trail);
    m_pTrailEffect = trail;
}

void CBall::RemoveSuperEffect() {
    if (m_pTrailEffect != nullptr) {
        ORVO_Print("=============Remove Super Effect===========\n");
        OrvoEffectNode* old = m_pTrailEffect;
        m_pTrailEffect = nullptr;
        delete old;
    }
    if (m_pShotTint != nullptr) m_pShotTint->m_Mode = CBallShotTint::MODE_OFF;
}

void CBall::KickToward(const OrvoVec3& target) {
    OrvoVec3 direction(target.x - m_Position.x, 0.0f, target.z - m_Position.z);
    Ball_Normalise(direction);
    m_KickDirection = direction;
    Launch();
}

void CBall::Stop() {
    m_Velocity = kZero;
    if (CActorWorld* world = World()) world->SetCameraTarget(world->GetLocalPlayer(), true);
    m_Spin.SetAngle(0.0f);
    m_Acceleration.y = 0.0f;
    RemoveSuperEffect();
    SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
}

void CBall::CancelFlight() {
    EndHoming();
    m_Velocity = kZero;
    RemoveSuperEffect();
    m_Spin.SetAngle(0.0f);
    SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    if (CActorWorld* world = World()) world->SetCameraTarget(world->GetLocalPlayer(), true);
}

void CBall::EndHoming() {
    if (m_pHomingTarget != nullptr) m_pHomingTarget->Marks().m_bShowBallPoint = false;
    m_pHomingTarget = nullptr;
    m_HomingMode = 0;
    m_bHomingGuard = false;
}

void CBall::ResetState(CActor* actor) {
    m_fIdleTime = 0.0f;
    m_fUnreachedTime = 0.0f;
    m_fNearestApproach = kNoApproach;
    m_bPlayedSinceReset = false;
    EnableRender(true);
    // A ball reset in a keeper's or player's hands comes back to the pitch first; left there it
    // would go wherever the hands go while it counts as free.
    if (m_pPitch != nullptr && GetParent() != m_pPitch) m_pPitch->AddChild(this);
    Identity();
    m_pHolder = nullptr;
    m_Velocity = kZero;
    m_KickDirection = kZero;
    m_WorkRotation = OrvoRotation(kZero, 0.0f);
    m_Spin = m_WorkRotation;
    m_Orientation = m_WorkRotation;
    // The target's ball point is left as it is.
    m_pHomingTarget = nullptr;
    m_pPendingTarget = nullptr;
    m_HomingMode = 0;
    m_bHomingGuard = false;
    if (m_pLastToucher != nullptr) m_pLastToucher->m_bGoalFlag = false;
    m_pLastToucher = nullptr;
    m_pPassGiver = nullptr;
    m_AssistCounter = 0;
    m_PhysicsPosition = m_vSpawn + OrvoVec3(0.0f, m_fRadius, 0.0f);
    m_Acceleration = OrvoVec3(0.0f, -Gravity(), 0.0f);
    m_Position = m_vSpawn;
    m_PrevPosition = m_vSpawn;
    m_bOutOfPlay = false;
    if (actor == nullptr) return;
    const OrvoMat4A16& m = actor->GetMatrix();
    m_PhysicsPosition = OrvoVec3(m[3].x + 0.6f * m[2].x, m[3].y + 0.6f * m[2].y, m[3].z + 0.6f * m[2].z);
    WTranslate(m_PhysicsPosition);
    DropToGround();
}

void CBall::AddCollider(CActor* actor) {
    if (actor != nullptr) m_Colliders.push_back(actor);
}

void CBall::ForgetActor(const CActor* actor) {
    if (actor == nullptr) return;
    if (m_pHolder == actor) ChangeOwner(nullptr);
    m_Colliders.erase(std::remove(m_Colliders.begin(), m_Colliders.end(), actor), m_Colliders.end());
    for (CActor** pointer :
         {&m_pHolder, &m_pLastToucher, &m_pPassGiver, &m_pPendingTarget, &m_Saved.m_pHolder,
          &m_Saved.m_pLastToucher, &m_Saved.m_pPassGiver, &m_Saved.m_pPendingTarget})
        if (*pointer == actor) *pointer = nullptr;
    if (m_pHomingTarget == actor) EndHoming();
    if (m_Saved.m_pHomingTarget == actor) m_Saved.m_pHomingTarget = nullptr;
}

void CBall::AddWallBarrier(CBallObstacle* wall) {
    if (wall != nullptr) m_WallBarriers.push_back(wall);
}

void CBall::RemoveWallBarrier(CBallObstacle* wall) {
    for (auto it = m_WallBarriers.begin(); it != m_WallBarriers.end();)
        it = *it == wall ? m_WallBarriers.erase(it) : it + 1;
}

void CBall::AddItemBarrier(CBallObstacle* barrier) {
    if (barrier != nullptr) m_ItemBarriers.push_back(barrier);
}

void CBall::RemoveItemBarrier(CBallObstacle* barrier) {
    for (auto it = m_ItemBarriers.begin(); it != m_ItemBarriers.end();)
        it = *it == barrier ? m_ItemBarriers.erase(it) : it + 1;
}

void CBall::DropToGround() {
    OrvoSharedPtr<OrvoPhyMap> map = Map(kGroundLayer);
    if (map.IsNull()) return;
    const CGroundProbe ground = Actor_ProbeGround(*map, GetMatrix()[3].ToVec3(), -10.0f, 10.0f);
    if (ground.m_bProbed) TranslateY(ground.m_fDifference);
}

void CBall::UpdateArrow() {
    if (m_pFootArrow == nullptr) return;
    const CActorWorld* world = World();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        m_pFootArrow->EnableRender(false);
        return;
    }
    // The arrow lies at the player's feet: its height is the player's own, not the ball's.
    const OrvoVec3 v(m_Position.x - local->m_vWorldPos.x, local->m_vWorldPos.y,
                     m_Position.z - local->m_vWorldPos.z);
    const float d = Ball_Length(v);
    const bool hidden = (world->GetModeType() == MODE_MISSION && world->GetMissionState() == 8) ||
                        d <= kArrowDistance || world->GetMatchPhase() == ACTOR_PHASE_ENDED;
    if (hidden) {
        m_pFootArrow->EnableRender(false);
        return;
    }
    const OrvoVec3 u(v.x / d, v.y / d, v.z / d);
    m_pFootArrow->Identity();
    m_pFootArrow->EnableRender(true);
    m_pFootArrow->Translate(local->m_vWorldPos + u * 1.2f);
    m_pFootArrow->TranslateY(0.05f);
    m_pFootArrow->RotateY(std::atan2(u.x, u.z));
}

// ---- Save and restore ----

void CBall::SaveState() {
    m_Saved = static_cast<const CBallPlay&>(*this);
    CActor::SaveState();
}

void CBall::RestoreState() {
    static_cast<CBallPlay&>(*this) = m_Saved;
    CActor::RestoreState();
}

// ---- Frame hash ----

uint64_t CBall::HashState(uint64_t hash) const {
    hash = CActor::HashState(hash);
    hash = HashActor(hash, m_pHolder);
    hash = HashActor(hash, m_pLastToucher);
    hash = HashActor(hash, m_pPassGiver);
    hash = HashActor(hash, m_pHomingTarget);
    hash = HashActor(hash, m_pPendingTarget);
    hash = MatchHash_U32(hash, m_AssistCounter);
    hash = HashRotation(hash, m_Spin);
    hash = HashRotation(hash, m_Orientation);
    hash = MatchHash_Float(hash, m_fKickPower);
    hash = MatchHash_Float(hash, m_fKickAngle);
    hash = MatchHash_I32(hash, m_KickKind);
    hash = MatchHash_I32(hash, m_HomingMode);
    hash = MatchHash_U32(hash, uint32_t(m_bHomingGuard) | uint32_t(m_bOutOfPlay) << 1);
    hash = MatchHash_Float(hash, m_fLaunchHeight);
    hash = MatchHash_Float(hash, m_fIdleTime);
    hash = MatchHash_Float(hash, m_fUnreachedTime);
    hash = MatchHash_Float(hash, m_fNearestApproach);
    hash = MatchHash_I32(hash, m_bPlayedSinceReset ? 1 : 0);
    hash = HashVec(hash, m_KickDirection);
    hash = HashVec(hash, m_PhysicsPosition);
    return MatchHash_I32(hash, int32_t(m_Colliders.size()));
}
