#pragma once

// The five render states that renderables pass down their subtree through the render-state
// stack.

#include <cstdint>

#include "Common/OrvoExport.h"

enum ORVORENDERSTATE : int32_t {
    ORVORENDERSTATE_LAYER = 0,         // render layer handed to the render queue
    ORVORENDERSTATE_PRIORITY = 1,      // absolute priority, or a signed offset with the top bit set
    ORVORENDERSTATE_TOON = 2,          // toon and outline mode flags
    ORVORENDERSTATE_OUTLINEWIDTH = 3,  // outline width, a float stored bit for bit
    ORVORENDERSTATE_SHADOW = 4,        // 1: the object casts shadow volumes
    ORVORENDERSTATE_COUNT = 5,
};

class ORVO_EXPORT OrvoRenderState {
public:
    OrvoRenderState() : m_nStates{} {}
    ~OrvoRenderState() {}

    uint32_t GetState(ORVORENDERSTATE index) const { return m_nStates[index]; }
    void SetState(ORVORENDERSTATE index, uint32_t value) { m_nStates[index] = value; }

    bool operator==(const OrvoRenderState& other) const {
        for (int i = 0; i < ORVORENDERSTATE_COUNT; ++i) {
            if (m_nStates[i] != other.m_nStates[i]) {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const OrvoRenderState& other) const { return !(*this == other); }

private:
    uint32_t m_nStates[ORVORENDERSTATE_COUNT];
};
