#include "Object/OrvoHierarchy.h"

#include <cstdio>

#include "Math/OrvoStack.h"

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

OrvoHierarchy* OrvoHierarchy::GetChild(const OrvoString& name) const {
    for (OrvoHierarchy* child = m_pFirstChild; child != nullptr; child = child->m_pSibling) {
        if (child->m_strName == name) {
            return child;
        }
    }
    return nullptr;
}

OrvoHierarchy* OrvoHierarchy::GetSubHierarchy(const OrvoString& name) {
    for (OrvoHierarchy* child = m_pFirstChild; child != nullptr; child = child->m_pSibling) {
        if (child->m_strName == name) {
            return child;
        }
        if (OrvoHierarchy* found = child->GetSubHierarchy(name)) {
            return found;
        }
    }
    return nullptr;
}

const OrvoHierarchy* OrvoHierarchy::GetSubHierarchy(const OrvoString& name) const {
    return const_cast<OrvoHierarchy*>(this)->GetSubHierarchy(name);
}

unsigned int OrvoHierarchy::CountHierarchies() const {
    unsigned int count = 1;
    for (const OrvoHierarchy* child = m_pFirstChild; child != nullptr; child = child->m_pSibling) {
        count += child->CountHierarchies();
    }
    return count;
}

bool OrvoHierarchy::IsHierarchyOf(const OrvoHierarchy* h) const {
    if (h == nullptr) {
        return false;
    }
    const OrvoHierarchy* mine = this;
    while (mine->m_pParent != nullptr) {
        mine = mine->m_pParent;
    }
    while (h->m_pParent != nullptr) {
        h = h->m_pParent;
    }
    return mine == h;
}

int OrvoHierarchy::Update(float time, bool originOnly, bool descend) {
    if (!m_bUpdate || m_pFirstChild == nullptr || !descend) {
        return 0;
    }
    OrvoMatrixStack* stack = static_cast<OrvoMatrixStack*>(OrvoStack<OrvoMat4A16>::GetCurrent());
    int result = 0;
    OrvoHierarchy* child = m_pFirstChild;
    while (child != nullptr) {
        // Read first: the child may leave the list, destroyed, during its own update.
        OrvoHierarchy* next = child->m_pSibling;
        if (child->m_bUpdate) {
            if (stack != nullptr) stack->Push();
            result |= child->Update(time, originOnly, true);
            if (stack != nullptr) stack->Pop();
        }
        child = next;
    }
    return result;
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

void OrvoHierarchy::AttachParent(OrvoHierarchy* parent) {
    if (parent != nullptr) {
        parent->AddChild(this);
    }
}

void OrvoHierarchy::DetachParent(OrvoHierarchy* parent) {
    if (parent == nullptr) {
        parent = m_pParent;
    }
    if (parent != nullptr) {
        parent->RemoveChild(this);
    }
}

void OrvoHierarchy::RemoveChild(const OrvoString& name) {
    RemoveChild(GetChild(name));
}

void OrvoHierarchy::DeleteChild(OrvoHierarchy* child) {
    if (child == nullptr || child->m_pParent != this) {
        return;
    }
    RemoveChild(child);
    delete child;
}

void OrvoHierarchy::DeleteChild(const OrvoString& name) {
    DeleteChild(GetChild(name));
}

void OrvoHierarchy::SendChildrenTo(OrvoHierarchy* target) {
    if (target == nullptr || target == this || target == m_pParent) {
        return;
    }
    while (m_pFirstChild != nullptr) {
        OrvoHierarchy* child = m_pFirstChild;
        target->AddChild(child);
        // A target that refuses the child (one of this object's descendants, say) must not
        // keep the loop going forever.
        if (child->m_pParent == this) {
            RemoveChild(child);
        }
    }
}

void OrvoHierarchy::BreakHierarchies() {
    for (OrvoHierarchy* child = m_pFirstChild; child != nullptr; child = child->m_pSibling) {
        child->BreakHierarchies();
    }
    RemoveAllChildren();
}

OrvoHierarchy* OrvoHierarchy::DuplicateHierarchies() const {
    OrvoObject* made = GetRuntimeClass()->CreateObject(*this);
    OrvoHierarchy* copy = DynamicCast(made);
    if (copy == nullptr) {
        delete made;
        return nullptr;
    }
    if (copy->m_pFirstChild != nullptr) {
        return copy;
    }
    for (const OrvoHierarchy* child = m_pFirstChild; child != nullptr; child = child->m_pSibling) {
        if (OrvoHierarchy* duplicate = child->DuplicateHierarchies()) {
            copy->AddChild(duplicate);
            // A parent that refuses the duplicate leaves it to nobody.
            if (duplicate->m_pParent != copy) {
                delete duplicate;
            }
        }
    }
    return copy;
}

OrvoHierarchy* OrvoHierarchy::DuplicateHierarchies(const OrvoHierarchy* source) {
    return source != nullptr ? source->DuplicateHierarchies() : nullptr;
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
