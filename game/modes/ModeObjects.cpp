/*
 * Fills the game context's slots for the match objects, each only while it is empty, and installs
 * the match AI before the modes are made.
 */
#include "modes/ModeObjects.h"

#include "ai/AIMatchAI.h"
#include "kernel/print.h"
#include "match/ReplayPlayback.h"
#include "modes/GameMode.h"
#include "modes/MissionMode.h"

namespace {

// A mode is made only where none is current (a test's own may stand in).
template <class Mode>
void Make(CGameContext& context) {
    if (context.Object<Mode>() == nullptr) context.Make<Mode>();
}

}  // namespace

void MatchModes_CreateObjects() {
    CGameContext& context = OrvoGameContext();
    AI_InstallMatchAI();
    Make<GameMode>(context);
    Make<PracticeMode>(context);
    Make<MissionMode>(context);
    Make<QuestMode>(context);
    Make<CReplayPlayback>(context);
    // The mode pointers are read unchecked because the calls above have filled their slots. The
    // playback controller is only tested for null.
    ORVO_Print("Match modes: %s %s %s %s, replay playback %s, AI %s\n", GAMEMODE->m_ModeName.c_str(),
               PRACTICEMODE->m_ModeName.c_str(), MISSIONMODE->m_ModeName.c_str(),
               QUESTMODE->m_ModeName.c_str(), REPLAYPLAYBACK != nullptr ? "ready" : "missing",
               AI_IsMatchAIInstalled() ? "installed" : "missing");
}

void MatchModes_DestroyObjects() {
    CGameContext& context = OrvoGameContext();
    // The replay playback controller is dropped last, once the four modes have gone.
    context.Drop<GameMode>();
    context.Drop<PracticeMode>();
    context.Drop<MissionMode>();
    context.Drop<QuestMode>();
    context.Drop<CReplayPlayback>();
}
