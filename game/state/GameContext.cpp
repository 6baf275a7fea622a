#include "state/GameContext.h"

namespace {

// Plain pointers with constant initialisation: objects deleted by the process's static
// clean-ups may still withdraw from it after main has returned.
CGameContext g_BuiltIn;
CGameContext* g_pCurrent = &g_BuiltIn;

}  // namespace

bool CGameContext::Empty() const {
    for (const CMatchMode* mode : m_pModes)
        if (mode != nullptr) return false;
    return m_pClient == nullptr && m_pSettings == nullptr && m_pSystemInfo == nullptr &&
           m_pCommandState == nullptr && m_pReplayRecorder == nullptr && m_pReplayPlayback == nullptr &&
           m_pFrameSync == nullptr && m_pGameMode == nullptr && m_pPracticeMode == nullptr &&
           m_pQuestMode == nullptr && m_pMissionMode == nullptr && !m_bSceneStepTrace;
}

CGameContext& OrvoGameContext() {
    return *g_pCurrent;
}

CGameContext* OrvoSetGameContext(CGameContext* context) {
    CGameContext* previous = g_pCurrent;
    g_pCurrent = context != nullptr ? context : &g_BuiltIn;
    return previous;
}
