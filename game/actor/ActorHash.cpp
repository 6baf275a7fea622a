/*
 * Folds a match world's actors into one running hash and also describes that world as text. The
 * hash passes from actor to actor, so the order of the walk is part of the result. The text covers
 * the ball, players and keepers, but not the item and NPC lists.
 */
#include "actor/ActorHash.h"

#include "actor/Action.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "platform/Report.h"

uint64_t CActorWorldHash::HashState(uint64_t hash) const {
    if (m_pWorld == nullptr) return hash;
    for (const auto& entry : m_pWorld->GetPlayers()) {
        // The slot number goes in even when its player is null, whereas a null keeper below adds
        // nothing.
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

namespace {

// The format must take a string, an int and three doubles, in that order.
void Append(std::string& out, const char* format, const char* name, int32_t number, const OrvoVec3& at) {
    out += platform::Formatf(format, name, number, double(at.x), double(at.y), double(at.z));
}

}  // namespace

void CActorWorldHash::DescribeState(std::string& out) const {
    if (m_pWorld == nullptr) return;
    if (const CBall* ball = dynamic_cast<const CBall*>(m_pWorld->GetBall())) {
        // Stays -1 when the holder is null, as both casts then fail. A keeper of side 1 gives 101,
        // apart from low player slots.
        int32_t holder = -1;
        if (const CPlayer* player = dynamic_cast<const CPlayer*>(ball->m_pHolder)) holder = player->GetSlot();
        if (const CGoalKeeper* keeper = dynamic_cast<const CGoalKeeper*>(ball->m_pHolder))
            holder = 100 + keeper->m_Side;
        Append(out, " %s %d %.3f %.3f %.3f;", "ball", holder, ball->m_Position);
    }
    // A player's main action and state flags tell whether what steers it is free to (a push, a
    // fall or an ability's blow takes it out of its controls).
    for (const auto& entry : m_pWorld->GetPlayers())
        if (const CPlayer* player = entry.second) {
            const CAction* main = player->GetAction(0);
            // Flags print in hexadecimal and a missing main action as a dash, for example " p4
            // 1.500 0.000 -2.000 - 1f;".
            out += platform::Formatf(" p%d %.3f %.3f %.3f %s %x;", entry.first, double(player->m_Position.x),
                                     double(player->m_Position.y), double(player->m_Position.z),
                                     main != nullptr ? main->GetName() : "-", player->m_nStateFlags);
        }
    for (const CActor* keeper : m_pWorld->GetKeepers())
        if (keeper != nullptr) Append(out, " %s%d %.3f %.3f %.3f;", "k", keeper->m_Side, keeper->m_Position);
}
