// Seeded headless matches of six computer players on every demo map at the length a room
// match has (the settings' two periods with the fades and the half-time break), counted frame
// by frame: nothing scores or moves in the half-time rest, the keepers change ends, goals go to
// the side that scored; the play reaches the goals in both halves at the rate the keepers'
// tables give, the keepers save on their feet and diving, the passes reach their mates, the
// item boxes put out items the players take, and the AI's whole repertoire is played (the
// passing style's kick to a point in a match of its own). The matches repeat their hashes when
// played again in another order and in their replay. On every map in every style no goal goes
// uncounted, keepers give the ball back, and the ball stays in play and above the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/AIMatchAI.h"
#include "data/GameSettings.h"
#include "demo/DemoData.h"
#include "demo/DemoNpcs.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchAI.h"
#include "match/MatchMode.h"
#include "xdbwriter/XdbWriter.h"

namespace {

using modestest::ModesEngineTest;

// Under the address sanitizer a match costs ten times as much: one seed a map, no second run.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kSeedsPerMap = 1;
constexpr bool kPlayAgain = false;
#else
constexpr uint32_t kSeedsPerMap = 2;
constexpr bool kPlayAgain = true;
#endif

struct Match {
    int32_t map;
    uint32_t seed;
    int32_t style;
};

// A room match's length in seconds, as the settings give it.
int32_t RoomSeconds() {
    return int32_t(SETTINGS->GetPeriodTime() * SETTINGS->GetPeriodNumber() + 3 * SETTINGS->GetFadeTime() +
                   SETTINGS->GetHalfTime());
}

CHeadlessResult Play(const Match& match, int32_t seconds, const std::string& replay = "",
                     bool playback = false, std::vector<uint64_t>* hashes = nullptr) {
    CAIMatchAI::SetAgentStateSet(match.style);
    CHeadlessOptions options;
    options.m_Seconds = seconds;
    options.m_MapId = match.map;
    options.m_Seed = match.seed;
    options.m_strReplayFile = replay;
    options.m_bPlayback = playback;
    if (hashes != nullptr) options.m_OnFrame = [hashes](int32_t, uint64_t hash) { hashes->push_back(hash); };
    const CHeadlessResult result = HeadlessMatch_Play(options);
    CAIMatchAI::SetAgentStateSet(CAIAgent::kDefaultSet);
    return result;
}

std::vector<int32_t> DemoMaps() {
    std::vector<int32_t> maps{demo::kStageMapId};
    for (const demo::NpcMap& map : demo::kNpcMaps) maps.push_back(map.id);
    return maps;
}

class MatchStatistics : public ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        AI_InstallMatchAI();
    }
    // The process's other tests play with the built-in controller.
    void TearDown() override {
        CAIMatchAI::SetAgentStateSet(CAIAgent::kDefaultSet);
        SetMatchAI(nullptr);
        ModesEngineTest::TearDown();
    }
};

// What every match must show, whatever its draws.
void ExpectPlayedByTheRules(const CHeadlessResult& result) {
    ASSERT_TRUE(result.m_bBuilt);
    ASSERT_TRUE(result.m_bFinished);
    ASSERT_EQ(result.m_EndReason, END_RESULT);
    const CHeadlessStatistics& s = result.m_Statistics;
    // Half time is no play: no goal, and from the moment the players stand at their starts
    // behind the cover until the second half nothing moves across the pitch.
    EXPECT_EQ(s.m_Goals[1], 0);
    EXPECT_GT(s.m_HalfTimeRest, 0);
    EXPECT_EQ(s.m_HalfTimeMoves, 0);
    // Nothing counts after the whistle.
    EXPECT_EQ(s.m_Goals[3], 0);
    EXPECT_TRUE(s.m_bKeepersSwapped);
    // Goals go to the side that scored: never to the team owning the goal the ball went into,
    // and an own goal is counted exactly when the ball went into its scorer's goal.
    EXPECT_EQ(s.m_WrongCredits, 0);
    EXPECT_EQ(s.m_CreditedOwnGoals, s.m_OwnGoals);
    EXPECT_EQ(s.m_Goals[0] + s.m_Goals[2], result.m_Scores[0] + result.m_Scores[1]);
    // The map's two item boxes stand from the start, put out items and see them taken.
    EXPECT_EQ(s.m_ItemBoxes, 2);
    EXPECT_GE(s.m_BoxItemsSpawned, 2);
    EXPECT_GE(s.m_BoxItemsTaken, 1);
    EXPECT_LE(s.m_BoxItemsTaken, s.m_BoxItemsSpawned);
}

TEST_F(MatchStatistics, EveryDemoMapPlaysAMatchThatReachesTheGoalsAndShowsTheWholeGame) {
    const int32_t seconds = RoomSeconds();
    ASSERT_GE(seconds, 5 * 60) << "a room match lasts minutes";
    std::vector<Match> matches;
    for (int32_t map : DemoMaps())
        for (uint32_t i = 0; i < kSeedsPerMap; ++i)
            matches.push_back({map, 7000u + 10u * uint32_t(map) + i, CAIAgent::kDefaultSet});
    ASSERT_EQ(matches.size(), 5u * kSeedsPerMap);
    CHeadlessStatistics sum;
    std::vector<uint64_t> runs;
    for (const Match& match : matches) {
        SCOPED_TRACE("map " + std::to_string(match.map) + " seed " + std::to_string(match.seed));
        const CHeadlessResult result = Play(match, seconds);
        ExpectPlayedByTheRules(result);
        HeadlessMatch_AddStatistics(sum, result.m_Statistics);
        runs.push_back(result.m_RunHash);
        std::printf("map %d seed %u: %s\n", match.map, match.seed,
                    HeadlessMatch_DescribeStatistics(result.m_Statistics).c_str());
    }
    const double count = double(matches.size());
    const int32_t* r = sum.m_KeeperReactions;
    const int32_t standing = r[CHeadlessStatistics::KEEPER_CATCH] + r[CHeadlessStatistics::KEEPER_PUNCH] +
                             r[CHeadlessStatistics::KEEPER_MISS];
    const int32_t dives = r[CHeadlessStatistics::KEEPER_DIVE_CATCH] +
                          r[CHeadlessStatistics::KEEPER_DIVE_PUNCH] +
                          r[CHeadlessStatistics::KEEPER_DIVE_MISS];
    // The keepers meet the shots on their feet (every reach of their tables: a catch, a punch,
    // a miss) and dive for those that pass wide of them.
    EXPECT_GE(r[CHeadlessStatistics::KEEPER_CATCH], 1);
    EXPECT_GE(r[CHeadlessStatistics::KEEPER_PUNCH], 1);
    EXPECT_GE(r[CHeadlessStatistics::KEEPER_MISS], 1);
    EXPECT_GE(dives, 1);
    // On their feet the demo keepers' tables, at the speed classes of the shots that reach them
    // (4 to 7: the ball at a fifth to a third of the fastest kick), let 8 to 20 in a hundred
    // past; the catches of balls a dribbler brings near them (the slowest classes, a miss in 20
    // or fewer) come on top. So between 4 and 30 in a hundred of their reactions are misses.
    ASSERT_GT(standing, 0);
    const double missShare = double(r[CHeadlessStatistics::KEEPER_MISS]) / double(standing);
    EXPECT_GE(missShare, 0.04);
    EXPECT_LE(missShare, 0.30);
    // Goals in both halves, near what those chances give: the shots of a match (about four a
    // minute of play) less the keepers' saves leave each side a goal every minute or two. Fewer
    // than 4 or more than 25 a match would mean the AI or the keepers play otherwise.
    EXPECT_GT(sum.m_Goals[0], 0);
    EXPECT_GT(sum.m_Goals[2], 0);
    const double goals = double(sum.m_Goals[0] + sum.m_Goals[2]) / count;
    EXPECT_GE(goals, 4.0);
    EXPECT_LE(goals, 25.0);
    EXPECT_GT(double(sum.m_Shots) / count, 10.0);
    // A computer player passes only over a line no opponent stands within 2 of, with the power
    // its length needs: most passes reach a team-mate, unless an opponent closes on the ball
    // while it rolls. At least 60 in a hundred.
    ASSERT_GT(sum.m_PassesTried, 0);
    EXPECT_GE(double(sum.m_PassesCompleted) / double(sum.m_PassesTried), 0.60);
    // The repertoire: the keeper-nearest shot or the clearance, the overhead kick near the shoot
    // point with the fury for it, and the ultimate with a full gauge.
    const int32_t* c = sum.m_AICommands;
    EXPECT_GE(c[CAIAgent::COMMAND_SHOOT], 1);
    EXPECT_GE(c[CAIAgent::COMMAND_OVERHEAD_KICK], 1);
    EXPECT_GE(c[CAIAgent::COMMAND_ULTIMATE], 1);
    // The passing style kicks to the mate's point over a free line.
    {
        SCOPED_TRACE("the passing style");
        const CHeadlessResult passing = Play({demo::kStageMapId, 7100u, 2}, seconds);
        ExpectPlayedByTheRules(passing);
        EXPECT_GE(passing.m_Statistics.m_AICommands[CAIAgent::COMMAND_KICK_TO_POINT], 1);
        std::printf("passing style: %s\n", HeadlessMatch_DescribeStatistics(passing.m_Statistics).c_str());
    }
    if (!kPlayAgain) return;
    // The first match of each map again, the maps in the other order: each gives its run's
    // hashes again after other matches than it followed the first time.
    for (size_t i = matches.size(); i-- > 0;) {
        if (i % kSeedsPerMap != 0) continue;
        SCOPED_TRACE("again: map " + std::to_string(matches[i].map));
        EXPECT_EQ(Play(matches[i], seconds).m_RunHash, runs[i]);
    }
    // And in its replay, frame by frame.
    std::vector<uint64_t> recorded, replayed;
    const std::string file = m_Dir / "statistics.rzk";
    Play(matches[0], seconds, file, false, &recorded);
    ASSERT_TRUE(Play(matches[0], seconds, file, true, &replayed).m_bBuilt);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(replayed[i], recorded[i]) << "frame " << i;
}

// The rules a player trusts, on every demo map in every style, one room match each: every ball
// that reaches a goal's mouth in play (touches it on the goal line or crosses the line between
// the posts and under the bar) scores, and every goal in play is such a ball; a keeper
// gives the ball back to play (no possession of his lasts 10 s: he holds it 1 s, his throw or
// kick carries it out of his reach); no ball lies out of every player's reach for more than its
// 8 s; the ball never goes under the ground (its centre never a radius below it at a frame's
// end); the saves are of shots on target. In the default style the match's replay gives its
// hashes again frame by frame.
class EveryMapAndStyle : public MatchStatistics,
                         public ::testing::WithParamInterface<std::pair<int32_t, int32_t>> {};

TEST_P(EveryMapAndStyle, CountsEveryGoalGivesTheBallBackAndKeepsItInPlay) {
    const Match match{GetParam().first,
                      8000u + 10u * uint32_t(GetParam().first) + uint32_t(GetParam().second),
                      GetParam().second};
    const int32_t seconds = RoomSeconds();
    const bool replay = match.style == CAIAgent::kDefaultSet && kPlayAgain;
    std::vector<uint64_t> recorded, replayed;
    const std::string file = m_Dir / "rules.rzk";
    const CHeadlessResult result = Play(match, seconds, replay ? file : "", false, &recorded);
    ExpectPlayedByTheRules(result);
    const CHeadlessStatistics& s = result.m_Statistics;
    std::printf("map %d style %d: %s\n", match.map, match.style, HeadlessMatch_DescribeStatistics(s).c_str());
    EXPECT_GT(s.m_GoalLineCrossings, 0);
    EXPECT_EQ(s.m_CrossingsNotCounted, 0);
    EXPECT_EQ(s.m_GoalLineCrossings, s.m_Goals[0] + s.m_Goals[2]) << "goals in the halves";
    EXPECT_GT(s.m_KeeperPossessions, 0);
    EXPECT_LE(s.m_fLongestKeeperPossession, 10.0f);
    EXPECT_LE(s.m_fLongestOutOfReach, 8.2f);
    EXPECT_GE(s.m_fLowestBall, -0.2f);
    EXPECT_LE(s.m_Saves, s.m_ShotsOnTarget);
    EXPECT_LE(s.m_ShotsOnTarget, s.m_Shots);
    if (!replay) return;
    ASSERT_TRUE(Play(match, seconds, file, true, &replayed).m_bBuilt);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(replayed[i], recorded[i]) << "frame " << i;
}

std::vector<std::pair<int32_t, int32_t>> MapsAndStyles() {
    std::vector<std::pair<int32_t, int32_t>> all;
    for (int32_t map : DemoMaps()) {
        all.push_back({map, CAIAgent::kDefaultSet});
        // Under the address sanitizer a match costs ten times as much: the default style only.
#if !defined(__SANITIZE_ADDRESS__)
        for (int32_t style = 0; style < CAIAgent::kDefaultSet; ++style) all.push_back({map, style});
#endif
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Room, EveryMapAndStyle, ::testing::ValuesIn(MapsAndStyles()),
                         [](const ::testing::TestParamInfo<std::pair<int32_t, int32_t>>& info) {
                             return "map" + std::to_string(info.param.first) + "_style" +
                                    std::to_string(info.param.second);
                         });

// A map whose zones the AI file does not hold plays with none, not with the zones of the map
// played before it in the process: its hashes are those it gives played first.
class MatchWithoutZones : public MatchStatistics {
protected:
    void AlterFiles(demo::FileSet& files) override {
        xdbwriter::XdbWriter pack;
        for (auto [path, xml] : demo::PackDocuments()) {
            if (path == "Resource/xml/AIConfig.xml") {
                // Map 2 without zones; map 1 with zones of its own, which no other map has.
                const size_t bare = xml.find("<MapInfo Id=\"2\"");
                ASSERT_NE(bare, std::string::npos);
                xml.erase(bare, xml.find('\n', bare) + 1 - bare);
                const size_t zoned = xml.find("<MapInfo Id=\"1\"");
                ASSERT_NE(zoned, std::string::npos);
                xml.replace(
                    zoned, xml.find('\n', zoned) - zoned,
                    "<MapInfo Id=\"1\" ShootZoneLT=\"6,8\" ShootZoneRB=\"2,-8\" MapLeftTop=\"-20,-12\" "
                    "MapRightBottom=\"20,12\"/>");
            }
            ASSERT_TRUE(pack.AddDocument(path, xml)) << path;
        }
        files[demo::kDataPack] = pack.Build(xdbwriter::Payload::Deflated);
    }
};

TEST_F(MatchWithoutZones, PlaysTheSameAfterAMapWithZones) {
    const Match bare{2, 9001, CAIAgent::kDefaultSet}, zoned{1, 9002, CAIAgent::kDefaultSet};
    const uint64_t first = Play(bare, 90).m_RunHash;
    Play(zoned, 90);
    EXPECT_EQ(Play(bare, 90).m_RunHash, first);
}

}  // namespace
