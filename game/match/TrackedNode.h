#pragma once

// A scene node that a match object keeps a pointer to, while the node itself hangs in a tree
// that may be destroyed first (a 2D layer, an effect root): the node clears the keeper's
// pointer when it goes, so the keeper never deletes or touches a node that is gone.

#include <utility>

#include "Object/Orvo2DEntity.h"
#include "system/GameEffectNode.h"

template <class Node>
class CTrackedNode : public Node {
public:
    template <class... Args>
    explicit CTrackedNode(CTrackedNode** owner, Args&&... args)
        : Node(std::forward<Args>(args)...), m_ppOwner(owner) {
        if (m_ppOwner != nullptr) *m_ppOwner = this;
    }
    ~CTrackedNode() override {
        if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
    }
    // The keeper lets go of the node: the node no longer clears its pointer.
    void Untrack() { m_ppOwner = nullptr; }
    CTrackedNode(const CTrackedNode&) = delete;
    CTrackedNode& operator=(const CTrackedNode&) = delete;

private:
    CTrackedNode** m_ppOwner;
};

typedef CTrackedNode<Orvo2DRect> CTrackedRect;
typedef CTrackedNode<CGameEffectNode> CTrackedEffect;
