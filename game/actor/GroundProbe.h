#pragma once

// The vertical ground probe the actors share: a segment at a point's x and z from one height
// to another, tested against layer 1 of a collision map; the hit nearest in height to the
// point (within 10) gives the difference to move by. Each actor decides what to do without a
// probe or without a hit.

#include "Math/OrvoVector.h"

class OrvoPhyMap;

struct CGroundProbe {
    // False when the segment could not be made (nothing was tested).
    bool m_bProbed = false;
    bool m_bHit = false;
    // The hit's height less the point's; 0 without a hit.
    float m_fDifference = 0.0f;
};

CGroundProbe Actor_ProbeGround(OrvoPhyMap& map, const OrvoVec3& point, float lowY, float highY);
