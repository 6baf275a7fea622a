#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>

#include "Archive/OrvoPacket.h"
#include "LauncherTestSupport.h"
#include "launcher/Updater.h"
#include "platform/Clock.h"

namespace {

using launcher_test::HttpServer;
using launcher_test::MakeZip;
using launcher_test::Md5;
using launcher_test::Md5Hex;
using orvotest::TempFolder;

// Records every event; answers through a test's function (0 by default). The run is over at
// event 23, at a configuration error, or when the answer to a failed transfer gives up.
class Recorder : public CUpdateListener {
public:
    std::function<int(const CUpdateEvent&)> m_answer;

    int Notify(const CUpdateEvent& e) override {
        const int answer = m_answer ? m_answer(e) : 0;
        const int event = UpdateEventId(e);
        std::lock_guard<std::mutex> g(m_mutex);
        m_vecEvents.push_back(event);
        if (const auto* queued = std::get_if<CQueuedArgs>(&e)) m_Queued = *queued;
        const auto* failed = std::get_if<CDownloadFailArgs>(&e);
        if (failed != nullptr) m_vecFailures.push_back(*failed);
        if (const auto* write = std::get_if<CWriteFailArgs>(&e)) m_vecWriteFailures.push_back(*write);
        if (std::holds_alternative<CSelfUpdateArgs>(e)) m_bSelfUpdate = true;
        // Giving up the zipped list only leads to the plain one.
        const bool givenUp = failed != nullptr && answer != 0 && failed->m_strName != "filelist.zip";
        if (event == 23 || event == 25 || givenUp || (event == 12 && answer != 0) ||
            (event == 21 && answer != 0)) {
            m_bDone = true;
            m_cv.notify_all();
        }
        return answer;
    }
    // Bounded wait for the end of the run (a safety net, not a measurement).
    bool WaitDone() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(60), [this] { return m_bDone; });
    }
    std::vector<int> Events() {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_vecEvents;
    }
    bool Saw(int event) {
        const std::vector<int> e = Events();
        return std::find(e.begin(), e.end(), event) != e.end();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<int> m_vecEvents;
    std::vector<CFailArgs> m_vecFailures;
    std::vector<CFailArgs> m_vecWriteFailures;
    CQueuedArgs m_Queued{0, 0};
    bool m_bSelfUpdate = false;
    bool m_bDone = false;
};

std::string FileEntry(const std::string& path, const std::string& content, const char* tag = "File") {
    return std::string("<") + tag + " Path='" + path + "' Md5='" + Md5Hex(content) + "' Size='" +
           std::to_string(content.size()) + "'/>";
}

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.Write("launch.conf",
                     "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='" +
                         std::to_string(m_server.Port()) + "'/></UpdateConfiguration>");
        m_server.Put("/up/launch.conf",
                     "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' "
                     "Path='/files/' Port='" +
                         std::to_string(m_server.Port()) + "'/></UpdateConfiguration>");
    }
    void ServeList(const std::string& list, bool zipped = true) {
        if (zipped) {
            m_server.Put("/files/filelist.zip", MakeZip(m_scratch, {{"filelist.xml", list}}));
        } else {
            m_server.Put("/files/filelist.xml", list);
        }
    }
    void Serve(const std::string& path, const std::string& content) {
        m_server.Put("/files/" + path, content);
    }

    // One run of the engine up to its end; false when it did not end.
    bool Run(Recorder& recorder) {
        CUpdater updater(m_root.Path());
        updater.AddSizeOnlyPrefix("resource");
        updater.AddExceptionPrefix("resource/language");
        updater.SetListener(&recorder);
        if (m_nWaitLimitMs > 0) updater.SetWaitLimit(m_nWaitLimitMs);
        if (m_nProgramCheckMs > 0) updater.SetProgramCheckMs(m_nProgramCheckMs);
        if (!updater.Start("launch.conf", nullptr, "")) return false;
        const bool done = recorder.WaitDone();
        updater.Stop();
        return done;
    }

    void ConfigureServers(uint16_t configPort, uint16_t filesPort) {
        m_root.Write("launch.conf",
                     "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='" +
                         std::to_string(configPort) + "'/></UpdateConfiguration>");
        m_server.Put("/up/launch.conf",
                     "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' "
                     "Path='/files/' Port='" +
                         std::to_string(filesPort) + "'/></UpdateConfiguration>");
    }

    platform::FakeClock m_clock;  // the pauses between retries pass at once
    platform::ScopedSystemClock m_useClock{m_clock};
    int64_t m_nWaitLimitMs = 0;  // the engine\'s default unless set
    int m_nProgramCheckMs = 0;   // likewise
    TempFolder m_root;
    TempFolder m_scratch;
    HttpServer m_server;
};

TEST_F(UpdaterTest, PatchesLooseFilesAndPacksThenFindsNothingToDo) {
    // The installation before: a stale loose file, a pack with one current and one dropped entry.
    m_root.Write("data/readme.txt", "old text");
    m_root.Write("resource/big.dat", std::string(10, 'r'));  // right size: current by size only
    m_root.Write("resource/language/en.txt", "stale");       // checked by digest all the same
    {
        CPackFile pack;
        ASSERT_TRUE(pack.Create(m_root / "data/gui.ovp"));
        uint8_t d[16];
        Md5("alpha", d);
        ASSERT_TRUE(pack.WriteEntry("alpha", 5, d, "a.png"));
        Md5("dropped", d);
        ASSERT_TRUE(pack.WriteEntry("dropped", 7, d, "old.png"));
    }
    m_root.Write("data/gui/leftover.png", "folder replaced by its pack");
    const std::string beta(3000, 'b');
    ServeList("<List Version='2.0'>" + FileEntry("data/readme.txt", "new text") +
              FileEntry("resource/big.dat", "0123456789") + FileEntry("resource/language/en.txt", "fresh") +
              "<Pack Name='data/gui'>" + FileEntry("data/gui/a.png", "alpha") +
              FileEntry("data/gui/b.png", beta) + "</Pack>" + FileEntry("empty.bin", "") + "</List>");
    Serve("data/readme.txt", "new text");
    Serve("resource/language/en.txt", "fresh");
    Serve("data/gui/b.png", beta);
    Serve("empty.bin", "");

    Recorder first;
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(m_root.Read("data/readme.txt"), "new text");
    EXPECT_EQ(m_root.Read("resource/language/en.txt"), "fresh");
    EXPECT_EQ(m_root.Read("resource/big.dat"), std::string(10, 'r'));
    EXPECT_TRUE(m_root.Exists("empty.bin"));
    EXPECT_FALSE(m_root.Exists("data/gui"));  // the pack's folder of loose files went
    EXPECT_EQ(first.m_Queued.m_nFiles, 4u);
    EXPECT_EQ(first.m_Queued.m_nBytes, 8u + 5u + 3000u);
    EXPECT_EQ(m_server.Requests("/files/data/gui/a.png"), 0);
    EXPECT_EQ(m_server.Requests("/files/resource/big.dat"), 0);
    EXPECT_TRUE(first.m_vecFailures.empty());
    const std::vector<int> events = first.Events();
    auto at = [&](int e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
    EXPECT_EQ(events.front(), 5);
    EXPECT_LT(at(6), at(8));
    EXPECT_LT(at(8), at(10));
    EXPECT_LT(at(10), at(11));
    EXPECT_LT(at(12), at(13));
    EXPECT_LT(at(13), at(15));
    EXPECT_LT(at(15), at(14));
    EXPECT_EQ(events.back(), 23);

    OrvoPacket pack{OrvoString((m_root / "data/gui.ovp").c_str())};
    ASSERT_TRUE(pack.IsValid());
    EXPECT_EQ(pack.GetEntryCount(), 2u);  // old.png removed
    OrvoPackFindData found;
    OrvoHandle* find = pack.FindFirst(found, "b.png");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(found.m_Entry.m_nSize, 3000u);
    pack.FindClose(find);

    // A zero-byte loose file is never current, so the second run fetches just that one.
    Recorder second;
    ASSERT_TRUE(Run(second));
    EXPECT_EQ(second.m_Queued.m_nFiles, 1u);
    EXPECT_EQ(second.m_Queued.m_nBytes, 0u);
    EXPECT_EQ(m_server.Requests("/files/data/readme.txt"), 1);
    EXPECT_EQ(m_server.Requests("/files/data/gui/b.png"), 1);
    EXPECT_TRUE(second.Saw(13) && second.Saw(14) && second.Saw(23));
}

// A download that does not match its listed size and digest never replaces anything.
TEST_F(UpdaterTest, DownloadsThatFailTheirCheckAreNotWritten) {
    struct Case {
        const char* label;
        std::string served;
        long announced;
    };
    const std::string good = "the real content";
    const Case cases[] = {
        {"same size, other bytes", "THE REAL CONTENT", -1},
        {"longer than listed", good + "!", -1},
        {"server closes before the announced length", good.substr(0, 5), long(good.size())},
        {"announces far more than listed", good, 1000000000L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_root.Write("data/file.txt", "old");
        {
            CPackFile pack;
            ASSERT_TRUE(pack.Create(m_root / "p.ovp"));
        }
        ServeList("<List>" + FileEntry("data/file.txt", good) + "<Pack Name='p'>" +
                  FileEntry("p/e.txt", good) + "</Pack></List>");
        m_server.Put("/files/data/file.txt", c.served, c.announced);
        m_server.Put("/files/p/e.txt", c.served, c.announced);
        Recorder recorder;
        int failures = 0;
        recorder.m_answer = [&failures](const CUpdateEvent& event) {
            return std::holds_alternative<CDownloadFailArgs>(event) && ++failures >= 2 ? 1 : 0;
        };
        ASSERT_TRUE(Run(recorder));
        ASSERT_GE(recorder.m_vecFailures.size(), 2u);
        EXPECT_EQ(recorder.m_vecFailures[0].m_strName, "data/file.txt");
        EXPECT_EQ(m_root.Read("data/file.txt"), "old");
        EXPECT_FALSE(m_root.Exists("data/file.txt.part"));
        EXPECT_FALSE(recorder.Saw(22));
    }
}

TEST_F(UpdaterTest, BadFileListsAreReportedAndInstallNothing) {
    TempFolder outside;
    const std::string escape =
        "../" + std::filesystem::path(outside.Path()).filename().string() + "/evil.txt";
    struct Case {
        const char* label;
        std::function<void()> serve;
    };
    const Case cases[] = {
        {"path leaving the installation",
         [&] {
             ServeList("<List>" + FileEntry(escape, "evil") + FileEntry("ok.txt", "ok") + "</List>");
             Serve(escape, "evil");
             Serve("ok.txt", "ok");
         }},
        {"absolute path",
         [&] { ServeList("<List>" + FileEntry(outside.Path() + "/evil.txt", "evil") + "</List>"); }},
        {"corrupt zip", [&] { m_server.Put("/files/filelist.zip", "PK\x03\x04 this is not an archive"); }},
        {"zip without the member",
         [&] {
             m_server.Put("/files/filelist.zip", MakeZip(m_scratch, {{"other.xml", "x"}}));
         }},
        {"malformed xml", [&] { ServeList("<List><File Path='ok.txt'", false); }},
        {"lying size attribute",
         [&] { ServeList("<List><File Path='ok.txt' Md5='" + Md5Hex("ok") + "' Size='-7'/></List>"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_server.Remove("/files/filelist.zip");
        m_server.Remove("/files/filelist.xml");
        c.serve();
        Recorder recorder;
        // A list that is not there is given up at once; without the zip the plain list is tried.
        recorder.m_answer = [](const CUpdateEvent& event) {
            return std::holds_alternative<CDownloadFailArgs>(event) ? 1 : 0;
        };
        ASSERT_TRUE(Run(recorder));
        EXPECT_TRUE(recorder.Saw(25));
        EXPECT_FALSE(recorder.Saw(13));
        EXPECT_FALSE(m_root.Exists("ok.txt"));
        EXPECT_FALSE(outside.Exists("evil.txt"));
    }
}

TEST_F(UpdaterTest, AnOutdatedLauncherIsTheOnlyFileFetched) {
    m_root.Write("launch", "old launcher");
    ::chmod((m_root / "launch").c_str(), 0755);
    const std::string fresh = launcher_test::LauncherScript("2.0");
    ServeList("<List>" + FileEntry("launch", fresh, "Update") + FileEntry("data/x.txt", "x") + "</List>");
    Serve("launch", fresh);
    Serve("data/x.txt", "x");
    Recorder recorder;
    ASSERT_TRUE(Run(recorder));
    EXPECT_TRUE(recorder.m_bSelfUpdate);
    EXPECT_EQ(recorder.m_Queued.m_nFiles, 1u);
    EXPECT_EQ(recorder.m_Queued.m_nBytes, fresh.size());
    EXPECT_EQ(m_root.Read("launch"), fresh);
    struct stat st;
    ASSERT_EQ(::stat((m_root / "launch").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);  // still a program
    EXPECT_FALSE(m_root.Exists("data/x.txt"));
    EXPECT_EQ(m_server.Requests("/files/data/x.txt"), 0);
    // The program it replaced is kept beside it, until the new one runs.
    EXPECT_EQ(m_root.Read("launch.old"), "old launcher");
    EXPECT_FALSE(m_root.Exists("launch.new"));
}

// A new launcher that does not run here (a file that is no program, or a program that fails or
// is another one), though its digest is the list's, is never put in place: the installed one
// stays as it was, the failed write says why, and nothing is left beside it.
TEST_F(UpdaterTest, ANewLauncherThatDoesNotRunIsNeverPutInPlace) {
    struct Case {
        const char* label;
        std::string fresh;
        const char* reason;
        int checkMs;  // how long it may take to answer; 0: the engine's own time
    };
    const Case cases[] = {
        {"no program", "<html>not found</html>\n", "It cannot be started", 0},
        {"a program that fails", "#!/bin/sh\nexit 3\n", "It ended with status 3", 0},
        {"another program", "#!/bin/sh\necho 'orvo_server 1.0.0'\n", "It answered \"orvo_server 1.0.0\"", 0},
        {"a program that says nothing", "#!/bin/sh\n", "It said nothing", 0},
        {"a program that never answers", "#!/bin/sh\nsleep 600 &\nexec sleep 600\n",
         "It gave no answer within 1 s", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_nProgramCheckMs = c.checkMs;
        m_root.Write("launch", "old launcher");
        ::chmod((m_root / "launch").c_str(), 0755);
        ServeList("<List>" + FileEntry("launch", c.fresh, "Update") + "</List>");
        Serve("launch", c.fresh);
        Recorder recorder;
        recorder.m_answer = [](const CUpdateEvent& event) {
            return std::holds_alternative<CWriteFailArgs>(event) ? 1 : 0;
        };
        ASSERT_TRUE(Run(recorder));
        ASSERT_EQ(recorder.m_vecWriteFailures.size(), 1u);
        const CFailArgs& failure = recorder.m_vecWriteFailures[0];
        EXPECT_EQ(failure.m_strName, "launch");
        EXPECT_EQ(failure.m_nError, UPDATE_ERROR_PROGRAM);
        EXPECT_EQ(failure.m_strReason.rfind(c.reason, 0), 0u) << failure.m_strReason;
        EXPECT_NE(failure.m_strReason.find("the launcher installed is kept"), std::string::npos);
        EXPECT_FALSE(recorder.Saw(22));
        EXPECT_EQ(m_root.Read("launch"), "old launcher");
        EXPECT_FALSE(m_root.Exists("launch.new"));
        EXPECT_FALSE(m_root.Exists("launch.old"));
    }
}

// After a self-update the launcher from before it can be put back, once.
TEST_F(UpdaterTest, TheKeptLauncherCanBePutBack) {
    m_root.Write("launch", "old launcher");
    ::chmod((m_root / "launch").c_str(), 0755);
    const std::string fresh = launcher_test::LauncherScript("2.0");
    ServeList("<List>" + FileEntry("launch", fresh, "Update") + "</List>");
    Serve("launch", fresh);
    CUpdater updater(m_root.Path());
    Recorder recorder;
    updater.SetListener(&recorder);
    ASSERT_TRUE(updater.Start("launch.conf", nullptr, ""));
    ASSERT_TRUE(recorder.WaitDone());
    updater.Stop();
    EXPECT_EQ(updater.GetKeptProgram(), "launch.old");
    EXPECT_EQ(m_root.Read("launch"), fresh);
    EXPECT_TRUE(updater.RestoreProgram());
    EXPECT_EQ(m_root.Read("launch"), "old launcher");
    EXPECT_FALSE(m_root.Exists("launch.old"));
    EXPECT_FALSE(updater.RestoreProgram());
}

// A file where a pack is wanted that fails the pack test (a write stopped before the tail was
// whole leaves one) is made anew when the listener says so.
TEST_F(UpdaterTest, AFileThatIsNoPackIsRebuiltOrGivenUpAsTheListenerSays) {
    ServeList("<List><Pack Name='data/gui'>" + FileEntry("data/gui/a.png", "alpha") + "</Pack></List>");
    Serve("data/gui/a.png", "alpha");
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        m_root.Write("data/gui.ovp", "this is no pack at all, not even a trailer of fifty-two bytes...");
        Recorder recorder;
        recorder.m_answer = [answer](const CUpdateEvent& event) {
            return std::holds_alternative<CPackOpenFailArgs>(event) ? answer : 0;
        };
        if (answer == 1) {
            // Giving up ends the check: nothing is downloaded and the damaged file stays as it is.
            CUpdater updater(m_root.Path());
            updater.SetListener(&recorder);
            ASSERT_TRUE(updater.Start("launch.conf", nullptr, ""));
            for (int i = 0; i < 6000 && !recorder.Saw(20); ++i)
                platform::MonotonicClock().SleepMicroseconds(10000);
            updater.Stop();
            EXPECT_TRUE(recorder.Saw(20));
            EXPECT_FALSE(recorder.Saw(13));
            EXPECT_NE(m_root.Read("autopatch.conf").find("Open OVP file data/gui.ovp failed"),
                      std::string::npos);
            continue;
        }
        ASSERT_TRUE(Run(recorder));
        OrvoPacket pack{OrvoString((m_root / "data/gui.ovp").c_str())};
        ASSERT_TRUE(pack.IsValid());
        EXPECT_EQ(pack.GetEntryCount(), 1u);
    }
}

// A pack whose tables are damaged is never written through nor made anew by itself: it is a
// failed write that names the pack and the damage, and the pack stays as it was. Tried again
// once the player has removed it, it is downloaded anew.
TEST_F(UpdaterTest, ADamagedPackIsLeftAsItIsAndDownloadedAnewOnceRemoved) {
    std::string damaged;
    ASSERT_TRUE(ReadWholeFile(ORVO_FUZZ_SEEDS_DIR "/PackFile_fuzz/orphan-link-past-the-table.ovp", damaged));
    ServeList("<List><Pack Name='data/gui'>" + FileEntry("data/gui/a.png", "alpha") + "</Pack></List>");
    Serve("data/gui/a.png", "alpha");
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed, then tried again" : "given up");
        m_root.Write("data/gui.ovp", damaged);
        Recorder recorder;
        recorder.m_answer = [&](const CUpdateEvent& event) {
            if (!std::holds_alternative<CWriteFailArgs>(event)) return 0;
            if (!removed) return -1;
            std::remove((m_root / "data/gui.ovp").c_str());
            return 0;
        };
        ASSERT_TRUE(Run(recorder));
        EXPECT_FALSE(recorder.Saw(20));
        ASSERT_EQ(recorder.m_vecWriteFailures.size(), 1u);
        const CFailArgs& failure = recorder.m_vecWriteFailures[0];
        EXPECT_EQ(failure.m_strName, "data/gui.ovp");
        EXPECT_EQ(failure.m_nError, UPDATE_ERROR_DAMAGED_PACK);
        EXPECT_EQ(failure.m_strReason.rfind("The pack data/gui.ovp is damaged: block 3 links to block", 0),
                  0u)
            << failure.m_strReason;
        EXPECT_EQ(recorder.Saw(23), removed);
        if (!removed) {
            EXPECT_EQ(m_root.Read("data/gui.ovp"), damaged);
            continue;
        }
        OrvoPacket pack{OrvoString((m_root / "data/gui.ovp").c_str())};
        ASSERT_TRUE(pack.IsValid());
        EXPECT_EQ(pack.GetEntryCount(), 1u);
    }
}

TEST_F(UpdaterTest, AFailedWriteLeavesTheOldFileAndStopsWhenTold) {
    m_root.Write("blocked", "a file where a folder is wanted");
    m_root.Write("keep.txt", "old");
    ServeList("<List>" + FileEntry("blocked/x.txt", "x") + FileEntry("keep.txt", "new") + "</List>");
    Serve("blocked/x.txt", "x");
    Serve("keep.txt", "new");
    Recorder recorder;
    std::mutex mutex;
    std::vector<std::string> failed;
    recorder.m_answer = [&](const CUpdateEvent& event) {
        const auto* write = std::get_if<CWriteFailArgs>(&event);
        if (write == nullptr) return 0;
        std::lock_guard<std::mutex> g(mutex);
        failed.push_back(write->m_strName);
        return 1;
    };
    CUpdater updater(m_root.Path());
    updater.SetListener(&recorder);
    ASSERT_TRUE(updater.Start("launch.conf", nullptr, ""));
    for (int i = 0; i < 6000 && !recorder.Saw(21); ++i) platform::MonotonicClock().SleepMicroseconds(10000);
    updater.Stop();
    ASSERT_EQ(failed, (std::vector<std::string>{"blocked/x.txt"}));
    EXPECT_FALSE(recorder.Saw(23));
    EXPECT_EQ(m_root.Read("blocked"), "a file where a folder is wanted");
    EXPECT_EQ(m_root.Read("keep.txt"), "old");  // the write thread ended before it
}

TEST_F(UpdaterTest, ConfigurationServersAreTriedInTurn) {
    // The first server refuses connections; the second answers.
    m_root.Write("launch.conf",
                 "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='1'/>"
                 "<Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='" +
                     std::to_string(m_server.Port()) + "'/></UpdateConfiguration>");
    ServeList("<List/>");
    Recorder recorder;
    ASSERT_TRUE(Run(recorder));
    EXPECT_TRUE(recorder.Saw(23));
    EXPECT_TRUE(recorder.m_vecFailures.empty());
    EXPECT_NE(m_root.Read("autopatch.conf").find("Connect to 127.0.0.1:1 error"), std::string::npos);

    m_root.Write("launch.conf",
                 "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/none/' Port='" +
                     std::to_string(m_server.Port()) + "'/></UpdateConfiguration>");
    Recorder missing;
    missing.m_answer = [](const CUpdateEvent& event) {
        return std::holds_alternative<CDownloadFailArgs>(event) ? 1 : 0;
    };
    ASSERT_TRUE(Run(missing));
    ASSERT_EQ(missing.m_vecFailures.size(), 1u);
    EXPECT_EQ(missing.m_vecFailures[0].m_strName, "launch.conf");
    EXPECT_EQ(missing.m_vecFailures[0].m_nError, 404);
}

TEST_F(UpdaterTest, LocalConfigurationProblemsStopTheStart) {
    CUpdater updater(m_root.Path());
    Recorder recorder;
    updater.SetListener(&recorder);
    m_root.Write("launch.conf", "<UpdateConfiguration/>");
    EXPECT_FALSE(updater.Start("launch.conf", nullptr, ""));  // no server
    EXPECT_FALSE(recorder.Saw(25));
    m_root.Write("launch.conf", "<Wrong/>");
    EXPECT_FALSE(updater.Start("launch.conf", nullptr, ""));
    EXPECT_TRUE(recorder.Saw(25));
    EXPECT_FALSE(updater.Start("missing.conf", nullptr, ""));
}

TEST_F(UpdaterTest, FailingConfigurationServersAreTriedAgainAsTheListenerSays) {
    m_root.Write("launch.conf",
                 "<UpdateConfiguration><Server Protocol='http' Host='127.0.0.1' Path='/up/' Port='1'/>"
                 "<Server Protocol='http' Host='127.0.0.1' Path='/none/' Port='" +
                     std::to_string(m_server.Port()) + "'/></UpdateConfiguration>");
    Recorder recorder;
    int rounds = 0;
    recorder.m_answer = [&rounds](const CUpdateEvent& event) {
        return std::holds_alternative<CDownloadFailArgs>(event) && ++rounds >= 3 ? 1 : 0;
    };
    ASSERT_TRUE(Run(recorder));
    // Each answer 0 tried both servers once more; the failure shown is the last server's.
    ASSERT_EQ(recorder.m_vecFailures.size(), 3u);
    for (const CFailArgs& failure : recorder.m_vecFailures) {
        EXPECT_EQ(failure.m_strName, "launch.conf");
        EXPECT_EQ(failure.m_nError, 404);
        EXPECT_FALSE(failure.m_bOverdue);
    }
    EXPECT_EQ(m_server.Requests("/none/launch.conf"), 3);
    EXPECT_FALSE(recorder.Saw(6));
}

// A server that accepts and stays silent costs one wait limit per object, not a limit per try,
// and the listener hears what is waited for (event 4) and that the object is overdue.
TEST_F(UpdaterTest, ASilentServerCostsOneWaitLimitPerObject) {
    m_nWaitLimitMs = 300;
    for (const bool silentFiles : {false, true}) {
        SCOPED_TRACE(silentFiles ? "silent file server" : "silent configuration server");
        launcher_test::SilentServer silent;
        ConfigureServers(silentFiles ? m_server.Port() : silent.Port(),
                         silentFiles ? silent.Port() : m_server.Port());
        Recorder recorder;
        recorder.m_answer = [](const CUpdateEvent& event) {
            const auto* failed = std::get_if<CDownloadFailArgs>(&event);
            return failed != nullptr && failed->m_bOverdue ? 1 : 0;
        };
        ASSERT_TRUE(Run(recorder));
        ASSERT_FALSE(recorder.m_vecFailures.empty());
        const CFailArgs& first = recorder.m_vecFailures[0];
        EXPECT_EQ(first.m_strName, silentFiles ? "filelist.zip" : "launch.conf");
        EXPECT_EQ(first.m_nError, 10028);
        EXPECT_TRUE(first.m_bOverdue);
        EXPECT_TRUE(recorder.Saw(4));
        EXPECT_FALSE(recorder.Saw(13));
        // One try per object: the zipped list, then the plain one.
        EXPECT_EQ(silent.Connections(), silentFiles ? 2 : 1);
    }
}

TEST_F(UpdaterTest, APackThatCannotBeMadeIsAFailedWrite) {
    m_root.Write("blocked", "a file where the pack's folder is wanted");
    ServeList("<List><Pack Name='blocked/p'>" + FileEntry("blocked/p/a.txt", "a") + "</Pack></List>");
    Recorder recorder;
    int tries = 0;
    recorder.m_answer = [&tries](const CUpdateEvent& event) {
        return std::holds_alternative<CWriteFailArgs>(event) && ++tries >= 2 ? 1 : 0;
    };
    ASSERT_TRUE(Run(recorder));
    ASSERT_EQ(recorder.m_vecWriteFailures.size(), 2u);  // tried again once, then given up
    EXPECT_EQ(recorder.m_vecWriteFailures[0].m_strName, "blocked/p.ovp");
    EXPECT_NE(recorder.m_vecWriteFailures[0].m_nError, 0);
    EXPECT_FALSE(recorder.Saw(13));
    EXPECT_EQ(m_root.Read("blocked"), "a file where the pack's folder is wanted");
}

// Symbolic links in the game folder are never followed: a pack or a file that is a link, a
// linked folder on the way to what the server names, and a linked error log. Each write that
// meets one is reported (event 21, with the reason) and nothing outside changes.
TEST_F(UpdaterTest, LinksInTheGameFolderAreNeverFollowed) {
    TempFolder outside;
    CPackFile real;  // a pack of the user's, outside the game folder
    {
        ASSERT_TRUE(real.Create(outside / "real.ovp"));
        uint8_t d[16];
        Md5("old", d);
        ASSERT_TRUE(real.WriteEntry("old", 3, d, "a.png"));
        real.Close();
    }
    const std::string realPack = outside.Read("real.ovp");
    const auto link = [&](const std::string& target, const std::string& name) {
        std::filesystem::create_directories(std::filesystem::path(m_root / name).parent_path());
        ASSERT_EQ(::symlink(target.c_str(), (m_root / name).c_str()), 0);
    };
    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::string list;
        const char* failed;  // the write reported, or null when the run completes
    };
    const std::string pack = "<Pack Name='data/gui'>" + FileEntry("data/gui/a.png", "alpha") + "</Pack>";
    const Case cases[] = {
        {"a pack that is a link to a user's file", [&] { link(outside / "user.txt", "data/gui.ovp"); }, pack,
         "data/gui.ovp"},
        {"a pack that is a link to a pack outside", [&] { link(outside / "real.ovp", "data/gui.ovp"); }, pack,
         "data/gui.ovp"},
        {"a pack in a linked folder", [&] { link(outside / "dir", "data"); }, pack, "data/gui.ovp"},
        {"a file in a linked folder", [&] { link(outside / "dir", "data"); },
         FileEntry("data/sub/new.txt", "new"), "data/sub/new.txt"},
        {"a file that is a link", [&] { link(outside / "user.txt", "readme.txt"); },
         FileEntry("readme.txt", "new"), "readme.txt"},
        {"a linked error log", [&] { link(outside / "user.txt", "autopatch.conf"); }, pack, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(m_root / "data");
        std::filesystem::remove(m_root / "readme.txt");
        std::filesystem::remove(m_root / "autopatch.conf");
        outside.Write("user.txt", "the user's own file");
        outside.MakeFolder("dir");
        c.arrange();
        ServeList("<List>" + c.list + "</List>");
        Serve("data/gui/a.png", "alpha");
        Serve("data/sub/new.txt", "new");
        Serve("readme.txt", "new");
        Recorder recorder;
        recorder.m_answer = [](const CUpdateEvent& event) {
            return std::holds_alternative<CWriteFailArgs>(event) ? 1 : 0;
        };
        ASSERT_TRUE(Run(recorder));
        EXPECT_EQ(outside.Read("user.txt"), "the user's own file");
        EXPECT_EQ(outside.Read("real.ovp"), realPack);
        EXPECT_TRUE(std::filesystem::is_empty(outside / "dir"));
        if (c.failed == nullptr) {
            EXPECT_TRUE(recorder.Saw(23));
            EXPECT_TRUE(recorder.m_vecWriteFailures.empty());
            continue;
        }
        ASSERT_EQ(recorder.m_vecWriteFailures.size(), 1u);
        EXPECT_EQ(recorder.m_vecWriteFailures[0].m_strName, c.failed);
        EXPECT_EQ(recorder.m_vecWriteFailures[0].m_nError, ELOOP);
        EXPECT_EQ(recorder.m_vecWriteFailures[0].m_strReason,
                  "A symbolic link is in the way: nothing is written through links in the game folder.");
    }
}

// A first run that fails leaves no empty pack behind, which the next run would take for a
// damaged one.
TEST_F(UpdaterTest, AFailedFirstRunLeavesNoEmptyPack) {
    ServeList("<List><Pack Name='data/gui'>" + FileEntry("data/gui/a.png", "alpha") + "</Pack></List>");
    Recorder recorder;  // a.png is never served: given up at once
    recorder.m_answer = [](const CUpdateEvent& event) {
        return std::holds_alternative<CDownloadFailArgs>(event) ? 1 : 0;
    };
    ASSERT_TRUE(Run(recorder));
    EXPECT_TRUE(recorder.Saw(14));
    EXPECT_FALSE(recorder.Saw(22));
    EXPECT_FALSE(m_root.Exists("data/gui.ovp"));

    Serve("data/gui/a.png", "alpha");
    Recorder second;
    ASSERT_TRUE(Run(second));
    EXPECT_FALSE(second.Saw(20));  // nothing was there to be taken for a damaged pack
    OrvoPacket written{OrvoString((m_root / "data/gui.ovp").c_str())};
    EXPECT_TRUE(written.IsValid());
}

// A server that drags its answer out is given up on per object, by speed or by total time, as
// a silent one is by its wait limit: the listener hears why and that the object is overdue.
TEST_F(UpdaterTest, ADraggedOutServerIsGivenUpOnAndSaysWhy) {
    struct Case {
        const char* label;
        size_t chunk;
        const char* reason;
    };
    const Case cases[] = {{"too slow", 1, "less than the least speed of 1000 bytes per second."},
                          {"too long", 400, "The transfer took longer than its limit of 0.6 s."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        launcher_test::TrickleServer trickle(200000, c.chunk, 20);
        ConfigureServers(m_server.Port(), trickle.Port());
        Recorder recorder;
        recorder.m_answer = [](const CUpdateEvent& event) {
            const auto* failed = std::get_if<CDownloadFailArgs>(&event);
            return failed != nullptr && failed->m_bOverdue ? 1 : 0;
        };
        CUpdater updater(m_root.Path());
        CTransferLimits limits;
        limits.m_nWaitMs = 5000;
        limits.m_nMinimumBytesPerSecond = 1000;
        limits.m_nSpeedWindowMs = 200;
        limits.m_nTotalMs = 600;
        updater.SetLimits(limits);
        updater.SetListener(&recorder);
        ASSERT_TRUE(updater.Start("launch.conf", nullptr, ""));
        ASSERT_TRUE(recorder.WaitDone());
        updater.Stop();
        ASSERT_FALSE(recorder.m_vecFailures.empty());
        const CFailArgs& first = recorder.m_vecFailures[0];
        EXPECT_EQ(first.m_strName, "filelist.zip");
        EXPECT_EQ(first.m_nError, 10028);
        EXPECT_TRUE(first.m_bOverdue);
        EXPECT_NE(first.m_strReason.find(c.reason), std::string::npos) << first.m_strReason;
        EXPECT_EQ(trickle.Connections(), 2);  // one try each of the zipped and the plain list
    }
}

}  // namespace
