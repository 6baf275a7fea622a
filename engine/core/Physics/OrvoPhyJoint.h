#pragma once

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoList.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoVector.h"

class OrvoPhyBaseBody;
class OrvoPhyMobileBody;
class OrvoPhyJoint;
struct strOrvoContactData;

// Filled by a joint's row count: m rows, the first nub of them unbounded.
struct strOrvoJointRowCount {
    int m;
    int nub;
};

// Where a joint writes its rows. Jacobian rows are six floats apart (three linear, three
// angular); the presets are 0, the world CFM, -inf, +inf and -1.
struct strOrvoJointRowData {
    float fps;
    float erp;
    float* J1l;
    float* J1a;
    float* J2l;
    float* J2a;
    float* c;
    float* cfm;
    float* lo;
    float* hi;
    int* findex;
};

// One end of a joint, linked into a body's joint chain.
struct strOrvoPhyJointNode {
    OrvoPhyJoint* joint;
    OrvoPhyBaseBody* body;  // the body at the other end, or none
    strOrvoPhyJointNode* next;
};

struct strOrvoPntAxis2Data {
    OrvoVec3 anchor;
    OrvoVec3 axis1;
    OrvoVec3 axis2;
};

struct strOrvoRotMotorData {
    int num;
    int count;
    int rel[3];
    int id[3];
    OrvoVec3 axis[3];
};

// Limit and motor of one rotational or linear degree of freedom.
class ORVO_EXPORT OrvoPhyJointLimit {
public:
    ORVO_HEAP_OPERATORS

    OrvoPhyJointLimit();
    virtual ~OrvoPhyJointLimit();

    void SetParam(unsigned int parameter, float value);
    bool TestLimit(float position);
    // 1 when it filled row r, else 0. The axis a is in world axes.
    int AddLimitRow(strOrvoJointRowData& rows, OrvoPhyJoint* joint, const OrvoVec3& a, int r,
                    bool rotational);

    float mVel;
    float mFMax;
    float mHiStop;
    float mLoStop;
    float mFudgeFactor;
    float mNormalCFM;
    float mStopERP;
    float mStopCFM;
    float mBounce;
    int mLimit;
    float mLimitErr;
};

// Restricts the relative motion of one or two mobile bodies through up to six constraint
// rows for the world's island step.
class ORVO_EXPORT OrvoPhyJoint : public OrvoListNode<OrvoPhyJoint> {
public:
    enum {
        TYPE_BASE = 0,
        TYPE_SPHERE = 2,
        TYPE_HINGE = 3,
        TYPE_SLIDE = 4,
        TYPE_UNIVERSAL = 5,
        TYPE_HINGE2 = 6,
        TYPE_FIXED = 7,
        TYPE_ROTMOTOR = 8
    };
    enum { JOINT_REVERSE = 2, JOINT_TWOBODIES = 4 };

    explicit OrvoPhyJoint(unsigned int group);
    virtual ~OrvoPhyJoint();
    OrvoPhyJoint(const OrvoPhyJoint&) = delete;
    OrvoPhyJoint& operator=(const OrvoPhyJoint&) = delete;

    virtual void GetRowCount(strOrvoJointRowCount& info) = 0;
    virtual void GetRows(strOrvoJointRowData& rows) = 0;
    virtual void SetParam(unsigned int parameter, float value);

    // A body that is not mobile counts as absent.
    void AttachBody(OrvoPhyBaseBody* body1, OrvoPhyBaseBody* body2);
    // Lets go of both bodies; the joint then holds nothing and is never stepped.
    void DetachBodies();
    OrvoPhyBaseBody* GetLinkBody(int index) const;
    OrvoPhyMobileBody* GetBody(int index) const;

    int GetType() const { return mType; }
    unsigned int GetFlag() const { return mFlag; }
    unsigned int GetGroup() const { return mGroup; }
    int GetTag() const { return mTag; }
    const strOrvoPhyJointNode& GetBodyNode(int i) const { return mBodyNode[i]; }

    // Setup in world axes, used by the creator.
    void SetAnchor(const OrvoVec3& point);
    void SetRelativeRotation(OrvoMat3& relRot) const;

protected:
    friend class OrvoPhyWorld;

    // Rows 0-2: the two anchor points coincide.
    void SetBallRows(strOrvoJointRowData& rows, const OrvoVec3& anchor1, const OrvoVec3& anchor2) const;
    // Orientation error relative to the recorded relative rotation.
    OrvoMat3 OrientationError(const OrvoMat3& relRot) const;
    void SetFixedOrientationRows(strOrvoJointRowData& rows, int first, const OrvoMat3& relRot) const;
    OrvoVec3 ToWorld(int body, const OrvoVec3& v) const;
    OrvoVec3 ToBody(int body, const OrvoVec3& v) const;
    // The hinge-style angle about axis (in body 0 axes) of an orientation error.
    static float AxisAngle(const OrvoMat3& error, const OrvoVec3& axis);

    int mTag;
    int mType;
    unsigned int mFlag;
    unsigned int mGroup;
    strOrvoPhyJointNode mBodyNode[2];
    OrvoPhyBaseBody* mBodys[2];
    OrvoVec3 mAnchor1;
    OrvoVec3 mAnchor2;
};

class ORVO_EXPORT OrvoPhyJointSphere : public OrvoPhyJoint {
public:
    explicit OrvoPhyJointSphere(unsigned int group);
    void GetRowCount(strOrvoJointRowCount& info) override;
    void GetRows(strOrvoJointRowData& rows) override;
};

class ORVO_EXPORT OrvoPhyJointFixed : public OrvoPhyJoint {
public:
    explicit OrvoPhyJointFixed(unsigned int group);
    void SetFixed();
    void GetRowCount(strOrvoJointRowCount& info) override;
    void GetRows(strOrvoJointRowData& rows) override;

    OrvoMat3 mRelRot;
    OrvoVec3 mOffset;
};

class ORVO_EXPORT OrvoPhyJointHinge : public OrvoPhyJoint {
public:
    explicit OrvoPhyJointHinge(unsigned int group);
    void SetHingeAxis(const OrvoVec3& axis);
    void SetRelRot() { SetRelativeRotation(mRelRot); }
    float GetAxisAngle() const;
    void GetRowCount(strOrvoJointRowCount& info) override;
    void GetRows(strOrvoJointRowData& rows) override;
    void SetParam(unsigned int parameter, float value) override;

    OrvoVec3 mAxis1;
    OrvoVec3 mAxis2;
    OrvoMat3 mRelRot;
    OrvoPhyJointLimit mLimit;
};

class ORVO_EXPORT OrvoPhyJointSlide : public OrvoPhyJoint {
public:
    explicit OrvoPhyJointSlide(unsigned int group);
    void SetSlideAxis(const OrvoVec3& axis);
    float GetSlidePosition() const;
    void GetRowCount(strOrvoJointRowCount& info) override;
    void GetRows(strOrvoJointRowData& rows) override;
    void SetParam(unsigned int parameter, float value) override;

    OrvoVec3 mAxis1;
    OrvoMat3 mRelRot;
    OrvoVec3 mOffset;
    OrvoPhyJointLimit mLimit;
};

class ORVO_EXPORT OrvoPhyJointUniversal : public OrvoPhyJoint {
public:
    explicit OrvoPhyJointUniversal(unsigned int group);
    void SetUniversalAxis1(const OrvoVec3& axis);
    void SetUniversalAxis2(const OrvoVec3& axis);
    void SetUniversalRelRot();
    void CalcWorldJointAxis(OrvoVec3& a1, OrvoVec3& a2) const;
    float GetUniversalAngle1() const;
    float GetUniversalAngle2() const;
    void GetRowCount(strOrvoJointRowCount& info) override;
    void GetRows(strOrvoJointRowData& rows) override;
    void SetParam(unsigned int parameter, float value) override;

    OrvoVec3 mAxis1;
    OrvoVec3 mAxis2;
    OrvoMat3 mRelRot1;
    OrvoMat3 mRelRot2;
    OrvoPhyJointLimit mLimit1;
    OrvoPhyJointLimit mLimit2;
};

class ORVO_EXPORT OrvoPhyJointHinge2 : public OrvoPhyJoint {
public:
    explicit OrvoPhyJointHinge2(unsigned int group);
    void SetHinge2Axis1(const OrvoVec3& axis);
    void SetHinge2Axis2(const OrvoVec3& axis);
    void SetHinge2Reference();
    void CalcHinge2Axes(OrvoVec3& q, float& s, float& c) const;
    float CalcHinge2Angle() const;
    void GetRowCount(strOrvoJointRowCount& info) override;
    void GetRows(strOrvoJointRowData& rows) override;
    void SetParam(unsigned int parameter, float value) override;

    OrvoVec3 mAxis1;
    OrvoVec3 mAxis2;
    float mC0;
    float mS0;
    OrvoVec3 mV1;
    OrvoVec3 mV2;
    OrvoPhyJointLimit mLimit1;
    OrvoPhyJointLimit mLimit2;
    float mSuspensionERP;
    float mSuspensionCFM;

private:
    bool hasBothBodies() const { return mBodys[0] != nullptr && mBodys[1] != nullptr; }
    void setSuspensionBallRows(strOrvoJointRowData& rows, const OrvoVec3& n) const;
};

class ORVO_EXPORT OrvoPhyJointRotMotor : public OrvoPhyJoint {
public:
    explicit OrvoPhyJointRotMotor(unsigned int group);
    void SetRotMotorAxisData(int aid, int rid, const OrvoVec3& axis);
    void SetRotMotorMode(int mode);
    void SetEulerReference();
    void ComputeGlobalAxes(OrvoVec3 ax[3]) const;
    void ComputeEulerAngles(const OrvoVec3 ax[3]);
    void GetRowCount(strOrvoJointRowCount& info) override;
    void GetRows(strOrvoJointRowData& rows) override;
    // Parameters (axis << 12) | n set limit or motor parameter n of axis 0-2.
    void SetParam(unsigned int parameter, float value) override;

    int mNum;
    int mMode;
    int mRel[3];
    OrvoVec3 mAxis[3];
    OrvoPhyJointLimit mLimit[3];
    float mAngle[3];
    OrvoVec3 mReference1;
    OrvoVec3 mReference2;
};

// Makes every joint kind: allocated on the engine heap, registered with the world, attached
// to the bodies and set up from world-axes data. The caller owns the joint (or lets the world
// destroy its group).
class ORVO_EXPORT OrvoPhyJointCreator {
public:
    static OrvoPhyJointSphere* CreateSphere(unsigned int group, OrvoPhyBaseBody* b1, OrvoPhyBaseBody* b2,
                                            const OrvoVec3& anchor);
    static OrvoPhyJointHinge* CreateHinge(unsigned int group, OrvoPhyBaseBody* b1, OrvoPhyBaseBody* b2,
                                          const OrvoVec3& anchor, const OrvoVec3& axis);
    static OrvoPhyJointSlide* CreateSlide(unsigned int group, OrvoPhyBaseBody* b1, OrvoPhyBaseBody* b2,
                                          const OrvoVec3& axis);
    static OrvoPhyJointUniversal* CreateUniversal(unsigned int group, OrvoPhyBaseBody* b1,
                                                  OrvoPhyBaseBody* b2, const strOrvoPntAxis2Data& data);
    static OrvoPhyJointHinge2* CreateHinge2(unsigned int group, OrvoPhyBaseBody* b1, OrvoPhyBaseBody* b2,
                                            const strOrvoPntAxis2Data& data);
    static OrvoPhyJointFixed* CreateFixed(unsigned int group, OrvoPhyBaseBody* b1, OrvoPhyBaseBody* b2);
    static OrvoPhyJointRotMotor* CreateUserRotMotor(unsigned int group, OrvoPhyBaseBody* b1,
                                                    OrvoPhyBaseBody* b2, const strOrvoRotMotorData& data);
    static OrvoPhyJointRotMotor* CreateEulerRotMotor(unsigned int group, OrvoPhyBaseBody* b1,
                                                     OrvoPhyBaseBody* b2, const strOrvoRotMotorData& data);
    // This engine has no contact joint: always null.
    static OrvoPhyJoint* CreateContact(unsigned int group, OrvoPhyBaseBody* b1, OrvoPhyBaseBody* b2,
                                       const strOrvoContactData& data);
};
