#pragma once

// Everything of the NPC code is made by name. The action families of the map NPCs and the
// spectators are tables: each row names an action and the few operations of its shape (entry,
// step, quit, release, teardown), and one action class runs any row, with a handful of locals
// the rows share (a counter, a float, a point, an actor, an owned node). The factories:
//   CNpcActionFactory       the map NPCs' actions (rows of every NPC kind)
//   CSpectatorActionFactory the spectators' and the dog's actions
//   CMapNpcFactory          NPC type name -> kind, from a CMapNpcDesc: every row of the map
//                           characters' table, and the mission NPC
//   CMapTaskFactory         map task name -> task, from a CMapTask::CCreation
// Names are compared byte for byte; the first creator registered for a name is kept. Each
// factory is one object for the program's life (made on first use).
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "Common/OrvoString.h"
#include "actor/Action.h"
#include "npc/NpcActor.h"

class CNpcAction;

struct CNpcActionRow {
    const char* m_pName;
    void (*m_pEntry)(CNpcAction&);
    void (*m_pStep)(CNpcAction&, float dt);
    void (*m_pQuit)(CNpcAction&);
    // When the owner's slots are torn down with the action in them.
    void (*m_pRelease)(CNpcAction&);
    // When the action is deleted.
    void (*m_pTeardown)(CNpcAction&);
};

class CNpcAction : public CAction {
public:
    // The factory is the owner's (the NPC kinds and spectators set theirs).
    CNpcAction(CActionOwner* owner, const CNpcActionRow& row);
    ~CNpcAction() override;

    const char* GetName() const override { return m_Row.m_pName; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    void OnRelease() override;

    template <class Kind>
    Kind* Npc() const {
        return dynamic_cast<Kind*>(m_pActor);
    }
    // Clip with fade 5.
    void Play(const char* clip, bool loop) { PlayAnimation(clip, loop, 5.0f); }
    bool ClipStopped() const;
    float ClipTime() const;
    // The clip passed a moment since the time kept in the actor's clip timer.
    bool ClipPassed(float moment) const;
    // Quits to the named action, whose parameter becomes the text given.
    CAction* Next(const char* name, const OrvoString& parameter = OrvoString());
    CAction* Next(const char* name, int32_t parameter);
    int32_t ParameterInt() const;

    int32_t m_Counter = 0;
    float m_fValue = 0.0f;
    OrvoVec3 m_Point{0.0f, 0.0f, 0.0f};
    CActor* m_pVictim = nullptr;
    // A node the action hung in the scene, which goes with it.
    std::unique_ptr<OrvoNode> m_pOwned;

private:
    const CNpcActionRow& m_Row;
};

// Registers the rows of a table, each through a creator of its own.
template <const CNpcActionRow* Rows, size_t I>
CAction* Npc_CreateRow(CActionOwner* owner) {
    return new CNpcAction(owner, Rows[I]);
}
template <const CNpcActionRow* Rows, size_t... I>
void Npc_RegisterRows(CActionFactory& factory, std::index_sequence<I...>) {
    (factory.Register(Rows[I].m_pName, &Npc_CreateRow<Rows, I>, 0), ...);
}

class CNpcActionFactory : public CActionFactory {
public:
    static CNpcActionFactory& Instance();
    static CNpcActionFactory* GetSingleton() { return s_pSingleton; }

private:
    CNpcActionFactory();
    ~CNpcActionFactory() override;
    static CNpcActionFactory* s_pSingleton;
};

class CSpectatorActionFactory : public CActionFactory {
public:
    static CSpectatorActionFactory& Instance();

private:
    CSpectatorActionFactory();
};

// A name-to-creator map of objects made from one pointer-sized argument, with the record of
// every object it made (kept until the factory goes; nobody reads it during play).
template <class Object>
class CObjectFactory {
public:
    typedef Object* (*CreateFunction)(void* argument);
    struct CEntry {
        CreateFunction m_pCreate = nullptr;
        int32_t m_Id = 0;
    };

    Object* Create(const char* name, void* argument) {
        if (name == nullptr) return nullptr;
        typename CMap::const_iterator found = m_Creators.find(OrvoString(name));
        if (found == m_Creators.end() || found->second.m_pCreate == nullptr) return nullptr;
        Object* object = found->second.m_pCreate(argument);
        if (object != nullptr) m_Created[m_Serial++] = found->second.m_Id;
        return object;
    }
    void Register(const char* name, CreateFunction create) {
        const OrvoString key(name);
        if (m_Creators.find(key) == m_Creators.end()) m_Creators[key] = CEntry{create, 0};
    }
    bool IsKnown(const char* name) const { return m_Creators.count(OrvoString(name)) != 0; }
    size_t GetCreatedCount() const { return m_Created.size(); }
    size_t GetNameCount() const { return m_Creators.size(); }

private:
    typedef std::map<OrvoString, CEntry, CActionFactory::CNameLess> CMap;
    CMap m_Creators;
    // Keyed by creation number, not by address: nothing here depends on pointer order.
    std::map<uint64_t, int32_t> m_Created;
    uint64_t m_Serial = 0;
};

class CMapNpcFactory : public CObjectFactory<CMapNpc> {
public:
    static CMapNpcFactory& Instance();
    CMapNpc* Create(const char* name, const CMapNpcDesc* desc) {
        return CObjectFactory<CMapNpc>::Create(name, const_cast<CMapNpcDesc*>(desc));
    }

private:
    CMapNpcFactory();
};

class CMapTaskFactory : public CObjectFactory<CMapTask> {
public:
    static CMapTaskFactory& Instance();
    CMapTask* Create(const char* name, const CMapTask::CCreation* creation) {
        return CObjectFactory<CMapTask>::Create(name, const_cast<CMapTask::CCreation*>(creation));
    }

private:
    CMapTaskFactory();
};

// The kinds outside the map characters' table by type name, and the map tasks by name.
struct CNpcKindRow {
    const char* m_pName;
    CMapNpc* (*m_pCreate)(void* desc);
};
struct CMapTaskRow {
    const char* m_pName;
    CMapTask* (*m_pCreate)(void* creation);
};
template <class Task>
CMapTask* Npc_MakeTask(void* creation) {
    return new Task(*static_cast<const CMapTask::CCreation*>(creation));
}

// The tables of the families, defined beside their kinds.
extern const CNpcActionRow kTrainingActions[];
inline constexpr size_t kTrainingActionCount = 3;
extern const CNpcActionRow kHanRiverActions[];
inline constexpr size_t kHanRiverActionCount = 15;
extern const CNpcActionRow kMexicoActions[];
inline constexpr size_t kMexicoActionCount = 21;
extern const CNpcActionRow kShaolinActions[];
inline constexpr size_t kShaolinActionCount = 23;
extern const CNpcActionRow kPassersActions[];
inline constexpr size_t kPassersActionCount = 3;
extern const CNpcActionRow kSpectatorActions[];
inline constexpr size_t kSpectatorActionCount = 14;
extern const CNpcKindRow kMissionKinds[];
inline constexpr size_t kMissionKindCount = 1;
extern const CMapTaskRow kMapTaskRows[];
inline constexpr size_t kMapTaskRowCount = 2;
