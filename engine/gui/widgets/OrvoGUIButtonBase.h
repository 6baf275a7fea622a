#pragma once

// Clickable widgets. The button base tracks two states: pushed (the left button went down on
// it and it holds input capture) and hovering (the mouse is over it while nobody else holds
// capture); its left release always gives capture back. The push button fires "Clicked" when
// released over itself; the thumb is a push button that can be dragged along the free axes
// within ranges given as fractions of its parent.

#include "OrvoGUIWindow.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CButtonBase : public CWindow {
public:
    CButtonBase(const CString& type, const CString& name);
    ~CButtonBase() override;

    void OnCaptureLost(CWindowEventArgs& e) override;
    void OnMouseLeave(CMouseEventArgs& e) override;
    void OnMouseMove(CMouseEventArgs& e) override;
    void OnMouseButtonDown(CMouseEventArgs& e) override;
    void OnMouseButtonUp(CMouseEventArgs& e) override;
    bool TestClassName(const CString& className) const override;

    bool IsPushed() const { return m_bPushed; }
    bool IsHovering() const { return m_bHovering; }

protected:
    // Runs the window's release handler, then gives capture back on a left release.
    void ButtonBaseMouseButtonUp(CMouseEventArgs& e);
    void UpdateInternalState(const CVector2& position);
    // True when the deepest visible window of the sheet at the position is this one.
    bool IsTopAt(const CVector2& position) const;

    bool m_bPushed = false;
    bool m_bHovering = false;
};

class ORVOGUI_EXPORT CPushButton : public CButtonBase {
public:
    CPushButton(const CString& type, const CString& name);
    void OnMouseButtonUp(CMouseEventArgs& e) override;
    bool TestClassName(const CString& className) const override;
    virtual void OnClicked(CWindowEventArgs& e);
};

class ORVOGUI_EXPORT CThumb : public CPushButton {
public:
    CThumb(const CString& type, const CString& name);

    void OnMouseMove(CMouseEventArgs& e) override;
    void OnMouseButtonDown(CMouseEventArgs& e) override;
    void OnCaptureLost(CWindowEventArgs& e) override;
    bool TestClassName(const CString& className) const override;
    virtual void OnThumbPosChanged(CWindowEventArgs& e);
    virtual void OnThumbTrackStarted(CWindowEventArgs& e);
    virtual void OnThumbTrackEnded(CWindowEventArgs& e);

    bool IsHotTracked() const { return m_bHotTrack; }
    void SetHotTracked(bool hot) { m_bHotTrack = hot; }
    bool IsVertFree() const { return m_bVertFree; }
    void SetVertFree(bool free) { m_bVertFree = free; }
    bool IsHorzFree() const { return m_bHorzFree; }
    void SetHorzFree(bool free) { m_bHorzFree = free; }
    // Ranges are fractions of the parent's pixel size.
    void SetVertRange(float min, float max);
    void SetHorzRange(float min, float max);
    bool IsDragging() const { return m_bBeingDragged; }

private:
    bool m_bHotTrack = true;
    bool m_bVertFree = false;
    bool m_bHorzFree = false;
    float m_fVertMin = 0.0f, m_fVertMax = 1.0f;
    float m_fHorzMin = 0.0f, m_fHorzMax = 1.0f;
    bool m_bBeingDragged = false;
    CVector2 m_DragPoint;
};

namespace ThumbProperties {
class ORVOGUI_EXPORT CHorzFree : public CProperty {
public:
    CHorzFree();
    CString Get(const CPropertyReceiver* receiver) const override;
    void Set(CPropertyReceiver* receiver, const CString& value) override;
};
class ORVOGUI_EXPORT CVertFree : public CProperty {
public:
    CVertFree();
    CString Get(const CPropertyReceiver* receiver) const override;
    void Set(CPropertyReceiver* receiver, const CString& value) override;
};
}  // namespace ThumbProperties

}  // namespace ORVOGUI
