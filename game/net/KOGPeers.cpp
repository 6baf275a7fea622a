// Peer transport of KOGClient: the UDP log-on, probing how each peer of a room is reached,
// peer pings and latencies.

#include <cstdlib>

#include "net/KOGClient.h"
#include "net/KOGRequests.h"

using namespace kogv;

namespace {

void PingStep(KOGClient& client, uint64_t now, uint64_t frequency, double interval) {
    KOGClientState& s = KOGClient::State();
    // With nobody else in the map the state falls back to 1. When PeerStep calls this in state 2,
    // it then finds no undecided peer and sets 3 in the same call.
    if (s.PeerMap.empty() || (s.PeerMap.size() == 1 && s.PeerMap.begin()->first == s.OwnUserId)) {
        s.P2PState = 1;
        return;
    }
    for (auto& [id, p] : s.PeerMap) {
        // Routes 1 and 2 are pinged at the local and internet address; 0 is still undecided and 3
        // goes through the server.
        if (id == s.OwnUserId || (p.route != 1 && p.route != 2) || !(now > p.deadline)) continue;
        ++p.sequence;
        s.PingSentCounter = s.NetCore ? s.NetCore->Counter() : now;
        KOGSendUdpRequest(p.route == 1 ? p.local : p.internet, 0x2006,
                          {V(s.OwnUserId), V(int64_t(s.PingSentCounter)), V(p.latency), V(p.sequence)});
        // Frequency is counter ticks per second: 10,000,000 with an interval of 0.5 puts the next
        // ping 5,000,000 ticks ahead.
        p.deadline = now + uint64_t(double(frequency) * interval);
        // Runs inside the walk over PeerMap, so the handler must not remove the current peer.
        client.OnPeerPingSent(p.sequence, id);
    }
}

// A peer that answered no probe is reached through the server only.
void MarkRelayed(KOGPeer& p) {
    p.deadline = 0;
    p.phase = 3;
    // A route other than 0 ends the probing and counts as decided in state 2 of PeerStep, while
    // PingStep skips 3.
    p.route = 3;
    p.latency = -2;
}

// Probes the local address for a second, then the internet one for ten.
void ProbeStep(uint64_t now, uint64_t frequency) {
    // Each call sends one probe per undecided peer until the deadline passes. With frequency 1000
    // and a start at 5000, local probes go out up to 6000; a call at 6001 moves to the internet
    // address until 16001, and the next one after that gives up.
    KOGClientState& s = KOGClient::State();
    for (auto& [id, p] : s.PeerMap) {
        if (id == s.OwnUserId || p.route != 0) continue;
        switch (p.phase) {
            case 0:
                if (!p.udpCapable) {
                    MarkRelayed(p);
                    break;
                }
                p.deadline = now + frequency;
                p.phase = 1;
                break;
            case 1:
            case 2:
                if (!(now > p.deadline)) {
                    const bool local = p.phase == 1;
                    KOGSendUdpRequest(local ? p.local : p.internet, local ? 0x2000 : 0x2001,
                                      {V(s.OwnUserId)});
                } else if (p.phase == 1) {
                    p.deadline = now + frequency * 10;
                    p.phase = 2;
                } else {
                    MarkRelayed(p);
                }
                break;
            default:
                p.latency = -2;
                break;
        }
    }
}

void KeepAliveStep(uint64_t now, uint64_t frequency) {
    KOGClientState& s = KOGClient::State();
    if (!s.Connected || !(now > s.NextKeepAlive)) return;
    // Sent about every 20 seconds, and only while connected.
    s.NextKeepAlive = now + frequency * 20;
    KOGSendUdpRequest(s.ServerUdpAddress, 0x1001, {V(s.OwnUserId)});
}

}  // namespace

void KOGClient::ClearPeers() {
    KOGClientState& s = State();
    s.PeerMap.clear();
    // With UdpEnabled at 1 the state goes to 1, past the log-on that state 0 repeats.
    s.P2PState = s.UdpEnabled == 1 ? 1 : 0;
}

// Gives 0 for the own id even without a map entry, -3 for an unknown peer and -2 for one reached
// through the server.
int32_t KOGClient::GetPeerLatency(uint32_t userId) const {
    if (userId == State().OwnUserId) return 0;
    auto it = State().PeerMap.find(userId);
    return it == State().PeerMap.end() ? -3 : it->second.latency;
}

void KOGClient::BeginPeerConnect() {
    KOGClientState& s = State();
    // Without UDP, or after a failed log-on (state 4), there is no probing to wait for. Otherwise
    // state 2 makes PeerStep report once every route is decided.
    if (!s.UdpEnabled || s.P2PState == 4)
        OnPeersReady();
    else
        s.P2PState = 2;
}

void KOGClient::PeerStep(uint64_t now, uint64_t frequency) {
    KOGClientState& s = State();
    if (!s.UdpEnabled) return;
    switch (s.P2PState) {
        case 0:
            if (now > s.NextUdpLogin) {
                ++s.UdpLoginTries;
                // Tries are at least half a second apart.
                s.NextUdpLogin = now + frequency / 2;
                std::string host = s.NetCore ? s.NetCore->LocalHostText() : std::string("127.0.0.1");
                // The port the endpoint is bound to, which differs from the usual one where the
                // machine's setting chose another.
                const uint16_t bound = s.NetCore ? s.NetCore->UdpBoundPort() : 0;
                const uint16_t port = bound != 0 ? bound : KOGClientState::ChosenLocalUdpPort();
                KOGSendUdpRequest(s.ServerUdpAddress, 0x1000, {V(s.OwnUserId), P(host.c_str()), V(port)});
            }
            // The 31st try fails in the call that sends it, at least 15 seconds after the first.
            // The state is set after the handler and so replaces one the handler may have set.
            if (s.UdpLoginTries > 30) {
                OnUdpLoginFailed();
                s.P2PState = 4;
                s.UdpLoginTries = 0;
            }
            break;
        case 1:
            ProbeStep(now, frequency);
            KeepAliveStep(now, frequency);
            PingStep(*this, now, frequency, 3.0);
            break;
        case 2: {
            ProbeStep(now, frequency);
            KeepAliveStep(now, frequency);
            PingStep(*this, now, frequency, 0.5);
            bool all = true;
            for (auto& [id, p] : s.PeerMap)
                if (id != s.OwnUserId && p.route == 0) all = false;
            if (all) {
                // Set before the handler runs, so a state chosen by the handler stays.
                s.P2PState = 3;
                OnPeersReady();
            }
            break;
        }
        case 3:
            ProbeStep(now, frequency);
            KeepAliveStep(now, frequency);
            PingStep(*this, now, frequency, 2.0);
            break;
        default:
            break;
    }
}

uint16_t KOGClientState::ChosenLocalUdpPort() {
    const char* text = std::getenv("ORVO_UDP_PORT");
    if (text == nullptr || *text == '\0') return LocalUdpPort;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number from 0 to 65535; "6000x" or 70000 falls back to
    // LocalUdpPort, while 0 is accepted.
    return (*end == '\0' && value >= 0 && value <= 65535) ? uint16_t(value) : LocalUdpPort;
}
