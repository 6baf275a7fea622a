#pragma once

// The application class and the main loop of every program built on the kernel.
//
// A host derives its application from ORVO_CApp, makes one, calls Init (which starts the
// kernel), Run (which returns once the quit message arrives) and Term (which stops it). The
// loop handles pending window messages first, one per pump call; when none is pending it
// renders when the render controller says so and runs a logic frame when the logic
// controller says so: the service routine (frame event, scheduler, input, event service,
// script code buffers, sound, GUI update), then EventProc (every queued event through the
// filter to the handlers, else to OnDefaultProcess), then the frame routines. It never waits
// for messages; when nothing is due for more than a millisecond it sleeps one millisecond.
//
// Every overridable call is wrapped: on a normal return the breakpoint check runs with the
// call's label; an exception is reported with the call's place in the chain and passed on.
//
// EventProc walks the queues in one of two modes chosen at Init. In direct mode it always takes
// the head, so a handler cannot keep the current event queued there (the request would offer
// the same event again at once and never end): the event is removed all the same. In peek mode
// it walks by position and an event whose removal was forbidden stays queued for the next
// frame.

#include <cstdint>

#include "common/LinkList.h"
#include "kernel/Console.h"
#include "kernel/handler.h"

enum ORVO_EPumpSysMsgResult {
    E_PSMR_IDLE = 0,
    E_PSMR_BUSY = 1,
    E_PSMR_QUIT = 2,
    E_PSMR_SYNC = 3,
    E_PSMR_PAUSE = 4,
    E_PSMR_ERR = 5,
};

class ORVO_KERNEL_EXPORT ORVO_CApp {
public:
    ORVO_CApp();
    virtual ~ORVO_CApp();
    ORVO_CApp(const ORVO_CApp&) = delete;
    ORVO_CApp& operator=(const ORVO_CApp&) = delete;

    virtual void Run();
    virtual unsigned OnEntry(ORVO_UEvent* event);
    virtual unsigned OnQuit(ORVO_UEvent* event);
    virtual unsigned OnDefaultProcess(ORVO_UEvent* event);
    virtual void FrameRoutine();
    virtual void GameRoutine();
    virtual void EventProc();
    virtual unsigned OnBasicEvent(ORVO_UEvent* event);

    void Init(bool peekMode, bool console, ORVO_EConsoleShowAttr showAttribute, bool fullScreen,
              unsigned width, unsigned height, const char16_t* title);
    void Term();

    void SetEventFilter(ORVO_CEventFilter* filter) { m_pEventFilter = filter; }
    ORVO_CEventFilter* GetEventFilter() const { return m_pEventFilter; }
    ORVO_CEventFilter* GetDefaultEventFilter() const { return m_pDefaultEventFilter; }
    void ForbidRemoveCurrentEvent() { m_bRemoveCurrentEvent = false; }
    unsigned GetCurrentEventHandle() const { return m_nCurrentEventHandle; }
    bool IsPeekMode() const { return m_bPeekMode; }
    int ReducePeekIgnoreImmeCnt();
    int ReducePeekIgnoreNormCnt();

    void ClearAllOnBasicEvent(bool immediately);
    void ClearAllFrameRoutine(bool immediately);

    CLinkList* GetHandlerList() const { return m_pHandlerList; }
    CLinkList* GetFrameRoutineList() const { return m_pFrameRoutineList; }

    // The application registered with the kernel (by Init); null when none is.
    static ORVO_CApp* GetCurrent();

private:
    void CheckOnBasicEventDelReq();
    void CheckFrameRoutineDelReq();
    void Release();
    void Clear();
    void Dispatch(ORVO_UEvent* event);
    void EventProcDirect();
    void EventProcPeek();

    bool m_bPeekMode;
    bool m_bRemoveCurrentEvent;
    unsigned m_nCurrentEventHandle;
    ORVO_CEventFilter* m_pEventFilter;
    CDefEventFilter* m_pDefaultEventFilter;
    int m_nImmeSkip;
    int m_nNormSkip;
    CLinkList* m_pHandlerList;
    CLinkList* m_pFrameRoutineList;
};

ORVO_KERNEL_EXPORT ORVO_EPumpSysMsgResult ORVO_PumpSystemMessage();
ORVO_KERNEL_EXPORT void ORVO_ServiceRoutine();
// Forgets the registered application (the end of the process, and tests).
ORVO_KERNEL_EXPORT void KernelForgetApplication();
