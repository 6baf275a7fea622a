// The whole road of the launcher's copy: the updater window patches the installation from a
// loopback server, the discarded files go, and the game is started (or, after a self-update,
// the launcher again), recorded by a spawner that plays the game's side of the handshake.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "LauncherTestSupport.h"
#include "launcher/LaunchStart.h"
#include "launcher/QuitSignal.h"
#include "launcher/UpdateDlg.h"
#include "platform/Clock.h"
#include "platform/NamedObject.h"
#include "platform/SettingsStore.h"

namespace {

using launcher_test::HttpServer;
using launcher_test::MakeZip;
using launcher_test::Md5Hex;
using orvotest::TempFolder;

class AnsweringGame : public CProcessSpawner {
public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
    };
    std::vector<Start> m_vecStarts;
    bool m_bHandshake = false;
    std::string m_strRefused;  // a program that cannot be started (ENOEXEC)
    int m_nWaitStatus = -1;    // what the process waited for ends with
    // A launcher started again after a self-update takes over as the real one does once it
    // runs: it removes the program kept beside it.
    bool m_bTakesOver = false;
    platform::NamedSemaphore m_Game;
    int WaitForLast() override { return m_nWaitStatus; }
    bool Spawn(const std::string& program, const std::vector<std::string>& arguments, int& error) override {
        m_vecStarts.push_back({program, arguments});
        if (program == m_strRefused) {
            error = ENOEXEC;
            return false;
        }
        if (m_bTakesOver && !arguments.empty() && arguments[0].rfind('#', 0) == 0)
            std::remove((program + ".old").c_str());
        if (program.size() >= 8 && program.compare(program.size() - 8, 8, "game.bin") == 0) {
            m_bHandshake = m_Game.Open("vant_game") && m_Game.Release();
        }
        return true;
    }
};

class QuietView : public CUpdateDlgView {
public:
    int m_nQuestions = 0;
    std::vector<std::string> m_vecTexts;
    int Ask(const std::string&, const std::string& text, int) override {
        ++m_nQuestions;
        m_vecTexts.push_back(text);
        return ANSWER_NO;
    }
    bool AskDownloadFromWeb() override { return false; }
    void OpenAddress(const std::string&) override {}
};

std::string FileEntry(const std::string& path, const std::string& content, const char* tag = "File") {
    return std::string("<") + tag + " Path='" + path + "' Md5='" + Md5Hex(content) + "' Size='" +
           std::to_string(content.size()) + "'/>";
}

class LaunchRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetNamedObjectFolder(m_objects.Path());
        const std::string port = std::to_string(m_server.Port());
        m_root.Write("launch.conf",
                     "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='" +
                         port + "'/></UpdateConfiguration>");
        m_server.Put("/up/launch.conf", "<UpdateConfiguration/>");  // the files come from the same server
        m_root.Write("launch", "launcher v1");
        m_env.m_strRoot = m_root.Path();
        m_env.m_strExecutable = m_root / "launch_";
        m_env.m_pSpawner = &m_spawner;
        m_env.m_pMachineSettings = &m_machine;
        m_env.m_pUserSettings = &m_user;
        m_env.m_pView = &m_view;
        m_env.m_fnMessage = [this](const std::string& text) { m_vecMessages.push_back(text); };
    }
    void TearDown() override {
        platform::SetNamedObjectFolder("");
        CQuitSignal::Clear();
    }

    // Retries and the window's pauses pass at once.
    platform::FakeClock m_clock;
    platform::ScopedSystemClock m_useClock{m_clock};
    TempFolder m_objects;
    TempFolder m_root;
    TempFolder m_scratch;
    HttpServer m_server;
    AnsweringGame m_spawner;
    QuietView m_view;
    platform::SettingsStore m_machine{m_root / "config/machine.conf"};
    platform::SettingsStore m_user{m_root / "config/user.conf"};
    std::vector<std::string> m_vecMessages;
    CLauncherEnv m_env;
};

TEST_F(LaunchRoadTest, TheCopyUpdatesDeletesTheDiscardedAndStartsTheGame) {
    const std::string discarded = "<Discarded><File Path='old'/><File Path='../outside'/></Discarded>";
    m_server.Put("/up/filelist.zip",
                 MakeZip(m_scratch, {{"filelist.xml",
                                      "<List Version='9'>" + FileEntry("launch", "launcher v1", "Update") +
                                          FileEntry("data/new.txt", "new") +
                                          FileEntry("discarded.xml", discarded) + "</List>"}}));
    m_server.Put("/up/data/new.txt", "new");
    m_server.Put("/up/discarded.xml", discarded);
    m_root.Write("old/stale.txt", "stale");

    CLauncher copy(m_env);
    EXPECT_EQ(copy.Main("!token /S:"), 0);
    EXPECT_EQ(m_root.Read("data/new.txt"), "new");
    EXPECT_FALSE(m_root.Exists("old"));
    ASSERT_EQ(m_spawner.m_vecStarts.size(), 1u);
    EXPECT_EQ(m_spawner.m_vecStarts[0].program, m_root / "game.bin");
    EXPECT_EQ(m_spawner.m_vecStarts[0].arguments, (std::vector<std::string>{"/L:", "token /S:"}));
    EXPECT_TRUE(m_spawner.m_bHandshake);
    EXPECT_EQ(m_view.m_nQuestions, 0);
    EXPECT_TRUE(m_vecMessages.empty());
}

// After a self-update the launcher is started again instead of the game; a new launcher that
// cannot be started, or ends before it took over whatever its status, gives way to the one from
// before the update, and the player is told. What the copy ends with is a row of the status
// table.
TEST_F(LaunchRoadTest, AfterASelfUpdateTheLauncherIsStartedAgainInsteadOfTheGame) {
    const std::string fresh = launcher_test::LauncherScript("2");
    m_server.Put("/up/filelist.zip",
                 MakeZip(m_scratch, {{"filelist.xml", "<List>" + FileEntry("launch", fresh, "Update") +
                                                          FileEntry("data/new.txt", "new") + "</List>"}}));
    m_server.Put("/up/launch", fresh);
    m_server.Put("/up/data/new.txt", "new");
    struct Case {
        const char* label;
        bool starts;     // the new launcher can be started
        bool waited;     // without a display: the copy waits for it
        bool takesOver;  // it runs as the launcher (and removes the one kept beside it)
        int status;      // what it ends with
        int copyStatus;  // what the copy ends with
        const char* told;
    };
    const Case cases[] = {
        {"the new launcher starts", true, false, false, 0, 0, nullptr},
        {"the new launcher runs, waited for", true, true, true, 0, 0, nullptr},
        {"the new launcher's update fails", true, true, true, 1, 1, nullptr},
        {"the new launcher ends with a status of no row", true, true, true, 42, 1, nullptr},
        {"the new launcher is killed", true, true, true, 128 + 9, 128 + 9, nullptr},
        {"the new launcher cannot be started", false, false, false, 0, 2, "Failed on starting program(8)"},
        {"the new launcher cannot be run", true, true, false, 127, 2,
         "The new launcher ended with status 127 before it took over."},
        {"the new launcher fails before it took over", true, true, false, 1, 2,
         "The new launcher ended with status 1 before it took over."},
        {"the new launcher ends at once, as if all went well", true, true, false, 0, 2,
         "The new launcher ended with status 0 before it took over."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_root.Write("launch", "launcher v1");
        m_spawner.m_vecStarts.clear();
        m_spawner.m_strRefused = c.starts ? "" : m_root / "launch";
        m_spawner.m_nWaitStatus = c.status;
        m_spawner.m_bTakesOver = c.takesOver;
        m_env.m_bWaitForHandOver = c.waited;
        m_vecMessages.clear();
        CLauncher copy(m_env);
        EXPECT_EQ(copy.Main("!token"), c.copyStatus);
        const bool restored = c.told != nullptr;
        EXPECT_EQ(m_root.Read("launch"), restored ? "launcher v1" : fresh);
        EXPECT_EQ(m_root.Exists("launch.old"), !restored && !c.takesOver);  // until the new one runs
        EXPECT_FALSE(m_root.Exists("data/new.txt"));
        ASSERT_EQ(m_spawner.m_vecStarts.size(), 1u);
        EXPECT_EQ(m_spawner.m_vecStarts[0].program, m_root / "launch");
        EXPECT_EQ(m_spawner.m_vecStarts[0].arguments, (std::vector<std::string>{"#token"}));
        if (!restored) {
            EXPECT_TRUE(m_vecMessages.empty());
        } else {
            ASSERT_EQ(m_vecMessages.size(), 1u);
            EXPECT_EQ(m_vecMessages[0].rfind(c.told, 0), 0u) << m_vecMessages[0];
            EXPECT_NE(m_vecMessages[0].find("The launcher from before the update is back."),
                      std::string::npos);
        }
    }
}

// The launcher restarted after a self-update runs: the program it replaced goes.
TEST_F(LaunchRoadTest, TheRestartedLauncherRemovesTheOneItReplaced) {
    m_root.Write("launch.old", "launcher v1");
    m_env.m_strExecutable = m_root / "launch";
    m_env.m_fnUpdaterUi = [](const std::string&, const std::string&) {};
    for (const char* args : {"token", "#token"}) {
        SCOPED_TRACE(args);
        m_spawner.m_vecStarts.clear();
        CLauncher launcher(m_env);
        EXPECT_EQ(launcher.Main(args), 0);
        EXPECT_EQ(m_root.Exists("launch.old"), std::string(args) == "token");
        ASSERT_EQ(m_spawner.m_vecStarts.size(), 1u);
        EXPECT_EQ(m_spawner.m_vecStarts[0].program, m_root / "launch_");
    }
}

TEST_F(LaunchRoadTest, AFailedUpdateStartsNothing) {
    m_server.Put("/up/filelist.zip",
                 MakeZip(m_scratch, {{"filelist.xml", "<List>" + FileEntry("x.bin", "x") + "</List>"}}));
    CLauncher copy(m_env);
    // x.bin is never served: after seven tries the view gives up, and without a window the
    // failure is the exit status.
    EXPECT_EQ(copy.Main("!token"), 1);
    EXPECT_EQ(m_view.m_nQuestions, 1);
    EXPECT_TRUE(m_spawner.m_vecStarts.empty());
}

// Auto Play off (kept from a run in a window) and no window now: the update still ends in the
// game, since nobody could click Play.
TEST_F(LaunchRoadTest, WithoutAWindowTheGameStartsEvenWithAutoPlayOff) {
    m_user.SetNumber("Software/HALM/RZK/AutoPlay", 0);
    m_server.Put(
        "/up/filelist.zip",
        MakeZip(m_scratch, {{"filelist.xml", "<List>" + FileEntry("data/new.txt", "new") + "</List>"}}));
    m_server.Put("/up/data/new.txt", "new");
    CLauncher copy(m_env);
    EXPECT_EQ(copy.Main("!token"), 0);
    EXPECT_EQ(m_root.Read("data/new.txt"), "new");
    ASSERT_EQ(m_spawner.m_vecStarts.size(), 1u);
    EXPECT_EQ(m_spawner.m_vecStarts[0].program, m_root / "game.bin");
    EXPECT_EQ(m_view.m_nQuestions, 0);
}

// A quit signal during the update ends the copy cleanly: the engine stops and nothing starts.
TEST_F(LaunchRoadTest, AQuitSignalDuringTheUpdateStartsNothing) {
    class SignalledView : public QuietView {
    public:
        bool Open(CUpdateDlg&) override {
            std::raise(SIGTERM);
            return true;
        }
    };
    m_server.Put("/up/filelist.zip", MakeZip(m_scratch, {{"filelist.xml", "<List/>"}}));
    CQuitSignal::Install();
    SignalledView view;
    m_env.m_pView = &view;
    CLauncher copy(m_env);
    const int status = copy.Main("!token");
    EXPECT_EQ(CQuitSignal::GetRequest(), SIGTERM);
    CQuitSignal::Clear();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(m_spawner.m_vecStarts.empty());
    EXPECT_EQ(view.m_nQuestions, 0);
}

// A dialog that cannot be shown ends the copy with the failure status: nothing is fetched or
// started, and nobody is asked.
TEST_F(LaunchRoadTest, ADialogThatCannotShowEndsTheCopyWithAFailure) {
    class UnshownView : public QuietView {
    public:
        bool Open(CUpdateDlg&) override { return false; }
    };
    m_server.Put("/up/filelist.zip", MakeZip(m_scratch, {{"filelist.xml", "<List/>"}}));
    UnshownView view;
    m_env.m_pView = &view;
    CLauncher copy(m_env);
    EXPECT_EQ(copy.Main("!token"), 1);
    EXPECT_TRUE(m_spawner.m_vecStarts.empty());
    EXPECT_EQ(m_server.Requests("/up/launch.conf"), 0);
    EXPECT_EQ(view.m_nQuestions, 0);
}

// Without a window nobody can answer: a configuration server that refuses, or accepts and
// stays silent, ends the copy with the download question and a failed exit status.
TEST_F(LaunchRoadTest, AnUnreachableConfigurationServerEndsTheCopyWithAFailure) {
    launcher_test::SilentServer silent;
    struct Case {
        const char* label;
        uint16_t port;
        int error;
        const char* reason;  // what the question says went wrong
    };
    const Case cases[] = {{"refused", 1, 10007, "127.0.0.1 port 1"},
                          {"silent", silent.Port(), 10028, "The server sent nothing for 0.3 s."}};
    m_env.m_Limits.m_nWaitMs = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_root.Write("launch.conf",
                     "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='" +
                         std::to_string(c.port) + "'/></UpdateConfiguration>");
        QuietView view;
        m_env.m_pView = &view;
        CLauncher copy(m_env);
        EXPECT_EQ(copy.Main("!token"), 1);
        ASSERT_EQ(view.m_vecTexts.size(), 1u);
        const std::string question = "Error (" + std::to_string(c.error) +
                                     ") happens while downloading file 'launch.conf'. Do you want to keep "
                                     "on download?\n";
        EXPECT_EQ(view.m_vecTexts[0].substr(0, question.size()), question);
        EXPECT_NE(view.m_vecTexts[0].find(c.reason, question.size()), std::string::npos)
            << view.m_vecTexts[0];
        EXPECT_TRUE(m_spawner.m_vecStarts.empty());
    }
    EXPECT_EQ(silent.Connections(), 1);  // one wait limit for the object, then the question
}

}  // namespace
