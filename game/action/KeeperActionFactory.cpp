/*
 * Binds the keeper's action names to functions that create them, and gives those actions their
 * common base. The factory registers the whole table when it is built, on the first call of
 * Instance. Constructing a CKeeperAction fetches that same factory and finds the keeper behind the
 * owner. The helpers here tolerate a missing actor, animation controller or world, so the concrete
 * actions can call them without testing first.
 */
#include "action/KeeperActionFactory.h"

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "action/KeeperActions.h"
#include "actor/ActorWorld.h"
#include "actor/GoalKeeper.h"
#include "match/MatchSound.h"

namespace {

// Gives each action class a plain function that fits the table's creator pointer.
template <class Action>
CAction* Make(CActionOwner* owner) {
    return new Action(owner);
}

// Keep kActionCount equal to the number of rows: a larger count would leave null entries for the
// constructor to register, a smaller one does not compile.
const CKeeperActionEntry kTable[CKeeperActionFactory::kActionCount] = {
    {"GoalKeeping", Make<CKeeperGoalKeeping>},
    {"ChangePosition", Make<CKeeperChangePosition>},
    {"CatchBall", Make<CKeeperCatchBall>},
    {"PunchBall", Make<CKeeperPunchBall>},
    {"MissBall", Make<CKeeperMissBall>},
    {"JumpCatchBall", Make<CKeeperJumpCatchBall>},
    {"JumpPunchBall", Make<CKeeperJumpPunchBall>},
    {"JumpMissBall", Make<CKeeperJumpMissBall>},
    {"KickBall", Make<CKeeperKickBall>},
    {"HoldBall", Make<CKeeperHoldBall>},
    {"ThrowBall", Make<CKeeperThrowBall>},
    {"PrepareRun", Make<CKeeperPreparingRun>},
    {"Run", Make<CKeeperRun>},
    {"StopRun", Make<CKeeperStopRun>},
    {"Goal", Make<CKeeperGoal>},
    {"HittedbyBigMama", Make<CKeeperHittedbyBigMama>},
    {"TurnBack", Make<CKeeperTurnBack>},
    {"Half", Make<CKeeperHalf>},
    {"Angry", Make<CKeeperAngry>},
};

}  // namespace

CKeeperActionFactory& CKeeperActionFactory::Instance() {
    static CKeeperActionFactory factory;
    return factory;
}

const CKeeperActionEntry* CKeeperActionFactory::Table() {
    return kTable;
}

CKeeperActionFactory::CKeeperActionFactory() : CActionFactory(true) {
    for (const CKeeperActionEntry& entry : kTable) Register(entry.m_Name, entry.m_pCreate, 0);
}

CKeeperActionFactory::~CKeeperActionFactory() = default;

// ---- CKeeperAction ----

CKeeperAction::CKeeperAction(CActionOwner* owner) : CAction(owner), m_pKeeper(nullptr) {
    m_pFactory = &CKeeperActionFactory::Instance();
    // The type test is what makes the cast valid. For any other owner m_pKeeper stays null, which
    // the actions have to check.
    if (owner != nullptr && owner->GetType() == ACTORTYPE_KEEPER && m_pActor != nullptr)
        m_pKeeper = static_cast<CGoalKeeper*>(m_pActor);
}

// Counts a missing actor or controller as stopped, so an action waiting for its clip to end moves
// on instead of waiting forever.
bool CKeeperAction::ClipStopped() const {
    return m_pActor == nullptr || m_pActor->m_pAnimController == nullptr ||
           m_pActor->m_pAnimController->IsStop();
}

float CKeeperAction::ClipTime() const {
    return m_pActor != nullptr && m_pActor->m_pAnimController != nullptr
               ? m_pActor->m_pAnimController->GetTime()
               : 0.0f;
}

void CKeeperAction::SetClipSpeed(float speed) {
    if (m_pActor != nullptr && m_pActor->m_pAnimController != nullptr)
        m_pActor->m_pAnimController->Speed(speed);
}

void CKeeperAction::PlaySound(const char* stem) const {
    if (m_pActor != nullptr) MatchSound_Play3D(stem, m_pActor->m_Position);
}

bool CKeeperAction::GoalPending() const {
    return m_pWorld != nullptr && m_pWorld->IsGoalPending();
}

int32_t CKeeperAction::IntParameter() const {
    return OrvoStringConverter::ToInt(m_strParameter);
}
