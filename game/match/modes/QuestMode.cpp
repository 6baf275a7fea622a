/*
 * Runs a quest match on top of the common match mode: it chooses the build options, starts the
 * main task and the opening animation, keeps the statistics and picks the closing effect. Ending
 * goes through EndMatch, whose reason later decides the room result in ExitCB.
 */
#include <cstdlib>

#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchAI.h"
#include "match/MatchTasks.h"
#include "match/modes/GameMode.h"
#include "system/GameClient.h"

QuestMode* g_pQuestMode = nullptr;

namespace {

const char* const kQuestGroups[] = {"Map",       "Player", "Ball",      "NPC", "GoalKeeper",
                                    "Indicator", "Effect", "Interface", "Item"};

// Falls back to 60 without settings or with a rate of 0, so lengths in frames never become 0
// through the rate.
int32_t Fps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

}  // namespace

QuestMode::QuestMode() : GameMode(MODE_QUEST, "QuestMode") {
    g_pQuestMode = this;
    m_BuildOptions.m_bAIAttributes = false;
    m_BuildOptions.m_bSecondZoneLoad = false;
    m_BuildOptions.m_bStartItemBoxes = false;
    m_BuildOptions.m_MainTaskName = "Quest";
}

QuestMode::~QuestMode() {
    // Leaves the pointer alone if a newer mode has already taken it over.
    if (g_pQuestMode == this) g_pQuestMode = nullptr;
}

const char* const* QuestMode::ResourceGroups() const {
    return kQuestGroups;
}

void QuestMode::AfterCommonLoad() {
    // Counted in frames: at 60 per second, 11 * 60 = 660; 0 without a red zone.
    m_RedZoneLength = m_Setup.m_bRedZone ? 11 * Fps() : 0;
}

void QuestMode::InitCB() {
    EnterMatch();
    m_bGivenUp = false;
}

void QuestMode::ExecCB() {
    CMatchMode::ExecCB();
    MatchAI().Update();
    UpdateTeamMarkers();
}

void QuestMode::StartPlay() {
    if (m_pMainTask != nullptr) m_pMainTask->Start(m_MatchLength);
    m_pAnimTask =
        new CMatchWaitTask("AnimTask", 6 * Fps(), this, &CMatchMode::OnCameraAnimationEnd, &m_pAnimTask);
    LinkScene();
}

// Type 0 sets slot 0 outright, while 1 to 18 add up. Slot 19 holds type 1 minus type 13, and slot
// 0 tells whether that is positive: 2 of type 1 and 1 of type 13 give 1 and 1.
void QuestMode::AddStat(int32_t type, int32_t value) {
    if (type == 0) {
        m_Stats[0] = value;
        return;
    }
    if (type < 1 || type > 18) return;
    m_Stats[type] += value;
    if (type == 1 || type == 13) {
        m_Stats[19] += type == 1 ? value : -value;
        m_Stats[0] = m_Stats[19] > 0 ? 1 : 0;
    }
    // Slots 20 to 24 hold differences of paired types: type 3 adds to slot 21 and type 15
    // subtracts from it.
    if (type >= 2 && type <= 6) m_Stats[20 + type - 2] += value;
    if (type >= 14 && type <= 18) m_Stats[20 + type - 14] -= value;
}

void QuestMode::Abandon() {
    // Set before EndMatch, which may choose the effect from this flag at once.
    m_bGivenUp = true;
    EndMatch(END_RESULT);
}

void QuestMode::EndMatch(int32_t kind) {
    CMatchMode::EndMatch(kind);
    if (GAMECLIENT != nullptr) GAMECLIENT->SendMatchReady();
    if (m_EndReason == END_RESULT) ShowResultEffect();
}

void QuestMode::ShowResultEffect() {
    m_EndPhaseLength = int32_t(SETTINGS != nullptr ? SETTINGS->GetFadeTime() : 3u) + 3;
    if (m_p2DEffectRoot != nullptr) m_p2DEffectRoot->DeleteAllChildren();
    const bool failed = m_bGivenUp || !m_bObjectivesMet;
    m_strResultEffect = OrvoString(failed ? "eff_mission_failed" : "eff_mission_completed01");
}

void QuestMode::ExitCB() {
    CMatchMode::ExitCB();
    m_RoomResult = m_EndReason == END_RESULT ? 3 : m_EndReason == END_KICKED ? 4 : 0;
}
