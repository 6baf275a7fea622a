/*
 * Implements the curve once as a template over the point type and the spline base class, and
 * declares thin 1D, 2D and 3D classes on top. Small overloaded helpers supply the arithmetic, so
 * the same template body works for a float and for vectors. Edits change the control points and
 * then call Rebuild, which refreshes the derivative points and the length table. Evaluation maps a
 * global parameter to a section and a local one; Parameter goes the other way round, from a share
 * of the length to a global parameter.
 */
#pragma once

// Piecewise cubic Bezier curves over floats, 2D and 3D points. A curve is a row of knots, each
// with an in-handle and an out-handle (three control points per knot); consecutive knots bound a
// section, and a closed curve adds a section from the last knot back to the first. The curve
// keeps the control points of every section's derivatives and an arc-length table of 16
// segments per section, rebuilt after every edit.

#include <cmath>

#include "Common/OrvoExport.h"
#include "Common/OrvoStdContainers.h"
#include "Math/OrvoGeomInline.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoSpline.h"
#include "Math/OrvoVector.h"

namespace OrvoCurveOps {

// A float counts as a one-dimensional point, so it gets the same set of overloads as the vectors.
inline float Add(float a, float b) {
    return a + b;
}
inline float Sub(float a, float b) {
    return a - b;
}
inline float Mul(float a, float s) {
    return a * s;
}
inline float LenSqr(float a) {
    return a * a;
}
// The index is ignored for a float; it exists so that loops over Dim compile for it too.
inline float Comp(float a, int) {
    return a;
}

inline OrvoVec2 Add(const OrvoVec2& a, const OrvoVec2& b) {
    return OrvoVec2(a.x + b.x, a.y + b.y);
}
inline OrvoVec2 Sub(const OrvoVec2& a, const OrvoVec2& b) {
    return OrvoVec2(a.x - b.x, a.y - b.y);
}
inline OrvoVec2 Mul(const OrvoVec2& a, float s) {
    return OrvoVec2(a.x * s, a.y * s);
}
inline float LenSqr(const OrvoVec2& a) {
    return a.x * a.x + a.y * a.y;
}
inline float Comp(const OrvoVec2& a, int i) {
    return i == 0 ? a.x : a.y;
}

// 3D points use the geometry's element-wise helpers.
using OrvoGeom::Add;
using OrvoGeom::Sub;
inline OrvoVec3 Mul(const OrvoVec3& a, float s) {
    return OrvoGeom::Scale(a, s);
}
inline float LenSqr(const OrvoVec3& a) {
    return OrvoGeom::LengthSqr(a);
}
inline float Comp(const OrvoVec3& a, int i) {
    return i == 0 ? a.x : (i == 1 ? a.y : a.z);
}

// Just the three specializations have a body. A further point type needs its own Zero and Dim as
// well as the arithmetic overloads.
template <class T>
inline T Zero();
template <>
inline float Zero<float>() {
    return 0.0f;
}
template <>
inline OrvoVec2 Zero<OrvoVec2>() {
    return OrvoVec2(0.0f, 0.0f);
}
template <>
inline OrvoVec3 Zero<OrvoVec3>() {
    return OrvoVec3(0.0f, 0.0f, 0.0f);
}

// Tested in ordinary if statements, so both branches of such a test must compile for each point
// type.
template <class T>
inline int Dim();
template <>
inline int Dim<float>() {
    return 1;
}
template <>
inline int Dim<OrvoVec2>() {
    return 2;
}
template <>
inline int Dim<OrvoVec3>() {
    return 3;
}

// Length by the table-seeded reciprocal square root (exactly 0 for 0).
template <class T>
inline float TableLength(const T& a) {
    float s = LenSqr(a);
    // s times 1/sqrt(s) is sqrt(s): a squared length of 25 gives 25 * 0.2 = 5.
    return s * OrvoMath::InvSqrt(s);
}
template <class T>
inline T TableNormalized(const T& a) {
    return Mul(a, OrvoMath::InvSqrt(LenSqr(a)));
}
// Compares exactly, without tolerance. DeleteControlPoint uses it to see whether a handle sits on
// its knot.
template <class T>
inline bool Equal(const T& a, const T& b) {
    for (int i = 0; i < Dim<T>(); ++i)
        if (Comp(a, i) != Comp(b, i)) return false;
    return true;
}

}  // namespace OrvoCurveOps

template <class T, class S>
class OrvoBezierCurve : public S {
public:
    // The first two values mark handles, the others say how a knot ties its handles. CORNER keeps
    // both on the knot, SMOOTH keeps them in line with separate lengths, SYMMETRIC mirrors them
    // and FREE leaves them independent.
    enum ControlPointType {
        IN_TANGENT = 0,
        OUT_TANGENT = 1,
        CORNER = 2,
        SMOOTH = 3,
        FREE = 4,
        SYMMETRIC = 5
    };

    struct ControlPoint {
        ControlPointType type;
        T point;
    };

    // One arc-length record: its share of the length, the share before it and (2D, 3D) the
    // global parameter at its start.
    struct Segment {
        // In 2D and 3D this share is multiplied by the segment total before dropping, so dividing
        // by it gives a step in global parameter. With 32 segments, one that covers 1/64 of the
        // length stores 0.5.
        float length;
        float start;
        float param;
    };

    // Sixteen pieces of three steps each share their end points, which makes 16 * 3 + 1 = 49
    // positions.
    enum { PICK_BUFFER_SIZE = 49, SEGMENTS_PER_SECTION = 16 };

    OrvoBezierCurve() : m_fLength(0.0f) {}
    virtual ~OrvoBezierCurve() {}

    int GetControlPointCount() const { return static_cast<int>(m_vecControlPoints.size()); }
    int GetSectionCount() const {
        int n = GetControlPointCount() / 3;
        // An open curve without points yields -1, so callers test for less than 1. A single knot
        // on a closed curve forms one section from itself to itself.
        return this->m_bClosed ? n : n - 1;
    }
    const T& GetControlPoint(int index) const {
        static const T s_zero = OrvoCurveOps::Zero<T>();
        // A bad index gets a shared zero value. A reference to a real point lasts until an edit
        // adds or removes points.
        return ValidIndex(index) ? m_vecControlPoints[index].point : s_zero;
    }
    ControlPointType GetControlPointType(int index) const {
        return ValidIndex(index) ? m_vecControlPoints[index].type : CORNER;
    }
    float GetLength() const { return m_fLength; }
    int GetSegmentCount() const { return static_cast<int>(m_vecSegments.size()); }
    // This index and those of the derivative getters are not checked. In 2D and 3D the table can
    // hold fewer than 16 records per section, so GetSegmentCount sets the limit.
    const Segment& GetSegment(int index) const { return m_vecSegments[index]; }
    const T& GetFirstDerivativePoint(int index) const { return m_vecFirstDerivative[index]; }
    const T& GetSecondDerivativePoint(int index) const { return m_vecSecondDerivative[index]; }

    // Adds a knot with both handles on it and returns the knot's index, not that of the group: 1
    // for the first call, 4 for the second.
    int AppendControlPoint(const T& p) {
        int n = GetControlPointCount();
        m_vecControlPoints.push_back(ControlPoint{IN_TANGENT, p});
        m_vecControlPoints.push_back(ControlPoint{CORNER, p});
        m_vecControlPoints.push_back(ControlPoint{OUT_TANGENT, p});
        Rebuild();
        return n + 1;
    }

    // Splits the section at global t with a new SMOOTH knot; the shape stays. Returns the new
    // knot's control-point index, or -1 when the curve has no section.
    int InsertControlPoint(float t) {
        if (GetSectionCount() < 1) return -1;
        using namespace OrvoCurveOps;
        int s;
        // Replaces t with the local parameter; the interpolation below relies on that.
        MapGlobalToLocal(s, t);
        const ControlPoint* cp[4];
        GetControlPoints(cp, s);
        // Copies the values because the insertion below may move the vector's storage and leave
        // the cp pointers dangling.
        T p0 = cp[0]->point, p1 = cp[1]->point, p2 = cp[2]->point, p3 = cp[3]->point;
        // Repeated interpolation between neighbours (de Casteljau) gives the point m on the curve
        // and the handles of both halves.
        T p01 = Add(p0, Mul(Sub(p1, p0), t));
        T p12 = Add(p1, Mul(Sub(p2, p1), t));
        T p23 = Add(p2, Mul(Sub(p3, p2), t));
        T p012 = Add(p01, Mul(Sub(p12, p01), t));
        T p123 = Add(p12, Mul(Sub(p23, p12), t));
        T m = Add(p012, Mul(Sub(p123, p012), t));
        // The new group goes before the section's end knot. For the closing section of a closed
        // curve this is the end of the vector.
        int at = 3 * s + 3;
        ControlPoint group[3] = {{IN_TANGENT, p012}, {SMOOTH, m}, {OUT_TANGENT, p123}};
        m_vecControlPoints.insert(m_vecControlPoints.begin() + at, group, group + 3);
        int n = GetControlPointCount();
        // The old handles shrink to match the halves. The end knot has moved up by three, and the
        // modulo wraps it for a closing section: with two knots and s = 1, n is now 9 and index 9
        // becomes 0.
        m_vecControlPoints[(3 * s + 2) % n].point = p01;
        m_vecControlPoints[(3 * s + 6) % n].point = p23;
        ControlPoint& before = m_vecControlPoints[(3 * s + 1) % n];
        ControlPoint& after = m_vecControlPoints[(3 * s + 7) % n];
        // One handle of each neighbour has changed length, so the two no longer mirror each other,
        // though they remain in line.
        if (before.type == SYMMETRIC) before.type = SMOOTH;
        if (after.type == SYMMETRIC) after.type = SMOOTH;
        Rebuild();
        return at + 1;
    }

    // Given a knot, removes it with its handles. Given a handle, puts it back on the knot and
    // keeps the other one.
    void DeleteControlPoint(int index) {
        if (!ValidIndex(index)) return;
        int knot = 3 * (index / 3) + 1;
        int role = index % 3;
        if (role == 1) {
            m_vecControlPoints.erase(m_vecControlPoints.begin() + (knot - 1),
                                     m_vecControlPoints.begin() + (knot + 2));
        } else {
            ControlPoint& k = m_vecControlPoints[knot];
            m_vecControlPoints[index].point = k.point;
            int other = role == 0 ? knot + 1 : knot - 1;
            // With one handle collapsed the knot can no longer be smooth: it is a CORNER if the
            // other handle sits on it too, otherwise FREE.
            k.type = OrvoCurveOps::Equal(m_vecControlPoints[other].point, k.point) ? CORNER : FREE;
        }
        Rebuild();
    }

    void SetControlPoint(int index, const T& v) {
        if (!ValidIndex(index)) return;
        using namespace OrvoCurveOps;
        int knot = 3 * (index / 3) + 1;
        ControlPoint& k = m_vecControlPoints[knot];
        ControlPoint& in = m_vecControlPoints[knot - 1];
        ControlPoint& out = m_vecControlPoints[knot + 1];
        if (index == knot) {
            // Moving a knot carries both handles along, so the shape around it is kept.
            T offset = Sub(v, k.point);
            in.point = Add(in.point, offset);
            out.point = Add(out.point, offset);
        } else {
            ControlPoint& opposite = index == knot - 1 ? out : in;
            switch (k.type) {
                case CORNER:
                    // A corner's handles cannot be dragged away, which includes those of a freshly
                    // appended knot; change its type first.
                    return;
                case SYMMETRIC:
                    // Mirrors through the knot: knot (5, 5) and new handle (7, 6) put the other
                    // handle at (3, 4).
                    opposite.point = Sub(Mul(k.point, 2.0f), v);
                    break;
                case SMOOTH: {
                    T moved = Sub(v, k.point);
                    T other = Sub(opposite.point, k.point);
                    float a = LenSqr(moved), b = LenSqr(other);
                    // Turns the opposite handle into line but keeps its length. With the knot at
                    // 0, a handle moved to (3, 4) and an opposite length of 10, the factor is 10 /
                    // 5 and the result (-6, -8). If either handle is almost on the knot, the
                    // opposite one stays put.
                    if (a >= 1e-6f && b >= 1e-6f)
                        opposite.point = Sub(k.point, Mul(moved, std::sqrt(b) / std::sqrt(a)));
                    break;
                }
                default:
                    break;
            }
        }
        m_vecControlPoints[index].point = v;
        Rebuild();
    }

    // Accepts the index of a knot or of one of its handles and changes the knot's type, moving the
    // handles to suit it. Asking for the current type does nothing, so it does not realign them.
    void SetControlPointType(int index, ControlPointType type) {
        if (!ValidIndex(index)) return;
        using namespace OrvoCurveOps;
        int knot = 3 * (index / 3) + 1;
        ControlPoint& k = m_vecControlPoints[knot];
        if (k.type == type) return;
        T& I = m_vecControlPoints[knot - 1].point;
        T& O = m_vecControlPoints[knot + 1].point;
        const T K = k.point;
        // In 1D a change to CORNER collapses the handles, and other types are just recorded.
        if (Dim<T>() == 1) {
            if (type == CORNER) I = O = K;
        } else if (type == CORNER) {
            I = O = K;
        } else if (type == SMOOTH || type == SYMMETRIC) {
            // A corner's handles have no direction of their own, so they are first drawn out
            // towards the neighbours.
            if (k.type == CORNER) PullHandles(knot);
            T w = Zero<T>();
            bool aligned = true;
            // Picks the common direction from the line between the handles or, if they coincide,
            // from one handle and the knot. If all of these are too short, the handles stay as
            // they are and just the type changes.
            if (TableLength(Sub(O, I)) >= 1e-6f)
                w = TableNormalized(Sub(O, I));
            else if (TableLength(Sub(I, K)) >= 1e-6f)
                w = TableNormalized(Sub(I, K));
            else if (TableLength(Sub(O, K)) >= 1e-6f)
                w = TableNormalized(Sub(O, K));
            else
                aligned = false;
            if (aligned) {
                float li = TableLength(Sub(I, K)), lo = TableLength(Sub(O, K));
                // Symmetric handles share the mean length: 2 and 4 both become 3.
                if (type == SYMMETRIC) li = lo = (li + lo) * 0.5f;
                I = Sub(K, Mul(w, li));
                O = Add(K, Mul(w, lo));
            }
        } else if (type == FREE) {
            if (k.type == CORNER) PullHandles(knot);
        }
        k.type = type;
        Rebuild();
    }

    void Close(bool closed) override {
        // The base class comes first, because Rebuild counts the sections from the closed state.
        S::Close(closed);
        Rebuild();
    }

    // Global t to a section and its local t.
    void MapGlobalToLocal(int& section, float& t) const {
        int sections = GetSectionCount();
        if (sections < 1) {
            section = 0;
            t = 0.0f;
            return;
        }
        if (t >= 1.0f) {
            // The end belongs to the last section at local 1, since there is no section after it.
            section = sections - 1;
            t = 1.0f;
            return;
        }
        if (t < 0.0f) t = 0.0f;
        float x = t * sections;
        section = static_cast<int>(x);
        // A t just under 1 can round up to the section count when multiplied; the section is then
        // held at the last one and the local t becomes 1.
        if (section > sections - 1) section = sections - 1;
        t = x - section;
    }

    // Yields the start knot, its out-handle, the next knot's in-handle and that knot. The modulo
    // leads a closing section back to index 0. The pointers go stale once the vector grows or
    // shrinks.
    void GetControlPoints(const ControlPoint* points[4], int section) const {
        int n = GetControlPointCount();
        int next = (3 * section + 3) % n;
        points[0] = &m_vecControlPoints[3 * section + 1];
        points[1] = &m_vecControlPoints[3 * section + 2];
        points[2] = &m_vecControlPoints[next];
        points[3] = &m_vecControlPoints[next + 1];
    }

    // Halving subdivision in place: the cubic at points[0], [1], [count - 1], [count] is split
    // at its middle until every sub-curve spans three positions (count = 3 * 2^m).
    static void Subdivide(T* points, int count) {
        using namespace OrvoCurveOps;
        for (;;) {
            int h = count / 2;
            // Both handles are read before their slots are overwritten. For 0, 0, 1, 1 in 1D the
            // middle is 0.5, with 0.25 and 0.75 beside it.
            T a = points[1], b = points[count - 1];
            T mid = Mul(Add(a, b), 0.5f);
            points[1] = Mul(Add(points[0], a), 0.5f);
            points[count - 1] = Mul(Add(b, points[count]), 0.5f);
            points[h - 1] = Mul(Add(points[1], mid), 0.5f);
            points[h + 1] = Mul(Add(mid, points[count - 1]), 0.5f);
            points[h] = Mul(Add(points[h - 1], points[h + 1]), 0.5f);
            if (h <= 3) return;
            // The first half is handled by recursion and the second by the next pass of the loop.
            // A count of 48 goes through 24, 12 and 6.
            Subdivide(points, h);
            points += h;
            count = h;
        }
    }

    // Index of the last segment whose start is at most distance (0 before every start);
    // -1 for an empty table.
    int FindSegment(float distance) const {
        int c = GetSegmentCount();
        if (c <= 1) return c - 1;
        int lo = 0, hi = c - 1;
        while (lo != hi) {
            // Rounding up is needed: with lo 0 and hi 1, a mid of 0 would set lo to 0 again and
            // never end. Among equal starts the last one wins, which passes over segments of no
            // length.
            int mid = (lo + hi + 1) / 2;
            if (distance >= m_vecSegments[mid].start)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }

    // Stores three points per section for the first derivative and two for the second, the control
    // points of a quadratic and of a line.
    void BuildForwardDiff() {
        using namespace OrvoCurveOps;
        int sections = GetSectionCount();
        if (sections < 0) sections = 0;
        m_vecFirstDerivative.resize(3 * sections);
        m_vecSecondDerivative.resize(2 * sections);
        for (int s = 0; s < sections; ++s) {
            const ControlPoint* cp[4];
            GetControlPoints(cp, s);
            const T &p0 = cp[0]->point, &p1 = cp[1]->point, &p2 = cp[2]->point, &p3 = cp[3]->point;
            T d[3] = {Mul(Sub(p1, p0), 3.0f), Mul(Sub(p2, p1), 3.0f), Mul(Sub(p3, p2), 3.0f)};
            if (Dim<T>() > 1) {
                // A vanishing derivative control point takes the next candidate of its row.
                const T second[3] = {Mul(Sub(p2, p0), 3.0f), Mul(Sub(p3, p1), 3.0f), Mul(Sub(p2, p1), 3.0f)};
                const T third[3] = {Mul(Sub(p3, p0), 3.0f), Mul(Sub(p1, p0), 3.0f), Mul(Sub(p2, p0), 3.0f)};
                for (int i = 0; i < 3; ++i) {
                    // Handles lying on their knots would give a zero tangent there. For 0, 0, 1, 1
                    // along x the row 0, 3, 0 becomes 3, 3, 3. The second derivative below is
                    // taken from the replaced values; 1D keeps the plain differences.
                    if (LenSqr(d[i]) < 1e-6f) d[i] = second[i];
                    if (LenSqr(d[i]) < 1e-6f) d[i] = third[i];
                }
            }
            for (int i = 0; i < 3; ++i) m_vecFirstDerivative[3 * s + i] = d[i];
            m_vecSecondDerivative[2 * s] = Mul(Sub(d[1], d[0]), 2.0f);
            m_vecSecondDerivative[2 * s + 1] = Mul(Sub(d[2], d[1]), 2.0f);
        }
    }

    void BuildSegments() {
        using namespace OrvoCurveOps;
        int sections = GetSectionCount();
        if (sections < 0) sections = 0;
        const int total = SEGMENTS_PER_SECTION * sections;
        m_vecSegments.assign(total, Segment{0.0f, 0.0f, 0.0f});
        m_fLength = 0.0f;
        T buffer[PICK_BUFFER_SIZE];
        for (int s = 0; s < sections; ++s) {
            FillPickBuffer(buffer, s);
            Subdivide(buffer, PICK_BUFFER_SIZE - 1);
            for (int k = 0; k < SEGMENTS_PER_SECTION; ++k) {
                const T* q = buffer + 3 * k;
                // Approximates a piece's length by its three control polygon spans, which are
                // short and close to the curve after subdivision.
                float l =
                    SpanLength(Sub(q[1], q[0])) + SpanLength(Sub(q[2], q[1])) + SpanLength(Sub(q[3], q[2]));
                Segment& rec = m_vecSegments[SEGMENTS_PER_SECTION * s + k];
                // Start and length are raw distances until the last loop divides them by the
                // total.
                rec.start = m_fLength;
                rec.length = l;
                // Saved here because a record's position no longer tells its parameter once short
                // segments are dropped.
                if (Dim<T>() > 1) rec.param = float(SEGMENTS_PER_SECTION * s + k) / float(total);
                m_fLength += l;
            }
        }
        // A curve of almost no length cannot be divided by its length. In 1D the records stay, set
        // to zero; in 2D and 3D the table is emptied, and ParameterT then just limits its input to
        // 0 to 1.
        if (m_fLength < 1e-6f) {
            if (Dim<T>() == 1) {
                for (Segment& rec : m_vecSegments) rec.length = rec.start = 0.0f;
            } else {
                m_vecSegments.clear();
            }
            return;
        }
        if (Dim<T>() > 1) {
            size_t kept = 0;
            // Segments of next to no length are dropped, as ParameterT divides by the length
            // without a test in 2D and 3D.
            for (size_t i = 0; i < m_vecSegments.size(); ++i)
                if (m_vecSegments[i].length > 1e-6f) m_vecSegments[kept++] = m_vecSegments[i];
            m_vecSegments.resize(kept);
        }
        const float scale = Dim<T>() == 1 ? 1.0f : float(total);
        for (Segment& rec : m_vecSegments) {
            rec.start /= m_fLength;
            rec.length = scale * rec.length / m_fLength;
        }
    }

protected:
    bool ValidIndex(int index) const { return index >= 0 && index < GetControlPointCount(); }

    // Must follow any change of the points or of the closed state, since derivatives and lengths
    // are read from the stored tables.
    void Rebuild() {
        BuildForwardDiff();
        BuildSegments();
    }

    float SpanLength(const T& d) const {
        using namespace OrvoCurveOps;
        // In 1D length means distance travelled by the value: rising from 0 to 2 and falling back
        // counts as 4.
        if (Dim<T>() == 1) return std::fabs(Comp(d, 0));
        if (Dim<T>() == 2) return OrvoMath::Sqrt(LenSqr(d));
        return std::sqrt(LenSqr(d));
    }

    // Fills just the two positions at each end; Subdivide works out those between them.
    void FillPickBuffer(T buffer[PICK_BUFFER_SIZE], int section) const {
        const ControlPoint* cp[4];
        GetControlPoints(cp, section);
        buffer[0] = cp[0]->point;
        buffer[1] = cp[1]->point;
        buffer[PICK_BUFFER_SIZE - 2] = cp[2]->point;
        buffer[PICK_BUFFER_SIZE - 1] = cp[3]->point;
    }

    // Handles of a CORNER knot pulled 0.3 of the way towards the neighbouring knots (wrapping on
    // a closed curve, the knot itself at the ends of an open one).
    void PullHandles(int knot) {
        using namespace OrvoCurveOps;
        int n = GetControlPointCount();
        int prev = knot - 3, next = knot + 3;
        if (this->m_bClosed) {
            // Adding n first keeps the remainder from going negative: knot 1 of 6 points gives -2
            // + 6 = 4, the last knot.
            prev = (prev + n) % n;
            next = next % n;
        } else {
            // With itself as neighbour, the handle at an open end stays on the knot.
            if (prev < 0) prev = knot;
            if (next >= n) next = knot;
        }
        const T K = m_vecControlPoints[knot].point;
        m_vecControlPoints[knot - 1].point = Add(K, Mul(Sub(m_vecControlPoints[prev].point, K), 0.3f));
        m_vecControlPoints[knot + 1].point = Add(K, Mul(Sub(m_vecControlPoints[next].point, K), 0.3f));
    }

    // Point at global t; the zero value for a curve without sections.
    T EvaluateT(float t) const {
        using namespace OrvoCurveOps;
        // A lone knot on an open curve is returned for any t; the zero value is for a curve with
        // no points.
        if (GetSectionCount() < 1)
            return GetControlPointCount() > 0 ? m_vecControlPoints[1].point : Zero<T>();
        int s;
        MapGlobalToLocal(s, t);
        const ControlPoint* cp[4];
        GetControlPoints(cp, s);
        float u = 1.0f - t;
        // Sums the cubic Bernstein weights, which add up to 1: at local 0.5 they are 0.125, 0.375,
        // 0.375 and 0.125.
        T r = Mul(cp[0]->point, u * u * u);
        r = Add(r, Mul(cp[1]->point, 3.0f * t * u * u));
        r = Add(r, Mul(cp[2]->point, 3.0f * t * t * u));
        return Add(r, Mul(cp[3]->point, t * t * t));
    }

    // Derivative with respect to the section's local parameter; false for an unknown order.
    bool DerivativeT(int order, float t, T& out, float& localT) const {
        using namespace OrvoCurveOps;
        int s;
        MapGlobalToLocal(s, t);
        // Set before the order is looked at, so the caller gets the local parameter even when the
        // result is false.
        localT = t;
        // Without sections the derivative tables are empty, so this return has to come before they
        // are indexed.
        if (GetSectionCount() < 1) {
            if (order == 1 || order == 2) out = Zero<T>();
            return order == 1 || order == 2;
        }
        float u = 1.0f - t;
        if (order == 1) {
            const T* d = &m_vecFirstDerivative[3 * s];
            out = Add(Add(Mul(d[0], u * u), Mul(d[1], 2.0f * t * u)), Mul(d[2], t * t));
            return true;
        }
        if (order == 2) {
            const T* e = &m_vecSecondDerivative[2 * s];
            out = Add(Mul(e[0], u), Mul(e[1], t));
            return true;
        }
        return false;
    }

    // Turns a share of the length, 0 to 1, into a global parameter by linear interpolation within
    // one segment. The input is limited to that range just when there is no table.
    float ParameterT(float distance) const {
        int a = FindSegment(distance);
        if (a < 0) return distance < 0.0f ? 0.0f : (distance > 1.0f ? 1.0f : distance);
        const Segment& rec = m_vecSegments[a];
        // On one section of even speed each record has length 1, so 0.53125 finds the record with
        // start 0.5 and param 0.5 and gives 0.5 + 0.03125 / 1.
        if (OrvoCurveOps::Dim<T>() > 1) return rec.param + (distance - rec.start) / rec.length;
        // 1D keeps segments of no length, such as a flat end of the curve, so the division needs
        // this test.
        float f = rec.length != 0.0f ? (distance - rec.start) / rec.length : distance - rec.start;
        return (a + f) / float(GetSegmentCount());
    }

    // Groups of in-handle, knot and out-handle, so the size is a multiple of three and a knot has
    // index 3k + 1. The three vectors below are derived from it.
    OrvoStdVector<ControlPoint> m_vecControlPoints;
    OrvoStdVector<T> m_vecFirstDerivative;
    OrvoStdVector<T> m_vecSecondDerivative;
    OrvoStdVector<Segment> m_vecSegments;
    // The length in the curve's own units, unlike the shares kept in the segments.
    float m_fLength;
};

class ORVO_EXPORT OrvoBezierCurve1D : public OrvoBezierCurve<float, OrvoSpline1D> {
public:
    float Evaluate(float t) const override;
    float Derivative(DerivativeOrder order, float t) const override;
    float Parameter(float distance) const override;
    // No nearest-point search for 1D curves: always -1.
    float GetNearesetPoint(float point) const;
};

class ORVO_EXPORT OrvoBezierCurve2D : public OrvoBezierCurve<OrvoVec2, OrvoSpline2D> {
public:
    OrvoVec2& Evaluate(float t, OrvoVec2& out) const override;
    OrvoVec2& Derivative(DerivativeOrder order, float t, OrvoVec2& out) const override;
    OrvoVec2& Tangent(float t, OrvoVec2& out) const override;
    float Parameter(float distance) const override;
    // No nearest-point search for 2D curves: always -1.
    float GetNearesetPoint(const OrvoVec2& point) const;
    // This curve as the graph of a 1D curve: y from its values, x the global parameter.
    void FromBezierCurve1D(const OrvoBezierCurve1D& curve);
};

class ORVO_EXPORT OrvoBezierCurve3D : public OrvoBezierCurve<OrvoVec3, OrvoSpline3D> {
public:
    OrvoVec3& Evaluate(float t, OrvoVec3& out) const override;
    OrvoVec3& Derivative(DerivativeOrder order, float t, OrvoVec3& out) const override;
    OrvoVec3& Tangent(float t, OrvoVec3& out) const override;
    float Parameter(float distance) const override;

    // Global parameter of the curve point nearest to the ray segment rayStart .. rayStart + rayDir,
    // or -1 when no chord of the curve faces the segment.
    float GetNearesetPoint(const OrvoVec3& rayStart, const OrvoVec3& rayDir) const;

    // t1 and t2 may be null when the caller needs just the yes or no; they are not written when
    // the result is false.
    static bool RayIntersectRay(const OrvoVec3& start1, const OrvoVec3& dir1, const OrvoVec3& start2,
                                const OrvoVec3& dir2, float maxDistance, float* t1, float* t2);
    static float GetRayPointDistanceSqr(const OrvoVec3& start, const OrvoVec3& dir, const OrvoVec3& point);
    static float GetRayPointDistance(const OrvoVec3& start, const OrvoVec3& dir, const OrvoVec3& point);

private:
    // Works in the caller's buffer: it takes a cubic in the two positions at each end, overwrites
    // the rest and, on a hit, leaves the found point in points[0]. The first call passes depth 0.
    float GetNearesetPoint(OrvoVec3 points[PICK_BUFFER_SIZE], const OrvoVec3& rayStart,
                           const OrvoVec3& rayDir, int depth) const;
};
