#pragma once

// The game's state: the objects that carry the game from screen to screen and into a match,
// held by one context per process and reached through OrvoGameContext(). Each object keeps its
// own owner (the application shell, the logo state, the login, a match) and publishes itself
// in the current context when it is made and withdraws when it is deleted; the context only
// says which one is current. The names every caller uses (GAMECLIENT, SETTINGS, SYSTEMINFO,
// COMMANDSTATE, REPLAYRECORDER, REPLAYPLAYBACK, FRAMESYNC, and the match modes GAMEMODE,
// PRACTICEMODE, QUESTMODE, MISSIONMODE) are the context's members, each null while none
// exists. The modes also stand in a table by mode type, which CMatchMode::ForType and
// Current read; any mode object (a test's own too) may take a slot there. SCENESTEPTRACE
// turns on the line the scene step prints per frame; it is off in a fresh context, so a case
// that turns it on does not leave the trace to the next.
//
// The program makes its context at start and drops it at the end (CGameContextScope in main);
// a test makes its own for a case the same way, so that no object of one case is seen by the
// next. Outside any scope the process's built-in context is current. The context is switched
// only on the main thread while no match's sender thread runs.

class CCommandState;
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

struct CGameContext {
    CGameClient* m_pClient = nullptr;
    CGameSettings* m_pSettings = nullptr;
    CSystemInfo* m_pSystemInfo = nullptr;
    CCommandState* m_pCommandState = nullptr;
    CReplayRecorder* m_pReplayRecorder = nullptr;
    CReplayPlayback* m_pReplayPlayback = nullptr;
    CFrameSync* m_pFrameSync = nullptr;
    GameMode* m_pGameMode = nullptr;
    PracticeMode* m_pPracticeMode = nullptr;
    QuestMode* m_pQuestMode = nullptr;
    MissionMode* m_pMissionMode = nullptr;
    // Indexed by the mode type (EModeType, data/SystemInfo.h: 1 to 4); slot 0, no mode, stays
    // empty.
    static constexpr int kModeTypes = 5;
    CMatchMode* m_pModes[kModeTypes] = {};
    bool m_bSceneStepTrace = false;

    // True when no object is published and the trace is off, as in a fresh context.
    bool Empty() const;
};

// The current context (never null).
CGameContext& OrvoGameContext();
// Makes `context` current (null: the built-in one) and gives back the one it replaces.
CGameContext* OrvoSetGameContext(CGameContext* context);

// A fresh context, current for the scope's life; the one before comes back at its end.
class CGameContextScope {
public:
    CGameContextScope() : m_pPrevious(OrvoSetGameContext(&m_Context)) {}
    ~CGameContextScope() { OrvoSetGameContext(m_pPrevious); }
    CGameContextScope(const CGameContextScope&) = delete;
    CGameContextScope& operator=(const CGameContextScope&) = delete;

    CGameContext& Context() { return m_Context; }

private:
    CGameContext m_Context;
    CGameContext* m_pPrevious;
};

#define GAMECLIENT (OrvoGameContext().m_pClient)
#define SETTINGS (OrvoGameContext().m_pSettings)
#define SYSTEMINFO (OrvoGameContext().m_pSystemInfo)
#define COMMANDSTATE (OrvoGameContext().m_pCommandState)
#define REPLAYRECORDER (OrvoGameContext().m_pReplayRecorder)
#define REPLAYPLAYBACK (OrvoGameContext().m_pReplayPlayback)
#define FRAMESYNC (OrvoGameContext().m_pFrameSync)
#define GAMEMODE (OrvoGameContext().m_pGameMode)
#define PRACTICEMODE (OrvoGameContext().m_pPracticeMode)
#define QUESTMODE (OrvoGameContext().m_pQuestMode)
#define MISSIONMODE (OrvoGameContext().m_pMissionMode)
#define SCENESTEPTRACE (OrvoGameContext().m_bSceneStepTrace)
