#pragma once

// What the game server keeps of its players, in its database: the accounts, characters, items,
// records, friends, mail, the quests under way and clubs. The state in memory is the server's
// working copy. What a request changes is marked as it changes (an account, a character with
// its rows, a club with its rows, the game masters' mail), and after each round the rows of the
// marked owners that differ from the kept ones are written in one transaction, before any
// answer of that round leaves; a round that marked nothing costs nothing, whatever the world's
// size. When that write fails, the marked owners go back to what the database holds, and the
// server answers the round's changes with the error the client knows (GameServer.h): nothing
// told as done is lost. A restart reads the same world back; a new database is first written
// with the data folder's world, in the same transaction that makes its tables. What lives only
// while the server runs (sessions, rooms, matches) is not kept. Owned by GameServer (one per
// server), it reaches the shared state through the server.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "server/GameServer.h"
#include "server/ServerDatabase.h"

namespace orvoserver {

// The words of the log line that names a change no round kept (ServerStore::Finish).
inline constexpr char kUnmarkedChange[] = "changed without a mark";

class ServerStore {
public:
    explicit ServerStore(GameServer& server) : m_server(server) {}
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    // Keeps the world in `database` from now on. A new database is written with the server's
    // world as it is; one that holds a world replaces the server's accounts, characters and
    // clubs with it. False, the server unchanged, with the reason when a row is damaged or the
    // first write fails.
    bool Attach(std::unique_ptr<ServerDatabase> database, std::string* error);
    bool Attached() const { return m_database != nullptr; }

    // Marks, as the state changes: an account's row, a character's rows (a character that is
    // made or deleted as well), a club's rows (one that is founded or ends as well), the game
    // masters' mail. Marks cost nothing without a database.
    void Mark(const GameServer::AccountState& account);
    void MarkCharacter(uint32_t id);
    void MarkClub(uint32_t id);
    void MarkGameMasterMail();
    // Marks so far; a request that made none changed nothing that is kept.
    uint64_t Marks() const { return m_marks; }

    // The round's write: the marked owners' rows that differ from the kept ones, with the
    // counters of ids, in one transaction. True when written (or nothing was to be); false when
    // the write failed (logged): the marked owners are then back as the database holds them.
    bool Write();
    // What a failed write could not put back (rows that do not read): the server must stop.
    const std::string& Fault() const { return m_fault; }
    // The whole world compared with what is kept, marked or not, and what differs written: at a
    // clean stop. An owner that differs without a mark is logged as a change no round kept.
    void Finish();

private:
    using Tables = std::array<DbTable, kDbTables>;
    struct Marked {
        std::set<std::string> accounts;
        std::set<uint32_t> characters, clubs;
        bool gameMasterMail = false;
        bool Empty() const {
            return accounts.empty() && characters.empty() && clubs.empty() && !gameMasterMail;
        }
    };
    // The rows of what is marked (all of the world when `all`), as changes against the kept rows.
    struct Round;
    void Collect(const Marked& marked, bool all, Round& round) const;
    bool Apply(Round& round, const char* what);
    // The whole world from the rows read.
    bool Load(const Tables& tables, std::string* error);
    // The marked owners as the kept rows have them.
    void Restore(const Marked& marked);

    GameServer& m_server;
    std::unique_ptr<ServerDatabase> m_database;
    Tables m_written;  // the rows as the database holds them
    Marked m_marked;
    uint64_t m_marks = 0;
    bool m_failing = false;
    std::string m_fault;
};

}  // namespace orvoserver
