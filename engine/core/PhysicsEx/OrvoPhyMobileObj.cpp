/*
 * Builds a moving object from bodies and advances its pose over time. BeginAddBody, AddBody and
 * EndAddBody run in that order: masses accumulate while bodies are added, and only EndAddBody
 * derives the inverses, orientation and world matrix from them and the pose. StepRun then
 * integrates the pose, and each pose change flows through UpdateMatrix to the bodies and the
 * bounding box. Values that are not finite lead to Freeze, which zeroes whatever could move the
 * object.
 */
#include "PhysicsEx/OrvoPhyMobileObj.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Common/OrvoAssert.h"
#include "Math/OrvoMath.h"
#include "PhysicsEx/OrvoPhyBaseGeom.h"

namespace PhysicsEx {

namespace {

bool Finite(const OrvoVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const OrvoMat3& m) {
    return Finite(m[0]) && Finite(m[1]) && Finite(m[2]);
}

bool Finite(const OrvoQuat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A mass that can take part: finite centre and inertia, and a mass neither negative nor
// not a number (zero adds nothing).
bool UsableBodyMass(const OrvoPhyMass& m) {
    return std::isfinite(m.GetMass()) && m.GetMass() >= 0.0f && Finite(m.GetCenter()) &&
           Finite(m.GetInertia());
}

}  // namespace

OrvoAABB OrvoPhyBodyListAABB(const OrvoPhyBodyList& bodies) {
    OrvoAABB box = OrvoPhyEmptyAABB();
    bool first = true;
    for (const OrvoSharedPtr<OrvoPhyBaseBody>& b : bodies) {
        const OrvoPhyBaseGeom* g = b.IsNull() ? nullptr : b->GetGeom();
        if (g == nullptr) continue;
        const OrvoAABB& gb = *g->GetAABB();
        // The first box replaces the starting one instead of merging with it, so the empty box's
        // bounds never enter the result. Null bodies and bodies without a geom do not count as
        // first.
        if (first) {
            box = gb;
            first = false;
            continue;
        }
        OrvoVec3 lo = box.GetMin(), hi = box.GetMax();
        for (int k = 0; k < 3; ++k) {
            if (gb.GetMin()[k] < lo[k]) lo[k] = gb.GetMin()[k];
            if (gb.GetMax()[k] > hi[k]) hi[k] = gb.GetMax()[k];
        }
        box = OrvoAABB(lo, hi);
    }
    return box;
}

OrvoPhyMobileObj::OrvoPhyMobileObj(const OrvoString& name)
    : OrvoPhyObject(name),
      m_AABB(OrvoPhyEmptyAABB()),
      m_fInvMass(1.0f),
      m_qOrientation(0, 0, 0, 1),
      m_vLinVel(0, 0, 0),
      m_vRotVel(0, 0, 0),
      m_vForce(0, 0, 0),
      m_vTorque(0, 0, 0),
      m_bFrozen(false) {
    m_nType = PHY_OBJ_MOBILE;
    m_mInvInertia.Identity();
}

OrvoPhyMobileObj::~OrvoPhyMobileObj() {}

void OrvoPhyMobileObj::UpdateMatrix(const OrvoMat4& m) {
    m_mWorld = m;
    if (m_Bodies.empty()) return;
    // Bodies are placed before the box is computed, because the box is merged from the ones their
    // geoms report.
    for (OrvoSharedPtr<OrvoPhyBaseBody>& b : m_Bodies)
        if (!b.IsNull()) b->UpdateMatrix(m);
    ComputeAABB();
}

void OrvoPhyMobileObj::ComputeAABB() {
    m_AABB = OrvoPhyBodyListAABB(m_Bodies);
}

void OrvoPhyMobileObj::BeginAddBody(bool reset) {
    // Without reset, new bodies join the existing ones and their mass adds to the current total. A
    // reset leaves position, rotation and the frozen state alone; EndAddBody reads the first two
    // and clears the last.
    if (!reset) return;
    m_Bodies.clear();
    m_AABB = OrvoPhyEmptyAABB();
    m_mWorld.Identity();
    m_mInvInertia.Identity();
    m_fInvMass = 1.0f;
    m_qOrientation = OrvoQuat(0, 0, 0, 1);
    m_vLinVel.Set(0, 0, 0);
    m_vRotVel.Set(0, 0, 0);
    m_vForce.Set(0, 0, 0);
    m_vTorque.Set(0, 0, 0);
    m_Mass.SetZero();
}

bool OrvoPhyMobileObj::AddBody(const OrvoSharedPtr<OrvoPhyBaseBody>& body, const OrvoMat4& local) {
    if (body.IsNull()) return false;
    if (body->GetParent() != nullptr) {
        std::printf("OrvoPhyMobileObj::AddBody Error: Add body has already a parent!\n");
        return false;
    }
    OrvoSharedPtr<OrvoPhyMass> mass = body->GetMassPtr();
    // Such a mass would make every object the body's object touches not a number.
    if (!mass.IsNull() && !UsableBodyMass(*mass)) {
        ORVO_REPORT("mass>=0.0f", "OrvoPhyMobileObj::AddBody Error: Body mass is negative or not finite!\n");
        return false;
    }
    // Each refusal returns above this point, so a refused body gets no parent or local matrix from
    // here and the total mass stays unchanged.
    body->SetParent(this);
    body->SetLocalMatrix(local);
    if (!mass.IsNull()) {
        // The transform works on a copy, leaving the body's own mass as it was. A body without a
        // mass is still added and contributes only its shape.
        OrvoPhyMass copy = *mass;
        copy.UpdateMatrix(local);
        m_Mass += copy;
    }
    m_Bodies.push_back(body);
    return true;
}

OrvoMat4 OrvoPhyMobileObj::MatrixFromPose() const {
    OrvoMat4 m;
    for (int r = 0; r < 3; ++r) m[r] = OrvoVec4(m_mRotation[r].x, m_mRotation[r].y, m_mRotation[r].z, 0.0f);
    m[3] = OrvoVec4(m_vPosition.x, m_vPosition.y, m_vPosition.z, 1.0f);
    return m;
}

void OrvoPhyMobileObj::EndAddBody() {
    // Cleared first so that a rebuilt object can recover, and so that a new failure is reported
    // again.
    m_bFrozen = false;
    m_mInvInertia = m_Mass.GetInertia();
    m_mInvInertia.InverseSelf();
    // A zero mass gives infinity here, which the check below catches. So does a tiny one: 1 /
    // 1e-40 exceeds the float range although the mass itself is positive.
    m_fInvMass = 1.0f / m_Mass.GetMass();
    m_qOrientation = m_mRotation.ToQuat();
    UpdateMatrix(MatrixFromPose());
    const float mass = m_Mass.GetMass();
    // Written as a negated conjunction so that a mass that is not a number fails too.
    if (!(std::isfinite(mass) && mass > 0.0f && std::isfinite(m_fInvMass)))
        Freeze("its mass is not finite and positive");
    else if (!Finite(m_mInvInertia))
        Freeze("its inertia has no finite inverse");
    else if (!HasFinitePose())
        Freeze("its position or rotation is not finite");
}

bool OrvoPhyMobileObj::HasFinitePose() const {
    return Finite(m_vPosition) && Finite(m_mRotation) && Finite(m_qOrientation);
}

void OrvoPhyMobileObj::Freeze(const char* reason) {
    // Zeroing comes before the early return, so a repeated call wipes velocities and forces set
    // since the last one without a second report.
    m_fInvMass = 0.0f;
    m_mInvInertia.Zero();
    m_vLinVel.Set(0, 0, 0);
    m_vRotVel.Set(0, 0, 0);
    m_vForce.Set(0, 0, 0);
    m_vTorque.Set(0, 0, 0);
    if (m_bFrozen) return;
    m_bFrozen = true;
    // The reason is read only on the first freeze; a null reason is allowed only while m_bFrozen
    // is already true.
    const std::string text =
        "OrvoPhyMobileObj: Object '" + std::string(m_strName.c_str()) + "' is frozen: " + reason + "!\n";
    OrvoAssert::Report("0", text.c_str(), __FILE__, "PhysicsEx::OrvoPhyMobileObj::Freeze", __LINE__);
}

bool OrvoPhyMobileObj::FreezeIfNotFinite() {
    if (m_bFrozen) {
        Freeze(nullptr);  // whatever was set since stays zero
        return true;
    }
    // The first failing group supplies the reason, so a bad pose is named even when the velocity
    // is bad as well.
    if (!HasFinitePose())
        Freeze("its position or rotation is not finite");
    else if (!(Finite(m_vLinVel) && Finite(m_vRotVel)))
        Freeze("its velocity is not finite");
    else if (!(Finite(m_vForce) && Finite(m_vTorque)))
        Freeze("its force or torque is not finite");
    return m_bFrozen;
}

void OrvoPhyMobileObj::AddForce(const OrvoVec3& f) {
    m_vForce.Set(m_vForce.x + f.x, m_vForce.y + f.y, m_vForce.z + f.z);
}

void OrvoPhyMobileObj::AddTorque(const OrvoVec3& t) {
    m_vTorque.Set(m_vTorque.x + t.x, m_vTorque.y + t.y, m_vTorque.z + t.z);
}

void OrvoPhyMobileObj::StepRun(float h) {
    // Uses the velocities as they stand; force and torque are not read here, so they must have
    // been turned into velocity beforehand.
    m_vPosition.Set(m_vPosition.x + h * m_vLinVel.x, m_vPosition.y + h * m_vLinVel.y,
                    m_vPosition.z + h * m_vLinVel.z);
    OrvoQuat& q = m_qOrientation;
    const OrvoVec3& w = m_vRotVel;
    // Quaternion rate, half the product of w (as a quaternion with zero scalar part) and q, with w
    // on the left. All four rates are computed before q changes, since each reads the old
    // components.
    const float dx = 0.5f * (w.x * q.w + w.y * q.z - w.z * q.y);
    const float dy = 0.5f * (w.y * q.w + w.z * q.x - w.x * q.z);
    const float dz = 0.5f * (w.z * q.w + w.x * q.y - w.y * q.x);
    const float dw = -0.5f * (w.x * q.x + w.y * q.y + w.z * q.z);
    q.x += h * dx;
    q.y += h * dy;
    q.z += h * dz;
    q.w += h * dw;
    const float s = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // s * InvSqrt(s) is the length. The linear step stretches q: from (0, 0, 0, 1) with w = (0, 0,
    // 2) and h = 0.1 it becomes (0, 0, 0.1, 1), of length about 1.005, and is scaled back to about
    // (0, 0, 0.0995, 0.995).
    const float len = s * OrvoMath::InvSqrt(s);
    if (len != 0.0f) {
        const float k = 1.0f / len;
        q.x *= k;
        q.y *= k;
        q.z *= k;
        q.w *= k;
    }
    // The rotation must be refreshed from q first, because MatrixFromPose reads m_mRotation and
    // not the quaternion.
    m_mRotation = q.ToMat3();
    UpdateMatrix(MatrixFromPose());
}

OrvoSharedPtr<OrvoPhyObject> OrvoPhyMobileObjCreator::Create(const OrvoString& name) {
    return OrvoSharedPtr<OrvoPhyObject>(new OrvoPhyMobileObj(name));
}

}  // namespace PhysicsEx
