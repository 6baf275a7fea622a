// The room handlers of KOGClientSample over the room model it owns, the room data records and
// the relayed lockstep frames.

#include <cstring>

#include "net/KOGClient.h"
#include "net/KOGFieldLayout.h"

namespace {

// The row is the room mode minus 16, the column the asked position, the value the seat to request;
// -1 refuses. Mode 19 with position 4 reads row 3 and gives seat 2, while position 1 there gives
// -1.
const int8_t kSeatRequest[5][6] = {
    {0, -1, 1, -1, -1, -1}, {0, -1, 1, -1, -1, -1},  {0, 1, -1, -1, -1, -1},
    {0, -1, 1, -1, 2, -1},  {0, -1, -1, -1, -1, -1},
};

// A record is its type, its total length with these two bytes counted, then the data: 4 data bytes
// give a length byte of 6.
void AppendRecord(std::vector<uint8_t>& out, uint8_t type, const uint8_t* data, uint8_t length) {
    // 253 data bytes and the two header bytes make 255, the most the length byte can hold.
    if (length > 253) length = 253;
    out.push_back(type);
    out.push_back(uint8_t(length + 2));
    if (length && data)
        out.insert(out.end(), data, data + length);
    else
        out.insert(out.end(), length, 0);
}

}  // namespace

void KOGClientSample::KickOutSlot(uint32_t slot) {
    if (slot >= 6 || !m_Room.m_Slots[slot].inUse) return;
    KOGClient::KickOut(m_Room.m_Slots[slot].userId);
}

// ---- Room handlers ----

void KOGClientSample::OnMSG_Room_PlayerJoined(KOGPlayerInfo* player) {
    if (player != nullptr && m_Room.Join(*player)) OnGamePlayerAfterJoinRoom(player->m_nSlot);
}

void KOGClientSample::OnMSG_Room_PlayerUpdated(uint32_t slot, KOGPlayerInfo* player) {
    if (player != nullptr && m_Room.Update(slot, *player)) OnGamePlayerUpdated(slot);
}

// The order matters to the callbacks: the seat is emptied before its change is told, but the slot
// stays in use until OnGamePlayerLeaveRoom returns, so the leaving player's record can still be
// looked up there.
void KOGClientSample::OnMSG_Room_PlayerLeft(uint32_t slot) {
    if (slot >= 6 || !m_Room.m_Slots[slot].inUse) return;
    int8_t seat = m_Room.m_Slots[slot].seat;
    if (seat >= 0 && seat < 6) {
        m_Room.m_Seats[seat] = KOGRoomSeat{};
        OnGameSeatChange(uint32_t(seat));
    }
    OnGamePlayerLeaveRoom(slot);
    m_Room.m_Slots[slot].inUse = 0;
    if (m_Room.m_nUsedSlots) --m_Room.m_nUsedSlots;
}

void KOGClientSample::OnMSG_Room_PlayerList(KOGGameRoomPlayerList* list) {
    if (list != nullptr) m_Room.TakeList(*list, State().OwnUserId);
}

void KOGClientSample::OnMSG_Room_MasterUpdate(uint32_t slot) {
    // Cleared before the range check, so a slot past 5 leaves the room with no master and runs no
    // callback.
    for (KOGRoomSlot& s : m_Room.m_Slots) s.master = 0;
    if (slot >= 6) return;
    m_Room.m_Slots[slot].master = 1;
    OnGameRoomMasterChange(slot);
}

void KOGClientSample::OnMSG_Room_JoinOK(uint32_t room) {
    AppendRoomData(14, nullptr, 0);
    AppendRoomData(15, nullptr, 0);
    m_Room.m_nRoomNumber = room;
}

// Takes six entries of 8 bytes, so 48 must be readable: signed slot, ready flag, two bytes not
// read, then the 32-bit state at offset 4.
void KOGClientSample::ApplySeatTable(const uint8_t* entries) {
    for (uint32_t seat = 0; seat < 6; ++seat) {
        const uint8_t* e = entries + 8 * seat;
        int8_t slot = int8_t(e[0]);
        uint8_t ready = e[1];
        uint32_t state = KOGGet32(e + 4);
        KOGRoomSeat& s = m_Room.m_Seats[seat];
        if (s.slot == slot && s.ready == ready && s.state == state) continue;
        s.slot = slot;
        s.ready = ready;
        s.state = state;
        if (slot >= 0 && slot < 6) m_Room.m_Slots[slot].seat = int8_t(seat);
        OnGameSeatChange(seat);
    }
}

void KOGClientSample::OnPlayerValueUpdate(uint16_t id, const uint8_t* body, uint32_t length) {
    // The catalogue has checked that the body holds every field read below.
    uint32_t second = KOGGet32(body + 4);
    // Runs before the slot lookup, so it also reports a character that holds no slot in the room.
    if (id == 0x8026) OnGameMannerUpdate(second, KOGGet32(body + 8));
    const uint32_t slot = m_Room.SlotOfCharacter(second);
    if (slot == KOGRoomModel::kSlots) return;
    uint8_t* d = m_Room.m_Slots[slot].data;
    // Case 0x8024 reads only byte 8, so a body under 12 bytes can get here; it gives a zero value,
    // which that case does not use.
    uint32_t value = length >= 12 ? KOGGet32(body + 8) : 0;
    auto put32 = [d](uint32_t at, uint32_t v) { KOGPut32(d + at, v); };
    switch (id) {
        case 0x801C: {
            // The index is read as signed, so 0xFF becomes -1 and is refused; returning also skips
            // OnGamePlayerUpdated. The last index, 11, writes at 168 + 44 = 212 and ends at 216,
            // where the next value starts.
            int k = int8_t(body[12]);
            if (k < 0 || k >= 12) return;
            put32(168 + 4 * k, value);
            break;
        }
        case 0x801D: {
            uint32_t k = body[12];
            if (k >= 12) return;
            put32(260 + 4 * k, value);
            d[308 + k] = body[13];
            d[320 + k] = body[14];
            break;
        }
        case 0x801E:
            put32(216, value);
            break;
        case 0x801F:
            put32(220, value);
            break;
        case 0x8020: {
            int k = int8_t(body[12]);
            if (k < 0 || k >= 3) return;
            put32(224 + 4 * k, value);
            break;
        }
        case 0x8021: {
            int k = int8_t(body[16]);
            if (k < 0 || k >= 3) return;
            put32(236 + 4 * k, value);
            put32(248 + 4 * k, KOGGet32(body + 12));
            break;
        }
        case 0x8023: {
            // The body and the record order these words differently: the third word of the record,
            // at 340, comes from body offset 24, the fourth from 16.
            static const uint8_t kFrom[9] = {8, 12, 24, 16, 20, 28, 32, 36, 40};
            for (int i = 0; i < 9; ++i) put32(332 + 4 * i, KOGGet32(body + kFrom[i]));
            break;
        }
        case 0x8024:
            d[376] = body[8];
            break;
        case 0x8025: {
            int k = int8_t(body[12]);
            if (k < 0 || k >= 23) return;
            KOGPut16(d + 378 + 2 * k, KOGGet16(body + 8));
            break;
        }
        case 0x8026:
            put32(372, value);
            break;
        default:
            return;
    }
    OnGamePlayerUpdated(slot);
}

// ---- Room data records ----

void KOGClientSample::AppendRoomData(uint8_t type, const uint8_t* data, uint8_t length) {
    if (m_bFrameMode) {
        AppendRecord(m_FrameBatch, type, data, length);
        // Type 0 is the frame marker; it does not make the batch worth sending on its own.
        if (type != 0) m_bBatchDirty = 1;
    } else {
        SendRoomRecord(type, data, length);
    }
}

// Sends straight away even in frame mode, bypassing the batch. The member buffer is rewritten by
// each call.
void KOGClientSample::SendRoomRecord(uint8_t type, const uint8_t* data, uint8_t length) {
    m_RecordBuffer.clear();
    AppendRecord(m_RecordBuffer, type, data, length);
    SendRoomData(m_RecordBuffer.data(), uint32_t(m_RecordBuffer.size()));
}

namespace {
void FixedTextRecord(uint8_t* out64, const char16_t* text) {
    KOGPutFixedText(out64, text, 32);
}
}  // namespace

void KOGClientSample::SendRoomName(const char16_t* name) {
    uint8_t d[64];
    FixedTextRecord(d, name);
    SendRoomRecord(16, d, 64);
}

void KOGClientSample::SendRoomPassword(const char16_t* password) {
    uint8_t d[64];
    FixedTextRecord(d, password);
    SendRoomRecord(17, d, 64);
}

void KOGClientSample::SendRoomMode(uint8_t mode) {
    SendRoomRecord(18, &mode, 1);
}

void KOGClientSample::SendRoomMap(const uint16_t* mapAndMode) {
    uint8_t d[4] = {};
    if (mapAndMode) {
        KOGPut16(d, mapAndMode[0]);
        KOGPut16(d + 2, mapAndMode[1]);
    }
    SendRoomRecord(19, d, 4);
}

void KOGClientSample::SendSlotChange(uint8_t slot) {
    SendRoomRecord(20, &slot, 1);
}

void KOGClientSample::SendPlayerStatEvent(const uint8_t* record12) {
    SendRoomRecord(22, record12, 12);
}

void KOGClientSample::SendPlayerStatEventFlagged(const uint8_t* record12) {
    SendRoomRecord(23, record12, 12);
}

void KOGClientSample::SendLoadingState(uint32_t first, uint32_t second) {
    uint8_t d[8];
    KOGPut32(d, first);
    KOGPut32(d + 4, second);
    AppendRoomData(9, d, 8);
}

void KOGClientSample::SendMatchReady() {
    // Must come first: with frame mode still on, the record would go into the batch, and
    // SendBatchIfDue sends nothing once the mode is off.
    m_bFrameMode = 0;
    AppendRoomData(10, nullptr, 0);
}

// Asks for a seat without touching the model; the seat changes when a seat table arrives through
// ApplySeatTable. False means that no request was made.
bool KOGClientSample::RequestSeat(int32_t position, int32_t roomMode) {
    int32_t seat = position;
    if (roomMode >= 16 && roomMode <= 20) {
        if (position < 0 || position >= 6) return false;
        seat = kSeatRequest[roomMode - 16][position];
    }
    if (seat < 0 || seat >= 6) return false;
    if (m_Room.m_Seats[seat].slot != -1 || m_Room.m_nOwnSlot < 0 || m_Room.m_nOwnSlot > 5) return false;
    uint8_t d[2] = {uint8_t(seat), uint8_t(m_Room.GetOwnSeat())};
    AppendRoomData(11, d, 2);
    return true;
}

// The ready flag changes with the seat table, not here, so a second call before the table arrives
// sends the record again.
void KOGClientSample::SendReady() {
    if (m_Room.GetOwnSeat() < 0 || m_Room.IsOwnSeatReady()) return;
    AppendRoomData(12, nullptr, 0);
}

void KOGClientSample::SendCancelReady() {
    if (m_Room.GetOwnSeat() < 0 || !m_Room.IsOwnSeatReady()) return;
    AppendRoomData(13, nullptr, 0);
}

void KOGClientSample::SendPosition(uint32_t value) {
    uint8_t d[4];
    KOGPut32(d, value);
    AppendRoomData(24, d, 4);
}

// ---- Control records ----

void KOGClientSample::StartMatch(const uint8_t* record) {
    m_nRandomSeed = KOGGet32(record + 2);
    ResetFrameSync();
    // ResetFrameSync sets the threshold to 1, so the package size has to be stored after it.
    m_nBatchThreshold = m_nFramesPerPackage;
    // Has to be on before MarkFrame, which does nothing outside frame mode; that call puts the
    // marker of frame 0 in the batch.
    m_bFrameMode = 1;
    m_bPeerToPeer = record[6] == 1 ? 1 : 0;
    MarkFrame();
    OnGameStart(record[6]);
}

// Kinds 1 and 2 are dealt with before the mode check; while frame mode is on, the other kinds are
// dropped.
void KOGClientSample::OnRoomData(const uint8_t* record, uint32_t length) {
    if (!record || length < 1) return;
    uint8_t kind = record[0];
    if (kind == 1) {
        if (length >= 3) OnGameRoomData(record[2], record + 3, length - 3);
        return;
    }
    if (kind == 2) {
        // The record is queued whole, with its two header bytes, which is why unpacking starts at
        // byte 2.
        if (m_bFrameMode) m_IncomingFrames.Push(record, length);
        return;
    }
    if (m_bFrameMode) return;
    switch (kind) {
        case 3:
            if (length < 10) return;
            m_nRandomSeed = KOGGet32(record + 2);
            OnGameInit(KOGGet32(record + 6));
            break;
        case 4:
            if (length < 7) return;
            StartMatch(record);
            break;
        case 5:
            if (length < 2 + 48) return;
            ApplySeatTable(record + 2);
            break;
        case 6:
            for (uint32_t s = 0; s < 6; ++s)
                if (m_Room.m_Slots[s].inUse) OnGamePlayerAfterJoinRoom(s);
            OnGameRoomSelfJoinOK(m_Room.m_nRoomNumber);
            break;
        case 7:
            m_nBatchThreshold = 1;
            // The record's data from byte 2, also when it holds none (never the null pointer);
            // a record too short to reach byte 2 gives its end.
            OnGameEnd(record + (length < 2 ? length : 2));
            break;
        case 8:
            if (length < 3) return;
            OnGameNotify(int8_t(record[2]));
            break;
        default:
            break;
    }
}

// ---- Relayed frames ----

void KOGClientSample::ResetFrameSync() {
    m_FrameBatch.clear();
    m_IncomingFrames.Clear();
    for (int p = 0; p < 6; ++p) {
        m_PlayerFrames[p].Clear();
        m_nQueuedFrames[p] = 0;
    }
    m_nMarkersInBatch = 0;
    m_nLastMarkedFrame = -1;
    m_nFrameCounter = 0;
    m_nBatchThreshold = 1;
    m_nDelayEstimate = m_nFramesPerPackage;
    // Uses the estimate set just above: with 3 frames per package and a quick level of 0 it is 2 *
    // 3 = 6.
    m_nRunThreshold = (m_nQuickLevel + 2) * m_nDelayEstimate;
    m_bBatchDirty = 0;
    m_nBacklog = 0;
    m_nIdleFrames = 0;
}

void KOGClientSample::MarkFrame() {
    if (!m_bFrameMode) return;
    if (m_nFrameCounter < 0 || m_nFrameCounter == m_nLastMarkedFrame) return;
    m_nLastMarkedFrame = m_nFrameCounter;
    AppendRoomData(0, nullptr, 0);
    ++m_nMarkersInBatch;
}

void KOGClientSample::SendBatchIfDue() {
    if (!m_bFrameMode || m_nMarkersInBatch == 0) return;
    if (m_bPeerToPeer || m_nMarkersInBatch >= m_nBatchThreshold) {
        // A batch of bare markers is dropped unsent; UnpackFramePackages fills in markers for
        // players whose queues run short.
        if (m_bBatchDirty) SendRoomData(m_FrameBatch.data(), uint32_t(m_FrameBatch.size()));
        m_FrameBatch.clear();
        m_bBatchDirty = 0;
        m_nMarkersInBatch = 0;
    }
    ++m_nFrameCounter;
}

// Splits a chunk into records and queues them; a type 0 record opens a frame, and the records
// after it belong to that frame.
void KOGClientSample::PushPlayerRecords(uint32_t player, const uint8_t* bytes, uint32_t length) {
    if (player >= 6) return;
    uint32_t pos = 0;
    while (pos + 2 <= length) {
        uint32_t recordLength = bytes[pos + 1];
        if (recordLength < 2 || pos + recordLength > length) break;  // a broken record ends the chunk
        const uint8_t* r = bytes + pos;
        if (r[0] == 0) {
            // Markers beyond the package size are dropped without being counted; the data records
            // behind them are still queued and so join the last frame kept.
            if (m_nPackageFrames[player] < m_nFramesPerPackage) {
                ++m_nPackageFrames[player];
                ++m_nQueuedFrames[player];
                ++m_nUnpackFrames[player];
                m_PlayerFrames[player].Push(r, recordLength);
            }
        } else {
            m_PlayerFrames[player].Push(r, recordLength);
        }
        pos += recordLength;
    }
    if (m_nUnpackFrames[player] > m_nMostFramesAdded) m_nMostFramesAdded = m_nUnpackFrames[player];
}

// Returns the largest number of frames that one player gained. Outside frame mode the answer is 1,
// so RelayedFrameStep has a frame to run without any package.
uint32_t KOGClientSample::UnpackFramePackages() {
    if (!m_bFrameMode) return 1;
    if (m_IncomingFrames.Empty()) return 0;
    m_nMostFramesAdded = 0;
    for (uint32_t& n : m_nUnpackFrames) n = 0;
    static const uint8_t kMarker[2] = {0, 2};
    while (!m_IncomingFrames.Empty()) {
        uint32_t length = 0;
        const uint8_t* pkg = m_IncomingFrames.Front(&length);
        for (uint32_t& n : m_nPackageFrames) n = 0;
        uint32_t pos = 2;
        while (pos + 2 <= length) {
            // A player block is a chunk count, a player number and the chunks, each led by a
            // 16-bit length. Count 1, player 3, length 2 and the bytes 0 2 queue one empty frame
            // for player 3.
            uint32_t chunks = pkg[pos];
            uint32_t player = pkg[pos + 1];
            pos += 2;
            bool broken = player >= 6;
            for (uint32_t c = 0; c < chunks && !broken; ++c) {
                if (pos + 2 > length) {
                    broken = true;
                    break;
                }
                uint32_t n = KOGGet16(pkg + pos);
                pos += 2;
                if (pos + n > length) {
                    broken = true;
                    break;
                }
                PushPlayerRecords(player, pkg + pos, n);
                pos += n;
            }
            if (broken) break;  // the rest of a broken package is dropped
        }
        m_IncomingFrames.PopFront();
        uint32_t high = 0, d = 0;
        bool equal = true;
        for (uint32_t p = 0; p < 6; ++p) {
            if (m_nQueuedFrames[p] != m_nQueuedFrames[0]) equal = false;
            if (m_nQueuedFrames[p] > high) {
                high = m_nQueuedFrames[p];
                d = p;
            }
        }
        // Levels the queues with empty frames so that one pop per player stays on the same frame:
        // with 3 frames for the longest and 1 for another, that one gets two markers.
        if (!equal) {
            for (uint32_t j = 0; j < 6; ++j) {
                uint32_t missing = m_nQueuedFrames[d] - m_nQueuedFrames[j];
                for (uint32_t k = 0; k < missing; ++k) PushPlayerRecords(j, kMarker, 2);
            }
        }
    }
    return m_nMostFramesAdded;
}

void KOGClientSample::PopPlayerFrame(DataQue& out, uint32_t player) {
    out.Clear();
    if (!m_bFrameMode) {
        m_IncomingFrames.Clear();
        return;
    }
    if (player >= 6) return;
    DataQue& q = m_PlayerFrames[player];
    if (q.Empty()) return;
    // The front is the marker of the frame being taken; the loop below stops at the next marker
    // and leaves it for the next call.
    q.PopFront();
    if (m_nQueuedFrames[player]) --m_nQueuedFrames[player];
    uint32_t length = 0;
    while (const uint8_t* r = q.Front(&length)) {
        if (length >= 1 && r[0] == 0) break;
        out.Push(r, length);
        q.PopFront();
    }
}

void KOGClientSample::DispatchFrame() {
    for (uint32_t slot = 0; slot < 6; ++slot) {
        PopPlayerFrame(m_WorkFrame, slot);
        for (const DataBox* b = m_WorkFrame.First(); b; b = DataQue::Next(b)) {
            const uint8_t* r = b->Data();
            uint32_t len = b->Length();
            if (len < 2) continue;
            KOGRoomDataHandler* h = GetRoomDataHandler(r[0]);
            if (!h) continue;
            uint32_t recordLength = r[1];
            // A bare header passes null; the test also keeps a length byte under 2 from wrapping
            // in the subtraction.
            if (recordLength <= 2)
                h->OnRecord(slot, nullptr, 0);
            else
                h->OnRecord(slot, r + 2, recordLength - 2);
        }
    }
    m_WorkFrame.Clear();
}

// Takes in what has arrived, adapts the expected delay to the gaps between packages, then runs no,
// one or several queued frames depending on the backlog.
void KOGClientSample::RelayedFrameStep() {
    uint32_t n = UnpackFramePackages();
    if (n == 0) {
        ++m_nIdleFrames;
    } else {
        // A longer gap is taken at once, a shorter one is blended in: estimate 6, gap 2 and a rate
        // of 0.5 give 4.
        if (m_nDelayEstimate > m_nIdleFrames)
            m_nDelayEstimate = uint32_t((1.0f - m_fDelayRate) * float(m_nIdleFrames) +
                                        m_fDelayRate * float(m_nDelayEstimate));
        else
            m_nDelayEstimate = m_nIdleFrames;
        if (m_nDelayEstimate < m_nFramesPerPackage) m_nDelayEstimate = m_nFramesPerPackage;
        m_nIdleFrames = 0;
        m_nRunThreshold = (m_nQuickLevel + 2) * m_nDelayEstimate;
    }
    m_nBacklog += n;
    if (m_nBacklog > m_nRunThreshold + 1) {
        // Several frames are run in one call to catch up: threshold 6, backlog 20 and package size
        // 3 give an excess of 14, under 15, so 2 steps.
        uint32_t excess = m_nBacklog - m_nRunThreshold;
        uint32_t f = m_nFramesPerPackage;
        uint32_t steps = excess < 5 * f    ? 2
                         : excess < 10 * f ? 3
                         : excess < 20 * f ? 6
                         : excess < 40 * f ? 12
                                           : excess;
        m_nStepsThisFrame = 0;
        // Stops at a backlog of 1, so catching up does not use up the last queued frame.
        for (uint32_t i = 0; i < steps && m_nBacklog > 1; ++i) {
            OnFrameSpeedUp();
            --m_nBacklog;
            OnFrameStep(true);
            DispatchFrame();
            OnFrameUpdate();
            ++m_nStepsThisFrame;
        }
    } else if (m_nBacklog == 0) {
        if (m_bFrameMode) OnFrameSlowDown();
        OnFrameStep(false);
        OnFrameUpdate();
    } else {
        if (m_bFrameMode) {
            // With quick level 0 and an estimate of 6, play slows at a backlog of 3 or less when
            // nothing arrived, and speeds up from 12.
            if (m_nBacklog <= (m_nQuickLevel + 1) * m_nDelayEstimate / 2 && n == 0)
                OnFrameSlowDown();
            else if (m_nBacklog >= (m_nQuickLevel + 2) * m_nDelayEstimate)
                OnFrameSpeedUp();
        } else {
            OnFrameNormalSpeed();
        }
        --m_nBacklog;
        OnFrameStep(true);
        DispatchFrame();
        OnFrameUpdate();
    }
}
