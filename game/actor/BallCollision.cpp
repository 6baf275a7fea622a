// The ball's collision step, once per 1/60 s sub-step of a free ball: contacts from the swept
// path against the map, from the actors registered as colliders and the barriers, and (when
// nothing else hit) from a sphere test against the map; then the push-out, the surface's sound
// and effects, and the bounce with restitution, friction and spin.

#include <algorithm>
#include <cmath>

#include "Math/OrvoGeomInline.h"
#include "Math/OrvoMath.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "kernel/print.h"

namespace {

using OrvoGeom::Cross;

// Map triangles carry their surface name as a C string in userdata. A hit without a triangle, or a
// triangle without userdata, gives a default-constructed string instead of a null read.
OrvoString SurfaceName(const OrvoTriColResData& hit) {
    return hit.tri != nullptr && hit.tri->userdata != nullptr
               ? OrvoString(static_cast<const char*>(hit.tri->userdata))
               : OrvoString();
}

// The saved matrix with its translation replaced by the point.
OrvoMat4A16 AtPoint(const OrvoMat4A16& saved, const OrvoVec3& point) {
    OrvoMat4A16 m = saved;
    m[3].x = point.x;
    m[3].y = point.y;
    m[3].z = point.z;
    return m;
}

}  // namespace

// The copy is taken before any contact moves the node. AtPoint builds each hit's matrix from it,
// and CheckGoal places its fallback sphere with it.
void CBall::SaveMatrix() {
    m_SavedMatrix = GetMatrix();
}

// The sphere follows the node's matrix while the sweep is built from m_PhysicsPosition, so the
// node must already be placed for the two shapes to agree. KeepOnGround calls this too, for the
// sphere.
void CBall::UpdateCollisionShapes() {
    SaveMatrix();
    if (!m_Sphere.IsNull()) {
        m_Sphere->UpdateMatrix(m_SavedMatrix);
        m_Sphere->UpdateAABB();
    }
    // Velocity is in units per step, so subtracting it once gives the start of the last movement:
    // x = 10 with a velocity of 0.5 sweeps from 9.5 to 10. Both ends are world coordinates, hence
    // the identity matrix below.
    m_Sweep = OrvoPhyGeomCreator::CreateSegment(m_PhysicsPosition - m_Velocity, m_PhysicsPosition);
    if (!m_Sweep.IsNull()) {
        m_Sweep->UpdateMatrix(mat4_identity);
        m_Sweep->UpdateAABB();
    }
}

// The order matters: the shapes must be fresh before any query, the map sweep fixes the path that
// the actors are tested against, and the contacts are resolved together at the end.
void CBall::CollideStep(uint32_t layers) {
    UpdateCollisionShapes();
    OrvoVec3 previous, current;
    const bool mapHit = SweepAgainstMap(previous, current, layers);
    if (mapHit && m_Position.y >= 0.3f)
        ORVO_Print("++++++++++++++++Ball Col Pos @:[%f, %f, %f]+++++++++++++++\n",
                   double(m_PhysicsPosition.x), double(m_PhysicsPosition.y), double(m_PhysicsPosition.z));
    // SweepAgainstMap fills both points before its early returns, so they are valid here even
    // without a map. After a map hit, current is that hit, and an actor behind the wall cannot be
    // reached.
    const bool actorHit = CollideWithActors(previous, current);
    bool sphereHit = false;
    if (!mapHit && !actorHit) sphereHit = CollideSphereWithMap(layers);
    // Any hit ends homing, except while the guard set by Launch is still up. With the mode at 0,
    // the next SteerHoming releases the target and switches off its mark.
    if ((mapHit || actorHit || sphereHit) && !m_bHomingGuard) m_HomingMode = 0;
    ResolveContacts();
}

// Puts the ball's centre on the nearest map hit and shortens the path to it. The result is true
// even if AddContact then drops the contact, so the sphere test is skipped in that case too.
bool CBall::SweepAgainstMap(OrvoVec3& previous, OrvoVec3& current, uint32_t layers) {
    previous = m_PhysicsPosition - m_Velocity;
    current = m_PhysicsPosition;
    OrvoSharedPtr<OrvoPhyMap> map = Map(layers);
    if (map.IsNull() || m_Sweep.IsNull()) return false;
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(m_Sweep.Get());
    const OrvoTriColResData* nearest = nullptr;
    // The search bound starts as the distance from the path's start to the point (0, -100, 0). For
    // a start at the origin that is 100, and only a closer hit is accepted.
    float bound = Ball_Length(previous - OrvoVec3(0.0f, -100.0f, 0.0f));
    for (int i = 0; !hits.IsNull() && i < hits->GetNum(); ++i) {
        const OrvoTriColResData* hit = hits->GetData(i);
        if (hit == nullptr) continue;
        const float distance = Ball_Length(hit->pos - previous);
        if (distance < bound) {
            bound = distance;
            nearest = hit;
        }
    }
    if (nearest == nullptr) return false;
    BallContact contact;
    contact.m_Point = nearest->pos;
    // The query gives the direction into the face; the ball keeps the face's own normal.
    contact.m_Normal = -nearest->dir;
    // The centre is moved onto the face below, so a push of one full radius along the normal
    // leaves the ball just touching it.
    contact.m_fDepth = m_fRadius;
    contact.m_strSurface = SurfaceName(*nearest);
    SetMatrix(AtPoint(m_SavedMatrix, nearest->pos));
    m_PhysicsPosition = nearest->pos;
    current = nearest->pos;
    AddContact(contact);
    return true;
}

// Each hit shortens current, so every later actor or barrier is tested only against the path that
// remains. The order of the lists therefore matters.
bool CBall::CollideWithActors(const OrvoVec3& previous, OrvoVec3& current) {
    bool any = false;
    std::vector<CActor*> colliders;
    // The list is swapped out so that nothing called in the loop can change the vector being
    // iterated. Together with the clear after the loop, this makes a registration last for one
    // step.
    colliders.swap(m_Colliders);
    for (CActor* actor : colliders) {
        if (actor == nullptr) continue;
        float t = 2.0f;
        bool hit = false;
        OrvoVec3 point, normal;
        const int32_t type = actor->GetType();
        switch (type) {
            case ACTORTYPE_PLAYER:
                // The target of a homing pass is never in the way: the pass reaches it.
                if (actor == m_pHomingTarget) continue;
                hit = static_cast<CPlayer*>(actor)->Body().SegmentHitsBody(previous, current, &t);
                break;
            case ACTORTYPE_KEEPER:
                hit = static_cast<CGoalKeeper*>(actor)->IntersectSegment(previous, current, t);
                break;
            case ACTORTYPE_SPECTATOR:
            case ACTORTYPE_MAP_NPC:
            case ACTORTYPE_WALL: {
                // These actor types are reached through CActor and need not be ball obstacles; one
                // that is not is skipped. A wall returns its own point and normal, the others only
                // the fraction t.
                CBallObstacle* obstacle = dynamic_cast<CBallObstacle*>(actor);
                if (obstacle == nullptr) continue;
                hit = type == ACTORTYPE_WALL ? obstacle->StopsBallPath(previous, current, point, normal)
                                             : obstacle->HitsBallPath(previous, current, t);
                break;
            }
            default:
                ORVO_Print("No Type!\n");
                continue;
        }
        if (!hit) continue;
        if (type != ACTORTYPE_WALL) {
            // t is the fraction of the path covered at the hit: from x = 0 to x = 2 with t = 0.25
            // the point is x = 0.5. Walls have already filled in point and normal.
            point = previous + (current - previous) * t;
            normal = point - actor->m_Position;
        }
        BallContact contact;
        contact.m_Point = point;
        contact.m_Normal = normal;
        contact.m_fDepth = m_fRadius;
        SetMatrix(AtPoint(m_SavedMatrix, point));
        current = point;
        AddContact(contact);
        any = true;
    }
    m_Colliders.clear();
    // Barriers come after the actors and see the path already cut by them. Unlike m_Colliders,
    // these two lists are left as they are for the next step.
    for (const std::vector<CBallObstacle*>* barriers : {&m_WallBarriers, &m_ItemBarriers}) {
        for (CBallObstacle* barrier : *barriers) {
            OrvoVec3 point, normal;
            if (barrier == nullptr || !barrier->StopsBallPath(previous, current, point, normal)) continue;
            BallContact contact;
            contact.m_Point = point;
            contact.m_Normal = normal;
            contact.m_fDepth = m_fRadius;
            m_PhysicsPosition = point;
            current = point;
            AddContact(contact);
            any = true;
        }
    }
    return any;
}

// Catches a surface that the ball's side touches while the path of its centre misses it. The ball
// is not moved here; the contacts carry the measured depth, and ResolveContacts does the push.
bool CBall::CollideSphereWithMap(uint32_t layers) {
    OrvoSharedPtr<OrvoPhyMap> map = Map(layers);
    if (map.IsNull() || m_Sphere.IsNull()) return false;
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(m_Sphere.Get());
    bool any = false;
    for (int i = 0; !hits.IsNull() && i < hits->GetNum(); ++i) {
        const OrvoTriColResData* hit = hits->GetData(i);
        if (hit == nullptr) continue;
        BallContact contact;
        contact.m_Point = hit->pos;
        contact.m_Normal = -hit->dir;
        contact.m_fDepth = hit->depth;
        contact.m_strSurface = SurfaceName(*hit);
        AddContact(contact);
        any = true;
    }
    return any;
}

// Keeps at most one contact per direction, so that two triangles of one flat wall do not push the
// ball out twice. A product of exactly zero passes the first test, so a resting ball or one
// sliding along a surface still gets its contact.
void CBall::AddContact(const BallContact& contact) {
    // Moving away from the surface: no contact.
    if (contact.m_Normal * m_Velocity > 0.0f) return;
    for (BallContact& stored : m_Contacts) {
        // For unit normals the product reaches 1 only when they point the same way. Normals 10
        // degrees apart give about 0.985 and stay two contacts, whose pushes add up later.
        if (!(stored.m_Normal * contact.m_Normal >= 1.0f)) continue;
        // The same plane: the deeper contact stands for both.
        if (stored.m_fDepth < contact.m_fDepth) stored = contact;
        return;
    }
    // Growing by a fixed block before push_back keeps the vector from choosing its own growth.
    if (m_Contacts.size() == m_Contacts.capacity()) m_Contacts.reserve(m_Contacts.size() + kContactGrowth);
    m_Contacts.push_back(contact);
}

// Turns all contacts of the step into one push and one bounce. Sound and material are read from
// the contacts first, because the list is emptied before the ball is moved.
void CBall::ResolveContacts() {
    if (m_Contacts.empty()) return;
    CActorWorld* world = World();
    const BallContact& first = m_Contacts.front();
    // The threshold is the speed along the normal in units per step: 0.02 is 1.2 units per second.
    // A ball rolling along the floor has almost none and stays silent. The reference first is
    // valid only until m_Contacts is cleared.
    if (world != nullptr && std::fabs(first.m_Normal * m_Velocity) > 0.02f)
        world->PlayMaterialSound(first.m_strSurface, m_Position, 2);
    CSurfaceMaterial material;
    bool known = false;
    // The first contact whose surface has a material decides spring, friction and effects for the
    // whole step; "Default" stands in when none has. Without a world the values of a
    // default-constructed CSurfaceMaterial are used.
    for (const BallContact& contact : m_Contacts) {
        if (world == nullptr || !world->HasMaterial(contact.m_strSurface)) continue;
        material = world->GetMaterial(contact.m_strSurface);
        known = true;
        break;
    }
    if (!known && world != nullptr) material = world->GetMaterial(OrvoString("Default"));
    if (world != nullptr) world->SetNpcSurface(material.m_strName);
    OrvoVec3 offset(0.0f, 0.0f, 0.0f);
    // In a corner the pushes add up: a floor (0, 1, 0) and a wall (1, 0, 0), each 0.1 deep, give
    // (0.1, 0.1, 0), and the ball bounces once along the diagonal.
    for (const BallContact& contact : m_Contacts) offset += contact.m_Normal * contact.m_fDepth;
    m_Contacts.clear();
    // A push that would put the ball through a wall (a player's body pressing it against the
    // boards) stops it short of the wall.
    offset = StopShortOfWalls(m_PhysicsPosition, m_PhysicsPosition + offset) - m_PhysicsPosition;
    WTranslate(offset);
    m_PhysicsPosition += offset;
    // The bounce normal is the direction of the push that was really made, after the wall check,
    // not that of a single contact.
    OrvoVec3 n = offset;
    Ball_Normalise(n);
    OrvoNode* root = world != nullptr ? world->GetWorldRoot() : nullptr;
    for (const OrvoString& name : material.m_BallEffects) {
        if (root == nullptr) break;
        CGameEffectNode* effect = new CGameEffectNode(name, true);
        effect->Translate(m_PhysicsPosition);
        // Turns the effect to the horizontal direction of the push: n = (1, 0, 0) gives a quarter
        // turn, n = (0, 0, 1) none.
        effect->RotateY(std::atan2(n.x, n.z));
        root->AddChild(effect);
    }
    // A push cut down to nothing leaves no direction to bounce from, so velocity and spin stay
    // unchanged. The sound and effects have already been started.
    if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f) return;
    Bounce(n, material.m_fSpring, material.m_fFriction);
}

// Returns the end point unchanged when there is no world, no distance, no map or no hit.
// FollowHolder uses it as well as the push-out.
OrvoVec3 CBall::StopShortOfWalls(const OrvoVec3& from, const OrvoVec3& to) const {
    const CActorWorld* world = World();
    OrvoVec3 along = to - from;
    if (world == nullptr || !Ball_Normalise(along)) return to;
    // The ground layer is taken out, otherwise the floor under the ball would count as a wall.
    OrvoSharedPtr<OrvoPhyMap> map = Map(FreeBallLayers() & ~kGroundLayer);
    // As far as a radius beyond the end: the ball keeps its whole width on this side.
    OrvoSharedPtr<OrvoPhyBaseGeom> path = OrvoPhyGeomCreator::CreateSegment(from, to + along * m_fRadius);
    if (map.IsNull() || path.IsNull()) return to;
    path->UpdateMatrix(mat4_identity);
    path->UpdateAABB();
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(path.Get());
    float nearest = -1.0f;
    for (int i = 0; !hits.IsNull() && i < hits->GetNum(); ++i) {
        const OrvoTriColResData* hit = hits->GetData(i);
        if (hit == nullptr) continue;
        const float distance = Ball_Length(hit->pos - from);
        if (nearest < 0.0f || distance < nearest) nearest = distance;
    }
    if (nearest < 0.0f) return to;
    // With radius 0.2, a move from x = 0 to x = 1 is tested up to 1.2; a wall at 0.9 stops the
    // centre at 0.7. A wall closer than the radius would give a negative distance, and the max
    // keeps the ball at the start instead.
    return from + along * std::max(0.0f, nearest - m_fRadius);
}

// Works in seconds although the members hold values per step: velocity and spin are multiplied by
// 60, gravity by 3600, and the results are scaled back at the end. n must be a unit vector.
void CBall::Bounce(const OrvoVec3& n, float spring, float friction) {
    const OrvoVec3 V = m_Velocity * 60.0f;
    const float w = m_Spin.GetAngle() * 60.0f;
    const float m = m_fMass, r = m_fRadius, I = m_fInertia, g = m_Acceleration.y;
    // Mass and inertia are divisors below. The negated form also turns away NaN.
    if (!(m > 0.0f) || !(I > 0.0f)) return;
    OrvoVec3 u = Cross(n, m_Spin.GetAxis());
    Ball_Normalise(u);
    // The speed of the ball's surface at the contact due to spin, with degrees turned into
    // radians: 360 degrees per second at radius 0.5 is about 3.14 units per second.
    u = u * (w * OrvoMath::PI / 180.0f * r);
    const float vn = V * n;
    float N;
    OrvoVec3 dV(0.0f, 0.0f, 0.0f);
    // Moving into the surface: the normal part is reversed and scaled by spring. With vn = -10 and
    // spring 0.6, dV is 16 along n and the ball leaves at 6. The impact also adds to the normal
    // force, which raises the friction limit.
    if (vn < 0.0f) {
        N = m * (-3600.0f * n.y * g - m_fNormalForceRate * (1.0f + spring) * vn);
        dV = n * (-(1.0f + spring) * vn);
    } else {
        N = -3600.0f * g * m * n.y;
    }
    const float Fmax = friction * N;
    // The slip at the contact: the velocity along the surface plus the spin's share. A ball
    // rolling cleanly has both cancelling, so it gets no friction.
    const OrvoVec3 W = V + u - n * vn;
    const float sliding = Ball_Length(W);
    OrvoVec3 Wn = W;
    Ball_Normalise(Wn);
    // Uncapped, this force takes sliding / m_fTangentialDivisor off the speed in one step: a slip
    // of 7 with a divisor of 3.5 loses 2. Friction times normal force is the upper limit.
    float F = 60.0f * m * sliding / m_fTangentialDivisor;
    if (F > Fmax) F = Fmax;
    OrvoVec3 t = Cross(Wn, n);
    const bool turns = Ball_Normalise(t);
    // Angular acceleration in radians per second squared. Dividing by 3600 and converting to
    // degrees below gives the turn per step: -62.8 becomes about -1 degree.
    const float alpha = -F * r / I;
    const OrvoVec3 next = V - Wn * (F / (60.0f * m)) + dV;
    m_Velocity = next * (1.0f / 60.0f);
    // Without sliding there is no friction, and so no turn.
    if (turns) m_Spin = m_Spin * OrvoRotation(t, alpha / 3600.0f * 180.0f / OrvoMath::PI);
    // Tiny remainders are cut to zero so that the ball comes to rest; 0.3 degrees per step is 18
    // degrees per second.
    if (m_Spin.GetAngle() < 0.3f) m_Spin.SetAngle(0.0f);
    if (Ball_Length(m_Velocity) < 0.00001f) m_Velocity = OrvoVec3(0.0f, 0.0f, 0.0f);
}
