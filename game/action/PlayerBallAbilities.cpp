/*
 * Plays the ball abilities as actions whose work is split over entry, step and quit. Entry puts
 * the player into a clip and, for most of them, locks the player through m_ActionFlags[0]. Step
 * then watches the clip time or a counter and sends off the ball at the chosen moment, with power,
 * deviation and kind set before the direction. Quit undoes what entry took: locks, state flags,
 * paused slots and a ball still hanging on the player. The actions cooperate through the player's
 * m_BallState, through flag 0x40 for a ball on the head, and through slot 1, where "Cool" follows
 * several of the kicks.
 */
#include "action/PlayerBallAbilities.h"

#include <cmath>
#include <cstdio>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "action/PlayerActionSupport.h"
#include "actor/ActorWorld.h"
#include "actor/PlayBall.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"

namespace {

float NearDistance() {
    return Play_Setting(&CGameSettings::GetNearDistance);
}

void EndToIdle(CAction& action) {
    action.QuitNextAndRefreshMask("Breathing");
}

void LinkOrigin(CPlayer& player, const char* axes) {
    player.LinkOrigin(player.GetOriginName(), OrvoString(axes));
}

// Every other player of the match: its ball control waits, or goes on again.
void HoldOthersControl(CPlayer& self, bool hold) {
    // Without a world there are no players to reach, so neither the hold nor its release does
    // anything.
    const CActorWorld* world = ActorWorld();
    if (world == nullptr) return;
    for (const auto& entry : world->GetPlayers()) {
        if (entry.second == nullptr || entry.second == &self) continue;
        if (hold)
            Act_Suspend(*entry.second, 1);
        else
            Act_Resume(*entry.second, 1);
    }
}

}  // namespace

void Act_SetClipSpeed(CPlayer& player, float speed) {
    player.m_fAnimSpeed = speed;
    if (player.m_pAnimController != nullptr) player.m_pAnimController->Speed(speed);
}

// ---- LoopKick, SuddenKick ----

const CClipKickRow kClipKickLoop = {"LoopKick", "loop_kick", &CGameSettings::GetTaskLoopKickDelay,
                                    nullptr,    2,           "@ LoopKick Ball Time: %f\n"};
// Unlike the loop row, this one scales the power by a setting; its null trace simply skips the
// diagnostic line.
const CClipKickRow kClipKickSudden = {
    "SuddenKick", "sudden_kick", &CGameSettings::GetTaskSuddenKickDelay, &CGameSettings::GetSuddenKickRate,
    10,           nullptr};

void CSA_Player_ClipKick::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Act_RefreshCamera();
    player->m_ActionFlags[0] = 1;
    player->m_MoveState = 2;
    PlayAnimation(m_Row.m_Clip, false, kActionFade);
    // The crossing test works against the previous clip time, so it starts from zero here and not
    // from wherever the last clip stopped.
    player->m_fPrevClipTime = 0.0f;
}

void CSA_Player_ClipKick::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // The end of the clip is tested before the kick moment, so a step that finds the clip over
    // leaves without kicking.
    if (Act_EndKickClip(*this, *player)) return;
    if (Act_ClipCrossed(*player, Play_Setting(m_Row.m_Moment))) {
        if (m_Row.m_Trace != nullptr) Play_Trace(m_Row.m_Trace, double(Act_ClipTime(*player)));
        Act_KickFlash(*player, "player_weak_kick", "ACA_WeakKick");
        // With attribute 2 at 20, a rate of 1.5 gives a kick of 30, while a row without a rate
        // kicks with 20.
        const float rate = m_Row.m_PowerRate != nullptr ? Play_Setting(m_Row.m_PowerRate) : 1.0f;
        PlayBall_SetKick(player->GetAttribute(2) * rate, 0.0f, m_Row.m_BallKind);
        PlayBall_KickToward(Act_PointAhead(*player));
        Act_FinishKick(*player);
    }
    // Recorded last: the test above needs the time of the step before, and the next step will
    // start from this one.
    Act_RecordClipTime(*player);
}

// ---- OverHead ----

void CSA_Player_OverHead::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    MatchSound_Play3D(player->m_nGender == 1 ? "sab_overhead" : "sag_overhead", player->m_Position);
    m_Frames = 0;
    m_bKickPending = true;
    player->m_ActionFlags[0] = 1;
    PlayAnimation("over_kick", false, kActionFade);
    player->m_MoveState = 2;
    // The facing is stored now and used at the kick, so a turn during the clip does not change
    // where the ball goes.
    m_Direction = Act_Forward(*player);
    PlayBall_HangOnBallNode(player);
}

void CSA_Player_OverHead::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (Act_ClipEnded(*player)) {
        EndToIdle(*this);
        return;
    }
    // The pending flag makes a plain threshold enough. A slow step that jumps from clip time 103
    // to 106 still kicks, and later steps stop here.
    if (!m_bKickPending || Act_ClipTime(*player) < 104.0f) return;
    // Cleared before the ball is looked up, so a missing ball at this moment uses up the kick
    // instead of delaying it.
    m_bKickPending = false;
    if (PlayBall_Get() == nullptr) return;
    // The ball has to leave the player's node before it is sent off; the aim point below is then
    // taken from its place in the world.
    PlayBall_ReleaseToWorld(player);
    PlayBall_SetKick(player->GetAttribute(2), 0.0f, 5);
    player->m_fCharge = 0.0f;
    player->m_BallState = 2;
    player->m_fBallOffset = NearDistance();
    PlayBall_KickToward(PlayBall_Position() + m_Direction);
    PlayBall_ClearHolder();
    player->m_BallState = 0;
    player->m_bJustKicked = true;
    PlayBall_SetTrailEffect(Act_SideTrail(*player));
}

void CSA_Player_OverHead::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // A player who still holds the ball here was stopped before the kick. The ball is taken off
    // the node and freed so that it does not stay attached to a player doing something else.
    if (PlayBall_Holder() == player) {
        PlayBall_ReleaseToWorld(player);
        PlayBall_ClearHolder();
    }
    player->m_ActionFlags[0] = 0;
    Act_Switch(*player, 1, "Cool");
}

// ---- HeadKick ----

void CSA_Player_HeadKick::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Act_RefreshCamera();
    player->m_ActionFlags[0] = 1;
    player->m_MoveState = 2;
    PlayAnimation("heading", false, kActionFade);
    // The origin is linked on all three axes for the length of the clip; QuitAction goes back to
    // "XZ".
    LinkOrigin(*player, "XYZ");
    player->m_fCharge = 0.0f;
    // Ball control in slot 1 pauses so that it does not act on the ball during the header.
    // QuitAction resumes it, also when the clip is cut short.
    Act_Suspend(*player, 1);
}

void CSA_Player_HeadKick::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (Act_ClipEnded(*player)) {
        EndToIdle(*this);
        return;
    }
    if (PlayBall_Get() != nullptr) {
        const OrvoVec3 d = PlayBall_Position() - player->m_Position;
        const float reach = NearDistance();
        // The height and the ground distance are tested apart. With a near distance of 1, an
        // offset of (0.6, 1.0, 0.6) gives 0.72 on the ground and counts, while the same spot at
        // height 1.3 does not.
        if (d.y >= 0.0f && d.y <= 1.2f && d.x * d.x + d.z * d.z < reach * reach) PlayBall_AddCollider(player);
    }
    Act_RecordClipTime(*player);
}

void CSA_Player_HeadKick::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    LinkOrigin(*player, "XZ");
    player->m_ActionFlags[0] = 0;
    Act_Resume(*player, 1);
}

// ---- HeadHolding, HoldingCount ----

void CSA_Player_HeadHolding::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->m_ActionFlags[0] = 1;
    PlayAnimation("stir_up_stand", false, kActionFade);
    player->m_MoveState = 2;
    PlayBall_HangOnBallNode(player);
    // Breathing and Running read this flag at their entry to choose the clip with the ball on the
    // head.
    player->m_nStateFlags |= 0x40u;
}

void CSA_Player_HeadHolding::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr || !Act_ClipEnded(*player)) return;
    // "HoldingCount" is put in slot 1 beside the idle action that follows. Flag 0x40 stays set
    // across the change, so "Breathing" comes up with its head-ball clip.
    Act_Switch(*player, 1, "HoldingCount");
    EndToIdle(*this);
}

void CSA_Player_HeadHolding::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->m_ActionFlags[0] = 0;
    // Cut short, the ball drops where the player would have held it; a finished one hands it
    // to "HoldingCount".
    if (!Act_ClipEnded(*player)) {
        if (PlayBall_Holder() == player) PlayBall_ReleaseAtAnchor(player);
        player->m_nStateFlags &= ~0x40u;
    }
}

void CSA_Player_HoldingCount::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    m_fHold = 0.0f;
    player->m_nStateFlags |= 0x40u;
    player->m_fCharge = 0.0f;
    Act_Suspend(*player, 2);
}

void CSA_Player_HoldingCount::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // Counts in sixtieths of a second whatever the step length: a setting of 180 holds the ball
    // for three seconds.
    m_fHold += dt * 60.0f;
    // Set again on each step, because Running writes its own speed to the same animation
    // controller.
    Act_SetClipSpeed(*player, 1.5f);
    if (m_fHold > Play_Setting(&CGameSettings::GetTaskHeadHoldContinue)) QuitNextAndRefreshMask("HoldBall");
}

void CSA_Player_HoldingCount::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Act_SetClipSpeed(*player, 1.0f);
    // The flag goes first, then the clip is started anew below. Breathing and Running choose their
    // clip at entry, so without the restart the head-ball loop would play on after the ball has
    // gone.
    player->m_nStateFlags &= ~0x40u;
    if (PlayBall_Holder() == player) PlayBall_ReleaseAtAnchor(player);
    if (player->FindAction("Breathing") != nullptr)
        PlayAnimation("breathing", true, kActionFade);
    else if (player->FindAction("Running") != nullptr)
        PlayAnimation("running", true, kActionFade);
}

// ---- ThroughPass ----

void CSA_Player_ThroughPass::EntryAction() {
    m_Ticks = 0;
    if (m_pPlayer != nullptr) Act_Switch(*m_pPlayer, 0, "ThroughPassKick");
}

void CSA_Player_ThroughPass::Step(float dt) {
    if (m_pPlayer == nullptr) return;
    // Counts ticks and not steps, so the length of the hold does not depend on the frame rate.
    m_Ticks += uint32_t(Play_Ticks(dt));
    if (m_Ticks > 60) Quit();
    // Renewed on each step, since another player's own action may resume slot 1 meanwhile, as
    // HeadKick does when it quits.
    HoldOthersControl(*m_pPlayer, true);
}

void CSA_Player_ThroughPass::QuitAction() {
    // Runs however the action ends, so the other players do not stay on hold after an early stop.
    if (m_pPlayer != nullptr) HoldOthersControl(*m_pPlayer, false);
}

void CSA_Player_ThroughPassKick::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Act_RefreshCamera();
    player->m_ActionFlags[0] = 1;
    PlayAnimation("kick", false, kActionFade);
    player->m_fPrevClipTime = 0.0f;
    player->m_MoveState = 2;
}

void CSA_Player_ThroughPassKick::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // There is no return here: a kick moment that falls in the same step as the end of the clip
    // still sends the ball.
    if (Act_ClipEnded(*player)) EndToIdle(*this);
    if (Act_ClipCrossed(*player, Play_Setting(&CGameSettings::GetTaskKickDelay))) {
        const int32_t r = Match_Random();
        // A non-negative draw gives whole degrees from -5 to 4, turned into radians. A draw of 27
        // leaves 7, which makes 2 degrees or about 0.035.
        const float angle = float((r % 10) - 5) * OrvoMath::PI / 180.0f;
        PlayBall_SetKick(player->GetAttribute(2), angle, 1);
        player->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
        PlayBall_KickToward(PlayBall_Position() + Act_Forward(*player));
        Act_FinishKick(*player, "eff_ball_through_pass");
    }
    Act_RecordClipTime(*player);
}

void CSA_Player_ThroughPassKick::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->m_ActionFlags[0] = 0;
    player->m_BallState = 0;
    Act_Switch(*player, 1, "Cool");
}

// ---- SABackPass ----

void CSA_Player_SABackPass::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    m_Ticks = 0;
    m_bKickPending = true;
    player->m_ActionFlags[0] = 1;
    PlayAnimation("back_pass", false, kActionFade);
}

void CSA_Player_SABackPass::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (Act_ClipEnded(*player)) {
        EndToIdle(*this);
        return;
    }
    Act_RecordClipTime(*player);
    m_Ticks += uint32_t(Play_Ticks(dt));
    // The kick comes on the first step past 14 ticks, even if one step jumps from 13 to 16, and
    // the flag keeps it from repeating.
    if (m_Ticks <= 14 || !m_bKickPending) return;
    m_bKickPending = false;
    // The draw keeps the generator in step with every peer; its value is not used.
    Match_Random();
    CKickPower kick;
    player->ComputeKickPower(2, &kick);
    PlayBall_SetKick(kick.m_fPower, kick.m_fDeviation, 1);
    player->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Subtracting the facing puts the aim point behind the ball: from (3, 0, 2) with facing (0, 0,
    // 1) it is (3, 0, 1).
    PlayBall_KickToward(PlayBall_Position() - Act_Forward(*player));
    Act_FinishKick(*player);
}

void CSA_Player_SABackPass::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->m_ActionFlags[0] = 0;
    // Stopped before the kick, the player still has the ball, so the ball state and slot 1 are
    // left as they were.
    if (!m_bKickPending) {
        player->m_BallState = 0;
        Act_Switch(*player, 1, "Cool");
    }
}

// ---- PassSign, SignPass ----

void CSA_Player_PassSign::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->m_nStateFlags |= 0x20u;
    player->m_MoveState = 2;
    PlayAnimation("pass_sign", false, kActionFade);
    player->m_fPrevClipTime = 0.0f;
}

void CSA_Player_PassSign::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (Act_ClipEnded(*player)) {
        EndToIdle(*this);
        return;
    }
    const CActorWorld* world = ActorWorld();
    // The crossing holds for a single step of the clip, so team-mates are called once per sign.
    if (world != nullptr && Act_ClipCrossed(*player, Play_Setting(&CGameSettings::GetTaskPassSignDelay))) {
        for (const auto& entry : world->GetPlayers()) {
            CPlayer* mate = entry.second;
            // Answers come from another player of the same side who has the ball (state 1) and
            // whose command mask lacks bit 0x200.
            if (mate == nullptr || mate == player || mate->m_Side != player->m_Side ||
                mate->m_BallState != 1 || (mate->m_nCommandMask & 0x200u) != 0)
                continue;
            const OrvoVec3 to = player->m_Position - mate->m_Position;
            const float length2 = to.x * to.x + to.y * to.y + to.z * to.z;
            // Two players on the same spot give a zero vector instead of a division by zero. An
            // offset of (3, 0, 4) has a squared length of 25 and becomes (0.6, 0, 0.8).
            const OrvoVec3 d =
                length2 > 1e-30f ? to * OrvoMath::InvSqrt(length2) : OrvoVec3(0.0f, 0.0f, 0.0f);
            char text[96];
            std::snprintf(text, sizeof text, "%.6f %.6f %.6f", double(d.x), double(d.y), double(d.z));
            // The direction travels as text, which SignPass turns back into a vector in its
            // EntryAction, so the parameter has to be there before that entry runs.
            if (CAction* answer = Act_Switch(*mate, 0, "SignPass")) answer->SetParameter(OrvoString(text));
            PlayBall_SetKickDirection(to);
        }
    }
    Act_RecordClipTime(*player);
}

void CSA_Player_PassSign::QuitAction() {
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags &= ~0x20u;
}

void CSA_Player_SignPass::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Act_RefreshCamera();
    player->m_ActionFlags[0] = 1;
    player->m_MoveState = 2;
    const OrvoVec3 d = OrvoStringConverter::ToVec3(m_strParameter);
    // Only the direction arrives, so a point 10 units along it stands in for the signer: from (2,
    // 0, 1) with (0.6, 0, 0.8) it is (8, 0, 9).
    const OrvoVec3 target = d * 10.0f + player->m_Position;
    player->m_vRunTarget[0] = target.x;
    player->m_vRunTarget[1] = target.z;
    PlayAnimation("running", true, kActionFade);
    m_fTurn = player->GetAngleTo(target);
    // Beyond a quarter turn the player stops to turn; between an eighth and a quarter the speed is
    // capped at attribute 4, and a slower player keeps the speed.
    if (std::fabs(m_fTurn) > OrvoMath::PI / 2.0f)
        player->m_fSpeed = 0.0f;
    else if (std::fabs(m_fTurn) > OrvoMath::PI / 4.0f && player->m_fSpeed > player->GetAttribute(4))
        player->m_fSpeed = player->GetAttribute(4);
    player->m_nStateFlags |= 0x20u;
}

void CSA_Player_SignPass::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    const float step = CActor::TurnStep(m_fTurn);
    // A step larger than what is left would overshoot, so the rest is turned exactly and the pass
    // follows. A turn of 50 degrees in steps of 22.5 leaves 27.5, then 5, and ends on the third
    // step.
    if (std::fabs(step) > std::fabs(m_fTurn)) {
        player->m_ActionFlags[0] = 0;
        player->RotateY(m_fTurn);
        m_fTurn = 0.0f;
        QuitNextAndRefreshMask("FrontPass");
        return;
    }
    m_fTurn -= step;
    player->RotateY(step);
}

void CSA_Player_SignPass::QuitAction() {
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags &= ~0x20u;
}
