#include "hud/HudTips.h"

#include "actor/Player.h"
#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIMain.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiMatch.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/TipsPanel.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/MatchTasks.h"

namespace {

using gui::EventUserData;

constexpr const char* kTipsWindow = "gui_tips";
constexpr const char* kMatchRoot = "gui_root";

bool g_bAttached = false;

// What the tips ask of the match, read from the current mode.
class CModeMatchHooks final : public CGuiMatchHooks {
public:
    bool IsMatchRunning() override { return Mode() != nullptr && Mode()->m_bLive; }
    int32_t GetFramesLeft() override {
        const CMatchMode* mode = Mode();
        return mode != nullptr && mode->m_pMainTask != nullptr ? mode->m_pMainTask->m_Count : 0;
    }
    float GetLocalFury() override {
        CMatchMode* mode = Mode();
        const CPlayer* player = mode != nullptr ? dynamic_cast<CPlayer*>(mode->GetLocalPlayer()) : nullptr;
        return player != nullptr ? player->m_fFury : 0.0f;
    }
    bool IsCameraFollowing() override { return Camera() != nullptr && Camera()->m_bFollow; }
    int32_t GetCameraTarget() override { return Camera() != nullptr ? Camera()->GetTargetType() : 0; }
    // The camera slots of the replay bar's modes: 0 vertical, 1 horizontal, the others automatic.
    int32_t GetCameraViewMode() override {
        const CMatchMode* mode = Mode();
        const int32_t slot = mode != nullptr ? mode->View().m_CurrentCameraSlot : -1;
        return slot == 0 || slot == 1 ? slot : 2;
    }

private:
    static CMatchMode* Mode() { return CMatchMode::Current(); }
    static CMatchCamera* Camera() { return Mode() != nullptr ? Mode()->View().GetCurrentCamera() : nullptr; }
};

CModeMatchHooks g_Hooks;

}  // namespace

namespace hudtips {

void Attach() {
    if (g_bAttached || Tips() == nullptr || !ZURIRURI::IsInitialized()) return;
    if (!gui::Exists(kTipsWindow) || !gui::Exists(kMatchRoot)) return;
    ZURIRURI::CWidget tips = gui::Widget(kTipsWindow);
    gui::Widget(kMatchRoot).AddChild(&tips);
    tips.SetVisible(true);
    tips.SetAlwaysOnTop(true);
    Tips()->TipsLeave();
    g_bAttached = true;
}

void Detach() {
    if (!g_bAttached) return;
    g_bAttached = false;
    CTipsPanel* tips = Tips();
    if (tips == nullptr || !ZURIRURI::IsInitialized() || !gui::Exists(kTipsWindow)) return;
    tips->TipsLeave();
    tips->Update();
    tips->ClearTip();
    ZURIRURI::CWidget window = gui::Widget(kTipsWindow);
    ZURIRURI::CWidget root = GlobalGUI()->GetRootWindow();
    if (root.IsValid()) root.AddChild(&window);
}

void Frame() {
    if (!g_bAttached || GlobalGUI() == nullptr || !GlobalGUI()->IsLayerEnabled(CGlobalGUI::LAYER_TIPS))
        return;
    Tips()->Update();
}

bool IsAttached() {
    return g_bAttached;
}

bool HasTip(const ORVOGUI::CEventArgs& args) {
    return EventUserData(args) > 0xFFFFu;
}

void SetMouseOutside(bool outside) {
    if (CMatchMode* mode = CMatchMode::Current()) mode->m_bInputEnabled = outside;
}

void InstallMatchHooks() {
    SetGuiMatchHooks(&g_Hooks);
}

void UninstallMatchHooks() {
    if (&GuiMatch() == &g_Hooks) SetGuiMatchHooks(nullptr);
}

}  // namespace hudtips
