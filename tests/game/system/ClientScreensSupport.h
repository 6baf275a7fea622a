/*
 * Turns the calls made on room and social screens into short texts that a test can compare with
 * one expected string. Queries answer from public fields that the test sets beforehand, and they
 * leave no entry, while notifications are formatted and appended to a list named calls. Room
 * screens write to that list directly, and the four social lists write through a shared base that
 * holds a reference to the list of the object owning them. Because typed and untyped calls of one
 * object land in the same list, their order across screens is kept. Joined then returns the whole
 * list as one line.
 */
#pragma once

// Room and social screens that record every call as "screen.operation(values)", with the
// state a test sets.

#include <string>
#include <vector>

#include "system/ClientScreens.h"

namespace systemtest {

// Builds the screen name, a dot, the operation name and the values in brackets, separated by
// commas. A call holding the number 7 and the text ab ends in (7,'ab'), and one without values
// ends in (). The quotes tell the text '7' from the number 7, but quotes and commas inside a text
// are not escaped.
inline std::string ScreenCallText(const CScreenCall& call) {
    // Indexed by EClientScreen, so the names must stand in the order of the enum. The array has
    // SCREEN_COUNT entries whatever the list holds: a screen added to the enum without a name here
    // would leave a null pointer, from which no std::string can be built.
    static const char* const names[SCREEN_COUNT] = {
        "login",     "logon",   "lobby",   "roomlist", "room",    "single",   "gui",   "chat", "overlay",
        "character", "players", "friends", "club",     "mailbox", "backpack", "quest", "mode"};
    // The range check runs before the table is read, so a screen value of SCREEN_COUNT or above
    // prints as "?" instead of reading past the end.
    std::string s = std::string(call.screen < SCREEN_COUNT ? names[call.screen] : "?") + "." +
                    ScreenOperationName(call.operation) + "(";
    for (size_t i = 0; i < call.values.size(); ++i) {
        const CScreenValue& v = call.values[i];
        // The comma goes before each value except the first, so no trailing one has to be removed.
        s += i ? "," : "";
        if (v.kind == CScreenValue::TEXT) {
            s += "'";
            for (char16_t c : v.text) s.push_back(c < 128 ? char(c) : '?');
            s += "'";
        } else if (v.kind == CScreenValue::DATA) {
            // An address differs from run to run, so only its being null or not is written. A test
            // that cares about the bytes behind the pointer has to look at them in another way.
            s += v.data ? "ptr" : "null";
        } else if (v.kind == CScreenValue::REAL) {
            // std::to_string prints a double with six decimals, so 1.5 becomes 1.500000 and
            // differences beyond the sixth decimal do not show.
            s += std::to_string(v.real);
        } else {
            // Any kind other than TEXT, DATA and REAL ends here and is printed from the number
            // field.
            s += std::to_string(v.number);
        }
    }
    return s + ")";
}

// The space is added only when something has already been written, so an empty list gives an empty
// string and two entries a and b give "a b". An expected value of "" therefore means that nothing
// was recorded.
inline std::string JoinCalls(const std::vector<std::string>& calls) {
    std::string s;
    for (const std::string& c : calls) s += (s.empty() ? "" : " ") + c;
    return s;
}

// A typed call recorded as the untyped ones are: "screen.member(values)".
inline std::string TypedCallText(EClientScreen screen, const char* member, std::vector<CScreenValue> values) {
    // The operation keeps the default of CScreenCall, since a typed call has none. Whatever name
    // ScreenCallText prints for it is cut out again below.
    CScreenCall call;
    call.screen = screen;
    call.values = std::move(values);
    std::string text = ScreenCallText(call);
    // The first dot is the one after the screen name, because none of the names in the table
    // contains a dot. Dots inside the values come later and cannot be taken for it.
    const size_t dot = text.find('.');
    // Keeps the text up to and including the dot, puts in the member name, and continues from the
    // first bracket after the dot. For the screen "room", the member OnPlayerLeftSlot and the
    // value 3, the part between "room." and "(3)" is replaced, which gives
    // "room.OnPlayerLeftSlot(3)". Searching from the dot finds the opening bracket of the value
    // list before any bracket inside a text value.
    return text.substr(0, dot + 1) + member + text.substr(text.find('(', dot));
}

// Stands in for the room screens. The overrides below pass on what they receive without checking
// it, so a wrong slot, count or null record shows up in the text. Most use the name of the
// override as the member name, but the single-room ones do not.
class RecordingRoomScreens : public CRoomScreens {
    // Widening to int64_t first keeps the value of both uint32_t and int32_t arguments: 4294967295
    // stays positive and -1 stays negative. It also leads every integer to the same ScreenValue
    // overload.
    static CScreenValue Number(int64_t v) { return ScreenValue(v); }
    // The screen is a parameter because this one class covers several screens, and the same member
    // name can occur under more than one of them. The prefix is then all that separates the
    // entries.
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
    // The notice setters change only the field that the matching getter returns and add nothing to
    // calls. Code under test reads back its own writes, and a test checks the result through
    // noticeCount and noticeIndex.
    void SetNoticeCount(int32_t n) override { noticeCount = n; }
    int32_t GetNoticeIndex() override { return noticeIndex; }
    void SetNoticeIndex(int32_t n) override { noticeIndex = n; }
    void ShowMessageLocked(uint32_t textId) override {
        Typed(SCREEN_GUI, "ShowMessageLocked", {Number(textId)});
    }
    // Shares its recorded name with the overload above; the number of values tells them apart.
    // Text id 5 alone ends in ShowMessageLocked(5), and with the number 2 it ends in
    // ShowMessageLocked(5,2).
    void ShowMessageLocked(uint32_t textId, int64_t number) override {
        Typed(SCREEN_GUI, "ShowMessageLocked", {Number(textId), Number(number)});
    }
    void ShowMessageA(const char* text) override { Typed(SCREEN_GUI, "ShowMessageA", {ScreenValue(text)}); }
    // The seven values keep the order of the parameters. The name is written out as text, while
    // the record shows only as ptr or null.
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
    // The recorded member is OnGameRoomSelfJoinOK, not the name of this override.
    // OnGameRoomSelfJoinOK further down records the same member for the room list, so an expected
    // string has to carry the right screen prefix.
    void OnSingleRoomSelfJoinOK(uint32_t value) override {
        Typed(SCREEN_SINGLE_ROOM, "OnGameRoomSelfJoinOK", {Number(value)});
    }
    // Recorded as OnGamePlayerAfterJoinRoom; an expected string with the name of the override
    // would not match.
    void OnSingleRoomPlayerJoined(uint32_t slot) override {
        Typed(SCREEN_SINGLE_ROOM, "OnGamePlayerAfterJoinRoom", {Number(slot)});
    }
    // The cast to const void* picks the ScreenValue overload for plain addresses, so the structure
    // is never read and may be incomplete or null here. The recorded member is
    // OnMSG_Room_DataInfo.
    void OnSingleRoomDataInfo(const KOGRoomInfo* info) override {
        Typed(SCREEN_SINGLE_ROOM, "OnMSG_Room_DataInfo", {ScreenValue(static_cast<const void*>(info))});
    }
    // Recorded as OnMSG_Room_JoinFailed, the same member that the room list records below, with
    // the value first and the code second in both.
    void OnSingleRoomJoinFailed(uint32_t value, uint32_t code) override {
        Typed(SCREEN_SINGLE_ROOM, "OnMSG_Room_JoinFailed", {Number(value), Number(code)});
    }
    void OnSingleRoomExitOK(uint32_t room) override {
        Typed(SCREEN_SINGLE_ROOM, "OnMSG_Room_ExitOK", {Number(room)});
    }
    // The lobby, the room list and the room.
    void OnChannelInfo(KOGGameChannelInfo* info) override {
        Typed(SCREEN_LOBBY, "OnChannelInfo", {ScreenValue(static_cast<const void*>(info))});
    }
    void OnEnterLobbyOK() override { Typed(SCREEN_LOBBY, "OnEnterLobbyOK", {}); }
    void OnEnterLobbyFailed(uint32_t reason) override {
        Typed(SCREEN_LOBBY, "OnEnterLobbyFailed", {Number(reason)});
    }
    void OnExitLobbyOK() override { Typed(SCREEN_LOBBY, "OnExitLobbyOK", {}); }
    // The float is widened to double and printed with six decimals, which hides the widening
    // noise: a rate of 0.1f reads 0.100000.
    void OnStarRateUpdate(uint32_t lobby, float rate) override {
        Typed(SCREEN_LOBBY, "OnStarRateUpdate", {Number(lobby), ScreenValue(double(rate))});
    }
    // The data comes without a length, so nothing of it could be copied safely into the text; only
    // the presence of the pointer is kept.
    void OnEventRoomData(uint32_t lobby, const uint8_t* data) override {
        Typed(SCREEN_LOBBY, "OnEventRoomData", {Number(lobby), ScreenValue(static_cast<const void*>(data))});
    }
    void OnEventLobbyInfo(uint32_t lobby, const char16_t* text) override {
        Typed(SCREEN_LOBBY, "OnEventLobbyInfo", {Number(lobby), ScreenValue(text)});
    }
    void OnEventRule(uint32_t lobby, const char16_t* text) override {
        Typed(SCREEN_LOBBY, "OnEventRule", {Number(lobby), ScreenValue(text)});
    }
    void OnJoinRule(uint32_t lobby, const char16_t* text) override {
        Typed(SCREEN_LOBBY, "OnJoinRule", {Number(lobby), ScreenValue(text)});
    }
    void OnRoomPage(KOGLobbyWaitRoomPageInfo* page) override {
        Typed(SCREEN_ROOMLIST, "OnRoomPage", {ScreenValue(static_cast<const void*>(page))});
    }
    void OnMSG_Room_JoinFailed(uint32_t value, uint32_t code) override {
        Typed(SCREEN_ROOMLIST, "OnMSG_Room_JoinFailed", {Number(value), Number(code)});
    }
    void OnGameRoomSelfJoinOK(uint32_t room) override {
        Typed(SCREEN_ROOMLIST, "OnGameRoomSelfJoinOK", {Number(room)});
    }
    // The count is logged as passed and is not compared with the records, so a count of 3 with a
    // null pointer is recorded as (3,null).
    void OnMissionResult(uint32_t count, const uint8_t* records) override {
        Typed(SCREEN_ROOMLIST, "OnMissionResult",
              {Number(count), ScreenValue(static_cast<const void*>(records))});
    }
    void OnPlayerJoined(uint32_t slot) override { Typed(SCREEN_ROOM, "OnPlayerJoined", {Number(slot)}); }
    void OnSeatChanged(uint32_t seat) override { Typed(SCREEN_ROOM, "OnSeatChanged", {Number(seat)}); }
    void OnPlayerLeftSlot(uint32_t slot) override { Typed(SCREEN_ROOM, "OnPlayerLeftSlot", {Number(slot)}); }
    void OnPlayerUpdated(uint32_t slot) override { Typed(SCREEN_ROOM, "OnPlayerUpdated", {Number(slot)}); }
    void OnCaptainChanged(uint32_t slot) override { Typed(SCREEN_ROOM, "OnCaptainChanged", {Number(slot)}); }
    void OnRoomInfo(const KOGRoomInfo* info) override {
        Typed(SCREEN_ROOM, "OnRoomInfo", {ScreenValue(static_cast<const void*>(info))});
    }
    void OnRoomNameChanged(uint32_t room, const char16_t* name) override {
        Typed(SCREEN_ROOM, "OnRoomNameChanged", {Number(room), ScreenValue(name)});
    }
    void OnRoomPasswordChanged(uint32_t room, uint32_t flag) override {
        Typed(SCREEN_ROOM, "OnRoomPasswordChanged", {Number(room), Number(flag)});
    }
    // Length and pointer are logged side by side, so a test can see whether a length came with
    // data, as in (12,64,ptr) for room 12 with 64 bytes.
    void OnRoomDataChanged(uint32_t room, uint32_t length, const uint8_t* data) override {
        Typed(SCREEN_ROOM, "OnRoomDataChanged",
              {Number(room), Number(length), ScreenValue(static_cast<const void*>(data))});
    }
    void OnUserLimitChanged(uint32_t room, uint32_t limit) override {
        Typed(SCREEN_ROOM, "OnUserLimitChanged", {Number(room), Number(limit)});
    }
    void ProcessKickOut(uint32_t room) override { Typed(SCREEN_ROOM, "ProcessKickOut", {Number(room)}); }
    void OnMSG_Room_KickOut(uint32_t room) override {
        Typed(SCREEN_ROOM, "OnMSG_Room_KickOut", {Number(room)});
    }
    void OnPeersReady() override { Typed(SCREEN_ROOM, "OnPeersReady", {}); }
    void OnAIJoin(const uint8_t* record) override {
        Typed(SCREEN_ROOM, "OnAIJoin", {ScreenValue(static_cast<const void*>(record))});
    }
    void OnAIUpdate(const uint8_t* record) override {
        Typed(SCREEN_ROOM, "OnAIUpdate", {ScreenValue(static_cast<const void*>(record))});
    }
    void OnAILeft(uint32_t aiId) override { Typed(SCREEN_ROOM, "OnAILeft", {Number(aiId)}); }
    // The order is count, room mode, records. The two numbers look alike in the text, so a test
    // should give them different values to notice a swap.
    void OnAIInfo(uint32_t count, uint32_t roomMode, const uint8_t* records) override {
        Typed(SCREEN_ROOM, "OnAIInfo",
              {Number(count), Number(roomMode), ScreenValue(static_cast<const void*>(records))});
    }
    void OnAIOperError(uint32_t operation, uint32_t code) override {
        Typed(SCREEN_ROOM, "OnAIOperError", {Number(operation), Number(code)});
    }
    // Untyped calls go into the same list as the typed ones, which lets one expected string check
    // the order between both kinds.
    void Call(const CScreenCall& call) override { calls.push_back(ScreenCallText(call)); }
    // Reads the list without emptying it, so a later call returns the earlier entries as well.
    // Clear calls between two steps to see only the second.
    std::string Joined() const { return JoinCalls(calls); }

    // Chat panel and overlay are present by default, while the GUI, the single room and the
    // loading state are off. A test for GUI behaviour has to set gui itself.
    bool gui = false, singleRoom = false, chat = true, overlay = true, loading = false;
    uint32_t clubFlags = 0;
    int32_t noticeCount = 0, noticeIndex = 0;
    std::vector<std::string> calls;
};

// The typed calls of one social screen, recorded as "screen.member(values)".
class SocialRecorder {
public:
    // Keeps a reference to the list, not a copy, so the list must outlive the recorder. The
    // constructor only stores the reference and does not touch the list.
    SocialRecorder(EClientScreen screen, std::vector<std::string>& calls)
        : m_Screen(screen), m_Calls(calls) {}

protected:
    // Each argument is turned into a screen value by the Value overload for its type, in the order
    // written, since a braced list is evaluated from left to right. Without arguments the list is
    // empty and the entry ends in "()".
    template <class... A>
    void Record(const char* member, A... values) {
        m_Calls.push_back(TypedCallText(m_Screen, member, {Value(values)...}));
    }

private:
    // The overloads cover the argument types the recorders pass. Signed and unsigned numbers have
    // one each so that neither is converted to the other. An int64_t would fit three of them
    // equally well and fail to compile, so a new type needs its own overload.
    static CScreenValue Value(uint32_t v) { return ScreenValue(v); }
    static CScreenValue Value(int32_t v) { return ScreenValue(v); }
    static CScreenValue Value(double v) { return ScreenValue(v); }
    static CScreenValue Value(const char16_t* v) { return ScreenValue(v); }
    static CScreenValue Value(const char* v) { return ScreenValue(v); }
    // Takes the records and structures that callers cast to const void*. They are logged as an
    // address only, unlike the two character pointers above, which are logged as text.
    static CScreenValue Value(const void* v) { return ScreenValue(v); }

    EClientScreen m_Screen;
    std::vector<std::string>& m_Calls;
};

// SocialRecorder is a private base, so Record stays usable inside while users of the object see
// only the CPlayerListCalls interface. The three recorders that follow are built the same way.
class RecordingPlayerList : public CPlayerListCalls, SocialRecorder {
public:
    explicit RecordingPlayerList(std::vector<std::string>& calls)
        : SocialRecorder(SCREEN_PLAYER_LIST, calls) {}
    void OnPlayerPage(uint32_t group, uint32_t pageCount, uint32_t pageIndex, uint32_t count,
                      const uint8_t* entries) override {
        Record("OnPlayerPage", group, pageCount, pageIndex, count, static_cast<const void*>(entries));
    }
    void OnPlayerAvatar(uint32_t result, uint32_t id, const uint8_t* card) override {
        Record("OnPlayerAvatar", result, id, static_cast<const void*>(card));
    }
};

class RecordingFriendList : public CFriendListCalls, SocialRecorder {
public:
    explicit RecordingFriendList(std::vector<std::string>& calls)
        : SocialRecorder(SCREEN_FRIEND_LIST, calls) {}
    // The player list has a member with the same name and values; the prefix "friends" or
    // "players" shows which of the two was told.
    void OnPlayerAvatar(uint32_t result, uint32_t id, const uint8_t* card) override {
        Record("OnPlayerAvatar", result, id, static_cast<const void*>(card));
    }
    void OnMSG_RelationList(uint32_t count, const KOGRelationEntry* entries) override {
        Record("OnMSG_RelationList", count, static_cast<const void*>(entries));
    }
    void OnMSG_RelationHello(uint32_t charId, const uint8_t* status, uint32_t length) override {
        Record("OnMSG_RelationHello", charId, static_cast<const void*>(status), length);
    }
    void OnMSG_RelationBye(uint32_t charId) override { Record("OnMSG_RelationBye", charId); }
    // The whereabouts value is the only signed one here and keeps its sign in the text, so -1
    // prints as -1.
    void OnMSG_FriendPlayerDataUpdate(uint32_t charId, int32_t whereabouts, uint32_t played, uint32_t won,
                                      uint32_t experience, uint32_t group) override {
        Record("OnMSG_FriendPlayerDataUpdate", charId, whereabouts, played, won, experience, group);
    }
    void OnMSG_AddFriendOK(uint32_t charId, const char16_t* name, uint32_t online, const uint8_t* status,
                           uint32_t length) override {
        Record("OnMSG_AddFriendOK", charId, name, online, static_cast<const void*>(status), length);
    }
    void OnMSG_DelFriendOK(uint32_t charId, const char16_t* name) override {
        Record("OnMSG_DelFriendOK", charId, name);
    }
    void OnMSG_AddEnemyOK(uint32_t charId, const char16_t* name) override {
        Record("OnMSG_AddEnemyOK", charId, name);
    }
    void OnMSG_DelEnemyOK(uint32_t charId, const char16_t* name) override {
        Record("OnMSG_DelEnemyOK", charId, name);
    }
    void OnMSG_AddFriendError() override { Record("OnMSG_AddFriendError"); }
    void OnMSG_DelFriendError() override { Record("OnMSG_DelFriendError"); }
    void OnMSG_AddEnemyError() override { Record("OnMSG_AddEnemyError"); }
    void OnMSG_DelEnemyError() override { Record("OnMSG_DelEnemyError"); }
    void OnMSG_ChangeCommentOK(uint32_t charId, const char16_t* comment) override {
        Record("OnMSG_ChangeCommentOK", charId, comment);
    }
    void OnMSG_ChangeFriendCommentError() override { Record("OnMSG_ChangeFriendCommentError"); }
    void OnMSG_ChangeEnemyCommentError() override { Record("OnMSG_ChangeEnemyCommentError"); }
    void OnMSG_ChangeFriendMode(uint32_t charId, uint32_t bits) override {
        Record("OnMSG_ChangeFriendMode", charId, bits);
    }
};

class RecordingClub : public CClubCalls, SocialRecorder {
public:
    explicit RecordingClub(std::vector<std::string>& calls) : SocialRecorder(SCREEN_CLUB, calls) {}
    // The name arrives as a byte pointer, so it is logged as ptr or null and not as quoted text,
    // unlike the char16_t names in the other club calls.
    void OnGuildCreateOk(uint32_t club, uint32_t founder, uint32_t emblem, uint32_t limit,
                         const uint8_t* name) override {
        Record("OnGuildCreateOk", club, founder, emblem, limit, static_cast<const void*>(name));
    }
    void OnGuildJoinMailOk(uint32_t application) override { Record("OnGuildJoinMailOk", application); }
    void OnGuildCancelMailOk() override { Record("OnGuildCancelMailOk"); }
    void OnGuildInviteMailOk() override { Record("OnGuildInviteMailOk"); }
    void OnGuildJoinOk(const uint8_t* body) override {
        Record("OnGuildJoinOk", static_cast<const void*>(body));
    }
    void OnGuildDenyJoin() override { Record("OnGuildDenyJoin"); }
    void OnGuildExitOk(uint32_t club, uint32_t charId) override { Record("OnGuildExitOk", club, charId); }
    void OnGuildResignOk(uint32_t newLeader, uint32_t formerLeader) override {
        Record("OnGuildResignOk", newLeader, formerLeader);
    }
    void OnGuildEraseGuildOk(uint32_t club, uint32_t kind) override {
        Record("OnGuildEraseGuildOk", club, kind);
    }
    void OnGuildCancelEraseOk(uint32_t club) override { Record("OnGuildCancelEraseOk", club); }
    void OnGuildEraseMemberOk(uint32_t acting, const char16_t* name) override {
        Record("OnGuildEraseMemberOk", acting, name);
    }
    void OnGuildChangeMemberRankOk(uint32_t charId, uint32_t rank) override {
        Record("OnGuildChangeMemberRankOk", charId, rank);
    }
    // The date is a double and prints with six decimals, so 45000.5 appears as 45000.500000
    // between the club and the author.
    void OnGuildBbsMsg(uint32_t club, double date, const char16_t* author, uint32_t message, uint32_t kind,
                       uint32_t operation, const char16_t* text) override {
        Record("OnGuildBbsMsg", club, date, author, message, kind, operation, text);
    }
    void OnFundsChange(uint32_t club, int32_t coins) override { Record("OnFundsChange", club, coins); }
    void OnEquipOk(uint32_t club, uint32_t item, uint32_t acting, int32_t slot) override {
        Record("OnEquipOk", club, item, acting, slot);
    }
    void OnBonusOk(uint32_t club, int32_t coins, const uint8_t* levels) override {
        Record("OnBonusOk", club, coins, static_cast<const void*>(levels));
    }
    void OnPayOk(uint32_t club, int32_t coins) override { Record("OnPayOk", club, coins); }
    void OnBaseInfoOk(uint32_t club, uint32_t emblem, int32_t coins, const char16_t* text) override {
        Record("OnBaseInfoOk", club, emblem, coins, text);
    }
    void OnBuyGuildBonusOk(uint32_t club, uint32_t value, double expiry, const uint8_t* levels) override {
        Record("OnBuyGuildBonusOk", club, value, expiry, static_cast<const void*>(levels));
    }
    void OnRankUpOk(uint32_t club, uint32_t acting, uint32_t level, int32_t coins) override {
        Record("OnRankUpOk", club, acting, level, coins);
    }
    void OnGuildMemberList(uint32_t club, uint32_t count, const uint8_t* records) override {
        Record("OnGuildMemberList", club, count, static_cast<const void*>(records));
    }
    void OnGuildMemberUpdate(uint32_t club, uint32_t charId, uint32_t kind) override {
        Record("OnGuildMemberUpdate", club, charId, kind);
    }
    void OnGuildList(uint32_t count, const uint8_t* records) override {
        Record("OnGuildList", count, static_cast<const void*>(records));
    }
    // Logs two pointers followed by the length and the text. With club 4, both pointers set,
    // length 10 and the text hi, the values read (4,ptr,ptr,10,'hi').
    void OnGuildInfo(uint32_t club, const uint8_t* info, const uint8_t* extra, uint32_t length,
                     const char16_t* text) override {
        Record("OnGuildInfo", club, static_cast<const void*>(info), static_cast<const void*>(extra), length,
               text);
    }
    void OnChangeCharInfoOk(uint32_t flag) override { Record("OnChangeCharInfoOk", flag); }
    void OnGuildError(uint32_t code) override { Record("OnGuildError", code); }
    void OnOnlinePlayerData(uint32_t result, uint32_t id, const uint8_t* card) override {
        Record("OnOnlinePlayerData", result, id, static_cast<const void*>(card));
    }
};

class RecordingMailbox : public CMailboxCalls, SocialRecorder {
public:
    explicit RecordingMailbox(std::vector<std::string>& calls) : SocialRecorder(SCREEN_MAILBOX, calls) {}
    // Name, title and body are UTF-16 and the date is a char string. All four end up in quotes, so
    // an empty text still shows as '' and holds its place among the nine values.
    void AddMail(uint32_t mailId, int32_t sender, const char16_t* name, const char16_t* title,
                 const char16_t* body, const char* date, int32_t attachment, uint32_t item,
                 uint32_t read) override {
        Record("AddMail", mailId, sender, name, title, body, date, attachment, item, read);
    }
    void OnMailLimitAnswer(uint32_t recipient, uint32_t capacity, uint32_t held) override {
        Record("OnMailLimitAnswer", recipient, capacity, held);
    }
    void OnCharIdAnswer(const char16_t* name, uint32_t charId, uint32_t result) override {
        Record("OnCharIdAnswer", name, charId, result);
    }
    void OnSendMailOK() override { Record("OnSendMailOK"); }
    void OnSendMailError() override { Record("OnSendMailError"); }
    void AddClubEntry(uint32_t entry, uint32_t club, uint32_t other, const char16_t* name,
                      const char16_t* kind, const char* date, const char16_t* body) override {
        Record("AddClubEntry", entry, club, other, name, kind, date, body);
    }
};

// Offers the four recorders through the getters below and records the character screen itself.
// Code under test that fetches a list and calls it writes into the same calls vector as a direct
// call does.
class RecordingSocialScreens : public CSocialScreens {
    static CScreenValue Number(int64_t v) { return ScreenValue(v); }
    // Takes no screen, unlike its counterpart in the room class, because the typed calls made
    // directly on this class all belong to the character screen.
    void Typed(const char* member, std::vector<CScreenValue> values) {
        calls.push_back(TypedCallText(SCREEN_CHARACTER, member, std::move(values)));
    }

public:
    bool IsGuiLoaded() override { return gui; }
    bool HasGuiState() override { return guiState; }
    bool IsBackpackActive() override { return backpack; }
    bool IsMailboxWaitingForName() override { return mailboxWaiting; }
    int32_t GetMailNotifierCounter() override { return notifier; }
    // Moves the counter, so a later GetMailNotifierCounter returns 39 until a test changes it. The
    // entry is the bare word notifier, without screen prefix or brackets, and an expected string
    // must hold it in that form.
    void StartMailNotifier() override {
        notifier = 39;
        calls.push_back("notifier");
    }
    uint32_t GetQuestId() override { return questId; }
    bool CheckQuestMatchTiming() override { return timingOk; }
    CPlayerListCalls* PlayerList() override { return &players; }
    CFriendListCalls* FriendList() override { return &friends; }
    // The only getter of the four that can return null: the club recorder is handed out only while
    // guiState is true, the same flag HasGuiState reports. Setting it to false exercises callers
    // in the state without a club screen.
    CClubCalls* Club() override { return guiState ? &club : nullptr; }
    CMailboxCalls* Mailbox() override { return &mailbox; }
    // The ok flag is logged as the number received, so a failed list shows as 0 in the last place,
    // next to ptr or null for the header.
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

    // The GUI state exists and quest timing passes by default, while the GUI itself counts as not
    // loaded. These are separate flags, so a test can have a club recorder without a loaded GUI.
    bool gui = false, guiState = true, backpack = false, mailboxWaiting = false, timingOk = true;
    int32_t notifier = 0;
    uint32_t questId = 0;
    // Must stay above the four recorders, which are given a reference to it. Members are destroyed
    // in reverse order, so the list also outlives them. Use the object in place: a recorder in a
    // copy would still write to the list of the first object.
    std::vector<std::string> calls;
    RecordingPlayerList players{calls};
    RecordingFriendList friends{calls};
    RecordingClub club{calls};
    RecordingMailbox mailbox{calls};
};

}  // namespace systemtest
