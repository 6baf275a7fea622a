// Bounds of a volume's projection onto a frustum, and of another frustum clipped by a box.
// Projection space: x and y run from -1 to +1 across the side planes, z is the depth.

#include <cmath>

#include "Math/OrvoAABB.h"
#include "Math/OrvoFrustum.h"
#include "Math/OrvoGeomInline.h"
#include "Math/OrvoOBB.h"
#include "Math/OrvoSphere.h"

using namespace OrvoGeom;

namespace {

inline bool Crosses(float d1, float d2) {
    // A start with value zero adds no crossing, and the divisor d1 - d2 stays nonzero for those
    // that pass.
    return d1 != 0.0f && SignBit(d1) != SignBit(d2);
}

// The four bits are the side planes. A single outside bit means no corner edge can qualify, since
// each needs one x bit and one y bit. Zero gives false, so callers have to handle it themselves.
inline bool IsSingleBit(int bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8;
}

// Box corners and the clip-plane faces (1 min-x, 2 max-x, 4 min-y, 8 max-y, 16 min-z, 32 max-z)
// each lies on.
const int kCornerFaces[8] = {0x15, 0x16, 0x1A, 0x19, 0x25, 0x26, 0x2A, 0x29};

// Clipped far corners (ring order) on the side of each side plane: +x, -x, +y, -y.
const int kCapPairs[4][2] = {{0, 3}, {1, 2}, {0, 1}, {2, 3}};

// Corner edges of a frustum: signs of x and y, and the outside bits that make them worth testing.
struct CornerEdge {
    float sx, sy;
    int bits;
};
// A negative sx pairs with the -x bit (2) and a negative sy with the -y bit (8), so the first
// entry needs both 2 and 8 set.
const CornerEdge kCornerEdges[4] = {
    {-1.0f, -1.0f, 2 | 8}, {-1.0f, 1.0f, 2 | 4}, {1.0f, -1.0f, 1 | 8}, {1.0f, 1.0f, 1 | 4}};

}  // namespace

// Side-plane values of a frustum-space point, negative beyond the plane: +x, -x, +y, -y.
static inline float SidePlaneValue(int plane, const OrvoVec3& q, float fFar, float fLeft, float fUp) {
    // The signs are the reverse of those in LocalPlaneTester, so that the sign bit serves directly
    // as an outside bit.
    switch (plane) {
        case 0:
            return fLeft * q.z - fFar * q.x;
        case 1:
            return fLeft * q.z + fFar * q.x;
        case 2:
            return fUp * q.z - fFar * q.y;
        default:
            return fUp * q.z + fFar * q.y;
    }
}

// Bit i is set when q is beyond side plane i; depth has no bit. With far 100, left and up 50 and q
// = (-60, 0, 100), plane 1 gives 5000 - 6000 < 0 and the others are positive, so the result is 2.
// A point on the axis behind the origin gets 15.
int OrvoFrustum::LocalCullBits(const OrvoVec3& q) const {
    int bits = 0;
    for (int i = 0; i < 4; ++i) bits |= SignBit(SidePlaneValue(i, q, m_fFarDistance, m_fLeft, m_fUp)) << i;
    return bits;
}

// q.z must be above zero, which the callers check. With far 100, left 50, q.z = 10 and q.x = 2.5,
// x becomes 250 / 500 = 0.5.
void OrvoFrustum::AddProjectionPoint(const OrvoVec3& q, OrvoAABB& bounds) const {
    bounds.AddPoint(
        OrvoVec3(q.x * m_fFarDistance / (q.z * m_fLeft), q.y * m_fFarDistance / (q.z * m_fUp), q.z));
}

// Adds the points where the segment passes through the side faces picked by planeMask. Segment
// ends are not added here.
void OrvoFrustum::AddLocalPlaneCrossings(const OrvoVec3& start, const OrvoVec3& end, int planeMask,
                                         OrvoAABB& bounds) const {
    const float leftScale = m_fLeft * m_fInvFarDistance;
    const float upScale = m_fUp * m_fInvFarDistance;
    OrvoVec3 dir = Sub(end, start);
    for (int i = 0; i < 4; ++i) {
        if (!(planeMask & (1 << i))) continue;
        float d1 = SidePlaneValue(i, start, m_fFarDistance, m_fLeft, m_fUp);
        float d2 = SidePlaneValue(i, end, m_fFarDistance, m_fLeft, m_fUp);
        if (!Crosses(d1, d2)) continue;
        float f = d1 / (d1 - d2);
        float z = start.z + f * dir.z;
        // The planes also extend behind the origin, where a crossing is not on a face of the
        // volume. The check also keeps the divisions by z below from failing.
        if (!(z > 0.0f)) continue;
        if (i < 2) {
            float y = start.y + f * dir.y;
            // The coordinate across the crossed plane is exactly 1 or -1 by definition, so it is
            // written as a constant and only the other one is checked and projected.
            if (std::fabs(y) <= z * upScale)
                bounds.AddPoint(OrvoVec3(i == 0 ? 1.0f : -1.0f, y * m_fFarDistance / (z * m_fUp), z));
        } else {
            float x = start.x + f * dir.x;
            if (std::fabs(x) <= z * leftScale)
                bounds.AddPoint(OrvoVec3(x * m_fFarDistance / (z * m_fLeft), i == 2 ? 1.0f : -1.0f, z));
        }
    }
}

// Handles a segment whose ends have not been classified yet: all four planes are tried, ends
// inside the side planes are added, and the outside bits are handed back for later UseCull calls
// on edges that share these ends.
void OrvoFrustum::AddLocalLineToProjectionAABBSetCull(const OrvoVec3& start, const OrvoVec3& end,
                                                      int& startCull, int& endCull, OrvoAABB& bounds) const {
    int sc = LocalCullBits(start);
    int ec = LocalCullBits(end);
    AddLocalPlaneCrossings(start, end, 15, bounds);
    if (sc == 0 && start.z > 0.0f) AddProjectionPoint(start, bounds);
    if (ec == 0 && end.z > 0.0f) AddProjectionPoint(end, bounds);
    OrvoVec3 mn = bounds.GetMin();
    // The near depth is lowered to the segment's ends even when they lie outside the side planes,
    // but not below 0.
    if (start.z < mn.z) mn.z = start.z < 0.0f ? 0.0f : start.z;
    if (end.z < mn.z) mn.z = end.z < 0.0f ? 0.0f : end.z;
    bounds.SetMin(mn);
    startCull = sc;
    endCull = ec;
}

// Counterpart for edges whose ends already went through the SetCull variant, so the ends are not
// added again. Only planes whose bits differ can be crossed: 1 and 9 leave 8, the -y plane.
void OrvoFrustum::AddLocalLineToProjectionAABBUseCull(const OrvoVec3& start, const OrvoVec3& end,
                                                      int startCull, int endCull, OrvoAABB& bounds) const {
    int clip = startCull ^ endCull;
    if (clip == 0) return;
    AddLocalPlaneCrossings(start, end, clip, bounds);
}

// Rays from this frustum's origin through its far corners, where the volume spans two or more
// side planes: the parts of those rays inside the volume project onto the frustum's corners.
void OrvoFrustum::AddCornerEdgeHits(int outside, const OrvoFrustum* rayFrustum, const OrvoVec3& rayOrigin,
                                    const OrvoMat3& rayAxis, const OrvoOBB* clipBox,
                                    const OrvoVec3& boxOrigin, const OrvoMat3& boxAxis,
                                    OrvoAABB& bounds) const {
    for (int c = 0; c < 4; ++c) {
        const CornerEdge& edge = kCornerEdges[c];
        // The corner ray can matter only if the volume reaches beyond both side planes that meet
        // at that corner.
        if ((outside & edge.bits) != edge.bits) continue;
        float s1, s2;
        if (rayFrustum) {
            // The axis rows come scaled by left, up and far, so their signed sum is the vector
            // from the origin to a far corner, and scale 1 on this ray is the far distance.
            OrvoVec3 dir = Madd(Madd(Row(rayAxis, 2), Row(rayAxis, 0), edge.sx), Row(rayAxis, 1), edge.sy);
            rayFrustum->LocalRayIntersection(rayOrigin, dir, s1, s2);
            // This drops misses, where s1 > s2, and hits behind the origin.
            if (!(s1 <= s2 && s1 >= 0.0f)) continue;
            if (clipBox) {
                OrvoVec3 bdir =
                    Madd(Madd(Row(boxAxis, 2), Row(boxAxis, 0), edge.sx), Row(boxAxis, 1), edge.sy);
                float t1, t2;
                OrvoAABB b(Neg(clipBox->GetExtents()), clipBox->GetExtents());
                AABBRayIntersection(b, boxOrigin, bdir, t1, t2);
                // The box acts only as a filter here: its interval on the ray must overlap that of
                // the frustum, but the depths added stay s1 and s2 of the frustum.
                if (!(t1 <= t2 && t2 > s1 && t1 < s2)) continue;
            }
        } else {
            // Without rayFrustum the box is the volume itself, so clipBox must not be null.
            OrvoVec3 bdir = Madd(Madd(Row(boxAxis, 2), Row(boxAxis, 0), edge.sx), Row(boxAxis, 1), edge.sy);
            OrvoAABB b(Neg(clipBox->GetExtents()), clipBox->GetExtents());
            AABBRayIntersection(b, boxOrigin, bdir, s1, s2);
            if (!(s1 <= s2 && s1 >= 0.0f)) continue;
        }
        // A scale of 0.25 with far 100 is a depth of 25.
        bounds.AddPoint(OrvoVec3(edge.sx, edge.sy, s1 * m_fFarDistance));
        bounds.AddPoint(OrvoVec3(edge.sx, edge.sy, s2 * m_fFarDistance));
    }
}

namespace {
// Rows of a frustum's axis in another frame, scaled by far, left and up (row 2, 0, 1).
OrvoMat3 ScaledRowsIn(const OrvoMat3& frame, const OrvoMat3& axis, float fLeft, float fUp, float fFar) {
    // MatVec with the frame's rows gives coordinates in that frame; the scaling lets
    // AddCornerEdgeHits build a far corner from plain signed sums.
    OrvoMat3 m;
    SetRow(m, 0, Scale(MatVec(frame, Row(axis, 0)), fLeft));
    SetRow(m, 1, Scale(MatVec(frame, Row(axis, 1)), fUp));
    SetRow(m, 2, Scale(MatVec(frame, Row(axis, 2)), fFar));
    return m;
}

// Used when the volume may cover the full width and height, so that only the depth is narrowed.
void SetDepthBounds(OrvoAABB& bounds, float zMin, float zMax) {
    bounds = OrvoAABB(OrvoVec3(-1.0f, -1.0f, zMin), OrvoVec3(1.0f, 1.0f, zMax));
}
}  // namespace

// An origin inside the box is handled first, because the box then surrounds the viewpoint and can
// cover every direction. Otherwise the corners, edges and finally the corner rays are added to the
// bounds. On a false result bounds may already have been changed and should not be used.
bool OrvoFrustum::ProjectionAABB(const OrvoOBB& box, OrvoAABB& bounds) const {
    const OrvoVec3& e = box.GetExtents();
    const OrvoMat3& bax = box.GetAxis();
    OrvoVec3 originInBox = MatVec(bax, Sub(m_vOrigin, box.GetCenter()));
    if (std::fabs(originInBox.x) <= e.x && std::fabs(originInBox.y) <= e.y &&
        std::fabs(originInBox.z) <= e.z) {
        float base = Dot(m_vOrigin, Row(m_mAxis, 2));
        float bMin, bMax;
        box.AxisProjection(Row(m_mAxis, 2), bMin, bMax);
        // Subtracting the origin's own projection turns positions along the view axis into depths.
        // The lower one can be negative, as the box extends around the origin.
        SetDepthBounds(bounds, bMin - base, bMax - base);
        return true;
    }
    bounds.Clear();
    OrvoMat3 R;
    for (int i = 0; i < 3; ++i) SetRow(R, i, ToLocalDir(Row(bax, i)));
    OrvoVec3 corners[8];
    BoxCornerPoints(ToLocalPoint(box.GetCenter()), e, R, corners);

    int cull[8];
    int culled = 15, outside = 0;
    for (int i = 0; i < 4; ++i) {
        // The edges from i to 4 + i touch each of the eight corners once, so after this loop all
        // cull codes are known and the remaining edges can reuse them.
        AddLocalLineToProjectionAABBSetCull(corners[i], corners[4 + i], cull[i], cull[4 + i], bounds);
        culled &= cull[i] & cull[4 + i];
        outside |= cull[i] | cull[4 + i];
    }
    // A bit left in culled means that all corners lie beyond the same side plane.
    if (culled != 0) return false;
    // With all corners inside the side planes, their projections already bound the convex box, so
    // no edge can add anything.
    if (outside == 0) return true;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) & 3;
        AddLocalLineToProjectionAABBUseCull(corners[i], corners[j], cull[i], cull[j], bounds);
        AddLocalLineToProjectionAABBUseCull(corners[4 + i], corners[4 + j], cull[4 + i], cull[4 + j], bounds);
    }
    // If the box sticks out past an x and a y plane, a corner of the projection can be covered
    // although no box corner or edge crossing lands there.
    if (!IsSingleBit(outside)) {
        OrvoMat3 rays = ScaledRowsIn(bax, m_mAxis, m_fLeft, m_fUp, m_fFarDistance);
        AddCornerEdgeHits(outside, nullptr, originInBox, rays, &box, originInBox, rays, bounds);
    }
    return true;
}

bool OrvoFrustum::ProjectionAABB(const OrvoAABB& box, OrvoAABB& bounds) const {
    return ProjectionAABB(OrvoOBB(box), bounds);
}

bool OrvoFrustum::ProjectionAABB(const OrvoSphere& sphere, OrvoAABB& bounds) const {
    bounds.Clear();
    OrvoVec3 c = ToLocalPoint(sphere.GetOrigin());
    float r = sphere.GetRadius();
    float f2 = m_fFarDistance * m_fFarDistance;
    float d = m_fFarDistance * std::fabs(c.x) - m_fLeft * c.z;
    // The side plane test is the one from CullSphere, without the near and far checks.
    if (d > 0.0f && d * d > r * r * (f2 + m_fLeft * m_fLeft)) return false;
    d = m_fFarDistance * std::fabs(c.y) - m_fUp * c.z;
    if (d > 0.0f && d * d > r * r * (f2 + m_fUp * m_fUp)) return false;
    // A sphere that passes gets the full width and height and the whole depth range, which is a
    // loose bound and not a fitted one.
    SetDepthBounds(bounds, 0.0f, m_fFarDistance);
    return true;
}

bool OrvoFrustum::ProjectionAABB(const OrvoFrustum& frustum, OrvoAABB& bounds) const {
    // CullPoint keeps border points, so an origin on the surface of the other frustum takes this
    // path too.
    if (!frustum.CullPoint(m_vOrigin)) {
        float base = Dot(m_vOrigin, Row(m_mAxis, 2));
        float fMin, fMax;
        frustum.AxisProjection(Row(m_mAxis, 2), fMin, fMax);
        SetDepthBounds(bounds, fMin - base, fMax - base);
        return true;
    }
    bounds.Clear();
    // The frustum is taken into this one's space, and its points are used in ring order without a
    // swap.
    OrvoFrustum L = LocalCopy(frustum);
    OrvoVec3 points[8];
    L.ToPoints(points);
    int cull[8];
    int culled = 15, outside = 0;
    for (int i = 0; i < 4; ++i) {
        AddLocalLineToProjectionAABBSetCull(points[i], points[4 + i], cull[i], cull[4 + i], bounds);
        culled &= cull[i] & cull[4 + i];
        outside |= cull[i] | cull[4 + i];
    }
    if (culled != 0) return false;
    if (outside == 0) return true;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) & 3;
        // At a near distance of zero the near points coincide and have no edges between them.
        if (L.m_fNearDistance > 0.0f)
            AddLocalLineToProjectionAABBUseCull(points[i], points[j], cull[i], cull[j], bounds);
        AddLocalLineToProjectionAABBUseCull(points[4 + i], points[4 + j], cull[4 + i], cull[4 + j], bounds);
    }
    if (!IsSingleBit(outside)) {
        OrvoVec3 o = frustum.ToLocalPoint(m_vOrigin);
        OrvoMat3 rays = ScaledRowsIn(frustum.m_mAxis, m_mAxis, m_fLeft, m_fUp, m_fFarDistance);
        AddCornerEdgeHits(outside, &frustum, o, rays, nullptr, o, rays, bounds);
    }
    return true;
}

// For each corner vector, finds the fraction of its length at which it leaves the box and the face
// it leaves through. Corners run in ring order: (+x, +y), (-x, +y), (-x, -y), (+x, -y). Fractions
// can exceed 1 when the box reaches past the far plane.
void OrvoFrustum::ClipFrustumToOBB(const OrvoOBB& box, float clipFractions[4], int clipPlanes[4]) const {
    const OrvoMat3& bax = box.GetAxis();
    const OrvoVec3& e = box.GetExtents();
    OrvoVec3 o = MatVec(bax, Sub(m_vOrigin, box.GetCenter()));
    OrvoVec3 s2 = Scale(MatVec(bax, Row(m_mAxis, 2)), m_fFarDistance);
    OrvoVec3 s0 = Scale(MatVec(bax, Row(m_mAxis, 0)), m_fLeft);
    OrvoVec3 s1 = Scale(MatVec(bax, Row(m_mAxis, 1)), m_fUp);
    OrvoVec3 c[4] = {Add(Add(s2, s0), s1), Add(Sub(s2, s0), s1), Sub(Sub(s2, s0), s1), Sub(Add(s2, s0), s1)};
    // The smallest fraction allowed keeps a clipped far corner one unit beyond the near distance,
    // so the clipped volume does not collapse or turn over.
    float minFraction = (m_fNearDistance + 1.0f) * m_fInvFarDistance;
    for (int i = 0; i < 4; ++i) {
        for (int a = 0; a < 3; ++a) {
            // A vector heading in the positive direction can leave only through the max face of
            // that axis, otherwise through the min face.
            int side = SignBit(c[i][a]) == 0 ? 1 : 0;
            float face = side ? e[a] : -e[a];
            // A corner vector parallel to a pair of faces never leaves the box through them.
            float f = c[i][a] != 0.0f ? (face - o[a]) / c[i][a] : OrvoMath::ORVO_INFINITY;
            // Gives the bit used in kCornerFaces: axis 1 with side 1 is (1 << 2) << 1 = 8, the
            // max-y face.
            int plane = (1 << (2 * a)) << side;
            // The first axis sets both outputs whatever they held before, so callers need not
            // initialise them.
            if (a == 0 || f < clipFractions[i]) {
                clipFractions[i] = f;
                clipPlanes[i] = plane;
            }
        }
        if (clipFractions[i] < minFraction) clipFractions[i] = minFraction;
    }
}

// The cut is worked out on localPoints, which are in this frustum's space, and applied to points,
// the same corners in another space; a fraction along a line is equal in both. Only side planes
// cut, not near or far. startClip and endClip name the plane of each cut, or -1 for an end that
// was kept. On false, start and end are not written.
bool OrvoFrustum::ClipLine(const OrvoVec3 localPoints[8], const OrvoVec3 points[8], int startIndex,
                           int endIndex, OrvoVec3& start, OrvoVec3& end, int& startClip, int& endClip) const {
    const float leftScale = m_fLeft * m_fInvFarDistance;
    const float upScale = m_fUp * m_fInvFarDistance;
    const OrvoVec3& ls = localPoints[startIndex];
    const OrvoVec3& le = localPoints[endIndex];
    OrvoVec3 dir = Sub(le, ls);
    startClip = endClip = -1;
    float scale1 = OrvoMath::ORVO_INFINITY, scale2 = -OrvoMath::ORVO_INFINITY;
    int startCull = 0, endCull = 0;
    for (int i = 0; i < 4; ++i) {
        float d1 = SidePlaneValue(i, ls, m_fFarDistance, m_fLeft, m_fUp);
        float d2 = SidePlaneValue(i, le, m_fFarDistance, m_fLeft, m_fUp);
        startCull |= SignBit(d1) << i;
        endCull |= SignBit(d2) << i;
        if (!Crosses(d1, d2)) continue;
        float f = d1 / (d1 - d2);
        float z = ls.z + f * dir.z;
        if (!(z >= 0.0f)) continue;
        bool onFace =
            i < 2 ? std::fabs(ls.y + f * dir.y) <= z * upScale : std::fabs(ls.x + f * dir.x) <= z * leftScale;
        if (!onFace) continue;
        if (f < scale1) {
            scale1 = f;
            startClip = i;
        }
        if (f > scale2) {
            scale2 = f;
            endClip = i;
        }
    }
    const OrvoVec3& ps = points[startIndex];
    const OrvoVec3& pe = points[endIndex];
    if (startCull == 0 && endCull == 0) {
        start = ps;
        end = pe;
        return true;
    }
    // This holds as soon as one crossing was found; a single one gives equal scales, and the end
    // that is inside is kept below.
    if (scale1 <= scale2) {
        OrvoVec3 d = Sub(pe, ps);
        if (startCull == 0) {
            start = ps;
            startClip = -1;
        } else {
            // With crossings at 0.3 and 0.8 and both ends outside, start moves to 0.3 and end to
            // 0.8 of the line.
            start = Madd(ps, d, scale1);
        }
        if (endCull == 0) {
            end = pe;
            endClip = -1;
        } else {
            end = Madd(ps, d, scale2);
        }
        return true;
    }
    return false;
}

// A cut point lies on a side plane of the clipped frustum, as do two of its clipped far corners.
// Joining them adds the outline of the cut surface along that side. An end that was not cut has no
// such lines.
bool OrvoFrustum::AddLocalCapsToProjectionAABB(const OrvoVec3 endPoints[4], const int endPointCull[4],
                                               const OrvoVec3& point, int pointCull, int pointClip,
                                               OrvoAABB& bounds) const {
    if (pointClip < 0) return false;
    int a = kCapPairs[pointClip][0], b = kCapPairs[pointClip][1];
    AddLocalLineToProjectionAABBUseCull(endPoints[a], point, endPointCull[a], pointCull, bounds);
    AddLocalLineToProjectionAABBUseCull(endPoints[b], point, endPointCull[b], pointCull, bounds);
    return true;
}

bool OrvoFrustum::ClippedProjectionAABB(const OrvoFrustum& frustum, const OrvoOBB& clipBox,
                                        OrvoAABB& bounds) const {
    const OrvoFrustum& f = frustum;
    if (!f.CullPoint(m_vOrigin)) {
        float base = Dot(m_vOrigin, Row(m_mAxis, 2));
        float bMin, bMax, fMin, fMax;
        clipBox.AxisProjection(Row(m_mAxis, 2), bMin, bMax);
        f.AxisProjection(Row(m_mAxis, 2), fMin, fMax);
        // The depth range is the overlap of both volumes: the larger minimum and the smaller
        // maximum.
        SetDepthBounds(bounds, (bMin > fMin ? bMin : fMin) - base, (bMax < fMax ? bMax : fMax) - base);
        return true;
    }
    bounds.Clear();
    float fractions[4];
    int clipPlanes[4];
    f.ClipFrustumToOBB(clipBox, fractions, clipPlanes);
    int usedClipPlanes = clipPlanes[0] | clipPlanes[1] | clipPlanes[2] | clipPlanes[3];

    OrvoFrustum L = LocalCopy(f);
    OrvoVec3 clipPoints[8];
    // The far points now sit where the box cuts the corner vectors, so the volume worked on below
    // is the frustum shortened by the box.
    L.ToClippedPoints(fractions, clipPoints);
    int clipCull[8];
    for (int i = 0; i < 4; ++i)
        AddLocalLineToProjectionAABBSetCull(clipPoints[i], clipPoints[4 + i], clipCull[i], clipCull[4 + i],
                                            bounds);
    int outside = 0;
    for (int i = 0; i < 8; ++i) outside |= clipCull[i];
    // A bit is left only if all four points of that end are beyond the same side plane; the edges
    // of such an end cannot touch this frustum's volume and are skipped.
    int nearCull = clipCull[0] & clipCull[1] & clipCull[2] & clipCull[3];
    int farCull = clipCull[4] & clipCull[5] & clipCull[6] & clipCull[7];

    if (outside != 0) {
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) & 3;
            if (nearCull == 0 && L.m_fNearDistance > 0.0f)
                AddLocalLineToProjectionAABBUseCull(clipPoints[i], clipPoints[j], clipCull[i], clipCull[j],
                                                    bounds);
            if (farCull == 0)
                AddLocalLineToProjectionAABBUseCull(clipPoints[4 + i], clipPoints[4 + j], clipCull[4 + i],
                                                    clipCull[4 + j], bounds);
        }
    }

    bool allSamePlane =
        clipPlanes[0] == clipPlanes[1] && clipPlanes[1] == clipPlanes[2] && clipPlanes[2] == clipPlanes[3];
    // When all four corner vectors leave through one box face, the cut is a flat quad whose
    // corners are already in clipPoints, so box edges add nothing to it.
    bool skipBoxEdges = (farCull != 0 && (nearCull & farCull) == 0) || allSamePlane;
    if (!skipBoxEdges) {
        const OrvoMat3& bax = clipBox.GetAxis();
        // The box is needed in two spaces: R1 places it in the clipped frustum's space for
        // cutting, R2 in this frustum's space for projecting.
        OrvoMat3 R1, R2;
        for (int i = 0; i < 3; ++i) {
            SetRow(R1, i, f.ToLocalDir(Row(bax, i)));
            SetRow(R2, i, ToLocalDir(Row(bax, i)));
        }
        OrvoVec3 localPoints1[8], localPoints2[8];
        BoxCornerPoints(f.ToLocalPoint(clipBox.GetCenter()), clipBox.GetExtents(), R1, localPoints1);
        BoxCornerPoints(ToLocalPoint(clipBox.GetCenter()), clipBox.GetExtents(), R2, localPoints2);

        const float fLeftScale = f.m_fLeft * f.m_fInvFarDistance;
        const float fUpScale = f.m_fUp * f.m_fInvFarDistance;
        int boxCull[8];
        for (int k = 0; k < 8; ++k) {
            const OrvoVec3& q = localPoints1[k];
            // A corner on none of the faces that did the cutting, or at or behind the clipped
            // frustum's origin, is marked outside all side planes. Its edges are still tried when
            // their other end has no outside bits.
            if ((kCornerFaces[k] & usedClipPlanes) == 0 || q.z <= 0.0f) {
                boxCull[k] = 15;
                continue;
            }
            boxCull[k] = 0;
            if (std::fabs(q.x) > q.z * fLeftScale) boxCull[k] |= 1 << SignBit(q.x);
            if (std::fabs(q.y) > q.z * fUpScale) boxCull[k] |= 4 << SignBit(q.y);
        }
        int edges[12][2];
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) & 3;
            // The first four edges join the min-z to the max-z corners, the next four go round the
            // min-z face and the last four round the max-z face.
            edges[i][0] = i, edges[i][1] = 4 + i;
            edges[4 + i][0] = i, edges[4 + i][1] = j;
            edges[8 + i][0] = 4 + i, edges[8 + i][1] = 4 + j;
        }
        for (int n = 0; n < 12; ++n) {
            int k1 = edges[n][0], k2 = edges[n][1];
            if (boxCull[k1] & boxCull[k2]) continue;
            OrvoVec3 start, end;
            int startClip, endClip;
            if (!f.ClipLine(localPoints1, localPoints2, k1, k2, start, end, startClip, endClip)) continue;
            int pc0, pc1;
            AddLocalLineToProjectionAABBSetCull(start, end, pc0, pc1, bounds);
            // The clipped far corners start at index 4 of the point and cull arrays, in the ring
            // order that kCapPairs assumes.
            AddLocalCapsToProjectionAABB(clipPoints + 4, clipCull + 4, start, pc0, startClip, bounds);
            AddLocalCapsToProjectionAABB(clipPoints + 4, clipCull + 4, end, pc1, endClip, bounds);
            // Cut box edges can reach past side planes that the clipped points did not, so their
            // bits must be gathered before the corner ray test.
            outside |= pc0 | pc1;
        }
    }

    // Unlike the plain projections, this path has not returned early for zero, which IsSingleBit
    // does not catch.
    if (!IsSingleBit(outside) && outside != 0) {
        OrvoVec3 o1 = f.ToLocalPoint(m_vOrigin);
        OrvoMat3 rays1 = ScaledRowsIn(f.m_mAxis, m_mAxis, m_fLeft, m_fUp, m_fFarDistance);
        OrvoVec3 o2 = MatVec(clipBox.GetAxis(), Sub(m_vOrigin, clipBox.GetCenter()));
        OrvoMat3 rays2 = ScaledRowsIn(clipBox.GetAxis(), m_mAxis, m_fLeft, m_fUp, m_fFarDistance);
        AddCornerEdgeHits(outside, &f, o1, rays1, &clipBox, o2, rays2, bounds);
    }
    return true;
}
