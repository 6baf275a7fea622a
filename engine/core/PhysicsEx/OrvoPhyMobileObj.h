#pragma once

// A mobile object (type 1): bodies whose masses sum into one mass, velocities, force and
// torque accumulators, and the integration of position and orientation over a step.

#include <list>

#include "Common/OrvoHeap.h"
#include "Math/OrvoQuat.h"
#include "PhysicsEx/OrvoPhyObject.h"

namespace PhysicsEx {

typedef std::list<OrvoSharedPtr<OrvoPhyBaseBody>, OrvoAllocator<OrvoSharedPtr<OrvoPhyBaseBody>>>
    OrvoPhyBodyList;

// The box of a body list (the empty box without bodies).
ORVO_EXPORT OrvoAABB OrvoPhyBodyListAABB(const OrvoPhyBodyList& bodies);

class ORVO_EXPORT OrvoPhyMobileObj : public OrvoPhyObject {
public:
    explicit OrvoPhyMobileObj(const OrvoString& name);
    ~OrvoPhyMobileObj() override;

    const OrvoAABB* GetAABB() const override { return &m_AABB; }
    void UpdateMatrix(const OrvoMat4& m) override;
    void BeginAddBody(bool reset) override;
    // A body whose mass is negative or not finite is refused, with a report.
    bool AddBody(const OrvoSharedPtr<OrvoPhyBaseBody>& body, const OrvoMat4& local) override;
    // Derives the inverse mass and inertia, the orientation and the world matrix from the
    // position and rotation. An object whose total mass is not finite and positive, whose
    // inverse inertia is not finite or whose pose is not finite is frozen (see Freeze).
    void EndAddBody() override;

    // Integrates position and orientation over h and places the bodies.
    void StepRun(float h);

    // A frozen object never moves again until its next EndAddBody: the world neither integrates
    // it nor lets contacts push it (its inverse mass and inertia count as zero), its velocities
    // and accumulators stay zero, and while its pose is finite others collide with it as with a
    // fixed body. Freezing reports once, naming the object and the reason.
    bool IsFrozen() const { return m_bFrozen; }
    void Freeze(const char* reason);
    // Freezes an object whose position, orientation, velocities or accumulators are not all
    // finite (a user's velocity, a force from outside); true when the object is frozen.
    bool FreezeIfNotFinite();
    // Position, rotation and orientation all finite.
    bool HasFinitePose() const;

    OrvoPhyBodyList GetBodyList() const { return m_Bodies; }
    const OrvoPhyBodyList& Bodies() const { return m_Bodies; }
    const OrvoPhyMass& GetMass() const { return m_Mass; }
    float GetInvMass() const { return m_fInvMass; }
    const OrvoMat3& GetInvInertia() const { return m_mInvInertia; }
    const OrvoQuat& GetQuaternion() const { return m_qOrientation; }
    OrvoVec3 GetLinVel() const { return m_vLinVel; }
    OrvoVec3 GetRotVel() const { return m_vRotVel; }
    void SetLinVel(const OrvoVec3& v) { m_vLinVel = v; }
    void SetRotVel(const OrvoVec3& w) { m_vRotVel = w; }
    const OrvoVec3& GetForce() const { return m_vForce; }
    const OrvoVec3& GetTorque() const { return m_vTorque; }
    void SetForce(const OrvoVec3& f) { m_vForce = f; }
    void SetTorque(const OrvoVec3& t) { m_vTorque = t; }
    void AddForce(const OrvoVec3& f);
    void AddTorque(const OrvoVec3& t);

protected:
    void ComputeAABB() override;

private:
    OrvoMat4 MatrixFromPose() const;

    OrvoPhyBodyList m_Bodies;
    OrvoAABB m_AABB;
    OrvoPhyMass m_Mass;
    OrvoMat3 m_mInvInertia;
    float m_fInvMass;
    OrvoQuat m_qOrientation;
    OrvoVec3 m_vLinVel;
    OrvoVec3 m_vRotVel;
    OrvoVec3 m_vForce;
    OrvoVec3 m_vTorque;
    bool m_bFrozen;
};

class ORVO_EXPORT OrvoPhyMobileObjCreator : public OrvoPhyObjectCreator {
public:
    OrvoPhyMobileObjCreator() { m_strDespName = "Mobile"; }
    OrvoSharedPtr<OrvoPhyObject> Create(const OrvoString& name) override;
};

}  // namespace PhysicsEx
