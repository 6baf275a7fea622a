// Whole matches without a window: six computer-controlled players on the demo pitch, the stage
// built step by step, the phases from the first half to the end, a result, and the frame hash
// of every simulated frame compared across runs and against the playback of the recorded
// replay.

#include <vector>

#include "ai/AIMatchAI.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchAI.h"
#include "match/MatchMode.h"
#include "platform/StringTable.h"
#include "system/GameApp.h"

namespace {

using modestest::ModesEngineTest;

class HeadlessMatch : public ModesEngineTest {
protected:
    // A minute's match with the half-time break, every frame's hash collected.
    CHeadlessResult Play(std::vector<uint64_t>& hashes, bool playback = false, const char* replay = "",
                         int32_t mapId = 1, int32_t stallEvery = 0) {
        CHeadlessOptions options;
        options.m_StallEvery = stallEvery;
        options.m_Seconds = 60;
        options.m_MapId = mapId;
        options.m_bPlayback = playback;
        options.m_strReplayFile = replay[0] != '\0' ? Path(replay) : std::string();
        options.m_OnFrame = [&hashes](int32_t, uint64_t hash) { hashes.push_back(hash); };
        return HeadlessMatch_Play(options);
    }
};

TEST_F(HeadlessMatch, SixComputerPlayersPlayThroughEveryPhaseToAResult) {
    std::vector<uint64_t> hashes;
    const CHeadlessResult result = Play(hashes);
    ASSERT_TRUE(result.m_bBuilt);
    // The loader's step, the GUI, nine groups and the stage: twelve calls, the last giving -1.
    EXPECT_EQ(result.m_BuildCalls, 12);
    EXPECT_EQ(result.m_Players, 6);
    // The scripted commands, delivered as the lockstep delivers them, move the players.
    EXPECT_GT(result.m_fPlayerRange, 5.0f);
    EXPECT_EQ(result.m_Keepers, 2);
    EXPECT_EQ(result.m_Phases,
              (std::vector<int32_t>{PHASE_PLAYING, PHASE_HALF_TIME, PHASE_SECOND_HALF, PHASE_ENDED}));
    EXPECT_TRUE(result.m_bFinished);
    EXPECT_EQ(result.m_EndReason, END_RESULT);
    // The short start takes six seconds off the minute; the end phase follows.
    EXPECT_GT(result.m_Frames, 54 * 60);
    EXPECT_EQ(hashes.size(), size_t(result.m_Frames));
}

TEST_F(HeadlessMatch, RunsAndTheRecordedReplayGiveTheSameHashEveryFrame) {
    std::vector<uint64_t> first, second, playback;
    const CHeadlessResult a = Play(first, false, "match.rzk");
    const CHeadlessResult b = Play(second);
    ASSERT_TRUE(a.m_bFinished);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i + 1;
    EXPECT_EQ(a.m_RunHash, b.m_RunHash);
    const CHeadlessResult c = Play(playback, true, "match.rzk");
    ASSERT_TRUE(c.m_bBuilt);
    ASSERT_EQ(playback.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(playback[i], first[i]) << "frame " << i + 1;
    EXPECT_EQ(c.m_Scores[0], a.m_Scores[0]);
    EXPECT_EQ(c.m_Scores[1], a.m_Scores[1]);
}

// A peer that waits on the others updates its scene on frames that bring no match frame; the
// players, the ball and their animations stand still on those, so the match is the same as
// one that never waited, frame by frame.
TEST_F(HeadlessMatch, StalledFramesLeaveTheMatchAsItWouldBeWithoutThem) {
    std::vector<uint64_t> steady, stalled;
    const CHeadlessResult a = Play(steady);
    const CHeadlessResult b = Play(stalled, false, "", 1, 3);
    ASSERT_TRUE(a.m_bFinished);
    ASSERT_TRUE(b.m_bFinished);
    ASSERT_EQ(stalled.size(), steady.size());
    for (size_t i = 0; i < steady.size(); ++i) ASSERT_EQ(stalled[i], steady[i]) << "frame " << i + 1;
}

// A practice is played alone: the local player's commands go out at each frame's start and
// come straight back through the local network, and two runs give the same hash every frame.
TEST_F(HeadlessMatch, APracticeThroughTheLocalNetworkGivesTheSameHashEveryFrame) {
    std::vector<uint64_t> runs[2];
    CHeadlessResult results[2];
    for (int run = 0; run < 2; ++run) {
        CHeadlessOptions options;
        options.m_ModeType = MODE_PRACTICE;
        // A practice runs until the trainee stops it: twenty seconds of it.
        options.m_FrameLimit = 20 * 60;
        options.m_OnFrame = [&runs, run](int32_t, uint64_t hash) { runs[run].push_back(hash); };
        results[run] = HeadlessMatch_Play(options);
        ASSERT_TRUE(results[run].m_bBuilt);
    }
    // The trainee and the two partners; only the trainee's own commands move anyone.
    EXPECT_EQ(results[0].m_Players, 3);
    EXPECT_GT(results[0].m_fPlayerRange, 3.0f);
    EXPECT_EQ(results[0].m_Frames, 20 * 60);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "frame " << i + 1;
    EXPECT_EQ(results[0].m_RunHash, results[1].m_RunHash);
}

// The demo's maps with characters: the stage builds the map's characters, spectators and crowd,
// which enter the frame hash; runs and the replay's playback agree frame by frame.
TEST_F(HeadlessMatch, MapsWithCharactersGiveTheSameHashesInRunsAndPlayback) {
    const struct {
        int32_t map;
        int32_t npcs;
        int32_t spectators;
    } maps[] = {{2, 7, 6}, {3, 6, 6}, {4, 6, 6}, {5, 3, 6}};
    for (const auto& m : maps) {
        std::vector<uint64_t> first, second, playback;
        const CHeadlessResult a = Play(first, false, "npcs.rzk", m.map);
        ASSERT_TRUE(a.m_bFinished) << m.map;
        EXPECT_EQ(a.m_Npcs, m.npcs) << m.map;
        EXPECT_EQ(a.m_Spectators, m.spectators) << m.map;
        Play(second, false, "", m.map);
        Play(playback, true, "npcs.rzk", m.map);
        ASSERT_EQ(second.size(), first.size()) << m.map;
        ASSERT_EQ(playback.size(), first.size()) << m.map;
        for (size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(second[i], first[i]) << "map " << m.map << " frame " << i + 1;
            ASSERT_EQ(playback[i], first[i]) << "map " << m.map << " frame " << i + 1;
        }
    }
}

// Without an application object the engine reads the numeric configuration table itself: the
// kicks take their power from it, so the computer players' shots leave the foot and the ball
// crosses much of the pitch (the crowd around the demo pitch draws from the shared generator too,
// so the course of the match is its own).
TEST_F(HeadlessMatch, TheSettingsModuleGivesTheComputerPlayersShotsTheirPower) {
    platform::StringTable settings;
    ASSERT_TRUE(settings.Load(Path("Settings.strings"))) << settings.Error();
    ASSERT_EQ(GameConfigTable().size(), settings.Size());
    for (const auto& [id, text] : settings.Entries())
        EXPECT_FLOAT_EQ(GameConfigTable().at(int32_t(id)), std::stof(text)) << id;
    AI_InstallMatchAI();
    std::vector<uint64_t> hashes;
    const CHeadlessResult result = Play(hashes);
    SetMatchAI(nullptr);
    ASSERT_TRUE(result.m_bFinished);
    EXPECT_GT(result.m_fBallRange, 12.0f);
    m_pEngine.reset();
    EXPECT_TRUE(GameConfigTable().empty());
}

}  // namespace

namespace {

// A length that cannot hold both halves beside the break (the start of a half's play takes 9
// seconds) is raised to the least that holds them, with a report: the match has its half time
// and both halves are played.
TEST_F(HeadlessMatch, AMatchTooShortForItsHalvesIsLengthenedToHoldThem) {
    AI_InstallMatchAI();
    for (int32_t seconds : {1, 20}) {
        SCOPED_TRACE(seconds);
        m_Reports.Clear();
        CHeadlessOptions options;
        options.m_Seconds = seconds;
        const CHeadlessResult result = HeadlessMatch_Play(options);
        ASSERT_TRUE(result.m_bFinished);
        EXPECT_EQ(result.m_Phases,
                  (std::vector<int32_t>{PHASE_PLAYING, PHASE_HALF_TIME, PHASE_SECOND_HALF, PHASE_ENDED}));
        EXPECT_GT(result.m_fPlayerRange, 1.0f);
        EXPECT_GT(result.m_Frames, 49 * 60);
        EXPECT_TRUE(m_Reports.Contains("cannot hold both halves and the break")) << m_Reports.Text();
        EXPECT_EQ(result.m_Statistics.m_HalfTimeMoves, 0);
    }
    SetMatchAI(nullptr);
}

}  // namespace
