#pragma once

// The local server's database rows as a damaged or hostile file would hold them: the rows of the
// test data's world as the server writes it, changed by an input, stored in a database in memory
// and read by a fresh server (KeepIn), whose row reader checks every value. What the fuzz target
// of the rows plays, and what its test checks.
//
// An input is a run of changes, each a head of five bytes and then its value's bytes:
//   byte 0, the kind (modulo 3): 0 a column's value, 1 a row removed, 2 a row's owner (its first
//           column) given the value;
//   byte 1, the table (modulo the tables); bytes 2 and 3, the row (16 bits little-endian, modulo
//           the table's rows, counted over its owners in order); byte 4, the value's length;
//   then the value: for a whole number its bytes little-endian (at most 8), for a real the bytes
//   of a double, for a text its bytes as they are (UTF-8 or not). The column of a value is its
//   value's first byte (modulo the row's columns), the rest of the bytes being the value.
// A short head or value ends the input. A change that leaves the rows no file could hold (two
// rows under one key) is not stored, and the input reads nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/ServerData.h"
#include "server/ServerDatabase.h"

namespace orvotest {

class ServerRowsDriver {
public:
    using Bytes = std::vector<uint8_t>;
    enum EKind : uint8_t { kValue = 0, kRemove = 1, kOwner = 2 };

    // Writes the test data's world once and keeps its rows.
    ServerRowsDriver();

    struct Verdict {
        bool stored = false;  // the changed rows made a database
        bool read = false;    // the server took its world from them
        std::string error;    // why it did not
    };
    Verdict Run(const uint8_t* data, size_t size) const;

    // Input building: one change.
    static Bytes Change(EKind kind, orvoserver::DbTableId table, uint16_t row, const Bytes& value);
    static Bytes Column(uint8_t column, const Bytes& value);  // a value's bytes with its column first
    static Bytes Number(int64_t n);
    static Bytes Text(const std::string& text);

    const orvoserver::ServerData& Data() const { return m_data; }

private:
    orvoserver::ServerData m_data;
    std::array<orvoserver::DbTable, orvoserver::kDbTables> m_rows;
};

}  // namespace orvotest
