/*
 * Runs zip files through the archive, the zip file and the entry stream, covering stored and
 * deflated data, empty entries, checkpoints, seeks and checksums. Damage goes into the builder
 * before Build when the headers should agree with it, or into the finished bytes when they should
 * not. Faults in the structure of the directory empty the listing, a fault in the local header or
 * offset of one entry removes that entry, and faulty compressed data shows while reading. Several
 * tests also require that nothing was reported.
 */
#include <functional>

#include "Archive/OrvoPacket.h"
#include "Archive/OrvoZipArchive.h"
#include "Archive/OrvoZipFile.h"
#include "Archive/OrvoZipStream.h"
#include "ArchiveFixture.h"

namespace {

using orvotest::Bytes;
using orvotest::NoiseBytes;
using orvotest::PackBuilder;
using orvotest::PutU16;
using orvotest::PutU32;
using orvotest::TextBytes;
using orvotest::ToBytes;
using orvotest::ZipBuilder;

class OrvoZipTest : public orvotest::ArchiveFixture {
protected:
    OrvoArchive* OpenZip(const std::string& name, const Bytes& bytes, const std::string& subFolder = "") {
        m_dir.Write(name + ".zip", bytes);
        return Archives().Open(At(name + (subFolder.empty() ? "" : "/" + subFolder)));
    }
    // Collects what the OrvoZipStream constructor needs, so that a test can build the stream
    // itself instead of going through Open. A path that is not found gives default data. The cast
    // inside is unchecked, so the archive must be a zip and not a pack.
    OrvoZipFindData Find(OrvoArchive* archive, const char* path) {
        OrvoFileInfoPtr info = archive->GetFileInfo(path);
        OrvoZipFindData data;
        if (info.IsNull()) return data;
        const OrvoZipFileInfo* entry = static_cast<const OrvoZipFileInfo*>(info.Get());
        data.m_pFile = entry->GetFile();
        data.m_Entry = entry->GetEntry();
        return data;
    }
};

// Packs and zips share one find: the same "not found" (null), the same end, and each refuses the
// other's handles, which stay usable by their own directory.
TEST_F(OrvoZipTest, PacksAndZipsFindAlikeAndRefuseEachOthersHandles) {
    ZipBuilder zip;
    // The number given to Add is the method of the zip format: 0 stores, 8 deflates.
    zip.Add("a.txt", ToBytes("a"), 0);
    zip.Add("b.dat", ToBytes("b"), 8);
    zip.Add("c.TXT", ToBytes("c"), 8);
    m_dir.Write("f.zip", zip.Build());
    m_dir.Write("junk.zip", ToBytes("no zip at all"));
    PackBuilder pack;
    pack.Add("a.txt", TextBytes(5));
    pack.Add("b.dat", TextBytes(5));
    pack.Add("c.TXT", TextBytes(5));
    m_dir.Write("f.ovp", pack.Build());
    OrvoZipFile* zipFile = OrvoZipFileManager::GetSingletonPtr()->GetZipFile(At("f.zip"));
    OrvoPacket* packet = OrvoPacketManager::GetSingletonPtr()->GetPacket(At("f.ovp"));
    ASSERT_TRUE(zipFile->IsValid());
    ASSERT_TRUE(packet->IsValid());
    // Both walk the same matches in order, then end.
    std::vector<std::string> zipNames, packNames;
    OrvoZipFindData zipFound;
    OrvoPackFindData packFound;
    OrvoHandle* zipFind = zipFile->FindFirst(zipFound, "*.txt");
    OrvoHandle* packFind = packet->FindFirst(packFound, "*.txt");
    ASSERT_NE(zipFind, nullptr);
    ASSERT_NE(packFind, nullptr);
    // FindFirst has already filled in the first match, so the body runs before FindNext is asked;
    // starting with FindNext would lose "a.txt".
    for (bool more = true; more; more = zipFile->FindNext(zipFind, zipFound))
        zipNames.push_back(zipFound.m_strEntryName.c_str());
    for (bool more = true; more; more = packet->FindNext(packFind, packFound))
        packNames.push_back(packFound.m_strEntryName.c_str());
    // Matching ignores case, but the name comes back as it was added, "c.TXT"; List on an archive
    // gives lower-case names instead.
    EXPECT_EQ(zipNames, (std::vector<std::string>{"a.txt", "c.TXT"}));
    EXPECT_EQ(packNames, zipNames);
    EXPECT_FALSE(zipFile->FindNext(zipFind, zipFound));  // the end stays the end
    // Each refuses the other's handle, naming its own kind, and the handle lives on.
    m_reports.Clear();
    // A refused close must not free the handle, because its own directory still closes it below.
    EXPECT_FALSE(zipFile->FindClose(packFind));
    EXPECT_TRUE(m_reports.Contains("Not a Zip FileFind Handle"));
    EXPECT_FALSE(packet->FindNext(zipFind, packFound));
    EXPECT_TRUE(m_reports.Contains("Not a Packet FileFind Handle"));
    EXPECT_TRUE(zipFile->FindClose(zipFind));
    EXPECT_TRUE(packet->FindClose(packFind));
    // Nothing found is null for both, also for a file that is no zip.
    EXPECT_EQ(zipFile->FindFirst(zipFound, "*.none"), nullptr);
    EXPECT_EQ(packet->FindFirst(packFound, "*.none"), nullptr);
    OrvoZipFile* junk = OrvoZipFileManager::GetSingletonPtr()->GetZipFile(At("junk.zip"));
    EXPECT_FALSE(junk->IsValid());
    EXPECT_EQ(junk->FindFirst(zipFound, "*"), nullptr);
    m_reports.Clear();
    EXPECT_FALSE(zipFile->FindNext(nullptr, zipFound));
    EXPECT_FALSE(zipFile->FindClose(ORVO_INVALID_HANDLE_VALUE));
    EXPECT_TRUE(m_reports.Contains("Parameter hFind is Invalid Handle Value!"));
}

TEST_F(OrvoZipTest, StoredAndDeflatedEntriesReadBack) {
    ZipBuilder zip;
    const Bytes text = TextBytes(5000);
    zip.Add("stored.txt", ToBytes("stored bytes"), 0);
    zip.Add("Deflated.TXT", text, 8);
    zip.Add("dir/inner.bin", NoiseBytes(3000, 1), 8);
    OrvoArchive* archive = OpenZip("z", zip.Build());
    ASSERT_NE(archive, nullptr);
    EXPECT_STREQ(archive->GetType().c_str(), "Zip");
    EXPECT_EQ(Sorted(archive->List(true)),
              std::vector<std::string>({"deflated.txt", "inner.bin", "stored.txt"}));
    EXPECT_EQ(ReadAll(archive->Open("stored.txt", 0)), "stored bytes");
    EXPECT_EQ(ReadAll(archive->Open("deflated.txt", 0)), std::string(text.begin(), text.end()));
    OrvoDataStreamPtr whole = archive->Open("dir/inner.bin", 0xFFFFFFFFu);
    ASSERT_FALSE(whole.IsNull());
    EXPECT_TRUE(whole->IsReady());
    // The expected bytes are made a second time, which works because NoiseBytes gives the same
    // data for the same arguments.
    EXPECT_EQ(
        Bytes(static_cast<uint8_t*>(whole->Buffer()), static_cast<uint8_t*>(whole->Buffer()) + whole->Size()),
        NoiseBytes(3000, 1));
    EXPECT_TRUE(m_reports.Text().empty()) << m_reports.Text();
    m_reports.Clear();
    // Flag 1 asks for writing, which a zip refuses with null rather than with a stream that is not
    // ready.
    EXPECT_TRUE(archive->Open("stored.txt", 1).IsNull());
    EXPECT_TRUE(m_reports.Contains("Zip File Can't Be Written!"));
}

// zlib (like Python's zipfile) deflates an empty file into 2 bytes: the entry loads whole as
// empty, as a stored empty entry does, and reads as empty.
TEST_F(OrvoZipTest, EmptyEntriesLoadWholeAsEmpty) {
    ZipBuilder zip;
    zip.Add("deflated.txt", Bytes(), 8);
    zip.Add("stored.txt", Bytes(), 0);
    // Guards the premise: if the builder wrote no compressed bytes, the case of data behind a size
    // of 0 would go untested.
    ASSERT_EQ(zip.entries[0].compressedSize, 2u);
    OrvoArchive* archive = OpenZip("empty", zip.Build());
    ASSERT_NE(archive, nullptr);
    for (const char* name : {"deflated.txt", "stored.txt"}) {
        OrvoDataStreamPtr whole = archive->Open(name, 0xFFFFFFFFu);
        ASSERT_FALSE(whole.IsNull()) << name;
        // A failed load also has size 0, so IsReady is what tells an empty entry from it.
        EXPECT_TRUE(whole->IsReady()) << name;
        EXPECT_EQ(whole->Size(), 0u) << name;
        EXPECT_EQ(ReadAll(archive->Open(name, 0)), "") << name;
    }
    EXPECT_TRUE(m_reports.Text().empty()) << m_reports.Text();
}

TEST_F(OrvoZipTest, SubFolderArchiveAndDataDescriptors) {
    ZipBuilder zip;
    // The last argument adds a data descriptor, which in the zip format puts the sizes after the
    // data instead of in the local header.
    zip.Add("models/a.ovm", ToBytes("model a"), 8, true);
    zip.Add("models/char/b.ovm", ToBytes("model b"), 0, true);
    zip.Add("textures/t.dds", ToBytes("texture"));
    OrvoArchive* archive = OpenZip("data", zip.Build(), "models");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(Paths(archive->ListFileInfo(true)),
              std::vector<std::string>({"models/a.ovm", "models/char/b.ovm"}));
    EXPECT_EQ(Sorted(archive->List(false)), std::vector<std::string>({"a.ovm"}));
    // Sizes of entries with a data descriptor come from the central directory.
    EXPECT_EQ(ReadAll(archive->Open("models/a.ovm", 0)), "model a");
    EXPECT_EQ(ReadAll(archive->Open("models/char/b.ovm", 0xFFFFFFFFu)), "model b");
}

TEST_F(OrvoZipTest, EmptyZipAndLongCommentAndMissingFile) {
    // With no entries the file is just the end record, 22 bytes in the zip format; that counts as
    // a valid zip and gives no report.
    OrvoArchive* empty = OpenZip("empty", ZipBuilder().Build());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->List(true)->empty());
    EXPECT_EQ(m_reports.Text(), "");

    ZipBuilder commented;
    commented.Add("a.txt", ToBytes("a"));
    // The end record now starts 1122 bytes before the end of the file (22 + 1100). Such a zip is
    // reported as no zip and opens without entries.
    commented.comment = std::string(1100, 'c');
    OrvoArchive* archive = OpenZip("commented", commented.Build());
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->List(true)->empty());
    EXPECT_TRUE(m_reports.Contains("is not a zip file or error format!"));

    OrvoZipFile* missing = OrvoZipFileManager::GetSingletonPtr()->GetZipFile(At("none.zip"));
    EXPECT_FALSE(missing->IsValid());
    EXPECT_TRUE(m_reports.Contains("Failed To Load Zip File"));
}

TEST_F(OrvoZipTest, AtMostFiveZipFilesStayOpen) {
    ZipBuilder zip;
    zip.Add("a.txt", ToBytes("a"));
    const Bytes bytes = zip.Build();
    OrvoZipFileManager& manager = *OrvoZipFileManager::GetSingletonPtr();
    for (int i = 0; i < 6; ++i) m_dir.Write("z" + std::to_string(i) + ".zip", bytes);
    for (int i = 0; i < 5; ++i) manager.GetZipFile(At("z" + std::to_string(i) + ".zip"));
    // From oldest to newest the order is now z1, z2, z3, z4, z0. Opening z5 therefore closes z1,
    // and asking for z1 again below closes z2.
    manager.GetZipFile(At("z0.zip"));  // z0 becomes the most recently used
    EXPECT_EQ(manager.GetOpenCount(), 5);
    manager.GetZipFile(At("z5.zip"));
    EXPECT_EQ(manager.GetOpenCount(), 5);
    EXPECT_FALSE(manager.IsOpen(At("z1.zip")));
    EXPECT_TRUE(manager.IsOpen(At("z0.zip")));
    OrvoZipFile* again = manager.GetZipFile(At("z1.zip"));
    EXPECT_TRUE(again->IsValid());
    EXPECT_EQ(again->GetEntryCount(), 1u);
    EXPECT_FALSE(manager.IsOpen(At("z2.zip")));
}

TEST_F(OrvoZipTest, StreamSavesCheckpointsAndSeeksBack) {
    const Bytes data = NoiseBytes(3 * 1024 * 1024, 7);
    ZipBuilder zip;
    zip.Add("big.bin", data, 8);
    OrvoArchive* archive = OpenZip("big", zip.Build());
    OrvoZipStream stream(Find(archive, "big.bin"));
    EXPECT_EQ(stream.GetSpacing(), 0x100000u);
    // 3 MiB of data divided by a spacing of 0x100000, which is 1 MiB, gives the 3 checkpoints.
    EXPECT_EQ(stream.GetCheckpointCount(), 3u);
    EXPECT_EQ(stream.GetChunk(), 0x40000u);

    // Deflate data cannot be entered at an arbitrary place, so reaching 2.5 MiB means inflating
    // past the 1 MiB and 2 MiB marks; checkpoints 1 and 2 are filled in on the way.
    const unsigned int at = 2 * 1024 * 1024 + 512 * 1024;
    stream.Seek(int(at), 0);
    Bytes out(4096);
    EXPECT_EQ(stream.Read(out.data(), 4096), 4096u);
    EXPECT_EQ(out, Bytes(data.begin() + at, data.begin() + at + 4096));
    EXPECT_TRUE(stream.HasCheckpoint(1));
    EXPECT_TRUE(stream.HasCheckpoint(2));
    EXPECT_LT(stream.GetCheckpointOffset(1), stream.GetCheckpointOffset(2));

    // 1200 KiB lies before the current position and a little past the 1 MiB mark, so the stream
    // can go on from checkpoint 1 instead of from the start.
    const unsigned int back = 1200 * 1024;
    stream.Seek(int(back), 0);
    EXPECT_EQ(stream.Read(out.data(), 4096), 4096u);
    EXPECT_EQ(out, Bytes(data.begin() + back, data.begin() + back + 4096));

    stream.Seek(0, 0);
    char ten[10];
    EXPECT_EQ(stream.Read(ten, 10), 10u);
    EXPECT_EQ(Bytes(ten, ten + 10), Bytes(data.begin(), data.begin() + 10));
    stream.Seek(int(data.size()) + 100, 0);
    EXPECT_TRUE(stream.Eof());
    EXPECT_EQ(stream.Read(ten, 10), 0u);
    stream.Seek(5, 3);
    EXPECT_TRUE(m_reports.Contains("Unrecognized origin value"));
    // Reports are not cleared in this test, so this covers the seeks and reads above as well.
    EXPECT_FALSE(m_reports.Contains("Unzip Error!"));
}

TEST_F(OrvoZipTest, SequentialSmallReadsMatchAndCheckTheCrc) {
    const Bytes data = TextBytes(600 * 1024);
    ZipBuilder zip;
    zip.Add("t.txt", data, 8);
    zip.Add("s.txt", data, 0);
    OrvoArchive* archive = OpenZip("seq", zip.Build());
    for (const char* name : {"t.txt", "s.txt"}) {
        OrvoDataStreamPtr stream = archive->Open(name, 0);
        Bytes all;
        // 614400 bytes in pieces of 1000 make 614 full reads and one of 400. Reading in order from
        // start to end lets the stream compare the checksum of the entry, and a mismatch would
        // show in IsDamaged.
        uint8_t piece[1000];
        unsigned int got;
        while ((got = stream->Read(piece, sizeof(piece))) > 0) all.insert(all.end(), piece, piece + got);
        EXPECT_EQ(all, data) << name;
        // The cast relies on Open with flag 0 giving an OrvoZipStream for stored and deflated
        // entries alike.
        EXPECT_FALSE(static_cast<OrvoZipStream*>(stream.Get())->IsDamaged()) << name;
    }
    EXPECT_EQ(m_reports.Text(), "");
}

TEST_F(OrvoZipTest, UnsupportedMethodReadsAsEmpty) {
    ZipBuilder zip;
    zip.Add("a.bz2", ToBytes("pretend"), 0);
    // Changed after Add, so the payload stays plain bytes under a method the stream does not
    // support (12 is bzip2 in the zip format).
    zip.entries[0].method = 12;
    OrvoArchive* archive = OpenZip("m", zip.Build());
    OrvoDataStreamPtr stream = archive->Open("a.bz2", 0);
    // An unsupported method still gives a stream, though an empty one, so a loop that reads it
    // ends at once.
    ASSERT_FALSE(stream.IsNull());
    EXPECT_TRUE(m_reports.Contains("UnSupport Compress Method!"));
    EXPECT_EQ(stream->Size(), 0u);
    EXPECT_EQ(ReadAll(stream), "");
    OrvoDataStreamPtr whole = archive->Open("a.bz2", 0xFFFFFFFFu);
    EXPECT_FALSE(whole->IsReady());
}

// Damaged zips: reported, never read past the data, reads always end.
TEST_F(OrvoZipTest, DamagedZips) {
    const Bytes text = TextBytes(20000);
    // The first entry stays undamaged and shows whether a fault costs one entry or the whole
    // listing.
    auto base = [&] {
        ZipBuilder zip;
        zip.Add("good.txt", ToBytes("good"), 0);
        zip.Add("bad.txt", text, 8);
        return zip;
    };
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        std::vector<std::string> listed;
        const char* report;
    };
    const Case cases[] = {
        {"truncated central directory",
         [&] {
             ZipBuilder zip = base();
             Bytes bytes = zip.Build();
             // Offset 12 in the end record is the size of the directory. Ten bytes less cuts the
             // last header short, and the whole listing is dropped, even "good.txt", whose own
             // header is complete.
             PutU32(bytes, zip.endAt + 12, uint32_t(zip.endAt - zip.directoryAt - 10));
             return bytes;
         },
         {},
         "Error Zip Central Directory Structure Header!"},
        {"entry count beyond the directory",
         [&] {
             ZipBuilder zip = base();
             Bytes bytes = zip.Build();
             // Offset 8 is the entry count: it claims 60000 headers where 2 exist, so the walk
             // must stop at the end of the directory.
             PutU16(bytes, zip.endAt + 8, 60000);
             return bytes;
         },
         {},
         "Error Zip Central Directory Structure Header!"},
        {"directory past its end record",
         [&] {
             ZipBuilder zip = base();
             Bytes bytes = zip.Build();
             PutU32(bytes, zip.endAt + 16, 0x7FFFFFFFu);
             return bytes;
         },
         {},
         "central directory lies past its end record"},
        {"bad header signature",
         [&] {
             ZipBuilder zip = base();
             Bytes bytes = zip.Build();
             bytes[zip.directoryAt] = 'X';
             return bytes;
         },
         {},
         "Error Zip Central Directory Structure Header!"},
        {"bad local header",
         [&] {
             ZipBuilder zip = base();
             Bytes bytes = zip.Build();
             bytes[zip.entries[1].localOffset] = 'X';
             return bytes;
         },
         {"good.txt"},
         "Unrecognized file header!"},
        {"local offset past the end",
         [&] {
             ZipBuilder zip = base();
             Bytes bytes = zip.Build();
             // The first central header takes 46 fixed bytes plus 8 for the name "good.txt"; 42
             // bytes into the second one is its local offset.
             PutU32(bytes, zip.directoryAt + 46 + 8 + 42, 0x7FFFFFF0u);
             return bytes;
         },
         {"good.txt"},
         "Unrecognized file header!"},
        {"compressed size past the end",
         [&] {
             ZipBuilder zip = base();
             Bytes bytes = zip.Build();
             // Offset 18 of the local header is the compressed size. The central directory keeps
             // the right value, so the report shows that the local one is used for an entry
             // without a data descriptor.
             PutU32(bytes, zip.entries[1].localOffset + 18, 0x7FFFFFF0u);
             return bytes;
         },
         {"good.txt"},
         "has data past the end of the file"},
        {"declared size far beyond the data",
         [&] {
             ZipBuilder zip = base();
             Bytes bytes = zip.Build();
             // Offset 22 is the uncompressed size. Deflate can grow data about 1032 times at most,
             // so even 20000 compressed bytes could give no more than some 20.6 million, far under
             // 0xFFFFFFF0.
             PutU32(bytes, zip.entries[1].localOffset + 22, 0xFFFFFFF0u);
             return bytes;
         },
         {"good.txt"},
         "declares a size its data cannot hold"},
    };
    int index = 0;
    for (const Case& c : cases) {
        m_reports.Clear();
        OrvoArchive* archive = OpenZip("case" + std::to_string(index++), c.make());
        ASSERT_NE(archive, nullptr) << c.name;
        EXPECT_EQ(Sorted(archive->List(true)), c.listed) << c.name;
        EXPECT_TRUE(m_reports.Contains(c.report)) << c.name << ": " << m_reports.Text();
    }
}

TEST_F(OrvoZipTest, CorruptOrShortDeflateDataEndsTheReads) {
    const Bytes text = TextBytes(200000);
    // The damage is done in the builder before Build, so the entry is still found and opened, and
    // the fault is met when its data is read.
    struct Case {
        const char* name;
        std::function<void(ZipBuilder&)> damage;
    };
    const Case cases[] = {
        {"garbage in the middle",
         [](ZipBuilder& zip) {
             Bytes& payload = zip.entries[0].payload;
             for (size_t i = payload.size() / 3; i < payload.size() / 3 + 64; ++i) payload[i] = 0xFF;
         }},
        {"deflate data cut short",
         [](ZipBuilder& zip) {
             zip.entries[0].payload.resize(zip.entries[0].payload.size() / 2);
             // The stated size must shrink with the payload; otherwise the header would disagree
             // with the data and the case would test that instead.
             zip.entries[0].compressedSize = uint32_t(zip.entries[0].payload.size());
         }},
        {"size larger than the data", [](ZipBuilder& zip) { zip.entries[0].uncompressedSize += 5000; }},
        {"wrong crc", [](ZipBuilder& zip) { zip.entries[0].crc ^= 1; }},
    };
    int index = 0;
    for (const Case& c : cases) {
        ZipBuilder zip;
        zip.Add("t.txt", text, 8);
        c.damage(zip);
        m_reports.Clear();
        OrvoArchive* archive = OpenZip("deflate" + std::to_string(index++), zip.Build());
        ASSERT_NE(archive, nullptr);
        OrvoDataStreamPtr stream = archive->Open("t.txt", 0);
        ASSERT_FALSE(stream.IsNull()) << c.name;
        const std::string got = ReadAll(stream);  // must end
        // 205000 is the largest size a case declares, the one with 5000 added, so a damaged stream
        // may not give more than its entry promises.
        EXPECT_LE(got.size(), text.size() + 5000) << c.name;
        // After damage the stream must count as ended, or a caller looping until Eof would not
        // stop.
        EXPECT_TRUE(stream->Eof()) << c.name;
        EXPECT_TRUE(static_cast<OrvoZipStream*>(stream.Get())->IsDamaged()) << c.name;
        EXPECT_FALSE(m_reports.Text().empty()) << c.name;
        // A whole-file load of a damaged entry never becomes ready.
        EXPECT_FALSE(archive->Open("t.txt", 0xFFFFFFFFu)->IsReady()) << c.name;
    }
}

}  // namespace
