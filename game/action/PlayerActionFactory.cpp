#include "action/PlayerActionFactory.h"

#include "action/PlayerBasicActions.h"

namespace {

template <class Action>
CAction* Make(CActionOwner* owner) {
    return new Action(owner);
}

// Basic actions, then the special abilities, the ultimates and the item actions.
const CPlayerActionEntry kTable[CPlayerActionFactory::kActionCount] = {
    {"Breathing", Make<CBasic_Player_Breathing>},
    {"Running", Make<CBasic_Player_Running>},
    {"Brake", nullptr},
    {"GetBall", Make<CBasic_Player_GetBall>},
    {"Missed", nullptr},
    {"ReceiveBall", nullptr},
    {"HoldBall", Make<CBasic_Player_HoldBall>},
    {"LostBall", nullptr},
    {"KickPrepare", nullptr},
    {"KickBall", nullptr},
    {"FrontPass", nullptr},
    {"BackPass", nullptr},
    {"LeftPass", nullptr},
    {"RightPass", nullptr},
    {"Power", Make<CBasic_Player_Power>},
    {"Attack", nullptr},
    {"Rush", nullptr},
    {"Push", nullptr},
    {"Pushed", nullptr},
    {"Cool", Make<CBasic_Player_Cool>},
    {"FallOver", Make<CBasic_Player_FallOver>},
    {"Locked", Make<CBasic_Player_Locked>},
    {"Win", Make<CBasic_Player_Win>},
    {"Loss", Make<CBasic_Player_Loss>},
    {"Kick", nullptr},
    {"SuperRunning", nullptr},
    {"SuddenKick", nullptr},
    {"LoopKick", nullptr},
    {"HeadKick", nullptr},
    {"HeadHolding", nullptr},
    {"HoldingCount", nullptr},
    {"PassSign", nullptr},
    {"SignPass", nullptr},
    {"Might", nullptr},
    {"Dance", nullptr},
    {"OverHead", nullptr},
    {"ALLDanceAction", nullptr},
    {"ALLDancePose", nullptr},
    {"Earthquake", nullptr},
    {"ThroughPass", nullptr},
    {"ThroughPassKick", nullptr},
    {"SABackPass", nullptr},
    {"WallDefense", nullptr},
    {"DodgeRight", nullptr},
    {"DodgeLeft", nullptr},
    {"DodgeRandom", nullptr},
    {"Shout", nullptr},
    {"Gravity", nullptr},
    {"LookHere", nullptr},
    {"SuperKickPrepare", nullptr},
    {"SuperKick", nullptr},
    {"TornadoKick", nullptr},
    {"UltraRush", nullptr},
    {"CheerUp", nullptr},
    {"Ink", nullptr},
    {"Ice", nullptr},
    {"GKIncitant", nullptr},
    {"CallMapNPC", nullptr},
    {"ALLDance", nullptr},
    {"Invisible", nullptr},
    {"Magnet", nullptr},
};

}  // namespace

CPlayerActionFactory& CPlayerActionFactory::Instance() {
    static CPlayerActionFactory factory;
    return factory;
}

const CPlayerActionEntry* CPlayerActionFactory::Table() {
    return kTable;
}

CPlayerActionFactory::CPlayerActionFactory() : CActionFactory(true) {
    for (const CPlayerActionEntry& entry : kTable) Register(entry.m_Name, entry.m_pCreate, 0);
}

CPlayerActionFactory::~CPlayerActionFactory() = default;
