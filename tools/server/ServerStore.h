#pragma once

// What the game server keeps of its players, in its database: the accounts, characters, items,
// records, friends, mail and clubs as they are after each round of requests. The state in
// memory stays the server's working copy; after each round that handled anything, the rows of
// every account, character and club whose state changed are written in one transaction, before
// any answer of that round leaves, so that whatever a player was told is kept. A restart reads
// the same world back; a new database is first written with the data folder's world.
// What lives only while the server runs (sessions, rooms, matches, a quest under way) is not
// kept. Owned by GameServer (one per server), it reaches the shared state through the server.

#include <memory>
#include <string>

#include "server/GameServer.h"
#include "server/ServerDatabase.h"

namespace orvoserver {

class ServerStore {
public:
    explicit ServerStore(GameServer& server) : m_server(server) {}
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    // Keeps the world in `database` from now on. A new database is written with the server's
    // world as it is; one that holds a world replaces the server's accounts, characters and
    // clubs with it. False, the server unchanged, with the reason when a row is damaged.
    bool Attach(std::unique_ptr<ServerDatabase> database, std::string* error);
    bool Attached() const { return m_database != nullptr; }
    // Writes what changed since the last write. A failed write is logged and tried again with
    // the next change; the working copy goes on meanwhile.
    void Write();

private:
    using Tables = std::array<DbTable, kDbTables>;
    void Image(Tables& tables) const;
    bool Load(const Tables& tables, std::string* error);

    GameServer& m_server;
    std::unique_ptr<ServerDatabase> m_database;
    Tables m_written;  // the rows as the database holds them
    bool m_failing = false;
};

}  // namespace orvoserver
