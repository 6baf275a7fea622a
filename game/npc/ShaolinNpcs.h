#pragma once

// The Shaolin map's characters:
//   ChiefMonk    hidden until item 7001 calls him; flies to the player and clings to his back,
//                moves over to whoever else kicks a ball near him, and leaves when his player
//                scores ("ChiefMonkFly" <-> "ChiefMonkAttach")
//   DefenceMonk  walks his path into a defence zone when the ball lands on one of its materials,
//                kicks the ball away for 60 seconds, walks back; catches and throws a near ball
//   SleepMonk    sleeps; woken by the ball, runs to another free spectator place
//   TraningMonk  trains on a graph of named points, jumping between neighbours; a ball beats him
//   MonkShooter  catches a near ball, turns and throws it back
//   ShaolinGang  unseen; a ball on its surface is kicked to the centre and boxes rain down
// The shooter is a row of the character table only; the others keep what is their own.
// The actors an action hands on travel as actor pointers of the actions, never as text.
// Searches that draw until a place qualifies give up after kNpcDrawLimit draws.
//
// Main thread only.

#include <map>
#include <vector>

#include "match/MapLocation.h"
#include "npc/HanRiverNpcs.h"

// How far the temple gate's door of the current match's stage stands turned from its place, in
// degrees (0 shut, about 100 open); -1 when the stage has no gate.
float ChiefMonk_GateTurn();

class CChiefMonk : public CMapCharacter {
public:
    CChiefMonk(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    void Appear(const OrvoVec3& position, float heading, CActor* target, int32_t itemId) override;
    void OnBallEvent(int32_t value) override;

    OrvoMat4A16 m_InitialMatrix;
    // The temple gate's clip on the stage's gate object; null on a stage without the gate.
    OrvoAnimationController* m_pGateAnimation = nullptr;

private:
    // Plays the gate's clip from its start: forwards opens, backwards closes.
    void MoveGate(float speed);
};

class CDefenceMonk : public CMapCharacter {
public:
    CDefenceMonk(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    int32_t NextPathPoint();
    bool IsBallOnDefenceMaterial() const;

    std::vector<CMapLocation> m_Path;
    CMapLocation m_Goal;
    int32_t m_PathIndex = 0;
    int32_t m_Direction = 0;
    std::vector<OrvoString> m_Materials;
};

// A character that walks between the stage's free spectator places (the sleeping monk, the
// dancer): the place it holds and the one it walks to.
class CLocationWalker {
public:
    virtual ~CLocationWalker() = default;
    virtual bool HasReachedTarget() const = 0;
    // Takes a free place at least 5 away (keeping the current one when none comes up within the
    // draw limit); the turn toward it.
    float PickNextLocation(CMapNpc& self);
    // While walking: a free moving ball within 0.7 bounces off and makes a box drop once.
    static void WalkBallContact(CMapNpc& self);

    int32_t m_LocationIndex = -1;
    CMapLocation m_Goal;
};

class CSleepMonk : public CMapCharacter, public CLocationWalker {
public:
    CSleepMonk(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    ~CSleepMonk() override;
    int Update(float time, bool originOnly, bool descend) override;
    bool HasReachedTarget() const override { return FlatDistance(m_Goal.m_Position) < 0.8f; }
};

struct CTrainPoint {
    OrvoString m_strName;
    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
    float m_fHeading = 0.0f;
    std::vector<OrvoString> m_Neighbours;
};

class CTraningMonk : public CMapCharacter {
public:
    CTraningMonk(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    int Update(float time, bool originOnly, bool descend) override;
    float PickNextPoint();

    std::map<OrvoString, CTrainPoint> m_Points;
    CTrainPoint m_Current;
};

class CShaolinGang : public CMapCharacter {
public:
    CShaolinGang(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    int Update(float time, bool originOnly, bool descend) override;
    void DropItemBox() override;
    void KickBallToCentre();

    // 0 armed, 2 dropping, 1 done.
    int32_t m_Reaction = 0;
};

// What the Mexico map's characters share with the monks: the dancer's walking rows, taking and
// throwing the ball, and the turn by sixths of pi.
struct CNpcActionRow;
class CNpcAction;
class CBall;
extern const CNpcActionRow kWalkerStartRow;
extern const CNpcActionRow kWalkerMoveRow;
extern const CNpcActionRow kWalkerStopRow;
void Npc_TakeBall(CMapNpc& npc);
CBall* Npc_ReleaseBall(CMapNpc& npc);
bool Npc_Holds(const CMapNpc& npc);
void Npc_TurnBySixths(CNpcAction& a, CMapNpc& npc);
