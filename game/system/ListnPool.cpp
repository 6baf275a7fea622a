/*
 * Manages a caller's array of nodes through doubly linked lists, two of which, free and used,
 * belong to the pool. Init puts every node on the free list, Remove moves one from used back to
 * free, and Term refuses while a node is still in use. The push, pop and unlink methods work on
 * any list and keep its ends, cursor and count in step with each node's owner. Misuse, such as a
 * null node or a second insertion into the same list, ends in a fatal error.
 */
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

// The list's count and cursor, and the node's links and owner, once the node is out of the list;
// a cursor on the node moves to `heir`.
void Forget(ListnPoolList& list, ListnPoolNode* node, ListnPoolNode* heir) {
    if (list.m_pCursor == node) list.m_pCursor = heir;
    --list.m_nCount;
    node->m_pPrev = node->m_pNext = nullptr;
    node->m_pOwner = nullptr;
}

// Takes the node at one end of a list (`end`, the other end being `otherEnd`): `inward` is the
// link from an end node into the list and `outward` the link back, so that the front and the
// back are one unlinking seen from either side.
ListnPoolNode* PopEnd(ListnPoolList& list, ListnPoolNode* ListnPoolList::*end,
                      ListnPoolNode* ListnPoolList::*otherEnd, ListnPoolNode* ListnPoolNode::*inward,
                      ListnPoolNode* ListnPoolNode::*outward) {
    ListnPoolNode* node = list.*end;
    if (node == nullptr) return nullptr;
    list.*end = node->*inward;
    // The new end must drop its link to the node taken. If there is no new end the list is now
    // empty, and the other end still points at the taken node, so it is cleared too.
    if (list.*end != nullptr)
        (list.*end)->*outward = nullptr;
    else
        list.*otherEnd = nullptr;
    // The neighbour is read as an argument, before Forget clears the node's links. Popping A from
    // the front of A, B, C moves a cursor on A to B.
    Forget(list, node, node->*inward);
    return node;
}

}  // namespace

bool ListnPool::Init(ListnPoolNode* nodes, int32_t count) {
    if (nodes == nullptr || count <= 0) PoolFatal(kPoolSource, 14);
    // A pool that already has nodes keeps them and reports false. The argument check comes first,
    // so bad arguments are fatal even then.
    if (m_pNodes != nullptr) return false;
    m_pNodes = nodes;
    m_nNodes = count;
    if (!m_Free.IsEmpty() || !m_Used.IsEmpty()) PoolFatal(kPoolSource, 23);
    for (int32_t i = 0; i < count; ++i) {
        // Set before PushBack, whose Contains check then compares the owner instead of walking the
        // growing list for each node.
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
    // The array came from Init's caller and is only let go here, not freed.
    m_pNodes = nullptr;
    m_nNodes = 0;
    return true;
}

void ListnPool::Remove(ListnPoolNode* node) {
    if (node == nullptr) PoolFatal(kListSource, 602);
    // Unlink is fatal for a node not in the used list, so removing a node twice stops here. It has
    // to come before PushBack, because a node has one pair of links and can be in one list at a
    // time.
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
    // The first node of an empty list also becomes its cursor; later pushes leave the cursor where
    // it is.
    if (list.m_pHead == nullptr) {
        list.m_pHead = node;
        list.m_pCursor = node;
    }
    node->m_pOwner = &list;
    ++list.m_nCount;
}

ListnPoolNode* ListnPool::PopFront(ListnPoolList& list) {
    return PopEnd(list, &ListnPoolList::m_pHead, &ListnPoolList::m_pTail, &ListnPoolNode::m_pNext,
                  &ListnPoolNode::m_pPrev);
}

ListnPoolNode* ListnPool::PopBack(ListnPoolList& list) {
    return PopEnd(list, &ListnPoolList::m_pTail, &ListnPoolList::m_pHead, &ListnPoolNode::m_pPrev,
                  &ListnPoolNode::m_pNext);
}

ListnPoolNode* ListnPool::Unlink(ListnPoolList& list, ListnPoolNode* node, bool towardPrevious) {
    if (node == nullptr) PoolFatal(kListSource, 1291);
    if (!Contains(list, node)) PoolFatal(kListSource, 1295);
    // Taken before unlinking clears the links, so a caller can go on from the result. For B in A,
    // B, C it is C, or A with towardPrevious; it is null past either end.
    ListnPoolNode* neighbour = towardPrevious ? node->m_pPrev : node->m_pNext;
    // A list's only node is both head and tail and is handled here. At either end a cursor on the
    // node moves inward whatever towardPrevious says; in the middle it moves to the returned
    // neighbour.
    if (node == list.m_pHead) {
        PopFront(list);
    } else if (node == list.m_pTail) {
        PopBack(list);
    } else {
        node->m_pPrev->m_pNext = node->m_pNext;
        node->m_pNext->m_pPrev = node->m_pPrev;
        Forget(list, node, neighbour);
    }
    return neighbour;
}

bool ListnPool::Contains(const ListnPoolList& list, const ListnPoolNode* node) {
    if (node == nullptr) PoolFatal(kListSource, 1638);
    if (list.IsEmpty()) return false;
    // Tracked nodes are answered at once from the owner that PushBack sets and Forget clears.
    // Untracked ones need the search below, whose cost grows with the list.
    if (node->m_bTracked) return node->m_pOwner == &list;
    for (const ListnPoolNode* n = list.m_pHead; n != nullptr; n = n->m_pNext)
        if (n == node) return true;
    return false;
}
