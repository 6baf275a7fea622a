// The real `launch` program, run as a script or a portal would run it without a display: in an
// installation folder of its own (the program, its library, a stand-in for the game), against a
// loopback update server. Its exit status tells the caller how the update went, after the copy
// it hands the update to (and, after a self-update, the launcher restarted from that copy) has
// ended.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "LauncherTestSupport.h"
#include "platform/Clock.h"
#include "platform/NamedObject.h"
#include "platform/Process.h"
#include "support/DisplayEnv.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using launcher_test::HttpServer;
using launcher_test::MakeZip;
using launcher_test::Md5Hex;
using orvotest::TempFolder;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string FileEntry(const std::string& path, const std::string& content, const char* tag = "File") {
    return std::string("<") + tag + " Path='" + path + "' Md5='" + Md5Hex(content) + "' Size='" +
           std::to_string(content.size()) + "'/>";
}

// An installation: `launch` and the engine library it needs, the stand-in game as "game.bin"
// (unless told otherwise), a launch.conf naming the server; its user's folders beside it.
class Installation {
public:
    explicit Installation(uint16_t port, bool game = true) {
        fs::copy_file(ORVO_LAUNCH_PROGRAM, m_dir / "launch");
        fs::create_symlink(ORVO_LAUNCH_LIBRARY, m_dir / fs::path(ORVO_LAUNCH_LIBRARY).filename().string());
        if (game) fs::copy_file(ORVO_LAUNCH_TEST_GAME, m_dir / "game.bin");
        m_dir.Write("launch.conf",
                    "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='" +
                        std::to_string(port) + "'/></UpdateConfiguration>");
        m_user.MakeFolder("run/orvo");
        ::chmod((m_user / "run").c_str(), 0700);
    }

    // Runs `launch` with the arguments, without a display, and waits (bounded) for its end.
    int Run(const std::vector<std::string>& arguments) {
        const int pid = Start(arguments);
        return pid < 0 ? -1 : Wait(pid);
    }
    // Starts `launch` with the arguments, without a display: its process id, -1 when it could
    // not be started.
    int Start(const std::vector<std::string>& arguments) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name == "HOME" || name.rfind("XDG_", 0) == 0 || name.rfind("SDL_", 0) == 0 ||
                name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name.rfind("ORVO_", 0) == 0)
                continue;
            env.push_back(entry);
        }
        for (const char* entry : {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}) {
            if (!m_bNoVideoDriver || std::string(entry).rfind("SDL_VIDEODRIVER", 0) != 0)
                env.push_back(entry);
        }
        env.insert(env.end(), m_vecEnvironment.begin(), m_vecEnvironment.end());
        env.push_back("HOME=" + m_user.Path());
        env.push_back("XDG_RUNTIME_DIR=" + (m_user / "run"));
        env.push_back("XDG_CONFIG_HOME=" + (m_user / "config"));
        std::vector<std::string> argv = {m_dir / "launch"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> argp, envp;
        for (std::string& a : argv) argp.push_back(a.data());
        argp.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (m_user / "out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (m_user / "err.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? int(pid) : -1;
    }
    // The exit status of a launcher Start started (128 + n for one signal n ended).
    static int Wait(int pid) {
        int status = -1;
        // A safety net, not a measurement: a launcher that hangs is ended and fails the test.
        if (!platform::WaitForProcess(pid, 60000, &status)) {
            platform::SignalProcess(pid, SIGKILL);
            platform::WaitForProcess(pid, 10000, &status);
            return -2;
        }
        return status;
    }
    // The process id of the launcher's copy ("launch_") while it runs, -1 when none does.
    int CopyPid() const {
        const std::string copy = m_dir / "launch_";
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::string command = ReadFile(entry.path() / "cmdline");
            if (command.compare(0, copy.size() + 1, copy + '\0') == 0) return std::stoi(name);
        }
        return -1;
    }
    std::string Errors() const { return m_user.Read("err.txt"); }
    std::string Output() const { return m_user.Read("out.txt"); }
    std::string Started() const { return m_dir.Read("game.started"); }

    TempFolder m_dir;
    TempFolder m_user;
    // More of the launcher's environment; without a video driver SDL finds no display at all.
    std::vector<std::string> m_vecEnvironment;
    bool m_bNoVideoDriver = false;
};

class LaunchProgram : public ::testing::Test {
protected:
    void ServeList(const std::string& body) {
        m_server.Put("/up/filelist.zip",
                     MakeZip(m_scratch, {{"filelist.xml", "<List Version='5'>" + body + "</List>"}}));
    }
    void SetUp() override { m_server.Put("/up/launch.conf", "<UpdateConfiguration/>"); }

    TempFolder m_scratch;
    HttpServer m_server;
};

// The caller of `launch` learns the outcome from its exit status: an update that ends in the
// game, a failed update, a game that cannot be started, and a start refused since the game runs.
// Message boxes show as their text alone on the error output.
TEST_F(LaunchProgram, WithoutADisplayTheExitStatusIsTheOutcomeOfTheUpdate) {
    ServeList(FileEntry("data/new.txt", "new"));
    m_server.Put("/up/data/new.txt", "new");
    struct Case {
        const char* label;
        bool game;
        std::function<void()> before;
        int status;
        const char* says;  // a line of the error output
    };
    platform::NamedSemaphore runningGame;
    const Case cases[] = {
        {"updated", true, [] {}, 0, nullptr},
        {"the server's configuration is damaged", true,
         [&] { m_server.Put("/up/launch.conf", "<UpdateConfiguration"); }, 1,
         "[Error] Error happens while reading Config file."},
        {"no game beside the launcher", false,
         [&] { m_server.Put("/up/launch.conf", "<UpdateConfiguration/>"); }, 2,
         "Failed on starting program(2)"},
        {"the game runs", true, [&] {}, 3, "Game is running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Installation install(m_server.Port(), c.game);
        c.before();
        if (c.status == 3) {
            platform::SetNamedObjectFolder(install.m_user / "run/orvo");
            ASSERT_TRUE(runningGame.Create("vant_game", 0, 1));
        }
        const int status = install.Run({"token"});
        runningGame.Close();
        platform::SetNamedObjectFolder("");
        EXPECT_EQ(status, c.status) << install.Errors();
        const std::string errors = install.Errors();
        if (c.says != nullptr) {
            EXPECT_NE(("\n" + errors).find(std::string("\n") + c.says), std::string::npos) << errors;
        }
        EXPECT_EQ(errors.find("[]"), std::string::npos) << errors;
        EXPECT_EQ(install.Started(), c.status == 0 ? "/L:\ntoken\n" : "");
        // The update itself went through where only the game's start failed.
        EXPECT_EQ(install.m_dir.Read("data/new.txt"), c.status == 0 || c.status == 2 ? "new" : "");
        // The packs' entries are not named on the console unless asked.
        EXPECT_EQ(install.Output().find("Add file"), std::string::npos);
    }
}

// The rest of the README's status table, as the caller of `launch` meets it: a signal ends the
// update, and with it `launch`, with status 1 however it comes (SIGTERM, Ctrl+C's SIGINT and
// SIGHUP, sent to the waiting launcher while its copy updates, or between two steps, while it
// waits for an older launcher to end); another launcher running refuses the start with 3; a
// copy ended by a signal it cannot take gives 128 + that signal. Nothing is started.
TEST_F(LaunchProgram, EveryEndOfLaunchGivesTheStatusOfTheReadmeTable) {
    launcher_test::SilentServer silent;  // accepts the copy's request and says nothing
    enum class Moment { Updating, WaitingForAnOlderLauncher, AnotherLauncherRuns };
    struct Case {
        const char* label;
        Moment moment;
        int signal;  // sent to `launch`, or to its copy with SIGKILL
        int status;
    };
    const Case cases[] = {
        {"SIGTERM during the update", Moment::Updating, SIGTERM, 1},
        {"Ctrl+C during the update", Moment::Updating, SIGINT, 1},
        {"SIGHUP during the update", Moment::Updating, SIGHUP, 1},
        {"the copy killed during the update", Moment::Updating, SIGKILL, 128 + SIGKILL},
        {"SIGTERM between steps", Moment::WaitingForAnOlderLauncher, SIGTERM, 1},
        {"Ctrl+C between steps", Moment::WaitingForAnOlderLauncher, SIGINT, 1},
        {"another launcher runs", Moment::AnotherLauncherRuns, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Installation install(silent.Port());
        platform::SetNamedObjectFolder(install.m_user / "run/orvo");
        platform::NamedObject older;
        if (c.moment != Moment::Updating) {
            ASSERT_TRUE(older.Create("vant_launch"));
        }
        const int connections = silent.Connections();
        const int pid = install.Start({c.moment == Moment::WaitingForAnOlderLauncher ? "#token" : "token"});
        ASSERT_GT(pid, 0);
        if (c.moment == Moment::Updating) {
            // The copy's request reaches the server: the update is under way.
            for (int i = 0; i < 3000 && silent.Connections() == connections; ++i)
                platform::SleepMilliseconds(10);
            ASSERT_GT(silent.Connections(), connections) << install.Errors();
        } else if (c.moment == Moment::WaitingForAnOlderLauncher) {
            // It says so once it polls for the older launcher's end, its handler in place.
            const std::string waiting = "Waiting for the launcher that runs to end\n";
            for (int i = 0; i < 3000 && install.Output().find(waiting) == std::string::npos; ++i)
                platform::SleepMilliseconds(10);
            ASSERT_NE(install.Output().find(waiting), std::string::npos) << install.Errors();
        }
        if (c.signal == SIGKILL) {
            const int copy = install.CopyPid();
            ASSERT_GT(copy, 0);
            platform::SignalProcess(copy, SIGKILL);
        } else if (c.signal != 0) {
            platform::SignalProcess(pid, c.signal);
        }
        EXPECT_EQ(Installation::Wait(pid), c.status) << install.Errors();
        older.Close();
        platform::SetNamedObjectFolder("");
        EXPECT_EQ(install.Started(), "");
        // The copy has ended with the launcher that waited for it.
        EXPECT_EQ(install.CopyPid(), -1);
    }
}

// After a self-update the copy starts the launcher again, which hands the update to a new copy:
// the first launcher's status is the outcome of that whole chain, the game started at its end.
TEST_F(LaunchProgram, AfterASelfUpdateTheExitStatusIsThatOfTheRestartedLauncher) {
    // The new launcher: the same program with one more byte at its end, which it never reads.
    const std::string next = ReadFile(ORVO_LAUNCH_PROGRAM) + "\n";
    ServeList(FileEntry("launch", next, "Update") + FileEntry("data/new.txt", "new"));
    m_server.Put("/up/launch", next);
    m_server.Put("/up/data/new.txt", "new");
    Installation install(m_server.Port());
    EXPECT_EQ(install.Run({"token"}), 0) << install.Errors();
    EXPECT_EQ(install.m_dir.Read("launch"), next);
    EXPECT_EQ(install.m_dir.Read("data/new.txt"), "new");
    EXPECT_EQ(install.Started(), "/L:\ntoken\n");
    EXPECT_EQ(m_server.Requests("/up/launch"), 1);
    EXPECT_EQ(m_server.Requests("/up/filelist.zip"), 2);  // once by each copy
    // The restarted launcher ran: the one it replaced is gone.
    EXPECT_FALSE(install.m_dir.Exists("launch.old"));
    EXPECT_FALSE(install.m_dir.Exists("launch.new"));
}

// A file list whose digest for `launch` is that of a file that is no program (a server's error
// page, say): the launcher never replaces itself with it. The update ends as failed, says why,
// and the next start runs the same launcher again.
TEST_F(LaunchProgram, ASelfUpdateToAFileThatIsNoProgramKeepsTheLauncher) {
    const std::string page = "<html><body>502 Bad Gateway</body></html>\n";
    ServeList(FileEntry("launch", page, "Update") + FileEntry("data/new.txt", "new"));
    m_server.Put("/up/launch", page);
    m_server.Put("/up/data/new.txt", "new");
    Installation install(m_server.Port());
    const std::string program = ReadFile(ORVO_LAUNCH_PROGRAM);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        EXPECT_EQ(install.Run({"token"}), 1) << install.Errors();
        const std::string errors = install.Errors();
        EXPECT_NE(errors.find("Error (20002) happens while updating file 'launch'."), std::string::npos)
            << errors;
        EXPECT_NE(errors.find("It cannot be started"), std::string::npos) << errors;
        EXPECT_NE(errors.find("the launcher installed is kept"), std::string::npos) << errors;
        EXPECT_EQ(install.m_dir.Read("launch"), program);
        EXPECT_FALSE(install.m_dir.Exists("launch.new"));
        EXPECT_FALSE(install.m_dir.Exists("launch.old"));
        EXPECT_EQ(install.Started(), "");
        EXPECT_EQ(m_server.Requests("/up/launch"), start);
    }
}

// A pack whose tables are damaged (here a block no entry uses links past the block table, which
// once crashed the pack's finishing after the new entry was written) is refused before anything
// is written: the update ends as failed and says which pack and why, and the pack is left byte
// for byte as it was, whatever the list would add to it or remove from it.
TEST_F(LaunchProgram, ADamagedPackIsRefusedAndLeftAsItWas) {
    const std::string damaged = ReadFile(ORVO_FUZZ_SEEDS_DIR "/PackFile_fuzz/orphan-link-past-the-table.ovp");
    ASSERT_FALSE(damaged.empty());
    ServeList("<Pack Name='data'>" + FileEntry("data/a.txt", "added") +
              FileEntry("data/e.txt", "kept text\n") + "</Pack>");
    m_server.Put("/up/data/a.txt", "added");
    Installation install(m_server.Port());
    install.m_dir.Write("data.ovp", damaged);
    EXPECT_EQ(install.Run({"token"}), 1) << install.Errors();
    const std::string errors = install.Errors();
    EXPECT_NE(errors.find("Error (20003) happens while updating file 'data.ovp'."), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("The pack data.ovp is damaged: block 3 links to block"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("It is left as it is"), std::string::npos) << errors;
    EXPECT_EQ(install.m_dir.Read("data.ovp"), damaged);
    EXPECT_EQ(m_server.Requests("/up/data/a.txt"), 0);
    EXPECT_EQ(install.Started(), "");
}

// A display named where no X server is (a DISPLAY left over from a closed session, say):
// `launch` says so once and goes on as it does without a display, its update, game and status
// as ever; the launchers it starts do not ask the display again.
TEST_F(LaunchProgram, ADisplayWithoutAServerIsSaidOnceAndTheLauncherGoesOnWithout) {
    ServeList(FileEntry("data/new.txt", "new"));
    m_server.Put("/up/data/new.txt", "new");
    orvotest::RefusingDisplay refusing;
    ASSERT_FALSE(refusing.Display().empty());
    Installation install(m_server.Port());
    install.m_bNoVideoDriver = true;
    install.m_vecEnvironment = {"DISPLAY=" + refusing.Display()};
    EXPECT_EQ(install.Run({"token"}), 0) << install.Errors();
    const std::string errors = install.Errors();
    const std::string said = "No window (no X server listens on the display " + refusing.Display() +
                             "): the update goes on without one.";
    const size_t first = errors.find(said);
    EXPECT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(said, first + 1), std::string::npos) << errors;
    EXPECT_EQ(install.m_dir.Read("data/new.txt"), "new");
    EXPECT_EQ(install.Started(), "/L:\ntoken\n");
}

// The copy takes the display as its launcher decided: told of a window where there is no
// display now (the display gone between the two), it updates nothing and fails, since nobody
// would see the update nor the game it starts; told of none, it updates and starts the game.
TEST_F(LaunchProgram, TheCopyKeepsItsLaunchersDisplayDecision) {
    ServeList(FileEntry("data/new.txt", "new"));
    m_server.Put("/up/data/new.txt", "new");
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "told of a window" : "told of none");
        Installation install(m_server.Port());
        install.m_bNoVideoDriver = true;
        install.m_vecEnvironment = {std::string("ORVO_LAUNCH_DISPLAY=") + (window ? "1" : "0")};
        const int requests = m_server.Requests("/up/filelist.zip");
        EXPECT_EQ(install.Run({"!token"}), window ? 1 : 0) << install.Errors();
        EXPECT_EQ(install.m_dir.Read("data/new.txt"), window ? "" : "new");
        EXPECT_EQ(install.Started(), window ? "" : "/L:\ntoken\n");
        EXPECT_EQ(m_server.Requests("/up/filelist.zip"), requests + (window ? 0 : 1));
        if (window) {
            EXPECT_NE(install.Errors().find("The update window cannot be shown"), std::string::npos)
                << install.Errors();
        }
    }
}

}  // namespace
