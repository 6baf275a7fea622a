/*
 * Imports a texture in two passes: all levels are decoded into one temporary block, then the
 * texture is sized, given its surfaces and filled from that block. Both passes walk the levels in
 * the same order with the same byte counts, which is how the second finds each level again.
 * Failures are reported with the texture's name and make the import return false.
 */
#include "pig/OrvoPIGSerializer.h"

#include <cstring>

#include "Common/OrvoAssert.h"
#include "Common/OrvoString.h"
#include "pig/OrvoPIGImage.h"

namespace {

// The decoded levels, one after the other, in one block of the engine heap.
class DecodedLevels {
public:
    // The allocator takes an int, so larger sizes are refused instead of being cut down. Zero
    // bytes also gives null, which the caller must tell apart from a failed allocation.
    explicit DecodedLevels(uint64_t bytes)
        : m_pData(bytes && bytes < 0x7FFFFFFF ? static_cast<uint8_t*>(OrvoMem_Alloc(int(bytes))) : nullptr) {}
    ~DecodedLevels() { OrvoMem_Free(m_pData); }
    // A copy would free the same block a second time.
    DecodedLevels(const DecodedLevels&) = delete;
    DecodedLevels& operator=(const DecodedLevels&) = delete;
    uint8_t* Data() const { return m_pData; }

private:
    uint8_t* m_pData;
};

// With damaged set the report also names the source file; otherwise it is a plain report, used for
// problems that do not lie in the file.
void ReportBadFile(const OrvoTexturePtr& texture, const char* problem, bool damaged = false) {
    const OrvoString message =
        OrvoString("Texture '") + texture->GetName() + "' cannot be read: " + problem + ".";
    if (damaged)
        OrvoAssert::ReportDamaged(texture->GetSourceFile().c_str(), problem, "OrvoPIGDecodeLevel()",
                                  message.c_str(), __FILE__, __FUNCTION__, __LINE__);
    else
        ORVO_REPORT("OrvoPIGDecodeLevel()", message.c_str());
}

uint64_t LevelBytes(const OrvoPIGHeader& header, unsigned int level) {
    return uint64_t(header.Width(level)) * header.Height(level) * 4;
}

// Copies one decoded level into the texture's surface of that level.
bool FillLevel(OrvoTexture& texture, unsigned int level, const uint8_t* pixels, uint64_t bytes) {
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture.GetBuffer(0, level);
    // A larger surface is accepted. The pixels are copied as one run, so its rows must follow each
    // other without padding.
    if (buffer.IsNull() || buffer->GetSizeInBytes() < bytes) return false;
    void* target = buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD);
    if (target) std::memcpy(target, pixels, size_t(bytes));
    buffer->Unlock();
    return target != nullptr;
}

}  // namespace

bool OrvoPIGSerializer::Import(OrvoTexturePtr& texture) {
    if (texture.IsNull() || texture->GetDataStream().IsNull()) return false;
    OrvoDataStream& stream = *texture->GetDataStream();
    const OrvoPluginBytes file(stream.Buffer(), stream.Size());
    OrvoPIGHeader header;
    if (!OrvoPIGReadHeader(file, header)) {
        ReportBadFile(texture, "its header is damaged", true);
        return false;
    }

    uint64_t total = 0;
    for (unsigned int i = 0; i < header.nLevels; ++i) total += LevelBytes(header, i);
    DecodedLevels decoded(total);
    // A total of zero means a file without levels, not a lack of memory.
    if (total && !decoded.Data()) {
        ReportBadFile(texture, "no memory for its pixels");
        return false;
    }
    uint64_t at = 0;
    for (unsigned int i = 0; i < header.nLevels; ++i) {
        const char* problem = "";
        if (!OrvoPIGDecodeLevel(file, header, i, decoded.Data() + at, problem)) {
            ReportBadFile(texture, problem, true);
            return false;
        }
        at += LevelBytes(header, i);
    }

    // From here on the texture is changed, so a failure further down no longer leaves it as it
    // was. Size, mip count and format are set before the surfaces are created, and FillLevel needs
    // those surfaces.
    texture->SetWidth(header.Width(0));
    texture->SetHeight(header.Height(0));
    if (header.nLevels > 1) {
        texture->SetNumMipmaps(header.nLevels - 1);  // the count of levels below level 0
        texture->SetUsage(texture->GetUsage() & ~unsigned(OrvoTexture::USAGE_AUTOMIPMAP));
    }
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    texture->CreateInternalResources();
    at = 0;
    for (unsigned int i = 0; i < header.nLevels; ++i) {
        if (!FillLevel(*texture, i, decoded.Data() + at, LevelBytes(header, i))) {
            ReportBadFile(texture, "the texture has no surface for one of its levels");
            return false;
        }
        at += LevelBytes(header, i);
    }
    texture->UpdateContents();
    return true;
}

unsigned int OrvoPIGSerializer::Export(OrvoTexturePtr&, OrvoDataStreamPtr&) {
    return 0;
}
