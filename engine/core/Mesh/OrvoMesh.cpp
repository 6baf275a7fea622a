/*
 * Turns a mesh into render units and manages the parts it owns. Drawing goes from Render or
 * SkinRender into render, which copies the world matrix and tint into the packet buffer once, then
 * either passes them to the submeshes or queues the whole mesh through ResolveShader and
 * QueueUnit. Scene, view, render state, matrix and colour are read from whatever is current at
 * that moment, so they have to be set up before the call. A shader can be held as a handle, a
 * stored name or both; the handle wins, and the name serves to fetch it while the handle is null.
 */
#include "Mesh/OrvoMesh.h"

#include <cstring>

#include "Math/OrvoStack.h"
#include "Mesh/OrvoEdgeList.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "Render/OrvoRenderQueue.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "Shader/OrvoShaderManager.h"

namespace {

// The minimum lies above the maximum, which is how QueueUnit recognises a box that was never set
// and passes OrvoAABB::ZERO in its place.
const OrvoAABB kEmptyBox(OrvoVec3(1.0e30f, 1.0e30f, 1.0e30f), OrvoVec3(-1.0e30f, -1.0e30f, -1.0e30f));

// Gives a null handle when there is no shader manager, so callers need no check of their own.
OrvoShaderPtr ShaderByName(const OrvoString& name) {
    OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
    return manager != nullptr ? OrvoShaderPtr(manager->Get(name, OrvoString())) : OrvoShaderPtr();
}

// An exact comparison: a tint with 0.999 in one channel still counts as a colour and is copied by
// render.
bool IsWhite(const OrvoColor& c) {
    return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;
}

}  // namespace

OrvoMesh::OrvoMesh() : OrvoMesh(OrvoString()) {}

OrvoMesh::OrvoMesh(const OrvoString& name)
    : m_strName(name),
      m_bRender(true),
      m_ePrimitiveType(ORVOPT_TRIANGLESTRIP),
      m_pVertexDeclaration(nullptr),
      m_pVertexBufferBinding(nullptr),
      m_listSubmeshes(16),
      m_Sphere(OrvoVec3(0.0f, 0.0f, 0.0f), -1.0f),
      m_AABB(kEmptyBox),
      m_bSupportGpuSkin(false),
      m_nSkinBonesUsing(0),
      m_pSkinBonesRefIdx(nullptr),
      m_pEdgeData(nullptr) {}

OrvoMesh::~OrvoMesh() {
    RemoveAllSubmeshes();
    delete m_pEdgeData;
    OrvoMem_Free(m_pSkinBonesRefIdx);
    // Setting null releases the old object through the same path as a replacement.
    SetVertexBufferBinding(nullptr);
    SetVertexDeclaration(nullptr);
}

void OrvoMesh::SetVertexDeclaration(OrvoVertexDeclaration* declaration) {
    // Setting the same pointer again must do nothing, or the declaration would be destroyed below
    // and then stored as a dangling pointer.
    if (declaration == m_pVertexDeclaration) return;
    if (m_pVertexDeclaration != nullptr) {
        if (OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr())
            manager->DestroyVertexDeclaration(m_pVertexDeclaration);
    }
    m_pVertexDeclaration = declaration;
}

void OrvoMesh::SetVertexBufferBinding(OrvoVertexBufferBinding* binding) {
    // The old binding is destroyed on replacement, so pointers fetched earlier through
    // GetVertexBufferBinding end here.
    if (binding == m_pVertexBufferBinding) return;
    if (m_pVertexBufferBinding != nullptr) {
        if (OrvoBufferManager* manager = OrvoBufferManager::GetSingletonPtr())
            manager->DestroyVertexBufferBinding(m_pVertexBufferBinding);
    }
    m_pVertexBufferBinding = binding;
}

void OrvoMesh::SetShader(const OrvoString& name) {
    // The name is kept even when the lookup finds nothing, so ResolveShader can try again at draw
    // time.
    m_strShaderName = name;
    m_pShader = ShaderByName(name);
}

void OrvoMesh::SetShader(unsigned int handle) {
    OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
    // m_strShaderName is left as it was: if the handle finds nothing, ResolveShader falls back to
    // that earlier name.
    m_pShader = manager != nullptr ? OrvoShaderPtr(manager->Get(handle)) : OrvoShaderPtr();
}

OrvoString OrvoMesh::GetShaderName() const {
    // The stored name may belong to an earlier shader, as setting by handle or pointer does not
    // touch it, so a live shader is asked first.
    return m_pShader.IsNull() ? m_strShaderName : m_pShader->GetName();
}

OrvoSubmesh* OrvoMesh::GetSubmesh(unsigned int index) const {
    // The unsigned comparison comes before the cast, so a value such as 0xFFFFFFFF gives null and
    // never becomes a negative array index.
    return index < GetNumSubmeshes() ? m_listSubmeshes[static_cast<int>(index)] : nullptr;
}

OrvoSubmesh* OrvoMesh::GetSubmesh(const OrvoString& name) const {
    const unsigned int index = GetSubmeshIndex(name);
    return index != 0xFFFFFFFFu ? GetSubmesh(index) : nullptr;
}

unsigned int OrvoMesh::GetSubmeshIndex(const OrvoString& name) const {
    // Names need not be unique; with duplicates the lowest index is returned.
    for (int i = 0; i < m_listSubmeshes.Num(); ++i)
        if (m_listSubmeshes[i]->GetName() == name) return static_cast<unsigned int>(i);
    return 0xFFFFFFFFu;
}

void OrvoMesh::NameSubmesh(unsigned int index, const OrvoString& name) {
    if (OrvoSubmesh* submesh = GetSubmesh(index)) submesh->SetName(name);
}

OrvoSubmesh* OrvoMesh::CreateSubmesh() {
    return CreateSubmesh(OrvoString());
}

OrvoSubmesh* OrvoMesh::CreateSubmesh(const OrvoString& name) {
    OrvoSubmesh* submesh = new OrvoSubmesh(name);
    if (submesh == nullptr) return nullptr;
    submesh->SetOwner(this);
    // The list owns the submesh only once Append succeeds, so after a negative result it has to be
    // deleted here.
    if (m_listSubmeshes.Append(submesh) < 0) {
        delete submesh;
        return nullptr;
    }
    return submesh;
}

OrvoSubmesh* OrvoMesh::CreateSubmesh(const OrvoSubmesh& source) {
    // The source may belong to another mesh, as in Clone; the new submesh is made for this one.
    OrvoSubmesh* submesh = source.Clone(this, true);
    if (submesh == nullptr) return nullptr;
    if (m_listSubmeshes.Append(submesh) < 0) {
        delete submesh;
        return nullptr;
    }
    return submesh;
}

void OrvoMesh::RemoveAllSubmeshes() {
    for (OrvoSubmesh* submesh : m_listSubmeshes) delete submesh;
    // Outside the destructor the list lives on, and without this it would keep pointers to deleted
    // submeshes that Update and Render would follow.
    m_listSubmeshes.Clear();
}

void OrvoMesh::Update(float time) {
    if (!m_pShader.IsNull()) m_pShader->Update(time);
    for (OrvoSubmesh* submesh : m_listSubmeshes) submesh->Update(time);
}

void OrvoMesh::ResolveShader(OrvoShaderPtr& shader, const OrvoString& name) {
    // The caller's handle is changed in place, so after one successful lookup later draws skip
    // this step.
    if (shader.IsNull() && name.Length() > 0) shader = ShaderByName(name);
    if (!shader.IsNull() && !shader->IsLoaded()) shader->Load(OrvoResource::RESUME_FLAGS);
}

bool OrvoMesh::QueueUnit(const OrvoRenderPrimitive* primitive, const OrvoMat4A16* world,
                         const OrvoColor* color, const OrvoAABB& box, OrvoShader* shader,
                         const OrvoMat4A16* bones, int boneCount) {
    OrvoScene* scene = OrvoScene::GetCurrent();
    const OrvoView* view = OrvoView::GetCurrent();
    const OrvoStack<OrvoRenderState>* states = OrvoStack<OrvoRenderState>::GetCurrent();
    // A missing render state stack also gives false, since its top supplies the layer and priority
    // below.
    if (scene == nullptr || view == nullptr || states == nullptr || scene->GetRenderQueue() == nullptr)
        return false;
    // The queue keeps copies of its own in the packet buffer; this one only describes them.
    OrvoRenderUnit unit;
    unit.pProjectionMatrix = &view->GetProjectionMatrix();
    unit.pViewMatrix = &view->GetViewMatrix();
    unit.pWorldMatrix = world;
    unit.pBoneMatrices = bones;
    // Without matrices the count is forced to 0, so a unit does not claim bones it has no data
    // for.
    unit.nBoneCount = bones != nullptr ? boneCount : 0;
    // A box that was never set has its maximum below its minimum: the unit has no bounds.
    unit.pBoundingBox = box.GetMax().x < box.GetMin().x ? &OrvoAABB::ZERO : &box;
    unit.pScissorRect = view->GetScissorRect();
    unit.pShader = shader;
    unit.pColor = color;
    unit.pPrimitive = primitive;
    const OrvoRenderState& top = states->GetTop();
    return scene->GetRenderQueue()->AddRenderUnit(unit, static_cast<int>(top.GetState(ORVORENDERSTATE_LAYER)),
                                                  top.GetState(ORVORENDERSTATE_PRIORITY));
}

void OrvoMesh::Render() {
    render(nullptr, 0);
}

void OrvoMesh::SkinRender(const OrvoMat4A16* bones, int boneCount) {
    render(bones, boneCount);
}

void OrvoMesh::render(const OrvoMat4A16* bones, int boneCount) {
    if (!m_bRender || m_pVertexDeclaration == nullptr || m_pVertexBufferBinding == nullptr) return;
    OrvoRenderPrimitive shared;
    shared.eType = m_ePrimitiveType;
    shared.pVertexDeclaration = m_pVertexDeclaration;
    shared.pVertexBufferBinding = m_pVertexBufferBinding;

    const OrvoStack<OrvoMat4A16>* matrices = OrvoStack<OrvoMat4A16>::GetCurrent();
    void* worldBlock = OrvoRenderPacket_Get16(sizeof(OrvoMat4A16));
    if (worldBlock == nullptr) return;
    // The copy gives the units a matrix that later changes to the stack cannot reach. With no
    // stack in force the identity is used.
    const OrvoMat4A16* world =
        new (worldBlock) OrvoMat4A16(matrices != nullptr ? matrices->GetTop() : mat4_identity);
    // Null stands for white. If another tint cannot be copied, the mesh is not drawn at all,
    // rather than drawn in white.
    const OrvoColor* color = nullptr;
    if (const OrvoStack<OrvoColor>* colors = OrvoStack<OrvoColor>::GetCurrent()) {
        if (!IsWhite(colors->GetTop())) {
            color = OrvoRenderPacket_New(colors->GetTop());
            if (color == nullptr) return;
        }
    }

    // In this branch the mesh's own shader and box are not passed on; each submesh gets the shared
    // description, the matrix and the tint.
    if (m_listSubmeshes.Num() > 0) {
        for (OrvoSubmesh* submesh : m_listSubmeshes) {
            if (bones != nullptr)
                submesh->SkinRender(shared, world, color, bones, boneCount);
            else
                submesh->Render(shared, world, color);
        }
        return;
    }
    // The local description ends with this call, so the unit has to point to a copy in the packet
    // buffer.
    OrvoRenderPrimitive* primitive = OrvoRenderPacket_New(shared);
    if (primitive == nullptr) return;
    ResolveShader(m_pShader, m_strShaderName);
    QueueUnit(primitive, world, color, m_AABB, m_pShader.Get(), bones, boneCount);
}

OrvoMeshPtr OrvoMesh::Clone(const OrvoString& name, bool copyBuffers) const {
    OrvoMesh* copy = new OrvoMesh(name.Length() > 0 ? name : m_strName);
    if (copy == nullptr) return OrvoMeshPtr();
    copy->m_ePrimitiveType = m_ePrimitiveType;
    // Only one of the two is carried over: a live handle without the stored name, or the name
    // alone for a shader still to be fetched.
    if (!m_pShader.IsNull())
        copy->m_pShader = m_pShader;
    else
        copy->m_strShaderName = m_strShaderName;
    // Written to the members directly, as a new mesh holds nothing that a setter would have to
    // release.
    if (m_pVertexDeclaration != nullptr) copy->m_pVertexDeclaration = m_pVertexDeclaration->Clone();
    if (m_pVertexBufferBinding != nullptr)
        copy->m_pVertexBufferBinding = m_pVertexBufferBinding->Clone(copyBuffers);
    copy->m_Sphere = m_Sphere;
    copy->m_AABB = m_AABB;
    copy->m_bSupportGpuSkin = m_bSupportGpuSkin;
    copy->m_nSkinBonesUsing = m_nSkinBonesUsing;
    // A non-zero count without an array is a valid state: RebuildSkinWeightIndices leaves it so
    // when the bones do not fit the GPU table. With 20 bones and 4-byte ints, 80 bytes are copied.
    if (m_pSkinBonesRefIdx != nullptr && m_nSkinBonesUsing > 0) {
        const int bytes = m_nSkinBonesUsing * static_cast<int>(sizeof(int));
        copy->m_pSkinBonesRefIdx = static_cast<int*>(OrvoMem_Alloc(bytes));
        if (copy->m_pSkinBonesRefIdx != nullptr)
            std::memcpy(copy->m_pSkinBonesRefIdx, m_pSkinBonesRefIdx, bytes);
    }
    for (const OrvoSubmesh* submesh : m_listSubmeshes) copy->CreateSubmesh(*submesh);
    return OrvoMeshPtr(copy);
}

OrvoShaderPtr OrvoMesh::CloneShader(const OrvoString& shaderName, const OrvoString& newName, bool useGroup,
                                    const OrvoString& group) {
    OrvoString remembered;
    if (!m_pShader.IsNull() && m_strShaderName == shaderName) {
        m_pShader = m_pShader->Clone(newName, useGroup, group);
        m_strShaderName = newName;
        if (!m_pShader.IsNull()) remembered = m_pShader->GetGroup();
    }
    for (OrvoSubmesh* submesh : m_listSubmeshes) {
        const OrvoShaderPtr& shader = submesh->GetShader();
        if (shader.IsNull() || shader->GetName() != shaderName) continue;
        remembered = shader->GetGroup();
        submesh->SetShader(shader->Clone(newName, useGroup, group));
    }
    OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
    if (manager == nullptr) return OrvoShaderPtr();
    // Without useGroup the copy is looked up in the group of the last match: for the mesh that is
    // the group of its clone, for a submesh that of the source shader.
    return OrvoShaderPtr(manager->Get(newName, useGroup ? group : remembered));
}
