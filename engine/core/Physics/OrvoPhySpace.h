#pragma once

#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoStdContainers.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoVector.h"

class OrvoPhyBaseBody;
class OrvoPhyWorld;

// A broad phase: decides which pairs of bodies are handed to the bodies' own collision
// routine. Every space registers with the world, whose collision pass asks each space for
// its inner pairs and each pair of spaces for the pairs across them.
class ORVO_EXPORT OrvoPhySpace {
public:
    ORVO_HEAP_OPERATORS

    enum { TYPE_BASE = 0, TYPE_SIMPLE = 1, TYPE_QUADTREE = 2 };

    explicit OrvoPhySpace(OrvoPhyWorld* world);
    virtual ~OrvoPhySpace();
    OrvoPhySpace(const OrvoPhySpace&) = delete;
    OrvoPhySpace& operator=(const OrvoPhySpace&) = delete;

    // 0 when the body is already here, else 1 (a body in another space moves).
    virtual int add(OrvoPhyBaseBody* body);
    // -1 when the body is not in this space, 1 when it claims it but is not listed, else 0.
    virtual int remove(OrvoPhyBaseBody* body);
    virtual void clean();
    virtual void collide_o(OrvoPhySpace* other) = 0;
    virtual void collide_i() = 0;
    virtual void step_run(float dt);

    const OrvoStdVector<OrvoPhyBaseBody*>& GetBodyList() const { return mBodyList; }
    unsigned int GetType() const { return mType; }
    OrvoPhyWorld* GetWorld() const { return mWorld; }
    // Called by a world that goes away first.
    void ForgetWorld() { mWorld = nullptr; }

protected:
    void cleanBase();
    bool eraseEntry(OrvoPhyBaseBody* body);

    OrvoStdVector<OrvoPhyBaseBody*> mBodyList;
    OrvoPhyWorld* mWorld;
    unsigned int mType;
};

// Tests every pair.
class ORVO_EXPORT OrvoPhySimpleSpace : public OrvoPhySpace {
public:
    explicit OrvoPhySimpleSpace(OrvoPhyWorld* world);
    void collide_i() override;
    void collide_o(OrvoPhySpace* other) override;
    void step_run(float dt) override;
};

class OrvoQuadBlockBuffer;

// One block of a quad tree over the X-Z plane (Y is not divided).
class ORVO_EXPORT OrvoQuadBlock {
public:
    ORVO_HEAP_OPERATORS

    OrvoQuadBlock();
    virtual ~OrvoQuadBlock();

    void Create(const OrvoVec3& centre, const OrvoVec3& extents, OrvoQuadBlock* parent, int depth,
                OrvoQuadBlockBuffer* buffer);
    bool Inside(const OrvoAABB& box) const;
    OrvoQuadBlock* GetBlockChild(const OrvoAABB& box);
    static OrvoQuadBlock* FindBlock(OrvoQuadBlock* start, const OrvoAABB& box);
    void AddBlockBody(OrvoPhyBaseBody* body);
    void RemoveBlockBody(OrvoPhyBaseBody* body);

    float mMinX, mMaxX, mMinZ, mMaxZ;
    OrvoQuadBlock* mParent;
    OrvoQuadBlock* mChildren[4];
    OrvoStdVector<OrvoPhyBaseBody*> mBodyList;
    int mBodyCount;
};

// Owns every block of one tree; blocks are handed out in order and never returned singly.
class ORVO_EXPORT OrvoQuadBlockBuffer {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoQuadBlockBuffer(int capacity);
    virtual ~OrvoQuadBlockBuffer();
    OrvoQuadBlockBuffer(const OrvoQuadBlockBuffer&) = delete;
    OrvoQuadBlockBuffer& operator=(const OrvoQuadBlockBuffer&) = delete;

    OrvoQuadBlock* Take();
    int GetCapacity() const { return mCapacity; }
    int GetUsed() const { return mUsed; }

private:
    OrvoQuadBlock* mBlocks;
    int mCapacity;
    int mUsed;
};

// Holds only constant bodies, registered in the deepest block that contains them; a body of
// another space is tested against the bodies of the block that contains it.
class ORVO_EXPORT OrvoPhyQuadTreeSpace : public OrvoPhySpace {
public:
    OrvoPhyQuadTreeSpace(OrvoPhyWorld* world, const OrvoVec3& centre, const OrvoVec3& extents, int depth);
    ~OrvoPhyQuadTreeSpace() override;

    // -1 for a body that is not constant, else 0.
    int add(OrvoPhyBaseBody* body) override;
    int remove(OrvoPhyBaseBody* body) override;
    void clean() override;
    void collide_i() override;
    void collide_o(OrvoPhySpace* other) override;

    OrvoQuadBlock* GetRoot() const { return mRoot; }

private:
    OrvoQuadBlock* mRoot;
    OrvoQuadBlockBuffer* mBlockBuffer;
};
