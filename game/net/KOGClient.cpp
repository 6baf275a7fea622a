/*
 * Holds the process-wide connection in g_State and drives it from the game's frame loop. SetServer
 * only stores the address; Login connects and stores the credentials, and UpdateFrame must then
 * run regularly, because it steps the match, sends the batch and polls the core. NetworkTick turns
 * a lost or failed connection into a handler call. The rest unpacks level, item and shop messages
 * for the game's handlers and provides the random numbers of a match.
 */
#include "net/KOGClient.h"

#include <algorithm>
#include <cstring>

#include "net/KOGCatalogue.h"
#include "net/KOGRequests.h"
#include "state/GameContext.h"

// The game's port over the network core (defined beside the core's adapter).
std::unique_ptr<KOGNetPort> KOGCreateCorePort();

namespace {
KOGClientState g_State;
// Indexed by the one-byte record type, so 256 entries cover every index. The handlers are not
// owned here.
KOGRoomDataHandler* g_RoomDataHandlers[256];
}  // namespace

KOGClientState& KOGClient::State() {
    return g_State;
}
KOGClient* KOGClient::Instance() {
    return g_State.ClientInstance;
}

// A core passed in is borrowed and must stay alive while NetCore points to it; one created here
// belongs to OwnedCore.
KOGClient::KOGClient(KOGNetPort* core) {
    g_State.ClientInstance = this;
    if (core) {
        g_State.NetCore = core;
    } else {
        g_State.OwnedCore = KOGCreateCorePort();
        g_State.NetCore = g_State.OwnedCore.get();
    }
    OrvoClientMessageInit();
    g_State.Account.clear();
    g_State.Password.clear();
    g_State.LoginText.clear();
    g_State.OwnUserId = 0;
    g_State.UdpEnabled = 0;
    g_State.PeerMap.clear();
    g_State.P2PState = 0;
}

KOGClient::~KOGClient() {
    // The connection is the last client's: an earlier one freed after it leaves it alone.
    if (g_State.ClientInstance != this) return;
    g_State.RelayMode = 0;
    g_State.RelayRequestSent = 0;
    // Cleared before OwnedCore is freed, since it may point to that same object.
    g_State.NetCore = nullptr;
    g_State.OwnedCore.reset();
    g_State.UdpEnabled = 0;
    // The password does not outlive the client.
    std::fill(g_State.Password.begin(), g_State.Password.end(), u'\0');
    // clear() only resets the length, which is why the characters are overwritten first.
    g_State.Password.clear();
    // Nor does its session: a client made later (the log-on dialog replaces the client after a
    // socket error) starts disconnected, without the old server, peers and timers.
    g_State = KOGClientState();
}

uint32_t KOGClient::GetUserID() const {
    return g_State.OwnUserId;
}
void KOGClient::SetUserID(uint32_t id) {
    g_State.OwnUserId = id;
}

// Returns false and leaves both outputs untouched while disconnected. Either pointer may be null.
bool KOGClient::GetServerTime(uint64_t* serverTime, uint64_t* counter) const {
    if (!g_State.Connected) return false;
    if (serverTime) *serverTime = g_State.ServerTimeBase;
    if (counter) *counter = g_State.HelloCounter;
    return true;
}

std::u16string KOGClient::GetAccount() const {
    return g_State.Account;
}
std::u16string KOGClient::GetPassword() const {
    return g_State.Password;
}
std::u16string KOGClient::GetLoginText() const {
    return g_State.LoginText;
}
uint8_t KOGClient::GetLoginFlag() const {
    return g_State.LoginFlag;
}

KOGClientSample::KOGClientSample(KOGNetPort* core) : KOGClient(core) {
    m_bFrameMode = 0;
    m_nBacklog = 0;
    m_nServerPing = 999;
    m_IncomingFrames.Clear();
    m_Room.Reset();
    // Empties the table shared by all clients, so handlers have to be registered after the client
    // is constructed.
    std::fill(std::begin(g_RoomDataHandlers), std::end(g_RoomDataHandlers), nullptr);
    OrvoClientVantMessageInit();
    m_nIdleFrames = 0;
    m_nDelayEstimate = 0;
    m_bPeerToPeer = 0;
    m_FrameBatch.reserve(1024);
}

// The level table lives in the game's context, so that context must still be reachable here.
KOGClientSample::~KOGClientSample() {
    m_IncomingFrames.Clear();
    LevelTable().clear();
}

void KOGClientSample::OnGameReserved(uint32_t, uint32_t, uint32_t) {}
void KOGClientSample::OnGameReserved181() {}
void KOGClientSample::OnGameReserved182() {}

bool KOGClientSample::SetServer(const char* host, uint16_t port, uint16_t subVersion,
                                uint32_t framesPerPackage, uint32_t quickLevel, float delayRate) {
    m_Room.m_nOwnSlot = -1;
    g_State.ServerHost = host ? host : "";
    g_State.ServerPort = port;
    g_State.ClientVersion = 9950;
    g_State.ClientSubVersion = subVersion;
    // A package carries at least one frame; a zero would never let a batch go out.
    m_nFramesPerPackage = framesPerPackage ? framesPerPackage : 1;
    m_nQuickLevel = quickLevel;
    m_fDelayRate = delayRate;
    ResetFrameSync();
    return true;
}

// While connected this changes only the two frame flags: the stored credentials stay as they were.
// Null strings are stored as empty ones.
void KOGClientSample::Login(const char16_t* account, const char16_t* password, const char16_t* text,
                            uint8_t flag) {
    m_bFrameMode = 0;
    m_bBatchDirty = 0;
    if (g_State.Connected) return;
    if (g_State.NetCore) {
        g_State.NetCore->SetServerAddress(g_State.ServerHost.c_str(), g_State.ServerPort);
        // A failure is reported from inside this call, before the new credentials are stored
        // below.
        if (!g_State.NetCore->Connect()) OnMSG_ConnectFailed(g_State.NetCore->GetConnectError());
    }
    g_State.Account = account ? account : u"";
    std::fill(g_State.Password.begin(), g_State.Password.end(), u'\0');
    g_State.Password = password ? password : u"";
    g_State.LoginFlag = flag;
    g_State.LoginText = text ? text : u"";
}

// Server address and credentials are kept, so Login can follow without another SetServer.
void KOGClientSample::Disconnect() {
    if (g_State.NetCore) {
        g_State.NetCore->CloseTcp();
        g_State.NetCore->CloseUdp();
    }
    g_State.Connected = 0;
    g_State.UdpEnabled = 0;
    g_State.RelayMode = 0;
    g_State.PeerMap.clear();
    g_State.UdpLoginTries = 0;
    g_State.P2PState = 0;
    m_bFrameMode = 0;
    m_bBatchDirty = 0;
}

// The network is polled after the frame step, so what arrives in this call reaches the step in the
// next one at the earliest.
void KOGClientSample::UpdateFrame() {
    OnFrameBegin();
    if (m_bPeerToPeer)
        OnFrameUpdate();
    else
        RelayedFrameStep();
    OnFrameEnd();
    SendBatchIfDue();
    NetworkTick();
    if (m_bFrameMode) MarkFrame();
}

bool KOGClientSample::WaitForTraffic(int milliseconds) {
    return g_State.NetCore != nullptr && g_State.NetCore->WaitForTraffic(milliseconds);
}

bool KOGClientSample::IsTcpConnected() const {
    return g_State.NetCore != nullptr && g_State.NetCore->GetStatus() == KOG_STATUS_CONNECTED;
}

void KOGClientSample::NetworkTick() {
    KOGNetPort* core = g_State.NetCore;
    if (!core) return;
    if (!g_State.CounterFrequency) g_State.CounterFrequency = core->Frequency();
    uint64_t freq = g_State.CounterFrequency;
    g_State.TickCounter = core->Counter();
    // The interval is in seconds and the counter in ticks: at 10,000,000 ticks per second a ping
    // is due after more than 50,000,000 ticks.
    if (g_State.TickCounter - g_State.LastPingCounter > uint64_t(KOGClientState::ServerPingInterval) * freq) {
        if (g_State.Connected) SendPing();
        // Restarted even while disconnected, so the first ping after connecting may wait for the
        // rest of an interval.
        g_State.LastPingCounter = core->Counter();
    }
    PeerStep(g_State.TickCounter, freq);
    core->Poll();
    // Each status is cleared before its handler runs, so it is reported once and a status set by
    // the handler survives. Connected is reset only after the handler, which therefore still sees
    // the old value.
    switch (core->GetStatus()) {
        case KOG_STATUS_CLOSED:
            core->ClearStatus();
            OnConnectionClosed();
            g_State.Connected = 0;
            g_State.RelayMode = 0;
            break;
        case KOG_STATUS_CONNECT_FAILED:
            core->ClearStatus();
            OnConnectFailed();
            g_State.RelayMode = 0;
            break;
        case KOG_STATUS_BROKEN:
            core->ClearStatus();
            OnConnectionBroken();
            g_State.Connected = 0;
            g_State.RelayMode = 0;
            break;
        case KOG_STATUS_SILENT:
            core->ClearStatus();
            OnConnectionSilent();
            g_State.Connected = 0;
            g_State.RelayMode = 0;
            break;
        default:
            break;
    }
}

// ---- Shared random generator ----

int32_t KOGSharedRandom::Random() {
    // Unsigned arithmetic wraps modulo 2^32, and the result is bits 16 to 30. From seed 0 the new
    // seed is 2531011 and the number 38. One extra draw on a single peer puts it out of step with
    // the others.
    m_nRandomSeed = m_nRandomSeed * 214013u + 2531011u;
    return int32_t((m_nRandomSeed >> 16) & 0x7FFF);
}

float KOGSharedRandom::RandomUnit() {
    // The factor is 1/32768, so 16384 gives 0.5 and the largest draw stays just below 1.
    return float(Random()) * 0.000030517578125f;
}

// ---- Level table ----

namespace {

// The level table of the game's context, as the server last sent it.
struct KOGLevels {
    // Entry i is the number of points at which level i + 1 begins; GetLevel relies on ascending
    // order.
    std::vector<uint32_t> m_Points;
};

}  // namespace

std::vector<uint32_t>& KOGClientSample::LevelTable() {
    return OrvoGameContext().Part<KOGLevels>().m_Points;
}

// Counts the thresholds reached: with 0, 100, 300, 150 points give level 2 and 300 give level 3.
// Zero points give level 1 even without a table; otherwise an empty table gives 0.
uint16_t KOGClientSample::GetLevel(uint32_t points) const {
    if (points < 1) return 1;
    const std::vector<uint32_t>& t = LevelTable();
    if (t.empty()) return 0;
    uint16_t n = 0;
    while (n < t.size() && t[n] <= points) ++n;
    return n;
}

// The high bound is where the next level begins: with 0, 100, 300, level 2 gives 100 and 300. The
// last level and those beyond it end at 0x7FFFFFFF, and level 0 is treated as 1.
void KOGClientSample::GetLevelRange(uint16_t level, uint32_t* low, uint32_t* high) const {
    const std::vector<uint32_t>& t = LevelTable();
    if (level == 0) level = 1;
    uint32_t l = 0;
    if (!t.empty()) l = level - 1u < t.size() ? t[level - 1u] : t.back();  // past the table: its last bound
    uint32_t h = level < t.size() ? t[level] : 0x7FFFFFFFu;
    if (low) *low = l;
    if (high) *high = h;
}

// The caller must supply 4 * count readable bytes. The table is replaced before OnRecvVugeList
// runs, so that handler can already use the new levels.
void KOGClientSample::OnVugeList(uint32_t count, const uint8_t* thresholds) {
    std::vector<uint32_t>& t = LevelTable();
    t.clear();
    for (uint32_t i = 0; i < count && thresholds; ++i) t.push_back(KOGGet32(thresholds + 4 * i));
    OnRecvVugeList(count);
}

// ---- Character item list and shop information ----

void KOGClientSample::OnMSG_CharacterItemList(uint32_t charId, uint32_t count, const uint8_t* records,
                                              uint32_t flag) {
    // The emit callback has checked that every record and its values lie in the body.
    OnGameAddCharItemObjectBegin(charId);
    if (flag && count && records) {
        KOGItemObjectRecord work;
        const uint8_t* r = records;
        for (uint32_t i = 0; i < count; ++i) {
            // The work record is reused, so the previous item's values must go first.
            work.values.clear();
            std::memcpy(work.bytes, r, KOGItemObjectRecord::kSize);
            uint32_t n = r[KOGItemObjectRecord::kValueCountOffset];
            for (uint32_t k = 0; k < n; ++k)
                work.values.insert(KOGGet16(r + KOGItemObjectRecord::kSize + 2 * k));
            OnGameAddCharItemObject(charId, &work);
            // Steps by the count as received, not by the size of the set, which drops duplicates.
            // With 3 values the next record starts 150 bytes on.
            r += KOGItemObjectRecord::kSize + 2 * n;
        }
    }
    // Also reached for an empty list, so each Begin gets its End.
    OnGameAddCharItemObjectEnd(charId);
}

// Three signed 16-bit lengths start at byte 2 and the goods count is at byte 8. From byte 10 the
// three texts follow back to back, then the goods, 20 bytes each.
void KOGClientSample::OnMSG_ShopInfo(uint32_t shop, const uint8_t* block, uint32_t flag) {
    if (!flag || !block) return;
    // The emit callback has checked the lengths and the entries against the body.
    KOGShopRecord record;
    record.shop = uint16_t(shop);
    int16_t len[3];
    for (int k = 0; k < 3; ++k) {
        int16_t l = int16_t(KOGGet16(block + 2 + 2 * k));
        len[k] = l > 0 ? l : 0;
    }
    int16_t goods = int16_t(KOGGet16(block + 8));
    const uint8_t* p = block + 10;
    uint8_t* texts[3] = {record.name, record.second, record.third};
    for (int k = 0; k < 3; ++k) {
        // Copies at most 64 bytes, while p moves by the full length: a text of 70 loses 6 bytes
        // but the next still starts correctly. A text of 64 or more leaves no terminating zero.
        std::memcpy(texts[k], p, std::min<int>(len[k], 64));
        p += len[k];
    }
    for (int g = 0; g < goods; ++g, p += 20) {
        KOGShopEntry e;
        e.itemId = KOGGet32(p);
        e.first = p[4];
        e.second = p[5];
        // emplace keeps the first entry when an item id repeats.
        record.goods.emplace(e.itemId, e);
    }
    // The record is local to this call, so the handler must copy what it wants to keep.
    OnGameShopInfo(&record);
}

// ---- Room data handler table ----

void KOGClientSample::RegisterRoomDataHandler(KOGRoomDataHandler* handler) {
    // Types 0 to 25 and null are ignored silently. A later handler of the same type replaces the
    // earlier one, and it must outlive its use through the table.
    if (handler && handler->m_nType > 25) g_RoomDataHandlers[handler->m_nType] = handler;
}

// Returns null for a type without a handler.
KOGRoomDataHandler* KOGClientSample::GetRoomDataHandler(uint8_t type) {
    return g_RoomDataHandlers[type];
}
