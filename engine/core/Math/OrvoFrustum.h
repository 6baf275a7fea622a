/*
 * Declares a view frustum that can be placed, sized, fitted to volumes, turned into corners or
 * planes, and tested against other shapes. Its whole state is an origin, three axis rows and a few
 * distances; corners and planes are computed on request, so nothing derived goes stale except the
 * inverse far distance. Give it a size before using anything that divides by the far distance,
 * then check IsValid after changing near or far separately. The const transforms return a changed
 * copy, while the Self forms change the object and return it for chaining.
 */
#pragma once

#include "Common/OrvoExport.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoVector.h"

// These types appear only in parameter lists here, so code that creates or inspects one must
// include its own header.
class OrvoAABB;
class OrvoMat4;
class OrvoOBB;
class OrvoPlane;
class OrvoSphere;

// View volume: a four-sided pyramid from the origin looking along axis row 2, cut at the near
// and far distances. At depth z the cross section is |x| <= left * z / far, |y| <= up * z / far.
class ORVO_EXPORT OrvoFrustum {
public:
    OrvoFrustum();

    void SetOrigin(const OrvoVec3& origin) { m_vOrigin = origin; }
    const OrvoVec3& GetOrigin() const { return m_vOrigin; }
    // The rows must be unit length and mutually perpendicular: conversion to frustum space takes
    // dot products with them instead of inverting the matrix.
    void SetAxis(const OrvoMat3& axis) { m_mAxis = axis; }
    const OrvoMat3& GetAxis() const { return m_mAxis; }
    void SetSize(float dNear, float dFar, float dLeft, float dUp);
    void SetPyramid(float dNear, float dFar);
    // Left and up are measured at the far plane, so moving the near plane needs no rescaling.
    void MoveNearDistance(float dNear) { m_fNearDistance = dNear; }
    void MoveFarDistance(float dFar);

    float GetNearDistance() const { return m_fNearDistance; }
    float GetFarDistance() const { return m_fFarDistance; }
    float GetLeft() const { return m_fLeft; }
    float GetUp() const { return m_fUp; }
    float GetInvFarDistance() const { return m_fInvFarDistance; }
    // Checks only the order of the two distances, not the sizes or the axis.
    bool IsValid() const { return m_fFarDistance > m_fNearDistance; }
    OrvoVec3 GetCenter() const;

    OrvoFrustum Translate(const OrvoVec3& t) const;
    OrvoFrustum& TranslateSelf(const OrvoVec3& t);
    OrvoFrustum Rotate(const OrvoMat3& m) const;
    OrvoFrustum& RotateSelf(const OrvoMat3& m);
    // Pushes the far plane out by d and the apex back by d while keeping the opening angles.
    OrvoFrustum Expand(float d) const;
    OrvoFrustum& ExpandSelf(float d);

    // Written in the order near, far, +y, -x, -y, +x, with normals pointing outwards.
    void ToPlanes(OrvoPlane planes[6]) const;
    // Near corners fill 0 to 3 and far corners 4 to 7. Both go round as (+,+), (-,+), (-,-), (+,-)
    // in x and y, so corner i and corner i + 4 share an edge.
    void ToPoints(OrvoVec3 points[8]) const;
    // Range of the dot product with dir over the frustum. dir need not be unit length, but the
    // range scales with it.
    void AxisProjection(const OrvoVec3& dir, float& min, float& max) const;
    // Component i of the bounds is the range along row i of ax, so the box is expressed in the
    // space of ax.
    void AxisProjection(const OrvoMat3& ax, OrvoAABB& bounds) const;
    // Positive when the frustum is wholly in front, negative when wholly behind, and zero when the
    // plane touches or cuts it.
    float PlaneDistance(const OrvoPlane& plane) const;
    int PlaneSide(const OrvoPlane& plane, float epsilon = 0.0f) const;

    // The Constrain functions set the far distance to the volume's furthest depth, whether that
    // shortens or lengthens the frustum. They return false if that depth is not beyond the near
    // distance, leaving far at near + 1.
    bool ConstrainToAABB(const OrvoAABB& box);
    bool ConstrainToOBB(const OrvoOBB& box);
    bool ConstrainToSphere(const OrvoSphere& sphere);
    bool ConstrainToFrustum(const OrvoFrustum& frustum);

    // Fits a frustum with its apex at projectionOrigin around the volume, taking near from the
    // volume and far from dFar. On false the frustum is invalid, and its other members may be
    // partly updated, so don't reuse the earlier placement.
    bool FromProjection(const OrvoAABB& box, const OrvoVec3& projectionOrigin, float dFar);
    bool FromProjection(const OrvoOBB& box, const OrvoVec3& projectionOrigin, float dFar);
    bool FromProjection(const OrvoSphere& sphere, const OrvoVec3& projectionOrigin, float dFar);

    // Culling: true means certainly outside, false means possibly visible.
    bool CullPoint(const OrvoVec3& p) const;
    // Exact opposite of CullPoint, so points on the boundary follow that test.
    bool ContainsPoint(const OrvoVec3& p) const { return !CullPoint(p); }
    bool CullAABB(const OrvoAABB& box) const;
    // CullAABB of the box as FromTransformedAABB carries it through m, in one step.
    bool CullTransformedAABB(const OrvoAABB& box, const OrvoMat4& m) const;
    bool CullOBB(const OrvoOBB& box) const;
    bool CullSphere(const OrvoSphere& sphere) const;
    bool CullFrustum(const OrvoFrustum& frustum) const;

    bool IntersectsAABB(const OrvoAABB& box) const;
    bool IntersectsOBB(const OrvoOBB& box) const;
    bool IntersectsSphere(const OrvoSphere& sphere) const;
    bool IntersectsFrustum(const OrvoFrustum& frustum) const;
    bool LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const;
    bool RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale1, float& scale2) const;

    // Bounds of a volume's projection: x and y from -1 to +1 across the side planes, z the depth.
    bool ProjectionAABB(const OrvoAABB& box, OrvoAABB& bounds) const;
    bool ProjectionAABB(const OrvoOBB& box, OrvoAABB& bounds) const;
    bool ProjectionAABB(const OrvoSphere& sphere, OrvoAABB& bounds) const;
    bool ProjectionAABB(const OrvoFrustum& frustum, OrvoAABB& bounds) const;
    bool ClippedProjectionAABB(const OrvoFrustum& frustum, const OrvoOBB& clipBox, OrvoAABB& bounds) const;

    // Frustum-space coordinates of a world point and of a world direction.
    OrvoVec3 ToLocalPoint(const OrvoVec3& p) const;
    OrvoVec3 ToLocalDir(const OrvoVec3& d) const;

private:
    // The culling test of an axis-aligned box given by its corners.
    bool cullBox(const OrvoVec3& mn, const OrvoVec3& mx) const;
    // Expresses g in this frustum's space, with its sizes unchanged.
    OrvoFrustum LocalCopy(const OrvoFrustum& g) const;
    void ToClippedPoints(const float fractions[4], OrvoVec3 points[8]) const;
    void ToIndexPoints(OrvoVec3 points[8]) const;
    // Uses a different corner order from ToPoints: (-,-), (-,+), (+,-), (+,+). The axis projection
    // builds corner numbers from sign bits and depends on it, so the two arrays are not
    // interchangeable.
    void ToIndexPointsAndCornerVecs(OrvoVec3 points[8], OrvoVec3 cornerVecs[4]) const;
    void AxisProjection(const OrvoVec3 points[8], const OrvoVec3 cornerVecs[4], const OrvoVec3& dir,
                        float& min, float& max) const;
    // Extents are half sizes along the rows of axis. Corners go round each z face, starting at
    // (-,-).
    static void BoxCornerPoints(const OrvoVec3& center, const OrvoVec3& extents, const OrvoMat3& axis,
                                OrvoVec3 points[8]);

    bool CullLocalBox(const OrvoVec3& localOrigin, const OrvoVec3& extents, const OrvoMat3& localAxis) const;
    bool CullLocalFrustum(const OrvoFrustum& localFrustum, const OrvoVec3 points[8],
                          const OrvoVec3 cornerVecs[4]) const;
    bool AABBCullLocalFrustum(const OrvoAABB& bounds, const OrvoFrustum& localFrustum,
                              const OrvoVec3 points[8], const OrvoVec3 cornerVecs[4]) const;
    bool LocalLineIntersection(const OrvoVec3& start, const OrvoVec3& end) const;
    bool LocalRayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale1, float& scale2) const;
    bool AABBRayIntersection(const OrvoAABB& bounds, const OrvoVec3& start, const OrvoVec3& dir,
                             float& scale1, float& scale2) const;
    bool LocalFrustumIntersectsAABB(const OrvoVec3 points[8], const OrvoAABB& bounds) const;
    bool LocalFrustumIntersectsFrustum(const OrvoVec3 points[8], bool testFirstSide) const;

    int LocalCullBits(const OrvoVec3& q) const;
    void AddLocalLineToProjectionAABBSetCull(const OrvoVec3& start, const OrvoVec3& end, int& startCull,
                                             int& endCull, OrvoAABB& bounds) const;
    void AddLocalLineToProjectionAABBUseCull(const OrvoVec3& start, const OrvoVec3& end, int startCull,
                                             int endCull, OrvoAABB& bounds) const;
    void AddLocalPlaneCrossings(const OrvoVec3& start, const OrvoVec3& end, int planeMask,
                                OrvoAABB& bounds) const;
    void AddProjectionPoint(const OrvoVec3& q, OrvoAABB& bounds) const;
    void AddCornerEdgeHits(int outside, const OrvoFrustum* rayFrustum, const OrvoVec3& rayOrigin,
                           const OrvoMat3& rayAxis, const OrvoOBB* clipBox, const OrvoVec3& boxOrigin,
                           const OrvoMat3& boxAxis, OrvoAABB& bounds) const;
    void ClipFrustumToOBB(const OrvoOBB& box, float clipFractions[4], int clipPlanes[4]) const;
    bool ClipLine(const OrvoVec3 localPoints[8], const OrvoVec3 points[8], int startIndex, int endIndex,
                  OrvoVec3& start, OrvoVec3& end, int& startClip, int& endClip) const;
    bool AddLocalCapsToProjectionAABB(const OrvoVec3 endPoints[4], const int endPointCull[4],
                                      const OrvoVec3& point, int pointCull, int pointClip,
                                      OrvoAABB& bounds) const;

    // Apex of the pyramid, not the centre of the near plane.
    OrvoVec3 m_vOrigin;
    OrvoMat3 m_mAxis;
    // Near and far are both measured from the origin along axis row 2.
    float m_fNearDistance;
    float m_fFarDistance;
    // Half width and half height at the far plane, so they must be rescaled whenever far moves if
    // the opening angles are to stay the same.
    float m_fLeft;
    float m_fUp;
    // Cached 1 / m_fFarDistance, or zero while the frustum is empty. Update it with every change
    // of the far distance, or the near corners will be scaled wrongly.
    float m_fInvFarDistance;
};
