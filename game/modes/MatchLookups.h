#pragma once

// What item and skill effects and scripts ask of the stage's actors: the actors an effect
// applies to (by the target kind of one of its three entries), an actor by script name, a
// player by identifier.
//
// Target kinds: 0 the user (a player), 1 every player, 2 every player but the user, 3 the
// user's team, 4 the other team (none there: the user), 5 one player of the other team drawn
// from the shared generator (fewer than two players: nothing, no draw; nobody on the other
// team: nothing, no draw), 6 the ball holder, 7 the holder on the user's team, 8 on the other
// team, 9 the nearest player of the other team (none: the local player), 200 every keeper, 201
// the user's team's keepers (team 1 in practice), 202 the other team's, 30000-30003 a banana
// trap, a red or a blue gas cloud or a fake item box placed behind the user (made here, they
// join "ItemActorRoot"), 50000 the ball, 100 every map spectator, 101 the dog "WangWang",
// 10000 the map character "BigMama", 10001 "ChiefMonk"; any other kind nothing.

#include <cstdint>
#include <map>
#include <vector>

class CActor;
class CMatchMode;
class CPlayer;
class CStageActors;

// An effect's three entries {target kind, value}.
struct CEffectTargets {
    int32_t m_Kinds[3] = {-1, -1, -1};
    int32_t m_Values[3] = {};
};
typedef std::map<int32_t, CEffectTargets> CEffectTargetTable;

void MatchTargets_CollectKind(CStageActors& actors, int32_t kind, int32_t value, CActor* user,
                              std::vector<CActor*>& out);
// Nothing for an unknown effect or an entry outside 0-2.
void MatchTargets_Collect(CStageActors& actors, const CEffectTargetTable& table, int32_t effectId,
                          int32_t entry, CActor* user, std::vector<CActor*>& out);

// "REALPLAYER" (any of its four spellings) the local player, "BALL", "Ball" or "ball" the ball;
// else a number names a text whose value is a player's name; then a keeper of the name, then
// the item list's actor of that name, then the spectators', the crowd's and the map
// characters'; null when nothing matches.
CActor* MatchLookups_FindActorByName(const CStageActors& actors, const char16_t* name);
CPlayer* MatchLookups_FindPlayerById(const CStageActors& actors, int32_t characterId);
