/*
 * Builds, grows, moves and queries boxes that are stored as a centre, half sizes and three
 * orthonormal axis rows. Growing works by projecting the box and the new content onto a few
 * candidate frames, taking the frame with the smallest bounds and converting the result back to a
 * world centre. The sweep builders clear the box and then feed samples of the motion through the
 * same growing methods. Queries compare distances along the axis rows with the half sizes, and the
 * silhouette methods turn a view position or direction into plane bits that select a row of a
 * corner table.
 */
#include "Math/OrvoOBB.h"

#include <cmath>

#include "Math/OrvoGeomInline.h"
#include "Math/OrvoPlane.h"
#include "Math/OrvoRotation.h"
#include "Math/OrvoSphere.h"

using namespace OrvoGeom;

// Extents of zero are not negative, so ZERO is a point at the origin and not a cleared box: adding
// to it keeps the origin inside.
const OrvoOBB OrvoOBB::ZERO(OrvoVec3(0.0f, 0.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f), Identity3());

namespace {

// Outline corners of a box by its plane bits: count, then up to six corner indices.
const int kSilhouette[64][7] = {
    {0, 0, 0, 0, 0, 0, 0}, {4, 7, 4, 0, 3, 0, 0}, {4, 5, 6, 2, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    {4, 4, 5, 1, 0, 0, 0}, {6, 3, 7, 4, 5, 1, 0}, {6, 4, 5, 6, 2, 1, 0}, {0, 0, 0, 0, 0, 0, 0},
    {4, 6, 7, 3, 2, 0, 0}, {6, 6, 7, 4, 0, 3, 2}, {6, 5, 6, 7, 3, 2, 1}, {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    {4, 0, 1, 2, 3, 0, 0}, {6, 0, 1, 2, 3, 7, 4}, {6, 3, 2, 6, 5, 1, 0}, {0, 0, 0, 0, 0, 0, 0},
    {6, 1, 2, 3, 0, 4, 5}, {6, 1, 2, 3, 7, 4, 5}, {6, 2, 3, 0, 4, 5, 6}, {0, 0, 0, 0, 0, 0, 0},
    {6, 0, 1, 2, 6, 7, 3}, {6, 0, 1, 2, 6, 7, 4}, {6, 0, 1, 5, 6, 7, 3}, {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    {4, 7, 6, 5, 4, 0, 0}, {6, 7, 6, 5, 4, 0, 3}, {6, 5, 4, 7, 6, 2, 1}, {0, 0, 0, 0, 0, 0, 0},
    {6, 4, 7, 6, 5, 1, 0}, {6, 3, 7, 6, 5, 1, 0}, {6, 4, 7, 6, 2, 1, 0}, {0, 0, 0, 0, 0, 0, 0},
    {6, 6, 5, 4, 7, 3, 2}, {6, 6, 5, 4, 0, 3, 2}, {6, 5, 4, 7, 3, 2, 1}, {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
};

// The row of axis least aligned with dir, made perpendicular to dir and normalised.
OrvoVec3 LeastAlignedPerpendicular(const OrvoMat3& axis, const OrvoVec3& dir) {
    // The smallest of three dot products between a unit vector and orthonormal rows is at most
    // about 0.577, so enough length is left after the projection below to normalise. Taking the
    // most aligned row instead could leave a zero vector.
    float a = std::fabs(Dot(dir, Row(axis, 0)));
    float b = std::fabs(Dot(dir, Row(axis, 1)));
    float c = std::fabs(Dot(dir, Row(axis, 2)));
    int k;
    // On a tie the later row wins: with identity axes and dir (1, 0, 0) the values are 1, 0, 0, so
    // k becomes 2 and the z row is used.
    if (a < b)
        k = a < c ? 0 : 2;
    else
        k = b < c ? 1 : 2;
    OrvoVec3 v = Row(axis, k);
    // Removes the part of v along dir. This is exact just for a dir of unit length, so callers
    // normalise it first.
    v = Madd(v, dir, -Dot(v, dir));
    NormalizeSelf(v);
    return v;
}

// Both inputs have to be unit length and perpendicular; the cross product then completes an
// orthonormal frame, with the vectors stored as rows.
OrvoMat3 FrameFrom(const OrvoVec3& f0, const OrvoVec3& f1) {
    OrvoVec3 f2 = Cross(f0, f1);
    return OrvoMat3(f0.x, f0.y, f0.z, f1.x, f1.y, f1.z, f2.x, f2.y, f2.z);
}

}  // namespace

OrvoOBB::OrvoOBB(const OrvoVec3& point)
    : m_vCenter(point), m_vExtents(0.0f, 0.0f, 0.0f), m_mAxis(Identity3()) {}

OrvoOBB::OrvoOBB(const OrvoAABB& box)
    : m_vCenter(box.GetCenter()), m_vExtents(box.GetExtents()), m_mAxis(Identity3()) {}

// The box centre is turned into world space by the axis rows before origin is added, so origin is
// the world position of the local zero point, not of the box centre.
OrvoOBB::OrvoOBB(const OrvoAABB& box, const OrvoVec3& origin, const OrvoMat3& axis)
    : m_vCenter(Add(origin, VecMat(box.GetCenter(), axis))), m_vExtents(box.GetExtents()), m_mAxis(axis) {}

void OrvoOBB::Clear() {
    const float inf = OrvoMath::ORVO_INFINITY;
    m_vCenter = OrvoVec3(0.0f, 0.0f, 0.0f);
    // Negative infinity keeps the box cleared through a finite ExpandSelf, where an ordinary
    // negative size could be raised above zero.
    m_vExtents = OrvoVec3(-inf, -inf, -inf);
    m_mAxis = Identity3();
}

void OrvoOBB::Zero() {
    m_vCenter = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_vExtents = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_mAxis = Identity3();
}

bool OrvoOBB::Compare(const OrvoOBB& b) const {
    return Compare(b, -1.0f);
}

// Centre, extents and all nine axis values are compared one by one. Two boxes that cover the same
// space with swapped or flipped axes therefore count as different.
bool OrvoOBB::Compare(const OrvoOBB& b, float epsilon) const {
    // A negative epsilon asks for exact equality.
    auto same = [epsilon](float x, float y) { return epsilon < 0.0f ? x == y : std::fabs(x - y) <= epsilon; };
    for (int i = 0; i < 3; ++i) {
        if (!same(m_vCenter[i], b.m_vCenter[i]) || !same(m_vExtents[i], b.m_vExtents[i])) return false;
        for (int j = 0; j < 3; ++j)
            if (!same(m_mAxis[i][j], b.m_mAxis[i][j])) return false;
    }
    return true;
}

// Gives the interval along each axis row measured from the world origin, not from the box centre.
// A centre at 5 along a row with half size 2 yields 3 to 7. AddPoint and AddOBB rely on this to
// merge other projections made on the same rows.
void OrvoOBB::LocalBounds(OrvoAABB& bounds) const {
    OrvoVec3 mn, mx;
    for (int i = 0; i < 3; ++i) {
        float c = Dot(m_vCenter, Row(m_mAxis, i));
        mn[i] = c - m_vExtents[i];
        mx[i] = c + m_vExtents[i];
    }
    bounds = OrvoAABB(mn, mx);
}

bool OrvoOBB::AddPoint(const OrvoVec3& p) {
    // A cleared box has no position to build on, so the first point replaces it as a box of zero
    // size with identity axes.
    if (IsCleared()) {
        m_vCenter = p;
        m_vExtents = OrvoVec3(0.0f, 0.0f, 0.0f);
        m_mAxis = Identity3();
        return true;
    }
    OrvoAABB boundsA;
    LocalBounds(boundsA);
    // No change in the local bounds means the point is already inside, and the box is left as it
    // is.
    if (!boundsA.AddPoint(MatVec(m_mAxis, p))) return false;

    // The second candidate frame points from the old centre to the new point, and its second row
    // stays as near as possible to an old axis that is not along that direction.
    OrvoVec3 f0 = Normalized(Sub(p, m_vCenter));
    OrvoMat3 frame = FrameFrom(f0, LeastAlignedPerpendicular(m_mAxis, f0));
    OrvoAABB boundsB;
    AxisProjection(frame, boundsB);
    boundsB.AddPoint(MatVec(frame, p));

    const OrvoAABB* chosen = &boundsB;
    // The old frame has to be strictly smaller to win; on a tie the new frame is taken.
    if (boundsA.GetVolume() < boundsB.GetVolume()) {
        chosen = &boundsA;
    } else {
        m_mAxis = frame;
    }
    OrvoVec3 m = chosen->GetCenter();
    m_vExtents = Sub(chosen->GetMax(), m);
    // The centre is still in the chosen frame, so it can be turned back to world space only after
    // m_mAxis holds that frame.
    m_vCenter = VecMat(m, m_mAxis);
    return true;
}

// Returns false when nothing changed, either because b is cleared or because it already lies
// inside this box. Otherwise the box is replaced by the best of two to four enclosing candidates.
bool OrvoOBB::AddOBB(const OrvoOBB& b) {
    if (b.IsCleared()) return false;
    if (IsCleared()) {
        *this = b;
        return true;
    }
    OrvoAABB bounds[4];
    OrvoMat3 frames[4];
    int count = 2;

    frames[0] = m_mAxis;
    LocalBounds(bounds[0]);
    OrvoAABB proj;
    b.AxisProjection(m_mAxis, proj);
    // Bounds that do not grow show that b is enclosed in this box's own frame, so the other
    // candidates need no work.
    if (!bounds[0].AddAABB(proj)) return false;

    frames[1] = b.m_mAxis;
    b.LocalBounds(bounds[1]);
    AxisProjection(b.m_mAxis, proj);
    // The reverse case: this box adds nothing to b's own bounds, so b alone encloses both.
    if (!bounds[1].AddAABB(proj)) {
        *this = b;
        return true;
    }

    OrvoVec3 dir = Sub(b.m_vCenter, m_vCenter);
    // With coincident centres there is no direction to build the last two frames on;
    // the result then comes from the two boxes' own frames, which both enclose both boxes.
    if (NormalizeSelf(dir) > 0.0f) {
        for (int c = 2; c < 4; ++c) {
            // Both extra frames share the line between the centres as first row and differ in
            // which box supplies the second row.
            const OrvoMat3& ref = (c == 2) ? m_mAxis : b.m_mAxis;
            frames[c] = FrameFrom(dir, LeastAlignedPerpendicular(ref, dir));
            AxisProjection(frames[c], bounds[c]);
            b.AxisProjection(frames[c], proj);
            bounds[c].AddAABB(proj);
        }
        count = 4;
    }

    int best = 0;
    float bestVolume = OrvoMath::ORVO_INFINITY;
    for (int c = 0; c < count; ++c) {
        float v = bounds[c].GetVolume();
        // The strict comparison keeps the earlier frame on a tie, so this box's own axes are
        // preferred when the candidates are equal. Starting at index 0 also gives a valid frame if
        // no value is below infinity.
        if (v < bestVolume) {
            bestVolume = v;
            best = c;
        }
    }
    OrvoVec3 m = bounds[best].GetCenter();
    m_vExtents = Sub(bounds[best].GetMax(), m);
    m_mAxis = frames[best];
    m_vCenter = VecMat(m, m_mAxis);
    return true;
}

// Shrinks the half sizes alone; centre and axes stay. Half sizes of 3 and 1 leave 2, while a
// larger x in b leaves a negative x, which reads as cleared.
OrvoOBB& OrvoOBB::operator-=(const OrvoOBB& b) {
    m_vExtents = Sub(m_vExtents, b.m_vExtents);
    return *this;
}

OrvoOBB& OrvoOBB::ExpandSelf(float d) {
    m_vExtents = OrvoVec3(m_vExtents.x + d, m_vExtents.y + d, m_vExtents.z + d);
    return *this;
}

OrvoOBB& OrvoOBB::TranslateSelf(const OrvoVec3& t) {
    m_vCenter = Add(m_vCenter, t);
    return *this;
}

// The centre is turned along with the axes, so the rotation is about the world origin. To spin a
// box in place, its centre has to be put back afterwards.
OrvoOBB& OrvoOBB::RotateSelf(const OrvoMat3& m) {
    m_vCenter = VecMat(m_vCenter, m);
    for (int i = 0; i < 3; ++i) SetRow(m_mAxis, i, VecMat(Row(m_mAxis, i), m));
    return *this;
}

float OrvoOBB::GetVolume() const {
    return LengthSqr(Scale(m_vExtents, 2.0f));
}

// The radius is the half diagonal, which reaches the corners: extents (1, 2, 2) give 3.
OrvoSphere OrvoOBB::ToSphere() const {
    return OrvoSphere(m_vCenter, OrvoMath::Sqrt(LengthSqr(m_vExtents)));
}

// Points exactly on a face count as inside.
bool OrvoOBB::ContainsPoint(const OrvoVec3& p) const {
    OrvoVec3 l = Sub(p, m_vCenter);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Dot(l, Row(m_mAxis, i))) > m_vExtents[i]) return false;
    return true;
}

// Half sizes scaled by the row's share along dir add up to the reach of the box on both sides of
// its centre. dir need not be unit length, but min and max are then scaled by its length.
void OrvoOBB::AxisProjection(const OrvoVec3& dir, float& min, float& max) const {
    float d = Dot(m_vCenter, dir);
    float r = 0.0f;
    for (int i = 0; i < 3; ++i) r += std::fabs(m_vExtents[i] * Dot(Row(m_mAxis, i), dir));
    min = d - r;
    max = d + r;
}

void OrvoOBB::AxisProjection(const OrvoMat3& ax, OrvoAABB& bounds) const {
    OrvoVec3 mn, mx;
    for (int i = 0; i < 3; ++i) AxisProjection(Row(ax, i), mn[i], mx[i]);
    bounds = OrvoAABB(mn, mx);
}

// Signed gap between the plane and the nearest part of the box, with 0 when they meet. With a
// reach of 2, a centre distance of 5 gives 3, -5 gives -3 and 1 gives 0.
float OrvoOBB::PlaneDistance(const OrvoPlane& plane) const {
    float d1 = plane.Distance(m_vCenter);
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) d2 += std::fabs(m_vExtents[i] * Dot(Row(m_mAxis, i), plane.Normal()));
    if (d1 - d2 > 0.0f) return d1 - d2;
    if (d1 + d2 < 0.0f) return d1 + d2;
    return 0.0f;
}

int OrvoOBB::PlaneSide(const OrvoPlane& plane, float epsilon) const {
    float d1 = plane.Distance(m_vCenter);
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) d2 += std::fabs(m_vExtents[i] * Dot(Row(m_mAxis, i), plane.Normal()));
    if (d1 - d2 > epsilon) return ORVO_PLANESIDE_FRONT;
    if (d1 + d2 < -epsilon) return ORVO_PLANESIDE_BACK;
    return ORVO_PLANESIDE_CROSS;
}

// Separating axis test over three rows of this box, three of b and the nine cross products of
// their edges. The boxes are apart as soon as the centre distance exceeds the summed reaches on
// one axis; boxes that just touch count as intersecting.
bool OrvoOBB::IntersectsOBB(const OrvoOBB& b) const {
    OrvoVec3 dir = Sub(b.m_vCenter, m_vCenter);
    float c[3][3], ac[3][3], axisDir[3], bAxisDir[3];
    for (int i = 0; i < 3; ++i) {
        axisDir[i] = Dot(Row(m_mAxis, i), dir);
        bAxisDir[i] = Dot(Row(b.m_mAxis, i), dir);
        for (int j = 0; j < 3; ++j) {
            c[i][j] = Dot(Row(m_mAxis, i), Row(b.m_mAxis, j));
            ac[i][j] = std::fabs(c[i][j]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        float r = m_vExtents[i] + b.m_vExtents[0] * ac[i][0] + b.m_vExtents[1] * ac[i][1] +
                  b.m_vExtents[2] * ac[i][2];
        if (std::fabs(axisDir[i]) > r) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float r =
            b.m_vExtents[j] + m_vExtents[0] * ac[0][j] + m_vExtents[1] * ac[1][j] + m_vExtents[2] * ac[2][j];
        if (std::fabs(bAxisDir[j]) > r) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Distance along the cross product of row i here and row j of b, formed from dot
            // products already at hand. Parallel edges give a zero axis, where 0 > 0 is false and
            // the pair does not separate the boxes.
            float d = std::fabs(c[i1][j] * axisDir[i2] - c[i2][j] * axisDir[i1]);
            float r = m_vExtents[i1] * ac[i2][j] + m_vExtents[i2] * ac[i1][j] + b.m_vExtents[j1] * ac[i][j2] +
                      b.m_vExtents[j2] * ac[i][j1];
            if (d > r) return false;
        }
    }
    return true;
}

bool OrvoOBB::LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const {
    // The segment is handled as a midpoint and a half vector, so it acts like a box with a single
    // extent in the tests below.
    OrvoVec3 h = Scale(Sub(end, start), 0.5f);
    OrvoVec3 d = Sub(Add(start, h), m_vCenter);
    float l[3];
    for (int i = 0; i < 3; ++i) {
        OrvoVec3 ax = Row(m_mAxis, i);
        l[i] = std::fabs(Dot(h, ax));
        if (std::fabs(Dot(d, ax)) > m_vExtents[i] + l[i]) return false;
    }
    // The remaining separating axes are the cross products of the segment with the box rows.
    // Without them, a segment passing diagonally beside an edge would be reported as a hit.
    OrvoVec3 w = Cross(h, d);
    const OrvoVec3& e = m_vExtents;
    if (std::fabs(Dot(w, Row(m_mAxis, 0))) > e.y * l[2] + e.z * l[1]) return false;
    if (std::fabs(Dot(w, Row(m_mAxis, 1))) > e.x * l[2] + e.z * l[0]) return false;
    if (std::fabs(Dot(w, Row(m_mAxis, 2))) > e.x * l[1] + e.y * l[0]) return false;
    return true;
}

// Clips the whole line start + t * dir against the three slabs and returns the range of t inside
// the box. Both values can be negative when the box is behind start, and they are in units of
// dir's length. After a false return they may hold a partly narrowed range.
bool OrvoOBB::RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale1,
                              float& scale2) const {
    OrvoVec3 s = MatVec(m_mAxis, Sub(start, m_vCenter));
    OrvoVec3 v = MatVec(m_mAxis, dir);
    scale1 = -OrvoMath::ORVO_INFINITY;
    scale2 = OrvoMath::ORVO_INFINITY;
    // Keeps the t for which q * t >= u. A positive q raises the lower end, a negative q lowers the
    // upper end, and with q = 0 the line runs parallel to the face and survives if it is not
    // outside. For start -5, direction 1 and half size 1, the two calls give 4 and 6.
    auto clip = [&scale1, &scale2](float q, float u) {
        if (q > 0.0f) {
            if (u > q * scale2) return false;
            if (u > q * scale1) scale1 = u / q;
        } else if (q < 0.0f) {
            if (u > q * scale1) return false;
            if (u > q * scale2) scale2 = u / q;
        } else if (u > 0.0f) {
            return false;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        if (!clip(v[i], -s[i] - m_vExtents[i])) return false;
        if (!clip(-v[i], s[i] - m_vExtents[i])) return false;
    }
    return true;
}

void OrvoOBB::ToPoints(OrvoVec3 points[8]) const {
    OrvoVec3 ax[3];
    for (int i = 0; i < 3; ++i) ax[i] = Scale(Row(m_mAxis, i), m_vExtents[i]);
    for (int i = 0; i < 8; ++i) {
        // The x sign follows a Gray code, so corners 0 to 3 run round the low z face and 4 to 7
        // sit above them in the same order. Corner 0 is low on the three axes and corner 6 is high
        // on them. kSilhouette and the projection methods depend on this numbering.
        float sx = ((i ^ (i >> 1)) & 1) ? 1.0f : -1.0f;
        float sy = ((i >> 1) & 1) ? 1.0f : -1.0f;
        float sz = ((i >> 2) & 1) ? 1.0f : -1.0f;
        points[i] = Madd(Madd(Madd(m_vCenter, ax[0], sx), ax[1], sy), ax[2], sz);
    }
}

namespace {
int CopySilhouette(const OrvoVec3 corners[8], int bits, OrvoVec3 silVerts[6]) {
    // The mask keeps the index within the 64 rows. Rows with a count of 0 write no vertices.
    const int* row = kSilhouette[bits & 63];
    for (int i = 0; i < row[0]; ++i) silVerts[i] = corners[row[1 + i]];
    return row[0];
}
}  // namespace

// Returns 4 or 6 outline corners for a viewpoint outside the box, and 0 when no plane bit is set
// because the viewpoint is inside.
int OrvoOBB::GetProjectionSilhouetteVerts(const OrvoVec3& projectionOrigin, OrvoVec3 silVerts[6]) const {
    OrvoVec3 corners[8];
    ToPoints(corners);
    OrvoVec3 u = Sub(corners[0], projectionOrigin);
    OrvoVec3 w = Sub(corners[6], projectionOrigin);
    int bits = 0;
    for (int k = 0; k < 3; ++k) {
        OrvoVec3 ax = Row(m_mAxis, k);
        // Bit 2k means the viewpoint is on the low side of axis k, the next bit that it is beyond
        // the high side. Low x alone gives row 1, the corners 7, 4, 0 and 3 of the low x face.
        if (SignBit(Dot(u, ax)) == 0) bits |= 1 << (2 * k);
        if (SignBit(Dot(w, ax)) == 1) bits |= 1 << (2 * k + 1);
    }
    return CopySilhouette(corners, bits, silVerts);
}

int OrvoOBB::GetParallelProjectionSilhouetteVerts(const OrvoVec3& projectionDir, OrvoVec3 silVerts[6]) const {
    OrvoVec3 corners[8];
    ToPoints(corners);
    int bits = 0;
    for (int k = 0; k < 3; ++k) {
        float f = Dot(projectionDir, Row(m_mAxis, k));
        // Looking along the positive axis shows the low face, so the bits match those of the
        // perspective case. A direction perpendicular to an axis sets neither of its bits.
        if (f > 0.0f) bits |= 1 << (2 * k);
        if (f < 0.0f) bits |= 1 << (2 * k + 1);
    }
    return CopySilhouette(corners, bits, silVerts);
}

void OrvoOBB::FromPointTranslation(const OrvoVec3& point, const OrvoVec3& translation) {
    Clear();
    // The first call makes a point box, so the second builds a candidate frame whose first row
    // runs along the translation. A zero translation leaves the point box.
    AddPoint(point);
    AddPoint(Add(point, translation));
}

void OrvoOBB::FromBoxTranslation(const OrvoOBB& box, const OrvoVec3& translation) {
    *this = box;
    AddOBB(box.Translate(translation));
}

namespace {

const int kArcSteps = 8;

// Largest gap between an arc of the rotation and the chords between its kArcSteps + 1 samples,
// for points at most radius away from the rotation axis.
float ArcSagitta(const OrvoRotation& rotation, float radius) {
    // Half the angle of one step, in radians. For 90 degrees a step is 11.25 degrees and half is
    // 5.625, so a radius of 10 gives a margin of about 0.048.
    float half = std::fabs(rotation.GetAngle()) * OrvoMath::M_DEG2RAD / (2.0f * kArcSteps);
    if (half > OrvoMath::HALF_PI) return radius;
    return radius * (1.0f - std::cos(half));
}

// Distance of p from the line through the origin along axis.
float AxisDistance(const OrvoVec3& p, const OrvoVec3& axis) {
    float a2 = LengthSqr(axis);
    // A zero axis has no line to measure from and would otherwise divide by zero.
    if (a2 == 0.0f) return 0.0f;
    return std::sqrt(LengthSqr(Cross(p, axis)) / a2);
}

}  // namespace

void OrvoOBB::FromPointRotation(const OrvoVec3& point, const OrvoRotation& rotation) {
    // The arc of the point, sampled and widened by the arcs' bulge over the chords.
    Clear();
    for (int i = 0; i <= kArcSteps; ++i) {
        OrvoRotation part(rotation.GetAxis(), rotation.GetAngle() * float(i) / kArcSteps);
        AddPoint(part * point);
    }
    ExpandSelf(ArcSagitta(rotation, AxisDistance(point, rotation.GetAxis())));
}

void OrvoOBB::FromBoxRotation(const OrvoOBB& box, const OrvoRotation& rotation) {
    OrvoVec3 corners[8];
    box.ToPoints(corners);
    // The corner farthest from the rotation axis has the largest bulge, so its margin covers the
    // arcs of the other corners too.
    float radius = 0.0f;
    for (const OrvoVec3& c : corners) {
        float d = AxisDistance(c, rotation.GetAxis());
        if (d > radius) radius = d;
    }
    Clear();
    for (int i = 0; i <= kArcSteps; ++i) {
        OrvoRotation part(rotation.GetAxis(), rotation.GetAngle() * float(i) / kArcSteps);
        // box is read again after Clear, so it has to be a different object from this one.
        AddOBB(box.Rotate(part.ToMat3()));
    }
    ExpandSelf(ArcSagitta(rotation, radius));
}
