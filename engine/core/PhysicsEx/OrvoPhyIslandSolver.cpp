// The island steppers of the second physics world and their successive-over-relaxation
// solvers. Jacobian rows are 12 floats: the first object's linear and angular parts, then
// the second object's. Every array lives on the engine heap for one call.

#include <cmath>
#include <cstring>
#include <limits>

#include "Common/OrvoAssert.h"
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

void ComputeInvMJT(int m, const float* J, const int* jb, OrvoPhyMobileObj** objects, const OrvoMat3* invI,
                   float* iMJ) {
    for (int r = 0; r < m; ++r) {
        const float* j = J + r * kRow;
        float* o = iMJ + r * kRow;
        for (int half = 0; half < 2; ++half) {
            const int b = jb[2 * r + half];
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
}

void MultiplyInvMJT(int m, int nb, const float* iMJ, const int* jb, const float* lambda, float* out) {
    for (int i = 0; i < nb * 6; ++i) out[i] = 0.0f;
    for (int r = 0; r < m; ++r)
        for (int half = 0; half < 2; ++half) {
            const int b = jb[2 * r + half];
            if (b < 0) continue;
            for (int k = 0; k < 6; ++k) out[b * 6 + k] += lambda[r] * iMJ[r * kRow + 6 * half + k];
        }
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
    Scratch<float> J, rhs, cfm, lo, hi, lambda;
    Scratch<int> jb, findex;
    explicit RowArrays(int m)
        : J(size_t(m) * kRow),
          rhs(size_t(m)),
          cfm(size_t(m)),
          lo(size_t(m)),
          hi(size_t(m)),
          lambda(size_t(m)),
          jb(size_t(m) * 2),
          findex(size_t(m)) {}
    bool Ok() const { return J.p && rhs.p && cfm.p && lo.p && hi.p && lambda.p && jb.p && findex.p; }
};

// A joint whose rows are not finite (a contact far out of range, a joint of the host's) would
// make the multipliers, and through them every object of the island, not a number: its rows
// are emptied and its multipliers cleared, so it sits the step out.
void LeaveOutRowsNotFinite(OrvoPhyJoint* joint, RowArrays& a, int ofs, int rows) {
    bool finite = true;
    for (int r = ofs; r < ofs + rows && finite; ++r) {
        finite = std::isfinite(a.rhs[size_t(r)]) && std::isfinite(a.cfm[size_t(r)]) &&
                 !std::isnan(a.lo[size_t(r)]) && !std::isnan(a.hi[size_t(r)]);
        for (int k = 0; k < kRow && finite; ++k) finite = std::isfinite(a.J[size_t(r * kRow + k)]);
    }
    bool lambdaFinite = true;
    for (int r = 0; r < rows; ++r) lambdaFinite = lambdaFinite && std::isfinite(joint->GetLambda()[r]);
    if (finite && lambdaFinite) return;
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
    SetZeroF(a.J.p, m * kRow);
    SetZeroF(a.rhs.p, m);
    SetValueF(a.cfm.p, m, cfmValue);
    SetValueF(a.lo.p, m, -kInf);
    SetValueF(a.hi.p, m, kInf);
    SetValueI(a.findex.p, m, -1);
    OrvoVec3* Jv = reinterpret_cast<OrvoVec3*>(a.J.p);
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
        info.rhs = a.rhs.p + o;
        info.cfm = a.cfm.p + o;
        info.lo = a.lo.p + o;
        info.hi = a.hi.p + o;
        info.findex = a.findex.p + o;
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
    Prepared prep(nb);
    Scratch<OrvoPhyJoint*> active{size_t(nj)};
    Scratch<int> rows{size_t(nj)}, ofs{size_t(nj)};
    if (!prep.invI.p || !prep.t.p || !active.p || !rows.p || !ofs.p) {
        ORVO_REPORT("0", "OrvoPhyWorld::InternalStepIsland: Alloc Memory Failed!\n");
        return;
    }
    PrepareObjects(objects, nb, m_fGravity, prep.invI.p);
    const int na =
        joints ? CollectActive(joints, nj, active.p, rows.p, "PhysicsEx::OrvoPhyWorld::InternalStepIsland")
               : 0;
    int m = 0;
    for (int i = 0; i < na; ++i) {
        ofs[size_t(i)] = m;
        m += rows[size_t(i)];
    }
    if (m > 0) {
        RowArrays a(m);
        Scratch<float> fc{size_t(nb) * 6}, Jt{size_t(m)};
        if (a.Ok() && fc.p && Jt.p) {
            FillRows(active.p, rows.p, ofs.p, na, m, h, m_fCFM, m_fERP, objects, nb, a);
            VelocityTerms(objects, nb, prep.invI.p, h, prep.t.p);
            MultiplyJ(m, a.J.p, a.jb.p, prep.t.p, Jt.p);
            for (int r = 0; r < m; ++r) {
                a.rhs[size_t(r)] = a.rhs[size_t(r)] / h - Jt[size_t(r)];
                a.cfm[size_t(r)] = a.cfm[size_t(r)] / h;
            }
            SetZeroF(a.lambda.p, m);
            for (int i = 0; i < na; ++i)
                std::memcpy(a.lambda.p + ofs[size_t(i)], active[size_t(i)]->GetLambda(),
                            sizeof(float) * size_t(rows[size_t(i)]));
            SOR_LCP(m, nb, a.J.p, a.jb.p, objects, prep.invI.p, a.lambda.p, fc.p, a.rhs.p, a.lo.p, a.hi.p,
                    a.cfm.p, a.findex.p, 20, 1.3f);
            for (int i = 0; i < na; ++i)
                std::memcpy(active[size_t(i)]->GetLambda(), a.lambda.p + ofs[size_t(i)],
                            sizeof(float) * size_t(rows[size_t(i)]));
            for (int i = 0; i < nb; ++i) {
                const float* f = fc.p + i * 6;
                const OrvoVec3 v = objects[i]->GetLinVel(), w = objects[i]->GetRotVel();
                objects[i]->SetLinVel(OrvoVec3(v.x + h * f[0], v.y + h * f[1], v.z + h * f[2]));
                objects[i]->SetRotVel(OrvoVec3(w.x + h * f[3], w.y + h * f[4], w.z + h * f[5]));
            }
        } else {
            ORVO_REPORT("0", "OrvoPhyWorld::InternalStepIsland: Alloc Memory Failed!\n");
        }
    }
    Integrate(objects, nb, prep.invI.p, h);
}

void OrvoPhyWorld::SOR_LCP(int m, int nb, float* J, const int* jb, OrvoPhyMobileObj** objects,
                           const OrvoMat3* invI, float* lambda, float* fc, float* rhs, float* lo, float* hi,
                           const float* cfm, const int* findex, int iterations, float w) {
    if (m <= 0) {
        for (int i = 0; i < nb * 6; ++i) fc[i] = 0.0f;
        return;
    }
    iterations = CapIterations(iterations);
    for (int r = 0; r < m; ++r) lambda[r] *= 0.9f;
    Scratch<float> hicopy{size_t(m)}, iMJ{size_t(m) * kRow}, Ad{size_t(m)};
    Scratch<int> order{size_t(m)};
    if (!hicopy.p || !iMJ.p || !Ad.p || !order.p) {
        ORVO_REPORT("0", "OrvoPhyWorld::SOR_LCP: Alloc Memory Failed!\n");
        return;
    }
    std::memcpy(hicopy.p, hi, sizeof(float) * size_t(m));
    ComputeInvMJT(m, J, jb, objects, invI, iMJ.p);
    MultiplyInvMJT(m, nb, iMJ.p, jb, lambda, fc);
    for (int r = 0; r < m; ++r) {
        float d = Dot6(J + r * kRow, iMJ.p + r * kRow);
        if (jb[2 * r + 1] >= 0) d += Dot6(J + r * kRow + 6, iMJ.p + r * kRow + 6);
        Ad[size_t(r)] = w / (d + cfm[r]);
    }
    for (int r = 0; r < m; ++r) {
        for (int k = 0; k < kRow; ++k) J[r * kRow + k] *= Ad[size_t(r)];
        rhs[r] *= Ad[size_t(r)];
        Ad[size_t(r)] *= cfm[r];
    }
    int n = 0;
    for (int r = 0; r < m; ++r)
        if (findex[r] < 0) order[size_t(n++)] = r;
    for (int r = 0; r < m; ++r)
        if (findex[r] >= 0) order[size_t(n++)] = r;
    for (int it = 0; it < iterations; ++it) {
        if ((it & 7) == 0) {
            for (int i = 1; i < m; ++i) {
                g_nSeed = g_nSeed * 1664525u + 1013904223u;
                const int k = int((uint64_t(uint32_t(i + 1)) * g_nSeed) >> 32);
                const int tmp = order[size_t(i)];
                order[size_t(i)] = order[size_t(k)];
                order[size_t(k)] = tmp;
            }
        }
        for (int e = 0; e < m; ++e) {
            const int r = order[size_t(e)];
            const int b1 = jb[2 * r], b2 = jb[2 * r + 1];
            if (findex[r] >= 0 && findex[r] < m) {
                hi[r] = std::fabs(hicopy[size_t(r)] * lambda[findex[r]]);
                lo[r] = -hi[r];
            }
            float delta = rhs[r] - lambda[r] * Ad[size_t(r)];
            if (b1 >= 0) delta -= Dot6(fc + b1 * 6, J + r * kRow);
            if (b2 >= 0) delta -= Dot6(fc + b2 * 6, J + r * kRow + 6);
            const float next = lambda[r] + delta;
            if (next < lo[r]) {
                delta = lo[r] - lambda[r];
                lambda[r] = lo[r];
            } else if (next > hi[r]) {
                delta = hi[r] - lambda[r];
                lambda[r] = hi[r];
            } else {
                lambda[r] = next;
            }
            if (b1 >= 0)
                for (int k = 0; k < 6; ++k) fc[b1 * 6 + k] += delta * iMJ[size_t(r * kRow + k)];
            if (b2 >= 0)
                for (int k = 0; k < 6; ++k) fc[b2 * 6 + k] += delta * iMJ[size_t(r * kRow + 6 + k)];
        }
    }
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
        RowArrays a(m);
        const int L = m < 2 ? m : ((m + 3) / 4) * 4;
        Scratch<float> JM{size_t(m) * kRow}, A{size_t(m) * size_t(L)}, Jt{size_t(m)}, force{size_t(nb) * 6};
        if (!a.Ok() || !JM.p || !A.p || !Jt.p || !force.p) return;
        FillRows(active.p, rows.p, ofs.p, na, m, h, m_fCFM, m_fERP, objects, nb, a);
        ComputeInvMJT(m, a.J.p, a.jb.p, objects, prep.invI.p, JM.p);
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
                                  a.J.p + o2 * kRow + 6 * side2, rows[size_t(j1)], rows[size_t(j2)], L, true);
                    JTinvMJ2Array(A.p + o2 * L + o1, JM.p + o2 * kRow + 6 * side2,
                                  a.J.p + o1 * kRow + 6 * side1, rows[size_t(j2)], rows[size_t(j1)], L, true);
                }
            }
        for (int i = 0; i < na; ++i) {
            const int o = ofs[size_t(i)], n = rows[size_t(i)];
            JTinvMJ2Array(A.p + o * L + o, JM.p + o * kRow, a.J.p + o * kRow, n, n, L, false);
            if (active[size_t(i)]->GetLinkObject(1) != nullptr)
                JTinvMJ2Array(A.p + o * L + o, JM.p + o * kRow + 6, a.J.p + o * kRow + 6, n, n, L, true);
        }
        for (int r = 0; r < m; ++r) A[size_t(r * L + r)] += a.cfm[size_t(r)] / h;
        VelocityTerms(objects, nb, prep.invI.p, h, prep.t.p);
        MultiplyJ(m, a.J.p, a.jb.p, prep.t.p, Jt.p);
        for (int r = 0; r < m; ++r) a.rhs[size_t(r)] = a.rhs[size_t(r)] / h - Jt[size_t(r)];
        SetZeroF(a.lambda.p, m);
        SOR_LCP_Ex(m, A.p, a.lambda.p, a.rhs.p, a.lo.p, a.hi.p, 20, 1.3f, L);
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
