#pragma once

// The tangent pair of a contact or joint axis, shared by both physics engines so that
// their friction directions agree bit for bit.

#include "Common/OrvoExport.h"
#include "Math/OrvoVector.h"

// Two unit vectors p and q perpendicular to the unit vector n and to each other, q = n x p.
// p lies in the plane x = 0 when |n.y| > sqrt(1/2), else in the plane y = 0.
ORVO_EXPORT void BuildTangentPair(const OrvoVec3& n, OrvoVec3& p, OrvoVec3& q);
