#include "PhysicsEx/SimpleCollide/OrvoPhySimCol.h"

#include <limits>

#include "PhysicsEx/OrvoPhyColFuncTable.h"
#include "PhysicsEx/OrvoPhyColShapes.h"

namespace PhysicsEx {

using namespace ColShape;
using namespace OrvoPhyKernel;

namespace {

bool SphereBoxTouch(const OrvoVec3& c, float r, const _stBoxColData& b) {
    float e[3];
    for (int i = 0; i < 3; ++i) {
        e[i] = Abs(Dot(Sub(c, b.center), b.axis[i])) - b.extent[i];
        if (e[i] >= r) return false;
    }
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (e[i] <= 0.0f) continue;
        sum += e[i] * e[i];
        if (sum >= r * r) return false;
    }
    return true;
}

bool SphereTriTouch(const OrvoVec3& c, float r, const _stTriColData& t) {
    const float h = Dot(Sub(c, t.vertex[0]), t.normal);
    if (Abs(h) >= r) return false;
    const OrvoVec3 q = Madd(c, t.normal, -h);
    uint32_t flag;
    if (PhysicsEx::CheckPntTriEdges(t.vertex, q, flag)) return true;
    for (int i = 0; i < 3; ++i)
        if (flag == kVertexCode[i]) return LenSq(Sub(t.vertex[i], c)) < r * r;
    for (int j = 0; j < 3; ++j)
        if (flag & kEdgeBit[j])
            return CalcPntSegDistSq(c, t.vertex[kEdgeVert[j][0]], t.vertex[kEdgeVert[j][1]]) < r * r;
    return false;
}

bool BoxBoxTouch(const _stBoxColData& A, const _stBoxColData& B) {
    const OrvoVec3 D = Sub(B.center, A.center);
    float R[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) R[i][j] = Dot(A.axis[i], B.axis[j]);
    for (int i = 0; i < 3; ++i) {
        const float rb = Abs(R[i][0]) * B.extent[0] + Abs(R[i][1]) * B.extent[1] + Abs(R[i][2]) * B.extent[2];
        if (Abs(Dot(D, A.axis[i])) >= A.extent[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = Abs(R[0][j]) * A.extent[0] + Abs(R[1][j]) * A.extent[1] + Abs(R[2][j]) * A.extent[2];
        if (Abs(Dot(D, B.axis[j])) >= B.extent[j] + ra) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (Abs(R[i][j]) >= 1.0f - 0.00001f) continue;
            const OrvoVec3 L = Unit(Cross(A.axis[i], B.axis[j]));
            float r = 0.0f;
            for (int k = 0; k < 3; ++k)
                r += A.extent[k] * Abs(Dot(L, A.axis[k])) + B.extent[k] * Abs(Dot(L, B.axis[k]));
            if (Abs(Dot(D, L)) >= r) return false;
        }
    return true;
}

bool BoxTriTouch(const _stBoxColData& b, const _stTriColData& t) {
    const OrvoVec3& n = t.normal;
    const float rn = b.extent[0] * Abs(Dot(n, b.axis[0])) + b.extent[1] * Abs(Dot(n, b.axis[1])) +
                     b.extent[2] * Abs(Dot(n, b.axis[2]));
    if (Abs(Dot(n, Sub(t.vertex[0], b.center))) >= rn) return false;
    OrvoVec3 p[3];
    for (int i = 0; i < 3; ++i) {
        const OrvoVec3 d = Sub(t.vertex[i], b.center);
        p[i] = OrvoVec3(Dot(d, b.axis[0]), Dot(d, b.axis[1]), Dot(d, b.axis[2]));
    }
    for (int k = 0; k < 3; ++k) {
        const float lo = Min(p[0][k], Min(p[1][k], p[2][k])), hi = Max(p[0][k], Max(p[1][k], p[2][k]));
        if (lo >= b.extent[k] || hi <= -b.extent[k]) return false;
    }
    for (int k = 0; k < 3; ++k) {
        const int k1 = kOther[k][0], k2 = kOther[k][1];
        for (int e = 0; e < 3; ++e) {
            const OrvoVec3& P = p[kEdgeVert[e][0]];
            const OrvoVec3& Q = p[kEdgeVert[e][1]];
            const OrvoVec3& T = p[e];
            const OrvoVec3 edge = Sub(Q, P);
            OrvoVec3 L(0, 0, 0);
            L[k1] = -edge[k2];
            L[k2] = edge[k1];
            if (L[k1] == 0.0f && L[k2] == 0.0f) continue;
            L = Unit(L);
            const float radius = b.extent[k1] * Abs(L[k1]) + b.extent[k2] * Abs(L[k2]);
            const float pp = Dot(L, P), q = Dot(L, T);
            if (Min(pp, q) >= radius || Max(pp, q) <= -radius) return false;
        }
    }
    return true;
}

bool CapTriTouch(const _stCapColData& c, const _stTriColData& tri) {
    const OrvoVec3& A = c.begin;
    const OrvoVec3& B = c.end;
    const float r = c.radius;
    const OrvoVec3& n = tri.normal;
    const OrvoVec3* V = tri.vertex;
    const float t = Dot(Sub(A, V[0]), n), u = Dot(Sub(B, V[0]), n);
    if ((t <= 0.0f && u <= 0.0f) || (t >= r && u >= r)) return false;
    if (t * u < 0.0f) {
        const OrvoVec3 P = Madd(A, Sub(B, A), t / (t - u));
        if (PhysicsEx::IsPntInTri(V, P)) return false;
    }
    uint32_t fA, fB;
    const OrvoVec3 qA = Madd(A, n, -t);
    if (PhysicsEx::CheckPntTriEdges(V, qA, fA) && Abs(t) < r) return true;
    const OrvoVec3 qB = Madd(B, n, -u);
    if (PhysicsEx::CheckPntTriEdges(V, qB, fB) && Abs(u) < r) return true;
    for (int i = 0; i < 3; ++i) {
        if (fA == kVertexCode[i] && fB == kVertexCode[i]) return CalcPntSegDistSq(V[i], A, B) < r * r;
        if ((fA & kEdgeBit[i]) && (fB & kEdgeBit[i]))
            return CalcSegSegDistSq(A, B, V[kEdgeVert[i][0]], V[kEdgeVert[i][1]]) < r * r;
    }
    for (int j = 0; j < 3; ++j)
        if (((fA | fB) & kEdgeBit[j]) &&
            CalcSegSegDistSq(A, B, V[kEdgeVert[j][0]], V[kEdgeVert[j][1]]) < r * r)
            return true;
    return false;
}

bool SegTriTouch(const _stSegColData& s, const _stTriColData& t) {
    const float m = Dot(t.normal, s.begin), e = Dot(t.normal, s.end), o = Dot(t.normal, t.vertex[0]);
    if ((m < o && e < o) || (m > o && e > o)) return false;
    // A segment lying in the plane has no crossing point: it counts as not crossing.
    if (e == m) return false;
    const OrvoVec3 P = Madd(s.begin, Sub(s.end, s.begin), (o - m) / (e - m));
    return PhysicsEx::IsPntInTri(t.vertex, P);
}

}  // namespace

#define ORVO_SIMCOL_CTOR(NAME, T1, T2) \
    NAME::NAME() : OrvoPhyBaseColFunc(PHY_COLRES_SIMPLE, T1, T2) {}

// Each Collide: the prologue (types, the box pre-test where the pair has one), then the
// shape test.
#define ORVO_SIMCOL_BEGIN(NAME, AABB)                                                                  \
    int NAME::Collide(const OrvoPhyBaseGeom* g1, const OrvoPhyBaseGeom* g2, OrvoPhyCommonData* data) { \
        (void)data;                                                                                    \
        if (!Prologue(g1, g2, data, AABB, "PhysicsEx::" #NAME "::Collide")) return 0;

ORVO_SIMCOL_CTOR(OrvoPhySphereSphereSimCol, PHY_TYPE_SPHERE, PHY_TYPE_SPHERE)
ORVO_SIMCOL_BEGIN(OrvoPhySphereSphereSimCol, true)
const OrvoPhySphere &a = Sphere(g1), &b = Sphere(g2);
const float rr = a.GetRadius() + b.GetRadius();
return LenSq(Sub(a.GetCenter(), b.GetCenter())) <= rr * rr ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhySphereBoxSimCol, PHY_TYPE_SPHERE, PHY_TYPE_BOX)
ORVO_SIMCOL_BEGIN(OrvoPhySphereBoxSimCol, true)
return SphereBoxTouch(Sphere(g1).GetCenter(), Sphere(g1).GetRadius(), Box(g2)) ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhySphereCapSimCol, PHY_TYPE_SPHERE, PHY_TYPE_CAP)
ORVO_SIMCOL_BEGIN(OrvoPhySphereCapSimCol, true)
const _stCapColData& c = Cap(g2);
const float rr = Sphere(g1).GetRadius() + c.radius;
return CalcPntSegDistSq(Sphere(g1).GetCenter(), c.begin, c.end) < rr * rr ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhySphereSegSimCol, PHY_TYPE_SPHERE, PHY_TYPE_SEG)
ORVO_SIMCOL_BEGIN(OrvoPhySphereSegSimCol, true)
const float r = Sphere(g1).GetRadius();
return CalcPntSegDistSq(Sphere(g1).GetCenter(), Seg(g2).begin, Seg(g2).end) <= r * r ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhySpherePlaneSimCol, PHY_TYPE_SPHERE, PHY_TYPE_PLANE)
ORVO_SIMCOL_BEGIN(OrvoPhySpherePlaneSimCol, false)
const _stPlaneColData& p = Plane(g2);
return Dot(p.normal, Sphere(g1).GetCenter()) - Sphere(g1).GetRadius() < p.dist ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhySphereTriSimCol, PHY_TYPE_SPHERE, PHY_TYPE_TRI)
ORVO_SIMCOL_BEGIN(OrvoPhySphereTriSimCol, true)
return SphereTriTouch(Sphere(g1).GetCenter(), Sphere(g1).GetRadius(), Tri(g2)) ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhyBoxBoxSimCol, PHY_TYPE_BOX, PHY_TYPE_BOX)
ORVO_SIMCOL_BEGIN(OrvoPhyBoxBoxSimCol, true)
return BoxBoxTouch(Box(g1), Box(g2)) ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhyBoxCapSimCol, PHY_TYPE_BOX, PHY_TYPE_CAP)
ORVO_SIMCOL_BEGIN(OrvoPhyBoxCapSimCol, true)
const _stCapColData& c = Cap(g2);
return CalcSegBoxDistSq(c.begin, c.end, Box(g1)) < c.radius * c.radius ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhyBoxSegSimCol, PHY_TYPE_BOX, PHY_TYPE_SEG)
ORVO_SIMCOL_BEGIN(OrvoPhyBoxSegSimCol, true)
float t0, t1;
return BoxSegClip(Box(g1), Seg(g2).begin, Seg(g2).end, t0, t1) ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhyBoxPlaneSimCol, PHY_TYPE_BOX, PHY_TYPE_PLANE)
ORVO_SIMCOL_BEGIN(OrvoPhyBoxPlaneSimCol, false)
const _stBoxColData& b = Box(g1);
const _stPlaneColData& p = Plane(g2);
float r = 0.0f;
for (int k = 0; k < 3; ++k) r += b.extent[k] * Abs(Dot(p.normal, b.axis[k]));
return Dot(p.normal, b.center) - r > p.dist ? 0 : 1;
}

ORVO_SIMCOL_CTOR(OrvoPhyBoxTriSimCol, PHY_TYPE_BOX, PHY_TYPE_TRI)
ORVO_SIMCOL_BEGIN(OrvoPhyBoxTriSimCol, true)
return BoxTriTouch(Box(g1), Tri(g2)) ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhyCapCapSimCol, PHY_TYPE_CAP, PHY_TYPE_CAP)
ORVO_SIMCOL_BEGIN(OrvoPhyCapCapSimCol, true)
const _stCapColData &a = Cap(g1), &b = Cap(g2);
const float rr = a.radius + b.radius;
return CalcSegSegDistSq(a.begin, a.end, b.begin, b.end) < rr * rr ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhyCapSegSimCol, PHY_TYPE_CAP, PHY_TYPE_SEG)
ORVO_SIMCOL_BEGIN(OrvoPhyCapSegSimCol, true)
const _stCapColData& a = Cap(g1);
return CalcSegSegDistSq(a.begin, a.end, Seg(g2).begin, Seg(g2).end) < a.radius * a.radius ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhyCapPlaneSimCol, PHY_TYPE_CAP, PHY_TYPE_PLANE)
ORVO_SIMCOL_BEGIN(OrvoPhyCapPlaneSimCol, false)
const _stCapColData& c = Cap(g1);
const _stPlaneColData& p = Plane(g2);
return (Dot(p.normal, c.begin) - c.radius < p.dist || Dot(p.normal, c.end) - c.radius < p.dist) ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhyCapTriSimCol, PHY_TYPE_CAP, PHY_TYPE_TRI)
ORVO_SIMCOL_BEGIN(OrvoPhyCapTriSimCol, true)
return CapTriTouch(Cap(g1), Tri(g2)) ? 1 : 0;
}

ORVO_SIMCOL_CTOR(OrvoPhySegPlaneSimCol, PHY_TYPE_SEG, PHY_TYPE_PLANE)
ORVO_SIMCOL_BEGIN(OrvoPhySegPlaneSimCol, false)
const _stSegColData& s = Seg(g1);
const _stPlaneColData& p = Plane(g2);
const float dA = Dot(p.normal, s.begin), dB = Dot(p.normal, s.end);
return ((dA < p.dist && dB < p.dist) || (dA > p.dist && dB > p.dist)) ? 0 : 1;
}

ORVO_SIMCOL_CTOR(OrvoPhySegTriSimCol, PHY_TYPE_SEG, PHY_TYPE_TRI)
ORVO_SIMCOL_BEGIN(OrvoPhySegTriSimCol, true)
return SegTriTouch(Seg(g1), Tri(g2)) ? 1 : 0;
}

// The walkers, over class-wide working instances of the same shape. The list colliders
// that the tree walkers call at their leaves run without their own box pre-test.
#define ORVO_SIMCOL_WALKERS(SHAPE, T1)                                        \
    ORVO_SIMCOL_CTOR(OrvoPhy##SHAPE##TriListSimCol, T1, PHY_TYPE_TRILIST)     \
    ORVO_SIMCOL_BEGIN(OrvoPhy##SHAPE##TriListSimCol, true)                    \
    static OrvoPhy##SHAPE##TriSimCol tri;                                     \
    return WalkTriList(g1, g2, data, tri, true);                              \
    }                                                                         \
    ORVO_SIMCOL_CTOR(OrvoPhy##SHAPE##TriABTreeSimCol, T1, PHY_TYPE_TRIABTREE) \
    ORVO_SIMCOL_BEGIN(OrvoPhy##SHAPE##TriABTreeSimCol, true)                  \
    static OrvoPhy##SHAPE##TriListSimCol* list = [] {                         \
        static OrvoPhy##SHAPE##TriListSimCol instance;                        \
        instance.EnableAABBTest(false);                                       \
        return &instance;                                                     \
    }();                                                                      \
    return WalkTree(g1, g2, data, *list, true);                               \
    }                                                                         \
    ORVO_SIMCOL_CTOR(OrvoPhy##SHAPE##TriMapSimCol, T1, PHY_TYPE_TRIMAP)       \
    ORVO_SIMCOL_BEGIN(OrvoPhy##SHAPE##TriMapSimCol, true)                     \
    static OrvoPhy##SHAPE##TriABTreeSimCol tree;                              \
    return WalkTriMap(g1, g2, data, tree, true);                              \
    }

ORVO_SIMCOL_WALKERS(Sphere, PHY_TYPE_SPHERE)
ORVO_SIMCOL_WALKERS(Box, PHY_TYPE_BOX)
ORVO_SIMCOL_WALKERS(Cap, PHY_TYPE_CAP)
ORVO_SIMCOL_WALKERS(Seg, PHY_TYPE_SEG)

// ---------------------------------------------------------------------------------------

OrvoSharedPtr<OrvoPhyBaseColFunc> OrvoPhySimCDContainer::GetColFuncPtr(uint32_t type1, uint32_t type2) {
#define ORVO_SIMCOL_ENTRY(INFIX, T1, T2) {T1, T2, OrvoPhyColFuncTable::Make<OrvoPhy##INFIX##SimCol>},
    static const OrvoPhyColFuncTable::Entry kPairs[] = {ORVO_PHY_COLLIDER_PAIRS(ORVO_SIMCOL_ENTRY)};
#undef ORVO_SIMCOL_ENTRY
    static const OrvoPhyColFuncTable* table = new OrvoPhyColFuncTable(kPairs);
    return table->Get(type1, type2);
}

}  // namespace PhysicsEx
