#pragma once

// Event mailboxes: private, prioritised queues of events that one module keeps for another,
// outside the application's two queues. A mailbox comes from a fixed pool of 1024 and is named
// by a handle; it has priorities 0 up to its top priority (at most 19), each a first-in
// first-out queue of event units from the kernel's unit pool. A read yields the oldest event
// of the highest priority that holds one and remembers that priority; a delete removes the
// oldest event of the remembered priority. So the usual pattern is read, act, delete.
//
// An invalid handle (none, or no mailbox in use at all) is answered quietly; any other handle
// that names no mailbox in use is a fatal misuse. Running out of mailboxes or priority links
// is fatal; running out of event units makes a post answer false.

#include <cstdint>

#include "common/PoolList.h"
#include "kernel/event.h"

constexpr unsigned ORVO_MAX_EVT_MAILBOX_PRIORITY_NUM = 20;
constexpr unsigned ORVO_DEF_MAX_EVT_MAILBOX_PRIORITY = 2;
constexpr unsigned ORVO_EVT_MAILBOX_NUM = 1024;
constexpr unsigned ORVO_EVT_MAILBOX_LINK_NUM = 10240;

// The queue of one priority.
class ORVO_KERNEL_EXPORT CEventLink : public CBasePoolObject {
public:
    bool OnPoolCreate() override;
    void OnPoolDestroy() override;
    void OnPoolFree() override;

    void ReleaseAll();

    uint8_t m_nPriority = 0;
    CLinkList m_queue;
};

class ORVO_KERNEL_EXPORT CEventMailbox : public CBasePoolObject {
public:
    bool OnPoolCreate() override;
    void OnPoolDestroy() override;
    void OnPoolFree() override;

    // Releases every event; the mailbox stays set up.
    void ClearEvents();

    int8_t m_nTopPriority = -1;
    CEventLink* m_pLinks[ORVO_MAX_EVT_MAILBOX_PRIORITY_NUM] = {};
    uint32_t m_nEventCount = 0;
    int8_t m_nCursorPriority = -1;
};

ORVO_KERNEL_EXPORT unsigned ORVO_ApplyEventMailbox(uint8_t topPriority = ORVO_DEF_MAX_EVT_MAILBOX_PRIORITY);
ORVO_KERNEL_EXPORT bool ORVO_FreeEventMailbox(unsigned handle);
ORVO_KERNEL_EXPORT bool ORVO_IsValidEventMailbox(unsigned handle);
ORVO_KERNEL_EXPORT unsigned ORVO_GetAppliedEventMailboxCnt();
ORVO_KERNEL_EXPORT unsigned ORVO_GetMailboxEventCnt(unsigned handle);
ORVO_KERNEL_EXPORT bool ORVO_PostEventToMailbox(unsigned handle, uint8_t priority, const ORVO_UEvent* record);
ORVO_KERNEL_EXPORT bool ORVO_PostUserEventToMailbox(unsigned handle, uint8_t priority, uint16_t kind,
                                                    int32_t code, PyObject* object0, PyObject* object1,
                                                    void* data1, void* data2);
ORVO_KERNEL_EXPORT bool ORVO_PostUserEventToMailboxS(unsigned handle, uint8_t priority, uint16_t kind,
                                                     int32_t code, void* data1, void* data2);
ORVO_KERNEL_EXPORT ORVO_UEvent* ORVO_PeekMailboxEvent(unsigned handle);
ORVO_KERNEL_EXPORT bool ORVO_DelMailboxEvent(unsigned handle);
ORVO_KERNEL_EXPORT bool ORVO_ClearMailboxEvent(unsigned handle);

// Made by the event system's start; torn down at the end of the process.
void KernelInitMailboxSystem();
void KernelReleaseMailboxSystem();
