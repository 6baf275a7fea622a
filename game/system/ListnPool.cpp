#include "system/ListnPool.h"

#include "system/GameClient.h"

void ListnPool_Fatal(int line) {
    GameFatalError("ListnPool", line);
}

namespace {

constexpr const char* kPoolSource = ".\\Source\\common\\ListnPool";
constexpr const char* kListSource = "..\\main_prj\\Source\\common/ListnPool";

[[noreturn]] void PoolFatal(const char* source, int line) {
    GameFatalError(source, line);
}

}  // namespace

bool ListnPool::Init(ListnPoolNode* nodes, int32_t count) {
    if (nodes == nullptr || count <= 0) PoolFatal(kPoolSource, 14);
    if (m_pNodes != nullptr) return false;
    m_pNodes = nodes;
    m_nNodes = count;
    if (!m_Free.IsEmpty() || !m_Used.IsEmpty()) PoolFatal(kPoolSource, 23);
    for (int32_t i = 0; i < count; ++i) {
        nodes[i].m_bTracked = true;
        nodes[i].m_nIndex = i;
        nodes[i].m_pUser = nullptr;
        PushBack(m_Free, &nodes[i]);
    }
    return true;
}

bool ListnPool::Term() {
    if (!m_Used.IsEmpty()) return false;
    m_Free.Clear();
    m_Used.Clear();
    m_pNodes = nullptr;
    m_nNodes = 0;
    return true;
}

void ListnPool::Remove(ListnPoolNode* node) {
    if (node == nullptr) PoolFatal(kListSource, 602);
    Unlink(m_Used, node, false);
    PushBack(m_Free, node);
    node->m_pUser = nullptr;
}

void ListnPool::PushBack(ListnPoolList& list, ListnPoolNode* node) {
    if (node == nullptr) PoolFatal(kListSource, 809);
    if (Contains(list, node)) PoolFatal(kListSource, 813);
    node->m_pPrev = list.m_pTail;
    node->m_pNext = nullptr;
    if (list.m_pTail != nullptr) list.m_pTail->m_pNext = node;
    list.m_pTail = node;
    if (list.m_pHead == nullptr) {
        list.m_pHead = node;
        list.m_pCursor = node;
    }
    node->m_pOwner = &list;
    ++list.m_nCount;
}

ListnPoolNode* ListnPool::PopFront(ListnPoolList& list) {
    ListnPoolNode* node = list.m_pHead;
    if (node == nullptr) return nullptr;
    list.m_pHead = node->m_pNext;
    if (list.m_pHead != nullptr)
        list.m_pHead->m_pPrev = nullptr;
    else
        list.m_pTail = nullptr;
    if (list.m_pCursor == node) list.m_pCursor = node->m_pNext;
    --list.m_nCount;
    node->m_pPrev = node->m_pNext = nullptr;
    node->m_pOwner = nullptr;
    return node;
}

ListnPoolNode* ListnPool::PopBack(ListnPoolList& list) {
    ListnPoolNode* node = list.m_pTail;
    if (node == nullptr) return nullptr;
    list.m_pTail = node->m_pPrev;
    if (list.m_pTail != nullptr)
        list.m_pTail->m_pNext = nullptr;
    else
        list.m_pHead = nullptr;
    if (list.m_pCursor == node) list.m_pCursor = node->m_pPrev;
    --list.m_nCount;
    node->m_pPrev = node->m_pNext = nullptr;
    node->m_pOwner = nullptr;
    return node;
}

ListnPoolNode* ListnPool::Unlink(ListnPoolList& list, ListnPoolNode* node, bool towardPrevious) {
    if (node == nullptr) PoolFatal(kListSource, 1291);
    if (!Contains(list, node)) PoolFatal(kListSource, 1295);
    ListnPoolNode* neighbour = towardPrevious ? node->m_pPrev : node->m_pNext;
    if (node == list.m_pHead) {
        PopFront(list);
    } else if (node == list.m_pTail) {
        PopBack(list);
    } else {
        node->m_pPrev->m_pNext = node->m_pNext;
        node->m_pNext->m_pPrev = node->m_pPrev;
        if (list.m_pCursor == node) list.m_pCursor = neighbour;
        --list.m_nCount;
        node->m_pPrev = node->m_pNext = nullptr;
        node->m_pOwner = nullptr;
    }
    return neighbour;
}

bool ListnPool::Contains(const ListnPoolList& list, const ListnPoolNode* node) {
    if (node == nullptr) PoolFatal(kListSource, 1638);
    if (list.IsEmpty()) return false;
    if (node->m_bTracked) return node->m_pOwner == &list;
    for (const ListnPoolNode* n = list.m_pHead; n != nullptr; n = n->m_pNext)
        if (n == node) return true;
    return false;
}
