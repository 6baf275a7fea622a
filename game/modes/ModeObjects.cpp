#include "modes/ModeObjects.h"

#include "ai/AIMatchAI.h"
#include "kernel/print.h"
#include "match/ReplayPlayback.h"
#include "modes/GameMode.h"
#include "modes/MissionMode.h"

namespace {

CReplayPlayback* g_pOwnPlayback = nullptr;

template <class Mode>
void Make(Mode*& global) {
    if (global == nullptr) new Mode();
}

template <class Mode>
void Delete(Mode*& global) {
    delete global;
    global = nullptr;
}

}  // namespace

void MatchModes_CreateObjects() {
    AI_InstallMatchAI();
    Make(g_pGameMode);
    Make(g_pPracticeMode);
    Make(g_pMissionMode);
    Make(g_pQuestMode);
    if (REPLAYPLAYBACK == nullptr) g_pOwnPlayback = new CReplayPlayback();
    ORVO_Print("Match modes: %s %s %s %s, replay playback %s, AI %s\n", g_pGameMode->m_ModeName.c_str(),
               g_pPracticeMode->m_ModeName.c_str(), g_pMissionMode->m_ModeName.c_str(),
               g_pQuestMode->m_ModeName.c_str(), REPLAYPLAYBACK != nullptr ? "ready" : "missing",
               AI_IsMatchAIInstalled() ? "installed" : "missing");
}

void MatchModes_DestroyObjects() {
    Delete(g_pGameMode);
    Delete(g_pPracticeMode);
    Delete(g_pMissionMode);
    Delete(g_pQuestMode);
    delete g_pOwnPlayback;
    g_pOwnPlayback = nullptr;
}
