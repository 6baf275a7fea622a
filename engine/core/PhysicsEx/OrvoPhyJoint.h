#pragma once

// Joints of the second physics engine: the base that links one or two objects through the
// joint-node lists the objects keep, the row records the island solver fills, and the
// contact joint that turns one contact point into a normal row (with restitution) and up to
// two friction rows.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "PhysicsEx/OrvoPhyObject.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCDProc.h"

namespace PhysicsEx {

struct ORVO_EXPORT JointInfo1 {
    int m;    // rows this step, 0..6
    int nub;  // unbounded rows, 0..m
};

struct ORVO_EXPORT JointInfo2 {
    float invStep;
    float erp;
    // The first row's Jacobian blocks; row r is rowSkip vectors further on.
    OrvoVec3* linear1;
    OrvoVec3* angular1;
    OrvoVec3* linear2;
    OrvoVec3* angular2;
    int rowSkip;
    float* rhs;
    float* cfm;
    float* lo;
    float* hi;
    int* findex;
};

enum : uint32_t { PHY_JOINT_BASE = 0, PHY_JOINT_CONTACT = 1 };
enum : uint32_t { PHY_JOINT_FLAG_REVERSED = 2 };

class ORVO_EXPORT OrvoPhyJoint {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyJoint();
    // A copy is linked to nothing.
    OrvoPhyJoint(const OrvoPhyJoint& other);
    OrvoPhyJoint& operator=(const OrvoPhyJoint& other);
    virtual ~OrvoPhyJoint();

    virtual void GetInfo1(JointInfo1* info) = 0;
    virtual void GetInfo2(JointInfo2* info) = 0;

    // Links the joint to a and b (fixity objects count as absent); with no real first
    // object the only one goes first and the reversed bit is set.
    void LinkObject(OrvoPhyObject* a, OrvoPhyObject* b);
    void UnlinkObject();

    uint32_t GetType() const { return m_nType; }
    uint32_t GetFlag() const { return m_nFlag; }
    OrvoPhyObject* GetLinkObject(int i) const { return i == 0 ? m_pObj[0] : (i == 1 ? m_pObj[1] : nullptr); }
    const strOrvoPhyJointNode* GetJointNode(int i) const { return &m_JointNode[i]; }
    int GetTag() const { return m_nTag; }
    void SetTag(int tag) { m_nTag = tag; }
    float* GetLambda() { return m_fLambda; }

protected:
    uint32_t m_nType;
    uint32_t m_nFlag;
    OrvoPhyObject* m_pObj[2];
    strOrvoPhyJointNode m_JointNode[2];
    int m_nTag;
    float m_fLambda[6];
};

typedef OrvoSharedPtr<OrvoPhyJoint> OrvoPhyJointPtr;

enum : uint32_t {
    ModeSecondMu = 0x1,
    ModeFrictionDir = 0x2,
    ModeBounce = 0x4,
    ModeSoftErp = 0x8,
    ModeSoftCfm = 0x10,
    ModeMotion1 = 0x20,
    ModeMotion2 = 0x40,
    ModeFrictionCfm1 = 0x80,
    ModeFrictionCfm2 = 0x100,
    ModePyramid1 = 0x1000,
    ModePyramid2 = 0x2000,
};

struct ORVO_EXPORT strOrvoPhyContact {
    uint32_t mode;
    float mu;
    float mu2;
    float bounce;
    float bounceVel;
    float softErp;
    float softCfm;
    float motion1, motion2;
    float frictionCfm1, frictionCfm2;
    strOrvoContactGeom geom;
    OrvoVec3 fdir1;
};

class ORVO_EXPORT OrvoPhyJointContact : public OrvoPhyJoint {
public:
    explicit OrvoPhyJointContact(const strOrvoPhyContact* contact);
    // What construction from contact makes of a joint that is linked to nothing (the world reuses
    // its contact joints from step to step).
    void Reset(const strOrvoPhyContact& contact);
    void GetInfo1(JointInfo1* info) override;
    void GetInfo2(JointInfo2* info) override;
    const strOrvoPhyContact& GetContact() const { return m_Contact; }
    int GetRowNum() const { return m_nRowNum; }

private:
    int m_nRowNum;
    strOrvoPhyContact m_Contact;
};

}  // namespace PhysicsEx
