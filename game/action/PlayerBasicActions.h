#pragma once

// The field players' basic actions of standing, running, charging, cooling down, keeping the
// ball, falling and the end-of-match poses. Slot 0 runs the main action ("Breathing",
// "Running", "FallOver", "Locked", "Win", "Loss"), slot 1 the ball-control action ("GetBall",
// "HoldBall", "Cool"), slot 2 the charge ("Power", suspended while no charge is built).
//
// Every clip starts with a fade of 5.0. A step that switches the main action goes through
// QuitNextAndRefreshMask, so the command mask follows at once. An action that waits for its
// clip to end also ends when the clip cannot be had (a player without that clip is never held).

#include "actor/Action.h"

class CBasic_Player_Breathing : public CPlayerAction {
public:
    explicit CBasic_Player_Breathing(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Breathing"; }
    void EntryAction() override;
    void Step(float dt) override;
};

// Runs toward the run target: the clip's speed is the running speed (times the sprint factor
// while fury lasts), the player turns a third of the way each frame (at once when near), and
// the ball in front moves out and back between the dribble distances.
class CBasic_Player_Running : public CPlayerAction {
public:
    explicit CBasic_Player_Running(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Running"; }
    void EntryAction() override;
    void Step(float dt) override;
};

// Builds the kick charge up to the charge maximum (attribute 2).
class CBasic_Player_Power : public CPlayerAction {
public:
    explicit CBasic_Player_Power(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Power"; }
    void Step(float dt) override;
};

// The player cannot control the ball for "PlayerCoolTime" seconds.
class CBasic_Player_Cool : public CPlayerAction {
public:
    explicit CBasic_Player_Cool(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Cool"; }
    void EntryAction() override;
    void Step(float dt) override;
    float GetTimer() const { return m_fTimer; }

private:
    float m_fTimer = 0.0f;
};

// Waits in slot 1 for the ball to come within the player's reach.
class CBasic_Player_GetBall : public CPlayerAction {
public:
    explicit CBasic_Player_GetBall(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "GetBall"; }
};

// Keeps the ball at the feet; gives it up when another has it.
class CBasic_Player_HoldBall : public CPlayerAction {
public:
    explicit CBasic_Player_HoldBall(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "HoldBall"; }
    void Step(float dt) override;
};

// Knocked down: the clip of the parameter text ("banana" without one) once, then "Breathing".
class CBasic_Player_FallOver : public CPlayerAction {
public:
    explicit CBasic_Player_FallOver(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "FallOver"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
};

class CBasic_Player_Locked : public CPlayerAction {
public:
    explicit CBasic_Player_Locked(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Locked"; }
    void EntryAction() override;
    void QuitAction() override;
};

class CBasic_Player_Win : public CPlayerAction {
public:
    explicit CBasic_Player_Win(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Win"; }
    void EntryAction() override;
    void Step(float dt) override;
};

class CBasic_Player_Loss : public CPlayerAction {
public:
    explicit CBasic_Player_Loss(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Loss"; }
    void EntryAction() override;
    void Step(float dt) override;
};
