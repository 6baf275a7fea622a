#pragma once

// The ".pig" texture format: up to seven mip levels of one image whose pixels are 32, 24 or 16
// bits wide, or 8 or 4 bits wide through a palette, with 8-bit and 4-bit levels possibly kept
// in the Graphics Synthesizer's block-interleaved ("swizzled") order. These functions read the
// header and decode levels into 32-bit pixels, bytes blue, green, red, alpha, rows from the top;
// they touch no engine object, so the serializer can decode everything before it fills a texture.

#include <cstdint>

#include "frame/OrvoPluginBytes.h"

struct OrvoPIGHeader {
    unsigned int nFlags;
    unsigned int nLevels;     // 0 to 7
    unsigned int nWidthLog;   // 0 to 10
    unsigned int nHeightLog;  // 0 to 10
    unsigned int nMode;       // pixel storage mode code
    unsigned int nBits;       // bits per pixel of the mode
    unsigned int nPaletteFormat;
    uint32_t nPaletteOffset;
    uint32_t nPaletteWord;
    uint32_t nLevelOffset[7];

    unsigned int Width(unsigned int level) const { return (1u << nWidthLog) >> level; }
    unsigned int Height(unsigned int level) const { return (1u << nHeightLog) >> level; }
    bool IsSwizzled(unsigned int level) const { return (nFlags >> (3 + level)) & 1; }
    bool HasPalette() const { return (nFlags & 2) != 0; }
};

// Bits per pixel of a pixel mode code; 0 for a code the format does not know.
unsigned int OrvoPIGModeBits(unsigned int mode);

// Reads and checks the header: the magic, the level count and sizes, the pixel mode and the
// palette flags agreeing with it. False rejects the file.
bool OrvoPIGReadHeader(const OrvoPluginBytes& file, OrvoPIGHeader& header);

// Where the texture position (x, y) of a level of w x h pixels is stored.
void OrvoPIGSwizzle8(unsigned int x, unsigned int y, unsigned int w, unsigned int h, unsigned int& sx,
                     unsigned int& sy);
// The same for the 4-bit order; w must be at least 2.
void OrvoPIGSwizzle4(unsigned int x, unsigned int y, unsigned int w, unsigned int h, unsigned int& sx,
                     unsigned int& sy);

// Decodes level `level` into `out` (Width x Height x 4 bytes). Null, and nothing reported, for a
// level whose pixels cannot all be read; `problem` then says why (a level or palette outside
// the file, a palette of an unknown entry format, a swizzled 4-bit level narrower than 2).
bool OrvoPIGDecodeLevel(const OrvoPluginBytes& file, const OrvoPIGHeader& header, unsigned int level,
                        uint8_t* out, const char*& problem);
