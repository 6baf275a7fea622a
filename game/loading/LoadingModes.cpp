/*
 * Keeps one shared pointer to the installed hooks, which starts at a built-in object and never
 * becomes null for callers.
 */
#include "loading/LoadingModes.h"

#include "match/MatchMode.h"

namespace {

CLoadingModeHooks g_BuiltIn;
CLoadingModeHooks* g_pHooks = &g_BuiltIn;

}  // namespace

ORVO_CState* CLoadingModeHooks::GetModeState(int32_t modeType) {
    return CMatchMode::ForType(modeType);
}

CLoadingModeHooks& LoadingModes() {
    return *g_pHooks;
}

void SetLoadingModeHooks(CLoadingModeHooks* hooks) {
    g_pHooks = hooks != nullptr ? hooks : &g_BuiltIn;
}
