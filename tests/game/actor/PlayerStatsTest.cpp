// The player's match statistics on a scripted sequence of events: what is counted, what the
// score panel shows, the 12-byte records sent, and the notice codes raised for the in-match
// guide and the quests.

#include "game/actor/ActorTestSupport.h"

namespace {

using actortest::ActorEngineTest;

class PlayerStatsTest : public ActorEngineTest {
protected:
    static int32_t Word(const std::vector<uint8_t>& record, size_t at) {
        return int32_t(uint32_t(record[at]) | uint32_t(record[at + 1]) << 8 | uint32_t(record[at + 2]) << 16 |
                       uint32_t(record[at + 3]) << 24);
    }
    static int32_t Half(const std::vector<uint8_t>& record, size_t at) {
        return int32_t(uint32_t(record[at]) | uint32_t(record[at + 1]) << 8);
    }
};

TEST_F(PlayerStatsTest, AScriptedSequenceIsCountedShownSentAndAnnounced) {
    CPlayer* player = AddPlayer(4, 0, 0.0f, 0.0f, 0.0f);
    struct CEvent {
        int32_t m_Kind, m_Value, m_Frame;
    };
    const CEvent events[] = {{0, 1, 10},       {1, 0, 20},    {2, 0, 30}, {2, 0, 31},
                             {3, 0, 40},       {4, 0, 50},    {5, 0, 60}, {6, 250, 70},
                             {7, 30, 0x1234A}, {9, 6001, 90}, {8, 0, 95}, {0, 0, 99}};
    for (const CEvent& event : events) {
        m_World.m_Frame = event.m_Frame;
        player->OnEvent(event.m_Kind, event.m_Value);
    }
    const CPlayer::CStats& stats = player->m_Stats;
    EXPECT_EQ(stats.m_Counts[CPlayer::STAT_GOALS], 1);
    EXPECT_EQ(stats.m_Counts[CPlayer::STAT_OWN_GOALS], 1);
    EXPECT_EQ(stats.m_Counts[CPlayer::STAT_KIND1], 1);
    EXPECT_EQ(stats.m_Counts[CPlayer::STAT_KIND2], 2);
    EXPECT_EQ(stats.m_Counts[CPlayer::STAT_KIND3], 1);
    EXPECT_EQ(stats.m_Counts[CPlayer::STAT_KIND4], 1);
    EXPECT_EQ(stats.m_Counts[CPlayer::STAT_KIND6], 1);
    EXPECT_FLOAT_EQ(stats.m_fKind6Sum, 250.0f);
    EXPECT_EQ(stats.m_Kind7Sum, 30);
    EXPECT_EQ(player->m_Counters[0], 1);
    EXPECT_EQ(player->m_Counters[1], 1);
    // The panel: goals, kinds 1 to 4 and kind 5, with the count and the character; an own goal
    // (6) with the goals scored.
    const std::vector<std::vector<int32_t>> panel = {{0, 1, 77}, {1, 1, 77}, {2, 1, 77}, {2, 2, 77},
                                                     {3, 1, 77}, {4, 1, 77}, {5, 1, 77}, {6, 1, 77}};
    EXPECT_EQ(m_World.m_ScoreCounters, panel);
    // Every counted event is sent; kind 8 is not.
    ASSERT_EQ(m_World.m_Records.size(), 11u);
    const int32_t values[] = {1, 1, 1, 1, 1, 1, 1, 250, 30, 6001, 0};
    const int32_t kinds[] = {0, 1, 2, 2, 3, 4, 5, 6, 7, 9, 0};
    for (size_t i = 0; i < m_World.m_Records.size(); ++i) {
        const std::vector<uint8_t>& record = m_World.m_Records[i];
        EXPECT_EQ(Word(record, 0), 104) << i;
        EXPECT_EQ(Word(record, 4), values[i]) << i;
        EXPECT_EQ(Half(record, 10), kinds[i]) << i;
        EXPECT_FALSE(m_World.m_RecordsByComputer[i]);
    }
    EXPECT_EQ(Half(m_World.m_Records[8], 8), 0x234A);
    // The notices of a side-0 player; an own goal credits the other side (13).
    const std::vector<std::vector<int32_t>> notices = {{1, 1}, {3, 1}, {2, 1},  {2, 1}, {4, 1},  {5, 1},
                                                       {7, 1}, {8, 1}, {31, 0}, {6, 1}, {31, 0}, {13, 1}};
    EXPECT_EQ(m_World.m_GuideEvents, notices);
    EXPECT_TRUE(m_World.m_QuestStats.empty());
    // The statistics are part of the saved state.
    player->SaveState();
    player->OnEvent(1, 0);
    player->RestoreState();
    EXPECT_EQ(player->m_Stats.m_Counts[CPlayer::STAT_KIND1], 1);
}

TEST_F(PlayerStatsTest, PracticeAndAnEndedMatchOnlyRaiseNotices) {
    CPlayer* player = AddPlayer(0, 1, 0.0f, 0.0f, 0.0f);
    m_World.m_ModeType = 2;
    player->OnEvent(1, 0);
    m_World.m_ModeType = 1;
    m_World.m_bInPlay = false;
    player->OnEvent(2, 0);
    EXPECT_EQ(player->m_Stats.m_Counts[CPlayer::STAT_KIND1], 0);
    EXPECT_EQ(player->m_Stats.m_Counts[CPlayer::STAT_KIND2], 0);
    EXPECT_TRUE(m_World.m_Records.empty());
    EXPECT_TRUE(m_World.m_ScoreCounters.empty());
    const std::vector<std::vector<int32_t>> notices = {{15, 1}, {14, 1}};
    EXPECT_EQ(m_World.m_GuideEvents, notices);
}

TEST_F(PlayerStatsTest, AGoalAfterAKickOfAKnownKindRaisesASecondNotice) {
    CPlayer* red = AddPlayer(0, 1, 0.0f, 0.0f, 0.0f);
    m_World.m_ModeType = 4;
    m_World.m_BallKickKind = 9;
    red->OnEvent(0, 1);
    const std::vector<std::vector<int32_t>> quest = {{13, 1}, {25, 1}};
    const std::vector<std::vector<int32_t>> guide = {{13, 1}, {30, 1}};
    EXPECT_EQ(m_World.m_QuestStats, quest);
    EXPECT_EQ(m_World.m_GuideEvents, guide);
    // An own goal of the red side after kick kind 3 credits blue.
    m_World.m_QuestStats.clear();
    m_World.m_BallKickKind = 3;
    red->OnEvent(0, 0);
    const std::vector<std::vector<int32_t>> own = {{1, 1}, {11, 1}};
    EXPECT_EQ(m_World.m_QuestStats, own);
    // Other kick kinds give no second notice.
    m_World.m_QuestStats.clear();
    m_World.m_BallKickKind = 4;
    red->OnEvent(0, 1);
    EXPECT_EQ(m_World.m_QuestStats.size(), 1u);
}

TEST_F(PlayerStatsTest, AComputerPlayersRecordsGoAsComputerStatistics) {
    CPlayerSetup setup = Setup(2, 0, StartPoint(0.0f, 0.0f, 0.0f), Character(u"Bot"));
    setup.m_bAI = true;
    CPlayer* bot = new CPlayer(setup);
    m_World.m_Players[2] = bot;
    bot->OnEvent(3, 0);
    ASSERT_EQ(m_World.m_RecordsByComputer.size(), 1u);
    EXPECT_TRUE(m_World.m_RecordsByComputer[0]);
}

// A goal nobody scored reaches the server through a player of the side that conceded it, as an
// own goal's record (which credits the other side and no player), and only that: no count, no
// panel, no notice; not in a practice.
TEST_F(PlayerStatsTest, AGoalAgainstTheSideIsSentAsAnOwnGoalsRecordAlone) {
    CPlayer* player = AddPlayer(4, 0, 0.0f, 0.0f, 0.0f);
    m_World.m_Frame = 321;
    player->ReportGoalAgainst();
    ASSERT_EQ(m_World.m_Records.size(), 1u);
    EXPECT_EQ(Word(m_World.m_Records[0], 0), 104);
    EXPECT_EQ(Word(m_World.m_Records[0], 4), 0);
    EXPECT_EQ(Half(m_World.m_Records[0], 8), 321);
    EXPECT_EQ(Half(m_World.m_Records[0], 10), 0);
    EXPECT_EQ(player->m_Stats.m_Counts[CPlayer::STAT_OWN_GOALS], 0);
    EXPECT_EQ(player->m_Stats.m_Counts[CPlayer::STAT_GOALS], 0);
    EXPECT_TRUE(m_World.m_ScoreCounters.empty());
    EXPECT_TRUE(m_World.m_GuideEvents.empty());
    m_World.m_ModeType = 2;
    player->ReportGoalAgainst();
    EXPECT_EQ(m_World.m_Records.size(), 1u);
}

}  // namespace
