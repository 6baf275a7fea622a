#pragma once

// The colliders of one family by the pair of geometry type codes (1-9). Each pair is written
// once, in ORVO_PHY_COLLIDER_PAIRS; the swapped cell is derived and gets an instance of its own
// of the same collider, which serves both orders. Not exported: each family's container keeps
// one table, made on its first use.

#include <cstddef>
#include <cstdint>

#include "PhysicsEx/OrvoPhyBaseColFunc.h"

// Every pair a family serves: X(name infix of the collider, first type, second type). A family
// names its colliders "OrvoPhy" <infix> <family>, as OrvoPhySphereBoxSimCol.
#define ORVO_PHY_COLLIDER_PAIRS(X)                          \
    X(SphereSphere, PHY_TYPE_SPHERE, PHY_TYPE_SPHERE)       \
    X(SphereBox, PHY_TYPE_SPHERE, PHY_TYPE_BOX)             \
    X(SphereCap, PHY_TYPE_SPHERE, PHY_TYPE_CAP)             \
    X(SphereSeg, PHY_TYPE_SPHERE, PHY_TYPE_SEG)             \
    X(SpherePlane, PHY_TYPE_SPHERE, PHY_TYPE_PLANE)         \
    X(SphereTri, PHY_TYPE_SPHERE, PHY_TYPE_TRI)             \
    X(SphereTriList, PHY_TYPE_SPHERE, PHY_TYPE_TRILIST)     \
    X(SphereTriABTree, PHY_TYPE_SPHERE, PHY_TYPE_TRIABTREE) \
    X(SphereTriMap, PHY_TYPE_SPHERE, PHY_TYPE_TRIMAP)       \
    X(BoxBox, PHY_TYPE_BOX, PHY_TYPE_BOX)                   \
    X(BoxCap, PHY_TYPE_BOX, PHY_TYPE_CAP)                   \
    X(BoxSeg, PHY_TYPE_BOX, PHY_TYPE_SEG)                   \
    X(BoxPlane, PHY_TYPE_BOX, PHY_TYPE_PLANE)               \
    X(BoxTri, PHY_TYPE_BOX, PHY_TYPE_TRI)                   \
    X(BoxTriList, PHY_TYPE_BOX, PHY_TYPE_TRILIST)           \
    X(BoxTriABTree, PHY_TYPE_BOX, PHY_TYPE_TRIABTREE)       \
    X(BoxTriMap, PHY_TYPE_BOX, PHY_TYPE_TRIMAP)             \
    X(CapCap, PHY_TYPE_CAP, PHY_TYPE_CAP)                   \
    X(CapSeg, PHY_TYPE_CAP, PHY_TYPE_SEG)                   \
    X(CapPlane, PHY_TYPE_CAP, PHY_TYPE_PLANE)               \
    X(CapTri, PHY_TYPE_CAP, PHY_TYPE_TRI)                   \
    X(CapTriList, PHY_TYPE_CAP, PHY_TYPE_TRILIST)           \
    X(CapTriABTree, PHY_TYPE_CAP, PHY_TYPE_TRIABTREE)       \
    X(CapTriMap, PHY_TYPE_CAP, PHY_TYPE_TRIMAP)             \
    X(SegPlane, PHY_TYPE_SEG, PHY_TYPE_PLANE)               \
    X(SegTri, PHY_TYPE_SEG, PHY_TYPE_TRI)                   \
    X(SegTriList, PHY_TYPE_SEG, PHY_TYPE_TRILIST)           \
    X(SegTriABTree, PHY_TYPE_SEG, PHY_TYPE_TRIABTREE)       \
    X(SegTriMap, PHY_TYPE_SEG, PHY_TYPE_TRIMAP)

namespace PhysicsEx {

class OrvoPhyColFuncTable {
public:
    ORVO_HEAP_OPERATORS
    typedef OrvoPhyColFuncPtr (*MakeFn)();
    struct Entry {
        uint32_t type1, type2;
        MakeFn make;
    };
    template <class Collider>
    static OrvoPhyColFuncPtr Make() {
        return OrvoPhyColFuncPtr(new Collider());
    }

    // Entries whose types are outside 1-9 are left out.
    OrvoPhyColFuncTable(const Entry* entries, size_t count);
    template <size_t N>
    explicit OrvoPhyColFuncTable(const Entry (&entries)[N]) : OrvoPhyColFuncTable(entries, N) {}

    // A new handle to cell [type1][type2]; empty for an unsupported pair or a code outside 1-9.
    OrvoPhyColFuncPtr Get(uint32_t type1, uint32_t type2) const;

private:
    static constexpr uint32_t kCodes = 10;
    OrvoPhyColFuncPtr m_cells[kCodes][kCodes];
};

}  // namespace PhysicsEx
