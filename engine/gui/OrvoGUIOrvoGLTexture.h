#pragma once

// The GUI texture over an engine texture. A texture is empty, loaded from a file (an engine
// texture found or declared by name, which other users may share: releasing it only unloads
// it) or made in memory (an engine texture of its own under a generated name in the group
// "__gui_mem_tex_grp__", filled by the GUI and removed from the engine when released). Pixels of
// a texture made in memory are reached in place through OpenBuffer and CloseBuffer.

#include <cstdint>

#include "OrvoGUIRenderer.h"
#include "Resource/OrvoResource.h"

class OrvoPixelBuffer;
class OrvoTexturePtr;
template <typename T>
class OrvoSharedPtr;

namespace ORVOGUI {

// Answers the engine's loading steps without reading anything: a texture made in memory is
// loaded as soon as the engine asks, its pixels being whatever the GUI writes into it.
class ORVOGUI_EXPORT CManualTextureLoader : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource* resource, unsigned int flags) override;
    OrvoResource::STATE loadingImpl(OrvoResource* resource) override;
    void loadEndImpl(OrvoResource* resource) override;
    void unloadImpl(OrvoResource* resource) override;

    static CManualTextureLoader& GetInstance();
};

class ORVOGUI_EXPORT COrvoGLTexture : public CTexture {
public:
    explicit COrvoGLTexture(CRenderer* owner);
    ~COrvoGLTexture() override;

    // An engine texture the engine does not know is declared under the file name and loaded by
    // whatever reader the engine has for it; one that does not load throws CRendererException.
    void LoadFromFile(const CString& fileName, const CString& resourceGroup) override;
    // A square engine texture of the larger side; the pixels (width x height, one byte each when
    // compressed, else four) are copied as one block to its start.
    void LoadFromMemory(const void* pixels, unsigned width, unsigned height, bool compressed) override;
    // A side x side texture with no pixels written.
    void CreateBlank(unsigned side);
    std::uint16_t GetWidth() const override { return m_nWidth; }
    std::uint16_t GetHeight() const override { return m_nHeight; }
    // Null when already open or empty; the pitch is not written.
    void* OpenBuffer(std::int32_t* pitch) override;
    void CloseBuffer() override;

    // The engine texture, or null when empty; the host receives it as an opaque handle.
    OrvoTexturePtr* GetOrvoTexture() const { return m_pTexture; }
    const CString& GetFileName() const { return m_strFileName; }
    const CString& GetResourceGroup() const { return m_strResourceGroup; }
    const CString& GetEngineName() const { return m_strEngineName; }
    bool IsMadeInMemory() const { return m_bMadeInMemory; }
    bool IsCompressed() const { return m_bCompressed; }
    bool IsOpen() const { return m_pOpenBuffer != nullptr; }

    // The group of textures made in memory, and the prefix of their generated names.
    static const char* MemoryGroup() { return "__gui_mem_tex_grp__"; }
    static const char* MemoryNamePrefix() { return "__orvotex_uid_"; }

private:
    void Release();
    void CreateInMemory(const void* pixels, unsigned width, unsigned height, bool compressed);

    CString m_strFileName;
    CString m_strResourceGroup;
    bool m_bMadeInMemory = true;
    bool m_bCompressed = false;
    std::uint16_t m_nWidth = 1024;
    std::uint16_t m_nHeight = 1024;
    CString m_strEngineName;
    OrvoTexturePtr* m_pTexture = nullptr;
    OrvoSharedPtr<OrvoPixelBuffer>* m_pOpenBuffer = nullptr;
};

}  // namespace ORVOGUI
