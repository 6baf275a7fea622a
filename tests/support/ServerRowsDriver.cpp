/*
 * Changes rows of a stored world as the input's bytes say and tries to start a server from the
 * result. The constructor has a server write the world to a file and keeps its rows, which serve
 * every later Run as the starting point. Run copies them into flat lists, applies the changes,
 * groups them by owner again, stores them in memory and hands that database to a new server.
 * Change, with Column, Number and Text for its value, writes the bytes that Run decodes.
 */
#include "support/ServerRowsDriver.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include "server/GameServer.h"
#include "server/ServerLog.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

namespace orvotest {

namespace {

using orvoserver::DbRow;
using orvoserver::DbTable;
using orvoserver::DbValue;

orvoserver::ServerOptions QuietOptions() {
    orvoserver::ServerOptions options;
    options.udp = false;
    options.passwordThreads = 1;
    return options;
}

// A value of the same kind as `was`, from the bytes.
DbValue ValueOf(const DbValue& was, const uint8_t* bytes, size_t n) {
    // The new value keeps the kind of the old one, so a change never turns a number into text or
    // the reverse.
    switch (was.kind) {
        case DbValue::Integer: {
            uint64_t v = 0;
            // The one byte 0xFE gives -2, while 0xFE 0x00 gives 254. No bytes give 0. Eight bytes
            // are taken as they are, and the extension below leaves them out because a shift by 64
            // is undefined.
            for (size_t i = 0; i < n && i < 8; ++i) v |= uint64_t(bytes[i]) << (8 * i);
            // Fewer bytes give a small number, sign-extended from its last byte.
            if (n > 0 && n < 8 && (bytes[n - 1] & 0x80) != 0) v |= ~uint64_t(0) << (8 * n);
            return DbValue::Of(int64_t(v));
        }
        case DbValue::Real: {
            // Missing bytes count as zero. Any bit pattern may result, infinities and NaN
            // included.
            uint8_t raw[8] = {};
            std::memcpy(raw, bytes, n < 8 ? n : 8);
            double d = 0;
            std::memcpy(&d, raw, sizeof d);
            return DbValue::Of(d);
        }
        default:
            // The length is passed along, so zero bytes inside the text are kept.
            return DbValue::Of(std::string(reinterpret_cast<const char*>(bytes), n));
    }
}

}  // namespace

ServerRowsDriver::ServerRowsDriver() {
    TempFolder folder;
    WriteTestData(folder);
    m_data = LoadTestData(folder);
    orvoserver::ServerLog log([](const std::string&) {});
    const std::string path = folder / "world.db";
    {
        // The server lives only in this block, so the file is closed before it is opened again to
        // read the rows.
        orvoserver::GameServer server(m_data, QuietOptions(), log);
        std::string error;
        auto db = orvoserver::ServerDatabase::Open(path, &error);
        if (!db || !server.KeepIn(std::move(db), &error)) throw std::runtime_error(error);
    }
    std::string error;
    auto db = orvoserver::ServerDatabase::Open(path, &error);
    if (!db) throw std::runtime_error(error);
    for (size_t t = 0; t < orvoserver::kDbTables; ++t)
        if (!db->Read(orvoserver::DbTableId(t), m_rows[t], &error)) throw std::runtime_error(error);
}

ServerRowsDriver::Verdict ServerRowsDriver::Run(const uint8_t* data, size_t size) const {
    // Each table's rows in order, the owner their first column.
    std::array<std::vector<DbRow>, orvoserver::kDbTables> rows;
    // The rows are copied, so m_rows stays as it was for the next input.
    for (size_t t = 0; t < orvoserver::kDbTables; ++t)
        for (const auto& [owner, list] : m_rows[t]) rows[t].insert(rows[t].end(), list.begin(), list.end());
    for (size_t at = 0; size - at >= 5;) {
        const uint8_t kind = data[at] % 3;
        std::vector<DbRow>& table = rows[data[at + 1] % orvoserver::kDbTables];
        const size_t row = size_t(data[at + 2] | data[at + 3] << 8);
        const size_t length = data[at + 4];
        at += 5;
        if (length > size - at) break;
        const uint8_t* value = data + at;
        // The input moves on before the change is looked at, so a change that does nothing still
        // leaves the next head in its right place.
        at += length;
        // Earlier changes may have removed the last row, and the modulo below needs at least one.
        if (table.empty()) continue;
        // The row number wraps at the table's present size: row 7 of 3 rows is row 1, and after a
        // removal the same number may name another row.
        DbRow& chosen = table[row % table.size()];
        if (kind == kRemove) {
            table.erase(table.begin() + long(row % table.size()));
        } else if (kind == kOwner) {
            // The row keeps its place in the list, so later row numbers aren't shifted; it joins
            // its new owner only when the rows are grouped.
            chosen.front() = ValueOf(chosen.front(), value, length);
        } else if (length > 0) {
            // The first value byte picks the column: 9 in a row of 4 columns is column 1. Column 0
            // is the owner, so this kind can change it too.
            DbValue& column = chosen[value[0] % chosen.size()];
            column = ValueOf(column, value + 1, length - 1);
        }
    }
    Verdict verdict;
    std::array<DbTable, orvoserver::kDbTables> grouped;
    std::vector<orvoserver::ServerDatabase::Change> changes;
    for (size_t t = 0; t < orvoserver::kDbTables; ++t) {
        // Grouping goes by the first column as it is now, so a row with a changed owner may join
        // rows that owner already had.
        for (DbRow& row : rows[t]) grouped[t][row.front()].push_back(row);
        // The changes point at the lists inside `grouped`, so each table is filled before pointers
        // into it are taken, and `grouped` must live until Apply is done.
        for (const auto& [owner, list] : grouped[t])
            changes.push_back({orvoserver::DbTableId(t), owner, &list});
    }
    std::string error;
    auto db = orvoserver::ServerDatabase::Open(":memory:", &error);
    // Rows the database refuses end the run here, with both flags false and no server started.
    if (!db || !db->Apply(changes, &error)) {
        verdict.error = error;
        return verdict;
    }
    verdict.stored = true;
    orvoserver::ServerLog log([](const std::string&) {});
    orvoserver::GameServer server(m_data, QuietOptions(), log);
    verdict.read = server.KeepIn(std::move(db), &verdict.error);
    return verdict;
}

ServerRowsDriver::Bytes ServerRowsDriver::Change(EKind kind, orvoserver::DbTableId table, uint16_t row,
                                                 const Bytes& value) {
    if (value.size() > 255) throw std::logic_error("a value holds at most 255 bytes");
    // Row 300 is written as 0x2C, 0x01. The value's length has a single byte, hence the limit of
    // 255.
    Bytes change = {uint8_t(kind), uint8_t(table), uint8_t(row), uint8_t(row >> 8), uint8_t(value.size())};
    change.insert(change.end(), value.begin(), value.end());
    return change;
}

// Meant for the value of a kValue change; a kOwner value has no column byte in front.
ServerRowsDriver::Bytes ServerRowsDriver::Column(uint8_t column, const Bytes& value) {
    Bytes bytes = {column};
    bytes.insert(bytes.end(), value.begin(), value.end());
    return bytes;
}

ServerRowsDriver::Bytes ServerRowsDriver::Number(int64_t n) {
    Bytes bytes;
    // All eight bytes are written, so ValueOf needs no sign extension: -2 becomes 0xFE and seven
    // times 0xFF, and comes back as -2.
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(uint64_t(n) >> (8 * i)));
    return bytes;
}

ServerRowsDriver::Bytes ServerRowsDriver::Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace orvotest
