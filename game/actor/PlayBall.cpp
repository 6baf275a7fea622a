// The players' way to the match ball: the node work of carrying and dropping it here, the
// ball's own operations through the ball actor (CBall).

#include "actor/PlayBall.h"

#include <cmath>

#include "actor/Actor.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/Player.h"

namespace {

OrvoVec3 WorldTranslation(const OrvoNode* node) {
    const OrvoMat4A16 m = node->GetWorldMatrix();
    return OrvoVec3(m[3].x, m[3].y, m[3].z);
}

// Null without an actor, or when the actor has no "ball" node. The const_cast serves only the
// lookup.
OrvoNode* BallNodeOf(const CActor* actor) {
    if (actor == nullptr) return nullptr;
    return OrvoNode::DynamicCast(const_cast<CActor*>(actor)->GetSubHierarchy(OrvoString("ball")));
}

// The ball moves under the actor's parent (the world) with its node at the point.
void PutIntoWorld(CActor* actor, CActor* ball, const OrvoVec3& at) {
    OrvoHierarchy* parent = actor->GetParent();
    if (parent == nullptr) return;
    // AddChild puts the ball under its new parent, and its transform is then rebuilt for that
    // parent. The physics position follows, so that node and physics agree.
    parent->AddChild(ball);
    ball->Identity();
    ball->Translate(at);
    PlayBall_SetPhysicsPosition(at);
}

}  // namespace

// The ball is looked up anew on each call; nothing here keeps a pointer to it.
CActor* PlayBall_Get() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? world->GetBall() : nullptr;
}

CActor* PlayBall_Holder() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? world->GetBallHolder() : nullptr;
}

// Without a ball the origin is returned, so a caller who must know the difference has to ask
// PlayBall_Get.
OrvoVec3 PlayBall_Position() {
    const CActor* ball = PlayBall_Get();
    return ball != nullptr ? ball->m_Position : OrvoVec3(0.0f, 0.0f, 0.0f);
}

// Tests where the ball's node hangs, not who is recorded as its holder; the two are changed
// separately.
bool PlayBall_IsOnBallNode(const CActor* actor) {
    const CActor* ball = PlayBall_Get();
    const OrvoNode* node = BallNodeOf(actor);
    return ball != nullptr && node != nullptr && ball->GetParent() == node;
}

bool PlayBall_DropFromBallNode(CActor* actor) {
    if (!PlayBall_IsOnBallNode(actor)) return false;
    // The world position is read as an argument, before PutIntoWorld changes the ball's parent and
    // transform.
    PutIntoWorld(actor, PlayBall_Get(), WorldTranslation(BallNodeOf(actor)));
    return true;
}

bool PlayBall_HangOnBallNode(CActor* actor) {
    CActor* ball = PlayBall_Get();
    OrvoNode* node = BallNodeOf(actor);
    if (ball == nullptr || node == nullptr) return false;
    PlayBall_SetPhysicsPosition(OrvoVec3(0.0f, 0.0f, 0.0f));
    node->AddChild(ball);
    // Identity is relative to the new parent, so the ball sits exactly at the ball node and
    // follows it.
    ball->Identity();
    return true;
}

// The ball stays where it is in the world, whichever node it hung on; the actor only supplies the
// new parent.
void PlayBall_ReleaseToWorld(CActor* actor) {
    CActor* ball = PlayBall_Get();
    if (actor == nullptr || ball == nullptr) return;
    PutIntoWorld(actor, ball, WorldTranslation(ball));
}

void PlayBall_ReleaseAtAnchor(CActor* actor) {
    CActor* ball = PlayBall_Get();
    if (actor == nullptr || ball == nullptr) return;
    const OrvoNode* anchor = actor->m_pAnchor;
    // An actor without an anchor puts the ball at its own position.
    PutIntoWorld(actor, ball, anchor != nullptr ? WorldTranslation(anchor) : actor->m_Position);
}

void PlayBall_KnockLoose(CActor* actor, int32_t kind) {
    if (actor == nullptr || PlayBall_Get() == nullptr) return;
    // The result is ignored: the ball may be loose already, and the kick is given in either case.
    PlayBall_DropFromBallNode(actor);
    PlayBall_ClearHolder();
    PlayBall_SetKick(20.0f, 0.0f, kind);
    const float h = actor->m_fHeading;
    // The target lies 10 units ahead at the actor's height: heading 0 points along +z, a quarter
    // turn along +x.
    PlayBall_KickToward(OrvoVec3(actor->m_Position.x + 10.0f * std::sin(h), actor->m_Position.y,
                                 actor->m_Position.z + 10.0f * std::cos(h)));
}

// ---- The ball's own operations ----

namespace {

// The callers below test the result for null, so without a ball they do nothing, or return 0 or
// false.
CBall* TheBall() {
    return CBall::Of(PlayBall_Get());
}

}  // namespace

float PlayBall_Radius() {
    const CBall* ball = TheBall();
    return ball != nullptr ? ball->m_fRadius : 0.0f;
}

float PlayBall_Speed() {
    const CBall* ball = TheBall();
    return ball != nullptr ? Ball_Length(ball->m_Velocity) : 0.0f;
}

bool PlayBall_IsOutOfPlay() {
    const CBall* ball = TheBall();
    return ball != nullptr && ball->m_bOutOfPlay;
}

void PlayBall_SetKick(float power, float angleOffset, int32_t kind) {
    if (CBall* ball = TheBall()) ball->SetKick(power, angleOffset, kind);
}

void PlayBall_KickToward(const OrvoVec3& target) {
    if (CBall* ball = TheBall()) ball->KickToward(target);
}

void PlayBall_SetKickDirection(const OrvoVec3& direction) {
    if (CBall* ball = TheBall()) ball->m_KickDirection = direction;
}

void PlayBall_Launch() {
    if (CBall* ball = TheBall()) ball->Launch();
}

void PlayBall_ClearHolder() {
    if (CBall* ball = TheBall()) ball->ClearHolder();
}

void PlayBall_SetTrailEffect(const char* effect) {
    // A null name leaves the trail as it is, and no string is built from it.
    if (CBall* ball = TheBall(); ball != nullptr && effect != nullptr)
        ball->SetTrailEffect(OrvoString(effect));
}

void PlayBall_AddCollider(CActor* actor) {
    if (CBall* ball = TheBall()) ball->AddCollider(actor);
}

void PlayBall_ChangeOwner(CPlayer* player) {
    if (CBall* ball = TheBall()) ball->ChangeOwner(player);
}

void PlayBall_ApplyShotToKeepers() {
    if (CBall* ball = TheBall()) ball->ApplyShotToKeepers();
}

void PlayBall_ClearPassGiver() {
    if (CBall* ball = TheBall()) ball->m_pPassGiver = nullptr;
}

void PlayBall_SetPhysicsPosition(const OrvoVec3& position) {
    if (CBall* ball = TheBall()) ball->SetPhysicsPosition(position);
}

void PlayBall_ResetState(CActor* actor) {
    if (CBall* ball = TheBall()) ball->ResetState(actor);
}

void PlayBall_SetPendingTarget(CActor* receiver) {
    if (CBall* ball = TheBall()) ball->m_pPendingTarget = receiver;
}
