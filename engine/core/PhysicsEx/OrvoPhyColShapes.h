#pragma once

// Shared, not exported: how the pair colliders read the geometries' world data, the triangle
// feature tables, and the walkers that apply a single-triangle collider to triangle lists,
// AB-trees and maps.

#include <limits>

#include "Physics/OrvoPhyKernelInline.h"
#include "PhysicsEx/Geoms/OrvoPhyBox.h"
#include "PhysicsEx/Geoms/OrvoPhyCap.h"
#include "PhysicsEx/Geoms/OrvoPhyPlane.h"
#include "PhysicsEx/Geoms/OrvoPhySeg.h"
#include "PhysicsEx/Geoms/OrvoPhySphere.h"
#include "PhysicsEx/Geoms/OrvoPhyTri.h"
#include "PhysicsEx/Geoms/OrvoPhyTriABTree.h"
#include "PhysicsEx/Geoms/OrvoPhyTriList.h"
#include "PhysicsEx/Geoms/OrvoPhyTriMap.h"
#include "PhysicsEx/OrvoPhyBaseColFunc.h"
#include "PhysicsEx/OrvoPhyGeomKernel.h"

namespace PhysicsEx {
namespace ColShape {

inline const OrvoPhySphere& Sphere(const OrvoPhyBaseGeom* g) {
    return *static_cast<const OrvoPhySphere*>(g);
}
inline const _stBoxColData& Box(const OrvoPhyBaseGeom* g) {
    return *static_cast<const OrvoPhyBox*>(g)->GetColData();
}
inline const _stCapColData& Cap(const OrvoPhyBaseGeom* g) {
    return *static_cast<const OrvoPhyCap*>(g)->GetColData();
}
inline const _stSegColData& Seg(const OrvoPhyBaseGeom* g) {
    return *static_cast<const OrvoPhySeg*>(g)->GetColData();
}
inline const _stPlaneColData& Plane(const OrvoPhyBaseGeom* g) {
    return *static_cast<const OrvoPhyPlane*>(g)->GetColData();
}
inline const _stTriColData& Tri(const OrvoPhyBaseGeom* g) {
    return *static_cast<const OrvoPhyTri*>(g)->GetColData();
}

// Edge k lies opposite vertex k: 0 is V1-V2, 1 is V2-V0, 2 is V0-V1.
const int kEdgeVert[3][2] = {{1, 2}, {2, 0}, {0, 1}};
const uint32_t kEdgeBit[3] = {1, 2, 4};
const uint32_t kVertexCode[3] = {6, 5, 3};
const int kOther[3][2] = {{1, 2}, {2, 0}, {0, 1}};

// Slab clipping of the segment by the box: the parameters where it enters and leaves.
inline bool BoxSegClip(const _stBoxColData& b, const OrvoVec3& s0, const OrvoVec3& s1, float& t0, float& t1) {
    float s[3], u[3];
    for (int k = 0; k < 3; ++k) {
        s[k] = OrvoPhyKernel::Dot(OrvoPhyKernel::Sub(s0, b.center), b.axis[k]);
        u[k] = OrvoPhyKernel::Dot(OrvoPhyKernel::Sub(s1, s0), b.axis[k]);
        if (u[k] < 0.0f) {
            s[k] = -s[k];
            u[k] = -u[k];
        }
    }
    for (int k = 0; k < 3; ++k)
        if (s[k] > b.extent[k] || s[k] + u[k] < -b.extent[k]) return false;
    t0 = -std::numeric_limits<float>::infinity();
    t1 = std::numeric_limits<float>::infinity();
    for (int k = 0; k < 3; ++k) {
        if (u[k] == 0.0f) continue;
        t0 = OrvoPhyKernel::Max(t0, (-b.extent[k] - s[k]) / u[k]);
        t1 = OrvoPhyKernel::Min(t1, (b.extent[k] - s[k]) / u[k]);
    }
    return t1 >= t0 && t1 >= 0.0f && t0 <= 1.0f;
}

// The list walker: every triangle of the list through the single-triangle collider. The
// simple family stops at the first hit.
inline int WalkTriList(const OrvoPhyBaseGeom* shape, const OrvoPhyBaseGeom* listGeom, OrvoPhyCommonData* data,
                       OrvoPhyBaseColFunc& triCol, bool simple) {
    const _stTriListColData* list = static_cast<const OrvoPhyTriList*>(listGeom)->GetColData();
    int result = 0;
    for (int i = 0; i < list->triNum; ++i) {
        const OrvoPhyBaseGeom* tri = list->tris[i].geom.Get();
        if (tri == nullptr) continue;
        if (triCol.Collide(shape, tri, data) != 0) {
            if (simple) return 1;
            result = 1;
        }
    }
    return result;
}

// The tree walker: leaves through the list collider, children whose boxes overlap the
// shape's box, first then second. The nesting is bounded by the tree reader.
inline int WalkTreeNode(const OrvoPhyBaseGeom* shape, const _stABTreeColData* node, OrvoPhyCommonData* data,
                        OrvoPhyBaseColFunc& listCol, bool simple) {
    if (node == nullptr) return 0;
    if (!node->geom.IsNull()) return listCol.Collide(shape, node->geom.Get(), data);
    int result = 0;
    for (int c = 0; c < 2; ++c) {
        const _stABTreeColData* child = node->child[c];
        if (child == nullptr || !OrvoPhyBaseColFunc::TestAABBImm(&child->aabb, shape->GetAABB())) continue;
        if (WalkTreeNode(shape, child, data, listCol, simple) != 0) {
            if (simple) return 1;
            result = 1;
        }
    }
    return result;
}

inline int WalkTree(const OrvoPhyBaseGeom* shape, const OrvoPhyBaseGeom* treeGeom, OrvoPhyCommonData* data,
                    OrvoPhyBaseColFunc& listCol, bool simple) {
    return WalkTreeNode(shape, static_cast<const OrvoPhyTriABTree*>(treeGeom)->GetColData(), data, listCol,
                        simple);
}

// The layer walker: the trees whose bit is set in the map's layer flag.
inline int WalkTriMap(const OrvoPhyBaseGeom* shape, const OrvoPhyBaseGeom* mapGeom, OrvoPhyCommonData* data,
                      OrvoPhyBaseColFunc& treeCol, bool simple) {
    const OrvoPhyTriMap* map = static_cast<const OrvoPhyTriMap*>(mapGeom);
    const uint32_t flag = map->GetLayerFlag();
    int result = 0;
    for (int i = 0; i < map->GetTreeNum() && i < 32; ++i) {
        if ((flag & (1u << i)) == 0 || map->GetTrees()[i].IsNull()) continue;
        if (treeCol.Collide(shape, map->GetTrees()[i].Get(), data) != 0) {
            if (simple) return 1;
            result = 1;
        }
    }
    return result;
}

}  // namespace ColShape
}  // namespace PhysicsEx
