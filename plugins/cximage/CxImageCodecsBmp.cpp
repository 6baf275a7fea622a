// BMP decoded here: every header from the OS/2 core header to V5, 1, 4 and 8 bits through a
// palette (plain or run-length coded), 16 and 32 bits plain or through bit masks (with the
// alpha mask of V4 and V5 headers), 24 bits, rows stored from the bottom or, with a negative
// height, from the top. Every field is checked against the file before anything is allocated.

#include <cstdlib>

#include "cximage/CxImage.h"
#include "frame/OrvoPluginBytes.h"

namespace {

const uint32_t kFileHeader = 14;
const uint32_t kCoreHeader = 12;
const uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// One channel of a masked pixel: where it sits and how wide it is, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t max = 0;  // the largest value after the shift; 0 for an absent channel

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!mask) return;
        while (!((mask >> shift) & 1u)) ++shift;
        max = mask >> shift;
    }
    // A mask with holes counts its whole span, as other readers do.
    uint8_t Get(uint32_t pixel) const {
        return max ? uint8_t((uint64_t((pixel & mask) >> shift) * 255 + max / 2) / max) : 0;
    }
};

struct Header {
    uint32_t size = 0;  // of the information header
    int64_t width = 0;
    int64_t height = 0;  // negative: rows from the top
    uint32_t bits = 0;
    uint32_t compression = kRgb;
    uint32_t colours = 0;
    Channel red, green, blue, alpha;
    bool masked = false;
};

bool ReadHeader(const OrvoPluginBytes& file, Header& h, std::string& error) {
    if (!file.Has(0, kFileHeader + 4) || file.U8(0) != 'B' || file.U8(1) != 'M') {
        error = "not a BMP file";
        return false;
    }
    h.size = file.U32(kFileHeader);
    const bool core = h.size == kCoreHeader;
    if ((!core && h.size < 16) || !file.Has(kFileHeader, h.size)) {
        error = "the BMP header is cut short";
        return false;
    }
    const uint32_t at = kFileHeader + 4;
    h.width = core ? file.U16(at) : file.I32(at);
    h.height = core ? file.U16(at + 2) : file.I32(at + 4);
    h.bits = file.U16(core ? at + 6 : at + 10);
    if (!core && h.size >= 20) h.compression = file.U32(at + 12);
    if (!core && h.size >= 36) h.colours = file.U32(at + 28);
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        // Masks inside a header of 52 bytes or more, else right after it.
        const uint32_t count = h.compression == kAlphaBitFields ? 4 : 3;
        const uint64_t masks = h.size >= 52 ? kFileHeader + 40 : kFileHeader + uint64_t(h.size);
        if (!file.Has(masks, count * 4)) {
            error = "the BMP bit masks are missing";
            return false;
        }
        h.red = Channel(file.U32(masks));
        h.green = Channel(file.U32(masks + 4));
        h.blue = Channel(file.U32(masks + 8));
        const bool alphaInside = h.size >= 56 && h.compression == kBitFields;
        if (count == 4 || alphaInside) h.alpha = Channel(file.U32(masks + 12));
        h.masked = true;
    }
    return true;
}

bool Plausible(const Header& h, std::string& error) {
    const bool paletted = h.bits == 1 || h.bits == 4 || h.bits == 8;
    const bool known = paletted || h.bits == 16 || h.bits == 24 || h.bits == 32;
    bool fits = false;
    switch (h.compression) {
        case kRgb:
            fits = known;
            break;
        case kRle8:
            fits = h.bits == 8;
            break;
        case kRle4:
            fits = h.bits == 4;
            break;
        case kBitFields:
        case kAlphaBitFields:
            fits = (h.bits == 16 || h.bits == 32) && (h.red.mask | h.green.mask | h.blue.mask) != 0;
            break;
        default:
            break;
    }
    if (!fits) {
        error = "unsupported BMP depth or compression";
        return false;
    }
    // A colour table holds at most 256 entries, whatever the depth.
    if (h.colours > 256) {
        error = "the BMP colour count is not a palette";
        return false;
    }
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN || h.width > 0xFFFFFF ||
        std::abs(h.height) > 0xFFFFFF) {
        error = "the BMP size is not a picture";
        return false;
    }
    return true;
}

// The palette: `count` entries of three (core header) or four bytes after the header, within
// the file and before the pixels; entries the file lacks are black.
std::vector<RGBQUAD> ReadPalette(const OrvoPluginBytes& file, const Header& h, uint32_t dataOffset) {
    std::vector<RGBQUAD> palette;
    if (h.bits > 8) return palette;
    const uint32_t entry = h.size == kCoreHeader ? 3 : 4;
    uint64_t start = kFileHeader + uint64_t(h.size);
    if (h.masked && h.size < 52) start += h.compression == kAlphaBitFields ? 16 : 12;
    const uint32_t count = h.colours && h.colours < (1u << h.bits) ? h.colours : 1u << h.bits;
    palette.assign(1u << h.bits, RGBQUAD{0, 0, 0, 255});
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = start + uint64_t(i) * entry;
        if (at + entry > dataOffset || !file.Has(at, entry)) break;
        palette[i] = RGBQUAD{file.U8(at), file.U8(at + 1), file.U8(at + 2), 255};
    }
    return palette;
}

void Put(CxImagePixels& image, uint32_t x, uint32_t row, RGBQUAD c) {
    uint8_t* p = &image.bgra[(size_t(row) * image.width + x) * 4];
    p[0] = c.rgbBlue;
    p[1] = c.rgbGreen;
    p[2] = c.rgbRed;
    p[3] = c.rgbReserved;
}

// Plain rows: each padded to four bytes, all of them inside the file (checked by the caller).
void DecodeRows(const uint8_t* data, const Header& h, const std::vector<RGBQUAD>& palette,
                CxImagePixels& image) {
    const size_t stride = (size_t(h.width) * h.bits + 31) / 32 * 4;
    const bool topDown = h.height < 0;
    Channel red(0x7C00), green(0x03E0), blue(0x001F), alpha;
    if (h.masked) {
        red = h.red;
        green = h.green;
        blue = h.blue;
        alpha = h.alpha;
    } else if (h.bits == 32) {
        red = Channel(0x00FF0000u);
        green = Channel(0x0000FF00u);
        blue = Channel(0x000000FFu);
        alpha = Channel(0xFF000000u);
    }
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* src = data + stride * y;
        const uint32_t row = topDown ? y : image.height - 1 - y;
        for (uint32_t x = 0; x < image.width; ++x) {
            RGBQUAD c = {0, 0, 0, 255};
            if (h.bits <= 8) {
                const uint32_t bit = x * h.bits;
                const uint32_t index = (src[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
                c = palette[index];
            } else if (h.bits == 24) {
                c = RGBQUAD{src[x * 3], src[x * 3 + 1], src[x * 3 + 2], 255};
            } else {
                const uint32_t pixel = h.bits == 16 ? uint32_t(src[x * 2] | src[x * 2 + 1] << 8)
                                                    : uint32_t(src[x * 4]) | uint32_t(src[x * 4 + 1]) << 8 |
                                                          uint32_t(src[x * 4 + 2]) << 16 |
                                                          uint32_t(src[x * 4 + 3]) << 24;
                c = RGBQUAD{blue.Get(pixel), green.Get(pixel), red.Get(pixel),
                            alpha.max ? alpha.Get(pixel) : uint8_t(255)};
            }
            Put(image, x, row, c);
        }
    }
}

// Run-length coded rows (from the bottom): runs, end of line, end of picture, a jump ahead and
// literal stretches padded to two bytes. Pixels outside the picture are dropped; pixels no code
// reaches keep the first palette entry.
void DecodeRle(const uint8_t* data, size_t size, const Header& h, const std::vector<RGBQUAD>& palette,
               CxImagePixels& image) {
    for (uint32_t row = 0; row < image.height; ++row)
        for (uint32_t x = 0; x < image.width; ++x) Put(image, x, row, palette[0]);
    const bool four = h.compression == kRle4;
    uint64_t x = 0, y = 0;
    auto put = [&](uint32_t index) {
        if (x < image.width && y < image.height)
            Put(image, uint32_t(x), image.height - 1 - uint32_t(y), palette[index]);
        ++x;
    };
    size_t at = 0;
    while (at + 2 <= size && y < image.height) {
        const uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count) {
            for (uint32_t i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > size) break;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {
            const size_t bytes = four ? (value + 1u) / 2 : value;
            if (bytes > size - at) break;
            for (uint32_t i = 0; i < value; ++i)
                put(four ? (i % 2 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4) : data[at + i]);
            at += (bytes + 1) & ~size_t(1);
        }
    }
}

}  // namespace

namespace cximage {

bool DecodeBMP(const uint8_t* data, size_t size, CxImagePixels& image, std::string& error) {
    const OrvoPluginBytes file(data, size);
    Header h;
    if (!ReadHeader(file, h, error) || !Plausible(h, error)) return false;
    const uint32_t dataOffset = file.U32(10);
    if (dataOffset > size || dataOffset < kFileHeader + h.size) {
        error = "the BMP pixels lie outside the file";
        return false;
    }
    const uint64_t width = uint64_t(h.width), rows = uint64_t(std::abs(h.height));
    const uint64_t available = size - dataOffset;
    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    // Plain rows must all be in the file; a run of up to 255 pixels takes two bytes.
    const uint64_t needed = rle ? (width * rows + 254) / 255 * 2 : (width * h.bits + 31) / 32 * 4 * rows;
    if (needed > available) {
        error = "the BMP file is shorter than its picture";
        return false;
    }
    if (!image.Allocate(uint32_t(width), uint32_t(rows), error)) return false;
    const std::vector<RGBQUAD> palette = ReadPalette(file, h, dataOffset);
    if (rle)
        DecodeRle(data + dataOffset, size_t(available), h, palette, image);
    else
        DecodeRows(data + dataOffset, h, palette, image);
    image.indexed = h.bits <= 8;
    image.alpha = h.alpha.max != 0 || (h.bits == 32 && !h.masked);
    // 32-bit rows without masks often leave the fourth byte 0: such a picture is opaque.
    if (h.bits == 32 && !h.masked) {
        bool any = false;
        for (size_t i = 3; i < image.bgra.size() && !any; i += 4) any = image.bgra[i] != 0;
        if (!any) {
            for (size_t i = 3; i < image.bgra.size(); i += 4) image.bgra[i] = 255;
            image.alpha = false;
        }
    }
    return true;
}

}  // namespace cximage
