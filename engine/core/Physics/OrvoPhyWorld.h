#pragma once

#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoList.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Physics/OrvoPhyStackArena.h"

class OrvoPhyBaseBody;
class OrvoPhyMobileBody;
class OrvoPhyJoint;
class OrvoPhySpace;

// The world of rigid bodies: every body, joint and space, the collision pass over the spaces
// and the island step. Bodies, joints and spaces reach it through the singleton, so it is made
// before the first of them and destroyed after the last.
class ORVO_EXPORT OrvoPhyWorld : public OrvoSingleton<OrvoPhyWorld> {
public:
    ORVO_HEAP_OPERATORS

    OrvoPhyWorld();
    virtual ~OrvoPhyWorld();
    OrvoPhyWorld(const OrvoPhyWorld&) = delete;
    OrvoPhyWorld& operator=(const OrvoPhyWorld&) = delete;

    void AddBody(OrvoPhyBaseBody* body);
    void RemoveBody(OrvoPhyBaseBody* body);
    void AddJoint(OrvoPhyJoint* joint);
    void RemoveJoint(OrvoPhyJoint* joint);
    // Destroys every joint of the group.
    void RemoveGroupJoint(unsigned int group);
    void AddSpace(OrvoPhySpace* space);
    // A destroyed space leaves the collision pass.
    void RemoveSpace(OrvoPhySpace* space);

    // Pairs inside each space, then across each pair of spaces in creation order.
    void CollideProc();
    // One step: the islands, then the one-step joints (group 1) are destroyed.
    void StepRun(float dt);
    void ProcessIslands(float dt);
    // Damping, world inertia, gravity, the joints' rows solved together, then integration.
    void InternalStepIsland(OrvoPhyMobileBody** bodies, int nb, OrvoPhyJoint** joints, int nj, float dt);

    float GetGravity() const { return mGravity; }
    void SetGravity(float g) { mGravity = g; }
    float GetCFM() const { return mCFM; }
    float GetERP() const { return mERP; }
    float GetStepSize() const { return mStepSize; }
    int GetBodyCount() const { return mBodyList.GetCount(); }
    int GetJointCount() const { return mJointList.GetCount(); }
    const OrvoListRoot<OrvoPhyBaseBody>& GetBodyList() const { return mBodyList; }
    const OrvoListRoot<OrvoPhyJoint>& GetJointList() const { return mJointList; }
    const OrvoStdVector<OrvoPhySpace*>& GetSpaces() const { return mSpaces; }
    // Scratch memory of the steps, given back at the end of every island and every step.
    const OrvoPhyStackArena& GetStepArena() const { return mArena; }

private:
    struct IslandStep;
    // The stages of one island step, in the order they run.
    static void DampAndNumberBodies(IslandStep& s);
    static void TurnInertiaToWorld(IslandStep& s);
    void ApplyGravity(IslandStep& s) const;
    static void CountJointRows(IslandStep& s);
    static void AssignRowOffsets(IslandStep& s);
    bool AllocateRows(IslandStep& s);
    void FillJointRows(IslandStep& s) const;
    static void ScaleRowsByInverseMass(IslandStep& s);
    static void AssembleSystemMatrix(IslandStep& s);
    static void BuildRightHandSide(IslandStep& s);
    static void AccumulateConstraintForces(IslandStep& s);
    static void IntegrateVelocities(IslandStep& s);
    static void IntegratePositions(IslandStep& s);
    static void ClearAccumulators(IslandStep& s);

    OrvoStdVector<OrvoPhySpace*> mSpaces;
    OrvoListRoot<OrvoPhyBaseBody> mBodyList;
    OrvoListRoot<OrvoPhyJoint> mJointList;
    float mGravity;
    float mStepSize;
    float mCFM;
    float mERP;
    OrvoPhyStackArena mArena;
};

// Dense helpers of the island step over rows of six floats.
ORVO_EXPORT void SetZeroF(float* a, int n);
ORVO_EXPORT void SetValueF(float* a, int n, float v);
ORVO_EXPORT void SetValueI(int* a, int n, int v);
ORVO_EXPORT void Multiply0_px1(const float* A, const float* B, float* C, int p);
ORVO_EXPORT void MultiplyAdd0_px1(float* C, const float* A, const float* B, int p);
ORVO_EXPORT void Multiply2_pxr(int skip, float* C, const float* A, const float* B, int p, int r);
ORVO_EXPORT void MultiplyAdd2_pxr(int skip, float* C, const float* A, const float* B, int p, int r);
ORVO_EXPORT void MultiplyAdd1_qx1(int q, float* C, const float* A, const float* B);
