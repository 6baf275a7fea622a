/*
 * Drives the pack writer CPackFile through adding, updating, extending, removing and compacting,
 * then judges the file it left with the engine's reader, OrvoPacket, so that both are held to one
 * format. Write stores an entry with its matching digest, and ReadWithEngine hands back the names,
 * the data and whether the stored digests fit. Get32, Put32 and PackParts work on the raw bytes,
 * to build packs that are damaged or laid out as another writer would. Order matters around
 * Finish: an entry survives it if IsEntryCurrent asked for it or WriteEntry wrote it since the
 * latest opening.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "Archive/OrvoFilePacket.h"
#include "Archive/OrvoPacket.h"
#include "LauncherTestSupport.h"
#include "launcher/PackFile.h"
#include "pack/OrvoHashString.h"
#include "platform/Report.h"

namespace {

using launcher_test::Md5;
using orvotest::TempFolder;

// What the engine found in a pack. The map is keyed by name, so two entries of one name would show
// as one; a test that must rule out a duplicate also compares GetEntryCount. A pack without
// entries leaves m_bDigestsMatch true.
struct PackContent {
    bool m_bValid = false;
    std::map<std::string, std::string> m_mapEntries;  // name as stored -> data read back
    bool m_bDigestsMatch = true;                      // stored digest == digest of the data read
};

// Reads a pack the way the engine does.
PackContent ReadWithEngine(const std::string& path) {
    PackContent out;
    OrvoPacket pack{OrvoString(path.c_str())};
    out.m_bValid = pack.IsValid();
    if (!out.m_bValid) return out;
    OrvoPackFindData data;
    // A null handle is taken as nothing found: the loop body is skipped and there is nothing to
    // close, so a valid pack without entries gives an empty map.
    OrvoHandle* find = pack.FindFirst(data, "*");
    for (bool more = find != nullptr; more; more = pack.FindNext(find, data)) {
        OrvoPackStream stream(data, false);
        // The buffer starts zeroed at the size the engine reports, so a read that delivers less
        // leaves zeros that spoil the digest. An entry of size 0 skips the read but is still
        // digested and recorded.
        std::string bytes(stream.Size(), '\0');
        if (!bytes.empty()) stream.Read(bytes.data(), unsigned(bytes.size()));
        uint8_t digest[16];
        Md5(bytes, digest);
        if (std::memcmp(digest, data.m_Entry.m_Digest, 16) != 0) out.m_bDigestsMatch = false;
        out.m_mapEntries[data.m_strEntryName.c_str()] = bytes;
    }
    if (find != nullptr) pack.FindClose(find);
    return out;
}

// Test data that repeats after 23 bytes, as 7 and 23 share no factor: seed 'a' gives a, h, o, v, f
// and so on. Since 512 is 22 * 23 + 6, neighbouring 512-byte units differ, and data taken from the
// wrong unit shows.
std::string Text(size_t n, char seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char(seed + (i * 7) % 23);
    return s;
}

// Stores data with the digest that belongs to it, so a mismatch seen later comes from the writing.
// Whether the entry is added, updated in place or extended depends on what the pack already holds
// under that name.
bool Write(CPackFile& pack, const std::string& name, const std::string& data) {
    uint8_t digest[16];
    Md5(data, digest);
    return pack.WriteEntry(data.data(), uint32_t(data.size()), digest, name);
}

// Reads four bytes, lowest first: 34 12 00 00 gives 0x1234. The step through uint8_t keeps a byte
// of 0x80 or more from being sign-extended where char is signed, which would set the bits above
// it. The four bytes must lie within the string.
uint32_t Get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + i])) << (8 * i);
    return v;
}
// The inverse of Get32. It overwrites in place and does not lengthen the string, so the field must
// exist already.
void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}

// A pack's parts, to be changed as another writer (or damage) would leave them and put
// together again with a trailer that fits: the pack test passes, whatever the tables say.
struct PackParts {
    std::string m_strData, m_strExtra, m_strNames;
    std::vector<std::string> m_vecEntries;  // 52 bytes each
    struct Block {
        // next is an index into the same table, so a record that names its own index makes a
        // cycle.
        uint32_t offset, length, next;
    };
    std::vector<Block> m_vecBlocks;

    // Cuts a pack up by its trailer, the last 52 bytes: +12 and +16 hold offset and count of the
    // entry table, +20 and +24 those of the block table, +32 the data length, +36 and +40 offset
    // and length of the extra bytes, +44 and +48 those of the names. Nothing is checked, so the
    // pack given must be a sound one.
    static PackParts Of(const std::string& pack) {
        const size_t t = pack.size() - 52;
        PackParts parts;
        parts.m_strData = pack.substr(0, Get32(pack, t + 32));
        parts.m_strExtra = pack.substr(Get32(pack, t + 36), Get32(pack, t + 40));
        parts.m_strNames = pack.substr(Get32(pack, t + 44), Get32(pack, t + 48));
        for (uint32_t i = 0; i < Get32(pack, t + 16); ++i)
            parts.m_vecEntries.push_back(pack.substr(Get32(pack, t + 12) + 52 * i, 52));
        for (uint32_t i = 0; i < Get32(pack, t + 24); ++i) {
            const size_t at = Get32(pack, t + 20) + 12 * i;
            parts.m_vecBlocks.push_back({Get32(pack, at), Get32(pack, at + 4), Get32(pack, at + 8)});
        }
        return parts;
    }
    // Table offsets are taken from out as it grows, so records may be added or dropped and the
    // trailer still fits. What a record says is written unchecked: a wrong block index or offset
    // goes into the pack as it is, which the damage cases rely on.
    std::string Pack() const {
        std::string out = m_strData + m_strExtra + m_strNames;
        const uint32_t entries = uint32_t(out.size());
        for (const std::string& e : m_vecEntries) out += e;
        const uint32_t blocks = uint32_t(out.size());
        for (const Block& b : m_vecBlocks) {
            std::string record(12, '\0');
            Put32(record, 0, b.offset);
            Put32(record, 4, b.length);
            Put32(record, 8, b.next);
            out += record;
        }
        std::string trailer(52, '\0');
        // The length 4 must be given: built from the literal alone, the string would stop at the
        // zero byte, and replacing four bytes by three would shorten the trailer to 51.
        trailer.replace(0, 4, std::string("OVP\0", 4));
        // Written from +8 on, four bytes apart: the file size, trailer included, lands at +8 and
        // the length of the names at +48, the last four bytes. The fields at +4 and +28 stay zero.
        // The data length stands there twice because it is also the offset where the extra bytes
        // begin.
        const uint32_t fields[] = {
            uint32_t(out.size() + 52),     entries,
            uint32_t(m_vecEntries.size()), blocks,
            uint32_t(m_vecBlocks.size()),  0,
            uint32_t(m_strData.size()),    uint32_t(m_strData.size()),
            uint32_t(m_strExtra.size()),   uint32_t(m_strData.size() + m_strExtra.size()),
            uint32_t(m_strNames.size())};
        for (size_t i = 0; i < std::size(fields); ++i) Put32(trailer, 8 + 4 * i, fields[i]);
        return out + trailer;
    }
    // The entry's block stays in the table, used by no entry.
    void DropEntry(size_t index) { m_vecEntries.erase(m_vecEntries.begin() + long(index)); }
};

// Gives each test a folder of its own. Tests that work on raw bytes reach the pack of Path() as
// "data.ovp" through m_dir.
class PackFileTest : public ::testing::Test {
protected:
    std::string Path() const { return m_dir / "data.ovp"; }
    TempFolder m_dir;
};

TEST_F(PackFileTest, AddedEntriesTakeWholeUnitsAndTheEngineReadsThem) {
    struct Case {
        std::string name;
        size_t size;
        uint32_t allocated;
    };
    // Sizes around the 512-byte unit: 512 fits one, 513 takes two and 1500 takes three. An empty
    // entry gets a unit as well. Together 512 + 512 + 512 + 1024 + 1536 = 4096, the eight units
    // GetDataEnd must report.
    const Case cases[] = {{"empty.txt", 0, 512},
                          {"one.bin", 1, 512},
                          {"unit.bin", 512, 512},
                          {"Models/Over.bin", 513, 1024},
                          {"models/deep/x.ovm", 1500, 1536}};
    {
        CPackFile pack;
        ASSERT_TRUE(pack.Create(Path()));
        for (const Case& c : cases) ASSERT_TRUE(Write(pack, c.name, Text(c.size, c.name[0])));
        EXPECT_EQ(pack.GetDataEnd(), 512u * 8);
    }
    const PackContent content = ReadWithEngine(Path());
    ASSERT_TRUE(content.m_bValid);
    EXPECT_TRUE(content.m_bDigestsMatch);
    ASSERT_EQ(content.m_mapEntries.size(), 5u);
    for (const Case& c : cases) EXPECT_EQ(content.m_mapEntries.at(c.name), Text(c.size, c.name[0])) << c.name;

    // A second object has to get the sizes from the file, not from what the writer held in memory.
    // An entry is looked up by two hashes of the same name, made with 0 and 1.
    CPackFile reopened;
    ASSERT_TRUE(reopened.Open(Path()));
    for (const Case& c : cases) {
        const CPackEntry* e =
            reopened.FindEntry(OrvoHashString(0, c.name.c_str()), OrvoHashString(1, c.name.c_str()));
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->m_nAllocated, c.allocated) << c.name;
        EXPECT_EQ(e->m_nSize, c.size) << c.name;
    }
}

TEST_F(PackFileTest, UpdateInPlaceAndExtendKeepThePackReadable) {
    {
        CPackFile pack;
        ASSERT_TRUE(pack.Create(Path()));
        ASSERT_TRUE(Write(pack, "a.txt", Text(900, 'a')));
        ASSERT_TRUE(Write(pack, "b.txt", Text(100, 'b')));
    }
    {
        CPackFile pack;
        ASSERT_TRUE(pack.Open(Path()));
        // a.txt has 1024 bytes allocated and b.txt 512, so the data ends at 1536. The 1300 bytes
        // for b.txt are 788 more than it has, rounded up to 1024, which moves the end to 2560.
        const uint32_t end = pack.GetDataEnd();
        ASSERT_TRUE(Write(pack, "A.TXT", Text(20, 'z')));  // shorter: same blocks, same data end
        EXPECT_EQ(pack.GetDataEnd(), end);
        ASSERT_TRUE(Write(pack, "b.txt", Text(1300, 'y')));  // longer: one more block of 1024 bytes
        EXPECT_EQ(pack.GetDataEnd(), end + 1024);
        const CPackEntry* a = pack.FindEntry(OrvoHashString(0, "a.txt"), OrvoHashString(1, "a.txt"));
        ASSERT_NE(a, nullptr);
        // The allocation stays at two units although 20 bytes would fit one: an update in place
        // changes the size and keeps the blocks.
        EXPECT_EQ(a->m_nAllocated, 1024u);
        EXPECT_EQ(a->m_nSize, 20u);
    }
    const PackContent content = ReadWithEngine(Path());
    ASSERT_TRUE(content.m_bValid);
    EXPECT_TRUE(content.m_bDigestsMatch);
    EXPECT_EQ(content.m_mapEntries.at("a.txt"), Text(20, 'z'));  // the name keeps its first spelling
    EXPECT_EQ(content.m_mapEntries.at("b.txt"), Text(1300, 'y'));
}

TEST_F(PackFileTest, CurrentEntriesAreFoundIgnoringCaseButNotWhenAddedInTheSameRun) {
    CPackFile pack;
    ASSERT_TRUE(pack.Create(Path()));
    ASSERT_TRUE(Write(pack, "Gui/Logo.png", "logo"));
    uint8_t digest[16];
    Md5("logo", digest);
    EXPECT_FALSE(pack.IsEntryCurrent("Gui/Logo.png", digest));  // added entries sit in no bucket
    pack.Close();
    // After reopening, the same entry is found, so code that adds an entry must not expect
    // IsEntryCurrent to see it before then.
    ASSERT_TRUE(pack.Open(Path()));
    EXPECT_TRUE(pack.IsEntryCurrent("gui/logo.PNG", digest));
    uint8_t other[16];
    Md5("other", other);
    EXPECT_FALSE(pack.IsEntryCurrent("gui/logo.png", other));
    EXPECT_FALSE(pack.IsEntryCurrent("gui/none.png", digest));
}

TEST_F(PackFileTest, FinishRemovesUnlistedEntriesAndCompacts) {
    struct Case {
        const char* label;
        std::vector<std::string> keep;
    };
    // Rounded to units these take 1024, 512, 1536, 512, 2048 and 512 bytes. Keeping e0, e3 and e5
    // must leave 1024 + 512 + 512 = 2048, with e3 and e5 moved down over the holes. The digit in
    // the name seeds the data, so one entry's bytes cannot pass for another's.
    const std::vector<std::pair<std::string, size_t>> entries = {{"e0", 700}, {"e1", 100},  {"e2", 1200},
                                                                 {"e3", 512}, {"e4", 2000}, {"e5", 30}};
    const Case cases[] = {
        {"holes in the middle", {"e0", "e3", "e5"}},
        {"last entries removed: the file is only cut", {"e0", "e1", "e2"}},
        {"first entries removed", {"e4", "e5"}},
        {"everything kept", {"e0", "e1", "e2", "e3", "e4", "e5"}},
        {"nothing kept", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        {
            CPackFile pack;
            ASSERT_TRUE(pack.Create(Path()));
            for (const auto& [name, size] : entries) ASSERT_TRUE(Write(pack, name, Text(size, name[1])));
        }
        uint32_t liveBytes = 0;
        {
            CPackFile pack;
            ASSERT_TRUE(pack.Open(Path()));
            for (const std::string& name : c.keep) {
                uint8_t digest[16];
                // The result is used without a check for end(), so a name in keep must occur in
                // entries.
                const size_t size = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
                                        return e.first == name;
                                    })->second;
                Md5(Text(size, name[1]), digest);
                // Asking is also what lists the entry as wanted for Finish. With an empty keep
                // nothing is asked for, and all six entries go.
                EXPECT_TRUE(pack.IsEntryCurrent(name, digest));
                liveBytes += uint32_t((size + 511) / 512 * 512);
            }
            ASSERT_TRUE(pack.Finish());
            EXPECT_EQ(pack.GetEntryCount(), c.keep.size());
            EXPECT_EQ(pack.GetDataEnd(), liveBytes);
        }
        const PackContent content = ReadWithEngine(Path());
        ASSERT_TRUE(content.m_bValid);
        EXPECT_TRUE(content.m_bDigestsMatch);
        ASSERT_EQ(content.m_mapEntries.size(), c.keep.size());
        for (const std::string& name : c.keep) {
            const size_t size = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
                                    return e.first == name;
                                })->second;
            EXPECT_EQ(content.m_mapEntries.at(name), Text(size, name[1])) << name;
        }
        // What the writer left is still a pack it can open and extend.
        CPackFile again;
        // This covers the case where nothing was kept, too: a pack without entries can still be
        // opened and extended.
        ASSERT_TRUE(again.Open(Path()));
        ASSERT_TRUE(Write(again, "late.bin", Text(600, 'q')));
        again.Close();
        EXPECT_EQ(ReadWithEngine(Path()).m_mapEntries.at("late.bin"), Text(600, 'q'));
    }
}

TEST_F(PackFileTest, FinishFreesEveryBlockOfAnEntryThatWasExtended) {
    {
        CPackFile pack;
        ASSERT_TRUE(pack.Create(Path()));
        ASSERT_TRUE(Write(pack, "grown", Text(100, 'g')));
        ASSERT_TRUE(Write(pack, "kept", Text(100, 'k')));
    }
    {
        CPackFile pack;
        ASSERT_TRUE(pack.Open(Path()));
        // grown has one unit of 512, so 1500 bytes need 988 more, taken as a record of 1024 after
        // kept's block. The data then ends at 2048, with kept's unit between the two records of
        // grown.
        ASSERT_TRUE(Write(pack, "grown", Text(1500, 'h')));  // a chain of two records
        ASSERT_TRUE(Write(pack, "kept", Text(100, 'k')));
    }
    // Opened afresh, so that the writes of the run before no longer list either entry; then kept
    // alone is asked for.
    CPackFile pack;
    ASSERT_TRUE(pack.Open(Path()));
    uint8_t digest[16];
    Md5(Text(100, 'k'), digest);
    EXPECT_TRUE(pack.IsEntryCurrent("kept", digest));
    ASSERT_TRUE(pack.Finish());
    // Freeing just the first record of grown would leave the 1024 bytes of the second and an end
    // of 1536.
    EXPECT_EQ(pack.GetDataEnd(), 512u);
    pack.Close();
    const PackContent content = ReadWithEngine(Path());
    ASSERT_TRUE(content.m_bValid);
    EXPECT_EQ(content.m_mapEntries.size(), 1u);
    EXPECT_EQ(content.m_mapEntries.at("kept"), Text(100, 'k'));
}

// A write that stops half-way (here: the file may not grow past a limit) never leaves a pack
// that opens with an entry whose stored digest does not match its data; retried once the
// limit is lifted, it completes the same entry (no second entry of that name).
TEST_F(PackFileTest, AnInterruptedWriteNeverLeavesAWrongEntryAndARetryCompletesIt) {
    struct Case {
        const char* label;
        std::string name;
        size_t size;
        size_t entries;
    };
    const Case cases[] = {{"add", "new.bin", 5000, 3}, {"extend", "a.txt", 6000, 2}};
    for (const Case& c : cases) {
        // Both cases need 5120 more bytes of data: 5000 rounded up, or 6000 less the 1024 that
        // a.txt has. Allowances up to 2000 therefore stop the write at different points, while
        // 5200 leaves room for the data and little more.
        for (uint64_t allowance : {0u, 4u, 60u, 600u, 2000u, 5200u}) {
            SCOPED_TRACE(std::string(c.label) + " " + std::to_string(allowance));
            {
                CPackFile pack;
                ASSERT_TRUE(pack.Create(Path()));
                ASSERT_TRUE(Write(pack, "a.txt", Text(900, 'a')));
                ASSERT_TRUE(Write(pack, "dir/b.txt", Text(100, 'b')));
            }
            const uint64_t size = std::filesystem::file_size(Path());
            // One byte on up says that the first write is over; the child then waits on down, so
            // the parent examines the file just as that write left it.
            int up[2], down[2];  // child to parent, parent to child
            ASSERT_EQ(::pipe(up), 0);
            ASSERT_EQ(::pipe(down), 0);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(up[0]);
                ::close(down[1]);
                ::signal(SIGXFSZ, SIG_IGN);
                // The soft limit alone is lowered; the hard one stays unlimited, so the child can
                // lift it again. With SIGXFSZ ignored, a write past the limit fails with an error
                // instead of killing the child.
                rlimit limit{rlim_t(size + allowance), RLIM_INFINITY};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                CPackFile pack;
                if (!pack.Open(Path())) ::_exit(3);
                char outcome = Write(pack, c.name, Text(c.size, 'n')) ? 'w' : 'f';
                // What a crash at this point would leave: checked by the parent.
                (void)!::write(up[1], &outcome, 1);
                char go = 0;
                (void)!::read(down[0], &go, 1);
                limit.rlim_cur = RLIM_INFINITY;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                // A first write that got through is fine too. A failed one is repeated on the same
                // open pack, which must cope with what it left half done. _exit runs no
                // destructors, so the finished entry must have reached the file without the pack
                // being closed.
                if (outcome == 'f' && !Write(pack, c.name, Text(c.size, 'n'))) ::_exit(1);
                ::_exit(0);
            }
            // Lets the child go on and reaps it however the checks below end.
            struct Reaper {
                pid_t pid;
                int go;
                int status = 0;
                // Closing the pipe ends the child's read, so it has to come before waitpid, or
                // both processes would wait for each other. Setting both members to -1 makes the
                // destructor's second call harmless, and the test on pid keeps a failed fork's -1
                // from reaching waitpid, where it would mean any child.
                int Finish() {
                    if (go >= 0) ::close(go);
                    go = -1;
                    if (pid > 0) ::waitpid(pid, &status, 0);
                    pid = -1;
                    return status;
                }
                ~Reaper() { Finish(); }
            } reaper{pid, down[1]};
            ::close(up[1]);
            ::close(down[0]);
            char outcome = 0;
            // If the child ended early, read returns 0 and the test fails here instead of hanging.
            // That needs the parent's own copy of up[1] closed first.
            ASSERT_EQ(::read(up[0], &outcome, 1), 1);
            ::close(up[0]);
            CPackFile check;
            if (check.Open(Path())) {  // else no pack at all: the updater rebuilds it whole
                check.Close();
                OrvoPacket pack{OrvoString(Path().c_str())};
                ASSERT_TRUE(pack.IsValid());
                OrvoPackFindData data;
                OrvoHandle* find = pack.FindFirst(data, "*");
                for (bool more = find != nullptr; more; more = pack.FindNext(find, data)) {
                    OrvoPackStream stream(data, false);
                    std::string bytes(stream.Size(), '\0');
                    if (!bytes.empty()) stream.Read(bytes.data(), unsigned(bytes.size()));
                    uint8_t digest[16], zero[16] = {};
                    Md5(bytes, digest);
                    // Either the digest of its data or the zero digest of unfinished data.
                    EXPECT_TRUE(std::memcmp(digest, data.m_Entry.m_Digest, 16) == 0 ||
                                std::memcmp(zero, data.m_Entry.m_Digest, 16) == 0)
                        << data.m_strEntryName.c_str();
                }
                if (find != nullptr) pack.FindClose(find);
            }
            const int status = reaper.Finish();
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0);
            const PackContent content = ReadWithEngine(Path());
            ASSERT_TRUE(content.m_bValid);
            EXPECT_TRUE(content.m_bDigestsMatch);
            EXPECT_EQ(content.m_mapEntries.size(), c.entries);
            EXPECT_EQ(content.m_mapEntries.at(c.name), Text(c.size, 'n'));
            CPackFile reopened;
            ASSERT_TRUE(reopened.Open(Path()));
            // Counts the entries of the table itself, as the map above would merge a second entry
            // of the same name.
            EXPECT_EQ(reopened.GetEntryCount(), c.entries);
        }
    }
}

// Damage of each kind is refused at opening, so the writer never writes through it.
// The console hears nothing of a pack's entries, unless the pack is asked to be verbose: then
// each add, update, extension and removal is named.
TEST_F(PackFileTest, EntriesAreNamedOnTheConsoleOnlyWhenVerbose) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        // Made anew for each round, so the verbose round does not see texts of the quiet one.
        platform::ReportCapture reports;
        CPackFile pack;
        ASSERT_TRUE(pack.Create(Path()));
        pack.SetVerbose(verbose);
        ASSERT_TRUE(Write(pack, "a/kept.txt", "kept"));
        ASSERT_TRUE(Write(pack, "gone.txt", "gone"));
        pack.Close();
        ASSERT_TRUE(pack.Open(Path()));
        pack.SetVerbose(verbose);
        // Ten bytes fit the unit already allocated, so this is an update; the 600 bytes for
        // gone.txt further down do not fit, which makes that an extension.
        ASSERT_TRUE(Write(pack, "a/kept.txt", "kept again"));
        uint8_t digest[16];
        Md5("x", digest);
        pack.IsEntryCurrent("gone.txt", digest);
        ASSERT_TRUE(Write(pack, "gone.txt", Text(600, 'g')));
        ASSERT_TRUE(Write(pack, "new.txt", "new"));
        pack.Close();
        ASSERT_TRUE(pack.Open(Path()));
        pack.SetVerbose(verbose);
        // The digest does not fit this entry, yet it survives Finish: being asked for lists an
        // entry, not a match. gone.txt and new.txt are not asked for in this run and are removed.
        pack.IsEntryCurrent("a/kept.txt", digest);
        ASSERT_TRUE(pack.Finish());
        pack.Close();
        const std::vector<std::string> named =
            verbose ? std::vector<std::string>{"Add file 'a/kept.txt'\n",    "Add file 'gone.txt'\n",
                                               "Update file 'a/kept.txt'\n", "Append file 'gone.txt'\n",
                                               "Add file 'new.txt'\n",       "Remove file 'gone.txt'\n",
                                               "Remove file 'new.txt'\n"}
                    : std::vector<std::string>{};
        EXPECT_EQ(reports.ConsoleTexts(), named);
        EXPECT_TRUE(reports.DebugTexts().empty());
    }
}

// Another writer may leave blocks that no entry uses (the later blocks of an entry it removed)
// and entries of no blocks at all: such a pack is no damaged one. It is finished around those
// blocks, and an empty entry grows a chain of its own.
TEST_F(PackFileTest, BlocksNoEntryUsesAndEntriesWithoutBlocksAreWrittenAround) {
    {
        CPackFile pack;
        ASSERT_TRUE(pack.Create(Path()));
        ASSERT_TRUE(Write(pack, "gone.txt", Text(700, 'g')));
        ASSERT_TRUE(Write(pack, "empty.txt", ""));
        ASSERT_TRUE(Write(pack, "kept.txt", Text(300, 'k')));
        ASSERT_TRUE(Write(pack, "left.txt", Text(900, 'l')));
    }
    // Entries stand in the order they were written, so index 3 is left.txt and index 1 empty.txt.
    // An entry holds the index of its first block at +8 and its allocated size at +20. The unit
    // empty.txt had is thereby left to no entry as well.
    PackParts parts = PackParts::Of(m_dir.Read("data.ovp"));
    parts.DropEntry(3);                                  // left.txt's blocks stay, used by none
    Put32(parts.m_vecEntries[1], 8, PACK_END_OF_CHAIN);  // empty.txt has no block, nothing allocated
    Put32(parts.m_vecEntries[1], 20, 0);
    m_dir.Write("data.ovp", parts.Pack());

    CPackFile pack;
    ASSERT_TRUE(pack.Open(Path())) << pack.GetDamage();
    uint8_t digest[16];
    Md5(Text(300, 'k'), digest);
    EXPECT_TRUE(pack.IsEntryCurrent("kept.txt", digest));
    // With nothing allocated, the whole 600 bytes need new room, two units. The write also lists
    // empty.txt for Finish, so it need not be asked for.
    ASSERT_TRUE(Write(pack, "empty.txt", Text(600, 'e')));
    ASSERT_TRUE(pack.Finish());  // gone.txt goes, the rest moves down into its place
    pack.Close();
    const PackContent content = ReadWithEngine(Path());
    ASSERT_TRUE(content.m_bValid);
    EXPECT_TRUE(content.m_bDigestsMatch);
    EXPECT_EQ(content.m_mapEntries, (std::map<std::string, std::string>{{"empty.txt", Text(600, 'e')},
                                                                        {"kept.txt", Text(300, 'k')}}));
    // Opening checks the tables, so this shows that Finish left the blocks and chains consistent.
    ASSERT_TRUE(pack.Open(Path())) << pack.GetDamage();
}

TEST_F(PackFileTest, DamagedPacksAreRefused) {
    std::string good;
    {
        CPackFile pack;
        ASSERT_TRUE(pack.Create(Path()));
        ASSERT_TRUE(Write(pack, "a/b.txt", Text(700, 'a')));
        ASSERT_TRUE(Write(pack, "c.txt", Text(10, 'c')));
    }
    good = m_dir.Read("data.ovp");
    const size_t t = good.size() - 52;
    // a/b.txt has block 0, 1024 bytes at offset 0, and c.txt block 1, 512 bytes at 1024. So dir +
    // 8 is the first entry's block index, dir + 52 + 8 the second's, blocks + 8 the link of block
    // 0 and blocks + 12 the offset of block 1; 512 there puts block 1 inside block 0.
    const uint32_t dir = Get32(good, t + 12), blocks = Get32(good, t + 20);
    struct Case {
        const char* label;
        // True where the trailer passes and the tables are at fault, so GetDamage must have a
        // text. False where the file is not taken for a pack at all: Open still fails, but
        // GetDamage stays empty.
        bool damaged;
        std::function<void(std::string&)> damage;
    };
    // c.txt's block left to no entry, and then changed.
    auto strayBlock = [](std::function<void(PackParts::Block&)> change) {
        // change is captured by copy, as the returned function runs after strayBlock has ended.
        // The table has two blocks and the data area 1536 bytes, so a link to 90 and an offset of
        // 4096 both lie outside.
        return [change](std::string& s) {
            PackParts parts = PackParts::Of(s);
            parts.DropEntry(1);
            change(parts.m_vecBlocks[1]);
            s = parts.Pack();
        };
    };
    // Those that pass the pack test (a right trailer) are damaged rather than half-written.
    const Case cases[] = {
        {"short file", false, [](std::string& s) { s = s.substr(0, 40); }},
        {"bad magic", false, [&](std::string& s) { s[t] = 'X'; }},
        {"field +4 set", false, [&](std::string& s) { Put32(s, t + 4, 1); }},
        {"size field lies", false, [&](std::string& s) { Put32(s, t + 8, uint32_t(s.size() + 512)); }},
        {"appended bytes", false, [](std::string& s) { s += "junk"; }},
        {"directory past the end", true, [&](std::string& s) { Put32(s, t + 16, 0x10000000); }},
        {"block index out of range", true, [&](std::string& s) { Put32(s, dir + 8, 99); }},
        {"name offset out of range", true, [&](std::string& s) { Put32(s, dir + 28, 0x7FFFFFFF); }},
        {"block past the data area", true, [&](std::string& s) { Put32(s, blocks + 0, 0x100000); }},
        {"cyclic chain", true, [&](std::string& s) { Put32(s, blocks + 8, 0); }},
        {"shared block", true, [&](std::string& s) { Put32(s, dir + 52 + 8, 0); }},
        // The second entry's block moved into the first's: writing either would change the other.
        {"overlapping blocks", true, [&](std::string& s) { Put32(s, blocks + 12, 512); }},
        // Finishing moves every block that holds data, whether an entry uses it or not.
        {"a block no entry uses links past the table", true,
         strayBlock([](PackParts::Block& b) { b.next = 90; })},
        {"a block no entry uses lies past the data area", true,
         strayBlock([](PackParts::Block& b) { b.offset = 4096; })},
        {"a block no entry uses overlaps an entry's", true,
         strayBlock([](PackParts::Block& b) { b.offset = 0; })},
    };
    for (const Case& c : cases) {
        // Each case starts from the undamaged bytes, so the damages do not add up.
        std::string bytes = good;
        c.damage(bytes);
        m_dir.Write("data.ovp", bytes);
        CPackFile pack;
        EXPECT_FALSE(pack.Open(Path())) << c.label;
        EXPECT_NE(pack.GetLastError(), 0) << c.label;
        EXPECT_EQ(!pack.GetDamage().empty(), c.damaged) << c.label << ": " << pack.GetDamage();
        // Closed before the comparison, so that anything written on closing would show as well.
        pack.Close();
        EXPECT_EQ(m_dir.Read("data.ovp"), bytes) << c.label << ": a refused pack is left as it was";
    }
    CPackFile missing;
    EXPECT_FALSE(missing.Open(m_dir / "none.ovp"));
    EXPECT_EQ(missing.GetLastError(), ENOENT);
}

}  // namespace
