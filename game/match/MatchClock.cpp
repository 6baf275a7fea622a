// The match clock: the lengths a setup gives and the count-downs on the screen.

#include "match/MatchClock.h"

#include <cmath>

#include "data/GameSettings.h"
#include "match/MatchSetup.h"
#include "match/MatchSound.h"
#include "match/MatchTasks.h"

namespace {

int32_t Fps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

}  // namespace

CMatchClock::CLengths CMatchClock::ComputeLengths(const CMatchSetup& setup, int32_t fps, int32_t halfTime,
                                                  int32_t fadeTime, float redZoneRatio) {
    CLengths clock;
    clock.m_Break = setup.m_bHalfTimeBreak ? fps * (halfTime + 3 * fadeTime) : 0;
    clock.m_Match = setup.m_MatchLength - (setup.m_bShortStart ? 6 * fps : 0);
    clock.m_Half = setup.m_bWholeLength ? clock.m_Match : (clock.m_Match - clock.m_Break) / 2;
    clock.m_RedZone =
        setup.m_bRedZone ? int32_t(std::lround(double(clock.m_Half) * double(redZoneRatio))) : 0;
    return clock;
}

void CMatchClock::ShowCountDown(int32_t count) {
    int32_t limit = 0;
    const bool half = m_CountDownName == "First" || m_CountDownName == "Second";
    if (half)
        limit = m_CountDownLimit;
    else if (m_CountDownName == "Half")
        limit = int32_t(SETTINGS != nullptr ? SETTINGS->GetHalfTime() : 20u) * Fps();
    else
        return;
    if (count > limit) return;
    CClockLayout layout;
    layout.m_X = 12.0f;
    layout.m_Y = -133.0f;
    layout.m_DigitWidth = 38.0f;
    layout.m_DigitHeight = 40.0f;
    OrvoString name = m_CountDownName;
    name += "Count";
    CClockTask* clock =
        new CClockTask(0, name.c_str(), "combo_0_9.png", 0, count, layout, &m_pCountDownTask, true);
    m_pCountDownTask = clock;
    clock->Start(count);
    if (!half) return;
    for (const char* stem : {"SYS_Clock_1", "SYS_Clock_2"}) {
        uint32_t group = 0;
        int32_t index = -1;
        if (MatchSound_Find(stem, group, index)) clock->AddTickSound(group, index);
    }
    clock->SetThreshold(6);
}
