#pragma once

// Collision kernels of the first physics engine: distances, primitive pairs, box pairs and
// triangle lists. Every kernel is a function of its arguments; A is the first argument, B
// the second, and contact normals point from B towards A.

#include "Common/OrvoExport.h"
#include "Physics/OrvoPhyColData.h"

// Distances between points, segments and boxes. Squared distances throughout; a segment is
// its two end points A (parameter 0) and B (parameter 1).
ORVO_EXPORT float CalcPntSegDistSq(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b);
ORVO_EXPORT float CalcPntSegClosestPntDistSq(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b,
                                             OrvoVec3& closest);
ORVO_EXPORT float CalcPntSegClosestParamDistSq(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b,
                                               OrvoVec3& closest, float& t);
ORVO_EXPORT void CalcPntSegClosestParam(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b,
                                        OrvoVec3& closest, float& t);
ORVO_EXPORT void CalcPntSegClosestPnt(const OrvoVec3& p, const OrvoVec3& a, const OrvoVec3& b,
                                      OrvoVec3& closest);
ORVO_EXPORT float CalcSegSegDistSq(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoVec3& q0,
                                   const OrvoVec3& q1);
// Segments given as origin and direction (O + t D, t in [0, 1]).
ORVO_EXPORT void CalcSegSegClosestParams(const OrvoVec3& o1, const OrvoVec3& d1, const OrvoVec3& o2,
                                         const OrvoVec3& d2, float& s, float& t);
// Closest points of two segments, their difference (first minus second) and its length.
ORVO_EXPORT float CalcSegSegClosestPnts(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoVec3& q0,
                                        const OrvoVec3& q1, OrvoVec3& onFirst, OrvoVec3& onSecond,
                                        OrvoVec3& diff);
ORVO_EXPORT float CalcSegBoxDistSq(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoBoxColData& box);
ORVO_EXPORT float DistSqrSegment2Box(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoVec3& center,
                                     const OrvoVec3 axes[3], const OrvoVec3& extent, OrvoVec3& segPoint,
                                     OrvoVec3& boxPoint);

class ORVO_EXPORT OrvoCollideUtil {
public:
    // Sphere, capsule, plane, segment and horizontal round pairs.
    static bool TestSphereSphereCol(const OrvoSphereColData& a, const OrvoSphereColData& b);
    static bool TestSphereCapCol(const OrvoSphereColData& a, const OrvoCapsuleColData& b);
    static bool TestSpherePlaneCol(const OrvoSphereColData& a, const OrvoPlaneColData& b);
    static bool TestSphereSegCol(const OrvoSphereColData& a, const OrvoSegColData& b);
    static bool TestCapCapCol(const OrvoCapsuleColData& a, const OrvoCapsuleColData& b);
    static bool TestCapPlaneCol(const OrvoCapsuleColData& a, const OrvoPlaneColData& b);
    static bool TestCapSegCol(const OrvoCapsuleColData& a, const OrvoSegColData& b);
    static bool TestPlaneSegCol(const OrvoPlaneColData& a, const OrvoSegColData& b);
    static bool TestHorizRoundHorizRoundCol(const OrvoHorizRoundColData& a, const OrvoHorizRoundColData& b);

    static int CollideSphereSphere(const OrvoSphereColData& a, const OrvoSphereColData& b, int cmax,
                                   OrvoContactGeom* contacts);
    static int CollideSphereCap(const OrvoSphereColData& a, const OrvoCapsuleColData& b, int cmax,
                                OrvoContactGeom* contacts);
    static int CollideSpherePlane(const OrvoSphereColData& a, const OrvoPlaneColData& b, int cmax,
                                  OrvoContactGeom* contacts);
    static int CollideSphereSeg(const OrvoSphereColData& a, const OrvoSegColData& b, int cmax,
                                OrvoContactGeom* contacts);
    static int CollideCapCap(const OrvoCapsuleColData& a, const OrvoCapsuleColData& b, int cmax,
                             OrvoContactGeom* contacts);
    static int CollideCapPlane(const OrvoCapsuleColData& a, const OrvoPlaneColData& b, int cmax,
                               OrvoContactGeom* contacts);
    static int CollideCapSeg(const OrvoCapsuleColData& a, const OrvoSegColData& b, int cmax,
                             OrvoContactGeom* contacts);
    static int CollidePlaneSeg(const OrvoPlaneColData& a, const OrvoSegColData& b, int cmax,
                               OrvoContactGeom* contacts);
    static int CollideHorizRoundHorizRound(const OrvoHorizRoundColData& a, const OrvoHorizRoundColData& b,
                                           int cmax, OrvoContactGeom* contacts);

    // Single-contact results: flag bit 1 asks for A's normal, bit 2 for B's.
    static bool SphereSphereCollide(const OrvoSphereColData& a, const OrvoSphereColData& b, int flags,
                                    float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);
    static bool SphereCapCollide(const OrvoSphereColData& a, const OrvoCapsuleColData& b, int flags,
                                 float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);
    static bool SpherePlaneCollide(const OrvoSphereColData& a, const OrvoPlaneColData& b, int flags,
                                   float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);
    static bool CapCapCollide(const OrvoCapsuleColData& a, const OrvoCapsuleColData& b, int flags,
                              float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);
    static bool CapPlaneCollide(const OrvoCapsuleColData& a, const OrvoPlaneColData& b, int flags,
                                float* depth, OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);

    // Box against sphere, capsule, plane and segment.
    static bool TestSphereBoxCol(const OrvoSphereColData& a, const OrvoBoxColData& b);
    static bool TestCapBoxCol(const OrvoCapsuleColData& a, const OrvoBoxColData& b);
    static bool TestBoxPlaneCol(const OrvoBoxColData& a, const OrvoPlaneColData& b);
    static bool TestBoxSegCol(const OrvoBoxColData& a, const OrvoSegColData& b);
    static int CollideSphereBox(const OrvoSphereColData& a, const OrvoBoxColData& b, int cmax,
                                OrvoContactGeom* contacts);
    static int CollideCapBox(const OrvoCapsuleColData& a, const OrvoBoxColData& b, int cmax,
                             OrvoContactGeom* contacts);
    static int CollideBoxPlane(const OrvoBoxColData& a, const OrvoPlaneColData& b, int cmax,
                               OrvoContactGeom* contacts);
    static int CollideBoxSeg(const OrvoBoxColData& a, const OrvoSegColData& b, int cmax,
                             OrvoContactGeom* contacts);
    static bool SphereBoxCollide(const OrvoSphereColData& a, const OrvoBoxColData& b, int flags, float* depth,
                                 OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);
    static bool CapBoxCollide(const OrvoCapsuleColData& a, const OrvoBoxColData& b, int flags, float* depth,
                              OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);
    static bool BoxPlaneCollide(const OrvoBoxColData& a, const OrvoPlaneColData& b, int flags, float* depth,
                                OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);

    // Box against box, on the fifteen separating axes.
    static bool TestBoxBoxCol(const OrvoBoxColData& a, const OrvoBoxColData& b);
    static bool BoxBoxCollide(const OrvoBoxColData& a, const OrvoBoxColData& b, int flags, float* depth,
                              OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);
    static int BoxBoxColEx(const OrvoBoxColData& a, const OrvoBoxColData& b, int cmax,
                           OrvoContactGeom* contacts);

    // Triangle lists: a yes/no test, the triangles touched (at most max), contacts with
    // shared edges and corners reported once, and result records.
    static bool TestTriListSphereCollide(const OrvoTriListData& mesh, const OrvoSphereColData& s);
    static bool TestTriListBoxCollide(const OrvoTriListData& mesh, const OrvoBoxColData& s);
    static bool TestTriListCapCollide(const OrvoTriListData& mesh, const OrvoCapsuleColData& s);
    static bool TestTriListSegCollide(const OrvoTriListData& mesh, const OrvoSegColData& s);
    static bool TestTriListWheelCollide(const OrvoTriListData& mesh, const OrvoWheelColData& s);
    static bool TestTriListHorizRoundCollide(const OrvoTriListData& mesh, const OrvoHorizRoundColData& s);

    static int TestTriListSphereCol(const OrvoTriListData& mesh, const OrvoSphereColData& s,
                                    const OrvoTriColData** out, int max);
    static int TestTriListBoxCol(const OrvoTriListData& mesh, const OrvoBoxColData& s,
                                 const OrvoTriColData** out, int max);
    static int TestTriListCapCol(const OrvoTriListData& mesh, const OrvoCapsuleColData& s,
                                 const OrvoTriColData** out, int max);
    static int TestTriListSegCol(const OrvoTriListData& mesh, const OrvoSegColData& s,
                                 const OrvoTriColData** out, int max);
    static int TestTriListWheelCol(const OrvoTriListData& mesh, const OrvoWheelColData& s,
                                   const OrvoTriColData** out, int max);
    static int TestTriListHorizRoundCol(const OrvoTriListData& mesh, const OrvoHorizRoundColData& s,
                                        const OrvoTriColData** out, int max);

    static int CollideTriListSphere(const OrvoTriListData& mesh, const OrvoSphereColData& s, int cmax,
                                    OrvoContactGeom* contacts);
    static int CollideTriListBox(const OrvoTriListData& mesh, const OrvoBoxColData& s, int cmax,
                                 OrvoContactGeom* contacts);
    static int CollideTriListCap(const OrvoTriListData& mesh, const OrvoCapsuleColData& s, int cmax,
                                 OrvoContactGeom* contacts);
    static int CollideTriListSeg(const OrvoTriListData& mesh, const OrvoSegColData& s, int cmax,
                                 OrvoContactGeom* contacts);
    static int CollideTriListWheel(const OrvoTriListData& mesh, const OrvoWheelColData& s, int cmax,
                                   OrvoContactGeom* contacts);
    static int CollideTriListHorizRound(const OrvoTriListData& mesh, const OrvoHorizRoundColData& s, int cmax,
                                        OrvoContactGeom* contacts);

    static int CalcTriListSphereColRes(const OrvoTriListData& mesh, const OrvoSphereColData& s,
                                       OrvoTriColResData* out, int max);
    static int CalcTriListSegColRes(const OrvoTriListData& mesh, const OrvoSegColData& s,
                                    OrvoTriColResData* out, int max);

    // Whether the contact of link's triangle on edge e was already reported by the neighbour
    // across that edge (flags: the feature code found per triangle, 0 when not yet computed).
    static bool IsLinkTriColShared(const TriLinkData& link, int edge, const int32_t* flags);
};

// Helpers of the box pair, exposed for their own tests. Box A is the first box, B the
// second; the normal passed to the face step points from B towards A.
ORVO_EXPORT int CalcVecPlaneColEx(const OrvoBoxColData& a, const OrvoBoxColData& b, const OrvoVec3& normal,
                                  bool referenceIsB, int face, OrvoContactGeom* contacts);
// Clips the quadrilateral to |x| <= halfX, |y| <= halfY; returns the points in order along
// the boundary (at most eight).
ORVO_EXPORT int IntersectRectQuad(float halfX, float halfY, const float quad[4][2], float out[8][2]);
ORVO_EXPORT void CalcLineLineClosestPnts(const OrvoVec3& pa, const OrvoVec3& da, const OrvoVec3& pb,
                                         const OrvoVec3& db, OrvoVec3& onA, OrvoVec3& onB);
