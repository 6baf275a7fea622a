/*
 * Drives two scripted NPCs in different ways. The coach runs off a frame counter advanced in his
 * own Update, which picks the clip, the bubble and the chat tip. The big mama is driven by the
 * entry, step and release callbacks in the table at the end, each action naming the next one. The
 * id of the item that called her travels along that chain as the action's parameter, while her
 * target and the last clip time seen live on the actor itself.
 */
#include "npc/TrainingNpcs.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/GoalKeeper.h"
#include "data/GameShellServices.h"
#include "match/MatchHash.h"
#include "npc/NpcFactories.h"
#include "system/GameApp.h"
#include "system/GameEffectNode.h"
#include "system/ShakeCamera.h"

namespace {

// The running clip is faded out first; with no controller yet there is nothing to fade and the new
// clip simply starts.
void SwitchClip(CNpcActor& actor, const char* clip) {
    if (actor.m_pAnimController != nullptr) actor.m_pAnimController->FadeOut(1.0f, true);
    actor.StartClip(clip, true, 1.0f);
}

OrvoWString Text(int32_t id) {
    return OrvoWString(GameShell().GetText(uint32_t(id)).c_str());
}

}  // namespace

// Any id but 2052 gets the longer range, including the 0 the coach passes when there is no
// GameApp.
int32_t Coach_LastTip(int32_t languageId) {
    return languageId == 2052 ? 2066 : 2075;
}

// ---- The coach ----

CCoach::CCoach(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind),
      m_LastTip(Coach_LastTip(GameApp() != nullptr ? GameApp()->GetLanguageId() : 0)) {
    Start();
    m_strName = Text(2010).ToString();
    m_Tip = kFirstTip;
    CActorSpeechBubble* bubble = ActorOverlays().CreateSpeechBubble(
        *this, "256psd01.png", Text(2009), OrvoColor(0.0f, 0.0f, 0.0f, 1.0f), 20.0f, 1.0f);
    SetSpeechBubble(bubble);
    // Creation may yield no bubble, so Update tests m_pSpeechBubble again before each use.
    if (bubble != nullptr) {
        bubble->SetText(Text(2009), true);
        bubble->Show();
    }
    EnableRender(true);
    AttachOverlays();
}

int CCoach::Update(float time, bool originOnly, bool descend) {
    const CActorWorld* world = World();
    // Outside play the counter stands still, so an interrupted tip resumes at the same frame; the
    // base update below runs regardless.
    if (world != nullptr && world->IsInPlay()) {
        UpdatePositionFromNode();
        if (m_Counter == 0) {
            if (m_pSpeechBubble != nullptr) {
                m_pSpeechBubble->SetText(Text(2009), true);
                m_pSpeechBubble->Show();
            }
            SwitchClip(*this, "tr_jiaolianA_2");
            ShowChat(Text(m_Tip), 10, 0);
        }
        if (m_Counter == kSpeakFrames) {
            if (m_pSpeechBubble != nullptr) m_pSpeechBubble->Hide();
            SwitchClip(*this, "tr_jiaolianA_1");
            // The tip advances when the speech ends, so m_Tip already names the next one for the
            // rest of the period. With a last tip of 2075, 2075 + 1 exceeds it and the cycle
            // returns to 2061.
            m_Tip = m_Tip + 1 > m_LastTip ? m_FirstTip : m_Tip + 1;
        }
        UpdateActions(time);
        // Runs 0 to 899 and wraps to 0, which triggers the next speech; the tests above rely on
        // each value being seen once per period.
        m_Counter = (m_Counter + 1) % kPeriod;
    }
    return CMapNpc::Update(time, originOnly, descend);
}

// The tip and the counter decide what he does next, so both go into the match hash after the base
// state.
uint64_t CCoach::HashState(uint64_t hash) const {
    hash = CMapNpc::HashState(hash);
    hash = MatchHash_I32(hash, m_Tip);
    return MatchHash_I32(hash, m_Counter);
}

// ---- The big mama ----

CBigMama::CBigMama(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    m_MoveState = 5;
    StartClip("hitkeeperfirst", false, 5.0f);
    m_strName = desc.m_strType;
    m_pTarget = nullptr;
    m_LocalBox = OrvoAABB(OrvoVec3(-0.1f, 0.0f, -0.1f), OrvoVec3(0.1f, 0.2f, 0.1f));
    Disappear(true);
    Start();
}

void CBigMama::ResetForKickOff() {
    // Calls CActor's version by name, so no override in the classes between runs here.
    CActor::ResetForKickOff();
    Disappear(true);
    m_TimedEffects.clear();
    if (CAction* main = GetAction(0)) main->Quit();
}

void CBigMama::Appear(const OrvoVec3& position, float heading, CActor* target, int32_t itemId) {
    CMapNpc::Appear(position, heading, target, itemId);
    // The item id is handed over as text, because an action's parameter is a string; AppearEntry
    // turns it back into a number.
    if (CAction* appear = AddAction("BigMamaAppear"))
        appear->SetParameter(OrvoStringConverter::ToString(itemId));
}

void CBigMama::SaveState() {
    CMapNpc::SaveState();
    // Only the pointer is kept, so the target must still exist when the state is restored.
    m_pSavedTarget = m_pTarget;
}

void CBigMama::RestoreState() {
    CMapNpc::RestoreState();
    m_pTarget = m_pSavedTarget;
}

// ---- The big mama's actions ----

namespace {

CBigMama* Mama(CNpcAction& a) {
    return a.Npc<CBigMama>();
}

void MamaRelease(CNpcAction& a) {
    CBigMama* mama = Mama(a);
    if (mama == nullptr) return;
    mama->RemoveTimedEffectById(a.m_Counter, nullptr);
    mama->Disappear(false);
}

void AppearEntry(CNpcAction& a) {
    a.m_Counter = int32_t(OrvoStringConverter::ToUInt(a.GetParameter()));
    a.Play("hitkeeperfirst", true);
    if (CBigMama* mama = Mama(a)) {
        mama->m_fClipTimer = 0.0f;
        CGameEffectNode* effect = new CGameEffectNode(OrvoString("eff_bigmama_01"), true);
        mama->AddChild(effect);
    }
}

void AppearStep(CNpcAction& a, float) {
    // Clip time is compared in frames: two seconds' worth at Npc_Fps(). The item id goes on as the
    // next action's parameter.
    if (a.ClipTime() >= 2.0f * Npc_Fps()) a.Next("BigMamaRun", a.m_Counter);
}

void RunEntry(CNpcAction& a) {
    a.m_Counter = int32_t(OrvoStringConverter::ToUInt(a.GetParameter()));
    a.Play("hitkeeper_run", true);
    if (CBigMama* mama = Mama(a)) {
        if (mama->m_pAnimController != nullptr) mama->m_pAnimController->Speed(3.0f);
    }
}

void RunStep(CNpcAction& a, float) {
    CBigMama* mama = Mama(a);
    // Without a target she stays in this action and runs on the spot of this check each step.
    if (mama == nullptr || mama->m_pTarget == nullptr) return;
    mama->TurnToward(mama->m_pTarget->m_Position);
    if (mama->FlatDistance(mama->m_pTarget->m_Position) > 2.5f) return;
    // A target that is not a goalkeeper takes no hit, yet the hit action still follows.
    if (CGoalKeeper* keeper = dynamic_cast<CGoalKeeper*>(mama->m_pTarget)) keeper->HitByBigMama(a.m_Counter);
    a.Next("BigMamaHit", a.m_Counter);
}

void HitEntry(CNpcAction& a) {
    a.Play("hitkeeper", false);
    // HitStep compares against this as the previous clip time, so it must restart at 0 or the
    // first shakes could be missed.
    if (CBigMama* mama = Mama(a)) mama->m_fClipTimer = 0.0f;
}

void HitRelease(CNpcAction& a) {
    if (CBigMama* mama = Mama(a)) mama->Disappear(false);
}

void HitStep(CNpcAction& a, float) {
    CBigMama* mama = Mama(a);
    if (mama == nullptr) return;
    const float t = a.ClipTime(), m = mama->m_fClipTimer;
    CActorWorld* world = a.GetWorld();
    // Each test is true only in the step that crosses its frame: going from 31.5 to 33 passes 32
    // and shakes once, and the next step starts from 33. A long step that crosses two marks still
    // shakes once.
    if ((m <= 32.0f && t > 32.0f) || (m <= 46.0f && t > 46.0f) || (m <= 98.0f && t > 98.0f)) {
        if (CShakeCamera* camera =
                dynamic_cast<CShakeCamera*>(world != nullptr ? world->GetCameraNode() : nullptr))
            camera->StartShake(10, 0.5f);
    }
    // A pending goal cuts the clip short; without a world only the clip's end finishes the action.
    if (!a.ClipStopped() && (world == nullptr || !world->IsGoalPending())) {
        mama->m_fClipTimer = t;
        return;
    }
    HitRelease(a);
    a.ActionQuitNext("");
}

}  // namespace

const CNpcActionRow kTrainingActions[] = {
    {"BigMamaAppear", &AppearEntry, &AppearStep, nullptr, &MamaRelease, nullptr},
    {"BigMamaRun", &RunEntry, &RunStep, nullptr, &MamaRelease, nullptr},
    {"BigMamaHit", &HitEntry, &HitStep, nullptr, &HitRelease, nullptr},
};
// A row added or removed must be matched in kTrainingActionCount, or the build stops here.
static_assert(sizeof kTrainingActions / sizeof kTrainingActions[0] == kTrainingActionCount,
              "the table's size");
