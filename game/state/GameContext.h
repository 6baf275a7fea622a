#pragma once

// The game's state: one context owns the objects that carry the game from screen to screen and
// into a match, and the state of the game's parts beside them; OrvoGameContext() is the current
// one. Dropping a context frees all it owns, so a test that makes a whole game in a context of
// its own and drops it leaves nothing behind, and the next context starts from nothing.
//
// The named objects (GAMECLIENT, SETTINGS, SYSTEMINFO, COMMANDSTATE, REPLAYRECORDER,
// REPLAYPLAYBACK, FRAMESYNC, COUNTEDBUFFER, and the match modes GAMEMODE, PRACTICEMODE,
// QUESTMODE, MISSIONMODE) each have a slot in the list below (state/GameSlot.h); the shell's
// objects that the context does not name (the screen overlay, game system and sound manager, the
// GUI state and global layer, the loading state and single-player room ...) have a slot of their
// own made on first use. Make<T> builds an object into its slot and Drop<T> frees it, or the
// context does at the latest; either way the context is current meanwhile. An object enters the
// slot of the context current when it is built, first thing in its constructor (its loaders
// read it through these names), and leaves that same slot in its destructor, whichever context
// is current then. The modes also stand in a table by mode type, which CMatchMode::ForType and
// Current read. SCENESTEPTRACE turns on the line the scene step prints per frame; it is off in a
// fresh context.
//
// Part<T>() is the state of a part of the game that has no name here (the lobby and room lists,
// the match's keyboard and pad, the AI controller, the configuration table ...): made on first
// use, default-constructed, and freed with the context, in the reverse order of making.
//
// The program makes its context at start and drops it at the end (CGameContextScope in main); a
// test makes its own for a case the same way. Outside any scope the process's built-in context
// is current. The context is switched, and objects and parts are made, only on the main thread
// while no match's sender thread runs.
//
// What stays per process, beside the context, and why:
// - what the engine libraries below the game keep for the process (the kernel's application and
//   its window, the GUI system, the resource managers, the loaded packs): they are made once per
//   process and the game cannot make them twice;
// - tables that are data (the message rows and their indexes by id, key maps, screen tables):
//   built once from constants, they never change;
// - the network client's connection (KOGClient::State() and Instance(), the room-data handlers,
//   the dispatcher's scratch and dropped count): the network core hands each message it reads to
//   the dispatcher with no client or context, so the dispatcher finds the one client through
//   Instance(). A game has one connection to its server: the client made last owns it (the
//   context frees it with its GAMECLIENT), and one freed after it leaves it alone. Two contexts
//   may each hold a client (two headless matches over the local network), but only the last made
//   speaks to a server;
// - the network core's registries (net/: the socket engine, the live connections and endpoints,
//   the event subscribers and frame drivers, the connection ids, the receive scratch): every
//   socket stands in the one socket engine of the process, and each entry comes with its object
//   and leaves with it, so none outlives what it names;
// - the hooks one part of the game installs into another at start (the HUD's builder and actor
//   overlays, the tips' match hooks): they hold nothing themselves and hand each call to what the
//   current context holds (the HUD builder is a part);
// - the report of a window the layout lacks, told once (widget/WidgetLookup.h): the layouts are
//   loaded once per process with the GUI system, so a window missing is missing for the process;
// - the game data's report-once scope (data/GameDataReport.h): a loader opens it around one load,
//   and it is empty whenever none is open.

#include <tuple>
#include <type_traits>
#include <vector>

#include "state/GameSlot.h"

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

class CGameContext {
public:
    // The named objects' slots, in the order the context frees them (the game's deletion order):
    // the modes and their replay controller, the command state, the frame exchange, the replay
    // recorder, the data object (which writes the option file), the settings, the record buffer,
    // and the client last.
    using CNamedSlots =
        std::tuple<CGameSlot<GameMode>, CGameSlot<PracticeMode>, CGameSlot<QuestMode>, CGameSlot<MissionMode>,
                   CGameSlot<CReplayPlayback>, CGameSlot<CCommandState>, CGameSlot<CFrameSync>,
                   CGameSlot<CReplayRecorder>, CGameSlot<CSystemInfo>, CGameSlot<CGameSettings>,
                   CGameSlot<CCountedBuffer>, CGameSlot<CGameClient>>;

    CGameContext() = default;
    // Frees what it owns (the named objects in their order, then the shell's and the parts),
    // with itself current meanwhile, so that their destructors see their own context.
    ~CGameContext();
    CGameContext(const CGameContext&) = delete;
    CGameContext& operator=(const CGameContext&) = delete;

    // The slot of T's objects: a named one, or one of its own made on first use.
    template <class T>
    CGameSlot<T>& Slot();
    // The current T; null while there is none (no slot of its own is made for the query).
    template <class T>
    T* Object() const;
    // Frees the T the context made, then makes one, current while it is built.
    template <class T, class... Args>
    T* Make(Args&&... args);
    // Frees the T the context made (nothing when there is none); a test's own stays.
    template <class T>
    void Drop();

    // Indexed by the mode type (EModeType, data/SystemInfo.h: 1 to 4); slot 0, no mode, stays
    // empty.
    static constexpr int kModeTypes = 5;
    CGameSlot<CMatchMode> m_Modes[kModeTypes];
    bool m_bSceneStepTrace = false;

    template <class T>
    T& Part();
    // The part when it is made, null otherwise (a query that must not make it).
    template <class T>
    T* FindPart() const;

    // True when no object is current, no part is made and the trace is off, as in a fresh
    // context.
    bool Empty() const;
    // Frees every object the context owns and every part, in the destructor's order; afterwards
    // its slots name nothing.
    void DropAll();

private:
    template <class T, class Tuple>
    struct CHasSlot;
    template <class T, class... Slots>
    struct CHasSlot<T, std::tuple<Slots...>>
        : std::bool_constant<(std::is_same_v<CGameSlot<T>, Slots> || ...)> {};
    template <class T>
    static constexpr bool kIsNamed = CHasSlot<T, CNamedSlots>::value;

    // Makes the context current for its life, and the one before current again after.
    class CCurrent {
    public:
        explicit CCurrent(CGameContext& context);
        ~CCurrent();
        CCurrent(const CCurrent&) = delete;
        CCurrent& operator=(const CCurrent&) = delete;

    private:
        CGameContext* m_pPrevious;
    };

    struct CPart {
        const void* m_pTag;
        void* m_pObject;
        void (*m_pfnDelete)(void*);
    };
    template <class T>
    static constexpr char kPartTag = 0;

    CNamedSlots m_Slots;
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

template <class T>
CGameSlot<T>& CGameContext::Slot() {
    if constexpr (kIsNamed<T>)
        return std::get<CGameSlot<T>>(m_Slots);
    else
        return Part<CGameSlot<T>>();
}

template <class T>
T* CGameContext::Object() const {
    if constexpr (kIsNamed<T>) {
        return std::get<CGameSlot<T>>(m_Slots).Get();
    } else {
        const CGameSlot<T>* slot = FindPart<CGameSlot<T>>();
        return slot != nullptr ? slot->Get() : nullptr;
    }
}

template <class T, class... Args>
T* CGameContext::Make(Args&&... args) {
    const CCurrent current(*this);
    return Slot<T>().Make(std::forward<Args>(args)...);
}

template <class T>
void CGameContext::Drop() {
    const CCurrent current(*this);
    if constexpr (kIsNamed<T>) {
        std::get<CGameSlot<T>>(m_Slots).Drop();
    } else if (CGameSlot<T>* slot = FindPart<CGameSlot<T>>()) {
        slot->Drop();
    }
}

// The current context (never null).
CGameContext& OrvoGameContext();
// Makes `context` current (null: the built-in one) and gives back the one it replaces.
CGameContext* OrvoSetGameContext(CGameContext* context);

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

#define GAMECLIENT (OrvoGameContext().Object<CGameClient>())
#define SETTINGS (OrvoGameContext().Object<CGameSettings>())
#define SYSTEMINFO (OrvoGameContext().Object<CSystemInfo>())
#define COMMANDSTATE (OrvoGameContext().Object<CCommandState>())
#define REPLAYRECORDER (OrvoGameContext().Object<CReplayRecorder>())
#define REPLAYPLAYBACK (OrvoGameContext().Object<CReplayPlayback>())
#define FRAMESYNC (OrvoGameContext().Object<CFrameSync>())
#define COUNTEDBUFFER (OrvoGameContext().Object<CCountedBuffer>())
#define GAMEMODE (OrvoGameContext().Object<GameMode>())
#define PRACTICEMODE (OrvoGameContext().Object<PracticeMode>())
#define QUESTMODE (OrvoGameContext().Object<QuestMode>())
#define MISSIONMODE (OrvoGameContext().Object<MissionMode>())
#define SCENESTEPTRACE (OrvoGameContext().m_bSceneStepTrace)
