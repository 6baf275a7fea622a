// A club joined by its leader's invitation, as two players do it in turn through the real game
// program against the demo's local server (the one `make run` serves), kept in this process:
// Kim, the leader of club 1, invites Mira by name from the member list; Mira reads the
// invitation in her mailbox's club entries and answers it. Each step is checked on the screens
// (what the scripts waited for and printed) and on the server (its log).
#include "ScriptedPlayerSupport.h"

namespace {

using scriptedtest::ScriptedPlayer;

// Kim invites Mira to club 1; Mira, in no club, declines from her mailbox and stays clubless;
// invited again, she accepts and the club screen lists her among its members.
TEST_F(ScriptedPlayer, JoinsAClubByTheLeadersInvitationAfterDecliningOne) {
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    // Plays a script of scripts/ on player1's account to its end, which prints the lines and
    // reports no error.
    auto play = [&](const char* script, std::initializer_list<const char*> lines) {
        Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/" + script, "player1", m_Game);
        const int status = WaitEnd();
        const std::string output = Output();
        EXPECT_EQ(status, 0) << script << "\n" << output;
        for (const char* line : lines)
            EXPECT_NE(output.find(std::string("script: ") + line + "\n"), std::string::npos) << line;
        EXPECT_NE(output.find("errors reported: 0\n"), std::string::npos) << script << "\n" << output;
        return status == 0;
    };

    ASSERT_TRUE(play("a-club-invite.script", {"Kim invited Mira to Club 1"}));
    EXPECT_EQ(demo.CountLogged("character 5002 invited to club 1 by character 5001"), 1u)
        << "the server keeps it";

    ASSERT_TRUE(play("a-club-invite-refuse.script",
                     {"Mira declined the invitation of Club 1", "Mira is in no club"}));
    EXPECT_EQ(demo.CountLogged("character 5002 refuses the invitation of club 1"), 1u);
    EXPECT_EQ(demo.CountLogged("character 5002 joins club"), 0u);

    ASSERT_TRUE(play("a-club-invite.script", {"Kim invited Mira to Club 1"}));
    EXPECT_EQ(demo.CountLogged("character 5002 invited to club 1 by character 5001"), 2u);

    ASSERT_TRUE(play("a-club-invite-accept.script",
                     {"Mira accepted the invitation of Club 1", "Mira is a member of Club 1"}));
    EXPECT_EQ(demo.CountLogged("character 5002 joins club 1"), 1u) << "her answer took her in";
    m_pServer = &m_Server;
}

}  // namespace
