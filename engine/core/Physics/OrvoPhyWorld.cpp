/*
 * Advances the bodies of a world by one time step under gravity, applied forces and joints.
 * StepRun splits the mobile bodies into islands connected by joints, and each island is solved on
 * its own: joints supply constraint rows, the rows form a linear complementarity problem, and its
 * solution gives the constraint forces used to update velocities and then positions. The stages
 * share an IslandStep whose arrays come from the step arena. The mTag of bodies and joints serves
 * first as a visited mark and then as an index into those arrays, so the order of the stages
 * matters.
 */
#include "Physics/OrvoPhyWorld.h"

#include <cmath>
#include <limits>

#include "Common/OrvoAssert.h"
#include "Physics/OrvoPhyBody.h"
#include "Physics/OrvoPhyJoint.h"
#include "Physics/OrvoPhyLCP.h"
#include "Physics/OrvoPhySpace.h"

namespace {

const float kInf = std::numeric_limits<float>::infinity();
// Applied once per step whatever dt is: after 300 steps a velocity keeps about 5 percent of its
// size from damping alone.
const float kDamping = 0.99f;
// A constraint row has three linear entries followed by three angular ones, and per-body vectors
// use the same layout.
const int kRow = 6;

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

// C = A B for p rows of six and one vector of six. The result overwrites C, while MultiplyAdd0_px1
// adds to it.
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

// C = A B' for two sets of six-wide rows. skip is the distance between rows of C, so a small block
// can be written inside a larger matrix: with skip 8, row 1 and column 2 land in C[10].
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

// C += A' B, where B has one factor per row of A. This turns row multipliers into six force and
// torque components.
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
    // The space holds plain body pointers, so the body must leave it too or later collision passes
    // would still visit it.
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
        // The successor is read before the delete, so the walk does not touch the node afterwards.
        OrvoListNode<OrvoPhyJoint>* next = node->GetNext();
        OrvoPhyJoint* joint = node->GetObjectA();
        if (joint->GetGroup() == group) delete joint;
        node = next;
    }
}

void OrvoPhyWorld::AddSpace(OrvoPhySpace* space) {
    mSpaces.push_back(space);
}

// Keeps the order of the remaining spaces, which decides the side on which collide_o is called. A
// space that is not registered is ignored.
void OrvoPhyWorld::RemoveSpace(OrvoPhySpace* space) {
    for (size_t i = 0; i < mSpaces.size(); ++i) {
        if (mSpaces[i] == space) {
            mSpaces.erase(mSpaces.begin() + long(i));
            return;
        }
    }
}

// Visits each pair of spaces once, with the earlier one as the caller. Three spaces give inner 0,
// 0-1, 0-2, inner 1, 1-2, inner 2. The count is read once, so no space may be removed during the
// pass.
void OrvoPhyWorld::CollideProc() {
    const size_t n = mSpaces.size();
    for (size_t i = 0; i < n; ++i) {
        mSpaces[i]->collide_i();
        for (size_t j = i + 1; j < n; ++j) mSpaces[i]->collide_o(mSpaces[j]);
    }
}

void OrvoPhyWorld::StepRun(float dt) {
    // A step that is not positive has no 1/dt: nothing moves, but one-step joints still go.
    // An infinite or NaN step would poison every body: it is refused the same way.
    if (!std::isfinite(dt)) {
        ORVO_REPORT("isfinite(dt)", "Step Size Is Not Finite!\n");
    } else if (dt > 0.0f) {
        ProcessIslands(dt);
    }
    // Newest first: one-step joints are destroyed after the step that used them.
    OrvoListNode<OrvoPhyJoint>* node = mJointList.Last();
    while (node != nullptr && node != mJointList.Begin()) {
        OrvoListNode<OrvoPhyJoint>* prev = node->GetPrev();
        OrvoPhyJoint* joint = node->GetObjectA();
        if (joint->GetGroup() == 1) delete joint;
        node = prev;
    }
}

// Collects islands by a depth-first walk from body to body through joints. Bodies that are not
// mobile do not extend the walk, so two stacks connected just through the same fixed ground are
// solved separately.
void OrvoPhyWorld::ProcessIslands(float dt) {
    const int nb = mBodyList.GetCount();
    if (nb < 1) return;
    const int nj = mJointList.GetCount();
    OrvoPhyStackArena::Scope scope(mArena);
    OrvoPhyMobileBody** bodies = mArena.Alloc<OrvoPhyMobileBody*>(nb);
    OrvoPhyJoint** joints = mArena.Alloc<OrvoPhyJoint*>(nj);
    // Every body is pushed at most once, so nb entries always hold the stack.
    OrvoPhyMobileBody** stack = mArena.Alloc<OrvoPhyMobileBody*>(nb);
    if (!bodies || !joints || !stack) {
        ORVO_REPORT("bodies && joints && stack", "Out Of Memory!\n");
        return;
    }

    // The tags still hold marks from the previous step and must be cleared before they can mean
    // "not visited".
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
                // A joint between two bodies can be reached from both of them. The tag makes sure
                // it enters the island once.
                if (joint->mTag != 0) continue;
                if (jcount < nj) joints[jcount++] = joint;
                joint->mTag = 1;
                OrvoPhyBaseBody* other = jn->body;
                if (other && other->mTag == 0 && other->mType == OrvoPhyBaseBody::TYPE_MOBILE) {
                    // Tagged when pushed, not when popped, so a body reachable through several
                    // joints is not stacked twice.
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
        // The island step has overwritten the tags with indices, and its first body now has tag 0,
        // which would look unvisited to the outer loop. Setting them back to 1 keeps the island
        // from being stepped again.
        for (int i = 0; i < bcount; ++i) bodies[i]->mTag = 1;
        for (int i = 0; i < jcount; ++i) joints[i]->mTag = 1;
    }
}

// ---------------------------------------------------------------------------------------
// The island step, stage by stage. Every array of one island comes from the step arena and
// goes back when the island is done.

struct OrvoPhyWorld::IslandStep {
    OrvoPhyMobileBody** bodies;
    int nb;
    // The island's joints, compacted to those with rows.
    OrvoPhyJoint** joints;
    int nj;
    float dt;
    float fps;
    // Per body, world axes.
    OrvoMat3* inertia;
    // Applied to torques and to the angular half of the rows.
    OrvoMat3* invInertia;
    // Per joint: row counts and the offset of its first row.
    strOrvoJointRowCount* info;
    // Counted in rows, not floats. Indexed by the joint's mTag, as is info.
    int* ofs;
    // Rows of the island (m), the leading unbounded ones (nub) and the system's row stride.
    int m;
    int nub;
    int mskip;
    // Holds two blocks per joint, first the rows for body 0 and then those for body 1, six floats
    // a row. The joint's data starts at float 2 * ofs * 6, and JinvM has the same layout.
    float* J;
    float* JinvM;
    float* c;
    float* cfm;
    float* lo;
    float* hi;
    // Holds -1, or the island row that a friction row refers to.
    int* findex;
    float* A;
    // Six floats per body: the acceleration from applied forces plus velocity / dt.
    float* tmp;
    float* rhs;
    float* lambda;
    float* residual;
    // Constraint force per body, six floats each.
    float* cforce;
};

// Runs the stages for one island. dt must be positive, which StepRun checks. When memory runs out
// the bodies are not integrated in this step and their forces are dropped.
void OrvoPhyWorld::InternalStepIsland(OrvoPhyMobileBody** bodies, int nb, OrvoPhyJoint** jointsIn, int nj,
                                      float dt) {
    OrvoPhyStackArena::Scope scope(mArena);
    IslandStep s = {};
    // Bodies and their count are set before the allocations because ClearAccumulators needs them
    // on the failure path.
    s.bodies = bodies;
    s.nb = nb;
    s.nj = nj;
    s.dt = dt;
    s.fps = 1.0f / dt;
    s.joints = mArena.Alloc<OrvoPhyJoint*>(nj);
    s.inertia = mArena.Alloc<OrvoMat3>(nb);
    s.invInertia = mArena.Alloc<OrvoMat3>(nb);
    s.info = mArena.Alloc<strOrvoJointRowCount>(nj);
    s.ofs = mArena.Alloc<int>(nj);
    s.cforce = mArena.Alloc<float>(nb * kRow);
    if (!s.joints || !s.inertia || !s.invInertia || !s.info || !s.ofs || !s.cforce) {
        ORVO_REPORT("scratch", "Out Of Memory!\n");
        ClearAccumulators(s);
        return;
    }
    // Works on a copy because CountJointRows compacts the list, while the caller still needs the
    // full one to reset the tags.
    for (int i = 0; i < nj; ++i) s.joints[i] = jointsIn[i];

    DampAndNumberBodies(s);
    TurnInertiaToWorld(s);
    ApplyGravity(s);
    CountJointRows(s);
    AssignRowOffsets(s);
    // An island without rows, such as a single free body, skips the solver and is still integrated
    // below.
    if (s.m > 0) {
        if (!AllocateRows(s)) {
            ORVO_REPORT("rows", "Out Of Memory!\n");
            ClearAccumulators(s);
            return;
        }
        FillJointRows(s);
        ScaleRowsByInverseMass(s);
        AssembleSystemMatrix(s);
        BuildRightHandSide(s);
        SolveLCP(s.m, s.A, s.lambda, s.rhs, s.residual, s.nub, s.lo, s.hi, s.findex, mArena);
        AccumulateConstraintForces(s);
    }
    IntegrateVelocities(s);
    IntegratePositions(s);
    ClearAccumulators(s);
}

void OrvoPhyWorld::DampAndNumberBodies(IslandStep& s) {
    for (int i = 0; i < s.nb; ++i) {
        OrvoPhyMobileBody* b = s.bodies[i];
        b->mLineVel *= kDamping;
        b->mRotVel *= kDamping;
        // From here on mTag is the body's index into the per-body arrays, which the row stages use
        // to find a joint's bodies.
        b->mTag = i;
    }
}

// World inertia and its inverse per body, and the gyroscopic term taken from the torque.
void OrvoPhyWorld::TurnInertiaToWorld(IslandStep& s) {
    for (int i = 0; i < s.nb; ++i) {
        OrvoPhyMobileBody* b = s.bodies[i];
        const OrvoMat3 rt = transpose(b->mRotation);
        // The rotation's transpose stands on the left because vectors are rows here: the product
        // takes a world vector to body axes, applies the inertia and turns the result back.
        s.inertia[i] = mul(mul(rt, b->mMass.GetInertia()), b->mRotation);
        s.invInertia[i] = mul(mul(rt, b->mInvInertia), b->mRotation);
        const float w[3] = {b->mRotVel.x, b->mRotVel.y, b->mRotVel.z};
        float iw[3];
        mulColumn(s.inertia[i], w, iw);
        const OrvoVec3 g(w[1] * iw[2] - w[2] * iw[1], w[2] * iw[0] - w[0] * iw[2],
                         w[0] * iw[1] - w[1] * iw[0]);
        b->mTorque -= g;
    }
}

void OrvoPhyWorld::ApplyGravity(IslandStep& s) const {
    // A positive mGravity pulls towards negative y. Multiplying by the mass gives bodies the same
    // acceleration once the inverse mass is applied.
    for (int i = 0; i < s.nb; ++i) s.bodies[i]->mForce.y -= s.bodies[i]->mMass.GetMass() * mGravity;
}

// Row counts per joint; joints without rows leave the island's joint list.
void OrvoPhyWorld::CountJointRows(IslandStep& s) {
    int kept = 0;
    for (int i = 0; i < s.nj; ++i) {
        OrvoPhyJoint* j = s.joints[i];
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
            // AssembleSystemMatrix still meets this joint in the bodies' joint lists and skips it
            // by the negative tag.
            j->mTag = -1;
            continue;
        }
        s.info[kept] = rc;
        s.joints[kept] = j;
        j->mTag = kept;
        ++kept;
    }
    s.nj = kept;
}

// Unbounded joints first, then partly bounded, then fully bounded ones.
void OrvoPhyWorld::AssignRowOffsets(IslandStep& s) {
    int m = 0;
    for (int i = 0; i < s.nj; ++i)
        if (s.info[i].nub == s.info[i].m) {
            s.ofs[i] = m;
            m += s.info[i].m;
        }
    // Taken after the first pass, so the unbounded rows of partly bounded joints are not counted.
    s.nub = m;
    for (int i = 0; i < s.nj; ++i)
        if (s.info[i].nub > 0 && s.info[i].nub < s.info[i].m) {
            s.ofs[i] = m;
            m += s.info[i].m;
        }
    for (int i = 0; i < s.nj; ++i)
        if (s.info[i].nub == 0) {
            s.ofs[i] = m;
            m += s.info[i].m;
        }
    s.m = m;
}

// Returns false if one block is missing. Blocks already taken go back when the caller's scope
// closes. The arena hands them out zeroed, which the matrix and force sums rely on.
bool OrvoPhyWorld::AllocateRows(IslandStep& s) {
    const int m = s.m;
    s.mskip = OrvoLCPStride(m);
    s.J = mArena.Alloc<float>(2 * m * kRow);
    s.JinvM = mArena.Alloc<float>(2 * m * kRow);
    s.c = mArena.Alloc<float>(m);
    s.cfm = mArena.Alloc<float>(m);
    s.lo = mArena.Alloc<float>(m);
    s.hi = mArena.Alloc<float>(m);
    s.findex = mArena.Alloc<int>(m);
    s.A = mArena.Alloc<float>(m * s.mskip);
    s.tmp = mArena.Alloc<float>(s.nb * kRow);
    s.rhs = mArena.Alloc<float>(m);
    s.lambda = mArena.Alloc<float>(m);
    s.residual = mArena.Alloc<float>(m);
    return s.J && s.JinvM && s.c && s.cfm && s.lo && s.hi && s.findex && s.A && s.tmp && s.rhs && s.lambda &&
           s.residual;
}

// Gives the rows their defaults before the joints write to them: no bias, the world's CFM, no
// limits and no friction link. A joint can leave untouched what it does not need.
void OrvoPhyWorld::FillJointRows(IslandStep& s) const {
    SetZeroF(s.c, s.m);
    SetValueF(s.cfm, s.m, mCFM);
    SetValueF(s.lo, s.m, -kInf);
    SetValueF(s.hi, s.m, kInf);
    SetValueI(s.findex, s.m, -1);
    for (int i = 0; i < s.nj; ++i) {
        const int o = s.ofs[i];
        strOrvoJointRowData rows;
        rows.fps = s.fps;
        rows.erp = mERP;
        rows.J1l = s.J + 2 * o * kRow;
        rows.J1a = rows.J1l + 3;
        // For a joint with offset 3 and 3 rows, body 0 starts at float 36 and body 1 at float 54.
        rows.J2l = s.J + (2 * o + s.info[i].m) * kRow;
        rows.J2a = rows.J2l + 3;
        rows.c = s.c + o;
        rows.cfm = s.cfm + o;
        rows.lo = s.lo + o;
        rows.hi = s.hi + o;
        rows.findex = s.findex + o;
        s.joints[i]->GetRows(rows);
        // Joints give friction rows relative to their own first row.
        for (int r = 0; r < s.info[i].m; ++r)
            if (s.findex[o + r] >= 0) s.findex[o + r] += o;
    }
}

// J with the linear part times the body's inverse mass and the angular part times its world
// inverse inertia.
void OrvoPhyWorld::ScaleRowsByInverseMass(IslandStep& s) {
    for (int i = 0; i < s.nj; ++i) {
        for (int side = 0; side < 2; ++side) {
            OrvoPhyMobileBody* b = s.joints[i]->GetBody(side);
            // A joint without a second body leaves that half of JinvM at zero.
            if (!b) continue;
            // Index given by DampAndNumberBodies.
            const int bi = b->mTag;
            const float invMass = b->mInvMass;
            const float* src = s.J + (2 * s.ofs[i] + side * s.info[i].m) * kRow;
            float* dst = s.JinvM + (2 * s.ofs[i] + side * s.info[i].m) * kRow;
            for (int r = 0; r < s.info[i].m; ++r) {
                for (int k = 0; k < 3; ++k) dst[r * kRow + k] = src[r * kRow + k] * invMass;
                // Angular part times the symmetric world inverse inertia.
                mulColumn(s.invInertia[bi], src + r * kRow + 3, dst + r * kRow + 3);
            }
        }
    }
}

// A = J M^-1 J' on and below the diagonal, plus CFM on the diagonal.
void OrvoPhyWorld::AssembleSystemMatrix(IslandStep& s) {
    const int mskip = s.mskip;
    // Blocks between joints that share a body.
    for (int bi = 0; bi < s.nb; ++bi) {
        OrvoPhyMobileBody* b = s.bodies[bi];
        for (strOrvoPhyJointNode* n1 = b->mFirstJoint; n1; n1 = n1->next) {
            // Starting after n1 visits each pair of joints on this body once.
            for (strOrvoPhyJointNode* n2 = n1->next; n2; n2 = n2->next) {
                int j1 = n1->joint->mTag;
                int j2 = n2->joint->mTag;
                if (j1 < 0 || j2 < 0) continue;
                // Puts the joint with the later rows first, so its block lies below the diagonal:
                // offsets 3 and 6 give a block at row 6, column 3.
                if (s.ofs[j1] < s.ofs[j2]) {
                    const int t = j1;
                    j1 = j2;
                    j2 = t;
                }
                // Selects the half of each joint's rows that belongs to the shared body, since it
                // may be body 0 of one joint and body 1 of the other.
                const int jb1 = s.joints[j1]->mBodys[1] == b ? 1 : 0;
                const int jb2 = s.joints[j2]->mBodys[1] == b ? 1 : 0;
                if (!(s.joints[j1]->mBodyNode[1].body || jb1 == 0))
                    ORVO_REPORT("ppjoint[j1]->mBodyNode[1].body || jb1==0",
                                "jb1 must be 0 for joints with only one body!\n");
                if (!(s.joints[j2]->mBodyNode[1].body || jb2 == 0))
                    ORVO_REPORT("ppjoint[j2]->mBodyNode[1].body || jb2==0",
                                "jb1 must be 0 for joints with only one body!\n");
                // Adds rather than assigns, because two joints that share both bodies get a
                // contribution from each of them.
                MultiplyAdd2_pxr(mskip, s.A + s.ofs[j1] * mskip + s.ofs[j2],
                                 s.JinvM + (2 * s.ofs[j1] + jb1 * s.info[j1].m) * kRow,
                                 s.J + (2 * s.ofs[j2] + jb2 * s.info[j2].m) * kRow, s.info[j1].m,
                                 s.info[j2].m);
            }
        }
    }
    for (int i = 0; i < s.nj; ++i) {
        const int o = s.ofs[i];
        float* block = s.A + o * mskip + o;
        const int mi = s.info[i].m;
        // The first body's product overwrites the diagonal block and the second body's is added,
        // so this order must stay.
        Multiply2_pxr(mskip, block, s.JinvM + 2 * o * kRow, s.J + 2 * o * kRow, mi, mi);
        if (s.joints[i]->mBodys[1])
            MultiplyAdd2_pxr(mskip, block, s.JinvM + (2 * o + mi) * kRow, s.J + (2 * o + mi) * kRow, mi, mi);
    }
    // A CFM of 1e-5 with dt = 1/300 adds 0.003. A positive term here keeps the matrix from
    // becoming singular when rows repeat each other.
    for (int r = 0; r < s.m; ++r) s.A[r * mskip + r] += s.cfm[r] * s.fps;
}

// rhs = c / dt - J (M^-1 F + v / dt), with tmp the bracket per body.
void OrvoPhyWorld::BuildRightHandSide(IslandStep& s) {
    const float fps = s.fps;
    for (int i = 0; i < s.nb; ++i) {
        OrvoPhyMobileBody* b = s.bodies[i];
        float* t = s.tmp + i * kRow;
        t[0] = b->mInvMass * b->mForce.x + fps * b->mLineVel.x;
        t[1] = b->mInvMass * b->mForce.y + fps * b->mLineVel.y;
        t[2] = b->mInvMass * b->mForce.z + fps * b->mLineVel.z;
        const float torque[3] = {b->mTorque.x, b->mTorque.y, b->mTorque.z};
        mulColumn(s.invInertia[i], torque, t + 3);
        t[3] += fps * b->mRotVel.x;
        t[4] += fps * b->mRotVel.y;
        t[5] += fps * b->mRotVel.z;
    }
    for (int i = 0; i < s.nj; ++i) {
        const int mi = s.info[i].m;
        const int o = s.ofs[i];
        // Body 0 is used without a null check, so a joint that supplies rows must have a mobile
        // first body.
        Multiply0_px1(s.J + 2 * o * kRow, s.tmp + s.joints[i]->GetBody(0)->mTag * kRow, s.rhs + o, mi);
        if (OrvoPhyMobileBody* b1 = s.joints[i]->GetBody(1))
            MultiplyAdd0_px1(s.rhs + o, s.J + (2 * o + mi) * kRow, s.tmp + b1->mTag * kRow, mi);
    }
    // Until here rhs holds the product of J and tmp, so it is read and replaced in the same line.
    for (int r = 0; r < s.m; ++r) s.rhs[r] = s.c[r] * fps - s.rhs[r];
}

// J' lambda per body.
void OrvoPhyWorld::AccumulateConstraintForces(IslandStep& s) {
    for (int i = 0; i < s.nj; ++i) {
        const int mi = s.info[i].m;
        const int o = s.ofs[i];
        MultiplyAdd1_qx1(mi, s.cforce + s.joints[i]->GetBody(0)->mTag * kRow, s.J + 2 * o * kRow,
                         s.lambda + o);
        if (OrvoPhyMobileBody* b1 = s.joints[i]->GetBody(1))
            MultiplyAdd1_qx1(mi, s.cforce + b1->mTag * kRow, s.J + (2 * o + mi) * kRow, s.lambda + o);
    }
}

void OrvoPhyWorld::IntegrateVelocities(IslandStep& s) {
    for (int i = 0; i < s.nb; ++i) {
        OrvoPhyMobileBody* b = s.bodies[i];
        float* f = s.cforce + i * kRow;
        // Adds the applied force, gravity included, to the constraint force, so both act over the
        // same step.
        f[0] += b->mForce.x;
        f[1] += b->mForce.y;
        f[2] += b->mForce.z;
        f[3] += b->mTorque.x;
        f[4] += b->mTorque.y;
        f[5] += b->mTorque.z;
        // Force times dt is an impulse: a force of 10 over 0.01 s gives 0.1, and an inverse mass
        // of 0.5 turns that into a velocity change of 0.05.
        for (int k = 0; k < kRow; ++k) f[k] *= s.dt;
        b->mLineVel.x += b->mInvMass * f[0];
        b->mLineVel.y += b->mInvMass * f[1];
        b->mLineVel.z += b->mInvMass * f[2];
        float dw[3];
        // Uses the world inverse inertia from the start of the step, the same one that went into
        // the matrix.
        mulColumn(s.invInertia[i], f + 3, dw);
        b->mRotVel.x += dw[0];
        b->mRotVel.y += dw[1];
        b->mRotVel.z += dw[2];
    }
}

void OrvoPhyWorld::IntegratePositions(IslandStep& s) {
    // Runs after IntegrateVelocities, so the bodies move with velocities that already include the
    // constraint forces.
    for (int i = 0; i < s.nb; ++i) s.bodies[i]->StepRunEx(s.dt);
}

// Forces and torques last for one step. Without this, gravity and the gyroscopic term would add up
// from step to step, which is why the failure paths call it too.
void OrvoPhyWorld::ClearAccumulators(IslandStep& s) {
    for (int i = 0; i < s.nb; ++i) {
        s.bodies[i]->mForce.Set(0, 0, 0);
        s.bodies[i]->mTorque.Set(0, 0, 0);
    }
}
