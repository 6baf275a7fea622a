#pragma once

// The field players' basic actions: standing, running, braking, charging, attacking and
// rushing, the ball-control actions (getting, receiving, holding and losing the ball, cooling
// down), the reactions to contact (pushed, knocked down, missed) and the end-of-match poses.
// Slot 0 runs the main action, slot 1 the ball-control action ("GetBall", "HoldBall",
// "ReceiveBall", "Cool"), slot 2 the charge ("Power", suspended while no charge is built).
//
// Every clip starts with a fade of 5.0. A step that switches the main action goes through
// QuitNextAndRefreshMask, so the command mask follows at once. An action that waits for its
// clip to end also ends when the clip cannot be had (a player without that clip is never held).
// The reactions that only play a clip and restore the player afterwards ("Push", "Pushed",
// "Missed", "LostBall") are rows of one class.

#include <cstdint>

#include "actor/Action.h"
#include "data/GameSettings.h"

class CGameEffectNode;

class CBasic_Player_Breathing : public CPlayerAction {
public:
    explicit CBasic_Player_Breathing(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Breathing"; }
    void EntryAction() override;
    void Step(float dt) override;
};

// Runs toward the run target: the clip's speed is the running speed (times the sprint factor
// while fury lasts), the player turns a third of the way each frame (at once when near), the
// ball in front moves out and back between the dribble distances, and the ground leaves its
// footsteps.
class CBasic_Player_Running : public CPlayerAction {
public:
    explicit CBasic_Player_Running(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Running"; }
    void EntryAction() override;
    void Step(float dt) override;
};

// Stops a run faster than the dribbling speed with its clip; a slower run stops at once.
class CBasic_Player_Brake : public CPlayerAction {
public:
    explicit CBasic_Player_Brake(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Brake"; }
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

// The player cannot control the ball for "PlayerCoolTime" seconds; the ball bounces off it.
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

// Reaches in slot 1 for a ball within the player's reach: takes it (from a holder only where
// the command kind allows) or lets it bounce off.
class CBasic_Player_GetBall : public CPlayerAction {
public:
    explicit CBasic_Player_GetBall(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "GetBall"; }
    void Step(float dt) override;
};

// The ball has come to the player (the parameter tells whether as a pass of a combo); it keeps
// it at once ("HoldBall").
class CBasic_Player_ReceiveBall : public CPlayerAction {
public:
    explicit CBasic_Player_ReceiveBall(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "ReceiveBall"; }
    void EntryAction() override;
};

// Keeps the ball at the feet; gives it up when another has it.
class CBasic_Player_HoldBall : public CPlayerAction {
public:
    explicit CBasic_Player_HoldBall(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "HoldBall"; }
    void Step(float dt) override;
};

// A dash without the ball: turns to the run target in steps of pi/8, then rushes when the fury
// pays for it ("Rush" with the charge), else runs.
class CBasic_Player_Attack : public CPlayerAction {
public:
    explicit CBasic_Player_Attack(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "Attack"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    float m_fTurn = 0.0f;
};

// The charging run: for the charge x 120 / attribute 2 frames it robs or pushes the first
// player it touches (who may dodge), then pushes.
class CBasic_Player_Rush : public CPlayerAction {
public:
    explicit CBasic_Player_Rush(CActionOwner* owner) : CPlayerAction(owner) {}
    ~CBasic_Player_Rush() override;
    const char* GetName() const override { return "Rush"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    float GetFramesLeft() const { return m_fFrames; }

private:
    float m_fFrames = 0.0f;
    CGameEffectNode* m_pEffect = nullptr;
};

// A reaction that plays its clip once and goes back to "Breathing": what it does as it starts
// and as it ends is its row.
enum EReactionStep : uint32_t {
    // At the start: the camera re-tests the goal areas; the clip is the parameter text when there
    // is one; lock 1 and move state 2; charge 0; slot 1 suspended, then cooling; the charge
    // suspended; the ball dropped from the "ball" node, the ball state "just kicked" and the ball
    // no longer on the head.
    REACT_REFRESH_CAMERA = 1u << 0,
    REACT_CLIP_FROM_PARAMETER = 1u << 1,
    REACT_LOCK = 1u << 2,
    REACT_CLEAR_CHARGE = 1u << 3,
    REACT_SUSPEND_CONTROL = 1u << 4,
    REACT_COOL_CONTROL = 1u << 5,
    REACT_SUSPEND_CHARGE = 1u << 6,
    REACT_LOSE_BALL = 1u << 7,
    // At the end (always unlocked): slot 1 resumed; after a lost ball the ball state 0 and slot 1
    // cooling.
    REACT_RESUME_CONTROL = 1u << 8,
};

struct CReactionRow {
    const char* m_Name;
    // The voice (action sound group) and the camera zoom; none when null.
    const char* m_Voice;
    float (CCameraSettings::*m_Zoom)() const;
    const char* m_Clip;
    uint32_t m_Steps;
};

extern const CReactionRow kReactionPush;
extern const CReactionRow kReactionPushed;
extern const CReactionRow kReactionMissed;
extern const CReactionRow kReactionLostBall;

class CBasic_Player_Reaction : public CPlayerAction {
public:
    CBasic_Player_Reaction(CActionOwner* owner, const CReactionRow& row) : CPlayerAction(owner), m_Row(row) {}
    const char* GetName() const override { return m_Row.m_Name; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    const CReactionRow& m_Row;
};

// Knocked down: the clip of the parameter text ("banana" without one) once, the ball knocked
// 10 ahead, then "Breathing".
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

// The footsteps of a run at two moments of its clip: the ground's effects at the left foot and
// its sound, with the ink's mark at the first while the player is inked (when asked).
void Act_Footsteps(CPlayer& player, float first, float second, bool ink);
