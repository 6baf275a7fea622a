#include "Physics/OrvoPhyGeomDispatch.h"

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhyCapsule.h"
#include "Physics/OrvoPhyFault.h"
#include "Physics/OrvoPhyHorizRound.h"
#include "Physics/OrvoPhyPlane.h"
#include "Physics/OrvoPhySeg.h"
#include "Physics/OrvoPhySphere.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "Physics/OrvoPhyWheel.h"

namespace {

// Kind codes 0 to 9 have columns; any other code is answered as kind 0.
const uint32_t kKinds = 10;
const uint32_t kFirstOwner = ORVO_PHYGEOM_SPHERE;
const uint32_t kLastOwner = ORVO_PHYGEOM_TRILISTMESH;
const uint32_t kOwners = kLastOwner - kFirstOwner + 1;

enum Query { QUERY_TEST, QUERY_SEPARATE, QUERY_CONTACT, QUERIES };

// What each owner kind answers for each kind of other shape, one character per other kind:
//   k  the pair's kernels (registered below)
//   .  false or 0, without a word
//   n  "Not Support Now!"    N  "Not Support Now!\n"    u  "UnSupport Geom Type!\n"
// clang-format off
const char* const kAnswers[QUERIES][kOwners] = {
    // other:  none, sphere, box, capsule, plane, segment, wheel, horizontal round,
    //         triangle list, map
    {   // overlap test
        "ukkkkkuukn",  // sphere
        "ukkkkkuukn",  // box
        "ukkkkkuukn",  // capsule
        "ukkk.kuuuu",  // plane
        "ukkkknuukn",  // segment
        "NNNNNNNNkN",  // wheel
        "uuuuuuukku",  // horizontal round
        ".kkknkkknn",  // triangle list
    },
    {   // separation query
        "ukkkknuuuu",
        "ukkkknuuuu",
        "ukkkknuuuu",
        "ukkk.nuuuu",
        "unnnnnuuuu",
        "..........",
        "..........",
        "..........",
    },
    {   // contact query
        ".kkkkk..kn",
        ".kkkkk..kn",
        ".kkkkk..kn",
        "ukkk.kuuuu",
        ".kkkku..ku",
        "NNNNNNNNkN",
        "uuuuuuukku",
        ".kkkNkkkNN",
    },
};
// clang-format on

// Report names of the owner kinds' two methods.
const char* const kTestMethod[kOwners] = {
    "OrvoPhySphere::TestCollide",     "OrvoPhyBox::TestCollide",        "OrvoPhyCapsule::TestCollide",
    "OrvoPhyPlane::TestCollide",      "OrvoPhySegment::TestCollide",    "OrvoPhyWheel::TestCollide",
    "OrvoPhyHorizRound::TestCollide", "OrvoPhyTriListMesh::TestCollide"};
const char* const kCalcMethod[kOwners] = {
    "OrvoPhySphere::CalcCollide",     "OrvoPhyBox::CalcCollide",        "OrvoPhyCapsule::CalcCollide",
    "OrvoPhyPlane::CalcCollide",      "OrvoPhySegment::CalcCollide",    "OrvoPhyWheel::CalcCollide",
    "OrvoPhyHorizRound::CalcCollide", "OrvoPhyTriListMesh::CalcCollide"};

// How an owner kind treats the separation record: spheres, boxes and capsules mark which of
// the two may move before they look at the pair; a plane never moves itself, so it looks at
// the pair first and then lets only the other shape move; the rest write nothing.
enum SeparateRule { SEPARATE_FLAGS_FIRST, SEPARATE_OWNER_STAYS, SEPARATE_NONE };
const SeparateRule kSeparateRule[kOwners] = {SEPARATE_FLAGS_FIRST, SEPARATE_FLAGS_FIRST, SEPARATE_FLAGS_FIRST,
                                             SEPARATE_OWNER_STAYS, SEPARATE_NONE,        SEPARATE_NONE,
                                             SEPARATE_NONE,        SEPARATE_NONE};

// The triangle list hands its kernels any capacity; every other kind answers 0 for a capacity
// below 1 before it looks at the pair (the pair kernels write their first record unasked).
bool ChecksCapacity(uint32_t ownerKind) {
    return ownerKind != ORVO_PHYGEOM_TRILISTMESH;
}

// Which kind of shape holds each kind of world data, and how to reach it.
template <class Data>
struct ShapeOf;

#define ORVO_PHY_SHAPE_OF(DataType, Shape, Kind, Getter)           \
    template <>                                                    \
    struct ShapeOf<DataType> {                                     \
        static constexpr uint32_t kind = Kind;                     \
        static const DataType& Data(const OrvoPhyBaseGeom* geom) { \
            return static_cast<const Shape*>(geom)->Getter();      \
        }                                                          \
    };

ORVO_PHY_SHAPE_OF(OrvoSphereColData, OrvoPhySphere, ORVO_PHYGEOM_SPHERE, GetColData)
ORVO_PHY_SHAPE_OF(OrvoBoxColData, OrvoPhyBox, ORVO_PHYGEOM_BOX, GetColData)
ORVO_PHY_SHAPE_OF(OrvoCapsuleColData, OrvoPhyCapsule, ORVO_PHYGEOM_CAPSULE, GetColData)
ORVO_PHY_SHAPE_OF(OrvoPlaneColData, OrvoPhyPlane, ORVO_PHYGEOM_PLANE, GetColData)
ORVO_PHY_SHAPE_OF(OrvoSegColData, OrvoPhySegment, ORVO_PHYGEOM_SEGMENT, GetColData)
ORVO_PHY_SHAPE_OF(OrvoWheelColData, OrvoPhyWheel, ORVO_PHYGEOM_WHEEL, GetColData)
ORVO_PHY_SHAPE_OF(OrvoHorizRoundColData, OrvoPhyHorizRound, ORVO_PHYGEOM_HORIZROUND, GetColData)
ORVO_PHY_SHAPE_OF(OrvoTriListData, OrvoPhyTriListMesh, ORVO_PHYGEOM_TRILISTMESH, GetTriListData)

#undef ORVO_PHY_SHAPE_OF

typedef bool (*TestFn)(const OrvoPhyBaseGeom* a, const OrvoPhyBaseGeom* b);
typedef bool (*SeparateFn)(const OrvoPhyBaseGeom* a, const OrvoPhyBaseGeom* b, int flags, float* depth,
                           OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB);
typedef int (*ContactFn)(const OrvoPhyBaseGeom* a, const OrvoPhyBaseGeom* b, int maxContacts,
                         OrvoContactGeom* contacts);

// A kernel over two kinds of world data, called with two shapes; the kinds come from the
// kernel's own parameter types.
template <auto Kernel>
struct PairKernel;

template <class A, class B, bool (*Kernel)(const A&, const B&)>
struct PairKernel<Kernel> {
    static constexpr uint32_t first = ShapeOf<A>::kind, second = ShapeOf<B>::kind;
    static bool Run(const OrvoPhyBaseGeom* a, const OrvoPhyBaseGeom* b) {
        return Kernel(ShapeOf<A>::Data(a), ShapeOf<B>::Data(b));
    }
};

template <class A, class B, bool (*Kernel)(const A&, const B&, int, float*, OrvoVec3*, OrvoVec3*, OrvoVec3*)>
struct PairKernel<Kernel> {
    static constexpr uint32_t first = ShapeOf<A>::kind, second = ShapeOf<B>::kind;
    static bool Run(const OrvoPhyBaseGeom* a, const OrvoPhyBaseGeom* b, int flags, float* depth,
                    OrvoVec3* pos, OrvoVec3* normalA, OrvoVec3* normalB) {
        return Kernel(ShapeOf<A>::Data(a), ShapeOf<B>::Data(b), flags, depth, pos, normalA, normalB);
    }
};

template <class A, class B, int (*Kernel)(const A&, const B&, int, OrvoContactGeom*)>
struct PairKernel<Kernel> {
    static constexpr uint32_t first = ShapeOf<A>::kind, second = ShapeOf<B>::kind;
    static int Run(const OrvoPhyBaseGeom* a, const OrvoPhyBaseGeom* b, int maxContacts,
                   OrvoContactGeom* contacts) {
        return Kernel(ShapeOf<A>::Data(a), ShapeOf<B>::Data(b), maxContacts, contacts);
    }
};

// The kernels of one kind pair, in their own argument order.
struct PairKernels {
    uint32_t first;
    uint32_t second;
    TestFn test;
    SeparateFn separate;
    ContactFn contact;
};

template <auto Test, auto Contact>
constexpr PairKernels Pair() {
    static_assert(PairKernel<Test>::first == PairKernel<Contact>::first &&
                      PairKernel<Test>::second == PairKernel<Contact>::second,
                  "a pair's kernels take the same kinds in the same order");
    return {PairKernel<Test>::first, PairKernel<Test>::second, &PairKernel<Test>::Run, nullptr,
            &PairKernel<Contact>::Run};
}

template <auto Test, auto Separate, auto Contact>
constexpr PairKernels Pair() {
    static_assert(PairKernel<Test>::first == PairKernel<Separate>::first &&
                      PairKernel<Test>::second == PairKernel<Separate>::second,
                  "a pair's kernels take the same kinds in the same order");
    PairKernels pair = Pair<Test, Contact>();
    pair.separate = &PairKernel<Separate>::Run;
    return pair;
}

#define K(name) &OrvoCollideUtil::name

// Every kind pair with kernels, once.
const PairKernels kPairs[] = {
    Pair<K(TestSphereSphereCol), K(SphereSphereCollide), K(CollideSphereSphere)>(),
    Pair<K(TestSphereBoxCol), K(SphereBoxCollide), K(CollideSphereBox)>(),
    Pair<K(TestSphereCapCol), K(SphereCapCollide), K(CollideSphereCap)>(),
    Pair<K(TestSpherePlaneCol), K(SpherePlaneCollide), K(CollideSpherePlane)>(),
    Pair<K(TestSphereSegCol), K(CollideSphereSeg)>(),
    Pair<K(TestBoxBoxCol), K(BoxBoxCollide), K(BoxBoxColEx)>(),
    Pair<K(TestCapBoxCol), K(CapBoxCollide), K(CollideCapBox)>(),
    Pair<K(TestBoxPlaneCol), K(BoxPlaneCollide), K(CollideBoxPlane)>(),
    Pair<K(TestBoxSegCol), K(CollideBoxSeg)>(),
    Pair<K(TestCapCapCol), K(CapCapCollide), K(CollideCapCap)>(),
    Pair<K(TestCapPlaneCol), K(CapPlaneCollide), K(CollideCapPlane)>(),
    Pair<K(TestCapSegCol), K(CollideCapSeg)>(),
    Pair<K(TestPlaneSegCol), K(CollidePlaneSeg)>(),
    Pair<K(TestHorizRoundHorizRoundCol), K(CollideHorizRoundHorizRound)>(),
    Pair<K(TestTriListSphereCollide), K(CollideTriListSphere)>(),
    Pair<K(TestTriListBoxCollide), K(CollideTriListBox)>(),
    Pair<K(TestTriListCapCollide), K(CollideTriListCap)>(),
    Pair<K(TestTriListSegCollide), K(CollideTriListSeg)>(),
    Pair<K(TestTriListWheelCollide), K(CollideTriListWheel)>(),
    Pair<K(TestTriListHorizRoundCollide), K(CollideTriListHorizRound)>(),
};

#undef K

// One directed pair: the pair's kernels, and whether they take the other shape first.
struct Cell {
    TestFn test;
    SeparateFn separate;
    ContactFn contact;
    bool swapped;
};

class PairTable {
public:
    PairTable() : m_cells() {
        for (const PairKernels& p : kPairs) {
            m_cells[p.first][p.second] = {p.test, p.separate, p.contact, false};
            if (p.first != p.second) m_cells[p.second][p.first] = {p.test, p.separate, p.contact, true};
        }
        for (uint32_t owner = kFirstOwner; owner <= kLastOwner; ++owner) {
            for (uint32_t other = 0; other < kKinds; ++other) {
                const Cell& c = m_cells[owner][other];
                const bool has[QUERIES] = {c.test != nullptr, c.separate != nullptr, c.contact != nullptr};
                for (int q = 0; q < QUERIES; ++q)
                    if (has[q] != (Answer(q, owner, other) == 'k'))
                        ORVO_REPORT("kAnswers[q][owner][other] == 'k'", "Pair Table Error!\n");
            }
        }
    }

    static uint32_t Column(uint32_t kind) { return kind < kKinds ? kind : uint32_t(ORVO_PHYGEOM_NONE); }
    const Cell& At(uint32_t owner, uint32_t other) const { return m_cells[owner][Column(other)]; }
    static char Answer(int query, uint32_t owner, uint32_t other) {
        return kAnswers[query][owner - kFirstOwner][Column(other)];
    }

private:
    Cell m_cells[kKinds][kKinds];
};

const PairTable& Table() {
    static const PairTable table;
    return table;
}

bool IsOwnerKind(uint32_t kind) {
    return kind >= kFirstOwner && kind <= kLastOwner;
}

// The owner kind's answer to a pair without kernels (a pair of bodies meets it every step, so
// it is shown once per body).
void Refuse(int query, uint32_t owner, uint32_t other) {
    const char* method = (query == QUERY_TEST ? kTestMethod : kCalcMethod)[owner - kFirstOwner];
    switch (PairTable::Answer(query, owner, other)) {
        case 'n':
            OrvoPhyFaultScope::Report("0", "Not Support Now!", __FILE__, method, __LINE__);
            break;
        case 'N':
            OrvoPhyFaultScope::Report("0", "Not Support Now!\n", __FILE__, method, __LINE__);
            break;
        case 'u':
            OrvoPhyFaultScope::Report("0", "UnSupport Geom Type!\n", __FILE__, method, __LINE__);
            break;
        default:
            break;
    }
}

}  // namespace

bool OrvoPhyGeomDispatch::Test(const OrvoPhyBaseGeom* owner, const OrvoPhyBaseGeom* other) {
    const uint32_t kind = owner->GetType();
    if (!IsOwnerKind(kind)) return false;
    const Cell& cell = Table().At(kind, other->GetType());
    if (cell.test == nullptr) {
        Refuse(QUERY_TEST, kind, other->GetType());
        return false;
    }
    return cell.swapped ? cell.test(other, owner) : cell.test(owner, other);
}

bool OrvoPhyGeomDispatch::Separate(const OrvoPhyBaseGeom* owner, const OrvoPhyBaseGeom* other,
                                   strOrvoSeparateData* result) {
    const uint32_t kind = owner->GetType();
    if (!IsOwnerKind(kind)) return false;
    const SeparateRule rule = kSeparateRule[kind - kFirstOwner];
    if (rule == SEPARATE_FLAGS_FIRST) {
        result->flag = (owner->IsFasten() ? 0 : 1) | (other->IsFasten() ? 0 : 2);
        if (result->flag == 0) return false;
    }
    const Cell& cell = Table().At(kind, other->GetType());
    if (cell.separate == nullptr) {
        Refuse(QUERY_SEPARATE, kind, other->GetType());
        return false;
    }
    if (rule == SEPARATE_OWNER_STAYS) {
        if (other->IsFasten()) return false;
        result->flag = 2;
    }
    // push1 is the owner's direction: a kernel that takes the other shape first gets the two
    // movable bits and the two directions the other way round.
    if (cell.swapped) {
        const int flags = ((result->flag & 1) << 1) | ((result->flag & 2) >> 1);
        return cell.separate(other, owner, flags, &result->depth, &result->pos, &result->push2,
                             &result->push1);
    }
    return cell.separate(owner, other, result->flag, &result->depth, &result->pos, &result->push1,
                         &result->push2);
}

int OrvoPhyGeomDispatch::Contact(OrvoPhyBaseGeom* owner, const OrvoPhyBaseGeom* other, int maxContacts,
                                 OrvoContactGeom* contacts) {
    const uint32_t kind = owner->GetType();
    if (!IsOwnerKind(kind)) return 0;
    if (ChecksCapacity(kind) && maxContacts < 1) return 0;
    const Cell& cell = Table().At(kind, other->GetType());
    if (cell.contact == nullptr) {
        Refuse(QUERY_CONTACT, kind, other->GetType());
        return 0;
    }
    const int n = cell.swapped ? cell.contact(other, owner, maxContacts, contacts)
                               : cell.contact(owner, other, maxContacts, contacts);
    return owner->FinishContacts(other, n, contacts, cell.swapped);
}
