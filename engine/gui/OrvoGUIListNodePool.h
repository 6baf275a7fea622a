#pragma once

// The shared pool of list nodes behind every pooled list of the GUI (the renderer's quad pool,
// the host API's item pool). The pool owns no memory: the system object hands it one array of
// nodes at start-up, so acquiring and releasing afterwards allocates nothing. Misuse (a null
// object, an exhausted pool, a node of another list) is a broken invariant and raises the
// "Fatal Error" generic exception.

#include <cstdint>

#include "OrvoGUIBase.h"

namespace ORVOGUI {

class CPooledList;

struct ORVOGUI_EXPORT SListNode {
    explicit SListNode(std::uint32_t index = 0) : m_nIndex(index) {}

    std::uint32_t m_nIndex;
    // The pool's own free and used lists.
    SListNode* m_pPrev = nullptr;
    SListNode* m_pNext = nullptr;
    void* m_pOwner = nullptr;
    bool m_bInPool = false;
    // The links of the pooled list that holds the node.
    std::int32_t m_nPosition = -1;
    SListNode* m_pListPrev = nullptr;
    SListNode* m_pListNext = nullptr;
    CPooledList* m_pList = nullptr;
    void* m_pObject = nullptr;
};

// An intrusive doubly linked list of pool nodes.
struct ORVOGUI_EXPORT SNodeList {
    SListNode* m_pFirst = nullptr;
    SListNode* m_pLast = nullptr;
    SListNode* m_pCurrent = nullptr;
    std::uint32_t m_nCount = 0;

    void Append(SListNode* node);
    void Remove(SListNode* node);
};

class ORVOGUI_EXPORT CListNodePool {
public:
    ORVO_HEAP_OPERATORS
    CListNodePool() = default;
    ~CListNodePool() = default;

    // False when the pool has nodes already; numbers the nodes and puts them all on the free list.
    bool SetNodes(SListNode* nodes, std::uint32_t count);
    SListNode* Acquire(void* object);
    void Release(SListNode* node);
    // Refused while any node is in use.
    bool Shut();

    std::uint32_t GetNodeCount() const { return m_nNodeCount; }
    std::uint32_t GetUsedCount() const { return m_Used.m_nCount; }
    std::uint32_t GetFreeCount() const { return m_Free.m_nCount; }
    std::uint32_t GetHighWaterMark() const { return m_nHighWater; }
    SListNode* GetNodes() const { return m_pNodes; }

private:
    SNodeList m_Free;
    SNodeList m_Used;
    SListNode* m_pNodes = nullptr;
    std::uint32_t m_nNodeCount = 0;
    std::uint32_t m_nHighWater = 0;
};

// A list of objects whose nodes come from a node pool.
class ORVOGUI_EXPORT CPooledList {
public:
    explicit CPooledList(CListNodePool* pool) : m_pPool(pool) {}
    ~CPooledList() { ReleaseAll(); }
    CPooledList(const CPooledList&) = delete;
    CPooledList& operator=(const CPooledList&) = delete;

    SListNode* PushBack(void* object);
    // Removing a node of another list is a fatal error.
    void Remove(SListNode* node);
    void ReleaseAll();

    SListNode* GetFirst() const { return m_pFirst; }
    static SListNode* GetNext(const SListNode* node) { return node->m_pListNext; }
    std::uint32_t GetCount() const { return m_nCount; }

private:
    CListNodePool* m_pPool;
    SListNode* m_pFirst = nullptr;
    SListNode* m_pLast = nullptr;
    std::uint32_t m_nCount = 0;
};

}  // namespace ORVOGUI
