#pragma once

// The scene node that shows a mesh. It submits the mesh to the current scene's render queue when
// the tree is drawn, culled against the current view's frustum under perspective projection.
// Entities are independent: they are drawn wherever they hang, even below nodes that draw
// nothing. Render states 2 (outline mode), 3 (outline width) and 4 (shadow casting), inherited
// from above, say what an entity draws besides its mesh.
//
// Three derived meshes hang on an entity: a shadow volume (stencil shadows, extruded from the
// mesh's edge list away from each light), a toon mesh (an extra texture coordinate holding a
// per-vertex light intensity) and an outline mesh (a hull pushed out along the normals, or fins
// standing on the silhouette edges). Vertex animation tracks named like the mesh morph the
// mesh's own vertex buffers, so every entity sharing them shows the same morph.

#include "Math/OrvoAABB.h"
#include "Mesh/OrvoMesh.h"
#include "Object/OrvoNode.h"

class OrvoLight;
class OrvoEdgeData;
class OrvoVertexKey;

class ORVO_EXPORT OrvoEntity : public OrvoNode {
    ORVO_DECLARE_DYNCREATE(OrvoEntity)

public:
    // Outline mode bits (render state 2).
    enum OUTLINE_MODE : uint32_t {
        OUTLINE_HULL = 0x1,
        OUTLINE_FIN = 0x2,
        OUTLINE_HIDE_MESH = 0x100,
    };

    OrvoEntity();
    explicit OrvoEntity(const OrvoString& name);
    // Shares the mesh and copies the modes; the derived meshes and the box start anew.
    OrvoEntity(const OrvoEntity& other);
    // Shares all four meshes and copies every flag, the width and the box.
    OrvoEntity& operator=(const OrvoEntity& other);
    ~OrvoEntity() override;

    // Work-buffer bytes a shadow-volume index pass takes per triangle, and the worst number of
    // indices per edge (a side quad and a back-cap triangle).
    static const unsigned int kShadowIndicesPerEdge = 9;

    // Advances the mesh, then the node update.
    int Update(float time, bool originOnly, bool descend) override;
    // Takes render states 2 to 4 when they changed above.
    void RenderBegin() override;
    // Submits the mesh (or the toon mesh), the shadow volume and the outline, then the children.
    void Render() override;

    OrvoMeshPtr& GetMesh() { return m_pMesh; }
    const OrvoMeshPtr& GetMesh() const { return m_pMesh; }
    void SetMesh(const OrvoMeshPtr& mesh);
    // Gives the entity a private copy of its mesh (same buffers; own declaration, binding and
    // submeshes) and returns it. Without a mesh it is reported and nothing changes.
    OrvoMeshPtr CloneMesh(const OrvoString& name, bool copyBuffers);

    void SetAABB(const OrvoAABB& box) { m_AABB = box; }
    const OrvoAABB& GetAABB() const { return m_AABB; }

    int GetShadowMode() const { return m_nShadowMode; }
    bool IsToonShade() const { return m_bToonShade; }
    uint32_t GetOutlineMode() const { return m_nOutlineMode; }
    float GetOutlineWidth() const { return m_fOutlineWidth; }
    const OrvoMeshPtr& GetShadowVolumeMesh() const { return m_pShadowVolumeMesh; }
    const OrvoMeshPtr& GetToonMesh() const { return m_pToonMesh; }
    const OrvoMeshPtr& GetOutlineMesh() const { return m_pOutlineMesh; }
    const OrvoEdgeData* GetEdgeData() const { return m_pEdgeData; }
    // Whether the entity casts a stencil shadow in the frame being drawn.
    bool CastsShadow() const;

protected:
    // A mesh that passes the current view's frustum (always, outside perspective mode 0).
    bool isVisible() const override;

    // Steps of Render that the shadow-volume and toon features fill in.
    void buildShadowVolumeMesh();
    void extrudeShadowVolumeVertices(const OrvoLight* light);
    void generateShadowVolumeIndices(const OrvoLight* light);
    void cloneSoftwareToonMesh();
    void generateToonOutlineIndices();
    void softwareToonGenTexCoordByLights();
    // Blends the vertex tracks named like the mesh into the mesh's buffers.
    void updateAnimation(const AnimationMap& animations) override;

    // Shared by the static and skinned volumes and fins: the index lists from one flag per
    // triangle (lit, or facing the eye).
    void writeShadowVolumeIndices(const OrvoLight* light, const unsigned char* lit);
    void writeFinIndices(const unsigned char* facing);
    // The fin outline mesh over the edge data, its vertices filled when normals are given.
    void buildFinOutlineMesh(bool shadowCopy, const unsigned char* normals, unsigned int normalStride);
    // Toon shading: the directional lights of the scene in the mesh's frame, and one value.
    struct ToonLight {
        OrvoVec3 direction;
        OrvoColor diffuse;
    };
    static int gatherToonLights(const OrvoMat4& toMesh, ToonLight* lights, int capacity);
    static float toonValue(const OrvoVec3& normal, const ToonLight* lights, int count);
    // The light's direction in the mesh's axes and the extrusion distance.
    static OrvoVec3 modelLightDirection(const OrvoLight* light);
    OrvoMeshPtr m_pMesh;
    OrvoMeshPtr m_pShadowVolumeMesh;
    OrvoMeshPtr m_pToonMesh;
    OrvoMeshPtr m_pOutlineMesh;
    bool m_bMeshChanged;
    // 0: none; bit 0 casts a shadow volume, bit 1 re-extrudes it every frame.
    int m_nShadowMode;
    bool m_bToonShade;
    uint32_t m_nOutlineMode;
    bool m_bToonSettingsChanged;
    float m_fOutlineWidth;
    OrvoAABB m_AABB;
    OrvoEdgeData* m_pEdgeData;
    // The morph blend, kept from frame to frame so that a playing morph allocates nothing;
    // made on the first morph.
    OrvoVertexKey* m_pMorphKey;
};
