#pragma once

// The GUI renderer over the engine. Queued quads become engine geometry at each commit: the
// quads of each render group are batched by engine texture (CQuadBatcher: as few batches as the
// picture allows, across windows), their vertices go batch by batch into shared dynamic vertex
// buffers (8192 quads each: a full screen fits one) drawn through one index buffer, and each batch becomes a
// small mesh from a pool of 2048 (one more where a batch crosses the end of a buffer), hung under the node of
// its render group. Two GUI textures over one engine texture batch together. The nodes hang under one render
// entity that the host attaches to its 2D view; between commits the engine keeps drawing the last committed
// batches. Group -1 is the default group; groups 0 to count-1 are the extra groups that Setup makes, each
// with an engine render layer of its own.

#include <cstdint>

#include "Buffer/OrvoBuffer.h"
#include "Mesh/OrvoMesh.h"
#include "Object/OrvoNode.h"
#include "OrvoGUIOrvoGLTexture.h"
#include "OrvoGUIQuadRenderer.h"

class OrvoRenderTarget;
class OrvoVertexBufferBinding;
class OrvoVertexDeclaration;
class OrvoView;

namespace ORVOGUI {

// An object of a fixed pool: its index is -1 while it is free.
class ORVOGUI_EXPORT CBasePoolObject {
public:
    virtual ~CBasePoolObject();
    virtual bool OnCreate() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnRelease() = 0;

    std::int32_t m_nPoolIndex = -1;
};

// One batch: a mesh with one triangle-list submesh. The engine mesh owns its vertex
// declaration and binding, so each batch keeps its own pair (made on first use) and only
// rebinds the shared vertex buffer it draws from.
class ORVOGUI_EXPORT C2DRectPObj : public CBasePoolObject {
public:
    bool OnCreate() override;
    void OnDestroy() override {}
    void OnRelease() override {}
    void Bind(const OrvoVertexBufferPtr& vertices);

    OrvoMesh m_Mesh;
};

// A fixed pool: Acquire takes the object freed last and appends it to the used list; Release
// puts an object back on the free list. Objects freed last are taken first, so that only as
// many objects as are ever in use at once are touched: a batch makes its vertex declaration
// and binding on its first use and keeps them, and a pool taken in turn would make them for
// all of its objects.
template <typename T>
class TCPoolObjectManager {
public:
    ~TCPoolObjectManager();
    // False for a capacity of 0 or when already initialised.
    bool Init(std::uint32_t capacity);
    T* Acquire();
    bool Release(T* object);
    void ReleaseAll();
    std::uint32_t GetCapacity() const { return m_nCapacity; }
    std::uint32_t GetUsedCount() const { return std::uint32_t(m_Used.size()); }

private:
    std::uint32_t m_nCapacity = 0;
    T* m_pObjects = nullptr;
    CVector<T*> m_Free;  // a stack: its last object is taken first
    CVector<T*> m_Used;
};

// A node that draws the batches attached to it for the current frame, then its children.
class ORVOGUI_EXPORT CGUINode : public OrvoNode {
public:
    ORVO_HEAP_OPERATORS
    CGUINode();
    ~CGUINode() override;

    void Render() override;
    bool isVisible() const override { return true; }
    // The nearest ancestor's size that answers.
    float GetWidth() const override;
    float GetHeight() const override;

    void Attach(C2DRectPObj* batch) { m_Batches.push_back(batch); }
    void DetachAll() { m_Batches.clear(); }
    const CVector<C2DRectPObj*>& GetBatches() const { return m_Batches; }

private:
    CVector<C2DRectPObj*> m_Batches;
};

class ORVOGUI_EXPORT COrvoGLRenderer : public CQuadRenderer {
public:
    enum { E_QUADS_PER_BUFFER = 8192, E_BATCH_POOL = 2048 };

    using SQuad = SQueuedQuad;
    struct SRenderGroup;

    COrvoGLRenderer();
    ~COrvoGLRenderer() override;

    void Setup(unsigned extraGroups) override;
    void Shut() override;
    // A size of 0 or less takes the render target's.
    void SetDisplaySize(float width, float height) override;
    // A group at or past the extra group count resets the group to -1 and throws
    // CInvalidRequestException; negative groups queue into the default group.
    void SetCurAddQuadGrp(std::int32_t group) override;
    std::int32_t GetCurAddQuadGrp() const override { return m_nCurGroup; }
    void AddQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                 const CColorRect& colours, std::int32_t quadSplitMode) override;
    void CommitQuads() override;
    void DrawQuads() override {}
    void ClearQuads() override;
    CTexture* CreateTexture() override;
    unsigned GetMaxTextureSize() const override { return m_nMaxTextureSize; }

    // The host's render window: the display rectangle takes its size (no event).
    void SetRenderWindow(OrvoRenderTarget* target);
    // Attaches the render entity to the view; a 2D view that is not in an orthographic 2D
    // projection (mode 2 or 3) throws CInvalidRequestException (the entity stays attached).
    void Setup2DView(OrvoView* view);
    void Close2DView();
    // False when the group is not an extra group.
    bool SetLayerForRenderGrpEx(unsigned group, std::int32_t layer);
    static OrvoNode* GetRenderEntity();

    // What the last commit built (tests and benchmarks read them).
    std::size_t GetQueuedQuadCount() const;
    const CGUINode* GetRootNode() const { return m_pRootNode; }
    const CGUINode* GetGroupNode(unsigned group) const;
    unsigned GetExtraGroupCount() const { return m_nExtraGroups; }
    std::size_t GetBatchCount() const;
    const CVector<SQuad>& GetDefaultQuads() const;
    std::size_t GetVertexBufferCount() const { return m_VertexBuffers.size(); }

private:
    struct SQuadList;
    class CVertexWriter;
    SQuadList& TargetList();
    // Batches one list and writes it into its node from quad slot quadIndex on; false when the
    // batch pool ran dry.
    bool FillNode(const SQuadList& list, CGUINode& node, std::uint32_t& quadIndex, CVertexWriter& vertices);
    void EnsureVertexBuffers(std::size_t quadCount);
    void SetBatchRange(C2DRectPObj& batch, std::uint32_t first, std::uint32_t count);
    void MakeBlank(CTexture& texture, unsigned side) override;

    OrvoRenderTarget* m_pRenderTarget = nullptr;
    OrvoView* m_p2DView = nullptr;
    SQuadList* m_pDefaultList;
    unsigned m_nMaxTextureSize = 1024;
    CVector<OrvoVertexBufferPtr> m_VertexBuffers;  // E_QUADS_PER_BUFFER quads each
    OrvoIndexBufferPtr* m_pIndexBuffer = nullptr;
    CQuadBatcher m_Batcher;
    std::int32_t m_nCurGroup = -1;
    unsigned m_nExtraGroups = 0;
    SQuadList* m_pGroups = nullptr;
    CGUINode* m_pRootNode = nullptr;
    CVector<CGUINode*> m_GroupNodes;
    TCPoolObjectManager<C2DRectPObj>* m_pBatchPool = nullptr;
    std::int32_t* m_pGroupLayers = nullptr;
};

}  // namespace ORVOGUI
