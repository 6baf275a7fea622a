#pragma once

// The named tree object from which every scene object derives: it owns its children, which
// form a singly linked list in insertion order.
//
// This holds the tree links and the operations that link and unlink children; the update pass
// and the rest of the scene-graph behaviour are added with the scene classes.

#include "Common/OrvoExport.h"
#include "Common/OrvoObject.h"
#include "Common/OrvoString.h"

class ORVO_EXPORT OrvoHierarchy : public OrvoObject {
    ORVO_DECLARE_DYNAMIC(OrvoHierarchy)

public:
    // Named "Unnamed_" followed by a process-wide counter (0 for the first).
    OrvoHierarchy();
    explicit OrvoHierarchy(const OrvoString& name);
    // Copies the name and the two flags; the copy has no parent and no children.
    OrvoHierarchy(const OrvoHierarchy& other);
    // Copies the name and the two flags and keeps this object's own place in its tree:
    // sharing the source's links would let two objects own, and later delete, one subtree.
    OrvoHierarchy& operator=(const OrvoHierarchy& other);
    // Leaves the parent's list, then destroys the whole subtree.
    ~OrvoHierarchy() override;

    const OrvoString& GetName() const { return m_strName; }
    void Rename(const OrvoString& name) { m_strName = name; }
    OrvoHierarchy* GetParent() { return m_pParent; }
    const OrvoHierarchy* GetParent() const { return m_pParent; }
    OrvoHierarchy* GetSibling() { return m_pSibling; }
    const OrvoHierarchy* GetSibling() const { return m_pSibling; }
    // The child at a 0-based position, or null.
    OrvoHierarchy* GetChild(unsigned int index) const;
    unsigned int GetChildNum() const;

    void EnableUpdate(bool enable) { m_bUpdate = enable; }
    bool IsUpdate() const { return m_bUpdate; }
    void Dependent(bool dependent) { m_bDependent = dependent; }
    bool IsDependent() const { return m_bDependent; }

    // Appends the child, taking it from its old parent first; a child of this object stays
    // where it is. This object itself or one of its ancestors is refused.
    virtual void AddChild(OrvoHierarchy* child);
    // Unlinks the child (not destroyed) when this object is its parent.
    void RemoveChild(OrvoHierarchy* child);
    // Unlinks every child; none is destroyed.
    void RemoveAllChildren();
    // Unlinks and destroys every child, first to last.
    void DeleteAllChildren();

    // Pointer forms return this object, so a << &b << &c adds b and c to a; reference forms
    // return the child, so a << b << c builds the chain a, b, c.
    OrvoHierarchy& operator<<(OrvoHierarchy* child);
    OrvoHierarchy& operator<<(OrvoHierarchy& child);
    OrvoHierarchy& operator>>(OrvoHierarchy* child);
    OrvoHierarchy& operator>>(OrvoHierarchy& child);
    // Removes all children; the number is ignored.
    OrvoHierarchy& operator>>=(int);

protected:
    OrvoString m_strName;
    OrvoHierarchy* m_pParent;
    OrvoHierarchy* m_pFirstChild;
    OrvoHierarchy* m_pLastChild;
    OrvoHierarchy* m_pSibling;
    bool m_bDependent;
    bool m_bUpdate;
};
