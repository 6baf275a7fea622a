// The GUI state's input: each kernel event goes to the global layer first (tips, then chat),
// then to the active screens from slot 29 down, the first that consumes it ending the offer.
// Keys, characters, moves and clicks wait while GUI camera 0 is missing or flying.

#include "gui/GUIState.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/StageBase.h"
#include "kernel/event.h"

// Carries each basic event from the hook object into CGUIState, where a dispatcher walks the
// receivers in a fixed order. A receiver answers 0 when it has consumed the event. The screen's
// handler travels as a pointer to member, so one loop over the slots serves keys, characters,
// moves and clicks. Drags take a path of their own, past the camera gate and with no screen able
// to consume them.
unsigned CGUIStateInputHook::OnKeyboardKeyUp(ORVO_UEvent* event) {
    return m_State.DispatchKeyUp(event);
}
unsigned CGUIStateInputHook::OnKeyboardChar(ORVO_UEvent* event) {
    return m_State.DispatchChar(event);
}
unsigned CGUIStateInputHook::OnMouseMove(ORVO_UEvent* event) {
    return m_State.DispatchMouseMove(event);
}
unsigned CGUIStateInputHook::OnMouseDragStart(ORVO_UEvent* event) {
    return m_State.DispatchDrag(event, &CStageBase::OnMouseDragStart);
}
unsigned CGUIStateInputHook::OnMouseDragMove(ORVO_UEvent* event) {
    return m_State.DispatchDrag(event, &CStageBase::OnMouseDragMove);
}
unsigned CGUIStateInputHook::OnMouseDragEnd(ORVO_UEvent* event) {
    return m_State.DispatchDrag(event, &CStageBase::OnMouseDragEnd);
}
unsigned CGUIStateInputHook::OnMouseClick(ORVO_UEvent* event) {
    return m_State.DispatchClick(event);
}
unsigned CGUIStateInputHook::OnMouseDoubleClick(ORVO_UEvent* event) {
    return m_State.DispatchDoubleClick(event);
}

// The camera pointer is null until LoadCameras has run and again after Release, so the gate is
// shut while there is no GUI scene.
bool CGUIState::PassesCameraGate() const {
    return m_pCameras[0] != nullptr && !m_pCameras[0]->m_bAnimating;
}

int CGUIState::OfferToScreens(ORVO_UEvent* event, int (CStageBase::*hook)(ORVO_UEvent*)) {
    for (int id = STAGE_COUNT - 1; id >= 0; --id) {
        // The slot's flags are read at its turn, so a handler that switches a lower screen on or
        // off decides whether that screen still gets this event.
        const CSlot& slot = m_Slots[id];
        if (slot.active && slot.stage != nullptr && (slot.stage->*hook)(event) == 0) return 0;
    }
    return 1;
}

unsigned CGUIState::DispatchKeyUp(ORVO_UEvent* event) {
    if (event == nullptr || !PassesCameraGate()) return 1;
    if (GlobalGUI() != nullptr && GlobalGUI()->OnKeyUp(event) == 0) return 1;
    // The open book comes before the screens here; a key it answers with 0 does not reach them.
    if (m_pTutorial != nullptr && m_pTutorial->OnKeyEvent(event) == 0) return 1;
    OfferToScreens(event, &CStageBase::OnKeyUp);
    return 1;
}

unsigned CGUIState::DispatchChar(ORVO_UEvent* event) {
    if (event == nullptr || !PassesCameraGate()) return 1;
    if (GlobalGUI() != nullptr && GlobalGUI()->OnChar(event) == 0) return 1;
    OfferToScreens(event, &CStageBase::OnChar);
    return 1;
}

unsigned CGUIState::DispatchMouseMove(ORVO_UEvent* event) {
    if (event == nullptr || !PassesCameraGate()) return 1;
    if (GlobalGUI() != nullptr && GlobalGUI()->OnMouseMove(event) == 0) return 1;
    OfferToScreens(event, &CStageBase::OnMouseMove);
    return 1;
}

unsigned CGUIState::DispatchDoubleClick(ORVO_UEvent* event) {
    if (event == nullptr || !PassesCameraGate()) return 1;
    if (GlobalGUI() != nullptr && GlobalGUI()->OnMouseDoubleClick(event) == 0) return 1;
    OfferToScreens(event, &CStageBase::OnMouseDoubleClick);
    return 1;
}

unsigned CGUIState::DispatchClick(ORVO_UEvent* event) {
    if (event == nullptr || !PassesCameraGate()) return 1;
    if (GlobalGUI() != nullptr && GlobalGUI()->OnMouseClick(event) == 0) return 1;
    if (OfferToScreens(event, &CStageBase::OnMouseClick) == 0) return 1;
    // The board gets what no screen consumed, and only for key 0. The press position is what
    // counts.
    if (event->mclick.key == 0) NoticeBoardClick(float(event->mclick.down_x), float(event->mclick.down_y));
    return 1;
}

unsigned CGUIState::DispatchDrag(ORVO_UEvent* event, int (CStageBase::*hook)(ORVO_UEvent*)) {
    if (event == nullptr) return 1;
    if (GlobalGUI() != nullptr && GlobalGUI()->OnMouseMove(event) == 0) return 1;
    // An active message box takes the drag alone. Otherwise every active screen gets it whatever
    // the others answer, so each can finish a drag it has begun.
    const CSlot& box = m_Slots[STAGE_MESSAGE];
    if (box.active && box.stage != nullptr) {
        (box.stage->*hook)(event);
        return 1;
    }
    for (int n = 1; n <= STAGE_COUNT; ++n) {
        const CSlot& slot = m_Slots[STAGE_COUNT - n];
        if (slot.active && slot.stage != nullptr) (slot.stage->*hook)(event);
    }
    return 1;
}
