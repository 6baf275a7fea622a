#pragma once

// The special abilities that play the ball: the trick kicks ("LoopKick" and "SuddenKick", one
// class over two rows; "OverHead"; "ThroughPass" with its kick; "SABackPass"), the header
// ("HeadKick"), the ball carried on the head ("HeadHolding", then "HoldingCount" in slot 1) and
// the called pass ("PassSign", which makes team-mates with the ball play "SignPass"). The
// player's ability use checks their cost and the ball before it starts them.
//
// A kick fires at most once per action, at its clip's moment; a clip shorter than that moment
// ends the action without a kick.

#include <cstdint>

#include "Math/OrvoVector.h"
#include "actor/Action.h"
#include "data/GameSettings.h"

// A kick 10 ahead at a moment of its clip, with the power of attribute 2 times a setting.
struct CClipKickRow {
    const char* m_Name;
    const char* m_Clip;
    // Each a reader of its own settings group, so that it is called on that group.
    float (CActionSettings::*m_Moment)() const;
    // Multiplies attribute 2 (1 when null).
    float (CPlayerSettings::*m_PowerRate)() const;
    int32_t m_BallKind;
    // The diagnostic line of the kick moment.
    const char* m_Trace;
};

extern const CClipKickRow kClipKickLoop;
extern const CClipKickRow kClipKickSudden;

class CSA_Player_ClipKick : public CPlayerAction {
public:
    CSA_Player_ClipKick(CActionOwner* owner, const CClipKickRow& row) : CPlayerAction(owner), m_Row(row) {}
    const char* GetName() const override { return m_Row.m_Name; }
    void EntryAction() override;
    void Step(float dt) override;

private:
    const CClipKickRow& m_Row;
};

// The overhead kick: the ball held up on the "ball" node, kicked along the facing at clip time
// 104.
class CSA_Player_OverHead : public CPlayerAction {
public:
    explicit CSA_Player_OverHead(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "OverHead"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    int32_t m_Frames = 0;
    bool m_bKickPending = false;
    OrvoVec3 m_Direction{0.0f, 0.0f, 0.0f};
};

// The header: while its clip plays, a ball within reach of the head bounces off the player.
class CSA_Player_HeadKick : public CPlayerAction {
public:
    explicit CSA_Player_HeadKick(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "HeadKick"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
};

class CSA_Player_HeadHolding : public CPlayerAction {
public:
    explicit CSA_Player_HeadHolding(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "HeadHolding"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
};

// The ball stays on the head for "TaskHeadHoldContinue" sixtieths of a second, then the player
// keeps it at the feet ("HoldBall").
class CSA_Player_HoldingCount : public CPlayerAction {
public:
    explicit CSA_Player_HoldingCount(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "HoldingCount"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    float GetHoldTime() const { return m_fHold; }

private:
    float m_fHold = 0.0f;
};

// Beside the main action: the pass ("ThroughPassKick"), while every other player's ball control
// waits for a second.
class CSA_Player_ThroughPass : public CPlayerAction {
public:
    explicit CSA_Player_ThroughPass(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "ThroughPass"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    uint32_t m_Ticks = 0;
};

class CSA_Player_ThroughPassKick : public CPlayerAction {
public:
    explicit CSA_Player_ThroughPassKick(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "ThroughPassKick"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
};

// The pass behind the player after 15 ticks of its clip.
class CSA_Player_SABackPass : public CPlayerAction {
public:
    explicit CSA_Player_SABackPass(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "SABackPass"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    uint32_t m_Ticks = 0;
    bool m_bKickPending = false;
};

class CSA_Player_PassSign : public CPlayerAction {
public:
    explicit CSA_Player_PassSign(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "PassSign"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
};

// A team-mate's answer to the sign: turns in steps of pi/8 toward the signing player (the
// parameter holds the unit vector there) and passes ("FrontPass").
class CSA_Player_SignPass : public CPlayerAction {
public:
    explicit CSA_Player_SignPass(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "SignPass"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    float m_fTurn = 0.0f;
};

class CPlayer;
// The speed of the player's clips: the clip playing now and those it starts.
void Act_SetClipSpeed(CPlayer& player, float speed);
