#include "ai/AIMatchAI.h"

#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "ai/AIAgent.h"
#include "ai/AIControler.h"
#include "ai/ControlStateTable.h"

namespace {

int32_t g_AgentStateSet = CAIAgent::kDefaultSet;
CAIMatchAI* g_pInstalled = nullptr;

}  // namespace

void CAIMatchAI::Update() {
    AI().Update();
}

void CAIMatchAI::Reset() {
    AI().Reset();
}

bool CAIMatchAI::LoadMapConfig(const char* file, int32_t mapId) {
    return AI().LoadMapConfig(file, mapId);
}

void CAIMatchAI::ClearZones() {
    AI().ClearZones();
}

void CAIMatchAI::AddPlayer(CPlayer* player, int32_t team) {
    if (team == 0)
        AI().AddHomePlayer(player);
    else
        AI().AddAwayPlayer(player);
}

void CAIMatchAI::AddGoalKeeper(CActor* keeper) {
    AI().AddGoalKeeper(CGoalKeeper::Of(keeper));
}

void CAIMatchAI::SetBall(CActor* ball) {
    AI().SetBall(CBall::Of(ball));
}

// Told at the end of each half's countdown. The flags follow the ends the teams play to: a
// toggle there would turn them already for the first half, and the computer players would run
// their support and free-ball spots into the half they defend all match.
void CAIMatchAI::FlipRegionHalves() {
    const CActorWorld* world = ActorWorld();
    AI().SetRegionHalves(world != nullptr && world->GetMatchPhase() == ACTOR_PHASE_SECOND_HALF);
}

CPlayerAgent* CAIMatchAI::CreateAgent(CPlayer& player, int32_t level) {
    CAIAgent* agent = new CAIAgent(&player);
    agent->LoadConfig(level);
    if (g_AgentStateSet != CAIAgent::kDefaultSet) agent->SetStateSet(g_AgentStateSet);
    return agent;
}

void CAIMatchAI::EnableAgents(bool on) {
    for (const std::vector<CPlayer*>* team : {&AI().m_HomeList, &AI().m_AwayList})
        for (const CPlayer* player : *team)
            if (CAIAgent* agent = AI_AgentOf(player)) agent->m_bEnabled = on;
}

void CAIMatchAI::ReleaseStage() {
    AI().Reset();
}

void CAIMatchAI::SetAgentStateSet(int32_t set) {
    g_AgentStateSet = ControlStateTable::Instance().Get(set, 0) != nullptr ? set : CAIAgent::kDefaultSet;
}

int32_t CAIMatchAI::GetAgentStateSet() {
    return g_AgentStateSet;
}

void AI_InstallMatchAI() {
    static CAIMatchAI controller;
    ControlStateTable::Instance();
    g_pInstalled = &controller;
    SetMatchAI(&controller);
}

bool AI_IsMatchAIInstalled() {
    return g_pInstalled != nullptr && &MatchAI() == g_pInstalled;
}
