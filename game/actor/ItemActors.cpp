/*
 * Runs the items on the pitch from throw to pick-up, trigger or expiry. Each derived Update does
 * its own work only while the match is live, testing the world's players in order, and then hands
 * over to CItemActor::Update, which counts the lifetime. An item ends by clearing m_bAlive and
 * setting m_EndState, not by deleting itself. Only the thrown item flies: its steps chain
 * Integrate, UpdateGeometry, CollideWithMap and Bounce until m_Landed is set.
 */
#include "actor/ItemActors.h"

#include <cmath>
#include <tuple>

#include "Math/OrvoMath.h"
#include "actor/Action.h"
#include "actor/ActorList.h"
#include "actor/ActorMarker.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchHash.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"

namespace {

constexpr int32_t kTrainingItem = 7001;

const int32_t kNoEmblems[kEmblemSlots] = {};

// A one-shot effect at a point under a node; nothing without the node.
void PlaceEffect(const char* name, OrvoNode* parent, const OrvoVec3& at) {
    if (parent == nullptr) return;
    CGameEffectNode* effect = new CGameEffectNode(OrvoString(name), true);
    effect->Translate(at);
    parent->AddChild(effect);
}

// Height is left out and no root is taken, so callers compare with the squared reach: 9 stands for
// 3 units.
float HorizontalSquared(const OrvoVec3& a, const OrvoVec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

OrvoVec3 WorldPosition(const OrvoNode& node) {
    const OrvoMat4A16 world = node.GetWorldMatrix();
    return OrvoVec3(world[3].x, world[3].y, world[3].z);
}

}  // namespace

// The boxes must overlap on all three axes. The comparisons are strict: spans 0 to 1 and 1 to 2
// fail at 1 > 1.
bool ItemActors_Overlap(const OrvoAABB& a, const OrvoAABB& b) {
    const OrvoVec3 &a0 = a.GetMin(), &a1 = a.GetMax(), &b0 = b.GetMin(), &b1 = b.GetMax();
    return a0.x < b1.x && a1.x > b0.x && a0.y < b1.y && a1.y > b0.y && a0.z < b1.z && a1.z > b0.z;
}

// ---- CItemActor ----

CItemActor::CItemActor(const OrvoString& model, int32_t value, int32_t lifetime, int32_t side,
                       CActor* spawner)
    : CActor(nullptr, model, OrvoString(), kNoEmblems, side, OrvoString("Origin"), 3, false, 1, -1),
      m_Landed(value),
      m_Lifetime(lifetime),
      m_pSpawner(spawner) {
    m_bItemActor = true;
    Rename(OrvoString("ItemActor"));
}

int CItemActor::Update(float time, bool originOnly, bool descend) {
    // The counter is raised before the comparison, so a lifetime of 300 ends on the 300th live
    // update. With -1 nothing is counted and the item does not expire.
    if (IsMatchLive() && m_Lifetime != -1 && ++m_FrameCounter == m_Lifetime) {
        m_bAlive = false;
        m_EndState = 0;
    }
    return CActor::Update(time, originOnly, descend);
}

void CItemActor::SnapToGround() {
    SnapPointToGround(WorldPosition(*this));
}

// End state 1 is what CItemBox::OnSpawnedRemoved counts as taken, and it keeps ~CItemPhysicsActor
// from readying the monk.
void CItemActor::Trigger() {
    m_bAlive = false;
    m_EndState = 1;
}

namespace {

// The members a save keeps of an item's life, in the item and in its saved copy alike: one list
// for both ways of the copy (a tuple of references assigns element by element, copying).
template <class State>
auto LifeState(State& x) {
    return std::tie(x.m_FrameCounter, x.m_Landed, x.m_EndState, x.m_Lifetime, x.m_pSpawner);
}

}  // namespace

void CItemActor::SaveState() {
    CActorPose::SaveState();
    LifeState(m_Saved) = LifeState(*this);
}

void CItemActor::RestoreState() {
    CActorPose::RestoreState();
    LifeState(*this) = LifeState(m_Saved);
}

// The values are chained in a fixed order, and a changed order changes the hash. The spawner stays
// out, since a pointer's value can differ between runs.
uint64_t CItemActor::HashState(uint64_t hash) const {
    hash = CActor::HashState(hash);
    for (int32_t value : {m_FrameCounter, m_Landed, m_EndState, m_Lifetime, m_ItemId})
        hash = MatchHash_I32(hash, value);
    return hash;
}

// ---- CItemPhysicsActor ----

CItemPhysicsActor::CItemPhysicsActor(const OrvoString& model, int32_t lifetime, int32_t itemId, float vx,
                                     float vy, float vz, bool landed, CActor* spawner)
    : CItemActor(model, landed ? 1 : 0, lifetime, -1, spawner) {
    m_ItemId = itemId;
    m_Geometry = OrvoPhyGeomCreator::CreateSphere(0.22f, 0.0f);
    m_Velocity = OrvoVec3(vx, vy, vz);
    m_LocalBox = OrvoAABB(OrvoVec3(-0.1f, 0.0f, -0.1f), OrvoVec3(0.1f, 0.3f, 0.1f));
}

CItemPhysicsActor::~CItemPhysicsActor() {
    // Only end state 0, an expired lifetime, counts; a taken item has 1, and one removed before
    // its end still has -1.
    if (m_ItemId != kTrainingItem || m_EndState != 0) return;
    const CActorWorld* world = World();
    const CActorList* npcs = world != nullptr ? world->GetNpcList() : nullptr;
    if (CActor* monk = npcs != nullptr ? npcs->Find("TraningMonk") : nullptr) monk->m_bReady = true;
}

int CItemPhysicsActor::Update(float time, bool originOnly, bool descend) {
    CActorWorld* world = World();
    if (IsMatchLive()) {
        UpdatePositionFromNode();
        if (m_Landed != 0) {
            // The first player who can take the item gets it and the loop stops, so it is not
            // given twice. The mission hears of it only when that player is not an AI.
            for (const auto& entry : world->GetPlayers()) {
                CPlayer* player = entry.second;
                if (!TryPickUp(player, world->GetEffectRoot())) continue;
                if (!player->m_bAI && world->GetModeType() == MODE_MISSION) world->OnMissionEvent(101, 1, 0);
                break;
            }
        } else {
            // Rounds the frame time to whole steps of 1/60 s and carries no remainder: 1/30 gives
            // 2, and 0.02 gives 1.2 and so 1. Landing ends the loop early.
            const int steps = time < 1.0f / 120.0f ? 0 : int(std::lround(time * 60.0f));
            for (int i = 0; i < steps && m_Landed == 0; ++i) {
                Integrate();
                UpdateGeometry();
                CollideWithMap();
            }
        }
    }
    return CItemActor::Update(time, originOnly, descend);
}

void CItemPhysicsActor::Integrate() {
    // Velocity is in units per step, not per second, so no time enters here. Drag of 0.01 turns a
    // speed of 0.2 into 0.198 before the acceleration is added.
    const float drag = SETTINGS != nullptr ? SETTINGS->GetAirFriction() : 0.0f;
    m_Velocity = m_Velocity * (1.0f - drag) + m_Acceleration;
    m_Position += m_Velocity;
    Identity();
    Translate(m_Position);
}

void CItemPhysicsActor::CopyMatrix() {
    m_GeometryMatrix = GetMatrix();
}

void CItemPhysicsActor::UpdateGeometry() {
    // The matrix must be copied after the move and before the collision test, or the sphere is
    // tested where it was a step ago.
    CopyMatrix();
    if (m_Geometry.IsNull()) return;
    m_Geometry->UpdateMatrix(m_GeometryMatrix);
    m_Geometry->UpdateAABB();
}

void CItemPhysicsActor::CollideWithMap() {
    const CActorWorld* world = World();
    if (world == nullptr || m_Geometry.IsNull()) return;
    const uint32_t layers =
        world->GetModeType() == MODE_MISSION ? world->GetMissionBallCollideMask() : 0xFFFFFFFFu;
    OrvoSharedPtr<OrvoPhyMap> map = world->GetCollisionMap(layers);
    if (map.IsNull()) return;
    map->SetCollideLayer(layers);
    OrvoContactGeom contacts[8];
    const int count = map->CalcCollide(m_Geometry.Get(), 8, contacts);
    OrvoVec3 sum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count && i < 8; ++i) {
        // Normals point from the item into the surface.
        const OrvoVec3& n = contacts[i].normal;
        sum -= n;
        // Each contact pushes node and m_Position out alike, so the next Integrate starts from the
        // corrected place. A floor normal of (0, -1, 0) at depth 0.05 gives a move of 0.05
        // upwards.
        const OrvoVec3 out = n * -contacts[i].depth;
        WTranslate(out);
        m_Position += out;
    }
    if (count <= 0) return;
    const float squared = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
    // Contacts from opposite sides cancel: no way out, so no bounce.
    if (!(squared > 1e-30f)) return;
    Bounce(sum * OrvoMath::InvSqrt(squared));
}

void CItemPhysicsActor::Bounce(const OrvoVec3& normal) {
    const float d = m_Velocity.x * normal.x + m_Velocity.y * normal.y + m_Velocity.z * normal.z;
    // Already moving away from the surface: reflecting would send the item back into it.
    if (d > 0.0f) return;
    // Reflects the velocity and keeps 60 % of it. Falling at 0.05 onto a flat floor, d is -0.05,
    // the reflection is 0.05 upwards, and 0.03 is left.
    m_Velocity = (m_Velocity - normal * (2.0f * d)) * kBounce;
    const float speed2 =
        m_Velocity.x * m_Velocity.x + m_Velocity.y * m_Velocity.y + m_Velocity.z * m_Velocity.z;
    // The speed after the bounce counts, so the 0.03 above comes to rest. The normal must lie
    // within about 11 degrees of upright, so an item does not settle on a steep slope or a wall.
    if (speed2 < 0.04f * 0.04f && normal.y > 0.98f) {
        m_Velocity = OrvoVec3(0.0f, 0.0f, 0.0f);
        m_Landed = 1;
    }
}

bool CItemPhysicsActor::TryPickUp(CPlayer* player, OrvoNode* effectRoot) {
    // Without an effect root the item cannot be taken at all, not merely taken without an effect.
    if (player == nullptr || effectRoot == nullptr) return false;
    if (!ItemActors_Overlap(GetWorldBox(), player->GetWorldBox())) return false;
    if (player->IsHeldItemsFull() || player->GetType() != ACTORTYPE_PLAYER ||
        (player->m_nCommandMask & 0x400u) != 0)
        return false;
    player->OnEvent(9, m_ItemId);
    PlaceEffect("eff_get_an_item", effectRoot, m_Position);
    MatchSound_Play3D("ACA_GetItem", m_Position);
    player->TakeItem(CHeldItem{m_ItemId, 3});
    Trigger();
    return true;
}

// ---- CItemTrap ----

CItemTrap::CItemTrap(const OrvoString& model, int32_t lifetime, int32_t value, CActor* spawner,
                     int32_t itemId)
    : CItemActor(model, value, lifetime, -1, spawner) {
    m_ItemId = itemId;
    m_LocalBox = OrvoAABB(OrvoVec3(-0.1f, 0.0f, -0.1f), OrvoVec3(0.1f, 0.3f, 0.1f));
}

int CItemTrap::Update(float time, bool originOnly, bool descend) {
    const CActorWorld* world = World();
    if (IsMatchLive()) {
        for (const auto& entry : world->GetPlayers()) {
            CPlayer* player = entry.second;
            if (player == nullptr || !ItemActors_Overlap(player->GetWorldBox(), GetWorldBox())) continue;
            // The trap is spent on the first player found, even one without an action to quit;
            // others touching it in the same update are not felled.
            Trigger();
            if (CAction* main = player->GetAction(0)) main->ActionQuitNext("FallOver");
            break;
        }
    }
    return CItemActor::Update(time, originOnly, descend);
}

// ---- CItemGasCloud ----

CItemGasCloud::CItemGasCloud(const OrvoString& model, int32_t lifetime, const OrvoString& effect,
                             int32_t side, int32_t value, CActor* spawner, int32_t itemId)
    : CItemActor(model, value, lifetime, side, spawner), m_CloudItemId(itemId) {
    m_pEffect = new CActorMarker<CGameEffectNode>(this, effect, false);
    AddChild(m_pEffect);
}

CItemGasCloud::~CItemGasCloud() {
    CGameEffectNode* effect = m_pEffect;
    // Cleared before the delete, so that a ForgetMarker call during it finds no match. If the node
    // went earlier this is null, which delete ignores.
    m_pEffect = nullptr;
    delete effect;
}

void CItemGasCloud::ForgetMarker(const OrvoNode* node) {
    CItemActor::ForgetMarker(node);
    // Without this the destructor would delete an effect node that has already been destroyed.
    if (node != nullptr && node == m_pEffect) m_pEffect = nullptr;
}

int CItemGasCloud::Update(float time, bool originOnly, bool descend) {
    const CActorWorld* world = World();
    if (IsMatchLive()) {
        const int32_t fps = SETTINGS != nullptr ? int32_t(SETTINGS->GetFps()) : 60;
        for (const auto& entry : world->GetPlayers()) {
            CPlayer* player = entry.second;
            if (player == nullptr || HorizontalSquared(player->m_Position, m_Position) > 9.0f) continue;
            // A player who still has this cloud's entry is passed over, so the bonus neither
            // stacks nor restarts. The loop ends after one grant, so a second player in reach is
            // served in a later update.
            if (player->m_FuryBonuses.find(m_CloudItemId) != player->m_FuryBonuses.end()) continue;
            CPlayer::CFuryBonus bonus;
            bonus.m_fAmount = player->m_Side == m_Side ? 0.1f : -0.1f;
            // Five seconds in steps: 300 at 60 frames a second.
            bonus.m_Steps = 5 * fps;
            player->m_FuryBonuses[m_CloudItemId] = bonus;
            player->ShowAttributeArrows(m_CloudItemId, 1, bonus.m_fAmount > 0.0f);
            break;
        }
    }
    return CItemActor::Update(time, originOnly, descend);
}

// ---- CFakeItemBox ----

CFakeItemBox::CFakeItemBox(const OrvoString& model, int32_t lifetime, int32_t value, CActor* spawner,
                           int32_t itemId)
    : CItemActor(model, value, lifetime, -1, spawner) {
    m_ItemId = itemId;
    m_LocalBox = OrvoAABB(OrvoVec3(-0.1f, 0.0f, -0.1f), OrvoVec3(0.1f, 0.3f, 0.1f));
}

int CFakeItemBox::Update(float time, bool originOnly, bool descend) {
    const CActorWorld* world = World();
    if (IsMatchLive()) {
        bool touched = false;
        for (const auto& entry : world->GetPlayers())
            touched = touched || (entry.second != nullptr &&
                                  ItemActors_Overlap(entry.second->GetWorldBox(), GetWorldBox()));
        // The touch is settled before anyone is felled. The blast then takes every player closer
        // than 3 units, not only the one who touched the box.
        if (touched) {
            Trigger();
            const OrvoVec3 at = WorldPosition(*this);
            for (const auto& entry : world->GetPlayers()) {
                CPlayer* player = entry.second;
                if (player == nullptr || !(HorizontalSquared(player->m_Position, at) < 9.0f)) continue;
                CAction* main = player->GetAction(0);
                CAction* fall = main != nullptr ? main->ActionQuitNext("FallOver") : nullptr;
                if (fall != nullptr) fall->SetParameter(OrvoString("jumpheight_down"));
            }
            OrvoHierarchy* parent = GetParent();
            PlaceEffect("eff_fake_item_box_boom", OrvoNode::DynamicCast(parent), at);
        }
    }
    return CItemActor::Update(time, originOnly, descend);
}
