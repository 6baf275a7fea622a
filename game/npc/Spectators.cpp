/*
 * Runs the actors that stand around the pitch, from their creation out of a configuration file to
 * their moves, ball catches and throws. A list's Load builds the spectators and fills their
 * m_Actions; PickRandomAction later draws an entry, and the Start methods turn it into a queued
 * action on slot 0 through StartOnMain. Map spectators also share the occupied place indexes held
 * by CSpectatorManager, so a place must be taken and given back there whenever m_LocationIndex
 * changes. Random values come from Match_Random and Match_RandomUnit, which makes the number and
 * order of draws part of the behaviour.
 */
#include "npc/Spectators.h"

#include <cmath>
#include <cstring>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActorWorld.h"
#include "data/MatchTables.h"
#include "data/SystemInfo.h"
#include "match/MatchHash.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "match/StageData.h"
#include "npc/NpcFactories.h"

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
const int32_t kNoEmblems[kEmblemSlots] = {};
CSpectatorManager* g_pCurrentManager = nullptr;

CStageData* Stage() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? world->GetStageData() : nullptr;
}

// Gives null for a null list and for a list of another class, such as CCommonSpectatorList.
// Callers then take stage places without any occupancy check.
CSpectatorManager* ManagerOf(CSpectatorList* list) {
    return dynamic_cast<CSpectatorManager*>(list);
}

}  // namespace

int32_t Spectator_LocationCount() {
    const CStageData* stage = Stage();
    return stage != nullptr ? stage->m_SpectatorLocations.Num() : 0;
}

// The pointer refers into the stage's own array. An index that Spectator_LocationCount has just
// bounded cannot give null, which is why callers that draw modulo the count dereference it
// directly.
const CMapLocation* Spectator_Location(int32_t index) {
    const CStageData* stage = Stage();
    if (stage == nullptr || index < 0 || index >= stage->m_SpectatorLocations.Num()) return nullptr;
    return &stage->m_SpectatorLocations[index];
}

// ---- CSpectator ----

CSpectator::CSpectator(const OrvoString& model, const OrvoString& name, const OrvoString& group,
                       CSpectatorList* list, const CSpectatorArea& area, float defaultAngle, int32_t side,
                       const OrvoString& defaultAnimation, float defaultActionTime, bool hittable,
                       int32_t scatter)
    : CNpcActor(nullptr, model, group, OrvoString("play_shadow"), kNoEmblems, side, hittable, scatter),
      m_pList(list),
      m_fDefaultActionTime(defaultActionTime),
      m_fDefaultAngle(defaultAngle),
      m_Area(area) {
    m_Home.SetFloat(0, 0.0f);
    SetFactory(&CSpectatorActionFactory::Instance());
    // The dog never looks up a waist node, so m_pWaist stays null for it and Update skips the
    // waist turn.
    if (IsDog()) {
        m_strDefaultAnimation = OrvoString("dog_sitting");
        StartClip("dog_sitting", true, 1.0f);
    } else {
        m_pWaist = OrvoNode::DynamicCast(GetSubHierarchy(OrvoString("shengti")));
        m_strDefaultAnimation = defaultAnimation;
        StartClip("noaction_P", true, 1.0f);
    }
    m_strName = name;
}

int CSpectator::Update(float time, bool originOnly, bool descend) {
    if (IsMatchLive()) {
        UpdatePositionFromNode();
        UpdateActions(time);
        UpdateTimedEffects();
        UpdateGround(m_bGround);
    }
    const int result = CActor::Update(time, originOnly, descend);
    // The turn is applied after CActor::Update, on top of whatever that call leaves on the node.
    // It also runs while the match is not live, with the last m_fWaistAngle.
    if (m_pWaist != nullptr) m_pWaist->RotateZ(m_fWaistAngle);
    return result;
}

void CSpectator::UpdateGround(bool ground) {
    if (!ground) return;
    // The test sees the old counter value. Starting from 0, nine calls raise it to 9, and the
    // tenth finds 9 >= 9, snaps and starts again from 0.
    if (m_GroundCounter++ >= 9) {
        SnapToGround();
        m_GroundCounter = 0;
    }
}

void CSpectator::SnapToGround() {
    // The offset is added to the present height instead of replacing it, so the node must already
    // stand at its x and z when this is called.
    const OrvoVec3 p = NodePosition();
    WTranslate(0.0f, GroundOffset(p.x, p.z, -10.0f, 10.0f, p.y), 0.0f);
}

// Draws one entry evenly from m_Actions, so an entry stored several times is that much more
// likely. With MOVING stored three times and BOO once, MOVING comes up in three of four picks. A
// second draw chooses the clip and is skipped when the entry has none, in which case the action
// gets an empty string. A busy spectator draws nothing at all.
void CSpectator::PickRandomAction() {
    if (m_bBusy || m_Actions.empty()) return;
    const SpectatorActionEntry& e = m_Actions[size_t(Match_Random()) % m_Actions.size()];
    OrvoString clip;
    if (!e.m_Animations.empty()) clip = e.m_Animations[size_t(Match_Random()) % e.m_Animations.size()];
    switch (e.m_Kind) {
        case SpectatorActionEntry::NOACTION:
            StartNoAction();
            break;
        case SpectatorActionEntry::MOVING:
            StartMoving(clip);
            break;
        case SpectatorActionEntry::EYECATCH:
            StartEyeCatch(clip);
            break;
        case SpectatorActionEntry::CHEERING:
            StartCheering(clip);
            break;
        case SpectatorActionEntry::BOO:
            StartBoo(clip);
            break;
        case SpectatorActionEntry::BORING:
            StartBoring(clip);
            break;
        default:
            break;
    }
}

// A negative activity leaves m_Activity and m_bBusy as they are, for callers that manage them on
// their own. The fields are set before the slot is looked at, so they change even if no action is
// running. The parameter reaches the new action as text.
void CSpectator::StartOnMain(const char* action, const OrvoString& parameter, int32_t activity) {
    if (activity >= 0) {
        m_Activity = activity;
        m_bBusy = true;
    }
    CAction* main = GetAction(0);
    if (main == nullptr) return;
    if (CAction* next = main->ActionQuitNext(action)) next->SetParameter(parameter);
}

void CSpectator::StartMoving(const OrvoString& clip) {
    // The target goes into m_Home before the run is queued, so the new action cannot start with
    // the old place. If no target is found, m_Home keeps its value and the run is queued all the
    // same.
    ChooseMoveTarget();
    StartOnMain("PrepareRun", clip, 1);
}

void CSpectator::StartCheering(const OrvoString& clip) {
    StartOnMain("Cheering", clip, 11);
}

void CSpectator::StartBoo(const OrvoString& clip) {
    StartOnMain("Boo", clip, 12);
}

void CSpectator::StartBoring(const OrvoString& clip) {
    StartOnMain("Boring", clip, 13);
}

void CSpectator::PlayGroupSound(const char* kind) const {
    // The first column is the group name to match, the second the spelling inside the sound name.
    // They differ for the last pair: group "GrandMa" with kind "Hit" plays "SPT_GrandmaHit".
    static const char* const kGroups[][2] = {{"Boy", "Boy"},   {"Man", "Man"},     {"Grandfa", "Grandfa"},
                                             {"Girl", "Girl"}, {"Woman", "Woman"}, {"GrandMa", "Grandma"}};
    for (const auto& group : kGroups) {
        if (m_strGroup.Cmp(group[0]) != 0) continue;
        const std::string stem = std::string("SPT_") + group[1] + kind;
        MatchSound_Play3D(stem.c_str(), m_Position);
        return;
    }
}

void CSpectator::OnBallHit() {
    if (GetType() != ACTORTYPE_SPECTATOR) return;
    if (CBall* ball = Npc_Ball()) ball->AddCollider(this);
    if (!IsDog()) PlayGroupSound("Hit");
}

// Puts the ball into the spectator's hand and starts the follow-up action. Outside half time that
// is "CatchBall" for people and dog alike; at half time the dog gets "PlayBall" and people do
// nothing. Without a world the phase counts as not half time.
void CSpectator::CatchBall() {
    if (GetType() != ACTORTYPE_SPECTATOR) return;
    CActorWorld* world = World();
    CBall* ball = Npc_Ball();
    const bool halfTime = world != nullptr && world->GetMatchPhase() == ACTOR_PHASE_HALF_TIME;
    const char* next = !halfTime ? "CatchBall" : (IsDog() ? "PlayBall" : nullptr);
    if (next == nullptr) return;
    if (world != nullptr) world->CountPassCombo(false);
    m_bBusy = true;
    if (ball != nullptr) {
        ball->Stop();
        // The ball's own transform is cleared before it is hung under the hand, so no old pitch
        // position remains as an offset from the new parent.
        ball->Identity();
        // When the model lacks the named node, the ball is attached to the spectator itself, and
        // the small shift along x is left out.
        OrvoHierarchy* hand = GetSubHierarchy(OrvoString(IsDog() ? "ball" : "shouzhiR"));
        (hand != nullptr ? hand : static_cast<OrvoHierarchy*>(this))->AddChild(ball);
        if (!IsDog() && hand != nullptr) ball->TranslateX(0.2f);
        ball->m_bOutOfPlay = true;
        ball->m_pHolder = this;
        ball->ApplyShotToKeepers();
        ball->m_pPendingTarget = nullptr;
    }
    m_bHoldingBall = true;
    // The activity is passed as -1 because m_bBusy was already set above and m_Activity should
    // stay unchanged.
    StartOnMain(next, OrvoString(), -1);
    PlayGroupSound("Catch");
}

// Chooses a target by kind and hands it to "ThrowBall" as text; an unknown kind starts nothing.
// Kinds 2 and 5 fall back to the origin when there is no stage, or no ball or last toucher.
void CSpectator::StartThrow(int32_t kind) {
    OrvoVec3 target(0.0f, 0.0f, 0.0f);
    switch (kind) {
        case 1: {
            // The spread is in radians, from -1.00 to 0.99 around the home angle. A draw of 150
            // gives (150 - 100) * 0.01 = 0.5. The distance drawn next is a whole number from 1 to
            // 9.
            const float angle = m_Home.GetAngle() + float(Match_Random() % 200 - 100) * 0.01f;
            const float d = float(Match_Random() % 9 + 1);
            target = OrvoVec3(m_Position.x + d * std::sin(angle), m_Position.y,
                              m_Position.z + d * std::cos(angle));
            break;
        }
        case 2:
            if (const CStageData* stage = Stage()) target = stage->GetGoalPosition(m_Side);
            break;
        case 5: {
            const CBall* ball = Npc_Ball();
            if (ball != nullptr && ball->m_pLastToucher != nullptr) target = ball->m_pLastToucher->m_Position;
            break;
        }
        default:
            return;
    }
    StartOnMain("ThrowBall", OrvoStringConverter::ToString(target), -1);
}

void CSpectator::ReleaseBall(const OrvoVec3& target) {
    CBall* ball = Npc_Ball();
    if (ball != nullptr) {
        const float d = FlatDistance(target);
        // The world matrix must be read while the ball still hangs under the hand. After AddChild
        // it is written back as the matrix under the new parent, and its fourth row supplies
        // m_Position and the physics position, so all three agree before the kick.
        const OrvoMat4A16 at = ball->GetWorldMatrix();
        OrvoHierarchy* pitch =
            ball->m_pPitch != nullptr ? static_cast<OrvoHierarchy*>(ball->m_pPitch) : GetParent();
        if (pitch != nullptr) pitch->AddChild(ball);
        ball->SetMatrix(at);
        ball->m_Position = OrvoVec3(at[3].x, at[3].y, at[3].z);
        ball->SetPhysicsPosition(ball->m_Position);
        ball->m_pHolder = nullptr;
        ball->m_bOutOfPlay = false;
        // The kick grows with the flat distance: a target 5 units away gives 20. The holder and
        // out-of-play marks are cleared first, so the ball is free again when it is kicked.
        ball->SetKick(4.0f * d, 0.0f, 0);
        ball->KickToward(target);
    }
    PlayGroupSound("Throw");
}

bool CSpectator::ChaseTarget(CActor* player, int32_t itemId) {
    // Activities 1, 8 and 9 are moving, biting and waiting; a spectator in one of them refuses the
    // chase and keeps its current target and home.
    if (player == nullptr || m_Activity == 1 || m_Activity == 8 || m_Activity == 9) return false;
    ChooseMoveTarget();
    m_pChaseTarget = player;
    StartOnMain("Run", OrvoStringConverter::ToString(itemId), -1);
    return true;
}

// Refuses kinds outside 0 to 5. ActionKindFromName returns 6 for an unknown name, so such an entry
// from a file is dropped here.
bool CSpectator::AddActionEntry(const SpectatorActionEntry& entry) {
    if (entry.m_Kind < 0 || entry.m_Kind > 5) return false;
    m_Actions.push_back(entry);
    return true;
}

int32_t CSpectator::ActionKindFromName(const OrvoString& name) {
    static const char* const kNames[] = {"NOACTION", "MOVING", "EYECATCH", "CHEERING", "BOO", "BORING"};
    for (int32_t i = 0; i < 6; ++i)
        if (name.Cmp(kNames[i]) == 0) return i;
    return 6;
}

// Takes the first entry for the current game mode, then the first "VS" part for the side size,
// where a size of 0 accepts whichever comes first. Without a match m_DropItems stays unchanged.
// m_AutoDropType is set before the ratio table is looked up, so it holds even when that table has
// no such type.
void CSpectator::LoadItemDrop(const std::vector<CSpectatorDropSpec>& drops, int32_t sideSize) {
    const CActorWorld* world = World();
    const int32_t mode = world != nullptr ? world->GetGameType() : 0;
    const CSpectatorDropSpec* drop = nullptr;
    for (const CSpectatorDropSpec& d : drops) {
        if (d.m_GameMode == mode) {
            drop = &d;
            break;
        }
    }
    if (drop == nullptr) return;
    const CSpectatorVsSpec* used = nullptr;
    for (const CSpectatorVsSpec& vs : drop->m_Vs) {
        if (sideSize == 0 || vs.m_Id == sideSize) {
            used = &vs;
            break;
        }
    }
    if (used == nullptr) return;
    m_AutoDropType = used->m_AutoDropType;
    if (SYSTEMINFO == nullptr) return;
    const ItemDropRatioTable& table = SYSTEMINFO->m_ItemDropRatioTable;
    ItemDropRatioTable::const_iterator type = table.find(used->m_DropRatioType);
    if (type == table.end()) return;
    for (const auto& item : type->second) {
        if (item.second.Ratio <= 0 || (world != nullptr && world->IsItemExcluded(item.first))) continue;
        // The ratio becomes a number of copies, so an even draw from the list is a weighted one:
        // ratios 3 and 1 give four elements, three of them the first item. kDropWeightLimit caps
        // the copies per item.
        for (int32_t n = 0; n < item.second.Ratio && n < kDropWeightLimit; ++n)
            m_DropItems.push_back(item.first);
    }
}

void CSpectator::SaveState() {
    m_SavedHome = m_Home;
    m_pSavedChaseTarget = m_pChaseTarget;
    m_bSavedDropPending = m_bDropPending;
    m_fSavedWaistAngle = m_fWaistAngle;
    CNpcActor::SaveState();
}

void CSpectator::RestoreState() {
    m_Home = m_SavedHome;
    m_pChaseTarget = m_pSavedChaseTarget;
    m_bDropPending = m_bSavedDropPending;
    m_fWaistAngle = m_fSavedWaistAngle;
    CNpcActor::RestoreState();
}

uint64_t CSpectator::HashState(uint64_t hash) const {
    hash = CNpcActor::HashState(hash);
    hash = MatchHash_I32(hash, m_Activity);
    // The three flags share one integer, a bit each: busy and holding the ball without a pending
    // drop gives 1 + 2 = 3. Peers must mix the values in the same order to get equal hashes.
    hash = MatchHash_I32(hash, (m_bBusy ? 1 : 0) | (m_bHoldingBall ? 2 : 0) | (m_bDropPending ? 4 : 0));
    hash = MatchHash_Float(hash, m_fWaistAngle);
    hash = MatchHash_Float(hash, m_Home.m_Position.x);
    return MatchHash_Float(hash, m_Home.m_Position.z);
}

// ---- CCommonSpectator ----

CCommonSpectator::CCommonSpectator(const OrvoString& model, const OrvoString& name, const OrvoString& group,
                                   CSpectatorList* list, const CSpectatorArea& area, float defaultAngle,
                                   int32_t side, const OrvoString& defaultAnimation, float defaultActionTime)
    : CSpectator(model, name, group, list, area, defaultAngle, side, defaultAnimation, defaultActionTime,
                 false, -1) {
    // The position must be set before SnapToGround, which reads the node's x and z. A virtual call
    // in a constructor resolves to this class, so AttachOverlays runs the version below and finds
    // "DefaultAction" already added.
    Translate(DrawAreaPoint());
    RotateY(m_fDefaultAngle);
    SnapToGround();
    AddAction("DefaultAction");
    AttachOverlays();
}

// Type 0 is a flat rectangle at the height of m_Min, with x and z drawn separately; another type
// is the straight line from m_Min to m_Max, with a single draw. For a rectangle from (0, 0, 0) to
// (10, 0, 4), draws of 0.5 and 0.25 give (5, 0, 1).
OrvoVec3 CCommonSpectator::DrawAreaPoint() const {
    const OrvoVec3& lo = m_Area.m_Min;
    const OrvoVec3& hi = m_Area.m_Max;
    if (m_Area.m_Type == 0) {
        // The two draws are separate variables because the evaluation order of function arguments
        // is not fixed. Drawn inside the constructor call, x and z could swap between builds.
        const float u1 = Match_RandomUnit(), u2 = Match_RandomUnit();
        return OrvoVec3(lo.x + u1 * (hi.x - lo.x), lo.y, lo.z + u2 * (hi.z - lo.z));
    }
    const float u = Match_RandomUnit();
    return lo + (hi - lo) * u;
}

void CCommonSpectator::AttachOverlays() {
    if (GetActionCount() == 0) AddAction("DefaultAction");
    CActor::AttachOverlays();
}

// Looks for a point at least half the area's diagonal away from the present position, so that a
// move is worth seeing. An area of 6 by 8 has a diagonal of 10 and asks for 5. If all draws are
// too near, m_Home stays as it was.
void CCommonSpectator::ChooseMoveTarget() {
    const float half = (m_Area.m_Max - m_Area.m_Min).Length() / 2.0f;
    for (int32_t attempt = 0; attempt < kSpectatorDrawLimit; ++attempt) {
        const OrvoVec3 point = DrawAreaPoint();
        if ((m_Position - point).Length() < half) continue;
        m_Home.m_Position = point;
        m_Home.SetFloat(0, m_fDefaultAngle);
        return;
    }
}

// ---- CMapSpectator ----

CMapSpectator::CMapSpectator(const OrvoString& model, const OrvoString& name, const OrvoString& group,
                             CSpectatorList* list)
    : CSpectator(model, name, group, list,
                 CSpectatorArea{OrvoVec3(-100.0f, 0.0f, -100.0f), OrvoVec3(100.0f, 0.0f, 100.0f), 0}, 0.0f,
                 -1, OrvoString("noaction_P"), -1.0f, true, 1) {
    Rename(OrvoString("Spectator"));
    const int32_t count = Spectator_LocationCount();
    CSpectatorManager* manager = ManagerOf(list);
    if (count > 0) {
        int32_t r = Match_Random();
        // Draws again while the place is taken, up to the limit. After that the last draw is used
        // even if occupied, so an index can be in the manager's list twice. Without stage places
        // the spectator stays at its default home with m_LocationIndex -1.
        for (int32_t redraw = 0;
             manager != nullptr && manager->IsOccupied(r % count) && redraw < kSpectatorDrawLimit; ++redraw)
            r = Match_Random();
        const int32_t i = r % count;
        if (manager != nullptr) manager->Occupy(i);
        m_Home = *Spectator_Location(i);
        m_LocationIndex = i;
    }
    Translate(m_Home.m_Position);
    RotateY(m_Home.GetAngle());
    SnapToGround();
    AddAction("RotateWaist");
    AttachOverlays();
}

void CMapSpectator::ResetForKickOff() {
    // The transform is cleared first because Translate and RotateY below build on the present one.
    // The state fields must also be reset before CatchBall, which sets m_bBusy and m_bHoldingBall
    // again for the dog at half time.
    Identity();
    m_pChaseTarget = nullptr;
    m_bHoldingBall = false;
    m_Activity = 0;
    m_bBusy = false;
    const CActorWorld* world = World();
    const bool halfTime = world != nullptr && world->GetMatchPhase() == ACTOR_PHASE_HALF_TIME;
    if (IsDog() && halfTime) {
        m_strClipName = "dog_playball";
        CatchBall();
        // The world needs no null check here, since halfTime can be true only with a world.
        if (const CStageData* stage = world->GetStageData()) Translate(stage->m_BallStart);
    } else {
        if (!IsDog()) m_fWaistAngle = 0.0f;
        m_strClipName = IsDog() ? "dog_sitting" : "noaction_P";
        // A running slot 0 is asked to change over to "RotateWaist"; an empty one gets it added,
        // because StartOnMain does nothing to an empty slot.
        if (GetAction(0) != nullptr)
            StartOnMain("RotateWaist", OrvoString(), -1);
        else
            AddAction("RotateWaist");
        Translate(m_Home.m_Position);
        RotateY(m_Home.GetAngle());
    }
    RemoveAllAnimations();
    // The clip name is passed from a local copy, so the pointer does not depend on m_strClipName
    // while StartClip runs.
    const OrvoString clip = m_strClipName;
    StartClip(clip.c_str(), true, 1.0f);
    CActor::ResetForKickOff();
}

void CMapSpectator::AttachOverlays() {
    if (GetActionCount() == 0) AddAction("RotateWaist");
    CActor::AttachOverlays();
}

void CMapSpectator::PickRandomAction() {
    if (!IsDog()) CSpectator::PickRandomAction();
}

// Looks for a free stage place at least 5 units away. The spectator's own place is in the occupied
// list, so it is skipped as well. When the draws run out, home, index and occupancy all stay
// unchanged.
void CMapSpectator::ChooseMoveTarget() {
    const int32_t count = Spectator_LocationCount();
    CSpectatorManager* manager = ManagerOf(m_pList);
    for (int32_t attempt = 0; count > 0 && attempt < kSpectatorDrawLimit; ++attempt) {
        const int32_t i = Match_Random() % count;
        if (manager != nullptr && manager->IsOccupied(i)) continue;
        const CMapLocation* location = Spectator_Location(i);
        if ((location->m_Position - m_Position).Length() < 5.0f) continue;
        m_Home = *location;
        if (manager != nullptr) {
            // The new place is taken and the old one given back before m_LocationIndex is
            // overwritten, since Release needs the old index. An old index of -1 is not in the
            // list and releases nothing.
            manager->Occupy(i);
            manager->Release(m_LocationIndex);
        }
        m_LocationIndex = i;
        return;
    }
}

void CMapSpectator::SaveState() {
    m_SavedLocationIndex = m_LocationIndex;
    CSpectator::SaveState();
}

void CMapSpectator::RestoreState() {
    m_LocationIndex = m_SavedLocationIndex;
    CSpectator::RestoreState();
}

// ---- The lists ----

void CSpectatorList::PickRandomActions() {
    // Elements of another class, or null ones, fail the cast and are passed over.
    for (int32_t i = 0; i < GetCount(); ++i)
        if (CSpectator* spectator = dynamic_cast<CSpectator*>(Get(i))) spectator->PickRandomAction();
}

// The whole file is read into specs before the first spectator is made, so a refused file adds
// nothing to the list.
bool CCommonSpectatorList::Load(const char* path) {
    std::vector<CSpectatorSpec> specs;
    std::string error;
    if (!SpectatorConfig_Read(path, true, specs, error)) return false;
    for (const CSpectatorSpec& spec : specs) {
        // This draw comes before those in the spectator's constructor, so moving it would change
        // the random sequence for side and position. The configured angle is in degrees and is
        // converted below: 90 becomes about 1.571.
        const int32_t side = Match_Random() % 2;
        const CSpectatorArea area{spec.m_AreaMin, spec.m_AreaMax, spec.m_AreaType};
        const OrvoString animation =
            spec.m_strDefaultAnimation.IsEmpty() ? OrvoString("noaction_P") : spec.m_strDefaultAnimation;
        CCommonSpectator* spectator = new CCommonSpectator(
            spec.m_strResource, spec.m_strName, spec.m_strGroup, this, area, spec.m_fDefaultAngle * kDegToRad,
            side, animation, spec.m_fDefaultActionTime);
        for (const CSpectatorActionSpec& action : spec.m_Actions) {
            SpectatorActionEntry entry;
            entry.m_Kind = CSpectator::ActionKindFromName(action.m_strName);
            entry.m_Group = action.m_Group;
            entry.m_Animations = action.m_Animations;
            spectator->AddActionEntry(entry);
        }
        Add(spectator);
    }
    return true;
}

CSpectatorManager::CSpectatorManager() : CSpectatorList(OrvoString("SpectatorRoot")) {
    // The newest manager replaces an earlier one as current.
    g_pCurrentManager = this;
}

CSpectatorManager::~CSpectatorManager() {
    // Cleared only if this manager is still the current one, so destroying an older manager after
    // a newer one was made leaves the newer one in place.
    if (g_pCurrentManager == this) g_pCurrentManager = nullptr;
}

CSpectatorManager* CSpectatorManager::Current() {
    return g_pCurrentManager;
}

bool CSpectatorManager::Load(const char* path) {
    std::vector<CSpectatorSpec> specs;
    std::string error;
    if (!SpectatorConfig_Read(path, false, specs, error)) return false;
    for (const CSpectatorSpec& spec : specs) {
        CMapSpectator* spectator =
            new CMapSpectator(spec.m_strResource, spec.m_strName, spec.m_strGroup, this);
        for (const CSpectatorActionSpec& action : spec.m_Actions) {
            SpectatorActionEntry entry;
            entry.m_Kind = CSpectator::ActionKindFromName(action.m_strName);
            entry.m_Group = 1;
            entry.m_Animations = action.m_Animations;
            // The ratio is stored as repeated entries, which PickRandomAction draws from evenly. A
            // ratio of 0 adds none, and an unknown action name ends the loop at its first refusal.
            for (int32_t n = 0; n < action.m_Ratio; ++n)
                if (!spectator->AddActionEntry(entry)) break;
        }
        // Uses the side size as it stands now, so SetSideSize has to be called before Load; a
        // later call does not change drops already filled in.
        spectator->LoadItemDrop(spec.m_Drops, m_SideSize);
        Add(spectator);
    }
    return true;
}

bool CSpectatorManager::IsOccupied(int32_t index) const {
    for (int32_t occupied : m_Occupied)
        if (occupied == index) return true;
    return false;
}

// Removes one occurrence, so a place that was occupied twice stays occupied until its second
// release. The loop must end after erase, which invalidates the iterator. An index that is not
// listed is ignored.
void CSpectatorManager::Release(int32_t index) {
    for (std::vector<int32_t>::iterator it = m_Occupied.begin(); it != m_Occupied.end(); ++it) {
        if (*it != index) continue;
        m_Occupied.erase(it);
        return;
    }
}
