#pragma once

#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoList.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoStdContainers.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoQuat.h"
#include "Math/OrvoVector.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Physics/OrvoPhyColData.h"
#include "Physics/OrvoPhyMass.h"

class OrvoPhySpace;
class OrvoQuadBlock;
class OrvoPhyJoint;
class OrvoPhyWorld;
struct strOrvoPhyJointNode;

// What a body's collision step hands the contact-joint creator for one contact: surface
// words (0: 20, 1: +inf, 3 and 4: 0.1, 6: 0.01, the rest 0), the contact and three more words.
struct ORVO_EXPORT strOrvoContactData {
    strOrvoContactData();
    float surface[11];
    OrvoContactGeom geom;
    float extra[3];
};

// A body of the physics world: a position and orientation, the joints that hold it and the
// space that pairs it for collision. Bodies register with the world singleton for their
// whole life, so the world must exist first and be destroyed last.
class ORVO_EXPORT OrvoPhyBaseBody : public OrvoListNode<OrvoPhyBaseBody> {
public:
    enum { TYPE_BASE = 0, TYPE_MOBILE = 1, TYPE_FIXITY = 2 };

    OrvoPhyBaseBody();
    virtual ~OrvoPhyBaseBody();
    OrvoPhyBaseBody(const OrvoPhyBaseBody&) = delete;
    OrvoPhyBaseBody& operator=(const OrvoPhyBaseBody&) = delete;

    typedef OrvoStdVector<OrvoSharedPtr<OrvoPhyBaseGeom>> GeomList;

    // Attaches a shape (taken from the body that had it); false when it is already here.
    virtual bool AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom, const OrvoVec3& pos, const OrvoMat3& rot);
    virtual bool AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom);
    bool DelGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom);
    void ClearGeomObj();
    const GeomList& GetGeomList() const { return mGeomList; }

    // Places the shapes with the body's world matrix and gathers their bounds; a body without
    // shapes keeps its matrix and bounds.
    virtual void UpdatePos();
    virtual void StepRun(float dt) = 0;
    virtual void CollideProc(OrvoPhyBaseBody* other) = 0;
    virtual void AddWForceAtWPos(const OrvoVec3& force, const OrvoVec3& point) = 0;
    virtual void AddWForceAtLPos(const OrvoVec3& force, const OrvoVec3& localPoint) = 0;
    virtual void GetWPntWorldVel(const OrvoVec3& point, OrvoVec3& vel) const = 0;
    virtual void GetLPntWorldVel(const OrvoVec3& localPoint, OrvoVec3& vel) = 0;
    virtual void GetWorldPos(const OrvoVec3& local, OrvoVec3& world) const;
    virtual void GetLocalPos(const OrvoVec3& world, OrvoVec3& local) const;

    void SetParentSpace(OrvoPhySpace* space) { mParentSpace = space; }
    OrvoPhySpace* GetParentSpace() const { return mParentSpace; }
    void SetQuadBlock(OrvoQuadBlock* block) { mQuadBlock = block; }
    OrvoQuadBlock* GetQuadBlock() const { return mQuadBlock; }
    bool IsConstant() const { return mConstant; }
    unsigned int GetType() const { return mType; }
    int GetTag() const { return mTag; }

    const OrvoAABB& GetAABB() const { return mAABB; }
    // Bounds are kept by whoever places the body's shapes.
    void SetAABB(const OrvoAABB& box) { mAABB = box; }
    const OrvoVec3& GetPosition() const { return mPosition; }
    // Positions, orientations and velocities that are not finite are refused with a report;
    // the body keeps the value it had.
    void SetPosition(const OrvoVec3& p);
    const OrvoMat3& GetRotation() const { return mRotation; }
    void SetRotation(const OrvoMat3& r);
    const OrvoQuat& GetQuaternion() const { return mQuaternion; }
    void SetQuaternion(const OrvoQuat& q);
    const OrvoMat4A16& GetMatrix() const { return mMatrix; }
    const OrvoVec3& GetLineVel() const { return mLineVel; }
    void SetLineVel(const OrvoVec3& v);
    const OrvoVec3& GetRotVel() const { return mRotVel; }
    void SetRotVel(const OrvoVec3& w);

    // Collision faults of this body's pairings that were counted instead of shown: each fault
    // is shown once per body.
    int GetRepeatedFaultCount() const { return mRepeatedFaults; }

    strOrvoPhyJointNode* GetFirstJoint() const { return mFirstJoint; }
    void SetFirstJoint(strOrvoPhyJointNode* node) { mFirstJoint = node; }
    // Unlinks the first node of the chain that belongs to joint.
    void RemoveJoint(OrvoPhyJoint* joint);

protected:
    virtual bool TestAABB(const OrvoPhyBaseBody* other) const;
    void rebuildMatrix();
    bool attachGeom(OrvoSharedPtr<OrvoPhyBaseGeom>& geom);
    // Every overlapping pair of shapes goes to the contact-joint creator, one contact at a time.
    void collideShapes(OrvoPhyBaseBody* other);

    friend class OrvoPhyWorld;
    friend class OrvoPhyFaultScope;

    // True when the body meets the fault at this source position for the first time;
    // otherwise the repeat is counted.
    bool NoteFault(const char* file, unsigned int line);

    OrvoPhySpace* mParentSpace;
    OrvoQuadBlock* mQuadBlock;
    int mTag;
    bool mConstant;
    unsigned int mType;
    GeomList mGeomList;
    OrvoAABB mAABB;
    OrvoVec3 mPosition;
    OrvoMat3 mRotation;
    OrvoQuat mQuaternion;
    OrvoMat4A16 mMatrix;
    OrvoVec3 mLineVel;
    OrvoVec3 mRotVel;
    strOrvoPhyJointNode* mFirstJoint;

    enum { MAX_FAULT_SITES = 8 };
    const char* mFaultFile[MAX_FAULT_SITES];
    unsigned int mFaultLine[MAX_FAULT_SITES];
    int mFaultSites;
    int mRepeatedFaults;
};

// The only kind that joints connect and the world's island step moves.
class ORVO_EXPORT OrvoPhyMobileBody : public OrvoPhyBaseBody {
public:
    OrvoPhyMobileBody();
    ~OrvoPhyMobileBody() override;

    // Gives the body its whole mass. A mass that is not positive and finite (or whose centre or
    // inertia is not finite) is refused with a report and the body keeps its mass; an inertia
    // that cannot be inverted is reported and keeps the previous inverse inertia.
    void SetMass(const OrvoPhyMass& mass);
    // Adds a part's mass to the body's mass; a part's mass is refused as above.
    void AddMass(const OrvoPhyMass& mass);
    const OrvoPhyMass& GetMass() const { return mMass; }
    float GetInvMass() const { return mInvMass; }
    const OrvoMat3& GetInvInertia() const { return mInvInertia; }
    void SetGravity(float g) { mGravity = g; }
    float GetGravity() const { return mGravity; }
    const OrvoVec3& GetForce() const { return mForce; }
    const OrvoVec3& GetTorque() const { return mTorque; }

    // A fastened shape is refused; the shape's mass joins the body's.
    bool AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom, const OrvoVec3& pos, const OrvoMat3& rot) override;
    bool AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom) override;

    void StepRun(float dt) override;
    // One integration step: position from the linear velocity, orientation from the
    // angular velocity, then the shapes are placed.
    void StepRunEx(float dt);
    void CollideProc(OrvoPhyBaseBody* other) override;
    void AddWForceAtWPos(const OrvoVec3& force, const OrvoVec3& point) override;
    void AddWForceAtLPos(const OrvoVec3& force, const OrvoVec3& localPoint) override;
    void GetWPntWorldVel(const OrvoVec3& point, OrvoVec3& vel) const override;
    void GetLPntWorldVel(const OrvoVec3& localPoint, OrvoVec3& vel) override;

protected:
    friend class OrvoPhyWorld;
    friend class OrvoPhyJointLimit;

    void AddWForce(const OrvoVec3& f);
    void AddWTorque(const OrvoVec3& t);
    void AddLForce(const OrvoVec3& f);
    void AddLTorque(const OrvoVec3& t);
    void AddLForceAtLPos(const OrvoVec3& f, const OrvoVec3& lp);
    void AddLForceAtWPos(const OrvoVec3& f, const OrvoVec3& p);
    void refreshInverse();

    OrvoPhyMass mMass;
    OrvoMat3 mInvInertia;
    float mInvMass;
    OrvoVec3 mForce;
    OrvoVec3 mTorque;
    float mGravity;
};

// A body that never moves.
class ORVO_EXPORT OrvoPhyFixityBody : public OrvoPhyBaseBody {
public:
    OrvoPhyFixityBody();
    ~OrvoPhyFixityBody() override;

    // The shape is fastened first.
    bool AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom, const OrvoVec3& pos, const OrvoMat3& rot) override;
    bool AddGeomObj(OrvoSharedPtr<OrvoPhyBaseGeom>& geom) override;

    void StepRun(float dt) override;
    void CollideProc(OrvoPhyBaseBody* other) override;
    void AddWForceAtWPos(const OrvoVec3& force, const OrvoVec3& point) override;
    void AddWForceAtLPos(const OrvoVec3& force, const OrvoVec3& localPoint) override;
    void GetWPntWorldVel(const OrvoVec3& point, OrvoVec3& vel) const override;
    // Writes zero, as the world-point form does.
    void GetLPntWorldVel(const OrvoVec3& localPoint, OrvoVec3& vel) override;
};

// A fixed box of six inward-facing planes at x0, x1, y0, y1, z0 and z1; it tests every body.
class ORVO_EXPORT OrvoPhyBoxContainer : public OrvoPhyFixityBody {
public:
    OrvoPhyBoxContainer(float x0, float x1, float y0, float y1, float z0, float z1);
    ~OrvoPhyBoxContainer() override;

    const OrvoSharedPtr<OrvoPhyBaseGeom>& GetWall(int i) const { return mWalls[i]; }

protected:
    bool TestAABB(const OrvoPhyBaseBody* other) const override;

private:
    OrvoSharedPtr<OrvoPhyBaseGeom> mWalls[6];
};
