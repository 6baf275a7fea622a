#pragma once

// The region file: what a terrain region keeps of itself, little-endian and chunked.
//
//   header, 16 bytes: "TRG" 0 (the value 0x00475254), version 1, two reserved 32-bit values
//   then blocks, each a 4-character tag in file order, a 32-bit byte count and that many bytes:
//
//   tag    element   holds
//   MAIN   16 bytes  always first; 16 bytes kept as they were read (zero in a new region)
//   SBUF   byte      names (texture and shader resource names), each ending in a zero byte
//   SIDX   u32       the offset in SBUF of each name; name k is referred to by its index k
//   TRAL   byte      alpha maps, 65,536 bytes each: the alpha of texel (x, y) at 256 y + x;
//                    map k holds the weights of layer k + 1 of every chunk
//   TRTX   u16       tiles, five elements each: texture name index (0xFFFF: none), rotation
//                    in degrees, scale in percent, mirror u, mirror v (the last four signed)
//   TRTI   u16       tile sets, one after the other: the tile count n (1 to 65), then n tile
//                    numbers (into TRTX), bottom layer first; tile set 0 is the region's first
//   TRMT   u32       not used by this version; kept
//   TRCP   u32       the 2,401 control-point heights (IEEE single, map units), column + 49 row
//   TRMD   u16       not used by this version; kept
//   TRLS   u16       liquids: the name index of each liquid's shader
//   TRLQ   u16       not used by this version; kept
//   TROB   20 bytes  not used by this version; kept
//   TROI   u16       not used by this version; kept
//   TRCK   24 bytes  the 256 chunks, c + 16 r: u32 tile set number, u32 liquid number + 1
//                    (0: no liquid), f32 liquid height (world), three reserved u32 (written 0)
//
// Blocks are written in that order, each only when it holds something; the byte count of each
// is its element count times the element width. A reader takes the blocks in any order; one
// that is missing is made as a new region makes it (flat control points, one tile set of the
// terrain's default texture, no liquids). Blocks of other tags, and the ones this version does
// not use, are kept and written back unchanged: the known ones at their places in the order
// above, the others after TRCK in the order read. Terrain objects are not part of the file.
//
// The reader checks the whole file before anything is used: the header, every byte count
// against what is left and against its element width, each block's element count, and every
// index (names, tiles, tile sets, liquids, offsets into SBUF) against what it refers to. It
// refuses a file larger than 8 MiB, more than 64 alpha maps, a tile set of more than 65 tiles,
// more than 4,096 names, tiles, tile sets or liquids, and a name longer than 255 bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/OrvoExport.h"

struct ORVO_EXPORT OrvoTerrainRegionImage {
    enum {
        VERSION = 1,
        CONTROL_POINTS = 2401,
        CHUNKS = 256,
        ALPHA_MAP_BYTES = 65536,
        MAX_ALPHA_MAPS = 64,
        MAX_TILES_PER_SET = MAX_ALPHA_MAPS + 1,
        MAX_ENTRIES = 4096,  // names, tiles, tile sets, liquids
        MAX_NAME = 255,
        NO_NAME = 0xFFFF,
    };
    static const size_t MAX_FILE_SIZE = 8u << 20;

    struct Tile {
        bool bHasTexture = false;
        std::string strTexture;
        int16_t nRotation = 0;
        int16_t nScale = 100;
        int16_t nMirrorU = 0;
        int16_t nMirrorV = 0;
    };
    struct Chunk {
        uint32_t nTileSet = 0;
        uint32_t nLiquid = 0;  // liquid number + 1, 0 for none
        float fLiquidHeight = 0.0f;
    };
    struct Block {
        uint32_t nTag = 0;
        std::vector<uint8_t> data;
    };
    // Carried through a region unchanged.
    struct Kept {
        uint32_t nReserved[2] = {0, 0};
        uint8_t main[16] = {};
        std::vector<std::string> names;  // the name table as read: kept indices stay valid
        std::vector<Block> blocks;
    };

    std::vector<float> controlPoints;  // empty, or CONTROL_POINTS
    std::vector<Tile> tiles;
    std::vector<std::vector<uint16_t>> tileSets;
    std::vector<uint8_t> alpha;  // ALPHA_MAP_BYTES per map
    std::vector<std::string> liquids;
    std::vector<Chunk> chunks;  // empty, or CHUNKS
    Kept kept;
};

namespace OrvoTerrainRegionFile {

// The tag of four characters as the file stores it ("MAIN" is 0x4E49414D).
constexpr uint32_t Tag(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) | (uint32_t(uint8_t(name[1])) << 8) |
           (uint32_t(uint8_t(name[2])) << 16) | (uint32_t(uint8_t(name[3])) << 24);
}

// The file's bytes into an image; false, with the reason, when anything does not hold (the
// image is then left empty).
ORVO_EXPORT bool Read(const uint8_t* data, size_t size, OrvoTerrainRegionImage& image, std::string& error);
// The image as a file.
ORVO_EXPORT void Write(const OrvoTerrainRegionImage& image, std::vector<uint8_t>& out);

}  // namespace OrvoTerrainRegionFile
