// The field player's special abilities and items with the game's data object holding their
// records: an ability starts its action only when its fury and the ball allow it and pays its
// fury; the automatic pass goes to the team-mate most nearly ahead however many there are; an
// item puts its effects on the targets the match names and leaves the user's hand.

#include <cmath>

#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "game/actor/PlayTestSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class PlayerAbilitiesTest : public playtest::PlayerBallTest {
protected:
    void SetUp() override {
        PlayerBallTest::SetUp();
        if (HasFatalFailure()) return;
        // The data object of a folder without its tables: every table empty but those set here.
        m_pInfo = new CSystemInfo();
        m_Reports.Clear();
        for (const auto& cost : {std::pair<int32_t, float>{2000, -30.0f},
                                 {2004, -20.0f},
                                 {2006, -10.0f},
                                 {3000, -20.0f},
                                 {3001, -5.0f}})
            Record(cost.first)->Fury = cost.second;
    }
    void TearDown() override {
        delete m_pInfo;
        PlayerBallTest::TearDown();
    }
    CItemInfo* Record(int32_t id) {
        CItemInfo*& record = m_pInfo->m_ItemTable[id];
        if (record == nullptr) record = new CItemInfo();
        return record;
    }
    static const char* Main(const CPlayer& player) {
        return player.GetAction(0) != nullptr ? player.GetAction(0)->GetName() : "";
    }

    CSystemInfo* m_pInfo = nullptr;
};

TEST_F(PlayerAbilitiesTest, AnAbilityStartsOnlyWithItsFuryAndBallAndPaysItsFury) {
    struct Case {
        int32_t id;
        bool ball;
        float fury;
        bool refusedKind;
        // The action started (null: none), and the fury left.
        const char* action;
        float furyLeft;
    };
    const Case cases[] = {
        {2004, true, 50.0f, false, "ThroughPass", 30.0f},  // beside the main action
        {2004, false, 50.0f, false, nullptr, 50.0f},       // needs the ball at the feet
        {3000, false, 50.0f, false, "HeadKick", 30.0f},    // needs no ball
        {3000, true, 50.0f, false, nullptr, 50.0f},
        {3001, false, 5.0f, false, "PassSign", 0.0f},  // the fury exactly pays
        {2000, true, 29.0f, false, nullptr, 29.0f},    // too little fury
        {1234, true, 50.0f, false, nullptr, 50.0f},    // no such ability
        {2004, true, 50.0f, true, nullptr, 50.0f},     // the match refuses abilities now
    };
    int32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.ball);
        CPlayer* player = AddPlayer(slot++, 0, 0.0f, 0.0f, 0.0f);
        Step(2);
        if (c.ball) GiveBall(*player);
        player->m_fFury = c.fury;
        m_World.m_RefusedKinds = c.refusedKind ? 1u << 7 : 0u;
        player->UseSA(c.id);
        Step();
        EXPECT_NEAR(player->m_fFury, c.furyLeft, 0.05f);
        if (c.action != nullptr)
            EXPECT_TRUE(player->FindAction(c.action) != nullptr ||
                        OrvoString(Main(*player)).Cmp(c.action) == 0);
        else
            EXPECT_STREQ(Main(*player), "Breathing");
        m_World.m_RefusedKinds = 0;
        Remove(player);
    }
}

TEST_F(PlayerAbilitiesTest, TheAutomaticPassGoesToTheTeamMateMostNearlyAheadAmongMany) {
    // Nine team-mates round the passer, the one at 0.2 rad off the heading most nearly ahead,
    // and rivals straight ahead (never a pass).
    CPlayer* passer = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    CPlayer* best = nullptr;
    const float angles[] = {2.5f, -1.0f, 0.9f, 0.2f, -0.4f, 1.6f, -2.2f, 3.0f, -0.25f};
    int32_t slot = 1;
    for (float a : angles) {
        CPlayer* mate = AddPlayer(slot++, 0, 4.0f * std::sin(a), 4.0f * std::cos(a), 0.0f);
        if (a == 0.2f) best = mate;
    }
    for (float x : {-0.5f, 0.5f}) AddPlayer(slot++, 1, x, 6.0f, kPi);
    Step(2);
    GiveBall(*passer);
    passer->m_fFury = 40.0f;
    passer->UseSA(2006);
    EXPECT_NEAR(passer->m_fFury, 30.0f, 0.05f);
    EXPECT_EQ(m_pBall->m_pPendingTarget, best);
    EXPECT_FLOAT_EQ(passer->m_vRunTarget[0], best->m_Position.x);
    EXPECT_FLOAT_EQ(passer->m_vRunTarget[1], best->m_Position.z);
    // Every team-mate is quicker for five seconds; the rivals are not.
    for (const auto& entry : m_World.m_Players) {
        if (entry.second == passer) continue;
        EXPECT_EQ(entry.second->CountTimedEffect(2006), entry.second->GetTeam() == 0 ? 1 : 0) << entry.first;
    }
}

TEST_F(PlayerAbilitiesTest, AnItemPutsItsEffectsOnItsTargetsAndLeavesTheHand) {
    ActionItemSetting item;
    item.Index = 6006;
    item.Effects[0].UserTargetType = 1;
    item.Effects[0].EffectedAmount = 1;
    item.Effects[0].Time = 120;
    item.Effects[0].Fury = -15.0f;
    item.Effects[0].Attributes.push_back(ActionItemAttribute{6, -0.5f});
    item.Effects[1].UserTargetType = -1;
    item.Effects[2].UserTargetType = -1;
    m_pInfo->m_ActionItemSettingTable[6006] = item;
    CPlayer* user = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    CPlayer* rival = AddPlayer(1, 1, 3.0f, 3.0f, 0.0f);
    rival->m_fFury = 40.0f;
    Step(2);
    m_World.m_ItemTargets = {rival};
    // Refused, none held, not the first held item, a goal pending, no record, used.
    m_World.m_GameModeCode = 0x1003;
    EXPECT_EQ(user->UseItem(6006), 1);
    m_World.m_GameModeCode = 0x1002;
    EXPECT_EQ(user->UseItem(6006), 2);
    user->TakeItem(CHeldItem{6005, 1});
    user->TakeItem(CHeldItem{6006, 1});
    EXPECT_EQ(user->UseItem(6006), 3);
    user->PopFirstHeldItem();
    m_World.m_bGoalPending = true;
    EXPECT_EQ(user->UseItem(6006), 3);
    m_World.m_bGoalPending = false;
    m_World.m_RefusedKinds = 1u << 6;
    EXPECT_EQ(user->UseItem(6006), 5);
    m_World.m_RefusedKinds = 0;
    EXPECT_EQ(user->UseItem(6006), 0);
    EXPECT_TRUE(user->HasNoHeldItems());
    EXPECT_NEAR(rival->m_fFury, 25.0f, 0.05f);
    EXPECT_EQ(rival->CountTimedEffect(6006), 1);
    // A second use stacks no further than the entry's amount.
    user->TakeItem(CHeldItem{6006, 1});
    EXPECT_EQ(user->UseItem(6006), 0);
    EXPECT_EQ(rival->CountTimedEffect(6006), 1);
    m_World.m_ItemTargets.clear();
}

}  // namespace
