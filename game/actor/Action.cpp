/*
 * Runs the state machine behind an actor's moves, makes actions by name and frees linked actions.
 * The owner calls Update each frame; the virtual hooks called from there may quit, suspend or
 * queue a successor, and the owner then reads the state and the next link to decide what runs in
 * the slot. Next and return links may meet in one action, so deletion first gathers what can be
 * reached and then frees it. An action's destructor reports to its factory, which drops it from
 * the live record.
 */
#include "actor/Action.h"

#include <vector>

#include "Animation/OrvoAnimation.h"
#include "action/PlayerActionFactory.h"
#include "actor/ActionOwner.h"
#include "actor/Actor.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "kernel/print.h"

namespace {

// Appends to out every action reachable from the start along next and return links that out
// does not hold yet.
void Reach(const CAction* start, std::vector<const CAction*>& out) {
    std::vector<const CAction*> open;
    if (start != nullptr) open.push_back(start);
    while (!open.empty()) {
        const CAction* action = open.back();
        open.pop_back();
        // Skipping an action already in out ends loops in the links, and lets several calls with
        // one list gather overlapping chains without duplicates.
        bool known = false;
        for (const CAction* seen : out) known = known || seen == action;
        if (known) continue;
        out.push_back(action);
        if (action->GetNextAction() != nullptr) open.push_back(action->GetNextAction());
        if (action->GetReturnAction() != nullptr) open.push_back(action->GetReturnAction());
    }
}

void PrintAnimationError(const char* line) {
    ORVO_Print("\n*******************************************\n");
    ORVO_Print("\nError:\n");
    ORVO_Print("%s", line);
    ORVO_Print("*******************************************\n\n");
}

}  // namespace

// ---- CAction ----

CAction::CAction(CActionOwner* owner)
    : m_pOwner(owner),
      m_State(STATE_BEGIN),
      m_SavedState(STATE_BEGIN),
      m_fSuspendTimer(0.0f),
      m_pFactory(nullptr),
      m_pNext(nullptr),
      m_pReturn(nullptr),
      m_pWorld(ActorWorld()),
      m_pActor(owner != nullptr ? owner->AsActor() : nullptr) {}

CAction::~CAction() {
    // The next and return links are not followed here: they may be shared, and the chain deletion
    // lists them itself.
    if (m_pFactory != nullptr) m_pFactory->Forget(this);
}

int32_t CAction::Update(float dt) {
    if (m_State == STATE_SUSPENDED && m_fSuspendTimer > 0.0f) {
        // With Suspend(0.05) and a dt of 0.02 the timer goes 0.03, 0.01, -0.01, so the third call
        // resumes. A timer that starts at 0 or below skips this block and waits for Resume.
        m_fSuspendTimer -= dt;
        if (m_fSuspendTimer <= 0.0f) {
            m_State = m_SavedState;
            m_fSuspendTimer = 0.0f;
        }
    }
    if (m_State == STATE_BEGIN) {
        if (CanEnter()) {
            EntryAction();
            // EntryAction may itself quit or suspend; only an untouched state moves on to the
            // step.
            if (m_State == STATE_BEGIN) m_State = STATE_STEP;
        } else {
            m_State = STATE_END;
        }
    }
    if (m_State == STATE_STEP) Step(dt);
    if (m_State == STATE_QUIT) {
        QuitAction();
        // Set after QuitAction, so a state that QuitAction sets is overwritten.
        m_State = STATE_END;
    }
    return m_State;
}

void CAction::Quit() {
    if (m_State != STATE_QUIT) m_SavedState = m_State;
    m_State = STATE_QUIT;
}

void CAction::Suspend(float seconds) {
    // Without this test a second Suspend would save state 3 itself, and Resume would leave the
    // action suspended. The timer does restart.
    if (m_State != STATE_SUSPENDED) m_SavedState = m_State;
    m_State = STATE_SUSPENDED;
    m_fSuspendTimer = seconds;
}

void CAction::Resume() {
    if (m_State != STATE_SUSPENDED) return;
    m_State = m_SavedState;
    m_fSuspendTimer = 0.0f;
}

void CAction::DropNext() {
    CAction* next = m_pNext;
    // Unlinked before the deletion, because this action is passed as the kept one and whatever it
    // still reaches is spared.
    m_pNext = nullptr;
    // The return action queued as the next one stays the chain's return action.
    if (next == nullptr || next == m_pReturn) return;
    DeleteActionChain(next, this);
}

CAction* CAction::SetNextAction(const char* name) {
    DropNext();
    if (name == nullptr || name[0] == '\0' || m_pFactory == nullptr) return nullptr;
    m_pNext = m_pFactory->Create(name, m_pOwner);
    // The successor shares the return action instead of getting one of its own, which is why
    // deletion has to cope with links that meet.
    if (m_pNext != nullptr) m_pNext->m_pReturn = m_pReturn;
    return m_pNext;
}

CAction* CAction::ActionQuitNext(const char* name) {
    CAction* next = SetNextAction(name);
    Quit();
    return next;
}

CAction* CAction::QuitToReturnAction() {
    if (m_pNext != m_pReturn) DropNext();
    m_pNext = m_pReturn;
    Quit();
    return m_pNext;
}

void CAction::QuitNextAndRefreshMask(const char* name) {
    ActionQuitNext(name);
    if (m_pOwner != nullptr && m_pOwner->GetType() == ACTORTYPE_PLAYER && m_pActor != nullptr)
        static_cast<CPlayer*>(m_pActor)->RefreshCommandMask();
}

void CAction::QuitToIdle() {
    if (m_pOwner == nullptr) return;
    switch (m_pOwner->GetType()) {
        case ACTORTYPE_SPECTATOR:
            ActionQuitNext("RotateWaist");
            break;
        case ACTORTYPE_COMMON_SPECTATOR:
            ActionQuitNext("DefaultAction");
            break;
        default:
            break;
    }
}

CAction* CAction::SetReturnAction(const char* name) {
    CAction* old = m_pReturn;
    // Cleared first, so an empty or unknown name leaves no return action and the old one is not
    // spared through this link.
    m_pReturn = nullptr;
    if (name != nullptr && name[0] != '\0' && m_pFactory != nullptr)
        m_pReturn = m_pFactory->Create(name, m_pOwner);
    // A queued next action may still carry the old one along.
    if (old != nullptr) DeleteActionChain(old, this);
    return m_pReturn;
}

void CAction::PlayAnimation(const char* clip, bool loop, float fade) {
    CActor* actor = m_pActor;
    if (actor == nullptr || clip == nullptr) return;
    // The same clip is not restarted: it resumes with the new loop flag, while the fade and the
    // clip timer are left alone.
    if (actor->m_strClipName.Cmp(clip) == 0) {
        if (actor->m_pAnimController != nullptr) actor->m_pAnimController->Loop(loop).Resume();
        return;
    }
    if (actor->m_pAnimController == nullptr)
        PrintAnimationError("NULL POINTER ACCESS TO ANIMCTRL.\n");
    else
        actor->m_pAnimController->FadeOut(fade, true);
    actor->m_strClipName = clip;
    actor->m_pAnimController = actor->CreateAnimation(OrvoString(clip));
    if (actor->m_pAnimController != nullptr)
        actor->m_pAnimController->Weight(0.0f)
            .Loop(loop)
            .FadeIn(fade, false)
            .Play(0.0f)
            .Speed(actor->m_fAnimSpeed);
    actor->m_fClipTimer = 0.0f;
}

void CAction::DeleteActionChain(CAction* gone, const CAction* kept) {
    std::vector<const CAction*> doomed, spared;
    // Both walks finish before anything is deleted, since they read the actions' links. For A with
    // next B, both returning to R, the doomed are A, B and R; with B kept, B and R are spared and
    // just A goes.
    Reach(gone, doomed);
    Reach(kept, spared);
    for (const CAction* action : doomed) {
        bool keep = false;
        for (const CAction* other : spared) keep = keep || other == action;
        if (!keep) delete const_cast<CAction*>(action);
    }
}

void CAction::DeleteActionChains(const std::vector<CAction*>& roots) {
    std::vector<const CAction*> doomed;
    for (const CAction* root : roots) Reach(root, doomed);
    for (const CAction* action : doomed) delete const_cast<CAction*>(action);
}

// ---- CActionFactory ----

CActionFactory::CActionFactory(bool keepLive) : m_bKeepLive(keepLive) {}

CActionFactory::~CActionFactory() {
    m_Creators.clear();
    m_Live.clear();
}

CAction* CActionFactory::Create(const char* name, CActionOwner* owner) {
    if (name == nullptr) return nullptr;
    CCreatorMap::const_iterator found = m_Creators.find(OrvoString(name));
    if (found == m_Creators.end() || found->second.m_pCreate == nullptr) return nullptr;
    CAction* action = found->second.m_pCreate(owner);
    if (action != nullptr && m_bKeepLive) m_Live[action] = found->second.m_Id;
    return action;
}

void CActionFactory::Register(const char* name, CreateFunction create, int32_t id) {
    const OrvoString key(name);
    // The first registration of a name wins; a later one leaves its creator and id unchanged.
    if (m_Creators.find(key) != m_Creators.end()) return;
    CCreator creator;
    creator.m_pCreate = create;
    creator.m_Id = id;
    m_Creators[key] = creator;
}

bool CActionFactory::IsKnown(const char* name) const {
    return name != nullptr && m_Creators.find(OrvoString(name)) != m_Creators.end();
}

bool CActionFactory::FindLive(const CAction* action, int32_t& id) const {
    std::map<const CAction*, int32_t>::const_iterator found = m_Live.find(action);
    if (found == m_Live.end()) return false;
    id = found->second;
    return true;
}

void CActionFactory::Forget(const CAction* action) {
    m_Live.erase(action);
}

// ---- CPlayerAction ----

CPlayerAction::CPlayerAction(CActionOwner* owner) : CAction(owner), m_pPlayer(nullptr) {
    // CAction leaves the factory null, and without one SetNextAction and SetReturnAction make
    // nothing.
    m_pFactory = &CPlayerActionFactory::Instance();
    if (owner != nullptr && owner->GetType() == ACTORTYPE_PLAYER && m_pActor != nullptr)
        m_pPlayer = static_cast<CPlayer*>(m_pActor);
}
