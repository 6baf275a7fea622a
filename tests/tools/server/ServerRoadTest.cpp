// The project's client on the roads the server serves: log-on through the login server and the
// front end (and through the proxy handshake), the account and its characters, the channel and
// a lobby, a room with its seats, settings and computer players, chat, and purchases.

#include <gtest/gtest.h>

#include "platform/Report.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::LocalServer;

struct ServerRoad : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    std::unique_ptr<LocalServer> server = std::make_unique<LocalServer>();
    KOGRecordingClient client{nullptr};  // the game's port over the network core

    void SetUp() override { client.SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f); }

    bool Pump(const std::function<bool()>& done) { return orvotest::Pump(*server, client, done); }
    bool Called(const std::string& name) const { return client.Last(name) != nullptr; }
    std::string Text(const std::string& name) const {
        const KOGRecordedCall* c = client.Last(name);
        return c ? c->Text() : "(not called)";
    }
    size_t Count(const std::string& name) const { return client.Count(name); }

    void LogOn(const char16_t* account = u"player1") {
        client.Login(account, u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return Called("OnMSG_Login_OK"); })) << client.Names();
    }
    void PlayCharacter(uint32_t id) {
        client.SendSelectCharacter(id);
        ASSERT_TRUE(Pump([&] { return Called("OnMSG_Character_SelectOK"); }));
    }
    void EnterLobby(uint16_t lobby) {
        client.SendGetChannelInfo();
        ASSERT_TRUE(Pump([&] { return Called("OnMSG_Channel_InfoUpdateOK"); }));
        client.SendEnterLobby(lobby);
        ASSERT_TRUE(Pump([&] { return Called("OnMSG_Lobby_PlayerList"); }));
    }
    void CreateRoom(int limit = 2) {
        client.CreateRoom(u"Practice pitch", nullptr, limit, 7, 5);
        ASSERT_TRUE(Pump([&] { return Called("OnGameRoomSelfJoinOK"); })) << client.Names();
    }
};

TEST_F(ServerRoad, LogOnHandsOverToTheFrontEndAndFetchesTheAccount) {
    LogOn();
    EXPECT_GE(client.GetUserID(), 10001u);
    EXPECT_TRUE(server->Logged("account 'player1' on line as user"));
    EXPECT_EQ(Text("OnMSG_ShopList"), "OnMSG_ShopList(2,ptr)");

    client.SdMSG_GetAccountData();
    client.SendGetCharacterData(5001);
    client.SendGetCharacterData(5101);  // another account's character: not handed out
    client.SendGetVugeList();
    ASSERT_TRUE(Pump([&] { return Count("OnMSG_CharacterData") == 2 && Called("OnRecvVugeList"); }));
    EXPECT_EQ(Text("OnMSG_AccountData"), "OnMSG_AccountData(ptr,1)");
    std::vector<std::string> characters;
    for (const KOGRecordedCall& c : client.calls)
        if (c.name == "OnMSG_CharacterData") characters.push_back(c.Text());
    EXPECT_EQ(characters, (std::vector<std::string>{"OnMSG_CharacterData(5001,0,ptr,1)",
                                                    "OnMSG_CharacterData(5101,0,null,0)"}));
    EXPECT_EQ(client.GetLevel(120), 2);

    PlayCharacter(5001);
    EXPECT_EQ(Text("OnMSG_RelationList"), "OnMSG_RelationList(0,null)");
    client.SendSelectCharacter(5101);
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Character_SelectError"); }));
    EXPECT_EQ(Text("OnMSG_Character_SelectError"), "OnMSG_Character_SelectError(5101,1)");
    for (const std::string& line : server->lines) EXPECT_EQ(line.find("orvo\""), std::string::npos) << line;
}

TEST_F(ServerRoad, RefusedLogOns) {
    client.Login(u"player1", u"wrong", nullptr, 0);
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Login_Failed"); }));
    EXPECT_EQ(Text("OnMSG_Login_Failed"), "OnMSG_Login_Failed(0)");

    client.Login(u"banned", u"orvo", nullptr, 0);
    ASSERT_TRUE(Pump([&] { return Count("OnMSG_Login_Failed") == 2; }));
    EXPECT_EQ(Text("OnMSG_Login_Failed"), "OnMSG_Login_Failed(6)");
    EXPECT_TRUE(server->Logged("log-on refused: account banned"));
    EXPECT_TRUE(Pump([&] { return server->Server().ConnectionCount() == 0; }));
}

TEST_F(ServerRoad, LogOnThroughTheProxyHandshake) {
    orvoserver::ServerOptions options;
    options.proxy = true;
    server = std::make_unique<LocalServer>(options);
    client.SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f);
    LogOn();
    EXPECT_TRUE(server->Logged("connected to the proxy"));
    EXPECT_EQ(KOGClient::State().RelayMode, 1);
    // After both handshakes the sequences run on from 1 on both ends.
    client.SendSelectCharacter(5001);
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Character_SelectOK"); }));
}

TEST_F(ServerRoad, LobbyRoomAndChat) {
    LogOn();
    PlayCharacter(5001);
    EnterLobby(1);
    const KOGLobbyInfo* lobby = KOGChannelInfo().GetLobbyAt(KOGChannelInfo().FindChannel(0), 0);
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->GetName(), u"Beginners");
    EXPECT_EQ(lobby->GetUserLimit(), 20);
    // The lobby's type word (1 when the data gives none) and its id, by which it is entered.
    EXPECT_EQ(lobby->GetID(), 1u);
    EXPECT_EQ(lobby->GetText(), 1u);
    EXPECT_EQ(KOGClient::State().LobbyNumber, 1);
    EXPECT_EQ(KOGLobbyPlayers().m_Players.count(client.GetUserID()), 1u);

    CreateRoom();
    EXPECT_EQ(client.Room().m_nRoomNumber, 1u);
    EXPECT_EQ(client.Room().m_nOwnSlot, 0);
    EXPECT_EQ(client.Room().GetOwnSeat(), 0);
    ASSERT_NE(client.Room().GetRoomSlot(0), nullptr);
    EXPECT_TRUE(client.Room().GetRoomSlot(0)->master);
    EXPECT_EQ(client.Room().GetRoomSlot(0)->secondId, 5001u);  // the character in play
    EXPECT_EQ(KOGGet32(client.Room().GetRoomSlot(0)->data), 5001u);
    EXPECT_EQ(Text("OnMSG_Room_DataInfo"), "OnMSG_Room_DataInfo(ptr)");

    client.SendGetRoomPage(0, 0, 0);
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Lobby_RoomPage"); }));
    ASSERT_EQ(KOGWaitRoomPage().m_Rooms.size(), 1u);
    const KOGLobbyRoom& listed = KOGWaitRoomPage().m_Rooms.at(1);
    EXPECT_EQ(listed.m_strName, u"Practice pitch");
    EXPECT_EQ(listed.m_nUserCount, 1u);
    EXPECT_EQ(listed.m_nUserLimit, 2u);
    EXPECT_EQ(KOGGet16(listed.m_pRoomData), 7);

    // A room line goes to the room's members; a lobby line to the lobby, with the channel
    // word it was sent with.
    const uint32_t me = client.GetUserID();
    const uint8_t hello[] = {'h', 0, 'i', 0};
    client.SendChatToPlayers(1, &me, hello, 4, 7);
    client.SendChatLobby(3, hello, 4);
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Chat_Msg") && Called("OnMSG_Chat_MsgLobbyWithoutRoom"); }));
    EXPECT_EQ(Text("OnMSG_Chat_Msg"), "OnMSG_Chat_Msg(" + std::to_string(me) + ",'Kim','hi',0,7)");
    EXPECT_EQ(Text("OnMSG_Chat_MsgLobbyWithoutRoom"),
              "OnMSG_Chat_MsgLobbyWithoutRoom(1," + std::to_string(me) + ",'Kim','hi',3)");

    client.SendChatWhisper(u"Nobody", hello, 4, 3);
    client.SendGetNotice(1);
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Chat_NameError") && Called("OnMSG_Notice"); }));
    EXPECT_EQ(Text("OnMSG_Chat_NameError"), "OnMSG_Chat_NameError('Nobody')");
    EXPECT_EQ(Text("OnMSG_Notice"), "OnMSG_Notice(2,0,'Second notice',13,0,0)");

    client.ExitRoom();
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Room_ExitOK"); }));
    client.SendGetRoomPage(0, 0, 0);
    ASSERT_TRUE(Pump([&] { return Count("OnMSG_Lobby_RoomPage") == 2; }));
    EXPECT_TRUE(KOGWaitRoomPage().m_Rooms.empty());  // an empty room goes
    client.ExitLobby();
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Lobby_ExitOK"); }));
    EXPECT_EQ(KOGClient::State().LobbyNumber, 0);
}

// A yell reaches everyone with its channel word; club lines reach
// the club (officers' lines flagged), and a line for another club is dropped; a use spends an
// item.
TEST_F(ServerRoad, YellsClubLinesAndUsedItems) {
    LogOn();
    PlayCharacter(5001);
    EnterLobby(1);
    const std::string me = std::to_string(client.GetUserID());
    const uint8_t hello[] = {'h', 0, 'i', 0};
    client.SendChatShout(2, hello, 4);
    client.SendChatClub(1, hello, 4);
    ASSERT_TRUE(Pump([&] { return Called("OnMSG_Chat_MsgLobby") && Called("OnMSG_Chat_MsgGuild"); }));
    EXPECT_EQ(Text("OnMSG_Chat_MsgLobby"), "OnMSG_Chat_MsgLobby(1," + me + ",'Kim','hi',2)");
    EXPECT_EQ(Text("OnMSG_Chat_MsgGuild"), "OnMSG_Chat_MsgGuild(1," + me + ",0,'Kim','hi',0)");
    client.SendChatClub(2, hello, 4);
    client.SendChatWithItem(1, hello, 4);
    ASSERT_TRUE(Pump([&] { return Count("OnMSG_Chat_MsgGuild") == 2; }));
    EXPECT_EQ(Text("OnMSG_Chat_MsgGuild"), "OnMSG_Chat_MsgGuild(1," + me + ",1,'Kim','hi',0)");
    EXPECT_TRUE(server->Logged("club line for club 2, which is not the sender's; dropped"));

    // A use spends one of the object's count; Kim's shirt is a single one, so it is gone.
    client.SendUseItem(900000);
    client.SendUseItem(900000);
    ASSERT_TRUE(Pump([&] { return Called("OnGameUseItemOK") && Called("OnGameUseItemError"); }));
    EXPECT_EQ(Text("OnGameUseItemOK"), "OnGameUseItemOK(5001,900000)");
    EXPECT_EQ(Text("OnGameUseItemError"), "OnGameUseItemError(5001,900000,6)");
}

TEST_F(ServerRoad, RoomSettingsSeatsAndComputerPlayers) {
    LogOn();
    PlayCharacter(5001);
    EnterLobby(1);
    CreateRoom(4);

    ASSERT_TRUE(client.RequestSeat(3, 0));
    ASSERT_TRUE(Pump([&] { return client.Room().GetOwnSeat() == 3; }));
    client.SendPosition(2);
    ASSERT_TRUE(Pump([&] { return client.Room().GetSeatState(3) == 2; }));
    client.SendRoomName(u"Renamed");
    client.SendRoomMode(3);
    ASSERT_TRUE(
        Pump([&] { return Called("OnMSG_Room_NameUpdate") && Called("OnMSG_Room_UserLimitUpdate"); }));
    EXPECT_EQ(Text("OnMSG_Room_NameUpdate"), "OnMSG_Room_NameUpdate(1,'Renamed')");
    EXPECT_EQ(Text("OnMSG_Room_UserLimitUpdate"), "OnMSG_Room_UserLimitUpdate(1,3)");

    // A co-op mode brings its computer players; the captain chooses them one by one.
    const uint16_t mapAndMode[2] = {9, 17};
    client.SendRoomMap(mapAndMode);
    ASSERT_TRUE(Pump([&] { return Called("OnAIInfo"); }));
    EXPECT_EQ(Text("OnAIInfo"), "OnAIInfo(2,17,ptr)");
    EXPECT_EQ(Text("OnMSG_Room_RoomDataUpdate"), "OnMSG_Room_RoomDataUpdate(1,4,ptr)");
    client.SendAIOperation(1, 102, 2, 31);
    client.SendAIOperation(1, 999, 2, 31);
    ASSERT_TRUE(Pump([&] { return Called("OnAIUpdate") && Called("OnAIOperError"); }));
    EXPECT_EQ(Text("OnAIOperError"), "OnAIOperError(31,1)");

    // Ready alone is a start request of the captain: the match begins with its game init.
    client.SendReady();
    ASSERT_TRUE(Pump([&] { return Called("OnGameInit"); }));
    EXPECT_EQ(Text("OnGameInit"), "OnGameInit(1)");
}

TEST_F(ServerRoad, PurchasesAndTheItemList) {
    LogOn();
    PlayCharacter(5001);
    client.SendGetShopInfo(1);
    ASSERT_TRUE(Pump([&] { return Called("OnGameShopInfo"); }));

    client.SendBuyItem(50000, 0, 100, 2, 0);  // 80 coins of 100
    ASSERT_TRUE(Pump([&] { return Called("OnGameBuyItemOK") && Called("OnGameSelfBalance"); }));
    // The third value is the new amount of the money paid with: 20 coins are left.
    EXPECT_EQ(Text("OnGameBuyItemOK"), "OnGameBuyItemOK(5001,2,0,0,20,ptr,ptr)");
    EXPECT_EQ(Text("OnGameSelfBalance"), "OnGameSelfBalance(20,0,2)");

    client.SendBuyItem(50000, 0, 100, 2, 0);  // 20 coins left
    client.SendBuyItem(10000, 1, 0, 1, 0);    // one of the two stars
    client.SendBuyItem(60000, 0, 0, 2, 0);    // sold, but by no shop this client asked about: fine
    client.SendBuyItem(12345, 0, 0, 2, 0);    // no such item
    ASSERT_TRUE(Pump([&] { return Count("OnGameBuyItemError") == 2 && Count("OnGameBuyItemOK") == 3; }));
    std::vector<std::string> errors;
    for (const KOGRecordedCall& c : client.calls)
        if (c.name == "OnGameBuyItemError") errors.push_back(c.Text());
    // The codes are the game's: 1 not enough money, 2 no such item.
    EXPECT_EQ(errors, (std::vector<std::string>{"OnGameBuyItemError(5001,50000,1)",
                                                "OnGameBuyItemError(5001,12345,2)"}));
    EXPECT_EQ(Text("OnGameSelfBalance"), "OnGameSelfBalance(10,0,1)");

    client.SendGetCharacterItems(5001);
    ASSERT_TRUE(Pump([&] { return Called("OnGameAddCharItemObjectEnd"); }));
    EXPECT_EQ(Count("OnGameAddCharItemObject"), 4u);  // the shirt of the data folder and three bought
}

}  // namespace
