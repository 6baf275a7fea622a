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
#include "platform/NamedObject.h"
#include "platform/Process.h"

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
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name == "HOME" || name.rfind("XDG_", 0) == 0 || name.rfind("SDL_", 0) == 0 ||
                name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name.rfind("ORVO_", 0) == 0)
                continue;
            env.push_back(entry);
        }
        for (const char* entry : {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}) env.push_back(entry);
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
        if (spawned != 0) return -1;
        int status = -1;
        // A safety net, not a measurement: a launcher that hangs is ended and fails the test.
        if (!platform::WaitForProcess(int(pid), 60000, &status)) {
            platform::SignalProcess(int(pid), SIGKILL);
            platform::WaitForProcess(int(pid), 10000, &status);
            return -2;
        }
        return status;
    }
    std::string Errors() const { return m_user.Read("err.txt"); }
    std::string Output() const { return m_user.Read("out.txt"); }
    std::string Started() const { return m_dir.Read("game.started"); }

    TempFolder m_dir;
    TempFolder m_user;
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
}

}  // namespace
