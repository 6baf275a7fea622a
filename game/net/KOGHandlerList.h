/*
 * Supplies X-macro tables that generate no code on their own: a user defines a macro taking four
 * arguments, passes its name to a table, and gets one expansion per entry, in table order. The
 * parentheses around the parameter and argument lists keep their commas inside one macro argument,
 * and an empty list is written (). With a macro that pastes name and parameters after void,
 * OnMSG_Lobby_RoomDel becomes void OnMSG_Lobby_RoomDel(uint32_t room), while name followed by the
 * last argument forms the forwarding call OnMSG_Lobby_RoomDel(room). Both lists must therefore
 * keep the same names, count and order. The KOG types named in the parameters must be declared
 * before an expansion uses them.
 */
#pragma once

// The client's handler operations, written once, one table per family of messages. Each entry
// is X(kind, name, (parameters), (argument names)); kind P is abstract in the library, kind S is
// implemented by the library's client itself (the game may still override it). The families of
// KOG_CLIENT_HANDLERS are declared by KOGClient (one interface class per family), those of
// KOG_SAMPLE_HANDLERS by KOGClientSample; the game routes and receives them by the same families.

// Log-on, the connection, the account and its characters.
#define KOG_LOGON_HANDLERS(X)                                                                               \
    X(P, OnMSG_Login_OnlineTime, (uint32_t seconds), (seconds))                                             \
    X(P, OnMSG_Login_OK, (), ())                                                                            \
    X(P, OnMSG_Login_Failed, (uint32_t reason), (reason))                                                   \
    X(P, OnMSG_Login_WaitStart, (int32_t count), (count))                                                   \
    X(P, OnMSG_Login_WaitCountUpdate, (int32_t count), (count))                                             \
    X(P, OnMSG_Channel_InfoUpdateOK, (KOGGameChannelInfo * info), (info))                                   \
    X(S, OnMSG_Channel_UserData, (const uint8_t* data, uint32_t length), (data, length))                    \
    X(P, OnMSG_Login_TwiceKick, (), ())                                                                     \
    X(P, OnConnectionClosed, (), ())                                                                        \
    X(P, OnConnectionBroken, (), ())                                                                        \
    X(P, OnConnectionSilent, (), ())                                                                        \
    X(P, OnConnectFailed, (), ())                                                                           \
    X(P, OnMSG_Character_CreateOK, (uint32_t charId), (charId))                                             \
    X(P, OnMSG_Character_DeleteOK, (uint32_t charId), (charId))                                             \
    X(P, OnMSG_Character_SelectOK, (uint32_t charId), (charId))                                             \
    X(P, OnMSG_Character_CreateError, (int32_t reason), (reason))                                           \
    X(P, OnMSG_Character_DeleteError, (uint32_t charId, int32_t reason), (charId, reason))                  \
    X(P, OnMSG_Character_SelectError, (uint32_t charId, int32_t reason), (charId, reason))                  \
    X(P, OnMSG_AccountData, (const uint8_t* account, uint32_t flag), (account, flag))                       \
    X(P, OnMSG_CharacterData, (uint32_t charId, uint32_t value, const uint8_t* data, uint32_t flag),        \
      (charId, value, data, flag))                                                                          \
    X(P, OnMSG_GetCharID, (const char16_t* name, uint32_t charId, uint32_t result), (name, charId, result)) \
    X(P, OnMSG_ConnectFailed, (uint32_t error), (error))

// The lobby and the room (its players, settings and data).
#define KOG_LOBBY_HANDLERS(X)                                                                       \
    X(P, OnMSG_Lobby_EnterOK, (), ())                                                               \
    X(P, OnMSG_Lobby_EnterFailed, (uint32_t reason), (reason))                                      \
    X(P, OnMSG_Lobby_ExitOK, (), ())                                                                \
    X(P, OnMSG_Lobby_RoomPage, (KOGLobbyWaitRoomPageInfo * page), (page))                           \
    X(P, OnMSG_Lobby_RoomList, (KOGGameLobbyRoomInfo * rooms), (rooms))                             \
    X(P, OnMSG_Lobby_PlayerList, (KOGGameLobbyPlayerInfoList * players), (players))                 \
    X(P, OnMSG_Lobby_RoomAdded, (KOGLobbyRoom * room), (room))                                      \
    X(P, OnMSG_Lobby_RoomDel, (uint32_t room), (room))                                              \
    X(P, OnMSG_Lobby_RoomUpdated, (KOGLobbyRoom * room), (room))                                    \
    X(P, OnMSG_Lobby_RoomStatusUpdate, (uint32_t room, uint32_t status), (room, status))            \
    X(P, OnMSG_Lobby_RoomNameUpdate, (uint32_t room, const char16_t* name), (room, name))           \
    X(P, OnMSG_Lobby_RoomPasswordUpdate, (uint32_t room, uint32_t flag), (room, flag))              \
    X(P, OnMSG_Lobby_RoomDataUpdate, (uint32_t room, uint32_t length, const uint8_t* data),         \
      (room, length, data))                                                                         \
    X(P, OnMSG_Lobby_RoomUserLimitUpdate, (uint32_t room, uint32_t limit), (room, limit))           \
    X(P, OnMSG_Lobby_RoomUserUpdate, (uint32_t room, uint32_t value, const uint8_t* user),          \
      (room, value, user))                                                                          \
    X(P, OnMSG_Lobby_PlayerAdded, (KOGLobbyPlayerInfo * player), (player))                          \
    X(P, OnMSG_Lobby_PlayerDel, (uint32_t userId), (userId))                                        \
    X(P, OnMSG_Lobby_PlayerUpdated, (KOGLobbyPlayerInfo * player), (player))                        \
    X(P, OnMSG_Room_JoinFailed, (uint32_t value, uint32_t reason), (value, reason))                 \
    X(S, OnMSG_Room_PlayerJoined, (KOGPlayerInfo * player), (player))                               \
    X(S, OnMSG_Room_PlayerLeft, (uint32_t slot), (slot))                                            \
    X(S, OnMSG_Room_PlayerUpdated, (uint32_t slot, KOGPlayerInfo * player), (slot, player))         \
    X(S, OnMSG_Room_MasterUpdate, (uint32_t slot), (slot))                                          \
    X(S, OnMSG_Room_PlayerList, (KOGGameRoomPlayerList * list), (list))                             \
    X(S, OnMSG_Room_JoinOK, (uint32_t room), (room))                                                \
    X(P, OnMSG_Room_ExitOK, (uint32_t room), (room))                                                \
    X(P, OnMSG_Room_KickOut, (uint32_t room), (room))                                               \
    X(P, OnMSG_Room_Invite,                                                                         \
      (uint32_t charId, uint32_t second, const char16_t* name, uint32_t lobbyWord, uint32_t fourth, \
       const uint8_t* record, uint32_t fifth),                                                      \
      (charId, second, name, lobbyWord, fourth, record, fifth))                                     \
    X(P, OnMSG_Room_DataInfo, (const KOGRoomInfo* info), (info))                                    \
    X(P, OnMSG_Room_NameUpdate, (uint32_t room, const char16_t* name), (room, name))                \
    X(P, OnMSG_Room_PasswordUpdate, (uint32_t room, uint32_t flag), (room, flag))                   \
    X(P, OnMSG_Room_RoomDataUpdate, (uint32_t room, uint32_t length, const uint8_t* data),          \
      (room, length, data))                                                                         \
    X(P, OnMSG_Room_UserLimitUpdate, (uint32_t room, uint32_t limit), (room, limit))                \
    X(S, OnRoomData, (const uint8_t* record, uint32_t length), (record, length))                    \
    X(S, OnMSG_Lobby_UserData, (const uint8_t* data, uint32_t length), (data, length))              \
    X(P, OnMSG_Room_ErrorExit, (), ())                                                              \
    X(P, OnMSG_Lobby_ErrorExit, (), ())                                                             \
    X(P, OnMSG_Room_DebugUserData,                                                                  \
      (uint32_t v0, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4, uint32_t v5, uint32_t v6,   \
       uint32_t v7, uint32_t v8, uint32_t v9, uint32_t v10, uint32_t v11, uint32_t v12),            \
      (v0, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12))

// Shop lists and a character's items as the platform sends them.
#define KOG_SHOP_HANDLERS(X)                                                                                \
    X(P, OnMSG_ShopList, (uint32_t count, const uint8_t* shops), (count, shops))                            \
    X(S, OnMSG_CharacterItemList, (uint32_t charId, uint32_t count, const uint8_t* records, uint32_t flag), \
      (charId, count, records, flag))                                                                       \
    X(S, OnMSG_ShopInfo, (uint32_t shop, const uint8_t* block, uint32_t flag), (shop, block, flag))

// Friends and enemies, chat, notices and mail.
#define KOG_SOCIAL_HANDLERS(X)                                                                              \
    X(P, OnMSG_ChangeFriendCommentOK, (uint32_t charId, const char16_t* comment), (charId, comment))        \
    X(P, OnMSG_ChangeEnemyCommentOK, (uint32_t charId, const char16_t* comment), (charId, comment))         \
    X(P, OnMSG_ChangeFriendCommentError, (uint32_t charId, const char16_t* comment), (charId, comment))     \
    X(P, OnMSG_ChangeEnemyCommentError, (uint32_t charId, const char16_t* comment), (charId, comment))      \
    X(P, OnMSG_AddFriendOK,                                                                                 \
      (uint32_t charId, const char16_t* name, uint32_t flag, const uint8_t* status, uint32_t statusLength), \
      (charId, name, flag, status, statusLength))                                                           \
    X(P, OnMSG_DelFriendOK, (uint32_t charId, const char16_t* name), (charId, name))                        \
    X(P, OnMSG_AddEnemyOK, (uint32_t charId, const char16_t* name, uint32_t flag), (charId, name, flag))    \
    X(P, OnMSG_DelEnemyOK, (uint32_t charId, const char16_t* name), (charId, name))                         \
    X(P, OnMSG_AddFriendError, (uint32_t result, const char16_t* name), (result, name))                     \
    X(P, OnMSG_DelFriendError, (uint32_t result), (result))                                                 \
    X(P, OnMSG_AddEnemyError, (uint32_t result, const char16_t* name), (result, name))                      \
    X(P, OnMSG_DelEnemyError, (uint32_t result), (result))                                                  \
    X(P, OnMSG_RelationList, (uint32_t count, const KOGRelationEntry* entries), (count, entries))           \
    X(P, OnMSG_RelationHello, (uint32_t charId, const uint8_t* status, uint32_t length),                    \
      (charId, status, length))                                                                             \
    X(P, OnMSG_RelationBye, (uint32_t charId), (charId))                                                    \
    X(P, OnMSG_Chat_NameError, (const char16_t* name), (name))                                              \
    X(P, OnMSG_Chat_Msg,                                                                                    \
      (int32_t sender, const char16_t* name, const char16_t* text, uint32_t second, uint32_t kind),         \
      (sender, name, text, second, kind))                                                                   \
    X(P, OnMSG_Chat_GMMsg,                                                                                  \
      (int32_t sender, const char16_t* name, const char16_t* text, uint32_t second, uint32_t kind),         \
      (sender, name, text, second, kind))                                                                   \
    X(P, OnMSG_Chat_SysMsg, (const char16_t* name, const char16_t* text, uint32_t second, uint32_t kind),   \
      (name, text, second, kind))                                                                           \
    X(P, OnMSG_Chat_MsgAll, (uint32_t sender, const char16_t* name, const char16_t* text, uint32_t kind),   \
      (sender, name, text, kind))                                                                           \
    X(P, OnMSG_Chat_MsgLobby,                                                                               \
      (uint32_t lobby, uint32_t sender, const char16_t* name, const char16_t* text, uint32_t kind),         \
      (lobby, sender, name, text, kind))                                                                    \
    X(P, OnMSG_Chat_MsgLobbyWithoutRoom,                                                                    \
      (uint32_t lobby, uint32_t sender, const char16_t* name, const char16_t* text, uint32_t kind),         \
      (lobby, sender, name, text, kind))                                                                    \
    X(P, OnMSG_Chat_MsgGuild,                                                                               \
      (uint32_t club, uint32_t sender, uint32_t kind, const char16_t* name, const char16_t* text,           \
       uint32_t second),                                                                                    \
      (club, sender, kind, name, text, second))                                                             \
    X(P, OnMSG_Chat_MsgChannel,                                                                             \
      (uint32_t channel, uint32_t sender, const char16_t* name, const char16_t* text, uint32_t kind),       \
      (channel, sender, name, text, kind))                                                                  \
    X(P, OnMSG_Notice,                                                                                      \
      (uint32_t count, uint32_t value, const char16_t* text, uint32_t length, uint32_t first,               \
       uint32_t second),                                                                                    \
      (count, value, text, length, first, second))                                                          \
    X(P, OnMSG_Mail,                                                                                        \
      (uint32_t mailId, int32_t sender, const char16_t* name, const char16_t* title, const char16_t* text,  \
       const char* date, int32_t itemValue, uint32_t value, uint32_t flag),                                 \
      (mailId, sender, name, title, text, date, itemValue, value, flag))                                    \
    X(P, OnMSG_NewMail, (uint32_t charId), (charId))                                                        \
    X(P, OnMSG_CheckMailLimit, (uint32_t charId, uint32_t limit, uint32_t count), (charId, limit, count))

// Peer transport: the UDP log-on, peer data and pings.
#define KOG_PEER_HANDLERS(X)                                                                     \
    X(P, OnMSG_UdpLoginOK, (), ())                                                               \
    X(P, OnUdpLoginFailed, (), ())                                                               \
    X(P, OnPeersReady, (), ())                                                                   \
    X(P, OnRecvPeerData, (uint32_t sender, const uint8_t* data, uint32_t length, uint32_t zero), \
      (sender, data, length, zero))                                                              \
    X(P, OnPeerPingReturn, (uint32_t sequence, uint32_t userId), (sequence, userId))             \
    X(P, OnPeerPingSent, (uint32_t sequence, uint32_t userId), (sequence, userId))               \
    X(P, OnPeerPing, (uint32_t sequence, uint32_t userId), (sequence, userId))                   \
    X(S, OnServerPing, (uint32_t milliseconds), (milliseconds))                                  \
    X(P, OnMSG_GetAccountPing, (uint32_t value1, uint32_t value2, uint32_t flag), (value1, value2, flag))

// Game master commands.
#define KOG_GM_HANDLERS(X)                                                                                  \
    X(P, OnMSG_GM_ChatDisable, (uint32_t charId, uint32_t scope, uint32_t length), (charId, scope, length)) \
    X(P, OnMSG_GM_ChatEnable, (uint32_t charId, uint32_t scope), (charId, scope))                           \
    X(P, OnMSG_GM_Kick, (), ())                                                                             \
    X(P, OnMSG_GM_Pull, (uint32_t a, uint32_t b, uint32_t c), (a, b, c))                                    \
    X(P, OnMSG_GM_TempNotice, (const char16_t* text, uint32_t length, uint32_t first, uint32_t second),     \
      (text, length, first, second))                                                                        \
    X(P, OnMSG_GM_Mail,                                                                                     \
      (uint32_t first, uint32_t second, const char16_t* name, const char16_t* text1, const char16_t* text2, \
       const uint8_t* third, uint32_t flag1, uint32_t flag2, const uint8_t* fourth, const uint8_t* fifth),  \
      (first, second, name, text1, text2, third, flag1, flag2, fourth, fifth))                              \
    X(P, OnMSG_GM_ChangeCharType, (uint32_t a, uint32_t b), (a, b))                                         \
    X(P, OnMSG_GM_AccountCount, (uint32_t count), (count))                                                  \
    X(P, OnMSG_GM_ChangeName, (uint32_t a, uint32_t b), (a, b))

// Player data: names, levels, points, pages of players, lobby events, mail results.
#define KOG_PLAYER_HANDLERS(X)                                                                              \
    X(P, OnGameCheckNewNameResult, (const char16_t* name, uint32_t result), (name, result))                 \
    X(P, OnGameChangeFriendMode, (uint32_t charId, uint32_t bits), (charId, bits))                          \
    X(P, OnGameLevelUpOK, (uint32_t charId, int32_t attribute, uint32_t cost), (charId, attribute, cost))   \
    X(P, OnGameLevelUpError, (uint32_t charId, int32_t code), (charId, code))                               \
    X(S, OnGameReserved, (uint32_t a, uint32_t b, uint32_t c), (a, b, c))                                   \
    X(P, OnGamePlayerUpdate,                                                                                \
      (uint32_t value12, uint32_t byte16, uint32_t byte17, uint32_t word28, uint32_t word32,                \
       uint32_t word34, uint32_t value52),                                                                  \
      (value12, byte16, byte17, word28, word32, word34, value52))                                           \
    X(P, OnGamePlayerPage,                                                                                  \
      (uint32_t lobbyWord, uint32_t pageCount, uint32_t pageIndex, uint32_t count, const uint8_t* records), \
      (lobbyWord, pageCount, pageIndex, count, records))                                                    \
    X(P, OnGamePlayerPageMarked,                                                                            \
      (uint32_t lobbyWord, uint32_t pageCount, uint32_t pageIndex, uint32_t count, const uint8_t* records), \
      (lobbyWord, pageCount, pageIndex, count, records))                                                    \
    X(P, OnGamePlayerData, (uint32_t flag, uint32_t value, const uint8_t* record), (flag, value, record))   \
    X(P, OnGameOnlinePlayerData, (uint32_t flag, uint32_t value, const uint8_t* record),                    \
      (flag, value, record))                                                                                \
    X(P, OnGameFriendPlayerDataUpdate,                                                                      \
      (uint32_t charId, int32_t location, uint32_t status1, uint32_t status2, uint32_t experience,          \
       uint32_t lobbyWord),                                                                                 \
      (charId, location, status1, status2, experience, lobbyWord))                                          \
    X(P, OnGameStarPointUpdate, (uint32_t charId, int32_t change), (charId, change))                        \
    X(P, OnGameMannerUpdate, (uint32_t charId, uint32_t value), (charId, value))                            \
    X(P, OnGameLobbyStarRateUpdate, (uint32_t lobby, uint32_t rate), (lobby, rate))                         \
    X(P, OnGameLobbyEventRoomData, (uint32_t lobby, const uint8_t* data), (lobby, data))                    \
    X(P, OnGameLobbyEventLobbyInfo, (uint32_t lobby, const char16_t* text), (lobby, text))                  \
    X(P, OnGameLobbyEventRule, (uint32_t lobby, const char16_t* text), (lobby, text))                       \
    X(P, OnGameLobbyEventJoinRule, (uint32_t lobby, const char16_t* text), (lobby, text))                   \
    X(P, OnGameGetBonusReturn, (uint32_t a, uint32_t b), (a, b))                                            \
    X(P, OnGameChangeStarPointResult, (uint32_t a, uint32_t b), (a, b))                                     \
    X(P, OnGameChangeStarPointResultMarked, (uint32_t a, uint32_t b, uint32_t marked), (a, b, marked))      \
    X(P, OnGameSendMailOK, (uint32_t a, uint32_t b), (a, b))                                                \
    X(P, OnGameSendMailError, (uint32_t value, uint32_t result), (value, result))                           \
    X(P, OnGameExpPointUpdate, (uint32_t a, uint32_t b, uint32_t c), (a, b, c))                             \
    X(P, OnGameChangeCharInfoOK, (uint32_t result), (result))                                               \
    X(P, OnGameCommonError, (uint32_t code), (code))

// Items and the shop: buying, equipping, moving, using, sets, money.
#define KOG_ITEM_HANDLERS(X)                                                                                 \
    X(P, OnGameBuyItemOK,                                                                                    \
      (uint32_t charId, int32_t first, uint32_t itemWord, uint32_t second, uint32_t third,                   \
       const uint8_t* record, const uint8_t* values),                                                        \
      (charId, first, itemWord, second, third, record, values))                                              \
    X(P, OnGameSellItemOK, (uint32_t charId, uint32_t objectId), (charId, objectId))                         \
    X(P, OnGameDropItemOK, (uint32_t charId, uint32_t objectId), (charId, objectId))                         \
    X(P, OnGameRecvItemOK, (uint32_t charId, const uint8_t* record, const uint8_t* values),                  \
      (charId, record, values))                                                                              \
    X(P, OnGameMailItemFailed, (uint32_t value, uint32_t result), (value, result))                           \
    X(P, OnGameFixItemOK,                                                                                    \
      (uint32_t charId, uint32_t objectId, uint32_t moneyKind, uint32_t itemWord, uint32_t cost,             \
       uint32_t value, double itemValue),                                                                    \
      (charId, objectId, moneyKind, itemWord, cost, value, itemValue))                                       \
    X(P, OnGameBuyItemError, (uint32_t charId, uint32_t itemId, int32_t code), (charId, itemId, code))       \
    X(P, OnGameSellItemError, (uint32_t charId, uint32_t objectId, int32_t code), (charId, objectId, code))  \
    X(P, OnGameDropItemError, (uint32_t charId, uint32_t objectId, int32_t code), (charId, objectId, code))  \
    X(P, OnGameFixItemError, (uint32_t charId, uint32_t objectId, int32_t code), (charId, objectId, code))   \
    X(P, OnGameAddCharItemObject, (uint32_t charId, const KOGItemObjectRecord* object), (charId, object))    \
    X(P, OnGameAddCharItemObjectBegin, (uint32_t charId), (charId))                                          \
    X(P, OnGameAddCharItemObjectEnd, (uint32_t charId), (charId))                                            \
    X(P, OnGameEquipOK, (uint32_t charId, uint32_t slot, uint32_t objectId), (charId, slot, objectId))       \
    X(P, OnGameUnloadOK, (uint32_t charId, uint32_t slot, uint32_t position, uint32_t objectId),             \
      (charId, slot, position, objectId))                                                                    \
    X(P, OnGameOpenPackageOK, (uint32_t charId, uint32_t objectId), (charId, objectId))                      \
    X(P, OnGameEquipError, (uint32_t charId, uint32_t slot, uint32_t objectId, uint32_t code),               \
      (charId, slot, objectId, code))                                                                        \
    X(P, OnGameUnloadError, (uint32_t charId, uint32_t slot, uint32_t code), (charId, slot, code))           \
    X(P, OnGameOpenPackageError, (uint32_t charId, uint32_t value), (charId, value))                         \
    X(P, OnGameMoveItemOK,                                                                                   \
      (uint32_t charId, uint32_t position1, uint32_t object1, uint32_t position2, uint32_t object2),         \
      (charId, position1, object1, position2, object2))                                                      \
    X(P, OnGameMoveItemError, (uint32_t charId, uint32_t position, int32_t code), (charId, position, code))  \
    X(P, OnGameSeparateItemOK,                                                                               \
      (uint32_t charId, uint32_t objectId, uint32_t count, const uint8_t* record, const uint8_t* values),    \
      (charId, objectId, count, record, values))                                                             \
    X(P, OnGameStackUpItemOK,                                                                                \
      (uint32_t charId, uint32_t object1, uint32_t count1, uint32_t object2, uint32_t count2),               \
      (charId, object1, count1, object2, count2))                                                            \
    X(P, OnGameSeparateItemError, (uint32_t charId, uint32_t objectId, uint32_t count, uint32_t code),       \
      (charId, objectId, count, code))                                                                       \
    X(P, OnGameStackUpItemError, (uint32_t charId, uint32_t objectId, uint32_t code),                        \
      (charId, objectId, code))                                                                              \
    X(P, OnGameItemTimeout, (uint32_t charId, uint32_t objectId, uint32_t value), (charId, objectId, value)) \
    X(P, OnGameUseItemOK, (uint32_t charId, uint32_t objectId), (charId, objectId))                          \
    X(P, OnGameUseItemError, (uint32_t charId, uint32_t objectId, uint32_t code), (charId, objectId, code))  \
    X(P, OnGameUseItemToCharOK, (uint32_t charId, uint32_t objectId, uint32_t target),                       \
      (charId, objectId, target))                                                                            \
    X(P, OnGameUseItemToCharError, (uint32_t charId, uint32_t objectId, uint32_t target, uint32_t code),     \
      (charId, objectId, target, code))                                                                      \
    X(P, OnGameShopInfo, (const KOGShopRecord* shop), (shop))                                                \
    X(P, OnSeparateItemOK, (uint32_t setObject, int32_t count, const uint8_t* parts),                        \
      (setObject, count, parts))                                                                             \
    X(P, OnCombineItemOK, (const uint8_t* record, const uint8_t* usedObjects, const uint8_t* values),        \
      (record, usedObjects, values))                                                                         \
    X(P, OnGameMoney, (uint32_t money), (money))                                                             \
    X(P, OnGameSelfBalance, (int32_t balance, int32_t starPoints, uint32_t stars),                           \
      (balance, starPoints, stars))                                                                          \
    X(P, OnGameCharItemList, (uint32_t value, const uint8_t* list), (value, list))                           \
    X(P, OnGameChangeOwnerResult, (uint32_t result), (result))

// The room's match: seats, start and end, lockstep frames, computer players.
#define KOG_MATCH_HANDLERS(X)                                                                         \
    X(P, OnGameRoomSelfJoinOK, (uint32_t room), (room))                                               \
    X(P, OnGameInit, (uint32_t value), (value))                                                       \
    X(P, OnGameStart, (uint32_t peerToPeer), (peerToPeer))                                            \
    X(P, OnGameEnd, (const uint8_t* data), (data))                                                    \
    X(P, OnGameNotify, (int32_t value), (value))                                                      \
    X(P, OnGameSeatChange, (uint32_t seat), (seat))                                                   \
    X(P, OnGamePlayerLeaveRoom, (uint32_t slot), (slot))                                              \
    X(P, OnGamePlayerAfterJoinRoom, (uint32_t slot), (slot))                                          \
    X(P, OnGamePlayerUpdated, (uint32_t slot), (slot))                                                \
    X(P, OnGameRoomData, (uint32_t type, const uint8_t* data, uint32_t length), (type, data, length)) \
    X(P, OnFrameBegin, (), ())                                                                        \
    X(P, OnFrameStep, (bool hasData), (hasData))                                                      \
    X(P, OnFrameUpdate, (), ())                                                                       \
    X(P, OnFrameEnd, (), ())                                                                          \
    X(P, OnFrameSpeedUp, (), ())                                                                      \
    X(P, OnFrameSlowDown, (), ())                                                                     \
    X(P, OnFrameNormalSpeed, (), ())                                                                  \
    X(P, OnGameRoomMasterChange, (uint32_t slot), (slot))                                             \
    X(P, OnAIInfo, (uint32_t count, uint32_t value, const uint8_t* records), (count, value, records)) \
    X(P, OnAIJoin, (const uint8_t* record), (record))                                                 \
    X(P, OnAILeft, (uint32_t aiId), (aiId))                                                           \
    X(P, OnAIUpdate, (const uint8_t* record), (record))                                               \
    X(P, OnAIOperError, (uint32_t operation, uint32_t code), (operation, code))                       \
    X(S, OnVugeList, (uint32_t count, const uint8_t* thresholds), (count, thresholds))                \
    X(P, OnRecvVugeList, (uint32_t count), (count))

// Missions and quests.
#define KOG_QUEST_HANDLERS(X)                                                                  \
    X(P, OnGameGetMissionResult, (uint32_t value, uint32_t count, const uint8_t* records),     \
      (value, count, records))                                                                 \
    X(P, OnGameGetMissionRecord, (uint32_t mission, uint32_t count, const uint8_t* records),   \
      (mission, count, records))                                                               \
    X(P, OnGameGetQuestRecord,                                                                 \
      (uint32_t charId, int32_t balance, uint32_t counter1, uint32_t counter2, uint32_t count, \
       const uint8_t* records),                                                                \
      (charId, balance, counter1, counter2, count, records))                                   \
    X(P, OnQuestPayEnd, (uint32_t charId, uint32_t questValue, uint32_t value), (charId, questValue, value))

// Clubs.
#define KOG_CLUB_HANDLERS(X)                                                                                 \
    X(P, OnGuildCreateOK,                                                                                    \
      (uint32_t club, uint32_t creator, double date, uint32_t value, uint32_t emblem, uint32_t limit,        \
       const uint8_t* name),                                                                                 \
      (club, creator, date, value, emblem, limit, name))                                                     \
    X(P, OnGuildJoinMailOK, (uint32_t mailId), (mailId))                                                     \
    X(P, OnGuildCancelJoinMailOK, (uint32_t value), (value))                                                 \
    X(P, OnGuildPermitOK, (uint32_t a, uint32_t b, uint32_t c), (a, b, c))                                   \
    X(P, OnGuildInviteMailOK, (uint32_t value), (value))                                                     \
    X(P, OnGuildCancelInviteMailOK, (uint32_t value), (value))                                               \
    X(P, OnGuildJoinOK, (const uint8_t* body), (body))                                                       \
    X(P, OnGuildDenyJoin, (uint32_t value), (value))                                                         \
    X(P, OnGuildExitOK, (uint32_t club, uint32_t charId, uint32_t value), (club, charId, value))             \
    X(P, OnGuildResignOK, (uint32_t value0, uint32_t rank4Char, uint32_t rank3Char, uint32_t value12),       \
      (value0, rank4Char, rank3Char, value12))                                                               \
    X(P, OnGuildEraseOK, (uint32_t club, uint32_t state), (club, state))                                     \
    X(P, OnGuildCancelEraseOK, (uint32_t club), (club))                                                      \
    X(P, OnGuildEraseMemberOK, (uint32_t value4, uint32_t charId, uint32_t value12, const char16_t* name),   \
      (value4, charId, value12, name))                                                                       \
    X(P, OnGuildChangeMemberRankOK, (uint32_t value0, uint32_t charId, uint32_t rank),                       \
      (value0, charId, rank))                                                                                \
    X(P, OnGuildBbsMsg,                                                                                      \
      (uint32_t message, double date, const char16_t* writer, uint32_t value80, uint32_t kind,               \
       uint32_t byte85, const char16_t* text),                                                               \
      (message, date, writer, value80, kind, byte85, text))                                                  \
    X(P, OnGuildFundsChange, (uint32_t club, uint32_t value12, int32_t funds), (club, value12, funds))       \
    X(P, OnGuildEquipOK, (uint32_t club, uint32_t item, uint32_t charId, uint32_t slot),                     \
      (club, item, charId, slot))                                                                            \
    X(P, OnGuildBonusOK, (uint32_t club, int32_t funds, const uint8_t* bonus), (club, funds, bonus))         \
    X(P, OnGuildPayOK, (uint32_t club, int32_t funds), (club, funds))                                        \
    X(P, OnGuildBaseInfoOK,                                                                                  \
      (uint32_t club, uint32_t emblem, int32_t funds, uint32_t value12, const char16_t* text),               \
      (club, emblem, funds, value12, text))                                                                  \
    X(P, OnGuildBuyBonusOK, (uint32_t club, uint32_t value8, double date, const uint8_t* bonus),             \
      (club, value8, date, bonus))                                                                           \
    X(P, OnGuildRankUpOK, (uint32_t club, uint32_t charId, uint32_t level, uint32_t value18, int32_t funds), \
      (club, charId, level, value18, funds))                                                                 \
    X(P, OnGuildMemberList, (uint32_t club, uint32_t count, const uint8_t* records), (club, count, records)) \
    X(P, OnGuildMemberUpdate, (uint32_t club, uint32_t charId, uint32_t state, uint32_t zero),               \
      (club, charId, state, zero))                                                                           \
    X(P, OnGuildList, (uint32_t count, const uint8_t* records), (count, records))                            \
    X(P, OnGuildInfo,                                                                                        \
      (uint32_t club, const uint8_t* info, const uint8_t* extra, uint32_t length, const char16_t* text),     \
      (club, info, extra, length, text))                                                                     \
    X(P, OnGuildInfoChange, (uint32_t value0, uint32_t word4, const uint8_t* info), (value0, word4, info))   \
    X(P, OnGuildCommandList,                                                                                 \
      (uint32_t command, uint32_t club, uint32_t value12, const char16_t* name, const char16_t* kind,        \
       const char* date, const char16_t* text),                                                              \
      (command, club, value12, name, kind, date, text))                                                      \
    X(P, OnGuildCommandListEnd, (uint32_t value), (value))                                                   \
    X(P, OnGuildError, (uint32_t code), (code))

// Game master operations on items, rate tables and characters.
#define KOG_GM_GAME_HANDLERS(X)                                                                             \
    X(P, OnGameGMCreateItemOK,                                                                              \
      (uint32_t value, uint32_t itemId, uint32_t itemWord, const uint8_t* record, const uint8_t* values),   \
      (value, itemId, itemWord, record, values))                                                            \
    X(P, OnGameGMCreateItemError, (uint32_t a, uint32_t b, uint32_t c, uint32_t result), (a, b, c, result)) \
    X(S, OnGameReserved181, (), ())                                                                         \
    X(S, OnGameReserved182, (), ())                                                                         \
    X(P, OnGameGMRateTable, (uint32_t count, const uint8_t* table), (count, table))                         \
    X(P, OnGameGMSetRateTableOK, (uint32_t value), (value))                                                 \
    X(P, OnGameGMSetRateTableError, (uint32_t value), (value))                                              \
    X(P, OnGameGMChangeCharInfoOK, (uint32_t a, uint32_t b, uint32_t c), (a, b, c))

// Every handler KOGClient declares, and every one KOGClientSample adds, family by family.
// clang-format off
#define KOG_CLIENT_HANDLERS(X) \
    KOG_LOGON_HANDLERS(X)      \
    KOG_LOBBY_HANDLERS(X)      \
    KOG_SHOP_HANDLERS(X)       \
    KOG_SOCIAL_HANDLERS(X)     \
    KOG_PEER_HANDLERS(X)       \
    KOG_GM_HANDLERS(X)
// X is handed on by name and expands only inside the family tables, so one four-argument macro
// serves this whole list or a single family. A family left out here still works when expanded
// alone, but its handlers vanish from whatever is built from the combined list. Each line except
// the last needs its trailing backslash, and a // comment inside a table would swallow the entries
// after it, because lines are joined before comments are removed. Kind S is rare here:
// OnGameReserved, OnVugeList, OnGameReserved181 and OnGameReserved182; the other entries are kind
// P, so a concrete class must implement them.
#define KOG_SAMPLE_HANDLERS(X) \
    KOG_PLAYER_HANDLERS(X)     \
    KOG_ITEM_HANDLERS(X)       \
    KOG_MATCH_HANDLERS(X)      \
    KOG_QUEST_HANDLERS(X)      \
    KOG_CLUB_HANDLERS(X)       \
    KOG_GM_GAME_HANDLERS(X)
// clang-format on
