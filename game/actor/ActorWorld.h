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
#include "Math/OrvoColor.h"
#include "Math/OrvoVector.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "actor/SurfaceMaterial.h"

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
    // Whether the scene update running now is a match frame. On a frame the lockstep stream
    // stalls, or a slowed or paused replay frame, the actors stand still: every peer then steps
    // them exactly once per match frame, however many frames each had to wait.
    virtual bool IsFrameStepping() const { return true; }
    // The quest whose player-function profile allows commands (-1: none).
    virtual int32_t GetQuestId() const { return -1; }
    // Whether a command kind (0-9) is allowed to this player now; a refused local player is told.
    virtual bool IsCommandAllowed(int32_t kind, bool localPlayer) const;

    // ---- Actors ----
    virtual const CPlayerMap& GetPlayers() const;
    virtual CPlayer* GetLocalPlayer() const { return nullptr; }
    virtual const std::vector<CActor*>& GetKeepers() const;
    // The keeper of the side (0 or 1); null when the stage has none there (a practice field, a
    // mission, a side out of range): callers that aim at a keeper go without it.
    CActor* FindKeeperBySide(int32_t side) const;
    virtual CActor* GetBall() const { return nullptr; }
    // The kick kind of the ball's last kick (0: none yet), as the ball keeps it.
    virtual int32_t GetBallKickKind() const;
    // The actor holding the ball; null when it is free (or there is no ball).
    virtual CActor* GetBallHolder() const;
    // The ball's last kicker and passer; null without them.
    virtual CActor* GetBallKicker() const { return nullptr; }
    virtual CActor* GetBallPasser() const { return nullptr; }
    // The actor the mode knows by that name; null when none.
    virtual CActor* FindActorByName(const char* /*name*/) const { return nullptr; }
    // "ItemActorRoot", where item field objects live.
    virtual CActorList* GetItemActorList() const { return nullptr; }
    // "MapNPCRoot", the map characters.
    virtual CActorList* GetNpcList() const { return nullptr; }

    // ---- What the ball and the goalkeepers ask of the match ----
    // The ball entered the goal of the stage's goal entry goalIndex, which belongs to goalTeam
    // in the current half (the entry's team, which the halves swap: never take the index for a
    // team). False: the match refuses the goal, and the ball does nothing more about it.
    virtual bool OnGoal(int32_t /*goalIndex*/, int32_t /*goalTeam*/) { return false; }
    // The team's score minus the other team's.
    virtual int32_t GetScoreLead(int32_t /*team*/) const { return 0; }
    // The match camera follows the actor; with check only while its following is enabled.
    virtual void SetCameraTarget(CActor* /*actor*/, bool /*check*/) {}
    // The current match camera's node; null without one.
    virtual OrvoNode* GetCameraNode() const { return nullptr; }
    // "World", the root of the pitch and its actors; and the screen effect root, whose effects
    // are placed in pixels of the overlay.
    virtual OrvoNode* GetWorldRoot() const { return nullptr; }
    virtual OrvoNode* GetScreenEffectRoot() const { return nullptr; }
    // The stage scene's shadow technique (0: blob shadows under the actors).
    virtual int32_t GetShadowTechnique() const { return 0; }
    // The stage's surface materials by the last part of a surface name ("a/b/grass" is
    // "grass"): whether one is known, its record (the "Default" one for an unknown name), and
    // its sound of a kind (1 the track, 2 the ball) played at a point.
    virtual bool HasMaterial(const OrvoString& /*name*/) const { return false; }
    virtual CSurfaceMaterial GetMaterial(const OrvoString& /*name*/) const { return CSurfaceMaterial(); }
    virtual void PlayMaterialSound(const OrvoString& /*name*/, const OrvoVec3& /*at*/, int32_t /*kind*/) {}
    // The map characters are told what the ball met after every goal check (-1 nothing, 0 a
    // miss, 1 a goal) and the name of the surface it last bounced on.
    virtual void BroadcastBallEvent(int32_t /*event*/) {}
    virtual void SetNpcSurface(const OrvoString& /*name*/) {}

    // ---- The stage ----
    virtual CStageData* GetStageData() const { return nullptr; }
    virtual bool IsItemExcluded(int32_t itemId) const;
    virtual const std::vector<uint32_t>& GetStartItems() const;
    virtual float GetStartItemDistance() const;
    // The stage's collision map with the layers of the mask selected; empty without one.
    virtual OrvoSharedPtr<OrvoPhyMap> GetCollisionMap(uint32_t layers) const;
    // The scene node of the stage's object of that name (a gate, a board); null without one.
    virtual OrvoNode* FindStageObject(const OrvoString& /*name*/) const { return nullptr; }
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
    // The layers of the mission's goal surfaces; -1: the mission has none.
    virtual int32_t GetMissionGoalLayers() const { return -1; }
    // A numbered target surface ("hit_<n>") of the mission was hit by the ball.
    virtual void OnMissionTarget(const OrvoString& /*tag*/, CActor* /*ball*/) {}
    virtual bool IsMissionWon() const { return false; }
    // The mission's own last kicker and passer, which count when the ball has none.
    virtual CActor* GetMissionKicker() const { return nullptr; }
    virtual CActor* GetMissionPasser() const { return nullptr; }
    virtual void OnMissionEvent(int32_t /*kind*/, int32_t /*a*/, int32_t /*b*/) {}

    // ---- What actors tell ----
    // The match camera's zoom (the local player's actions set it).
    virtual void SetCameraZoom(float /*zoom*/) {}
    // One of the score panel's six per-player counters (0-5), or 6 an own goal (with the goals).
    virtual void SetScoreCounter(int32_t /*counter*/, int32_t /*count*/, int32_t /*characterId*/) {}
    virtual void AddQuestStat(int32_t /*code*/, int32_t /*flag*/) {}
    // The event code a player reports, for the in-match GUI's guide (the quests' codes beside
    // it).
    virtual void AddGuideEvent(int32_t /*code*/, int32_t /*flag*/) {}
    // The 12-byte statistics record of a human (computer: false) or computer player.
    virtual void SendStatRecord(const uint8_t* /*record*/, bool /*computer*/) {}
    // A line in the match chat.
    virtual void ShowChatLine(const OrvoWString& /*speaker*/, const OrvoWString& /*text*/, int32_t /*a*/,
                              int32_t /*b*/) {}

    // ---- What the players' kicks, abilities and items ask and tell ----
    // The actors an item's effect entry (0-2) reaches for its user, appended in the mode's order
    // (objects the entry makes, such as traps, are made here and collected too).
    virtual void CollectTargets(int32_t /*effectId*/, int32_t /*entry*/, CActor* /*user*/,
                                std::vector<CActor*>& /*targets*/) {}
    // A quest's or mission's item record is applied to the local player, which then takes its
    // ultimate from the item of equipment slot 13 of its character (0: none).
    virtual bool IsItemRecordApplied() const { return false; }
    virtual int32_t GetLocalUltimateItem() const { return 0; }
    // The match camera, while in its goal-area mode (6), re-tests the local player against the
    // goal areas.
    virtual void RefreshGoalAreaZone() {}
    // The main match task's combo counter hears of a pass receipt (whether it continues a combo).
    virtual void CountPassCombo(bool /*continues*/) {}
    // The parent of screen-fixed effects the mode clears with its effect roots.
    virtual void ClearEffectRoots() {}
    // The stage scene's tint (the whole pitch darkens and brightens).
    virtual void SetSceneColour(const OrvoColor& /*colour*/) {}
    // The footstep effects of the ground surface of a name (its sound: PlayMaterialSound, kind 1).
    virtual const std::vector<OrvoString>* GetTrackEffects(const OrvoString& /*surface*/) const {
        return nullptr;
    }
    // Map characters: one called onto the pitch toward a point (its target, by the mode or by an
    // item of that id), or one sent to run after a player.
    virtual void CallMapNpc(const char* /*name*/, const OrvoVec3& /*point*/, float /*heading*/,
                            CActor* /*target*/, bool /*byMode*/, int32_t /*id*/) {}
    virtual void SendNpcAfter(CActor* /*npc*/, CActor* /*player*/, int32_t /*itemId*/) {}
    virtual void SendNpcToPoint(CActor* /*npc*/, const OrvoVec3& /*point*/) {}
    // Mission play: the say box, the speaker a paused script waits on, a ball the mission counts.
    virtual void ShowMissionSay(const OrvoWString& /*text*/) {}
    virtual void SetMissionSpeaker(CPlayer* /*player*/) {}
    virtual void CountMissionBall(CPlayer* /*player*/) {}
    // The scripted powered pass of a tutorial: its task with the script's four numbers.
    virtual void StartStorePowerTask(CPlayer* /*player*/, const float (&/*values*/)[4]) {}
};

// The world of the match being played; null between matches.
CActorWorld* ActorWorld();
void SetActorWorld(CActorWorld* world);
