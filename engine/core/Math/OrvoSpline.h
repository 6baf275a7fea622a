/*
 * Defines the abstract interfaces for curves with one, two or three components. The base class
 * keeps just the name and the closed flag; a concrete curve derives from one of the dimensioned
 * classes and supplies the pure virtual evaluation methods.
 */
#pragma once

#include "Common/OrvoExport.h"
#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"

// Named curve evaluated by a global parameter in [0, 1].
class ORVO_EXPORT OrvoSpline {
public:
    // The values equal the order of the derivative asked for.
    enum DerivativeOrder { FIRST_ORDER = 1, SECOND_ORDER = 2 };

    OrvoSpline() : m_bClosed(false) {}
    // Copies only the name and flag; a derived curve has to copy its own data.
    OrvoSpline(const OrvoSpline& o) : m_strName(o.m_strName), m_bClosed(o.m_bClosed) {}
    OrvoSpline& operator=(const OrvoSpline& o) {
        m_strName = o.m_strName;
        m_bClosed = o.m_bClosed;
        return *this;
    }

    // Virtual so that a derived curve can update its own data when the flag changes.
    virtual void Close(bool closed) { m_bClosed = closed; }
    // Virtual so that a curve can be deleted through a base pointer.
    virtual ~OrvoSpline() {}

    void SetName(const OrvoString& name) { m_strName = name; }
    const OrvoString& GetName() const { return m_strName; }
    bool IsClosed() const { return m_bClosed; }

protected:
    OrvoString m_strName;
    bool m_bClosed;
};

class ORVO_EXPORT OrvoSpline1D : public OrvoSpline {
public:
    virtual ~OrvoSpline1D() {}
    virtual float Evaluate(float t) const = 0;
    virtual float Derivative(DerivativeOrder order, float t) const = 0;
    virtual float Parameter(float distance) const = 0;
};

class ORVO_EXPORT OrvoSpline2D : public OrvoSpline {
public:
    virtual ~OrvoSpline2D() {}
    // The caller provides the storage for the result through out.
    virtual OrvoVec2& Evaluate(float t, OrvoVec2& out) const = 0;
    virtual OrvoVec2& Derivative(DerivativeOrder order, float t, OrvoVec2& out) const = 0;
    virtual OrvoVec2& Tangent(float t, OrvoVec2& out) const = 0;
    virtual float Parameter(float distance) const = 0;
};

class ORVO_EXPORT OrvoSpline3D : public OrvoSpline {
public:
    virtual ~OrvoSpline3D() {}
    virtual OrvoVec3& Evaluate(float t, OrvoVec3& out) const = 0;
    virtual OrvoVec3& Derivative(DerivativeOrder order, float t, OrvoVec3& out) const = 0;
    virtual OrvoVec3& Tangent(float t, OrvoVec3& out) const = 0;
    virtual float Parameter(float distance) const = 0;
};
