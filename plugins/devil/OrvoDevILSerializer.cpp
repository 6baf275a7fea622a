#include "devil/OrvoDevILSerializer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Common/OrvoAssert.h"
#include "devil/OrvoPSDCodec.h"
#include "imaging/OrvoDevILImage.h"

namespace {

const char* const kSource = ".\\OrvoDevILSerializer";

// Copies `length` bytes of pixels into one surface, never more than either holds; a surface
// filled only in part keeps zeros in the rest.
bool FillSurface(OrvoTexture& texture, unsigned int face, unsigned int level, const void* pixels,
                 size_t length) {
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture.GetBuffer(face, level);
    if (buffer.IsNull()) return false;
    uint8_t* out = static_cast<uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
    if (!out) return false;
    const size_t size = buffer->GetSizeInBytes();
    const size_t copied = pixels ? std::min(size, length) : 0;
    if (copied) std::memcpy(out, pixels, copied);
    std::memset(out + copied, 0, size - copied);
    buffer->Unlock();
    return true;
}

// DevIL's current image into one surface.
bool CopyCurrent(OrvoTexture& texture, unsigned int face, unsigned int level) {
    const ILint available = ilGetInteger(IL_IMAGE_SIZE_OF_DATA);
    return FillSurface(texture, face, level, ilGetData(), available > 0 ? size_t(available) : 0);
}

void ReportShortFile(const OrvoTexturePtr& texture) {
    const OrvoString message =
        OrvoString("The DDS file '") + texture->GetName() + "' is shorter than its surfaces";
    OrvoAssert::ReportDamaged(texture->GetSourceFile().c_str(), "the file is shorter than its surfaces",
                              "position + length <= size", message.c_str(), kSource,
                              "OrvoDDSSerializer::Import", 0);
}

void ReportLoadFailure(const OrvoTexturePtr& texture) {
    const OrvoString message =
        OrvoString("Load a texture named resource '") + texture->GetName() + "' failed";
    OrvoAssert::ReportDamaged(texture->GetSourceFile().c_str(), "it is no picture DevIL reads", "false",
                              message.c_str(), kSource, "OrvoDevILSerializer::import", 30);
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
const uint32_t kFlagPitch = 0x8;
const uint32_t kFlagLinearSize = 0x80000;
const uint32_t kCapsComplex = 0x8;
const uint32_t kCapsMipmap = 0x400000;
const uint32_t kCaps2Cube = 0x200;
const uint32_t kCaps2Volume = 0x200000;
const uint32_t kCubeFaceBits[6] = {0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};

// Pictures beyond this many pixels (all faces and slices) are refused before DevIL sees them.
const uint64_t kMaxPixels = uint64_t(1) << 26;

// Whether the header declares a cube map.
bool IsCube(const uint8_t* file) {
    return (Get32(file + 108) & kCapsComplex) && (Get32(file + 112) & kCaps2Cube);
}

// The faces the file holds: those sides of a cube whose bits are set (at least one), else one.
uint32_t FacesInFile(const uint8_t* file) {
    if (!IsCube(file)) return 1;
    uint32_t faces = 0;
    for (uint32_t bit : kCubeFaceBits) faces += (Get32(file + 112) & bit) ? 1 : 0;
    return std::max(faces, 1u);
}

// The slices of a face as the block copy takes them: a volume's depth; a cube's faces have one.
uint32_t Slices(const uint8_t* file) {
    return !IsCube(file) && (Get32(file + 112) & kCaps2Volume) ? std::max<uint32_t>(Get32(file + 24), 1) : 1;
}

// The bytes a file holds for the top level of one face (all its slices) in the pixel format of
// the header's classification; 0 for a format that neither this reader nor DevIL reads.
uint64_t TopLevelBytes(unsigned int code, uint32_t bits, uint64_t width, uint64_t height, uint64_t slices) {
    // Beyond these no product below can wrap, and no texture is this large.
    if (width > (1u << 20) || height > (1u << 20) || slices > (1u << 16)) return 0;
    const uint64_t pixels = width * height * slices;
    const uint64_t blocks = (width + 3) / 4 * ((height + 3) / 4) * slices;
    switch (code) {
        case 0:
        case 1:
        case 9:
        case 10:
            return bits == 8 || bits == 16 || bits == 24 || bits == 32 ? pixels * (bits / 8) : 0;
        case 2:  // DXT1
        case 8:  // ATI1
            return blocks * 8;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 11:
            return blocks * 16;
        case 13:
            return pixels * 2;
        case 14:
        case 16:
            return pixels * 4;
        case 12:
        case 15:
        case 17:
            return pixels * 8;
        case 18:
            return pixels * 16;
        default:
            return 0;
    }
}

// Where the pictures of a DDS file DevIL reads lie: each face (six for a cube map, else one)
// holds every level from the top down, each level halving each size down to 1; a file counts
// at most as many levels as its largest size halves into. `bytes` is 0 for a format neither
// this reader nor DevIL reads.
struct DdsLayout {
    unsigned int code = 255;
    uint32_t bits = 0;
    uint64_t width = 0, height = 0, slices = 1;
    uint32_t levels = 1;
    uint32_t faces = 1;
    uint64_t faceBytes = 0;

    uint64_t Size(uint64_t size, uint32_t level) const { return std::max<uint64_t>(size >> level, 1); }
    uint64_t LevelBytes(uint32_t level) const {
        return TopLevelBytes(code, bits, Size(width, level), Size(height, level), Size(slices, level));
    }
};

// DevIL takes the header's depth whatever the flags say, also for the faces of a cube.
DdsLayout LayoutOf(const uint8_t* d) {
    DdsLayout layout;
    layout.code = OrvoDDSPixelFormatCode(Get32(d + 80), Get32(d + 84));
    layout.bits = Get32(d + 88);
    layout.width = Get32(d + 16);
    layout.height = Get32(d + 12);
    layout.slices = std::max<uint32_t>(Get32(d + 24), 1);
    layout.faces = IsCube(d) ? 6 : 1;
    uint32_t chain = 1;
    for (uint64_t largest = std::max({layout.width, layout.height, layout.slices}); largest > 1;
         largest >>= 1)
        ++chain;
    layout.levels = std::min(std::max<uint32_t>(Get32(d + 28), 1), chain);
    for (uint32_t level = 0; level < layout.levels; ++level) {
        const uint64_t bytes = layout.LevelBytes(level);
        if (bytes == 0) {
            layout.faceBytes = 0;
            break;
        }
        layout.faceBytes += bytes;
    }
    return layout;
}

// DevIL sizes its buffers from a file's header and trusts it, so the sizes are checked here
// first; what passes is a picture of bounded size whose data the file can hold, and a cube map
// with all six sides. Every level the header counts must be there: DevIL loses the levels it
// made when the file ends before the last one. The pitch or linear size field, which DevIL
// reserves as it stands, is no more than the data after the header.
bool PlausibleDDS(const uint8_t* d, size_t size) {
    if (size < kDDSHeaderSize) return false;
    // DevIL writes through a null face for a cube map that lacks some of its sides.
    if (IsCube(d) && FacesInFile(d) != 6) return false;
    const DdsLayout layout = LayoutOf(d);
    const uint64_t data = size - kDDSHeaderSize;
    // Bounded sizes first, so that no product below can wrap.
    if (layout.width > (1u << 20) || layout.height > (1u << 20) || layout.slices > (1u << 16)) return false;
    if (layout.width * layout.height * layout.slices * layout.faces > kMaxPixels || Get32(d + 28) > 32 ||
        Get32(d + 20) > data)
        return false;
    return layout.faceBytes > 0 && layout.faceBytes * layout.faces <= data;
}

// An axis of the resolution line: "-Y", "+Y", "-X" or "+X".
bool IsAxis(const char* word) {
    return (word[0] == '-' || word[0] == '+') && (word[1] == 'X' || word[1] == 'Y') && word[2] == 0;
}

// The resolution line follows the first empty line, looked for as DevIL does: after the first
// ten bytes (the length of "#?RADIANCE", taken whole whatever the first line holds), so that an
// empty line inside them is not the header's end. It holds two axes, each followed by its size,
// the first being the number of scanlines (DevIL takes them so, whatever the letters say). Each
// scanline takes four bytes a pixel, or, run-length coded, four bytes and then at least two for
// each run of up to 127 values of each of the four components.
bool PlausibleHDR(const uint8_t* d, size_t size) {
    constexpr size_t kSignature = 10;
    if (size < kSignature + 2 || d[0] != '#' || d[1] != '?') return false;
    const size_t limit = std::min<size_t>(size, 8192);
    for (size_t i = kSignature; i + 1 < limit; ++i) {
        if (d[i] != '\n' || d[i + 1] != '\n') continue;
        const size_t start = i + 2;
        const void* end = std::memchr(d + start, '\n', std::min<size_t>(64, size - start));
        if (!end) return false;
        const size_t length = size_t(static_cast<const uint8_t*>(end) - d) - start;
        char line[65] = {};
        std::memcpy(line, d + start, length);
        char first[8] = {}, second[8] = {};
        unsigned long lines = 0, width = 0;
        if (std::sscanf(line, "%7s %lu %7s %lu", first, &lines, second, &width) != 4 || !IsAxis(first) ||
            !IsAxis(second))
            return false;
        if (lines == 0 || width == 0 || lines > kMaxPixels || width > kMaxPixels ||
            lines * width > kMaxPixels)
            return false;
        const uint64_t least =
            std::min<uint64_t>(uint64_t(width) * 4, 4 + 8 * ((uint64_t(width) + 126) / 127));
        return lines * least <= size - (start + length + 1);
    }
    return false;
}

void Put32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A DDS file goes to DevIL one picture at a time: each level of each side a plain picture of its
// own (the file's header with that level's sizes, without levels, cube bits, pitch or linear
// size). DevIL's own readers of levels and of cube maps lose the levels they make, at every
// load of a cube map with levels and whenever a level does not read; its reader of one plain
// picture does not, and reserves no more than the picture's size.
bool ImportPictures(OrvoTexture& texture, const uint8_t* data) {
    const DdsLayout layout = LayoutOf(data);
    // DevIL reads the header's depth whatever the flags say; a cube map has none.
    if (layout.faces == 6 && layout.slices > 1) return false;
    std::vector<uint8_t> picture(kDDSHeaderSize + layout.LevelBytes(0));
    std::memcpy(picture.data(), data, kDDSHeaderSize);
    Put32At(picture, 8, Get32(data + 8) & ~(kFlagMipmapCount | kFlagPitch | kFlagLinearSize));
    Put32At(picture, 20, 0);
    Put32At(picture, 28, 0);
    Put32At(picture, 108, Get32(data + 108) & ~(kCapsComplex | kCapsMipmap));
    Put32At(picture, 112, layout.faces == 6 ? 0 : Get32(data + 112) & kCaps2Volume);
    const uint8_t* source = data + kDDSHeaderSize;
    for (uint32_t face = 0; face < layout.faces; ++face) {
        for (uint32_t level = 0; level < layout.levels; ++level) {
            const uint64_t bytes = layout.LevelBytes(level);
            const uint64_t width = layout.Size(layout.width, level),
                           height = layout.Size(layout.height, level);
            const uint64_t depth = layout.Size(layout.slices, level);
            Put32At(picture, 12, uint32_t(height));
            Put32At(picture, 16, uint32_t(width));
            Put32At(picture, 24, layout.slices > 1 ? uint32_t(depth) : Get32(data + 24));
            picture.resize(kDDSHeaderSize + bytes);
            std::memcpy(picture.data() + kDDSHeaderSize, source, bytes);
            source += bytes;
            OrvoDevILImage devil;
            if (!devil.Load(OrvoDevILSerializer::kTypeDDS, picture.data(), picture.size())) return false;
            if (ilGetInteger(IL_NUM_IMAGES) != 0 || ilGetInteger(IL_NUM_FACES) != 0 ||
                ilGetInteger(IL_NUM_MIPMAPS) != 0 || ilGetInteger(IL_IMAGE_WIDTH) != ILint(width) ||
                ilGetInteger(IL_IMAGE_HEIGHT) != ILint(height) ||
                ilGetInteger(IL_IMAGE_DEPTH) != ILint(depth))
                return false;
            if (face == 0 && level == 0) {
                texture.SetType(layout.faces == 6 ? OrvoTexture::TYPE_CUBE
                                : depth > 1       ? OrvoTexture::TYPE_3D
                                                  : OrvoTexture::TYPE_2D);
                texture.SetWidth(unsigned(width));
                texture.SetHeight(unsigned(height));
                texture.SetDepth(unsigned(depth));
                texture.SetPixelFormat(ORVOPF_A8R8G8B8);
                if (layout.levels > 1) {
                    texture.SetNumMipmaps(layout.levels - 1);
                    texture.SetUsage(texture.GetUsage() & ~unsigned(OrvoTexture::USAGE_AUTOMIPMAP));
                }
                texture.CreateInternalResources();
            }
            if (!devil.Select(false, 0, 0) || !CopyCurrent(texture, face, level)) return false;
        }
    }
    texture.UpdateContents();
    return true;
}

bool Plausible(unsigned int type, const void* data, size_t size) {
    const uint8_t* d = static_cast<const uint8_t*>(data);
    switch (type) {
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

bool OrvoDDSFitsDevIL(const uint8_t* file, size_t size) {
    return file != nullptr && PlausibleDDS(file, size);
}

bool OrvoDDSHoldsTopLevels(const uint8_t* file, size_t size) {
    if (!file || size < kDDSHeaderSize) return false;
    const uint64_t width = Get32(file + 16), height = Get32(file + 12);
    const unsigned int code = OrvoDDSPixelFormatCode(Get32(file + 80), Get32(file + 84));
    const uint64_t bytes = TopLevelBytes(code, Get32(file + 88), width, height, Slices(file));
    return bytes > 0 && bytes * FacesInFile(file) <= size - kDDSHeaderSize;
}

bool OrvoDevILSerializer::import(OrvoTexturePtr& texture, unsigned int type) {
    if (texture.IsNull()) return false;
    OrvoDataStreamPtr stream = texture->GetDataStream();
    const uint8_t* data = stream.IsNull() ? nullptr : static_cast<const uint8_t*>(stream->Buffer());
    const size_t size = data ? stream->Size() : 0;
    if (type == kTypePSD) return importPSD(texture, data, size);
    if (!data || !Plausible(type, data, size)) {
        ReportLoadFailure(texture);
        return false;
    }
    if (type == kTypeDDS) {
        if (ImportPictures(*texture, data)) return true;
        ReportLoadFailure(texture);
        return false;
    }
    OrvoDevILImage devil;
    if (!devil.Load(type, data, size)) {
        ReportLoadFailure(texture);
        return false;
    }
    // What DevIL reads here is one picture (a cube map or levels come only from DDS files).
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILint depth = ilGetInteger(IL_IMAGE_DEPTH);
    const ILint mipmaps = ilGetInteger(IL_NUM_MIPMAPS);
    if (ilGetInteger(IL_NUM_IMAGES) != 0 || ilGetInteger(IL_NUM_FACES) != 0) return false;
    if (width <= 0 || height <= 0 || depth <= 0 || mipmaps < 0) return false;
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
    for (unsigned int m = 0; m <= unsigned(mipmaps); ++m)
        if (!devil.Select(false, 0, m) || !CopyCurrent(*texture, 0, m)) return false;
    texture->UpdateContents();
    return true;
}

bool OrvoDevILSerializer::importPSD(OrvoTexturePtr& texture, const uint8_t* data, size_t size) {
    OrvoPSDPicture picture;
    std::string error;
    if (!OrvoPSDCodec::Decode(data, size, picture, error)) {
        ReportLoadFailure(texture);
        return false;
    }
    texture->SetWidth(picture.width);
    texture->SetHeight(picture.height);
    texture->SetDepth(1);
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    texture->CreateInternalResources();
    if (!FillSurface(*texture, 0, 0, picture.bgra.data(), picture.bgra.size())) return false;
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
    // The encoders take the rows packed: a padded surface is packed first.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> pixels(row * height);
    const size_t pitch = box.m_nRowPitch ? box.m_nRowPitch : row;
    for (unsigned int y = 0; y < height; ++y)
        std::memcpy(&pixels[y * row], static_cast<const uint8_t*>(box.m_pData) + y * pitch, row);
    buffer->Unlock();
    std::vector<uint8_t> file;
    bool saved = false;
    if (type == kTypePSD) {
        file = OrvoPSDCodec::Encode(width, height, pixels.data(), format == ORVOPF_A8R8G8B8);
        saved = true;
    } else {
        OrvoDevILImage devil;
        saved = devil.SetPixels(width, height, pixels.data()) && devil.Save(type, file);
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
    if (!OrvoDDSHoldsTopLevels(file, size)) {
        ReportShortFile(texture);
        return false;
    }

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
                ReportShortFile(texture);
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
