/*
 * Keeps mailboxes and their priority queues in two pools and serves the handle-based calls on
 * them. Applying a mailbox takes one queue per priority; a post appends a unit to one of those
 * queues, a peek picks the unit to read and sets the cursor, and a delete pops at the cursor.
 * m_nEventCount is the total over a mailbox's queues, so an append, a delete and a clear must each
 * keep it in step. Both pools must be initialised before a mailbox is applied.
 */
#include "kernel/mailbox.h"

namespace {

// Made on first use and never destroyed, so no exit order can tear them down after the event
// units they hold.
TCPoolObjectManager<CEventLink>& Links() {
    static TCPoolObjectManager<CEventLink>* links = new TCPoolObjectManager<CEventLink>;
    return *links;
}
TCPoolObjectManager<CEventMailbox>& Mailboxes() {
    static TCPoolObjectManager<CEventMailbox>* mailboxes = new TCPoolObjectManager<CEventMailbox>;
    return *mailboxes;
}

void ReleaseUnit(ORVO_CEvent* unit) {
    if (!ORVO_ReleaseEventUnit(unit->m_nUnitHandle)) ORVO_KERNEL_FATAL();
}

// The mailbox of a handle; null for an invalid handle, fatal for a foreign one.
CEventMailbox* MailboxOf(unsigned handle) {
    // While no mailbox is in use a stale handle just gets null; once another mailbox is in use,
    // the same handle reaches IsValidHandle and is fatal if rejected there.
    CLinkList* used = Mailboxes().GetUsedList();
    if (handle == ORVO_INVALID_INDEX_VALUE || used == nullptr || used->IsEmpty()) return nullptr;
    if (!used->IsValidHandle(handle)) ORVO_KERNEL_FATAL();
    return static_cast<CEventMailbox*>(used->GetValue(handle));
}

CEventLink* LinkOf(CEventMailbox* mailbox, uint8_t priority) {
    CEventLink* link = mailbox->m_pLinks[priority];
    if (link == nullptr) ORVO_KERNEL_FATAL();
    return link;
}

// A taken unit appended to a priority of the mailbox; null when no unit is free.
ORVO_CEvent* AppendUnit(CEventMailbox* mailbox, uint8_t priority) {
    // The callers have already checked the priority against m_nTopPriority; m_pLinks is indexed
    // here without a bound check. The unit is queued and counted before its event is filled in, so
    // a caller that gets a unit must fill it.
    CEventLink* link = LinkOf(mailbox, priority);
    ORVO_CEvent* unit = ApplyEventUnit();
    if (unit == nullptr) return nullptr;
    link->m_queue.PushBack(unit);
    ++mailbox->m_nEventCount;
    return unit;
}

// Both pool hooks come here, so a repeated call must do nothing: an m_nTopPriority of -1 marks a
// mailbox without links. Events are cleared first, because ClearEvents walks the links up to that
// priority.
void TakeDown(CEventMailbox* mailbox) {
    if (mailbox->m_nTopPriority < 0) return;
    mailbox->ClearEvents();
    for (CEventLink*& link : mailbox->m_pLinks) {
        if (link != nullptr) Links().Free(link);
        link = nullptr;
    }
    mailbox->m_nTopPriority = -1;
}

}  // namespace

// =============================================================================================
// Pooled objects

bool CEventLink::OnPoolCreate() {
    m_nPriority = 0;
    m_queue.Attach(GetLinkNodePool());
    return true;
}

// Leaves the mailbox's m_nEventCount alone, since a link does not know its mailbox; ClearEvents
// resets the count itself.
void CEventLink::ReleaseAll() {
    while (!m_queue.IsEmpty()) ReleaseUnit(static_cast<ORVO_CEvent*>(m_queue.PopFront()));
}

void CEventLink::OnPoolDestroy() {
    ReleaseAll();
}

void CEventLink::OnPoolFree() {
    m_nPriority = 0;
    ReleaseAll();
}

bool CEventMailbox::OnPoolCreate() {
    m_nTopPriority = -1;
    m_nCursorPriority = -1;
    return true;
}

void CEventMailbox::OnPoolDestroy() {
    TakeDown(this);
}

void CEventMailbox::OnPoolFree() {
    TakeDown(this);
}

void CEventMailbox::ClearEvents() {
    if (m_nEventCount != 0) {
        for (int p = 0; p <= m_nTopPriority; ++p)
            if (m_pLinks[p] != nullptr) m_pLinks[p]->ReleaseAll();
    }
    m_nEventCount = 0;
    // The remembered priority goes with the events, so a delete right after a clear answers false.
    m_nCursorPriority = -1;
}

// =============================================================================================
// Operations

unsigned ORVO_ApplyEventMailbox(uint8_t topPriority) {
    if (topPriority >= ORVO_MAX_EVT_MAILBOX_PRIORITY_NUM) return ORVO_INVALID_INDEX_VALUE;
    CEventMailbox* mailbox = Mailboxes().Apply();
    if (mailbox == nullptr) ORVO_KERNEL_FATAL();
    mailbox->m_nTopPriority = static_cast<int8_t>(topPriority);
    mailbox->m_nEventCount = 0;
    mailbox->m_nCursorPriority = -1;
    // Both ends are included: a top priority of 2 takes three links, for 0, 1 and 2. All 1024
    // mailboxes at that setting need 3072 of the 10240 links, but at top priority 19 each takes
    // 20, so 512 of them use up the pool.
    for (unsigned p = 0; p <= topPriority; ++p) {
        CEventLink* link = Links().Apply();
        if (link == nullptr) ORVO_KERNEL_FATAL();
        link->m_nPriority = static_cast<uint8_t>(p);
        mailbox->m_pLinks[p] = link;
    }
    return mailbox->GetPoolHandle();
}

bool ORVO_FreeEventMailbox(unsigned handle) {
    CEventMailbox* mailbox = MailboxOf(handle);
    return mailbox != nullptr && Mailboxes().Free(mailbox);
}

// Has no fatal path, unlike MailboxOf, so a handle that may be stale can be tested here first.
bool ORVO_IsValidEventMailbox(unsigned handle) {
    CLinkList* used = Mailboxes().GetUsedList();
    return handle != ORVO_INVALID_INDEX_VALUE && used != nullptr && used->IsValidHandle(handle);
}

unsigned ORVO_GetAppliedEventMailboxCnt() {
    CLinkList* used = Mailboxes().GetUsedList();
    return used != nullptr ? used->GetCount() : 0;
}

unsigned ORVO_GetMailboxEventCnt(unsigned handle) {
    CEventMailbox* mailbox = MailboxOf(handle);
    return mailbox != nullptr ? mailbox->m_nEventCount : 0;
}

bool ORVO_PostEventToMailbox(unsigned handle, uint8_t priority, const ORVO_UEvent* record) {
    CEventMailbox* mailbox = MailboxOf(handle);
    if (mailbox == nullptr || record == nullptr || priority > mailbox->m_nTopPriority) return false;
    ORVO_CEvent* unit = AppendUnit(mailbox, priority);
    if (unit == nullptr) return false;
    unit->evt = *record;
    // The assignment copies only the object pointers of a user event, so the queued copy counts
    // its own references to them.
    if (unit->evt.type >= E_BE_USER) unit->evt.user.IncPyObjectRef();
    return true;
}

bool ORVO_PostUserEventToMailbox(unsigned handle, uint8_t priority, uint16_t kind, int32_t code,
                                 PyObject* object0, PyObject* object1, void* data1, void* data2) {
    if (kind < E_BE_USER) return false;
    CEventMailbox* mailbox = MailboxOf(handle);
    if (mailbox == nullptr || priority > mailbox->m_nTopPriority) return false;
    ORVO_CEvent* unit = AppendUnit(mailbox, priority);
    if (unit == nullptr) return false;
    ORVO_CUserEvent& user = unit->evt.user;
    user.type = kind;
    user.code = code;
    // Kept as bare pointers: what they point to must outlive the event's stay in the mailbox.
    user.p_data1 = data1;
    user.p_data2 = data2;
    // The slots are nulled first so that SetPyObject never meets pointers left from an earlier use
    // of the unit.
    user.p_py_obj[0] = user.p_py_obj[1] = nullptr;
    user.SetPyObject(0, object0);
    user.SetPyObject(1, object1);
    return true;
}

bool ORVO_PostUserEventToMailboxS(unsigned handle, uint8_t priority, uint16_t kind, int32_t code, void* data1,
                                  void* data2) {
    return ORVO_PostUserEventToMailbox(handle, priority, kind, code, nullptr, nullptr, data1, data2);
}

ORVO_UEvent* ORVO_PeekMailboxEvent(unsigned handle) {
    CEventMailbox* mailbox = MailboxOf(handle);
    if (mailbox == nullptr || mailbox->m_nEventCount == 0) return nullptr;
    for (int p = mailbox->m_nTopPriority; p >= 0; --p) {
        CEventLink* link = LinkOf(mailbox, static_cast<uint8_t>(p));
        if (!link->m_queue.IsEmpty()) {
            // Remembering the priority ties the delete to this event. If the peek found it at
            // priority 0 and a priority 2 event is posted before the delete, the delete still pops
            // from 0.
            mailbox->m_nCursorPriority = static_cast<int8_t>(p);
            // Points into the queued unit, so the pointer must not be used after the event is
            // deleted or the mailbox is cleared or freed.
            return &static_cast<ORVO_CEvent*>(link->m_queue.GetHeadValue())->evt;
        }
    }
    ORVO_KERNEL_FATAL();
}

bool ORVO_DelMailboxEvent(unsigned handle) {
    CEventMailbox* mailbox = MailboxOf(handle);
    if (mailbox == nullptr || mailbox->m_nCursorPriority < 0 ||
        mailbox->m_nCursorPriority > mailbox->m_nTopPriority)
        return false;
    CEventLink* link = LinkOf(mailbox, static_cast<uint8_t>(mailbox->m_nCursorPriority));
    if (link->m_queue.IsEmpty() || mailbox->m_nEventCount == 0) ORVO_KERNEL_FATAL();
    ReleaseUnit(static_cast<ORVO_CEvent*>(link->m_queue.PopFront()));
    --mailbox->m_nEventCount;
    // Each delete needs a fresh peek; a second delete in a row answers false.
    mailbox->m_nCursorPriority = -1;
    return true;
}

bool ORVO_ClearMailboxEvent(unsigned handle) {
    CEventMailbox* mailbox = MailboxOf(handle);
    if (mailbox == nullptr) return false;
    mailbox->ClearEvents();
    return true;
}

// =============================================================================================
// Start and end

void KernelInitMailboxSystem() {
    CLinkNodePool* pool = GetLinkNodePool();
    if (!Links().Init(pool, ORVO_EVT_MAILBOX_LINK_NUM) || !Mailboxes().Init(pool, ORVO_EVT_MAILBOX_NUM))
        ORVO_KERNEL_FATAL();
}

void KernelReleaseMailboxSystem() {
    // Mailboxes go first, because taking one down hands its links back to the link pool.
    Mailboxes().Teardown();
    Links().Teardown();
}
