#pragma once

// What items put on the pitch, all of them members of the mode's item actor list
// "ItemActorRoot": the item actor base with its lifetime; the thrown item, which flies under
// gravity and drag in fixed 1/60 s steps, bounces off the stage at 60 %, comes to rest on a
// floor and can then be picked up; the trap, which fells whoever touches it; the gas cloud,
// which gives the players near it a timed fury rate (a gain for its own side, a loss for the
// other); and the fake item box, which explodes when touched and fells everyone near it.
//
//   end states: -1 on the pitch, 0 lifetime over, 1 taken or triggered
//
// Main thread only.

#include <cstdint>

#include "Common/OrvoSharedPtr.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/Actor.h"

class CGameEffectNode;
class CPlayer;

class CItemActor : public CActor {
public:
    // No parent, no emblems, origin "Origin", three held items, no drops, jitter mode 1, no
    // chat icon; the node is renamed "ItemActor".
    CItemActor(const OrvoString& model, int32_t value, int32_t lifetime, int32_t side, CActor* spawner);

    int32_t GetType() const override { return ACTORTYPE_ITEM_ACTOR; }
    // Counts the lifetime while the match is live, then the actor's update.
    int Update(float time, bool originOnly, bool descend) override;
    void SnapToGround() override;
    // The pose, then the item's own five values (the actor's snapshot is not taken).
    void SaveState() override;
    void RestoreState() override;
    uint64_t HashState(uint64_t hash) const override;

    int32_t m_FrameCounter = 0;
    int32_t m_Landed = 0;
    int32_t m_EndState = -1;
    int32_t m_Lifetime = -1;
    CActor* m_pSpawner = nullptr;
    int32_t m_ItemId = 0;

protected:
    // Ends the item as taken or triggered.
    void Trigger();

private:
    struct CSaved {
        int32_t m_FrameCounter = 0;
        int32_t m_Landed = 0;
        int32_t m_EndState = -1;
        int32_t m_Lifetime = -1;
        CActor* m_pSpawner = nullptr;
    };
    CSaved m_Saved;
};

class CItemPhysicsActor : public CItemActor {
public:
    static constexpr float kBounce = 0.6f;

    CItemPhysicsActor(const OrvoString& model, int32_t lifetime, int32_t itemId, float vx, float vy, float vz,
                      bool landed, CActor* spawner);
    // An expired training item lets the training monk throw again.
    ~CItemPhysicsActor() override;

    int32_t GetType() const override { return ACTORTYPE_ITEM_PHYSICS; }
    int Update(float time, bool originOnly, bool descend) override;

    virtual void UpdateGeometry();
    virtual void CopyMatrix();
    virtual void CollideWithMap();
    // One step of flight: drag, gravity, the move.
    void Integrate();
    // Off a surface of that unit normal (pointing away from it).
    void Bounce(const OrvoVec3& normal);
    // Gives the item to the player when their boxes overlap and the player may take it.
    bool TryPickUp(CPlayer* player, OrvoNode* effectRoot);

    OrvoSharedPtr<OrvoPhyBaseGeom> m_Geometry;
    OrvoMat4A16 m_GeometryMatrix = mat4_identity;
    bool m_bFlag = true;
};

// An item lying on the floor in a small box that goes off when a player walks into it.
class CItemTouchActor : public CItemActor {
protected:
    CItemTouchActor(const OrvoString& model, int32_t lifetime, int32_t value, CActor* spawner,
                    int32_t itemId);
    // The first player, in the world's order, whose box overlaps the item's; null when none does.
    CPlayer* FirstToucher();
};

class CItemTrap : public CItemTouchActor {
public:
    CItemTrap(const OrvoString& model, int32_t lifetime, int32_t value, CActor* spawner, int32_t itemId);
    int Update(float time, bool originOnly, bool descend) override;
};

class CItemGasCloud : public CItemActor {
public:
    CItemGasCloud(const OrvoString& model, int32_t lifetime, const OrvoString& effect, int32_t side,
                  int32_t value, CActor* spawner, int32_t itemId);
    ~CItemGasCloud() override;
    int Update(float time, bool originOnly, bool descend) override;
    void ForgetMarker(const OrvoNode* node) override;

    CGameEffectNode* m_pEffect = nullptr;
    int32_t m_CloudItemId = 0;
};

class CFakeItemBox : public CItemTouchActor {
public:
    CFakeItemBox(const OrvoString& model, int32_t lifetime, int32_t value, CActor* spawner, int32_t itemId);
    int Update(float time, bool originOnly, bool descend) override;
};

// Whether two boxes overlap (touching boxes do not).
bool ItemActors_Overlap(const OrvoAABB& a, const OrvoAABB& b);
