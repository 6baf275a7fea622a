// The region file's reader and writer; the layout is described in OrvoTerrainRegionFile.h.

#include "Terrain/OrvoTerrainRegionFile.h"

#include <cmath>
#include <cstring>

#include "platform/ByteOrder.h"

namespace {

using Image = OrvoTerrainRegionImage;
using OrvoTerrainRegionFile::Tag;

// Stored low byte first, the value spells the file's first four bytes: 0x54 'T', 0x52 'R', 0x47
// 'G', then zero.
const uint32_t kMagic = 0x00475254u;

const uint32_t kMain = Tag("MAIN");
const uint32_t kNames = Tag("SBUF");
const uint32_t kNameIndex = Tag("SIDX");
const uint32_t kAlpha = Tag("TRAL");
const uint32_t kTiles = Tag("TRTX");
const uint32_t kTileSets = Tag("TRTI");
const uint32_t kControlPoints = Tag("TRCP");
const uint32_t kLiquids = Tag("TRLS");
const uint32_t kChunks = Tag("TRCK");

// The blocks in writing order with their element widths.
struct BlockKind {
    uint32_t tag;
    uint32_t width;
    bool used;  // read into the image; the others are kept as they are
};
// A row's position is the block's index in both Reader::m_Spans and the writer's block array, and
// the row order is the order on disk. "MAIN" has no row because it is read and written separately,
// ahead of these.
const BlockKind kBlocks[] = {
    {Tag("SBUF"), 1, true},  {Tag("SIDX"), 4, true},  {Tag("TRAL"), 1, true},   {Tag("TRTX"), 2, true},
    {Tag("TRTI"), 2, true},  {Tag("TRMT"), 4, false}, {Tag("TRCP"), 4, true},   {Tag("TRMD"), 2, false},
    {Tag("TRLS"), 2, true},  {Tag("TRLQ"), 2, false}, {Tag("TROB"), 20, false}, {Tag("TROI"), 2, false},
    {Tag("TRCK"), 24, true},
};
const size_t kBlockKinds = sizeof kBlocks / sizeof kBlocks[0];
const uint32_t kChunkRecord = 24;
const uint32_t kTileElements = 5;

// Gives -1 for a tag without a row. Frame and Write test for that; Reader::Get and the writer's
// block lambda use the result directly as an array index, so they may be given listed tags only.
int KindOf(uint32_t tag) {
    for (size_t i = 0; i < kBlockKinds; ++i)
        if (kBlocks[i].tag == tag) return static_cast<int>(i);
    return -1;
}

std::string TagText(uint32_t tag) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((tag >> (8 * i)) & 0xFF);
        // Bytes from 0x80 up become '?' whether char is signed (they are negative and fail the
        // first test) or unsigned (they fail the second).
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

// The bytes of one block, found while the blocks were framed.
struct Span {
    // Points into the buffer given to Run and owns nothing, so that buffer must outlive the
    // passes.
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // Tells a missing block from an empty one: a missing "TRCP" is accepted, while one of zero
    // bytes fails the 2,401-point check.
    bool present = false;
};

// Reads in two stages: Frame cuts the file into spans, then one pass per block kind checks its
// span and fills the image. Apart from "MAIN", blocks may come in any order in the file, since no
// pass runs before framing is complete.
class Reader {
public:
    Reader(Image& image, std::string& error) : m_Image(image), m_strError(error) {}

    bool Run(const uint8_t* data, size_t size) {
        if (data == nullptr || size < 16) return Fail("the file is shorter than its 16-byte header");
        // This bound also keeps every later block size and byte offset well inside 32 bits.
        if (size > Image::MAX_FILE_SIZE) return Fail("the file is larger than 8 MiB");
        platform::ByteReader in(data, size);
        if (in.ReadU32() != kMagic) return Fail("the file does not begin with \"TRG\" and a zero byte");
        const uint32_t version = in.ReadU32();
        if (version != Image::VERSION)
            return Fail("the file's version " + std::to_string(version) + " is not 1");
        m_Image.kept.nReserved[0] = in.ReadU32();
        m_Image.kept.nReserved[1] = in.ReadU32();
        // The order matters: Tiles and Liquids look up names, TileSets checks against the tiles
        // read, and Chunks checks against the tile sets and liquids. The first failing pass stops
        // the chain, so its message is the one reported.
        return Frame(in) && Names() && ControlPoints() && Alpha() && Tiles() && TileSets() && Liquids() &&
               Chunks();
    }

private:
    // Returns false every time, so a check can set the message and leave in one statement.
    bool Fail(const std::string& why) {
        m_strError = why;
        return false;
    }

    // Splits the file into blocks, checking each byte count against what is left.
    bool Frame(platform::ByteReader& in) {
        bool first = true;
        while (in.Remaining() > 0) {
            if (in.Remaining() < 8) return Fail("a block header is cut off at the end of the file");
            const uint32_t tag = in.ReadU32();
            const uint32_t count = in.ReadU32();
            // Must come before ReadSpan, because the count is taken straight from the file.
            if (count > in.Remaining())
                return Fail("block \"" + TagText(tag) + "\" says " + std::to_string(count) + " bytes but " +
                            std::to_string(in.Remaining()) + " are left");
            const uint8_t* bytes = in.ReadSpan(count);
            // One test covers both rules: it fails when the first block is something else and when
            // a later block is "MAIN" again.
            if (first != (tag == kMain))
                return Fail("the first block is not \"MAIN\" or \"MAIN\" comes twice");
            if (first) {
                if (count != 16)
                    return Fail("block \"MAIN\" holds " + std::to_string(count) + " bytes, not 16");
                std::memcpy(m_Image.kept.main, bytes, 16);
                first = false;
                // Without this, "MAIN" would go on to the unknown-tag branch and be kept a second
                // time.
                continue;
            }
            const int kind = KindOf(tag);
            if (kind < 0) {
                // Unknown blocks are copied whole, with no check of width or repetition, so
                // several with the same tag all survive.
                m_Image.kept.blocks.push_back(Image::Block{tag, std::vector<uint8_t>(bytes, bytes + count)});
                continue;
            }
            if (count % kBlocks[kind].width != 0)
                return Fail("block \"" + TagText(tag) + "\" holds " + std::to_string(count) +
                            " bytes, not a whole number of " + std::to_string(kBlocks[kind].width) +
                            "-byte elements");
            if (m_Spans[kind].present) return Fail("block \"" + TagText(tag) + "\" comes twice");
            // Blocks that no pass reads are recorded too, so that a repeated one is still caught
            // by the check above.
            m_Spans[kind] = Span{bytes, count, true};
            if (!kBlocks[kind].used)
                m_Image.kept.blocks.push_back(Image::Block{tag, std::vector<uint8_t>(bytes, bytes + count)});
        }
        // Reached by a file that consists of the 16-byte header alone.
        if (first) return Fail("the file has no \"MAIN\" block");
        return true;
    }

    // A block missing from the file gives a default span of size 0, which most passes simply treat
    // as no elements.
    const Span& Get(uint32_t tag) const { return m_Spans[KindOf(tag)]; }

    bool Names() {
        const Span& index = Get(kNameIndex);
        const Span& names = Get(kNames);
        const uint32_t count = index.size / 4;
        if (count > Image::MAX_ENTRIES) return Fail("more than 4,096 names");
        for (uint32_t i = 0; i < count; ++i) {
            // Each index entry is a byte offset into the name buffer, where the name runs up to a
            // zero byte. Entries may share an offset; each still takes its own place in the list,
            // since other blocks refer to names by position.
            const uint32_t offset = platform::LoadU32LE(index.data + 4 * i);
            // Also guarantees that the length passed to memchr below is at least 1 and does not
            // wrap around.
            if (offset >= names.size)
                return Fail("name " + std::to_string(i) + " begins at " + std::to_string(offset) +
                            ", past the name buffer's " + std::to_string(names.size) + " bytes");
            const void* end = std::memchr(names.data + offset, 0, names.size - offset);
            if (end == nullptr)
                return Fail("name " + std::to_string(i) + " does not end inside the name buffer");
            if (static_cast<const uint8_t*>(end) - (names.data + offset) > Image::MAX_NAME)
                return Fail("name " + std::to_string(i) + " is longer than 255 bytes");
            m_Image.kept.names.emplace_back(reinterpret_cast<const char*>(names.data + offset),
                                            static_cast<const uint8_t*>(end) - (names.data + offset));
        }
        return true;
    }

    // Looks up a name by its position in the index; what is the item that refers to it and opens
    // the error message.
    bool Name(uint32_t index, std::string& out, const char* what) {
        if (index >= m_Image.kept.names.size())
            return Fail(std::string(what) + " names name " + std::to_string(index) + " of " +
                        std::to_string(m_Image.kept.names.size()));
        out = m_Image.kept.names[index];
        return true;
    }

    bool ControlPoints() {
        const Span& span = Get(kControlPoints);
        if (!span.present) return true;
        // 49 x 49 points of 4 bytes make 9,604 bytes.
        if (span.size != 4u * Image::CONTROL_POINTS)
            return Fail("block \"TRCP\" holds " + std::to_string(span.size / 4) +
                        " control points, not 2401");
        m_Image.controlPoints.resize(Image::CONTROL_POINTS);
        for (uint32_t i = 0; i < Image::CONTROL_POINTS; ++i) {
            const float h = platform::FloatFromBits(platform::LoadU32LE(span.data + 4 * i));
            if (!std::isfinite(h))
                return Fail("control point " + std::to_string(i) + " is not a finite number");
            m_Image.controlPoints[i] = h;
        }
        return true;
    }

    bool Alpha() {
        const Span& span = Get(kAlpha);
        if (span.size % Image::ALPHA_MAP_BYTES != 0)
            return Fail("block \"TRAL\" is not a whole number of 65,536-byte alpha maps");
        // Layer 0 needs no alpha map, so 64 maps match the limit of 65 tiles in a set.
        if (span.size / Image::ALPHA_MAP_BYTES > Image::MAX_ALPHA_MAPS)
            return Fail("more than 64 alpha maps");
        m_Image.alpha.assign(span.data, span.data + span.size);
        return true;
    }

    bool Tiles() {
        const Span& span = Get(kTiles);
        const uint32_t elements = span.size / 2;
        if (elements % kTileElements != 0)
            return Fail("block \"TRTX\" is not a whole number of 5-element tiles");
        const uint32_t count = elements / kTileElements;
        if (count > Image::MAX_ENTRIES) return Fail("more than 4,096 tiles");
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* p = span.data + 2 * kTileElements * i;
            Image::Tile tile;
            const uint16_t name = platform::LoadU16LE(p);
            // NO_NAME marks a tile without a texture; it has to be tested before the lookup, which
            // would reject it as out of range.
            if (name != Image::NO_NAME) {
                tile.bHasTexture = true;
                if (!Name(name, tile.strTexture, ("tile " + std::to_string(i)).c_str())) return false;
            }
            // The cast restores the sign: a stored 0xFFFF becomes -1.
            tile.nRotation = static_cast<int16_t>(platform::LoadU16LE(p + 2));
            tile.nScale = static_cast<int16_t>(platform::LoadU16LE(p + 4));
            tile.nMirrorU = static_cast<int16_t>(platform::LoadU16LE(p + 6));
            tile.nMirrorV = static_cast<int16_t>(platform::LoadU16LE(p + 8));
            m_Image.tiles.push_back(tile);
        }
        return true;
    }

    bool TileSets() {
        const Span& span = Get(kTileSets);
        const uint32_t elements = span.size / 2;
        // Counts 16-bit elements, not bytes. Sets vary in length, each being a tile count followed
        // by that many tile indices: 2, 0, 1, 1, 4 gives the sets {0, 1} and {4}, with at going 0,
        // 3, 5.
        uint32_t at = 0;
        while (at < elements) {
            if (m_Image.tileSets.size() == Image::MAX_ENTRIES) return Fail("more than 4,096 tile sets");
            const uint32_t n = platform::LoadU16LE(span.data + 2 * at);
            const std::string which = "tile set " + std::to_string(m_Image.tileSets.size());
            if (n < 1 || n > Image::MAX_TILES_PER_SET)
                return Fail(which + " has " + std::to_string(n) + " tiles, not 1 to 65");
            // The subtraction cannot wrap, as at < elements here. With 3 elements and at = 0, a
            // count of 2 fits and a count of 3 is cut off.
            if (n > elements - at - 1) return Fail(which + " is cut off at the end of block \"TRTI\"");
            std::vector<uint16_t> set;
            for (uint32_t k = 0; k < n; ++k) {
                const uint16_t tile = platform::LoadU16LE(span.data + 2 * (at + 1 + k));
                if (tile >= m_Image.tiles.size())
                    return Fail(which + " names tile " + std::to_string(tile) + " of " +
                                std::to_string(m_Image.tiles.size()));
                set.push_back(tile);
            }
            m_Image.tileSets.push_back(set);
            at += 1 + n;
        }
        return true;
    }

    bool Liquids() {
        const Span& span = Get(kLiquids);
        if (span.size / 2 > Image::MAX_ENTRIES) return Fail("more than 4,096 liquids");
        for (uint32_t i = 0; i < span.size / 2; ++i) {
            std::string name;
            if (!Name(platform::LoadU16LE(span.data + 2 * i), name, ("liquid " + std::to_string(i)).c_str()))
                return false;
            m_Image.liquids.push_back(name);
        }
        return true;
    }

    bool Chunks() {
        const Span& span = Get(kChunks);
        if (!span.present) return true;
        // 256 records of 24 bytes, 6,144 in all.
        if (span.size != kChunkRecord * Image::CHUNKS)
            return Fail("block \"TRCK\" holds " + std::to_string(span.size / kChunkRecord) +
                        " chunks, not 256");
        // Without tile sets in the file every chunk uses the region's first one.
        const size_t sets = m_Image.tileSets.empty() ? 1 : m_Image.tileSets.size();
        m_Image.chunks.resize(Image::CHUNKS);
        for (uint32_t i = 0; i < Image::CHUNKS; ++i) {
            const uint8_t* p = span.data + kChunkRecord * i;
            Image::Chunk& chunk = m_Image.chunks[i];
            chunk.nTileSet = platform::LoadU32LE(p);
            chunk.nLiquid = platform::LoadU32LE(p + 4);
            chunk.fLiquidHeight = platform::FloatFromBits(platform::LoadU32LE(p + 8));
            const std::string which = "chunk " + std::to_string(i);
            if (chunk.nTileSet >= sets)
                return Fail(which + " uses tile set " + std::to_string(chunk.nTileSet) + " of " +
                            std::to_string(sets));
            // Unlike the tile set above, the liquid value may equal the list's size: with 2
            // liquids, 0, 1 and 2 all pass.
            if (chunk.nLiquid > m_Image.liquids.size())
                return Fail(which + " uses liquid " + std::to_string(chunk.nLiquid) + " of " +
                            std::to_string(m_Image.liquids.size()));
            if (!std::isfinite(chunk.fLiquidHeight))
                return Fail(which + "'s liquid height is not a finite number");
        }
        return true;
    }

    Image& m_Image;
    std::string& m_strError;
    Span m_Spans[kBlockKinds];
};

// The name table: the names read, then every new name once.
class NameTable {
public:
    explicit NameTable(const std::vector<std::string>& names) : m_Names(names) {}
    // Returns the position of the first equal name, adding the name at the end if there is none.
    // With "a" and "b" read, "b" gives 1 and a new "c" gives 2; names already there never move, so
    // indices handed out earlier stay valid.
    uint16_t Index(const std::string& name) {
        for (size_t i = 0; i < m_Names.size(); ++i)
            if (m_Names[i] == name) return static_cast<uint16_t>(i);
        m_Names.push_back(name);
        return static_cast<uint16_t>(m_Names.size() - 1);
    }
    const std::vector<std::string>& Names() const { return m_Names; }

private:
    std::vector<std::string> m_Names;
};

void PutBlock(platform::ByteWriter& out, uint32_t tag, const std::vector<uint8_t>& data) {
    // An empty block is left out, header included. For control points and chunks this is needed:
    // the reader accepts their absence but rejects them with zero elements.
    if (data.empty()) return;
    out.WriteU32(tag);
    out.WriteU32(static_cast<uint32_t>(data.size()));
    out.WriteBytes(data.data(), data.size());
}

}  // namespace

namespace OrvoTerrainRegionFile {

// The image is reset before reading and again on failure, so the caller gets either a complete
// region or a default one, not a half-filled mix. The error text is set on failure only.
bool Read(const uint8_t* data, size_t size, OrvoTerrainRegionImage& image, std::string& error) {
    image = OrvoTerrainRegionImage();
    Reader reader(image, error);
    if (reader.Run(data, size)) return true;
    image = OrvoTerrainRegionImage();
    return false;
}

// Builds each listed block in its own buffer first, then joins them in table order. This lets the
// name blocks be filled last although they are among the first in the file.
void Write(const OrvoTerrainRegionImage& image, std::vector<uint8_t>& out) {
    NameTable names(image.kept.names);
    std::vector<uint8_t> blocks[kBlockKinds];
    auto block = [&blocks](uint32_t tag) -> std::vector<uint8_t>& { return blocks[KindOf(tag)]; };

    platform::ByteWriter tiles(block(kTiles));
    for (const Image::Tile& tile : image.tiles) {
        // A tile without a texture adds nothing to the name table.
        tiles.WriteU16(tile.bHasTexture ? names.Index(tile.strTexture) : uint16_t(Image::NO_NAME));
        tiles.WriteI16(tile.nRotation);
        tiles.WriteI16(tile.nScale);
        tiles.WriteI16(tile.nMirrorU);
        tiles.WriteI16(tile.nMirrorV);
    }
    platform::ByteWriter sets(block(kTileSets));
    for (const std::vector<uint16_t>& set : image.tileSets) {
        sets.WriteU16(static_cast<uint16_t>(set.size()));
        for (uint16_t tile : set) sets.WriteU16(tile);
    }
    platform::ByteWriter liquids(block(kLiquids));
    for (const std::string& liquid : image.liquids) liquids.WriteU16(names.Index(liquid));
    block(kAlpha) = image.alpha;
    platform::ByteWriter points(block(kControlPoints));
    for (float h : image.controlPoints) points.WriteF32(h);
    platform::ByteWriter chunks(block(kChunks));
    for (const Image::Chunk& chunk : image.chunks) {
        chunks.WriteU32(chunk.nTileSet);
        chunks.WriteU32(chunk.nLiquid);
        chunks.WriteF32(chunk.fLiquidHeight);
        // Fills the 12 bytes the reader skips, bringing the record to the 24 bytes it expects.
        chunks.WriteZeros(12);
    }
    // Has to follow the tiles and liquids, whose Index calls may still add names.
    platform::ByteWriter buffer(block(kNames));
    platform::ByteWriter index(block(kNameIndex));
    for (const std::string& name : names.Names()) {
        // Taken before the name is written, so it is the offset of its first byte: "ab" and "c"
        // get 0 and 3, counting the closing zero of "ab".
        index.WriteU32(static_cast<uint32_t>(buffer.Position()));
        buffer.WriteBytes(name.data(), name.size());
        buffer.WriteU8(0);
    }
    for (const Image::Block& kept : image.kept.blocks) {
        const int kind = KindOf(kept.nTag);
        // Only blocks the reader does not interpret are restored here; a kept block with a used
        // tag is passed over, so it cannot replace data built from the image.
        if (kind >= 0 && !kBlocks[kind].used) blocks[kind] = kept.data;
    }

    out.clear();
    platform::ByteWriter file(out);
    file.WriteU32(kMagic);
    file.WriteU32(Image::VERSION);
    file.WriteU32(image.kept.nReserved[0]);
    file.WriteU32(image.kept.nReserved[1]);
    file.WriteU32(kMain);
    file.WriteU32(16);
    file.WriteBytes(image.kept.main, 16);
    for (size_t i = 0; i < kBlockKinds; ++i) PutBlock(file, kBlocks[i].tag, blocks[i]);
    // Unknown blocks go after all listed ones, in the order they are kept, wherever they stood in
    // the file read.
    for (const Image::Block& kept : image.kept.blocks)
        if (KindOf(kept.nTag) < 0) PutBlock(file, kept.nTag, kept.data);
}

}  // namespace OrvoTerrainRegionFile
