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
    std::string s =
        std::string(call.screen < SCREEN_COUNT ? names[call.screen] : "?") + "." + call.operation + "(";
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

class RecordingRoomScreens : public CRoomScreens {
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
    void Call(const CScreenCall& call) override { calls.push_back(ScreenCallText(call)); }
    std::string Joined() const { return JoinCalls(calls); }

    bool gui = false, singleRoom = false, chat = true, overlay = true, loading = false;
    uint32_t clubFlags = 0;
    int32_t noticeCount = 0, noticeIndex = 0;
    std::vector<std::string> calls;
};

class RecordingSocialScreens : public CSocialScreens {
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
    void Call(const CScreenCall& call) override { calls.push_back(ScreenCallText(call)); }
    std::string Joined() const { return JoinCalls(calls); }

    bool gui = false, guiState = true, backpack = false, mailboxWaiting = false, timingOk = true;
    int32_t notifier = 0;
    uint32_t questId = 0;
    std::vector<std::string> calls;
};

}  // namespace systemtest
