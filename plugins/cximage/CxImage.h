#pragma once

// The imaging kit the common-format plug-in decodes and encodes with: an image of 32 bits per
// pixel in memory, made by decoding a memory block of a given format or by size, read and
// written pixel by pixel, and encoded back into a memory block of a given format. Rows are
// numbered from the bottom of the picture, as the kit has always done.
//
// JPEG, PNG and TIFF go through libjpeg, libpng and libtiff; BMP is decoded here and encoded
// by DevIL; TGA, ICO and PCX are decoded by DevIL and encoded here (DevIL cannot write those
// three into memory reliably). A block that cannot be decoded leaves an empty, invalid image
// with the reason in GetLastError.

#include <cstdint>
#include <string>
#include <vector>

struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;  // alpha
};

enum CXIMAGE_FORMAT {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CXIMAGE_FORMAT_ICO = 5,
    CXIMAGE_FORMAT_TIF = 6,
    CXIMAGE_FORMAT_TGA = 7,
    CXIMAGE_FORMAT_PCX = 8,
};

// Decoded pixels as the codecs hand them over: bytes blue, green, red, alpha, rows from the top.
struct CxImagePixels {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
    bool indexed = false;       // the file stores palette indexes
    bool alphaPalette = false;  // ... and its palette carries transparency
    bool alpha = false;         // the file stores an alpha channel

    // Pictures beyond this many pixels are refused (0: only the kit's own limit holds).
    uint64_t maxPixels = 0;

    // Sizes beyond the limits are refused before anything is allocated.
    bool Allocate(uint32_t w, uint32_t h, std::string& error);
};

class CxImage {
public:
    // Pictures larger than this many pixels are refused (a lying header cannot make the kit
    // reserve gigabytes).
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 26;
    // A decoded file has at most this many pixels for each of its bytes: more than any of the
    // formats packs into a byte of a picture worth keeping, far less than a lying header claims.
    static constexpr uint64_t kMaxPixelsPerByte = 4096;

    CxImage() = default;
    // Decodes `size` bytes of `buffer` in the format `format`.
    CxImage(const uint8_t* buffer, uint32_t size, uint32_t format);
    // A blank (transparent black) image; bpp other than 32 is taken as 32.
    CxImage(uint32_t width, uint32_t height, uint32_t bpp, uint32_t format);

    bool IsValid() const { return m_Pixels.width != 0 && m_Pixels.height != 0; }
    uint32_t GetWidth() const { return m_Pixels.width; }
    uint32_t GetHeight() const { return m_Pixels.height; }
    bool IsIndexed() const { return m_Pixels.indexed; }
    bool AlphaPaletteIsValid() const { return m_Pixels.alphaPalette; }
    bool AlphaIsValid() const { return m_Pixels.alpha; }
    uint32_t GetType() const { return m_nFormat; }
    const char* GetLastError() const { return m_strError.c_str(); }

    // Row y counts from the bottom. Outside the image: black, alpha 0. Without `alpha` the
    // alpha byte reads 0.
    RGBQUAD GetPixelColor(long x, long y, bool alpha = true) const;
    // Outside the image: nothing. Without `alpha` the pixel's alpha is left as it was.
    void SetPixelColor(long x, long y, RGBQUAD color, bool alpha = false);

    // Encodes into a block allocated with malloc (the caller frees it with free); false, with
    // buffer null and size 0, when the format cannot be written or the image is empty.
    bool Encode(uint8_t*& buffer, int32_t& size, uint32_t format);

private:
    CxImagePixels m_Pixels;
    uint32_t m_nFormat = CXIMAGE_FORMAT_UNKNOWN;
    std::string m_strError;
};

// The codecs behind the kit, one pair per library (CxImageCodecs*.cpp). Each decoder takes the
// whole block; each encoder appends the file to `out`.
namespace cximage {
bool DecodeJPG(const uint8_t* data, size_t size, CxImagePixels& image, std::string& error);
bool EncodeJPG(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error);
bool DecodePNG(const uint8_t* data, size_t size, CxImagePixels& image, std::string& error);
bool EncodePNG(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error);
bool DecodeTIF(const uint8_t* data, size_t size, CxImagePixels& image, std::string& error);
bool EncodeTIF(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error);
bool DecodeBMP(const uint8_t* data, size_t size, CxImagePixels& image, std::string& error);
// ICO, TGA and PCX, told apart by the kit's format id.
bool DecodeDevIL(uint32_t format, const uint8_t* data, size_t size, CxImagePixels& image, std::string& error);
bool EncodeBMP(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error);
bool EncodeTGA(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error);
bool EncodeICO(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error);
bool EncodePCX(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error);
}  // namespace cximage
