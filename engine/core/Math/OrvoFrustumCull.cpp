// Visibility tests of the view frustum. All tests work in frustum space with the side planes in
// their far-scaled form (far * x against left * z) and never build planes.

#include <cmath>

#include "Math/OrvoAABB.h"
#include "Math/OrvoFrustum.h"
#include "Math/OrvoGeomInline.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoOBB.h"
#include "Math/OrvoSphere.h"

using namespace OrvoGeom;

namespace {

// A segment crosses a plane when the start's value is not +-0 and its sign differs from the end's.
inline bool Crosses(float d1, float d2) {
    // Leaving out a zero start keeps the divisor of d1 / (d1 - d2) away from zero, so the fraction
    // falls between 0 and 1: d1 = 2 and d2 = -2 give 0.5.
    return d1 != 0.0f && SignBit(d1) != SignBit(d2);
}

// Index order numbers a corner by its signs (bit 1 for +x, bit 0 for +y), so points 1 and 2 are
// diagonal. Swapping the last pair of each end gives a ring in which i and (i + 1) & 3 share an
// edge, as the edge loops expect. ExtremeCorner needs the unswapped order, so the swap has to come
// after the cull tests.
void SwapToRing(OrvoVec3 points[8]) {
    OrvoVec3 t = points[2];
    points[2] = points[3];
    points[3] = t;
    t = points[6];
    points[6] = points[7];
    points[7] = t;
}

// Corner of a frustum (given by its index points and corner vectors) that lies furthest against
// the direction v: the corner side from the signs along its x and y axes, the far end when its
// corner vector points against v.
int ExtremeCorner(const OrvoVec3& v, const OrvoFrustum& l, const OrvoVec3 cornerVecs[4]) {
    // With v = (1, 0, 0) and identity axes both signs are 0, so k = 0, the -x -y side. Its corner
    // vector has a negative x, which adds 4, and k = 4 is a far corner with the smallest x.
    int k = 2 * SignBit(Dot(v, Row(l.GetAxis(), 0))) + SignBit(Dot(v, Row(l.GetAxis(), 1)));
    k += 4 * SignBit(Dot(v, cornerVecs[k]));
    return k;
}

}  // namespace

// The limits are inclusive, so a point exactly on a plane is kept.
bool OrvoFrustum::CullPoint(const OrvoVec3& p) const {
    OrvoVec3 l = ToLocalPoint(p);
    if (l.z < m_fNearDistance || l.z > m_fFarDistance) return true;
    // s is the depth as a fraction of the far distance. With far 100, left 50 and l.z = 10 the
    // half width is 50 * 0.1 = 5.
    float s = l.z * m_fInvFarDistance;
    if (std::fabs(l.x) > m_fLeft * s || std::fabs(l.y) > m_fUp * s) return true;
    return false;
}

// c is the box centre in frustum space, e its half extents, and row i of R is box axis i in
// frustum coordinates. True proves that the whole box lies beyond one plane. False does not prove
// an overlap, since a box near a frustum edge can reach inside each plane without touching the
// volume; the Intersects methods go on with edge tests for that reason.
bool OrvoFrustum::CullLocalBox(const OrvoVec3& c, const OrvoVec3& e, const OrvoMat3& R) const {
    float r = std::fabs(e.x * R[0][2]) + std::fabs(e.y * R[1][2]) + std::fabs(e.z * R[2][2]);
    if (m_fNearDistance - c.z - r > 0.0f) return true;
    if (c.z - m_fFarDistance - r > 0.0f) return true;

    // m mirrors the box onto the side its centre lies on, so one plane per axis pair is tested.
    float m = c.x < 0.0f ? -1.0f : 1.0f;
    float d1 = m_fFarDistance * std::fabs(c.x) - m_fLeft * c.z;
    float d2 = 0.0f;
    // d1 and d2 both carry the length of the plane normal (far, -left), so neither needs
    // normalising. With far 100, left 50, c = (80, 0, 100), half extents of 10 and identity R, d1
    // = 8000 - 5000 = 3000 and d2 = 1000 + 0 + 500 = 1500, so the box is culled.
    for (int i = 0; i < 3; ++i) d2 += std::fabs(e[i] * (m_fFarDistance * m * R[i][0] - m_fLeft * R[i][2]));
    if (d1 - d2 > 0.0f) return true;

    m = c.y < 0.0f ? -1.0f : 1.0f;
    d1 = m_fFarDistance * std::fabs(c.y) - m_fUp * c.z;
    d2 = 0.0f;
    for (int i = 0; i < 3; ++i) d2 += std::fabs(e[i] * (m_fFarDistance * m * R[i][1] - m_fUp * R[i][2]));
    if (d1 - d2 > 0.0f) return true;
    return false;
}

bool OrvoFrustum::CullAABB(const OrvoAABB& box) const {
    return cullBox(box.GetMin(), box.GetMax());
}

// The rotated box is replaced by the world-aligned box around it, which is larger: half extents of
// 1 turned 45 degrees about z give about 1.41 in x and y. The test can therefore keep a box that
// CullOBB would cull.
bool OrvoFrustum::CullTransformedAABB(const OrvoAABB& box, const OrvoMat4& m) const {
    // The box after m as OrvoAABB::FromTransformedAABB makes it (centre and half extents
    // carried through m), kept in registers.
    const OrvoVec3 c = Scale(Add(box.GetMin(), box.GetMax()), 0.5f);
    const OrvoVec3 e = Sub(box.GetMax(), c);
    OrvoVec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = std::fabs(e.x * m[0][i]) + std::fabs(e.y * m[1][i]) + std::fabs(e.z * m[2][i]);
    const OrvoVec3 cc = PointMat4(c, m);
    return cullBox(Sub(cc, r), Add(cc, r));
}

// The plane maths has to stay in step with CullLocalBox, or CullAABB and the first step of
// IntersectsAABB would disagree about the same box.
bool OrvoFrustum::cullBox(const OrvoVec3& mn, const OrvoVec3& mx) const {
    // CullLocalBox written out for a box whose axes are the world axes: world axis i in
    // frustum coordinates is column i of the axis rows. This runs for every drawn entity in
    // every frame, so it reads the members directly.
    const float ex = (mx.x - mn.x) * 0.5f, ey = (mx.y - mn.y) * 0.5f, ez = (mx.z - mn.z) * 0.5f;
    const float px = (mn.x + mx.x) * 0.5f - m_vOrigin.x;
    const float py = (mn.y + mx.y) * 0.5f - m_vOrigin.y;
    const float pz = (mn.z + mx.z) * 0.5f - m_vOrigin.z;
    const OrvoVec3& a0 = m_mAxis[0];
    const OrvoVec3& a1 = m_mAxis[1];
    const OrvoVec3& a2 = m_mAxis[2];
    const float cz = px * a2.x + py * a2.y + pz * a2.z;
    const float r = std::fabs(ex * a2.x) + std::fabs(ey * a2.y) + std::fabs(ez * a2.z);
    if (m_fNearDistance - cz - r > 0.0f) return true;
    if (cz - m_fFarDistance - r > 0.0f) return true;

    const float cx = px * a0.x + py * a0.y + pz * a0.z;
    // m holds the far distance together with the mirror sign, where CullLocalBox keeps a plain 1
    // or -1 and multiplies by far in its loop.
    float m = cx < 0.0f ? -m_fFarDistance : m_fFarDistance;
    float d1 = m_fFarDistance * std::fabs(cx) - m_fLeft * cz;
    float d2 = std::fabs(ex * (m * a0.x - m_fLeft * a2.x)) + std::fabs(ey * (m * a0.y - m_fLeft * a2.y)) +
               std::fabs(ez * (m * a0.z - m_fLeft * a2.z));
    if (d1 - d2 > 0.0f) return true;

    const float cy = px * a1.x + py * a1.y + pz * a1.z;
    m = cy < 0.0f ? -m_fFarDistance : m_fFarDistance;
    d1 = m_fFarDistance * std::fabs(cy) - m_fUp * cz;
    d2 = std::fabs(ex * (m * a1.x - m_fUp * a2.x)) + std::fabs(ey * (m * a1.y - m_fUp * a2.y)) +
         std::fabs(ez * (m * a1.z - m_fUp * a2.z));
    return d1 - d2 > 0.0f;
}

// Box axes are directions, so they are only rotated into frustum space, while the centre is moved
// as a point.
bool OrvoFrustum::CullOBB(const OrvoOBB& box) const {
    OrvoMat3 R;
    for (int i = 0; i < 3; ++i) SetRow(R, i, ToLocalDir(Row(box.GetAxis(), i)));
    return CullLocalBox(ToLocalPoint(box.GetCenter()), box.GetExtents(), R);
}

bool OrvoFrustum::CullSphere(const OrvoSphere& s) const {
    OrvoVec3 c = ToLocalPoint(s.GetOrigin());
    float r = s.GetRadius();
    if (m_fNearDistance - c.z > r || c.z - m_fFarDistance > r) return true;
    float f2 = m_fFarDistance * m_fFarDistance;
    // d is the centre's distance beyond the side plane times the normal's length, so comparing
    // squares avoids a square root. With far 4, left 3 and c = (10, 0, 5), d = 40 - 15 = 25 and
    // the normal's length is 5, a distance of 5. Radius 4 gives 625 > 400 and is culled; radius 5
    // just touches and is kept.
    float d = m_fFarDistance * std::fabs(c.x) - m_fLeft * c.z;
    // The sign check has to come first, because squaring would turn a centre deep inside the plane
    // into a large positive value.
    if (d > 0.0f && d * d > r * r * (f2 + m_fLeft * m_fLeft)) return true;
    d = m_fFarDistance * std::fabs(c.y) - m_fUp * c.z;
    if (d > 0.0f && d * d > r * r * (f2 + m_fUp * m_fUp)) return true;
    return false;
}

// L, points and cornerVecs describe the other frustum in this one's space, with points still in
// index order. For each plane the outward normal goes to ExtremeCorner, which picks the corner
// reaching furthest inwards; if even that one is beyond the plane, all eight are.
bool OrvoFrustum::CullLocalFrustum(const OrvoFrustum& L, const OrvoVec3 points[8],
                                   const OrvoVec3 cornerVecs[4]) const {
    const float fd = m_fFarDistance;
    const float leftScale = m_fLeft * m_fInvFarDistance;
    const float upScale = m_fUp * m_fInvFarDistance;
    int k;
    k = ExtremeCorner(OrvoVec3(0.0f, 0.0f, -1.0f), L, cornerVecs);
    if (points[k].z < m_fNearDistance) return true;
    k = ExtremeCorner(OrvoVec3(0.0f, 0.0f, 1.0f), L, cornerVecs);
    if (points[k].z > fd) return true;
    k = ExtremeCorner(OrvoVec3(fd, 0.0f, -m_fLeft), L, cornerVecs);
    if (points[k].x > points[k].z * leftScale) return true;
    k = ExtremeCorner(OrvoVec3(-fd, 0.0f, -m_fLeft), L, cornerVecs);
    if (points[k].x < -points[k].z * leftScale) return true;
    k = ExtremeCorner(OrvoVec3(0.0f, fd, -m_fUp), L, cornerVecs);
    if (points[k].y > points[k].z * upScale) return true;
    k = ExtremeCorner(OrvoVec3(0.0f, -fd, -m_fUp), L, cornerVecs);
    if (points[k].y < -points[k].z * upScale) return true;
    return false;
}

// The same scheme with the six box faces as planes. No member of this object is read; L and its
// points only have to be in the frame of bounds.
bool OrvoFrustum::AABBCullLocalFrustum(const OrvoAABB& bounds, const OrvoFrustum& L, const OrvoVec3 points[8],
                                       const OrvoVec3 cornerVecs[4]) const {
    const OrvoVec3& mn = bounds.GetMin();
    const OrvoVec3& mx = bounds.GetMax();
    int k;
    k = ExtremeCorner(OrvoVec3(0.0f, 0.0f, -1.0f), L, cornerVecs);
    if (points[k].z < mn.z) return true;
    k = ExtremeCorner(OrvoVec3(0.0f, 0.0f, 1.0f), L, cornerVecs);
    if (points[k].z > mx.z) return true;
    k = ExtremeCorner(OrvoVec3(-1.0f, 0.0f, 0.0f), L, cornerVecs);
    if (points[k].x < mn.x) return true;
    k = ExtremeCorner(OrvoVec3(1.0f, 0.0f, 0.0f), L, cornerVecs);
    if (points[k].x > mx.x) return true;
    k = ExtremeCorner(OrvoVec3(0.0f, -1.0f, 0.0f), L, cornerVecs);
    if (points[k].y < mn.y) return true;
    k = ExtremeCorner(OrvoVec3(0.0f, 1.0f, 0.0f), L, cornerVecs);
    if (points[k].y > mx.y) return true;
    return false;
}

bool OrvoFrustum::CullFrustum(const OrvoFrustum& frustum) const {
    OrvoFrustum L = LocalCopy(frustum);
    OrvoVec3 points[8], cornerVecs[4];
    L.ToIndexPointsAndCornerVecs(points, cornerVecs);
    return CullLocalFrustum(L, points, cornerVecs);
}

namespace {

// The six planes of a frustum in the order near, far, +x, -x, +y, -y, each as a pair of plane
// values for a segment's ends (positive beyond the plane) and the bounds check of its crossing.
struct LocalPlaneTester {
    float fNear, fFar, fLeft, fUp, leftScale, upScale;

    // Inside values are negative, so a sign bit of 1 means inside. A point exactly on a plane
    // gives +0 and counts as outside.
    float Value(int plane, const OrvoVec3& p) const {
        switch (plane) {
            case 0:
                return fNear - p.z;
            case 1:
                return p.z - fFar;
            case 2:
                return fFar * p.x - fLeft * p.z;
            case 3:
                return -fFar * p.x - fLeft * p.z;
            case 4:
                return fFar * p.y - fUp * p.z;
            default:
                return -fFar * p.y - fUp * p.z;
        }
    }
    // Whether the point where the segment meets the plane lies on the frustum's face.
    bool OnFace(int plane, const OrvoVec3& start, const OrvoVec3& dir, float f) const {
        float x = start.x + f * dir.x, y = start.y + f * dir.y;
        if (plane == 0) return std::fabs(x) <= fNear * leftScale && std::fabs(y) <= fNear * upScale;
        if (plane == 1) return std::fabs(x) <= fFar * leftScale && std::fabs(y) <= fFar * upScale;
        float z = start.z + f * dir.z;
        if (z < fNear || z > fFar) return false;
        // The tested coordinate already sits on its side plane, so the other one alone decides
        // whether the point is on the face.
        if (plane <= 3) return std::fabs(y) <= z * upScale;
        return std::fabs(x) <= z * leftScale;
    }
};

}  // namespace

// A segment that starts outside and reaches the volume must cross a face, so only the start needs
// an inside test. Without any crossing the result is true just when the start is inside.
bool OrvoFrustum::LocalLineIntersection(const OrvoVec3& start, const OrvoVec3& end) const {
    LocalPlaneTester t{m_fNearDistance,          m_fFarDistance, m_fLeft, m_fUp, m_fLeft * m_fInvFarDistance,
                       m_fUp * m_fInvFarDistance};
    OrvoVec3 dir = Sub(end, start);
    int startInside = 1;
    // With a near distance of zero there is no near face. The side planes still reject points
    // behind the origin, since the two x plane values sum to -2 * left * z and can both be
    // negative only for z > 0.
    for (int plane = (m_fNearDistance > 0.0f ? 0 : 1); plane < 6; ++plane) {
        float d1 = t.Value(plane, start);
        float d2 = t.Value(plane, end);
        if (plane == 0)
            startInside = SignBit(d1);
        else
            startInside &= SignBit(d1);
        if (Crosses(d1, d2) && t.OnFace(plane, start, dir, d1 / (d1 - d2))) return true;
    }
    return startInside != 0;
}

// The scales are the smallest and largest face hits in units of dir, which need not have unit
// length. The whole line is tested, so they can be negative. The return value tells only whether
// start is inside; a miss leaves scale1 above scale2, which callers have to check.
bool OrvoFrustum::LocalRayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale1,
                                       float& scale2) const {
    LocalPlaneTester t{m_fNearDistance,          m_fFarDistance, m_fLeft, m_fUp, m_fLeft * m_fInvFarDistance,
                       m_fUp * m_fInvFarDistance};
    scale1 = OrvoMath::ORVO_INFINITY;
    scale2 = -OrvoMath::ORVO_INFINITY;
    OrvoVec3 end = Add(start, dir);
    int startInside = 1;
    for (int plane = (m_fNearDistance > 0.0f ? 0 : 1); plane < 6; ++plane) {
        float d1 = t.Value(plane, start);
        float d2 = t.Value(plane, end);
        if (plane == 0)
            startInside = SignBit(d1);
        else
            startInside &= SignBit(d1);
        // Equal values mean the line runs parallel to the plane, and the division would fail.
        if (d1 != d2) {
            float f = d1 / (d1 - d2);
            if (t.OnFace(plane, start, dir, f)) {
                if (f < scale1) scale1 = f;
                if (f > scale2) scale2 = f;
            }
        }
    }
    return startInside != 0;
}

bool OrvoFrustum::LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const {
    return LocalLineIntersection(ToLocalPoint(start), ToLocalPoint(end));
}

bool OrvoFrustum::RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale1,
                                  float& scale2) const {
    bool inside = LocalRayIntersection(ToLocalPoint(start), ToLocalDir(dir), scale1, scale2);
    return inside || scale1 <= scale2;
}

// Like LocalRayIntersection, it returns whether start is inside and leaves a miss as scale1 >
// scale2. For a box from -1 to 1, start x = -3 and dir x = 1, the x faces give -2 / -1 = 2 and -4
// / -1 = 4.
bool OrvoFrustum::AABBRayIntersection(const OrvoAABB& bounds, const OrvoVec3& start, const OrvoVec3& dir,
                                      float& scale1, float& scale2) const {
    scale1 = OrvoMath::ORVO_INFINITY;
    scale2 = -OrvoMath::ORVO_INFINITY;
    OrvoVec3 end = Add(start, dir);
    static const int kAxes[3] = {2, 0, 1};
    for (int c = 0; c < 2; ++c) {
        const OrvoVec3& corner = bounds[c];
        for (int n = 0; n < 3; ++n) {
            int a = kAxes[n];
            float d1 = start[a] - corner[a];
            float d2 = end[a] - corner[a];
            if (d1 == d2) continue;
            float f = d1 / (d1 - d2);
            OrvoVec3 p = Madd(start, dir, f);
            int b1 = (a + 1) % 3, b2 = (a + 2) % 3;
            // The hit's own axis is left out, because rounding could place it just off the face it
            // was computed for.
            if (p[b1] >= bounds[0][b1] && p[b1] <= bounds[1][b1] && p[b2] >= bounds[0][b2] &&
                p[b2] <= bounds[1][b2]) {
                if (f < scale1) scale1 = f;
                if (f > scale2) scale2 = f;
            }
        }
    }
    return bounds.ContainsPoint(start);
}

// points must be in ring order and in the frame of bounds.
bool OrvoFrustum::LocalFrustumIntersectsAABB(const OrvoVec3 points[8], const OrvoAABB& bounds) const {
    for (int i = 0; i < 4; ++i)
        if (bounds.LineIntersection(points[i], points[4 + i])) return true;
    // At a near distance of zero the four near points fall together at the origin, so there are no
    // near edges to test.
    if (m_fNearDistance > 0.0f) {
        for (int i = 0; i < 4; ++i)
            if (bounds.LineIntersection(points[i], points[(i + 1) & 3])) return true;
    }
    for (int i = 0; i < 4; ++i)
        if (bounds.LineIntersection(points[4 + i], points[4 + ((i + 1) & 3)])) return true;
    return false;
}

// points can be any eight-corner volume in ring order, in this frustum's space. Boxes pass true
// for testFirstSide; a frustum whose near end is a single point passes false.
bool OrvoFrustum::LocalFrustumIntersectsFrustum(const OrvoVec3 points[8], bool testFirstSide) const {
    for (int i = 0; i < 4; ++i)
        if (LocalLineIntersection(points[i], points[4 + i])) return true;
    if (testFirstSide) {
        for (int i = 0; i < 4; ++i)
            if (LocalLineIntersection(points[i], points[(i + 1) & 3])) return true;
    }
    for (int i = 0; i < 4; ++i)
        if (LocalLineIntersection(points[4 + i], points[4 + ((i + 1) & 3)])) return true;
    return false;
}

// The cheap plane tests run first, box against frustum and then frustum against box. What they
// leave undecided is settled by edges: the frustum's edges against the box, then the box's edges
// against the frustum.
bool OrvoFrustum::IntersectsAABB(const OrvoAABB& box) const {
    OrvoVec3 center = box.GetCenter();
    OrvoVec3 e = Sub(box.GetMax(), center);
    // R is the transposed axis matrix, so row i is world axis i in frustum coordinates, as
    // CullLocalBox expects.
    OrvoMat3 R(m_mAxis[0][0], m_mAxis[1][0], m_mAxis[2][0], m_mAxis[0][1], m_mAxis[1][1], m_mAxis[2][1],
               m_mAxis[0][2], m_mAxis[1][2], m_mAxis[2][2]);
    OrvoVec3 c = ToLocalPoint(center);
    if (CullLocalBox(c, e, R)) return false;

    OrvoVec3 points[8], cornerVecs[4];
    ToIndexPointsAndCornerVecs(points, cornerVecs);
    // Both volumes are in world space here, so this frustum is passed without a local copy.
    if (AABBCullLocalFrustum(box, *this, points, cornerVecs)) return false;
    SwapToRing(points);
    if (LocalFrustumIntersectsAABB(points, box)) return true;

    OrvoVec3 corners[8];
    // These corners come out in ring order and need no swap.
    BoxCornerPoints(c, e, R, corners);
    return LocalFrustumIntersectsFrustum(corners, true);
}

bool OrvoFrustum::IntersectsOBB(const OrvoOBB& box) const {
    OrvoMat3 R;
    for (int i = 0; i < 3; ++i) SetRow(R, i, ToLocalDir(Row(box.GetAxis(), i)));
    OrvoVec3 c = ToLocalPoint(box.GetCenter());
    const OrvoVec3& e = box.GetExtents();
    if (CullLocalBox(c, e, R)) return false;

    // This frustum seen in the box's own frame.
    OrvoFrustum L = *this;
    // Multiplying by the box axis gives coordinates along the box's own axes. Distances and half
    // widths do not change under this rotation, so the other members are kept as copied.
    L.m_vOrigin = MatVec(box.GetAxis(), Sub(m_vOrigin, box.GetCenter()));
    for (int i = 0; i < 3; ++i) SetRow(L.m_mAxis, i, MatVec(box.GetAxis(), Row(m_mAxis, i)));
    OrvoAABB bounds(Neg(e), e);
    OrvoVec3 points[8], cornerVecs[4];
    L.ToIndexPointsAndCornerVecs(points, cornerVecs);
    if (AABBCullLocalFrustum(bounds, L, points, cornerVecs)) return false;
    SwapToRing(points);
    if (L.LocalFrustumIntersectsAABB(points, bounds)) return true;

    OrvoVec3 corners[8];
    BoxCornerPoints(c, e, R, corners);
    // The box corners are in this frustum's space, so the test runs on this object and not on L.
    return LocalFrustumIntersectsFrustum(corners, true);
}

// Each frustum is tested in the other's space, first with the planes and then with the edges,
// because either one may have the deciding plane or edge.
bool OrvoFrustum::IntersectsFrustum(const OrvoFrustum& frustum) const {
    OrvoVec3 points2[8], cornerVecs2[4], points1[8], cornerVecs1[4];
    OrvoFrustum L2 = LocalCopy(frustum);
    L2.ToIndexPointsAndCornerVecs(points2, cornerVecs2);
    if (CullLocalFrustum(L2, points2, cornerVecs2)) return false;

    OrvoFrustum L1 = frustum.LocalCopy(*this);
    L1.ToIndexPointsAndCornerVecs(points1, cornerVecs1);
    if (frustum.CullLocalFrustum(L1, points1, cornerVecs1)) return false;

    SwapToRing(points2);
    if (LocalFrustumIntersectsFrustum(points2, L2.m_fNearDistance > 0.0f)) return true;
    SwapToRing(points1);
    return frustum.LocalFrustumIntersectsFrustum(points1, L1.m_fNearDistance > 0.0f);
}

// After the plane test the centre is sorted by X and Y (0 within the sides, 1 on the negative
// side, 2 on the positive) and D (0 between the ends, 1 near, 2 far). Together they name the
// nearest feature, and the radius is compared with the distance to that feature alone.
bool OrvoFrustum::IntersectsSphere(const OrvoSphere& sphere) const {
    if (CullSphere(sphere)) return false;
    OrvoVec3 p = ToLocalPoint(sphere.GetOrigin());
    float r = sphere.GetRadius();
    const float n = m_fNearDistance, f = m_fFarDistance, inv = m_fInvFarDistance;

    float ex, ey;
    if (p.z >= f) {
        ex = std::fabs(p.x) - m_fLeft;
        ey = std::fabs(p.y) - m_fUp;
    } else {
        // Below the near face the half widths stay at those of the near rectangle, just as the
        // branch above holds them at those of the far one.
        float t = p.z <= n ? n * inv : p.z * inv;
        ex = std::fabs(p.x) - m_fLeft * t;
        ey = std::fabs(p.y) - m_fUp * t;
    }
    int X = ex > 0.0f ? (SignBit(p.x) == 0 ? 2 : 1) : 0;
    int Y = ey > 0.0f ? (SignBit(p.y) == 0 ? 2 : 1) : 0;

    // Which end rectangle the centre is nearest to: below the near face, or beyond the far face,
    // with the borders to the side faces' regions given by the planes through the rectangle's
    // edges along the side faces' normals (mirrored onto the side the centre lies on).
    float ax = std::fabs(p.x), ay = std::fabs(p.y);
    int D = 0;
    if (p.z < n) {
        float a = m_fLeft * n * inv, b = m_fUp * n * inv;
        // Both borders must be passed, as a centre in front of the near plane but far to the side
        // is still closest to a side face.
        if (p.z < n + (a - ax) * m_fLeft * inv && p.z < n + (b - ay) * m_fUp * inv) D = 1;
    } else if (p.z > f || p.z > f + (m_fLeft - ax) * m_fLeft * inv || p.z > f + (m_fUp - ay) * m_fUp * inv) {
        D = 2;
    }

    if (X == 0 && Y == 0 && D == 0) return true;
    if (Y == 0 && D == 0) {
        float d = f * ax - m_fLeft * p.z;
        // The strict comparison leaves out a sphere that merely touches the face.
        return d * d < r * r * (f * f + m_fLeft * m_fLeft);
    }
    if (X == 0 && D == 0) {
        float d = f * ay - m_fUp * p.z;
        return d * d < r * r * (f * f + m_fUp * m_fUp);
    }
    if (X == 0 && Y == 0) return D == 1 ? n - p.z < r : p.z - f < r;

    // Nearest feature: a corner, a long edge or an edge of the near or far rectangle.
    OrvoSphere local(p, r);
    // A sign is meaningful only when its X or Y is nonzero; the branches below use it just in that
    // case.
    float sx = X == 2 ? 1.0f : -1.0f;
    float sy = Y == 2 ? 1.0f : -1.0f;
    float nl = m_fLeft * n * inv, nu = m_fUp * n * inv;
    OrvoVec3 nearCorner(sx * nl, sy * nu, n), farCorner(sx * m_fLeft, sy * m_fUp, f);
    if (X && Y && D) return local.ContainsPoint(D == 1 ? nearCorner : farCorner);
    if (X && Y) return local.LineIntersection(nearCorner, farCorner);
    float depth = D == 1 ? n : f;
    float hx = D == 1 ? nl : m_fLeft, hy = D == 1 ? nu : m_fUp;
    // D is nonzero from here on, so the nearest feature is an edge of the chosen rectangle: for X
    // the one running along y, otherwise the one running along x.
    if (X) return local.LineIntersection(OrvoVec3(sx * hx, -hy, depth), OrvoVec3(sx * hx, hy, depth));
    return local.LineIntersection(OrvoVec3(-hx, sy * hy, depth), OrvoVec3(hx, sy * hy, depth));
}
