#pragma once

// What the actors read and ask of the match they play in: the field players by slot, the
// goalkeepers and the ball, the stage (excluded items, start items, its collision map), the
// match's flags (live, phase, goal pending, in play), the roots where markers and effects hang,
// and the panels, counters and messages that actors tell. The match mode that runs a match is
// the world of its actors; actors and actions find it through ActorWorld(). Actions take the
// world current at their construction for their whole life.
//
// Every answer has a neutral default, so that a world answers only what it has: with no world,
// nothing is live, no item is excluded and nothing collides.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoString.h"
#include "Physics/OrvoPhyTriListMesh.h"

class CActor;
class CActorList;
class CPlayer;
class CStageData;
class OrvoNode;

// Field players by slot: every walk over them goes in slot order, on every peer alike.
typedef std::map<int32_t, CPlayer*> CPlayerMap;

// The match phases.
enum EActorMatchPhase : int32_t {
    ACTOR_PHASE_NONE = 0,
    ACTOR_PHASE_PLAYING = 1,
    ACTOR_PHASE_HALF_TIME = 2,
    ACTOR_PHASE_SECOND_HALF = 3,
    ACTOR_PHASE_ENDED = 4,
};

// The game types of a match (the low four bits of its game-mode code).
enum EActorGameType : int32_t { GAMETYPE_START_ITEM_BOX = 1, GAMETYPE_NO_ITEMS = 3, GAMETYPE_NO_RESULT = 5 };

class CActorWorld {
public:
    virtual ~CActorWorld() = default;

    // ---- The match ----
    // 1 game, 2 practice, 3 mission, 4 quest.
    virtual int32_t GetModeType() const;
    virtual bool IsLive() const { return false; }
    virtual int32_t GetMatchPhase() const { return ACTOR_PHASE_NONE; }
    // A goal was scored and the kick-off is pending.
    virtual bool IsGoalPending() const { return false; }
    // From the stage load until the match ends.
    virtual bool IsInPlay() const { return false; }
    virtual uint16_t GetGameModeCode() const { return 0; }
    int32_t GetGameType() const { return int32_t(GetGameModeCode() & 0xFu); }
    // The lockstep frame being executed.
    virtual int32_t GetFrameNumber() const { return 0; }
    // The quest whose player-function profile allows commands (-1: none).
    virtual int32_t GetQuestId() const { return -1; }
    // Whether a command kind (0-9) is allowed to this player now; a refused local player is told.
    virtual bool IsCommandAllowed(int32_t kind, bool localPlayer) const;

    // ---- Actors ----
    virtual const CPlayerMap& GetPlayers() const;
    virtual CPlayer* GetLocalPlayer() const { return nullptr; }
    virtual const std::vector<CActor*>& GetKeepers() const;
    virtual CActor* GetBall() const { return nullptr; }
    // The kick kind of the ball's last kick (0: none yet).
    virtual int32_t GetBallKickKind() const { return 0; }
    // The actor holding the ball; null when it is free (or there is no ball).
    virtual CActor* GetBallHolder() const { return nullptr; }
    // The ball's last kicker and passer and its kick type; null or 0 without them.
    virtual CActor* GetBallKicker() const { return nullptr; }
    virtual CActor* GetBallPasser() const { return nullptr; }
    virtual int32_t GetBallKickedType() const { return 0; }
    // The actor the mode knows by that name; null when none.
    virtual CActor* FindActorByName(const char* /*name*/) const { return nullptr; }
    // "ItemActorRoot", where item field objects live.
    virtual CActorList* GetItemActorList() const { return nullptr; }
    // "MapNPCRoot", the map characters.
    virtual CActorList* GetNpcList() const { return nullptr; }

    // ---- The stage ----
    virtual CStageData* GetStageData() const { return nullptr; }
    virtual bool IsItemExcluded(int32_t itemId) const;
    virtual const std::vector<uint32_t>& GetStartItems() const;
    virtual float GetStartItemDistance() const;
    // The stage's collision map with the layers of the mask selected; empty without one.
    virtual OrvoSharedPtr<OrvoPhyMap> GetCollisionMap(uint32_t layers) const;
    // Which body discs players test against the map: 0 both, 1 upper, 2 lower.
    virtual int32_t GetBodyTest() const { return 0; }
    // The mode's 2D root (name labels, bubbles, icons) and world effect root.
    virtual OrvoNode* Get2DRoot() const { return nullptr; }
    virtual OrvoNode* GetEffectRoot() const { return nullptr; }
    // The current match camera's yaw in degrees; false without a camera.
    virtual bool GetCameraYaw(float& degrees) const;

    // ---- Mission play ----
    virtual int32_t GetMissionState() const { return 5; }
    virtual uint32_t GetMissionCollideLayers() const { return 0; }
    virtual uint32_t GetMissionBallCollideMask() const { return 3; }
    virtual bool IsMissionWon() const { return false; }
    // The mission's own last kicker and passer, which count when the ball has none.
    virtual CActor* GetMissionKicker() const { return nullptr; }
    virtual CActor* GetMissionPasser() const { return nullptr; }
    virtual void OnMissionEvent(int32_t /*kind*/, int32_t /*a*/, int32_t /*b*/) {}

    // ---- What actors tell ----
    // The match camera's zoom (the local player's actions set it).
    virtual void SetCameraZoom(float /*zoom*/) {}
    virtual void MarkItemBarChanged() {}
    // One of the score panel's six per-player counters (0-5).
    virtual void SetScoreCounter(int32_t /*counter*/, int32_t /*count*/, int32_t /*characterId*/) {}
    virtual void AddQuestStat(int32_t /*code*/, int32_t /*flag*/) {}
    virtual bool IsCommentaryOn() const { return false; }
    virtual void AddCommentary(int32_t /*code*/, int32_t /*flag*/) {}
    // The 12-byte statistics record of a human (computer: false) or computer player.
    virtual void SendStatRecord(const uint8_t* /*record*/, bool /*computer*/) {}
    // A line in the match chat.
    virtual void ShowChatLine(const OrvoWString& /*speaker*/, const OrvoWString& /*text*/, int32_t /*a*/,
                              int32_t /*b*/) {}
};

// The world of the match being played; null between matches.
CActorWorld* ActorWorld();
void SetActorWorld(CActorWorld* world);
