#pragma once

// The network library's client: KOGClient owns the process-wide connection state and declares
// the handlers of the platform messages; KOGClientSample adds the room (a model it owns and its
// room handlers fill, Room()), room data and relayed lockstep frames, the shared random generator, the level
// table and the game's handlers. The game's client derives from KOGClientSample and is the only instance.
// The handlers are declared by family (one interface class each), and the lockstep frames and
// the random generator are parts of KOGClientSample of their own.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/KOGHandlerList.h"
#include "net/KOGNetData.h"
#include "net/KOGNetPort.h"
#include "net/KOGRoomModel.h"

// Room information record (built from the room information message).
struct KOGRoomInfo {
    char16_t name[33] = {};
    uint8_t firstByte = 0;
    uint16_t roomWord = 0;
    uint32_t secondByte = 0;
    const uint8_t* data = nullptr;
    uint32_t dataLength = 0;
};

// One entry of the relation list as handed to the handler.
struct KOGRelationEntry {
    uint8_t head[136] = {};  // character id, name, comment, the two flags, two bytes
    uint32_t statusLength = 0;
    const uint8_t* status = nullptr;  // null when the length is 0
};

// An item object record (144 bytes as received) and its item values.
struct KOGItemObjectRecord {
    static constexpr uint32_t kSize = 144;
    static constexpr uint32_t kValueCountOffset = 137;
    uint8_t bytes[kSize] = {};
    std::set<uint16_t> values;
};

struct KOGShopEntry {
    uint32_t itemId = 0;
    uint8_t first = 0;
    uint8_t second = 0;
};

struct KOGShopRecord {
    uint16_t shop = 0;
    uint8_t name[64] = {};
    uint8_t second[64] = {};
    uint8_t third[64] = {};
    std::map<uint32_t, KOGShopEntry> goods;
};

struct KOGPeer {
    uint32_t userId = 0;
    uint32_t route = 0;  // 0 unknown, 1 local address, 2 internet address, 3 through the server
    uint32_t phase = 0;
    uint64_t deadline = 0;
    KOGAddress local;
    KOGAddress internet;
    int32_t latency = -1;
    uint32_t sequence = 0;
    uint8_t udpCapable = 0;
};

// A command channel of the game: records of its type are handed to it frame by frame.
class KOGRoomDataHandler {
public:
    explicit KOGRoomDataHandler(uint8_t type) : m_nType(type) {}
    virtual ~KOGRoomDataHandler() = default;
    virtual void OnRecord(uint32_t slot, const uint8_t* data, uint32_t length) = 0;
    uint8_t m_nType;
};

// The handler interfaces, one per family of messages (net/KOGHandlerList.h). The library calls
// one handler of its client for each message it reads; KOGClient is the first six families,
// KOGClientSample adds the other six. Nothing is destroyed through an interface.
#define KOG_DECLARE_PURE(kind, name, params, args) virtual void name params = 0;

class KOGLogonHandlers {
public:
    KOG_LOGON_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGLogonHandlers() = default;
};

class KOGLobbyHandlers {
public:
    KOG_LOBBY_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGLobbyHandlers() = default;
};

class KOGShopHandlers {
public:
    KOG_SHOP_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGShopHandlers() = default;
};

class KOGSocialHandlers {
public:
    KOG_SOCIAL_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGSocialHandlers() = default;
};

class KOGPeerHandlers {
public:
    KOG_PEER_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGPeerHandlers() = default;
};

class KOGGmHandlers {
public:
    KOG_GM_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGGmHandlers() = default;
};

class KOGPlayerHandlers {
public:
    KOG_PLAYER_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGPlayerHandlers() = default;
};

class KOGItemHandlers {
public:
    KOG_ITEM_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGItemHandlers() = default;
};

class KOGMatchHandlers {
public:
    KOG_MATCH_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGMatchHandlers() = default;
};

class KOGQuestHandlers {
public:
    KOG_QUEST_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGQuestHandlers() = default;
};

class KOGClubHandlers {
public:
    KOG_CLUB_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGClubHandlers() = default;
};

class KOGGmGameHandlers {
public:
    KOG_GM_GAME_HANDLERS(KOG_DECLARE_PURE)

protected:
    ~KOGGmGameHandlers() = default;
};
#undef KOG_DECLARE_PURE

// The state of the game's one connection to its server, kept for the process rather than in
// the game's context: the network core hands each message it reads to the dispatcher with no
// client of its own, so the dispatcher finds the client through Instance(). The client made last
// owns the connection (its core, session, peers and timers), and freeing it starts the next one
// disconnected; a client made earlier and freed later leaves the connection alone.
struct KOGClientState {
    class KOGClient* ClientInstance = nullptr;
    KOGNetPort* NetCore = nullptr;
    std::unique_ptr<KOGNetPort> OwnedCore;
    uint32_t OwnUserId = 0;
    std::string ServerHost;
    uint16_t ServerPort = 0;
    uint16_t ClientVersion = 0;
    uint16_t ClientSubVersion = 0;
    std::u16string Account, Password, LoginText;
    uint8_t LoginFlag = 0;
    uint8_t Connected = 0;
    uint8_t RelayMode = 0;
    uint32_t RelayRequestSent = 0;
    std::string SavedFrontHost;
    uint16_t SavedFrontPort = 0;
    uint16_t LobbyNumber = 0;
    uint8_t UdpEnabled = 0;
    uint32_t P2PState = 0;
    KOGAddress ServerUdpAddress;
    std::map<uint32_t, KOGPeer> PeerMap;
    uint64_t ServerTimeBase = 0, HelloCounter = 0;
    uint64_t CounterFrequency = 0;
    uint64_t LastPingCounter = 0, TickCounter = 0, PingSentCounter = 0;
    uint32_t ServerPingMs = 65535;
    uint32_t UdpLoginTries = 0;
    uint64_t NextUdpLogin = 0, NextKeepAlive = 0;
    static constexpr uint16_t LocalUdpPort = 1977;
    // The port the UDP endpoint opens: LocalUdpPort unless the environment's ORVO_UDP_PORT names
    // another (0: any free port), so that several clients can share one machine.
    static uint16_t ChosenLocalUdpPort();
    static constexpr uint16_t ServerPingInterval = 5;
};

class KOGClient : public KOGLogonHandlers,
                  public KOGLobbyHandlers,
                  public KOGShopHandlers,
                  public KOGSocialHandlers,
                  public KOGPeerHandlers,
                  public KOGGmHandlers {
public:
    // `core` is the network core port; null takes the game's port over the network core.
    explicit KOGClient(KOGNetPort* core = nullptr);
    virtual ~KOGClient();
    KOGClient(const KOGClient&) = delete;
    KOGClient& operator=(const KOGClient&) = delete;

    static KOGClient* Instance();
    static KOGClientState& State();

    uint32_t GetUserID() const;
    void SetUserID(uint32_t id);
    bool GetServerTime(uint64_t* serverTime, uint64_t* counter) const;
    std::u16string GetAccount() const;
    std::u16string GetPassword() const;
    std::u16string GetLoginText() const;
    uint8_t GetLoginFlag() const;
    KOGGameChannelInfo* GetChannelInfo() const { return &KOGChannelInfo(); }
    KOGGameLobbyRoomInfo* GetLobbyRoomInfo() const { return &KOGLobbyRoomInfo(); }
    KOGLobbyWaitRoomPageInfo* GetWaitRoomPage() const { return &KOGWaitRoomPage(); }
    KOGGameLobbyPlayerInfoList* GetLobbyPlayers() const { return &KOGLobbyPlayers(); }
    KOGGameRoomPlayerList* GetRoomPlayers() const { return &KOGRoomPlayers(); }

    // Requests of the log-on, lobby, room and character traffic.
    void SendGetChannelInfo();
    void SendEnterLobby(uint16_t lobby);
    void SendCreateRoom(const char16_t* name, const char16_t* password, int userLimit,
                        const uint8_t* roomData, uint32_t roomDataLength);
    void SendJoinRoom(uint16_t room, const char16_t* password);
    void SendJoinInvitedRoom(uint16_t room);
    void SendQuickJoin(uint16_t mode);
    void KickOut(uint32_t userId);
    void SendRoomData(const uint8_t* records, uint32_t length);
    void SendPing();
    void SdMSG_GetAccountData();
    void SendGetCharacterData(uint32_t charId);
    void SendGetCharacterItems(uint32_t charId);
    void SendGetShopInfo(uint16_t shop);
    void SendCreateCharacter(const uint8_t* data, uint32_t length);
    void SendDeleteCharacter(uint32_t charId);
    void SendSelectCharacter(uint32_t charId);
    void SendGetRoomPage(uint8_t page, uint8_t filter, uint8_t third);
    void SendWaitPoll();
    void SendGetCharIdByName(const char16_t* name);
    void SendRoomInvite(uint32_t target, uint32_t word, uint32_t room, const uint8_t* text,
                        uint16_t textLength);

    // Chat, friends, mail and notices.
    void SendChatToPlayers(uint16_t count, const uint32_t* userIds, const uint8_t* text, uint8_t textLength,
                           uint8_t kind);
    void SendChatShout(uint16_t word, const uint8_t* text, uint8_t textLength);
    void SendChatClub(uint32_t club, const uint8_t* text, uint8_t textLength);
    void SendChatLobby(uint16_t word, const uint8_t* text, uint8_t textLength);
    void SendChatWhisper(const char16_t* name, const uint8_t* text, uint8_t textLength, uint8_t kind);
    void SendLobbyHello();
    void SendGetNotice(uint16_t index);
    void SendAddFriend(uint32_t charId);
    void SendAddFriendByName(const char16_t* name);
    void SendDeleteFriend(uint32_t charId);
    void SendAddEnemy(uint32_t charId);
    void SendAddEnemyByName(const char16_t* name);
    void SendDeleteEnemy(uint32_t charId);
    void SendChangeFriendComment(uint32_t charId, const char16_t* comment);
    void SendChangeEnemyComment(uint32_t charId, const char16_t* comment);
    void SendGetMailList(uint32_t value);
    void SendMail(uint32_t recipient, uint32_t word, const char16_t* subject, const char16_t* text);
    void SendReadMail(uint32_t mailId);
    void SendGmMail(const char16_t* subject, const char16_t* text);
    void SendDeleteMail(uint32_t mailId);
    void SendCheckMailLimit(uint32_t recipient);

    // Peer transport.
    void BeginPeerConnect();
    void SendToPeer(uint32_t userId, const uint8_t* data, uint32_t length);
    void SendToAllPeers(const uint8_t* data, uint32_t length, uint32_t repeat);
    int32_t GetPeerLatency(uint32_t userId) const;
    void PeerStep(uint64_t now, uint64_t frequency);
    void ClearPeers();

protected:
    // Builds a request body from its layout and queues it on the TCP connection.
    void QueueRequest(uint16_t id, const std::vector<uint8_t>& body);
};

// The client's part in the lockstep match: the frames batched to send and received to run,
// and the pacing that decides how many steps a frame runs (the room's frame functions of
// KOGClientSample work on it). Members in the order the client keeps them.
struct KOGLockstepFrames {
    std::vector<uint8_t> m_FrameBatch;
    DataQue m_IncomingFrames;
    DataQue m_PlayerFrames[6];
    uint32_t m_nQueuedFrames[6] = {};
    uint8_t m_bBatchDirty = 0;
    uint8_t m_bFrameMode = 0;
    uint32_t m_nPackageFrames[6] = {};
    uint32_t m_nUnpackFrames[6] = {};
    uint32_t m_nBatchThreshold = 1;
    uint32_t m_nFramesPerPackage = 3;
    int32_t m_nFrameCounter = 0;
    int32_t m_nLastMarkedFrame = -1;
    uint32_t m_nMostFramesAdded = 0;
    uint32_t m_nMarkersInBatch = 0;
    uint32_t m_nBacklog = 0;
    uint32_t m_nRunThreshold = 0;
    uint32_t m_nStepsThisFrame = 0;
    uint32_t m_nServerPing = 999;
    uint32_t m_nQuickLevel = 0;
    uint32_t m_nIdleFrames = 0;
    uint32_t m_nDelayEstimate = 0;
    float m_fDelayRate = 0.7f;
    uint8_t m_bPeerToPeer = 0;
};

// The random generator the peers of a match share: the C run time's rand range (0 to 32767)
// from the seed the match starts with, so every peer draws the same numbers.
struct KOGSharedRandom {
    int32_t Random();
    float RandomUnit();
    void SaveRandomSeed() { m_nSavedSeed = m_nRandomSeed; }
    void RestoreRandomSeed() { m_nRandomSeed = m_nSavedSeed; }
    uint32_t m_nRandomSeed = 0;
    uint32_t m_nSavedSeed = 0;
};

class KOGClientSample : public KOGClient,
                        public KOGPlayerHandlers,
                        public KOGItemHandlers,
                        public KOGMatchHandlers,
                        public KOGQuestHandlers,
                        public KOGClubHandlers,
                        public KOGGmGameHandlers,
                        public KOGLockstepFrames,
                        public KOGSharedRandom {
public:
    explicit KOGClientSample(KOGNetPort* core = nullptr);
    ~KOGClientSample() override;

    // Handlers the library itself implements.
    void OnMSG_Room_PlayerJoined(KOGPlayerInfo* player) override;
    void OnMSG_Room_PlayerLeft(uint32_t slot) override;
    void OnMSG_Room_PlayerUpdated(uint32_t slot, KOGPlayerInfo* player) override;
    void OnMSG_Room_MasterUpdate(uint32_t slot) override;
    void OnMSG_Room_PlayerList(KOGGameRoomPlayerList* list) override;
    void OnMSG_Room_JoinOK(uint32_t room) override;
    void OnRoomData(const uint8_t* record, uint32_t length) override;
    void OnMSG_Lobby_UserData(const uint8_t*, uint32_t) override {}
    void OnMSG_Channel_UserData(const uint8_t*, uint32_t) override {}
    void OnMSG_CharacterItemList(uint32_t charId, uint32_t count, const uint8_t* records,
                                 uint32_t flag) override;
    void OnMSG_ShopInfo(uint32_t shop, const uint8_t* block, uint32_t flag) override;
    void OnServerPing(uint32_t milliseconds) override { m_nServerPing = milliseconds; }

#define KOG_DECLARE_SAMPLE(kind, name, params, args) KOG_DECLARE_SAMPLE_##kind(name, params)
#define KOG_DECLARE_SAMPLE_P(name, params)
#define KOG_DECLARE_SAMPLE_S(name, params) void name params override;
    KOG_SAMPLE_HANDLERS(KOG_DECLARE_SAMPLE)
#undef KOG_DECLARE_SAMPLE_S
#undef KOG_DECLARE_SAMPLE_P
#undef KOG_DECLARE_SAMPLE

    // Connection.
    bool SetServer(const char* host, uint16_t port, uint16_t subVersion, uint32_t framesPerPackage,
                   uint32_t quickLevel, float delayRate);
    void Login(const char16_t* account, const char16_t* password, const char16_t* text, uint8_t flag);
    void Disconnect();
    void UpdateFrame();
    // Waits up to `milliseconds` for an answer the next UpdateFrame would receive; true when
    // one is there (false at once without a connection or endpoint).
    bool WaitForTraffic(int milliseconds);
    // Whether the TCP connection to the server (the log-on server, then the front end) is made
    // and not lost since.
    bool IsTcpConnected() const;
    void ExitRoom();
    void ExitLobby();
    void CreateRoom(const char16_t* name, const char16_t* password, int userLimit, uint16_t map,
                    uint16_t modeIndex);

    // Level table.
    uint16_t GetLevel(uint32_t points) const;
    void GetLevelRange(uint16_t level, uint32_t* low, uint32_t* high) const;
    static std::vector<uint32_t>& LevelTable();

    // The room the client sits in, as the room handlers keep it.
    KOGRoomModel& Room() {
        return m_Room;
    }
    const KOGRoomModel& Room() const {
        return m_Room;
    }
    void KickOutSlot(uint32_t slot);

    // The player value updates (body of the update messages, by id).
    void OnPlayerValueUpdate(uint16_t id, const uint8_t* body, uint32_t length);

    // Room data and relayed frames.
    void AppendRoomData(uint8_t type, const uint8_t* data, uint8_t length);
    void SendRoomName(const char16_t* name);
    void SendRoomPassword(const char16_t* password);
    void SendRoomMode(uint8_t mode);
    void SendRoomMap(const uint16_t* mapAndMode);
    void SendSlotChange(uint8_t slot);
    void SendPlayerStatEvent(const uint8_t* record12);
    void SendPlayerStatEventFlagged(const uint8_t* record12);
    void SendLoadingState(uint32_t first, uint32_t second);
    void SendMatchReady();
    bool RequestSeat(int32_t position, int32_t roomMode);
    void SendReady();
    void SendCancelReady();
    void SendPosition(uint32_t value);
    static void RegisterRoomDataHandler(KOGRoomDataHandler* handler);
    static KOGRoomDataHandler* GetRoomDataHandler(uint8_t type);
    void ResetFrameSync();
    void MarkFrame();
    void SendBatchIfDue();
    uint32_t UnpackFramePackages();
    void PushPlayerRecords(uint32_t player, const uint8_t* bytes, uint32_t length);
    void PopPlayerFrame(DataQue& out, uint32_t player);
    void DispatchFrame();

    // Items and shop.
    void SendBuyItem(uint32_t item, uint32_t entry, uint16_t slot, uint8_t kind, uint16_t extra);
    void SendDropItem(uint32_t object);
    void SendEquipItem(uint16_t position, uint32_t object);
    void SendUnloadItem(uint16_t position, uint16_t slot);
    void SendOpenPackage(uint32_t object);
    void SendMoveItem(uint32_t object, uint16_t slot);
    void SendSeparateItem(uint32_t object, uint16_t slot, uint16_t count);
    void SendStackUpItem(uint32_t object, uint32_t other);
    void SendFixItem(uint32_t object, uint8_t kind, uint32_t value, uint16_t extra);
    void SendUseItem(uint32_t object);
    void SendUseItemToChar(uint32_t target, uint32_t object);
    void SendSeparateSetItem(uint32_t setObject, const uint32_t* parts12);
    void SendCombineSetItem(uint32_t setIndex, uint32_t value, const uint32_t* parts12);
    void SendBoxConfirm(uint32_t value);
    void SendGetSelfBalance(uint32_t charId);
    void SendChatWithItem(uint32_t charId, const uint8_t* text, uint8_t textLength);

    // Player data, missions, quests, lobby events and computer players.
    void SendCheckNewName(const char16_t* name);
    void SendChangeSelfComment(uint32_t charId, const char16_t* comment);
    void SendTrainAttribute(uint32_t charId, uint16_t attribute);
    void SendPlayerState(uint16_t state);
    void SendGetPlayerPage(uint8_t page);
    void SendGetPlayerData(uint32_t userId, uint32_t value);
    void SendSelectCharacterData(uint32_t charId, const uint8_t* data, uint32_t length);
    void SendChangeFriendMode(uint32_t charId, uint32_t bits);
    void SendGetOnlinePlayerData(uint32_t userId);
    void SendGetMissionRecord(uint32_t value);
    void SendMatchObjectList(uint32_t value, uint32_t count, const uint32_t* ids);
    void SendGetMissionResult(uint32_t mission);
    void SendMissionEnd(uint32_t charId, uint32_t mission, uint32_t value, uint32_t extra);
    void SendGetQuestRecord(uint32_t charId);
    void SendQuestClear(uint32_t charId, uint32_t quest, uint32_t extra);
    void SendQuestStart(uint32_t charId, uint32_t quest);
    void SendQuestFail(uint32_t charId, uint32_t quest, uint32_t extra);
    void SendQuestQuit(uint32_t charId, uint32_t quest, uint32_t extra);
    void SendGetLobbyEvent(uint16_t word);
    void SendGetLobbyEventRule(uint16_t word);
    void SendAIOperation(uint32_t roomValue, uint32_t aiId, uint16_t position, uint16_t operation);
    void SendGetVugeList();

    // Clubs.
    void SendGuildCreate(uint32_t value, const uint8_t* record164, const char16_t* explanation);
    void SendGuildJoinRequest(uint32_t club, const char16_t* message);
    void SendGuildCancelRequest(uint32_t club);
    void SendGuildJoinAnswer(uint32_t a, uint32_t b, uint32_t c, bool accept);
    void SendGuildAddMember(uint32_t club, const char16_t* name);
    void SendGuildInviteAccept(uint32_t a, uint32_t b);
    void SendGuildInviteRefuse(uint32_t a, uint32_t b);
    void SendGuildExit(uint32_t club);
    void SendGuildRemoveMember(uint32_t club, uint32_t charId);
    void SendGuildInviteByName(uint32_t club, const char16_t* name);
    void SendGuildErase(uint32_t club);
    void SendGuildCancelErase(uint32_t club);
    void SendGuildChangeMemberRank(uint32_t club, const char16_t* name, uint16_t rank);
    void SendGetGuildSummary(uint32_t club);
    void SendGetGuildDetail(uint32_t club);
    void SendGuildBbsMessage(uint32_t club, uint8_t kind, const char16_t* text, uint32_t messageId);
    void SendGuildSetPower(uint32_t club, uint8_t index, uint32_t value);
    void SendGuildChangeSettings(uint32_t club, uint32_t changedBits, const uint8_t* settings8);
    void SendGuildChangeInfo(uint32_t club, uint32_t value, const char16_t* explanation);
    void SendGuildBuyBonus(uint32_t club, uint32_t mask, const uint32_t* levels2);
    void SendGuildRankUp(uint32_t club, uint16_t count, const uint32_t* ids);
    void SendGuildOption(uint8_t flag);
    void SendGetGuildCommandList();
    void SendGetGuildMemberList(uint32_t club);
    void SendGetGuildList();
    void SendGetGuildInfo(uint32_t club);

private:
    void RelayedFrameStep();
    void ApplySeatTable(const uint8_t* entries);
    void StartMatch(const uint8_t* record);
    void NetworkTick();
    // One room data record sent on its own (not batched with a frame).
    void SendRoomRecord(uint8_t type, const uint8_t* data, uint8_t length);
    KOGRoomModel m_Room;
    DataQue m_WorkFrame;
    std::vector<uint8_t> m_RecordBuffer;
};

// Index of a game mode code in the mode table; 22 when the code is not there.
uint32_t GetGameModeIndex(uint16_t code);
// The game mode code at an index of the mode table; 0 for an index outside it.
uint16_t GetGameModeCode(uint32_t index);
