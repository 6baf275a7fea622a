/*
 * Routes the command blocks of a match to the receiver of their channel. Send picks the route from
 * the client's lockstep mode; blocks that come back enter through OnRecord or OnCommand, which
 * fills the channel's record for the receiver. The server network needs its channels entered by
 * Initialise and RegisterChannels before blocks can return, while the local one calls its channel
 * directly. The constructors and destructors keep the current and local pointers in a part of the
 * game context.
 */
#include "system/network.h"

#include <algorithm>

#include "kernel/print.h"
#include "lockstep/FrameSync.h"
#include "state/GameContext.h"
#include "system/GameClient.h"

namespace {
// The game's network and the local one.
struct CNetworks {
    CMatchNetwork* m_pCurrent = nullptr;
    CMatchNetwork* m_pLocal = nullptr;
};

CNetworks& Networks() {
    return OrvoGameContext().Part<CNetworks>();
}

// A network withdraws only from a game that still has the list: one dropped after the game's
// parts finds nothing to withdraw from.
void Withdraw(CMatchNetwork* CNetworks::*which, const CMatchNetwork* network) {
    // The pointer is cleared only if it still names this network, so destroying a second network
    // leaves the first one in place.
    if (CNetworks* networks = OrvoGameContext().FindPart<CNetworks>())
        if (networks->*which == network) networks->*which = nullptr;
}

// A block is one room-data record (at most 253 bytes) or one entry of the own frame (the
// exchange refuses what does not fit); a longer one is refused rather than cut.
bool IsSendable(const void* data, int32_t size) {
    // Null data is accepted only with size 0. The limit also keeps the later casts to uint8_t
    // lossless.
    if (size >= 0 && size <= 253 && (size == 0 || data != nullptr)) return true;
    ORVO_Print("Command block refused [Size:%d]\n", size);
    return false;
}
}  // namespace

void CCommandChannel::OnRecord(uint32_t slot, const uint8_t* data, uint32_t length) {
    // A longer record is cut to 255 bytes; a bare cast would wrap, turning 300 into 44.
    OnCommand(int32_t(slot), data, uint8_t(std::min<uint32_t>(length, 255)));
}

void CCommandChannel::OnCommand(int32_t player, const void* data, uint8_t size) {
    if (m_Receiver == nullptr) return;
    // The channel has one record, refilled for each command, and it points at the caller's bytes.
    // A receiver must copy what it wants to keep after the call.
    m_Record.m_Player = player;
    m_Record.m_Data = data;
    m_Record.m_Size = size;
    m_Receiver->OnCommand(&m_Record);
}

CMatchNetwork::CMatchNetwork(CGameClient* client, CFrameSync* frameSync)
    : m_Channels{CCommandChannel(26), CCommandChannel(27), CCommandChannel(28), CCommandChannel(29)},
      m_Active(true),
      m_pClient(client),
      m_pFrameSync(frameSync) {
    // A later network does not displace the first; the place is free again once its holder is
    // destroyed.
    if (Networks().m_pCurrent == nullptr) Networks().m_pCurrent = this;
}

CMatchNetwork::~CMatchNetwork() {
    // The library's room-data table has no removal: a channel that is still entered there is
    // replaced by an inert handler of the same type, so no record reaches a deleted channel.
    static CCommandChannel s_Inert[kChannels] = {CCommandChannel(26), CCommandChannel(27),
                                                 CCommandChannel(28), CCommandChannel(29)};
    // Only entries that still point at this object's channels are replaced, so another network
    // that has since entered the same ids keeps its handlers.
    for (uint32_t c = 0; c < kChannels; ++c)
        if (KOGClientSample::GetRoomDataHandler(m_Channels[c].m_nType) == &m_Channels[c])
            KOGClientSample::RegisterRoomDataHandler(&s_Inert[c]);
    Withdraw(&CNetworks::m_pCurrent, this);
}

CMatchNetwork* CMatchNetwork::Current() {
    const CNetworks* networks = OrvoGameContext().FindPart<CNetworks>();
    return networks != nullptr ? networks->m_pCurrent : nullptr;
}

CMatchNetwork* CMatchNetwork::Local() {
    const CNetworks* networks = OrvoGameContext().FindPart<CNetworks>();
    return networks != nullptr ? networks->m_pLocal : nullptr;
}

CGameClient* CMatchNetwork::Client() const {
    return m_pClient ? m_pClient : GAMECLIENT;
}

CFrameSync* CMatchNetwork::Sync() const {
    // The exchange given at construction wins, then the client's. FRAMESYNC is used only when
    // there is no client at all, so a client's null answer is returned as null.
    if (m_pFrameSync) return m_pFrameSync;
    CGameClient* client = Client();
    return client ? client->FrameSync() : FRAMESYNC;
}

void CMatchNetwork::Initialise() {
    for (CCommandChannel& channel : m_Channels) KOGClientSample::RegisterRoomDataHandler(&channel);
}

void CMatchNetwork::RegisterChannels(CFrameSync* frameSync) {
    CFrameSync* sync = frameSync ? frameSync : Sync();
    // Without an exchange nothing is entered, and the call has to be repeated once there is one.
    if (sync == nullptr) return;
    for (uint32_t c = 0; c < 3; ++c) sync->RegisterHandler(m_Channels[c].m_nType, &m_Channels[c]);
}

void CMatchNetwork::SetReceiver(CCommandReceiver* receiver, uint32_t channel) {
    if (channel >= kChannels) GameFatalError("network", 413);
    m_Channels[channel].m_Receiver = receiver;
}

void CMatchNetwork::SetMainReceiver(CClientObserver* frameObserver, CClientObserver* transitionObserver,
                                    CCommandReceiver* receiver) {
    // Without a client the two observers are dropped, but channel 0 still gets its receiver.
    if (CGameClient* client = Client()) {
        client->m_FrameObserver = frameObserver;
        client->m_TransitionObserver = transitionObserver;
    }
    m_Channels[0].m_Receiver = receiver;
}

void CMatchNetwork::FrameStep() {
    if (!m_Active) return;
    CGameClient* client = Client();
    if (client == nullptr) return;
    // The mode is read after the client's update, so a change made during the update already
    // counts in this step.
    client->UpdateFrame();
    if (client->m_LockstepMode == CGameClient::LOCKSTEP_PEER)
        if (CFrameSync* sync = Sync()) sync->Run();
}

void CMatchNetwork::Send(const void* data, int32_t size, uint32_t channel) {
    if (channel >= kChannels) GameFatalError("network", 556);
    CGameClient* client = Client();
    // Without a client the block is dropped silently, before its size is checked. A bad channel
    // number is fatal either way.
    if (client == nullptr) return;
    if (!IsSendable(data, size)) return;
    const uint8_t length = uint8_t(size);
    const uint8_t id = m_Channels[channel].m_nType;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    switch (client->m_LockstepMode) {
        case CGameClient::LOCKSTEP_RELAYED:
            client->AppendRoomData(id, bytes, length);
            ORVO_Print("Send Command To TCP Server! [Size:%d]\n", size);
            break;
        case CGameClient::LOCKSTEP_PEER:
            // A missing exchange skips only the frame entry; the room data for channels 1 and 2
            // still goes out.
            if (CFrameSync* sync = Sync()) sync->PutInput(id, bytes, length);
            if (channel == 1 || channel == 2) {
                client->AppendRoomData(id, bytes, length);
                ORVO_Print("Send Command To UDP Server! [Size:%d]\n", size);
            }
            break;
        default:
            break;
    }
}

// ---- The local network ----

CLocalMatchNetwork::CLocalMatchNetwork(CGameClient* client) : CMatchNetwork(client, nullptr) {
    // Never the game's network, even when it is the only one.
    CNetworks& networks = Networks();
    // The base constructor has just taken the place if it was free, so it is given back here.
    if (networks.m_pCurrent == this) networks.m_pCurrent = nullptr;
    if (networks.m_pLocal == nullptr) networks.m_pLocal = this;
}

CLocalMatchNetwork::~CLocalMatchNetwork() {
    // The base destructor, which runs next, withdraws only from m_pCurrent.
    Withdraw(&CNetworks::m_pLocal, this);
}

void CLocalMatchNetwork::Send(const void* data, int32_t size, uint32_t channel) {
    if (channel >= kChannels) GameFatalError("network", 556);
    if (!IsSendable(data, size)) return;
    // The receiver runs inside this call. If it sends on the same channel, the record it was given
    // is refilled, so it must read that record first.
    m_Channels[channel].OnCommand(m_Sender, data, uint8_t(size));
}
