// The phases of a match in the mode base: kick-off, goals, half time and the second half, the
// count-down of a half's start, the end, the result record from the server, and the switches
// of match input, AI agents and the actors' saved state. What only the actors can do goes
// through the stage's actors (CMatchStageActors).

#include <cstring>

#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchAI.h"
#include "match/MatchActors.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/MatchRandom.h"
#include "match/MatchTasks.h"
#include "match/ReplayPlayback.h"
#include "match/StageData.h"
#include "net/KOGClient.h"
#include "system/GameClient.h"
#include "system/GameEffectNode.h"
#include "system/InputMap.h"
#include "system/SoundManager.h"

namespace {

int32_t Fps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

void RaiseScore(void* context) {
    ++static_cast<CMatchTeam*>(context)->m_Score;
}

}  // namespace

// ---- Kick-off ----

void CMatchMode::ResetForKickOff() {
    if (m_pStageActors != nullptr) m_pStageActors->ResetForKickOff();
    m_bGoalPending = false;
}

void CMatchMode::GiveKickOffBall(CMatchPlayer* player) {
    if (m_pStageActors != nullptr && player != nullptr) m_pStageActors->GiveBall(player);
}

// ---- Goals ----

bool CMatchMode::OnGoal(int32_t team) {
    m_bGoalPending = true;
    CGoalTask* goal = new CGoalTask(0, "Goal", 5 * Fps());
    goal->Start(5 * Fps());
    View().ShowGoalView(team);
    const int32_t scoring = team == 0 ? 1 : 0;
    Clock().m_KickOffTeam = team == 0 || team == 1 ? team : -1;
    const bool scores = m_ModeType == MODE_NORMAL || m_ModeType == MODE_QUEST;
    const int32_t combo = m_pMainTask != nullptr && m_pMainTask->GetComboCounter() != nullptr
                              ? m_pMainTask->GetComboCounter()->GetCount()
                              : -1;
    if (m_pStageActors != nullptr)
        m_pStageActors->OnGoal(scoring, combo, scores, scores ? &RaiseScore : nullptr, &m_Teams[scoring]);
    else if (scores)
        ++m_Teams[scoring].m_Score;
    return true;
}

// ---- Halves ----

void CMatchMode::StartSecondHalf() {
    Clock().m_MatchPhase = PHASE_SECOND_HALF;
    EnableAI(true, 1);
    Clock().m_KickOffTeam = -1;
    Clock().m_CurrentPeriod = OrvoString("Second");
    // The stage data, the players (who change ends) and the keepers (who take the other goal).
    OnPeriodChanged(Clock().m_CurrentPeriod);
    CMatchTask* goal = GAMECLIENT != nullptr ? GAMECLIENT->FindMatchTask("Goal") : nullptr;
    if (goal != nullptr && View().m_CurrentCameraSlot == 4)
        goal->Stop(false);
    else
        ResetForKickOff();
    CMatchScene::PlaceScreenEffect(Scene().m_p2DRoot, "eff_2nd_half");
    // "Forward" on the keys follows the change of ends.
    if (Controls().m_pInputMap != nullptr) Controls().m_pInputMap->m_Half = 1;
    if (View().m_pCurrentCamera != nullptr)
        View().SetCameraTracking(View().m_pCurrentCamera->GetCameraKind());
    View().SwitchCamera(0, true, 1);
    DisableMatchInput();
    StartWaitTask("eff_321_start");
    ShowTeamEffect();
    // The keepers' second-half step: each stands at the home of its new goal, guarding.
    if (m_pStageActors != nullptr) m_pStageActors->ResetKeepers();
}

void CMatchMode::StartWaitTask(const char* effect) {
    // The wait it replaces stops and forgets this mode: it may outlive it in the client's list.
    if (m_pWaitTask != nullptr) m_pWaitTask->Detach();
    m_pWaitTask = new CMatchWaitTask("WaitTask", 3 * Fps(), this, &CMatchMode::OnCountdownEnd, &m_pWaitTask);
    if (effect != nullptr) CMatchScene::PlaceScreenEffect(Scene().m_p2DLayer, effect);
}

void CMatchMode::OnCountdownEnd() {
    MatchAI().FlipRegionHalves();
    m_bGoalPending = false;
    if (m_pStageActors != nullptr) {
        m_pStageActors->TakeBallFromHolder();
        m_pStageActors->ResetForKickOff();
    }
    CMatchTask* goal = GAMECLIENT != nullptr ? GAMECLIENT->FindMatchTask("Goal") : nullptr;
    if (goal != nullptr && View().m_CurrentCameraSlot == 4) goal->Stop(false);
    View().SwitchCamera(0, false, 0);
    Scene().ClearEffectRoots();
    if (Clock().m_pCountDownTask != nullptr) Clock().m_pCountDownTask->Stop(false);
    EnableMatchInput();
    // The agents' second switch at this point carries no apply flag, so it changes nothing:
    // the agents stay on from EnableMatchInput.
    EnableAI(false, 0);
}

// ---- Input, AI and the actors' states ----

void CMatchMode::EnableMatchInput() {
    Commands().ClearPendingCommands();
    delete m_pTeamEffect;
    Commands().LinkReceivers();
    Commands().m_bAbilityReady = true;
    if (!(Clock().m_CurrentPeriod == "Half")) Commands().m_bItemReady = true;
    EnableAI(true, 1);
}

void CMatchMode::DisableMatchInput() {
    Commands().UnlinkReceivers();
    Commands().m_bAbilityReady = false;
    Commands().m_bItemReady = false;
    EnableAI(false, 1);
}

void CMatchMode::EnableAI(bool on, int32_t apply) {
    if (apply == 1 && m_pStageActors != nullptr) m_pStageActors->EnableAgents(on);
}

void CMatchMode::SuspendActors() {
    if (m_pStageActors != nullptr) m_pStageActors->SaveStates();
    m_bLive = false;
}

void CMatchMode::ResumeActors() {
    if (m_pStageActors != nullptr) m_pStageActors->RestoreStates();
    m_bLive = true;
}

void CMatchMode::ShowTeamEffect() {
    delete m_pTeamEffect;
    const CMatchPlayer* local = GetLocalPlayer();
    if (local == nullptr || m_pStageData == nullptr || Scene().m_pWorldRoot == nullptr) return;
    const LocationInfo& arrow =
        m_pStageData->m_AttackArrows.FindOrAdd(local->GetTeam()).FindOrAdd(Clock().m_CurrentPeriod);
    if (arrow.m_Effect.IsEmpty()) return;
    CTrackedEffect* effect = new CTrackedEffect(&m_pTeamEffect, arrow.m_Effect, false);
    effect->Rename(arrow.m_Effect);
    Scene().m_pWorldRoot->AddChild(effect);
    effect->Translate(arrow.m_Offset);
    effect->RotateY(arrow.m_Yaw);
    effect->SetStrength(1.25f);
}

OrvoWString CMatchMode::PeerName(int32_t peer) const {
    const bool byEntry = (::GetGameModeCode(uint32_t(m_Setup.m_ModeCodeIndex)) >> 12) == 6;
    for (const auto& [slot, entry] : m_Setup.m_Players)
        if ((byEntry ? entry.m_EntryId : slot) == peer) return entry.m_strName;
    return OrvoWString();
}
