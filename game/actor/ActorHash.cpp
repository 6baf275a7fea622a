#include "actor/ActorHash.h"

#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"

uint64_t CActorWorldHash::HashState(uint64_t hash) const {
    if (m_pWorld == nullptr) return hash;
    for (const auto& entry : m_pWorld->GetPlayers()) {
        hash = MatchHash_I32(hash, entry.first);
        if (entry.second != nullptr) hash = entry.second->HashState(hash);
    }
    for (const CActor* keeper : m_pWorld->GetKeepers())
        if (keeper != nullptr) hash = keeper->HashState(hash);
    if (const CActor* ball = m_pWorld->GetBall()) hash = ball->HashState(hash);
    if (const CActorList* items = m_pWorld->GetItemActorList()) hash = items->HashState(hash);
    if (const CActorList* npcs = m_pWorld->GetNpcList()) hash = npcs->HashState(hash);
    return hash;
}
