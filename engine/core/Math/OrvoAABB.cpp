/*
 * Implements a box kept as its min and max corners. Growing, clipping and the containment tests
 * compare the corners axis by axis, while transforms and the line, plane and projection queries
 * work from the center and the half sizes. Nothing here enforces min <= max: a cleared or emptily
 * clipped box is inverted, and the half-size code expects one that is not. To build a box from
 * points, call Clear first and then AddPoint for each.
 */
#include "Math/OrvoAABB.h"

#include <cmath>

#include "Math/OrvoGeomInline.h"
#include "Math/OrvoPlane.h"
#include "Math/OrvoSphere.h"

using namespace OrvoGeom;

const OrvoAABB OrvoAABB::ZERO(OrvoVec3(0.0f, 0.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f));

// With min above max on each axis, the first AddPoint replaces both corners: adding (1, 2, 3)
// makes both of them (1, 2, 3).
void OrvoAABB::Clear() {
    const float inf = OrvoMath::ORVO_INFINITY;
    m_vMin = OrvoVec3(inf, inf, inf);
    m_vMax = OrvoVec3(-inf, -inf, -inf);
}

void OrvoAABB::Zero() {
    m_vMin = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_vMax = m_vMin;
}

bool OrvoAABB::Compare(const OrvoAABB& b) const {
    for (int i = 0; i < 3; ++i)
        if (m_vMin[i] != b.m_vMin[i] || m_vMax[i] != b.m_vMax[i]) return false;
    return true;
}

// A difference of exactly epsilon still counts as equal.
bool OrvoAABB::Compare(const OrvoAABB& b, float epsilon) const {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(m_vMin[i] - b.m_vMin[i]) > epsilon || std::fabs(m_vMax[i] - b.m_vMax[i]) > epsilon)
            return false;
    return true;
}

bool OrvoAABB::AddPoint(const OrvoVec3& p) {
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < m_vMin[i]) {
            m_vMin[i] = p[i];
            changed = true;
        }
        // A separate test, not an else: the first point added to a cleared box has to move both
        // corners.
        if (p[i] > m_vMax[i]) {
            m_vMax[i] = p[i];
            changed = true;
        }
    }
    return changed;
}

// A cleared box adds nothing, since its corners never pass the comparisons.
bool OrvoAABB::AddAABB(const OrvoAABB& b) {
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        if (b.m_vMin[i] < m_vMin[i]) {
            m_vMin[i] = b.m_vMin[i];
            changed = true;
        }
        if (b.m_vMax[i] > m_vMax[i]) {
            m_vMax[i] = b.m_vMax[i];
            changed = true;
        }
    }
    return changed;
}

OrvoAABB& OrvoAABB::operator+=(const OrvoAABB& b) {
    AddAABB(b);
    return *this;
}

OrvoAABB OrvoAABB::operator+(const OrvoAABB& b) const {
    OrvoAABB r = *this;
    r.AddAABB(b);
    return r;
}

OrvoAABB OrvoAABB::Intersect(const OrvoAABB& b) const {
    OrvoAABB r = *this;
    return r.IntersectSelf(b);
}

// Boxes that do not meet give an inverted result: 0..1 clipped by 2..3 becomes min 2, max 1. It is
// left that way, and GetVolume reports 0 for it.
OrvoAABB& OrvoAABB::IntersectSelf(const OrvoAABB& b) {
    for (int i = 0; i < 3; ++i) {
        if (b.m_vMin[i] > m_vMin[i]) m_vMin[i] = b.m_vMin[i];
        if (b.m_vMax[i] < m_vMax[i]) m_vMax[i] = b.m_vMax[i];
    }
    return *this;
}

OrvoAABB OrvoAABB::Expand(float d) const {
    OrvoAABB r = *this;
    return r.ExpandSelf(d);
}

// A negative d shrinks the box, and inverts it once it exceeds the half size.
OrvoAABB& OrvoAABB::ExpandSelf(float d) {
    m_vMin = OrvoVec3(m_vMin.x - d, m_vMin.y - d, m_vMin.z - d);
    m_vMax = OrvoVec3(m_vMax.x + d, m_vMax.y + d, m_vMax.z + d);
    return *this;
}

// Not a set difference: b's max is added to min and b's min to max. For 0..10 minus -1..2 that
// gives 0 + 2 = 2 and 10 - 1 = 9.
OrvoAABB OrvoAABB::operator-(const OrvoAABB& b) const {
    return OrvoAABB(Add(m_vMin, b.m_vMax), Add(m_vMax, b.m_vMin));
}

OrvoAABB& OrvoAABB::operator-=(const OrvoAABB& b) {
    *this = *this - b;
    return *this;
}

OrvoAABB OrvoAABB::Translate(const OrvoVec3& t) const {
    return OrvoAABB(Add(m_vMin, t), Add(m_vMax, t));
}

OrvoAABB& OrvoAABB::TranslateSelf(const OrvoVec3& t) {
    m_vMin = Add(m_vMin, t);
    m_vMax = Add(m_vMax, t);
    return *this;
}

OrvoAABB OrvoAABB::Rotate(const OrvoMat3& m) const {
    OrvoAABB r;
    r.FromTransformedAABB(*this, OrvoVec3(0.0f, 0.0f, 0.0f), m);
    return r;
}

// The result encloses the turned box, so turning back does not restore the original. A square of
// half size 1 turned by 45 degrees gets half size 1.414, and turned back gets 2.
OrvoAABB& OrvoAABB::RotateSelf(const OrvoMat3& m) {
    OrvoAABB src = *this;
    FromTransformedAABB(src, OrvoVec3(0.0f, 0.0f, 0.0f), m);
    return *this;
}

OrvoAABB OrvoAABB::Transform(const OrvoMat4& m) const {
    OrvoAABB r;
    r.FromTransformedAABB(*this, m);
    return r;
}

OrvoAABB& OrvoAABB::TransformSelf(const OrvoMat4& m) {
    OrvoAABB src = *this;
    FromTransformedAABB(src, m);
    return *this;
}

namespace {
// Half sizes of a box with extents e turned by the rows of axis: r_i = sum_k |e_k * axis[k][i]|.
template <class M>
OrvoVec3 RotatedExtents(const OrvoVec3& e, const M& axis) {
    OrvoVec3 r;
    // The absolute values pick the corner that reaches furthest along each result axis. Half sizes
    // (1, 2, 3) under a quarter turn about z, with rows (0, 1, 0), (-1, 0, 0), (0, 0, 1), give (2,
    // 1, 3).
    for (int i = 0; i < 3; ++i)
        r[i] = std::fabs(e.x * axis[0][i]) + std::fabs(e.y * axis[1][i]) + std::fabs(e.z * axis[2][i]);
    return r;
}
}  // namespace

// The center moves as a point while the half sizes only turn, so origin enters once, through cc.
// Everything is read from b before the corners are written.
void OrvoAABB::FromTransformedAABB(const OrvoAABB& b, const OrvoVec3& origin, const OrvoMat3& axis) {
    OrvoVec3 c = b.GetCenter();
    OrvoVec3 e = Sub(b.m_vMax, c);
    OrvoVec3 r = RotatedExtents(e, axis);
    OrvoVec3 cc = Add(origin, VecMat(c, axis));
    m_vMin = Sub(cc, r);
    m_vMax = Add(cc, r);
}

void OrvoAABB::FromTransformedAABB(const OrvoAABB& b, const OrvoMat4& m) {
    OrvoVec3 c = b.GetCenter();
    OrvoVec3 e = Sub(b.m_vMax, c);
    // Only the first three rows and columns of m are used here; adding its translation to the half
    // sizes would make the box grow with distance.
    OrvoVec3 r = RotatedExtents(e, m);
    OrvoVec3 cc = PointMat4(c, m);
    m_vMin = Sub(cc, r);
    m_vMax = Add(cc, r);
}

void OrvoAABB::FromAABBTranslation(const OrvoAABB& b, const OrvoVec3& origin, const OrvoMat3& axis,
                                   const OrvoVec3& translation) {
    if (IsIdentity3(axis)) {
        *this = b.Translate(origin);
    } else {
        FromTransformedAABB(b, origin, axis);
    }
    // Stretches just the side the motion heads for, so the box covers start, end and the path
    // between: 0..1 moved by -3 becomes -3..1.
    for (int i = 0; i < 3; ++i) {
        if (translation[i] < 0.0f)
            m_vMin[i] += translation[i];
        else
            m_vMax[i] += translation[i];
    }
}

// Overwrites both corners, so no Clear is needed. Point 5 moved by -2 gives 3..5.
void OrvoAABB::FromPointTranslation(const OrvoVec3& p, const OrvoVec3& translation) {
    for (int i = 0; i < 3; ++i) {
        if (translation[i] < 0.0f) {
            m_vMin[i] = p[i] + translation[i];
            m_vMax[i] = p[i];
        } else {
            m_vMin[i] = p[i];
            m_vMax[i] = p[i] + translation[i];
        }
    }
}

OrvoVec3 OrvoAABB::GetCenter() const {
    return Scale(Add(m_vMin, m_vMax), 0.5f);
}

// These are half sizes: an axis running 2..6 gives 2, not 4.
OrvoVec3 OrvoAABB::GetExtents() const {
    return Sub(m_vMax, GetCenter());
}

float OrvoAABB::GetVolume() const {
    // Without this test two inverted axes would multiply to a positive volume.
    if (m_vMin.x >= m_vMax.x || m_vMin.y >= m_vMax.y || m_vMin.z >= m_vMax.z) return 0.0f;
    return (m_vMax.x - m_vMin.x) * (m_vMax.y - m_vMin.y) * (m_vMax.z - m_vMin.z);
}

// The distance from the coordinate origin, not from the box's center, to the furthest corner. Min
// (-3, 0, 0) and max (1, 4, 0) give sqrt(9 + 16) = 5.
float OrvoAABB::GetRadius() const {
    float total = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float a = std::fabs(m_vMin[i]);
        float b = std::fabs(m_vMax[i]);
        total += a > b ? a * a : b * b;
    }
    return OrvoMath::Sqrt(total);
}

float OrvoAABB::GetRadius(const OrvoVec3& center) const {
    float total = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float a = std::fabs(center[i] - m_vMin[i]);
        float b = std::fabs(m_vMax[i] - center[i]);
        total += a > b ? a * a : b * b;
    }
    return OrvoMath::Sqrt(total);
}

// Points on a face count as inside.
bool OrvoAABB::ContainsPoint(const OrvoVec3& p) const {
    return p.x >= m_vMin.x && p.y >= m_vMin.y && p.z >= m_vMin.z && p.x <= m_vMax.x && p.y <= m_vMax.y &&
           p.z <= m_vMax.z;
}

// Boxes that merely touch count as intersecting.
bool OrvoAABB::IntersectsAABB(const OrvoAABB& b) const {
    if (b.m_vMax.x < m_vMin.x || b.m_vMax.y < m_vMin.y || b.m_vMax.z < m_vMin.z || b.m_vMin.x > m_vMax.x ||
        b.m_vMin.y > m_vMax.y || b.m_vMin.z > m_vMax.z)
        return false;
    return true;
}

// Looks for an axis that separates the segment from the solid box, so a segment wholly inside
// counts as a hit. h is half the segment and d runs from the box's center to the segment's middle.
bool OrvoAABB::LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const {
    OrvoVec3 c = GetCenter();
    OrvoVec3 e = Sub(m_vMax, c);
    OrvoVec3 h = Scale(Sub(end, start), 0.5f);
    OrvoVec3 d = Sub(Add(start, h), c);
    OrvoVec3 ah(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z));
    for (int i = 0; i < 3; ++i)
        if (std::fabs(d[i]) > e[i] + ah[i]) return false;
    // The cross products catch segments that slant past an edge. For half sizes 1 around the
    // origin and a segment from (3, 0, 0) to (0, 3, 0), the axis tests pass (1.5 <= 2.5), but
    // |w.z| = 4.5 exceeds 3.
    OrvoVec3 w = Cross(h, d);
    if (std::fabs(w.x) > e.y * ah.z + e.z * ah.y) return false;
    if (std::fabs(w.y) > e.x * ah.z + e.z * ah.x) return false;
    if (std::fabs(w.z) > e.x * ah.y + e.y * ah.x) return false;
    return true;
}

// On true the hit is start + scale * dir, with scale 0 when start is inside. The sign is not
// tested: start 5, dir 1 and box 0..1 on one axis give -4, a hit behind the start. On false scale
// means nothing.
bool OrvoAABB::RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale) const {
    int chosen = -1;
    int inside = 0;
    for (int i = 0; i < 3; ++i) {
        float face;
        if (start[i] < m_vMin[i]) {
            face = m_vMin[i];
        } else if (start[i] > m_vMax[i]) {
            face = m_vMax[i];
        } else {
            ++inside;
            continue;
        }
        // No motion on this axis can reach the box, so it gives no candidate; the checks after the
        // loop then reject the ray.
        if (dir[i] == 0.0f) continue;
        float f = start[i] - face;
        // Keeps the face that needs the largest step, since the others have been crossed by then.
        // Testing chosen first keeps the caller's initial scale from being read.
        if (chosen < 0 || std::fabs(f) > std::fabs(scale * dir[i])) {
            scale = -(f / dir[i]);
            chosen = i;
        }
    }
    if (chosen < 0) {
        scale = 0.0f;
        return inside == 3;
    }
    // The hit lies on the chosen face's plane; it is on the box only if the other two coordinates
    // are within range.
    for (int n = 1; n <= 2; ++n) {
        int k = (chosen + n) % 3;
        float hit = start[k] + scale * dir[k];
        if (hit < m_vMin[k] || hit > m_vMax[k]) return false;
    }
    return true;
}

// d2 is how far the box reaches from its center along the normal. With d2 = 2, a center at 5 gives
// 3, one at -5 gives -3, and one at 1 gives 0 because the plane cuts the box.
float OrvoAABB::PlaneDistance(const OrvoPlane& plane) const {
    OrvoVec3 c = GetCenter();
    OrvoVec3 e = Sub(m_vMax, c);
    const OrvoVec3& n = plane.Normal();
    float d1 = plane.Distance(c);
    float d2 = std::fabs(e.x * n.x) + std::fabs(e.y * n.y) + std::fabs(e.z * n.z);
    if (d1 - d2 > 0.0f) return d1 - d2;
    if (d1 + d2 < 0.0f) return d1 + d2;
    return 0.0f;
}

// Epsilon widens the crossing band: d1 = 2.05 and d2 = 2 with epsilon 0.1 is still a crossing.
int OrvoAABB::PlaneSide(const OrvoPlane& plane, float epsilon) const {
    OrvoVec3 c = GetCenter();
    OrvoVec3 e = Sub(m_vMax, c);
    const OrvoVec3& n = plane.Normal();
    float d1 = plane.Distance(c);
    float d2 = std::fabs(e.x * n.x) + std::fabs(e.y * n.y) + std::fabs(e.z * n.z);
    if (d1 - d2 > epsilon) return ORVO_PLANESIDE_FRONT;
    if (d1 + d2 < -epsilon) return ORVO_PLANESIDE_BACK;
    return ORVO_PLANESIDE_CROSS;
}

// dir is not normalized, so the interval scales with its length.
void OrvoAABB::AxisProjection(const OrvoVec3& dir, float& min, float& max) const {
    OrvoVec3 c = GetCenter();
    OrvoVec3 e = Sub(m_vMax, c);
    float d = Dot(c, dir);
    float r = std::fabs(dir.x * e.x) + std::fabs(dir.y * e.y) + std::fabs(dir.z * e.z);
    min = d - r;
    max = d + r;
}

void OrvoAABB::AxisProjection(const OrvoVec3& origin, const OrvoMat3& axis, const OrvoVec3& dir, float& min,
                              float& max) const {
    OrvoVec3 c = GetCenter();
    OrvoVec3 e = Sub(m_vMax, c);
    OrvoVec3 cc = Add(origin, VecMat(c, axis));
    float d = Dot(cc, dir);
    float r = 0.0f;
    // Projects the turned box's own axes instead of boxing it first, which would give a wider
    // interval.
    for (int i = 0; i < 3; ++i) r += std::fabs(e[i] * Dot(Row(axis, i), dir));
    min = d - r;
    max = d + r;
}

// Points 0 to 3 go round the min z face, and point i + 4 lies across from point i on the max z
// face.
void OrvoAABB::ToPoints(OrvoVec3 points[8]) const {
    for (int i = 0; i < 8; ++i) {
        // x follows the pattern min, max, max, min; y min, min, max, max; z by the upper half.
        points[i].x = ((i ^ (i >> 1)) & 1) ? m_vMax.x : m_vMin.x;
        points[i].y = ((i >> 1) & 1) ? m_vMax.y : m_vMin.y;
        points[i].z = ((i >> 2) & 1) ? m_vMax.z : m_vMin.z;
    }
}

// The sphere passes through the corners: half sizes (1, 2, 2) give radius 3.
OrvoSphere OrvoAABB::ToSphere() const {
    OrvoVec3 c = GetCenter();
    OrvoVec3 e = Sub(m_vMax, c);
    return OrvoSphere(c, std::sqrt(LengthSqr(e)));
}
