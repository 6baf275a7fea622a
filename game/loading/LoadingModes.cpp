#include "loading/LoadingModes.h"

namespace {

CLoadingModeHooks g_BuiltIn;
CLoadingModeHooks* g_pHooks = &g_BuiltIn;

}  // namespace

CLoadingModeHooks& LoadingModes() {
    return *g_pHooks;
}

void SetLoadingModeHooks(CLoadingModeHooks* hooks) {
    g_pHooks = hooks != nullptr ? hooks : &g_BuiltIn;
}
