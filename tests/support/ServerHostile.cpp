/*
 * Runs a game server inside the test and feeds it requests framed as packages, on a fake clock
 * that moves only when told to. LogOn comes first, as it gives the index that the sending methods
 * take. A step of the server follows each package, so the test can look at the result as soon as
 * the call returns. Results are seen in two ways: log lines gather in `lines`, and kept rows are
 * read from a copy of the database file.
 */
#include "support/ServerHostile.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/NetTestSupport.h"
#include "support/ServerRequestDriver.h"
#include "support/ServerTestSupport.h"

namespace orvotest {

namespace {

// A file's bytes; none when there is no such file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // With no such file the stream yields nothing and the result is an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The members' order in the class counts here: the folder exists before the path made from it, the
// fake clock is in use before the server is built, and `lines` outlives the log that writes to it.
HostileServer::HostileServer(const std::string& folder, orvoserver::ServerOptions options,
                             const std::string& database)
    : m_clock(1000000000, std::time(nullptr)),
      m_useClock(m_clock),
      m_database(database.empty() ? m_folder / "world.db" : database),
      m_log([this](const std::string& line) { lines.push_back(line); }) {
    orvoserver::ServerData data;
    if (folder.empty()) {
        WriteTestData(m_folder);
        data = LoadTestData(m_folder);
    } else {
        std::string error;
        if (!orvoserver::LoadServerData(folder, data, &error)) throw std::runtime_error(error);
    }
    // These two settings override whatever the caller passed in its options.
    options.udp = false;
    options.passwordThreads = 1;
    m_server = std::make_unique<orvoserver::GameServer>(std::move(data), options, m_log);
    std::string error;
    auto kept = orvoserver::ServerDatabase::Open(m_database, &error);
    if (!kept || !m_server->KeepIn(std::move(kept), &error)) throw std::runtime_error(error);
}

// The check needs the server and its lines, which still exist here because members are destroyed
// only after this body.
HostileServer::~HostileServer() {
    AbortOnUnmarkedChanges(*m_server, lines);
}

size_t HostileServer::LogOn(const std::string& account, uint32_t user, uint32_t character) {
    auto session = std::make_unique<Session>();
    session->user = user;
    session->client = m_server->AttachSession(account, user);
    if (session->client == 0) throw std::logic_error("no session for " + account);
    // The session is stored before the first Send, which finds it by index. Sessions are not
    // removed, so an index stays good for the server's whole life.
    m_sessions.push_back(std::move(session));
    Send(m_sessions.size() - 1, 0x3020, {V(user), V(character)});
    Send(m_sessions.size() - 1, 0x3003, {V(1)});
    return m_sessions.size() - 1;
}

void HostileServer::Send(size_t index, uint16_t id, std::initializer_list<KOGValue> visible) {
    SendValues(index, id, std::vector<KOGValue>(visible));
}

// Each session has its own codec, which carries its state from one package to the next. An unknown
// index throws from at().
void HostileServer::SendValues(size_t index, uint16_t id, const std::vector<KOGValue>& visible) {
    Session& s = *m_sessions.at(index);
    const Bytes request = ServerRequestDriver::Request(id, visible);
    // Request returns a message with a head of four bytes (id and length), while MessageBytes
    // takes the id and the bare body. So the head is cut off: of 10 bytes, the last 6 are the
    // body.
    const Bytes package = PackageOf(s.codec, MessageBytes(id, Bytes(request.begin() + 4, request.end())));
    m_server->Feed(s.client, package.data(), package.size());
    m_server->StepWithoutSockets();
}

void HostileServer::Records(size_t index,
                            const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& records) {
    Bytes all;
    for (const auto& [type, data] : records) {
        all.push_back(type);
        // The length byte counts the type and itself as well: 3 bytes of data give 5. Data of up
        // to 253 bytes fits.
        all.push_back(uint8_t(data.size() + 2));
        all.insert(all.end(), data.begin(), data.end());
    }
    Send(index, 0x300C,
         {V(m_sessions.at(index)->user), T(all.data(), int64_t(all.size())), V(int64_t(all.size()))});
}

void HostileServer::Pass(double seconds) {
    // The clock counts microseconds, so 0.5 seconds advance it by 500000. However long the time,
    // the server takes one step.
    m_clock.Advance(uint64_t(seconds * 1e6));
    m_server->StepWithoutSockets();
}

bool HostileServer::Logged(const std::string& piece) const {
    return CountLogged(piece) > 0;
}

size_t HostileServer::CountLogged(const std::string& piece) const {
    size_t n = 0;
    // Counts lines, not occurrences: a line that holds the piece twice adds 1. An empty piece
    // matches every line.
    for (const std::string& line : lines) n += line.find(piece) != std::string::npos;
    return n;
}

std::vector<orvoserver::DbTable> HostileServer::KeptTables() {
    // The server holds its file's lock: the look goes through a copy of the file and its log.
    m_server->StepWithoutSockets();
    m_folder.Write("look.db", ReadFile(m_database));
    // SQLite looks for the log under the database's name plus "-wal", so both copies are renamed
    // alike. Without it, rows committed but not yet moved into the main file would be absent.
    m_folder.Write("look.db-wal", ReadFile(m_database + "-wal"));
    std::string error;
    auto copy = orvoserver::ServerDatabase::Open(m_folder / "look.db", &error);
    if (!copy) throw std::runtime_error(error);
    std::vector<orvoserver::DbTable> tables(orvoserver::kDbTables);
    for (size_t t = 0; t < orvoserver::kDbTables; ++t)
        if (!copy->Read(orvoserver::DbTableId(t), tables[t], &error)) throw std::runtime_error(error);
    return tables;
}

std::vector<orvoserver::DbRow> HostileServer::KeptRows(orvoserver::DbTableId table,
                                                       const orvoserver::DbValue& owner) {
    const std::vector<orvoserver::DbTable> tables = KeptTables();
    const auto found = tables[size_t(table)].find(owner);
    // An owner without rows gives an empty list. Each call copies and reads the whole database
    // anew, so an earlier result doesn't follow later changes.
    return found == tables[size_t(table)].end() ? std::vector<orvoserver::DbRow>() : found->second;
}

std::string HostileServer::Kept(orvoserver::DbTableId table, const orvoserver::DbValue& owner,
                                size_t column) {
    const std::vector<orvoserver::DbRow> rows = KeptRows(table, owner);
    // Tells a missing row from an empty text. A column beyond the row throws from at().
    if (rows.empty()) return "(none)";
    const orvoserver::DbValue& v = rows.front().at(column);
    // A real is written with six decimals, so 1.5 is compared as "1.500000".
    return v.kind == orvoserver::DbValue::Text      ? v.text
           : v.kind == orvoserver::DbValue::Integer ? std::to_string(v.integer)
                                                    : std::to_string(v.real);
}

}  // namespace orvotest
