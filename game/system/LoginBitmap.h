#pragma once

// The login window's pictures ("login_images/*.bmp"): uncompressed 24-bit bitmaps whose
// information header follows the 14-byte file header and whose rows follow the information
// header directly (the file header's pixel offset is not consulted), bottom row first unless
// the height is negative, each row padded to four bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CLoginBitmap {
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_Pixels;  // 0xFFRRGGBB, top row first
};

// False (the bitmap left empty) for anything else: another depth, compression, a size above
// 4096 x 4096 or rows the file does not hold.
bool DecodeLoginBitmap(const uint8_t* bytes, size_t size, CLoginBitmap& bitmap);
bool LoadLoginBitmap(const std::string& path, CLoginBitmap& bitmap);
