/*
 * Gives a GUI texture its engine texture, either loaded by file name or built in memory, and frees
 * it by the rules of that origin. Both kinds of load start with Release, so an object holds one
 * engine texture at a time and is left empty when a file does not load. Textures from files are
 * counted by handle in a table that all objects share, while a texture made in memory gets a
 * numbered name of its own. OpenBuffer locks the pixels and keeps the buffer until CloseBuffer
 * unlocks it.
 */
#include "OrvoGUIOrvoGLTexture.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "Buffer/OrvoPixelBuffer.h"
#include "OrvoGUIException.h"
#include "Shader/OrvoTextureManager.h"

namespace ORVOGUI {

namespace {

// Names of textures made in memory are never reused, also not after their texture is gone.
std::uint32_t g_nNextMemoryTexture = 0;

// How many GUI textures hold each engine texture loaded from a file, by its handle. Image sets
// of one picture file share its engine texture, so only the last of them to go unloads it.
std::unordered_map<unsigned int, unsigned int> g_FileTextureHolders;

OrvoString EngineString(const CString& text) {
    return OrvoString(StringToUTF8(text));
}

}  // namespace

OrvoResource::STATE CManualTextureLoader::loadBeginImpl(OrvoResource*, unsigned int) {
    return OrvoResource::STATE_LOADING;
}

OrvoResource::STATE CManualTextureLoader::loadingImpl(OrvoResource*) {
    return OrvoResource::STATE_LOADED;
}

void CManualTextureLoader::loadEndImpl(OrvoResource*) {}
void CManualTextureLoader::unloadImpl(OrvoResource*) {}

// One loader can serve all textures made in memory because it holds no state; being a static, it
// keeps one address for the engine to call.
CManualTextureLoader& CManualTextureLoader::GetInstance() {
    static CManualTextureLoader s_Loader;
    return s_Loader;
}

COrvoGLTexture::COrvoGLTexture(CRenderer* owner) : CTexture(owner) {}

// A buffer still open is unlocked first, while its engine texture is still loaded, since Release
// may unload that texture.
COrvoGLTexture::~COrvoGLTexture() {
    if (m_pOpenBuffer != nullptr) {
        (*m_pOpenBuffer)->Unlock();
        delete m_pOpenBuffer;
        m_pOpenBuffer = nullptr;
    }
    Release();
}

// Undoes either kind of load and does nothing more than reset fields on an empty object. With two
// image sets on one picture the count is 2: the first Release lowers it to 1 and leaves the engine
// texture loaded, the second lowers it to 0, erases the entry and unloads. A texture made in
// memory is not counted, so it is unloaded at once.
void COrvoGLTexture::Release() {
    m_strFileName.clear();
    m_strEngineName.clear();
    m_strResourceGroup.clear();
    if (m_pTexture != nullptr) {
        if (!m_pTexture->IsNull()) {
            bool last = true;
            if (!m_bMadeInMemory) {
                const auto holders = g_FileTextureHolders.find((*m_pTexture)->GetHandle());
                if (holders != g_FileTextureHolders.end() && --holders->second > 0)
                    last = false;
                else if (holders != g_FileTextureHolders.end())
                    g_FileTextureHolders.erase(holders);
            }
            if (last) (*m_pTexture)->Unload();
            OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
            // The handle is read through m_pTexture, so the removal has to come before the delete
            // below. Textures from files stay declared in the manager, where a later load can find
            // them by name.
            if (m_bMadeInMemory && manager != nullptr)
                manager->Remove(manager->Get((*m_pTexture)->GetHandle()));
        }
        delete m_pTexture;
        m_pTexture = nullptr;
    }
    // The size and the compressed flag keep their last values; only the origin goes back to that
    // of a new object.
    m_bMadeInMemory = true;
}

void COrvoGLTexture::LoadFromFile(const CString& fileName, const CString& resourceGroup) {
    Release();
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    if (manager == nullptr)
        throw CRendererException(
            StringFromUTF8("COrvoGLTexture::LoadFromFile - the engine has no texture manager."));
    const OrvoString name = EngineString(fileName);
    const OrvoString group = EngineString(resourceGroup);
    OrvoTexturePtr texture(manager->Get(name, group));
    bool declared = false;
    if (texture.IsNull()) {
        texture = OrvoTexturePtr(manager->Create(name, group, nullptr, nullptr));
        declared = true;
    }
    if (!texture.IsNull()) texture->Load(0xFFFFFFFFu);
    if (texture.IsNull() || !texture->IsLoaded() || texture->GetWidth() == 0 || texture->GetHeight() == 0) {
        // A texture this call declared and could not load is not left behind half made.
        if (declared && !texture.IsNull()) manager->Remove(manager->Get(texture->GetHandle()));
        // Nothing has been stored or counted at this point, so the object stays empty and its next
        // Release has no count to lower.
        throw CRendererException(
            MakeMessage("COrvoGLTexture::LoadFromFile - the texture '", fileName, "' could not be loaded."));
    }
    m_strFileName = fileName;
    m_strResourceGroup = resourceGroup;
    m_strEngineName = fileName;
    m_pTexture = new OrvoTexturePtr(texture);
    // A handle not in the table starts at 0, so its first holder makes it 1. Release lowers the
    // count only while m_bMadeInMemory is false, so the two must stay in step.
    ++g_FileTextureHolders[texture->GetHandle()];
    m_nWidth = std::uint16_t(texture->GetWidth());
    m_nHeight = std::uint16_t(texture->GetHeight());
    m_bMadeInMemory = false;
}

void COrvoGLTexture::LoadFromMemory(const void* pixels, unsigned width, unsigned height, bool compressed) {
    Release();
    CreateInMemory(pixels, width, height, compressed);
}

void COrvoGLTexture::CreateBlank(unsigned side) {
    Release();
    CreateInMemory(nullptr, side, side, false);
}

// Callers must have called Release: m_pTexture is overwritten here without being freed. Null
// pixels leave the content unwritten.
void COrvoGLTexture::CreateInMemory(const void* pixels, unsigned width, unsigned height, bool compressed) {
    ORVOGUI_ASSERT(width != 0 && height != 0);
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    ORVOGUI_ASSERT(manager != nullptr);
    // A 256 x 128 source gets a 256 x 256 texture.
    const unsigned side = width > height ? width : height;
    const ORVOPIXELFMT format = compressed ? ORVOPF_DXT3 : ORVOPF_A8R8G8B8;
    const std::string name = std::string(MemoryNamePrefix()) + std::to_string(g_nNextMemoryTexture++);
    OrvoTexturePtr texture(manager->Create(OrvoString(name.c_str()), OrvoString(MemoryGroup()),
                                           &CManualTextureLoader::GetInstance(), nullptr));
    ORVOGUI_ASSERT(!texture.IsNull());
    // Type, size and format have to be set before CreateInternalResources, which builds the
    // texture from them.
    texture->SetType(OrvoTexture::TYPE_2D);
    texture->SetUsage(5);
    texture->SetWidth(side);
    texture->SetHeight(side);
    texture->SetNumMipmaps(0);
    texture->SetPixelFormat(format);
    texture->CreateInternalResources();
    m_pTexture = new OrvoTexturePtr(texture);
    if (pixels != nullptr) {
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        ORVOGUI_ASSERT(!buffer.IsNull());
        void* target = buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD);
        ORVOGUI_ASSERT(target != nullptr);
        // A DXT3 page is one byte a pixel over the whole square.
        const std::size_t bytes = std::size_t(width) * height * (compressed ? 1u : 4u);
        // For 256 x 128 uncompressed pixels, bytes is 131072. The smaller of the two sizes is
        // copied, so the write never runs past the locked buffer.
        std::memcpy(target, pixels, bytes < buffer->GetSizeInBytes() ? bytes : buffer->GetSizeInBytes());
        buffer->Unlock();
    }
    texture->Load(0xFFFFFFFFu);
    // The size is read back from the engine texture, so the GUI sees the sides of the square and
    // not the width and height passed in.
    m_nWidth = std::uint16_t(texture->GetWidth());
    m_nHeight = std::uint16_t(texture->GetHeight());
    m_bMadeInMemory = true;
    m_bCompressed = compressed;
}

void* COrvoGLTexture::OpenBuffer(std::int32_t*) {
    if (m_pOpenBuffer != nullptr || m_pTexture == nullptr || m_pTexture->IsNull()) return nullptr;
    OrvoSharedPtr<OrvoPixelBuffer> buffer = (*m_pTexture)->GetBuffer(0, 0);
    ORVOGUI_ASSERT(!buffer.IsNull());
    // The glyphs already in the page stay: the lock keeps what the buffer holds.
    void* pixels = buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_NORMAL);
    ORVOGUI_ASSERT(pixels != nullptr);
    // Keeping the buffer pointer holds the buffer for the later unlock, and its being non-null is
    // what marks the texture as open.
    m_pOpenBuffer = new OrvoSharedPtr<OrvoPixelBuffer>(buffer);
    m_bLocked = true;
    return pixels;
}

// Does nothing when no buffer is open, so an extra call is harmless. The pointer from OpenBuffer
// must not be used afterwards.
void COrvoGLTexture::CloseBuffer() {
    if (m_pOpenBuffer == nullptr) return;
    ORVOGUI_ASSERT(m_pTexture != nullptr && !m_pTexture->IsNull());
    (*m_pOpenBuffer)->Unlock();
    delete m_pOpenBuffer;
    m_pOpenBuffer = nullptr;
    m_bLocked = false;
}

}  // namespace ORVOGUI
