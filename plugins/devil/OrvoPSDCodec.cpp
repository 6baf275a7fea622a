/*
 * Turns Photoshop data into 8-bit blue, green, red, alpha pixels and builds such data from pixels.
 * Decode reads the header, steps over three length-led sections and has LocateRows list where the
 * channel rows lie before it allocates the picture. It then works one picture row at a time: the
 * row of each used channel is copied or unpacked, Sample brings its values to 8 bits, and Pixel
 * joins them into one colour. Numbers are stored high byte first, hence the helpers, whose callers
 * check the range with Has beforehand.
 */
#include "devil/OrvoPSDCodec.h"

#include <algorithm>

#include "frame/OrvoPluginBytes.h"

namespace {

enum Mode { BITMAP = 0, GRAYSCALE = 1, INDEXED = 2, RGB = 3, CMYK = 4, DUOTONE = 8 };

const uint64_t kHeader = 26;

uint32_t U16BE(const OrvoPluginBytes& file, uint64_t at) {
    return uint32_t(file.U8(at)) << 8 | file.U8(at + 1);
}

uint32_t U32BE(const OrvoPluginBytes& file, uint64_t at) {
    return U16BE(file, at) << 16 | U16BE(file, at + 2);
}

void Put16BE(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void Put32BE(std::vector<uint8_t>& out, uint32_t v) {
    Put16BE(out, v >> 16);
    Put16BE(out, v & 0xFFFFu);
}

struct Header {
    uint32_t channels = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t depth = 0;
    uint32_t mode = 0;
    uint32_t colourChannels = 0;  // channels that make the colour; the next one is alpha
    uint64_t rowBytes = 0;        // of one channel
};

// Fills h from the fixed 26 bytes and refuses what the later steps cannot handle, so they may rely
// on a known mode, a depth that fits it and a non-empty picture.
bool ReadHeader(const OrvoPluginBytes& file, Header& h, std::string& error) {
    // Has comes first, so the fields below are read only when all 26 bytes exist. The signature
    // constant is "8BPS" as a low-byte-first number, unlike the other fields.
    if (!file.Has(0, kHeader) || file.U32(0) != 0x53504238u /* "8BPS" */ || U16BE(file, 4) != 1) {
        error = "not a PSD file";
        return false;
    }
    h.channels = U16BE(file, 12);
    h.height = U32BE(file, 14);
    h.width = U32BE(file, 18);
    h.depth = U16BE(file, 22);
    h.mode = U16BE(file, 24);
    switch (h.mode) {
        case BITMAP:
        case GRAYSCALE:
        case DUOTONE:
        case INDEXED:
            h.colourChannels = 1;
            break;
        case RGB:
            h.colourChannels = 3;
            break;
        case CMYK:
            h.colourChannels = 4;
            break;
        default:
            error = "unsupported PSD colour mode";
            return false;
    }
    // Bitmaps have 1 bit per sample and indexed pictures 8, since a sample is a palette index
    // there; the other modes take 8 or 16.
    const bool depthFits =
        h.mode == BITMAP ? h.depth == 1 : h.depth == 8 || (h.depth == 16 && h.mode != INDEXED);
    if (!depthFits || h.channels < h.colourChannels || h.channels > 56) {
        error = "unsupported PSD depth or channels";
        return false;
    }
    // The product is taken in 64 bits, where two 32-bit factors cannot wrap. The limit also keeps
    // the byte counts computed later from overflowing.
    if (h.width == 0 || h.height == 0 || uint64_t(h.width) * h.height > OrvoPSDCodec::kMaxPixels) {
        error = "the PSD size is not a picture";
        return false;
    }
    // Rounded up to whole bytes: a bitmap 10 pixels wide takes (10 + 7) / 8 = 2 bytes, a 16-bit
    // channel of that width 20.
    h.rowBytes = (uint64_t(h.width) * h.depth + 7) / 8;
    return true;
}

// Skips a section led by its 32-bit length; false when it runs past the file.
bool Skip(const OrvoPluginBytes& file, uint64_t& at) {
    if (!file.Has(at, 4)) return false;
    const uint64_t length = U32BE(file, at);
    if (!file.Has(at + 4, length)) return false;
    at += 4 + length;
    return true;
}

// One run-length coded row (PackBits) into `row`; what the codes leave out stays 0.
void Unpack(const uint8_t* in, size_t length, uint8_t* row, size_t rowBytes) {
    // A code of 0 or more copies code + 1 bytes, so 2 copies three; a negative one repeats the
    // next byte 1 - code times, so -3 gives four; -128 does nothing. Both ends are tested at every
    // byte, because the codes may ask for more than the input or the row holds.
    size_t at = 0, out = 0;
    while (at < length && out < rowBytes) {
        const int8_t code = int8_t(in[at++]);
        if (code >= 0) {
            for (int i = 0; i <= code && at < length; ++i, ++at)
                if (out < rowBytes) row[out++] = in[at];
        } else if (code != -128 && at < length) {
            const uint8_t value = in[at++];
            for (int i = 0; i <= -code && out < rowBytes; ++i) row[out++] = value;
        }
    }
}

// The 8-bit value of sample x of a channel row.
uint8_t Sample(const Header& h, const uint8_t* row, uint32_t x) {
    // Scales 0..65535 to 0..255 with rounding: 32768 becomes (32768 * 255 + 32767) / 65535 = 128,
    // and 65535 becomes 255.
    if (h.depth == 16) return uint8_t((uint32_t(row[x * 2] << 8 | row[x * 2 + 1]) * 255 + 32767) / 65535);
    if (h.depth == 1) return (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;  // a set bit is black
    return row[x];
}

// Where every used channel's rows lie: their offsets and lengths in the file, all checked.
struct Rows {
    // Entry c * height + y belongs to row y of channel c; Decode finds rows by that index.
    std::vector<uint64_t> offsets;
    std::vector<uint64_t> lengths;
    bool packed = false;
};

bool LocateRows(const OrvoPluginBytes& file, const Header& h, uint64_t at, uint32_t used, Rows& rows,
                std::string& error) {
    if (!file.Has(at, 2)) {
        error = "the PSD file ends before its picture";
        return false;
    }
    const uint32_t compression = U16BE(file, at);
    at += 2;
    const uint64_t count = uint64_t(used) * h.height;
    if (compression == 0) {
        if (!file.Has(at, count * h.rowBytes)) {
            error = "the PSD file is shorter than its picture";
            return false;
        }
        for (uint64_t i = 0; i < count; ++i) {
            rows.offsets.push_back(at + i * h.rowBytes);
            rows.lengths.push_back(h.rowBytes);
        }
        return true;
    }
    if (compression != 1) {
        error = "unsupported PSD compression";
        return false;
    }
    // A table of every channel's row lengths, then the rows; a code of two bytes makes at most
    // 128 bytes of a row.
    const uint64_t table = uint64_t(h.channels) * h.height * 2;
    // The least the packed rows can take: a row of 300 bytes needs three codes, 6 bytes. A short
    // file is thus refused before the lists grow and before Decode allocates the picture.
    const uint64_t least = count * ((h.rowBytes + 127) / 128 * 2);
    if (!file.Has(at, table) || !file.Has(at + table, least)) {
        error = "the PSD file is shorter than its picture";
        return false;
    }
    rows.packed = true;
    // The table covers all channels of the file, used or not, so the first row starts after the
    // whole of it. Rows follow each other without gaps, and each offset is the sum of the lengths
    // before it.
    uint64_t offset = at + table;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t length = U16BE(file, at + i * 2);
        if (!file.Has(offset, length)) {
            error = "the PSD file is shorter than its picture";
            return false;
        }
        rows.offsets.push_back(offset);
        rows.lengths.push_back(length);
        offset += length;
    }
    return true;
}

// Colour (and alpha) of one pixel from its channels' samples.
void Pixel(const Header& h, const uint8_t* samples, const uint8_t* palette, bool alpha, uint8_t* out) {
    uint8_t r = samples[0], g = samples[0], b = samples[0];
    // The palette is three runs of 256 bytes: all reds, then all greens, then all blues.
    if (h.mode == INDEXED && palette) {
        r = palette[samples[0]];
        g = palette[256 + samples[0]];
        b = palette[512 + samples[0]];
    } else if (h.mode == RGB) {
        g = samples[1];
        b = samples[2];
    } else if (h.mode == CMYK) {
        // Stored as 255 for no ink.
        const uint32_t k = samples[3];
        // Each ink is scaled by black, with rounding: 200 and a black of 128 give (25600 + 127) /
        // 255 = 100. A black of 0, full ink, makes the pixel black.
        r = uint8_t((samples[0] * k + 127) / 255);
        g = uint8_t((samples[1] * k + 127) / 255);
        b = uint8_t((samples[2] * k + 127) / 255);
    }
    out[0] = b;
    out[1] = g;
    out[2] = r;
    out[3] = alpha ? samples[h.colourChannels] : 255;
}

}  // namespace

bool OrvoPSDCodec::Decode(const uint8_t* data, size_t size, OrvoPSDPicture& picture, std::string& error) {
    const OrvoPluginBytes file(data, size);
    Header h;
    if (!ReadHeader(file, h, error)) return false;
    // The colour mode data (an indexed picture's palette), the resources, the layers.
    uint64_t at = kHeader;
    const uint64_t colourData = at;
    if (!Skip(file, at) || !Skip(file, at) || !Skip(file, at)) {
        error = "the PSD sections run past the file";
        return false;
    }
    const uint8_t* palette = nullptr;
    if (h.mode == INDEXED) {
        // Skip proved that the section lies in the file; this proves that it is long enough for
        // any index, the last being 512 + 255 = 767.
        if (U32BE(file, colourData) < 768) {
            error = "the PSD palette is missing";
            return false;
        }
        palette = file.At(colourData + 4);
    }
    // Further channels of a bitmap are not taken as alpha; Sample would invert their bits as it
    // does the picture's.
    const bool alpha = h.channels > h.colourChannels && h.mode != BITMAP;
    const uint32_t used = h.colourChannels + (alpha ? 1 : 0);
    Rows rows;
    // The last step that can fail. The caller's picture is untouched until here, so a refused file
    // leaves it as it was.
    if (!LocateRows(file, h, at, used, rows, error)) return false;

    picture.width = h.width;
    picture.height = h.height;
    picture.alpha = alpha;
    picture.bgra.assign(size_t(h.width) * h.height * 4, 0);
    std::vector<uint8_t> channelRows(size_t(used) * h.rowBytes);
    std::vector<uint8_t> samples(used);
    for (uint32_t y = 0; y < h.height; ++y) {
        for (uint32_t c = 0; c < used; ++c) {
            const size_t i = size_t(c) * h.height + y;
            uint8_t* row = &channelRows[size_t(c) * h.rowBytes];
            if (rows.packed) {
                // The buffer still holds the previous picture row, which would show through
                // wherever the codes fill less than the row.
                std::fill(row, row + h.rowBytes, 0);
                Unpack(file.At(rows.offsets[i]), size_t(rows.lengths[i]), row, size_t(h.rowBytes));
            } else {
                std::copy(file.At(rows.offsets[i]), file.At(rows.offsets[i]) + h.rowBytes, row);
            }
        }
        uint8_t* out = &picture.bgra[size_t(y) * h.width * 4];
        for (uint32_t x = 0; x < h.width; ++x, out += 4) {
            for (uint32_t c = 0; c < used; ++c)
                samples[c] = Sample(h, &channelRows[size_t(c) * h.rowBytes], x);
            Pixel(h, samples.data(), palette, alpha, out);
        }
    }
    return true;
}

// Expects width * height * 4 bytes at bgra; without alpha the fourth byte of each pixel is
// ignored.
std::vector<uint8_t> OrvoPSDCodec::Encode(uint32_t width, uint32_t height, const uint8_t* bgra, bool alpha) {
    const uint32_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> out = {'8', 'B', 'P', 'S'};
    // The 14 bytes are the three empty section lengths and the compression code, so a 2 x 1
    // picture with alpha takes 26 + 14 + 8 = 48 bytes.
    out.reserve(kHeader + 14 + size_t(width) * height * channels);
    Put16BE(out, 1);
    // Six filler bytes put the channel count at byte 12, where ReadHeader looks for it.
    out.insert(out.end(), 6, 0);
    Put16BE(out, channels);
    Put32BE(out, height);
    Put32BE(out, width);
    Put16BE(out, 8);
    Put16BE(out, RGB);
    Put32BE(out, 0);  // no colour mode data
    Put32BE(out, 0);  // no resources
    Put32BE(out, 0);  // no layers
    Put16BE(out, 0);  // plain channels, red, green, blue and alpha one after the other
    // Where red, green, blue and alpha lie within a pixel of the input.
    static const int kByte[4] = {2, 1, 0, 3};
    for (uint32_t c = 0; c < channels; ++c)
        for (size_t i = 0, n = size_t(width) * height; i < n; ++i) out.push_back(bgra[i * 4 + kByte[c]]);
    return out;
}
