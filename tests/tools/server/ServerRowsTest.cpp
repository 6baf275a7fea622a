// The driver of the server's row reader that the fuzz target of its database rows plays: the
// test data's world as written reads back whole, and each change of a table of cases is stored
// and refused by the reader with its reason (a number out of its range, a text that is not
// UTF-8, a list that is not of numbers, a character of no account, a row of no character, a
// set's parts that are not numbers, a fourth character); one that breaks a key is not stored. The
// cases are the seeds (ORVO_FUZZ_SEED_OUT=<folder> writes them there), and every seed of the
// corpus reaches the reader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Report.h"
#include "support/ServerRowsDriver.h"

namespace {

namespace fs = std::filesystem;
using Driver = orvotest::ServerRowsDriver;
using orvoserver::DbTableId;

const Driver& TheDriver() {
    static const Driver driver;
    return driver;
}

TEST(ServerRows, EachChangeIsStoredAndRefusedByTheReaderWithItsReason) {
    platform::ReportSilencer silencer;
    // The test data's rows in order: accounts "banned", "player1", "player2"; characters 5001 Kim,
    // 5002 Mira, 5101 Lee; Kim's item first.
    const struct Case {
        const char* name;
        Driver::Bytes input;
        bool stored, read;
        const char* says;
    } cases[] = {
        {"world", {}, true, true, ""},
        {"sex",
         Driver::Change(Driver::kValue, DbTableId::Characters, 0, Driver::Column(4, Driver::Number(300))),
         true, false, "table characters (owner 5001) is damaged: a number out of its range in column 5"},
        {"name", Driver::Change(Driver::kValue, DbTableId::Characters, 1, Driver::Column(3, {0xFF, 0xFE})),
         true, false, "(owner 5002) is damaged: a text that is not UTF-8"},
        {"grades",
         Driver::Change(Driver::kValue, DbTableId::Characters, 2, Driver::Column(19, Driver::Text("1 2 x"))),
         true, false, "(owner 5101) is damaged: a list that is not of numbers"},
        {"account", Driver::Change(Driver::kRemove, DbTableId::Accounts, 1, {}), true, false,
         "is damaged: the character of no account"},
        {"item-owner", Driver::Change(Driver::kOwner, DbTableId::Items, 0, Driver::Number(999)), true, false,
         "table items (owner 999) is damaged: a row of no character"},
        {"parts", Driver::Change(Driver::kValue, DbTableId::Items, 0, Driver::Column(14, Driver::Text("x;"))),
         true, false, "table items (owner 5001) is damaged: a list that is not of numbers in column 15"},
        {"slot",
         Driver::Change(Driver::kValue, DbTableId::Characters, 0, Driver::Column(2, Driver::Number(3))), true,
         false, "is damaged: a fourth character"},
        {"key", Driver::Change(Driver::kOwner, DbTableId::Characters, 0, Driver::Number(5002)), false, false,
         "cannot write its table characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (const char* folder = std::getenv("ORVO_FUZZ_SEED_OUT"); folder != nullptr && *folder != 0) {
            std::ofstream out(fs::path(folder) / c.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.input.data()), std::streamsize(c.input.size()));
        }
        const Driver::Verdict verdict = TheDriver().Run(c.input.data(), c.input.size());
        EXPECT_EQ(verdict.stored, c.stored) << verdict.error;
        EXPECT_EQ(verdict.read, c.read) << verdict.error;
        EXPECT_NE(verdict.error.find(c.says), std::string::npos) << verdict.error;
    }
}

TEST(ServerRows, EverySeedOfTheFuzzTargetReachesTheReader) {
    platform::ReportSilencer silencer;
    size_t seeds = 0;
    for (const auto& entry : fs::directory_iterator(ORVO_FUZZ_SEEDS_DIR "/ServerRows_fuzz")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Driver::Bytes input((std::istreambuf_iterator<char>(in)), {});
        const Driver::Verdict verdict = TheDriver().Run(input.data(), input.size());
        // Stored, then read or refused by the reader itself.
        EXPECT_TRUE(verdict.read || verdict.error.find("is not read: a row of table") != std::string::npos ||
                    !verdict.stored)
            << entry.path() << ": " << verdict.error;
        ++seeds;
    }
    EXPECT_GE(seeds, 8u);
}

}  // namespace
