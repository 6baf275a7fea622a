#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <set>

#include "LauncherTestSupport.h"
#include "launcher/LaunchStart.h"
#include "launcher/QuitSignal.h"
#include "platform/Clock.h"
#include "platform/NamedObject.h"
#include "platform/SettingsStore.h"

namespace {

using orvotest::TempFolder;

class FakeKeys : public CKeyInput {
public:
    std::set<int> m_setDown;
    bool IsKeyDown(int key) const override { return m_setDown.count(key) != 0; }
};

// Records each start; a started "game" can answer the handshake as the real one does.
class FakeSpawner : public CProcessSpawner {
public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        bool instanceHeld;  // whether a launcher still held the instance as this one started
    };
    bool m_bGameAnswers = true;
    bool m_bFails = false;
    int m_nExitStatus = 0;  // what the started process ends with
    int m_nWaits = 0;
    std::vector<Start> m_vecStarts;
    platform::NamedSemaphore m_Game;  // the game's hold on the semaphore

    int WaitForLast() override {
        ++m_nWaits;
        return m_nExitStatus;
    }
    bool Spawn(const std::string& program, const std::vector<std::string>& arguments, int& error) override {
        if (m_bFails) {
            error = ENOENT;
            return false;
        }
        m_vecStarts.push_back({program, arguments, platform::NamedObject::Exists("vant_launch")});
        if (m_bGameAnswers && program.size() >= 8 &&
            program.compare(program.size() - 8, 8, "game.bin") == 0) {
            if (m_Game.Open("vant_game")) m_Game.Release();
        }
        return true;
    }
};

class LaunchStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetNamedObjectFolder(m_objects.Path());
        m_root.Write("launch", "#!program");
        m_env.m_strRoot = m_root.Path();
        m_env.m_strExecutable = m_root / "launch";
        m_env.m_pKeys = &m_keys;
        m_env.m_pSpawner = &m_spawner;
        m_env.m_pMachineSettings = &m_machine;
        m_env.m_pUserSettings = &m_user;
        m_env.m_fnMessage = [this](const std::string& text) { m_vecMessages.push_back(text); };
        m_env.m_vecDistributors = {{"a.one", 1}, {"b.one", 1}, {"a.two", 2}, {"b.two", 2}};
        m_env.m_nGameWaitMs = 2000;
        m_env.m_nInstancePollMs = 10;
        m_env.m_nInstancePolls = 3;
        m_env.m_fnUpdaterUi = [this](const std::string& args, const std::string& suffix) {
            m_vecUpdaterRuns.push_back({args, suffix});
        };
    }
    void TearDown() override { platform::SetNamedObjectFolder(""); }

    platform::FakeClock m_clock;  // the instance polls pass at once
    platform::ScopedSystemClock m_useClock{m_clock};
    TempFolder m_objects;
    TempFolder m_root;
    FakeKeys m_keys;
    FakeSpawner m_spawner;
    platform::SettingsStore m_machine{m_root / "config/machine.conf"};
    platform::SettingsStore m_user{m_root / "config/user.conf"};
    std::vector<std::string> m_vecMessages;
    std::vector<std::pair<std::string, std::string>> m_vecUpdaterRuns;
    CLauncherEnv m_env;
};

TEST_F(LaunchStartTest, ServerSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"user pass", ""},
        {"/S:Internal", "Internal"},
        {"a /S:Test b /S:Other", "Test"},
        {"x /S:", ""},
        {"/S:Test /S:Internal", "Test"},  // F7's addition does not override an earlier suffix
        {"!/S:Beta", "Beta"},
    };
    for (const auto& [args, suffix] : cases) EXPECT_EQ(CLauncher::ParseServerSuffix(args), suffix) << args;
}

// The launcher the user starts asks the display and hands the answer down; its copy and the
// launcher restarted after a self-update take it as handed, whatever the display says now. A
// value the launcher did not hand down (a first launcher, a value that is no answer) is asked
// again. The game started at the end does not get it.
TEST_F(LaunchStartTest, TheDisplayIsDecidedOnceAndHandedDown) {
    struct Case {
        const char* args;
        const char* handed;  // the variable as this launcher starts (null: unset)
        bool displayNow;
        bool asks;  // whether the display is asked
        bool window;
    };
    const Case cases[] = {
        {"token", nullptr, true, true, true},  {"token", nullptr, false, true, false},
        {"token", "1", false, true, false},    {"token", "0", true, true, true},
        {"!token", "1", false, false, true},   {"!token", "0", true, false, false},
        {"#token", "1", false, false, true},   {"#token", "0", true, false, false},
        {"!token", nullptr, true, true, true}, {"!token", "yes", false, true, false},
        {"", "1", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " with " + (c.handed ? c.handed : "nothing"));
        if (c.handed != nullptr) {
            ::setenv(LAUNCH_DISPLAY_VARIABLE, c.handed, 1);
        } else {
            ::unsetenv(LAUNCH_DISPLAY_VARIABLE);
        }
        bool asked = false;
        EXPECT_EQ(CLauncher::DecideDisplay(c.args, [&] { return asked = true, c.displayNow; }), c.window);
        EXPECT_EQ(asked, c.asks);
        const char* handedOn = std::getenv(LAUNCH_DISPLAY_VARIABLE);
        ASSERT_NE(handedOn, nullptr);
        EXPECT_STREQ(handedOn, c.window ? "1" : "0");
    }
    CLauncher launcher(m_env);
    int error = 0;
    ASSERT_TRUE(launcher.StartGame("token", error));
    EXPECT_EQ(std::getenv(LAUNCH_DISPLAY_VARIABLE), nullptr);
}

TEST_F(LaunchStartTest, F8StartsTheGameAtOnceWithF7sSuffix) {
    m_keys.m_setDown = {LAUNCH_KEY_F7, LAUNCH_KEY_F8};
    platform::NamedObject other;
    ASSERT_TRUE(other.Create("vant_launch"));  // no instance check on this road
    CLauncher launcher(m_env);
    EXPECT_EQ(launcher.Main("lobby token"), 0);
    ASSERT_EQ(m_spawner.m_vecStarts.size(), 1u);
    EXPECT_EQ(m_spawner.m_vecStarts[0].program, m_root / "game.bin");
    EXPECT_EQ(m_spawner.m_vecStarts[0].arguments,
              (std::vector<std::string>{"/L:", "lobby token /S:Internal"}));
    EXPECT_TRUE(m_vecMessages.empty());
    EXPECT_TRUE(platform::NamedObject::Exists("vant_game"));  // held by the game now
}

TEST_F(LaunchStartTest, AGameThatNeverAnswersOnlyEndsTheWait) {
    m_keys.m_setDown = {LAUNCH_KEY_F8};
    m_spawner.m_bGameAnswers = false;
    m_env.m_nGameWaitMs = 50;
    CLauncher launcher(m_env);
    EXPECT_EQ(launcher.Main(""), 0);
    ASSERT_EQ(m_spawner.m_vecStarts.size(), 1u);
    EXPECT_EQ(m_spawner.m_vecStarts[0].arguments, (std::vector<std::string>{"/L:"}));
}

TEST_F(LaunchStartTest, ARunningGameOrLauncherStopsTheStart) {
    {
        platform::NamedSemaphore game;
        ASSERT_TRUE(game.Create("vant_game", 0, 1));
        CLauncher launcher(m_env);
        EXPECT_EQ(launcher.Main(""), LAUNCH_REFUSED);
        EXPECT_EQ(m_vecMessages, (std::vector<std::string>{"Game is running"}));
        EXPECT_TRUE(m_spawner.m_vecStarts.empty());
    }
    m_vecMessages.clear();
    {
        platform::NamedObject first;
        ASSERT_TRUE(first.Create("vant_launch"));
        CLauncher second(m_env);
        EXPECT_EQ(second.Main(""), LAUNCH_REFUSED);  // ends silently
        EXPECT_TRUE(m_vecMessages.empty());
        EXPECT_TRUE(m_spawner.m_vecStarts.empty());
        CLauncher copy(m_env);
        const uint64_t before = m_clock.NowMicroseconds();
        copy.Main("!args");  // a copy waits for the older launcher, here in vain, and ends
        EXPECT_TRUE(m_vecUpdaterRuns.empty());
        EXPECT_EQ(m_clock.NowMicroseconds() - before, 3u * 10000u);  // three polls, 10 ms apart
    }
}

TEST_F(LaunchStartTest, TheLauncherStartsItsCopyWhichRunsTheUpdater) {
    m_root.Write("launch_", "stale hidden copy");
    ::chmod((m_root / "launch_").c_str(), 0444);
    {
        CLauncher launcher(m_env);
        launcher.Main("#user token");
    }
    EXPECT_EQ(m_root.Read("launch_"), "#!program");
    struct stat st;
    ASSERT_EQ(::stat((m_root / "launch_").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u);
    ASSERT_EQ(m_spawner.m_vecStarts.size(), 1u);
    EXPECT_EQ(m_spawner.m_vecStarts[0].program, m_root / "launch_");
    EXPECT_EQ(m_spawner.m_vecStarts[0].arguments, (std::vector<std::string>{"!user token"}));
    EXPECT_FALSE(platform::NamedObject::Exists("vant_launch"));  // gone with the launcher

    m_env.m_strExecutable = m_root / "launch_";
    {
        CLauncher copy(m_env);
        copy.Main("!user token /S:Beta");
        EXPECT_TRUE(platform::NamedObject::Exists("vant_launch"));
        int error = 0;
        EXPECT_TRUE(copy.RestartMainLauncher("user token", error));
    }
    ASSERT_EQ(m_vecUpdaterRuns.size(), 1u);
    EXPECT_EQ(m_vecUpdaterRuns[0].first, "user token /S:Beta");
    EXPECT_EQ(m_vecUpdaterRuns[0].second, "Beta");
    ASSERT_EQ(m_spawner.m_vecStarts.size(), 2u);
    EXPECT_EQ(m_spawner.m_vecStarts[1].program, m_root / "launch");
    EXPECT_EQ(m_spawner.m_vecStarts[1].arguments, (std::vector<std::string>{"#user token"}));

    m_spawner.m_bFails = true;
    m_env.m_strExecutable = m_root / "launch";
    CLauncher failing(m_env);
    EXPECT_EQ(failing.Main(""), LAUNCH_START_FAILED);
    EXPECT_EQ(m_vecMessages,
              (std::vector<std::string>{"Failed on starting program(2)\nNo such file or directory."}));
}

// With a window the launcher ends once its copy runs, holding the instance until then, as
// the copy's window tells what happens. Without one it lets the copy take the instance at once,
// waits for it and ends with its status.
TEST_F(LaunchStartTest, WithoutAWindowTheLauncherEndsWithItsCopysStatus) {
    m_spawner.m_nExitStatus = LAUNCH_UPDATE_FAILED;
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "without a window" : "with a window");
        m_spawner.m_vecStarts.clear();
        m_spawner.m_nWaits = 0;
        m_env.m_bWaitForHandOver = wait;
        CLauncher launcher(m_env);
        EXPECT_EQ(launcher.Main("token"), wait ? LAUNCH_UPDATE_FAILED : LAUNCH_DONE);
        ASSERT_EQ(m_spawner.m_vecStarts.size(), 1u);
        EXPECT_EQ(m_spawner.m_vecStarts[0].program, m_root / "launch_");
        EXPECT_EQ(m_spawner.m_vecStarts[0].instanceHeld, !wait);
        EXPECT_EQ(m_spawner.m_nWaits, wait ? 1 : 0);
    }
}

// A quit signal while a message box shows before the update closes the box and ends the
// launcher cleanly: what would have followed the box (here the update) does not start.
TEST_F(LaunchStartTest, AQuitSignalWhileAMessageShowsEndsTheLauncher) {
    m_root.Write("launch.conf", "<UpdateConfiguration><Server Host='a.one'/></UpdateConfiguration>");
    m_env.m_pMachineSettings = nullptr;  // the distributor code cannot be stored: a message
    CQuitSignal::Install();
    m_env.m_fnMessage = [this](const std::string& text) {
        m_vecMessages.push_back(text);
        std::raise(SIGTERM);  // the signal comes while the box shows
    };
    CLauncher launcher(m_env);
    EXPECT_EQ(launcher.Main(""), LAUNCH_UPDATE_FAILED);
    EXPECT_EQ(CQuitSignal::GetRequest(), SIGTERM);
    CQuitSignal::Clear();
    EXPECT_EQ(m_vecMessages, (std::vector<std::string>{"Failed on updating vender information"}));
    EXPECT_TRUE(m_spawner.m_vecStarts.empty());
}

TEST_F(LaunchStartTest, DistributorCodes) {
    struct Case {
        const char* config;
        const char* suffix;
        uint32_t code;
    };
    const Case cases[] = {
        {"<UpdateConfiguration><Server Host='b.one'/></UpdateConfiguration>", "", 1},
        {"<UpdateConfiguration><Server Host='a.two'/></UpdateConfiguration>", "", 2},
        {"<UpdateConfiguration><Server Host='A.TWO'/></UpdateConfiguration>", "", 0},
        {"<UpdateConfiguration><Server/><Server Host='a.one'/></UpdateConfiguration>", "", 1},
        {"<UpdateConfiguration><Server Host='x'/><Server Host='a.one'/></UpdateConfiguration>", "", 0},
        {"<UpdateConfiguration><Server Host='a.one'/><InternalServer Host='b.two'/></UpdateConfiguration>",
         "Internal", 2},
        {"<UpdateConfiguration><Server Host='", "", 0},
        {"<UpdateConfiguration><Server Host=''/></UpdateConfiguration>", "", 0},
    };
    m_env.m_vecDistributors.push_back({"", 2});  // an unset host never matches
    CLauncher launcher(m_env);
    for (const Case& c : cases) {
        m_root.Write("launch.conf", c.config);
        EXPECT_EQ(launcher.ReadVendorCode(c.suffix), c.code) << c.config;
    }
    EXPECT_TRUE(launcher.StoreVendorCode(2));
    uint32_t stored = 0;
    EXPECT_EQ(m_machine.GetNumber("Software/HALM/RZK/Vender", stored), platform::SettingStatus::Ok);
    EXPECT_EQ(stored, 2u);
    EXPECT_TRUE(launcher.StoreVendorCode(2));

    // Code 2 must come from the lobby, which always passes arguments.
    m_root.Write("launch.conf", "<UpdateConfiguration><Server Host='a.two'/></UpdateConfiguration>");
    launcher.Main("");
    EXPECT_EQ(m_vecMessages, (std::vector<std::string>{"请从Dovrel大厅等录游戏"}));
    EXPECT_TRUE(m_spawner.m_vecStarts.empty());
}

TEST_F(LaunchStartTest, AGameProgramThatRunsIsSeenWithoutTheHandshake) {
    CLauncher launcher(m_env);
    EXPECT_FALSE(launcher.IsGameRunning());  // no program at all
    std::filesystem::copy_file("/bin/sleep", m_root / "game.bin");
    ::chmod((m_root / "game.bin").c_str(), 0755);
    EXPECT_FALSE(launcher.IsGameRunning());
    CPlatformSpawner spawner;
    int error = 0;
    ASSERT_TRUE(spawner.Spawn(m_root / "game.bin", {"30"}, error));
    // The program is being executed once the child has replaced itself; until then it may not be.
    bool seen = false;
    for (int i = 0; i < 2000 && !seen; ++i) {
        seen = launcher.IsGameRunning();
        if (!seen) platform::MonotonicClock().SleepMicroseconds(1000);  // real time: the child runs
    }
    EXPECT_TRUE(seen);
    ::kill(spawner.GetLastPid(), SIGKILL);
    ::waitpid(spawner.GetLastPid(), nullptr, 0);
    EXPECT_FALSE(launcher.IsGameRunning());
}

// The real spawner hands arguments over as they are: nothing is read by a shell.
TEST(PlatformSpawnerTest, ArgumentsReachTheProgramUnchanged) {
    TempFolder dir;
    CPlatformSpawner spawner;
    int error = 0;
    const std::string name = dir / "a;b $(touch x) `y` | z";
    ASSERT_TRUE(spawner.Spawn("/usr/bin/touch", {name}, error));
    int status = 0;
    ASSERT_EQ(::waitpid(spawner.GetLastPid(), &status, 0), spawner.GetLastPid());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    EXPECT_FALSE(spawner.Spawn(dir / "missing-program", {}, error));
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
