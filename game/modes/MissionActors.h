#pragma once

// The mission mode's side of its built stage's actors, a part the mode owns: what the actors
// ask the mission and tell it (its state, layers and targets, the last kicker and passer, the
// events, say-box texts and waits of players and characters), and the mode's work on the
// actors (the local player's place and play values, the process's computer players and
// keepers, the ball, the process's effects, the players' scripts). The match world and the
// mission characters reach the mission through this part; the mode keeps the mission's state
// and flow. Main thread only.

#include <cstdint>
#include <list>
#include <map>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"
#include "match/MissionNpcs.h"
#include "modes/MissionEvents.h"

class CActor;
class CGameEffectNode;
class CGoalKeeper;
class CPlayer;
class MissionMode;
struct MissionProcessInfo;
template <class Node>
class CTrackedNode;

class CMissionActors : public CMatchMissionEvents, public CMissionNpcHost {
public:
    explicit CMissionActors(MissionMode& mode) : m_Mode(mode) {}
    ~CMissionActors() override;
    CMissionActors(const CMissionActors&) = delete;
    CMissionActors& operator=(const CMissionActors&) = delete;

    // ---- What the actors ask and tell ----
    int32_t GetMissionState() const override;
    uint32_t GetMissionCollideLayers() const override;
    uint32_t GetMissionBallCollideMask() const override;
    int32_t GetMissionGoalLayers() const override;
    // The ball hit a numbered target after the goal was accepted: a surface event.
    void OnMissionTarget(const OrvoString& tag, CActor* ball) override;
    // The result phase of a mission that succeeded.
    bool IsMissionWon() const override;
    CActor* GetMissionKicker() const override { return m_pLastKicker; }
    CActor* GetMissionPasser() const override { return m_pLastPasser; }
    // A pick-up (101), an item used (102), an ability or ultimate used (103).
    void OnMissionEvent(int32_t kind, int32_t amount, int32_t id) override;
    void ShowMissionSay(const OrvoWString& text) override;
    void SetMissionSpeaker(CPlayer* player) override { m_pTalkerPlayer = player; }
    // A player's script counts the ball: a player event of the player's mission id.
    void CountMissionBall(CPlayer* player) override;

    // ---- What the characters call ----
    void CheckProcessNpcEvent(int32_t npcNumber, int32_t actorType) override;
    void Say(const OrvoWString& text) override;
    void SetTalker(int32_t npcNumber) override;

    // ---- The mode's work on the actors ----
    // The mission id of a player of the stage: 0 for the local player, the process's id for a
    // computer player it made; -1 for another.
    int32_t MissionIdOf(const CPlayer* player) const;
    // The local player of the built stage (null without one).
    CPlayer* LocalStagePlayer() const;
    void SetUpLocalPlayer(const MissionProcessInfo& process);
    // The local player's own twelve play values, kept when the mission starts.
    void KeepOwnValues();
    void PlaceLocalPlayer(const OrvoVec3& position, float heading);
    void ResetLocalPlayer();
    // The local player holds no item and has that many item slots.
    void SetLocalItemSlots(int32_t slots);
    // Without a ball position the ball stays out of the process; with one it waits there.
    void SetUpBall(const MissionProcessInfo& process);
    // The process's effects under the world root; the previous process's go first (last first).
    void SetUpEffects(const MissionProcessInfo& process);
    void DeleteOwnedEffects();
    size_t GetOwnedEffectCount() const;
    // The players of the process: every one but the local player goes (the AI controller
    // forgets them first), the process's computer players come, in id order from slot 1.
    void RemoveProcessPlayers();
    void CreateProcessPlayers(const MissionProcessInfo& process);
    // The process's keepers, found by the mode's keeper names, keep the goal.
    void SetUpKeepers(const MissionProcessInfo& process);
    CGoalKeeper* FindKeeperNamed(const OrvoWString& name) const;
    // Keepers and ball out of play (the hub and the stage build).
    void RetireKeepersAndBall();
    // The controller of the process: the local player on the home side, the ball when the
    // process has one.
    void StartProcessAI(const MissionProcessInfo& process);
    // The ball's last kicker and passer at a goal.
    void KeepLastKick();
    // Every player set down where it stands (the result phase).
    void SetDownPlayers();
    // The goal-over script flag of every player (with `computerOnly`, every computer-controlled
    // one) and keeper of the stage.
    void SetPlayersGoalOver(bool on, bool computerOnly);
    // Every player's guide or process script, in slot order.
    void StartPlayerScripts(bool guide);
    void StopPlayerScripts();
    bool ArePlayerGuidesOver() const;
    // A player's script that waits for the say box goes on.
    void ResumePlayerTalker();
    // A player whose script waits for the say box is forgotten (its script goes on no more).
    void ForgetTalker() { m_pTalkerPlayer = nullptr; }
    // The talker, the last kicker and passer and the process's computer players forgotten.
    void ForgetPlayers();

private:
    MissionMode& m_Mode;
    // Each entry is cleared by its effect when a destroyed scene takes the effect along.
    std::list<CTrackedNode<CGameEffectNode>*> m_OwnedEffects;
    // A player whose script waits for the say box; the ball's last kicker and passer at the
    // last goal. Forgotten when the players of a process go.
    CPlayer* m_pTalkerPlayer = nullptr;
    CActor* m_pLastKicker = nullptr;
    CActor* m_pLastPasser = nullptr;
    // The process's computer players by slot: their mission ids and script names.
    std::map<int32_t, int32_t> m_PlayerIds;
    std::map<int32_t, OrvoString> m_PlayerScripts;
};
