#pragma once

// The kernel's own small user interface, independent of the GUI library: a frame, which is a
// kernel state holding an ordered set of widgets, and widgets that respond when the frame
// notifies them of the event being answered. Widgets removed while the frame notifies are only
// made inactive and leave after the pass, so a widget may remove itself or any other from its
// response. The frame does not own its widgets.

#include <cstdint>

#include "common/LinkList.h"
#include "kernel/event.h"
#include "kernel/state.h"

class ORVO_CUIFrame;

class ORVO_KERNEL_EXPORT ORVO_CUIWidget {
public:
    ORVO_CUIWidget() : m_bActive(false), m_nIndex(-1) {}
    virtual ~ORVO_CUIWidget() = default;
    virtual void Response(ORVO_CUIFrame* /*frame*/) {}

    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    int32_t GetIndex() const { return m_nIndex; }

private:
    friend class ORVO_CUIFrame;
    bool m_bActive;
    int32_t m_nIndex;
};

// Answers a click event (E_BE_M_CLICK) with OnClick.
class ORVO_KERNEL_EXPORT ORVO_CUIButton : public ORVO_CUIWidget {
public:
    void Response(ORVO_CUIFrame* frame) override;
    virtual void OnClick(ORVO_CUIFrame* /*frame*/) {}
};

class ORVO_KERNEL_EXPORT ORVO_CUIFrame : public ORVO_CState {
public:
    ORVO_CUIFrame();
    ~ORVO_CUIFrame() override;
    ORVO_CUIFrame(const ORVO_CUIFrame&) = delete;
    ORVO_CUIFrame& operator=(const ORVO_CUIFrame&) = delete;

    void Setup();
    bool Register(ORVO_CUIWidget* widget);
    bool Delete(ORVO_CUIWidget* widget);
    void Clear();
    // Every active widget gets Response; with an event given, that event is the current one
    // during the pass.
    void NotifyUIWidget(ORVO_UEvent* event = nullptr);
    ORVO_UEvent* GetCurrentEvent() const { return m_pCurrentEvent; }
    void SetCurrentEvent(ORVO_UEvent* event) { m_pCurrentEvent = event; }
    unsigned GetWidgetCount() const { return m_widgets.GetCount(); }

private:
    void Unregister(ORVO_CUIWidget* widget);

    bool m_bListsReady;
    bool m_bNotifying;
    CLinkList m_widgets;
    CLinkList m_deferred;
    ORVO_UEvent* m_pCurrentEvent;
};
