#pragma once

// A hostile client's requests against the server in this process, without sockets: sessions of
// the data's accounts whose requests are written from their rows, on a clock the test moves
// (so that a match lasts what the test says), the server's log kept, and what it keeps read
// back from its database.

#include <memory>
#include <string>
#include <vector>

#include "net/PackageCodec.h"
#include "platform/Clock.h"
#include "server/GameServer.h"
#include "server/ServerDatabase.h"
#include "support/TempFolder.h"

namespace orvotest {

class HostileServer {
public:
    // The data of `folder` (the test data when empty), kept in a database of its own (or in
    // the one at `database`).
    explicit HostileServer(const std::string& folder = "", orvoserver::ServerOptions options = {},
                           const std::string& database = "");
    ~HostileServer();

    // A session of the account with its character in play; the connection's index.
    size_t LogOn(const std::string& account, uint32_t user, uint32_t character);
    // A request of the session's connection, its fields the ones the sender fills.
    void Send(size_t session, uint16_t id, std::initializer_list<KOGValue> visible);
    void SendValues(size_t session, uint16_t id, const std::vector<KOGValue>& visible);
    // Room data records of the session (type, data).
    void Records(size_t session, const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& records);
    // A round of the server's work, after `seconds` more of its clock.
    void Pass(double seconds);

    orvoserver::GameServer& Server() { return *m_server; }
    bool Logged(const std::string& piece) const;
    size_t CountLogged(const std::string& piece) const;
    // A column of the kept row of a table's owner (the first row), as text.
    std::string Kept(orvoserver::DbTableId table, const orvoserver::DbValue& owner, size_t column);
    // Every kept row of a table's owner.
    std::vector<orvoserver::DbRow> KeptRows(orvoserver::DbTableId table, const orvoserver::DbValue& owner);
    // Every kept row of every table.
    std::vector<orvoserver::DbTable> KeptTables();

    std::vector<std::string> lines;

private:
    struct Session {
        uint32_t client = 0, user = 0;
        ONC::PackageCodec codec;
    };
    platform::FakeClock m_clock;
    platform::ScopedSystemClock m_useClock;
    TempFolder m_folder;
    std::string m_database;
    orvoserver::ServerLog m_log;
    std::unique_ptr<orvoserver::GameServer> m_server;
    std::vector<std::unique_ptr<Session>> m_sessions;
};

}  // namespace orvotest
