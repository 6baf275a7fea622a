// Texture sampling and the pixel formats textures are kept in.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Raster/OrvoRaster.h"
#include "platform/ByteOrder.h"

namespace OrvoRaster {

namespace {

// Decodes stored texture images to 0xAARRGGBB words, encodes such words back into the uncompressed
// formats, halves images for smaller levels and fetches filtered colours. DecodeImage and
// EncodeImage step through the stored side by a pitch in bytes and through the word side with rows
// packed tightly at the image's width. Sampling runs from Sample, which picks the levels and the
// filter, through SampleLevel to a point or linear fetch, where AddressTexel brings each index
// inside its level. Nothing is kept between calls: the buffers and their sizes are the caller's
// business.
constexpr uint32_t kMagenta = 0xFFFF00FFu;

// Texels are little-endian words; the surfaces' bounds are checked by the callers.
inline uint16_t Read16(const uint8_t* p) {
    return platform::LoadU16LE(p);
}
inline uint32_t Read32(const uint8_t* p) {
    return platform::LoadU32LE(p);
}
inline void Write16(uint8_t* p, uint16_t v) {
    platform::StoreU16LE(p, v);
}
inline void Write32(uint8_t* p, uint32_t v) {
    platform::StoreU32LE(p, v);
}

// Expands an n-bit channel to 8 bits by bit replication.
inline uint32_t Expand(uint32_t v, int bits) {
    switch (bits) {
        case 1:
            return v ? 255 : 0;
        case 4:
            // Multiplying by 17 is the same as (v << 4) | v, so 15 becomes 255 and 8 becomes 136.
            return v * 17;
        case 5:
            // The top bits fill the empty low ones, so 31 becomes 248 | 7 = 255 and full intensity
            // is reached.
            return (v << 3) | (v >> 2);
        case 6:
            return (v << 2) | (v >> 4);
        default:
            return v;
    }
}

inline uint32_t Rgb565ToArgb(uint16_t c) {
    return 0xFF000000u | (Expand((c >> 11) & 31, 5) << 16) | (Expand((c >> 5) & 63, 6) << 8) |
           Expand(c & 31, 5);
}

// Weighted mean of red, green and blue, rounded to nearest by adding div / 2. The weights must add
// up to div, or a channel could spill into the next one: 255 and 0 with weights 2 and 1 give (510
// + 1) / 3 = 170. The alpha byte stays 0.
inline uint32_t Lerp3(uint32_t a, uint32_t b, int wa, int wb, int div) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb + div / 2) / div) << shift;
    }
    return out;
}

// The colour half of a DXT block (bytes 0-7 of its colour part): four palette entries, RGB only.
void DecodeColorBlock(const uint8_t* block, bool allowTransparent, uint32_t palette[4]) {
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    // Palette entries carry no alpha, because DecodeBlock ORs its own alpha into the top byte.
    palette[0] = Rgb565ToArgb(c0) & 0x00FFFFFFu;
    palette[1] = Rgb565ToArgb(c1) & 0x00FFFFFFu;
    // The raw 16-bit words are compared, not the expanded colours: their order is what selects
    // four colours or three plus transparent. Equal words select the second mode. Blocks with
    // separate alpha pass false and get four colours whatever the order.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = Lerp3(palette[0], palette[1], 2, 1, 3);
        palette[3] = Lerp3(palette[0], palette[1], 1, 2, 3);
    } else {
        palette[2] = Lerp3(palette[0], palette[1], 1, 1, 2);
        palette[3] = 0;  // transparent black in DXT1
    }
}

// Decodes one 4 x 4 block into `out` (16 pixels, row by row).
void DecodeBlock(uint32_t format, const uint8_t* block, uint32_t out[16]) {
    uint32_t palette[4];
    if (format == kFormatDxt1) {
        DecodeColorBlock(block, true, palette);
        // The end colours are read again because the palette alone does not tell which mode it was
        // built in: index 3 is transparent only when c0 <= c1.
        const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
        const uint32_t bits = Read32(block + 4);
        for (int i = 0; i < 16; ++i) {
            // Two bits per pixel, lowest first: pixel 5 (row 1, column 1) takes bits 10 and 11.
            const uint32_t idx = (bits >> (2 * i)) & 3;
            const bool transparent = c0 <= c1 && idx == 3;
            out[i] = palette[idx] | (transparent ? 0u : 0xFF000000u);
        }
        return;
    }
    // These blocks are 16 bytes: 8 of alpha, then a colour part laid out like a DXT1 block, so its
    // indices start at byte 12.
    DecodeColorBlock(block + 8, false, palette);
    const uint32_t bits = Read32(block + 12);
    uint32_t alpha[16];
    if (format == kFormatDxt2 || format == kFormatDxt3) {
        // Explicit alpha: one 16-bit word per row, pixel n of the row in bits 4n..4n+3.
        for (int row = 0; row < 4; ++row) {
            const uint16_t w = Read16(block + 2 * row);
            for (int col = 0; col < 4; ++col) alpha[row * 4 + col] = Expand((w >> (4 * col)) & 15, 4);
        }
    } else {
        const uint32_t a0 = block[0], a1 = block[1];
        uint32_t ap[8] = {a0, a1};
        // The order of the end values picks the table. With a0 = 255 and a1 = 0, six steps lie
        // between them, the first being (6 * 255 + 3) / 7 = 219. Otherwise there are four steps,
        // and the last two entries are exactly 0 and 255.
        if (a0 > a1) {
            for (int i = 1; i <= 6; ++i) ap[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
        } else {
            for (int i = 1; i <= 4; ++i) ap[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
            ap[6] = 0;
            ap[7] = 255;
        }
        // The 3-bit indices cross byte boundaries (pixel 2 uses bits 6 to 8), so the six bytes are
        // first joined into one 48-bit number.
        uint64_t abits = 0;
        for (int i = 0; i < 6; ++i) abits |= uint64_t(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i) alpha[i] = ap[(abits >> (3 * i)) & 7];
    }
    for (int i = 0; i < 16; ++i) out[i] = palette[(bits >> (2 * i)) & 3] | (alpha[i] << 24);
}

inline Color Texel(const TextureLevel& level, int32_t x, int32_t y) {
    // Both indices must already be in range, as AddressTexel returns them; nothing is checked
    // here.
    return UnpackColor(level.texels[static_cast<size_t>(y) * level.width + x]);
}

Color SamplePoint(const TextureLevel& level, uint32_t mode, float u, float v) {
    // The floor matters for negative coordinates: u = -0.1 on a width of 4 gives -0.4 and so texel
    // -1, which wraps to 3. The cast alone would round towards zero and give texel 0.
    const int32_t x = AddressTexel(static_cast<int32_t>(std::floor(u * level.width)), level.width, mode);
    const int32_t y = AddressTexel(static_cast<int32_t>(std::floor(v * level.height)), level.height, mode);
    return Texel(level, x, y);
}

Color SampleLinear(const TextureLevel& level, uint32_t mode, float u, float v) {
    // Texel centres lie at half units, hence the 0.5. On a width of 4, u = 0.5 gives fx = 1.5, an
    // equal mix of texels 1 and 2.
    const float fx = u * level.width - 0.5f, fy = v * level.height - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int32_t x0 = static_cast<int32_t>(x0f), y0 = static_cast<int32_t>(y0f);
    // Each neighbour is addressed separately, so the mix also works across an edge: u = 0 on a
    // width of 4 needs texels -1 and 0, which are 3 and 0 when wrapping but both 0 when clamping.
    const int32_t xa = AddressTexel(x0, level.width, mode), xb = AddressTexel(x0 + 1, level.width, mode);
    const int32_t ya = AddressTexel(y0, level.height, mode), yb = AddressTexel(y0 + 1, level.height, mode);
    const Color c00 = Texel(level, xa, ya), c10 = Texel(level, xb, ya);
    const Color c01 = Texel(level, xa, yb), c11 = Texel(level, xb, yb);
    auto mix = [&](float a, float b, float c, float d) {
        // OrvoRasterSpan.h requires the same floating point operations in the same order on both
        // pixel paths. Rewriting this as a + (b - a) * t would round differently.
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
    };
    return Color{mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g),
                 mix(c00.b, c10.b, c01.b, c11.b), mix(c00.a, c10.a, c01.a, c11.a)};
}

Color SampleLevel(const TextureLevel& level, uint32_t filter, uint32_t mode, float u, float v) {
    // Anisotropic filtering is plain bilinear here, and other filter values, kFilterNone included,
    // take the nearest texel.
    if (filter == kFilterLinear || filter == kFilterAnisotropic) return SampleLinear(level, mode, u, v);
    return SamplePoint(level, mode, u, v);
}

}  // namespace

int32_t AddressTexel(int32_t i, uint32_t size, uint32_t mode) {
    const int32_t n = static_cast<int32_t>(size);
    // A size of 0 also ends here; the masks below would otherwise become -1 and let the index
    // through unchanged.
    if (n <= 1) return 0;
    if (mode == kAddressClamp) return std::clamp(i, 0, n - 1);
    // Textures are nearly always a power of two wide and high: a mask then does what the
    // remainder does, negative indices included (two's complement), without a division.
    const bool powerOfTwo = (size & (size - 1)) == 0;
    if (mode == kAddressMirror) {
        int32_t m;
        if (powerOfTwo) {
            // The mirrored pattern repeats every 2n texels, and its second half runs backwards.
            // With n = 4, index 5 gives 7 - 5 = 2, and index -1 becomes 7 and then 0.
            m = i & (2 * n - 1);
        } else {
            m = i % (2 * n);
            // The remainder takes the sign of the dividend, so negative indices are moved up one
            // period: with n = 3, -1 becomes 5 and then texel 0.
            if (m < 0) m += 2 * n;
        }
        return m < n ? m : 2 * n - 1 - m;
    }
    // Modes other than clamp and mirror wrap.
    if (powerOfTwo) return i & (n - 1);
    const int32_t m = i % n;
    return m < 0 ? m + n : m;
}

Color Sample(const TextureView& tex, const Sampler& sampler, float u, float v, float lod) {
    // A texture without texels samples as opaque white, which leaves a colour unchanged when
    // multiplied by it.
    if (tex.levelCount == 0 || !tex.levels || !tex.levels[0].texels) return Color{1, 1, 1, 1};
    // This must come before the clamps: they let a NaN through, and converting one to an integer
    // is undefined.
    if (!std::isfinite(u) || !std::isfinite(v)) return Color{0, 0, 0, 0};
    // Keep huge coordinates from overflowing the integer texel index.
    u = std::clamp(u, -65536.0f, 65536.0f);
    // The limit keeps coordinate times size below 2^31 for sizes under 32768; at 4096 the product
    // reaches 2^28.
    v = std::clamp(v, -65536.0f, 65536.0f);
    // Written as a negation so that a NaN lod also counts as magnification and uses level 0.
    if (!(lod > 0.0f) || tex.levelCount == 1 || sampler.mipFilter == kFilterNone) {
        const uint32_t filter = lod > 0.0f ? sampler.minFilter : sampler.magFilter;
        return SampleLevel(tex.levels[0], filter, sampler.address, u, v);
    }
    const float maxLevel = static_cast<float>(tex.levelCount - 1);
    if (sampler.mipFilter == kFilterPoint) {
        // Rounds to the nearest level, so 1.4 takes level 1 and 1.5 takes level 2. The minimum is
        // applied before the cast, so even an infinite lod becomes a valid index.
        const uint32_t level = static_cast<uint32_t>(std::min(std::floor(lod + 0.5f), maxLevel));
        return SampleLevel(tex.levels[level], sampler.minFilter, sampler.address, u, v);
    }
    // With four levels, a lod of 2.25 mixes levels 2 and 3 with t = 0.25; a lod of 7 is cut to 3,
    // where l0 equals l1 and one fetch is enough.
    const float l = std::min(lod, maxLevel);
    const uint32_t l0 = static_cast<uint32_t>(l);
    const uint32_t l1 = std::min(l0 + 1, tex.levelCount - 1);
    const float t = l - static_cast<float>(l0);
    const Color a = SampleLevel(tex.levels[l0], sampler.minFilter, sampler.address, u, v);
    if (l1 == l0 || t == 0.0f) return a;
    const Color b = SampleLevel(tex.levels[l1], sampler.minFilter, sampler.address, u, v);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool IsBlockFormat(uint32_t format) {
    // Relies on the block formats having consecutive values, with no other format between them.
    return format >= kFormatDxt1 && format <= kFormatDxt5;
}

bool IsKnownFormat(uint32_t format) {
    return (format >= kFormatA8R8G8B8 && format <= kFormatA4R4G4B4) || format == kFormatA8L8 ||
           IsBlockFormat(format);
}

uint32_t PixelSize(uint32_t format) {
    switch (format) {
        case kFormatA8R8G8B8:
        case kFormatX8R8G8B8:
            return 4;
        case kFormatR5G6B5:
        case kFormatX1R5G5B5:
        case kFormatA4R4G4B4:
        case kFormatA8L8:
            return 2;
        default:
            // Zero means that the format has no whole bytes per pixel or is not known; EncodeImage
            // refuses formats on this value.
            return 0;
    }
}

uint32_t RowPitch(uint32_t format, uint32_t width) {
    // Partly used blocks count in full: a DXT1 row 5 pixels wide takes 2 blocks, or 16 bytes.
    if (IsBlockFormat(format)) return ((width + 3) / 4) * (format == kFormatDxt1 ? 8 : 16);
    return PixelSize(format) * width;
}

uint32_t ImageSize(uint32_t format, uint32_t width, uint32_t height) {
    if (IsBlockFormat(format)) return RowPitch(format, width) * ((height + 3) / 4);
    return PixelSize(format) * width * height;
}

// For block formats, pitch is the distance between rows of blocks, not rows of pixels. The out
// buffer must hold width * height words.
void DecodeImage(uint32_t format, uint32_t width, uint32_t height, const uint8_t* data, uint32_t pitch,
                 uint32_t* out) {
    if (IsBlockFormat(format)) {
        const uint32_t blockBytes = format == kFormatDxt1 ? 8 : 16;
        uint32_t block[16];
        for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
            for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
                // A block is decoded whole even where the image ends inside it, so the data must
                // contain complete edge blocks; the tests below drop the pixels outside.
                DecodeBlock(format, data + by * pitch + bx * blockBytes, block);
                for (uint32_t py = 0; py < 4; ++py) {
                    const uint32_t y = by * 4 + py;
                    if (y >= height) break;
                    for (uint32_t px = 0; px < 4; ++px) {
                        const uint32_t x = bx * 4 + px;
                        if (x < width) out[static_cast<size_t>(y) * width + x] = block[py * 4 + px];
                    }
                }
            }
        }
        return;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = data + static_cast<size_t>(y) * pitch;
        uint32_t* dst = out + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            switch (format) {
                case kFormatA8R8G8B8:
                    dst[x] = Read32(row + 4 * x);
                    break;
                case kFormatX8R8G8B8:
                    // The unused byte may hold anything, so alpha is forced to opaque.
                    dst[x] = Read32(row + 4 * x) | 0xFF000000u;
                    break;
                case kFormatR5G6B5:
                    dst[x] = Rgb565ToArgb(Read16(row + 2 * x));
                    break;
                case kFormatX1R5G5B5: {
                    const uint16_t c = Read16(row + 2 * x);
                    dst[x] = 0xFF000000u | (Expand((c >> 10) & 31, 5) << 16) |
                             (Expand((c >> 5) & 31, 5) << 8) | Expand(c & 31, 5);
                    break;
                }
                case kFormatA4R4G4B4: {
                    const uint16_t c = Read16(row + 2 * x);
                    dst[x] = (Expand(c >> 12, 4) << 24) | (Expand((c >> 8) & 15, 4) << 16) |
                             (Expand((c >> 4) & 15, 4) << 8) | Expand(c & 15, 4);
                    break;
                }
                case kFormatA8L8: {
                    const uint32_t l = row[2 * x], a = row[2 * x + 1];
                    dst[x] = (a << 24) | (l << 16) | (l << 8) | l;
                    break;
                }
                default:
                    // An unknown format cannot be reported through the return type, so it shows as
                    // opaque magenta.
                    dst[x] = kMagenta;
                    break;
            }
        }
    }
}

bool EncodeImage(uint32_t format, uint32_t width, uint32_t height, const uint32_t* pixels, uint8_t* out,
                 uint32_t pitch) {
    // Block and unknown formats are refused before anything is written.
    if (PixelSize(format) == 0) return false;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = out + static_cast<size_t>(y) * pitch;
        const uint32_t* src = pixels + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = src[x];
            const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            switch (format) {
                case kFormatA8R8G8B8:
                    Write32(row + 4 * x, c);
                    break;
                case kFormatX8R8G8B8:
                    Write32(row + 4 * x, c | 0xFF000000u);
                    break;
                case kFormatR5G6B5:
                    // Low bits are cut off, not rounded. Since Expand keeps the original bits on
                    // top, a decoded 16-bit colour encodes back to the same value.
                    Write16(row + 2 * x,
                            static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
                    break;
                case kFormatX1R5G5B5:
                    Write16(row + 2 * x,
                            static_cast<uint16_t>(0x8000u | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)));
                    break;
                case kFormatA4R4G4B4:
                    Write16(row + 2 * x, static_cast<uint16_t>(((a >> 4) << 12) | ((r >> 4) << 8) |
                                                               ((g >> 4) << 4) | (b >> 4)));
                    break;
                case kFormatA8L8:
                    // Luminance from the Rec. 601 weights.
                    row[2 * x] = static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
                    row[2 * x + 1] = static_cast<uint8_t>(a);
                    break;
                default:
                    return false;
            }
        }
    }
    return true;
}

// Each output pixel is the mean of a 2 x 2 square. Both dimensions must be at least 1, since
// height - 1 and width - 1 are unsigned.
void Downsample(uint32_t width, uint32_t height, const uint32_t* in, uint32_t* out) {
    const uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    for (uint32_t y = 0; y < h; ++y) {
        // A side of length 1 reads its only row or column twice. A longer odd side loses its last
        // one: 5 rows become 2, made from rows 0 to 3.
        const uint32_t y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const uint32_t p[4] = {in[y0 * width + x0], in[y0 * width + x1], in[y1 * width + x0],
                                   in[y1 * width + x1]};
            uint32_t c = 0;
            for (int shift = 0; shift <= 24; shift += 8) {
                uint32_t sum = 0;
                for (uint32_t q : p) sum += (q >> shift) & 0xFF;
                // Adding 2 rounds to nearest, halves upwards. Alpha is averaged like the colours
                // and does not weight them.
                c |= ((sum + 2) / 4) << shift;
            }
            out[y * w + x] = c;
        }
    }
}

}  // namespace OrvoRaster
