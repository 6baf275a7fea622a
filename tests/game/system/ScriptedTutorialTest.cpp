// The tutorial book and the chat of a match, played by a script through the real game: the book
// from the menu's Help and from a practice, turned and closed as a hand does it, the chat line
// of the practice opened and sent, the keys held meanwhile running nobody, and the lost server's
// box over the open book, in the match and on the screens. The server goes when the script says
// so: the fixture answers the game with a server of its own, which it then takes away.

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "ScriptedPlayerSupport.h"

namespace {

using scriptedtest::ScriptedPlayer;

// Answers the game in place of the fixture's server, which the fixture steps again once this
// one has gone: it goes (the game's connection closes) when the game's output holds the line.
class LosingServer {
public:
    explicit LosingServer(orvotest::LocalServer*& stepped) : m_Stepped(stepped), m_pKept(stepped) {
        m_Server.emplace();
        m_Stepped = &*m_Server;
    }
    uint16_t Port() const { return m_Server->Port(); }
    std::string ServerList() const {
        return "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(Port()) + "\nend 0.0.0.0 0\n";
    }
    // Looks every 50th call (the fixture calls it every few milliseconds; the output grows by a
    // line a frame).
    void GoWhen(const std::function<std::string()>& output, const char* line) {
        if (!m_Server || ++m_nCalls % 50 != 0 || output().find(line) == std::string::npos) return;
        m_Stepped = m_pKept;
        m_Server.reset();
    }
    bool Gone() const { return !m_Server; }

private:
    orvotest::LocalServer*& m_Stepped;
    orvotest::LocalServer* m_pKept;
    std::optional<orvotest::LocalServer> m_Server;
    unsigned m_nCalls = 0;
};

constexpr char kServerGoes[] = "script: the server goes\n";

// Under AddressSanitizer a key's commands reach the match a second or more after the key went
// down (ScriptedPlayerTest.cpp): the runs are told there, and judged only at speed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgeKeyRuns = false;
#else
constexpr bool kJudgeKeyRuns = true;
#endif

TEST_F(ScriptedPlayer, ReadsTheTutorialBookAndChatsInAPractice) {
    LosingServer server(m_pServer);
    m_Data.Write("server.cfg", server.ServerList());
    // The runs are told by where the player stands every tenth frame: the script ends each once
    // the player has stood for ten frames.
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-tutorial.script", "player1", m_Game,
          {{"ORVO_FRAME_POSITIONS", "10"}});
    ASSERT_EQ(WaitEnd([&] { server.GoWhen([this] { return Output(); }, kServerGoes); }), 0) << Output();
    EXPECT_TRUE(server.Gone());
    // The script went through to the lost server's OK, drawn over the book where its click
    // landed (a page, a tab, a button, Escape and the close button each waited for what they
    // show; the notice for its text).
    EXPECT_TRUE(Printed("script: line 110: click game_message_ok_button")) << Output();
    EXPECT_TRUE(Printed("errors reported: 0")) << Output();
    // The typed line went to the server and came back into the match's chat.
    EXPECT_TRUE(Printed("script: line 96: wait text gui_chat_game_output")) << Output();
    // The practice field's coach gave his first play tip in the match's chat under his name.
    EXPECT_TRUE(Printed("script: the coach's first tip is in the chat")) << Output();
    // Up held ran the player; held again, with W, while the chat line was open, it ran nobody.
    const auto runs = KeyRuns(Output());
    ASSERT_EQ(runs.size(), 2u) << Output();
    const float moved = std::hypot(runs[0].dx, runs[0].dz), typing = std::hypot(runs[1].dx, runs[1].dz);
    std::printf(
        "Up held: %.2f on the ground (nobody nearer than %.1f, the ball %.1f%s%s); with the chat line "
        "open: %.2f (nobody nearer than %.1f)\n",
        double(moved), double(runs[0].nearest), double(runs[0].ballNearest),
        runs[0].heldBy.empty() ? "" : ", seen in ", runs[0].heldBy.c_str(), double(typing),
        double(runs[1].nearest));
    if (!kJudgeKeyRuns) return;
    EXPECT_GT(moved, 1.0f) << Output();
    if (runs[1].nearest > 1.2f && runs[1].heldBy.empty()) {
        EXPECT_LT(typing, 0.3f) << Output();
    }
}

// On the screens the lost server's box stands over the book the menu's Help opened; its OK ends
// the game.
TEST_F(ScriptedPlayer, TheLostServersBoxStandsOverTheMenusTutorialBook) {
    LosingServer server(m_pServer);
    m_Data.Write("server.cfg", server.ServerList());
    Start(R"(wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
click gui_menu_button_help
click gui_menu_help_tutorial
wait shown gui_tutorial_cover01_left_title
print the server goes
wait shown gui_message_common
wait text gui_message_text You are disconnected from server.
click gui_message_mc_ok
)");
    ASSERT_EQ(WaitEnd([&] { server.GoWhen([this] { return Output(); }, kServerGoes); }), 0) << Output();
    EXPECT_TRUE(server.Gone());
    EXPECT_TRUE(Printed("script: line 15: click gui_message_mc_ok")) << Output();
    EXPECT_TRUE(Printed("errors reported: 0")) << Output();
}

}  // namespace
