#pragma once

// The queue between the item reply handlers and the screens. A handler brings the account's
// inventory up to date at once and describes the outcome as an event string of "@"-separated
// fields ("type@field@...@attachment"); once per logic frame the task, run by the kernel as a
// frame task, splits every string queued when its run started, reads the fields back and calls
// the handler of every screen that shows the affected items, or of the running match.
//
// The attachment field names a copy of the reply's item object record that the queue keeps
// (types 0 and 16) by a number of its own, "00000000" for none: a string never carries an
// address. The copy is freed after its string was dispatched, whatever the receivers did.
// Strings pushed while a run is going are kept for the next run.

#include <cstdint>
#include <map>
#include <memory>

#include "Common/OrvoString.h"
#include "Common/OrvoStringUtil.h"
#include "data/ItemObject.h"
#include "kernel/scheduler.h"
#include "system/GameScreens.h"

inline constexpr int32_t kDeferredEventTypeCount = ITEMEVENT_DEFERRED_COUNT;

class CDeferredEventTask : public ORVO_CTask {
public:
    CDeferredEventTask();
    ~CDeferredEventTask() override;

    // The screens the events reach (null: none; the caller keeps them alive).
    void SetScreens(CItemScreens* screens) { m_pScreens = screens; }
    // Appends "@" and the attachment's number to the text, then queues a copy of it. The queue
    // takes the record (may be null). Returns the new count.
    size_t Push(OrvoString& text, std::unique_ptr<CItemObject> attachment = nullptr);
    unsigned Execute(unsigned handle, unsigned time, void* data) override;
    // Runs the queue once (what Execute does).
    void Run();

    size_t Count() const { return m_Queue.size(); }
    const OrvoString& At(size_t index) const { return m_Queue[index]; }
    size_t AttachmentCount() const { return m_Attachments.size(); }
    void RemoveAll();

private:
    void Dispatch(const OrvoStringVector& fields);

    CItemScreens* m_pScreens;
    OrvoStringVector m_Queue;
    std::map<uint32_t, std::unique_ptr<CItemObject>> m_Attachments;
    uint32_t m_NextAttachment;
};

// Writing an event string: the type and the fields with "@" between them.
class CDeferredEventText {
public:
    explicit CDeferredEventText(int32_t type);
    CDeferredEventText& Int(int64_t value);
    CDeferredEventText& UInt(uint32_t value);
    CDeferredEventText& Float(double value);
    OrvoString& Text() { return m_Text; }

private:
    OrvoString m_Text;
};
