/*
 * Drives the program: a loop pumps one window message at a time, renders, and calls GameRoutine
 * when the logic controller opens a frame. A logic frame runs the services, sends queued events
 * through the application's filter to the handlers, then calls the frame routines. Both kinds of
 * object sit in lists owned by the application; handler.cpp appends to them and flags objects for
 * removal, and the sweeps here erase the flagged ones between walks. Init must precede Run, since
 * it registers the application and attaches the lists.
 */
#include "kernel/framework.h"

#include <new>

#include "common/Utility.h"
#include "kernel/FrameController.h"
#include "kernel/KernelSeams.h"
#include "kernel/MessageBox.h"
#include "kernel/system.h"
#include "platform/Clock.h"
#include "sound/OrvoSound.h"

namespace {

ORVO_CApp* g_pApplication = nullptr;

// Calls an overridable operation: the breakpoint check after a normal return, the report of
// its place in the chain when it throws (the exception goes on).
template <typename Call>
void Wrapped(const char* label, const char* report, Call call) {
    // An exception is reported at each wrapper it passes, innermost first. One thrown in a
    // handler's OnMouseClick, with no overrides in between, is reported five times: for the
    // operation, for the handler's OnBasicEvent, then here for OnBasicEvent, EventProc and
    // GameRoutine.
    try {
        call();
    } catch (...) {
        ORVO_CheckPyError();
        KernelMessageBox("%s", report);
        throw;
    }
    ORVO_CHECK_FRMCBP_AFTER_CALL("%s", label);
}

template <typename T>
T* Payload(CLinkNode* node) {
    T* object = static_cast<T*>(node->GetValue());
    if (object == nullptr) ORVO_KERNEL_FATAL();
    return object;
}

}  // namespace

ORVO_CApp* ORVO_CApp::GetCurrent() {
    return g_pApplication;
}

// Only the pointer is dropped, not the object. Until another Init, Register returns false and an
// immediate unregister of a registered object is fatal.
void KernelForgetApplication() {
    g_pApplication = nullptr;
}

ORVO_CApp::ORVO_CApp()
    : m_bPeekMode(false),
      m_bRemoveCurrentEvent(true),
      m_nCurrentEventHandle(ORVO_INVALID_INDEX_VALUE),
      m_pEventFilter(nullptr),
      m_pDefaultEventFilter(new (std::nothrow) CDefEventFilter(0, "SysDefEvtFilter")),
      m_nImmeSkip(-1),
      m_nNormSkip(-1),
      m_pHandlerList(new CLinkList),
      m_pFrameRoutineList(new CLinkList) {
    if (m_pDefaultEventFilter == nullptr || m_pHandlerList == nullptr || m_pFrameRoutineList == nullptr)
        ORVO_KERNEL_FATAL();
}

ORVO_CApp::~ORVO_CApp() {
    Release();
}

void ORVO_CApp::Init(bool peekMode, bool console, ORVO_EConsoleShowAttr showAttribute, bool fullScreen,
                     unsigned width, unsigned height, const char16_t* title) {
    if (g_pApplication != nullptr) ORVO_KERNEL_FATAL();
    m_bPeekMode = peekMode;
    g_pApplication = this;
    m_bRemoveCurrentEvent = true;
    m_nCurrentEventHandle = ORVO_INVALID_INDEX_VALUE;
    ORVO_InitSystem(console, showAttribute, fullScreen, width, height, title);
    m_pHandlerList->Attach(GetLinkNodePool());
    m_pFrameRoutineList->Attach(GetLinkNodePool());
}

void ORVO_CApp::Term() {
    Release();
    ORVO_TerminateSystem();
}

void ORVO_CApp::Release() {
    // Only the default filter is owned. One set by the host is not deleted, and a pointer to the
    // default is cleared before it would dangle.
    if (m_pEventFilter == m_pDefaultEventFilter) m_pEventFilter = nullptr;
    delete m_pDefaultEventFilter;
    m_pDefaultEventFilter = nullptr;
    delete m_pHandlerList;
    m_pHandlerList = nullptr;
    delete m_pFrameRoutineList;
    m_pFrameRoutineList = nullptr;
}

void ORVO_CApp::Clear() {
    // This only flags the handlers; the sweep after it erases them and calls Final. One flagged
    // earlier still counts as registered, so flagging it again succeeds.
    ClearAllOnBasicEvent(false);
    CheckOnBasicEventDelReq();
    ClearAllFrameRoutine(false);
    CheckFrameRoutineDelReq();
}

// =============================================================================================
// The loop

void ORVO_CApp::Run() {
    Wrapped("ORVO_CApp::OnEntry", "ORVO: ORVO_CApp=>Run=>OnEntry Exception\n", [this] { OnEntry(nullptr); });
    for (;;) {
        const ORVO_EPumpSysMsgResult result = ORVO_PumpSystemMessage();
        if (result == E_PSMR_QUIT) break;
        if (result == E_PSMR_IDLE)
            Wrapped("ORVO_CApp::GameRoutine", "ORVO: ORVO_CApp=>Run=>GameRoutine Exception\n",
                    [this] { GameRoutine(); });
    }
    // Handlers are still registered during OnQuit and are cleared afterwards. An exception from
    // the loop leaves Run before either step.
    Wrapped("ORVO_CApp::OnQuit", "ORVO: ORVO_CApp=>Run=>OnQuit Exception\n", [this] { OnQuit(nullptr); });
    Clear();
}

unsigned ORVO_CApp::OnEntry(ORVO_UEvent*) {
    ORVO_KERNEL_PRINT("ORVO: Default OnEntry.\n");
    ORVO_SetupSysDefRenderTask();
    KernelInput().SetupMouseDefaultClick();
    KernelInput().SetupMouseDefaultDClick();
    SetEventFilter(m_pDefaultEventFilter);
    return 1;
}

unsigned ORVO_CApp::OnQuit(ORVO_UEvent*) {
    ORVO_KERNEL_PRINT("ORVO: Default OnQuit.\n");
    return 1;
}

unsigned ORVO_CApp::OnDefaultProcess(ORVO_UEvent*) {
    return 1;
}

// Each list is swept just before its walk. A frame routine unregistered by an event handler is
// therefore gone, its Final called, before this frame's routines run. A handler unregistered
// during EventProc goes inactive at once, but a deferred request is swept only in the next frame
// or by Clear.
void ORVO_CApp::GameRoutine() {
    ORVO_ServiceRoutine();
    CheckOnBasicEventDelReq();
    Wrapped("ORVO_CApp::EventProc", "ORVO: ORVO_CApp=>Run=>GameRoutine=>EventProc Exception\n",
            [this] { EventProc(); });
    CheckFrameRoutineDelReq();
    Wrapped("ORVO_CApp::FrameRoutine", "ORVO: ORVO_CApp=>Run=>GameRoutine=>FrameRoutine Exception\n",
            [this] { FrameRoutine(); });
}

// =============================================================================================
// Event dispatch

void ORVO_CApp::Dispatch(ORVO_UEvent* event) {
    // An event the filter keeps back stays unhandled, so it goes to OnDefaultProcess just like one
    // for which the handlers returned 0.
    bool handled = false;
    if (m_pEventFilter == nullptr || !m_pEventFilter->CallFilter(event)) {
        unsigned result = 0;
        Wrapped("ORVO_CApp::OnBasicEvent",
                "ORVO: ORVO_CApp=>Run=>GameRoutine=>EventProc=>OnBasicEvent Exception\n",
                [&] { result = OnBasicEvent(event); });
        handled = result != 0;
    }
    if (!handled)
        Wrapped("ORVO_CApp::OnDefaultProcess",
                "ORVO: ORVO_CApp=>Run=>GameRoutine=>EventProc=>OnDefaultProcess Exception\n",
                [&] { OnDefaultProcess(event); });
}

void ORVO_CApp::EventProc() {
    if (m_bPeekMode)
        EventProcPeek();
    else
        EventProcDirect();
}

// The dispatched event is removed by its handle afterwards, not by taking whatever is at the
// head then: a handler may have posted an immediate event in front of it.
void ORVO_CApp::EventProcDirect() {
    m_nImmeSkip = m_nNormSkip = 0;
    for (;;) {
        const unsigned handle = ORVO_PeekEvent(0, 0);
        if (handle == ORVO_INVALID_INDEX_VALUE) break;
        ORVO_UEvent* event = ORVO_GetEvent(handle, false);
        m_bRemoveCurrentEvent = true;
        Dispatch(event);
        KernelRemoveDispatchedEvent(handle, event);
    }
    m_nImmeSkip = m_nNormSkip = -1;
}

// Each count is the number of events dispatched but kept in its queue, and so the position to look
// at next. With immediate events A and B, keeping A moves m_nImmeSkip from 0 to 1 and the next
// peek finds B; removing B leaves the count at 1, since a following event moves into its place.
void ORVO_CApp::EventProcPeek() {
    m_nImmeSkip = m_nNormSkip = 0;
    for (;;) {
        const unsigned handle =
            ORVO_PeekEvent(static_cast<unsigned>(m_nImmeSkip), static_cast<unsigned>(m_nNormSkip));
        m_nCurrentEventHandle = handle;
        if (handle == ORVO_INVALID_INDEX_VALUE) break;
        ORVO_UEvent* event = ORVO_GetEvent(handle, false);
        m_bRemoveCurrentEvent = true;
        Dispatch(event);
        if (m_bRemoveCurrentEvent) {
            ORVO_RemoveEvent(handle);
            ORVO_ReleaseEventUnit(handle);
        } else if (ORVO_CheckImmeEvent(handle)) {
            ++m_nImmeSkip;
        } else {
            ++m_nNormSkip;
        }
    }
    m_nImmeSkip = m_nNormSkip = -1;
}

// Corrects the walk when an event already stepped over leaves the queue. With 2 skipped, removing
// one puts the next undispatched event at position 1, so the count must drop to 1 or that event is
// missed. Returns the new count, -1 if nothing is skipped, or -2 if no walk is running.
int ORVO_CApp::ReducePeekIgnoreImmeCnt() {
    if (m_nImmeSkip == 0) return -1;
    if (m_nImmeSkip < 0) return -2;
    return --m_nImmeSkip;
}

int ORVO_CApp::ReducePeekIgnoreNormCnt() {
    if (m_nNormSkip == 0) return -1;
    if (m_nNormSkip < 0) return -2;
    return --m_nNormSkip;
}

unsigned ORVO_CApp::OnBasicEvent(ORVO_UEvent* event) {
    unsigned result = 0;
    // Next takes no node, so the walk position is kept in the list itself and a callback must not
    // start another walk of the same list.
    for (CLinkNode* node = m_pHandlerList->First(); node != nullptr; node = m_pHandlerList->Next()) {
        const unsigned r = Payload<ORVO_COnBasicEvent>(node)->CallOnBasicEvent(event);
        // Results are combined bit by bit, but the break test looks at this handler's result
        // alone: 1 and then 2 give 3 and end the walk after the second handler.
        result |= r;
        if (r == E_EPR_PROC_BREAK) break;
    }
    return result;
}

void ORVO_CApp::FrameRoutine() {
    for (CLinkNode* node = m_pFrameRoutineList->First(); node != nullptr; node = m_pFrameRoutineList->Next())
        Payload<ORVO_CFrameRoutine>(node)->CallFrameRoutine();
}

// =============================================================================================
// Clearing and sweeps

void ORVO_CApp::ClearAllOnBasicEvent(bool immediately) {
    if (immediately) {
        // An immediate unregister erases its own node, so the loop takes the head until none is
        // left. A refused request would leave the same head in place and never end, hence the
        // fatal stop.
        while (!m_pHandlerList->IsEmpty())
            if (!Payload<ORVO_COnBasicEvent>(m_pHandlerList->GetHead())->RequestUnregister(true))
                ORVO_KERNEL_FATAL();
        return;
    }
    for (CLinkNode* node = m_pHandlerList->First(); node != nullptr; node = m_pHandlerList->Next())
        if (!Payload<ORVO_COnBasicEvent>(node)->RequestUnregister(false)) ORVO_KERNEL_FATAL();
}

void ORVO_CApp::ClearAllFrameRoutine(bool immediately) {
    if (immediately) {
        while (!m_pFrameRoutineList->IsEmpty())
            if (!Payload<ORVO_CFrameRoutine>(m_pFrameRoutineList->GetHead())->RequestUnregister(true))
                ORVO_KERNEL_FATAL();
        return;
    }
    for (CLinkNode* node = m_pFrameRoutineList->First(); node != nullptr; node = m_pFrameRoutineList->Next())
        if (!Payload<ORVO_CFrameRoutine>(node)->RequestUnregister(false)) ORVO_KERNEL_FATAL();
}

// Erase returns the node after the erased one, so that branch must not call Next as well. A later
// Next goes on from there, which relies on the list's position following the erase.
void ORVO_CApp::CheckOnBasicEventDelReq() {
    CLinkNode* node = m_pHandlerList->First();
    while (node != nullptr) {
        ORVO_COnBasicEvent* handler = Payload<ORVO_COnBasicEvent>(node);
        if (!handler->m_bDeleteRequested) {
            node = m_pHandlerList->Next();
            continue;
        }
        node = m_pHandlerList->Erase(node, false);
        if (handler->m_nListHandle == -1) ORVO_KERNEL_FATAL();
        // The object is marked as out of the list before Final and not touched after it, so Final
        // may delete it or register it again.
        handler->m_nListHandle = -1;
        handler->m_bRegistered = false;
        handler->Final();
    }
}

void ORVO_CApp::CheckFrameRoutineDelReq() {
    CLinkNode* node = m_pFrameRoutineList->First();
    while (node != nullptr) {
        ORVO_CFrameRoutine* routine = Payload<ORVO_CFrameRoutine>(node);
        if (!routine->m_bDeleteRequested) {
            node = m_pFrameRoutineList->Next();
            continue;
        }
        node = m_pFrameRoutineList->Erase(node, false);
        if (routine->m_nListHandle == -1) ORVO_KERNEL_FATAL();
        routine->m_nListHandle = -1;
        routine->m_bRegistered = false;
        routine->Final();
    }
}

// =============================================================================================
// Pump and service routine

ORVO_EPumpSysMsgResult ORVO_PumpSystemMessage() {
    CSysMessageSource* source = ORVO_GetSysMessageSource();
    ORVO_SSysMessage message;
    if (source != nullptr && source->Take(&message)) {
        if (message.message == ORVO_WM_QUIT) return E_PSMR_QUIT;
        source->Dispatch(message);
        // While a composition is open and time priority is off, a handled message does not end the
        // call, so rendering and logic below still get their turn between messages.
        if (ORVO_GetImeTimePriority() || KernelGetImeCompositionCount() <= 0) return E_PSMR_BUSY;
    }
    ORVO_Render(false);
    const bool renderWaits = CRenderFrameController::GetInstance().GetWait() > 1.0f;
    CFrameController& logic = CFrameController::GetInstance();
    if (logic.BeginFrame(nullptr)) {
        KernelScriptHost().ResetFrameBreakpoints();
        CheckFrmCBPAfterCall("FrameController::BeginFrame");
        return E_PSMR_IDLE;
    }
    // Sleeps only if both controllers have more than 1 ms to wait. With a render wait of 5 and a
    // logic wait of 0.5 there is no sleep, and the loop pumps again.
    if (renderWaits && logic.GetWait() > 1.0f) platform::SystemClock().SleepMicroseconds(1000);
    // ORVO_ServiceRoutine runs only in a logic frame, so script code buffers and sound are served
    // here during a pause.
    if (logic.IsPaused()) {
        KernelScriptHost().RunCodeBuffers();
        ORVO_SoundServiceRoutine();
        return E_PSMR_PAUSE;
    }
    return E_PSMR_SYNC;
}

void ORVO_ServiceRoutine() {
    CFrameController::GetInstance().CalAve("ORVO: frm per sec = ");
    PostFrameEvent();
    CScheduler::GetInstance().Step();
    KernelInput().ServiceRoutine();
    ProcessUserMsgList();
    KernelScriptHost().RunCodeBuffers();
    ORVO_SoundServiceRoutine();
    if (ORVO_CGUIUpdate* hook = KernelGetGUIUpdate()) {
        try {
            // The hook's id and name are read again after Execute, so Execute must not destroy the
            // hook.
            hook->Execute(nullptr, nullptr);
        } catch (...) {
            ORVO_CheckPyError();
            KernelMessageBox("ORVO: UpdateGUI==>>Execute Exception [%d][%s]\n", hook->GetId(),
                             hook->GetName());
            throw;
        }
        CheckFrmCBPAfterCall("UpdateGUI::Execute [%d][%s]", hook->GetId(), hook->GetName());
    }
}
