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

CGameContext::CCurrent::CCurrent(CGameContext& context) : m_pPrevious(OrvoSetGameContext(&context)) {}

CGameContext::CCurrent::~CCurrent() {
    OrvoSetGameContext(m_pPrevious);
}

CGameContext::~CGameContext() {
    DropAll();
    if (g_pCurrent == this) g_pCurrent = &g_BuiltIn.m_Context;
}

void CGameContext::DropAll() {
    const CCurrent current(*this);
    std::apply([](auto&... slot) { (slot.Drop(), ...); }, m_Slots);
    // Newest first; a part made while another goes is freed in turn.
    while (!m_Parts.empty()) {
        const CPart part = m_Parts.back();
        m_Parts.pop_back();
        part.m_pfnDelete(part.m_pObject);
    }
    std::apply([](auto&... slot) { (slot.Set(nullptr), ...); }, m_Slots);
    for (CGameSlot<CMatchMode>& mode : m_Modes) mode.Set(nullptr);
}

bool CGameContext::Empty() const {
    const bool named =
        std::apply([](const auto&... slot) { return ((slot.Get() == nullptr) && ...); }, m_Slots);
    for (const CGameSlot<CMatchMode>& mode : m_Modes)
        if (mode.Get() != nullptr) return false;
    return named && m_Parts.empty() && !m_bSceneStepTrace;
}

CGameContext& OrvoGameContext() {
    return *g_pCurrent;
}

CGameContext* OrvoSetGameContext(CGameContext* context) {
    CGameContext* previous = g_pCurrent;
    g_pCurrent = context != nullptr ? context : &g_BuiltIn.m_Context;
    return previous;
}
