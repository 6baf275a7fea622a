// Lengths and directions go through the engine's table-based reciprocal square root.

#include "actor/PlayerBody.h"

#include <cmath>

#include "Math/OrvoMath.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "system/FollowEffectNode.h"
#include "system/GameEffectNode.h"

namespace {

// Keeps a player out of the walls and on the ground. StepCollision runs the chain: the body shapes
// are placed from the player's world matrix, wall contacts become queued impulses, their sum moves
// the player, and SnapToGround settles the height. FollowGround is a second way to the ground that
// can also let the player fall; it shares m_nGroundTick with SnapToGround, and both end in
// LayGroundMarkers. SegmentHitsBody stands apart: it reads just the player's position and the body
// radius, so it needs no placed shapes.
constexpr uint32_t kGroundLayer = 1;
constexpr uint32_t kWallLayer = 2;
// Two unit directions whose dot product comes this near 1 are one direction (rounding of the
// normalisation would otherwise keep both).
constexpr float kSameDirection = 1.0f - 1e-5f;

OrvoVec3 Translation(const OrvoMat4A16& m) {
    return OrvoVec3(m[3].x, m[3].y, m[3].z);
}

// The bounds follow from the matrix, so the matrix goes in first. A null geometry is skipped,
// which lets callers pass a missing shape.
void PlaceTransform(OrvoPhyBaseGeom* geom, const OrvoMat4A16& transform) {
    if (geom == nullptr) return;
    geom->UpdateMatrix(transform);
    geom->UpdateAABB();
}

// Both ends are already world coordinates, hence the identity matrix; placing it still matters
// because that sets the bounds.
OrvoSharedPtr<OrvoPhyBaseGeom> Segment(const OrvoVec3& a, const OrvoVec3& b) {
    OrvoSharedPtr<OrvoPhyBaseGeom> segment = OrvoPhyGeomCreator::CreateSegment(a, b);
    PlaceTransform(segment.Get(), mat4_identity);
    return segment;
}

// The face normal of a hit triangle, turned to point up; unit y without one.
OrvoVec3 UpNormal(const OrvoTriColResData& hit) {
    if (hit.tri == nullptr) return OrvoVec3(0.0f, 1.0f, 0.0f);
    const OrvoVec3 n = hit.tri->normal;
    return n.y < 0.0f ? OrvoVec3(-n.x, -n.y, -n.z) : n;
}

OrvoString SurfaceName(const OrvoTriColResData& hit) {
    return hit.tri != nullptr && hit.tri->userdata != nullptr
               ? OrvoString(static_cast<const char*>(hit.tri->userdata))
               : OrvoString();
}

}  // namespace

// Returns false and leaves the outputs untouched when there is no usable direction. The negated
// comparison also turns away NaN. For (3, 4) the square is 25, the inverse about 0.2 and the
// result about (0.6, 0.8).
bool Player_NormaliseXZ(float x, float z, float& outX, float& outZ) {
    const float squared = x * x + z * z;
    // Below this the square is no normal float, which the table cannot take.
    if (!(squared > 1e-30f) || !std::isfinite(squared)) return false;
    const float inverse = OrvoMath::InvSqrt(squared);
    outX = x * inverse;
    outZ = z * inverse;
    return true;
}

CPlayerBody::CPlayerBody(CPlayer& player) : m_Player(player) {
    m_LowerBody = OrvoPhyGeomCreator::CreateHorizRound(0.5f);
    m_UpperBody = OrvoPhyGeomCreator::CreateHorizRound(m_fBodyRadius);
    m_GroundProbe =
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(0.0f, 1.0f, 0.0f), OrvoVec3(0.0f, -1.0f, 0.0f));
}

CPlayerBody::~CPlayerBody() {
    ClearImpulses();
}

void CPlayerBody::ClearImpulses() {
    m_Impulses.clear();
    m_Impulses.shrink_to_fit();
}

// The order matters: contacts are measured on the shapes just placed, and the ground is sought
// after the push, at the spot where the player ends up.
void CPlayerBody::StepCollision(bool enabled) {
    if (!enabled) return;
    UpdateBodyShapes();
    CollideWithMap();
    ApplyImpulses();
    m_Player.SnapToGround();
}

// Applies the fall that FollowGround builds up in m_Impulse, then derives both body matrices.
// m_vWorldPos and the upper matrix are taken before the lower one is raised; otherwise the upper
// round would sit 2.0 above the player's origin instead of 1.5.
void CPlayerBody::SyncBodyTransforms() {
    if (!m_GroundProbe.IsNull()) m_Player.WTranslate(m_Player.m_Impulse);
    m_LowerBodyXform = m_Player.GetWorldMatrix();
    m_Player.m_vWorldPos = Translation(m_LowerBodyXform);
    m_UpperBodyXform = m_LowerBodyXform;
    m_LowerBodyXform[3].y += 0.5f;
    m_UpperBodyXform[3].y += 1.5f;
}

void CPlayerBody::UpdateBodyShapes() {
    SyncBodyTransforms();
    PlaceTransform(m_LowerBody.Get(), m_LowerBodyXform);
    PlaceTransform(m_UpperBody.Get(), m_UpperBodyXform);
    if (!m_GroundProbe.IsNull()) {
        const OrvoVec3 feet = Translation(m_LowerBodyXform);
        // The lower matrix is already raised by 0.5, so the probe starts 1.0 above the player's
        // origin and runs down to world height -10.
        m_GroundProbe = Segment(OrvoVec3(feet.x, feet.y + 0.5f, feet.z), OrvoVec3(feet.x, -10.0f, feet.z));
    }
}

// Returns whether either round touched something, even if no contact led to an impulse.
bool CPlayerBody::CollideWithMap() {
    const CActorWorld* world = m_Player.World();
    if (world == nullptr || m_LowerBody.IsNull()) return false;
    uint32_t layers = kWallLayer;
    if (world->GetModeType() == MODE_MISSION) layers |= world->GetMissionCollideLayers();
    OrvoSharedPtr<OrvoPhyMap> map = world->GetCollisionMap(layers);
    if (map.IsNull()) return false;
    map->SetCollideLayer(layers);
    OrvoContactGeom lower[kBodyContacts], upper[kBodyContacts];
    int lowerCount = 0, upperCount = 0;
    // A value of 1 leaves out the lower round and 2 leaves out the upper; with other values both
    // are tested.
    const int32_t test = world->GetBodyTest();
    if (test != 1) lowerCount = map->CalcCollide(m_LowerBody.Get(), kBodyContacts, lower);
    if (test != 2 && !m_UpperBody.IsNull())
        upperCount = map->CalcCollide(m_UpperBody.Get(), kBodyContacts, upper);
    // Just one round's contacts are used, the one with more of them, and a tie goes to the lower.
    // Using both would push twice for the same wall.
    const bool useUpper = upperCount > lowerCount;
    const OrvoContactGeom* contacts = useUpper ? upper : lower;
    const int count = useUpper ? upperCount : lowerCount;
    for (int i = 0; i < count && i < kBodyContacts; ++i) {
        // The contact normals point into the wall; the push goes the other way, on the ground.
        float x = 0.0f, z = 0.0f;
        // A contact whose normal is vertical has no horizontal direction and is skipped. The depth
        // is kept whole, not scaled down for a tilted normal.
        if (!Player_NormaliseXZ(-contacts[i].normal.x, -contacts[i].normal.z, x, z)) continue;
        auto impulse = std::make_unique<ActorImpulse>();
        impulse->m_Direction = OrvoVec3(x, 0.0f, z);
        impulse->m_fMagnitude = contacts[i].depth;
        impulse->m_Point = contacts[i].pos;
        QueueImpulse(std::move(impulse));
    }
    return lowerCount > 0 || upperCount > 0;
}

// Owns the impulse from here on: one that is not queued is freed on return.
void CPlayerBody::QueueImpulse(std::unique_ptr<ActorImpulse> impulse) {
    if (impulse == nullptr) return;
    const OrvoVec3 moved = m_Player.m_Position - m_Player.m_PrevPosition;
    const OrvoVec3& d = impulse->m_Direction;
    // The test is strict, so a player who has not moved, with a product of 0, still gets pushed
    // out.
    if (moved.x * d.x + moved.y * d.y + moved.z * d.z > 0.0f) return;
    for (const std::unique_ptr<ActorImpulse>& queued : m_Impulses) {
        const OrvoVec3& q = queued->m_Direction;
        // Contacts on one flat wall share a direction. Depths of 0.1 and 0.3 there leave a single
        // push of 0.3, not 0.4.
        if (d.x * q.x + d.y * q.y + d.z * q.z < kSameDirection) continue;
        if (impulse->m_fMagnitude > queued->m_fMagnitude) *queued = *impulse;
        return;
    }
    // Capacity grows to the next multiple of 16: from 0 to 16, from 16 to 32.
    if (m_Impulses.size() == m_Impulses.capacity())
        m_Impulses.reserve(m_Impulses.capacity() + 16 - (m_Impulses.capacity() + 16) % 16);
    m_Impulses.push_back(std::move(impulse));
}

void CPlayerBody::ApplyImpulses() {
    OrvoVec3 sum(0.0f, 0.0f, 0.0f);
    // Different directions add up: in a right-angled corner, 0.2 out of each wall gives (0.2, 0,
    // 0.2).
    for (const std::unique_ptr<ActorImpulse>& impulse : m_Impulses)
        sum += impulse->m_Direction * impulse->m_fMagnitude;
    // Without emptying the queue, the next step would apply these pushes again.
    m_Impulses.clear();
    m_Impulses.shrink_to_fit();
    m_Player.WTranslate(sum);
    m_Player.m_vWorldPos += sum;
    m_Player.m_Position += sum;
    // The previous position shifts along with the current one, so their difference, which
    // QueueImpulse reads as the player's movement, does not include the push.
    m_Player.m_PrevPosition += sum;
}

// The actor base's ground snap, as the player does it with its body's markers.
void CPlayer::SnapToGround() {
    const CActorWorld* world = World();
    OrvoSharedPtr<OrvoPhyMap> map =
        world != nullptr ? world->GetCollisionMap(kGroundLayer) : OrvoSharedPtr<OrvoPhyMap>();
    if (map.IsNull()) return;
    OrvoVec3 normal(0.0f, 1.0f, 0.0f);
    ++m_nGroundTick;
    // The first two counted calls only lay the markers, with the normal straight up. The count is
    // not reset here, so later calls snap until FollowGround sets it back to 0.
    if (m_nGroundTick > 2) {
        const OrvoVec3 at = Translation(GetWorldMatrix());
        map->SetCollideLayer(kGroundLayer);
        OrvoTriColResBufSharedPtr hits =
            map->CalcCollideRes(Segment(OrvoVec3(at.x, -10.0f, at.z), OrvoVec3(at.x, 10.0f, at.z)).Get());
        float best = 10.0f, difference = 0.0f;
        OrvoString ground;
        for (int i = 0; !hits.IsNull() && i < hits->GetNum(); ++i) {
            const OrvoTriColResData* hit = hits->GetData(i);
            // Picks the surface nearest in height, above or below, within 10. At height 1, hits at
            // 0.8 and 3 give 0.8 and a move of -0.2. With no hit the move is 0 and the ground name
            // becomes empty.
            if (hit == nullptr || !(std::fabs(hit->pos.y - at.y) < best)) continue;
            best = std::fabs(hit->pos.y - at.y);
            difference = hit->pos.y - at.y;
            normal = UpNormal(*hit);
            ground = SurfaceName(*hit);
        }
        m_strGround = ground;
        WTranslate(0.0f, difference, 0.0f);
    }
    m_Body.LayGroundMarkers(normal);
}

void CPlayerBody::FollowGround() {
    const CActorWorld* world = m_Player.World();
    OrvoSharedPtr<OrvoPhyMap> map =
        world != nullptr ? world->GetCollisionMap(kGroundLayer) : OrvoSharedPtr<OrvoPhyMap>();
    if (map.IsNull() || m_GroundProbe.IsNull()) return;
    // Two calls out of three just put the markers upright at the player's position; the third
    // resets the count and probes.
    if (++m_Player.m_nGroundTick <= 2) {
        for (OrvoNode* marker : {static_cast<OrvoNode*>(m_Player.m_pTeamMarker),
                                 static_cast<OrvoNode*>(m_Player.Marks().m_pChargeEffect),
                                 static_cast<OrvoNode*>(m_Player.Marks().m_pBallPoint)}) {
            if (marker == nullptr) continue;
            marker->Identity();
            marker->WTranslate(m_Player.m_Position);
        }
        return;
    }
    m_Player.m_nGroundTick = 0;
    map->SetCollideLayer(kGroundLayer);
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(m_GroundProbe.Get());
    // Measured from 1 above the player, so a step up to just under that height still counts as
    // ground below.
    const float reference = m_Player.m_Position.y + 1.0f;
    float best = 100.0f, height = 0.0f;
    OrvoVec3 normal(0.0f, 1.0f, 0.0f);
    OrvoString ground;
    for (int i = 0; !hits.IsNull() && i < hits->GetNum(); ++i) {
        const OrvoTriColResData* hit = hits->GetData(i);
        if (hit == nullptr) continue;
        const float d = reference - hit->pos.y;
        if (!(d > 0.0f && d < best)) continue;
        best = d;
        height = hit->pos.y;
        normal = UpNormal(*hit);
        ground = SurfaceName(*hit);
    }
    // Ground less than 1 above or below the player ends the fall and sets the height: at height 0,
    // a hit at 0.3 has a distance of 0.7 and lifts the player by 0.3.
    if (best > 0.0f && best < 2.0f) {
        m_Player.m_strGround = ground;
        m_Player.m_Impulse = OrvoVec3(0.0f, 0.0f, 0.0f);
        m_Player.WTranslate(0.0f, height - m_Player.m_Position.y, 0.0f);
        LayGroundMarkers(normal);
    } else if (std::fabs(best - 100.0f) >= 1.0f) {
        // Ground further down speeds up the fall, which SyncBodyTransforms carries out. With no
        // hit, best stays 100 and neither branch runs, so a player over nothing does not start
        // falling.
        m_Player.m_Impulse += m_Player.m_Acceleration;
        ORVO_Print("DOWN!\n");
    }
}

void CPlayerBody::LayGroundMarkers(const OrvoVec3& normal) {
    // Each marker lies centred under the player, flat on flat ground and tilted with the ground's
    // normal on a slope, facing the player's way.
    const OrvoMat4A16 world = m_Player.GetWorldMatrix();
    const OrvoVec3 at = Translation(world);
    OrvoVec3 forward(world[2].x, world[2].y, world[2].z);
    // The forward axis laid into the ground's plane.
    const float along = forward.x * normal.x + forward.y * normal.y + forward.z * normal.z;
    // For forward (0, 0, 1) and normal (0, 0.8, 0.6), along is 0.6 and the result (0, -0.48,
    // 0.64), pointing down the slope.
    forward =
        OrvoVec3(forward.x - normal.x * along, forward.y - normal.y * along, forward.z - normal.z * along);
    for (OrvoNode* marker : {static_cast<OrvoNode*>(m_Player.m_pTeamMarker),
                             static_cast<OrvoNode*>(m_Player.Marks().m_pChargeEffect),
                             static_cast<OrvoNode*>(m_Player.Marks().m_pBallPoint)}) {
        if (marker == nullptr) continue;
        marker->LookAt(at, at + forward, normal);
        // The small lift keeps the marker out of the ground's own plane.
        marker->WTranslate(0.0f, 0.01f, 0.0f);
    }
}

// The new rounds have no place in the world until UpdateBodyShapes runs, which StepCollision does
// before testing them.
bool CPlayerBody::SetBodyRadius(float radius) {
    if (m_LowerBody.IsNull()) return false;
    m_fBodyRadius = radius;
    m_LowerBody = OrvoPhyGeomCreator::CreateHorizRound(radius);
    m_UpperBody = OrvoPhyGeomCreator::CreateHorizRound(radius);
    return true;
}

// Treats the body as an upright cylinder, 1.2 high and 0.2 wider than the body radius. The value
// in t is meaningful only when the result is true: it stays unwritten on the early return, yet is
// written before the last test can fail.
bool CPlayerBody::SegmentHitsBody(const OrvoVec3& from, const OrvoVec3& to, float* t) const {
    const float radius = m_fBodyRadius + 0.2f;
    const float bottom = m_Player.m_Position.y, top = m_Player.m_Position.y + 1.2f;
    // a is the level the move meets first and b the one it meets last, so a falling move swaps
    // them.
    float a = bottom, b = top;
    if (to.y < from.y) {
        a = top;
        b = bottom;
    }
    OrvoVec3 start = from, end = to;
    if (from.y != to.y) {
        auto cut = [&from, &to](float level) {
            const float f = (level - from.y) / (to.y - from.y);
            return OrvoVec3(from.x + f * (to.x - from.x), level, from.z + f * (to.z - from.z));
        };
        // The product is negative only if the level lies strictly between both ends. Falling from
        // 2 to 0 past a top at 1.2 gives f = 0.4.
        if ((a - from.y) * (a - to.y) < 0.0f) start = cut(a);
        if ((b - from.y) * (b - to.y) < 0.0f) end = cut(b);
    }
    const float dx = end.x - start.x, dz = end.z - start.z;
    const float sx = start.x - m_Player.m_Position.x, sz = start.z - m_Player.m_Position.z;
    // Coefficients for where the horizontal line meets the circle. With radius 0.7 and a line from
    // x = -2 to 2 through the centre, they are 16, -16 and 3.51; the discriminant is 31.36 and t1
    // is 0.325, at x = -0.7.
    const float qa = dx * dx + dz * dz;
    const float qb = 2.0f * (dx * sx + dz * sz);
    const float qc = sx * sx + sz * sz - radius * radius;
    // A move without a horizontal part has no discriminant above 0: it never hits.
    const float discriminant = qb * qb - 4.0f * qa * qc;
    if (!(discriminant > 0.0f)) return false;
    const float root = OrvoMath::Sqrt(discriminant);
    float t1 = (-qb - root) / (2.0f * qa), t2 = (-qb + root) / (2.0f * qa);
    // A crossing at or beyond the end becomes 2, which the final hit <= 1 test rejects.
    t1 = t1 < 0.0f ? 0.0f : (t1 >= 1.0f ? 2.0f : t1);
    t2 = t2 < 0.0f ? 0.0f : (t2 >= 1.0f ? 2.0f : t2);
    const float hit = t1 < t2 ? t1 : t2;
    if (t != nullptr) *t = hit;
    const float h = from.y + hit * (to.y - from.y);
    return (h - b) * (h - a) <= 0.0f && hit <= 1.0f;
}
