#pragma once

// The AI controller as the match modes reach it (match/MatchAI.h): the modes' calls go to the
// one CAIControler, and the agents it makes are CAIAgents with the tuning of the seat's AI
// level, playing state set 3 of the state table. AI_InstallMatchAI fills the state table and
// makes this the installed controller (the game's start-up calls it once); until then the
// modes' built-in controller makes no agents.

#include "match/MatchAI.h"

class CAIMatchAI : public CMatchAI {
public:
    void Update() override;
    void Reset() override;
    bool LoadMapConfig(const char* file, int32_t mapId) override;
    void ClearZones() override;
    void SetPitch(float goalLine, float goalHalfWidth) override;
    void AddPlayer(CPlayer* player, int32_t team) override;
    void AddGoalKeeper(CActor* keeper) override;
    void SetBall(CActor* ball) override;
    void FlipRegionHalves() override;
    CPlayerAgent* CreateAgent(CPlayer& player, int32_t level) override;
    void EnableAgents(bool on) override;
    // Every pointer to the stage's actors goes: the controller is reset.
    void ReleaseStage() override;

    // The state set of the agents made from now on (3 unless a trial asks for another style;
    // a set outside the table leaves the default).
    static void SetAgentStateSet(int32_t set);
    static int32_t GetAgentStateSet();
};

void AI_InstallMatchAI();
// Whether the game's controller is the installed one.
bool AI_IsMatchAIInstalled();
