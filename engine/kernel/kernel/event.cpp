#include "kernel/event.h"

#include "common/LinkList.h"
#include "common/Utility.h"
#include "kernel/Console.h"
#include "kernel/mailbox.h"

namespace {

constexpr uint32_t kNoUnit = 0xFFFFFFFFu;
// A handle is a unit's index with the count of times the unit was taken above it, so that the
// handle of an event gone refuses to name the next one its unit carries.
constexpr unsigned kIndexBits = 14;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerations = (0xFFFFFFFFu >> kIndexBits) - 1;  // the last would allow the invalid handle
static_assert(ORVO_EVENT_UNIT_NUM <= kIndexMask, "unit indexes fit below the generation");

// A queue of units, first in first out, linked through the units' indexes.
struct CUnitQueue {
    uint32_t head = kNoUnit;
    uint32_t tail = kNoUnit;
    unsigned count = 0;
};

// The units, their free ring and their queues keep to plain arrays of the kernel's own: posting
// and dispatching an event touch the unit and two words of links, and no list node. The record
// of them is set up before any code runs (no construction, no guard on each use) and is never
// destroyed, so the mailboxes that refer to it may outlive any exit order.
struct CEventSystem {
    bool enabled[ORVO_SYSTEM_BASIC_EVENT_NUM] = {};
    ORVO_CEvent* units = nullptr;
    // Per unit: the times it was taken, and its neighbours in its queue.
    uint32_t* generations = nullptr;
    uint32_t* prev = nullptr;
    uint32_t* next = nullptr;
    // The free units' indexes, front first: freeCount of them from freeFront on, wrapping. Units
    // come back to the end and are taken from the front, so they are reused last.
    uint32_t* freeRing = nullptr;
    unsigned freeFront = 0;
    unsigned freeCount = 0;
    CUnitQueue immediateQueue;
    CUnitQueue normalQueue;
    bool exhaustionReported = false;
};

CEventSystem g_events;

CEventSystem& Events() {
    return g_events;
}

// The posted event objects, waiting for their first service and for a later one.
struct CPostedObjects {
    CLinkList postedList;
    CLinkList waitingList;
};

// Never destroyed: the kernel lists that refer to it may outlive any exit order.
CPostedObjects& Posted() {
    static CPostedObjects* lists = new CPostedObjects;
    return *lists;
}

unsigned KindEntry(unsigned kind) {
    return kind > E_BE_USER ? static_cast<unsigned>(E_BE_USER) : kind;
}

uint32_t IndexOf(const ORVO_CEvent* unit) {
    return static_cast<uint32_t>(unit - Events().units);
}

// The unit of a handle in use; null for any other handle.
ORVO_CEvent* FindUnit(unsigned handle) {
    CEventSystem& events = Events();
    const uint32_t index = handle & kIndexMask;
    if (events.units == nullptr || index >= ORVO_EVENT_UNIT_NUM) return nullptr;
    ORVO_CEvent* unit = &events.units[index];
    return unit->m_nUnitHandle == handle ? unit : nullptr;
}

// The unit of a handle in use; any other handle is a fatal misuse.
ORVO_CEvent* UnitOf(unsigned handle) {
    if (Events().units == nullptr) ORVO_KERNEL_FATAL();
    ORVO_CEvent* unit = FindUnit(handle);
    if (unit == nullptr) ORVO_KERNEL_FATAL();
    return unit;
}

CUnitQueue& QueueOf(const ORVO_CEvent* unit) {
    return unit->m_bImmediate ? Events().immediateQueue : Events().normalQueue;
}

void Enqueue(ORVO_CEvent* unit, CUnitQueue& queue) {
    CEventSystem& events = Events();
    const uint32_t index = IndexOf(unit);
    events.prev[index] = queue.tail;
    events.next[index] = kNoUnit;
    if (queue.tail != kNoUnit)
        events.next[queue.tail] = index;
    else
        queue.head = index;
    queue.tail = index;
    ++queue.count;
    unit->m_nQueueLink = index;
}

void Unqueue(ORVO_CEvent* unit) {
    if (unit->m_nQueueLink == ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    CEventSystem& events = Events();
    CUnitQueue& queue = QueueOf(unit);
    const uint32_t index = IndexOf(unit);
    const uint32_t before = events.prev[index], after = events.next[index];
    if (before != kNoUnit)
        events.next[before] = after;
    else
        queue.head = after;
    if (after != kNoUnit)
        events.prev[after] = before;
    else
        queue.tail = before;
    --queue.count;
    unit->m_nQueueLink = ORVO_INVALID_INDEX_VALUE;
}

// The unit at a position of a queue; null past its end.
ORVO_CEvent* UnitAt(const CUnitQueue& queue, unsigned position) {
    if (position >= queue.count) return nullptr;
    CEventSystem& events = Events();
    uint32_t index = queue.head;
    for (unsigned i = 0; i < position; ++i) index = events.next[index];
    return &events.units[index];
}

// The head unit, the immediate queue first; null when both are empty.
ORVO_CEvent* HeadUnit() {
    CEventSystem& events = Events();
    const uint32_t index =
        events.immediateQueue.head != kNoUnit ? events.immediateQueue.head : events.normalQueue.head;
    return index != kNoUnit ? &events.units[index] : nullptr;
}

PyObject* NewRef(PyObject* object) {
    if (object != nullptr) KernelScriptHost().IncRef(object);
    return object;
}

}  // namespace

// =============================================================================================
// User member

bool ORVO_CUserEvent::SetPyObject(unsigned index, PyObject* object) {
    if (index > 1) return false;
    p_py_obj[index] = NewRef(object);
    return true;
}

PyObject* ORVO_CUserEvent::GetPyObject(unsigned index) const {
    if (index > 1 || p_py_obj[index] == nullptr) return KernelScriptHost().NewNoneRef();
    return NewRef(p_py_obj[index]);
}

void ORVO_CUserEvent::FreePyObject() {
    for (PyObject*& object : p_py_obj) {
        if (object != nullptr) KernelScriptHost().DecRef(object);
        object = nullptr;
    }
}

void ORVO_CUserEvent::IncPyObjectRef() {
    for (PyObject* object : p_py_obj) NewRef(object);
}

// =============================================================================================
// Units

ORVO_CEvent::ORVO_CEvent()
    : evt(),
      m_nUnitHandle(ORVO_INVALID_INDEX_VALUE),
      m_nQueueLink(ORVO_INVALID_INDEX_VALUE),
      m_bImmediate(false),
      m_bProcessed(false) {}

void ORVO_CEvent::Post() {
    m_bProcessed = false;
    Posted().postedList.PushBack(this);
}

// The kernel's exported operations run several times for each event; between themselves they
// call these, which the compiler may inline (a call to an exported function goes through the
// library's table).
namespace {

ORVO_CEvent* TakeUnit() {
    CEventSystem& events = Events();
    if (events.units == nullptr) ORVO_KERNEL_FATAL();
    if (events.freeCount == 0) {
        if (!events.exhaustionReported)
            ORVO_KERNEL_PRINT("ORVO: ApplyEventUnit - all %u event units are in use, events are dropped.\n",
                              ORVO_EVENT_UNIT_NUM);
        events.exhaustionReported = true;
        return nullptr;
    }
    const uint32_t index = events.freeRing[events.freeFront];
    if (++events.freeFront == ORVO_EVENT_UNIT_NUM) events.freeFront = 0;
    --events.freeCount;
    // A unit comes back only after every other free one, long after it was last touched: the
    // next one is fetched into the cache now.
    if (events.freeCount != 0) __builtin_prefetch(&events.units[events.freeRing[events.freeFront]], 1);
    ORVO_CEvent* unit = &events.units[index];
    if (unit->m_nUnitHandle != ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    uint32_t& generation = events.generations[index];
    generation = generation + 1 < kGenerations ? generation + 1 : 0;
    unit->m_nUnitHandle = generation << kIndexBits | index;
    return unit;
}

bool ReleaseUnit(ORVO_CEvent* unit) {
    if (unit->m_nQueueLink != ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    ORVO_CUserEvent& user = unit->evt.user;
    if (user.type >= E_BE_USER && (user.p_py_obj[0] != nullptr || user.p_py_obj[1] != nullptr))
        user.FreePyObject();
    unit->m_nUnitHandle = ORVO_INVALID_INDEX_VALUE;
    CEventSystem& events = Events();
    unsigned back = events.freeFront + events.freeCount;
    if (back >= ORVO_EVENT_UNIT_NUM) back -= ORVO_EVENT_UNIT_NUM;
    events.freeRing[back] = IndexOf(unit);
    ++events.freeCount;
    events.exhaustionReported = false;
    return true;
}

bool PostUnit(ORVO_CEvent* unit, bool immediate) {
    if (unit == nullptr) ORVO_KERNEL_FATAL();
    CEventSystem& events = Events();
    if (!events.enabled[KindEntry(unit->evt.type)]) return ReleaseUnit(unit);
    if (unit->m_nQueueLink != ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    unit->m_bImmediate = immediate;
    Enqueue(unit, immediate ? events.immediateQueue : events.normalQueue);
    return true;
}

// A unit for one of the kernel's builders, with its kind written.
ORVO_CEvent* BuilderUnit(uint16_t kind) {
    ORVO_CEvent* unit = TakeUnit();
    if (unit != nullptr) unit->evt.type = kind;
    return unit;
}

}  // namespace

ORVO_CEvent* ApplyEventUnit() {
    return TakeUnit();
}

bool PostEventMessage(ORVO_CEvent* unit, bool immediate) {
    return PostUnit(unit, immediate);
}

bool ORVO_ReleaseEventUnit(unsigned handle) {
    if (handle == ORVO_INVALID_INDEX_VALUE) return false;
    return ReleaseUnit(UnitOf(handle));
}

unsigned ORVO_PeekEvent(unsigned immediateIndex, unsigned normalIndex) {
    CEventSystem& events = Events();
    ORVO_CEvent* unit = UnitAt(events.immediateQueue, immediateIndex);
    if (unit == nullptr) unit = UnitAt(events.normalQueue, normalIndex);
    return unit != nullptr ? unit->m_nUnitHandle : ORVO_INVALID_INDEX_VALUE;
}

ORVO_UEvent* ORVO_GetEvent(unsigned handle, bool remove) {
    if (handle == ORVO_INVALID_INDEX_VALUE) return nullptr;
    ORVO_CEvent* unit = UnitOf(handle);
    if (remove) Unqueue(unit);
    return &unit->evt;
}

ORVO_UEvent* ORVO_GetEvent(bool remove) {
    ORVO_CEvent* unit = HeadUnit();
    if (unit == nullptr) return nullptr;
    if (remove) {
        Unqueue(unit);
        ReleaseUnit(unit);
    }
    return &unit->evt;
}

bool ORVO_RemoveEvent(unsigned handle) {
    if (handle == ORVO_INVALID_INDEX_VALUE) return false;
    Unqueue(UnitOf(handle));
    return true;
}

bool ORVO_RemoveEvent() {
    ORVO_CEvent* unit = HeadUnit();
    if (unit == nullptr) return false;
    Unqueue(unit);
    return ReleaseUnit(unit);
}

void ORVO_RemoveAllEvent() {
    while (ORVO_CEvent* unit = HeadUnit()) {
        Unqueue(unit);
        ReleaseUnit(unit);
    }
}

bool KernelRemoveDispatchedEvent(unsigned handle, const ORVO_UEvent* record) {
    ORVO_CEvent* unit = FindUnit(handle);
    if (unit == nullptr || &unit->evt != record || unit->m_nQueueLink == ORVO_INVALID_INDEX_VALUE)
        return false;
    Unqueue(unit);
    return ReleaseUnit(unit);
}

bool ORVO_CheckImmeEvent(unsigned handle) {
    if (handle == ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    return UnitOf(handle)->m_bImmediate;
}

bool ORVO_CheckEnabledEventType(unsigned kind) {
    return Events().enabled[KindEntry(kind)];
}

void ORVO_SetEnabledEventType(unsigned kind, bool enabled) {
    Events().enabled[KindEntry(kind)] = enabled;
}

unsigned ORVO_GetQueuedEventCnt(bool immediate) {
    return (immediate ? Events().immediateQueue : Events().normalQueue).count;
}

unsigned ORVO_GetUsedEventUnitCnt() {
    const CEventSystem& events = Events();
    return events.units != nullptr ? ORVO_EVENT_UNIT_NUM - events.freeCount : 0;
}

// =============================================================================================
// User events and posted objects

namespace {

bool PostUser(uint16_t kind, int32_t code, PyObject* object0, PyObject* object1, void* data1, void* data2) {
    if (kind < E_BE_USER) return false;
    ORVO_CEvent* unit = TakeUnit();
    if (unit == nullptr) return false;
    ORVO_CUserEvent& user = unit->evt.user;
    user.type = kind;
    user.code = code;
    user.p_data1 = data1;
    user.p_data2 = data2;
    user.p_py_obj[0] = NewRef(object0);
    user.p_py_obj[1] = NewRef(object1);
    PostUnit(unit, false);
    return true;
}

}  // namespace

bool ORVO_PostUserEvent(uint16_t kind, int32_t code, PyObject* object0, PyObject* object1, void* data1,
                        void* data2) {
    return PostUser(kind, code, object0, object1, data1, data2);
}

bool ORVO_PostUserEventS(uint16_t kind, int32_t code, void* data1, void* data2) {
    return PostUser(kind, code, nullptr, nullptr, data1, data2);
}

void ProcessUserMsgList() {
    CPostedObjects& events = Posted();
    CLinkNode* node = events.waitingList.First();
    while (node != nullptr) {
        ORVO_CEvent* object = static_cast<ORVO_CEvent*>(node->GetValue());
        if (object == nullptr) ORVO_KERNEL_FATAL();
        if (object->OnEvent() != 0) {
            object->m_bProcessed = true;
            node = events.waitingList.Erase(node, false);
        } else {
            node = events.waitingList.Next();
        }
    }
    while (!events.postedList.IsEmpty()) {
        ORVO_CEvent* object = static_cast<ORVO_CEvent*>(events.postedList.PopFront());
        if (object == nullptr) ORVO_KERNEL_FATAL();
        if (object->OnEvent() != 0)
            object->m_bProcessed = true;
        else
            events.waitingList.PushBack(object);
    }
}

// =============================================================================================
// Builders

bool PostFrameEvent() {
    ORVO_CEvent* unit = BuilderUnit(E_BE_FRAME);
    return unit != nullptr && PostUnit(unit, true);
}

bool PostWinActiveEvent(bool active) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_WIN_ACTIVE);
    if (unit == nullptr) return false;
    unit->evt.active.b_active = active;
    return PostUnit(unit, true);
}

bool PostAppActiveEvent(bool active) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_APP_ACTIVE);
    if (unit == nullptr) return false;
    unit->evt.active.b_active = active;
    return PostUnit(unit, true);
}

bool PostWinSizeEvent(uint32_t sizeType, int32_t width, int32_t height) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_WIN_SIZE);
    if (unit == nullptr) return false;
    unit->evt.wsize.attr = sizeType;
    unit->evt.wsize.client_width = width;
    unit->evt.wsize.client_height = height;
    return PostUnit(unit, true);
}

bool PostWinMsgKeyEvent(uint32_t message, uint32_t virtualKey, bool mark) {
    const uint32_t kKeyDown = 256, kKeyUp = 257;
    if (message != kKeyDown && message != kKeyUp) return false;
    uint8_t scanCode = 0;
    switch (virtualKey) {
        case 0x0D:
            scanCode = 28;
            break;
        case 0x25:
            scanCode = 203;
            break;
        case 0x26:
            scanCode = 200;
            break;
        case 0x27:
            scanCode = 205;
            break;
        case 0x28:
            scanCode = 208;
            break;
        default:
            ORVO_KERNEL_PRINT("ORVO: PostWinMsgKeyEvent - can't process v-key[0x%X].\n", virtualKey);
            break;
    }
    ORVO_CEvent* unit = BuilderUnit(message == kKeyDown ? E_BE_KB_DOWN : E_BE_KB_UP);
    if (unit == nullptr) return false;
    unit->evt.key.scan_code = scanCode;
    unit->evt.key.orvo_mod = KernelInput().GetModifiers() | (mark ? ORVO_MOD_WINDOW_MESSAGE : 0);
    return PostUnit(unit, true);
}

bool PostWinMsgCharEvent(uint16_t character, bool mark) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_K_CHAR);
    if (unit == nullptr) return false;
    unit->evt.key.unicode = character;
    unit->evt.key.orvo_mod = KernelInput().GetModifiers() | (mark ? ORVO_MOD_WINDOW_MESSAGE : 0);
    return PostUnit(unit, true);
}

bool PostImeEvent(uint32_t notification) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_IME);
    bool posted = false;
    if (unit != nullptr) {
        unit->evt.ime.msg = notification;
        posted = PostUnit(unit, false);
    }
    return PostImeEventImme(notification) && posted;
}

bool PostImeEventImme(uint32_t notification) {
    if (notification >= E_IME_START_COMPOSITION_I) ORVO_KERNEL_FATAL();
    ORVO_CEvent* unit = BuilderUnit(E_BE_IME);
    if (unit == nullptr) return false;
    unit->evt.ime.msg = notification + E_IME_START_COMPOSITION_I;
    return PostUnit(unit, true);
}

// =============================================================================================
// Start and end

void InitEventSystem() {
    CEventSystem& events = Events();
    for (bool& entry : events.enabled) entry = true;
    if (events.units != nullptr) ORVO_KERNEL_FATAL();
    CLinkNodePool* nodes = GetLinkNodePool();
    if (nodes == nullptr) ORVO_KERNEL_FATAL();
    events.units = KernelNewArray<ORVO_CEvent>(ORVO_EVENT_UNIT_NUM);
    events.generations = KernelNewArray<uint32_t>(ORVO_EVENT_UNIT_NUM);
    events.prev = KernelNewArray<uint32_t>(ORVO_EVENT_UNIT_NUM);
    events.next = KernelNewArray<uint32_t>(ORVO_EVENT_UNIT_NUM);
    events.freeRing = KernelNewArray<uint32_t>(ORVO_EVENT_UNIT_NUM);
    for (uint32_t i = 0; i < ORVO_EVENT_UNIT_NUM; ++i) events.freeRing[i] = i;
    events.freeFront = 0;
    events.freeCount = ORVO_EVENT_UNIT_NUM;
    events.normalQueue = CUnitQueue();
    events.immediateQueue = CUnitQueue();
    Posted().postedList.Attach(nodes);
    Posted().waitingList.Attach(nodes);
    events.exhaustionReported = false;
    KernelInitMailboxSystem();
}

// The units, queues and pools live until the process ends.
void TermEventSystem() {}

void KernelReleaseEventSystem() {
    CEventSystem& events = Events();
    KernelReleaseMailboxSystem();
    if (events.units == nullptr) return;
    ORVO_RemoveAllEvent();
    Posted().postedList.Clear();
    Posted().waitingList.Clear();
    KernelDeleteArray(events.units, ORVO_EVENT_UNIT_NUM);
    events.units = nullptr;
    for (uint32_t** array : {&events.generations, &events.prev, &events.next, &events.freeRing}) {
        KernelDeleteArray(*array, ORVO_EVENT_UNIT_NUM);
        *array = nullptr;
    }
    events.freeCount = 0;
}
