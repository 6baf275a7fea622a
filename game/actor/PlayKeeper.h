#pragma once

// What the players' items and abilities do to the goalkeepers, reached only through these
// operations (the keeper's own names in brackets). An actor that is no keeper, or none, is left
// alone.
//
// Main thread only.

#include <cstdint>

#include "Math/OrvoVector.h"

class CActor;

// A timed change of one of the keeper's three chances (0 catch, 1 punch, 2 miss) by an item of
// that id, for that many frames (-1: until removed) (AddChanceModifier).
void PlayKeeper_AddChanceModifier(CActor* keeper, int32_t chance, int32_t value, int32_t itemId,
                                  int32_t frames);
// Where the keeper stands and faces between plays; false for an actor that is no keeper.
bool PlayKeeper_GetHome(const CActor* keeper, OrvoVec3& position, float& heading);
