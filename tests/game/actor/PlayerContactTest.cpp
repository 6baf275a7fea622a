// The field player's contact step on the demo pitch with the match ball: the powered contacts
// of the abilities running on a player (Might, Earthquake, TornadoKick) on the players within
// their reach, and two players who overlap parted to 0.8 apart (a wall's player stands fast).

#include <cmath>

#include "game/actor/PlayTestSupport.h"

namespace {

class PlayerContactTest : public playtest::PlayerBallTest {
protected:
    static const char* Main(const CPlayer& player) {
        return player.GetAction(0) != nullptr ? player.GetAction(0)->GetName() : "";
    }
    static float Distance(const CPlayer& a, const CPlayer& b) {
        const float dx = a.m_Position.x - b.m_Position.x, dz = a.m_Position.z - b.m_Position.z;
        return std::sqrt(dx * dx + dz * dz);
    }
};

TEST_F(PlayerContactTest, APoweredPlayerKnocksDownOrRobsThePlayersWithinItsReach) {
    struct Case {
        uint32_t flag;
        float distance;
        bool withBall;
        // The other's main action after the contact (the frame after), its parameter.
        const char* action;
        const char* parameter;
    };
    const Case cases[] = {
        {0x1u, 1.9f, false, "Pushed", ""},                 // Might within 2
        {0x1u, 1.9f, true, "LostBall", ""},                // Might robs the holder
        {0x1u, 2.1f, false, "Breathing", ""},              // out of its reach
        {0x4u, 2.9f, false, "Pushed", "jumpheight_down"},  // Earthquake within 3
        {0x4u, 2.9f, true, "LostBall", ""},
        {0x4u, 3.1f, false, "Breathing", ""},
        {0x100u, 4.9f, false, "Pushed", "tomado_kick_down"},  // TornadoKick within 5
        {0x100u, 5.1f, false, "Breathing", ""},
        {0x0u, 1.0f, false, "Breathing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        SCOPED_TRACE(c.distance);
        CPlayer* p = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
        CPlayer* q = AddPlayer(1, 1, c.distance, 0.0f, 0.0f);
        Step(2);
        if (c.withBall) GiveBall(*q);
        p->m_nStateFlags |= c.flag;
        Step();
        const CAction* next = q->GetAction(0)->GetNextAction();
        const CAction* now = next != nullptr ? next : q->GetAction(0);
        EXPECT_STREQ(now->GetName(), c.action);
        EXPECT_STREQ(now->GetParameter().c_str(), c.parameter);
        if (c.withBall) {
            EXPECT_EQ(m_pBall->m_pHolder, nullptr);
            // Knocked 10 ahead of the holder, which faces +z.
            EXPECT_GT(m_pBall->m_Velocity.z, 0.0f);
        }
        // The spun player ends facing the tornado.
        if (c.flag == 0x100u && c.distance < 5.0f) {
            EXPECT_NEAR(std::fabs(q->m_fHeading), 3.14159265f / 2.0f, 0.01f);
        }
        p->m_nStateFlags &= ~c.flag;
        Remove(p);
        Remove(q);
    }
}

TEST_F(PlayerContactTest, PlayersWhoOverlapArePartedUnlessOneStandsAsAWall) {
    struct Case {
        uint32_t pFlags, qFlags;
        // Where each ends on the x axis.
        float px, qx;
    };
    const Case cases[] = {
        {0u, 0u, -0.15f, 0.65f},  // both give way alike
        {0x8u, 0u, 0.0f, 0.8f},   // the wall's player stands, the other goes twice as far
        {0u, 0x8u, -0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pFlags);
        SCOPED_TRACE(c.qFlags);
        CPlayer* p = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f);
        CPlayer* q = AddPlayer(1, 1, 0.5f, 0.0f, 0.0f);
        p->m_nStateFlags |= c.pFlags;
        q->m_nStateFlags |= c.qFlags;
        Step();
        EXPECT_NEAR(p->GetWorldMatrix()[3].x, c.px, 0.02f);
        EXPECT_NEAR(q->GetWorldMatrix()[3].x, c.qx, 0.02f);
        Remove(p);
        Remove(q);
    }
}

}  // namespace
