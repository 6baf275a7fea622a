#pragma once

// The field players' kicks and passes: the turning stages ("Kick", "BackPass", "KickPrepare")
// face the run target and hand over to the foot contact ("KickBall", "FrontPass", "LeftPass",
// "RightPass"), which puts the ball into flight at its clip's kick moment with the power of the
// player's kick (PlayerKickPower.cpp). The contact happens once per clip: it tests the crossing
// of the moment, so a long frame cannot repeat it.
//
// The passes help their aim: the team-mate in the cone ahead that needs the least power takes
// the pass, which then flies straight at it. Each family is one class over the rows of its
// members.

#include <cstdint>

#include "Math/OrvoVector.h"
#include "actor/Action.h"

// A turning stage: toward the run target at once or in steps of pi/8, then the next action.
struct CTurnRow {
    const char* m_Name;
    const char* m_Next;
    bool m_bRefreshCamera;
    // The whole turn in the first step.
    bool m_bAtOnce;
    // A wide turn slows the player: above pi/2 it stops, above pi/4 it goes no faster than it
    // dribbles.
    bool m_bSlowsDown;
    // Unlocked in its last step (else as it ends).
    bool m_bUnlocksInStep;
};

extern const CTurnRow kTurnKick;
extern const CTurnRow kTurnBackPass;
extern const CTurnRow kTurnKickPrepare;

class CBasic_Player_Turn : public CPlayerAction {
public:
    CBasic_Player_Turn(CActionOwner* owner, const CTurnRow& row) : CPlayerAction(owner), m_Row(row) {}
    const char* GetName() const override { return m_Row.m_Name; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    float GetRemainingTurn() const { return m_fTurn; }

private:
    const CTurnRow& m_Row;
    float m_fTurn = 0.0f;
};

// The shot: at "TaskKickDelay" of its clip the ball goes to the run target with the charged
// shot's power (kick kind 12) or the plain kick's.
class CBasic_Player_KickBall : public CPlayerAction {
public:
    explicit CBasic_Player_KickBall(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "KickBall"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
};

// A pass at "TaskPassDelay" of its clip, helped toward the team-mate in the cone that needs
// the least power (power factor x the square root of its distance).
struct CPassRow {
    const char* m_Name;
    const char* m_Clip;
    float m_fNeedFactor;
    // "FrontPass" takes its power and ball kick from the kick kind of the command before it
    // (a shot, a kick to a player or a plain pass); the side passes are always plain passes.
    bool m_bByKickKind;
    // "FrontPass" ends as "KickBall" does (the ball state cleared as it quits, slot 1 cooling);
    // the side passes do that in the step where their clip ends.
    bool m_bClearsAsItQuits;
};

extern const CPassRow kPassFront;
extern const CPassRow kPassLeft;
extern const CPassRow kPassRight;

class CBasic_Player_Pass : public CPlayerAction {
public:
    CBasic_Player_Pass(CActionOwner* owner, const CPassRow& row) : CPlayerAction(owner), m_Row(row) {}
    const char* GetName() const override { return m_Row.m_Name; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    void Kick();

    const CPassRow& m_Row;
};

class CPlayer;
// The pass help: the charge becomes the least need of a team-mate within the cone of
// "PassAreaLimit" about the heading (else it stays), and the direction toward that team-mate is
// given; false when none was in the cone.
bool Act_AimPass(CPlayer& player, float needFactor, OrvoVec3& direction);
