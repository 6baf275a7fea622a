// A mission process's scoring: which events count, ordered collision lists, completion against
// failure, the value at time-out, medals and records, the counter text, and the server's
// record replies read within the block they came in.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "match/MissionScreen.h"
#include "match/MissionTable.h"
#include "modes/MissionRules.h"
#include "system/ClientScreens.h"

namespace {

// Builds the one mission process that the scoring and counter tests share. Events go into a
// CMissionProgress through MissionRules_RecordAction or MissionRules_OnObject, or are written
// straight into m_Events, where list 0 holds collisions, 2 item uses and 3 abilities.
// MissionRules_CheckComplete, EvaluateTimeout and StatText then read that progress against the
// process. It is returned by value, so a test can change its own copy, as those that clear
// SuccessPriority do. The later tests need no process: they judge values against a mission's
// limits and read server blocks into a MissionTable.
MissionProcessComplete Rule() {
    MissionProcessComplete rule;
    rule.SuccessPriority = 1;
    // Each pair is a count and an id: two uses of 6001, and three uses for the pair with id 0.
    rule.UseItem = {{2, 6001}, {3, 0}};
    rule.UseAction = {{1, 1001}};
    rule.Collision.ActorType = 1;
    rule.Collision.ObjectType = MISSIONOBJ_SCENE;
    rule.Collision.Order = true;
    rule.Collision.Score = 2;
    rule.Collision.Ids = {1, 2};
    rule.Fail.ActorType = 2;
    rule.Fail.ObjectType = MISSIONOBJ_SURFACE;
    rule.Fail.Score = 3;
    rule.Fail.Ids = {5};
    return rule;
}

// The return value tells whether the kind of event is one the rules follow, not whether the event
// was stored. An unlisted item such as 6002 therefore gives true and still leaves the sum at 0,
// while kind 7 gives false.
TEST(MissionRules, OnlyListedItemsAndAbilitiesInTheirRangesAreRecorded) {
    const MissionProcessComplete rule = Rule();
    const struct {
        int32_t kind, amount, id;
        bool recorded, followed;
    } cases[] = {
        {kMissionEventItemUse, 1, 6001, true, true},
        {kMissionEventItemUse, 1, 5999, false, true},
        {kMissionEventItemUse, 1, 8034, false, true},
        {kMissionEventItemUse, 1, 6002, false, true},
        {kMissionEventItemUse, 0, 6001, false, true},
        {kMissionEventAction, 1, 1001, true, true},
        {kMissionEventAction, 1, 5004, false, true},
        {kMissionEventItemBox, 1, 0, true, true},
        {kMissionEventCollision, 0, 0, false, true},
        {400, 1, 0, false, true},
        {7, 1, 0, false, false},
    };
    for (const auto& c : cases) {
        // A fresh progress for each case, since Sum adds up everything recorded and an earlier hit
        // would hide a later miss.
        CMissionProgress progress;
        EXPECT_EQ(MissionRules_RecordAction(progress, rule, c.kind, MissionEventRecord{c.amount, c.id}),
                  c.followed);
        EXPECT_EQ(progress.Sum(c.kind) > 0, c.recorded) << c.kind << " " << c.id;
    }
}

TEST(MissionRules, AnOrderedListScoresOnlyInOrderAndFailuresAddUp) {
    const MissionProcessComplete rule = Rule();
    CMissionProgress progress;
    EXPECT_FALSE(MissionRules_OnObject(progress, rule, MISSIONOBJ_SCENE, 2, 1, 1));  // second first
    // The refused touch must leave the cursor at the first id, or object 1 could no longer open
    // the list below.
    EXPECT_EQ(progress.m_OrderCursor, 0);
    EXPECT_FALSE(MissionRules_OnObject(progress, rule, MISSIONOBJ_SCENE, 1, 2, 1));  // not by a player
    EXPECT_FALSE(MissionRules_OnObject(progress, rule, MISSIONOBJ_SURFACE, 1, 1, 1));
    EXPECT_TRUE(MissionRules_OnObject(progress, rule, MISSIONOBJ_SCENE, 1, 1, 1));
    EXPECT_TRUE(MissionRules_OnObject(progress, rule, MISSIONOBJ_SCENE, 2, 1, 1));
    EXPECT_EQ(progress.Sum(kMissionEventCollision), 2);
    // Failures have no order here: the same id 5 counts on each of the three touches, which
    // reaches Fail.Score.
    for (int i = 0; i < 3; ++i) MissionRules_OnObject(progress, rule, MISSIONOBJ_SURFACE, 5, 2, 1);
    EXPECT_EQ(progress.m_FailScore, 3);
}

TEST(MissionRules, CompletionNeedsEveryRequirementAndWinsOverFailure) {
    const MissionProcessComplete rule = Rule();
    CMissionProgress progress;
    progress.m_Events[0] = {{2, 0}};
    progress.m_Events[2] = {{1, 6001}, {1, 6001}};
    progress.m_Events[3] = {{1, 1001}};
    EXPECT_EQ(MissionRules_CheckComplete(progress, rule, false), 0);  // the pair with id 0 wants 3 of any
    // A use can serve both pairs: the two of 6001 fill the first, and together with this one they
    // make the 3 that the second wants.
    progress.m_Events[2].push_back({1, 6005});
    EXPECT_EQ(MissionRules_CheckComplete(progress, rule, true), 0);  // not while a goal runs
    progress.m_FailScore = 3;
    // A running goal holds back completion but not failure, so the same progress gives 2 here and
    // 1 once no goal runs.
    EXPECT_EQ(MissionRules_CheckComplete(progress, rule, true), 2);
    EXPECT_EQ(MissionRules_CheckComplete(progress, rule, false), 1);
    MissionProcessComplete byTime = rule;
    // With SuccessPriority 0 neither the met requirements nor the full fail score ends the mission
    // early.
    byTime.SuccessPriority = 0;
    EXPECT_EQ(MissionRules_CheckComplete(progress, byTime, false), 0);
}

TEST(MissionRules, TheValueAtTimeOutByResultType) {
    const MissionProcessComplete rule = Rule();
    CMissionProgress progress;
    // Result type 100 adds the amounts up, 2 + 3 = 5, and does not stop at the collision score of
    // 2.
    progress.m_Events[0] = {{2, 0}, {3, 0}};
    progress.m_Events[2] = {{1, 6001}};  // the first pair misses its count: the total stops there
    const struct {
        int32_t resultType;
        bool set;
        float value;
    } cases[] = {{100, true, 5.0f},   {101, false, -1.0f}, {102, true, 1.0f},
                 {103, false, -1.0f}, {400, true, -2.0f},  {0, false, -1.0f}};
    for (const auto& c : cases) {
        // The -1 is a marker: result types that set nothing must return false and leave it as it
        // was. Type 400 hands back the -2 passed in.
        float value = -1.0f;
        EXPECT_EQ(MissionRules_EvaluateTimeout(progress, rule, c.resultType, -2, value), c.set)
            << c.resultType;
        EXPECT_FLOAT_EQ(value, c.value) << c.resultType;
    }
}

// With TYPE 1 a lower value is better, with TYPE 0 a higher one, and a value equal to a limit
// earns its medal. Record kind 1 beats the server's best, 2 only the player's own: 45 against
// bests of 20 and 50 gives 2. A tie is no record, as 4 against an own best of 4 shows.
TEST(MissionRules, MedalsAndRecordsFollowTheMissionsDirection) {
    const struct {
        int32_t type;
        float gold, silver, bronze, serverBest, ownBest, value;
        int32_t medal, recordKind;
    } cases[] = {
        {1, 30, 45, 60, 20, 50, 45, MEDAL_SILVER, 2}, {1, 30, 45, 60, 20, 40, 45, MEDAL_SILVER, 0},
        {1, 30, 45, 60, 20, 50, 61, MEDAL_NONE, 0},   {1, 30, 45, 60, 50, 50, 25, MEDAL_GOLD, 1},
        {0, 10, 5, 3, 0, 0, 10, MEDAL_GOLD, 1},       {0, 10, 5, 3, 20, 4, 4, MEDAL_BRONZE, 0},
        {0, 10, 5, 3, 20, 0, 2, MEDAL_NONE, 2},
    };
    for (const auto& c : cases) {
        MissionInfo mission;
        mission.TYPE = c.type;
        mission.GOLD = c.gold;
        mission.SILVER = c.silver;
        mission.BRONZE = c.bronze;
        mission.m_ServerBest = c.serverBest;
        mission.m_OwnBest = c.ownBest;
        const CMissionVerdict verdict = MissionRules_Judge(mission, c.value);
        EXPECT_EQ(verdict.m_Medal, c.medal) << c.value;
        // Success depends on the medal alone. The last case sets a personal record with 2, yet
        // earns no medal and so does not succeed.
        EXPECT_EQ(verdict.m_bSuccess, c.medal != MEDAL_NONE);
        EXPECT_EQ(verdict.m_RecordKind, c.recordKind) << c.value;
        EXPECT_EQ(verdict.m_bNewRecord, c.recordKind != 0);
    }
}

TEST(MissionRules, TheCounterText) {
    MissionProcessComplete rule = Rule();
    CMissionProgress progress;
    progress.m_Events[0] = {{3, 0}};
    progress.m_Events[2] = {{1, 6001}};
    const int32_t scores[2] = {2, 1};
    EXPECT_EQ(MissionRules_StatText(progress, rule, 100, 0, 1, scores), "2/2");  // limited to the maximum
    // The maximum is the sum of the wanted counts, 2 + 3 = 5, and one use has been made.
    EXPECT_EQ(MissionRules_StatText(progress, rule, 102, 0, 1, scores), "1/5");
    EXPECT_EQ(MissionRules_StatText(progress, rule, 1, 1, 3, scores), "1/3");
    EXPECT_EQ(MissionRules_StatText(progress, rule, 400, 0, 1, scores), "2:1");
    EXPECT_EQ(MissionRules_StatText(progress, rule, 200, 0, 1, scores), "");
    rule.SuccessPriority = 0;
    // With SuccessPriority 0 the text is the bare total, with neither the limit nor the maximum.
    EXPECT_EQ(MissionRules_StatText(progress, rule, 100, 0, 1, scores), "3");
}

// Writes the lowest byte first whatever the host's byte order: 258 becomes 2, 1, 0, 0. The block
// must already reach at + 4, since nothing here grows it.
void PutInt(std::vector<uint8_t>& block, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) block[at + size_t(i)] = uint8_t(value >> (8 * i));
}

void PutFloat(std::vector<uint8_t>& block, size_t at, float value) {
    uint32_t bits = 0;
    // Copies the float's bits, where a conversion to an integer would turn 12.5 into 12.
    std::memcpy(&bits, &value, 4);
    PutInt(block, at, bits);
}

TEST(MissionRules, RepliesAreReadOnlyWithinTheirBlock) {
    MissionTable table;
    for (int32_t id : {3, 4}) {
        MissionInfo mission;
        mission.MISSIONID = id;
        // Starts without a medal, so that one found later can only come from the reply.
        mission.Medal = MEDAL_NONE;
        table.m_Missions[id] = mission;
    }
    // An entry takes 20 bytes, with the mission id at 4, the best value at 12 and medal bytes from
    // 16. Byte 17 gives the first entry silver; byte 36 is byte 16 of the second and gives bronze.
    std::vector<uint8_t> records(2 * kMissionRecordEntrySize, 0);
    PutInt(records, 4, 3);
    PutFloat(records, 12, 12.5f);
    records[17] = 1;
    PutInt(records, 24, 4);
    records[36] = 1;
    // A count that claims more entries than the block holds reads only those that are there.
    EXPECT_EQ(MissionRules_ApplyRecords(table, 50, records.data(), records.size()), 2);
    // One byte short, the second entry is incomplete and is skipped whole.
    EXPECT_EQ(MissionRules_ApplyRecords(table, 2, records.data(), records.size() - 1), 1);
    EXPECT_FLOAT_EQ(table.m_Missions[3].m_OwnBest, 12.5f);
    EXPECT_EQ(table.m_Missions[3].Medal, MEDAL_SILVER);
    EXPECT_TRUE(table.m_Missions[3].m_Cleared);
    EXPECT_EQ(table.m_Missions[4].Medal, MEDAL_BRONZE);

    // A holder name that fills its entry without a terminating zero ends at the entry's end.
    std::vector<uint8_t> top(kMissionTopListOffset + kMissionTopEntrySize, 'A');
    PutFloat(top, kMissionTopListOffset, 7.0f);
    EXPECT_TRUE(MissionRules_ApplyTopRecords(table, 3, 9, top.data(), top.size()));
    EXPECT_FLOAT_EQ(table.m_Missions[3].m_ServerBest, 7.0f);
    // After the 4-byte value the name has 72 bytes, or 36 two-byte characters. In the shorter
    // block below, the bytes before the list take four more, leaving 34.
    EXPECT_EQ(table.m_Missions[3].m_ServerBestName.Length(), int((kMissionTopEntrySize - 4) / 2));
    // A block of one 76-byte entry as the catalogue measures it: the name ends at the block's end.
    EXPECT_TRUE(MissionRules_ApplyTopRecords(table, 3, 1, top.data(), kMissionTopEntrySize));
    EXPECT_EQ(table.m_Missions[3].m_ServerBestName.Length(), int((kMissionTopEntrySize - 8) / 2));
    // Mission 9 is not in the table, so the reply is refused.
    EXPECT_FALSE(MissionRules_ApplyTopRecords(table, 9, 1, top.data(), top.size()));
    // Three bytes cannot hold an entry. The known mission still gives true, but its best stays
    // unset.
    EXPECT_TRUE(MissionRules_ApplyTopRecords(table, 4, 1, top.data(), 3));
    EXPECT_FLOAT_EQ(table.m_Missions[4].m_ServerBest, 0.0f);
}

}  // namespace

namespace {

// The running mode's screen calls that carry the mission replies reach the sink; others do not.
class RecordingSink : public CMissionReplySink {
public:
    void OnMissionRecords(uint32_t count, const uint8_t*, size_t size) override {
        m_Calls.push_back({count, size});
    }
    void OnMissionTopRecord(int32_t id, uint32_t count, const uint8_t*, size_t size) override {
        // Folds the mission id into the count so that both callbacks share one list: id 7 with
        // count 1 is stored as 7001.
        m_Calls.push_back({uint32_t(id) * 1000 + count, size});
    }
    std::vector<std::pair<uint32_t, size_t>> m_Calls;
};

TEST(MissionReplies, TheModesScreenCallsReachTheSink) {
    RecordingSink sink;
    MissionScreen_SetReplySink(&sink);
    const uint8_t block[200] = {};
    // The call carries a bare pointer and no size, so the block must outlive the calls made from
    // it.
    auto call = [&block](EScreenOperation operation, uint32_t first, uint32_t count) {
        return CScreenCall{
            SCREEN_MODE,
            operation,
            {ScreenValue(first), ScreenValue(count), ScreenValue(static_cast<const void*>(block))}};
    };
    const CScreenCall records = call(SCREENOP_OnMissionResults, 5, 2);
    const CScreenCall top = call(SCREENOP_OnMissionRecord, 7, 1);
    const CScreenCall other = call(SCREENOP_OnExpPointUpdate, 7, 1);
    EXPECT_TRUE(MissionScreen_TakeScreenCall(records));
    EXPECT_TRUE(MissionScreen_TakeScreenCall(top));
    EXPECT_FALSE(MissionScreen_TakeScreenCall(other));
    // The sink lives on this test's stack and has to be withdrawn before it goes, or the screen
    // would keep a dangling pointer.
    MissionScreen_SetReplySink(nullptr);
    EXPECT_TRUE(MissionScreen_TakeScreenCall(records));  // taken, with nobody to hear it
    // The sizes are worked out from the counts, 2 * 20 = 40 and 1 * 76 = 76, not from the 200
    // bytes behind the pointer. Two entries also show that the call made without a sink was not
    // kept for later.
    EXPECT_EQ(sink.m_Calls, (std::vector<std::pair<uint32_t, size_t>>{{2, 40}, {7001, 76}}));
}

}  // namespace
