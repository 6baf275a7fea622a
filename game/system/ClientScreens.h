#pragma once

// What the client's log-on, lobby, room, chat, character, social, quest and club handlers call
// of the screens: two small interfaces, one per screen family, which the screens implement and
// tests record. Until the game installs them, the built-in ones report no GUI and ignore every
// call.
//
// The GUI state, the chat panel, the chat limits and the screens are called through typed
// members, one per operation. The parts outside the GUI that hear of a message (the login wait
// dialog, the notice overlay, the running match mode) are told its values unchanged: such a call
// names the part and one of its handlers from the operation table below (a name missing from the
// table does not compile), with the values in message order. Texts are copies (kept as data,
// never as a format; narrow ones are decoded from UTF-8); records point at the message's data for
// the call only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextCodec.h"

class KOGGameChannelInfo;
class KOGLobbyWaitRoomPageInfo;
struct KOGRelationEntry;
struct KOGRoomInfo;

enum EClientScreen : int32_t {
    SCREEN_LOGIN_DIALOG,
    SCREEN_LOGON,
    SCREEN_LOBBY,
    SCREEN_ROOMLIST,
    SCREEN_ROOM,
    SCREEN_SINGLE_ROOM,
    SCREEN_GUI,  // the GUI state: message boxes, invitations
    SCREEN_CHAT,
    SCREEN_OVERLAY,
    SCREEN_CHARACTER,
    SCREEN_PLAYER_LIST,
    SCREEN_FRIEND_LIST,
    SCREEN_CLUB,
    SCREEN_MAILBOX,
    SCREEN_BACKPACK,
    SCREEN_QUEST,
    SCREEN_MODE,  // the running match mode
    SCREEN_COUNT,
};

struct CScreenValue {
    enum EKind : uint8_t { NUMBER, REAL, TEXT, DATA };
    EKind kind = NUMBER;
    int64_t number = 0;
    double real = 0.0;
    std::u16string text;
    const void* data = nullptr;
};

// clang-format off
#define ORVO_SCREEN_OPERATIONS(X) \
    X(EndMatchKicked)             \
    X(EndMatchPlayerLeft)         \
    X(OnExpPointUpdate)           \
    X(OnMissionRecord)            \
    X(OnMissionResults)           \
    X(PostQueueInfo)              \
    X(PushNotice)                 \
    X(RequestNotice)              \
    X(SendPendingRequest)
// clang-format on

enum EScreenOperation : int32_t {
#define ORVO_SCREEN_OPERATION_ENUM(name) SCREENOP_##name,
    ORVO_SCREEN_OPERATIONS(ORVO_SCREEN_OPERATION_ENUM)
#undef ORVO_SCREEN_OPERATION_ENUM
        SCREENOP_COUNT,
};

// The handler name of an operation, for reports ("?" outside the table).
inline const char* ScreenOperationName(EScreenOperation operation) {
    static const char* const names[] = {
#define ORVO_SCREEN_OPERATION_NAME(name) #name,
        ORVO_SCREEN_OPERATIONS(ORVO_SCREEN_OPERATION_NAME)
#undef ORVO_SCREEN_OPERATION_NAME
    };
    return operation >= 0 && operation < SCREENOP_COUNT ? names[operation] : "?";
}

struct CScreenCall {
    EClientScreen screen = SCREEN_COUNT;
    EScreenOperation operation = SCREENOP_COUNT;
    std::vector<CScreenValue> values;
};

// The values of a call, from the handler's parameters.
inline CScreenValue ScreenValue(int64_t v) {
    CScreenValue s;
    s.number = v;
    return s;
}
inline CScreenValue ScreenValue(uint32_t v) {
    return ScreenValue(int64_t(v));
}
inline CScreenValue ScreenValue(int32_t v) {
    return ScreenValue(int64_t(v));
}
inline CScreenValue ScreenValue(double v) {
    CScreenValue s;
    s.kind = CScreenValue::REAL;
    s.real = v;
    return s;
}
inline CScreenValue ScreenValue(const char16_t* v) {
    CScreenValue s;
    s.kind = CScreenValue::TEXT;
    if (v) s.text = v;
    return s;
}
// Narrow texts are UTF-8, as everywhere in the game.
inline CScreenValue ScreenValue(const char* v) {
    CScreenValue s;
    s.kind = CScreenValue::TEXT;
    if (v) s.text = platform::Utf8ToUtf16(v);
    return s;
}
inline CScreenValue ScreenValue(const void* v) {
    CScreenValue s;
    s.kind = CScreenValue::DATA;
    s.data = v;
    return s;
}
template <class... A>
std::vector<CScreenValue> ScreenValues(A... a) {
    return {ScreenValue(a)...};
}

inline CScreenCall ScreenCall(EClientScreen screen, EScreenOperation operation,
                              std::vector<CScreenValue> values) {
    CScreenCall call;
    call.screen = screen;
    call.operation = operation;
    call.values = std::move(values);
    return call;
}

// The screens of the way from the log-on to a match: the login wait dialog, the log-on and
// lobby screens, the room list, the room, the single-player room, the chat panel and the
// notice overlay.
class CRoomScreens {
public:
    virtual ~CRoomScreens() = default;
    virtual bool IsGuiLoaded() { return false; }
    virtual bool IsSingleRoomActive() { return false; }
    virtual bool HasChatPanel() { return false; }
    virtual bool HasOverlay() { return false; }
    // The loading state is busy loading a match.
    virtual bool IsLoadingBusy() { return false; }
    // The permission flags of the selected character's club rank (0 without a club).
    virtual uint32_t GetOwnClubRankFlags() { return 0; }
    // The overlay's notice board: count and current index.
    virtual int32_t GetNoticeCount() { return 0; }
    virtual void SetNoticeCount(int32_t) {}
    virtual int32_t GetNoticeIndex() { return 0; }
    virtual void SetNoticeIndex(int32_t) {}

    // The GUI state's terminal message box with the text of an id (the second form puts the
    // number into the text's first integer conversion); the program ends on its OK.
    virtual void ShowMessageLocked(uint32_t /*textId*/) {}
    virtual void ShowMessageLocked(uint32_t /*textId*/, int64_t /*number*/) {}
    // The GUI state's message box with a narrow text.
    virtual void ShowMessageA(const char* /*text*/) {}
    // A room invitation as the message carries it (the record is its 80 bytes).
    virtual void OnRoomInvite(uint32_t /*charId*/, uint32_t /*second*/, const char16_t* /*name*/,
                              uint32_t /*lobbyWord*/, uint32_t /*fourth*/, const void* /*record*/,
                              uint32_t /*fifth*/) {}
    // The chat panel: a received line (or a notice of the panel's own), and the notice that
    // the whisper target is not on line.
    virtual void AddMessage(int32_t /*sender*/, const char16_t* /*name*/, const char16_t* /*text*/,
                            uint32_t /*length*/, int32_t /*type*/, uint32_t /*scope*/) {}
    virtual void NotifyWhisperTargetOffline() {}
    // Block counter 0 to 3 of the chat limits, in frames (0 lifts the block).
    virtual void SetChatBlock(uint32_t /*counter*/, int32_t /*frames*/) {}
    // The log-on screen: the channel list has reached the lobby.
    virtual void OnChannelListReady() {}
    // The single-player room, while it runs: its join, its player placed, the room's record (the
    // message's, for the call only), a failed creation and the confirmed exit.
    virtual void OnSingleRoomSelfJoinOK(uint32_t /*value*/) {}
    virtual void OnSingleRoomPlayerJoined(uint32_t /*slot*/) {}
    virtual void OnSingleRoomDataInfo(const KOGRoomInfo* /*info*/) {}
    virtual void OnSingleRoomJoinFailed(uint32_t /*value*/, uint32_t /*code*/) {}
    virtual void OnSingleRoomExitOK(uint32_t /*room*/) {}

    // ---- The lobby ----
    virtual void OnChannelInfo(KOGGameChannelInfo* /*info*/) {}
    virtual void OnEnterLobbyOK() {}
    virtual void OnEnterLobbyFailed(uint32_t /*reason*/) {}
    virtual void OnExitLobbyOK() {}
    virtual void OnStarRateUpdate(uint32_t /*lobby*/, float /*rate*/) {}
    // The 84 bytes of the event rooms' settings.
    virtual void OnEventRoomData(uint32_t /*lobby*/, const uint8_t* /*data*/) {}
    virtual void OnEventLobbyInfo(uint32_t /*lobby*/, const char16_t* /*text*/) {}
    virtual void OnEventRule(uint32_t /*lobby*/, const char16_t* /*text*/) {}
    virtual void OnJoinRule(uint32_t /*lobby*/, const char16_t* /*text*/) {}
    // ---- The room list ----
    virtual void OnRoomPage(KOGLobbyWaitRoomPageInfo* /*page*/) {}
    virtual void OnMSG_Room_JoinFailed(uint32_t /*value*/, uint32_t /*code*/) {}
    virtual void OnGameRoomSelfJoinOK(uint32_t /*room*/) {}
    // Records of 20 bytes whose second 32-bit word is a mission id.
    virtual void OnMissionResult(uint32_t /*count*/, const uint8_t* /*records*/) {}
    // ---- The room ----
    virtual void OnPlayerJoined(uint32_t /*slot*/) {}
    virtual void OnSeatChanged(uint32_t /*seat*/) {}
    virtual void OnPlayerLeftSlot(uint32_t /*slot*/) {}
    virtual void OnPlayerUpdated(uint32_t /*slot*/) {}
    virtual void OnCaptainChanged(uint32_t /*slot*/) {}
    virtual void OnRoomInfo(const KOGRoomInfo* /*info*/) {}
    virtual void OnRoomNameChanged(uint32_t /*room*/, const char16_t* /*name*/) {}
    virtual void OnRoomPasswordChanged(uint32_t /*room*/, uint32_t /*flag*/) {}
    virtual void OnRoomDataChanged(uint32_t /*room*/, uint32_t /*length*/, const uint8_t* /*data*/) {}
    virtual void OnUserLimitChanged(uint32_t /*room*/, uint32_t /*limit*/) {}
    virtual void ProcessKickOut(uint32_t /*room*/) {}
    virtual void OnMSG_Room_KickOut(uint32_t /*room*/) {}
    // The room's connection test: every peer answered.
    virtual void OnPeersReady() {}
    // Computer players: records of 8 bytes (AI id, AI index, place).
    virtual void OnAIJoin(const uint8_t* /*record*/) {}
    virtual void OnAIUpdate(const uint8_t* /*record*/) {}
    virtual void OnAILeft(uint32_t /*aiId*/) {}
    virtual void OnAIInfo(uint32_t /*count*/, uint32_t /*roomMode*/, const uint8_t* /*records*/) {}
    virtual void OnAIOperError(uint32_t /*operation*/, uint32_t /*code*/) {}

    virtual void Call(const CScreenCall&) {}
};

// The player list's operations the client's handlers call.
class CPlayerListCalls {
public:
    virtual ~CPlayerListCalls() = default;
    // A page of players (88-byte entries) of a lobby group.
    virtual void OnPlayerPage(uint32_t group, uint32_t pageCount, uint32_t pageIndex, uint32_t count,
                              const uint8_t* entries) = 0;
    // A player card (464 bytes; null without one).
    virtual void OnPlayerAvatar(uint32_t result, uint32_t id, const uint8_t* card) = 0;
};

// The friend list's: relations, friends' whereabouts, the answers of its requests, cards and the
// friend mode.
class CFriendListCalls {
public:
    virtual ~CFriendListCalls() = default;
    virtual void OnPlayerAvatar(uint32_t result, uint32_t id, const uint8_t* card) = 0;
    virtual void OnMSG_RelationList(uint32_t count, const KOGRelationEntry* entries) = 0;
    virtual void OnMSG_RelationHello(uint32_t charId, const uint8_t* status, uint32_t length) = 0;
    virtual void OnMSG_RelationBye(uint32_t charId) = 0;
    virtual void OnMSG_FriendPlayerDataUpdate(uint32_t charId, int32_t whereabouts, uint32_t played,
                                              uint32_t won, uint32_t experience, uint32_t group) = 0;
    virtual void OnMSG_AddFriendOK(uint32_t charId, const char16_t* name, uint32_t online,
                                   const uint8_t* status, uint32_t length) = 0;
    virtual void OnMSG_DelFriendOK(uint32_t charId, const char16_t* name) = 0;
    virtual void OnMSG_AddEnemyOK(uint32_t charId, const char16_t* name) = 0;
    virtual void OnMSG_DelEnemyOK(uint32_t charId, const char16_t* name) = 0;
    virtual void OnMSG_AddFriendError() = 0;
    virtual void OnMSG_DelFriendError() = 0;
    virtual void OnMSG_AddEnemyError() = 0;
    virtual void OnMSG_DelEnemyError() = 0;
    virtual void OnMSG_ChangeCommentOK(uint32_t charId, const char16_t* comment) = 0;
    virtual void OnMSG_ChangeFriendCommentError() = 0;
    virtual void OnMSG_ChangeEnemyCommentError() = 0;
    virtual void OnMSG_ChangeFriendMode(uint32_t charId, uint32_t bits) = 0;
};

// The club screen's: every club answer (records as the messages carry them).
class CClubCalls {
public:
    virtual ~CClubCalls() = default;
    // The name is the message's 32 UTF-16 units.
    virtual void OnGuildCreateOk(uint32_t club, uint32_t founder, uint32_t emblem, uint32_t limit,
                                 const uint8_t* name) = 0;
    virtual void OnGuildJoinMailOk(uint32_t application) = 0;
    virtual void OnGuildCancelMailOk() = 0;
    virtual void OnGuildInviteMailOk() = 0;
    // The body of the join answer (91 bytes).
    virtual void OnGuildJoinOk(const uint8_t* body) = 0;
    virtual void OnGuildDenyJoin() = 0;
    virtual void OnGuildExitOk(uint32_t club, uint32_t charId) = 0;
    virtual void OnGuildResignOk(uint32_t newLeader, uint32_t formerLeader) = 0;
    virtual void OnGuildEraseGuildOk(uint32_t club, uint32_t kind) = 0;
    virtual void OnGuildCancelEraseOk(uint32_t club) = 0;
    virtual void OnGuildEraseMemberOk(uint32_t acting, const char16_t* name) = 0;
    virtual void OnGuildChangeMemberRankOk(uint32_t charId, uint32_t rank) = 0;
    virtual void OnGuildBbsMsg(uint32_t club, double date, const char16_t* author, uint32_t message,
                               uint32_t kind, uint32_t operation, const char16_t* text) = 0;
    virtual void OnFundsChange(uint32_t club, int32_t coins) = 0;
    virtual void OnEquipOk(uint32_t club, uint32_t item, uint32_t acting, int32_t slot) = 0;
    // The eight level bytes.
    virtual void OnBonusOk(uint32_t club, int32_t coins, const uint8_t* levels) = 0;
    virtual void OnPayOk(uint32_t club, int32_t coins) = 0;
    virtual void OnBaseInfoOk(uint32_t club, uint32_t emblem, int32_t coins, const char16_t* text) = 0;
    virtual void OnBuyGuildBonusOk(uint32_t club, uint32_t value, double expiry, const uint8_t* levels) = 0;
    virtual void OnRankUpOk(uint32_t club, uint32_t acting, uint32_t level, int32_t coins) = 0;
    // 160-byte member records.
    virtual void OnGuildMemberList(uint32_t club, uint32_t count, const uint8_t* records) = 0;
    virtual void OnGuildMemberUpdate(uint32_t club, uint32_t charId, uint32_t kind) = 0;
    // 188-byte club list entries.
    virtual void OnGuildList(uint32_t count, const uint8_t* records) = 0;
    // The 304 bytes from the body's offset 4, the 28 from 308, the explanation (null for none).
    virtual void OnGuildInfo(uint32_t club, const uint8_t* info, const uint8_t* extra, uint32_t length,
                             const char16_t* text) = 0;
    virtual void OnChangeCharInfoOk(uint32_t flag) = 0;
    virtual void OnGuildError(uint32_t code) = 0;
    virtual void OnOnlinePlayerData(uint32_t result, uint32_t id, const uint8_t* card) = 0;
};

// The mailbox's: mails and club entries, the recipient's id and mailbox, the send answers.
class CMailboxCalls {
public:
    virtual ~CMailboxCalls() = default;
    virtual void AddMail(uint32_t mailId, int32_t sender, const char16_t* name, const char16_t* title,
                         const char16_t* body, const char* date, int32_t attachment, uint32_t item,
                         uint32_t read) = 0;
    virtual void OnMailLimitAnswer(uint32_t recipient, uint32_t capacity, uint32_t held) = 0;
    virtual void OnCharIdAnswer(const char16_t* name, uint32_t charId, uint32_t result) = 0;
    virtual void OnSendMailOK() = 0;
    virtual void OnSendMailError() = 0;
    virtual void AddClubEntry(uint32_t entry, uint32_t club, uint32_t other, const char16_t* name,
                              const char16_t* kind, const char* date, const char16_t* body) = 0;
};

// The character, player, friend, mail, quest and club screens.
class CSocialScreens {
public:
    virtual ~CSocialScreens() = default;
    virtual bool IsGuiLoaded() { return false; }
    // The GUI state exists (the club screen's calls are dropped without it).
    virtual bool HasGuiState() { return false; }
    virtual bool IsBackpackActive() { return false; }
    virtual bool IsMailboxWaitingForName() { return false; }
    // The backpack's answer of a name lookup: the name, its character id and the result (0
    // found, 1 no such player).
    virtual void OnCharIdByName(const char16_t* /*name*/, uint32_t /*charId*/, uint32_t /*result*/) {}
    // The mailbox's new-mail notifier: its counter, and starting it (counter 39, scheduled as
    // a time task of 5000 ms with a period of 1000 ms).
    virtual int32_t GetMailNotifierCounter() { return 0; }
    virtual void StartMailNotifier() {}
    // The quest mode's current quest id and its timing check of the finished match.
    virtual uint32_t GetQuestId() { return 0; }
    virtual bool CheckQuestMatchTiming() { return true; }
    // The screens with typed calls; null while there is none to call.
    virtual CPlayerListCalls* PlayerList() { return nullptr; }
    virtual CFriendListCalls* FriendList() { return nullptr; }
    virtual CClubCalls* Club() { return nullptr; }
    virtual CMailboxCalls* Mailbox() { return nullptr; }
    // The character screen: the account header of the character list (null with flag 0), a
    // character's record (1096 bytes, null with flag 0), the end of a character's item
    // objects, and the answers to play, creation, the name check and deletion.
    virtual void OnCharacterList(const uint8_t* /*header*/, uint32_t /*ok*/) {}
    virtual void OnCharacterData(uint32_t /*charId*/, const uint8_t* /*record*/, uint32_t /*ok*/) {}
    virtual void OnGameAddCharItemObjectEnd(uint32_t /*charId*/) {}
    virtual void OnSelectCharacterOK(uint32_t /*charId*/) {}
    virtual void OnSelectCharacterError(int32_t /*code*/) {}
    virtual void OnCreateCharacterOK(uint32_t /*charId*/) {}
    virtual void OnCreateCharacterError(int32_t /*code*/) {}
    virtual void OnCheckNameResult(uint32_t /*result*/) {}
    virtual void OnDeleteCharacterOK(uint32_t /*charId*/) {}
    virtual void OnDeleteCharacterError(int32_t /*code*/) {}
    // The quest screen: the server's quest record of a character (`count` records of 20 bytes,
    // the quest at byte 4 and its wins at byte 12).
    virtual void OnQuestRecord(uint32_t /*charId*/, int32_t /*coins*/, int16_t /*freeQuests*/,
                               int16_t /*doubleRewards*/, uint32_t /*count*/, const uint8_t* /*records*/) {}
    virtual void Call(const CScreenCall&) {}
};
