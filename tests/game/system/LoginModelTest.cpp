// The login dialog's model on a recording view: the server list, the command line, the stored
// choices, Login's checks and the wait for the server's answer on a fake clock.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "game/system/GameAppTestSupport.h"
#include "game/system/LoginTestSupport.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/LoginDialog.h"
#include "system/LoginModel.h"
#include "system/LoginView.h"

namespace {

using logintest::Narrow;

// A view that records what the model shows and answers from a list of commands; its waits
// move the fake clock and may cancel after a number of them.
class RecordingView final : public CLoginView {
public:
    // NextCommand takes these from the front, one per call. Each entry may edit the form before it
    // returns its command, which is how a test plays the user between two returns to the dialog.
    std::vector<std::function<ELoginCommand(CLoginForm&)>> commands;
    std::vector<std::string> messages;
    // The opening adds one entry, "caption|text|button"; a later change adds the new text alone.
    std::vector<std::string> waitTexts;
    // WaitForCancel counts from 1, so -1 is never reached and the wait is not cancelled.
    int cancelAfterWaits = -1;
    int waits = 0;
    int opened = 0, closed = 0;

    // An empty list answers Close, so a dialog that comes back more often than the test planned
    // still ends instead of looping. The command is copied out before the erase, since erasing
    // destroys the entry it would otherwise run from.
    ELoginCommand NextCommand(CLoginForm& form) override {
        if (commands.empty()) return ELoginCommand::Close;
        auto next = commands.front();
        commands.erase(commands.begin());
        return next(form);
    }
    void ShowMessage(const std::u16string& text) override { messages.push_back(Narrow(text)); }
    void WaitOpened(const std::u16string& caption, const std::u16string& text,
                    const std::u16string& button) override {
        ++opened;
        waitTexts.push_back(Narrow(caption) + "|" + Narrow(text) + "|" + Narrow(button));
    }
    void WaitTextChanged(const std::u16string& text) override { waitTexts.push_back(Narrow(text)); }
    // A wait of zero would leave the fake clock standing and the timeout would never come, hence
    // the check. The comparison is for equality after counting: with cancelAfterWaits 2 the first
    // call returns false, the second true and a third false again.
    bool WaitForCancel(int milliseconds) override {
        EXPECT_GT(milliseconds, 0);
        platform::SleepMilliseconds(milliseconds);
        return ++waits == cancelAfterWaits;
    }
    void WaitClosed() override { ++closed; }
};

// The callbacks' side: what the log-on does at each poll.
struct Server {
    // What Connect returns. 0 lets the dialog go on to the wait; the tests use -1 for the
    // wrong-password message and 7 for the plain "login error", and neither opens the wait.
    int32_t loginResult = 0;
    // One entry per call of Connect, as "account/password@address:port", so a test can tell both
    // what was handed over and that nothing was.
    std::vector<std::string> logins;
    int polls = 0, idles = 0, cancels = 0;
    // Gets the number of the poll, counted from 1. It stands for the client's log-on handlers and
    // reports through CLoginWaitDialog's static Post calls.
    std::function<void(int poll)> onPoll;
};
// The callbacks are plain functions and ignore their uintptr_t argument, so they reach the
// counters through this pointer. The fixture sets it to its own m_Server and clears it in the
// destructor.
Server* g_pServer = nullptr;

int32_t Connect(const char16_t* account, const char16_t* password, const char16_t*, const char* address,
                int32_t port, uintptr_t) {
    g_pServer->logins.push_back(Narrow(account) + "/" + Narrow(password) + "@" + address + ":" +
                                std::to_string(port));
    return g_pServer->loginResult;
}
// The count goes up before onPoll runs, so the poll made as the wait opens is number 1.
int32_t Poll(uintptr_t) {
    ++g_pServer->polls;
    if (g_pServer->onPoll) g_pServer->onPoll(g_pServer->polls);
    return 0;
}
int32_t Idle(uintptr_t) {
    ++g_pServer->idles;
    return 0;
}
int32_t Cancel(uintptr_t) {
    ++g_pServer->cancels;
    return 0;
}

// Writes straight into the form, past any limit or lock a real control would apply, and returns
// Login so that a command can end with it.
ELoginCommand Type(CLoginForm& form, const char16_t* account, const char16_t* password) {
    form.m_strAccount = account;
    form.m_strPassword = password;
    return ELoginCommand::Login;
}

class LoginModel : public ::testing::Test {
protected:
    // m_UseClock puts the fake clock in place for the whole test, so waits and timeouts take no
    // real time.
    LoginModel() : m_Clock(1000000), m_UseClock(m_Clock) {
        g_pServer = &m_Server;
        m_Params.m_pfnLogin = Connect;
        m_Params.m_pfnPoll = Poll;
        m_Params.m_pfnIdle = Idle;
        m_Params.m_pfnCancel = Cancel;
        m_Folder.WriteServers(
            "http://page/\nOne 10.0.0.1 9001\nTwo 10.0.0.2 9002\n0 x 0\n"
            "http://internal/\nInner 10.1.0.1 9101\n");
        m_Setup.m_strFolder = m_Folder.Folder().Path();
        m_Setup.m_strSettingsPath = m_Folder.SettingsPath();
        m_Setup.m_nWaitTimeoutMs = 2000;
        // A remembered socket error outlives the dialog that received it. One left by another test
        // would make the next Login report it instead of waiting, so it is cleared here and again
        // in the destructor.
        CLoginWaitDialog::ForgetSocketError();
    }
    ~LoginModel() override {
        g_pServer = nullptr;
        CLoginWaitDialog::ForgetSocketError();
    }

    // The dialog reads m_Params and m_Setup, so a test sets them before it calls this. A Login
    // also writes to m_Params: m_Windowed and m_Resolution are read back from there.
    std::unique_ptr<CLoginDialog> Make() { return std::make_unique<CLoginDialog>(m_Params, m_Setup); }
    // The dialog is a temporary and is gone when this returns. Tests that look at the form
    // afterwards keep the result of Make and call Init themselves.
    bool Run() { return Make()->Run(m_View); }

    platform::FakeClock m_Clock;
    // Built from m_Clock, so it has to stay declared after it. Members are destroyed in reverse
    // order, which takes the fake clock out of use before it goes away.
    platform::ScopedSystemClock m_UseClock;
    logintest::LoginFolder m_Folder;
    Server m_Server;
    LoginParams m_Params;
    CLoginSetup m_Setup;
    RecordingView m_View;
};

TEST(LoginServerList, GroupsServersAndBadLines) {
    struct Case {
        const char* text;
        ELoginListError error;
        // Compared only when the list parses; for the failing cases both counts are unused.
        size_t groups;
        size_t firstGroupServers;
    };
    const std::string longName(60, 'n');
    const std::string longPage(64, 'p');
    // Any white space separates the fields, so a whole list may stand on one line. A server with
    // port 0 closes its group whatever its name and address are. In the third case "X Y 0" closes
    // a, "0 0 0" closes b and the third group is not kept, which leaves 2 groups with 1 server in
    // the first. A port that is missing, not a number, negative or above 65535 spoils the line,
    // and a group closed without a server is an error of its own.
    const Case cases[] = {
        {"http://a/ S1 1.2.3.4 10 S2 h 20", ELoginListError::None, 1, 2},
        {"\n  http://a/\r\n S1   1.2.3.4\t10\r\n\n", ELoginListError::None, 1, 1},
        {"http://a/\nS1 h 10\nX Y 0\nhttp://b/\nT1 h 11\n0 0 0\nhttp://c/\nU h 12\n", ELoginListError::None,
         2, 1},
        {"", ELoginListError::NoStartPage, 0, 0},
        {"  \n\n", ELoginListError::NoStartPage, 0, 0},
        {"http://a/\nS1 h\n", ELoginListError::BadServerLine, 0, 0},
        {"http://a/\nS1 h port\n", ELoginListError::BadServerLine, 0, 0},
        {"http://a/\nS1 h -5\n", ELoginListError::BadServerLine, 0, 0},
        {"http://a/\nS1 h 70000\n", ELoginListError::BadServerLine, 0, 0},
        {"http://a/\n0 0 0\n", ELoginListError::EmptyGroup, 0, 0},
        {"http://a/\n", ELoginListError::EmptyGroup, 0, 0},
    };
    platform::ReportCapture reports;
    for (const Case& c : cases) {
        std::vector<ServerGroup> groups;
        EXPECT_EQ(ParseServerList(c.text, groups), c.error) << c.text;
        // What a failed parse leaves in groups is not part of the check.
        if (c.error != ELoginListError::None) continue;
        ASSERT_EQ(groups.size(), c.groups) << c.text;
        EXPECT_EQ(groups[0].m_Servers.size(), c.firstGroupServers) << c.text;
    }
    // The same vector goes through two refused lists before the good one, so the checks on entry 0
    // also show that nothing of the refused ones is left in front.
    std::vector<ServerGroup> groups;
    EXPECT_EQ(ParseServerList("http://a/ " + longName + " h 10", groups), ELoginListError::BadServerLine);
    EXPECT_EQ(ParseServerList(longPage + " s h 10", groups), ELoginListError::NoStartPage);
    // The bytes C3 A9 are the UTF-8 form of U+00E9. The server's name is decoded to UTF-16, while
    // its address stays a narrow string.
    ASSERT_EQ(ParseServerList("http://a/ \xC3\xA9t\xC3\xA9 host.example 9300", groups),
              ELoginListError::None);
    EXPECT_EQ(groups[0].m_strStartPage, u"http://a/");
    EXPECT_EQ(groups[0].m_Servers[0].m_strName, u"\u00E9t\u00E9");
    EXPECT_EQ(groups[0].m_Servers[0].m_strAddress, "host.example");
    EXPECT_EQ(groups[0].m_Servers[0].m_nPort, 9300);
}

TEST(LoginCommandLine, OptionsAndFailures) {
    struct Case {
        const char* line;
        bool result;
        const char16_t* account;  // null: none
        bool internal;
        // Tells the two kinds of false result apart: "-window" holds no log-on option and is no
        // failure, whereas "/N:kim /Q:x" is a line that was refused.
        bool failed;
    };
    // Letters and values are matched by case: "/n:kim" fails, and "/S:internal" is accepted but
    // does not choose the internal group. An option needs its colon, so "/N" and "/Nkim" fail.
    // What was read before a failure stays: "/N:kim /Q:x" still holds the account kim.
    const Case cases[] = {
        {"/L: /N:kim /V:pw", true, u"kim", false, false},
        {"/N:kim", true, u"kim", false, false},
        {"/N:kim /S:Internal", true, u"kim", true, false},
        {"/S:internal /N:kim", true, u"kim", false, false},
        {"/N: /V:pw", true, u"", false, false},
        {"-window", false, nullptr, false, false},
        {"/N:kim /Q:x", false, u"kim", false, true},
        {"/N:kim /N", false, u"kim", false, true},
        {"/Nkim", false, nullptr, false, true},
        {"/n:kim", false, nullptr, false, true},
    };
    platform::ReportCapture reports;
    for (const Case& c : cases) {
        CLoginCommandLine parsed;
        EXPECT_EQ(ParseLoginCommandLine(c.line, parsed), c.result) << c.line;
        // Presence is checked apart from the value, because "/N:" gives an account that is empty
        // and "-window" gives none.
        EXPECT_EQ(parsed.m_Account.has_value(), c.account != nullptr) << c.line;
        // EXPECT goes on after a failure, so without the second condition a missing account would
        // be dereferenced here.
        if (c.account && parsed.m_Account) {
            EXPECT_EQ(*parsed.m_Account, c.account) << c.line;
        }
        EXPECT_EQ(parsed.m_bInternalGroup, c.internal) << c.line;
        EXPECT_EQ(parsed.m_bFailed, c.failed) << c.line;
    }
    CLoginCommandLine tooLong;
    EXPECT_FALSE(ParseLoginCommandLine("/N:" + std::string(256, 'a'), tooLong));
    EXPECT_TRUE(tooLong.m_bFailed);
    // The cases carry the password "pw"; a refused or odd command line must not bring it into a
    // report.
    for (const auto& entry : reports.Entries()) EXPECT_EQ(entry.text.find("pw"), std::string::npos);
}

// Each %d takes the next number and stays as it is once the numbers run out. With {7}, "%d %d"
// becomes "7 %d", %% becomes one percent sign, and %n, %x and a lone % at the end are copied. The
// trailing %s of the title is dropped.
TEST(LoginTexts, AreFilledAsDataNeverAsFormats) {
    EXPECT_EQ(Narrow(FillLoginText(u"Vant %d.%d.%d.%d%s", {1, 2, 3, 4})), "Vant 1.2.3.4");
    EXPECT_EQ(Narrow(FillLoginText(u"wait for %d", {12})), "wait for 12");
    EXPECT_EQ(Narrow(FillLoginText(u"%n%x %d %d %% %", {7})), "%n%x 7 %d % %");
    EXPECT_EQ(Narrow(SocketErrorMessage(10050)), "The network subsystem has failed.");
    EXPECT_EQ(Narrow(SocketErrorMessage(111)),
              "An unknown error has occurred while processing WSASocket(111).");
    EXPECT_EQ(Narrow(LoginResultMessage(5)), "This account is being used.");
    EXPECT_EQ(Narrow(LoginResultMessage(-1)), "Error : connect error");
    EXPECT_EQ(Narrow(LoginResultMessage(-5)), "You are disconnected from server: it stopped answering.");
    // An empty text means that the dialog comes back without a message box.
    for (int32_t silent : {0, -2, -6, 12}) EXPECT_TRUE(LoginResultMessage(silent).empty()) << silent;
}

// Every refusal reason the servers send shows the message that names it, though the reasons
// and the dialog's codes are numbered apart.
TEST(LoginTexts, EachRefusalReasonShowsTheMessageThatNamesIt) {
    // Reasons and dialog codes overlap in value but not in meaning: reason 5 is the database
    // maintenance, while code 5 is the account in use, which is reason 1. Passing a reason on
    // without GameClient_LoginDialogCode would show the wrong text. Reasons above 8 get the same
    // text as reason 3.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "IDS_LOGIN_ERROR_WRONG_PASSWORD"},
        {1, "This account is being used."},
        {2, "Server is full, please try it later."},
        {3, "Unknown error happen, please try it later."},
        {4, "Error : connect error"},
        {5, "Database is being maintained, please try it later."},
        {6, "Your account is being banned."},
        {7, "LOGIN_ERROR_VERSIONMISS"},
        {8, "IDS_LOGIN_ERROR_NOT_ACTIVATED"},
        {9, "Unknown error happen, please try it later."},
        {0xFFFFFFFF, "Unknown error happen, please try it later."},
    };
    for (const auto& [reason, text] : cases)
        EXPECT_EQ(Narrow(LoginResultMessage(GameClient_LoginDialogCode(reason))), text) << reason;
}

TEST_F(LoginModel, AMissingOrBadListEndsTheDialogAfterItsMessage) {
    // A null text means that there is no file at all; an empty message means that the dialog ends
    // without saying anything.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "Can't open config file"},
        {"http://a/\nS1 h\n", "Load server configuration failed\n"},
        {"http://a/\n0 0 0\n", ""},
    };
    for (const auto& [text, message] : cases) {
        const std::string path = m_Folder.Folder() / "server.cfg";
        // The fixture has already written a good list, which has to go before the case without a
        // file. The result is ignored, as the file may be missing.
        std::remove(path.c_str());
        if (text) m_Folder.WriteServers(text);
        RecordingView view;
        EXPECT_FALSE(Make()->Run(view));
        if (*message) {
            ASSERT_EQ(view.messages.size(), 1u);
            EXPECT_EQ(view.messages[0], message);
        } else {
            EXPECT_TRUE(view.messages.empty());
        }
    }
    EXPECT_TRUE(m_Server.logins.empty());
}

TEST_F(LoginModel, TheFirstStartShowsTheDefaultsAndTheInternalGroupOnRequest) {
    m_Folder.WriteServers("http://p/\nA h 1\nB h 2\nC h 3\nD h 4\nE h 5\nF h 6\n0 0 0\nhttp://i/\nI h 7\n");
    // The screen size decides which resolutions are offered: three here, two at 1024 x 768 in the
    // test of the stored values.
    m_Setup.m_nScreenWidth = 1280;
    m_Setup.m_nScreenHeight = 1024;
    auto dialog = Make();
    ASSERT_TRUE(dialog->Init(m_View));
    const CLoginForm& form = dialog->Form();
    EXPECT_EQ(form.m_ServerNames.size(), 4u) << "six servers offer only the first four";
    EXPECT_EQ(form.m_nServer, 0);
    ASSERT_EQ(form.m_Resolutions.size(), 3u);
    EXPECT_EQ(form.m_nResolution, 1);
    EXPECT_FALSE(form.m_bMovie);
    EXPECT_FALSE(form.m_bRemember);
    EXPECT_FALSE(form.m_bWindowed);
    EXPECT_EQ(form.m_strStartPage, u"http://p/");
    EXPECT_EQ(Narrow(form.m_strTitle), "Vant 0.0.0.0");

    // The first dialog has already read its parameters, so the switch needs a new dialog and a new
    // Init.
    m_Params.m_CommandLine = "/S:Internal";
    auto internal = Make();
    ASSERT_TRUE(internal->Init(m_View));
    // Groups count from 0, so 1 is the second group of the file.
    EXPECT_EQ(internal->SelectedGroup(), 1);
    EXPECT_EQ(internal->Form().m_ServerNames, std::vector<std::u16string>{u"I"});
}

TEST_F(LoginModel, StoredChoicesComeBackAtTheNextStart) {
    m_View.commands.push_back([](CLoginForm& form) {
        form.m_nServer = 1;
        form.m_bRemember = true;
        form.m_bWindowed = true;
        form.m_bMovie = true;
        form.m_nResolution = 3;
        return Type(form, u" kim ", u"pw");
    });
    // Both reports are needed for a log-on: the result -1 is the success, and the queue value -1
    // is the logged-on report that closes the wait.
    m_Server.onPoll = [](int) {
        CLoginWaitDialog::PostResult(-1, 0, 0);
        CLoginWaitDialog::PostQueueInfo(-1);
    };
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_Server.logins, std::vector<std::string>{"kim/pw@10.0.0.2:9002"});
    EXPECT_EQ(m_Params.m_Windowed, 1);
    EXPECT_EQ(m_Params.m_Resolution, 3);

    auto next = Make();
    ASSERT_TRUE(next->Init(m_View));
    EXPECT_EQ(next->Form().m_strAccount, u" kim ");
    EXPECT_EQ(next->Form().m_nServer, 1);
    EXPECT_TRUE(next->Form().m_bWindowed);
    EXPECT_TRUE(next->Form().m_bMovie);
    EXPECT_TRUE(next->Form().m_bRemember);
    EXPECT_EQ(next->Form().m_nResolution, 3);
    EXPECT_TRUE(next->Form().m_strPassword.empty());
    // The settings file is searched as a whole, so the password may not turn up under any key.
    EXPECT_EQ(m_Folder.ReadSettings().find("pw"), std::string::npos);

    // Not remembered: an empty account, server 0, but remember account checked again.
    next->Form().m_bRemember = false;
    // -1 means that no entry is selected. It must survive storing and loading as it is, not turn
    // into the default entry.
    next->Form().m_nResolution = -1;
    EXPECT_TRUE(next->SaveSettings());
    auto third = Make();
    ASSERT_TRUE(third->Init(m_View));
    EXPECT_EQ(third->Form().m_strAccount, u"");
    EXPECT_EQ(third->Form().m_nServer, 0);
    EXPECT_TRUE(third->Form().m_bRemember);
    EXPECT_EQ(third->Form().m_nResolution, -1);
}

// Storing the choices again rewrites the file only when a value differs from what it holds
// (every write replaces the file: a new one takes the old one's name), and the stored values are
// the new ones either way; a value of the wrong type counts as different.
TEST_F(LoginModel, StoringTheSameChoicesAgainLeavesTheFileAlone) {
    // The file's inode number tells a replaced file from an untouched one. The new file exists
    // before it takes the old one's name, so the two numbers differ, where two writes close
    // together could share a time stamp. 0 stands for a failed stat, which the ASSERT_NE below
    // rules out.
    const auto fileId = [this] {
        struct stat status = {};
        return ::stat(m_Setup.m_strSettingsPath.c_str(), &status) == 0 ? uint64_t(status.st_ino) : 0u;
    };
    struct Case {
        const char* what;
        // Runs between the two saves and edits either the form or the file behind the dialog's
        // back. It returns nothing, which the ASSERT inside one of the cases requires.
        void (*change)(CLoginForm& form, platform::SettingsStore& store);
        bool rewritten;
    };
    const Case cases[] = {
        {"nothing changed", [](CLoginForm&, platform::SettingsStore&) {}, false},
        {"another server", [](CLoginForm& form, platform::SettingsStore&) { form.m_nServer = 0; }, true},
        {"another account", [](CLoginForm& form, platform::SettingsStore&) { form.m_strAccount = u"lee"; },
         true},
        {"the movie of the wrong type",
         [](CLoginForm&, platform::SettingsStore& store) {
             // The text "1" would read like the number 1 that the dialog stores, so only a
             // comparison of the types notices the difference.
             ASSERT_TRUE(store.SetText("SOFTWARE/Halm/Morvane/CG", "1"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Init loads what the previous case stored. The lines below set the form again and save
        // it, so that each case starts from the same values in the file.
        auto dialog = Make();
        ASSERT_TRUE(dialog->Init(m_View));
        CLoginForm& form = dialog->Form();
        form.m_strAccount = u"kim";
        form.m_nServer = 1;
        form.m_bRemember = true;
        form.m_bMovie = true;
        ASSERT_TRUE(dialog->SaveSettings());
        platform::SettingsStore store(m_Setup.m_strSettingsPath);
        c.change(form, store);
        const uint64_t before = fileId();
        ASSERT_NE(before, 0u);
        ASSERT_TRUE(dialog->SaveSettings());
        EXPECT_EQ(fileId() != before, c.rewritten);
        std::string account;
        // 9 is a value that no case stores, so a number that was never filled in would fail the
        // checks.
        uint32_t server = 9, movie = 9;
        ASSERT_EQ(store.GetText("SOFTWARE/Halm/Morvane/ID", account), platform::SettingStatus::Ok);
        ASSERT_EQ(store.GetNumber("SOFTWARE/Halm/Morvane/Server", server), platform::SettingStatus::Ok);
        ASSERT_EQ(store.GetNumber("SOFTWARE/Halm/Morvane/CG", movie), platform::SettingStatus::Ok);
        // Compared with the form and not with constants, since the case may have changed it.
        EXPECT_EQ(account, platform::Utf16ToUtf8(form.m_strAccount));
        EXPECT_EQ(server, uint32_t(form.m_nServer));
        EXPECT_EQ(movie, 1u);
    }
}

TEST_F(LoginModel, StoredValuesOutOfRangeOrOfTheWrongTypeFallBack) {
    platform::SettingsStore store(m_Setup.m_strSettingsPath);
    ASSERT_TRUE(store.SetText("SOFTWARE/Halm/Morvane/ID", "kim"));
    ASSERT_TRUE(store.SetNumber("SOFTWARE/Halm/Morvane/Server", 3));
    ASSERT_TRUE(store.SetNumber("SOFTWARE/Halm/Morvane/Window", 0));
    ASSERT_TRUE(store.SetNumber("SOFTWARE/Halm/Morvane/WindowSize", 3));
    // CG as text "0" is not read as 0: a wrong type counts as checked, so the movie comes out true
    // below.
    ASSERT_TRUE(store.SetText("SOFTWARE/Halm/Morvane/CG", "0"));
    // At this size the resolution list has two entries, which puts the stored entry 3 out of
    // range.
    m_Setup.m_nScreenWidth = 1024;
    m_Setup.m_nScreenHeight = 768;
    auto dialog = Make();
    ASSERT_TRUE(dialog->Init(m_View));
    EXPECT_EQ(dialog->Form().m_nServer, 0) << "server 3 of a list of two";
    EXPECT_EQ(dialog->Form().m_nResolution, -1) << "entry 3 of a list of two";
    EXPECT_TRUE(dialog->Form().m_bMovie) << "CG of another type";
    EXPECT_EQ(dialog->Form().m_strAccount, u"kim");

    // A Login then hands on and stores "nothing selected".
    m_Server.loginResult = -1;
    dialog->Form().m_strAccount = u"kim";
    dialog->Form().m_strPassword = u"pw";
    EXPECT_FALSE(dialog->OnLogin(m_View));
    EXPECT_EQ(m_Params.m_Resolution, -1);
    uint32_t stored = 0;
    ASSERT_EQ(store.GetNumber("SOFTWARE/Halm/Morvane/WindowSize", stored), platform::SettingStatus::Ok);
    // The store holds unsigned numbers, so the selection -1 is kept as 0xFFFFFFFF.
    EXPECT_EQ(stored, 0xFFFFFFFFu);

    ASSERT_TRUE(store.SetNumber("SOFTWARE/Halm/Morvane/CG", 0));
    // Window is a value the restoring depends on. Without it the stored ID still checks
    // "remember", but the account itself stays empty.
    ASSERT_TRUE(store.Remove("SOFTWARE/Halm/Morvane/Window"));
    auto partial = Make();
    ASSERT_TRUE(partial->Init(m_View));
    EXPECT_FALSE(partial->Form().m_bMovie);
    EXPECT_TRUE(partial->Form().m_bRemember) << "a non-empty ID";
    EXPECT_EQ(partial->Form().m_strAccount, u"") << "Window missing: the rest is not restored";
}

TEST_F(LoginModel, EditionsChangeTheControlsAndTheLanguageModuleTheTexts) {
    // The order matters: the pass for edition 3 stores CG as 1, and the pass for edition 4 then
    // shows that the movie stays unchecked in spite of it.
    for (const char* edition : {"3", "4"}) {
        systemtest::AppFolder folder;
        folder.WriteStandardModules();
        // Text 150 carries the edition and text 209 is the message for a missing account.
        folder.Write("language", {{150, edition}, {209, "Bitte ID eingeben."}});
        platform::ReportCapture reports;
        // The application has to exist before the dialog's Init, which takes the edition and the
        // texts from its language module, and it is read again at the end of the pass.
        auto app = folder.Make();
        auto dialog = Make();
        ASSERT_TRUE(dialog->Init(m_View));
        CLoginForm& form = dialog->Form();
        const bool third = edition[0] == '3';
        EXPECT_EQ(form.m_nPasswordLimit, third ? 10u : 0u);
        EXPECT_EQ(form.m_bWindowedShown, !third);
        EXPECT_EQ(form.m_bMovieShown, third);
        EXPECT_EQ(form.m_bWideFields, !third);
        EXPECT_FALSE(dialog->OnLogin(m_View));
        // m_View serves both passes, so only the last message belongs to this one. The first pass
        // does not remember its account, so the second also starts without one and meets the same
        // check.
        EXPECT_EQ(m_View.messages.back(), "Bitte ID eingeben.") << "the language module's text first";
        form.m_strAccount = u"kim";
        form.m_strPassword = u"pw";
        if (third) {
            form.m_bMovie = true;
        } else {
            EXPECT_FALSE(form.m_bMovie) << "unchecked in edition 4 though stored as 1";
        }
        m_Server.loginResult = -1;
        EXPECT_FALSE(dialog->OnLogin(m_View));
        uint32_t cg = 1;
        platform::SettingsStore store(m_Setup.m_strSettingsPath);
        ASSERT_EQ(store.GetNumber("SOFTWARE/Halm/Morvane/CG", cg), platform::SettingStatus::Ok);
        EXPECT_EQ(cg, third ? 1u : 0u);
        EXPECT_EQ(app->m_bOpeningMovie, third) << "the application's opening-movie flag follows";
    }
}

TEST_F(LoginModel, LoginChecksAndRefusalsReturnToEditing) {
    // The first two commands fail on blank fields and never reach Connect, which leaves two
    // log-ins for the last two. After the fourth the list is empty, the view answers Close and Run
    // returns false.
    m_View.commands = {
        [](CLoginForm& form) { return Type(form, u"   ", u"pw"); },
        [](CLoginForm& form) { return Type(form, u"kim", u" "); },
        [](CLoginForm& form) { return Type(form, u"kim", u"wrong"); },
        [](CLoginForm& form) {
            EXPECT_TRUE(form.m_strPassword.empty()) << "cleared after a wrong password";
            // Changes the answer between two attempts of the same Run; the third command still got
            // -1.
            g_pServer->loginResult = 7;
            return Type(form, u"kim", u"pw");
        },
    };
    m_Server.loginResult = -1;
    EXPECT_FALSE(Run());
    EXPECT_EQ(m_View.messages,
              (std::vector<std::string>{"Please Input your ID.", "Please Input your password.",
                                        "Your ID or Password is wrong.", "login error"}));
    EXPECT_EQ(m_Server.logins.size(), 2u);
    EXPECT_EQ(m_View.opened, 0);
}

TEST_F(LoginModel, TheWaitAdvancesTheClientEveryTickAndEndsOnTheAnswer) {
    m_Server.onPoll = [](int poll) {
        if (poll == 3) CLoginWaitDialog::PostQueueInfo(12);
        if (poll == 5) CLoginWaitDialog::PostResult(-1, 0, 0);
    };
    // After the success only the idle callback runs, until the logged-on report.
    m_Params.m_pfnIdle = [](uintptr_t) -> int32_t {
        // This replaces Idle, so it has to do the counting itself.
        if (++g_pServer->idles == 2) CLoginWaitDialog::PostQueueInfo(-1);
        return 0;
    };
    auto dialog = Make();
    ASSERT_TRUE(dialog->Init(m_View));
    dialog->Form().m_strAccount = u"kim";
    dialog->Form().m_strPassword = u"pw";
    const uint64_t start = m_Clock.NowMicroseconds();
    EXPECT_TRUE(dialog->OnLogin(m_View));
    EXPECT_EQ(m_Server.polls, 5);
    EXPECT_EQ(m_Server.idles, 2);
    // The queue value 12 changes the text of the open wait; the value -1 ends the wait and adds no
    // text.
    EXPECT_EQ(m_View.waitTexts,
              (std::vector<std::string>{"Waitting. . .|logging. . .|Cancel", "wait for 12"}));
    EXPECT_EQ(m_View.closed, 1);
    EXPECT_TRUE(m_View.messages.empty());
    EXPECT_FALSE(CLoginWaitDialog::IsOpen());
    // The first poll at the opening, then one call per 30 ms tick.
    EXPECT_EQ(m_Clock.NowMicroseconds() - start, uint64_t(6 * CLoginWaitDialog::kTickMilliseconds) * 1000u);
    // Posts with no wait open change nothing.
    CLoginWaitDialog::PostResult(-1, 0, 0);
    CLoginWaitDialog::PostQueueInfo(-1);
}

// The answer callback's side: an answer comes at a time and is taken by the next poll.
struct Answers {
    uint64_t startUs = 0;
    // A time on the fake clock, not a distance from the start; pollsUs below holds distances.
    uint64_t arrivesUs = 0;
    bool taken = false;
    int asked = 0;
    std::vector<uint64_t> pollsUs;
};
// The answer callback is a lambda without captures and needs a global to reach the test's local
// Answers.
Answers* g_pAnswers = nullptr;

TEST_F(LoginModel, AnAnswerIsPolledAsItComesAndTheNextTickIsAWholeTickAfterThatPoll) {
    Answers answers;
    g_pAnswers = &answers;
    answers.startUs = m_Clock.NowMicroseconds();
    // 7 ms lies between two looks, at 6 ms and at 8 ms, so the answer is seen at 8 ms.
    answers.arrivesUs = answers.startUs + 7000;
    m_Server.onPoll = [this](int poll) {
        g_pAnswers->pollsUs.push_back(m_Clock.NowMicroseconds() - g_pAnswers->startUs);
        // The opening's poll comes at 0, before the arrival, and leaves the answer untaken. The
        // poll at 8 ms takes it, which turns the callback's result back to 0.
        if (m_Clock.NowMicroseconds() >= g_pAnswers->arrivesUs) g_pAnswers->taken = true;
        if (poll == 3) {
            // Success and logged-on report arrive in the same poll, so the wait ends there and the
            // idle callback never runs.
            CLoginWaitDialog::PostResult(-1, 0, 0);
            CLoginWaitDialog::PostQueueInfo(-1);
        }
    };
    m_Params.m_pfnAnswer = [](uintptr_t) -> int32_t {
        ++g_pAnswers->asked;
        return !g_pAnswers->taken && platform::SystemClock().NowMicroseconds() >= g_pAnswers->arrivesUs ? 1
                                                                                                        : 0;
    };
    auto dialog = Make();
    ASSERT_TRUE(dialog->Init(m_View));
    dialog->Form().m_strAccount = u"kim";
    dialog->Form().m_strPassword = u"pw";
    EXPECT_TRUE(dialog->OnLogin(m_View));
    g_pAnswers = nullptr;
    // The opening's poll, the answer's (looked for every 2 ms), then a whole tick later.
    const uint64_t look = uint64_t(CLoginWaitDialog::kAnswerLookMilliseconds) * 1000u;
    const uint64_t tick = uint64_t(CLoginWaitDialog::kTickMilliseconds) * 1000u;
    // With looks of 2 ms and ticks of 30 ms the polls come at 0, 8 and 38 ms. A tick still counted
    // from the opening would have put the last one at 30 ms.
    EXPECT_EQ(answers.pollsUs, (std::vector<uint64_t>{0, 4 * look, 4 * look + tick}));
    EXPECT_GT(answers.asked, 0);
    EXPECT_EQ(m_Server.idles, 0);
}

TEST_F(LoginModel, AnAnswerThatIsNotTakenPollsNoMoreOftenThanTheLookAndNotAfterTheSuccess) {
    m_Server.onPoll = [](int poll) {
        if (poll == 10) CLoginWaitDialog::PostResult(-1, 0, 0);
    };
    // Says "an answer is there" on every look, even after the success. Only the count of exactly
    // 10 polls shows that it no longer matters by then.
    m_Params.m_pfnAnswer = [](uintptr_t) -> int32_t { return 1; };
    m_Params.m_pfnIdle = [](uintptr_t) -> int32_t {
        if (++g_pServer->idles == 2) CLoginWaitDialog::PostQueueInfo(-1);
        return 0;
    };
    auto dialog = Make();
    ASSERT_TRUE(dialog->Init(m_View));
    dialog->Form().m_strAccount = u"kim";
    dialog->Form().m_strPassword = u"pw";
    const uint64_t start = m_Clock.NowMicroseconds();
    EXPECT_TRUE(dialog->OnLogin(m_View));
    EXPECT_EQ(m_Server.polls, 10);
    EXPECT_EQ(m_Server.idles, 2);
    // Nine looks of 2 ms to the success, then the idle callback on the ticks only.
    const uint64_t look = uint64_t(CLoginWaitDialog::kAnswerLookMilliseconds) * 1000u;
    const uint64_t tick = uint64_t(CLoginWaitDialog::kTickMilliseconds) * 1000u;
    // 9 * 2 ms + 2 * 30 ms = 78 ms.
    EXPECT_EQ(m_Clock.NowMicroseconds() - start, 9 * look + 2 * tick);
}

TEST_F(LoginModel, ARefusalOrASilentServerEndsTheWaitWithItsMessageAndTheDialogComesBack) {
    struct Case {
        std::function<void(int)> onPoll;
        int cancelAfterWaits;
        const char* message;  // "" for none
        // Expected calls of the cancel callback: 0 where a report ended the wait, 1 where the
        // player or the timeout did.
        int cancels;
        bool connected = false;  // what the connection callback says
    };
    // Kind -2 reports a failure, and its code picks the text through LoginResultMessage, so code 0
    // shows none. A queue value of -2 is a failure without a code. The last two cases differ only
    // in the connection callback, which decides what the timeout says.
    const Case cases[] = {
        {[](int) { CLoginWaitDialog::PostResult(-2, 5, 0); }, -1, "This account is being used.", 0},
        {[](int) { CLoginWaitDialog::PostResult(-2, -1, 0); }, -1, "Error : connect error", 0},
        {[](int) { CLoginWaitDialog::PostResult(-2, -5, 0); }, -1,
         "You are disconnected from server: it stopped answering.", 0},
        {[](int) { CLoginWaitDialog::PostResult(-2, 0, 0); }, -1, "", 0},
        {[](int) { CLoginWaitDialog::PostQueueInfo(-2); }, -1, "login error", 0},
        {[](int) {}, 4, "", 1},
        {[](int) {}, -1, "Error : connect error", 1},  // never answers nor connects: the timeout
        {[](int) {}, -1, "Error : the server does not answer", 1, true},  // connected, never answers
    };
    for (const Case& c : cases) {
        // Cleared for each case, as the fixture's parameters carry over. Without the callback a
        // timeout counts as not connected.
        m_Params.m_pfnConnected = nullptr;
        if (c.connected) m_Params.m_pfnConnected = [](uintptr_t) -> int32_t { return 1; };
        RecordingView view;
        view.cancelAfterWaits = c.cancelAfterWaits;
        // The second command runs only if the dialog comes back after the wait. It checks that the
        // password was cleared and then closes.
        view.commands = {[](CLoginForm& form) { return Type(form, u"kim", u"pw"); },
                         [](CLoginForm& form) {
                             EXPECT_TRUE(form.m_strPassword.empty());
                             return ELoginCommand::Close;
                         }};
        // Assigned in place, so g_pServer stays valid while the counters start again at 0.
        m_Server = Server();
        m_Server.onPoll = c.onPoll;
        const uint64_t start = m_Clock.NowMicroseconds();
        EXPECT_FALSE(Make()->Run(view)) << c.message;
        EXPECT_TRUE(view.commands.empty()) << "the dialog came back: " << c.message;
        EXPECT_EQ(view.messages,
                  *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(m_Server.cancels, c.cancels) << c.message;
        // The clock runs on from case to case, hence the difference. The limit is the 2000 ms
        // timeout plus one tick of 30 ms.
        EXPECT_LE(m_Clock.NowMicroseconds() - start, uint64_t(m_Setup.m_nWaitTimeoutMs) * 1000u + 30000u);
    }
}

TEST_F(LoginModel, ASocketErrorIsToldAtTheNextLoginAndTheClientIsReplaced) {
    m_View.commands = {[](CLoginForm& form) { return Type(form, u"kim", u"pw"); },
                       [](CLoginForm& form) { return Type(form, u"kim", u"pw"); }};
    // Bounds the first wait: it is cancelled at its second tick if nothing else has ended it.
    m_View.cancelAfterWaits = 2;
    m_Server.onPoll = [](int poll) {
        // Code -2 has no text of its own, so the first Login shows no message. The number 10050 is
        // kept and becomes the message of the second.
        if (poll == 1) CLoginWaitDialog::PostResult(-2, -2, 10050);
    };
    // No client may exist beforehand, or the one found after the run would not prove that the
    // dialog made it.
    ASSERT_EQ(GAMECLIENT, nullptr);
    platform::ReportCapture reports;
    EXPECT_FALSE(Run());
    EXPECT_EQ(m_View.messages, std::vector<std::string>{"The network subsystem has failed."});
    // The second Login still calls Connect; the stored error is told after that, in place of the
    // wait.
    EXPECT_EQ(m_Server.logins.size(), 2u);
    EXPECT_EQ(m_View.opened, 1) << "the second Login reports the error instead of waiting";
    ASSERT_NE(GAMECLIENT, nullptr) << "a new network client";
    // The new client belongs to the game context and would outlive this test, so it is dropped
    // here.
    OrvoGameContext().Drop<CGameClient>();
    EXPECT_EQ(GAMECLIENT, nullptr);
    int32_t code = 0;
    EXPECT_FALSE(CLoginWaitDialog::TakeSocketError(code)) << "told once";
}

TEST_F(LoginModel, TheAccountAndPasswordFromOutsideFillAndLockTheFields) {
    m_Params.m_CommandLine = "/L: /N:kim";
    m_Setup.m_Password = u"secret";
    auto dialog = Make();
    ASSERT_TRUE(dialog->Init(m_View));
    EXPECT_FALSE(dialog->Form().m_bAccountEnabled);
    EXPECT_FALSE(dialog->Form().m_bPasswordEnabled);
    EXPECT_FALSE(dialog->Form().m_bLinksShown);
    EXPECT_TRUE(dialog->Form().m_bFocusOnResolution);
    m_Server.loginResult = -1;
    // Typed over the locked field on purpose: the log-in must still use kim from the command line.
    dialog->Form().m_strAccount = u"other";
    EXPECT_FALSE(dialog->OnLogin(m_View));
    EXPECT_EQ(m_Server.logins, std::vector<std::string>{"kim/secret@10.0.0.1:9001"});
    EXPECT_EQ(dialog->Form().m_strPassword, u"secret") << "a password from outside is not cleared";

    // A command line that fails to parse is ignored as a whole: the fields are open again, and the
    // password from m_Setup, still "secret", is not filled in.
    m_Params.m_CommandLine = "/N:kim /Q:x";
    auto refused = Make();
    ASSERT_TRUE(refused->Init(m_View));
    EXPECT_TRUE(refused->Form().m_bAccountEnabled);
    EXPECT_EQ(refused->Form().m_strPassword, u"");
}

}  // namespace
