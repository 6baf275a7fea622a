/*
 * Keeps one drawable index range with its shader and bounds, and turns it into a render unit on
 * request. The setters keep the shader handle and shader name in step, or keep the name alone
 * until the shader can be found. Render and SkinRender both end in queue, which copies the stored
 * ranges into a primitive, takes the vertex declaration and binding from the mesh's primitive,
 * resolves the shader and passes the unit on through OrvoMesh.
 */
#include "Mesh/OrvoSubmesh.h"

#include "Mesh/OrvoMesh.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "Shader/OrvoShaderManager.h"

namespace {

// Empty until set: the maximum below the minimum.
const OrvoAABB kEmptyBox(OrvoVec3(1.0e30f, 1.0e30f, 1.0e30f), OrvoVec3(-1.0e30f, -1.0e30f, -1.0e30f));

}  // namespace

OrvoSubmesh::OrvoSubmesh() : OrvoSubmesh(OrvoString()) {}

// Starts with empty bounds: a sphere of negative radius and an inverted box. The index range is
// empty too, and nothing is drawn until an index buffer is set.
OrvoSubmesh::OrvoSubmesh(const OrvoString& name)
    : m_strName(name),
      m_bRender(true),
      m_ePrimitiveType(ORVOPT_TRIANGLELIST),
      m_pOwner(nullptr),
      m_nIndexStart(0),
      m_nIndexCount(0),
      m_nVertexStart(0),
      m_nVertexCount(0),
      m_Sphere(OrvoVec3(0.0f, 0.0f, 0.0f), -1.0f),
      m_AABB(kEmptyBox) {}

OrvoSubmesh::~OrvoSubmesh() {}

void OrvoSubmesh::Update(float time) {
    if (!m_pShader.IsNull()) m_pShader->Update(time);
}

void OrvoSubmesh::SetShader(const OrvoShaderPtr& shader) {
    m_pShader = shader;
    m_strShaderName = shader.IsNull() ? OrvoString() : shader->GetName();
}

void OrvoSubmesh::SetShader(const OrvoString& name) {
    // The name is stored even when the lookup fails, so queue can still resolve the shader once it
    // exists.
    m_strShaderName = name;
    OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
    m_pShader = manager != nullptr ? OrvoShaderPtr(manager->Get(name, OrvoString())) : OrvoShaderPtr();
}

void OrvoSubmesh::SetShader(unsigned int handle) {
    OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
    m_pShader = manager != nullptr ? OrvoShaderPtr(manager->Get(handle)) : OrvoShaderPtr();
    // A handle that finds nothing also clears the name, which leaves nothing to resolve later.
    m_strShaderName = m_pShader.IsNull() ? OrvoString() : m_pShader->GetName();
}

OrvoString OrvoSubmesh::GetShaderName() const {
    return m_pShader.IsNull() ? m_strShaderName : m_pShader->GetName();
}

void OrvoSubmesh::SetIndexBuffer(const OrvoIndexBufferPtr& buffer, unsigned int indexStart,
                                 unsigned int indexCount, bool computeVertexRange, unsigned int vertexStart,
                                 unsigned int vertexCount) {
    m_pIndexBuffer = buffer;
    m_nIndexStart = indexStart;
    m_nIndexCount = indexCount;
    if (!buffer.IsNull()) {
        const unsigned int n = buffer->GetNumIndices();
        // With 100 indices, a start of 120 falls back to 0, while a start of 90 with a count of 20
        // is cut to 10. An empty buffer gives 0 for both.
        if (m_nIndexStart >= n) m_nIndexStart = 0;
        // The sum is taken in 64 bits, as a huge count could wrap around in 32 bits and pass as in
        // range.
        if (static_cast<unsigned long long>(m_nIndexStart) + m_nIndexCount >= n)
            m_nIndexCount = n - m_nIndexStart;
    }
    if (!computeVertexRange) {
        m_nVertexStart = vertexStart;
        m_nVertexCount = vertexCount;
        return;
    }
    // Without a buffer, or without indices, the vertex range stays as it was.
    if (buffer.IsNull() || buffer->GetNumIndices() == 0) return;
    const void* data = buffer->Lock(OrvoBuffer::LOCK_READ_ONLY);
    if (data == nullptr) return;
    const unsigned int n = buffer->GetNumIndices();
    // Starting from the opposite extremes lets the first index set both bounds; the buffer is
    // known to hold at least one.
    unsigned int lowest = 0xFFFFFFFFu, highest = 0;
    for (unsigned int i = 0; i < n; ++i) {
        const unsigned int index = buffer->GetFormat() == OrvoIndexBuffer::FMT_INDEX16
                                       ? static_cast<const uint16_t*>(data)[i]
                                       : static_cast<const uint32_t*>(data)[i];
        if (index < lowest) lowest = index;
        if (index > highest) highest = index;
    }
    buffer->Unlock();
    m_nVertexStart = lowest;
    // Both ends count: indices running from 4 to 7 give a start of 4 and a count of 4.
    m_nVertexCount = highest - lowest + 1;
}

OrvoSubmesh* OrvoSubmesh::Clone(OrvoMesh* owner, bool /*copyBuffers*/) const {
    OrvoSubmesh* copy = new OrvoSubmesh(m_strName);
    if (copy == nullptr) return nullptr;
    copy->m_pOwner = owner;
    copy->m_ePrimitiveType = m_ePrimitiveType;
    // The ranges are copied directly and not through SetIndexBuffer, since they were already
    // fitted to the same shared buffer and need no new scan.
    copy->m_nIndexStart = m_nIndexStart;
    copy->m_nIndexCount = m_nIndexCount;
    copy->m_nVertexStart = m_nVertexStart;
    copy->m_nVertexCount = m_nVertexCount;
    copy->m_bRender = m_bRender;
    copy->m_Sphere = m_Sphere;
    copy->m_AABB = m_AABB;
    // Without a resolved shader the name is passed on, which also tries the lookup again for the
    // copy.
    if (!m_pShader.IsNull())
        copy->SetShader(m_pShader);
    else
        copy->SetShader(m_strShaderName);
    copy->m_pIndexBuffer = m_pIndexBuffer;
    return copy;
}

void OrvoSubmesh::Render(const OrvoRenderPrimitive& meshPrimitive, const OrvoMat4A16* world,
                         const OrvoColor* color) {
    queue(meshPrimitive, world, color, nullptr, 0);
}

void OrvoSubmesh::SkinRender(const OrvoRenderPrimitive& meshPrimitive, const OrvoMat4A16* world,
                             const OrvoColor* color, const OrvoMat4A16* bones, int boneCount) {
    queue(meshPrimitive, world, color, bones, boneCount);
}

void OrvoSubmesh::queue(const OrvoRenderPrimitive& meshPrimitive, const OrvoMat4A16* world,
                        const OrvoColor* color, const OrvoMat4A16* bones, int boneCount) {
    // A hidden submesh, or one without indices to draw from, queues nothing.
    if (!m_bRender || m_pIndexBuffer.IsNull()) return;
    OrvoRenderPrimitive* primitive = OrvoRenderPacket_New<OrvoRenderPrimitive>();
    // When no primitive can be had from the render packet, this unit is skipped for the frame.
    if (primitive == nullptr) return;
    primitive->eType = m_ePrimitiveType;
    primitive->pVertexDeclaration = meshPrimitive.pVertexDeclaration;
    primitive->pVertexBufferBinding = meshPrimitive.pVertexBufferBinding;
    primitive->pIndexBuffer = m_pIndexBuffer.Get();
    primitive->bIndexed = true;
    primitive->nIndexStart = m_nIndexStart;
    primitive->nIndexCount = m_nIndexCount;
    primitive->nVertexStart = m_nVertexStart;
    primitive->nVertexCount = m_nVertexCount;
    // Has to come before QueueUnit, which is given the bare shader pointer; a submesh that knows
    // its shader only by name gets it here.
    OrvoMesh::ResolveShader(m_pShader, m_strShaderName);
    OrvoMesh::QueueUnit(primitive, world, color, m_AABB, m_pShader.Get(), bones, boneCount);
}
