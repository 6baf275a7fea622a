// Full roads against the test peer on loopback: the client's request is written, framed and
// sent by the network core, the peer answers, the answer is unframed, read by the catalogue and
// reaches the handler with the right fields.

#include <gtest/gtest.h>

#include "game/net/KOGTestClient.h"
#include "platform/Report.h"
#include "support/TestPeer.h"

namespace {

using orvotest::Bytes;
using orvotest::MessageBytes;

// The members are destroyed in reverse order, so the client goes before the peer it talks to.
// `connection` is the index of the peer's connection that Received and Answer work on: 0 at first,
// 1 once LogOn has been through the reconnect.
struct KOGClientRoad : ::testing::Test {
    orvotest::TestPeer peer;
    KOGRecordingClient client{nullptr};  // the game's port over the network core
    size_t connection = 0;
    platform::ReportCapture reports;  // keeps the output quiet

    void SetUp() override { client.SetServer("127.0.0.1", peer.Port(), 0, 3, 0, 0.7f); }

    // Steps the peer and the client until `done` holds; a bounded number of rounds.
    template <class F>
    bool Pump(F done) {
        // The condition is tested before each round and once more on return, so one that already
        // holds costs no round and one met in the last round still counts. A message that does not
        // come ends in false after 3000 rounds, not in a hang.
        for (int i = 0; i < 3000 && !done(); ++i) {
            peer.Step(1);
            client.UpdateFrame();
        }
        return done();
    }
    // Finds the nth message with this id, counting from zero, or null when there is none or the
    // connection does not exist yet. The count goes down on matching ids alone: with nth 1 the
    // first match lowers it to 0 and the second is returned.
    const orvotest::Seen* Received(uint16_t id, size_t nth = 0) {
        if (connection >= peer.ConnectionCount()) return nullptr;
        for (const orvotest::Seen& s : peer.At(connection).messages)
            if (s.id == id && nth-- == 0) return &s;
        return nullptr;
    }
    bool Called(const std::string& name) { return client.Last(name) != nullptr; }
    void Answer(uint16_t id, const Bytes& body) { peer.Send(connection, MessageBytes(id, body)); }
    static KOGFieldValues Decode(uint16_t id, const orvotest::Seen& s) {
        KOGFieldValues f;
        KOGSent sent{id, s.body, false, {}};
        EXPECT_TRUE(KOGDecodeRequest(sent, f)) << std::hex << id;
        return f;
    }

    // Takes the client through both servers and leaves `connection` at 1 for the rest of the test.
    // The function returns void because the ASSERT macros need that.
    void LogOn() {
        client.Login(u"player", u"secret", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return peer.ConnectionCount() == 1; }));
        Answer(0x2000, {});
        ASSERT_TRUE(Pump([&] { return Received(0x3000) != nullptr; }));
        // The version is a little-endian number: 0x26DE is 9950.
        EXPECT_EQ(Received(0x3000)->body, (Bytes{0xDE, 0x26, 0, 0}));

        // The login server names the front end (here the same peer): the client reconnects.
        Bytes address(24, 0);
        // The host text has the first 16 bytes, the port is at 16 and the user id at 20. Nine
        // characters are copied without a terminator; the zero fill supplies it.
        std::memcpy(address.data(), "127.0.0.1", 9);
        KOGPut16(&address[16], peer.Port());
        KOGPut32(&address[20], 4242);
        Answer(0x2003, address);
        ASSERT_TRUE(Pump([&] { return peer.ConnectionCount() == 2; }));
        // Set after the second connection exists. From here on, messages on the first one are no
        // longer found by Received.
        connection = 1;
        EXPECT_EQ(client.GetUserID(), 4242u);

        Answer(0x2004, Bytes{1, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(Pump([&] { return Received(0x3001) != nullptr; }));
        KOGFieldValues logon = Decode(0x3001, *Received(0x3001));
        EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(logon.all[0].p)), "player");
        EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(logon.all[1].p)), "secret");
        // The id that came with the front-end address is sent back in the log-on, so 0x2003 has to
        // be handled before 0x2004.
        EXPECT_EQ(logon.all[4].i, 4242);

        Answer(0x200A, {});
        ASSERT_TRUE(Pump([&] { return Called("OnMSG_Login_OK"); }));
        EXPECT_EQ(KOGClient::State().Connected, 1);
    }
};

TEST_F(KOGClientRoad, LogOn) {
    LogOn();
}

TEST_F(KOGClientRoad, ProxyHandshakeRestartsBothSequences) {
    client.Login(u"player", u"secret", nullptr, 0);
    ASSERT_TRUE(Pump([&] { return peer.ConnectionCount() == 1; }));
    client.SendWaitPoll();  // a package before the handshake, so the indices have moved on
    ASSERT_TRUE(Pump([&] { return Received(0x3050) != nullptr; }));
    Answer(0x2049, {});
    ASSERT_TRUE(Pump([&] { return Received(0x308A) != nullptr; }));
    // The poll took index 1, so the handshake answer still goes out under the old count, as 2; the
    // client's restart applies to what follows it.
    EXPECT_EQ(peer.At(0).packageIndices.back(), 2);
    // Done after the answer has been taken in, since that package still carried the old numbering.
    // Without it the next answer would not start at index 1, which the client now expects.
    peer.At(0).codec.ResetIndices();  // the proxy restarts its side as well

    Answer(0x200A, {});  // index 1 again
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Login_OK"); }));
    client.SendWaitPoll();
    ASSERT_TRUE(Pump([&] { return Received(0x3050, 1) != nullptr; }));
    EXPECT_EQ(peer.At(0).packageIndices.back(), 1);
    EXPECT_EQ(peer.At(0).failure, uint32_t(ONC::RESULT_OK));
}

TEST_F(KOGClientRoad, EnterLobby) {
    LogOn();
    client.SendEnterLobby(3);
    ASSERT_TRUE(Pump([&] { return Received(0x3003) != nullptr; }));
    EXPECT_EQ(Received(0x3003)->body, (Bytes{3, 0}));
    Answer(0x200E, {3, 0});
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Lobby_EnterOK"); }));
    EXPECT_EQ(KOGClient::State().LobbyNumber, 3);
}

TEST_F(KOGClientRoad, JoinRoom) {
    LogOn();
    // Set by hand in place of the lobby round trip; the join request takes its lobby from here, as
    // its second value shows.
    KOGClient::State().LobbyNumber = 3;
    client.SendJoinRoom(12, u"pw");
    ASSERT_TRUE(Pump([&] { return Received(0x3007) != nullptr; }));
    KOGFieldValues join = Decode(0x3007, *Received(0x3007));
    EXPECT_EQ(join.all[0].i, 4242);
    EXPECT_EQ(join.all[1].i, 3);
    EXPECT_EQ(join.all[2].i, 12);
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(join.all[3].p)), "pw");

    Answer(0x201F, {0, 0, 0, 0, 12, 0});
    // Waits for the second 0x300C, so that both are there to compare. They carry the own id, 4242
    // or 0x1092, and differ in one byte, 14 and then 15, which checks their order.
    ASSERT_TRUE(Pump([&] { return Received(0x300C, 1) != nullptr; }));
    EXPECT_EQ(client.Last("OnMSG_Room_JoinOK")->Text(), "OnMSG_Room_JoinOK(12)");
    EXPECT_EQ(client.Room().m_nRoomNumber, 12u);
    EXPECT_EQ(Received(0x300C, 0)->body, (Bytes{0x92, 0x10, 0, 0, 0, 0, 0, 0, 14, 2}));
    EXPECT_EQ(Received(0x300C, 1)->body, (Bytes{0x92, 0x10, 0, 0, 0, 0, 0, 0, 15, 2}));
}

TEST_F(KOGClientRoad, ChatLine) {
    LogOn();
    const uint8_t text[4] = {'h', 0, 'i', 0};
    // The length counts bytes, not characters: two UTF-16 units make 4, and the same 4 stands
    // before the text in the body.
    client.SendChatLobby(0x55, text, 4);
    ASSERT_TRUE(Pump([&] { return Received(0x304D) != nullptr; }));
    EXPECT_EQ(Received(0x304D)->body, (Bytes{0x92, 0x10, 0, 0, 0x55, 0, 4, 0, 'h', 0, 'i', 0}));

    Answer(0x303C, KOGEncode(0x303C, KOGBodyValues().I(0, 7).P(1, u"Kim").P(2, u"hello").I(3, 0).I(4, 2)));
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Chat_Msg"); }));
    EXPECT_EQ(client.Last("OnMSG_Chat_Msg")->Text(), "OnMSG_Chat_Msg(7,'Kim','hello',0,2)");
}

TEST_F(KOGClientRoad, DeflatedChatLineAndRefusedLogOn) {
    LogOn();
    Bytes line = KOGEncode(
        0x303C, KOGBodyValues().I(0, 8).P(1, u"Lee").P(2, u"a long line, deflated").I(3, 1).I(4, 3));
    // The body is encoded as for a plain line and packed afterwards, so the handler must see the
    // same kind of fields as without deflating.
    peer.Send(connection, orvotest::DeflatedMessageBytes(0x303C, line));
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Chat_Msg"); }));
    EXPECT_EQ(client.Last("OnMSG_Chat_Msg")->Text(), "OnMSG_Chat_Msg(8,'Lee','a long line, deflated',1,3)");

    // A failure closes the connection from inside its own dispatch, then reaches the handler.
    Answer(0x2005, {3, 0, 0, 0});
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Login_Failed"); }));
    EXPECT_EQ(client.Last("OnMSG_Login_Failed")->Text(), "OnMSG_Login_Failed(3)");
    // The close can show at the peer in either of two ways, so both end the wait.
    ASSERT_TRUE(Pump([&] { return !peer.At(connection).open || peer.At(connection).closedByClient; }));
}

TEST_F(KOGClientRoad, ItemPurchase) {
    LogOn();
    client.SendBuyItem(1234, 2, 100, 1, 0);
    ASSERT_TRUE(Pump([&] { return Received(0x8000) != nullptr; }));
    KOGFieldValues buy = Decode(0x8000, *Received(0x8000));
    EXPECT_EQ(buy.args[0].i, 4242);
    EXPECT_EQ(buy.args[1].i, 1234);
    EXPECT_EQ(buy.args[2].i, 2);
    EXPECT_EQ(buy.args[3].i, 100);
    EXPECT_EQ(buy.args[5].i, 1);

    // Byte 137 of the 144-byte record tells how many 16-bit values follow it. It is 1 here,
    // matching the single value 77 passed after the record.
    uint8_t record[144] = {};
    KOGPut32(record, 9001);      // object id
    KOGPut32(record + 4, 1234);  // item id
    KOGPut16(record + 22, 5);    // item word
    record[137] = 1;
    const uint8_t values[2] = {77, 0};
    Answer(0x8003,
           KOGEncode(0x8003, KOGBodyValues().I(0, 3).I(1, 1).I(3, 2).I(4, 40).P(5, record).P(6, values, 1)));
    ASSERT_TRUE(Pump([&] { return Called("OnGameBuyItemOK"); }));
    // The third argument, 5, is not among the values given to the encoder, where index 2 is left
    // out: it is the item word at offset 22 of the record.
    EXPECT_EQ(client.Last("OnGameBuyItemOK")->Text(), "OnGameBuyItemOK(3,1,5,2,40,ptr,ptr)");
}

}  // namespace
