#include "common/LinkList.h"

#include "common/Utility.h"

namespace {

CLinkNodePool* g_pNodePool = nullptr;
CLinkNode* g_pNodeArray = nullptr;
unsigned g_nNodeArrayCount = 0;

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

void CLinkList::AddNode(CLinkNode* node) {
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

CLinkNode* CLinkList::RemoveNode(CLinkNode* node, bool backward) {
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

CLinkNode* CLinkList::PopFrontNode() {
    CLinkNode* node = m_pFirst;
    if (node != nullptr) RemoveNode(node, false);
    return node;
}

CLinkNode* CLinkList::PopBackNode() {
    CLinkNode* node = m_pLast;
    if (node != nullptr) RemoveNode(node, true);
    return node;
}

bool CLinkList::IsMember(const CLinkNode* node) const {
    if (node == nullptr) ORVO_KERNEL_FATAL();
    if (m_bNodeMode) return m_nCount != 0 && node->m_pListOwner == this;
    if (m_nNodeCount == 0) return false;
    if (node->m_bOwnerTracked) return node->m_pPoolOwner == this;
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

void CLinkList::RequirePool() const {
    if (m_pPool == nullptr) ORVO_KERNEL_FATAL();
}

void CLinkList::LinkNode(CLinkNode* node, CLinkNode* position, bool before) {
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

CLinkNode* CLinkList::PushBack(void* element, unsigned* handle) {
    RequirePool();
    if (element == nullptr) ORVO_KERNEL_FATAL();
    CLinkNode* node = m_pPool->AllocNode(this);
    node->m_pValue = element;
    if (handle != nullptr) *handle = node->GetHandle();
    LinkNode(node, m_pTail, false);
    return node;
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
    if (m_nCount == 0 || (position == m_pHead && before)) return PushFront(element, handle);
    if (position == m_pTail && !before) return PushBack(element, handle);
    CLinkNode* node = m_pPool->AllocNode(this);
    node->m_pValue = element;
    if (handle != nullptr) *handle = node->GetHandle();
    LinkNode(node, position, before);
    return node;
}

CLinkNode* CLinkList::UnlinkNode(CLinkNode* node, bool backward) {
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

void* CLinkList::PopFront() {
    RequirePool();
    if (m_nCount == 0) return nullptr;
    void* element = m_pHead->m_pValue;
    UnlinkNode(m_pHead, false);
    return element;
}

void* CLinkList::PopBack() {
    RequirePool();
    if (m_nCount == 0) return nullptr;
    void* element = m_pTail->m_pValue;
    UnlinkNode(m_pTail, true);
    return element;
}

CLinkNode* CLinkList::Erase(CLinkNode* node, bool backward) {
    RequirePool();
    if (node == nullptr || m_nCount == 0 || !IsMember(node)) ORVO_KERNEL_FATAL();
    return UnlinkNode(node, backward);
}

CLinkNode* CLinkList::EraseAt(unsigned handle, bool backward) {
    RequirePool();
    if (m_nCount == 0 || !IsValidHandle(handle)) ORVO_KERNEL_FATAL();
    return UnlinkNode(m_pPool->GetNode(handle), backward);
}

bool CLinkList::IsValidHandle(unsigned handle) const {
    if (m_nCount == 0) return false;
    RequirePool();
    if (handle >= m_pPool->GetNodeCount()) return false;
    return IsMember(m_pPool->GetNode(handle));
}

void* CLinkList::GetValue(unsigned handle) const {
    if (m_nCount == 0) return nullptr;
    RequirePool();
    if (handle >= m_pPool->GetNodeCount()) ORVO_KERNEL_FATAL();
    CLinkNode* node = m_pPool->GetNode(handle);
    if (!IsMember(node)) ORVO_KERNEL_FATAL();
    return node->m_pValue;
}

CLinkNode* CLinkList::First() {
    m_pCursor = m_pHead;
    return m_pCursor;
}

CLinkNode* CLinkList::Next() {
    if (m_nCount == 0 || m_pCursor == nullptr || m_pCursor == m_pTail) return nullptr;
    m_pCursor = m_pCursor->m_pNext;
    return m_pCursor;
}

void* CLinkList::GetAt(unsigned position) {
    if (position >= m_nCount) return nullptr;
    CLinkNode* node = m_pHead;
    for (unsigned i = 0; i < position; ++i) node = node->m_pNext;
    m_pCursor = node;
    return node->m_pValue;
}

void CLinkList::Clear() {
    if (m_nCount == 0) return;
    RequirePool();
    while (m_pHead != nullptr) {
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

bool CLinkNodePool::Register(CLinkNode* nodes, unsigned count) {
    if (nodes == nullptr || count == 0) ORVO_KERNEL_FATAL();
    if (m_pNodes != nullptr) return false;
    if (m_freeList.GetNodeCount() != 0 || m_usedList.GetNodeCount() != 0) ORVO_KERNEL_FATAL();
    m_pNodes = nodes;
    m_nCount = count;
    for (unsigned i = 0; i < count; ++i) {
        nodes[i].m_nIndex = static_cast<int32_t>(i);
        nodes[i].m_bOwnerTracked = true;
        nodes[i].m_pListOwner = nullptr;
        m_freeList.AddNode(&nodes[i]);
    }
    return true;
}

CLinkNode* CLinkNodePool::AllocNode(CLinkList* owner) {
    if (owner == nullptr) ORVO_KERNEL_FATAL();
    CLinkNode* node = m_freeList.PopFrontNode();
    if (node == nullptr) ORVO_KERNEL_FATAL();
    m_usedList.AddNode(node);
    if (m_usedList.GetNodeCount() > m_nPeak) m_nPeak = m_usedList.GetNodeCount();
    node->m_pListOwner = owner;
    node->m_nTag = -1;
    node->m_pValue = nullptr;
    node->m_pPrev = node->m_pNext = nullptr;
    return node;
}

void CLinkNodePool::FreeNode(CLinkNode* node) {
    if (node == nullptr) ORVO_KERNEL_FATAL();
    m_usedList.RemoveNode(node, false);
    m_freeList.AddNode(node);
    node->m_pListOwner = nullptr;
    node->m_pValue = nullptr;
    node->m_pPrev = node->m_pNext = nullptr;
}

CLinkNode* CLinkNodePool::GetNode(unsigned handle) const {
    if (handle >= m_nCount) ORVO_KERNEL_FATAL();
    return &m_pNodes[handle];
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
    g_pNodeArray = KernelNewArray<CLinkNode>(count);
    g_nNodeArrayCount = count;
    pool->Register(g_pNodeArray, count);
    g_pNodePool = pool;
}

void KernelDestroyLinkNodePool() {
    delete g_pNodePool;
    g_pNodePool = nullptr;
    KernelDeleteArray(g_pNodeArray, g_nNodeArrayCount);
    g_pNodeArray = nullptr;
    g_nNodeArrayCount = 0;
}
