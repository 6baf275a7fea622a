#pragma once

// The world of the second physics engine: simulated objects, constant joints added by the
// user, and the contact joints of the step in progress. One StepRun advances the world by
// its step size: pair tests through the standard dispatcher, one contact joint per contact
// point, islands of connected mobile objects solved and integrated, contacts discarded.
// Single-threaded and not re-entrant.

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "Common/OrvoHeap.h"
#include "Common/OrvoSingleton.h"
#include "PhysicsEx/OrvoPhyFixityObj.h"
#include "PhysicsEx/OrvoPhyJoint.h"
#include "PhysicsEx/OrvoPhyMobileObj.h"
#include "PhysicsEx/OrvoPhyStepArena.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCDProc.h"

namespace PhysicsEx {

typedef std::list<OrvoSharedPtr<OrvoPhyObject>, OrvoAllocator<OrvoSharedPtr<OrvoPhyObject>>>
    OrvoPhyObjectList;
typedef std::list<OrvoSharedPtr<OrvoPhyJoint>, OrvoAllocator<OrvoSharedPtr<OrvoPhyJoint>>> OrvoPhyJointList;
// The contact joints of a step, in the order they were made.
typedef std::vector<OrvoSharedPtr<OrvoPhyJoint>, OrvoAllocator<OrvoSharedPtr<OrvoPhyJoint>>>
    OrvoPhyJointArray;

class ORVO_EXPORT OrvoPhyWorld : public OrvoSingleton<OrvoPhyWorld> {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyWorld();
    OrvoPhyWorld(const OrvoPhyWorld& other);
    OrvoPhyWorld& operator=(const OrvoPhyWorld& other);
    ~OrvoPhyWorld();

    void AddObject(const OrvoSharedPtr<OrvoPhyObject>& object, bool noDuplicate);
    void DelObject(const OrvoSharedPtr<OrvoPhyObject>& object);
    void AddConstJoint(const OrvoSharedPtr<OrvoPhyJoint>& joint, bool noDuplicate);
    void DelConstJoint(const OrvoSharedPtr<OrvoPhyJoint>& joint);

    void SetColliderPtr(OrvoPhyStdCDProc* collider) { m_pCollider = collider; }
    void SetGravity(float gravity) { m_fGravity = gravity; }
    float GetGravity() const { return m_fGravity; }
    float GetCFM() const { return m_fCFM; }
    float GetERP() const { return m_fERP; }
    // The step of every StepRun (0.05 s unless set); a step that is not finite and positive
    // is refused.
    void SetStepSize(float h);
    float GetStepSize() const { return m_fStepSize; }

    // Advances the world by the stored step size; the argument is not used. Mobile objects
    // whose state is not finite are frozen first (OrvoPhyMobileObj::Freeze), so that they
    // never reach their neighbours.
    void StepRun(float t);

    // The most contact points one step takes (kDefaultMaxContacts unless set): when a step
    // reaches it, the rest of its pair tests are not run, and the step reports it once. So
    // many objects in one place cost a bounded step instead of one contact per pair.
    static constexpr int kDefaultMaxContacts = 16384;
    void SetMaxContactNum(int n);
    int GetMaxContactNum() const { return m_nMaxContacts; }
    // Contact points the last step took (made into contact joints or dropped).
    int GetStepContactNum() const { return m_nStepContacts; }

    const OrvoPhyObjectList& GetObjectList() const { return m_Objects; }
    const OrvoPhyJointList& GetConstJointList() const { return m_ConstJoints; }
    const OrvoPhyJointArray& GetTempJointList() const { return m_TempJoints; }
    // Contact points dropped because their depth, position or normal was not finite (all
    // steps together).
    int GetDroppedContactNum() const { return m_nDroppedContacts; }

    // The island steppers: the row solver the world uses, and the dense alternative.
    void InternalStepIsland(OrvoPhyMobileObj** objects, int nb, OrvoPhyJoint** joints, int nj, float h);
    void QuickStepper(OrvoPhyMobileObj** objects, int nb, OrvoPhyJoint** joints, int nj, float h);

    // The row-reordering seed of the solvers: process-wide, carried from call to call.
    static uint32_t GetSolverSeed();
    static void SetSolverSeed(uint32_t seed);
    // The most sweeps either solver runs, whatever it is asked for.
    static const int kMaxSolverIterations = 1000;

    static void SOR_LCP(int m, int nb, float* J, const int* jb, OrvoPhyMobileObj** objects,
                        const OrvoMat3* invI, float* lambda, float* fc, float* rhs, float* lo, float* hi,
                        const float* cfm, const int* findex, int iterations, float w);
    static void SOR_LCP_Ex(int n, const float* A, float* x, const float* b, const float* lo, const float* hi,
                           int iterations, float w, int stride);

private:
    void AddTempJoint(const OrvoSharedPtr<OrvoPhyJoint>& joint, bool noDuplicate);
    void ClearTempJoint();
    int CollideObject(OrvoPhyObject* a, OrvoPhyObject* b);
    int CollideObjMM(OrvoPhyMobileObj* a, OrvoPhyMobileObj* b);
    int CollideObjMF(OrvoPhyMobileObj* m, OrvoPhyFixityObj* f);
    int CollideBodyWithTree(const OrvoSharedPtr<OrvoPhyBaseBody>& body, const _stAABBTreeNode* node);
    // The contact joints of one dispatcher result; true when at least one was made.
    bool MakeContactJoints(const OrvoPhyStdColResData& result, OrvoPhyObject* a, OrvoPhyObject* b);
    // Freezes the listed mobile objects whose state is not finite.
    void FreezeUnsoundObjects();
    // The pair tests of a step, in list order.
    void CollideObjects();
    // A contact joint for the step: one of the world's own, linked to nothing and reused from
    // step to step.
    OrvoSharedPtr<OrvoPhyJoint> TakeContactJoint(const strOrvoPhyContact& contact);
    void ProcessIslands(float h);
    // Steps the islands ProcessIslands found (m_Islands): set up one after another, swept two at
    // a time, finished one after another.
    void StepIslands(float h);

    OrvoPhyStdCDProc* m_pCollider;
    OrvoPhyObjectList m_Objects;
    OrvoPhyJointList m_ConstJoints;
    OrvoPhyJointArray m_TempJoints;
    float m_fStepSize;
    float m_fGravity;
    float m_fCFM;
    float m_fERP;
    int m_nDroppedContacts;
    int m_nMaxContacts;
    int m_nStepContacts;
    bool m_bContactsFull;      // the step in progress has taken its most contact points
    OrvoPhyStepArena m_Arena;  // the island steppers' arrays

    // What a step reuses from the one before, so that a steady scene allocates nothing.
    struct PairEntry {
        OrvoPhyObject* object;
        uint32_t kind;  // PHY_OBJ_MOBILE, PHY_OBJ_FIXITY, or 0: takes part in no pair
        OrvoAABB box;
    };
    std::vector<PairEntry, OrvoAllocator<PairEntry>> m_Pairs;
    std::vector<int, OrvoAllocator<int>> m_SweepOrder;    // entries by the lower x of their boxes
    std::vector<int, OrvoAllocator<int>> m_LooseEntries;  // entries whose boxes are not a number on x
    std::vector<std::pair<int, int>, OrvoAllocator<std::pair<int, int>>> m_Candidates;
    OrvoPhyStdColResData m_ColResult;  // one pair's contact points
    OrvoPhyJointArray m_ContactPool;   // contact joints; the first m_nPoolUsed are in the step
    size_t m_nPoolUsed;
    // The islands of a step: their objects and joints, one island after another.
    struct IslandRange {
        int firstObject, objectNum, firstJoint, jointNum;
    };
    std::vector<IslandRange, OrvoAllocator<IslandRange>> m_Islands;
    std::vector<OrvoPhyMobileObj*, OrvoAllocator<OrvoPhyMobileObj*>> m_IslandObjs;
    std::vector<OrvoPhyJoint*, OrvoAllocator<OrvoPhyJoint*>> m_IslandJoints;
    std::vector<OrvoPhyObject*, OrvoAllocator<OrvoPhyObject*>> m_IslandStack;
};

// Array fillers of the solver; a null array or a negative count is reported.
ORVO_EXPORT void SetZeroF(float* a, int n);
ORVO_EXPORT void SetValueF(float* a, int n, float value);
ORVO_EXPORT void SetValueI(int* i, int n, int value);
ORVO_EXPORT void SetZeroV(OrvoVec3* v, int n);

}  // namespace PhysicsEx
