/*
 * Keeps the address of the owner's variable without writing to it; the destructor reads it, so the
 * variable must outlive the node.
 */
#include "system/FollowEffectNode.h"

CFollowEffectNode::CFollowEffectNode(CFollowEffectNode** ownerVariable, const OrvoString& effectName,
                                     bool removeWhenEnded)
    : CGameEffectNode(effectName, removeWhenEnded), m_ppOwnerVariable(ownerVariable) {}

CFollowEffectNode::~CFollowEffectNode() {
    if (m_ppOwnerVariable != nullptr && *m_ppOwnerVariable == this) *m_ppOwnerVariable = nullptr;
}
