// Whole matches without a window: six computer-controlled players on the demo pitch, the stage
// built step by step, the phases from the first half to the end, a result, and the frame hash
// of every simulated frame compared across runs and against the playback of the recorded
// replay.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "ai/AIMatchAI.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchAI.h"
#include "match/MatchMode.h"
#include "modes/GameMode.h"
#include "modes/StageActors.h"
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
        options.m_strReplayFile = replay[0] != '\0' ? m_Dir / replay : std::string();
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

namespace {

// Where every field player, keeper and the ball stand, in one order.
std::vector<OrvoVec3> Places(const CStageActors& actors) {
    std::vector<OrvoVec3> out;
    for (const auto& [slot, player] : actors.m_Players) out.push_back(player->m_Position);
    for (CActor* keeper : actors.m_Keepers) out.push_back(keeper->m_Position);
    if (actors.m_pBall != nullptr) out.push_back(actors.m_pBall->m_Position);
    return out;
}

float Across(const OrvoVec3& a, const OrvoVec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The half-time whistle stops play where it stands, in matches the computer players play: from
// that frame on nobody runs, the ball's flight ends and nobody takes it, nothing scores; each
// field player idles ("Breathing"), each keeper takes its half-time idle ("Half"), no agent
// steps. Behind the break's cover every player goes to its start, and the second half starts
// from there, on the other side of the pitch. Three seeds, the computer players steered by the AI.
TEST_F(HeadlessMatch, TheBreaksWhistleStopsPlayUntilTheResetWhichTheSecondHalfStartsFrom) {
    AI_InstallMatchAI();
    for (uint32_t seed : {2024u, 77u, 9001u}) {
        SCOPED_TRACE(seed);
        constexpr int32_t kRunOut = 10;
        int32_t whistle = -1, reset = -1, secondHalf = -1, moved = 0;
        float farthest = 0.0f;
        std::vector<OrvoVec3> atWhistle, before;
        std::map<int32_t, OrvoVec3> breakSpawns;
        int32_t scores[2] = {};
        std::vector<std::string> wrong;
        CHeadlessOptions options;
        options.m_Seconds = 60;
        options.m_Seed = seed;
        options.m_BeforeFrame = [&](int32_t frame, GameMode& mode) {
            const CStageActors* actors = static_cast<const CStageActors*>(mode.m_pStageActors);
            if (actors == nullptr) return;
            const std::vector<OrvoVec3> now = Places(*actors);
            if (mode.Clock().m_MatchPhase == PHASE_HALF_TIME && whistle < 0) {
                whistle = frame;
                atWhistle = now;
                for (const auto& [slot, player] : actors->m_Players) breakSpawns[slot] = player->m_vSpawnPos;
                scores[0] = mode.m_Teams[0].m_Score;
                scores[1] = mode.m_Teams[1].m_Score;
            }
            if (whistle >= 0 && mode.Clock().m_MatchPhase == PHASE_HALF_TIME) {
                if (mode.m_Teams[0].m_Score != scores[0] || mode.m_Teams[1].m_Score != scores[1])
                    wrong.push_back("a goal at frame " + std::to_string(frame));
                if (modestest::AnyAgentEnabled(*actors))
                    wrong.push_back("agents on at frame " + std::to_string(frame));
                bool atStart = true;
                for (const auto& [slot, player] : actors->m_Players)
                    atStart = atStart && Across(player->m_Position, player->m_vSpawnPos) < 1e-3f;
                if (reset < 0 && atStart && frame > whistle) reset = frame;
                if (reset < 0) {
                    // Between the whistle and the reset nobody runs and the ball does not travel,
                    // once the runs of the whistle's frame have run out and bodies that met have
                    // settled apart (a sixth of a second).
                    for (size_t i = 0; i < now.size() && i < before.size(); ++i) {
                        if (frame > whistle + kRunOut && Across(now[i], before[i]) > 1e-3f) ++moved;
                        farthest = std::max(farthest, Across(now[i], atWhistle[i]));
                    }
                    for (const auto& [slot, player] : actors->m_Players) {
                        const CAction* action = player->GetAction(0);
                        if (frame > whistle + 1 &&
                            (action == nullptr || std::string(action->GetName()) != "Breathing"))
                            wrong.push_back("p" + std::to_string(slot) + " " +
                                            (action != nullptr ? action->GetName() : "-") + " at frame " +
                                            std::to_string(frame));
                    }
                    if (actors->m_pBall != nullptr && !actors->m_pBall->m_bOutOfPlay)
                        wrong.push_back("the ball in play at frame " + std::to_string(frame));
                }
                for (CActor* keeper : actors->m_Keepers) {
                    const CAction* action = keeper->GetAction(0);
                    if (frame > whistle + 1 &&
                        (action == nullptr || std::string(action->GetName()) != "Half"))
                        wrong.push_back(std::string("a keeper's ") +
                                        (action != nullptr ? action->GetName() : "-") + " at frame " +
                                        std::to_string(frame));
                }
            }
            if (secondHalf < 0 && mode.Clock().m_MatchPhase == PHASE_SECOND_HALF) {
                secondHalf = frame;
                for (const auto& [slot, player] : actors->m_Players) {
                    EXPECT_LT(Across(player->m_Position, player->m_vSpawnPos), 1e-3f) << "p" << slot;
                    // The other end: the start points mirror across the halfway line.
                    EXPECT_LT(player->m_vSpawnPos.x * breakSpawns[slot].x, 0.0f) << "p" << slot;
                }
                for (CActor* actor : actors->m_Keepers) {
                    const CGoalKeeper* keeper = CGoalKeeper::Of(actor);
                    EXPECT_LT(Across(keeper->m_Position, keeper->m_HomePosition), 1e-3f);
                }
            }
            before = now;
        };
        const CHeadlessResult result = HeadlessMatch_Play(options);
        ASSERT_TRUE(result.m_bFinished);
        ASSERT_GE(whistle, 0);
        // The cover is full after the fade's frames: the reset comes then, not at the whistle.
        ASSERT_GT(reset, whistle + 30);
        ASSERT_GT(secondHalf, reset);
        EXPECT_EQ(moved, 0) << "steps of an actor between the whistle and the reset";
        EXPECT_LT(farthest, 0.4f) << "the farthest an actor went after the whistle";
        EXPECT_TRUE(wrong.empty()) << wrong.front() << " and " << wrong.size() - 1 << " more";
        EXPECT_EQ(result.m_Statistics.m_Goals[1], 0);
        EXPECT_EQ(result.m_Statistics.m_HalfTimeMoves, 0);
    }
    SetMatchAI(nullptr);
}

}  // namespace
