#include "server/ServerDatabase.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/File.h"

namespace orvoserver {

namespace {

// The schema of version 1. Lists of small numbers (grades, outfit, levels, bonus ids) are kept
// as text of numbers separated by blanks, as the data folder writes them.
constexpr char kSchema1[] = R"(
CREATE TABLE accounts (
  name TEXT PRIMARY KEY, password TEXT NOT NULL, value INTEGER NOT NULL, balance INTEGER NOT NULL,
  last_slot INTEGER NOT NULL, banned INTEGER NOT NULL) STRICT;
CREATE TABLE characters (
  id INTEGER PRIMARY KEY, account TEXT NOT NULL, slot INTEGER NOT NULL, name TEXT NOT NULL,
  sex INTEGER NOT NULL, birthday TEXT NOT NULL, star_points INTEGER NOT NULL, stars INTEGER NOT NULL,
  empty_stars INTEGER NOT NULL, experience INTEGER NOT NULL, member INTEGER NOT NULL,
  comment TEXT NOT NULL, games INTEGER NOT NULL, wins INTEGER NOT NULL, losses INTEGER NOT NULL,
  draws INTEGER NOT NULL, goals INTEGER NOT NULL, assists INTEGER NOT NULL,
  disconnects INTEGER NOT NULL, grades TEXT NOT NULL, manner INTEGER NOT NULL, role INTEGER NOT NULL,
  privilege INTEGER NOT NULL, outfit TEXT NOT NULL, friend_mode INTEGER NOT NULL,
  free_quests INTEGER NOT NULL, double_rewards INTEGER NOT NULL, club INTEGER NOT NULL,
  attributes TEXT NOT NULL, training TEXT NOT NULL, bonus_levels TEXT NOT NULL,
  bonus_expiry REAL NOT NULL, club_value INTEGER NOT NULL, show_uniform INTEGER NOT NULL) STRICT;
CREATE TABLE items (
  character INTEGER NOT NULL, seq INTEGER NOT NULL, object INTEGER NOT NULL, item INTEGER NOT NULL,
  count INTEGER NOT NULL, tab INTEGER NOT NULL, kind TEXT NOT NULL, position INTEGER NOT NULL,
  days INTEGER NOT NULL, start_date REAL NOT NULL, expired INTEGER NOT NULL, in_use INTEGER NOT NULL,
  started INTEGER NOT NULL, bonuses TEXT NOT NULL, PRIMARY KEY (character, seq)) STRICT;
CREATE TABLE missions (
  character INTEGER NOT NULL, mission INTEGER NOT NULL, value INTEGER NOT NULL,
  PRIMARY KEY (character, mission)) STRICT;
CREATE TABLE quests (
  character INTEGER NOT NULL, quest INTEGER NOT NULL, wins INTEGER NOT NULL,
  PRIMARY KEY (character, quest)) STRICT;
CREATE TABLE relations (
  character INTEGER NOT NULL, other INTEGER NOT NULL, friend INTEGER NOT NULL, comment TEXT NOT NULL,
  PRIMARY KEY (character, other)) STRICT;
CREATE TABLE mails (
  character INTEGER NOT NULL, seq INTEGER NOT NULL, id INTEGER NOT NULL, sender INTEGER NOT NULL,
  sender_name TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, date TEXT NOT NULL,
  flag INTEGER NOT NULL, object INTEGER NOT NULL, item INTEGER NOT NULL, count INTEGER NOT NULL,
  tab INTEGER NOT NULL, kind TEXT NOT NULL, position INTEGER NOT NULL, days INTEGER NOT NULL,
  start_date REAL NOT NULL, expired INTEGER NOT NULL, in_use INTEGER NOT NULL,
  started INTEGER NOT NULL, bonuses TEXT NOT NULL, PRIMARY KEY (character, seq)) STRICT;
CREATE TABLE clubs (
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, explanation TEXT NOT NULL, founder INTEGER NOT NULL,
  emblem INTEGER NOT NULL, points INTEGER NOT NULL, funds INTEGER NOT NULL, level INTEGER NOT NULL,
  member_limit INTEGER NOT NULL, uniforms TEXT NOT NULL, attributes TEXT NOT NULL,
  disbanding INTEGER NOT NULL) STRICT;
CREATE TABLE club_members (
  club INTEGER NOT NULL, seq INTEGER NOT NULL, character INTEGER NOT NULL, rank INTEGER NOT NULL,
  joined REAL NOT NULL, PRIMARY KEY (club, seq)) STRICT;
CREATE TABLE club_requests (
  club INTEGER NOT NULL, seq INTEGER NOT NULL, kind INTEGER NOT NULL, id INTEGER NOT NULL,
  character INTEGER NOT NULL, inviter INTEGER NOT NULL, text TEXT NOT NULL, date REAL NOT NULL,
  PRIMARY KEY (club, seq)) STRICT;
CREATE TABLE club_board (
  club INTEGER NOT NULL, seq INTEGER NOT NULL, id INTEGER NOT NULL, kind INTEGER NOT NULL,
  date REAL NOT NULL, author TEXT NOT NULL, text TEXT NOT NULL, PRIMARY KEY (club, seq)) STRICT;
CREATE TABLE game_master_mail (
  owner INTEGER NOT NULL, seq INTEGER NOT NULL, sender INTEGER NOT NULL, subject TEXT NOT NULL,
  text TEXT NOT NULL, PRIMARY KEY (owner, seq)) STRICT;
CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT;
PRAGMA user_version = 1;
)";

// Version 2, from version 1: the quest a character paid for and has not ended, the parts of an
// object that is a coordination set (their items and bonuses), and the account of a mail's
// sender (what one account may send to a mailbox is counted by account). A new file is made as
// version 1 and brought to 2 in the same transaction, so that both roads give the same tables.
constexpr char kSchema2[] = R"(
CREATE TABLE running_quests (
  character INTEGER PRIMARY KEY, quest INTEGER NOT NULL, fee INTEGER NOT NULL) STRICT;
ALTER TABLE items ADD COLUMN parts TEXT NOT NULL DEFAULT '';
ALTER TABLE mails ADD COLUMN parts TEXT NOT NULL DEFAULT '';
ALTER TABLE mails ADD COLUMN sender_account TEXT NOT NULL DEFAULT '';
UPDATE mails SET sender_account =
  coalesce((SELECT account FROM characters WHERE characters.id = mails.sender), '');
PRAGMA user_version = 2;
)";

// Version 3, from version 2: the matches in which a character was ranked best attacker, helper,
// defender and player (none before).
constexpr char kSchema3[] = R"(
ALTER TABLE characters ADD COLUMN awards TEXT NOT NULL DEFAULT '0 0 0 0';
PRAGMA user_version = 3;
)";

// The steps from a new file to each version.
constexpr const char* kSteps[] = {kSchema1, kSchema2, kSchema3};

// Each table: its name, its columns, the column that tells an owner's rows apart (the second)
// or none where an owner has one row, and the statements made from them.
struct TableSql {
    const char* name;
    int columns;
    const char* owner;
    const char* key;  // null: one row an owner
};

constexpr TableSql kTables[kDbTables] = {
    {"accounts", 6, "name", nullptr},
    {"characters", 35, "id", nullptr},
    {"items", 15, "character", "seq"},
    {"missions", 3, "character", "mission"},
    {"quests", 3, "character", "quest"},
    {"running_quests", 3, "character", nullptr},
    {"relations", 4, "character", "other"},
    {"mails", 23, "character", "seq"},
    {"clubs", 12, "id", nullptr},
    {"club_members", 5, "club", "seq"},
    {"club_requests", 8, "club", "seq"},
    {"club_board", 7, "club", "seq"},
    {"game_master_mail", 5, "owner", "seq"},
    {"counters", 2, "name", nullptr},
};

// The statements of a table: insert a row, replace the row of its key, erase an owner's rows,
// remove one row, read all in order.
std::string InsertSql(const TableSql& t, bool replace) {
    std::string sql =
        std::string(replace ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + t.name + " VALUES (?";
    for (int c = 1; c < t.columns; ++c) sql += ",?";
    return sql + ")";
}
std::string EraseSql(const TableSql& t) {
    return std::string("DELETE FROM ") + t.name + " WHERE " + t.owner + " = ?";
}
std::string RemoveSql(const TableSql& t) {
    return EraseSql(t) + (t.key ? std::string(" AND ") + t.key + " = ?" : std::string());
}
std::string SelectSql(const TableSql& t) {
    return std::string("SELECT * FROM ") + t.name + " ORDER BY " + t.owner +
           (t.key ? std::string(", ") + t.key : "");
}

bool Bind(sqlite3_stmt* statement, int index, const DbValue& value) {
    switch (value.kind) {
        case DbValue::Integer:
            return sqlite3_bind_int64(statement, index, value.integer) == SQLITE_OK;
        case DbValue::Real:
            return sqlite3_bind_double(statement, index, value.real) == SQLITE_OK;
        case DbValue::Text:
            // The value outlives the statement's step, which clears the bindings after it.
            return sqlite3_bind_text(statement, index, value.text.data(), int(value.text.size()),
                                     SQLITE_STATIC) == SQLITE_OK;
    }
    return false;
}

// Runs a statement that returns no rows and makes it ready again.
bool Step(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

// Binds a row's values to a statement that takes them all and runs it.
bool PutRow(sqlite3_stmt* statement, const DbRow& row, int columns) {
    bool written = int(row.size()) == columns;
    for (int c = 0; written && c < columns; ++c) written = Bind(statement, c + 1, row[size_t(c)]);
    written = written && Step(statement);
    if (!written) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    return written;
}

// Binds a packed row's values to a statement that takes them all and runs it; the texts are
// bound where they are in the row.
bool PutPacked(sqlite3_stmt* statement, const DbPacked& row, int columns) {
    int c = 0;
    bool written = true;
    for (DbPackedReader in(row); written && !in.AtEnd(); ++c) {
        if (c >= columns) {
            written = false;
        } else if (in.NextKind() == DbValue::Integer) {
            written = sqlite3_bind_int64(statement, c + 1, in.Integer()) == SQLITE_OK;
        } else if (in.NextKind() == DbValue::Real) {
            written = sqlite3_bind_double(statement, c + 1, in.Real()) == SQLITE_OK;
        } else {
            const auto text = in.Text();
            written =
                sqlite3_bind_text(statement, c + 1, text.first, int(text.second), SQLITE_STATIC) == SQLITE_OK;
        }
    }
    written = written && c == columns && Step(statement);
    if (!written) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    return written;
}

}  // namespace

DbPacked Pack(const DbRow& row) {
    DbPacked packed;
    for (const DbValue& v : row) {
        if (v.kind == DbValue::Integer)
            PackInteger(packed, v.integer);
        else if (v.kind == DbValue::Real)
            PackReal(packed, v.real);
        else
            PackText(packed, v.text.data(), v.text.size());
    }
    return packed;
}

DbRow Unpack(const DbPacked& row) {
    DbRow values;
    for (DbPackedReader in(row); !in.AtEnd();) {
        if (in.NextKind() == DbValue::Integer) {
            values.push_back(DbValue::Of(in.Integer()));
        } else if (in.NextKind() == DbValue::Real) {
            values.push_back(DbValue::Of(in.Real()));
        } else {
            const auto text = in.Text();
            values.push_back(DbValue::Of(std::string(text.first, text.second)));
        }
    }
    return values;
}

const char* DbTableName(DbTableId table) {
    return kTables[size_t(table)].name;
}

// The log's pages go to disk while the server runs, rather than all at once when the log is moved
// into the file: the move first flushes the log, and a log of 10,000 pages flushed at once held
// the store's thread, and so every answer waiting for its write, for 25-30 ms four times a second
// under load. A thread of its own starts writing out what the log gained, a few milliseconds after
// commits, so that the move's flush waits only for the last of it. It never touches the
// connection: it opens the log's file itself (again when SQLite made it anew), and SQLite flushes
// the files as it always did.
class ServerDatabase::WriteBehind {
public:
    explicit WriteBehind(std::string log) : m_logPath(std::move(log)), m_thread([this] { Run(); }) {}
    ~WriteBehind() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // A commit ended: the thread wakes, unless it is awake already.
    void Committed() {
        m_commits.fetch_add(1);
        if (!m_resting.load()) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_one();
    }

private:
    // What commits bring in this time goes out in one go.
    static constexpr std::chrono::milliseconds kGather{5};

    void Run() {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // Resting (no wake-ups) until a commit comes; then what a few milliseconds gather.
            m_resting = true;
            m_wake.wait(lock, [&] { return m_stop || m_commits.load() != seen; });
            m_resting = false;
            if (!m_stop) m_wake.wait_for(lock, kGather, [&] { return m_stop; });
            if (m_stop) return;
            seen = m_commits.load();
            lock.unlock();
            // No log yet, or one that SQLite removed and made again: opened (again) first.
            if (!m_log.IsOpen() || !m_log.IsNamedBy(m_logPath)) m_log.Open(m_logPath);
            if (m_log.IsOpen()) m_log.StartWriteBack();
            lock.lock();
        }
    }

    const std::string m_logPath;
    platform::RandomAccessFile m_log;  // the thread's own
    std::atomic<uint64_t> m_commits{0};
    std::atomic<bool> m_resting{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;  // last: it starts once the rest is made
};

std::unique_ptr<ServerDatabase> ServerDatabase::Open(const std::string& path, std::string* error) {
    std::unique_ptr<ServerDatabase> db(new ServerDatabase);
    db->m_path = path;
    // One thread at a time uses the connection (the server's, then the store's, handed over under
    // the store's lock), so SQLite's own locking of every call is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db->m_db, flags, nullptr) != SQLITE_OK) {
        if (error) *error = db->Failure("cannot be opened");
        return nullptr;
    }
    sqlite3_extended_result_codes(db->m_db, 1);
    sqlite3_busy_timeout(db->m_db, 0);
    // The lock is taken by the first transaction and held while the file is open: a second
    // server on the same file is refused at its start. A transaction that writes nothing leaves
    // the file as it is.
    if (!db->Exec("PRAGMA locking_mode = EXCLUSIVE", error) || !db->Exec("BEGIN EXCLUSIVE", error) ||
        !db->Exec("COMMIT", error))
        return nullptr;
    // Nothing is written before the file is known to be this server's (or new).
    sqlite3_stmt* statement = nullptr;
    int version = -1, tables = -1;
    if (sqlite3_prepare_v2(db->m_db,
                           "SELECT (SELECT user_version FROM pragma_user_version), "
                           "(SELECT count(*) FROM sqlite_schema)",
                           -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        version = sqlite3_column_int(statement, 0);
        tables = sqlite3_column_int(statement, 1);
    }
    sqlite3_finalize(statement);
    if (version < 0) {
        if (error) *error = db->Failure("cannot be read") + "; it is left as it is";
        return nullptr;
    }
    if (!db->Check(error)) return nullptr;
    db->m_new = version == 0 && tables == 0;
    if (!db->m_new && (version < 1 || version > kSchemaVersion)) {
        if (error)
            *error = "the database " + path + " is of schema version " + std::to_string(version) + ", not " +
                     std::to_string(kSchemaVersion) + " that this server keeps; it is left as it is";
        return nullptr;
    }
    if (!db->m_new && !db->HoldsTablesOf(version)) {
        if (error)
            *error = "the database " + path + " says it is of schema version " + std::to_string(version) +
                     " but does not hold this server's tables; it is left as it is";
        return nullptr;
    }
    if (!db->m_new && !db->AllEmpty(db->m_empty, error)) return nullptr;
    // Every check passed: from here on the file is this server's to write.
    if (!db->Exec("PRAGMA journal_mode = WAL", error) || !db->Exec("PRAGMA synchronous = NORMAL", error))
        return nullptr;
    // The log is moved into the file (its pages copied, both synced) by the commit that makes it
    // this long. Rounds write a few rows each, over pages all over the file: a longer log holds
    // the same pages many times, copied once a move, and moves (and syncs) less often.
    if (!db->Exec("PRAGMA wal_autocheckpoint = 10000", error)) return nullptr;
    if (const char* log = sqlite3_filename_wal(sqlite3_db_filename(db->m_db, "main")); log && *log)
        db->m_writeBehind = std::make_unique<WriteBehind>(log);
    if (!db->m_new && version < kSchemaVersion) {
        if (!db->Exec("BEGIN IMMEDIATE", error)) return nullptr;
        for (int step = version; step < kSchemaVersion; ++step)
            if (!db->Exec(kSteps[step], error)) {
                sqlite3_exec(db->m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                return nullptr;
            }
        if (!db->Exec("COMMIT", error)) {
            sqlite3_exec(db->m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return nullptr;
        }
        db->m_broughtFrom = version;
    }
    if (!db->m_new && !db->Prepare(error)) return nullptr;
    return db;
}

namespace {

// The tables of a database as their columns describe them: each table's columns with their
// types, whether they may be null and their place in the primary key.
using TableShape = std::map<std::string, std::vector<std::tuple<std::string, std::string, int, int>>>;

bool ShapeOf(sqlite3* db, TableShape& shape) {
    sqlite3_stmt* names = nullptr;
    sqlite3_stmt* columns = nullptr;
    bool read = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &names,
                                   nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)", -1,
                                   &columns, nullptr) == SQLITE_OK;
    auto text = [](sqlite3_stmt* s, int c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    int result = SQLITE_DONE;
    while (read && (result = sqlite3_step(names)) == SQLITE_ROW) {
        const std::string table = text(names, 0);
        auto& list = shape[table];
        sqlite3_bind_text(columns, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(columns) == SQLITE_ROW)
            list.emplace_back(text(columns, 0), text(columns, 1), sqlite3_column_int(columns, 2),
                              sqlite3_column_int(columns, 3));
        sqlite3_reset(columns);
    }
    read = read && result == SQLITE_DONE;
    sqlite3_finalize(names);
    sqlite3_finalize(columns);
    return read;
}

}  // namespace

bool ServerDatabase::HoldsTablesOf(int version) {
    sqlite3* model = nullptr;
    TableShape expected, held;
    bool made = sqlite3_open_v2(":memory:", &model, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    for (int step = 0; made && step < version; ++step)
        made = sqlite3_exec(model, kSteps[step], nullptr, nullptr, nullptr) == SQLITE_OK;
    made = made && ShapeOf(model, expected);
    sqlite3_close(model);
    return made && ShapeOf(m_db, held) && held == expected;
}

bool ServerDatabase::AllEmpty(bool& empty, std::string* error) {
    empty = true;
    for (const TableSql& table : kTables) {
        const std::string sql = std::string("SELECT EXISTS (SELECT 1 FROM ") + table.name + ")";
        sqlite3_stmt* statement = nullptr;
        int any = -1;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            any = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        // A table of the current version that an older file has not yet: the step to it adds it
        // empty.
        if (any < 0 && sqlite3_errcode(m_db) == SQLITE_ERROR) continue;
        if (any < 0) {
            if (error) *error = Failure("cannot be read") + "; it is left as it is";
            return false;
        }
        empty = empty && any == 0;
    }
    return true;
}

ServerDatabase::~ServerDatabase() {
    m_writeBehind.reset();
    Unprepare();
    sqlite3_close(m_db);
}

void ServerDatabase::Unprepare() {
    for (Statements& s : m_statements) {
        for (sqlite3_stmt* statement : {s.insert, s.erase, s.select, s.put, s.remove})
            sqlite3_finalize(statement);
        s = Statements{};
    }
}

std::string ServerDatabase::Failure(const char* what) const {
    std::string text = "the database " + m_path + " " + what;
    if (m_db) text += std::string(*what ? ": " : "") + sqlite3_errmsg(m_db);
    return text;
}

bool ServerDatabase::Check(std::string* error) {
    sqlite3_stmt* statement = nullptr;
    std::string verdict;
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    if (verdict == "ok") return true;
    if (error)
        *error = "the database " + m_path + " is damaged (" +
                 (verdict.empty() ? sqlite3_errmsg(m_db) : verdict) + "); it is left as it is";
    return false;
}

bool ServerDatabase::Exec(const char* sql, std::string* error) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    const int code = sqlite3_errcode(m_db);
    if (error)
        *error = code == SQLITE_BUSY || code == SQLITE_LOCKED || (code & 0xFF) == SQLITE_BUSY
                     ? "the database " + m_path + " is in use by another server"
                     : Failure("cannot be used") + "; it is left as it is";
    return false;
}

bool ServerDatabase::Prepare(std::string* error) {
    for (size_t t = 0; t < kDbTables; ++t) {
        Statements& s = m_statements[t];
        const TableSql& sql = kTables[t];
        const std::pair<sqlite3_stmt**, std::string> statements[] = {{&s.insert, InsertSql(sql, false)},
                                                                     {&s.put, InsertSql(sql, true)},
                                                                     {&s.erase, EraseSql(sql)},
                                                                     {&s.remove, RemoveSql(sql)},
                                                                     {&s.select, SelectSql(sql)}};
        for (const auto& [statement, text] : statements)
            if (sqlite3_prepare_v3(m_db, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
                SQLITE_OK) {
                if (error) *error = Failure("does not hold this server's tables") + "; it is left as it is";
                return false;
            }
    }
    return true;
}

bool ServerDatabase::Read(DbTableId table, DbTable& rows, std::string* error) {
    const TableSql& sql = kTables[size_t(table)];
    sqlite3_stmt* select = m_statements[size_t(table)].select;
    rows.clear();
    int result;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_count(select) != sql.columns) break;
        DbRow row;
        for (int c = 0; c < sql.columns; ++c) {
            switch (sqlite3_column_type(select, c)) {
                case SQLITE_INTEGER:
                    row.push_back(DbValue::Of(int64_t(sqlite3_column_int64(select, c))));
                    break;
                case SQLITE_FLOAT:
                    row.push_back(DbValue::Of(sqlite3_column_double(select, c)));
                    break;
                default: {
                    const unsigned char* text = sqlite3_column_text(select, c);
                    row.push_back(DbValue::Of(std::string(text ? reinterpret_cast<const char*>(text) : "",
                                                          size_t(sqlite3_column_bytes(select, c)))));
                }
            }
        }
        rows[row.front()].push_back(std::move(row));
    }
    sqlite3_reset(select);
    if (result != SQLITE_DONE) {
        if (error) *error = Failure((std::string("cannot read its table ") + sql.name).c_str());
        return false;
    }
    return true;
}

bool ServerDatabase::HasRowKeys(DbTableId table) {
    return kTables[size_t(table)].key != nullptr;
}

bool ServerDatabase::Write(const Change& change) {
    const Statements& s = m_statements[size_t(change.table)];
    bool written = Bind(s.erase, 1, change.owner) && Step(s.erase);
    for (size_t r = 0; written && change.rows && r < change.rows->size(); ++r)
        written = PutRow(s.insert, (*change.rows)[r], kTables[size_t(change.table)].columns);
    return written;
}

bool ServerDatabase::Write(const RowChange& change) {
    const Statements& s = m_statements[size_t(change.table)];
    if (change.put) return PutPacked(s.put, *change.put, kTables[size_t(change.table)].columns);
    const bool keyed = HasRowKeys(change.table);
    if (!Bind(s.remove, 1, change.owner) || (keyed && !Bind(s.remove, 2, change.key))) {
        sqlite3_reset(s.remove);
        sqlite3_clear_bindings(s.remove);
        return false;
    }
    return Step(s.remove);
}

bool ServerDatabase::Apply(const std::vector<Change>& changes, const std::vector<RowChange>& rows,
                           std::string* error) {
    if (changes.empty() && rows.empty() && !m_new) return true;
    std::vector<Batch> batches(1);
    batches[0].owners = changes;
    batches[0].rows = rows;
    return ApplyBatches(batches, error);
}

bool ServerDatabase::ApplyBatches(const std::vector<Batch>& batches, std::string* error) {
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    const auto fail = [&](const std::string& what) {
        if (error) *error = Failure(what.c_str());
        RollBack();
        return false;
    };
    // A new file gets its tables with its first rows: a start that ends in between leaves no
    // tables that hold no world.
    for (int step = 0; m_new && step < kSchemaVersion; ++step)
        if (sqlite3_exec(m_db, kSteps[step], nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail("cannot be given its tables");
    if (m_new && !Prepare(error)) return fail("cannot be given its tables");
    for (const Batch& batch : batches) {
        for (const Change& change : batch.owners)
            if (!Write(change))
                return fail(std::string("cannot write its table ") + kTables[size_t(change.table)].name);
        for (const RowChange& change : batch.rows)
            if (!Write(change))
                return fail(std::string("cannot write its table ") + kTables[size_t(change.table)].name);
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot be written");
    if (m_writeBehind) m_writeBehind->Committed();
    m_new = m_empty = false;
    return true;
}

void ServerDatabase::RollBack() {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // The tables the transaction made went with it.
    if (m_new) Unprepare();
}

}  // namespace orvoserver
