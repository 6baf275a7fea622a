#include "modes/ModeObjects.h"

#include "ai/AIMatchAI.h"
#include "kernel/print.h"
#include "match/ReplayPlayback.h"
#include "modes/GameMode.h"
#include "modes/MissionMode.h"

namespace {

// A mode is made only where none is current (a test's own may stand in).
template <class Mode>
void Make(CGameSlot<Mode>& slot) {
    if (slot.Get() == nullptr) slot.Make();
}

}  // namespace

void MatchModes_CreateObjects() {
    CGameContext& context = OrvoGameContext();
    AI_InstallMatchAI();
    Make(context.m_GameMode);
    Make(context.m_PracticeMode);
    Make(context.m_MissionMode);
    Make(context.m_QuestMode);
    Make(context.m_ReplayPlayback);
    ORVO_Print("Match modes: %s %s %s %s, replay playback %s, AI %s\n", GAMEMODE->m_ModeName.c_str(),
               PRACTICEMODE->m_ModeName.c_str(), MISSIONMODE->m_ModeName.c_str(),
               QUESTMODE->m_ModeName.c_str(), REPLAYPLAYBACK != nullptr ? "ready" : "missing",
               AI_IsMatchAIInstalled() ? "installed" : "missing");
}

void MatchModes_DestroyObjects() {
    CGameContext& context = OrvoGameContext();
    context.m_GameMode.Drop();
    context.m_PracticeMode.Drop();
    context.m_MissionMode.Drop();
    context.m_QuestMode.Drop();
    context.m_ReplayPlayback.Drop();
}
