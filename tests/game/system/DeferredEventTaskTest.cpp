// The deferred-event queue: event strings written by the reply handlers, read back once per run
// and handed to every active screen that shows the items, or to the running match.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "game/system/ItemScreensSupport.h"
#include "system/DeferredEventTask.h"

namespace {

using systemtest::RecordingItemScreens;

// Fills in only the two parts of the record these cases rely on: the object id in the first four
// bytes, in the byte order of the machine, and the number of extra values at byte 137. Record(92,
// 1) later prints as obj92 and makes the queue read one value after the fixed fields.
std::unique_ptr<CItemObject> Record(uint32_t objectId, uint8_t valueCount) {
    auto object = std::make_unique<CItemObject>();
    std::memcpy(object->m_Record, &objectId, 4);
    object->m_Record[137] = valueCount;
    return object;
}

// Works on a local string because CDeferredEventTask::Push appends to the string it is given. The
// record is moved into the queue; without one, the null pointer is passed on.
void Push(CDeferredEventTask& task, const char* text, std::unique_ptr<CItemObject> record = nullptr) {
    OrvoString s(text);
    task.Push(s, std::move(record));
}

// One event with the screen state it meets. The expected text lists the calls as
// screen:type(values), and an empty one means that nobody was told. waitAfter holds the wait bits
// that must remain, so a missing bit is one the event cleared.
struct RouteCase {
    const char* name;
    const char* text;  // without the attachment
    bool gui;
    std::set<EItemScreen> active;
    int32_t shopKind;
    bool modeActive;
    const char* expected;
    uint32_t waitAfter;
};

// Cases print as their event text, so test names stay the same from run to run.
void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.text;
}

class DeferredRouting : public ::testing::TestWithParam<RouteCase> {};

// Each case gets a new queue and recorder, so no wait bit or event carries over. The queue must be
// empty afterwards even when the event reached nobody.
TEST_P(DeferredRouting, ReachesTheScreensOfItsType) {
    const RouteCase& c = GetParam();
    RecordingItemScreens screens;
    screens.gui = c.gui;
    screens.active = c.active;
    screens.shopKind = c.shopKind;
    screens.modeActive = c.modeActive;
    CDeferredEventTask task;
    task.SetScreens(&screens);
    Push(task, c.text);
    EXPECT_EQ(task.Execute(0, 0, nullptr), 0u);
    EXPECT_EQ(screens.Joined(), c.expected);
    EXPECT_EQ(screens.wait, c.waitAfter);
    EXPECT_EQ(task.Count(), 0u);
}

// Both wait bits. The routing test never sets wait itself, so the cases that expect kBoth rely on
// the recorder starting with both and show that the event cleared neither.
constexpr uint32_t kBoth = kGuiWaitGeneral | kGuiWaitItem;

// The first field is the event type, the rest its values. With the skill screen active,
// "10@7@101@2@55" gives skill:10(7,101,2,55) and clears the item bit, so only kGuiWaitGeneral
// stays. For types 8 and 12 an active mailbox keeps the event from the other screens. Type 20
// clears its bit even without the GUI, though no screen is told. Types -1 and 23 are skipped.
// Fields that are not numbers, are missing or are too large read as zero, and the readable fields
// beside them keep their values.
INSTANTIATE_TEST_SUITE_P(
    Types, DeferredRouting,
    ::testing::Values(
        RouteCase{"BuyErrorInLotteryKeepsWait", "1@7@900@3", true, {}, 4, false, "lottery:1(7,900,3)", kBoth},
        RouteCase{
            "BuyErrorElsewhereEndsWait", "1@7@900@3", true, {}, 0, false, "shop:1(7,900,3)", kGuiWaitItem},
        RouteCase{"BuyErrorInItemStore", "1@7@900@3", false, {}, 3, false, "store:1(7,900,3)", kGuiWaitItem},
        RouteCase{"EquipWithMailboxOnlyMailbox",
                  "8@7@3@55",
                  true,
                  {ITEMSCREEN_MAILBOX, ITEMSCREEN_BACKPACK},
                  0,
                  false,
                  "mailbox:8(7,3,55)",
                  kBoth},
        RouteCase{"EquipEveryActiveScreenWaitKept",
                  "8@7@3@55",
                  true,
                  {ITEMSCREEN_BACKPACK, ITEMSCREEN_CLOTH, ITEMSCREEN_LOTTERY},
                  0,
                  false,
                  "cloth:8(7,3,55) backpack:8(7,3,55)",
                  kBoth},
        RouteCase{"EquipErrorSkipsCloth",
                  "9@7@-2@55",
                  true,
                  {ITEMSCREEN_CLOTH, ITEMSCREEN_ROOM_ITEM},
                  0,
                  false,
                  "roomitem:9(7,-2,55)",
                  kBoth},
        RouteCase{"EquipInMatchToTheBar", "8@7@3@55", false, {}, 0, true, "bar:8(7,3,55)", kBoth},
        RouteCase{"UnloadClearsItemWait",
                  "10@7@101@2@55",
                  true,
                  {ITEMSCREEN_SKILL},
                  0,
                  false,
                  "skill:10(7,101,2,55)",
                  kGuiWaitGeneral},
        RouteCase{
            "DropInMatchToTheMode", "6@7@55", false, {ITEMSCREEN_CLOTH}, 0, true, "mode:6(7,55)", kBoth},
        RouteCase{"DropWithNoActiveModeNobody", "6@7@55", false, {}, 0, false, "", kBoth},
        RouteCase{"OpenWithMailboxOnlyMailbox",
                  "12@7@55",
                  true,
                  {ITEMSCREEN_MAILBOX, ITEMSCREEN_CLOTH},
                  0,
                  false,
                  "mailbox:12(7,55)",
                  kGuiWaitGeneral},
        RouteCase{"OpenOutsideGuiNobody", "12@7@55", false, {ITEMSCREEN_CLOTH}, 0, true, "", kBoth},
        RouteCase{"SellTellsNobody", "4@7@55", true, {ITEMSCREEN_BACKPACK}, 0, false, "", kBoth},
        RouteCase{"LevelUpClearsWaitWithoutGui",
                  "20@7@3@2",
                  false,
                  {ITEMSCREEN_TRAINING},
                  0,
                  false,
                  "",
                  kGuiWaitGeneral},
        RouteCase{"LevelUpToTraining",
                  "20@7@3@2",
                  true,
                  {ITEMSCREEN_TRAINING},
                  0,
                  false,
                  "training:20(7,3,2)",
                  kGuiWaitGeneral},
        RouteCase{"TimeoutToClothWithoutGui",
                  "22@7@55@1",
                  false,
                  {ITEMSCREEN_CLOTH},
                  0,
                  false,
                  "cloth:22(7,55,1)",
                  kGuiWaitGeneral},
        RouteCase{"TypeOutOfRangeSkipped", "23@7@55", true, {ITEMSCREEN_CLOTH}, 0, false, "", kBoth},
        RouteCase{"NegativeTypeSkipped", "-1@7@55", true, {ITEMSCREEN_CLOTH}, 0, false, "", kBoth},
        RouteCase{"DamagedFieldsReadZero",
                  "14@x7@@",
                  true,
                  {ITEMSCREEN_BACKPACK},
                  0,
                  false,
                  "backpack:14(0,0,0,0,0)",
                  kGuiWaitGeneral},
        RouteCase{"HugeNumberReadsZero",
                  "18@99999999999999999999@1@2@3@4",
                  true,
                  {ITEMSCREEN_ROOM_ITEM},
                  0,
                  false,
                  "roomitem:18(0,1,2,3,4)",
                  kGuiWaitGeneral}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST(DeferredEventTask, PushAppendsTheAttachmentAndRunsInPushOrder) {
    RecordingItemScreens screens;
    screens.active = {ITEMSCREEN_BACKPACK};
    CDeferredEventTask task;
    task.SetScreens(&screens);
    OrvoString first("6@7@55");
    // Called directly, not through the helper, because the helper hides the changed string. An
    // event without a record gets eight zeros as its last field.
    EXPECT_EQ(task.Push(first), 1u);
    EXPECT_STREQ(first.c_str(), "6@7@55@00000000");  // the caller's string is changed
    Push(task, "18@7@1@2@3@4");
    task.Run();
    EXPECT_EQ(screens.Joined(), "backpack:6(7,55) backpack:18(7,1,2,3,4)");
}

TEST(DeferredEventTask, RecordsTravelWithTheirEventAndAreFreedAfterIt) {
    RecordingItemScreens screens;
    screens.active = {ITEMSCREEN_BACKPACK};
    CDeferredEventTask task;
    task.SetScreens(&screens);
    // Separation: n values from the record; with n = 0 the attachment follows the count.
    Push(task, "16@7@55@3@11@12", Record(90, 2));
    // No values are announced by this record, so the field after the count 4 is already the
    // attachment.
    Push(task, "16@7@56@4", Record(91, 0));
    // Buy: the shop gets the record and its values, GUI loaded or not.
    screens.gui = false;
    // One value is announced, so 21 is read after the price field 400 and follows the record in
    // the result: 400|obj92|21.
    Push(task, "0@7@1@2@-3@400@21", Record(92, 1));
    // All three records are held by the queue until the run, including those whose events will
    // reach nobody.
    EXPECT_EQ(task.AttachmentCount(), 3u);
    task.Run();
    EXPECT_EQ(screens.Joined(),
              "shop:0(7,1,2,-3,400|obj92|21)");  // without the GUI the separations reach nobody
    // The run frees the records of the two undelivered separations as well as the one the shop was
    // shown.
    EXPECT_EQ(task.AttachmentCount(), 0u);
    screens.gui = true;
    screens.calls.clear();
    // The same events are pushed again with new records, since the first ones were freed by the
    // run above.
    Push(task, "16@7@55@3@11@12", Record(90, 2));
    Push(task, "16@7@56@4", Record(91, 0));
    task.Run();
    EXPECT_EQ(screens.Joined(), "backpack:16(7,55,3|obj90|11|12) backpack:16(7,56,4|obj91)");
}

TEST(DeferredEventTask, AnEventWhoseRecordIsGoneIsDropped) {
    RecordingItemScreens screens;
    screens.active = {ITEMSCREEN_BACKPACK};
    CDeferredEventTask task;
    task.SetScreens(&screens);
    Push(task, "16@7@55@3@00000001");        // names a copy the queue never held
    Push(task, "16@7@55@3", Record(90, 9));  // more values claimed than the string carries
    task.Run();
    // Only the second event arrives. It keeps its record, but none of the nine values announced is
    // passed on, because the string has none after the count.
    EXPECT_EQ(screens.Joined(), "backpack:16(7,55,3|obj90)");
}

TEST(DeferredEventTask, RepairDateIsReadBack) {
    RecordingItemScreens screens;
    screens.active = {ITEMSCREEN_CLOTH};
    CDeferredEventTask task;
    task.SetScreens(&screens);
    Push(task, "2@7@55@1@300@-20@9@45123.250000");
    task.Run();
    EXPECT_EQ(screens.Joined(), "cloth:2(7,55,1,300,-20,9)");
    // ASSERT stops the test here if no date was recorded, since reading dates[0] from an empty
    // vector would be undefined. The date is kept apart from the joined text, which ends with the
    // value 9.
    ASSERT_EQ(screens.dates.size(), 1u);
    EXPECT_DOUBLE_EQ(screens.dates[0], 45123.25);
}

// A receiver whose reaction queues another reply: it waits for the next run.
class Requeueing final : public RecordingItemScreens {
public:
    // Not owned. It must point to the queue before the first run, because Notify follows it
    // without a check.
    CDeferredEventTask* task = nullptr;
    void Notify(EItemScreen s, const CItemScreenEvent& e) override {
        RecordingItemScreens::Notify(s, e);
        // Reacts to type 6 only. The queued event has type 18, so its own delivery adds nothing
        // and the chain ends after the second run.
        if (e.type == 6) Push(*task, "18@7@1@2@3@4");
    }
};

TEST(DeferredEventTask, EventsQueuedDuringARunWaitForTheNext) {
    Requeueing screens;
    screens.active = {ITEMSCREEN_BACKPACK};
    CDeferredEventTask task;
    screens.task = &task;
    task.SetScreens(&screens);
    Push(task, "6@7@55");
    task.Run();
    EXPECT_EQ(screens.Joined(), "backpack:6(7,55)");
    // The event pushed from inside Notify is in the queue but was not delivered by the run that
    // caused it. Delivering it at once would let a receiver that keeps replying hold a run open
    // without end.
    EXPECT_EQ(task.Count(), 1u);
    task.Run();
    EXPECT_EQ(screens.Joined(), "backpack:6(7,55) backpack:18(7,1,2,3,4)");
}

// SetScreens is never called here. Events are still taken out and their records freed, so a queue
// without receivers does not grow.
TEST(DeferredEventTask, WithoutScreensNothingHappensAndTheQueueEmpties) {
    CDeferredEventTask task;
    Push(task, "0@7@1@2@3@4", Record(92, 0));
    task.Run();
    EXPECT_EQ(task.Count(), 0u);
    EXPECT_EQ(task.AttachmentCount(), 0u);
    Push(task, "6@7@55", Record(93, 0));
    // Drops the event without running it; its record has to go too, or the attachment count would
    // stay at 1.
    task.RemoveAll();
    EXPECT_EQ(task.AttachmentCount(), 0u);
}

}  // namespace
