#pragma once

// What the match stage reads of the actors on the pitch: the stage scene's scripted objects and
// their event triggers, the match cameras, the mode's command sending and its tasks. The actors
// themselves (the field players, the ball, the goalkeepers) are scene nodes of their own kinds;
// each implements the interface of its kind, so the stage code never depends on how an actor
// moves or decides. All positions are world units, y up; headings are radians about y, an actor
// facing along (sin h, 0, cos h).

#include <cstdint>

#include "Common/OrvoString.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoVector.h"

class CNetCommand;
class OrvoNode;

// Actor kinds as every actor answers them.
enum EMatchActorType : int32_t {
    ACTOR_NONE = 0,
    ACTOR_PLAYER = 1,
    ACTOR_BALL = 2,
    ACTOR_KEEPER = 3,
    ACTOR_SPECTATOR = 5,
    ACTOR_MAP_NPC = 6,
    ACTOR_ITEM_BOX = 7,
};

// Ball states of an actor: 0 none, 1 at its feet (or in a keeper's hands), 2 just kicked.
enum EMatchBallState : int32_t { BALLSTATE_NONE = 0, BALLSTATE_HELD = 1, BALLSTATE_KICKED = 2 };

class CMatchActor {
public:
    virtual ~CMatchActor() = default;

    // The actor's scene node (the node it is).
    virtual OrvoNode* GetNode() = 0;
    virtual const OrvoVec3& GetPosition() const = 0;
    virtual float GetHeading() const = 0;
    // 0 or 1.
    virtual int32_t GetTeam() const = 0;
    virtual int32_t GetBallState() const = 0;
    virtual int32_t GetActorType() const = 0;
    // The name of the actor's current action; empty without one.
    virtual OrvoString GetActionName() const = 0;
    // The collision box in world space (the local box at the current position).
    virtual OrvoAABB GetWorldBox() const = 0;
    virtual int32_t GetHeldItemCount() const = 0;
    virtual int32_t GetMaxHeldItems() const = 0;
    // Gives the actor an item (record {item id, count}).
    virtual void TakeItem(int32_t itemId, int32_t count) = 0;
};

class CMatchBall : public CMatchActor {
public:
    // The actor that holds the ball; null when it is free.
    virtual CMatchActor* GetHolder() const = 0;
    // The actor the ball records as its reference (the last one that played it); may be null.
    virtual CMatchActor* GetReferenceActor() const = 0;
    // Clears the kick and the start velocity.
    virtual void SetKick(float power, float angle, float height, float spin) = 0;
    // Stops the ball: flight state cleared, camera back on the local player, colour restored.
    virtual void Stop() = 0;
    // The remembered position of the frame before, which ball moves overwrite.
    virtual void SetPreviousPosition(const OrvoVec3& position) = 0;
};

// The record a player actor's timed action hands over: three words and a charge threshold.
struct CPlayerActionRecord {
    int32_t m_Values[3] = {};
    float m_Threshold = 0.0f;
};

class CMatchPlayer : public CMatchActor {
public:
    // Received commands, queued for the player's own frame update.
    virtual void AddControl(const CNetCommand& command) = 0;
    virtual void AddAbilityControl(const uint8_t record[8]) = 0;
    virtual void AddItemControl(const uint8_t record[8]) = 0;
    // Direct uses (missions and quests): a special ability, the ultimate, an item.
    virtual void UseSpecialAbility(int32_t id) = 0;
    virtual void UseUltimate(const OrvoVec3& target, int32_t value) = 0;
    virtual bool CanUseItem() const = 0;
    // The first held item entry (item id and its byte); false without one.
    virtual bool GetFirstItem(int32_t& itemId, uint8_t& value) const = 0;
    virtual uint8_t UseItem(int32_t itemId) = 0;
    virtual float GetCharge() const = 0;
    virtual void TakeActionRecord(const CPlayerActionRecord& record) = 0;
    // The side (0 or 1) the player plays toward in the current half, which the cameras view the
    // pitch by: the other team's index in the first half, its own in the second.
    virtual int32_t GetPitchSide() const { return GetTeam(); }
};

class CMatchKeeper : public CMatchActor {
public:
    // The keeper's name in the user's language.
    virtual OrvoWString GetKeeperName() const = 0;
};

// The AI controller's frame step, run by the main match task.
class CMatchAIControl {
public:
    virtual ~CMatchAIControl() = default;
    virtual void Update() = 0;
};

// The match's actor list of a kind (the periodic step and the per-frame update of the main task).
class CMatchActorList {
public:
    virtual ~CMatchActorList() = default;
    virtual void Update(float dt) = 0;
    virtual void PeriodicStep() = 0;
};

// The actors of a built stage as their own module holds them: the field players, the keepers
// and the ball behind the interfaces above, with the world they read. The mode owns it from
// the stage build until ReleaseStage and asks it for what only the actors can do.
class CMatchStageActors {
public:
    virtual ~CMatchStageActors() = default;
    // Every player reset for a kick-off, the ball free at its spawn under "World", the keepers
    // and the character lists reset.
    virtual void ResetForKickOff() = 0;
    // The kick-off ball to a player.
    virtual void GiveBall(CMatchPlayer* player) = 0;
    // The ball leaves whoever holds it.
    virtual void TakeBallFromHolder() = 0;
    // Players and keepers switch to a half ("First", "Half", "Second").
    virtual void ApplyHalf(const OrvoString& half) = 0;
    // The keepers alone reset for a kick-off (at the home of the current half).
    virtual void ResetKeepers() = 0;
    // The actors' share of a goal into the goal of team index `team`, the other team scoring:
    // keepers' adjustment around the score change (`raiseScore` raises it), the players' goal
    // events and fury, the keepers' reactions. `comboValue` < 0: no combo running.
    virtual void OnGoal(int32_t scoringTeam, int32_t comboValue, bool adjustKeepers,
                        void (*raiseScore)(void* context), void* context) = 0;
    // Every player back at its start with "Breathing", the ball finished.
    virtual void PlaceAtStart() = 0;
    // Suspend and resume: every actor saves or restores its state.
    virtual void SaveStates() = 0;
    virtual void RestoreStates() = 0;
    // Whether computer players' agents step.
    virtual void EnableAgents(bool on) = 0;
    // The items and field objects that were taken, triggered or ran out leave the pitch.
    virtual void RemoveDeadItems() {}
};
