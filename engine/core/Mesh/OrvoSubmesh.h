#pragma once

// One part of a mesh: a range of its own index buffer drawn with its own shader over the
// mesh's vertex declaration and binding. Submeshes are made and owned by their mesh.

#include "Buffer/OrvoBuffer.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoSphere.h"
#include "Render/OrvoRenderPrimitive.h"
#include "Shader/OrvoShader.h"

class OrvoMesh;

class ORVO_EXPORT OrvoSubmesh {
public:
    ORVO_HEAP_OPERATORS

    OrvoSubmesh();
    explicit OrvoSubmesh(const OrvoString& name);
    virtual ~OrvoSubmesh();
    OrvoSubmesh(const OrvoSubmesh&) = delete;
    OrvoSubmesh& operator=(const OrvoSubmesh&) = delete;

    // Advances the submesh's own shader.
    virtual void Update(float time);
    // Queues one unit drawing the index range with the mesh's declaration and binding from
    // `meshPrimitive`, under the given world matrix copy and tint (null: white).
    virtual void Render(const OrvoRenderPrimitive& meshPrimitive, const OrvoMat4A16* world,
                        const OrvoColor* color);
    // The same for a skinned unit with its bone palette.
    virtual void SkinRender(const OrvoRenderPrimitive& meshPrimitive, const OrvoMat4A16* world,
                            const OrvoColor* color, const OrvoMat4A16* bones, int boneCount);

    // A submesh of `owner` with the same name, ranges, flags, bounds, shader and shared index
    // buffer (the flag changes nothing).
    OrvoSubmesh* Clone(OrvoMesh* owner, bool copyBuffers) const;

    // The skin vertex program onto (off) the submesh's shader, and the index buffer told.
    void Upgrade();
    void Fallback();

    const OrvoString& GetName() const { return m_strName; }
    void SetName(const OrvoString& name) { m_strName = name; }
    OrvoMesh* GetOwner() const { return m_pOwner; }
    void SetOwner(OrvoMesh* owner) { m_pOwner = owner; }
    void EnableRender(bool enable) { m_bRender = enable; }
    bool IsRender() const { return m_bRender; }
    void SetPrimitiveType(ORVOPRIMITIVETYPE type) { m_ePrimitiveType = type; }
    ORVOPRIMITIVETYPE GetPrimitiveType() const { return m_ePrimitiveType; }

    // The name follows the shader (cleared with a null handle).
    void SetShader(const OrvoShaderPtr& shader);
    // Kept by name and fetched from the shader manager.
    void SetShader(const OrvoString& name);
    void SetShader(unsigned int handle);
    const OrvoShaderPtr& GetShader() const { return m_pShader; }
    // The shader's own name, else the stored one.
    OrvoString GetShaderName() const;

    // Out-of-range start and count are brought inside the buffer. With computeVertexRange the
    // vertex range spans every index of the buffer; otherwise it is taken as given.
    void SetIndexBuffer(const OrvoIndexBufferPtr& buffer, unsigned int indexStart, unsigned int indexCount,
                        bool computeVertexRange, unsigned int vertexStart = 0, unsigned int vertexCount = 0);
    const OrvoIndexBufferPtr& GetIndexBuffer() const { return m_pIndexBuffer; }
    unsigned int GetIndexStart() const { return m_nIndexStart; }
    unsigned int GetIndexCount() const { return m_nIndexCount; }
    unsigned int GetVertexStart() const { return m_nVertexStart; }
    unsigned int GetVertexCount() const { return m_nVertexCount; }

    void SetSphere(const OrvoSphere& sphere) { m_Sphere = sphere; }
    const OrvoSphere& GetSphere() const { return m_Sphere; }
    void SetAABB(const OrvoAABB& box) { m_AABB = box; }
    const OrvoAABB& GetAABB() const { return m_AABB; }

protected:
    void queue(const OrvoRenderPrimitive& meshPrimitive, const OrvoMat4A16* world, const OrvoColor* color,
               const OrvoMat4A16* bones, int boneCount);

    OrvoString m_strName;
    bool m_bRender;
    ORVOPRIMITIVETYPE m_ePrimitiveType;
    OrvoString m_strShaderName;
    OrvoMesh* m_pOwner;
    OrvoShaderPtr m_pShader;
    OrvoIndexBufferPtr m_pIndexBuffer;
    unsigned int m_nIndexStart;
    unsigned int m_nIndexCount;
    unsigned int m_nVertexStart;
    unsigned int m_nVertexCount;
    OrvoSphere m_Sphere;
    OrvoAABB m_AABB;
};
