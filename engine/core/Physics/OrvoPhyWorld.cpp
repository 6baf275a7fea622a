#include "Physics/OrvoPhyWorld.h"

#include <cstring>
#include <limits>

#include "Common/OrvoAssert.h"
#include "Physics/OrvoPhyBody.h"
#include "Physics/OrvoPhyJoint.h"
#include "Physics/OrvoPhyLCP.h"
#include "Physics/OrvoPhySpace.h"

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kDamping = 0.99f;
const int kRow = 6;

template <class T>
T* scratch(int n) {
    const int count = n > 0 ? n : 1;
    T* block = static_cast<T*>(OrvoMem_Alloc(int(sizeof(T)) * count));
    std::memset(block, 0, sizeof(T) * count);
    return block;
}

float dot6(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + a[4] * b[4] + a[5] * b[5];
}

OrvoMat3 mul(const OrvoMat3& a, const OrvoMat3& b) {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

OrvoMat3 transpose(const OrvoMat3& a) {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[j][i];
    return r;
}

// M v with v as a column.
void mulColumn(const OrvoMat3& m, const float* v, float* out) {
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

}  // namespace

void SetZeroF(float* a, int n) {
    if (!(a && n >= 0)) {
        ORVO_REPORT("a && n>=0", "Parameter Error!");
        return;
    }
    for (int i = 0; i < n; ++i) a[i] = 0.0f;
}

void SetValueF(float* a, int n, float v) {
    if (!(a && n >= 0)) {
        ORVO_REPORT("a && n>=0", "Parameter Error!");
        return;
    }
    for (int i = 0; i < n; ++i) a[i] = v;
}

void SetValueI(int* a, int n, int v) {
    if (!(a && n >= 0)) {
        ORVO_REPORT("i && n>=0", "Parameter Error!");
        return;
    }
    for (int i = 0; i < n; ++i) a[i] = v;
}

void Multiply0_px1(const float* A, const float* B, float* C, int p) {
    if (!(p > 0 && A && B && C)) {
        ORVO_REPORT("p>0 && A && B && C", "Error Parameter!\n");
        return;
    }
    for (int i = 0; i < p; ++i) C[i] = dot6(A + i * kRow, B);
}

void MultiplyAdd0_px1(float* C, const float* A, const float* B, int p) {
    if (!(p > 0 && A && B && C)) {
        ORVO_REPORT("p>0 && A && B && C", "Error Parameter!\n");
        return;
    }
    for (int i = 0; i < p; ++i) C[i] += dot6(A + i * kRow, B);
}

void Multiply2_pxr(int skip, float* C, const float* A, const float* B, int p, int r) {
    if (!(p > 0 && r > 0 && A && B && C)) {
        ORVO_REPORT("p>0 && r>0 && A && B && C", "Error Parameter!\n");
        return;
    }
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < r; ++j) C[i * skip + j] = dot6(A + i * kRow, B + j * kRow);
}

void MultiplyAdd2_pxr(int skip, float* C, const float* A, const float* B, int p, int r) {
    if (!(p > 0 && r > 0 && A && B && C)) {
        ORVO_REPORT("p>0 && r>0 && A && B && C", "Error Parameter!\n");
        return;
    }
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < r; ++j) C[i * skip + j] += dot6(A + i * kRow, B + j * kRow);
}

void MultiplyAdd1_qx1(int q, float* C, const float* A, const float* B) {
    if (!(q > 0 && A && B && C)) {
        ORVO_REPORT("q>0 && A && B && C", "Error Parameter!\n");
        return;
    }
    for (int i = 0; i < q; ++i)
        for (int k = 0; k < kRow; ++k) C[k] += B[i] * A[i * kRow + k];
}

OrvoPhyWorld::OrvoPhyWorld() : mGravity(9.8f), mStepSize(1.0f / 300.0f), mCFM(1e-5f), mERP(0.2f) {}

OrvoPhyWorld::~OrvoPhyWorld() {
    mBodyList.Clear();
    mJointList.Clear();
    // Spaces are not destroyed, only told that the world is gone.
    for (OrvoPhySpace* space : mSpaces) space->ForgetWorld();
    mSpaces.clear();
}

void OrvoPhyWorld::AddBody(OrvoPhyBaseBody* body) {
    mBodyList.PushBack(body);
}

void OrvoPhyWorld::RemoveBody(OrvoPhyBaseBody* body) {
    mBodyList.Remove(body);
    if (OrvoPhySpace* space = body->GetParentSpace()) space->remove(body);
}

void OrvoPhyWorld::AddJoint(OrvoPhyJoint* joint) {
    mJointList.PushBack(joint);
}

void OrvoPhyWorld::RemoveJoint(OrvoPhyJoint* joint) {
    mJointList.Remove(joint);
}

void OrvoPhyWorld::RemoveGroupJoint(unsigned int group) {
    OrvoListNode<OrvoPhyJoint>* node = mJointList.First();
    while (node != nullptr && node != mJointList.End()) {
        OrvoListNode<OrvoPhyJoint>* next = node->GetNext();
        OrvoPhyJoint* joint = node->GetObjectA();
        if (joint->GetGroup() == group) delete joint;
        node = next;
    }
}

void OrvoPhyWorld::AddSpace(OrvoPhySpace* space) {
    mSpaces.push_back(space);
}

void OrvoPhyWorld::RemoveSpace(OrvoPhySpace* space) {
    for (size_t i = 0; i < mSpaces.size(); ++i) {
        if (mSpaces[i] == space) {
            mSpaces.erase(mSpaces.begin() + long(i));
            return;
        }
    }
}

void OrvoPhyWorld::CollideProc() {
    const size_t n = mSpaces.size();
    for (size_t i = 0; i < n; ++i) {
        mSpaces[i]->collide_i();
        for (size_t j = i + 1; j < n; ++j) mSpaces[i]->collide_o(mSpaces[j]);
    }
}

void OrvoPhyWorld::StepRun(float dt) {
    // A step that is not positive has no 1/dt: nothing moves, but one-step joints still go.
    if (dt > 0.0f) ProcessIslands(dt);
    // Newest first: one-step joints are destroyed after the step that used them.
    OrvoListNode<OrvoPhyJoint>* node = mJointList.Last();
    while (node != nullptr && node != mJointList.Begin()) {
        OrvoListNode<OrvoPhyJoint>* prev = node->GetPrev();
        OrvoPhyJoint* joint = node->GetObjectA();
        if (joint->GetGroup() == 1) delete joint;
        node = prev;
    }
}

void OrvoPhyWorld::ProcessIslands(float dt) {
    const int nb = mBodyList.GetCount();
    if (nb < 1) return;
    const int nj = mJointList.GetCount();
    OrvoPhyMobileBody** bodies = scratch<OrvoPhyMobileBody*>(nb);
    OrvoPhyJoint** joints = scratch<OrvoPhyJoint*>(nj);
    // Every body is pushed at most once, so nb entries always hold the stack.
    OrvoPhyMobileBody** stack = scratch<OrvoPhyMobileBody*>(nb);

    for (OrvoListNode<OrvoPhyBaseBody>* n = mBodyList.First(); n && n != mBodyList.End(); n = n->GetNext())
        n->GetObjectA()->mTag = 0;
    for (OrvoListNode<OrvoPhyJoint>* n = mJointList.First(); n && n != mJointList.End(); n = n->GetNext())
        n->GetObjectA()->mTag = 0;

    for (OrvoListNode<OrvoPhyBaseBody>* n = mBodyList.First(); n && n != mBodyList.End(); n = n->GetNext()) {
        OrvoPhyBaseBody* start = n->GetObjectA();
        if (start->mTag != 0 || start->mType != OrvoPhyBaseBody::TYPE_MOBILE) continue;
        start->mTag = 1;
        int bcount = 0, jcount = 0, scount = 0;
        OrvoPhyMobileBody* current = static_cast<OrvoPhyMobileBody*>(start);
        bodies[bcount++] = current;
        for (;;) {
            for (strOrvoPhyJointNode* jn = current->mFirstJoint; jn != nullptr; jn = jn->next) {
                OrvoPhyJoint* joint = jn->joint;
                if (joint->mTag != 0) continue;
                if (jcount < nj) joints[jcount++] = joint;
                joint->mTag = 1;
                OrvoPhyBaseBody* other = jn->body;
                if (other && other->mTag == 0 && other->mType == OrvoPhyBaseBody::TYPE_MOBILE) {
                    other->mTag = 1;
                    stack[scount++] = static_cast<OrvoPhyMobileBody*>(other);
                }
            }
            if (scount > nb) ORVO_REPORT("stackcnt <= bodynum", "BodyStack Overflow!");
            if (scount > nj) ORVO_REPORT("stackcnt <= jointnum", "BodyStack Overflow!");
            if (scount == 0) break;
            current = stack[--scount];
            bodies[bcount++] = current;
        }
        InternalStepIsland(bodies, bcount, joints, jcount, dt);
        for (int i = 0; i < bcount; ++i) bodies[i]->mTag = 1;
        for (int i = 0; i < jcount; ++i) joints[i]->mTag = 1;
    }
    OrvoMem_Free(bodies);
    OrvoMem_Free(joints);
    OrvoMem_Free(stack);
}

void OrvoPhyWorld::InternalStepIsland(OrvoPhyMobileBody** bodies, int nb, OrvoPhyJoint** jointsIn, int nj,
                                      float dt) {
    const float fps = 1.0f / dt;
    for (int i = 0; i < nb; ++i) {
        OrvoPhyMobileBody* b = bodies[i];
        b->mLineVel *= kDamping;
        b->mRotVel *= kDamping;
        b->mTag = i;
    }
    OrvoPhyJoint** joints = scratch<OrvoPhyJoint*>(nj);
    for (int i = 0; i < nj; ++i) joints[i] = jointsIn[i];

    OrvoMat3* inertia = scratch<OrvoMat3>(nb);
    OrvoMat3* invInertia = scratch<OrvoMat3>(nb);
    for (int i = 0; i < nb; ++i) {
        OrvoPhyMobileBody* b = bodies[i];
        const OrvoMat3 rt = transpose(b->mRotation);
        inertia[i] = mul(mul(rt, b->mMass.GetInertia()), b->mRotation);
        invInertia[i] = mul(mul(rt, b->mInvInertia), b->mRotation);
        const float w[3] = {b->mRotVel.x, b->mRotVel.y, b->mRotVel.z};
        float iw[3];
        mulColumn(inertia[i], w, iw);
        const OrvoVec3 g(w[1] * iw[2] - w[2] * iw[1], w[2] * iw[0] - w[0] * iw[2],
                         w[0] * iw[1] - w[1] * iw[0]);
        b->mTorque -= g;
    }
    for (int i = 0; i < nb; ++i) bodies[i]->mForce.y -= bodies[i]->mMass.GetMass() * mGravity;

    strOrvoJointRowCount* info = scratch<strOrvoJointRowCount>(nj);
    int kept = 0;
    for (int i = 0; i < nj; ++i) {
        OrvoPhyJoint* j = joints[i];
        strOrvoJointRowCount rc = {0, 0};
        j->GetRowCount(rc);
        if (!(rc.m >= 0 && rc.m <= 6 && rc.nub >= 0 && rc.nub <= rc.m)) {
            ORVO_REPORT("info[i].m >= 0 && info[i].m <= 6 && info[i].nub >= 0 && info[i].nub <= info[i].m",
                        "JointInfo Error!\n");
            // Rows outside the record's range would overrun the row arrays: clamp them.
            rc.m = rc.m < 0 ? 0 : (rc.m > 6 ? 6 : rc.m);
            rc.nub = rc.nub < 0 ? 0 : (rc.nub > rc.m ? rc.m : rc.nub);
        }
        if (rc.m == 0) {
            j->mTag = -1;
            continue;
        }
        info[kept] = rc;
        joints[kept] = j;
        j->mTag = kept;
        ++kept;
    }
    nj = kept;

    int* ofs = scratch<int>(nj);
    int m = 0, nub = 0;
    for (int i = 0; i < nj; ++i)
        if (info[i].nub == info[i].m) {
            ofs[i] = m;
            m += info[i].m;
        }
    nub = m;
    for (int i = 0; i < nj; ++i)
        if (info[i].nub > 0 && info[i].nub < info[i].m) {
            ofs[i] = m;
            m += info[i].m;
        }
    for (int i = 0; i < nj; ++i)
        if (info[i].nub == 0) {
            ofs[i] = m;
            m += info[i].m;
        }

    float* cforce = scratch<float>(nb * kRow);
    if (m > 0) {
        const int mskip = OrvoLCPStride(m);
        float* J = scratch<float>(2 * m * kRow);
        float* JinvM = scratch<float>(2 * m * kRow);
        float* c = scratch<float>(m);
        float* cfm = scratch<float>(m);
        float* lo = scratch<float>(m);
        float* hi = scratch<float>(m);
        int* findex = scratch<int>(m);
        SetZeroF(c, m);
        SetValueF(cfm, m, mCFM);
        SetValueF(lo, m, -kInf);
        SetValueF(hi, m, kInf);
        SetValueI(findex, m, -1);

        for (int i = 0; i < nj; ++i) {
            strOrvoJointRowData rows;
            rows.fps = fps;
            rows.erp = mERP;
            rows.J1l = J + 2 * ofs[i] * kRow;
            rows.J1a = rows.J1l + 3;
            rows.J2l = J + (2 * ofs[i] + info[i].m) * kRow;
            rows.J2a = rows.J2l + 3;
            rows.c = c + ofs[i];
            rows.cfm = cfm + ofs[i];
            rows.lo = lo + ofs[i];
            rows.hi = hi + ofs[i];
            rows.findex = findex + ofs[i];
            joints[i]->GetRows(rows);
            for (int r = 0; r < info[i].m; ++r)
                if (findex[ofs[i] + r] >= 0) findex[ofs[i] + r] += ofs[i];
        }

        for (int i = 0; i < nj; ++i) {
            for (int side = 0; side < 2; ++side) {
                OrvoPhyMobileBody* b = joints[i]->GetBody(side);
                if (!b) continue;
                const int bi = b->mTag;
                const float invMass = b->mInvMass;
                const float* src = J + (2 * ofs[i] + side * info[i].m) * kRow;
                float* dst = JinvM + (2 * ofs[i] + side * info[i].m) * kRow;
                for (int r = 0; r < info[i].m; ++r) {
                    for (int k = 0; k < 3; ++k) dst[r * kRow + k] = src[r * kRow + k] * invMass;
                    // Angular part times the symmetric world inverse inertia.
                    mulColumn(invInertia[bi], src + r * kRow + 3, dst + r * kRow + 3);
                }
            }
        }

        float* A = scratch<float>(m * mskip);
        // Blocks between joints that share a body.
        for (int bi = 0; bi < nb; ++bi) {
            OrvoPhyMobileBody* b = bodies[bi];
            for (strOrvoPhyJointNode* n1 = b->mFirstJoint; n1; n1 = n1->next) {
                for (strOrvoPhyJointNode* n2 = n1->next; n2; n2 = n2->next) {
                    int j1 = n1->joint->mTag;
                    int j2 = n2->joint->mTag;
                    if (j1 < 0 || j2 < 0) continue;
                    if (ofs[j1] < ofs[j2]) {
                        const int t = j1;
                        j1 = j2;
                        j2 = t;
                    }
                    const int jb1 = joints[j1]->mBodys[1] == b ? 1 : 0;
                    const int jb2 = joints[j2]->mBodys[1] == b ? 1 : 0;
                    if (!(joints[j1]->mBodyNode[1].body || jb1 == 0))
                        ORVO_REPORT("ppjoint[j1]->mBodyNode[1].body || jb1==0",
                                    "jb1 must be 0 for joints with only one body!\n");
                    if (!(joints[j2]->mBodyNode[1].body || jb2 == 0))
                        ORVO_REPORT("ppjoint[j2]->mBodyNode[1].body || jb2==0",
                                    "jb1 must be 0 for joints with only one body!\n");
                    MultiplyAdd2_pxr(mskip, A + ofs[j1] * mskip + ofs[j2],
                                     JinvM + (2 * ofs[j1] + jb1 * info[j1].m) * kRow,
                                     J + (2 * ofs[j2] + jb2 * info[j2].m) * kRow, info[j1].m, info[j2].m);
                }
            }
        }
        for (int i = 0; i < nj; ++i) {
            float* block = A + ofs[i] * mskip + ofs[i];
            const int mi = info[i].m;
            Multiply2_pxr(mskip, block, JinvM + 2 * ofs[i] * kRow, J + 2 * ofs[i] * kRow, mi, mi);
            if (joints[i]->mBodys[1])
                MultiplyAdd2_pxr(mskip, block, JinvM + (2 * ofs[i] + mi) * kRow, J + (2 * ofs[i] + mi) * kRow,
                                 mi, mi);
        }
        for (int r = 0; r < m; ++r) A[r * mskip + r] += cfm[r] * fps;

        float* tmp = scratch<float>(nb * kRow);
        for (int i = 0; i < nb; ++i) {
            OrvoPhyMobileBody* b = bodies[i];
            float* t = tmp + i * kRow;
            t[0] = b->mInvMass * b->mForce.x + fps * b->mLineVel.x;
            t[1] = b->mInvMass * b->mForce.y + fps * b->mLineVel.y;
            t[2] = b->mInvMass * b->mForce.z + fps * b->mLineVel.z;
            const float torque[3] = {b->mTorque.x, b->mTorque.y, b->mTorque.z};
            mulColumn(invInertia[i], torque, t + 3);
            t[3] += fps * b->mRotVel.x;
            t[4] += fps * b->mRotVel.y;
            t[5] += fps * b->mRotVel.z;
        }
        float* rhs = scratch<float>(m);
        for (int i = 0; i < nj; ++i) {
            const int mi = info[i].m;
            Multiply0_px1(J + 2 * ofs[i] * kRow, tmp + joints[i]->GetBody(0)->mTag * kRow, rhs + ofs[i], mi);
            if (OrvoPhyMobileBody* b1 = joints[i]->GetBody(1))
                MultiplyAdd0_px1(rhs + ofs[i], J + (2 * ofs[i] + mi) * kRow, tmp + b1->mTag * kRow, mi);
        }
        for (int r = 0; r < m; ++r) rhs[r] = c[r] * fps - rhs[r];

        float* lambda = scratch<float>(m);
        float* residual = scratch<float>(m);
        SolveLCP(m, A, lambda, rhs, residual, nub, lo, hi, findex);

        for (int i = 0; i < nj; ++i) {
            const int mi = info[i].m;
            MultiplyAdd1_qx1(mi, cforce + joints[i]->GetBody(0)->mTag * kRow, J + 2 * ofs[i] * kRow,
                             lambda + ofs[i]);
            if (OrvoPhyMobileBody* b1 = joints[i]->GetBody(1))
                MultiplyAdd1_qx1(mi, cforce + b1->mTag * kRow, J + (2 * ofs[i] + mi) * kRow, lambda + ofs[i]);
        }

        OrvoMem_Free(J);
        OrvoMem_Free(JinvM);
        OrvoMem_Free(c);
        OrvoMem_Free(cfm);
        OrvoMem_Free(lo);
        OrvoMem_Free(hi);
        OrvoMem_Free(findex);
        OrvoMem_Free(A);
        OrvoMem_Free(tmp);
        OrvoMem_Free(rhs);
        OrvoMem_Free(lambda);
        OrvoMem_Free(residual);
    }

    for (int i = 0; i < nb; ++i) {
        OrvoPhyMobileBody* b = bodies[i];
        float* f = cforce + i * kRow;
        f[0] += b->mForce.x;
        f[1] += b->mForce.y;
        f[2] += b->mForce.z;
        f[3] += b->mTorque.x;
        f[4] += b->mTorque.y;
        f[5] += b->mTorque.z;
        for (int k = 0; k < kRow; ++k) f[k] *= dt;
        b->mLineVel.x += b->mInvMass * f[0];
        b->mLineVel.y += b->mInvMass * f[1];
        b->mLineVel.z += b->mInvMass * f[2];
        float dw[3];
        mulColumn(invInertia[i], f + 3, dw);
        b->mRotVel.x += dw[0];
        b->mRotVel.y += dw[1];
        b->mRotVel.z += dw[2];
    }
    for (int i = 0; i < nb; ++i) bodies[i]->StepRunEx(dt);
    for (int i = 0; i < nb; ++i) {
        bodies[i]->mForce.Set(0, 0, 0);
        bodies[i]->mTorque.Set(0, 0, 0);
    }

    OrvoMem_Free(joints);
    OrvoMem_Free(inertia);
    OrvoMem_Free(invInertia);
    OrvoMem_Free(info);
    OrvoMem_Free(ofs);
    OrvoMem_Free(cforce);
}
