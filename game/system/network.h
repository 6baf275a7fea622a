#pragma once

// The match network: four numbered command channels (ids 26-29) that carry the commands of a
// match between the peers of a room and hand every player's commands, in lockstep order, to the
// receiver the match mode registered. A block sent on a channel travels, by the game client's
// lockstep mode, as room data through the game server (1), as an input entry of the own next
// frame of the frame exchange (2; channels 1 and 2 also as room data), or not at all (0). On
// every peer it comes back to the same channel, tagged with the sending player, in the frame in
// which all peers simulate it. The object also drives the network once per logic frame.
//
// A channel number outside 0-3 is a broken invariant (fatal, source "network", lines 413 and
// 556). A command for a channel without receiver is dropped.

#include <cstdint>

#include "net/KOGClient.h"
#include "system/ListnPool.h"

class CGameClient;
class CFrameSync;
class CClientObserver;

class CCommandChannelId {
public:
    virtual ~CCommandChannelId() = default;
    virtual uint16_t GetId() const = 0;
};

class CCommandChannel : public KOGRoomDataHandler, public CCommandChannelId {
public:
    explicit CCommandChannel(uint8_t id) : KOGRoomDataHandler(id) {}
    // Room data of the relayed frames and entries of the exchange's frames arrive here.
    void OnRecord(uint32_t slot, const uint8_t* data, uint32_t length) override;
    void OnCommand(int32_t player, const void* data, uint8_t size);
    uint16_t GetId() const override { return m_nType; }

    CCommandReceiver* m_Receiver = nullptr;
    CCommandRecord m_Record;
};

class CMatchNetworkBase {
public:
    virtual ~CMatchNetworkBase() = default;
    virtual void Initialise() = 0;
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void FrameStep() = 0;
    virtual void Reserved3() {}
    virtual void Send(const void* data, int32_t size, uint32_t channel) = 0;
};

class CMatchNetworkInterface {
public:
    virtual ~CMatchNetworkInterface() = default;
};

class CMatchNetwork : public CMatchNetworkBase, public CMatchNetworkInterface {
public:
    static constexpr uint32_t kChannels = 4;
    static constexpr uint8_t kFirstId = 26;

    // `client` and `frameSync` null take GAMECLIENT and FRAMESYNC at each use. The first match
    // network made is the game's (Current).
    explicit CMatchNetwork(CGameClient* client = nullptr, CFrameSync* frameSync = nullptr);
    ~CMatchNetwork() override;

    static CMatchNetwork* Current();
    // The network of lone-player matches (CLocalMatchNetwork); null when none exists.
    static CMatchNetwork* Local();
    // Who sends: the local network tags what it hands back with this player (the server tags a
    // relayed block with its sender); the server network ignores it.
    virtual void SetLocalSender(int32_t /*player*/) {}

    // The four channels into the network library's room-data table.
    void Initialise() override;
    // Channels 0-2 into the frame exchange (null: this network's) under their ids.
    void RegisterChannels(CFrameSync* frameSync = nullptr);
    void SetReceiver(CCommandReceiver* receiver, uint32_t channel);
    void SetMainReceiver(CClientObserver* frameObserver, CClientObserver* transitionObserver,
                         CCommandReceiver* receiver);
    void FrameStep() override;
    void Send(const void* data, int32_t size, uint32_t channel) override;

    CCommandChannel& Channel(uint32_t channel) { return m_Channels[channel % kChannels]; }

    CCommandChannel m_Channels[kChannels];
    bool m_Active;

private:
    CGameClient* Client() const;
    CFrameSync* Sync() const;
    CGameClient* m_pClient;
    CFrameSync* m_pFrameSync;
};

// The match network of a lone player: a block sent on a channel goes straight to that channel's
// receiver, tagged with the local player as the server tags a relayed block with its sender, in
// the frame that sent it, whatever the lockstep mode. It enters nothing into the network
// library's room-data table (the server network's channels stay there) and drives no frames:
// the server network's frame step still runs the client's frames.
class CLocalMatchNetwork : public CMatchNetwork {
public:
    explicit CLocalMatchNetwork(CGameClient* client = nullptr);
    ~CLocalMatchNetwork() override;

    void Initialise() override {}
    void FrameStep() override {}
    void Send(const void* data, int32_t size, uint32_t channel) override;
    void SetLocalSender(int32_t player) override { m_Sender = player; }
    int32_t GetLocalSender() const { return m_Sender; }

private:
    int32_t m_Sender = 0;
};
