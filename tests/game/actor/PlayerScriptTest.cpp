// The field player's own script words on the demo pitch with the match ball: placing and moving
// itself, another actor by name and the ball, kicking to a point, the automatic pass, the held
// items; a parameter that lacks what its word needs does nothing.

#include <cmath>

#include "actor/ScriptRunner.h"
#include "game/actor/PlayTestSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class PlayerScriptTest : public playtest::PlayerBallTest {
protected:
    static CScriptCommand Text(int32_t code, const char16_t* text) {
        CScriptCommand command;
        command.m_Code = code;
        command.SetText(OrvoWString(text));
        return command;
    }
    static CScriptCommand Point(int32_t code, float x, float y, float z) {
        CScriptCommand command;
        command.m_Code = code;
        command.m_Floats[0] = x;
        command.m_Floats[1] = y;
        command.m_Floats[2] = z;
        return command;
    }
    static const char* Main(const CPlayer& player) {
        return player.GetAction(0) != nullptr ? player.GetAction(0)->GetName() : "";
    }
};

TEST_F(PlayerScriptTest, PlacingWordsPutTheNamedActorOrThePlayerItselfWhereTheNumbersSay) {
    CPlayer* self = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f, Character(u"Self"));
    CPlayer* other = AddPlayer(1, 1, 5.0f, 5.0f, 0.0f, Character(u"Other"));
    Step(2);
    struct Case {
        const char16_t* text;
        CPlayer* moved;
        float x, z;
    };
    const Case cases[] = {
        {u"3 0 -2 1.5", self, 3.0f, -2.0f},
        {u"Other>-4 0 6 0", other, -4.0f, 6.0f},
        // Too few numbers, a name of nobody: nothing moves.
        {u"7 0 7", self, 3.0f, -2.0f},
        {u"Nobody>1 0 1 0", other, -4.0f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OrvoWString(c.text).ToString().c_str());
        self->ExecuteScriptCommand(Text(SCRIPT_POSITION, c.text));
        Step();
        EXPECT_NEAR(c.moved->m_Position.x, c.x, 1e-4f);
        EXPECT_NEAR(c.moved->m_Position.z, c.z, 1e-4f);
    }
    // Moving a player runs it there.
    self->ExecuteScriptCommand(Text(SCRIPT_MOVE, u"Other>-4 0 0"));
    Step(3);
    EXPECT_STREQ(Main(*other), "Running");
}

TEST_F(PlayerScriptTest, KickingWordsShootAtThePointAndPassToTheTeamMateAhead) {
    CPlayer* self = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f, Character(u"Self"));
    CPlayer* mate = AddPlayer(1, 0, 1.0f, 6.0f, kPi, Character(u"Mate"));
    AddPlayer(2, 0, -6.0f, 0.0f, 0.0f, Character(u"Aside"));
    Step(2);
    GiveBall(*self);
    self->ExecuteScriptCommand(Point(SCRIPT_KICK2POS, 4.0f, 0.0f, 9.0f));
    EXPECT_FLOAT_EQ(self->m_vRunTarget[0], 4.0f);
    EXPECT_FLOAT_EQ(self->m_vRunTarget[1], 9.0f);
    EXPECT_EQ(self->m_nKickKind, 10);
    // "Kick" faces the point at once; its pass carries the shot's power toward it.
    Step(14);
    EXPECT_EQ(m_pBall->m_pHolder, nullptr);
    EXPECT_NEAR(std::atan2(m_pBall->m_Velocity.x, m_pBall->m_Velocity.z), std::atan2(4.0f, 9.0f - 0.6f),
                0.05f);

    m_pBall->ResetState(nullptr);
    Step(30);
    GiveBall(*self);
    self->ExecuteScriptCommand(Text(SCRIPT_AUTOPASS, u""));
    EXPECT_FLOAT_EQ(self->m_vRunTarget[0], mate->m_Position.x);
    EXPECT_FLOAT_EQ(self->m_vRunTarget[1], mate->m_Position.z);
    EXPECT_EQ(self->m_nKickKind, 11);
}

TEST_F(PlayerScriptTest, ItemWordsFillTheHandAndAnUnknownAbilityDoesNothing) {
    CPlayer* self = AddPlayer(0, 0, 0.0f, 0.0f, 0.0f, Character(u"Self"));
    Step(2);
    self->ExecuteScriptCommand(Text(SCRIPT_ADDEQUIPITEMS, u"6005 6011"));
    ASSERT_EQ(self->GetHeldItemCount(), 2);
    EXPECT_EQ(self->GetHeldItem(0)->m_ItemId, 6005);
    EXPECT_EQ(self->GetHeldItem(1)->m_ItemId, 6011);
    CScriptCommand ability;
    ability.m_Code = SCRIPT_USESA;
    ability.m_Int = 1234;
    self->m_fFury = 50.0f;
    self->ExecuteScriptCommand(ability);
    Step();
    EXPECT_FLOAT_EQ(self->m_fFury, 50.0f);
    EXPECT_STREQ(Main(*self), "Breathing");
}

}  // namespace
