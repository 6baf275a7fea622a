#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include "LauncherTestSupport.h"
#include "launcher/QuitSignal.h"
#include "launcher/UpdateDlg.h"
#include "platform/Clock.h"
#include "platform/NamedObject.h"
#include "platform/Report.h"
#include "platform/SettingsStore.h"

namespace {

using launcher_test::HttpServer;
using launcher_test::MakeZip;
using launcher_test::Md5Hex;
using orvotest::TempFolder;

// Scripted answers; every question is recorded.
class ScriptedView : public CUpdateDlgView {
public:
    struct Question {
        std::string caption, text;
        int buttons;
    };
    int m_nAnswer = ANSWER_NO;
    bool m_bWeb = false;
    bool m_bWindow = false;  // whether a user sees the dialog
    bool HasWindow() const override { return m_bWindow; }
    int Ask(const std::string& caption, const std::string& text, int buttons) override {
        std::lock_guard<std::mutex> g(m_mutex);
        m_vecQuestions.push_back({caption, text, buttons});
        return buttons == BUTTONS_OK ? ANSWER_OK : m_nAnswer;
    }
    bool AskDownloadFromWeb() override {
        std::lock_guard<std::mutex> g(m_mutex);
        ++m_nWebQuestions;
        return m_bWeb;
    }
    void OpenAddress(const std::string& address) override {
        std::lock_guard<std::mutex> g(m_mutex);
        m_vecOpened.push_back(address);
    }
    std::vector<Question> Questions() {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_vecQuestions;
    }
    std::mutex m_mutex;
    std::vector<Question> m_vecQuestions;
    std::vector<std::string> m_vecOpened;
    int m_nWebQuestions = 0;
};

std::string FileEntry(const std::string& path, const std::string& content, size_t size = std::string::npos) {
    return "<File Path='" + path + "' Md5='" + Md5Hex(content) + "' Size='" +
           std::to_string(size == std::string::npos ? content.size() : size) + "'/>";
}

class UpdateDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string port = std::to_string(m_server.Port());
        m_root.Write("launch.conf",
                     "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='" +
                         port + "'/></UpdateConfiguration>");
        ServeServerConfig("");
    }
    void TearDown() override { CQuitSignal::Clear(); }
    void ServeServerConfig(const std::string& extra) {
        m_server.Put("/up/launch.conf",
                     "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/files/' "
                     "Port='" +
                         std::to_string(m_server.Port()) + "'/>" + extra + "</UpdateConfiguration>");
    }
    void ServeList(const std::string& body) {
        m_server.Put("/files/filelist.zip",
                     MakeZip(m_scratch, {{"filelist.xml", "<List Version='3.1'>" + body + "</List>"}}));
    }
    void SetAutoPlay(bool on) { m_user.SetNumber("Software/HALM/RZK/AutoPlay", on ? 1 : 0); }

    // Retries, the pauses after failures and the detection's pauses pass at once.
    platform::FakeClock m_clock;
    platform::ScopedSystemClock m_useClock{m_clock};
    TempFolder m_root;
    TempFolder m_scratch;
    HttpServer m_server;
    ScriptedView m_view;
    platform::SettingsStore m_user{m_root / "config/user.conf"};
};

TEST_F(UpdateDlgTest, AnUpdateWithAutoPlayClosesByItselfShowingEveryStep) {
    ServeList(FileEntry("a.txt", "alpha") + FileEntry("b/c.txt", "gamma!"));
    m_server.Put("/files/a.txt", "alpha");
    m_server.Put("/files/b/c.txt", "gamma!");
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    EXPECT_EQ(dialog.GetControl(IDC_STATUS).m_strText, "Collecting update information from server ...");
    EXPECT_FALSE(dialog.GetControl(IDC_PLAY).m_bEnabled);
    EXPECT_EQ(dialog.RunModal(), RESULT_OK);

    EXPECT_EQ(m_root.Read("b/c.txt"), "gamma!");
    EXPECT_TRUE(dialog.GetControl(IDC_PLAY).m_bEnabled);
    EXPECT_EQ(dialog.GetTitle(), "Quillomar [ Version - 3.1 ]");
    EXPECT_EQ(dialog.GetControl(IDC_STATUS).m_strText,
              "The update is finished, please click \"Play\" to start the game.");
    EXPECT_EQ(dialog.GetControl(IDC_OVERALL_BAR).m_nValue, 1000);
    EXPECT_EQ(dialog.GetControl(IDC_OVERALL_PERCENT).m_strText, "100%");
    EXPECT_EQ(dialog.GetControl(IDC_FILE_PERCENT).m_strText, "100%");
    EXPECT_EQ(dialog.GetControl(IDC_FILES).m_strText, "2/2");
    EXPECT_EQ(dialog.GetControl(IDC_MEGABYTES).m_strText, "0.00/0.00 MB");
    EXPECT_EQ(dialog.GetControl(IDC_LEFT_HEADING).m_strText, "Download Completed");
    EXPECT_EQ(dialog.GetControl(IDC_RIGHT_HEADING).m_strText, "Update Completed");
    EXPECT_TRUE(dialog.IsFileRowShown());
    EXPECT_TRUE(dialog.GetControl(IDC_FILE_BAR).m_bVisible);
    EXPECT_FALSE(dialog.IsSelfUpdate());
    EXPECT_TRUE(m_view.Questions().empty());
    uint32_t autoPlay = 0;
    EXPECT_EQ(m_user.GetNumber("Software/HALM/RZK/AutoPlay", autoPlay), platform::SettingStatus::Ok);
    EXPECT_EQ(autoPlay, 1u);
}

TEST_F(UpdateDlgTest, NothingToDoWaitsForPlayWhenAutoPlayIsOff) {
    ServeList("");
    SetAutoPlay(false);
    m_view.m_bWindow = true;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    std::atomic<bool> clicked{false};
    std::thread user([&] {
        // Bounded: waits for Play to be enabled and the detection to be over, then clicks Play.
        for (int i = 0; i < 6000 && !(dialog.GetControl(IDC_PLAY).m_bEnabled &&
                                      (dialog.GetControl(IDC_VERDICT_MET).m_bVisible ||
                                       dialog.GetControl(IDC_VERDICT_NOT_MET).m_bVisible));
             ++i) {
            platform::MonotonicClock().SleepMicroseconds(10000);  // real time: the dialog's threads run
        }
        clicked = true;
        dialog.PostCommand(IDC_PLAY);
    });
    EXPECT_EQ(dialog.RunModal(), RESULT_OK);
    user.join();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(dialog.GetControl(IDC_FILES).m_strText, "Has no update");
    EXPECT_EQ(dialog.GetControl(IDC_MEGABYTES).m_strText, "Has no update");
    EXPECT_EQ(dialog.GetControl(IDC_LEFT_HEADING).m_strText, "Download Completed");
    EXPECT_FALSE(dialog.IsFileRowShown());
    // Detection ran beside the update: each item has its text and the verdict is shown; without
    // a "Detect" element the network is not probed.
    EXPECT_EQ(dialog.GetControl(IDC_DETECT_NETWORK).m_strText, "Not checked");
    EXPECT_NE(dialog.GetControl(IDC_VERDICT_NOT_MET).m_bVisible,
              dialog.GetControl(IDC_VERDICT_MET).m_bVisible);
}

// Without a window nobody can click Play: a finished update plays as with Auto Play, says so,
// and leaves the stored Auto Play as it was.
TEST_F(UpdateDlgTest, WithoutAWindowAFinishedUpdatePlaysEvenWithAutoPlayOff) {
    ServeList("");
    SetAutoPlay(false);
    platform::ReportCapture reports;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    std::atomic<bool> ended{false};
    std::thread watchdog([&] {
        // Bounded: a dialog that waits for a click is ended after a while, so the test fails.
        for (int i = 0; i < 2000 && !ended; ++i) platform::MonotonicClock().SleepMicroseconds(10000);
        if (!ended) dialog.PostCommand(IDC_EXIT);
    });
    m_view.m_nAnswer = ANSWER_YES;  // to the watchdog's Exit only
    const int result = dialog.RunModal();
    ended = true;
    watchdog.join();
    EXPECT_EQ(result, RESULT_OK);
    EXPECT_TRUE(m_view.Questions().empty());
    bool told = false;
    for (const std::string& line : reports.ConsoleTexts())
        told = told || line.find("without a window nobody can click \"Play\"") != std::string::npos;
    EXPECT_TRUE(told);
    uint32_t autoPlay = 1;
    EXPECT_EQ(m_user.GetNumber("Software/HALM/RZK/AutoPlay", autoPlay), platform::SettingStatus::Ok);
    EXPECT_EQ(autoPlay, 0u);
}

TEST_F(UpdateDlgTest, ExitAsksFirst) {
    ServeList("");
    SetAutoPlay(false);
    m_view.m_nAnswer = ANSWER_YES;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    dialog.PostCommand(IDC_PLAY);  // still disabled: ignored
    dialog.PostCommand(IDC_EXIT);
    EXPECT_EQ(dialog.RunModal(), RESULT_CANCEL);
    const auto questions = m_view.Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "Quit the update program?");
}

TEST_F(UpdateDlgTest, ALargeUpdateOffersTheFullClient) {
    ServeList(FileEntry("huge.bin", "x", 0xC800001));
    ServeServerConfig("<Download Url='http://full.test/client'/>");
    m_view.m_bWeb = true;
    {
        CUpdater updater(m_root.Path());
        CUpdateDlg dialog("", &updater, &m_view, &m_user);
        EXPECT_EQ(dialog.RunModal(), RESULT_CANCEL);
        EXPECT_EQ(m_view.m_nWebQuestions, 1);
        EXPECT_EQ(m_view.m_vecOpened, (std::vector<std::string>{"http://full.test/client"}));
        EXPECT_EQ(m_server.Requests("/files/huge.bin"), 0);
    }
    // Without an address nothing is offered; the download goes on (and fails here, asked once).
    ServeServerConfig("");
    m_view.m_nAnswer = ANSWER_NO;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    EXPECT_EQ(dialog.RunModal(), RESULT_CANCEL);
    EXPECT_EQ(m_view.m_nWebQuestions, 1);
    EXPECT_GT(m_server.Requests("/files/huge.bin"), 0);
}

TEST_F(UpdateDlgTest, SevenFailuresOfOneFileAskOnce) {
    ServeList(FileEntry("missing.txt", "never served"));
    m_view.m_nAnswer = ANSWER_NO;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    EXPECT_EQ(dialog.RunModal(), RESULT_CANCEL);
    const auto questions = m_view.Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].caption, "Error");
    EXPECT_EQ(questions[0].text,
              "Error (404) happens while downloading file 'missing.txt'. Do you want to keep on download?\n"
              "The server answered \"404 Not Found\".");
    EXPECT_EQ(m_server.Requests("/files/missing.txt"), 7);
}

// A server that has the plain file list and no zipped one says so with its 404: the zipped list
// is asked for once and the plain one used at once, with no question, whatever the user would
// answer (without a window No, in one Yes).
TEST_F(UpdateDlgTest, AServerWithOnlyThePlainFileListIsUsedAtOnce) {
    m_server.Put("/files/filelist.xml", "<List Version='2'>" + FileEntry("a.txt", "alpha") + "</List>");
    m_server.Put("/files/a.txt", "alpha");
    const std::pair<int, bool> users[] = {{ANSWER_NO, false}, {ANSWER_YES, true}};
    int run = 0;
    for (const auto& [answer, window] : users) {
        SCOPED_TRACE(window ? "in a window" : "without a window");
        ++run;
        ScriptedView view;
        view.m_nAnswer = answer;
        view.m_bWindow = window;
        CUpdater updater(m_root.Path());
        CUpdateDlg dialog("", &updater, &view, &m_user);
        ASSERT_EQ(dialog.RunModal(), RESULT_OK);
        EXPECT_TRUE(view.Questions().empty());
        EXPECT_EQ(m_server.Requests("/files/filelist.zip"), run);
        EXPECT_EQ(m_server.Requests("/files/filelist.xml"), run);
        EXPECT_EQ(m_root.Read("a.txt"), "alpha");
        EXPECT_EQ(dialog.GetTitle(), "Quillomar [ Version - 2 ]");
    }
}
TEST_F(UpdateDlgTest, TheNewsBoardIsFetchedWhenItsVersionChanged) {
    const std::string port = std::to_string(m_server.Port());
    ServeServerConfig(
        "<Board Host='127.0.0.1' RemotePath='/board/' LocalPath='news/' File='index.xml' Port='" + port +
        "'/>");
    ServeList("");
    const std::string index =
        "<Board ver='5'><Data context='today.html'/><Data context='../escape.html'/></Board>";
    m_server.Put("/board/index.xml", index);
    m_server.Put("/board/today.html", "<p>news</p>");
    m_root.Write("news/index.xml", "<Board ver='4'/>");
    m_root.Write("news/stale.html", "old");
    {
        CUpdater updater(m_root.Path());
        CUpdateDlg dialog("", &updater, &m_view, &m_user);
        EXPECT_EQ(dialog.RunModal(), RESULT_OK);
        EXPECT_EQ(dialog.GetNews(), (std::vector<std::string>{"news"}));  // read once it was written
        // The board's file is one of the files; its index, written after it, is not counted.
        EXPECT_EQ(dialog.GetControl(IDC_FILES).m_strText, "1/1");
        EXPECT_EQ(dialog.GetControl(IDC_OVERALL_BAR).m_nValue, 1000);
    }
    EXPECT_EQ(m_root.Read("news/today.html"), "<p>news</p>");
    EXPECT_EQ(m_root.Read("news/index.xml"), index);
    EXPECT_FALSE(m_root.Exists("news/stale.html"));
    EXPECT_FALSE(m_root.Exists("escape.html"));
    EXPECT_EQ(m_server.Requests("/board/today.html"), 1);

    // The same version again: nothing is fetched but the index, and the news is the local copy.
    m_root.Write("news/today.html", "<p>local news</p>");
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    EXPECT_EQ(dialog.RunModal(), RESULT_OK);
    EXPECT_EQ(dialog.GetNews(), (std::vector<std::string>{"local news"}));
    EXPECT_EQ(m_server.Requests("/board/today.html"), 1);
    EXPECT_EQ(m_server.Requests("/board/index.xml"), 2);
}

// Each configuration problem ends the dialog with its message, and a malformed document's
// message says which document and what is wrong with it.
// A board's index is written only once its files arrived: a run that fetches only the launcher
// drops the board's downloads, so the next run fetches the board again.
TEST_F(UpdateDlgTest, ABoardIsCurrentOnlyOnceItsFilesArrived) {
    const std::string port = std::to_string(m_server.Port());
    ServeServerConfig(
        "<Board Host='127.0.0.1' RemotePath='/board/' LocalPath='news/' File='index.xml' Port='" + port +
        "'/>");
    const std::string index = "<Board ver='5'><Data context='today.html'/></Board>";
    m_server.Put("/board/index.xml", index);
    m_server.Put("/board/today.html", "<p>news</p>");
    m_root.Write("news/index.xml", "<Board ver='4'/>");
    m_root.Write("launch", "launcher v1");
    const std::string fresh = launcher_test::LauncherScript("2");
    ServeList("<Update Path='launch' Md5='" + Md5Hex(fresh) + "' Size='" + std::to_string(fresh.size()) +
              "'/>");
    m_server.Put("/files/launch", fresh);
    {
        CUpdater updater(m_root.Path());
        CUpdateDlg dialog("", &updater, &m_view, &m_user);
        EXPECT_EQ(dialog.RunModal(), RESULT_OK);
        EXPECT_TRUE(dialog.IsSelfUpdate());
        EXPECT_EQ(dialog.GetControl(IDC_FILES).m_strText, "1/1");
    }
    EXPECT_EQ(m_root.Read("launch"), fresh);
    EXPECT_EQ(m_server.Requests("/board/today.html"), 0);
    EXPECT_FALSE(m_root.Exists("news/index.xml"));

    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    EXPECT_EQ(dialog.RunModal(), RESULT_OK);
    EXPECT_FALSE(dialog.IsSelfUpdate());
    EXPECT_EQ(m_root.Read("news/today.html"), "<p>news</p>");
    EXPECT_EQ(m_root.Read("news/index.xml"), index);
    EXPECT_EQ(dialog.GetNews(), (std::vector<std::string>{"news"}));
}

// A board whose folder lies behind a symbolic link is neither cleaned up nor written there.
TEST_F(UpdateDlgTest, ABoardBehindALinkTouchesNothingOutside) {
    TempFolder outside;
    outside.Write("news/keep.html", "<p>the user's page</p>");
    ASSERT_EQ(::symlink(outside.Path().c_str(), (m_root / "linked").c_str()), 0);
    ServeServerConfig(
        "<Board Host='127.0.0.1' RemotePath='/board/' LocalPath='linked/news/' File='index.xml' "
        "Port='" +
        std::to_string(m_server.Port()) + "'/>");
    m_server.Put("/board/index.xml", "<Board ver='5'><Data context='today.html'/></Board>");
    m_server.Put("/board/today.html", "<p>news</p>");
    ServeList("");
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    EXPECT_EQ(dialog.RunModal(), RESULT_CANCEL);  // the write is reported, and Cancel chosen
    EXPECT_EQ(outside.Read("news/keep.html"), "<p>the user's page</p>");
    EXPECT_FALSE(outside.Exists("news/today.html"));
    EXPECT_FALSE(outside.Exists("news/index.xml"));
    const auto questions = m_view.Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text.substr(0, questions[0].text.find('\n')),
              "Error (" + std::to_string(ELOOP) + ") happens while updating file 'linked/news/today.html'.");
}

// A quit signal ends the dialog as Exit does, without asking, and stops the engine.
TEST_F(UpdateDlgTest, AQuitSignalEndsTheDialogWithoutAsking) {
    ServeList("");
    SetAutoPlay(false);
    m_view.m_bWindow = true;  // so the dialog would wait for Play
    CQuitSignal::Install();
    CQuitSignal::CListening listening;
    CUpdater updater(m_root.Path());
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    std::thread user([&] {
        for (int i = 0; i < 6000 && !dialog.GetControl(IDC_PLAY).m_bEnabled; ++i)
            platform::MonotonicClock().SleepMicroseconds(10000);
        std::raise(SIGTERM);
    });
    const int result = dialog.RunModal();
    user.join();
    EXPECT_EQ(CQuitSignal::GetRequest(), SIGTERM);
    CQuitSignal::Clear();
    EXPECT_EQ(result, RESULT_CANCEL);
    EXPECT_TRUE(m_view.Questions().empty());
    EXPECT_TRUE(updater.IsStopped());
}

TEST_F(UpdateDlgTest, ConfigurationProblemsEndTheDialog) {
    const std::string local =
        "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='" +
        std::to_string(m_server.Port()) + "'/></UpdateConfiguration>";
    struct Case {
        const char* config;  // null: no local configuration
        std::string list;    // the server's file list
        std::string message;
    };
    const std::string reading = "Error happens while reading Config file.\n";
    const Case cases[] = {
        {nullptr, "", "Can not find update information."},
        {"<UpdateConfiguration/>", "", "Can not find update information."},
        {"<Broken", "", reading + "The local launch.conf: the configuration cannot be parsed."},
        {"", "<List><File Path='a.txt'", reading + "The server's file list: the file list cannot be parsed."},
        {"", "<List><File Path='a.txt' Md5='12' Size='1'/></List>",
         reading + "The server's file list: a digest that is not 32 hexadecimal digits: a.txt."},
        {"", "<List>" + FileEntry("../a.txt", "a") + "</List>",
         reading + "The server's file list: a path outside the installation: ../a.txt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.config == nullptr) {
            std::filesystem::remove(m_root / "launch.conf");
        } else {
            m_root.Write("launch.conf", *c.config != '\0' ? std::string(c.config) : local);
        }
        ServeList("");
        if (!c.list.empty())
            m_server.Put("/files/filelist.zip", MakeZip(m_scratch, {{"filelist.xml", c.list}}));
        ScriptedView view;
        CUpdater updater(m_root.Path());
        CUpdateDlg dialog("", &updater, &view, &m_user);
        EXPECT_EQ(dialog.RunModal(), RESULT_CANCEL);
        const auto questions = view.Questions();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, c.message);
    }
}

// A server that accepts and stays silent: the status names what is waited for, and the object
// is asked about once its wait limit is spent, not after seven tries of a minute each.
TEST_F(UpdateDlgTest, ASilentServerIsNamedAndAskedAboutWhenItsLimitIsSpent) {
    launcher_test::SilentServer silent;
    m_server.Put("/up/launch.conf",
                 "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/files/' Port='" +
                     std::to_string(silent.Port()) + "'/></UpdateConfiguration>");
    m_view.m_nAnswer = ANSWER_NO;
    CUpdater updater(m_root.Path());
    updater.SetWaitLimit(400);
    CUpdateDlg dialog("", &updater, &m_view, &m_user);
    EXPECT_EQ(dialog.RunModal(), RESULT_CANCEL);
    const auto questions = m_view.Questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(
        questions[0].text,
        "Error (10028) happens while downloading file 'filelist.zip'. Do you want to keep on download?\n"
        "The server sent nothing for 0.4 s.");
    EXPECT_EQ(dialog.GetControl(IDC_STATUS).m_strText,
              "Waiting for 127.0.0.1:" + std::to_string(silent.Port()) +
                  " to send /files/filelist.zip (at most 1 s) ...");
    // One try of the zipped list; the plain list may have begun before the stop reached it.
    EXPECT_LE(silent.Connections(), 2);
}

}  // namespace
