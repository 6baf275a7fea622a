/*
 * Turns a player toward the run target and then strikes the ball when the kick clip passes its
 * contact moment. A turning stage names the action that follows it, so control goes from the turn
 * to the shot or the front pass. The contact sets the ball's power first, then its flight, and
 * then finishes the kick. The actions share the player's charge, kick kind, ball state and
 * previous clip time, so the order in which a step reads and writes them matters.
 */
#include "action/PlayerKickActions.h"

#include <cmath>

#include "Math/OrvoMath.h"
#include "action/PlayerActionSupport.h"
#include "actor/ActorWorld.h"
#include "actor/PlayBall.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "match/MatchSound.h"

namespace {

enum EKickKind { KICK_SHOOT = 10, KICK_TO = 11, KICK_CHARGED = 12, KICK_USED = 17 };

OrvoVec3 RunTarget(const CPlayer& player) {
    // The run target holds only x and z; the player's own height fills y, so that the target lies
    // level with him.
    return OrvoVec3(player.m_vRunTarget[0], player.m_Position.y, player.m_vRunTarget[1]);
}

// The ball flies along the helped direction when a team-mate took the pass, else to the run
// target on the ground.
void SendBall(const CPlayer& player, bool helped, const OrvoVec3& direction) {
    if (helped) {
        // The direction has to be set before the launch. The unhelped branch needs only the target
        // point, whose height is 0.
        PlayBall_SetKickDirection(direction);
        PlayBall_Launch();
    } else {
        PlayBall_KickToward(OrvoVec3(player.m_vRunTarget[0], 0.0f, player.m_vRunTarget[1]));
    }
}

}  // namespace

bool Act_AimPass(CPlayer& player, float needFactor, OrvoVec3& direction) {
    const float before = player.m_fCharge;
    const float limit = Play_Setting(&CGameSettings::GetPassPowerLimit);
    const float cone = Play_Setting(&CGameSettings::GetPassAreaLimit);
    // The charge serves as the running minimum: starting at the limit, it lets only a team-mate
    // who needs less than that win. On a tie the one met first stays.
    player.m_fCharge = limit;
    bool helped = false;
    if (const CActorWorld* world = ActorWorld()) {
        for (const auto& entry : world->GetPlayers()) {
            const CPlayer* mate = entry.second;
            if (mate == nullptr || mate == &player || mate->GetTeam() != player.GetTeam()) continue;
            // The angle is taken without its sign, so the cone opens equally to both sides of the
            // heading.
            if (std::fabs(player.GetAngleTo(mate->m_Position)) > cone) continue;
            const OrvoVec3 d = mate->m_Position - player.m_Position;
            const float length2 = d.x * d.x + d.y * d.y + d.z * d.z;
            // A team-mate on the same spot gives no direction and would break the inverse root.
            // The negated form also rejects a length that is not a number.
            if (!(length2 > 1e-30f)) continue;
            const float inverse = OrvoMath::InvSqrt(length2);
            // Squared length times inverse length is the distance itself, and the outer root is
            // taken of that. At distance 4 this is 16 x 0.25 = 4 with root 2, so a factor of 15
            // needs 30 and a factor of 10 needs 20.
            const float need = needFactor * OrvoMath::Sqrt(length2 * inverse);
            if (need < player.m_fCharge) {
                player.m_fCharge = need;
                direction = d * inverse;
                helped = true;
            }
        }
    }
    // Nobody in the cone needs less than the limit: the pass keeps its own charge.
    if (!helped) player.m_fCharge = before;
    return helped;
}

// ---- Turning stages ----

const CTurnRow kTurnKick = {"Kick", "FrontPass", false, true, false, false};
const CTurnRow kTurnBackPass = {"BackPass", "FrontPass", true, false, false, false};
const CTurnRow kTurnKickPrepare = {"KickPrepare", "KickBall", false, false, true, true};

void CBasic_Player_Turn::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (m_Row.m_bRefreshCamera) Act_RefreshCamera();
    PlayAnimation("running", true, kActionFade);
    player->m_MoveState = 2;
    player->m_ActionFlags[0] = 1;
    // The angle is measured once, at entry; if the run target moves during the turn, the turn does
    // not follow it.
    m_fTurn = player->GetAngleTo(RunTarget(*player));
    if (m_Row.m_bSlowsDown) {
        // A turn of 2.0 is above pi/2 (about 1.57) and stops the player; one of 1.0 is above pi/4
        // (about 0.79) and only caps the speed at attribute 4. A player already slower than that
        // is not sped up.
        if (std::fabs(m_fTurn) > OrvoMath::PI / 2.0f)
            player->m_fSpeed = 0.0f;
        else if (std::fabs(m_fTurn) > OrvoMath::PI / 4.0f && player->m_fSpeed > player->GetAttribute(4))
            player->m_fSpeed = player->GetAttribute(4);
    }
}

void CBasic_Player_Turn::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    const float step = CActor::TurnStep(m_fTurn);
    // A full step is taken only while it fits into what is left; the rest is then turned exactly,
    // so the player never overshoots. With a step of 0.39, a turn of 0.5 takes 0.39 first and 0.11
    // in the last step.
    if (!m_Row.m_bAtOnce && std::fabs(step) <= std::fabs(m_fTurn)) {
        player->RotateY(step);
        m_fTurn -= step;
        return;
    }
    player->RotateY(m_fTurn);
    m_fTurn = 0.0f;
    if (m_Row.m_bUnlocksInStep) player->m_ActionFlags[0] = 0;
    QuitNextAndRefreshMask(m_Row.m_Next);
}

void CBasic_Player_Turn::QuitAction() {
    if (m_pPlayer != nullptr && !m_Row.m_bUnlocksInStep) m_pPlayer->m_ActionFlags[0] = 0;
}

// ---- The shot ----

void CBasic_Player_KickBall::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Act_RefreshCamera();
    Act_Zoom(*player, &CGameSettings::GetCameraZoomIn1);
    player->m_ActionFlags[0] = 1;
    PlayAnimation("kick", false, kActionFade);
    // The crossing test compares with the previous clip time, so a time left from an earlier clip
    // must not carry over into this one.
    player->m_fPrevClipTime = 0.0f;
}

void CBasic_Player_KickBall::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // The end is tested before the contact and does not return, so a long frame that passes both
    // moments still kicks the ball.
    if (Act_ClipEnded(*player)) QuitNextAndRefreshMask("Breathing");
    if (Act_ClipCrossed(*player, Play_Setting(&CGameSettings::GetTaskKickDelay))) {
        MatchSound_Play3D("ACA_StrongKick", player->m_Position);
        CKickPower kick;
        if (player->m_nKickKind == KICK_CHARGED) {
            // The power is computed while the kick kind still reads as charged; only afterwards is
            // it marked as used, so that a later kick does not take it for a new charged one.
            player->ComputeKickPower(4, &kick);
            PlayBall_SetKick(kick.m_fPower, kick.m_fDeviation, 8);
            player->m_nKickKind = KICK_USED;
        } else {
            player->ComputeKickPower(0, &kick);
            PlayBall_SetKick(kick.m_fPower, kick.m_fDeviation, 0);
        }
        Act_KickFlash(*player,
                      player->m_fCharge >= player->GetAttribute(2) ? "player_max_kick" : "player_strong_kick",
                      nullptr);
        player->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
        Play_Trace("PLAYER TARGET: %f, %f\n", double(player->m_vRunTarget[0]),
                   double(player->m_vRunTarget[1]));
        SendBall(*player, false, OrvoVec3(0.0f, 0.0f, 0.0f));
        Act_FinishKick(*player);
    }
    // Must come after the crossing test, which needs the time of the previous step.
    Act_RecordClipTime(*player);
}

void CBasic_Player_KickBall::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // Only state 2 is cleared; any other ball state is left as it is.
    if (player->m_BallState == 2) player->m_BallState = 0;
    player->m_ActionFlags[0] = 0;
    Act_Switch(*player, 1, "Cool");
}

// ---- Passes ----

const CPassRow kPassFront = {"FrontPass", "pass", 15.0f, true, true};
const CPassRow kPassLeft = {"LeftPass", "leftpass", 10.0f, false, false};
const CPassRow kPassRight = {"RightPass", "rightpass", 10.0f, false, false};

void CBasic_Player_Pass::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Act_RefreshCamera();
    Act_Zoom(*player, &CGameSettings::GetCameraZoomIn1);
    PlayAnimation(m_Row.m_Clip, false, kActionFade);
    player->m_fPrevClipTime = 0.0f;
    player->m_ActionFlags[0] = 1;
    player->m_MoveState = 2;
}

void CBasic_Player_Pass::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (Act_ClipEnded(*player)) {
        // The side passes release here because their QuitAction returns without doing anything. A
        // side pass cut short before its clip ends therefore does not reach this release.
        if (!m_Row.m_bClearsAsItQuits) {
            Act_ReleaseAfterKick(*player);
        }
        QuitNextAndRefreshMask("Breathing");
    }
    if (Act_ClipCrossed(*player, Play_Setting(&CGameSettings::GetTaskPassDelay))) Kick();
    Act_RecordClipTime(*player);
}

// Called from Step, which has already tested the player for null.
void CBasic_Player_Pass::Kick() {
    CPlayer* player = m_pPlayer;
    Act_KickFlash(*player, "player_weak_kick", "ACA_WeakKick");
    OrvoVec3 direction(0.0f, 0.0f, 0.0f);
    // Aiming may lower or raise the charge to what the chosen team-mate needs, so it comes before
    // the power is computed.
    const bool helped = Act_AimPass(*player, m_Row.m_fNeedFactor, direction);
    int32_t powerKind = 2, ballKind = 1;
    const char* trail = Act_SideTrail(*player);
    // Only the front pass looks at the kick kind. A shot gives power kind 1 with ball kind 6, a
    // kick to a player 3 with 7, and anything else stays at 2 with 1. The used mark keeps the same
    // command from counting twice.
    if (m_Row.m_bByKickKind && player->m_nKickKind == KICK_SHOOT) {
        powerKind = 1;
        ballKind = 6;
        player->m_nKickKind = KICK_USED;
    } else if (m_Row.m_bByKickKind && player->m_nKickKind == KICK_TO) {
        powerKind = 3;
        ballKind = 7;
        player->m_nKickKind = KICK_USED;
        trail = player->GetTeam() == 0 ? "eff_ball_star_blue" : "eff_ball_star_red";
    }
    CKickPower kick;
    player->ComputeKickPower(powerKind, &kick);
    PlayBall_SetKick(kick.m_fPower, kick.m_fDeviation, ballKind);
    player->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    SendBall(*player, helped, direction);
    Act_FinishKick(*player, trail);
}

void CBasic_Player_Pass::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr || !m_Row.m_bClearsAsItQuits) return;
    if (player->m_BallState == 2) player->m_BallState = 0;
    player->m_ActionFlags[0] = 0;
    Act_Switch(*player, 1, "Cool");
}
