#pragma once

// Records exchanged by the collision shapes and kernels of the first physics engine.
//
// Conventions: row vectors, world coordinates, 32-bit floats. A contact normal points from
// the second shape of a kernel towards the first (the way the first must move to come free)
// and the depth is positive for overlap.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Math/OrvoVector.h"
#include "Physics/OrvoPhyDiagnostics.h"

class OrvoPhyBaseGeom;

// One triangle of collision geometry (twenty 32-bit words in stored data; the
// user data is pointer-sized here).
struct ORVO_EXPORT OrvoTriColData {
    OrvoVec3 vert[3];
    OrvoVec3 normal;  // unit normal of (vert[1] - vert[0]) x (vert[2] - vert[0])
    int32_t vindex[3];
    int32_t id;
    uint32_t attr[3];
    void* userdata;
};

// A box as the box shape keeps it in world space: centre, half extents, three unit axes.
struct ORVO_EXPORT OrvoBoxColDataDbg {
    OrvoVec3 center;
    OrvoVec3 extent;
    OrvoVec3 axis[3];
};
typedef OrvoBoxColDataDbg OrvoBoxColData;

struct ORVO_EXPORT OrvoContactGeom {
    float depth;
    OrvoVec3 pos;
    OrvoVec3 normal;
    OrvoPhyBaseGeom* g1;
    OrvoPhyBaseGeom* g2;
    OrvoTriColData tridbg;
    OrvoBoxColDataDbg boxdbg;
};

// How two overlapping shapes should move apart.
struct ORVO_EXPORT strOrvoSeparateData {
    int32_t reserved;
    int32_t flag;  // 1: the owner may move, 2: the other shape may move
    float depth;
    OrvoVec3 pos;
    OrvoVec3 push1;
    OrvoVec3 push2;
};

// One triangle hit of a result query.
struct ORVO_EXPORT OrvoTriColResData {
    const OrvoTriColData* tri;
    OrvoVec3 pos;
    OrvoVec3 dir;  // unit direction from the probe towards the triangle
    float depth;
};

// World data of the primitive shapes, in the layout the kernels read.
struct ORVO_EXPORT OrvoSphereColData {
    OrvoVec3 center;
    float radius;
};

struct ORVO_EXPORT OrvoCapsuleColData {
    OrvoVec3 p0;
    OrvoVec3 p1;
    OrvoVec3 dir;
    float radius;
};

// The points x with normal . x = d.
struct ORVO_EXPORT OrvoPlaneColData {
    OrvoVec3 normal;
    float d;
};

struct ORVO_EXPORT OrvoSegColData {
    OrvoVec3 p0;
    OrvoVec3 p1;
};

// A disc of the radius about the centre, perpendicular to the axle.
struct ORVO_EXPORT OrvoWheelColData {
    OrvoVec3 center;
    OrvoVec3 axle;
    float radius;
};

// A disc in the horizontal plane through the centre.
struct ORVO_EXPORT OrvoHorizRoundColData {
    OrvoVec3 center;
    float radius;
};

// One triangle of a triangle-list mesh with its neighbours across the edges opposite
// corners 0, 1 and 2 (null for an open edge).
struct ORVO_EXPORT TriLinkData {
    OrvoTriColData* tridata;
    int32_t tri_id;
    TriLinkData* link[3];
    int32_t reserved[3];
};

struct ORVO_EXPORT OrvoTriListData {
    OrvoTriColData* coldata;
    int32_t num;
    TriLinkData* linklist;
    int32_t linknum;
};

// Feature codes of the triangle kernels.
enum OrvoTriFeature {
    ORVO_TRIFEATURE_NONE = 1,
    ORVO_TRIFEATURE_FACE = 2,
    ORVO_TRIFEATURE_EDGE0 = 3,
    ORVO_TRIFEATURE_VERTEX0 = 6,
};

// The diagnostic files of the collision code: Physics/OrvoPhyDiagnostics.h.
