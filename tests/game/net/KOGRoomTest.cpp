/*
 * Feeds the client room messages and checks the slots, seats, frame queues and handler calls that
 * result. A player list fills the room slots, a seat table then maps seats to those slots, and a
 * start record switches the client to frame mode. In frame mode, appended room data is gathered
 * over several UpdateFrame calls and incoming packages are unpacked into a queue per player;
 * outside it, data is sent at once. Order matters throughout: seats refer to slots that must be
 * filled already, and the frame cases need frame mode on.
 */
#include <gtest/gtest.h>

#include "game/net/KOGTestClient.h"

namespace {

struct KOGRoom : ::testing::Test {
    KOGFakePort port;
    KOGRecordingClient client{&port};
    void SetUp() override {
        client.SetServer("127.0.0.1", 7000, 0, 3, 0, 0.7f);
        // Matches the id PlayerList gives to slot 0, so a list naming slot 0 makes it the own
        // slot.
        client.SetUserID(100);
    }
    // A room player list naming the given slots (user id 100 + slot, second id 200 + slot).
    void PlayerList(std::vector<uint8_t> slots, uint32_t dataLength = 464) {
        // The head holds the master slot in byte 6, taken from the first slot given, and the entry
        // count in byte 7. Slot 2 gets user id 102, second id 202 and 0xA2 as its first data byte,
        // so a test can tell whose block it reads.
        std::vector<uint8_t> b(8, 0);
        b[6] = slots.empty() ? 0 : slots[0];
        b[7] = uint8_t(slots.size());
        for (uint8_t s : slots) {
            std::vector<uint8_t> e(16 + dataLength, 0);
            e[0] = s;
            KOGPut32(&e[4], 100u + s);
            KOGPut32(&e[8], 200u + s);
            KOGPut32(&e[12], dataLength);
            // With no data the entry ends at 16, and this write would be past it.
            if (dataLength) e[16] = uint8_t(0xA0 + s);
            b.insert(b.end(), e.begin(), e.end());
        }
        KOGFeed(0x201C, b);
    }
    void ControlRecord(std::vector<uint8_t> record) {
        // Four bytes precede the record. The record's own first byte is its kind, which selects
        // what the client does with it.
        std::vector<uint8_t> b(4, 0);
        b.insert(b.end(), record.begin(), record.end());
        KOGFeed(0x2022, b);
    }
    // Builds a record of kind 5 with six 8-byte entries, 50 bytes in all. Byte 0 of an entry is
    // the room slot seated there, byte 1 the ready flag and byte 4 the seat state. Seats not given
    // keep 0xFF, which stands for nobody.
    std::vector<uint8_t> SeatTable(std::vector<std::pair<int8_t, uint8_t>> seats) {
        std::vector<uint8_t> r = {5, 0};
        for (int i = 0; i < 6; ++i) {
            uint8_t e[8] = {0xFF, 0, 0, 0, 1, 0, 0, 0};
            if (i < int(seats.size())) {
                e[0] = uint8_t(seats[i].first);
                e[1] = seats[i].second;
            }
            r.insert(r.end(), e, e + 8);
        }
        return r;
    }
};

TEST_F(KOGRoom, PlayerListFillsNamedSlotsAndFindsTheOwnSlot) {
    // A single join carries the user id at 4 and the slot at 16, so user 77 lands in slot 1 before
    // the list arrives.
    KOGFeed(0x201A, [] {
        std::vector<uint8_t> b(24, 0);
        b[16] = 1;
        KOGPut32(&b[4], 77);
        return b;
    }());
    ASSERT_NE(client.Room().GetRoomSlot(1), nullptr);
    PlayerList({0, 2});
    EXPECT_EQ(client.Room().m_nOwnSlot, 0);
    // Counts the entries of the list, not the filled slots: slot 1 still holds user 77 but is not
    // counted.
    EXPECT_EQ(client.Room().m_nUsedSlots, 2u);
    ASSERT_NE(client.Room().GetRoomSlot(1), nullptr);  // not named: keeps what it held
    EXPECT_EQ(client.Room().GetRoomSlot(1)->userId, 77u);
    EXPECT_EQ(client.Room().GetRoomSlot(2)->data[0], 0xA2);
    // Slots run from 0 to 5, so 6 gives null.
    EXPECT_EQ(client.Room().GetRoomSlot(6), nullptr);
}

TEST_F(KOGRoom, SeatedPlayerLeavesTheSeatBeforeTheRoom) {
    PlayerList({0, 3});
    // Seat 0 takes slot 0, not ready, and seat 1 takes slot 3, ready. The slots must be filled
    // first, because a seat only refers to one.
    ControlRecord(SeatTable({{0, 0}, {3, 1}}));
    EXPECT_EQ(client.Room().GetSeatSlot(1)->userId, 103u);
    EXPECT_TRUE(client.Room().IsSeatReady(1));
    EXPECT_EQ(client.Room().GetOwnSeat(), 0);

    client.calls.clear();
    std::vector<uint8_t> left(16, 0);
    left[8] = 3;
    KOGPut32(&left[12], 103);
    KOGFeed(0x201B, left);
    // The order is part of the contract: the seat is given up before the leave call, so that
    // handler no longer finds the player seated.
    EXPECT_EQ(client.Names(), "OnMSG_Room_PlayerLeft OnGameSeatChange OnGamePlayerLeaveRoom");
    EXPECT_EQ(client.Room().GetRoomSlot(3), nullptr);
    EXPECT_EQ(client.Room().GetSeatSlot(1), nullptr);
    // Only the occupant is removed; the seat keeps the state 1 that the table gave it.
    EXPECT_EQ(client.Room().GetSeatState(1), 1u);
}

TEST_F(KOGRoom, SeatTableRaisesOnlyForChangedSeats) {
    PlayerList({0});
    ControlRecord(SeatTable({{0, 0}}));
    client.calls.clear();
    ControlRecord(SeatTable({{0, 0}}));
    EXPECT_TRUE(client.Last("OnGameSeatChange") == nullptr);
    // Only the ready flag differs from the table before, and that alone counts as a change of seat
    // 0.
    ControlRecord(SeatTable({{0, 1}}));
    EXPECT_EQ(client.Last("OnGameSeatChange")->args[0], "0");
    EXPECT_TRUE(client.Room().IsOwnSeatReady());
    // A seat entry naming a slot above 5 writes no slot.
    ControlRecord(SeatTable({{0, 1}, {9, 0}}));
    EXPECT_EQ(client.Room().GetSeatSlot(1), nullptr);
}

TEST_F(KOGRoom, ComputerPlayerSlotsFollowTheSeatTable) {
    KOGRoomSlot r;
    r.inUse = 1;
    r.userId = 5;
    // Returns the index of the slot it filled, 2. The stored copy has seat 2 although the test
    // sets no seat in r, so the seat comes from the table and not from the caller.
    EXPECT_EQ(client.Room().SetAISlot(20, 1, r), 2);
    EXPECT_EQ(client.Room().GetAISlot(2).userId, 5u);
    EXPECT_EQ(client.Room().GetAISlot(2).seat, 2);
    EXPECT_EQ(client.Room().m_nAIRoomModeIndex, 5);
    // Each code names the argument refused: -1 for a first argument below the table (16), -2 for
    // one above it (21), and -3 for a second argument out of range (6).
    EXPECT_EQ(client.Room().SetAISlot(16, 0, r), -1);
    EXPECT_EQ(client.Room().SetAISlot(21, 0, r), -2);
    EXPECT_EQ(client.Room().SetAISlot(17, 6, r), -3);
}

TEST_F(KOGRoom, PlayerValueUpdatesWriteTheBlockOfTheMemberWithThatSecondId) {
    PlayerList({0, 1});
    // A body has the second id at 4 and the value at 8. The offset at counts from the start of the
    // player's data block. For 0x801C, index 11 with four-byte entries gives 168 + 44 = 212; for
    // 0x8025, index 22 with two-byte entries gives 378 + 44 = 422.
    struct Case {
        uint16_t id;
        std::vector<uint8_t> body;
        size_t at;
        uint32_t width;
        uint32_t expect;
    } cases[] = {
        {0x801C, {0, 0, 0, 0, 201, 0, 0, 0, 9, 0, 0, 0, 11}, 168 + 44, 4, 9},
        {0x801D, {0, 0, 0, 0, 201, 0, 0, 0, 8, 0, 0, 0, 2, 5, 6}, 320 + 2, 1, 6},
        {0x8024, {0, 0, 0, 0, 201, 0, 0, 0, 3}, 376, 1, 3},
        {0x8025, {0, 0, 0, 0, 201, 0, 0, 0, 0x34, 0x12, 0, 0, 22}, 378 + 44, 2, 0x1234},
        {0x8026, {0, 0, 0, 0, 201, 0, 0, 0, 70, 0, 0, 0}, 372, 4, 70},
    };
    for (const Case& c : cases) {
        client.calls.clear();
        EXPECT_EQ(KOGFeed(c.id, c.body), KOGDispatchResult::Handled);
        // Second id 201 belongs to slot 1, since PlayerList gives 200 + slot.
        const uint8_t* d = client.Room().GetRoomSlot(1)->data + c.at;
        uint32_t v = c.width == 1 ? d[0] : c.width == 2 ? KOGGet16(d) : KOGGet32(d);
        EXPECT_EQ(v, c.expect) << std::hex << c.id;
        EXPECT_EQ(client.Last("OnGamePlayerUpdated")->args[0], "1");
    }
    // An index past its entries writes nothing and raises nothing.
    client.calls.clear();
    // Index 22 was accepted above, so 23 is the first one refused for this message.
    KOGFeed(0x8025, {0, 0, 0, 0, 201, 0, 0, 0, 1, 0, 0, 0, 23});
    KOGFeed(0x801C, {0, 0, 0, 0, 201, 0, 0, 0, 1, 0, 0, 0, 0xFF});
    EXPECT_TRUE(client.calls.empty());
    // An unknown second id changes nothing; the manner message still reports the value.
    KOGFeed(0x8026, {0, 0, 0, 0, 99, 0, 0, 0, 5, 0, 0, 0});
    EXPECT_EQ(client.Names(), "OnGameMannerUpdate");
}

TEST_F(KOGRoom, RoomDataOutsideFrameModeGoesOutAtOnce) {
    client.AppendRoomData(12, nullptr, 0);
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].id, 0x300C);
    // The own id and four zero bytes come before the record. The record is its type, 12, and its
    // length, 2, which counts these two head bytes, so a record without data has length 2 and not
    // 0.
    EXPECT_EQ(port.sent[0].body, (std::vector<uint8_t>{100, 0, 0, 0, 0, 0, 0, 0, 0x0C, 0x02}));
    port.sent.clear();
    // Entering room 9 makes the client announce itself with two messages of its own, holding
    // records of type 14 and 15.
    KOGFeed(0x201F, {0, 0, 0, 0, 9, 0});
    ASSERT_EQ(port.sent.size(), 2u);
    EXPECT_EQ(port.sent[0].body[8], 14);
    EXPECT_EQ(port.sent[1].body[8], 15);
    EXPECT_EQ(client.Room().m_nRoomNumber, 9u);
}

TEST_F(KOGRoom, ControlRecordsStartAndEndAMatch) {
    // Kind 3 carries the random seed at 2 and the value for OnGameInit at 6, here 1 and 42.
    ControlRecord({3, 0, 1, 0, 0, 0, 42, 0, 0, 0});
    EXPECT_EQ(client.m_nRandomSeed, 1u);
    EXPECT_EQ(client.Last("OnGameInit")->args[0], "42");
    ControlRecord({4, 0, 7, 0, 0, 0, 0});
    EXPECT_EQ(client.m_bFrameMode, 1);
    EXPECT_EQ(client.m_nRandomSeed, 7u);
    EXPECT_EQ(client.Last("OnGameStart")->args[0], "0");
    // Kind 3 in frame mode is ignored: the seed stays.
    ControlRecord({3, 0, 9, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(client.m_nRandomSeed, 7u);
    // The room data type, 30, follows the two head bytes, and the remaining 5 and 6 are the data,
    // hence the length 2.
    ControlRecord({1, 0, 30, 5, 6});
    EXPECT_EQ(client.Last("OnGameRoomData")->Text(), "OnGameRoomData(30,ptr,2)");
    // The end of a match hands over the record's data, also when the record has none.
    client.m_bFrameMode = 0;
    // The lone 7 is shorter than the two-byte record head, so the data start must not be computed
    // blindly past the end; the handler still gets a pointer.
    for (std::vector<uint8_t> end : {std::vector<uint8_t>{7}, {7, 0}, {7, 0, 9}}) {
        client.calls.clear();
        ControlRecord(end);
        ASSERT_NE(client.Last("OnGameEnd"), nullptr) << end.size();
        EXPECT_EQ(client.Last("OnGameEnd")->Text(), "OnGameEnd(ptr)") << end.size();
    }
}

TEST_F(KOGRoom, FrameBatchGoesOutOncePerPackage) {
    ControlRecord({4, 0, 0, 0, 0, 0, 0});
    // Drops whatever the start of the match sent, so that only the batch is counted.
    port.sent.clear();
    for (int frame = 0; frame < 3; ++frame) {
        const uint8_t cmd[2] = {uint8_t(frame), 1};
        client.AppendRoomData(30, cmd, 2);
        client.UpdateFrame();
    }
    ASSERT_EQ(port.sent.size(), 1u);
    std::vector<uint8_t> expect = {100, 0, 0, 0, 0, 0, 0, 0};
    // Each frame opens with the marker 0, 2, an empty record of type 0, and the appended record
    // follows with length 4 for its head and two data bytes. Three frames make 8 + 3 * 6 = 26
    // bytes.
    for (uint8_t f = 0; f < 3; ++f) expect.insert(expect.end(), {0, 2, 30, 4, f, 1});
    EXPECT_EQ(port.sent[0].body, expect);
    port.sent.clear();
    for (int frame = 0; frame < 3; ++frame) client.UpdateFrame();
    // Three frames again complete a package, but one without any data is not worth sending and is
    // dropped.
    EXPECT_TRUE(port.sent.empty());  // markers only
}

// Handles type 30 and notes each record as slot, first data byte and length, such as "0:7/1". A
// record without data shows "-" instead of reading through a null pointer.
struct Channel : KOGRoomDataHandler {
    std::vector<std::string> seen;
    Channel() : KOGRoomDataHandler(30) {}
    void OnRecord(uint32_t slot, const uint8_t* data, uint32_t length) override {
        seen.push_back(std::to_string(slot) + ":" + (data ? std::to_string(data[0]) : "-") + "/" +
                       std::to_string(length));
    }
};

// Builds a record of kind 2. Each player adds a 1, the player number, a 16-bit length with the low
// byte first, and then that many bytes of records. Five bytes for player 1 start with 1, 1, 5, 0.
std::vector<uint8_t> FramePackage(std::vector<std::pair<uint8_t, std::vector<uint8_t>>> players) {
    std::vector<uint8_t> p = {2, 0};
    for (auto& [player, records] : players) {
        p.push_back(1);
        p.push_back(player);
        p.push_back(uint8_t(records.size()));
        p.push_back(uint8_t(records.size() >> 8));
        p.insert(p.end(), records.begin(), records.end());
    }
    return p;
}

TEST_F(KOGRoom, FramePackagesFillSilentPlayersAndRespectThePackageLimit) {
    Channel channel;
    KOGClientSample::RegisterRoomDataHandler(&channel);
    Channel low;
    // The type is changed before registering, and 20 is refused, so the lookup finds no handler.
    low.m_nType = 20;
    KOGClientSample::RegisterRoomDataHandler(&low);
    EXPECT_EQ(KOGClientSample::GetRoomDataHandler(20), nullptr);

    ControlRecord({4, 0, 0, 0, 0, 0, 0});
    // Player 0 sends three markers, with its data in the first frame. Player 1 sends just one
    // marker, and the other four send nothing.
    ControlRecord(FramePackage({{0, {0, 2, 30, 3, 7, 0, 2, 0, 2}}, {1, {0, 2, 30, 3, 8}}}));
    EXPECT_EQ(client.UnpackFramePackages(), 3u);
    // The players who sent fewer frames are filled up with empty ones, so all six queues advance
    // together and no one holds up the match.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(client.m_nQueuedFrames[p], 3u) << p;
    client.DispatchFrame();
    // One dispatch takes one frame from each queue, in player order; the filled-in frames raise no
    // record.
    EXPECT_EQ(channel.seen, (std::vector<std::string>{"0:7/1", "1:8/1"}));

    // Five markers for one player with three frames per package give three frames.
    client.ResetFrameSync();
    client.m_bFrameMode = 1;
    ControlRecord(FramePackage({{2, {0, 2, 0, 2, 0, 2, 0, 2, 0, 2}}}));
    EXPECT_EQ(client.UnpackFramePackages(), 3u);
    EXPECT_EQ(client.m_nQueuedFrames[2], 3u);

    // A player number above 5 or a chunk past the package end stops the reading.
    client.ResetFrameSync();
    client.m_bFrameMode = 1;
    // The first package names player 9. The second claims 40 bytes for player 0 but has two left.
    ControlRecord({2, 0, 1, 9, 2, 0, 0, 2});
    ControlRecord({2, 0, 1, 0, 40, 0, 0, 2});
    // Nothing readable was found, so the silent players are not filled up either.
    EXPECT_EQ(client.UnpackFramePackages(), 0u);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(client.m_nQueuedFrames[p], 0u);
}

TEST_F(KOGRoom, BacklogPacing) {
    // The pairs 7 and 8, and 20 and 21, pin the backlogs at which one update starts to run two and
    // then three steps. At 130 almost the whole backlog is run in one update, 124 steps.
    struct Case {
        uint32_t backlog;
        int steps;
    } cases[] = {{7, 1}, {8, 2}, {20, 2}, {21, 3}, {36, 6}, {66, 12}, {130, 124}};
    for (const Case& c : cases) {
        client.ResetFrameSync();
        client.m_bFrameMode = 1;
        client.m_nBacklog = c.backlog;
        client.m_nIdleFrames = 0;
        client.calls.clear();
        client.UpdateFrame();
        int steps = 0, speedUps = 0;
        for (auto& call : client.calls) {
            steps += call.name == "OnFrameStep";
            speedUps += call.name == "OnFrameSpeedUp";
        }
        EXPECT_EQ(steps, c.steps) << c.backlog;
        // Once an update runs more than one step, each of them raises the speed-up call, the first
        // included.
        if (c.steps > 1) {
            EXPECT_EQ(speedUps, c.steps) << c.backlog;
        }
    }
}

TEST_F(KOGRoom, OwnSlotKickAndReadyRules) {
    PlayerList({0, 1});
    // Slot 0 is the own slot and slot 4 is empty, so neither call sends a kick.
    client.KickOutSlot(0);
    client.KickOutSlot(4);
    EXPECT_EQ(port.Last(0x300B), nullptr);
    client.KickOutSlot(1);
    EXPECT_NE(port.Last(0x300B), nullptr);
    port.sent.clear();
    client.SendReady();  // no seat yet
    EXPECT_TRUE(port.sent.empty());
    EXPECT_TRUE(client.RequestSeat(1, 18));
    EXPECT_FALSE(client.RequestSeat(1, 16));  // the table has no seat there
    // Seats the own player, not ready, which is what SendReady was missing above.
    ControlRecord(SeatTable({{0, 0}}));
    client.SendReady();
    // Looks at the last message because the accepted seat request may have sent one too. Byte 8 is
    // the record type.
    EXPECT_EQ(port.sent.back().body[8], 12);
}

}  // namespace
