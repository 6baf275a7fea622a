#pragma once

// How the host takes part in each logic frame.
//
// A basic-event handler receives the queued events that the application's event procedure
// dispatches, each kind at its own overridable operation (OnMouseClick, OnWinSize, every user
// kind at OnUser). A frame routine is called once per logic frame. Both register with the one
// application, in registration order; unregistering is either immediate or deferred to the
// next sweep of the frame, so a callback may unregister itself or another while the lists are
// walked (the node stays, inactive, until the sweep). Destroying one that is still registered
// is fatal.
//
// An event filter keeps events from all handlers (the application's filter) or from one
// handler (its own); the base filter keeps every event. The kernel's default filter keeps
// device key input from the game while the input method editor composes.

#include <cstdint>

#include "kernel/event.h"
#include "kernel/object.h"

enum ORVO_EEventProcResult { E_EPR_NO_PROCESS = 0, E_EPR_PROCESS = 1, E_EPR_PROC_BREAK = 2 };

class ORVO_KERNEL_EXPORT ORVO_CEventFilter : public ORVO_CObject {
public:
    ORVO_CEventFilter(uint32_t id = 0, const char* name = nullptr) : ORVO_CObject(id, name) {}
    // True keeps the event away.
    virtual bool Filter(ORVO_UEvent* /*event*/) { return true; }
    // Filter, wrapped with the breakpoint check and the exception report.
    bool CallFilter(ORVO_UEvent* event);
};

// Keeps device key events and characters from the handlers during a composition, and the
// release of a key pressed then, even when it comes after the composition ended.
class ORVO_KERNEL_EXPORT CDefEventFilter : public ORVO_CEventFilter {
public:
    CDefEventFilter(uint32_t id = 0, const char* name = nullptr)
        : ORVO_CEventFilter(id, name), m_bComposing(false), m_nSwallowedKey(-1) {}
    bool Filter(ORVO_UEvent* event) override;
    bool IsComposing() const { return m_bComposing; }
    int GetSwallowedKey() const { return m_nSwallowedKey; }

private:
    bool m_bComposing;
    int m_nSwallowedKey;
};

class ORVO_COnBasicEvent;

// One bound handler operation: the function object the handler's bind table holds per kind.
class ORVO_KERNEL_EXPORT COnBEFuncObj : public ORVO_CFuncObj {
public:
    typedef unsigned (ORVO_COnBasicEvent::*Operation)(ORVO_UEvent*);
    COnBEFuncObj() : m_pHandler(nullptr), m_pOperation(nullptr) {}
    void Set(uint32_t index, const char* name, ORVO_COnBasicEvent* handler, Operation operation);
    int32_t Execute(void* event, void* unused) override;

private:
    ORVO_COnBasicEvent* m_pHandler;
    Operation m_pOperation;
};

class ORVO_KERNEL_EXPORT ORVO_COnBasicEvent : public ORVO_CObject {
public:
    ORVO_COnBasicEvent(uint32_t id = 0, const char* name = nullptr);
    ~ORVO_COnBasicEvent() override;
    ORVO_COnBasicEvent(const ORVO_COnBasicEvent&) = delete;
    ORVO_COnBasicEvent& operator=(const ORVO_COnBasicEvent&) = delete;

    virtual void Initial() {}
    virtual void Final() {}
    virtual unsigned OnKeyboardKeyDown(ORVO_UEvent*) { return 1; }
    virtual unsigned OnKeyboardKeyUp(ORVO_UEvent*) { return 1; }
    virtual unsigned OnKeyboardKeyPress(ORVO_UEvent*) { return 1; }
    virtual unsigned OnKeyboardClick(ORVO_UEvent*) { return 1; }
    virtual unsigned OnKeyboardDoubleClick(ORVO_UEvent*) { return 1; }
    virtual unsigned OnKeyboardChar(ORVO_UEvent*) { return 1; }
    virtual unsigned OnMouseBtnDown(ORVO_UEvent*) { return 1; }
    virtual unsigned OnMouseBtnUp(ORVO_UEvent*) { return 1; }
    virtual unsigned OnMouseMove(ORVO_UEvent*) { return 1; }
    virtual unsigned OnMouseWheelRoll(ORVO_UEvent*) { return 1; }
    virtual unsigned OnMouseDragStart(ORVO_UEvent*) { return 1; }
    virtual unsigned OnMouseDragMove(ORVO_UEvent*) { return 1; }
    virtual unsigned OnMouseDragEnd(ORVO_UEvent*) { return 1; }
    virtual unsigned OnMouseClick(ORVO_UEvent*) { return 1; }
    virtual unsigned OnMouseDoubleClick(ORVO_UEvent*) { return 1; }
    virtual unsigned OnJoystickKeyDown(ORVO_UEvent*) { return 1; }
    virtual unsigned OnJoystickKeyUp(ORVO_UEvent*) { return 1; }
    virtual unsigned OnJoystickKeyPress(ORVO_UEvent*) { return 1; }
    virtual unsigned OnJoystickClick(ORVO_UEvent*) { return 1; }
    virtual unsigned OnJoystickDoubleClick(ORVO_UEvent*) { return 1; }
    virtual unsigned OnFrame(ORVO_UEvent*) { return 1; }
    virtual unsigned OnWinActive(ORVO_UEvent*) { return 1; }
    virtual unsigned OnAppActive(ORVO_UEvent*) { return 1; }
    virtual unsigned OnWinSize(ORVO_UEvent*) { return 1; }
    virtual unsigned OnImeEvent(ORVO_UEvent*) { return 1; }
    virtual unsigned OnSysDebug(ORVO_UEvent*) { return 1; }
    virtual unsigned OnUser(ORVO_UEvent*) { return 1; }
    // Dispatches to the operation of the event's kind.
    virtual unsigned OnBasicEvent(ORVO_UEvent* event);

    bool Register();
    bool RequestUnregister(bool immediately);
    bool IsRegistered() const { return m_bRegistered; }
    bool IsActive() const { return m_bActive; }
    bool IsDeleteRequested() const { return m_bDeleteRequested; }
    void SetActive(bool active) { m_bActive = active; }
    void SetEventFilter(ORVO_CEventFilter* filter) { m_pEventFilter = filter; }
    ORVO_CEventFilter* GetEventFilter() const { return m_pEventFilter; }
    // Called by the application for each dispatched event.
    unsigned CallOnBasicEvent(ORVO_UEvent* event);

    static constexpr unsigned KIND_NUM = ORVO_SYSTEM_BASIC_EVENT_NUM;

private:
    friend class ORVO_CApp;
    void SetupBind();
    void ReleaseBind();
    void ReportError(const char* operation);

    int m_nListHandle;
    bool m_bActive;
    bool m_bDeleteRequested;
    bool m_bRegistered;
    ORVO_CEventFilter* m_pEventFilter;
    ORVO_CFuncBind m_bind;
    COnBEFuncObj* m_pBoundMethods;
};

class ORVO_KERNEL_EXPORT ORVO_CFrameRoutine : public ORVO_CObject {
public:
    ORVO_CFrameRoutine(uint32_t id = 0, const char* name = nullptr);
    ~ORVO_CFrameRoutine() override;
    ORVO_CFrameRoutine(const ORVO_CFrameRoutine&) = delete;
    ORVO_CFrameRoutine& operator=(const ORVO_CFrameRoutine&) = delete;

    virtual void Initial() {}
    virtual void Final() {}
    virtual void FrameRoutine() = 0;

    bool Register();
    bool RequestUnregister(bool immediately);
    bool IsRegistered() const { return m_bRegistered; }
    bool IsActive() const { return m_bActive; }
    bool IsDeleteRequested() const { return m_bDeleteRequested; }
    void SetActive(bool active) { m_bActive = active; }
    void CallFrameRoutine();

private:
    friend class ORVO_CApp;

    int m_nListHandle;
    bool m_bActive;
    bool m_bDeleteRequested;
    bool m_bRegistered;
};
