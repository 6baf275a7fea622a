#pragma once

// The engine's drawable geometry: one vertex declaration and one vertex-buffer binding shared
// by all its parts, a mesh-wide shader, bounds, and submeshes that each draw a range of their
// own index buffer with their own shader. A mesh turns itself into render units for the queue
// of the current scene, under the current view, with the tops of the render stacks; everything
// a unit needs comes from the packet buffer, and a white tint is not copied at all.
//
// Meshes are not resources: they are handed around as OrvoSharedPtr<OrvoMesh>. Missing shaders,
// index buffers, declarations or bindings are not errors: the part concerned draws nothing, or
// a unit with the default shader.

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoString.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoSphere.h"
#include "Mesh/OrvoSubmesh.h"
#include "Render/OrvoRenderPrimitive.h"
#include "Shader/OrvoShader.h"

class OrvoMesh;
class OrvoEdgeData;
typedef OrvoSharedPtr<OrvoMesh> OrvoMeshPtr;

class ORVO_EXPORT OrvoMesh {
public:
    ORVO_HEAP_OPERATORS

    OrvoMesh();
    explicit OrvoMesh(const OrvoString& name);
    // Deletes the submeshes and gives the declaration and binding back to the buffer manager.
    virtual ~OrvoMesh();
    OrvoMesh(const OrvoMesh&) = delete;
    OrvoMesh& operator=(const OrvoMesh&) = delete;

    // Advances the mesh shader and every submesh.
    virtual void Update(float time);
    // Queues the submeshes' units, or one unit of the whole mesh when it has none.
    virtual void Render();
    virtual void SkinRender(const OrvoMat4A16* bones, int boneCount);

    const OrvoString& GetName() const { return m_strName; }
    void EnableRender(bool enable) { m_bRender = enable; }
    bool IsRender() const { return m_bRender; }
    // Used when the mesh has no submeshes.
    void SetPrimitiveType(ORVOPRIMITIVETYPE type) { m_ePrimitiveType = type; }
    ORVOPRIMITIVETYPE GetPrimitiveType() const { return m_ePrimitiveType; }

    // The mesh owns both from here on.
    void SetVertexDeclaration(OrvoVertexDeclaration* declaration);
    OrvoVertexDeclaration* GetVertexDeclaration() const { return m_pVertexDeclaration; }
    void SetVertexBufferBinding(OrvoVertexBufferBinding* binding);
    OrvoVertexBufferBinding* GetVertexBufferBinding() const { return m_pVertexBufferBinding; }

    // The stored name stays: a null handle is fetched again by that name when drawn.
    void SetShader(const OrvoShaderPtr& shader) { m_pShader = shader; }
    void SetShader(const OrvoString& name);
    void SetShader(unsigned int handle);
    const OrvoShaderPtr& GetShader() const { return m_pShader; }
    OrvoString GetShaderName() const;

    unsigned int GetNumSubmeshes() const { return static_cast<unsigned int>(m_listSubmeshes.Num()); }
    OrvoSubmesh* GetSubmesh(unsigned int index) const;
    OrvoSubmesh* GetSubmesh(const OrvoString& name) const;
    // 0xFFFFFFFF when no submesh has that name.
    unsigned int GetSubmeshIndex(const OrvoString& name) const;
    void NameSubmesh(unsigned int index, const OrvoString& name);
    OrvoSubmesh* CreateSubmesh();
    OrvoSubmesh* CreateSubmesh(const OrvoString& name);
    // Appends a clone of the given submesh.
    OrvoSubmesh* CreateSubmesh(const OrvoSubmesh& source);
    void RemoveAllSubmeshes();

    void SetSphere(const OrvoSphere& sphere) { m_Sphere = sphere; }
    const OrvoSphere& GetSphere() const { return m_Sphere; }
    void SetAABB(const OrvoAABB& box) { m_AABB = box; }
    const OrvoAABB& GetAABB() const { return m_AABB; }

    bool IsSupportGpuSkinCalc() const { return m_bSupportGpuSkin; }
    int GetSkinBonesUsingNum() const { return m_nSkinBonesUsing; }
    const int* GetSkinBonesRefIdxArray() const { return m_pSkinBonesRefIdx; }

    // A mesh with its own declaration, binding and submeshes over the same vertex and index
    // buffers and the same shaders; an empty name keeps this one's. Render flag and derived
    // data start anew.
    OrvoMeshPtr Clone(const OrvoString& name, bool copyBuffers) const;
    // Gives the mesh and its submeshes a private copy of the shader named `shaderName`, under
    // `newName`; the copy is returned.
    OrvoShaderPtr CloneShader(const OrvoString& shaderName, const OrvoString& newName, bool useGroup,
                              const OrvoString& group);

    // The edge list of the position stream and the submeshes' index buffers, built on the
    // first call and kept; null without declaration, binding or a stream of packed positions.
    OrvoEdgeData* BuildEdgeData() const;

    // Skinning. Compacts the stored bone indices once, so that the GPU skin program's bone
    // table holds only the bones in use, when they fit the render system's limit.
    void RebuildSkinWeightIndices();
    // The GPU form: the skin vertex program on the shaders, no software-blend streams.
    void Upgrade();
    // The software form: the skin vertex program off the shaders (the blend streams stay).
    void Fallback();
    // Adds the two software-blend streams (input records and blended output) once; with
    // byteOffsets the bone indices are stored as byte offsets of 64-byte matrices.
    void AddSoftBlendVtxBuffer(bool byteOffsets);

    // Fetches a shader that is set by name only and starts loading one that is not loaded.
    static void ResolveShader(OrvoShaderPtr& shader, const OrvoString& name);
    // Builds a unit under the current view and queues it with the render layer and priority
    // in force; false when there is no scene, no view or no room.
    static bool QueueUnit(const OrvoRenderPrimitive* primitive, const OrvoMat4A16* world,
                          const OrvoColor* color, const OrvoAABB& box, OrvoShader* shader,
                          const OrvoMat4A16* bones, int boneCount);

protected:
    void render(const OrvoMat4A16* bones, int boneCount);

    OrvoString m_strName;
    bool m_bRender;
    ORVOPRIMITIVETYPE m_ePrimitiveType;
    OrvoVertexDeclaration* m_pVertexDeclaration;
    OrvoVertexBufferBinding* m_pVertexBufferBinding;
    OrvoString m_strShaderName;
    OrvoShaderPtr m_pShader;
    OrvoArray<OrvoSubmesh*> m_listSubmeshes;
    OrvoSphere m_Sphere;
    OrvoAABB m_AABB;
    bool m_bSupportGpuSkin;
    int m_nSkinBonesUsing;
    int* m_pSkinBonesRefIdx;
    mutable OrvoEdgeData* m_pEdgeData;
};
