// The map characters in whole matches on the demo data, played by the AI as a room match is:
// the Han River cars drive the length of their road and keep to its surface, and knock over a
// player who stands on it, the monk bell from the Shaolin temple's boxes calls the chief monk
// and his temple gate swings open and shut again, and a goal on the Mexico map puts the goal
// picture on the chief's board, which the next match starts without.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "Shader/OrvoTextureStage.h"
#include "actor/Action.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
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

    // A match of the map from the seed (90 seconds unless given), `look` called after every frame.
    static CHeadlessResult Play(int32_t map, uint32_t seed, const std::function<void(int32_t)>& look,
                                int32_t seconds = 90) {
        CHeadlessOptions options;
        options.m_Seconds = seconds;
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
            if (list->Get(i) != nullptr && list->Get(i)->GetActorName() == OrvoString(name))
                return list->Get(i);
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
            // Gone: it drove from one end of the road off the other, or it met a player on the
            // way across the run-off.
            EXPECT_NEAR(run.lowest, demo::kRoadHeight, 0.05f);
            EXPECT_NEAR(run.highest, demo::kRoadHeight, 0.05f);
            if (std::fabs(run.lastZ - run.startZ) > 200.0f) ++finished;
        }
        cars.swap(now);
    });
    ASSERT_TRUE(result.m_bFinished);
    EXPECT_GE(spawned, 5);
    EXPECT_GE(finished, 3);
}

// A player who stands on the Han River road where it crosses the run-off behind the +x goal is
// knocked over by the first car that comes by, his fury gone, and the car with him; the match
// goes on, and the same seed meets him at the same frame.
TEST_F(MapCharacters, AHanRiverCarKnocksOverAPlayerOnTheRoadAndEmptiesHisFury) {
    const OrvoVec3 onTheRoad(demo::kRoadX, 0.0f, 0.0f);
    ASSERT_GT(onTheRoad.x, demo::kPitchHalfLength + demo::kGoalDepth);
    ASSERT_LT(onTheRoad.x + demo::kRoadHalfWidth, demo::kRunOffEndX) << "the road crosses the walled run-off";
    const auto meet = [&](uint32_t seed) {
        int32_t hit = -1, carsBefore = -1;
        CPlayer* standing = nullptr;
        CHeadlessOptions options;
        options.m_Seconds = 60;
        options.m_bHalfTimeBreak = false;
        options.m_MapId = 2;
        options.m_Seed = seed;
        options.m_BeforeFrame = [&](int32_t, GameMode&) {
            const CActorWorld* world = ActorWorld();
            if (world == nullptr || world->GetPlayers().empty() || hit >= 0) return;
            standing = world->GetPlayers().begin()->second;
            standing->PlaceAt(onTheRoad, 0.0f);
            standing->m_fFury = 80.0f;
            carsBefore = 0;
            const CActorList* list = Characters();
            for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
                carsBefore += dynamic_cast<const CMapCar*>(list->Get(i)) != nullptr ? 1 : 0;
        };
        options.m_OnFrame = [&](int32_t frame, uint64_t) {
            if (hit >= 0 || standing == nullptr) return;
            const CAction* action = standing->GetAction(0);
            if (action == nullptr || std::string(action->GetName()) != "FallOver") return;
            hit = frame;
            // 80 before; emptied, what the rest of the frame brought back.
            EXPECT_LT(standing->m_fFury, 1.0f) << "the car empties the fury";
            int32_t cars = 0;
            const CActorList* list = Characters();
            for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
                cars += dynamic_cast<const CMapCar*>(list->Get(i)) != nullptr ? 1 : 0;
            EXPECT_EQ(cars, carsBefore - 1) << "the car that met him is gone";
        };
        const CHeadlessResult result = HeadlessMatch_Play(options);
        EXPECT_TRUE(result.m_bFinished) << "the match goes on to its end";
        return hit;
    };
    const int32_t first = meet(5);
    ASSERT_GT(first, 0) << "no car came by in a minute";
    EXPECT_EQ(meet(5), first) << "the seed decides when the car comes";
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
    // The board's picture lives on the shared shader, which outlives the match: a match that
    // ended with "GOAL!" on it leaves it there, and the next match starts with no goal on it.
    OrvoTextureStage* board = MexicoChief_BoardStage();
    ASSERT_NE(board, nullptr) << "the goal shader outlives its match";
    board->SetTexture(OrvoString("goal1.jpg"), OrvoTexture::TYPE_2D, -1);
    bool checked = false;
    Play(
        4, 1,
        [&](int32_t frame) {
            if (frame != 1) return;
            EXPECT_EQ(picture(), "goal0.jpg");
            checked = true;
        },
        5);
    EXPECT_TRUE(checked);
}

}  // namespace
