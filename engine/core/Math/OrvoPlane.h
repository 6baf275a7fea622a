/*
 * Holds a plane as four floats and answers where points and lines lie relative to it. Callers give
 * the coefficients outright, or set a normal first and then settle d with SetDist or
 * FitThroughPoint; Distance then combines all four. The setters do not normalise, so Distance
 * gives true lengths only while the normal has length 1. The same storage is also handed out as a
 * vector, a pointer and by index.
 */
#pragma once

#include "Common/OrvoExport.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"

// Side codes answered by every side test of planes, spheres, boxes and frusta.
enum {
    ORVO_PLANESIDE_FRONT = 0,
    ORVO_PLANESIDE_BACK = 1,
    ORVO_PLANESIDE_ON = 2,
    ORVO_PLANESIDE_CROSS = 3,
};

// Infinite plane a*x + b*y + c*z + d = 0; d is the negated distance from the origin.
class ORVO_EXPORT OrvoPlane {
public:
    static const OrvoPlane ZERO;

    // Leaves all four values unset, so they must be written before they are read.
    OrvoPlane() {}
    OrvoPlane(float fA, float fB, float fC, float fD) : a(fA), b(fB), c(fC), d(fD) {}
    // With normal (0, 0, 1) and fDist 5, d becomes -5 and the plane is z = 5.
    OrvoPlane(const OrvoVec3& normal, float fDist) : a(normal.x), b(normal.y), c(normal.z), d(-fDist) {}

    // Gives a plane through the origin, since d is reset too; SetNormal keeps the old d.
    OrvoPlane& operator=(const OrvoVec3& v) {
        a = v.x;
        b = v.y;
        c = v.z;
        d = 0.0f;
        return *this;
    }

    float operator[](int i) const { return (&a)[i]; }
    float& operator[](int i) { return (&a)[i]; }

    // The same points in space, with front and back swapped.
    OrvoPlane operator-() const { return OrvoPlane(-a, -b, -c, -d); }
    OrvoPlane operator+(const OrvoPlane& p) const { return OrvoPlane(a + p.a, b + p.b, c + p.c, d + p.d); }
    OrvoPlane operator-(const OrvoPlane& p) const { return OrvoPlane(a - p.a, b - p.b, c - p.c, d - p.d); }
    OrvoPlane& operator*=(const OrvoMat3& m);
    OrvoPlane& operator*=(const OrvoMat4& m);

    bool Compare(const OrvoPlane& p) const { return a == p.a && b == p.b && c == p.c && d == p.d; }
    bool Compare(const OrvoPlane& p, float epsilon) const;
    bool Compare(const OrvoPlane& p, float normalEps, float distEps) const;
    bool operator==(const OrvoPlane& p) const { return Compare(p); }
    bool operator!=(const OrvoPlane& p) const { return !Compare(p); }

    void Zero() { a = b = c = d = 0.0f; }
    void SetNormal(const OrvoVec3& normal) {
        a = normal.x;
        b = normal.y;
        c = normal.z;
    }
    const OrvoVec3& Normal() const { return *reinterpret_cast<const OrvoVec3*>(&a); }
    OrvoVec3& Normal() { return *reinterpret_cast<OrvoVec3*>(&a); }
    void SetDist(float fDist) { d = -fDist; }
    float Dist() const { return -d; }
    int GetDimension() const { return 4; }
    const OrvoVec4& ToVec4() const { return *reinterpret_cast<const OrvoVec4*>(&a); }
    OrvoVec4& ToVec4() { return *reinterpret_cast<OrvoVec4*>(&a); }
    const float* ToFloatPtr() const { return &a; }
    float* ToFloatPtr() { return &a; }

    int Type() const;
    float Normalize(bool fixDegenerate = true);
    bool FixDegenerateNormal();
    bool FixDegeneracies(float distEpsilon);
    // Uses the current normal, so set that first; afterwards Distance(p) is 0 up to rounding.
    void FitThroughPoint(const OrvoVec3& p) { d = -(a * p.x + b * p.y + c * p.z); }
    bool FromPoints(const OrvoVec3& p1, const OrvoVec3& p2, const OrvoVec3& p3, bool fixDegenerate = true);
    bool FromVecs(const OrvoVec3& dir1, const OrvoVec3& dir2, const OrvoVec3& p, bool fixDegenerate = true);

    OrvoPlane Translate(const OrvoVec3& t) const;
    OrvoPlane& TranslateSelf(const OrvoVec3& t);
    OrvoPlane Rotate(const OrvoVec3& origin, const OrvoMat3& axis) const;
    OrvoPlane& RotateSelf(const OrvoVec3& origin, const OrvoMat3& axis);

    // Positive on the side the normal points to: for the plane (0, 0, 1, -5) the point (0, 0, 7)
    // gives 7 - 5 = 2.
    float Distance(const OrvoVec3& p) const { return a * p.x + b * p.y + c * p.z + d; }
    int Side(const OrvoVec3& p, float epsilon = 0.0f) const;
    bool LineIntersection(const OrvoVec3& start, const OrvoVec3& end) const;
    bool RayIntersection(const OrvoVec3& start, const OrvoVec3& dir, float& scale) const;
    bool PlaneIntersection(const OrvoPlane& plane, OrvoVec3& start, OrvoVec3& dir) const;

    // The four values as text; valid until four further float-list conversions.
    const char* ToString(int precision = 2) const;

private:
    // Must stay four adjacent floats in this order: operator[], Normal, ToVec4 and ToFloatPtr all
    // address them starting from a.
    float a;
    float b;
    float c;
    float d;
};
