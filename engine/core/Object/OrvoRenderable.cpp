#include "Object/OrvoRenderable.h"

#include "Math/OrvoStack.h"
#include "Object/OrvoView.h"
#include "Object/OrvoWalkStack.h"

ORVO_IMPLEMENT_DYNAMIC(OrvoRenderable, OrvoHierarchy)

namespace {

// The chain of objects begun lazily above an independent drawable.
constexpr int kMaxBeginChain = 64;
constexpr uint32_t kAllStates = (1u << ORVORENDERSTATE_COUNT) - 1;
constexpr uint32_t kOffsetFlag = 0x80000000u;

uint32_t ApplyPriority(uint32_t inForce, uint32_t stored) {
    if ((stored & kOffsetFlag) == 0) return stored;
    return inForce + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(stored & 0xFFFFu)));
}

// The values in force of the last object whose values were found, while no state and no link
// changed since: a chain built by adding each new object below the last one then inherits in
// constant time, where finding the values climbs to the nearest object that stored them.
struct InheritedStates {
    const OrvoRenderable* pObject;
    uint64_t nTreeChanges;
    uint64_t nStateChanges;
    uint32_t nValues[ORVORENDERSTATE_COUNT];
};
InheritedStates s_Inherited = {nullptr, 0, 0, {}};
uint64_t s_nStateChanges = 0;

}  // namespace

// The render walk: the frames of the objects whose children it is visiting, and the child
// whose Render it is calling.
class OrvoRenderWalk {
public:
    enum Kind : uint8_t {
        VISIT,   // drawing the children of an object that was drawn
        SEARCH,  // looking for independent descendants below an object that is not visible
    };
    enum Finish : uint8_t {
        FINISH_ROOT,      // the walk's own object: its after-children step only
        FINISH_DRAWN,     // a drawn child: its after-children step, then its end
        FINISH_END,       // a child searched after its begin: its end
        FINISH_IF_DRAWN,  // a dependent child searched without a begin: ended when it drew
    };
    struct Frame {
        OrvoRenderable* pObject;
        OrvoRenderable* pNext;
        const OrvoRenderable* pStop;  // SEARCH: the object the lazily begun chain stops at
        Kind eKind;
        Finish eFinish;
        bool bDrawn;  // SEARCH: something below was drawn (the chain is begun)
    };

    static void Run(OrvoRenderable* root);
    // The base step of a Render that the walk called: true when it takes over the children.
    static bool Defer(const OrvoRenderable* object) {
        if (ms_pCalled != object || ms_bReached) return false;
        ms_bReached = true;
        return true;
    }

private:
    // Draws a child that was begun, or searches below it; its end comes when its frame ends.
    static void enter(OrvoRenderable* child);
    static void finish(const Frame& frame);

    static OrvoWalkStack<Frame> ms_Frames;
    static const OrvoRenderable* ms_pCalled;
    static bool ms_bReached;
};

OrvoWalkStack<OrvoRenderWalk::Frame> OrvoRenderWalk::ms_Frames;
const OrvoRenderable* OrvoRenderWalk::ms_pCalled = nullptr;
bool OrvoRenderWalk::ms_bReached = false;

OrvoRenderable::OrvoRenderable()
    : m_Color(1.0f, 1.0f, 1.0f, 1.0f),
      m_nOwnStates(0),
      m_nChangedStates(0),
      m_bRender(true),
      m_nSpreading(0) {
    m_bRenderable = true;
}

OrvoRenderable::OrvoRenderable(const OrvoString& name)
    : OrvoHierarchy(name),
      m_Color(1.0f, 1.0f, 1.0f, 1.0f),
      m_nOwnStates(0),
      m_nChangedStates(0),
      m_bRender(true),
      m_nSpreading(0) {
    m_bRenderable = true;
}

OrvoRenderable::OrvoRenderable(const OrvoRenderable& other)
    : OrvoHierarchy(other),
      m_Color(other.m_Color),
      m_RenderState(other.m_RenderState),
      m_nOwnStates(other.m_nOwnStates),
      m_nChangedStates(other.m_nChangedStates),
      m_bRender(other.m_bRender),
      m_nSpreading(0) {
    m_bRenderable = true;
}

OrvoRenderable& OrvoRenderable::operator=(const OrvoRenderable& other) {
    if (this == &other) return *this;
    OrvoHierarchy::operator=(other);
    ++s_nStateChanges;
    m_Color = other.m_Color;
    m_RenderState = other.m_RenderState;
    m_nOwnStates = other.m_nOwnStates;
    m_bRender = other.m_bRender;
    // The source's stored inherited values came from its own ancestors: here they are taken
    // from this object's, and the children learn the values now in force.
    m_nChangedStates = ~m_nOwnStates & kAllStates;
    uint32_t values[ORVORENDERSTATE_COUNT];
    getRenderStates(values);
    for (OrvoRenderable* child = firstChild(); child != nullptr; child = next(child))
        child->changingRenderStates(kAllStates, values);
    return *this;
}

OrvoRenderable::~OrvoRenderable() {
    if (s_Inherited.pObject == this) s_Inherited.pObject = nullptr;
}

void OrvoRenderable::AddChild(OrvoHierarchy* child) {
    OrvoRenderable* renderable = DynamicCast(child);
    if (renderable == nullptr) return;
    // A new object without children cannot be above this one: this object's values stay what
    // they are while it joins.
    uint32_t values[ORVORENDERSTATE_COUNT];
    getRenderStates(values);
    OrvoHierarchy::AddChild(renderable);
    if (renderable->m_pParent != this) return;
    const uint64_t treeChanges = ms_nTreeChanges;
    renderable->changingRenderStates(kAllStates, values);
    if (renderable->m_pFirstChild != nullptr || treeChanges != ms_nTreeChanges) return;
    // Remember the leaf's values, so that a chain grows below it without climbing again.
    s_Inherited.pObject = renderable;
    s_Inherited.nTreeChanges = ms_nTreeChanges;
    s_Inherited.nStateChanges = s_nStateChanges;
    for (int i = 0; i < ORVORENDERSTATE_COUNT; ++i) {
        const uint32_t bit = 1u << i;
        const bool inherits =
            (renderable->m_nOwnStates & bit) == 0 && (renderable->m_nChangedStates & bit) != 0;
        s_Inherited.nValues[i] =
            inherits ? values[i] : renderable->m_RenderState.GetState(static_cast<ORVORENDERSTATE>(i));
    }
}

OrvoView* OrvoRenderable::GetView() {
    for (OrvoRenderable* above = parentRenderable(); above != nullptr; above = above->parentRenderable()) {
        if (OrvoView* view = OrvoView::DynamicCast(above)) return view->GetView();
    }
    return nullptr;
}

const OrvoView* OrvoRenderable::GetView() const {
    return const_cast<OrvoRenderable*>(this)->GetView();
}

bool OrvoRenderable::isVisible() const {
    return false;
}

void OrvoRenderable::renderAfterChildren() {}

void OrvoRenderable::changingRenderStates(uint32_t mask, const uint32_t* values) {
    // Depth first through the subtree; each object passes on the states it marked, and its
    // children read them from it.
    OrvoRenderable* at = this;
    uint32_t spreading = mask;
    for (;;) {
        uint32_t passing = 0;
        for (int i = 0; i < ORVORENDERSTATE_COUNT; ++i) {
            const uint32_t bit = 1u << i;
            if ((spreading & bit) == 0 || (at->m_nOwnStates & bit) != 0 ||
                at->m_RenderState.GetState(static_cast<ORVORENDERSTATE>(i)) == values[i])
                continue;
            at->m_nChangedStates |= bit;
            passing |= bit;
        }
        at->m_nSpreading = static_cast<uint8_t>(passing);
        if (passing != 0 && at->firstChild() != nullptr) {
            at = at->firstChild();
            spreading = passing;
            continue;
        }
        while (at != this && at->m_pSibling == nullptr) at = static_cast<OrvoRenderable*>(at->m_pParent);
        if (at == this) break;
        at = next(at);
        spreading = static_cast<OrvoRenderable*>(at->m_pParent)->m_nSpreading;
    }
    if (mask != 0) ++s_nStateChanges;
}

void OrvoRenderable::changingRenderState(ORVORENDERSTATE index, uint32_t value) {
    uint32_t values[ORVORENDERSTATE_COUNT] = {};
    values[index] = value;
    changingRenderStates(Bit(index), values);
}

void OrvoRenderable::SetRenderState(ORVORENDERSTATE index, uint32_t value) {
    if (index < 0 || index >= ORVORENDERSTATE_COUNT) return;
    m_nOwnStates &= ~Bit(index);
    changingRenderState(index, value);
    m_nOwnStates |= Bit(index);
    m_RenderState.SetState(index, value);
    ++s_nStateChanges;
}

void OrvoRenderable::SetRenderPriorityOffset(int16_t offset) {
    SetRenderState(ORVORENDERSTATE_PRIORITY, kOffsetFlag + static_cast<uint16_t>(offset));
}

void OrvoRenderable::SetRenderStateInherited(ORVORENDERSTATE index) {
    if (index < 0 || index >= ORVORENDERSTATE_COUNT || (m_nOwnStates & Bit(index)) == 0) return;
    m_nOwnStates &= ~Bit(index);
    ++s_nStateChanges;
    if (const OrvoRenderable* parent = parentRenderable())
        changingRenderState(index, parent->GetRenderState(index));
}

void OrvoRenderable::getRenderStates(uint32_t* values) const {
    if (s_Inherited.pObject == this && s_Inherited.nTreeChanges == ms_nTreeChanges &&
        s_Inherited.nStateChanges == s_nStateChanges) {
        for (int i = 0; i < ORVORENDERSTATE_COUNT; ++i) values[i] = s_Inherited.nValues[i];
        return;
    }
    // Each state is taken from the first object, from here up, that sets it or stored it since
    // it last changed above.
    uint32_t open = kAllStates;
    const OrvoRenderable* at = this;
    for (;;) {
        const uint32_t found = open & (at->m_nOwnStates | ~at->m_nChangedStates);
        const OrvoRenderable* parent = at->parentRenderable();
        const uint32_t taken = parent == nullptr ? open : found;
        for (int i = 0; i < ORVORENDERSTATE_COUNT; ++i)
            if ((taken & (1u << i)) != 0)
                values[i] = at->m_RenderState.GetState(static_cast<ORVORENDERSTATE>(i));
        open &= ~taken;
        if (open == 0) break;
        at = parent;
    }
}

uint32_t OrvoRenderable::GetRenderState(ORVORENDERSTATE index) const {
    if (index < 0 || index >= ORVORENDERSTATE_COUNT) return 0;
    const OrvoRenderable* at = this;
    while ((at->m_nOwnStates & Bit(index)) == 0 && (at->m_nChangedStates & Bit(index)) != 0) {
        const OrvoRenderable* parent = at->parentRenderable();
        if (parent == nullptr) break;
        at = parent;
    }
    return at->m_RenderState.GetState(index);
}

uint32_t OrvoRenderable::GetRenderPriority() const {
    // The priority in force is the absolute one found, plus the offsets found on the way to it.
    const uint32_t bit = Bit(ORVORENDERSTATE_PRIORITY);
    uint32_t offsets = 0;
    const OrvoRenderable* at = this;
    for (;;) {
        while ((at->m_nOwnStates & bit) == 0 && (at->m_nChangedStates & bit) != 0) {
            const OrvoRenderable* parent = at->parentRenderable();
            if (parent == nullptr) break;
            at = parent;
        }
        const uint32_t stored = at->m_RenderState.GetState(ORVORENDERSTATE_PRIORITY);
        if ((stored & kOffsetFlag) == 0) return stored + offsets;
        offsets = ApplyPriority(offsets, stored);
        at = at->parentRenderable();
        if (at == nullptr) return offsets;
    }
}

void OrvoRenderable::RenderBegin() {
    if (OrvoMatrixStack* matrices = static_cast<OrvoMatrixStack*>(OrvoStack<OrvoMat4A16>::GetCurrent()))
        matrices->Push();
    if (OrvoColorStack* colors = static_cast<OrvoColorStack*>(OrvoStack<OrvoColor>::GetCurrent())) {
        colors->Push();
        colors->MultColor(m_Color);
    }
    if (m_nOwnStates == 0) return;
    OrvoStack<OrvoRenderState>* states = OrvoStack<OrvoRenderState>::GetCurrent();
    if (states == nullptr) return;
    states->Push();
    OrvoRenderState& top = states->GetTop();
    for (int i = 0; i < ORVORENDERSTATE_COUNT; ++i) {
        const ORVORENDERSTATE index = static_cast<ORVORENDERSTATE>(i);
        if ((m_nOwnStates & Bit(index)) == 0) continue;
        const uint32_t stored = m_RenderState.GetState(index);
        top.SetState(index,
                     index == ORVORENDERSTATE_PRIORITY ? ApplyPriority(top.GetState(index), stored) : stored);
    }
}

void OrvoRenderable::RenderEnd() {
    if (OrvoStack<OrvoMat4A16>* matrices = OrvoStack<OrvoMat4A16>::GetCurrent()) matrices->Pop();
    if (OrvoStack<OrvoColor>* colors = OrvoStack<OrvoColor>::GetCurrent()) colors->Pop();
    OrvoStack<OrvoRenderState>* states = OrvoStack<OrvoRenderState>::GetCurrent();
    if (states != nullptr && m_nChangedStates != 0) {
        const OrvoRenderState& top = states->GetTop();
        for (int i = 0; i < ORVORENDERSTATE_COUNT; ++i) {
            const ORVORENDERSTATE index = static_cast<ORVORENDERSTATE>(i);
            if ((m_nChangedStates & Bit(index)) != 0) m_RenderState.SetState(index, top.GetState(index));
        }
    }
    if (m_nChangedStates != 0) ++s_nStateChanges;
    m_nChangedStates = 0;
    if (m_nOwnStates != 0 && states != nullptr) states->Pop();
}

void OrvoRenderable::Render() {
    if (OrvoRenderWalk::Defer(this)) return;
    if (m_bRender) walkRender();
    renderAfterChildren();
}

void OrvoRenderable::renderChildren() {
    if (m_bRender) walkRender();
}

void OrvoRenderable::walkRender() {
    if (m_pFirstChild != nullptr) OrvoRenderWalk::Run(this);
}

void OrvoRenderWalk::Run(OrvoRenderable* root) {
    const OrvoRenderable* const outerCalled = ms_pCalled;
    const bool outerReached = ms_bReached;
    ms_pCalled = nullptr;
    const size_t base = ms_Frames.Size();
    if (!ms_Frames.Push(Frame{root, root->firstChild(), nullptr, VISIT, FINISH_ROOT, false})) return;
    while (ms_Frames.Size() > base) {
        Frame& frame = ms_Frames.Top();
        OrvoRenderable* child = frame.pNext;
        if (child == nullptr) {
            const Frame done = frame;
            ms_Frames.Pop();
            // A dependent child that drew something below it was begun by that drawing.
            if (done.eFinish == FINISH_IF_DRAWN && done.bDrawn) ms_Frames.Top().bDrawn = true;
            finish(done);
            continue;
        }
        frame.pNext = OrvoRenderable::next(child);
        if (!child->m_bRender) continue;
        if (frame.eKind == VISIT) {
            child->RenderBegin();
            enter(child);
        } else if (!child->m_bDependent) {
            if (!frame.bDrawn) {
                frame.bDrawn = true;
                frame.pObject->beginChain(frame.pStop);
            }
            child->RenderBegin();
            enter(child);
        } else {
            const OrvoRenderable* stop = frame.bDrawn ? frame.pObject : frame.pStop;
            ms_Frames.Push(Frame{child, child->firstChild(), stop, SEARCH, FINISH_IF_DRAWN, false});
        }
    }
    ms_pCalled = outerCalled;
    ms_bReached = outerReached;
    if (base == 0) ms_Frames.Trim();
}

void OrvoRenderWalk::enter(OrvoRenderable* child) {
    // A child without children of its own is finished at once, without a frame.
    if (!child->isVisible()) {
        OrvoRenderable* first = child->firstChild();
        if (first == nullptr || !ms_Frames.Push(Frame{child, first, child, SEARCH, FINISH_END, false}))
            child->RenderEnd();
        return;
    }
    ms_pCalled = child;
    ms_bReached = false;
    child->Render();
    ms_pCalled = nullptr;
    if (ms_bReached) {
        OrvoRenderable* first = child->m_bRender ? child->firstChild() : nullptr;
        if (first != nullptr && ms_Frames.Push(Frame{child, first, nullptr, VISIT, FINISH_DRAWN, false}))
            return;
        child->renderAfterChildren();
    }
    child->RenderEnd();
}

void OrvoRenderWalk::finish(const Frame& frame) {
    switch (frame.eFinish) {
        case FINISH_ROOT:
            break;
        case FINISH_DRAWN:
            frame.pObject->renderAfterChildren();
            frame.pObject->RenderEnd();
            break;
        case FINISH_END:
            frame.pObject->RenderEnd();
            break;
        case FINISH_IF_DRAWN:
            if (frame.bDrawn) frame.pObject->RenderEnd();
            break;
    }
}

void OrvoRenderable::beginChain(const OrvoRenderable* stop) {
    OrvoRenderable* chain[kMaxBeginChain];
    int count = 0;
    for (OrvoRenderable* at = this; at != nullptr && at != stop && count < kMaxBeginChain;
         at = at->parentRenderable())
        chain[count++] = at;
    while (count > 0) chain[--count]->RenderBegin();
}
