/*
 * Runs a client core's UDP endpoint against real loopback sockets and checks what it dispatches,
 * sends and reports. Datagrams from the raw peer wait in the endpoint's socket until the core is
 * polled; the messages unpacked from them then show up in the list behind SeenMessages, which the
 * tests read by index. Going out, the core packs a message and the peer reads the raw bytes back.
 * Failures to bind reach the recording reporter, again during a poll. The last test needs no
 * socket and checks only how addresses are made from text.
 */
#include <gtest/gtest.h>

#include "net/ClientCore.h"
#include "platform/Socket.h"
#include "support/NetTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::MessageBytes;
using orvotest::SeenMessages;

// A plain UDP socket on loopback standing in for another peer of the room.
class RawPeer {
public:
    RawPeer() {
        m_socket = platform::OpenUdpSocket();
        platform::BindSocket(m_socket, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
        // Binding to port 0 lets the system pick a free port, so the address has to be read back
        // after the bind; before it there is no port to tell.
        platform::GetLocalSocketAddress(m_socket, &m_address);
    }
    ~RawPeer() { platform::CloseSocketHandle(m_socket); }
    ONC::NetAddress Address() const { return ONC::NetAddress(m_address); }
    void SendTo(uint16_t port, const Bytes& datagram) {
        platform::SendToSocket(m_socket, platform::MakeSocketAddressV4(platform::kLoopbackAddress, port),
                               datagram.data(), datagram.size());
    }
    // The next datagram, waiting at most a second for it.
    Bytes Receive() {
        platform::SocketPollEntry e;
        e.handle = m_socket;
        e.wantRead = true;
        // A timeout and a failed poll both give an empty result, so a datagram that never comes
        // shows up as a wrong size in the test and not as a hang.
        if (platform::PollSockets(&e, 1, 1000) <= 0) return {};
        // 0x20000 is 131072 bytes, above the 65535 a UDP length field can express, so no datagram
        // is cut by this buffer.
        Bytes buffer(0x20000);
        bool truncated = false;
        const int64_t n =
            platform::ReceiveFromSocket(m_socket, buffer.data(), buffer.size(), nullptr, &truncated);
        // A negative result must not reach the cast, where it would become a huge size; it ends as
        // an empty buffer.
        buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return buffer;
    }
    ONC::PackageCodec codec;

private:
    platform::SocketHandle m_socket;
    platform::SocketAddressV4 m_address;
};

class UdpEndpointTest : public ::testing::Test {
protected:
    // The argument is the total number of messages in the list, not how many more to wait for.
    // More than that also counts as success, so a test that needs an exact number checks the size
    // itself.
    bool PollUntil(size_t seen) {
        for (int i = 0; i < 1000 && SeenMessages().size() < seen; ++i) {
            core.Poll();
            // Polling no sockets with a timeout of 1 ms is used as a short sleep between rounds,
            // which gives the loop about a second in all.
            platform::SocketPollEntry none;
            platform::PollSockets(&none, 0, 1);
        }
        return SeenMessages().size() >= seen;
    }

    // Declared before the core, so it is built first and destroyed last and covers the core's
    // whole life.
    orvotest::RecordingReporter reporter;
    ONC::ClientCore core;
    RawPeer peer;
};

TEST_F(UdpEndpointTest, DatagramsAreUnpackedOneByOneAndABadOneDropsOnlyItself) {
    orvotest::ScopedEmits emits({}, {0x2000, 0x2001});
    ONC::ClientUdpEndpoint* endpoint = core.OpenUdpAt("127.0.0.1", 0);
    ASSERT_NE(endpoint, nullptr);
    ASSERT_TRUE(endpoint->IsBound());
    const uint16_t port = endpoint->BoundPort();
    // Two packages in one datagram: both dispatched, in order.
    peer.SendTo(port, orvotest::Concat({orvotest::PackageOf(peer.codec, MessageBytes(0x2000, {1})),
                                        orvotest::PackageOf(peer.codec, MessageBytes(0x2001, {2}))}));
    ASSERT_TRUE(PollUntil(2));
    EXPECT_EQ(SeenMessages()[0].id, 0x2000);
    EXPECT_EQ(SeenMessages()[1].id, 0x2001);
    EXPECT_EQ(SeenMessages()[0].sender, peer.Address().Text());
    // A bad checksum, a wrong tag, an unregistered id and a cut package: each datagram alone.
    Bytes badChecksum = orvotest::PackageOf(peer.codec, MessageBytes(0x2000, {3}));
    // Flips a single bit of the last byte; the length stays right.
    badChecksum.back() ^= 1;
    Bytes wrongTag = orvotest::PackageOf(peer.codec, MessageBytes(0x2000, {4}));
    wrongTag[4] = 0;
    const Bytes unknown = orvotest::PackageOf(peer.codec, MessageBytes(0x0999, {}));
    Bytes cut = orvotest::PackageOf(peer.codec, MessageBytes(0x2000, {5, 5, 5}));
    // The datagram now ends two bytes before its package does.
    cut.resize(cut.size() - 2);
    for (const Bytes& bad : {badChecksum, wrongTag, unknown, cut}) peer.SendTo(port, bad);
    // Sent last and from the same socket, so once it is seen the four bad datagrams ahead of it
    // have been read.
    peer.SendTo(port, orvotest::PackageOf(peer.codec, MessageBytes(0x2001, {6})));
    ASSERT_TRUE(PollUntil(3));
    // PollUntil would accept extra messages; these further polls give one the chance to appear
    // before the exact count is checked.
    for (int i = 0; i < 20; ++i) core.Poll();
    ASSERT_EQ(SeenMessages().size(), 3u);
    EXPECT_EQ(SeenMessages()[2].body, Bytes({6}));
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST_F(UdpEndpointTest, AFloodIsReadAFixedBudgetPerFrameAndTheRestLater) {
    orvotest::ScopedEmits emits({}, {0x2003});
    ONC::ClientUdpEndpoint* endpoint = core.OpenUdpAt("127.0.0.1", 0);
    ASSERT_NE(endpoint, nullptr);
    const uint16_t port = endpoint->BoundPort();
    // Three full budgets and ten more: the first two polls must each stop at the budget, and the
    // rest needs at least two further polls.
    const size_t flood = 3 * ONC::UdpEndpoint::kDatagramsPerPoll + 10;
    for (size_t i = 0; i < flood; ++i)
        peer.SendTo(port, orvotest::PackageOf(peer.codec, MessageBytes(0x2003, {uint8_t(i)})));
    core.Poll();
    EXPECT_EQ(SeenMessages().size(), ONC::UdpEndpoint::kDatagramsPerPoll);
    core.Poll();
    EXPECT_EQ(SeenMessages().size(), 2 * ONC::UdpEndpoint::kDatagramsPerPoll);
    ASSERT_TRUE(PollUntil(flood));
    // The index wraps at 256 in the same way when sending and when comparing, so the order check
    // holds for a flood of any size.
    for (size_t i = 0; i < flood; ++i) ASSERT_EQ(SeenMessages()[i].body, Bytes({uint8_t(i)})) << i;
}

TEST_F(UdpEndpointTest, EachMessageLeavesAloneInItsOwnPackage) {
    orvotest::ScopedEmits emits({}, {0x2002});
    EXPECT_FALSE(core.SendUdp(peer.Address(), KOGMessage(0x2002)));  // no endpoint yet
    ASSERT_NE(core.OpenUdp(0), nullptr);
    // The port reads 0, as it was asked for, and not the one the system picked.
    EXPECT_EQ(core.GetUdpLocalAddress()->Text(), "0.0.0.0:0");
    KOGMessage first(0x2002);
    first.WriteUInt32(1);
    KOGMessage second(0x2002);
    second.WriteUInt32(2);
    ASSERT_TRUE(core.SendUdp(peer.Address(), first));
    ASSERT_TRUE(core.SendUdp(peer.Address(), second));
    const Bytes a = peer.Receive();
    const Bytes b = peer.Receive();
    // Each package takes 12 bytes around a message of 16, and 4 of those 16 are the integer
    // written above. A second message in the same datagram would make it longer.
    ASSERT_EQ(a.size(), 12u + 16u);
    ASSERT_EQ(b.size(), 12u + 16u);
    EXPECT_EQ(ONC::LoadUInt16(a.data() + 6) + 1, ONC::LoadUInt16(b.data() + 6));
    // This counter is one byte wide; the cast lets 255 be followed by 0.
    EXPECT_EQ(static_cast<uint8_t>(a[5] + 1), b[5]);
    // And the peer reads them back as one message each.
    orvotest::ScopedEmits record({}, {0x2002});
    KOGBuffer buffer;
    buffer.Append(b.data(), static_cast<uint32_t>(b.size()));
    uint32_t position = 0;
    EXPECT_EQ(peer.codec.UnpackUdp(buffer, position, nullptr, ONC::NetAddress()), ONC::RESULT_OK);
    ASSERT_EQ(SeenMessages().size(), 1u);
    // The integer 2 is stored with its lowest byte first.
    EXPECT_EQ(SeenMessages()[0].body, Bytes({2, 0, 0, 0}));
}

TEST_F(UdpEndpointTest, OpeningAgainReplacesTheEndpointAndClosesTheOldSocket) {
    ONC::ClientUdpEndpoint* first = core.OpenUdpAt("127.0.0.1", 0);
    const uint16_t port = first->BoundPort();
    // The pointer in first is not used after this call, since the core has replaced that endpoint.
    ONC::ClientUdpEndpoint* second = core.OpenUdpAt("127.0.0.1", port);  // the old one let the port go
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsBound());
    EXPECT_EQ(second->OwnAddress().Port(), port);
    core.CloseUdp();
    EXPECT_EQ(core.GetUdpLocalAddress(), nullptr);
}

TEST_F(UdpEndpointTest, ATakenPortIsReportedAndTheGameGoesOnWithoutTheEndpoint) {
    RawPeer holder;
    const uint16_t taken = holder.Address().Port();
    ONC::ClientUdpEndpoint* endpoint = core.OpenUdpAt("127.0.0.1", taken);
    // A failed bind still returns an endpoint; IsBound is what tells the two outcomes apart.
    ASSERT_NE(endpoint, nullptr);
    EXPECT_FALSE(endpoint->IsBound());
    core.Poll();
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].caption, "net error");
    // Finding the text at position 0 means the message starts with it; whatever follows is left
    // open.
    EXPECT_EQ(reporter.boxes()[0].text.rfind("A process on the machine is already bound", 0), 0u);
    EXPECT_TRUE(reporter.ends().empty());
    EXPECT_EQ(endpoint->Context(), nullptr);
    EXPECT_FALSE(core.SendUdp(peer.Address(), KOGMessage(0x2000)));
    // A second poll must not report the same failure again.
    core.Poll();
    EXPECT_EQ(reporter.boxes().size(), 1u);
}

TEST_F(UdpEndpointTest, LocalHostAddressesAreListedWithLoopbackLast) {
    const int count = core.GetLocalHostAddressCount();
    ASSERT_GT(count, 0);
    EXPECT_EQ(core.GetLocalHostAddressText(count - 1), "127.0.0.1");
    // An index past the end or below zero gives an empty text.
    EXPECT_EQ(core.GetLocalHostAddressText(count), "");
    EXPECT_EQ(core.GetLocalHostAddressText(-1), "");
}

TEST(NetAddress, TextsAndNamesBecomeAddresses) {
    struct Case {
        const char* host;
        uint16_t port;
        const char* text;
    };
    const Case cases[] = {
        {"255.255.255.255", 1977, "255.255.255.255:1977"},
        {"", 0, "0.0.0.0:0"},
        {"0.0.0.0", 5, "0.0.0.0:5"},
        {"10.1.2.3", 65535, "10.1.2.3:65535"},
        {"localhost", 80, "127.0.0.1:80"},
        {"1.2.3", 7, "0.0.0.0:7"},  // not an address: stays 0.0.0.0
    };
    orvotest::RecordingReporter reporter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const ONC::NetAddress address(c.host, c.port);
        EXPECT_EQ(address.Text(), c.text);
        // Family 2 is AF_INET, and it is set even when the host text could not be read.
        EXPECT_EQ(address.SocketAddress().family, 2);
    }
    EXPECT_EQ(reporter.debug().size(), 1u);
    EXPECT_EQ(ONC::NetAddress(), ONC::NetAddress("0.0.0.0", 0));
}

}  // namespace
