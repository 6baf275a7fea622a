#pragma once

// The client's handlers that call one typed operation of the player list, the friend list, the
// club screen or the mailbox: X(handler, (parameters), condition, screen, call), the screen the
// accessor of CSocialScreens of that name gives (nothing is called without one). Conditions:
// ALWAYS; GUI_STATE (the GUI state exists).
#define ORVO_SOCIAL_TYPED(X)                                                                                 \
    X(OnGamePlayerPage,                                                                                      \
      (uint32_t group, uint32_t pageCount, uint32_t pageIndex, uint32_t count, const uint8_t* records),      \
      ALWAYS, PlayerList, OnPlayerPage(group, pageCount, pageIndex, count, records))                         \
    X(OnGamePlayerPageMarked,                                                                                \
      (uint32_t group, uint32_t pageCount, uint32_t pageIndex, uint32_t count, const uint8_t* records),      \
      ALWAYS, PlayerList, OnPlayerPage(group, pageCount, pageIndex, count, records))                         \
    X(OnGamePlayerData, (uint32_t result, uint32_t id, const uint8_t* card), ALWAYS, PlayerList,             \
      OnPlayerAvatar(result, id, card))                                                                      \
    X(OnGameFriendPlayerDataUpdate,                                                                          \
      (uint32_t charId, int32_t whereabouts, uint32_t played, uint32_t won, uint32_t experience,             \
       uint32_t group),                                                                                      \
      ALWAYS, FriendList, OnMSG_FriendPlayerDataUpdate(charId, whereabouts, played, won, experience, group)) \
    X(OnMSG_ChangeFriendCommentOK, (uint32_t charId, const char16_t* comment), ALWAYS, FriendList,           \
      OnMSG_ChangeCommentOK(charId, comment))                                                                \
    X(OnMSG_ChangeEnemyCommentOK, (uint32_t charId, const char16_t* comment), ALWAYS, FriendList,            \
      OnMSG_ChangeCommentOK(charId, comment))                                                                \
    X(OnMSG_ChangeFriendCommentError, (uint32_t, const char16_t*), ALWAYS, FriendList,                       \
      OnMSG_ChangeFriendCommentError())                                                                      \
    X(OnMSG_ChangeEnemyCommentError, (uint32_t, const char16_t*), ALWAYS, FriendList,                        \
      OnMSG_ChangeEnemyCommentError())                                                                       \
    X(OnMSG_AddFriendOK,                                                                                     \
      (uint32_t charId, const char16_t* name, uint32_t online, const uint8_t* status, uint32_t length),      \
      ALWAYS, FriendList, OnMSG_AddFriendOK(charId, name, online, status, length))                           \
    X(OnMSG_DelFriendOK, (uint32_t charId, const char16_t* name), ALWAYS, FriendList,                        \
      OnMSG_DelFriendOK(charId, name))                                                                       \
    X(OnMSG_AddEnemyOK, (uint32_t charId, const char16_t* name, uint32_t), ALWAYS, FriendList,               \
      OnMSG_AddEnemyOK(charId, name))                                                                        \
    X(OnMSG_DelEnemyOK, (uint32_t charId, const char16_t* name), ALWAYS, FriendList,                         \
      OnMSG_DelEnemyOK(charId, name))                                                                        \
    X(OnMSG_AddFriendError, (uint32_t, const char16_t*), ALWAYS, FriendList, OnMSG_AddFriendError())         \
    X(OnMSG_DelFriendError, (uint32_t), ALWAYS, FriendList, OnMSG_DelFriendError())                          \
    X(OnMSG_AddEnemyError, (uint32_t, const char16_t*), ALWAYS, FriendList, OnMSG_AddEnemyError())           \
    X(OnMSG_DelEnemyError, (uint32_t), ALWAYS, FriendList, OnMSG_DelEnemyError())                            \
    X(OnMSG_RelationList, (uint32_t count, const KOGRelationEntry* entries), ALWAYS, FriendList,             \
      OnMSG_RelationList(count, entries))                                                                    \
    X(OnMSG_RelationHello, (uint32_t charId, const uint8_t* status, uint32_t length), ALWAYS, FriendList,    \
      OnMSG_RelationHello(charId, status, length))                                                           \
    X(OnMSG_RelationBye, (uint32_t charId), ALWAYS, FriendList, OnMSG_RelationBye(charId))                   \
    X(OnGameChangeFriendMode, (uint32_t charId, uint32_t bits), ALWAYS, FriendList,                          \
      OnMSG_ChangeFriendMode(charId, bits))                                                                  \
    X(OnMSG_Mail,                                                                                            \
      (uint32_t mailId, int32_t sender, const char16_t* name, const char16_t* title, const char16_t* text,   \
       const char* date, int32_t attachment, uint32_t item, uint32_t read),                                  \
      ALWAYS, Mailbox, AddMail(mailId, sender, name, title, text, date, attachment, item, read))             \
    X(OnMSG_CheckMailLimit, (uint32_t charId, uint32_t capacity, uint32_t held), ALWAYS, Mailbox,            \
      OnMailLimitAnswer(charId, capacity, held))                                                             \
    X(OnGameSendMailOK, (uint32_t, uint32_t), ALWAYS, Mailbox, OnSendMailOK())                               \
    X(OnGameSendMailError, (uint32_t, uint32_t), ALWAYS, Mailbox, OnSendMailError())                         \
    X(OnGuildCommandList,                                                                                    \
      (uint32_t entry, uint32_t club, uint32_t other, const char16_t* name, const char16_t* kind,            \
       const char* date, const char16_t* text),                                                              \
      GUI_STATE, Mailbox, AddClubEntry(entry, club, other, name, kind, date, text))                          \
    X(OnGuildCreateOK,                                                                                       \
      (uint32_t club, uint32_t founder, double, uint32_t, uint32_t emblem, uint32_t limit,                   \
       const uint8_t* name),                                                                                 \
      GUI_STATE, Club, OnGuildCreateOk(club, founder, emblem, limit, name))                                  \
    X(OnGuildJoinMailOK, (uint32_t application), GUI_STATE, Club, OnGuildJoinMailOk(application))            \
    X(OnGuildCancelJoinMailOK, (uint32_t), GUI_STATE, Club, OnGuildCancelMailOk())                           \
    X(OnGuildInviteMailOK, (uint32_t), GUI_STATE, Club, OnGuildInviteMailOk())                               \
    X(OnGuildJoinOK, (const uint8_t* body), GUI_STATE, Club, OnGuildJoinOk(body))                            \
    X(OnGuildDenyJoin, (uint32_t), GUI_STATE, Club, OnGuildDenyJoin())                                       \
    X(OnGuildExitOK, (uint32_t club, uint32_t charId, uint32_t), GUI_STATE, Club,                            \
      OnGuildExitOk(club, charId))                                                                           \
    X(OnGuildResignOK, (uint32_t, uint32_t newLeader, uint32_t formerLeader, uint32_t), GUI_STATE, Club,     \
      OnGuildResignOk(newLeader, formerLeader))                                                              \
    X(OnGuildEraseOK, (uint32_t club, uint32_t kind), GUI_STATE, Club, OnGuildEraseGuildOk(club, kind))      \
    X(OnGuildCancelEraseOK, (uint32_t club), GUI_STATE, Club, OnGuildCancelEraseOk(club))                    \
    X(OnGuildEraseMemberOK, (uint32_t, uint32_t acting, uint32_t, const char16_t* name), GUI_STATE, Club,    \
      OnGuildEraseMemberOk(acting, name))                                                                    \
    X(OnGuildChangeMemberRankOK, (uint32_t, uint32_t charId, uint32_t rank), GUI_STATE, Club,                \
      OnGuildChangeMemberRankOk(charId, rank))                                                               \
    X(OnGuildBbsMsg,                                                                                         \
      (uint32_t club, double date, const char16_t* author, uint32_t message, uint32_t kind,                  \
       uint32_t operation, const char16_t* text),                                                            \
      GUI_STATE, Club, OnGuildBbsMsg(club, date, author, message, kind, operation, text))                    \
    X(OnGuildFundsChange, (uint32_t club, uint32_t, int32_t coins), GUI_STATE, Club,                         \
      OnFundsChange(club, coins))                                                                            \
    X(OnGuildEquipOK, (uint32_t club, uint32_t item, uint32_t acting, uint32_t slot), GUI_STATE, Club,       \
      OnEquipOk(club, item, acting, int32_t(int8_t(slot))))                                                  \
    X(OnGuildBonusOK, (uint32_t club, int32_t coins, const uint8_t* levels), GUI_STATE, Club,                \
      OnBonusOk(club, coins, levels))                                                                        \
    X(OnGuildPayOK, (uint32_t club, int32_t coins), GUI_STATE, Club, OnPayOk(club, coins))                   \
    X(OnGuildBaseInfoOK, (uint32_t club, uint32_t emblem, int32_t coins, uint32_t, const char16_t* text),    \
      GUI_STATE, Club, OnBaseInfoOk(club, emblem, coins, text))                                              \
    X(OnGuildBuyBonusOK, (uint32_t club, uint32_t value, double expiry, const uint8_t* levels), GUI_STATE,   \
      Club, OnBuyGuildBonusOk(club, value, expiry, levels))                                                  \
    X(OnGuildRankUpOK, (uint32_t club, uint32_t acting, uint32_t level, uint32_t, int32_t coins), GUI_STATE, \
      Club, OnRankUpOk(club, acting, level, coins))                                                          \
    X(OnGuildMemberList, (uint32_t club, uint32_t count, const uint8_t* records), GUI_STATE, Club,           \
      OnGuildMemberList(club, count, records))                                                               \
    X(OnGuildMemberUpdate, (uint32_t club, uint32_t charId, uint32_t kind, uint32_t), GUI_STATE, Club,       \
      OnGuildMemberUpdate(club, charId, kind))                                                               \
    X(OnGuildInfo,                                                                                           \
      (uint32_t club, const uint8_t* info, const uint8_t* extra, uint32_t length, const char16_t* text),     \
      GUI_STATE, Club, OnGuildInfo(club, info, extra, length, text))                                         \
    X(OnGameChangeCharInfoOK, (uint32_t flag), GUI_STATE, Club, OnChangeCharInfoOk(flag))                    \
    X(OnGuildError, (uint32_t code), GUI_STATE, Club, OnGuildError(code))
