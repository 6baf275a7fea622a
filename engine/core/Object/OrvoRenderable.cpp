#include "Object/OrvoRenderable.h"

#include "Math/OrvoStack.h"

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

}  // namespace

OrvoRenderable::OrvoRenderable()
    : m_Color(1.0f, 1.0f, 1.0f, 1.0f), m_nOwnStates(0), m_nChangedStates(0), m_bRender(true) {}

OrvoRenderable::OrvoRenderable(const OrvoString& name)
    : OrvoHierarchy(name),
      m_Color(1.0f, 1.0f, 1.0f, 1.0f),
      m_nOwnStates(0),
      m_nChangedStates(0),
      m_bRender(true) {}

OrvoRenderable::OrvoRenderable(const OrvoRenderable& other)
    : OrvoHierarchy(other),
      m_Color(other.m_Color),
      m_RenderState(other.m_RenderState),
      m_nOwnStates(other.m_nOwnStates),
      m_nChangedStates(other.m_nChangedStates),
      m_bRender(other.m_bRender) {}

OrvoRenderable& OrvoRenderable::operator=(const OrvoRenderable& other) {
    if (this == &other) return *this;
    OrvoHierarchy::operator=(other);
    m_Color = other.m_Color;
    m_RenderState = other.m_RenderState;
    m_nOwnStates = other.m_nOwnStates;
    m_bRender = other.m_bRender;
    // The source's stored inherited values came from its own ancestors: here they are taken
    // from this object's, and the children learn the values now in force.
    m_nChangedStates = ~m_nOwnStates & kAllStates;
    for (OrvoRenderable* child = firstChild(); child != nullptr; child = next(child)) {
        for (int i = 0; i < ORVORENDERSTATE_COUNT; ++i) {
            const ORVORENDERSTATE index = static_cast<ORVORENDERSTATE>(i);
            child->changingRenderState(index, GetRenderState(index));
        }
    }
    return *this;
}

OrvoRenderable::~OrvoRenderable() {}

OrvoRenderable* OrvoRenderable::parentRenderable() const {
    return DynamicCast(const_cast<OrvoHierarchy*>(m_pParent));
}

void OrvoRenderable::AddChild(OrvoHierarchy* child) {
    OrvoRenderable* renderable = DynamicCast(child);
    if (renderable == nullptr) return;
    OrvoHierarchy::AddChild(renderable);
    if (renderable->m_pParent != this) return;
    for (int i = 0; i < ORVORENDERSTATE_COUNT; ++i) {
        const ORVORENDERSTATE index = static_cast<ORVORENDERSTATE>(i);
        renderable->changingRenderState(index, GetRenderState(index));
    }
}

OrvoView* OrvoRenderable::GetView() {
    OrvoRenderable* parent = parentRenderable();
    return parent != nullptr ? parent->GetView() : nullptr;
}

const OrvoView* OrvoRenderable::GetView() const {
    const OrvoRenderable* parent = parentRenderable();
    return parent != nullptr ? parent->GetView() : nullptr;
}

bool OrvoRenderable::isVisible() const {
    return false;
}

void OrvoRenderable::changingRenderState(ORVORENDERSTATE index, uint32_t value) {
    if ((m_nOwnStates & Bit(index)) != 0 || m_RenderState.GetState(index) == value) return;
    m_nChangedStates |= Bit(index);
    for (OrvoRenderable* child = firstChild(); child != nullptr; child = next(child))
        child->changingRenderState(index, value);
}

void OrvoRenderable::SetRenderState(ORVORENDERSTATE index, uint32_t value) {
    if (index < 0 || index >= ORVORENDERSTATE_COUNT) return;
    m_nOwnStates &= ~Bit(index);
    changingRenderState(index, value);
    m_nOwnStates |= Bit(index);
    m_RenderState.SetState(index, value);
}

void OrvoRenderable::SetRenderPriorityOffset(int16_t offset) {
    SetRenderState(ORVORENDERSTATE_PRIORITY, kOffsetFlag + static_cast<uint16_t>(offset));
}

void OrvoRenderable::SetRenderStateInherited(ORVORENDERSTATE index) {
    if (index < 0 || index >= ORVORENDERSTATE_COUNT || (m_nOwnStates & Bit(index)) == 0) return;
    m_nOwnStates &= ~Bit(index);
    if (const OrvoRenderable* parent = parentRenderable())
        changingRenderState(index, parent->GetRenderState(index));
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
    const uint32_t bit = Bit(ORVORENDERSTATE_PRIORITY);
    const OrvoRenderable* at = this;
    while ((at->m_nOwnStates & bit) == 0 && (at->m_nChangedStates & bit) != 0) {
        const OrvoRenderable* parent = at->parentRenderable();
        if (parent == nullptr) break;
        at = parent;
    }
    const uint32_t stored = at->m_RenderState.GetState(ORVORENDERSTATE_PRIORITY);
    if ((stored & kOffsetFlag) == 0) return stored;
    const OrvoRenderable* parent = at->parentRenderable();
    return ApplyPriority(parent != nullptr ? parent->GetRenderPriority() : 0u, stored);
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
    m_nChangedStates = 0;
    if (m_nOwnStates != 0 && states != nullptr) states->Pop();
}

void OrvoRenderable::Render() {
    if (!m_bRender) return;
    for (OrvoRenderable* child = firstChild(); child != nullptr; child = next(child)) {
        if (!child->m_bRender) continue;
        child->RenderBegin();
        if (child->isVisible())
            child->Render();
        else
            child->renderIndependent(child);
        child->RenderEnd();
    }
}

bool OrvoRenderable::renderIndependent(const OrvoRenderable* stop) {
    bool drawn = false;
    for (OrvoRenderable* child = firstChild(); child != nullptr; child = next(child)) {
        if (!child->m_bRender) continue;
        if (!child->m_bDependent) {
            if (!drawn) {
                beginChain(stop);
                drawn = true;
            }
            child->RenderBegin();
            if (child->isVisible())
                child->Render();
            else
                child->renderIndependent(child);
            child->RenderEnd();
        } else if (child->renderIndependent(drawn ? this : stop)) {
            child->RenderEnd();
            drawn = true;
        }
    }
    return drawn;
}

void OrvoRenderable::beginChain(const OrvoRenderable* stop) {
    OrvoRenderable* chain[kMaxBeginChain];
    int count = 0;
    for (OrvoRenderable* at = this; at != nullptr && at != stop && count < kMaxBeginChain;
         at = at->parentRenderable())
        chain[count++] = at;
    while (count > 0) chain[--count]->RenderBegin();
}
