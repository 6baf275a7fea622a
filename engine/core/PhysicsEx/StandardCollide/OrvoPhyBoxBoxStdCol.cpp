/*
 * Finds the contacts of two oriented boxes with the separating axis test. Collide runs the shared
 * prologue and remembers both geometries for the error dumps; BoxBoxCollide then measures the
 * overlap on the face axes of both boxes and on the cross products of their edges, and leaves at
 * the first axis without overlap. The axis of least overlap picks the contact builder: a face axis
 * clips one face against the other, an edge axis gives a single point. In both cases the contact
 * normal points from the second box to the first. The dump file names and remembered geometries
 * are shared by all instances.
 */
#include <cstdio>
#include <string>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyColShapes.h"
#include "PhysicsEx/OrvoPhyCollideDetect.h"
#include "PhysicsEx/OrvoPhyDiagnosticLog.h"
#include "PhysicsEx/OrvoPhyStepReport.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"

namespace PhysicsEx {

using namespace ColShape;
using namespace OrvoPhyKernel;

namespace {

const char* kClass = "PhysicsEx::OrvoPhyBoxBoxStdCol::";

std::string& LogoName() {
    static std::string name = "LogoBoxBoxStdCol.txt";
    return name;
}
std::string& AssertName() {
    static std::string name = "AssertBoxBoxStdCol.txt";
    return name;
}

// Borrowed pointers, set by Collide after its prologue and not cleared afterwards. They are
// meaningful only while that call runs, which is when the dumps read them.
const OrvoPhyBaseGeom* g_pGeom1 = nullptr;
const OrvoPhyBaseGeom* g_pGeom2 = nullptr;

// The corners run round the perimeter, so neighbours differ in one sign. ClipPass joins
// consecutive points as edges; an order such as (-,-), (-,+), (+,-), (+,+) would turn two sides
// into diagonals.
const float kCornerSign[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};

void ReportAt(OrvoPhyReportLatch& latch, const char* expression, const char* message, const char* function,
              unsigned line) {
    const std::string f = std::string(kClass) + function;
    OrvoPhyLatchedReport(latch, expression, message, "PhysicsEx/StandardCollide/OrvoPhyBoxBoxStdCol.cpp",
                         f.c_str(), line);
}

// Reports through a latch of the call site's own: a world step raises each once.
#define BOXBOX_REPORT(expression, message, function, line)    \
    do {                                                      \
        static OrvoPhyReportLatch latch;                      \
        ReportAt(latch, expression, message, function, line); \
    } while (0)

// The dumps go to the log folder, the appended log bounded (OrvoPhyDiagnosticLog.h).
FILE* OpenDump(const std::string& name, const char* mode, const char* function) {
    // The temporary string lives until the end of this full expression, so the pointer from
    // c_str() stays valid during the call.
    return OrvoPhyOpenDiagnosticLog(name, mode, (std::string(kClass) + function).c_str());
}

bool DumpGeoms(FILE* file, const char* function) {
    if (g_pGeom1 == nullptr || g_pGeom2 == nullptr) {
        BOXBOX_REPORT("m_pGeom1&&m_pGeom2", "Geometry pointer is NULL!\n", function, __LINE__);
        return false;
    }
    g_pGeom1->DumpFileByHandle(file);
    g_pGeom2->DumpFileByHandle(file);
    return true;
}

void DumpAssertBoxBoxStdColError(const char* function) {
    // Opened with "wb", so the file keeps just the latest failure, whereas the log dump below uses
    // "ab" and adds an entry each time.
    FILE* file = OpenDump(AssertName(), "wb", "DumpAssertBoxBoxStdColError");
    if (file == nullptr) return;
    std::fprintf(file, "In Function: %s\n", function);
    std::fputs("Assert: Box and box standard collide error.\n", file);
    DumpGeoms(file, "DumpAssertBoxBoxStdColError");
    std::fclose(file);
}

void DumpLogoBoxBoxStdColError(const char* function) {
    FILE* file = OpenDump(LogoName(), "ab", "DumpLogoBoxBoxStdColError");
    if (file == nullptr) return;
    std::fprintf(file, "In Function: %s\n", function);
    std::fputs("Warning: Box and box standard collide error.\n", file);
    DumpGeoms(file, "DumpLogoBoxBoxStdColError");
    std::fputs("\n", file);
    std::fclose(file);
}

void DumpBoxBoxStdColError(const char* message, const char* function) {
    // Level 1 writes the dump and then raises the latched report, level 2 only appends to the log,
    // and other levels stay silent. The message text is used at level 1 alone.
    const int level = OrvoPhyCollideDetect::GetDebugLevel();
    if (level == 1) {
        DumpAssertBoxBoxStdColError(function);
        BOXBOX_REPORT("0", message, function, __LINE__);
    } else if (level == 2) {
        DumpLogoBoxBoxStdColError(function);
    }
}

void Append(OrvoPhyStdColResData* out, float depth, const OrvoVec3& pos, const OrvoVec3& normal) {
    strOrvoContactGeom c;
    c.depth = depth;
    c.pos = pos;
    c.normal = normal;
    out->AddCGeomData(&c);
}

// Face case: the incident face of Q clipped against the reference face k of P.
void CalcVecPlaneCol(const _stBoxColData& P, const _stBoxColData& Q, int k, float side, bool flip,
                     OrvoPhyStdColResData* out) {
    // n is the normal stored in the contacts and points from the second box to the first. m points
    // from Q towards P; the two differ when the reference box P is the second one, hence flip.
    const OrvoVec3 n = side < 1.0f ? Neg(P.axis[k]) : P.axis[k];
    const OrvoVec3 m = flip ? Neg(n) : n;
    // Picks the face of Q that looks most directly at P. With orthonormal axes the best cosine is
    // at least 1/sqrt(3), about 0.577, so j stays -1 only for broken axes, such as ones holding
    // NaN.
    int j = -1;
    float best = 0.0f, sj = 0.0f;
    for (int a = 0; a < 3; ++a) {
        const float s = Dot(m, Q.axis[a]);
        if (Abs(s) > best) {
            best = Abs(s);
            j = a;
            sj = s;
        }
    }
    if (j < 0) {
        BOXBOX_REPORT("0", "OrvoPhyBoxBoxStdCol::CalcVecPlaneCol Error: max_dir should not be -1!\n",
                      "CalcVecPlaneCol", __LINE__);
        return;
    }
    const float t = sj >= 0.0f ? 1.0f : -1.0f;
    const OrvoVec3 G = Madd(Q.center, Q.axis[j], t * Q.extent[j]);
    const int j1 = kOther[j][0], j2 = kOther[j][1];
    const int k1 = kOther[k][0], k2 = kOther[k][1];
    float quad[4][2];
    // The corners of that face are expressed in P's own two face axes, relative to P's centre,
    // which makes the reference face a rectangle centred on the origin.
    for (int c = 0; c < 4; ++c) {
        const OrvoVec3 corner = Madd(Madd(G, Q.axis[j1], kCornerSign[c][0] * Q.extent[j1]), Q.axis[j2],
                                     kCornerSign[c][1] * Q.extent[j2]);
        const OrvoVec3 rel = Sub(corner, P.center);
        quad[c][0] = Dot(rel, P.axis[k1]);
        quad[c][1] = Dot(rel, P.axis[k2]);
    }
    float clipped[8][2];
    const int num = OrvoPhyBoxBoxStdCol::IntersectRectQuad(P.extent[k1], P.extent[k2], quad, clipped);
    // Leaving here adds no contact, yet BoxBoxCollide still returns 1, so a result of 1 does not
    // promise a new entry in out.
    if (num == 0) {
        BOXBOX_REPORT("0", "OrvoPhyBoxBoxStdCol::CalcVecPlaneCol Error: No intersect!\n", "CalcVecPlaneCol",
                      __LINE__);
        return;
    }
    // O is the centre of P's face towards Q. The clipped points are placed on that plane, not on
    // Q's face.
    const OrvoVec3 O = Madd(P.center, m, -P.extent[k]);
    const float denom = Abs(Dot(P.axis[k], Q.axis[j]));
    for (int i = 0; i < num; ++i) {
        const OrvoVec3 X = Madd(Madd(O, P.axis[k1], clipped[i][0]), P.axis[k2], clipped[i][1]);
        // The numerator is how far X lies inside Q, measured along Q's axis; dividing by the
        // cosine turns it into a length along P's normal. With extent 1, a projection of 0.8 and a
        // cosine of 0.8, the depth is 0.2 / 0.8 = 0.25. A negative depth means X is outside Q and
        // is dropped.
        const float depth = (Q.extent[j] - Abs(Dot(Sub(X, Q.center), Q.axis[j]))) / denom;
        if (depth >= 0.0f) Append(out, depth, X, n);
    }
}

// Edge case: one contact at the middle of the closest points of the two edge lines.
void CalcSegSegAxBCol(const _stBoxColData& A, const _stBoxColData& B, int i, int j, const OrvoVec3& L,
                      const int sign[6], float depth, OrvoPhyStdColResData* out) {
    // Moves from each centre to a corner on the chosen edge. The signs across the edge select the
    // edge facing the other box; the sign along it may be either, because the lines are solved
    // without end limits.
    OrvoVec3 pA = A.center, pB = B.center;
    for (int k = 0; k < 3; ++k) {
        if (sign[k] == 1 || sign[k] == -1)
            pA = Madd(pA, A.axis[k], float(sign[k]) * A.extent[k]);
        else
            BOXBOX_REPORT("0", "CalcSegSegAxBCol Error: parameter sign[0] value is illegal!\n",
                          "CalcSegSegAxBCol", __LINE__);
        if (sign[3 + k] == 1 || sign[3 + k] == -1)
            pB = Madd(pB, B.axis[k], float(sign[3 + k]) * B.extent[k]);
        else
            BOXBOX_REPORT("0", "CalcSegSegAxBCol Error: parameter sign[1] value is illegal!\n",
                          "CalcSegSegAxBCol", __LINE__);
    }
    const OrvoVec3& u = A.axis[i];
    const OrvoVec3& v = B.axis[j];
    const float C = Dot(u, v);
    const float det = 1.0f - C * C;
    float s = 0.0f, t = 0.0f;
    // For nearly parallel edges s and t stay 0 and the two corners are used as they are. This can
    // happen: a cosine of 0.99997 passes the parallel test in BoxBoxCollide, but gives det of
    // about 0.00006.
    if (det > 0.0001f) {
        const OrvoVec3 w = Sub(pA, pB);
        const float wu = Dot(w, u), wv = Dot(w, v);
        s = (C * wv - wu) / det;
        t = (wv - C * wu) / det;
    }
    const OrvoVec3 qa = Madd(pA, u, s), qb = Madd(pB, v, t);
    Append(out, depth, Scale(Add(qa, qb), 0.5f), L);
}

int BoxBoxCollide(const _stBoxColData& A, const _stBoxColData& B, OrvoPhyStdColResData* out) {
    const OrvoVec3 D = Sub(B.center, A.center);
    float R[3][3];
    float best = 10000.0f, side = 0.0f;
    int chosen = -1;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) R[i][j] = Dot(A.axis[i], B.axis[j]);
        const float a = Dot(A.axis[i], D);
        // Sum of both half-widths on this axis minus the centre distance. For aligned boxes of
        // extent 1 with centres 1.5 apart along x, this gives 1 + 1 - 1.5 = 0.5 on x and 2 on y
        // and z, so x is chosen with side -1 and the normal is -x.
        const float overlap = Abs(R[i][0]) * B.extent[0] + Abs(R[i][1]) * B.extent[1] +
                              Abs(R[i][2]) * B.extent[2] + A.extent[i] - Abs(a);
        // Boxes that merely touch have overlap 0 and count as apart.
        if (overlap <= 0.0f) return 0;
        if (overlap < best) {
            best = overlap;
            chosen = i;
            side = a >= 0.0f ? -1.0f : 1.0f;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float a = Dot(B.axis[j], D);
        const float overlap = Abs(R[0][j]) * A.extent[0] + Abs(R[1][j]) * A.extent[1] +
                              Abs(R[2][j]) * A.extent[2] + B.extent[j] - Abs(a);
        if (overlap <= 0.0f) return 0;
        if (overlap < best) {
            best = overlap;
            chosen = 3 + j;
            side = a >= 0.0f ? -1.0f : 1.0f;
        }
    }
    OrvoVec3 normal(0, 0, 0);
    int sign[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cross product of nearly parallel edges is close to zero and has no reliable
            // direction to normalise.
            if (Abs(R[i][j]) >= 1.0f - 0.00001f) continue;
            OrvoVec3 L = Unit(Cross(A.axis[i], B.axis[j]));
            const int i1 = kOther[i][0], i2 = kOther[i][1], j1 = kOther[j][0], j2 = kOther[j][1];
            // L is perpendicular to A.axis[i] and B.axis[j], so only the other two axes of each
            // box add to the half-widths.
            const float E = Dot(L, A.axis[i1]), E2 = Dot(L, A.axis[i2]);
            const float C = Dot(L, B.axis[j1]), C2 = Dot(L, B.axis[j2]);
            const float F = Dot(L, D);
            const float overlap = Abs(C2) * B.extent[j2] + Abs(C) * B.extent[j1] + Abs(E2) * A.extent[i2] +
                                  Abs(E) * A.extent[i1] - Abs(F);
            if (overlap <= 0.0f) return 0;
            // An edge axis must beat the best so far by about 5 percent, which favours face
            // contacts with their several points. Against a best of 0.50, an overlap of 0.48 gives
            // 0.504 and is skipped, while 0.47 gives 0.4935 and wins. The separation test above
            // must come first, since a skipped axis can still prove the boxes apart.
            if (!(overlap * 1.05f < best)) continue;  // also skips an overlap that is not a number
            best = overlap;
            // Edge pairs are coded from 6 upwards: i = 1, j = 2 gives 11, which the dispatch below
            // decodes as 5 / 3 = 1 and 5 % 3 = 2.
            chosen = 6 + 3 * i + j;
            for (int& s : sign) s = 0;
            sign[i] = -1;
            sign[3 + j] = -1;
            // E, E2, C and C2 were taken with L before it is negated, so the signs in both
            // branches refer to the old direction.
            if (F >= 0.0f) {
                L = Neg(L);
                sign[i1] = E >= 0.0f ? 1 : -1;
                sign[i2] = E2 >= 0.0f ? 1 : -1;
                sign[3 + j1] = C >= 0.0f ? -1 : 1;
                sign[3 + j2] = C2 >= 0.0f ? -1 : 1;
            } else {
                sign[i1] = E >= 0.0f ? -1 : 1;
                sign[i2] = E2 >= 0.0f ? -1 : 1;
                sign[3 + j1] = C >= 0.0f ? 1 : -1;
                sign[3 + j2] = C2 >= 0.0f ? 1 : -1;
            }
            normal = L;
        }
    // Reached when no overlap was below the starting 10000, because each was larger or not a
    // number.
    if (chosen < 0) {
        DumpBoxBoxStdColError("Error: intersection_index can't be -1!\n", "BoxBoxCollide");
        return 0;
    }
    if (chosen < 3)
        CalcVecPlaneCol(A, B, chosen, side, false, out);
    else if (chosen < 6)
        CalcVecPlaneCol(B, A, chosen - 3, side, true, out);
    else
        CalcSegSegAxBCol(A, B, (chosen - 6) / 3, (chosen - 6) % 3, normal, sign, best, out);
    return 1;
}

// One pass of the rectangle clip: the polygon against |coordinate axis| <= h.
int ClipPass(const float (*in)[2], int n, float h, int axis, float (*out)[2], int cap, bool& overflow) {
    int count = 0;
    auto emit = [&](float x, float y) {
        if (count >= cap) {
            overflow = true;
            return;
        }
        out[count][0] = x;
        out[count][1] = y;
        ++count;
    };
    // The bounds themselves count as inside. A corner exactly on a bound with its next neighbour
    // beyond it is therefore emitted twice, once as itself and once as the crossing.
    auto code = [&](const float* p) { return p[axis] < -h ? 0 : (p[axis] > h ? 2 : 1); };
    auto cross = [&](const float* s, const float* e, float X) {
        const int o = 1 - axis;
        // Called only when the end codes differ, so the divisor is not zero. With h = 1, the edge
        // (0,0) to (2,1) crosses at 0 + 1 * 1 / 2 = 0.5.
        const float other = s[o] + (e[o] - s[o]) * (X - s[axis]) / (e[axis] - s[axis]);
        if (axis == 0)
            emit(X, other);
        else
            emit(other, X);
    };
    for (int i = 0; i < n; ++i) {
        const float* s = in[i];
        const float* e = in[(i + 1) % n];
        const int cs = code(s), ce = code(e);
        if (cs == 0) {
            if (ce == 1)
                cross(s, e, -h);
            else if (ce == 2) {
                // An edge spanning the whole strip emits the bound nearer its start first, which
                // keeps the output in perimeter order for the next pass.
                cross(s, e, -h);
                cross(s, e, h);
            }
        } else if (cs == 1) {
            emit(s[0], s[1]);
            if (ce == 0)
                cross(s, e, -h);
            else if (ce == 2)
                cross(s, e, h);
        } else {
            if (ce == 0) {
                cross(s, e, h);
                cross(s, e, -h);
            } else if (ce == 1) {
                cross(s, e, h);
            }
        }
    }
    return count;
}

}  // namespace

int OrvoPhyBoxBoxStdCol::IntersectRectQuad(float hx, float hy, const float quad[4][2], float out[8][2]) {
    float tmp[8][2];
    bool overflow = false;
    // Clips in x, then clips that result in y. Each pass adds at most two corners to a convex
    // polygon, so a quad grows from 4 to 6 to 8 and fits. If nothing is left after x, the second
    // pass has no edges to visit and returns 0.
    const int tmpnum = ClipPass(quad, 4, hx, 0, tmp, 8, overflow);
    if (overflow)
        BOXBOX_REPORT("tmpnum<=8", "OrvoPhyBoxBoxStdCol::IntersectRectQuad Error: Array Data Overflow!\n",
                      "IntersectRectQuad", __LINE__);
    overflow = false;
    const int retnum = ClipPass(tmp, tmpnum, hy, 1, out, 8, overflow);
    if (overflow)
        BOXBOX_REPORT("retnum<=8", "OrvoPhyBoxBoxStdCol::IntersectRectQuad Error: Array Data Overflow!\n",
                      "IntersectRectQuad", __LINE__);
    return retnum;
}

OrvoPhyBoxBoxStdCol::OrvoPhyBoxBoxStdCol()
    : OrvoPhyBaseColFunc(PHY_COLRES_STANDARD, PHY_TYPE_BOX, PHY_TYPE_BOX) {}

int OrvoPhyBoxBoxStdCol::Collide(const OrvoPhyBaseGeom* g1, const OrvoPhyBaseGeom* g2,
                                 OrvoPhyCommonData* data) {
    if (!Prologue(g1, g2, data, true, "PhysicsEx::OrvoPhyBoxBoxStdCol::Collide")) return 0;
    g_pGeom1 = g1;
    g_pGeom2 = g2;
    // The cast is unchecked: data must be an OrvoPhyStdColResData. The result is 1 or 0, not a
    // contact count.
    return BoxBoxCollide(Box(g1), Box(g2), static_cast<OrvoPhyStdColResData*>(data));
}

void OrvoPhyBoxBoxStdCol::SetLogoFileName(const char* name) {
    LogoName() = name ? name : "";
}
void OrvoPhyBoxBoxStdCol::SetAssertFileName(const char* name) {
    AssertName() = name ? name : "";
}
const char* OrvoPhyBoxBoxStdCol::GetLogoFileName() const {
    // The pointer holds only until the name is next set, through any instance.
    return LogoName().c_str();
}
const char* OrvoPhyBoxBoxStdCol::GetAssertFileName() const {
    return AssertName().c_str();
}

}  // namespace PhysicsEx
