/*
 * Implements the list operations that are not inline, and builds and destroys the pool that
 * node-mode lists draw from. An insertion takes a node with AllocNode, stores the element and
 * links the node; a removal reads the element, unlinks the node and lets FreeNode put its index
 * back in the ring. The kernel's pool, its node array and the block behind them are shared
 * file-level pointers, so KernelCreateLinkNodePool has to run before a list can use
 * GetLinkNodePool's result.
 */
#include "common/LinkList.h"

#include "common/Utility.h"

namespace {

CLinkNodePool* g_pNodePool = nullptr;
CLinkNode* g_pNodeArray = nullptr;
void* g_pNodeBlock = nullptr;
unsigned g_nNodeArrayCount = 0;

constexpr size_t kCacheLine = 64;

}  // namespace

// =============================================================================================
// Intrusive mode

CLinkList::CLinkList()
    : m_bNodeMode(false),
      m_pFirst(nullptr),
      m_pLast(nullptr),
      m_pNodeCursor(nullptr),
      m_nNodeCount(0),
      m_pHead(nullptr),
      m_pTail(nullptr),
      m_pCursor(nullptr),
      m_nCount(0),
      m_pPool(nullptr) {}

CLinkList::~CLinkList() {
    // A pool that is gone took its nodes with it.
    if (m_bNodeMode && m_pPool != nullptr && m_pPool == g_pNodePool) Clear();
}

CLinkNode* CLinkList::PopBackNode() {
    CLinkNode* node = m_pLast;
    if (node != nullptr) RemoveNode(node, true);
    return node;
}

// Linear search for nodes with index -1. AddNode and RemoveNode reach it through IsMember, so with
// such nodes both cost a walk of the list.
bool CLinkList::IsUntrackedMember(const CLinkNode* node) const {
    for (const CLinkNode* walk = m_pFirst; walk != nullptr; walk = walk->m_pPoolNext)
        if (walk == node) return true;
    return false;
}

// =============================================================================================
// Node mode

void CLinkList::Attach(CLinkNodePool* pool) {
    m_pPool = pool;
    m_bNodeMode = true;
}

CLinkNode* CLinkList::PushFront(void* element, unsigned* handle) {
    RequirePool();
    if (element == nullptr) ORVO_KERNEL_FATAL();
    CLinkNode* node = m_pPool->AllocNode(this);
    node->m_pValue = element;
    if (handle != nullptr) *handle = node->GetHandle();
    LinkNode(node, m_pHead, true);
    return node;
}

CLinkNode* CLinkList::Insert(void* element, CLinkNode* position, bool before, unsigned* handle) {
    RequirePool();
    if (element == nullptr) ORVO_KERNEL_FATAL();
    if (position != nullptr && !IsMember(position)) ORVO_KERNEL_FATAL();
    if (position == nullptr) position = m_pCursor;
    // The cursor is null only while the list is empty, so the count test keeps a null position
    // away from the LinkNode call below.
    if (m_nCount == 0 || (position == m_pHead && before)) return PushFront(element, handle);
    if (position == m_pTail && !before) return PushBack(element, handle);
    CLinkNode* node = m_pPool->AllocNode(this);
    node->m_pValue = element;
    if (handle != nullptr) *handle = node->GetHandle();
    LinkNode(node, position, before);
    return node;
}

void* CLinkList::PopBack() {
    RequirePool();
    if (m_nCount == 0) return nullptr;
    // Read first: UnlinkNode ends in FreeNode, which clears the node's value.
    void* element = m_pTail->m_pValue;
    UnlinkNode(m_pTail, true);
    return element;
}

CLinkNode* CLinkList::First() {
    m_pCursor = m_pHead;
    return m_pCursor;
}

CLinkNode* CLinkList::Next() {
    // At the tail the cursor stays put, so further calls keep returning null until First or a
    // removal moves it.
    if (m_nCount == 0 || m_pCursor == nullptr || m_pCursor == m_pTail) return nullptr;
    m_pCursor = m_pCursor->m_pNext;
    return m_pCursor;
}

void* CLinkList::GetAt(unsigned position) {
    if (position >= m_nCount) return nullptr;
    CLinkNode* node = m_pHead;
    for (unsigned i = 0; i < position; ++i) node = node->m_pNext;
    // Moves the iteration position too, so a call in the middle of a First/Next walk redirects
    // that walk.
    m_pCursor = node;
    return node->m_pValue;
}

void CLinkList::Clear() {
    if (m_nCount == 0) return;
    RequirePool();
    while (m_pHead != nullptr) {
        // FreeNode nulls the node's links, so the successor is saved beforehand.
        CLinkNode* next = m_pHead->m_pNext;
        m_pPool->FreeNode(m_pHead);
        m_pHead = next;
    }
    m_pTail = m_pCursor = nullptr;
    m_nCount = 0;
}

// =============================================================================================
// Node pool

CLinkNodePool::CLinkNodePool() : m_pNodes(nullptr), m_nCount(0), m_nPeak(0) {}

CLinkNodePool::~CLinkNodePool() {
    OrvoMem_Free(m_pFreeRing);
}

bool CLinkNodePool::Register(CLinkNode* nodes, unsigned count) {
    if (nodes == nullptr || count == 0) ORVO_KERNEL_FATAL();
    if (m_pNodes != nullptr) return false;
    if (m_freeList.GetNodeCount() != 0 || m_usedList.GetNodeCount() != 0) ORVO_KERNEL_FATAL();
    m_pFreeRing = static_cast<uint32_t*>(OrvoMem_AllocSize(sizeof(uint32_t) * count));
    if (m_pFreeRing == nullptr) ORVO_KERNEL_FATAL();
    m_pNodes = nodes;
    m_nCount = count;
    m_nFreeFront = 0;
    for (unsigned i = 0; i < count; ++i) {
        // With an index set, IsMember answers from m_pPoolOwner; enrolled nodes are not linked, so
        // a walk would not find them.
        nodes[i].m_nIndex = static_cast<int32_t>(i);
        nodes[i].m_pListOwner = nullptr;
        // The ring starts in index order. With 4 nodes, taking 0 and 1 moves the front to 2 with 2
        // free; giving back 1 writes slot 2 + 2 = 4, wrapped to 0, and the next takes yield 2, 3,
        // 1.
        m_pFreeRing[i] = i;
        m_freeList.Enroll(&nodes[i]);
    }
    return true;
}

void* CLinkNodePool::GetNodeValue(unsigned handle) const {
    return GetNode(handle)->m_pValue;
}

// =============================================================================================
// The kernel's pool

CLinkNodePool* GetLinkNodePool() {
    return g_pNodePool;
}

void KernelCreateLinkNodePool(unsigned count) {
    if (g_pNodePool != nullptr) {
        g_pNodePool = nullptr;
        ORVO_KERNEL_FATAL();
    }
    CLinkNodePool* pool = new CLinkNodePool;
    if (pool == nullptr) ORVO_KERNEL_FATAL();
    // The nodes start on a cache line, so each fills one.
    g_pNodeBlock = OrvoMem_AllocSize(sizeof(CLinkNode) * count + kCacheLine - 1);
    if (g_pNodeBlock == nullptr) ORVO_KERNEL_FATAL();
    // Rounds up to a multiple of 64: a block at 0x1010 gives 0x104F, masked to 0x1040. The extra
    // 63 bytes allocated cover this shift.
    const uintptr_t start =
        (reinterpret_cast<uintptr_t>(g_pNodeBlock) + kCacheLine - 1) & ~uintptr_t(kCacheLine - 1);
    g_pNodeArray = reinterpret_cast<CLinkNode*>(start);
    for (unsigned i = 0; i < count; ++i) new (g_pNodeArray + i) CLinkNode();
    g_nNodeArrayCount = count;
    pool->Register(g_pNodeArray, count);
    g_pNodePool = pool;
}

void KernelDestroyLinkNodePool() {
    // The pool goes before its nodes. Once the pointer is null, the destructor of a list still
    // attached skips Clear and leaves the freed nodes alone.
    delete g_pNodePool;
    g_pNodePool = nullptr;
    for (unsigned i = 0; i < g_nNodeArrayCount; ++i) g_pNodeArray[i].~CLinkNode();
    OrvoMem_Free(g_pNodeBlock);
    g_pNodeBlock = nullptr;
    g_pNodeArray = nullptr;
    g_nNodeArrayCount = 0;
}
