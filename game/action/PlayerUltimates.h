#pragma once

// The ultimates, paid with a full fury gauge: "SuperKickPrepare" turns the player toward the run
// target its use set 10 ahead and goes on into the player's kick, "SuperKick" (5000, a shot at
// the target point at the clip moment "TaskSuperKickDelay") or "TornadoKick" (5001, the ball
// carried in a whirl and shot ahead at clip time 135); "UltraRush" (5003) rushes for 6 s,
// turning away between 135 and 224 degrees whenever its clip ends (the shared generator
// decides); "CheerUp" (5002) moves 200 fury a second for 5 s from the user to each team-mate.
//
// Each ultimate's start pays the fury of its record, counts for the statistics and, in a
// mission, tells the mission.
//
// Main thread only.

#include <cstdint>

#include "Math/OrvoVector.h"
#include "actor/Action.h"

class CGameEffectNode;

class CUA_Player_SuperKickPrepare : public CPlayerAction {
public:
    explicit CUA_Player_SuperKickPrepare(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "SuperKickPrepare"; }
    void EntryAction() override;
    void Step(float dt) override;
};

class CUA_Player_SuperKick : public CPlayerAction {
public:
    explicit CUA_Player_SuperKick(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "SuperKick"; }
    void EntryAction() override;
    void Step(float dt) override;
};

class CUA_Player_TornadoKick : public CPlayerAction {
public:
    explicit CUA_Player_TornadoKick(CActionOwner* owner);
    ~CUA_Player_TornadoKick() override;
    const char* GetName() const override { return "TornadoKick"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    void Kick();

    CGameEffectNode* m_pEffect = nullptr;
    OrvoVec3 m_vDirection{0.0f, 0.0f, 1.0f};
    int32_t m_ShootEffectPending = 0;
    int32_t m_KickPending = 0;
};

class CUA_Player_UltraRush : public CPlayerAction {
public:
    explicit CUA_Player_UltraRush(CActionOwner* owner);
    ~CUA_Player_UltraRush() override;
    const char* GetName() const override { return "UltraRush"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    int32_t m_Counter = 0;
    int32_t m_Fps = 60;
    int32_t m_EndFrame = 0;
    CGameEffectNode* m_pEffect = nullptr;
};

class CUA_Player_CheerUp : public CPlayerAction {
public:
    explicit CUA_Player_CheerUp(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "CheerUp"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    float m_fElapsed = 0.0f;
};
