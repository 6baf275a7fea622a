#pragma once

// A node an actor keeps as one of its markers while the node hangs elsewhere (under the 2D
// root, the actor's parent or an effect root): when the node goes before the actor, it tells
// the actor, which then forgets it instead of deleting it again.

#include <utility>

#include "actor/Actor.h"

template <class Node>
class CActorMarker : public Node {
public:
    template <class... Args>
    explicit CActorMarker(CActor* owner, Args&&... args)
        : Node(std::forward<Args>(args)...), m_pOwner(owner) {}
    ~CActorMarker() override {
        if (m_pOwner != nullptr) m_pOwner->ForgetMarker(this);
    }
    CActorMarker(const CActorMarker&) = delete;
    CActorMarker& operator=(const CActorMarker&) = delete;

private:
    CActor* m_pOwner;
};
