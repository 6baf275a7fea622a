/*
 * Holds a texture's surfaces in a shared image and moves that image between an active slot and a
 * kept slot as the texture is unloaded and loaded. Unloading parks an image that code wrote to;
 * the next load or creation takes it back instead of building new surfaces. The written mark is
 * cleared when an import ends, so imported pixels alone are dropped on unload and read again. A
 * flag set when loading begins tells the end of the load that nothing was imported.
 */
#include "Backend/OrvoHeadlessTexture.h"

#include <cstring>

#include "Backend/OrvoHeadlessBuffer.h"
#include "Common/OrvoAssert.h"
#include "platform/ByteOrder.h"

namespace {

uint32_t FaceCount(OrvoTexture::TYPE type) {
    return type == OrvoTexture::TYPE_CUBE ? 6 : 1;
}

}  // namespace

OrvoHeadlessTexture::OrvoHeadlessTexture(OrvoResourceManager* manager, const char* name, unsigned int handle,
                                         const char* group, OrvoManualResourceLoader* loader,
                                         const OrvoNameValuePairList* params)
    : OrvoTexture(manager, name, handle, group, loader, params),
      m_pRef(std::make_shared<OrvoHeadlessTexture*>(this)) {}

// References share the cell that holds this texture's address, so clearing it once lets holders
// that outlive the texture find null instead of a stale pointer.
OrvoHeadlessTexture::~OrvoHeadlessTexture() {
    *m_pRef = nullptr;
}

// A level count of 0 is taken as one, and only a 3D texture uses its own depth. A request for more
// levels than the kept image has still matches, while one for fewer does not: with 8 kept, 10 is
// accepted and 4 is refused.
bool OrvoHeadlessTexture::matchesKept() const {
    if (!m_pKept) return false;
    const uint32_t levels = m_nNumLevels ? m_nNumLevels : 1;
    const uint32_t depth = m_eType == TYPE_3D ? m_nDepth : 1;
    return m_pKept->GetFormat() == uint32_t(m_ePixelFormat) && m_pKept->GetWidth() == m_nWidth &&
           m_pKept->GetHeight() == m_nHeight && m_pKept->GetDepth() == std::max(depth, 1u) &&
           m_pKept->GetFaces() == FaceCount(m_eType) &&
           (m_pKept->GetLevels() == levels || levels > m_pKept->GetLevels());
}

void OrvoHeadlessTexture::CreateInternalResources() {
    if (matchesKept()) {
        // Code filled this texture before it was unloaded: the same surfaces come back.
        m_pImage = m_pKept;
        m_pKept.reset();
        return;
    }
    // The kept pixels do not fit the new description, so they are let go before new surfaces are
    // made.
    m_pKept.reset();
    auto image = std::make_shared<OrvoHeadlessImage>();
    const uint32_t levels = m_nNumLevels ? m_nNumLevels : 1;
    const uint32_t depth = m_eType == TYPE_3D ? m_nDepth : 1;
    if (!image->Create(m_ePixelFormat, m_nWidth, m_nHeight, depth, FaceCount(m_eType), levels)) {
        ORVO_REPORT("image->Create()", (OrvoString("Cannot create the surfaces of texture '") + m_strName +
                                        "': unknown pixel format or size out of range.")
                                           .c_str());
        // Without an image GetView returns null and GetBuffer reports and returns an empty
        // pointer, so callers must expect both.
        m_pImage.reset();
        return;
    }
    m_pImage = image;
}

void OrvoHeadlessTexture::UpdateContents() {
    if (m_pImage && (m_nUsage & USAGE_AUTOMIPMAP)) m_pImage->GenerateMipmaps();
}

OrvoSharedPtr<OrvoPixelBuffer> OrvoHeadlessTexture::GetBuffer(unsigned int face, unsigned int level) {
    if (!m_pImage || face >= m_pImage->GetFaces() || level >= m_pImage->GetLevels()) {
        ORVO_REPORT("face < faces && level < levels", "The texture has no surface of that face and level.");
        return OrvoSharedPtr<OrvoPixelBuffer>();
    }
    // Each call makes a new buffer object, but requests for the same surface all refer to the one
    // shared image.
    return OrvoSharedPtr<OrvoPixelBuffer>(
        new OrvoHeadlessPixelBuffer(m_pImage, face, level, OrvoBuffer::USAGE_DYNAMIC));
}

const OrvoRaster::TextureView* OrvoHeadlessTexture::GetView() {
    return m_pImage ? m_pImage->GetView() : nullptr;
}

OrvoResource::STATE OrvoHeadlessTexture::loadBeginImpl(unsigned int flags) {
    m_bRestored = false;
    if (m_pKept) {
        // Nothing to read: the kept content is the texture.
        m_pImage = m_pKept;
        m_pKept.reset();
        m_bRestored = true;
        return STATE_LOADED;
    }
    return OrvoTexture::loadBeginImpl(flags);
}

void OrvoHeadlessTexture::loadEndImpl() {
    // ClearWritten must not run for restored content: the image has to stay marked as written, or
    // the next unload would drop it and the pixels would be lost.
    if (m_bRestored) {
        m_bRestored = false;
        return;
    }
    OrvoTexture::loadEndImpl();
    // What the importer wrote is the file's, and comes back from the file.
    if (m_pImage) m_pImage->ClearWritten();
}

void OrvoHeadlessTexture::unloadImpl() {
    OrvoTexture::unloadImpl();
    // Must come before the reset below, which gives up the active slot's hold on the image.
    if (m_pImage && m_pImage->WasWritten()) m_pKept = m_pImage;
    m_pImage.reset();
}

OrvoTexturePtr OrvoHeadlessTexture::FromFramebuffer(const OrvoRaster::Framebuffer& framebuffer) {
    OrvoHeadlessTexture* texture = new OrvoHeadlessTexture(OrvoTextureManager::GetSingletonPtr(),
                                                           "RenderWindowCopy", 0, "", nullptr, nullptr);
    if (!texture) return OrvoTexturePtr();
    texture->SetType(TYPE_2D);
    texture->SetUsage(texture->GetUsage() & ~unsigned(USAGE_AUTOMIPMAP));
    texture->SetWidth(framebuffer.width);
    texture->SetHeight(framebuffer.height);
    texture->SetNumMipmaps(0);
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    texture->CreateInternalResources();
    // The handle takes ownership before the check, so a texture whose surfaces could not be made
    // is still managed, and the caller gets it without an image.
    OrvoTexturePtr handle(texture);
    if (!texture->m_pImage) return handle;
    // 0xAARRGGBB words are the bytes blue, green, red, alpha: the texture's own layout.
    uint8_t* data = texture->m_pImage->Data(0, 0);
    const size_t bytes = framebuffer.color.size() * 4;
    // A 640 by 480 frame has 307200 words, or 1228800 bytes. The copy runs only if level 0 has
    // exactly as many bytes as the frame, so the loop cannot write past it.
    if (data && bytes == texture->m_pImage->Size(0, 0)) {
        for (size_t i = 0; i < framebuffer.color.size(); ++i)
            platform::StoreU32LE(data + i * 4, framebuffer.color[i]);
        texture->m_pImage->MarkChanged(0, 0);
    }
    return handle;
}

OrvoHeadlessTextureManager::~OrvoHeadlessTextureManager() {
    // The textures are this back end's: let them go while the subclass still exists.
    RemoveAll();
}

OrvoResource* OrvoHeadlessTextureManager::createImpl(const OrvoString& name, unsigned int handle,
                                                     const OrvoString& group,
                                                     OrvoManualResourceLoader* loader,
                                                     const OrvoNameValuePairList* params) {
    return new OrvoHeadlessTexture(this, name.c_str(), handle, group.c_str(), loader, params);
}
