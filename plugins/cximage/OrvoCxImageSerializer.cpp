/*
 * Moves pictures between a texture's data stream, the imaging kit and the texture's top surface.
 * Loading decodes the whole stream first, then sizes and creates the texture, and only then locks
 * the surface and fills it. Saving copies the locked surface into a kit image, unlocks it, encodes
 * and writes the result in one call. Both directions turn the rows over, because the kit counts
 * them from the bottom and the surface from the top.
 */
#include "cximage/OrvoCxImageSerializer.h"

#include <cstdlib>
#include <cstring>

#include "Common/OrvoAssert.h"

namespace {

const char* const kSource = ".\\OrvoCxImageSerializer";

// For failures that are not the source file's fault; `what` opens the message, as in "Save a
// texture named resource 'x' failed: ...".
void ReportFailure(const OrvoTexturePtr& texture, const char* what, const char* why, const char* function) {
    const OrvoString message =
        OrvoString(what) + " a texture named resource '" + texture->GetName() + "' failed: " + why;
    OrvoAssert::Report("false", message.c_str(), kSource, function, 0);
}

// A file that is no picture the kit reads: the file is damaged, not the engine.
void ReportDamaged(const OrvoTexturePtr& texture, const char* why) {
    const OrvoString message =
        OrvoString("Load a texture named resource '") + texture->GetName() + "' failed: " + why;
    OrvoAssert::ReportDamaged(texture->GetSourceFile().c_str(), why, "false", message.c_str(), kSource,
                              "OrvoCxImageSerializer::import", 0);
}

}  // namespace

bool OrvoCxImageSerializer::import(OrvoTexturePtr& texture, uint32_t format) {
    if (texture.IsNull()) return false;
    OrvoDataStreamPtr stream = texture->GetDataStream();
    // A missing stream goes to the kit as a null block of size 0, and IsValid below decides.
    const uint8_t* data = stream.IsNull() ? nullptr : static_cast<const uint8_t*>(stream->Buffer());
    CxImage image(data, data ? stream->Size() : 0, format);
    if (!image.IsValid()) {
        ReportDamaged(texture, image.GetLastError());
        return false;
    }
    const uint32_t width = image.GetWidth();
    const uint32_t height = image.GetHeight();
    // An indexed picture carries its alpha in the palette, others in a channel of their own, so
    // each kind has its own test.
    const bool alpha = image.IsIndexed() ? image.AlphaPaletteIsValid() : image.AlphaIsValid();
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetPixelFormat(alpha ? ORVOPF_A8R8G8B8 : ORVOPF_X8R8G8B8);
    texture->CreateInternalResources();
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    // A surface smaller than the picture (the back end refused the size) takes nothing.
    if (buffer.IsNull() || buffer->GetSizeInBytes() < uint64_t(width) * height * 4) {
        ReportFailure(texture, "Load", "no surface of the picture's size", "OrvoCxImageSerializer::import");
        return false;
    }
    uint8_t* out = static_cast<uint8_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
    if (!out) return false;
    for (uint32_t row = 0; row < height; ++row) {
        // With height 4, surface row 0 takes kit row 3 and surface row 3 takes kit row 0.
        const long y = long(height - 1 - row);  // the kit counts rows from the bottom
        for (uint32_t x = 0; x < width; ++x, out += 4) {
            const RGBQUAD c = image.GetPixelColor(long(x), y, true);
            out[0] = c.rgbBlue;
            out[1] = c.rgbGreen;
            out[2] = c.rgbRed;
            out[3] = alpha ? c.rgbReserved : 255;
        }
    }
    buffer->Unlock();
    texture->UpdateContents();
    return true;
}

unsigned int OrvoCxImageSerializer::exportImage(OrvoTexturePtr& texture, uint32_t format,
                                                OrvoDataStreamPtr& stream) {
    if (texture.IsNull() || stream.IsNull()) return 0;
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    if (buffer.IsNull()) return 0;
    const ORVOPIXELFMT pixelFormat = buffer->GetFormat();
    if (pixelFormat != ORVOPF_A8R8G8B8 && pixelFormat != ORVOPF_X8R8G8B8) return 0;
    const uint32_t width = buffer->GetWidth();
    const uint32_t height = buffer->GetHeight();
    const uint32_t pixel = OrvoPixelBuffer::GetPixelFormatSize(pixelFormat);
    const OrvoPixelBox& box =
        buffer->Lock(OrvoBox<unsigned int>(width, height, 1), OrvoBuffer::LOCK_READ_ONLY);
    if (!box.m_pData) {
        // The lock is given back even when it yields no pixels.
        buffer->Unlock();
        return 0;
    }
    // Rows follow each other at the box's pitch, which a back end may pad.
    const size_t pitch = box.m_nRowPitch ? box.m_nRowPitch : size_t(width) * pixel;
    CxImage image(width, height, 32, 0);
    const uint8_t* data = static_cast<const uint8_t*>(box.m_pData);
    for (uint32_t i = 0; i < height; ++i) {
        // Turns the rows over again: with height 4, kit row 0 is read from surface row 3, at byte
        // 3 * pitch.
        const uint8_t* row = data + size_t(height - 1 - i) * pitch;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * pixel;
            const RGBQUAD c = {p[0], p[1], p[2], p[3]};
            image.SetPixelColor(long(x), long(i), c, true);
        }
    }
    buffer->Unlock();
    uint8_t* encoded = nullptr;
    int32_t size = 0;
    if (!image.Encode(encoded, size, format)) {
        ReportFailure(texture, "Save", image.GetLastError(), "OrvoCxImageSerializer::exportImage");
        return 0;
    }
    const unsigned int written = stream->Write(encoded, static_cast<unsigned int>(size));
    // The kit hands over a buffer that the caller must release with free. Doing it before the
    // check covers both the full and the short write.
    std::free(encoded);
    // A short write counts as failure, so the answer is either the whole encoded size or 0.
    if (written != static_cast<unsigned int>(size)) {
        ReportFailure(texture, "Save", "the stream took only part of the file",
                      "OrvoCxImageSerializer::exportImage");
        return 0;
    }
    return written;
}
