// The game program played by a script, as CI plays it: its own process on a copy of the build's
// demo data, headless, the log-on answered by the local server in this process, and a script
// that goes from the log-on through the character screen, the lobby, the main menu and the room
// list back to the character screen and out through its quit question. A program that does not
// end in time is killed and the test fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/NamedObject.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Stage ids of the GUI state: log-on, character screen, lobby, room list, main menu.
constexpr const char kRoadScript[] = R"(# log-on to the menu and the room list, back, and out
wait stage 0
wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0 66% 50%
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

// player2's second slot is empty: a character is made there (the chooser's first choice, a
// typed name checked by the server), played, and taken into a lobby under the menu.
constexpr const char kCreationScript[] = R"(wait stage 1
wait shown gui_character_info
key Left
click gui_character_mbu_make
click gui_character_mbu_new_ok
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
click gui_lobby_select0 66% 50%
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
type gui_chat_input hello from a hand
key Enter
wait text gui_chat_output hello from a hand
# the chat's cooldown between two lines
frames 90
type gui_chat_input and once again
key Enter
wait text gui_chat_output and once again
quit
)";

class ScriptedPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        fs::copy(ORVO_DEMO_DATA_DIR, m_Data.Path(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        ASSERT_FALSE(error) << error.message();
        m_Run.MakeFolder("run/orvo");
        platform::SetNamedObjectFolder(m_Run / "run/orvo");
        ASSERT_TRUE(m_Launcher.Create("vant_game", 0, 1));
        m_Data.Write("server.cfg", "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(m_Server.Port()) +
                                       "\nend 0.0.0.0 0\n");
    }
    void TearDown() override {
        for (pid_t pid : {m_Game, m_Companion, m_Playback})
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        platform::SetNamedObjectFolder("");
    }

    // Starts the game on the script, with the scripted log-on of the account.
    void Start(const std::string& script, const std::string& account = "player1") {
        Spawn(m_Run, m_Run.Write("player.script", script), account, m_Game);
    }

    // A game of its own run folder (its handshake, settings and output "game.out" there) on the
    // script file.
    void Spawn(orvotest::TempFolder& run, const std::string& script, const std::string& account, pid_t& pid) {
        std::map<std::string, std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const size_t equals = text.find('=');
            if (equals != std::string::npos && text.rfind("ORVO_", 0) != 0)
                env[text.substr(0, equals)] = text.substr(equals + 1);
        }
        const std::map<std::string, std::string> own = {
            {"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"ORVO_RENDER", "headless"},
            {"ORVO_GAME_FOLDER", m_Data.Path()},
            {"XDG_RUNTIME_DIR", run / "run"},
            {"XDG_CONFIG_HOME", run / "config"},
            {"XDG_DATA_HOME", run / "data"},
            {"HOME", run.Path()},
            {"ORVO_LOGIN_VIEW", "script"},
            {"ORVO_LOGIN_ACCOUNT", account},
            {"ORVO_LOGIN_PASSWORD", "orvo"},
            {"ORVO_LOGIN_WINDOWED", "1"},
            {"ORVO_SCRIPT", script},
            // Games side by side each get a UDP port of their own.
            {"ORVO_UDP_PORT", "0"},
            // Each match frame's hash goes to the output, where two games' can be compared, and
            // every 60th frame where the ball and the players stand.
            {"ORVO_FRAME_HASH", "1"},
            {"ORVO_FRAME_POSITIONS", "60"}};
        for (const auto& [key, value] : own) env[key] = value;
        // Under the address sanitizer the leak checker's tracer can itself crash while a game
        // with many threads exits, after its script has ended; the games' exits are checked by
        // their status and output here, their leaks by the in-process tests.
        if (env.count("ASAN_OPTIONS") != 0) env["ASAN_OPTIONS"] += ":detect_leaks=0";
        std::vector<std::string> envText;
        for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
        std::vector<char*> envp;
        for (std::string& text : envText) envp.push_back(text.data());
        envp.push_back(nullptr);
        std::string program = ORVO_GAME_PROGRAM, window = "-window";
        char* argv[] = {program.data(), window.data(), nullptr};
        const std::string out = run / "game.out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // The exit status once the game has ended, with the server and the launcher's handshake
    // answered meanwhile; -1 when it did not end in time (it is killed by TearDown).
    int WaitEnd(const std::function<void()>& meanwhile = nullptr) {
        return WaitEndOf(m_Game, 420, meanwhile);
    }
    int WaitEndOf(pid_t& pid, int seconds, const std::function<void()>& meanwhile = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (meanwhile) meanwhile();
            if (Ended(pid, status)) return status;
            m_pServer->Step();
            m_Launcher.Wait(0);
            if (m_Companion > 0) m_CompanionLauncher.Wait(0);
            if (m_Playback > 0) m_PlaybackLauncher.Wait(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
    // Whether the game has ended, with its exit status; its pid is then forgotten.
    static bool Ended(pid_t& pid, int& status) {
        int raw = 0;
        if (pid <= 0 || waitpid(pid, &raw, WNOHANG) != pid) return false;
        pid = -1;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
    }

    std::string Output() const { return m_Run.Read("game.out"); }

    // The frame hashes of each match a game played or played back: every run of rising frame
    // numbers among its "===FRAME HASH===" lines (the counter starts again with each match) that
    // is long enough to be one, in the order played.
    static std::vector<std::map<int, std::string>> MatchRuns(const std::string& output, size_t least = 1000) {
        std::vector<std::map<int, std::string>> runs(1);
        int last = -1;
        std::istringstream lines(output);
        const std::string tag = "===FRAME HASH===, ";
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(tag, 0) != 0) continue;
            const size_t comma = line.find(", ", tag.size());
            if (comma == std::string::npos) continue;
            const int frame = std::atoi(line.c_str() + tag.size());
            if (frame <= last) runs.emplace_back();
            last = frame;
            runs.back()[frame] = line.substr(comma + 2);
        }
        std::vector<std::map<int, std::string>> matches;
        for (auto& run : runs)
            if (run.size() > least) matches.push_back(std::move(run));
        return matches;
    }
    // Frames two runs both hold, and the first of them whose hashes differ (-1 none).
    static std::pair<int, int> Compare(const std::map<int, std::string>& a,
                                       const std::map<int, std::string>& b) {
        int shared = 0, parted = -1;
        for (const auto& [frame, hash] : a) {
            const auto other = b.find(frame);
            if (other == b.end()) continue;
            ++shared;
            if (other->second != hash && parted < 0) parted = frame;
        }
        return {shared, parted};
    }
    bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }

    // How far the ball and each player ("ball", "p0", "p1", ...) got from where the first match
    // of the output's "===FRAME POSITIONS===" lines saw it first, across the pitch (lines of
    // frames before the stage stood name nobody).
    static std::map<std::string, float> Spread(const std::string& output) {
        std::map<std::string, std::pair<float, float>> first;
        std::map<std::string, float> spread;
        int last = -1;
        std::istringstream lines(output);
        const std::string tag = "===FRAME POSITIONS===, ";
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(tag, 0) != 0 || line.find(" ball ") == std::string::npos) continue;
            const int frame = std::atoi(line.c_str() + tag.size());
            if (frame <= last) break;  // the next match (the replay's playback)
            last = frame;
            // "...; ball <holder> x y z; p0 x y z; ..."
            std::istringstream items(line.substr(line.find(',', tag.size()) + 1));
            for (std::string item; std::getline(items, item, ';');) {
                std::istringstream words(item);
                std::string name;
                words >> name;
                if (name != "ball" && (name.size() < 2 || name[0] != 'p')) continue;
                float x = 0, y = 0, z = 0;
                if (name == "ball") words >> x;  // the holder's slot
                if (!(words >> x >> y >> z)) continue;
                const auto seen = first.emplace(name, std::make_pair(x, z)).first->second;
                spread[name] = std::max(spread[name], std::hypot(x - seen.first, z - seen.second));
            }
        }
        return spread;
    }

    orvotest::TempFolder m_Data;
    orvotest::TempFolder m_Run;
    orvotest::LocalServer m_Server;
    platform::NamedSemaphore m_Launcher;
    pid_t m_Game = -1;
    // The server the games are answered by.
    orvotest::LocalServer* m_pServer = &m_Server;
    // The second player of a match, a game of its own run folder and handshake.
    orvotest::TempFolder m_CompanionRun;
    platform::NamedSemaphore m_CompanionLauncher;
    pid_t m_Companion = -1;
    // A game that plays a replay back, of its own run folder and handshake.
    orvotest::TempFolder m_PlaybackRun;
    platform::NamedSemaphore m_PlaybackLauncher;
    pid_t m_Playback = -1;
};

TEST_F(ScriptedPlayer, GoesFromTheLogOnToTheMenuAndTheRoomListAndBackAndQuits) {
    Start(kRoadScript);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(Printed("script: ended at line 16; stages reached: 0 1 2 16 3 2; errors reported: 0\n"))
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
    // The data `make run` serves: its town lobby's rooms are co-op rooms.
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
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
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-match.script", "player1", m_Game);
    const std::string companion = std::string(ORVO_SCRIPTS_DIR) + "/companion.script";
    bool companionSpawned = false, companionSignalled = false;
    int companionStatus = -1;
    auto signalledAt = std::chrono::steady_clock::now(), companionEndedAt = signalledAt;
    ASSERT_EQ(WaitEnd([&] {
                  if (!companionSpawned && demo.Logged("created room")) {
                      Spawn(m_CompanionRun, companion, "player2", m_Companion);
                      companionSpawned = true;
                  }
                  if (companionSpawned && !companionSignalled && Printed(": wait shown gui_result\n")) {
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
        Printed("script: ended at line 59; stages reached: 1 2 16 3 4 4 3 19 19 3 2; errors reported: 0; match "))
        << Output();
    // The replay screen's search shows the waiting indicator, which is no message.
    EXPECT_FALSE(Printed("script: the game says \"\"")) << Output();
    EXPECT_TRUE(demo.Logged("lockstep starts")) << "the match was played";
    EXPECT_TRUE(demo.Logged("match 1 ended")) << "and ended";
    EXPECT_TRUE(Printed("Game: ended")) << Output();
    // The second player ended in its order soon after it was asked to, its script long done.
    ASSERT_TRUE(companionSignalled);
    if (companionStatus < 0) companionStatus = WaitEndOf(m_Companion, 30);
    const std::string guestOutput = m_CompanionRun.Read("game.out");
    EXPECT_EQ(companionStatus, 0) << guestOutput;
    EXPECT_LT(companionEndedAt - signalledAt, std::chrono::seconds(30));
    EXPECT_NE(guestOutput.find("Game: ending: asked to end"), std::string::npos) << guestOutput;
    EXPECT_NE(guestOutput.find("Game: ended"), std::string::npos) << guestOutput;
    // Lockstep: both games computed the same match, frame by frame; no frame outside a match
    // (the screens, the room, the loading) is hashed.
    const auto host = MatchRuns(Output());
    const auto guest = MatchRuns(guestOutput);
    ASSERT_EQ(host.size(), 2u) << "the match and its replay's playback";
    ASSERT_EQ(guest.size(), 1u);
    EXPECT_EQ(MatchRuns(Output(), 0).size(), host.size()) << "hashes of frames that decide nothing";
    EXPECT_EQ(MatchRuns(guestOutput, 0).size(), guest.size()) << "hashes of frames that decide nothing";
    const auto [shared, parted] = Compare(host[0], guest[0]);
    // The demo's match lasts about 53 s at 60 frames a second.
    EXPECT_GT(shared, 3000) << "frames of the match seen by both games";
    // And it is played: the ball and the two computer players move across the pitch (the two
    // players whom nobody steers here only when they are pushed).
    const auto spread = Spread(Output());
    ASSERT_EQ(spread.size(), 5u) << "the ball and four players";
    EXPECT_GT(spread.at("ball"), 3.0f);
    int moved = 0;
    for (const auto& [name, distance] : spread) moved += name != "ball" && distance > 3.0f ? 1 : 0;
    EXPECT_GE(moved, 2) << "players that ran 3 or more from their start";
    EXPECT_EQ(parted, -1) << "the first frame whose hashes differ";
    // The replay, saved at the end's question and played back from the replay screen, plays
    // the match again, frame by frame.
    const auto [replayed, replayParted] = Compare(host[0], host[1]);
    EXPECT_GT(replayed, 3000) << "frames of the match played back";
    EXPECT_EQ(replayParted, -1) << "the first frame whose hashes differ from the match's";
    // The replay saved at the end's question.
    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(m_Data / "Replay", error))
        if (entry.path().extension() == ".rzk") replays.push_back(entry.path());
    ASSERT_EQ(replays.size(), 1u);

    // A game that has played no match in this session plays the replay with the players its
    // file holds, and so plays the match again.
    const char kPlayback[] = R"(wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button_replay
click gui_menu_button_replay 35% 93%
wait stage 19
wait shown gui_replay_player_0_select
doubleclick gui_replay_player_0_select
frames 1500
print the replay plays
frames 100000
)";
    Spawn(m_PlaybackRun, m_PlaybackRun.Write("playback.script", kPlayback), "player1", m_Playback);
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
    EXPECT_NE(playback.find("script: line 14: frames 100000 failed: the program ended first"),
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
    EXPECT_TRUE(Printed("script: ended at line 17; stages reached: 1 2 16 3; errors reported: 0\n"))
        << Output();
    EXPECT_TRUE(Printed("script: line 16: wait text gui_chat_output\n")) << Output();
}

TEST_F(ScriptedPlayer, MakesACharacterInAnEmptySlotAndPlaysItIntoALobby) {
    Start(kCreationScript, "player2");
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(Printed("script: ended at line 15; stages reached: 1 2 16; errors reported: 0\n"))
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
    EXPECT_TRUE(Printed("stages reached: 29; errors reported: 1\n")) << Output();
}

}  // namespace
