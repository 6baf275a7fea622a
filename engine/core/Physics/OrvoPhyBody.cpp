#include "Physics/OrvoPhyBody.h"

#include <cstring>
#include <limits>

#include "Common/OrvoAssert.h"
#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyJoint.h"
#include "Physics/OrvoPhyWorld.h"

namespace {

// v x R: a body-axes vector in world axes.
OrvoVec3 toWorld(const OrvoMat3& r, const OrvoVec3& v) {
    return OrvoVec3(v.x * r[0].x + v.y * r[1].x + v.z * r[2].x, v.x * r[0].y + v.y * r[1].y + v.z * r[2].y,
                    v.x * r[0].z + v.y * r[1].z + v.z * r[2].z);
}

// R v: a world vector in body axes.
OrvoVec3 toBody(const OrvoMat3& r, const OrvoVec3& v) {
    return OrvoVec3(r[0].x * v.x + r[0].y * v.y + r[0].z * v.z, r[1].x * v.x + r[1].y * v.y + r[1].z * v.z,
                    r[2].x * v.x + r[2].y * v.y + r[2].z * v.z);
}

OrvoVec3 cross(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

OrvoVec3 add(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.x + b.x, a.y + b.y, a.z + b.z);
}
OrvoVec3 sub(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Scales q to unit length with the table square root; a zero quaternion stays as it is.
void normalise(OrvoQuat& q) {
    const float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (len2 == 0.0f) return;
    const float inv = OrvoMath::InvSqrt(len2);
    q.x *= inv;
    q.y *= inv;
    q.z *= inv;
    q.w *= inv;
}

// Hamilton product a b.
OrvoQuat hamilton(const OrvoQuat& a, const OrvoQuat& b) {
    return OrvoQuat(
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

}  // namespace

strOrvoContactData::strOrvoContactData() {
    std::memset(this, 0, sizeof(*this));
    surface[0] = 20.0f;
    surface[1] = std::numeric_limits<float>::infinity();
    surface[3] = 0.1f;
    surface[4] = 0.1f;
    surface[6] = 0.01f;
}

OrvoPhyBaseBody::OrvoPhyBaseBody()
    : mParentSpace(nullptr),
      mQuadBlock(nullptr),
      mTag(0),
      mConstant(false),
      mType(TYPE_BASE),
      mAABB(OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 0)),
      mPosition(0, 0, 0),
      mRotation(mat3_identity),
      mQuaternion(0, 0, 0, 1),
      mLineVel(0, 0, 0),
      mRotVel(0, 0, 0),
      mFirstJoint(nullptr) {
    mMatrix.Identity();
    AttachObj(this);
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->AddBody(this);
}

OrvoPhyBaseBody::~OrvoPhyBaseBody() {
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->RemoveBody(this);
    // Joints still holding this body let go of both their bodies: a joint must never reach
    // a destroyed body, and a joint that lost one end holds nothing meaningful.
    while (mFirstJoint != nullptr) {
        OrvoPhyJoint* joint = mFirstJoint->joint;
        joint->DetachBodies();  // unlinks the head of this chain too
    }
    UnLink();
}

void OrvoPhyBaseBody::rebuildMatrix() {
    for (int r = 0; r < 3; ++r) mMatrix[r] = OrvoVec4(mRotation[r].x, mRotation[r].y, mRotation[r].z, 0.0f);
    mMatrix[3] = OrvoVec4(mPosition.x, mPosition.y, mPosition.z, 1.0f);
}

void OrvoPhyBaseBody::UpdatePos() {
    // Shapes are what the matrix and bounds are kept for; without any nothing is placed.
}

void OrvoPhyBaseBody::SetRotation(const OrvoMat3& r) {
    mRotation = r;
    mQuaternion = r.ToQuat();
}

void OrvoPhyBaseBody::SetQuaternion(const OrvoQuat& q) {
    mQuaternion = q;
    mRotation = q.ToMat3();
}

void OrvoPhyBaseBody::GetWorldPos(const OrvoVec3& local, OrvoVec3& world) const {
    world = add(toWorld(mRotation, local), mPosition);
}

void OrvoPhyBaseBody::GetLocalPos(const OrvoVec3& world, OrvoVec3& local) const {
    local = toBody(mRotation, sub(world, mPosition));
}

bool OrvoPhyBaseBody::TestAABB(const OrvoPhyBaseBody* other) const {
    const OrvoAABB& a = mAABB;
    const OrvoAABB& b = other->mAABB;
    for (int k = 0; k < 3; ++k) {
        if (a.GetMin()[k] > b.GetMax()[k] || b.GetMin()[k] > a.GetMax()[k]) return false;
    }
    return true;
}

void OrvoPhyBaseBody::RemoveJoint(OrvoPhyJoint* joint) {
    strOrvoPhyJointNode** link = &mFirstJoint;
    while (*link != nullptr) {
        if ((*link)->joint == joint) {
            *link = (*link)->next;
            return;
        }
        link = &(*link)->next;
    }
}

OrvoPhyMobileBody::OrvoPhyMobileBody()
    : mInvInertia(mat3_identity), mInvMass(1.0f), mForce(0, 0, 0), mTorque(0, 0, 0), mGravity(0.5f) {
    mType = TYPE_MOBILE;
}

OrvoPhyMobileBody::~OrvoPhyMobileBody() {}

void OrvoPhyMobileBody::refreshInverse() {
    if (mMass.GetMass() > 0.0f) mInvMass = 1.0f / mMass.GetMass();
    OrvoMat3 inv = mMass.GetInertia();
    if (inv.InverseFastSelf()) mInvInertia = inv;
}

void OrvoPhyMobileBody::SetMass(const OrvoPhyMass& mass) {
    mMass = mass;
    refreshInverse();
}

void OrvoPhyMobileBody::AddMass(const OrvoPhyMass& mass) {
    mMass += mass;
    refreshInverse();
}

void OrvoPhyMobileBody::AddWForce(const OrvoVec3& f) {
    mForce = add(mForce, f);
}
void OrvoPhyMobileBody::AddWTorque(const OrvoVec3& t) {
    mTorque = add(mTorque, t);
}
void OrvoPhyMobileBody::AddLForce(const OrvoVec3& f) {
    mForce = add(mForce, toWorld(mRotation, f));
}
void OrvoPhyMobileBody::AddLTorque(const OrvoVec3& t) {
    mTorque = add(mTorque, toWorld(mRotation, t));
}

void OrvoPhyMobileBody::AddWForceAtWPos(const OrvoVec3& f, const OrvoVec3& p) {
    mForce = add(mForce, f);
    mTorque = add(mTorque, cross(sub(p, mPosition), f));
}

void OrvoPhyMobileBody::AddWForceAtLPos(const OrvoVec3& f, const OrvoVec3& lp) {
    mForce = add(mForce, f);
    mTorque = add(mTorque, cross(toWorld(mRotation, lp), f));
}

void OrvoPhyMobileBody::AddLForceAtLPos(const OrvoVec3& f, const OrvoVec3& lp) {
    const OrvoVec3 fw = toWorld(mRotation, f);
    mForce = add(mForce, fw);
    mTorque = add(mTorque, cross(toWorld(mRotation, lp), fw));
}

void OrvoPhyMobileBody::AddLForceAtWPos(const OrvoVec3& f, const OrvoVec3& p) {
    const OrvoVec3 fw = toWorld(mRotation, f);
    mForce = add(mForce, fw);
    mTorque = add(mTorque, cross(sub(p, mPosition), fw));
}

void OrvoPhyMobileBody::GetWPntWorldVel(const OrvoVec3& p, OrvoVec3& vel) const {
    // In body axes: both vectors turned in, crossed, and the result turned back out.
    const OrvoVec3 w = toBody(mRotation, mRotVel);
    const OrvoVec3 r = toBody(mRotation, sub(p, mPosition));
    vel = add(mLineVel, toWorld(mRotation, cross(w, r)));
}

void OrvoPhyMobileBody::GetLPntWorldVel(const OrvoVec3& lp, OrvoVec3& vel) {
    const OrvoVec3 w = toBody(mRotation, mRotVel);
    vel = add(mLineVel, toWorld(mRotation, cross(w, lp)));
}

void OrvoPhyMobileBody::StepRun(float) {
    ORVO_REPORT("0", "Not Used Now!\n");
}

void OrvoPhyMobileBody::StepRunEx(float dt) {
    mPosition = add(mPosition, OrvoVec3(dt * mLineVel.x, dt * mLineVel.y, dt * mLineVel.z));
    const OrvoVec3 wb = toBody(mRotation, mRotVel);
    const float hx = dt * wb.x * 0.5f, hy = dt * wb.y * 0.5f, hz = dt * wb.z * 0.5f;
    OrvoQuat qd(hx - hy * hz, hy + hx * hz, hz - hx * hy, 1.0f - hx * hy * hz);
    normalise(qd);
    // The increment is in body axes, so it acts before the current orientation: with this
    // engine's row vectors that is q x qd (q_d on the left would turn the body about the
    // body-axes vector taken as a world vector).
    mQuaternion = hamilton(mQuaternion, qd);
    normalise(mQuaternion);
    mRotation = mQuaternion.ToMat3();
    UpdatePos();
}

void OrvoPhyMobileBody::CollideProc(OrvoPhyBaseBody* other) {
    if (other->GetType() != TYPE_MOBILE && other->GetType() != TYPE_FIXITY) return;
    if (!TestAABB(other)) return;
    // Bodies carry no collision shapes yet, so there is no pair of shapes to test.
}

OrvoPhyFixityBody::OrvoPhyFixityBody() {
    mType = TYPE_FIXITY;
    mConstant = true;
}

OrvoPhyFixityBody::~OrvoPhyFixityBody() {}

void OrvoPhyFixityBody::StepRun(float) {}

void OrvoPhyFixityBody::CollideProc(OrvoPhyBaseBody* other) {
    if (other->GetType() == TYPE_FIXITY) return;
    if (!TestAABB(other)) return;
}

void OrvoPhyFixityBody::AddWForceAtWPos(const OrvoVec3&, const OrvoVec3&) {}
void OrvoPhyFixityBody::AddWForceAtLPos(const OrvoVec3&, const OrvoVec3&) {}
void OrvoPhyFixityBody::GetWPntWorldVel(const OrvoVec3&, OrvoVec3& vel) const {
    vel.Set(0, 0, 0);
}
void OrvoPhyFixityBody::GetLPntWorldVel(const OrvoVec3&, OrvoVec3& vel) {
    vel.Set(0, 0, 0);
}
