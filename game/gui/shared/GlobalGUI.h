#pragma once

// The global GUI layer: the panels that stand over every screen and live across screen changes
// and matches. Layer 0 is the chat panel, layer 1 the tips panel. The layer owns both, their
// resource group "GlobalGUI" with its scheme, and the root window "gui_global_root", which it
// lends: the GUI state hangs it under its "gui_root", the match modes under their own root, and
// a panel's window may stand elsewhere for a while (the chat's full view in the club screen, the
// tips over a match). Whoever destroys a window that may hold any of them takes them back first
// (TakeBackFrom): the layer's windows live from start-up to exit, whatever goes around them.
// The GUI state and the matches offer input to the layer before their screens (tips, then chat;
// the first panel that consumes an event ends the offer), and run its update every frame.
//
// A panel (CGlobalLayer) builds its windows from a layout document in the screens' format
// (StageLayout.h) without render groups; enabling it shows its root window and the root's
// direct children and resets it, disabling only hides them.
//
// The panels reach the GUI state through the view it lends them while it exists; without one
// (a match's layer alone) they ask nothing of the screens.
//
// The layer also keeps the chat limits: the send cooldown and the four block counters (0
// yelling, 1 club and official lines, 2 normal, team and system-notice lines, 3 whispers), in
// frames, counted down by the layer's update.

#include <cstdint>
#include <string>

#include "api/ZuriRURIMain.h"
#include "gui/shared/GuiInputTarget.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/StageHandlers.h"
#include "state/GameSlot.h"

union ORVO_UEvent;
class CChatPanel;
class CTipsPanel;

struct CChatLimits {
    static constexpr int kBlocks = 4;
    enum EBlock { BLOCK_YELL = 0, BLOCK_CLUB = 1, BLOCK_NORMAL = 2, BLOCK_WHISPER = 3 };

    int32_t cooldown = 0;
    int32_t blocks[kBlocks] = {};

    void CountDown();
};

class CGlobalLayer : public CGuiInputTarget, public CGuiViewUser {
public:
    CGlobalLayer() = default;
    virtual ~CGlobalLayer() = default;
    CGlobalLayer(const CGlobalLayer&) = delete;
    CGlobalLayer& operator=(const CGlobalLayer&) = delete;

    virtual void OnCreate() {}
    virtual void ResetState() {}
    virtual void Update() {}
    virtual void SetParam(int32_t value) { m_nParam = value; }
    virtual const char* GetLayoutFile() { return nullptr; }
    virtual const char* GetName() { return nullptr; }
    // Every window of the panel that lies under `window` comes home (the panel's window under the
    // layer's root); a panel that lends others out brings those back too.
    virtual void TakeBackFrom(ZURIRURI::CWidget window, ZURIRURI::CWidget root);

    void SetEnabled(bool on);
    bool IsEnabled() const { return m_bEnabled; }
    int32_t GetParam() const { return m_nParam; }
    // Builds the layout under the parent, then runs OnCreate (also when the document is missing).
    void BuildLayout(ZURIRURI::CWidget parent);
    CStageHandlerMap& GetHandlerMap() { return m_HandlerMap; }

protected:
    // The language folder followed by the file, in the path buffer.
    const char* MakeLayoutPath(const char* file);

    std::string m_strPath;
    CStageHandlerMap m_HandlerMap;
    CStageHandlers m_Handlers;
    bool m_bEnabled = false;
    int32_t m_nParam = 0;
};

class CGlobalGUI {
public:
    static constexpr int kLayers = 2;
    enum ELayer { LAYER_CHAT = 0, LAYER_TIPS = 1 };

    CGlobalGUI();
    ~CGlobalGUI();
    CGlobalGUI(const CGlobalGUI&) = delete;
    CGlobalGUI& operator=(const CGlobalGUI&) = delete;

    // Once at start-up: the resources, the root window and both panels' windows.
    void Load();
    // The GUI state lends both panels its view while it exists (null: it has gone).
    void SetStateView(CGuiStateView* view);
    bool LoadResources();
    void AttachWindow(ZURIRURI::CWidget parent);
    void DetachWindow(ZURIRURI::CWidget parent);
    // Before `window` is destroyed: every window of the layer under it comes home, the panels'
    // windows under the layer's root and the root under no parent. Nothing for a window that
    // holds none of them.
    void TakeBackFrom(ZURIRURI::CWidget window);
    void Update();
    void EnableLayer(int layer, bool on);
    bool IsLayerEnabled(int layer) const;
    int OnKeyUp(ORVO_UEvent* event);
    int OnChar(ORVO_UEvent* event);
    int OnMouseClick(ORVO_UEvent* event);
    int OnMouseMove(ORVO_UEvent* event);
    int OnMouseDoubleClick(ORVO_UEvent* event);

    CChatPanel* GetChatPanel() const;
    CTipsPanel* GetTipsPanel() const;
    CGlobalLayer* GetLayer(int layer) const {
        return layer >= 0 && layer < kLayers ? m_pLayers[layer] : nullptr;
    }
    bool HasRootWindow() const { return m_pRoot != nullptr; }
    ZURIRURI::CWidget GetRootWindow() const;
    CChatLimits& GetChatLimits() { return m_ChatLimits; }

private:
    int Offer(ORVO_UEvent* event, int (CGlobalLayer::*hook)(ORVO_UEvent*));

    CGlobalLayer* m_pLayers[kLayers] = {};
    ZURIRURI::CWidget* m_pRoot = nullptr;
    CChatLimits m_ChatLimits;
    CGameEntry m_ContextEntry;
};

// The one global layer; null while none exists.
CGlobalGUI* GlobalGUI();
// Its chat panel (null without the layer) and the chat layer shown or hidden (nothing without
// the layer).
CChatPanel* GlobalChat();
void EnableGlobalChat(bool on);
