/*
 * Wraps one DevIL image for the life of one object. Load or SetPixels fills the image, Select
 * makes one face and mipmap current and converts it, and Save encodes it. DevIL works on whichever
 * image is bound, so the non-static methods bind m_nImage first, while ConvertToBGRA and
 * IsConsistent act on what is already current. The library state is global: two objects must not
 * overlap in time, since the first destructor shuts DevIL down for both.
 */
#include "imaging/OrvoDevILImage.h"

OrvoDevILImage::OrvoDevILImage() {
    ilInit();
    // The origin function only names the wanted origin; enabling IL_ORIGIN_SET is what makes DevIL
    // flip loaded images to it.
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_ORIGIN_SET);
    ilGenImages(1, &m_nImage);
    ilBindImage(m_nImage);
}

OrvoDevILImage::~OrvoDevILImage() {
    ilBindImage(0);
    ilDeleteImages(1, &m_nImage);
    // ilGetError hands out one queued error per call, so it is repeated until the queue is empty.
    while (ilGetError() != IL_NO_ERROR) {
    }
    ilShutDown();
}

bool OrvoDevILImage::Load(ILenum type, const void* data, size_t size) {
    ilBindImage(m_nImage);
    // The upper limit guards the cast to ILuint, which would turn a size of 4 GiB + 16 into 16.
    if (!data || size == 0 || size > 0xFFFFFFFFu || !ilLoadL(type, data, ILuint(size))) {
        ilGetError();
        return false;
    }
    return true;
}

bool OrvoDevILImage::Select(bool facesAsImages, unsigned int face, unsigned int level) {
    // Binding again goes back to the first image, so an earlier Select does not add to this one.
    // The face comes before the level because mipmaps belong to a face; index 0 needs no call,
    // being current after the bind.
    ilBindImage(m_nImage);
    if (face && !(facesAsImages ? ilActiveImage(face) : ilActiveFace(face))) return false;
    if (level && !ilActiveMipmap(level)) return false;
    return ConvertToBGRA();
}

// The && order matters: an image that fails the first check is never converted, and the second
// check covers the converted result.
bool OrvoDevILImage::ConvertToBGRA() {
    // Converting an image whose description does not fit its data reads past DevIL's buffer;
    // some of its loaders (16-bit TGA) leave such images.
    return IsConsistent() && ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE) == IL_TRUE && IsConsistent();
}

bool OrvoDevILImage::IsConsistent() {
    ILint channels = 0;
    switch (ilGetInteger(IL_IMAGE_FORMAT)) {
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
    // A type outside this list gets 0 and is refused below.
    const ILint bytes = (type == IL_BYTE || type == IL_UNSIGNED_BYTE)                        ? 1
                        : (type == IL_SHORT || type == IL_UNSIGNED_SHORT || type == IL_HALF) ? 2
                        : (type == IL_INT || type == IL_UNSIGNED_INT || type == IL_FLOAT)    ? 4
                        : type == IL_DOUBLE                                                  ? 8
                                                                                             : 0;
    // The first factor is widened so the product is formed in 64 bits; 65536 x 65536 would not fit
    // an int.
    const int64_t pixels =
        int64_t(ilGetInteger(IL_IMAGE_WIDTH)) * ilGetInteger(IL_IMAGE_HEIGHT) * ilGetInteger(IL_IMAGE_DEPTH);
    // IL_IMAGE_BPP counts bytes here: a 4 x 2 RGB image of bytes must report 3 per pixel and 24
    // bytes of data. Images without pixels are refused.
    return bytes != 0 && ilGetInteger(IL_IMAGE_BPP) == channels * bytes && pixels > 0 &&
           ilGetInteger(IL_IMAGE_SIZE_OF_DATA) == pixels * channels * bytes;
}

bool OrvoDevILImage::SetPixels(uint32_t width, uint32_t height, const uint8_t* bgra) {
    // The caller must supply width * height * 4 bytes. DevIL's parameter is not const, hence the
    // cast.
    ilBindImage(m_nImage);
    return ilTexImage(width, height, 1, 4, IL_BGRA, IL_UNSIGNED_BYTE, const_cast<uint8_t*>(bgra)) == IL_TRUE;
}

bool OrvoDevILImage::Save(ILenum type, std::vector<uint8_t>& out) {
    ilBindImage(m_nImage);
    out.clear();
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);  // rows handed over, and rows loaded, start at the top
    // Without a buffer the save only measures the file.
    const ILuint needed = ilSaveL(type, nullptr, 0);
    if (needed == 0) return false;
    out.resize(needed);
    // The second pass must end exactly at the measured length, otherwise the buffer would carry a
    // cut or padded file, and it is dropped.
    if (ilSaveL(type, out.data(), needed) == 0 || ilGetLumpPos() != needed) {
        out.clear();
        return false;
    }
    return true;
}
