#include "Common/OrvoHierarchy.h"

#include <cstdio>

ORVO_IMPLEMENT_DYNAMIC(OrvoHierarchy, OrvoObject)

static unsigned int s_nUnnamedCounter = 0;

static OrvoString MakeUnnamed() {
    char text[32];
    std::snprintf(text, sizeof(text), "Unnamed_%u", s_nUnnamedCounter++);
    return OrvoString(text);
}

OrvoHierarchy::OrvoHierarchy() : OrvoHierarchy(MakeUnnamed()) {}

OrvoHierarchy::OrvoHierarchy(const OrvoString& name)
    : m_strName(name),
      m_pParent(nullptr),
      m_pFirstChild(nullptr),
      m_pLastChild(nullptr),
      m_pSibling(nullptr),
      m_bDependent(true),
      m_bUpdate(true) {}

OrvoHierarchy::OrvoHierarchy(const OrvoHierarchy& other)
    : OrvoObject(other),
      m_strName(other.m_strName),
      m_pParent(nullptr),
      m_pFirstChild(nullptr),
      m_pLastChild(nullptr),
      m_pSibling(nullptr),
      m_bDependent(other.m_bDependent),
      m_bUpdate(other.m_bUpdate) {}

OrvoHierarchy& OrvoHierarchy::operator=(const OrvoHierarchy& other) {
    OrvoObject::operator=(other);
    m_strName = other.m_strName;
    m_bDependent = other.m_bDependent;
    m_bUpdate = other.m_bUpdate;
    return *this;
}

OrvoHierarchy::~OrvoHierarchy() {
    if (m_pParent != nullptr) {
        m_pParent->RemoveChild(this);
    }
    DeleteAllChildren();
}

OrvoHierarchy* OrvoHierarchy::GetChild(unsigned int index) const {
    OrvoHierarchy* child = m_pFirstChild;
    while (child != nullptr && index > 0) {
        child = child->m_pSibling;
        --index;
    }
    return child;
}

unsigned int OrvoHierarchy::GetChildNum() const {
    unsigned int count = 0;
    for (const OrvoHierarchy* child = m_pFirstChild; child != nullptr; child = child->m_pSibling) {
        ++count;
    }
    return count;
}

void OrvoHierarchy::AddChild(OrvoHierarchy* child) {
    if (child == nullptr || child->m_pParent == this) {
        return;
    }
    // An object below itself would make the tree a loop that no walk or destruction ends.
    for (const OrvoHierarchy* above = this; above != nullptr; above = above->m_pParent) {
        if (above == child) {
            return;
        }
    }
    if (child->m_pParent != nullptr) {
        child->m_pParent->RemoveChild(child);
    }
    if (m_pLastChild != nullptr) {
        m_pLastChild->m_pSibling = child;
    } else {
        m_pFirstChild = child;
    }
    m_pLastChild = child;
    child->m_pSibling = nullptr;
    child->m_pParent = this;
}

void OrvoHierarchy::RemoveChild(OrvoHierarchy* child) {
    if (child == nullptr || child->m_pParent != this) {
        return;
    }
    OrvoHierarchy* previous = nullptr;
    for (OrvoHierarchy* at = m_pFirstChild; at != nullptr && at != child; at = at->m_pSibling) {
        previous = at;
    }
    if (previous != nullptr) {
        previous->m_pSibling = child->m_pSibling;
    } else {
        m_pFirstChild = child->m_pSibling;
    }
    if (m_pLastChild == child) {
        m_pLastChild = previous;
    }
    child->m_pParent = nullptr;
    child->m_pSibling = nullptr;
}

void OrvoHierarchy::RemoveAllChildren() {
    OrvoHierarchy* child = m_pFirstChild;
    while (child != nullptr) {
        OrvoHierarchy* next = child->m_pSibling;
        child->m_pParent = nullptr;
        child->m_pSibling = nullptr;
        child = next;
    }
    m_pFirstChild = nullptr;
    m_pLastChild = nullptr;
}

void OrvoHierarchy::DeleteAllChildren() {
    while (m_pFirstChild != nullptr) {
        OrvoHierarchy* child = m_pFirstChild;
        RemoveChild(child);
        delete child;
    }
}

OrvoHierarchy& OrvoHierarchy::operator<<(OrvoHierarchy* child) {
    AddChild(child);
    return *this;
}

OrvoHierarchy& OrvoHierarchy::operator<<(OrvoHierarchy& child) {
    AddChild(&child);
    return child;
}

OrvoHierarchy& OrvoHierarchy::operator>>(OrvoHierarchy* child) {
    RemoveChild(child);
    return *this;
}

OrvoHierarchy& OrvoHierarchy::operator>>(OrvoHierarchy& child) {
    RemoveChild(&child);
    return child;
}

OrvoHierarchy& OrvoHierarchy::operator>>=(int) {
    RemoveAllChildren();
    return *this;
}
