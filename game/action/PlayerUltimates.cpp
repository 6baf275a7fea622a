/*
 * Runs the ultimates as player actions. SuperKickPrepare turns the player toward the run target
 * and hands over to SuperKick or TornadoKick by the player's ultimate id; these two and UltraRush
 * begin with StartUltimate, which books the fury and reports the use. The kicks wait for a moment
 * in their clip, UltraRush counts steps, and CheerUp goes by seconds and pays its fury in portions
 * while it runs. State flags raised on the way are cleared in the quit handlers, so an ultimate
 * cut short leaves none behind.
 */
#include "action/PlayerUltimates.h"

#include <cmath>

#include "action/PlayerActionSupport.h"
#include "action/PlayerMoveAbilities.h"
#include "actor/ActorWorld.h"
#include "actor/PlayBall.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"

namespace {

// 0x1 and 0x20 are also defined in PlayerMoveAbilities.cpp; the values have to stay equal in both
// places.
constexpr uint32_t kFlagMight = 0x1u;
constexpr uint32_t kFlagShow = 0x20u;
constexpr uint32_t kFlagTornado = 0x100u;
constexpr uint32_t kFlagCheer = 0x800u;

void EndToIdle(CAction& action) {
    action.QuitNextAndRefreshMask("Breathing");
}

// The fury an ultimate's record gives (spending ones negative); 0 without the record.
float UltimateFury(int32_t id) {
    const CItemInfo* record = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(id) : nullptr;
    return record != nullptr ? record->Fury : 0.0f;
}

// An ultimate starts: the mission hears of it (or, with the camera flag, the goal-area camera
// re-tests), its fury is paid and it counts for the statistics.
void StartUltimate(CPlayer& player, int32_t id, bool camera) {
    if (Act_InMission()) {
        if (CActorWorld* world = ActorWorld()) world->OnMissionEvent(103, 1, id);
    } else if (camera) {
        Act_RefreshCamera();
    }
    // Added with its sign, while the statistics take the size only. A record of -500 with a
    // divisor of 200 gives 2.5, which rounds up to 3 points. A divisor of zero or less counts 0
    // points instead of dividing.
    const float fury = UltimateFury(id);
    player.AddFury(fury, 0);
    const float divisor = Play_Setting(&CGameSettings::GetUsingUAPointDivisor);
    player.OnEvent(6, divisor > 0.0f ? Play_RoundHalfUp(std::fabs(fury) / divisor) : 0);
}

// The run target is stored as x and z only, so the caller chooses the height: the player's own for
// turning, 0 for a shot along the ground.
OrvoVec3 RunTarget(const CPlayer& player, float y) {
    return OrvoVec3(player.m_vRunTarget[0], y, player.m_vRunTarget[1]);
}

}  // namespace

// ---- SuperKickPrepare ----

void CUA_Player_SuperKickPrepare::EntryAction() {
    if (m_pPlayer == nullptr) return;
    m_pPlayer->m_ActionFlags[0] = 1;
    m_pPlayer->m_MoveState = 2;
}

void CUA_Player_SuperKickPrepare::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    const float a = player->GetAngleTo(RunTarget(*player, player->m_Position.y));
    // The further the player faces away, the slower it may run: beyond 90 degrees it stops, and
    // between 45 and 90 its speed is capped at attribute 4, so it does not run far off while
    // turning.
    if (std::fabs(a) > OrvoMath::PI / 2.0f)
        player->m_fSpeed = 0.0f;
    else if (std::fabs(a) > OrvoMath::PI / 4.0f && player->m_fSpeed > player->GetAttribute(4))
        player->m_fSpeed = player->GetAttribute(4);
    // A positive angle of 22.5 degrees or more shrinks by a third a step. With player and target
    // still, 90 goes to 60, 40, 26.7 and 17.8; the next step takes the remainder at once and
    // starts the kick.
    if (a >= OrvoMath::PI / 8.0f) {
        player->RotateY(a / 3.0f);
        return;
    }
    player->RotateY(a);
    const int32_t id = player->GetUAId();
    if (id == 5000)
        QuitNextAndRefreshMask("SuperKick");
    else if (id == 5001)
        QuitNextAndRefreshMask("TornadoKick");
}

// ---- SuperKick ----

void CUA_Player_SuperKick::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    StartUltimate(*player, 5000, true);
    MatchSound_Play3D("UAA_HawkKick", player->m_Position);
    PlayAnimation("superkick", false, kActionFade);
    Act_RecordClipTime(*player);
}

void CUA_Player_SuperKick::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (Act_EndKickClip(*this, *player)) return;
    // Without a ball in play the clip runs on and no shot is made.
    if (Act_ClipCrossed(*player, Play_Setting(&CGameSettings::GetTaskSuperKickDelay)) &&
        PlayBall_Get() != nullptr) {
        Act_KickFlash(*player, "eff_player_super_kick", nullptr);
        // Strength and kind have to be set before PlayBall_KickToward sends the ball off.
        PlayBall_SetKick(player->GetAttribute(2) * Play_Config(401), 0.0f, 3);
        player->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
        PlayBall_KickToward(RunTarget(*player, 0.0f));
        Act_FinishKick(*player, "eff_ball_shot_surper");
    }
    // Recorded after the crossing test, so that test still works from the time of the step before.
    Act_RecordClipTime(*player);
}

// ---- TornadoKick ----

CUA_Player_TornadoKick::CUA_Player_TornadoKick(CActionOwner* owner) : CPlayerAction(owner) {
    // Made here but not hung anywhere yet. Until entry finds a parent for it, only this pointer
    // holds the node, and the destructor deletes it either way.
    m_pEffect = new CGameEffectNode(OrvoString("eff_tornado_big"), false);
}

CUA_Player_TornadoKick::~CUA_Player_TornadoKick() {
    Act_DropEffect(m_pEffect);
}

void CUA_Player_TornadoKick::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    StartUltimate(*player, 5001, true);
    MatchSound_Play3D("UAA_TornadoKick", player->m_Position);
    PlayBall_HangOnBallNode(player);
    // The shot direction is fixed at the start, so turns during the clip do not change where the
    // ball goes.
    m_vDirection = Act_Forward(*player);
    PlayAnimation("tomado_kick", false, kActionFade);
    OrvoNode* parent = OrvoNode::DynamicCast(player->GetParent());
    // The whirl hangs beside the player, under the same parent, so it needs the player's position
    // and does not move along with it.
    if (m_pEffect != nullptr && parent != nullptr && m_pEffect->GetParent() == nullptr) {
        m_pEffect->Translate(player->m_Position);
        parent->AddChild(m_pEffect);
    }
    m_ShootEffectPending = 1;
    m_KickPending = 1;
    player->m_nStateFlags |= kFlagTornado;
}

void CUA_Player_TornadoKick::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (Act_ClipEnded(*player)) {
        EndToIdle(*this);
        return;
    }
    const float t = Act_ClipTime(*player);
    // Two separate tests, so a step that leaps from 94 to 136 changes the effect and kicks as
    // well. The marks keep either from happening twice.
    if (m_ShootEffectPending != 0 && t >= 95.0f) {
        m_ShootEffectPending = 0;
        Act_DropEffect(m_pEffect);
        player->m_nStateFlags &= ~kFlagTornado;
        m_pEffect = Act_OwnEffect(player, "eff_tornado_shoot");
    }
    if (m_KickPending != 0 && t >= 135.0f) {
        m_KickPending = 0;
        Kick();
    }
}

void CUA_Player_TornadoKick::Kick() {
    CPlayer* player = m_pPlayer;
    PlayBall_ReleaseToWorld(player);
    PlayBall_SetKick(player->GetAttribute(2) * Play_Config(402), 0.0f, 3);
    player->m_fCharge = 0.0f;
    // The ball state is 2 only while the kick is carried out and drops to 0 once Act_FinishKick is
    // done.
    player->m_BallState = 2;
    PlayBall_KickToward(PlayBall_Position() + m_vDirection);
    Act_FinishKick(*player, "eff_tomado_small");
    player->m_BallState = 0;
}

void CUA_Player_TornadoKick::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // A clip cut short before 135 leaves the ball with the player; it is put back into the world
    // without a holder.
    if (PlayBall_Holder() == player) {
        PlayBall_ReleaseToWorld(player);
        PlayBall_ClearHolder();
    }
    Act_Switch(*player, 1, "Cool");
    player->m_nStateFlags &= ~kFlagTornado;
}

// ---- UltraRush ----

CUA_Player_UltraRush::CUA_Player_UltraRush(CActionOwner* owner) : CPlayerAction(owner) {
    m_pEffect = new CGameEffectNode(OrvoString("eff_dash_05003"), false);
}

CUA_Player_UltraRush::~CUA_Player_UltraRush() {
    Act_DropEffect(m_pEffect);
}

void CUA_Player_UltraRush::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    StartUltimate(*player, 5003, false);
    player->m_nStateFlags |= kFlagShow | kFlagMight;
    PlayAnimation("rush_05003", false, kActionFade);
    // Hung on the first entry only. QuitAction leaves the node under the player and the destructor
    // removes it.
    if (m_pEffect != nullptr && m_pEffect->GetParent() == nullptr) player->AddChild(m_pEffect);
    m_Counter = 0;
    m_Fps = Play_Fps();
    // The rush is measured in steps, with the frame rate read once at entry: at 60 it ends on step
    // 360, whatever dt says.
    m_EndFrame = 6 * m_Fps;
    Act_Suspend(*player, 1);
}

void CUA_Player_UltraRush::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (++m_Counter == m_EndFrame) {
        EndToIdle(*this);
        return;
    }
    if (!Act_ClipEnded(*player)) return;
    Act_PlayAgain(*this, *player, "rush_05003");
    // Draws of 0 to 89 give 135 to 224 degrees, so the next rush always heads roughly back. A
    // number is drawn only when the clip ends, which keeps the shared generator in step as long as
    // peers see the same clip ends.
    const int32_t degrees = Match_Random() % 90 + 135;
    player->RotateY(float(degrees) * OrvoMath::PI / 180.0f);
}

void CUA_Player_UltraRush::QuitAction() {
    if (m_pPlayer == nullptr) return;
    m_pPlayer->m_nStateFlags &= ~(kFlagShow | kFlagMight);
    Act_Resume(*m_pPlayer, 1);
}

// ---- CheerUp ----

void CUA_Player_CheerUp::EntryAction() {
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags |= kFlagCheer;
}

void CUA_Player_CheerUp::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (m_fElapsed >= 5.0f) {
        Quit();
        return;
    }
    // Pays on world frames divisible by the frame rate, so once a second but not counted from the
    // entry: at 60, an action begun on frame 130 first pays on frame 180.
    if (m_pWorld != nullptr && m_pWorld->GetFrameNumber() % Play_Fps() == 0) {
        for (const auto& entry : m_pWorld->GetPlayers()) {
            CPlayer* other = entry.second;
            // The user loses 200 once per payment however many team-mates there are, and each of
            // them gains the full 200: with three, 600 is handed out for 200.
            if (other == player)
                player->AddFury(-200.0f, 5002);
            else if (other != nullptr && other->m_Side == player->m_Side)
                other->AddFury(200.0f, 5002);
        }
    }
    m_fElapsed += dt;
}

void CUA_Player_CheerUp::QuitAction() {
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags &= ~kFlagCheer;
}
