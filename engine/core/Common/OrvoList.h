#pragma once

#include "Common/OrvoHeap.h"

// Intrusive doubly linked list. A node is usually a base class of the object it stands for;
// the root keeps two sentinel nodes so that linking and unlinking never test for the ends.
// The caller keeps the root's count when it links or unlinks nodes itself.

template <class T>
class OrvoListRoot;

template <class T>
class OrvoListNode {
public:
    ORVO_HEAP_OPERATORS

    OrvoListNode() : m_pNext(nullptr), m_pPrev(nullptr), m_pRoot(nullptr), m_pObject(nullptr) {}
    virtual ~OrvoListNode() { UnLink(); }

    OrvoListNode(const OrvoListNode&) = delete;
    OrvoListNode& operator=(const OrvoListNode&) = delete;

    // Links this node immediately after `place`, taking its root; unlinks it first when it
    // is already on a list.
    void Link(OrvoListNode* place) {
        if (m_pRoot != nullptr) UnLink();
        m_pPrev = place;
        m_pNext = place->m_pNext;
        if (m_pNext != nullptr) m_pNext->m_pPrev = this;
        place->m_pNext = this;
        m_pRoot = place->m_pRoot;
    }

    void UnLink() {
        if (m_pPrev != nullptr) m_pPrev->m_pNext = m_pNext;
        if (m_pNext != nullptr) m_pNext->m_pPrev = m_pPrev;
        m_pNext = nullptr;
        m_pPrev = nullptr;
        m_pRoot = nullptr;
    }

    OrvoListNode* GetNext() const { return m_pNext; }
    OrvoListNode* GetPrev() const { return m_pPrev; }
    OrvoListRoot<T>* GetRoot() const { return m_pRoot; }
    bool IsOnList() const { return m_pRoot != nullptr; }
    T* GetObjectA() const { return m_pObject; }
    void AttachObj(T* object) { m_pObject = object; }

private:
    friend class OrvoListRoot<T>;

    OrvoListNode* m_pNext;
    OrvoListNode* m_pPrev;
    OrvoListRoot<T>* m_pRoot;
    T* m_pObject;
};

template <class T>
class OrvoListRoot {
public:
    ORVO_HEAP_OPERATORS

    OrvoListRoot() : m_pEnd(new OrvoListNode<T>()), m_pBegin(new OrvoListNode<T>()), m_nCount(0) {
        m_pEnd->m_pRoot = this;
        m_pBegin->m_pRoot = this;
        m_pBegin->m_pNext = m_pEnd;
        m_pEnd->m_pPrev = m_pBegin;
    }
    virtual ~OrvoListRoot() {
        Clear();
        m_pBegin->m_pNext = nullptr;
        m_pEnd->m_pPrev = nullptr;
        m_pBegin->m_pRoot = nullptr;
        m_pEnd->m_pRoot = nullptr;
        delete m_pBegin;
        delete m_pEnd;
    }

    OrvoListRoot(const OrvoListRoot&) = delete;
    OrvoListRoot& operator=(const OrvoListRoot&) = delete;

    // Unlinks every node between the sentinels; the nodes themselves are not deleted.
    void Clear() {
        while (m_pBegin->m_pNext != m_pEnd) m_pBegin->m_pNext->UnLink();
        m_nCount = 0;
    }

    OrvoListNode<T>* Begin() const { return m_pBegin; }  // sentinel before the first node
    OrvoListNode<T>* End() const { return m_pEnd; }      // sentinel after the last node
    OrvoListNode<T>* First() const { return m_pBegin->m_pNext != m_pEnd ? m_pBegin->m_pNext : nullptr; }
    OrvoListNode<T>* Last() const { return m_pEnd->m_pPrev != m_pBegin ? m_pEnd->m_pPrev : nullptr; }
    bool IsEmpty() const { return m_pBegin->m_pNext == m_pEnd; }

    // PushBack, PushFront and Remove keep the count; a node on another list leaves it first.
    void PushBack(OrvoListNode<T>* node) {
        detach(node);
        node->Link(m_pEnd->m_pPrev);
        ++m_nCount;
    }
    void PushFront(OrvoListNode<T>* node) {
        detach(node);
        node->Link(m_pBegin);
        ++m_nCount;
    }
    void Remove(OrvoListNode<T>* node) {
        if (node->m_pRoot != this) return;
        node->UnLink();
        --m_nCount;
    }

    int GetCount() const { return m_nCount; }
    void SetCount(int count) { m_nCount = count; }

private:
    static void detach(OrvoListNode<T>* node) {
        if (node->m_pRoot == nullptr) return;
        --node->m_pRoot->m_nCount;
        node->UnLink();
    }

    OrvoListNode<T>* m_pEnd;
    OrvoListNode<T>* m_pBegin;
    int m_nCount;
};
