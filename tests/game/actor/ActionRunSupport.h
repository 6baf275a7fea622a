#pragma once

// What the tests of the items', the field abilities' and the ultimates' actions stand on: the
// ball world of the demo pitch with the item actor list, the game's data object holding the
// records the cases name, a configuration table that gives the ice two seconds and the ultimates'
// kicks the charge maximum as power, and a runner that plays a case's scene (players, keepers,
// the ball at a player's feet) from a seed, starts the case's action through the player's own
// use of it, checks the scene at the case's frames and returns the frame hash of every frame.
//
// A case is run twice from the same seed; both runs must hash alike frame by frame. Checkpoints
// only look: whatever changes the scene belongs in the case's start, which both runs play.

#include <cmath>
#include <string>
#include <vector>

#include "actor/Action.h"
#include "actor/GoalKeeper.h"
#include "actor/PlayServices.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "game/actor/BallTestSupport.h"
#include "match/MatchRandom.h"
#include "system/GameApp.h"

namespace actionrun {

inline constexpr float kPi = 3.14159265358979f;

struct Spot {
    int32_t team;
    float x, z, heading;
};

class ActionRunTest;

// The actors of one run, in the order of the case's spots.
struct Scene {
    ActionRunTest& test;
    std::vector<CPlayer*> players;
    std::vector<CGoalKeeper*> keepers;
    CBall& ball;

    CPlayer& operator[](size_t i) const { return *players[i]; }
    static const char* Main(const CActor& actor) {
        const CAction* main = actor.GetAction(0);
        return main != nullptr ? main->GetName() : "";
    }
    static bool Has(const CActor& actor, const char* action) { return actor.FindAction(action) != nullptr; }
    float BallSpeed() const {
        return std::sqrt(ball.m_Velocity.x * ball.m_Velocity.x + ball.m_Velocity.z * ball.m_Velocity.z);
    }
    float BallHeading() const { return std::atan2(ball.m_Velocity.x, ball.m_Velocity.z); }
};

typedef void (*SceneStep)(Scene& scene);

struct Checkpoint {
    int frame;
    SceneStep check;
};

struct ActionCase {
    const char* name;
    std::vector<Spot> players;
    std::vector<Spot> keepers;
    // The player with the ball at its feet (-1: the ball lies away).
    int32_t ballAt;
    SceneStep start;
    // In ascending frames; the last one ends the run.
    std::vector<Checkpoint> checks;
};

class ActionRunTest : public balltest::BallEngineTest {
public:
    static constexpr float kFuryMax = 1000.0f;

    // The match world the cases read and set.
    balltest::CBallWorld& Match() { return m_BallWorld; }
    OrvoNode* EffectRoot() const { return m_pEffectRoot; }
    // The ball rolling from a point of the ground with a velocity per 1/60 s step.
    void Roll(float x, float z, const OrvoVec3& velocity) {
        Place(OrvoVec3(x, m_pBall->m_fRadius, z), velocity, true);
    }

    void SetUp() override {
        BallEngineTest::SetUp();
        if (HasFatalFailure()) return;
        m_BallWorld.m_pItems = &Items();
        m_SavedConfig = GameConfigTable();
        CConfigTable& config = GameConfigTable();
        config[900] = 2.0f;
        config[401] = 1.0f;
        config[402] = 1.0f;
        m_pInfo = new CSystemInfo();
        m_Reports.Clear();
        for (int32_t id : {6009, 6010, 6011, 6012, 6017, 6018, 7000, 7001}) Item(id, 120);
        for (int32_t id : {5000, 5001, 5002, 5003}) Record(id)->Fury = -100.0f;
        for (int32_t id : {1006, 3004, 3005}) Record(id)->Fury = -10.0f;
    }
    void TearDown() override {
        delete m_pInfo;
        m_pInfo = nullptr;
        GameConfigTable() = m_SavedConfig;
        m_BallWorld.m_pItems = nullptr;
        BallEngineTest::TearDown();
    }

    CItemInfo* Record(int32_t id) {
        CItemInfo*& record = m_pInfo->m_ItemTable[id];
        if (record == nullptr) record = new CItemInfo();
        return record;
    }
    // An item whose first effect entry reaches its targets once for that many frames.
    void Item(int32_t id, int32_t frames) {
        ActionItemSetting item;
        item.Index = id;
        item.Effects[0].UserTargetType = 1;
        item.Effects[0].EffectedAmount = 1;
        item.Effects[0].Time = frames;
        item.Effects[1].UserTargetType = -1;
        item.Effects[2].UserTargetType = -1;
        m_pInfo->m_ActionItemSettingTable[id] = item;
    }
    // The user takes the item and uses it on the targets.
    void UseItem(CPlayer& user, int32_t id, std::vector<CActor*> targets) {
        m_BallWorld.m_ItemTargets = targets;
        user.TakeItem(CHeldItem{id, 1});
        EXPECT_EQ(user.UseItem(id), 0) << id;
        m_BallWorld.m_ItemTargets.clear();
    }
    // The player's ultimate with a full gauge.
    static void UseUltimate(CPlayer& user, int32_t id) {
        user.m_nUAId = id;
        user.m_fFury = kFuryMax;
        user.PlayerUseUA(OrvoVec3(0.0f, 0.0f, 0.0f), 0);
    }

    // A keeper on its line at the spot, facing along its heading.
    CGoalKeeper* AddKeeper(const Spot& spot) {
        const std::string xml =
            "<GoalKeeper>\n  <General Level=\"1\" AttrModifyIndex=\"0\" DefaultAnimSpeed=\"1\" "
            "MoveSpeed=\"1\" "
            "CatchRadius=\"1.5\" CatchHeight=\"2.5\" HoldTime=\"90\" ThrowTime=\"10\" KickTime=\"12\"/>\n"
            "</GoalKeeper>\n";
        const std::string path = m_Dir.Write("keeper_run.xml", xml.data(), xml.size());
        m_Locations.emplace_back(new CMapLocation());
        CMapLocation& location = *m_Locations.back();
        location.m_Position = OrvoVec3(spot.x, 0.0f, spot.z);
        location.SetFloat(0, spot.heading);
        location.SetInt(1, spot.team);
        CKeeperConfig description;
        description.m_Model = "player.ovm";
        description.m_Name = "Keeper";
        description.m_FilePath = path.c_str();
        CGoalKeeper* keeper =
            new CGoalKeeper(m_pRoot, &location, description, OrvoString("play_shadow"), OrvoString("Origin"));
        m_BallWorld.m_Keepers.push_back(keeper);
        return keeper;
    }

    // One frame of the match: the actors, then the dead field objects leave their list.
    void Frame() {
        BallStep();
        Items().RemoveDead();
    }

    // Plays the case from the seed; with `check` its checkpoints run. The frame hashes of the
    // frames after the start.
    std::vector<uint64_t> Run(const ActionCase& c, uint32_t seed, bool check) {
        Match_SeedStandIn(seed);
        m_BallWorld.m_Frame = 0;
        // A ball of its own for every run: nothing of an earlier run's kicks stays in it.
        delete m_pBall;
        m_pBall = new CBall(m_pRoot, 0.2f, OrvoString("ball"), OrvoString("eff_ball_shadow"),
                            OrvoVec3(0.0f, 0.0f, 0.0f));
        m_BallWorld.m_pBall = m_pBall;
        m_BallWorld.m_NpcCalls.clear();
        Scene scene{*this, {}, {}, *m_pBall};
        for (const Spot& spot : c.keepers) scene.keepers.push_back(AddKeeper(spot));
        int32_t slot = 0;
        for (const Spot& spot : c.players)
            scene.players.push_back(AddBallPlayer(slot++, spot.team, spot.x, spot.z, spot.heading));
        Place(OrvoVec3(-8.0f, m_pBall->m_fRadius, -8.0f), OrvoVec3(0.0f, 0.0f, 0.0f), true);
        Frame();
        Frame();
        if (c.ballAt >= 0) {
            m_pBall->ChangeOwner(scene.players[size_t(c.ballAt)]);
            Frame();
            Frame();
            EXPECT_EQ(scene.players[size_t(c.ballAt)]->m_BallState, 1);
        }
        c.start(scene);
        std::vector<uint64_t> hashes;
        size_t next = 0;
        const int last = c.checks.empty() ? 1 : c.checks.back().frame;
        for (int frame = 1; frame <= last; ++frame) {
            Frame();
            hashes.push_back(BallFrameHash());
            for (; next < c.checks.size() && c.checks[next].frame == frame; ++next) {
                SCOPED_TRACE(frame);
                if (check) c.checks[next].check(scene);
            }
        }
        Clear();
        return hashes;
    }

    // The scene goes: the ball free at its spot, the field objects, the keepers and the players.
    void Clear() {
        m_pBall->ResetState(nullptr);
        m_pBall->m_Colliders.clear();
        CActorList& items = Items();
        for (int32_t i = 0; i < items.GetCount(); ++i) items.Get(i)->m_bAlive = false;
        items.RemoveDead();
        for (CActor* keeper : m_BallWorld.m_Keepers) delete keeper;
        m_BallWorld.m_Keepers.clear();
        for (auto& entry : m_BallWorld.m_Players) delete entry.second;
        m_BallWorld.m_Players.clear();
        m_BallWorld.m_pLocal = nullptr;
        m_BallWorld.m_Phase = ACTOR_PHASE_PLAYING;
    }

    // Both runs of the case hash alike frame by frame, and its checks hold.
    void RunTwice(const ActionCase& c, uint32_t seed = 12345) {
        SCOPED_TRACE(c.name);
        const std::vector<uint64_t> first = Run(c, seed, true);
        const std::vector<uint64_t> second = Run(c, seed, false);
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i + 1;
    }

    CSystemInfo* m_pInfo = nullptr;
    CConfigTable m_SavedConfig;
    std::vector<std::unique_ptr<CMapLocation>> m_Locations;
};

}  // namespace actionrun
