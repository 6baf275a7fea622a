#include "state/GameContext.h"

namespace {

// The built-in context is never torn down: objects deleted by the process's static clean-ups
// may still withdraw from it after main has returned, and what it holds stays reachable to the
// end.
union CBuiltIn {
    CBuiltIn() : m_Context() {}
    ~CBuiltIn() {}
    CGameContext m_Context;
};
CBuiltIn g_BuiltIn;
CGameContext* g_pCurrent = &g_BuiltIn.m_Context;

}  // namespace

CGameContext::~CGameContext() {
    DropAll();
    if (g_pCurrent == this) g_pCurrent = &g_BuiltIn.m_Context;
}

void CGameContext::DropAll() {
    CGameContext* const previous = OrvoSetGameContext(this);
    // The game's deletion order: the modes and their replay controller, the command state, the
    // frame exchange, the replay recorder, the data object (which writes the option file), the
    // settings, the record buffer, and the client last.
    m_GameMode.Drop();
    m_PracticeMode.Drop();
    m_QuestMode.Drop();
    m_MissionMode.Drop();
    m_ReplayPlayback.Drop();
    m_CommandState.Drop();
    m_FrameSync.Drop();
    m_ReplayRecorder.Drop();
    m_SystemInfo.Drop();
    m_Settings.Drop();
    m_CountedBuffer.Drop();
    m_Client.Drop();
    // Newest first; a part made while another goes is freed in turn.
    while (!m_Parts.empty()) {
        const CPart part = m_Parts.back();
        m_Parts.pop_back();
        part.m_pfnDelete(part.m_pObject);
    }
    OrvoSetGameContext(previous);
}

bool CGameContext::Empty() const {
    for (const CMatchMode* mode : m_pModes)
        if (mode != nullptr) return false;
    return m_Client.Get() == nullptr && m_Settings.Get() == nullptr && m_SystemInfo.Get() == nullptr &&
           m_CommandState.Get() == nullptr && m_ReplayRecorder.Get() == nullptr &&
           m_ReplayPlayback.Get() == nullptr && m_FrameSync.Get() == nullptr &&
           m_CountedBuffer.Get() == nullptr && m_GameMode.Get() == nullptr &&
           m_PracticeMode.Get() == nullptr && m_QuestMode.Get() == nullptr &&
           m_MissionMode.Get() == nullptr && m_Parts.empty() && !m_bSceneStepTrace;
}

CGameContext& OrvoGameContext() {
    return *g_pCurrent;
}

CGameContext* OrvoSetGameContext(CGameContext* context) {
    CGameContext* previous = g_pCurrent;
    g_pCurrent = context != nullptr ? context : &g_BuiltIn.m_Context;
    return previous;
}
