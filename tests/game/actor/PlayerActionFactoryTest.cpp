// The player action factory's table: every name of the players' actions in registration order,
// the actions it makes answering their names, and its record of the actions in play.

#include <set>
#include <string>

#include "action/PlayerActionFactory.h"
#include "game/actor/ActorTestSupport.h"

namespace {

using actortest::ActorEngineTest;

using PlayerActionFactoryTest = ActorEngineTest;

// Pins positions as well as names, so inserting or moving an entry ahead of index 60 breaks the
// checks even when every name is still present.
TEST_F(PlayerActionFactoryTest, TheTableHoldsEveryNameOnceInItsOrder) {
    const CPlayerActionEntry* table = CPlayerActionFactory::Table();
    std::set<std::string> names;
    for (size_t i = 0; i < CPlayerActionFactory::kActionCount; ++i) names.insert(table[i].m_Name);
    // A set drops repeats, so its size equals kActionCount only when no two entries share a name.
    EXPECT_EQ(names.size(), CPlayerActionFactory::kActionCount);
    EXPECT_STREQ(table[0].m_Name, "Breathing");
    EXPECT_STREQ(table[24].m_Name, "Kick");
    EXPECT_STREQ(table[25].m_Name, "SuperRunning");
    EXPECT_STREQ(table[49].m_Name, "SuperKickPrepare");
    EXPECT_STREQ(table[60].m_Name, "Magnet");
    CPlayerActionFactory& factory = CPlayerActionFactory::Instance();
    EXPECT_EQ(factory.GetCreators().size(), CPlayerActionFactory::kActionCount);
    for (size_t i = 0; i < CPlayerActionFactory::kActionCount; ++i) {
        EXPECT_TRUE(factory.IsKnown(table[i].m_Name)) << table[i].m_Name;
        // No creator has handed out an id yet, as far as its m_Id of 0 shows.
        EXPECT_EQ(factory.GetCreators().find(OrvoString(table[i].m_Name))->second.m_Id, 0);
    }
}

TEST_F(PlayerActionFactoryTest, MadeActionsAnswerTheirNamesAndStayRecordedWhileTheyLive) {
    CPlayer* player = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
    CPlayerActionFactory& factory = CPlayerActionFactory::Instance();
    // Counted after the player is added, so actions already in play belong to the baseline and
    // only those made below can change it.
    const size_t live = factory.GetLiveCount();
    const CPlayerActionEntry* table = CPlayerActionFactory::Table();
    for (size_t i = 0; i < CPlayerActionFactory::kActionCount; ++i) {
        CAction* action = factory.Create(table[i].m_Name, player);
        ASSERT_NE(action, nullptr) << table[i].m_Name;
        EXPECT_STREQ(action->GetName(), table[i].m_Name);
        EXPECT_EQ(action->GetFactory(), &factory);
        // Starts at -1 so that the 0 expected below must have been written by FindLive.
        int32_t id = -1;
        EXPECT_TRUE(factory.FindLive(action, id));
        EXPECT_EQ(id, 0);
        delete action;
    }
    // "Dribble" is not a registered name: Create returns null and the live count stays at the
    // baseline, which also shows that each delete above took its action off the record.
    EXPECT_EQ(factory.Create("Dribble", player), nullptr);
    EXPECT_EQ(factory.GetLiveCount(), live);
}

}  // namespace
