/*
 * Builds ".ovp" packs in a temporary folder and reads them back at three levels: as an archive
 * that lists and opens entries, as a verified stream built by hand, and as a packet searched by
 * pattern. Damage is made either by changing the builder's tables before Build or by overwriting
 * the finished bytes. A pack that cannot be used still gives an object, without entries, so the
 * tests look for the reason in the captured reports.
 */
#include <functional>

#include "Archive/OrvoFilePacket.h"
#include "Archive/OrvoPacket.h"
#include "ArchiveFixture.h"

namespace {

using orvotest::Bytes;
using orvotest::PackBuilder;
using orvotest::PutU32;
using orvotest::TextBytes;
using orvotest::ToBytes;

class OrvoPacketTest : public orvotest::ArchiveFixture {
protected:
    // Writes the pack with its extension but opens it without, since the archive is found by the
    // bare path. A sub folder is appended to that path and narrows the archive to it.
    OrvoArchive* OpenPack(const std::string& name, const Bytes& bytes, const std::string& subFolder = "") {
        m_dir.Write(name + ".ovp", bytes);
        return Archives().Open(At(name + (subFolder.empty() ? "" : "/" + subFolder)));
    }
};

TEST_F(OrvoPacketTest, EntryReadsAcrossItsBlocks) {
    PackBuilder pack;
    const Bytes data = TextBytes(700);
    pack.Add("big.bin", data);
    OrvoArchive* archive = OpenPack("p", pack.Build());
    OrvoDataStreamPtr stream = archive->Open("big.bin", 0);
    ASSERT_FALSE(stream.IsNull());
    EXPECT_EQ(stream->Size(), 700u);
    Bytes out(1000);
    // The request is cut to the 700 bytes of the entry; the buffer is shortened before the
    // comparison because its last 300 bytes hold no entry data.
    EXPECT_EQ(stream->Read(out.data(), 1000), 700u);
    out.resize(700);
    EXPECT_EQ(out, data);
    EXPECT_TRUE(stream->Eof());

    stream->Seek(600, 0);
    char ten[10];
    EXPECT_EQ(stream->Read(ten, 10), 10u);
    EXPECT_EQ(std::string(ten, 10), std::string(data.begin() + 600, data.begin() + 610));
    EXPECT_EQ(stream->Tell(), 610u);
    stream->Seek(-1, 2);
    EXPECT_EQ(stream->Skip(50), 1u);
    EXPECT_EQ(stream->Read(ten, 10), 0u);
}

TEST_F(OrvoPacketTest, ArchiveOverASubFolder) {
    PackBuilder pack;
    pack.Add("Models/Char/A.ovm", ToBytes("a"));
    pack.Add("models/b.ovm", ToBytes("b"));
    pack.Add("textures/b.dds", ToBytes("t"));
    // The 16 given here keeps the entry out of listings and lookups alike. The next one, a name
    // without a dot, is not listed either.
    pack.Add("models/hidden.ovm", ToBytes("h"), 512, 16);
    pack.Add("models/nodot", ToBytes("n"));
    m_dir.Write("data.ovp", pack.Build());
    OrvoArchive* archive = Archives().Open(At("data/models"));
    ASSERT_NE(archive, nullptr);
    // List gives bare lower-case names, ListFileInfo below gives paths from the root of the pack.
    // The entry under "textures" lies outside the opened folder.
    EXPECT_EQ(Sorted(archive->List(true)), std::vector<std::string>({"a.ovm", "b.ovm"}));
    EXPECT_EQ(Sorted(archive->List(false)), std::vector<std::string>({"b.ovm"}));
    EXPECT_EQ(Paths(archive->ListFileInfo(true)),
              std::vector<std::string>({"models/b.ovm", "models/char/a.ovm"}));
    // Lookups take the path from the root of the pack, "models/" included, while GetFolder leaves
    // that part out and keeps the closing slash: "char/".
    OrvoFileInfoPtr info = archive->GetFileInfo("models/char/a.ovm");
    ASSERT_FALSE(info.IsNull());
    EXPECT_STREQ(static_cast<const OrvoPackFileInfo*>(info.Get())->GetFolder().c_str(), "char/");
    EXPECT_STREQ(info->GetName().c_str(), "a.ovm");
    EXPECT_TRUE(archive->GetFileInfo("models/hidden.ovm").IsNull());
    EXPECT_EQ(Sorted(archive->Find("B.*", true)), std::vector<std::string>({"b.ovm"}));
    EXPECT_EQ(ReadAll(archive->Open(info, 0)), "a");
}

TEST_F(OrvoPacketTest, VerifiedStreamReportsADigestMismatch) {
    PackBuilder pack;
    pack.Add("a.bin", TextBytes(2000));
    pack.entries[0].digest[3] ^= 0xFF;
    OrvoArchive* archive = OpenPack("p", pack.Build());
    OrvoFileInfoPtr info = archive->GetFileInfo("a.bin");
    ASSERT_FALSE(info.IsNull());
    const OrvoPackFileInfo* entry = static_cast<const OrvoPackFileInfo*>(info.Get());
    OrvoPackFindData data;
    data.m_pFile = entry->GetFile();
    data.m_Entry = entry->GetEntry();
    // Cleared first, so the mismatch must come from the constructor below, which checks the digest
    // before any read is asked for.
    m_reports.Clear();
    OrvoPackStream stream(data, true);
    EXPECT_TRUE(m_reports.Contains("Md5 Vertify Failed"));
    // Computing the digest has to go through the data, so the position must be back at 0 for the
    // first reader.
    EXPECT_EQ(stream.Tell(), 0u);
    EXPECT_EQ(stream.Read(nullptr, 0), 0u);
}

// Damaged packs: each is reported on the debug output and opens as an archive without the
// damaged entries (or without any entry), never reading outside what the file holds.
TEST_F(OrvoPacketTest, DamagedPacksOpenEmptyOrWithoutTheDamagedEntries) {
    // Each case holds a function rather than ready bytes, so its pack is built when its turn
    // comes; listed names the entries that survive and report is a piece of the expected message.
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        std::vector<std::string> listed;
        const char* report;
    };
    // Damage goes to the second entry, so the first can show that it is not affected. The 1500
    // bytes give the second a chain of more than one block, which the cyclic case needs.
    auto twoEntries = [] {
        PackBuilder pack;
        pack.Add("good.txt", TextBytes(100));
        pack.Add("bad.txt", TextBytes(1500));
        return pack;
    };
    auto patchTrailer = [](size_t field, uint32_t value) {
        // Both values are captured by copy because this function runs after patchTrailer has
        // returned.
        return [field, value] {
            PackBuilder pack;
            pack.Add("good.txt", TextBytes(100));
            Bytes bytes = pack.Build();
            PutU32(bytes, pack.trailerAt + field, value);
            return bytes;
        };
    };
    const Case cases[] = {
        {"short file", [] { return ToBytes("OVP"); }, {}, "is not a ovp file"},
        {"wrong magic",
         [] {
             PackBuilder pack;
             pack.Add("a.txt", TextBytes(10));
             Bytes bytes = pack.Build();
             bytes[pack.trailerAt + 1] = 'X';
             return bytes;
         },
         {},
         "is not a ovp file"},
        {"directory past the end", patchTrailer(12, 0x7FFFFFF0u), {}, "directory past the end"},
        {"entry count past the end", patchTrailer(16, 0x10000000u), {}, "directory past the end"},
        {"block count past the end", patchTrailer(24, 0xFFFFFFFFu), {}, "block table past the end"},
        {"name table past the end", patchTrailer(48, 0x01000000u), {}, "name table past the end"},
        {"block index past the table",
         [&] {
             PackBuilder pack = twoEntries();
             pack.entries[1].firstBlock = 77;
             return pack.Build();
         },
         {"good.txt"},
         "block index past the block table"},
        {"cyclic chain",
         [&] {
             PackBuilder pack = twoEntries();
             // The second block leads back to the first, so a plain walk along next would never
             // reach 0xFFFFFFFF, the end mark.
             pack.blocks[pack.entries[1].firstBlock + 1].next = pack.entries[1].firstBlock;
             return pack.Build();
         },
         {"good.txt"},
         "cyclic block chain"},
        {"self loop",
         [&] {
             PackBuilder pack = twoEntries();
             pack.blocks[pack.entries[1].firstBlock].next = pack.entries[1].firstBlock;
             return pack.Build();
         },
         {"good.txt"},
         "cyclic block chain"},
        {"shared block",
         [&] {
             PackBuilder pack = twoEntries();
             // The block stays with the entry that comes first; the second claim on it is refused.
             pack.entries[1].firstBlock = pack.entries[0].firstBlock;
             return pack.Build();
         },
         {"good.txt"},
         "shared with another entry"},
        {"negative length",
         [&] {
             PackBuilder pack = twoEntries();
             // Taken as unsigned, -512 would be 4294966784, so the length has to be tested with
             // its sign.
             pack.blocks[pack.entries[1].firstBlock].length = -512;
             return pack.Build();
         },
         {"good.txt"},
         "negative length"},
        {"zero-length blocks cannot hold the size",
         [&] {
             PackBuilder pack = twoEntries();
             // No length is negative or past the file, but together the blocks hold 0 bytes
             // against a size of 1500.
             for (uint32_t b = pack.entries[1].firstBlock; b != 0xFFFFFFFFu; b = pack.blocks[b].next) {
                 pack.blocks[b].length = 0;
             }
             return pack.Build();
         },
         {"good.txt"},
         "size larger than its blocks"},
        {"size larger than the blocks",
         [&] {
             PackBuilder pack = twoEntries();
             pack.entries[1].size = 0x7FFFFFFF;
             return pack.Build();
         },
         {"good.txt"},
         "size larger than its blocks"},
        {"block past the end of the file",
         [&] {
             PackBuilder pack = twoEntries();
             // 0xFFFFFF00 plus 512 is 0x100 in 32 bits, which would look like a place inside the
             // file, so the end must be computed without wrapping.
             pack.blocks[pack.entries[1].firstBlock].offset = 0xFFFFFF00u;
             return pack.Build();
         },
         {"good.txt"},
         "past the end of the file"},
        {"name offset past the table",
         [&] {
             PackBuilder pack = twoEntries();
             pack.entries[1].pathOffset = 0x00FFFFFF;
             // Makes Build leave the offset set above in place.
             pack.entries[1].keepPathOffset = true;
             return pack.Build();
         },
         {"good.txt"},
         "outside the name table"},
        {"unterminated name",
         [&] {
             PackBuilder pack = twoEntries();
             pack.dropNameTerminator = true;
             return pack.Build();
         },
         {"good.txt"},
         "without its end"},
    };
    int index = 0;
    for (const Case& c : cases) {
        m_reports.Clear();
        // A new name per case is needed because a path asked for again gives the packet already
        // held, as the last test shows.
        OrvoArchive* archive = OpenPack("case" + std::to_string(index++), c.make());
        ASSERT_NE(archive, nullptr) << c.name;
        EXPECT_EQ(Sorted(archive->List(true)), c.listed) << c.name;
        EXPECT_TRUE(m_reports.Contains(c.report)) << c.name << ": " << m_reports.Text();
        for (const std::string& name : c.listed) {
            EXPECT_EQ(ReadAll(archive->Open(name.c_str(), 0)).size(), 100u) << c.name;
        }
    }
}

TEST_F(OrvoPacketTest, FindHandlesAndMissingPacks) {
    PackBuilder pack;
    pack.Add("a.txt", TextBytes(5));
    pack.Add("b.dat", TextBytes(5));
    m_dir.Write("p.ovp", pack.Build());
    OrvoPacket* packet = OrvoPacketManager::GetSingletonPtr()->GetPacket(At("p.ovp"));
    ASSERT_TRUE(packet->IsValid());
    OrvoPackFindData found;
    OrvoHandle* handle = packet->FindFirst(found, "*.TXT");
    ASSERT_NE(handle, nullptr);
    EXPECT_STREQ(found.m_strEntryName.c_str(), "a.txt");
    // The pattern "*.TXT" matched "a.txt" without regard to case. There is no second match, but
    // reaching the end does not close the handle; FindClose still has to.
    EXPECT_FALSE(packet->FindNext(handle, found));
    EXPECT_TRUE(packet->FindClose(handle));
    EXPECT_EQ(packet->FindFirst(found, "*.none"), nullptr);
    m_reports.Clear();
    EXPECT_FALSE(packet->FindClose(nullptr));
    EXPECT_TRUE(m_reports.Contains("Parameter hFind is Invalid Handle Value!"));
    OrvoHandle other(1234);
    EXPECT_FALSE(packet->FindClose(&other));
    EXPECT_TRUE(m_reports.Contains("Not a Packet FileFind Handle"));

    OrvoPacket* missing = OrvoPacketManager::GetSingletonPtr()->GetPacket(At("none.ovp"));
    EXPECT_FALSE(missing->IsValid());
    EXPECT_EQ(missing->GetEntryCount(), 0u);
    EXPECT_TRUE(m_reports.Contains("Failed To Load Packet File"));
    // A failed pack is remembered: asking again returns the same invalid object.
    EXPECT_EQ(OrvoPacketManager::GetSingletonPtr()->GetPacket(At("none.ovp")), missing);
}

}  // namespace
