#pragma once

// The triangle geometry (type 6): three world vertices and a unit normal. A triangle never
// moves; UpdateMatrix only recomputes its box.

#include "PhysicsEx/OrvoPhyGeomCreator.h"

namespace PhysicsEx {

struct ORVO_EXPORT _stTriColData {
    OrvoVec3 vertex[3];
    OrvoVec3 normal;
};

class ORVO_EXPORT OrvoPhyTriDataSet : public OrvoPhyCommonData {
public:
    explicit OrvoPhyTriDataSet(const OrvoVec3* vertices);
    // i outside 0 to 2 is reported and gives vertex 0.
    const OrvoVec3& GetVertex(int i) const;

private:
    OrvoVec3 m_aVertex[3];
};

class ORVO_EXPORT OrvoPhyTri : public OrvoPhyBaseGeom {
public:
    OrvoPhyTri();
    explicit OrvoPhyTri(const OrvoPhyCommonData* data);
    explicit OrvoPhyTri(const OrvoVec3* vertices);
    OrvoPhyTri(const OrvoVec3* vertices, const OrvoVec3& normal);

    // Stores the vertices and the normal unchanged.
    void SetColData(const OrvoVec3* vertices, const OrvoVec3& normal);

    void UpdateMatrix(const OrvoMat4& m) override;
    bool DumpFileByHandle(FILE* file) const override;
    bool DumpXMLNode(void* xmlNode) override;
    bool ParseXMLNode(void* xmlNode) override;
    void ComputeAABB() override;

    const _stTriColData* GetColData() const { return &m_ColData; }

private:
    _stTriColData m_ColData;
};

class ORVO_EXPORT OrvoPhyTriCreator : public OrvoPhyGeomCreator {
public:
    OrvoPhyTriCreator() { m_nType = PHY_TYPE_TRI; }
    OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoPhyCommonData* data) override;
    OrvoSharedPtr<OrvoPhyMass> CreateMass(const OrvoPhyCommonData*, float) override {
        return OrvoSharedPtr<OrvoPhyMass>(nullptr);
    }
    OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(void*) override {
        return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
    }
};

}  // namespace PhysicsEx
