#pragma once

// The effect node the game makes for nearly every visual effect of its actions, actors and
// screens. On a slow processor it spares the effects: it updates its effect on every third
// frame only, with the time of all three frames, so an effect lasts as long as on a fast one.

#include <cstdint>

#include "Object/OrvoEffectNode.h"

class CGameEffectNode : public OrvoEffectNode {
public:
    // The effect by name, installed at once when it is loaded; with the removal flag the node
    // deletes itself once its effect has ended (as the engine's effect node does).
    CGameEffectNode(const OrvoString& effectName, bool removeWhenEnded);

    // On a slow processor the first two of every three calls only gather their time and return
    // 0; the third runs the effect node's update with the time gathered. On a fast one every
    // call runs it. The base update may delete the node (removal flag): do not touch it after a
    // call that ran it.
    int Update(float time, bool originOnly, bool descend) override;

    // Updates to skip before the next one that runs, and the time they gathered.
    int32_t GetFrameSkip() const { return m_nFrameSkip; }
    float GetSkippedTime() const { return m_fSkippedTime; }

private:
    int32_t m_nFrameSkip;
    float m_fSkippedTime;
};
