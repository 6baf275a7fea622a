// The result screen's values from the normal game's result record and player table, the record
// made here or read back from a replay file: each present player's values land in its slot, and
// a result index, a computer player's id, a slot or an award index that selects no player
// (from a damaged replay or a lying server) selects nobody.

#include <gtest/gtest.h>

#include <cstring>

#include "game/gui/GuiStage.h"
#include "game/loading/PanelWidgetNames.h"
#include "gui/shared/GuiWidgets.h"
#include "loading/LoadingPanel.h"
#include "loading/LoadingState.h"
#include "loading/MatchSetup.h"
#include "loading/ResultPanel.h"
#include "server/AwardRules.h"
#include "system/ReplayFile.h"

namespace {

class ResultValues : public guitest::GuiStage {
protected:
    bool Loaded() const override { return false; }
};

CMatchPlayerInfo Player(int32_t slot, int32_t id, bool computer) {
    CMatchPlayerInfo p;
    p.m_InUse = 1;
    p.m_Slot = slot;
    p.m_PlayerId = id;
    p.m_Computer = computer ? 1 : 0;
    return p;
}
// A record whose index i holds goals 10 + i and the given award winners.
CMatchResultRecord Record(std::initializer_list<int16_t> best) {
    CMatchResultRecord r;
    r.valid = 1;
    for (int i = 0; i < CMatchResultRecord::kPlayers; ++i) {
        r.playerIds[i] = 7000 + i;
        r.goals[i] = int16_t(10 + i);
        r.grade[i] = uint8_t(i % 5);
    }
    int b = 0;
    for (int16_t index : best) r.best[b++] = index;
    return r;
}

// Humans by result index (0, then 9 and -1, which are no index), computers by their id in the
// record (7004, then 4242, which the record does not hold), a slot past the six.
void FillPlayers(CMatchPlayerTable& players) {
    players[0] = Player(0, 0, false);
    players[1] = Player(1, 9, false);
    players[2] = Player(2, -1, false);
    players[3] = Player(3, 7004, true);
    players[4] = Player(4, 4242, true);
    players[5] = Player(7, 1, false);
}

void ExpectSlots(const CResultPanel& panel) {
    const bool present[CResultPanel::kSlots] = {true, false, false, true, false, false};
    for (int slot = 0; slot < CResultPanel::kSlots; ++slot)
        EXPECT_EQ(panel.m_bPresent[slot], present[slot]) << slot;
    EXPECT_EQ(panel.m_Slot[0].goals, 10);
    EXPECT_EQ(panel.m_Slot[3].goals, 14);
    EXPECT_EQ(panel.m_Slot[3].grade, 4);
    // Best attacker index 0, best defender 4 (slot 3), best helper -1 and best player 6: no one.
    EXPECT_TRUE(panel.m_bBest[CResultPanel::FIRST_ATTACKER][0]);
    EXPECT_TRUE(panel.m_bBest[CResultPanel::FIRST_DEFENDER][3]);
    for (int slot = 0; slot < CResultPanel::kSlots; ++slot) {
        EXPECT_FALSE(panel.m_bBest[CResultPanel::FIRST_HELPER][slot]) << slot;
        EXPECT_FALSE(panel.m_bBest[CResultPanel::FIRST_PLAYER][slot]) << slot;
    }
}

TEST_F(ResultValues, OnlyPlayersWhoseIndexSelectsOneAreShown) {
    CMatchModeSetup& setup = MatchSetup(MODE_NORMAL);
    FillPlayers(setup.m_Players);
    setup.m_Result = Record({0, 4, -1, 6});
    CResultPanel panel;
    panel.FillResult();
    ExpectSlots(panel);
}

TEST_F(ResultValues, ARecordAndPlayersReadBackFromAReplayFile) {
    // The replay keeps the record and the players' setup records byte for byte.
    CReplayContents contents;
    contents.m_HumanPlayers = 4;
    Record({0, 4, -1, 6}).Pack(contents.m_Setup.m_Block.data());
    CMatchPlayerTable players;
    FillPlayers(players);
    for (const auto& [key, player] : players) {
        std::array<uint8_t, CReplayMatchSetup::kPlayerRecordSize> bytes{};
        player.Pack(bytes.data());
        contents.m_Setup.m_Players[key] = bytes;
    }
    const std::vector<uint8_t> file = ReplayFile_Write(contents);
    m_Data.Write("result.rzk", std::string(file.begin(), file.end()));
    const std::string stored = m_Data.Read("result.rzk");

    CReplayContents back;
    std::string error;
    ASSERT_TRUE(ReplayFile_Read(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(), back, error))
        << error;
    CMatchModeSetup& setup = MatchSetup(MODE_NORMAL);
    ASSERT_TRUE(
        CMatchResultRecord::Unpack(back.m_Setup.m_Block.data(), back.m_Setup.m_Block.size(), setup.m_Result));
    for (const auto& [key, bytes] : back.m_Setup.m_Players)
        ASSERT_TRUE(CMatchPlayerInfo::Unpack(bytes.data(), bytes.size(), setup.m_Players[key]));
    CResultPanel panel;
    panel.FillResult();
    ExpectSlots(panel);
}

// What the local server pays for awards is what the award steps show and add to the star
// gauge: the demo data's bonus table, which the screen reads, holds the server's own numbers.
// In a match of four the local player (slot 0, an attacker) is the best attacker and the second
// best player, and gained its win's 300 star points and the two awards' as the server pays them.
TEST_F(ResultValues, TheAwardStepsShowAndAddTheStarPointsTheServerPaid) {
    const int32_t attacker = orvoaward::StarPoints(orvoaward::kAttacker, 0, 4, 0);
    const int32_t player = orvoaward::StarPoints(orvoaward::kBestPlayer, 1, 4, 0);
    ASSERT_GT(attacker, 0);
    ASSERT_GT(player, 0);
    CMatchModeSetup& setup = MatchSetup(MODE_NORMAL);
    setup.m_RoomMode = 18;
    for (int32_t slot = 0; slot < 4; ++slot) setup.m_Players[slot] = Player(slot, slot, false);
    setup.m_Players[0].m_Position = 0;
    // Attacker, defender, helper, best player; then the seconds.
    setup.m_Result = Record({0, 2, -1, 1, 3, -1, -1, 0});
    setup.m_Result.baseStars[0][0] = 300;
    setup.m_Result.starPoints[0] = 300 + attacker + player;
    CResultPanel panel;
    panel.FillResult();
    panel.ComputeStarPoints();
    EXPECT_EQ(panel.m_nStarAmount[0], 300) << "the base step";
    EXPECT_EQ(panel.m_nStarAmount[1], attacker) << "the attacker's step";
    EXPECT_EQ(panel.m_nStarAmount[2] + panel.m_nStarAmount[3], 0) << "the helper's and defender's";
    EXPECT_EQ(panel.m_nStarAmount[4], player) << "the best player's step";
    // The gauge takes each step's amount, and nothing is left for the rank step.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(panel.m_nStarShare[k], panel.m_nStarAmount[k]) << k;
    EXPECT_EQ(panel.m_nRankShare, 0);
}

// The loading state's panels find every window they look up in the demo data's layouts.
TEST_F(ResultValues, TheLoadingAndResultPanelsFindTheirWindows) {
    CLoadingState loading;
    const struct {
        int32_t kind;
        std::vector<std::string> names;
    } panels[] = {{CLoadingState::KIND_PRACTICE, panelwidgets::LoadingNormalPanel()},
                  {CLoadingState::KIND_RESULT, panelwidgets::ResultPanel()}};
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.kind);
        ASSERT_GT(panel.names.size(), 10u) << "the panel's layout was read";
        loading.m_nLoadingKind = panel.kind;
        loading.BuildScreen(true);
        ASSERT_NE(loading.GetPanel(), nullptr);
        for (const std::string& name : panel.names) EXPECT_TRUE(gui::Exists(name)) << name;
        loading.ReleaseScreen();
    }
}

}  // namespace
