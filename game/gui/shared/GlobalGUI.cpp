/*
 * Builds the chat and tips panels, hangs their windows under one root window, and passes frame
 * updates and input events on to the enabled panels. The constructor registers the layer in the
 * game context, where GlobalGUI() looks it up. The root window exists only after Load, and
 * AttachWindow, DetachWindow and TakeBackFrom do nothing before it. The input methods differ only
 * in the hook they hand to Offer.
 */
#include "gui/shared/GlobalGUI.h"

#include "Resource/OrvoResourceGroupManager.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageLayout.h"
#include "gui/shared/TipsPanel.h"
#include "state/GameContext.h"
#include "system/GameApp.h"

namespace {

constexpr const char* kGroup = "GlobalGUI";
constexpr const char* kRootName = "gui_global_root";

std::string LanguageFolder() {
    return GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
}

}  // namespace

void CChatLimits::CountDown() {
    if (cooldown > 0) --cooldown;
    // Counters stop at 0: a block of 3 reads 2, 1, 0 over three calls and then stays there.
    for (int32_t& block : blocks)
        if (block > 0) --block;
}

// ---- A panel ----

const char* CGlobalLayer::MakeLayoutPath(const char* file) {
    m_strPath = LanguageFolder() + file;
    // The pointer leads into m_strPath, so it holds only until the next call on the same panel.
    return m_strPath.c_str();
}

void CGlobalLayer::SetEnabled(bool on) {
    // Set before the name is looked at, so a panel without a name or window still gets updates and
    // input once enabled.
    m_bEnabled = on;
    const char* name = GetName();
    if (name == nullptr) return;
    if (gui::Exists(name)) {
        ZURIRURI::CWidget window = gui::Widget(name);
        window.SetVisible(on);
        const unsigned count = window.GetChildCount();
        for (unsigned i = 0; i < count; ++i) window.GetChildByIndex(i).SetVisible(on);
    }
    // Runs after the children were shown, so whatever a panel's ResetState hides stays hidden.
    if (on) ResetState();
}

void CGlobalLayer::TakeBackFrom(ZURIRURI::CWidget window, ZURIRURI::CWidget root) {
    const char* name = GetName();
    if (name == nullptr || !gui::Exists(name)) return;
    ZURIRURI::CWidget own = gui::Widget(name);
    // A window already under the layer's root is left alone, since it travels with the root; only
    // one lent out elsewhere beneath `window` is put back.
    if (gui::IsWithin(own, window) && !gui::IsWithin(own, root)) root.AddChild(&own);
}

void CGlobalLayer::BuildLayout(ZURIRURI::CWidget parent) {
    CLayoutRules rules;
    rules.readRenderGroups = false;
    rules.riseOnClickForTallEditboxes = false;
    if (const char* path = GetLayoutFile()) {
        // Copied because the path may point into the panel's m_strPath, which another
        // MakeLayoutPath call during the build would overwrite.
        const std::string file = path;
        Layout_Build(file.c_str(), parent, m_HandlerMap, rules);
    }
    OnCreate();
}

// ---- The layer ----

CGlobalGUI* GlobalGUI() {
    return OrvoGameContext().Object<CGlobalGUI>();
}

CChatPanel* GlobalChat() {
    CGlobalGUI* global = GlobalGUI();
    return global != nullptr ? global->GetChatPanel() : nullptr;
}

void EnableGlobalChat(bool on) {
    if (CGlobalGUI* global = GlobalGUI()) global->EnableLayer(CGlobalGUI::LAYER_CHAT, on);
}

CGlobalGUI::CGlobalGUI() {
    // Entered before the panels are made and left last in the destructor, so the layer is
    // registered while their constructors and destructors run.
    m_ContextEntry.Enter(OrvoGameContext().Slot<CGlobalGUI>(), this);
    m_pLayers[LAYER_CHAT] = new CChatPanel(m_ChatLimits);
    m_pLayers[LAYER_TIPS] = new CTipsPanel();
}

CGlobalGUI::~CGlobalGUI() {
    for (CGlobalLayer*& layer : m_pLayers) {
        delete layer;
        // Cleared at once, so GetLayer yields null for a panel already deleted while the next one
        // is being destroyed.
        layer = nullptr;
    }
    if (m_pRoot != nullptr) {
        m_pRoot->Destroy();
        delete m_pRoot;
        m_pRoot = nullptr;
    }
    m_ContextEntry.Leave();
}

bool CGlobalGUI::LoadResources() {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    const std::string folder = LanguageFolder();
    // The group is created and loaded only once, while the scheme below is loaded on each call and
    // alone decides the result.
    if (groups != nullptr && !groups->IsExistsResourceGroup(OrvoString(kGroup))) {
        groups->CreateResourceGroup(OrvoString(kGroup));
        groups->AddResourceLocation(OrvoString((folder + "/GlobalGUI/").c_str()), OrvoString(kGroup), true);
        groups->AddResourceLocation(OrvoString("./Resource/Global/"), OrvoString(kGroup), true);
        groups->LoadResourceGroup(OrvoString(kGroup), ~0u);
    }
    return ZURIRURI::LoadScheme((folder + "/GlobalGUI/GlobalGUI_scheme.xml").c_str(), nullptr, nullptr);
}

void CGlobalGUI::Load() {
    LoadResources();
    if (m_pRoot == nullptr) m_pRoot = new ZURIRURI::CWidget("DefaultWindow", kRootName);
    m_pLayers[LAYER_CHAT]->BuildLayout(*m_pRoot);
    m_pLayers[LAYER_TIPS]->BuildLayout(*m_pRoot);
}

void CGlobalGUI::SetStateView(CGuiStateView* view) {
    for (CGlobalLayer* layer : m_pLayers) layer->SetStateView(view);
}

ZURIRURI::CWidget CGlobalGUI::GetRootWindow() const {
    return m_pRoot != nullptr ? *m_pRoot : ZURIRURI::CWidget();
}

void CGlobalGUI::AttachWindow(ZURIRURI::CWidget parent) {
    if (m_pRoot == nullptr) return;
    parent.AddChild(m_pRoot);
    m_pRoot->SetZOrderingEnabled(false);
}

void CGlobalGUI::DetachWindow(ZURIRURI::CWidget parent) {
    if (m_pRoot != nullptr) parent.RemoveChild(m_pRoot);
}

void CGlobalGUI::TakeBackFrom(ZURIRURI::CWidget window) {
    if (m_pRoot == nullptr || !window.IsValid()) return;
    // Panels go first: one standing outside the root but under `window` joins the root, and then
    // leaves with it if the root is under `window` too.
    for (CGlobalLayer* layer : m_pLayers) layer->TakeBackFrom(window, *m_pRoot);
    if (gui::IsWithin(*m_pRoot, window)) {
        ZURIRURI::CWidget parent = m_pRoot->GetParent();
        parent.RemoveChild(m_pRoot);
    }
}

void CGlobalGUI::Update() {
    // Counted here and not in the chat panel, so the limits run down even while the chat is
    // disabled.
    m_ChatLimits.CountDown();
    for (CGlobalLayer* layer : m_pLayers)
        if (layer->IsEnabled()) layer->Update();
}

void CGlobalGUI::EnableLayer(int layer, bool on) {
    if (CGlobalLayer* panel = GetLayer(layer)) panel->SetEnabled(on);
}

bool CGlobalGUI::IsLayerEnabled(int layer) const {
    const CGlobalLayer* panel = GetLayer(layer);
    return panel != nullptr && panel->IsEnabled();
}

int CGlobalGUI::Offer(ORVO_UEvent* event, int (CGlobalLayer::*hook)(ORVO_UEvent*)) {
    for (int n = 1; n <= kLayers; ++n) {
        // With two layers, n = 1 gives index 1 (tips) and n = 2 gives index 0 (chat). A disabled
        // panel is skipped, and 1 comes back when no panel consumed the event.
        CGlobalLayer* layer = m_pLayers[kLayers - n];
        if (layer->IsEnabled() && (layer->*hook)(event) == 0) return 0;
    }
    return 1;
}

int CGlobalGUI::OnKeyUp(ORVO_UEvent* event) {
    return Offer(event, &CGlobalLayer::OnKeyUp);
}
int CGlobalGUI::OnChar(ORVO_UEvent* event) {
    return Offer(event, &CGlobalLayer::OnChar);
}
int CGlobalGUI::OnMouseClick(ORVO_UEvent* event) {
    return Offer(event, &CGlobalLayer::OnMouseClick);
}
int CGlobalGUI::OnMouseMove(ORVO_UEvent* event) {
    return Offer(event, &CGlobalLayer::OnMouseMove);
}
int CGlobalGUI::OnMouseDoubleClick(ORVO_UEvent* event) {
    return Offer(event, &CGlobalLayer::OnMouseDoubleClick);
}

CChatPanel* CGlobalGUI::GetChatPanel() const {
    // The cast is unchecked and relies on the constructor putting a CChatPanel in this slot.
    return static_cast<CChatPanel*>(m_pLayers[LAYER_CHAT]);
}

CTipsPanel* CGlobalGUI::GetTipsPanel() const {
    return static_cast<CTipsPanel*>(m_pLayers[LAYER_TIPS]);
}
