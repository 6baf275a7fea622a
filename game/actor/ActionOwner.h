#pragma once

// The part of every match actor that runs actions and that actions, scripts, the camera and the
// mode talk to: the actor's logical position and heading (with a saved copy), its parallel
// action slots with a name index, the family factory through which it makes actions, and the
// actor's kind. Slot 0 holds the main action; players and NPCs run secondary actions beside it
// in slots 1 and 2.
//
// UpdateActions steps every slot once per frame. A finished action gives its slot to its next
// action in the same frame (which then enters and steps at once), unless another slot already
// runs an action of that name; otherwise the slot goes and the later slots move down, so slot
// numbers are stable only while no earlier slot empties. A slot is handed on at most
// kMaxHandOversPerFrame times in one frame: a chain that keeps finishing at once goes on in the
// next frame instead of looping.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "Common/OrvoHashIndex.h"
#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"

class CAction;
class CActionFactory;
class CActor;

// The kind every actor answers (0: no actor).
enum EActorType : int32_t {
    ACTORTYPE_NONE = 0,
    ACTORTYPE_PLAYER = 1,
    ACTORTYPE_BALL = 2,
    ACTORTYPE_KEEPER = 3,
    ACTORTYPE_SPECTATOR = 5,
    ACTORTYPE_MAP_NPC = 6,
    ACTORTYPE_ITEM_BOX = 7,
    ACTORTYPE_COMMON_SPECTATOR = 8,
    ACTORTYPE_ITEM_ACTOR = 1000,
    ACTORTYPE_WALL = 1001,
    ACTORTYPE_ITEM_PHYSICS = 1002,
};

// The pose of an actor: where it is and where it faces (radians about y), this frame and the
// frame before, with a copy that SaveState makes and RestoreState puts back.
class CActorPose {
public:
    CActorPose() = default;
    virtual ~CActorPose() = default;

    virtual void SaveState();
    virtual void RestoreState();

    OrvoVec3 m_PrevPosition{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
    float m_fPrevHeading = 0.0f;
    float m_fHeading = 0.0f;
    OrvoVec3 m_SavedPrevPosition{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_SavedPosition{0.0f, 0.0f, 0.0f};
    OrvoString m_strPoseName;
    float m_fSavedPrevHeading = 0.0f;
    float m_fSavedHeading = 0.0f;
};

class CActionOwner : public CActorPose {
public:
    static constexpr int32_t kSlotGrowth = 16;
    static constexpr int32_t kMaxHandOversPerFrame = 16;

    CActionOwner();
    // Deletes every action with its chain (each once), after OnRelease on the slot actions.
    ~CActionOwner() override;
    CActionOwner(const CActionOwner&) = delete;
    CActionOwner& operator=(const CActionOwner&) = delete;

    virtual int32_t GetType() const = 0;
    // The actor this owner is part of; null for an owner that is no actor.
    virtual CActor* AsActor() { return nullptr; }

    int32_t GetActionCount() const { return int32_t(m_Slots.size()); }
    // Null when i is not a slot.
    CAction* GetAction(int32_t i) const;
    CAction* FindAction(const char* name) const;
    // The running action of that name, else a new one from the factory in a new last slot;
    // null when the factory does not make it (no empty slot is added).
    CAction* AddAction(const char* name);
    void UpdateActions(float dt);
    // Every slot's queued next action goes and every action is finished, so that the next
    // UpdateActions empties every slot (no QuitAction runs).
    void ResetActions();

    CActionFactory* GetFactory() const { return m_pFactory; }
    void SetFactory(CActionFactory* factory) { m_pFactory = factory; }
    // The slots' capacity: grown in steps of kSlotGrowth.
    int32_t GetSlotCapacity() const { return int32_t(m_Slots.capacity()); }

    // Σ (i + 119) · c_i over the name's bytes taken as signed (32-bit wrap); "" gives 0.
    static int32_t NameHash(const char* name);

private:
    void AppendSlot(CAction* action);
    void RemoveSlot(int32_t slot);

    std::vector<CAction*> m_Slots;
    OrvoHashIndex m_NameIndex;
    CActionFactory* m_pFactory = nullptr;
};
