/*
 * Turns plain points, sizes and angles into the collision records that the engine's kernels take,
 * and works out the derived parts, such as a capsule's direction, a box's axes and a triangle's
 * normal, so that they cannot disagree with the points. The test fixture captures the report boxes
 * raised while a test runs and searches their joined text. The closing macro compares a vector
 * with three expected components.
 */
#pragma once

// Shapes and triangles for the collision tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyColData.h"
#include "platform/Report.h"

namespace phytest {

inline OrvoVec3 V(float x, float y, float z) {
    return OrvoVec3(x, y, z);
}

inline OrvoSphereColData Sphere(OrvoVec3 c, float r) {
    OrvoSphereColData s;
    s.center = c;
    s.radius = r;
    return s;
}

inline OrvoCapsuleColData Capsule(OrvoVec3 a, OrvoVec3 b, float r) {
    OrvoCapsuleColData c;
    c.p0 = a;
    c.p1 = b;
    OrvoVec3 d(b.x - a.x, b.y - a.y, b.z - a.z);
    // d * d is the dot product. A capsule whose ends coincide has length 0 and gets a zero
    // direction instead of a division by zero.
    const float len = std::sqrt(d * d);
    c.dir = len > 0.0f ? OrvoVec3(d.x / len, d.y / len, d.z / len) : OrvoVec3(0.0f, 0.0f, 0.0f);
    c.radius = r;
    return c;
}

inline OrvoPlaneColData Plane(OrvoVec3 n, float d) {
    OrvoPlaneColData p;
    p.normal = n;
    p.d = d;
    return p;
}

inline OrvoSegColData Seg(OrvoVec3 a, OrvoVec3 b) {
    OrvoSegColData s;
    s.p0 = a;
    s.p1 = b;
    return s;
}

inline OrvoHorizRoundColData Round(OrvoVec3 c, float r) {
    OrvoHorizRoundColData h;
    h.center = c;
    h.radius = r;
    return h;
}

inline OrvoWheelColData Wheel(OrvoVec3 c, OrvoVec3 axle, float r) {
    OrvoWheelColData w;
    w.center = c;
    w.axle = axle;
    w.radius = r;
    return w;
}

// Axis-aligned box of half extents h, or turned about y by the angle (radians).
inline OrvoBoxColData Box(OrvoVec3 c, OrvoVec3 h, float yaw = 0.0f) {
    OrvoBoxColData b;
    b.center = c;
    b.extent = h;
    // Angle 0 gives the world axes; a quarter turn gives axis[0] = (0, 0, -1) and axis[2] = (1, 0,
    // 0). The three stay perpendicular and of unit length.
    const float cs = std::cos(yaw), sn = std::sin(yaw);
    b.axis[0] = V(cs, 0.0f, -sn);
    b.axis[1] = V(0.0f, 1.0f, 0.0f);
    b.axis[2] = V(sn, 0.0f, cs);
    return b;
}

// Triangle with its unit normal (v1 - v0) x (v2 - v0) and the given vertex indices.
inline OrvoTriColData Tri(OrvoVec3 a, OrvoVec3 b, OrvoVec3 c, int i0 = 0, int i1 = 1, int i2 = 2,
                          int id = 0) {
    OrvoTriColData t = {};
    t.vert[0] = a;
    t.vert[1] = b;
    t.vert[2] = c;
    const OrvoVec3 e1(b.x - a.x, b.y - a.y, b.z - a.z), e2(c.x - a.x, c.y - a.y, c.z - a.z);
    OrvoVec3 n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    const float len = std::sqrt(n * n);
    // A triangle without area, its corners on one line, keeps a zero normal.
    t.normal = len > 0.0f ? OrvoVec3(n.x / len, n.y / len, n.z / len) : OrvoVec3(0.0f, 0.0f, 0.0f);
    t.vindex[0] = i0;
    t.vindex[1] = i1;
    t.vindex[2] = i2;
    t.id = id;
    return t;
}

// The floor triangle (0,0,0), (0,0,4), (4,0,0), facing up.
inline OrvoTriColData FloorTri() {
    // The vertex order decides the side: the edges (0,0,4) and (4,0,0) give the cross product
    // (0,16,0), so the normal is (0,1,0). Swapping two vertices would turn it down.
    return Tri(V(0, 0, 0), V(0, 0, 4), V(4, 0, 0));
}

class PhysicsTest : public ::testing::Test {
protected:
    // Every report box shown so far, one text after the other.
    std::string Reports() const {
        std::string text;
        for (const auto& box : m_reports.Boxes()) text += box.text + "\n";
        return text;
    }
    bool Reported(const char* part) const { return Reports().find(part) != std::string::npos; }
    platform::ReportCapture m_reports;
};

}  // namespace phytest

// Copying v first evaluates the expression once, though three components are read from it.
#define EXPECT_VEC_NEAR(v, ex, ey, ez, tol) \
    do {                                    \
        const OrvoVec3 _v = (v);            \
        EXPECT_NEAR(_v.x, (ex), (tol));     \
        EXPECT_NEAR(_v.y, (ey), (tol));     \
        EXPECT_NEAR(_v.z, (ez), (tol));     \
    } while (0)
