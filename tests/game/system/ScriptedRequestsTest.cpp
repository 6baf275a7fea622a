// A request sent to a server that has stopped answering, played by a script through the real
// game: the server's connection stays open and nothing is answered (as with a server stopped by
// a signal) from the room list's first page request on, until the script says it goes on. The
// create dialog's button then sends one request however often it is clicked, the screens wait
// under the waiting box meanwhile (its animation turning), the stall is told past its bound (and
// told again at the next click), and the answer, once the server goes on, takes the player into
// the room and closes the stall's message, which has nothing more to say.

#include <string>

#include "ScriptedPictures.h"
#include "ScriptedPlayerSupport.h"

namespace {

using scriptedtest::ScriptedPlayer;

// The create button's centre, as the dialog's layout places it (a press there while the waiting
// box is up lands on the box).
constexpr char kCreateStallScript[] = R"(wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0 66% 50%
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
click gui_roomlist_list_new
wait enabled gui_roomlist_create_create
click gui_roomlist_create_create
wait shown gui_message_waiting_anime
print picture waiting
screenshot
press 484 548
press 484 548
limit 7200
wait shown gui_message_common
wait text gui_message_text The server has not answered for 5 seconds.
print picture stalled
screenshot
click gui_message_mc_ok
wait hidden gui_message_common
click gui_roomlist_create_create
wait shown gui_message_common
print told again
print the server goes on
wait stage 4
wait hidden gui_message_common
quit
)";

TEST_F(ScriptedPlayer, AStalledServerGetsOneRequestAWaitingBoxAndTheStallTold) {
    // A stall bound of the test's (the game's own is 10 s), which the note tells; the server's
    // silence, which would end the connection while the script clicks on under load, is given
    // longer than the whole session.
    Start(kCreateStallScript, "player1",
          {{"ORVO_REQUEST_STALL_MS", "5000"}, {"ORVO_SERVER_SILENCE_MS", "600000"}});
    const int status = WaitEnd([this] {
        if (!m_bServerStopped && m_Server.Logged("0x304B SendGetRoomPage") &&
            !Printed("script: the server goes on\n"))
            m_bServerStopped = true;
        if (m_bServerStopped && Printed("script: the server goes on\n")) m_bServerStopped = false;
    });
    ASSERT_EQ(status, 0) << Output();
    EXPECT_TRUE(Printed("stages reached: character lobby menu roomlist room; errors reported: 0\n"))
        << Output();
    EXPECT_TRUE(Printed("script: told again\n")) << Output();
    // One request for the three clicks, and the room it made.
    EXPECT_EQ(m_Server.CountLogged("0x3006 SendCreateRoom"), 1u);
    EXPECT_TRUE(m_Server.Logged("joined room 1"));
    // The waiting box stood over the dialog while the server kept silent, in words.
    auto waiting = scriptedpictures::SheetOf(Output(), "waiting");
    EXPECT_EQ(waiting.count("gui_message_waiting_anime"), 1u);
    EXPECT_EQ(waiting["gui_message_waiting_text"].text, "Please_wait_._._.");
    EXPECT_EQ(waiting.count("gui_message_common"), 0u);
    // Its animation is drawn: a frame of the ring of dots, its bright pair and the dim ones.
    const scriptedpictures::Picture picture = scriptedpictures::PictureOf(Output(), "waiting");
    EXPECT_GT(scriptedpictures::ShareIn(picture, waiting["gui_message_waiting_anime"],
                                        scriptedpictures::Near(110, 125, 150, 12)),
              0.04);
    EXPECT_GT(scriptedpictures::ShareIn(picture, waiting["gui_message_waiting_anime"],
                                        scriptedpictures::Near(255, 225, 90, 12)),
              0.01);
    auto stalled = scriptedpictures::SheetOf(Output(), "stalled");
    EXPECT_EQ(stalled.count("gui_message_waiting_anime"), 0u);
    EXPECT_EQ(stalled["gui_message_text"].text.rfind("The_server_has_not_answered_for_5_seconds.", 0), 0u)
        << stalled["gui_message_text"].text;
}

}  // namespace
