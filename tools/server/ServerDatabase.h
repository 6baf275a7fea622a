#pragma once

// The local server's database: one SQLite file holding what players did (accounts, characters
// and their items, records, friends and mail, clubs, the game masters' mail), as tables of rows.
// It knows tables and rows only; ServerStore maps the server's state onto them.
//
// Every table's first column is its owner (an account's name, a character's or a club's id):
// the rows of one owner are read together, and are written together or row by row (a row is
// told by its owner and, where an owner has many rows, by its second column), so that a change
// writes only the rows it changed. Changes go in one transaction (all of them or none), through
// prepared statements with bound values; a new file's tables are made by its first transaction,
// together with its first rows. The file is in WAL mode with normal syncing: a committed
// transaction survives the process being killed (a power loss may lose the last ones, never the
// file). The schema carries its version (PRAGMA user_version); a file of an older version of
// this server's is brought to this one. A file of another version, with tables that are not
// this server's, that is not a database, or that fails its integrity check is refused as it is:
// every check comes before anything is written to the file. One server at a time: the file
// stays locked while it is open.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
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
    // Inline: the kept rows are looked up by owner for every row a round changes.
    bool operator<(const DbValue& o) const {
        if (kind != o.kind) return kind < o.kind;
        if (kind == Integer) return integer < o.integer;
        if (kind == Real) return real < o.real;
        return text < o.text;
    }
};

// A hash of a value that agrees with ==: the kept rows are found by owner through it.
struct DbValueHash {
    size_t operator()(const DbValue& v) const noexcept {
        if (v.kind == DbValue::Integer) return std::hash<int64_t>{}(v.integer);
        if (v.kind == DbValue::Real) return std::hash<double>{}(v.real);
        return std::hash<std::string>{}(v.text);
    }
};

using DbRow = std::vector<DbValue>;
// One table's rows, grouped by owner (the first column), in order within each owner.
using DbTable = std::map<DbValue, std::vector<DbRow>>;

// A row packed into bytes, as the server keeps its rows and hands them over to be written: each
// value its kind (a byte), then a whole number or a real (8 bytes, host order) or a text (its
// length in 4 bytes, then its bytes). Packed here, so never read from outside.
using DbPacked = std::string;
inline void PackInteger(DbPacked& row, int64_t value) {
    char bytes[9] = {char(DbValue::Integer)};
    std::memcpy(bytes + 1, &value, 8);
    row.append(bytes, 9);
}
inline void PackReal(DbPacked& row, double value) {
    char bytes[9] = {char(DbValue::Real)};
    std::memcpy(bytes + 1, &value, 8);
    row.append(bytes, 9);
}
inline void PackText(DbPacked& row, const char* text, size_t length) {
    char bytes[5] = {char(DbValue::Text)};
    const uint32_t n = uint32_t(length);
    std::memcpy(bytes + 1, &n, 4);
    row.append(bytes, 5);
    row.append(text, length);
}
DbPacked Pack(const DbRow& row);
DbRow Unpack(const DbPacked& row);

// The values of a packed row, one after the other.
class DbPackedReader {
public:
    explicit DbPackedReader(const DbPacked& row) : m_at(row.data()), m_end(row.data() + row.size()) {}
    bool AtEnd() const { return m_at >= m_end; }
    // The kind of the next value (AtEnd false).
    DbValue::Kind NextKind() const { return DbValue::Kind(uint8_t(*m_at)); }
    int64_t Integer() {
        int64_t v;
        std::memcpy(&v, m_at + 1, 8);
        m_at += 9;
        return v;
    }
    double Real() {
        double v;
        std::memcpy(&v, m_at + 1, 8);
        m_at += 9;
        return v;
    }
    // The next text, pointing into the row.
    std::pair<const char*, size_t> Text() {
        uint32_t n;
        std::memcpy(&n, m_at + 1, 4);
        const char* text = m_at + 5;
        m_at = text + n;
        return {text, n};
    }
    void Skip() {
        if (NextKind() == DbValue::Text)
            Text();
        else
            m_at += 9;
    }

private:
    const char* m_at;
    const char* m_end;
};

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
    // One change of a row: `put` (packed) takes the place of the row of its key (its owner, and
    // its second column in a table whose owners have many rows), or, with `put` null, the row of
    // `owner` and `key` goes (`key` is not read in a table of one row an owner).
    struct RowChange {
        DbTableId table;
        const DbPacked* put;
        DbValue owner, key;
    };
    // Whether the table's owners have many rows, told apart by their second column.
    static bool HasRowKeys(DbTableId table);
    // All the changes in one transaction, the owners' first and then the rows' (on a new file,
    // with its tables); false (nothing written) with the reason on failure.
    bool Apply(const std::vector<Change>& changes, std::string* error) { return Apply(changes, {}, error); }
    bool Apply(const std::vector<Change>& changes, const std::vector<RowChange>& rows, std::string* error);
    // Batches of changes in one transaction, each (its owners' changes, then its rows') after
    // the one before.
    struct Batch {
        std::vector<Change> owners;
        std::vector<RowChange> rows;
    };
    bool ApplyBatches(const std::vector<Batch>& batches, std::string* error);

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
        sqlite3_stmt* put = nullptr;
        sqlite3_stmt* remove = nullptr;
    };
    bool Write(const Change& change);
    bool Write(const RowChange& change);
    Statements m_statements[kDbTables];
    // Writes the log out to disk as it grows (ServerDatabase.cpp).
    class WriteBehind;
    std::unique_ptr<WriteBehind> m_writeBehind;
};

}  // namespace orvoserver
