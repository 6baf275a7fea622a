/*
 * Carries events and per-frame calls into host objects and filters events on the way. Register
 * puts an object into the current application's list; framework.cpp walks that list and enters
 * through CallOnBasicEvent or CallFrameRoutine, and a handler then uses its bind table to reach
 * the operation for the event's kind. A list handle and three flags hold an object's state: a
 * deferred unregister deactivates it, and the application's sweep later takes it out and calls
 * Final.
 */
#include "kernel/handler.h"

#include "common/Utility.h"
#include "kernel/KernelSeams.h"
#include "kernel/MessageBox.h"
#include "kernel/framework.h"

namespace {

struct SBoundOperation {
    const char* name;
    COnBEFuncObj::Operation operation;
};

// Indexed by event kind, so the entries must follow the order of the kind values, with OnUser at
// E_BE_USER. An entry left out would be null and fatal in Execute. The pointers name virtual
// members, so a call reaches the host's override.
const SBoundOperation kOperations[ORVO_COnBasicEvent::KIND_NUM] = {
    {"OnKeyboardKeyDown", &ORVO_COnBasicEvent::OnKeyboardKeyDown},
    {"OnKeyboardKeyUp", &ORVO_COnBasicEvent::OnKeyboardKeyUp},
    {"OnKeyboardKeyPress", &ORVO_COnBasicEvent::OnKeyboardKeyPress},
    {"OnKeyboardClick", &ORVO_COnBasicEvent::OnKeyboardClick},
    {"OnKeyboardDoubleClick", &ORVO_COnBasicEvent::OnKeyboardDoubleClick},
    {"OnKeyboardChar", &ORVO_COnBasicEvent::OnKeyboardChar},
    {"OnMouseBtnDown", &ORVO_COnBasicEvent::OnMouseBtnDown},
    {"OnMouseBtnUp", &ORVO_COnBasicEvent::OnMouseBtnUp},
    {"OnMouseMove", &ORVO_COnBasicEvent::OnMouseMove},
    {"OnMouseWheelRoll", &ORVO_COnBasicEvent::OnMouseWheelRoll},
    {"OnMouseDragStart", &ORVO_COnBasicEvent::OnMouseDragStart},
    {"OnMouseDragMove", &ORVO_COnBasicEvent::OnMouseDragMove},
    {"OnMouseDragEnd", &ORVO_COnBasicEvent::OnMouseDragEnd},
    {"OnMouseClick", &ORVO_COnBasicEvent::OnMouseClick},
    {"OnMouseDoubleClick", &ORVO_COnBasicEvent::OnMouseDoubleClick},
    {"OnJoystickKeyDown", &ORVO_COnBasicEvent::OnJoystickKeyDown},
    {"OnJoystickKeyUp", &ORVO_COnBasicEvent::OnJoystickKeyUp},
    {"OnJoystickKeyPress", &ORVO_COnBasicEvent::OnJoystickKeyPress},
    {"OnJoystickClick", &ORVO_COnBasicEvent::OnJoystickClick},
    {"OnJoystickDoubleClick", &ORVO_COnBasicEvent::OnJoystickDoubleClick},
    {"OnFrame", &ORVO_COnBasicEvent::OnFrame},
    {"OnWinActive", &ORVO_COnBasicEvent::OnWinActive},
    {"OnAppActive", &ORVO_COnBasicEvent::OnAppActive},
    {"OnWinSize", &ORVO_COnBasicEvent::OnWinSize},
    {"OnImeEvent", &ORVO_COnBasicEvent::OnImeEvent},
    {"OnSysDebug", &ORVO_COnBasicEvent::OnSysDebug},
    {"OnUser", &ORVO_COnBasicEvent::OnUser},
};

constexpr uint8_t kScanSysRq = 0xB7;
constexpr uint8_t kScanLeftShift = 0x2A;
constexpr uint8_t kScanRightShift = 0x36;

// Appends an object to one of the application's lists; false without an application.
bool Append(CLinkList* list, void* object, int* listHandle) {
    // -1 means in no list. An object has at most one node in a list, and a new handle equal to -1
    // would be mistaken for none.
    if (*listHandle != -1) ORVO_KERNEL_FATAL();
    unsigned handle = ORVO_INVALID_INDEX_VALUE;
    list->PushBack(object, &handle);
    *listHandle = static_cast<int>(handle);
    if (*listHandle == -1) ORVO_KERNEL_FATAL();
    return true;
}

void RemoveAt(CLinkList* list, int* listHandle) {
    if (*listHandle == -1 || !list->IsValidHandle(static_cast<unsigned>(*listHandle))) ORVO_KERNEL_FATAL();
    list->EraseAt(static_cast<unsigned>(*listHandle), false);
    *listHandle = -1;
}

}  // namespace

// =============================================================================================
// Filters

bool ORVO_CEventFilter::CallFilter(ORVO_UEvent* event) {
    bool filtered;
    try {
        filtered = Filter(event);
    } catch (...) {
        ORVO_CheckPyError();
        KernelMessageBox("ORVO: ORVO_CEventFilter=>Filter Exception [%d][%s]\n", GetId(), GetName());
        throw;
    }
    ORVO_CHECK_FRMCBP_AFTER_CALL("ORVO_CEventFilter::Filter [%d][%s]", GetId(), GetName());
    return filtered;
}

bool CDefEventFilter::Filter(ORVO_UEvent* event) {
    const unsigned kind = event->type;
    if (kind == E_BE_IME) {
        if (event->ime.msg == E_IME_START_COMPOSITION) {
            m_bComposing = true;
        } else if (event->ime.msg == E_IME_END_COMPOSITION) {
            m_bComposing = false;
            // Only the end of a composition changes the count here. ORVO_PumpSystemMessage reads
            // it to decide whether frames go on between messages.
            KernelSetImeCompositionCount(KernelGetImeCompositionCount() - 1);
        }
        return false;
    }
    // Read for every kind, but used below only after a test for a keyboard kind.
    const int scan = event->key.scan_code;
    const bool keyUpDown = kind == E_BE_KB_DOWN || kind == E_BE_KB_UP;
    // Shift and SysRq changes pass even during a composition and so are not remembered as
    // swallowed, though their press events are still kept back then.
    if (keyUpDown && (scan == kScanSysRq || scan == kScanLeftShift || scan == kScanRightShift)) return false;
    const bool fromWindow = (event->key.orvo_mod & ORVO_MOD_WINDOW_MESSAGE) != 0;
    if (m_bComposing) {
        switch (kind) {
            case E_BE_KB_DOWN:
                if (fromWindow) return false;
                // Only the latest swallowed key is remembered. If scan 30 goes down during a
                // composition that ends before its release, the later up event for 30 is kept back
                // too and clears the field, so handlers do not get a release without its press.
                // The next down of 30 passes.
                m_nSwallowedKey = scan;
                return true;
            case E_BE_KB_UP:
                if (fromWindow) return false;
                if (m_nSwallowedKey >= 0 && m_nSwallowedKey == scan) m_nSwallowedKey = -1;
                return true;
            case E_BE_KB_PRESS:
                return true;
            case E_BE_K_CHAR:
                if (!fromWindow) return true;
                break;
            default:
                break;
        }
    }
    if (m_nSwallowedKey < 0) return false;
    if (kind == E_BE_KB_UP && scan == m_nSwallowedKey) {
        m_nSwallowedKey = -1;
        return true;
    }
    // Press events of the swallowed key are kept back as well until its release.
    return kind == E_BE_KB_PRESS && scan == m_nSwallowedKey;
}

// =============================================================================================
// Basic-event handlers

void COnBEFuncObj::Set(uint32_t index, const char* name, ORVO_COnBasicEvent* handler, Operation operation) {
    SetId(index);
    SetName(name);
    m_pHandler = handler;
    m_pOperation = operation;
}

int32_t COnBEFuncObj::Execute(void* event, void*) {
    if (m_pHandler == nullptr || m_pOperation == nullptr) ORVO_KERNEL_FATAL();
    return static_cast<int32_t>((m_pHandler->*m_pOperation)(static_cast<ORVO_UEvent*>(event)));
}

ORVO_COnBasicEvent::ORVO_COnBasicEvent(uint32_t id, const char* name)
    : ORVO_CObject(id, name),
      m_nListHandle(-1),
      m_bActive(false),
      m_bDeleteRequested(false),
      m_bRegistered(false),
      m_pEventFilter(nullptr),
      m_bind(0, "Unknown"),
      m_pBoundMethods(nullptr) {}

ORVO_COnBasicEvent::~ORVO_COnBasicEvent() {
    // A registered object is still in the application's list, which would be left with a dangling
    // pointer. That includes one whose deferred request has not been swept yet, because
    // m_bRegistered stays true until then.
    if (m_bRegistered) {
        KernelMessageBox(
            "ORVO: ORVO_COnBasicEvent[%d][%s] del exception, because it had not been unregistered.\n",
            GetId(), GetName());
        ORVO_KERNEL_FATAL();
    }
    ReleaseBind();
}

bool ORVO_COnBasicEvent::Register() {
    ORVO_CApp* app = ORVO_CApp::GetCurrent();
    // This also refuses an object that is waiting for the sweep, since it still counts as
    // registered.
    if (app == nullptr || m_bRegistered) return false;
    SetupBind();
    Append(app->GetHandlerList(), this, &m_nListHandle);
    m_bDeleteRequested = false;
    m_bActive = true;
    m_bRegistered = true;
    Initial();
    return true;
}

// The immediate form leaves the list now and calls Final last, once the flags are settled, so
// Final may register the object again. The deferred form keeps the node and m_bRegistered, which
// leaves a walk in progress undisturbed, and CheckOnBasicEventDelReq calls Final later.
bool ORVO_COnBasicEvent::RequestUnregister(bool immediately) {
    if (!m_bRegistered) return false;
    if (immediately) {
        ORVO_CApp* app = ORVO_CApp::GetCurrent();
        if (app == nullptr) ORVO_KERNEL_FATAL();
        RemoveAt(app->GetHandlerList(), &m_nListHandle);
        m_bRegistered = false;
    }
    ReleaseBind();
    m_bDeleteRequested = true;
    m_bActive = false;
    if (immediately) Final();
    return true;
}

void ORVO_COnBasicEvent::SetupBind() {
    // The bound objects exist only from Register to the unregister request; a second set would
    // lose the first array.
    if (m_pBoundMethods != nullptr) ORVO_KERNEL_FATAL();
    m_pBoundMethods = KernelNewArray<COnBEFuncObj>(KIND_NUM);
    m_bind.Setup(KIND_NUM, 0);
    for (unsigned i = 0; i < KIND_NUM; ++i) {
        m_pBoundMethods[i].Set(i, kOperations[i].name, this, kOperations[i].operation);
        m_bind.Bind(static_cast<int32_t>(i), &m_pBoundMethods[i]);
    }
}

void ORVO_COnBasicEvent::ReleaseBind() {
    // The table holds pointers into the array, so it is released before the array is deleted.
    m_bind.Release();
    KernelDeleteArray(m_pBoundMethods, KIND_NUM);
    m_pBoundMethods = nullptr;
}

void ORVO_COnBasicEvent::ReportError(const char* operation) {
    ORVO_CheckPyError();
    KernelMessageBox("ORVO: ORVO_COnBasicEvent=>%s Exception [%d][%s]\n",
                     operation != nullptr ? operation : "Unknown", GetId(), GetName());
}

unsigned ORVO_COnBasicEvent::CallOnBasicEvent(ORVO_UEvent* event) {
    if (!m_bActive) return 0;
    // SetActive(true) on a handler waiting for the sweep ends here: once removal is requested, it
    // must stay inactive.
    if (!m_bRegistered || m_bDeleteRequested) ORVO_KERNEL_FATAL();
    // An event kept back by the handler's own filter counts as not processed and still goes on to
    // the next handlers.
    if (m_pEventFilter != nullptr && m_pEventFilter->CallFilter(event)) return 0;
    unsigned result;
    try {
        result = OnBasicEvent(event);
    } catch (...) {
        ReportError("OnBasicEvent");
        throw;
    }
    ORVO_CHECK_FRMCBP_AFTER_CALL("ORVO_COnBasicEvent::OnBasicEvent [%d][%s]", GetId(), GetName());
    return result;
}

unsigned ORVO_COnBasicEvent::OnBasicEvent(ORVO_UEvent* event) {
    // User kinds share one table entry: a type of E_BE_USER + 5 gives index E_BE_USER and reaches
    // OnUser.
    const unsigned index = event->type > E_BE_USER ? static_cast<unsigned>(E_BE_USER) : event->type;
    // The bound operation's name, as SetupBind gave it, without asking the bind table for it.
    const char* operation = m_pBoundMethods != nullptr ? kOperations[index].name : "Unknown";
    unsigned result;
    try {
        result = static_cast<unsigned>(m_bind.Call(static_cast<int32_t>(index), event, nullptr));
    } catch (...) {
        ReportError(operation);
        throw;
    }
    // The operation may have unregistered this handler, which deletes the bound objects; the
    // operation name comes from the static table and stays valid. The id and name need the handler
    // itself, so an operation must not destroy it.
    ORVO_CHECK_FRMCBP_AFTER_CALL("ORVO_COnBasicEvent::%s [%d][%s]", operation, GetId(), GetName());
    return result;
}

// =============================================================================================
// Frame routines

ORVO_CFrameRoutine::ORVO_CFrameRoutine(uint32_t id, const char* name)
    : ORVO_CObject(id, name),
      m_nListHandle(-1),
      m_bActive(false),
      m_bDeleteRequested(false),
      m_bRegistered(false) {}

ORVO_CFrameRoutine::~ORVO_CFrameRoutine() {
    // As with handlers, a deferred request must have been swept before the object is destroyed.
    if (m_bRegistered) {
        KernelMessageBox(
            "ORVO: ORVO_CFrameRoutine[%d][%s] del exception, because it had not been unregistered.\n",
            GetId(), GetName());
        ORVO_KERNEL_FATAL();
    }
}

bool ORVO_CFrameRoutine::Register() {
    ORVO_CApp* app = ORVO_CApp::GetCurrent();
    if (app == nullptr || m_bRegistered) return false;
    Append(app->GetFrameRoutineList(), this, &m_nListHandle);
    m_bDeleteRequested = false;
    m_bActive = true;
    m_bRegistered = true;
    Initial();
    return true;
}

bool ORVO_CFrameRoutine::RequestUnregister(bool immediately) {
    if (!m_bRegistered) return false;
    if (immediately) {
        ORVO_CApp* app = ORVO_CApp::GetCurrent();
        if (app == nullptr) ORVO_KERNEL_FATAL();
        RemoveAt(app->GetFrameRoutineList(), &m_nListHandle);
        m_bRegistered = false;
    }
    // After a deferred request the routine stays listed but inactive; CheckFrameRoutineDelReq
    // erases it before the next walk and calls Final.
    m_bDeleteRequested = true;
    m_bActive = false;
    if (immediately) Final();
    return true;
}

void ORVO_CFrameRoutine::CallFrameRoutine() {
    // Inactive routines are skipped here, so SetActive(false) pauses one without losing its place
    // in the list.
    if (!m_bActive) return;
    if (!m_bRegistered || m_bDeleteRequested) ORVO_KERNEL_FATAL();
    try {
        FrameRoutine();
    } catch (...) {
        ORVO_CheckPyError();
        KernelMessageBox("ORVO: ORVO_CFrameRoutine=>%s Exception [%d][%s]\n", "FrameRoutine", GetId(),
                         GetName());
        throw;
    }
    ORVO_CHECK_FRMCBP_AFTER_CALL("ORVO_CFrameRoutine::FrameRoutine [%d][%s]", GetId(), GetName());
}
