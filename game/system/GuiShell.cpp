/*
 * Holds one process-wide shell pointer, null until set; nothing is deleted here.
 */
#include "system/GuiShell.h"

namespace {

CGuiShell* g_pGuiShell = nullptr;

}  // namespace

CGuiShell* GuiShell() {
    return g_pGuiShell;
}

void SetGuiShell(CGuiShell* shell) {
    g_pGuiShell = shell;
}
