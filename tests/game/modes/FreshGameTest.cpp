// A whole game made in a context of its own and dropped, then a second one: the second starts
// from nothing. Each game makes what the program makes for a match (the settings and data
// tables on the demo data, the client, the replay recorder and controller, the AI behind the
// modes' seam, the match modes, the command objects and the record buffer), fills the lobby's
// lists, plays a short match and leaves what it made to its context to free.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/AIMatchAI.h"
#include "common/CountedBuffer.h"
#include "demo/DemoData.h"
#include "match/MatchCamera.h"
#include "match/MatchControls.h"
#include "match/MatchRandom.h"
#include "modes/HeadlessMatch.h"
#include "modes/ModeObjects.h"
#include "net/KOGClient.h"
#include "net/KOGNetData.h"
#include "state/GameContext.h"
#include "support/DemoFolder.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "system/GameApp.h"
#include "system/MatchCommandObjects.h"

namespace {

struct CGameTrace {
    // The stand-in generator's first number, drawn before the game has a client.
    int32_t m_FirstStandIn = -1;
    std::vector<uint64_t> m_Hashes;
    CHeadlessResult m_Result;
};

// What a game leaves in its context when it is done with it.
void ExpectNothingOfAnEarlierGame(CGameContext& context) {
    EXPECT_TRUE(context.Empty());
    EXPECT_EQ(GAMECLIENT, nullptr);
    EXPECT_EQ(SETTINGS, nullptr);
    EXPECT_EQ(SYSTEMINFO, nullptr);
    EXPECT_EQ(REPLAYRECORDER, nullptr);
    EXPECT_EQ(REPLAYPLAYBACK, nullptr);
    EXPECT_EQ(GAMEMODE, nullptr);
    EXPECT_EQ(QUESTMODE, nullptr);
    EXPECT_EQ(COUNTEDBUFFER, nullptr);
    EXPECT_EQ(CCountedBuffer::GetGlobal(), nullptr);
    EXPECT_FALSE(AI_IsMatchAIInstalled());
    EXPECT_TRUE(KOGLobbyPlayers().m_Players.empty());
    EXPECT_EQ(KOGRoomPlayers().m_nRoomWord, 0u);
    EXPECT_TRUE(KOGClientSample::LevelTable().empty());
    EXPECT_TRUE(GameConfigTable().empty());
    EXPECT_FALSE(MatchMode_KeyboardState().m_bRunning);
    EXPECT_EQ(MatchMode_PadState().m_FrameCounter, 0u);
    EXPECT_EQ(CMatchCommandObject::ForChannel(0), nullptr);
    EXPECT_TRUE(CMatchCamera::IsSeeThrough());
}

CGameTrace PlayAGame(const std::string& folder) {
    CGameTrace trace;
    CGameContextScope scope;
    ExpectNothingOfAnEarlierGame(scope.Context());
    trace.m_FirstStandIn = Match_Random();
    CHeadlessEngine engine(folder, demo::kDataPack);
    EXPECT_TRUE(engine.IsReady()) << engine.GetError();
    if (!engine.IsReady()) return trace;
    MatchModes_CreateObjects();
    OrvoGameContext().Make<CCountedBuffer>();
    KOGLobbyPlayers().m_Players[7] = std::make_unique<KOGLobbyPlayerInfo>();
    KOGRoomPlayers().m_nRoomWord = 3;
    KOGClientSample::LevelTable() = {100, 200};
    MatchMode_KeyboardState().m_bRunning = true;
    MatchCommandObjects_Create();
    CMatchCamera::SetSeeThrough(false);
    CHeadlessOptions options;
    options.m_Seconds = 20;
    options.m_OnFrame = [&trace](int32_t, uint64_t hash) { trace.m_Hashes.push_back(hash); };
    trace.m_Result = HeadlessMatch_Play(options);
    EXPECT_NE(COUNTEDBUFFER, nullptr);
    EXPECT_TRUE(AI_IsMatchAIInstalled());
    EXPECT_FALSE(GameConfigTable().empty());
    // The modes, the record buffer, the command objects, the lists and the AI stay for the
    // context to free.
    return trace;
}

TEST(FreshGame, AGameAfterAnotherStartsFromNothingAndPlaysTheSame) {
    orvotest::TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(orvotest::WriteDemoFolder(folder.Path()));
    orvotest::ReportCapture reports;
    CGameContext& outer = OrvoGameContext();
    const CGameTrace first = PlayAGame(folder.Path());
    EXPECT_EQ(&OrvoGameContext(), &outer);
    const CGameTrace second = PlayAGame(folder.Path());
    ASSERT_TRUE(first.m_Result.m_bFinished);
    ASSERT_TRUE(second.m_Result.m_bFinished);
    // The stand-in generator starts from its seed in every context, not where the first left it.
    EXPECT_EQ(first.m_FirstStandIn, second.m_FirstStandIn);
    // The match moved, and the second game plays it frame for frame as the first did.
    EXPECT_GT(first.m_Result.m_fPlayerRange, 5.0f);
    ASSERT_EQ(first.m_Hashes.size(), second.m_Hashes.size());
    for (size_t i = 0; i < first.m_Hashes.size(); ++i)
        ASSERT_EQ(first.m_Hashes[i], second.m_Hashes[i]) << "frame " << i + 1;
    EXPECT_EQ(first.m_Result.m_Scores[0], second.m_Result.m_Scores[0]);
    EXPECT_EQ(first.m_Result.m_Scores[1], second.m_Result.m_Scores[1]);
}

}  // namespace
