/*
 * Shows the overlay while the menus run and turns a lost connection into a message followed by the
 * program's end. Control goes from ExecCB to CheckLostConnection, which arms m_nQuitCountdown
 * through ShowMessageLocked, and then to StepQuit, which counts it down and posts the window's
 * close. ExitCB and the destructor share Leave for taking the overlay view down. The global GUI
 * layer is independent of this and owns the root window through its name.
 */
#include "system/GUIState.h"

#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "api/ZuriRURIMain.h"
#include "data/GameSettings.h"
#include "kernel/print.h"
#include "kernel/window.h"
#include "platform/MessagePump.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"
#include "system/GameClient.h"
#include "system/GameSystem.h"
#include "system/LoginModel.h"
#include "system/ScreenOverlay.h"

namespace {

// Each constructor stores its object here; each destructor clears the pointer only while it still
// names that object, so a later instance stays published.
CGUIState* g_pGUIState = nullptr;
CGlobalGUI* g_pGlobalGUI = nullptr;

constexpr const char* kRootName = "gui_global_root";
constexpr const char* kLayerNames[] = {"gui_global_layer0", "gui_global_layer1"};
// The longest a locked message waits for the banner before the program ends.
constexpr int32_t kQuitSeconds = 12;

// Logic frames per second, 60 while there are no settings or their rate is not above 0, so the
// division in ExecCB never meets a zero.
uint32_t FrameRate() {
    return SETTINGS != nullptr && SETTINGS->GetFps() > 0 ? SETTINGS->GetFps() : 60u;
}

}  // namespace

CGUIState* GUIState() {
    return g_pGUIState;
}

CGUIState::CGUIState() : ORVO_CState() {
    g_pGUIState = this;
}

// Leave also covers a state destroyed without ExitCB; after an ExitCB it finds the view pointer
// null and returns early.
CGUIState::~CGUIState() {
    Leave();
    if (g_pGUIState == this) g_pGUIState = nullptr;
}

void CGUIState::InitCB() {
    m_bEntered = true;
    OrvoScene* scene = GameSystem() != nullptr ? GameSystem()->GetOwnScene() : nullptr;
    if (scene != nullptr && ScreenOverlay() != nullptr) {
        m_pOverlayView = new Orvo2DView(OrvoString("gui_overlay"));
        *scene << m_pOverlayView;
        ScreenOverlay()->AttachToView(m_pOverlayView);
        ORVO_Print("GUI: the screen overlay is shown\n");
    }
    NextStep();
}

void CGUIState::ExecCB() {
    ++m_nFramesRun;
    // The connection is checked first, so a loss found in this frame is already counted by
    // StepQuit in the same frame.
    CheckLostConnection();
    StepQuit();
    // The scene advances by a fixed step, 1/60 s at 60 frames, and not by measured time.
    if (GameSystem() != nullptr && GameSystem()->GetOwnScene() != nullptr)
        GameSystem()->GetOwnScene()->Update(1.0f / float(FrameRate()), false, true);
}

void CGUIState::ExitCB() {
    Leave();
}

void CGUIState::Leave() {
    m_bEntered = false;
    if (m_pOverlayView == nullptr) return;
    // The overlay's nodes come off before the view they hang on is deleted.
    if (ScreenOverlay() != nullptr) ScreenOverlay()->DetachNodes();
    delete m_pOverlayView;
    m_pOverlayView = nullptr;
}

void CGUIState::CheckLostConnection() {
    CGameClient* client = GAMECLIENT;
    if (client == nullptr || !client->m_Disconnected) return;
    // The kind is read before both fields are reset; the reset makes one loss give one message
    // instead of one per frame.
    const int32_t kind = client->m_DisconnectKind;
    client->m_Disconnected = false;
    client->m_DisconnectKind = 0;
    ShowMessageLocked(LoginText(kind == 1 ? 231 : 230));
}

void CGUIState::ShowMessage(const std::u16string& text) {
    // The game's message box comes with its screens; until then the message goes to the report
    // path and across the banner.
    platform::ShowMessageBox(u"", text);
    ORVO_Print("GUI: %s\n", platform::Utf16ToUtf8(text).c_str());
    if (CScreenOverlay* overlay = ScreenOverlay(); overlay != nullptr && m_pOverlayView != nullptr)
        overlay->PushNotice(OrvoString(platform::Utf16ToUtf8(text).c_str()), 1, true);
}

// A second locked message leaves a running countdown alone. At 60 frames per second it starts at
// 720.
void CGUIState::ShowMessageLocked(const std::u16string& text) {
    ShowMessage(text);
    // The box's OK would end the program: here the banner's end does.
    if (m_nQuitCountdown < 0) m_nQuitCountdown = int32_t(FrameRate()) * kQuitSeconds;
}

void CGUIState::StepQuit() {
    if (m_nQuitCountdown < 0) return;
    const CScreenOverlay* overlay = m_pOverlayView != nullptr ? ScreenOverlay() : nullptr;
    // The banner is done when the scroll has no passes left and no notice is linked at m_pHead.
    const bool shown =
        overlay == nullptr || (overlay->m_pScroll->m_nPassesLeft == 0 && overlay->m_pHead == nullptr);
    // The countdown is only the upper limit: the wait stops at 0 or as soon as the message was
    // shown, whichever comes first.
    if (m_nQuitCountdown > 0 && !shown) {
        --m_nQuitCountdown;
        return;
    }
    // Back to -1 before the close is posted, so the following frames do not post it again.
    m_nQuitCountdown = -1;
    ORVO_Print("GUI: the program ends after the message\n");
    // The window's close is posted, as its close box would: the window must outlive the rest
    // of this frame, and the game then shuts down in its order.
    if (platform::Window* window = KernelGamePlatformWindow())
        platform::MessagePump::Instance().Post(
            platform::WindowMessage{window->GetId(), platform::wm::Close, 0, 0});
}

// Calls one loader per call and answers the number of finished screens. With two screens, the
// second needing two calls, the answers are 1, 1, 2 and then -1.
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
        // The root is looked up by name because no widget is kept; the validity check covers a
        // root that is already gone.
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
    // Set last, so true means that the root and both layers were made.
    m_bSetUp = true;
    return true;
}
