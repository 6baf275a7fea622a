#include "action/PlayerBasicActions.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"

namespace {

constexpr float kFade = 5.0f;
constexpr float kPi = 3.14159265358979f;

float NearDistance() {
    return SETTINGS != nullptr ? SETTINGS->GetNearDistance() : 0.0f;
}
float FarDistance() {
    return SETTINGS != nullptr ? SETTINGS->GetFarDistance() : 0.0f;
}

// The match camera zooms for the local player's own actions only.
void Zoom(CPlayer* player, float (CGameSettings::*zoom)() const) {
    CActorWorld* world = ActorWorld();
    if (player == nullptr || world == nullptr || SETTINGS == nullptr) return;
    if (world->GetLocalPlayer() == player) world->SetCameraZoom((SETTINGS->*zoom)());
}

void RecordClipTime(CPlayer* player) {
    player->m_fPrevClipTime =
        player->m_pAnimController != nullptr ? player->m_pAnimController->GetTime() : 0.0f;
}

// The clip has played to its end, or there is none to wait for.
bool ClipEnded(const CPlayer* player) {
    return player->m_pAnimController == nullptr || player->m_pAnimController->IsStop();
}

// The clip time passed the mark in this frame.
bool ClipPassed(CPlayer* player, float mark) {
    const float now = player->m_pAnimController != nullptr ? player->m_pAnimController->GetTime() : 0.0f;
    const bool passed = player->m_fPrevClipTime <= mark && now > mark;
    player->m_fPrevClipTime = now;
    return passed;
}

// A voice sound in the player's set: "B" for gender 1, "G" otherwise, after the group prefix.
void Voice(const CPlayer* player, const char* group, const char* stem) {
    OrvoString name(group);
    name += player->m_nGender == 1 ? "B_" : "G_";
    name += stem;
    MatchSound_Play3D(name.c_str(), player->m_Position);
}

void SuspendSlot(CPlayer* player, int32_t slot) {
    if (CAction* action = player->GetAction(slot)) action->Suspend(0.0f);
}

void ResumeSlot(CPlayer* player, int32_t slot) {
    if (CAction* action = player->GetAction(slot)) action->Resume();
}

bool InMission() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr && world->GetModeType() == MODE_MISSION;
}

}  // namespace

// ---- Breathing ----

void CBasic_Player_Breathing::EntryAction() {
    if (m_pPlayer == nullptr) return;
    Zoom(m_pPlayer, &CGameSettings::GetCameraZoomIn1);
    PlayAnimation((m_pPlayer->m_nStateFlags & 0x40u) != 0 ? "breathing_headingball" : "breathing", true,
                  kFade);
    m_pPlayer->m_fSpeed = 0.0f;
    m_pPlayer->m_MoveState = 0;
}

void CBasic_Player_Breathing::Step(float /*dt*/) {
    if (m_pPlayer != nullptr) RecordClipTime(m_pPlayer);
}

// ---- Running ----

void CBasic_Player_Running::EntryAction() {
    if (m_pPlayer == nullptr) return;
    if (!InMission()) Zoom(m_pPlayer, &CGameSettings::GetCameraZoomNormal);
    m_pPlayer->m_fSpeed = 0.0f;
    PlayAnimation((m_pPlayer->m_nStateFlags & 0x40u) != 0 ? "ball_on_the_head" : "running", true, kFade);
    m_pPlayer->m_MoveState = 1;
}

void CBasic_Player_Running::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // The dribbled ball moves out at 1.2 and back at 0.6 times the speed between the limits.
    if (player->m_fBallOffset <= NearDistance()) {
        player->m_fBallStep = 1.2f * dt * player->m_fSpeed;
        player->m_fBallOffset = NearDistance();
    } else if (player->m_fBallOffset >= FarDistance()) {
        player->m_fBallStep = -0.6f * dt * player->m_fSpeed;
        player->m_fBallOffset = FarDistance();
    }
    player->m_fBallOffset += player->m_fBallStep;

    player->m_fSpeed = player->GetAttribute(player->m_BallState == 1 ? 4 : 6);
    float clipSpeed = player->m_fSpeed;
    if (player->m_fFury > 18.0f && player->m_fSpeedScale > 1.0f) {
        clipSpeed = player->m_fSpeedScale * player->m_fSpeed;
        player->AddFury(-18.0f * dt, 0);
    }
    if (player->m_pAnimController != nullptr) player->m_pAnimController->Speed(clipSpeed);

    if (player->DistanceSquaredTo(player->m_vRunTarget[0], player->m_vRunTarget[1]) < 0.8f) {
        QuitNextAndRefreshMask("Breathing");
        return;
    }
    const float a =
        player->GetAngleTo(OrvoVec3(player->m_vRunTarget[0], player->m_Position.y, player->m_vRunTarget[1]));
    if (std::fabs(a) > kPi / 2.0f)
        player->m_fSpeed = 0.0f;
    else if (std::fabs(a) > kPi / 4.0f && player->m_fSpeed > player->GetAttribute(4))
        player->m_fSpeed = player->GetAttribute(4);
    player->RotateY(std::fabs(a) / 3.0f < 0.3f ? a : a / 3.0f);
    RecordClipTime(player);
}

// ---- Power ----

void CBasic_Player_Power::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (player->m_fCharge < 0.0f || player->IsBallOnBallNode()) {
        player->m_fCharge = 0.0f;
    } else if (player->m_fCharge < player->GetAttribute(2)) {
        const float growth = SETTINGS != nullptr ? SETTINGS->GetPlayerPowerSpeed() : 0.0f;
        player->m_fCharge += dt * growth * 60.0f;
    }
}

// ---- Cool ----

void CBasic_Player_Cool::EntryAction() {
    if (m_pPlayer == nullptr) return;
    m_pPlayer->SetBodyRadius(0.5f);
    m_fTimer = SETTINGS != nullptr ? SETTINGS->GetPlayerCoolTime() : 0.0f;
    m_pPlayer->m_fCharge = 0.0f;
    SuspendSlot(m_pPlayer, 2);
}

void CBasic_Player_Cool::Step(float dt) {
    m_fTimer -= dt;
    if (m_fTimer <= 0.0f) ActionQuitNext("GetBall");
}

// ---- HoldBall ----

void CBasic_Player_HoldBall::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    const CActorWorld* world = ActorWorld();
    if (player == nullptr || world == nullptr || world->GetBall() == nullptr) return;
    if (player->m_BallState == 1 && world->GetBallHolder() != player) {
        player->m_BallState = 0;
        ActionQuitNext("GetBall");
    }
}

// ---- FallOver ----

void CBasic_Player_FallOver::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    Voice(player, "AC", "FallingDown");
    player->m_ActionFlags[0] = 1;
    player->m_MoveState = 2;
    SuspendSlot(player, 2);
    if (CAction* control = player->GetAction(1)) control->ActionQuitNext("Cool");
    player->m_fCharge = 0.0f;
    PlayAnimation(m_strParameter.IsEmpty() ? "banana" : m_strParameter.c_str(), false, kFade);
    player->m_fPrevClipTime = 0.0f;
    SuspendSlot(player, 1);
    player->m_nStateFlags &= ~0x40u;
    if (player->m_BallState == 2) player->m_BallState = 0;
}

void CBasic_Player_FallOver::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (ClipPassed(player, 37.0f)) {
        const CActorWorld* world = ActorWorld();
        if (OrvoNode* root = world != nullptr ? world->GetEffectRoot() : nullptr) {
            CGameEffectNode* effect = new CGameEffectNode(OrvoString("player_banana_down"), true);
            effect->Translate(player->m_Position);
            root->AddChild(effect);
        }
    }
    if (ClipEnded(player)) QuitNextAndRefreshMask("Breathing");
}

void CBasic_Player_FallOver::QuitAction() {
    if (m_pPlayer == nullptr) return;
    m_pPlayer->m_ActionFlags[0] = 0;
    ResumeSlot(m_pPlayer, 1);
}

// ---- Locked, Win, Loss ----

void CBasic_Player_Locked::EntryAction() {
    if (m_pPlayer == nullptr) return;
    PlayAnimation("breathing", true, kFade);
    m_pPlayer->m_fSpeed = 0.0f;
    m_pPlayer->m_MoveState = 0;
    m_pPlayer->m_ActionFlags[0] = 1;
}

void CBasic_Player_Locked::QuitAction() {
    if (m_pPlayer != nullptr) m_pPlayer->m_ActionFlags[0] = 0;
}

void CBasic_Player_Win::EntryAction() {
    if (m_pPlayer == nullptr) return;
    if (InMission()) {
        PlayAnimation("win2", true, kFade);
    } else {
        Zoom(m_pPlayer, &CGameSettings::GetCameraZoomIn1);
        PlayAnimation("win", true, kFade);
    }
    m_pPlayer->m_fSpeed = 0.0f;
    m_pPlayer->m_MoveState = 0;
}

void CBasic_Player_Win::Step(float /*dt*/) {
    if (m_pPlayer != nullptr) RecordClipTime(m_pPlayer);
}

void CBasic_Player_Loss::EntryAction() {
    if (m_pPlayer == nullptr) return;
    Zoom(m_pPlayer, &CGameSettings::GetCameraZoomIn1);
    PlayAnimation("loss", true, kFade);
    m_pPlayer->m_fSpeed = 0.0f;
    m_pPlayer->m_MoveState = 0;
}

void CBasic_Player_Loss::Step(float /*dt*/) {
    if (m_pPlayer != nullptr) RecordClipTime(m_pPlayer);
}
