#pragma once

// The GUI renderer over a device the host owns: the host's current OpenGL 3.3 context, drawn
// without the engine. Quads are queued by z (larger z first, equal z in the order added) and
// drawn every frame as pre-transformed vertices (pixels) through one dynamic vertex buffer of
// 4096 vertices; a batch ends at every change of texture and after 682 quads. With queueing off
// a quad is drawn at once. Around a loss of the device the host calls PreDeviceReset and
// PostDeviceReset: the buffer, the program and every texture are released and made again (file
// textures from their file, textures made in memory from the copy of their pixels each keeps).

#include <cstdint>
#include <map>
#include <vector>

#include "OrvoGUIRenderer.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT COpenGLTexture : public CTexture {
public:
    explicit COpenGLTexture(CRenderer* owner) : CTexture(owner) {}
    ~COpenGLTexture() override;

    // A PNG file read through the GUI's resource provider; failures throw CRendererException.
    void LoadFromFile(const CString& fileName, const CString& resourceGroup) override;
    // A square texture of the larger side; height rows of width 32-bit pixels (the compressed
    // flag is not read: pixels are always four bytes, blue, green, red, alpha in memory).
    void LoadFromMemory(const void* pixels, unsigned width, unsigned height, bool compressed) override;
    void CreateBlank(unsigned side);
    std::uint16_t GetWidth() const override { return m_nWidth; }
    std::uint16_t GetHeight() const override { return m_nHeight; }
    // The texture's pixels in memory (pitch in bytes); CloseBuffer uploads them.
    void* OpenBuffer(std::int32_t* pitch) override;
    void CloseBuffer() override;

    void PreDeviceReset();
    void PostDeviceReset();
    unsigned GetGLTexture() const { return m_nTexture; }
    bool IsMadeInMemory() const { return m_bMadeInMemory; }

private:
    void Release();
    void Upload();

    unsigned m_nTexture = 0;
    CString m_strFileName, m_strResourceGroup;
    bool m_bMadeInMemory = true;
    std::uint16_t m_nWidth = 0, m_nHeight = 0;
    std::vector<std::uint32_t> m_Pixels;  // side x side, the copy that survives a reset
    bool m_bOpen = false;
};

class ORVOGUI_EXPORT COpenGLRenderer : public CRenderer {
public:
    enum { E_VERTEX_CAPACITY = 4096, E_FLUSH_AT = 4090 };

    // Takes the display size from the context's viewport; throws std::runtime_error when the
    // vertex buffer or the program cannot be made.
    COpenGLRenderer();
    ~COpenGLRenderer() override;

    void AddQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                 const CColorRect& colours, std::int32_t quadSplitMode) override;
    void DrawQuads() override;
    void ClearQuads() override { m_Queue.clear(); }
    void EnableQueueing(bool enabled) override { m_bQueueing = enabled; }
    bool IsQueueing() const override { return m_bQueueing; }
    CTexture* CreateBlankTexture(float size) override;
    CTexture* CreateTextureFromFile(const CString& fileName, const CString& resourceGroup) override;
    CTexture* CreateTexture() override;
    void DestroyTexture(CTexture* texture) override;
    void DestroyAllTextures() override;
    float GetDisplayWidth() const override { return m_DisplayRect.right - m_DisplayRect.left; }
    float GetDisplayHeight() const override { return m_DisplayRect.bottom - m_DisplayRect.top; }
    CSize GetDisplaySize() const override { return CSize(GetDisplayWidth(), GetDisplayHeight()); }
    CRect GetDisplayRect() const override { return m_DisplayRect; }
    unsigned GetMaxTextureSize() const override { return m_nMaxTextureSize; }
    unsigned GetHorizontalDpi() const override { return 96; }
    unsigned GetVerticalDpi() const override { return 96; }

    void PreDeviceReset();
    void PostDeviceReset();

    std::size_t GetQueuedQuadCount() const { return m_Queue.size(); }
    // Draw calls of the last DrawQuads.
    unsigned GetLastDrawCalls() const { return m_nDrawCalls; }

private:
    struct SQuad {
        unsigned texture;
        CRect dest;
        float z;
        CRect texRect;
        std::uint32_t colours[4];
        std::int32_t splitMode;
    };
    struct SVertex {
        float x, y, z, rhw;
        std::uint32_t colour;
        float u, v;
    };

    void CreateDeviceObjects();
    void ReleaseDeviceObjects();
    void SetState();
    void WriteQuad(const SQuad& quad, SVertex* out) const;
    void Flush();
    SQuad MakeQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                   const CColorRect& colours, std::int32_t splitMode) const;

    CRect m_DisplayRect;
    std::multimap<float, SQuad, std::greater<float>> m_Queue;
    bool m_bQueueing = true;
    unsigned m_nCurrentTexture = 0;
    unsigned m_nVertexBuffer = 0, m_nVertexArray = 0, m_nProgram = 0;
    int m_nViewportLocation = -1;
    std::vector<SVertex> m_Vertices;
    unsigned m_nMaxTextureSize = 0;
    std::vector<COpenGLTexture*> m_Textures;
    unsigned m_nDrawCalls = 0;
};

}  // namespace ORVOGUI
