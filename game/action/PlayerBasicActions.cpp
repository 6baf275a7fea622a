/*
 * Runs a player's everyday actions: standing, running and braking, charging power, winning and
 * keeping the ball, rushing, being knocked down, and the poses at the end. They work side by side
 * in slots: movement and reactions in slot 0, ball control in slot 1, the charge in slot 2. Ball
 * control goes round from "GetBall" through "ReceiveBall" and "HoldBall" and back, with "Cool" as
 * a pause before the next try. An attack turns toward the run target, then becomes a rush if there
 * is fury enough, and a rush that meets someone ends in "Push". The slots influence each other
 * through m_BallState, m_fCharge, m_ActionFlags[0] and the suspending of slots, so a change to one
 * of these reaches several actions.
 */
#include "action/PlayerBasicActions.h"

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
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"

namespace {

enum ECommandKind { KIND_TAKE = 4 };

float NearDistance() {
    return Play_Setting(&CGameSettings::GetNearDistance);
}
float FarDistance() {
    return Play_Setting(&CGameSettings::GetFarDistance);
}

// The run target as a point at the player's height.
OrvoVec3 RunTarget(const CPlayer& player) {
    return OrvoVec3(player.m_vRunTarget[0], player.m_Position.y, player.m_vRunTarget[1]);
}

// One effect of the ground at the left foot, turned to the heading, under the player's parent.
void FootEffect(CPlayer& player, const OrvoVec3& at, const char* effect) {
    OrvoNode* parent = OrvoNode::DynamicCast(player.GetParent());
    if (CGameEffectNode* node = Play_PlaceEffect(parent, effect, at.x, at.y, at.z))
        node->RotateY(player.m_fHeading);
}

void FootstepAt(CPlayer& player, bool ink) {
    CActorWorld* world = ActorWorld();
    if (world == nullptr) return;
    // The effects go to the foot node's place in the world, which is the fourth row of its matrix.
    // A model without that node gets them at the player's own position.
    const OrvoNode* foot = OrvoNode::DynamicCast(player.GetSubHierarchy(OrvoString("qianjiaozhangL")));
    OrvoVec3 at = player.m_Position;
    if (foot != nullptr) {
        const OrvoMat4A16 m = foot->GetWorldMatrix();
        at = OrvoVec3(m[3].x, m[3].y, m[3].z);
    }
    // A ground without an effect list just shows nothing; the sound below is still asked for.
    if (const std::vector<OrvoString>* effects = world->GetTrackEffects(player.m_strGround))
        for (const OrvoString& effect : *effects) FootEffect(player, at, effect.c_str());
    if (ink && (player.m_nStateFlags & 0x200u) != 0) FootEffect(player, at, "eff_black_ink02");
    world->PlayMaterialSound(player.m_strGround, player.m_Position, 1);
}

}  // namespace

// Both tests have to see the same previous clip time, so it is recorded after them. Running and
// Rush rely on this and do not record the time themselves. The ink mark belongs to the first
// footfall only.
void Act_Footsteps(CPlayer& player, float first, float second, bool ink) {
    if (Act_ClipCrossed(player, first)) FootstepAt(player, ink);
    if (Act_ClipCrossed(player, second)) FootstepAt(player, false);
    Act_RecordClipTime(player);
}

// ---- Breathing ----

void CBasic_Player_Breathing::EntryAction() {
    if (m_pPlayer == nullptr) return;
    Act_Zoom(*m_pPlayer, &CGameSettings::GetCameraZoomIn1);
    // Flag 0x40 means the ball is on the head. The clip is chosen just once here, so HoldingCount
    // restarts it when the flag goes.
    PlayAnimation((m_pPlayer->m_nStateFlags & 0x40u) != 0 ? "breathing_headingball" : "breathing", true,
                  kActionFade);
    m_pPlayer->m_fSpeed = 0.0f;
    m_pPlayer->m_MoveState = 0;
}

void CBasic_Player_Breathing::Step(float /*dt*/) {
    if (m_pPlayer != nullptr) Act_RecordClipTime(*m_pPlayer);
}

// ---- Running ----

void CBasic_Player_Running::EntryAction() {
    if (m_pPlayer == nullptr) return;
    if (!Act_InMission()) Act_Zoom(*m_pPlayer, &CGameSettings::GetCameraZoomNormal);
    m_pPlayer->m_fSpeed = 0.0f;
    const char* clip = "running";
    // A ball on the head takes precedence over cheering.
    if ((m_pPlayer->m_nStateFlags & 0x40u) != 0)
        clip = "ball_on_the_head";
    else if (m_pPlayer->m_bCheering)
        clip = "cheering";
    PlayAnimation(clip, true, kActionFade);
    m_pPlayer->m_MoveState = 1;
}

void CBasic_Player_Running::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // The dribbled ball moves out at 1.2 and back at 0.6 times the speed between the limits.
    if (player->m_fBallOffset <= NearDistance()) {
        // The step is worked out at a limit and kept until the other one. At speed 5 and dt 0.02
        // the ball moves out by 0.12 a step and back by 0.06. Between limits of 0.5 and 1.5 that
        // is 9 steps out and 17 back.
        player->m_fBallStep = 1.2f * dt * player->m_fSpeed;
        player->m_fBallOffset = NearDistance();
    } else if (player->m_fBallOffset >= FarDistance()) {
        player->m_fBallStep = -0.6f * dt * player->m_fSpeed;
        player->m_fBallOffset = FarDistance();
    }
    player->m_fBallOffset += player->m_fBallStep;

    // Attribute 4 is the speed with the ball, attribute 6 without it. It is set afresh on each
    // step, so the slowing for a turn further down lasts until the next step only, though the ball
    // step above still sees it.
    player->m_fSpeed = player->GetAttribute(player->m_BallState == 1 ? 4 : 6);
    float clipSpeed = player->m_fSpeed;
    // The boost quickens the clip and leaves m_fSpeed alone. It asks for 18 fury a second and
    // stops at 18, so a player who starts with 54 has two seconds of it.
    if (player->m_fFury > 18.0f && player->m_fSpeedScale > 1.0f) {
        clipSpeed = player->m_fSpeedScale * player->m_fSpeed;
        player->AddFury(-18.0f * dt, 0);
    }
    if (player->m_pAnimController != nullptr) player->m_pAnimController->Speed(clipSpeed);

    // The distance is squared, so the player has arrived at about 0.89 units from the target.
    if (player->DistanceSquaredTo(player->m_vRunTarget[0], player->m_vRunTarget[1]) < 0.8f) {
        QuitNextAndRefreshMask("Breathing");
        return;
    }
    const float a = player->GetAngleTo(RunTarget(*player));
    // The same slowing as in SignPass: standing still beyond a quarter turn, at most attribute 4
    // beyond an eighth.
    if (std::fabs(a) > OrvoMath::PI / 2.0f)
        player->m_fSpeed = 0.0f;
    else if (std::fabs(a) > OrvoMath::PI / 4.0f && player->m_fSpeed > player->GetAttribute(4))
        player->m_fSpeed = player->GetAttribute(4);
    // Angles below 0.9 radians are turned at once, larger ones by a third per step. From 1.5 the
    // player turns 0.5, then 0.33, and the remaining 0.67 in one go.
    player->RotateY(std::fabs(a) / 3.0f < 0.3f ? a : a / 3.0f);
    Act_Footsteps(*player, 7.0f, 20.0f, true);
}

// ---- Brake ----

void CBasic_Player_Brake::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // A player no faster than attribute 4 has nothing to brake and goes straight to standing,
    // without the sound, the lock or the clip.
    if (player->GetAttribute(4) >= player->m_fSpeed) {
        ActionQuitNext("Breathing");
        return;
    }
    MatchSound_Play3D("ACA_SuddenStop", player->m_Position);
    player->m_ActionFlags[0] = 1;
    player->m_fCharge = 0.0f;
    Act_Suspend(*player, 2);
    PlayAnimation("brake", false, kActionFade);
    player->m_MoveState = 2;
}

void CBasic_Player_Brake::Step(float /*dt*/) {
    if (m_pPlayer == nullptr || !Act_ClipEnded(*m_pPlayer)) return;
    m_pPlayer->m_ActionFlags[0] = 0;
    m_pPlayer->m_fSpeed = 0.0f;
    QuitNextAndRefreshMask("Breathing");
}

// ---- Power ----

void CBasic_Player_Power::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // A negative charge starts over from zero, and a ball hanging on the "ball" node keeps the
    // charge at zero for as long as it is there.
    if (player->m_fCharge < 0.0f || player->IsBallOnBallNode()) {
        player->m_fCharge = 0.0f;
    } else if (player->m_fCharge < player->GetAttribute(2)) {
        // A setting of 0.2 and a dt of 0.05 add 0.6. The limit is tested before adding, so with
        // attribute 2 at 20 a charge of 19.8 ends at 20.4 and then stays there.
        player->m_fCharge += dt * Play_Setting(&CGameSettings::GetPlayerPowerSpeed) * 60.0f;
    }
}

// ---- Cool ----

void CBasic_Player_Cool::EntryAction() {
    if (m_pPlayer == nullptr) return;
    // Back to the small body, after ReceiveBall widened it for the dribble.
    m_pPlayer->Body().SetBodyRadius(0.5f);
    // This timer runs in plain seconds, unlike the counters that multiply dt by 60.
    m_fTimer = Play_Setting(&CGameSettings::GetPlayerCoolTime);
    m_pPlayer->m_fCharge = 0.0f;
    Act_Suspend(*m_pPlayer, 2);
}

void CBasic_Player_Cool::Step(float dt) {
    m_fTimer -= dt;
    if (m_fTimer <= 0.0f) {
        ActionQuitNext("GetBall");
        return;
    }
    CPlayer* player = m_pPlayer;
    if (player == nullptr || PlayBall_Get() == nullptr) return;
    const OrvoVec3 ball = PlayBall_Position();
    const float dx = ball.x - player->m_Position.x, dz = ball.z - player->m_Position.z;
    const float d2 = dx * dx + dz * dz;
    // Squared again: 0.49 stands for 0.7 units, with height left out. Offsets of 0.5 and 0.4 give
    // 0.41 and count as touching.
    if (d2 >= 0.49f) return;
    Play_Trace("Player Position[%f %f %f]\n", double(player->m_Position.x), double(player->m_Position.y),
               double(player->m_Position.z));
    Play_Trace("Ball Distance: %f\n", double(OrvoMath::Sqrt(d2)));
    // While cooling, the player is only an obstacle to the ball. This is what stops a kicker from
    // taking the ball back at once.
    PlayBall_AddCollider(player);
}

// ---- GetBall ----

void CBasic_Player_GetBall::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // Without the take from a holder the player only picks up a free ball.
    const bool full = player->IsAllowed(KIND_TAKE);
    // With contact set, the far distance, facing and ball speed tests further down are skipped;
    // height, reach and holder still count.
    const bool contact = player->m_SeatFlags[1] != 0;
    player->Marks().ShowIndicator(contact);
    if (PlayBall_Get() == nullptr || PlayBall_IsOutOfPlay()) return;
    const CActor* holder = PlayBall_Holder();
    if (!full && holder != nullptr) return;
    const OrvoVec3 d = PlayBall_Position() - player->m_Position;
    // The ball must be between the player's origin and 1.2 above it, the same band as for the
    // header.
    if (d.y < 0.0f || d.y > 1.2f) return;
    const float length2 = d.x * d.x + d.y * d.y + d.z * d.z;
    const float reach = player->GetAttribute(8);
    // Attribute 8 is the player's own reach; the far distance below can narrow it further, and
    // both are compared as squares.
    if (length2 > reach * reach) return;
    if (!contact) {
        const float far = FarDistance();
        if (length2 > far * far) return;
        if (!player->m_bJustKicked) {
            PlayBall_AddCollider(player);
            const OrvoVec3 facing = Act_Forward(*player);
            // The cosine between the facing and the way to the ball. Facing (0, 0, 1) with the
            // ball at (0.3, 0, 0.4) gives 0.4 / 0.5 = 0.8, which passes a limit of 0.7 and fails
            // one of 0.9. A ball exactly at the player's position counts as straight ahead.
            const float cosine = length2 > 1e-30f ? (facing.x * d.x + facing.y * d.y + facing.z * d.z) *
                                                        OrvoMath::InvSqrt(length2)
                                                  : 1.0f;
            // A ball that is off to the side or faster than 0.1 is not taken in this step, but it
            // has already been given the player as a collider.
            if (player->m_fTakeCosine > cosine || PlayBall_Speed() > 0.1f) return;
        }
    }
    // The type is checked before the cast, since the holder may be some other kind of actor, and
    // such a holder keeps the ball. So does a player whose command mask has bit 0x1.
    if (holder != nullptr && (holder->GetType() != ACTORTYPE_PLAYER ||
                              (static_cast<const CPlayer*>(holder)->m_nCommandMask & 0x1u) != 0))
        return;
    PlayBall_ChangeOwner(player);
}

// ---- ReceiveBall ----

void CBasic_Player_ReceiveBall::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // The dribbled ball swings out as far as the far distance, so the body is made a little wider
    // than that: 1.7 for a far distance of 1.5.
    player->Body().SetBodyRadius(FarDistance() + 0.2f);
    if (CActorWorld* world = ActorWorld()) world->CountPassCombo(OrvoStringConverter::ToBool(m_strParameter));
    player->m_BallState = 1;
    player->Marks().ShowIndicator(false);
    Play_AttachEffect(PlayBall_Get(), "eff_ball_getball");
    // All the work of receiving is done at entry, so the slot passes on to "HoldBall" right away.
    ActionQuitNext("HoldBall");
}

// ---- HoldBall ----

void CBasic_Player_HoldBall::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr || PlayBall_Get() == nullptr) return;
    // State 1 with another holder, or none, means the ball was lost without this player's doing,
    // and the search starts again. A kick or a fall sets the state to something else first and so
    // is not disturbed here.
    if (player->m_BallState == 1 && PlayBall_Holder() != player) {
        player->m_BallState = 0;
        ActionQuitNext("GetBall");
    }
}

// ---- Attack ----

void CBasic_Player_Attack::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->m_MoveState = 2;
    player->m_ActionFlags[0] = 1;
    PlayAnimation("running", true, kActionFade);
    // The angle is measured once; Step only works it off, so a run target changed later does not
    // bend this turn.
    m_fTurn = player->GetAngleTo(RunTarget(*player));
}

void CBasic_Player_Attack::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (player->m_BallState == 1) {
        Quit();
        return;
    }
    const float step = CActor::TurnStep(m_fTurn);
    // The last part is turned exactly instead of overshooting. Quitting leads to QuitAction, which
    // chooses what comes next.
    if (std::fabs(step) > std::fabs(m_fTurn)) {
        player->RotateY(m_fTurn);
        m_fTurn = 0.0f;
        Quit();
        return;
    }
    player->RotateY(step);
    m_fTurn -= step;
}

void CBasic_Player_Attack::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // With a cost of 50, a player with 40 fury runs on and one with 60 rushes; having the ball
    // rules out the rush. Only the running branch releases the lock, since a rush keeps it and
    // releases it later.
    if (player->m_fFury < Play_Setting(&CGameSettings::GetRushFuryCost, 50.0f) || player->m_BallState == 1) {
        player->m_ActionFlags[0] = 0;
        SetNextAction("Running");
    } else if (CAction* rush = SetNextAction("Rush")) {
        char charge[32];
        // The charge is handed over as text before it is cleared below; the rush takes its length
        // from it.
        std::snprintf(charge, sizeof charge, "%.6f", double(player->m_fCharge));
        rush->SetParameter(OrvoString(charge));
    }
    player->m_fCharge = 0.0f;
}

// ---- Rush ----

CBasic_Player_Rush::~CBasic_Player_Rush() {
    // Covers a rush destroyed before its QuitAction ran. After QuitAction the pointer is null and
    // this does nothing.
    delete m_pEffect;
}

void CBasic_Player_Rush::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    MatchSound_Play3D("ACA_RunPush", player->m_Position);
    PlayAnimation("charging_run", true, kActionFade);
    // The cost is paid here and not in Attack, which merely compares. Both read the same setting
    // with the same default, and they have to stay equal.
    player->AddFury(-Play_Setting(&CGameSettings::GetRushFuryCost, 50.0f), 0);
    const float charge = OrvoStringConverter::ToFloat(m_strParameter);
    const float maximum = player->GetAttribute(2);
    // A full charge lasts 120 sixtieths, two seconds; 10 out of 20 gives 60, one second. A maximum
    // of zero gives no time, and the first step ends the rush.
    m_fFrames = maximum > 0.0f ? charge * 120.0f / maximum : 0.0f;
    if (m_pEffect == nullptr) {
        m_pEffect = new CGameEffectNode(OrvoString("player_running_plus"), false);
        player->AddChild(m_pEffect);
    }
    player->m_nStateFlags |= 0x80u;
}

void CBasic_Player_Rush::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Act_Footsteps(*player, 3.0f, 10.0f, false);
    m_fFrames -= dt * 60.0f;
    // Getting the ball on the way ends the rush in a run. Both this exit and the one for time
    // running out release the lock taken by Attack.
    if (player->m_BallState == 1) {
        player->m_ActionFlags[0] = 0;
        QuitNextAndRefreshMask("Running");
        return;
    }
    if (m_fFrames <= 0.0f) {
        player->m_ActionFlags[0] = 0;
        QuitNextAndRefreshMask("Breathing");
        return;
    }
    const CActorWorld* world = ActorWorld();
    if (world == nullptr) return;
    CPlayer* victim = nullptr;
    for (const auto& entry : world->GetPlayers()) {
        CPlayer* other = entry.second;
        if (other == nullptr || other == player) continue;
        const OrvoVec3 d = other->m_Position - player->m_Position;
        // Takes the first player in the world's order within one unit, who need not be the
        // nearest.
        if (d.x * d.x + d.y * d.y + d.z * d.z <= 1.0f) {
            victim = other;
            break;
        }
    }
    if (victim == nullptr) return;
    const bool rival = victim->GetTeam() != player->GetTeam();
    // Attribute 7 is the chance to dodge: 0.3 beats a draw of 0.2 but not one of 0.5. The draw
    // comes before the look at the command mask, so even a player proof against the rush uses up
    // one number. Moving it would shift the sequence that the peers share.
    if (victim->GetAttribute(7) > Match_RandomUnit()) {
        MatchSound_Play3D("ACA_Exclamation", player->m_Position);
        Play_AttachEffect(victim, "palay_surprise", 1.2f);
    } else if ((victim->m_nCommandMask & 0x4u) != 0) {
        // Proof against the rush: no contact.
        return;
    } else {
        // The ball comes off the victim's node before "LostBall" starts, and the holder is cleared
        // before the ball is kicked away ahead of the victim, so it leaves as a free ball.
        if (victim->m_BallState == 1) {
            PlayBall_DropFromBallNode(victim);
            Act_Switch(*victim, 0, "LostBall");
            PlayBall_ClearHolder();
            PlayBall_ApplyShotToKeepers();
            PlayBall_ClearPassGiver();
            PlayBall_SetKick(20.0f, 0.0f, 1);
            PlayBall_KickToward(Act_PointAhead(*victim));
        } else {
            Act_Switch(*victim, 0, "Pushed");
        }
        // Reported only for a victim of the other team who was really hit, not for one who dodged.
        if (rival) player->OnEvent(4, 0);
    }
    // A dodge ends up here as well. Slot 1 stays paused until the "Push" reaction quits, whose row
    // resumes it, and that same quit releases the lock the rush still holds.
    Act_Suspend(*player, 1);
    QuitNextAndRefreshMask("Push");
}

void CBasic_Player_Rush::QuitAction() {
    // The member is cleared before the node is deleted, so it does not point to a dead node even
    // for a moment.
    CGameEffectNode* effect = m_pEffect;
    m_pEffect = nullptr;
    delete effect;
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags &= ~0x80u;
}

// ---- Reactions ----

const CReactionRow kReactionPush = {"Push", "Push", &CGameSettings::GetCameraZoomIn2, "charging",
                                    REACT_RESUME_CONTROL};
// The one row whose clip can be replaced by the action's parameter. It also puts "Cool" in slot 1,
// which "Missed" leaves out.
const CReactionRow kReactionPushed = {"Pushed", nullptr, &CGameSettings::GetCameraZoomIn2, "cutdown",
                                      REACT_REFRESH_CAMERA | REACT_CLIP_FROM_PARAMETER | REACT_LOCK |
                                          REACT_CLEAR_CHARGE | REACT_SUSPEND_CONTROL | REACT_COOL_CONTROL |
                                          REACT_SUSPEND_CHARGE | REACT_RESUME_CONTROL};
const CReactionRow kReactionMissed = {"Missed", nullptr, &CGameSettings::GetCameraZoomIn2, "cutdown",
                                      REACT_REFRESH_CAMERA | REACT_LOCK | REACT_CLEAR_CHARGE |
                                          REACT_SUSPEND_CONTROL | REACT_SUSPEND_CHARGE |
                                          REACT_RESUME_CONTROL};
// This row neither pauses nor resumes slot 1, because losing the ball makes QuitAction start
// "Cool" there.
const CReactionRow kReactionLostBall = {"LostBall", "FallingDown", nullptr, "cutballdown",
                                        REACT_LOCK | REACT_CLEAR_CHARGE | REACT_LOSE_BALL};

void CBasic_Player_Reaction::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    const uint32_t steps = m_Row.m_Steps;
    if ((steps & REACT_REFRESH_CAMERA) != 0) Act_RefreshCamera();
    if (m_Row.m_Voice != nullptr) Play_Voice(*player, "AC", m_Row.m_Voice);
    if (m_Row.m_Zoom != nullptr) Act_Zoom(*player, m_Row.m_Zoom);
    if ((steps & REACT_CLEAR_CHARGE) != 0) player->m_fCharge = 0.0f;
    // The ball is let go before the falling clip starts, so that it is not carried along by it.
    if ((steps & REACT_LOSE_BALL) != 0) PlayBall_DropFromBallNode(player);
    // An empty parameter falls back to the clip of the row.
    const bool named = (steps & REACT_CLIP_FROM_PARAMETER) != 0 && !m_strParameter.IsEmpty();
    PlayAnimation(named ? m_strParameter.c_str() : m_Row.m_Clip, false, kActionFade);
    player->m_fPrevClipTime = 0.0f;
    if ((steps & REACT_LOCK) != 0) {
        player->m_ActionFlags[0] = 1;
        player->m_MoveState = 2;
    }
    if ((steps & REACT_SUSPEND_CONTROL) != 0) Act_Suspend(*player, 1);
    if ((steps & REACT_COOL_CONTROL) != 0) Act_Switch(*player, 1, "Cool");
    if ((steps & REACT_SUSPEND_CHARGE) != 0) Act_Suspend(*player, 2);
    if ((steps & REACT_LOSE_BALL) != 0) {
        // State 2 lasts until the clip is over. HoldBall reacts to state 1 only, so it does not
        // start looking for the ball while the player is falling.
        player->m_BallState = 2;
        player->m_nStateFlags &= ~0x40u;
    }
}

void CBasic_Player_Reaction::Step(float /*dt*/) {
    if (m_pPlayer != nullptr && Act_ClipEnded(*m_pPlayer)) QuitNextAndRefreshMask("Breathing");
}

void CBasic_Player_Reaction::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // Released for each row, also for "Push", which sets no lock of its own but inherits one from
    // the rush.
    player->m_ActionFlags[0] = 0;
    if ((m_Row.m_Steps & REACT_RESUME_CONTROL) != 0) Act_Resume(*player, 1);
    if ((m_Row.m_Steps & REACT_LOSE_BALL) != 0) {
        player->m_BallState = 0;
        Act_Switch(*player, 1, "Cool");
    }
}

// ---- FallOver ----

void CBasic_Player_FallOver::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Act_RefreshCamera();
    Play_Voice(*player, "AC", "FallingDown");
    player->m_ActionFlags[0] = 1;
    player->m_MoveState = 2;
    Act_Suspend(*player, 2);
    Act_Switch(*player, 1, "Cool");
    player->m_fCharge = 0.0f;
    // The cause of the fall can name its own clip in the parameter; "banana" is used when it does
    // not.
    PlayAnimation(m_strParameter.IsEmpty() ? "banana" : m_strParameter.c_str(), false, kActionFade);
    player->m_fPrevClipTime = 0.0f;
    // Either sign of having the ball is enough, as the state and the holder may disagree for a
    // moment. The state is cleared before the ball is knocked loose.
    if (player->m_BallState == 1 || PlayBall_Holder() == player) {
        player->m_BallState = 0;
        PlayBall_KnockLoose(player, 0);
    }
    player->m_fCharge = 0.0f;
    // Slot 1 is paused after "Cool" was put there, so the pause falls on "Cool" and lasts until
    // QuitAction resumes it.
    Act_Suspend(*player, 1);
    player->m_nStateFlags &= ~0x40u;
    // A state of 2 is dropped as well, so the player leaves this entry without any claim on the
    // ball.
    if (player->m_BallState == 2) player->m_BallState = 0;
}

void CBasic_Player_FallOver::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // Placed under the world's effect root, not under the player, so the effect stays where the
    // player came down.
    if (Act_ClipCrossed(*player, 37.0f)) {
        const CActorWorld* world = ActorWorld();
        Play_PlaceEffect(world != nullptr ? world->GetEffectRoot() : nullptr, "player_banana_down",
                         player->m_Position.x, player->m_Position.y, player->m_Position.z);
    }
    Act_RecordClipTime(*player);
    if (Act_ClipEnded(*player)) QuitNextAndRefreshMask("Breathing");
}

void CBasic_Player_FallOver::QuitAction() {
    if (m_pPlayer == nullptr) return;
    m_pPlayer->m_ActionFlags[0] = 0;
    Act_Resume(*m_pPlayer, 1);
}

// ---- Locked, Win, Loss ----

void CBasic_Player_Locked::EntryAction() {
    if (m_pPlayer == nullptr) return;
    PlayAnimation("breathing", true, kActionFade);
    m_pPlayer->m_fSpeed = 0.0f;
    m_pPlayer->m_MoveState = 0;
    // The lock lasts exactly as long as the action, since QuitAction is what takes it off.
    m_pPlayer->m_ActionFlags[0] = 1;
}

void CBasic_Player_Locked::QuitAction() {
    if (m_pPlayer != nullptr) m_pPlayer->m_ActionFlags[0] = 0;
}

void CBasic_Player_Win::EntryAction() {
    if (m_pPlayer == nullptr) return;
    // In a mission the other clip plays and the camera zoom is left alone.
    if (Act_InMission()) {
        PlayAnimation("win2", true, kActionFade);
    } else {
        Act_Zoom(*m_pPlayer, &CGameSettings::GetCameraZoomIn1);
        PlayAnimation("win", true, kActionFade);
    }
    m_pPlayer->m_fSpeed = 0.0f;
    m_pPlayer->m_MoveState = 0;
}

void CBasic_Player_Win::Step(float /*dt*/) {
    if (m_pPlayer != nullptr) Act_RecordClipTime(*m_pPlayer);
}

void CBasic_Player_Loss::EntryAction() {
    if (m_pPlayer == nullptr) return;
    // Unlike the winning pose, this one zooms in a mission too.
    Act_Zoom(*m_pPlayer, &CGameSettings::GetCameraZoomIn1);
    PlayAnimation("loss", true, kActionFade);
    m_pPlayer->m_fSpeed = 0.0f;
    m_pPlayer->m_MoveState = 0;
}

void CBasic_Player_Loss::Step(float /*dt*/) {
    if (m_pPlayer != nullptr) Act_RecordClipTime(*m_pPlayer);
}
