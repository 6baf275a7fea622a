#pragma once

// The root object of the GUI library: exactly one exists while the GUI runs. It owns the
// renderer, the XML parser, the script module, every manager, the node pool and the timer;
// holds the root window (the sheet), the modal window, the default font and the input state;
// turns injected input records into window events; and drives the per-frame update and render.
//
// Input: each record is routed to one window (the capture window, else the deepest visible
// window hit, overridden by a visible modal window for anything outside it; keys go to the
// active window) and bubbles up the parents until handled, never past the modal window.
// Mouse positions are scaled by the pixel factor (display size over host client size).

#include <cstdint>

#include "OrvoGUIEvent.h"
#include "OrvoGUIGeometry.h"
#include "OrvoGUIInputEvent.h"
#include "OrvoGUIUtility.h"

namespace ORVOGUI {

class CFont;
class CListNodePool;
class CRenderer;
class CResourceProvider;
class CScriptModule;
class CWindow;
class CWindowFactory;
class CXmlParser;
struct SListNode;

class ORVOGUI_EXPORT CSystem : public CSingleton<CSystem>, public CEventSet {
public:
    // Number of mouse buttons whose presses are recorded for click recognition; buttons
    // beyond these are ignored.
    enum { E_MOUSE_BUTTONS = 5 };
    static constexpr std::uint32_t kNodeCount = 102400;

    // Takes ownership of the renderer, the parser and the script module. Without a parser a
    // libxml2 parser is made; without a script module no scripts run.
    CSystem(CRenderer* renderer, CResourceProvider* resourceProvider = nullptr,
            CXmlParser* xmlParser = nullptr, CScriptModule* scriptModule = nullptr,
            const CString& configFile = CString(), const CString& logFile = CString());
    ~CSystem() override;

    void Update();
    void Render();
    bool InjectEvent(const UEvent* event);

    CWindow* SetGUISheet(CWindow* sheet);
    CWindow* GetGUISheet() const { return m_pSheet; }
    void SetDefaultFont(CFont* font);
    // Reports a missing default font.
    CFont* GetDefaultFont() const;
    CFont* GetDefaultFontQuiet() const { return m_pDefaultFont; }
    bool SetHostClientSize(float width, float height);
    void UpdatePixelFactor();
    void NotifyWindowDestroyed(const CWindow* window);
    bool OnDisplayModeChanged(const CEventArgs& args);

    CRenderer* GetRenderer() const { return m_pRenderer; }
    CResourceProvider* GetResourceProvider() const { return m_pResourceProvider; }
    CXmlParser* GetXmlParser() const { return m_pXmlParser; }
    CScriptModule* GetScriptModule() const { return m_pScriptModule; }
    CWindow* GetModalTarget() const { return m_pModalWindow; }
    void SetModalTarget(CWindow* window) { m_pModalWindow = window; }
    CWindow* GetWindowContainingMouse() const { return m_pMouseWindow; }
    const CVector2& GetPixelFactor() const { return m_PixelFactor; }
    const CSize& GetHostClientSize() const { return m_HostClientSize; }
    const UEvent& GetLastEvent() const { return m_LastEvent; }
    std::uint32_t GetSystemKeys() const { return m_nSysKeys; }
    bool IsImeComposing() const { return m_bImeComposing; }
    bool IsReloadSystemScripts() const { return m_bReloadSysScripts; }
    void SetReloadSystemScripts(bool reload) { m_bReloadSysScripts = reload; }
    bool IsReloadUserScripts() const { return m_bReloadUserScripts; }
    void SetReloadUserScripts(bool reload) { m_bReloadUserScripts = reload; }
    bool IsRedrawRequested() const { return m_bRedrawNeeded; }
    void SignalRedraw() { m_bRedrawNeeded = true; }
    CListNodePool* GetNodePool() const { return m_pNodePool; }
    std::uint32_t GetElapsedMilliseconds() const { return m_Timer.GetElapsed(); }
    CWindow* GetButtonDownWindow(unsigned button) const {
        return button < E_MOUSE_BUTTONS ? m_pButtonDownWindows[button] : nullptr;
    }

    // Routing.
    CWindow* GetTargetWindow(const CVector2& position) const;
    CWindow* GetKeyTargetWindow() const;
    std::uint32_t UpdateModifierKey(std::uint32_t scanCode, bool pressed);
    bool OnKeyDownEvent(const UEvent* event);
    bool OnKeyUpEvent(const UEvent* event);
    bool OnKeyPressEvent(const UEvent* event);
    bool OnCharEvent(const UEvent* event);
    bool OnMouseButtonDownEvent(const UEvent* event);
    bool OnMouseButtonUpEvent(const UEvent* event);
    // Without a record: the cursor's current position, no movement (capture changes use it).
    bool OnMouseMoveEvent(const UEvent* event);
    bool OnMouseWheelEvent(const UEvent* event);
    bool OnMouseClickEvent(const UEvent* event);
    bool OnMouseDoubleClickEvent(const UEvent* event);
    bool OnWindowSizeEvent(const UEvent* event);
    bool OnImeEvent(const UEvent* event);

private:
    typedef bool (CSystem::*Handler)(const UEvent*);

    CVector2 Scaled(std::int32_t x, std::int32_t y) const;
    bool IsModalActive() const;
    // Offers the arguments to the target and its ancestors until handled.
    template <typename Args, typename Op>
    bool Bubble(CWindow* target, Args& args, Op op);
    bool RouteKey(const UEvent* event, std::uint32_t sysKeys, int kind);
    bool RouteMouseButton(const UEvent* event, bool down);

    CRenderer* m_pRenderer;
    CResourceProvider* m_pResourceProvider;
    CFont* m_pDefaultFont = nullptr;
    CXmlParser* m_pXmlParser;
    CScriptModule* m_pScriptModule;
    bool m_bRedrawNeeded = false;
    CWindow* m_pMouseWindow = nullptr;
    CWindow* m_pSheet = nullptr;
    CWindow* m_pModalWindow = nullptr;
    std::uint32_t m_nSysKeys = 0;
    bool m_bModifierStates[6] = {false, false, false, false, false, false};
    Handler m_Handlers[27];
    UEvent m_LastEvent;
    bool m_bReloadSysScripts = false;
    bool m_bReloadUserScripts = false;
    CSize m_HostClientSize;
    CVector2 m_PixelFactor{1.0f, 1.0f};
    CListNodePool* m_pNodePool = nullptr;
    SListNode* m_pNodes = nullptr;
    bool m_bImeComposing = false;
    CWindow* m_pButtonDownWindows[E_MOUSE_BUTTONS] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    CAccuTimer m_Timer;
    CWindowFactory* m_pSheetFactory = nullptr;
};

// The version of the GUI library.
ORVOGUI_EXPORT const char* GetVersionText();

}  // namespace ORVOGUI
