#pragma once

// Every move of a match actor is an action: a small named state machine in one of the actor's
// action slots (ActionOwner.h), stepped once per frame, and made by name through the factory of
// the actor's family.
//
//   states: 0 begin, 1 step, 2 quitting, 3 suspended, 4 finished
//
// Update runs the checks one after the other in one call: a suspension counts down (and, when it
// runs out, the saved state is acted on at once), a new action enters (or finishes at once when
// CanEnter refuses), a running one steps, a quitting one runs QuitAction and finishes. So an
// action's first frame runs EntryAction and Step together, and one that quits inside Step is
// replaced by its next action in that same frame.
//
// Chains: an action may hold a next action, which replaces it when it finishes, and a return
// action carried along the chain (every next action made by ActionQuitNext shares it;
// QuitToReturnAction makes it the next one). Actions are owned by the slot that runs them; the
// actions hanging from one are owned by the chain, and one reachable along several links is
// still deleted once (DeleteActionChain).
//
// Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "Common/OrvoString.h"

class CActionOwner;
class CActor;
class CActionFactory;
class CActorWorld;

class CAction {
public:
    enum EState : int32_t {
        STATE_BEGIN = 0,
        STATE_STEP = 1,
        STATE_QUIT = 2,
        STATE_SUSPENDED = 3,
        STATE_END = 4
    };

    // Takes the current match world (ActorWorld.h) as the world of the action's whole life.
    explicit CAction(CActionOwner* owner);
    // Leaves the factory's record of made actions; the actions it holds are the chain's.
    virtual ~CAction();
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // Called by the owner on each of its actions just before it deletes them on its own end.
    virtual void OnRelease() {}
    // The constant name the family's factory makes the action under.
    virtual const char* GetName() const = 0;
    virtual int32_t Update(float dt);
    virtual bool CanEnter() { return true; }
    virtual void EntryAction() {}
    virtual void QuitAction() {}
    virtual void Step(float /*dt*/) {}

    // State 2; the state before becomes the saved state unless it already was 2.
    void Quit();
    // Unless already suspended: the state is saved, state 3 for the seconds given (0 or less:
    // until Resume).
    void Suspend(float seconds);
    // Only while suspended: back to the saved state.
    void Resume();
    // Drops a queued next action and, for a name, queues the one the factory makes of it with
    // this action's return action; an unknown name queues nothing.
    CAction* SetNextAction(const char* name);
    // SetNextAction, then Quit; "" only clears the queue and quits.
    CAction* ActionQuitNext(const char* name);
    // The return action becomes the next one, and the action quits.
    CAction* QuitToReturnAction();
    // ActionQuitNext, then the player's command mask follows the new situation.
    void QuitNextAndRefreshMask(const char* name);
    // Spectators go back to their idle action; other actors do nothing.
    void QuitToIdle();
    // Makes the named action the return action carried along the chain ("" drops it).
    CAction* SetReturnAction(const char* name);
    // Plays a clip on the actor (see Action.cpp); nothing for an owner that is no actor.
    void PlayAnimation(const char* clip, bool loop, float fade);

    CAction* GetNextAction() const { return m_pNext; }
    CAction* GetReturnAction() const { return m_pReturn; }
    CActionOwner* GetOwner() const { return m_pOwner; }
    CActor* GetActor() const { return m_pActor; }
    CActorWorld* GetWorld() const { return m_pWorld; }
    CActionFactory* GetFactory() const { return m_pFactory; }
    int32_t GetState() const { return m_State; }
    int32_t GetSavedState() const { return m_SavedState; }
    float GetSuspendTimer() const { return m_fSuspendTimer; }
    // Set by the owner when it ends every action in one step.
    void SetState(int32_t state) { m_State = state; }
    const OrvoString& GetParameter() const { return m_strParameter; }
    void SetParameter(const OrvoString& text) { m_strParameter = text; }

    // Deletes the action and every action reachable from it along next and return links,
    // each once, except the kept action and whatever is reachable from it (a chain that moves
    // on keeps its successor's part). Loops in the links end the walk.
    static void DeleteActionChain(CAction* gone, const CAction* kept);
    // Deletes every action reachable from any of the roots, each once.
    static void DeleteActionChains(const std::vector<CAction*>& roots);

protected:
    CActionOwner* m_pOwner;
    int32_t m_State;
    int32_t m_SavedState;
    float m_fSuspendTimer;
    CActionFactory* m_pFactory;
    OrvoString m_strParameter;
    CAction* m_pNext;
    CAction* m_pReturn;
    CActorWorld* m_pWorld;
    CActor* m_pActor;

private:
    // Unlinks the queued next action and deletes what only it held.
    void DropNext();
};

// The factory of one actor family: action names to their creators. With the keep-live flag it
// also keeps the actions it made (with their creator's id) until they are deleted.
class CActionFactory {
public:
    typedef CAction* (*CreateFunction)(CActionOwner* owner);
    struct CCreator {
        CreateFunction m_pCreate = nullptr;
        int32_t m_Id = 0;
    };
    // Ordered byte-wise, as OrvoString::Cmp compares.
    struct CNameLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const { return a.Cmp(b.c_str()) < 0; }
    };
    typedef std::map<OrvoString, CCreator, CNameLess> CCreatorMap;

    explicit CActionFactory(bool keepLive);
    virtual ~CActionFactory();
    CActionFactory(const CActionFactory&) = delete;
    CActionFactory& operator=(const CActionFactory&) = delete;

    // A new action of that name for the owner, or null (unknown name, or a name whose action is
    // not made by this factory).
    CAction* Create(const char* name, CActionOwner* owner);
    // Adds the name unless it is known; a null creator keeps the name without making actions.
    void Register(const char* name, CreateFunction create, int32_t id);
    bool IsKnown(const char* name) const;

    const CCreatorMap& GetCreators() const { return m_Creators; }
    // The live record: made actions that still exist, with their creator's id. A deleted action
    // leaves it, so the record never outgrows the actions in play.
    size_t GetLiveCount() const { return m_Live.size(); }
    bool FindLive(const CAction* action, int32_t& id) const;
    void Forget(const CAction* action);

private:
    CCreatorMap m_Creators;
    // Never iterated: the order of pointers decides nothing.
    std::map<const CAction*, int32_t> m_Live;
    bool m_bKeepLive;
};

// The base of every field player's action: its factory is the player action factory and its
// actor is the player that runs it.
class CPlayerAction : public CAction {
public:
    explicit CPlayerAction(CActionOwner* owner);
    class CPlayer* GetPlayer() const {
        return m_pPlayer;
    }

protected:
    CPlayer* m_pPlayer;
};
