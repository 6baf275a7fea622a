#pragma once

// The nodes that show a player's kick: a direction arrow (a small animated model whose three
// bones bend with the kick power), a flat power gauge lying on the ground behind the player,
// and a marker effect under the player while it runs. The stage builders make them for every
// player; the mode's input steps refresh the controlled player's arrow. Purely visual: none of
// it enters the frame hash.
//
//   power states: 0 weak (up to "WeakKickLimit"), 1 strong, 2 full
//
// A power that stays at 1 or above alternates every frame between the full and the strong
// picture: the gauge blinks at full power.

#include <cstdint>

#include "Object/OrvoModelNode.h"
#include "system/GameEffectNode.h"

class CPlayer;
class Orvo2DRect;
class OrvoAnimationController;

class CPowerGauge : public OrvoNode {
public:
    // Weak, strong and full pictures in "arrow.png" (left, top, right, bottom).
    static const float kWeakUV[4];
    static const float kStrongUV[4];
    static const float kFullUV[4];

    explicit CPowerGauge(CPlayer* owner);
    int Update(float time, bool originOnly, bool descend) override;
    void Refresh(int32_t value);
    void SetPower(float x);

    CPlayer* m_pOwner;
    Orvo2DRect* m_pRect = nullptr;
    float m_fLength = 0.0f;
    int32_t m_PowerState = 0;
    float m_fStoredHeading = 0.0f;
};

class CPlayerArrow : public OrvoModelNode {
public:
    CPlayerArrow(CPlayer* owner, const OrvoString& model, const OrvoString& animation);
    int Update(float time, bool originOnly, bool descend) override;
    // The owner's heading is taken (unless its action lock holds the arrow's direction), and
    // the owner is drawn see-through while it charges facing into the screen.
    void Refresh(int32_t value);
    void SetPower(float x);
    // The bend of bone 1-3 at a power, radians: between the configuration's values at 0 and 1.
    static float BoneAngle(int32_t bone, float x);

    CPlayer* m_pOwner;
    OrvoAnimationController* m_pController = nullptr;
    int32_t m_PowerState = 0;
    int32_t m_Value = 0;
    float m_fStoredHeading = 0.0f;
    CPowerGauge* m_pGauge = nullptr;
    bool m_bShowWithSlot2 = true;
};

// The marker under a player: shown only with the mouse control scheme while the player runs.
class CPlayerMarkerNode : public CGameEffectNode {
public:
    CPlayerMarkerNode(OrvoNode* parent, CPlayer* player, const OrvoString& effectName);
    int Update(float time, bool originOnly, bool descend) override;

    CPlayer* m_pPlayer;
};

// The power state a power x moves the state to.
int32_t PlayerArrow_NextPowerState(int32_t state, float& x);
