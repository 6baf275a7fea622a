#pragma once

// The receivers of match commands: a command record (player, data, size) and the interface that
// takes it. The match modes use the member-function form, which calls one member of one object;
// invoking it without both is a broken invariant of the game.

#include <cstdint>

struct CCommandRecord {
    int32_t m_Player = 0;
    const void* m_Data = nullptr;
    int32_t m_Size = 0;  // 0-255
};

class CCommandReceiver {
public:
    virtual ~CCommandReceiver() = default;
    virtual int32_t OnCommand(CCommandRecord*) { return 1; }
};

// Ends the program through the game's fatal-error box naming this source and the line.
[[noreturn]] void ListnPool_Fatal(int line);

template <class T>
class CMemberCommandReceiver : public CCommandReceiver {
public:
    using Member = int32_t (T::*)(CCommandRecord*);
    CMemberCommandReceiver(T* target = nullptr, Member member = nullptr)
        : m_pTarget(target), m_pMember(member) {}
    void Bind(T* target, Member member) {
        m_pTarget = target;
        m_pMember = member;
    }
    int32_t OnCommand(CCommandRecord* record) override {
        if (m_pTarget == nullptr || m_pMember == nullptr) ListnPool_Fatal(48);
        return (m_pTarget->*m_pMember)(record);
    }

private:
    T* m_pTarget;
    Member m_pMember;
};

// The pool of list nodes of the match network layer: one block of nodes, allocated once, on two
// doubly linked lists (free and used), so that a match never allocates list nodes. A tracked
// node knows the list it is in, so membership is answered at once. Misuse (a null node, a node
// pushed twice or unlinked from a list it is not in) is a broken invariant: fatal.
struct ListnPoolList;

struct ListnPoolNode {
    int32_t m_nIndex = -1;
    ListnPoolNode* m_pPrev = nullptr;
    ListnPoolNode* m_pNext = nullptr;
    bool m_bTracked = false;
    ListnPoolList* m_pOwner = nullptr;
    int32_t m_nValue = -1;
    uint8_t m_Payload[12] = {};
    void* m_pUser = nullptr;
};

struct ListnPoolList {
    ListnPoolNode* m_pHead = nullptr;
    ListnPoolNode* m_pTail = nullptr;
    ListnPoolNode* m_pCursor = nullptr;
    int32_t m_nCount = 0;
    bool IsEmpty() const { return m_pHead == nullptr; }
    void Clear() { m_pHead = m_pTail = m_pCursor = nullptr, m_nCount = 0; }
};

class ListnPool {
public:
    bool Init(ListnPoolNode* nodes, int32_t count);
    bool Term();
    // A used node back to the free list.
    void Remove(ListnPoolNode* node);

    static void PushBack(ListnPoolList& list, ListnPoolNode* node);
    static ListnPoolNode* PopFront(ListnPoolList& list);
    static ListnPoolNode* PopBack(ListnPoolList& list);
    // The node's previous (towardPrevious) or next neighbour, after the node left the list.
    static ListnPoolNode* Unlink(ListnPoolList& list, ListnPoolNode* node, bool towardPrevious);
    static bool Contains(const ListnPoolList& list, const ListnPoolNode* node);

    ListnPoolList m_Free;
    ListnPoolList m_Used;
    ListnPoolNode* m_pNodes = nullptr;
    int32_t m_nNodes = 0;
};
