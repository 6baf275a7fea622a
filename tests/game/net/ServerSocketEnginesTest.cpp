#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

TEST(ServerSocketEngines, SelectionByModeAndFlag) {
    ONC::SocketEngine* asyn = ONC::SelectSocketEngine(ONC::kServerMode, 1);
    EXPECT_NE(dynamic_cast<ONC::AsynSocketEngine*>(asyn), nullptr);
    ONC::ReleaseSocketEngine();
    ONC::SocketEngine* completion = ONC::SelectSocketEngine(ONC::kServerMode, 0);
    EXPECT_NE(dynamic_cast<ONC::TcpServerSock*>(completion), nullptr);
    EXPECT_EQ(ONC::SelectedSocketMode(), ONC::kServerMode);
    ONC::ReleaseSocketEngine();
    EXPECT_EQ(ONC::TcpServerSock::Instance(), nullptr);
}

}  // namespace
