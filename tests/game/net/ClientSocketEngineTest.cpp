#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ClientSocketEngine.h"
#include "net/SocketErrorTexts.h"
#include "platform/Socket.h"
#include "support/NetTestSupport.h"

namespace {

using ONC::ClientSocketEngine;

// A listening socket on loopback that the test accepts from by hand.
class Listener {
public:
    Listener() {
        m_socket = platform::OpenTcpSocket();
        platform::BindSocket(m_socket, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
        platform::ListenSocket(m_socket, 8);
        platform::SocketAddressV4 local;
        platform::GetLocalSocketAddress(m_socket, &local);
        m_address = local;
    }
    ~Listener() { platform::CloseSocketHandle(m_socket); }
    const platform::SocketAddressV4& Address() const { return m_address; }
    platform::SocketHandle AcceptOne() {
        platform::SocketPollEntry e;
        e.handle = m_socket;
        e.wantRead = true;
        platform::PollSockets(&e, 1, 2000);
        return platform::AcceptSocket(m_socket, nullptr);
    }

private:
    platform::SocketHandle m_socket;
    platform::SocketAddressV4 m_address;
};

// A bound port where nothing listens: connects to it are refused.
class ClosedPort {
public:
    ClosedPort() {
        m_socket = platform::OpenTcpSocket();
        platform::BindSocket(m_socket, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
        platform::GetLocalSocketAddress(m_socket, &m_address);
    }
    ~ClosedPort() { platform::CloseSocketHandle(m_socket); }
    const platform::SocketAddressV4& Address() const { return m_address; }

private:
    platform::SocketHandle m_socket;
    platform::SocketAddressV4 m_address;
};

int owners[4];

// Polls until the engine reports something, a bounded number of times.
template <typename Predicate>
bool PollUntil(ClientSocketEngine& engine, Predicate done) {
    for (int i = 0; i < 2000; ++i) {
        engine.Poll(0);
        if (done()) return true;
        platform::SocketPollEntry none;
        platform::PollSockets(&none, 0, 1);
    }
    return false;
}

TEST(ClientSocketEngine, ConnectWaitsForTheOutcomeAndReportsTheConnect) {
    orvotest::RecordingReporter reporter;
    Listener listener;
    ClientSocketEngine engine;
    ONC::SocketContext* context = engine.CreateTcpSocket(&owners[0]);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(engine.LastCreateError(), 0);
    ONC::ConnectEvent connected;
    EXPECT_FALSE(engine.PopConnect(&connected));  // nothing in progress: no poll
    ASSERT_TRUE(engine.Connect(context, listener.Address()));
    ASSERT_TRUE(engine.PopConnect(&connected));
    EXPECT_EQ(connected.owner, &owners[0]);
    EXPECT_EQ(connected.peer.portNetwork, listener.Address().portNetwork);
    EXPECT_EQ(engine.UndeliveredCount(), 0);
    EXPECT_TRUE(engine.SetRecvBufferSize(context, 65536));
    EXPECT_TRUE(engine.SetSendBufferSize(context, 32768));
    EXPECT_EQ(engine.GetRecvBufferSize(context), 65536);
    EXPECT_EQ(engine.GetSendBufferSize(context), 32768);
    engine.CloseSocket(context, true);
}

TEST(ClientSocketEngine, RefusedConnectReportsOneConnectFailure) {
    orvotest::RecordingReporter reporter;
    ClosedPort port;
    ClientSocketEngine engine;
    ONC::SocketContext* context = engine.CreateTcpSocket(&owners[0]);
    engine.Connect(context, port.Address());
    ONC::ConnectEvent connected;
    EXPECT_FALSE(engine.PopConnect(&connected));
    ONC::SocketErrorEvent error;
    ASSERT_TRUE(engine.PopTcpError(&error));
    EXPECT_EQ(error.category, ONC::kSocketErrorConnectFailed);
    EXPECT_EQ(error.owner, &owners[0]);
    // The refusal arrives as the outcome of the started connect, not from the call itself.
    EXPECT_STREQ(error.text, "The attempt to connect was forcefully rejected.");
    EXPECT_FALSE(engine.PopTcpError(&error));
}

TEST(ClientSocketEngine, PeerCloseIsReportedOnceAndDisarms) {
    orvotest::RecordingReporter reporter;
    Listener listener;
    ClientSocketEngine engine;
    ONC::SocketContext* context = engine.CreateTcpSocket(&owners[1]);
    ASSERT_TRUE(engine.Connect(context, listener.Address()));
    ONC::ConnectEvent connected;
    ASSERT_TRUE(engine.PopConnect(&connected));
    const platform::SocketHandle server = listener.AcceptOne();
    ASSERT_NE(server, platform::kInvalidSocket);
    uint8_t buffer[64];
    engine.PostRecv(context, buffer, sizeof(buffer));
    platform::SendOnSocket(server, "hello", 5);
    ONC::RecvEvent received;
    ASSERT_TRUE(PollUntil(engine, [&] { return engine.UndeliveredCount() > 0; }));
    ASSERT_TRUE(engine.PopRecv(&received));
    EXPECT_EQ(received.count, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(received.buffer), 5), "hello");
    engine.PostRecv(context, buffer, sizeof(buffer));
    platform::CloseSocketHandle(server);
    ONC::SocketErrorEvent error;
    ASSERT_TRUE(PollUntil(engine, [&] { return engine.PopTcpError(&error); }));
    EXPECT_EQ(error.category, ONC::kSocketErrorBroken);
    EXPECT_STREQ(error.text, "socket close.");
    // Disarmed: later polls see nothing, and a failing send adds no second error.
    for (int i = 0; i < 3; ++i) engine.Poll(0);
    const uint8_t data[4] = {1, 2, 3, 4};
    for (int i = 0; i < 50; ++i) engine.Send(context, data, 4);
    EXPECT_FALSE(engine.PopTcpError(&error));
    EXPECT_FALSE(engine.PopRecv(&received));
    engine.CloseSocket(context, true);
}

TEST(ClientSocketEngine, ClosingASocketDropsWhatWasQueuedForItsOwner) {
    orvotest::RecordingReporter reporter;
    ClosedPort port;
    ClientSocketEngine engine;
    ONC::SocketContext* first = engine.CreateTcpSocket(&owners[2]);
    ONC::SocketContext* second = engine.CreateTcpSocket(&owners[3]);
    engine.Connect(first, port.Address());
    engine.Connect(second, port.Address());
    engine.CloseSocket(first, true);
    ONC::SocketErrorEvent error;
    ASSERT_TRUE(engine.PopTcpError(&error));
    EXPECT_EQ(error.owner, &owners[3]);
    EXPECT_FALSE(engine.PopTcpError(&error));
    engine.CloseSocket(second, true);
    engine.CloseSocket(second, true);  // a second close is ignored
}

TEST(ClientSocketEngine, DatagramsEmptyOrTooLongAreLostAndTheSocketStaysArmed) {
    orvotest::RecordingReporter reporter;
    ClientSocketEngine engine;
    ONC::SocketContext* udp = engine.CreateUdpSocket(&owners[0]);
    ASSERT_NE(udp, nullptr);
    ASSERT_TRUE(engine.Bind(udp, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)));
    ONC::SocketAddressV4 local;
    ASSERT_TRUE(engine.GetLocalAddress(udp, &local));
    uint8_t buffer[16];
    engine.PostRecvFrom(udp, buffer, sizeof(buffer));
    const platform::SocketHandle sender = platform::OpenUdpSocket();
    const uint8_t big[32] = {};
    const uint8_t good[3] = {7, 8, 9};
    platform::SendToSocket(sender, local, big, 0);
    platform::SendToSocket(sender, local, big, sizeof(big));
    platform::SendToSocket(sender, local, good, sizeof(good));
    ONC::RecvFromEvent datagram;
    ASSERT_TRUE(PollUntil(engine, [&] { return engine.PopRecvFrom(&datagram); }));
    EXPECT_EQ(datagram.count, 3);
    EXPECT_EQ(datagram.buffer[2], 9);
    EXPECT_EQ(datagram.owner, &owners[0]);
    platform::CloseSocketHandle(sender);
    engine.CloseSocket(udp, true);
}

TEST(ClientSocketEngine, TakenPortGivesTheBindTextInCategoryThree) {
    orvotest::RecordingReporter reporter;
    ClientSocketEngine engine;
    ONC::SocketContext* first = engine.CreateUdpSocket(&owners[0]);
    ASSERT_TRUE(engine.Bind(first, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)));
    ONC::SocketAddressV4 local;
    engine.GetLocalAddress(first, &local);
    ONC::SocketContext* second = engine.CreateUdpSocket(&owners[1]);
    EXPECT_FALSE(engine.Bind(second, local));
    ONC::SocketErrorEvent error;
    ASSERT_TRUE(engine.PopTcpError(&error));
    EXPECT_EQ(error.category, ONC::kSocketErrorAddress);
    EXPECT_EQ(error.owner, &owners[1]);
    EXPECT_EQ(std::string(error.text).rfind("A process on the machine is already bound", 0), 0u);
}

TEST(SocketEngineSelection, ClientModeTwiceGivesOneEngineAndReleaseMakesANewOne) {
    ONC::SocketEngine* first = ONC::SelectSocketEngine(ONC::kClientMode, 0);
    EXPECT_EQ(ONC::SelectSocketEngine(ONC::kClientMode, 0), first);
    EXPECT_EQ(ONC::GetSocketEngine(), first);
    EXPECT_EQ(ONC::SelectedSocketMode(), ONC::kClientMode);
    ONC::ReleaseSocketEngine();
    EXPECT_EQ(ONC::GetSocketEngine(), nullptr);
    EXPECT_EQ(ClientSocketEngine::Instance(), nullptr);
    EXPECT_NE(ONC::SelectSocketEngine(ONC::kClientMode, 0), nullptr);
    ONC::ReleaseSocketEngine();
}

TEST(SocketErrorTexts, TextsAreExactAndUnlistedCodesTakeTheOtherRow) {
    struct Case {
        ONC::SocketOperation operation;
        int code;
        int handling;
        const char* text;
    };
    const Case cases[] = {
        {ONC::SocketOperation::ConnectOutcome, 10061, 1, "The attempt to connect was forcefully rejected."},
        {ONC::SocketOperation::Connect, 10061, 1, "Connect-> The attempt to connect was rejected."},
        {ONC::SocketOperation::Connect, 10035, ONC::kSocketErrorSuccess, nullptr},
        {ONC::SocketOperation::Receive, 10054, 0,
         "Recv-> The virtual circuit was reset by the remote side. \n"},
        {ONC::SocketOperation::Receive, 10035, ONC::kSocketErrorTraced, nullptr},
        {ONC::SocketOperation::SocketOption, 12345, 6,
         "An unknown error occurred while processsing setsockopt()"},
        {ONC::SocketOperation::SocketOption, 10036, 6, nullptr},
        {ONC::SocketOperation::CreateUdp, 99, 6,
         "An unknown error has occurred while processing WSASocket()"},
        {ONC::SocketOperation::CreateTcp, 99, 6,
         "An unknown error has occurred while processing WSASocket()."},
        {ONC::SocketOperation::Listen, 10048, 3, nullptr},
        {ONC::SocketOperation::Listen, 10024, 4, nullptr},
        {ONC::SocketOperation::SendTo, 10060, ONC::kSocketErrorTraced,
         "Sendto:The connection has been dropped, because of a network failure or because the system on the "
         "other "
         "end went down without notice. \n"},
        {ONC::SocketOperation::Send, 997, ONC::kSocketErrorSuccess, nullptr},
        {ONC::SocketOperation::Bind, 10049, 3,
         "The specified address is not a valid address for this machine"},
        {ONC::SocketOperation::ResolveHost, platform::kHostNotFound, ONC::kSocketErrorTraced,
         "Authoritative Answer Host not found. \n"},
        {ONC::SocketOperation::ResolveHost, 10050, ONC::kSocketErrorTraced,
         "The network subsystem has failed. \n"},
        {ONC::SocketOperation::ResolveHost, 1, ONC::kSocketErrorTraced,
         "An unkown error occurred while processing gethostbyname()\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const ONC::SocketErrorText e = ONC::LookUpSocketError(c.operation, c.code);
        EXPECT_EQ(e.handling, c.handling);
        if (c.text) {
            EXPECT_STREQ(e.text, c.text);
        }
    }
    // Every listed text of the prefixed tables keeps its prefix.
    for (int code : {10004, 10013, 10022, 10038, 10050, 10093, 1}) {
        EXPECT_EQ(std::string(ONC::LookUpSocketError(ONC::SocketOperation::Connect, code).text)
                      .rfind("Connect-> ", 0),
                  0u);
        EXPECT_EQ(
            std::string(ONC::LookUpSocketError(ONC::SocketOperation::Send, code).text).rfind("Send-> ", 0),
            0u);
        EXPECT_EQ(std::string(ONC::LookUpSocketError(ONC::SocketOperation::Listen, code).text)
                      .rfind("Listen-> ", 0),
                  0u);
    }
}

// A player is told the socket creation's sentence, without the trace's line end; a code without
// a text of its own takes the one that shows the code.
TEST(SocketErrorTexts, ThePlayersTextsAreTheCreationsSentences) {
    const int blocking = ONC::SocketErrorTextId(10036);
    ASSERT_NE(blocking, ONC::kSocketErrorOtherTextId);
    EXPECT_EQ(std::string(ONC::SocketErrorPlayerTextOf(blocking)) + " \n",
              ONC::LookUpSocketError(ONC::SocketOperation::CreateTcp, 10036).text);
    EXPECT_STREQ(ONC::SocketErrorPlayerTextOf(ONC::SocketErrorTextId(10024)),
                 "No more socket descriptors are available.");
    EXPECT_EQ(ONC::SocketErrorTextId(10061), ONC::kSocketErrorOtherTextId);
    EXPECT_NE(std::string(ONC::SocketErrorPlayerTextOf(ONC::kSocketErrorOtherTextId)).find("(%d)"),
              std::string::npos);
    EXPECT_EQ(ONC::SocketErrorPlayerTextOf(blocking + 1000), nullptr);
}

}  // namespace

namespace {

// A listener whose accept queue is full drops further connection requests unanswered.
TEST(ClientSocketEngine, AConnectWithoutAnswerEndsAtTheConnectTimeOut) {
    orvotest::RecordingReporter reporter;
    const platform::SocketHandle listener = platform::OpenTcpSocket();
    ASSERT_TRUE(platform::BindSocket(listener, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)));
    ASSERT_TRUE(platform::ListenSocket(listener, 0));
    platform::SocketAddressV4 address;
    platform::GetLocalSocketAddress(listener, &address);
    std::vector<platform::SocketHandle> fillers;
    ClientSocketEngine engine;
    engine.SetConnectTimeout(300);
    ONC::SocketErrorEvent error;
    bool timedOut = false;
    // Fill the queue until a connect goes unanswered (a handful at most).
    for (int i = 0; i < 8 && !timedOut; ++i) {
        ONC::SocketContext* context = engine.CreateTcpSocket(&owners[0]);
        ASSERT_TRUE(engine.Connect(context, address));
        ONC::ConnectEvent connected;
        if (engine.PopConnect(&connected)) continue;  // answered: it now fills the queue
        ASSERT_TRUE(engine.PopTcpError(&error));
        timedOut = true;
    }
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(error.category, ONC::kSocketErrorConnectFailed);
    EXPECT_STREQ(error.text, "Attempt to connect timed out without establishing a connection.");
    EXPECT_EQ(engine.ConnectsInProgress(), 1);  // only a connect event ends a connect in progress
    platform::CloseSocketHandle(listener);
}

}  // namespace
