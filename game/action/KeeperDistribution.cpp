// The goalkeeper gives the ball back into play: it holds a caught ball for its hold time, then
// throws it to the nearest team-mate in its throw sector, or throws or kicks it to a random point
// of the sector; the ball leaves the hands at the throw or kick time of the clip with a random
// power, and opponents near the keeper are pushed down.

#include <cmath>

#include "Common/OrvoStringUtil.h"
#include "action/KeeperActions.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "match/MatchRandom.h"
#include "system/GameEffectNode.h"

namespace {

constexpr float kFade = 5.0f;

void AddEffect(OrvoNode* root, const char* name, const OrvoVec3& at) {
    if (root == nullptr) return;
    CGameEffectNode* effect = new CGameEffectNode(OrvoString(name), true);
    effect->Translate(at);
    root->AddChild(effect);
}

}  // namespace

// ---- "HoldBall" ----

void CKeeperHoldBall::EntryAction() {
    PlayAnimation("GK_catchball", true, kFade);
    if (m_pKeeper == nullptr) return;
    m_pKeeper->m_fClipTimer = 0.0f;
    m_pKeeper->FaceHeading(m_pKeeper->m_fGuardHeading);
}

CPlayer* CKeeperHoldBall::ChooseMate() const {
    const CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr || m_pWorld == nullptr) return nullptr;
    CPlayer* chosen = nullptr;
    float nearest = 0.0f;
    for (const auto& entry : m_pWorld->GetPlayers()) {
        CPlayer* player = entry.second;
        if (player == nullptr || player->m_Side != keeper->m_Side) continue;
        const OrvoVec3 d = player->m_Position - keeper->m_Position;
        const float distance = Ball_Length(d);
        const float heading = std::atan2(d.x, d.z);
        // The sector runs from ThrowAngleMax up to ThrowAngleMin.
        const bool inRange = keeper->m_fPassRadiusMin <= distance && distance < keeper->m_fPassRadiusMax;
        const bool inSector = keeper->m_fThrowAngleMax <= heading && heading < keeper->m_fThrowAngleMin;
        if (!inRange || !inSector || (chosen != nullptr && !(distance < nearest))) continue;
        chosen = player;
        nearest = distance;
    }
    return chosen;
}

void CKeeperHoldBall::Step(float dt) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    // The hold time counts sixtieths of a second.
    if (keeper->m_fClipTimer < keeper->m_fHoldTime) {
        keeper->m_fClipTimer += dt * 60.0f;
        return;
    }
    keeper->m_pThrowTarget = ChooseMate();
    if (keeper->m_pThrowTarget != nullptr) {
        keeper->ThrowBall(keeper->m_pThrowTarget->m_Position);
        return;
    }
    // The three draws, in this order.
    const float u1 = Match_RandomUnit();
    const float distance =
        keeper->m_fPassRadiusMin + u1 * (keeper->m_fPassRadiusMax - keeper->m_fPassRadiusMin);
    const float u2 = Match_RandomUnit();
    const float angle = keeper->m_fThrowAngleMin + u2 * (keeper->m_fThrowAngleMax - keeper->m_fThrowAngleMin);
    const OrvoVec3 point =
        keeper->m_Position + OrvoVec3(distance * std::sin(angle), 0.0f, distance * std::cos(angle));
    if (Match_Random() % 2 == 0)
        keeper->ThrowBall(point);
    else
        keeper->KickBall(point);
}

// ---- The release ----

void CKeeperReleaseAction::Release() {
    CGoalKeeper* keeper = m_pKeeper;
    m_bReleased = true;
    keeper->ReleaseBall(DrawPower());
    if (m_pWorld == nullptr) return;
    if (CBall* ball = CBall::Of(m_pWorld->GetBall()))
        ball->KickToward(OrvoStringConverter::ToVec3(m_strParameter));
    OrvoNode* root = m_pWorld->GetScreenEffectRoot();
    AddEffect(root, "eff_fury_out", keeper->m_Position);
    const float reach = keeper->m_Description.m_AffectRadius;
    for (const auto& entry : m_pWorld->GetPlayers()) {
        CPlayer* player = entry.second;
        if (player == nullptr || player->m_Side == keeper->m_Side) continue;
        if (!(Ball_Length(player->m_Position - keeper->m_Position) < reach) ||
            (player->m_nCommandMask & 0x40u) != 0)
            continue;
        if (CAction* main = player->GetAction(0)) main->ActionQuitNext("Pushed");
        AddEffect(root, player->m_Side == 0 ? "eff_blue_down" : "eff_red_down", player->m_Position);
    }
    AfterRelease();
}

void CKeeperReleaseAction::Step(float /*dt*/) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    if (ClipStopped()) {
        // A clip shorter than its release time still lets the ball go, at its end: a ball kept
        // in the hands would stop the match until the next kick-off.
        if (!m_bReleased && keeper->m_BallState == 1) Release();
        ActionQuitNext("GoalKeeping");
        return;
    }
    const float now = ClipTime();
    if (!m_bReleased && keeper->m_fClipTimer < ReleaseTime() && ReleaseTime() <= now) Release();
    keeper->FaceHeading(keeper->m_fHomeHeading);
    keeper->m_fClipTimer = now;
}

// ---- "ThrowBall" and "KickBall" ----

void CKeeperThrowBall::EntryAction() {
    PlaySound("GKP_Throw");
    PlayAnimation("GK_throwball", false, kFade);
    if (m_pKeeper != nullptr) m_pKeeper->m_fClipTimer = 0.0f;
}

float CKeeperThrowBall::ReleaseTime() const {
    return m_pKeeper->m_fThrowTime;
}

float CKeeperThrowBall::DrawPower() const {
    const float most = m_pKeeper->m_Description.m_ThrowMaxPower;
    const float u = Match_RandomUnit();
    return most / 3.0f + u * (most - most / 3.0f);
}

void CKeeperThrowBall::AfterRelease() {
    m_pKeeper->m_pThrowTarget = nullptr;
}

void CKeeperKickBall::EntryAction() {
    PlaySound("GKP_Kick");
    PlayAnimation("GK_kickball", false, kFade);
    if (m_pKeeper == nullptr) return;
    m_pKeeper->m_fClipTimer = 0.0f;
    SetClipSpeed(m_pKeeper->m_fAnimSpeed);
}

float CKeeperKickBall::ReleaseTime() const {
    return m_pKeeper->m_fKickTime;
}

float CKeeperKickBall::DrawPower() const {
    const float most = m_pKeeper->m_Description.m_KickMaxPower;
    const float u = Match_RandomUnit();
    return most / 2.0f + u * (most - most / 2.0f);
}
