/*
 * Declares a sphere kept as an origin and a radius, where the sign of the radius also carries the
 * empty state. A sphere is usually cleared and then grown with the Add methods, or set in one go
 * by a constructor or a From method, before the tests read it. Translate and Expand return a copy,
 * while their Self forms change the object and return it for chaining.
 */
#pragma once

#include "Common/OrvoExport.h"
#include "Math/OrvoVector.h"

class OrvoPlane;
class OrvoRotation;

// Bounding sphere; a negative radius marks the cleared (empty) sphere.
class ORVO_EXPORT OrvoSphere {
public:
    static const OrvoSphere ZERO;

    // Sets no radius, so call Clear, Zero or SetRadius before relying on IsCleared.
    OrvoSphere() {}
    explicit OrvoSphere(const OrvoVec3& origin) : m_vOrigin(origin), m_fRadius(0.0f) {}
    OrvoSphere(const OrvoVec3& origin, float radius) : m_vOrigin(origin), m_fRadius(radius) {}

    // Indices 0 to 2 pick the origin's components and anything above them the radius.
    float operator[](int i) const { return i < 3 ? m_vOrigin[i] : m_fRadius; }
    float& operator[](int i) { return i < 3 ? m_vOrigin[i] : m_fRadius; }

    bool Compare(const OrvoSphere& s) const;
    bool Compare(const OrvoSphere& s, float epsilon) const;
    bool operator==(const OrvoSphere& s) const { return Compare(s); }
    bool operator!=(const OrvoSphere& s) const { return !Compare(s); }

    void Clear();
    void Zero();
    bool IsCleared() const { return m_fRadius < 0.0f; }

    void SetOrigin(const OrvoVec3& origin) { m_vOrigin = origin; }
    const OrvoVec3& GetOrigin() const { return m_vOrigin; }
    void SetRadius(float radius) { m_fRadius = radius; }
    float GetRadius() const { return m_fRadius; }

    OrvoSphere operator+(const OrvoVec3& t) const { return Translate(t); }
    OrvoSphere& operator+=(const OrvoVec3& t) { return TranslateSelf(t); }
    OrvoSphere Translate(const OrvoVec3& t) const;
    OrvoSphere& TranslateSelf(const OrvoVec3& t);
    // Shrinking past zero yields a cleared sphere: radius 1 with d = -2 gives -1. In the same way,
    // a positive d can turn a cleared sphere into a real one.
    OrvoSphere Expand(float d) const { return OrvoSphere(m_vOrigin, m_fRadius + d); }
    OrvoSphere& ExpandSelf(float d) {
        m_fRadius += d;
        return *this;
    }

    // The Add methods return true when they changed the sphere.
    bool AddPoint(const OrvoVec3& p);
    bool AddSphere(const OrvoSphere& s);

    bool ContainsPoint(const OrvoVec3& p) const;
    bool IntersectsSphere(const OrvoSphere& s) const;
    bool LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const;
    // scale1 and scale2 are written only when the result is true.
    bool RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale1, float& scale2) const;
    float PlaneDistance(const OrvoPlane& plane) const;
    int PlaneSide(const OrvoPlane& plane, float epsilon = 0.0f) const;
    void AxisProjection(const OrvoVec3& dir, float& min, float& max) const;

    void FromPointTranslation(const OrvoVec3& point, const OrvoVec3& translation);
    void FromSphereTranslation(const OrvoSphere& s, const OrvoVec3& start, const OrvoVec3& translation);
    void FromPointRotation(const OrvoVec3& point, const OrvoRotation& rotation);
    void FromSphereRotation(const OrvoSphere& s, const OrvoVec3& start, const OrvoRotation& rotation);

private:
    OrvoVec3 m_vOrigin;
    float m_fRadius;
};
