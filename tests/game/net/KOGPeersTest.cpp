/*
 * Drives the peer-to-peer side of the client with a fake port that records what is sent and
 * supplies the clock. A fed peer list fills the shared PeerMap; probes, pings and match data then
 * come in through the dispatcher with a chosen sender address. P2PState runs from 1 (idle) to 2
 * (connecting) to 3 (ready) and back to 1, and moves on in UpdateFrame. A peer's route is 1 for
 * its local address, 2 for its internet address and 3 for the server, and it decides both how data
 * is sent and what latency is reported.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "game/net/KOGTestClient.h"

namespace {

// The port is declared before the client, which takes its address. The reference s is the client's
// static state, so a case can set a route or sequence directly instead of playing through the
// messages that lead there.
struct KOGPeers : ::testing::Test {
    KOGFakePort port;
    KOGRecordingClient client{&port};
    KOGClientState& s = KOGClient::State();
    void SetUp() override {
        client.SetServer("127.0.0.1", 7000, 0, 3, 0, 0.7f);
        // The own id is 1, so entry 1 of the peer lists below is the player itself.
        client.SetUserID(1);
        s.UdpEnabled = 1;
        s.P2PState = 1;
    }
    // A peer list of (user id, UDP capable) with local 127.0.0.1:(5000 + id), internet 127.0.0.2:(6000 + id).
    void PeerList(std::vector<std::pair<uint32_t, uint8_t>> peers) {
        // An 8-byte head with the count in byte 4, then 44 bytes per peer: the UDP flag at 0, the
        // id at 4, the local host text at 8 with its port at 24, and the internet host text at 26
        // with its port at 42. The nine characters copied leave zeros behind them, which end the
        // text in its 16-byte field.
        std::vector<uint8_t> b(8, 0);
        b[4] = uint8_t(peers.size());
        for (auto [id, udp] : peers) {
            std::vector<uint8_t> r(44, 0);
            r[0] = udp;
            KOGPut32(&r[4], id);
            std::memcpy(&r[8], "127.0.0.1", 9);
            KOGPut16(&r[24], uint16_t(5000 + id));
            std::memcpy(&r[26], "127.0.0.2", 9);
            KOGPut16(&r[42], uint16_t(6000 + id));
            b.insert(b.end(), r.begin(), r.end());
        }
        KOGFeed(0x202B, b);
    }
    // The sender address is passed separately from the body because handlers compare it with the
    // one recorded for the peer id that the body claims.
    KOGDispatchResult Udp(uint16_t id, std::vector<uint8_t> body, KOGAddress from) {
        return KOGDispatch(KOGTransport::Udp, id, body.data(), uint32_t(body.size()), nullptr, &from);
    }
    static KOGAddress Local(uint32_t id) {
        return KOGAddress::FromHost("127.0.0.1", 16, uint16_t(5000 + id));
    }
    static KOGAddress Internet(uint32_t id) {
        return KOGAddress::FromHost("127.0.0.2", 16, uint16_t(6000 + id));
    }
    // Only the low 16 bits of the id are written, so ids must stay below 65536.
    static std::vector<uint8_t> Id(uint32_t id) { return {uint8_t(id), uint8_t(id >> 8), 0, 0}; }
};

TEST_F(KOGPeers, ProbesAreAnsweredOnlyForKnownPeersAtTheirRecordedAddress) {
    PeerList({{1, 1}, {2, 1}});
    // Id 9 is not in the peer list, so its probe gets no answer.
    Udp(0x2000, Id(9), Local(9));
    EXPECT_TRUE(port.sent.empty());
    Udp(0x2000, Id(2), KOGAddress::FromHost("10.0.0.1", 16, 1));  // right id, foreign address
    EXPECT_TRUE(port.sent.empty());
    Udp(0x2000, Id(2), Local(2));
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].id, 0x2002);
    EXPECT_EQ(port.sent[0].to, Local(2));
    // The answer carries the own id, not the id of the peer that asked.
    EXPECT_EQ(port.sent[0].body, Id(1));

    // The first answer decides the route.
    Udp(0x2003, Id(2), Internet(2));
    Udp(0x2002, Id(2), Local(2));
    // The internet answer 0x2003 came first and set route 2; the later local answer 0x2002 must
    // not replace it.
    EXPECT_EQ(s.PeerMap[2].route, 2u);
}

TEST_F(KOGPeers, LatenciesAndALatePingAnswer) {
    PeerList({{1, 1}, {2, 1}, {3, 0}});
    // The own player has latency 0, a listed peer without a route yet gives -1, and an id not in
    // the list gives -3.
    EXPECT_EQ(client.GetPeerLatency(1), 0);
    EXPECT_EQ(client.GetPeerLatency(2), -1);
    EXPECT_EQ(client.GetPeerLatency(7), -3);
    s.PeerMap[2].route = 1;
    s.PeerMap[2].sequence = 5;
    // The id of the answering peer is at 0, the counter value at which the ping left is at 8, and
    // the sequence is at 20.
    std::vector<uint8_t> answer(24, 0);
    KOGPut32(&answer[0], 2);
    KOGPut64(&answer[8], port.counter - 100);  // 100 ticks at 1000 per second: 50 ms one way
    KOGPut32(&answer[20], 3);
    Udp(0x2007, answer, Local(2));
    // The answer is for sequence 3 while 5 is current, so the two sequences it lags add 6000 to
    // the 50 ms. With sequence 5 nothing is added.
    EXPECT_EQ(client.GetPeerLatency(2), 6050);
    KOGPut32(&answer[20], 5);
    Udp(0x2007, answer, Local(2));
    EXPECT_EQ(client.GetPeerLatency(2), 50);
    EXPECT_EQ(client.Last("OnPeerPingReturn")->Text(), "OnPeerPingReturn(5,2)");

    // A ping from a peer that cannot use UDP is not answered.
    std::vector<uint8_t> ping(24, 0);
    KOGPut32(&ping[0], 3);
    port.sent.clear();
    Udp(0x2006, ping, Local(3));
    EXPECT_TRUE(port.sent.empty());
    KOGPut32(&ping[0], 2);
    // The answer must echo this sequence at the same offset, or the sender couldn't tell how late
    // it is.
    KOGPut32(&ping[20], 8);
    Udp(0x2006, ping, Local(2));
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].id, 0x2007);
    EXPECT_EQ(KOGGet32(&port.sent[0].body[20]), 8u);
}

TEST_F(KOGPeers, ALyingPingAnswerGivesALatencyInRange) {
    PeerList({{1, 1}, {2, 1}});
    s.PeerMap[2].route = 1;
    s.PeerMap[2].sequence = 0;
    std::vector<uint8_t> answer(24, 0);
    KOGPut32(&answer[0], 2);
    KOGPut64(&answer[8], port.counter + (1ull << 62));  // sent far in the future
    KOGPut32(&answer[20], 0xFFFFFFFF);                  // a sequence never sent
    Udp(0x2007, answer, Local(2));
    // The elapsed time is far below the range of int and must be clamped to its minimum before it
    // is narrowed. The minimum is written as a subtraction because 2147483648 itself doesn't fit
    // an int.
    EXPECT_EQ(client.GetPeerLatency(2), -2147483647 - 1);
    KOGPut32(&answer[20], 0);
    KOGPut64(&answer[8], port.counter - (1ull << 62));
    Udp(0x2007, answer, Local(2));
    EXPECT_EQ(client.GetPeerLatency(2), 2147483647);
}

TEST_F(KOGPeers, OnePlayerRoomBecomesReadyThenIdle) {
    PeerList({{1, 1}});
    client.BeginPeerConnect();
    EXPECT_EQ(s.P2PState, 2u);
    // With only the own player listed there is nobody to probe, so the first update already
    // reaches ready. The second returns to idle, and the third shows that idle is stable.
    client.UpdateFrame();
    EXPECT_EQ(s.P2PState, 3u);
    EXPECT_NE(client.Last("OnPeersReady"), nullptr);
    client.UpdateFrame();
    EXPECT_EQ(s.P2PState, 1u);
    client.UpdateFrame();
    EXPECT_EQ(s.P2PState, 1u);
}

TEST_F(KOGPeers, UnreachablePeerGoesThroughTheServer) {
    PeerList({{1, 1}, {2, 1}});
    client.BeginPeerConnect();
    // Each round moves the fake clock by half a second, so no real time passes. The bound of 40
    // rounds, 20 seconds, ends the loop if the state never leaves 2.
    for (int i = 0; i < 40 && s.P2PState == 2; ++i) {
        port.counter += port.frequency / 2;
        client.UpdateFrame();
    }
    EXPECT_EQ(s.P2PState, 3u);
    EXPECT_EQ(s.PeerMap[2].route, 3u);
    EXPECT_EQ(client.GetPeerLatency(2), -2);
    int local = 0, internet = 0;
    // Both addresses must have been probed over UDP before the server route is accepted.
    for (auto& m : port.sent) {
        local += m.id == 0x2000 && m.udp;
        internet += m.id == 0x2001 && m.udp;
    }
    EXPECT_GT(local, 0);
    EXPECT_GT(internet, 0);
}

TEST_F(KOGPeers, MatchDataTakesTheRouteAndArrivesTheSameWayFromEveryPath) {
    PeerList({{1, 1}, {2, 1}, {3, 1}});
    s.PeerMap[2].route = 1;
    s.PeerMap[3].route = 3;
    const uint8_t data[] = "frame data frame data";
    // The last argument repeats only the direct UDP sends: peer 2 gets three copies, while peer 3
    // gets one through the server. The size, 22 bytes, includes the terminating zero.
    client.SendToAllPeers(data, sizeof data, 3);
    int direct = 0, relayed = 0;
    for (auto& m : port.sent) {
        direct += m.udp && m.id == 0x2004 && m.to == Local(2);
        relayed += !m.udp && m.id == 0x3012 && KOGGet32(&m.body[4]) == 3;
    }
    EXPECT_EQ(direct, 3);
    EXPECT_EQ(relayed, 1);
    // Each block is what a one-shot compress2 makes of it, the first and every later one.
    client.SendToPeer(2, data, sizeof data);
    std::vector<uint8_t> expected(compressBound(sizeof data));
    uLongf expectedLength = uLongf(expected.size());
    // The length goes in as the buffer's capacity and comes back as the compressed size, hence the
    // resize after it.
    ASSERT_EQ(compress2(expected.data(), &expectedLength, data, sizeof data, Z_DEFAULT_COMPRESSION), Z_OK);
    expected.resize(expectedLength);
    // The first and last messages are both direct sends to peer 2, where the block follows a
    // four-byte id. A relayed body names its receiver at offset 4, so its block starts later.
    for (const KOGSent* m : {&port.sent.front(), &port.sent.back()})
        EXPECT_EQ(std::vector<uint8_t>(m->body.begin() + 4, m->body.end()), expected);

    // The same block over UDP local, UDP internet and the server relay gives the same call.
    std::vector<uint8_t> compressed(std::begin(port.sent[0].body) + 4, std::end(port.sent[0].body));
    std::vector<uint8_t> body = Id(2);
    body.insert(body.end(), compressed.begin(), compressed.end());
    client.calls.clear();
    Udp(0x2004, body, Local(2));
    Udp(0x2005, body, Internet(2));
    KOGFeed(0x3013, body);
    ASSERT_EQ(client.calls.size(), 3u);
    for (auto& c : client.calls)
        EXPECT_EQ(c.Text(), "OnRecvPeerData(2,ptr," + std::to_string(sizeof data) + ",0)");
    // Data that does not inflate, or inflates past the 64 KB buffer, is dropped.
    const std::vector<uint8_t> large(65537, 7);
    // The input is one byte over 64 KB but, being all the same value, packs into a small message.
    // So only the inflated size can cause the drop.
    std::vector<uint8_t> packed(compressBound(uLong(large.size())));
    uLongf packedLength = uLongf(packed.size());
    ASSERT_EQ(compress2(packed.data(), &packedLength, large.data(), uLong(large.size()), 9), Z_OK);
    std::vector<uint8_t> tooLarge = Id(2);
    tooLarge.insert(tooLarge.end(), packed.begin(), packed.begin() + long(packedLength));
    EXPECT_EQ(KOGFeed(0x3013, tooLarge), KOGDispatchResult::Dropped);
    const std::vector<uint8_t> good = body;
    // Leaves the id and the first four bytes of the block, a stream that ends too early.
    body.resize(8);
    EXPECT_EQ(KOGFeed(0x3013, body), KOGDispatchResult::Dropped);
    // A good block after them still arrives whole.
    KOGFeed(0x3013, good);
    // The two dropped messages raised no call, and the failed inflates must not disturb the next
    // one.
    ASSERT_EQ(client.calls.size(), 4u);
    EXPECT_EQ(client.calls.back().Text(), "OnRecvPeerData(2,ptr," + std::to_string(sizeof data) + ",0)");
}

TEST_F(KOGPeers, LeavingTheRoomEmptiesTheMapBeforeTheHandler) {
    PeerList({{1, 1}, {2, 1}});
    KOGFeed(0x2021, {0, 0, 0, 0, 1, 0});
    EXPECT_TRUE(s.PeerMap.empty());
    EXPECT_EQ(s.P2PState, 1u);
    PeerList({{1, 1}, {2, 1}});
    std::vector<uint8_t> left(16, 0);
    // This message names the leaving player at offset 12 and removes that one peer, whereas 0x2021
    // above emptied the whole map.
    KOGPut32(&left[12], 2);
    KOGFeed(0x201B, left);
    EXPECT_EQ(s.PeerMap.count(2), 0u);
}

}  // namespace
