#pragma once

// An entity whose mesh is deformed by the skin matrices of the skeleton it lives under. Each
// frame it blends its vertices either on the GPU, by submitting the mesh with a packed matrix
// palette for the skin vertex program, or on the processor, into a private vertex-blend mesh
// that it submits instead. The processor path is taken whenever the mesh cannot be skinned on
// the GPU or the entity needs skinned positions for a shadow volume or an outline. Outside a
// skeleton's render a skinned entity draws nothing of its own.

#include "Object/OrvoEntity.h"

class ORVO_EXPORT OrvoSkinnedEntity : public OrvoEntity {
    ORVO_DECLARE_DYNCREATE(OrvoSkinnedEntity)

public:
    OrvoSkinnedEntity();
    explicit OrvoSkinnedEntity(const OrvoString& name);
    OrvoSkinnedEntity(const OrvoSkinnedEntity& other);
    OrvoSkinnedEntity& operator=(const OrvoSkinnedEntity& other);
    ~OrvoSkinnedEntity() override;

    // The skin matrices of the skeleton being rendered (256 slots), else null.
    static OrvoMat4A16* GetCurrentMatrices() { return ms_pCurrentMatrices; }

    // Compacts the mesh's bone indices, takes it and rebuilds the blend on the next frame.
    void SetMesh(const OrvoMeshPtr& mesh);
    void ResetAABB() { m_bBoxChanged = true; }
    // The bind-pose box of the mesh (or the empty box), while the box is marked changed.
    virtual void CalcAABB();

    int Update(float time, bool originOnly, bool descend) override;
    void Render() override;

    const OrvoMeshPtr& GetVertexBlendMesh() const { return m_pVertexBlendMesh; }

protected:
    friend class OrvoSkeleton;

    bool isVisible() const override;
    // The entity's own mesh, blended with the matrices its bones wrote.
    void renderAfterChildren() override;
    // Node animation only: a skinned entity takes no vertex animation.
    void updateAnimation(const AnimationMap& animations) override;

    void renderGpuVertexBlendMesh(OrvoMat4A16* matrices);
    void cloneSoftwareVertexBlendMesh(bool withNormals);
    void softwareVertexBlendEx(OrvoMat4A16* matrices, bool flag);
    void setSoftwareVertexBlendMeshData(const float* output, unsigned int recordSize, bool normals);
    // The shadow volume and fins follow the blended positions.
    void extrudeSkinnedShadowVolumeVertices(const OrvoLight* light);
    void generateSkinnedShadowVolumeIndices(const OrvoLight* light);
    void generateSkinnedToonOutlineIndices();
    // This frame's face normals of the blended positions (four floats per triangle), made once.
    const float* faceNormals(const float* output, unsigned int recordSize);

    // The blended records: the mesh's output stream, locked read-only, and its record size.
    const float* lockBlendOutput(unsigned int& recordSize, OrvoVertexBuffer*& buffer) const;

    OrvoMeshPtr m_pVertexBlendMesh;
    bool m_bBlendDataChanged;
    bool m_bBlendNeeded;
    bool m_bBoxChanged;

    static OrvoMat4A16* ms_pCurrentMatrices;
    static bool ms_bFrustumCulling;
    static bool ms_bCalcAABB;
    static float* ms_pFaceNormals;
};
