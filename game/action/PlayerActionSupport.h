#pragma once

// The building blocks the field players' actions are made of: the clip tests (ended, crossing a clip
// time), the camera's zoom and goal-area refresh, the slots' switches, suspensions and
// resumptions, and the kick's flash and finish. Every clip starts with a fade of 5.0.
//
// The crossing test: a moment T of a clip passes in the step whose stored previous clip time is
// at most T and whose clip time now is above T; the time is stored for the next step.
//
// Main thread only.

#include <cstdint>

#include "Math/OrvoMat4.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoVector.h"
#include "data/GameSettings.h"

class CAction;
class CPlayer;

inline constexpr float kActionFade = 5.0f;

// The clip has played to its end, or there is none to wait for.
bool Act_ClipEnded(const CPlayer& player);
float Act_ClipTime(const CPlayer& player);
// The clip once more from its start (played again by name, a clip that is the actor's current
// one would only be resumed, and one that has ended would stay at its end).
void Act_PlayAgain(CAction& action, CPlayer& player, const char* clip);
// The clip time is stored as the previous one.
void Act_RecordClipTime(CPlayer& player);
// Whether the clip passed the moment since the stored time; stores nothing.
bool Act_ClipCrossed(const CPlayer& player, float moment);
// The local player's actions zoom the match camera to that setting (a reader of the camera
// group, which the settings object is taken as before the call).
void Act_Zoom(const CPlayer& player, float (CCameraSettings::*zoom)() const);
// Outside mission play the camera in its goal-area mode re-tests the goal areas.
void Act_RefreshCamera();
bool Act_InMission();
// Slots: a switch to a named action (the new action, or null), a suspension without a limit, a
// resumption; a slot the player lacks is left alone.
CAction* Act_Switch(CPlayer& player, int32_t slot, const char* action);
void Act_Suspend(CPlayer& player, int32_t slot);
void Act_Resume(CPlayer& player, int32_t slot);
// The main action's name is that name.
bool Act_MainIs(const CPlayer& player, const char* name);
// The node's facing (its world matrix's forward row) and its heading in radians.
OrvoVec3 Act_Forward(const CPlayer& player);
float Act_NodeYaw(const CPlayer& player);
// The point 10 ahead of the player on its heading.
OrvoVec3 Act_PointAhead(const CPlayer& player);
// The kick effect on the ball's side toward the player (under the player's parent), with a
// sound at the player.
void Act_KickFlash(CPlayer& player, const char* effect, const char* sound);
// After a kick: no charge, the ball just kicked (state 2) at the near dribble distance,
// released, with the trail of the kicker's side (or the one named), and the kicker's
// just-kicked flag.
void Act_FinishKick(CPlayer& player, const char* trail = nullptr);
// After a kick's clip: no ball at the feet, the action lock open and slot 1 cooling down.
void Act_ReleaseAfterKick(CPlayer& player);
// Once the kick's clip has ended: that release, and the action gives way to breathing; true then.
bool Act_EndKickClip(CAction& action, CPlayer& player);
// "eff_ball_shot_s" on side 0, "eff_ball_shot_s_red" otherwise.
const char* Act_SideTrail(const CPlayer& player);

// ---- Boxes on the pitch (the ice block, the wall) ----
class CActor;
class CActorWorld;
class CBall;
class OrvoPhyBaseGeom;

// The ball of the world the action plays in; null without one.
CBall* Act_Ball(const CActorWorld* world);
// The geometry at the matrix, its bounds renewed.
void Act_PlaceGeometry(OrvoPhyBaseGeom* geometry, const OrvoMat4A16& matrix);
// What pushing one player out of a box did: its contacts, and whether a contact deeper than 0.5,
// negative or unset (not a number) ended the pass.
struct CBoxPush {
    int32_t m_Contacts = 0;
    bool m_bStopped = false;
};
// A sphere of 0.5 about the point 0.5 up the player's matrix against the box (at most 8
// contacts); each contact from 0 to 0.5 deep moves the player out on the ground plane by its
// depth, in order, until the first other one.
CBoxPush Act_PushOutOfBox(OrvoPhyBaseGeom& box, CPlayer& player);
// Whether the segment touches the box; the last contact's position and its normal turned toward
// the segment. The match trace prints each contact.
bool Act_SegmentTouchesBox(OrvoPhyBaseGeom& box, const OrvoVec3& from, const OrvoVec3& to, OrvoVec3& point,
                           OrvoVec3& normal);
// The member of the world's item actor list with that list number; null once it is gone.
CActor* Act_FindItemActor(const CActorWorld* world, int32_t number);
