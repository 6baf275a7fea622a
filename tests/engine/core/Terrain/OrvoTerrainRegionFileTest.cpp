// Region files: the writer's framing, a region saved and read back through real files byte for
// byte, what a file holds beyond the region kept across a save, and the reader's checks.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "Shader/OrvoTextureStage.h"
#include "Terrain/OrvoTerrainRegionFile.h"
#include "engine/core/Terrain/TerrainFixture.h"
#include "platform/ByteOrder.h"

namespace terraintest {
namespace {

using Image = OrvoTerrainRegionImage;
using OrvoTerrainRegionFile::Tag;

// Binary mode and the stream buffer iterators pass each byte through untouched, with no newline
// translation and no skipped whitespace. A file that cannot be opened gives an empty vector
// instead of an exception, so a missing file shows up in the callers' size and content checks.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of the given blocks after the header (and a MAIN block, unless `main` is false).
struct Block {
    const char* tag;
    std::vector<uint8_t> data;
};
// The header takes 16 bytes (magic, version, two zero words) and the MAIN block 24 (tag, byte
// count, 16 zeros), so with `main` left true the first given block has its tag at byte 40, its
// count at 44 and its data at 48. Tests that patch a built file rely on these offsets. With `main`
// false the given blocks start at byte 16.
std::vector<uint8_t> FileOf(const std::vector<Block>& blocks, bool main = true, uint32_t version = 1) {
    std::vector<uint8_t> out;
    platform::ByteWriter w(out);
    w.WriteU32(0x00475254u);
    w.WriteU32(version);
    w.WriteU32(0);
    w.WriteU32(0);
    if (main) {
        w.WriteU32(Tag("MAIN"));
        w.WriteU32(16);
        w.WriteZeros(16);
    }
    for (const Block& b : blocks) {
        // The first character goes into the lowest byte, so the little-endian word spells the tag
        // in reading order in the file. The inner uint8_t cast keeps a char with its top bit set
        // from being sign-extended over the other three.
        w.WriteU32(uint32_t(uint8_t(b.tag[0])) | uint32_t(uint8_t(b.tag[1])) << 8 |
                   uint32_t(uint8_t(b.tag[2])) << 16 | uint32_t(uint8_t(b.tag[3])) << 24);
        w.WriteU32(static_cast<uint32_t>(b.data.size()));
        w.WriteBytes(b.data.data(), b.data.size());
    }
    return out;
}
// Each value is cut to its low 16 bits, so a list may hold at most 0xFFFF per element without
// losing anything.
std::vector<uint8_t> U16(std::initializer_list<unsigned int> values) {
    std::vector<uint8_t> out;
    platform::ByteWriter w(out);
    for (unsigned int v : values) w.WriteU16(static_cast<uint16_t>(v));
    return out;
}
std::vector<uint8_t> U32(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> out;
    platform::ByteWriter w(out);
    for (uint32_t v : values) w.WriteU32(v);
    return out;
}
std::vector<uint8_t> Repeat(const std::vector<uint8_t>& item, size_t times) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < times; ++i) out.insert(out.end(), item.begin(), item.end());
    return out;
}

TEST(RegionFile, AnEmptyImageIsTheHeaderAndTheMainBlock) {
    std::vector<uint8_t> out;
    OrvoTerrainRegionFile::Write(Image(), out);
    // 16 header bytes, 8 for the MAIN tag and count, and 16 of MAIN data.
    ASSERT_EQ(out.size(), 40u);
    const uint8_t head[24] = {'T', 'R', 'G', 0, 1,   0,   0,   0,   0,  0, 0, 0,
                              0,   0,   0,   0, 'M', 'A', 'I', 'N', 16, 0, 0, 0};
    EXPECT_EQ(std::memcmp(out.data(), head, 24), 0);
    for (size_t i = 24; i < 40; ++i) EXPECT_EQ(out[i], 0) << i;

    Image points;
    points.controlPoints.assign(Image::CONTROL_POINTS, 0.5f);
    // `out` still holds the 40 bytes of the first write. The size expected next, 40 + 8 + 9604 =
    // 9652, holds only if Write replaces the buffer's content and does not append to it.
    OrvoTerrainRegionFile::Write(points, out);
    ASSERT_EQ(out.size(), 40u + 8u + 2401u * 4u) << "one block more";
    EXPECT_EQ(platform::LoadU32LE(&out[40]), Tag("TRCP"));
    EXPECT_EQ(platform::LoadU32LE(&out[44]), 2401u * 4u);
    Image back;
    std::string error;
    ASSERT_TRUE(OrvoTerrainRegionFile::Read(out.data(), out.size(), back, error)) << error;
    EXPECT_EQ(back.controlPoints, points.controlPoints);
}

TEST(RegionFile, TheReaderRefusesWhatDoesNotHold) {
    // A tile is five 16-bit values, the first of which is the index of its texture's name. 0xFFFF
    // there stands for no texture, so this tile is valid in files that have no name blocks, and
    // the tile set cases can fail on the set alone.
    const std::vector<uint8_t> tile = U16({0xFFFF, 0, 100, 0, 0});  // without a texture
    const std::vector<uint8_t> named = U16({0, 0, 100, 0, 0});
    const std::vector<uint8_t> names = {'g', '.', 't', 'e', 'x', 0};
    // A chunk record is 24 bytes and a file with chunks must hold 256 of them, so chunk n begins
    // at byte 24 * n. All zeros is a valid record, as the good file at the end of this test shows.
    std::vector<uint8_t> chunk(24, 0);
    const std::vector<uint8_t> chunks = Repeat(chunk, 256);
    // This file lists no tile sets, yet the expected message counts one: without a TRTI block,
    // index 0 is still valid and 1 is the first that is not.
    std::vector<uint8_t> badChunk = chunks;
    badChunk[24 * 7] = 1;  // tile set 1 of 1
    std::vector<uint8_t> wrongLiquid = chunks;
    wrongLiquid[24 * 9 + 4] = 2;  // liquid 2 of 1
    std::vector<uint8_t> nanPoint = Repeat(U32({0}), 2401);
    // 0x7FC00000 is a quiet NaN in single precision. Four bytes per point put point 100 at byte
    // 400, and the expected message names that index.
    platform::StoreU32LE(&nanPoint[4 * 100], 0x7FC00000u);
    // Each file breaks one rule, and `reason` is a part of the message expected for it. The sizes
    // are picked so that no earlier check answers first: 8 bytes of TRTX are whole 2-byte elements
    // but only 4 of them, not a multiple of 5, and 65 alpha maps come to 4,259,840 bytes, well
    // under the 8 MiB limit. The huge set holds nothing but its count of 66, so the count must be
    // judged before the entries are read.
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        const char* reason;
    } cases[] = {
        {"short", std::vector<uint8_t>(10, 0), "shorter than its 16-byte header"},
        {"magic",
         [] {
             std::vector<uint8_t> f = FileOf({});
             f[0] = 'X';
             return f;
         }(),
         "does not begin with"},
        {"version", FileOf({}, true, 2), "version 2 is not 1"},
        {"no main", FileOf({}, false), "no \"MAIN\" block"},
        {"main late", FileOf({{"TRCP", Repeat(U32({0}), 2401)}, {"MAIN", std::vector<uint8_t>(16)}}, false),
         "first block is not \"MAIN\""},
        {"short main", FileOf({{"MAIN", std::vector<uint8_t>(15)}}, false), "holds 15 bytes, not 16"},
        {"count past the end",
         [] {
             std::vector<uint8_t> f = FileOf({{"XTRA", std::vector<uint8_t>(8)}});
             // Byte 44 is the count of the XTRA block, after 16 header bytes, 24 of MAIN and the
             // 4-byte tag. It now claims one byte more than the 8 that follow.
             platform::StoreU32LE(&f[44], 9);
             return f;
         }(),
         "says 9 bytes but 8 are left"},
        {"cut header",
         [] {
             std::vector<uint8_t> f = FileOf({});
             // Six bytes are two short of a block's tag and count.
             f.insert(f.end(), {'T', 'R', 'C', 'P', 1, 0});
             return f;
         }(),
         "cut off at the end"},
        {"width", FileOf({{"TRTX", std::vector<uint8_t>(3)}}), "not a whole number of 2-byte elements"},
        {"twice", FileOf({{"TRCP", Repeat(U32({0}), 2401)}, {"TRCP", Repeat(U32({0}), 2401)}}),
         "comes twice"},
        {"points", FileOf({{"TRCP", Repeat(U32({0}), 2400)}}), "2400 control points, not 2401"},
        {"nan", FileOf({{"TRCP", nanPoint}}), "control point 100 is not a finite number"},
        {"offset", FileOf({{"SBUF", names}, {"SIDX", U32({6})}}), "begins at 6, past"},
        {"unterminated", FileOf({{"SBUF", {'a', 'b'}}, {"SIDX", U32({0})}}), "does not end inside"},
        {"long name",
         FileOf({{"SBUF",
                  [] {
                      // The closing zero matters: without it the name would run out of the buffer
                      // and be refused as unterminated, not as too long.
                      std::vector<uint8_t> n(300, 'a');
                      n.push_back(0);
                      return n;
                  }()},
                 {"SIDX", U32({0})}}),
         "longer than 255 bytes"},
        {"tile name", FileOf({{"SBUF", names}, {"SIDX", U32({0})}, {"TRTX", U16({1, 0, 100, 0, 0})}}),
         "tile 0 names name 1 of 1"},
        {"tiles", FileOf({{"TRTX", std::vector<uint8_t>(8)}}), "whole number of 5-element tiles"},
        {"set tile", FileOf({{"TRTX", tile}, {"TRTI", U16({2, 0, 1})}}), "tile set 0 names tile 1 of 1"},
        {"empty set", FileOf({{"TRTX", tile}, {"TRTI", U16({0})}}), "has 0 tiles"},
        {"cut set", FileOf({{"TRTX", tile}, {"TRTI", U16({3, 0, 0})}}),
         "cut off at the end of block \"TRTI\""},
        {"huge set", FileOf({{"TRTX", tile}, {"TRTI", U16({66})}}), "has 66 tiles"},
        {"alpha", FileOf({{"TRAL", std::vector<uint8_t>(65535)}}), "whole number of 65,536-byte alpha maps"},
        {"alpha maps", FileOf({{"TRAL", std::vector<uint8_t>(65 * 65536)}}), "more than 64 alpha maps"},
        {"chunks", FileOf({{"TRCK", std::vector<uint8_t>(24 * 255)}}), "255 chunks, not 256"},
        {"chunk set", FileOf({{"TRCK", badChunk}}), "chunk 7 uses tile set 1 of 1"},
        {"chunk liquid",
         FileOf({{"SBUF", names}, {"SIDX", U32({0})}, {"TRLS", U16({0})}, {"TRCK", wrongLiquid}}),
         "chunk 9 uses liquid 2 of 1"},
        {"liquid name", FileOf({{"TRLS", U16({0})}}), "liquid 0 names name 0 of 0"},
        {"large",
         [] {
             // The block's own 8-byte tag and count come on top of the 40 bytes already
             // subtracted, so the file is 8 bytes over 8 MiB.
             std::vector<uint8_t> f = FileOf({{"XTRA", std::vector<uint8_t>((8u << 20) - 40)}});
             return f;
         }(),
         "larger than 8 MiB"},
    };
    for (const auto& c : cases) {
        Image image;
        std::string error;
        EXPECT_FALSE(OrvoTerrainRegionFile::Read(c.file.data(), c.file.size(), image, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // A refused file leaves nothing behind in the image, even when valid blocks came before
        // the bad one. In the "twice" case the first TRCP holds a full set of 2401 points, and the
        // image must still have none.
        EXPECT_TRUE(image.controlPoints.empty() && image.kept.blocks.empty()) << c.what;
    }
    // The same pieces put right are read.
    Image image;
    std::string error;
    // TRTI {1, 0} is one set of one tile, tile 0, and both that tile and the liquid take name 0.
    // There is no TRCP block, so control points are optional.
    const std::vector<uint8_t> good = FileOf({{"SBUF", names},
                                              {"SIDX", U32({0})},
                                              {"TRTX", named},
                                              {"TRTI", U16({1, 0})},
                                              {"TRLS", U16({0})},
                                              {"TRCK", chunks},
                                              {"XTRA", {1, 2, 3}}});
    ASSERT_TRUE(OrvoTerrainRegionFile::Read(good.data(), good.size(), image, error)) << error;
    ASSERT_EQ(image.tiles.size(), 1u);
    EXPECT_EQ(image.tiles[0].strTexture, "g.tex");
    EXPECT_EQ(image.liquids, std::vector<std::string>{"g.tex"});
    // Only XTRA, a tag the reader does not decode, lands in `kept`. The other blocks turn into the
    // image's own fields.
    ASSERT_EQ(image.kept.blocks.size(), 1u);
    EXPECT_EQ(image.kept.blocks[0].data, (std::vector<uint8_t>{1, 2, 3}));
}

class RegionFiles : public TerrainFixture {
protected:
    // Region (128, 128) begins at world chunk 128 * 16 = 2048, so the liquid goes to its chunk (2,
    // 2). At 14 texels a chunk, the brush from (20, 20) to (47, 33) touches chunk columns 1 to 3
    // and rows 1 and 2. The weight 140 stays below 255 so that the ground remains under the red as
    // tile 0; a fully covering layer would leave a single tile.
    OrvoTerrainRegion* Paint(OrvoTerrainCore& core) {
        Generate(core, Hills(), 2048, 2063, 2048, 2063);
        OrvoTerrainMaterialDescription red;
        red.m_pTexture = Texture("red.tex", &m_RedLoader);
        red.m_nRotation = 30;
        const std::vector<unsigned char> half(14 * 14 * 4, 140);
        core.SpreadTile(red, 20, 20, 47, 33, half.data());
        OrvoShaderPtr water = Unlit("water");
        core.SetChunkLiquid(2050, 2050, water, 40.0f);
        return core.GetRegion(128, 128);
    }
    SolidLoader m_RedLoader{kRed};
};

TEST_F(RegionFiles, ARegionSavedAndReadBackIsTheSameByteForByte) {
    const std::string folderA = Group("A");
    OrvoTerrainCore& first = MakeTerrain("plains.ter", "A");
    OrvoTerrainRegion* region = Paint(first);
    region->Save();
    const std::vector<uint8_t> saved = Bytes(folderA + "/plains_128_128.rgn");
    // More than the header, MAIN and the control points alone could fill: the painted alpha has to
    // be in the file too.
    ASSERT_GT(saved.size(), 40u + 2401u * 4u + 65536u);

    // Another terrain reads the same file under its own name from another folder.
    m_dir.Write("B/hills_128_128.rgn", saved);
    Group("B");
    OrvoTerrain other;
    other.Create(OrvoString("hills.ter"), OrvoString("B"), 3, 32.0f, ground);
    OrvoTerrainCore& second = *other.GetCore();
    // GetRegion reads the file when it makes the region, so the copy had to be on disk before this
    // call. The name is built from the terrain's name and the region's column and row: "hills.ter"
    // leads to hills_128_128.rgn.
    OrvoTerrainRegion* copy = second.GetRegion(128, 128);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsReadFailed());
    EXPECT_EQ(copy->GetCPList(), region->GetCPList());
    ASSERT_EQ(copy->GetTileSets().size(), region->GetTileSets().size());
    // The two terrains own separate chunks, tile sets and liquids, so pointers are compared only
    // for being null and the rest by value.
    for (unsigned int i = 0; i < 256; ++i) {
        const OrvoTerrainChunk& a = region->GetChunkList()[i];
        const OrvoTerrainChunk& b = copy->GetChunkList()[i];
        ASSERT_EQ(a.m_pTileSet->GetNumTiles(), b.m_pTileSet->GetNumTiles()) << i;
        ASSERT_EQ(a.m_pLiquid != nullptr, b.m_pLiquid != nullptr) << i;
        ASSERT_EQ(a.m_Bounds, b.m_Bounds) << i;
    }
    EXPECT_EQ(copy->GetChunkList()[2 + 16 * 2].m_pLiquid->m_pShader->GetName(), OrvoString("water"));
    EXPECT_EQ(second.ComputeHeight(100, 200), first.ComputeHeight(100, 200));
    // Tile 0 of chunk (1, 1) is the ground, and the painted red lies above it as tile 1.
    const OrvoTerrainTile& painted = copy->GetChunkList()[1 + 16 * 1].m_pTileSet->m_listTiles[1];
    EXPECT_EQ(painted.m_pTexture->GetName(), OrvoString("red.tex"));
    EXPECT_EQ(painted.m_nRotation, 30);

    copy->Save();
    EXPECT_EQ(Bytes(m_dir / "B/hills_128_128.rgn"), saved);
    EXPECT_FALSE(m_reports.Contains("Region file")) << m_reports.Text();
}

TEST_F(RegionFiles, WhatTheFileHeldBeyondTheRegionIsWrittenBack) {
    // Built without MAIN so that the test can put its own between the header and these blocks.
    std::vector<uint8_t> file = FileOf({{"TROB", std::vector<uint8_t>(20, 7)}, {"XTRA", {9, 8, 7}}}, false);
    // A MAIN block and header fields of values of their own.
    std::vector<uint8_t> main(16);
    for (int i = 0; i < 16; ++i) main[i] = uint8_t(i + 1);
    std::vector<uint8_t> head(file.begin(), file.begin() + 16);
    // Byte 8 is the first of the two header words after magic and version; it comes back as
    // nReserved[0].
    platform::StoreU32LE(&head[8], 0xAABBCCDDu);
    std::vector<uint8_t> full = head;
    platform::ByteWriter w(full);
    w.WriteU32(Tag("MAIN"));
    w.WriteU32(16);
    w.WriteBytes(main.data(), 16);
    // With no MAIN in `file`, its blocks start right after the 16-byte header.
    full.insert(full.end(), file.begin() + 16, file.end());
    m_dir.Write("K/keep_128_128.rgn", full);
    Group("K");
    OrvoTerrainCore& core = MakeTerrain("keep.ter", "K");
    OrvoTerrainRegion* region = core.GetRegion(128, 128);
    ASSERT_FALSE(region->IsReadFailed());
    EXPECT_EQ(region->GetTileSets().size(), 1u) << "made as a new region makes it";
    region->Save();

    const std::vector<uint8_t> saved = Bytes(m_dir / "K/keep_128_128.rgn");
    Image image;
    std::string error;
    ASSERT_TRUE(OrvoTerrainRegionFile::Read(saved.data(), saved.size(), image, error)) << error;
    EXPECT_EQ(image.kept.nReserved[0], 0xAABBCCDDu);
    EXPECT_EQ(std::vector<uint8_t>(image.kept.main, image.kept.main + 16), main);
    ASSERT_EQ(image.kept.blocks.size(), 2u);
    EXPECT_EQ(image.kept.blocks[0].nTag, Tag("TROB"));
    EXPECT_EQ(image.kept.blocks[0].data, std::vector<uint8_t>(20, 7));
    EXPECT_EQ(image.kept.blocks[1].nTag, Tag("XTRA"));
    EXPECT_EQ(image.kept.blocks[1].data, (std::vector<uint8_t>{9, 8, 7}));
    // The file had neither control points nor tiles. Those in the saved file come from the region
    // itself: its flat 49 by 49 grid and its one ground tile.
    EXPECT_EQ(image.controlPoints.size(), 2401u);
    ASSERT_EQ(image.tiles.size(), 1u);
    EXPECT_EQ(image.tiles[0].strTexture, "ground.tex");
}

TEST_F(RegionFiles, AFileThatCannotBeReadIsReportedAndNotSavedOver) {
    // 100 bytes are 25 whole floats, so the element width is right and only the number of points
    // is wrong.
    std::vector<uint8_t> broken = FileOf({{"TRCP", std::vector<uint8_t>(100)}});
    m_dir.Write("C/broken_128_128.rgn", broken);
    Group("C");
    OrvoTerrainCore& core = MakeTerrain("broken.ter", "C");
    OrvoTerrainRegion* region = core.GetRegion(128, 128);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->IsReadFailed());
    EXPECT_TRUE(
        m_reports.Contains("Region file 'broken_128_128.rgn': block \"TRCP\" holds 25 control points"))
        << m_reports.Text();
    EXPECT_EQ(region->GetCPList().size(), 2401u) << "flat, as a new region";
    EXPECT_EQ(core.ComputeHeight(10, 10), 0.0f);
    region->Save();
    EXPECT_TRUE(m_reports.Contains("not saved over"));
    EXPECT_EQ(Bytes(m_dir / "C/broken_128_128.rgn"), broken);
    // Saved under another name it is written.
    region->SaveAs(OrvoString("mended_128_128.rgn"), OrvoString());
    const std::vector<uint8_t> mended = Bytes(m_dir / "C/mended_128_128.rgn");
    Image image;
    std::string error;
    EXPECT_TRUE(OrvoTerrainRegionFile::Read(mended.data(), mended.size(), image, error)) << error;
}

}  // namespace
}  // namespace terraintest
