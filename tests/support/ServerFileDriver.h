#pragma once

// The local server's database file as it lies on disk when the server starts: bytes that may be
// a world this server wrote, one an older server wrote, one damaged by a disk or by hand, or no
// database at all. Each input is written to a file of its own and opened and read as the program
// does at its start (ServerDatabase::Open, then GameServer::KeepIn on the test data): what the
// fuzz target of the database file plays, and what its test checks. Seeds are files with small
// pages, so that they stay small.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/ServerData.h"

namespace orvotest {

class ServerFileDriver {
public:
    using Bytes = std::vector<uint8_t>;

    // Writes and reads the test data once.
    ServerFileDriver();

    struct Verdict {
        bool opened = false;  // the file is a database this server takes
        bool read = false;    // the server took its world from it
        std::string error;    // why it did not
    };
    Verdict Run(const uint8_t* data, size_t size) const;

    // Files for the cases and the seeds: the test data's world as this server keeps it, written
    // with pages of 512 bytes; `sql` run on it after (to make it older, or damage it).
    Bytes World(const std::string& sql = "") const;

    const orvoserver::ServerData& Data() const { return m_data; }

private:
    orvoserver::ServerData m_data;
};

}  // namespace orvotest
