/*
 * Runs the timed parts of a match as countdown tasks that act on the game through the current
 * match mode, or through CMissionTaskHost for missions. Counts are kept in frames, while dt is in
 * seconds, so Fps() converts between the two. An Update override does its own step and hands dt on
 * to the base class. Several Stop overrides return false once the task is ending or finished,
 * which keeps their restore work from running twice. Tasks with an owner pointer clear it in their
 * destructor, but only while it still names them. Screen nodes are optional: without them a task
 * only keeps time.
 */
#include "match/MatchTasks.h"

#include <cstdio>

#include "Object/Orvo2DEntity.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/MissionInfo.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/MatchSound.h"
#include "state/GameContext.h"
#include "system/GameEffectNode.h"
#include "system/SoundManager.h"

namespace {

constexpr float kComboStrength = 50.0f;

CMatchMode* Mode() {
    return CMatchMode::Current();
}

int32_t ModeType() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
}

// A rate of 0 is turned into 60 because callers divide by the result and take remainders with it.
int32_t Fps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

float ScreenWidth() {
    return SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
}

float ScreenHeight() {
    return SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
}

// An effect node under a parent at a place, with a strength; one that removes itself when it
// has ended is not kept (`keeper` null), one that stays is tracked by its keeper.
void PlaceEffect(OrvoNode* parent, const char* name, float x, float y, float strength,
                 CTrackedEffect** keeper) {
    // Without a parent nothing is created and *keeper stays as it was, so callers test their own
    // pointer afterwards.
    if (parent == nullptr) return;
    CGameEffectNode* node = keeper != nullptr ? new CTrackedEffect(keeper, OrvoString(name), false)
                                              : new CGameEffectNode(OrvoString(name), true);
    parent->AddChild(node);
    node->SetStrength(strength);
    node->WTranslate(x, y, 0.0f);
}

// Looks the mission mode up by type rather than taking the current mode. The result is null when
// that mode does not exist or does not implement the host interface, so callers check it.
CMissionTaskHost* MissionHost() {
    return dynamic_cast<CMissionTaskHost*>(CMatchMode::ForType(MODE_MISSION));
}

}  // namespace

// ---- Combo counter ----

CComboCounter::CComboCounter(int32_t team) : m_Team(team) {
    // The label is created once and stays hidden until the first Hit; Reset hides it again instead
    // of deleting it. With no current mode there is no parent, so m_pLabel stays null and the
    // counter works without a display.
    CMatchMode* mode = Mode();
    PlaceEffect(mode != nullptr ? mode->Scene().Get2DEffectRoot() : nullptr, "eff_combo02",
                ScreenWidth() - 85.0f, -110.0f, kComboStrength, &m_pLabel);
    if (m_pLabel != nullptr) m_pLabel->EnableRender(false);
}

CComboCounter::~CComboCounter() {
    ORVO_Print("==========DELETE COMBO PASS========\n");
    DeleteNumber();
    delete m_pLabel;
}

// Hit, Reset and the destructor all come through here, possibly with no number shown. This relies
// on the tracked node keeping m_pNumber up to date through the address it was given, since the
// pointer is not cleared here.
void CComboCounter::DeleteNumber() {
    delete m_pNumber;
}

void CComboCounter::Hit() {
    // At 10 the call returns before the timer is set back, so further hits do not extend the
    // display: it still resets 7 s after the tenth hit.
    if (m_Count >= 10) return;
    ++m_Count;
    m_Timer = 0.0f;
    CMatchMode* mode = Mode();
    PlaceEffect(mode != nullptr ? mode->Scene().GetFrontEffectRoot() : nullptr, "eff_combo",
                ScreenWidth() - 85.0f, -110.0f, kComboStrength, nullptr);
    // The old number has to go before the new one is placed, because both are tracked by the same
    // m_pNumber. The "eff_combo" burst above has no keeper and removes itself.
    DeleteNumber();
    char name[32];
    std::snprintf(name, sizeof name, "eff_combo_%d", m_Count);
    PlaceEffect(mode != nullptr ? mode->Scene().Get2DEffectRoot() : nullptr, name, ScreenWidth() - 85.0f,
                -110.0f, kComboStrength, &m_pNumber);
    if (m_pLabel != nullptr) m_pLabel->EnableRender(true);
    const CMatchCamera* camera = mode != nullptr ? mode->View().GetCurrentCamera() : nullptr;
    MatchSound_Play3D("ACA_PassCombo",
                      camera != nullptr ? camera->GetPosition() : OrvoVec3(0.0f, 0.0f, 0.0f));
}

void CComboCounter::Reset() {
    m_Count = 0;
    m_Timer = 0.0f;
    DeleteNumber();
    if (m_pLabel != nullptr) m_pLabel->EnableRender(false);
}

void CComboCounter::Update(float dt) {
    if (m_Count == 0) return;
    m_Timer += dt;
    if (m_Timer > 7.0f) {
        Reset();
        return;
    }
    if (m_Timer > 5.0f) {
        // Alpha falls linearly over the last two seconds: at 5 s it is (7 - 5) * 0.5 = 1, at 6 s
        // it is 0.5 and at 7 s it reaches 0, when Reset takes over.
        const OrvoColor faded(1.0f, 1.0f, 1.0f, (7.0f - m_Timer) * 0.5f);
        if (m_pLabel != nullptr) m_pLabel->SetColor(faded);
        if (m_pNumber != nullptr) m_pNumber->SetColor(faded);
    }
}

// ---- Main task ----

CGameTask::CGameTask(int32_t id, const char* name, const CMatchTiming& timing, bool redZone, bool halfTime,
                     bool* flag)
    : CMatchTask(id, name), m_Timing(timing), m_bRedZone(redZone), m_bHalfTime(halfTime), m_pFlag(flag) {}

// The flag belongs to the caller and is written here, so it must outlive the task. It turns false
// when the task is deleted, not when it is stopped.
CGameTask::~CGameTask() {
    m_pCombo.reset();
    if (m_pFlag != nullptr) *m_pFlag = false;
}

int32_t CGameTask::Start(int32_t parameter) {
    CMatchMode* mode = Mode();
    const CMatchPlayer* player = mode != nullptr ? mode->GetLocalPlayer() : nullptr;
    // The old counter is destroyed before the new one is built, so the nodes of two counters never
    // exist side by side. A restart therefore also begins with a combo of 0.
    m_pCombo.reset();
    m_pCombo = std::make_unique<CComboCounter>(player != nullptr ? player->GetTeam() : 0);
    return CMatchTask::Start(parameter);
}

// Drops the counter whatever state the task is in. CountCombo then ignores passes until the next
// Start builds a new one.
bool CGameTask::Stop(bool graceful) {
    m_pCombo.reset();
    return CMatchTask::Stop(graceful);
}

void CGameTask::CountCombo(bool hit) {
    if (m_pCombo == nullptr) return;
    if (hit)
        m_pCombo->Hit();
    else
        m_pCombo->Reset();
}

void CGameTask::EndOfTime() {
    if (m_pCombo != nullptr) m_pCombo->Reset();
    CMatchMode* mode = Mode();
    const bool quest = ModeType() == MODE_QUEST;
    // A quest checks its objectives and tells the server as its match ends with its result.
    if (mode != nullptr) mode->EndMatch(quest ? END_RESULT : END_NONE);
    // The task is paused, not stopped, so m_pCombo survives the end of time and is only set back
    // to 0.
    Pause();
}

void CGameTask::Update(float dt) {
    CMatchMode* mode = Mode();
    // The clock tests below use the count from before this frame's decrement, which is why their
    // frame numbers carry a + 1.
    const int32_t e = m_Count;
    const int32_t fps = Fps();
    if (mode != nullptr) {
        // Due once per 15 seconds of count: with 60 fps, whenever the count is a multiple of 900.
        if (e % (15 * fps) == 0) mode->StepActorListsPeriodic();
        mode->UpdateActorLists(dt);
        if (m_pCombo != nullptr) m_pCombo->Update(dt);
        if (mode->m_pAIControl != nullptr) mode->m_pAIControl->Update();
    }
    // The clock runs from the first half through the break to the end of the second. A match of
    // no length (the practice field) has no clock: it ends when the player stops it.
    if (mode != nullptr && mode->Clock().m_MatchPhase >= PHASE_PLAYING &&
        mode->Clock().m_MatchPhase <= PHASE_SECOND_HALF && m_Timing.m_MatchLength <= 0) {
        --m_Count;
    } else if (mode != nullptr && mode->Clock().m_MatchPhase >= PHASE_PLAYING &&
               mode->Clock().m_MatchPhase <= PHASE_SECOND_HALF) {
        --m_Count;
        const int32_t T = m_Timing.m_MatchLength, H = m_Timing.m_HalfLength, R = m_Timing.m_RedZoneLength;
        const int32_t F = int32_t(SETTINGS != nullptr ? SETTINGS->GetFadeTime() : 3u) * fps;
        // The count runs down from the match length T, and one event at most fires per frame, the
        // earlier branch winning a tie. With T = 100, H = 40, R = 10 and F = 5: the first red zone
        // starts at 71, half-time at 61, the end fade at 46, the second half at 41, the last red
        // zone at 11, and time is up at 1. The break is thus T - 2H = 20 frames long, including
        // its fades.
        if (e == T + R - H + 1 && m_bRedZone) {
            mode->StartCountdown(R);
        } else if (e == T - H + 1 && m_bHalfTime) {
            mode->StartHalfTimeFade(F, "HalfTimeStartFade", false);
            mode->StartHalfTime();
        } else if (e == H + F + 1 && m_bHalfTime) {
            mode->StartHalfTimeFade(F, "HalfTimeEndFade", true);
        } else if (e == H + 1 && H < T) {
            mode->StartSecondHalf();
        } else if (e == R + 1 && m_bRedZone) {
            mode->StartCountdown(R);
        } else if (e <= 1) {
            EndOfTime();
        }
    }
    CMatchTask::Update(dt);
}

// ---- Goal sequence ----

CGoalTask::CGoalTask(int32_t id, const char* name, int32_t frames) : CMatchTask(id, name) {
    m_Count = frames;
}

int32_t CGoalTask::Start(int32_t parameter) {
    m_Time = 0.0f;
    // Abilities and items are locked for the length of the sequence. Stop unlocks both without
    // looking at what they were before, so nothing else should rely on its own lock lasting
    // through a goal.
    if (CMatchMode* mode = Mode()) {
        mode->Scene().BeginGoalSequence();
        mode->Commands().m_bSpecialAbilityEnabled = false;
        mode->Commands().m_bItemEnabled = false;
    }
    return CMatchTask::Start(parameter);
}

void CGoalTask::Update(float dt) {
    const float before = m_Time;
    m_Time += dt;
    CMatchMode* mode = Mode();
    CCeremonyCamera* ceremony =
        mode != nullptr ? dynamic_cast<CCeremonyCamera*>(mode->View().GetCurrentCamera()) : nullptr;
    // True in the frame whose step passes the moment. Comparing both ends is needed because the
    // summed time rarely equals it: a step from 0.99 to 1.006 crosses 1.0.
    auto crosses = [&](float moment) { return m_Time >= moment && before <= moment; };
    // Only one branch runs per frame, so a long frame that passes both 2.0 and 2.1 steps the goal
    // sequence and skips the camera shot.
    if (crosses(2.1f)) {
        if (mode != nullptr) mode->Scene().StepGoalSequence();
    } else if (crosses(2.0f) || crosses(1.0f)) {
        if (ceremony != nullptr) ceremony->NextShot();
    }
    // The test uses the value before the decrement, so a count of 3 gives 3, 2, 1, 0 and stops on
    // the fourth update.
    const int32_t count = m_Count--;
    if (count < 1) Stop(true);
    CMatchTask::Update(dt);
}

bool CGoalTask::Stop(bool graceful) {
    // Without this guard a second Stop, for instance from an Update that still runs while the task
    // ends, would resume play and step the goal sequence again.
    if (m_TaskState == TASK_ENDING || m_TaskState == TASK_FINISHED) return false;
    if (CMatchMode* mode = Mode()) {
        if (CCeremonyCamera* ceremony = dynamic_cast<CCeremonyCamera*>(mode->View().GetCurrentCamera()))
            ceremony->ResetShot();
        // The camera is left alone if it already sits in slot 10 in a mission, or in slot 5 in the
        // other modes; otherwise it is switched back for play.
        if (ModeType() == MODE_MISSION) {
            if (mode->View().m_CurrentCameraSlot != 10) mode->View().SwitchCamera(11, true, 1);
        } else if (mode->View().m_CurrentCameraSlot != 5) {
            mode->View().SwitchCamera(0, true, 1);
        }
        mode->Commands().m_bSpecialAbilityEnabled = true;
        mode->Commands().m_bItemEnabled = true;
        mode->ResumeAfterGoal();
        mode->Scene().StepGoalSequence();
    }
    return CMatchTask::Stop(graceful);
}

// ---- Fades ----

CFadeTask::CFadeTask(int32_t id, const char* name, OrvoNode* parent, int32_t kind)
    : CMatchTask(id, name), m_Kind(kind) {
    // Without a cover the alpha still moves and the fade ends at the same frame, so game logic can
    // depend on it on any machine.
    if (!GameShell().IsFastCpu() || parent == nullptr) return;
    // The result of new is not kept: the node stores itself in m_pCover through the address passed
    // in, and the next lines already use it.
    new CTrackedRect(&m_pCover, OrvoString("FadeCover"));
    // Screen y runs downwards into negative values, hence the minus on the height.
    m_pCover->SetXY(0.0f, 0.0f, ScreenWidth(), -ScreenHeight());
    m_pCover->SetTexture(OrvoString("common/fade_in_out"));
    m_pCover->Translate(0.0f, 0.0f, -200.0f);
    m_pCover->SetRenderPriority(1000);
    m_pCover->SetRenderLayer(850);
    parent->AddChild(m_pCover);
}

CFadeTask::~CFadeTask() {
    DetachCover();
}

// Called by Stop and again by the destructor, so it depends on the tracked node clearing m_pCover
// when it is deleted.
void CFadeTask::DetachCover() {
    delete m_pCover;
}

void CFadeTask::SetCoverColour() {
    if (m_pCover != nullptr) m_pCover->SetColor(OrvoColor(0.0f, 0.0f, 0.0f, m_Alpha));
}

int32_t CFadeTask::Start(int32_t frames) {
    // Kinds 1 and 3 begin clear and move towards black; the others begin black.
    m_Alpha = m_Kind == 1 || m_Kind == 3 ? 0.0f : 1.0f;
    SetCoverColour();
    // A length of 0 or less gives a step of 0, which Update takes as the sign to stop at once
    // instead of fading forever.
    m_Step = frames > 0 ? 1.0f / float(frames) : 0.0f;
    m_bTurned = false;
    CMatchTask::Start(frames);
    if (m_Kind > 3) m_Count = 0;
    return 1;
}

// With m_bStopAtEnd cleared the task keeps running: the next update steps past the limit, clamps
// again and calls this again. An override must cope with repeated calls in that case.
void CFadeTask::OnFadeEnd() {
    if (m_bStopAtEnd) Stop(true);
}

void CFadeTask::Update(float dt) {
    if (m_TaskState == TASK_RUNNING) {
        if (m_Step == 0.0f) {
            Stop(true);
        } else {
            // Single fades end when alpha passes its limit, not when it reaches it. With 4 frames
            // the step is 0.25: kind 1 goes 0.25, 0.5, 0.75, 1.0 and ends on the fifth update, at
            // 1.25 clamped to 1. Kind 3 turns on the fourth update and ends on the ninth.
            switch (m_Kind) {
                case 0:
                    m_Alpha -= m_Step;
                    if (m_Alpha < 0.0f) {
                        m_Alpha = 0.0f;
                        OnFadeEnd();
                    }
                    break;
                case 1:
                    m_Alpha += m_Step;
                    if (m_Alpha > 1.0f) {
                        m_Alpha = 1.0f;
                        OnFadeEnd();
                    }
                    break;
                case 2:
                    m_Alpha -= m_Step;
                    if (!m_bTurned && m_Alpha <= 0.0f) {
                        m_Alpha = 0.0f;
                        // Turning the sign of the step makes the same subtraction above raise
                        // alpha again; m_bTurned then selects the end test for the way back.
                        m_Step = -m_Step;
                        m_bTurned = true;
                    } else if (m_bTurned && m_Alpha > 1.0f) {
                        m_Alpha = 1.0f;
                        OnFadeEnd();
                    }
                    break;
                case 3:
                    m_Alpha += m_Step;
                    if (!m_bTurned && m_Alpha >= 1.0f) {
                        m_Alpha = 1.0f;
                        m_Step = -m_Step;
                        m_bTurned = true;
                    } else if (m_bTurned && m_Alpha < 0.0f) {
                        m_Alpha = 0.0f;
                        OnFadeEnd();
                    }
                    break;
                default:
                    Stop(true);
                    break;
            }
        }
        // Stop may already have deleted the cover in this update; the null check inside covers
        // that.
        SetCoverColour();
    }
    CMatchTask::Update(dt);
}

bool CFadeTask::Stop(bool graceful) {
    if (m_TaskState == TASK_ENDING || m_TaskState == TASK_FINISHED) return false;
    DetachCover();
    return CMatchTask::Stop(graceful);
}

CHalfTimeFadeTask::CHalfTimeFadeTask(int32_t id, const char* name, OrvoNode* parent, int32_t kind,
                                     CHalfTimeFadeTask** owner, bool endFade)
    : CFadeTask(id, name, parent, kind), m_ppOwner(owner), m_bEndFade(endFade) {
    if (endFade) {
        if (CMatchMode* mode = Mode()) mode->Commands().UnlinkReceivers();
    }
}

// The rest period starts from here, when the finished start fade is deleted, unless the match has
// ended meanwhile. With a half-time of 20 s at 60 fps the countdown gets 1200 frames. The end fade
// only clears its owner pointer.
CHalfTimeFadeTask::~CHalfTimeFadeTask() {
    CMatchMode* mode = Mode();
    if (!m_bEndFade && mode != nullptr && mode->Clock().m_MatchPhase != PHASE_ENDED) {
        const int32_t halfTime = int32_t(SETTINGS != nullptr ? SETTINGS->GetHalfTime() : 20u);
        mode->StartCountdown(halfTime * Fps());
        PlaceEffect(mode->Scene().Get2DEffectRoot(), "eff_half_time_rest", ScreenWidth() / 2.0f,
                    -ScreenHeight() / 2.0f, 50.0f, nullptr);
    }
    // The owner may already point to a newer fade, which must not be wiped.
    if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
}

void CHalfTimeFadeTask::Update(float dt) {
    CFadeTask::Update(dt);
    // The base has just stepped alpha and clamps it to exactly 1 at full black, so this test
    // cannot miss the peak. m_bCovered keeps the mode from being told twice, since alpha can stay
    // at 1 for more than one update.
    if (!m_bEndFade && !m_bCovered && m_Alpha >= 1.0f) {
        m_bCovered = true;
        if (CMatchMode* mode = Mode()) mode->OnHalfTimeCovered();
    }
}

// ---- Half-time rest ----

CHalfTimeRestTask::CHalfTimeRestTask(int32_t id, const char* name, const char* effect)
    : CMatchTask(id, name) {
    CMatchMode* mode = Mode();
    if (effect == nullptr || effect[0] == '\0' || mode == nullptr) return;
    PlaceEffect(mode->Scene().Get2DRoot(), effect, ScreenWidth() / 2.0f, -ScreenHeight() / 2.0f, 80.0f,
                &m_pEffect);
    // The effect is built ahead of time but held still, so it plays from its beginning when Start
    // lets it update.
    if (m_pEffect != nullptr) m_pEffect->EnableUpdate(false);
}

CHalfTimeRestTask::~CHalfTimeRestTask() {
    delete m_pEffect;
}

int32_t CHalfTimeRestTask::Start(int32_t parameter) {
    if (m_pEffect != nullptr) m_pEffect->EnableUpdate(true);
    return CMatchTask::Start(parameter);
}

void CHalfTimeRestTask::Update(float dt) {
    if (m_TaskState == TASK_RUNNING) {
        CMatchMode* mode = Mode();
        if (mode != nullptr) mode->StepRestTime();
        const int32_t count = m_Count--;
        if (count < 1) {
            // A mission's play never stopped receiving: only the other modes link again.
            if (mode != nullptr && ModeType() != MODE_MISSION) mode->Commands().LinkReceivers();
            Stop(true);
        }
    }
    CMatchTask::Update(dt);
}

// ---- Clock ----

void CClockTask::DigitRect(int32_t digit, float out[4]) {
    // Digits lie five to a row in cells of 39 by 41 texels, of which 38 by 40 are shown. Digit 7
    // is column 2 of the second row: left 78, top 146, right 116, bottom 186, each divided by 256.
    // Negative input shows 0, and larger numbers show their last digit.
    const int32_t d = digit < 0 ? 0 : digit % 10;
    const float left = float(39 * (d % 5)), top = float(105 + 41 * (d / 5));
    out[0] = left / 256.0f;
    out[1] = top / 256.0f;
    out[2] = (left + 38.0f) / 256.0f;
    out[3] = (top + 40.0f) / 256.0f;
}

void CClockTask::SeparatorRect(float out[4]) {
    out[0] = 195.0f / 256.0f;
    out[1] = 105.0f / 256.0f;
    out[2] = 208.0f / 256.0f;
    out[3] = 145.0f / 256.0f;
}

CClockTask::CClockTask(int32_t id, const char* name, const char* image, int32_t style, int32_t frames,
                       const CClockLayout& layout, CClockTask** owner, bool endFlag)
    : CMatchTask(id, name),
      m_Style(style == 1 ? 1 : 0),
      m_Layout(layout),
      m_ppOwner(owner),
      m_bEndFlag(endFlag) {
    m_Count = frames;
    // Part seconds are dropped: 5430 frames at 60 fps give 90 s, shown as 1:30. Minutes and
    // seconds are set from this value only, so a Start with a different count would leave the
    // display out of step with it.
    const int32_t seconds = frames > 0 ? frames / Fps() : 0;
    m_Minutes = seconds / 60;
    m_Seconds = seconds % 60;
    CMatchMode* mode = Mode();
    OrvoNode* layer = mode != nullptr ? mode->Scene().Get2DLayer() : nullptr;
    if (layer == nullptr) return;
    // Two digits of minutes, a separator, two of seconds, a separator, two of hundredths.
    const float width = m_Layout.m_DigitWidth, gap = std::round(width / 3.0f);
    const float top = m_Layout.m_Y, bottom = m_Layout.m_Y - m_Layout.m_DigitHeight;
    float x = m_Layout.m_X;
    for (int i = 0; i < kDigits; ++i) {
        if (i == 2 || i == 4) {
            CTrackedRect* separator =
                new CTrackedRect(&m_pSeparators[i / 2 - 1], OrvoString("ClockSeparator"));
            separator->SetXY(x, top, x + gap, bottom);
            separator->SetTexture(OrvoString(image != nullptr ? image : ""));
            float uv[4];
            SeparatorRect(uv);
            separator->SetUV(uv[0], uv[1], uv[2], uv[3]);
            layer->AddChild(separator);
            x += gap;
        }
        CTrackedRect* digit = new CTrackedRect(&m_pDigits[i], OrvoString("ClockDigit"));
        digit->SetXY(x, top, x + width, bottom);
        digit->SetTexture(OrvoString(image != nullptr ? image : ""));
        layer->AddChild(digit);
        x += width;
    }
    SetDigits();
}

CClockTask::~CClockTask() {
    DetachDigits();
    if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
}

void CClockTask::DetachDigits() {
    for (CTrackedRect* digit : m_pDigits) delete digit;
    for (CTrackedRect* separator : m_pSeparators) delete separator;
}

void CClockTask::AddTickSound(uint32_t group, int32_t index) {
    m_TickSounds.emplace_back(group, index);
}

void CClockTask::SetDigits() {
    // The initial value of 100 is shown as 99, since there are only two places for it.
    const int32_t hundredths = int32_t(m_Hundredths) >= 100 ? 99 : int32_t(m_Hundredths);
    // Minutes wrap at 100 on the display: 123 shows as 23, while m_Minutes keeps the full value.
    const int32_t values[kDigits] = {m_Minutes / 10 % 10,
                                     m_Minutes % 10,
                                     m_Seconds / 10,
                                     m_Seconds % 10,
                                     (hundredths < 0 ? 0 : hundredths) / 10,
                                     (hundredths < 0 ? 0 : hundredths) % 10};
    for (int i = 0; i < kDigits; ++i) {
        if (m_pDigits[i] == nullptr) continue;
        float uv[4];
        DigitRect(values[i], uv);
        m_pDigits[i]->SetUV(uv[0], uv[1], uv[2], uv[3]);
    }
}

void CClockTask::Update(float dt) {
    if (m_TaskState == TASK_RUNNING) {
        const int32_t fps = Fps();
        const bool wholeSecond = m_Count % fps == 0;
        // Restarting the hundredths at each whole second keeps rounding errors of dt from adding
        // up. At 60 fps they go to 98.3 and then 96.7.
        m_Hundredths = wholeSecond ? (1.0f - dt) * 100.0f : m_Hundredths - dt * 100.0f;
        // The second is taken off at the start of its run, so a clock of 1:30 shows 1:29.98 after
        // its first update. At 0:00 nothing is taken off.
        if (wholeSecond && m_Count > 0) {
            if (m_Seconds == 0) {
                if (m_Minutes > 0) {
                    --m_Minutes;
                    m_Seconds = 59;
                }
            } else {
                --m_Seconds;
            }
            // Sounds play only when exactly two were added, and never while the seconds field is
            // 0. m_Ticks counts the sounds requested, not the seconds passed.
            if (m_TickSounds.size() == 2 && m_Seconds != 0 && SoundManager() != nullptr) {
                const auto& tick = m_Seconds < m_Threshold ? m_TickSounds[1] : m_TickSounds[0];
                const float at[3] = {0.0f, 0.0f, 0.0f};
                SoundManager()->PlaySe3D(tick.first, tick.second, at, false);
                ++m_Ticks;
            }
        }
        SetDigits();
        const int32_t count = m_Count--;
        // In normal mode outside half-time the clock stops as soon as it turns to 0:00. From 600
        // frames at 60 fps that is at count 60, a second before the count runs out. Elsewhere it
        // runs to count 0, and stops by itself only with the end flag.
        if (ModeType() == MODE_NORMAL && !(Mode() != nullptr && Mode()->Clock().m_bHalfTime) &&
            m_Seconds == 0 && m_Minutes == 0 && wholeSecond)
            Stop(true);
        else if (count < 1 && m_bEndFlag)
            Stop(true);
    }
    CMatchTask::Update(dt);
}

bool CClockTask::Stop(bool graceful) {
    if (m_TaskState == TASK_ENDING || m_TaskState == TASK_FINISHED) return false;
    // The digits leave the screen at the stop, not when the task is deleted. The destructor calls
    // this again for a clock that was never stopped.
    DetachDigits();
    return CMatchTask::Stop(graceful);
}

// ---- Delay and player action ----

CDelayTask::CDelayTask(int32_t id, const char* name, int32_t frames) : CMatchTask(id, name) {
    m_Count = frames;
}

void CDelayTask::Update(float dt) {
    if (m_TaskState == TASK_RUNNING) {
        const int32_t count = m_Count--;
        // The test is below 0, so the callback comes one update later than in tasks testing count
        // < 1: a count of 3 ends on the fifth update.
        if (count < 0) {
            if (CMatchMode* mode = Mode()) mode->OnDelayElapsed();
            Stop(true);
        }
    }
    CMatchTask::Update(dt);
}

CMatchWaitTask::CMatchWaitTask(const char* name, int32_t frames, CMatchMode* mode, Callback callback,
                               CMatchWaitTask** owner)
    : CMatchTask(0, name), m_pMode(mode), m_Callback(callback), m_ppOwner(owner) {
    // The task starts itself, so the creator must not call Start again unless it wants the count
    // set anew.
    CMatchTask::Start(frames);
}

CMatchWaitTask::~CMatchWaitTask() {
    if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
}

// Must be called before the mode or the owner's pointer goes away, because the task holds plain
// pointers to both. Both are cleared first, so neither the callback nor the destructor can reach
// them.
void CMatchWaitTask::Detach() {
    m_ppOwner = nullptr;
    m_pMode = nullptr;
    Stop(false);
}

void CMatchWaitTask::Update(float dt) {
    // Decrements before testing, so a count of 3 ends on the third update, and 0 or less on the
    // first.
    if (m_TaskState == TASK_RUNNING && --m_Count <= 0) {
        Stop(true);
        // The owner's pointer is released before the callback, which may then store a new wait
        // task there without this one clearing it later. The callback must not delete this task,
        // as Update still uses it afterwards.
        if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
        m_ppOwner = nullptr;
        if (m_pMode != nullptr && m_Callback != nullptr) (m_pMode->*m_Callback)();
    }
    CMatchTask::Update(dt);
}

CPlayerActionTask::CPlayerActionTask(int32_t id, const char* name, const CPlayerActionRecord& record,
                                     CMatchPlayer* player, int32_t count)
    : CMatchTask(id, name), m_Record(record), m_pPlayer(player) {
    m_Count = count;
}

void CPlayerActionTask::Update(float dt) {
    if (m_TaskState == TASK_RUNNING) {
        if (m_pPlayer == nullptr) {
            Stop(true);
        } else if (m_Record.m_Threshold > 0.0f && m_Record.m_Threshold <= m_pPlayer->GetCharge()) {
            m_pPlayer->TakeActionRecord(m_Record);
            Stop(true);
        }
    }
    CMatchTask::Update(dt);
}

// ---- Mission timers ----

namespace {

// The steps of the lead object since the mission last became ready.
struct CMissionSteps {
    int32_t m_Count = 0;
};

// The counter lives in the game context, not in the task, so a half-finished run of steps carries
// over to the next timer task. It goes back to 0 when the limit is reached.
int32_t& MissionStepCounter() {
    return OrvoGameContext().Part<CMissionSteps>().m_Count;
}

}  // namespace

CMissionTimerTask::CMissionTimerTask(int32_t id, const char* name, int32_t frames) : CMatchTask(id, name) {
    m_Count = frames;
}

int32_t CMissionTimerTask::Start(int32_t parameter) {
    m_Total = parameter;
    return CMatchTask::Start(parameter);
}

void CMissionTimerTask::Update(float dt) {
    CMissionTaskHost* host = MissionHost();
    if (m_TaskState == TASK_RUNNING && host != nullptr) {
        host->UpdateMissionActors(dt);
        const int32_t state = host->GetMissionState();
        if (state == 1) {
            // The lead object steps for 0.4 s before the mission is ready: 24 updates at 60 fps.
            // The mission time does not run down in this state.
            const int32_t limit = int32_t(float(Fps()) * 0.4f);
            host->StepLeadObject();
            if (++MissionStepCounter() >= limit) {
                host->SetMissionReady();
                MissionStepCounter() = 0;
                if (host->IsMissionActive()) host->FinishLeadStep();
            }
        } else if (state == 2) {
            host->ClearMissionRunning();
            host->SetMissionPhase(5);
            Stop(true);
        } else if (host->IsMissionActive()) {
            // Time runs only while the mission is active, and the test follows the decrement, so a
            // count of 1 ends in this update. A negative count never equals 0 and so gives a
            // mission without a time limit.
            if (m_Count > 0) --m_Count;
            if (m_Count == 0) {
                // With NULLMISSION there is no goal to judge, so the timer just closes the phase.
                // Otherwise the result is settled before the phase changes to 5.
                if (host->GetCurrentMission().NameDiffers(NULLMISSION)) {
                    if (host->CheckMissionResult())
                        host->ClearMissionRunning();
                    else
                        host->FailMission();
                }
                host->SetMissionPhase(5);
                Stop(true);
            }
        }
    }
    CMatchTask::Update(dt);
}

bool CMissionTimerTask::Stop(bool graceful) {
    if (m_TaskState == TASK_ENDING || m_TaskState == TASK_FINISHED) return false;
    // The host is told once, whether the time ran out or the timer was stopped from outside.
    if (CMissionTaskHost* host = MissionHost()) host->CleanUpTimer();
    return CMatchTask::Stop(graceful);
}

bool CMissionTimerTask::Resume() {
    // A saved state of 0 means there is nothing to return to, so the current state is kept.
    if (m_SavedState == 0) return false;
    m_TaskState = m_SavedState;
    return true;
}

CMissionStartTask::CMissionStartTask(int32_t id, const char* name, int32_t frames) : CMatchTask(id, name) {
    m_Count = frames;
}

int32_t CMissionStartTask::Start(int32_t parameter) {
    m_Total = parameter;
    m_bBegun = false;
    return CMatchTask::Start(parameter);
}

void CMissionStartTask::Update(float dt) {
    CMissionTaskHost* host = MissionHost();
    if (m_TaskState == TASK_RUNNING) {
        const int32_t count = m_Count--;
        if (host != nullptr) {
            if (CZoomCamera* camera = host->GetMissionCamera()) camera->ZoomIn();
            // Total minus count is the number of updates so far, since the count was lowered just
            // above. At 60 fps the lead object begins on the 300th update if the count started at
            // the total; m_bBegun keeps it from beginning again.
            if (!m_bBegun && m_Total - m_Count >= 5 * Fps()) {
                m_bBegun = true;
                host->BeginLeadObject();
                host->SetMissionStarted();
            }
        }
        if (count < 1) Stop(true);
    }
    CMatchTask::Update(dt);
}

bool CMissionStartTask::Stop(bool graceful) {
    if (m_TaskState == TASK_ENDING || m_TaskState == TASK_FINISHED) return false;
    // Reported on any first stop, even one that comes before the lead object has begun.
    if (CMissionTaskHost* host = MissionHost()) host->SetStartDone();
    return CMatchTask::Stop(graceful);
}
