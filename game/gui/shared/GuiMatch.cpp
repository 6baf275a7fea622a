/*
 * Keeps a non-owning pointer to the installed match hooks, with a built-in object as fallback.
 */
#include "gui/shared/GuiMatch.h"

namespace {

CGuiMatchHooks g_NoMatch;
CGuiMatchHooks* g_pHooks = nullptr;

}  // namespace

CGuiMatchHooks& GuiMatch() {
    return g_pHooks != nullptr ? *g_pHooks : g_NoMatch;
}

void SetGuiMatchHooks(CGuiMatchHooks* hooks) {
    g_pHooks = hooks;
}
