/*
 * Groups bodies into spaces that decide which pairs reach CollideProc. The simple space tries
 * every pair, while the quad tree files constant bodies by their extent in x and z and looks up a
 * block for each body of another space. A body's parent pointer and the space's list must change
 * together, and in the tree so must its block pointer and the body counts up to the root. Spaces
 * refer to bodies without owning them; the tree does own its blocks, through one buffer.
 */
#include "Physics/OrvoPhySpace.h"

#include "Common/OrvoAssert.h"
#include "Physics/OrvoPhyBody.h"
#include "Physics/OrvoPhyWorld.h"

OrvoPhySpace::OrvoPhySpace(OrvoPhyWorld* world) : mWorld(world), mType(TYPE_BASE) {
    // A null world is reported, yet construction goes on and the space is simply not registered.
    if (!mWorld) ORVO_REPORT("mWorld", "World Can't Be NULL!\n");
    if (mWorld) mWorld->AddSpace(this);
    cleanBase();
}

OrvoPhySpace::~OrvoPhySpace() {
    // Bodies outlive the space, so their parent pointers are cleared here. The world is called
    // only while it is still the current singleton; otherwise its pointer is compared but never
    // followed.
    cleanBase();
    // The collision pass must never reach a destroyed space.
    if (mWorld && OrvoPhyWorld::GetSingletonPtr() == mWorld) mWorld->RemoveSpace(this);
}

bool OrvoPhySpace::eraseEntry(OrvoPhyBaseBody* body) {
    for (size_t i = 0; i < mBodyList.size(); ++i) {
        if (mBodyList[i] == body) {
            mBodyList.erase(mBodyList.begin() + long(i));
            return true;
        }
    }
    return false;
}

int OrvoPhySpace::add(OrvoPhyBaseBody* body) {
    if (body->GetParentSpace() == this) return 0;
    // Must come before SetParentSpace, because remove refuses a body whose parent is not that
    // space.
    if (OrvoPhySpace* former = body->GetParentSpace()) former->remove(body);
    body->SetParentSpace(this);
    mBodyList.push_back(body);
    return 1;
}

// Returns 0 when removed, -1 when the body belongs elsewhere and 1 when it names this space but is
// not in the list, in which case its parent stays set.
int OrvoPhySpace::remove(OrvoPhyBaseBody* body) {
    if (body->GetParentSpace() != this) return -1;
    if (!eraseEntry(body)) return 1;
    body->SetParentSpace(nullptr);
    return 0;
}

void OrvoPhySpace::cleanBase() {
    for (OrvoPhyBaseBody* body : mBodyList)
        if (body->GetParentSpace() == this) body->SetParentSpace(nullptr);
    mBodyList.clear();
}

void OrvoPhySpace::clean() {
    cleanBase();
}

void OrvoPhySpace::step_run(float) {}

OrvoPhySimpleSpace::OrvoPhySimpleSpace(OrvoPhyWorld* world) : OrvoPhySpace(world) {
    mType = TYPE_SIMPLE;
}

void OrvoPhySimpleSpace::collide_i() {
    const size_t n = mBodyList.size();
    // Starting j at i + 1 visits each pair once and never pairs a body with itself: 4 bodies make
    // 6 calls.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) mBodyList[i]->CollideProc(mBodyList[j]);
}

void OrvoPhySimpleSpace::collide_o(OrvoPhySpace* other) {
    const OrvoStdVector<OrvoPhyBaseBody*>& theirs = other->GetBodyList();
    for (OrvoPhyBaseBody* a : mBodyList)
        for (OrvoPhyBaseBody* b : theirs) a->CollideProc(b);
}

void OrvoPhySimpleSpace::step_run(float dt) {
    for (OrvoPhyBaseBody* body : mBodyList) body->StepRun(dt);
}

// ---------------------------------------------------------------- quad tree

OrvoQuadBlock::OrvoQuadBlock() : mMinX(0), mMaxX(0), mMinZ(0), mMaxZ(0), mParent(nullptr), mBodyCount(0) {
    for (OrvoQuadBlock*& child : mChildren) child = nullptr;
}

OrvoQuadBlock::~OrvoQuadBlock() {}

// Here e holds half sizes. The area is split in x and z only, and the recursion stops at depth 0,
// leaving a leaf without children.
void OrvoQuadBlock::Create(const OrvoVec3& c, const OrvoVec3& e, OrvoQuadBlock* parent, int depth,
                           OrvoQuadBlockBuffer* buffer) {
    mMinX = c.x - e.x;
    mMaxX = c.x + e.x;
    mMinZ = c.z - e.z;
    mMaxZ = c.z + e.z;
    mParent = parent;
    if (depth <= 0) return;
    const OrvoVec3 half(e.x * 0.5f, e.y, e.z * 0.5f);
    for (int i = 0; i < 4; ++i) {
        mChildren[i] = buffer->Take();
        if (!mChildren[i]) {
            ORVO_REPORT("mChildren[i]", "Buffer Overflow!\n");
            continue;
        }
        // Bit 0 of i picks the side in x, bit 1 the side in z. With centre 0 and e = 8 in both,
        // half is 4, so child 0 is centred at (-4, -4) and child 3 at (4, 4).
        const OrvoVec3 cc(mMinX + half.x + float(i % 2) * e.x, c.y, mMinZ + half.z + float(i / 2) * e.z);
        mChildren[i]->Create(cc, half, this, depth - 1, buffer);
    }
}

// Height is ignored and touching the border counts as inside.
bool OrvoQuadBlock::Inside(const OrvoAABB& box) const {
    return box.GetMax().x <= mMaxX && box.GetMin().x >= mMinX && box.GetMax().z <= mMaxZ &&
           box.GetMin().z >= mMinZ;
}

// Descends to the smallest block that holds the whole box. A box crossing a dividing line fits no
// child and stays at this level; one that fits two children by touching their common border goes
// to the lower index.
OrvoQuadBlock* OrvoQuadBlock::GetBlockChild(const OrvoAABB& box) {
    if (!mChildren[0] && !mChildren[1] && !mChildren[2] && !mChildren[3]) return this;
    for (int i = 0; i < 4; ++i) {
        if (!mChildren[i]) {
            ORVO_REPORT("mChildren[i]", "Null Point!\n");
            continue;
        }
        if (mChildren[i]->Inside(box)) return mChildren[i]->GetBlockChild(box);
    }
    return this;
}

OrvoQuadBlock* OrvoQuadBlock::FindBlock(OrvoQuadBlock* start, const OrvoAABB& box) {
    OrvoQuadBlock* block = start;
    while (!block->Inside(box)) {
        // A box that reaches beyond the whole tree, such as an infinite one, ends up in the root,
        // so the result is never null.
        if (!block->mParent) return block;
        block = block->mParent;
    }
    return block->GetBlockChild(box);
}

void OrvoQuadBlock::AddBlockBody(OrvoPhyBaseBody* body) {
    if (body->GetQuadBlock() == this) return;
    if (OrvoQuadBlock* former = body->GetQuadBlock()) former->RemoveBlockBody(body);
    mBodyList.push_back(body);
    body->SetQuadBlock(this);
    // mBodyCount covers the block and everything below it, hence the walk up to the root;
    // RemoveBlockBody undoes it the same way.
    for (OrvoQuadBlock* b = this; b; b = b->mParent) ++b->mBodyCount;
}

void OrvoQuadBlock::RemoveBlockBody(OrvoPhyBaseBody* body) {
    if (body->GetQuadBlock() != this) return;
    for (size_t i = 0; i < mBodyList.size(); ++i) {
        if (mBodyList[i] != body) continue;
        mBodyList.erase(mBodyList.begin() + long(i));
        for (OrvoQuadBlock* b = this; b; b = b->mParent) --b->mBodyCount;
        body->SetQuadBlock(nullptr);
        return;
    }
}

OrvoQuadBlockBuffer::OrvoQuadBlockBuffer(int capacity)
    : mBlocks(new OrvoQuadBlock[capacity > 0 ? capacity : 1]),
      mCapacity(capacity > 0 ? capacity : 1),
      mUsed(0) {}

OrvoQuadBlockBuffer::~OrvoQuadBlockBuffer() {
    delete[] mBlocks;
}

// Blocks are handed out in order and not taken back singly. The array never grows, so the pointers
// stay valid until the buffer is destroyed.
OrvoQuadBlock* OrvoQuadBlockBuffer::Take() {
    return mUsed < mCapacity ? &mBlocks[mUsed++] : nullptr;
}

namespace {

// Sums the levels 1, 4, 16 and so on: depth 2 needs 21 blocks.
int blockCount(int depth) {
    int total = 0, level = 1;
    for (int i = 0; i <= depth; ++i) {
        total += level;
        level *= 4;
    }
    return total;
}

}  // namespace

OrvoPhyQuadTreeSpace::OrvoPhyQuadTreeSpace(OrvoPhyWorld* world, const OrvoVec3& centre,
                                           const OrvoVec3& extents, int depth)
    : OrvoPhySpace(world), mRoot(nullptr), mBlockBuffer(nullptr) {
    mType = TYPE_QUADTREE;
    // Depths past 10 would need millions of blocks; deeper trees are cut there.
    if (depth < 0) depth = 0;
    if (depth > 10) depth = 10;
    // The count matches what Create takes for this depth, including the root, so depth must be
    // clamped first.
    mBlockBuffer = new OrvoQuadBlockBuffer(blockCount(depth));
    mRoot = mBlockBuffer->Take();
    mRoot->Create(centre, extents, nullptr, depth, mBlockBuffer);
}

OrvoPhyQuadTreeSpace::~OrvoPhyQuadTreeSpace() {
    // Bodies must not keep pointers into the blocks about to go.
    clean();
    delete mBlockBuffer;
}

// Accepts constant bodies only. Returns 0 both for a newly added body and for one already here,
// unlike the base class, which returns 1 for a new one.
int OrvoPhyQuadTreeSpace::add(OrvoPhyBaseBody* body) {
    if (!body->IsConstant()) return -1;
    if (body->GetParentSpace() == this) return 0;
    if (OrvoPhySpace* former = body->GetParentSpace()) former->remove(body);
    body->SetParentSpace(this);
    // The block is chosen from the box the body has at this moment, so its AABB must be current
    // before the call.
    OrvoQuadBlock::FindBlock(mRoot, body->GetAABB())->AddBlockBody(body);
    mBodyList.push_back(body);
    return 0;
}

int OrvoPhyQuadTreeSpace::remove(OrvoPhyBaseBody* body) {
    if (!body->IsConstant() || body->GetParentSpace() != this) return -1;
    // Checked before anything is changed, so a refused body keeps its block and parent.
    bool listed = false;
    for (OrvoPhyBaseBody* b : mBodyList) listed = listed || b == body;
    if (!listed) return -1;
    if (OrvoQuadBlock* block = body->GetQuadBlock()) block->RemoveBlockBody(body);
    body->SetQuadBlock(nullptr);
    body->SetParentSpace(nullptr);
    eraseEntry(body);
    return 0;
}

void OrvoPhyQuadTreeSpace::clean() {
    for (OrvoPhyBaseBody* body : mBodyList) {
        if (body->GetParentSpace() != this) continue;
        // This edits the block's own list, not the mBodyList being iterated, so the loop stays
        // valid.
        if (OrvoQuadBlock* block = body->GetQuadBlock()) block->RemoveBlockBody(body);
        body->SetQuadBlock(nullptr);
        body->SetParentSpace(nullptr);
    }
    mBodyList.clear();
}

// Bodies here are all constant, and pairs among them are not tested.
void OrvoPhyQuadTreeSpace::collide_i() {}

void OrvoPhyQuadTreeSpace::collide_o(OrvoPhySpace* other) {
    // Another tree holds constant bodies only, so two trees have no pairs to test.
    if (other->GetType() == TYPE_QUADTREE) return;
    for (OrvoPhyBaseBody* b : other->GetBodyList()) {
        OrvoQuadBlock* block = OrvoQuadBlock::FindBlock(mRoot, b->GetAABB());
        for (OrvoPhyBaseBody* a : block->mBodyList) b->CollideProc(a);
    }
}
