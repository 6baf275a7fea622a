// The game program as a player starts it: its own process on a copy of the build's demo data,
// headless (SDL's dummy drivers, the headless render back end), the launcher's handshake made by
// the test (or by the starter), the log-on answered by the local server in this process, the
// login dialog's scripted view. A program that does not end in time is killed and the test
// fails.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/system/GameProcessSupport.h"
#include "platform/NamedObject.h"
#include "platform/SettingsStore.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStartTimeoutMs = 60000;

// A listening socket that never answers: connections are made and then nothing comes.
class DeadServer {
public:
    DeadServer() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_fd, 4);
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~DeadServer() { close(m_fd); }
    uint16_t Port() const { return m_port; }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

// A loopback port with nothing listening on it.
uint16_t RefusingPort() {
    DeadServer bound;
    return bound.Port();  // closed again when `bound` goes
}

// What /proc shows of a process's environment, entries separated by line ends.
std::string EnvironmentOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string all = text.str();
    std::replace(all.begin(), all.end(), '\0', '\n');
    return all;
}

// The first child of a process.
pid_t ChildOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = -1;
    file >> child;
    return child;
}

class GameProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        fs::copy(ORVO_DEMO_DATA_DIR, m_Data.Path(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        ASSERT_FALSE(error) << error.message();
        m_Run.MakeFolder("run/orvo");
        platform::SetNamedObjectFolder(m_Run / "run/orvo");
    }
    void TearDown() override {
        for (pid_t pid : m_Running) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        platform::SetNamedObjectFolder("");
    }

    void WriteServerList(uint16_t port, const std::string& host = "127.0.0.1") {
        m_Data.Write("server.cfg",
                     "http://127.0.0.1/\nLocal " + host + " " + std::to_string(port) + "\nend 0.0.0.0 0\n");
    }

    // Starts the program with the log-on of player1 unless `extra` says otherwise; its output
    // goes to a file of its own. `program` is the game, or the starter with the game behind it.
    pid_t Start(const std::string& name, std::map<std::string, std::string> extra = {},
                const std::vector<std::string>& arguments = {"-window"},
                const std::vector<std::string>& program = {ORVO_GAME_PROGRAM}) {
        gametest::Environment env = gametest::InheritedEnvironment("ORVO_LOGIN_");
        gametest::SetGameEnvironment(env, m_Data.Path(), m_Run, "player1");
        env["ORVO_LOGIN_TIMEOUT_MS"] = "3000";
        for (const auto& [key, value] : extra) {
            if (value.empty())
                env.erase(key);
            else
                env[key] = value;
        }
        std::vector<std::string> argv = program;
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const pid_t pid = gametest::SpawnProgram(argv, env, m_Run / (name + ".out"));
        EXPECT_GT(pid, 0);
        if (pid > 0) m_Running.push_back(pid);
        m_Outputs[pid] = name + ".out";
        return pid;
    }

    std::string Output(pid_t pid) const { return m_Run.Read(m_Outputs.at(pid)); }

    // Runs `step` (the server, the launcher) until `done` or the time is up.
    bool RunUntil(const std::function<bool()>& done, int milliseconds,
                  const std::function<void()>& step = {}) {
        const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            if (Clock::now() > until) return false;
            if (step) step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The program's exit code once it has ended, -1 when it is still running (or was killed).
    int Ended(pid_t pid) {
        int status = 0;
        if (m_Exit.count(pid) != 0) return m_Exit[pid];
        if (waitpid(pid, &status, WNOHANG) != pid) return -1;
        m_Running.erase(std::find(m_Running.begin(), m_Running.end(), pid));
        m_Exit[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_Exit[pid];
    }
    int WaitEnd(pid_t pid, int milliseconds, const std::function<void()>& step = {}) {
        RunUntil([&] { return Ended(pid) >= 0; }, milliseconds, step);
        return Ended(pid);
    }
    bool Printed(pid_t pid, const std::string& piece) const {
        return Output(pid).find(piece) != std::string::npos;
    }

    // Acts as the launcher: makes the handshake and waits for the game's release.
    void MakeHandshake() { ASSERT_TRUE(m_Launcher.Create("vant_game", 0, 1)); }

    orvotest::TempFolder m_Data;
    orvotest::TempFolder m_Run;
    platform::NamedSemaphore m_Launcher;
    std::vector<pid_t> m_Running;
    std::map<pid_t, std::string> m_Outputs;
    std::map<pid_t, int> m_Exit;
};

// Through the log-on, the logo and the preloading into the GUI state; out again by a request to
// end, with the shut-down in its order.
TEST_F(GameProgram, LogsOnPreloadsAndQuitsCleanly) {
    orvotest::LocalServer server;
    WriteServerList(server.Port());
    MakeHandshake();
    // "-debug": the kernel's console, so its lines reach the output as they are printed.
    const pid_t game = Start("game", {}, {"-debug"});
    bool released = false;
    const auto step = [&] {
        server.Step();
        if (!released) released = m_Launcher.Wait(0);
    };
    ASSERT_TRUE(RunUntil([&] { return Printed(game, "GUIMODE ==============>> handle") || Ended(game) >= 0; },
                         kStartTimeoutMs, step))
        << Output(game);
    ASSERT_TRUE(Printed(game, "GUIMODE")) << Output(game);
    EXPECT_TRUE(released) << "the game never released the launcher's handshake";
    const std::string out = Output(game);
    EXPECT_NE(out.find("fpu:127"), std::string::npos);
    EXPECT_NE(out.find("Vant 1.0.0.0"), std::string::npos) << "the window title";
    EXPECT_LT(out.find("fpu:127"), out.find("Vant 1.0.0.0"));
    EXPECT_NE(
        out.find(
            "Match modes: GameMode PracticeMode MissionMode QuestMode, replay playback ready, AI installed"),
        std::string::npos);
    kill(game, SIGTERM);
    EXPECT_EQ(WaitEnd(game, 20000, step), 0) << Output(game);
    EXPECT_TRUE(Printed(game, "Game: ended")) << Output(game);
}

// The opening movie the demo data holds plays to its end after the screens are built, and the
// start-up goes on into the GUI state; with the player's stored choice off it is not played, and
// the movie codecs are not even loaded.
TEST_F(GameProgram, TheOpeningMoviePlaysAtStartUpUnlessThePlayerTurnedItOffAndLoadsTheCodecs) {
    orvotest::LocalServer server;
    WriteServerList(server.Port());
    MakeHandshake();
    const auto step = [&] {
        server.Step();
        m_Launcher.Wait(0);
    };
    platform::SettingsStore store(m_Run / "config/orvo/machine.conf");
    for (const uint32_t choice : {1u, 0u}) {
        SCOPED_TRACE(choice);
        ASSERT_TRUE(store.SetNumber("SOFTWARE/Halm/Morvane/CG", choice));
        const pid_t game = Start("movie" + std::to_string(choice), {}, {"-debug"});
        ASSERT_TRUE(
            RunUntil([&] { return Printed(game, "GUIMODE ==============>> handle") || Ended(game) >= 0; },
                     kStartTimeoutMs, step))
            << Output(game);
        // The movie codecs are loaded by the first movie, not with the program.
        std::ifstream maps("/proc/" + std::to_string(game) + "/maps");
        const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
        EXPECT_EQ(mapped.find("/libavcodec.") != std::string::npos, choice == 1);
        EXPECT_EQ(mapped.find("/libavformat.") != std::string::npos, choice == 1);
        const std::string out = Output(game);
        const size_t plays = out.find("logo: the opening movie Resource/movie/Opening.mpg plays");
        const size_t ended = out.find("logo: the opening movie ended after 75 frames");
        if (choice == 1) {
            EXPECT_NE(plays, std::string::npos) << out;
            EXPECT_NE(ended, std::string::npos) << out;
            EXPECT_LT(plays, ended);
            EXPECT_LT(ended, out.find("GUIMODE"));
        } else {
            EXPECT_EQ(out.find("opening movie"), std::string::npos) << out;
        }
        kill(game, SIGTERM);
        EXPECT_EQ(WaitEnd(game, 20000, step), 0) << Output(game);
    }
}

// A server that refuses the connection, one that takes it and never answers, and addresses that
// name no server (they must not reach the local server behind 0.0.0.0): the log-on fails, the
// scripted view closes and the program ends without the kernel, with the status of a connection
// that could not be had and the reason: no connection, or no answer on the one made.
TEST_F(GameProgram, ARefusedOrDeadServerEndsTheLogOnWithItsReason) {
    MakeHandshake();
    DeadServer dead;
    orvotest::LocalServer local;
    const std::string kNoConnection = "Game: the log-on failed: Error : connect error";
    const std::string kNoAnswer = "Game: the log-on failed: Error : the server does not answer";
    const struct {
        std::string host;
        uint16_t port;
        const std::string& said;
    } servers[] = {{"127.0.0.1", RefusingPort(), kNoConnection},
                   {"127.0.0.1", dead.Port(), kNoAnswer},
                   {"no.such.host.invalid", local.Port(), kNoConnection},
                   {"127.0.0.300", local.Port(), kNoConnection}};
    int n = 0;
    for (const auto& [host, port, said] : servers) {
        SCOPED_TRACE(host + ":" + std::to_string(port));
        WriteServerList(port, host);
        const pid_t game = Start("game" + std::to_string(++n));
        const auto started = Clock::now();
        const auto step = [&] {
            local.Step();
            m_Launcher.Wait(0);
        };
        EXPECT_EQ(WaitEnd(game, 30000, step), 8) << Output(game);
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(25));
        EXPECT_FALSE(Printed(game, "GUIMODE")) << Output(game);
        EXPECT_TRUE(Printed(game, said)) << Output(game);
    }
    EXPECT_FALSE(local.Logged("connected to the login server")) << "nothing reached the local server";
}

// A refused log-on, a damaged server list and a log-on the script closes: each ends with its
// own status (the closed one with 0) and says why.
TEST_F(GameProgram, AScriptedLogOnThatFailsEndsWithItsOwnStatus) {
    orvotest::LocalServer server;
    MakeHandshake();
    const auto step = [&] {
        server.Step();
        m_Launcher.Wait(0);
    };
    WriteServerList(server.Port());
    const pid_t refused = Start("refused", {{"ORVO_LOGIN_PASSWORD", "wrong"}});
    EXPECT_EQ(WaitEnd(refused, 30000, step), 7) << Output(refused);
    EXPECT_TRUE(Printed(refused, "Game: the log-on failed: Your ID or Password is wrong."))
        << Output(refused);
    EXPECT_TRUE(server.Logged("unknown account or wrong password"));

    const pid_t cancelled = Start("cancelled", {{"ORVO_LOGIN_ACTION", "cancel"}});
    EXPECT_EQ(WaitEnd(cancelled, 30000, step), 0) << Output(cancelled);
    EXPECT_TRUE(Printed(cancelled, "Game: the log-on was closed")) << Output(cancelled);

    m_Data.Write("server.cfg", "http://127.0.0.1/\nLocal 127.0.0.1\n");
    const pid_t damaged = Start("damaged");
    EXPECT_EQ(WaitEnd(damaged, 30000, step), 9) << Output(damaged);
    EXPECT_TRUE(Printed(damaged, "Game: the log-on failed: Load server configuration failed"))
        << Output(damaged);
}

// Started through the starter, as `make run` does: the password reaches the game without being
// readable in the environment of either process; after the log-on the screen overlay is up, and
// a server that goes away is told to the player in the message box that ends the game; closed,
// the game ends in its order.
TEST_F(GameProgram, ALostServerIsToldAndThePasswordIsNowhereToBeRead) {
    auto server = std::make_unique<orvotest::LocalServer>();
    WriteServerList(server->Port());
    const pid_t starter = Start("started", {}, {"-debug"}, {ORVO_GAMESTART_PROGRAM, ORVO_GAME_PROGRAM});
    ASSERT_TRUE(RunUntil([&] { return Printed(starter, "GUIMODE") || Ended(starter) >= 0; }, kStartTimeoutMs,
                         [&] { server->Step(); }))
        << Output(starter);
    ASSERT_TRUE(RunUntil([&] { return Printed(starter, "GUI: the screen overlay is shown"); }, 5000,
                         [&] { server->Step(); }))
        << Output(starter);
    const pid_t game = ChildOf(starter);
    ASSERT_GT(game, 0);
    for (const pid_t pid : {starter, game}) {
        const std::string environment = EnvironmentOf(pid);
        EXPECT_NE(environment.find("ORVO_LOGIN_ACCOUNT=player1"), std::string::npos) << pid;
        EXPECT_EQ(environment.find("ORVO_LOGIN_PASSWORD=orvo"), std::string::npos) << pid;
    }
    server.reset();
    EXPECT_TRUE(RunUntil([&] { return Printed(starter, "You are disconnected from server."); }, 30000, [] {}))
        << Output(starter);
    kill(game, SIGTERM);
    EXPECT_EQ(WaitEnd(starter, 30000), 0) << Output(starter);
    EXPECT_TRUE(Printed(starter, "Game: ended")) << Output(starter);
}

// Without the launcher's handshake the game stops after the language check, with text 105; a
// second game stops at once while the first runs.
TEST_F(GameProgram, NeedsTheLauncherAndRunsOnce) {
    orvotest::LocalServer server;
    WriteServerList(server.Port());
    const pid_t alone = Start("alone");
    EXPECT_EQ(WaitEnd(alone, 20000), 4) << Output(alone);
    EXPECT_TRUE(Printed(alone, "[Vant]")) << "text 105 under caption 103: " << Output(alone);
    EXPECT_FALSE(Printed(alone, "login:")) << "the check comes before the log-on";

    MakeHandshake();
    const pid_t first = Start("first", {}, {"-debug"});
    const auto step = [&] {
        server.Step();
        m_Launcher.Wait(0);
    };
    ASSERT_TRUE(
        RunUntil([&] { return Printed(first, "GUIMODE") || Ended(first) >= 0; }, kStartTimeoutMs, step))
        << Output(first);
    const pid_t second = Start("second");
    EXPECT_EQ(WaitEnd(second, 20000, step), 3) << Output(second);
    EXPECT_TRUE(Printed(second, "another game is running")) << Output(second);
    kill(first, SIGTERM);
    EXPECT_EQ(WaitEnd(first, 20000, step), 0) << Output(first);
}

// A scripted failure, a quit and a request to end from outside end the game promptly, with the
// status its script gives it, wherever the game is: the log-on, the screens, a loading screen,
// a match, and the mission, whose match refuses the window's close and whose frame tasks are
// not what takes the end. Games side by side, each on a server of its own (the demo's accounts
// log on once at a time).
TEST_F(GameProgram, AFailureAQuitAndARequestToEndEndTheGameInEveryState) {
    const std::string toMenu =
        "wait stage 1\nclick gui_character_info_play\nwait stage 2\nclick gui_lobby_join\nwait stage 16\n"
        "wait stage 3\nwait shown gui_menu_button\n";
    // The mission and the practice are commands of the menu's first tab, which a click opens.
    const std::string toTab = toMenu + "click gui_menu_button_big_0\n";
    const std::string toLoading = toTab + "click gui_menu_button0_1\nwait shown gui_load_nm\n";
    const std::string toPractice =
        toTab + "click gui_menu_button0_2\nwait shown game_practice_stop\nframes 30\n";
    const std::string toMission = toLoading + "wait hidden gui_load_nm\nframes 120\n";
    const std::string fail = "limit 20\nwait shown gui_no_such_window\n";
    // Where the request to end is sent: once the game says it is there.
    const std::string waitHere = "print asked to end here\nframes 100000\n";
    const char* const here = "script: asked to end here";
    const char* const endedFirst = "frames 100000 failed: the program ended first";
    struct Case {
        const char* state;
        std::string script;
        // Printed when the game is to be asked to end; none: it ends by its script.
        const char* signalWhen;
        int status;
        const char* printed;
    };
    const Case cases[] = {
        // The log-on waits for a server that takes the connection and never answers.
        {"log-on", "wait stage 1\n", "login: ", 11, "Game: asked to end during the log-on by signal 15"},
        {"menu", toMenu + waitHere, here, 11, endedFirst},
        {"loading, quit", toLoading + "quit\n", nullptr, 0, "script: ended at line 11;"},
        {"loading, failure", toLoading + fail, nullptr, 11, "wait shown gui_no_such_window failed"},
        {"practice, quit", toPractice + "quit\n", nullptr, 0, "script: ended at line 12;"},
        {"practice, failure", toPractice + fail, nullptr, 11, "wait shown gui_no_such_window failed"},
        {"practice, asked to end", toPractice + waitHere, here, 11, endedFirst},
        {"mission, quit", toMission + "quit\n", nullptr, 0, "script: ended at line 13;"},
        {"mission, asked to end", toMission + waitHere, here, 11, endedFirst},
    };
    const size_t count = std::size(cases);
    DeadServer dead;
    std::vector<std::unique_ptr<orvotest::LocalServer>> servers;
    std::vector<std::unique_ptr<gametest::CGameProcess>> games;
    for (const Case& c : cases) {
        servers.push_back(std::make_unique<orvotest::LocalServer>(ORVO_SERVER_DATA_DIR));
        const bool logOn = std::string(c.state) == "log-on";
        games.push_back(
            std::make_unique<gametest::CGameProcess>(logOn ? dead.Port() : servers.back()->Port()));
        ASSERT_TRUE(games.back()->Ready()) << c.state;
        // In the window the log-on dialog gives a player (1024 x 768), not the frame's own size a
        // script gets by default: in that one the centre of each menu button these scripts click
        // is the corner of a handler button lying over it.
        ASSERT_TRUE(games.back()->Start(
            c.script, "player1", {{"ORVO_LOGIN_TIMEOUT_MS", "600000"}, {"ORVO_LOGIN_RESOLUTION", "1"}}))
            << c.state;
    }
    std::vector<Clock::time_point> signalledAt(count), endedAt(count);
    std::vector<bool> sent(count, false);
    const auto allEnded = [&] {
        bool running = false;
        for (size_t i = 0; i < count; ++i) {
            games[i]->Poll();
            if (games[i]->Running())
                running = true;
            else if (endedAt[i] == Clock::time_point())
                endedAt[i] = Clock::now();
        }
        return !running;
    };
    const auto step = [&] {
        for (size_t i = 0; i < count; ++i) {
            servers[i]->Step();
            if (sent[i] || cases[i].signalWhen == nullptr || !games[i]->Running() ||
                !games[i]->Printed(cases[i].signalWhen))
                continue;
            games[i]->Signal(SIGTERM);
            sent[i] = true;
            signalledAt[i] = Clock::now();
        }
    };
    RunUntil(allEnded, 240000, step);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].state);
        const std::string out = games[i]->Output();
        EXPECT_EQ(games[i]->Status(), cases[i].status) << out;
        EXPECT_NE(out.find(cases[i].printed), std::string::npos) << out;
        if (cases[i].signalWhen != nullptr) {
            EXPECT_TRUE(sent[i]) << out;
            // The end says who asked for it: this process.
            const std::string asker = "by signal 15 from process " + std::to_string(getpid());
            const size_t at = out.find(asker);
            EXPECT_TRUE(at != std::string::npos &&
                        !std::isdigit(static_cast<unsigned char>(out[at + asker.size()])))
                << out;
            EXPECT_LT(endedAt[i] - signalledAt[i], std::chrono::seconds(30)) << out;
        }
        // Past the log-on the game shuts down in its order.
        if (std::string(cases[i].state) != "log-on") {
            EXPECT_NE(out.find("Game: ended"), std::string::npos) << out;
        }
    }
}

}  // namespace
