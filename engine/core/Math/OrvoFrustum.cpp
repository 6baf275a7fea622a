/*
 * Implements sizing, moving, corner and plane extraction, projection onto axes, far-plane
 * constraints and fitting a frustum around a volume seen from a point. The corner builders derive
 * the near rectangle from the far one through the cached inverse far distance, so each change of
 * the far distance must refresh that inverse. Axis projection works on the indexed corners and in
 * turn serves the plane tests and the constraint against another frustum. The constraints differ
 * only in how they find the volume's furthest extent along the view axis; one helper then moves
 * the far plane.
 */
#include "Math/OrvoFrustum.h"

#include <cmath>

#include "Math/OrvoAABB.h"
#include "Math/OrvoGeomInline.h"
#include "Math/OrvoOBB.h"
#include "Math/OrvoPlane.h"
#include "Math/OrvoSphere.h"

using namespace OrvoGeom;

// Near and far are both zero, so IsValid is false until a size is set. The inverse is stored as
// zero instead of dividing by zero.
OrvoFrustum::OrvoFrustum()
    : m_vOrigin(0.0f, 0.0f, 0.0f),
      m_mAxis(Identity3()),
      m_fNearDistance(0.0f),
      m_fFarDistance(0.0f),
      m_fLeft(0.0f),
      m_fUp(0.0f),
      m_fInvFarDistance(0.0f) {}

void OrvoFrustum::SetSize(float dNear, float dFar, float dLeft, float dUp) {
    m_fNearDistance = dNear;
    m_fFarDistance = dFar;
    m_fLeft = dLeft;
    m_fUp = dUp;
    // dFar must be nonzero here, and in the other setters that take a far distance.
    m_fInvFarDistance = 1.0f / dFar;
}

void OrvoFrustum::SetPyramid(float dNear, float dFar) {
    m_fNearDistance = dNear;
    m_fFarDistance = dFar;
    // Left and up equal to far give side slopes of 1, so each side plane leans 45 degrees from the
    // view axis.
    m_fLeft = dFar;
    m_fUp = dFar;
    m_fInvFarDistance = 1.0f / dFar;
}

void OrvoFrustum::MoveFarDistance(float dFar) {
    // Scaling left and up with far keeps the side planes where they are: far 100 to 50 takes left
    // 40 to 20. The current far distance must be nonzero, so set a size first.
    float scale = dFar / m_fFarDistance;
    m_fLeft *= scale;
    m_fUp *= scale;
    m_fFarDistance = dFar;
    m_fInvFarDistance = 1.0f / dFar;
}

OrvoVec3 OrvoFrustum::GetCenter() const {
    return Madd(m_vOrigin, Row(m_mAxis, 2), (m_fFarDistance - m_fNearDistance) * 0.5f);
}

OrvoFrustum OrvoFrustum::Translate(const OrvoVec3& t) const {
    OrvoFrustum f = *this;
    return f.TranslateSelf(t);
}

OrvoFrustum& OrvoFrustum::TranslateSelf(const OrvoVec3& t) {
    m_vOrigin = Add(m_vOrigin, t);
    return *this;
}

OrvoFrustum OrvoFrustum::Rotate(const OrvoMat3& m) const {
    OrvoFrustum f = *this;
    return f.RotateSelf(m);
}

OrvoFrustum& OrvoFrustum::RotateSelf(const OrvoMat3& m) {
    // Only the axis rows turn; the origin stays, so the frustum pivots about its apex.
    for (int i = 0; i < 3; ++i) SetRow(m_mAxis, i, VecMat(Row(m_mAxis, i), m));
    return *this;
}

OrvoFrustum OrvoFrustum::Expand(float d) const {
    OrvoFrustum f = *this;
    return f.ExpandSelf(d);
}

OrvoFrustum& OrvoFrustum::ExpandSelf(float d) {
    // The apex moves back by d and far grows by 2d, so the far plane advances by d. With far 100,
    // left 50 and d 5, far becomes 110 and left 55, which keeps the slopes. The near distance is
    // unchanged, so the near plane moves back with the apex.
    m_vOrigin = Madd(m_vOrigin, Row(m_mAxis, 2), -d);
    float newFar = m_fFarDistance + 2.0f * d;
    // Must read the old inverse, before it is replaced below.
    float scale = newFar * m_fInvFarDistance;
    m_fLeft *= scale;
    m_fUp *= scale;
    m_fFarDistance = newFar;
    m_fInvFarDistance = 1.0f / newFar;
    return *this;
}

OrvoVec3 OrvoFrustum::ToLocalPoint(const OrvoVec3& p) const {
    // The axis vectors are the matrix rows, so this product takes the dot of the offset with each
    // axis.
    return MatVec(m_mAxis, Sub(p, m_vOrigin));
}

OrvoVec3 OrvoFrustum::ToLocalDir(const OrvoVec3& d) const {
    return MatVec(m_mAxis, d);
}

OrvoFrustum OrvoFrustum::LocalCopy(const OrvoFrustum& g) const {
    // Sizes carry over as they are, because moving into a space with unit, perpendicular axes
    // preserves lengths.
    OrvoFrustum l = g;
    l.m_vOrigin = ToLocalPoint(g.m_vOrigin);
    for (int i = 0; i < 3; ++i) SetRow(l.m_mAxis, i, ToLocalDir(Row(g.m_mAxis, i)));
    return l;
}

void OrvoFrustum::ToPlanes(OrvoPlane planes[6]) const {
    OrvoVec3 ax0 = Row(m_mAxis, 0), ax1 = Row(m_mAxis, 1), ax2 = Row(m_mAxis, 2);
    planes[0] = OrvoPlane(Neg(ax2), -m_fNearDistance);  // d = near
    planes[1] = OrvoPlane(ax2, m_fFarDistance);         // d = -far
    // Side planes through the origin, normals pointing out of the frustum.
    OrvoVec3 n;
    // Each normal is perpendicular to the slanted edge of its side. For the +y side, the point y =
    // up, z = far gives far * up - up * far = 0.
    n = Normalized(Sub(Scale(ax1, m_fFarDistance), Scale(ax2, m_fUp)));
    planes[2] = OrvoPlane(n, 0.0f);
    n = Normalized(Sub(Scale(ax0, -m_fFarDistance), Scale(ax2, m_fLeft)));
    planes[3] = OrvoPlane(n, 0.0f);
    n = Normalized(Sub(Scale(ax1, -m_fFarDistance), Scale(ax2, m_fUp)));
    planes[4] = OrvoPlane(n, 0.0f);
    n = Normalized(Sub(Scale(ax0, m_fFarDistance), Scale(ax2, m_fLeft)));
    planes[5] = OrvoPlane(n, 0.0f);
}

namespace {
// Ring order signs of x and y: (+,+), (-,+), (-,-), (+,-).
const float kRingX[4] = {1.0f, -1.0f, -1.0f, 1.0f};
const float kRingY[4] = {1.0f, 1.0f, -1.0f, -1.0f};
}  // namespace

void OrvoFrustum::ToPoints(OrvoVec3 points[8]) const {
    OrvoVec3 ax0 = Row(m_mAxis, 0), ax1 = Row(m_mAxis, 1), ax2 = Row(m_mAxis, 2);
    // Half sizes at the near plane, by similar triangles: left 50, near 10 and far 100 give 5.
    float ln = m_fLeft * m_fNearDistance * m_fInvFarDistance;
    float un = m_fUp * m_fNearDistance * m_fInvFarDistance;
    OrvoVec3 cn = Madd(m_vOrigin, ax2, m_fNearDistance);
    OrvoVec3 cf = Madd(m_vOrigin, ax2, m_fFarDistance);
    for (int i = 0; i < 4; ++i) {
        points[i] = Madd(Madd(cn, ax0, kRingX[i] * ln), ax1, kRingY[i] * un);
        points[4 + i] = Madd(Madd(cf, ax0, kRingX[i] * m_fLeft), ax1, kRingY[i] * m_fUp);
    }
}

void OrvoFrustum::ToClippedPoints(const float fractions[4], OrvoVec3 points[8]) const {
    // Fills all eight corners; the near four are kept and the far four are overwritten below.
    ToPoints(points);
    OrvoVec3 ax0 = Row(m_mAxis, 0), ax1 = Row(m_mAxis, 1), ax2 = Row(m_mAxis, 2);
    for (int i = 0; i < 4; ++i) {
        OrvoVec3 v = Madd(Madd(Scale(ax2, m_fFarDistance), ax0, kRingX[i] * m_fLeft), ax1, kRingY[i] * m_fUp);
        // fractions[i] runs along the edge from the origin through far corner i: 1 reaches the far
        // corner and 0 the origin. The entries follow the ring order.
        points[4 + i] = Madd(m_vOrigin, v, fractions[i]);
    }
}

void OrvoFrustum::ToIndexPointsAndCornerVecs(OrvoVec3 points[8], OrvoVec3 cornerVecs[4]) const {
    OrvoVec3 ax0 = Row(m_mAxis, 0), ax1 = Row(m_mAxis, 1), ax2 = Row(m_mAxis, 2);
    float ln = m_fLeft * m_fNearDistance * m_fInvFarDistance;
    float un = m_fUp * m_fNearDistance * m_fInvFarDistance;
    OrvoVec3 cn = Madd(m_vOrigin, ax2, m_fNearDistance);
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of the index selects the +y side, bit 1 the +x side.
        float sx = (k & 2) ? 1.0f : -1.0f;
        float sy = (k & 1) ? 1.0f : -1.0f;
        points[k] = Madd(Madd(cn, ax0, sx * ln), ax1, sy * un);
        // The vector from the origin to the far corner. The near corner lies on the same line, so
        // the sign of its dot product with a direction tells which of the two is further along.
        cornerVecs[k] = Madd(Madd(Scale(ax2, m_fFarDistance), ax0, sx * m_fLeft), ax1, sy * m_fUp);
        points[4 + k] = Add(m_vOrigin, cornerVecs[k]);
    }
}

void OrvoFrustum::ToIndexPoints(OrvoVec3 points[8]) const {
    OrvoVec3 cornerVecs[4];
    ToIndexPointsAndCornerVecs(points, cornerVecs);
}

void OrvoFrustum::BoxCornerPoints(const OrvoVec3& center, const OrvoVec3& extents, const OrvoMat3& axis,
                                  OrvoVec3 points[8]) {
    OrvoVec3 x = Scale(Row(axis, 0), extents.x);
    OrvoVec3 y = Scale(Row(axis, 1), extents.y);
    OrvoVec3 z = Scale(Row(axis, 2), extents.z);
    for (int i = 0; i < 8; ++i) {
        // The exclusive or makes x step through -, +, +, - as i counts, so each group of four
        // corners walks round a face instead of zigzagging. Corners 0 to 3 are on the -z face, 4
        // to 7 on the +z face.
        float sx = ((i ^ (i >> 1)) & 1) ? 1.0f : -1.0f;
        float sy = ((i >> 1) & 1) ? 1.0f : -1.0f;
        float sz = ((i >> 2) & 1) ? 1.0f : -1.0f;
        points[i] = Madd(Madd(Madd(center, x, sx), y, sy), z, sz);
    }
}

void OrvoFrustum::AxisProjection(const OrvoVec3 points[8], const OrvoVec3 cornerVecs[4], const OrvoVec3& dir,
                                 float& min, float& max) const {
    // Finds the lowest corner without testing all eight. A negative dot product with an axis
    // selects that axis's positive side, in the bit layout of ToIndexPointsAndCornerVecs.
    int k = 2 * SignBit(Dot(dir, Row(m_mAxis, 0))) + SignBit(Dot(dir, Row(m_mAxis, 1)));
    // If the edge vector runs against dir, the far corner is lower than the near one, so add 4.
    k += 4 * SignBit(Dot(dir, cornerVecs[k]));
    min = Dot(points[k], dir);
    // The highest corner is on the diagonally opposite edge. Flipping both side bits and dropping
    // the far bit turns 1 or 5 into 2; near or far is then chosen afresh with the sign reversed.
    k = (~k) & 3;
    k += 4 * SignBit(-Dot(dir, cornerVecs[k]));
    max = Dot(points[k], dir);
}

void OrvoFrustum::AxisProjection(const OrvoVec3& dir, float& min, float& max) const {
    OrvoVec3 points[8], cornerVecs[4];
    ToIndexPointsAndCornerVecs(points, cornerVecs);
    AxisProjection(points, cornerVecs, dir, min, max);
}

void OrvoFrustum::AxisProjection(const OrvoMat3& ax, OrvoAABB& bounds) const {
    OrvoVec3 points[8], cornerVecs[4];
    ToIndexPointsAndCornerVecs(points, cornerVecs);
    OrvoVec3 mn, mx;
    for (int i = 0; i < 3; ++i) AxisProjection(points, cornerVecs, Row(ax, i), mn[i], mx[i]);
    bounds = OrvoAABB(mn, mx);
}

float OrvoFrustum::PlaneDistance(const OrvoPlane& plane) const {
    float min, max;
    AxisProjection(plane.Normal(), min, max);
    float d = plane[3];
    // With a projection from 3 to 8, d = -2 gives 1, d = -10 gives -2, and d = -5 gives 0 because
    // the plane cuts the frustum.
    if (min + d > 0.0f) return min + d;
    if (max + d < 0.0f) return max + d;
    return 0.0f;
}

int OrvoFrustum::PlaneSide(const OrvoPlane& plane, float epsilon) const {
    float min, max;
    AxisProjection(plane.Normal(), min, max);
    float d = plane[3];
    if (min + d > epsilon) return ORVO_PLANESIDE_FRONT;
    if (max + d < -epsilon) return ORVO_PLANESIDE_BACK;
    return ORVO_PLANESIDE_CROSS;
}

namespace {
bool ApplyConstraint(OrvoFrustum& f, float top) {
    // top is measured from the world origin, so subtracting the apex's own projection yields a far
    // distance.
    float newFar = top - Dot(f.GetOrigin(), Row(f.GetAxis(), 2));
    if (newFar <= f.GetNearDistance()) {
        // The volume ends at or before the near plane. A depth of 1 keeps the frustum valid while
        // the false result reports the miss.
        f.MoveFarDistance(f.GetNearDistance() + 1.0f);
        return false;
    }
    f.MoveFarDistance(newFar);
    return true;
}
}  // namespace

bool OrvoFrustum::ConstrainToAABB(const OrvoAABB& box) {
    OrvoVec3 ax2 = Row(m_mAxis, 2);
    OrvoVec3 c = box.GetCenter();
    OrvoVec3 e = box.GetExtents();
    // Furthest reach of the box along the view axis: the centre's projection plus each extent
    // weighted by the axis component. Axis (0.6, 0, 0.8) with extents (1, 2, 1) adds 1.4.
    float top = Dot(c, ax2) + std::fabs(ax2.x * e.x) + std::fabs(ax2.y * e.y) + std::fabs(ax2.z * e.z);
    return ApplyConstraint(*this, top);
}

bool OrvoFrustum::ConstrainToOBB(const OrvoOBB& box) {
    OrvoVec3 ax2 = Row(m_mAxis, 2);
    float top = Dot(box.GetCenter(), ax2);
    // Same sum as for the axis-aligned box, with the box's own axes projected onto the view axis.
    for (int i = 0; i < 3; ++i) top += std::fabs(Dot(Row(box.GetAxis(), i), ax2) * box.GetExtents()[i]);
    return ApplyConstraint(*this, top);
}

bool OrvoFrustum::ConstrainToSphere(const OrvoSphere& sphere) {
    float top = Dot(sphere.GetOrigin(), Row(m_mAxis, 2)) + sphere.GetRadius();
    return ApplyConstraint(*this, top);
}

bool OrvoFrustum::ConstrainToFrustum(const OrvoFrustum& frustum) {
    float min, max;
    frustum.AxisProjection(Row(m_mAxis, 2), min, max);
    return ApplyConstraint(*this, max);
}

bool OrvoFrustum::FromProjection(const OrvoSphere& sphere, const OrvoVec3& projectionOrigin, float dFar) {
    OrvoVec3 dir = Sub(sphere.GetOrigin(), projectionOrigin);
    // The direction is normalised in place and its former length is kept as the distance to the
    // centre.
    float dist = NormalizeSelf(dir);
    float r = sphere.GetRadius();
    // The near plane will touch the sphere at dist - r, so this demands a near distance above 1.
    // Zeroed distances make IsValid false.
    if (dist <= r + 1.0f) {
        m_fNearDistance = m_fFarDistance = m_fInvFarDistance = 0.0f;
        return false;
    }
    m_vOrigin = projectionOrigin;
    OrvoVec3 ax0;
    float d = dir.x * dir.x + dir.y * dir.y;
    // Looking straight along z leaves no horizontal part to build the side axis from, so x is
    // used.
    if (d == 0.0f) {
        ax0 = OrvoVec3(1.0f, 0.0f, 0.0f);
    } else {
        float s = OrvoMath::InvSqrt(d);
        ax0 = OrvoVec3(-dir.y * s, dir.x * s, 0.0f);
    }
    OrvoVec3 ax1 = Cross(dir, ax0);
    SetRow(m_mAxis, 0, ax0);
    SetRow(m_mAxis, 1, ax1);
    SetRow(m_mAxis, 2, dir);
    // t is the length of the tangent from the origin to the sphere; x and y are the tangent
    // point's offset from the axis and its depth. Distance 5 and radius 3 give t = 4, x = 2.4, y =
    // 3.2 and a slope of 0.75.
    float t2 = dist * dist - r * r;
    float t = t2 * OrvoMath::InvSqrt(t2);
    float x = r * (t / dist);
    float y2 = t * t - x * x;
    float y = y2 * OrvoMath::InvSqrt(y2);
    m_fNearDistance = dist - r;
    m_fFarDistance = dFar;
    m_fLeft = m_fUp = dFar * (x / y);
    m_fInvFarDistance = 1.0f / dFar;
    return true;
}

bool OrvoFrustum::FromProjection(const OrvoOBB& box, const OrvoVec3& projectionOrigin, float dFar) {
    // Cleared first so that each early return leaves an invalid frustum.
    m_fNearDistance = m_fFarDistance = m_fInvFarDistance = 0.0f;
    OrvoVec3 dir = Sub(box.GetCenter(), projectionOrigin);
    if (NormalizeSelf(dir) == 0.0f) return false;

    const OrvoMat3& bax = box.GetAxis();
    const OrvoVec3& ext = box.GetExtents();
    int best = 2;
    float bestValue = std::fabs(Dot(Row(bax, 2), dir));
    for (int i = 0; i < 2; ++i) {
        float value = std::fabs(Dot(Row(bax, i), dir));
        // Compares alignment divided by squared extent, cross-multiplied to avoid dividing. A long
        // axis wins even when it leans towards the view: 0.8 with extent 4 beats 0.1 with extent
        // 1. The winner orients the frustum's x axis.
        if (value * ext[best] * ext[best] < bestValue * ext[i] * ext[i]) {
            best = i;
            bestValue = value;
        }
    }

    OrvoVec3 nearest, minX, maxX, minY, maxY;
    // The first pass aims at the box centre and measures the angular spread; the second repeats
    // the work with the direction centred in that spread.
    for (int pass = 0; pass < 2; ++pass) {
        OrvoVec3 ref = Row(bax, best);
        OrvoVec3 ax0 = Normalized(Madd(ref, dir, -Dot(ref, dir)));
        OrvoVec3 ax1 = Cross(dir, ax0);
        SetRow(m_mAxis, 0, ax0);
        SetRow(m_mAxis, 1, ax1);
        SetRow(m_mAxis, 2, dir);

        OrvoMat3 localAxis;
        for (int i = 0; i < 3; ++i) SetRow(localAxis, i, MatVec(m_mAxis, Row(bax, i)));
        OrvoVec3 corners[8];
        BoxCornerPoints(MatVec(m_mAxis, Sub(box.GetCenter(), projectionOrigin)), ext, localAxis, corners);
        // Positive depths are required by the ratio comparisons below, which multiply by z without
        // flipping the inequality.
        for (int i = 0; i < 8; ++i)
            if (corners[i].z <= 1.0f) return false;

        nearest = minX = maxX = minY = maxY = corners[0];
        for (int i = 1; i < 8; ++i) {
            const OrvoVec3& p = corners[i];
            if (p.z < nearest.z) nearest = p;
            // Compares x / z as cross products, finding the corners with the extreme slopes rather
            // than the extreme x.
            if (minX.z * p.x < p.z * minX.x)
                minX = p;
            else if (maxX.z * p.x > p.z * maxX.x)
                maxX = p;
            if (minY.z * p.y < p.z * minY.y)
                minY = p;
            else if (maxY.z * p.y > p.z * maxY.y)
                maxY = p;
        }
        if (pass == 0) {
            // Tangent of the middle angle: extremes of -10 and 30 degrees turn the direction by 10
            // degrees along ax0.
            float ax =
                OrvoMath::Tan16(0.5f * (OrvoMath::ATan16(minX.x, minX.z) + OrvoMath::ATan16(maxX.x, maxX.z)));
            dir = Madd(dir, ax0, ax);
            float ay =
                OrvoMath::Tan16(0.5f * (OrvoMath::ATan16(minY.y, minY.z) + OrvoMath::ATan16(maxY.y, maxY.z)));
            dir = Madd(dir, ax1, ay);
            NormalizeSelf(dir);
        }
    }
    m_vOrigin = projectionOrigin;
    m_fNearDistance = nearest.z;
    m_fFarDistance = dFar;
    // The frustum is symmetric about its axis, so the steeper side sets the half size for both.
    float lx = std::fabs(minX.x / minX.z), rx = std::fabs(maxX.x / maxX.z);
    float ly = std::fabs(minY.y / minY.z), ry = std::fabs(maxY.y / maxY.z);
    m_fLeft = dFar * (lx > rx ? lx : rx);
    m_fUp = dFar * (ly > ry ? ly : ry);
    m_fInvFarDistance = 1.0f / dFar;
    return true;
}

bool OrvoFrustum::FromProjection(const OrvoAABB& box, const OrvoVec3& projectionOrigin, float dFar) {
    return FromProjection(OrvoOBB(box), projectionOrigin, dFar);
}
