#pragma once

// One triangle of a collision mesh against one primitive shape. Contact kernels return a
// feature code (1 no contact, 2 face, 3-5 edge 0-2, 6-8 corner 0-2; edge k lies opposite
// corner k) and write normal, position and depth only when the code is not 1. The normal
// points from the shape towards the triangle.

#include "Common/OrvoExport.h"
#include "Physics/OrvoPhyColData.h"

// True when p lies in the triangle's prism (on an edge counts as inside).
ORVO_EXPORT bool IsPntInTri(const OrvoTriColData& tri, const OrvoVec3& p);
// Classifies p against the three planes through the edges, perpendicular to the triangle:
// region bit 1 for edge 0, 2 for edge 1, 4 for edge 2 when p lies on or beyond that plane;
// true when p lies beyond none of them.
ORVO_EXPORT bool CheckPntTriEdges(const OrvoTriColData& tri, const OrvoVec3& p, int* regionCode);
// Feature code of a region code of CheckPntTriEdges (1 for the impossible code 7).
ORVO_EXPORT int OrvoTriRegionToFeature(int regionCode);
// Where the triangle meets the horizontal plane y = h: 0, 1 or 2 points.
ORVO_EXPORT int CalcPolyIntersectWithPlane(const OrvoTriColData& tri, float h, OrvoVec3 points[2]);
ORVO_EXPORT int CalcPolyIntersectWithPlane(const OrvoTriColData& tri, float h, OrvoVec3 points[2],
                                           int features[2]);
// Keeps the part of the polygon (count points; 2 a segment, 1 a point) with m . p <= d.
ORVO_EXPORT void ClipPolyByPlane(const OrvoVec3* points, int count, OrvoVec3* out, int* outCount,
                                 const OrvoVec3& m, float d);
ORVO_EXPORT int CalcColTriSeg2Sphere(int regionCode, const OrvoTriColData& tri,
                                     const OrvoSphereColData& sphere, OrvoVec3* normal, OrvoVec3* pos,
                                     float* depth);
ORVO_EXPORT int CalcColCap2TriSeg(int regionCode, const OrvoTriColData& tri, const OrvoCapsuleColData& cap,
                                  OrvoVec3* normal, OrvoVec3* pos, float* depth);

class ORVO_EXPORT OrvoTriangleColUtil {
public:
    static bool TestTriSphereCol(const OrvoTriColData& tri, const OrvoSphereColData& s);
    static bool TestTriCapCol(const OrvoTriColData& tri, const OrvoCapsuleColData& s);
    static bool TestTriSegCol(const OrvoTriColData& tri, const OrvoSegColData& s);
    static bool TestTriWheelCol(const OrvoTriColData& tri, const OrvoWheelColData& s);
    static bool TestTriHorizRoundCol(const OrvoTriColData& tri, const OrvoHorizRoundColData& s);
    static bool TestTriBoxCol(const OrvoTriColData& tri, const OrvoBoxColData& s);

    static int CalcTriSphereCol(const OrvoTriColData& tri, const OrvoSphereColData& s, OrvoVec3* normal,
                                OrvoVec3* pos, float* depth);
    static int CalcTriCapCol(const OrvoTriColData& tri, const OrvoCapsuleColData& s, OrvoVec3* normal,
                             OrvoVec3* pos, float* depth);
    static int CalcTriSegCol(const OrvoTriColData& tri, const OrvoSegColData& s, OrvoVec3* normal,
                             OrvoVec3* pos, float* depth);
    static int CalcTriWheelCol(const OrvoTriColData& tri, const OrvoWheelColData& s, OrvoVec3* normal,
                               OrvoVec3* pos, float* depth);
    static int CalcTriHorizRoundCol(const OrvoTriColData& tri, const OrvoHorizRoundColData& s,
                                    OrvoVec3* normal, OrvoVec3* pos, float* depth);
    // The depth is written whenever an axis of least penetration was found, also when the
    // penetration is too shallow for a contact.
    static int CalcTriBoxCol(const OrvoTriColData& tri, const OrvoBoxColData& s, OrvoVec3* normal,
                             OrvoVec3* pos, float* depth);
    // The contact of triangle edge e and the box edge along axis k through the local
    // corner K (component k is 0).
    static int CalcTriBoxEdgeColData(const OrvoTriColData& tri, const OrvoBoxColData& box, int e, int k,
                                     const OrvoVec3& corner, OrvoVec3* normal, OrvoVec3* pos);
};

// The face steps of the triangle-box contact, exposed for their own tests.
ORVO_EXPORT int CalcTriPlaneBoxPntColData(const OrvoTriColData& tri, const OrvoBoxColData& box, OrvoVec3* pos,
                                          OrvoVec3* normal);
ORVO_EXPORT int CalcTriVecBoxPlaneColData(const OrvoTriColData& tri, const OrvoBoxColData& box, int k,
                                          float sigma, OrvoVec3* pos, OrvoVec3* normal);
