#pragma once

// The special abilities that change how the player moves or act on the players around it
// without kicking: "SuperRunning" and "Might" (beside the main action), the three dodges (one
// class, by direction), "Gravity", "Earthquake" and "Dance", and the two dances the item
// ALLDance puts on players ("ALLDanceAction", "ALLDancePose").
//
// The effect nodes and boards they show are theirs: they go with the action.

#include <cstdint>

#include "actor/Action.h"

class CGameEffectNode;
class CPlayer;
class OrvoNode;

// An action that shows an effect node of its own under the player: unhung and deleted with the
// action at the latest.
class CPlayerEffectAction : public CPlayerAction {
public:
    explicit CPlayerEffectAction(CActionOwner* owner) : CPlayerAction(owner) {}
    ~CPlayerEffectAction() override;

protected:
    CGameEffectNode* m_pEffect = nullptr;
};

// The run sped up for 61 ticks (clips at 2.5 while running), the player pulsing blue.
class CSA_Player_SuperRunning : public CPlayerEffectAction {
public:
    explicit CSA_Player_SuperRunning(CActionOwner* owner);
    const char* GetName() const override { return "SuperRunning"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    int32_t m_Ticks = 0;
};

// For 151 ticks the player's contacts rob and push (state flag 0x1, PlayerContact.cpp).
class CSA_Player_Might : public CPlayerEffectAction {
public:
    explicit CSA_Player_Might(CActionOwner* owner) : CPlayerEffectAction(owner) {}
    const char* GetName() const override { return "Might"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    int32_t m_Ticks = 0;
};

// A side step of 90 degrees with its clip, leaving an after-image; the player faces its old way
// again at the end. Direction 1 right, 0 left.
class CSA_Player_Dodge : public CPlayerEffectAction {
public:
    CSA_Player_Dodge(CActionOwner* owner, const char* name, int32_t direction);
    const char* GetName() const override { return m_strName; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    int32_t GetDirection() const { return m_Direction; }

private:
    const char* m_strName;
    int32_t m_Direction;
};

class CSA_Player_DodgeRight : public CSA_Player_Dodge {
public:
    explicit CSA_Player_DodgeRight(CActionOwner* owner) : CSA_Player_Dodge(owner, "DodgeRight", 1) {}
};
class CSA_Player_DodgeLeft : public CSA_Player_Dodge {
public:
    explicit CSA_Player_DodgeLeft(CActionOwner* owner) : CSA_Player_Dodge(owner, "DodgeLeft", 0) {}
};
// Its direction is the shared generator's next value mod 2.
class CSA_Player_DodgeRandom : public CSA_Player_Dodge {
public:
    explicit CSA_Player_DodgeRandom(CActionOwner* owner);
};

// The other side's keepers turn to the player; one within 10 may take offence ("Angry", watching
// the player's slot) while the player shows its board for 2 s. A ball at the feet is kicked
// away 10 ahead.
class CSA_Player_LookHere : public CPlayerEffectAction {
public:
    explicit CSA_Player_LookHere(CActionOwner* owner) : CPlayerEffectAction(owner) {}
    ~CSA_Player_LookHere() override;
    const char* GetName() const override { return "LookHere"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    bool HasFailed() const { return m_bFailed; }

private:
    void ProvokeKeepers();
    void KickBallAway();
    void DropBoard();

    float m_fElapsed = 0.0f;
    OrvoNode* m_pBoard = nullptr;
    bool m_bFailed = true;
};

// For 6 seconds the ball's holder within 10 runs and shoots with less (timed effect 3006).
class CSA_Player_Gravity : public CPlayerAction {
public:
    explicit CSA_Player_Gravity(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Gravity"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    CPlayer* GetTarget() const { return m_pTarget; }

private:
    void Retarget(CPlayer* target);

    CPlayer* m_pTarget = nullptr;
    float m_fElapsed = 0.0f;
};

// A jump whose landing shakes the ground between clip times 49 and 79 (state flag 0x4).
class CSA_Player_Earthquake : public CPlayerEffectAction {
public:
    explicit CSA_Player_Earthquake(CActionOwner* owner) : CPlayerEffectAction(owner) {}
    const char* GetName() const override { return "Earthquake"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    void ReplaceEffect(const char* effect);

    float m_fTime = 0.0f;
    int32_t m_JumpDownPending = 0;
    int32_t m_QuakePending = 0;
    int32_t m_QuakeActive = 0;
};

// The dance clip twice over, gaining a fury point a tick.
class CSA_Player_Dance : public CPlayerAction {
public:
    explicit CSA_Player_Dance(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Dance"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    bool m_bOneMorePlay = true;
};

// Dancing until another action replaces it.
class CSA_Player_ALLDanceAction : public CPlayerEffectAction {
public:
    explicit CSA_Player_ALLDanceAction(CActionOwner* owner) : CPlayerEffectAction(owner) {}
    const char* GetName() const override { return "ALLDanceAction"; }
    void EntryAction() override;
    void QuitAction() override;
};

// The dance pose, again and again.
class CSA_Player_ALLDancePose : public CPlayerEffectAction {
public:
    explicit CSA_Player_ALLDancePose(CActionOwner* owner) : CPlayerEffectAction(owner) {}
    const char* GetName() const override { return "ALLDancePose"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
};

// An effect the action owns, hung under the player (lifted on y); and its end: unhung and
// deleted. Both do nothing without player or effect.
CGameEffectNode* Act_OwnEffect(CPlayer* player, const char* effect, float lift = 0.0f);
void Act_DropEffect(CGameEffectNode*& effect);
