#pragma once

// The kernel's event record, its units and its two queues.
//
// Every input and system notification travels as one 40-byte record, ORVO_UEvent, whose first
// two bytes are the kind. The record lives in an event unit (ORVO_CEvent); the kernel owns
// 10240 units, handed out and taken back through a pool (a given-back unit is taken again only
// after every other free one), so posting never allocates. Units are queued first in, first out
// in the immediate queue or the normal queue; readers always look at the immediate queue first.
// A unit's handle names the unit and its taking: a handle that does not name a taken unit (the
// handle of a released one too, also once its unit carries another event) is a fatal misuse,
// and the invalid index value is never a handle. A per-kind enable table drops the units of a
// disabled kind at once. When every unit is taken, taking one more is reported on the console
// and answered with null, and the posters that can go on without their event (the builders,
// user events, mailboxes) answer false.
//
// Besides the queues, posted event objects (any ORVO_CEvent the caller keeps alive) get their
// OnEvent call from the event service of every logic frame until they report completion.
//
// The record is also what a host hands to the GUI's input injection, so its layout is fixed
// (little-endian; with 64-bit pointers the user member's pointers are 8 bytes wide and still
// end at byte 39).

#include <cstddef>
#include <cstdint>

#include "common/ORVO_Export.h"
#include "common/Utility.h"
#include "kernel/KernelSeams.h"

enum ORVO_EBasicEvent {
    E_BE_KB_DOWN = 0,
    E_BE_KB_UP,
    E_BE_KB_PRESS,
    E_BE_K_CLICK,
    E_BE_K_DCLICK,
    E_BE_K_CHAR,
    E_BE_MB_DOWN,
    E_BE_MB_UP,
    E_BE_M_MOVE,
    E_BE_M_WHEELROLL,
    E_BE_M_DRAG_START,
    E_BE_M_DRAG_MOVE,
    E_BE_M_DRAG_END,
    E_BE_M_CLICK,
    E_BE_M_DCLICK,
    E_BE_JB_DOWN,
    E_BE_JB_UP,
    E_BE_JB_PRESS,
    E_BE_J_CLICK,
    E_BE_J_DCLICK,
    E_BE_FRAME,
    E_BE_WIN_ACTIVE,
    E_BE_APP_ACTIVE,
    E_BE_WIN_SIZE,
    E_BE_IME,
    E_BE_SYS_DEBUG,
    E_BE_USER,
};

constexpr unsigned ORVO_SYSTEM_BASIC_EVENT_NUM = 27;
constexpr unsigned ORVO_EVENT_UNIT_NUM = 10240;
// Marks key and character events that window messages produced while the IME was in use.
constexpr uint32_t ORVO_MOD_WINDOW_MESSAGE = 0x8000;

enum ORVO_EMouseDClickEventAlias { E_MDCEA_LEFT_DCLICK = 0, E_MDCEA_RIGHT_DCLICK = 1, E_MDCEA_USER = 2 };

enum ORVO_EImeEventMsg {
    E_IME_START_COMPOSITION = 0,
    E_IME_END_COMPOSITION,
    E_IME_COMPOSITION_CUR_STR,
    E_IME_COMPOSITION_RES_STR,
    E_IME_UPDATE_CONVERSION,
    E_IME_START_COMPOSITION_I,
    E_IME_END_COMPOSITION_I,
    E_IME_COMPOSITION_CUR_STR_I,
    E_IME_COMPOSITION_RES_STR_I,
    E_IME_UPDATE_CONVERSION_I,
};

enum ORVO_ESysDebugId { E_SD_RELOAD_EMPY_SCP = 0 };

struct ORVO_SKeyboardEvent {
    uint16_t type;
    uint8_t scan_code;
    int32_t orvo_key;
    uint32_t orvo_mod;
    uint32_t unicode;
};
struct ORVO_SMouseBtnEvent {
    uint16_t type;
    uint8_t btn;
    int32_t x;
    int32_t y;
};
struct ORVO_SJoystickBtnEvent {
    uint16_t type;
    uint8_t btn;
};
struct ORVO_SMouseMoveEvent {
    uint16_t type;
    int32_t x;
    int32_t y;
    int32_t delta_x;
    int32_t delta_y;
};
struct ORVO_SMouseWheelRollEvent {
    uint16_t type;
    float z;
    uint32_t orvo_mod;
};
struct ORVO_SMouseDragEvent {
    uint16_t type;
    uint8_t btn;
    int32_t old_x;
    int32_t old_y;
    int32_t new_x;
    int32_t new_y;
};
struct ORVO_SMouseClickEvent {
    uint16_t type;
    uint8_t key;
    int32_t down_x;
    int32_t down_y;
    int32_t up_x;
    int32_t up_y;
    uint32_t on_time;
};
struct ORVO_SMouseDClickEvent {
    uint16_t type;
    int32_t alias;
    uint8_t key0;
    uint8_t key1;
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
    bool b_second_key_on;
};
struct ORVO_SKeyboardClickEvent {
    uint16_t type;
    uint8_t key;
    int32_t x;
    int32_t y;
    uint32_t on_time;
};
typedef ORVO_SMouseDClickEvent ORVO_SKeyboardDClickEvent;
typedef ORVO_SKeyboardClickEvent ORVO_SJoystickClickEvent;
typedef ORVO_SMouseDClickEvent ORVO_SJoystickDClickEvent;
struct ORVO_SActiveEvent {
    uint16_t type;
    bool b_active;
};
struct ORVO_SWinSizeEvent {
    uint16_t type;
    uint32_t attr;
    int32_t client_width;
    int32_t client_height;
};
struct ORVO_SImeEvent {
    uint16_t type;
    uint32_t msg;
};
struct ORVO_SSysDebugEvent {
    uint16_t type;
    int32_t debug_id;
    int32_t reg[8];
};

// The user member, with the operations on its two scripting object references. Assigning a
// record copies its bytes and takes no references.
struct ORVO_KERNEL_EXPORT ORVO_CUserEvent {
    uint16_t type;
    int32_t code;
    void* p_data1;
    void* p_data2;
    PyObject* p_py_obj[2];

    // False for an index above 1; takes a reference (null allowed) into an empty slot.
    bool SetPyObject(unsigned index, PyObject* object);
    // A new reference to the slot's object, or to None for an empty slot or a bad index.
    PyObject* GetPyObject(unsigned index) const;
    void FreePyObject();
    void IncPyObjectRef();
};

union ORVO_UEvent {
    uint16_t type;
    ORVO_SKeyboardEvent key;
    ORVO_SMouseBtnEvent mbtn;
    ORVO_SJoystickBtnEvent jbtn;
    ORVO_SMouseMoveEvent mmove;
    ORVO_SMouseWheelRollEvent mwheelroll;
    ORVO_SMouseDragEvent mdrag;
    ORVO_SMouseClickEvent mclick;
    ORVO_SMouseDClickEvent mdclick;
    ORVO_SKeyboardClickEvent kclick;
    ORVO_SKeyboardDClickEvent kdclick;
    ORVO_SJoystickClickEvent jclick;
    ORVO_SJoystickDClickEvent jdclick;
    ORVO_SActiveEvent active;
    ORVO_SWinSizeEvent wsize;
    ORVO_SImeEvent ime;
    ORVO_SSysDebugEvent sysdebug;
    ORVO_CUserEvent user;
};

static_assert(sizeof(ORVO_UEvent) == 40, "the event record is 40 bytes");
static_assert(offsetof(ORVO_SKeyboardEvent, unicode) == 12, "keyboard record layout");
static_assert(offsetof(ORVO_SMouseClickEvent, on_time) == 20, "click record layout");
static_assert(offsetof(ORVO_SMouseDClickEvent, b_second_key_on) == 28, "double-click record layout");
static_assert(offsetof(ORVO_SSysDebugEvent, reg) == 8, "debug record layout");
static_assert(offsetof(ORVO_CUserEvent, p_data1) == 8 && offsetof(ORVO_CUserEvent, p_py_obj) == 24,
              "user record layout");

// An event unit, and the base of posted event objects.
class ORVO_KERNEL_EXPORT ORVO_CEvent {
public:
    ORVO_CEvent();
    virtual ~ORVO_CEvent() = default;
    ORVO_CEvent(const ORVO_CEvent&) = default;
    ORVO_CEvent& operator=(const ORVO_CEvent&) = default;

    // Called by the event service until it returns non-zero.
    virtual unsigned OnEvent() { return 1; }
    // Lists the object for the next event service (twice when posted twice).
    void Post();
    bool IsProcessedUserEvt() const { return m_bProcessed; }

    ORVO_UEvent evt;
    unsigned m_nUnitHandle;
    unsigned m_nQueueLink;
    bool m_bImmediate;
    bool m_bProcessed;
};

// Units and queues.
ORVO_KERNEL_EXPORT ORVO_CEvent* ApplyEventUnit();
ORVO_KERNEL_EXPORT bool PostEventMessage(ORVO_CEvent* unit, bool immediate);
ORVO_KERNEL_EXPORT bool ORVO_ReleaseEventUnit(unsigned handle);
ORVO_KERNEL_EXPORT unsigned ORVO_PeekEvent(unsigned immediateIndex = 0, unsigned normalIndex = 0);
ORVO_KERNEL_EXPORT ORVO_UEvent* ORVO_GetEvent(unsigned handle, bool remove);
ORVO_KERNEL_EXPORT ORVO_UEvent* ORVO_GetEvent(bool remove);
ORVO_KERNEL_EXPORT bool ORVO_RemoveEvent(unsigned handle);
ORVO_KERNEL_EXPORT bool ORVO_RemoveEvent();
ORVO_KERNEL_EXPORT void ORVO_RemoveAllEvent();
ORVO_KERNEL_EXPORT bool ORVO_CheckImmeEvent(unsigned handle);
ORVO_KERNEL_EXPORT bool ORVO_CheckEnabledEventType(unsigned kind);
ORVO_KERNEL_EXPORT void ORVO_SetEnabledEventType(unsigned kind, bool enabled);
// Counts of the queues and of the units in use (for hosts and tests).
ORVO_KERNEL_EXPORT unsigned ORVO_GetQueuedEventCnt(bool immediate);
ORVO_KERNEL_EXPORT unsigned ORVO_GetUsedEventUnitCnt();

// Removes and releases a dispatched event, named by its handle and record, when it is still
// queued; false when it is not (a handler removed it, or its unit went to another event).
ORVO_KERNEL_EXPORT bool KernelRemoveDispatchedEvent(unsigned handle, const ORVO_UEvent* record);

// User events go to the normal queue; a kind below 26 is refused.
ORVO_KERNEL_EXPORT bool ORVO_PostUserEvent(uint16_t kind, int32_t code, PyObject* object0, PyObject* object1,
                                           void* data1, void* data2);
ORVO_KERNEL_EXPORT bool ORVO_PostUserEventS(uint16_t kind, int32_t code, void* data1, void* data2);

// The event service of each logic frame.
ORVO_KERNEL_EXPORT void ProcessUserMsgList();

// The builders of the kernel's own producers; false when the event could not be posted.
ORVO_KERNEL_EXPORT bool PostFrameEvent();
ORVO_KERNEL_EXPORT bool PostWinActiveEvent(bool active);
ORVO_KERNEL_EXPORT bool PostAppActiveEvent(bool active);
ORVO_KERNEL_EXPORT bool PostWinSizeEvent(uint32_t sizeType, int32_t width, int32_t height);
ORVO_KERNEL_EXPORT bool PostWinMsgKeyEvent(uint32_t message, uint32_t virtualKey, bool mark);
ORVO_KERNEL_EXPORT bool PostWinMsgCharEvent(uint16_t character, bool mark);
ORVO_KERNEL_EXPORT bool PostImeEvent(uint32_t notification);
ORVO_KERNEL_EXPORT bool PostImeEventImme(uint32_t notification);

// Start (fatal when started already) and the end of the process's event state.
ORVO_KERNEL_EXPORT void InitEventSystem();
ORVO_KERNEL_EXPORT void TermEventSystem();
ORVO_KERNEL_EXPORT void KernelReleaseEventSystem();
