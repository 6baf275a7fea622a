#pragma once

// What the match modes ask of the AI controller: its map zones, its teams, keepers and ball,
// its frame step (run by the main match task), the inversion of its pitch regions at a half's
// start, and the agents that steer computer-controlled players. The controller is one object
// for the whole program; until one is installed, a built-in controller answers every call with
// nothing and makes no agents, so computer-controlled players move only by the commands they
// receive.
//
// ReleaseStage clears what the controller keeps of a stage (ReleaseStage), so that no pointer
// of a released actor stays behind.

#include <cstdint>

#include "match/MatchActors.h"

class CActor;
class CPlayer;
class CPlayerAgent;

class CMatchAI : public CMatchAIControl {
public:
    void Update() override {}
    virtual void Reset() {}
    // The zones of a map from an AI configuration file ("AIConfig.xml"); false when the file
    // holds none for the map (the previous zones stay).
    virtual bool LoadMapConfig(const char* /*file*/, int32_t /*mapId*/) { return false; }
    // The zones as a fresh controller has them (nothing of an earlier map's).
    virtual void ClearZones() {}
    // The pitch a map's zones are for (the goals' line and half their mouths' width), from which
    // a damaged zone takes a safe one.
    virtual void SetPitch(float /*goalLine*/, float /*goalHalfWidth*/) {}
    // Team 0 joins the first team, team 1 the second.
    virtual void AddPlayer(CPlayer* /*player*/, int32_t /*team*/) {}
    virtual void AddGoalKeeper(CActor* /*keeper*/) {}
    virtual void SetBall(CActor* /*ball*/) {}
    virtual void FlipRegionHalves() {}
    // An agent with the tuning of the AI level, which the player then owns; null: none.
    virtual CPlayerAgent* CreateAgent(CPlayer& /*player*/, int32_t /*level*/) { return nullptr; }
    // Every agent the controller made steps (on) or stands still.
    virtual void EnableAgents(bool /*on*/) {}
    // Every pointer to the stage's actors goes.
    virtual void ReleaseStage() {}
};

// The installed controller (the built-in one when none is); null restores the built-in one.
CMatchAI& MatchAI();
void SetMatchAI(CMatchAI* controller);
