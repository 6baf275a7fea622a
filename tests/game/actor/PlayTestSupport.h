#pragma once

// What the field players' kick and action tests stand on: the actors' engine fixture with the
// match ball (radius 0.11) away from the players and a configuration table of kick powers:
// power kinds 0 to 2 (the shot, a shot's pass and the plain pass) give 0.01 x the charge
// maximum (60) x the charge (30 for a shot's pass), capped at the charge maximum; a kick to a
// player 0.6 x the charge; the kicks fly flat. The table the process held before is put back
// afterwards.

#include <cmath>

#include "actor/Action.h"
#include "actor/Ball.h"
#include "game/actor/ActorTestSupport.h"
#include "system/GameApp.h"

namespace playtest {

class PlayerBallTest : public actortest::ActorEngineTest {
protected:
    // Where the ball starts and goes back to: away from the players the tests place.
    static inline const OrvoVec3 kBallSpot{-8.0f, 0.0f, -8.0f};

    void SetUp() override {
        ActorEngineTest::SetUp();
        m_SavedConfig = GameConfigTable();
        // The kick power of power kinds 0 and 2 (the shot and the plain pass) is 0.01 x the
        // charge maximum x the charge, capped at the charge maximum; the kicks fly flat.
        CConfigTable& config = GameConfigTable();
        config.clear();
        for (int32_t b : {100, 200, 300}) {
            config[b + 1] = 0.01f;
            config[b + 4] = 1.0f;
            config[b + 5] = 1.0f;
            config[b + 31] = 1.0f;
        }
        // A shot's pass (power kind 1) takes the charge 30.
        config[206] = 30.0f;
        // A kick to a player with a team-mate: 0.6 x the charge.
        config[501] = 0.6f;
        config[503] = 1.0f;
        config[511] = 1.0f;
        m_pBall = new CBall(m_pRoot, 0.11f, OrvoString("ball.ovm"), OrvoString("eff_ball_shadow"), kBallSpot);
        m_World.m_pBall = m_pBall;
        // Its logical position follows its node only from its first frame on.
        PlaceBall(kBallSpot.x, kBallSpot.z);
    }
    void TearDown() override {
        m_pBall->ResetState(nullptr);
        m_pBall->m_Colliders.clear();
        for (auto& entry : m_World.m_Players) delete entry.second;
        m_World.m_Players.clear();
        m_World.m_pBall = nullptr;
        delete m_pBall;
        GameConfigTable() = m_SavedConfig;
        ActorEngineTest::TearDown();
    }
    // The ball forgets the player before it goes.
    void Remove(CPlayer* player) {
        m_pBall->ResetState(nullptr);
        PlaceBall(kBallSpot.x, kBallSpot.z);
        m_pBall->m_Colliders.clear();
        m_World.m_Players.erase(player->GetSlot());
        delete player;
    }
    // The ball at rest at a point of the ground.
    void PlaceBall(float x, float z) {
        const OrvoVec3 at(x, m_pBall->m_fRadius, z);
        m_pBall->Identity();
        m_pBall->WTranslate(at);
        m_pBall->SetPhysicsPosition(at);
        m_pBall->m_Position = at;
        m_pBall->m_PrevPosition = at;
    }
    // The player takes the ball at its feet.
    void GiveBall(CPlayer& player) {
        m_pBall->ChangeOwner(&player);
        Step(2);
    }
    // The first main action other than "Breathing" within a few frames ("Breathing" if none).
    OrvoString Started(const CPlayer& player) {
        for (int i = 0; i < 3; ++i) {
            Step();
            if (OrvoString(Main(player)).Cmp("Breathing") != 0) return OrvoString(Main(player));
        }
        return OrvoString("Breathing");
    }
    static const char* Main(const CPlayer& player) {
        return player.GetAction(0) != nullptr ? player.GetAction(0)->GetName() : "";
    }
    // Steps until the ball flies free (at most the frames given); false when it never did.
    bool StepUntilKicked(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (m_pBall->m_pHolder == nullptr && Speed() > 0.0f) return true;
        }
        return false;
    }
    float Speed() const {
        return std::sqrt(m_pBall->m_Velocity.x * m_pBall->m_Velocity.x +
                         m_pBall->m_Velocity.z * m_pBall->m_Velocity.z);
    }
    // The heading of the ball's flight on the ground plane.
    float FlightHeading() const { return std::atan2(m_pBall->m_Velocity.x, m_pBall->m_Velocity.z); }

    CConfigTable m_SavedConfig;
    CBall* m_pBall = nullptr;
};

}  // namespace playtest
