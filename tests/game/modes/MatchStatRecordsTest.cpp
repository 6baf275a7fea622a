// A goal in a room match reaches the server as the scorer's 12-byte statistics record, sent by
// the match world through the client's room data: a human's as type 22, a computer player's as
// type 23; a replay sends nothing.

#include <memory>
#include <vector>

#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "game/net/KOGTestClient.h"
#include "modes/GameMode.h"
#include "modes/StageActors.h"
#include "system/GameClient.h"

namespace {

constexpr uint16_t kRoomDataMessage = 0x300C;
constexpr int32_t kFrame = 0x12345;  // the record keeps its low 16 bits

class MatchStatRecords : public modestest::ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        if (HasFatalFailure()) return;
        m_pPrevious = KOGClient::State().NetCore;
        KOGClient::State().NetCore = &m_Port;
        // Slot 0 a human of team 0, slot 1 a computer player of team 1.
        SYSTEMINFO->m_ModeType = MODE_NORMAL;
        SYSTEMINFO->m_IsReplay = false;
        m_pMode.reset(new GameMode());
        m_pMode->m_Setup.m_MapId = 1;
        m_pMode->m_Setup.m_PlayMapId = 1;
        m_pMode->m_Setup.m_MatchLength = 60 * 60;
        for (int32_t slot = 0; slot < 2; ++slot) {
            CMatchEntry& entry = m_pMode->m_Setup.m_Players[slot];
            entry.m_Slot = slot;
            entry.m_Team = slot;
            entry.m_EntryId = slot == 0 ? 3 : 101;
            entry.m_CharacterId = 500 + slot;
            entry.m_bComputer = slot == 1;
        }
        m_pMode->m_Setup.m_PlayerCount = 2;
        m_pMode->m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
        for (int call = 0; call < 20 && m_pMode->BuildStage() != -1; ++call) {
        }
        ASSERT_NE(m_pMode->m_pStageActors, nullptr);
        m_pMode->Clock().m_MatchPhase = PHASE_PLAYING;
        GAMECLIENT->m_FrameIndex = kFrame;
    }
    void TearDown() override {
        m_pMode.reset();
        if (GAMECLIENT != nullptr) GAMECLIENT->RemoveAllMatchTasks();
        KOGClient::State().NetCore = m_pPrevious;
        ModesEngineTest::TearDown();
    }
    CStageActors& Actors() { return *static_cast<CStageActors*>(m_pMode->m_pStageActors); }

    // The ball went into `goalTeam`'s goal last touched by the player of `slot`.
    void Goal(int32_t slot, int32_t goalTeam) {
        Actors().m_pBall->m_pLastToucher = Actors().m_Players.at(slot);
        Actors().m_pBall->m_pPassGiver = nullptr;
        ASSERT_TRUE(ActorWorld()->OnGoal(0, goalTeam));
    }
    // The room data records sent, each as its bytes after the message's 8-byte head.
    std::vector<std::vector<uint8_t>> Records() const {
        std::vector<std::vector<uint8_t>> records;
        for (const KOGSent& sent : m_Port.sent)
            if (sent.id == kRoomDataMessage && sent.body.size() > 8)
                records.emplace_back(sent.body.begin() + 8, sent.body.end());
        return records;
    }

    KOGFakePort m_Port;
    KOGNetPort* m_pPrevious = nullptr;
    std::unique_ptr<GameMode> m_pMode;
};

std::vector<uint8_t> Expected(uint8_t type, uint32_t entry, uint32_t value) {
    std::vector<uint8_t> r = {type, 14};
    for (uint32_t word : {entry, value})
        for (int b = 0; b < 4; ++b) r.push_back(uint8_t(word >> (8 * b)));
    r.push_back(uint8_t(kFrame & 0xFF));
    r.push_back(uint8_t((kFrame >> 8) & 0xFF));
    r.push_back(0);  // kind 0: a goal
    r.push_back(0);
    return r;
}

TEST_F(MatchStatRecords, AGoalSendsTheScorersRecordByTheKindOfPlayer) {
    struct Case {
        const char* what;
        int32_t scorer, goalTeam;
        std::vector<uint8_t> record;
    };
    const Case cases[] = {
        {"the human scores", 0, 1, Expected(22, 3, 1)},
        {"the computer player scores", 1, 0, Expected(23, 101, 1)},
        {"the human's own goal", 0, 0, Expected(22, 3, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Port.sent.clear();
        Goal(c.scorer, c.goalTeam);
        m_pMode->ResumeAfterGoal();
        const std::vector<std::vector<uint8_t>> records = Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0], c.record);
    }
    EXPECT_EQ(m_pMode->m_Teams[0].m_Score, 1);
    EXPECT_EQ(m_pMode->m_Teams[1].m_Score, 2);
}

TEST_F(MatchStatRecords, AReplaysGoalSendsNothing) {
    SYSTEMINFO->m_IsReplay = true;
    Goal(0, 1);
    SYSTEMINFO->m_IsReplay = false;
    EXPECT_TRUE(Records().empty());
}

}  // namespace
