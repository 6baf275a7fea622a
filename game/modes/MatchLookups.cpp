/*
 * Turns the target kinds of effects and the names used by scripts into actors of a stage.
 * MatchTargets_Collect finds an effect's entry in the table and hands its kind and value to
 * MatchTargets_CollectKind, which appends the chosen actors to the caller's list and never clears
 * it. The kinds that select actors only read the stage, while the four item kinds create an
 * object, place it behind the user and append that. The two MatchLookups functions search the same
 * stage and return the first match or null.
 */
#include "modes/MatchLookups.h"

#include <cmath>
#include <string>

#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemActors.h"
#include "actor/Player.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "match/MatchMode.h"
#include "match/MatchRandom.h"
#include "modes/StageActors.h"
#include "platform/TextCodec.h"

namespace {

// Gives -1 for no actor, so with a null user every player of team 0 or 1 counts as being on the
// other team. Actors that are not players, such as a keeper holding the ball, answer with their
// side.
int32_t TeamOf(const CActor* actor) {
    if (actor == nullptr) return -1;
    if (actor->GetType() == ACTORTYPE_PLAYER) return static_cast<const CPlayer*>(actor)->GetTeam();
    return actor->m_Side;
}

// The test is a plain function pointer, so it can't capture anything; the user is passed through
// to it for that reason.
void AddPlayers(const CStageActors& actors, std::vector<CActor*>& out, bool (*keep)(CPlayer*, CActor*),
                CActor* user) {
    for (const auto& entry : actors.m_Players)
        if (keep(entry.second, user)) out.push_back(entry.second);
}

// An item field object placed `back` units behind the user (and `up` above), turned by its
// heading, in the item list.
void PlaceBehind(CStageActors& actors, CItemActor* item, CActor* user, float back, float up,
                 std::vector<CActor*>& out) {
    // Heading 0 looks along +z, so "behind" subtracts the sine from x and the cosine from z: with
    // heading 0 and back 2, a user at x 5, z 10 gets the item at x 5, z 8.
    const float h = user->m_fHeading;
    const OrvoVec3 at(user->m_Position.x - std::sin(h) * back, user->m_Position.y + up,
                      user->m_Position.z - std::cos(h) * back);
    item->Translate(at);
    item->RotateY(h);
    // Without an item list the object is still returned to the caller, but it joins no list.
    if (actors.m_pItems != nullptr) actors.m_pItems->Add(item);
    out.push_back(item);
}

// The characters' kinds: every map spectator (100), the dog "WangWang" (101), the big mama
// (10000), the chief monk (10001).
void CollectCharacters(const CNpcStage& npcs, int32_t kind, std::vector<CActor*>& out) {
    if (kind == 100) {
        for (int32_t i = 0; i < npcs.Spectators().GetCount(); ++i) out.push_back(npcs.Spectators().Get(i));
        return;
    }
    // The dog stands among the spectators, while the other two named characters are in the map
    // characters' list. A name that isn't found adds nothing.
    const CActorList& list = kind == 101 ? static_cast<const CActorList&>(npcs.Spectators()) : npcs.Npcs();
    const char* name = kind == 101 ? "WangWang" : kind == 10000 ? "BigMama" : "ChiefMonk";
    if (CActor* actor = list.Find(name)) out.push_back(actor);
}

}  // namespace

void MatchTargets_CollectKind(CStageActors& actors, int32_t kind, int32_t value, CActor* user,
                              std::vector<CActor*>& out) {
    const int32_t team = TeamOf(user);
    CActor* holder = actors.m_pBall != nullptr ? actors.m_pBall->m_pHolder : nullptr;
    switch (kind) {
        case 0:
            if (user != nullptr && user->GetType() == ACTORTYPE_PLAYER) out.push_back(user);
            return;
        case 1:
            AddPlayers(
                actors, out, [](CPlayer*, CActor*) { return true; }, user);
            return;
        case 2:
            AddPlayers(
                actors, out, [](CPlayer* p, CActor* u) { return p != u; }, user);
            return;
        case 3:
            AddPlayers(
                actors, out, [](CPlayer* p, CActor* u) { return p->GetTeam() == TeamOf(u); }, user);
            return;
        case 4: {
            const size_t before = out.size();
            AddPlayers(
                actors, out, [](CPlayer* p, CActor* u) { return p->GetTeam() != TeamOf(u); }, user);
            // The fallback to the user needs the whole list to be empty, not just this kind's
            // share: if the caller's list already holds an actor from an earlier call, the user is
            // not added.
            if (out.size() == before && out.empty() && user != nullptr && user->GetType() == ACTORTYPE_PLAYER)
                out.push_back(user);
            return;
        }
        case 5: {
            // The repeated draw ends: with nobody on the other team nothing is drawn at all.
            const int32_t count = int32_t(actors.m_Players.size());
            bool opponent = false;
            for (const auto& entry : actors.m_Players) opponent = opponent || entry.second->GetTeam() != team;
            // The check for an opponent must come before the loop, which ends only when it draws
            // one. A lone player is never drawn, even if he is an opponent.
            if (count < 2 || !opponent) return;
            for (;;) {
                auto it = actors.m_Players.begin();
                // Every rejected draw also advances the shared generator, so the number of draws
                // varies. With players of teams 0, 0, 1 and a user of team 0, remainders 0 and 1
                // are drawn again and 2 is taken.
                std::advance(it, Match_Random() % count);
                if (it->second->GetTeam() != team) {
                    out.push_back(it->second);
                    return;
                }
            }
        }
        case 6:
        case 7:
        case 8:
            if (holder == nullptr) return;
            // Comparing the two conditions covers both kinds: 7 passes when the teams are equal
            // (true == true), 8 when they differ (false == false).
            if (kind == 6 || (kind == 7) == (TeamOf(holder) == team)) out.push_back(holder);
            return;
        case 9: {
            CPlayer* nearest = nullptr;
            float best = 0.0f;
            for (const auto& entry : actors.m_Players) {
                CPlayer* player = entry.second;
                // With no user there is no point to measure from, so every player is skipped and
                // the local player is taken below.
                if (player->GetTeam() == team || user == nullptr) continue;
                const float dx = player->m_Position.x - user->m_Position.x;
                const float dz = player->m_Position.z - user->m_Position.z;
                // Squared distance across the pitch, with height left out; the order of squares is
                // the order of distances, so no root is needed. On a tie the player met first
                // stays.
                const float d = dx * dx + dz * dz;
                if (nearest == nullptr || d < best) {
                    nearest = player;
                    best = d;
                }
            }
            if (nearest == nullptr) nearest = actors.m_World.GetLocalPlayer();
            if (nearest != nullptr) out.push_back(nearest);
            return;
        }
        case 200:
        case 201:
        case 202: {
            const int32_t own = actors.m_Mode.m_ModeType == MODE_PRACTICE ? 1 : team;
            // The same comparison as for the holder: 201 takes keepers whose side equals own, 202
            // the rest, and 200 skips the test.
            for (CActor* keeper : actors.m_Keepers)
                if (kind == 200 || (kind == 201) == (keeper->m_Side == own)) out.push_back(keeper);
            return;
        }
        case 30000:
            // The placing reads the user's position and heading, so without a user nothing is
            // created.
            if (user != nullptr)
                PlaceBehind(actors, new CItemTrap(OrvoString("eff_banana"), value, value, user, 0), user,
                            2.0f, 0.0f, out);
            return;
        case 30001:
        case 30002:
            if (user != nullptr)
                PlaceBehind(actors,
                            new CItemGasCloud(OrvoString("sanjiao_O"), value,
                                              OrvoString(kind == 30001 ? "eff_red_gas" : "eff_blue_gas"),
                                              team, kind == 30001 ? 0 : 1, user, 0),
                            user, 4.0f, 0.0f, out);
            return;
        case 30003:
            if (user != nullptr)
                PlaceBehind(actors, new CFakeItemBox(OrvoString("06015"), value, value, user, 0), user, 1.0f,
                            0.3f, out);
            return;
        case 50000:
            if (actors.m_pBall != nullptr) out.push_back(actors.m_pBall);
            return;
        case 100:
        case 101:
        case 10000:
        case 10001:
            if (actors.m_pNpcStage != nullptr) CollectCharacters(*actors.m_pNpcStage, kind, out);
            return;
        default:
            return;
    }
}

void MatchTargets_Collect(CStageActors& actors, const CEffectTargetTable& table, int32_t effectId,
                          int32_t entry, CActor* user, std::vector<CActor*>& out) {
    const auto found = table.find(effectId);
    // The entry indexes arrays of three, so it is checked before they are read. An entry left at
    // its default kind of -1 reaches the default case and adds nothing.
    if (found == table.end() || entry < 0 || entry > 2) return;
    MatchTargets_CollectKind(actors, found->second.m_Kinds[entry], found->second.m_Values[entry], user, out);
}

CActor* MatchLookups_FindActorByName(const CStageActors& actors, const char16_t* name) {
    if (name == nullptr) return nullptr;
    const std::u16string wide = name;
    // A match returns at once, even when there is no local player, so a reserved name never falls
    // through to the searches below. Other mixtures of case are treated as ordinary names.
    for (const char16_t* local : {u"REALPLAYER", u"realplayer", u"Realplayer", u"RealPlayer"})
        if (wide == local) return actors.m_World.GetLocalPlayer();
    for (const char16_t* ball : {u"BALL", u"Ball", u"ball"})
        if (wide == ball) return actors.m_pBall;
    std::string narrow;
    // Characters outside ASCII become '?' in the narrow copy, which serves the number test and the
    // keeper, item and character searches.
    for (char16_t c : wide) narrow += c < 0x80 ? char(c) : '?';
    bool number = !narrow.empty();
    for (char c : narrow) number = number && c >= '0' && c <= '9';
    // A number whose text fits no player does not end the search: its digits are then tried as an
    // ordinary name.
    if (number) {
        // A player's name is its actor name, in UTF-8.
        const std::string text = platform::Utf16ToUtf8(GameShell().GetText(uint32_t(std::stoul(narrow))));
        for (const auto& entry : actors.m_Players)
            if (entry.second->GetActorName().Cmp(text.c_str()) == 0) return entry.second;
    }
    for (CActor* keeper : actors.m_Keepers)
        if (keeper->GetActorName().Cmp(narrow.c_str()) == 0) return keeper;
    if (actors.m_pItems != nullptr)
        if (CActor* item = actors.m_pItems->Find(narrow.c_str())) return item;
    if (const CNpcStage* npcs = actors.m_pNpcStage.get()) {
        const CActorList* lists[] = {&npcs->Spectators(), &npcs->Crowd(), &npcs->Npcs()};
        for (const CActorList* list : lists)
            if (CActor* actor = list->Find(narrow.c_str())) return actor;
    }
    return nullptr;
}

CPlayer* MatchLookups_FindPlayerById(const CStageActors& actors, int32_t characterId) {
    for (const auto& entry : actors.m_Players)
        if (entry.second->m_nCharacterId == characterId) return entry.second;
    return nullptr;
}
