#pragma once

// Room and social screens that record every call as "screen.operation(values)", with the
// state a test sets.

#include <string>
#include <vector>

#include "system/ClientScreens.h"

namespace systemtest {

inline std::string ScreenCallText(const CScreenCall& call) {
    static const char* const names[SCREEN_COUNT] = {
        "login",     "logon",   "lobby",   "roomlist", "room",    "single",   "gui",   "chat", "overlay",
        "character", "players", "friends", "club",     "mailbox", "backpack", "quest", "mode"};
    std::string s = std::string(call.screen < SCREEN_COUNT ? names[call.screen] : "?") + "." +
                    ScreenOperationName(call.operation) + "(";
    for (size_t i = 0; i < call.values.size(); ++i) {
        const CScreenValue& v = call.values[i];
        s += i ? "," : "";
        if (v.kind == CScreenValue::TEXT) {
            s += "'";
            for (char16_t c : v.text) s.push_back(c < 128 ? char(c) : '?');
            s += "'";
        } else if (v.kind == CScreenValue::DATA) {
            s += v.data ? "ptr" : "null";
        } else if (v.kind == CScreenValue::REAL) {
            s += std::to_string(v.real);
        } else {
            s += std::to_string(v.number);
        }
    }
    return s + ")";
}

inline std::string JoinCalls(const std::vector<std::string>& calls) {
    std::string s;
    for (const std::string& c : calls) s += (s.empty() ? "" : " ") + c;
    return s;
}

// A typed call recorded as the untyped ones are: "screen.member(values)".
inline std::string TypedCallText(EClientScreen screen, const char* member, std::vector<CScreenValue> values) {
    CScreenCall call;
    call.screen = screen;
    call.values = std::move(values);
    std::string text = ScreenCallText(call);
    const size_t dot = text.find('.');
    return text.substr(0, dot + 1) + member + text.substr(text.find('(', dot));
}

class RecordingRoomScreens : public CRoomScreens {
    static CScreenValue Number(int64_t v) { return ScreenValue(v); }
    void Typed(EClientScreen screen, const char* member, std::vector<CScreenValue> values) {
        calls.push_back(TypedCallText(screen, member, std::move(values)));
    }

public:
    bool IsGuiLoaded() override { return gui; }
    bool IsSingleRoomActive() override { return singleRoom; }
    bool HasChatPanel() override { return chat; }
    bool HasOverlay() override { return overlay; }
    bool IsLoadingBusy() override { return loading; }
    uint32_t GetOwnClubRankFlags() override { return clubFlags; }
    int32_t GetNoticeCount() override { return noticeCount; }
    void SetNoticeCount(int32_t n) override { noticeCount = n; }
    int32_t GetNoticeIndex() override { return noticeIndex; }
    void SetNoticeIndex(int32_t n) override { noticeIndex = n; }
    void ShowMessageLocked(uint32_t textId) override {
        Typed(SCREEN_GUI, "ShowMessageLocked", {Number(textId)});
    }
    void ShowMessageLocked(uint32_t textId, int64_t number) override {
        Typed(SCREEN_GUI, "ShowMessageLocked", {Number(textId), Number(number)});
    }
    void ShowMessageA(const char* text) override { Typed(SCREEN_GUI, "ShowMessageA", {ScreenValue(text)}); }
    void OnRoomInvite(uint32_t charId, uint32_t second, const char16_t* name, uint32_t lobbyWord,
                      uint32_t fourth, const void* record, uint32_t fifth) override {
        Typed(SCREEN_GUI, "OnRoomInvite",
              {Number(charId), Number(second), ScreenValue(name), Number(lobbyWord), Number(fourth),
               ScreenValue(record), Number(fifth)});
    }
    void AddMessage(int32_t sender, const char16_t* name, const char16_t* text, uint32_t length, int32_t type,
                    uint32_t scope) override {
        Typed(SCREEN_CHAT, "AddMessage",
              {Number(sender), ScreenValue(name), ScreenValue(text), Number(length), Number(type),
               Number(scope)});
    }
    void NotifyWhisperTargetOffline() override { Typed(SCREEN_CHAT, "NotifyWhisperTargetOffline", {}); }
    void SetChatBlock(uint32_t counter, int32_t frames) override {
        Typed(SCREEN_CHAT, "SetChatBlock", {Number(counter), Number(frames)});
    }
    void OnChannelListReady() override { Typed(SCREEN_LOGON, "OnChannelListReady", {}); }
    void OnSingleRoomSelfJoinOK(uint32_t value) override {
        Typed(SCREEN_SINGLE_ROOM, "OnGameRoomSelfJoinOK", {Number(value)});
    }
    void OnSingleRoomPlayerJoined(uint32_t slot) override {
        Typed(SCREEN_SINGLE_ROOM, "OnGamePlayerAfterJoinRoom", {Number(slot)});
    }
    void OnSingleRoomDataInfo(const KOGRoomInfo* info) override {
        Typed(SCREEN_SINGLE_ROOM, "OnMSG_Room_DataInfo", {ScreenValue(static_cast<const void*>(info))});
    }
    void OnSingleRoomJoinFailed(uint32_t value, uint32_t code) override {
        Typed(SCREEN_SINGLE_ROOM, "OnMSG_Room_JoinFailed", {Number(value), Number(code)});
    }
    void OnSingleRoomExitOK(uint32_t room) override {
        Typed(SCREEN_SINGLE_ROOM, "OnMSG_Room_ExitOK", {Number(room)});
    }
    void Call(const CScreenCall& call) override { calls.push_back(ScreenCallText(call)); }
    std::string Joined() const { return JoinCalls(calls); }

    bool gui = false, singleRoom = false, chat = true, overlay = true, loading = false;
    uint32_t clubFlags = 0;
    int32_t noticeCount = 0, noticeIndex = 0;
    std::vector<std::string> calls;
};

class RecordingSocialScreens : public CSocialScreens {
    static CScreenValue Number(int64_t v) { return ScreenValue(v); }
    void Typed(const char* member, std::vector<CScreenValue> values) {
        calls.push_back(TypedCallText(SCREEN_CHARACTER, member, std::move(values)));
    }

public:
    bool IsGuiLoaded() override { return gui; }
    bool HasGuiState() override { return guiState; }
    bool IsBackpackActive() override { return backpack; }
    bool IsMailboxWaitingForName() override { return mailboxWaiting; }
    int32_t GetMailNotifierCounter() override { return notifier; }
    void StartMailNotifier() override {
        notifier = 39;
        calls.push_back("notifier");
    }
    uint32_t GetQuestId() override { return questId; }
    bool CheckQuestMatchTiming() override { return timingOk; }
    void OnCharacterList(const uint8_t* header, uint32_t ok) override {
        Typed("OnCharacterList", {ScreenValue(static_cast<const void*>(header)), Number(ok)});
    }
    void OnCharacterData(uint32_t charId, const uint8_t* record, uint32_t ok) override {
        Typed("OnCharacterData", {Number(charId), ScreenValue(static_cast<const void*>(record)), Number(ok)});
    }
    void OnGameAddCharItemObjectEnd(uint32_t charId) override {
        Typed("OnGameAddCharItemObjectEnd", {Number(charId)});
    }
    void OnSelectCharacterOK(uint32_t charId) override { Typed("OnSelectCharacterOK", {Number(charId)}); }
    void OnSelectCharacterError(int32_t code) override { Typed("OnSelectCharacterError", {Number(code)}); }
    void OnCreateCharacterOK(uint32_t charId) override { Typed("OnCreateCharacterOK", {Number(charId)}); }
    void OnCreateCharacterError(int32_t code) override { Typed("OnCreateCharacterError", {Number(code)}); }
    void OnCheckNameResult(uint32_t result) override { Typed("OnCheckNameResult", {Number(result)}); }
    void OnDeleteCharacterOK(uint32_t charId) override { Typed("OnDeleteCharacterOK", {Number(charId)}); }
    void OnDeleteCharacterError(int32_t code) override { Typed("OnDeleteCharacterError", {Number(code)}); }
    void Call(const CScreenCall& call) override { calls.push_back(ScreenCallText(call)); }
    std::string Joined() const { return JoinCalls(calls); }

    bool gui = false, guiState = true, backpack = false, mailboxWaiting = false, timingOk = true;
    int32_t notifier = 0;
    uint32_t questId = 0;
    std::vector<std::string> calls;
};

}  // namespace systemtest
