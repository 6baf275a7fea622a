/*
 * Gives player actions shared steps for timing by clip, switching slots, finishing kicks and
 * colliding with boxes. An action typically tests its clip for a crossed moment, acts on it, then
 * stores the clip time for its next step. A kick ends in two stages: one sets the ball loose at
 * the moment of contact, the other clears the player's ball state once the clip is over. The box
 * helpers build temporary shapes, place them and read back at most eight contacts. Most helpers
 * tolerate an absent world, controller or slot by doing nothing or returning a neutral value.
 */
#include "action/PlayerActionSupport.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/Action.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/PlayBall.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"

// A player without a controller counts as ended, so an action waiting for its clip moves on
// instead of waiting forever.
bool Act_ClipEnded(const CPlayer& player) {
    return player.m_pAnimController == nullptr || player.m_pAnimController->IsStop();
}

float Act_ClipTime(const CPlayer& player) {
    return player.m_pAnimController != nullptr ? player.m_pAnimController->GetTime() : 0.0f;
}

void Act_PlayAgain(CAction& action, CPlayer& player, const char* clip) {
    if (player.m_pAnimController != nullptr && player.m_strClipName.Cmp(clip) == 0)
        player.m_pAnimController->Play(0.0f);
    else
        action.PlayAnimation(clip, false, kActionFade);
}

// Call this after the step's crossing tests. Called before them, it makes the stored and current
// times equal, and no moment can be crossed.
void Act_RecordClipTime(CPlayer& player) {
    player.m_fPrevClipTime = Act_ClipTime(player);
}

// The bounds are closed below and open above, so a moment fires once as the clip runs forward. For
// moment 12, stored 11.5 and now 12.0 gives false; the next step, 12.0 to 12.4, gives true; after
// that the stored 12.4 is too late. A time left over from a longer earlier clip also blocks the
// test until it is recorded anew.
bool Act_ClipCrossed(const CPlayer& player, float moment) {
    return player.m_fPrevClipTime <= moment && Act_ClipTime(player) > moment;
}

void Act_Zoom(const CPlayer& player, float (CCameraSettings::*zoom)() const) {
    CActorWorld* world = ActorWorld();
    if (world == nullptr || SETTINGS == nullptr) return;
    const CCameraSettings& camera = *SETTINGS;
    if (world->GetLocalPlayer() == &player) world->SetCameraZoom((camera.*zoom)());
}

bool Act_InMission() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr && world->GetModeType() == MODE_MISSION;
}

// The world is tested here as well, because Act_InMission also answers false when there is none.
void Act_RefreshCamera() {
    CActorWorld* world = ActorWorld();
    if (world != nullptr && world->GetModeType() != MODE_MISSION) world->RefreshGoalAreaZone();
}

// The switch goes through the running action, so an empty slot stays empty: this cannot start the
// first action in it.
CAction* Act_Switch(CPlayer& player, int32_t slot, const char* action) {
    CAction* running = player.GetAction(slot);
    return running != nullptr ? running->ActionQuitNext(action) : nullptr;
}

void Act_Suspend(CPlayer& player, int32_t slot) {
    if (CAction* action = player.GetAction(slot)) action->Suspend(0.0f);
}

void Act_Resume(CPlayer& player, int32_t slot) {
    if (CAction* action = player.GetAction(slot)) action->Resume();
}

bool Act_MainIs(const CPlayer& player, const char* name) {
    const CAction* main = player.GetAction(0);
    return main != nullptr && OrvoString::Cmp(main->GetName(), name) == 0;
}

OrvoVec3 Act_Forward(const CPlayer& player) {
    const OrvoMat4A16 world = player.GetWorldMatrix();
    return OrvoVec3(world[2].x, world[2].y, world[2].z);
}

float Act_NodeYaw(const CPlayer& player) {
    return player.GetWorldMatrix().ToMat3().ToAngles().yaw * OrvoMath::PI / 180.0f;
}

// Heading 0 points along +z and a quarter turn along +x: from (2, 0, 3) with heading 0 the result
// is (2, 0, 13). It uses the stored heading, not the node's matrix as Act_NodeYaw does.
OrvoVec3 Act_PointAhead(const CPlayer& player) {
    return OrvoVec3(player.m_Position.x + 10.0f * std::sin(player.m_fHeading), player.m_Position.y,
                    player.m_Position.z + 10.0f * std::cos(player.m_fHeading));
}

void Act_KickFlash(CPlayer& player, const char* effect, const char* sound) {
    // The sound comes before the checks below, so it plays even when the effect has no parent or
    // ball to be placed on.
    if (sound != nullptr) MatchSound_Play3D(sound, player.m_Position);
    OrvoNode* parent = OrvoNode::DynamicCast(player.GetParent());
    if (parent == nullptr || PlayBall_Get() == nullptr) return;
    // The point of the ball that faces the player.
    const OrvoVec3 ball = PlayBall_Position();
    OrvoVec3 at = ball;
    const OrvoVec3 d = ball - player.m_Position;
    const float length2 = d.x * d.x + d.y * d.y + d.z * d.z;
    // With the player on the ball's centre there is no direction to scale, and the effect stays at
    // the centre. Otherwise, a player at the origin, a ball at (3, 0, 4) and a radius of 0.5 give
    // about (2.7, 0, 3.6).
    if (length2 > 1e-30f) at = ball - d * (OrvoMath::InvSqrt(length2) * PlayBall_Radius());
    Play_PlaceEffect(parent, effect, at.x, at.y, at.z);
}

const char* Act_SideTrail(const CPlayer& player) {
    return player.m_Side == 0 ? "eff_ball_shot_s" : "eff_ball_shot_s_red";
}

void Act_ReleaseAfterKick(CPlayer& player) {
    player.m_BallState = 0;
    player.m_ActionFlags[0] = 0;
    Act_Switch(player, 1, "Cool");
}

// The release comes first, so the ball state and the lock are already cleared when breathing takes
// over.
bool Act_EndKickClip(CAction& action, CPlayer& player) {
    if (!Act_ClipEnded(player)) return false;
    Act_ReleaseAfterKick(player);
    action.QuitNextAndRefreshMask("Breathing");
    return true;
}

// The charge is wiped here, so a kick that derives its power from it must read it beforehand.
void Act_FinishKick(CPlayer& player, const char* trail) {
    player.m_fCharge = 0.0f;
    player.m_BallState = 2;
    player.m_fBallOffset = Play_Setting(&CGameSettings::GetNearDistance);
    player.m_bJustKicked = true;
    PlayBall_ClearHolder();
    PlayBall_SetTrailEffect(trail != nullptr ? trail : Act_SideTrail(player));
}

// ---- Boxes on the pitch ----

CBall* Act_Ball(const CActorWorld* world) {
    return world != nullptr ? CBall::Of(world->GetBall()) : nullptr;
}

void Act_PlaceGeometry(OrvoPhyBaseGeom* geometry, const OrvoMat4A16& matrix) {
    if (geometry == nullptr) return;
    // The matrix goes first, since the bounds are to match the new placement.
    geometry->UpdateMatrix(matrix);
    geometry->UpdateAABB();
}

// The sphere is tested once and does not follow the player between contacts, so pushes add up: two
// contacts 0.2 deep in the same ground direction move the player 0.4.
CBoxPush Act_PushOutOfBox(OrvoPhyBaseGeom& box, CPlayer& player) {
    CBoxPush push;
    OrvoMat4A16 at = mat4_identity;
    const OrvoMat4A16 world = player.GetWorldMatrix();
    at.WTranslate(world * OrvoVec3(0.0f, 0.5f, 0.0f));
    OrvoSharedPtr<OrvoPhyBaseGeom> sphere = OrvoPhyGeomCreator::CreateSphere(0.5f, 0.0f);
    Act_PlaceGeometry(sphere.Get(), at);
    OrvoContactGeom contacts[8];
    push.m_Contacts = box.CalcCollide(sphere.Get(), 8, contacts);
    for (int32_t i = 0; i < push.m_Contacts && i < 8; ++i) {
        const float depth = contacts[i].depth;
        // Written as a negated range so that a NaN depth, which fails both comparisons, also stops
        // the pass. Pushes already applied stay.
        if (!(depth >= 0.0f && depth <= 0.5f)) {
            push.m_bStopped = true;
            break;
        }
        // The normals point from the sphere into the box: the push goes the other way.
        float x = 0.0f, z = 0.0f;
        if (Player_NormaliseXZ(-contacts[i].normal.x, -contacts[i].normal.z, x, z))
            player.WTranslate(x * depth, 0.0f, z * depth);
    }
    return push;
}

bool Act_SegmentTouchesBox(OrvoPhyBaseGeom& box, const OrvoVec3& from, const OrvoVec3& to, OrvoVec3& point,
                           OrvoVec3& normal) {
    OrvoSharedPtr<OrvoPhyBaseGeom> segment = OrvoPhyGeomCreator::CreateSegment(from, to);
    // The end points already hold the segment's position, so it is placed with the identity
    // matrix.
    Act_PlaceGeometry(segment.Get(), mat4_identity);
    OrvoContactGeom contacts[8];
    const int count = box.CalcCollide(segment.Get(), 8, contacts);
    const CActorWorld* world = ActorWorld();
    for (int i = 0; i < count && i < 8; ++i) {
        const OrvoVec3& n = contacts[i].normal;
        const OrvoVec3& p = contacts[i].pos;
        Play_Trace("test data frame:%d\nsegment:(%3.1f,%3.1f,%3.1f)->(%3.1f,%3.1f,%3.1f)\n",
                   world != nullptr ? int(world->GetFrameNumber()) : 0, from.x, from.y, from.z, to.x, to.y,
                   to.z);
        Play_Trace("collide normal:(%3.1f,%3.1f,%3.1f)\n", n.x, n.y, n.z);
        Play_Trace("collide position:(%3.1f,%3.1f,%3.1f)\n", p.x, p.y, p.z);
        // Each contact overwrites the one before. Without a contact both outputs keep the caller's
        // values, so read them only when the result is true.
        point = p;
        normal = OrvoVec3(-n.x, -n.y, -n.z);
    }
    return count > 0;
}

// Looking the actor up by number each time spares the caller from keeping a pointer that may
// outlive it. The first match wins.
CActor* Act_FindItemActor(const CActorWorld* world, int32_t number) {
    const CActorList* list = world != nullptr ? world->GetItemActorList() : nullptr;
    for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
        CActor* member = list->Get(i);
        if (member != nullptr && member->m_ListNumber == number) return member;
    }
    return nullptr;
}
