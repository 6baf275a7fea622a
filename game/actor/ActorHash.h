#pragma once

// The actors' part of the match's frame hash: the field players in slot order, the goalkeepers,
// the ball and the item and NPC lists of a match world, each through its actor's HashState
// (positions, headings, actions and their states, attributes, fury, items and effects). The
// match registers one with the frame hash (MatchHash_Register) for as long as its world plays.

#include <cstdint>

#include "match/MatchHash.h"

class CActorWorld;

class CActorWorldHash : public CMatchHashSource {
public:
    explicit CActorWorldHash(const CActorWorld* world) : m_pWorld(world) {}
    uint64_t HashState(uint64_t hash) const override;
    // " ball x y z holder; p<slot> x z; ...; k<side> x z; ..." (the positions print).
    void DescribeState(std::string& out) const override;

private:
    const CActorWorld* m_pWorld;
};
