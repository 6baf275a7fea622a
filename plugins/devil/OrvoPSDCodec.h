#pragma once

// Photoshop files, read and written here rather than by DevIL, whose PSD reader loses the alpha
// channel and whose writer drops it. Reading takes the file's merged picture (the layers are
// not composed again): bitmap, grayscale, duotone, indexed, RGB and CMYK pictures of 8 or 16
// bits per channel, plain or run-length coded, with the channel after the colour channels as
// alpha. Writing makes a file of one RGB picture of 8 bits, with an alpha channel when asked.
// Every size is checked against the file before anything is allocated.

#include <cstdint>
#include <string>
#include <vector>

struct OrvoPSDPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;  // bytes blue, green, red, alpha, rows from the top
    bool alpha = false;         // the file has an alpha channel
};

class OrvoPSDCodec {
public:
    // Pictures beyond this many pixels are refused.
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

    // False, with the reason, for data that is not a picture of the kinds above.
    static bool Decode(const uint8_t* data, size_t size, OrvoPSDPicture& picture, std::string& error);
    // A file of width x height pixels (bytes blue, green, red, alpha, rows from the top).
    static std::vector<uint8_t> Encode(uint32_t width, uint32_t height, const uint8_t* bgra, bool alpha);
};
