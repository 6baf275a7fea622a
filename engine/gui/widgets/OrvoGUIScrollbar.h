#pragma once

// A scrolled view as numbers: document size, page size, two step sizes, an overlap and the
// scroll position (0 .. max(document - page, 0)). The position is changed by the thumb
// (suffix "__auto_thumb__"), the increase and decrease buttons ("__auto_incbtn__",
// "__auto_decbtn__"), clicks on the track and the wheel. Placing the thumb is the widget
// set's. Events fire in the namespace "Scrollbar" and request no redraw.

#include "widgets/OrvoGUIButtonBase.h"

namespace ORVOGUI {

enum EStepBtnType { E_SBT_DEC = 0, E_SBT_INC = 1, E_SBT_BOTH = 2 };

class ORVOGUI_EXPORT CScrollbar : public CWindow {
public:
    CScrollbar(const CString& type, const CString& name);
    ~CScrollbar() override;

    void Initialise() override;
    void OnMouseButtonDown(CMouseEventArgs& e) override;
    void OnMouseWheel(CMouseEventArgs& e) override;
    bool TestClassName(const CString& className) const override;

    virtual void UpdateThumb() = 0;
    virtual float GetValueFromThumb() const = 0;
    virtual float GetAdjustDirectionFromPoint(const CVector2& point) const = 0;
    virtual void OnScrollPosChanged(CWindowEventArgs& e);
    virtual void OnScrollConfigChanged(CWindowEventArgs& e);
    virtual void OnThumbTrackStarted(CWindowEventArgs& e);
    virtual void OnThumbTrackEnded(CWindowEventArgs& e);

    void SetDocumentSize(float size);
    void SetPageSize(float size);
    void SetStepSize(float size, int kind);
    float GetStepSize(int kind) const { return kind == E_SBT_DEC ? m_fDecStep : m_fIncStep; }
    void SetOverlapSize(float size);
    void SetScrollPosition(float position);
    float GetDocumentSize() const { return m_fDocumentSize; }
    float GetPageSize() const { return m_fPageSize; }
    float GetOverlapSize() const { return m_fOverlapSize; }
    float GetScrollPosition() const { return m_fPosition; }

    CThumb* GetThumb() const;
    CPushButton* GetIncreaseButton() const;
    CPushButton* GetDecreaseButton() const;

protected:
    bool HandleThumbMoved(const CEventArgs& e);
    bool HandleThumbTrackStarted(const CEventArgs& e);
    bool HandleThumbTrackEnded(const CEventArgs& e);
    bool HandleIncreaseClicked(const CEventArgs& e);
    bool HandleDecreaseClicked(const CEventArgs& e);
    void Fire(const char* name, CWindowEventArgs& e);

    float m_fDocumentSize = 1.0f;
    float m_fPageSize = 0.0f;
    float m_fIncStep = 1.0f;
    float m_fDecStep = 1.0f;
    float m_fOverlapSize = 0.0f;
    float m_fPosition = 0.0f;
};

// The widget set's scroll bar: the thumb moves along the track (the whole bar, less the
// buttons' own areas, given by GetThumbTrackArea) in one direction, set by the property
// "VerticalScrollbar".
class ORVOGUI_EXPORT COrvoScrollbar : public CScrollbar {
public:
    COrvoScrollbar(const CString& type, const CString& name);

    void Initialise() override;
    void OnSized(CWindowEventArgs& e) override;
    void UpdateThumb() override;
    float GetValueFromThumb() const override;
    float GetAdjustDirectionFromPoint(const CVector2& point) const override;
    void PopulateRenderCache() override;

    bool IsVertical() const { return m_bVertical; }
    void SetVertical(bool vertical);
    // The track in window coordinates: the look's "ThumbTrackArea" when the window has a
    // look that defines it, else the whole window.
    virtual CRect GetThumbTrackArea() const;

private:
    // Without a look: the decrease button at the start, the increase button at the end, both
    // square, and a square thumb between them.
    void LayoutDefaultChildren();

    bool m_bVertical = false;
};

namespace OrvoScrollbarProperties {
class ORVOGUI_EXPORT CVerticalScrollbar : public CProperty {
public:
    CVerticalScrollbar();
    CString Get(const CPropertyReceiver* receiver) const override;
    void Set(CPropertyReceiver* receiver, const CString& value) override;
};
}  // namespace OrvoScrollbarProperties

}  // namespace ORVOGUI
