/*
 * Exercises the kernel's event mailboxes: applying for one gives a handle, posts put events into
 * it by priority, and a read followed by a delete takes them out again. Mailboxes and the links
 * behind their priorities come from limited pools, so the tests also run each pool dry. Script
 * objects carried by events are counted through the fixture's script host, which shows whether
 * references are given back when a mailbox is freed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/mailbox.h"

using kerneltest::CountingScriptHost;
using kerneltest::FatalCaught;

namespace {

class Mailboxes : public kerneltest::KernelTest {
protected:
    void SetUp() override { StartKernel(); }

    // Codes in the order read-and-delete yields them.
    std::vector<int> ReadAll(unsigned box) {
        std::vector<int> codes;
        // The delete needs the read before it, so the two stay paired; a null event ends the loop.
        while (ORVO_UEvent* event = ORVO_PeekMailboxEvent(box)) {
            codes.push_back(event->user.code);
            EXPECT_TRUE(ORVO_DelMailboxEvent(box));
        }
        return codes;
    }
};

TEST_F(Mailboxes, ReadsYieldTheOldestEventOfTheHighestPriority) {
    // The argument is the highest priority, so 0 to 2 are accepted and 3 is refused below.
    const unsigned box = ORVO_ApplyEventMailbox(2);
    ASSERT_TRUE(ORVO_IsValidEventMailbox(box));
    EXPECT_FALSE(ORVO_DelMailboxEvent(box));  // nothing read yet
    EXPECT_FALSE(ORVO_PostUserEventToMailboxS(box, 3, E_BE_USER, 0, nullptr, nullptr));
    EXPECT_FALSE(ORVO_PostUserEventToMailboxS(box, 0, E_BE_FRAME, 0, nullptr, nullptr));
    EXPECT_EQ(ORVO_GetMailboxEventCnt(box), 0u);

    ORVO_PostUserEventToMailboxS(box, 0, E_BE_USER, 'A', nullptr, nullptr);
    ORVO_PostUserEventToMailboxS(box, 2, E_BE_USER, 'B', nullptr, nullptr);
    ORVO_PostUserEventToMailboxS(box, 2, E_BE_USER, 'C', nullptr, nullptr);
    ASSERT_EQ(ORVO_PeekMailboxEvent(box)->user.code, 'B');
    // A post between the read and the delete does not change what the delete removes.
    ORVO_PostUserEventToMailboxS(box, 2, E_BE_USER, 'D', nullptr, nullptr);
    EXPECT_TRUE(ORVO_DelMailboxEvent(box));
    EXPECT_FALSE(ORVO_DelMailboxEvent(box));  // one delete per read
    // B is gone, so C comes before the later D of the same priority, and A with priority 0 comes
    // last.
    EXPECT_EQ(ReadAll(box), (std::vector<int>{'C', 'D', 'A'}));
    EXPECT_TRUE(ORVO_ClearMailboxEvent(box));
    EXPECT_TRUE(ORVO_FreeEventMailbox(box));
}

TEST_F(Mailboxes, CopiedRecordsAndFreedMailboxesKeepReferencesCounted) {
    PyObject* object = CountingScriptHost::Object(3);
    const unsigned box = ORVO_ApplyEventMailbox();
    ORVO_UEvent record{};
    record.user.type = E_BE_USER + 1;
    record.user.code = 5;
    record.user.p_py_obj[0] = object;
    ASSERT_TRUE(ORVO_PostEventToMailbox(box, 1, &record));
    ASSERT_TRUE(ORVO_PostUserEventToMailbox(box, 0, E_BE_USER, 6, object, object, nullptr, nullptr));
    // One reference from the copied record and two from the second post, which passes the object
    // twice.
    EXPECT_EQ(m_script.refs[object], 3);
    EXPECT_FALSE(ORVO_PostEventToMailbox(box, 1, nullptr));

    // A second mailbox stays in use so that asking for the freed one is fatal; once none is in
    // use, the same call just returns 0.
    const unsigned other = ORVO_ApplyEventMailbox(0);
    EXPECT_EQ(ORVO_GetAppliedEventMailboxCnt(), 2u);
    EXPECT_TRUE(ORVO_FreeEventMailbox(box));
    // Freeing the mailbox gives back the references of events nobody read.
    EXPECT_EQ(m_script.refs[object], 0);
    EXPECT_FALSE(ORVO_IsValidEventMailbox(box));
    EXPECT_THROW(ORVO_GetMailboxEventCnt(box), FatalCaught);  // a mailbox is in use, not this one
    EXPECT_TRUE(ORVO_FreeEventMailbox(other));
    EXPECT_EQ(ORVO_GetMailboxEventCnt(box), 0u);  // no mailbox in use: every handle is invalid
    EXPECT_EQ(ORVO_GetUsedEventUnitCnt(), 0u);
}

TEST_F(Mailboxes, PoolLimits) {
    // The highest priority allowed is 19; a refused request takes no mailbox from the pool.
    EXPECT_EQ(ORVO_ApplyEventMailbox(20), ORVO_INVALID_INDEX_VALUE);
    EXPECT_EQ(ORVO_GetAppliedEventMailboxCnt(), 0u);
    EXPECT_TRUE(ORVO_ClearMailboxEvent(ORVO_ApplyEventMailbox(19)));
    // 20 links each: the 10240 links run out at the 513th mailbox.
    for (unsigned i = 1; i < 512; ++i) ORVO_ApplyEventMailbox(19);
    // One mailbox from the clear above plus 511 from the loop, and 512 * 20 uses up all 10240
    // links.
    EXPECT_EQ(ORVO_GetAppliedEventMailboxCnt(), 512u);
    EXPECT_THROW(ORVO_ApplyEventMailbox(19), FatalCaught);
}

TEST_F(Mailboxes, TheThousandAndTwentyFifthMailboxIsFatal) {
    // Priority 0 alone needs few links, so here the mailboxes run out first.
    for (unsigned i = 0; i < ORVO_EVT_MAILBOX_NUM; ++i) ORVO_ApplyEventMailbox(0);
    EXPECT_THROW(ORVO_ApplyEventMailbox(0), FatalCaught);
}

}  // namespace
