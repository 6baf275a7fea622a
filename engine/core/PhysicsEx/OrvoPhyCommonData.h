#pragma once

// Type codes and the base of every data set of the second physics engine.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoAABB.h"

namespace PhysicsEx {

// Type codes shared by geometries, data sets, masses and pair colliders.
enum : uint32_t {
    PHY_TYPE_SPHERE = 1,
    PHY_TYPE_BOX = 2,
    PHY_TYPE_CAP = 3,
    PHY_TYPE_SEG = 4,
    PHY_TYPE_PLANE = 5,
    PHY_TYPE_TRI = 6,
    PHY_TYPE_TRILIST = 7,
    PHY_TYPE_TRIABTREE = 8,
    PHY_TYPE_TRIMAP = 9,
};

enum : uint32_t { PHY_OBJ_MOBILE = 1, PHY_OBJ_FIXITY = 2 };

// Base of every data set and of the collision result data.
class ORVO_EXPORT OrvoPhyCommonData {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyCommonData() : m_nType(0) {}
    explicit OrvoPhyCommonData(uint32_t type) : m_nType(type) {}
    virtual ~OrvoPhyCommonData() {}
    uint32_t GetType() const { return m_nType; }

protected:
    uint32_t m_nType;
};

// The empty box: minimum 1e30, maximum -1e30 on every axis; it overlaps nothing.
inline OrvoAABB OrvoPhyEmptyAABB() {
    return OrvoAABB(OrvoVec3(1e30f, 1e30f, 1e30f), OrvoVec3(-1e30f, -1e30f, -1e30f));
}

}  // namespace PhysicsEx
