/*
 * Hands out nodes from one caller-supplied array and threads them into lists without allocating. A
 * node carries two independent sets of links: one places it on the pool's free or used list, the
 * other in the pooled list that holds it. SetNodes must come first; then PushBack acquires a node
 * and links it, and Remove or ReleaseAll gives it back. Shut succeeds only once the used list is
 * empty.
 */
#include "OrvoGUIListNodePool.h"

#include "OrvoGUIException.h"

namespace ORVOGUI {

void SNodeList::Append(SListNode* node) {
    node->m_pPrev = m_pLast;
    node->m_pNext = nullptr;
    node->m_pOwner = this;
    if (m_pLast != nullptr)
        m_pLast->m_pNext = node;
    else
        m_pFirst = node;
    m_pLast = node;
    ++m_nCount;
}

void SNodeList::Remove(SListNode* node) {
    // The owner is checked before any link changes. This also catches a double release, because a
    // node already on the free list no longer belongs to the used list.
    if (node->m_pOwner != this) ORVOGUI_FATAL();
    if (node->m_pPrev != nullptr)
        node->m_pPrev->m_pNext = node->m_pNext;
    else
        m_pFirst = node->m_pNext;
    if (node->m_pNext != nullptr)
        node->m_pNext->m_pPrev = node->m_pPrev;
    else
        m_pLast = node->m_pPrev;
    // Must run before the links are cleared below, so that the current node moves on to its
    // successor, or to null at the tail.
    if (m_pCurrent == node) m_pCurrent = node->m_pNext;
    node->m_pPrev = node->m_pNext = nullptr;
    node->m_pOwner = nullptr;
    --m_nCount;
}

bool CListNodePool::SetNodes(SListNode* nodes, std::uint32_t count) {
    if (nodes == nullptr || count == 0) ORVOGUI_FATAL();
    // A second array is refused and the first stays in use.
    if (m_pNodes != nullptr) return false;
    if (m_Free.m_nCount != 0 || m_Used.m_nCount != 0) ORVOGUI_FATAL();
    m_pNodes = nodes;
    m_nNodeCount = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        nodes[i].m_nIndex = i;
        nodes[i].m_bInPool = true;
        nodes[i].m_pObject = nullptr;
        m_Free.Append(&nodes[i]);
    }
    return true;
}

SListNode* CListNodePool::Acquire(void* object) {
    if (object == nullptr || m_Free.m_pFirst == nullptr) ORVOGUI_FATAL();
    // Counted before the node moves, hence the + 1: with 4 in use and a mark of 4, this call
    // raises it to 5. Releasing never lowers it.
    if (m_Used.m_nCount + 1 > m_nHighWater) m_nHighWater = m_Used.m_nCount + 1;
    // Nodes are taken from the head and released to the tail, so the one idle longest is reused
    // first: with 0, 1, 2 free, acquiring and releasing 0 leaves 1, 2, 0.
    SListNode* node = m_Free.m_pFirst;
    m_Free.Remove(node);
    m_Used.Append(node);
    // Release leaves the old list links in the node, so they are reset here before the new holder
    // sets its own.
    node->m_nPosition = -1;
    node->m_pListPrev = node->m_pListNext = nullptr;
    node->m_pList = nullptr;
    node->m_pObject = object;
    return node;
}

void CListNodePool::Release(SListNode* node) {
    if (node == nullptr) ORVOGUI_FATAL();
    // Unlinking comes first because Append overwrites the pool links and the owner without
    // checking them.
    m_Used.Remove(node);
    m_Free.Append(node);
    node->m_pObject = nullptr;
}

bool CListNodePool::Shut() {
    if (m_Used.m_nCount != 0) return false;
    m_pNodes = nullptr;
    m_nNodeCount = 0;
    m_nHighWater = 0;
    // Zero counts and a null array are what SetNodes requires, so the pool can be filled again
    // afterwards.
    m_Free = SNodeList();
    m_Used = SNodeList();
    return true;
}

SListNode* CPooledList::PushBack(void* object) {
    SListNode* node = m_pPool->Acquire(object);
    node->m_pList = this;
    // The position is the count before this push, so the first node gets 0. Remove does not
    // renumber the nodes behind it.
    node->m_nPosition = std::int32_t(m_nCount);
    node->m_pListPrev = m_pLast;
    if (m_pLast != nullptr)
        m_pLast->m_pListNext = node;
    else
        m_pFirst = node;
    m_pLast = node;
    ++m_nCount;
    return node;
}

void CPooledList::Remove(SListNode* node) {
    if (node == nullptr || node->m_pList != this) ORVOGUI_FATAL();
    if (node->m_pListPrev != nullptr)
        node->m_pListPrev->m_pListNext = node->m_pListNext;
    else
        m_pFirst = node->m_pListNext;
    if (node->m_pListNext != nullptr)
        node->m_pListNext->m_pListPrev = node->m_pListPrev;
    else
        m_pLast = node->m_pListPrev;
    node->m_pList = nullptr;
    --m_nCount;
    m_pPool->Release(node);
}

// Also run by the destructor, so the pool must outlive a list that still holds nodes. Neighbours
// are not relinked one by one, since the whole list is reset at the end.
void CPooledList::ReleaseAll() {
    SListNode* node = m_pFirst;
    while (node != nullptr) {
        SListNode* next = node->m_pListNext;
        node->m_pList = nullptr;
        m_pPool->Release(node);
        node = next;
    }
    m_pFirst = m_pLast = nullptr;
    m_nCount = 0;
}

}  // namespace ORVOGUI
