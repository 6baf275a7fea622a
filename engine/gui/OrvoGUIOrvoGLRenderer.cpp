/*
 * Turns GUI quads into meshes that the engine draws as part of its own scene. AddQuad collects
 * quads in a default list or in one of several extra groups; CommitQuads sorts each list into
 * batches by engine texture, writes the vertices into shared buffers and attaches one pooled mesh
 * per batch to the node of that list. The nodes hang under a single static entity, which
 * Setup2DView places in a view. Setup must come before CommitQuads, since it makes the pool, the
 * nodes and the index buffer, and Shut takes them down again. Quads stay queued until ClearQuads,
 * while the committed meshes stay until the next commit.
 */
#include "OrvoGUIOrvoGLRenderer.h"

#include <string>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Mesh/OrvoSubmesh.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoView.h"
#include "OrvoGUIException.h"
#include "OrvoGUIUtility.h"
#include "Render/OrvoRenderTarget.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"

namespace ORVOGUI {

namespace {

// Three floats, a 32-bit colour and two floats: 12 + 4 + 8 = 24 bytes.
constexpr unsigned kVertexSize = 24;
// Where a quad's edges move before they reach the engine. Direct3D 9 sampled pixels at whole
// coordinates and needed edges moved by -0.5 to put texels on pixels; the platform's back ends
// sample pixel centres at +0.5, where that move would shift every quad a pixel up and left.
constexpr float kEdgeOffset = 0.0f;

// The entity every GUI node hangs under; it outlives renderers.
OrvoNode& RenderEntity() {
    // Made on first use and never deleted; every renderer hangs its nodes under this same object.
    static OrvoNode* s_pEntity = new OrvoNode(OrvoString("__orvogui_render_entity__"));
    return *s_pEntity;
}

// Field order and offsets must agree with the declaration built in C2DRectPObj::Bind: position at
// 0, colour at 12, texture coordinates at 16.
struct SVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(SVertex) == kVertexSize, "the vertex declaration is 24 bytes a vertex");

// The shader that draws one engine texture, shared by name with every other 2D user of it.
OrvoShaderPtr TextureShader(OrvoTexturePtr& texture) {
    // The name is derived from the texture's name, so a second call for the same texture finds the
    // shader already made. The pass settings below are applied only on creation; a shader found
    // under that name is used as it is.
    OrvoShaderManager& shaders = OrvoShaderManager::GetSingleton();
    const OrvoString name = OrvoString("Orvo2DEntity/") + texture->GetName();
    OrvoShaderPtr shader(shaders.Get(name, texture->GetGroup()));
    if (shader.IsNull()) {
        // A texture read from a file is read again for its new user; one filled by code (a
        // manual loader) would lose its texels, so it stays as it is.
        if (texture->IsLoaded() && texture->GetLoader() == nullptr) {
            texture->Unload();
            texture->Load(0xFFFFFFFFu);
        }
        shader = OrvoShaderPtr(shaders.Create(name, texture->GetGroup(), nullptr, nullptr));
        ORVOGUI_ASSERT(!shader.IsNull());
        OrvoTechnique* technique = shader->CreateTechnique();
        OrvoPass* pass = technique != nullptr ? technique->CreatePass() : nullptr;
        ORVOGUI_ASSERT(pass != nullptr);
        pass->SetLightEnabled(false);
        pass->SetAlphaTesting(ORVOCMPFUNC_GREATER, 0);
        pass->SetBlending(ORVOBLENDTYPE_ALPHA_BLEND);
        pass->SetCullingMode(ORVOCULL_NONE);
        if (OrvoTextureStage* stage = pass->CreateTextureStage()) {
            stage->SetTexture(texture, OrvoTexture::TYPE_2D, 0);
            stage->SetAddressingMode(ORVOTEXTUREADDRESS_CLAMP);
        }
    }
    // Reached for a found shader as well as for a new one, so the caller gets one on which Load
    // was called either way.
    shader->Load(0xFFFFFFFFu);
    return shader;
}

}  // namespace

// One queue of quads. The index is meaningful only while grouping is on, and has to be cleared
// together with the quads because it stores positions in them.
struct COrvoGLRenderer::SQuadList {
    CVector<SQuad> quads;
    // Position of the last quad queued with each texture, in grouping mode.
    CMap<const CTexture*, std::size_t> textureIndex;

    void Clear() {
        quads.clear();
        textureIndex.clear();
    }
};

// ---- pool objects

CBasePoolObject::~CBasePoolObject() = default;

// Gives the mesh its one submesh, which SetBatchRange and FillNode later address as number 0. A
// false result is fatal in the pool's Init.
bool C2DRectPObj::OnCreate() {
    OrvoSubmesh* submesh = m_Mesh.CreateSubmesh();
    if (submesh == nullptr) return false;
    submesh->SetPrimitiveType(ORVOPT_TRIANGLELIST);
    m_Mesh.SetPrimitiveType(ORVOPT_TRIANGLELIST);
    return true;
}

// The declaration and binding are made at the first use and kept while the object goes in and out
// of the pool. The buffer is bound again only when it differs from the current one.
void C2DRectPObj::Bind(const OrvoVertexBufferPtr& vertices) {
    if (m_Mesh.GetVertexDeclaration() == nullptr) {
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
        declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        declaration->AddElement(0, 12, ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE, 0);
        declaration->AddElement(0, 16, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);
        m_Mesh.SetVertexDeclaration(declaration);
        m_Mesh.SetVertexBufferBinding(buffers.CreateVertexBufferBinding());
    }
    OrvoVertexBufferBinding* binding = m_Mesh.GetVertexBufferBinding();
    if (!binding->IsBufferBound(0) || binding->GetBuffer(0).Get() != vertices.Get()) {
        binding->Unbind(0);
        binding->Bind(0, vertices);
    }
}

template <typename T>
TCPoolObjectManager<T>::~TCPoolObjectManager() {
    if (m_pObjects == nullptr) return;
    // Runs for each object in the array, used or free, since OnCreate ran for each of them.
    for (std::uint32_t i = 0; i < m_nCapacity; ++i) m_pObjects[i].OnDestroy();
    delete[] m_pObjects;
}

template <typename T>
bool TCPoolObjectManager<T>::Init(std::uint32_t capacity) {
    // Works once per pool: a second call or a capacity of 0 returns false and changes nothing.
    if (capacity == 0 || m_pObjects != nullptr) return false;
    m_pObjects = new T[capacity];
    m_nCapacity = capacity;
    for (std::uint32_t i = 0; i < capacity; ++i)
        if (!m_pObjects[i].OnCreate()) ORVOGUI_FATAL();
    // Both lists can hold all objects without growing, so Acquire and Release do not allocate.
    m_Free.reserve(capacity);
    m_Used.reserve(capacity);
    // The first object on top, so that the objects are first taken in array order.
    for (std::uint32_t i = capacity; i > 0; --i) m_Free.push_back(&m_pObjects[i - 1]);
    return true;
}

// Returns null when all objects are in use. An index of -1 marks a free object; otherwise it is
// the object's position in m_Used, which lets Release find it without a search.
template <typename T>
T* TCPoolObjectManager<T>::Acquire() {
    if (m_pObjects == nullptr || m_Free.empty()) return nullptr;
    T* object = m_Free.back();
    m_Free.pop_back();
    ORVOGUI_ASSERT(object->m_nPoolIndex == -1);
    object->m_nPoolIndex = std::int32_t(m_Used.size());
    m_Used.push_back(object);
    return object;
}

template <typename T>
bool TCPoolObjectManager<T>::Release(T* object) {
    if (object == nullptr || m_pObjects == nullptr) return false;
    ORVOGUI_ASSERT(object->m_nPoolIndex >= 0 && std::size_t(object->m_nPoolIndex) < m_Used.size() &&
                   m_Used[std::size_t(object->m_nPoolIndex)] == object);
    // Keeps the order of the others and renumbers those behind the gap: with A, B, C in use,
    // releasing B moves C from index 2 to 1. The released object's own index is still needed as
    // the loop's start, so it is reset only afterwards.
    m_Used.erase(m_Used.begin() + object->m_nPoolIndex);
    for (std::size_t i = std::size_t(object->m_nPoolIndex); i < m_Used.size(); ++i)
        m_Used[i]->m_nPoolIndex = std::int32_t(i);
    m_Free.push_back(object);
    object->m_nPoolIndex = -1;
    object->OnRelease();
    return true;
}

// Cheaper than releasing one by one, as no renumbering is needed. Indexes still go back to -1,
// which Acquire asserts.
template <typename T>
void TCPoolObjectManager<T>::ReleaseAll() {
    // The last used goes on top, to be taken again first.
    for (T* object : m_Used) {
        m_Free.push_back(object);
        object->m_nPoolIndex = -1;
        object->OnRelease();
    }
    m_Used.clear();
}

// The member bodies stand in this source file, so a pool of another type needs its own line here.
template class TCPoolObjectManager<C2DRectPObj>;

// ---- nodes

CGUINode::CGUINode() {
    Dependent(false);
}

CGUINode::~CGUINode() = default;

void CGUINode::Render() {
    // Meshes are drawn in the order of m_Batches, which is the order FillNode attached them in.
    for (C2DRectPObj* batch : m_Batches) batch->m_Mesh.Render();
    OrvoRenderable::Render();
}

// Reports the size of the parent node when there is one, and its own otherwise.
float CGUINode::GetWidth() const {
    const OrvoNode* parent = OrvoNode::DynamicCast(GetParent());
    return parent != nullptr ? parent->GetWidth() : OrvoNode::GetWidth();
}

float CGUINode::GetHeight() const {
    const OrvoNode* parent = OrvoNode::DynamicCast(GetParent());
    return parent != nullptr ? parent->GetHeight() : OrvoNode::GetHeight();
}

// ---- renderer

COrvoGLRenderer::COrvoGLRenderer() : m_pDefaultList(NewObject<SQuadList>()) {
    m_strIdentifier = StringFromUTF8("ORVOGUI::COrvoGLRenderer");
}

COrvoGLRenderer::~COrvoGLRenderer() {
    Shut();
    // The explicit destructor call and OrvoMem_Free are the counterpart of NewObject; Shut leaves
    // this list alone.
    m_pDefaultList->~SQuadList();
    OrvoMem_Free(m_pDefaultList);
    // The textures belong to their users, who destroy them through DestroyTexture.
}

OrvoNode* COrvoGLRenderer::GetRenderEntity() {
    return &RenderEntity();
}

void COrvoGLRenderer::Setup(unsigned extraGroups) {
    // A repeated call returns early, so a different number of extra groups takes effect only after
    // Shut.
    if (m_pBatchPool != nullptr) return;
    ORVOGUI_ASSERT(m_pRootNode == nullptr);
    m_pBatchPool = NewObject<TCPoolObjectManager<C2DRectPObj>>();
    m_pRootNode = new CGUINode();
    m_pBatchPool->Init(E_BATCH_POOL);
    RenderEntity().AddChild(m_pRootNode);
    if (extraGroups > 0) {
        m_pGroups = new SQuadList[extraGroups];
        // The parentheses set all layers to 0.
        m_pGroupLayers = new std::int32_t[extraGroups]();
        for (unsigned i = 0; i < extraGroups; ++i) {
            m_GroupNodes.push_back(new CGUINode());
            RenderEntity().AddChild(m_GroupNodes.back());
        }
        m_nExtraGroups = extraGroups;
    }
    OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
    EnsureVertexBuffers(E_QUADS_PER_BUFFER);
    m_pIndexBuffer = new OrvoIndexBufferPtr(buffers.CreateIndexBuffer(
        OrvoIndexBuffer::FMT_INDEX16, E_QUADS_PER_BUFFER * 6, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false));
    std::uint16_t* indices = static_cast<std::uint16_t*>((*m_pIndexBuffer)->Lock(OrvoBuffer::LOCK_DISCARD));
    ORVOGUI_ASSERT(indices != nullptr);
    for (std::uint32_t q = 0; q < E_QUADS_PER_BUFFER; ++q) {
        // Four vertices and six indices per quad: quad 1 gets 4, 5, 6 and 6, 5, 7. The order
        // matches the corners written by CVertexWriter (top left, top right, bottom left, bottom
        // right). Indices are 16 bits wide, so E_QUADS_PER_BUFFER may not exceed 16384.
        const std::uint16_t v = std::uint16_t(q * 4);
        const std::uint16_t six[6] = {v,
                                      std::uint16_t(v + 1),
                                      std::uint16_t(v + 2),
                                      std::uint16_t(v + 2),
                                      std::uint16_t(v + 1),
                                      std::uint16_t(v + 3)};
        for (int i = 0; i < 6; ++i) indices[q * 6 + i] = six[i];
    }
    (*m_pIndexBuffer)->Unlock();
    DebugPrint("GUI: Setup OrvoGLRenderer[GrpEx=%d].", int(extraGroups));
}

void COrvoGLRenderer::EnsureVertexBuffers(std::size_t quadCount) {
    // More quads than one buffer holds go into further buffers of the same size, each drawn
    // through the same indices, so no commit ever writes past a buffer.
    OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
    // Only ever adds buffers; they are kept for later commits until Shut. One quad more than a
    // buffer holds brings in a second one.
    while (m_VertexBuffers.size() * E_QUADS_PER_BUFFER < quadCount)
        m_VertexBuffers.push_back(buffers.CreateVertexBuffer(kVertexSize, E_QUADS_PER_BUFFER * 4,
                                                             OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false));
}

void COrvoGLRenderer::Shut() {
    if (m_pBatchPool == nullptr) return;
    m_VertexBuffers.clear();
    delete m_pIndexBuffer;
    m_pIndexBuffer = nullptr;
    m_pRenderTarget = nullptr;
    // The nodes go before the pool, because the batches attached to them are pool objects.
    RenderEntity().RemoveChild(m_pRootNode);
    delete m_pRootNode;
    m_pRootNode = nullptr;
    for (CGUINode* node : m_GroupNodes) {
        RenderEntity().RemoveChild(node);
        delete node;
    }
    m_GroupNodes.clear();
    delete[] m_pGroups;
    m_pGroups = nullptr;
    delete[] m_pGroupLayers;
    m_pGroupLayers = nullptr;
    // With a count of 0 the loops over groups in ClearQuads and GetQueuedQuadCount do not touch
    // the deleted array.
    m_nExtraGroups = 0;
    // Back to the default list; a group number kept from before would fail the assertion in
    // TargetList.
    m_nCurGroup = -1;
    m_pBatchPool->ReleaseAll();
    m_pBatchPool->~TCPoolObjectManager<C2DRectPObj>();
    OrvoMem_Free(m_pBatchPool);
    m_pBatchPool = nullptr;
    DebugPrint("GUI: Shut OrvoGLRenderer.");
}

// If either value is zero or negative, both come from the render target: 800 x 0 does not keep the
// 800. That case needs SetRenderWindow first, also after Shut, which forgets the target. An
// unchanged size sends no notification.
void COrvoGLRenderer::SetDisplaySize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        ORVOGUI_ASSERT(m_pRenderTarget != nullptr);
        width = float(m_pRenderTarget->GetWidth());
        height = float(m_pRenderTarget->GetHeight());
    }
    if (GetDisplayWidth() == width && GetDisplayHeight() == height) return;
    m_DisplayRect.right = m_DisplayRect.left + width;
    m_DisplayRect.bottom = m_DisplayRect.top + height;
    NotifyDisplayModeChanged();
}

// Chooses the list for the following AddQuad calls. Negative numbers mean the default list; with
// two extra groups 0 and 1 are valid, while 2 throws and leaves the default list selected.
void COrvoGLRenderer::SetCurAddQuadGrp(std::int32_t group) {
    if (group >= 0 && unsigned(group) >= m_nExtraGroups) {
        m_nCurGroup = -1;
        throw CInvalidRequestException(StringFromUTF8(
            ("COrvoGLRenderer::SetCurAddQuadGrp - invalid quad group [" + std::to_string(group) + "].")
                .c_str()));
    }
    m_nCurGroup = group;
}

COrvoGLRenderer::SQuadList& COrvoGLRenderer::TargetList() {
    if (m_nCurGroup < 0) return *m_pDefaultList;
    ORVOGUI_ASSERT(m_pGroups != nullptr && unsigned(m_nCurGroup) < m_nExtraGroups);
    return m_pGroups[m_nCurGroup];
}

// Quads are not sorted by z here: a list keeps the order of adding, except that grouping places a
// quad behind the last one of the same texture. With m_bDynamicZ off, z is stored as 0.
void COrvoGLRenderer::AddQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                              const CColorRect& colours, std::int32_t quadSplitMode) {
    const CRect placed(dest.left + kEdgeOffset, dest.top + kEdgeOffset, dest.right + kEdgeOffset,
                       dest.bottom + kEdgeOffset);
    const SQuad quad =
        MakeQueuedQuad(placed, m_bDynamicZ ? z : 0.0f, texture, textureRect, colours, quadSplitMode);
    SQuadList& list = TargetList();
    if (m_nQuadGroupingMode == 1) {
        auto it = list.textureIndex.find(texture);
        if (it == list.textureIndex.end()) {
            list.quads.push_back(quad);
            list.textureIndex[texture] = list.quads.size() - 1;
        } else {
            // With A at 0 and B at 1, another quad of A goes to position 1 and B moves to 2. The
            // new quad thus lies before B, although it was added later.
            const std::size_t at = it->second + 1;
            list.quads.insert(list.quads.begin() + std::ptrdiff_t(at), quad);
            // Every recorded position behind the insertion moves one place back.
            for (auto& entry : list.textureIndex)
                if (entry.second >= at) ++entry.second;
            // The loop skips this texture's entry, which still names the place before the
            // insertion, so it is set by hand.
            it->second = at;
        }
    } else {
        list.quads.push_back(quad);
        // Grouping switched on later starts with no recorded positions, so new quads do not join
        // those added before the switch.
        list.textureIndex.clear();
    }
}

// Empties the queues only. Meshes attached by the last commit remain on their nodes until
// CommitQuads runs again.
void COrvoGLRenderer::ClearQuads() {
    m_pDefaultList->Clear();
    for (unsigned i = 0; i < m_nExtraGroups; ++i) m_pGroups[i].Clear();
}

// The first quad is counted over all buffers, and the remainder gives its place in its own. Three
// quads from local place 10 use 18 indices from 60 on and 12 vertices from 40 on. The range must
// not cross a buffer's end.
void COrvoGLRenderer::SetBatchRange(C2DRectPObj& batch, std::uint32_t first, std::uint32_t count) {
    const std::uint32_t local = first % E_QUADS_PER_BUFFER;
    batch.m_Mesh.GetSubmesh(0)->SetIndexBuffer(*m_pIndexBuffer, local * 6, count * 6, false, local * 4,
                                               count * 4);
}

// Writes quads into the vertex buffers slot by slot, each buffer locked while its slots are
// written.
class COrvoGLRenderer::CVertexWriter {
public:
    explicit CVertexWriter(CVector<OrvoVertexBufferPtr>& buffers) : m_Buffers(buffers) {}
    ~CVertexWriter() { Unlock(); }
    CVertexWriter(const CVertexWriter&) = delete;
    CVertexWriter& operator=(const CVertexWriter&) = delete;

    // Slots should come in rising order: going back to an earlier buffer would lock it with
    // discard again and give up what was written there. The buffer for the slot must already
    // exist, which CommitQuads sees to beforehand.
    void Write(std::uint32_t slot, const SQuad& q) {
        const std::size_t buffer = slot / E_QUADS_PER_BUFFER;
        if (m_pVertices == nullptr || buffer != m_nBuffer) {
            Unlock();
            m_pVertices = static_cast<SVertex*>(m_Buffers[buffer]->Lock(OrvoBuffer::LOCK_DISCARD));
            ORVOGUI_ASSERT(m_pVertices != nullptr);
            m_nBuffer = buffer;
        }
        SVertex* v = m_pVertices + (slot % E_QUADS_PER_BUFFER) * 4;
        const CRect& d = q.m_Dest;
        const CRect& t = q.m_TexRect;
        // y changes sign because GUI coordinates grow downwards: a top of 10 and a bottom of 30
        // become -10 and -30, so the top edge has the larger y.
        v[0] = SVertex{d.left, -d.top, q.m_fZ, q.m_Colors[0], t.left, t.top};
        v[1] = SVertex{d.right, -d.top, q.m_fZ, q.m_Colors[1], t.right, t.top};
        v[2] = SVertex{d.left, -d.bottom, q.m_fZ, q.m_Colors[2], t.left, t.bottom};
        v[3] = SVertex{d.right, -d.bottom, q.m_fZ, q.m_Colors[3], t.right, t.bottom};
    }
    // Also called by the destructor, which closes the last buffer when the writer goes out of
    // scope in CommitQuads.
    void Unlock() {
        if (m_pVertices != nullptr) m_Buffers[m_nBuffer]->Unlock();
        m_pVertices = nullptr;
    }

private:
    CVector<OrvoVertexBufferPtr>& m_Buffers;
    SVertex* m_pVertices = nullptr;
    std::size_t m_nBuffer = 0;
};

// Builds the meshes for one list. quadIndex runs on from node to node, so each list starts where
// the previous one ended in the buffers. Returns false when the pool has no batch left; meshes
// finished up to then stay attached and have their ranges set.
bool COrvoGLRenderer::FillNode(const SQuadList& list, CGUINode& node, std::uint32_t& quadIndex,
                               CVertexWriter& vertices) {
    node.DetachAll();
    m_Batcher.Reset(GetDisplayRect());
    for (const SQuad& quad : list.quads) {
        const COrvoGLTexture* texture = static_cast<const COrvoGLTexture*>(quad.m_pTexture);
        ORVOGUI_ASSERT(texture != nullptr && texture->GetOrvoTexture() != nullptr &&
                       !texture->GetOrvoTexture()->IsNull());
        // Batched by engine texture: GUI textures over one engine texture draw together.
        m_Batcher.Add(std::uintptr_t((*texture->GetOrvoTexture())->GetHandle()), quad.m_Dest);
    }
    m_Batcher.Finish();
    // Batches refer to places in this order, not to places in the list, hence the double lookup
    // for each quad.
    const CVector<std::uint32_t>& order = m_Batcher.GetOrder();
    for (const CQuadBatcher::SBatch& run : m_Batcher.GetBatches()) {
        const SQuad& head = list.quads[order[run.m_nFirst]];
        OrvoTexturePtr& engineTexture =
            *static_cast<const COrvoGLTexture*>(head.m_pTexture)->GetOrvoTexture();
        // All quads of a run share one engine texture, so the shader of the first serves the whole
        // run.
        const OrvoShaderPtr shader = TextureShader(engineTexture);
        C2DRectPObj* batch = nullptr;
        std::uint32_t batchFirst = 0, batchCount = 0;
        for (std::uint32_t k = 0; k < run.m_nCount; ++k) {
            // A mesh draws from one vertex buffer: a run crossing a buffer's end takes two.
            if (batch == nullptr || quadIndex % E_QUADS_PER_BUFFER == 0) {
                // Closes the part in the old buffer before a new mesh is taken. A run of five that
                // starts two slots before the end becomes one mesh of two quads and another of
                // three.
                if (batch != nullptr) SetBatchRange(*batch, batchFirst, batchCount);
                batch = m_pBatchPool->Acquire();
                if (batch == nullptr) {
                    DebugPrint(
                        "GUI: COrvoGLRenderer::CommitQuads - more than %d batches; the rest is not drawn.",
                        int(E_BATCH_POOL));
                    return false;
                }
                node.Attach(batch);
                batch->Bind(m_VertexBuffers[quadIndex / E_QUADS_PER_BUFFER]);
                batch->m_Mesh.GetSubmesh(0)->SetShader(shader);
                batchFirst = quadIndex;
                batchCount = 0;
            }
            vertices.Write(quadIndex, list.quads[order[run.m_nFirst + k]]);
            ++quadIndex;
            ++batchCount;
        }
        // Completes the last mesh of the run, whose quad count is known only now.
        if (batch != nullptr) SetBatchRange(*batch, batchFirst, batchCount);
    }
    return true;
}

// Rebuilds all meshes from the queues, which are left unchanged, so a second call without new
// quads produces the same picture.
void COrvoGLRenderer::CommitQuads() {
    ORVOGUI_ASSERT(m_pBatchPool != nullptr);
    // Returns the previous commit's meshes first, so that the whole pool is available to this one.
    m_pBatchPool->ReleaseAll();
    std::size_t total = m_pDefaultList->quads.size();
    for (unsigned i = 0; i < m_nExtraGroups; ++i) total += m_pGroups[i].quads.size();
    // Sized for all lists together before writing starts, as the writer takes its buffers by slot
    // number.
    EnsureVertexBuffers(total);
    // Every list's quads lie in one sequence over the buffers, in group order.
    CVertexWriter vertices(m_VertexBuffers);
    std::uint32_t quadIndex = 0;
    bool room = FillNode(*m_pDefaultList, *m_pRootNode, quadIndex, vertices);
    for (unsigned i = 0; i < m_nExtraGroups; ++i) {
        // Once the pool is empty the remaining groups are not filled, but they still have to let
        // go of their old batches: those were released above and may already serve another node.
        if (room)
            room = FillNode(m_pGroups[i], *m_GroupNodes[i], quadIndex, vertices);
        else
            m_GroupNodes[i]->DetachAll();
    }
}

CTexture* COrvoGLRenderer::CreateTexture() {
    return Keep(NewObject<COrvoGLTexture>(this));
}

void COrvoGLRenderer::MakeBlank(CTexture& texture, unsigned side) {
    static_cast<COrvoGLTexture&>(texture).CreateBlank(side);
}

// Takes the target's size as the display size without a notification; SetDisplaySize can later
// return to this size.
void COrvoGLRenderer::SetRenderWindow(OrvoRenderTarget* target) {
    ORVOGUI_ASSERT(target != nullptr);
    m_pRenderTarget = target;
    m_DisplayRect = CRect(0.0f, 0.0f, float(target->GetWidth()), float(target->GetHeight()));
}

// Moves the shared entity to another view, leaving the old one first; null only detaches. The
// projection is checked after attaching, so when this throws the view is already recorded and
// Close2DView can still undo it. Views that are not an Orvo2DView are not checked.
void COrvoGLRenderer::Setup2DView(OrvoView* view) {
    Close2DView();
    m_p2DView = view;
    if (view == nullptr) return;
    view->AddChild(&RenderEntity());
    // The engine's 2D view draws in the orthographic 2D projection: its own default, mode 2, or
    // mode 3, which the game's screens ask for. Modes 0 and 1 would put the GUI in perspective.
    const OrvoView::PROJECTMODE mode = view->GetProjectionMode();
    if (view->IsKindOf(ORVO_RUNTIME_CLASS(Orvo2DView)) && mode != OrvoView::PM_2 && mode != OrvoView::PM_3)
        throw CInvalidRequestException(StringFromUTF8(
            "COrvoGLRenderer::Setup2DView - Projection mode is not 'PROJECT_ORTHOGRAPHIC2D'."));
}

void COrvoGLRenderer::Close2DView() {
    if (m_p2DView == nullptr) return;
    ORVOGUI_ASSERT(RenderEntity().GetParent() == m_p2DView);
    m_p2DView->RemoveChild(&RenderEntity());
    m_p2DView = nullptr;
}

// Addresses extra groups only, numbered from 0; the default list's node cannot be given a layer
// here. Needs Setup, as before it there are no groups and the result is false.
bool COrvoGLRenderer::SetLayerForRenderGrpEx(unsigned group, std::int32_t layer) {
    if (group >= m_nExtraGroups) return false;
    m_pGroupLayers[group] = layer;
    m_GroupNodes[group]->SetRenderLayer(ORVORENDERLAYER(layer));
    return true;
}

// Counts what is queued now, which can differ from what the last commit put on the nodes.
std::size_t COrvoGLRenderer::GetQueuedQuadCount() const {
    std::size_t total = m_pDefaultList->quads.size();
    for (unsigned i = 0; i < m_nExtraGroups; ++i) total += m_pGroups[i].quads.size();
    return total;
}

const CGUINode* COrvoGLRenderer::GetGroupNode(unsigned group) const {
    return group < m_GroupNodes.size() ? m_GroupNodes[group] : nullptr;
}

// Meshes in use since the last commit, and 0 before Setup or after Shut. A run split across two
// buffers counts twice.
std::size_t COrvoGLRenderer::GetBatchCount() const {
    return m_pBatchPool != nullptr ? m_pBatchPool->GetUsedCount() : 0;
}

// A reference to the live list in stored order; adding or clearing quads changes it.
const CVector<COrvoGLRenderer::SQuad>& COrvoGLRenderer::GetDefaultQuads() const {
    return m_pDefaultList->quads;
}

}  // namespace ORVOGUI
