// The modes on a stage built from the demo data: the step counter of the build, what the
// stage's actors answer (lookups and effect targets), the result record from the server and
// what of it a replay keeps, the quest's statistics.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"
#include "game/match/modes/ModesTestSupport.h"
#include "match/MatchRandom.h"
#include "match/modes/GameMode.h"
#include "match/modes/MatchLookups.h"
#include "match/modes/StageActors.h"
#include "system/GameClient.h"
#include "system/ReplayRecorder.h"

namespace {

using modestest::ModesEngineTest;

// Fixture that keeps one mode alive with the stage it has built. Tests call Build first, then
// reach the stage through Actors and Player, which follow m_pMode without checking it. A further
// Build replaces the mode, so actor pointers taken from the earlier stage must not be used after
// it.
class ModeStage : public ModesEngineTest {
protected:
    // A normal game's stage of the given teams (slot -> team), built as the loading screen
    // builds it.
    void Build(const std::vector<int32_t>& teams, int32_t modeType = MODE_NORMAL) {
        SYSTEMINFO->m_ModeType = modeType;
        SYSTEMINFO->m_IsReplay = false;
        if (modeType == MODE_QUEST)
            m_pMode.reset(new QuestMode());
        else if (modeType == MODE_PRACTICE)
            m_pMode.reset(new PracticeMode());
        else
            m_pMode.reset(new GameMode());
        m_pMode->m_Setup.m_MapId = 1;
        m_pMode->m_Setup.m_PlayMapId = 1;
        m_pMode->m_Setup.m_MatchLength = 60 * 60;
        for (size_t slot = 0; slot < teams.size(); ++slot) {
            CMatchEntry& entry = m_pMode->m_Setup.m_Players[int32_t(slot)];
            entry.m_Slot = int32_t(slot);
            entry.m_Team = teams[slot];
            entry.m_EntryId = int32_t(slot);
            entry.m_CharacterId = 500 + int32_t(slot);
            // Slot 0 is the only one that is not a computer, so it stands for the local player in
            // the tests below. Character ids start at 500 to keep them apart from slots: slot 1
            // has id 501.
            entry.m_bComputer = slot != 0;
        }
        m_pMode->m_Setup.m_PlayerCount = int32_t(teams.size());
        m_pMode->m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
        // BuildStage does one step per call and gives -1 when the build is done. The limit of 20
        // matters for a build that fails, since its counter goes on rising and the loop would not
        // end at -1.
        for (int call = 0; call < 20 && m_pMode->BuildStage() != -1; ++call) {
        }
        ASSERT_NE(m_pMode->m_pStageActors, nullptr);
    }
    // Needs a completed Build, because m_pStageActors stays null when a step fails.
    CStageActors& Actors() { return *static_cast<CStageActors*>(m_pMode->m_pStageActors); }
    CPlayer* Player(int32_t slot) { return Actors().m_Players.at(slot); }
    void TearDown() override {
        // The mode is destroyed before the base fixture is torn down. Left to the member's own
        // destructor, it would go only after TearDown.
        m_pMode.reset();
        ModesEngineTest::TearDown();
    }
    std::unique_ptr<GameMode> m_pMode;
};

TEST_F(ModeStage, TheBuildCountsItsStepsAndAMissingAttributeRecordLeavesTheStageIncomplete) {
    SYSTEMINFO->m_ModeType = MODE_NORMAL;
    GameMode mode;
    mode.m_Setup.m_MapId = 1;
    mode.m_Setup.m_MatchLength = 3600;
    CMatchEntry& computer = mode.m_Setup.m_Players[0];
    computer.m_bComputer = true;
    computer.m_AIAttributeIndex = 987654;  // no such record
    std::vector<int32_t> steps;
    for (int call = 0; call < 14; ++call) steps.push_back(mode.BuildStage());
    // -1 runs the loader and gives 0; each call then gives the next step; step 10 fails and the
    // counter only counts on.
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(mode.m_pStageActors, nullptr);
    EXPECT_TRUE(m_Reports.Contains("No ai attr index:987654")) << m_Reports.Text();
}

TEST_F(ModeStage, TeamSizesGiveTheClassAndEveryActorJoinsTheStage) {
    struct Case {
        std::vector<int32_t> teams;
        int32_t sizeClass;
    };
    // Three against three gives 3 and three against two gives 2, but four against four gives 0, as
    // does a player without opponents.
    const Case cases[] = {
        {{0, 1, 0, 1, 0, 1}, 3}, {{0, 1, 0, 1, 0}, 2}, {{0, 0, 0, 0, 1, 1, 1, 1}, 0}, {{0}, 0}};
    for (const Case& c : cases) {
        Build(c.teams);
        EXPECT_EQ(m_pMode->m_TeamSizeClass, c.sizeClass) << c.teams.size();
        EXPECT_EQ(Actors().m_Players.size(), c.teams.size());
        EXPECT_EQ(m_pMode->m_Players.size(), c.teams.size());
        EXPECT_EQ(Actors().m_Keepers.size(), 2u);
        ASSERT_NE(m_pMode->GetBall(), nullptr);
        EXPECT_EQ(m_pMode->GetBall()->GetActorType(), ACTOR_BALL);
        EXPECT_EQ(ActorWorld(), &Actors().m_World);
        // Destroying the mode here lets the next line see the world gone. Build alone would not
        // show it, as it constructs the new mode before the old one is deleted.
        m_pMode.reset();
        EXPECT_EQ(ActorWorld(), nullptr);  // the world goes with its stage
    }
}

TEST_F(ModeStage, EffectTargetsFollowTheirKind) {
    Build({0, 1, 0, 1});
    CPlayer* user = Player(0);
    struct Case {
        int32_t kind;
        std::vector<int32_t> slots;
    };
    // Seen from slot 0 of team 0: 0 is the user, 1 everyone, 2 everyone but the user, 3 the user's
    // team with the user, 4 the opponents. Kind 6 finds nobody while no one owns the ball, and 77
    // is an unknown kind.
    const Case cases[] = {{0, {0}},    {1, {0, 1, 2, 3}}, {2, {1, 2, 3}}, {3, {0, 2}},
                          {4, {1, 3}}, {6, {}},           {77, {}}};
    for (const Case& c : cases) {
        std::vector<CActor*> out;
        MatchTargets_CollectKind(Actors(), c.kind, 0, user, out);
        std::vector<int32_t> slots;
        for (CActor* actor : out) slots.push_back(static_cast<CPlayer*>(actor)->GetSlot());
        EXPECT_EQ(slots, c.slots) << "kind " << c.kind;
    }
    // Kind 5 draws one opponent from the shared generator.
    const uint32_t before = Match_RandomState();
    std::vector<CActor*> drawn;
    MatchTargets_CollectKind(Actors(), 5, 0, user, drawn);
    ASSERT_EQ(drawn.size(), 1u);
    // Slot 1 or slot 3 may be drawn, so the team is checked and not the slot.
    EXPECT_EQ(static_cast<CPlayer*>(drawn[0])->GetTeam(), 1);
    EXPECT_NE(Match_RandomState(), before);
    // The holder kinds and the ball.
    Actors().m_pBall->ChangeOwner(Player(1));
    std::vector<CActor*> holders;
    // The four calls share one list, and the order is checked too: the owner comes twice, then the
    // ball.
    for (int32_t kind : {6, 7, 8, 50000}) MatchTargets_CollectKind(Actors(), kind, 0, user, holders);
    EXPECT_EQ(holders, (std::vector<CActor*>{Player(1), Player(1), Actors().m_pBall}));
    // Keepers by team; an unknown effect or entry collects nothing.
    std::vector<CActor*> keepers;
    MatchTargets_CollectKind(Actors(), 201, 0, user, keepers);
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0]->m_Side, 0);
    CEffectTargetTable table;
    table[9].m_Kinds[1] = 1;
    std::vector<CActor*> none;
    MatchTargets_Collect(Actors(), table, 8, 1, user, none);
    MatchTargets_Collect(Actors(), table, 9, 3, user, none);
    EXPECT_TRUE(none.empty());
    // The same table with a valid effect and entry gives all four players, which shows that the
    // two calls before came back empty because of effect 8 and entry 3.
    MatchTargets_Collect(Actors(), table, 9, 1, user, none);
    EXPECT_EQ(none.size(), 4u);
}

TEST_F(ModeStage, AlonePlayersFindThemselvesAndDrawNothing) {
    Build({0});
    std::vector<CActor*> out;
    const uint32_t before = Match_RandomState();
    // With no opponent to choose from, kind 5 must leave the shared generator untouched, or later
    // draws would shift.
    MatchTargets_CollectKind(Actors(), 5, 0, Player(0), out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Match_RandomState(), before);
    MatchTargets_CollectKind(Actors(), 4, 0, Player(0), out);
    // Kind 4 gives opponents when there are some, but a lone player gets himself.
    EXPECT_EQ(out, (std::vector<CActor*>{Player(0)}));
}

TEST_F(ModeStage, ScriptNamesFindTheLocalPlayerTheBallAndKeepers) {
    Build({0, 1});
    for (const char16_t* name : {u"REALPLAYER", u"realplayer", u"Realplayer", u"RealPlayer"})
        EXPECT_EQ(MatchLookups_FindActorByName(Actors(), name), Player(0));
    for (const char16_t* name : {u"BALL", u"Ball", u"ball"})
        EXPECT_EQ(MatchLookups_FindActorByName(Actors(), name), Actors().m_pBall);
    EXPECT_EQ(MatchLookups_FindActorByName(Actors(), u"Away Keeper"), Actors().m_Keepers[1]);
    EXPECT_EQ(MatchLookups_FindActorByName(Actors(), u"nobody"), nullptr);
    EXPECT_EQ(MatchLookups_FindPlayerById(Actors(), 501), Player(1));
    EXPECT_EQ(MatchLookups_FindPlayerById(Actors(), 7), nullptr);
}

TEST_F(ModeStage, TheResultRecordSetsTheResultAndOnlyAValidOneReachesTheReplay) {
    struct Case {
        uint8_t valid;
        int32_t before;
        int32_t after;
    };
    // A valid record ends the match with END_RESULT. An invalid one gives END_SILENT only if no
    // reason was set yet, so END_PLAYER_LEFT survives it.
    const Case cases[] = {
        {1, END_NONE, END_RESULT}, {0, END_NONE, END_SILENT}, {0, END_PLAYER_LEFT, END_PLAYER_LEFT}};
    for (const Case& c : cases) {
        Build({0, 1});
        m_pMode->SetEndReason(c.before);
        uint8_t record[kMatchResultSize];
        // The fill is not zero, so any byte of an invalid record copied to the replay would fail
        // the zero check below.
        std::memset(record, 0xA5, sizeof record);  // bytes the server never meant
        record[0] = c.valid;
        // Outcome 0 for slot 1 counts as a win: the entry goes to one game and one win.
        record[kResultOutcomeOffset + 1] = 0;
        m_pMode->OnMatchResult(record);
        EXPECT_EQ(m_pMode->m_EndReason, c.after) << int(c.valid) << " " << c.before;
        const auto& block = REPLAYRECORDER->m_Setup.m_Block;
        if (c.valid) {
            EXPECT_EQ(std::memcmp(block.data(), record, kMatchResultSize), 0);
            EXPECT_EQ(Player(1)->m_nMatchResult, 0);
            EXPECT_EQ(m_pMode->m_Setup.m_Players[1].m_Games, 1);
            EXPECT_EQ(m_pMode->m_Setup.m_Players[1].m_Wins, 1);
        } else {
            for (uint8_t byte : block) ASSERT_EQ(byte, 0u);
        }
        // The next match's build forgets the record.
        m_pMode->ReleaseStage();
        // One call after the release is enough to clear the record. The recorder is not part of
        // the mode, so a block left filled would outlive it.
        m_pMode->BuildStage();
        EXPECT_FALSE(m_pMode->HasValidResult());
        for (uint8_t byte : REPLAYRECORDER->m_Setup.m_Block) ASSERT_EQ(byte, 0u);
    }
}

TEST_F(ModeStage, QuestStatisticsMoveTheirSumsAndTheWinFlag) {
    QuestMode quest;
    struct Step {
        int32_t type, value, entry0, entry19, entry20;
    };
    // The steps add up on one object. Type 1 raises entry 19 and type 13 lowers it (2 - 2 = 0);
    // type 2 raises entry 20 and type 14 lowers it (5 - 3 = 2). Entry 0 turns 1 with type 1 and 0
    // with type 13, while type 0 writes it directly, here 7.
    const Step steps[] = {
        {1, 2, 1, 2, 0}, {2, 5, 1, 2, 5}, {14, 3, 1, 2, 2}, {13, 2, 0, 0, 2}, {0, 7, 7, 0, 2}};
    for (const Step& s : steps) {
        quest.AddStat(s.type, s.value);
        EXPECT_EQ(quest.m_Stats[0], s.entry0) << s.type;
        EXPECT_EQ(quest.m_Stats[19], s.entry19) << s.type;
        EXPECT_EQ(quest.m_Stats[20], s.entry20) << s.type;
    }
    quest.Abandon();
    // Set after Abandon, so both conditions hold when the effect is chosen and giving up has to
    // win over met objectives.
    quest.m_bObjectivesMet = true;
    quest.ShowResultEffect();
    EXPECT_STREQ(quest.m_strResultEffect.c_str(), "eff_mission_failed");  // given up: failed
}

}  // namespace
