// ICO, TGA and PCX decoded by DevIL, and BMP encoded by it. DevIL sizes its buffers from a
// file's header before it reads a pixel and trusts it (a PCX whose minimum lies past its maximum
// asks for 4 GB, an icon with a lying bit count for 2.5 GB), so each header is checked here
// first: its sizes must describe a picture whose data the file can hold.

#include <cstdint>
#include <cstring>

#include "cximage/CxImage.h"
#include "frame/OrvoPluginBytes.h"
#include "imaging/OrvoDevILImage.h"

namespace {

ILenum DevILType(uint32_t format) {
    switch (format) {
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

bool Within(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width * height <= CxImage::kMaxPixels;
}

uint32_t U32BE(const OrvoPluginBytes& file, uint64_t at) {
    const uint8_t* p = file.At(at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Run-length coded pixels: one packet of a count byte and one pixel stands for at most 128.
bool PlausibleTGA(const OrvoPluginBytes& file) {
    if (!file.Has(0, 18) || file.U8(1) > 1) return false;
    const uint8_t type = file.U8(2);
    const bool mapped = type == 1 || type == 9;
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    if (mapped && file.U8(1) != 1) return false;  // indexes need their colour map
    const uint8_t bits = file.U8(16);
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
    const uint64_t width = file.U16(12), height = file.U16(14);
    if (!Within(width, height)) return false;
    uint64_t start = 18 + uint64_t(file.U8(0));
    if (file.U8(1) == 1) start += uint64_t(file.U16(5)) * ((file.U8(7) + 7u) / 8);
    if (!file.Has(start, 0)) return false;
    const uint64_t available = file.Size() - start;
    const uint64_t pixelBytes = (bits + 7u) / 8;
    if (type >= 9) return (width * height + 127) / 128 * (1 + pixelBytes) <= available;
    return width * height * pixelBytes <= available;
}

// A run of up to 63 bytes takes two bytes of the file.
bool PlausiblePCX(const OrvoPluginBytes& file) {
    if (!file.Has(0, 128) || file.U8(0) != 10 || file.U8(2) > 1) return false;
    const uint8_t bits = file.U8(3);
    const uint8_t planes = file.U8(65);
    if ((bits != 1 && bits != 2 && bits != 4 && bits != 8) || planes < 1 || planes > 4) return false;
    const uint32_t xmin = file.U16(4), ymin = file.U16(6), xmax = file.U16(8), ymax = file.U16(10);
    if (xmin > xmax || ymin > ymax) return false;
    const uint64_t width = xmax - xmin + 1, height = ymax - ymin + 1;
    const uint64_t line = file.U16(66);
    if (line < (width * bits + 7) / 8 || line > 2 * width + 16 || !Within(width, height)) return false;
    const uint64_t bytes = line * planes * height;
    const uint64_t available = file.Size() - 128;
    return file.U8(2) == 1 ? (bytes + 62) / 63 * 2 <= available : bytes <= available;
}

// A bitmap inside an icon: its header, palette, colour rows and mask rows all inside the entry.
bool PlausibleIconBitmap(const OrvoPluginBytes& file, uint64_t offset, uint64_t length) {
    const uint32_t header = file.U32(offset);
    const int32_t width = file.I32(offset + 4);
    const int32_t height = file.I32(offset + 8);  // colour and mask rows together
    const uint32_t bits = file.U16(offset + 14);
    const uint32_t colours = file.U32(offset + 32);
    if (header < 40 || header > length || width <= 0 || width > 4096 || height <= 1 || height > 8192)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (colours > 256) return false;
    const uint64_t palette = bits <= 8 ? uint64_t(colours ? colours : 1u << bits) * 4 : 0;
    const uint64_t rows = uint64_t(height) / 2;
    const uint64_t colourRow = (uint64_t(width) * bits + 31) / 32 * 4;
    const uint64_t maskRow = (uint64_t(width) + 31) / 32 * 4;
    return header + palette + (colourRow + maskRow) * rows <= length;
}

// An icon stored as PNG: a picture of at most 4096 squared that deflate could have packed into
// the entry (it packs at most 1032 bytes into one).
bool PlausibleIconPng(const OrvoPluginBytes& file, uint64_t offset, uint64_t length) {
    if (length < 24 || std::memcmp(file.At(offset + 12), "IHDR", 4) != 0) return false;
    const uint64_t width = U32BE(file, offset + 16), height = U32BE(file, offset + 20);
    return width > 0 && height > 0 && width <= 4096 && height <= 4096 && width * height / 8 <= length * 1032;
}

// Every entry of the directory inside the file, and what each holds inside its entry.
bool PlausibleICO(const OrvoPluginBytes& file) {
    if (!file.Has(0, 6) || file.U16(0) != 0 || (file.U16(2) != 1 && file.U16(2) != 2)) return false;
    const uint32_t count = file.U16(4);
    if (count == 0 || !file.Has(6, uint64_t(count) * 16)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t entry = 6 + uint64_t(i) * 16;
        const uint64_t length = file.U32(entry + 8), offset = file.U32(entry + 12);
        if (length < 40 || !file.Has(offset, length)) return false;
        const bool png = file.U8(offset) == 0x89;
        if (!(png ? PlausibleIconPng(file, offset, length) : PlausibleIconBitmap(file, offset, length)))
            return false;
    }
    return true;
}

bool Plausible(uint32_t format, const uint8_t* data, size_t size) {
    const OrvoPluginBytes file(data, size);
    switch (format) {
        case CXIMAGE_FORMAT_TGA:
            return PlausibleTGA(file);
        case CXIMAGE_FORMAT_PCX:
            return PlausiblePCX(file);
        case CXIMAGE_FORMAT_ICO:
            return PlausibleICO(file);
        default:
            return false;
    }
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
    OrvoDevILImage devil;
    if (!devil.Load(type, data, size)) {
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
    if (!OrvoDevILImage::ConvertToBGRA()) {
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
    std::memcpy(image.bgra.data(), pixels, image.bgra.size());
    return true;
}

bool EncodeBMP(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error) {
    OrvoDevILImage devil;
    if (!devil.SetPixels(image.width, image.height, image.bgra.data()) ||
        !ilConvertImage(IL_BGR, IL_UNSIGNED_BYTE)) {
        error = "DevIL cannot take the image";
        return false;
    }
    if (!devil.Save(IL_BMP, out)) {
        error = "DevIL cannot write BMP";
        return false;
    }
    return true;
}

}  // namespace cximage
