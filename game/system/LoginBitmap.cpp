/*
 * Turns a 24-bit bitmap into opaque 32-bit pixels; the file loader only bounds and reads the bytes
 * and leaves the checks of the format to the decoder.
 */
#include "system/LoginBitmap.h"

#include <fstream>

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr int32_t kMaxSide = 4096;

// Assembling the value by shifts makes it independent of the machine's byte order and of p's
// alignment; the caller must guarantee four readable bytes.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

bool DecodeLoginBitmap(const uint8_t* bytes, size_t size, CLoginBitmap& bitmap) {
    bitmap = CLoginBitmap();
    if (bytes == nullptr || size < kFileHeader + kInfoHeader) return false;
    const uint8_t* info = bytes + kFileHeader;
    const int32_t width = int32_t(ReadU32(info + 4));
    const int32_t height = int32_t(ReadU32(info + 8));
    if (ReadU16(info + 14) != 24 || ReadU32(info + 16) != 0) return false;
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return false;
    const size_t rows = size_t(height < 0 ? -height : height);
    // Rounds a row up to four bytes: a width of 3 has 9 bytes of pixels and a stride of 12.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    const size_t start = kFileHeader + kInfoHeader;
    // Counts whole strides, so a last row without its padding is refused too.
    if ((size - start) / stride < rows) return false;
    bitmap.m_nWidth = width;
    bitmap.m_nHeight = int(rows);
    bitmap.m_Pixels.resize(size_t(width) * rows);
    for (size_t row = 0; row < rows; ++row) {
        const uint8_t* source = bytes + start + row * stride;
        // With 4 rows and a positive height, source row 0 goes to target row 3.
        const size_t target = height < 0 ? row : rows - 1 - row;
        uint32_t* out = bitmap.m_Pixels.data() + target * size_t(width);
        for (int32_t x = 0; x < width; ++x, source += 3)
            out[x] = 0xFF000000u | uint32_t(source[2]) << 16 | uint32_t(source[1]) << 8 | source[0];
    }
    return true;
}

bool LoadLoginBitmap(const std::string& path, CLoginBitmap& bitmap) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // A file longer than the largest bitmap accepted is not one of ours: not read at all.
    const size_t limit =
        kFileHeader + kInfoHeader + size_t(kMaxSide) * ((size_t(kMaxSide) * 3 + 3) & ~size_t(3));
    const std::streamoff length = in.tellg();
    if (length <= 0 || uint64_t(length) > limit) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // After a short read only the bytes that arrived are kept, so the decoder's row check sees the
    // true length.
    bytes.resize(size_t(in.gcount()));
    return DecodeLoginBitmap(bytes.data(), bytes.size(), bitmap);
}
