#pragma once

// Peers of a match in one process: each has its own frame exchange, a host that hashes what
// every simulated frame dispatched, and a transport over a shared link. The in-memory link can
// drop, delay and reorder datagrams (a seeded generator decides); the UDP link sends real
// datagrams between sockets on loopback.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lockstep/FrameSync.h"
#include "net/KOGClient.h"
#include "platform/Clock.h"
#include "platform/Socket.h"
#include "support/TempFolder.h"

namespace orvotest {

using Bytes = std::vector<uint8_t>;  // as in the network tests' support

inline uint64_t Fnv(uint64_t hash, const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

// A settings file that says whether the sender thread runs.
inline std::string WriteThreadMode(const orvotest::TempFolder& folder, int mode) {
    folder.Write("T_Setting.ini", "[Communicate]\nThreadMode=" + std::to_string(mode) + "\n");
    return folder / "T_Setting.ini";
}

class CPeer;

// Where a peer's packets go.
class CLink {
public:
    virtual ~CLink() = default;
    virtual void Send(int32_t from, int32_t to, const uint8_t* data, uint32_t length) = 0;
    // Hands every due datagram to its peer.
    virtual void Deliver() = 0;
    virtual void Attach(CPeer* peer) = 0;
    std::vector<int32_t> m_Ids;
};

class CLinkTransport final : public CFrameTransport {
public:
    CLinkTransport(CLink& link, int32_t ownId) : m_Link(link), m_OwnId(ownId) {}
    void SendToPeer(int32_t userId, const uint8_t* data, uint32_t length) override {
        if (userId != m_OwnId) m_Link.Send(m_OwnId, userId, data, length);
        ++m_Sent;
    }
    void SendToAllPeers(const uint8_t* data, uint32_t length, uint32_t repeat) override {
        for (int32_t id : m_Link.m_Ids)
            if (id != m_OwnId)
                for (uint32_t r = 0; r < repeat; ++r) m_Link.Send(m_OwnId, id, data, length);
        ++m_Sent;
    }
    uint32_t m_Sent = 0;

private:
    CLink& m_Link;
    int32_t m_OwnId;
};

// Records the commands of each simulated frame: the hash of (player, type, data) in dispatch
// order, and the players that gave input.
class CPeer final : public CFrameSyncHost, public KOGRoomDataHandler {
public:
    CPeer(CLink& link, platform::Clock& clock, int32_t userId, int32_t seat, const std::string& settings)
        : KOGRoomDataHandler(26),
          m_Transport(link, userId),
          m_Sync(new CFrameSync(m_Transport, clock, settings)),
          m_UserId(userId),
          m_Seat(seat) {}

    int32_t GetUserID() override { return m_UserId; }
    int32_t GetOwnSeat() override { return m_Seat; }
    int32_t GetOwnSlot() override { return m_Seat; }
    void UpdateScene() override {
        m_Hashes.push_back(m_FrameHash);
        m_Inputs.push_back(m_FrameInputs);
        m_FrameHash = 1469598103934665603ull;
        m_FrameInputs = 0;
        m_InStepSeen = m_InStepSeen && m_Sync->IsInStep();
    }
    void OnRecord(uint32_t slot, const uint8_t* data, uint32_t length) override {
        const uint8_t head[2] = {uint8_t(slot), uint8_t(length)};
        m_FrameHash = Fnv(Fnv(m_FrameHash, head, 2), data, length);
        m_FrameInputs |= 1u << slot;
        if (m_Tap) m_Tap(m_Hashes.size(), slot, data, length);
    }

    // Init, Prepare with every peer's id, the command handler, Start.
    int32_t Begin(const std::vector<int32_t>& ids) {
        m_Sync->Init(this);
        m_Sync->Prepare(uint16_t(ids.size()), ids.data());
        m_Sync->RegisterHandler(26, this);
        const int32_t result = m_Sync->Start(0);
        m_Sync->SetLookAhead(12);
        return result;
    }
    // One input of this peer: its seat, a round number and a few bytes of its own.
    void Input(uint32_t round) {
        uint8_t data[6] = {uint8_t(m_Seat),   uint8_t(round),     uint8_t(round >> 8),
                           uint8_t(m_UserId), uint8_t(round * 7), uint8_t(m_Seat * 31 + round)};
        m_Sync->PutInput(26, data, uint8_t(3 + round % 4));
    }

    CLinkTransport m_Transport;
    std::unique_ptr<CFrameSync> m_Sync;
    int32_t m_UserId;
    int32_t m_Seat;
    std::vector<uint64_t> m_Hashes;
    std::vector<uint32_t> m_Inputs;
    uint64_t m_FrameHash = 1469598103934665603ull;
    uint32_t m_FrameInputs = 0;
    bool m_InStepSeen = true;
    // Sees every dispatched command with the frame it belongs to.
    std::function<void(size_t frame, uint32_t slot, const uint8_t* data, uint32_t length)> m_Tap;
};

// Datagrams between peers in memory. Each is dropped with a probability, or delivered after a
// delay drawn between two bounds, so that later ones may overtake it.
class CLossyLink final : public CLink {
public:
    CLossyLink(platform::Clock& clock, uint32_t seed, double dropRate, uint64_t minDelayUs,
               uint64_t maxDelayUs)
        : m_Clock(clock),
          m_Random(seed),
          m_DropRate(dropRate),
          m_MinDelay(minDelayUs),
          m_MaxDelay(maxDelayUs) {}

    void Attach(CPeer* peer) override {
        m_Peers[peer->m_UserId] = peer;
        m_Ids.push_back(peer->m_UserId);
    }
    void Detach(int32_t id) { m_Peers.erase(id); }
    void Send(int32_t from, int32_t to, const uint8_t* data, uint32_t length) override {
        ++m_Offered;
        if (std::uniform_real_distribution<double>(0, 1)(m_Random) < m_DropRate) return;
        const uint64_t delay = std::uniform_int_distribution<uint64_t>(m_MinDelay, m_MaxDelay)(m_Random);
        m_Queue.emplace(m_Clock.NowMicroseconds() + delay, Datagram{from, to, Bytes(data, data + length)});
    }
    void Deliver() override {
        const uint64_t now = m_Clock.NowMicroseconds();
        while (!m_Queue.empty() && m_Queue.begin()->first <= now) {
            Datagram d = std::move(m_Queue.begin()->second);
            m_Queue.erase(m_Queue.begin());
            auto it = m_Peers.find(d.to);
            if (it != m_Peers.end())
                it->second->m_Sync->Receive(d.bytes.data(), uint32_t(d.bytes.size()), d.from);
        }
    }
    uint64_t m_Offered = 0;

private:
    struct Datagram {
        int32_t from;
        int32_t to;
        Bytes bytes;
    };
    platform::Clock& m_Clock;
    std::mt19937 m_Random;
    double m_DropRate;
    uint64_t m_MinDelay;
    uint64_t m_MaxDelay;
    std::multimap<uint64_t, Datagram> m_Queue;
    std::map<int32_t, CPeer*> m_Peers;
};

// Real datagrams on loopback: one socket per peer; the sender of a datagram is known by the
// address it came from, as the network library knows its peers.
class CUdpLink final : public CLink {
public:
    ~CUdpLink() override {
        for (auto& [id, e] : m_Endpoints) platform::CloseSocketHandle(e.socket);
    }
    void Attach(CPeer* peer) override {
        Endpoint e;
        e.peer = peer;
        e.socket = platform::OpenUdpSocket();
        platform::SetNonBlocking(e.socket);
        platform::BindSocket(e.socket, platform::MakeSocketAddressV4(platform::kLoopbackAddress, 0));
        platform::GetLocalSocketAddress(e.socket, &e.address);
        m_Endpoints[peer->m_UserId] = e;
        m_Ids.push_back(peer->m_UserId);
    }
    bool Ready() const {
        for (auto& [id, e] : m_Endpoints)
            if (e.socket == platform::kInvalidSocket || e.address.portNetwork == 0) return false;
        return !m_Endpoints.empty();
    }
    void Send(int32_t from, int32_t to, const uint8_t* data, uint32_t length) override {
        auto src = m_Endpoints.find(from);
        auto dst = m_Endpoints.find(to);
        if (src == m_Endpoints.end() || dst == m_Endpoints.end()) return;
        platform::SendToSocket(src->second.socket, dst->second.address, data, length);
    }
    void Deliver() override {
        for (auto& [id, e] : m_Endpoints) DeliverTo(e);
    }
    void DeliverTo(int32_t id) { DeliverTo(m_Endpoints.at(id)); }

private:
    struct Endpoint {
        CPeer* peer = nullptr;
        platform::SocketHandle socket = platform::kInvalidSocket;
        platform::SocketAddressV4 address;
    };
    void DeliverTo(Endpoint& e) {
        uint8_t buffer[2048];
        platform::SocketAddressV4 from;
        bool truncated = false;
        int64_t n;
        while ((n = platform::ReceiveFromSocket(e.socket, buffer, sizeof buffer, &from, &truncated)) > 0) {
            for (auto& [id, other] : m_Endpoints)
                if (other.address.portNetwork == from.portNetwork &&
                    other.address.addressNetwork == from.addressNetwork)
                    e.peer->m_Sync->Receive(buffer, uint32_t(n), id);
        }
    }
    std::map<int32_t, Endpoint> m_Endpoints;
};

// The frames every peer simulated agree: the same hash for every frame index all of them
// reached. Gives the number of frames compared.
inline size_t CommonFrames(const std::vector<CPeer*>& peers) {
    size_t n = SIZE_MAX;
    for (CPeer* p : peers) n = std::min(n, p->m_Hashes.size());
    return n == SIZE_MAX ? 0 : n;
}

}  // namespace orvotest
