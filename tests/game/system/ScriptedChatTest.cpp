// The chat over a whole session, played by a script through the real game (scripts/a-chat.script):
// the lines it sends on the room list after each screen and mode come back into the chat, and
// the keys typed in a match go where they are meant - into the line while it is open, to the
// short messages once it is closed, none once Escape put the line away - and nothing typed in a
// match stays for the screens.

#include <string>

#include "ScriptedPictures.h"
#include "ScriptedPlayerSupport.h"

namespace {

using scriptedtest::ScriptedPlayer;

TEST_F(ScriptedPlayer, TheChatTakesItsKeysAndWorksAfterEveryScreenAndMode) {
    // The data `make run` serves: its quests and missions.
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-chat.script", "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    m_pServer = &m_Server;
    const std::string output = Output();
    // Each line came back after its screen or mode (the script waits for each in the chat).
    EXPECT_TRUE(
        Printed("stages reached: character lobby menu roomlist roomlist status friendlist replay club "
                "roomlist room roomlist roomlist quest quest roomlist; errors reported: 0\n"))
        << output;
    for (const char* line :
         {"script: the line is put away by Escape\n", "script: Return on the question opens no line\n",
          "script: the whistle puts the line away\n"})
        EXPECT_TRUE(Printed(line)) << line << output;
    // No screen lost a window of the chat or the tips on the way.
    EXPECT_EQ(output.find("that the layout lacks"), std::string::npos) << output;
    // The short message's key, struck right after a sent line, was not typed into the line.
    auto reopened = scriptedpictures::SheetOf(output, "reopened");
    ASSERT_EQ(reopened.count("gui_chat_input"), 1u) << output;
    EXPECT_EQ(reopened["gui_chat_input"].text, "-");
    // What Escape put away is not in the line opened after it.
    auto escaped = scriptedpictures::SheetOf(output, "reopened after Escape");
    ASSERT_EQ(escaped.count("gui_chat_input"), 1u) << output;
    EXPECT_EQ(escaped["gui_chat_input"].text, "-");
    // The line open at the quest's whistle: nothing of it on the room list.
    auto after = scriptedpictures::SheetOf(output, "after the quest");
    ASSERT_EQ(after.count("gui_chat_input"), 1u) << output;
    EXPECT_EQ(after["gui_chat_input"].text, "-");
}

}  // namespace
