/*
 * Plays an effect by hanging a duplicate of its tree under the node and, when asked, removes the
 * node once that tree has run empty. The constructors look the effect up and try install() at
 * once; Update() tries again in later frames until it succeeds. After that m_bInstalled stays
 * true, and child 0 is taken to be the effect's root by SetStrength(), hasEnded() and the copy
 * constructor.
 */
#include "Object/OrvoEffectNode.h"

#include "Effect/OrvoEffectManager.h"
#include "Object/OrvoEmitter.h"

ORVO_IMPLEMENT_DYNAMIC(OrvoEffectNode, OrvoNode)

namespace {

// A node made before its effect exists never plays it: the name is told as missing.
OrvoEffectPtr EffectByName(const OrvoString& name) {
    OrvoEffectManager* manager = OrvoEffectManager::GetSingletonPtr();
    if (manager == nullptr) return OrvoEffectPtr();
    OrvoEffectPtr effect(manager->Get(name, OrvoString()));
    if (effect.IsNull()) manager->ReportMissing(name, "effect");
    return effect;
}

OrvoEffectPtr EffectByHandle(unsigned int handle) {
    OrvoEffectManager* manager = OrvoEffectManager::GetSingletonPtr();
    return manager != nullptr ? OrvoEffectPtr(manager->Get(handle)) : OrvoEffectPtr();
}

}  // namespace

OrvoEffectNode::OrvoEffectNode(const OrvoString& effectName, bool removeWhenEnded)
    : m_pEffect(EffectByName(effectName)) {
    construct(removeWhenEnded);
}

OrvoEffectNode::OrvoEffectNode(unsigned int effectHandle, bool removeWhenEnded)
    : m_pEffect(EffectByHandle(effectHandle)) {
    construct(removeWhenEnded);
}

OrvoEffectNode::OrvoEffectNode(const OrvoEffectPtr& effect, bool removeWhenEnded) : m_pEffect(effect) {
    construct(removeWhenEnded);
}

// The constructors fill m_pEffect in their initializer lists, because install() already reads it
// here.
void OrvoEffectNode::construct(bool removeWhenEnded) {
    m_bInstalled = false;
    m_bRemoveWhenEnded = removeWhenEnded;
    install();
}

OrvoEffectNode::OrvoEffectNode(const OrvoEffectNode& other)
    : OrvoNode(),
      m_pEffect(other.m_pEffect),
      m_bInstalled(other.m_bInstalled),
      m_bRemoveWhenEnded(other.m_bRemoveWhenEnded) {
    if (!other.m_bInstalled) return;
    if (OrvoHierarchy* duplicate = OrvoHierarchy::DuplicateHierarchies(other.GetChild(0u))) {
        AddChild(duplicate);
        // A duplicate that AddChild() did not take has no owner, so it is deleted here instead of
        // leaking.
        if (duplicate->GetParent() != this) delete duplicate;
    }
}

OrvoEffectNode& OrvoEffectNode::operator=(const OrvoEffectNode& other) {
    if (this == &other) return *this;
    OrvoNode::operator=(other);
    if (m_pEffect.Get() != other.m_pEffect.Get()) m_pEffect = other.m_pEffect;
    m_bInstalled = other.m_bInstalled;
    m_bRemoveWhenEnded = other.m_bRemoveWhenEnded;
    return *this;
}

OrvoEffectNode::~OrvoEffectNode() {
    m_pEffect.SetNull();
}

bool OrvoEffectNode::install() {
    if (m_bInstalled) return true;
    // An empty effect is never loaded and never ends.
    if (m_pEffect.IsNull()) return false;
    // The load is asked for on every try; while IsLoaded() is false the node stays uninstalled and
    // the next Update() comes back here.
    m_pEffect->Load(OrvoResource::RESUME_FLAGS);
    if (!m_pEffect->IsLoaded()) return false;
    if (OrvoNode* duplicate = m_pEffect->GetDuplicatedRoot()) {
        AddChild(duplicate);
        if (duplicate->GetParent() != this) delete duplicate;
    }
    m_bInstalled = true;
    return true;
}

void OrvoEffectNode::EffectInstall() {
    install();
}

void OrvoEffectNode::EffectReinstall() {
    if (!m_bInstalled) return;
    // Clearing first makes the new duplicate child 0 again, where SetStrength() and hasEnded()
    // look for it.
    DeleteAllChildren();
    if (m_pEffect.IsNull()) return;
    if (OrvoNode* duplicate = m_pEffect->GetDuplicatedRoot()) {
        AddChild(duplicate);
        if (duplicate->GetParent() != this) delete duplicate;
    }
}

void OrvoEffectNode::SetStrength(float strength) {
    // Before the install there is nothing to scale and the strength is not kept for later. Only
    // emitters directly under the effect's root are reached.
    const OrvoHierarchy* root = m_bInstalled ? GetChild(0u) : nullptr;
    if (root == nullptr) return;
    for (OrvoHierarchy* child = root->GetChild(0u); child != nullptr; child = child->GetSibling())
        if (OrvoEmitter* emitter = OrvoEmitter::DynamicCast(child)) emitter->SetStrength(strength);
}

bool OrvoEffectNode::hasEnded() const {
    const OrvoHierarchy* root = GetChild(0u);
    // A root that never had children counts as ended too.
    return root == nullptr || root->GetChild(0u) == nullptr;
}

int OrvoEffectNode::Update(float time, bool originOnly, bool descend) {
    if (!m_bInstalled) {
        // The frame that installs the effect goes on to the base update; the end is first tested
        // in the next one.
        install();
    } else if (m_bRemoveWhenEnded && hasEnded()) {
        delete this;
        return 0;
    }
    return OrvoNode::Update(time, originOnly, descend);
}
