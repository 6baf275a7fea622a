#include "PhysicsEx/OrvoPhyMobileObj.h"

#include <cstdio>

#include "Math/OrvoMath.h"
#include "PhysicsEx/OrvoPhyBaseGeom.h"

namespace PhysicsEx {

OrvoAABB OrvoPhyBodyListAABB(const OrvoPhyBodyList& bodies) {
    OrvoAABB box = OrvoPhyEmptyAABB();
    bool first = true;
    for (const OrvoSharedPtr<OrvoPhyBaseBody>& b : bodies) {
        const OrvoPhyBaseGeom* g = b.IsNull() ? nullptr : b->GetGeom();
        if (g == nullptr) continue;
        const OrvoAABB& gb = *g->GetAABB();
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
      m_vTorque(0, 0, 0) {
    m_nType = PHY_OBJ_MOBILE;
    m_mInvInertia.Identity();
}

OrvoPhyMobileObj::~OrvoPhyMobileObj() {}

void OrvoPhyMobileObj::UpdateMatrix(const OrvoMat4& m) {
    m_mWorld = m;
    if (m_Bodies.empty()) return;
    for (OrvoSharedPtr<OrvoPhyBaseBody>& b : m_Bodies)
        if (!b.IsNull()) b->UpdateMatrix(m);
    ComputeAABB();
}

void OrvoPhyMobileObj::ComputeAABB() {
    m_AABB = OrvoPhyBodyListAABB(m_Bodies);
}

void OrvoPhyMobileObj::BeginAddBody(bool reset) {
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
    body->SetParent(this);
    body->SetLocalMatrix(local);
    OrvoSharedPtr<OrvoPhyMass> mass = body->GetMassPtr();
    if (!mass.IsNull()) {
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
    m_mInvInertia = m_Mass.GetInertia();
    m_mInvInertia.InverseSelf();
    m_fInvMass = 1.0f / m_Mass.GetMass();
    m_qOrientation = m_mRotation.ToQuat();
    UpdateMatrix(MatrixFromPose());
}

void OrvoPhyMobileObj::AddForce(const OrvoVec3& f) {
    m_vForce.Set(m_vForce.x + f.x, m_vForce.y + f.y, m_vForce.z + f.z);
}

void OrvoPhyMobileObj::AddTorque(const OrvoVec3& t) {
    m_vTorque.Set(m_vTorque.x + t.x, m_vTorque.y + t.y, m_vTorque.z + t.z);
}

void OrvoPhyMobileObj::StepRun(float h) {
    m_vPosition.Set(m_vPosition.x + h * m_vLinVel.x, m_vPosition.y + h * m_vLinVel.y, m_vPosition.z + h * m_vLinVel.z);
    OrvoQuat& q = m_qOrientation;
    const OrvoVec3& w = m_vRotVel;
    const float dx = 0.5f * (w.x * q.w + w.y * q.z - w.z * q.y);
    const float dy = 0.5f * (w.y * q.w + w.z * q.x - w.x * q.z);
    const float dz = 0.5f * (w.z * q.w + w.x * q.y - w.y * q.x);
    const float dw = -0.5f * (w.x * q.x + w.y * q.y + w.z * q.z);
    q.x += h * dx;
    q.y += h * dy;
    q.z += h * dz;
    q.w += h * dw;
    const float s = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float len = s * OrvoMath::InvSqrt(s);
    if (len != 0.0f) {
        const float k = 1.0f / len;
        q.x *= k;
        q.y *= k;
        q.z *= k;
        q.w *= k;
    }
    m_mRotation = q.ToMat3();
    UpdateMatrix(MatrixFromPose());
}

OrvoSharedPtr<OrvoPhyObject> OrvoPhyMobileObjCreator::Create(const OrvoString& name) {
    return OrvoSharedPtr<OrvoPhyObject>(new OrvoPhyMobileObj(name));
}

}  // namespace PhysicsEx
