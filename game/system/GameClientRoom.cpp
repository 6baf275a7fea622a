// The client's handlers of the way from the log-on to a match: log-on and the waiting queue,
// channel and lobby, the room list and the room with its players and seats, chat, notices,
// the game masters' orders and the peers of a room. Most pass their values to one screen
// (the pass-through table); the others are below.
//
// Slots and seats from the server are checked (0 to 5) before a screen hears of them; chat
// channel numbers are checked against the overlay's counters; texts are copied and never used
// as a format.

#include <cstring>
#include <iterator>
#include <string>

#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "net/SocketErrorTexts.h"
#include "system/GameClient.h"
#include "system/ReplayRecorder.h"

namespace {

// Slots run from 0 to 5. The comparisons are unsigned, so a single test also refuses a -1 that
// arrives as 0xFFFFFFFF.
constexpr uint32_t kRoomSlots = 6;
constexpr uint32_t kChatChannels = 4;
constexpr uint32_t kChatBanFramesPerUnit = 30;

bool IsNormalMode() {
    return CGameClient::CurrentModeType() == MODE_NORMAL;
}

// The id names the selected character (no character selected: none does).
bool IsSelectedCharacter(uint32_t charId) {
    // The -1 test is needed because an id of 0xFFFFFFFF becomes -1 in the cast and would otherwise
    // match the state in which no character is selected.
    return SYSTEMINFO && SYSTEMINFO->GetLocalCharacterId() != -1 &&
           int32_t(charId) == SYSTEMINFO->GetLocalCharacterId();
}

// Counts UTF-16 units up to the terminator, so a character outside the basic plane counts as two.
// Null counts as 0, which lets callers test a text's length before they touch it.
size_t TextLength(const char16_t* text) {
    size_t n = 0;
    while (text && text[n]) ++n;
    return n;
}

}  // namespace

void CGameClient::TellRoom(EClientScreen screen, EScreenOperation operation,
                           std::vector<CScreenValue> values) {
    m_pRoomScreens->Call(ScreenCall(screen, operation, std::move(values)));
}

// ---- Log-on ----

void CGameClient::OnMSG_Login_OnlineTime(uint32_t seconds) {
    // The seconds go only to the log; the member is set to -1 whatever the server sent.
    ORVO_Print("Log in time: %d(s)\n", int32_t(seconds));
    m_OnlineTime = -1;
}

void CGameClient::OnMSG_Login_OK() {
    // The first value separates the outcomes: -1 here for success, -2 in the two failure handlers.
    // The queue display then gets -1 in place of a waiting count.
    m_pHooks->PostLoginResult(-1, 0, 0);
    TellRoom(SCREEN_LOGIN_DIALOG, SCREENOP_PostQueueInfo, ScreenValues(-1));
}

// Searches the table from the top and returns the first match: reason 2 gives 6, while reason 3
// has no row and falls through to 1. The -1 for reason 4 does not clash with the -1 of a
// successful log-on, because OnMSG_Login_Failed posts the code as the second value, after -2.
int32_t GameClient_LoginDialogCode(uint32_t reason) {
    // The servers' refusal reasons and the login dialog's result codes are numbered apart; each
    // reason goes to the code whose message names the same refusal.
    static const struct {
        uint32_t reason;
        int32_t code;
    } kRefusals[] = {
        {0, 3},   // unknown account or wrong password
        {1, 5},   // the account is on line already
        {2, 6},   // server full
        {4, -1},  // the login server could not hand the player to a front end
        {5, 8},   // database server
        {6, 9},   // banned
        {7, 10},  // client version
        {8, 4},   // account not activated
    };
    for (const auto& refusal : kRefusals)
        if (refusal.reason == reason) return refusal.code;
    return 1;  // a reason this client does not know: the unknown error
}

void CGameClient::OnMSG_Login_Failed(uint32_t reason) {
    m_LoginFailureReported = true;
    m_pHooks->PostLoginResult(-2, GameClient_LoginDialogCode(reason), 0);
}

void CGameClient::OnMSG_Login_WaitStart(int32_t count) {
    m_WaitStarted = true;
    // Only the low 16 bits count and they are read as signed, so 0x00010005 shows 5 and 0xFFFF
    // gives -1, the value OnMSG_Login_OK posts.
    TellRoom(SCREEN_LOGIN_DIALOG, SCREENOP_PostQueueInfo, ScreenValues(int32_t(int16_t(count))));
}

// Narrows the count as the start of the wait does, but leaves m_WaitStarted alone.
void CGameClient::OnMSG_Login_WaitCountUpdate(int32_t count) {
    TellRoom(SCREEN_LOGIN_DIALOG, SCREENOP_PostQueueInfo, ScreenValues(int32_t(int16_t(count))));
}

void CGameClient::OnMSG_ConnectFailed(uint32_t error) {
    // Until the game runs, the failure goes to the log-on result. Its second value, -2, is a code
    // GameClient_LoginDialogCode never returns, and the socket error travels as the third. Once
    // the game runs, a message box tells the error instead.
    if (!m_GameRunning) {
        m_pHooks->PostLoginResult(-2, -2, int32_t(error));
        m_LoginFailureReported = true;
        return;
    }
    const int text = ONC::SocketErrorTextId(int(error));
    // The text for other codes takes the number; the screen puts it in, the text is never a
    // format.
    if (text == ONC::kSocketErrorOtherTextId)
        m_pRoomScreens->ShowMessageLocked(uint32_t(text), int64_t(error));
    else
        m_pRoomScreens->ShowMessageLocked(uint32_t(text));
}

void CGameClient::OnRecvVugeList(uint32_t) {
    // CClientSocialReceiver::OnGuildList raises the same counter.
    m_AccountDataRequests += 1;
    ORVO_Print("*********OnRecvVugeList & SdMSG_GetAccountData now.\n");
    SdMSG_GetAccountData();
}

// ---- Channel, lobby and room ----

void CGameClient::OnMSG_Channel_InfoUpdateOK(KOGGameChannelInfo* info) {
    if (!m_GameRunning) return;
    m_pRoomScreens->OnChannelInfo(info);
    // The channel data is handed over first, so it has already been delivered when the loaded GUI
    // is told that the list is ready.
    if (m_pRoomScreens->IsGuiLoaded()) m_pRoomScreens->OnChannelListReady();
}

void CGameClient::OnMSG_Room_JoinFailed(uint32_t value, uint32_t reason) {
    // The two tests are independent: the GUI and the single room can both hear of one failure, or
    // neither.
    if (m_pRoomScreens->IsGuiLoaded()) m_pRoomScreens->OnMSG_Room_JoinFailed(value, reason);
    if (m_pRoomScreens->IsSingleRoomActive()) m_pRoomScreens->OnSingleRoomJoinFailed(value, reason);
}

void CGameClient::OnMSG_Room_ExitOK(uint32_t room) {
    // With the GUI loaded, an exit the server confirms takes the same screen path as a kick.
    // Without it, the normal mode and an active single room are each told if they apply.
    if (m_pRoomScreens->IsGuiLoaded()) {
        m_pRoomScreens->ProcessKickOut(room);
    } else {
        if (IsNormalMode()) m_pRoomScreens->OnMSG_Room_KickOut(room);
        if (m_pRoomScreens->IsSingleRoomActive()) m_pRoomScreens->OnSingleRoomExitOK(room);
    }
    // Set on every path, even when no screen took the message.
    m_RoomExitAcknowledged = true;
}

void CGameClient::OnMSG_Room_KickOut(uint32_t room) {
    ORVO_Print("SYSTEMINFO.m_ModeType =%d\n", CurrentModeType());
    // Unlike OnMSG_Room_ExitOK, this asks only for the normal mode and not whether the GUI is
    // loaded, and it makes both calls.
    if (IsNormalMode()) {
        m_pRoomScreens->ProcessKickOut(room);
        m_pRoomScreens->OnMSG_Room_KickOut(room);
    }
    // The match to end is the one of the current mode type, whichever that is, so a kick ends
    // matches outside the normal mode too.
    const int32_t mode = CurrentModeType();
    if (m_pHooks->IsModeActive(mode)) {
        ORVO_Print("FrameIndex:%d GameMode IsActive~~~~~~~~~~~~~~~~~~~\n", m_FrameIndex);
        TellRoom(SCREEN_MODE, SCREENOP_EndMatchKicked, ScreenValues(mode));
    }
    m_KickedOut = true;
    // Only peer lockstep has its frame sync stopped here, and FrameSync() may be null, hence the
    // second test.
    if (m_LockstepMode == LOCKSTEP_PEER && FrameSync()) FrameSync()->Stop();
}

// A null info is kept from the recorder only; the screens below still receive it. The recorder
// gets the size of the name array, not the length of the title in it.
void CGameClient::OnMSG_Room_DataInfo(const KOGRoomInfo* info) {
    // A replay of the room's match carries the room's title.
    if (info != nullptr && REPLAYRECORDER != nullptr)
        REPLAYRECORDER->SetRoomTitle(info->name, std::size(info->name));
    if (m_pRoomScreens->IsGuiLoaded()) m_pRoomScreens->OnRoomInfo(info);
    if (m_pRoomScreens->IsSingleRoomActive()) m_pRoomScreens->OnSingleRoomDataInfo(info);
}

void CGameClient::OnMSG_Room_ErrorExit() {
    // Takes the same path as a closed connection, as does the lobby's error exit.
    OnConnectionClosed();
}

void CGameClient::OnMSG_Lobby_ErrorExit() {
    OnConnectionClosed();
}

// The library passes the joined room's value, which the screens read as they please.
void CGameClient::OnGameRoomSelfJoinOK(uint32_t slot) {
    // Not held against kRoomSlots as in the handlers below: the value is not a seat here, in spite
    // of the parameter's name.
    if (m_pRoomScreens->IsGuiLoaded()) m_pRoomScreens->OnGameRoomSelfJoinOK(slot);
    if (m_pRoomScreens->IsSingleRoomActive()) m_pRoomScreens->OnSingleRoomSelfJoinOK(slot);
}

void CGameClient::OnGameSeatChange(uint32_t seat) {
    if (seat < kRoomSlots && IsNormalMode()) m_pRoomScreens->OnSeatChanged(seat);
}

void CGameClient::OnGamePlayerLeaveRoom(uint32_t slot) {
    // Returning at once keeps a bad slot from ending the match or reaching m_LeftSlot.
    if (slot >= kRoomSlots) return;
    // IsNormalMode asks which mode type is selected, IsModeActive whether that mode is running.
    // The seat display therefore follows the first and the end of the match the second.
    if (IsNormalMode()) m_pRoomScreens->OnPlayerLeftSlot(slot);
    // Only a normal match ends when a player leaves; the other modes go on.
    if (m_pHooks->IsModeActive(MODE_NORMAL))
        TellRoom(SCREEN_MODE, SCREENOP_EndMatchPlayerLeft, ScreenValues(MODE_NORMAL));
    // Recorded for every valid slot, also when no normal match was active.
    m_LeftSlot = int32_t(slot);
    m_PlayerLeftInMatch = true;
}

void CGameClient::OnGamePlayerAfterJoinRoom(uint32_t slot) {
    if (slot >= kRoomSlots) return;
    if (IsNormalMode()) m_pRoomScreens->OnPlayerJoined(slot);
    if (m_pRoomScreens->IsSingleRoomActive()) m_pRoomScreens->OnSingleRoomPlayerJoined(slot);
}

void CGameClient::OnGamePlayerUpdated(uint32_t slot) {
    // Passed on in every mode, unlike joins and seat changes, which depend on the normal mode or
    // an active single room.
    if (slot < kRoomSlots) m_pRoomScreens->OnPlayerUpdated(slot);
}

void CGameClient::OnGameRoomMasterChange(uint32_t slot) {
    if (slot < kRoomSlots) m_pRoomScreens->OnCaptainChanged(slot);
}

// ---- Lobby, room list and room screens ----

void CGameClient::OnMSG_Lobby_EnterOK() {
    m_pRoomScreens->OnEnterLobbyOK();
}

void CGameClient::OnMSG_Lobby_EnterFailed(uint32_t reason) {
    m_pRoomScreens->OnEnterLobbyFailed(reason);
}

void CGameClient::OnMSG_Lobby_ExitOK() {
    m_pRoomScreens->OnExitLobbyOK();
}

void CGameClient::OnMSG_Lobby_RoomPage(KOGLobbyWaitRoomPageInfo* page) {
    m_pRoomScreens->OnRoomPage(page);
}

// The rate travels as the bits of a 32-bit float.
void CGameClient::OnGameLobbyStarRateUpdate(uint32_t lobby, uint32_t rate) {
    // Copying the bytes keeps the bit pattern: 0x3F800000 becomes 1.0. A cast would convert the
    // number instead and give 1065353216.0.
    float value = 0.0f;
    std::memcpy(&value, &rate, sizeof value);
    m_pRoomScreens->OnStarRateUpdate(lobby, value);
}

void CGameClient::OnGameLobbyEventRoomData(uint32_t lobby, const uint8_t* data) {
    m_pRoomScreens->OnEventRoomData(lobby, data);
}

void CGameClient::OnGameLobbyEventLobbyInfo(uint32_t lobby, const char16_t* text) {
    // A null text becomes an empty one, so the screen always gets a readable string; the handlers
    // of the rules and the room name below do the same.
    m_pRoomScreens->OnEventLobbyInfo(lobby, text ? text : u"");
}

void CGameClient::OnGameLobbyEventRule(uint32_t lobby, const char16_t* text) {
    m_pRoomScreens->OnEventRule(lobby, text ? text : u"");
}

void CGameClient::OnGameLobbyEventJoinRule(uint32_t lobby, const char16_t* text) {
    m_pRoomScreens->OnJoinRule(lobby, text ? text : u"");
}

void CGameClient::OnMSG_Room_NameUpdate(uint32_t room, const char16_t* name) {
    m_pRoomScreens->OnRoomNameChanged(room, name ? name : u"");
}

void CGameClient::OnMSG_Room_PasswordUpdate(uint32_t room, uint32_t flag) {
    m_pRoomScreens->OnRoomPasswordChanged(room, flag);
}

void CGameClient::OnMSG_Room_RoomDataUpdate(uint32_t room, uint32_t length, const uint8_t* data) {
    // A null block is reported with length 0, so the length never promises bytes that are not
    // there. OnAIInfo treats its record count the same way.
    m_pRoomScreens->OnRoomDataChanged(room, data ? length : 0, data);
}

void CGameClient::OnMSG_Room_UserLimitUpdate(uint32_t room, uint32_t limit) {
    m_pRoomScreens->OnUserLimitChanged(room, limit);
}

void CGameClient::OnAIInfo(uint32_t count, uint32_t value, const uint8_t* records) {
    m_pRoomScreens->OnAIInfo(records ? count : 0, value, records);
}

void CGameClient::OnAIJoin(const uint8_t* record) {
    // There is no count that could mark an empty record, so a null one is dropped here and in
    // OnAIUpdate.
    if (record) m_pRoomScreens->OnAIJoin(record);
}

void CGameClient::OnAILeft(uint32_t aiId) {
    m_pRoomScreens->OnAILeft(aiId);
}

void CGameClient::OnAIUpdate(const uint8_t* record) {
    if (record) m_pRoomScreens->OnAIUpdate(record);
}

void CGameClient::OnAIOperError(uint32_t operation, uint32_t code) {
    m_pRoomScreens->OnAIOperError(operation, code);
}

// ---- Invitations ----

void CGameClient::OnMSG_Room_Invite(uint32_t charId, uint32_t second, const char16_t* name,
                                    uint32_t lobbyWord, uint32_t fourth, const uint8_t* record,
                                    uint32_t fifth) {
    // An invitation that comes before the GUI is loaded is dropped, not kept for later.
    if (!m_pRoomScreens->IsGuiLoaded()) return;
    m_pRoomScreens->OnRoomInvite(charId, second, name ? name : u"", lobbyWord, fourth,
                                 static_cast<const void*>(record), fifth);
}

// ---- Chat and notices ----

void CGameClient::OnMSG_Chat_NameError(const char16_t*) {
    if (m_pRoomScreens->HasChatPanel()) m_pRoomScreens->NotifyWhisperTargetOffline();
}

// Chat lines of all kinds in this file end here. Null texts become empty, but the length is passed
// on as given and is not compared with the text.
void CGameClient::AddChatLine(int32_t sender, const char16_t* name, const char16_t* text, uint32_t length,
                              int32_t kind, uint32_t tag) {
    if (!m_pRoomScreens->HasChatPanel()) return;
    m_pRoomScreens->AddMessage(sender, name ? name : u"", text ? text : u"", length, kind, tag);
}

void CGameClient::ShowChatOutput(const char16_t* name, const char16_t* text, uint32_t length, int32_t type,
                                 int32_t sender) {
    AddChatLine(sender, name, text, length, type, 0);
}

// Serves two places independently: the overlay, if there is one and the text is long enough, and
// the chat, if chatKind is not negative. A short text or a missing overlay does not stop the chat
// line.
void CGameClient::ShowNotice(const char16_t* text, int32_t priority, int32_t chatKind, int32_t sender,
                             const char16_t* name, uint32_t length) {
    // More than two units are required, so a text of just "\r\n" puts nothing on the overlay. A
    // null text has length 0 and never reaches the loop.
    if (TextLength(text) > 2 && m_pRoomScreens->HasOverlay()) {
        std::u16string line;
        // Line breaks are removed without a space in their place: "A\r\nB" becomes "AB". The chat
        // line below gets the text unchanged.
        for (const char16_t* c = text; *c; ++c)
            if (*c != u'\r' && *c != u'\n') line.push_back(*c);
        TellRoom(SCREEN_OVERLAY, SCREENOP_PushNotice, ScreenValues(line.c_str(), priority, 0));
    }
    // Callers pass -1 to keep a notice out of the chat.
    if (chatKind >= 0) AddChatLine(sender, name, text, length, chatKind, 0);
}

void CGameClient::OnMSG_Chat_Msg(int32_t sender, const char16_t* name, const char16_t* text, uint32_t second,
                                 uint32_t kind) {
    AddChatLine(sender, name, text, second, int32_t(kind), 0);
}

void CGameClient::OnMSG_Chat_GMMsg(int32_t sender, const char16_t* name, const char16_t* text,
                                   uint32_t second, uint32_t) {
    // Priority 3 is shared with system messages; only the chat kind differs, 8 here and 7 there.
    ShowNotice(text, 3, 8, sender, name, second);
}

void CGameClient::OnMSG_Chat_SysMsg(const char16_t* name, const char16_t* text, uint32_t second, uint32_t) {
    ShowNotice(text, 3, 7, 0, name, second);
}

void CGameClient::OnMSG_Chat_MsgLobby(uint32_t lobby, uint32_t sender, const char16_t* name,
                                      const char16_t* text, uint32_t kind) {
    (void)lobby;
    // This message brings no length, so it is counted from the text. The line kind is fixed at 6,
    // or 1 in the handler below, and the server's kind survives only as a 16-bit tag.
    AddChatLine(int32_t(sender), name, text, uint32_t(TextLength(text)), 6, uint16_t(kind));
}

void CGameClient::OnMSG_Chat_MsgLobbyWithoutRoom(uint32_t lobby, uint32_t sender, const char16_t* name,
                                                 const char16_t* text, uint32_t kind) {
    (void)lobby;
    AddChatLine(int32_t(sender), name, text, uint32_t(TextLength(text)), 1, uint16_t(kind));
}

void CGameClient::OnMSG_Chat_MsgGuild(uint32_t club, uint32_t sender, uint32_t kind, const char16_t* name,
                                      const char16_t* text, uint32_t second) {
    if (!m_pRoomScreens->HasChatPanel()) return;
    // Only the low byte decides, so 0x100 counts as 0. Kind 0 goes to the chat as kind 4; any
    // other value appears as kind 5, and only if the player's own club rank has the 0x10000 flag.
    // Otherwise the line is dropped silently.
    if (uint8_t(kind) == 0)
        AddChatLine(int32_t(sender), name, text, second, 4, uint16_t(club));
    else if (m_pRoomScreens->GetOwnClubRankFlags() & 0x10000)
        AddChatLine(int32_t(sender), name, text, second, 5, uint16_t(club));
}

void CGameClient::OnMSG_Notice(uint32_t count, uint32_t, const char16_t* text, uint32_t length, uint32_t,
                               uint32_t) {
    // Leaving before the text is noted means a notice that finds no overlay does not use up its
    // one appearance in the chat.
    if (!m_pRoomScreens->HasOverlay()) return;
    m_pRoomScreens->SetNoticeCount(int32_t(count));
    if (TextLength(text) > 2) {
        // The insertion succeeds only the first time a text is seen. That first time it goes to
        // both overlay and chat; repeats pass -1 and show on the overlay alone, so a rotating
        // notice does not fill the chat.
        if (m_NoticesInChat.insert(text).second)
            ShowNotice(text, 1, 7, 0, u"", length);
        else
            ShowNotice(text, 1, -1, 0, u"", length);
        return;
    }
    // A text of two units or fewer moves on to the next notice and asks for it. With a count of 3,
    // index 2 becomes 3 and wraps to 0. With a count of 0 the index is set to 0 and nothing is
    // requested.
    int32_t index = m_pRoomScreens->GetNoticeIndex() + 1;
    if (index >= int32_t(count)) index = 0;
    m_pRoomScreens->SetNoticeIndex(index);
    if (count != 0) TellRoom(SCREEN_OVERLAY, SCREENOP_RequestNotice, ScreenValues(index));
}

// ---- Game masters ----

void CGameClient::OnMSG_GM_ChatDisable(uint32_t charId, uint32_t scope, uint32_t length) {
    // An order for another character, or for a channel outside 0 to 3, changes nothing.
    if (!IsSelectedCharacter(charId) || scope >= kChatChannels) return;
    // The product is formed in 64 bits because 32 could wrap to a short ban. A length of 60 gives
    // 1800 frames; 71582789 gives 2147483670, which is capped at 2147483647 to fit the signed
    // parameter.
    const uint64_t frames = uint64_t(length) * kChatBanFramesPerUnit;
    m_pRoomScreens->SetChatBlock(scope, int32_t(frames > 0x7FFFFFFF ? 0x7FFFFFFF : frames));
}

void CGameClient::OnMSG_GM_ChatEnable(uint32_t charId, uint32_t scope) {
    if (!IsSelectedCharacter(charId) || scope >= kChatChannels) return;
    // A block of 0 frames lifts the ban on this channel only.
    m_pRoomScreens->SetChatBlock(scope, 0);
}

void CGameClient::OnMSG_GM_Kick() {
    // If the latch cannot be taken, the kick has no effect here.
    if (!TakeConnectionLossLatch()) return;
    // With the GUI loaded the player gets a message. Without it the running normal match is told
    // of the disconnection, but not while loading is busy; in the remaining cases only the latch
    // has been taken.
    if (m_pRoomScreens->IsGuiLoaded()) {
        m_pRoomScreens->ShowMessageA("gm Kick");
    } else if (!m_pRoomScreens->IsLoadingBusy() && m_pHooks->IsModeActive(MODE_NORMAL)) {
        m_pHooks->ModeDisconnected(MODE_NORMAL, 0);
    }
}

void CGameClient::OnMSG_GM_TempNotice(const char16_t* text, uint32_t length, uint32_t first, uint32_t) {
    // The server's first value is the overlay priority here, where the other notices use fixed
    // ones.
    ShowNotice(text, int32_t(first), 7, 0, u"", length);
}

// ---- Peers ----

void CGameClient::OnPeersReady() {
    m_pRoomScreens->OnPeersReady();
}

void CGameClient::OnMSG_UdpLoginOK() {
    m_UdpReady = true;
}

void CGameClient::OnPeerPingReturn(uint32_t sequence, uint32_t userId) {
    PeerTiming(CFrameSync::TIMING_PING_RETURNED, sequence, userId);
}

void CGameClient::OnPeerPingSent(uint32_t sequence, uint32_t userId) {
    PeerTiming(CFrameSync::TIMING_PING_SENT, sequence, userId);
}

void CGameClient::OnPeerPing(uint32_t sequence, uint32_t userId) {
    PeerTiming(CFrameSync::TIMING_PING_RECEIVED, sequence, userId);
}

// The three ping handlers above differ only in the kind they pass. Outside peer lockstep, or
// without a frame sync, the timing is discarded.
void CGameClient::PeerTiming(int32_t kind, uint32_t sequence, uint32_t userId) {
    if (m_LockstepMode != LOCKSTEP_PEER) return;
    if (CFrameSync* sync = FrameSync()) sync->OnPeerTiming(kind, sequence, int32_t(userId));
}

void CGameClient::OnUdpLoginFailed() {
    m_UdpReady = false;
}
