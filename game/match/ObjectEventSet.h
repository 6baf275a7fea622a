#pragma once

// The events of one scripted scene object: every frame each event's condition is tested against
// a named actor, a named scene object or the ball, and an event whose condition holds runs its
// responses (push apart, effects, sounds, showing and hiding objects, moving the ball, giving an
// item). Responses of other codes go back to the object's own command runner.
//
// Condition kinds (target kinds: 0 an actor by name, 1 a scene object by name, 3 the ball):
//   0  the target updates and the owner's contact with it is pending (actor: and the action
//      matches); 1 the same with the contact of this frame (ball: pending); 2 an actor that can
//      hold another item, pending, action matching; 3-6 never; 7 the ball carrier enters
//      (touching, latch clear; sets the latch); 8 it leaves (not touching, latch set; clears
//      it); 9 every frame while the latch is set.
//
// Randomness: the one response that chooses (SHOW_OBJ_RANDOM) draws from the shared match
// generator, once, so every peer shows the same object.

#include <cstdint>
#include <map>
#include <vector>

#include "match/SceneObjects.h"

class CMatchMode;
class OrvoNode;

class CObjectEventSet {
public:
    CObjectEventSet();
    virtual ~CObjectEventSet();
    CObjectEventSet(const CObjectEventSet&) = delete;
    CObjectEventSet& operator=(const CObjectEventSet&) = delete;

    // Event tests by kind (3-6 share one that never fires); each calls Fire when it holds and
    // answers true.
    virtual bool TestKind0(const CScriptEvent& event);
    virtual bool TestKind1(const CScriptEvent& event);
    virtual bool TestKind2(const CScriptEvent& event);
    virtual bool TestNever(const CScriptEvent& event);
    virtual bool TestKind7(const CScriptEvent& event);
    virtual bool TestKind8(const CScriptEvent& event);
    virtual bool TestKind9(const CScriptEvent& event);
    // Responses (the event and the index of the response within it).
    virtual bool Pool(const CScriptEvent& event, size_t index);
    virtual bool AddColObj(const CScriptEvent& event, size_t index);
    virtual bool Effect(const CScriptEvent& event, size_t index);
    virtual bool HideEffect(const CScriptEvent& event, size_t index);
    virtual bool Sound(const CScriptEvent& event, size_t index);
    virtual bool Hide(const CScriptEvent& event, size_t index);
    virtual bool MoveBallPos(const CScriptEvent& event, size_t index);
    virtual bool MoveBallToPlayer(const CScriptEvent& event, size_t index);
    virtual bool ShowObj(const CScriptEvent& event, size_t index);
    virtual bool HideObj(const CScriptEvent& event, size_t index);
    virtual bool ShowObjRandom(const CScriptEvent& event, size_t index);
    virtual bool AddPlayerItem(const CScriptEvent& event, size_t index);

    void SetOwner(CSceneScriptObject* owner) { m_pOwner = owner; }
    void SetMode(CMatchMode* mode) { m_pMode = mode; }
    CMatchMode* GetMode() const { return m_pMode; }
    void AddEvent(const CScriptEvent& event) { m_Events.push_back(event); }
    // Events and effects registered by id go; the latch stays.
    void Clear();
    void Update();
    void Fire(const CScriptEvent& event);

    const std::vector<CScriptEvent>& GetEvents() const { return m_Events; }
    bool GetLatch() const { return m_bLatch; }
    const std::map<int32_t, OrvoNode*>& GetEffects() const { return m_Effects; }

private:
    bool Ready() const { return m_pOwner != nullptr && m_pMode != nullptr; }
    // The actor of the event's name when it exists and updates; null otherwise.
    CMatchActor* UpdatingActor(const CScriptEvent& event) const;
    bool ActionMatches(const CScriptEvent& event, const CMatchActor& actor) const;
    void MoveBallTo(const OrvoVec3& point);

    std::vector<CScriptEvent> m_Events;
    bool m_bLatch = false;
    std::map<int32_t, OrvoNode*> m_Effects;
    CSceneScriptObject* m_pOwner = nullptr;
    CMatchMode* m_pMode = nullptr;
};
