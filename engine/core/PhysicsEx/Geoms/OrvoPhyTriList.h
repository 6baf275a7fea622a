#pragma once

// The triangle list geometry (type 7): triangle records in world coordinates, each with its
// own triangle geometry, and the links between triangles that share an edge (by vertex
// index). Static: UpdateMatrix does nothing.

#include "Physics/OrvoPhyColData.h"
#include "PhysicsEx/OrvoPhyGeomCreator.h"

namespace PhysicsEx {

struct ORVO_EXPORT _stTriElem {
    ORVO_HEAP_OPERATORS
    OrvoSharedPtr<OrvoPhyBaseGeom> geom;  // the triangle's OrvoPhyTri
    OrvoTriColData data;                  // userdata holds the shader name (not owned)
};

struct ORVO_EXPORT _stTriLinkData {
    _stTriElem* tri;
    int index;
    _stTriLinkData* neighbour[3];  // neighbour k shares the edge opposite vertex k
};

struct ORVO_EXPORT _stTriListColData {
    _stTriElem* tris;
    int triNum;
    _stTriLinkData* links;
    int linkNum;
};

class ORVO_EXPORT OrvoPhyTriListDataSet : public OrvoPhyCommonData {
public:
    OrvoPhyTriListDataSet(const OrvoTriColData* records, int count);
    ~OrvoPhyTriListDataSet() override;
    OrvoPhyTriListDataSet(const OrvoPhyTriListDataSet&) = delete;
    OrvoPhyTriListDataSet& operator=(const OrvoPhyTriListDataSet&) = delete;

    const OrvoTriColData* GetTriColDataPtr() const { return m_pRecords; }
    int GetTriColDataNum() const { return m_nCount; }
    // Null outside 0 to count - 1.
    const OrvoTriColData* GetTriColData(int i) const;

private:
    OrvoTriColData* m_pRecords;
    int m_nCount;
};

class ORVO_EXPORT OrvoPhyTriList : public OrvoPhyBaseGeom {
public:
    OrvoPhyTriList();
    explicit OrvoPhyTriList(const OrvoPhyCommonData* data);
    OrvoPhyTriList(const OrvoTriColData* records, int count);
    ~OrvoPhyTriList() override;
    OrvoPhyTriList(const OrvoPhyTriList&) = delete;
    OrvoPhyTriList& operator=(const OrvoPhyTriList&) = delete;

    void UpdateMatrix(const OrvoMat4&) override {}
    bool DumpXMLNode(void* xmlNode) override;
    bool ParseXMLNode(void* xmlNode) override;
    // The union of the triangles' boxes; the empty box without triangles.
    void ComputeAABB() override;

    const _stTriListColData* GetColData() const { return &m_ColData; }

    // For two different vertex positions i, j of a triangle the third, 3 - i - j; -1 when equal.
    static const int m_aExceptTwoIndex[3][3];

private:
    void Build(const OrvoTriColData* records, int count, bool giveNormal);
    void Free();
    void LinkTriColDataList();
    void LinkNeighbourTriCol(int j, int k);

    _stTriListColData m_ColData;
};

class ORVO_EXPORT OrvoPhyTriListCreator : public OrvoPhyGeomCreator {
public:
    OrvoPhyTriListCreator() { m_nType = PHY_TYPE_TRILIST; }
    OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoPhyCommonData* data) override;
    OrvoSharedPtr<OrvoPhyMass> CreateMass(const OrvoPhyCommonData*, float) override;
    OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(void*) override {
        return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
    }
};

}  // namespace PhysicsEx
