#pragma once

// Triangle meshes and collision maps. A triangle-list mesh keeps its own copy of its
// triangles with each one linked to its neighbours across its three edges; a collision map
// is the base of a level's map, which a plug-in derives and fills with such meshes.

#include "Physics/OrvoPhyBaseGeom.h"

class ORVO_EXPORT OrvoPhyTriMesh : public OrvoPhyBaseGeom {
public:
    OrvoPhyTriMesh() : m_iTriCount(0) {}

    // The triangles the probe touches, at most 16.
    virtual OrvoTriColBufSharedPtr CalcCollideEx(const OrvoPhyBaseGeom* probe) = 0;
    // Hit records of a sphere or segment probe, at most 16.
    virtual OrvoTriColResBufSharedPtr CalcCollideRes(const OrvoPhyBaseGeom* probe) = 0;

    int GetTriCount() const { return m_iTriCount; }

protected:
    int32_t m_iTriCount;
};

class ORVO_EXPORT OrvoPhyTriListMesh : public OrvoPhyTriMesh {
public:
    enum { MAX_ERROR_TRIANGLES = 16, MAX_QUERY_HITS = 16, ERROR_MULTI_LINK = 2 };

    OrvoPhyTriListMesh(const OrvoTriColData* tris, int count);
    ~OrvoPhyTriListMesh() override;

    // The triangles keep the coordinates they were given.
    void UpdateMatrix(const OrvoMat4& frame) override;
    void UpdateAABB() override;
    bool TestCollide(const OrvoPhyBaseGeom* other) override;
    bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) override;
    int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) override;
    OrvoTriColBufSharedPtr CalcCollideEx(const OrvoPhyBaseGeom* probe) override;
    OrvoTriColResBufSharedPtr CalcCollideRes(const OrvoPhyBaseGeom* probe) override;

    const OrvoTriListData& GetTriListData() const { return m_TriList; }

    // Triangles found faulty while linking (an edge shared by more than two triangles).
    int GetErrorCount() const { return m_iErrorNum; }
    const OrvoTriColData& GetErrorTriangle(int i) const { return m_ErrorTris[i]; }
    int GetErrorType(int i) const { return m_iErrorType[i]; }

private:
    OrvoPhyTriListMesh(const OrvoPhyTriListMesh&) = delete;
    OrvoPhyTriListMesh& operator=(const OrvoPhyTriListMesh&) = delete;

    void BuildLinks();
    void LinkTriangles(TriLinkData& a, TriLinkData& b);
    void SetLink(TriLinkData& tri, int edge, TriLinkData& neighbour);
    bool AddError(const OrvoTriColData* tri, int type);

    OrvoTriListData m_TriList;
    OrvoTriColData m_ErrorTris[MAX_ERROR_TRIANGLES];
    int32_t m_iErrorType[MAX_ERROR_TRIANGLES];
    int32_t m_iErrorNum;
};

// The base of a level's collision map. The derived map answers the collision slots by
// asking the meshes of the layers selected in the collide-layer mask.
class ORVO_EXPORT OrvoPhyMap : public OrvoPhyBaseGeom {
public:
    OrvoPhyMap();
    OrvoPhyMap(const OrvoPhyMap& other) = default;
    OrvoPhyMap& operator=(const OrvoPhyMap& other) = default;
    ~OrvoPhyMap() override;

    // world = placement x frame and its inverse; the bounds are left to the derived map.
    void UpdateMatrix(const OrvoMat4& frame) override;
    virtual OrvoTriColBufSharedPtr CalcCollideEx(const OrvoPhyBaseGeom* probe) = 0;
    virtual OrvoTriColResBufSharedPtr CalcCollideRes(const OrvoPhyBaseGeom* probe) = 0;

    void SetCollideLayer(uint32_t layers) { m_uCollideLayer = layers; }
    uint32_t GetCollideLayer() const { return m_uCollideLayer; }
    int GetCollideTriNum() const { return m_iCollideTriNum; }
    const OrvoMat4A16& GetWorldMatrix() const { return m_matWorld; }
    const OrvoMat4A16& GetInvWorldMatrix() const { return m_matInvWorld; }

protected:
    OrvoMat4A16 m_matWorld;
    OrvoMat4A16 m_matInvWorld;
    uint32_t m_uCollideLayer;
    int32_t m_iCollideTriNum;
};

typedef OrvoSharedPtr<OrvoPhyMap> OrvoPhyMapPtr;
