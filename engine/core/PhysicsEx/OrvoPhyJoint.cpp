/*
 * Keeps joints in the node lists of the objects they connect and turns a contact point into rows
 * for the solver. A joint owns two nodes; linking hands one to each object present, and unlinking,
 * which assignment and destruction also perform, takes them out again. For a contact, GetInfo1 has
 * to run before GetInfo2 in each step: it clamps the friction coefficients and stores the row
 * count that decides how many rows GetInfo2 writes. The reversed bit chosen while linking sets the
 * sign of the normal there.
 */
#include "PhysicsEx/OrvoPhyJoint.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Common/OrvoAssert.h"
#include "Physics/OrvoPhyKernelInline.h"
#include "Physics/OrvoPhyTangent.h"
#include "PhysicsEx/OrvoPhyMobileObj.h"

namespace PhysicsEx {

using namespace OrvoPhyKernel;

namespace {

const float kInf = std::numeric_limits<float>::infinity();

void ClearNode(strOrvoPhyJointNode& n) {
    n.joint = nullptr;
    n.object = nullptr;
    n.prev = nullptr;
    n.next = nullptr;
}

OrvoVec3 LinVel(const OrvoPhyObject* o) {
    return o && o->GetType() == PHY_OBJ_MOBILE ? static_cast<const OrvoPhyMobileObj*>(o)->GetLinVel()
                                               : OrvoVec3(0, 0, 0);
}

OrvoVec3 RotVel(const OrvoPhyObject* o) {
    return o && o->GetType() == PHY_OBJ_MOBILE ? static_cast<const OrvoPhyMobileObj*>(o)->GetRotVel()
                                               : OrvoVec3(0, 0, 0);
}

}  // namespace

OrvoPhyJoint::OrvoPhyJoint() : m_nType(PHY_JOINT_BASE), m_nFlag(0), m_pObj{nullptr, nullptr}, m_nTag(0) {
    ClearNode(m_JointNode[0]);
    ClearNode(m_JointNode[1]);
    for (float& l : m_fLambda) l = 0.0f;
}

// The links stay behind because the nodes live inside the joint: copied node pointers would tie
// the copy into lists that hold the source's nodes.
OrvoPhyJoint::OrvoPhyJoint(const OrvoPhyJoint& other)
    : m_nType(other.m_nType), m_nFlag(other.m_nFlag), m_pObj{nullptr, nullptr}, m_nTag(other.m_nTag) {
    ClearNode(m_JointNode[0]);
    ClearNode(m_JointNode[1]);
    std::memcpy(m_fLambda, other.m_fLambda, sizeof m_fLambda);
}

OrvoPhyJoint& OrvoPhyJoint::operator=(const OrvoPhyJoint& other) {
    if (this == &other) return *this;
    // Its own links go before the settings arrive, and none are taken from the source. The
    // reversed bit comes over with the flags and holds until the next LinkObject decides it anew.
    UnlinkObject();
    m_nType = other.m_nType;
    m_nFlag = other.m_nFlag;
    m_nTag = other.m_nTag;
    std::memcpy(m_fLambda, other.m_fLambda, sizeof m_fLambda);
    return *this;
}

OrvoPhyJoint::~OrvoPhyJoint() {
    UnlinkObject();
}

void OrvoPhyJoint::LinkObject(OrvoPhyObject* a, OrvoPhyObject* b) {
    if (a && a->GetType() == PHY_OBJ_FIXITY) a = nullptr;
    if (b && b->GetType() == PHY_OBJ_FIXITY) b = nullptr;
    if (a == b) ORVO_REPORT("pobj1!=pobj2", "Attach Object Parameter Error!\n");
    // The nodes are crossed: m_pObj[0] keeps node 1, whose object field names m_pObj[1], so a walk
    // over one object's list finds the object at the other end. Removal needs the same pairing and
    // must happen before m_pObj is overwritten.
    if (m_pObj[0]) m_pObj[0]->DelJointNode(&m_JointNode[1]);
    if (m_pObj[1]) m_pObj[1]->DelJointNode(&m_JointNode[0]);
    OrvoPhyObject* first;
    OrvoPhyObject* second;
    if (a != nullptr) {
        m_nFlag &= ~PHY_JOINT_FLAG_REVERSED;
        first = a;
        second = b;
    } else {
        // With a absent, b takes the first place: LinkObject(nullptr, b) stores {b, nullptr}, and
        // the bit tells GetInfo2 to negate the normal.
        m_nFlag |= PHY_JOINT_FLAG_REVERSED;
        first = b;
        second = nullptr;
    }
    // The same object in both places would enter its list twice: link it once.
    if (second == first) second = nullptr;
    m_pObj[0] = first;
    m_pObj[1] = second;
    m_JointNode[0].joint = this;
    m_JointNode[0].object = first;
    m_JointNode[1].joint = this;
    m_JointNode[1].object = second;
    if (first) first->AddJointNode(&m_JointNode[1]);
    if (second) second->AddJointNode(&m_JointNode[0]);
}

void OrvoPhyJoint::UnlinkObject() {
    if (m_pObj[0]) m_pObj[0]->DelJointNode(&m_JointNode[1]);
    if (m_pObj[1]) m_pObj[1]->DelJointNode(&m_JointNode[0]);
    // Null pointers here make a second call, or the destructor after an explicit unlink, leave the
    // lists alone.
    m_pObj[0] = m_pObj[1] = nullptr;
    m_JointNode[0].object = nullptr;
    m_JointNode[1].object = nullptr;
}

// ---------------------------------------------------------------------------------------

OrvoPhyJointContact::OrvoPhyJointContact(const strOrvoPhyContact* contact) : m_nRowNum(0) {
    m_nType = PHY_JOINT_CONTACT;
    if (contact)
        m_Contact = *contact;
    else
        std::memset(&m_Contact, 0, sizeof m_Contact);
}

void OrvoPhyJointContact::Reset(const strOrvoPhyContact& contact) {
    if (m_pObj[0] != nullptr || m_pObj[1] != nullptr) UnlinkObject();
    m_nType = PHY_JOINT_CONTACT;
    m_nFlag = 0;
    m_nTag = 0;
    for (float& l : m_fLambda) l = 0.0f;
    m_nRowNum = 0;
    m_Contact = contact;
}

void OrvoPhyJointContact::GetInfo1(JointInfo1* info) {
    strOrvoPhyContact& c = m_Contact;
    if (c.mu < 0.0f) c.mu = 0.0f;
    // One mu serves both friction directions: 0.5 gives m = 3 and nub = 0, infinity gives m = 3
    // and nub = 2, and 0 leaves the normal row alone.
    if ((c.mode & ModeSecondMu) == 0) {
        info->m = c.mu > 0.0f ? 3 : 1;
        info->nub = c.mu == kInf ? 2 : 0;
    } else {
        if (c.mu2 < 0.0f) c.mu2 = 0.0f;
        info->m = 1 + (c.mu > 0.0f ? 1 : 0) + (c.mu2 > 0.0f ? 1 : 0);
        info->nub = (c.mu == kInf ? 1 : 0) + (c.mu2 == kInf ? 1 : 0);
    }
    m_nRowNum = info->m;
}

void OrvoPhyJointContact::GetInfo2(JointInfo2* info) {
    const strOrvoPhyContact& c = m_Contact;
    const int s = info->rowSkip;
    OrvoVec3 n = c.geom.normal;
    if (m_nFlag & PHY_JOINT_FLAG_REVERSED) n = Neg(n);
    const OrvoPhyObject* o1 = m_pObj[0];
    const OrvoPhyObject* o2 = m_pObj[1];
    const OrvoVec3 c1 = o1 ? Sub(c.geom.pos, o1->GetPosition()) : c.geom.pos;
    const OrvoVec3 c2 = o2 ? Sub(c.geom.pos, o2->GetPosition()) : OrvoVec3(0, 0, 0);

    // The second object gets the opposite direction at its own arm, so a row measures relative
    // velocity. Without a second object its blocks stay as the caller set them.
    auto setRow = [&](int row, const OrvoVec3& dir) {
        info->linear1[row * s] = dir;
        info->angular1[row * s] = Cross(c1, dir);
        if (o2) {
            info->linear2[row * s] = Neg(dir);
            info->angular2[row * s] = Cross(c2, Neg(dir));
        }
    };
    setRow(0, n);
    const float k = (c.mode & ModeSoftErp) ? c.softErp : info->erp;
    // Depth becomes a separating velocity: k = 0.2, invStep = 50 and depth = 0.01 give 0.1.
    info->rhs[0] = k * info->invStep * c.geom.depth;
    if (c.mode & ModeSoftCfm) info->cfm[0] = c.softCfm;
    if (c.mode & ModeBounce) {
        // u is the relative velocity along the normal, negative on approach. With bounce 0.5 and
        // bounceVel 1, u = -2 gives r = 1, which replaces a rhs of 0.1; the larger value wins, the
        // two are not added.
        float u = Dot(info->linear1[0], LinVel(o1)) + Dot(info->angular1[0], RotVel(o1));
        if (o2) u += Dot(info->linear2[0], LinVel(o2)) + Dot(info->angular2[0], RotVel(o2));
        if (c.bounceVel >= 0.0f && -u > c.bounceVel) {
            const float r = -c.bounce * u;
            if (r > info->rhs[0]) info->rhs[0] = r;
        }
    }
    // The normal row may push without limit but never pull.
    info->lo[0] = 0.0f;
    info->hi[0] = kInf;
    if (m_nRowNum < 2) return;
    OrvoVec3 t1, t2;
    if (c.mode & ModeFrictionDir) {
        t1 = c.fdir1;
        t2 = Cross(n, t1);
    } else {
        BuildTangentPair(n, t1, t2);
    }
    setRow(1, t1);
    if (c.mode & ModeMotion1) info->rhs[1] = c.motion1;
    info->lo[1] = -c.mu;
    info->hi[1] = c.mu;
    // Names row 0, the normal row, as the one this friction row depends on; without the bit findex
    // keeps the caller's value.
    if (c.mode & ModePyramid1) info->findex[1] = 0;
    if (c.mode & ModeFrictionCfm1) info->cfm[1] = c.frictionCfm1;
    if (m_nRowNum < 3) return;
    setRow(2, t2);
    if (c.mode & ModeMotion2) info->rhs[2] = c.motion2;
    const float mu = (c.mode & ModeSecondMu) ? c.mu2 : c.mu;
    info->lo[2] = -mu;
    info->hi[2] = mu;
    if (c.mode & ModePyramid2) info->findex[2] = 0;
    if (c.mode & ModeFrictionCfm2) info->cfm[2] = c.frictionCfm2;
}

}  // namespace PhysicsEx
