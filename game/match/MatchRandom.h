#pragma once

// The shared match generator as the match stage draws from it: the game client's generator
// (the network library's, seeded alike on every peer of a room), so that every peer, build and
// replay consumes the same numbers in the same order. Nothing that decides play draws from any
// other source. Without a game client (tools, tests) a generator of the same kind stands in, one
// per game context, seeded 0.

#include <cstdint>

// 0 to 32767 (the C run time's range), advancing the generator.
int32_t Match_Random();
// 0 to just below 1.
float Match_RandomUnit();
// The generator's state, for the frame hash.
uint32_t Match_RandomState();
// Seeds the stand-in generator (used only while no game client exists).
void Match_SeedStandIn(uint32_t seed);
