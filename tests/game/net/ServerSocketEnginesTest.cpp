#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/ServerSocketEngines.h"
#include "platform/Socket.h"
#include "support/NetTestSupport.h"
#include "support/TempFolder.h"

namespace {

using orvotest::Bytes;

int listenerOwner;
int connectionOwner;
int clientOwner;

// A listening engine socket and a plain client socket connected to it.
template <typename Engine>
struct Link {
    explicit Link(Engine& e) : engine(e) {
        listener = engine.CreateTcpSocket(&listenerOwner);
        EXPECT_TRUE(engine.Bind(listener, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)));
        EXPECT_TRUE(engine.Listen(listener));
        engine.GetLocalAddress(listener, &address);
        client = platform::OpenTcpSocket();
        platform::StartConnect(client, address);  // completes at once: the system answers for the listener
        platform::SetNonBlocking(client);
    }
    ~Link() { platform::CloseSocketHandle(client); }

    ONC::SocketContext* AcceptOne() {
        ONC::SocketContext* prepared = engine.CreateSocket(&connectionOwner);
        engine.Accept(listener, prepared);
        ONC::AcceptEvent accepted;
        for (int i = 0; i < 200; ++i) {
            engine.Poll(10);
            if (engine.PopAccept(&accepted)) return accepted.context;
        }
        return nullptr;
    }

    Engine& engine;
    ONC::SocketContext* listener;
    ONC::SocketAddressV4 address;
    platform::SocketHandle client;
};

// Takes every descriptor the process may still open (under a lowered soft limit) until it goes.
class DescriptorsTaken {
public:
    DescriptorsTaken() {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
        rlimit low = m_saved;
        low.rlim_cur = std::min<rlim_t>(m_saved.rlim_cur, rlim_t(probe) + 16);
        close(probe);
        setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) m_held.push_back(fd);
    }
    ~DescriptorsTaken() {
        for (int fd : m_held) close(fd);
        setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    bool Any() const { return !m_held.empty(); }

private:
    rlimit m_saved{};
    std::vector<int> m_held;
};

// How many Poll(10) calls fit in 150 ms: a handful when the engine waits, thousands when some
// readiness wakes every wait.
template <typename Engine>
int PollsIn150Ms(Engine& engine) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    int polls = 0;
    for (; std::chrono::steady_clock::now() < until; ++polls) engine.Poll(10);
    return polls;
}

TEST(AsynSocketEngine, AcceptsOnlyWhatWasPreparedAndPollZeroOnlyCounts) {
    orvotest::RecordingReporter reporter;
    ONC::AsynSocketEngine engine{std::string()};
    Link<ONC::AsynSocketEngine> link(engine);
    ONC::AcceptEvent accepted;
    for (int i = 0; i < 20; ++i) engine.Poll(5);
    EXPECT_FALSE(engine.PopAccept(&accepted));  // waiting, but nothing prepared
    EXPECT_EQ(engine.Poll(0), 0);
    ONC::SocketContext* context = link.AcceptOne();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->owner, &connectionOwner);
    EXPECT_EQ(engine.UndeliveredCount(), 0);
}

TEST(AsynSocketEngine, SendKeepsWhatTheSocketDidNotTakeAndWritesItFirst) {
    orvotest::RecordingReporter reporter;
    ONC::AsynSocketEngine engine{std::string()};
    Link<ONC::AsynSocketEngine> link(engine);
    ONC::SocketContext* context = link.AcceptOne();
    ASSERT_NE(context, nullptr);
    engine.SetSendBufferSize(context, 4096);
    const Bytes first = orvotest::PatternBytes(1 << 19, 1);
    const Bytes second = orvotest::PatternBytes(1000, 2);
    uint32_t taken = 0;
    engine.Send(context, first.data(), static_cast<uint32_t>(first.size()), &taken);
    EXPECT_EQ(taken, first.size());
    EXPECT_GT(engine.PendingSendBytes(context), 0u);  // the client is not reading yet
    engine.Send(context, second.data(), static_cast<uint32_t>(second.size()));
    Bytes received;
    uint8_t buffer[65536];
    for (int i = 0; i < 5000 && received.size() < first.size() + second.size(); ++i) {
        engine.Poll(1);
        const int64_t n = platform::ReceiveOnSocket(link.client, buffer, sizeof(buffer));
        if (n > 0) received.insert(received.end(), buffer, buffer + n);
    }
    ASSERT_EQ(received.size(), first.size() + second.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), received.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), received.begin() + static_cast<long>(first.size())));
    EXPECT_EQ(engine.PendingSendBytes(context), 0u);
}

TEST(AsynSocketEngine, ReportsEveryTcpErrorToItsFileAndATakenPortInABox) {
    const orvotest::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const char* folder = temp.Path().c_str();
    const std::string path = std::string(folder) + "/AsynErrReport";
    orvotest::RecordingReporter reporter;
    {
        ONC::AsynSocketEngine engine(path);
        ONC::SocketContext* first = engine.CreateTcpSocket(&clientOwner);
        ASSERT_TRUE(engine.Bind(first, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)));
        ONC::SocketAddressV4 taken;
        engine.GetLocalAddress(first, &taken);
        ASSERT_TRUE(engine.Listen(first));
        ONC::SocketContext* second = engine.CreateTcpSocket(&connectionOwner);
        EXPECT_FALSE(engine.Bind(second, taken));
        ONC::SocketErrorEvent error;
        ASSERT_TRUE(engine.PopTcpError(&error));
        EXPECT_EQ(error.category, ONC::kSocketErrorAddress);
        ASSERT_EQ(reporter.boxes().size(), 1u);
        EXPECT_EQ(reporter.boxes()[0].caption, "网络错误");
        EXPECT_EQ(reporter.boxes()[0].text, "服务的端口被占用，无法绑定");
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().rfind("AsynNetError:A process on the machine is already bound", 0), 0u);
    std::remove(path.c_str());
    std::remove(folder);
}

// Out of descriptors: the waiting connection stays queued while the listener rests (one report,
// tied to no socket, and no busy poll); once descriptors are free again it is accepted into the
// prepared context, whose own report (the peer hanging up) still reaches its owner.
TEST(AsynSocketEngine, RecoversFromRunningOutOfDescriptors) {
    orvotest::RecordingReporter reporter;
    ONC::AsynSocketEngine engine{std::string()};
    // The undefined-behaviour checker verifies a virtual call's object the first time through a
    // pipe of its own, which it cannot open once descriptors are gone: the poll's calls are made
    // once before anything waits.
    PollsIn150Ms(engine);
    Link<ONC::AsynSocketEngine> link(engine);
    ONC::SocketContext* prepared = engine.CreateSocket(&connectionOwner);
    ASSERT_NE(prepared, nullptr);
    engine.Accept(link.listener, prepared);
    ONC::AcceptEvent accepted;
    {
        DescriptorsTaken taken;
        ASSERT_TRUE(taken.Any());
        EXPECT_LT(PollsIn150Ms(engine), 40);
        EXPECT_TRUE(engine.IsAcceptResting(link.listener));
        EXPECT_FALSE(engine.PopAccept(&accepted));
        ONC::SocketErrorEvent error;
        ASSERT_TRUE(engine.PopTcpError(&error));
        EXPECT_EQ(error.owner, nullptr);
        EXPECT_STREQ(error.text, "internal_query_accept_completions,accept error:WinSockErrCode(10024)\n");
        EXPECT_FALSE(engine.PopTcpError(&error)) << "reported once, not at every try";
    }
    bool got = false;
    for (int i = 0; i < 100 && !got; ++i) {
        engine.Poll(10);
        got = engine.PopAccept(&accepted);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(accepted.context, prepared);
    uint8_t buffer[16];
    engine.PostRecv(prepared, buffer, sizeof buffer);
    platform::CloseSocketHandle(link.client);
    link.client = platform::kInvalidSocket;
    ONC::SocketErrorEvent error;
    got = false;
    for (int i = 0; i < 100 && !got; ++i) {
        engine.Poll(10);
        got = engine.PopTcpError(&error);
    }
    ASSERT_TRUE(got) << "the hang-up of the accepted connection is reported";
    EXPECT_EQ(error.owner, &connectionOwner);
    engine.CloseSocket(prepared, false);
}

// A socket whose peer went while nothing reads it, and a listener with nothing prepared, leave
// the poll asleep; the hang-up is told once a receive is armed.
TEST(AsynSocketEngine, ReadinessNobodyWaitsForDoesNotSpinThePoll) {
    orvotest::RecordingReporter reporter;
    ONC::AsynSocketEngine engine{std::string()};
    Link<ONC::AsynSocketEngine> link(engine);
    ONC::SocketContext* context = link.AcceptOne();
    ASSERT_NE(context, nullptr);
    const platform::SocketHandle second = platform::OpenTcpSocket();
    platform::StartConnect(second, link.address);  // waits in the backlog: nothing is prepared
    platform::CloseSocketHandle(link.client);
    link.client = platform::kInvalidSocket;
    EXPECT_LT(PollsIn150Ms(engine), 40);
    uint8_t buffer[16];
    engine.PostRecv(context, buffer, sizeof buffer);
    ONC::SocketErrorEvent error;
    bool got = false;
    for (int i = 0; i < 100 && !got; ++i) {
        engine.Poll(10);
        got = engine.PopTcpError(&error);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(error.owner, &connectionOwner);
    EXPECT_LT(PollsIn150Ms(engine), 40) << "the socket reported its end and is not watched again";
    platform::CloseSocketHandle(second);
    engine.CloseSocket(context, false);
}

// A prepared context closed before it was filled is never filled, nor named by an event.
TEST(AsynSocketEngine, APreparedContextClosedBeforeItsAcceptIsDropped) {
    orvotest::RecordingReporter reporter;
    ONC::AsynSocketEngine engine{std::string()};
    Link<ONC::AsynSocketEngine> link(engine);
    int goneOwner = 0;
    ONC::SocketContext* gone = engine.CreateSocket(&goneOwner);
    engine.Accept(link.listener, gone);
    engine.CloseSocket(gone, false);
    ONC::SocketContext* context = link.AcceptOne();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->owner, &connectionOwner);
}

TEST(TcpServerSock, ClosingWithAReceiveOutstandingDropsItAndReturnsTheContext) {
    orvotest::RecordingReporter reporter;
    ONC::TcpServerSock engine;
    const size_t free = engine.FreePoolContexts();
    {
        Link<ONC::TcpServerSock> link(engine);
        ONC::SocketContext* context = link.AcceptOne();
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(engine.FreePoolContexts(), free - 2);  // the listener and the connection
        uint8_t buffer[64];
        engine.PostRecv(context, buffer, sizeof(buffer));
        platform::SendOnSocket(link.client, "abc", 3);
        for (int i = 0; i < 20 && engine.UndeliveredCount() == 0; ++i) engine.Poll(10);
        EXPECT_EQ(engine.UndeliveredCount(), 1);
        engine.CloseSocket(context, false);
        EXPECT_EQ(engine.UndeliveredCount(), 0);
        ONC::RecvEvent received;
        EXPECT_FALSE(engine.PopRecv(&received));
        engine.CloseSocket(link.listener, false);
    }
    EXPECT_EQ(engine.FreePoolContexts(), free);
}

TEST(TcpServerSock, PeerCloseIsReportedAsClosedOnTheRemoteEnd) {
    orvotest::RecordingReporter reporter;
    ONC::TcpServerSock engine;
    Link<ONC::TcpServerSock> link(engine);
    ONC::SocketContext* context = link.AcceptOne();
    ASSERT_NE(context, nullptr);
    uint8_t buffer[64];
    engine.PostRecv(context, buffer, sizeof(buffer));
    platform::CloseSocketHandle(link.client);
    link.client = platform::kInvalidSocket;
    ONC::SocketErrorEvent error;
    bool got = false;
    for (int i = 0; i < 200 && !got; ++i) {
        engine.Poll(10);
        got = engine.PopTcpError(&error);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(error.category, ONC::kSocketErrorBroken);
    EXPECT_STREQ(error.text, "The connection was closed on the remote end.");
    EXPECT_EQ(error.owner, &connectionOwner);
}

// The event-select engine writes its report beside the program ("./AsynErrReport"): the case
// runs in a folder of its own, which takes the file.
TEST(ServerSocketEngines, SelectionByModeAndFlag) {
    const orvotest::TempFolder temp;
    const orvotest::ScopedWorkingFolder inTemp(temp.Path());
    ASSERT_TRUE(inTemp.Entered());
    ONC::SocketEngine* asyn = ONC::SelectSocketEngine(ONC::kServerMode, 1);
    EXPECT_NE(dynamic_cast<ONC::AsynSocketEngine*>(asyn), nullptr);
    EXPECT_TRUE(temp.Exists("AsynErrReport"));
    ONC::ReleaseSocketEngine();
    ONC::SocketEngine* completion = ONC::SelectSocketEngine(ONC::kServerMode, 0);
    EXPECT_NE(dynamic_cast<ONC::TcpServerSock*>(completion), nullptr);
    EXPECT_EQ(ONC::SelectedSocketMode(), ONC::kServerMode);
    ONC::ReleaseSocketEngine();
    EXPECT_EQ(ONC::TcpServerSock::Instance(), nullptr);
}

}  // namespace
