// The encoders DevIL lacks for memory: TGA (uncompressed 32 bits, rows from the top), ICO (one
// 32-bit bitmap with its mask) and PCX (8 bits in three colour planes, run-length coded).

#include <cstring>

#include "cximage/CxImage.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

// TGA and PCX keep sizes in 16 bits.
bool Fits16(const CxImagePixels& image, std::string& error) {
    if (image.width > 0xFFFFu || image.height > 0xFFFFu) {
        error = "image too large for the format";
        return false;
    }
    return true;
}

}  // namespace

namespace cximage {

bool EncodeTGA(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error) {
    if (!Fits16(image, error)) return false;
    out.clear();
    out.reserve(18 + image.bgra.size());
    out.push_back(0);  // no identification field
    out.push_back(0);  // no colour map
    out.push_back(2);  // true colour, uncompressed
    for (int i = 0; i < 5; ++i) out.push_back(0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, image.width);
    Put16(out, image.height);
    out.push_back(32);
    out.push_back(0x28);  // 8 alpha bits, first row at the top
    out.insert(out.end(), image.bgra.begin(), image.bgra.end());
    return true;
}

bool EncodeICO(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error) {
    if (image.width > 256 || image.height > 256) {
        error = "icons are at most 256 pixels wide and high";
        return false;
    }
    const uint32_t maskRow = ((image.width + 31) / 32) * 4;
    const uint32_t bitmapBytes = 40 + uint32_t(image.bgra.size()) + maskRow * image.height;
    out.clear();
    Put16(out, 0);
    Put16(out, 1);                               // icon
    Put16(out, 1);                               // one image
    out.push_back(uint8_t(image.width & 0xFF));  // 256 is written as 0
    out.push_back(uint8_t(image.height & 0xFF));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, bitmapBytes);
    Put32(out, 22);
    // The bitmap: its height covers the colour rows and the mask rows; rows from the bottom.
    Put32(out, 40);
    Put32(out, image.width);
    Put32(out, image.height * 2);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, uint32_t(image.bgra.size()) + maskRow * image.height);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    for (uint32_t y = image.height; y-- > 0;) {
        const uint8_t* row = &image.bgra[size_t(y) * image.width * 4];
        out.insert(out.end(), row, row + size_t(image.width) * 4);
    }
    // The mask marks fully transparent pixels.
    for (uint32_t y = image.height; y-- > 0;) {
        std::vector<uint8_t> mask(maskRow, 0);
        for (uint32_t x = 0; x < image.width; ++x)
            if (image.bgra[(size_t(y) * image.width + x) * 4 + 3] == 0)
                mask[x / 8] |= uint8_t(0x80u >> (x % 8));
        out.insert(out.end(), mask.begin(), mask.end());
    }
    return true;
}

bool EncodePCX(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error) {
    if (!Fits16(image, error)) return false;
    const uint32_t lineBytes = (image.width + 1) & ~1u;  // even per plane
    out.clear();
    out.push_back(10);  // manufacturer
    out.push_back(5);   // version
    out.push_back(1);   // run-length coding
    out.push_back(8);   // bits per plane
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, image.width - 1);
    Put16(out, image.height - 1);
    Put16(out, 72);
    Put16(out, 72);
    out.insert(out.end(), 48, 0);  // EGA palette
    out.push_back(0);
    out.push_back(3);  // planes: red, green, blue
    Put16(out, lineBytes);
    Put16(out, 1);
    out.insert(out.end(), 58, 0);
    std::vector<uint8_t> line(lineBytes);
    static const int kChannel[3] = {2, 1, 0};  // red, green, blue out of blue, green, red
    for (uint32_t y = 0; y < image.height; ++y) {
        for (int plane = 0; plane < 3; ++plane) {
            const uint8_t* row = &image.bgra[size_t(y) * image.width * 4];
            for (uint32_t x = 0; x < lineBytes; ++x)
                line[x] = x < image.width ? row[x * 4 + kChannel[plane]] : 0;
            for (uint32_t x = 0; x < lineBytes;) {
                uint32_t run = 1;
                while (x + run < lineBytes && run < 63 && line[x + run] == line[x]) ++run;
                if (run > 1 || (line[x] & 0xC0) == 0xC0) out.push_back(uint8_t(0xC0 | run));
                out.push_back(line[x]);
                x += run;
            }
        }
    }
    return true;
}

}  // namespace cximage
