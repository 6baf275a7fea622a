/*
 * Turns joints between two mobile bodies, or one body and the world, into constraint rows:
 * Jacobian parts, a target speed c, a softness cfm and force bounds lo and hi. AttachBody fills
 * the body slots first; the setters then store anchors, axes and the reference pose relative to
 * those bodies. GetRowCount measures the angle or position and leaves the stop state in the
 * joint's limit objects. GetRows reads that state, so it has to follow GetRowCount with the bodies
 * unmoved, or the rows written may differ from the rows counted.
 */
#include "Physics/OrvoPhyJoint.h"

#include <cmath>
#include <limits>

#include "Common/OrvoAssert.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoQuat.h"
#include "Math/OrvoRotation.h"
#include "Physics/OrvoPhyBody.h"
#include "Physics/OrvoPhyTangent.h"
#include "Physics/OrvoPhyWorld.h"

namespace {

// Serves both as an open stop and as an unbounded force; no finite position ever reaches it in
// TestLimit.
const float kInf = std::numeric_limits<float>::infinity();
const int kRow = 6;  // floats per Jacobian row

OrvoVec3 add(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.x + b.x, a.y + b.y, a.z + b.z);
}
OrvoVec3 sub(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.x - b.x, a.y - b.y, a.z - b.z);
}
OrvoVec3 scale(const OrvoVec3& a, float s) {
    return OrvoVec3(a.x * s, a.y * s, a.z * s);
}
OrvoVec3 neg(const OrvoVec3& a) {
    return OrvoVec3(-a.x, -a.y, -a.z);
}
float dot(const OrvoVec3& a, const OrvoVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
OrvoVec3 cross(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Unit vector along a; a zero vector stays zero instead of becoming NaN.
OrvoVec3 normalise(const OrvoVec3& a) {
    const float len2 = dot(a, a);
    if (len2 <= 0.0f) return a;
    return scale(a, OrvoMath::InvSqrt(len2));
}

// Turns body axes into world axes: the rows of r are the body's axes in the world, weighted by v.
// With r[0] = (0, 1, 0), v = (2, 0, 0) becomes (0, 2, 0).
OrvoVec3 rowMul(const OrvoVec3& v, const OrvoMat3& r) {
    return OrvoVec3(v.x * r[0].x + v.y * r[1].x + v.z * r[2].x, v.x * r[0].y + v.y * r[1].y + v.z * r[2].y,
                    v.x * r[0].z + v.y * r[1].z + v.z * r[2].z);
}

// Undoes rowMul for a rotation: each dot product measures v along one body axis, so no transpose
// has to be built.
OrvoVec3 colMul(const OrvoMat3& r, const OrvoVec3& v) {
    return OrvoVec3(dot(r[0], v), dot(r[1], v), dot(r[2], v));
}

// With row vectors a acts first and b second: rowMul(v, mul(a, b)) equals rowMul(rowMul(v, a), b).
// The relative rotations further down depend on this order.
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

// Writes three of the six floats that a row spans and leaves the other three as they were; row 2
// starts at float 12.
void setRow(float* base, int r, const OrvoVec3& v) {
    base[r * kRow + 0] = v.x;
    base[r * kRow + 1] = v.y;
    base[r * kRow + 2] = v.z;
}

// The cross frame of a and b: rows a, b made perpendicular to a, and their cross product.
bool twoAxis2Rotation(const OrvoVec3& a, const OrvoVec3& b, OrvoMat3& out) {
    const float la = dot(a, a);
    if (la <= 0.0f) {
        ORVO_REPORT("0", "Axis Length Is ZERO!\n");
        out = mat3_identity;
        return false;
    }
    const OrvoVec3 ah = scale(a, OrvoMath::InvSqrt(la));
    // Removes the part of b along ah, so the frame is square even if the axes are not: ah = (1, 0,
    // 0) and b = (0.6, 0.8, 0) leave (0, 0.8, 0).
    const OrvoVec3 bp = sub(b, scale(ah, dot(b, ah)));
    const float lb = dot(bp, bp);
    // The bound is on a squared length, so a sideways part of up to 1e-6 counts as parallel.
    if (lb <= 1e-12f) {
        // Parallel axes have no cross frame; the identity keeps the callers' angles finite.
        ORVO_REPORT("0", "Axis Length Is ZERO!\n");
        out = mat3_identity;
        return false;
    }
    const OrvoVec3 bh = scale(bp, OrvoMath::InvSqrt(lb));
    out = OrvoMat3(ah, bh, cross(ah, bh));
    return true;
}

// Joints take the engine heap's operators from their list node.
template <class T>
T* allocJoint(unsigned int group) {
    return new T(group);
}

}  // namespace

// ---------------------------------------------------------------- limit and motor

OrvoPhyJointLimit::OrvoPhyJointLimit()
    : mVel(0),
      mFMax(0),
      mHiStop(kInf),
      mLoStop(-kInf),
      mFudgeFactor(1),
      mNormalCFM(1e-5f),
      mStopERP(0.2f),
      mStopCFM(1e-5f),
      mBounce(0),
      mLimit(0),
      mLimitErr(0) {
    // The world's settings replace the built-in defaults once, at construction; without a world
    // the defaults stand.
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) {
        mNormalCFM = mStopCFM = world->GetCFM();
        mStopERP = world->GetERP();
    }
}

OrvoPhyJointLimit::~OrvoPhyJointLimit() {}

// Values that break a rule are dropped without a report and the old value stays, as are unknown
// parameter numbers.
void OrvoPhyJointLimit::SetParam(unsigned int parameter, float value) {
    switch (parameter) {
        case 0:
            mVel = value;
            break;
        case 1:
            if (value > 0) mFMax = value;
            break;
        case 2:
            // The low stop never passes the high one, so the order of two calls matters: to move
            // stops 0 and 1 to 2 and 3, raise the high stop first, since a low stop of 2 is
            // refused while the high one is 1.
            if (value >= mLoStop) mHiStop = value;
            break;
        case 3:
            if (value <= mHiStop) mLoStop = value;
            break;
        case 4:
            if (value >= 0 && value <= 1) mFudgeFactor = value;
            break;
        case 5:
            mNormalCFM = value;
            break;
        case 6:
            mStopERP = value;
            break;
        case 7:
            mStopCFM = value;
            break;
        case 8:
            mBounce = value;
            break;
        default:
            break;
    }
}

// Records which stop is reached (1 low, 2 high) and by how much it is passed: zero or negative at
// the low stop, zero or positive at the high one. Equal stops always match one of the branches,
// which makes the axis locked. When free, mLimitErr keeps its old value, so it has meaning only
// while mLimit is not 0.
bool OrvoPhyJointLimit::TestLimit(float position) {
    if (position <= mLoStop) {
        mLimit = 1;
        mLimitErr = position - mLoStop;
        return true;
    }
    if (position >= mHiStop) {
        mLimit = 2;
        mLimitErr = position - mHiStop;
        return true;
    }
    mLimit = 0;
    return false;
}

// Writes row r for a motor, a stop or both along axis a, and returns the number of rows used, 0 or
// 1, so that callers can place the next one. Positive motion is body 0 relative to body 1, which
// is why body 1 gets the negated axis. TestLimit must have set mLimit for the current pose.
int OrvoPhyJointLimit::AddLimitRow(strOrvoJointRowData& rows, OrvoPhyJoint* joint, const OrvoVec3& a, int r,
                                   bool rotational) {
    bool powered = mFMax > 0;
    if (!powered && mLimit == 0) return 0;
    OrvoPhyMobileBody* b0 = joint->GetBody(0);
    OrvoPhyMobileBody* b1 = joint->GetBody(1);
    float* J1 = rotational ? rows.J1a : rows.J1l;
    float* J2 = rotational ? rows.J2a : rows.J2l;
    setRow(J1, r, a);
    if (b1) setRow(J2, r, neg(a));

    OrvoVec3 t(0, 0, 0);
    if (!rotational && b1 && b0) {
        // The linear force acts halfway between the two centres. Body 0 has arm m and force a,
        // body 1 has arm -m and force -a, so both get the same torque m x a and the pair adds no
        // net spin.
        const OrvoVec3 m = scale(sub(b1->GetPosition(), b0->GetPosition()), 0.5f);
        t = cross(m, a);
        setRow(rows.J1a, r, t);
        setRow(rows.J2a, r, t);
    }
    // A locked axis has no room to move, so its motor is ignored and the row only holds the
    // position.
    if (mLimit != 0 && mLoStop == mHiStop) powered = false;

    if (powered) {
        rows.cfm[r] = mNormalCFM;
        if (mLimit == 0) {
            rows.c[r] = mVel;
            rows.lo[r] = -mFMax;
            rows.hi[r] = mFMax;
        } else {
            // At a stop the single row is needed for the stop, so the motor acts as an outside
            // force on the bodies instead. The sign is turned here and again below, so a positive
            // mVel pushes body 0 along +a.
            float f = mFMax;
            if (mVel > 0) f = -f;
            // Scales the motor force only when it drives away from the stop. With mFMax 10, mVel 2
            // and factor 0.5 at the low stop, f goes from -10 to -5 and body 0 is pushed with 5
            // along a.
            if ((mLimit == 1 && mVel > 0) || (mLimit == 2 && mVel < 0)) f *= mFudgeFactor;
            if (rotational) {
                if (b0) b0->AddWTorque(scale(a, -f));
                if (b1) b1->AddWTorque(scale(a, f));
            } else {
                if (b0) {
                    b0->AddWForce(scale(a, -f));
                    b0->AddWTorque(scale(t, -f));
                }
                if (b1) {
                    b1->AddWForce(scale(a, f));
                    b1->AddWTorque(scale(t, -f));
                }
            }
        }
    }

    if (mLimit != 0) {
        // Sets the speed that takes back a share of the overshoot. At 60 fps with mStopERP 0.2, a
        // position 0.1 below the low stop gives -60 * 0.2 * -0.1 = 1.2, back up. The stop's cfm
        // replaces the motor's.
        rows.c[r] = -rows.fps * mStopERP * mLimitErr;
        rows.cfm[r] = mStopCFM;
        if (mLoStop == mHiStop) {
            rows.lo[r] = -kInf;
            rows.hi[r] = kInf;
        } else {
            // A stop may push but not pull: the low stop allows only forces that raise the
            // position, the high stop only forces that lower it. Without this the joint would
            // stick to its stop.
            if (mLimit == 1) {
                rows.lo[r] = 0;
                rows.hi[r] = kInf;
            } else {
                rows.lo[r] = -kInf;
                rows.hi[r] = 0;
            }
            // Bounce applies only while moving into the stop, and only if it asks for more speed
            // than the correction. With v = -3 and mBounce 0.5 at the low stop, nc = 1.5 replaces
            // a c of 1.2.
            if (mBounce > 0) {
                float v = 0;
                if (b0) v = dot(rotational ? b0->GetRotVel() : b0->GetLineVel(), a);
                if (b1) v -= dot(rotational ? b1->GetRotVel() : b1->GetLineVel(), a);
                if (mLimit == 1 && v < 0) {
                    const float nc = -mBounce * v;
                    if (nc > rows.c[r]) rows.c[r] = nc;
                } else if (mLimit == 2 && v > 0) {
                    const float nc = -mBounce * v;
                    if (nc < rows.c[r]) rows.c[r] = nc;
                }
            }
        }
    }
    return 1;
}

// ---------------------------------------------------------------- base

OrvoPhyJoint::OrvoPhyJoint(unsigned int group)
    : mTag(0), mType(TYPE_BASE), mFlag(0), mGroup(group), mAnchor1(0, 0, 0), mAnchor2(0, 0, 0) {
    AttachObj(this);
    for (int i = 0; i < 2; ++i) {
        mBodyNode[i].joint = this;
        mBodyNode[i].body = nullptr;
        mBodyNode[i].next = nullptr;
        mBodys[i] = nullptr;
    }
}

// Takes the joint out of the world and out of both body chains before its nodes vanish, since
// those chains point into this object. The null test lets a joint be destroyed after the world is
// gone.
OrvoPhyJoint::~OrvoPhyJoint() {
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->RemoveJoint(this);
    DetachBodies();
    UnLink();
}

void OrvoPhyJoint::DetachBodies() {
    // Node 1 hangs in body 0's chain, node 0 in body 1's.
    if (mBodys[0]) mBodys[0]->RemoveJoint(this);
    if (mBodys[1]) mBodys[1]->RemoveJoint(this);
    // A body with both nodes in its chain (it cannot happen through AttachBody) would keep
    // one; remove again to be certain.
    if (mBodys[0]) mBodys[0]->RemoveJoint(this);
    // Clearing the slots as well lets the function run again, or on a joint that was never
    // attached.
    for (int i = 0; i < 2; ++i) {
        mBodyNode[i].body = nullptr;
        mBodyNode[i].next = nullptr;
        mBodys[i] = nullptr;
    }
}

// Slot 0 holds a body whenever there is one; anything not mobile counts as the fixed world.
// AttachBody(null, B) puts B in slot 0 and sets JOINT_REVERSE to remember that the caller's order
// was swapped. Anchors and axes stored earlier refer to the old bodies, so set them again
// afterwards.
void OrvoPhyJoint::AttachBody(OrvoPhyBaseBody* body1, OrvoPhyBaseBody* body2) {
    if (body1 && body1->GetType() != OrvoPhyBaseBody::TYPE_MOBILE) body1 = nullptr;
    if (body2 && body2->GetType() != OrvoPhyBaseBody::TYPE_MOBILE) body2 = nullptr;
    // Two empty ends also land here, so a joint without any mobile body is reported too and stays
    // unattached.
    if (body1 == body2) {
        ORVO_REPORT("body1!=body2", "Attach Body Parameter Error!\n");
        // A body joined to itself would sit twice in its own chain: keep one end only.
        body2 = nullptr;
    }
    // Must come before the slots are overwritten, because it uses the old bodies to find the
    // chains to leave.
    DetachBodies();
    if (body1) {
        mFlag &= ~unsigned(JOINT_REVERSE);
        mBodys[0] = body1;
        mBodys[1] = body2;
    } else {
        mFlag |= JOINT_REVERSE;
        mBodys[0] = body2;
        mBodys[1] = nullptr;
    }
    // Each node names one body but hangs in the chain of the other, so walking a body's chain
    // gives the neighbour at the far end of each joint. The new node goes to the head of the
    // chain.
    mBodyNode[0].body = mBodys[0];
    mBodyNode[1].body = mBodys[1];
    if (mBodys[0]) {
        mBodyNode[1].next = mBodys[0]->GetFirstJoint();
        mBodys[0]->SetFirstJoint(&mBodyNode[1]);
    }
    if (mBodys[1]) {
        mBodyNode[0].next = mBodys[1]->GetFirstJoint();
        mBodys[1]->SetFirstJoint(&mBodyNode[0]);
    }
}

OrvoPhyBaseBody* OrvoPhyJoint::GetLinkBody(int index) const {
    if (index < 0 || index >= 2) {
        ORVO_REPORT("id>=0&&id<2", "JointBodyID Can't Exceed 1!");
        return nullptr;
    }
    return mBodys[index];
}

// The cast holds because AttachBody lets only mobile bodies into the slots. The index is not
// checked here, unlike in GetLinkBody, so pass 0 or 1; an empty slot gives null.
OrvoPhyMobileBody* OrvoPhyJoint::GetBody(int index) const {
    return static_cast<OrvoPhyMobileBody*>(mBodys[index]);
}

void OrvoPhyJoint::SetParam(unsigned int, float) {}

// Turns a direction only, adding no position; the slot must hold a body.
OrvoVec3 OrvoPhyJoint::ToWorld(int body, const OrvoVec3& v) const {
    return rowMul(v, mBodys[body]->GetRotation());
}

OrvoVec3 OrvoPhyJoint::ToBody(int body, const OrvoVec3& v) const {
    return colMul(mBodys[body]->GetRotation(), v);
}

// Stores the same world point twice, once relative to each body, so that later drift shows up as a
// gap between the two. Without a second body the world point itself is kept. Does nothing before a
// body is attached.
void OrvoPhyJoint::SetAnchor(const OrvoVec3& point) {
    if (!mBodys[0]) return;
    mAnchor1 = ToBody(0, sub(point, mBodys[0]->GetPosition()));
    mAnchor2 = mBodys[1] ? ToBody(1, sub(point, mBodys[1]->GetPosition())) : point;
}

// Records the present pose as the zero of the orientation error, so the bodies must already stand
// where the joint should hold them.
void OrvoPhyJoint::SetRelativeRotation(OrvoMat3& relRot) const {
    if (!mBodys[0]) return;
    const OrvoMat3 r0t = transpose(mBodys[0]->GetRotation());
    relRot = mBodys[1] ? mul(mBodys[1]->GetRotation(), r0t) : r0t;
}

// E = relRot' R1 R0' is the identity in the recorded pose. With rows as body axes it is the
// inverse of body 0's deviation, so its transpose is taken: the quaternion's vector part is
// then the deviation of body 0 from body 1 in body 0 axes, which the rows drive back to zero
// and the hinge angles grow with (the form without the transpose pushes the bodies further
// away).
OrvoMat3 OrvoPhyJoint::OrientationError(const OrvoMat3& relRot) const {
    const OrvoMat3 r1 = mBodys[1] ? mBodys[1]->GetRotation() : mat3_identity;
    return transpose(mul(mul(transpose(relRot), r1), transpose(mBodys[0]->GetRotation())));
}

// Gives the signed turn in radians about axis. A quaternion with w = 0.866 and its vector part
// along axis gives 2 * acos(0.866), about +1.05; with the vector part against axis it gives -1.05.
float OrvoPhyJoint::AxisAngle(const OrvoMat3& error, const OrvoVec3& axis) {
    const OrvoQuat q = error.ToQuat();
    float w = q.w;
    // Rounding can push w just past 1, where acos would return NaN.
    if (w > 1) w = 1;
    if (w < -1) w = -1;
    const float angle = 2.0f * std::acos(w);
    const OrvoVec3 v(q.x, q.y, q.z);
    return dot(v, axis) > 0 ? angle : -angle;
}

// Fills rows 0 to 2, one per world axis, which pull the two stored anchors together. Needs body 0;
// without body 1, anchor2 is read as a world point.
void OrvoPhyJoint::SetBallRows(strOrvoJointRowData& rows, const OrvoVec3& anchor1,
                               const OrvoVec3& anchor2) const {
    const float k = rows.fps * rows.erp;
    const OrvoVec3 a1 = ToWorld(0, anchor1);
    const OrvoVec3 p0 = mBodys[0]->GetPosition();
    const OrvoVec3 e[3] = {OrvoVec3(1, 0, 0), OrvoVec3(0, 1, 0), OrvoVec3(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        setRow(rows.J1l, i, e[i]);
        // The anchor moves at v + w x a1, and its part along e is v . e + w . (a1 x e), hence this
        // angular entry.
        setRow(rows.J1a, i, cross(a1, e[i]));
    }
    OrvoVec3 err;
    if (mBodys[1]) {
        const OrvoVec3 a2 = ToWorld(1, anchor2);
        for (int i = 0; i < 3; ++i) {
            setRow(rows.J2l, i, neg(e[i]));
            setRow(rows.J2a, i, neg(cross(a2, e[i])));
        }
        err = sub(add(a2, mBodys[1]->GetPosition()), add(a1, p0));
    } else {
        err = sub(anchor2, add(a1, p0));
    }
    // At 60 fps with erp 0.2, k is 12, so a gap of 0.01 along x asks for a closing speed of 0.12.
    for (int i = 0; i < 3; ++i) rows.c[i] = k * err[i];
}

// Fills three rows from first on that hold the recorded relative rotation, one per world axis.
// Only the angular entries are written.
void OrvoPhyJoint::SetFixedOrientationRows(strOrvoJointRowData& rows, int first,
                                           const OrvoMat3& relRot) const {
    const float k = rows.fps * rows.erp;
    const OrvoVec3 e3[3] = {OrvoVec3(1, 0, 0), OrvoVec3(0, 1, 0), OrvoVec3(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        setRow(rows.J1a, first + i, e3[i]);
        if (mBodys[1]) setRow(rows.J2a, first + i, neg(e3[i]));
    }
    const OrvoQuat q = OrientationError(relRot).ToQuat();
    // q and -q are the same rotation; choosing the sign by w makes the correction go the short way
    // round.
    OrvoVec3 e = q.w >= 0 ? OrvoVec3(-q.x, -q.y, -q.z) : OrvoVec3(q.x, q.y, q.z);
    // The error is in body 0 axes while the rows use world axes, so it has to be turned first.
    e = ToWorld(0, e);
    // The vector part is the axis times the sine of half the angle, so doubling it gives nearly
    // the angle: for 0.1 rad, 2 * sin(0.05) is 0.09996.
    for (int i = 0; i < 3; ++i) rows.c[first + i] = 2.0f * k * e[i];
}

// ---------------------------------------------------------------- ball

OrvoPhyJointSphere::OrvoPhyJointSphere(unsigned int group) : OrvoPhyJoint(group) {
    mType = TYPE_SPHERE;
}

void OrvoPhyJointSphere::GetRowCount(strOrvoJointRowCount& info) {
    // m is the number of rows GetRows will write; nub is the part of them that is there whatever
    // motors and stops do.
    info.m = 3;
    info.nub = 3;
}

void OrvoPhyJointSphere::GetRows(strOrvoJointRowData& rows) {
    SetBallRows(rows, mAnchor1, mAnchor2);
}

// ---------------------------------------------------------------- fixed

OrvoPhyJointFixed::OrvoPhyJointFixed(unsigned int group)
    : OrvoPhyJoint(group), mRelRot(mat3_identity), mOffset(0, 0, 0) {
    mType = TYPE_FIXED;
}

// Takes the current pose as the one to hold. The offset runs from body 1 to body 0 and is kept in
// body 0 axes; with one body it is that body's world position.
void OrvoPhyJointFixed::SetFixed() {
    if (!mBodys[0]) return;
    SetRelativeRotation(mRelRot);
    const OrvoVec3 p0 = mBodys[0]->GetPosition();
    mOffset = mBodys[1] ? ToBody(0, sub(p0, mBodys[1]->GetPosition())) : p0;
}

void OrvoPhyJointFixed::GetRowCount(strOrvoJointRowCount& info) {
    info.m = 6;
    info.nub = 6;
}

// Rows 3 to 5 hold the orientation and rows 0 to 2 the position, with the centre of body 1 as the
// joined point.
void OrvoPhyJointFixed::GetRows(strOrvoJointRowData& rows) {
    const float k = rows.fps * rows.erp;
    SetFixedOrientationRows(rows, 3, mRelRot);
    const OrvoVec3 e[3] = {OrvoVec3(1, 0, 0), OrvoVec3(0, 1, 0), OrvoVec3(0, 0, 1)};
    for (int i = 0; i < 3; ++i) setRow(rows.J1l, i, e[i]);
    const OrvoVec3 p0 = mBodys[0]->GetPosition();
    if (mBodys[1]) {
        const OrvoVec3 o = ToWorld(0, mOffset);
        for (int i = 0; i < 3; ++i) {
            // Seen from body 0 that point lies at -o, which gives the negated cross product. Body
            // 1 is held at its own centre, has no arm, and so needs no angular entry.
            setRow(rows.J1a, i, neg(cross(o, e[i])));
            setRow(rows.J2l, i, neg(e[i]));
        }
        // Zero in the recorded pose, where the centre of body 1 is exactly p0 - o.
        const OrvoVec3 err = add(sub(mBodys[1]->GetPosition(), p0), o);
        for (int i = 0; i < 3; ++i) rows.c[i] = k * err[i];
    } else {
        const OrvoVec3 err = sub(mOffset, p0);
        for (int i = 0; i < 3; ++i) rows.c[i] = k * err[i];
    }
}

// ---------------------------------------------------------------- hinge

OrvoPhyJointHinge::OrvoPhyJointHinge(unsigned int group)
    : OrvoPhyJoint(group), mAxis1(1, 0, 0), mAxis2(1, 0, 0), mRelRot(mat3_identity) {
    mType = TYPE_HINGE;
}

// Keeps the one world axis in the axes of each body, so any later tilt between the bodies shows as
// two different directions. Needs attached bodies.
void OrvoPhyJointHinge::SetHingeAxis(const OrvoVec3& axis) {
    if (!mBodys[0]) return;
    mAxis1 = normalise(ToBody(0, axis));
    mAxis2 = mBodys[1] ? normalise(ToBody(1, axis)) : normalise(axis);
}

float OrvoPhyJointHinge::GetAxisAngle() const {
    if (!mBodys[0]) {
        ORVO_REPORT("mBodys[0]", "Joint hasn't Attached Bodys!\n");
        return 0;
    }
    return AxisAngle(OrientationError(mRelRot), mAxis1);
}

// Stops count only if at least one lies within -PI to PI and they are in order: -4 and 4 leave the
// hinge free, -4 and 1 do not. TestLimit also stores the state that AddLimitRow will read.
void OrvoPhyJointHinge::GetRowCount(strOrvoJointRowCount& info) {
    info.nub = 5;
    info.m = mLimit.mFMax > 0 ? 6 : 5;
    if ((mLimit.mLoStop >= -OrvoMath::PI || mLimit.mHiStop <= OrvoMath::PI) &&
        mLimit.mLoStop <= mLimit.mHiStop) {
        if (mLimit.TestLimit(GetAxisAngle())) info.m = 6;
    } else {
        mLimit.mLimit = 0;  // stops opened again leave no stale limit behind
    }
}

// Rows 0 to 2 join the anchors, rows 3 and 4 stop turning about the two directions across the
// hinge axis, and row 5 is the motor or stop if needed. Turning about a1 itself stays free.
void OrvoPhyJointHinge::GetRows(strOrvoJointRowData& rows) {
    const float k = rows.fps * rows.erp;
    SetBallRows(rows, mAnchor1, mAnchor2);
    const OrvoVec3 a1 = ToWorld(0, mAxis1);
    OrvoVec3 p, q;
    BuildTangentPair(a1, p, q);
    setRow(rows.J1a, 3, p);
    setRow(rows.J1a, 4, q);
    if (mBodys[1]) {
        setRow(rows.J2a, 3, neg(p));
        setRow(rows.J2a, 4, neg(q));
    }
    const OrvoVec3 a2 = mBodys[1] ? ToWorld(1, mAxis2) : mAxis2;
    // The cross product points along the turn that brings a1 onto a2, with the sine of their angle
    // as length, and is zero when they line up. It is measured along p and q to suit the two rows.
    const OrvoVec3 b = cross(a1, a2);
    rows.c[3] = k * dot(b, p);
    rows.c[4] = k * dot(b, q);
    mLimit.AddLimitRow(rows, this, a1, 5, true);
}

void OrvoPhyJointHinge::SetParam(unsigned int parameter, float value) {
    mLimit.SetParam(parameter, value);
}

// ---------------------------------------------------------------- slider

OrvoPhyJointSlide::OrvoPhyJointSlide(unsigned int group)
    : OrvoPhyJoint(group), mAxis1(1, 0, 0), mRelRot(mat3_identity), mOffset(0, 0, 0) {
    mType = TYPE_SLIDE;
}

// Besides the axis this records the relative rotation and offset, so the slide position is zero
// where the bodies stand at this call. The offset is kept in body 1 axes, or as a world point
// without body 1.
void OrvoPhyJointSlide::SetSlideAxis(const OrvoVec3& axis) {
    if (!mBodys[0]) return;
    mAxis1 = normalise(ToBody(0, axis));
    SetRelativeRotation(mRelRot);
    const OrvoVec3 p0 = mBodys[0]->GetPosition();
    mOffset = mBodys[1] ? ToBody(1, sub(p0, mBodys[1]->GetPosition())) : p0;
}

// Measures how far body 0 has moved along the axis since SetSlideAxis; moving it along +a1 raises
// the result, which matches the sign of the limit row. Needs body 0.
float OrvoPhyJointSlide::GetSlidePosition() const {
    const OrvoVec3 a1 = ToWorld(0, mAxis1);
    const OrvoVec3 p0 = mBodys[0]->GetPosition();
    const OrvoVec3 d =
        mBodys[1] ? sub(sub(p0, ToWorld(1, mOffset)), mBodys[1]->GetPosition()) : sub(p0, mOffset);
    return dot(a1, d);
}

// One finite stop is enough to have the position tested; with both open, or crossed, an old stop
// state is cleared so that AddLimitRow adds no row for it.
void OrvoPhyJointSlide::GetRowCount(strOrvoJointRowCount& info) {
    info.nub = 5;
    info.m = mLimit.mFMax > 0 ? 6 : 5;
    if ((mLimit.mLoStop > -kInf || mLimit.mHiStop < kInf) && mLimit.mLoStop <= mLimit.mHiStop) {
        if (mLimit.TestLimit(GetSlidePosition())) info.m = 6;
    } else {
        mLimit.mLimit = 0;
    }
}

// Rows 0 to 2 lock the rotation, rows 3 and 4 block motion across the axis, and row 5 is the
// linear motor or stop.
void OrvoPhyJointSlide::GetRows(strOrvoJointRowData& rows) {
    const float k = rows.fps * rows.erp;
    SetFixedOrientationRows(rows, 0, mRelRot);
    const OrvoVec3 a1 = ToWorld(0, mAxis1);
    OrvoVec3 p, q;
    BuildTangentPair(a1, p, q);
    setRow(rows.J1l, 3, p);
    setRow(rows.J1l, 4, q);
    const OrvoVec3 p0 = mBodys[0]->GetPosition();
    if (mBodys[1]) {
        const OrvoVec3 c10 = sub(mBodys[1]->GetPosition(), p0);
        setRow(rows.J2l, 3, neg(p));
        setRow(rows.J2l, 4, neg(q));
        // Uses the midpoint between the centres as the place where the sideways force acts, as
        // AddLimitRow does; both bodies then take the same torque entry.
        const OrvoVec3 tp = scale(cross(c10, p), 0.5f);
        const OrvoVec3 tq = scale(cross(c10, q), 0.5f);
        setRow(rows.J1a, 3, tp);
        setRow(rows.J1a, 4, tq);
        setRow(rows.J2a, 3, tp);
        setRow(rows.J2a, 4, tq);
        const OrvoVec3 err = add(c10, ToWorld(1, mOffset));
        rows.c[3] = k * dot(p, err);
        rows.c[4] = k * dot(q, err);
    } else {
        const OrvoVec3 err = sub(mOffset, p0);
        rows.c[3] = k * dot(p, err);
        rows.c[4] = k * dot(q, err);
    }
    mLimit.AddLimitRow(rows, this, a1, 5, false);
}

void OrvoPhyJointSlide::SetParam(unsigned int parameter, float value) {
    mLimit.SetParam(parameter, value);
}

// ---------------------------------------------------------------- universal

OrvoPhyJointUniversal::OrvoPhyJointUniversal(unsigned int group)
    : OrvoPhyJoint(group),
      mAxis1(1, 0, 0),
      mAxis2(0, 1, 0),
      mRelRot1(mat3_identity),
      mRelRot2(mat3_identity) {
    mType = TYPE_UNIVERSAL;
}

// The caller's first axis belongs to the caller's first body. If that end was the world, the only
// body sits in slot 0 as the second one, so this axis goes to mAxis2 in world axes. Attach the
// bodies before setting axes, since the flag decides the target.
void OrvoPhyJointUniversal::SetUniversalAxis1(const OrvoVec3& axis) {
    if (mFlag & JOINT_REVERSE) {
        mAxis2 = normalise(axis);
    } else if (mBodys[0]) {
        mAxis1 = normalise(ToBody(0, axis));
    }
}

// The mirror case: when reversed, the caller's second body is slot 0, so its axis becomes mAxis1
// in that body's axes.
void OrvoPhyJointUniversal::SetUniversalAxis2(const OrvoVec3& axis) {
    if (mFlag & JOINT_REVERSE) {
        if (mBodys[0]) mAxis1 = normalise(ToBody(0, axis));
    } else {
        mAxis2 = mBodys[1] ? normalise(ToBody(1, axis)) : normalise(axis);
    }
}

void OrvoPhyJointUniversal::CalcWorldJointAxis(OrvoVec3& a1, OrvoVec3& a2) const {
    if (!mBodys[0]) {
        ORVO_REPORT("mBodys[0]", "Joint Linking Bodys Not Exist!\n");
        a1 = mAxis1;
        a2 = mAxis2;
        return;
    }
    a1 = ToWorld(0, mAxis1);
    a2 = mBodys[1] ? ToWorld(1, mAxis2) : mAxis2;
}

// Records each body's rotation against the cross formed by the two axes, which makes both angles
// zero in this pose. Call it after both axes are set, or the angles start from the wrong cross.
void OrvoPhyJointUniversal::SetUniversalRelRot() {
    if (!mBodys[0]) return;
    OrvoVec3 a1, a2;
    CalcWorldJointAxis(a1, a2);
    OrvoMat3 c1, c2;
    twoAxis2Rotation(a1, a2, c1);
    mRelRot1 = mul(c1, transpose(mBodys[0]->GetRotation()));
    twoAxis2Rotation(a2, a1, c2);
    mRelRot2 = mBodys[1] ? mul(c2, transpose(mBodys[1]->GetRotation())) : c2;
}

// Rebuilds the cross frame from the present axes and compares it with body 0 as recorded; what has
// changed is the turn of body 0 about axis 1.
float OrvoPhyJointUniversal::GetUniversalAngle1() const {
    if (!mBodys[0]) return 0;
    OrvoVec3 a1, a2;
    CalcWorldJointAxis(a1, a2);
    OrvoMat3 c1;
    twoAxis2Rotation(a1, a2, c1);
    const OrvoMat3 e = transpose(mul(mul(transpose(mRelRot1), c1), transpose(mBodys[0]->GetRotation())));
    return AxisAngle(e, mAxis1);
}

float OrvoPhyJointUniversal::GetUniversalAngle2() const {
    if (!mBodys[0]) return 0;
    OrvoVec3 a1, a2;
    CalcWorldJointAxis(a1, a2);
    OrvoMat3 c2;
    twoAxis2Rotation(a2, a1, c2);
    const OrvoMat3 r1 = mBodys[1] ? mBodys[1]->GetRotation() : mat3_identity;
    const OrvoMat3 e = transpose(mul(mul(transpose(mRelRot2), c2), transpose(r1)));
    // Here body 1 is measured against the cross, so the sign is turned to make the angle grow as
    // body 0 turns ahead of body 1, as the limit rows expect.
    return -AxisAngle(e, mAxis2);
}

// Four rows are always there; each axis adds one more if its motor has force or its stop is
// reached.
void OrvoPhyJointUniversal::GetRowCount(strOrvoJointRowCount& info) {
    info.m = info.nub = 4;
    const bool limiting1 = (mLimit1.mLoStop >= -OrvoMath::PI || mLimit1.mHiStop <= OrvoMath::PI) &&
                           mLimit1.mLoStop <= mLimit1.mHiStop;
    const bool limiting2 = (mLimit2.mLoStop >= -OrvoMath::PI || mLimit2.mHiStop <= OrvoMath::PI) &&
                           mLimit2.mLoStop <= mLimit2.mHiStop;
    bool row1 = mLimit1.mFMax > 0;
    bool row2 = mLimit2.mFMax > 0;
    // Clears the state of an axis without usable stops, which TestLimit will not touch below;
    // otherwise an old hit would still produce a row.
    if (!limiting1) mLimit1.mLimit = 0;
    if (!limiting2) mLimit2.mLimit = 0;
    if (limiting1 || limiting2) {
        const float angle1 = GetUniversalAngle1();
        const float angle2 = GetUniversalAngle2();
        if (limiting1 && mLimit1.TestLimit(angle1)) row1 = true;
        if (limiting2 && mLimit2.TestLimit(angle2)) row2 = true;
    }
    info.m += int(row1) + int(row2);
}

void OrvoPhyJointUniversal::GetRows(strOrvoJointRowData& rows) {
    const float k = rows.fps * rows.erp;
    SetBallRows(rows, mAnchor1, mAnchor2);
    OrvoVec3 a1, a2;
    CalcWorldJointAxis(a1, a2);
    const float d = dot(a1, a2);
    // Drops the part of a2 along a1, so p is square to both axes even if they have drifted away
    // from a right angle.
    const OrvoVec3 t = sub(a2, scale(a1, d));
    const OrvoVec3 p = normalise(cross(a1, t));
    setRow(rows.J1a, 3, p);
    if (mBodys[1]) setRow(rows.J2a, 3, neg(p));
    // d is the cosine between the axes, zero at a right angle, and turning along p raises it; the
    // negative target drives it back to zero.
    rows.c[3] = -k * d;
    // The second limit row follows directly after the first: it lands in row 4 if axis 1 needs no
    // row and in row 5 if it does, so no gap is left.
    const int r = 4 + mLimit1.AddLimitRow(rows, this, a1, 4, true);
    mLimit2.AddLimitRow(rows, this, a2, r, true);
}

void OrvoPhyJointUniversal::SetParam(unsigned int parameter, float value) {
    // The 0x1000 bit group selects the second axis and the low 12 bits the setting: 0x1002 is the
    // high stop of axis 2, plain 2 that of axis 1.
    if ((parameter & 0xF000) == 0x1000)
        mLimit2.SetParam(parameter & 0xFFF, value);
    else
        mLimit1.SetParam(parameter, value);
}

// ---------------------------------------------------------------- hinge-2

OrvoPhyJointHinge2::OrvoPhyJointHinge2(unsigned int group)
    : OrvoPhyJoint(group),
      mAxis1(1, 0, 0),
      mAxis2(0, 1, 0),
      mC0(0),
      mS0(1),
      mV1(1, 0, 0),
      mV2(0, 1, 0),
      mSuspensionERP(0.2f),
      mSuspensionCFM(1e-5f) {
    mType = TYPE_HINGE2;
    mFlag |= JOINT_TWOBODIES;
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) {
        mSuspensionERP = world->GetERP();
        mSuspensionCFM = world->GetCFM();
    }
}

// Kept at the length given, not normalised. CalcHinge2Axes reads sine and cosine straight from the
// products of the axes, which holds for unit vectors.
void OrvoPhyJointHinge2::SetHinge2Axis1(const OrvoVec3& axis) {
    if (mBodys[0]) mAxis1 = ToBody(0, axis);
}

void OrvoPhyJointHinge2::SetHinge2Axis2(const OrvoVec3& axis) {
    if (mBodys[1]) mAxis2 = ToBody(1, axis);
}

// Gives the unscaled cross product of the axes, its length as the sine and the dot product as the
// cosine of the angle between them. Reads both bodies without a test.
void OrvoPhyJointHinge2::CalcHinge2Axes(OrvoVec3& q, float& s, float& c) const {
    const OrvoVec3 a1 = ToWorld(0, mAxis1);
    const OrvoVec3 a2 = ToWorld(1, mAxis2);
    q = cross(a1, a2);
    const float len2 = dot(q, q);
    s = len2 > 0 ? OrvoMath::Sqrt(len2) : 0.0f;
    c = dot(a1, a2);
}

// Builds two directions across axis 1 in body 0 axes, the first towards axis 2, as the zero mark
// for the steering angle, and keeps the present angle between the axes as the one to hold. Both
// axes must be set first.
void OrvoPhyJointHinge2::SetHinge2Reference() {
    // The joint needs both bodies; with fewer it keeps its constructor's references.
    if (!hasBothBodies()) return;
    const OrvoVec3 a1 = ToWorld(0, mAxis1);
    const OrvoVec3 a2 = ToWorld(1, mAxis2);
    const OrvoVec3 zero(0, 0, 0);
    // Zero or equal axes give no direction across axis 1, so the earlier references are kept.
    if (a1 == zero || a2 == zero || a1 == a2) return;
    const OrvoVec3 v = normalise(sub(a2, scale(a1, dot(a1, a2))));
    const OrvoVec3 w = cross(a1, v);
    mV1 = ToBody(0, v);
    mV2 = ToBody(0, w);
    OrvoVec3 q;
    CalcHinge2Axes(q, mS0, mC0);
}

float OrvoPhyJointHinge2::CalcHinge2Angle() const {
    if (!hasBothBodies()) {
        ORVO_REPORT("mBodys[0] && mBodys[1]", "Hinge2 Joint Must Have Both Bodies");
        return 0;
    }
    // Looks at axis 2 from body 0. When body 0 turns forwards about axis 1, this direction swings
    // backwards, so the result is negated to grow with body 0; it is zero in the reference pose.
    const OrvoVec3 a = ToBody(0, ToWorld(1, mAxis2));
    return -std::atan2(dot(mV2, a), dot(mV1, a));
}

void OrvoPhyJointHinge2::GetRowCount(strOrvoJointRowCount& info) {
    // Without both bodies the joint has nothing to hold.
    if (!hasBothBodies()) {
        info.m = info.nub = 0;
        return;
    }
    info.m = info.nub = 4;
    bool row1 = mLimit1.mFMax > 0;
    if ((mLimit1.mLoStop >= -OrvoMath::PI || mLimit1.mHiStop <= OrvoMath::PI) &&
        mLimit1.mLoStop <= mLimit1.mHiStop) {
        if (mLimit1.TestLimit(CalcHinge2Angle())) row1 = true;
    } else {
        mLimit1.mLimit = 0;
    }
    if (row1) ++info.m;
    // The second axis has no stops here, so it turns freely and can only be driven by a motor.
    mLimit2.mLimit = 0;
    if (mLimit2.mFMax > 0) ++info.m;
}

// Works as SetBallRows does, but along axis n and two directions across it instead of the world
// axes. This sets the travel along n apart in row 0, where it can be soft while rows 1 and 2 stay
// stiff.
void OrvoPhyJointHinge2::setSuspensionBallRows(strOrvoJointRowData& rows, const OrvoVec3& n) const {
    OrvoVec3 p, q;
    BuildTangentPair(n, p, q);
    setRow(rows.J1l, 0, n);
    setRow(rows.J1l, 1, p);
    setRow(rows.J1l, 2, q);
    const OrvoVec3 b1 = ToWorld(0, mAnchor1);
    setRow(rows.J1a, 0, cross(b1, n));
    setRow(rows.J1a, 1, cross(b1, p));
    setRow(rows.J1a, 2, cross(b1, q));
    OrvoVec3 P1;
    if (mBodys[1]) {
        setRow(rows.J2l, 0, neg(n));
        setRow(rows.J2l, 1, neg(p));
        setRow(rows.J2l, 2, neg(q));
        const OrvoVec3 b2 = ToWorld(1, mAnchor2);
        setRow(rows.J2a, 0, neg(cross(b2, n)));
        setRow(rows.J2a, 1, neg(cross(b2, p)));
        setRow(rows.J2a, 2, neg(cross(b2, q)));
        P1 = add(b2, mBodys[1]->GetPosition());
    } else {
        P1 = mAnchor2;
    }
    const OrvoVec3 d = sub(P1, add(b1, mBodys[0]->GetPosition()));
    const float k = rows.fps * rows.erp;
    // Only the travel along n uses the suspension's own erp; GetRows adds the matching cfm for
    // this row.
    rows.c[0] = rows.fps * mSuspensionERP * dot(n, d);
    rows.c[1] = k * dot(p, d);
    rows.c[2] = k * dot(q, d);
}

// Needs both bodies, which GetRowCount ensures by asking for no rows otherwise. Rows 0 to 2 are
// the suspended anchor, row 3 holds the angle between the axes, and the steering stop or motor and
// the wheel motor follow.
void OrvoPhyJointHinge2::GetRows(strOrvoJointRowData& rows) {
    const float k = rows.fps * rows.erp;
    OrvoVec3 q;
    float s, c;
    CalcHinge2Axes(q, s, c);
    q = normalise(q);
    const OrvoVec3 a1 = ToWorld(0, mAxis1);
    const OrvoVec3 a2 = ToWorld(1, mAxis2);
    setSuspensionBallRows(rows, a1);
    setRow(rows.J1a, 3, q);
    if (mBodys[1]) setRow(rows.J2a, 3, neg(q));
    // This is sin(angle - reference) written out from sines and cosines, so no inverse function is
    // needed. With a reference of 90 degrees and a present angle of 80 it is 0 * 0.985 - 1 * 0.174
    // = -0.174.
    rows.c[3] = k * (mC0 * s - mS0 * c);
    const int r = 4 + mLimit1.AddLimitRow(rows, this, a1, 4, true);
    mLimit2.AddLimitRow(rows, this, a2, r, true);
    rows.cfm[0] = mSuspensionCFM;
}

// The second axis group is tested first; 9 and 10 are the suspension settings, and other numbers
// go to the first axis.
void OrvoPhyJointHinge2::SetParam(unsigned int parameter, float value) {
    if ((parameter & 0xF000) == 0x1000)
        mLimit2.SetParam(parameter & 0xFFF, value);
    else if (parameter == 9)
        mSuspensionERP = value;
    else if (parameter == 10)
        mSuspensionCFM = value;
    else
        mLimit1.SetParam(parameter, value);
}

// ---------------------------------------------------------------- rotational motor

OrvoPhyJointRotMotor::OrvoPhyJointRotMotor(unsigned int group)
    : OrvoPhyJoint(group), mNum(0), mMode(0), mReference1(0, 0, 0), mReference2(0, 0, 0) {
    mType = TYPE_ROTMOTOR;
    for (int i = 0; i < 3; ++i) {
        mRel[i] = 0;
        mAxis[i].Set(0, 0, 0);
        mAngle[i] = 0;
    }
}

// Stores axis aid relative to the world (rid 0), body 0 (rid 1) or body 1 (rid 2). The axis is
// given in world axes and turned into the chosen body's axes now, so it follows that body later.
void OrvoPhyJointRotMotor::SetRotMotorAxisData(int aid, int rid, const OrvoVec3& axis) {
    if (!(aid >= 0 && aid < 3 && rid >= 0 && rid < 3)) {
        ORVO_REPORT("aid>=0 && aid<3 && rid>=0 && rid<3", "Parameter Invalide!\n");
        return;  // an out-of-range slot would write past the axes
    }
    if (!mBodys[1]) {
        if ((mFlag & JOINT_REVERSE) && rid == 1)
            ORVO_REPORT("!(mBodys[1]==NULL && mFlag&JOINT_REVERSE && rid==1)", "First Body Not Exist!\n");
        if (!(mFlag & JOINT_REVERSE) && rid == 2)
            ORVO_REPORT("!(mBodys[1]==NULL && !(mFlag&JOINT_REVERSE) && rid==2)", "Second Body Not Exist!\n");
        // With a single body the slot in use is always 0, so a request for the second body is
        // moved to it; for a reversed joint this is the very body the caller meant.
        if (rid == 2) rid = 1;
    }
    if (rid != 0 && !mBodys[rid - 1]) rid = 0;  // no body at all: keep the axis in world axes
    mRel[aid] = rid;
    OrvoVec3 a = axis;
    if (rid == 1) a = ToBody(0, axis);
    if (rid == 2) a = ToBody(1, axis);
    mAxis[aid] = normalise(a);
}

// Mode 1 uses three Euler axes and takes the present pose as zero, so axes 0 and 2 have to be
// stored before this call.
void OrvoPhyJointRotMotor::SetRotMotorMode(int mode) {
    mMode = mode;
    if (mode == 1) {
        mNum = 3;
        SetEulerReference();
    }
}

// Keeps axis 2 as seen from body 0, and axis 0 as seen from body 1. The angles about the outer
// axes are later measured against these two marks.
void OrvoPhyJointRotMotor::SetEulerReference() {
    if (!mBodys[0]) return;
    if (mBodys[1]) {
        mReference1 = ToBody(0, ToWorld(1, mAxis[2]));
        mReference2 = ToBody(1, ToWorld(0, mAxis[0]));
    } else {
        mReference1 = ToBody(0, mAxis[2]);
        mReference2 = ToWorld(0, mAxis[0]);
    }
}

// In Euler mode axis 0 follows body 0 and axis 2 follows body 1 or the world, whatever mRel says,
// and the middle one is derived. Otherwise each active axis follows its mRel.
void OrvoPhyJointRotMotor::ComputeGlobalAxes(OrvoVec3 ax[3]) const {
    if (mMode == 1) {
        ax[0] = ToWorld(0, mAxis[0]);
        ax[2] = mBodys[1] ? ToWorld(1, mAxis[2]) : mAxis[2];
        // If the outer axes line up there is no middle axis; normalise then leaves it zero instead
        // of NaN.
        ax[1] = normalise(cross(ax[2], ax[0]));
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (i >= mNum) {
            ax[i] = mAxis[i];
            continue;
        }
        if (mRel[i] == 1 && mBodys[0])
            ax[i] = ToWorld(0, mAxis[i]);
        else if (mRel[i] == 2 && mBodys[1])
            ax[i] = ToWorld(1, mAxis[i]);
        else
            ax[i] = mAxis[i];
    }
}

// Each atan2 compares a present axis with a mark in the plane across the turning axis. In the
// recorded pose the mark for angle 0 equals ax[2], giving atan2(0, 1) = 0. Angle 1 is zero when
// axes 0 and 2 are square, whatever the recorded pose.
void OrvoPhyJointRotMotor::ComputeEulerAngles(const OrvoVec3 ax[3]) {
    const OrvoVec3 r1 = ToWorld(0, mReference1);
    const OrvoVec3 r2 = mBodys[1] ? ToWorld(1, mReference2) : mReference2;
    mAngle[0] = -std::atan2(dot(ax[2], cross(ax[0], r1)), dot(ax[2], r1));
    mAngle[1] = -std::atan2(dot(ax[2], ax[0]), dot(ax[2], cross(ax[0], ax[1])));
    mAngle[2] = -std::atan2(dot(r2, ax[1]), dot(r2, cross(ax[1], ax[2])));
}

void OrvoPhyJointRotMotor::GetRowCount(strOrvoJointRowCount& info) {
    // There are no permanent rows: without force or a reached stop this joint adds nothing.
    info.m = info.nub = 0;
    if (!mBodys[0]) return;
    const int num = mNum < 0 ? 0 : (mNum > 3 ? 3 : mNum);
    if (mMode == 1) {
        OrvoVec3 ax[3];
        ComputeGlobalAxes(ax);
        ComputeEulerAngles(ax);
    }
    for (int i = 0; i < num; ++i) {
        // Runs even when the motor alone would already count, because GetRows needs a fresh stop
        // state. Outside Euler mode mAngle is not computed here, so the stops are compared with
        // the stored value.
        const bool limited = mLimit[i].TestLimit(mAngle[i]);
        if (limited || mLimit[i].mFMax > 0) ++info.m;
    }
}

void OrvoPhyJointRotMotor::GetRows(strOrvoJointRowData& rows) {
    OrvoVec3 ax[3];
    ComputeGlobalAxes(ax);
    OrvoVec3 rowAxis[3] = {ax[0], ax[1], ax[2]};
    if (mMode == 1) {
        // A turn about one Euler axis must not show up in the rows of the others. This direction
        // is square to axes 1 and 2 and so picks out the rate of angle 0; it equals ax[0] when the
        // outer axes are square. Row axis 2 works the same way.
        rowAxis[0] = cross(ax[1], ax[2]);
        rowAxis[2] = cross(ax[0], ax[1]);
    }
    const int num = mNum < 0 ? 0 : (mNum > 3 ? 3 : mNum);
    int r = 0;
    // Each call reports the rows it used, so idle axes leave no gap.
    for (int i = 0; i < num; ++i) r += mLimit[i].AddLimitRow(rows, this, rowAxis[i], r, true);
}

void OrvoPhyJointRotMotor::SetParam(unsigned int parameter, float value) {
    // The bits above the low 12 choose the axis: 0x2001 sets the motor force of axis 2. Higher
    // axis numbers are ignored.
    const unsigned int axis = parameter >> 12;
    if (axis < 3) mLimit[axis].SetParam(parameter & 0xFFF, value);
}

// ---------------------------------------------------------------- creator

OrvoPhyJointSphere* OrvoPhyJointCreator::CreateSphere(unsigned int group, OrvoPhyBaseBody* b1,
                                                      OrvoPhyBaseBody* b2, const OrvoVec3& anchor) {
    OrvoPhyJointSphere* j = allocJoint<OrvoPhyJointSphere>(group);
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->AddJoint(j);
    // Has to come before SetAnchor, which does nothing without a body in slot 0.
    j->AttachBody(b1, b2);
    j->SetAnchor(anchor);
    return j;
}

OrvoPhyJointHinge* OrvoPhyJointCreator::CreateHinge(unsigned int group, OrvoPhyBaseBody* b1,
                                                    OrvoPhyBaseBody* b2, const OrvoVec3& anchor,
                                                    const OrvoVec3& axis) {
    OrvoPhyJointHinge* j = allocJoint<OrvoPhyJointHinge>(group);
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->AddJoint(j);
    j->AttachBody(b1, b2);
    // The pose at creation becomes angle zero, so place the bodies before creating the hinge.
    j->SetRelRot();
    j->SetAnchor(anchor);
    j->SetHingeAxis(axis);
    return j;
}

OrvoPhyJointSlide* OrvoPhyJointCreator::CreateSlide(unsigned int group, OrvoPhyBaseBody* b1,
                                                    OrvoPhyBaseBody* b2, const OrvoVec3& axis) {
    OrvoPhyJointSlide* j = allocJoint<OrvoPhyJointSlide>(group);
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->AddJoint(j);
    j->AttachBody(b1, b2);
    j->SetSlideAxis(axis);
    return j;
}

OrvoPhyJointUniversal* OrvoPhyJointCreator::CreateUniversal(unsigned int group, OrvoPhyBaseBody* b1,
                                                            OrvoPhyBaseBody* b2,
                                                            const strOrvoPntAxis2Data& d) {
    OrvoPhyJointUniversal* j = allocJoint<OrvoPhyJointUniversal>(group);
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->AddJoint(j);
    j->AttachBody(b1, b2);
    j->SetAnchor(d.anchor);
    j->SetUniversalAxis1(d.axis1);
    j->SetUniversalAxis2(d.axis2);
    // Comes last because it builds its reference from both axes.
    j->SetUniversalRelRot();
    return j;
}

OrvoPhyJointHinge2* OrvoPhyJointCreator::CreateHinge2(unsigned int group, OrvoPhyBaseBody* b1,
                                                      OrvoPhyBaseBody* b2, const strOrvoPntAxis2Data& d) {
    OrvoPhyJointHinge2* j = allocJoint<OrvoPhyJointHinge2>(group);
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->AddJoint(j);
    j->AttachBody(b1, b2);
    j->SetAnchor(d.anchor);
    j->SetHinge2Axis1(d.axis1);
    j->SetHinge2Axis2(d.axis2);
    j->SetHinge2Reference();
    return j;
}

OrvoPhyJointFixed* OrvoPhyJointCreator::CreateFixed(unsigned int group, OrvoPhyBaseBody* b1,
                                                    OrvoPhyBaseBody* b2) {
    OrvoPhyJointFixed* j = allocJoint<OrvoPhyJointFixed>(group);
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->AddJoint(j);
    j->AttachBody(b1, b2);
    j->SetFixed();
    return j;
}

OrvoPhyJointRotMotor* OrvoPhyJointCreator::CreateUserRotMotor(unsigned int group, OrvoPhyBaseBody* b1,
                                                              OrvoPhyBaseBody* b2,
                                                              const strOrvoRotMotorData& d) {
    OrvoPhyJointRotMotor* j = allocJoint<OrvoPhyJointRotMotor>(group);
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->AddJoint(j);
    j->AttachBody(b1, b2);
    // Sets how many axes are driven, apart from how many entries of axis data follow; both are
    // clamped to 0 to 3, the size of the joint's axis arrays.
    j->mNum = d.num < 0 ? 0 : (d.num > 3 ? 3 : d.num);
    const int count = d.count < 0 ? 0 : (d.count > 3 ? 3 : d.count);
    for (int i = 0; i < count; ++i) j->SetRotMotorAxisData(d.id[i], d.rel[i], d.axis[i]);
    return j;
}

OrvoPhyJointRotMotor* OrvoPhyJointCreator::CreateEulerRotMotor(unsigned int group, OrvoPhyBaseBody* b1,
                                                               OrvoPhyBaseBody* b2,
                                                               const strOrvoRotMotorData& d) {
    OrvoPhyJointRotMotor* j = CreateUserRotMotor(group, b1, b2, d);
    // Follows the axis data, since the Euler references are taken from the stored axes.
    j->SetRotMotorMode(1);
    return j;
}

OrvoPhyJoint* OrvoPhyJointCreator::CreateContact(unsigned int, OrvoPhyBaseBody*, OrvoPhyBaseBody*,
                                                 const strOrvoContactData&) {
    return nullptr;
}

// Gives two unit vectors square to the unit vector n and to each other, with q = n x p. For n =
// (0, 1, 0) they are (0, 0, 1) and (1, 0, 0).
void BuildTangentPair(const OrvoVec3& n, OrvoVec3& p, OrvoVec3& q) {
    // The branch drops the component that cannot be the main one, so for a unit n the squared
    // length a is at least about 0.5 and the division stays well away from zero.
    if (std::fabs(n.y) > 0.70710677f) {
        const float a = n.y * n.y + n.z * n.z;
        const float k = OrvoMath::InvSqrt(a);
        p.Set(0, -n.z * k, n.y * k);
    } else {
        const float a = n.x * n.x + n.z * n.z;
        // Only a zero n can reach this with a = 0; p and q then come out as zero vectors instead
        // of NaN.
        const float k = a > 0.0f ? OrvoMath::InvSqrt(a) : 0.0f;
        p.Set(n.z * k, 0, -n.x * k);
    }
    q = OrvoVec3(n.y * p.z - n.z * p.y, n.z * p.x - n.x * p.z, n.x * p.y - n.y * p.x);
}
