// The database file as the server finds it at its start, through the driver that the fuzz target
// of the file plays: the test data's world as this server keeps it is read whole; one of the
// first schema version is brought to this one, and one whose tables hold no world is written;
// one with a value out of its range, one of another version, one with tables that are not this
// server's, a file cut short and one that is no database are each refused with their reason.
// The cases are the seeds (ORVO_FUZZ_SEED_OUT=<folder> writes them there), and every seed of the
// corpus reaches the reader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Report.h"
#include "support/ServerFileDriver.h"

namespace {

namespace fs = std::filesystem;
using Driver = orvotest::ServerFileDriver;

const Driver& TheDriver() {
    static const Driver driver;
    return driver;
}

TEST(ServerFile, EachFileIsReadOrRefusedWithItsReason) {
    platform::ReportSilencer silencer;
    const Driver& driver = TheDriver();
    const Driver::Bytes world = driver.World();
    const std::string note = "a note, not a database\n";
    const struct Case {
        const char* name;
        Driver::Bytes file;
        bool opened, read;
        const char* says;
    } cases[] = {
        {"world", world, true, true, ""},
        {"version-1",
         driver.World("DROP TABLE running_quests; ALTER TABLE items DROP COLUMN parts;"
                      " ALTER TABLE mails DROP COLUMN parts; ALTER TABLE mails DROP COLUMN sender_account;"
                      " ALTER TABLE characters DROP COLUMN awards; PRAGMA user_version = 1;"),
         true, true, ""},
        {"no-world",
         driver.World(
             "DELETE FROM accounts; DELETE FROM characters; DELETE FROM items; DELETE FROM missions;"
             " DELETE FROM quests; DELETE FROM relations; DELETE FROM clubs; DELETE FROM club_members;"
             " DELETE FROM counters;"),
         true, true, ""},
        {"range", driver.World("UPDATE characters SET sex = 300 WHERE id = 5001"), true, false,
         "a row of table characters (owner 5001) is damaged: a number out of its range in column 5"},
        {"version-7", driver.World("PRAGMA user_version = 7"), false, false,
         "is of schema version 7, not 3 that this server keeps"},
        {"tables", driver.World("DROP TABLE counters"), false, false,
         "says it is of schema version 3 but does not hold this server's tables"},
        {"cut", Driver::Bytes(world.begin(), world.begin() + long(world.size() / 2)), false, false,
         "database"},
        {"note", Driver::Bytes(note.begin(), note.end()), false, false, "file is not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (const char* folder = std::getenv("ORVO_FUZZ_SEED_OUT"); folder != nullptr && *folder != 0) {
            std::ofstream out(fs::path(folder) / c.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
        }
        const Driver::Verdict verdict = driver.Run(c.file.data(), c.file.size());
        EXPECT_EQ(verdict.opened, c.opened) << verdict.error;
        EXPECT_EQ(verdict.read, c.read) << verdict.error;
        EXPECT_NE(verdict.error.find(c.says), std::string::npos) << verdict.error;
    }
}

TEST(ServerFile, EverySeedOfTheFuzzTargetReachesTheReader) {
    platform::ReportSilencer silencer;
    size_t seeds = 0, read = 0;
    for (const auto& entry : fs::directory_iterator(ORVO_FUZZ_SEEDS_DIR "/ServerDatabase_fuzz")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Driver::Bytes file((std::istreambuf_iterator<char>(in)), {});
        const Driver::Verdict verdict = TheDriver().Run(file.data(), file.size());
        EXPECT_TRUE(verdict.read || !verdict.error.empty()) << entry.path();
        read += verdict.read;
        ++seeds;
    }
    EXPECT_GE(seeds, 8u);
    EXPECT_GE(read, 3u) << "the seeds hold worlds the server reads";
}

}  // namespace
