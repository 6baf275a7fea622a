// Standard colliders of boxes, capsules, spheres and segments against one triangle, their
// walkers over triangle lists, AB-trees and maps, and the standard catalogue. Triangles are
// one-sided: the box and capsule give no face contact from behind the triangle's plane.

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyColFuncTable.h"
#include "PhysicsEx/OrvoPhyColShapes.h"
#include "PhysicsEx/OrvoPhyCollideDetect.h"
#include "PhysicsEx/OrvoPhyDiagnosticLog.h"
#include "PhysicsEx/OrvoPhyStepReport.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"

namespace PhysicsEx {

using namespace ColShape;
using namespace OrvoPhyKernel;

namespace {

// Reports through a latch of the call site's own: a world step raises each once.
#define REPORT(expression, message, function)                                                         \
    do {                                                                                              \
        static OrvoPhyReportLatch latch;                                                              \
        OrvoPhyLatchedReport(latch, expression, message, __FILE__, "PhysicsEx::" function, __LINE__); \
    } while (0)

void Append(OrvoPhyCommonData* data, float depth, const OrvoVec3& pos, const OrvoVec3& normal) {
    strOrvoContactGeom c;
    c.depth = depth;
    c.pos = pos;
    c.normal = normal;
    static_cast<OrvoPhyStdColResData*>(data)->AddCGeomData(&c);
}

float Root(float sq) {
    return sq > 0.0f ? sq * OrvoMath::InvSqrt(sq) : 0.0f;
}

OrvoVec3 Mean(const OrvoVec3* p, int n) {
    OrvoVec3 s(0, 0, 0);
    for (int i = 0; i < n; ++i) s = Add(s, p[i]);
    return Scale(s, 1.0f / float(n));
}

const float kCornerSign[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};

// ---------------------------------------------------------------------------------------
// Box against triangle

std::string& TriLogoName() {
    static std::string name = "LogoBoxTriStdCol.txt";
    return name;
}
std::string& TriAssertName() {
    static std::string name = "AssertBoxTriStdCol.txt";
    return name;
}

const OrvoPhyBaseGeom* g_pBoxGeom = nullptr;
const OrvoPhyBaseGeom* g_pTriGeom = nullptr;

// The log in the log folder, bounded (OrvoPhyDiagnosticLog.h).
FILE* OpenTriLog(const char* function) {
    return OrvoPhyOpenDiagnosticLog(TriLogoName(), "ab", function);
}

void LogGeoms(FILE* file, const char* function) {
    if (g_pBoxGeom == nullptr || g_pTriGeom == nullptr) {
        static OrvoPhyReportLatch latch;
        OrvoPhyLatchedReport(latch, "m_pGeom1 && m_pGeom2", "Geometry pointers is NULL!\n", __FILE__,
                             function, __LINE__);
        return;
    }
    g_pBoxGeom->DumpFileByHandle(file);
    g_pTriGeom->DumpFileByHandle(file);
}

void LogoReverseNormal() {
    FILE* file = OpenTriLog("PhysicsEx::OrvoPhyBoxTriStdCol::LogoReverseNormal");
    if (file == nullptr) return;
    std::fputs("In Function: CalcTriPlaneBoxPnt\n", file);
    std::fputs("Warning: Box and triangle standard collide error.\n", file);
    std::fputs("Triangle normal may be reverse!\n", file);
    LogGeoms(file, "PhysicsEx::OrvoPhyBoxTriStdCol::LogoReverseNormal");
    std::fputs("\n", file);
    std::fclose(file);
}

void LogoClipError(const char* function, const char* warning, const OrvoVec3* quad) {
    FILE* file = OpenTriLog(function);
    if (file == nullptr) return;
    std::fprintf(file, "In Function: %s\n", function + std::strlen("PhysicsEx::OrvoPhyBoxTriStdCol::"));
    std::fputs(warning, file);
    LogGeoms(file, function);
    std::fputs("Quad Point Data:\n", file);
    for (int i = 0; i < 4; ++i)
        std::fprintf(file, "Quad%d: %f, %f, %f\n", i, quad[i].x, quad[i].y, quad[i].z);
    std::fclose(file);
}

void FaceCorners(const _stBoxColData& b, const OrvoVec3& F, int m, OrvoVec3 out[4]) {
    const int k1 = kOther[m][0], k2 = kOther[m][1];
    for (int c = 0; c < 4; ++c)
        out[c] = Madd(Madd(F, b.axis[k1], kCornerSign[c][0] * b.extent[k1]), b.axis[k2],
                      kCornerSign[c][1] * b.extent[k2]);
}

// Clips in place; false when nothing is left.
bool Clip(OrvoVec3* pts, int& n, const OrvoVec3& m, float d) {
    OrvoVec3 out[16];
    int count = 0;
    ClipPolyByPlane(pts, n, out, &count, m, d);
    if (count > 10) count = 10;
    for (int i = 0; i < count; ++i) pts[i] = out[i];
    n = count;
    return n > 0;
}

int CalcTriPlaneBoxPntColData(const _stBoxColData& b, const _stTriColData& t, float depth,
                              OrvoPhyCommonData* data) {
    const OrvoVec3& n = t.normal;
    int m = -1;
    float best = 0.0f;
    for (int k = 0; k < 3; ++k)
        if (Abs(Dot(n, b.axis[k])) > best) {
            best = Abs(Dot(n, b.axis[k]));
            m = k;
        }
    if (m < 0) {
        REPORT("maxdir != -1", "Fatal Error! maxdir should not be -1!\n",
               "OrvoPhyBoxTriStdCol::CalcTriPlaneBoxPntColData");
        return 0;
    }
    const float s = Dot(n, b.axis[m]) >= 0.0f ? -1.0f : 1.0f;
    OrvoVec3 quad[4];
    FaceCorners(b, Madd(b.center, b.axis[m], s * b.extent[m]), m, quad);
    OrvoVec3 pts[16] = {quad[0], quad[1], quad[2], quad[3]};
    int num = 4;
    bool ok = Clip(pts, num, n, Dot(n, t.vertex[0]));
    for (int e = 0; ok && e < 3; ++e) {
        const OrvoVec3& from = t.vertex[e];
        const OrvoVec3& to = t.vertex[(e + 1) % 3];
        const OrvoVec3 m2 = Unit(Cross(Sub(to, from), n));
        ok = Clip(pts, num, m2, Dot(m2, to));
    }
    if (!ok) {
        LogoClipError("PhysicsEx::OrvoPhyBoxTriStdCol::CalcTriPlaneBoxPntColData",
                      "Warning: Box Point and Triangle Plane standard collide error.\n", quad);
        return 0;
    }
    Append(data, depth, Mean(pts, num), n);
    return 1;
}

int CalcTriVecBoxPlaneColData(const _stBoxColData& b, const _stTriColData& t, int k, float side, float depth,
                              OrvoPhyCommonData* data) {
    OrvoVec3 quad[4];
    FaceCorners(b, Madd(b.center, b.axis[k], side), k, quad);
    const OrvoVec3 m = side > 0.0f ? b.axis[k] : Neg(b.axis[k]);
    OrvoVec3 pts[16] = {t.vertex[0], t.vertex[1], t.vertex[2]};
    int num = 3;
    bool ok = Clip(pts, num, m, Dot(m, quad[0]));
    for (int c = 0; ok && c < 4; ++c) {
        const OrvoVec3 m2 = Unit(Cross(b.axis[k], Sub(quad[(c + 1) % 4], quad[c])));
        ok = Clip(pts, num, m2, Dot(m2, quad[(c + 1) % 4]));
    }
    if (!ok) {
        LogoClipError("PhysicsEx::OrvoPhyBoxTriStdCol::CalcTriVecBoxPlaneColData",
                      "Warning: Box Plane and Triangle Vector standard collide error.\n", quad);
        return 0;
    }
    Append(data, depth, Mean(pts, num), Neg(m));
    return 1;
}

int BoxTriEdgeContact(const _stBoxColData& b, const _stTriColData& t, int k, int e, const float x[3],
                      float depth, OrvoPhyCommonData* data) {
    const OrvoVec3& P = t.vertex[kEdgeVert[e][0]];
    const OrvoVec3 u = Sub(t.vertex[kEdgeVert[e][1]], P);
    const int k1 = kOther[k][0], k2 = kOther[k][1];
    const OrvoVec3 Q =
        Madd(Madd(Madd(b.center, b.axis[k1], x[k1]), b.axis[k2], x[k2]), b.axis[k], -b.extent[k]);
    const OrvoVec3 w = Scale(b.axis[k], 2.0f * b.extent[k]);
    float s, tt;
    PhysicsEx::CalcSegSegClosestParams(P, u, Q, w, s, tt);
    const OrvoVec3 pos = Scale(Add(Madd(P, u, s), Madd(Q, w, tt)), 0.5f);
    OrvoVec3 n = Unit(Cross(u, w));
    if (Dot(n, Sub(Q, b.center)) > 0.0f) n = Neg(n);
    Append(data, depth, pos, n);
    return 1;
}

int BoxTriCollide(const _stBoxColData& b, const _stTriColData& t, OrvoPhyCommonData* data) {
    const OrvoVec3& n = t.normal;
    OrvoVec3 p[3];
    for (int i = 0; i < 3; ++i) {
        const OrvoVec3 D = Sub(t.vertex[i], b.center);
        p[i] = OrvoVec3(Dot(D, b.axis[0]), Dot(D, b.axis[1]), Dot(D, b.axis[2]));
    }
    float best = 10000.0f, side = 0.0f;
    int chosen = -1;
    float edgeX[3] = {0, 0, 0};
    const float dn = Dot(n, Sub(t.vertex[0], b.center));
    if (dn > 0.0f) {
        if (OrvoPhyCollideDetect::GetDebugLevel() > 1) LogoReverseNormal();
    } else {
        const float radius = b.extent[0] * Abs(Dot(n, b.axis[0])) + b.extent[1] * Abs(Dot(n, b.axis[1])) +
                             b.extent[2] * Abs(Dot(n, b.axis[2]));
        if (Abs(dn) >= radius) return 0;
        if (radius - Abs(dn) < best) {
            best = radius - Abs(dn);
            chosen = 0;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const float lo = Min(p[0][k], Min(p[1][k], p[2][k])), hi = Max(p[0][k], Max(p[1][k], p[2][k]));
        const float over = b.extent[k] - lo, under = hi + b.extent[k];
        if (over <= 0.0f || under <= 0.0f) return 0;
        const float overlap = over > under ? under : over;
        if (overlap < best) {
            best = overlap;
            chosen = 1 + k;
            side = over > under ? -b.extent[k] : b.extent[k];
        }
    }
    for (int k = 0; k < 3; ++k) {
        const int k1 = kOther[k][0], k2 = kOther[k][1];
        for (int e = 0; e < 3; ++e) {
            const OrvoVec3& P = p[kEdgeVert[e][0]];
            const OrvoVec3& Q = p[kEdgeVert[e][1]];
            const OrvoVec3& T = p[e];
            const OrvoVec3 w = Sub(P, Q);
            OrvoVec3 L(0, 0, 0);
            L[k1] = w[k2];
            L[k2] = -w[k1];
            if (L[k1] == 0.0f && L[k2] == 0.0f) continue;
            L = Unit(L);
            const float W = Abs(b.extent[k1] * L[k1]) + Abs(b.extent[k2] * L[k2]);
            const float U = Dot(L, P), X = Dot(L, T);
            if (U > 0.0f) {
                if (U >= W) {
                    if (X >= W) return 0;
                    continue;
                }
                if (U > X) continue;
            } else if (U < 0.0f) {
                if (U <= -W) {
                    if (X <= -W) return 0;
                    continue;
                }
                if (U < X) continue;
            }
            const float overlap = W - Abs(U);
            if (!(overlap * 1.2f < best)) continue;  // also skips an overlap that is not a number
            best = overlap;
            chosen = 4 + 3 * k + e;
            edgeX[k] = 0.0f;
            edgeX[k1] = b.extent[k1] * L[k1] > 0.0f ? b.extent[k1] : -b.extent[k1];
            edgeX[k2] = b.extent[k2] * L[k2] > 0.0f ? b.extent[k2] : -b.extent[k2];
            if (!(U > 0.0f)) {
                edgeX[k1] = -edgeX[k1];
                edgeX[k2] = -edgeX[k2];
            }
        }
    }
    if (chosen < 0) {
        REPORT("intersection_index != -1", "intersection_index Can't Be -1!\n",
               "OrvoPhyBoxTriStdCol::BoxTriCollide");
        return 0;
    }
    if (best < 0.0001f) return 0;
    if (chosen == 0) return CalcTriPlaneBoxPntColData(b, t, best, data);
    if (chosen <= 3) return CalcTriVecBoxPlaneColData(b, t, chosen - 1, side, best, data);
    if (chosen <= 12) return BoxTriEdgeContact(b, t, (chosen - 4) / 3, (chosen - 4) % 3, edgeX, best, data);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Capsule against triangle

int CapEdgeContact(const _stCapColData& c, const _stTriColData& t, int j, OrvoPhyCommonData* data) {
    const OrvoVec3& A = c.begin;
    const OrvoVec3 AB = Sub(c.end, A);
    const OrvoVec3& Va = t.vertex[kEdgeVert[j][0]];
    const OrvoVec3 E = Sub(t.vertex[kEdgeVert[j][1]], Va);
    float s, u;
    PhysicsEx::CalcSegSegClosestParams(A, AB, Va, E, s, u);
    const OrvoVec3 pC = Madd(A, AB, s), pT = Madd(Va, E, u);
    const float d = Root(LenSq(Sub(pC, pT)));
    if (d >= c.radius) return 0;
    const OrvoVec3 n = d > 0.0f ? Scale(Sub(pC, pT), 1.0f / d) : t.normal;
    const float depth = c.radius - d;
    Append(data, depth, Madd(pT, n, -depth / 2.0f), n);
    return 1;
}

int CapVertexContact(const _stCapColData& c, const _stTriColData& t, int i, OrvoPhyCommonData* data) {
    OrvoVec3 q;
    CalcPntSegClosestPnt(t.vertex[i], c.begin, c.end, q);
    const float d = Root(LenSq(Sub(q, t.vertex[i])));
    if (d >= c.radius) return 0;
    const OrvoVec3 n = d > 0.0f ? Scale(Sub(q, t.vertex[i]), 1.0f / d) : t.normal;
    const float depth = c.radius - d;
    Append(data, depth, Madd(t.vertex[i], n, -depth / 2.0f), n);
    return 1;
}

int CapTriCollideSide(const _stCapColData& c, const _stTriColData& t, uint32_t flag,
                      OrvoPhyCommonData* data) {
    const OrvoVec3& A = c.begin;
    const OrvoVec3 AB = Sub(c.end, A);
    for (int i = 0; i < 3; ++i) {
        if (flag != kVertexCode[i]) continue;
        for (int o = 1; o <= 2; ++o) {
            const OrvoVec3& Vi = t.vertex[i];
            const OrvoVec3 E = Sub(t.vertex[(i + o) % 3], Vi);
            float s, u;
            PhysicsEx::CalcSegSegClosestParams(A, AB, Vi, E, s, u);
            if (s < 0.0f || s > 1.0f || u < 0.0f || u > 1.0f) continue;
            const OrvoVec3 pC = Madd(A, AB, s), pT = Madd(Vi, E, u);
            const float d = Root(LenSq(Sub(pC, pT)));
            if (d >= c.radius) return 0;
            const OrvoVec3 n = d > 0.0f ? Scale(Sub(pC, pT), 1.0f / d) : t.normal;
            Append(data, c.radius - d, Madd(pT, n, (c.radius - d) / 2.0f), n);
            return 1;
        }
        REPORT("0", "CapTriCollideSide Error!\n", "OrvoPhyCapTriStdCol::CapTriCollideSide");
        return 0;
    }
    for (int j = 0; j < 3; ++j)
        if (flag & kEdgeBit[j]) return CapEdgeContact(c, t, j, data);
    REPORT("0", "CapTriCollideSide Error!\n", "OrvoPhyCapTriStdCol::CapTriCollideSide");
    return 0;
}

int CapTriCollideRest(const _stCapColData& c, const _stTriColData& t, float distH, const OrvoVec3& L,
                      float distL, OrvoPhyCommonData* data) {
    if (!(distH > distL && distL > 0.0f))
        REPORT("dist_h>dist_l&&dist_l>0.0f", "Parameter Error!", "OrvoPhyCapTriStdCol::CapTriCollideRest");
    if (distL >= c.radius) return 0;
    const OrvoVec3 q = Madd(L, t.normal, -distL);
    uint32_t flag;
    if (!PhysicsEx::CheckPntTriEdges(t.vertex, q, flag)) return CapTriCollideSide(c, t, flag, data);
    const float depth = c.radius - distL;
    Append(data, depth, Madd(q, t.normal, -depth / 2.0f), t.normal);
    return 1;
}

int CapTriParallel(const _stCapColData& c, const _stTriColData& t, float h, OrvoPhyCommonData* data) {
    const OrvoVec3& A = c.begin;
    const OrvoVec3& B = c.end;
    const OrvoVec3 AB = Sub(B, A);
    const OrvoVec3& n = t.normal;
    const float r = c.radius;
    const OrvoVec3 qA = Madd(A, n, -h), qB = Madd(B, n, -h);
    uint32_t fA, fB;
    const bool inA = PhysicsEx::CheckPntTriEdges(t.vertex, qA, fA);
    const bool inB = PhysicsEx::CheckPntTriEdges(t.vertex, qB, fB);
    const float depth = r - h;
    if (inA && inB) {
        Append(data, depth, Madd(Scale(Add(qA, qB), 0.5f), n, -depth / 2.0f), n);
        return 1;
    }
    if (inA != inB) {
        const uint32_t flag = inA ? fB : fA;
        const OrvoVec3& qIn = inA ? qA : qB;
        for (int j = 0; j < 3; ++j) {
            if ((flag & kEdgeBit[j]) == 0) continue;
            const OrvoVec3& Va = t.vertex[kEdgeVert[j][0]];
            float s, u;
            PhysicsEx::CalcSegSegClosestParams(A, AB, Va, Sub(t.vertex[kEdgeVert[j][1]], Va), s, u);
            if (s < 0.0f || s > 1.0f || u < 0.0f || u > 1.0f) continue;
            const OrvoVec3 mid = Scale(Add(Madd(A, AB, s), qIn), 0.5f);
            Append(data, depth, Madd(mid, n, -depth / 2.0f), n);
            return 1;
        }
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        if (fA == kVertexCode[i] && fB == kVertexCode[i]) return CapVertexContact(c, t, i, data);
        if ((fA & kEdgeBit[i]) && (fB & kEdgeBit[i])) return CapEdgeContact(c, t, i, data);
    }
    OrvoVec3 p1[3], p2[3];
    float dist[3];
    float deepest = -1.0f;
    for (int j = 0; j < 3; ++j) {
        OrvoVec3 diff;
        dist[j] = PhysicsEx::CalcSegSegClosestPnts(A, B, t.vertex[kEdgeVert[j][0]], t.vertex[kEdgeVert[j][1]],
                                                   p1[j], p2[j], diff);
        if (dist[j] < r && r - dist[j] > deepest) deepest = r - dist[j];
    }
    if (deepest < 0.0f) return 0;
    OrvoVec3 sumDir(0, 0, 0), sumPos(0, 0, 0);
    int kept = 0;
    for (int j = 0; j < 3; ++j) {
        if (!(dist[j] < r) || r - dist[j] != deepest) continue;
        sumDir = Add(sumDir, Sub(p1[j], p2[j]));
        sumPos = Add(sumPos, p1[j]);
        ++kept;
    }
    const OrvoVec3 dir = LenSq(sumDir) > 0.0f ? Unit(sumDir) : n;
    if (kept == 1) {
        Append(data, deepest, Madd(sumPos, dir, -(r - deepest / 2.0f)), dir);
    } else {
        Append(data, deepest, Scale(sumPos, 1.0f / float(kept)), dir);
    }
    return 1;
}

int CapTriCollide(const _stCapColData& c, const _stTriColData& t, OrvoPhyCommonData* data) {
    const OrvoVec3& A = c.begin;
    const OrvoVec3& B = c.end;
    const float tA = Dot(t.normal, Sub(A, t.vertex[0])), tB = Dot(t.normal, Sub(B, t.vertex[0]));
    if ((tA <= 0.0f && tB <= 0.0f) || (tA >= c.radius && tB >= c.radius)) return 0;
    if (tA == tB) return CapTriParallel(c, t, tA, data);
    if (tA * tB > 0.0f) {
        if (tA > tB) return CapTriCollideRest(c, t, tA, B, tB, data);
        return CapTriCollideRest(c, t, tB, A, tA, data);
    }
    const OrvoVec3 P = Madd(A, Sub(B, A), tA / (tA - tB));
    uint32_t flag;
    if (PhysicsEx::CheckPntTriEdges(t.vertex, P, flag)) return 0;
    return CapTriCollideSide(c, t, flag, data);
}

// ---------------------------------------------------------------------------------------

int SphereTriCollide(const OrvoPhySphere& s, const _stTriColData& t, OrvoPhyCommonData* data) {
    const OrvoVec3& c = s.GetCenter();
    const float r = s.GetRadius();
    const OrvoVec3& n = t.normal;
    const float h = Dot(Sub(c, t.vertex[0]), n);
    if (h >= r || h <= -r) return 0;
    const OrvoVec3 q = Madd(c, n, -h);
    uint32_t flag;
    if (PhysicsEx::CheckPntTriEdges(t.vertex, q, flag)) {
        Append(data, r - h, Madd(q, n, -(r - h) / 2.0f), n);
        return 1;
    }
    for (int i = 0; i < 3; ++i) {
        if (flag != kVertexCode[i]) continue;
        const OrvoVec3 d3 = Sub(c, t.vertex[i]);
        const float d = Root(LenSq(d3));
        if (d >= r) return 0;
        const OrvoVec3 m = d > 0.0f ? Scale(d3, 1.0f / d) : n;
        Append(data, r - d, Madd(t.vertex[i], m, (r - d) / 2.0f), m);
        return 1;
    }
    for (int j = 0; j < 3; ++j) {
        if ((flag & kEdgeBit[j]) == 0) continue;
        OrvoVec3 q2;
        CalcPntSegClosestPnt(c, t.vertex[kEdgeVert[j][0]], t.vertex[kEdgeVert[j][1]], q2);
        const OrvoVec3 d3 = Sub(c, q2);
        const float d = Root(LenSq(d3));
        if (d >= r) return 0;
        const OrvoVec3 m = d > 0.0f ? Scale(d3, 1.0f / d) : n;
        Append(data, r - d, Madd(q2, m, (r - d) / 2.0f), m);
        return 1;
    }
    return 0;
}

int SegTriCollide(const _stSegColData& s, const _stTriColData& t, OrvoPhyCommonData* data) {
    const OrvoVec3& n = t.normal;
    const float o = Dot(n, t.vertex[0]);
    const float b = Dot(n, s.begin) - o, f = Dot(n, s.end) - o;
    if (b * f >= 0.0f) return 0;
    const OrvoVec3 P = Madd(s.begin, Sub(s.end, s.begin), b / (b - f));
    if (!PhysicsEx::IsPntInTri(t.vertex, P)) return 0;
    Append(data, 0.0f, P, n);
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------

OrvoPhyBoxTriStdCol::OrvoPhyBoxTriStdCol()
    : OrvoPhyBaseColFunc(PHY_COLRES_STANDARD, PHY_TYPE_BOX, PHY_TYPE_TRI) {}

int OrvoPhyBoxTriStdCol::Collide(const OrvoPhyBaseGeom* g1, const OrvoPhyBaseGeom* g2,
                                 OrvoPhyCommonData* data) {
    if (!Prologue(g1, g2, data, true, "PhysicsEx::OrvoPhyBoxTriStdCol::Collide")) return 0;
    g_pBoxGeom = g1;
    g_pTriGeom = g2;
    return BoxTriCollide(Box(g1), Tri(g2), data);
}

void OrvoPhyBoxTriStdCol::SetLogoFileName(const char* name) {
    TriLogoName() = name ? name : "";
}
void OrvoPhyBoxTriStdCol::SetAssertFileName(const char* name) {
    TriAssertName() = name ? name : "";
}
const char* OrvoPhyBoxTriStdCol::GetLogoFileName() const {
    return TriLogoName().c_str();
}
const char* OrvoPhyBoxTriStdCol::GetAssertFileName() const {
    return TriAssertName().c_str();
}

#define ORVO_STDCOL(NAME, T1, T2, AABB)                                                                \
    NAME::NAME() : OrvoPhyBaseColFunc(PHY_COLRES_STANDARD, T1, T2) {}                                  \
    int NAME::Collide(const OrvoPhyBaseGeom* g1, const OrvoPhyBaseGeom* g2, OrvoPhyCommonData* data) { \
        if (!Prologue(g1, g2, data, AABB, "PhysicsEx::" #NAME "::Collide")) return 0;

ORVO_STDCOL(OrvoPhyCapTriStdCol, PHY_TYPE_CAP, PHY_TYPE_TRI, true)
return CapTriCollide(Cap(g1), Tri(g2), data);
}

ORVO_STDCOL(OrvoPhySphereTriStdCol, PHY_TYPE_SPHERE, PHY_TYPE_TRI, true)
return SphereTriCollide(Sphere(g1), Tri(g2), data);
}

ORVO_STDCOL(OrvoPhySegTriStdCol, PHY_TYPE_SEG, PHY_TYPE_TRI, true)
return SegTriCollide(Seg(g1), Tri(g2), data);
}

#define ORVO_STDCOL_WALKERS(SHAPE, T1, LEAF_AABB)                              \
    ORVO_STDCOL(OrvoPhy##SHAPE##TriListStdCol, T1, PHY_TYPE_TRILIST, true)     \
    static OrvoPhy##SHAPE##TriStdCol tri;                                      \
    return WalkTriList(g1, g2, data, tri, false);                              \
    }                                                                          \
    ORVO_STDCOL(OrvoPhy##SHAPE##TriABTreeStdCol, T1, PHY_TYPE_TRIABTREE, true) \
    static OrvoPhy##SHAPE##TriListStdCol* list = [] {                          \
        static OrvoPhy##SHAPE##TriListStdCol instance;                         \
        instance.EnableAABBTest(LEAF_AABB);                                    \
        return &instance;                                                      \
    }();                                                                       \
    return WalkTree(g1, g2, data, *list, false);                               \
    }                                                                          \
    ORVO_STDCOL(OrvoPhy##SHAPE##TriMapStdCol, T1, PHY_TYPE_TRIMAP, true)       \
    static OrvoPhy##SHAPE##TriABTreeStdCol tree;                               \
    return WalkTriMap(g1, g2, data, tree, false);                              \
    }

ORVO_STDCOL_WALKERS(Sphere, PHY_TYPE_SPHERE, true)
ORVO_STDCOL_WALKERS(Box, PHY_TYPE_BOX, true)
ORVO_STDCOL_WALKERS(Cap, PHY_TYPE_CAP, true)
ORVO_STDCOL_WALKERS(Seg, PHY_TYPE_SEG, false)

// ---------------------------------------------------------------------------------------

OrvoSharedPtr<OrvoPhyBaseColFunc> OrvoPhyStdCDContainer::GetColFuncPtr(uint32_t type1, uint32_t type2) {
#define ORVO_STDCOL_ENTRY(INFIX, T1, T2) {T1, T2, OrvoPhyColFuncTable::Make<OrvoPhy##INFIX##StdCol>},
    static const OrvoPhyColFuncTable::Entry kPairs[] = {ORVO_PHY_COLLIDER_PAIRS(ORVO_STDCOL_ENTRY)};
#undef ORVO_STDCOL_ENTRY
    static const OrvoPhyColFuncTable* table = new OrvoPhyColFuncTable(kPairs);
    return table->Get(type1, type2);
}

}  // namespace PhysicsEx
