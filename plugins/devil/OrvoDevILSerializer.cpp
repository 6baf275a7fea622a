#include "devil/OrvoDevILSerializer.h"

#include <IL/il.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Common/OrvoAssert.h"

namespace {

const char* const kSource = ".\\OrvoDevILSerializer";

// DevIL is set up for one call and shut down after it, so no decoder state survives; images
// come with their first row at the top whatever the file stores.
class DevILSession {
public:
    DevILSession() {
        ilInit();
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        ilEnable(IL_ORIGIN_SET);
        ilGenImages(1, &m_nImage);
        ilBindImage(m_nImage);
    }
    ~DevILSession() {
        ilBindImage(0);
        ilDeleteImages(1, &m_nImage);
        ilShutDown();
    }
    DevILSession(const DevILSession&) = delete;
    DevILSession& operator=(const DevILSession&) = delete;
    ILuint Image() const { return m_nImage; }

private:
    ILuint m_nImage = 0;
};

// Makes face f (a cube's face, or the f-th image of a set) and level m current, as 32-bit
// BGRA bytes. Every selection starts from the loaded image, so f and m count from the first.
// Whether DevIL's current image is what it says it is: its bytes per pixel fit its format and
// type, and its data is exactly width x height x depth pixels. Converting an image whose
// description does not fit its data reads past DevIL's buffer.
bool Consistent() {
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
    const ILint bytes = (type == IL_BYTE || type == IL_UNSIGNED_BYTE)                        ? 1
                        : (type == IL_SHORT || type == IL_UNSIGNED_SHORT || type == IL_HALF) ? 2
                        : (type == IL_INT || type == IL_UNSIGNED_INT || type == IL_FLOAT)    ? 4
                        : type == IL_DOUBLE                                                  ? 8
                                                                                             : 0;
    const ILint bpp = ilGetInteger(IL_IMAGE_BPP);
    const int64_t pixels =
        int64_t(ilGetInteger(IL_IMAGE_WIDTH)) * ilGetInteger(IL_IMAGE_HEIGHT) * ilGetInteger(IL_IMAGE_DEPTH);
    return bytes != 0 && bpp == channels * bytes && pixels > 0 &&
           ilGetInteger(IL_IMAGE_SIZE_OF_DATA) == pixels * bpp;
}

bool Select(ILuint image, bool facesAsImages, unsigned int face, unsigned int level) {
    ilBindImage(image);
    if (face && !(facesAsImages ? ilActiveImage(face) : ilActiveFace(face))) return false;
    if (level && !ilActiveMipmap(level)) return false;
    return Consistent() && ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE) == IL_TRUE && Consistent();
}

// Copies DevIL's current image into one surface, never more than either of them holds; a
// surface DevIL fills only in part keeps zeros in the rest.
bool CopyCurrent(OrvoTexture& texture, unsigned int face, unsigned int level) {
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture.GetBuffer(face, level);
    if (buffer.IsNull()) return false;
    const ILubyte* pixels = ilGetData();
    const ILint available = ilGetInteger(IL_IMAGE_SIZE_OF_DATA);
    uint8_t* out = static_cast<uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
    if (!out) return false;
    const size_t length = buffer->GetSizeInBytes();
    const size_t copied = pixels && available > 0 ? std::min(length, size_t(available)) : 0;
    if (copied) std::memcpy(out, pixels, copied);
    std::memset(out + copied, 0, length - copied);
    buffer->Unlock();
    return true;
}

uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t FourCC(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

const uint32_t kDDSHeaderSize = 128;
const uint32_t kFlagMipmapCount = 0x20000;
const uint32_t kPixelAlpha = 0x1;
const uint32_t kPixelFourCC = 0x4;
const uint32_t kPixelLuminance = 0x20000;
const uint32_t kCapsComplex = 0x8;
const uint32_t kCaps2Cube = 0x200;
const uint32_t kCaps2Volume = 0x200000;
const uint32_t kCubeFaceBits[6] = {0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};

// Pictures beyond this many pixels (all faces and slices) are refused before DevIL sees them.
const uint64_t kMaxPixels = uint64_t(1) << 26;

uint32_t Get32BE(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// DevIL sizes its buffers from a file's header and trusts it, so the sizes are checked here
// first; what passes is a picture of bounded size, whatever else the file gets wrong.
bool PlausiblePSD(const uint8_t* d, size_t size) {
    if (size < 26 || std::memcmp(d, "8BPS", 4) != 0 || d[4] != 0 || d[5] != 1) return false;
    const uint32_t channels = uint32_t(d[12]) << 8 | d[13];
    const uint32_t height = Get32BE(d + 14), width = Get32BE(d + 18);
    const uint32_t depth = uint32_t(d[22]) << 8 | d[23];
    if (channels < 1 || channels > 56 || (depth != 1 && depth != 8 && depth != 16 && depth != 32))
        return false;
    return width > 0 && height > 0 && uint64_t(width) * height <= kMaxPixels;
}

// The resolution line follows the first empty line: "-Y height +X width" or a swapped form.
bool PlausibleHDR(const uint8_t* d, size_t size) {
    if (size < 2 || d[0] != '#' || d[1] != '?') return false;
    const size_t limit = std::min<size_t>(size, 8192);
    for (size_t i = 1; i + 1 < limit; ++i) {
        if (d[i] != '\n' || d[i + 1] != '\n') continue;
        char line[64] = {};
        std::memcpy(line, d + i + 2, std::min<size_t>(sizeof line - 1, size - i - 2));
        char a = 0, b = 0, c = 0, e = 0;
        unsigned long first = 0, second = 0;
        if (std::sscanf(line, "%c%c %lu %c%c %lu", &a, &b, &first, &c, &e, &second) != 6) return false;
        return first > 0 && second > 0 && first <= kMaxPixels && second <= kMaxPixels &&
               first * second <= kMaxPixels;
    }
    return false;
}

bool PlausibleDDS(const uint8_t* d, size_t size) {
    if (size < kDDSHeaderSize) return false;
    const uint64_t faces = (Get32(d + 108) & kCapsComplex) && (Get32(d + 112) & kCaps2Cube) ? 6 : 1;
    const uint64_t pixels =
        uint64_t(Get32(d + 16)) * Get32(d + 12) * std::max<uint32_t>(Get32(d + 24), 1) * faces;
    return pixels > 0 && pixels <= kMaxPixels && Get32(d + 28) <= 32;
}

bool Plausible(unsigned int type, const void* data, size_t size) {
    const uint8_t* d = static_cast<const uint8_t*>(data);
    switch (type) {
        case OrvoDevILSerializer::kTypePSD:
            return PlausiblePSD(d, size);
        case OrvoDevILSerializer::kTypeHDR:
            return PlausibleHDR(d, size);
        case OrvoDevILSerializer::kTypeDDS:
            return PlausibleDDS(d, size);
        default:
            return false;
    }
}

}  // namespace

unsigned int OrvoDDSPixelFormatCode(uint32_t flags, uint32_t fourCC) {
    if (!(flags & kPixelFourCC)) {
        if (flags & kPixelLuminance) return (flags & kPixelAlpha) ? 10 : 9;
        return (flags & kPixelAlpha) ? 0 : 1;
    }
    switch (fourCC) {
        case FourCC("DXT1"):
            return 2;
        case FourCC("DXT2"):
            return 3;
        case FourCC("DXT3"):
            return 4;
        case FourCC("DXT4"):
            return 5;
        case FourCC("DXT5"):
            return 6;
        case FourCC("ATI2"):
            return 7;
        case FourCC("ATI1"):
            return 8;
        case FourCC("RXGB"):
            return 11;
        case 36:
            return 12;
        case 111:
            return 13;
        case 112:
            return 14;
        case 113:
            return 15;
        case 114:
            return 16;
        case 115:
            return 17;
        case 116:
            return 18;
        default:
            return 255;
    }
}

bool OrvoDevILSerializer::import(OrvoTexturePtr& texture, unsigned int type) {
    if (texture.IsNull()) return false;
    OrvoDataStreamPtr stream = texture->GetDataStream();
    const void* data = stream.IsNull() ? nullptr : stream->Buffer();
    DevILSession session;
    if (!data || !Plausible(type, data, stream->Size()) || !ilLoadL(type, data, stream->Size())) {
        ilGetError();
        const OrvoString message =
            OrvoString("Load a texture named resource '") + texture->GetName() + "' failed";
        OrvoAssert::Report("false", message.c_str(), kSource, "OrvoDevILSerializer::import", 30);
        return false;
    }
    const ILint images = ilGetInteger(IL_NUM_IMAGES);
    const ILint faces = ilGetInteger(IL_NUM_FACES);
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILint depth = ilGetInteger(IL_IMAGE_DEPTH);
    const ILint mipmaps = ilGetInteger(IL_NUM_MIPMAPS);
    // This DevIL keeps the six sides of a cube map as faces of one image; older ones kept
    // them as six images. Either is a cube; one image is a plain texture; anything else is not
    // a texture.
    bool facesAsImages = false;
    unsigned int extraFaces = 0;
    if (images == 0 && faces == 5) {
        extraFaces = 5;
    } else if (images == 5 && faces == 0) {
        extraFaces = 5;
        facesAsImages = true;
    } else if (images != 0 || faces != 0) {
        return false;
    }
    if (width <= 0 || height <= 0 || depth <= 0 || mipmaps < 0) return false;
    if (extraFaces) texture->SetType(OrvoTexture::TYPE_CUBE);
    if (depth > 1) texture->SetType(OrvoTexture::TYPE_3D);
    texture->SetWidth(unsigned(width));
    texture->SetHeight(unsigned(height));
    texture->SetDepth(unsigned(depth));
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    if (mipmaps != 0) {
        texture->SetNumMipmaps(unsigned(mipmaps));
        texture->SetUsage(texture->GetUsage() & ~unsigned(OrvoTexture::USAGE_AUTOMIPMAP));
    }
    texture->CreateInternalResources();
    for (unsigned int f = 0; f <= extraFaces; ++f) {
        for (unsigned int m = 0; m <= unsigned(mipmaps); ++m) {
            if (!Select(session.Image(), facesAsImages, f, m) || !CopyCurrent(*texture, f, m)) return false;
        }
    }
    texture->UpdateContents();
    return true;
}

unsigned int OrvoDevILSerializer::exportImage(OrvoTexturePtr& texture, unsigned int type,
                                              OrvoDataStreamPtr& stream) {
    if (texture.IsNull() || stream.IsNull()) return 0;
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    if (buffer.IsNull()) return 0;
    const ORVOPIXELFMT format = buffer->GetFormat();
    if (format != ORVOPF_A8R8G8B8 && format != ORVOPF_X8R8G8B8) return 0;
    const unsigned int width = buffer->GetWidth();
    const unsigned int height = buffer->GetHeight();
    const OrvoPixelBox& box =
        buffer->Lock(OrvoBox<unsigned int>(width, height, 1), OrvoBuffer::LOCK_READ_ONLY);
    if (!box.m_pData) {
        buffer->Unlock();
        return 0;
    }
    // DevIL takes the rows packed: a padded surface is packed first.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> pixels(row * height);
    const size_t pitch = box.m_nRowPitch ? box.m_nRowPitch : row;
    for (unsigned int y = 0; y < height; ++y)
        std::memcpy(&pixels[y * row], static_cast<const uint8_t*>(box.m_pData) + y * pitch, row);
    buffer->Unlock();
    DevILSession session;
    bool saved = ilTexImage(width, height, 1, 4, IL_BGRA, IL_UNSIGNED_BYTE, pixels.data()) == IL_TRUE;
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);  // the rows handed over start at the top
    // The save measures the file when given no buffer, so any size is written whole.
    std::vector<uint8_t> file;
    if (saved) {
        const ILuint needed = ilSaveL(type, nullptr, 0);
        file.resize(needed);
        saved = needed != 0 && ilSaveL(type, file.data(), needed) != 0 && ilGetLumpPos() == needed;
    }
    const unsigned int written = saved ? stream->Write(file.data(), unsigned(file.size())) : 0;
    if (!saved || written != file.size()) {
        const OrvoString message =
            OrvoString("Save a texture named resource '") + texture->GetName() + "' failed";
        OrvoAssert::Report("false", message.c_str(), kSource, "OrvoDevILSerializer::exportImage", 0);
        return 0;
    }
    return written;
}

bool OrvoDDSSerializer::Import(OrvoTexturePtr& texture) {
    if (texture.IsNull()) return false;
    OrvoDataStreamPtr stream = texture->GetDataStream();
    const uint8_t* file = stream.IsNull() ? nullptr : static_cast<const uint8_t*>(stream->Buffer());
    const size_t size = file ? stream->Size() : 0;
    if (size < kDDSHeaderSize) return false;
    const uint32_t headerSize = Get32(file + 4);
    if (std::toupper(file[0]) != 'D' || std::toupper(file[1]) != 'D' || std::toupper(file[2]) != 'S' ||
        file[3] != ' ' || (headerSize != 124 && headerSize != 0x20534444u) || Get32(file + 76) != 32)
        return false;
    const uint32_t height = Get32(file + 12);
    const uint32_t width = Get32(file + 16);
    if (width == 0 || height == 0) return false;
    const unsigned int code = OrvoDDSPixelFormatCode(Get32(file + 80), Get32(file + 84));
    if (code < 2 || code > 6) return import(texture, kTypeDDS);

    const uint32_t flags = Get32(file + 8);
    const uint32_t depth = std::max<uint32_t>(Get32(file + 24), 1);
    const uint32_t mipmapCount = Get32(file + 28);
    const uint32_t extraLevels = (flags & kFlagMipmapCount) && mipmapCount ? mipmapCount - 1 : 0;
    const uint32_t caps = Get32(file + 108);
    const uint32_t caps2 = Get32(file + 112);
    const bool cube = (caps & kCapsComplex) && (caps2 & kCaps2Cube);
    if (cube) {
        texture->SetType(OrvoTexture::TYPE_CUBE);
        texture->SetDepth(1);
    } else if (caps2 & kCaps2Volume) {
        texture->SetType(OrvoTexture::TYPE_3D);
        texture->SetDepth(depth);
    } else {
        texture->SetType(OrvoTexture::TYPE_2D);
        texture->SetDepth(1);
    }
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetPixelFormat(ORVOPIXELFMT(code + 22));
    texture->SetNumMipmaps(extraLevels);
    texture->SetUsage(texture->GetUsage() & ~unsigned(OrvoTexture::USAGE_AUTOMIPMAP));
    texture->CreateInternalResources();

    size_t position = kDDSHeaderSize;
    for (unsigned int face = 0; face < (cube ? 6u : 1u); ++face) {
        if (cube && !(caps2 & kCubeFaceBits[face])) continue;  // absent sides have no data
        for (uint32_t level = 0; level <= extraLevels; ++level) {
            OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(face, level);
            if (buffer.IsNull()) return false;
            const size_t length = buffer->GetSizeInBytes();
            // The file must hold every surface it declares.
            if (length > size - position) {
                const OrvoString message =
                    OrvoString("The DDS file '") + texture->GetName() + "' is shorter than its surfaces";
                OrvoAssert::Report("position + length <= size", message.c_str(), kSource,
                                   "OrvoDDSSerializer::Import", 0);
                return false;
            }
            void* out = buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD);
            if (!out) return false;
            std::memcpy(out, file + position, length);
            buffer->Unlock();
            position += length;
        }
    }
    texture->UpdateContents();
    return true;
}
