// Standard colliders of spheres, boxes, capsules, segments and planes among themselves
// (box-box has its own file). At most one contact each, four for a box on a plane.

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyColShapes.h"
#include "PhysicsEx/OrvoPhyStepReport.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"

namespace PhysicsEx {

using namespace ColShape;
using namespace OrvoPhyKernel;

namespace {

void Append(OrvoPhyCommonData* data, float depth, const OrvoVec3& pos, const OrvoVec3& normal) {
    strOrvoContactGeom c;
    c.depth = depth;
    c.pos = pos;
    c.normal = normal;
    static_cast<OrvoPhyStdColResData*>(data)->AddCGeomData(&c);
}

float Root(float sq) {
    return sq > 0.0f ? sq * OrvoMath::InvSqrt(sq) : 0.0f;
}

const OrvoVec3 kUp(0.0f, 1.0f, 0.0f);
const OrvoVec3 kZero(0.0f, 0.0f, 0.0f);

// Reports through a latch of the call site's own: a world step raises each once.
#define REPORT(expression, message, function)                                                         \
    do {                                                                                              \
        static OrvoPhyReportLatch latch;                                                              \
        OrvoPhyLatchedReport(latch, expression, message, __FILE__, "PhysicsEx::" function, __LINE__); \
    } while (0)

int SphereSphere(const OrvoPhySphere& a, const OrvoPhySphere& b, OrvoPhyCommonData* data) {
    const OrvoVec3 d = Sub(a.GetCenter(), b.GetCenter());
    const float dist = Root(LenSq(d));
    const float rr = a.GetRadius() + b.GetRadius();
    if (!(dist > 0.0f)) {
        REPORT("dist > 0.0f", "Two Sphere Center are superposition",
               "OrvoPhySphereSphereStdCol::SphereSphereCollide");
        // No direction of their own: push apart along the vertical.
        Append(data, rr, a.GetCenter(), kUp);
        return 1;
    }
    if (dist >= rr) return 0;
    const OrvoVec3 n = Scale(d, 1.0f / dist);
    const float depth = rr - dist;
    Append(data, depth, Madd(b.GetCenter(), n, b.GetRadius() - depth / 2.0f), n);
    return 1;
}

int SphereBox(const OrvoPhySphere& s, const _stBoxColData& b, OrvoPhyCommonData* data) {
    const OrvoVec3& c = s.GetCenter();
    const float r = s.GetRadius();
    float p[3], e[3], q[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = Dot(Sub(c, b.center), b.axis[k]);
        e[k] = Abs(p[k]) - b.extent[k];
        if (e[k] >= r) return 0;
    }
    float d2 = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (e[k] > 0.0f) {
            d2 += e[k] * e[k];
            if (r * r <= d2) return 0;
            q[k] = b.extent[k] * (p[k] > 0.0f ? 1.0f : -1.0f);
        } else {
            q[k] = p[k];
        }
    }
    if (!(d2 > 0.0f)) {
        REPORT("dxd>0.0f", "Sphere Too Penetrate Into Box!\n", "OrvoPhySphereBoxStdCol::SphereBoxCollide");
        // The centre is inside: leave through the nearest face.
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (e[i] > e[k]) k = i;
        const OrvoVec3 n = Scale(b.axis[k], p[k] > 0.0f ? 1.0f : -1.0f);
        const float depth = r - e[k];
        Append(data, depth, Madd(c, n, -(r - depth / 2.0f)), n);
        return 1;
    }
    const float depth = r - Root(d2);
    OrvoVec3 P = b.center;
    for (int k = 0; k < 3; ++k) P = Madd(P, b.axis[k], q[k]);
    const OrvoVec3 d = Sub(c, P);
    if (LenSq(d) == 0.0f) {
        REPORT("len!=0.0f", "Sphere Center & Collide Position are superposition!\n",
               "OrvoPhySphereBoxStdCol::SphereBoxCollide");
        return 0;
    }
    const OrvoVec3 n = Unit(d);
    Append(data, depth, Madd(P, n, -depth / 2.0f), n);
    return 1;
}

int SphereCap(const OrvoPhySphere& s, const _stCapColData& cap, OrvoPhyCommonData* data) {
    const OrvoVec3& c = s.GetCenter();
    OrvoVec3 q;
    CalcPntSegClosestPnt(c, cap.begin, cap.end, q);
    const float d2 = LenSq(Sub(c, q));
    const float R = s.GetRadius() + cap.radius;
    if (R * R <= d2) return 0;
    if (!(d2 > 0.0f)) {
        REPORT("dxd>0.0f", "Sphere Center And Cap Axis are Superposition!\n",
               "OrvoPhySphereCapStdCol::SphereCapCollide");
        const OrvoVec3 n = AnyPerpendicular(Sub(cap.end, cap.begin));
        Append(data, R, c, n);
        return 1;
    }
    const float dist = Root(d2);
    const OrvoVec3 n = Scale(Sub(c, q), 1.0f / dist);
    const float depth = R - dist;
    Append(data, depth, Madd(c, n, -(s.GetRadius() - depth / 2.0f)), n);
    return 1;
}

int BoxCap(const _stBoxColData& b, const _stCapColData& cap, OrvoPhyCommonData* data) {
    const OrvoVec3& A = cap.begin;
    const OrvoVec3& B = cap.end;
    const float r = cap.radius;
    float s[3], v[3], sign[3], off[3], anchor[3];
    int region[3];
    for (int k = 0; k < 3; ++k) {
        s[k] = Dot(Sub(A, b.center), b.axis[k]);
        v[k] = Dot(Sub(B, A), b.axis[k]);
        sign[k] = 1.0f;
        if (v[k] < 0.0f) {
            s[k] = -s[k];
            v[k] = -v[k];
            sign[k] = -1.0f;
        }
        const float h = b.extent[k];
        if (s[k] < -h) {
            region[k] = -1;
            off[k] = s[k] + h;
            anchor[k] = v[k] != 0.0f ? (-h - s[k]) / v[k] : 1.0f;
        } else if (s[k] > h) {
            region[k] = 1;
            off[k] = s[k] - h;
            anchor[k] = 1.0f;
        } else {
            region[k] = 0;
            off[k] = 0.0f;
            anchor[k] = v[k] != 0.0f ? (h - s[k]) / v[k] : 1.0f;
        }
        if (anchor[k] > 1.0f) anchor[k] = 1.0f;
    }
    float t = 0.0f, d2 = 0.0f;
    float slope = off[0] * v[0] + off[1] * v[1] + off[2] * v[2];
    if (slope >= 0.0f) {
        d2 = off[0] * off[0] + off[1] * off[1] + off[2] * off[2];
    } else {
        // Each axis changes region at most twice, so the walk ends within seven rounds.
        for (int round = 0; round < 8; ++round) {
            float next = 1.0f;
            for (int k = 0; k < 3; ++k)
                if (anchor[k] > t && anchor[k] < 1.0f && anchor[k] < next) next = anchor[k];
            if (region[0] == 0 && region[1] == 0 && region[2] == 0)
                REPORT("curarea[0]||curarea[1]||curarea[2]", "Capsule is In the Box!\n",
                       "OrvoPhyBoxCapStdCol::BoxCapCollide");
            float nslope = 0.0f;
            for (int k = 0; k < 3; ++k)
                if (region[k] != 0) nslope += v[k] * (v[k] * next + off[k]);
            if (nslope >= 0.0f) {
                t = t - (next - t) * slope / (nslope - slope);
                d2 = 0.0f;
                for (int k = 0; k < 3; ++k)
                    if (region[k] != 0) d2 += (v[k] * t + off[k]) * (v[k] * t + off[k]);
                break;
            }
            if (next >= 1.0f) {
                t = 1.0f;
                d2 = 0.0f;
                for (int k = 0; k < 3; ++k)
                    if (region[k] != 0) d2 += (v[k] + off[k]) * (v[k] + off[k]);
                break;
            }
            for (int k = 0; k < 3; ++k) {
                if (anchor[k] != next) continue;
                if (region[k] == -1) {
                    region[k] = 0;
                    off[k] = 0.0f;
                    anchor[k] = v[k] != 0.0f ? (b.extent[k] - s[k]) / v[k] : 1.0f;
                    if (anchor[k] > 1.0f) anchor[k] = 1.0f;
                } else if (region[k] == 0) {
                    region[k] = 1;
                    off[k] = s[k] - b.extent[k];
                    anchor[k] = 1.0f;
                }
            }
            slope = nslope;
            t = next;
        }
    }
    if (d2 >= r * r) return 0;
    OrvoVec3 Pbox = b.center;
    for (int k = 0; k < 3; ++k) {
        float x = sign[k] * (v[k] * t + s[k]);
        if (x < -b.extent[k]) x = -b.extent[k];
        if (x > b.extent[k]) x = b.extent[k];
        Pbox = Madd(Pbox, b.axis[k], x);
    }
    const OrvoVec3 Pseg = Madd(A, Sub(B, A), t);
    if (d2 == 0.0f) {
        REPORT("d2!=0.0f", "Capsule is In the Box!\n", "OrvoPhyBoxCapStdCol::BoxCapCollide");
        // The axis runs through the box: push the capsule out away from the box centre.
        OrvoVec3 away = Sub(Pseg, b.center);
        const OrvoVec3 n = LenSq(away) > 0.0f ? Neg(Unit(away)) : Neg(kUp);
        Append(data, r, Pseg, n);
        return 1;
    }
    const float dist = Root(d2);
    const float depth = r - dist;
    const OrvoVec3 n = Scale(Sub(Pbox, Pseg), 1.0f / dist);
    Append(data, depth, Madd(Pbox, n, depth / 2.0f), n);
    return 1;
}

int BoxPlane(const _stBoxColData& b, const _stPlaneColData& p, OrvoPhyCommonData* data) {
    const OrvoVec3& n = p.normal;
    float radius = 0.0f, dots[3];
    for (int k = 0; k < 3; ++k) {
        dots[k] = Dot(n, b.axis[k]);
        radius += b.extent[k] * Abs(dots[k]);
    }
    if (Dot(n, b.center) - radius >= p.dist) return 0;
    int m = -1;
    float best = 0.0f;
    for (int k = 0; k < 3; ++k)
        if (Abs(dots[k]) > best) {
            best = Abs(dots[k]);
            m = k;
        }
    if (m < 0) {
        REPORT("maxdir != -1", "Fatal Error! maxdir should not be -1!\n",
               "OrvoPhyBoxPlaneStdCol::BoxPlaneCollide");
        return 0;
    }
    const float s = dots[m] < 0.0f ? 1.0f : -1.0f;
    const OrvoVec3 F = Madd(b.center, b.axis[m], s * b.extent[m]);
    const int k1 = kOther[m][0], k2 = kOther[m][1];
    static const float kSign[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
    int added = 0;
    for (int c = 0; c < 4; ++c) {
        const OrvoVec3 corner =
            Madd(Madd(F, b.axis[k1], kSign[c][0] * b.extent[k1]), b.axis[k2], kSign[c][1] * b.extent[k2]);
        const float depth = p.dist - Dot(n, corner);
        if (depth > 0.0f) {
            Append(data, depth, corner, n);
            ++added;
        }
    }
    return added > 0 ? 1 : 0;
}

int CapPlane(const _stCapColData& c, const _stPlaneColData& p, OrvoPhyCommonData* data) {
    const OrvoVec3& n = p.normal;
    const float r = c.radius, d = p.dist;
    const float hA = Dot(n, c.begin), hB = Dot(n, c.end);
    OrvoVec3 P;
    float h;
    if (hA > hB) {
        if (d <= hB - r) return 0;
        P = c.end;
        h = hB;
    } else if (hA < hB) {
        if (hA - r >= d) return 0;
        P = c.begin;
        h = hA;
    } else {
        if (hA - r >= d) return 0;
        P = Scale(Add(c.begin, c.end), 0.5f);
        h = hA;
    }
    const float depth = r + d - h;
    Append(data, depth, Madd(P, n, -(r - depth / 2.0f)), n);
    return 1;
}

}  // namespace

#define ORVO_STDCOL(NAME, T1, T2, AABB)                                                                \
    NAME::NAME() : OrvoPhyBaseColFunc(PHY_COLRES_STANDARD, T1, T2) {}                                  \
    int NAME::Collide(const OrvoPhyBaseGeom* g1, const OrvoPhyBaseGeom* g2, OrvoPhyCommonData* data) { \
        if (!Prologue(g1, g2, data, AABB, "PhysicsEx::" #NAME "::Collide")) return 0;

ORVO_STDCOL(OrvoPhySphereSphereStdCol, PHY_TYPE_SPHERE, PHY_TYPE_SPHERE, true)
return SphereSphere(Sphere(g1), Sphere(g2), data);
}

ORVO_STDCOL(OrvoPhySphereBoxStdCol, PHY_TYPE_SPHERE, PHY_TYPE_BOX, true)
return SphereBox(Sphere(g1), Box(g2), data);
}

ORVO_STDCOL(OrvoPhySphereCapStdCol, PHY_TYPE_SPHERE, PHY_TYPE_CAP, true)
return SphereCap(Sphere(g1), Cap(g2), data);
}

ORVO_STDCOL(OrvoPhySphereSegStdCol, PHY_TYPE_SPHERE, PHY_TYPE_SEG, true)
const OrvoPhySphere& s = Sphere(g1);
OrvoVec3 q;
CalcPntSegClosestPnt(s.GetCenter(), Seg(g2).begin, Seg(g2).end, q);
if (s.GetRadius() * s.GetRadius() <= LenSq(Sub(s.GetCenter(), q))) return 0;
Append(data, 0.0f, q, kZero);
return 1;
}

ORVO_STDCOL(OrvoPhySpherePlaneStdCol, PHY_TYPE_SPHERE, PHY_TYPE_PLANE, false)
const OrvoPhySphere& s = Sphere(g1);
const _stPlaneColData& p = Plane(g2);
const float r = s.GetRadius();
const float h = Dot(p.normal, s.GetCenter());
if (h - r >= p.dist) return 0;
const float depth = p.dist - h + r;
Append(data, depth, Madd(s.GetCenter(), p.normal, -(r - depth / 2.0f)), p.normal);
return 1;
}

ORVO_STDCOL(OrvoPhyBoxCapStdCol, PHY_TYPE_BOX, PHY_TYPE_CAP, true)
return BoxCap(Box(g1), Cap(g2), data);
}

ORVO_STDCOL(OrvoPhyBoxSegStdCol, PHY_TYPE_BOX, PHY_TYPE_SEG, true)
const _stSegColData& s = Seg(g2);
float t0, t1;
if (!BoxSegClip(Box(g1), s.begin, s.end, t0, t1)) return 0;
const float mid = (Min(t1, 1.0f) + Max(t0, 0.0f)) / 2.0f;
Append(data, 0.0f, Madd(s.begin, Sub(s.end, s.begin), mid), kZero);
return 1;
}

ORVO_STDCOL(OrvoPhyBoxPlaneStdCol, PHY_TYPE_BOX, PHY_TYPE_PLANE, false)
return BoxPlane(Box(g1), Plane(g2), data);
}

ORVO_STDCOL(OrvoPhyCapCapStdCol, PHY_TYPE_CAP, PHY_TYPE_CAP, true)
const _stCapColData &a = Cap(g1), &b = Cap(g2);
OrvoVec3 p1, p2, diff;
const float dist = PhysicsEx::CalcSegSegClosestPnts(a.begin, a.end, b.begin, b.end, p1, p2, diff);
const float rr = a.radius + b.radius;
if (dist >= rr) return 0;
const float depth = rr - dist;
// Crossing axes have no direction between them: the vertical stands in.
const OrvoVec3 n = dist > 0.0f ? Scale(diff, 1.0f / dist) : kUp;
Append(data, depth, Madd(p1, n, -(a.radius - depth / 2.0f)), n);
return 1;
}

ORVO_STDCOL(OrvoPhyCapSegStdCol, PHY_TYPE_CAP, PHY_TYPE_SEG, true)
const _stCapColData& a = Cap(g1);
OrvoVec3 p1, p2, diff;
return PhysicsEx::CalcSegSegClosestPnts(a.begin, a.end, Seg(g2).begin, Seg(g2).end, p1, p2, diff) < a.radius
           ? 1
           : 0;
}

ORVO_STDCOL(OrvoPhyCapPlaneStdCol, PHY_TYPE_CAP, PHY_TYPE_PLANE, false)
return CapPlane(Cap(g1), Plane(g2), data);
}

ORVO_STDCOL(OrvoPhySegPlaneStdCol, PHY_TYPE_SEG, PHY_TYPE_PLANE, false)
const _stSegColData& s = Seg(g1);
const _stPlaneColData& p = Plane(g2);
const float g = Dot(p.normal, s.begin) - p.dist, e = Dot(p.normal, s.end) - p.dist;
if (g * e > 0.0f) return 0;
// A segment lying in the plane meets it everywhere: its middle stands for the contact.
const float t = g != e ? g / (g - e) : 0.5f;
Append(data, 0.0f, Madd(s.begin, Sub(s.end, s.begin), t), kZero);
return 1;
}

}  // namespace PhysicsEx
