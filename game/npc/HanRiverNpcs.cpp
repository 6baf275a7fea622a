/*
 * Sets up the river map's five kinds of character and the action functions that drive them. A
 * constructor reads the character's file, puts it in its place and calls Start; after that the
 * action functions play clips, watch for arrival or a ball and name the next action by string.
 * What must outlast an action, such as the spot, the route target or the victim, is kept in the
 * character, while counters and the remaining turn are kept in the action. Choices come from
 * Match_Random, so the number and order of draws are part of the behaviour that peers must share.
 */
#include "npc/HanRiverNpcs.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "match/StageData.h"
#include "npc/NpcFactories.h"
#include "npc/Spectators.h"
#include "system/GameEffectNode.h"

namespace {

float Distance3(const OrvoVec3& a, const OrvoVec3& b) {
    return (a - b).Length();
}

// Every player of the match in slot order whose box touches the NPC's and who may be felled.
template <class Visit>
void ForTouchedPlayers(CActor& npc, Visit visit) {
    // The visitor returns false to end the walk early. Without a world there is nobody to visit.
    const CActorWorld* world = npc.World();
    if (world == nullptr) return;
    for (const auto& entry : world->GetPlayers()) {
        CPlayer* player = entry.second;
        // A player whose command mask has bit 0x100 set is passed over before the box test, the
        // same exemption that the map's cars give.
        if (player == nullptr || (player->m_nCommandMask & 0x100u) != 0) continue;
        if (!Npc_BoxesTouch(npc.GetWorldBox(), player->GetWorldBox())) continue;
        if (!visit(*player)) return;
    }
}

// Asks the player's action in slot 0 to quit into FallOver. The parameter goes to the action that
// ActionQuitNext returns, so it is skipped when none comes back; a null parameter leaves that
// action as it was made.
void Fell(CPlayer& player, const char* parameter) {
    if (CAction* main = player.GetAction(0)) {
        CAction* next = main->ActionQuitNext("FallOver");
        if (next != nullptr && parameter != nullptr) next->SetParameter(OrvoString(parameter));
    }
}

}  // namespace

CNpcConfig HanRiver_ReadConfig(CMapNpc& npc, const CMapNpcDesc& desc, const char* root) {
    CNpcConfig config;
    std::string error;
    // Each constructor below comes through here before its Start, so the drop list is filled
    // before the first action can ask for a box.
    NpcConfig_Read(desc.m_strExternal.c_str(), root, config, error);
    npc.AddDrops(config.m_Drops);
    return config;
}

// ---- The aunt ----

CBackAunt::CBackAunt(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    m_Spot = ConfiguredSpot(HanRiver_ReadConfig(*this, desc, "Aunt"));
    // The first spot comes from the file and not from the stage's spectator list, so it has no
    // index there; -1 stands for that.
    m_SpotIndex = -1;
    PlaceAt(m_Spot, false);
    Start();
}

CBackAunt::~CBackAunt() {
    // Gives her place back so that others can draw it. The manager is looked up afresh, as it may
    // not exist at this point.
    if (CSpectatorManager* spectators = CSpectatorManager::Current()) spectators->Release(m_SpotIndex);
}

float CBackAunt::ChooseSpot() {
    const CActorWorld* world = World();
    const CStageData* stage = world != nullptr ? world->GetStageData() : nullptr;
    CSpectatorManager* spectators = CSpectatorManager::Current();
    const int32_t count = stage != nullptr ? stage->m_SpectatorLocations.Num() : 0;
    // An attempt draws once and redraws up to 64 times while the place is taken, so the worst case
    // is 64 * 65 = 4160 draws and the search still ends. Without a stage or spectator places
    // nothing is drawn and the old spot stays.
    for (int32_t attempt = 0; count > 0 && attempt < kNpcDrawLimit; ++attempt) {
        int32_t i = Match_Random() % count;
        for (int32_t redraw = 0; spectators != nullptr && spectators->IsOccupied(i) && redraw < kNpcDrawLimit;
             ++redraw)
            i = Match_Random() % count;
        // The redraw loop also ends when its limit runs out, so the place may still be taken here
        // and must be tested again.
        if (spectators != nullptr && spectators->IsOccupied(i)) continue;
        const CMapLocation& location = stage->m_SpectatorLocations[i];
        // Measured from where she stands now, not from her old spot. A place that is too near uses
        // up one of the attempts.
        if (Distance3(location.m_Position, m_Position) < 5.0f) continue;
        m_Spot = location;
        if (spectators != nullptr) {
            // The old place is given up only once the new one is held, so during the search her
            // own place counts as taken like any other.
            spectators->Occupy(i);
            spectators->Release(m_SpotIndex);
        }
        m_SpotIndex = i;
        break;
    }
    // The direction runs from the spot to her, which turns her back to it. With her at the origin,
    // heading 0 and the spot at x = 10, atan2(-10, 0) gives -PI/2: she faces -x and walks
    // backwards towards +x.
    return Npc_Wrap(std::atan2(m_Position.x - m_Spot.m_Position.x, m_Position.z - m_Spot.m_Position.z) -
                    m_fHeading);
}

// ---- The cyclist ----

CBicycleRider::CBicycleRider(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    const CNpcConfig config = HanRiver_ReadConfig(*this, desc, "BicycleRider");
    // Points are keyed by their number, so their order in the file does not matter, and a repeated
    // number keeps the last position read.
    for (const CNpcRoutePoint& point : config.m_Points) m_Route[point.m_Index] = point.m_Position;
    m_Index = 0;
    // operator[] adds an entry when the file has no point 0, so the route is never empty and index
    // 0 is a valid start for NextPoint.
    m_Target = m_Route[0];
    Translate(m_Target);
    m_Step = 1;
    Start();
    // A box one unit wide, high and deep, standing on his origin; the touch test in Update works
    // with the world box.
    m_LocalBox = OrvoAABB(OrvoVec3(-0.5f, 0.0f, -0.5f), OrvoVec3(0.5f, 1.0f, 0.5f));
}

int CBicycleRider::Update(float time, bool originOnly, bool descend) {
    // He is moved first, so the touch test sees this frame's position. The test runs on every
    // frame in play, so a player who stays in contact is felled again and his fury is set back to
    // 0 each time. The visitor returns true to reach everyone he touches.
    StepInPlay(time);
    const CActorWorld* world = World();
    if (world != nullptr && world->IsInPlay()) {
        ForTouchedPlayers(*this, [](CPlayer& player) {
            Fell(player, nullptr);
            player.m_fFury = 0.0f;
            return true;
        });
    }
    return CMapNpc::Update(time, originOnly, descend);
}

void CBicycleRider::NextPoint() {
    // Turns round where the numbering stops. With points 0, 1 and 2, standing at 2 with step 1,
    // point 3 is missing, so the step becomes -1 and the next point is 1. A gap in the numbers
    // acts as an end too.
    if (m_Route.count(m_Index + m_Step) == 0) m_Step = -m_Step;
    m_Index += m_Step;
    std::map<int32_t, OrvoVec3>::const_iterator found = m_Route.find(m_Index);
    // On a route with a single point the index steps off to -1 and back to 0; the target is then
    // left alone instead of being read from a missing entry.
    if (found != m_Route.end()) m_Target = found->second;
    // RotateY takes a change of heading, so the present heading is subtracted from the wanted one.
    RotateY(std::atan2(m_Target.x - m_Position.x, m_Target.z - m_Position.z) - m_fHeading);
}

// ---- The tour boat ----

CTourShip::CTourShip(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    const CNpcConfig config = HanRiver_ReadConfig(*this, desc, "Ship");
    m_Step = config.m_Step;
    for (const CNpcRoutePoint& point : config.m_Points) m_Route[point.m_Index] = point;
    // A start number that is not on the route gets a default point, so the lookup below yields an
    // entry that is also stored in the route.
    if (m_Route.count(config.m_Start) == 0) m_Route[config.m_Start] = CNpcRoutePoint();
    m_Current = m_Route[config.m_Start];
    Translate(m_Current.m_Position);
    Start();
    CGameEffectNode* water = new CGameEffectNode(OrvoString("eff_river_water"), false);
    water->TranslateZ(-1.5f);
    AddChild(water);
}

void CTourShip::NextPoint() {
    // Must be read before m_Current is replaced: boxes are armed only for a leg whose two ends are
    // both marked, and this is the mark of the end being left.
    const bool left = m_Current.m_bDrop;
    int32_t n = m_Current.m_Index + m_Step;
    // The route is a ring closed through point 0: with points 0 to 3 and step 1, the number after
    // 3 is missing and the boat heads for 0.
    if (m_Route.count(n) == 0) n = 0;
    std::map<int32_t, CNpcRoutePoint>::const_iterator found = m_Route.find(n);
    if (found != m_Route.end()) m_Current = found->second;
    m_bHitArmed = left && m_Current.m_bDrop;
    RotateY(std::atan2(m_Current.m_Position.x - m_Position.x, m_Current.m_Position.z - m_Position.z) -
            m_fHeading);
}

void CTourShip::DropItemBox() {
    const CActorWorld* world = World();
    // Nothing is drawn from the random sequence unless all of these hold, so a refused drop leaves
    // later draws untouched.
    if (world == nullptr || !m_bHittable || !m_bHitArmed || world->GetGameType() != 2 || m_DropItems.empty())
        return;
    MatchSound_Play3D("ITM_ItemBoxPop", m_Position);
    // Separate declarators are evaluated from left to right. Drawing inside the constructor call
    // below would leave the order to the compiler, and peers could get different launches from the
    // same sequence.
    const int32_t r1 = Match_Random(), r2 = Match_Random(), r3 = Match_Random(), r4 = Match_Random(),
                  r5 = Match_Random();
    // The speed is 0.03 or 0.04 along x, 0.12 to 0.18 in steps of 0.02 upwards, and 0.16 or 0.18
    // along z. For instance r2 = 5 gives (1 + 3) * 0.01 = 0.04. An odd r1 sends the box to the
    // other side in x.
    OrvoVec3 launch(float(r2 % 2 + 3) * 0.01f, float(r3 % 4 + 6) * 0.02f, float(r4 % 2 + 8) * 0.02f);
    if (r1 % 2 != 0) launch.x = -launch.x;
    LaunchItemBox(m_DropItems[size_t(r5) % m_DropItems.size()], launch);
}

// ---- The couple ----

CCouple::CCouple(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    const CNpcConfig config = HanRiver_ReadConfig(*this, desc, "Couple");
    m_Clips = config.m_Clips;
    Translate(config.m_Position);
    // Only the y part of the configured rotation is used.
    RotateY(config.m_Rotate.y);
    Start();
}

const char* CCouple::Clip(const char* key) const {
    // Gives null for a key that the file does not list. The pointer belongs to the string in
    // m_Clips and is good for as long as that entry is unchanged.
    std::map<OrvoString, OrvoString>::const_iterator found = m_Clips.find(OrvoString(key));
    return found != m_Clips.end() ? found->second.c_str() : nullptr;
}

// ---- The skateboarder ----

CSlipBoy::CSlipBoy(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    const CNpcConfig config = HanRiver_ReadConfig(*this, desc, "SkateBoy");
    m_Places.reserve(16);
    for (const CNpcRoutePoint& point : config.m_Points) m_Places.push_back(point.m_Position);
    // Drawn before the list is tested, so one number is used up whether or not the file names any
    // places.
    const int32_t r = Match_Random();
    if (!m_Places.empty()) m_Place = m_Places[size_t(r) % m_Places.size()];
    Translate(m_Place);
    // Made before the first action, which hangs it under the boy's feet.
    m_pBoard = new OrvoModelNode(OrvoString("Nhj06_slipboard"));
    Start();
}

void CSlipBoy::NextPlace() {
    for (int32_t attempt = 0; !m_Places.empty() && attempt < kNpcDrawLimit; ++attempt) {
        const OrvoVec3& w = m_Places[size_t(Match_Random()) % m_Places.size()];
        // The distance is taken from the old target, not from the boy, so the current place itself
        // and any copy of it in the list are rejected. If no draw is far enough, m_Place stays as
        // it is.
        if (Distance3(w, m_Place) < 5.0f) continue;
        m_Place = w;
        return;
    }
}

void CSlipBoy::BoardTo(const char* node) {
    if (m_pBoard == nullptr) return;
    OrvoHierarchy* holder = GetSubHierarchy(OrvoString(node));
    // Does nothing when the board already hangs there, so actions may ask for the same node again
    // on every entry. A node the model lacks leaves the board where it was.
    if (holder == nullptr || m_pBoard->GetParent() == holder) return;
    // The board is taken off its old parent first, so that it does not hang under two nodes at
    // once.
    if (OrvoHierarchy* parent = m_pBoard->GetParent()) parent->RemoveChild(m_pBoard);
    holder->AddChild(m_pBoard);
}

// ---- The actions ----

namespace {

// The aunt.
void AuntActiveEntry(CNpcAction& a) {
    a.Play("noaction_P", true);
    // The action's m_fValue holds the turn still to be made, which the step below works off.
    if (CBackAunt* aunt = a.Npc<CBackAunt>()) a.m_fValue = aunt->ChooseSpot();
}
void AuntActiveStep(CNpcAction& a, float) {
    CBackAunt* aunt = a.Npc<CBackAunt>();
    if (aunt == nullptr) return;
    // At most 15 degrees a step: a turn of -PI/2 takes six steps of -PI/12. The last, smaller
    // remainder is taken whole, which brings m_fValue to about 0 and lets her set off.
    const float turn = std::fmax(-OrvoMath::PI / 12.0f, std::fmin(OrvoMath::PI / 12.0f, a.m_fValue));
    aunt->RotateY(turn);
    a.m_fValue -= turn;
    if (std::fabs(a.m_fValue) < 0.001f) a.Next("BackAuntMove");
}
void AuntMoveEntry(CNpcAction& a) {
    a.Play("Nhj08_backwalking", true);
}
void AuntMoveStep(CNpcAction& a, float) {
    CBackAunt* aunt = a.Npc<CBackAunt>();
    if (aunt == nullptr) return;
    // Arrival is tested before the ball, so on a step where both hold she has arrived and no box
    // drops. Height counts in this distance.
    if (Distance3(aunt->m_Position, aunt->m_Spot.m_Position) <= 1.0f) {
        a.Next("BackAuntActive");
    } else if (aunt->BallTouches()) {
        aunt->DropItemBox();
        a.Next("BackAuntFall");
    }
}
void AuntFallEntry(CNpcAction& a) {
    a.Play("Nhj08_falldown", false);
    if (CActor* aunt = a.GetActor()) MatchSound_Play3D("SPT_AuntHit", aunt->m_Position);
}
void AuntFallStep(CNpcAction& a, float) {
    // Active draws a new spot on entry, so after a fall she does not resume the old walk.
    if (a.ClipStopped()) a.Next("BackAuntActive");
}

// The cyclist.
void RiderMoveEntry(CNpcAction& a) {
    a.Play("Nhj05_bicycle", true);
}
void RiderMoveStep(CNpcAction& a, float) {
    CBicycleRider* rider = a.Npc<CBicycleRider>();
    if (rider == nullptr) return;
    // The route is advanced before the ball test, so a hit on the same step still leaves him with
    // a fresh target.
    if (rider->Reached()) rider->NextPoint();
    if (rider->BallTouches()) {
        rider->DropItemBox();
        a.Next("BicycleRiderHit");
    }
}
void RiderHitEntry(CNpcAction& a) {
    a.Play("Nhj05_falldown", false);
}
void RiderHitStep(CNpcAction& a, float) {
    CBicycleRider* rider = a.Npc<CBicycleRider>();
    if (rider == nullptr) return;
    // Points reached during the fall still lead on to the next one. The ball is not tested here,
    // so no second box drops until he is riding again.
    if (rider->Reached()) rider->NextPoint();
    if (a.ClipStopped()) a.Next("BicycleRiderMove");
}

// The boat.
void ShipMoveEntry(CNpcAction& a) {
    a.m_Counter = Match_Random() % 200 + 50;
    a.Play("Nhj07_ship", true);
}
void ShipMoveStep(CNpcAction& a, float) {
    CTourShip* ship = a.Npc<CTourShip>();
    if (ship == nullptr) return;
    // The counter starts at 50 to 249 and the value before the decrement is tested. From 50 the
    // first value below 10 is 9, on the 42nd step. A new count is drawn even if DropItemBox
    // refuses.
    const int32_t c = a.m_Counter--;
    if (c < 10) {
        ship->DropItemBox();
        a.m_Counter = Match_Random() % 200 + 50;
    }
    if (ship->Reached()) ship->NextPoint();
}

// The couple.
void CoupleSitEntry(CNpcAction& a) {
    if (CCouple* couple = a.Npc<CCouple>()) a.Play(couple->Clip("Sitdown"), true);
    a.m_Counter = 0;
}
void CoupleSitStep(CNpcAction& a, float) {
    CCouple* couple = a.Npc<CCouple>();
    const int32_t c = a.m_Counter++;
    // The count starts at 0, so the kiss comes on the 302nd step, when c is 301. On that step the
    // ball is not looked at.
    if (c > 300)
        a.Next("CoupleKiss");
    else if (couple != nullptr && couple->BallTouches())
        a.Next("CoupleCry");
}
void CoupleKissEntry(CNpcAction& a) {
    CCouple* couple = a.Npc<CCouple>();
    if (couple == nullptr) return;
    a.Play(couple->Clip("Kiss"), false);
    auto heart = std::make_unique<CGameEffectNode>(OrvoString("eff_red_heart"), false);
    heart->TranslateY(2.0f);
    // The raw pointer must be handed over before the move below, which empties heart. The action
    // then owns the effect through m_pOwned.
    couple->AddChild(heart.get());
    a.m_pOwned = std::move(heart);
}
void CoupleKissStep(CNpcAction& a, float) {
    CCouple* couple = a.Npc<CCouple>();
    // The end of the clip comes before the ball test, so a hit on that very step does not make
    // them cry.
    if (a.ClipStopped())
        a.Next("CoupleSitdown");
    else if (couple != nullptr && couple->BallTouches())
        a.Next("CoupleCry");
}
void CoupleCryEntry(CNpcAction& a) {
    CCouple* couple = a.Npc<CCouple>();
    if (couple == nullptr) return;
    a.Play(couple->Clip("Cry"), false);
    // The box drops on entry, once for each time they cry; the step does not test the ball.
    couple->DropItemBox();
    MatchSound_Play3D("SPT_CoupleHit", couple->m_Position);
}
void CoupleCryStep(CNpcAction& a, float) {
    if (a.ClipStopped()) a.Next("CoupleSitdown");
}

// The skateboarder.
CSlipBoy* Boy(CNpcAction& a, const char* board) {
    // A null board name leaves the board where it is. Slip and Jump use slip_board; Fall, Run,
    // Wait and Attack use slip_boards.
    CSlipBoy* boy = a.Npc<CSlipBoy>();
    if (boy != nullptr && board != nullptr) boy->BoardTo(board);
    return boy;
}
void Roll(CSlipBoy& boy) {
    // A new place is picked before turning, so that this step's turn already aims at it.
    if (boy.PlaceReached()) boy.NextPlace();
    boy.TurnToward(boy.m_Place, 1.0f / 6.0f);
}
bool Protected(const CActor* victim) {
    // A null victim or an actor that is not a player fails the cast and counts as unprotected, so
    // WaitStep does not hold the boy back for it.
    const CPlayer* player = dynamic_cast<const CPlayer*>(victim);
    return player != nullptr &&
           ((player->m_nCommandMask & 0x21u) != 0 || (player->m_nStateFlags & 0x20u) != 0);
}
void SlipEntry(CNpcAction& a) {
    CSlipBoy* boy = Boy(a, "slip_board");
    if (boy != nullptr) MatchSound_Play3D("SPT_Skateboard", boy->m_Position);
    a.Play("Nhj06_skateboard", true);
    a.m_Counter = Match_Random() % 300 + 100;
}
void SlipStep(CNpcAction& a, float) {
    CSlipBoy* boy = Boy(a, nullptr);
    if (boy == nullptr) return;
    const int32_t c = a.m_Counter--;
    // With a start of 100 to 399, the jump comes on the 92nd step at the earliest (100 down to 9).
    // The ball is not tested on that step.
    if (c <= 9) {
        a.Next("SlipBoyJump");
        return;
    }
    Roll(*boy);
    CBall* ball = Npc_Ball();
    CActor* player = ball != nullptr ? ball->m_pLastToucher : nullptr;
    // Only a ball last touched by a player can knock him off, since the boy needs somebody to
    // chase. For any other ball the touch test is not even run.
    if (player == nullptr || player->GetType() != ACTORTYPE_PLAYER || !boy->BallTouches(false)) return;
    ball->AddCollider(boy);
    a.Next("SlipBoyFall");
    // FallStep reads this to choose between running after the player and rolling on; it stays set
    // until another hit replaces it.
    boy->m_pVictim = player;
}
void JumpEntry(CNpcAction& a) {
    CSlipBoy* boy = Boy(a, "slip_board");
    if (boy != nullptr) MatchSound_Play3D("SPT_SkateboardJump", boy->m_Position);
    a.Play("Nhj06_jump", false);
}
void JumpStep(CNpcAction& a, float) {
    CSlipBoy* boy = Boy(a, nullptr);
    if (boy == nullptr) return;
    if (a.ClipStopped()) {
        a.Next("SlipBoySlip");
        return;
    }
    Roll(*boy);
    // The result is not used: a touch during the jump does not lead to Fall.
    boy->BallTouches();
}
void FallEntry(CNpcAction& a) {
    a.Play("Nhj06_hotbyball", false);
    CSlipBoy* boy = Boy(a, "slip_boards");
    if (boy != nullptr) MatchSound_Play3D("SPT_SkateboardHit", boy->m_Position);
}
void FallStep(CNpcAction& a, float) {
    CSlipBoy* boy = Boy(a, nullptr);
    if (boy != nullptr && a.ClipStopped()) a.Next(boy->m_pVictim != nullptr ? "SlipBoyRun" : "SlipBoySlip");
}
void RunEntry(CNpcAction& a) {
    a.Play("Nhj06_run", true);
    Boy(a, "slip_boards");
}
void RunStep(CNpcAction& a, float) {
    CSlipBoy* boy = Boy(a, nullptr);
    if (boy == nullptr || boy->m_pVictim == nullptr) return;
    const OrvoVec3 t = boy->m_pVictim->m_Position;
    // Aimed afresh on every step, so he follows a player who moves. Within 1.2 units he stops and
    // waits for his chance.
    boy->RotateY(std::atan2(t.x - boy->m_Position.x, t.z - boy->m_Position.z) - boy->m_fHeading);
    if (Distance3(t, boy->m_Position) < 1.2f) a.Next("SlipBoyWait");
}
void WaitEntry(CNpcAction& a) {
    Boy(a, "slip_boards");
    a.Play("Nhj06_wait", true);
}
void WaitStep(CNpcAction& a, float) {
    CSlipBoy* boy = Boy(a, nullptr);
    if (boy != nullptr && !Protected(boy->m_pVictim)) a.Next("SlipBoyAttack");
}
void AttackEntry(CNpcAction& a) {
    CSlipBoy* boy = Boy(a, nullptr);
    if (boy == nullptr) return;
    if (CPlayer* victim = dynamic_cast<CPlayer*>(boy->m_pVictim)) {
        Fell(*victim, "jumpheight_down");
        // Passes minus half of the present fury: with 80 it passes -40. The cyclist, by contrast,
        // sets it to 0.
        victim->AddFury(-0.5f * victim->m_fFury, 0);
    }
    a.Play("Nhj06_hitplayer", false);
    boy->BoardTo("slip_boards");
    MatchSound_Play3D("SPT_SkateboardAttack", boy->m_Position);
}
void AttackStep(CNpcAction& a, float) {
    // Slip's entry hangs the board back under slip_board.
    if (a.ClipStopped()) a.Next("SlipBoySlip");
}

}  // namespace

// The strings given to Next are the names in the first column, so renaming a row means changing
// its callers as well.
const CNpcActionRow kHanRiverActions[] = {
    {"BackAuntActive", &AuntActiveEntry, &AuntActiveStep, nullptr, nullptr, nullptr},
    {"BackAuntFall", &AuntFallEntry, &AuntFallStep, nullptr, nullptr, nullptr},
    {"BackAuntMove", &AuntMoveEntry, &AuntMoveStep, nullptr, nullptr, nullptr},
    {"BicycleRiderHit", &RiderHitEntry, &RiderHitStep, nullptr, nullptr, nullptr},
    {"BicycleRiderMove", &RiderMoveEntry, &RiderMoveStep, nullptr, nullptr, nullptr},
    {"TourShipMove", &ShipMoveEntry, &ShipMoveStep, nullptr, nullptr, nullptr},
    {"SlipBoyAttack", &AttackEntry, &AttackStep, nullptr, nullptr, nullptr},
    {"SlipBoyFall", &FallEntry, &FallStep, nullptr, nullptr, nullptr},
    {"SlipBoyJump", &JumpEntry, &JumpStep, nullptr, nullptr, nullptr},
    {"SlipBoyRun", &RunEntry, &RunStep, nullptr, nullptr, nullptr},
    {"SlipBoySlip", &SlipEntry, &SlipStep, nullptr, nullptr, nullptr},
    {"SlipBoyWait", &WaitEntry, &WaitStep, nullptr, nullptr, nullptr},
    {"CoupleCry", &CoupleCryEntry, &CoupleCryStep, nullptr, nullptr, nullptr},
    {"CoupleKiss", &CoupleKissEntry, &CoupleKissStep, nullptr, nullptr, nullptr},
    {"CoupleSitdown", &CoupleSitEntry, &CoupleSitStep, nullptr, nullptr, nullptr},
};
// Adding or removing a row without changing the count in its header stops the build here.
static_assert(sizeof kHanRiverActions / sizeof kHanRiverActions[0] == kHanRiverActionCount,
              "the table's size");
