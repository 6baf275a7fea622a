/*
 * Keeps widgets in a linked list and hands each notification to the active ones in list order. A
 * widget's index is its list handle, or -1 while it is not registered, and the membership checks
 * rest on it. The notifying flag decides how removal works: outside a pass a widget is unlinked at
 * once, inside one it is queued in a second list that the end of the pass empties. Both lists need
 * a node pool before use, so registering and notifying attach it themselves.
 */
#include "ui/uibase.h"

#include "common/Utility.h"

// A button needs a current event even to ignore it: a notification without one, when none was set
// before, is a fatal error as soon as it reaches an active button.
void ORVO_CUIButton::Response(ORVO_CUIFrame* frame) {
    ORVO_UEvent* event = frame != nullptr ? frame->GetCurrentEvent() : nullptr;
    if (event == nullptr) ORVO_KERNEL_FATAL();
    if (event->type == E_BE_M_CLICK) OnClick(frame);
}

ORVO_CUIFrame::ORVO_CUIFrame() : m_bListsReady(false), m_bNotifying(false), m_pCurrentEvent(nullptr) {}

ORVO_CUIFrame::~ORVO_CUIFrame() {
    if (!m_bListsReady) return;
    if (m_bNotifying) ORVO_KERNEL_FATAL();
    Clear();
    if (!m_widgets.IsEmpty() || !m_deferred.IsEmpty()) ORVO_KERNEL_FATAL();
}

void ORVO_CUIFrame::Setup() {
    if (m_bListsReady) return;
    m_widgets.Attach(GetLinkNodePool());
    m_deferred.Attach(GetLinkNodePool());
    m_bListsReady = true;
}

bool ORVO_CUIFrame::Register(ORVO_CUIWidget* widget) {
    Setup();
    // A widget deleted during a pass keeps its index until the pass ends, so registering it again
    // before then returns false.
    if (widget == nullptr || widget->m_nIndex != -1) return false;
    unsigned handle = ORVO_INVALID_INDEX_VALUE;
    m_widgets.PushBack(widget, &handle);
    if (!m_widgets.IsValidHandle(handle)) ORVO_KERNEL_FATAL();
    widget->m_bActive = true;
    widget->m_nIndex = static_cast<int32_t>(handle);
    return true;
}

void ORVO_CUIFrame::Unregister(ORVO_CUIWidget* widget) {
    widget->m_bActive = false;
    // Erasing the node here would pull it from under the walk in NotifyUIWidget. The queue holds
    // plain pointers, so the widget must stay alive until the pass has emptied it.
    if (m_bNotifying) {
        m_deferred.PushBack(widget);
        return;
    }
    m_widgets.EraseAt(static_cast<unsigned>(widget->m_nIndex), false);
    widget->m_nIndex = -1;
}

bool ORVO_CUIFrame::Delete(ORVO_CUIWidget* widget) {
    if (!m_bListsReady || widget == nullptr || widget->m_nIndex == -1) return false;
    const unsigned handle = static_cast<unsigned>(widget->m_nIndex);
    if (!m_widgets.IsValidHandle(handle) || m_widgets.GetValue(handle) != widget) return false;
    Unregister(widget);
    return true;
}

void ORVO_CUIFrame::Clear() {
    if (!m_bListsReady) return;
    if (m_bNotifying) {
        for (CLinkNode* node = m_widgets.First(); node != nullptr; node = m_widgets.Next()) {
            ORVO_CUIWidget* widget = static_cast<ORVO_CUIWidget*>(node->GetValue());
            widget->m_bActive = false;
            m_deferred.PushBack(widget);
        }
        return;
    }
    while (!m_widgets.IsEmpty()) {
        ORVO_CUIWidget* widget = static_cast<ORVO_CUIWidget*>(m_widgets.PopFront());
        widget->m_bActive = false;
        widget->m_nIndex = -1;
    }
}

void ORVO_CUIFrame::NotifyUIWidget(ORVO_UEvent* event) {
    Setup();
    ORVO_UEvent* previous = m_pCurrentEvent;
    if (event != nullptr) m_pCurrentEvent = event;
    // A response that throws (a script's) still ends the pass.
    struct PassGuard {
        bool& flag;
        ~PassGuard() { flag = false; }
    } guard{m_bNotifying};
    m_bNotifying = true;
    // A walk by node: a response may add widgets, which then join this pass.
    for (CLinkNode* node = m_widgets.GetHead(); node != nullptr; node = node->GetNext()) {
        ORVO_CUIWidget* widget = static_cast<ORVO_CUIWidget*>(node->GetValue());
        if (widget == nullptr) ORVO_KERNEL_FATAL();
        if (widget->m_bActive) widget->Response(this);
    }
    m_bNotifying = false;
    if (event != nullptr) m_pCurrentEvent = previous;
    while (!m_deferred.IsEmpty()) {
        ORVO_CUIWidget* widget = static_cast<ORVO_CUIWidget*>(m_deferred.PopFront());
        // A widget can be queued twice, say by Delete and then Clear in one pass. Its first
        // removal set the index to -1, so the second is skipped.
        if (widget->m_nIndex == -1) continue;
        const unsigned handle = static_cast<unsigned>(widget->m_nIndex);
        if (!m_widgets.IsValidHandle(handle) || m_widgets.GetValue(handle) != widget) ORVO_KERNEL_FATAL();
        m_widgets.EraseAt(handle, false);
        widget->m_nIndex = -1;
    }
    if (!m_deferred.IsEmpty()) ORVO_KERNEL_FATAL();
}
