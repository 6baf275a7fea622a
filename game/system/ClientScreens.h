#pragma once

// What the client's log-on, lobby, room, chat, character, social, quest and club handlers call
// of the screens: two small interfaces, one per screen family, which the screens implement and
// tests record. Until the game installs them, the built-in ones report no GUI and ignore every
// call.
//
// The GUI state, the chat panel, the chat limits, the log-on and the character screens and the
// quest screen's record are called through typed members, one per operation. The screens still
// to be built are told a message's values unchanged: such a call names the screen and one of the
// screen's handlers from the operation table below (a name missing from the table does not
// compile), with the values in message order. Texts are copies (the screens keep them as data,
// never as a format; narrow ones are decoded from UTF-8); records point at the message's data for
// the call only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/TextCodec.h"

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

#define ORVO_SCREEN_OPERATIONS(X) \
    X(EndMatchKicked)             \
    X(EndMatchPlayerLeft)         \
    X(OnAIInfo)                   \
    X(OnAIJoin)                   \
    X(OnAILeft)                   \
    X(OnAIOperError)              \
    X(OnAIUpdate)                 \
    X(OnChangeCharInfoOK)         \
    X(OnChangeCommentOK)          \
    X(OnChangeEnemyCommentError)  \
    X(OnChangeFriendCommentError) \
    X(OnChangeFriendMode)         \
    X(OnChannelInfoUpdate)        \
    X(OnCheckLimitMail)           \
    X(OnEventLobbyInfo)           \
    X(OnEventRoomData)            \
    X(OnEventRule)                \
    X(OnExpPointUpdate)           \
    X(OnFriendDataUpdate)         \
    X(OnGamePlayerAfterJoinRoom)  \
    X(OnGameRoomSelfJoinOK)       \
    X(OnGetCharId)                \
    X(OnGuildBaseInfoOK)          \
    X(OnGuildBbsMessage)          \
    X(OnGuildBonusOK)             \
    X(OnGuildBuyBonusOK)          \
    X(OnGuildCancelEraseOK)       \
    X(OnGuildCancelMailOK)        \
    X(OnGuildChangeMemberRankOK)  \
    X(OnGuildCommand)             \
    X(OnGuildCreateOK)            \
    X(OnGuildDenyJoin)            \
    X(OnGuildEquipOK)             \
    X(OnGuildEraseMemberOK)       \
    X(OnGuildEraseOK)             \
    X(OnGuildError)               \
    X(OnGuildExitOK)              \
    X(OnGuildFundsChange)         \
    X(OnGuildInfo)                \
    X(OnGuildInviteMailOK)        \
    X(OnGuildJoinMailOK)          \
    X(OnGuildJoinOK)              \
    X(OnGuildList)                \
    X(OnGuildMemberList)          \
    X(OnGuildMemberUpdate)        \
    X(OnGuildPayOK)               \
    X(OnGuildRankUpOK)            \
    X(OnGuildResignOK)            \
    X(OnJoinRule)                 \
    X(OnLobbyEnterFailed)         \
    X(OnLobbyEnterOK)             \
    X(OnLobbyExitOK)              \
    X(OnMSG_AddEnemyError)        \
    X(OnMSG_AddEnemyOK)           \
    X(OnMSG_AddFriendError)       \
    X(OnMSG_AddFriendOK)          \
    X(OnMSG_DelEnemyError)        \
    X(OnMSG_DelEnemyOK)           \
    X(OnMSG_DelFriendError)       \
    X(OnMSG_DelFriendOK)          \
    X(OnMSG_RelationBye)          \
    X(OnMSG_RelationHello)        \
    X(OnMSG_Room_DataInfo)        \
    X(OnMSG_Room_JoinFailed)      \
    X(OnMSG_Room_KickOut)         \
    X(OnMail)                     \
    X(OnMasterChanged)            \
    X(OnMissionRecord)            \
    X(OnMissionResult)            \
    X(OnMissionResults)           \
    X(OnOnlinePlayerData)         \
    X(OnPlayerAvatar)             \
    X(OnPlayerLeft)               \
    X(OnPlayerPage)               \
    X(OnPlayerUpdate)             \
    X(OnQuestRecord)              \
    X(OnRelationList)             \
    X(OnRoomDataUpdate)           \
    X(OnRoomNameUpdate)           \
    X(OnRoomPage)                 \
    X(OnRoomPasswordUpdate)       \
    X(OnRoomUserLimitUpdate)      \
    X(OnSeatChanged)              \
    X(OnSendMailError)            \
    X(OnSendMailOK)               \
    X(OnStarRateUpdate)           \
    X(PostQueueInfo)              \
    X(ProcessKickOut)             \
    X(PushNotice)                 \
    X(RequestNotice)              \
    X(SendPendingRequest)         \
    X(SetPeersReady)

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

    virtual void Call(const CScreenCall&) {}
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
    // The mailbox's new-mail notifier: its counter, and starting it (counter 39, scheduled as
    // a time task of 5000 ms with a period of 1000 ms).
    virtual int32_t GetMailNotifierCounter() { return 0; }
    virtual void StartMailNotifier() {}
    // The quest mode's current quest id and its timing check of the finished match.
    virtual uint32_t GetQuestId() { return 0; }
    virtual bool CheckQuestMatchTiming() { return true; }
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
