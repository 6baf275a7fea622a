// The players' way to the match ball: the node work of carrying and dropping it here, the
// ball's own operations through the ball actor.

#include "actor/PlayBall.h"

#include <cmath>

#include "actor/Actor.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"

namespace {

OrvoVec3 WorldTranslation(const OrvoNode* node) {
    const OrvoMat4A16 m = node->GetWorldMatrix();
    return OrvoVec3(m[3].x, m[3].y, m[3].z);
}

OrvoNode* BallNodeOf(const CActor* actor) {
    if (actor == nullptr) return nullptr;
    return OrvoNode::DynamicCast(const_cast<CActor*>(actor)->GetSubHierarchy(OrvoString("ball")));
}

// The ball moves under the actor's parent (the world) with its node at the point.
void PutIntoWorld(CActor* actor, CActor* ball, const OrvoVec3& at) {
    OrvoHierarchy* parent = actor->GetParent();
    if (parent == nullptr) return;
    parent->AddChild(ball);
    ball->Identity();
    ball->Translate(at);
    PlayBall_SetPhysicsPosition(at);
}

}  // namespace

CActor* PlayBall_Get() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? world->GetBall() : nullptr;
}

CActor* PlayBall_Holder() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? world->GetBallHolder() : nullptr;
}

OrvoVec3 PlayBall_Position() {
    const CActor* ball = PlayBall_Get();
    return ball != nullptr ? ball->m_Position : OrvoVec3(0.0f, 0.0f, 0.0f);
}

bool PlayBall_IsOnBallNode(const CActor* actor) {
    const CActor* ball = PlayBall_Get();
    const OrvoNode* node = BallNodeOf(actor);
    return ball != nullptr && node != nullptr && ball->GetParent() == node;
}

bool PlayBall_DropFromBallNode(CActor* actor) {
    if (!PlayBall_IsOnBallNode(actor)) return false;
    PutIntoWorld(actor, PlayBall_Get(), WorldTranslation(BallNodeOf(actor)));
    return true;
}

bool PlayBall_HangOnBallNode(CActor* actor) {
    CActor* ball = PlayBall_Get();
    OrvoNode* node = BallNodeOf(actor);
    if (ball == nullptr || node == nullptr) return false;
    PlayBall_SetPhysicsPosition(OrvoVec3(0.0f, 0.0f, 0.0f));
    node->AddChild(ball);
    ball->Identity();
    return true;
}

void PlayBall_ReleaseToWorld(CActor* actor) {
    CActor* ball = PlayBall_Get();
    if (actor == nullptr || ball == nullptr) return;
    PutIntoWorld(actor, ball, WorldTranslation(ball));
}

void PlayBall_ReleaseAtAnchor(CActor* actor) {
    CActor* ball = PlayBall_Get();
    if (actor == nullptr || ball == nullptr) return;
    const OrvoNode* anchor = actor->m_pAnchor;
    PutIntoWorld(actor, ball, anchor != nullptr ? WorldTranslation(anchor) : actor->m_Position);
}

void PlayBall_KnockLoose(CActor* actor, int32_t kind) {
    if (actor == nullptr || PlayBall_Get() == nullptr) return;
    PlayBall_DropFromBallNode(actor);
    PlayBall_ClearHolder();
    PlayBall_SetKick(20.0f, 0.0f, kind);
    const float h = actor->m_fHeading;
    PlayBall_KickToward(OrvoVec3(actor->m_Position.x + 10.0f * std::sin(h), actor->m_Position.y,
                                 actor->m_Position.z + 10.0f * std::cos(h)));
}

// ---- The ball's own operations ----

float PlayBall_Radius() {
    return 0.0f;
}

float PlayBall_Speed() {
    return 0.0f;
}

bool PlayBall_IsOutOfPlay() {
    return false;
}

void PlayBall_SetKick(float, float, int32_t) {}
void PlayBall_KickToward(const OrvoVec3&) {}
void PlayBall_SetKickDirection(const OrvoVec3&) {}
void PlayBall_Launch() {}
void PlayBall_ClearHolder() {}
void PlayBall_SetTrailEffect(const char*) {}
void PlayBall_AddCollider(CActor*) {}
void PlayBall_ChangeOwner(CPlayer*) {}
void PlayBall_ApplyShotToKeepers() {}
void PlayBall_ClearPassGiver() {}
void PlayBall_SetPhysicsPosition(const OrvoVec3&) {}
void PlayBall_ResetState(CActor*) {}
void PlayBall_SetPendingTarget(CActor*) {}
