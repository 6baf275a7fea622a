#pragma once

// The named tree object from which every scene object derives: it owns its children, which
// form a singly linked list in insertion order, and runs the per-frame update pass over them.
// Every walk (update, render, search, duplication, counting) visits children in that order.
// Names are compared byte by byte.
//
// No walk recurses, so trees of any depth are safe. The update pass calls each object's
// virtual Update, which does the object's own work and ends by calling its base class's
// Update; the base step does not visit the children from inside that call but records what
// the override asked for (the time, the descend flag) and lets the walk visit the children
// once the override has returned, then calls updateAfterChildren. An override that does not
// call the base step skips its subtree; one that destroys itself must not call it.

#include <cstdint>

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

    // The update pass: every child whose update flag is set is updated with the matrix stack
    // pushed around it; the results are combined by bitwise or. Nothing when this object's
    // flag is clear, it has no children or descend is false. A child may destroy itself.
    // Overrides do their own work first and end with their base class's Update.
    virtual int Update(float time, bool originOnly, bool descend);
    // Appends the child, taking it from its old parent first; a child of this object stays
    // where it is. This object itself or one of its ancestors is refused.
    virtual void AddChild(OrvoHierarchy* child);

    const OrvoString& GetName() const { return m_strName; }
    void Rename(const OrvoString& name) { m_strName = name; }
    OrvoHierarchy* GetParent() { return m_pParent; }
    const OrvoHierarchy* GetParent() const { return m_pParent; }
    OrvoHierarchy* GetSibling() { return m_pSibling; }
    const OrvoHierarchy* GetSibling() const { return m_pSibling; }
    // The child at a 0-based position, or null.
    OrvoHierarchy* GetChild(unsigned int index) const;
    // The first direct child of that name, or null.
    OrvoHierarchy* GetChild(const OrvoString& name) const;
    unsigned int GetChildNum() const;
    // The first descendant of that name, depth first (a child, then its subtree, then the next
    // child); this object's own name is not tested.
    OrvoHierarchy* GetSubHierarchy(const OrvoString& name);
    const OrvoHierarchy* GetSubHierarchy(const OrvoString& name) const;
    // Objects in the subtree, this one included.
    unsigned int CountHierarchies() const;

    // h's parent is this object.
    bool IsChildOf(const OrvoHierarchy* h) const { return h != nullptr && h->m_pParent == this; }
    // This object's parent is h.
    bool IsParentOf(const OrvoHierarchy* h) const { return h != nullptr && m_pParent == h; }
    bool IsParentChildOf(const OrvoHierarchy* h) const { return IsChildOf(h) || IsParentOf(h); }
    // Both objects have the same root.
    bool IsHierarchyOf(const OrvoHierarchy* h) const;

    void EnableUpdate(bool enable) { m_bUpdate = enable; }
    bool IsUpdate() const { return m_bUpdate; }
    void Dependent(bool dependent) { m_bDependent = dependent; }
    bool IsDependent() const { return m_bDependent; }

    // parent->AddChild(this).
    void AttachParent(OrvoHierarchy* parent);
    // Leaves the given parent (null: the own parent).
    void DetachParent(OrvoHierarchy* parent = nullptr);
    // Unlinks the child (not destroyed) when this object is its parent.
    void RemoveChild(OrvoHierarchy* child);
    void RemoveChild(const OrvoString& name);
    // Unlinks every child; none is destroyed.
    void RemoveAllChildren();
    // Unlinks and destroys the child when this object is its parent.
    void DeleteChild(OrvoHierarchy* child);
    void DeleteChild(const OrvoString& name);
    // Unlinks and destroys every child, first to last.
    void DeleteAllChildren();
    // Moves every child, in order, to the end of the target's list; nothing when the target
    // is this object or its parent.
    void SendChildrenTo(OrvoHierarchy* target);
    // Dissolves the subtree into loose objects; nothing is destroyed.
    void BreakHierarchies();

    // A deep copy made through the run-time classes, so the most derived copy constructor
    // runs. A copy whose constructor already built children is kept as it is. An object whose
    // class cannot be created by name is reported by its class record and left out (null for
    // the root).
    OrvoHierarchy* DuplicateHierarchies() const;
    static OrvoHierarchy* DuplicateHierarchies(const OrvoHierarchy* source);

    // Pointer forms return this object, so a << &b << &c adds b and c to a; reference forms
    // return the child, so a << b << c builds the chain a, b, c.
    OrvoHierarchy& operator<<(OrvoHierarchy* child);
    OrvoHierarchy& operator<<(OrvoHierarchy& child);
    OrvoHierarchy& operator>>(OrvoHierarchy* child);
    OrvoHierarchy& operator>>(OrvoHierarchy& child);
    // Removes all children; the number is ignored.
    OrvoHierarchy& operator>>=(int);

protected:
    // The object's own work after its children were updated (with the time and flags its
    // Update handed the base step); returns the object's result. Overrides end with their
    // base class's step. Nothing here.
    virtual int updateAfterChildren(float time, bool originOnly, int result);

    // Counts the changes of any tree's links that can move an object below other ancestors
    // (removals, moves, whole subtrees added); adding a new leaf does not count.
    static uint64_t ms_nTreeChanges;

    OrvoString m_strName;
    OrvoHierarchy* m_pParent;
    OrvoHierarchy* m_pFirstChild;
    OrvoHierarchy* m_pLastChild;
    OrvoHierarchy* m_pSibling;
    bool m_bDependent;
    bool m_bUpdate;
    // Set by OrvoRenderable: the render passes climb through renderables only.
    bool m_bRenderable;

private:
    friend class OrvoRenderable;

    int walkUpdate(float time, bool originOnly, bool descend);
    // Unlinks the children and destroys them after any destruction already in progress.
    void destroyChildren();
};
