#pragma once

// The peer-to-peer lockstep frame exchange of a match. Every peer cuts its own input into
// numbered frames at a steady pace (29 frames a second, adjusted once a second), sends them to
// every other peer and keeps every player's frames in a ring of 100 slots per player. The main
// thread simulates frame N only when every player's frame N is there: it hands each player's
// commands of that frame to the registered command handlers, player by player, and then calls
// the host's scene step. Missing frames are asked for again from the peer that owes them.
//
// The exchange talks to its peers only through the transport it is given and reads time only
// from the clock it is given, so several peers can run in one process. With "ThreadMode" of
// section "Communicate" of the settings file not 0 (the default) a sender thread produces the
// own frames; with 0 the main-thread step produces them. The thread is started by Start and
// joined by JoinSender, by the next Start or Init, or by the destructor.
//
// Packets (all numbers little-endian; a frame number travels in the low 24 bits of a word):
//   "SP" player, count m, m entries of {word: frame | data length << 24, data}   frames
//   "GP" player (the receiver's own), count m, m frame words                      resend request
//   "DP" a frame record: player, data length n, frame (32 bits), n data bytes     a player's end
//   "RD" sender's own index, five zero bytes                                      end acknowledged
// Frame data is empty or a 32-bit entry count (at most 20) and entries {type, size, size bytes};
// at most 255 bytes. Every packet is checked against its length before it is read; a player's
// frames are taken only from the peer that owns that player; a frame outside the ring's window
// ahead of the simulation is not stored.
//
// Ending: Finish sends the own last frame as "DP" (repeated until every peer answered "RD") and
// keeps answering resend requests. A peer that receives "DP" keeps simulating that player up to
// the announced frame, answers "RD" once it holds all of that player's frames up to it, and
// skips the player after it; so every peer drops a leaving player at the same frame.
//
// Locks: the run-state lock is taken alone; the send, history and ring locks are always taken in
// that order (each possibly without the ones before it). The frame counters that the sender
// thread reads without a lock are atomic.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Clock.h"
#include "state/GameContext.h"

class KOGRoomDataHandler;

// How the exchange reaches its peers (the game sends through its network client).
class CFrameTransport {
public:
    virtual ~CFrameTransport() = default;
    virtual void SendToPeer(int32_t userId, const uint8_t* data, uint32_t length) = 0;
    virtual void SendToAllPeers(const uint8_t* data, uint32_t length, uint32_t repeat) = 0;
};

// What the exchange asks of the game: its identity in the room and the scene step.
class CFrameSyncHost {
public:
    virtual ~CFrameSyncHost() = default;
    virtual int32_t GetUserID() = 0;
    // Seat 0-5 of the own player (-1 when none), and the own room slot index.
    virtual int32_t GetOwnSeat() = 0;
    virtual int32_t GetOwnSlot() = 0;
    virtual void UpdateScene() = 0;
};

class CFrameSyncBase {
public:
    virtual ~CFrameSyncBase() = default;
};

class CFrameSync : public CFrameSyncBase {
public:
    enum EResult : int32_t {
        RESULT_OK = 0,
        RESULT_NOT_INITIALISED = 1,
        RESULT_RUNNING = 2,
        RESULT_NOT_PREPARED = 4,
        RESULT_NOT_RUNNING = 5,
        RESULT_NO_ROOM = 7,
        RESULT_HANDLER_TAKEN = 8,
        RESULT_NO_HANDLER = 9,
        RESULT_EMPTY_COMMAND = 12,
        RESULT_BAD_COUNT = 21,
        RESULT_DISPATCH_FAILED = 22,
        RESULT_NO_FRAME = 23,
        RESULT_INCOMPLETE = 26,
    };
    enum EState : int32_t {
        STATE_NONE = 0,
        STATE_INITIALISED = 1,
        STATE_PREPARED = 2,
        STATE_RUNNING = 3,
        STATE_FINISHING = 4,
        STATE_STOPPED = 5,
    };
    enum EPeerState : int32_t {
        PEER_PLAYING = 1,
        PEER_ACKNOWLEDGED = 2,
        PEER_ENDING = 3,
        PEER_ENDED = 4,
    };

    static constexpr uint32_t kPlayers = 6;
    static constexpr uint32_t kRingSlots = 100;
    static constexpr uint32_t kSlotSize = 268;
    static constexpr uint32_t kRecordHead = 8;
    static constexpr uint32_t kMaxFrameData = 255;
    static constexpr uint32_t kMaxEntries = 20;
    static constexpr uint32_t kMaxPacket = 1024;
    static constexpr uint32_t kMaxLead = 30;
    static constexpr uint32_t kHandlerSlots = 100;
    static constexpr uint32_t kBaseRate = 29;
    static constexpr const char* kSettingsFile = "./T_Setting.ini";

    // The transport and the clock must outlive the exchange. The settings file is read at
    // every Start.
    CFrameSync(CFrameTransport& transport, platform::Clock& clock, std::string settingsFile = kSettingsFile);
    ~CFrameSync() override;
    CFrameSync(const CFrameSync&) = delete;
    CFrameSync& operator=(const CFrameSync&) = delete;

    // Empties everything; state 1 and true with a host, else state 0 and false.
    bool Init(CFrameSyncHost* host);
    // State 0 gives 1, running gives 2; else stores the count (1-6) and the user ids (null: all
    // unknown) and gives 0 with state 2.
    int32_t Prepare(uint16_t playerCount, const int32_t* ids);
    // 8 when the handler pair of id mod 100 is taken.
    int32_t RegisterHandler(uint32_t id, KOGRoomDataHandler* handler);
    // Family 6 takes the own room slot as the own index, every other family the own seat.
    int32_t Start(int32_t modeFamily);
    void SetLookAhead(uint32_t frames);
    // One command entry into the own frame under construction.
    int32_t PutInput(uint8_t type, const void* data, uint8_t size);
    // The main-thread step, once per logic frame.
    int32_t Run();
    // One packet from the peer with that user id.
    void Receive(const uint8_t* packet, uint32_t length, int32_t senderId);
    int32_t Finish();
    int32_t Stop();
    // Waits for the sender thread to end (it ends once the exchange is neither running nor
    // finishing).
    void JoinSender();
    // Per player: -1 when its frame at the run frame is missing, the run frame's slot when
    // present, the run frame itself when the player has ended. -1 when not running, else 0.
    int16_t GetPeerFrames(int32_t out[kPlayers]);

    // The run state, read under the run-state lock.
    int32_t GetRunState();
    // Set while the exchange itself calls the scene step.
    bool IsInStep() const { return m_InStep.load(std::memory_order_acquire); }

    uint32_t GetRunFrame() const { return m_RunFrame.load(); }
    uint32_t GetLocalFrame() const { return m_LocalFrame.load(); }
    uint32_t GetMaxFrame() const { return m_MaxFrame.load(); }
    uint32_t GetLookAhead() const { return m_LookAhead; }
    int32_t GetOwnIndex() const { return m_OwnIndex; }
    int32_t GetPeerState(uint32_t player) const { return player < kPlayers ? m_PeerStates[player] : 0; }
    int32_t GetPeerId(uint32_t player);
    bool IsThreadMode() const { return m_ThreadMode; }
    // The pacing adjustment in frames a second (-5 to +10) of the last once-a-second check.
    int64_t GetPaceAdjust() const { return m_PaceAdjust; }
    // Whether every peer acknowledged the own end.
    bool IsEndAcknowledged() const { return m_EndAcknowledged; }
    // Dispatch results other than success since Start (entries without handler, empty or
    // broken frame data); the frame goes on regardless, as on every other peer.
    uint32_t GetDispatchFailures() const { return m_DispatchFailures; }
    // The frame data of a player's frame, as the ring holds it; false when absent.
    bool GetFrameData(uint32_t player, uint32_t frame, uint8_t* out, uint32_t* length);

    // Handles a frame's data for a player: each entry to the handler of its type. 21 for a
    // bad count or entries that run past the data, else the result of the last entry.
    int32_t DispatchRecord(int32_t player, const uint8_t* data, uint32_t length);

    // The timing of the peer pings between the players of the match, as the network client
    // reports it: a ping went to a peer (its sequence), that ping came back, or a ping of the
    // peer arrived. Only players of the match are followed; a ping that comes back after a
    // newer one went out measures nothing.
    enum EPeerTiming : int32_t { TIMING_PING_SENT = 0, TIMING_PING_RETURNED = 1, TIMING_PING_RECEIVED = 2 };
    struct CPeerTiming {
        uint32_t sequence = 0;   // the last ping sent to the peer
        uint64_t sentAt = 0;     // when it went (the clock's microseconds); 0 while none is out
        int32_t roundTrip = -1;  // milliseconds the last answered ping took; -1 before one
        uint64_t heardAt = 0;    // when the peer's last ping arrived; 0 before one
    };
    void OnPeerTiming(int32_t kind, uint32_t sequence, int32_t userId);
    CPeerTiming GetPeerTiming(uint32_t player);

private:
    struct CFrameRing {
        int32_t m_FrameNo[kRingSlots];
        uint8_t m_Slots[kRingSlots][kSlotSize];
        int32_t m_Last;
        int32_t m_Capacity;
        void Clear();
    };
    struct CHandlerPair {
        uint32_t id = 0;
        KOGRoomDataHandler* handler = nullptr;
    };
    struct CBatch {
        uint8_t bytes[kMaxPacket];
        uint32_t length;
        void Reset(uint8_t ownIndex);
        uint8_t Count() const { return bytes[3]; }
        bool Fits(uint32_t dataLength) const;
        void Append(uint32_t frame, const uint8_t* data, uint32_t dataLength);
    };

    void ResetRings();
    // Empties the rings and sets every peer to peerState and the frame counters to 0: what
    // both a new set-up and a match start begin from.
    void ResetFrames(int32_t peerState);
    bool StoreFrame(const uint8_t* record, int32_t userId);
    bool HasFrame(uint32_t player, uint32_t frame);
    int32_t GetFrame(uint32_t player, uint32_t frame, uint8_t* out, uint32_t* length);
    uint32_t GetNewestOwnFrame();
    bool IsNeeded(uint32_t player, uint32_t frame) const;
    bool SenderOwns(uint32_t player, int32_t senderId);

    bool StartSender();
    void SenderThread();
    void PaceStep(uint64_t now);
    bool SenderStep();
    bool ProduceFrame(uint32_t frame);

    void SendBatches(bool always);
    uint32_t CountComplete();
    void RequestMissing();
    void RunFrames(uint32_t complete);
    int32_t RunOneFrame();
    void SendRequest(uint32_t player, int32_t to, const uint32_t* frames, uint32_t count);
    void AnswerRequest(const uint8_t* packet, uint32_t length, int32_t senderId);
    void TakeFrames(const uint8_t* packet, uint32_t length, int32_t senderId);
    void TakeEnd(const uint8_t* packet, uint32_t length, int32_t senderId);
    void TakeAcknowledge(const uint8_t* packet, uint32_t length, int32_t senderId);
    void AnswerEnds();
    void Announce();
    void SendAcknowledge(int32_t to);

    CFrameTransport& m_Transport;
    platform::Clock& m_Clock;
    std::string m_SettingsFile;

    CFrameSyncHost* m_Client;
    CHandlerPair m_Handlers[kHandlerSlots];
    CFrameRing m_Rings[kPlayers];
    std::atomic<uint32_t> m_RunFrame;
    std::atomic<uint32_t> m_LocalFrame;
    uint32_t m_LookAhead;
    std::atomic<int32_t> m_State;
    uint32_t m_PlayerCount;
    int32_t m_OwnIndex;
    int32_t m_OwnId;
    uint8_t m_Pending[kRecordHead + 256];
    std::atomic<bool> m_InStep;
    uint32_t m_WaitCount;
    std::atomic<uint32_t> m_MaxFrame;
    int32_t m_PeerIds[kPlayers];
    int32_t m_PeerStates[kPlayers];
    uint16_t m_BatchThreshold;
    bool m_ThreadMode;

    // Ending: the last frame each player announced (-1 none), the acknowledgements owed.
    int64_t m_EndFrame[kPlayers];
    bool m_AcknowledgeOwed[kPlayers];
    uint8_t m_EndRecord[kRecordHead + kMaxFrameData];
    uint32_t m_EndRecordLength;
    bool m_EndAnnounced;
    bool m_EndAcknowledged;
    uint32_t m_AnnounceCountdown;
    uint32_t m_DispatchFailures;
    CPeerTiming m_PeerTiming[kPlayers];  // under the ring lock, as the peer ids it follows

    CBatch m_Current;
    CBatch m_Previous;

    // Pacing, touched only by whichever thread produces the own frames.
    uint64_t m_PaceStart;
    uint64_t m_PaceIndex;
    std::atomic<int64_t> m_PaceAdjust;

    std::thread m_Sender;
    std::mutex m_RunLock;
    std::mutex m_SendLock;
    std::mutex m_HistoryLock;
    std::mutex m_RingLock;
    CGameEntry m_ContextEntry;
};

// `FRAMESYNC` (a member of the game's context, state/GameContext.h) is the game's frame exchange; null
// while none exists.

// The integer of a key of an INI file's section (names without regard to case), or the
// default when the file, the section or the key is missing. A value that is not a number
// reads as 0.
int32_t FrameSync_ReadIniInt(const std::string& path, const char* section, const char* key, int32_t fallback);
