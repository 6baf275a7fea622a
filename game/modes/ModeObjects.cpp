#include "modes/ModeObjects.h"

#include "ai/AIMatchAI.h"
#include "kernel/print.h"
#include "match/ReplayPlayback.h"
#include "modes/GameMode.h"
#include "modes/MissionMode.h"

namespace {

CReplayPlayback* g_pOwnPlayback = nullptr;

// A mode publishes itself in the game's context when it is made and withdraws when it is
// deleted, so the context's member of a mode (`published`) says whether one exists.
template <class Mode>
void Make(const Mode* published) {
    if (published == nullptr) new Mode();
}

}  // namespace

void MatchModes_CreateObjects() {
    AI_InstallMatchAI();
    Make(GAMEMODE);
    Make(PRACTICEMODE);
    Make(MISSIONMODE);
    Make(QUESTMODE);
    if (REPLAYPLAYBACK == nullptr) g_pOwnPlayback = new CReplayPlayback();
    ORVO_Print("Match modes: %s %s %s %s, replay playback %s, AI %s\n", GAMEMODE->m_ModeName.c_str(),
               PRACTICEMODE->m_ModeName.c_str(), MISSIONMODE->m_ModeName.c_str(),
               QUESTMODE->m_ModeName.c_str(), REPLAYPLAYBACK != nullptr ? "ready" : "missing",
               AI_IsMatchAIInstalled() ? "installed" : "missing");
}

void MatchModes_DestroyObjects() {
    delete GAMEMODE;
    delete PRACTICEMODE;
    delete MISSIONMODE;
    delete QUESTMODE;
    delete g_pOwnPlayback;
    g_pOwnPlayback = nullptr;
}
