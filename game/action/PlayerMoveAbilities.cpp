/*
 * Gives the player timed abilities, dodges and dances as actions. Entry puts the player into a
 * special state through flag bits, clips, suspension or hung effects; the step, where there is
 * one, watches clip time, ticks or seconds and asks to quit; the quit handler takes flags and
 * suspensions back, so one added on entry needs its counterpart there. Nodes from Act_OwnEffect
 * hang under the player but belong to the action through one pointer, which the base destructor
 * clears at the latest. Gravity and LookHere also change other actors, so their quit handlers have
 * to reach those actors too.
 */
#include "action/PlayerMoveAbilities.h"

#include <cmath>
#include <cstdio>

#include "Object/OrvoModelNode.h"
#include "action/PlayerActionSupport.h"
#include "action/PlayerBallAbilities.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/PlayBall.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"
#include "system/MatchDisplay.h"

namespace {

// Bits of m_nStateFlags. They are set and cleared by mask so that the other bits survive; Gravity
// and LookHere both use 0x20.
constexpr uint32_t kFlagMight = 0x1u;
constexpr uint32_t kFlagSuperRun = 0x2u;
constexpr uint32_t kFlagQuake = 0x4u;
constexpr uint32_t kFlagShow = 0x20u;
// The id by which Retarget finds its timed effect again when it has to come off a player.
constexpr int32_t kGravityEffect = 3006;

// The steps return right after calling this, so nothing more is done for an action that has just
// asked to leave.
void EndToIdle(CAction& action) {
    action.QuitNextAndRefreshMask("Breathing");
}

// Gender 1 has its own clip and any other value falls to "dance_w", so there is a clip to play
// whatever the field holds.
const char* DanceClip(const CPlayer& player) {
    return player.m_nGender == 1 ? "dance_m" : "dance_w";
}

// The dances hold the player: locked, in place, without ball control.
void StartDance(CAction& action, CPlayer& player, const char* clip, bool loop) {
    player.m_ActionFlags[0] = 1;
    action.PlayAnimation(clip, loop, kActionFade);
    player.m_MoveState = 2;
    Act_Suspend(player, 1);
}

// Counterpart of StartDance for the flag and the suspension. The dances call it from QuitAction
// rather than from Step, so the player is let go however the dance ends.
void EndDance(CPlayer& player) {
    player.m_ActionFlags[0] = 0;
    Act_Resume(player, 1);
}

}  // namespace

// The node becomes a child of the player, yet the caller keeps the pointer and must end it with
// Act_DropEffect. A null player or name gives null, which callers store as "no effect".
CGameEffectNode* Act_OwnEffect(CPlayer* player, const char* effect, float lift) {
    if (player == nullptr || effect == nullptr) return nullptr;
    CGameEffectNode* node = new CGameEffectNode(OrvoString(effect), false);
    if (lift != 0.0f) node->TranslateY(lift);
    player->AddChild(node);
    return node;
}

// Takes the pointer by reference and clears it before deleting, so a quit handler and the
// destructor can both call it: the second call finds null and deletes nothing.
void Act_DropEffect(CGameEffectNode*& effect) {
    CGameEffectNode* node = effect;
    effect = nullptr;
    delete node;
}

CPlayerEffectAction::~CPlayerEffectAction() {
    Act_DropEffect(m_pEffect);
}

// ---- SuperRunning ----

CSA_Player_SuperRunning::CSA_Player_SuperRunning(CActionOwner* owner) : CPlayerEffectAction(owner) {
    // This effect hangs from construction until the destructor drops it; entry, step and quit
    // leave it alone.
    m_pEffect = Act_OwnEffect(m_pPlayer, "player_running_plus");
}

void CSA_Player_SuperRunning::EntryAction() {
    if (m_pPlayer == nullptr) return;
    m_pPlayer->m_nStateFlags |= kFlagSuperRun;
    m_Ticks = 0;
}

void CSA_Player_SuperRunning::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // Tested before this step's ticks are added, so the step that brings the count to 61 still
    // pulses and the next one quits. The clip speed goes back to 1 first, as the step before may
    // have left it at 2.5.
    if (m_Ticks >= 61) {
        Act_SetClipSpeed(*player, 1.0f);
        Quit();
        return;
    }
    // Set anew on each step, so the clip slows down again as soon as bit 0x10000 leaves the
    // command mask.
    Act_SetClipSpeed(*player, (player->m_nCommandMask & 0x10000u) != 0 ? 2.5f : 1.0f);
    m_Ticks += Play_Ticks(dt);
    // The phase repeats every three ticks: counts 0, 1 and 2 give 0, 10 and 5, so sines of 0, 1.0
    // and 0.5 and c of about 0.50, 0.92 and 0.74. Red and green follow c while blue stays at 1,
    // which tints the player blue without ever going black.
    const float c = (std::sin(float((m_Ticks * 10) % 15) * 0.1f) + 1.0f) * 0.5f;
    player->SetTint(OrvoColor(c, c, 1.0f, 1.0f));
}

void CSA_Player_SuperRunning::QuitAction() {
    if (m_pPlayer == nullptr) return;
    m_pPlayer->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_pPlayer->m_nStateFlags &= ~kFlagSuperRun;
}

// ---- Might ----

void CSA_Player_Might::EntryAction() {
    if (m_pPlayer == nullptr) return;
    m_Ticks = 0;
    m_pPlayer->m_nStateFlags |= kFlagMight;
    // Quitting drops the effect, so a later entry makes a new one; the test keeps a second entry
    // without a quit from losing the first node.
    if (m_pEffect == nullptr) m_pEffect = Act_OwnEffect(m_pPlayer, "eff_mighty");
}

void CSA_Player_Might::Step(float dt) {
    m_Ticks += Play_Ticks(dt);
    // Tested after adding: at one tick a step, 150 stays and 151 quits.
    if (m_Ticks > 150) Quit();
}

void CSA_Player_Might::QuitAction() {
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags &= ~kFlagMight;
    Act_DropEffect(m_pEffect);
}

// ---- Dodges ----

CSA_Player_Dodge::CSA_Player_Dodge(CActionOwner* owner, const char* name, int32_t direction)
    : CPlayerEffectAction(owner), m_strName(name), m_Direction(direction) {}

// The draw is made on construction, not on entry, so merely creating this action moves the shared
// generator on by one. Peers have to create it at the same point in their sequence.
CSA_Player_DodgeRandom::CSA_Player_DodgeRandom(CActionOwner* owner)
    : CSA_Player_Dodge(owner, "DodgeRandom", Match_Random() % 2) {}

void CSA_Player_Dodge::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // The after-image is made without the ball, which goes back onto its node at once.
    const bool carried = PlayBall_DropFromBallNode(player);
    if (player->GetParent() != nullptr)
        new CColorFadeModelNode(*player, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f * float(Play_Fps()));
    if (carried) PlayBall_HangOnBallNode(player);
    player->RotateY(m_Direction == 0 ? -OrvoMath::PI / 2.0f : OrvoMath::PI / 2.0f);
    PlayAnimation("rush", false, kActionFade);
    // Also catches a ball at the feet that was not on the node before, so it goes along with the
    // clip. QuitAction gives it back to the world.
    if (player->m_BallState == 1) PlayBall_HangOnBallNode(player);
    if (m_pEffect == nullptr) m_pEffect = Act_OwnEffect(player, "eff_dodge");
}

void CSA_Player_Dodge::Step(float /*dt*/) {
    if (m_pPlayer == nullptr) return;
    if (Act_ClipEnded(*m_pPlayer)) {
        EndToIdle(*this);
        return;
    }
    Act_RecordClipTime(*m_pPlayer);
}

void CSA_Player_Dodge::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->m_ActionFlags[0] = 0;
    // The exact opposite of the turn made on entry. It reads m_Direction, so it has to come before
    // the flip below.
    player->RotateY(m_Direction == 0 ? OrvoMath::PI / 2.0f : -OrvoMath::PI / 2.0f);
    // The same action entered again dodges to the other side, and GetDirection already tells the
    // new side after a quit.
    m_Direction = m_Direction == 0 ? 1 : 0;
    // The ball may have been lost during the dodge, so it is released only while this player still
    // holds it.
    if (player->m_BallState == 1 && PlayBall_Holder() == player) PlayBall_ReleaseToWorld(player);
}

// ---- Gravity ----

void CSA_Player_Gravity::EntryAction() {
    if (m_pPlayer == nullptr) return;
    PlayAnimation("gravity", true, kActionFade);
    m_pPlayer->m_nStateFlags |= kFlagShow;
    Play_AttachEffect(m_pPlayer, "eff_gravity");
}

// Moves the weakening effect from one player to another, so that at most one carries it on behalf
// of this action. Step calls this again and again; the early return for an unchanged target keeps
// the effect from being added on each step. Null only takes it off.
void CSA_Player_Gravity::Retarget(CPlayer* target) {
    if (target == m_pTarget) return;
    if (m_pTarget != nullptr) m_pTarget->RemoveTimedEffectById(kGravityEffect, nullptr);
    m_pTarget = target;
    if (target == nullptr) return;
    CTimedEffect heavier;
    heavier.m_Id = kGravityEffect;
    heavier.m_Frames = -1;
    heavier.m_Modifiers[0].m_Kind = 4;
    heavier.m_Modifiers[0].m_fValue = -0.6f;
    heavier.m_Modifiers[1].m_Kind = 2;
    heavier.m_Modifiers[1].m_fValue = -0.7f;
    target->AddTimedEffect(heavier);
}

void CSA_Player_Gravity::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (m_fElapsed > 6.0f) {
        EndToIdle(*this);
        return;
    }
    if (PlayBall_Get() != nullptr) {
        CActor* holder = PlayBall_Holder();
        if (holder == nullptr) {
            Retarget(nullptr);
        } else if (holder->GetType() == ACTORTYPE_PLAYER) {
            const float dx = holder->m_Position.x - player->m_Position.x;
            const float dz = holder->m_Position.z - player->m_Position.z;
            // Compares squares, so 100 stands for a distance of 10 on the ground plane; height
            // does not count. A holder at dx 6, dz 8 gives exactly 100 and is still caught, while
            // dx 8, dz 7 gives 113 and is let go.
            Retarget(dx * dx + dz * dz <= 100.0f ? static_cast<CPlayer*>(holder) : nullptr);
        }
        // A keeper's ball leaves the target as it is.
    }
    m_fElapsed += dt;
}

void CSA_Player_Gravity::QuitAction() {
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags &= ~kFlagShow;
    // The effect sits on another player and would outlast this action if it were not removed here.
    Retarget(nullptr);
}

// ---- Earthquake ----

void CSA_Player_Earthquake::ReplaceEffect(const char* effect) {
    Act_DropEffect(m_pEffect);
    m_pEffect = Act_OwnEffect(m_pPlayer, effect);
}

void CSA_Player_Earthquake::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->m_ActionFlags[0] = 1;
    Act_Suspend(*player, 1);
    PlayAnimation("jumpheight", false, kActionFade);
    m_fTime = 0.0f;
    m_JumpDownPending = 1;
    m_QuakePending = 1;
    m_QuakeActive = 0;
    ReplaceEffect("eff_jump_up");
    player->Body().m_bStepCollision = false;
    // Links the clip's origin on Y as well for the length of the jump; QuitAction puts it back to
    // "XZ".
    player->LinkOrigin(OrvoString("Origin"), OrvoString("XYZ"));
}

void CSA_Player_Earthquake::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    m_fTime = Act_ClipTime(*player);
    // The end waits while the quake is active. If the clip ends past 79 with the flag still up,
    // this step goes on to clear it below and the next step leaves.
    if (Act_ClipEnded(*player) && m_QuakeActive == 0) {
        EndToIdle(*this);
        return;
    }
    // The pending marks let each effect change happen once, and the else allows one change a step.
    // If the time leaps from 36 to 50, this step shows "eff_jump_down" and the next
    // "eff_earthquake", while the quake flag below goes up at once.
    if (m_JumpDownPending != 0 && m_fTime >= 37.0f) {
        m_JumpDownPending = 0;
        ReplaceEffect("eff_jump_down");
    } else if (m_QuakePending != 0 && m_fTime >= 49.0f) {
        m_QuakePending = 0;
        ReplaceEffect("eff_earthquake");
    }
    // Clip times from 49 up to 79 raise the flag. Exactly 79 fits neither branch and keeps the
    // state of the step before.
    if (m_fTime >= 49.0f && m_fTime < 79.0f) {
        player->m_nStateFlags |= kFlagQuake;
        m_QuakeActive = 1;
    } else if (m_fTime > 79.0f) {
        player->m_nStateFlags &= ~kFlagQuake;
        m_QuakeActive = 0;
    }
}

void CSA_Player_Earthquake::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // Undoes the whole jump without looking at how far it got, so leaving in mid-air also restores
    // collision, origin link and suspension.
    player->m_nStateFlags &= ~kFlagQuake;
    player->Body().m_bStepCollision = true;
    player->LinkOrigin(OrvoString("Origin"), OrvoString("XZ"));
    player->m_ActionFlags[0] = 0;
    Act_Resume(*player, 1);
    Act_DropEffect(m_pEffect);
}

// ---- Dance ----

void CSA_Player_Dance::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    StartDance(*this, *player, DanceClip(*player), false);
    if (player->m_nGender == 1)
        MatchSound_Play3D("SAB_Dance", player->m_Position);
    else if (player->m_nGender == 2)
        MatchSound_Play3D("SAG_Dance", player->m_Position);
}

void CSA_Player_Dance::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (Act_ClipEnded(*player)) {
        // The first end of the clip uses up the extra play and starts the clip again; the second
        // goes to idle. The restarting step carries on and still earns its fury.
        if (!m_bOneMorePlay) {
            EndToIdle(*this);
            return;
        }
        m_bOneMorePlay = false;
        Act_PlayAgain(*this, *player, DanceClip(*player));
    }
    player->AddFury(float(Play_Ticks(dt)), 0);
    Act_RecordClipTime(*player);
}

void CSA_Player_Dance::QuitAction() {
    if (m_pPlayer != nullptr) EndDance(*m_pPlayer);
}

// ---- ALLDanceAction, ALLDancePose ----

void CSA_Player_ALLDanceAction::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    StartDance(*this, *player, DanceClip(*player), true);
    if (m_pEffect == nullptr) m_pEffect = Act_OwnEffect(player, "eff_dance");
}

void CSA_Player_ALLDanceAction::QuitAction() {
    if (m_pPlayer != nullptr) EndDance(*m_pPlayer);
    Act_DropEffect(m_pEffect);
}

void CSA_Player_ALLDancePose::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    StartDance(*this, *player, "dance_pose", false);
    if (m_pEffect == nullptr) m_pEffect = Act_OwnEffect(player, "eff_dance");
}

void CSA_Player_ALLDancePose::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // The pose is started without looping, so it is restarted here each time it ends. Nothing in
    // this step ends the action.
    if (Act_ClipEnded(*player)) Act_PlayAgain(*this, *player, "dance_pose");
    Act_RecordClipTime(*player);
}

void CSA_Player_ALLDancePose::QuitAction() {
    if (m_pPlayer != nullptr) EndDance(*m_pPlayer);
    Act_DropEffect(m_pEffect);
}

// ---- LookHere ----

CSA_Player_LookHere::~CSA_Player_LookHere() {
    DropBoard();
}

void CSA_Player_LookHere::DropBoard() {
    OrvoNode* board = m_pBoard;
    m_pBoard = nullptr;
    delete board;
}

// Settles m_bFailed, which starts out true: one keeper provoked is enough to clear it. The player
// is used unchecked, as EntryAction has tested it.
void CSA_Player_LookHere::ProvokeKeepers() {
    CPlayer* player = m_pPlayer;
    if (m_pWorld == nullptr) return;
    char slot[16];
    std::snprintf(slot, sizeof slot, "%d", int(player->GetSlot()));
    for (CActor* actor : m_pWorld->GetKeepers()) {
        CGoalKeeper* keeper = CGoalKeeper::Of(actor);
        if (keeper == nullptr || keeper->m_Side == player->m_Side) continue;
        const OrvoVec3 d = player->m_Position - keeper->m_Position;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // One draw per rival keeper, near or far, on every peer alike.
        const int32_t r = Match_Random();
        // The heading is measured from +z toward +x. A player due +x of the keeper gives atan2(1,
        // 0), a quarter turn; a keeper heading an eighth of a turn then turns by the other eighth.
        // Wrapping the difference avoids the long way round.
        keeper->TurnBy(CActor::WrapAngle(std::atan2(d.x, d.z) - keeper->m_fHeading));
        // Every rival keeper has turned by now, but only an odd draw within 10 provokes one,
        // height included.
        if (distance <= 10.0f && (r & 1) != 0) {
            m_bFailed = false;
            // The keeper's "Angry" watches the player by its slot in the player map.
            if (keeper->GetAction(0) != nullptr) keeper->StartAction("Angry", OrvoString(slot));
        }
    }
}

void CSA_Player_LookHere::KickBallAway() {
    CPlayer* player = m_pPlayer;
    if (player->m_BallState != 1 || PlayBall_Get() == nullptr) return;
    // The ball leaves the node before its holder is cleared and the kick is set, so that it flies
    // from the world and not from the player's hierarchy.
    if (PlayBall_IsOnBallNode(player)) PlayBall_ReleaseAtAnchor(player);
    PlayBall_ClearHolder();
    PlayBall_ApplyShotToKeepers();
    PlayBall_ClearPassGiver();
    PlayBall_SetKick(20.0f, 0.0f, 1);
    PlayBall_KickToward(Act_PointAhead(*player));
    // The ball is gone from the feet.
    player->m_BallState = 0;
}

void CSA_Player_LookHere::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // Has to come first: its result picks the clip, the effect and the board below.
    ProvokeKeepers();
    KickBallAway();
    DropBoard();
    Act_DropEffect(m_pEffect);
    PlayAnimation(m_bFailed ? "look_here_fail" : "look_here", true, kActionFade);
    m_pEffect =
        Act_OwnEffect(player, m_bFailed ? "eff_lookhere_fail" : "eff_lookhere", m_bFailed ? 1.0f : 0.0f);
    player->m_nStateFlags |= kFlagShow;
    OrvoNode* finger = OrvoNode::DynamicCast(player->GetSubHierarchy(OrvoString("shouzhiR7")));
    // A model without this node gets no board; the rest of the ability goes on as usual.
    if (finger != nullptr) {
        m_pBoard = new OrvoModelNode(OrvoString(m_bFailed ? "skillboard_fail" : "skill_board"));
        finger->AddChild(m_pBoard);
    }
}

void CSA_Player_LookHere::Step(float dt) {
    if (m_fElapsed > 2.0f) {
        EndToIdle(*this);
        return;
    }
    m_fElapsed += dt;
}

void CSA_Player_LookHere::QuitAction() {
    // Only a successful provocation has keepers to calm. Rivals with an "Angry" action are sent on
    // to "Half" at half time, otherwise to "GoalKeeping", and turned back to the ball they watch.
    if (!m_bFailed && m_pWorld != nullptr) {
        const bool half = m_pWorld->GetMatchPhase() == ACTOR_PHASE_HALF_TIME;
        for (CActor* actor : m_pWorld->GetKeepers()) {
            CGoalKeeper* keeper = CGoalKeeper::Of(actor);
            if (keeper == nullptr || m_pPlayer == nullptr || keeper->m_Side == m_pPlayer->m_Side) continue;
            CAction* angry = keeper->FindAction("Angry");
            if (angry == nullptr) continue;
            angry->ActionQuitNext(half ? "Half" : "GoalKeeping");
            keeper->FaceActor(keeper->GetWatchedBall());
        }
    }
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags &= ~kFlagShow;
    // Only the board goes here. The effect stays until the next entry or the destructor drops it.
    DropBoard();
}
