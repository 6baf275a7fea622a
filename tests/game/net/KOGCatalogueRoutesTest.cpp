#include <gtest/gtest.h>
#include <zlib.h>

#include "game/net/KOGTestClient.h"
#include "platform/Report.h"

namespace {

// Every TCP id with the handlers it reaches, as the handler order of the client lists them.
struct Route {
    uint16_t id;
    const char* handlers;
};
const Route kRoutes[] = {
    {0x1074, "OnMSG_GetCharID"},
    {0x1076, "OnMSG_Room_Invite"},
    {0x1078, "OnMSG_Login_TwiceKick"},
    {0x2001, "OnMSG_Login_Failed"},
    {0x2002, "OnMSG_Login_Failed"},
    {0x2003, "OnMSG_ConnectFailed"},
    {0x2005, "OnMSG_Login_Failed"},
    {0x2006, "OnMSG_Login_Failed"},
    {0x2007, "OnMSG_Login_Failed"},
    {0x2008, "OnMSG_Login_Failed"},
    {0x2009, "OnMSG_Login_Failed"},
    {0x200A, "OnMSG_Login_OK"},
    {0x200D, "OnMSG_Channel_InfoUpdateOK"},
    {0x200E, "OnMSG_Lobby_EnterOK"},
    {0x200F, "OnMSG_Lobby_EnterFailed"},
    {0x2010, "OnMSG_Lobby_RoomList"},
    {0x2011, "OnMSG_Lobby_PlayerList"},
    {0x2012, "OnMSG_Lobby_RoomAdded"},
    {0x2013, "OnMSG_Lobby_RoomDel"},
    {0x2014, "OnMSG_Lobby_RoomUpdated"},
    {0x2015, "OnMSG_Lobby_PlayerAdded"},
    {0x2016, "OnMSG_Lobby_PlayerDel"},
    {0x2017, "OnMSG_Lobby_PlayerUpdated"},
    {0x2018, "OnMSG_Lobby_ExitOK"},
    {0x2019, "OnMSG_Room_JoinFailed"},
    {0x201A, "OnMSG_Room_PlayerJoined OnGamePlayerAfterJoinRoom OnGamePlayerUpdated"},
    {0x201B, "OnMSG_Room_PlayerLeft"},
    {0x201C, "OnMSG_Room_PlayerList"},
    {0x201D, "OnMSG_Room_PlayerUpdated OnGamePlayerUpdated"},
    {0x201E, "OnMSG_Room_DataInfo"},
    {0x201F, "OnMSG_Room_JoinOK"},
    {0x2020, "OnMSG_Room_ExitOK"},
    {0x2021, "OnMSG_Room_KickOut"},
    {0x2022, "OnRoomData"},
    {0x2023, "OnMSG_Lobby_UserData"},
    {0x2024, "OnMSG_Channel_UserData"},
    {0x2025, "OnMSG_Room_ErrorExit"},
    {0x2026, "OnMSG_Lobby_ErrorExit"},
    {0x2028, "OnMSG_Login_Failed"},
    {0x2029, "OnMSG_Login_Failed"},
    {0x202D, "OnMSG_Lobby_RoomStatusUpdate"},
    {0x202E, "OnMSG_Lobby_RoomNameUpdate"},
    {0x202F, "OnMSG_Lobby_RoomPasswordUpdate"},
    {0x2030, "OnMSG_Lobby_RoomDataUpdate"},
    {0x2031, "OnMSG_Lobby_RoomUserLimitUpdate"},
    {0x2032, "OnMSG_Lobby_RoomUserUpdate"},
    {0x2033, "OnMSG_RelationList"},
    {0x2034, "OnMSG_RelationHello"},
    {0x2035, "OnMSG_RelationBye"},
    {0x2036, "OnMSG_Room_MasterUpdate"},
    {0x2037, "OnMSG_ShopList"},
    {0x2038, "OnMSG_Login_Failed"},
    {0x2039, "OnMSG_Room_NameUpdate"},
    {0x203A, "OnMSG_Room_PasswordUpdate"},
    {0x203B, "OnMSG_Room_RoomDataUpdate"},
    {0x203C, "OnMSG_Room_UserLimitUpdate"},
    {0x203D, "OnMSG_GM_ChatDisable"},
    {0x203E, "OnMSG_GM_ChatEnable"},
    {0x203F, "OnMSG_GM_Kick"},
    {0x2040, "OnMSG_GM_Pull"},
    {0x2041, "OnMSG_GM_TempNotice"},
    {0x2042, "OnMSG_Notice"},
    {0x2043, "OnMSG_Login_WaitStart"},
    {0x2044, "OnMSG_Login_WaitCountUpdate"},
    {0x2045, "OnMSG_Login_Failed"},
    {0x2046, "OnMSG_GetAccountPing"},
    {0x2047, "OnMSG_Login_OnlineTime"},
    {0x2048, "OnMSG_UdpLoginOK"},
    {0x300F, "OnServerPing"},
    {0x3010, "OnMSG_Room_DebugUserData"},
    {0x3013, "OnRecvPeerData"},
    {0x3021, "OnMSG_AccountData"},
    {0x3022, "OnMSG_CharacterData"},
    {0x3023,
     "OnMSG_CharacterItemList OnGameAddCharItemObject OnGameAddCharItemObjectBegin "
     "OnGameAddCharItemObjectEnd"},
    {0x3025, "OnMSG_ShopInfo OnGameShopInfo"},
    {0x3026, "OnMSG_Character_CreateOK"},
    {0x3027, "OnMSG_Character_DeleteOK"},
    {0x3028, "OnMSG_Character_SelectOK"},
    {0x3029, "OnMSG_Character_CreateError"},
    {0x302A, "OnMSG_Character_DeleteError"},
    {0x302B, "OnMSG_Character_SelectError"},
    {0x3032, "OnMSG_AddFriendError"},
    {0x3033, "OnMSG_AddFriendOK"},
    {0x3034, "OnMSG_DelFriendError"},
    {0x3035, "OnMSG_DelFriendOK"},
    {0x3036, "OnMSG_AddEnemyError"},
    {0x3037, "OnMSG_AddEnemyOK"},
    {0x3038, "OnMSG_DelEnemyError"},
    {0x3039, "OnMSG_DelEnemyOK"},
    {0x303C, "OnMSG_Chat_Msg OnMSG_Chat_SysMsg"},
    {0x303D, "OnMSG_Chat_GMMsg"},
    {0x303E, "OnMSG_Chat_SysMsg"},
    {0x3047, "OnMSG_Chat_MsgAll"},
    {0x3048, "OnMSG_Chat_MsgLobby"},
    {0x3049, "OnMSG_Chat_MsgGuild"},
    {0x304A, "OnMSG_Chat_MsgChannel"},
    {0x304C, "OnMSG_Lobby_RoomPage"},
    {0x304E, "OnMSG_Chat_MsgLobbyWithoutRoom"},
    {0x305B, "OnMSG_Mail"},
    {0x305F, "OnMSG_GM_Mail"},
    {0x3065, "OnMSG_Chat_NameError"},
    {0x3066, "OnMSG_NewMail"},
    {0x3069, "OnMSG_CheckMailLimit"},
    {0x306D, "OnMSG_ChangeFriendCommentOK"},
    {0x306E, "OnMSG_ChangeEnemyCommentOK"},
    {0x306F, "OnMSG_ChangeFriendCommentError"},
    {0x3070, "OnMSG_ChangeEnemyCommentError"},
    {0x3072, "OnMSG_GM_ChangeCharType"},
    {0x3076, "OnMSG_GM_AccountCount"},
    {0x3078, "OnMSG_GM_ChangeName"},
    {0x8003, "OnGameBuyItemOK"},
    {0x8004, "OnGameSellItemOK"},
    {0x8005, "OnGameDropItemOK"},
    {0x8006, "OnGameBuyItemError"},
    {0x8007, "OnGameSellItemError"},
    {0x8008, "OnGameDropItemError"},
    {0x800C, "OnGameEquipOK"},
    {0x800D, "OnGameUnloadOK"},
    {0x800E, "OnGameOpenPackageOK"},
    {0x800F, "OnGameEquipError"},
    {0x8010, "OnGameUnloadError"},
    {0x8011, "OnGameOpenPackageError"},
    {0x8013, "OnGameMoveItemOK"},
    {0x8014, "OnGameMoveItemError"},
    {0x8017, "OnGameSeparateItemOK"},
    {0x8018, "OnGameStackUpItemOK"},
    {0x8019, "OnGameSeparateItemError"},
    {0x801A, "OnGameStackUpItemError"},
    {0x801B, "OnGameItemTimeout"},
    {0x801C, "OnGamePlayerUpdated"},
    {0x801D, "OnGamePlayerUpdated"},
    {0x801E, "OnGamePlayerUpdated"},
    {0x801F, "OnGamePlayerUpdated"},
    {0x8020, "OnGamePlayerUpdated"},
    {0x8021, "OnGamePlayerUpdated"},
    {0x8023, "OnGamePlayerUpdated"},
    {0x8024, "OnGamePlayerUpdated"},
    {0x8025, "OnGamePlayerUpdated"},
    {0x8026, "OnGamePlayerUpdated OnGameMannerUpdate"},
    {0x802A, "OnGameCheckNewNameResult"},
    {0x802D, "OnGamePlayerUpdate"},
    {0x8031, "OnGameLevelUpOK"},
    {0x8032, "OnGameLevelUpError"},
    {0x8034, "OnGameFixItemOK"},
    {0x8035, "OnGameFixItemError"},
    {0x803E, "OnGameRecvItemOK"},
    {0x803F, "OnGameMailItemFailed"},
    {0x8042, "OnGamePlayerPage OnGamePlayerPageMarked"},
    {0x8045, "OnGamePlayerData"},
    {0x804C, "OnGameUseItemOK"},
    {0x804D, "OnGameUseItemError"},
    {0x804F, "OnGameGetBonusReturn"},
    {0x8051, "OnGameChangeFriendMode"},
    {0x8053, "OnGameGMCreateItemOK"},
    {0x8054, "OnGameGMCreateItemError"},
    {0x8057, "OnGameUseItemToCharOK"},
    {0x8058, "OnGameUseItemToCharError"},
    {0x805B, "OnGameOnlinePlayerData"},
    {0x805C, "OnGameFriendPlayerDataUpdate"},
    {0x805F, "OnGameChangeStarPointResult OnGameChangeStarPointResultMarked"},
    {0x8061, "OnGameStarPointUpdate"},
    {0x8062, "OnGameSendMailOK"},
    {0x8063, "OnGameSendMailError"},
    {0x8069, "OnGameGetMissionResult"},
    {0x806A, "OnGameGetMissionRecord"},
    {0x806D, "OnGameGMRateTable"},
    {0x806F, "OnGameGMSetRateTableOK"},
    {0x8070, "OnGameGMSetRateTableError"},
    {0x8072, "OnGameLobbyStarRateUpdate"},
    {0x8075, "OnGameLobbyEventRoomData"},
    {0x8076, "OnGameLobbyEventLobbyInfo"},
    {0x8077, "OnGameLobbyEventRule"},
    {0x8078, "OnGameLobbyEventJoinRule"},
    {0x807B, "OnGameGetQuestRecord"},
    {0x807D, "OnGameExpPointUpdate"},
    {0x8082, "OnQuestPayEnd"},
    {0x808B, "OnAIJoin"},
    {0x808C, "OnAILeft"},
    {0x808D, "OnAIUpdate"},
    {0x808E, "OnAIOperError"},
    {0x808F, "OnAIInfo"},
    {0x8091, "OnVugeList OnRecvVugeList"},
    {0x80B0, "OnGuildCreateOK"},
    {0x80B1, "OnGuildJoinMailOK"},
    {0x80B2, "OnGuildPermitOK"},
    {0x80B3, "OnGuildInviteMailOK"},
    {0x80B5, "OnGuildCancelJoinMailOK OnGuildCancelInviteMailOK"},
    {0x80B6, "OnGuildJoinOK"},
    {0x80B7, "OnGuildDenyJoin"},
    {0x80B8, "OnGuildExitOK"},
    {0x80B9, "OnGuildResignOK"},
    {0x80BA, "OnGuildEraseOK"},
    {0x80BB, "OnGuildCancelEraseOK"},
    {0x80BE, "OnGuildEraseMemberOK"},
    {0x80BF, "OnGuildChangeMemberRankOK"},
    {0x80C0, "OnGuildBbsMsg"},
    {0x80C1, "OnGuildFundsChange"},
    {0x80C2, "OnGuildEquipOK"},
    {0x80C3, "OnGuildBonusOK"},
    {0x80C4, "OnGuildPayOK"},
    {0x80C5, "OnGuildBaseInfoOK"},
    {0x80C6, "OnGuildBuyBonusOK"},
    {0x80C7, "OnGuildRankUpOK"},
    {0x80C8, "OnGuildCommandList"},
    {0x80C9, "OnGuildCommandListEnd"},
    {0x80CA, "OnGuildMemberList"},
    {0x80CB, "OnGuildMemberUpdate"},
    {0x80CC, "OnGuildList"},
    {0x80CD, "OnGuildInfo"},
    {0x80CE, "OnGuildInfoChange"},
    {0x80CF, "OnGameChangeCharInfoOK"},
    {0x80D5, "OnGameGMChangeCharInfoOK"},
    {0x80D7, "OnGuildError"},
    {0x80DB, "OnSeparateItemOK"},
    {0x80DC, "OnCombineItemOK"},
    {0x80DD, "OnGameCommonError"},
    {0x80E0, "OnGameMoney"},
    {0x80E2, "OnGameSelfBalance"},
    {0x80E4, "OnGameCharItemList"},
    {0x80E6, "OnGameChangeOwnerResult"},
};

TEST(KOGCatalogueRoutes, EveryIdReachesAHandlerOfItsRow) {
    KOGFakePort port;
    KOGRecordingClient client(&port);
    platform::ReportCapture quiet;
    for (const Route& r : kRoutes) {
        const KOGMessageRow* row = KOGFindRow(KOGTransport::Tcp, r.id);
        ASSERT_NE(row, nullptr) << std::hex << r.id;
        // Bodies the list and record readers accept, of zeros unless the route needs more.
        uint32_t size = KOGLayoutMinSize(row->layout);
        switch (r.id) {
            case 0x2010:
                size = 0x8C;
                break;
            case 0x304C:
                size = 12;
                break;
            case 0x2011:
            case 0x201C:
                size = 8;
                break;
            case 0x2012:
            case 0x2014:
                size = 76;
                break;
            case 0x2015:
            case 0x2017:
                size = 16;
                break;
            case 0x201A:
            case 0x201D:
                size = 24;
                break;
        }
        std::vector<uint8_t> body(size, 0);
        if (r.id == 0x80B5) body[8] = 1;
        if (r.id == 0x3013) {
            uint8_t packed[64];
            uLongf n = sizeof packed;
            const uint8_t data[3] = {1, 2, 3};
            compress2(packed, &n, data, 3, 6);
            body.assign(4, 0);
            body.insert(body.end(), packed, packed + n);
        }
        port.connectResult = r.id != 0x2003;
        client.Room().Reset();
        client.Room().m_Slots[0].inUse = 1;  // a member with second id 0 for the value updates
        client.Room().m_Slots[0].secondId = 0;
        client.calls.clear();
        EXPECT_EQ(KOGFeed(r.id, body), KOGDispatchResult::Handled) << std::hex << r.id;
        ASSERT_FALSE(client.calls.empty()) << std::hex << r.id;
        std::string expected = std::string(" ") + r.handlers + " ";
        EXPECT_NE(expected.find(" " + client.calls[0].name + " "), std::string::npos)
            << std::hex << r.id << ": " << client.calls[0].name << " not in " << r.handlers;
    }
}

}  // namespace
