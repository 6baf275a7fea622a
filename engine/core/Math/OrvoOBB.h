/*
 * Declares the oriented box, whose operators are thin wrappers: copying forms duplicate the box
 * and call the matching in-place method, which does the work. A box that is to be grown starts
 * from Clear, since AddPoint and AddOBB take a cleared box as empty and replace it with their
 * argument. A separate plain struct holds collision data with the same three parts.
 */
#pragma once

#include "Common/OrvoExport.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoVector.h"

class OrvoPlane;
class OrvoSphere;
class OrvoRotation;

// Oriented bounding box: centre, half sizes along the axis rows, orthonormal axis rows.
// Cleared means extents.x < 0.
class ORVO_EXPORT OrvoOBB {
public:
    static const OrvoOBB ZERO;

    // Assigns nothing in its body, so call Clear before growing such a box with AddPoint or
    // AddOBB. The From methods set the whole state themselves.
    OrvoOBB() {}
    OrvoOBB(const OrvoVec3& center, const OrvoVec3& extents, const OrvoMat3& axis)
        : m_vCenter(center), m_vExtents(extents), m_mAxis(axis) {}
    // Explicit, so that a vector passed where a box is expected, as in AddOBB, does not silently
    // become a point box.
    explicit OrvoOBB(const OrvoVec3& point);
    explicit OrvoOBB(const OrvoAABB& box);
    OrvoOBB(const OrvoAABB& box, const OrvoVec3& origin, const OrvoMat3& axis);

    void Clear();
    void Zero();
    // Tests x alone, so code that sets extents by hand must not leave x negative unless the box is
    // meant to be empty.
    bool IsCleared() const { return m_vExtents.x < 0.0f; }

    const OrvoVec3& GetCenter() const { return m_vCenter; }
    const OrvoVec3& GetExtents() const { return m_vExtents; }
    const OrvoMat3& GetAxis() const { return m_mAxis; }
    void SetCenter(const OrvoVec3& v) { m_vCenter = v; }
    void SetExtents(const OrvoVec3& v) { m_vExtents = v; }
    // Stored unchecked. The rows have to be orthonormal, because the queries use plain dot
    // products with them as distances.
    void SetAxis(const OrvoMat3& m) { m_mAxis = m; }

    bool Compare(const OrvoOBB& b) const;
    bool Compare(const OrvoOBB& b, float epsilon) const;
    // Exact comparison without tolerance; use Compare with an epsilon for boxes that come from
    // separate calculations.
    bool operator==(const OrvoOBB& b) const { return Compare(b); }
    bool operator!=(const OrvoOBB& b) const { return !Compare(b); }

    bool AddPoint(const OrvoVec3& p);
    bool AddOBB(const OrvoOBB& b);
    // Drops the result of AddOBB; call that method directly to learn whether the box changed.
    OrvoOBB& operator+=(const OrvoOBB& b) {
        AddOBB(b);
        return *this;
    }
    OrvoOBB operator+(const OrvoOBB& b) const {
        OrvoOBB r = *this;
        r.AddOBB(b);
        return r;
    }
    OrvoOBB& operator-=(const OrvoOBB& b);
    // Does not undo operator+, which encloses both boxes: this one subtracts half sizes and
    // ignores the centre and axes of b.
    OrvoOBB operator-(const OrvoOBB& b) const {
        OrvoOBB r = *this;
        return r -= b;
    }
    OrvoOBB Expand(float d) const {
        OrvoOBB r = *this;
        return r.ExpandSelf(d);
    }
    OrvoOBB& ExpandSelf(float d);
    OrvoOBB Translate(const OrvoVec3& t) const {
        OrvoOBB r = *this;
        return r.TranslateSelf(t);
    }
    OrvoOBB& TranslateSelf(const OrvoVec3& t);
    // With a vector, + moves the box, while with another box it merges the two.
    OrvoOBB operator+(const OrvoVec3& t) const { return Translate(t); }
    OrvoOBB& operator+=(const OrvoVec3& t) { return TranslateSelf(t); }
    OrvoOBB Rotate(const OrvoMat3& m) const {
        OrvoOBB r = *this;
        return r.RotateSelf(m);
    }
    OrvoOBB& RotateSelf(const OrvoMat3& m);
    OrvoOBB operator*(const OrvoMat3& m) const { return Rotate(m); }
    OrvoOBB& operator*=(const OrvoMat3& m) { return RotateSelf(m); }

    float GetVolume() const;
    OrvoSphere ToSphere() const;
    bool ContainsPoint(const OrvoVec3& p) const;
    void AxisProjection(const OrvoVec3& dir, float& min, float& max) const;
    void AxisProjection(const OrvoMat3& ax, OrvoAABB& bounds) const;
    float PlaneDistance(const OrvoPlane& plane) const;
    int PlaneSide(const OrvoPlane& plane, float epsilon = 0.0f) const;
    bool IntersectsOBB(const OrvoOBB& b) const;
    bool LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const;
    bool RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale1, float& scale2) const;
    void ToPoints(OrvoVec3 points[8]) const;
    // silVerts needs room for six corners; the return value tells how many were written.
    int GetProjectionSilhouetteVerts(const OrvoVec3& projectionOrigin, OrvoVec3 silVerts[6]) const;
    int GetParallelProjectionSilhouetteVerts(const OrvoVec3& projectionDir, OrvoVec3 silVerts[6]) const;

    // Box around a point moving along translation (a segment box).
    void FromPointTranslation(const OrvoVec3& point, const OrvoVec3& translation);
    // Box around a box moving along translation.
    void FromBoxTranslation(const OrvoOBB& box, const OrvoVec3& translation);
    // Boxes around a point or box turning by rotation about the origin (the whole arc).
    void FromPointRotation(const OrvoVec3& point, const OrvoRotation& rotation);
    void FromBoxRotation(const OrvoOBB& box, const OrvoRotation& rotation);

private:
    // Bounds along the box's own rows, in the space where growing merges boxes and points.
    void LocalBounds(OrvoAABB& bounds) const;

    OrvoVec3 m_vCenter;
    OrvoVec3 m_vExtents;
    OrvoMat3 m_mAxis;
};

// Box collision data of the second physics engine, with the members of an oriented box.
struct ORVO_EXPORT OrvoBoxColDataDbg {
    OrvoBoxColDataDbg() {}
    // Copying goes through the assignment below, so a new member has to be added in that one
    // place.
    OrvoBoxColDataDbg(const OrvoBoxColDataDbg& o) { *this = o; }
    OrvoBoxColDataDbg& operator=(const OrvoBoxColDataDbg& o) {
        center = o.center;
        extents = o.extents;
        for (int i = 0; i < 3; ++i) axes[i] = o.axes[i];
        return *this;
    }

    OrvoVec3 center;
    OrvoVec3 extents;
    OrvoVec3 axes[3];
};
