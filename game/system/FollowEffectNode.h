#pragma once

// A game effect node that its owner keeps in a variable of its own (the player and the item
// box keep some of their effects this way): when the node goes, whether its owner deletes it,
// its parent takes it along or it removes itself at the end of its effect, it clears that
// variable, so the owner never holds a node that is gone.

#include "system/GameEffectNode.h"

class CFollowEffectNode : public CGameEffectNode {
public:
    // ownerVariable is the owner's variable that will point to this node (null: none).
    CFollowEffectNode(CFollowEffectNode** ownerVariable, const OrvoString& effectName, bool removeWhenEnded);
    // Clears the owner's variable while it still points to this node; a variable the owner has
    // already given to another node keeps that one.
    ~CFollowEffectNode() override;

    // Two nodes would clear one variable.
    CFollowEffectNode(const CFollowEffectNode&) = delete;
    CFollowEffectNode& operator=(const CFollowEffectNode&) = delete;

    CFollowEffectNode** GetOwnerVariable() const { return m_ppOwnerVariable; }

private:
    CFollowEffectNode** m_ppOwnerVariable;
};
