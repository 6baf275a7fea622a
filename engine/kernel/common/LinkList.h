#pragma once

// The kernel's containers: one preallocated pool of list nodes and the list built on it.
//
// A node's handle is its index in the pool. A list in node mode (after Attach) takes a node
// from the pool for every element it holds and gives it back when the element leaves; the
// handle then names that element for as long as it stays in the list, and is checked in
// constant time (every node records the list holding it). The pool's own free and used lists
// are lists in intrusive mode, which link the nodes themselves. Free nodes are reused first
// in, first out. Nothing allocates after start; misuse (a foreign node or handle, a list used
// before Attach, an exhausted pool) is fatal.
//
// Each list has one cursor, its iteration position. Removing the node under the cursor moves
// the cursor to a neighbour, so a walker may remove the current element: it continues with the
// neighbour the removal returns, and with Next when it keeps the element.

#include <cstdint>

#include "Common/OrvoHeap.h"
#include "common/ORVO_Export.h"

class CLinkList;

struct ORVO_KERNEL_EXPORT CLinkNode {
    int32_t m_nIndex = -1;
    CLinkNode* m_pPoolPrev = nullptr;
    CLinkNode* m_pPoolNext = nullptr;
    bool m_bOwnerTracked = false;
    CLinkList* m_pPoolOwner = nullptr;
    int32_t m_nTag = -1;
    void* m_pValue = nullptr;
    CLinkNode* m_pPrev = nullptr;
    CLinkNode* m_pNext = nullptr;
    CLinkList* m_pListOwner = nullptr;

    unsigned GetHandle() const { return static_cast<unsigned>(m_nIndex); }
    void* GetValue() const { return m_pValue; }
    CLinkNode* GetNext() const { return m_pNext; }
    CLinkNode* GetPrev() const { return m_pPrev; }
};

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
    void RequirePool() const;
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
    ~CLinkNodePool() = default;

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
    CLinkList m_freeList;
    CLinkList m_usedList;
    CLinkNode* m_pNodes;
    unsigned m_nCount;
    unsigned m_nPeak;
};

// Nodes of the kernel's pool.
constexpr unsigned ORVO_LINK_NODE_NUM = 102400;

// The kernel's node pool; null before the kernel's start made it.
ORVO_KERNEL_EXPORT CLinkNodePool* GetLinkNodePool();
// Makes the pool and its nodes (fatal when it exists); destroys them again at the very end.
ORVO_KERNEL_EXPORT void KernelCreateLinkNodePool(unsigned count = ORVO_LINK_NODE_NUM);
ORVO_KERNEL_EXPORT void KernelDestroyLinkNodePool();
