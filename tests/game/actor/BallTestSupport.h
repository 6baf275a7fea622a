#pragma once

// What the ball's and the keepers' tests stand on: the actors' engine fixture on the demo pitch,
// with a match world that also answers the stage's two goals (at x = -20 facing +x, owned by
// team 0 in the first half, and at x = 20 facing -x, owned by team 1), its catch boxes, the
// ball, the keepers and the surface materials, and records the goals and the ball events it is
// told. The ball is the stage builders' ball (radius 0.2) on the centre spot.

#include <map>
#include <memory>
#include <vector>

#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "game/actor/ActorTestSupport.h"
#include "match/StageData.h"
#include "system/GameApp.h"

namespace balltest {

class CBallWorld : public actortest::CTestWorld {
public:
    const std::vector<CActor*>& GetKeepers() const override { return m_Keepers; }
    CStageData* GetStageData() const override { return m_pStage; }
    bool OnGoal(int32_t index, int32_t team) override {
        m_Goals.push_back({index, team});
        return m_bAcceptGoals;
    }
    int32_t GetScoreLead(int32_t) const override { return 0; }
    void BroadcastBallEvent(int32_t event) override {
        if (event != -1 || m_Events.empty() || m_Events.back() != -1) m_Events.push_back(event);
    }
    bool HasMaterial(const OrvoString& name) const override { return m_Materials.count(Tag(name)) != 0; }
    CSurfaceMaterial GetMaterial(const OrvoString& name) const override {
        const auto found = m_Materials.find(Tag(name));
        return found != m_Materials.end() ? found->second : CSurfaceMaterial();
    }
    static OrvoString Tag(const OrvoString& name) { return CBall::SurfaceTag(name.c_str()); }

    struct CGoal {
        int32_t m_Index, m_Team;
    };
    std::vector<CActor*> m_Keepers;
    CStageData* m_pStage = nullptr;
    bool m_bAcceptGoals = true;
    std::vector<CGoal> m_Goals;
    // The ball events in order, repeated "nothing" events (-1) once.
    std::vector<int32_t> m_Events;
    std::map<OrvoString, CSurfaceMaterial> m_Materials;
};

class BallEngineTest : public actortest::ActorEngineTest {
protected:
    void SetUp() override {
        ActorEngineTest::SetUp();
        if (HasFatalFailure()) return;
        SetActorWorld(&m_BallWorld);
        m_BallWorld.m_Map = m_World.m_Map;
        m_BallWorld.m_p2DRoot = m_p2DRoot;
        m_BallWorld.m_pEffectRoot = m_pEffectRoot;
        CStageSetup setup;
        setup.m_ChannelId = 2;
        m_pStage = std::make_unique<CStageData>(setup);
        AddGoal(-20.0f, 1.0f, 0);
        AddGoal(20.0f, -1.0f, 1);
        m_pStage->m_HomeBoxMin[OrvoString("First")] = OrvoVec3(-20, 0, -3);
        m_pStage->m_HomeBoxMax[OrvoString("First")] = OrvoVec3(-17, 2, 3);
        m_pStage->m_AwayBoxMin[OrvoString("First")] = OrvoVec3(17, 0, -3);
        m_pStage->m_AwayBoxMax[OrvoString("First")] = OrvoVec3(20, 2, 3);
        m_BallWorld.m_pStage = m_pStage.get();
        m_pBall = new CBall(m_pRoot, 0.2f, OrvoString("ball"), OrvoString("eff_ball_shadow"),
                            OrvoVec3(0.0f, 0.0f, 0.0f));
        m_BallWorld.m_pBall = m_pBall;
    }

    void TearDown() override {
        // The ball first: it may hang in a keeper's hands.
        delete m_pBall;
        m_pBall = nullptr;
        m_BallWorld.m_pBall = nullptr;
        for (CActor* keeper : m_BallWorld.m_Keepers) delete keeper;
        m_BallWorld.m_Keepers.clear();
        m_World.m_Players.swap(m_BallWorld.m_Players);
        SetActorWorld(&m_World);
        m_pStage.reset();
        m_BallWorld.m_Map.SetNull();
        ActorEngineTest::TearDown();
    }

    void AddGoal(float x, float facing, int32_t team) {
        CStageGoal goal;
        goal.m_Position = OrvoVec3(x, 0.0f, 0.0f);
        goal.m_Direction = OrvoVec3(facing, 0.0f, 0.0f);
        goal.m_Team = team;
        m_pStage->m_Goals.Append(goal);
    }

    // A field player of the ball world.
    CPlayer* AddBallPlayer(int32_t slot, int32_t team, float x, float z, float heading) {
        CPlayer* player = new CPlayer(Setup(slot, team, StartPoint(x, z, heading), Character(u"Tester")));
        m_BallWorld.m_Players[slot] = player;
        return player;
    }

    // The ball's centre and node at the point, moving by the velocity each 1/60 s step; with
    // gravity or without.
    void Place(const OrvoVec3& at, const OrvoVec3& velocity, bool gravity) {
        m_pBall->Identity();
        m_pBall->WTranslate(at);
        m_pBall->SetPhysicsPosition(at);
        m_pBall->m_Position = at;
        m_pBall->m_PrevPosition = at;
        m_pBall->m_Velocity = velocity;
        m_pBall->m_Acceleration = OrvoVec3(0.0f, gravity ? -m_pSettings->GetGravity() : 0.0f, 0.0f);
    }

    void BallStep(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++m_BallWorld.m_Frame;
            m_pScene->Update(kFrame, false, true);
        }
    }

    uint64_t BallFrameHash() const {
        CActorWorldHash actors(&m_BallWorld);
        MatchHash_Register(&actors);
        const uint64_t hash = MatchHash_Frame(nullptr);
        MatchHash_Unregister(&actors);
        return hash;
    }

    // The play state of the ball and the keepers alone folded into the digest: what a recorded
    // run compares across builds, unmoved by the players' own state.
    uint64_t BallKeeperDigest(uint64_t digest) const {
        for (const CActor* keeper : m_BallWorld.m_Keepers) digest = keeper->HashState(digest);
        return m_pBall != nullptr ? m_pBall->HashState(digest) : digest;
    }

    CBallWorld m_BallWorld;
    uint64_t m_Digest = 0;
    std::unique_ptr<CStageData> m_pStage;
    CBall* m_pBall = nullptr;
};

}  // namespace balltest
