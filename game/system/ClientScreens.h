#pragma once

// What the client's log-on, lobby, room, chat, character, social, quest and club handlers call
// of the screens: two small interfaces, one per screen family, which the screens implement and
// tests record. Until the game installs them, the built-in ones report no GUI and ignore every
// call.
//
// Most handlers pass a message's values on unchanged: such a call names the screen and the
// screen's handler, with the values in message order. Texts are copies (the screens keep them
// as data, never as a format; narrow ones are decoded from UTF-8); records point at the
// message's data for the call only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/TextCodec.h"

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

struct CScreenCall {
    EClientScreen screen = SCREEN_COUNT;
    const char* operation = "";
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
    virtual void Call(const CScreenCall&) {}
};
