// The own commands of a match: pad control, the special-action, ultimate and item-use queues,
// the once-per-frame sending, and the receivers of every peer's commands (replayed from the
// recorder in playback).

#include <cmath>
#include <cstring>

#include "Object/OrvoNode.h"
#include "common/CountedBuffer.h"
#include "data/GameDataReport.h"
#include "data/SystemInfo.h"
#include "kernel/input.h"
#include "kernel/print.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "match/MatchSound.h"
#include "system/InputMap.h"
#include "system/ReplayRecorder.h"
#include "system/network.h"

namespace {

// The pad's directions by the stick's inputs they are bound to (Up 128 ... DownRight 135).
enum EPadCode : uint32_t {
    PAD_KICK = 8195,
    PAD_LEFT = 8205,
    PAD_RIGHT = 8206,
    PAD_UP = 8208,
    PAD_DOWN = 8209,
    PAD_UP_LEFT = 8210,
    PAD_DOWN_LEFT = 8211,
    PAD_UP_RIGHT = 8212,
    PAD_DOWN_RIGHT = 8213,
};

// Each direction's offset in multiples of the input map's first vector F (the screen's right)
// and its second S (up the screen), in the order the directions are read.
const struct {
    uint32_t code;
    // Multiples of the whole vectors, not normalised: a diagonal adds both F and S, so DownRight
    // gives F - S.
    float forward;
    float side;
} kDirections[] = {
    {PAD_LEFT, -1, 0},    {PAD_UP, 0, 1},          {PAD_DOWN, 0, -1},    {PAD_RIGHT, 1, 0},
    {PAD_UP_LEFT, -1, 1}, {PAD_DOWN_LEFT, -1, -1}, {PAD_UP_RIGHT, 1, 1}, {PAD_DOWN_RIGHT, 1, -1},
};

// One state for all modes, kept between frames: HandlePadControl compares each frame's keys with
// what the frame before left here. MatchMode_PadState hands out this same object, so a change made
// through it takes effect at the next pad step.
CPadControlState g_Pad;

bool IsReplay() {
    return SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
}

int32_t QuestId() {
    return 0;
}

// Kind 6 guards item use, 7 the special actions and 8 the ultimate. Without a SYSTEMINFO every
// kind is allowed.
bool CommandAllowed(int kind) {
    return SYSTEMINFO == nullptr || SYSTEMINFO->IsCommandAllowed(QuestId(), kind, true);
}

void AddOffset(OrvoVec3& v, const CInputMap& map, float forward, float side) {
    for (int i = 0; i < 3; ++i) v[i] += forward * map.m_Forward[i] + side * map.m_Side[i];
}

// The field names cross over: the record's m_Value goes into m_Kind and its m_Id into m_Value.
// FromReplay undoes exactly this, so the two must change together or replayed uses get the wrong
// id.
CReplayCommand ToReplay(const CUseRecord& record) {
    CReplayCommand command;
    command.m_Slot = record.m_Slot;
    command.m_Kind = record.m_Value;
    command.m_Value = record.m_Id;
    return command;
}

CUseRecord FromReplay(const CReplayCommand& command) {
    CUseRecord record;
    record.m_Slot = command.m_Slot;
    record.m_Value = command.m_Kind;
    record.m_Id = command.m_Value;
    return record;
}

// The key under which commands are recorded and looked up again. Both sides must use it, so that a
// command recorded at frame 120 is found when playback reaches frame 120.
int32_t FrameIndex() {
    return GAMECLIENT != nullptr ? GAMECLIENT->m_FrameIndex : 0;
}

// The serializer's entries of a received pack, for checking their sizes before they are read.
class CCommandPack : public ORVO_CSerializeX {
public:
    bool EntrySize(unsigned index, uint32_t& size) const {
        const void* data = nullptr;
        return EntryAt(index, data, size);
    }
};

}  // namespace

CPadControlState& MatchMode_PadState() {
    return g_Pad;
}

// ---- Queuing ----

bool CMatchMode::QueueCommand(int32_t type, const float position[3], uint8_t flag, bool ask) {
    if (ask && (COMMANDSTATE == nullptr || !COMMANDSTATE->CanAccept(uint32_t(type)))) return false;
    // The buffer holds what one frame sends; a command beyond it waits for no frame.
    if (m_CommandCount >= kCommandBufferSize) return false;
    // The serial rises only for a stored command, so refused ones leave no gap in the numbering.
    // ClearPendingCommands does not set it back.
    m_Commands[m_CommandCount].Set(m_CommandSerial, type, m_LocalSlot, position, flag);
    ++m_CommandCount;
    ++m_CommandSerial;
    // Told only after the command is stored, so a full buffer cannot move the command state on for
    // a command that is never sent. The test at the top has already ruled out a null COMMANDSTATE
    // here.
    if (ask) COMMANDSTATE->Accept(uint32_t(type));
    return true;
}

void CMatchMode::ClearPendingCommands() {
    m_CommandCount = 0;
    m_AbilityCount = 0;
    m_ItemCount = 0;
}

// LinkReceivers hands the network whichever observer stands in m_TransitionObserver at that
// moment, so the last resume or stall before linking decides which one it gets. m_bFramesRunning
// gates the special action, ultimate and item queues, but not the movement commands.
void CMatchMode::OnFramesResumed() {
    if (GAMECLIENT != nullptr) GAMECLIENT->m_TransitionObserver = &m_ResumeObserver;
    m_bFramesRunning = true;
}

void CMatchMode::OnFramesStalled() {
    if (GAMECLIENT != nullptr) GAMECLIENT->m_TransitionObserver = &m_StallObserver;
    m_bFramesRunning = false;
}

// Turns this frame's pad edges into commands: 0 starts a move, 7 renews it, 2 ends it; 3 begins a
// kick aim and 10 or 4 ends it. In the input map's terms IsPressed is the edge down, GetState the
// held state and IsDown the edge up. The target `v` starts at the player's position and gathers
// offsets through all the movement steps below.
void CMatchMode::HandlePadControl(const int32_t cursor[2]) {
    CMatchPlayer* player = GetLocalPlayer();
    if (player == nullptr || m_pInputMap == nullptr) return;
    const CInputMap& map = *m_pInputMap;
    CPadControlState& pad = g_Pad;
    OrvoVec3 v = player->GetPosition();
    CMatchGuiHooks& hooks = m_pGuiHooks != nullptr ? *m_pGuiHooks : m_NoGuiHooks;
    if (hooks.IsChatInputOpen()) return;

    // Directions that went down.
    for (const auto& direction : kDirections) {
        if (!map.IsPressed(direction.code)) continue;
        pad.m_bChanged = true;
        // A further direction starts no second move; it only raises the held count and marks a
        // change, so that the held step below sends the new combined direction.
        if (pad.m_bMoving) {
            ++pad.m_HeldCount;
            continue;
        }
        AddOffset(v, map, direction.forward, direction.side);
        pad.m_bMoving = true;
        ++pad.m_HeldCount;
        QueueCommand(0, v.ToFloatPtr(), 0);
    }
    // Held: at every change and every sixth frame.
    if (pad.m_bMoving) {
        // The counter runs only on frames without a change: counts 1 to 5 send nothing, 6 sends
        // again and returns it to 0. The renewal matters because the target is measured from where
        // the player stands now. With Left and Up held it gains -F + S.
        bool due = pad.m_bChanged;
        if (!due) due = ++pad.m_FrameCounter > 5;
        if (due) {
            for (const auto& direction : kDirections)
                if (map.GetState(direction.code) != 0) AddOffset(v, map, direction.forward, direction.side);
            if (pad.m_FrameCounter > 5) {
                pad.m_FrameCounter = 0;
                pad.m_bChanged = true;
            }
            if (pad.m_bChanged) {
                QueueCommand(7, v.ToFloatPtr(), 1);
                pad.m_bChanged = false;
            }
        }
    }
    // Directions that went up.
    bool endedByLast = false;
    for (const auto& direction : kDirections) {
        if (!map.IsDown(direction.code)) continue;
        // The count before the decrement tells whether this was the last direction. With two held,
        // the first release sees 2 and only marks a change, which the held step sends next frame;
        // the second sees 1 and ends the move.
        const int32_t held = pad.m_HeldCount--;
        pad.m_bChanged = true;
        if (held != 1) continue;
        AddOffset(v, map, direction.forward, direction.side);
        QueueCommand(2, v.ToFloatPtr(), 0);
        pad.m_bMoving = false;
        if (direction.code == PAD_DOWN_RIGHT) endedByLast = true;
    }
    // Catches a release this method did not see, for instance while it returned early for an open
    // chat input. The move would otherwise be renewed with no key held; the count returns to 0 so
    // the next press starts fresh.
    if (!endedByLast && pad.m_bMoving) {
        bool anyHeld = false;
        for (const auto& direction : kDirections) anyHeld = anyHeld || map.GetState(direction.code) != 0;
        if (!anyHeld) {
            QueueCommand(2, v.ToFloatPtr(), 0);
            pad.m_HeldCount = 0;
            pad.m_bMoving = false;
        }
    }

    // Pad aiming.
    if (!m_bInputEnabled) return;
    const OrvoVec3& at = player->GetPosition();
    const float h = player->GetHeading();
    // A point 16 units ahead of the player at its own height. Heading 0 looks along +z, so a
    // player at (10, 0, 5) aims at (10, 0, 21).
    const OrvoVec3 aim(at.x + 16.0f * std::sin(h), at.y, at.z + 16.0f * std::cos(h));
    if (map.IsPressed(PAD_KICK)) {
        MatchSound_Play3DAt("ACA_ClickGround", aim);
        if (m_pAimMarker != nullptr) {
            // Cleared first, so that the translation does not add to the place of an earlier kick.
            m_pAimMarker->Identity();
            m_pAimMarker->Translate(at);
            m_pAimMarker->EnableRender(true);
        }
        if (map.GetState(PAD_KICK) != 0) {
            m_LastCursor[0] = float(cursor[0]);
            m_LastCursor[1] = float(cursor[1]);
        }
        m_KickWindow.Reset(0);
        if (COMMANDSTATE != nullptr && COMMANDSTATE->CanAccept(3)) {
            pad.m_AimDirection[0] = std::sin(h);
            pad.m_AimDirection[1] = 0.0f;
            pad.m_AimDirection[2] = std::cos(h);
            QueueCommand(3, aim.ToFloatPtr(), 0);
        }
    } else if (map.GetState(PAD_KICK) != 0) {
        ORVO_SAxisPos axes{0, 0, 0}, rotation{0, 0, 0};
        ORVO_GetJoystickAxisPos(axes, false);
        ORVO_GetJoystickAxisPos(rotation, true);
        // When either axis reads -8 the direction is left alone, so the aim keeps its last value,
        // at first the heading stored at the press.
        if (axes.z != -8 && rotation.z != -8) {
            // The stick's angle is turned by the map's yaw and a quarter turn, so that it follows
            // the view. With yaw 0, axes.z 0 and rotation.z positive, atan2 gives 0, the angle is
            // pi/2 and the direction is (1, 0, 0).
            const float a = std::atan2(float(axes.z), float(rotation.z)) + map.m_Yaw + 1.5707964f;
            pad.m_AimDirection[0] = std::sin(a);
            pad.m_AimDirection[1] = 0.0f;
            pad.m_AimDirection[2] = std::cos(a);
        }
        for (int i = 0; i < 3; ++i) pad.m_AimTarget[i] = at[i] + 16.0f * pad.m_AimDirection[i];
        if (m_pPlayerArrow != nullptr)
            m_pPlayerArrow->Refresh(OrvoVec3(pad.m_AimTarget[0], pad.m_AimTarget[1], pad.m_AimTarget[2]));
    }
    if (map.IsDown(PAD_KICK)) {
        // Command 10 needs the kick window ready, the ball held and the state's consent. If one of
        // these fails, command 4 is tried instead, so a release queues at most one of the two.
        // Both carry the target the held frames computed last.
        if (m_KickWindow.IsReady(0) && player->GetBallState() == BALLSTATE_HELD && COMMANDSTATE != nullptr &&
            COMMANDSTATE->CanAccept(10))
            QueueCommand(10, pad.m_AimTarget, 1);
        else if (COMMANDSTATE != nullptr && COMMANDSTATE->CanAccept(4))
            QueueCommand(4, pad.m_AimTarget, 1);
        if (m_pAimMarker != nullptr) m_pAimMarker->EnableRender(false);
        // Started after the choice above, so a release is judged by the window as it stood before.
        m_KickWindow.Start(0);
    }
}

// Adds a use record for the next flush. When the frames are stalled, the ability is not ready or
// the queue is full, the request is dropped, not kept for later.
void CMatchMode::QueueSpecialAction(int32_t id, int32_t value) {
    if (!CommandAllowed(7) || !m_bFramesRunning || !m_bAbilityReady) return;
    CMatchPlayer* player = GetLocalPlayer();
    // A quest's or mission's own special actions are the local player's alone: used at once.
    if (m_bItemRecordApplied) {
        if (player != nullptr) player->UseSpecialAbility(id);
        return;
    }
    if (m_AbilityCount >= kUseRecordCapacity) return;
    CUseRecord& record = m_AbilityRecords[m_AbilityCount++];
    record.m_Slot = uint8_t(m_LocalSlot);
    record.m_Value = uint8_t(value);
    record.m_Id = id;
}

void CMatchMode::QueueUltimateAction() {
    if (!CommandAllowed(8) || !m_bFramesRunning || !m_bAbilityReady) return;
    if (m_bItemRecordApplied) {
        if (CMatchPlayer* player = GetLocalPlayer()) player->UseUltimate(OrvoVec3(0.0f, 0.0f, 0.0f), 0);
        return;
    }
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    // Travels with the control commands, not as a use record, and passes `ask` as false, so the
    // command state is neither asked nor told.
    QueueCommand(16, zero, 0, false);
}

// Returns the value of the item used or queued, 0 when nothing was done.
uint8_t CMatchMode::QueueItemUse() {
    CMatchPlayer* player = GetLocalPlayer();
    if (!CommandAllowed(6) || !m_bFramesRunning || player == nullptr || !player->CanUseItem() ||
        !m_bItemReady)
        return 0;
    int32_t itemId = 0;
    uint8_t value = 0;
    if (!player->GetFirstItem(itemId, value)) return 0;
    if (m_bSkillRecordApplied) return player->UseItem(itemId);
    if (m_ItemCount >= kUseRecordCapacity) return 0;
    CUseRecord& record = m_ItemRecords[m_ItemCount++];
    record.m_Slot = uint8_t(m_LocalSlot);
    record.m_Value = value;
    record.m_Id = itemId;
    // One queued use at a time: the flag stays down until ReceiveItemCommands raises it for a
    // block from the network.
    m_bItemReady = false;
    return value;
}

// ---- Sending ----

void CMatchMode::SendUseRecords(const CUseRecord* records, uint8_t& count, uint32_t channel) {
    if (count == 0) return;
    CCountedBuffer block;
    block.Attach(m_SendBuffer, sizeof m_SendBuffer, kUseRecordSize, false);
    size_t size = 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t bytes[kUseRecordSize];
        records[i].Pack(bytes);
        // Append returns the block's length so far; the last value is the length to send.
        size = block.Append(bytes);
    }
    if (CMatchNetwork* network = MatchNetwork()) network->Send(m_SendBuffer, int32_t(size), channel);
    count = 0;
}

int32_t CMatchMode::FlushCommands() {
    // In playback the recorded commands alone drive the players, so whatever local input queued is
    // thrown away.
    if (IsReplay()) {
        ClearPendingCommands();
        return 0;
    }
    CMatchNetwork* network = MatchNetwork();
    if (m_CommandCount > 0) {
        ORVO_CSerializeX serializer;
        for (uint8_t i = 0; i < m_CommandCount; ++i) serializer.Save(&m_Commands[i]);
        const unsigned size = serializer.CalculateSize();
        // The size is compared before packing, so Pack is never given more than the buffer holds.
        // Commands that do not fit or cannot be packed are dropped with the count below.
        if (size <= sizeof m_SendBuffer && serializer.Pack(m_SendBuffer, size) && network != nullptr)
            network->Send(m_SendBuffer, int32_t(size), 0);
        m_CommandCount = 0;
    }
    SendUseRecords(m_AbilityRecords, m_AbilityCount, 1);
    SendUseRecords(m_ItemRecords, m_ItemCount, 2);
    return 0;
}

// ---- Receiving ----

void CMatchMode::LinkReceivers() {
    m_bReceiving = true;
    CMatchNetwork* network = MatchNetwork();
    if (network == nullptr) return;
    network->SetLocalSender(m_LocalSlot);
    network->SetMainReceiver(&m_FrameObserver,
                             GAMECLIENT != nullptr ? GAMECLIENT->m_TransitionObserver : nullptr,
                             &m_ControlReceiver);
    network->SetReceiver(&m_AbilityReceiver, 1);
    // During the "Half" period the item receiver is not set, so after UnlinkReceivers item blocks
    // stay unreceived until a later link in another period.
    if (!(m_CurrentPeriod == "Half")) network->SetReceiver(&m_ItemReceiver, 2);
}

void CMatchMode::UnlinkReceivers() {
    m_bReceiving = false;
    CMatchNetwork* network = MatchNetwork();
    if (network == nullptr) return;
    network->SetMainReceiver(nullptr, nullptr, nullptr);
    network->SetReceiver(nullptr, 1);
    network->SetReceiver(nullptr, 2);
}

// Gives one frame's control commands to their players. A null record means playback and takes them
// from the recorder instead; that path records nothing, so a replay does not grow as it plays.
int32_t CMatchMode::ReceiveControlCommands(CCommandRecord* record) {
    m_ReceivedCount = 0;
    if (record == nullptr) {
        // Playback: the recorded commands of this frame.
        const std::list<CNetCommand>* recorded =
            REPLAYRECORDER != nullptr ? REPLAYRECORDER->GetControlCommands(FrameIndex()) : nullptr;
        if (recorded == nullptr) return 1;
        for (const CNetCommand& command : *recorded)
            if (CMatchPlayer* player = PlayerOfSlot(command.m_Target)) player->AddControl(command);
        return 1;
    }
    if (record->m_Data == nullptr || record->m_Size <= 0) return 1;
    CCommandPack pack;
    const unsigned entries = pack.Unpack(record->m_Data, unsigned(record->m_Size));
    for (unsigned i = 0; i < entries && m_ReceivedCount < kCommandBufferSize; ++i) {
        uint32_t size = 0;
        // An entry that is not one command's image is not read.
        if (!pack.EntrySize(i, size) || size != CNetCommand::kWireSize) {
            GameData_Report("Match: control command %u of player %d refused (%u bytes)", i, record->m_Player,
                            size);
            continue;
        }
        CNetCommand& command = m_ReceivedCommands[m_ReceivedCount];
        // A failed load leaves the count as it was, so the next entry reuses this place.
        if (!pack.Load(i, &command)) continue;
        ++m_ReceivedCount;
        CMatchPlayer* player = PlayerOfSlot(command.m_Target);
        if (player == nullptr) continue;
        player->AddControl(command);
        // Recorded only once a player has taken it, so playback repeats just the commands that had
        // an effect on someone here.
        if (REPLAYRECORDER != nullptr) REPLAYRECORDER->RecordControlCommand(FrameIndex(), command);
    }
    return 1;
}

// Hands each record to the player of its slot, packed again because the players take the wire
// bytes. Records of a slot without a player are skipped and not recorded; `record` is false in
// playback.
void CMatchMode::DeliverUseRecords(const CUseRecord* records, uint32_t count, bool ability, bool record) {
    for (uint32_t i = 0; i < count; ++i) {
        CMatchPlayer* player = PlayerOfSlot(records[i].m_Slot);
        if (player == nullptr) continue;
        uint8_t bytes[kUseRecordSize];
        records[i].Pack(bytes);
        if (ability)
            player->AddAbilityControl(bytes);
        else
            player->AddItemControl(bytes);
        if (!record || REPLAYRECORDER == nullptr) continue;
        if (ability)
            REPLAYRECORDER->RecordAbilityCommand(FrameIndex(), ToReplay(records[i]));
        else
            REPLAYRECORDER->RecordItemCommand(FrameIndex(), ToReplay(records[i]));
    }
}

namespace {

// The use records of a received counted block (at most `capacity`), checked against the
// block's own length whatever its count byte says.
uint32_t ReadUseRecords(const CCommandRecord& record, CUseRecord* out, uint32_t capacity) {
    if (record.m_Data == nullptr || record.m_Size <= 0) return 0;
    uint8_t copy[256];
    // At most 256 bytes are taken: a 300-byte block is cut to 256, and the length given to Attach
    // is the cut one.
    const size_t size = size_t(record.m_Size) < sizeof copy ? size_t(record.m_Size) : sizeof copy;
    std::memcpy(copy, record.m_Data, size);
    CCountedBuffer block;
    block.Attach(copy, size, kUseRecordSize, true);
    uint32_t count = 0;
    for (uint32_t i = 0; i < block.GetCount() && count < capacity; ++i) {
        uint8_t bytes[kUseRecordSize];
        // `count` moves only for a readable record, so the output has no holes when one in the
        // middle fails.
        if (block.GetRecord(i, bytes)) out[count++] = CUseRecord::Unpack(bytes);
    }
    return count;
}

uint32_t RecordedUses(const std::list<CReplayCommand>* recorded, CUseRecord* out, uint32_t capacity) {
    uint32_t count = 0;
    if (recorded == nullptr) return 0;
    for (const CReplayCommand& command : *recorded) {
        if (count >= capacity) break;
        out[count++] = FromReplay(command);
    }
    return count;
}

}  // namespace

int32_t CMatchMode::ReceiveAbilityCommands(CCommandRecord* record) {
    CUseRecord received[kUseRecordCapacity];
    if (record == nullptr) {
        const uint32_t count = RecordedUses(
            REPLAYRECORDER != nullptr ? REPLAYRECORDER->GetAbilityCommands(FrameIndex()) : nullptr, received,
            kUseRecordCapacity);
        DeliverUseRecords(received, count, true, false);
        return 1;
    }
    // The inner call fills `received` and gives the count before DeliverUseRecords starts to read
    // it.
    DeliverUseRecords(received, ReadUseRecords(*record, received, kUseRecordCapacity), true, true);
    return 1;
}

int32_t CMatchMode::ReceiveItemCommands(CCommandRecord* record) {
    CUseRecord received[kUseRecordCapacity];
    if (record == nullptr) {
        const uint32_t count =
            RecordedUses(REPLAYRECORDER != nullptr ? REPLAYRECORDER->GetItemCommands(FrameIndex()) : nullptr,
                         received, kUseRecordCapacity);
        DeliverUseRecords(received, count, false, false);
        return 1;
    }
    DeliverUseRecords(received, ReadUseRecords(*record, received, kUseRecordCapacity), false, true);
    // Raised for any block from the network, even one without records, but not at half time or
    // while a goal is pending. Playback returns earlier and leaves the flag alone.
    if (m_MatchPhase != PHASE_HALF_TIME && !m_bGoalPending) m_bItemReady = true;
    return 1;
}

// The playback counterpart of the network's receivers: each null record makes its receiver read
// the recorder at the current frame index, so call it once per replayed frame, or the same
// commands are delivered twice.
void CMatchMode::DispatchRecordedCommands() {
    if (!m_bStageActive) return;
    ReceiveControlCommands(nullptr);
    ReceiveAbilityCommands(nullptr);
    ReceiveItemCommands(nullptr);
}
