/*
 * Holds the interface of a box kept as two corners, with the corner accessors, equality tests and
 * operator forms written inline. Operators carry no arithmetic here: each inline one hands over to
 * a named method, so a change to that method reaches both spellings. Methods with the Self suffix
 * change the box and return a reference for chaining, while their const counterparts return a new
 * box. Nothing inline puts the corners in order, so callers that write corners directly decide
 * whether the box is cleared.
 */
#pragma once

#include "Common/OrvoExport.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"

// A forward declaration is enough for references and for a declared return type; code that calls
// ToSphere needs the full OrvoSphere definition.
class OrvoPlane;
class OrvoSphere;

// Axis-aligned bounding box: the min and max corners. Cleared means min > max (x tested).
class ORVO_EXPORT OrvoAABB {
public:
    static const OrvoAABB ZERO;

    OrvoAABB() {}
    OrvoAABB(const OrvoVec3& vMin, const OrvoVec3& vMax) : m_vMin(vMin), m_vMax(vMax) {}
    // Gives a box of zero size, which does not count as cleared because min.x equals max.x. Being
    // explicit stops a vector from turning into a box unnoticed, so box - vector does not compile
    // although box - box does.
    explicit OrvoAABB(const OrvoVec3& point) : m_vMin(point), m_vMax(point) {}

    // Index 0 selects the min corner and any other value, even a negative one, the max corner.
    const OrvoVec3& operator[](int i) const { return i == 0 ? m_vMin : m_vMax; }
    OrvoVec3& operator[](int i) { return i == 0 ? m_vMin : m_vMax; }
    const OrvoVec3& GetMin() const { return m_vMin; }
    const OrvoVec3& GetMax() const { return m_vMax; }
    // The corners are set one at a time without comparing them. Moving a box from x 0..1 to 5..6
    // by calling SetMin first leaves min.x 5 above max.x 1, so IsCleared is true until SetMax
    // follows.
    void SetMin(const OrvoVec3& v) { m_vMin = v; }
    void SetMax(const OrvoVec3& v) { m_vMax = v; }

    void Clear();
    void Zero();
    bool IsCleared() const { return m_vMin.x > m_vMax.x; }

    bool Compare(const OrvoAABB& b) const;
    bool Compare(const OrvoAABB& b, float epsilon) const;
    bool operator==(const OrvoAABB& b) const { return Compare(b); }
    bool operator!=(const OrvoAABB& b) const { return !Compare(b); }

    bool AddPoint(const OrvoVec3& p);
    bool AddAABB(const OrvoAABB& b);
    OrvoAABB& operator+=(const OrvoAABB& b);
    OrvoAABB operator+(const OrvoAABB& b) const;
    OrvoAABB Intersect(const OrvoAABB& b) const;
    OrvoAABB& IntersectSelf(const OrvoAABB& b);
    OrvoAABB Expand(float d) const;
    OrvoAABB& ExpandSelf(float d);
    OrvoAABB operator-(const OrvoAABB& b) const;
    OrvoAABB& operator-=(const OrvoAABB& b);

    OrvoAABB Translate(const OrvoVec3& t) const;
    OrvoAABB& TranslateSelf(const OrvoVec3& t);
    // The argument type picks the operation: a vector moves the box, a box goes to the other
    // overload.
    OrvoAABB operator+(const OrvoVec3& t) const { return Translate(t); }
    OrvoAABB& operator+=(const OrvoVec3& t) { return TranslateSelf(t); }
    OrvoAABB Rotate(const OrvoMat3& m) const;
    OrvoAABB& RotateSelf(const OrvoMat3& m);
    OrvoAABB operator*(const OrvoMat3& m) const { return Rotate(m); }
    OrvoAABB& operator*=(const OrvoMat3& m) { return RotateSelf(m); }
    OrvoAABB Transform(const OrvoMat4& m) const;
    OrvoAABB& TransformSelf(const OrvoMat4& m);
    OrvoAABB operator*(const OrvoMat4& m) const { return Transform(m); }
    OrvoAABB& operator*=(const OrvoMat4& m) { return TransformSelf(m); }

    void FromTransformedAABB(const OrvoAABB& b, const OrvoVec3& origin, const OrvoMat3& axis);
    void FromTransformedAABB(const OrvoAABB& b, const OrvoMat4& m);
    void FromAABBTranslation(const OrvoAABB& b, const OrvoVec3& origin, const OrvoMat3& axis,
                             const OrvoVec3& translation);
    void FromPointTranslation(const OrvoVec3& p, const OrvoVec3& translation);

    OrvoVec3 GetCenter() const;
    OrvoVec3 GetExtents() const;
    float GetVolume() const;
    float GetRadius() const;
    float GetRadius(const OrvoVec3& center) const;
    bool ContainsPoint(const OrvoVec3& p) const;
    bool IntersectsAABB(const OrvoAABB& b) const;
    bool LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const;
    bool RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale) const;
    float PlaneDistance(const OrvoPlane& plane) const;
    int PlaneSide(const OrvoPlane& plane, float epsilon = 0.0f) const;
    void AxisProjection(const OrvoVec3& dir, float& min, float& max) const;
    void AxisProjection(const OrvoVec3& origin, const OrvoMat3& axis, const OrvoVec3& dir, float& min,
                        float& max) const;
    // The array parameter is really a pointer, so the compiler does not check the size; the caller
    // provides room for eight points.
    void ToPoints(OrvoVec3 points[8]) const;
    OrvoSphere ToSphere() const;

private:
    OrvoVec3 m_vMin;
    OrvoVec3 m_vMax;
};
