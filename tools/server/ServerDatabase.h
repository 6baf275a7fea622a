#pragma once

// The local server's database: one SQLite file holding what players did (accounts, characters
// and their items, records, friends and mail, clubs, the game masters' mail), as tables of rows.
// It knows tables and rows only; ServerStore maps the server's state onto them.
//
// Every table's first column is its owner (an account's name, a character's or a club's id):
// the rows of one owner are read together and replaced together, so that a change of an owner
// rewrites only that owner's rows. Changes go in one transaction (all of them or none), through
// prepared statements with bound values; a new file's tables are made by its first transaction,
// together with its first rows. The file is in WAL mode with normal syncing: a committed
// transaction survives the process being killed (a power loss may lose the last ones, never the
// file). The schema carries its version (PRAGMA user_version); a file of an older version of
// this server's is brought to this one. A file of another version, with tables that are not
// this server's, that is not a database, or that fails its integrity check is refused as it is:
// every check comes before anything is written to the file. One server at a time: the file
// stays locked while it is open.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orvoserver {

// A value of a column: a whole number, a real or a text (UTF-8).
struct DbValue {
    enum Kind : uint8_t { Integer, Real, Text };
    Kind kind = Integer;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;

    static DbValue Of(int64_t i) { return DbValue{Integer, i, 0.0, {}}; }
    static DbValue Of(double d) { return DbValue{Real, 0, d, {}}; }
    static DbValue Of(std::string s) { return DbValue{Text, 0, 0.0, std::move(s)}; }
    bool operator==(const DbValue& o) const {
        return kind == o.kind && integer == o.integer && real == o.real && text == o.text;
    }
    bool operator<(const DbValue& o) const;
};

using DbRow = std::vector<DbValue>;
// One table's rows, grouped by owner (the first column), in order within each owner.
using DbTable = std::map<DbValue, std::vector<DbRow>>;

enum class DbTableId : uint8_t {
    Accounts,
    Characters,
    Items,
    Missions,
    Quests,
    RunningQuests,
    Relations,
    Mails,
    Clubs,
    ClubMembers,
    ClubRequests,
    ClubBoard,
    GameMasterMail,
    Counters,
    Count
};
inline constexpr size_t kDbTables = size_t(DbTableId::Count);
// The table's name, for messages.
const char* DbTableName(DbTableId table);

class ServerDatabase {
public:
    static constexpr int kSchemaVersion = 3;

    // Opens (or creates) the file. Null, with the reason, when it cannot be opened, is locked by
    // another server, is not a database of this schema or is damaged.
    static std::unique_ptr<ServerDatabase> Open(const std::string& path, std::string* error);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const std::string& Path() const { return m_path; }
    // No world was kept in it yet: a new file, or one whose tables are this server's and empty
    // (its first start ended before its world was written). The data folder seeds it.
    bool IsNew() const { return m_new || m_empty; }
    // Its tables were there, empty (the first start of a server on it did not end).
    bool HadEmptyTables() const { return m_empty; }
    // The schema version it was brought from to this one; 0 when it was of this one (or new).
    int BroughtFrom() const { return m_broughtFrom; }

    // Every row of the table. False with the reason when a row cannot be read.
    bool Read(DbTableId table, DbTable& rows, std::string* error);

    // One change of an owner's rows: its rows become `rows` (none: the owner is gone).
    struct Change {
        DbTableId table;
        DbValue owner;
        const std::vector<DbRow>* rows;  // null: the owner's rows go
    };
    // All the changes in one transaction (on a new file, with its tables); false (nothing
    // written) with the reason on failure.
    bool Apply(const std::vector<Change>& changes, std::string* error);

private:
    ServerDatabase() = default;
    bool Prepare(std::string* error);
    void Unprepare();
    void RollBack();
    bool Exec(const char* sql, std::string* error);
    // The file's integrity check; false with the reason when it fails.
    bool Check(std::string* error);
    // Whether the file's tables are those of schema `version`, column for column.
    bool HoldsTablesOf(int version);
    // Whether every table is empty; false with the reason when one cannot be counted.
    bool AllEmpty(bool& empty, std::string* error);
    std::string Failure(const char* what) const;

    std::string m_path;
    sqlite3* m_db = nullptr;
    bool m_new = false;    // no tables yet: the first transaction makes them
    bool m_empty = false;  // this server's tables, and no rows in them
    int m_broughtFrom = 0;
    struct Statements {
        sqlite3_stmt* insert = nullptr;
        sqlite3_stmt* erase = nullptr;
        sqlite3_stmt* select = nullptr;
    };
    Statements m_statements[kDbTables];
};

}  // namespace orvoserver
