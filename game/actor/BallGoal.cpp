// The goal check: the ball's last movement against the goal surfaces of the stage's collision
// map ("hit" the goal mouths, "miss" the frame and the net's outside; in missions "hit_<n>" the
// numbered targets), which goal it entered, and what a goal does to the ball.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "match/MatchSound.h"
#include "match/StageData.h"

namespace {

// The exclusive upper bound of the numbers on the map, and also the offset that CheckGoal adds for
// targets at negative x.
constexpr int32_t kMissionTargets = 18;
constexpr char kGoalSound[] = "SYS_Ceremony";

// "hit_<n>" with a decimal n from 0 to kMissionTargets - 1.
bool MissionTarget(const OrvoString& tag, int32_t& n) {
    const char* text = tag.c_str();
    const char* cut = std::strchr(text, '_');
    // The first underscore must come right after "hit", so a plain "hit" is not a mission target.
    // n is written only on success.
    if (cut == nullptr || size_t(cut - text) != 3 || std::strncmp(text, "hit", 3) != 0) return false;
    const char* digits = cut + 1;
    if (*digits == '\0') return false;
    int32_t value = 0;
    // A second underscore ends the number, so "hit_5_a" is target 5.
    for (const char* c = digits; *c != '\0' && *c != '_'; ++c) {
        // Checking the value before each further digit keeps a long number from overflowing:
        // "hit_999" stops at its third digit, while "hit_99" is turned away after the loop.
        if (*c < '0' || *c > '9' || value >= kMissionTargets) return false;
        value = value * 10 + (*c - '0');
    }
    if (value >= kMissionTargets) return false;
    n = value;
    return true;
}

OrvoString SurfaceName(const OrvoTriColResData& hit) {
    return hit.tri != nullptr && hit.tri->userdata != nullptr
               ? OrvoString(static_cast<const char*>(hit.tri->userdata))
               : OrvoString();
}

// A screen effect's node is named after its effect, as every screen effect of the match is.
void AddScreenEffect(OrvoNode* root, const char* name) {
    if (root == nullptr) return;
    CGameEffectNode* effect = new CGameEffectNode(OrvoString(name), true);
    effect->Rename(OrvoString(name));
    effect->SetStrength(80.0f);
    const float w = SETTINGS != nullptr ? float(SETTINGS->m_ScreenWidth) : 0.0f;
    const float h = SETTINGS != nullptr ? float(SETTINGS->m_ScreenHeight) : 0.0f;
    // The middle of the screen, with y running downwards as negative values: 1280 by 720 gives
    // (640, -360).
    effect->Translate(w * 0.5f, -h * 0.5f, 0.0f);
    root->AddChild(effect);
}

}  // namespace

// Keeps what follows the last slash, so "stage/hit" becomes "hit". A name without a slash is
// returned whole, and null gives an empty string.
OrvoString CBall::SurfaceTag(const char* surface) {
    if (surface == nullptr) return OrvoString();
    const char* slash = std::strrchr(surface, '/');
    return OrvoString(slash != nullptr ? slash + 1 : surface);
}

// The usual check covers the last movement; the overload lets a caller choose another start point.
void CBall::CheckGoal() {
    CheckGoal(m_PhysicsPosition - m_Velocity);
}

// Runs from cheap tests to map queries, then picks the goal, and changes the match only after
// OnGoal has accepted it. The early returns before the query send no ball event.
void CBall::CheckGoal(const OrvoVec3& from) {
    CActorWorld* world = World();
    // m_bOutOfPlay is set further down when a goal counts, so the same ball cannot score again
    // while the flag stands.
    if (world == nullptr || world->IsGoalPending() || m_bOutOfPlay) return;
    // After the whistle of a half or of the match a ball still rolling into a goal scores
    // nothing: the half is over.
    const int32_t phase = world->GetMatchPhase();
    if (phase == ACTOR_PHASE_HALF_TIME || phase == ACTOR_PHASE_ENDED) return;
    const CStageData* stage = world->GetStageData();
    const int32_t goals = stage != nullptr ? stage->m_Goals.Num() : 0;
    // Spares the map queries while the ball is far from every goal. The distance is taken on the
    // ground plane and must be under 5: dx = 3 and dz = 4 give exactly 25 and do not count. A
    // stage without goals skips this test.
    if (goals > 0) {
        bool near = false;
        for (int32_t i = 0; i < goals && !near; ++i) {
            const OrvoVec3& g = stage->m_Goals[i].m_Position;
            const float dx = g.x - m_PhysicsPosition.x, dz = g.z - m_PhysicsPosition.z;
            near = dx * dx + dz * dz < 25.0f;
        }
        if (!near) return;
    }
    const bool mission = world->GetModeType() == MODE_MISSION;
    uint32_t layers = kGoalLayer;
    if (mission) {
        const int32_t missionLayers = world->GetMissionGoalLayers();
        // -1 means there is nothing to hit. It must be caught before the cast, which would turn it
        // into a mask with every layer set.
        if (missionLayers == -1) return;
        layers = uint32_t(missionLayers);
    }
    OrvoSharedPtr<OrvoPhyMap> map = Map(layers);
    OrvoSharedPtr<OrvoPhyBaseGeom> segment = OrvoPhyGeomCreator::CreateSegment(from, m_PhysicsPosition);
    if (map.IsNull() || segment.IsNull()) return;
    segment->UpdateMatrix(mat4_identity);
    segment->UpdateAABB();
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(segment.Get());
    // If the path crosses nothing, a sphere is tested where the ball's matrix was last saved,
    // which also finds a surface the ball only touches.
    if (hits.IsNull() || hits->GetNum() == 0) {
        OrvoSharedPtr<OrvoPhyBaseGeom> sphere = OrvoPhyGeomCreator::CreateSphere(kGoalCheckRadius, 0.0f);
        if (sphere.IsNull()) return;
        sphere->UpdateMatrix(m_SavedMatrix);
        sphere->UpdateAABB();
        hits = map->CalcCollideRes(sphere.Get());
    }
    const int count = hits.IsNull() ? 0 : hits->GetNum();
    const OrvoTriColResData* goal = nullptr;
    OrvoString tag;
    int32_t target = -1;
    bool miss = false;
    // Goes from the last hit to the first and stops at the first goal surface. A "miss" is only
    // remembered, so a goal found later in the search outranks it.
    for (int i = count - 1; i >= 0 && goal == nullptr; --i) {
        const OrvoTriColResData* hit = hits->GetData(i);
        if (hit == nullptr) continue;
        const OrvoString name = SurfaceName(*hit);
        ORVO_Print("Goal Check:i:%d  num:%d [%s]\n", i, count, name.c_str());
        const OrvoString surface = SurfaceTag(name.c_str());
        if (mission) {
            if (MissionTarget(surface, target)) goal = hit;
        } else if (surface.Cmp("hit") == 0) {
            goal = hit;
        } else if (surface.Cmp("miss") == 0) {
            miss = true;
        }
        if (goal != nullptr) tag = surface;
    }
    if (goal == nullptr) {
        // The event values are 1 for a goal, 0 for the frame or the outside of the net, and -1 for
        // neither.
        world->BroadcastBallEvent(miss ? 0 : -1);
        return;
    }
    const OrvoVec3 point = goal->pos;
    const OrvoVec3 normal = -goal->dir;
    // The same numbers are used on both sides of the field, so a hit at negative x is moved up by
    // 18: target 4 becomes "hit_22".
    if (mission && point.x < 0.0f) {
        char text[32];
        std::snprintf(text, sizeof text, "hit_%d", int(target + kMissionTargets));
        tag = OrvoString(text);
    }
    // Chooses the nearest goal within 10 units that the ball moves into, that is, against its
    // m_Direction: a movement of (0, 0, 1) and a direction of (0, 0, -1) give -1 and count. A ball
    // that has not moved gives 0 and enters no goal.
    int32_t index = -1;
    if (stage != nullptr) {
        float bound = 10.0f;
        const OrvoVec3 moved = m_Position - m_PrevPosition;
        for (int32_t i = 0; i < goals; ++i) {
            const CStageGoal& entry = stage->m_Goals[i];
            const OrvoVec3 d = m_Position - entry.m_Position;
            const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            if (distance < bound && moved * entry.m_Direction < 0.0f) {
                bound = distance;
                index = i;
            }
        }
    }
    if (index < 0) {
        world->BroadcastBallEvent(-1);
        return;
    }
    // A ball nobody played last (a keeper's punch, a map character or an item sent it on) still
    // counts: the goal credits no player, as the punch forgot the last toucher for that.
    const CStageGoal& entered = stage->m_Goals[index];
    // The world may refuse the goal; the ball then stays in play and no event is sent. stage
    // cannot be null here, because index is set only when there is one.
    if (!world->OnGoal(index, entered.m_Team)) return;
    if (mission) world->OnMissionTarget(tag, this);
    world->BroadcastBallEvent(1);
    // A player who carries the ball into the goal is moved to his "LostBall" action before the
    // ball lets go of him. A keeper stays the holder.
    if (m_pHolder != nullptr && m_pHolder->GetType() == ACTORTYPE_PLAYER) {
        if (CAction* main = m_pHolder->GetAction(0))
            if (CAction* lost = main->ActionQuitNext("LostBall"))
                lost->SetParameter(OrvoStringConverter::ToString(true));
        ClearHolder();
    }
    m_bOutOfPlay = true;
    // A player whose side equals the entered goal's team gets no flag, so an own goal is not
    // credited to him.
    if (m_pLastToucher != nullptr && m_pLastToucher->m_Side != entered.m_Team)
        m_pLastToucher->m_bGoalFlag = true;
    OrvoNode* screen = world->GetScreenEffectRoot();
    AddScreenEffect(screen, "eff_goal");
    AddScreenEffect(screen, "eff_goal_line");
    MatchSound_Play3D(kGoalSound, m_Position);
    if (!stage->m_GoalEffect.IsEmpty()) {
        // The stage's effect is attached to the ball's parent at the hit point, so it does not
        // move along with the ball.
        if (OrvoHierarchy* parent = GetParent()) {
            CGameEffectNode* effect = new CGameEffectNode(stage->m_GoalEffect, true);
            effect->Translate(point);
            effect->RotateY(-OrvoMath::PI / 2.0f);
            effect->Rotate(normal.ToAngles());
            parent->AddChild(effect);
        }
    }
}
