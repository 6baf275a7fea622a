#pragma once

// What each part of the game server is (its clubs, items, progress, rooms and social side): owned
// by GameServer, one per server, made with the server and reaching the shared state through it,
// never copied, and naming the server's records as its own.

#include "server/GameServer.h"

namespace orvoserver {

class ServerPart {
public:
    using Client = GameServer::Client;
    using Session = GameServer::Session;
    using AccountState = GameServer::AccountState;
    using CharacterState = GameServer::CharacterState;
    using Room = GameServer::Room;
    using Request = GameServer::Request;
    using MatchPay = GameServer::MatchPay;

    explicit ServerPart(GameServer& server) : m_server(server) {}
    ServerPart(const ServerPart&) = delete;
    ServerPart& operator=(const ServerPart&) = delete;

protected:
    ~ServerPart() = default;

    GameServer& m_server;
};

}  // namespace orvoserver
