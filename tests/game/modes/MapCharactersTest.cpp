// The map characters in whole matches on the demo data, played by the AI as a room match is:
// the Han River cars drive the length of their road and keep to its surface, the monk bell from
// the Shaolin temple's boxes calls the chief monk and his temple gate swings open and shut
// again, and a goal on the Mexico map puts the goal picture on the chief's board.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "actor/Action.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "ai/AIMatchAI.h"
#include "demo/DemoData.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchAI.h"
#include "npc/MapCars.h"
#include "npc/MexicoNpcs.h"

namespace {

using modestest::ModesEngineTest;

class MapCharacters : public ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        AI_InstallMatchAI();
    }
    void TearDown() override {
        SetMatchAI(nullptr);
        ModesEngineTest::TearDown();
    }

    // A 90-second match of the map from the seed, `look` called after every frame.
    static CHeadlessResult Play(int32_t map, uint32_t seed, const std::function<void(int32_t)>& look) {
        CHeadlessOptions options;
        options.m_Seconds = 90;
        options.m_MapId = map;
        options.m_Seed = seed;
        options.m_OnFrame = [&](int32_t frame, uint64_t) { look(frame); };
        return HeadlessMatch_Play(options);
    }
    static const CActorList* Characters() {
        const CActorWorld* world = ActorWorld();
        return world != nullptr ? world->GetNpcList() : nullptr;
    }
    static const CActor* Character(const char* name) {
        const CActorList* list = Characters();
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
            if (list->Get(i) != nullptr && list->Get(i)->GetActorName() == OrvoString(name)) return list->Get(i);
        return nullptr;
    }
};

TEST_F(MapCharacters, HanRiverCarsDriveTheirRoadToItsEnd) {
    struct Run {
        float startZ, lastZ, lowest, highest;
    };
    std::map<const CActor*, Run> cars;
    int32_t finished = 0, spawned = 0;
    const CHeadlessResult result = Play(2, 3, [&](int32_t) {
        std::map<const CActor*, Run> now;
        const CActorList* list = Characters();
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
            const CActor* car = dynamic_cast<const CMapCar*>(list->Get(i));
            if (car == nullptr) continue;
            const OrvoMat4A16 place = const_cast<CActor*>(car)->GetWorldMatrix();
            const float y = place[3].y, z = place[3].z;
            auto seen = cars.find(car);
            Run run = seen != cars.end() ? seen->second : Run{z, z, y, y};
            if (seen == cars.end()) ++spawned;
            // Along the road, beside the pitch, on its deck.
            EXPECT_NEAR(place[3].x, demo::kRoadX, demo::kRoadHalfWidth);
            run.lastZ = z;
            run.lowest = std::min(run.lowest, y);
            run.highest = std::max(run.highest, y);
            now[car] = run;
        }
        for (const auto& [car, run] : cars) {
            if (now.count(car) != 0) continue;
            // Gone: it drove from one end of the road off the other.
            EXPECT_GT(std::fabs(run.lastZ - run.startZ), 200.0f);
            EXPECT_NEAR(run.lowest, demo::kRoadHeight, 0.05f);
            EXPECT_NEAR(run.highest, demo::kRoadHeight, 0.05f);
            ++finished;
        }
        cars.swap(now);
    });
    ASSERT_TRUE(result.m_bFinished);
    EXPECT_GE(spawned, 5);
    EXPECT_GE(finished, 3);
}

TEST_F(MapCharacters, TheMonkBellOpensTheTempleGateAndItClosesAgain) {
    bool summoned = false, opened = false, closedAgain = false;
    for (uint32_t seed = 1; seed <= 4 && !closedAgain; ++seed) {
        float widest = 0.0f;
        bool open = false;
        const CHeadlessResult result = Play(3, seed, [&](int32_t) {
            const CActor* chief = Character("ChiefMonk");
            const CAction* action = chief != nullptr ? chief->GetAction(0) : nullptr;
            summoned = summoned || (action != nullptr && std::string(action->GetName()) == "ChiefMonkFly");
            const float turn = ChiefMonk_GateTurn();
            ASSERT_GE(turn, 0.0f) << "the stage has the gate";
            widest = std::max(widest, turn);
            if (turn > 99.0f) open = opened = true;
            if (open && turn < 1.0f) closedAgain = true;
        });
        ASSERT_TRUE(result.m_bFinished);
        if (!summoned) {
            EXPECT_LT(widest, 1.0f) << "the gate stays shut while the chief stays in";
        }
    }
    EXPECT_TRUE(summoned);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closedAgain);
}

TEST_F(MapCharacters, AGoalPutsTheGoalPictureOnTheMexicoChiefsBoard) {
    const auto picture = MexicoChief_BoardPicture;
    bool shown = false;
    for (uint32_t seed = 1; seed <= 4 && !shown; ++seed) {
        int32_t goalFrame = -1;
        const CHeadlessResult result = Play(4, seed, [&](int32_t frame) {
            if (frame == 1) {
                EXPECT_EQ(picture(), "goal0.jpg");
            }
            const CActor* chief = Character("MexicoChief");
            const CAction* action = chief != nullptr ? chief->GetAction(0) : nullptr;
            if (action != nullptr && std::string(action->GetName()) == "MexicoChiefGoal" && goalFrame < 0)
                goalFrame = frame;
            if (goalFrame >= 0 && picture() == "goal1.jpg") shown = true;
        });
        ASSERT_TRUE(result.m_bFinished);
        if (result.m_Scores[0] + result.m_Scores[1] > 0) {
            EXPECT_GE(goalFrame, 0) << "seed " << seed << ": a goal, and the chief did not show it";
        }
    }
    EXPECT_TRUE(shown);
}

}  // namespace
