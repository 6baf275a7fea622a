// Seeded headless matches of six computer players on every demo map, played as a room match is
// (both halves with the half-time break), and counted frame by frame: nothing scores or moves
// in the half-time rest, the keepers change ends, shots are saved, passes are completed, items
// are taken and used, goals fall within what the AI's tuning gives, and an own goal is counted only where the
// ball went into its scorer's own goal. The same matches played again in another order give the same hashes:
// a match does not depend on what the process played before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/AIMatchAI.h"
#include "demo/DemoData.h"
#include "demo/DemoNpcs.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchAI.h"
#include "match/MatchMode.h"
#include "xdbwriter/XdbWriter.h"

namespace {

using modestest::ModesEngineTest;

struct Match {
    int32_t map;
    uint32_t seed;
};

// A match of a minute and a half: 9 seconds of the first half go to the intro and the
// count-down, 3 of the second to its count-down and 29 to the break, which leaves about 50
// seconds of play.
CHeadlessResult Play(const Match& match) {
    CHeadlessOptions options;
    options.m_Seconds = 90;
    options.m_MapId = match.map;
    options.m_Seed = match.seed;
    return HeadlessMatch_Play(options);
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
        SetMatchAI(nullptr);
        ModesEngineTest::TearDown();
    }
};

TEST_F(MatchStatistics, SeededMatchesOnEveryDemoMapPlayByTheRules) {
    std::vector<Match> matches;
    for (int32_t map : DemoMaps())
        for (uint32_t i = 0; i < 3; ++i) matches.push_back({map, 7000u + 10u * uint32_t(map) + i});
    ASSERT_EQ(matches.size(), 15u);
    int32_t goals = 0, saves = 0, passes = 0, possession = 0, items = 0;
    std::vector<uint64_t> runs;
    for (const Match& match : matches) {
        SCOPED_TRACE("map " + std::to_string(match.map) + " seed " + std::to_string(match.seed));
        const CHeadlessResult result = Play(match);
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
        // Goals go to the side that scored: never to the team owning the goal the ball went
        // into, and an own goal is counted exactly when the ball went into its scorer's goal.
        EXPECT_EQ(s.m_WrongCredits, 0);
        EXPECT_EQ(s.m_CreditedOwnGoals, s.m_OwnGoals);
        EXPECT_EQ(s.m_Goals[0] + s.m_Goals[2], result.m_Scores[0] + result.m_Scores[1]);
        // On the pitch without characters (who throw items of their own) the items come from
        // the players' start boxes alone, one each: a box taken is gone.
        if (match.map == demo::kStageMapId) {
            EXPECT_LE(s.m_ItemsTaken, result.m_Players);
        }
        items += s.m_ItemsUsed;
        goals += s.m_Goals[0] + s.m_Goals[2];
        saves += s.m_Saves;
        passes += s.m_Passes;
        possession += s.m_PossessionChanges;
        runs.push_back(result.m_RunHash);
    }
    EXPECT_GE(saves, 1);
    EXPECT_GE(passes, 1);
    EXPECT_GE(items, 1);
    EXPECT_GE(possession, int32_t(matches.size()));
    // Goals per match. The agents shoot only from their shoot points, 6 to 10 in front of the
    // goal, after carrying the ball past the defence of three; a shot from there reaches the
    // keeper at speed class 5 to 8, where the demo keeper stops two in three (catch and punch
    // chances of 58 to 70 in a hundred, less when an item unsettled it). With about two shots
    // in a match's 50 seconds of play that is nearly one goal a match: fewer than one in five
    // or more than three over fifteen matches would mean the AI or the keepers play otherwise
    // than their tuning says.
    const double perMatch = double(goals) / double(matches.size());
    EXPECT_GE(perMatch, 0.2);
    EXPECT_LE(perMatch, 3.0);
    // The first match of each map again, the maps in the other order: each gives its run's
    // hashes again after other matches than it followed the first time.
    for (size_t i = matches.size(); i-- > 0;) {
        if (i % 3 != 0) continue;
        SCOPED_TRACE("again: map " + std::to_string(matches[i].map));
        EXPECT_EQ(Play(matches[i]).m_RunHash, runs[i]);
    }
}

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
    const Match bare{2, 9001}, zoned{1, 9002};
    const uint64_t first = Play(bare).m_RunHash;
    Play(zoned);
    EXPECT_EQ(Play(bare).m_RunHash, first);
}

}  // namespace
