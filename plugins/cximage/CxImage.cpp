/*
 * Converts between encoded picture blocks in memory and one 32-bit pixel store, picking the codec
 * by format id. Decoding sets a pixel limit from the block's size before a codec fills the store,
 * and a failure resets the store to 0 x 0 while the error text stays. Pixel access and encoding
 * then work on that store, and a 0 x 0 store makes them do nothing or fail.
 */
#include "cximage/CxImage.h"

#include <cstdlib>
#include <cstring>

bool CxImagePixels::Allocate(uint32_t w, uint32_t h, std::string& error) {
    if (w == 0 || h == 0) {
        error = "empty image";
        return false;
    }
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass.
    if (uint64_t(w) * h > CxImage::kMaxPixels) {
        error = "image too large";
        return false;
    }
    // The limit itself is still allowed: a 100-byte file gives 409600 pixels, so 640 x 640 passes
    // and 641 x 640 is refused.
    if (maxPixels && uint64_t(w) * h > maxPixels) {
        error = "the picture is larger than the file can hold";
        return false;
    }
    width = w;
    height = h;
    bgra.assign(size_t(w) * h * 4, 0);
    return true;
}

CxImage::CxImage(const uint8_t* buffer, uint32_t size, uint32_t format) : m_nFormat(format) {
    bool ok = false;
    // Set before any decoder runs, because Allocate reads it. In 32 bits the product would wrap
    // from a 1 MiB file on.
    m_Pixels.maxPixels = uint64_t(size) * kMaxPixelsPerByte;
    if (!buffer || size == 0) {
        m_strError = "no data";
    } else {
        switch (format) {
            case CXIMAGE_FORMAT_JPG:
                ok = cximage::DecodeJPG(buffer, size, m_Pixels, m_strError);
                break;
            case CXIMAGE_FORMAT_PNG:
                ok = cximage::DecodePNG(buffer, size, m_Pixels, m_strError);
                break;
            case CXIMAGE_FORMAT_TIF:
                ok = cximage::DecodeTIF(buffer, size, m_Pixels, m_strError);
                break;
            case CXIMAGE_FORMAT_BMP:
                ok = cximage::DecodeBMP(buffer, size, m_Pixels, m_strError);
                break;
            case CXIMAGE_FORMAT_ICO:
            case CXIMAGE_FORMAT_TGA:
            case CXIMAGE_FORMAT_PCX:
                ok = cximage::DecodeDevIL(format, buffer, size, m_Pixels, m_strError);
                break;
            // GIF has an id but no case, so it ends here too.
            default:
                m_strError = "unsupported format";
                break;
        }
    }
    // Whatever a failed decoder left behind is not a picture.
    if (!ok || m_Pixels.bgra.size() != size_t(m_Pixels.width) * m_Pixels.height * 4)
        m_Pixels = CxImagePixels();
}

// maxPixels stays 0 here, so only kMaxPixels bounds the size.
CxImage::CxImage(uint32_t width, uint32_t height, uint32_t, uint32_t format) : m_nFormat(format) {
    if (!m_Pixels.Allocate(width, height, m_strError)) m_Pixels = CxImagePixels();
}

RGBQUAD CxImage::GetPixelColor(long x, long y, bool alpha) const {
    RGBQUAD color = {0, 0, 0, 0};
    // Also keeps an empty image from reaching the index below, where height - 1 would wrap.
    if (x < 0 || y < 0 || x >= long(m_Pixels.width) || y >= long(m_Pixels.height)) return color;
    // Flips the row, as storage runs from the top: in a 4 x 10 image, x 2, y 0 is stored row 9,
    // byte (9 * 4 + 2) * 4 = 152.
    const uint8_t* p = &m_Pixels.bgra[(size_t(m_Pixels.height - 1 - y) * m_Pixels.width + x) * 4];
    color.rgbBlue = p[0];
    color.rgbGreen = p[1];
    color.rgbRed = p[2];
    color.rgbReserved = alpha ? p[3] : 0;
    return color;
}

void CxImage::SetPixelColor(long x, long y, RGBQUAD color, bool alpha) {
    if (x < 0 || y < 0 || x >= long(m_Pixels.width) || y >= long(m_Pixels.height)) return;
    uint8_t* p = &m_Pixels.bgra[(size_t(m_Pixels.height - 1 - y) * m_Pixels.width + x) * 4];
    p[0] = color.rgbBlue;
    p[1] = color.rgbGreen;
    p[2] = color.rgbRed;
    // One write with alpha marks the whole image as having an alpha channel, whatever the value
    // written.
    if (alpha) {
        p[3] = color.rgbReserved;
        m_Pixels.alpha = true;
    }
}

bool CxImage::Encode(uint8_t*& buffer, int32_t& size, uint32_t format) {
    // Cleared first, so each early return leaves the caller null and 0.
    buffer = nullptr;
    size = 0;
    if (!IsValid()) {
        m_strError = "empty image";
        return false;
    }
    std::vector<uint8_t> out;
    bool ok = false;
    switch (format) {
        case CXIMAGE_FORMAT_JPG:
            ok = cximage::EncodeJPG(m_Pixels, out, m_strError);
            break;
        case CXIMAGE_FORMAT_PNG:
            ok = cximage::EncodePNG(m_Pixels, out, m_strError);
            break;
        case CXIMAGE_FORMAT_TIF:
            ok = cximage::EncodeTIF(m_Pixels, out, m_strError);
            break;
        case CXIMAGE_FORMAT_BMP:
            ok = cximage::EncodeBMP(m_Pixels, out, m_strError);
            break;
        case CXIMAGE_FORMAT_TGA:
            ok = cximage::EncodeTGA(m_Pixels, out, m_strError);
            break;
        case CXIMAGE_FORMAT_ICO:
            ok = cximage::EncodeICO(m_Pixels, out, m_strError);
            break;
        case CXIMAGE_FORMAT_PCX:
            ok = cximage::EncodePCX(m_Pixels, out, m_strError);
            break;
        default:
            m_strError = "unsupported format";
            break;
    }
    // The upper bound is the largest size the int32_t result can hold.
    if (!ok || out.empty() || out.size() > 0x7FFFFFFFu) return false;
    buffer = static_cast<uint8_t*>(std::malloc(out.size()));
    if (!buffer) {
        m_strError = "out of memory";
        return false;
    }
    std::memcpy(buffer, out.data(), out.size());
    size = static_cast<int32_t>(out.size());
    return true;
}
