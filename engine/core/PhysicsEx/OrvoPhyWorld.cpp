/*
 * Runs one physics step over the object list. StepRun freezes objects whose state is not finite,
 * finds the pairs whose boxes overlap, turns their contact points into temporary joints, groups
 * mobile objects connected by joints into islands, has these stepped and then drops the temporary
 * joints. Contact joints come from a pool reused from step to step, and one collision result
 * buffer serves all pairs, so its content must be used before the next test. The joint node lists
 * of the objects carry the contacts from the collision half to the island search. Tags mark what
 * that search has already taken.
 */
#include "PhysicsEx/OrvoPhyWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/OrvoPhyStepReport.h"

namespace PhysicsEx {

namespace {

template <class List, class T>
void AddTo(List& list, const OrvoSharedPtr<T>& item, bool noDuplicate) {
    // Items are compared by address, not by content. Without the flag there is no search, which
    // suits the contact joints added one by one in a step.
    if (noDuplicate)
        for (const OrvoSharedPtr<T>& e : list)
            if (e.Get() == item.Get()) return;
    list.push_back(item);
}

template <class List, class T>
void DelFrom(List& list, const OrvoSharedPtr<T>& item) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Get() == item.Get()) {
            // Only the first match goes, so an item added twice needs two calls. The return must
            // follow at once because erase invalidates the iterator.
            list.erase(it);
            return;
        }
}

bool Finite(const OrvoVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// OrvoPhyBaseColFunc::TestAABBImm, inline for the pair loop: disjoint on an axis when one box
// ends before the other begins; touching counts as overlap.
inline bool Overlap(const OrvoAABB& a, const OrvoAABB& b) {
    const OrvoVec3 &amin = a.GetMin(), &amax = a.GetMax(), &bmin = b.GetMin(), &bmax = b.GetMax();
    // Each axis is a negated "apart" test, so a NaN bound makes the comparison false and the boxes
    // count as overlapping there. CollideObjects relies on this for its loose entries.
    return !(amax.x < bmin.x || amin.x > bmax.x) && !(amax.y < bmin.y || amin.y > bmax.y) &&
           !(amax.z < bmin.z || amin.z > bmax.z);
}

// A frozen object whose pose is not finite has no place to be met at.
bool TakesPart(const OrvoPhyObject* o) {
    if (o == nullptr) return false;
    if (o->GetType() != PHY_OBJ_MOBILE) return true;
    const OrvoPhyMobileObj* m = static_cast<const OrvoPhyMobileObj*>(o);
    // A frozen mobile object with a finite pose still collides.
    return !m->IsFrozen() || m->HasFinitePose();
}

}  // namespace

OrvoPhyWorld::OrvoPhyWorld()
    : m_pCollider(nullptr),
      m_fStepSize(0.05f),
      m_fGravity(0.5f),
      m_fCFM(0.00001f),
      m_fERP(0.2f),
      m_nDroppedContacts(0),
      m_nMaxContacts(kDefaultMaxContacts),
      m_nStepContacts(0),
      m_bContactsFull(false),
      m_ColResult(4, 0),
      m_nPoolUsed(0) {}

// The lists hold handles, so both worlds refer to the same objects and joints. The contact pool is
// not copied, and the counters start at zero to match an empty pool.
OrvoPhyWorld::OrvoPhyWorld(const OrvoPhyWorld& other)
    : OrvoSingleton<OrvoPhyWorld>(other),
      m_pCollider(other.m_pCollider),
      m_Objects(other.m_Objects),
      m_ConstJoints(other.m_ConstJoints),
      m_TempJoints(other.m_TempJoints),
      m_fStepSize(other.m_fStepSize),
      m_fGravity(other.m_fGravity),
      m_fCFM(other.m_fCFM),
      m_fERP(other.m_fERP),
      m_nDroppedContacts(0),
      m_nMaxContacts(other.m_nMaxContacts),
      m_nStepContacts(0),
      m_bContactsFull(false),
      m_ColResult(4, 0),
      m_nPoolUsed(0) {}

OrvoPhyWorld& OrvoPhyWorld::operator=(const OrvoPhyWorld& other) {
    if (this == &other) return *this;
    // Pool, counters and result buffer remain those of this world.
    m_pCollider = other.m_pCollider;
    m_Objects = other.m_Objects;
    m_ConstJoints = other.m_ConstJoints;
    m_TempJoints = other.m_TempJoints;
    m_fStepSize = other.m_fStepSize;
    m_fGravity = other.m_fGravity;
    m_fCFM = other.m_fCFM;
    m_fERP = other.m_fERP;
    m_nMaxContacts = other.m_nMaxContacts;
    return *this;
}

OrvoPhyWorld::~OrvoPhyWorld() {
    // Joints go before objects, so that unlinking finds the objects this world holds still alive.
    ClearTempJoint();
    m_ContactPool.clear();
    m_ConstJoints.clear();
    m_Objects.clear();
}

void OrvoPhyWorld::AddObject(const OrvoSharedPtr<OrvoPhyObject>& object, bool noDuplicate) {
    AddTo(m_Objects, object, noDuplicate);
}
void OrvoPhyWorld::DelObject(const OrvoSharedPtr<OrvoPhyObject>& object) {
    DelFrom(m_Objects, object);
}
void OrvoPhyWorld::AddConstJoint(const OrvoSharedPtr<OrvoPhyJoint>& joint, bool noDuplicate) {
    AddTo(m_ConstJoints, joint, noDuplicate);
}
void OrvoPhyWorld::DelConstJoint(const OrvoSharedPtr<OrvoPhyJoint>& joint) {
    DelFrom(m_ConstJoints, joint);
}
void OrvoPhyWorld::AddTempJoint(const OrvoSharedPtr<OrvoPhyJoint>& joint, bool noDuplicate) {
    AddTo(m_TempJoints, joint, noDuplicate);
}
void OrvoPhyWorld::ClearTempJoint() {
    // This must come before the loop: the list holds a second handle to each contact joint, and
    // only without it does a count above 1 mean an outside holder.
    m_TempJoints.clear();
    // The step's contact joints leave their objects, as they would when destroyed; one that
    // somebody else still holds stays linked and leaves the pool to that holder.
    for (size_t i = 0; i < m_nPoolUsed; ++i) {
        OrvoSharedPtr<OrvoPhyJoint>& joint = m_ContactPool[i];
        if (joint.UseCount() > 1)
            joint.SetNull();
        else
            joint->UnlinkObject();
    }
    m_nPoolUsed = 0;
}

OrvoSharedPtr<OrvoPhyJoint> OrvoPhyWorld::TakeContactJoint(const strOrvoPhyContact& contact) {
    // The pool grows before the reference is taken, since push_back may move the slots. It keeps
    // the size of the busiest step, and slots below m_nPoolUsed belong to the current one.
    if (m_nPoolUsed == m_ContactPool.size()) m_ContactPool.push_back(OrvoSharedPtr<OrvoPhyJoint>());
    OrvoSharedPtr<OrvoPhyJoint>& slot = m_ContactPool[m_nPoolUsed++];
    if (slot.IsNull())
        slot.Bind(new OrvoPhyJointContact(&contact));
    else
        static_cast<OrvoPhyJointContact*>(slot.Get())->Reset(contact);
    return slot;
}

void OrvoPhyWorld::SetStepSize(float h) {
    // A refused value leaves the earlier step size in force.
    if (!std::isfinite(h) || !(h > 0.0f)) {
        ORVO_REPORT("h>0.0f", "OrvoPhyWorld::SetStepSize: Step Size Is Not Finite And Positive!\n");
        return;
    }
    m_fStepSize = h;
}

void OrvoPhyWorld::SetMaxContactNum(int n) {
    if (n <= 0) {
        ORVO_REPORT("n>0", "OrvoPhyWorld::SetMaxContactNum: The most contacts of a step must be positive!\n");
        return;
    }
    m_nMaxContacts = n;
}

// Has to run before the pair search, because TakesPart judges a mobile object by whether it is
// frozen.
void OrvoPhyWorld::FreezeUnsoundObjects() {
    for (const OrvoSharedPtr<OrvoPhyObject>& o : m_Objects)
        if (!o.IsNull() && o->GetType() == PHY_OBJ_MOBILE)
            static_cast<OrvoPhyMobileObj*>(o.Get())->FreezeIfNotFinite();
}

// The step length is the one set by SetStepSize, not the argument. ClearTempJoint must follow
// ProcessIslands, whose islands hold plain pointers to the joints; it also drops joints added
// through AddTempJoint, which therefore last for one step.
void OrvoPhyWorld::StepRun(float) {
    OrvoPhyBeginStepReports();
    m_nStepContacts = 0;
    m_bContactsFull = false;
    FreezeUnsoundObjects();
    CollideObjects();
    if (m_bContactsFull)
        ORVO_PHY_STEP_REPORT(
            "contacts<=max",
            "OrvoPhyWorld::StepRun: The step reached its most contact points; the rest of its "
            "pairs are not tested!\n");
    ProcessIslands(m_fStepSize);
    ClearTempJoint();
    OrvoPhyEndStepReports();
}

void OrvoPhyWorld::CollideObjects() {
    // The kinds and boxes are read once (nothing moves during the pair tests), the pairs whose
    // boxes may overlap are found by sweeping the boxes along x, and those that do are tested in
    // list order, as CollideObject on every pair would: the same calls in the same order.
    m_Pairs.clear();
    for (const OrvoSharedPtr<OrvoPhyObject>& o : m_Objects) {
        OrvoPhyObject* p = o.Get();
        const uint32_t type = p ? p->GetType() : 0;
        const bool known = type == PHY_OBJ_MOBILE || type == PHY_OBJ_FIXITY;
        // Null and excluded objects keep an entry of kind 0, so an index here is also the index in
        // m_Objects and sorting by index restores list order.
        PairEntry e = {p, known && TakesPart(p) ? type : 0u, OrvoAABB()};
        if (e.kind != 0) e.box = *p->GetAABB();
        m_Pairs.push_back(e);
    }
    if (m_pCollider == nullptr) return;
    const int n = int(m_Pairs.size());
    m_SweepOrder.clear();
    m_LooseEntries.clear();
    for (int i = 0; i < n; ++i) {
        const PairEntry& e = m_Pairs[size_t(i)];
        if (e.kind == 0) continue;
        // A box that is not a number on x has no place in the sweep: it is tried with every entry.
        if (std::isnan(e.box.GetMin().x) || std::isnan(e.box.GetMax().x))
            m_LooseEntries.push_back(i);
        else
            m_SweepOrder.push_back(i);
    }
    const PairEntry* entries = m_Pairs.data();
    // NaN must stay out of this sort, since it would break the strict ordering std::sort needs.
    // Equal starts fall back to the index, which makes the order definite.
    std::sort(m_SweepOrder.begin(), m_SweepOrder.end(), [entries](int a, int b) {
        const float xa = entries[a].box.GetMin().x, xb = entries[b].box.GetMin().x;
        return xa < xb || (xa == xb && a < b);
    });
    m_Candidates.clear();
    // Two fixed objects never form a pair. The smaller index goes first, so 5 and 2 are stored as
    // (2, 5).
    auto consider = [this, entries](int i, int j) {
        const PairEntry &a = entries[i], &b = entries[j];
        if (a.kind != PHY_OBJ_MOBILE && b.kind != PHY_OBJ_MOBILE) return;
        if (!Overlap(a.box, b.box)) return;
        m_Candidates.push_back(i < j ? std::make_pair(i, j) : std::make_pair(j, i));
    };
    const size_t sweep = m_SweepOrder.size();
    for (size_t p = 0; p < sweep; ++p) {
        const int a = m_SweepOrder[p];
        const float reach = entries[a].box.GetMax().x;
        // Starts are ascending, so the first box beginning past reach ends the search. For x
        // ranges [0,2], [1,3] and [2.5,4], the first meets only the second, and the second meets
        // the third. The <= keeps touching boxes, as Overlap does.
        for (size_t q = p + 1; q < sweep && entries[m_SweepOrder[q]].box.GetMin().x <= reach; ++q)
            consider(a, m_SweepOrder[q]);
    }
    for (const int l : m_LooseEntries)
        for (int j = 0; j < n; ++j) {
            if (j == l || entries[j].kind == 0) continue;
            const bool loose = std::isnan(entries[j].box.GetMin().x) || std::isnan(entries[j].box.GetMax().x);
            // An ordinary partner is taken whatever its index, as the sweep never saw this entry.
            // Two loose ones would meet twice: with 2 and 5, only the pass for 2 adds the pair.
            if (!loose || j > l) consider(l, j);
        }
    // Restores list order, which decides the order of the joints and, once the contact limit is
    // reached, which pairs go untested.
    std::sort(m_Candidates.begin(), m_Candidates.end());
    for (const std::pair<int, int>& c : m_Candidates) {
        if (m_bContactsFull) break;
        CollideObject(entries[c.first].object, entries[c.second].object);
    }
}

int OrvoPhyWorld::CollideObject(OrvoPhyObject* a, OrvoPhyObject* b) {
    // TakesPart also rejects null, so it has to precede the GetType calls.
    if (!TakesPart(a) || !TakesPart(b)) return 0;
    const bool ma = a->GetType() == PHY_OBJ_MOBILE, mb = b->GetType() == PHY_OBJ_MOBILE;
    // Only the engine's two kinds are known here; anything else takes part in nothing.
    const bool fa = a->GetType() == PHY_OBJ_FIXITY, fb = b->GetType() == PHY_OBJ_FIXITY;
    if (ma && mb) return CollideObjMM(static_cast<OrvoPhyMobileObj*>(a), static_cast<OrvoPhyMobileObj*>(b));
    if (ma && fb) return CollideObjMF(static_cast<OrvoPhyMobileObj*>(a), static_cast<OrvoPhyFixityObj*>(b));
    // The arguments are swapped so that the mobile object comes first, and with it its geometry in
    // CollideDetect and its side in LinkObject.
    if (mb && fa) return CollideObjMF(static_cast<OrvoPhyMobileObj*>(b), static_cast<OrvoPhyFixityObj*>(a));
    return 0;
}

// Makes one joint for each usable point of the result. The surface values are the same for all of
// them; only the geometry part changes in the loop.
bool OrvoPhyWorld::MakeContactJoints(const OrvoPhyStdColResData& result, OrvoPhyObject* a, OrvoPhyObject* b) {
    strOrvoPhyContact c = {};
    c.mode = ModeBounce | ModeSoftCfm;
    c.mu = std::numeric_limits<float>::infinity();
    c.mu2 = 0.0f;
    c.bounce = 0.1f;
    c.bounceVel = 0.1f;
    c.softErp = 0.0f;
    c.softCfm = 0.01f;
    c.fdir1.Set(0, 0, 0);
    bool made = false;
    for (int i = 0; i < result.GetCGeomNum(); ++i) {
        // The flag rises only when a point is turned away. With a limit of 3 and 2 points used, a
        // result of 5 yields one joint and then stops; reaching exactly 3 would not set it.
        if (m_nStepContacts >= m_nMaxContacts) {
            m_bContactsFull = true;
            break;
        }
        // Counted before the finite test, so dropped points use up the limit too.
        ++m_nStepContacts;
        c.geom = *result.GetCGeomData(i);
        if (!std::isfinite(c.geom.depth) || !Finite(c.geom.normal) || !Finite(c.geom.pos)) {
            ++m_nDroppedContacts;
            ORVO_PHY_STEP_REPORT(
                "finite contact",
                "OrvoPhyWorld: Contact with a depth, position or normal that is not finite is dropped!\n");
            continue;
        }
        OrvoSharedPtr<OrvoPhyJoint> joint = TakeContactJoint(c);
        if (joint.IsNull()) continue;
        // Linking puts the joint on the node lists that ProcessIslands walks. Adding it to the
        // temporary list is needed as well, because that is where its tag gets cleared before the
        // search.
        joint->LinkObject(a, b);
        AddTempJoint(joint, false);
        made = true;
    }
    return made;
}

int OrvoPhyWorld::CollideObjMM(OrvoPhyMobileObj* a, OrvoPhyMobileObj* b) {
    if (m_pCollider == nullptr) return 0;
    if (!OrvoPhyBaseColFunc::TestAABBImm(a->GetAABB(), b->GetAABB())) return 0;
    int result = 0;
    for (const OrvoSharedPtr<OrvoPhyBaseBody>& ba : a->Bodies())
        for (const OrvoSharedPtr<OrvoPhyBaseBody>& bb : b->Bodies()) {
            if (m_bContactsFull) return result;
            if (ba.IsNull() || bb.IsNull() || ba->GetGeom() == nullptr || bb->GetGeom() == nullptr) continue;
            OrvoPhyStdColResData& data = m_ColResult;
            // The buffer still holds the previous pair's points, so it is emptied before each
            // test.
            data.Reset();
            // A nonzero return is not enough, since -1 stands for a pair without a collider; there
            // must be points as well. The method then returns 1 even if every point is dropped as
            // not finite.
            if (m_pCollider->CollideDetect(ba->GetGeom(), bb->GetGeom(), &data) != 0 &&
                data.GetCGeomNum() > 0) {
                result = 1;
                MakeContactJoints(data, a, b);
            }
        }
    return result;
}

int OrvoPhyWorld::CollideObjMF(OrvoPhyMobileObj* m, OrvoPhyFixityObj* f) {
    if (m_pCollider == nullptr) return 0;
    if (!OrvoPhyBaseColFunc::TestAABBImm(m->GetAABB(), f->GetAABB())) return 0;
    int result = 0;
    // A fixed object with a tree is searched through it, body by body, instead of testing each
    // body against every fixed one.
    if (f->GetAABBTreeRoot() != nullptr) {
        for (const OrvoSharedPtr<OrvoPhyBaseBody>& b : m->Bodies())
            if (!b.IsNull() && b->GetGeom() && CollideBodyWithTree(b, f->GetAABBTreeRoot()) != 0) result = 1;
        return result;
    }
    for (const OrvoSharedPtr<OrvoPhyBaseBody>& bm : m->Bodies())
        for (const OrvoSharedPtr<OrvoPhyBaseBody>& bf : f->Bodies()) {
            if (m_bContactsFull) return result;
            if (bm.IsNull() || bf.IsNull() || bm->GetGeom() == nullptr || bf->GetGeom() == nullptr) continue;
            OrvoPhyStdColResData& data = m_ColResult;
            data.Reset();
            if (m_pCollider->CollideDetect(bm->GetGeom(), bf->GetGeom(), &data) != 0 &&
                data.GetCGeomNum() > 0) {
                result = 1;
                MakeContactJoints(data, m, f);
            }
        }
    return result;
}

// Descends from a node whose own box the caller has already tested. A node holding a body is a
// leaf; any other passes the search on to those children whose boxes meet the body's box.
int OrvoPhyWorld::CollideBodyWithTree(const OrvoSharedPtr<OrvoPhyBaseBody>& body,
                                      const _stAABBTreeNode* node) {
    if (node == nullptr || m_bContactsFull) return 0;
    if (!node->body.IsNull()) {
        if (node->body->GetGeom() == nullptr) return 0;
        OrvoPhyStdColResData& data = m_ColResult;
        data.Reset();
        // A pair without a collider (-1) is no contact here either.
        if (m_pCollider->CollideDetect(body->GetGeom(), node->body->GetGeom(), &data) != 1) return 0;
        if (data.GetCGeomNum() <= 0)
            ORVO_PHY_STEP_REPORT("coldata.GetCGeomNum()>0",
                                 "OrvoPhyWorld::CollideBodyWithTree: Collision Data Error!\n");
        // The mobile object is found through the body's parent, which must therefore be set. The
        // other side is null, so the island search has no object to follow there.
        MakeContactJoints(data, body->GetParent(), nullptr);
        return 1;
    }
    const OrvoAABB* box = body->GetGeom()->GetAABB();
    bool r = false;
    if (node->left && OrvoPhyBaseColFunc::TestAABBImm(box, &node->left->aabb))
        r = CollideBodyWithTree(body, node->left) != 0;
    if (node->right && OrvoPhyBaseColFunc::TestAABBImm(box, &node->right->aabb))
        return (CollideBodyWithTree(body, node->right) != 0 || r) ? 1 : 0;
    return r ? 1 : 0;
}

// Groups mobile objects by a depth-first walk over joints. Tag 0 means not yet taken; everything
// that is not mobile starts at 1 and so never joins or bridges islands. If A is jointed to B, and
// both B and C rest on a fixed F, the islands are {A, B} and {C}.
void OrvoPhyWorld::ProcessIslands(float h) {
    if (m_Objects.empty()) return;
    for (const OrvoSharedPtr<OrvoPhyObject>& o : m_Objects)
        if (!o.IsNull()) o->SetTag(o->GetType() == PHY_OBJ_MOBILE ? 0 : 1);
    for (const OrvoSharedPtr<OrvoPhyJoint>& j : m_ConstJoints)
        if (!j.IsNull()) j->SetTag(0);
    for (const OrvoSharedPtr<OrvoPhyJoint>& j : m_TempJoints)
        if (!j.IsNull()) j->SetTag(0);

    // Every island is found before any is stepped: stepping an island changes nothing the search
    // reads (the joint lists, and tags it leaves at 1), and the islands share no object or joint,
    // so each is stepped as it would be alone.
    m_Islands.clear();
    m_IslandObjs.clear();
    m_IslandJoints.clear();
    for (const OrvoSharedPtr<OrvoPhyObject>& root : m_Objects) {
        if (root.IsNull() || root->GetTag() != 0) continue;
        root->SetTag(1);
        // An island is a start and a count in two shared arrays, which works because each is
        // finished before the next begins. After one of 3 objects and 2 joints, the next starts at
        // 3 and 2.
        IslandRange island = {int(m_IslandObjs.size()), 0, int(m_IslandJoints.size()), 0};
        m_IslandObjs.push_back(static_cast<OrvoPhyMobileObj*>(root.Get()));
        m_IslandStack.clear();
        OrvoPhyObject* current = root.Get();
        for (;;) {
            for (strOrvoPhyJointNode* node = current->GetJointNodeHead(); node != nullptr;
                 node = node->next) {
                OrvoPhyJoint* joint = node->joint;
                // A joint between two mobile objects can be met from both lists; the tag lets it
                // in once.
                if (joint == nullptr || joint->GetTag() != 0) continue;
                joint->SetTag(1);
                m_IslandJoints.push_back(joint);
                OrvoPhyObject* other = node->object;
                if (other != nullptr && other->GetTag() == 0 && other->GetType() == PHY_OBJ_MOBILE) {
                    // Tagged when pushed, not when popped, so that an object reached through two
                    // joints is stacked only once.
                    other->SetTag(1);
                    m_IslandStack.push_back(other);
                }
            }
            if (m_IslandStack.empty()) break;
            current = m_IslandStack.back();
            m_IslandStack.pop_back();
            m_IslandObjs.push_back(static_cast<OrvoPhyMobileObj*>(current));
        }
        island.objectNum = int(m_IslandObjs.size()) - island.firstObject;
        island.jointNum = int(m_IslandJoints.size()) - island.firstJoint;
        m_Islands.push_back(island);
    }
    StepIslands(h);
    for (OrvoPhyMobileObj* o : m_IslandObjs) o->SetTag(1);
}

// ---------------------------------------------------------------------------------------

void SetZeroF(float* a, int n) {
    // Here and in the next three functions a null array is reported even for a count of 0, and
    // nothing is written; a count of 0 with a valid array does nothing.
    if (a == nullptr || n < 0) {
        ORVO_REPORT("a && n>=0", "Parameter Error!");
        return;
    }
    std::fill_n(a, n, 0.0f);
}

void SetValueF(float* a, int n, float value) {
    if (a == nullptr || n < 0) {
        ORVO_REPORT("a && n>=0", "Parameter Error!");
        return;
    }
    std::fill_n(a, n, value);
}

void SetValueI(int* i, int n, int value) {
    if (i == nullptr || n < 0) {
        ORVO_REPORT("i && n>=0", "Parameter Error!");
        return;
    }
    std::fill_n(i, n, value);
}

void SetZeroV(OrvoVec3* v, int n) {
    if (v == nullptr || n < 0) {
        ORVO_REPORT("v && n>=0", "Parameter Error!");
        return;
    }
    for (int k = 0; k < n; ++k) v[k].Set(0.0f, 0.0f, 0.0f);
}

}  // namespace PhysicsEx
