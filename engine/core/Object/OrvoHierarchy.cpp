#include "Object/OrvoHierarchy.h"

#include <cstdio>

#include "Common/OrvoStdContainers.h"
#include "Math/OrvoStack.h"
#include "Object/OrvoWalkStack.h"

ORVO_IMPLEMENT_DYNAMIC(OrvoHierarchy, OrvoObject)

uint64_t OrvoHierarchy::ms_nTreeChanges = 0;

static unsigned int s_nUnnamedCounter = 0;

namespace {

// The update walk in progress: the child whose Update it is calling, and what that child's
// call of the base step asked for.
struct UpdateCall {
    const OrvoHierarchy* pCalled;
    bool bReached;
    bool bOriginOnly;
    bool bDescend;
    float fTime;
};
UpdateCall* s_pUpdateCall = nullptr;

// One object whose children the walk is visiting.
struct UpdateFrame {
    OrvoHierarchy* pObject;
    OrvoHierarchy* pNext;  // the next child to update
    float fTime;
    bool bOriginOnly;
    int nResult;
};
OrvoWalkStack<UpdateFrame> s_UpdateFrames;

// The next object after `at` in a depth-first walk of the subtree of `root`, not entering
// `at`'s own subtree when `enter` is false; null at the end.
const OrvoHierarchy* NextInSubtree(const OrvoHierarchy* at, const OrvoHierarchy* root, bool enter) {
    if (enter && at->GetChild(0u) != nullptr) return at->GetChild(0u);
    while (at != root) {
        if (at->GetSibling() != nullptr) return at->GetSibling();
        at = at->GetParent();
    }
    return nullptr;
}

}  // namespace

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
      m_bUpdate(true),
      m_bRenderable(false) {}

OrvoHierarchy::OrvoHierarchy(const OrvoHierarchy& other)
    : OrvoObject(other),
      m_strName(other.m_strName),
      m_pParent(nullptr),
      m_pFirstChild(nullptr),
      m_pLastChild(nullptr),
      m_pSibling(nullptr),
      m_bDependent(other.m_bDependent),
      m_bUpdate(other.m_bUpdate),
      m_bRenderable(false) {}

OrvoHierarchy& OrvoHierarchy::operator=(const OrvoHierarchy& other) {
    OrvoObject::operator=(other);
    m_strName = other.m_strName;
    m_bDependent = other.m_bDependent;
    m_bUpdate = other.m_bUpdate;
    return *this;
}

OrvoHierarchy::~OrvoHierarchy() {
    ++ms_nTreeChanges;
    if (m_pParent != nullptr) {
        m_pParent->RemoveChild(this);
    }
    destroyChildren();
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
    for (const OrvoHierarchy* at = m_pFirstChild; at != nullptr; at = NextInSubtree(at, this, true)) {
        if (at->m_strName == name) {
            return const_cast<OrvoHierarchy*>(at);
        }
    }
    return nullptr;
}

const OrvoHierarchy* OrvoHierarchy::GetSubHierarchy(const OrvoString& name) const {
    return const_cast<OrvoHierarchy*>(this)->GetSubHierarchy(name);
}

unsigned int OrvoHierarchy::CountHierarchies() const {
    unsigned int count = 1;
    for (const OrvoHierarchy* at = m_pFirstChild; at != nullptr; at = NextInSubtree(at, this, true)) {
        ++count;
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
    UpdateCall* call = s_pUpdateCall;
    if (call != nullptr && call->pCalled == this && !call->bReached) {
        // Called by the walk (the override's base step): the walk visits the children.
        call->bReached = true;
        call->fTime = time;
        call->bOriginOnly = originOnly;
        call->bDescend = descend && m_bUpdate && m_pFirstChild != nullptr;
        return 0;
    }
    return walkUpdate(time, originOnly, descend);
}

int OrvoHierarchy::updateAfterChildren(float, bool, int result) {
    return result;
}

int OrvoHierarchy::walkUpdate(float time, bool originOnly, bool descend) {
    if (!m_bUpdate || m_pFirstChild == nullptr || !descend) {
        return updateAfterChildren(time, originOnly, 0);
    }
    OrvoMatrixStack* stack = static_cast<OrvoMatrixStack*>(OrvoStack<OrvoMat4A16>::GetCurrent());
    UpdateCall call = {nullptr, false, false, false, 0.0f};
    UpdateCall* outer = s_pUpdateCall;
    s_pUpdateCall = &call;
    const size_t base = s_UpdateFrames.Size();
    int result = 0;
    if (!s_UpdateFrames.Push(UpdateFrame{this, m_pFirstChild, time, originOnly, 0})) {
        s_pUpdateCall = outer;
        return updateAfterChildren(time, originOnly, 0);
    }
    while (s_UpdateFrames.Size() > base) {
        UpdateFrame& frame = s_UpdateFrames.Top();
        OrvoHierarchy* child = frame.pNext;
        if (child == nullptr) {
            // Every child of the frame's object is done.
            const UpdateFrame done = frame;
            s_UpdateFrames.Pop();
            if (s_UpdateFrames.Size() == base) {
                result = done.nResult;
                break;
            }
            const int own = done.pObject->updateAfterChildren(done.fTime, done.bOriginOnly, done.nResult);
            if (stack != nullptr) stack->Pop();
            s_UpdateFrames.Top().nResult |= own;
            continue;
        }
        // Read first: the child may leave the list, destroyed, during its own update.
        frame.pNext = child->m_pSibling;
        if (!child->m_bUpdate) continue;
        const float frameTime = frame.fTime;
        const bool frameOriginOnly = frame.bOriginOnly;
        if (stack != nullptr) stack->Push();
        call = UpdateCall{child, false, false, false, 0.0f};
        const int own = child->Update(frameTime, frameOriginOnly, true);
        call.pCalled = nullptr;
        if (!call.bReached) {
            // The child ended its update itself (or is gone): nothing below it runs.
            if (stack != nullptr) stack->Pop();
            s_UpdateFrames.Top().nResult |= own;
            continue;
        }
        UpdateFrame below{child, call.bDescend ? child->m_pFirstChild : nullptr, call.fTime, call.bOriginOnly,
                          own};
        if (!s_UpdateFrames.Push(below)) {
            // No room for the frame: the child is finished without its subtree.
            const int finished = child->updateAfterChildren(below.fTime, below.bOriginOnly, own);
            if (stack != nullptr) stack->Pop();
            s_UpdateFrames.Top().nResult |= finished;
        }
    }
    s_pUpdateCall = outer;
    if (outer == nullptr) s_UpdateFrames.Trim();
    return updateAfterChildren(time, originOnly, result);
}

unsigned int OrvoHierarchy::GetChildNum() const {
    unsigned int count = 0;
    for (const OrvoHierarchy* child = m_pFirstChild; child != nullptr; child = child->m_pSibling) {
        ++count;
    }
    return count;
}

void OrvoHierarchy::AddChild(OrvoHierarchy* child) {
    if (child == nullptr || child == this || child->m_pParent == this) {
        return;
    }
    // An object below itself would make the tree a loop that no walk or destruction ends. Only
    // an object with children can be one of this object's ancestors.
    if (child->m_pFirstChild != nullptr) {
        for (const OrvoHierarchy* above = m_pParent; above != nullptr; above = above->m_pParent) {
            if (above == child) {
                return;
            }
        }
        ++ms_nTreeChanges;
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
    ++ms_nTreeChanges;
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
    ++ms_nTreeChanges;
    // Leaves first: each loose leaf is unlinked from the front of its parent's list, then the
    // parent is looked at again.
    OrvoHierarchy* at = this;
    for (;;) {
        if (at->m_pFirstChild != nullptr) {
            at = at->m_pFirstChild;
            continue;
        }
        if (at == this) break;
        OrvoHierarchy* parent = at->m_pParent;
        parent->m_pFirstChild = at->m_pSibling;
        if (parent->m_pFirstChild == nullptr) parent->m_pLastChild = nullptr;
        at->m_pParent = nullptr;
        at->m_pSibling = nullptr;
        at = parent;
    }
}

namespace {

// Made through the run-time class of the source; null (and nothing left over) when the class
// cannot make a hierarchy object.
OrvoHierarchy* CopyOf(const OrvoHierarchy& source) {
    OrvoObject* made = source.GetRuntimeClass()->CreateObject(source);
    OrvoHierarchy* copy = OrvoHierarchy::DynamicCast(made);
    if (copy == nullptr) delete made;
    return copy;
}

// Adds a finished duplicate; a parent that refuses it leaves it to nobody.
void Adopt(OrvoHierarchy* parent, OrvoHierarchy* duplicate) {
    parent->AddChild(duplicate);
    if (duplicate->GetParent() != parent) delete duplicate;
}

// One source object whose children are being duplicated into its copy.
struct DuplicateFrame {
    const OrvoHierarchy* pSource;
    const OrvoHierarchy* pNext;
    OrvoHierarchy* pCopy;
};

}  // namespace

OrvoHierarchy* OrvoHierarchy::DuplicateHierarchies() const {
    OrvoHierarchy* root = CopyOf(*this);
    if (root == nullptr || root->m_pFirstChild != nullptr || m_pFirstChild == nullptr) {
        return root;
    }
    // Each duplicate is added to its parent's copy once its own subtree is complete, in child
    // order, as a copy made child by child from the top would be.
    OrvoStdVector<DuplicateFrame> frames;
    frames.push_back(DuplicateFrame{this, m_pFirstChild, root});
    while (frames.size() > 1 || frames.back().pNext != nullptr) {
        DuplicateFrame& frame = frames.back();
        const OrvoHierarchy* source = frame.pNext;
        if (source == nullptr) {
            OrvoHierarchy* done = frame.pCopy;
            frames.pop_back();
            Adopt(frames.back().pCopy, done);
            continue;
        }
        frame.pNext = source->m_pSibling;
        OrvoHierarchy* copy = CopyOf(*source);
        if (copy == nullptr) continue;
        if (copy->m_pFirstChild != nullptr || source->m_pFirstChild == nullptr) {
            // Its copy constructor built its children, or it has none: it is complete.
            Adopt(frame.pCopy, copy);
            continue;
        }
        frames.push_back(DuplicateFrame{source, source->m_pFirstChild, copy});
    }
    return root;
}

OrvoHierarchy* OrvoHierarchy::DuplicateHierarchies(const OrvoHierarchy* source) {
    return source != nullptr ? source->DuplicateHierarchies() : nullptr;
}

void OrvoHierarchy::RemoveAllChildren() {
    ++ms_nTreeChanges;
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

namespace {

// Objects unlinked from their destroyed parents and not destroyed yet, linked through their
// sibling members; the first one is destroyed next. Destroying the children from inside their
// parent's destructor would nest one destructor per level of the tree: instead the outermost
// destruction destroys them one after the other, each with its own children still attached
// while its destructors run, and those children take its place at the front of the list.
OrvoHierarchy* s_pDoomed = nullptr;
bool s_bDraining = false;

}  // namespace

void OrvoHierarchy::destroyChildren() {
    if (m_pFirstChild == nullptr) {
        return;
    }
    ++ms_nTreeChanges;
    for (OrvoHierarchy* child = m_pFirstChild; child != nullptr; child = child->m_pSibling) {
        child->m_pParent = nullptr;
    }
    m_pLastChild->m_pSibling = s_pDoomed;
    s_pDoomed = m_pFirstChild;
    m_pFirstChild = nullptr;
    m_pLastChild = nullptr;
    if (s_bDraining) {
        return;
    }
    s_bDraining = true;
    while (s_pDoomed != nullptr) {
        OrvoHierarchy* doomed = s_pDoomed;
        s_pDoomed = doomed->m_pSibling;
        doomed->m_pSibling = nullptr;
        delete doomed;
    }
    s_bDraining = false;
}

void OrvoHierarchy::DeleteAllChildren() {
    // A caller may rely on the whole subtree being gone on return (a scene drops the lights
    // its subtree held), even when it runs inside another object's destruction.
    OrvoHierarchy* const outerDoomed = s_pDoomed;
    const bool outerDraining = s_bDraining;
    s_pDoomed = nullptr;
    s_bDraining = false;
    destroyChildren();
    s_pDoomed = outerDoomed;
    s_bDraining = outerDraining;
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
