/*
 * Checks the kernel's linked list and the pools built on it. A CLinkList owns no storage: it takes
 * nodes from the CLinkNodePool it is attached to and gives them back on removal, and a handle is
 * the node's index in that pool. Free nodes queue up, so the one freed last is reused last.
 * TCPoolList keeps a caller's objects on a free and a used list made of such nodes, and
 * TCPoolObjectManager adds hooks and a handle stored in each object. Misuse ends in a fatal error,
 * which the fixture turns into FatalCaught.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/LinkList.h"
#include "common/PoolList.h"
#include "engine/kernel/kernel/KernelFixture.h"

using kerneltest::FatalCaught;

namespace {

class LinkList : public kerneltest::KernelTest {
protected:
    // The pool must exist before the list is attached, as a list without one cannot take a node.
    void SetUp() override {
        KernelCreateLinkNodePool();
        m_list.Attach(GetLinkNodePool());
    }
    void TearDown() override { m_list.Clear(); }

    // Walks with the list's own cursor and so moves it; a test that checks the cursor must do so
    // before calling this.
    std::vector<int*> Elements() {
        std::vector<int*> out;
        for (CLinkNode* node = m_list.First(); node != nullptr; node = m_list.Next())
            out.push_back(static_cast<int*>(node->GetValue()));
        return out;
    }

    // Only the addresses matter: the list stores pointers, and eight distinct ones tell the
    // elements apart.
    int m_values[8] = {};
    CLinkList m_list;
};

TEST_F(LinkList, FreedNodesComeBackLastAndTheLastNodeIsFatal) {
    CLinkNodePool* pool = GetLinkNodePool();
    ASSERT_EQ(pool->GetNodeCount(), 102400u);
    unsigned first = 0, second = 0;
    m_list.PushBack(&m_values[0], &first);
    m_list.PushBack(&m_values[1], &second);
    // The flag picks the neighbour that removal moves to: true for the one before, false for the
    // one after.
    m_list.EraseAt(first, false);
    unsigned third = 0;
    m_list.PushBack(&m_values[2], &third);
    EXPECT_NE(third, first);  // another free node is used before the one just given back
    // The peak is the highest number in use at one time. Three nodes were taken, but one had gone
    // back before the third, so it stays at 2.
    EXPECT_EQ(pool->GetPeak(), 2u);

    // Starts the count from nothing, so that exactly 102400 pushes fit and the next one is the
    // first too many.
    m_list.Clear();
    for (unsigned i = 0; i < 102400; ++i) m_list.PushBack(&m_values[0]);
    EXPECT_EQ(pool->GetUsedCount(), 102400u);
    EXPECT_THROW(m_list.PushBack(&m_values[0]), FatalCaught);
    EXPECT_TRUE(m_reports.Contains("Fatal Error [ File:"));
}

// A pool of five nodes, so that the order of reuse goes round the pool more than once: every take
// hands out the node that has been free longest.
TEST_F(LinkList, APoolHandsOutItsFreeNodesInTheOrderTheyWereFreedRoundAndRound) {
    CLinkNode nodes[5];
    CLinkNodePool pool;
    ASSERT_TRUE(pool.Register(nodes, 5));
    CLinkList list;
    list.Attach(&pool);
    std::vector<unsigned> handles;
    // Notes each handle in order of taking. The value stored depends on how many handles are
    // noted, so clearing the vector starts again at m_values[0].
    auto take = [&] {
        unsigned handle = 0;
        list.PushBack(&m_values[handles.size() % 8], &handle);
        handles.push_back(handle);
        return handle;
    };
    for (int i = 0; i < 3; ++i) take();
    EXPECT_EQ(handles, (std::vector<unsigned>{0, 1, 2}));
    list.EraseAt(1, false);
    list.EraseAt(0, false);
    // Nodes 3 and 4 have been free since the start and 1 and 0 joined behind them, so the four
    // takes give 3, 4, 1, 0.
    for (int i = 0; i < 4; ++i) take();
    EXPECT_EQ(handles, (std::vector<unsigned>{0, 1, 2, 3, 4, 1, 0}));
    EXPECT_EQ(pool.GetUsedCount(), 5u);
    EXPECT_EQ(pool.GetPeak(), 5u);
    EXPECT_THROW(take(), FatalCaught);
    // Given back in the list's order (2, 3, 4, 1, 0), they come back in that order.
    list.Clear();
    handles.clear();
    for (int i = 0; i < 5; ++i) take();
    EXPECT_EQ(handles, (std::vector<unsigned>{2, 3, 4, 1, 0}));
    // Node 4 was the third one taken in this round, so it holds the third value.
    EXPECT_EQ(list.GetValue(4), &m_values[2]);
    // A node given back twice is a misuse.
    CLinkNode* node = pool.GetNode(handles[0]);
    // Erase has already returned the node to the pool, which makes the FreeNode below the second
    // return.
    list.Erase(node, false);
    EXPECT_THROW(pool.FreeNode(node), FatalCaught);
    list.Clear();
    // The refused second return has not upset the count.
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

// Erase returns the neighbour on the side asked for, or null if there is none, while the cursor
// falls back to the other side when it must. Only an emptied list leaves the cursor null.
TEST_F(LinkList, RemovalMovesTheCursorToANeighbour) {
    CLinkNode* only = m_list.PushBack(&m_values[0]);
    EXPECT_EQ(m_list.Erase(only, false), nullptr);
    EXPECT_TRUE(m_list.IsEmpty());
    EXPECT_EQ(m_list.GetCursor(), nullptr);

    CLinkNode* head = m_list.PushBack(&m_values[0]);
    CLinkNode* middle = m_list.PushBack(&m_values[1]);
    CLinkNode* tail = m_list.PushBack(&m_values[2]);
    ASSERT_EQ(m_list.First(), head);
    EXPECT_EQ(m_list.Erase(head, true), nullptr);  // nothing before the head
    EXPECT_EQ(m_list.GetCursor(), middle);         // but the cursor goes to the new head
    m_list.Next();
    ASSERT_EQ(m_list.GetCursor(), tail);
    EXPECT_EQ(m_list.Erase(tail, false), nullptr);
    EXPECT_EQ(m_list.GetCursor(), middle);

    // A walker that removes what it visits continues with the neighbour the removal returns.
    m_list.Clear();
    for (int& value : m_values) m_list.PushBack(&value);
    CLinkNode* node = m_list.First();
    while (node != nullptr) {
        // The distance from the start of the array gives back the element's index.
        const bool odd = (static_cast<int*>(node->GetValue()) - m_values) % 2 != 0;
        // Mixing the two calls works because Erase also moves the cursor to the node it returns,
        // so a later Next() goes on from there. Erasing the tail, index 7, returns null and ends
        // the loop.
        node = odd ? m_list.Erase(node, false) : m_list.Next();
    }
    EXPECT_EQ(Elements(), (std::vector<int*>{&m_values[0], &m_values[2], &m_values[4], &m_values[6]}));
}

// Starting from 0, 2, the calls put 1 after the first, 3 after the second and 4 before the first,
// which gives 4, 0, 1, 2, 3.
TEST_F(LinkList, InsertPlacesBeforeOrAfterAPosition) {
    CLinkNode* a = m_list.PushBack(&m_values[0]);
    CLinkNode* c = m_list.PushBack(&m_values[2]);
    m_list.Insert(&m_values[1], a, false);
    m_list.Insert(&m_values[3], c, false);
    m_list.Insert(&m_values[4], a, true);
    EXPECT_EQ(Elements(),
              (std::vector<int*>{&m_values[4], &m_values[0], &m_values[1], &m_values[2], &m_values[3]}));
    // Positions count from 0 at the head, and one past the end gives null.
    EXPECT_EQ(m_list.GetAt(3), &m_values[2]);
    EXPECT_EQ(m_list.GetAt(5), nullptr);
    EXPECT_EQ(m_list.PopFront(), &m_values[4]);
    EXPECT_EQ(m_list.PopBack(), &m_values[3]);
}

TEST_F(LinkList, HandlesAreCheckedQuietlyOrFatally) {
    // Node indexes run from 0 to 102399, so 102400 is the first that names no node.
    EXPECT_FALSE(m_list.IsValidHandle(102400));  // empty list: quiet
    EXPECT_EQ(m_list.GetValue(102400), nullptr);

    unsigned handle = 0;
    m_list.PushBack(&m_values[0], &handle);
    EXPECT_TRUE(m_list.IsValidHandle(handle));
    EXPECT_EQ(m_list.GetValue(handle), &m_values[0]);
    EXPECT_FALSE(m_list.IsValidHandle(102400));
    // Once the list holds something, reading through a bad handle is fatal, while asking whether
    // it is valid stays quiet.
    EXPECT_THROW(m_list.GetValue(102400), FatalCaught);

    CLinkList other;
    other.Attach(GetLinkNodePool());
    unsigned foreign = 0;
    // Both lists share a pool, so this handle names a real node in use. It is refused because the
    // node belongs to the other list.
    other.PushBack(&m_values[1], &foreign);
    EXPECT_FALSE(m_list.IsValidHandle(foreign));
    EXPECT_THROW(m_list.EraseAt(foreign, false), FatalCaught);

    CLinkList unattached;
    EXPECT_THROW(unattached.PushBack(&m_values[0]), FatalCaught);
    EXPECT_THROW(m_list.PushBack(nullptr), FatalCaught);
}

// Counts the hook calls, so that a test can tell that freeing an object reached it.
struct Pooled : CBasePoolObject {
    bool OnPoolCreate() override { return true; }
    void OnPoolDestroy() override { ++destroyed; }
    void OnPoolFree() override { ++freed; }
    int destroyed = 0;
    int freed = 0;
};

TEST_F(LinkList, PoolListTakesInOrderAndGivesBackToTheEnd) {
    int objects[4] = {};
    TCPoolList<int> pool(GetLinkNodePool());
    ASSERT_TRUE(pool.Register(objects, 4));
    EXPECT_THROW(pool.Register(objects, 4), FatalCaught);  // its lists hold objects

    unsigned a = 0, b = 0;
    // The count argument of Acquire is the number of objects wanted beyond the first: 0 takes one,
    // 2 takes three.
    CLinkNode* first = pool.Acquire(&a);
    pool.Acquire(&b);
    EXPECT_EQ(first->GetValue(), &objects[0]);
    EXPECT_EQ(pool.Acquire(nullptr, 2), nullptr);  // three asked, two free: nothing taken
    EXPECT_EQ(pool.GetFreeList()->GetCount(), 2u);

    pool.Release(a);  // objects[0] goes to the end of the free list
    unsigned c = 0;
    EXPECT_EQ(pool.Acquire(&c)->GetValue(), &objects[2]);

    // With a position and "before", several objects end up in reverse order in front of it.
    unsigned d = 0;
    // The used list now holds objects 1 and 2, so the head is the node of objects[1].
    CLinkNode* before = pool.GetUsedList()->GetHead();
    // Takes two objects from the free list, 3 and then 0. Object 3 goes in front of 1, then 0 in
    // front of 3, giving 0, 3, 1, 2.
    pool.Acquire(&d, 1, before, true);
    std::vector<void*> used;
    for (CLinkNode* node = pool.GetUsedList()->First(); node != nullptr; node = pool.GetUsedList()->Next())
        used.push_back(node->GetValue());
    EXPECT_EQ(used, (std::vector<void*>{&objects[0], &objects[3], &objects[1], &objects[2]}));
    pool.Detach();
}

TEST_F(LinkList, PoolObjectsCarryTheirHandleAndMisuseIsFatal) {
    Pooled stranger;
    {
        TCPoolObjectManager<Pooled> manager;
        EXPECT_EQ(manager.Apply(), nullptr);  // not initialised
        ASSERT_TRUE(manager.Init(GetLinkNodePool(), 2));
        EXPECT_FALSE(manager.Init(GetLinkNodePool(), 2));
        Pooled* one = manager.Apply();
        Pooled* two = manager.Apply();
        EXPECT_NE(one->GetPoolHandle(), ORVO_INVALID_INDEX_VALUE);
        EXPECT_EQ(manager.Find(two->GetPoolHandle()), two);
        EXPECT_THROW(manager.Apply(), FatalCaught);
        EXPECT_TRUE(manager.Free(one));
        EXPECT_EQ(one->freed, 1);
        // A freed object loses its handle, so a stale copy of the pointer no longer leads to a
        // valid one.
        EXPECT_EQ(one->GetPoolHandle(), ORVO_INVALID_INDEX_VALUE);
        EXPECT_THROW(manager.Free(&stranger), FatalCaught);
        EXPECT_FALSE(manager.FreeByHandle(ORVO_INVALID_INDEX_VALUE));
    }
    EXPECT_EQ(GetLinkNodePool()->GetUsedCount(), 0u);
}

}  // namespace
