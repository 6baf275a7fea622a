// The player's special abilities, its ultimate and its items: each checks its command kind,
// pays its cost, plays its voice and starts its action by name, or puts the item's effects on
// the targets the match picks. The abilities and the items are tables; what an item does to each
// target and after all of them is one small function per family of ids.

#include <cmath>
#include <cstdio>

#include "Math/OrvoMath.h"
#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "actor/PlayBall.h"
#include "actor/PlayKeeper.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"

namespace {

// UseItem, UseSA and PlayerUseUA each hand their kind to IsAllowed before they touch anything, so
// a command refused there has no side effects.
enum ECommandKind { KIND_ITEM = 6, KIND_SA = 7, KIND_UA = 8 };

// UseSA tests these against m_BallState: at feet wants 1, no ball wants 0. A player in some other
// state passes neither, so only the NEED_ANY rows work for it.
enum EBallNeed { NEED_ANY, NEED_AT_FEET, NEED_NO_BALL };
// How an ability's action starts: in the main slot, beside the main action, or as the pass the
// ability makes.
enum EStart { START_MAIN, START_ADDED, START_AUTO_PASS };

struct CAbilityRow {
    int32_t m_Id;
    EBallNeed m_Need;
    // The voice's stem after "SAB_" or "SAG_"; null for none.
    const char* m_Voice;
    // Null is allowed only together with START_AUTO_PASS; for the other two starts UseSA passes
    // this name straight on to StartMain or AddAction.
    const char* m_Action;
    EStart m_Start;
};

// The special abilities by id. 1002 is none; the Might voice is the ability group's "Mighty".
const CAbilityRow kAbilities[] = {
    {1000, NEED_ANY, "General", "SuperRunning", START_ADDED},
    {1001, NEED_ANY, "Mighty", "Might", START_ADDED},
    {1003, NEED_ANY, "Dodge", "DodgeRight", START_MAIN},
    {1004, NEED_ANY, "Dodge", "DodgeLeft", START_MAIN},
    {1005, NEED_ANY, "Dodge", "DodgeRandom", START_MAIN},
    {1006, NEED_ANY, nullptr, "LookHere", START_MAIN},
    {2000, NEED_AT_FEET, "General", "LoopKick", START_MAIN},
    {2001, NEED_AT_FEET, "HeadTravel", "HeadHolding", START_MAIN},
    {2002, NEED_AT_FEET, "General", "SuddenKick", START_MAIN},
    {2003, NEED_AT_FEET, nullptr, "OverHead", START_MAIN},
    {2004, NEED_AT_FEET, nullptr, "ThroughPass", START_ADDED},
    {2005, NEED_AT_FEET, nullptr, "SABackPass", START_MAIN},
    {2006, NEED_AT_FEET, nullptr, nullptr, START_AUTO_PASS},
    {3000, NEED_NO_BALL, "General", "HeadKick", START_MAIN},
    {3001, NEED_NO_BALL, "PassSign", "PassSign", START_MAIN},
    {3002, NEED_NO_BALL, "Dance", "Dance", START_MAIN},
    {3003, NEED_NO_BALL, "EarthQuake", "Earthquake", START_MAIN},
    {3004, NEED_NO_BALL, "WallDefense", "WallDefense", START_MAIN},
    {3005, NEED_NO_BALL, "Lion", "Shout", START_MAIN},
    {3006, NEED_ANY, nullptr, "Gravity", START_MAIN},
};

// An id without a row, 1002 for example, gives null, and UseSA then stops before it speaks, starts
// or pays anything.
const CAbilityRow* FindAbility(int32_t id) {
    for (const CAbilityRow& row : kAbilities)
        if (row.m_Id == id) return &row;
    return nullptr;
}

// The fury an ability or ultimate costs, stored signed in its record (spending ones negative);
// false without a record.
bool AbilityCost(int32_t id, float& cost) {
    const CItemInfo* record = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(id) : nullptr;
    if (record == nullptr) return false;
    // The sign is kept for the caller: with a record of -30, UseSA asks for at least 30 fury
    // through fabs and later adds -30. On a false return cost is left as it was.
    cost = record->Fury;
    return true;
}

OrvoString IdText(int32_t id) {
    // The longest 32-bit number, -2147483648, takes 11 characters and the terminator, so 16 bytes
    // hold every id.
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(id));
    return OrvoString(text);
}

// The new action comes in by asking the one in slot 0 to quit into it. With slot 0 empty nothing
// starts and the result is null, which WithItem accepts.
CAction* StartMain(CPlayer& player, const char* action) {
    CAction* main = player.GetAction(0);
    return main != nullptr ? main->ActionQuitNext(action) : nullptr;
}

// Slot 2 holds the kick being charged, the same slot the direction arrow reads to decide whether
// to show itself.
void SuspendCharge(CPlayer& player) {
    if (CAction* charge = player.GetAction(2)) charge->Suspend(0.0f);
}

// The node's own heading now (radians), which the frame's turns may have changed since the
// logical heading was taken.
float NodeYaw(const CPlayer& player) {
    // ToAngles gives degrees, hence the factor. AutoPass and PlayerUseUA take sin for x and cos
    // for z, so yaw 0 looks along +z and 90 degrees (1.5708) along +x.
    return player.GetWorldMatrix().ToMat3().ToAngles().yaw * 3.14159265358979f / 180.0f;
}

// ---- Items ----

// An action an item starts receives the item id as its parameter text.
void WithItem(CAction* action, int32_t id) {
    if (action != nullptr) action->SetParameter(IdText(id));
}

// The type is tested before the cast, so a keeper or a map character gives null and the
// player-only items, Freeze and Magnet, pass it by.
CPlayer* AsPlayer(CActor& actor) {
    return actor.GetType() == ACTORTYPE_PLAYER ? static_cast<CPlayer*>(&actor) : nullptr;
}

// Keeps screen effects and private sounds to the machine whose own player is hit; without a world
// nobody counts as local.
bool IsLocal(const CActor& actor) {
    const CActorWorld* world = ActorWorld();
    return world != nullptr && world->GetLocalPlayer() == &actor;
}

float ScreenWidth() {
    return SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
}
float ScreenHeight() {
    return SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
}

// The wrappers below exist because the item table holds functions of three arguments; they differ
// only in the paste they name.
void HotPaste(CPlayer&, CActor& target, int32_t, const char* paste) {
    Play_AttachEffect(&target, paste, 2.2f);
    Play_AttachEffect(&target, "eff_hot_paste_use");
}
void BigHotPaste(CPlayer& user, CActor& target, int32_t id) {
    HotPaste(user, target, id, "eff_big_hotpaste");
}
void SmallHotPaste(CPlayer& user, CActor& target, int32_t id) {
    HotPaste(user, target, id, "eff_small_hotpaste");
}
void Dung(CPlayer&, CActor& target, int32_t) {
    Play_AttachEffect(&target, "eff_shit", 1.85f);
}
void MamaCall(CPlayer&, CActor& target, int32_t) {
    // Only the target's own screen is covered. At 800 x 600 the two offsets come to 400 and -350.
    if (IsLocal(target))
        Play_ScreenEffect("eff_mama_call", 80.0f, ScreenWidth() / 2.0f, -(ScreenHeight() / 2.0f + 50.0f),
                          0.0f);
}
// The map character runs after a player of the other side drawn from the player map; the draws
// end after as many tries as there are players (the other side may have none), leaving the user.
void ChasePlayer(CPlayer& user, CActor& target, int32_t id) {
    CActorWorld* world = ActorWorld();
    if (world == nullptr) return;
    const CPlayerMap& players = world->GetPlayers();
    CActor* chased = &user;
    const int32_t count = int32_t(players.size());
    // With two players on each side a try misses half the time, so about one use in 16 runs out of
    // its four tries and sends the character after the user. Each try uses up a match random
    // number, so changing the limit shifts the numbers drawn later.
    for (int32_t tries = 0; count > 1 && tries < count; ++tries) {
        CPlayerMap::const_iterator drawn = players.begin();
        // A map has no access by index, so the iterator is stepped forward: with 6 players a draw
        // of 17 gives n = 5, the last entry.
        for (int32_t n = Match_Random() % count; n > 0; --n) ++drawn;
        if (drawn->second != nullptr && drawn->second->GetTeam() != user.GetTeam()) {
            chased = drawn->second;
            break;
        }
    }
    world->SendNpcAfter(&target, chased, id);
}
void Glasses(CPlayer&, CActor& target, int32_t) {
    // The dizzy screen and its sound are for the local player alone, while the effect on the
    // figure is attached for any target, so others can see who was hit.
    if (IsLocal(target)) {
        MatchSound_Play3D("ITM_Dglasses", target.m_Position);
        Play_ScreenEffect("eff_dizzy_glasses", 80.0f, ScreenWidth() / 2.0f, -ScreenHeight() / 2.0f, 10.0f);
    }
    Play_AttachEffect(&target, "eff_eat_glasses");
}
void GlassesUsed(CPlayer& user, int32_t) {
    Play_AttachEffect(&user, "eff_use_glasses");
}
void Gas(CPlayer&, CActor&, int32_t) {
    // The sound is placed at the world origin whatever the target. Nothing is done to the target
    // here; what the item does to it comes from its effect table in UseItem.
    MatchSound_Play3D("ITM_Gas", OrvoVec3(0.0f, 0.0f, 0.0f));
}
void Freeze(CPlayer&, CActor& target, int32_t id) {
    CPlayer* player = AsPlayer(target);
    if (player == nullptr) return;
    // Either sign of having the ball is enough, the player's own state or the ball's holder; the
    // state is cleared before the ball is knocked loose.
    if (player->m_BallState == 1 || PlayBall_Holder() == player) {
        player->m_BallState = 0;
        PlayBall_KnockLoose(player, 0);
    }
    // A charge below 1 also makes the arrow and the gauge show no power and restores the player's
    // tint.
    player->m_fCharge = 0.0f;
    // Two slots are taken over: slot 1 goes to Cool and slot 0 to Ice, both told which item caused
    // them. An empty slot is passed over.
    if (CAction* control = player->GetAction(1)) WithItem(control->ActionQuitNext("Cool"), id);
    WithItem(StartMain(*player, "Ice"), id);
}
void Ink(CPlayer&, CActor& target, int32_t id) {
    // Added beside the running action and for any kind of actor, where Magnet replaces the main
    // action and needs a player.
    WithItem(target.AddAction("Ink"), id);
}
void Magnet(CPlayer&, CActor& target, int32_t id) {
    if (CPlayer* player = AsPlayer(target)) WithItem(StartMain(*player, "Magnet"), id);
}
void Invisible(CPlayer&, CActor& target, int32_t id) {
    WithItem(target.AddAction("Invisible"), id);
}
void BigMama(CPlayer& user, CActor&, int32_t) {
    MatchSound_Play3D("ITM_BigMama", user.m_Position);
    const CActorWorld* world = ActorWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    // The picture depends on the side of the player at this screen, not on the target; without a
    // local player the user's own side's picture is taken. The screen position is fixed and does
    // not follow the screen size.
    const bool rival = local != nullptr && local->GetTeam() != user.GetTeam();
    Play_ScreenEffect(rival ? "eff_bigmama_05" : "eff_bigmama_04", 60.0f, 700.0f, -100.0f, 0.0f);
}
// The user's own action of the item.
void AddToUser(CPlayer& user, int32_t id, const char* action) {
    WithItem(user.AddAction(action), id);
}
void DanceAll(CPlayer& user, int32_t id) {
    AddToUser(user, id, "ALLDance");
}
void Incite(CPlayer& user, int32_t id) {
    AddToUser(user, id, "GKIncitant");
}
void CallNpc(CPlayer& user, int32_t id) {
    AddToUser(user, id, "CallMapNPC");
}

// m_PerTarget runs for each target of each effect entry, so a target picked by two entries gets it
// twice. m_After runs once when the entries are done, even if no target was found. Either may be
// null.
struct CItemRow {
    int32_t m_Id;
    void (*m_PerTarget)(CPlayer& user, CActor& target, int32_t id);
    void (*m_After)(CPlayer& user, int32_t id);
};

// By the id of the first of each pair (8001-8016 stand for 6000-6015, 8017 and 8018 for 6017
// and 6018); ids without a row apply their effect table only.
const CItemRow kItems[] = {
    {6000, BigHotPaste, nullptr}, {6002, Dung, nullptr},          {6003, MamaCall, nullptr},
    {6004, ChasePlayer, nullptr}, {6005, Glasses, GlassesUsed},   {6006, Gas, nullptr},
    {6007, Gas, nullptr},         {6008, SmallHotPaste, nullptr}, {6009, nullptr, DanceAll},
    {6010, Freeze, nullptr},      {6011, Ink, nullptr},           {6012, nullptr, Incite},
    {6017, Magnet, nullptr},      {6018, Invisible, nullptr},     {7000, BigMama, CallNpc},
    {7001, nullptr, CallNpc},
};

// The shift changes at 8017 because no second id stands for 6016: 8016 gives 6015, 8017 gives
// 6017.
int32_t FirstOfPair(int32_t id) {
    if (id >= 8001 && id <= 8016) return id - 2001;
    if (id == 8017 || id == 8018) return id - 2000;
    return id;
}

const CItemRow* FindItem(int32_t id) {
    // Only the row is shared by a pair. UseItem still passes the id really used to the row's
    // functions, so 8010 finds the row of 6009 but its action receives "8010".
    const int32_t first = FirstOfPair(id);
    for (const CItemRow& row : kItems)
        if (row.m_Id == first) return &row;
    return nullptr;
}

CTimedEffect EffectOf(int32_t id, const ActionItemEffect& entry) {
    CTimedEffect effect;
    // The effect carries the item's own id, which is what CountTimedEffect later counts to limit
    // stacking.
    effect.m_Id = id;
    effect.m_Frames = entry.Time;
    // Attributes beyond kTimedEffectModifiers are dropped, and slots without an attribute keep
    // what a new CTimedEffect holds.
    for (size_t i = 0; i < entry.Attributes.size() && i < size_t(kTimedEffectModifiers); ++i) {
        effect.m_Modifiers[i].m_Kind = entry.Attributes[i].Id;
        effect.m_Modifiers[i].m_fValue = entry.Attributes[i].Value;
    }
    return effect;
}

}  // namespace

// ---- Special abilities ----

void CPlayer::UseSA(int32_t id) {
    if (!IsAllowed(KIND_SA)) return;
    // The charge stops before cost and ball are checked, so an ability refused by those checks has
    // still interrupted it.
    SuspendCharge(*this);
    float cost = 0.0f;
    const CAbilityRow* row = FindAbility(id);
    // The order matters: AbilityCost fills cost before the last test reads it.
    if (row == nullptr || !AbilityCost(id, cost) || m_fFury < std::fabs(cost)) return;
    if ((row->m_Need == NEED_AT_FEET && m_BallState != 1) ||
        (row->m_Need == NEED_NO_BALL && m_BallState != 0))
        return;
    if (row->m_Voice != nullptr) Play_Voice(*this, "SA", row->m_Voice);
    switch (row->m_Start) {
        case START_MAIN:
            StartMain(*this, row->m_Action);
            break;
        case START_ADDED:
            AddAction(row->m_Action);
            break;
        case START_AUTO_PASS:
            AutoPass();
            break;
    }
    // Every refusal has returned by now, so the fury is taken once. The cost is already negative
    // and adding it is the payment.
    AddFury(cost, 0);
    const float divisor = Play_Setting(&CGameSettings::GetUsingSAPointDivisor);
    // The event carries points made from the cost: 30 fury with a divisor of 4 is 7.5 and rounds
    // to 8. A divisor of 0 or less gives 0 points instead of dividing.
    OnEvent(6, divisor > 0.0f ? Play_RoundHalfUp(std::fabs(cost) / divisor) : 0);
    CActorWorld* world = World();
    if (world != nullptr && world->GetModeType() == MODE_MISSION) world->OnMissionEvent(103, 1, id);
}

void CPlayer::AutoPass() {
    const float yaw = NodeYaw(*this);
    const OrvoVec3 d(std::sin(yaw), 0.0f, std::cos(yaw));
    CPlayer* best = nullptr;
    // Lower than any cosine, so the first teammate measured is taken even when straight behind
    // (-1).
    float bestCosine = -2.0f;
    if (const CActorWorld* world = World()) {
        for (const auto& entry : world->GetPlayers()) {
            CPlayer* mate = entry.second;
            if (mate == nullptr || mate == this || mate->GetTeam() != GetTeam()) continue;
            const OrvoVec3 to = mate->m_Position - m_Position;
            const float length2 = to.x * to.x + to.y * to.y + to.z * to.z;
            // A teammate on the very same spot has no direction and cannot be chosen, but still
            // receives the effect below.
            if (length2 > 1e-30f) {
                // Only the angle counts, not the distance: a far teammate dead ahead (1.0) beats a
                // near one 45 degrees aside (0.71).
                const float c = (d.x * to.x + d.y * to.y + d.z * to.z) * OrvoMath::InvSqrt(length2);
                if (c > bestCosine) {
                    bestCosine = c;
                    best = mate;
                }
            }
            // Goes to every teammate, not just the receiver, and lasts five seconds: 150 frames at
            // 30 a second.
            CTimedEffect sharper;
            sharper.m_Id = 2006;
            sharper.m_Frames = 5 * Play_Fps();
            sharper.m_Modifiers[0].m_Kind = 3;
            sharper.m_Modifiers[0].m_fValue = 0.3f;
            mate->AddTimedEffect(sharper);
        }
    }
    // The pass is this player's own kick, carried out now on every peer alike.
    if (best != nullptr) {
        // Here the vector is no position: the receiver's slot number fills all three parts, and
        // the last argument, 1 instead of 0, tells the two uses apart.
        const float id = float(best->GetSlot());
        KickTo(OrvoVec3(id, id, id), 1);
    } else {
        // With nobody to pass to, the ball goes to a point 5 units ahead at the player's own
        // height.
        KickTo(OrvoVec3(m_Position.x + 5.0f * d.x, m_Position.y, m_Position.z + 5.0f * d.z), 0);
    }
}

// ---- The ultimate ----

int32_t CPlayer::GetUAId() const {
    const CActorWorld* world = World();
    // While the item record is applied, the local player's ultimate comes from the world; every
    // other player keeps the id stored on it.
    if (world != nullptr && world->IsItemRecordApplied() && world->GetLocalPlayer() == this)
        return world->GetLocalUltimateItem();
    return m_nUAId;
}

void CPlayer::PlayerUseUA(const OrvoVec3& /*point*/, uint8_t /*flag*/) {
    if (!IsAllowed(KIND_UA)) return;
    // The gauge has to be full. This method only checks the fury and does not take it.
    if (m_fFury < Play_Setting(&CGameSettings::GetFuryMax)) return;
    const int32_t id = GetUAId();
    if (id == 0) return;
    Play_Trace("PlayerUseUA\n");
    if ((id == 5000 || id == 5001) && m_BallState != 1) return;
    // The rush leaves with no ball at its feet.
    if (id == 5003 && m_BallState != 0) return;
    Play_AttachEffect(this, "eff_jizhong", 0.6f);
    if (id == 5000 || id == 5001) {
        // With the ball already on the ball node the main action goes to Running and the call
        // ends; neither the charge nor the run target is touched.
        if (IsBallOnBallNode()) {
            Play_Trace("GetAction(0)->ActionQuitNext(Running)\n");
            StartMain(*this, "Running");
            return;
        }
        SuspendCharge(*this);
        const float yaw = NodeYaw(*this);
        // The run target is a point 10 units ahead, stored as x and z, and is set before the
        // prepare action starts. From x 3, z 4 at a yaw of 90 degrees it is 13 and 4.
        m_vRunTarget[0] = m_Position.x + 10.0f * std::sin(yaw);
        m_vRunTarget[1] = m_Position.z + 10.0f * std::cos(yaw);
        Play_Trace("GetAction(0)->ActionQuitNext(SETTINGS.GetFuryMax()) %d \n", int(id));
        Play_Trace("GetAction(0)->ActionQuitNext(SuperKickPrepare)\n");
        StartMain(*this, "SuperKickPrepare");
    } else if (id == 5002) {
        // Joins the main action instead of replacing it, and is the one ultimate here that does
        // not look at the ball.
        AddAction("CheerUp");
    } else if (id == 5003) {
        StartMain(*this, "UltraRush");
    }
}

// ---- Items ----

int32_t CPlayer::UseItem(int32_t itemId) {
    // The results: 0 used, 5 command not allowed, 1 a game type without items, 2 nothing held, 3
    // not the first held item, a goal pending or no settings for it. Only 0 uses up the item.
    if (!IsAllowed(KIND_ITEM)) return 5;
    CActorWorld* world = World();
    if (world != nullptr && world->GetGameType() == GAMETYPE_NO_ITEMS) return 1;
    // Has to come before GetHeldItem(0) is read on the next line.
    if (HasNoHeldItems()) return 2;
    if (GetHeldItem(0)->m_ItemId != itemId || (world != nullptr && world->IsGoalPending())) return 3;
    if (SYSTEMINFO == nullptr) return 3;
    const ActionItemSettingTable& table = SYSTEMINFO->m_ActionItemSettingTable;
    const ActionItemSettingTable::const_iterator found = table.find(itemId);
    if (found == table.end()) return 3;
    const CItemRow* row = FindItem(itemId);
    for (int32_t n = 0; n < kActionItemEffectCount; ++n) {
        const ActionItemEffect& entry = found->second.Effects[n];
        // A user target type of -1 marks an entry that is not in use; later entries are still
        // tried.
        if (entry.UserTargetType == -1) continue;
        const CTimedEffect effect = EffectOf(itemId, entry);
        std::vector<CActor*> targets;
        if (world != nullptr) world->CollectTargets(itemId, n, this, targets);
        for (CActor* target : targets) {
            if (target == nullptr) continue;
            // The stacking limit covers the fury as well as the effect: with an amount of 1, a
            // second use while the first still runs changes nothing on this target.
            if (target->CountTimedEffect(itemId) < entry.EffectedAmount) {
                target->AddFury(entry.Fury, itemId);
                // A time of 0 means the fury is the whole effect; -1 is let through as a time of
                // its own.
                if (entry.Time > 0 || entry.Time == -1) target->AddTimedEffect(effect);
                if (target->GetType() == ACTORTYPE_KEEPER) {
                    const int32_t chances[3] = {entry.Catch, entry.Punch, entry.Miss};
                    for (int32_t k = 0; k < 3; ++k)
                        PlayKeeper_AddChanceModifier(target, k, chances[k], itemId, entry.Time);
                }
            }
            // The look of the item plays also on a target it no longer stacks on.
            if (row != nullptr && row->m_PerTarget != nullptr) row->m_PerTarget(*this, *target, itemId);
        }
    }
    // Follows the targets and comes before the item leaves the player's hand.
    if (row != nullptr && row->m_After != nullptr) row->m_After(*this, itemId);
    PopFirstHeldItem();
    OnEvent(5, itemId);
    if (world != nullptr && world->GetModeType() == MODE_MISSION) world->OnMissionEvent(102, 1, itemId);
    return 0;
}

void CPlayer::AddFuryBonus(int32_t key, float amount, int32_t steps) {
    // The first bonus under a key stays: a second one neither adds to it nor renews its steps, and
    // shows no arrows.
    if (m_FuryBonuses.count(key) != 0) return;
    CFuryBonus bonus;
    bonus.m_fAmount = amount;
    bonus.m_Steps = steps;
    m_FuryBonuses[key] = bonus;
    ShowAttributeArrows(key, 1, amount > 0.0f);
}
