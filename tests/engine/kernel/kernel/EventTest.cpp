/*
 * Checks the kernel's event queues. A poster takes a unit from a fixed stock, fills in its event
 * and puts it on the immediate or the normal queue; readers empty the immediate one first. Reading
 * with removal but no handle also releases the unit, whereas a unit removed by its handle stays
 * taken until it is released. Released units go to the end of the stock, and their old handles are
 * refused from then on. The last test covers a separate path, objects that are posted themselves
 * and asked at each service until they report that they are done.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/event.h"

using kerneltest::CountingScriptHost;
using kerneltest::FatalCaught;

namespace {

class Events : public kerneltest::KernelTest {
protected:
    void SetUp() override { StartKernel(); }

    // Posts a bare event of the given kind and returns its unit's handle, which the handle-taking
    // calls need.
    unsigned PostKind(uint16_t kind, bool immediate) {
        ORVO_CEvent* unit = ApplyEventUnit();
        unit->evt.type = kind;
        EXPECT_TRUE(PostEventMessage(unit, immediate));
        return unit->m_nUnitHandle;
    }
    // Kinds in the order the argument-less reads take them.
    std::vector<unsigned> Drain() {
        // Each read removes the head and releases its unit, yet the record stays readable until
        // the unit is used again, so the kind is noted at once.
        std::vector<unsigned> kinds;
        while (ORVO_UEvent* event = ORVO_GetEvent(true)) kinds.push_back(event->type);
        return kinds;
    }
};

TEST_F(Events, EmptyQueuesAnswerQuietly) {
    EXPECT_EQ(ORVO_PeekEvent(0, 0), ORVO_INVALID_INDEX_VALUE);
    EXPECT_EQ(ORVO_GetEvent(false), nullptr);
    EXPECT_FALSE(ORVO_RemoveEvent());
    EXPECT_EQ(ORVO_GetEvent(ORVO_INVALID_INDEX_VALUE, false), nullptr);
    EXPECT_FALSE(ORVO_ReleaseEventUnit(ORVO_INVALID_INDEX_VALUE));
    // Unlike the reads and the release above, this check does not accept the invalid handle
    // quietly.
    EXPECT_THROW(ORVO_CheckImmeEvent(ORVO_INVALID_INDEX_VALUE), FatalCaught);
}

TEST_F(Events, ImmediateEventsGoFirstAndPeekIndexesSkipEvents) {
    const unsigned normal = PostKind(E_BE_USER + 1, false);
    const unsigned firstImmediate = PostKind(E_BE_FRAME, true);
    PostKind(E_BE_WIN_ACTIVE, true);
    EXPECT_EQ(ORVO_PeekEvent(0, 0), firstImmediate);
    // The first argument skips events across both queues, immediate ones first: past the two
    // immediate events comes the normal one. Skipping one more through the second argument finds
    // nothing.
    EXPECT_EQ(ORVO_PeekEvent(2, 0), normal);
    EXPECT_EQ(ORVO_PeekEvent(2, 1), ORVO_INVALID_INDEX_VALUE);
    EXPECT_TRUE(ORVO_CheckImmeEvent(firstImmediate));
    EXPECT_FALSE(ORVO_CheckImmeEvent(normal));
    EXPECT_EQ(Drain(), (std::vector<unsigned>{E_BE_FRAME, E_BE_WIN_ACTIVE, E_BE_USER + 1}));
    EXPECT_EQ(ORVO_GetUsedEventUnitCnt(), 0u);
}

TEST_F(Events, AUnitTakenOutOfItsQueueStaysTakenUntilReleased) {
    const unsigned handle = PostKind(E_BE_FRAME, false);
    EXPECT_THROW(ORVO_ReleaseEventUnit(handle), FatalCaught);  // still queued
    // Removal by handle only takes the unit off its queue. Releasing it is a separate step,
    // refused while the unit is queued.
    ASSERT_NE(ORVO_GetEvent(handle, true), nullptr);
    EXPECT_EQ(ORVO_GetQueuedEventCnt(false), 0u);
    EXPECT_THROW(ORVO_RemoveEvent(handle), FatalCaught);  // in no queue now
    EXPECT_TRUE(ORVO_ReleaseEventUnit(handle));
    EXPECT_THROW(ORVO_GetEvent(handle, false), FatalCaught);  // no longer a taken unit
}

TEST_F(Events, ReleasedUnitsAreReusedLast) {
    ORVO_CEvent* first = ApplyEventUnit();
    ORVO_CEvent* second = ApplyEventUnit();
    ORVO_ReleaseEventUnit(first->m_nUnitHandle);
    ORVO_CEvent* third = ApplyEventUnit();
    // The stock still has units that were never used, and they come before the one just released.
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    ORVO_ReleaseEventUnit(second->m_nUnitHandle);
    ORVO_ReleaseEventUnit(third->m_nUnitHandle);
}

// The handle of a released event is refused also once its unit carries another event, and so
// is a handle that names no unit at all.
TEST_F(Events, HandlesOfReleasedEventsAndStrangersAreRefused) {
    const unsigned old = PostKind(E_BE_FRAME, false);
    const ORVO_UEvent* record = ORVO_GetEvent(true);  // removed and released: its unit goes last
    std::vector<ORVO_CEvent*> others;
    // Takes every unit but one. The one left is the unit released above, as it went to the end, so
    // the next post has to use it.
    for (unsigned i = 0; i + 1 < ORVO_EVENT_UNIT_NUM; ++i) others.push_back(ApplyEventUnit());
    const unsigned renewed = PostKind(E_BE_USER, false);
    for (ORVO_CEvent* unit : others) ORVO_ReleaseEventUnit(unit->m_nUnitHandle);
    ASSERT_EQ(ORVO_GetEvent(renewed, false), record);  // the old event's unit
    // The same unit, but a new handle: a handle therefore says more than which unit it is, and
    // that is how an old one is recognised.
    EXPECT_NE(renewed, old);
    // Besides the old handle these are its neighbour, the live handle with its top bit flipped,
    // and two numbers that belong to no event.
    for (const unsigned stranger :
         {old, old + 1, renewed ^ 0x80000000u, ORVO_INVALID_INDEX_VALUE - 1, 0x3FFFu}) {
        EXPECT_THROW(ORVO_GetEvent(stranger, false), FatalCaught) << stranger;
        EXPECT_THROW(ORVO_RemoveEvent(stranger), FatalCaught) << stranger;
        // This call answers false where the others are fatal, even though the record passed is
        // that of the event now in the unit.
        EXPECT_FALSE(KernelRemoveDispatchedEvent(stranger, record)) << stranger;
    }
    // None of the refused calls has touched the event that is really queued.
    EXPECT_EQ(ORVO_GetEvent(renewed, false)->type, E_BE_USER);
    EXPECT_TRUE(ORVO_RemoveEvent());
    EXPECT_EQ(ORVO_GetUsedEventUnitCnt(), 0u);
}

TEST_F(Events, ARemovedHeadStaysReadableWithoutItsReferences) {
    PyObject* object = CountingScriptHost::Object(1);
    ASSERT_TRUE(ORVO_PostUserEvent(E_BE_USER + 4, 99, object, nullptr, &m_script, nullptr));
    // The queued event holds a reference of its own, so the object lives at least until the event
    // is read.
    EXPECT_EQ(m_script.refs[object], 1);
    ORVO_UEvent* event = ORVO_GetEvent(true);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->user.code, 99);
    EXPECT_EQ(event->user.p_data1, &m_script);
    EXPECT_EQ(m_script.refs[object], 0);
    // The reference is already given back, so the pointer is cleared and a reader cannot use an
    // object that may be gone.
    EXPECT_EQ(event->user.p_py_obj[0], nullptr);

    EXPECT_FALSE(ORVO_PostUserEventS(E_BE_SYS_DEBUG, 0, nullptr, nullptr));  // not a user kind
}

TEST_F(Events, DisabledKindsAreDroppedAtOnce) {
    ORVO_SetEnabledEventType(300, false);  // entry 26 governs every user kind
    EXPECT_FALSE(ORVO_CheckEnabledEventType(E_BE_USER));
    PyObject* object = CountingScriptHost::Object(2);
    // Dropping counts as success for the poster. The object is passed twice, and neither use may
    // leave a reference behind.
    EXPECT_TRUE(ORVO_PostUserEvent(300, 0, object, object, nullptr, nullptr));
    EXPECT_EQ(m_script.refs[object], 0);
    EXPECT_EQ(ORVO_GetQueuedEventCnt(false), 0u);
    EXPECT_EQ(ORVO_GetUsedEventUnitCnt(), 0u);

    ORVO_SetEnabledEventType(E_BE_FRAME, false);
    EXPECT_TRUE(PostFrameEvent());  // posting succeeded: the unit went straight back
    EXPECT_EQ(ORVO_GetQueuedEventCnt(true), 0u);
    EXPECT_TRUE(ORVO_CheckEnabledEventType(E_BE_WIN_SIZE));
}

TEST_F(Events, ExhaustedUnitsAreReportedAndThePostersGoOn) {
    std::vector<ORVO_CEvent*> taken;
    for (unsigned i = 0; i < ORVO_EVENT_UNIT_NUM; ++i) taken.push_back(ApplyEventUnit());
    ASSERT_NE(taken.back(), nullptr);
    EXPECT_EQ(ApplyEventUnit(), nullptr);
    EXPECT_TRUE(m_reports.Contains("ORVO: ApplyEventUnit - all 10240 event units are in use"));
    EXPECT_FALSE(PostFrameEvent());
    EXPECT_FALSE(ORVO_PostUserEventS(E_BE_USER, 0, nullptr, nullptr));
    EXPECT_FALSE(PostImeEvent(E_IME_START_COMPOSITION));

    // One returned unit is enough for posting to work again.
    ORVO_ReleaseEventUnit(taken.back()->m_nUnitHandle);
    EXPECT_TRUE(PostFrameEvent());
    // Stops before the last entry, because that unit was released above and may now carry the
    // frame event.
    for (size_t i = 0; i + 1 < taken.size(); ++i) ORVO_ReleaseEventUnit(taken[i]->m_nUnitHandle);
}

TEST_F(Events, BuildersFillTheirFields) {
    // One call posts two events, an immediate one with the "_I" message and a normal one with the
    // plain message.
    EXPECT_TRUE(PostImeEvent(E_IME_COMPOSITION_CUR_STR));
    ORVO_UEvent* immediate = ORVO_GetEvent(ORVO_PeekEvent(0, 0), false);
    EXPECT_EQ(immediate->ime.msg, E_IME_COMPOSITION_CUR_STR_I);
    EXPECT_EQ(ORVO_GetEvent(ORVO_PeekEvent(1, 0), false)->ime.msg, E_IME_COMPOSITION_CUR_STR);
    EXPECT_THROW(PostImeEventImme(5), FatalCaught);
    ORVO_RemoveAllEvent();

    EXPECT_TRUE(PostWinMsgKeyEvent(256, 0x0D, true));
    // A key without a known scan code is still posted, with scan code 0, and reported. 258 is
    // neither of the two messages taken here, so nothing is posted for it.
    EXPECT_TRUE(PostWinMsgKeyEvent(257, 0x1B, false));
    EXPECT_FALSE(PostWinMsgKeyEvent(258, 0x0D, false));
    EXPECT_TRUE(m_reports.Contains("ORVO: PostWinMsgKeyEvent - can't process v-key[0x1B].\n"));
    ORVO_UEvent* down = ORVO_GetEvent(ORVO_PeekEvent(0, 0), false);
    EXPECT_EQ(down->type, E_BE_KB_DOWN);
    EXPECT_EQ(down->key.scan_code, 28);
    EXPECT_EQ(down->key.orvo_mod, ORVO_MOD_WINDOW_MESSAGE);
    ORVO_UEvent* up = ORVO_GetEvent(ORVO_PeekEvent(1, 0), false);
    EXPECT_EQ(up->type, E_BE_KB_UP);
    EXPECT_EQ(up->key.scan_code, 0);
    ORVO_RemoveAllEvent();

    EXPECT_TRUE(PostWinSizeEvent(2, 640, 480));
    ORVO_UEvent* size = ORVO_GetEvent(false);
    EXPECT_EQ(size->wsize.attr, 2u);
    EXPECT_EQ(size->wsize.client_width, 640);
    EXPECT_EQ(size->wsize.client_height, 480);
}

// Reports done from its untilCall-th call on and writes its id to a shared log, which shows the
// order in which objects were asked.
class Posted : public ORVO_CEvent {
public:
    explicit Posted(unsigned untilCall, std::vector<int>* log, int id)
        : m_untilCall(untilCall), m_log(log), m_id(id) {}
    unsigned OnEvent() override {
        m_log->push_back(m_id);
        return ++calls >= m_untilCall ? 1 : 0;
    }
    unsigned calls = 0;

private:
    unsigned m_untilCall;
    std::vector<int>* m_log;
    int m_id;
};

TEST_F(Events, PostedObjectsAreAskedEveryServiceUntilDone) {
    std::vector<int> log;
    Posted slow(4, &log, 1);
    Posted quick(1, &log, 2);
    slow.Post();
    for (int service = 0; service < 3; ++service) {
        // Joins before the second service, where slow is asked first and quick second. Quick is
        // done at once, so the log reads 1, then 1 2, then 1, then 1.
        if (service == 1) quick.Post();
        ProcessUserMsgList();
        EXPECT_FALSE(slow.IsProcessedUserEvt());
    }
    ProcessUserMsgList();
    EXPECT_TRUE(slow.IsProcessedUserEvt());
    EXPECT_TRUE(quick.IsProcessedUserEvt());
    EXPECT_EQ(slow.calls, 4u);
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2, 1, 1}));  // waiting objects are asked first
    // An object that has reported done is not asked again, so the count stays at 4.
    ProcessUserMsgList();
    EXPECT_EQ(slow.calls, 4u);
}

}  // namespace
