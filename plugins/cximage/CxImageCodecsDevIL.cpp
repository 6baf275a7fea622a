// BMP, ICO, TGA and PCX decoded by DevIL and BMP encoded by it. Each call works on an image
// of its own, named and deleted here, with the origin fixed to the top so that DevIL hands
// rows from the top whatever the file stores.

#include <IL/il.h>

#include <algorithm>
#include <cstdint>

#include "cximage/CxImage.h"

namespace {

ILenum DevILType(uint32_t format) {
    switch (format) {
        case CXIMAGE_FORMAT_BMP:
            return IL_BMP;
        case CXIMAGE_FORMAT_ICO:
            return IL_ICO;
        case CXIMAGE_FORMAT_TGA:
            return IL_TGA;
        case CXIMAGE_FORMAT_PCX:
            return IL_PCX;
        default:
            return IL_TYPE_UNKNOWN;
    }
}

// One image of DevIL's, bound for the life of this object.
class DevILImage {
public:
    DevILImage() {
        ilInit();
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        ilEnable(IL_ORIGIN_SET);
        ilGenImages(1, &m_nName);
        ilBindImage(m_nName);
    }
    ~DevILImage() {
        ilBindImage(0);
        ilDeleteImages(1, &m_nName);
        while (ilGetError() != IL_NO_ERROR) {
        }
    }
    DevILImage(const DevILImage&) = delete;
    DevILImage& operator=(const DevILImage&) = delete;

private:
    ILuint m_nName = 0;
};

uint32_t U16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | U16(p + 2) << 16;
}

bool Within(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width * height <= CxImage::kMaxPixels;
}

// DevIL sizes its buffers from these headers before it reads a pixel, and trusts them (a PCX
// whose minimum lies past its maximum asks for 4 GB), so every size is checked here first.
bool PlausibleBMP(const uint8_t* d, size_t size) {
    if (size < 26 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t header = U32(d + 14);
    if (header == 12) return Within(U16(d + 18), U16(d + 20));
    if (header < 40 || size < 30) return false;
    const int32_t width = int32_t(U32(d + 18));
    const int32_t height = int32_t(U32(d + 22));
    const uint32_t bits = U16(d + 28);
    if (width <= 0 || height == 0 || height == INT32_MIN) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // Run-length data only in the depths it is defined for, and within the file.
    const uint32_t compression = size >= 38 ? U32(d + 30) : 0;
    const uint32_t dataOffset = U32(d + 10);
    if (dataOffset > size) return false;
    // DevIL allocates as many palette entries as the header counts before it reads one: a
    // palette holds at most 256 entries of four bytes, and they lie inside the file.
    if (size >= 50) {
        const uint64_t colours = U32(d + 46);
        if (colours > 256 || 14 + uint64_t(header) + colours * 4 > size) return false;
    }
    if (compression == 1 || compression == 2) {
        if (bits != (compression == 1 ? 8u : 4u) || size < 38 || U32(d + 34) > size - dataOffset)
            return false;
    } else if (compression == 3) {
        if (bits != 16 && bits != 32) return false;
    } else if (compression != 0) {
        return false;
    }
    const uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : int64_t(height));
    // Plain rows are read straight from the file: a header promising more rows than the file
    // holds would have DevIL allocate and turn over a picture that is not there.
    if (compression == 0 || compression == 3) {
        const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
        if (rowBytes * rows > size - dataOffset) return false;
    }
    return Within(uint32_t(width), rows);
}

bool PlausibleTGA(const uint8_t* d, size_t size) {
    if (size < 18 || d[1] > 1) return false;
    const uint8_t type = d[2];
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    const uint8_t bits = d[16];
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
    return Within(U16(d + 12), U16(d + 14));
}

bool PlausiblePCX(const uint8_t* d, size_t size) {
    if (size < 128 || d[0] != 10 || d[2] > 1) return false;
    const uint8_t bits = d[3];
    const uint8_t planes = d[65];
    if ((bits != 1 && bits != 2 && bits != 4 && bits != 8) || planes < 1 || planes > 4) return false;
    const uint32_t xmin = U16(d + 4), ymin = U16(d + 6), xmax = U16(d + 8), ymax = U16(d + 10);
    if (xmin > xmax || ymin > ymax) return false;
    const uint32_t width = xmax - xmin + 1;
    const uint32_t line = U16(d + 66);
    if (line < (width * bits + 7) / 8 || line > 2 * width + 16) return false;
    return Within(width, ymax - ymin + 1);
}

// Every entry of the directory, and the bitmap header each one points at, within the file.
bool PlausibleICO(const uint8_t* d, size_t size) {
    if (size < 6 || U16(d) != 0 || (U16(d + 2) != 1 && U16(d + 2) != 2)) return false;
    const uint32_t count = U16(d + 4);
    if (count == 0 || 6 + uint64_t(count) * 16 > size) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = d + 6 + i * 16;
        const uint64_t length = U32(entry + 8), offset = U32(entry + 12);
        if (offset + length > size || length < 40) return false;
        const uint8_t* bitmap = d + offset;
        if (bitmap[0] == 0x89) continue;  // a PNG inside: its reader checks its own header
        const int32_t width = int32_t(U32(bitmap + 4));
        const int32_t height = int32_t(U32(bitmap + 8));
        if (U32(bitmap) < 40 || width <= 0 || width > 4096 || height <= 0 || height > 8192) return false;
    }
    return true;
}

bool Plausible(uint32_t format, const uint8_t* data, size_t size) {
    switch (format) {
        case CXIMAGE_FORMAT_BMP:
            return PlausibleBMP(data, size);
        case CXIMAGE_FORMAT_TGA:
            return PlausibleTGA(data, size);
        case CXIMAGE_FORMAT_PCX:
            return PlausiblePCX(data, size);
        case CXIMAGE_FORMAT_ICO:
            return PlausibleICO(data, size);
        default:
            return false;
    }
}

// Whether DevIL's bound image is what it says it is: its bytes per pixel fit its format and its
// data is exactly width x height x depth pixels. Some of its loaders (16-bit TGA) leave a
// description that does not fit the data, and converting such an image reads past its buffer.
bool Consistent() {
    const ILint format = ilGetInteger(IL_IMAGE_FORMAT);
    const ILint bpp = ilGetInteger(IL_IMAGE_BPP);
    ILint channels = 0;
    switch (format) {
        case IL_COLOUR_INDEX:
        case IL_LUMINANCE:
        case IL_ALPHA:
            channels = 1;
            break;
        case IL_LUMINANCE_ALPHA:
            channels = 2;
            break;
        case IL_RGB:
        case IL_BGR:
            channels = 3;
            break;
        case IL_RGBA:
        case IL_BGRA:
            channels = 4;
            break;
        default:
            return false;
    }
    const ILint type = ilGetInteger(IL_IMAGE_TYPE);
    const ILint bytes = (type == IL_BYTE || type == IL_UNSIGNED_BYTE)                        ? 1
                        : (type == IL_SHORT || type == IL_UNSIGNED_SHORT || type == IL_HALF) ? 2
                        : (type == IL_INT || type == IL_UNSIGNED_INT || type == IL_FLOAT)    ? 4
                        : type == IL_DOUBLE                                                  ? 8
                                                                                             : 0;
    const int64_t pixels =
        int64_t(ilGetInteger(IL_IMAGE_WIDTH)) * ilGetInteger(IL_IMAGE_HEIGHT) * ilGetInteger(IL_IMAGE_DEPTH);
    return bytes != 0 && bpp == channels * bytes && pixels > 0 &&
           ilGetInteger(IL_IMAGE_SIZE_OF_DATA) == pixels * bpp;
}

bool HasAlphaFormat(ILint format) {
    return format == IL_RGBA || format == IL_BGRA || format == IL_LUMINANCE_ALPHA;
}

}  // namespace

namespace cximage {

bool DecodeDevIL(uint32_t format, const uint8_t* data, size_t size, CxImagePixels& image,
                 std::string& error) {
    const ILenum type = DevILType(format);
    if (type == IL_TYPE_UNKNOWN || size > 0xFFFFFFFFu) {
        error = "unsupported format";
        return false;
    }
    if (!Plausible(format, data, size)) {
        error = "the header's sizes do not describe a picture";
        return false;
    }
    DevILImage session;
    if (!ilLoadL(type, data, ILuint(size))) {
        error = "DevIL cannot decode the data";
        return false;
    }
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILint imageFormat = ilGetInteger(IL_IMAGE_FORMAT);
    const ILint palette = ilGetInteger(IL_PALETTE_TYPE);
    if (width <= 0 || height <= 0 || !image.Allocate(uint32_t(width), uint32_t(height), error)) {
        if (error.empty()) error = "empty image";
        return false;
    }
    image.indexed = imageFormat == IL_COLOUR_INDEX;
    image.alphaPalette = image.indexed && (palette == IL_PAL_RGBA32 || palette == IL_PAL_BGRA32);
    image.alpha = !image.indexed && HasAlphaFormat(imageFormat);
    if (!Consistent() || !ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE) || !Consistent()) {
        error = "DevIL cannot convert the image";
        return false;
    }
    // Only the bytes of the size asked for are taken, whatever DevIL's own buffer holds.
    const ILubyte* pixels = ilGetData();
    if (!pixels || ilGetInteger(IL_IMAGE_WIDTH) != width || ilGetInteger(IL_IMAGE_HEIGHT) != height ||
        ilGetInteger(IL_IMAGE_SIZE_OF_DATA) < ILint(image.bgra.size()) || ilGetInteger(IL_IMAGE_DEPTH) < 1) {
        error = "DevIL gave no pixels";
        return false;
    }
    std::copy(pixels, pixels + image.bgra.size(), image.bgra.begin());
    return true;
}

bool EncodeBMP(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error) {
    DevILImage session;
    if (!ilTexImage(image.width, image.height, 1, 4, IL_BGRA, IL_UNSIGNED_BYTE,
                    const_cast<uint8_t*>(image.bgra.data())) ||
        !ilConvertImage(IL_BGR, IL_UNSIGNED_BYTE)) {
        error = "DevIL cannot take the image";
        return false;
    }
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);  // the rows handed over start at the top
    // Without a buffer the save only measures.
    const ILuint needed = ilSaveL(IL_BMP, nullptr, 0);
    if (needed == 0) {
        error = "DevIL cannot write BMP";
        return false;
    }
    out.resize(needed);
    if (ilSaveL(IL_BMP, out.data(), needed) == 0 || ilGetLumpPos() != needed) {
        out.clear();
        error = "DevIL cannot write BMP";
        return false;
    }
    return true;
}

}  // namespace cximage
