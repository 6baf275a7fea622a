// The game program as a player starts it: its own process on a copy of the build's demo data,
// headless (SDL's dummy drivers, the headless render back end), the launcher's handshake made by
// the test, the log-on answered by the local server in this process, the login dialog's
// scripted view. A program that does not end in time is killed and the test fails.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/NamedObject.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

extern char** environ;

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

    void WriteServerList(uint16_t port) {
        m_Data.Write("server.cfg",
                     "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(port) + "\nend 0.0.0.0 0\n");
    }

    // Starts the program with the log-on of player1 unless `extra` says otherwise; its output
    // goes to a file of its own.
    pid_t Start(const std::string& name, std::map<std::string, std::string> extra = {},
                const std::vector<std::string>& arguments = {"-window"}) {
        std::map<std::string, std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const size_t equals = text.find('=');
            if (equals == std::string::npos || text.rfind("ORVO_LOGIN_", 0) == 0) continue;
            env[text.substr(0, equals)] = text.substr(equals + 1);
        }
        env["SDL_VIDEODRIVER"] = "dummy";
        env["SDL_AUDIODRIVER"] = "dummy";
        env["ORVO_RENDER"] = "headless";
        env["ORVO_GAME_FOLDER"] = m_Data.Path();
        env["XDG_RUNTIME_DIR"] = m_Run / "run";
        env["XDG_CONFIG_HOME"] = m_Run / "config";
        env["XDG_DATA_HOME"] = m_Run / "data";
        env["HOME"] = m_Run.Path();
        env["ORVO_LOGIN_VIEW"] = "script";
        env["ORVO_LOGIN_ACCOUNT"] = "player1";
        env["ORVO_LOGIN_PASSWORD"] = "orvo";
        env["ORVO_LOGIN_WINDOWED"] = "1";
        env["ORVO_LOGIN_TIMEOUT_MS"] = "3000";
        for (const auto& [key, value] : extra) {
            if (value.empty())
                env.erase(key);
            else
                env[key] = value;
        }
        std::vector<std::string> envText;
        for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
        std::vector<char*> envp;
        for (std::string& text : envText) envp.push_back(text.data());
        envp.push_back(nullptr);
        std::vector<std::string> argText = {ORVO_GAME_PROGRAM};
        argText.insert(argText.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : argText) argv.push_back(text.data());
        argv.push_back(nullptr);

        const std::string out = m_Run / (name + ".out");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int result = posix_spawn(&pid, ORVO_GAME_PROGRAM, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(result, 0);
        if (result == 0) m_Running.push_back(pid);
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
    kill(game, SIGTERM);
    EXPECT_EQ(WaitEnd(game, 20000, step), 0) << Output(game);
    EXPECT_TRUE(Printed(game, "Game: ended")) << Output(game);
}

// A server that refuses the connection, and one that takes it and never answers: the log-on
// fails, the login dialog's scripted view closes, the program ends cleanly without the kernel.
TEST_F(GameProgram, ARefusedOrDeadServerEndsTheLogOnCleanly) {
    MakeHandshake();
    DeadServer dead;
    for (const uint16_t port : {RefusingPort(), dead.Port()}) {
        SCOPED_TRACE(port);
        WriteServerList(port);
        const pid_t game = Start("game" + std::to_string(port));
        const auto started = Clock::now();
        EXPECT_EQ(WaitEnd(game, 30000, [&] { m_Launcher.Wait(0); }), 0) << Output(game);
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(25));
        EXPECT_FALSE(Printed(game, "GUIMODE")) << Output(game);
        EXPECT_TRUE(Printed(game, "the log-on was closed")) << Output(game);
    }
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

}  // namespace
