/*
 * Moves each passer through a cycle of standing, walking one leg and waiting, run by three rows of
 * plain functions. The constructor reads the route and drop settings and enters the passer's bit
 * in the two masks of the NPC manager. The walk's entry clears the bit in the waiting mask and the
 * wait's entry sets it again; once both masks are equal the passers stand and set off together.
 * The actions reach the passer through Npc, and the passer keeps the leg's target and the next
 * start between them.
 */
#include "npc/Passers.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActorWorld.h"
#include "match/MatchHash.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "npc/NpcConfig.h"
#include "npc/NpcFactories.h"
#include "system/GameEffectNode.h"

CPassers::CPassers(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    CNpcConfig config;
    std::string error;
    NpcConfig_Read(desc.m_strExternal.c_str(), "Passers", config, error);
    for (const CNpcRoutePoint& point : config.m_Points) m_Path.push_back(point.m_Position);
    AddDrops(config.m_Drops);
    m_DropPeriod = int32_t(config.m_fDropDelay * Npc_Fps());
    // Turns a percentage into a one-in-n draw with whole numbers: 30 gives 100 / 30 = 3, so one
    // draw in three succeeds. A ratio of 0, or one above 100, gives 0, which WalkStep takes as no
    // drops.
    m_ChanceDivisor = config.m_SetRatio != 0 ? 100 / config.m_SetRatio : 0;
    // The set id is taken modulo 32 to stay within the mask: id 1 gives the value 2, and so does
    // id 33.
    m_Bit = 1u << (uint32_t(config.m_SetId) & 31u);
    m_bHitArmed = true;
    Start();
    Show();
    AttachOverlays();
    AddAction("PassersStand");
    if (m_pManager != nullptr) {
        m_pManager->m_PassersAll |= m_Bit;
        m_pManager->m_PassersWaiting |= m_Bit;
    }
}

CPassers::~CPassers() {
    RemoveRunEffect();
}

int CPassers::Update(float time, bool originOnly, bool descend) {
    const CActorWorld* world = World();
    if (world != nullptr && world->IsInPlay()) {
        UpdateActions(time);
        UpdatePositionFromNode();
    }
    return CMapNpc::Update(time, originOnly, descend);
}

uint64_t CPassers::HashState(uint64_t hash) const {
    hash = CMapNpc::HashState(hash);
    hash = MatchHash_I32(hash, m_Target);
    return MatchHash_I32(hash, m_Current);
}

void CPassers::StartNextWalk() {
    if (m_Path.empty()) return;
    const int32_t count = int32_t(m_Path.size());
    // The target mirrors the start: with four points, start 1 goes to 2 and start 3 to 0. With
    // three points the middle one is its own target, so that leg is over at once.
    m_Target = count - m_Current - 1;
    const OrvoVec3 from = m_Path[size_t(m_Current)], to = m_Path[size_t(m_Target)];
    Identity();
    WTranslate(from);
    // The matrix was just reset, so the node faces +z: the turn is the whole bearing.
    RotateY(Npc_Wrap(std::atan2(to.x - from.x, to.z - from.z)));
    m_Current = (m_Current + 1) % count;
}

bool CPassers::HasArrived() const {
    if (m_Path.empty()) return false;
    return (NodePosition() - m_Path[size_t(m_Target)]).Length() < 0.5f;
}

bool CPassers::AllWaiting() const {
    // Passers that already stand still have their bit set, since only WalkEntry clears it. So the
    // first one to leave the wait does not hold back those updated after it.
    return m_pManager == nullptr || m_pManager->m_PassersWaiting == m_pManager->m_PassersAll;
}

void CPassers::SetWaiting(bool waiting) {
    if (m_pManager == nullptr) return;
    if (waiting)
        m_pManager->m_PassersWaiting |= m_Bit;
    else
        m_pManager->m_PassersWaiting &= ~m_Bit;
}

void CPassers::RemoveRunEffect() {
    m_pRunEffect.reset();
}

namespace {

void StandEntry(CNpcAction& a) {
    a.m_Counter = 0;
    a.Play("noaction_P", true);
}
void StandStep(CNpcAction& a, float) {
    // Tested before counting, so 150 steps pass with the counter at 0 to 149 and the 151st leaves.
    if (a.m_Counter > 149) a.Next("PassersWalk");
    ++a.m_Counter;
}

void WalkEntry(CNpcAction& a) {
    CPassers* passer = a.Npc<CPassers>();
    if (passer == nullptr) return;
    passer->StartNextWalk();
    a.Play("fastwalking_P", true);
    passer->m_fAnimSpeed = 5.0f;
    if (passer->m_pAnimController != nullptr) passer->m_pAnimController->Speed(5.0f);
    passer->SetWaiting(false);
    a.m_Counter = 0;
    // The run effect and the crowd sound belong to the passer with the lowest bit, so a group
    // makes them once and not once per member.
    if (passer->m_Bit != 1u) return;
    passer->RemoveRunEffect();
    passer->m_pRunEffect = std::make_unique<CGameEffectNode>(OrvoString("eff_npcrun"), false);
    passer->AddChild(passer->m_pRunEffect.get());
    MatchSound_Play3D("SPT_Crowd", passer->m_Position);
}
void WalkStep(CNpcAction& a, float) {
    CPassers* passer = a.Npc<CPassers>();
    if (passer == nullptr) return;
    if (passer->HasArrived()) {
        a.Next("PassersWait");
        return;
    }
    if (passer->m_ChanceDivisor != 0 && passer->m_DropPeriod != 0) {
        // The number is drawn only in the last frame of a period: with 90 frames, when the counter
        // stands at 89, after which it wraps to 0.
        if (passer->m_DropPeriod == a.m_Counter + 1 && Match_Random() % passer->m_ChanceDivisor == 0)
            passer->DropItemBox();
        a.m_Counter = (a.m_Counter + 1) % passer->m_DropPeriod;
    }
    passer->BallTouches();
}

void WaitEntry(CNpcAction& a) {
    CPassers* passer = a.Npc<CPassers>();
    if (passer == nullptr) return;
    passer->SetWaiting(true);
    a.Play("noaction_P", true);
    passer->RemoveRunEffect();
}
void WaitStep(CNpcAction& a, float) {
    CPassers* passer = a.Npc<CPassers>();
    if (passer != nullptr && passer->AllWaiting()) a.Next("PassersStand");
}

}  // namespace

const CNpcActionRow kPassersActions[] = {
    {"PassersStand", &StandEntry, &StandStep, nullptr, nullptr, nullptr},
    {"PassersWalk", &WalkEntry, &WalkStep, nullptr, nullptr, nullptr},
    {"PassersWait", &WaitEntry, &WaitStep, nullptr, nullptr, nullptr},
};
static_assert(sizeof kPassersActions / sizeof kPassersActions[0] == kPassersActionCount, "the table's size");
