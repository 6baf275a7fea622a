/*
 * Reads tuning values, looks up actors in a match world, prints trace lines, and starts voices and
 * effects for the code of play. Screen effects are built by the same function as placed ones, and
 * ticks are counted by the same rounding as statistics. The one state held here is the trace
 * switch, which Play_Trace tests before it formats anything.
 */
#include "actor/PlayServices.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

#include "actor/Actor.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "kernel/print.h"
#include "match/MatchSound.h"
#include "platform/Report.h"
#include "system/GameApp.h"
#include "system/GameEffectNode.h"

namespace {

bool g_bTrace = false;

}  // namespace

float Play_Config(int32_t id) {
    // With an application present its answer is final; the process table is not tried after it.
    if (CGameApp* app = GameApp()) return app->GetConfigValue(id);
    const CConfigTable& table = GameConfigTable();
    const CConfigTable::const_iterator found = table.find(id);
    return found != table.end() ? found->second : 0.0f;
}

int32_t Play_Fps() {
    const int32_t fps = int32_t(Play_Setting(&CGameSettings::GetFps, 60u));
    // The floor of 1 lets callers divide by the result.
    return fps > 0 ? fps : 1;
}

CActor* Play_FindKeeperBySide(const CActorWorld* world, int32_t side) {
    if (world == nullptr) return nullptr;
    for (CActor* keeper : world->GetKeepers())
        if (keeper != nullptr && keeper->m_Side == side) return keeper;
    return nullptr;
}

CPlayer* Play_FindPlayerById(const CActorWorld* world, float id) {
    // The range is checked before the cast, because converting a float that does not fit an
    // int32_t is undefined. Adding 0.5 before truncation turns an id of 2.9999 back into 3.
    if (world == nullptr || !std::isfinite(id) || std::fabs(id) > 1e6f) return nullptr;
    const CPlayerMap& players = world->GetPlayers();
    const CPlayerMap::const_iterator found = players.find(int32_t(id + 0.5f));
    return found != players.end() ? found->second : nullptr;
}

void Play_SetTrace(bool on) {
    g_bTrace = on;
}

bool Play_IsTracing() {
    return g_bTrace;
}

void Play_Trace(const char* format, ...) {
    if (!g_bTrace || format == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    const std::optional<std::string> line = platform::FormatBounded(512, format, arguments);
    va_end(arguments);
    // Printed through "%s", so a percent sign in the finished text is not read as a format.
    if (line) ORVO_Print("%s", line->c_str());
}

void Play_Voice(const CPlayer& player, const char* group, const char* stem) {
    OrvoString name(group);
    name += player.m_nGender == 1 ? "B_" : "G_";
    name += stem;
    MatchSound_Play3D(name.c_str(), player.m_Position);
}

CGameEffectNode* Play_AttachEffect(OrvoNode* parent, const char* effect, float lift) {
    if (parent == nullptr) return nullptr;
    CGameEffectNode* node = new CGameEffectNode(OrvoString(effect), true);
    if (lift != 0.0f) node->TranslateY(lift);
    parent->AddChild(node);
    return node;
}

CGameEffectNode* Play_PlaceEffect(OrvoNode* parent, const char* effect, float x, float y, float z) {
    if (parent == nullptr) return nullptr;
    CGameEffectNode* node = new CGameEffectNode(OrvoString(effect), true);
    node->Translate(x, y, z);
    parent->AddChild(node);
    return node;
}

CGameEffectNode* Play_ScreenEffect(const char* effect, float strength, float x, float y, float z) {
    const CActorWorld* world = ActorWorld();
    // Without a world the parent is null, so no node is made and the strength is skipped.
    CGameEffectNode* node =
        Play_PlaceEffect(world != nullptr ? world->Get2DRoot() : nullptr, effect, x, y, z);
    if (node != nullptr) node->SetStrength(strength);
    return node;
}

int32_t Play_RoundHalfUp(float value) {
    // The negated comparisons also catch NaN, which fails every comparison. The 2e9 limit keeps
    // the cast inside int32_t; 2.5 gives 3.
    if (!(value >= 0.0f) || !(value < 2e9f)) return 0;
    return int32_t(value + 0.5f);
}

int32_t Play_Ticks(float dt) {
    // A frame of 0.033 s gives 1.98 and so 2 ticks; one shorter than 1/120 s gives 0.
    return Play_RoundHalfUp(dt * 60.0f);
}
