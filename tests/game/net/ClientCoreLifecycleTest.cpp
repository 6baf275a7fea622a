/*
 * Runs a whole client core against a test peer in the same process, over loopback sockets. Run
 * turns both by hand: it steps the peer, then polls the core, until a condition holds or the
 * rounds run out. Messages given to the core wait for a Poll, which sends them as one package;
 * what the peer sends back reaches the handlers that a ScopedEmits registers. The tests read the
 * outcome from the core's status, the peer's record of packages and messages, and the reporter's
 * boxes and lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "net/ClientCore.h"
#include "net/ClientSocketEngine.h"
#include "platform/Clock.h"
#include "support/NetTestSupport.h"
#include "support/TestPeer.h"

namespace {

using orvotest::Bytes;
using orvotest::MessageBytes;
using orvotest::SeenMessages;
using orvotest::TestPeer;

// Bounds the wait, so that a condition that never comes true fails the test instead of hanging it.
constexpr int kRounds = 3000;

class ClientCoreLifecycle : public ::testing::Test {
protected:
    template <typename Predicate>
    bool Run(Predicate done) {
        for (int i = 0; i < kRounds; ++i) {
            peer.Step(1);
            core.Poll();
            if (done()) return true;
        }
        return false;
    }

    // Connect only starts the attempt. The client may be connected before the peer has accepted,
    // and the tests use peer.At(0) right after this, so both ends are awaited. The peer goes on
    // counting closed connections, so on a reconnect the second half is true from the start.
    bool ConnectToPeer() {
        core.SetServerAddress("127.0.0.1", peer.Port());
        if (!core.Connect()) return false;
        return Run([&] { return core.GetStatus() == ONC::kStatusConnected && peer.ConnectionCount() > 0; });
    }

    orvotest::RecordingReporter reporter;
    TestPeer peer;
    ONC::ClientCore core;
};

TEST_F(ClientCoreLifecycle, RequestsOfAFrameLeaveInOnePackageAndAnswersAreDispatchedInOrder) {
    orvotest::ScopedEmits emits({0x3001, 0x3002});
    KOGMessage dropped(0x8000);
    core.Send(dropped);  // not connected: dropped silently
    ASSERT_TRUE(ConnectToPeer());
    KOGMessage first(0x8001);
    first.WriteUInt32(11);
    KOGMessage second(0x8002);
    second.WriteUInt32(22);
    core.Send(first);
    core.Send(second);
    ASSERT_TRUE(Run([&] { return peer.At(0).messages.size() == 2; }));
    // One index means one package for both messages, and index 1 shows that the message sent
    // before connecting was not kept for later.
    EXPECT_EQ(peer.At(0).packageIndices, std::vector<uint16_t>({1}));
    EXPECT_EQ(peer.At(0).messages[0].id, 0x8001);
    EXPECT_EQ(peer.At(0).messages[1].body, Bytes({22, 0, 0, 0}));

    peer.Send(0, orvotest::Concat({MessageBytes(0x3001, {1}), MessageBytes(0x3002, {2, 3})}));
    ASSERT_TRUE(Run([&] { return SeenMessages().size() == 2; }));
    EXPECT_EQ(SeenMessages()[0].id, 0x3001);
    EXPECT_EQ(SeenMessages()[1].body, Bytes({2, 3}));
    EXPECT_EQ(core.GetReceivedMessageCount(), 2u);
    EXPECT_EQ(core.GetStatus(), ONC::kStatusConnected);
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST_F(ClientCoreLifecycle, RefusedConnectionEndsInConnectFailedWithoutAConnector) {
    // Bound but not listening, so a connect to the port is refused. Port 0 lets the system pick a
    // free one, which is read back below; the handle stays open to the end to hold the port.
    platform::SocketHandle bound = platform::OpenTcpSocket();
    platform::BindSocket(bound, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
    platform::SocketAddressV4 address;
    platform::GetLocalSocketAddress(bound, &address);
    core.SetServerAddress("127.0.0.1", platform::NetworkToHost16(address.portNetwork));
    // True although the attempt will fail: the outcome shows in the status.
    EXPECT_TRUE(core.Connect());
    core.Poll();
    EXPECT_EQ(core.GetStatus(), ONC::kStatusConnectFailed);
    EXPECT_EQ(core.Connector(), nullptr);
    core.ClearStatus();
    EXPECT_EQ(core.GetStatus(), ONC::kStatusIdle);
    EXPECT_TRUE(reporter.boxes().empty());
    platform::CloseSocketHandle(bound);
}

// An address that does not resolve or parse names no server: the connect fails at once, and
// nothing reaches this machine's own listeners (0.0.0.0 would be routed to them).
TEST_F(ClientCoreLifecycle, AnAddressThatNamesNoServerFailsWithoutConnecting) {
    for (const char* host : {"no.such.host.invalid", "127.0.0.300", "0.0.0.0", ""}) {
        SCOPED_TRACE(host);
        core.SetServerAddress(host, peer.Port());
        EXPECT_FALSE(core.GetServerAddress().IsConnectable());
        EXPECT_TRUE(core.Connect());
        // Gives a connection made by mistake time to reach the peer, where the count after the
        // loop would show it.
        for (int i = 0; i < 20; ++i) {
            peer.Step(1);
            core.Poll();
        }
        EXPECT_EQ(core.GetStatus(), ONC::kStatusConnectFailed);
        EXPECT_EQ(core.Connector(), nullptr);
        core.ClearStatus();
    }
    EXPECT_EQ(peer.ConnectionCount(), 0u);
    EXPECT_TRUE(ConnectToPeer()) << "a good address still connects";
}

TEST_F(ClientCoreLifecycle, ServerClosingInTheMiddleOfAPackageClosesWithoutDispatching) {
    orvotest::ScopedEmits emits({0x3001});
    ASSERT_TRUE(ConnectToPeer());
    // The peer's own codec gives the package the index the client expects. It is 12 + 12 + 100 =
    // 124 bytes long, of which 50 go out.
    ONC::PackageCodec& codec = peer.At(0).codec;
    const Bytes package = orvotest::PackageOf(codec, MessageBytes(0x3001, orvotest::PatternBytes(100, 1)));
    peer.SendRaw(0, Bytes(package.begin(), package.begin() + 50));
    // Waits until the 50 bytes are in the carry buffer, so the close is sure to come in the middle
    // of a package.
    ASSERT_TRUE(Run([&] { return core.Connection() && core.Connection()->CarryBuffer().Length() == 50; }));
    peer.Close(0);
    ASSERT_TRUE(Run([&] { return core.GetStatus() == ONC::kStatusClosed; }));
    EXPECT_EQ(core.Connector(), nullptr);
    EXPECT_TRUE(SeenMessages().empty());
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST_F(ClientCoreLifecycle, AFullSendBufferKeepsUnsentBytesInOrder) {
    // A small send buffer and a peer that does not read make the socket fill up: six frames of 40
    // messages, 8016 bytes each, are about 1.9 MB.
    core.SetTcpSendBuffer(4096);
    ASSERT_TRUE(ConnectToPeer());
    EXPECT_EQ(core.Connection()->Engine()->GetSendBufferSize(core.Connection()->Context()), 4096);
    peer.SetReading(false);
    const int frames = 6;
    const int perFrame = 40;
    bool sawBacklog = false;
    for (int f = 0; f < frames; ++f) {
        for (int m = 0; m < perFrame; ++m) {
            KOGMessage message(static_cast<uint16_t>(0x8100 + f));
            // A running number across frames: f = 2, m = 5 gives 2 * 40 + 5 = 85. It must equal
            // the message's place in the peer's list.
            message.WriteUInt32(static_cast<uint32_t>(f * perFrame + m));
            const Bytes filler = orvotest::PatternBytes(8000, static_cast<uint8_t>(m));
            message.Append(filler.data(), static_cast<uint32_t>(filler.size()));
            core.Send(message);
        }
        peer.Step(0);
        core.Poll();
        sawBacklog = sawBacklog || core.Connection()->UnsentLength() > 0;
    }
    EXPECT_TRUE(sawBacklog);
    peer.SetReading(true);
    ASSERT_TRUE(Run([&] { return peer.At(0).messages.size() == static_cast<size_t>(frames * perFrame); }))
        << peer.At(0).messages.size() << " failure " << peer.At(0).failure << " open " << peer.At(0).open
        << " unsent " << core.Connection()->UnsentLength() << " pending "
        << core.Connection()->PendingLength() << " status " << core.GetStatus() << " carry "
        << peer.At(0).carry.Length();
    for (int i = 0; i < frames * perFrame; ++i) {
        ONC::BodyReader body(peer.At(0).messages[static_cast<size_t>(i)].body.data(), 4);
        ASSERT_EQ(body.UInt32(0), static_cast<uint32_t>(i));
    }
    // Indices without a gap or a repeat show that no package was lost or sent twice while bytes
    // waited.
    const std::vector<uint16_t>& indices = peer.At(0).packageIndices;
    for (size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(indices[i], i + 1);
    EXPECT_EQ(peer.At(0).failure, ONC::RESULT_OK);
    EXPECT_EQ(core.GetStatus(), ONC::kStatusConnected);
}

TEST_F(ClientCoreLifecycle, AServerThatStopsReadingIsDroppedOnceTheBacklogPassesItsLimit) {
    EXPECT_EQ(core.TcpUnsentLimit(), ONC::ClientConnection::kDefaultUnsentLimit);
    EXPECT_GE(ONC::ClientConnection::kDefaultUnsentLimit, 1u << 20);
    EXPECT_LE(ONC::ClientConnection::kDefaultUnsentLimit, 64u << 20);
    // 262144 bytes. A frame adds 10 * (12 + 8000) = 80120, so four frames would pass the limit if
    // the sockets took nothing; the 400 below only ends the loop if the drop never comes.
    const uint32_t limit = 256 * 1024;
    core.SetTcpSendBuffer(4096);
    core.SetTcpUnsentLimit(limit);
    ASSERT_TRUE(ConnectToPeer());
    peer.SetReading(false);
    const Bytes filler = orvotest::PatternBytes(8000, 3);
    uint64_t mostWaiting = 0;
    int frames = 0;
    for (; frames < 400 && core.GetStatus() == ONC::kStatusConnected; ++frames) {
        for (int m = 0; m < 10; ++m) {
            KOGMessage message(0x8100);
            message.Append(filler.data(), static_cast<uint32_t>(filler.size()));
            core.Send(message);
        }
        // Measured between the sends and the Poll, when the frame's messages are still queued. The
        // connection is fetched anew each frame, as it may be gone.
        if (ONC::ClientConnection* c = core.Connection())
            mostWaiting = std::max<uint64_t>(mostWaiting, uint64_t{c->UnsentLength()} + c->PendingLength());
        peer.Step(0);
        core.Poll();
    }
    EXPECT_EQ(core.GetStatus(), ONC::kStatusClosed) << frames << " frames";
    EXPECT_EQ(core.Connector(), nullptr);
    EXPECT_LE(mostWaiting, limit + ONC::kPackageOverhead);
    EXPECT_TRUE(reporter.ends().empty());
    const std::vector<std::string> debug = reporter.debug();
    EXPECT_NE(std::find(debug.begin(), debug.end(), "Send-> No buffer space is available."), debug.end());
}

TEST_F(ClientCoreLifecycle, RepeatedReconnectsKeepSmallConnectionIds) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        core.SetServerAddress("127.0.0.1", peer.Port());
        ASSERT_TRUE(core.Connect());
        ASSERT_TRUE(Run([&] { return core.GetStatus() == ONC::kStatusConnected; }));
        // Ids that only grew would reach 19 by the last round; staying below 2 means that the ids
        // of closed connections are used again.
        EXPECT_LT(core.Connector()->ConnectionId(), 2);
        EXPECT_TRUE(core.Connect());  // a connector exists: nothing new is started
        KOGMessage hello(0x8000);
        hello.WriteUInt32(static_cast<uint32_t>(round));
        core.Send(hello);
        // Counts messages over all connections, closed ones included, and makes sure that this
        // round's message has arrived before the close.
        ASSERT_TRUE(Run([&] { return peer.AllMessages().size() == static_cast<size_t>(round + 1); }));
        core.CloseTcp();
        EXPECT_EQ(core.GetStatus(), ONC::kStatusIdle);
        core.Poll();
    }
    ASSERT_EQ(peer.ConnectionCount(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        ASSERT_EQ(peer.At(i).messages.size(), 1u);
        EXPECT_EQ(peer.At(i).packageIndices, std::vector<uint16_t>({1}));  // a new connection starts at 1
    }
    EXPECT_TRUE(reporter.boxes().empty());
}

// The proxy handshake: the answer's package is the last with the old indices.
void AnswerHandshake(const uint8_t*, uint32_t, ONC::ClientConnection* connection, const ONC::MessageHeader&,
                     uint32_t) {
    // A queued message is packed only at a later flush, so the indices cannot be reset on the
    // spot. The mark lets the answer still go out with its old index, 4 in the test below, and the
    // next package starts at 1.
    KOGMessage answer(0x2050);
    answer.WriteUInt32(0xABCD);
    connection->QueueMessage(answer);
    connection->MarkSequenceReset();
}

TEST_F(ClientCoreLifecycle, ProxyHandshakeAnswerResetsBothSequences) {
    orvotest::ScopedEmits emits({0x3001});
    // Binds AnswerHandshake to 0x2049, so SeenMessages counts only the 0x3001 messages.
    orvotest::ScopedEmits handshake({0x2049}, {}, &AnswerHandshake);
    ASSERT_TRUE(ConnectToPeer());
    // The peer must reset on reading the answer: before it, the answer's index 4 would not fit,
    // and after it the client's next package has index 1.
    peer.OnMessage([](TestPeer& p, size_t connection, const orvotest::Seen& message) {
        if (message.id == 0x2050) p.At(connection).codec.ResetIndices();
    });
    // A Poll after each Send makes three packages, 1 to 3, instead of one.
    for (int i = 0; i < 3; ++i) {
        KOGMessage request(0x8000);
        core.Send(request);
        core.Poll();
    }
    peer.Send(0, MessageBytes(0x3001, {1}));
    peer.Send(0, MessageBytes(0x2049, {}));
    ASSERT_TRUE(Run([&] { return peer.At(0).messages.size() == 4; }));
    KOGMessage after(0x8001);
    core.Send(after);
    ASSERT_TRUE(Run([&] { return peer.At(0).messages.size() == 5; }));
    EXPECT_EQ(peer.At(0).packageIndices, std::vector<uint16_t>({1, 2, 3, 4, 1}));
    EXPECT_EQ(peer.At(0).failure, ONC::RESULT_OK);
    peer.Send(0, MessageBytes(0x3001, {2}));  // the server's first package after its reset
    ASSERT_TRUE(Run([&] { return SeenMessages().size() == 2; }));
    EXPECT_EQ(core.GetStatus(), ONC::kStatusConnected);
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST_F(ClientCoreLifecycle, UnknownMessageDropsTheConnectionWithAReportAndGoesOn) {
    ASSERT_TRUE(ConnectToPeer());
    peer.Send(0, MessageBytes(0x1000, {1, 2, 3}));
    ASSERT_TRUE(Run([&] { return core.GetStatus() == ONC::kStatusBroken; }));
    EXPECT_EQ(core.Connector(), nullptr);
    // The first box names the message, id 0x1000 = 4096 and size 12 + 3 = 15; the second gives the
    // result of the receive.
    ASSERT_EQ(reporter.boxes().size(), 2u);
    EXPECT_EQ(reporter.boxes()[0].text, "MessageID = 4096, MessageSize = 15,");
    EXPECT_EQ(reporter.boxes()[1].text, "onReceive error:: RESULT_UNKNOW_MESSAGE");
    EXPECT_TRUE(reporter.ends().empty());
    core.ClearStatus();
    ASSERT_TRUE(ConnectToPeer());  // and the client can connect again
}

TEST_F(ClientCoreLifecycle, BufferSizesApplyToTheLiveConnectionAndToLaterOnes) {
    ASSERT_TRUE(ConnectToPeer());
    ONC::ClientConnection* connection = core.Connection();
    core.SetTcpSendBuffer(20000);
    EXPECT_EQ(connection->Engine()->GetSendBufferSize(connection->Context()), 20000);
    // Read back only on the next connection, which shows that the core keeps the sizes and applies
    // them again.
    core.SetTcpReceiveBuffer(30000);
    core.CloseTcp();
    core.Poll();
    ASSERT_TRUE(ConnectToPeer());
    EXPECT_EQ(core.Connection()->Engine()->GetRecvBufferSize(core.Connection()->Context()), 30000);
    EXPECT_EQ(core.Connection()->Engine()->GetSendBufferSize(core.Connection()->Context()), 20000);
}

// The answer bound on the process's clock, which the test moves a second at a time: a server
// that stays silent while an answer is due, or leaves a package unfinished, for more than 30 s
// is dropped as silent (not as broken, the status of a rejected package), with a line that says
// why; one that answers, streams, or is idle with nothing due is kept however long.
TEST_F(ClientCoreLifecycle, AServerSilentPastTheAnswerBoundIsDropped) {
    EXPECT_EQ(core.AnswerBound(), 30000u);
    orvotest::ScopedEmits emits({0x3001});
    ONC::PackageCodec* codec = nullptr;  // the server's of the case's connection
    size_t connection = 0;
    Bytes rest;
    // 88 bytes, packed by a codec of its own, so the peer's codec spends no index on a package
    // that is never finished.
    const Bytes unfinished = [] {
        ONC::PackageCodec any;
        return orvotest::PackageOf(any, MessageBytes(0x3001, orvotest::PatternBytes(64, 5)));
    }();
    const auto request = [this] {
        KOGMessage ping(0x300F);
        core.Send(ping);
    };
    struct Case {
        const char* name;
        std::function<void(int second)> step;  // the server's and the client's part in that second
        int droppedAt;                         // the second the connection is dropped in; 0: kept
        const char* why;
    };
    // The steps hold references to connection, codec and rest, which the loop sets for each case
    // before its first step runs.
    const Case cases[] = {
        {"answers every message",
         [&](int second) {
             if (second % 5 == 0) request();
             if (second % 5 == 1) peer.Send(connection, MessageBytes(0x3001, {1}));
         },
         0, ""},
        {"idle with nothing due", [](int) {}, 0, ""},
        {"silent while an answer is due",
         [&](int second) {
             // Sent in second 10. In second 40 exactly 30 s have passed, which is not yet more
             // than the bound, so the drop comes in 41.
             if (second == 10) request();
         },
         41, "the server has sent nothing since the client's last message"},
        {"stalls in the middle of a package",
         [&](int second) {
             if (second == 10) peer.SendRaw(connection, Bytes(unfinished.begin(), unfinished.begin() + 20));
         },
         41, "the server has left a package unfinished"},
        {"trickles a package a byte each 10 s",
         [&](int second) {
             // The wait counts from the package's first byte in second 0. The bytes of seconds 10,
             // 20 and 30 do not restart it, so the drop comes in 31.
             if (second % 10 == 0) peer.SendRaw(connection, Bytes(1, unfinished[size_t(second / 10)]));
         },
         31, "the server has left a package unfinished"},
        {"streams packages cut across receives",
         [&](int second) {
             // The end of one package and the start of the next: every receive ends inside a
             // package, and each package is whole a second after it began.
             const Bytes next = orvotest::PackageOf(*codec, MessageBytes(0x3001, {uint8_t(second)}));
             // A package is 12 + 12 + 1 = 25 bytes: 10 go out now and 15 at the head of the next
             // chunk. Some package is unfinished after every receive, so the wait must start anew
             // with each package.
             Bytes chunk = rest;
             chunk.insert(chunk.end(), next.begin(), next.begin() + 10);
             rest.assign(next.begin() + 10, next.end());
             peer.SendRaw(connection, chunk);
         },
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count before connecting is the index of the new connection, since the peer keeps
        // closed ones in its list.
        connection = peer.ConnectionCount();
        core.SetServerAddress("127.0.0.1", peer.Port());
        ASSERT_TRUE(core.Connect());
        ASSERT_TRUE(Run([&] {
            return core.GetStatus() == ONC::kStatusConnected && peer.ConnectionCount() > connection;
        }));
        codec = &peer.At(connection).codec;
        rest.clear();
        // The reporter keeps the lines of earlier cases; those after this count belong to the
        // current one.
        const size_t linesBefore = reporter.lines().size();
        // Counts 1000000 to the second and moves only by the Advance below. It is installed once
        // the connection stands and goes out of use at the end of the case.
        platform::FakeClock clock(1000000);
        platform::ScopedSystemClock installed(clock);
        int droppedAt = 0;
        for (int second = 0; second < 100 && droppedAt == 0; ++second) {
            c.step(second);
            // Several rounds while the clock stands still, so that what is sent in a second also
            // arrives in it and the second of the drop is exact.
            for (int round = 0; round < 5; ++round) {
                peer.Step(1);
                core.Poll();
            }
            EXPECT_NE(core.GetStatus(), ONC::kStatusBroken);
            if (core.GetStatus() == ONC::kStatusSilent) droppedAt = second;
            clock.Advance(1000000);
        }
        EXPECT_EQ(droppedAt, c.droppedAt);
        std::vector<std::string> lines = reporter.lines();
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(linesBefore));
        if (c.droppedAt != 0) {
            const std::string said = std::string("OrvoNet Client ERROR: ") + c.why +
                                     " for more than 30 s; the connection is taken as lost\n";
            EXPECT_EQ(lines, std::vector<std::string>({said}));
            EXPECT_EQ(core.Connector(), nullptr);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        // A dropped connection leaves a status to clear, and a kept one has to be closed, before
        // the next case can connect.
        core.ClearStatus();
        core.CloseTcp();
        core.Poll();
    }
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST(ClientCoreSingleton, IsMadeOnFirstUseAndDeleted) {
    ONC::ClientCore* core = ONC::GetClientCore();
    EXPECT_EQ(ONC::GetClientCore(), core);
    EXPECT_NE(ONC::GetSocketEngine(), nullptr);
    ONC::DeleteClientCore();
    // Asking for the engine does not make a new core: after the delete it is null.
    EXPECT_EQ(ONC::GetSocketEngine(), nullptr);
}

}  // namespace
