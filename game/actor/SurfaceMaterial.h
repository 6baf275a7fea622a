#pragma once

// A surface material of the stage as the ball bounces on it: its name, how much of the
// approach speed a bounce gives back (spring coefficient), how strongly the surface grips a
// sliding ball (friction coefficient) and the effects a touch leaves. A stage without a
// material of a name answers with the "Default" record, which is empty unless the stage gives
// one: no spring, no friction, no effects.

#include <vector>

#include "Common/OrvoString.h"

struct CSurfaceMaterial {
    OrvoString m_strName{"Default"};
    float m_fSpring = 0.0f;
    float m_fFriction = 0.0f;
    // "Eff_Ball": the effects of the ball's touch.
    std::vector<OrvoString> m_BallEffects;
};
