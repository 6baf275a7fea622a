#pragma once

// Creators that make a geometry, its mass or a body from a data set.

#include "PhysicsEx/OrvoPhyObject.h"

namespace PhysicsEx {

// Makes a geometry, its mass or a body from a data set.
class ORVO_EXPORT OrvoPhyGeomCreator {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyGeomCreator() : m_nType(0) {}
    virtual ~OrvoPhyGeomCreator() {}
    uint32_t GetType() const { return m_nType; }
    virtual OrvoSharedPtr<OrvoPhyBaseGeom> CreateGeom(const OrvoPhyCommonData* data) = 0;
    virtual OrvoSharedPtr<OrvoPhyMass> CreateMass(const OrvoPhyCommonData* data, float density) = 0;
    virtual OrvoSharedPtr<OrvoPhyBaseBody> CreateBody(void* xmlNode) = 0;

protected:
    // Reports a mismatching data set (the creator goes on).
    void CheckType(const OrvoPhyCommonData* data, const char* message, const char* function) const;

    uint32_t m_nType;
};

}  // namespace PhysicsEx
