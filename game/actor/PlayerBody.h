#pragma once

// The body of a field player against the stage: two horizontal discs around the body tested
// against the walls (collide layer 2), each contact a queued displacement out of the wall, the
// displacements summed and applied once a frame, and a vertical probe that puts the player on
// the ground (layer 1) and lays its ground markers. Also the test of a moving point against
// the body that the ball and map characters use. A part the player owns: it moves the player it
// belongs to and nothing else. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Common/OrvoSharedPtr.h"
#include "Math/OrvoMat4.h"
#include "Physics/OrvoPhyBaseGeom.h"

class CPlayer;
struct ActorImpulse;

inline constexpr int kBodyContacts = 8;

class CPlayerBody {
public:
    explicit CPlayerBody(CPlayer& player);
    ~CPlayerBody();
    CPlayerBody(const CPlayerBody&) = delete;
    CPlayerBody& operator=(const CPlayerBody&) = delete;

    // The frame's step when `enabled`: shapes placed, walls met, the push applied, the player
    // put on the ground.
    void StepCollision(bool enabled);
    void UpdateBodyShapes();
    void SyncBodyTransforms();
    // The player's own probe, which lets it fall.
    void FollowGround();
    bool CollideWithMap();
    void ApplyImpulses();
    // Takes the impulse: one moving the way the player moves goes, one of a direction queued
    // already keeps the deeper of the two.
    void QueueImpulse(std::unique_ptr<ActorImpulse> impulse);
    void ClearImpulses();
    // The markers laid on the ground under the player.
    void LayGroundMarkers(const OrvoVec3& normal);
    // False, nothing changed, for a player without a body.
    bool SetBodyRadius(float radius);
    bool SegmentHitsBody(const OrvoVec3& from, const OrvoVec3& to, float* t) const;

    bool m_bStepCollision = true;
    OrvoSharedPtr<OrvoPhyBaseGeom> m_LowerBody;
    OrvoSharedPtr<OrvoPhyBaseGeom> m_UpperBody;
    OrvoSharedPtr<OrvoPhyBaseGeom> m_GroundProbe;
    std::vector<std::unique_ptr<ActorImpulse>> m_Impulses;
    OrvoMat4A16 m_LowerBodyXform = mat4_identity;
    OrvoMat4A16 m_UpperBodyXform = mat4_identity;
    float m_fBodyRadius = 0.5f;

private:
    CPlayer& m_Player;
};
