/*
 * Runs the socket wrapper over real loopback sockets, one test holding both ends of each
 * connection. Sockets are bound to port 0 and the chosen port is read back through
 * GetLocalSocketAddress, so no test depends on a fixed port being free. Failures are read as
 * WinSock numbers from LastSocketError, right after the call that failed. Waits for a peer carry a
 * timeout of 2000, so a lost event fails a test instead of hanging it.
 */
#include <errno.h>
#include <gtest/gtest.h>

#include "platform/Socket.h"
#include "platform/SocketPoller.h"

namespace {

TEST(Socket, ErrnoValuesMapToTheirWinSockCodes) {
    struct Case {
        int errnoValue;
        int code;
    };
    // ECONNRESET and EPIPE share 10054, so a code cannot be turned back into one errno.
    const Case cases[] = {
        {0, 0},
        {EINTR, 10004},
        {EAGAIN, 10035},
        {EINPROGRESS, 10036},
        {EALREADY, 10037},
        {EMSGSIZE, 10040},
        {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {ENOTCONN, 10057},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {EHOSTUNREACH, 10065},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MapErrnoToSocketError(c.errnoValue), c.code) << c.errnoValue;
    EXPECT_GT(platform::MapErrnoToSocketError(ENOENT), 100000);  // no counterpart: an "other" code
}

TEST(Socket, NonBlockingConnectReportsItsOutcomeAndDataFlowsBothWays) {
    const platform::SocketHandle listener = platform::OpenTcpSocket();
    ASSERT_TRUE(platform::BindSocket(listener, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)));
    ASSERT_TRUE(platform::ListenSocket(listener, 4));
    // Without this the second AcceptSocket below, which finds an empty queue, would wait forever.
    ASSERT_TRUE(platform::SetNonBlocking(listener));
    platform::SocketAddressV4 address;
    ASSERT_TRUE(platform::GetLocalSocketAddress(listener, &address));
    // 2 is AF_INET, the same number on Linux and in WinSock.
    EXPECT_EQ(address.family, 2);
    EXPECT_EQ(platform::NetworkToHost32(address.addressNetwork), platform::kLoopbackAddress);

    const platform::SocketHandle client = platform::OpenTcpSocket();
    ASSERT_TRUE(platform::SetNonBlocking(client));
    ASSERT_TRUE(platform::SetSocketOption(client, platform::SocketOption::NoDelay, 1));
    // A loopback connect may finish at once or still be under way; the latter is reported as
    // would-block.
    const int started = platform::StartConnect(client, address);
    EXPECT_TRUE(started == 0 || started == platform::kSocketErrorWouldBlock);
    // Starts at -1 so that the 0 checked below must have been stored by the call.
    int outcome = -1;
    // The kernel completes the handshake from the listen queue, so the connect succeeds before
    // AcceptSocket is called.
    ASSERT_TRUE(platform::PollConnectOutcome(client, 2000, &outcome));
    EXPECT_EQ(outcome, 0);

    platform::SocketPoller poller;
    ASSERT_TRUE(poller.IsValid());
    ASSERT_TRUE(poller.Watch(listener, true, false));
    platform::SocketPoller::Ready ready[4];
    ASSERT_EQ(poller.Wait(ready, 4, 2000), 1);
    EXPECT_TRUE(ready[0].readable);
    platform::SocketAddressV4 remote;
    const platform::SocketHandle server = platform::AcceptSocket(listener, &remote);
    ASSERT_NE(server, platform::kInvalidSocket);
    // The single queued connection has been taken, so a second accept must fail at once; it also
    // shows that the remote address may be left out.
    EXPECT_EQ(platform::AcceptSocket(listener, nullptr), platform::kInvalidSocket);
    EXPECT_EQ(platform::LastSocketError(), platform::kSocketErrorWouldBlock);

    EXPECT_EQ(platform::SendOnSocket(client, "ping", 4), 4);
    platform::SocketPollEntry entry;
    entry.handle = server;
    entry.wantRead = true;
    ASSERT_EQ(platform::PollSockets(&entry, 1, 2000), 1);
    EXPECT_TRUE(entry.readable);
    // Eight zeroed bytes leave a terminator after the four received, which the string comparison
    // needs.
    char buffer[8] = {};
    EXPECT_EQ(platform::ReceiveOnSocket(server, buffer, sizeof(buffer)), 4);
    EXPECT_STREQ(buffer, "ping");
    // The test never makes server non-blocking itself, and Linux's accept does not pass on the
    // listener's mode, yet a receive with nothing pending must return at once.
    EXPECT_EQ(platform::ReceiveOnSocket(server, buffer, sizeof(buffer)), -1);
    EXPECT_EQ(platform::LastSocketError(), platform::kSocketErrorWouldBlock);

    platform::CloseSocketHandle(client);
    // The end of the stream counts as readable, so the same entry is polled again before the
    // receive that returns 0.
    ASSERT_EQ(platform::PollSockets(&entry, 1, 2000), 1);
    EXPECT_EQ(platform::ReceiveOnSocket(server, buffer, sizeof(buffer)), 0);  // the peer's close
    platform::CloseSocketHandle(server);
    platform::CloseSocketHandle(listener);
}

TEST(Socket, RefusedConnectAndTakenPortGiveTheirCodes) {
    const platform::SocketHandle holder = platform::OpenTcpSocket();
    // Bound but never listening, holder serves both halves of the test: its port is taken for a
    // second bind, and a connect to it is refused.
    ASSERT_TRUE(platform::BindSocket(holder, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)));
    platform::SocketAddressV4 address;
    platform::GetLocalSocketAddress(holder, &address);
    const platform::SocketHandle other = platform::OpenTcpSocket();
    EXPECT_FALSE(platform::BindSocket(other, address));
    EXPECT_EQ(platform::LastSocketError(), platform::kSocketErrorAddressInUse);
    ASSERT_TRUE(platform::SetNonBlocking(other));
    const int started = platform::StartConnect(other, address);  // bound, not listening
    // A refusal may come straight from StartConnect, so its result stands as the outcome unless
    // the connect is still pending.
    int outcome = started;
    if (started == platform::kSocketErrorWouldBlock) {
        ASSERT_TRUE(platform::PollConnectOutcome(other, 2000, &outcome));
    }
    EXPECT_EQ(outcome, platform::kSocketErrorRefused);
    platform::CloseSocketHandle(other);
    platform::CloseSocketHandle(holder);
}

TEST(Socket, DatagramsCarryTheirSenderAndLongOnesAreMarkedTruncated) {
    const platform::SocketHandle a = platform::OpenUdpSocket();
    const platform::SocketHandle b = platform::OpenUdpSocket();
    ASSERT_TRUE(platform::SetSocketOption(a, platform::SocketOption::Broadcast, 1));
    ASSERT_TRUE(platform::BindSocket(a, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)));
    ASSERT_TRUE(platform::BindSocket(b, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0)));
    platform::SocketAddressV4 addressA;
    platform::SocketAddressV4 addressB;
    platform::GetLocalSocketAddress(a, &addressA);
    platform::GetLocalSocketAddress(b, &addressB);
    const uint8_t data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(platform::SendToSocket(b, addressA, data, sizeof(data)), 10);
    uint8_t small[4];
    platform::SocketAddressV4 from;
    bool truncated = false;
    platform::SocketPollEntry entry;
    entry.handle = a;
    entry.wantRead = true;
    ASSERT_EQ(platform::PollSockets(&entry, 1, 2000), 1);
    // The return value is the datagram's full length, 10, though only 4 bytes fit in the buffer; a
    // caller must look at truncated before trusting the count as bytes stored.
    EXPECT_EQ(platform::ReceiveFromSocket(a, small, sizeof(small), &from, &truncated), 10);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(from.portNetwork, addressB.portNetwork);
    platform::CloseSocketHandle(a);
    platform::CloseSocketHandle(b);
}

TEST(Socket, AddressTextsAndLocalNames) {
    uint32_t address = 0;
    EXPECT_TRUE(platform::ParseAddressV4("192.168.0.7", &address));
    EXPECT_EQ(platform::NetworkToHost32(address), 0xC0A80007u);
    // Three-part addresses, which the classic inet_aton accepts, are refused here.
    EXPECT_FALSE(platform::ParseAddressV4("192.168.0", &address));
    EXPECT_FALSE(platform::ParseAddressV4("host", &address));
    int code = 0;
    ASSERT_TRUE(platform::ResolveHostV4("localhost", &address, &code));
    EXPECT_EQ(platform::NetworkToHost32(address), platform::kLoopbackAddress);
    std::string name;
    EXPECT_TRUE(platform::GetLocalHostName(&name));
    EXPECT_FALSE(name.empty());
    const std::vector<uint32_t> addresses = platform::LocalHostAddresses();
    ASSERT_FALSE(addresses.empty());
    EXPECT_EQ(platform::NetworkToHost32(addresses.back()) >> 24, 127u);  // loopback comes last
}

}  // namespace
