#pragma once

// The game's network client: the one object through which every message of the game servers
// and of the peers of a room reaches the game. It derives from the network library's client,
// which reads each message and calls a handler. The handlers of the item replies and of the
// social family are in receivers it owns and registers where the handlers are dispatched
// (GameClientHandlers.h, GameClientItems.h, GameClientSocial.h). This class keeps the session:
// the log-on, lobby and room handlers and the lockstep mode of a match; it drives the
// server-relayed lockstep through the library's frame callbacks, starts and ends the
// peer-to-peer frame exchange, steps the scene and the match tasks once per frame, gives the
// server's clock and reports a lost connection once per process.
//
// The screens, the loading state, the single room, the match modes and the game system are
// reached through CGameClientHooks, which the game installs; until it does, the built-in hooks
// do nothing (and report no active mode). Every operation runs on the main thread.
//
// The library's frame and connection callbacks under their names here:
//   OnFrameStep (frames available or not), OnFrameUpdate (the scene step),
//   OnFrameSpeedUp / OnFrameSlowDown / OnFrameNormalSpeed (behind, ahead, steady),
//   OnConnectionClosed (status 2), OnConnectionBroken (status 4), OnConnectFailed (status 3),
//   OnConnectionSilent (status 5: the server stayed silent past the answer bound).
// A lost connection's kind (m_DisconnectKind): 0 closed, 1 a rejected message, 2 a silent
// server; each is told in its own words (texts 230, 231, 234).

#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lockstep/FrameSync.h"
#include "net/KOGClient.h"
#include "net/KOGItemAccess.h"
#include "state/GameContext.h"
#include "system/ClientScreens.h"
#include "system/GameClientHandlers.h"
#include "system/GameClientItems.h"
#include "system/GameClientSocial.h"
#include "system/GameScreens.h"

class CAccountChar;
class CDeferredEventTask;
class CItemObject;
class CMatchTask;
class CGameClient;

// An object run once with the client: the frame observer at the start of every relayed frame,
// the transition observer once when frames stall or resume.
class CClientObserver {
public:
    virtual ~CClientObserver() = default;
    virtual void OnClient(CGameClient* client) = 0;
};

// What the client calls of the rest of the game. Mode operations name the mode by its type
// (1 normal game, 2 practice, 3 mission, 4 quest).
class CGameClientHooks {
public:
    virtual ~CGameClientHooks() = default;
    // Room screens and the single room.
    virtual bool IsGuiLoaded() { return false; }
    virtual void RoomGameInit(uint32_t) {}
    virtual bool IsSingleRoomActive() { return false; }
    virtual void SingleRoomGameInit(uint32_t) {}
    virtual void SingleRoomRequestLeave() {}
    // Loading state.
    virtual void LoadingLockstepStart() {}
    virtual void LoadingPlayerLoaded(uint8_t) {}
    // Match modes.
    virtual bool IsModeActive(int32_t) { return false; }
    virtual int32_t GetModeMatchState(int32_t) { return 0; }
    virtual void ModeMatchResult(int32_t, const uint8_t*) {}
    virtual void ModeFramesResumed(int32_t) {}
    virtual void ModeFramesStalled(int32_t) {}
    virtual void ModeDisconnected(int32_t, int32_t) {}
    virtual void ModeDispatchRecordedCommands(int32_t) {}
    // Game system: the frame event, the current scene, the logic frame rate.
    virtual void PostFrameEvent(bool) {}
    virtual void UpdateCurrentScene(float) {}
    // A logic frame of the scene and the match tasks was stepped (the match prints its frame
    // hash here).
    virtual void LogicFrameStepped(const CGameClient&, int32_t /*frameIndex*/) {}
    virtual void RaiseLogicRate() {}
    virtual void LowerLogicRate() {}
    virtual void ResetLogicRate() {}
    // Replay playback: true when the stepper stepped the scene itself.
    virtual bool StepReplay() { return false; }
    // Windows and dialogs.
    virtual void SetWindowTitle(const std::string&) {}
    virtual void ShowMessageLocked(uint32_t) {}
    virtual void PostLoginResult(int32_t, int32_t, int32_t) {}
    // The program's four file-version numbers (major, minor, build, revision).
    virtual void GetFileVersion(int32_t version[4]) {
        for (int i = 0; i < 4; ++i) version[i] = 0;
    }
    // The deferred-event task to the kernel scheduler (true when scheduled), and off again.
    virtual bool ScheduleDeferredEvents() { return false; }
    virtual void TerminateDeferredEvents() {}
};

class CGameClientInterface {
public:
    virtual ~CGameClientInterface() = default;
};

class CGameClient : public CGameClientHandlers, public KOGItemAccess, public CGameClientInterface {
public:
    enum ELockstepMode : int32_t { LOCKSTEP_NONE = 0, LOCKSTEP_RELAYED = 1, LOCKSTEP_PEER = 2 };

    // `core` as for the library's client; `frameSync` null takes FRAMESYNC at each use.
    explicit CGameClient(KOGNetPort* core = nullptr, CFrameSync* frameSync = nullptr);
    ~CGameClient() override;

    // Installs hooks (null restores the built-in ones); the caller keeps them alive.
    void SetHooks(CGameClientHooks* hooks);
    CGameClientHooks& Hooks() const { return *m_pHooks; }
    CFrameSync* FrameSync() const { return m_pFrameSync ? m_pFrameSync : FRAMESYNC; }
    // The exchange this client drives (null: FRAMESYNC at each use).
    void SetFrameSync(CFrameSync* frameSync) { m_pFrameSync = frameSync; }
    // The exchange's view of this client: identity in the room and the scene step.
    CFrameSyncHost* FrameSyncHost() { return &m_FrameSyncHost; }
    // The transport over this client's peer messages.
    CFrameTransport* PeerTransport() { return &m_PeerTransport; }

    void StartDeferredEvents();
    CDeferredEventTask* DeferredEvents() const { return m_DeferredEvents.get(); }
    // The item screens the item handlers and the deferred events reach (null: none).
    void SetItemScreens(CItemScreens* screens);
    CItemScreens& ItemScreens() const { return *m_pItemScreens; }
    // The receiver of the item and inventory replies (and of the shops the server told of).
    CClientItemReceiver& Items() { return m_ItemReceiver; }
    // The room and social screen families (null: none; the caller keeps them alive).
    void SetRoomScreens(CRoomScreens* screens);
    void SetSocialScreens(CSocialScreens* screens);
    // The match chat's output: a line an actor says (a coach's tip, a scripted talk, an emote)
    // under its name, with its chat type and its sender (0: no user).
    void ShowChatOutput(const char16_t* name, const char16_t* text, uint32_t length, int32_t type,
                        int32_t sender);
    // The quest match is over: its result goes to the server when its timing is plausible.
    void SendQuestResult(uint32_t a, uint32_t b, uint32_t c);
    // Takes the task (null: nothing).
    void AddMatchTask(CMatchTask* task);
    CMatchTask* FindMatchTask(const char* name) const;
    void StepMatchTasks(bool logicFrame);
    void RemoveAllMatchTasks();
    size_t MatchTaskCount() const { return m_MatchTasks.size(); }
    // Seconds of the server's clock (the local clock without a synchronisation).
    int64_t GetServerTime() const;
    // The mode type of SYSTEMINFO (0 without one).
    static int32_t CurrentModeType();

    // KOGItemAccess: the item object (a CItemObject) of an id in the selected character's
    // inventory, or null.
    void* FindItemObject(uint32_t objectId) override;
    void ReportError(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void ObjectChanged(uint32_t) override {}

    // Log-on, lobby, room, chat, notices, game masters and the peers of a room.
    void OnMSG_Login_OnlineTime(uint32_t seconds) override;
    void OnMSG_Login_OK() override;
    void OnMSG_Login_Failed(uint32_t reason) override;
    void OnMSG_Login_WaitStart(int32_t count) override;
    void OnMSG_Login_WaitCountUpdate(int32_t count) override;
    void OnMSG_ConnectFailed(uint32_t error) override;
    void OnRecvVugeList(uint32_t count) override;
    void OnMSG_Channel_InfoUpdateOK(KOGGameChannelInfo* info) override;
    void OnMSG_Room_JoinFailed(uint32_t value, uint32_t reason) override;
    void OnMSG_Room_ExitOK(uint32_t room) override;
    void OnMSG_Room_KickOut(uint32_t room) override;
    void OnMSG_Room_Invite(uint32_t charId, uint32_t second, const char16_t* name, uint32_t lobbyWord,
                           uint32_t fourth, const uint8_t* record, uint32_t fifth) override;
    void OnMSG_Chat_NameError(const char16_t* name) override;
    void OnMSG_Room_DataInfo(const KOGRoomInfo* info) override;
    void OnMSG_Room_ErrorExit() override;
    void OnMSG_Lobby_ErrorExit() override;
    void OnGameRoomSelfJoinOK(uint32_t slot) override;
    void OnGameSeatChange(uint32_t seat) override;
    void OnGamePlayerLeaveRoom(uint32_t slot) override;
    void OnGamePlayerAfterJoinRoom(uint32_t slot) override;
    void OnGamePlayerUpdated(uint32_t slot) override;
    void OnGameRoomMasterChange(uint32_t slot) override;
    void OnMSG_Chat_Msg(int32_t sender, const char16_t* name, const char16_t* text, uint32_t second,
                        uint32_t kind) override;
    void OnMSG_Chat_GMMsg(int32_t sender, const char16_t* name, const char16_t* text, uint32_t second,
                          uint32_t kind) override;
    void OnMSG_Chat_SysMsg(const char16_t* name, const char16_t* text, uint32_t second,
                           uint32_t kind) override;
    void OnMSG_Chat_MsgLobby(uint32_t lobby, uint32_t sender, const char16_t* name, const char16_t* text,
                             uint32_t kind) override;
    void OnMSG_Chat_MsgLobbyWithoutRoom(uint32_t lobby, uint32_t sender, const char16_t* name,
                                        const char16_t* text, uint32_t kind) override;
    void OnMSG_Chat_MsgGuild(uint32_t club, uint32_t sender, uint32_t kind, const char16_t* name,
                             const char16_t* text, uint32_t second) override;
    void OnMSG_Notice(uint32_t count, uint32_t value, const char16_t* text, uint32_t length, uint32_t first,
                      uint32_t second) override;
    void OnMSG_GM_ChatDisable(uint32_t charId, uint32_t scope, uint32_t length) override;
    void OnMSG_GM_ChatEnable(uint32_t charId, uint32_t scope) override;
    void OnMSG_GM_Kick() override;
    void OnMSG_GM_TempNotice(const char16_t* text, uint32_t length, uint32_t first, uint32_t second) override;
    void OnPeersReady() override;
    void OnMSG_UdpLoginOK() override;
    void OnUdpLoginFailed() override;
    void OnMSG_Lobby_EnterOK() override;
    void OnMSG_Lobby_EnterFailed(uint32_t reason) override;
    void OnMSG_Lobby_ExitOK() override;
    void OnMSG_Lobby_RoomPage(KOGLobbyWaitRoomPageInfo* page) override;
    void OnGameLobbyStarRateUpdate(uint32_t lobby, uint32_t rate) override;
    void OnGameLobbyEventRoomData(uint32_t lobby, const uint8_t* data) override;
    void OnGameLobbyEventLobbyInfo(uint32_t lobby, const char16_t* text) override;
    void OnGameLobbyEventRule(uint32_t lobby, const char16_t* text) override;
    void OnGameLobbyEventJoinRule(uint32_t lobby, const char16_t* text) override;
    void OnMSG_Room_NameUpdate(uint32_t room, const char16_t* name) override;
    void OnMSG_Room_PasswordUpdate(uint32_t room, uint32_t flag) override;
    void OnMSG_Room_RoomDataUpdate(uint32_t room, uint32_t length, const uint8_t* data) override;
    void OnMSG_Room_UserLimitUpdate(uint32_t room, uint32_t limit) override;
    void OnAIInfo(uint32_t count, uint32_t value, const uint8_t* records) override;
    void OnAIJoin(const uint8_t* record) override;
    void OnAILeft(uint32_t aiId) override;
    void OnAIUpdate(const uint8_t* record) override;
    void OnAIOperError(uint32_t operation, uint32_t code) override;
    // The peer pings' timing, for the frame exchange of a peer-to-peer match.
    void OnPeerPingReturn(uint32_t sequence, uint32_t userId) override;
    void OnPeerPingSent(uint32_t sequence, uint32_t userId) override;
    void OnPeerPing(uint32_t sequence, uint32_t userId) override;

    // Lockstep and connection callbacks of the library.
    void OnConnectionClosed() override;
    void OnConnectionBroken() override;
    void OnConnectionSilent() override;
    void OnConnectFailed() override;
    void OnRecvPeerData(uint32_t sender, const uint8_t* data, uint32_t length, uint32_t zero) override;
    void OnGameInit(uint32_t value) override;
    void OnGameStart(uint32_t peerToPeer) override;
    void OnGameEnd(const uint8_t* data) override;
    void OnGameNotify(int32_t value) override;
    void OnFrameBegin() override;
    void OnFrameStep(bool available) override;
    void OnFrameUpdate() override;
    void OnFrameEnd() override {}
    void OnFrameSpeedUp() override;
    void OnFrameSlowDown() override;
    void OnFrameNormalSpeed() override;

    int32_t m_LockstepMode;
    bool m_UdpReady;
    bool m_KickedOut;
    bool m_PlayerLeftInMatch;
    int32_t m_LeftSlot;
    bool m_LockstepStarted;
    bool m_Disconnected;
    int32_t m_DisconnectKind;
    bool m_RoomExitAcknowledged;
    CClientObserver* m_FrameObserver;
    CClientObserver* m_TransitionObserver;
    bool m_LogicFrameAvailable;
    // Whether the scene update running now is a match frame (the actors step only then): the
    // scene step sets it from m_LogicFrameAvailable, the replay stepper from its own advance.
    bool m_SceneFrameSteps = true;
    std::list<std::unique_ptr<CMatchTask>> m_MatchTasks;
    uint32_t m_PendingRequests;
    int32_t m_FrameIndex;
    int32_t m_AccountDataRequests;
    bool m_CharacterDataReceived;
    bool m_GameRunning;
    bool m_LoginFailureReported;
    bool m_WaitStarted;
    bool m_QuestRecordReceived;
    bool m_GameInitDone;
    int32_t m_OnlineTime;
    bool m_DeferredEventsScheduled;

private:
    class CHost final : public CFrameSyncHost {
    public:
        explicit CHost(CGameClient& client) : m_Client(client) {}
        int32_t GetUserID() override { return int32_t(m_Client.KOGClient::GetUserID()); }
        int32_t GetOwnSeat() override { return m_Client.Room().GetOwnSeat(); }
        int32_t GetOwnSlot() override { return m_Client.Room().m_nOwnSlot; }
        void UpdateScene() override { m_Client.OnFrameUpdate(); }

    private:
        CGameClient& m_Client;
    };
    class CTransport final : public CFrameTransport {
    public:
        explicit CTransport(CGameClient& client) : m_Client(client) {}
        void SendToPeer(int32_t userId, const uint8_t* data, uint32_t length) override {
            m_Client.KOGClient::SendToPeer(uint32_t(userId), data, length);
        }
        void SendToAllPeers(const uint8_t* data, uint32_t length, uint32_t repeat) override {
            m_Client.KOGClient::SendToAllPeers(data, length, repeat);
        }

    private:
        CGameClient& m_Client;
    };

    friend class CClientItemReceiver;
    friend class CClientSocialReceiver;

    // Calls one screen of a family with the values in order.
    void TellRoom(EClientScreen screen, EScreenOperation operation, std::vector<CScreenValue> values);
    // A notice of the game masters, the system or the server: the overlay's line (texts of
    // more than two characters, without line breaks) and the chat panel's line of a kind (none
    // for a kind below 0).
    void ShowNotice(const char16_t* text, int32_t priority, int32_t chatKind, int32_t sender,
                    const char16_t* name, uint32_t length);
    void AddChatLine(int32_t sender, const char16_t* name, const char16_t* text, uint32_t length,
                     int32_t kind, uint32_t tag);
    // The server's fixed notices come round again and again on the ticker; the chat tells each
    // one once.
    std::set<std::u16string> m_NoticesInChat;
    // Takes the once-per-process latch of the connection-loss reports; false when it was taken.
    static bool TakeConnectionLossLatch();

    // Reports a lost connection to the mode (`kind` 0 closed, 1 broken) or the login dialog.
    void ReportConnectionLoss(int32_t kind, int32_t loginCode);
    // Hands a peer ping's timing to the frame exchange in peer-to-peer lockstep; else nothing.
    void PeerTiming(int32_t kind, uint32_t sequence, uint32_t userId);

    std::unique_ptr<CDeferredEventTask> m_DeferredEvents;
    CItemScreens* m_pItemScreens;
    CRoomScreens* m_pRoomScreens;
    CSocialScreens* m_pSocialScreens;
    CGameClientHooks* m_pHooks;
    CFrameSync* m_pFrameSync;
    CHost m_FrameSyncHost;
    CTransport m_PeerTransport;
    // The receivers of the handler families.
    CClientItemReceiver m_ItemReceiver;
    CClientSocialReceiver m_SocialReceiver;
    CGameEntry m_ContextEntry;
};

// `GAMECLIENT` (a member of the game's context, state/GameContext.h) is the game's network client; null
// while none exists. SCENESTEPTRACE, the context's too, turns on the scene step's trace line.

// The fatal-error box "Fatal Error [ File:%s, Line:%d ]" with a source file and line, then the
// program ends (through the platform's fatal-error handler, which a test may replace).
[[noreturn]] void GameFatalError(const char* file, int line);

// The login dialog's result code for a server's log-on refusal reason.
int32_t GameClient_LoginDialogCode(uint32_t reason);
// The window title from its text (text 216, "Vant %d.%d.%d.%d%s"): the four version numbers
// and the suffix put in without a printf.
std::string GameClient_FormatTitle(const std::string& text, const int32_t version[4], const char* suffix);
