/*
 * Declares, through one macro, a collider class per supported shape pair, and the container that
 * hands them out. A caller gets a collider from GetColFuncPtr by two type codes and calls Collide,
 * which gives 1 for a touch and 0 otherwise. For triangle sets the work goes down in steps: a map
 * collider walks its trees, a tree collider its lists, and a list collider runs the
 * single-triangle test of the same shape on working instances shared by the whole class.
 */
#pragma once

// The simple family of pair colliders: each answers whether its two geometries touch and
// writes nothing. Names are the pair's infix between "OrvoPhy" and "SimCol".

#include "PhysicsEx/OrvoPhyBaseColFunc.h"

namespace PhysicsEx {

// T1 and T2 do not appear in the expansion, so the codes given here only document the pair. The
// codes that take effect are those passed to the base constructor by ORVO_SIMCOL_CTOR in the .cpp.
#define ORVO_PHY_SIMCOL(NAME, T1, T2)                                           \
    class ORVO_EXPORT NAME : public OrvoPhyBaseColFunc {                        \
    public:                                                                     \
        NAME();                                                                 \
        int Collide(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2, \
                    OrvoPhyCommonData* data) override;                          \
    };

// Argument order matters: Collide reads geom1 as the first shape in the name and geom2 as the
// second. A new pair needs its declaration here, its definitions in the .cpp and an entry in
// ORVO_PHY_COLLIDER_PAIRS, from which the container fills its table.
ORVO_PHY_SIMCOL(OrvoPhySphereSphereSimCol, PHY_TYPE_SPHERE, PHY_TYPE_SPHERE)
ORVO_PHY_SIMCOL(OrvoPhySphereBoxSimCol, PHY_TYPE_SPHERE, PHY_TYPE_BOX)
ORVO_PHY_SIMCOL(OrvoPhySphereCapSimCol, PHY_TYPE_SPHERE, PHY_TYPE_CAP)
ORVO_PHY_SIMCOL(OrvoPhySphereSegSimCol, PHY_TYPE_SPHERE, PHY_TYPE_SEG)
ORVO_PHY_SIMCOL(OrvoPhySpherePlaneSimCol, PHY_TYPE_SPHERE, PHY_TYPE_PLANE)
ORVO_PHY_SIMCOL(OrvoPhySphereTriSimCol, PHY_TYPE_SPHERE, PHY_TYPE_TRI)
ORVO_PHY_SIMCOL(OrvoPhySphereTriListSimCol, PHY_TYPE_SPHERE, PHY_TYPE_TRILIST)
ORVO_PHY_SIMCOL(OrvoPhySphereTriABTreeSimCol, PHY_TYPE_SPHERE, PHY_TYPE_TRIABTREE)
ORVO_PHY_SIMCOL(OrvoPhySphereTriMapSimCol, PHY_TYPE_SPHERE, PHY_TYPE_TRIMAP)
ORVO_PHY_SIMCOL(OrvoPhyBoxBoxSimCol, PHY_TYPE_BOX, PHY_TYPE_BOX)
ORVO_PHY_SIMCOL(OrvoPhyBoxCapSimCol, PHY_TYPE_BOX, PHY_TYPE_CAP)
ORVO_PHY_SIMCOL(OrvoPhyBoxSegSimCol, PHY_TYPE_BOX, PHY_TYPE_SEG)
ORVO_PHY_SIMCOL(OrvoPhyBoxPlaneSimCol, PHY_TYPE_BOX, PHY_TYPE_PLANE)
ORVO_PHY_SIMCOL(OrvoPhyBoxTriSimCol, PHY_TYPE_BOX, PHY_TYPE_TRI)
ORVO_PHY_SIMCOL(OrvoPhyBoxTriListSimCol, PHY_TYPE_BOX, PHY_TYPE_TRILIST)
ORVO_PHY_SIMCOL(OrvoPhyBoxTriABTreeSimCol, PHY_TYPE_BOX, PHY_TYPE_TRIABTREE)
ORVO_PHY_SIMCOL(OrvoPhyBoxTriMapSimCol, PHY_TYPE_BOX, PHY_TYPE_TRIMAP)
ORVO_PHY_SIMCOL(OrvoPhyCapCapSimCol, PHY_TYPE_CAP, PHY_TYPE_CAP)
ORVO_PHY_SIMCOL(OrvoPhyCapSegSimCol, PHY_TYPE_CAP, PHY_TYPE_SEG)
ORVO_PHY_SIMCOL(OrvoPhyCapPlaneSimCol, PHY_TYPE_CAP, PHY_TYPE_PLANE)
ORVO_PHY_SIMCOL(OrvoPhyCapTriSimCol, PHY_TYPE_CAP, PHY_TYPE_TRI)
ORVO_PHY_SIMCOL(OrvoPhyCapTriListSimCol, PHY_TYPE_CAP, PHY_TYPE_TRILIST)
ORVO_PHY_SIMCOL(OrvoPhyCapTriABTreeSimCol, PHY_TYPE_CAP, PHY_TYPE_TRIABTREE)
ORVO_PHY_SIMCOL(OrvoPhyCapTriMapSimCol, PHY_TYPE_CAP, PHY_TYPE_TRIMAP)
ORVO_PHY_SIMCOL(OrvoPhySegPlaneSimCol, PHY_TYPE_SEG, PHY_TYPE_PLANE)
ORVO_PHY_SIMCOL(OrvoPhySegTriSimCol, PHY_TYPE_SEG, PHY_TYPE_TRI)
ORVO_PHY_SIMCOL(OrvoPhySegTriListSimCol, PHY_TYPE_SEG, PHY_TYPE_TRILIST)
ORVO_PHY_SIMCOL(OrvoPhySegTriABTreeSimCol, PHY_TYPE_SEG, PHY_TYPE_TRIABTREE)
ORVO_PHY_SIMCOL(OrvoPhySegTriMapSimCol, PHY_TYPE_SEG, PHY_TYPE_TRIMAP)

#undef ORVO_PHY_SIMCOL

// A ready-made collider for every supported pair of codes 1-9, one instance per cell.
class ORVO_EXPORT OrvoPhySimCDContainer {
public:
    // A new handle to cell [type1][type2]; empty for an unsupported pair or a code outside 0-9.
    static OrvoSharedPtr<OrvoPhyBaseColFunc> GetColFuncPtr(uint32_t type1, uint32_t type2);
};

}  // namespace PhysicsEx
