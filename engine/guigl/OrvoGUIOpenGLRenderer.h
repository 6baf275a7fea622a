#pragma once

// The GUI renderer over a device the host owns: the host's current OpenGL 3.3 context, drawn
// without the engine. Quads are queued and drawn in z order (larger z first, equal z in the
// order added), as pre-transformed vertices (pixels): when the queue changed, the sorted quads
// are batched by texture (CQuadBatcher: as few batches as the picture allows) and their vertices
// uploaded once into one dynamic vertex buffer, which grows to hold the queue; each batch is one
// draw call. The batches are drawn into a layer of the renderer's own (a texture of the display's
// size behind a framebuffer object, cleared to transparent, colours kept premultiplied by their
// alpha), and every frame puts the layer over the host's picture with one quad: the layer is
// drawn again only when the queued quads differ from the ones it holds (a queue built again with
// the same quads keeps it), a texture's pixels changed, a texture went or the display's size
// changed. Where the device cannot give the layer the batches are drawn straight onto the host's
// picture every frame. Over an opaque quad, or a single translucent one, the layer gives the
// same pixels as drawing straight; where translucent quads stack over the host's picture the two
// may round apart by a step of a channel. The host's framebuffer binding, viewport and clear
// colour are left as they were. With queueing off a quad is drawn at once onto the host's picture.
// Around a loss of the device the host calls PreDeviceReset and PostDeviceReset: the buffer, the
// program and every texture are released and made again (file textures from their file,
// textures made in memory from the copy of their pixels each keeps).

#include <cstdint>
#include <vector>

#include "OrvoGUIQuadRenderer.h"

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

class ORVOGUI_EXPORT COpenGLRenderer : public CQuadRenderer {
public:
    enum { E_VERTEX_CAPACITY = 4096 };

    // Takes the display size from the context's viewport; throws std::runtime_error when the
    // vertex buffer or the program cannot be made.
    COpenGLRenderer();
    ~COpenGLRenderer() override;

    void AddQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                 const CColorRect& colours, std::int32_t quadSplitMode) override;
    void DrawQuads() override;
    void ClearQuads() override;
    CTexture* CreateTexture() override;
    // Quads queued with the texture go with it.
    void DestroyTexture(CTexture* texture) override;
    unsigned GetMaxTextureSize() const override { return m_nMaxTextureSize; }

    void PreDeviceReset();
    void PostDeviceReset();

    std::size_t GetQueuedQuadCount() const { return m_Queue.size(); }
    // Draw calls of the last DrawQuads (the layer's batches when it was drawn again, and the
    // quad that puts it over the host's picture).
    unsigned GetLastDrawCalls() const { return m_nDrawCalls; }
    // The batches the queued quads make (each a draw call when they are drawn).
    std::size_t GetBatchCount() const { return m_Batches.size(); }
    // How often the batches were drawn, into the layer or straight onto the host's picture.
    unsigned GetBatchDrawings() const { return m_nBatchDrawings; }
    // A texture of this renderer has new pixels: the layer is drawn again.
    void TextureChanged() { m_bLayerCurrent = false; }

private:
    struct SVertex {
        float x, y, z, rhw;
        std::uint32_t colour;
        float u, v;
    };
    struct SBatch {
        const CTexture* texture;  // its GL texture is read at each draw (reloads change it)
        std::uint32_t firstVertex, vertexCount;
    };

    void CreateDeviceObjects();
    void ReleaseDeviceObjects();
    static void SetUpVertexArray(unsigned vertexArray, unsigned buffer, std::size_t vertices);
    void SetState();
    static void WriteQuad(const SQueuedQuad& quad, SVertex* out);
    static unsigned GLTextureOf(const CTexture* texture);
    // Sorts, batches and uploads the queue.
    void Prepare();
    void Upload(const SVertex* vertices, std::size_t count);
    void DrawBatches();
    // Whether the queue holds other quads than the layer was drawn from (noting them when so).
    bool QueueChanged();
    // Makes the layer of the size; false when the device cannot.
    bool MakeLayer(int width, int height);
    void ReleaseLayer();
    // Draws the batches into the layer (restoring the host's target and viewport).
    void DrawLayer();
    void CompositeLayer();
    void MakeBlank(CTexture& texture, unsigned side) override;

    CVector<SQueuedQuad> m_Queue;
    bool m_bPrepared = false;  // the uploaded batches are the queue's
    CVector<std::uint32_t> m_Sorted;
    CQuadBatcher m_Batcher;
    CVector<SBatch> m_Batches;
    CVector<SVertex> m_Vertices;
    unsigned m_nVertexBuffer = 0, m_nVertexArray = 0, m_nProgram = 0;
    std::size_t m_nBufferVertices = 0;  // the buffer's capacity
    int m_nViewportLocation = -1;
    unsigned m_nMaxTextureSize = 0;
    unsigned m_nDrawCalls = 0;
    unsigned m_nBatchDrawings = 0;

    bool m_bQueueTouched = true;   // quads were queued or cleared since the last DrawQuads
    CVector<SQueuedQuad> m_Drawn;  // the quads the layer was drawn from
    bool m_bLayerCurrent = false;  // the layer holds the picture of m_Drawn
    unsigned m_nLayerFramebuffer = 0, m_nLayerTexture = 0;
    unsigned m_nLayerBuffer = 0, m_nLayerArray = 0;  // the one quad that puts the layer on
    int m_nLayerWidth = 0, m_nLayerHeight = 0;       // the size asked for (no framebuffer: refused)
};

}  // namespace ORVOGUI
