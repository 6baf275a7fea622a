/*
 * Turns action names into action objects for field players. A constant table pairs each name with
 * a small creator function, and the constructor hands the rows to the base class's registration in
 * table order. Two creator templates cover the cases: one for classes built from the owner alone,
 * one for classes that also take a data row, so several names can share a class. Other code
 * reaches the single factory through its accessor, which builds and fills it on the first call.
 */
#include "action/PlayerActionFactory.h"

#include "action/PlayerBallAbilities.h"
#include "action/PlayerBasicActions.h"
#include "action/PlayerFieldAbilities.h"
#include "action/PlayerItemActions.h"
#include "action/PlayerKickActions.h"
#include "action/PlayerMoveAbilities.h"
#include "action/PlayerUltimates.h"

namespace {

// Each instantiation is a separate plain function with the signature the table stores, so a class
// fits here only if it can be constructed from the owner pointer alone.
template <class Action>
CAction* Make(CActionOwner* owner) {
    return new Action(owner);
}

// An action of a family: one class over the rows of its members.
template <class Action, class Row, const Row& kRow>
CAction* MakeRow(CActionOwner* owner) {
    // The row is a template argument, not a run-time one, because the stored creator receives
    // nothing but the owner. "Push" and "Pushed" thus build the same class and differ only in the
    // row bound here.
    return new Action(owner, kRow);
}

// Basic actions, then the special abilities, the ultimates and the item actions.
const CPlayerActionEntry kTable[CPlayerActionFactory::kActionCount] = {
    {"Breathing", Make<CBasic_Player_Breathing>},
    {"Running", Make<CBasic_Player_Running>},
    {"Brake", Make<CBasic_Player_Brake>},
    {"GetBall", Make<CBasic_Player_GetBall>},
    {"Missed", MakeRow<CBasic_Player_Reaction, CReactionRow, kReactionMissed>},
    {"ReceiveBall", Make<CBasic_Player_ReceiveBall>},
    {"HoldBall", Make<CBasic_Player_HoldBall>},
    {"LostBall", MakeRow<CBasic_Player_Reaction, CReactionRow, kReactionLostBall>},
    {"KickPrepare", MakeRow<CBasic_Player_Turn, CTurnRow, kTurnKickPrepare>},
    {"KickBall", Make<CBasic_Player_KickBall>},
    {"FrontPass", MakeRow<CBasic_Player_Pass, CPassRow, kPassFront>},
    {"BackPass", MakeRow<CBasic_Player_Turn, CTurnRow, kTurnBackPass>},
    {"LeftPass", MakeRow<CBasic_Player_Pass, CPassRow, kPassLeft>},
    {"RightPass", MakeRow<CBasic_Player_Pass, CPassRow, kPassRight>},
    {"Power", Make<CBasic_Player_Power>},
    {"Attack", Make<CBasic_Player_Attack>},
    {"Rush", Make<CBasic_Player_Rush>},
    {"Push", MakeRow<CBasic_Player_Reaction, CReactionRow, kReactionPush>},
    {"Pushed", MakeRow<CBasic_Player_Reaction, CReactionRow, kReactionPushed>},
    {"Cool", Make<CBasic_Player_Cool>},
    {"FallOver", Make<CBasic_Player_FallOver>},
    {"Locked", Make<CBasic_Player_Locked>},
    {"Win", Make<CBasic_Player_Win>},
    {"Loss", Make<CBasic_Player_Loss>},
    {"Kick", MakeRow<CBasic_Player_Turn, CTurnRow, kTurnKick>},
    {"SuperRunning", Make<CSA_Player_SuperRunning>},
    {"SuddenKick", MakeRow<CSA_Player_ClipKick, CClipKickRow, kClipKickSudden>},
    {"LoopKick", MakeRow<CSA_Player_ClipKick, CClipKickRow, kClipKickLoop>},
    {"HeadKick", Make<CSA_Player_HeadKick>},
    {"HeadHolding", Make<CSA_Player_HeadHolding>},
    {"HoldingCount", Make<CSA_Player_HoldingCount>},
    {"PassSign", Make<CSA_Player_PassSign>},
    {"SignPass", Make<CSA_Player_SignPass>},
    {"Might", Make<CSA_Player_Might>},
    {"Dance", Make<CSA_Player_Dance>},
    {"OverHead", Make<CSA_Player_OverHead>},
    {"ALLDanceAction", Make<CSA_Player_ALLDanceAction>},
    {"ALLDancePose", Make<CSA_Player_ALLDancePose>},
    {"Earthquake", Make<CSA_Player_Earthquake>},
    {"ThroughPass", Make<CSA_Player_ThroughPass>},
    {"ThroughPassKick", Make<CSA_Player_ThroughPassKick>},
    {"SABackPass", Make<CSA_Player_SABackPass>},
    {"WallDefense", Make<CSA_Player_WallDefense>},
    {"DodgeRight", Make<CSA_Player_DodgeRight>},
    {"DodgeLeft", Make<CSA_Player_DodgeLeft>},
    {"DodgeRandom", Make<CSA_Player_DodgeRandom>},
    {"Shout", Make<CSA_Player_Shout>},
    {"Gravity", Make<CSA_Player_Gravity>},
    {"LookHere", Make<CSA_Player_LookHere>},
    {"SuperKickPrepare", Make<CUA_Player_SuperKickPrepare>},
    {"SuperKick", Make<CUA_Player_SuperKick>},
    {"TornadoKick", Make<CUA_Player_TornadoKick>},
    {"UltraRush", Make<CUA_Player_UltraRush>},
    {"CheerUp", Make<CUA_Player_CheerUp>},
    {"Ink", Make<CItem_Player_Ink>},
    {"Ice", Make<CItem_Player_Ice>},
    {"GKIncitant", Make<CItem_Player_GKIncitant>},
    {"CallMapNPC", Make<CItem_Player_CallMapNPC>},
    {"ALLDance", Make<CItem_Player_ALLDance>},
    {"Invisible", Make<CItem_Player_Invisible>},
    {"Magnet", Make<CItem_Player_Magnet>},
};

}  // namespace

CPlayerActionFactory& CPlayerActionFactory::Instance() {
    // Built when control first passes here, so the table is already registered before a caller
    // gets the reference. It lives until program exit.
    static CPlayerActionFactory factory;
    return factory;
}

// The pointer carries no length and the table has no end marker, so a caller walking it must stop
// at kActionCount.
const CPlayerActionEntry* CPlayerActionFactory::Table() {
    return kTable;
}

CPlayerActionFactory::CPlayerActionFactory() : CActionFactory(true) {
    // The array's size is fixed by kActionCount: a surplus row does not compile, but a missing one
    // leaves an entry with a null name and creator that this loop would still register. Change the
    // constant together with the rows. With id 0 throughout, only the name tells entries apart.
    for (const CPlayerActionEntry& entry : kTable) Register(entry.m_Name, entry.m_pCreate, 0);
}

CPlayerActionFactory::~CPlayerActionFactory() = default;
