/*
 * Checks a texture file's header, then turns one mip level at a time into four-byte pixels. A
 * caller reads the header first, because decoding takes the sizes, level offsets and pixel width
 * from it without checking them again. Pixels above 8 bits are converted directly; narrower ones
 * are palette indices, fetched through a position mapping when the level is swizzled. Nothing is
 * kept between calls, and every read of level or palette data is preceded by a check against the
 * end of the file.
 */
#include "pig/OrvoPIGImage.h"

#include <cstring>

namespace {

// The fixed part of the header, up to the palette word; each level's offset follows.
const unsigned int kHeaderSize = 72;

// One pixel as the texture wants it: blue, green, red, alpha.
inline void Store(uint8_t* out, unsigned int r, unsigned int g, unsigned int b, unsigned int a) {
    out[0] = uint8_t(b);
    out[1] = uint8_t(g);
    out[2] = uint8_t(r);
    out[3] = uint8_t(a);
}

// Red sits in the low five bits and blue below the top bit, which gives alpha. Multiplying by 8
// makes 31 into 248, not 255: 0x801F is stored as bytes 0, 0, 248, 128.
inline void Store16(uint8_t* out, unsigned int v) {
    Store(out, (v & 31) * 8, ((v >> 5) & 31) * 8, ((v >> 10) & 31) * 8, (v & 0x8000) ? 128 : 0);
}

// The palette index as the palette is ordered: bits 3 and 4 of an 8-bit index exchanged.
inline unsigned int SwapBits34(unsigned int index) {
    // Index 8 reads entry 16 and 16 reads entry 8, while 24 stays put. The exchange maps 0 to 255
    // onto itself, so no result leaves a 256-entry palette.
    return (index & ~0x18u) | ((index & 0x08u) << 1) | ((index & 0x10u) >> 1);
}

// The block entry (e, f) that both swizzles share; m is 15 for 8 bits, 31 for 4 bits.
inline void BlockEntry(unsigned int x, unsigned int y, unsigned int m, unsigned int& e, unsigned int& f) {
    // s is 1 for rows 2 to 5 of every eight, whose pixels are shifted by four columns. e runs from
    // 0 to 15, its top bit being the row's lowest; f stays below 4 for m = 15 and below 8 for m =
    // 31.
    const unsigned int s = ((y >> 1) & 1) ^ ((y >> 2) & 1);
    e = 8 * (y & 1) + (((x & 7) + 4 * s) & 7);
    f = 2 * ((x & m) / 8) + ((y >> 1) & 1);
}

// Holds references to the file and header, so it must not outlive either.
struct Level {
    const OrvoPluginBytes& file;
    const OrvoPIGHeader& header;
    unsigned int w, h;
    uint64_t base;
    bool swizzled;

    // The stored position of texture position (x, y).
    void Position(unsigned int x, unsigned int y, unsigned int& sx, unsigned int& sy) const {
        // Only modes 19 and 20 are rearranged; the other indexed modes stay in plain order even
        // with the swizzle flag set. The test for plain order in DecodeIndexed must agree with
        // this.
        if (swizzled && header.nMode == 19)
            OrvoPIGSwizzle8(x, y, w, h, sx, sy);
        else if (swizzled && header.nMode == 20)
            OrvoPIGSwizzle4(x, y, w, h, sx, sy);
        else
            sx = x, sy = y;
    }
};

// False when the entry lies outside the file, with out left unwritten. Any format but 0 is read
// here as 16-bit entries, so the caller must refuse unknown formats first.
bool PaletteEntry(const OrvoPluginBytes& file, const OrvoPIGHeader& header, unsigned int index,
                  uint8_t* out) {
    if (header.nPaletteFormat == 0) {
        const uint64_t at = uint64_t(header.nPaletteOffset) + 4ull * index;
        if (!file.Has(at, 4)) return false;
        const uint8_t* p = file.At(at);
        Store(out, p[0], p[1], p[2], p[3]);
        return true;
    }
    const uint64_t at = uint64_t(header.nPaletteOffset) + 2ull * index;
    if (!file.Has(at, 2)) return false;
    Store16(out, file.U16(at));
    return true;
}

// Pixels of 16 bits or more in plain order (the swizzles apply to 8 and 4 bits only).
bool DecodeDirect(const Level& level, uint8_t* out, const char*& problem) {
    const unsigned int bytes = level.header.nBits / 8;
    // One check covers the whole level, so the loop below reads without further tests. The product
    // is formed in 64 bits before the comparison.
    if (!level.file.Has(level.base, uint64_t(level.w) * level.h * bytes)) {
        problem = "the level's pixels lie outside the file";
        return false;
    }
    const uint8_t* p = level.file.At(level.base);
    const uint64_t count = uint64_t(level.w) * level.h;
    for (uint64_t i = 0; i < count; ++i, p += bytes, out += 4) {
        if (bytes == 4)
            Store(out, p[0], p[1], p[2], p[3]);
        else if (bytes == 3)
            Store(out, p[0], p[1], p[2], 128);
        else
            Store16(out, unsigned(p[0]) | unsigned(p[1]) << 8);
    }
    return true;
}

// The palette decoded once: every entry an index can reach, and whether the file holds it.
struct Palette {
    uint8_t entries[256][4];
    bool present[256];

    // A missing entry is only marked here and fails the decode once a pixel uses it, so a
    // truncated palette does no harm while its lost entries go unused. With a count of 16 the rest
    // stays uninitialised, which is fine because a 4-bit index cannot exceed 15.
    Palette(const OrvoPluginBytes& file, const OrvoPIGHeader& header, unsigned int count) {
        for (unsigned int n = 0; n < count; ++n) present[n] = PaletteEntry(file, header, n, entries[n]);
    }
};

bool DecodeIndexed(const Level& level, uint8_t* out, const char*& problem) {
    const OrvoPIGHeader& header = level.header;
    if (header.nPaletteFormat != 0 && header.nPaletteFormat != 2) {
        problem = "the palette's entry format is unknown";
        return false;
    }
    // OrvoPIGSwizzle4 divides by w / 2, which would be zero here.
    if (header.nBits == 4 && level.swizzled && header.nMode == 20 && level.w < 2) {
        problem = "a swizzled 4-bit level is narrower than 2 pixels";
        return false;
    }
    const Palette palette(level.file, header, header.nBits == 8 ? 256 : 16);
    const bool plain = !level.swizzled || (header.nMode != 19 && header.nMode != 20);
    // In plain order the last pixel is the farthest byte; the swizzles are checked pixel by pixel.
    const uint64_t levelBytes = header.nBits == 8
                                    ? uint64_t(level.w) * level.h
                                    : (uint64_t(level.h - 1) * level.w) / 2 + (level.w - 1) / 2 + 1;
    // For 4 bits the size is the last pixel's byte plus one: an 8 x 4 level gives 12 + 3 + 1 = 16
    // bytes.
    const bool inside = level.file.Has(level.base, levelBytes);
    if (plain && !inside) {
        problem = "the level's pixels lie outside the file";
        return false;
    }
    for (unsigned int y = 0; y < level.h; ++y) {
        for (unsigned int x = 0; x < level.w; ++x, out += 4) {
            unsigned int sx, sy;
            level.Position(x, y, sx, sy);
            const uint64_t at = header.nBits == 8 ? level.base + uint64_t(sy) * level.w + sx
                                                  : level.base + (uint64_t(sy) * level.w) / 2 + sx / 2;
            if (!plain && !level.file.Has(at, 1)) {
                problem = "the level's pixels lie outside the file";
                return false;
            }
            const unsigned int byte = level.file.U8(at);
            // Two 4-bit pixels share a byte, the even column in the low half: byte 0x52 holds
            // index 2, then 5. Only 8-bit indices go through the bit exchange.
            const unsigned int index = header.nBits == 8 ? SwapBits34(byte)
                                       : (sx & 1)        ? byte >> 4
                                                         : byte & 15;
            if (!palette.present[index]) {
                problem = "the palette lies outside the file";
                return false;
            }
            std::memcpy(out, palette.entries[index], 4);
        }
    }
    return true;
}

}  // namespace

unsigned int OrvoPIGModeBits(unsigned int mode) {
    switch (mode) {
        case 0:
        case 48:
            return 32;
        case 1:
        case 49:
            return 24;
        case 2:
        case 10:
        case 50:
        case 58:
            return 16;
        case 19:
        case 27:
            return 8;
        case 20:
        case 36:
        case 44:
            return 4;
        default:
            return 0;
    }
}

bool OrvoPIGReadHeader(const OrvoPluginBytes& file, OrvoPIGHeader& header) {
    if (!file.Has(0, kHeaderSize)) return false;
    if (file.U32(0) != 0x47493250u) return false;  // "P2IG"
    header = OrvoPIGHeader();
    header.nFlags = file.U16(12);
    header.nLevels = file.U16(14);
    header.nWidthLog = file.U16(32);
    header.nHeightLog = file.U16(34);
    header.nMode = file.U8(36);
    header.nPaletteFormat = file.U8(37);
    header.nPaletteOffset = file.U32(64);
    header.nPaletteWord = file.U32(68);
    if (header.nLevels != 0) {
        // Small exponents keep the shifts in Width and Height defined, and seven levels is all
        // nLevelOffset can hold.
        if (header.nLevels > 7 || header.nWidthLog > 10 || header.nHeightLog > 10) return false;
        // The last level must still be a pixel wide and high: an 8 x 8 image may have four levels
        // (8, 4, 2, 1) but not five.
        if (header.Width(header.nLevels - 1) < 1 || header.Height(header.nLevels - 1) < 1) return false;
        // The offsets of the levels there are.
        if (!file.Has(kHeaderSize, 8ull * header.nLevels)) return false;
        for (unsigned int i = 0; i < header.nLevels; ++i) header.nLevelOffset[i] = file.U32(72 + 8 * i);
    } else if (header.nWidthLog > 10 || header.nHeightLog > 10) {
        // Not checked by the format itself, but level 0's size is still taken from them.
        return false;
    }
    header.nBits = OrvoPIGModeBits(header.nMode);
    if (header.nBits == 0) return false;
    // An indexed file without levels is accepted and simply has nothing to decode.
    if (header.nBits > 8 && header.nLevels == 0) return false;
    if (header.nBits <= 8) return header.HasPalette() && header.nPaletteWord != 0;
    return !header.HasPalette();
}

void OrvoPIGSwizzle8(unsigned int x, unsigned int y, unsigned int w, unsigned int h, unsigned int& sx,
                     unsigned int& sy) {
    unsigned int e, f;
    BlockEntry(x, y, 15, e, f);
    // X covers 32 values for each 16 columns, so it can run into a second stored row, which X / w
    // picks up. With w = h = 16, position (9, 3) has e = 13 and f = 3, so X = 23 and the result is
    // (7, 3). The remainders keep it inside the level.
    const unsigned int X = f + 4 * (e & 7) + 32 * (x / 16);
    sx = X % w;
    sy = (((X / w) & 1) + 2 * (e / 8) + 4 * ((y / 4) & 3) + 16 * (y / 16)) % h;
}

void OrvoPIGSwizzle4(unsigned int x, unsigned int y, unsigned int w, unsigned int h, unsigned int& sx,
                     unsigned int& sy) {
    unsigned int e, f;
    BlockEntry(x, y, 31, e, f);
    const unsigned int bw = w / 128 ? w / 128 : 1;
    const unsigned int bh = h / 128 ? h / 128 : 1;
    const unsigned int A = (w / 32) & 3 ? (w / 32) & 3 : 4;
    const unsigned int B = (h / 16) & 7 ? (h / 16) & 7 : 8;
    const unsigned int page = (y / 128) * bw + x / 128;
    // E counts groups of four bytes and D single bytes, at w / 2 bytes per row. For w = h = 128,
    // position (9, 3) gives E = 69, D = 277 and so (43, 4). Unlike the 8-bit order, sy is not
    // wrapped to h: (15, 15) of a 16 x 16 level lands on row 31, hence the check for each pixel in
    // DecodeIndexed.
    const uint64_t E = uint64_t(e / 8) * h / 2 + 8ull * ((page % bh) * B + ((y / 16) & 7)) +
                       4ull * (page / bh) * A * h + 4ull * h * ((x / 32) & 3) + uint64_t(h) * ((y / 4) & 3) +
                       (e & 7);
    const uint64_t D = f / 2 + 4 * E;
    const unsigned int half = w / 2;
    sx = unsigned(2 * (D % half) + (f & 1));
    sy = unsigned(D / half);
}

// The header must have passed OrvoPIGReadHeader and level must be below nLevels. After a failure
// out may be partly written; problem is set only then.
bool OrvoPIGDecodeLevel(const OrvoPluginBytes& file, const OrvoPIGHeader& header, unsigned int level,
                        uint8_t* out, const char*& problem) {
    const Level view{file,
                     header,
                     header.Width(level),
                     header.Height(level),
                     header.nLevelOffset[level],
                     header.IsSwizzled(level)};
    return header.nBits > 8 ? DecodeDirect(view, out, problem) : DecodeIndexed(view, out, problem);
}
