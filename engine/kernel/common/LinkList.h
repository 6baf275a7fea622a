#pragma once

// The kernel's containers: one preallocated pool of list nodes and the list built on it.
//
// A node's handle is its index in the pool. A list in node mode (after Attach) takes a node
// from the pool for every element it holds and gives it back when the element leaves; the
// handle then names that element for as long as it stays in the list, and is checked in
// constant time (every node records the list holding it). Free nodes are reused first in, first
// out. The pool's free and used lists count the nodes they hold and mark them as their own; the
// free list's order is kept as a ring of node indexes rather than through the nodes' links, so
// that the node the next take hands out is known well ahead and is fetched into the cache before
// it is needed (a node comes back only after every other free node, long after it was last
// touched), and nothing walks the used list, whose links would touch two more nodes on every
// take and give-back. Nothing allocates after start; misuse (a foreign node or handle, a list
// used before Attach, an exhausted pool) is fatal.
//
// Each list has one cursor, its iteration position. Removing the node under the cursor moves
// the cursor to a neighbour, so a walker may remove the current element: it continues with the
// neighbour the removal returns, and with Next when it keeps the element.

#include <cstdint>

#include "Common/OrvoHeap.h"
#include "common/ORVO_Export.h"
#include "common/ORVO_KernelReport.h"

class CLinkList;

// One cache line: the pool's nodes are handed out in turn from a ring of 102,400, each long after
// it was last touched, so a node that fills one line (the pool's array starts on a line) is
// fetched at once. A node of the pool has its index; it knows which of the pool's lists holds it
// (intrusive nodes elsewhere have none, -1).
struct ORVO_KERNEL_EXPORT CLinkNode {
    int32_t m_nIndex = -1;
    int32_t m_nTag = -1;
    CLinkNode* m_pPoolPrev = nullptr;
    CLinkNode* m_pPoolNext = nullptr;
    CLinkList* m_pPoolOwner = nullptr;
    void* m_pValue = nullptr;
    CLinkNode* m_pPrev = nullptr;
    CLinkNode* m_pNext = nullptr;
    CLinkList* m_pListOwner = nullptr;

    bool IsOwnerTracked() const { return m_nIndex >= 0; }
    unsigned GetHandle() const { return static_cast<unsigned>(m_nIndex); }
    void* GetValue() const { return m_pValue; }
    CLinkNode* GetNext() const { return m_pNext; }
    CLinkNode* GetPrev() const { return m_pPrev; }
};

static_assert(sizeof(CLinkNode) == 64, "a list node fills one cache line");

class CLinkNodePool;

class ORVO_KERNEL_EXPORT CLinkList {
public:
    ORVO_HEAP_OPERATORS

    CLinkList();
    // A list in node mode gives its nodes back to the pool it is attached to.
    ~CLinkList();
    CLinkList(const CLinkList&) = delete;
    CLinkList& operator=(const CLinkList&) = delete;

    // Intrusive mode: the elements are nodes linked through their pool links.
    void AddNode(CLinkNode* node);
    CLinkNode* RemoveNode(CLinkNode* node, bool backward);
    CLinkNode* PopFrontNode();
    CLinkNode* PopBackNode();
    CLinkNode* GetFirstNode() const { return m_pFirst; }
    unsigned GetNodeCount() const { return m_nNodeCount; }

    // Node mode: the elements are non-null pointers carried by pool nodes.
    void Attach(CLinkNodePool* pool);
    bool IsAttached() const { return m_pPool != nullptr; }
    CLinkNode* PushBack(void* element, unsigned* handle = nullptr);
    CLinkNode* PushFront(void* element, unsigned* handle = nullptr);
    // Before or after the position node (the cursor when null).
    CLinkNode* Insert(void* element, CLinkNode* position, bool before, unsigned* handle = nullptr);
    void* PopFront();
    void* PopBack();
    CLinkNode* Erase(CLinkNode* node, bool backward);
    CLinkNode* EraseAt(unsigned handle, bool backward);
    bool IsValidHandle(unsigned handle) const;
    void* GetValue(unsigned handle) const;
    CLinkNode* First();
    CLinkNode* Next();
    void* GetAt(unsigned position);
    void* GetHeadValue() const { return m_pHead != nullptr ? m_pHead->m_pValue : nullptr; }
    void* GetTailValue() const { return m_pTail != nullptr ? m_pTail->m_pValue : nullptr; }
    CLinkNode* GetHead() const { return m_pHead; }
    CLinkNode* GetTail() const { return m_pTail; }
    CLinkNode* GetCursor() const { return m_bNodeMode ? m_pCursor : m_pNodeCursor; }
    void Clear();
    unsigned GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // Either mode: whether the node is in this list.
    bool IsMember(const CLinkNode* node) const;

private:
    friend class CLinkNodePool;

    void RequirePool() const;
    bool IsUntrackedMember(const CLinkNode* node) const;
    // Membership without links, for the pool's used list: the node is counted and marked as held.
    void Enroll(CLinkNode* node);
    void Withdraw(CLinkNode* node);
    void LinkNode(CLinkNode* node, CLinkNode* position, bool before);
    CLinkNode* UnlinkNode(CLinkNode* node, bool backward);

    bool m_bNodeMode;
    // Intrusive part.
    CLinkNode* m_pFirst;
    CLinkNode* m_pLast;
    CLinkNode* m_pNodeCursor;
    unsigned m_nNodeCount;
    // Node part.
    CLinkNode* m_pHead;
    CLinkNode* m_pTail;
    CLinkNode* m_pCursor;
    unsigned m_nCount;
    CLinkNodePool* m_pPool;
};

class ORVO_KERNEL_EXPORT CLinkNodePool {
public:
    ORVO_HEAP_OPERATORS

    CLinkNodePool();
    ~CLinkNodePool();
    CLinkNodePool(const CLinkNodePool&) = delete;
    CLinkNodePool& operator=(const CLinkNodePool&) = delete;

    // Takes the nodes (the caller keeps the array); false when nodes are registered already.
    bool Register(CLinkNode* nodes, unsigned count);
    CLinkNode* AllocNode(CLinkList* owner);
    void FreeNode(CLinkNode* node);
    CLinkNode* GetNode(unsigned handle) const;
    void* GetNodeValue(unsigned handle) const;
    unsigned GetNodeCount() const { return m_nCount; }
    unsigned GetUsedCount() const { return m_usedList.GetNodeCount(); }
    unsigned GetPeak() const { return m_nPeak; }
    CLinkNode* GetNodes() const { return m_pNodes; }

private:
    // How many takes ahead a free node is fetched.
    static constexpr unsigned kFetchAhead = 16;

    CLinkList m_freeList;
    CLinkList m_usedList;
    CLinkNode* m_pNodes;
    unsigned m_nCount;
    unsigned m_nPeak;
    // The free nodes' indexes, front first: m_nCount slots from m_nFreeFront on, wrapping.
    uint32_t* m_pFreeRing = nullptr;
    unsigned m_nFreeFront = 0;
};

// Nodes of the kernel's pool.
constexpr unsigned ORVO_LINK_NODE_NUM = 102400;

// The kernel's node pool; null before the kernel's start made it.
ORVO_KERNEL_EXPORT CLinkNodePool* GetLinkNodePool();
// Makes the pool and its nodes (fatal when it exists); destroys them again at the very end.
ORVO_KERNEL_EXPORT void KernelCreateLinkNodePool(unsigned count = ORVO_LINK_NODE_NUM);
ORVO_KERNEL_EXPORT void KernelDestroyLinkNodePool();

// ---------------------------------------------------------------------------------------------
// The operations every event, mailbox link and task takes, inline: they run several times for
// each event posted and dispatched.

inline bool CLinkList::IsMember(const CLinkNode* node) const {
    if (node == nullptr) ORVO_KERNEL_FATAL();
    if (m_bNodeMode) return m_nCount != 0 && node->m_pListOwner == this;
    if (m_nNodeCount == 0) return false;
    if (node->IsOwnerTracked()) return node->m_pPoolOwner == this;
    return IsUntrackedMember(node);
}

inline void CLinkList::AddNode(CLinkNode* node) {
    if (node == nullptr || IsMember(node)) ORVO_KERNEL_FATAL();
    node->m_pPoolPrev = m_pLast;
    node->m_pPoolNext = nullptr;
    if (m_pLast != nullptr) {
        m_pLast->m_pPoolNext = node;
    } else {
        m_pFirst = node;
        m_pNodeCursor = node;
    }
    m_pLast = node;
    node->m_pPoolOwner = this;
    ++m_nNodeCount;
}

inline CLinkNode* CLinkList::RemoveNode(CLinkNode* node, bool backward) {
    if (node == nullptr || !IsMember(node)) ORVO_KERNEL_FATAL();
    CLinkNode* prev = node->m_pPoolPrev;
    CLinkNode* next = node->m_pPoolNext;
    if (prev != nullptr)
        prev->m_pPoolNext = next;
    else
        m_pFirst = next;
    if (next != nullptr)
        next->m_pPoolPrev = prev;
    else
        m_pLast = prev;
    if (m_pNodeCursor == node) {
        if (prev == nullptr)
            m_pNodeCursor = next;
        else if (next == nullptr)
            m_pNodeCursor = prev;
        else
            m_pNodeCursor = backward ? prev : next;
    }
    node->m_pPoolPrev = node->m_pPoolNext = nullptr;
    node->m_pPoolOwner = nullptr;
    --m_nNodeCount;
    return backward ? prev : next;
}

inline CLinkNode* CLinkList::PopFrontNode() {
    CLinkNode* node = m_pFirst;
    if (node != nullptr) RemoveNode(node, false);
    return node;
}

inline void CLinkList::RequirePool() const {
    if (m_pPool == nullptr) ORVO_KERNEL_FATAL();
}

inline void CLinkList::LinkNode(CLinkNode* node, CLinkNode* position, bool before) {
    if (position == nullptr) {
        m_pHead = m_pTail = m_pCursor = node;
    } else if (before) {
        node->m_pNext = position;
        node->m_pPrev = position->m_pPrev;
        if (position->m_pPrev != nullptr)
            position->m_pPrev->m_pNext = node;
        else
            m_pHead = node;
        position->m_pPrev = node;
    } else {
        node->m_pPrev = position;
        node->m_pNext = position->m_pNext;
        if (position->m_pNext != nullptr)
            position->m_pNext->m_pPrev = node;
        else
            m_pTail = node;
        position->m_pNext = node;
    }
    ++m_nCount;
}

inline CLinkNode* CLinkList::PushBack(void* element, unsigned* handle) {
    RequirePool();
    if (element == nullptr) ORVO_KERNEL_FATAL();
    CLinkNode* node = m_pPool->AllocNode(this);
    node->m_pValue = element;
    if (handle != nullptr) *handle = node->GetHandle();
    LinkNode(node, m_pTail, false);
    return node;
}

inline CLinkNode* CLinkList::UnlinkNode(CLinkNode* node, bool backward) {
    CLinkNode* prev = node->m_pPrev;
    CLinkNode* next = node->m_pNext;
    if (prev != nullptr)
        prev->m_pNext = next;
    else
        m_pHead = next;
    if (next != nullptr)
        next->m_pPrev = prev;
    else
        m_pTail = prev;
    if (m_pCursor == node) {
        if (prev == nullptr)
            m_pCursor = next;
        else if (next == nullptr)
            m_pCursor = prev;
        else
            m_pCursor = backward ? prev : next;
    }
    --m_nCount;
    m_pPool->FreeNode(node);
    return backward ? prev : next;
}

inline void* CLinkList::PopFront() {
    RequirePool();
    if (m_nCount == 0) return nullptr;
    void* element = m_pHead->m_pValue;
    UnlinkNode(m_pHead, false);
    return element;
}

inline CLinkNode* CLinkList::Erase(CLinkNode* node, bool backward) {
    RequirePool();
    if (node == nullptr || m_nCount == 0 || !IsMember(node)) ORVO_KERNEL_FATAL();
    return UnlinkNode(node, backward);
}

inline CLinkNode* CLinkList::EraseAt(unsigned handle, bool backward) {
    RequirePool();
    if (m_nCount == 0 || !IsValidHandle(handle)) ORVO_KERNEL_FATAL();
    return UnlinkNode(m_pPool->GetNode(handle), backward);
}

inline bool CLinkList::IsValidHandle(unsigned handle) const {
    if (m_nCount == 0) return false;
    RequirePool();
    if (handle >= m_pPool->GetNodeCount()) return false;
    return IsMember(m_pPool->GetNode(handle));
}

inline void* CLinkList::GetValue(unsigned handle) const {
    if (m_nCount == 0) return nullptr;
    RequirePool();
    if (handle >= m_pPool->GetNodeCount()) ORVO_KERNEL_FATAL();
    CLinkNode* node = m_pPool->GetNode(handle);
    if (!IsMember(node)) ORVO_KERNEL_FATAL();
    return node->m_pValue;
}

inline void CLinkList::Enroll(CLinkNode* node) {
    if (node == nullptr || IsMember(node)) ORVO_KERNEL_FATAL();
    node->m_pPoolPrev = node->m_pPoolNext = nullptr;
    node->m_pPoolOwner = this;
    ++m_nNodeCount;
}

inline void CLinkList::Withdraw(CLinkNode* node) {
    if (node == nullptr || !IsMember(node)) ORVO_KERNEL_FATAL();
    node->m_pPoolOwner = nullptr;
    --m_nNodeCount;
}

inline CLinkNode* CLinkNodePool::AllocNode(CLinkList* owner) {
    if (owner == nullptr) ORVO_KERNEL_FATAL();
    const unsigned free = m_freeList.GetNodeCount();
    if (free == 0) ORVO_KERNEL_FATAL();
    CLinkNode* node = &m_pNodes[m_pFreeRing[m_nFreeFront]];
    if (++m_nFreeFront == m_nCount) m_nFreeFront = 0;
    if (free > kFetchAhead) {
        unsigned ahead = m_nFreeFront + kFetchAhead - 1;
        if (ahead >= m_nCount) ahead -= m_nCount;
        __builtin_prefetch(&m_pNodes[m_pFreeRing[ahead]], 1);
    }
    m_freeList.Withdraw(node);
    m_usedList.Enroll(node);
    if (m_usedList.GetNodeCount() > m_nPeak) m_nPeak = m_usedList.GetNodeCount();
    node->m_pListOwner = owner;
    node->m_nTag = -1;
    node->m_pValue = nullptr;
    node->m_pPrev = node->m_pNext = nullptr;
    return node;
}

inline void CLinkNodePool::FreeNode(CLinkNode* node) {
    if (node == nullptr) ORVO_KERNEL_FATAL();
    m_usedList.Withdraw(node);
    unsigned back = m_nFreeFront + m_freeList.GetNodeCount();
    if (back >= m_nCount) back -= m_nCount;
    m_pFreeRing[back] = static_cast<uint32_t>(node->m_nIndex);
    m_freeList.Enroll(node);
    node->m_pListOwner = nullptr;
    node->m_pValue = nullptr;
    node->m_pPrev = node->m_pNext = nullptr;
}

inline CLinkNode* CLinkNodePool::GetNode(unsigned handle) const {
    if (handle >= m_nCount) ORVO_KERNEL_FATAL();
    return &m_pNodes[handle];
}
