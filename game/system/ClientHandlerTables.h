#pragma once

// The client's handlers that pass a message's values on unchanged to one screen, written once
// as tables: X(handler, (parameters), (arguments), condition, screen, screen's handler), the
// screen's handler an operation of ClientScreens.h's table.
// Conditions: ALWAYS; GUI (the GUI is loaded); CHAT (the chat panel exists); GUI_STATE (the GUI
// state exists). The screens come from the room family (ORVO_ROOM_PASS_THROUGH) or the social
// family (ORVO_SOCIAL_PASS_THROUGH).

#define ORVO_ROOM_PASS_THROUGH(X)                                                                         \
    X(OnMSG_Lobby_EnterOK, (), (), ALWAYS, LOBBY, OnLobbyEnterOK)                                         \
    X(OnMSG_Lobby_EnterFailed, (uint32_t reason), (reason), ALWAYS, LOBBY, OnLobbyEnterFailed)            \
    X(OnMSG_Lobby_ExitOK, (), (), ALWAYS, LOBBY, OnLobbyExitOK)                                           \
    X(OnMSG_Lobby_RoomPage, (KOGLobbyWaitRoomPageInfo * page), (static_cast<const void*>(page)), ALWAYS,  \
      ROOMLIST, OnRoomPage)                                                                               \
    X(OnGameLobbyStarRateUpdate, (uint32_t lobby, uint32_t rate), (lobby, rate), ALWAYS, LOBBY,           \
      OnStarRateUpdate)                                                                                   \
    X(OnGameLobbyEventRoomData, (uint32_t lobby, const uint8_t* data),                                    \
      (lobby, static_cast<const void*>(data)), ALWAYS, LOBBY, OnEventRoomData)                            \
    X(OnGameLobbyEventLobbyInfo, (uint32_t lobby, const char16_t* text), (lobby, text), ALWAYS, LOBBY,    \
      OnEventLobbyInfo)                                                                                   \
    X(OnGameLobbyEventRule, (uint32_t lobby, const char16_t* text), (lobby, text), ALWAYS, LOBBY,         \
      OnEventRule)                                                                                        \
    X(OnGameLobbyEventJoinRule, (uint32_t lobby, const char16_t* text), (lobby, text), ALWAYS, LOBBY,     \
      OnJoinRule)                                                                                         \
    X(OnMSG_Room_NameUpdate, (uint32_t room, const char16_t* name), (room, name), ALWAYS, ROOM,           \
      OnRoomNameUpdate)                                                                                   \
    X(OnMSG_Room_PasswordUpdate, (uint32_t room, uint32_t flag), (room, flag), ALWAYS, ROOM,              \
      OnRoomPasswordUpdate)                                                                               \
    X(OnMSG_Room_RoomDataUpdate, (uint32_t room, uint32_t length, const uint8_t* data),                   \
      (room, length, static_cast<const void*>(data)), ALWAYS, ROOM, OnRoomDataUpdate)                     \
    X(OnMSG_Room_UserLimitUpdate, (uint32_t room, uint32_t limit), (room, limit), ALWAYS, ROOM,           \
      OnRoomUserLimitUpdate)                                                                              \
    X(OnAIInfo, (uint32_t count, uint32_t value, const uint8_t* records),                                 \
      (count, value, static_cast<const void*>(records)), ALWAYS, ROOM, OnAIInfo)                          \
    X(OnAIJoin, (const uint8_t* record), (static_cast<const void*>(record)), ALWAYS, ROOM, OnAIJoin)      \
    X(OnAILeft, (uint32_t aiId), (aiId), ALWAYS, ROOM, OnAILeft)                                          \
    X(OnAIUpdate, (const uint8_t* record), (static_cast<const void*>(record)), ALWAYS, ROOM, OnAIUpdate)  \
    X(OnAIOperError, (uint32_t operation, uint32_t code), (operation, code), ALWAYS, ROOM, OnAIOperError) \
    X(OnPeersReady, (), (), ALWAYS, ROOM, SetPeersReady)

#define ORVO_SOCIAL_PASS_THROUGH(X)                                                                          \
    X(OnGamePlayerPage,                                                                                      \
      (uint32_t lobbyWord, uint32_t pageCount, uint32_t pageIndex, uint32_t count, const uint8_t* records),  \
      (lobbyWord, pageCount, pageIndex, count, static_cast<const void*>(records)), ALWAYS, PLAYER_LIST,      \
      OnPlayerPage)                                                                                          \
    X(OnGamePlayerPageMarked,                                                                                \
      (uint32_t lobbyWord, uint32_t pageCount, uint32_t pageIndex, uint32_t count, const uint8_t* records),  \
      (lobbyWord, pageCount, pageIndex, count, static_cast<const void*>(records)), ALWAYS, PLAYER_LIST,      \
      OnPlayerPage)                                                                                          \
    X(OnGamePlayerData, (uint32_t flag, uint32_t value, const uint8_t* record),                              \
      (flag, value, static_cast<const void*>(record)), ALWAYS, PLAYER_LIST, OnPlayerAvatar)                  \
    X(OnGameFriendPlayerDataUpdate,                                                                          \
      (uint32_t charId, int32_t location, uint32_t status1, uint32_t status2, uint32_t experience,           \
       uint32_t lobbyWord),                                                                                  \
      (charId, location, status1, status2, experience, lobbyWord), ALWAYS, FRIEND_LIST, OnFriendDataUpdate)  \
    X(OnMSG_ChangeFriendCommentOK, (uint32_t charId, const char16_t* comment), (charId, comment), ALWAYS,    \
      FRIEND_LIST, OnChangeCommentOK)                                                                        \
    X(OnMSG_ChangeEnemyCommentOK, (uint32_t charId, const char16_t* comment), (charId, comment), ALWAYS,     \
      FRIEND_LIST, OnChangeCommentOK)                                                                        \
    X(OnMSG_ChangeFriendCommentError, (uint32_t charId, const char16_t* comment), (charId, comment), ALWAYS, \
      FRIEND_LIST, OnChangeFriendCommentError)                                                               \
    X(OnMSG_ChangeEnemyCommentError, (uint32_t charId, const char16_t* comment), (charId, comment), ALWAYS,  \
      FRIEND_LIST, OnChangeEnemyCommentError)                                                                \
    X(OnMSG_AddFriendOK,                                                                                     \
      (uint32_t charId, const char16_t* name, uint32_t flag, const uint8_t* status, uint32_t statusLength),  \
      (charId, name, flag, static_cast<const void*>(status), statusLength), ALWAYS, FRIEND_LIST,             \
      OnMSG_AddFriendOK)                                                                                     \
    X(OnMSG_DelFriendOK, (uint32_t charId, const char16_t* name), (charId, name), ALWAYS, FRIEND_LIST,       \
      OnMSG_DelFriendOK)                                                                                     \
    X(OnMSG_AddEnemyOK, (uint32_t charId, const char16_t* name, uint32_t flag), (charId, name, flag),        \
      ALWAYS, FRIEND_LIST, OnMSG_AddEnemyOK)                                                                 \
    X(OnMSG_DelEnemyOK, (uint32_t charId, const char16_t* name), (charId, name), ALWAYS, FRIEND_LIST,        \
      OnMSG_DelEnemyOK)                                                                                      \
    X(OnMSG_AddFriendError, (uint32_t result, const char16_t* name), (result, name), ALWAYS, FRIEND_LIST,    \
      OnMSG_AddFriendError)                                                                                  \
    X(OnMSG_DelFriendError, (uint32_t result), (result), ALWAYS, FRIEND_LIST, OnMSG_DelFriendError)          \
    X(OnMSG_AddEnemyError, (uint32_t result, const char16_t* name), (result, name), ALWAYS, FRIEND_LIST,     \
      OnMSG_AddEnemyError)                                                                                   \
    X(OnMSG_DelEnemyError, (uint32_t result), (result), ALWAYS, FRIEND_LIST, OnMSG_DelEnemyError)            \
    X(OnMSG_RelationList, (uint32_t count, const KOGRelationEntry* entries),                                 \
      (count, static_cast<const void*>(entries)), ALWAYS, FRIEND_LIST, OnRelationList)                       \
    X(OnMSG_RelationHello, (uint32_t charId, const uint8_t* status, uint32_t length),                        \
      (charId, static_cast<const void*>(status), length), ALWAYS, FRIEND_LIST, OnMSG_RelationHello)          \
    X(OnMSG_RelationBye, (uint32_t charId), (charId), ALWAYS, FRIEND_LIST, OnMSG_RelationBye)                \
    X(OnGameChangeFriendMode, (uint32_t charId, uint32_t bits), (charId, bits), ALWAYS, FRIEND_LIST,         \
      OnChangeFriendMode)                                                                                    \
    X(OnMSG_Mail,                                                                                            \
      (uint32_t mailId, int32_t sender, const char16_t* name, const char16_t* title, const char16_t* text,   \
       const char* date, int32_t itemValue, uint32_t value, uint32_t flag),                                  \
      (mailId, sender, name, title, text, date, itemValue, value, flag), ALWAYS, MAILBOX, OnMail)            \
    X(OnMSG_CheckMailLimit, (uint32_t charId, uint32_t limit, uint32_t count), (charId, limit, count),       \
      ALWAYS, MAILBOX, OnCheckLimitMail)                                                                     \
    X(OnGameSendMailOK, (uint32_t a, uint32_t b), (a, b), ALWAYS, MAILBOX, OnSendMailOK)                     \
    X(OnGameSendMailError, (uint32_t value, uint32_t result), (value, result), ALWAYS, MAILBOX,              \
      OnSendMailError)                                                                                       \
    X(OnGuildCreateOK,                                                                                       \
      (uint32_t club, uint32_t creator, double date, uint32_t value, uint32_t emblem, uint32_t limit,        \
       const uint8_t* name),                                                                                 \
      (club, creator, date, value, emblem, limit, static_cast<const void*>(name)), GUI_STATE, CLUB,          \
      OnGuildCreateOK)                                                                                       \
    X(OnGuildJoinMailOK, (uint32_t mailId), (mailId), GUI_STATE, CLUB, OnGuildJoinMailOK)                    \
    X(OnGuildCancelInviteMailOK, (uint32_t value), (value), GUI_STATE, CLUB, OnGuildCancelMailOK)            \
    X(OnGuildInviteMailOK, (uint32_t value), (value), GUI_STATE, CLUB, OnGuildInviteMailOK)                  \
    X(OnGuildJoinOK, (const uint8_t* body), (static_cast<const void*>(body)), GUI_STATE, CLUB,               \
      OnGuildJoinOK)                                                                                         \
    X(OnGuildDenyJoin, (uint32_t value), (value), GUI_STATE, CLUB, OnGuildDenyJoin)                          \
    X(OnGuildExitOK, (uint32_t club, uint32_t charId, uint32_t value), (club, charId, value), GUI_STATE,     \
      CLUB, OnGuildExitOK)                                                                                   \
    X(OnGuildResignOK, (uint32_t value0, uint32_t rank4Char, uint32_t rank3Char, uint32_t value12),          \
      (value0, rank4Char, rank3Char, value12), GUI_STATE, CLUB, OnGuildResignOK)                             \
    X(OnGuildEraseOK, (uint32_t club, uint32_t state), (club, state), GUI_STATE, CLUB, OnGuildEraseOK)       \
    X(OnGuildCancelEraseOK, (uint32_t club), (club), GUI_STATE, CLUB, OnGuildCancelEraseOK)                  \
    X(OnGuildEraseMemberOK, (uint32_t value4, uint32_t charId, uint32_t value12, const char16_t* name),      \
      (value4, charId, value12, name), GUI_STATE, CLUB, OnGuildEraseMemberOK)                                \
    X(OnGuildChangeMemberRankOK, (uint32_t value0, uint32_t charId, uint32_t rank), (value0, charId, rank),  \
      GUI_STATE, CLUB, OnGuildChangeMemberRankOK)                                                            \
    X(OnGuildBbsMsg,                                                                                         \
      (uint32_t message, double date, const char16_t* writer, uint32_t value80, uint32_t kind,               \
       uint32_t byte85, const char16_t* text),                                                               \
      (message, date, writer, value80, kind, byte85, text), GUI_STATE, CLUB, OnGuildBbsMessage)              \
    X(OnGuildFundsChange, (uint32_t club, uint32_t value12, int32_t funds), (club, value12, funds),          \
      GUI_STATE, CLUB, OnGuildFundsChange)                                                                   \
    X(OnGuildEquipOK, (uint32_t club, uint32_t item, uint32_t charId, uint32_t slot),                        \
      (club, item, charId, slot), GUI_STATE, CLUB, OnGuildEquipOK)                                           \
    X(OnGuildBonusOK, (uint32_t club, int32_t funds, const uint8_t* bonus),                                  \
      (club, funds, static_cast<const void*>(bonus)), GUI_STATE, CLUB, OnGuildBonusOK)                       \
    X(OnGuildPayOK, (uint32_t club, int32_t funds), (club, funds), GUI_STATE, CLUB, OnGuildPayOK)            \
    X(OnGuildBaseInfoOK,                                                                                     \
      (uint32_t club, uint32_t emblem, int32_t funds, uint32_t value12, const char16_t* text),               \
      (club, emblem, funds, value12, text), GUI_STATE, CLUB, OnGuildBaseInfoOK)                              \
    X(OnGuildBuyBonusOK, (uint32_t club, uint32_t value8, double date, const uint8_t* bonus),                \
      (club, value8, date, static_cast<const void*>(bonus)), GUI_STATE, CLUB, OnGuildBuyBonusOK)             \
    X(OnGuildRankUpOK, (uint32_t club, uint32_t charId, uint32_t level, uint32_t value18, int32_t funds),    \
      (club, charId, level, value18, funds), GUI_STATE, CLUB, OnGuildRankUpOK)                               \
    X(OnGuildMemberList, (uint32_t club, uint32_t count, const uint8_t* records),                            \
      (club, count, static_cast<const void*>(records)), GUI_STATE, CLUB, OnGuildMemberList)                  \
    X(OnGuildMemberUpdate, (uint32_t club, uint32_t charId, uint32_t state, uint32_t zero),                  \
      (club, charId, state, zero), GUI_STATE, CLUB, OnGuildMemberUpdate)                                     \
    X(OnGuildInfo,                                                                                           \
      (uint32_t club, const uint8_t* info, const uint8_t* extra, uint32_t length, const char16_t* text),     \
      (club, static_cast<const void*>(info), static_cast<const void*>(extra), length, text), GUI_STATE,      \
      CLUB, OnGuildInfo)                                                                                     \
    X(OnGameChangeCharInfoOK, (uint32_t result), (result), GUI_STATE, CLUB, OnChangeCharInfoOK)              \
    X(OnGuildCommandList,                                                                                    \
      (uint32_t command, uint32_t club, uint32_t value12, const char16_t* name, const char16_t* kind,        \
       const char* date, const char16_t* text),                                                              \
      (command, club, value12, name, kind, date, text), GUI_STATE, MAILBOX, OnGuildCommand)                  \
    X(OnGuildError, (uint32_t code), (code), GUI_STATE, CLUB, OnGuildError)
