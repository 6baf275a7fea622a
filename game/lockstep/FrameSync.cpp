/*
 * Keeps the players of a match in step: each peer sends its numbered input frames, and a frame is
 * simulated only when the input needed from every player is there. PutInput gathers commands in
 * the pending frame; SenderStep, paced by PaceStep on the sender thread or in Run, stores it in
 * the own ring and the current batch. Run sends the batches, asks for missing frames and simulates
 * complete ones, while Receive files the peers' frames. Finish announces the last own frame, and
 * Run repeats it until it is acknowledged. Where locks nest, the order is send, history, ring.
 */
#include "lockstep/FrameSync.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "net/KOGClient.h"
#include "platform/ByteOrder.h"
#include "platform/IniFile.h"

namespace {

using platform::LoadU32LE;
using platform::StoreU32LE;

// A frame's word in a packet holds its number in the low 24 bits and its data length in the top 8:
// frame 300 with 10 bytes is 0x0A00012C.
constexpr uint32_t kFrameMask = 0xFFFFFF;
constexpr uint64_t kMicrosPerSecond = 1000000;
// Main-thread steps between two repetitions of the own end announcement.
constexpr uint32_t kAnnounceInterval = 15;
// Frames a main-thread producer may catch up in one step.
constexpr uint32_t kProducerCatchUp = 4;
constexpr uint32_t kMaxRequest = 255;

bool IsTag(const uint8_t* p, char a, char b) {
    return p[0] == uint8_t(a) && p[1] == uint8_t(b);
}

}  // namespace

int32_t FrameSync_ReadIniInt(const std::string& path, const char* section, const char* key,
                             int32_t fallback) {
    platform::IniFile ini;
    ini.Load(path);
    const std::optional<std::string> value = ini.Find(section, key);
    return value ? int32_t(std::strtol(value->c_str(), nullptr, 10)) : fallback;
}

// ---- Rings and batches ----

void CFrameSync::CFrameRing::Clear() {
    // -1 marks an empty slot; a 0 would make slot 0 look as if it already held frame 0.
    std::fill(std::begin(m_FrameNo), std::end(m_FrameNo), -1);
    std::memset(m_Slots, 0, sizeof m_Slots);
    m_Last = 0;
    m_Capacity = int32_t(kRingSlots);
}

// The four header bytes are the SP tag, the owner's index and the frame count, which Append raises
// in place, so a batch is ready to send as a packet at any time.
void CFrameSync::CBatch::Reset(uint8_t ownIndex) {
    bytes[0] = 'S';
    bytes[1] = 'P';
    bytes[2] = ownIndex;
    bytes[3] = 0;
    length = 4;
}

// Append checks nothing itself, so this comes first. Both limits matter: the count is one byte,
// and each frame costs four bytes more than its data.
bool CFrameSync::CBatch::Fits(uint32_t dataLength) const {
    return Count() < 255 && length + 4 + dataLength <= kMaxPacket;
}

void CFrameSync::CBatch::Append(uint32_t frame, const uint8_t* data, uint32_t dataLength) {
    StoreU32LE(bytes + length, (frame & kFrameMask) | (dataLength << 24));
    if (dataLength) std::memcpy(bytes + length + 4, data, dataLength);
    length += 4 + dataLength;
    ++bytes[3];
}

// ---- Construction and set-up ----

CFrameSync::CFrameSync(CFrameTransport& transport, platform::Clock& clock, std::string settingsFile)
    : m_Transport(transport),
      m_Clock(clock),
      m_SettingsFile(std::move(settingsFile)),
      m_Client(nullptr),
      m_RunFrame(0),
      m_LocalFrame(0),
      m_LookAhead(12),
      m_State(STATE_NONE),
      m_PlayerCount(0),
      m_OwnIndex(0),
      m_OwnId(0),
      m_Pending(),
      m_InStep(false),
      m_WaitCount(0),
      m_MaxFrame(0),
      m_BatchThreshold(2),
      m_ThreadMode(false),
      m_EndRecord(),
      m_EndRecordLength(0),
      m_EndAnnounced(false),
      m_EndAcknowledged(false),
      m_AnnounceCountdown(0),
      m_DispatchFailures(0),
      m_PaceStart(0),
      m_PaceIndex(0),
      m_PaceAdjust(0) {
    m_ContextEntry.EnterIfFree(OrvoGameContext().Slot<CFrameSync>(), this);
    ResetRings();
    std::fill(std::begin(m_PeerIds), std::end(m_PeerIds), -1);
    std::fill(std::begin(m_PeerStates), std::end(m_PeerStates), 0);
    std::fill(std::begin(m_EndFrame), std::end(m_EndFrame), -1);
    std::fill(std::begin(m_AcknowledgeOwed), std::end(m_AcknowledgeOwed), false);
    m_Current.Reset(0);
    m_Previous.Reset(0);
}

CFrameSync::~CFrameSync() {
    // The sender loops while the state is running or finishing, so the state must change before
    // the join, or the join would wait for ever.
    m_State.store(STATE_STOPPED);
    JoinSender();
    for (CHandlerPair& pair : m_Handlers) pair = CHandlerPair();
    m_ContextEntry.Leave();
}

void CFrameSync::ResetRings() {
    std::lock_guard<std::mutex> ring(m_RingLock);
    for (CFrameRing& r : m_Rings) r.Clear();
}

void CFrameSync::ResetFrames(int32_t peerState) {
    ResetRings();
    std::fill(std::begin(m_PeerStates), std::end(m_PeerStates), peerState);
    m_RunFrame = 0;
    m_LocalFrame = 0;
    m_MaxFrame = 0;
    m_InStep = false;
    m_WaitCount = 0;
}

bool CFrameSync::Init(CFrameSyncHost* host) {
    m_State.store(STATE_STOPPED);
    JoinSender();
    m_Client = host;
    for (CHandlerPair& pair : m_Handlers) pair = CHandlerPair();
    ResetFrames(0);
    m_LookAhead = 12;
    m_PlayerCount = 0;
    m_OwnIndex = 0;
    m_OwnId = 0;
    {
        std::lock_guard<std::mutex> ring(m_RingLock);
        std::fill(std::begin(m_PeerIds), std::end(m_PeerIds), -1);
        std::fill(std::begin(m_PeerTiming), std::end(m_PeerTiming), CPeerTiming());
    }
    std::lock_guard<std::mutex> run(m_RunLock);
    m_State.store(host ? STATE_INITIALISED : STATE_NONE);
    return host != nullptr;
}

int32_t CFrameSync::Prepare(uint16_t playerCount, const int32_t* ids) {
    const int32_t state = m_State.load();
    if (state == STATE_NONE) return RESULT_NOT_INITIALISED;
    if (state == STATE_RUNNING) return RESULT_RUNNING;
    // A match has one to six players; a count outside that would index past the rings.
    m_PlayerCount = std::clamp<uint32_t>(playerCount, 1, kPlayers);
    {
        std::lock_guard<std::mutex> ring(m_RingLock);
        for (uint32_t p = 0; p < kPlayers; ++p) m_PeerIds[p] = ids && p < m_PlayerCount ? ids[p] : -1;
        std::fill(std::begin(m_PeerTiming), std::end(m_PeerTiming), CPeerTiming());
    }
    m_State.store(STATE_PREPARED);
    return RESULT_OK;
}

// Ids share a pair by remainder, and the first one keeps it: with 26 registered, 126 is refused.
// Init clears the table, so handlers are registered after it.
int32_t CFrameSync::RegisterHandler(uint32_t id, KOGRoomDataHandler* handler) {
    CHandlerPair& pair = m_Handlers[id % kHandlerSlots];
    if (pair.id != 0) return RESULT_HANDLER_TAKEN;
    pair.id = id;
    pair.handler = handler;
    return RESULT_OK;
}

void CFrameSync::SetLookAhead(uint32_t frames) {
    // The scan looks at most one ring ahead; beyond it frames share slots.
    m_LookAhead = std::min(frames, kRingSlots);
}

int32_t CFrameSync::GetRunState() {
    std::lock_guard<std::mutex> run(m_RunLock);
    return m_State.load();
}

int32_t CFrameSync::GetPeerId(uint32_t player) {
    std::lock_guard<std::mutex> ring(m_RingLock);
    return player < kPlayers ? m_PeerIds[player] : -1;
}

// Measures the round trip per player in milliseconds: a ping sent at 5,000,000 microseconds and
// returned at 5,042,700 gives 42. A user id that belongs to no player is ignored.
void CFrameSync::OnPeerTiming(int32_t kind, uint32_t sequence, int32_t userId) {
    // 0 stands for "never" in the record, so the clock's first microsecond counts as the next.
    const uint64_t now = std::max<uint64_t>(m_Clock.NowMicroseconds(), 1);
    std::lock_guard<std::mutex> ring(m_RingLock);
    // Empty places hold -1, so a user id of -1 must not match one of them.
    uint32_t p = 0;
    while (p < kPlayers && (userId == -1 || m_PeerIds[p] != userId)) ++p;
    if (p == kPlayers) return;
    CPeerTiming& t = m_PeerTiming[p];
    switch (kind) {
        case TIMING_PING_SENT:
            t.sequence = sequence;
            t.sentAt = now;
            break;
        case TIMING_PING_RETURNED:
            // Only the newest ping counts, and clearing sentAt below makes a second return of the
            // same ping change nothing.
            if (t.sentAt == 0 || sequence != t.sequence) break;
            t.roundTrip = int32_t(std::min<uint64_t>((now - t.sentAt) / 1000, INT32_MAX));
            t.sentAt = 0;
            break;
        case TIMING_PING_RECEIVED:
            t.heardAt = now;
            break;
        default:
            break;
    }
}

CFrameSync::CPeerTiming CFrameSync::GetPeerTiming(uint32_t player) {
    std::lock_guard<std::mutex> ring(m_RingLock);
    return player < kPlayers ? m_PeerTiming[player] : CPeerTiming();
}

// ---- Start, finish, stop ----

int32_t CFrameSync::Start(int32_t modeFamily) {
    const int32_t state = m_State.load();
    if (state < STATE_PREPARED) return RESULT_NOT_PREPARED;
    if (state == STATE_RUNNING) {
        Stop();
        return RESULT_NOT_PREPARED;
    }
    const int32_t own = modeFamily == 6 ? m_Client->GetOwnSlot() : m_Client->GetOwnSeat();
    // Without a place of its own in the match the peer would store its frames outside the rings.
    if (own < 0 || uint32_t(own) >= m_PlayerCount) return RESULT_NOT_PREPARED;
    {
        std::lock_guard<std::mutex> run(m_RunLock);
        m_State.store(STATE_STOPPED);
    }
    // The old sender still uses the counters and rings that are reset next, and assigning a new
    // std::thread over one that is still joinable would end the program.
    JoinSender();

    ResetFrames(PEER_PLAYING);
    std::fill(std::begin(m_EndFrame), std::end(m_EndFrame), -1);
    std::fill(std::begin(m_AcknowledgeOwed), std::end(m_AcknowledgeOwed), false);
    m_EndAnnounced = false;
    m_EndAcknowledged = false;
    m_EndRecordLength = 0;
    m_AnnounceCountdown = 0;
    m_DispatchFailures = 0;
    m_OwnIndex = own;
    m_OwnId = m_Client->GetUserID();
    std::memset(m_Pending, 0, sizeof m_Pending);
    m_Pending[0] = 'S';
    m_Pending[1] = 'P';
    m_Pending[2] = uint8_t(own);
    {
        std::lock_guard<std::mutex> history(m_HistoryLock);
        m_Current.Reset(uint8_t(own));
        m_Previous.Reset(uint8_t(own));
    }
    m_PaceStart = m_Clock.NowMicroseconds();
    m_PaceIndex = 0;
    m_PaceAdjust = 0;
    {
        std::lock_guard<std::mutex> run(m_RunLock);
        // Set before the sender starts, because SenderThread leaves its pacing loop at once when
        // it finds another state.
        m_State.store(STATE_RUNNING);
    }
    m_ThreadMode = false;
    // A sender thread is used unless the settings say 0; when none can be created m_ThreadMode
    // stays false and Run does the pacing itself.
    if (FrameSync_ReadIniInt(m_SettingsFile, "Communicate", "ThreadMode", 1) != 0)
        m_ThreadMode = StartSender();
    m_BatchThreshold = 2;
    Run();
    return RESULT_OK;
}

int32_t CFrameSync::Finish() {
    bool wasRunning;
    {
        std::lock_guard<std::mutex> run(m_RunLock);
        const int32_t state = m_State.load();
        if (state < STATE_RUNNING) return RESULT_NOT_RUNNING;
        wasRunning = state == STATE_RUNNING;
        m_State.store(STATE_FINISHING);
    }
    // The first announcement is made at once, while the pending input is still there: Run clears
    // that input as soon as the match no longer runs.
    if (wasRunning) Announce();
    return RESULT_OK;
}

int32_t CFrameSync::Stop() {
    {
        std::lock_guard<std::mutex> run(m_RunLock);
        if (m_State.load() < STATE_RUNNING) return RESULT_NOT_RUNNING;
        // Moving off running and finishing is what lets SenderThread leave its loops; the thread
        // is joined later, by Start, Init or the destructor.
        m_State.store(STATE_STOPPED);
    }
    // The run-state lock is never held together with another.
    std::lock_guard<std::mutex> ring(m_RingLock);
    std::fill(std::begin(m_PeerIds), std::end(m_PeerIds), -1);
    return RESULT_OK;
}

void CFrameSync::JoinSender() {
    // A thread cannot wait for its own end, so a call from the sender itself returns without
    // joining.
    if (m_Sender.joinable() && m_Sender.get_id() != std::this_thread::get_id()) m_Sender.join();
}

// ---- Frame storage ----

bool CFrameSync::StoreFrame(const uint8_t* record, int32_t userId) {
    const uint32_t player = record[2];
    const uint32_t frame = LoadU32LE(record + 4);
    const uint32_t length = record[3];
    std::lock_guard<std::mutex> ring(m_RingLock);
    if (m_PeerIds[player] == -1) m_PeerIds[player] = userId;
    if (m_MaxFrame.load() < frame) m_MaxFrame.store(frame);
    CFrameRing& r = m_Rings[player];
    const uint32_t slot = frame % kRingSlots;
    // The first copy of a frame wins. Own frames travel in two packets, so second copies are
    // normal, and a later one must not replace input that may already have been simulated.
    if (r.m_FrameNo[slot] == int32_t(frame)) return false;
    r.m_Last = int32_t(slot);
    r.m_FrameNo[slot] = int32_t(frame);
    std::memset(r.m_Slots[slot], 0, kSlotSize);
    std::memcpy(r.m_Slots[slot], record, kRecordHead + length);
    return true;
}

bool CFrameSync::HasFrame(uint32_t player, uint32_t frame) {
    std::lock_guard<std::mutex> ring(m_RingLock);
    // The slot alone proves nothing, since frames a ring length apart share it; the stored number
    // must match as well.
    return m_Rings[player].m_FrameNo[frame % kRingSlots] == int32_t(frame);
}

int32_t CFrameSync::GetFrame(uint32_t player, uint32_t frame, uint8_t* out, uint32_t* length) {
    std::lock_guard<std::mutex> ring(m_RingLock);
    const CFrameRing& r = m_Rings[player];
    const uint32_t slot = frame % kRingSlots;
    if (r.m_FrameNo[slot] != int32_t(frame)) {
        *length = 0;
        return RESULT_NO_FRAME;
    }
    *length = r.m_Slots[slot][3];
    std::memcpy(out, r.m_Slots[slot], kRecordHead + *length);
    return RESULT_OK;
}

bool CFrameSync::GetFrameData(uint32_t player, uint32_t frame, uint8_t* out, uint32_t* length) {
    // GetFrame does not check the player, so it is done here. In that case length is left as it
    // was, while a frame not held sets it to 0.
    if (player >= kPlayers) return false;
    uint8_t record[kSlotSize];
    if (GetFrame(player, frame, record, length) != RESULT_OK) return false;
    std::memcpy(out, record + kRecordHead, *length);
    return true;
}

uint32_t CFrameSync::GetNewestOwnFrame() {
    std::lock_guard<std::mutex> ring(m_RingLock);
    const CFrameRing& r = m_Rings[m_OwnIndex];
    return LoadU32LE(r.m_Slots[(r.m_Last + kRingSlots - 1) % kRingSlots] + 4);
}

bool CFrameSync::IsNeeded(uint32_t player, uint32_t frame) const {
    // A leaving player counts only up to its end: with m_EndFrame 120, frame 120 is still needed
    // and 121 is not. Without this the others would wait for input that never comes.
    const int32_t state = m_PeerStates[player];
    if (state != PEER_ENDING && state != PEER_ENDED) return true;
    return int64_t(frame) <= m_EndFrame[player];
}

// A player's frames come only from the peer that owns the player: the user id the room gave
// for it, or, where the room gave none, the first peer that sent for it and owns no other.
bool CFrameSync::SenderOwns(uint32_t player, int32_t senderId) {
    if (senderId == -1 || senderId == m_OwnId || int32_t(player) == m_OwnIndex) return false;
    std::lock_guard<std::mutex> ring(m_RingLock);
    if (m_PeerIds[player] != -1) return m_PeerIds[player] == senderId;
    for (int32_t id : m_PeerIds)
        if (id == senderId) return false;
    m_PeerIds[player] = senderId;
    return true;
}

// ---- Own frames ----

int32_t CFrameSync::PutInput(uint8_t type, const void* data, uint8_t size) {
    if (m_State.load() != STATE_RUNNING) return RESULT_NOT_RUNNING;
    if (size != 0 && data == nullptr) return RESULT_EMPTY_COMMAND;
    // The send lock keeps the sender from taking the pending frame half written.
    std::lock_guard<std::mutex> send(m_SendLock);
    uint8_t* frameData = m_Pending + kRecordHead;
    const uint32_t length = m_Pending[3];
    // The first entry of a frame also makes room for the entry count.
    const uint32_t at = length == 0 ? 4 : length;
    const uint32_t count = length == 0 ? 0 : LoadU32LE(frameData);
    if (at + size + 2 > kMaxFrameData || count >= kMaxEntries) return RESULT_NO_ROOM;
    std::lock_guard<std::mutex> history(m_HistoryLock);
    std::lock_guard<std::mutex> ring(m_RingLock);
    frameData[at] = type;
    frameData[at + 1] = size;
    if (size) std::memcpy(frameData + at + 2, data, size);
    m_Pending[3] = uint8_t(at + size + 2);
    StoreU32LE(frameData, count + 1);
    return RESULT_OK;
}

bool CFrameSync::StartSender() {
    {
        std::lock_guard<std::mutex> history(m_HistoryLock);
        m_Current.Reset(uint8_t(m_OwnIndex));
        m_Previous.Reset(uint8_t(m_OwnIndex));
    }
    try {
        m_Sender = std::thread(&CFrameSync::SenderThread, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CFrameSync::SenderThread() {
    while (GetRunState() == STATE_RUNNING) {
        PaceStep(m_Clock.NowMicroseconds());
        m_Clock.SleepMicroseconds(1000);
    }
    while (GetRunState() == STATE_FINISHING) m_Clock.SleepMicroseconds(1000);
}

void CFrameSync::PaceStep(uint64_t now) {
    // A frame's time is counted from the start of the window, not from the frame before, so sleep
    // times and rounding do not add up. At a combined rate of 50, index 10 falls due 200 ms after
    // the start.
    const uint64_t due =
        m_PaceStart + m_PaceIndex * kMicrosPerSecond / uint64_t(int64_t(kBaseRate) + m_PaceAdjust.load());
    if (now > due) {
        SenderStep();
        // The index moves on even if SenderStep made nothing, so a turn missed while the lead is
        // too long or the batch is full is not made up.
        ++m_PaceIndex;
    }
    if (now - m_PaceStart > kMicrosPerSecond) {
        // Signed: a peer behind its own simulation or ahead of everyone must not wrap around.
        const int64_t local = m_LocalFrame.load();
        const int64_t run = m_RunFrame.load();
        const int64_t max = m_MaxFrame.load();
        // Example: own next frame 100, highest frame seen 110, simulation at 95: (110 - 100) / 2 -
        // (100 - 95) / 5 = 4 frames a second faster. With nobody ahead and 10 own frames not yet
        // simulated it is -2, so slower.
        int64_t adjust = local < max ? (max - local) / 2 - (local - run) / 5 : -((local - run) / 5);
        m_PaceAdjust = std::clamp<int64_t>(adjust, -5, 10);
        m_PaceStart = m_Clock.NowMicroseconds();
        m_PaceIndex = 0;
    }
}

bool CFrameSync::SenderStep() {
    // The state is read under the send lock: Announce makes the last frame under the same lock, so
    // the sender cannot slip another frame in behind it.
    std::lock_guard<std::mutex> send(m_SendLock);
    // The announced end is the last own frame: nothing is produced after it.
    if (m_State.load() != STATE_RUNNING) return false;
    const uint32_t local = m_LocalFrame.load();
    // When the simulation stalls for want of a peer's input, the producer stops kMaxLead frames
    // ahead of it.
    if (int64_t(local) - int64_t(m_RunFrame.load()) >= int64_t(kMaxLead)) return false;
    return ProduceFrame(local);
}

// Under the send lock: the pending frame becomes own frame `frame`.
bool CFrameSync::ProduceFrame(uint32_t frame) {
    std::lock_guard<std::mutex> history(m_HistoryLock);
    const uint32_t length = m_Pending[3];
    // A full batch waits for the main thread to send it.
    if (!m_Current.Fits(length)) return false;
    StoreU32LE(m_Pending + 4, frame);
    // Stored before it is batched, so a frame that peers receive can also be asked for again from
    // the own ring.
    if (!StoreFrame(m_Pending, m_OwnId)) return false;
    m_Current.Append(frame, m_Pending + kRecordHead, length);
    // Emptied only after success; on the refusals above the input stays pending and can go into a
    // later frame.
    m_Pending[3] = 0;
    StoreU32LE(m_Pending + kRecordHead, 0);
    m_LocalFrame.store(frame + 1);
    return true;
}

// ---- Main-thread step ----

int32_t CFrameSync::Run() {
    if (m_State.load() != STATE_RUNNING) {
        {
            std::lock_guard<std::mutex> send(m_SendLock);
            m_Pending[3] = 0;
            StoreU32LE(m_Pending + kRecordHead, 0);
        }
        if (m_State.load() == STATE_FINISHING) {
            SendBatches(true);
            Announce();
        }
        return RESULT_NOT_RUNNING;
    }
    if (!m_ThreadMode) {
        // Without a sender thread one slow main step may owe several frames; PaceStep is repeated
        // until no new frame appears, at most kProducerCatchUp times.
        for (uint32_t i = 0; i < kProducerCatchUp; ++i) {
            const uint32_t before = m_LocalFrame.load();
            PaceStep(m_Clock.NowMicroseconds());
            if (m_LocalFrame.load() == before) break;
        }
    }
    // Sending and answering come before the check for complete frames, so peers keep getting
    // frames and acknowledgements while this one waits; otherwise two waiting peers could hold
    // each other up.
    SendBatches(false);
    AnswerEnds();
    const uint32_t complete = CountComplete();
    if (complete == 0) {
        RequestMissing();
        return RESULT_INCOMPLETE;
    }
    m_WaitCount = 0;
    RunFrames(complete);
    return RESULT_OK;
}

// The current batch goes out together with the previous one, so every own frame travels in
// two packets; when the two do not fit one packet they go as two.
void CFrameSync::SendBatches(bool always) {
    // The packets are copied under the history lock and sent after it is released, so a slow
    // transport does not hold up the producer.
    uint8_t first[kMaxPacket];
    uint8_t second[kMaxPacket];
    uint32_t firstLength = 0;
    uint32_t secondLength = 0;
    {
        std::lock_guard<std::mutex> history(m_HistoryLock);
        const uint32_t count = m_Current.Count();
        if (count == 0 || (!always && count < m_BatchThreshold)) return;
        const uint32_t previous = m_Previous.Count();
        if (previous == 0) {
            std::memcpy(first, m_Current.bytes, m_Current.length);
            firstLength = m_Current.length;
        } else if (m_Previous.length + m_Current.length - 4 <= kMaxPacket && previous + count <= 255) {
            // Joined, the second header is dropped and the count rewritten: with frames 10 and 11
            // in the previous batch and 12 and 13 in the current one the packet carries 10 to 13,
            // and the next one starts again at 12. One lost packet thus costs no frame.
            std::memcpy(first, m_Previous.bytes, m_Previous.length);
            std::memcpy(first + m_Previous.length, m_Current.bytes + 4, m_Current.length - 4);
            first[3] = uint8_t(previous + count);
            firstLength = m_Previous.length + m_Current.length - 4;
        } else {
            std::memcpy(first, m_Previous.bytes, m_Previous.length);
            firstLength = m_Previous.length;
            std::memcpy(second, m_Current.bytes, m_Current.length);
            secondLength = m_Current.length;
        }
        m_Previous = m_Current;
        m_Current.Reset(uint8_t(m_OwnIndex));
    }
    m_Transport.SendToAllPeers(first, firstLength, 1);
    if (secondLength) m_Transport.SendToAllPeers(second, secondLength, 1);
}

// Counts frames in a row from the run frame on and stops at the first gap, since a later complete
// frame cannot be simulated before the gap is filled.
uint32_t CFrameSync::CountComplete() {
    const uint32_t run = m_RunFrame.load();
    uint32_t complete = 0;
    for (uint32_t j = 0; j < m_LookAhead; ++j) {
        const uint32_t frame = run + j;
        for (uint32_t p = 0; p < m_PlayerCount; ++p)
            if (IsNeeded(p, frame) && !HasFrame(p, frame)) return complete;
        ++complete;
    }
    return complete;
}

void CFrameSync::RequestMissing() {
    const uint32_t run = m_RunFrame.load();
    for (uint32_t p = 0; p < m_PlayerCount; ++p) {
        if (int32_t(p) == m_OwnIndex || !IsNeeded(p, run) || HasFrame(p, run)) continue;
        // With a look-ahead of 12 a request waits until four steps have passed without a complete
        // frame, giving frames on their way time to arrive. The reset below spaces out the next
        // request in the same way.
        if (m_WaitCount < m_LookAhead / 3) continue;
        int64_t last = GetNewestOwnFrame();
        if (m_EndFrame[p] >= 0 && m_PeerStates[p] >= PEER_ENDING) last = std::min(last, m_EndFrame[p]);
        uint32_t frames[kMaxRequest];
        uint32_t count = 0;
        for (int64_t f = run; f <= last && count < kMaxRequest; ++f)
            if (!HasFrame(p, uint32_t(f))) frames[count++] = uint32_t(f);
        const int32_t to = GetPeerId(p);
        if (count && to != -1) SendRequest(p, to, frames, count);
        m_WaitCount = 0;
    }
    ++m_WaitCount;
}

void CFrameSync::SendRequest(uint32_t player, int32_t to, const uint32_t* frames, uint32_t count) {
    uint8_t packet[4 + 4 * kMaxRequest];
    packet[0] = 'G';
    packet[1] = 'P';
    packet[2] = uint8_t(player);
    packet[3] = uint8_t(count);
    for (uint32_t i = 0; i < count; ++i) StoreU32LE(packet + 4 + 4 * i, frames[i] & kFrameMask);
    m_Transport.SendToPeer(to, packet, 4 + 4 * count);
}

void CFrameSync::RunFrames(uint32_t complete) {
    // Catches up faster the more is ready: with a look-ahead of 12, 1 to 3 complete frames run one
    // step, 4 to 7 run two, and 8 or more run three.
    uint32_t steps = complete >= 2 * m_LookAhead / 3 ? 3 : complete >= m_LookAhead / 3 ? 2 : 1;
    // Never more than the scan found complete (a look-ahead below 3 would allow it).
    steps = std::min(steps, complete);
    for (uint32_t i = 0; i < steps; ++i) RunOneFrame();
}

int32_t CFrameSync::RunOneFrame() {
    const uint32_t run = m_RunFrame.load();
    uint8_t record[kSlotSize];
    // Players are served in index order, the same on every peer; the order in which commands take
    // effect is part of the result that must agree everywhere.
    for (uint32_t p = 0; p < m_PlayerCount; ++p) {
        if (!IsNeeded(p, run)) continue;
        uint32_t length = 0;
        if (GetFrame(p, run, record, &length) != RESULT_OK) return RESULT_NO_FRAME;
        // Every peer holds the same bytes for this frame, so a failed entry fails everywhere
        // and the frame goes on: trying it again would hand the players before it their
        // commands twice.
        if (length != 0 && DispatchRecord(int32_t(p), record + kRecordHead, length) != RESULT_OK)
            ++m_DispatchFailures;
    }
    // The flag covers just the host's update, and the run frame moves on only afterwards, so
    // during UpdateScene it still names the frame being simulated.
    m_InStep = true;
    if (m_Client) m_Client->UpdateScene();
    m_RunFrame.store(run + 1);
    m_InStep = false;
    return RESULT_OK;
}

int32_t CFrameSync::DispatchRecord(int32_t player, const uint8_t* data, uint32_t length) {
    if (length < 4) return RESULT_BAD_COUNT;
    const uint32_t count = LoadU32LE(data);
    if (count > kMaxEntries) return RESULT_BAD_COUNT;
    int32_t result = RESULT_OK;
    uint32_t at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        // The offset never passes length, so the unsigned differences cannot wrap. An entry whose
        // stated size runs past the data ends the walk, while the entries before it have already
        // been handed out.
        if (length - at < 2 || length - at - 2 < data[at + 1]) return RESULT_BAD_COUNT;
        const uint8_t type = data[at];
        const uint8_t size = data[at + 1];
        const CHandlerPair& pair = m_Handlers[type % kHandlerSlots];
        // An entry reaches the handler of its own type only (26 and 126 share a pair).
        if (pair.id == 0 || pair.id != type || pair.handler == nullptr)
            result = RESULT_NO_HANDLER;
        else if (size == 0)
            result = RESULT_EMPTY_COMMAND;
        else {
            pair.handler->OnRecord(uint32_t(player), data + at + 2, size);
            result = RESULT_OK;
        }
        at += 2 + size;
    }
    return result;
}

int16_t CFrameSync::GetPeerFrames(int32_t out[kPlayers]) {
    if (m_State.load() != STATE_RUNNING) return -1;
    const uint32_t run = m_RunFrame.load();
    for (uint32_t p = 0; p < m_PlayerCount; ++p) {
        if (m_PeerStates[p] == PEER_ENDING || m_PeerStates[p] == PEER_ENDED)
            out[p] = int32_t(run);
        else
            out[p] = HasFrame(p, run) ? int32_t(run % kRingSlots) : -1;
    }
    return 0;
}

// ---- Packets from peers ----

void CFrameSync::Receive(const uint8_t* packet, uint32_t length, int32_t senderId) {
    const int32_t state = m_State.load();
    // Requests, acknowledgements and ends are still taken while finishing, because other peers may
    // need the last own frames; new frames are not, as nothing is simulated any more.
    if (packet == nullptr || length < 3 || (state != STATE_RUNNING && state != STATE_FINISHING)) return;
    if (packet[2] >= kPlayers || packet[2] >= m_PlayerCount) return;
    if (IsTag(packet, 'G', 'P'))
        AnswerRequest(packet, length, senderId);
    else if (IsTag(packet, 'R', 'D'))
        TakeAcknowledge(packet, length, senderId);
    else if (IsTag(packet, 'D', 'P'))
        TakeEnd(packet, length, senderId);
    else if (IsTag(packet, 'S', 'P') && state == STATE_RUNNING)
        TakeFrames(packet, length, senderId);
}

// A request for own frames: answered from the own ring, in as many packets as the frames need.
void CFrameSync::AnswerRequest(const uint8_t* packet, uint32_t length, int32_t senderId) {
    if (length < 4 || int32_t(packet[2]) != m_OwnIndex || senderId == -1 || senderId == m_OwnId) return;
    const uint32_t count = packet[3];
    if (count == 0 || length < 4 + 4 * count) return;
    CBatch reply;
    reply.Reset(uint8_t(m_OwnIndex));
    bool sent = false;
    uint8_t record[kSlotSize];
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t dataLength = 0;
        const uint32_t frame = LoadU32LE(packet + 4 + 4 * i) & kFrameMask;
        // Frames whose slot has been reused or never filled are left out of the reply.
        if (GetFrame(uint32_t(m_OwnIndex), frame, record, &dataLength) != RESULT_OK) continue;
        if (!reply.Fits(dataLength)) {
            m_Transport.SendToPeer(senderId, reply.bytes, reply.length);
            sent = true;
            reply.Reset(uint8_t(m_OwnIndex));
        }
        reply.Append(frame, record + kRecordHead, dataLength);
    }
    // If no frame was found an empty batch goes out all the same; TakeFrames drops it at its count
    // of 0.
    if (reply.Count() != 0 || !sent) m_Transport.SendToPeer(senderId, reply.bytes, reply.length);
}

void CFrameSync::TakeFrames(const uint8_t* packet, uint32_t length, int32_t senderId) {
    if (length < 4) return;
    const uint32_t player = packet[2];
    const uint32_t count = packet[3];
    if (count == 0 || !SenderOwns(player, senderId)) return;
    const int32_t state = m_PeerStates[player];
    const bool ending = state == PEER_ENDING || state == PEER_ENDED;
    const uint32_t run = m_RunFrame.load();
    uint32_t lowest = UINT32_MAX;
    uint8_t record[kRecordHead + kMaxFrameData];
    record[0] = 'S';
    record[1] = 'P';
    record[2] = uint8_t(player);
    uint32_t at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (length - at < 4) break;
        const uint32_t word = LoadU32LE(packet + at);
        const uint32_t frame = word & kFrameMask;
        const uint32_t dataLength = word >> 24;
        if (length - at - 4 < dataLength) break;
        const uint8_t* data = packet + at + 4;
        at += 4 + dataLength;
        // Only the ring's window from the run frame on: a frame further ahead would take the
        // slot of one still to be simulated. An ended player's frames count up to its end.
        if (frame < run || frame >= run + kRingSlots) continue;
        if (ending && int64_t(frame) > m_EndFrame[player]) continue;
        record[3] = uint8_t(dataLength);
        StoreU32LE(record + 4, frame);
        if (dataLength) std::memcpy(record + kRecordHead, data, dataLength);
        if (m_ThreadMode) {
            std::lock_guard<std::mutex> send(m_SendLock);
            StoreFrame(record, senderId);
        } else {
            StoreFrame(record, senderId);
        }
        lowest = std::min(lowest, frame);
    }
    // A packet that starts beyond the run frame shows a gap at once, without waiting for
    // RequestMissing: with the run frame at 100 and a packet of 103 and 104, those of 100 to 102
    // not yet held are asked for.
    if (lowest == UINT32_MAX || run >= lowest) return;
    uint32_t frames[kMaxRequest];
    uint32_t missing = 0;
    for (uint32_t f = run; f < lowest && missing < kMaxRequest; ++f)
        if (!HasFrame(player, f)) frames[missing++] = f;
    if (missing) SendRequest(player, senderId, frames, missing);
}

void CFrameSync::TakeEnd(const uint8_t* packet, uint32_t length, int32_t senderId) {
    if (length < kRecordHead) return;
    const uint32_t player = packet[2];
    const uint32_t dataLength = packet[3];
    if (length < kRecordHead + dataLength || !SenderOwns(player, senderId)) return;
    if (m_State.load() == STATE_FINISHING) {
        // This peer is done with the match itself: nothing more of that player is needed.
        SendAcknowledge(senderId);
        return;
    }
    const uint32_t frame = LoadU32LE(packet + 4);
    const uint32_t run = m_RunFrame.load();
    // An end too far ahead for the ring is ignored without an answer; the peer repeats its
    // announcement, which can be taken when the simulation has come closer.
    if (frame >= run + kRingSlots) return;
    if (frame >= run && !HasFrame(player, frame)) {
        uint8_t record[kRecordHead + kMaxFrameData];
        // The DP packet carries the last frame's input too, laid out like a ring record, so an SP
        // packet lost for that frame need not be asked for again.
        std::memcpy(record, packet, kRecordHead + dataLength);
        StoreFrame(record, senderId);
    }
    if (m_PeerStates[player] != PEER_ENDING && m_PeerStates[player] != PEER_ENDED) {
        m_PeerStates[player] = PEER_ENDING;
        // An end already behind the simulation becomes the frame before the run frame, so nothing
        // more is awaited: with the run frame at 100 an end of 97 is kept as 99.
        m_EndFrame[player] = std::max<int64_t>(int64_t(frame), int64_t(run) - 1);
    }
    m_AcknowledgeOwed[player] = true;
    AnswerEnds();
}

// An end is acknowledged once every frame of the player up to its end is here, so that the
// leaving peer may go while every other peer can still simulate it to the end.
void CFrameSync::AnswerEnds() {
    const uint32_t run = m_RunFrame.load();
    for (uint32_t p = 0; p < m_PlayerCount; ++p) {
        if (!m_AcknowledgeOwed[p]) continue;
        bool complete = true;
        // Starts at the run frame because earlier frames are already simulated; an end before it
        // makes the loop empty, and the answer goes out at once.
        for (int64_t f = run; f <= m_EndFrame[p] && complete; ++f) complete = HasFrame(p, uint32_t(f));
        if (!complete) continue;
        m_AcknowledgeOwed[p] = false;
        const int32_t to = GetPeerId(p);
        if (to != -1) SendAcknowledge(to);
    }
}

void CFrameSync::SendAcknowledge(int32_t to) {
    const uint8_t packet[8] = {'R', 'D', uint8_t(m_OwnIndex), 0, 0, 0, 0, 0};
    m_Transport.SendToPeer(to, packet, sizeof packet);
}

void CFrameSync::TakeAcknowledge(const uint8_t* packet, uint32_t, int32_t senderId) {
    const uint32_t player = packet[2];
    if (!SenderOwns(player, senderId)) return;
    // A peer that has announced its own end keeps that state: IsNeeded relies on it, and as merely
    // acknowledged the peer would be waited for past its last frame.
    if (m_PeerStates[player] != PEER_ENDING && m_PeerStates[player] != PEER_ENDED)
        m_PeerStates[player] = PEER_ACKNOWLEDGED;
    // The own entry is checked too and turns to PEER_ENDING only in Announce, so the
    // acknowledgements cannot be complete before the own end is announced.
    for (uint32_t p = 0; p < m_PlayerCount; ++p)
        if (m_PeerStates[p] != PEER_ACKNOWLEDGED && m_PeerStates[p] != PEER_ENDING) return;
    m_PeerStates[m_OwnIndex] = PEER_PLAYING;
    for (uint32_t p = 0; p < m_PlayerCount; ++p)
        if (m_PeerStates[p] == PEER_ENDING) m_PeerStates[p] = PEER_ENDED;
    if (m_EndAnnounced) m_EndAcknowledged = true;
}

// The own end: the input still pending becomes the last own frame, which goes to every peer
// as "DP" now and again every few steps until all of them answered.
void CFrameSync::Announce() {
    if (!m_EndAnnounced) {
        std::lock_guard<std::mutex> send(m_SendLock);
        uint32_t frame = m_LocalFrame.load();
        if (!ProduceFrame(frame)) {
            // The batch is full: the pending input is dropped and the last frame made is the end.
            if (frame == 0) return;
            --frame;
        }
        uint32_t length = 0;
        GetFrame(uint32_t(m_OwnIndex), frame, m_EndRecord, &length);
        m_EndRecord[0] = 'D';
        m_EndRecord[1] = 'P';
        m_EndRecordLength = kRecordHead + length;
        m_EndAnnounced = true;
        m_PeerStates[m_OwnIndex] = PEER_ENDING;
        m_EndFrame[m_OwnIndex] = frame;
        m_AnnounceCountdown = 0;
        // Alone in the match there is nobody to answer, so the end counts as acknowledged.
        if (m_PlayerCount == 1) m_EndAcknowledged = true;
    }
    if (m_EndAcknowledged) return;
    // Sends on the 1st, 16th and 31st call: the countdown is set to 15 and already lowered in the
    // same call.
    if (m_AnnounceCountdown == 0) {
        m_Transport.SendToAllPeers(m_EndRecord, m_EndRecordLength, 1);
        m_AnnounceCountdown = kAnnounceInterval;
    }
    --m_AnnounceCountdown;
}
