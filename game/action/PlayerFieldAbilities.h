#pragma once

// The special abilities that put an object of their own on the pitch, and those objects: the
// wall of "WallDefense", raised where the player stands for 3 s, which pushes every other player
// out of it and stops the ball; and the word of "Shout", sent at the 50th tick of the roar, which
// fells the first rival it touches and dies on touching a rival or the stage's walls.
//
// Both objects are members of the world's item actor list "ItemActorRoot", which owns them; the
// actions find their object again by its list number, so an object that has gone is never
// touched. Without the list no object is made.
//
// Main thread only.

#include <cstdint>

#include "Common/OrvoSharedPtr.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/ItemActors.h"

class CGameEffectNode;
class CPlayer;

// The wall: 6.5 wide, 3.9 high and 2.6 deep once raised, see-through; its lifetime (6 s) only
// bounds the action's 3 s.
class CWallDefenseActor : public CItemActor, public CBallObstacle {
public:
    explicit CWallDefenseActor(const CPlayer* owner);
    ~CWallDefenseActor() override;

    int32_t GetType() const override { return ACTORTYPE_WALL; }
    int Update(float time, bool originOnly, bool descend) override;
    uint64_t HashState(uint64_t hash) const override;
    bool StopsBallPath(const OrvoVec3& from, const OrvoVec3& to, OrvoVec3& point, OrvoVec3& normal) override;
    void ForgetBall(CBall* ball) override;

    // The box at the wall's place (standing on the ground), the ball told of it once.
    void Raise();
    int32_t GetRaised() const { return m_Raised; }
    bool IsBallInside() const { return m_bBallInside; }

private:
    void PushPlayers();

    // Compared, never reached through: the one player the wall does not push.
    const CPlayer* m_pOwner;
    OrvoSharedPtr<OrvoPhyBaseGeom> m_Box;
    CBall* m_pBall = nullptr;
    int32_t m_Raised = 0;
    bool m_bBallInside = false;
    OrvoVec3 m_vContact{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_vNormal{0.0f, 0.0f, 0.0f};
};

// The flying word: a 3 x 1 x 3 box carried by its clip; it lives 150 frames at most.
class CShoutWordActor : public CItemActor {
public:
    explicit CShoutWordActor(int32_t side);
    int Update(float time, bool originOnly, bool descend) override;
    // The item actor's state, the clip paused or resumed, the word's node transform.
    void SaveState() override;
    void RestoreState() override;

    // The first rival (in the match's order) whose body touches the box is felled (unless it
    // may not be); true when one touched.
    bool KnockDown();
    // The box touches the stage's walls (collision layer 2).
    bool HitsStage();

private:
    OrvoNode* WordNode() const;

    OrvoSharedPtr<OrvoPhyBaseGeom> m_Box;
    OrvoMat4A16 m_SavedWord = mat4_identity;
};

class CSA_Player_WallDefense : public CPlayerAction {
public:
    explicit CSA_Player_WallDefense(CActionOwner* owner);
    ~CSA_Player_WallDefense() override;
    const char* GetName() const override { return "WallDefense"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    // The wall while it stands; null once it has gone.
    CWallDefenseActor* GetWall() const;

private:
    uint32_t m_Ticks = 0;
    CGameEffectNode* m_pEffect = nullptr;
    int32_t m_WallNumber = -1;
};

class CSA_Player_Shout : public CPlayerAction {
public:
    explicit CSA_Player_Shout(CActionOwner* owner) : CPlayerAction(owner) {}
    ~CSA_Player_Shout() override;
    const char* GetName() const override { return "Shout"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    void SpawnWord();

    uint32_t m_Ticks = 0;
    bool m_Phases[3] = {};
    CGameEffectNode* m_pEffect = nullptr;
};
