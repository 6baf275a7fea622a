/*
 * Builds a panel's layout path and tests for left clicks; the returned path points into
 * m_strLayout and lasts until the next GetLayoutFile call.
 */
#include "hud/MatchPanelSlot.h"

#include "api/ZuriRURICommon.h"
#include "system/GameApp.h"

const char* CInMatchPanel::GetLayoutFile() {
    const char* folder = GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
    m_strLayout = std::string(folder) + LayoutTail();
    return m_strLayout.c_str();
}

bool CInMatchPanel::IsLeft(const ORVOGUI::CEventArgs& args) {
    return ZURIRURI::CWidgetEventArgs(&args).GetMouseButton() == 0;
}
