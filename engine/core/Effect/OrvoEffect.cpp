/*
 * Owns one tree of nodes through its root: SetRoot takes a tree over, GetDuplicatedRoot hands out
 * copies, and unloading or destruction deletes it.
 */
#include "Effect/OrvoEffect.h"

#include "Object/OrvoNode.h"

OrvoEffect::OrvoEffect(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
                       OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params), m_pRoot(nullptr) {}

OrvoEffect::~OrvoEffect() {
    delete m_pRoot;
    m_pRoot = nullptr;
}

void OrvoEffect::SetRoot(OrvoNode* root) {
    // Without this test, setting the same root again would delete the tree being kept.
    if (root == m_pRoot) return;
    delete m_pRoot;
    m_pRoot = root;
}

OrvoNode* OrvoEffect::GetDuplicatedRoot() const {
    if (m_pRoot == nullptr) return nullptr;
    OrvoHierarchy* copy = OrvoHierarchy::DuplicateHierarchies(m_pRoot);
    OrvoNode* node = OrvoNode::DynamicCast(copy);
    // A copy that is not a node cannot be returned, so it is deleted here rather than leaked.
    if (node == nullptr) delete copy;
    return node;
}

OrvoResource::STATE OrvoEffect::loadBeginImpl(unsigned int) {
    return STATE_LOADED;
}

void OrvoEffect::unloadImpl() {
    // Loading again does not rebuild the tree; SetRoot has to supply a new one.
    delete m_pRoot;
    m_pRoot = nullptr;
}
