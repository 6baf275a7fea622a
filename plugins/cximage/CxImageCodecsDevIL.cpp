// BMP, ICO, TGA and PCX decoded by DevIL and BMP encoded by it. Each call works on an image
// of its own, named and deleted here, with the origin fixed to the top so that DevIL hands
// rows from the top whatever the file stores.

#include <algorithm>

#include <IL/il.h>

#include "cximage/CxImage.h"

namespace {

ILenum DevILType(uint32_t format) {
    switch (format) {
        case CXIMAGE_FORMAT_BMP: return IL_BMP;
        case CXIMAGE_FORMAT_ICO: return IL_ICO;
        case CXIMAGE_FORMAT_TGA: return IL_TGA;
        case CXIMAGE_FORMAT_PCX: return IL_PCX;
        default: return IL_TYPE_UNKNOWN;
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

bool HasAlphaFormat(ILint format) {
    return format == IL_RGBA || format == IL_BGRA || format == IL_LUMINANCE_ALPHA;
}

}  // namespace

namespace cximage {

bool DecodeDevIL(uint32_t format, const uint8_t* data, size_t size, CxImagePixels& image, std::string& error) {
    const ILenum type = DevILType(format);
    if (type == IL_TYPE_UNKNOWN || size > 0xFFFFFFFFu) {
        error = "unsupported format";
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
    if (!ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE)) {
        error = "DevIL cannot convert the image";
        return false;
    }
    // Only the bytes of the size asked for are taken, whatever DevIL's own buffer holds.
    const ILubyte* pixels = ilGetData();
    if (!pixels || ilGetInteger(IL_IMAGE_WIDTH) != width || ilGetInteger(IL_IMAGE_HEIGHT) != height ||
        ilGetInteger(IL_IMAGE_SIZE_OF_DATA) < ILint(image.bgra.size()) ||
        ilGetInteger(IL_IMAGE_DEPTH) < 1) {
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
