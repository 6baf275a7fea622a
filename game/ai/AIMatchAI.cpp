#include "ai/AIMatchAI.h"

#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "ai/AIAgent.h"
#include "ai/AIControler.h"
#include "ai/ControlStateTable.h"
#include "state/GameContext.h"

namespace {

// The installed controller of the game's context, and the state set its agents start in.
struct CInstalledAI {
    CAIMatchAI m_Controller;
    int32_t m_AgentStateSet = CAIAgent::kDefaultSet;
};

int32_t& AgentStateSet() {
    return OrvoGameContext().Part<CInstalledAI>().m_AgentStateSet;
}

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

void CAIMatchAI::SetPitch(float goalLine, float goalHalfWidth) {
    AI().SetPitch(goalLine, goalHalfWidth);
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
    if (AgentStateSet() != CAIAgent::kDefaultSet) agent->SetStateSet(AgentStateSet());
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
    AgentStateSet() = ControlStateTable::Instance().Get(set, 0) != nullptr ? set : CAIAgent::kDefaultSet;
}

int32_t CAIMatchAI::GetAgentStateSet() {
    return AgentStateSet();
}

void AI_InstallMatchAI() {
    CInstalledAI& installed = OrvoGameContext().Part<CInstalledAI>();
    ControlStateTable::Instance();
    SetMatchAI(&installed.m_Controller);
}

bool AI_IsMatchAIInstalled() {
    const CInstalledAI* installed = OrvoGameContext().FindPart<CInstalledAI>();
    return installed != nullptr && &MatchAI() == &installed->m_Controller;
}
