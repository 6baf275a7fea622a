/*
 * Plays the bytes of a database file against a freshly started server, and makes such files to
 * play. The constructor loads the test data once; Run and World then use a temporary folder and a
 * server of their own per call, so calls share only that data. What World returns can be changed
 * and handed to Run, which reports how far the start got.
 */
#include "support/ServerFileDriver.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "server/GameServer.h"
#include "server/ServerDatabase.h"
#include "server/ServerLog.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

namespace orvotest {

namespace {

orvoserver::ServerOptions QuietOptions() {
    orvoserver::ServerOptions options;
    options.udp = false;
    options.passwordThreads = 1;
    return options;
}

}  // namespace

ServerFileDriver::ServerFileDriver() {
    TempFolder folder;
    WriteTestData(folder);
    m_data = LoadTestData(folder);
}

ServerFileDriver::Verdict ServerFileDriver::Run(const uint8_t* data, size_t size) const {
    Verdict verdict;
    TempFolder folder;
    const std::string path = folder.Write("world.db", data, size);
    std::unique_ptr<orvoserver::ServerDatabase> database =
        orvoserver::ServerDatabase::Open(path, &verdict.error);
    // Both flags stay false here and the error is the one Open gave; a failure in KeepIn leaves
    // `opened` true.
    if (!database) return verdict;
    verdict.opened = true;
    orvoserver::ServerLog log([](const std::string&) {});
    orvoserver::GameServer server(m_data, QuietOptions(), log);
    verdict.read = server.KeepIn(std::move(database), &verdict.error);
    return verdict;
}

ServerFileDriver::Bytes ServerFileDriver::World(const std::string& sql) const {
    TempFolder folder;
    const std::string path = folder / "world.db";
    {
        // The block ends the server, and with it the database it took over, before SQLite opens
        // the same file below.
        orvoserver::ServerLog log([](const std::string&) {});
        orvoserver::GameServer server(m_data, QuietOptions(), log);
        std::string error;
        auto database = orvoserver::ServerDatabase::Open(path, &error);
        if (!database || !server.KeepIn(std::move(database), &error)) throw std::runtime_error(error);
    }
    // Small pages, no log beside the file, and the change asked for.
    sqlite3* db = nullptr;
    // The order matters: SQLite doesn't change the page size of a database in WAL mode, and a new
    // size takes effect only when VACUUM rebuilds the file. `sql` comes last, so the rebuild can't
    // undo it.
    const std::string small = "PRAGMA journal_mode = DELETE; PRAGMA page_size = 512; VACUUM; " + sql;
    const bool done = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, small.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message belongs to the connection, so it is copied before the close. A failed open can
    // still leave a handle, which is closed too.
    const std::string why = db ? sqlite3_errmsg(db) : "no database";
    sqlite3_close(db);
    if (!done) throw std::runtime_error(why);
    const std::string bytes = folder.Read("world.db");
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace orvotest
