// The game program played by a script, as CI plays it: its own process on a copy of the build's
// demo data, headless, the log-on answered by the local server in this process, and a script
// that goes from the log-on through the character screen, the lobby, the main menu and the room
// list back to the character screen and out through its quit question. A program that does not
// end in time is killed and the test fails.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ScriptedPictures.h"
#include "ScriptedPlayerSupport.h"
#include "demo/DemoData.h"
#include "gui/progress/ReplayEntry.h"
#include "xdbwriter/XdbWriter.h"

namespace {

namespace fs = std::filesystem;

// Under AddressSanitizer the games show some ten frames a second and the lockstep computes
// several match frames in each: a key's commands then reach the match a second or more after
// the key went down, longer than a key run, so each run shows the one before it. The runs are
// made and told there, and judged only in a build that plays at speed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgeKeyRuns = false;
#else
constexpr bool kJudgeKeyRuns = true;
#endif

// Stage ids of the GUI state: log-on, character screen, lobby, room list, main menu.
constexpr const char kRoadScript[] = R"(# log-on to the menu and the room list, back, and out
wait stage 0
wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
click gui_roomlist_list_back
wait stage 2
click gui_lobby_cancel
wait shown gui_character_info
key Escape
click gui_character_mc_delete_yes
)";

// player2's second slot is empty: a character is made there (a typed name checked by the
// server), played, and taken into a lobby under the menu. Every default figure in sight answers
// a click: one at each end of the front row and one at the end of the back row become the
// chosen one (its profile shows), and a click on the chosen one takes it.
constexpr const char kCreationScript[] = R"(wait stage 1
wait shown gui_character_info
key Left
click gui_character_mbu_make
wait text gui_character_tips_name_text Gia
press 365 350
wait text gui_character_tips_name_text Ana
press 710 350
wait text gui_character_tips_name_text Finn
press 685 190
wait text gui_character_tips_name_text Leo
press 685 190
wait shown gui_character_name_input
type gui_character_name_input_text Neo
click gui_character_name_input_check
click gui_character_mbu_confirm_yes
click gui_character_name_show_ok
wait shown gui_character_info
click gui_character_info_play
wait stage 2
click gui_lobby_join
wait stage 16
quit
)";

// Chat lines typed on the room list as a hand types them: the input clicked through the pointer,
// the text through SDL's text events, Return through its key; each line is sent and comes back.
constexpr const char kChatScript[] = R"(wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
type gui_chat_input hello from a hand
key Enter
wait text gui_chat_output hello from a hand
# the chat's cooldown between two lines
wait chat
type gui_chat_input and once again
key Enter
wait text gui_chat_output and once again
quit
)";

using scriptedtest::ScriptedPlayer;

// What the server's log says of a room match's awards: each award's first and second place as
// a result entry (-1 nobody), in the order attacker, helper, defender, best player; false when
// it names none.
bool LoggedAwards(const std::vector<std::string>& lines, int match, int places[4][2]) {
    const std::string tag = "match " + std::to_string(match) + " awards: ";
    for (const std::string& line : lines) {
        const size_t at = line.find(tag);
        if (at == std::string::npos) continue;
        return std::sscanf(line.c_str() + at + tag.size(),
                           "attacker %d %d, helper %d %d, defender %d %d, player %d %d", &places[0][0],
                           &places[0][1], &places[1][0], &places[1][1], &places[2][0], &places[2][1],
                           &places[3][0], &places[3][1]) == 8;
    }
    return false;
}

// The goals of each entry the server counted in a match: a human's by its room slot, a computer
// player's by its id.
std::map<int, int> LoggedGoals(const std::vector<std::string>& lines, int match) {
    std::map<int, int> goals;
    const std::string tag = "match " + std::to_string(match) + " entry ";
    for (const std::string& line : lines) {
        const size_t at = line.find(tag);
        int entry = 0, count = 0;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at + tag.size(), "%d: goals %d", &entry, &count) == 2)
            goals[entry] = count;
    }
    return goals;
}

TEST_F(ScriptedPlayer, GoesFromTheLogOnToTheMenuAndTheRoomListAndBackAndQuits) {
    Start(kRoadScript);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(
        Printed("script: ended at line 16; stages reached: login character lobby menu roomlist lobby; errors "
                "reported: 0\n"))
        << Output();
    EXPECT_TRUE(Printed("script: line 7: click gui_lobby_join\n")) << Output();
    EXPECT_TRUE(Printed("Game: ended")) << Output();
    EXPECT_TRUE(m_Server.Logged("entered lobby 1")) << "the server saw the lobby entered";
}

// The road `make run` plays: a co-op room with computer players, its second player a second
// game on the companion script (started once the room is there, as `make run` does), the
// match, its result and the way back out. Each game's own end line tells its stages. The second
// player, whose script has ended in the room, is ended from outside while both games show the
// match's result. Then a third game, which has seen no room, plays the saved replay back from
// the menu's replay screen and is ended from outside while it plays.
TEST_F(ScriptedPlayer, PlaysAMatchInANewRoomWithComputerPlayersAndComesBackToTheLobby) {
    // The data `make run` serves: its town lobby's rooms are co-op rooms. Its server pays the
    // match of the periods its games play (below).
    orvoserver::ServerOptions options;
    options.periodSeconds = 40;
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR, options);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    std::error_code error;
    for (auto [run, launcher] :
         {std::pair{&m_CompanionRun, &m_CompanionLauncher}, std::pair{&m_PlaybackRun, &m_PlaybackLauncher}}) {
        run->MakeFolder("run/orvo");
        platform::SetNamedObjectFolder(*run / "run/orvo");
        ASSERT_TRUE(launcher->Create("vant_game", 0, 1));
    }
    platform::SetNamedObjectFolder(m_Run / "run/orvo");
    // The periods `make run` plays, 40 s: each half has some 28 s of play, room for the second
    // player's key checks and then its play toward the goal also on a loaded machine, where its
    // frames lag behind the match's. Every game of the match and of its playback plays them.
    const gametest::Environment period = {{"ORVO_PERIOD_TIME", "40"}};
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-match.script", "player1", m_Game, period);
    const std::string companion = std::string(ORVO_SCRIPTS_DIR) + "/companion.script";
    bool companionSpawned = false, companionSignalled = false;
    int companionStatus = -1;
    auto signalledAt = std::chrono::steady_clock::now(), companionEndedAt = signalledAt;
    ASSERT_EQ(WaitEnd([&] {
                  if (!companionSpawned && demo.Logged("created room")) {
                      // Where the second player's own player stands, every tenth frame.
                      Spawn(m_CompanionRun, companion, "player2", m_Companion,
                            {{"ORVO_FRAME_POSITIONS", "10"}, {"ORVO_PERIOD_TIME", "40"}});
                      companionSpawned = true;
                  }
                  // Once its script is done too: a game asked to end before its script is a failed
                  // script.
                  if (companionSpawned && !companionSignalled && Printed(": wait shown gui_result\n") &&
                      m_CompanionRun.Read("game.out").find("script: play done\n") != std::string::npos) {
                      kill(m_Companion, SIGTERM);
                      companionSignalled = true;
                      signalledAt = std::chrono::steady_clock::now();
                  }
                  if (companionSignalled && Ended(m_Companion, companionStatus))
                      companionEndedAt = std::chrono::steady_clock::now();
              }),
              0)
        << Output() << "\n--- the second player ---\n"
        << m_CompanionRun.Read("game.out");
    EXPECT_TRUE(Printed("script: the room is full and ready\n")) << Output();
    // The score is the server's, from the goals its players report.
    EXPECT_TRUE(Printed("script: match result ")) << Output();
    EXPECT_TRUE(
        Printed("script: ended at line 233; stages reached: character lobby menu roomlist room room roomlist "
                "achievement replay replay roomlist status lobby; errors reported: "
                "0; match "))
        << Output();
    // The chat of the room, the match and the room list: each line came back (the script waited
    // for it), the line open as the match ran out was put away by the whistle, and nothing typed
    // in it is in the room's line after the match.
    EXPECT_TRUE(Printed("script: the whistle put the chat line away\n")) << Output();
    EXPECT_EQ(scriptedpictures::SheetOf(Output(), "back in the room")["gui_chat_input"].text, "-");
    EXPECT_EQ(Output().find("that the layout lacks"), std::string::npos) << Output();
    // The game's pointer over the pitch where the clicks put it.
    EXPECT_TRUE(scriptedpictures::PointerAt(scriptedpictures::PictureOf(Output(), "first half"), 540, 150));
    // The match's first frame, and the first of play, show the pitch: no sky (the stage's
    // background colour) in the middle of the screen, where the cameras once looked along the
    // ground from the pitch's centre.
    for (const char* moment : {"first frame", "kick-off"}) {
        scriptedpictures::SheetEntry middle;
        middle.left = 250, middle.top = 300, middle.right = 550, middle.bottom = 450;
        EXPECT_LT(scriptedpictures::ShareIn(scriptedpictures::PictureOf(Output(), moment), middle,
                                            scriptedpictures::Near(90, 140, 200, 8)),
                  0.05)
            << moment;
    }
    // The first half is announced: its gold banner above the middle (the words "1ST HALF",
    // drawn at the strength the match places it with), the count-down's gold "3" below it.
    {
        const scriptedpictures::Picture banner = scriptedpictures::PictureOf(Output(), "first half's banner");
        scriptedpictures::SheetEntry words, digit;
        words.left = 240, words.top = 132, words.right = 560, words.bottom = 166;
        digit.left = 370, digit.top = 290, digit.right = 430, digit.bottom = 350;
        EXPECT_GT(scriptedpictures::ShareIn(banner, words, scriptedpictures::Near(255, 205, 50, 40)), 0.15);
        EXPECT_GT(scriptedpictures::ShareIn(banner, digit, scriptedpictures::Near(255, 205, 50, 40)), 0.1);
    }
    // Kim takes her monk bell into the match from her first item slot: the item bar shows it at
    // kick-off. Every player's record carries its character's attributes.
    EXPECT_EQ(scriptedpictures::SheetOf(Output(), "kick-off")["game_item_barbutton0_label"].image,
              "set:07001_image:07001");
    EXPECT_FALSE(Printed("carries no attributes")) << Output();
    // She rang it by Ctrl: the bar is empty, and the bell is one fewer on the server (of her
    // stack of twenty), which both games told of.
    EXPECT_EQ(scriptedpictures::SheetOf(Output(), "item used")["game_item_barbutton0_label"].image, "-");
    EXPECT_TRUE(demo.Logged("match 1: character 5001 used object")) << "the server took the bell";
    EXPECT_TRUE(demo.Logged("(item 7001), 19 left"));
    // The replay screen's search shows the waiting indicator, which is no message.
    EXPECT_FALSE(Printed("script: the game says \"\"")) << Output();
    EXPECT_TRUE(demo.Logged("lockstep starts")) << "the match was played";
    EXPECT_TRUE(demo.Logged("match 1 ended")) << "and ended";
    // The result board tells the match: both sides' scores as the server sent them, and the own
    // player's goals, assists and passes as the server counted them for its entry (slot 0).
    {
        const size_t said = Output().find("script: match result ");
        ASSERT_NE(said, std::string::npos);
        int blue = -1, red = -1;
        std::sscanf(Output().c_str() + said, "script: match result %d:%d", &blue, &red);
        const std::string picture = scriptedpictures::PicturePath(Output(), "result");
        ASSERT_FALSE(picture.empty()) << Output();
        auto sheet = scriptedpictures::ReadSheet(picture + ".widgets");
        EXPECT_EQ(sheet["gui_result_result_blue_goal"].text, std::to_string(blue));
        EXPECT_EQ(sheet["gui_result_result_red_goal"].text, std::to_string(red));
        const std::string counted = "match 1 entry 0: goals " + sheet["gui_result_rank_goal"].text +
                                    " assists " + sheet["gui_result_rank_assist"].text + " passes " +
                                    sheet["gui_result_rank_pass"].text + " ";
        EXPECT_TRUE(demo.Logged(counted) ||
                    (sheet["gui_result_rank_goal"].text == "0" &&
                     sheet["gui_result_rank_assist"].text == "0" &&
                     sheet["gui_result_rank_pass"].text == "0" && !demo.Logged("match 1 entry 0:")))
            << counted;
    }
    // The award pages name whom the server ranked from the counts both games agreed on: Kim
    // (room slot 0) and Lee (1) by their names, a computer player (the entries after theirs) by
    // its own, nobody as "None"; and a best attacker only when there are goals, one of the top
    // scorers. Balls are won in every match, so some page names someone; whether anybody scores
    // is not certain (below), so the attacker's page may read "None".
    {
        int places[4][2] = {};
        ASSERT_TRUE(LoggedAwards(demo.lines, 1, places)) << "the server ranked the match's awards";
        const auto sheet = scriptedpictures::SheetOf(Output(), "result");
        const char* const kPages[4] = {"a", "h", "d", "p"};
        int named = 0;
        for (int award = 0; award < 4; ++award) {
            for (int place = 0; place < 2; ++place) {
                const std::string box =
                    std::string("gui_result_best_") + kPages[award] + (place == 0 ? "_1st" : "_2nd");
                const std::string& shown = sheet.count(box) != 0 ? sheet.at(box).text : "-";
                const int entry = places[award][place];
                std::printf("%s: entry %d, \"%s\"\n", box.c_str(), entry, shown.c_str());
                if (entry < 0) {
                    EXPECT_EQ(shown, "None") << box;
                } else if (entry < 2) {
                    EXPECT_EQ(shown, entry == 0 ? "Kim" : "Lee") << box;
                    ++named;
                } else {
                    EXPECT_TRUE(shown != "None" && shown != "Kim" && shown != "Lee" && shown != "-") << box;
                    ++named;
                }
            }
        }
        EXPECT_GT(named, 0) << "no award page named anybody";
        // Her status screen counts the awards she won among those of her record (the demo's 4,
        // 1, 0 and 2) when the match paid her.
        const bool paid = demo.Logged("match 1 won by character 5001") ||
                          demo.Logged("match 1 lost by character 5001") ||
                          demo.Logged("match 1 drawn by character 5001");
        const auto status = scriptedpictures::SheetOf(Output(), "status");
        const char* const kRows[4] = {"attack", "assist", "defence", "player"};
        const int kBefore[4] = {4, 1, 0, 2};
        for (int award = 0; award < 4; ++award) {
            const std::string box = std::string("gui_best_") + kRows[award] + "_games_former";
            const int won = paid && places[award][0] == 0 ? 1 : 0;
            EXPECT_EQ(status.count(box) != 0 ? status.at(box).text : "-",
                      std::to_string(kBefore[award] + won))
                << box;
        }
        // The computer players' entries follow the humans' in the order of their ids.
        const std::map<int, int> goals = LoggedGoals(demo.lines, 1);
        std::map<int, int> goalsOfIndex;
        int next = 2;
        for (const auto& [entry, count] : goals) goalsOfIndex[entry < 2 ? entry : next++] = count;
        int most = 0;
        for (const auto& [index, count] : goalsOfIndex) most = std::max(most, count);
        if (most == 0) {
            EXPECT_EQ(places[0][0], -1) << "a best attacker without a goal";
        } else {
            ASSERT_NE(places[0][0], -1) << "goals, and no best attacker";
            EXPECT_EQ(goalsOfIndex[places[0][0]], most) << "the best attacker scored less than another";
        }
    }
    EXPECT_TRUE(Printed("Game: ended")) << Output();
    // The second player ended in its order soon after it was asked to, its script long done.
    ASSERT_TRUE(companionSignalled) << "the second player's play was not done when the first's match "
                                       "was over\n"
                                    << m_CompanionRun.Read("game.out");
    if (companionStatus < 0) companionStatus = WaitEndOf(m_Companion, 30);
    const std::string guestOutput = m_CompanionRun.Read("game.out");
    EXPECT_EQ(companionStatus, 0) << guestOutput;
    EXPECT_LT(companionEndedAt - signalledAt, std::chrono::seconds(30));
    EXPECT_NE(guestOutput.find("Game: ending: asked to end"), std::string::npos) << guestOutput;
    EXPECT_NE(guestOutput.find("Game: ended"), std::string::npos) << guestOutput;
    EXPECT_EQ(guestOutput.find("carries no attributes"), std::string::npos) << guestOutput;
    // Lockstep: both games computed the same match, frame by frame; no frame outside a match
    // (the screens, the room, the loading) is hashed.
    const auto host = MatchRuns(Output());
    const auto guest = MatchRuns(guestOutput);
    ASSERT_EQ(host.size(), 2u) << "the match and its replay's playback";
    ASSERT_EQ(guest.size(), 1u);
    EXPECT_EQ(MatchRuns(Output(), 0).size(), host.size()) << "hashes of frames that decide nothing";
    EXPECT_EQ(MatchRuns(guestOutput, 0).size(), guest.size()) << "hashes of frames that decide nothing";
    const auto [shared, parted] = Compare(host[0], guest[0]);
    // The match lasts about 93 s at 60 frames a second.
    EXPECT_GT(shared, 5000) << "frames of the match seen by both games";
    // And it is played: the ball and the two computer players move across the pitch (the two
    // players whom nobody steers here only when they are pushed).
    const auto spread = Spread(Output());
    ASSERT_EQ(spread.size(), 5u) << "the ball and four players";
    EXPECT_GT(spread.at("ball"), 3.0f);
    int moved = 0;
    for (const auto& [name, distance] : spread) moved += name != "ball" && distance > 3.0f ? 1 : 0;
    EXPECT_GE(moved, 2) << "players that ran 3 or more from their start";
    EXPECT_EQ(parted, -1) << "the first frame whose hashes differ";
    // The score the frames end with is the one the server counted from the goals its players
    // reported. Whether this short match reaches a goal is not certain (the server draws the
    // match's seed and the scripted players' inputs land when the frames come), so the goals and
    // the keepers' catches are told, not asserted: the statistics test shows that matches of the
    // room's length reach the goals.
    {
        const AtTheGoals goals = BallAtTheGoals(guestOutput);
        std::printf("the match: %d:%d, %d catches by a keeper\n", goals.blue, goals.red, goals.catches);
        EXPECT_TRUE(Printed("script: match result " + std::to_string(goals.blue) + ":" +
                            std::to_string(goals.red) + "\n"))
            << goals.blue << ":" << goals.red;
    }
    // The second player plays under the keyboard scheme of its option screen: each arrow key runs
    // its player the way the key points on its screen, in both halves, the view turning with the
    // change of ends. Each key runs up to three times in each half (a half that runs out first, on
    // a loaded machine or through goals' pauses, leaves the rest of its runs out), measured from
    // where the player stood still when the key went down to where it stands again after the key
    // went up (however many frames of play the key's commands took to reach the match). A run in
    // which another player came within touching distance (a tackle, a team-mate running into it),
    // that a goal's pause and kick-off interrupted, or that goals' pauses pushed into the half-time
    // break or past the whistle, is not the key's alone and is not judged; nor is one that the ball
    // came by (a kick-off's pass runs to the player, who is drawn to meet it: 5 long and 37 degrees
    // off, or 104, were seen), nor one in which the player was seen in an action other than running
    // or breathing or with its commands held (pushed, fallen, or struck by a computer player's
    // ability from up to 5 away: 0.6 long with nobody within 2.9 was seen), nor one in which the
    // player stood where it was all along. All three runs of one key in one half can be taken so
    // (the kick-off's pass, a goal and a tackle were seen to take all three Up runs of a half), so
    // each key has a run that nothing interrupted in at least one half (or, where all six of its
    // runs were taken, one that only the ball came by keeps its way), and each half has such runs
    // of at least two of the keys (the ball passing by the runs early in a half was seen to take
    // all of two keys' runs in one): a key that never runs its player fails, and so does a half
    // whose view does not turn, whose runs go the wrong way. The runs that nothing interrupted keep
    // within 30 degrees of their way at best and never stray 60 or more (a shoulder from a player
    // just out of touching distance turns a run by some 30; a key mapped a quarter turn off runs 90
    // off), and a key run so in both halves (two keys at least are) runs the other way on the pitch
    // in the second.
    constexpr float kTouching = 1.2f;
    constexpr float kBallNear = 2.5f;
    constexpr float kStoodStill = 0.3f;
    const auto runs = KeyRuns(guestOutput);
    ASSERT_LE(runs.size(), 24u) << guestOutput;
    std::printf("%zu key runs\n", runs.size());
    std::map<std::pair<int, std::string>, std::vector<const KeyRun*>> clear;
    // The runs that only the ball came by, nothing else taking them, for a key none of whose runs
    // was clear.
    std::map<std::string, std::vector<const KeyRun*>> passedByTheBall;
    for (const KeyRun& run : runs) {
        const char* const interrupted = run.half == 0                 ? " (the break: not judged)"
                                        : run.afterGoal               ? " (a goal: not judged)"
                                        : run.whistled                ? " (the whistle: not judged)"
                                        : run.nearest < kTouching     ? " (touched: not judged)"
                                        : run.ballNearest < kBallNear ? " (the ball came by: not judged)"
                                        : !run.heldBy.empty()         ? " (held: not judged)"
                                        : std::hypot(run.dx, run.dz) < kStoodStill
                                            ? " (stood still: not judged)"
                                            : "";
        std::printf(
            "key %s, half %d: %.1f %.1f on the ground, %.1f degrees off the screen's way, "
            "nobody nearer than %.1f, the ball %.1f%s%s%s\n",
            run.key.c_str(), run.half, double(run.dx), double(run.dz), double(run.angle), double(run.nearest),
            double(run.ballNearest), run.heldBy.empty() ? "" : ", seen in ", run.heldBy.c_str(), interrupted);
        if (run.half != 0 && !run.afterGoal && !run.whistled && run.nearest >= kTouching &&
            run.ballNearest < kBallNear && run.heldBy.empty() && std::hypot(run.dx, run.dz) >= kStoodStill)
            passedByTheBall[run.key].push_back(&run);
        if (*interrupted != '\0' || !kJudgeKeyRuns) continue;
        // Some 2.5 a run at the players' running speed; one that passes close by another
        // player, short of touching, comes out shorter (1.5 seen on a loaded machine).
        EXPECT_GT(std::hypot(run.dx, run.dz), 1.0f) << run.key << " half " << run.half;
        EXPECT_LT(run.angle, 60.0f) << run.key << " half " << run.half;
        clear[{run.half, run.key}].push_back(&run);
    }
    if (kJudgeKeyRuns) {
        const char* const keys[] = {"Up", "Down", "Left", "Right"};
        for (int half : {1, 2}) {
            int keysRun = 0;
            for (const char* key : keys) {
                const auto found = clear.find({half, key});
                if (found == clear.end()) continue;
                ++keysRun;
                float straightest = 180.0f;
                for (const KeyRun* run : found->second) straightest = std::min(straightest, run->angle);
                EXPECT_LT(straightest, 30.0f) << key << " in half " << half << ": no run kept to its way";
            }
            EXPECT_GE(keysRun, 2) << "keys run uninterrupted in half " << half;
        }
        for (const char* key : keys) {
            const bool first = clear.count({1, key}) != 0, second = clear.count({2, key}) != 0;
            if (!first && !second) {
                // Every run of the key was taken, in both halves: six in a match were seen to be
                // (the ball came by three of them, two were touched, a goal took one). The key
                // still runs its player its way in a run that only the ball came by; a key that
                // never runs its player, or runs it a quarter turn off, has no such run.
                float straightest = 180.0f;
                const auto found = passedByTheBall.find(key);
                if (found != passedByTheBall.end())
                    for (const KeyRun* run : found->second)
                        if (std::hypot(run->dx, run->dz) > 1.0f)
                            straightest = std::min(straightest, run->angle);
                EXPECT_LT(straightest, 30.0f)
                    << key << " was never run uninterrupted, nor its way beside the ball";
                continue;
            }
            if (!first || !second) continue;
            const KeyRun& one = *clear.at({1, key}).front();
            const KeyRun& two = *clear.at({2, key}).front();
            EXPECT_LT(one.dx * two.dx + one.dz * two.dz, 0.0f) << key << " runs the other way on the pitch";
        }
    }
    // The replay, saved at the end's question and played back from the replay screen (at the
    // bar's fourfold speed, four frames to each the game shows), plays the match again, frame by
    // frame.
    const auto [replayed, replayParted] = Compare(host[0], host[1]);
    EXPECT_GT(replayed, 5000) << "frames of the match played back";
    EXPECT_EQ(replayParted, -1) << "the first frame whose hashes differ from the match's";
    // The replay saved at the end's question, in the player's data folder (the run's
    // XDG_DATA_HOME); the game's folder holds none.
    EXPECT_FALSE(fs::exists(m_Data / "Replay"));
    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(m_Run / "data/orvo/Replay", error))
        if (entry.path().extension() == ".rzk") replays.push_back(entry.path());
    ASSERT_EQ(replays.size(), 1u);
    // It names its maker, its two people, its ground and, renamed in the browser, its new title.
    EXPECT_TRUE(Printed("script: the replay is renamed\n")) << Output();
    {
        std::ifstream in(replays[0], std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        CReplayHeaderFields header;
        CReplayInfoRecord info;
        ASSERT_TRUE(ReplayEntry_ReadBytes(bytes.data(), bytes.size(), header, info));
        EXPECT_EQ(header.players, 2u) << "the two people, not their computer players";
        EXPECT_EQ(info.Text(CReplayInfoRecord::MAKER), u"Kim");
        EXPECT_EQ(info.Text(CReplayInfoRecord::Player(0, 1)), u"Kim");
        EXPECT_EQ(info.Text(CReplayInfoRecord::Player(1, 1)), u"Lee");
        EXPECT_EQ(info.Text(CReplayInfoRecord::TITLE), u"Final of the co-op");
    }

    // A game that has played no match in this session plays the replay with the players its
    // file holds, and so plays the match again: with the length and settings its file holds,
    // under periods of its own that are not the match's (at fourfold speed, 1,200 frames of
    // play, a quarter of that shown, before it is ended).
    const char kPlayback[] = R"(wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button_replay
click gui_menu_button_replay
wait stage 19
wait shown gui_replay_player_0_select
doubleclick gui_replay_player_0_select
wait shown gui_camcorder_4x
wait hidden gui_loading_root
click gui_camcorder_4x
frames 1200
print the replay plays
frames 100000
)";
    // The same player's data folder, where the replay is.
    gametest::Environment samePlayer = {{"ORVO_PERIOD_TIME", "25"}};
    samePlayer["XDG_DATA_HOME"] = m_Run / "data";
    Spawn(m_PlaybackRun, m_PlaybackRun.Write("playback.script", kPlayback), "player1", m_Playback,
          samePlayer);
    const auto played = [&] {
        return m_PlaybackRun.Read("game.out").find("script: the replay plays") != std::string::npos;
    };
    int playbackStatus = WaitEndOf(m_Playback, 300, [&] {
        if (played() && m_Playback > 0) kill(m_Playback, SIGTERM);
    });
    const std::string playback = m_PlaybackRun.Read("game.out");
    ASSERT_TRUE(played()) << playback;
    // Ended from outside during the playback, before its script did.
    EXPECT_EQ(playbackStatus, 11) << playback;
    EXPECT_NE(playback.find("script: line 17: frames 100000 failed: the program ended first"),
              std::string::npos)
        << playback;
    const auto fresh = MatchRuns(playback, 500);
    ASSERT_EQ(fresh.size(), 1u) << playback;
    const auto [again, freshParted] = Compare(host[0], fresh[0]);
    EXPECT_GT(again, 500) << "frames of the match played back by the fresh game";
    EXPECT_EQ(freshParted, -1) << "the first frame whose hashes differ from the match's";
}

TEST_F(ScriptedPlayer, TypesChatLinesThatAreSentAndComeBack) {
    Start(kChatScript);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(Printed(
        "script: ended at line 17; stages reached: character lobby menu roomlist; errors reported: 0\n"))
        << Output();
    EXPECT_TRUE(Printed("script: line 16: wait text gui_chat_output\n")) << Output();
}

TEST_F(ScriptedPlayer, MakesACharacterInAnEmptySlotAndPlaysItIntoALobby) {
    Start(kCreationScript, "player2");
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(
        Printed("script: ended at line 23; stages reached: character lobby menu; errors reported: 0\n"))
        << Output();
    EXPECT_TRUE(m_Server.Logged("plays character")) << "the new character was played";
    EXPECT_TRUE(m_Server.Logged("'Neo'")) << "the typed name was the character's";
}

// A script the reader refuses ends the program before the log-on; a wait that is not met within
// the limit, and a click on a window under an open message box, end it after the screens are up.
// Each with the script's status and the line.
TEST_F(ScriptedPlayer, ARefusedOrFailedScriptEndsTheProgramWithItsStatusAndLine) {
    const std::pair<const char*, const char*> scripts[] = {
        {"wait stage 1\njump gui_menu\n", "is refused: line 2: no such step: \"jump\""},
        {"wait stage 1\nlimit 30\nwait stage 4\n",
         "script: line 3: wait stage 4 failed: stage 4 was not reached after 30 frames"},
        // A text not met says what the window holds instead (the name stands after the last
        // emblem shown: Lee's club's).
        {"wait shown gui_character_info\nlimit 30\nwait text gui_character_info_name2 Nobody\n",
         "script: line 3: wait text gui_character_info_name2 failed: gui_character_info_name2 does not hold "
         "\"Nobody\" (it holds \"Lee\") after 30 frames"},
        // The name is taken: the message box that says so stays over the name entry.
        {"wait shown gui_character_info\n"
         "key Right\n"
         "click gui_character_mbu_make\n"
         "click gui_character_mbu_new_ok\n"
         "type gui_character_name_input_text Kim\n"
         "click gui_character_name_input_check\n"
         "wait stage 29\n"
         "limit 30\n"
         "click gui_character_name_input_random\n",
         "script: line 9: click gui_character_name_input_random failed: the message box \"The Name you input "
         "is existing, please change for another one.\" is open after 30 frames"},
    };
    for (const auto& [script, reason] : scripts) {
        SCOPED_TRACE(script);
        Start(script, "player2");
        EXPECT_EQ(WaitEnd(), 11) << Output();
        EXPECT_TRUE(Printed(reason)) << Output();
    }
    EXPECT_TRUE(
        Printed("script: the game says \"The Name you input is existing, please change for another one.\"\n"))
        << Output();
    EXPECT_TRUE(Printed("stages reached: message; errors reported: 1\n")) << Output();
}

// The console's log keeps what a session reported, its warnings and errors among them, from the
// log-on to the end; the next start keeps it beside its own.
TEST_F(ScriptedPlayer, TheConsoleLogKeepsTheSessionsLinesAndTheOneBefore) {
    const fs::path logs = m_Run / "state/orvo";
    auto read = [](const fs::path& path) {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // A failing wait: an error at its end.
    Start("wait stage 1\nlimit 30\nwait shown gui_no_such_window\n");
    EXPECT_EQ(WaitEnd(), 11) << Output();
    const std::string failed = read(logs / "console.html");
    Start("wait stage 1\nprint the second session\nquit\n");
    EXPECT_EQ(WaitEnd(), 0) << Output();
    const std::string second = read(logs / "console.html");
    EXPECT_EQ(read(logs / "console.previous.html"), failed);
    for (const std::string* log : {&failed, &second}) {
        EXPECT_NE(log->find("<FONT color=\"WHITE\">ORVO CONSOLE"), std::string::npos) << *log;
        // Closed at the end, with every line the session printed before it.
        EXPECT_NE(log->find("Game:&nbsp;ended<BR>"), std::string::npos) << *log;
        EXPECT_EQ(log->rfind("</BODY>\n</HTML>\n"), log->size() - 16) << *log;
    }
    // The warning of the options the fresh folder lacks, as the terminal showed it, and the
    // script's failure in red.
    EXPECT_NE(failed.find("RZKOption.dat&nbsp;is&nbsp;missing"), std::string::npos) << failed;
    EXPECT_NE(failed.find("<B><FONT color=\"RED\">script:&nbsp;line&nbsp;3:&nbsp;wait&nbsp;shown&nbsp;"
                          "gui_no_such_window&nbsp;failed"),
              std::string::npos)
        << failed;
    EXPECT_EQ(second.find("gui_no_such_window"), std::string::npos) << second;
    EXPECT_NE(second.find("script:&nbsp;the&nbsp;second&nbsp;session<BR>"), std::string::npos) << second;
}

// A refused log-on, told where the player reads it, is in the console's log too, stamped with
// the time it was told; the log ends with its last line.
TEST_F(ScriptedPlayer, TheConsoleLogKeepsARefusedLogOnWithTheTimeItWasTold) {
    const auto secondOfDay = [](std::time_t at) {
        std::tm local{};
        localtime_r(&at, &local);
        return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    };
    const int started = secondOfDay(std::time(nullptr));
    Spawn(m_Run, m_Run.Write("player.script", "wait stage 1\nquit\n"), "player1", m_Game,
          {{"ORVO_LOGIN_PASSWORD", "not the password"}});
    EXPECT_EQ(WaitEnd(), 7) << Output();
    const int ended = secondOfDay(std::time(nullptr));
    EXPECT_TRUE(Printed("Your ID or Password is wrong.")) << Output();
    const std::string log = m_Run.Read("state/orvo/console.html");
    const size_t told = log.find("Your&nbsp;ID&nbsp;or&nbsp;Password&nbsp;is&nbsp;wrong.");
    ASSERT_NE(told, std::string::npos) << log;
    // The stamp that opens the line: the last one before it, on the same line.
    const size_t stamp = log.rfind("[ ", told);
    ASSERT_TRUE(stamp != std::string::npos && log.find('\n', stamp) > told) << log;
    int hours = 0, minutes = 0, seconds = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + stamp, "[ %d:%d:%d ]", &hours, &minutes, &seconds), 3) << log;
    const int at = hours * 3600 + minutes * 60 + seconds;
    // Within the run (which may pass midnight).
    EXPECT_TRUE(started <= ended ? started <= at && at <= ended : at >= started || at <= ended)
        << at << " not within " << started << " to " << ended << "\n"
        << log;
    EXPECT_EQ(log.rfind("<BR>\n</BODY>\n</HTML>\n"), log.size() - 21) << log;
}

}  // namespace

// The mission mode from the menu: the mission list, a mission played to its whistle with its
// clock counting down, its result page with the bronze medal's reward, and on the server's side
// the mission's end with the character's result; then the advanced mission below it, opened by
// that result, its guide, its stop question and its time running out.
TEST_F(ScriptedPlayer, PlaysAMissionFromTheMenuToItsResult) {
    // The data `make run` serves: its first character has done the basic missions, which opens
    // the advanced one.
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-mission.script", "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    for (const char* line :
         {"script: the second advanced mission waits for the first\n", "script: the mission's result is up\n",
          "script: the second advanced mission is open\n",
          "script: the second advanced mission is played to its time\n"})
        EXPECT_TRUE(Printed(line)) << line << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    EXPECT_TRUE(demo.Logged("0x8067 SendMatchObjectList")) << "the mission list was asked for";
    EXPECT_TRUE(demo.Logged("character 5001 ends mission 1 with")) << "the server took the mission's result";
    EXPECT_FALSE(demo.Logged("character 5001 ends mission 6 with")) << "a failed mission sends no result";
    // The warm-up's clock: the time left in yellow digits at the top, from 300 pixels in, over
    // none of the control bar.
    const std::string output = Output();
    const scriptedpictures::Picture clock = scriptedpictures::PictureOf(output, "clock");
    scriptedpictures::SheetEntry digits;
    digits.left = 300, digits.top = 20, digits.right = 576, digits.bottom = 60;
    EXPECT_GT(scriptedpictures::ShareIn(clock, digits, scriptedpictures::Near(250, 215, 60, 40)), 0.04);
    auto sheet = scriptedpictures::SheetOf(output, "clock");
    for (const char* button : {"gui_mission_ctrl_pause", "gui_mission_ctrl_stop", "gui_mission_ctrl_guide"})
        EXPECT_LT(sheet[button].right, 300.0f) << button;
    // The warm-up's counter of its goal, its score "0:0" in white digits edged dark, right of the
    // clock: three glyphs of 30 pixels from 650 across.
    scriptedpictures::SheetEntry counter;
    counter.left = 650, counter.top = 30, counter.right = 740, counter.bottom = 60;
    EXPECT_GT(scriptedpictures::ShareIn(clock, counter, scriptedpictures::Near(255, 255, 255, 30)), 0.05);
    EXPECT_GT(scriptedpictures::ShareIn(clock, counter, scriptedpictures::Near(30, 40, 60, 30)), 0.02);
    // The stop button's question, in words, with its two answers.
    sheet = scriptedpictures::SheetOf(output, "stop");
    EXPECT_NE(sheet["gui_mission_message_text"].text.find("quit_this_mission"), std::string::npos)
        << sheet["gui_mission_message_text"].text;
    EXPECT_EQ(sheet.count("gui_mission_message_yes") + sheet.count("gui_mission_message_no"), 2u);
    m_pServer = &m_Server;
}

// A mission whose script is damaged in the data's pack is refused where the player looks: Start
// keeps the mission's page, over which the mission's box says why, and the console names the
// file and the element (a pack keeps no lines); nothing is played and the server hears of no end.
TEST_F(ScriptedPlayer, ADamagedMissionScriptIsRefusedOnTheMissionsPage) {
    std::map<std::string, std::string> docs = demo::PackDocuments();
    std::string& warmup = docs["Resource/map/mission/script/demo_warmup/demo_warmup.xml"];
    const size_t at = warmup.find("command=\"STARTRESULT\"");
    ASSERT_NE(at, std::string::npos);
    warmup.replace(at, std::strlen("command=\"STARTRESULT\""), "command=\"STARTRESLT\"");
    xdbwriter::XdbWriter pack;
    for (const auto& [path, xml] : docs) ASSERT_TRUE(pack.AddDocument(path, xml)) << path;
    const std::vector<uint8_t> bytes = pack.Build(xdbwriter::Payload::Deflated);
    m_Data.Write(demo::kDataPack, std::string(bytes.begin(), bytes.end()));
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    Start(R"(wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0 66% 50%
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
click gui_menu_button_big_0
wait shown gui_menu_button_data
click gui_menu_button0_1
wait shown gui_mission_list
click gui_mission_list_advance_select0
click gui_mission_list_enter
wait shown gui_mission_mission_start
click gui_mission_mission_start
wait text gui_mission_message_text This mission cannot be played
print picture refused
screenshot
click gui_mission_message_ok
wait hidden gui_mission_message_text
wait enabled gui_mission_mission_start
print the page stays
quit
)");
    ASSERT_EQ(WaitEnd(), 0) << Output();
    const std::string output = Output();
    EXPECT_TRUE(Printed("script: the page stays\n")) << output;
    const std::string report =
        "demo_warmup/demo_warmup.xml, <script> 12: attribute \"command\" \"STARTRESLT\" is no command of a "
        "mission "
        "script";
    EXPECT_TRUE(Printed(report)) << output;
    auto sheet = scriptedpictures::SheetOf(output, "refused");
    ASSERT_EQ(sheet.count("gui_mission_message_text"), 1u) << output;
    EXPECT_NE(sheet["gui_mission_message_text"].text.find("demo_warmup.xml,_<script>_12:_attribute"),
              std::string::npos)
        << sheet["gui_mission_message_text"].text;
    for (const char* window : {"gui_mission_mission_start", "gui_mission_mission_rewald_text0"})
        EXPECT_EQ(sheet.count(window), 1u) << window << " is not on the page shown";
    EXPECT_FALSE(demo.Logged("ends mission 1 with")) << "nothing was played";
    m_pServer = &m_Server;
}

// The advanced missions the server's records open: Lee has done the basic ones and A2 to F2,
// so the last advanced mission, G2, is open at the foot of the list; it plays with its clock
// and its stop button's question leads back to the list.
TEST_F(ScriptedPlayer, ReachesAndPlaysTheLastAdvancedMissionByTheServersRecords) {
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-mission-advanced.script", "player2", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    for (const char* line :
         {"script: the last advanced mission is open\n", "script: back on the mission list\n"})
        EXPECT_TRUE(Printed(line)) << line << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    EXPECT_TRUE(demo.Logged("lockstep starts")) << "the mission was played";
    EXPECT_FALSE(demo.Logged("ends mission 31 with")) << "a stopped mission sends no result";
    // Every advanced mission is open on the list: each row's button of the second column.
    const std::string output = Output();
    auto sheet = scriptedpictures::SheetOf(output, "mission list");
    for (int row = 0; row < 7; ++row) {
        const std::string button = "gui_mission_list_advance_select" + std::to_string(row);
        EXPECT_EQ(sheet.count(button), 1u) << button;
    }
    // The mission runs with its clock's yellow digits at the top.
    const scriptedpictures::Picture played = scriptedpictures::PictureOf(output, "last advanced mission");
    scriptedpictures::SheetEntry digits;
    digits.left = 300, digits.top = 20, digits.right = 576, digits.bottom = 60;
    EXPECT_GT(scriptedpictures::ShareIn(played, digits, scriptedpictures::Near(250, 215, 60, 40)), 0.04);
    m_pServer = &m_Server;
}

// The own club's screen by clicks, as Kim, the leader of club 1: the board, the level, an
// attribute and a bonus; the server's side holds each.
TEST_F(ScriptedPlayer, LeadsAClubThroughItsBoardLevelAttributesAndBonus) {
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-club.script", "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(Printed("script: the club session is done\n")) << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    for (const char* line :
         {"script: the note is on the board\n", "script: the placard is up\n",
          "script: the note is deleted\n", "script: Kim's card shows 12 games and 7 wins\n"})
        EXPECT_TRUE(Printed(line)) << line << Output();
    for (const char* line :
         {"club 1 board note", "club 1 board placard", "club 1 reaches level 2",
          "club 1 attributes raised for 500 coins", "character 5001 bought a club bonus for 100 coins"})
        EXPECT_TRUE(m_Server.Logged(line)) << line;
    // The uniform's tab: the striped shirt's teal icon, and no part of the figure (its red
    // stripes and flag) over the three pieces.
    const std::string output = Output();
    const scriptedpictures::Picture picture = scriptedpictures::PictureOf(output, "uniform");
    auto sheet = scriptedpictures::SheetOf(output, "uniform");
    EXPECT_GT(scriptedpictures::ShareIn(picture, sheet["gui_club_club_right_cloth_member_cloth_label0"],
                                        scriptedpictures::Near(120, 180, 180)),
              0.4);
    const auto red = [](int r, int g, int b) { return r > 170 && g < 90 && b < 90; };
    for (const char* piece :
         {"gui_club_club_right_cloth_member_cloth_label0", "gui_club_club_right_cloth_member_cloth_label1",
          "gui_club_club_right_cloth_member_cloth_label2"})
        EXPECT_LT(scriptedpictures::ShareIn(picture, sheet[piece], red), 0.001) << piece;
    // Lee's menu: he is off line, so its View is greyed and cannot be chosen, while Whisper is
    // in its blue. The menu once showed every entry alike, View among them, which did nothing.
    const scriptedpictures::Picture menu = scriptedpictures::PictureOf(output, "member menu");
    sheet = scriptedpictures::SheetOf(output, "member menu");
    const auto grey = scriptedpictures::Near(149, 149, 149, 30),
               blue = scriptedpictures::Near(0, 68, 171, 40);
    EXPECT_EQ(sheet["gui_club_memberlist_fuction_text_01"].text, "View");
    EXPECT_GT(scriptedpictures::ShareIn(menu, sheet["gui_club_memberlist_fuction_text_01"], grey), 0.02);
    EXPECT_LT(scriptedpictures::ShareIn(menu, sheet["gui_club_memberlist_fuction_text_01"], blue), 0.005);
    EXPECT_GT(scriptedpictures::ShareIn(menu, sheet["gui_club_memberlist_fuction_text_02"], blue), 0.02);
    // The placard's editor: its title and both answers in words.
    sheet = scriptedpictures::SheetOf(output, "placard editor");
    EXPECT_EQ(sheet["gui_club_club_right_msg_newmsg_ok"].text, "Post");
    EXPECT_EQ(sheet["gui_club_club_right_msg_newmsg_cancel"].text, "Cancel");
    EXPECT_NE(sheet["gui_club_club_right_msg_newmsg_title_1"].text.find("club_placard"), std::string::npos);
    // The title's leaves, drawn in their green.
    const scriptedpictures::Picture editor = scriptedpictures::PictureOf(output, "placard editor");
    EXPECT_GT(scriptedpictures::ShareIn(editor, sheet["gui_club_bg_yezi_l"],
                                        scriptedpictures::Near(70, 170, 80, 30)),
              0.1);
    // The title's emblem, drawn whole beside the club's name, under the main menu's band.
    for (const char* layer : {"gui_club_emblem_0", "gui_club_emblem_1"}) {
        ASSERT_EQ(sheet.count(layer), 1u) << layer;
        EXPECT_GE(sheet[layer].top, 60.0f) << layer;
        EXPECT_GT(sheet[layer].bottom - sheet[layer].top, 20.0f) << layer;
    }
}

// The friend list by clicks: Lee added by name, the server's answer in the list.
TEST_F(ScriptedPlayer, AddsAFriendByNameOnTheFriendList) {
    // The data `make run` serves: Kim's whole match record and comment.
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-friend.script", "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    for (const char* line : {"script: the status shows Club 1 and 12 games\n",
                             "script: the status shows 7 wins, 3 losses, 2 draws and Kim's comment\n",
                             "script: Lee is a friend\n", "script: the menu is closed\n",
                             "script: the privacy options are kept\n"})
        EXPECT_TRUE(Printed(line)) << line << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    EXPECT_TRUE(demo.Logged("0x302D SendAddFriendByName")) << "the server was asked";
    EXPECT_TRUE(demo.Logged("0x8050 SendChangeFriendMode")) << "the options were sent";
    // The status: the club by name and the manner's mark (Kim's 40 is a normal one).
    const std::string output = Output();
    auto sheet = scriptedpictures::SheetOf(output, "status");
    EXPECT_EQ(sheet["gui_status_club_name"].text, "Club_1");
    EXPECT_NE(sheet["gui_manner"].image.find("image:manner_normal"), std::string::npos)
        << sheet["gui_manner"].image;
    const scriptedpictures::Picture status = scriptedpictures::PictureOf(output, "status");
    // A normal manner's mark is a yellow disc (the marks run from red to gold), never grey.
    EXPECT_GT(scriptedpictures::ShareIn(status, sheet["gui_manner"],
                                        [](int r, int g, int b) { return r > 180 && g > 170 && b < 120; }),
              0.3)
        << "the manner's yellow mark is drawn";
    // The row's menu lies over the row, its entries side by side, each large enough to read and
    // hit.
    sheet = scriptedpictures::SheetOf(output, "friend menu");
    const scriptedpictures::SheetEntry row = sheet["gui_friendlist_list_item0"];
    std::vector<scriptedpictures::SheetEntry> entries;
    for (const char* entry : {"info", "whisper", "join", "memo", "delete", "black"}) {
        const std::string name = std::string("gui_friendlist_list_menu_") + entry + "0";
        ASSERT_EQ(sheet.count(name), 1u) << name;
        const scriptedpictures::SheetEntry& e = sheet[name];
        EXPECT_GE(e.right - e.left, 50.0f) << name;
        EXPECT_GE(e.bottom - e.top, 20.0f) << name;
        EXPECT_GE(e.top, row.top) << name;
        EXPECT_LE(e.bottom, row.bottom) << name;
        for (const scriptedpictures::SheetEntry& before : entries)
            EXPECT_TRUE(e.left >= before.right || e.right <= before.left) << name << " overlaps another";
        entries.push_back(e);
    }
    // The privacy page read back: the strangers' mail option greyed (its words without a
    // button), every option's button and the page's own with words, one below the other.
    sheet = scriptedpictures::SheetOf(output, "privacy");
    EXPECT_EQ(sheet.count("gui_friendlist_option_btn1"), 0u);
    EXPECT_FALSE(sheet["gui_friendlist_gray_1"].text.empty());
    const scriptedpictures::SheetEntry page = sheet["gui_friendlist_option"];
    float below = page.top;
    for (const char* button :
         {"gui_friendlist_mc_option_btn0", "gui_friendlist_mc_option_btn2", "gui_friendlist_option_btn3",
          "gui_friendlist_mc_option_btn4", "gui_friendlist_mc_option_ok"}) {
        ASSERT_EQ(sheet.count(button), 1u) << button;
        const scriptedpictures::SheetEntry& e = sheet[button];
        EXPECT_FALSE(e.text.empty()) << button;
        EXPECT_GE(e.top, below) << button << " overlaps the one above";
        EXPECT_LE(e.bottom, page.bottom) << button;
        EXPECT_GE(e.bottom - e.top, 20.0f) << button;
        below = e.bottom;
    }
    EXPECT_FALSE(sheet["gui_friendlist_mbu_option_close"].text.empty());
    m_pServer = &m_Server;
}
