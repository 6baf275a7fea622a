/*
 * Works as a priority queue in which equal keys share one node. Insert finds or makes the key's
 * node, First gives the front node, whose FirstValue is its oldest value, and Remove drops a node
 * together with its last value. A linked node therefore holds at least one value, and GetCount
 * counts keys, not values. The table owns its nodes and elements, but not what a pointer stored as
 * a value points to.
 */
#pragma once

#include <cstdint>

#include "Common/OrvoHeap.h"

// A table of values kept by key, each key holding its values in arrival order. Key nodes form
// a circular list through a sentinel head, sorted by key; an insertion starts its search at
// the node of the previous insertion, so runs of similar keys insert quickly.
template <class V, class K>
class OrvoKeyNode {
public:
    ORVO_HEAP_OPERATORS

    struct Value {
        ORVO_HEAP_OPERATORS
        Value* m_pPrev;
        Value* m_pNext;
        V m_Value;
    };

    // Both the node and its value list start as rings of one that point to themselves, so linking
    // and unlinking need no null checks.
    OrvoKeyNode() : m_Key(), m_pPrev(this), m_pNext(this), m_nValueCount(0) {
        m_Values.m_pPrev = &m_Values;
        m_Values.m_pNext = &m_Values;
    }
    explicit OrvoKeyNode(K key) : OrvoKeyNode() { m_Key = key; }
    virtual ~OrvoKeyNode() {
        while (m_Values.m_pNext != &m_Values) Remove(m_Values.m_pNext);
    }
    OrvoKeyNode(const OrvoKeyNode&) = delete;
    OrvoKeyNode& operator=(const OrvoKeyNode&) = delete;

    // Linking in just before the sentinel makes the element the last one, which keeps arrival
    // order. V must be default-constructible and assignable, as the value is set after the element
    // is made.
    void Append(const V& value) {
        Value* element = new Value();
        element->m_Value = value;
        element->m_pNext = &m_Values;
        element->m_pPrev = m_Values.m_pPrev;
        m_Values.m_pPrev->m_pNext = element;
        m_Values.m_pPrev = element;
        ++m_nValueCount;
    }
    void Remove(Value* element) {
        element->m_pPrev->m_pNext = element->m_pNext;
        element->m_pNext->m_pPrev = element->m_pPrev;
        delete element;
        --m_nValueCount;
    }
    Value* FirstValue() { return m_Values.m_pNext != &m_Values ? m_Values.m_pNext : nullptr; }

    K m_Key;
    OrvoKeyNode* m_pPrev;
    OrvoKeyNode* m_pNext;
    Value m_Values;  // sentinel of the circular value list
    uint32_t m_nValueCount;
};

template <class V, class K>
class OrvoOrderTable {
public:
    ORVO_HEAP_OPERATORS

    typedef OrvoKeyNode<V, K> Node;

    explicit OrvoOrderTable(bool ascending = true)
        : m_pCursor(nullptr), m_nCount(0), m_bAscending(ascending) {}
    virtual ~OrvoOrderTable() { Clear(); }
    OrvoOrderTable(const OrvoOrderTable&) = delete;
    OrvoOrderTable& operator=(const OrvoOrderTable&) = delete;

    void Insert(const V& value, K key) {
        if (m_nCount == 0) {
            Node* node = new Node(key);
            linkAfter(&m_Head, node);
            finish(node, value);
            return;
        }
        enum { NONE, FORWARD, BACKWARD } direction = NONE;
        // The cursor is set whenever the table has a node, so it can be followed here.
        Node* at = m_pCursor;
        for (;;) {
            if (at == &m_Head) {
                // Off either end: forwards means after the last node, otherwise before the first.
                Node* node = new Node(key);
                if (direction == FORWARD)
                    linkAfter(m_Head.m_pPrev, node);
                else
                    linkAfter(&m_Head, node);
                finish(node, value);
                return;
            }
            if (at->m_Key == key) {
                at->Append(value);
                m_pCursor = at;
                return;
            }
            if (after(key, at->m_Key)) {
                // The search has turned round, so the key falls between two neighbours. With
                // ascending keys 10, 20, 40 and the cursor on 40, inserting 30 steps back to 20
                // and is linked right after it.
                if (direction == BACKWARD) {
                    Node* node = new Node(key);
                    linkAfter(at, node);
                    finish(node, value);
                    return;
                }
                direction = FORWARD;
                at = at->m_pNext;
            } else {
                if (direction == FORWARD) {
                    Node* node = new Node(key);
                    linkAfter(at->m_pPrev, node);
                    finish(node, value);
                    return;
                }
                direction = BACKWARD;
                at = at->m_pPrev;
            }
        }
    }

    Node* First() { return m_nCount != 0 ? m_Head.m_pNext : nullptr; }

    void Remove(Node* node, typename Node::Value* element) {
        if (node->m_nValueCount > 1) {
            node->Remove(element);
            return;
        }
        // The cursor must leave the node before it is deleted, or the next Insert would start from
        // freed memory. For the only node it lands on the head, and the reset to null below takes
        // care of that.
        if (m_pCursor == node) m_pCursor = node->m_pNext != &m_Head ? node->m_pNext : node->m_pPrev;
        node->m_pPrev->m_pNext = node->m_pNext;
        node->m_pNext->m_pPrev = node->m_pPrev;
        delete node;
        if (--m_nCount == 0) m_pCursor = nullptr;
    }

    void Clear() {
        while (m_Head.m_pNext != &m_Head) {
            Node* node = m_Head.m_pNext;
            m_Head.m_pNext = node->m_pNext;
            delete node;
        }
        // The loop keeps only the forward link up to date, so the backward link is restored here
        // to close the empty ring.
        m_Head.m_pPrev = &m_Head;
        m_pCursor = nullptr;
        m_nCount = 0;
    }

    uint32_t GetCount() const { return m_nCount; }
    bool IsAscending() const { return m_bAscending; }

private:
    // Strict in both directions; Insert has dealt with equal keys before asking.
    bool after(K key, K nodeKey) const { return m_bAscending ? nodeKey < key : key < nodeKey; }
    void linkAfter(Node* place, Node* node) {
        node->m_pPrev = place;
        node->m_pNext = place->m_pNext;
        place->m_pNext->m_pPrev = node;
        place->m_pNext = node;
    }
    void finish(Node* node, const V& value) {
        node->Append(value);
        m_pCursor = node;
        ++m_nCount;
    }

    Node m_Head;
    Node* m_pCursor;
    uint32_t m_nCount;
    bool m_bAscending;
};
