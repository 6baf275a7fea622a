/*
 * Computes triangle normals, point-against-edge tests and closest points of segments from the
 * arguments alone. CalcSegSegClosestPnts turns end points into directions, gets two clamped
 * parameters from CalcSegSegClosestParams and evaluates both points from them. The
 * point-in-triangle test is handed on to the first engine.
 */
#include "PhysicsEx/OrvoPhyGeomKernel.h"

#include "Physics/OrvoPhyKernelInline.h"

using namespace OrvoPhyKernel;

namespace PhysicsEx {

namespace {

const float kEps = 1e-8f;

// x / y, taken as 0 when |x| is below the threshold.
float Quot(float x, float y) {
    // Testing the numerator makes 0 / 0 come out as 0, as happens with a segment of no length.
    return Abs(x) < kEps ? 0.0f : x / y;
}

// 0 below 0, 1 above a, else x / a with the zero test.
float ClampQuot(float x, float a) {
    if (x < 0.0f) return 0.0f;
    if (a < x) return 1.0f;
    return Quot(x, a);
}

}  // namespace

void CalcTriNormal(const OrvoVec3* tri, OrvoVec3& normal) {
    const OrvoVec3 e1 = Sub(tri[1], tri[0]), e2 = Sub(tri[2], tri[0]);
    const OrvoVec3 n = Cross(e1, e2);
    const float q = Dot(n, n);
    // The table root of 0 is not finite; a degenerate triangle keeps the zero vector.
    const float r = q > 0.0f ? OrvoMath::InvSqrt(q) : 0.0f;
    normal = Scale(n, r);
}

bool CheckPntTriEdges(const OrvoVec3* tri, const OrvoVec3& p, uint32_t& flag) {
    flag = 0;
    bool result = true;
    // This normal has the direction of CalcTriNormal's. An edge crossed with it points out of the
    // triangle, so a positive distance below means outside; only signs matter, so nothing is
    // normalised.
    const OrvoVec3 n = Cross(Sub(tri[2], tri[1]), Sub(tri[0], tri[2]));
    const OrvoVec3 m20 = Cross(Sub(tri[0], tri[2]), n);
    const OrvoVec3 m01 = Cross(Sub(tri[1], tri[0]), n);
    const OrvoVec3 m12 = Cross(Sub(tri[2], tri[1]), n);
    float d = Dot(Sub(p, tri[0]), m20);
    if (d > 0.0f) {
        flag = 2;
        result = false;
    } else if (d == 0.0f) {
        flag = 2;
    }
    d = Dot(Sub(p, tri[0]), m01);
    if (d > 0.0f) {
        flag |= 4;
        result = false;
    } else if (d == 0.0f) {
        flag |= 4;
    }
    d = Dot(Sub(p, tri[1]), m12);
    if (d > 0.0f) {
        flag |= 1;
        result = false;
    } else if (d == 0.0f) {
        flag |= 1;
    }
    // With T0 (0,0,0), T1 (1,0,0), T2 (0,1,0), the point (3,-1,0) gives flag 5 and false, while T0
    // itself gives flag 6 and true.
    return result;
}

bool CalcSegSegClosestParams(const OrvoVec3& A, const OrvoVec3& U, const OrvoVec3& B, const OrvoVec3& V,
                             float& s, float& t) {
    const OrvoVec3 r = Sub(A, B);
    const float a = Dot(U, U), e = Dot(V, V), b = Dot(U, V), c = Dot(U, r), f = Dot(V, r);
    const float D = a * e - b * b;
    // D also falls below the threshold for very short segments, not just parallel ones.
    if (D < kEps) {
        float s1, t1;
        if (c < 0.0f) {
            t1 = 0.0f;
            s1 = a < -c ? 1.0f : Quot(-c, a);
        } else if (b < c) {
            s1 = 0.0f;
            t1 = Quot(b, b);
        } else {
            s1 = 0.0f;
            t1 = Quot(c, b);
        }
        // The first segment ends before the second begins, so its far end would give the same
        // solution.
        if (Abs(s1 - 1.0f) < kEps) {
            s = s1;
            t = t1;
            return true;
        }
        float s2, t2;
        if (a + c < 0.0f) {
            t2 = 0.0f;
            s2 = ClampQuot(-c, a);
        } else if (b < a + c) {
            t2 = Quot(b, b);
            s2 = ClampQuot(b - c, a);
        } else {
            s2 = 1.0f;
            t2 = Quot(a + c, b);
        }
        // For A = (0,0,0), B = (1,0,0) and U = V = (2,0,0), the ends give (0.5, 0) and (1, 0.5).
        // Their middle, s = 0.75 and t = 0.25, puts both points at x = 1.5.
        s = (s1 + s2) / 2.0f;
        t = (t1 + t2) / 2.0f;
        return true;
    }
    // This is s times D, so it can be compared with 0 and D before dividing. Clamping s means t
    // must be solved again for that end.
    const float sN = b * f - c * e;
    if (sN < 0.0f) {
        s = 0.0f;
        t = Quot(f, e);
    } else if (sN > D) {
        s = 1.0f;
        t = Quot(b + f, e);
    } else {
        s = Quot(sN, D);
        t = Quot(a * f - b * c, D);
    }
    // Clamping t in turn moves the best s, which is solved again and clamped.
    if (t < 0.0f) {
        t = 0.0f;
        s = ClampQuot(-c, a);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = ClampQuot(b - c, a);
    }
    return false;
}

float CalcSegSegClosestPnts(const OrvoVec3& p0, const OrvoVec3& p1, const OrvoVec3& q0, const OrvoVec3& q1,
                            OrvoVec3& onFirst, OrvoVec3& onSecond, OrvoVec3& diff) {
    const OrvoVec3 u = Sub(p1, p0), v = Sub(q1, q0);
    float s, t;
    PhysicsEx::CalcSegSegClosestParams(p0, u, q0, v, s, t);
    onFirst = Madd(p0, u, s);
    onSecond = Madd(q0, v, t);
    diff = Sub(onFirst, onSecond);
    const float L = Dot(diff, diff);
    // L times its inverse root is the length; touching segments skip the root and give 0.
    return L > 0.0f ? L * OrvoMath::InvSqrt(L) : 0.0f;
}

bool IsPntInTri(const OrvoVec3* tri, const OrvoVec3& p) {
    OrvoTriColData t = {};
    t.vert[0] = tri[0];
    t.vert[1] = tri[1];
    t.vert[2] = tri[2];
    return ::IsPntInTri(t, p);
}

}  // namespace PhysicsEx
