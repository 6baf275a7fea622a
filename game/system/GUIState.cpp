#include "system/GUIState.h"

#include "api/ZuriRURIMain.h"

namespace {

CGUIState* g_pGUIState = nullptr;
CGlobalGUI* g_pGlobalGUI = nullptr;

constexpr const char* kRootName = "gui_global_root";
constexpr const char* kLayerNames[] = {"gui_global_layer0", "gui_global_layer1"};

}  // namespace

CGUIState* GUIState() {
    return g_pGUIState;
}

CGUIState::CGUIState() : ORVO_CState() {
    g_pGUIState = this;
}

CGUIState::~CGUIState() {
    if (g_pGUIState == this) g_pGUIState = nullptr;
}

int CGUIState::LoadStep() {
    if (m_nNextScreen < m_Screens.size()) {
        if (!m_Screens[m_nNextScreen]()) return int(m_nNextScreen);
        ++m_nNextScreen;
        return int(m_nNextScreen);
    }
    return -1;
}

OrvoString CGUIState::GetCurrentZoneName() const {
    return OrvoString("Zone_UI_1");
}

CGlobalGUI* GlobalGUI() {
    return g_pGlobalGUI;
}

CGlobalGUI::CGlobalGUI() {
    g_pGlobalGUI = this;
}

CGlobalGUI::~CGlobalGUI() {
    if (m_bSetUp) {
        ZURIRURI::CWidget root = ZURIRURI::GetWidget(kRootName);
        if (root.IsValid()) root.Destroy();
    }
    if (g_pGlobalGUI == this) g_pGlobalGUI = nullptr;
}

bool CGlobalGUI::Setup() {
    ZURIRURI::CWidget root;
    if (!root.Create("DefaultWindow", kRootName)) return false;
    root.SetRoot();
    for (const char* name : kLayerNames) {
        ZURIRURI::CWidget layer;
        if (!layer.Create("DefaultWindow", name)) return false;
        root.AddChild(&layer);
    }
    m_bSetUp = true;
    return true;
}
