/*
 * Both the draws and the state read choose the game client's generator whenever one exists,
 * otherwise the context's own seed.
 */
#include "match/MatchRandom.h"

#include "state/GameContext.h"
#include "system/GameClient.h"

namespace {

// The stand-in generator of the game's context, seeded 0 in each.
struct CStandInRandom {
    uint32_t m_Seed = 0;
};

uint32_t& StandInSeed() {
    return OrvoGameContext().Part<CStandInRandom>().m_Seed;
}

}  // namespace

int32_t Match_Random() {
    if (GAMECLIENT != nullptr) return GAMECLIENT->Random();
    uint32_t& seed = StandInSeed();
    seed = seed * 214013u + 2531011u;
    // Bits 16 to 30 of the new state: seed 0 steps to 2531011, which gives 38.
    return int32_t((seed >> 16) & 0x7FFF);
}

float Match_RandomUnit() {
    return float(Match_Random()) * 0.000030517578125f;
}

uint32_t Match_RandomState() {
    return GAMECLIENT != nullptr ? GAMECLIENT->m_nRandomSeed : StandInSeed();
}

void Match_SeedStandIn(uint32_t seed) {
    StandInSeed() = seed;
}
