// The own commands of a match: the special-action, ultimate and item-use queues, the
// once-per-frame sending, and the receivers of every peer's commands (replayed from the
// recorder in playback).

#include <cstring>

#include "common/CountedBuffer.h"
#include "data/GameDataReport.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "system/ReplayRecorder.h"
#include "system/network.h"

namespace {

bool IsReplay() {
    return SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
}

int32_t QuestId() {
    return 0;
}

bool CommandAllowed(int kind) {
    return SYSTEMINFO == nullptr || SYSTEMINFO->IsCommandAllowed(QuestId(), kind, true);
}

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

void CUseRecord::Pack(uint8_t out[kUseRecordSize]) const {
    out[0] = m_Slot;
    out[1] = m_Value;
    out[2] = 0;
    out[3] = 0;
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(uint32_t(m_Id) >> (8 * i));
}

CUseRecord CUseRecord::Unpack(const uint8_t in[kUseRecordSize]) {
    CUseRecord record;
    record.m_Slot = in[0];
    record.m_Value = in[1];
    uint32_t id = 0;
    for (int i = 0; i < 4; ++i) id |= uint32_t(in[4 + i]) << (8 * i);
    record.m_Id = int32_t(id);
    return record;
}

CMatchCommands::CMatchCommands(CMatchMode& mode)
    : m_Mode(mode),
      m_ControlReceiver(this, &CMatchCommands::ReceiveControlCommands),
      m_AbilityReceiver(this, &CMatchCommands::ReceiveAbilityCommands),
      m_ItemReceiver(this, &CMatchCommands::ReceiveItemCommands),
      m_FrameObserver([this] { FlushCommands(); }),
      // A mode may do more when frames resume or stall (a mission pauses its script).
      m_ResumeObserver([this] { m_Mode.OnFramesResumed(); }),
      m_StallObserver([this] { m_Mode.OnFramesStalled(); }) {}

CMatchCommands::~CMatchCommands() {
    ReleaseTransitionObserver();
}

// The client calls its transition observer at every change of its frames, also after this
// match is gone, so the match takes its own observer back when it lets go of the stream.
void CMatchCommands::ReleaseTransitionObserver() {
    CGameClient* client = GAMECLIENT;
    if (client != nullptr && (client->m_TransitionObserver == &m_ResumeObserver ||
                              client->m_TransitionObserver == &m_StallObserver))
        client->m_TransitionObserver = nullptr;
}

CMatchPlayer* CMatchCommands::PlayerOfSlot(int32_t slot) const {
    const auto found = m_Mode.m_Players.find(slot);
    return found != m_Mode.m_Players.end() ? found->second : nullptr;
}

// ---- Queuing ----

bool CMatchCommands::QueueCommand(int32_t type, const float position[3], uint8_t flag, bool ask) {
    if (ask && (COMMANDSTATE == nullptr || !COMMANDSTATE->CanAccept(uint32_t(type)))) return false;
    // The buffer holds what one frame sends; a command beyond it waits for no frame.
    if (m_CommandCount >= kCommandBufferSize) return false;
    m_Commands[m_CommandCount].Set(m_CommandSerial, type, m_Mode.m_LocalSlot, position, flag);
    ++m_CommandCount;
    ++m_CommandSerial;
    if (ask) COMMANDSTATE->Accept(uint32_t(type));
    return true;
}

void CMatchCommands::ClearPendingCommands() {
    m_CommandCount = 0;
    m_AbilityCount = 0;
    m_ItemCount = 0;
}

void CMatchCommands::SetFramesRunning(bool running) {
    if (GAMECLIENT != nullptr)
        GAMECLIENT->m_TransitionObserver = running ? &m_ResumeObserver : &m_StallObserver;
    m_bFramesRunning = running;
}

bool CMatchCommands::CanQueueAbility() const {
    return m_bFramesRunning && m_bAbilityReady && m_bSpecialAbilityEnabled;
}

bool CMatchCommands::CanQueueItem() const {
    return m_bFramesRunning && m_bItemReady && m_bItemEnabled;
}

void CMatchCommands::QueueSpecialAction(int32_t id, int32_t value) {
    if (!CommandAllowed(7) || !CanQueueAbility()) return;
    CMatchPlayer* player = m_Mode.GetLocalPlayer();
    // A quest's or mission's own special actions are the local player's alone: used at once.
    if (m_bItemRecordApplied) {
        if (player != nullptr) player->UseSpecialAbility(id);
        return;
    }
    if (m_AbilityCount >= kUseRecordCapacity) return;
    CUseRecord& record = m_AbilityRecords[m_AbilityCount++];
    record.m_Slot = uint8_t(m_Mode.m_LocalSlot);
    record.m_Value = uint8_t(value);
    record.m_Id = id;
}

void CMatchCommands::QueueUltimateAction() {
    if (!CommandAllowed(8) || !CanQueueAbility()) return;
    if (m_bItemRecordApplied) {
        if (CMatchPlayer* player = m_Mode.GetLocalPlayer())
            player->UseUltimate(OrvoVec3(0.0f, 0.0f, 0.0f), 0);
        return;
    }
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    QueueCommand(16, zero, 0, false);
}

uint8_t CMatchCommands::QueueItemUse() {
    CMatchPlayer* player = m_Mode.GetLocalPlayer();
    if (!CommandAllowed(6) || !CanQueueItem() || player == nullptr || !player->CanUseItem()) return 0;
    int32_t itemId = 0;
    uint8_t value = 0;
    if (!player->GetFirstItem(itemId, value)) return 0;
    if (m_bSkillRecordApplied) return player->UseItem(itemId);
    if (m_ItemCount >= kUseRecordCapacity) return 0;
    CUseRecord& record = m_ItemRecords[m_ItemCount++];
    record.m_Slot = uint8_t(m_Mode.m_LocalSlot);
    record.m_Value = value;
    record.m_Id = itemId;
    m_bItemReady = false;
    return value;
}

// ---- Sending ----

void CMatchCommands::SendUseRecords(const CUseRecord* records, uint8_t& count, uint32_t channel) {
    if (count == 0) return;
    CCountedBuffer block;
    block.Attach(m_SendBuffer, sizeof m_SendBuffer, kUseRecordSize, false);
    size_t size = 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t bytes[kUseRecordSize];
        records[i].Pack(bytes);
        size = block.Append(bytes);
    }
    if (CMatchNetwork* network = m_Mode.MatchNetwork()) network->Send(m_SendBuffer, int32_t(size), channel);
    count = 0;
}

int32_t CMatchCommands::FlushCommands() {
    if (IsReplay()) {
        ClearPendingCommands();
        return 0;
    }
    CMatchNetwork* network = m_Mode.MatchNetwork();
    if (m_CommandCount > 0) {
        ORVO_CSerializeX serializer;
        for (uint8_t i = 0; i < m_CommandCount; ++i) serializer.Save(&m_Commands[i]);
        const unsigned size = serializer.CalculateSize();
        if (size <= sizeof m_SendBuffer && serializer.Pack(m_SendBuffer, size) && network != nullptr)
            network->Send(m_SendBuffer, int32_t(size), 0);
        m_CommandCount = 0;
    }
    SendUseRecords(m_AbilityRecords, m_AbilityCount, 1);
    SendUseRecords(m_ItemRecords, m_ItemCount, 2);
    return 0;
}

// ---- Receiving ----

void CMatchCommands::LinkReceivers() {
    m_bReceiving = true;
    // The client tells only of a change, when its frames stall or resume: a match whose frames
    // ran from its first step on (they piled up while a slow machine built its stage) heard of
    // none and took no use at all. So the link takes the state the frames are in; the
    // exchange between peers has no stalls to tell.
    CGameClient* client = GAMECLIENT;
    SetFramesRunning(client != nullptr &&
                     (client->m_LockstepMode == CGameClient::LOCKSTEP_PEER || client->m_LogicFrameAvailable));
    CMatchNetwork* network = m_Mode.MatchNetwork();
    if (network == nullptr) return;
    network->SetLocalSender(m_Mode.m_LocalSlot);
    network->SetMainReceiver(&m_FrameObserver,
                             GAMECLIENT != nullptr ? GAMECLIENT->m_TransitionObserver : nullptr,
                             &m_ControlReceiver);
    network->SetReceiver(&m_AbilityReceiver, 1);
    if (!(m_Mode.Clock().m_CurrentPeriod == "Half")) network->SetReceiver(&m_ItemReceiver, 2);
}

void CMatchCommands::UnlinkReceivers() {
    m_bReceiving = false;
    ReleaseTransitionObserver();
    CMatchNetwork* network = m_Mode.MatchNetwork();
    if (network == nullptr) return;
    network->SetMainReceiver(nullptr, nullptr, nullptr);
    network->SetReceiver(nullptr, 1);
    network->SetReceiver(nullptr, 2);
}

int32_t CMatchCommands::ReceiveControlCommands(CCommandRecord* record) {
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
        if (!pack.Load(i, &command)) continue;
        ++m_ReceivedCount;
        CMatchPlayer* player = PlayerOfSlot(command.m_Target);
        if (player == nullptr) continue;
        player->AddControl(command);
        if (REPLAYRECORDER != nullptr) REPLAYRECORDER->RecordControlCommand(FrameIndex(), command);
    }
    return 1;
}

void CMatchCommands::DeliverUseRecords(const CUseRecord* records, uint32_t count, bool ability, bool record) {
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
    const size_t size = size_t(record.m_Size) < sizeof copy ? size_t(record.m_Size) : sizeof copy;
    std::memcpy(copy, record.m_Data, size);
    CCountedBuffer block;
    block.Attach(copy, size, kUseRecordSize, true);
    uint32_t count = 0;
    for (uint32_t i = 0; i < block.GetCount() && count < capacity; ++i) {
        uint8_t bytes[kUseRecordSize];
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

int32_t CMatchCommands::ReceiveAbilityCommands(CCommandRecord* record) {
    CUseRecord received[kUseRecordCapacity];
    if (record == nullptr) {
        const uint32_t count = RecordedUses(
            REPLAYRECORDER != nullptr ? REPLAYRECORDER->GetAbilityCommands(FrameIndex()) : nullptr, received,
            kUseRecordCapacity);
        DeliverUseRecords(received, count, true, false);
        return 1;
    }
    DeliverUseRecords(received, ReadUseRecords(*record, received, kUseRecordCapacity), true, true);
    return 1;
}

int32_t CMatchCommands::ReceiveItemCommands(CCommandRecord* record) {
    CUseRecord received[kUseRecordCapacity];
    if (record == nullptr) {
        const uint32_t count =
            RecordedUses(REPLAYRECORDER != nullptr ? REPLAYRECORDER->GetItemCommands(FrameIndex()) : nullptr,
                         received, kUseRecordCapacity);
        DeliverUseRecords(received, count, false, false);
        return 1;
    }
    DeliverUseRecords(received, ReadUseRecords(*record, received, kUseRecordCapacity), false, true);
    if (m_Mode.Clock().m_MatchPhase != PHASE_HALF_TIME && !m_Mode.m_bGoalPending) m_bItemReady = true;
    return 1;
}

void CMatchCommands::DispatchRecordedCommands() {
    if (!m_Mode.m_bStageActive) return;
    ReceiveControlCommands(nullptr);
    ReceiveAbilityCommands(nullptr);
    ReceiveItemCommands(nullptr);
}
