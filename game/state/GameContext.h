#pragma once

// The game's state: one context owns the objects that carry the game from screen to screen and
// into a match, and the state of the game's parts beside them; OrvoGameContext() is the current
// one. Dropping a context frees all it owns, so a test that makes a whole game in a context of
// its own and drops it leaves nothing behind, and the next context starts from nothing.
//
// The named objects (GAMECLIENT, SETTINGS, SYSTEMINFO, COMMANDSTATE, REPLAYRECORDER,
// REPLAYPLAYBACK, FRAMESYNC, COUNTEDBUFFER, and the match modes GAMEMODE, PRACTICEMODE,
// QUESTMODE, MISSIONMODE) are made by their slot's Make and freed by its Drop, or with the
// context at the latest. An object still makes itself current first thing in its constructor
// (its loaders read it through these names while it is built) and withdraws in its destructor;
// a test's own object (on its stack) may stand in a slot that way without the context owning
// it. Each name is null while no object exists. The modes also stand in a table by mode type,
// which CMatchMode::ForType and Current read; any mode object (a test's own too) may take a slot
// there. SCENESTEPTRACE turns on the line the scene step prints per frame; it is off in a fresh
// context.
//
// Part<T>() is the state of a part of the game that has no name here (the lobby and room lists,
// the match's keyboard and pad, the AI controller, the configuration table ...): made on first
// use, default-constructed, and freed with the context, in the reverse order of making.
//
// The program makes its context at start and drops it at the end (CGameContextScope in main); a
// test makes its own for a case the same way. Outside any scope the process's built-in context
// is current. The context is switched, and parts are made, only on the main thread while no
// match's sender thread runs.

#include <utility>
#include <vector>

class CCommandState;
class CCountedBuffer;
class CFrameSync;
class CGameClient;
class CGameSettings;
class CMatchMode;
class CReplayPlayback;
class CReplayRecorder;
class CSystemInfo;
class GameMode;
class MissionMode;
class PracticeMode;
class QuestMode;

// One named object of the context: the current one, and the one the context made and owns (the
// same object, unless a test's own stands in).
template <class T>
class CGameSlot {
public:
    CGameSlot() = default;
    ~CGameSlot() { Drop(); }
    CGameSlot(const CGameSlot&) = delete;
    CGameSlot& operator=(const CGameSlot&) = delete;

    T* Get() const { return m_pCurrent; }
    // The object's constructor and destructor.
    void Enter(T* object) { m_pCurrent = object; }
    void Leave(const T* object) {
        if (m_pCurrent == object) m_pCurrent = nullptr;
    }
    // Frees the owned object, then makes a `Made` (T or a class derived from it), which becomes
    // current while it is built.
    template <class Made = T, class... Args>
    Made* Make(Args&&... args) {
        Drop();
        Made* made = new Made(std::forward<Args>(args)...);
        m_pOwned = made;
        m_pfnDelete = [](T* object) { delete static_cast<Made*>(object); };
        return made;
    }
    // Frees the owned object (nothing when there is none); a stand-in of a test's stays.
    void Drop() {
        T* owned = m_pOwned;
        m_pOwned = nullptr;
        if (owned == nullptr) return;
        m_pfnDelete(owned);
        Leave(owned);
    }
    bool Owns() const { return m_pOwned != nullptr; }

private:
    T* m_pCurrent = nullptr;
    T* m_pOwned = nullptr;
    void (*m_pfnDelete)(T*) = nullptr;
};

class CGameContext {
public:
    CGameContext() = default;
    // Frees what it owns (the named objects in the game's deletion order, then the parts), with
    // itself current meanwhile, so that their destructors see their own context.
    ~CGameContext();
    CGameContext(const CGameContext&) = delete;
    CGameContext& operator=(const CGameContext&) = delete;

    CGameSlot<GameMode> m_GameMode;
    CGameSlot<PracticeMode> m_PracticeMode;
    CGameSlot<QuestMode> m_QuestMode;
    CGameSlot<MissionMode> m_MissionMode;
    CGameSlot<CReplayPlayback> m_ReplayPlayback;
    CGameSlot<CCommandState> m_CommandState;
    CGameSlot<CFrameSync> m_FrameSync;
    CGameSlot<CReplayRecorder> m_ReplayRecorder;
    CGameSlot<CSystemInfo> m_SystemInfo;
    CGameSlot<CGameSettings> m_Settings;
    CGameSlot<CCountedBuffer> m_CountedBuffer;
    CGameSlot<CGameClient> m_Client;
    // Indexed by the mode type (EModeType, data/SystemInfo.h: 1 to 4); slot 0, no mode, stays
    // empty.
    static constexpr int kModeTypes = 5;
    CMatchMode* m_pModes[kModeTypes] = {};
    bool m_bSceneStepTrace = false;

    template <class T>
    T& Part();
    // The part when it is made, null otherwise (a query that must not make it).
    template <class T>
    T* FindPart() const;

    // True when no object is current, no part is made and the trace is off, as in a fresh
    // context.
    bool Empty() const;
    // Frees every named object the context owns and every part, in the destructor's order.
    void DropAll();

private:
    struct CPart {
        const void* m_pTag;
        void* m_pObject;
        void (*m_pfnDelete)(void*);
    };
    template <class T>
    static constexpr char kPartTag = 0;
    std::vector<CPart> m_Parts;
};

template <class T>
T* CGameContext::FindPart() const {
    for (const CPart& part : m_Parts)
        if (part.m_pTag == &kPartTag<T>) return static_cast<T*>(part.m_pObject);
    return nullptr;
}

template <class T>
T& CGameContext::Part() {
    if (T* found = FindPart<T>()) return *found;
    // Made before it is listed: a part whose constructor uses another lists that one first, so
    // it goes after it.
    T* made = new T();
    m_Parts.push_back(CPart{&kPartTag<T>, made, [](void* object) { delete static_cast<T*>(object); }});
    return *made;
}

// The current context (never null).
CGameContext& OrvoGameContext();
// Makes `context` current (null: the built-in one) and gives back the one it replaces.
CGameContext* OrvoSetGameContext(CGameContext* context);

// The slot of an object that the context does not name (the shell's screen overlay, game system
// and sound manager ...): a part of its own.
template <class T>
CGameSlot<T>& OrvoGameSlot() {
    return OrvoGameContext().Part<CGameSlot<T>>();
}
// Its current object; null, with no slot made, while there is none.
template <class T>
T* OrvoGameObject() {
    const CGameSlot<T>* slot = OrvoGameContext().FindPart<CGameSlot<T>>();
    return slot != nullptr ? slot->Get() : nullptr;
}

// A fresh context, current for the scope's life; the one before comes back at its end.
class CGameContextScope {
public:
    CGameContextScope() : m_pPrevious(OrvoSetGameContext(&m_Context)) {}
    ~CGameContextScope() {
        m_Context.DropAll();
        OrvoSetGameContext(m_pPrevious);
    }
    CGameContextScope(const CGameContextScope&) = delete;
    CGameContextScope& operator=(const CGameContextScope&) = delete;

    CGameContext& Context() { return m_Context; }

private:
    CGameContext m_Context;
    CGameContext* m_pPrevious;
};

#define GAMECLIENT (OrvoGameContext().m_Client.Get())
#define SETTINGS (OrvoGameContext().m_Settings.Get())
#define SYSTEMINFO (OrvoGameContext().m_SystemInfo.Get())
#define COMMANDSTATE (OrvoGameContext().m_CommandState.Get())
#define REPLAYRECORDER (OrvoGameContext().m_ReplayRecorder.Get())
#define REPLAYPLAYBACK (OrvoGameContext().m_ReplayPlayback.Get())
#define FRAMESYNC (OrvoGameContext().m_FrameSync.Get())
#define COUNTEDBUFFER (OrvoGameContext().m_CountedBuffer.Get())
#define GAMEMODE (OrvoGameContext().m_GameMode.Get())
#define PRACTICEMODE (OrvoGameContext().m_PracticeMode.Get())
#define QUESTMODE (OrvoGameContext().m_QuestMode.Get())
#define MISSIONMODE (OrvoGameContext().m_MissionMode.Get())
#define SCENESTEPTRACE (OrvoGameContext().m_bSceneStepTrace)
