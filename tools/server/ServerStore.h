#pragma once

// What the game server keeps of its players, in its database: the accounts, characters, items,
// records, friends, mail, the quests under way and clubs. The state in memory is the server's
// working copy. What a request changes is marked as it changes (an account, a character with
// its rows, a club with its rows, the game masters' mail), and after each round the rows of the
// marked owners that differ from the kept ones are written in one transaction, row by row: a
// round costs the rows it changed (and a look at the marked owners' rows), whatever the world's
// size, and a round that marked nothing costs nothing. The transaction runs on a thread of the
// store's own while the server goes on with the next rounds; no answer of a round leaves before
// its write ended (GameServer.h). When a write fails, so do the rounds handed over after it
// (they were made on what it changed): their marked owners go back to what the database holds,
// and the server answers their changes with the error the client knows; nothing told as done
// is lost. A change that happened whatever the store says (a match played to its end) is a
// fact: it stays in memory when a write fails, is applied again to its character when the
// character goes back, and is written by a later round (tried again each second) once the
// database takes it. A restart reads the same world back; a new database is first written with
// the data folder's world, in the same transaction that makes its tables. What lives only while
// the server runs (sessions, rooms, matches) is not kept. Owned by GameServer (one per server),
// it reaches the shared state through the server.

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/GameServer.h"
#include "server/ServerDatabase.h"

namespace orvoserver {

// The words of the log line that names a change no round kept (ServerStore::Finish).
inline constexpr char kUnmarkedChange[] = "changed without a mark";

class ServerStore {
public:
    explicit ServerStore(GameServer& server);
    ~ServerStore();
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
    // `parts`: which of the character's rows (GameServer::KeptParts), all by default.
    void MarkCharacter(uint32_t id, uint8_t parts = kKeptAll);
    void MarkClub(uint32_t id);
    void MarkGameMasterMail();
    // A fact of a character: `change` is applied to it now, and applied again should a failed
    // write put the character back as kept, until a write keeps the rows of `parts` it changes
    // (GameServer::KeptParts).
    void MarkFact(GameServer::CharacterState& character,
                  std::function<void(GameServer::CharacterState&)> change, uint8_t parts = kKeptRow);
    // Marks so far; a request that made none changed nothing that is kept (its facts aside).
    uint64_t Marks() const { return m_marks; }

    // The end of a round: the rounds whose writes ended since the last call, in the order they
    // came (`ended`: each round's number and whether it was written), then this round's marks:
    // the marked owners' rows that differ from the kept ones, with the counters of ids, handed
    // to the store's thread to write in one transaction. This round's number; it ends once every
    // round before it did and its own write, if it has one, ended. A failed write (logged) ends
    // itself, every round after it and this one as not written: their marked owners are back as
    // the database holds them, with their facts. Facts left from a failed write alone are tried
    // again once a second. With `wait`, every write handed over ends before it returns, and so
    // does this round.
    using Ended = RoundEnd;
    uint64_t Write(bool wait, std::vector<Ended>& ended);
    // Whether writes are under way.
    bool Writing() const { return !m_rounds.empty(); }
    // From now on the end of a write sends a datagram to 127.0.0.1:`port` while the server
    // waits on its sockets (between ListenForEnds and StopListening), to wake it.
    void WakeAt(uint16_t port);
    // False when a write ended already (the server then takes it without waiting).
    bool ListenForEnds();
    void StopListening();
    // What a failed write could not put back (rows that do not read): the server must stop.
    const std::string& Fault() const { return m_fault; }
    // The whole world compared with what is kept, marked or not, and what differs written: at a
    // clean stop. An owner that differs without a mark is logged as a change no round kept.
    void Finish();

    // What a round writes, and how the kept rows were before it (ServerStore.cpp).
    struct Round;
    struct Undo;

private:
    using Tables = std::array<DbTable, kDbTables>;
    // Owners marked, each with what is marked of it: added as they come, then sorted, each
    // owner once with its marks joined, before they are read. A round marks a few owners of
    // thousands, and its lists keep their room for the rounds after it.
    template <class Key, class Value>
    class MarkList {
    public:
        void Add(const Key& key, Value value) {
            m_sorted = m_sorted && (m_entries.empty() || m_entries.back().first < key);
            m_entries.emplace_back(key, value);
        }
        void Sort() {
            if (m_sorted) return;
            std::stable_sort(m_entries.begin(), m_entries.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            size_t out = 0;
            for (size_t i = 0; i < m_entries.size(); ++i)
                if (out > 0 && m_entries[out - 1].first == m_entries[i].first)
                    Join(m_entries[out - 1].second, m_entries[i].second);
                else if (out++ != i)
                    m_entries[out - 1] = std::move(m_entries[i]);
            m_entries.resize(out);
            m_sorted = true;
        }
        // Read once sorted.
        auto begin() const { return m_entries.begin(); }
        auto end() const { return m_entries.end(); }
        bool Has(const Key& key) const {
            const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                             [](const auto& e, const Key& k) { return e.first < k; });
            return at != m_entries.end() && at->first == key;
        }
        bool empty() const { return m_entries.empty(); }
        size_t Room() const { return m_entries.capacity(); }
        void clear() {
            m_entries.clear();
            m_sorted = true;
        }
        void Append(const MarkList& other) {
            for (const auto& [key, value] : other.m_entries) Add(key, value);
        }

    private:
        static void Join(uint8_t& parts, uint8_t more) { parts |= more; }
        template <class T>
        static void Join(T*&, T*) {}  // the same account, found again
        std::vector<std::pair<Key, Value>> m_entries;
        bool m_sorted = true;
    };
    struct Marked {
        // By name, with the account (accounts stay while the server runs: found once, at the mark).
        MarkList<std::string, const GameServer::AccountState*> accounts;
        MarkList<uint32_t, uint8_t> characters;  // by id, the parts marked
        std::set<uint32_t> clubs;
        bool gameMasterMail = false;
        bool Empty() const {
            return accounts.empty() && characters.empty() && clubs.empty() && !gameMasterMail;
        }
        void Add(const Marked& other);
        void Sort() {
            accounts.Sort();
            characters.Sort();
        }
        size_t Room() const { return accounts.Room() + characters.Room(); }
        // Nothing marked, the lists' room kept.
        void Clear() {
            accounts.clear();
            characters.clear();
            clubs.clear();
            gameMasterMail = false;
        }
    };
    struct Fact {
        uint32_t character;
        uint8_t parts;  // the rows it changes
        std::function<void(GameServer::CharacterState&)> change;
    };
    // A round handed over and not ended: its marks and facts, and how the kept rows were before
    // it (none for a round that wrote nothing).
    struct InFlight {
        uint64_t number = 0;
        bool job = false;  // its rows went to the store's thread
        bool done = false, written = false;
        Marked marked;
        std::vector<Fact> facts;
        std::vector<Undo> undo;
        size_t rows = 0;
        bool collected = false;  // its rows hold the counters of ids as they were
    };
    class Writer;

    // The rows of what is marked (all of the world when `all`), as changes against the kept rows.
    void Collect(const Marked& marked, bool all, Round& round) const;
    // Writes a round on this thread (the store's thread idle); false when it failed (logged).
    bool ApplyNow(Round& round, const char* what);
    // The round's rows into the kept ones, as the database holds them once it is written; what
    // they replaced into `undo`.
    void KeepRound(Round& round, std::vector<Undo>* undo);
    // The ends the store's thread told of (waiting for them all with `wait`), and the rounds that
    // can end with them.
    void TakeEnds(bool wait, std::vector<Ended>& ended);
    // A failed write: it, the rounds after it and this round's marks go back as kept.
    void FailFrom(size_t first, std::vector<Ended>& ended);
    void Failed(const std::string& error);
    void WrittenAgain();
    // Once a minute, the rows the last minute's rounds wrote.
    void CountRows(uint64_t now);
    // The whole world from the rows read.
    bool Load(const Tables& tables, std::string* error);
    // The marked owners as the kept rows have them, and the facts of those characters again.
    void Restore(const Marked& marked);

    GameServer& m_server;
    std::unique_ptr<ServerDatabase> m_database;
    // The rows as the database holds them once the writes under way end: each table's packed
    // rows by owner (hashed: a round looks up each owner it marked, in worlds of thousands),
    // each owner's in the order of their keys.
    std::array<std::unordered_map<DbValue, std::vector<DbPacked>, DbValueHash>, kDbTables> m_written;
    Marked m_marked;
    Marked m_spareMarked;  // an ended round's marks, emptied, for the next round to mark in
    uint64_t m_marks = 0;
    std::vector<Fact> m_facts;       // facts of no round yet, in order
    size_t m_factsTold = 0;          // the facts the log said wait for a later write
    bool m_countersWaiting = false;  // the counters of ids are ahead of the kept ones
    uint64_t m_retryAt = 0;          // when what failed alone is tried again (microseconds)
    bool m_failing = false;
    std::string m_fault;
    bool m_failedNow = false;  // a failure was taken in this round's end
    uint64_t m_nextRound = 1;
    std::deque<InFlight> m_rounds;  // handed over, in order
    std::unique_ptr<Writer> m_writer;
    uint64_t m_minuteStart = 0;  // microseconds
    uint64_t m_roundsWritten = 0, m_rowsWritten = 0;
};

}  // namespace orvoserver
