#pragma once

// How the players' commands, kicks, abilities and actions play the match ball: the ball of the
// current match world, reached only through these operations (the ball's own names in
// brackets). Without a ball every operation does nothing and every question has its neutral
// answer, so a player acts alike with and without one.
//
//   kick: SetKick (power, angle offset, ball kick kind), then KickToward (a point) or Launch
//   (along the kick direction set before); the kicker releases the ball (ClearHolder) and gives
//   it its trail effect.
//
// Main thread only.

#include <cstdint>

#include "Math/OrvoVector.h"

class CActor;
class CPlayer;
class OrvoNode;

// The match's ball actor; null without one.
CActor* PlayBall_Get();
// The ball's holder; null when free or without a ball.
CActor* PlayBall_Holder();
OrvoVec3 PlayBall_Position();
float PlayBall_Radius();
// |velocity| in units per 1/60 s step.
float PlayBall_Speed();
// After a goal or a keeper's catch: nobody takes the ball.
bool PlayBall_IsOutOfPlay();

void PlayBall_SetKick(float power, float angleOffset, int32_t kind);
// The kick direction toward the point on the ground plane, then the launch.
void PlayBall_KickToward(const OrvoVec3& target);
// A direction written before the launch (a pass aimed at a team-mate).
void PlayBall_SetKickDirection(const OrvoVec3& direction);
void PlayBall_Launch();
void PlayBall_ClearHolder();
// Replaces the ball's trail effect.
void PlayBall_SetTrailEffect(const char* effect);
// The actor stands in the ball's way for its next collision step.
void PlayBall_AddCollider(CActor* actor);
// The player reaches for the ball: a steal, a receipt or a pick-up as the ball decides.
void PlayBall_ChangeOwner(CPlayer* player);
// The keepers forget the last toucher's influence, and the ball its last toucher.
void PlayBall_ApplyShotToKeepers();
// The ball forgets its pass giver (the assist counter stays as it is).
void PlayBall_ClearPassGiver();
void PlayBall_SetPhysicsPosition(const OrvoVec3& position);
// Back to its spot (null) or onto the actor's feet.
void PlayBall_ResetState(CActor* actor);
// The receiver a homing pass will home on.
void PlayBall_SetPendingTarget(CActor* receiver);

// The ball hangs under the actor's "ball" node (a hand or the head, not at the feet).
bool PlayBall_IsOnBallNode(const CActor* actor);
// A ball under the actor's "ball" node is put into the world at the node's world position (under
// the actor's parent); the answer is whether it was there.
bool PlayBall_DropFromBallNode(CActor* actor);
// The ball is parented under the actor's "ball" node with an identity transform, its physics
// position zero (carried on the head or in the arms); false without ball or node.
bool PlayBall_HangOnBallNode(CActor* actor);
// A ball that hangs under the actor (on any node of it) moves under the actor's parent, where it
// is or at the actor's ball anchor.
void PlayBall_ReleaseToWorld(CActor* actor);
void PlayBall_ReleaseAtAnchor(CActor* actor);
// The ball knocked off the actor: dropped from its node, released, kicked with power 20 and that
// ball kick kind along the actor's heading toward the point 10 ahead.
void PlayBall_KnockLoose(CActor* actor, int32_t kind);
