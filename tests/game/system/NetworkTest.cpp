// The match network: sending on the four channels by lockstep mode, the channels' registration
// with the library and the frame exchange, receivers, and the broken invariants.

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/net/KOGTestClient.h"
#include "platform/Report.h"
#include "support/LockstepPeers.h"
#include "system/GameClient.h"
#include "system/MatchCommandObjects.h"
#include "system/network.h"

namespace {

// Keeps a copy of each command it is handed, so the checks can look at the data after the call
// that delivered it has returned.
struct Receiver final : CCommandReceiver {
    int32_t OnCommand(CCommandRecord* r) override {
        const uint8_t* d = static_cast<const uint8_t*>(r->m_Data);
        seen.push_back({r->m_Player, std::vector<uint8_t>(d, d + r->m_Size)});
        return 0;
    }
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> seen;
};

class NetworkTest : public ::testing::Test {
protected:
    // The frame exchange is built from the folder, the clock and the transport, so those members
    // have to be declared before it.
    NetworkTest() : sync(transport, clock, orvotest::WriteThreadMode(folder, 0)) {}
    void SetUp() override {
        client = std::make_unique<CGameClient>(&port, &sync);
        client->Room().m_nOwnSlot = 0;
        client->Room().m_Slots[0].seat = 0;
        network = std::make_unique<CMatchNetwork>(client.get(), &sync);
        // The order matters: the network is initialised, the exchange gets its host, the channels
        // register with it, and only then is it prepared for one player and started.
        network->Initialise();
        sync.Init(client->FrameSyncHost());
        network->RegisterChannels();
        sync.Prepare(1, nullptr);
        sync.Start(0);
    }
    void TearDown() override {
        // The network was built with a pointer to the client, so it goes first.
        network.reset();
        client.reset();
    }
    // The own frame's entries after it was made: (type, size) pairs.
    std::vector<std::pair<uint8_t, uint8_t>> OwnEntries(uint32_t frame) {
        uint8_t data[256];
        uint32_t length = 0;
        std::vector<std::pair<uint8_t, uint8_t>> out;
        if (!sync.GetFrameData(0, frame, data, &length) || length < 4) return out;
        // A frame starts with four bytes, the first of which is the number of entries. Each entry
        // is a type, a size and its data. With a 9-byte block first, the entries begin at 4 and at
        // 4 + 2 + 9 = 15.
        for (uint32_t at = 4, i = 0; i < data[0]; ++i, at += 2 + data[at + 1])
            out.push_back({data[at], data[at + 1]});
        return out;
    }
    size_t RoomDataSent() const {
        size_t n = 0;
        // 0x300C is the message that carries room data, so other traffic on the port does not
        // disturb the count.
        for (const KOGSent& s : port.sent) n += s.id == 0x300C;
        return n;
    }

    orvotest::TempFolder folder;
    platform::FakeClock clock{1000};
    orvotest::CLossyLink link{clock, 1, 0, 0, 0};
    orvotest::CLinkTransport transport{link, 1001};
    CFrameSync sync;
    KOGFakePort port;
    std::unique_ptr<CGameClient> client;
    std::unique_ptr<CMatchNetwork> network;
};

TEST_F(NetworkTest, PeerToPeerBlocksBecomeEntriesOfTheOwnNextFrame) {
    client->m_LockstepMode = CGameClient::LOCKSTEP_PEER;
    const uint8_t block[9] = {1, 0, 2, 3, 4, 5, 6, 7, 8};
    network->Send(block, 9, 0);
    EXPECT_EQ(RoomDataSent(), 0u);
    // Channel 2 takes both ways, while channel 0 above leaves the server alone.
    network->Send(block, 8, 2);  // item uses also go to the server as room data
    EXPECT_EQ(RoomDataSent(), 1u);
    EXPECT_EQ(port.Last(0x300C)->body.back(), block[7]);
    // Lets the time for a frame pass, so that FrameStep makes frame 0 out of the blocks put in so
    // far.
    clock.Advance(40000);
    network->FrameStep();
    // The entry type is 26 plus the channel number, and the entries keep the order of sending.
    EXPECT_EQ(OwnEntries(0), (std::vector<std::pair<uint8_t, uint8_t>>{{26, 9}, {28, 8}}));
}

TEST_F(NetworkTest, RelayedBlocksAreRoomDataAndWithoutLockstepNothingIsSent) {
    // The fixture leaves the lockstep mode at its initial value, in which Send drops the block.
    network->Send("abc", 3, 1);
    EXPECT_EQ(RoomDataSent(), 0u);
    client->m_LockstepMode = CGameClient::LOCKSTEP_RELAYED;
    network->Send("abc", 3, 1);
    ASSERT_EQ(RoomDataSent(), 1u);
    const std::vector<uint8_t>& body = port.Last(0x300C)->body;
    ASSERT_GE(body.size(), 5u);
    // The body ends in the two head bytes and the three data bytes, so the head begins five from
    // the end. Its type is 26 + 1 = 27.
    EXPECT_EQ(body[body.size() - 5], 27);  // type in the low byte of the head
    EXPECT_EQ(body[body.size() - 4], 5);   // length + 2 in the high byte
    // A block longer than a record is refused, not cut.
    const std::vector<uint8_t> big(254, 1);
    // The head keeps length + 2 in one byte. 254 + 2 is 256, one more than it can hold.
    network->Send(big.data(), 254, 0);
    EXPECT_EQ(RoomDataSent(), 1u);
}

TEST_F(NetworkTest, ChannelsHandTheirCommandsToTheirReceivers) {
    Receiver control, items;
    network->SetReceiver(&items, 2);
    // The third argument becomes the receiver of channel 0. Channel 1 gets none, so the record of
    // type 27 below reaches nobody.
    network->SetMainReceiver(nullptr, nullptr, &control);
    EXPECT_EQ(KOGClientSample::GetRoomDataHandler(26), &network->Channel(0));
    KOGClientSample::GetRoomDataHandler(26)->OnRecord(3, reinterpret_cast<const uint8_t*>("xy"), 2);
    KOGClientSample::GetRoomDataHandler(28)->OnRecord(4, reinterpret_cast<const uint8_t*>("z"), 1);
    KOGClientSample::GetRoomDataHandler(27)->OnRecord(5, reinterpret_cast<const uint8_t*>("w"), 1);
    ASSERT_EQ(control.seen.size(), 1u);
    EXPECT_EQ(control.seen[0].first, 3);
    EXPECT_EQ(control.seen[0].second, (std::vector<uint8_t>{'x', 'y'}));
    ASSERT_EQ(items.seen.size(), 1u);
    EXPECT_EQ(items.seen[0].first, 4);
    network->SetMainReceiver(nullptr, nullptr, nullptr);
    KOGClientSample::GetRoomDataHandler(26)->OnRecord(3, reinterpret_cast<const uint8_t*>("xy"), 2);
    EXPECT_EQ(control.seen.size(), 1u);
    EXPECT_EQ(network->Channel(3).GetId(), 29);
    // Channel 3 is not the exchange's: its id is free there.
    EXPECT_EQ(sync.RegisterHandler(29, nullptr), 0);
    // A deleted network leaves no channel of its own in the library's table.
    CMatchNetwork* gone = network.get();
    // The address is taken while the network is alive and afterwards only compared, not followed.
    CCommandChannel* channel = &gone->Channel(0);
    network.reset();
    EXPECT_NE(KOGClientSample::GetRoomDataHandler(26), channel);
}

// A lone player's blocks come straight back on their channel, tagged with the local player, in
// every lockstep mode; nothing reaches the server, the frame exchange or the library's table.
TEST_F(NetworkTest, TheLocalNetworkHandsBlocksStraightToItsReceivers) {
    CLocalMatchNetwork local(client.get());
    EXPECT_EQ(CMatchNetwork::Local(), &local);
    // The local network has a pointer of its own and leaves the current network in place, so both
    // can exist side by side.
    EXPECT_EQ(CMatchNetwork::Current(), network.get());
    local.Initialise();
    // Initialising the local network must not take over the library's table, which still leads to
    // the channels of the server network.
    EXPECT_EQ(KOGClientSample::GetRoomDataHandler(26), &network->Channel(0));
    Receiver control, abilities, items;
    local.SetMainReceiver(nullptr, nullptr, &control);
    local.SetReceiver(&abilities, 1);
    local.SetReceiver(&items, 2);
    local.SetLocalSender(4);
    // Each mode delivers one block to each of the three receivers, hence three entries apiece
    // afterwards.
    for (int32_t mode :
         {CGameClient::LOCKSTEP_NONE, CGameClient::LOCKSTEP_RELAYED, CGameClient::LOCKSTEP_PEER}) {
        client->m_LockstepMode = mode;
        local.Send("ab", 2, 0);
        local.Send("c", 1, 1);
        local.Send("d", 1, 2);
        local.Send("e", 1, 3);  // no receiver: dropped
    }
    EXPECT_EQ(RoomDataSent(), 0u);
    clock.Advance(40000);
    // Stepping the local network drives no frame exchange, so even with the time for a frame past,
    // the own frame 0 has no entries.
    local.FrameStep();
    EXPECT_TRUE(OwnEntries(0).empty());
    ASSERT_EQ(control.seen.size(), 3u);
    for (const auto& seen : control.seen)
        EXPECT_EQ(seen, (std::pair<int32_t, std::vector<uint8_t>>{4, {'a', 'b'}}));
    ASSERT_EQ(abilities.seen.size(), 3u);
    EXPECT_EQ(abilities.seen[0].second, std::vector<uint8_t>{'c'});
    ASSERT_EQ(items.seen.size(), 3u);
    EXPECT_EQ(items.seen[2].first, 4);
    // Blocks the server network would refuse are refused here too.
    const std::vector<uint8_t> big(254, 1);
    local.Send(big.data(), 254, 0);
    // A null block with a length is refused before anything reads from it.
    local.Send(nullptr, 3, 0);
    EXPECT_EQ(control.seen.size(), 3u);
}

TEST_F(NetworkTest, ABadChannelNumberIsFatal) {
    std::vector<std::string> messages;
    platform::ScopedFatalErrorHandler fatal([&](std::string_view m) {
        messages.emplace_back(m);
        // Throwing leaves the failing call without ending the program, so several fatal errors can
        // be checked in one test.
        throw std::runtime_error("fatal");
    });
    Receiver r;
    EXPECT_THROW(network->SetReceiver(&r, 4), std::runtime_error);
    EXPECT_THROW(network->Send("a", 1, 4), std::runtime_error);
    CLocalMatchNetwork local(client.get());
    EXPECT_THROW(local.Send("a", 1, 4), std::runtime_error);
    // Default construction binds neither an object nor a member, and calling it in that state is
    // fatal.
    CMemberCommandReceiver<Receiver> unbound;
    CCommandRecord record;
    EXPECT_THROW(unbound.OnCommand(&record), std::runtime_error);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], "Fatal Error [ File:network, Line:413 ]\n");
    EXPECT_EQ(messages[1], "Fatal Error [ File:network, Line:556 ]\n");
    // Both kinds of network report a bad channel in Send with the same text. The file and line in
    // it are fixed expectations.
    EXPECT_EQ(messages[2], "Fatal Error [ File:network, Line:556 ]\n");
    EXPECT_EQ(messages[3], "Fatal Error [ File:ListnPool, Line:48 ]\n");
}

TEST_F(NetworkTest, AMemberReceiverCallsItsMember) {
    struct Mode {
        int32_t Take(CCommandRecord* r) {
            last = r->m_Player;
            return 7;
        }
        int32_t last = -1;
    } mode;
    // The receiver keeps the object and the member to call, and passes the member's result back to
    // its caller.
    CMemberCommandReceiver<Mode> receiver(&mode, &Mode::Take);
    CCommandRecord record;
    record.m_Player = 5;
    EXPECT_EQ(receiver.OnCommand(&record), 7);
    EXPECT_EQ(mode.last, 5);
}

// The layer's three command objects, one per command channel; what the start-up made goes
// with the shut-down, one made elsewhere stays.
TEST(MatchCommandObjects, OneObjectPerChannelMadeAndDeletedTogether) {
    // Made before the others, so channel 1 is already taken when the start-up runs. It must
    // neither be replaced then nor be deleted by the shut-down.
    CMatchCommandObject mine(1);
    MatchCommandObjects_Create();
    const char* const kinds[] = {"Control", "SpecialAction", "Item"};
    for (uint32_t channel = 0; channel < kMatchCommandChannels; ++channel) {
        const CMatchCommandObject* object = CMatchCommandObject::ForChannel(channel);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetChannel(), channel);
        EXPECT_EQ(object->GetChannelId(), 26 + channel);
        EXPECT_STREQ(object->GetKindName(), kinds[channel]);
    }
    EXPECT_EQ(CMatchCommandObject::ForChannel(1), &mine);
    EXPECT_EQ(CMatchCommandObject::ForChannel(3), nullptr);
    MatchCommandObjects_Destroy();
    EXPECT_EQ(CMatchCommandObject::ForChannel(0), nullptr);
    EXPECT_EQ(CMatchCommandObject::ForChannel(1), &mine);
    EXPECT_EQ(CMatchCommandObject::ForChannel(2), nullptr);
}

}  // namespace
