#pragma once

// The window: a node of the GUI tree and the base of every widget. It has a parent, children in
// the order they were added and a back-to-front draw list (always-on-top windows last); state
// flags; a text, a font and an optional look; a unified area with its pixel size, alignment,
// clipping and base-point alignment; and a render cache of what it draws. Every window is a
// property set and an event set holding the 44 window events, fired in the namespace "Window".
//
// Windows never delete each other: the window manager destroys them (they leave the tree and
// the registry at once) and deletes them through their factory at the end of the next render,
// so a window destroyed from inside one of its own handlers stays valid until the handler and
// the walk that called it have returned. Walks over children tolerate children that leave
// during the walk.

#include <cstdint>

#include "OrvoGUIEvent.h"
#include "OrvoGUIGeometry.h"
#include "OrvoGUIProperty.h"
#include "OrvoGUIRenderCache.h"
#include "OrvoGUIString.h"
#include "OrvoGUIWindowList.h"

namespace ORVOGUI {

class CFont;
class CImageSet;
class CWidgetLookFeel;

// The names of the window events, in the order windows add them.
namespace WindowEvents {
enum EWindowEvent {
    Updated,
    ParentSized,
    Sized,
    Moved,
    TextChanged,
    FontChanged,
    AlphaChanged,
    IDChanged,
    Activated,
    Deactivated,
    Shown,
    Hidden,
    Enabled,
    Disabled,
    ClippingChanged,
    DestroyedByParentChanged,
    InheritAlphaChanged,
    AlwaysOnTopChanged,
    CaptureGained,
    CaptureLost,
    StartRender,
    EndRender,
    AddedChild,
    RemovedChild,
    DestructStart,
    ZChanged,
    DragDropItemEnters,
    DragDropItemLeaves,
    DragDropItemDropped,
    VerticalAlignmentChanged,
    HorizontalAlignmentChanged,
    MouseEnter,
    MouseLeave,
    MouseMove,
    MouseWheel,
    MouseButtonDown,
    MouseButtonUp,
    MouseClick,
    MouseDoubleClick,
    MouseTripleClick,
    KeyDown,
    KeyUp,
    KeyPress,
    CharacterKey,
    Count
};
static_assert(Count <= 64, "a window marks its events' records in 64 bits");
ORVOGUI_EXPORT const CString& Name(EWindowEvent event);
ORVOGUI_EXPORT const CString& Namespace();
}  // namespace WindowEvents

// Told when a window leaves the GUI: once when it is destroyed and again when it is deleted
// (null: nobody is told). The host API uses it to empty the handles naming the window.
typedef void (*WindowGoneObserver)(const CWindow* window);
ORVOGUI_EXPORT WindowGoneObserver SetWindowGoneObserver(WindowGoneObserver observer);
ORVOGUI_EXPORT void NotifyWindowGone(const CWindow* window);

class ORVOGUI_EXPORT CWindow : public CPropertySet, public CEventSet {
public:
    CWindow(const CString& type, const CString& name);
    ~CWindow() override;

    // --- virtual operations, in their fixed order; widgets extend them ---
    virtual void Initialise();
    virtual std::uint32_t Destroy();
    virtual CRect GetPixelRect() const;
    virtual CRect GetUnclippedInnerRect() const;
    virtual bool IsHit(const CVector2& position) const;
    virtual void PerformChildWindowLayout();
    virtual void SetMandatoryStateImagery(const CString& state);
    virtual void SetText(const CString& text);
    virtual void AppendText(const CString& text);
    virtual void InsertText(std::size_t position, const CString& text);
    virtual std::uint32_t CleanupChildren();
    virtual void AddChild_impl(CWindow* child);
    virtual void RemoveChild_impl(CWindow* child);
    // Fires OnZChanged on this window and on the siblings at the places `first` to `last` of
    // the parent's draw list, the ones the change just made moved (this one alone without a
    // parent): a window is told when its place changed, and when it is told its place is
    // already the new one. Telling only those keeps adding a window on top as cheap as the
    // add, with listeners or without. Where no sibling's ZChanged has a subscriber and the
    // global set has none, it only signals the system's redraw, which is all their firings
    // would do. A widget that acts on z changes subscribes to ZChanged.
    virtual void OnZChange_impl(std::size_t first, std::size_t last);
    virtual void OnUpdated(CWindowEventArgs& e);
    virtual void OnSized(CWindowEventArgs& e);
    virtual void OnMoved(CWindowEventArgs& e);
    virtual void OnShown(CWindowEventArgs& e);
    virtual void OnHidden(CWindowEventArgs& e);
    virtual void OnEnabled(CWindowEventArgs& e);
    virtual void OnDisabled(CWindowEventArgs& e);
    virtual void OnIDChanged(CWindowEventArgs& e);
    virtual void OnAlphaChanged(CWindowEventArgs& e);
    virtual void OnTextChanged(CWindowEventArgs& e);
    virtual void OnFontChanged(CWindowEventArgs& e);
    virtual void OnStartRender(CWindowEventArgs& e);
    virtual void OnEndRender(CWindowEventArgs& e);
    virtual void OnClippingChanged(CWindowEventArgs& e);
    virtual void OnZChanged(CWindowEventArgs& e);
    virtual void OnActivated(CActivationEventArgs& e);
    virtual void OnDeactivated(CActivationEventArgs& e);
    virtual void OnParentSized(CWindowEventArgs& e);
    virtual void OnAddedChild(CWindowEventArgs& e);
    virtual void OnRemovedChild(CWindowEventArgs& e);
    virtual void OnAlwaysOnTopChanged(CWindowEventArgs& e);
    virtual void OnCaptureGained(CWindowEventArgs& e);
    virtual void OnCaptureLost(CWindowEventArgs& e);
    virtual void OnMouseEnter(CMouseEventArgs& e);
    virtual void OnMouseLeave(CMouseEventArgs& e);
    virtual void OnMouseMove(CMouseEventArgs& e);
    virtual void OnMouseWheel(CMouseEventArgs& e);
    virtual void OnMouseButtonDown(CMouseEventArgs& e);
    virtual void OnMouseButtonUp(CMouseEventArgs& e);
    virtual void OnMouseClick(CMouseEventArgs& e);
    virtual void OnMouseDoubleClick(CMouseEventArgs& e);
    virtual void OnKeyDown(CKeyEventArgs& e);
    virtual void OnKeyUp(CKeyEventArgs& e);
    virtual void OnKeyPress(CKeyEventArgs& e);
    virtual void OnCharacterKey(CKeyEventArgs& e);
    virtual void OnDestructStart(CWindowEventArgs& e);
    virtual void OnVerticalAlignmentChanged(CWindowEventArgs& e);
    virtual void OnHorizontalAlignmentChanged(CWindowEventArgs& e);
    virtual void UpdateSelf(float elapsed);
    virtual void DrawSelf(float z);
    virtual void PopulateRenderCache();
    virtual bool MoveToFront_impl(bool wasClicked);
    virtual bool TestClassName(const CString& className) const;
    // An image set or font is about to go (either may be null): a window that keeps an image of
    // the set or the font beyond its render cache lets go of it. The window base keeps none.
    virtual void ForgetResources(const CImageSet* imageSet, const CFont* font);

    // --- state ---
    bool IsDisabled(bool localOnly = false) const;
    void SetEnabled(bool enabled);
    bool IsVisible(bool localOnly = false) const;
    void SetVisible(bool visible);
    bool IsUpdated(bool localOnly = false) const;
    void SetUpdated(bool updated, bool localOnly = false);
    bool IsActive() const;
    bool IsAlwaysOnTop() const { return m_bAlwaysOnTop; }
    void SetAlwaysOnTop(bool onTop);
    bool IsClippedByParent() const { return m_bClippedByParent; }
    void SetClippedByParent(bool clipped);
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float alpha);
    float GetEffectiveAlpha() const;
    bool IsInheritsAlpha() const { return m_bInheritsAlpha; }
    void SetInheritsAlpha(bool inherits) { m_bInheritsAlpha = inherits; }
    std::int32_t GetVerticalAlignment() const { return m_nVertAlign; }
    void SetVerticalAlignment(std::int32_t alignment);
    std::int32_t GetHorizontalAlignment() const { return m_nHorzAlign; }
    void SetHorizontalAlignment(std::int32_t alignment);
    void SetRiseOnClick(bool rise, bool riseParentBlocked = false);
    bool IsRiseOnClick() const { return m_bRiseOnClick; }
    bool IsRiseParentBlocked() const { return m_bRiseParentBlocked; }
    bool IsZOrderingEnabled() const { return m_bZOrderingEnabled; }
    void SetZOrderingEnabled(bool enabled) { m_bZOrderingEnabled = enabled; }
    bool IsDistributesCapturedInputs() const { return m_bDistributesCapturedInputs; }
    void SetDistributesCapturedInputs(bool distributes) { m_bDistributesCapturedInputs = distributes; }
    bool IsDestroyedByParent() const { return m_bDestroyedByParent; }
    void SetDestroyedByParent(bool destroyed) { m_bDestroyedByParent = destroyed; }
    bool IsRestoreCapture() const { return m_bRestoreOldCapture; }
    void SetRestoreCapture(bool restore);
    bool IsMousePassThroughEnabled() const { return m_bMousePassThrough; }
    void SetMousePassThroughEnabled(bool passThrough) { m_bMousePassThrough = passThrough; }

    // --- hierarchy ---
    CWindow* GetParent() const { return m_pParent; }
    void AddChildWindow(CWindow* child);
    void RemoveChildWindow(CWindow* child);
    bool IsAncestor(const CWindow* window) const;
    std::size_t GetChildCount() const { return m_Children.size(); }
    CWindow* GetChildAtIdx(std::size_t index) const { return m_Children.at(index); }
    std::size_t GetAllChildCount() const;
    const CWindowList& GetDrawList() const { return m_DrawList; }
    // The deepest visible child hit by the point, children searched from the top of the draw
    // list down, each into its own children first; null when none is hit.
    CWindow* GetChildAtPosition(const CVector2& position) const;
    CWindow* GetActiveSibling();
    CWindow* GetActiveChild();

    // --- z order and capture ---
    void MoveToFront();
    void MoveToBack();
    void DoRiseOnClick();
    bool CaptureInput();
    void ReleaseInput();
    bool IsCapturedByThis() const { return ms_pCaptureWindow == this; }
    static CWindow* GetCaptureWindow() { return ms_pCaptureWindow; }

    // --- text, font and look ---
    const CString& GetText() const { return m_strText; }
    CFont* GetFont(bool useDefault = true) const;
    void SetFont(CFont* font);
    void SetFont(const CString& name);
    void SetLookNFeel(const CString& facadeType, const CString& lookName);
    const CString& GetLookNFeel() const { return m_strLookName; }
    // The look registered under the window's look name. A look replaced in the look manager is
    // followed to its replacement; a removed one gives null, never the freed look.
    const CWidgetLookFeel* GetLook() const;
    // Per-window pixel offsets of look components, keyed by the component's area (an area of
    // `look`, which the look manager owns). An offset whose look has since been replaced or
    // removed is never returned: its key may name a freed area or a new one at the same address.
    void SetCompAreaOfs(const CWidgetLookFeel& look, const void* area, const CVector2& offset);
    const CVector2* GetCompAreaOfs(const void* area) const;
    void ClearCompAreaOfs() { m_CompAreaOfs.clear(); }

    // --- names, user strings and data ---
    const CString& GetName() const { return m_strName; }
    const CString& GetType() const { return m_strType; }
    const CString& GetFacadeType() const { return m_strFacadeType; }
    // The type shown outside: the facade type when there is one, else the window type.
    const CString& GetReportedType() const { return m_strFacadeType.empty() ? m_strType : m_strFacadeType; }
    void Rename(const CString& newName);
    void RenameChildren(const CString& newName);
    void SetUserString(const CString& name, const CString& value) { m_UserStrings[name] = value; }
    bool IsUserStringDefined(const CString& name) const { return m_UserStrings.count(name) != 0; }
    const CString& GetUserString(const CString& name) const;
    void* GetUserData() const { return m_pUserData; }
    void SetUserData(void* data) { m_pUserData = data; }

    // --- walks ---
    void Update(float elapsed);
    void Render(std::int32_t parentGroup);
    void RequestRedraw();
    bool IsRedrawRequested() const { return m_bNeedsRedraw; }
    CRenderCache& GetRenderCache() { return m_RenderCache; }
    std::int32_t GetRenderGroup() const { return m_nRenderGroup; }
    // An explicit group, kept whatever the parent draws in (clears the inherited mark).
    void SetRenderGroup(std::int32_t group);
    bool IsRenderGroupInherited() const { return m_bRenderGroupInherited; }
    float GetZAtDraw() const { return m_fZAtDraw; }
    float GetZAfterChildren() const { return m_fZAfterChildren; }
    bool IsSelectionDrawing() const { return m_bSelectionDrawing; }
    // True while one of the window's own handlers or a walk over it is on the stack; the window
    // manager deletes no busy window.
    bool IsBusy() const { return m_nBusy != 0; }
    void SetSelectionDrawing(bool drawing) { m_bSelectionDrawing = drawing; }

    // --- geometry ---
    const CURect& GetArea() const { return m_Area; }
    void SetArea(const CURect& area);
    void SetPosition(const CUVector2& position);
    void SetXPosition(const CUDim& x);
    void SetYPosition(const CUDim& y);
    void SetSize(const CUVector2& size);
    const CUVector2& GetMinSize() const { return m_MinSize; }
    const CUVector2& GetMaxSize() const { return m_MaxSize; }
    void SetMinSize(const CUVector2& size);
    void SetMaxSize(const CUVector2& size);
    CSize GetPixelSize() const { return CSize(m_fPixelWidth, m_fPixelHeight); }
    CSize GetParentPixelSize() const;
    float GetParentPixelWidth() const { return GetParentPixelSize().width; }
    float GetParentPixelHeight() const { return GetParentPixelSize().height; }
    CVector2 GetScreenPosition() const;
    CRect GetUnclippedPixelRect() const;
    CRect GetInnerRect() const;
    // Moves the window, at its size, so that all of it lies on the display
    // (CRect::KeptInside): what a window placed beside the pointer (a tip) needs near an edge.
    // True when it moved.
    bool KeepInsideDisplay();
    void SetArea_impl(const CUVector2& position, const CUVector2& size, bool topLeftSizing = false,
                      bool fireEvents = true);

    // --- base-point alignment ---
    void SetBasePointAlignment(EBasePoint point);
    EBasePoint GetBasePointAlignment() const { return m_eBasePoint; }
    EBasePoint GetAppliedBasePoint() const { return m_eAppliedBasePoint; }
    const CUVector2& GetBasePointOffset() const { return m_BasePointOffset; }
    void RecordBasePoint(EBasePoint point);
    CVector2 GetBasePointPosition() const;
    bool ApplyBasePointAlignment();

protected:
    int DeclaredEvent(const CString& name) const override;
    void DeclaredEventMade(int number) override;
    // Sets the window's and the system's redraw flags.
    void Redraw();
    // Sets only the system's.
    static void SystemRedraw();
    void FireWindowEvent(WindowEvents::EWindowEvent event, CEventArgs& args);
    void PreloadTextGlyphs(const CString& text);
    // The text itself, for widgets that keep markers or terminators in it without the
    // text-changed handling.
    CString& GetTextBuffer() { return m_strText; }
    void InsertInDrawList(CWindow* child, bool atTop);
    void RemoveFromDrawList(CWindow* child);
    // The child's place in the draw list; the list's size when it is not there.
    std::size_t DrawPlace(const CWindow* child) const;

private:
    friend class CWindowManager;
    friend class CBusyWindow;

    CWindow* FindVisibleChildAt(const CVector2& position) const;
    bool HasZChangedRecord() const;
    // OnZChanged on the children at the places `first` to `last` of the draw list (as they
    // stand when it begins), bottom first; a child moved away by an earlier one's handler is
    // skipped.
    void TellZChanged(std::size_t first, std::size_t last);
    // Adds to the count of windows not clipped by their parents below this one and its ancestors.
    void CountFreeBelow(std::int32_t change);
    // Those below this window, and this one when it is not clipped.
    std::int32_t FreeInSubtree() const;

    bool m_bEnabled = true;
    bool m_bVisible = true;
    bool m_bUpdated = false;
    bool m_bActive = false;
    bool m_bClippedByParent = true;
    bool m_bDestroyedByParent = true;
    bool m_bAlwaysOnTop = false;
    bool m_bInheritsAlpha = true;
    bool m_bRestoreOldCapture = false;
    bool m_bZOrderingEnabled = true;
    bool m_bDistributesCapturedInputs = false;
    bool m_bRiseOnClick = true;
    bool m_bRiseParentBlocked = false;
    // Windows below this one (at any depth) that are not clipped by their parents.
    std::int32_t m_nFreeBelow = 0;
    CWindowList m_Children{&CWindow::m_nChildSlot};
    CWindowList m_DrawList{&CWindow::m_nDrawSlot};
    // This window's places in its parent's two lists, kept by those lists.
    std::int64_t m_nChildSlot = 0;
    std::int64_t m_nDrawSlot = 0;
    CWindow* m_pOldCapture = nullptr;
    // Set once the window has taken the capture: only such a window can be another's old
    // capture, which its destruction must clear.
    bool m_bHeldCapture = false;
    CWindow* m_pParent = nullptr;
    CFont* m_pFont = nullptr;
    CString m_strText;
    float m_fAlpha = 1.0f;
    CURect m_Area;
    float m_fPixelWidth = 0.0f;
    float m_fPixelHeight = 0.0f;
    std::int32_t m_nHorzAlign = 0;
    std::int32_t m_nVertAlign = 0;
    CUVector2 m_MinSize;
    CUVector2 m_MaxSize;
    CRenderCache m_RenderCache;
    bool m_bNeedsRedraw = true;
    CMap<CString, CString> m_UserStrings;
    void* m_pUserData = nullptr;
    CString m_strLookName;
    bool m_bMousePassThrough = false;
    EBasePoint m_eBasePoint = E_BP_NONE;
    EBasePoint m_eAppliedBasePoint = E_BP_NONE;
    CUVector2 m_BasePointOffset;
    float m_fBasePointWidth = 0.0f;
    float m_fBasePointHeight = 0.0f;
    CString m_strType;
    CString m_strName;
    CString m_strFacadeType;
    mutable const CWidgetLookFeel* m_pLook = nullptr;
    mutable std::uint64_t m_nLookSerial = 0;  // the look manager's serial of m_pLook
    struct SCompAreaOfs {
        CVector2 offset;
        CString lookName;
        std::uint64_t lookSerial = 0;
    };
    CMap<const void*, SCompAreaOfs> m_CompAreaOfs;
    std::int32_t m_nRenderGroup = -1;
    bool m_bRenderGroupInherited = false;
    float m_fZAtDraw = 0.0f;
    float m_fZAfterChildren = 0.0f;
    bool m_bSelectionDrawing = false;
    std::uint32_t m_nBusy = 0;
    // Bit n: the record of window event n has been made (the set's map holds it from then on).
    std::uint64_t m_nEventRecords = 0;
    // Children that have a record of ZChanged: the ones a z change of their siblings is told to.
    std::int32_t m_nZChangedRecords = 0;

    static CWindow* ms_pCaptureWindow;
};

// Marks a window busy for the lifetime of the guard.
class ORVOGUI_EXPORT CBusyWindow {
public:
    explicit CBusyWindow(CWindow* window) : m_pWindow(window) {
        if (m_pWindow != nullptr) ++m_pWindow->m_nBusy;
    }
    ~CBusyWindow() {
        if (m_pWindow != nullptr) --m_pWindow->m_nBusy;
    }
    CBusyWindow(const CBusyWindow&) = delete;
    CBusyWindow& operator=(const CBusyWindow&) = delete;

private:
    CWindow* m_pWindow;
};

// The plain root window ("DefaultWindow"): covers its whole parent area (the display), draws
// nothing itself, and is never hit by the mouse.
class ORVOGUI_EXPORT CSheet : public CWindow {
public:
    CSheet(const CString& type, const CString& name) : CWindow(type, name) {}
    ~CSheet() override;
    void Initialise() override;
    void DrawSelf(float z) override;
    bool TestClassName(const CString& className) const override;
};

ORVOGUI_EXPORT CRect WindowToScreen(const CWindow& window, const CRect& rect);
ORVOGUI_EXPORT CVector2 ScreenToWindow(const CWindow& window, const CVector2& point);
ORVOGUI_EXPORT float ScreenToWindowX(const CWindow& window, float x);

}  // namespace ORVOGUI
