#include "match/MatchRandom.h"

#include "system/GameClient.h"

namespace {

uint32_t g_StandInSeed = 0;

}  // namespace

int32_t Match_Random() {
    if (GAMECLIENT != nullptr) return GAMECLIENT->Random();
    g_StandInSeed = g_StandInSeed * 214013u + 2531011u;
    return int32_t((g_StandInSeed >> 16) & 0x7FFF);
}

float Match_RandomUnit() {
    return float(Match_Random()) * 0.000030517578125f;
}

uint32_t Match_RandomState() {
    return GAMECLIENT != nullptr ? GAMECLIENT->m_nRandomSeed : g_StandInSeed;
}

void Match_SeedStandIn(uint32_t seed) {
    g_StandInSeed = seed;
}
