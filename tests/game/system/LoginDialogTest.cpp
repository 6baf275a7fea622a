// The login dialog as a program runs it: RunLoginDialog with the scripted view, on a server list
// and a settings store in a folder of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/system/LoginTestSupport.h"
#include "platform/Report.h"
#include "platform/SettingsStore.h"
#include "support/DisplayEnv.h"
#include "system/GameStart.h"
#include "system/LoginDialog.h"
#include "system/LoginView.h"

namespace {

using logintest::LoginFolder;
using logintest::Script;

// What the log-on callbacks record, and how Poll is to answer. The log-ons add up over several
// dialogs within one test, while the poll count starts again with each log-on.
struct Calls {
    std::vector<std::string> logins;  // "account password address port"
    int polls = 0;
    int cancels = 0;
    int answerAfterPolls = 1;
    bool answer = true;
};

// The callbacks are plain functions and their user data is a fixed test value, so they reach the
// running test's record through this pointer. The fixture sets it before any dialog runs and
// clears it when it goes.
Calls* g_pCalls = nullptr;

int32_t Connect(const char16_t* account, const char16_t* password, const char16_t* reserved,
                const char* address, int32_t port, uintptr_t userData) {
    // The value needs more than 32 bits, so user data cut to 32 bits on its way through the dialog
    // would fail here.
    EXPECT_EQ(userData, uintptr_t(0x1234567890ull));
    EXPECT_EQ(std::u16string(reserved), u"");
    g_pCalls->polls = 0;
    g_pCalls->logins.push_back(logintest::Narrow(account) + " " + logintest::Narrow(password) + " " +
                               address + " " + std::to_string(port));
    return 0;
}

int32_t Poll(uintptr_t) {
    // The comparison is for equality, so the answer is posted once per log-on: with the default of
    // 1 on the first poll and not on later ones. With answer set to false nothing is ever posted.
    if (++g_pCalls->polls == g_pCalls->answerAfterPolls && g_pCalls->answer) {
        CLoginWaitDialog::PostResult(-1, 0, 0);
        CLoginWaitDialog::PostQueueInfo(-1);
    }
    return 0;
}

int32_t Idle(uintptr_t) {
    return 0;
}

int32_t Cancel(uintptr_t) {
    ++g_pCalls->cancels;
    return 0;
}

class LoginDialogRun : public ::testing::Test {
protected:
    LoginDialogRun() {
        g_pCalls = &m_Calls;
        m_Params.m_pfnLogin = Connect;
        m_Params.m_pfnPoll = Poll;
        m_Params.m_pfnIdle = Idle;
        m_Params.m_pfnCancel = Cancel;
        m_Params.m_UserData = uintptr_t(0x1234567890ull);
        m_Params.m_CommandLine = "";
        m_Folder.WriteServers("http://start/\nAlpha 127.0.0.1 9300\nBeta 10.0.0.2 9301\n0 0 0\n");
    }
    ~LoginDialogRun() override { g_pCalls = nullptr; }

    platform::ReportCapture m_Reports;  // the scripted view's progress lines
    Calls m_Calls;
    LoginParams m_Params;
    LoginFolder m_Folder;
};

TEST_F(LoginDialogRun, AScriptLogsOnWithItsChoicesAndThePasswordFromTheEnvironment) {
    Script script({{"ORVO_LOGIN_ACCOUNT", "  player1 "},
                   {"ORVO_LOGIN_PASSWORD", "orvo"},
                   {"ORVO_LOGIN_SERVER", "1"},
                   {"ORVO_LOGIN_WINDOWED", "1"},
                   {"ORVO_LOGIN_RESOLUTION", "2"},
                   {"ORVO_LOGIN_REMEMBER", "1"}});
    EXPECT_TRUE(RunLoginDialog(m_Params));
    ASSERT_EQ(m_Calls.logins.size(), 1u);
    // The blanks around the account are removed for the log-on, but the settings keep the field
    // with them, as checked below.
    EXPECT_EQ(m_Calls.logins[0], "player1 orvo 10.0.0.2 9301");
    EXPECT_EQ(m_Params.m_Windowed, 1);
    EXPECT_EQ(m_Params.m_Resolution, 2);
    EXPECT_EQ(std::getenv("ORVO_LOGIN_PASSWORD"), nullptr) << "the password leaves the environment";

    platform::SettingsStore store(m_Folder.SettingsPath());
    std::string id;
    ASSERT_EQ(store.GetText("SOFTWARE/Halm/Morvane/ID", id), platform::SettingStatus::Ok);
    EXPECT_EQ(id, "  player1 ") << "the account field as typed";
    uint32_t server = 0;
    ASSERT_EQ(store.GetNumber("SOFTWARE/Halm/Morvane/Server", server), platform::SettingStatus::Ok);
    EXPECT_EQ(server, 1u);
    // The search covers the whole text of the settings file, so no stored key or value may happen
    // to contain the password's letters.
    EXPECT_EQ(m_Folder.ReadSettings().find("orvo"), std::string::npos) << "the password is never stored";
}

// The dialog itself selects the second of four resolutions (1024 x 768); a script that names none
// plays in a window of the frame's size, 800 x 600, which is shown without scaling.
TEST_F(LoginDialogRun, AScriptThatNamesNoResolutionGetsTheWindowOfTheFramesSize) {
    Script script({{"ORVO_LOGIN_ACCOUNT", "player1"}, {"ORVO_LOGIN_PASSWORD", "orvo"}});
    EXPECT_TRUE(RunLoginDialog(m_Params));
    ASSERT_EQ(m_Calls.logins.size(), 1u);
    EXPECT_EQ(m_Params.m_Resolution, 0);
    int32_t width = 0, height = 0;
    GameWindowSize(m_Params.m_Resolution, width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

TEST_F(LoginDialogRun, TheCancelActionAndAMissingPasswordEndTheDialogWithoutLoggingOn) {
    {
        // The objects in each block live until its end, so the second run does not see the first
        // one's cancel action.
        Script script({{"ORVO_LOGIN_ACTION", "cancel"}});
        EXPECT_FALSE(RunLoginDialog(m_Params));
        EXPECT_TRUE(m_Calls.logins.empty());
    }
    {
        Script script({{"ORVO_LOGIN_ACCOUNT", "player1"}});
        // A capture of its own, so that the single box counted below belongs to this run.
        platform::ReportCapture reports;
        EXPECT_FALSE(RunLoginDialog(m_Params));
        EXPECT_TRUE(m_Calls.logins.empty());
        ASSERT_EQ(reports.Boxes().size(), 1u);
        EXPECT_EQ(reports.Boxes()[0].text, "Please Input your password.");
    }
}

TEST_F(LoginDialogRun, ThePasswordComesFromADescriptorOrAFileButNeverFromTheCommandLine) {
    // Holds an account after /N: and a password after /V:. The account is used by the runs below;
    // the password must appear neither in a log-on nor in a report.
    m_Params.m_CommandLine = "/L: /N:player1 /V:secret";
    {
        // /N: with a password outside the command line chooses the scripted view by itself.
        const std::string file =
            m_Folder.Folder().Write("secret.txt", std::string("fromfile\nsecond line\n"));
        Script script({{"ORVO_LOGIN_PASSWORD_FILE", file.c_str()}});
        EXPECT_TRUE(RunLoginDialog(m_Params));
        ASSERT_EQ(m_Calls.logins.size(), 1u);
        EXPECT_EQ(m_Calls.logins[0], "player1 fromfile 127.0.0.1 9300");
    }
    {
        int pipe[2];
        ASSERT_TRUE(logintest::MakePipe(pipe));
        logintest::WriteAll(pipe[1], "fromfd\n");
        // The write end is closed before the dialog runs, so a reader that goes on to the end of
        // the pipe gets an end instead of waiting. The short text already sits in the pipe's
        // buffer.
        logintest::CloseDescriptor(pipe[1]);
        const std::string fd = std::to_string(pipe[0]);
        Script script({{"ORVO_LOGIN_PASSWORD_FD", fd.c_str()}});
        EXPECT_TRUE(RunLoginDialog(m_Params));
        // The count includes the log-on of the block before, since both share the fixture's
        // record.
        ASSERT_EQ(m_Calls.logins.size(), 2u);
        EXPECT_EQ(m_Calls.logins[1], "player1 fromfd 127.0.0.1 9300");
    }
    {
        // Without a password from outside, the command line's never counts.
        Script script({{"ORVO_LOGIN_ACTION", "login"}});
        platform::ReportCapture reports;
        EXPECT_FALSE(RunLoginDialog(m_Params));
        EXPECT_EQ(m_Calls.logins.size(), 2u);
        for (const auto& entry : reports.Entries()) EXPECT_EQ(entry.text.find("secret"), std::string::npos);
    }
}

}  // namespace

namespace {

// A display named that does not answer gives no log-on window (SDL's fallback has no screen)
// and says so; with no display named, the terminal's prompt is the view without a word.
TEST(LoginWindowViewTest, ADisplayThatDoesNotAnswerIsSaid) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a DRM device here: SDL's fallback has a screen";
    orvotest::RefusingDisplay refusing;
    ASSERT_FALSE(refusing.Display().empty());
    // Wayland and a forced SDL driver are taken out of the environment, so that DISPLAY alone
    // decides what the view finds.
    orvotest::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    orvotest::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "a display that does not answer" : "no display");
        orvotest::ScopedEnv display("DISPLAY", named ? refusing.Display().c_str() : nullptr);
        platform::ReportCapture reports;
        EXPECT_EQ(MakeLoginWindowView(), nullptr);
        const std::string said = reports.DebugOutputText();
        const std::string expected = "login: the display " + refusing.Display() + " does not answer";
        // Compares two truths: the line must be there when a display is named and must be missing
        // when none is.
        EXPECT_EQ(said.find(expected) != std::string::npos, named) << said;
        // The limit on the level keeps the case without a display quiet: a warning is accepted for
        // a display that does not answer, but nothing above Detail when none was named.
        for (const platform::ReportCapture::Entry& entry : reports.Entries())
            EXPECT_LE(int(entry.level),
                      int(named ? platform::ReportLevel::Warning : platform::ReportLevel::Detail))
                << entry.text;
    }
}

}  // namespace
