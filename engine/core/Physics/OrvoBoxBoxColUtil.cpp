// Box against box on the fifteen separating axes: the three faces of each box and the nine
// cross products of an axis of one with an axis of the other. The state of one query (the
// matrix of axis products and the oriented edge axes) lives in a context on the stack, so
// queries do not share anything.

#include <cstdio>

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyKernelInline.h"

using namespace OrvoPhyKernel;

namespace {

// Cyclic order: entry i holds the two axes after i, so entry 1 is 2, then 0.
const int kOtherAxes[3][2] = {{1, 2}, {2, 0}, {0, 1}};
// The corners run round the face, each differing from the next in one sign, because ClipPass joins
// consecutive entries as edges. Swapping two neighbours would make the quad cross itself.
const float kCornerSigns[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
// At this cosine the edges are about a quarter of a degree from parallel, and their cross product
// is too short to give a dependable direction.
const float kParallelEdges = 0.99999f;
// An overlap of 10000 or more is not accepted as a minimum, so a query can end with no axis
// chosen.
const float kNoAxisYet = 10000.0f;
// An edge axis must beat the best overlap so far by about five percent: against 1.0, an overlap of
// 0.96 gives 1.008 and loses, while 0.95 gives 0.9975 and wins. Near ties stay with the face.
const float kEdgeBias = 1.05f;
const float kShallowest = 1e-4f;
// Below this cosine a box axis counts as perpendicular to the face normal, and the support point
// stays in the middle along it instead of jumping to one end.
const float kSupportZero = 1e-4f;

enum AxisKind { AXIS_NONE, AXIS_FACE_A, AXIS_FACE_B, AXIS_EDGE };

// The boxes are referenced, not copied, so both must outlive the query. An edge slot stays unset
// when AxisOverlap skips its axis.
struct BoxPair {
    const OrvoBoxColData* a;
    const OrvoBoxColData* b;
    OrvoVec3 D;             // CB - CA
    float R[3][3];          // a_i . b_j
    OrvoVec3 edgeAxis[15];  // oriented edge axes at 6 + 3i + j
};

float Ext(const OrvoBoxColData& box, int i) {
    return box.extent[i];
}

void InitPair(BoxPair& q, const OrvoBoxColData& a, const OrvoBoxColData& b) {
    q.a = &a;
    q.b = &b;
    q.D = Sub(b.center, a.center);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) q.R[i][j] = Dot(a.axis[i], b.axis[j]);
}

// Overlap along axis index (0-14) and the signed projection s of D; false when skipped.
bool AxisOverlap(BoxPair& q, int index, float& overlap, float& s) {
    const OrvoBoxColData& A = *q.a;
    const OrvoBoxColData& B = *q.b;
    if (index < 3) {
        const int i = index;
        s = Dot(q.D, A.axis[i]);
        // Sum of both half sizes projected on the axis, less the distance between the centres. Two
        // aligned boxes of extent 1 with centres 1.5 apart give 1 + 1 - 1.5 = 0.5; at 3 apart the
        // result is -1, a gap.
        overlap = Ext(A, i) + Abs(q.R[i][0]) * Ext(B, 0) + Abs(q.R[i][1]) * Ext(B, 1) +
                  Abs(q.R[i][2]) * Ext(B, 2) - Abs(s);
        return true;
    }
    if (index < 6) {
        const int j = index - 3;
        s = Dot(q.D, B.axis[j]);
        overlap = Ext(B, j) + Abs(q.R[0][j]) * Ext(A, 0) + Abs(q.R[1][j]) * Ext(A, 1) +
                  Abs(q.R[2][j]) * Ext(A, 2) - Abs(s);
        return true;
    }
    // Inverts 6 + 3i + j: index 11 gives i = 1, j = 2.
    const int i = (index - 6) / 3, j = (index - 6) % 3;
    if (Abs(q.R[i][j]) >= kParallelEdges) return false;
    // Unit length makes the edge overlap a true distance, comparable with the face overlaps.
    const OrvoVec3 L0 = Unit(Cross(A.axis[i], B.axis[j]));
    s = Dot(L0, q.D);
    const int i1 = kOtherAxes[i][0], i2 = kOtherAxes[i][1], j1 = kOtherAxes[j][0], j2 = kOtherAxes[j][1];
    // Axes i and j are perpendicular to L0 and add nothing, so two terms for each box are enough.
    overlap = Abs(Dot(L0, A.axis[i1])) * Ext(A, i1) + Abs(Dot(L0, A.axis[i2])) * Ext(A, i2) +
              Abs(Dot(L0, B.axis[j1])) * Ext(B, j1) + Abs(Dot(L0, B.axis[j2])) * Ext(B, j2) - Abs(s);
    // D runs from A to B, so a negative s means that L0 already points from B to A, the direction
    // in which contact normals are given.
    q.edgeAxis[index] = s < 0.0f ? L0 : Neg(L0);
    return true;
}

float SignOf(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// The point of B deepest towards A for a face i of A with normal n.
OrvoVec3 SupportOfB(const BoxPair& q, int i, const OrvoVec3& n) {
    const OrvoBoxColData& B = *q.b;
    OrvoVec3 p = B.center;
    for (int j = 0; j < 3; ++j) {
        // With aligned boxes two of the three axes drop out here, and the result is the centre of
        // B's face rather than an arbitrary corner.
        const float sigma = Abs(q.R[i][j]) <= kSupportZero ? 0.0f : SignOf(Dot(n, B.axis[j]));
        p = Madd(p, B.axis[j], sigma * Ext(B, j));
    }
    return p;
}

// The point of A deepest towards B for a face j of B with normal n.
OrvoVec3 SupportOfA(const BoxPair& q, int j, const OrvoVec3& n) {
    const OrvoBoxColData& A = *q.a;
    OrvoVec3 p = A.center;
    for (int i = 0; i < 3; ++i) {
        // The sign is opposite to that in SupportOfB: n points from B to A, so A's deepest point
        // lies against it.
        const float sigma = Abs(q.R[i][j]) <= kSupportZero ? 0.0f : SignOf(-Dot(n, A.axis[i]));
        p = Madd(p, A.axis[i], sigma * Ext(A, i));
    }
    return p;
}

// The middle of the closest points of the two support edges of edge axis (i, j).
OrvoVec3 EdgePoint(const BoxPair& q, int index) {
    const OrvoBoxColData& A = *q.a;
    const OrvoBoxColData& B = *q.b;
    const int i = (index - 6) / 3, j = (index - 6) % 3;
    const OrvoVec3 L0 = Unit(Cross(A.axis[i], B.axis[j]));
    // Must agree with the orientation chosen in AxisOverlap, or the edges on the far sides of the
    // boxes would be picked.
    const bool positive = Dot(L0, q.D) < 0.0f;  // the oriented axis is L0
    // Any point on the edge's line would serve, since the closest points are sought on whole
    // lines; this is the edge's end at minus the extent.
    OrvoVec3 pa = Madd(A.center, A.axis[i], -Ext(A, i));
    for (int k = 0; k < 2; ++k) {
        const int m = kOtherAxes[i][k];
        const bool neg = Dot(L0, A.axis[m]) < 0.0f;
        // A's edge is the one furthest against the oriented axis. For B below the signs are
        // reversed, giving the edge furthest along it.
        const float sigma = positive ? (neg ? 1.0f : -1.0f) : (neg ? -1.0f : 1.0f);
        pa = Madd(pa, A.axis[m], sigma * Ext(A, m));
    }
    OrvoVec3 pb = Madd(B.center, B.axis[j], -Ext(B, j));
    for (int k = 0; k < 2; ++k) {
        const int m = kOtherAxes[j][k];
        const bool neg = Dot(L0, B.axis[m]) < 0.0f;
        const float sigma = positive ? (neg ? -1.0f : 1.0f) : (neg ? 1.0f : -1.0f);
        pb = Madd(pb, B.axis[m], sigma * Ext(B, m));
    }
    OrvoVec3 ca, cb;
    CalcLineLineClosestPnts(pa, A.axis[i], pb, B.axis[j], ca, cb);
    return Scale(Add(ca, cb), 0.5f);
}

void DumpBox(FILE* f, const OrvoBoxColData& box, const char* centerLabel) {
    for (int i = 0; i < 3; ++i)
        std::fprintf(f, "Axis%d: %f, %f, %f\n", i, box.axis[i].x, box.axis[i].y, box.axis[i].z);
    std::fprintf(f, "Extent: %f, %f, %f\n", box.extent.x, box.extent.y, box.extent.z);
    std::fprintf(f, "%s: %f, %f, %f\n", centerLabel, box.center.x, box.center.y, box.center.z);
}

}  // namespace

// Stops at the first axis with a gap. Boxes that just touch have overlap 0 and count as apart, and
// a skipped parallel edge pair decides nothing.
bool OrvoCollideUtil::TestBoxBoxCol(const OrvoBoxColData& a, const OrvoBoxColData& b) {
    BoxPair q;
    InitPair(q, a, b);
    for (int index = 0; index < 15; ++index) {
        float overlap, s;
        if (!AxisOverlap(q, index, overlap, s)) continue;
        if (!(overlap > 0.0f)) return false;
    }
    return true;
}

// The axis of least overlap gives depth and normal: moving A by depth along normalA separates the
// boxes on that axis. Outputs are written only on a hit, and null ones are skipped.
bool OrvoCollideUtil::BoxBoxCollide(const OrvoBoxColData& a, const OrvoBoxColData& b, int flags, float* depth,
                                    OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
    BoxPair q;
    InitPair(q, a, b);
    float best = kNoAxisYet, bestS = 0.0f;
    int bestIndex = -1;
    for (int index = 0; index < 15; ++index) {
        float overlap, s;
        if (!AxisOverlap(q, index, overlap, s)) continue;
        if (!(overlap > 0.0f)) return false;
        // The strict comparison leaves ties with the earlier index, so a face wins over an edge of
        // equal overlap.
        if (overlap < best) {
            best = overlap;
            bestIndex = index;
            bestS = s;
        }
    }
    // Nothing below the starting value (boxes of enormous size): no contact to give.
    if (bestIndex < 0) return false;
    OrvoVec3 n, p;
    if (bestIndex < 3) {
        n = bestS >= 0.0f ? Neg(a.axis[bestIndex]) : a.axis[bestIndex];
        p = SupportOfB(q, bestIndex, n);
    } else if (bestIndex < 6) {
        n = bestS >= 0.0f ? Neg(b.axis[bestIndex - 3]) : b.axis[bestIndex - 3];
        p = SupportOfA(q, bestIndex - 3, n);
    } else {
        n = q.edgeAxis[bestIndex];
        p = EdgePoint(q, bestIndex);
    }
    if (depth) *depth = best;
    if (pos) *pos = p;
    if ((flags & 1) && normalA) *normalA = n;
    if ((flags & 2) && normalB) *normalB = Neg(n);
    return true;
}

// Gives at most one contact, with its normal from B to A; the int argument is ignored. The caller
// must provide room for one entry.
int OrvoCollideUtil::BoxBoxColEx(const OrvoBoxColData& a, const OrvoBoxColData& b, int,
                                 OrvoContactGeom* contacts) {
    BoxPair q;
    InitPair(q, a, b);
    float best = kNoAxisYet, sigma = 1.0f;
    int bestIndex = -1;
    for (int index = 0; index < 15; ++index) {
        float overlap, s;
        if (!AxisOverlap(q, index, overlap, s)) continue;
        if (!(overlap > 0.0f)) return 0;
        if (index < 6) {
            if (overlap < best) {
                best = overlap;
                bestIndex = index;
                // Orients the face axis from B to A. Edge axes need no sign here because their
                // stored axis is already oriented.
                sigma = s >= 0.0f ? -1.0f : 1.0f;
            }
        } else if (overlap * kEdgeBias < best) {
            best = overlap;
            bestIndex = index;
        }
    }
    if (bestIndex < 0) {
        ORVO_PHY_REPORT("intersection_index != -1", "Box & Box Collide Error!\n", "BoxBoxColEx");
        return 0;
    }
    if (best < kShallowest) return 0;
    if (bestIndex < 3)
        return CalcVecPlaneColEx(a, b, Scale(a.axis[bestIndex], sigma), false, bestIndex, contacts);
    if (bestIndex < 6)
        return CalcVecPlaneColEx(a, b, Scale(b.axis[bestIndex - 3], sigma), true, bestIndex - 3, contacts);
    contacts[0].depth = best;
    contacts[0].normal = q.edgeAxis[bestIndex];
    contacts[0].pos = EdgePoint(q, bestIndex);
    return 1;
}

// Clips the face of the other (incident) box that looks at the reference face against that face's
// rectangle, then averages the points that lie within the incident box into one contact.
int CalcVecPlaneColEx(const OrvoBoxColData& a, const OrvoBoxColData& b, const OrvoVec3& normal,
                      bool referenceIsB, int face, OrvoContactGeom* contacts) {
    const OrvoBoxColData& R = referenceIsB ? b : a;
    const OrvoBoxColData& I = referenceIsB ? a : b;
    const OrvoVec3 N = referenceIsB ? Neg(normal) : normal;  // from the incident box towards the reference

    // The incident face belongs to the axis most nearly along N; on a tie the lower index stays.
    float k[3];
    for (int m = 0; m < 3; ++m) k[m] = Dot(N, I.axis[m]);
    int m = -1;
    float bestK = 0.0f;
    if (Abs(k[0]) > 0.0f) {
        m = 0;
        bestK = Abs(k[0]);
    }
    if (bestK < Abs(k[1])) {
        m = 1;
        bestK = Abs(k[1]);
    }
    if (Abs(k[2]) > bestK) {
        m = 2;
        bestK = Abs(k[2]);
    }
    if (m == -1) {
        if (FILE* f = static_cast<FILE*>(OrvoPhy_OpenDiagnosticFile("CalcVecPlaneColEx_Debug1.txt", "wb"))) {
            std::fprintf(f, "Box0 Data\n");
            DumpBox(f, R, "CenterPos");
            std::fprintf(f, "Box1 Data\n");
            DumpBox(f, I, "CenterPos");
            std::fprintf(f, "Collision Normal: %f, %f, %f\n", N.x, N.y, N.z);
            std::fclose(f);
        }
        ORVO_PHY_REPORT("maxdir != -1", "Fatal Error! maxdir should not be -1", "CalcVecPlaneColEx");
        // Degenerate axes only: there is no incident face to clip.
        return 0;
    }
    // N leads towards the reference box, so this sign selects the incident face on that side.
    const float sigma = k[m] >= 0.0f ? 1.0f : -1.0f;
    const OrvoVec3 F = Madd(I.center, I.axis[m], sigma * Ext(I, m));
    const int m1 = kOtherAxes[m][0], m2 = kOtherAxes[m][1];
    const int f1 = kOtherAxes[face][0], f2 = kOtherAxes[face][1];
    float quad[4][2];
    for (int c = 0; c < 4; ++c) {
        const OrvoVec3 corner = Madd(Madd(F, I.axis[m1], kCornerSigns[c][0] * Ext(I, m1)), I.axis[m2],
                                     kCornerSigns[c][1] * Ext(I, m2));
        // The corners become 2D coordinates in the reference face, measured from its centre.
        const OrvoVec3 rel = Sub(corner, R.center);
        quad[c][0] = Dot(rel, R.axis[f1]);
        quad[c][1] = Dot(rel, R.axis[f2]);
    }
    float clipped[8][2];
    const int count = IntersectRectQuad(Ext(R, f1), Ext(R, f2), quad, clipped);
    if (count < 1) ORVO_PHY_REPORT("retnum>=1", "BoxBoxCol Error!\n", "CalcVecPlaneColEx");

    const float cosine = Dot(I.axis[m], R.axis[face]);
    // Turns a depth measured along the incident axis into one along the reference normal: with a
    // cosine of 0.8, a depth of 0.4 becomes 0.5.
    const float scale = cosine != 0.0f ? Abs(1.0f / cosine) : 0.0f;
    // N points into the reference box from the incident side, so the face that meets the other box
    // lies against N.
    const OrvoVec3 faceCenter = Madd(R.center, N, -Ext(R, face));
    OrvoVec3 sum = V(0.0f, 0.0f, 0.0f);
    float depthSum = 0.0f;
    int kept = 0;
    for (int c = 0; c < count; ++c) {
        const OrvoVec3 P = Madd(Madd(faceCenter, R.axis[f1], clipped[c][0]), R.axis[f2], clipped[c][1]);
        // P lies on the reference face; a negative value means that it is outside the incident
        // box's thickness, and it is left out of the average.
        const float depth = (Ext(I, m) - Abs(Dot(Sub(P, I.center), I.axis[m]))) * scale;
        if (depth >= 0.0f) {
            sum = Add(sum, P);
            depthSum += depth;
            ++kept;
        }
    }
    if (kept == 0) {
        if (FILE* f = static_cast<FILE*>(OrvoPhy_OpenDiagnosticFile("CalcVecPlaneColEx_Debug2.txt", "wb"))) {
            std::fprintf(f, "Box0 Data:\n");
            DumpBox(f, a, "Center");
            std::fprintf(f, "Box1 Data:\n");
            DumpBox(f, b, "Center");
            std::fclose(f);
        }
        return 0;
    }
    // Depths of 0.1, 0.1, 0.3 and 0.3 give one contact of depth 0.2 at the mean point. Kept is at
    // least 1 here.
    const float inv = 1.0f / static_cast<float>(kept);
    contacts[0].pos = Scale(sum, inv);
    contacts[0].depth = depthSum * inv;
    // The caller's normal, not N: it runs from B to A whichever box is the reference.
    contacts[0].normal = normal;
    return 1;
}

namespace {

// One pass of the rectangle clip along coordinate axis (0: x, 1: y) against |c| <= h.
int ClipPass(const float (*in)[2], int count, float h, int axis, float (*out)[2],
             const char* overflowCondition) {
    // Clips against both bounds in one pass, keeping inside vertices and adding crossings in the
    // order of travel. The input and output arrays must be different, since output is written
    // while input is still being read.
    const int other = 1 - axis;
    int n = 0;
    bool overflow = false;
    auto emit = [&](float c, float o) {
        // Points past the eighth are dropped and reported after the loop, so the output array is
        // not overrun.
        if (n >= 8) {
            overflow = true;
            return;
        }
        out[n][axis] = c;
        out[n][other] = o;
        ++n;
    };
    auto region = [&](float c) { return c < -h ? 0 : (c > h ? 2 : 1); };
    for (int k = 0; k < count; ++k) {
        const float* p = in[k];
        const float* q = in[(k + 1) % count];
        const int rp = region(p[axis]), rq = region(q[axis]);
        if (rp == 1) emit(p[axis], p[other]);
        // The ends lie in different regions whenever this runs, so the divisor is not zero. With h
        // = 1, the edge from (-2, 0) to (2, 4) clipped in x gives (-1, 1) and (1, 3).
        auto cross = [&](float X) {
            emit(X, p[other] + (X - p[axis]) / (q[axis] - p[axis]) * (q[other] - p[other]));
        };
        if (rp == 0 && rq == 1)
            cross(-h);
        else if (rp == 0 && rq == 2) {
            cross(-h);
            cross(h);
        } else if (rp == 1 && rq == 0)
            cross(-h);
        else if (rp == 1 && rq == 2)
            cross(h);
        else if (rp == 2 && rq == 0) {
            cross(h);
            cross(-h);
        } else if (rp == 2 && rq == 1)
            cross(h);
    }
    if (overflow) ORVO_PHY_REPORT(overflowCondition, "Array Data Overflow!\n", "IntersectRectQuad");
    return n;
}

}  // namespace

// The rectangle is centred on the origin. A convex quad gives at most 8 points, two more for each
// pass; 0 means that it misses the rectangle.
int IntersectRectQuad(float halfX, float halfY, const float quad[4][2], float out[8][2]) {
    float tmp[8][2];
    const int tmpnum = ClipPass(quad, 4, halfX, 0, tmp, "tmpnum<=8");
    return ClipPass(tmp, tmpnum, halfY, 1, out, "retnum<=8");
}

// Works on infinite lines, and both directions must be unit vectors because the divisor 1 - c * c
// assumes it. Nearly parallel lines have no distinct closest pair, so the two given points are
// returned.
void CalcLineLineClosestPnts(const OrvoVec3& pa, const OrvoVec3& da, const OrvoVec3& pb, const OrvoVec3& db,
                             OrvoVec3& onA, OrvoVec3& onB) {
    const float c = Dot(da, db);
    const OrvoVec3 w = Sub(pa, pb);
    const float qa = Dot(w, da), qb = Dot(w, db);
    const float den = 1.0f - c * c;
    float ta = 0.0f, tb = 0.0f;
    if (den > 1e-4f) {
        ta = (qb * c - qa) / den;
        tb = (qb - qa * c) / den;
    }
    onA = Madd(pa, da, ta);
    onB = Madd(pb, db, tb);
}
