/*
 * Keeps the placement, velocities, mass and shapes of rigid bodies and turns overlapping shapes
 * into contact joints. A body joins the world in the base constructor and leaves it in the
 * destructor, which also lets go of its joints and shapes. The setters change only the stored
 * state; the world matrix, the shapes' placement and the bounds follow in UpdatePos, which must
 * therefore run before CollideProc compares bounds. Mobile bodies gather force and torque in world
 * axes, but StepRunEx moves them from their velocities alone. Fixity bodies ignore forces and
 * fasten the shapes they get.
 */
#include "Physics/OrvoPhyBody.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Common/OrvoAssert.h"
#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyFault.h"
#include "Physics/OrvoPhyJoint.h"
#include "Physics/OrvoPhyWorld.h"

namespace {

// v x R: a body-axes vector in world axes.
OrvoVec3 toWorld(const OrvoMat3& r, const OrvoVec3& v) {
    // The rows of r are the body's axes in world terms, so this sums the rows weighted by v. With
    // rows (0,1,0), (-1,0,0), (0,0,1) the body vector (1,0,0) becomes (0,1,0).
    return OrvoVec3(v.x * r[0].x + v.y * r[1].x + v.z * r[2].x, v.x * r[0].y + v.y * r[1].y + v.z * r[2].y,
                    v.x * r[0].z + v.y * r[1].z + v.z * r[2].z);
}

// R v: a world vector in body axes.
OrvoVec3 toBody(const OrvoMat3& r, const OrvoVec3& v) {
    // Multiplies by the transpose of what toWorld uses, which undoes it only while the rows of r
    // are unit length and at right angles.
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
    // Without this test the next line would ask for the inverse root of zero.
    if (len2 == 0.0f) return;
    const float inv = OrvoMath::InvSqrt(len2);
    q.x *= inv;
    q.y *= inv;
    q.z *= inv;
    q.w *= inv;
}

// Hamilton product a b.
OrvoQuat hamilton(const OrvoQuat& a, const OrvoQuat& b) {
    // The order of the factors matters: (1,0,0,0) times (0,1,0,0) gives (0,0,1,0), and swapping
    // them gives (0,0,-1,0). Components are stored x, y, z, w.
    return OrvoQuat(
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

bool finite(const OrvoVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const OrvoMat3& m) {
    return finite(m[0]) && finite(m[1]) && finite(m[2]);
}

// A mass a body can move with: positive and finite, with a finite centre and inertia.
bool usableMass(const OrvoPhyMass& mass) {
    // A NaN mass fails the first comparison, so it is refused too. Whether the inertia can be
    // inverted is not judged here; refreshInverse finds that out.
    return mass.GetMass() > 0.0f && std::isfinite(mass.GetMass()) && finite(mass.GetCentre()) &&
           finite(mass.GetInertia());
}

double rowLength(const OrvoVec3& r) {
    return std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
}

OrvoMat3 scaled(const OrvoMat3& m, float k) {
    OrvoMat3 r;
    for (int i = 0; i < 3; ++i) r[i] = OrvoVec3(m[i].x * k, m[i].y * k, m[i].z * k);
    return r;
}

// The inverse of an inertia tensor; false for a tensor that really has none. Whether it has
// one is judged against the tensor's own scale: the determinant is compared with the product
// of the row lengths, which bounds it, so the tensor of a small body (whose determinant is tiny
// in absolute terms) is inverted like any other. Such a tensor is inverted at a power-of-two
// scale, which changes no bits.
bool invertInertia(const OrvoMat3& inertia, OrvoMat3& inverse) {
    if (!finite(inertia)) return false;
    float largest = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) largest = std::max(largest, std::fabs(inertia[i][j]));
    // An all-zero tensor has no inverse, and it would give the scaling below nothing to work from.
    if (largest == 0.0f) return false;
    int exponent = 0;
    // Splits largest into a fraction in [0.5, 1) and a power of two, so unit has its largest entry
    // in that range. For 12 that is 0.75 x 2^4: exponent is 4, the scale is 1/16 and the entry
    // becomes 0.75.
    std::frexp(largest, &exponent);
    const OrvoMat3 unit = scaled(inertia, std::ldexp(1.0f, -exponent));
    const OrvoVec3 &r0 = unit[0], &r1 = unit[1], &r2 = unit[2];
    const double det = double(r0.x) * (double(r1.y) * r2.z - double(r1.z) * r2.y) -
                       double(r0.y) * (double(r1.x) * r2.z - double(r1.z) * r2.x) +
                       double(r0.z) * (double(r1.x) * r2.y - double(r1.y) * r2.x);
    const double bound = rowLength(r0) * rowLength(r1) * rowLength(r2);
    // A diagonal tensor has a determinant equal to the bound and passes; one with two parallel
    // rows has a determinant near 0 and fails. The comparison is strict so that a zero row, where
    // both sides are 0, is refused as well.
    if (!(std::fabs(det) > bound * std::numeric_limits<float>::epsilon())) return false;
    OrvoMat3 inv = inertia;
    // The tensor is tried at its own scale first; the scaled copy serves only when that call
    // declines.
    if (!inv.InverseFastSelf()) {
        inv = unit;
        if (!inv.InverseFastSelf()) return false;
        // Inverting s x M gives the inverse of M divided by s, so multiplying by the same s
        // restores it. With 12 and s = 1/16, 1 / 0.75 = 1.3333, and 1.3333 / 16 = 0.0833 = 1/12.
        inv = scaled(inv, std::ldexp(1.0f, -exponent));
    }
    // The inverse of a very small tensor can overflow float. The output is written only after this
    // test, so a caller keeps its old inverse on every failure.
    if (!finite(inv)) return false;
    inverse = inv;
    return true;
}

}  // namespace

strOrvoContactData::strOrvoContactData() {
    // Clears the contact and the extra words as well, so it has to come before the surface values
    // are set. It relies on the struct holding plain data only: a virtual function or an owning
    // member would be overwritten.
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
      mFirstJoint(nullptr),
      mFaultFile(),
      mFaultLine(),
      mFaultSites(0),
      mRepeatedFaults(0) {
    mMatrix.Identity();
    AttachObj(this);
    // This runs before the derived constructor, so AddBody sees TYPE_BASE and mConstant false, and
    // the pure virtual functions can't be called on the body yet. Without a world the body simply
    // stays unregistered.
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->AddBody(this);
}

OrvoPhyBaseBody::~OrvoPhyBaseBody() {
    if (OrvoPhyWorld* world = OrvoPhyWorld::GetSingletonPtr()) world->RemoveBody(this);
    // Joints still holding this body let go of both their bodies: a joint must never reach
    // a destroyed body, and a joint that lost one end holds nothing meaningful.
    while (mFirstJoint != nullptr) {
        // The loop ends only because DetachBodies takes the joint's node off this chain; a version
        // that left the node linked would spin here forever.
        OrvoPhyJoint* joint = mFirstJoint->joint;
        joint->DetachBodies();  // unlinks the head of this chain too
    }
    // Shapes can outlive the body through other handles, so their parent pointers must be cleared
    // before it is gone.
    ClearGeomObj();
    UnLink();
}

bool OrvoPhyBaseBody::attachGeom(OrvoSharedPtr<OrvoPhyBaseGeom>& geom) {
    if (geom.IsNull()) return false;
    // A shape already here is refused, which keeps it from being listed twice and, in a mobile
    // body, from having its mass added twice.
    if (geom->GetParentBody() == this) return false;
    // Leaving the former body first keeps a shape in one body's list at a time. DelGeomObj also
    // clears the parent, so it has to be set after this call.
    if (OrvoPhyBaseBody* former = geom->GetParentBody()) former->DelGeomObj(geom);
    mGeomList.push_back(geom);
    geom->SetParentBody(this);
    return true;
}

bool OrvoPhyBaseBody::AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom) {
    return attachGeom(geom);
}

bool OrvoPhyBaseBody::AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom, const OrvoVec3& pos,
                                 const OrvoMat3& rot) {
    // A refused shape keeps its placement, so calling this again can't move a shape that is
    // already attached.
    if (!attachGeom(geom)) return false;
    geom->SetBodyPosRot(pos, rot);
    return true;
}

bool OrvoPhyBaseBody::DelGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom) {
    if (geom.IsNull() || geom->GetParentBody() != this) return false;
    for (size_t i = 0; i < mGeomList.size(); ++i) {
        if (mGeomList[i].Get() != geom.Get()) continue;
        geom->SetParentBody(nullptr);
        mGeomList.erase(mGeomList.begin() + long(i));
        return true;
    }
    // Reached when the shape names this body as its parent but is not in the list, meaning the two
    // records disagree.
    ORVO_REPORT("0", "Abnormal Delete GeomObj!\n");
    return false;
}

void OrvoPhyBaseBody::ClearGeomObj() {
    for (OrvoSharedPtr<OrvoPhyBaseGeom>& geom : mGeomList) {
        if (geom.IsNull()) continue;
        if (geom->GetParentBody() != this)
            ORVO_REPORT("(*i)->GetParentBody() == this", "Parent Body Error!\n");
        geom->SetParentBody(nullptr);
    }
    mGeomList.clear();
}

void OrvoPhyBaseBody::collideShapes(OrvoPhyBaseBody* other) {
    const GeomList theirs = other->mGeomList;  // holds references while the pairs are tested
    const OrvoPhyFaultScope faults(this, other);
    // The size matches the limit passed to CalcCollide below; change both together, along with the
    // loop bound.
    OrvoContactGeom contacts[8];
    for (const OrvoSharedPtr<OrvoPhyBaseGeom>& a : mGeomList) {
        for (const OrvoSharedPtr<OrvoPhyBaseGeom>& b : theirs) {
            const OrvoAABB& ba = a->GetAABB();
            const OrvoAABB& bb = b->GetAABB();
            // Bounds that only touch still count as overlapping, since the comparison is strict.
            // This cheap test spares the contact query for shapes that are clearly apart.
            bool overlap = true;
            for (int k = 0; k < 3; ++k)
                if (ba.GetMin()[k] > bb.GetMax()[k] || bb.GetMin()[k] > ba.GetMax()[k]) overlap = false;
            if (!overlap) continue;
            const int n = a->CalcCollide(b.Get(), 8, contacts);
            if (n <= 0) continue;
            strOrvoContactData data;
            for (int k = 0; k < n && k < 8; ++k) {
                data.geom = contacts[k];
                // The bodies go in the same order as the shapes in the query, a then b, which
                // matches the contact's g1 and g2 and its normal pointing from b towards a.
                OrvoPhyJointCreator::CreateContact(1, a->GetParentBody(), b->GetParentBody(), data);
            }
        }
    }
}

bool OrvoPhyBaseBody::NoteFault(const char* file, unsigned int line) {
    for (int i = 0; i < mFaultSites; ++i) {
        // File names are compared by content, since equal literals may have different addresses.
        // The table keeps the pointer and not a copy, so the name must live as long as the body; a
        // string literal does.
        if (mFaultLine[i] == line && std::strcmp(mFaultFile[i], file) == 0) {
            ++mRepeatedFaults;
            return false;
        }
    }
    // A body that met more kinds of fault than it keeps shows the others every time.
    if (mFaultSites < MAX_FAULT_SITES) {
        mFaultFile[mFaultSites] = file;
        mFaultLine[mFaultSites] = line;
        ++mFaultSites;
    }
    return true;
}

void OrvoPhyBaseBody::rebuildMatrix() {
    for (int r = 0; r < 3; ++r) mMatrix[r] = OrvoVec4(mRotation[r].x, mRotation[r].y, mRotation[r].z, 0.0f);
    // Row vectors put the translation in the last row, with 1 in the corner and 0 at the end of
    // the rotation rows.
    mMatrix[3] = OrvoVec4(mPosition.x, mPosition.y, mPosition.z, 1.0f);
}

void OrvoPhyBaseBody::UpdatePos() {
    if (mGeomList.empty()) return;
    rebuildMatrix();
    const float inf = std::numeric_limits<float>::infinity();
    // Starting from an inverted infinite box lets the first shape set every bound. Shapes spanning
    // 0 to 1 and 3 to 4 on x give 0 to 4.
    OrvoVec3 lo(inf, inf, inf), hi(-inf, -inf, -inf);
    for (OrvoSharedPtr<OrvoPhyBaseGeom>& geom : mGeomList) {
        // The box is read right after this call, so a shape must have its world bounds up to date
        // when UpdateMatrix returns.
        geom->UpdateMatrix(mMatrix);
        const OrvoAABB& box = geom->GetAABB();
        for (int k = 0; k < 3; ++k) {
            if (box.GetMin()[k] < lo[k]) lo[k] = box.GetMin()[k];
            if (box.GetMax()[k] > hi[k]) hi[k] = box.GetMax()[k];
        }
    }
    mAABB = OrvoAABB(lo, hi);
}

void OrvoPhyBaseBody::SetPosition(const OrvoVec3& p) {
    if (!finite(p)) {
        ORVO_REPORT("finite(p)", "Position Is Not Finite!\n");
        return;
    }
    // The matrix, the shapes and the bounds keep the old place until UpdatePos, while GetWorldPos
    // and GetLocalPos use the new position at once.
    mPosition = p;
}

void OrvoPhyBaseBody::SetRotation(const OrvoMat3& r) {
    if (!finite(r)) {
        ORVO_REPORT("finite(r)", "Rotation Is Not Finite!\n");
        return;
    }
    mRotation = r;
    // Matrix and quaternion describe one orientation and must change together: StepRunEx turns the
    // quaternion, while the vector conversions read the matrix.
    mQuaternion = r.ToQuat();
}

void OrvoPhyBaseBody::SetQuaternion(const OrvoQuat& q) {
    if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))) {
        ORVO_REPORT("finite(q)", "Rotation Is Not Finite!\n");
        return;
    }
    mQuaternion = q;
    mRotation = q.ToMat3();
}

void OrvoPhyBaseBody::SetLineVel(const OrvoVec3& v) {
    if (!finite(v)) {
        ORVO_REPORT("finite(v)", "Velocity Is Not Finite!\n");
        return;
    }
    mLineVel = v;
}

void OrvoPhyBaseBody::SetRotVel(const OrvoVec3& w) {
    if (!finite(w)) {
        ORVO_REPORT("finite(w)", "Velocity Is Not Finite!\n");
        return;
    }
    mRotVel = w;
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
    // link points at the pointer that leads to the current node, so the head and later nodes are
    // unlinked in the same way. The node itself is not freed, and a joint that is not in the chain
    // changes nothing.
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
    // The inverse mass is renewed even when the inertia can't be inverted and the old inverse
    // inertia stays.
    if (mMass.GetMass() > 0.0f) mInvMass = 1.0f / mMass.GetMass();
    if (!invertInertia(mMass.GetInertia(), mInvInertia))
        ORVO_REPORT("invertInertia(mMass.GetInertia())", "Inertia Can't Be Inverted!\n");
}

void OrvoPhyMobileBody::SetMass(const OrvoPhyMass& mass) {
    if (!usableMass(mass)) {
        ORVO_REPORT("mass.GetMass() > 0", "Mass Must Be Positive!\n");
        return;
    }
    mMass = mass;
    refreshInverse();
}

void OrvoPhyMobileBody::AddMass(const OrvoPhyMass& mass) {
    const OrvoPhyMass sum = mMass + mass;
    // The sum is checked too, because two finite masses can add up to infinity. Nothing is stored
    // until both pass.
    if (!usableMass(mass) || !usableMass(sum)) {
        ORVO_REPORT("mass.GetMass() > 0", "Mass Must Be Positive!\n");
        return;
    }
    mMass = sum;
    refreshInverse();
}

bool OrvoPhyMobileBody::AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom) {
    // Fixity bodies set the fasten flag and DelGeomObj does not clear it, so a shape taken from
    // one is refused here until SetFasten(false).
    if (geom.IsNull() || geom->IsFasten()) return false;
    if (!attachGeom(geom)) return false;
    if (const OrvoPhyMass* mass = geom->GetMass()) {
        AddMass(*mass);
    } else {
        // A shape without mass, such as one created with density 0, is reported but stays
        // attached, and the call still returns true.
        ORVO_REPORT("geom->GetMass()", "Mobile GeomObj Must Have Mass!\n");
    }
    return true;
}

bool OrvoPhyMobileBody::AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom, const OrvoVec3& pos,
                                   const OrvoMat3& rot) {
    if (geom.IsNull() || geom->IsFasten()) return false;
    if (!OrvoPhyBaseBody::AddGeomObj(geom, pos, rot)) return false;
    if (const OrvoPhyMass* mass = geom->GetMass()) {
        OrvoPhyMass placed = *mass;
        placed.Translate(pos);
        placed.Rotate(rot);
        AddMass(placed);
    } else {
        ORVO_REPORT("mass", "Mobile GeomObj Must Have Mass!\n");
    }
    return true;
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
    // The torque is taken about mPosition. For a body at the origin, a force (0,2,0) at (1,0,0)
    // adds (0,0,2).
    mTorque = add(mTorque, cross(sub(p, mPosition), f));
}

void OrvoPhyMobileBody::AddWForceAtLPos(const OrvoVec3& f, const OrvoVec3& lp) {
    mForce = add(mForce, f);
    // A local point is already an offset from mPosition, so it is only turned into world axes and
    // the position is not subtracted.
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
    // Linear velocity plus w x r. With w = (0,0,2) and a point 1 along x from the body, the added
    // part is (0,2,0).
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
    // Has to be read before mRotation is replaced below, since the spin is turned into the axes of
    // the old orientation.
    const OrvoVec3 wb = toBody(mRotation, mRotVel);
    // Quaternions carry half the angle. With dt 0.02 and a spin of 10 about z, hz is 0.1; after
    // scaling, the quaternion turns by 2 atan(0.1), about 0.1993, close to the wanted 0.2.
    const float hx = dt * wb.x * 0.5f, hy = dt * wb.y * 0.5f, hz = dt * wb.z * 0.5f;
    OrvoQuat qd(hx - hy * hz, hy + hx * hz, hz - hx * hy, 1.0f - hx * hy * hz);
    normalise(qd);
    // The increment is in body axes, so it acts before the current orientation: with this
    // engine's row vectors that is q x qd (q_d on the left would turn the body about the
    // body-axes vector taken as a world vector).
    mQuaternion = hamilton(mQuaternion, qd);
    // Rounding would make the length drift over many steps, so it is restored on each one.
    normalise(mQuaternion);
    mRotation = mQuaternion.ToMat3();
    // Comes last because it places the shapes from the new position and rotation.
    UpdatePos();
}

void OrvoPhyMobileBody::CollideProc(OrvoPhyBaseBody* other) {
    if (other->GetType() != TYPE_MOBILE && other->GetType() != TYPE_FIXITY) return;
    // Calls this body's own test, so an override in the other body has no say here. Running
    // CollideProc from both sides of a pair would create its contacts twice.
    if (!TestAABB(other)) return;
    collideShapes(other);
}

OrvoPhyFixityBody::OrvoPhyFixityBody() {
    mType = TYPE_FIXITY;
    mConstant = true;
}

OrvoPhyFixityBody::~OrvoPhyFixityBody() {}

void OrvoPhyFixityBody::StepRun(float) {}

void OrvoPhyFixityBody::CollideProc(OrvoPhyBaseBody* other) {
    // Two fixed bodies need no contacts, since neither can be pushed away.
    if (other->GetType() == TYPE_FIXITY) return;
    if (!TestAABB(other)) return;
    collideShapes(other);
}

bool OrvoPhyFixityBody::AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom) {
    if (geom.IsNull()) return false;
    // Must come before the base call, and it stays set even when the shape is then refused as
    // already attached.
    geom->SetFasten(true);
    return OrvoPhyBaseBody::AddGeomObj(geom);
}

bool OrvoPhyFixityBody::AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom, const OrvoVec3& pos,
                                   const OrvoMat3& rot) {
    if (geom.IsNull()) return false;
    geom->SetFasten(true);
    return OrvoPhyBaseBody::AddGeomObj(geom, pos, rot);
}

void OrvoPhyFixityBody::AddWForceAtWPos(const OrvoVec3&, const OrvoVec3&) {}
void OrvoPhyFixityBody::AddWForceAtLPos(const OrvoVec3&, const OrvoVec3&) {}
void OrvoPhyFixityBody::GetWPntWorldVel(const OrvoVec3&, OrvoVec3& vel) const {
    // Zero is reported even if SetLineVel or SetRotVel has stored a velocity in this body.
    vel.Set(0, 0, 0);
}
void OrvoPhyFixityBody::GetLPntWorldVel(const OrvoVec3&, OrvoVec3& vel) {
    vel.Set(0, 0, 0);
}

OrvoPhyBoxContainer::OrvoPhyBoxContainer(float x0, float x1, float y0, float y1, float z0, float z1) {
    const OrvoVec3 normals[6] = {OrvoVec3(1, 0, 0), OrvoVec3(-1, 0, 0), OrvoVec3(0, -1, 0),
                                 OrvoVec3(0, 1, 0), OrvoVec3(0, 0, 1),  OrvoVec3(0, 0, -1)};
    const OrvoVec3 places[6] = {OrvoVec3(x0, 0, 0), OrvoVec3(x1, 0, 0), OrvoVec3(0, y0, 0),
                                OrvoVec3(0, y1, 0), OrvoVec3(0, 0, z0), OrvoVec3(0, 0, z1)};
    for (int i = 0; i < 6; ++i) {
        mWalls[i] = OrvoPhyGeomCreator::CreatePlane(normals[i], places[i]);
        // CreatePlane ignores its point, so this placement is what puts the wall where it belongs.
        // A wall that could not be allocated is skipped here and refused by AddGeomObj below.
        if (!mWalls[i].IsNull()) mWalls[i]->SetBodyPosRot(places[i], mat3_identity);
    }
    const float inf = std::numeric_limits<float>::infinity();
    // Infinite bounds let the container pass when a mobile body runs its own TestAABB; the
    // override covers only the container's side. UpdatePos later replaces them with the union of
    // the walls' bounds.
    mAABB = OrvoAABB(OrvoVec3(-inf, -inf, -inf), OrvoVec3(inf, inf, inf));
    // The form without a placement is used so that the one set above stays.
    for (int i = 0; i < 6; ++i) OrvoPhyFixityBody::AddGeomObj(mWalls[i]);
}

// mWalls goes first, but the base list still holds the shapes until the base destructor clears
// their parent pointers.
OrvoPhyBoxContainer::~OrvoPhyBoxContainer() {}

bool OrvoPhyBoxContainer::TestAABB(const OrvoPhyBaseBody*) const {
    return true;
}
