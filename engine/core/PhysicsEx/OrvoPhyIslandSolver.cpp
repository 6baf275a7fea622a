// The island steppers of the second physics world and their successive-over-relaxation
// solvers. Jacobian rows are 12 floats: the first object's linear and angular parts, then
// the second object's. The steppers' arrays come from the world's step arena, so a steady
// scene allocates nothing per step.
//
// Every peer of a match must compute the same multipliers bit for bit, whatever its build: the
// row solver's sums run in one fixed order, written out in the source, and the vector
// instructions it uses (SSE2, present on every x86-64) only do element-wise products and sums,
// which round exactly as the scalar ones do.

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyStepArena.h"
#include "PhysicsEx/OrvoPhyStepReport.h"
#include "PhysicsEx/OrvoPhyWorld.h"

namespace PhysicsEx {

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const int kRow = 12;

uint32_t g_nSeed = 0;

template <class T>
struct Scratch {
    T* p;
    explicit Scratch(size_t n) : p(static_cast<T*>(OrvoMem_AllocSize((n ? n : 1) * sizeof(T)))) {}
    ~Scratch() { OrvoMem_Free(p); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T& operator[](size_t i) { return p[i]; }
    const T& operator[](size_t i) const { return p[i]; }
};

OrvoMat3 Mul(const OrvoMat3& a, const OrvoMat3& b) {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

OrvoMat3 Transposed(const OrvoMat3& a) {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[j][i];
    return r;
}

// M v with v a column.
void MulVec(const OrvoMat3& m, const float* v, float* out) {
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

float Dot6(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + a[4] * b[4] + a[5] * b[5];
}

int CapIterations(int iterations) {
    if (iterations < 0) return 0;
    return iterations > OrvoPhyWorld::kMaxSolverIterations ? OrvoPhyWorld::kMaxSolverIterations : iterations;
}

// The island index of an object of a joint: its tag when that names it in this island.
int IslandIndex(const OrvoPhyObject* o, OrvoPhyMobileObj** objects, int nb) {
    if (o == nullptr) return -1;
    const int tag = o->GetTag();
    return tag >= 0 && tag < nb && objects[tag] == o ? tag : -1;
}

// Row r of M^-1 J^T: each half's linear part times its object's inverse mass and its angular
// part times its object's inverse inertia; zero in a half without an object.
void ComputeInvMJTRow(const float* j, const int* jb, OrvoPhyMobileObj** objects, const OrvoMat3* invI,
                      float* o) {
    for (int half = 0; half < 2; ++half) {
        const int b = jb[half];
        float* oh = o + 6 * half;
        if (b < 0) {
            for (int k = 0; k < 6; ++k) oh[k] = 0.0f;
            continue;
        }
        const float k = objects[b]->GetInvMass();
        for (int i = 0; i < 3; ++i) oh[i] = k * j[6 * half + i];
        MulVec(invI[b], j + 6 * half + 3, oh + 3);
    }
}

void ComputeInvMJT(int m, const float* J, const int* jb, OrvoPhyMobileObj** objects, const OrvoMat3* invI,
                   float* iMJ) {
    for (int r = 0; r < m; ++r) ComputeInvMJTRow(J + r * kRow, jb + 2 * r, objects, invI, iMJ + r * kRow);
}

void MultiplyJ(int m, const float* J, const int* jb, const float* v, float* out) {
    for (int r = 0; r < m; ++r) {
        float sum = 0.0f;
        for (int half = 0; half < 2; ++half) {
            const int b = jb[2 * r + half];
            if (b >= 0) sum += Dot6(J + r * kRow + 6 * half, v + b * 6);
        }
        out[r] = sum;
    }
}

// A[i][j] (+)= X half of row i . Y half of row j.
void JTinvMJ2Array(float* A, const float* X, const float* Y, int n1, int n2, int stride, bool add) {
    for (int i = 0; i < n1; ++i)
        for (int j = 0; j < n2; ++j) {
            const float v = Dot6(X + i * kRow, Y + j * kRow);
            A[i * stride + j] = add ? A[i * stride + j] + v : v;
        }
}

struct IslandRows {
    int m = 0;
    int active = 0;
};

struct Prepared {
    Scratch<OrvoMat3> invI;
    Scratch<float> t;
    explicit Prepared(int nb) : invI(size_t(nb)), t(size_t(nb) * 6) {}
};

// Steps 1 to 3 shared by both steppers: island tags, world inertia, gyroscopic term, gravity.
void PrepareObjects(OrvoPhyMobileObj** objects, int nb, float gravity, OrvoMat3* invI) {
    for (int i = 0; i < nb; ++i) objects[i]->SetTag(i);
    for (int i = 0; i < nb; ++i) {
        OrvoPhyMobileObj* o = objects[i];
        // A frozen object takes no force and gives way to nothing.
        if (o->FreezeIfNotFinite()) {
            invI[i].Zero();
            continue;
        }
        const OrvoMat3& R = o->GetRotation();
        const OrvoMat3 Rt = Transposed(R);
        const OrvoMat3 Iw = Mul(Mul(Rt, o->GetMass().GetInertia()), R);
        invI[i] = Mul(Mul(Rt, o->GetInvInertia()), R);
        const OrvoVec3 w = o->GetRotVel();
        float wf[3] = {w.x, w.y, w.z}, Iwf[3];
        MulVec(Iw, wf, Iwf);
        const OrvoVec3 gyro(w.y * Iwf[2] - w.z * Iwf[1], w.z * Iwf[0] - w.x * Iwf[2],
                            w.x * Iwf[1] - w.y * Iwf[0]);
        const OrvoVec3& tq = o->GetTorque();
        o->SetTorque(OrvoVec3(tq.x - gyro.x, tq.y - gyro.y, tq.z - gyro.z));
        const OrvoVec3& f = o->GetForce();
        o->SetForce(OrvoVec3(f.x, f.y - o->GetMass().GetMass() * gravity, f.z));
    }
}

// Asks every joint for its row count; invalid counts are reported and make the joint sit
// the step out, since its multiplier store holds six rows.
int CollectActive(OrvoPhyJoint** joints, int nj, OrvoPhyJoint** active, int* rows, const char* function) {
    int na = 0;
    for (int i = 0; i < nj; ++i) {
        JointInfo1 info = {0, 0};
        joints[i]->GetInfo1(&info);
        if (info.m < 0 || info.m > 6 || info.nub < 0 || info.nub > info.m) {
            static OrvoPhyReportLatch latch;
            OrvoPhyLatchedReport(latch,
                                 "info[i].m>=0 && info[i].m<=6 && info[i].nub>=0 && info[i].nub<=info[i].m",
                                 "Invalid JointInfo1 Data!\n", __FILE__, function, __LINE__);
            continue;
        }
        if (info.m > 0) {
            active[na] = joints[i];
            rows[na] = info.m;
            ++na;
        }
    }
    return na;
}

struct RowArrays {
    float *J, *rhs, *cfm, *lo, *hi, *lambda;
    int *jb, *findex;
    RowArrays()
        : J(nullptr),
          rhs(nullptr),
          cfm(nullptr),
          lo(nullptr),
          hi(nullptr),
          lambda(nullptr),
          jb(nullptr),
          findex(nullptr) {}
    RowArrays(OrvoPhyStepArena& arena, int m)
        : J(arena.Take<float>(size_t(m) * kRow)),
          rhs(arena.Take<float>(size_t(m))),
          cfm(arena.Take<float>(size_t(m))),
          lo(arena.Take<float>(size_t(m))),
          hi(arena.Take<float>(size_t(m))),
          lambda(arena.Take<float>(size_t(m))),
          jb(arena.Take<int>(size_t(m) * 2)),
          findex(arena.Take<int>(size_t(m))) {}
    bool Ok() const { return J && rhs && cfm && lo && hi && lambda && jb && findex; }
};

// A joint whose rows are not finite (a contact far out of range, a joint of the host's) would
// make the multipliers, and through them every object of the island, not a number: its rows
// are emptied and its multipliers cleared, so it sits the step out.
void LeaveOutRowsNotFinite(OrvoPhyJoint* joint, RowArrays& a, int ofs, int rows) {
    // A float is finite when its exponent is not all ones; the test runs four floats at a time.
    const __m128i exponent = _mm_set1_epi32(0x7F800000);
    __m128i bad = _mm_setzero_si128();
    auto check = [&](__m128 v) {
        bad = _mm_or_si128(bad, _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(v), exponent), exponent));
    };
    for (int r = ofs; r < ofs + rows; ++r) {
        const float* j = a.J + size_t(r) * kRow;
        check(_mm_loadu_ps(j));
        check(_mm_loadu_ps(j + 4));
        check(_mm_loadu_ps(j + 8));
        check(_mm_setr_ps(a.rhs[r], a.cfm[r], 0.0f, 0.0f));
    }
    bool finite = _mm_movemask_epi8(bad) == 0;
    for (int r = ofs; r < ofs + rows && finite; ++r) finite = !std::isnan(a.lo[r]) && !std::isnan(a.hi[r]);
    for (int r = 0; r < rows && finite; ++r) finite = std::isfinite(joint->GetLambda()[r]);
    if (finite) return;
    for (int r = ofs; r < ofs + rows; ++r) {
        for (int k = 0; k < kRow; ++k) a.J[size_t(r * kRow + k)] = 0.0f;
        a.rhs[size_t(r)] = 0.0f;
        a.lo[size_t(r)] = -kInf;
        a.hi[size_t(r)] = kInf;
        a.findex[size_t(r)] = -1;
        if (!std::isfinite(a.cfm[size_t(r)]) || a.cfm[size_t(r)] <= 0.0f) a.cfm[size_t(r)] = 1.0f;
    }
    for (int r = 0; r < rows; ++r) joint->GetLambda()[r] = 0.0f;
    ORVO_PHY_STEP_REPORT("finite rows",
                         "OrvoPhyWorld: Joint rows that are not finite are left out of the step!\n");
}

void FillRows(OrvoPhyJoint** active, const int* rows, const int* ofs, int na, int m, float h, float cfmValue,
              float erp, OrvoPhyMobileObj** objects, int nb, RowArrays& a) {
    SetZeroF(a.J, m * kRow);
    SetZeroF(a.rhs, m);
    SetValueF(a.cfm, m, cfmValue);
    SetValueF(a.lo, m, -kInf);
    SetValueF(a.hi, m, kInf);
    SetValueI(a.findex, m, -1);
    OrvoVec3* Jv = reinterpret_cast<OrvoVec3*>(a.J);
    for (int i = 0; i < na; ++i) {
        const int o = ofs[i];
        JointInfo2 info;
        info.invStep = 1.0f / h;
        info.erp = erp;
        info.linear1 = Jv + o * 4 + 0;
        info.angular1 = Jv + o * 4 + 1;
        info.linear2 = Jv + o * 4 + 2;
        info.angular2 = Jv + o * 4 + 3;
        info.rowSkip = 4;
        info.rhs = a.rhs + o;
        info.cfm = a.cfm + o;
        info.lo = a.lo + o;
        info.hi = a.hi + o;
        info.findex = a.findex + o;
        active[i]->GetInfo2(&info);
        LeaveOutRowsNotFinite(active[i], a, o, rows[i]);
        for (int r = 0; r < rows[i]; ++r) {
            int& f = a.findex[size_t(o + r)];
            // A friction index must name a row of the same joint.
            if (f >= rows[i]) f = -1;
            if (f >= 0) f += o;
        }
        const int b1 = IslandIndex(active[i]->GetLinkObject(0), objects, nb);
        const int b2 = IslandIndex(active[i]->GetLinkObject(1), objects, nb);
        for (int r = 0; r < rows[i]; ++r) {
            a.jb[size_t(2 * (o + r))] = b1;
            a.jb[size_t(2 * (o + r) + 1)] = b2;
        }
    }
}

// t = (1/mass) force + v/h, invI torque + w/h per object.
void VelocityTerms(OrvoPhyMobileObj** objects, int nb, const OrvoMat3* invI, float h, float* t) {
    for (int i = 0; i < nb; ++i) {
        const OrvoPhyMobileObj* o = objects[i];
        const float im = o->GetInvMass();
        const OrvoVec3& f = o->GetForce();
        const OrvoVec3 v = o->GetLinVel(), w = o->GetRotVel();
        float* ti = t + i * 6;
        ti[0] = im * f.x + v.x / h;
        ti[1] = im * f.y + v.y / h;
        ti[2] = im * f.z + v.z / h;
        const float tq[3] = {o->GetTorque().x, o->GetTorque().y, o->GetTorque().z};
        MulVec(invI[i], tq, ti + 3);
        ti[3] += w.x / h;
        ti[4] += w.y / h;
        ti[5] += w.z / h;
    }
}

// Steps 7 to 9: external forces, integration, cleared accumulators.
void Integrate(OrvoPhyMobileObj** objects, int nb, const OrvoMat3* invI, float h) {
    for (int i = 0; i < nb; ++i) {
        OrvoPhyMobileObj* o = objects[i];
        if (o->IsFrozen()) continue;
        const float im = o->GetInvMass();
        const OrvoVec3 v = o->GetLinVel(), f = o->GetForce();
        o->SetLinVel(OrvoVec3(v.x + h * im * f.x, v.y + h * im * f.y, v.z + h * im * f.z));
        const float tq[3] = {o->GetTorque().x * h, o->GetTorque().y * h, o->GetTorque().z * h};
        float dw[3];
        MulVec(invI[i], tq, dw);
        const OrvoVec3 w = o->GetRotVel();
        o->SetRotVel(OrvoVec3(w.x + dw[0], w.y + dw[1], w.z + dw[2]));
    }
    for (int i = 0; i < nb; ++i)
        if (!objects[i]->IsFrozen()) objects[i]->StepRun(h);
    for (int i = 0; i < nb; ++i) {
        objects[i]->SetForce(OrvoVec3(0, 0, 0));
        objects[i]->SetTorque(OrvoVec3(0, 0, 0));
    }
}

// One row of the row solver, packed for its sweeps: everything a visit reads, in two cache lines.
// The halves of J are interleaved element by element (first object's k-th, second object's k-th),
// so that one vector product serves both halves.
struct alignas(64) PackedRow {
    float J[kRow];    // scaled by the row's relaxation step; zero in a half without an object
    float iMJ[kRow];  // M^-1 J^T, first half then second; zero in a half without an object
    float rhs;        // scaled
    float cfmStep;    // the step times cfm
    float lo, hi;     // the bounds; with a friction index, the ones last set
    int32_t b1, b2;   // where the objects' velocity changes are read (see SetUpRows)
    int32_t w1, w2;   // and where they are written
};
static_assert(sizeof(PackedRow) == 128, "a packed row fills two cache lines");

// Velocity changes, six floats per object, eight apart; after the objects' come a block that
// stays zero and a block that nothing reads.
const int kBody = 8;

// One island's rows, set up for their sweeps.
struct RowSolve {
    int m, iterations;
    PackedRow* rows;
    float* lambda;
    float* f8;
    int* orders;    // the row order of each block of 8 sweeps, one after the other
    int* findex;    // per row, the row whose multiplier bounds it, or -1; null when no row has one
    float* hiCopy;  // per row, the hi such bounds are made from
    bool rare;      // some row has a friction index, one object in both halves, or lo above hi
};

// Where mask is set b, else a.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, b), _mm_andnot_ps(mask, a));
}

// M^-1 J^T of every row into the packed rows, as ComputeInvMJTRow computes it, lane by lane: the
// angular part of a half is the columns of its object's inverse inertia times the row's three
// angular values, summed first to last as MulVec does.
void ComputeInvMJTRows(OrvoPhyStepArena& arena, int m, int nb, const float* J, const int* jb,
                       OrvoPhyMobileObj** objects, const OrvoMat3* invI, PackedRow* rows) {
    // Per object: its inverse mass in every lane, then the three columns of its inverse inertia.
    __m128* body = arena.Take<__m128>(size_t(nb) * 4);
    if (body == nullptr) {
        for (int r = 0; r < m; ++r) ComputeInvMJTRow(J + r * kRow, jb + 2 * r, objects, invI, rows[r].iMJ);
        return;
    }
    for (int b = 0; b < nb; ++b) {
        const OrvoMat3& I = invI[b];
        body[4 * b] = _mm_set1_ps(objects[b]->GetInvMass());
        for (int c = 0; c < 3; ++c) body[4 * b + 1 + c] = _mm_setr_ps(I[0][c], I[1][c], I[2][c], 0.0f);
    }
    const __m128 zeros = _mm_setzero_ps();
    for (int r = 0; r < m; ++r) {
        const float* j = J + r * kRow;
        float* o = rows[r].iMJ;
        for (int half = 0; half < 2; ++half) {
            const int b = jb[2 * r + half];
            float* oh = o + 6 * half;
            if (b < 0) {
                _mm_storeu_ps(oh, zeros);
                _mm_storel_pi(reinterpret_cast<__m64*>(oh + 4), zeros);
                continue;
            }
            const float* jh = j + 6 * half;
            const __m128* B = body + 4 * b;
            const __m128 lin = _mm_mul_ps(B[0], _mm_loadu_ps(jh));
            __m128 ang = _mm_mul_ps(B[1], _mm_set1_ps(jh[3]));
            ang = _mm_add_ps(ang, _mm_mul_ps(B[2], _mm_set1_ps(jh[4])));
            ang = _mm_add_ps(ang, _mm_mul_ps(B[3], _mm_set1_ps(jh[5])));
            _mm_storel_pi(reinterpret_cast<__m64*>(oh), lin);
            _mm_store_ss(oh + 2, _mm_movehl_ps(lin, lin));
            _mm_store_ss(oh + 3, ang);
            _mm_storel_pi(reinterpret_cast<__m64*>(oh + 4),
                          _mm_shuffle_ps(ang, ang, _MM_SHUFFLE(3, 3, 2, 1)));
        }
    }
}

// The set-up of SOR_LCP (see the header): the damped warm start, M^-1 J^T, the starting velocity
// changes into fc, the relaxation steps, and the rows packed for the sweeps. All the row orders of
// the sweeps are drawn here, so that the process-wide seed advances as the sweeps' shuffles
// would, island after island, whatever order the sweeps then run in. With writeBack the scaled
// rows and right-hand sides go back into J and rhs. False (fc zeroed when m is 0) when there is
// nothing to sweep.
bool SetUpRows(OrvoPhyStepArena& arena, int m, int nb, float* J, const int* jb, OrvoPhyMobileObj** objects,
               const OrvoMat3* invI, float* lambda, float* fc, float* rhs, const float* lo, const float* hi,
               const float* cfm, const int* findex, int iterations, float w, bool writeBack, RowSolve& s) {
    if (m <= 0) {
        for (int i = 0; i < nb * 6; ++i) fc[i] = 0.0f;
        return false;
    }
    iterations = CapIterations(iterations);
    for (int r = 0; r < m; ++r) lambda[r] *= 0.9f;
    const int blocks = (iterations + 7) / 8;
    s.m = m;
    s.iterations = iterations;
    s.lambda = lambda;
    s.rows = arena.Take<PackedRow>(size_t(m));
    s.f8 = arena.Take<float>((size_t(nb) + 2) * kBody);
    s.orders = arena.Take<int>(size_t(m) * size_t(blocks > 0 ? blocks : 1));
    s.findex = nullptr;
    s.hiCopy = nullptr;
    bool friction = false, same = false, ordered = true;
    for (int r = 0; r < m; ++r) {
        friction = friction || (findex[r] >= 0 && findex[r] < m);
        same = same || (jb[2 * r] >= 0 && jb[2 * r] == jb[2 * r + 1]);
        ordered = ordered && lo[r] <= hi[r];
    }
    s.rare = friction || same || !ordered;
    if (friction) {
        s.findex = arena.Take<int>(size_t(m));
        s.hiCopy = arena.Take<float>(size_t(m));
    }
    if (!s.rows || !s.f8 || !s.orders || (friction && (!s.findex || !s.hiCopy))) {
        ORVO_REPORT("0", "OrvoPhyWorld::SOR_LCP: Alloc Memory Failed!\n");
        return false;
    }
    ComputeInvMJTRows(arena, m, nb, J, jb, objects, invI, s.rows);
    // The starting velocity changes, M^-1 J^T lambda, summed row after row, lane by lane. A row
    // whose multiplier is zero adds zeros, which change no sum that starts at +0 (so none of these),
    // and is left out: every contact row starts at zero.
    for (int k = 0; k < (nb + 2) * kBody; ++k) s.f8[k] = 0.0f;
    for (int r = 0; r < m; ++r) {
        if (lambda[r] == 0.0f) continue;
        const __m128 l = _mm_set1_ps(lambda[r]);
        const float* im = s.rows[r].iMJ;
        for (int half = 0; half < 2; ++half) {
            const int b = jb[2 * r + half];
            if (b < 0) continue;
            float* f = s.f8 + b * kBody;
            const __m128 zeros = _mm_setzero_ps();
            const __m128 im45 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(im + 6 * half + 4));
            const __m128 f45 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(f + 4));
            _mm_storeu_ps(f, _mm_add_ps(_mm_loadu_ps(f), _mm_mul_ps(l, _mm_loadu_ps(im + 6 * half))));
            _mm_storel_pi(reinterpret_cast<__m64*>(f + 4), _mm_add_ps(f45, _mm_mul_ps(l, im45)));
        }
    }
    for (int r = 0; r < m; ++r) {
        float* j = J + r * kRow;
        PackedRow& p = s.rows[r];
        float d = Dot6(j, p.iMJ);
        if (jb[2 * r + 1] >= 0) d += Dot6(j + 6, p.iMJ + 6);
        const float ad = w / (d + cfm[r]);
        // A half without an object reads the zero block and writes the one nothing reads; its J is
        // zero as well (as its M^-1 J^T is), so that its products add exactly nothing.
        const __m128 adv = _mm_set1_ps(ad), zeros = _mm_setzero_ps();
        __m128 a03 = zeros, a45 = zeros, b03 = zeros, b45 = zeros;
        if (jb[2 * r] >= 0) {
            a03 = _mm_mul_ps(_mm_loadu_ps(j), adv);
            a45 = _mm_mul_ps(_mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(j + 4)), adv);
        }
        if (jb[2 * r + 1] >= 0) {
            b03 = _mm_mul_ps(_mm_loadu_ps(j + 6), adv);
            b45 = _mm_mul_ps(_mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(j + 10)), adv);
        }
        _mm_store_ps(p.J, _mm_unpacklo_ps(a03, b03));
        _mm_store_ps(p.J + 4, _mm_unpackhi_ps(a03, b03));
        _mm_store_ps(p.J + 8, _mm_unpacklo_ps(a45, b45));
        p.rhs = rhs[r] * ad;
        p.cfmStep = ad * cfm[r];
        p.lo = lo[r];
        p.hi = hi[r];
        const int zero = nb * kBody, sink = zero + kBody;
        p.b1 = jb[2 * r] >= 0 ? jb[2 * r] * kBody : zero;
        p.b2 = jb[2 * r + 1] >= 0 ? jb[2 * r + 1] * kBody : zero;
        p.w1 = jb[2 * r] >= 0 ? p.b1 : sink;
        p.w2 = jb[2 * r + 1] >= 0 ? p.b2 : sink;
        if (friction) {
            s.findex[r] = findex[r] >= 0 && findex[r] < m ? findex[r] : -1;
            s.hiCopy[r] = hi[r];
        }
        if (writeBack) {
            for (int k = 0; k < kRow; ++k) j[k] *= ad;
            rhs[r] = p.rhs;
        }
    }
    int n = 0;
    for (int r = 0; r < m; ++r)
        if (findex[r] < 0) s.orders[n++] = r;
    for (int r = 0; r < m; ++r)
        if (findex[r] >= 0) s.orders[n++] = r;
    for (int b = 0; b < blocks; ++b) {
        int* order = s.orders + size_t(b) * size_t(m);
        if (b > 0) std::memcpy(order, order - m, sizeof(int) * size_t(m));
        for (int i = 1; i < m; ++i) {
            g_nSeed = g_nSeed * 1664525u + 1013904223u;
            const int k = int((uint64_t(uint32_t(i + 1)) * g_nSeed) >> 32);
            const int tmp = order[i];
            order[i] = order[k];
            order[k] = tmp;
        }
    }
    return true;
}

// One visit of row order[e], value for value as the reference sweep. The multiplier l + delta is
// projected onto [lo, hi] (the lower bound first) with masks, without branches, since whether a
// row hits its bound changes from sweep to sweep and a mispredicted branch stalls the sweep.
// Prefetch: the island's rows are many (see Sweep); Rare: the island has rows with a friction index,
// with one object in both halves or with lo above hi (RowSolve::rare). Without those, the
// projection is max(lo, min(hi, next)), which picks what the comparisons pick (next itself on a
// tie or a NaN, as the strict comparisons do) in fewer instructions.
template <bool Prefetch, bool Rare>
__attribute__((always_inline)) inline void VisitRow(RowSolve& s, const int* order, int e) {
    // The rows come in shuffled order: the one a few visits ahead is fetched now.
    if (Prefetch && e + 4 < s.m) __builtin_prefetch(&s.rows[order[e + 4]], 0, 3);
    const int r = order[e];
    PackedRow& p = s.rows[r];
    if (Rare && s.findex != nullptr && s.findex[r] >= 0) {
        p.hi = std::fabs(s.hiCopy[r] * s.lambda[s.findex[r]]);
        p.lo = -p.hi;
    }
    const __m128 rlo = _mm_load_ss(&p.lo), rhi = _mm_load_ss(&p.hi);
    const __m128 l = _mm_load_ss(&s.lambda[r]);
    // Both halves' J . velocity change at once, in lanes 0 and 1, each summed from its first
    // product to its sixth.
    const float* f1 = s.f8 + p.b1;
    const float* f2 = s.f8 + p.b2;
    const __m128 zeros = _mm_setzero_ps();
    const __m128 x = _mm_loadu_ps(f1), y = _mm_loadu_ps(f2);
    const __m128 x45 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(f1 + 4));
    const __m128 y45 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(f2 + 4));
    const __m128 p01 = _mm_mul_ps(_mm_unpacklo_ps(x, y), _mm_load_ps(p.J));
    const __m128 p23 = _mm_mul_ps(_mm_unpackhi_ps(x, y), _mm_load_ps(p.J + 4));
    const __m128 p45 = _mm_mul_ps(_mm_unpacklo_ps(x45, y45), _mm_load_ps(p.J + 8));
    __m128 dots = _mm_add_ps(p01, _mm_movehl_ps(p01, p01));
    dots = _mm_add_ps(dots, p23);
    dots = _mm_add_ps(dots, _mm_movehl_ps(p23, p23));
    dots = _mm_add_ps(dots, p45);
    dots = _mm_add_ps(dots, _mm_movehl_ps(p45, p45));
    __m128 delta = _mm_sub_ss(_mm_load_ss(&p.rhs), _mm_mul_ss(l, _mm_load_ss(&p.cfmStep)));
    delta = _mm_sub_ss(delta, dots);
    delta = _mm_sub_ss(delta, _mm_shuffle_ps(dots, dots, 1));
    const __m128 next = _mm_add_ss(l, delta);
    const __m128 below = _mm_cmplt_ss(next, rlo);
    const __m128 clamped = _mm_or_ps(below, _mm_cmpgt_ss(next, rhi));
    if (Rare) {
        const __m128 bound = Select(below, rhi, rlo);
        _mm_store_ss(&s.lambda[r], Select(clamped, next, bound));
        delta = Select(clamped, delta, _mm_sub_ss(bound, l));
    } else {
        const __m128 value = _mm_max_ss(rlo, _mm_min_ss(rhi, next));
        _mm_store_ss(&s.lambda[r], value);
        // Most visits leave their multiplier inside its bounds (friction rows without bounds
        // always do): that case goes on with delta at once.
        if (__builtin_expect(_mm_movemask_ps(clamped) & 1, 0)) delta = _mm_sub_ss(value, l);
    }
    const __m128 d = _mm_shuffle_ps(delta, delta, 0);
    float* w1 = s.f8 + p.w1;
    float* w2 = s.f8 + p.w2;
    const __m128 im45 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(p.iMJ + 4));
    const __m128 im1011 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(p.iMJ + 10));
    _mm_storeu_ps(w1, _mm_add_ps(x, _mm_mul_ps(d, _mm_load_ps(p.iMJ))));
    _mm_storel_pi(reinterpret_cast<__m64*>(w1 + 4), _mm_add_ps(x45, _mm_mul_ps(d, im45)));
    // The second half reads after the first half writes, should the two be one object.
    const bool same = Rare && p.w2 == p.w1;
    const __m128 y2 = same ? _mm_loadu_ps(w2) : y;
    const __m128 y245 = same ? _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(w2 + 4)) : y45;
    _mm_storeu_ps(w2, _mm_add_ps(y2, _mm_mul_ps(d, _mm_loadu_ps(p.iMJ + 6))));
    _mm_storel_pi(reinterpret_cast<__m64*>(w2 + 4), _mm_add_ps(y245, _mm_mul_ps(d, im1011)));
}

// One visit in each of two islands at once, for islands without rare rows: lanes 0 and 1 carry the
// first island's two halves and lanes 2 and 3 the second island's, and every lane computes what
// VisitRow computes for its row, operation for operation. The islands share nothing, so neither
// visit sees the other.
template <bool Prefetch>
__attribute__((always_inline)) inline void VisitRowPair(RowSolve& a, const int* oa, RowSolve& b,
                                                        const int* ob, int e) {
    if (Prefetch) {
        if (e + 4 < a.m) __builtin_prefetch(&a.rows[oa[e + 4]], 0, 3);
        if (e + 4 < b.m) __builtin_prefetch(&b.rows[ob[e + 4]], 0, 3);
    }
    const int ra = oa[e], rb = ob[e];
    const PackedRow& pa = a.rows[ra];
    const PackedRow& pb = b.rows[rb];
    const __m128 zeros = _mm_setzero_ps();
    auto pairOf = [](const float* x, const float* y) {
        return _mm_movelh_ps(_mm_load_ss(x), _mm_load_ss(y));
    };
    const __m128 l = pairOf(&a.lambda[ra], &b.lambda[rb]);
    const __m128 rlo = pairOf(&pa.lo, &pb.lo), rhi = pairOf(&pa.hi, &pb.hi);
    // Each island's two halves side by side, as VisitRow has them, then the two islands' k-th
    // products in one vector.
    const float *fa1 = a.f8 + pa.b1, *fa2 = a.f8 + pa.b2, *fb1 = b.f8 + pb.b1, *fb2 = b.f8 + pb.b2;
    const __m128 xa = _mm_loadu_ps(fa1), ya = _mm_loadu_ps(fa2), xb = _mm_loadu_ps(fb1),
                 yb = _mm_loadu_ps(fb2);
    const __m128 xa45 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(fa1 + 4));
    const __m128 ya45 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(fa2 + 4));
    const __m128 xb45 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(fb1 + 4));
    const __m128 yb45 = _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(fb2 + 4));
    const __m128 ua01 = _mm_unpacklo_ps(xa, ya), ua23 = _mm_unpackhi_ps(xa, ya),
                 ua45 = _mm_unpacklo_ps(xa45, ya45);
    const __m128 ub01 = _mm_unpacklo_ps(xb, yb), ub23 = _mm_unpackhi_ps(xb, yb),
                 ub45 = _mm_unpacklo_ps(xb45, yb45);
    const __m128 ja01 = _mm_load_ps(pa.J), ja23 = _mm_load_ps(pa.J + 4), ja45 = _mm_load_ps(pa.J + 8);
    const __m128 jb01 = _mm_load_ps(pb.J), jb23 = _mm_load_ps(pb.J + 4), jb45 = _mm_load_ps(pb.J + 8);
    __m128 dots = _mm_mul_ps(_mm_movelh_ps(ua01, ub01), _mm_movelh_ps(ja01, jb01));
    dots = _mm_add_ps(dots, _mm_mul_ps(_mm_movehl_ps(ub01, ua01), _mm_movehl_ps(jb01, ja01)));
    dots = _mm_add_ps(dots, _mm_mul_ps(_mm_movelh_ps(ua23, ub23), _mm_movelh_ps(ja23, jb23)));
    dots = _mm_add_ps(dots, _mm_mul_ps(_mm_movehl_ps(ub23, ua23), _mm_movehl_ps(jb23, ja23)));
    dots = _mm_add_ps(dots, _mm_mul_ps(_mm_movelh_ps(ua45, ub45), _mm_movelh_ps(ja45, jb45)));
    dots = _mm_add_ps(dots, _mm_mul_ps(_mm_movehl_ps(ub45, ua45), _mm_movehl_ps(jb45, ja45)));
    // Lanes 0 and 2: delta of each island's row.
    __m128 delta = _mm_sub_ps(pairOf(&pa.rhs, &pb.rhs), _mm_mul_ps(l, pairOf(&pa.cfmStep, &pb.cfmStep)));
    delta = _mm_sub_ps(delta, dots);
    delta = _mm_sub_ps(delta, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(3, 3, 1, 1)));
    const __m128 next = _mm_add_ps(l, delta);
    const __m128 value = _mm_max_ps(rlo, _mm_min_ps(rhi, next));
    _mm_store_ss(&a.lambda[ra], value);
    _mm_store_ss(&b.lambda[rb], _mm_movehl_ps(value, value));
    const __m128 clamped = _mm_or_ps(_mm_cmplt_ps(next, rlo), _mm_cmpgt_ps(next, rhi));
    if (__builtin_expect(_mm_movemask_ps(clamped) & 5, 0))
        delta = Select(clamped, delta, _mm_sub_ps(value, l));
    const __m128 da = _mm_shuffle_ps(delta, delta, 0),
                 db = _mm_shuffle_ps(delta, delta, _MM_SHUFFLE(2, 2, 2, 2));
    float* wa1 = a.f8 + pa.w1;
    float* wa2 = a.f8 + pa.w2;
    float* wb1 = b.f8 + pb.w1;
    float* wb2 = b.f8 + pb.w2;
    _mm_storeu_ps(wa1, _mm_add_ps(xa, _mm_mul_ps(da, _mm_load_ps(pa.iMJ))));
    _mm_storel_pi(
        reinterpret_cast<__m64*>(wa1 + 4),
        _mm_add_ps(xa45, _mm_mul_ps(da, _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(pa.iMJ + 4)))));
    _mm_storeu_ps(wa2, _mm_add_ps(ya, _mm_mul_ps(da, _mm_loadu_ps(pa.iMJ + 6))));
    _mm_storel_pi(
        reinterpret_cast<__m64*>(wa2 + 4),
        _mm_add_ps(ya45, _mm_mul_ps(da, _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(pa.iMJ + 10)))));
    _mm_storeu_ps(wb1, _mm_add_ps(xb, _mm_mul_ps(db, _mm_load_ps(pb.iMJ))));
    _mm_storel_pi(
        reinterpret_cast<__m64*>(wb1 + 4),
        _mm_add_ps(xb45, _mm_mul_ps(db, _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(pb.iMJ + 4)))));
    _mm_storeu_ps(wb2, _mm_add_ps(yb, _mm_mul_ps(db, _mm_loadu_ps(pb.iMJ + 6))));
    _mm_storel_pi(
        reinterpret_cast<__m64*>(wb2 + 4),
        _mm_add_ps(yb45, _mm_mul_ps(db, _mm_loadl_pi(zeros, reinterpret_cast<const __m64*>(pb.iMJ + 10)))));
}

// Islands whose rows outgrow the first-level cache fetch rows ahead.
const int kPrefetchRows = 256;

// The sweeps of K islands, visit by visit side by side. The islands share no object and no row,
// so each computes exactly what it would alone, while the processor works on all of them at once:
// within one island a visit often waits for the one before, which changed the same object.
template <int K, bool Prefetch, bool Rare>
void SweepSideBySide(RowSolve* const* s) {
    int shortest = s[0]->m, longest = s[0]->m;
    for (int k = 1; k < K; ++k) {
        shortest = s[k]->m < shortest ? s[k]->m : shortest;
        longest = s[k]->m > longest ? s[k]->m : longest;
    }
    const int* order[K];
    for (int it = 0; it < s[0]->iterations; ++it) {
        for (int k = 0; k < K; ++k) order[k] = s[k]->orders + size_t(it / 8) * size_t(s[k]->m);
        int e = 0;
        for (; e < shortest; ++e) {
            if (Rare) {
#pragma GCC unroll 8
                for (int k = 0; k < K; ++k) VisitRow<Prefetch, Rare>(*s[k], order[k], e);
            } else {
#pragma GCC unroll 8
                for (int k = 0; k + 1 < K; k += 2)
                    VisitRowPair<Prefetch>(*s[k], order[k], *s[k + 1], order[k + 1], e);
                if (K % 2 == 1) VisitRow<Prefetch, Rare>(*s[K - 1], order[K - 1], e);
            }
        }
        for (; e < longest; ++e)
            for (int k = 0; k < K; ++k)
                if (e < s[k]->m) VisitRow<Prefetch, Rare>(*s[k], order[k], e);
    }
}

// The sweeps of K islands with the visit their rows need.
template <int K>
void Sweep(RowSolve* const* s) {
    bool prefetch = false, rare = false;
    for (int k = 0; k < K; ++k) {
        prefetch = prefetch || s[k]->m > kPrefetchRows;
        rare = rare || s[k]->rare;
    }
    if (prefetch && rare)
        SweepSideBySide<K, true, true>(s);
    else if (prefetch)
        SweepSideBySide<K, true, false>(s);
    else if (rare)
        SweepSideBySide<K, false, true>(s);
    else
        SweepSideBySide<K, false, false>(s);
}

void Sweep(RowSolve& s) {
    RowSolve* one[1] = {&s};
    Sweep<1>(one);
}

// The velocity changes back into fc; with writeBack the bounds set by friction indices into lo and
// hi.
void FinishRows(const RowSolve& s, int nb, float* fc, float* lo, float* hi, bool writeBack) {
    for (int i = 0; i < nb; ++i)
        for (int k = 0; k < 6; ++k) fc[i * 6 + k] = s.f8[i * kBody + k];
    if (!writeBack || s.iterations == 0) return;
    if (s.findex == nullptr) return;
    for (int r = 0; r < s.m; ++r)
        if (s.findex[r] >= 0) {
            lo[r] = s.rows[r].lo;
            hi[r] = s.rows[r].hi;
        }
}

// Islands swept side by side.
const int kSideBySide = 4;

// One island between its set-up and its finish.
struct IslandWork {
    OrvoPhyMobileObj** objects;
    int nb;
    OrvoMat3* invI;
    OrvoPhyJoint** active;
    int* rows;
    int* ofs;
    int na;
    RowArrays a;
    float* fc;
    RowSolve solve;
    bool ready;    // the arrays of the objects were made
    bool solving;  // rows are set up for sweeps
};

// Steps 1 to 6.7 of the row stepper and the solver's set-up; false when not even the objects'
// arrays could be made (reported).
bool PrepareIsland(OrvoPhyStepArena& arena, float gravity, float cfmValue, float erp,
                   OrvoPhyMobileObj** objects, int nb, OrvoPhyJoint** joints, int nj, float h,
                   IslandWork& w) {
    w.objects = objects;
    w.nb = nb;
    w.ready = w.solving = false;
    w.invI = arena.Take<OrvoMat3>(size_t(nb));
    float* t = arena.Take<float>(size_t(nb) * 6);
    w.active = arena.Take<OrvoPhyJoint*>(size_t(nj));
    w.rows = arena.Take<int>(size_t(nj));
    w.ofs = arena.Take<int>(size_t(nj));
    w.fc = arena.Take<float>(size_t(nb) * 6);
    if (!w.invI || !t || !w.active || !w.rows || !w.ofs || !w.fc) {
        ORVO_REPORT("0", "OrvoPhyWorld::InternalStepIsland: Alloc Memory Failed!\n");
        return false;
    }
    w.ready = true;
    PrepareObjects(objects, nb, gravity, w.invI);
    w.na = joints ? CollectActive(joints, nj, w.active, w.rows, "PhysicsEx::OrvoPhyWorld::InternalStepIsland")
                  : 0;
    int m = 0;
    for (int i = 0; i < w.na; ++i) {
        w.ofs[i] = m;
        m += w.rows[i];
    }
    if (m == 0) return true;
    w.a = RowArrays(arena, m);
    float* Jt = arena.Take<float>(size_t(m));
    if (!w.a.Ok() || !Jt) {
        ORVO_REPORT("0", "OrvoPhyWorld::InternalStepIsland: Alloc Memory Failed!\n");
        return true;
    }
    RowArrays& a = w.a;
    FillRows(w.active, w.rows, w.ofs, w.na, m, h, cfmValue, erp, objects, nb, a);
    VelocityTerms(objects, nb, w.invI, h, t);
    MultiplyJ(m, a.J, a.jb, t, Jt);
    for (int r = 0; r < m; ++r) {
        a.rhs[r] = a.rhs[r] / h - Jt[r];
        a.cfm[r] = a.cfm[r] / h;
    }
    for (int i = 0; i < w.na; ++i)
        std::memcpy(a.lambda + w.ofs[i], w.active[i]->GetLambda(), sizeof(float) * size_t(w.rows[i]));
    w.solving = SetUpRows(arena, m, nb, a.J, a.jb, objects, w.invI, a.lambda, w.fc, a.rhs, a.lo, a.hi, a.cfm,
                          a.findex, 20, 1.3f, false, w.solve);
    return true;
}

// Steps 6.9 to 9 once the sweeps have run: the multipliers back into the joints, the constraint
// velocity changes, the external forces and the integration.
void FinishIsland(IslandWork& w, float h) {
    if (!w.ready) return;
    if (w.solving) {
        FinishRows(w.solve, w.nb, w.fc, w.a.lo, w.a.hi, false);
        for (int i = 0; i < w.na; ++i)
            std::memcpy(w.active[i]->GetLambda(), w.a.lambda + w.ofs[i], sizeof(float) * size_t(w.rows[i]));
        for (int i = 0; i < w.nb; ++i) {
            const float* f = w.fc + i * 6;
            OrvoPhyMobileObj* o = w.objects[i];
            const OrvoVec3 v = o->GetLinVel(), r = o->GetRotVel();
            o->SetLinVel(OrvoVec3(v.x + h * f[0], v.y + h * f[1], v.z + h * f[2]));
            o->SetRotVel(OrvoVec3(r.x + h * f[3], r.y + h * f[4], r.z + h * f[5]));
        }
    }
    Integrate(w.objects, w.nb, w.invI, h);
}

}  // namespace

uint32_t OrvoPhyWorld::GetSolverSeed() {
    return g_nSeed;
}

void OrvoPhyWorld::SetSolverSeed(uint32_t seed) {
    g_nSeed = seed;
}

void OrvoPhyWorld::InternalStepIsland(OrvoPhyMobileObj** objects, int nb, OrvoPhyJoint** joints, int nj,
                                      float h) {
    if (nb <= 0 || objects == nullptr) return;
    m_Arena.Reset();
    IslandWork w;
    if (!PrepareIsland(m_Arena, m_fGravity, m_fCFM, m_fERP, objects, nb, joints, nj, h, w)) return;
    if (w.solving) Sweep(w.solve);
    FinishIsland(w, h);
}

void OrvoPhyWorld::StepIslands(float h) {
    m_Arena.Reset();
    const size_t count = m_Islands.size();
    IslandWork* work = m_Arena.Take<IslandWork>(count);
    int* solving = m_Arena.Take<int>(count);
    if (work == nullptr || solving == nullptr) {
        ORVO_REPORT("0", "OrvoPhyWorld::ProcessIslands: Alloc Memory Failed!\n");
        return;
    }
    // Set up in island order, so that the shared seed is drawn as by one island after another.
    int ns = 0;
    for (size_t k = 0; k < count; ++k) {
        const IslandRange& isl = m_Islands[k];
        OrvoPhyJoint** joints = isl.jointNum > 0 ? m_IslandJoints.data() + isl.firstJoint : nullptr;
        if (!PrepareIsland(m_Arena, m_fGravity, m_fCFM, m_fERP, m_IslandObjs.data() + isl.firstObject,
                           isl.objectNum, joints, isl.jointNum, h, work[k]))
            work[k].ready = false;
        if (work[k].solving) solving[ns++] = int(k);
    }
    // The islands' sweeps several at a time, the largest together.
    std::stable_sort(solving, solving + ns,
                     [work](int a, int b) { return work[a].solve.m > work[b].solve.m; });
    RowSolve* group[kSideBySide + 1];
    int i = 0;
    while (i < ns) {
        // Groups of four; one left over joins the last group, two or three go together.
        const int left = ns - i;
        const int size = left == kSideBySide + 1 ? left : left >= kSideBySide ? kSideBySide : left;
        for (int k = 0; k < size; ++k) group[k] = &work[solving[i + k]].solve;
        switch (size) {
            case 5:
                Sweep<5>(group);
                break;
            case 4:
                Sweep<4>(group);
                break;
            case 3:
                Sweep<3>(group);
                break;
            case 2:
                Sweep<2>(group);
                break;
            default:
                Sweep<1>(group);
                break;
        }
        i += size;
    }
    for (size_t k = 0; k < count; ++k) FinishIsland(work[k], h);
}

void OrvoPhyWorld::SOR_LCP(int m, int nb, float* J, const int* jb, OrvoPhyMobileObj** objects,
                           const OrvoMat3* invI, float* lambda, float* fc, float* rhs, float* lo, float* hi,
                           const float* cfm, const int* findex, int iterations, float w) {
    OrvoPhyStepArena arena;
    RowSolve s;
    if (!SetUpRows(arena, m, nb, J, jb, objects, invI, lambda, fc, rhs, lo, hi, cfm, findex, iterations, w,
                   true, s))
        return;
    Sweep(s);
    FinishRows(s, nb, fc, lo, hi, true);
}

void OrvoPhyWorld::SOR_LCP_Ex(int n, const float* A, float* x, const float* b, const float* lo,
                              const float* hi, int iterations, float w, int stride) {
    if (n <= 0) return;
    iterations = CapIterations(iterations);
    Scratch<float> y{size_t(n)}, D{size_t(n)};
    if (!y.p || !D.p) return;
    for (int r = 0; r < n; ++r) {
        y[size_t(r)] = x[r];
        D[size_t(r)] = w / A[r * stride + r];
    }
    for (int it = 0; it < iterations; ++it) {
        float e = 0.0f;
        for (int r = 0; r < n; ++r) {
            float sum = 0.0f;
            for (int c = 0; c < n; ++c) sum += A[r * stride + c] * y[size_t(c)];
            float next = y[size_t(r)] + D[size_t(r)] * (b[r] - sum);
            if (next < lo[r]) next = lo[r];
            if (next > hi[r]) next = hi[r];
            const float change = std::fabs(next - y[size_t(r)]);
            if (change > e) e = change;
            y[size_t(r)] = next;
        }
        if (e < 1e-8f) break;
    }
    for (int r = 0; r < n; ++r) x[r] = y[size_t(r)];
}

void OrvoPhyWorld::QuickStepper(OrvoPhyMobileObj** objects, int nb, OrvoPhyJoint** joints, int nj, float h) {
    if (nb <= 0 || objects == nullptr) return;
    Prepared prep(nb);
    Scratch<OrvoPhyJoint*> active{size_t(nj)};
    Scratch<int> rows{size_t(nj)}, ofs{size_t(nj)};
    if (!prep.invI.p || !prep.t.p || !active.p || !rows.p || !ofs.p) return;
    PrepareObjects(objects, nb, m_fGravity, prep.invI.p);
    const int na =
        joints ? CollectActive(joints, nj, active.p, rows.p, "PhysicsEx::OrvoPhyWorld::QuickStepper") : 0;
    for (int i = 0; i < nj; ++i) joints[i]->SetTag(-1);
    int m = 0;
    for (int i = 0; i < na; ++i) {
        active[size_t(i)]->SetTag(i);
        ofs[size_t(i)] = m;
        m += rows[size_t(i)];
    }
    if (m > 0) {
        m_Arena.Reset();
        RowArrays a(m_Arena, m);
        const int L = m < 2 ? m : ((m + 3) / 4) * 4;
        Scratch<float> JM{size_t(m) * kRow}, A{size_t(m) * size_t(L)}, Jt{size_t(m)}, force{size_t(nb) * 6};
        if (!a.Ok() || !JM.p || !A.p || !Jt.p || !force.p) return;
        FillRows(active.p, rows.p, ofs.p, na, m, h, m_fCFM, m_fERP, objects, nb, a);
        ComputeInvMJT(m, a.J, a.jb, objects, prep.invI.p, JM.p);
        SetZeroF(A.p, m * L);
        for (int s = 0; s < nb; ++s)
            for (strOrvoPhyJointNode* n1 = objects[s]->GetJointNodeHead(); n1 != nullptr; n1 = n1->next) {
                const int j1 = n1->joint ? n1->joint->GetTag() : -1;
                if (j1 < 0 || j1 >= na || active[size_t(j1)] != n1->joint) continue;
                const int side1 = n1->joint->GetLinkObject(1) == objects[s] ? 1 : 0;
                for (strOrvoPhyJointNode* n2 = n1->next; n2 != nullptr; n2 = n2->next) {
                    const int j2 = n2->joint ? n2->joint->GetTag() : -1;
                    if (j2 < 0 || j2 >= na || active[size_t(j2)] != n2->joint || j2 == j1) continue;
                    const int side2 = n2->joint->GetLinkObject(1) == objects[s] ? 1 : 0;
                    const int o1 = ofs[size_t(j1)], o2 = ofs[size_t(j2)];
                    JTinvMJ2Array(A.p + o1 * L + o2, JM.p + o1 * kRow + 6 * side1,
                                  a.J + o2 * kRow + 6 * side2, rows[size_t(j1)], rows[size_t(j2)], L, true);
                    JTinvMJ2Array(A.p + o2 * L + o1, JM.p + o2 * kRow + 6 * side2,
                                  a.J + o1 * kRow + 6 * side1, rows[size_t(j2)], rows[size_t(j1)], L, true);
                }
            }
        for (int i = 0; i < na; ++i) {
            const int o = ofs[size_t(i)], n = rows[size_t(i)];
            JTinvMJ2Array(A.p + o * L + o, JM.p + o * kRow, a.J + o * kRow, n, n, L, false);
            if (active[size_t(i)]->GetLinkObject(1) != nullptr)
                JTinvMJ2Array(A.p + o * L + o, JM.p + o * kRow + 6, a.J + o * kRow + 6, n, n, L, true);
        }
        for (int r = 0; r < m; ++r) A[size_t(r * L + r)] += a.cfm[size_t(r)] / h;
        VelocityTerms(objects, nb, prep.invI.p, h, prep.t.p);
        MultiplyJ(m, a.J, a.jb, prep.t.p, Jt.p);
        for (int r = 0; r < m; ++r) a.rhs[size_t(r)] = a.rhs[size_t(r)] / h - Jt[size_t(r)];
        SetZeroF(a.lambda, m);
        SOR_LCP_Ex(m, A.p, a.lambda, a.rhs, a.lo, a.hi, 20, 1.3f, L);
        SetZeroF(force.p, nb * 6);
        for (int r = 0; r < m; ++r)
            for (int half = 0; half < 2; ++half) {
                const int b = a.jb[size_t(2 * r + half)];
                if (b < 0) continue;
                for (int k = 0; k < 6; ++k)
                    force[size_t(b * 6 + k)] += a.lambda[size_t(r)] * a.J[size_t(r * kRow + 6 * half + k)];
            }
        for (int i = 0; i < nb; ++i) {
            const float* f = force.p + i * 6;
            const OrvoVec3 F = objects[i]->GetForce(), T = objects[i]->GetTorque();
            objects[i]->SetForce(OrvoVec3(F.x + f[0], F.y + f[1], F.z + f[2]));
            objects[i]->SetTorque(OrvoVec3(T.x + f[3], T.y + f[4], T.z + f[5]));
        }
    }
    Integrate(objects, nb, prep.invI.p, h);
}

}  // namespace PhysicsEx
