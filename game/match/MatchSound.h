#pragma once

// Sound effects of the match by their stems ("ACA_GetItem" for "Resource\sound\ACA_GetItem.wav"):
// the sound table's group that holds the stem plays it, positioned in the scene. Nothing plays
// without the sound table or for a stem it does not hold.

#include <cstdint>

#include "Math/OrvoVector.h"

// The sound table's group id and index of a stem; false when no group holds it.
bool MatchSound_Find(const char* stem, uint32_t& group, int32_t& index);
// At a point, attenuated from 1 unit on.
void MatchSound_Play3D(const char* stem, const OrvoVec3& position);
// At a point, attenuated from the point itself (the click sounds).
void MatchSound_Play3DAt(const char* stem, const OrvoVec3& position);
