// Fuzz target: "Resource/xml/AIConfig.xml" as a match reads it; the input is the file. The AI's
// zones are loaded for each map id a match may ask for and the agents' tunings for the levels a
// room gives; the zones are then used as the AI uses them (points in the shoot zone, runs clipped
// at the forbidden regions, the regions' spots), and each tuning must hold what its draws rely
// on: moduli of at least one, no weight below zero, waits in order, every number within bounds.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ai/AIAgent.h"
#include "ai/AIControler.h"
#include "platform/Report.h"
#include "state/GameContext.h"
#include "support/FuzzFolder.h"

namespace {

constexpr float kBound = 100000.0f;

bool Within(float value) {
    return std::isfinite(value) && std::fabs(value) <= kBound;
}

void CheckTuning(const AITuning& t) {
    if (t.nUseKiciProbability < 1 || t.nSelfShootProbability < 1 || t.nNobobyDashProbability < 0 ||
        t.nOppTeamUsePushProbability < 0 || t.nTeammateInShootZonePushProbability < 0 ||
        t.nNoBodyEnterWaitFramesMax < t.nNoBodyEnterWaitFramesMin)
        __builtin_trap();
#define ORVO_AI_TUNING_CHECK(key, type, def) \
    if (!Within(float(t.key))) __builtin_trap();
    ORVO_AI_TUNING(ORVO_AI_TUNING_CHECK)
#undef ORVO_AI_TUNING_CHECK
}

void CheckZones(CAIControler& ai) {
    for (const CAIPoint& corner : {ai.m_ShootZoneLT, ai.m_ShootZoneRB, ai.m_MapLeftTop, ai.m_MapRightBottom})
        if (!Within(corner.x) || !Within(corner.z)) __builtin_trap();
    const CAIPoint shot = ai.GetShootZonePoint();
    if (!std::isfinite(shot.x) || !std::isfinite(shot.z)) __builtin_trap();
    const CAIPoint from{0.0f, 0.0f};
    for (const CAIRegion& region : ai.m_Forbidden) {
        // A run to the region's centre stops at its border, or where it began.
        CAIPoint to{region.m_fCentreX, region.m_fCentreZ};
        ai.ClipToForbiddenRegions(from, to);
        if (!std::isfinite(to.x) || !std::isfinite(to.z)) __builtin_trap();
    }
    CAIPoint spot;
    ai.CalcBestSpotNear(spot, shot.x, shot.z, true);
    ai.GetRegionAt(shot.x, shot.z);
}

bool Setup() {
    static platform::ReportSilencer quiet;
    static CGameContextScope game;
    return orvotest::EnterFuzzFolder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    if (!ready) return 0;
    if (!orvotest::WriteFuzzFile(*orvotest::FuzzFolder() / "Resource/xml/AIConfig.xml", data, size)) {
        orvotest::FuzzFolder()->MakeFolder("Resource/xml");
        if (!orvotest::WriteFuzzFile(*orvotest::FuzzFolder() / "Resource/xml/AIConfig.xml", data, size))
            return 0;
    }
    CAIControler& ai = CAIControler::GetInstance();
    for (int32_t map = 0; map <= 6; ++map) {
        ai.ClearZones();
        ai.LoadMapConfig("AIConfig.xml", map);
        CheckZones(ai);
    }
    CAIAgent agent(nullptr);
    CheckTuning(agent.m_Tuning);
    for (int32_t level : {1, 2, 3, 1001, 1002, 1003, 2001}) {
        agent.LoadConfig(level);
        CheckTuning(agent.m_Tuning);
    }
    return 0;
}
