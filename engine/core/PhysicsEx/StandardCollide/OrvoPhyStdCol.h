#pragma once

// The standard family of pair colliders: each answers whether its two geometries touch and
// appends the contacts to the OrvoPhyStdColResData it is given (depth, world point, unit
// normal into the first geometry). Names are the pair's infix between "OrvoPhy" and
// "StdCol".

#include "PhysicsEx/OrvoPhyBaseColFunc.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCDProc.h"

namespace PhysicsEx {

#define ORVO_PHY_STDCOL(NAME, T1, T2)                                           \
    class ORVO_EXPORT NAME : public OrvoPhyBaseColFunc {                        \
    public:                                                                     \
        NAME();                                                                 \
        int Collide(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2, \
                    OrvoPhyCommonData* data) override;                          \
    };

ORVO_PHY_STDCOL(OrvoPhySphereSphereStdCol, PHY_TYPE_SPHERE, PHY_TYPE_SPHERE)
ORVO_PHY_STDCOL(OrvoPhySphereBoxStdCol, PHY_TYPE_SPHERE, PHY_TYPE_BOX)
ORVO_PHY_STDCOL(OrvoPhySphereCapStdCol, PHY_TYPE_SPHERE, PHY_TYPE_CAP)
ORVO_PHY_STDCOL(OrvoPhySphereSegStdCol, PHY_TYPE_SPHERE, PHY_TYPE_SEG)
ORVO_PHY_STDCOL(OrvoPhySpherePlaneStdCol, PHY_TYPE_SPHERE, PHY_TYPE_PLANE)
ORVO_PHY_STDCOL(OrvoPhySphereTriStdCol, PHY_TYPE_SPHERE, PHY_TYPE_TRI)
ORVO_PHY_STDCOL(OrvoPhySphereTriListStdCol, PHY_TYPE_SPHERE, PHY_TYPE_TRILIST)
ORVO_PHY_STDCOL(OrvoPhySphereTriABTreeStdCol, PHY_TYPE_SPHERE, PHY_TYPE_TRIABTREE)
ORVO_PHY_STDCOL(OrvoPhySphereTriMapStdCol, PHY_TYPE_SPHERE, PHY_TYPE_TRIMAP)
ORVO_PHY_STDCOL(OrvoPhyBoxCapStdCol, PHY_TYPE_BOX, PHY_TYPE_CAP)
ORVO_PHY_STDCOL(OrvoPhyBoxSegStdCol, PHY_TYPE_BOX, PHY_TYPE_SEG)
ORVO_PHY_STDCOL(OrvoPhyBoxPlaneStdCol, PHY_TYPE_BOX, PHY_TYPE_PLANE)
ORVO_PHY_STDCOL(OrvoPhyBoxTriListStdCol, PHY_TYPE_BOX, PHY_TYPE_TRILIST)
ORVO_PHY_STDCOL(OrvoPhyBoxTriABTreeStdCol, PHY_TYPE_BOX, PHY_TYPE_TRIABTREE)
ORVO_PHY_STDCOL(OrvoPhyBoxTriMapStdCol, PHY_TYPE_BOX, PHY_TYPE_TRIMAP)
ORVO_PHY_STDCOL(OrvoPhyCapCapStdCol, PHY_TYPE_CAP, PHY_TYPE_CAP)
ORVO_PHY_STDCOL(OrvoPhyCapSegStdCol, PHY_TYPE_CAP, PHY_TYPE_SEG)
ORVO_PHY_STDCOL(OrvoPhyCapPlaneStdCol, PHY_TYPE_CAP, PHY_TYPE_PLANE)
ORVO_PHY_STDCOL(OrvoPhyCapTriStdCol, PHY_TYPE_CAP, PHY_TYPE_TRI)
ORVO_PHY_STDCOL(OrvoPhyCapTriListStdCol, PHY_TYPE_CAP, PHY_TYPE_TRILIST)
ORVO_PHY_STDCOL(OrvoPhyCapTriABTreeStdCol, PHY_TYPE_CAP, PHY_TYPE_TRIABTREE)
ORVO_PHY_STDCOL(OrvoPhyCapTriMapStdCol, PHY_TYPE_CAP, PHY_TYPE_TRIMAP)
ORVO_PHY_STDCOL(OrvoPhySegPlaneStdCol, PHY_TYPE_SEG, PHY_TYPE_PLANE)
ORVO_PHY_STDCOL(OrvoPhySegTriStdCol, PHY_TYPE_SEG, PHY_TYPE_TRI)
ORVO_PHY_STDCOL(OrvoPhySegTriListStdCol, PHY_TYPE_SEG, PHY_TYPE_TRILIST)
ORVO_PHY_STDCOL(OrvoPhySegTriABTreeStdCol, PHY_TYPE_SEG, PHY_TYPE_TRIABTREE)
ORVO_PHY_STDCOL(OrvoPhySegTriMapStdCol, PHY_TYPE_SEG, PHY_TYPE_TRIMAP)

#undef ORVO_PHY_STDCOL

// Box against box: fifteen separating axes, then a clipped face patch (up to eight points)
// or one edge-edge contact. Failures are dumped under the dispatchers' debug level; the
// file names and the geometries of the call in progress are class-wide.
class ORVO_EXPORT OrvoPhyBoxBoxStdCol : public OrvoPhyBaseColFunc {
public:
    OrvoPhyBoxBoxStdCol();
    int Collide(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2, OrvoPhyCommonData* data) override;
    void SetLogoFileName(const char* name) override;
    void SetAssertFileName(const char* name) override;
    const char* GetLogoFileName() const override;
    const char* GetAssertFileName() const override;

    // Clips the quadrilateral (four (u, v) points) by |u| <= hx, |v| <= hy; at most 8 points.
    static int IntersectRectQuad(float hx, float hy, const float quad[4][2], float out[8][2]);
};

// Box against one triangle: thirteen separating axes, then one contact at the centre of the
// clipped overlap or on the closest edge pair.
class ORVO_EXPORT OrvoPhyBoxTriStdCol : public OrvoPhyBaseColFunc {
public:
    OrvoPhyBoxTriStdCol();
    int Collide(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2, OrvoPhyCommonData* data) override;
    void SetLogoFileName(const char* name) override;
    void SetAssertFileName(const char* name) override;
    const char* GetLogoFileName() const override;
    const char* GetAssertFileName() const override;
};

class ORVO_EXPORT OrvoPhyStdCDContainer {
public:
    // A new handle to cell [type1][type2]; empty for an unsupported pair or a code outside 0-9.
    static OrvoSharedPtr<OrvoPhyBaseColFunc> GetColFuncPtr(uint32_t type1, uint32_t type2);
};

}  // namespace PhysicsEx
