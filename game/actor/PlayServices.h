#pragma once

// What the players' commands, kicks, abilities and actions share: the tuning they read (the
// numeric configuration table by id and the SETTINGS parameters), the lookups they make in the
// match world (a keeper by side, a player by id), and the diagnostic lines of play, which print
// only while the match trace is on (off by default).
//
// The tuning is data of the installation that every peer holds alike; without it (tools, tests
// that set none) every configuration value is 0 and a setting is what the caller names.
//
// Main thread only.

#include <cstdint>

#include "data/GameSettings.h"

class CActor;
class CActorWorld;
class CPlayer;

// The configuration value of an id: the application's table, else the table loaded into the
// process (GameConfigTable), else 0.
float Play_Config(int32_t id);

// `read` is an accessor of SETTINGS, declared by one of its settings groups: it is called on
// that group (a reader taken as one of the whole settings object would be called on an
// address the object's type does not start at).
template <class Value, class Group>
Value Play_Setting(Value (Group::*read)() const, Value fallback = Value()) {
    if (SETTINGS == nullptr) return fallback;
    const Group& group = *SETTINGS;
    return (group.*read)();
}

// "fps", at least 1.
int32_t Play_Fps();

// The first goalkeeper of the world whose side is that side; null when none (or no world).
CActor* Play_FindKeeperBySide(const CActorWorld* world, int32_t side);
// The field player whose id (its slot, the key of the player map) is that number; null when
// none. A number that is no whole id within reach (not finite, far out) names nobody.
CPlayer* Play_FindPlayerById(const CActorWorld* world, float id);

void Play_SetTrace(bool on);
bool Play_IsTracing();
void Play_Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A voice of the player's set: group, "B_" for gender 1 or "G_" otherwise, then the stem
// ("SA", "Dodge" gives "SAB_Dodge"), played at the player.
void Play_Voice(const CPlayer& player, const char* group, const char* stem);
// An effect node hung under a parent (raised by lift), placed at a world point under a parent,
// or fixed on the screen under the mode's 2D root (at x, y, z with a strength). Each removes
// itself when its effect ends; null without a parent.
class CGameEffectNode;
class OrvoNode;
CGameEffectNode* Play_AttachEffect(OrvoNode* parent, const char* effect, float lift = 0.0f);
CGameEffectNode* Play_PlaceEffect(OrvoNode* parent, const char* effect, float x, float y, float z);
CGameEffectNode* Play_ScreenEffect(const char* effect, float strength, float x, float y, float z);
// trunc(value + 0.5) for a count of a statistic; 0 for what is no count (not finite, negative,
// past the range).
int32_t Play_RoundHalfUp(float value);
// trunc(dt x 60 + 0.5): the 1/60 s ticks of a frame.
int32_t Play_Ticks(float dt);
