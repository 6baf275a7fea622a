#include "kernel/event.h"

#include "common/PoolList.h"
#include "common/Utility.h"
#include "kernel/Console.h"
#include "kernel/mailbox.h"

namespace {

struct CEventSystem {
    bool enabled[ORVO_SYSTEM_BASIC_EVENT_NUM];
    ORVO_CEvent* units = nullptr;
    TCPoolList<ORVO_CEvent>* pool = nullptr;
    CLinkList immediateQueue;
    CLinkList normalQueue;
    CLinkList postedList;
    CLinkList waitingList;
    bool exhaustionReported = false;
};

// Never destroyed: the mailboxes and kernel lists that refer to it may outlive any exit order.
CEventSystem& Events() {
    static CEventSystem* system = new CEventSystem;
    return *system;
}

unsigned KindEntry(unsigned kind) {
    return kind > E_BE_USER ? static_cast<unsigned>(E_BE_USER) : kind;
}

// The unit of a handle in use; any other handle is a fatal misuse.
ORVO_CEvent* UnitOf(unsigned handle) {
    CEventSystem& events = Events();
    if (events.pool == nullptr) ORVO_KERNEL_FATAL();
    CLinkList* used = events.pool->GetUsedList();
    if (!used->IsValidHandle(handle)) ORVO_KERNEL_FATAL();
    return static_cast<ORVO_CEvent*>(used->GetValue(handle));
}

CLinkList& QueueOf(const ORVO_CEvent* unit) {
    return unit->m_bImmediate ? Events().immediateQueue : Events().normalQueue;
}

void Unqueue(ORVO_CEvent* unit) {
    if (unit->m_nQueueLink == ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    QueueOf(unit).EraseAt(unit->m_nQueueLink, false);
    unit->m_nQueueLink = ORVO_INVALID_INDEX_VALUE;
}

// The head unit, the immediate queue first; null when both are empty.
ORVO_CEvent* HeadUnit() {
    CEventSystem& events = Events();
    if (!events.immediateQueue.IsEmpty())
        return static_cast<ORVO_CEvent*>(events.immediateQueue.GetHeadValue());
    return static_cast<ORVO_CEvent*>(events.normalQueue.GetHeadValue());
}

PyObject* NewRef(PyObject* object) {
    if (object != nullptr) KernelScriptHost().IncRef(object);
    return object;
}

// A unit for one of the kernel's builders, with its kind written.
ORVO_CEvent* BuilderUnit(uint16_t kind) {
    ORVO_CEvent* unit = ApplyEventUnit();
    if (unit != nullptr) unit->evt.type = kind;
    return unit;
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
    Events().postedList.PushBack(this);
}

ORVO_CEvent* ApplyEventUnit() {
    CEventSystem& events = Events();
    if (events.pool == nullptr) ORVO_KERNEL_FATAL();
    unsigned handle = ORVO_INVALID_INDEX_VALUE;
    CLinkNode* node = events.pool->Acquire(&handle);
    if (node == nullptr) {
        if (!events.exhaustionReported)
            ORVO_KERNEL_PRINT("ORVO: ApplyEventUnit - all %u event units are in use, events are dropped.\n",
                              ORVO_EVENT_UNIT_NUM);
        events.exhaustionReported = true;
        return nullptr;
    }
    ORVO_CEvent* unit = static_cast<ORVO_CEvent*>(node->GetValue());
    if (unit->m_nUnitHandle != ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    unit->m_nUnitHandle = handle;
    return unit;
}

bool PostEventMessage(ORVO_CEvent* unit, bool immediate) {
    if (unit == nullptr) ORVO_KERNEL_FATAL();
    CEventSystem& events = Events();
    if (!events.enabled[KindEntry(unit->evt.type)]) return ORVO_ReleaseEventUnit(unit->m_nUnitHandle);
    if (unit->m_nQueueLink != ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    unit->m_bImmediate = immediate;
    (immediate ? events.immediateQueue : events.normalQueue).PushBack(unit, &unit->m_nQueueLink);
    return true;
}

bool ORVO_ReleaseEventUnit(unsigned handle) {
    if (handle == ORVO_INVALID_INDEX_VALUE) return false;
    ORVO_CEvent* unit = UnitOf(handle);
    if (unit->m_nQueueLink != ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
    if (unit->evt.type >= E_BE_USER) unit->evt.user.FreePyObject();
    unit->m_nUnitHandle = ORVO_INVALID_INDEX_VALUE;
    Events().pool->Release(handle);
    Events().exhaustionReported = false;
    return true;
}

unsigned ORVO_PeekEvent(unsigned immediateIndex, unsigned normalIndex) {
    CEventSystem& events = Events();
    CLinkList* queue = nullptr;
    unsigned index = 0;
    if (events.immediateQueue.GetCount() > immediateIndex) {
        queue = &events.immediateQueue;
        index = immediateIndex;
    } else if (events.normalQueue.GetCount() > normalIndex) {
        queue = &events.normalQueue;
        index = normalIndex;
    }
    if (queue == nullptr) return ORVO_INVALID_INDEX_VALUE;
    return static_cast<ORVO_CEvent*>(queue->GetAt(index))->m_nUnitHandle;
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
        ORVO_ReleaseEventUnit(unit->m_nUnitHandle);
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
    return ORVO_ReleaseEventUnit(unit->m_nUnitHandle);
}

void ORVO_RemoveAllEvent() {
    while (ORVO_RemoveEvent()) {
    }
}

bool KernelRemoveDispatchedEvent(unsigned handle, const ORVO_UEvent* record) {
    TCPoolList<ORVO_CEvent>* pool = Events().pool;
    if (pool == nullptr || !pool->GetUsedList()->IsValidHandle(handle)) return false;
    ORVO_CEvent* unit = UnitOf(handle);
    if (&unit->evt != record || unit->m_nQueueLink == ORVO_INVALID_INDEX_VALUE) return false;
    Unqueue(unit);
    return ORVO_ReleaseEventUnit(handle);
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
    return (immediate ? Events().immediateQueue : Events().normalQueue).GetCount();
}

unsigned ORVO_GetUsedEventUnitCnt() {
    TCPoolList<ORVO_CEvent>* pool = Events().pool;
    return pool != nullptr ? pool->GetUsedList()->GetCount() : 0;
}

// =============================================================================================
// User events and posted objects

bool ORVO_PostUserEvent(uint16_t kind, int32_t code, PyObject* object0, PyObject* object1, void* data1,
                        void* data2) {
    if (kind < E_BE_USER) return false;
    ORVO_CEvent* unit = ApplyEventUnit();
    if (unit == nullptr) return false;
    ORVO_CUserEvent& user = unit->evt.user;
    user.type = kind;
    user.code = code;
    user.p_data1 = data1;
    user.p_data2 = data2;
    user.p_py_obj[0] = NewRef(object0);
    user.p_py_obj[1] = NewRef(object1);
    PostEventMessage(unit, false);
    return true;
}

bool ORVO_PostUserEventS(uint16_t kind, int32_t code, void* data1, void* data2) {
    return ORVO_PostUserEvent(kind, code, nullptr, nullptr, data1, data2);
}

void ProcessUserMsgList() {
    CEventSystem& events = Events();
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
    return unit != nullptr && PostEventMessage(unit, true);
}

bool PostWinActiveEvent(bool active) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_WIN_ACTIVE);
    if (unit == nullptr) return false;
    unit->evt.active.b_active = active;
    return PostEventMessage(unit, true);
}

bool PostAppActiveEvent(bool active) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_APP_ACTIVE);
    if (unit == nullptr) return false;
    unit->evt.active.b_active = active;
    return PostEventMessage(unit, true);
}

bool PostWinSizeEvent(uint32_t sizeType, int32_t width, int32_t height) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_WIN_SIZE);
    if (unit == nullptr) return false;
    unit->evt.wsize.attr = sizeType;
    unit->evt.wsize.client_width = width;
    unit->evt.wsize.client_height = height;
    return PostEventMessage(unit, true);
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
    return PostEventMessage(unit, true);
}

bool PostWinMsgCharEvent(uint16_t character, bool mark) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_K_CHAR);
    if (unit == nullptr) return false;
    unit->evt.key.unicode = character;
    unit->evt.key.orvo_mod = KernelInput().GetModifiers() | (mark ? ORVO_MOD_WINDOW_MESSAGE : 0);
    return PostEventMessage(unit, true);
}

bool PostImeEvent(uint32_t notification) {
    ORVO_CEvent* unit = BuilderUnit(E_BE_IME);
    bool posted = false;
    if (unit != nullptr) {
        unit->evt.ime.msg = notification;
        posted = PostEventMessage(unit, false);
    }
    return PostImeEventImme(notification) && posted;
}

bool PostImeEventImme(uint32_t notification) {
    if (notification >= E_IME_START_COMPOSITION_I) ORVO_KERNEL_FATAL();
    ORVO_CEvent* unit = BuilderUnit(E_BE_IME);
    if (unit == nullptr) return false;
    unit->evt.ime.msg = notification + E_IME_START_COMPOSITION_I;
    return PostEventMessage(unit, true);
}

// =============================================================================================
// Start and end

void InitEventSystem() {
    CEventSystem& events = Events();
    for (bool& entry : events.enabled) entry = true;
    if (events.units != nullptr || events.pool != nullptr) ORVO_KERNEL_FATAL();
    CLinkNodePool* nodes = GetLinkNodePool();
    if (nodes == nullptr) ORVO_KERNEL_FATAL();
    events.units = KernelNewArray<ORVO_CEvent>(ORVO_EVENT_UNIT_NUM);
    events.pool = new TCPoolList<ORVO_CEvent>(nodes);
    if (events.pool == nullptr || !events.pool->Register(events.units, ORVO_EVENT_UNIT_NUM))
        ORVO_KERNEL_FATAL();
    events.normalQueue.Attach(nodes);
    events.immediateQueue.Attach(nodes);
    events.postedList.Attach(nodes);
    events.waitingList.Attach(nodes);
    events.exhaustionReported = false;
    KernelInitMailboxSystem();
}

// The units, queues and pools live until the process ends.
void TermEventSystem() {}

void KernelReleaseEventSystem() {
    CEventSystem& events = Events();
    KernelReleaseMailboxSystem();
    if (events.pool != nullptr) {
        ORVO_RemoveAllEvent();
        events.postedList.Clear();
        events.waitingList.Clear();
        events.pool->Detach();
        delete events.pool;
        events.pool = nullptr;
    }
    KernelDeleteArray(events.units, ORVO_EVENT_UNIT_NUM);
    events.units = nullptr;
}
