/*
 * Wraps one mesh whose vertex and index buffers are refilled by the caller. Setup is the
 * constructor and then AddElement for the whole vertex layout, since the first reservation fixes
 * the vertex size of the buffer. A frame then sets the submesh count, locks, fills and unlocks the
 * buffers, gives the submeshes their shaders and index ranges, and calls Render. Growing swaps in
 * a larger buffer and parks the old one in a list that retire empties once the render ID has
 * changed.
 */
#include "Terrain/OrvoTerrainDynamicMesh.h"

#include <cfloat>

#include "Object/OrvoScene.h"

namespace {

const unsigned int kStep = 1024;

// Rounds up to whole steps and goes one step further on an exact multiple: 0 and 1023 give 1024,
// 1024 gives 2048.
unsigned int RoomFor(unsigned int count) {
    return (count / kStep + 1) * kStep;
}

// Identifies the render in progress (0 outside one).
unsigned int CurrentRender() {
    const OrvoScene* scene = OrvoScene::GetCurrent();
    return scene != nullptr ? scene->GetRenderID() : 0;
}

}  // namespace

OrvoTerrainDynamicMesh::OrvoTerrainDynamicMesh(ORVOPRIMITIVETYPE type, unsigned int submeshes)
    : m_pMesh(new OrvoMesh()),
      m_pBinding(nullptr),
      m_nVertexSize(0),
      m_nSubmeshCount(0),
      m_nRetiredRender(0) {
    if (m_pMesh.IsNull()) return;
    if (OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr()) {
        m_pMesh->SetVertexDeclaration(buffers->CreateVertexDeclaration());
        m_pBinding = buffers->CreateVertexBufferBinding();
        m_pMesh->SetVertexBufferBinding(m_pBinding);
    }
    m_pMesh->SetAABB(OrvoAABB(OrvoVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX), OrvoVec3(FLT_MAX, FLT_MAX, FLT_MAX)));
    // Set before the submeshes are made, because SetSubmeshCount hands the mesh's type to each new
    // one.
    m_pMesh->SetPrimitiveType(type);
    SetSubmeshCount(submeshes);
}

OrvoTerrainDynamicMesh::~OrvoTerrainDynamicMesh() {
    m_pIndexBuffer.SetNull();
    m_pVertexBuffer.SetNull();
    m_pMesh.SetNull();
}

void OrvoTerrainDynamicMesh::AddElement(ORVODECLTYPE type, ORVODECLUSAGE usage, unsigned int index) {
    OrvoVertexDeclaration* declaration = m_pMesh.IsNull() ? nullptr : m_pMesh->GetVertexDeclaration();
    // The running size is the new element's offset: 12 bytes followed by 8 gives offsets 0 and 12
    // and a size of 20.
    if (declaration != nullptr) declaration->AddElement(0, m_nVertexSize, type, usage, index);
    m_nVertexSize += OrvoVertexElement::GetTypeSize(type);
}

void OrvoTerrainDynamicMesh::SetSubmeshCount(unsigned int k) {
    if (m_pMesh.IsNull()) return;
    while (m_pMesh->GetNumSubmeshes() < k) {
        OrvoSubmesh* submesh = m_pMesh->CreateSubmesh();
        if (submesh == nullptr) return;
        submesh->SetPrimitiveType(m_pMesh->GetPrimitiveType());
    }
    // Surplus submeshes are kept: going from 5 to 2 turns off the last three. Empty ones below k
    // are turned on as well, so the ranges have to be set afterwards.
    for (unsigned int i = 0; i < m_pMesh->GetNumSubmeshes(); ++i) m_pMesh->GetSubmesh(i)->EnableRender(i < k);
    m_nSubmeshCount = k;
}

void OrvoTerrainDynamicMesh::retire() {
    const unsigned int render = CurrentRender();
    if (render == m_nRetiredRender) return;
    m_listRetiredVertices.clear();
    m_listRetiredIndices.clear();
    m_nRetiredRender = render;
}

void OrvoTerrainDynamicMesh::ReserveVertices(unsigned int count) {
    OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr();
    if (buffers == nullptr || m_pBinding == nullptr || m_nVertexSize == 0) return;
    // Has to run before the current buffer is parked below, so that a buffer replaced now survives
    // this call.
    retire();
    if (!m_pVertexBuffer.IsNull() && m_pVertexBuffer->GetNumVertices() < count) {
        m_listRetiredVertices.push_back(m_pVertexBuffer);
        m_pVertexBuffer.SetNull();
    }
    if (!m_pVertexBuffer.IsNull()) return;
    m_pVertexBuffer = buffers->CreateVertexBuffer(m_nVertexSize, RoomFor(count),
                                                  OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY, false);
    m_pBinding->Bind(0, m_pVertexBuffer);
}

void* OrvoTerrainDynamicMesh::LockVertices(unsigned int count) {
    ReserveVertices(count);
    if (m_pVertexBuffer.IsNull() || count == 0) return nullptr;
    // A discarding lock keeps none of the old contents, so the caller writes all `count` vertices
    // again.
    return m_pVertexBuffer->Lock(0, count * m_nVertexSize, OrvoBuffer::LOCK_DISCARD);
}

uint32_t* OrvoTerrainDynamicMesh::LockIndices(unsigned int count) {
    OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr();
    if (buffers == nullptr || count == 0) return nullptr;
    retire();
    if (!m_pIndexBuffer.IsNull() && m_pIndexBuffer->GetNumIndices() < count) {
        m_listRetiredIndices.push_back(m_pIndexBuffer);
        m_pIndexBuffer.SetNull();
    }
    if (m_pIndexBuffer.IsNull())
        m_pIndexBuffer = buffers->CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX32, RoomFor(count),
                                                    OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY, false);
    if (m_pIndexBuffer.IsNull()) return nullptr;
    return static_cast<uint32_t*>(m_pIndexBuffer->Lock(0, count * 4u, OrvoBuffer::LOCK_DISCARD));
}

void OrvoTerrainDynamicMesh::UnlockVertices() {
    // The test lets callers unlock even when the lock gave them nothing.
    if (!m_pVertexBuffer.IsNull() && m_pVertexBuffer->IsLocked()) m_pVertexBuffer->Unlock();
}

void OrvoTerrainDynamicMesh::UnlockIndices() {
    if (!m_pIndexBuffer.IsNull() && m_pIndexBuffer->IsLocked()) m_pIndexBuffer->Unlock();
}

void OrvoTerrainDynamicMesh::SetSubmeshShader(unsigned int index, const OrvoShaderPtr& shader) {
    OrvoSubmesh* submesh = m_pMesh.IsNull() ? nullptr : m_pMesh->GetSubmesh(index);
    if (submesh != nullptr) submesh->SetShader(shader);
}

void OrvoTerrainDynamicMesh::SetSubmeshRange(unsigned int index, unsigned int first, unsigned int count) {
    OrvoSubmesh* submesh = m_pMesh.IsNull() ? nullptr : m_pMesh->GetSubmesh(index);
    if (submesh == nullptr) return;
    // Takes whichever index buffer is current, so this belongs after LockIndices, which may have
    // replaced it.
    submesh->SetIndexBuffer(m_pIndexBuffer, first, count, false, 0, 0);
    // A unit without an index count would draw the whole buffer.
    submesh->EnableRender(index < m_nSubmeshCount && count > 0);
}

void OrvoTerrainDynamicMesh::Render() {
    // Without submeshes the mesh would draw its whole vertex buffer as one unit.
    if (!m_pMesh.IsNull() && m_nSubmeshCount > 0) m_pMesh->Render();
}
