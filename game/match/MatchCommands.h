#pragma once

// The own commands of a match and the receivers of every peer's. Local input never moves the
// own player: it becomes commands queued here, which the match network carries (channel 0
// control commands, 1 special actions, 2 item uses) once per logic frame, and which every peer
// executes in the same frame when they come back. Received blocks are outside data: they are
// checked before they are read and a block or record that does not fit is dropped. In replay
// playback nothing is sent and the recorder's commands of the frame are handed out instead.
//
// Owned by its match mode, whose local slot, players and phase it reads. Main thread only.

#include <cstdint>
#include <functional>

#include "system/GameClient.h"
#include "system/ListnPool.h"
#include "system/NetCommand.h"

class CMatchMode;
class CMatchPlayer;

inline constexpr int kCommandBufferSize = 10;
inline constexpr int kUseRecordCapacity = 20;
inline constexpr int kUseRecordSize = 8;

// A special-action or item-use record as it goes on the wire: slot, value, two unused bytes and
// the id (little-endian).
struct CUseRecord {
    uint8_t m_Slot = 0;
    uint8_t m_Value = 0;
    int32_t m_Id = 0;
    void Pack(uint8_t out[kUseRecordSize]) const;
    static CUseRecord Unpack(const uint8_t in[kUseRecordSize]);
};

class CMatchCommands {
public:
    explicit CMatchCommands(CMatchMode& mode);
    // The client is left no observer of this match's.
    ~CMatchCommands();
    CMatchCommands(const CMatchCommands&) = delete;
    CMatchCommands& operator=(const CMatchCommands&) = delete;

    // Queues a channel-0 command of a type through the command state (unless `ask` is false);
    // false when the state refuses it or the frame's buffer is full.
    bool QueueCommand(int32_t type, const float position[3], uint8_t flag, bool ask = true);
    // A special action, the ultimate action and the first held item. Nothing while frames are
    // stalled, the use is not ready or a goal's sequence holds such uses off; a quest's or
    // mission's own records act on the local player at once. QueueItemUse gives the item's
    // value (0: nothing used).
    void QueueSpecialAction(int32_t id, int32_t value);
    void QueueUltimateAction();
    uint8_t QueueItemUse();
    // Whether a special action (the ultimate too) or an item use would be taken now, as the
    // bars show it.
    bool CanQueueAbility() const;
    bool CanQueueItem() const;
    // Forgets what the frame queued.
    void ClearPendingCommands();
    // The frame observer: sends what the frame queued (0).
    int32_t FlushCommands();

    // The frames resumed or stalled: the flag the uses wait for, and the observer the client
    // runs at the transition.
    void SetFramesRunning(bool running);
    // The receivers on the mode's match network (the item channel only outside the break), and
    // off again.
    void LinkReceivers();
    void UnlinkReceivers();
    // A received block of a channel (null: the recorder's commands of this frame).
    int32_t ReceiveControlCommands(CCommandRecord* record);
    int32_t ReceiveAbilityCommands(CCommandRecord* record);
    int32_t ReceiveItemCommands(CCommandRecord* record);
    // Playback: every channel's recorded commands of this frame, while the stage is active.
    void DispatchRecordedCommands();

    // Local commands of this frame.
    CNetCommand m_Commands[kCommandBufferSize];
    uint8_t m_CommandCount = 0;
    int32_t m_CommandSerial = 0;
    CUseRecord m_AbilityRecords[kUseRecordCapacity];
    uint8_t m_AbilityCount = 0;
    bool m_bAbilityReady = true;
    CUseRecord m_ItemRecords[kUseRecordCapacity];
    uint8_t m_ItemCount = 0;
    bool m_bItemReady = true;
    bool m_bFramesRunning = false;
    // The receivers are linked.
    bool m_bReceiving = false;
    // Special actions and item uses are allowed: a goal's sequence turns them off from its
    // start to its end, and nothing of either kind is queued meanwhile.
    bool m_bSpecialAbilityEnabled = true;
    bool m_bItemEnabled = true;
    // A quest's or mission's item record (and skill record) was applied to the local player:
    // skill-bar and ultimate uses (item-bar uses) go straight to it instead of the network. A
    // mission process sets the first when it gives its skills, the second when it gives items.
    bool m_bItemRecordApplied = false;
    bool m_bSkillRecordApplied = false;
    // The last received control block, decoded.
    CNetCommand m_ReceivedCommands[kCommandBufferSize];
    uint8_t m_ReceivedCount = 0;

private:
    void ReleaseTransitionObserver();

    // A client observer that runs one call.
    class CCall : public CClientObserver {
    public:
        explicit CCall(std::function<void()> call) : m_Call(std::move(call)) {}
        void OnClient(CGameClient*) override { m_Call(); }

    private:
        std::function<void()> m_Call;
    };

    void SendUseRecords(const CUseRecord* records, uint8_t& count, uint32_t channel);
    // Hands decoded use records to the players (channel 1 or 2), recording them unless replayed.
    void DeliverUseRecords(const CUseRecord* records, uint32_t count, bool ability, bool record);
    CMatchPlayer* PlayerOfSlot(int32_t slot) const;

    CMatchMode& m_Mode;
    uint8_t m_SendBuffer[1024] = {};
    CMemberCommandReceiver<CMatchCommands> m_ControlReceiver;
    CMemberCommandReceiver<CMatchCommands> m_AbilityReceiver;
    CMemberCommandReceiver<CMatchCommands> m_ItemReceiver;
    CCall m_FrameObserver;
    CCall m_ResumeObserver;
    CCall m_StallObserver;
};
