// The frame exchange alone: its states and results, the own frame under construction, pacing,
// dispatch, resend requests and the checks of every packet it receives. The exchange runs
// without its sender thread here (ThreadMode 0), on a fake clock, so each step is exact.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/ByteOrder.h"
#include "support/LockstepPeers.h"

namespace {

using orvotest::Bytes;

// A packet as the transport was given it. The bytes are a copy, so a test can still read them
// after the exchange has moved on to its next packet.
struct Sent {
    int32_t to;  // -1: every peer
    Bytes bytes;
};

class RecordingTransport final : public CFrameTransport {
public:
    void SendToPeer(int32_t userId, const uint8_t* data, uint32_t length) override {
        sent.push_back({userId, Bytes(data, data + length)});
    }
    // A packet to every peer is stored once with -1 as its receiver, however many peers there are.
    // Tests that count packets rely on this.
    void SendToAllPeers(const uint8_t* data, uint32_t length, uint32_t) override {
        sent.push_back({-1, Bytes(data, data + length)});
    }
    // Returns copies of the packets that start with the two given letters, oldest first, so back()
    // is the latest one. The copies stay valid after a test clears `sent`.
    std::vector<Sent> Tagged(char a, char b) const {
        std::vector<Sent> out;
        // The size is tested before the letters are read, so an empty or one-byte packet is passed
        // over instead of being indexed past its end.
        for (const Sent& s : sent)
            if (s.bytes.size() >= 2 && s.bytes[0] == uint8_t(a) && s.bytes[1] == uint8_t(b)) out.push_back(s);
        return out;
    }
    std::vector<Sent> sent;
};

struct Dispatched {
    uint32_t player;
    Bytes data;
};

// Plays both the exchange's host and the handler for one entry type. Seat and slot are plain
// fields, so a test can change the own place between two Start calls, and `steps` counts the
// UpdateScene calls, which the tests compare with the number of frames run.
class Host final : public CFrameSyncHost, public KOGRoomDataHandler {
public:
    explicit Host(uint8_t type = 26) : KOGRoomDataHandler(type) {}
    // The same id stands first in the id lists given to Prepare, which makes player 0 the own
    // player in the tests that pass ids.
    int32_t GetUserID() override { return 1001; }
    int32_t GetOwnSeat() override { return seat; }
    int32_t GetOwnSlot() override { return slot; }
    void UpdateScene() override { ++steps; }
    void OnRecord(uint32_t player, const uint8_t* data, uint32_t length) override {
        dispatched.push_back({player, Bytes(data, data + length)});
    }
    int32_t seat = 0;
    int32_t slot = 0;
    int steps = 0;
    std::vector<Dispatched> dispatched;
};

constexpr int32_t kPeer = 1002;
// Rounded up so that one step never falls short of a frame: 1000000 / 29 is 34482 in integer
// division, plus one gives 34483, and 29 steps then advance 1,000,007 microseconds, just over a
// second.
constexpr uint64_t kFrameUs = 1000000 / 29 + 1;

// An "SP" of player 1 with the given frames, each carrying `data`.
Bytes FramesOf(uint8_t player, const std::vector<uint32_t>& frames, const Bytes& data = {}) {
    // The header is four bytes: two letters, the player and the frame count. The count is one
    // byte, so a list of more than 255 frames would wrap it.
    Bytes p = {'S', 'P', player, uint8_t(frames.size())};
    for (uint32_t f : frames) {
        uint8_t word[4];
        // The frame number takes the low 24 bits and the data length the top 8; the shift binds
        // tighter than the OR. Frame 1 with 9 data bytes gives 0x09000001, stored as 01 00 00 09.
        // Data over 255 bytes would lose its upper length bits here.
        platform::StoreU32LE(word, f | uint32_t(data.size()) << 24);
        p.insert(p.end(), word, word + 4);
        p.insert(p.end(), data.begin(), data.end());
    }
    return p;
}

// Frame data with entries of (type, bytes).
Bytes FrameData(const std::vector<std::pair<uint8_t, Bytes>>& entries) {
    // Four bytes of entry count come first, then type, size and bytes for each entry. One entry of
    // 2 bytes thus makes 4 + 2 + 2 = 8 bytes. The size is one byte, so an entry can hold 255 bytes
    // at most.
    Bytes d(4);
    platform::StoreU32LE(d.data(), uint32_t(entries.size()));
    for (auto& [type, bytes] : entries) {
        d.push_back(type);
        d.push_back(uint8_t(bytes.size()));
        d.insert(d.end(), bytes.begin(), bytes.end());
    }
    return d;
}

class FrameSyncTest : public ::testing::Test {
protected:
    // Only the settings file is written here. The exchange itself is made in each test, because
    // some of them look at it before Init or prepare it with other players.
    void SetUp() override { settings = orvotest::WriteThreadMode(folder, 0); }

    // Two players (own seat 0, the peer 1002 in seat 1), running.
    void StartTwo() {
        // The calls must keep this order: Prepare is refused before Init, and Start before
        // Prepare. An ASSERT that fails here leaves only this helper, not the test that called it.
        sync = std::make_unique<CFrameSync>(transport, clock, settings);
        ASSERT_TRUE(sync->Init(&host));
        // The position in the list is the player's index, so packets for player 1 are accepted
        // from kPeer.
        const int32_t ids[2] = {1001, kPeer};
        ASSERT_EQ(sync->Prepare(2, ids), 0);
        ASSERT_EQ(sync->RegisterHandler(26, &host), 0);
        ASSERT_EQ(sync->Start(0), 0);
    }
    // Advances the clock by a frame's time and runs one main-thread step.
    int32_t Step(uint32_t n = 1) {
        // Only the last Run's result is returned; the results of earlier steps in the same call
        // are dropped.
        int32_t result = 0;
        for (uint32_t i = 0; i < n; ++i) {
            clock.Advance(kFrameUs);
            result = sync->Run();
        }
        return result;
    }

    orvotest::TempFolder folder;
    std::string settings;
    platform::FakeClock clock{1000};
    RecordingTransport transport;
    Host host;
    // Declared last so that it is destroyed first: the exchange works with the clock, transport
    // and host above, and members are destroyed in reverse order.
    std::unique_ptr<CFrameSync> sync;
};

TEST_F(FrameSyncTest, StatesGiveTheirResults) {
    sync = std::make_unique<CFrameSync>(transport, clock, settings);
    EXPECT_EQ(sync->Prepare(1, nullptr), CFrameSync::RESULT_NOT_INITIALISED);
    EXPECT_FALSE(sync->Init(nullptr));
    EXPECT_EQ(sync->GetRunState(), CFrameSync::STATE_NONE);
    EXPECT_EQ(sync->Start(0), CFrameSync::RESULT_NOT_PREPARED);
    ASSERT_TRUE(sync->Init(&host));
    EXPECT_EQ(sync->Start(0), CFrameSync::RESULT_NOT_PREPARED);
    EXPECT_EQ(sync->Finish(), CFrameSync::RESULT_NOT_RUNNING);
    EXPECT_EQ(sync->Stop(), CFrameSync::RESULT_NOT_RUNNING);
    EXPECT_EQ(sync->RegisterHandler(26, &host), 0);
    EXPECT_EQ(sync->RegisterHandler(126, &host), CFrameSync::RESULT_HANDLER_TAKEN);
    EXPECT_EQ(sync->Prepare(1, nullptr), 0);
    EXPECT_EQ(sync->Start(0), 0);
    EXPECT_EQ(sync->GetRunState(), CFrameSync::STATE_RUNNING);
    EXPECT_FALSE(sync->IsThreadMode());
    EXPECT_EQ(sync->Prepare(1, nullptr), CFrameSync::RESULT_RUNNING);
    // Start while running stops the exchange; the next Start starts it again.
    EXPECT_EQ(sync->Start(0), CFrameSync::RESULT_NOT_PREPARED);
    EXPECT_EQ(sync->GetRunState(), CFrameSync::STATE_STOPPED);
    // No second Prepare is needed here: a stopped exchange keeps what it was prepared with.
    EXPECT_EQ(sync->Start(0), 0);
    EXPECT_EQ(sync->Finish(), 0);
    EXPECT_EQ(sync->Run(), CFrameSync::RESULT_NOT_RUNNING);
    EXPECT_EQ(sync->PutInput(26, "x", 1), CFrameSync::RESULT_NOT_RUNNING);
    // Finish ends the running state, so Run and PutInput are refused, yet Stop still succeeds
    // after it. Before the first Start the same call gave RESULT_NOT_RUNNING.
    EXPECT_EQ(sync->Stop(), 0);
    EXPECT_EQ(sync->GetPeerId(0), -1);
    int32_t frames[6];
    EXPECT_EQ(sync->GetPeerFrames(frames), -1);
}

TEST_F(FrameSyncTest, AStartWithoutAPlaceInTheMatchIsRefused) {
    host.seat = -1;
    sync = std::make_unique<CFrameSync>(transport, clock, settings);
    sync->Init(&host);
    sync->Prepare(2, nullptr);
    EXPECT_EQ(sync->Start(0), CFrameSync::RESULT_NOT_PREPARED);
    host.seat = 5;  // past the two players
    EXPECT_EQ(sync->Start(0), CFrameSync::RESULT_NOT_PREPARED);
    // The seat is still 5, so this Start can succeed only by using the slot. It also shows that
    // the refused Starts left the exchange prepared.
    host.slot = 1;  // family 6 takes the room slot
    EXPECT_EQ(sync->Start(6), 0);
    EXPECT_EQ(sync->GetOwnIndex(), 1);
}

TEST_F(FrameSyncTest, TheOwnFrameTakesInputWhileItFits) {
    StartTwo();
    const Bytes big(249, 0xAB);
    // The first input makes room for the entry count: 249 bytes is the most one input carries.
    EXPECT_EQ(sync->PutInput(26, big.data(), 250), CFrameSync::RESULT_NO_ROOM);
    // 249 bytes plus 2 for type and size plus 4 for the entry count make 255, the largest length
    // the 8 bits in a frame word can express. The frame is then full.
    EXPECT_EQ(sync->PutInput(26, big.data(), 249), 0);
    EXPECT_EQ(sync->PutInput(26, big.data(), 0), CFrameSync::RESULT_NO_ROOM);
    Step();
    uint8_t data[256];
    uint32_t length = 0;
    ASSERT_TRUE(sync->GetFrameData(0, 0, data, &length));
    EXPECT_EQ(length, 255u);
    EXPECT_EQ(platform::LoadU32LE(data), 1u);
    EXPECT_EQ(data[4], 26);
    EXPECT_EQ(data[5], 249);
    // Twenty entries at most, whatever their size.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sync->PutInput(26, "a", 1), 0) << i;
    // Twenty one-byte entries take only 4 + 20 * 3 = 64 bytes, so it is the entry limit, not the
    // space, that refuses this one.
    EXPECT_EQ(sync->PutInput(26, "a", 1), CFrameSync::RESULT_NO_ROOM);
    // The frame already holds its twenty entries, so this result also shows that null data is
    // noticed before the room is checked.
    EXPECT_EQ(sync->PutInput(26, nullptr, 4), CFrameSync::RESULT_EMPTY_COMMAND);
}

TEST_F(FrameSyncTest, AFrameWithoutInputIsAnEmptyRecordSentTwice) {
    StartTwo();
    Step(3);
    ASSERT_GE(sync->GetLocalFrame(), 2u);
    uint8_t data[256];
    // Starts at a value other than 0, so that the 0 expected below must have been written by the
    // call.
    uint32_t length = 7;
    ASSERT_TRUE(sync->GetFrameData(0, 0, data, &length));
    EXPECT_EQ(length, 0u);
    Step(3);
    // Each batch packet carries the previous batch too: every own frame goes out twice.
    std::map<uint32_t, int> copies;
    for (const Sent& s : transport.Tagged('S', 'P')) {
        EXPECT_EQ(s.to, -1);
        ASSERT_GE(s.bytes.size(), 4u);
        uint32_t at = 4;
        for (uint32_t i = 0; i < s.bytes[3]; ++i) {
            const uint32_t word = platform::LoadU32LE(s.bytes.data() + at);
            EXPECT_EQ(word >> 24, 0u);
            ++copies[word & 0xFFFFFF];
            // Moves past the word and the data whose length it carries, so `at` must land exactly
            // on the packet's end once the counted frames are read.
            at += 4 + (word >> 24);
        }
        EXPECT_EQ(at, s.bytes.size());
    }
    ASSERT_GE(copies.size(), 2u);
    // Only the lowest frame number is checked, as the newest frames may have gone out just once so
    // far.
    EXPECT_EQ(copies.begin()->second, 2);
}

TEST_F(FrameSyncTest, AStalledSimulationLeadsByThirtyFramesAtMost) {
    StartTwo();
    // The peer never sends anything, so frame 0 is never complete and nothing runs, while the own
    // frames go on being made until the lead reaches its limit.
    for (int i = 0; i < 200; ++i) Step();
    EXPECT_EQ(sync->GetRunFrame(), 0u);
    EXPECT_EQ(sync->GetLocalFrame(), 30u);
    EXPECT_EQ(host.steps, 0);
    // The stall asks the peer for what it owes: its frames from the run frame on.
    const auto requests = transport.Tagged('G', 'P');
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().to, kPeer);
    // A request has the same four-byte header, here naming the peer's player index and the number
    // of frames asked for, followed by one 32-bit frame number each.
    EXPECT_EQ(requests.back().bytes[2], 1);
    EXPECT_GE(requests.back().bytes[3], 1);
    EXPECT_EQ(platform::LoadU32LE(requests.back().bytes.data() + 4), 0u);
    int32_t frames[6];
    EXPECT_EQ(sync->GetPeerFrames(frames), 0);
    EXPECT_EQ(frames[0], 0);
    EXPECT_EQ(frames[1], -1);
}

TEST_F(FrameSyncTest, APeerAheadOfAStalledPeerDoesNotSpeedItUp) {
    StartTwo();
    std::vector<uint32_t> ahead;
    // Frame 0 is left out on purpose: without it the simulation cannot start, although the peer's
    // newest frame is 31.
    for (uint32_t f = 1; f <= 31; ++f) ahead.push_back(f);
    sync->Receive(FramesOf(1, ahead).data(), uint32_t(FramesOf(1, ahead).size()), kPeer);
    for (int i = 0; i < 80; ++i) Step();
    ASSERT_EQ(sync->GetLocalFrame(), 30u);
    ASSERT_EQ(sync->GetMaxFrame(), 31u);
    // One frame behind the other peer but thirty ahead of its own simulation: slow down.
    EXPECT_EQ(sync->GetPaceAdjust(), -5);
}

TEST_F(FrameSyncTest, CompleteFramesRunOneTwoOrThreeAStep) {
    StartTwo();
    Step(14);
    ASSERT_GE(sync->GetLocalFrame(), 12u);
    const struct {
        std::vector<uint32_t> peerFrames;
        uint32_t runAfter;
    } cases[] = {{{0, 1, 2}, 1}, {{3, 4, 5, 6, 7}, 3}, {{8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 6}};
    for (const auto& c : cases) {
        const Bytes p = FramesOf(1, c.peerFrames);
        sync->Receive(p.data(), uint32_t(p.size()), kPeer);
        // Run is called without advancing the clock, so the number of frames run comes from the
        // backlog alone: one, then two, then three, which brings the run frame to 1, 3 and 6.
        sync->Run();
        EXPECT_EQ(sync->GetRunFrame(), c.runAfter);
    }
    EXPECT_EQ(host.steps, 6);
}

TEST_F(FrameSyncTest, DispatchHandsEachEntryToItsTypesHandler) {
    StartTwo();
    Host other(27);
    sync->RegisterHandler(27, &other);
    const Bytes two = FrameData({{26, Bytes(200, 7)}, {27, Bytes{1, 2, 3}}});
    EXPECT_EQ(sync->DispatchRecord(1, two.data(), uint32_t(two.size())), 0);
    ASSERT_EQ(host.dispatched.size(), 1u);
    EXPECT_EQ(host.dispatched[0].data, Bytes(200, 7));
    EXPECT_EQ(host.dispatched[0].player, 1u);
    ASSERT_EQ(other.dispatched.size(), 1u);
    EXPECT_EQ(other.dispatched[0].data, (Bytes{1, 2, 3}));

    host.dispatched.clear();
    // One entry more than the twenty allowed. Type 26 has a handler, so only the count can be the
    // reason for the refusal, and nothing may be dispatched before it is noticed.
    std::vector<std::pair<uint8_t, Bytes>> many(21, {26, Bytes{1}});
    const struct {
        Bytes data;
        int32_t result;
    } cases[] = {
        {FrameData(many), CFrameSync::RESULT_BAD_COUNT},
        {FrameData({{29, Bytes{1}}}), CFrameSync::RESULT_NO_HANDLER},
        {FrameData({{126, Bytes{1}}}), CFrameSync::RESULT_NO_HANDLER},
        {FrameData({{26, Bytes{}}}), CFrameSync::RESULT_EMPTY_COMMAND},
        {FrameData({}), 0},
        {Bytes{1, 0}, CFrameSync::RESULT_BAD_COUNT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sync->DispatchRecord(1, c.data.data(), uint32_t(c.data.size())), c.result);
    // An entry whose size runs past the frame data is not read.
    Bytes cut = FrameData({{26, Bytes(10, 1)}});
    // The entry still says 10 bytes, but only 7 are left after the cut.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(sync->DispatchRecord(1, cut.data(), uint32_t(cut.size())), CFrameSync::RESULT_BAD_COUNT);
    EXPECT_TRUE(host.dispatched.empty());
}

TEST_F(FrameSyncTest, AFrameWithAnUnhandledEntryStillRunsAndDispatchesOnce) {
    StartTwo();
    sync->PutInput(26, "own", 3);
    Step(2);
    const Bytes data = FrameData({{26, Bytes{9}}, {29, Bytes{1}}});
    const Bytes p = FramesOf(1, {0, 1}, data);
    sync->Receive(p.data(), uint32_t(p.size()), kPeer);
    sync->Run();
    sync->Run();
    EXPECT_GE(sync->GetRunFrame(), 2u);
    EXPECT_GE(sync->GetDispatchFailures(), 1u);
    int fromPeer = 0;
    for (const Dispatched& d : host.dispatched) fromPeer += d.player == 1 && d.data == Bytes{9};
    // The peer's entry must arrive once for each frame run. A frame repeated because of the
    // unhandled type 29 would raise the count, and one dropped for it would lower it.
    EXPECT_EQ(fromPeer, int(sync->GetRunFrame()));
}

TEST_F(FrameSyncTest, AResendRequestIsAnsweredFromTheOwnRing) {
    StartTwo();
    sync->PutInput(26, "abc", 3);
    Step(4);
    transport.sent.clear();
    // Asks player 0 for three frames: 0, 1 and 99. The answer is sent within Receive, so no step
    // is needed before looking at the transport.
    Bytes request = {'G', 'P', 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 99, 0, 0, 0};
    sync->Receive(request.data(), uint32_t(request.size()), kPeer);
    ASSERT_EQ(transport.sent.size(), 1u);
    const Sent& reply = transport.sent[0];
    EXPECT_EQ(reply.to, kPeer);
    EXPECT_EQ(reply.bytes[2], 0);
    EXPECT_EQ(reply.bytes[3], 2);  // frame 99 is not there
    // A request only for frames no longer held still gets an (empty) answer.
    transport.sent.clear();
    request = {'G', 'P', 0, 1, 77, 0, 0, 0};
    sync->Receive(request.data(), uint32_t(request.size()), kPeer);
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].bytes, (Bytes{'S', 'P', 0, 0}));
}

TEST_F(FrameSyncTest, AnAnswerToALongRequestIsSplitIntoPacketsThatFit) {
    StartTwo();
    // Thirty own frames of 255 bytes each: far more than one 1,024-byte packet holds.
    for (int f = 0; f < 30; ++f) {
        sync->PutInput(26, Bytes(249, uint8_t(f)).data(), 249);
        Step();
    }
    ASSERT_EQ(sync->GetLocalFrame(), 30u);
    transport.sent.clear();
    // 255 is the most the count byte can ask for, and 4 + 255 * 4 = 1,024 bytes is a full packet.
    // The thirty frames are asked for again and again, and each repeat is answered.
    Bytes request = {'G', 'P', 0, 255};
    for (uint32_t i = 0; i < 255; ++i) {
        uint8_t word[4];
        platform::StoreU32LE(word, i % 30);
        request.insert(request.end(), word, word + 4);
    }
    sync->Receive(request.data(), uint32_t(request.size()), kPeer);
    uint32_t frames = 0;
    for (const Sent& s : transport.sent) {
        EXPECT_LE(s.bytes.size(), CFrameSync::kMaxPacket);
        frames += s.bytes[3];
    }
    EXPECT_EQ(frames, 255u);
    // A frame takes 4 + 255 = 259 bytes, so three fit in a packet (781 bytes) and a fourth would
    // make 1,040. The 255 frames therefore need at least 85 packets.
    EXPECT_GT(transport.sent.size(), 50u);
}

TEST_F(FrameSyncTest, PacketsThatDoNotHoldWhatTheySayAreIgnored) {
    StartTwo();
    const Bytes good = FrameData({{26, Bytes{5, 5}}});
    Bytes cutEntry = FramesOf(1, {0, 1}, good);
    cutEntry.resize(cutEntry.size() - 4);  // the second entry's data is short
    Bytes lyingCount = FramesOf(1, {0}, good);
    // The count says 200 frames while the packet carries one.
    lyingCount[3] = 200;
    const Bytes farAhead = FramesOf(1, {100, 150}, good);
    const Bytes ownPlayer = FramesOf(0, {0, 1}, good);
    const Bytes seventhPlayer = FramesOf(6, {0}, good);
    const Bytes shortRequest = {'G', 'P', 0, 9, 1, 0, 0, 0};
    const Bytes shortEnd = {'D', 'P', 1, 40, 0, 0, 0, 0, 1};
    const Bytes unknown = {'X', 'Y', 1, 1, 1, 1, 1, 1};
    const Bytes* packets[] = {&cutEntry,      &lyingCount,   &farAhead, &ownPlayer,
                              &seventhPlayer, &shortRequest, &shortEnd, &unknown};
    for (const Bytes* p : packets) sync->Receive(p->data(), uint32_t(p->size()), kPeer);
    // Lengths 0, 1 and 2 end before the four-byte header does.
    for (uint32_t b = 0; b < 3; ++b) sync->Receive(cutEntry.data(), b, kPeer);
    uint8_t data[256];
    uint32_t length;
    EXPECT_TRUE(sync->GetFrameData(1, 0, data, &length));   // the whole first entry is taken
    EXPECT_FALSE(sync->GetFrameData(1, 1, data, &length));  // the cut one is not
    EXPECT_FALSE(sync->GetFrameData(1, 100, data, &length));
    EXPECT_FALSE(sync->GetFrameData(1, 50, data, &length));
    EXPECT_FALSE(sync->GetFrameData(0, 1, data, &length));
    // No step has run, so no own frames have gone out and an "SP" here could only be an answer.
    EXPECT_TRUE(transport.Tagged('S', 'P').empty());  // the short request got no answer
    EXPECT_EQ(sync->GetPeerState(1), CFrameSync::PEER_PLAYING);
}

TEST_F(FrameSyncTest, APlayersFramesComeOnlyFromThePeerThatOwnsIt) {
    sync = std::make_unique<CFrameSync>(transport, clock, settings);
    sync->Init(&host);
    const int32_t ids[3] = {1001, kPeer, 1003};
    sync->Prepare(3, ids);
    sync->Start(0);
    const Bytes forOne = FramesOf(1, {0}, FrameData({{26, Bytes{1}}}));
    sync->Receive(forOne.data(), uint32_t(forOne.size()), 1003);  // 1003 owns player 2
    sync->Receive(forOne.data(), uint32_t(forOne.size()), 4711);  // not in the match
    uint8_t data[256];
    uint32_t length;
    EXPECT_FALSE(sync->GetFrameData(1, 0, data, &length));
    sync->Receive(forOne.data(), uint32_t(forOne.size()), kPeer);
    EXPECT_TRUE(sync->GetFrameData(1, 0, data, &length));
    // An end or an acknowledgement for another's player changes nothing either.
    const Bytes end = {'D', 'P', 1, 0, 0, 0, 0, 0};
    sync->Receive(end.data(), uint32_t(end.size()), 1003);
    EXPECT_EQ(sync->GetPeerState(1), CFrameSync::PEER_PLAYING);
}

TEST_F(FrameSyncTest, WithoutIdsAPeerTakesTheFirstPlayerItSendsForAndNoOther) {
    sync = std::make_unique<CFrameSync>(transport, clock, settings);
    sync->Init(&host);
    sync->Prepare(3, nullptr);
    sync->Start(0);
    const Bytes forOne = FramesOf(1, {0});
    const Bytes forTwo = FramesOf(2, {0});
    sync->Receive(forOne.data(), uint32_t(forOne.size()), 5005);
    // This peer is already bound to player 1, so its packet for player 2 is ignored and that place
    // stays open for 6006.
    sync->Receive(forTwo.data(), uint32_t(forTwo.size()), 5005);
    EXPECT_EQ(sync->GetPeerId(1), 5005);
    EXPECT_EQ(sync->GetPeerId(2), -1);
    sync->Receive(forTwo.data(), uint32_t(forTwo.size()), 6006);
    EXPECT_EQ(sync->GetPeerId(2), 6006);
    sync->Receive(forOne.data(), uint32_t(forOne.size()), 1001);  // the own id never owns a peer
    EXPECT_EQ(sync->GetPeerId(1), 5005);
}

TEST(FrameSyncSettings, ThreadModeIsReadFromItsSection) {
    orvotest::TempFolder folder;
    // The section and key differ in case from the names asked for, and spaces surround the key and
    // value; all of this is accepted.
    folder.Write("a.ini", "[Other]\nThreadMode=0\n[communicate]\n threadmode = 0 \n");
    folder.Write("b.ini", "[Communicate]\nThreadMode=zero\n");
    EXPECT_EQ(FrameSync_ReadIniInt(folder / "a.ini", "Communicate", "ThreadMode", 1), 0);
    // The default is 1, so the 0 shows that a value which is no number reads as 0. The default is
    // returned when the file is not there.
    EXPECT_EQ(FrameSync_ReadIniInt(folder / "b.ini", "Communicate", "ThreadMode", 1), 0);
    EXPECT_EQ(FrameSync_ReadIniInt(folder / "missing.ini", "Communicate", "ThreadMode", 1), 1);
}

}  // namespace
