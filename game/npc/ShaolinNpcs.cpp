/*
 * Runs the Shaolin map's characters: the constructors read each one's configuration and place it,
 * and the actions below move it, one entry and one step function per row of kShaolinActions. An
 * action chooses its successor by name through Next and hands on data as parameter text or, for
 * the chief monk, as an actor. What must outlast an action, such as a path index, goal or current
 * point, sits in the NPC; timers, remaining turns and flags sit in the action. The steps look the
 * ball up afresh and test for null before they use it, and the clip timer in the actor marks which
 * moments of a clip have passed. Some of the walking and ball-holding code is shared with other
 * NPC kinds.
 */
#include "npc/ShaolinNpcs.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActorWorld.h"
#include "actor/ItemActors.h"
#include "kernel/print.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "match/StageData.h"
#include "npc/NpcFactories.h"
#include "npc/Spectators.h"
#include "system/GameEffectNode.h"

namespace {

// The angle about the y axis with 0 along +z: the direction (1, 0, 0) gives a quarter turn, pi /
// 2. Headings are compared with it throughout, so x has to stay the first argument.
float Heading(const OrvoVec3& direction) {
    return std::atan2(direction.x, direction.z);
}

CNpcConfig ReadConfig(CMapNpc& npc, const CMapNpcDesc& desc, const char* root) {
    return HanRiver_ReadConfig(npc, desc, root);
}

}  // namespace

// ---- The chief monk ----

namespace {
// The temple gate: the stage object and its clip share the name.
const char kGateName[] = "bg03_shaolinsi_door";
}  // namespace

CChiefMonk::CChiefMonk(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    m_bHitArmed = false;
    m_pTarget = nullptr;
    Start();
    // Saved after Start, as the place to which Appear and OnBallEvent put him back.
    m_InitialMatrix = GetMatrix();
    Disappear(true);
    AddChild(new CGameEffectNode(OrvoString("eff_cloud"), false));
    const CActorWorld* world = World();
    if (OrvoNode* gate = world != nullptr ? world->FindStageObject(OrvoString(kGateName)) : nullptr)
        m_pGateAnimation = gate->CreateAnimation(OrvoString(kGateName));
}

// Gives the door's turn in degrees from 0 to 180, without its side, or -1 when there is no world
// or no door. A z row of (1, 0, 0) gives 90, and so does (-1, 0, 0).
float ChiefMonk_GateTurn() {
    const CActorWorld* world = ActorWorld();
    OrvoNode* door = world != nullptr ? world->FindStageObject(OrvoString(kGateName)) : nullptr;
    if (door == nullptr) return -1.0f;
    const OrvoMat4A16 m = door->GetMatrix();
    return std::fabs(std::atan2(m[2].x, m[2].z)) * 180.0f / 3.14159265f;
}

// Opening plays the door's clip from its start; closing plays it backwards from where the door
// stands (from the start it would stop at once, and the open door would jump shut).
void CChiefMonk::MoveGate(float speed) {
    if (m_pGateAnimation == nullptr) return;
    const float from = speed < 0.0f ? m_pGateAnimation->GetTime() : 0.0f;
    m_pGateAnimation->Loop(false).Speed(speed).Play(from);
}

// The position and angle passed in are ignored: he comes out at his own saved place. The item id
// is kept for AttachEntry, which uses it as the id of the effect on the target.
void CChiefMonk::Appear(const OrvoVec3&, float, CActor* target, int32_t itemId) {
    m_pTarget = target;
    m_ItemId = itemId;
    SetMatrix(m_InitialMatrix);
    MoveGate(1.0f);
    if (CNpcAction* fly = dynamic_cast<CNpcAction*>(AddAction("ChiefMonkFly"))) fly->m_pVictim = target;
    Show();
    MatchSound_Play3D("ACA_OpenGate",
                      OrvoVec3(m_InitialMatrix[3].x, m_InitialMatrix[3].y, m_InitialMatrix[3].z));
}

void CChiefMonk::OnBallEvent(int32_t value) {
    const CBall* ball = Npc_Ball();
    // He leaves only when the event value is 1 and the last to touch the ball is the actor he is
    // after. The later steps clear that target, so a second event of this kind finds none and does
    // nothing.
    if (value != 1 || m_pTarget == nullptr || ball == nullptr || ball->m_pLastToucher != m_pTarget) return;
    MoveGate(-1.0f);
    ResetActions();
    m_pTarget = nullptr;
    SetMatrix(m_InitialMatrix);
    // The training monk disarms himself when the ball hits him in TrainStandStep; the chief monk's
    // departure arms him again.
    if (m_pManager != nullptr) {
        if (CNpcActor* trainee = dynamic_cast<CNpcActor*>(m_pManager->Find("TraningMonk")))
            trainee->m_bHitArmed = true;
    }
    MatchSound_Play3D("ACA_CloseGate",
                      OrvoVec3(m_InitialMatrix[3].x, m_InitialMatrix[3].y, m_InitialMatrix[3].z));
    EnableRender(false);
}

// ---- The defence monk ----

CDefenceMonk::CDefenceMonk(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    const CNpcConfig config = ReadConfig(*this, desc, "DefenceMonk");
    if (!config.m_strName.IsEmpty()) Rename(config.m_strName);
    const int32_t count = int32_t(config.m_Points.size());
    m_Path.resize(size_t(count));
    for (const CNpcRoutePoint& point : config.m_Points) {
        // Points are stored by their own index, not in the order of the file, and an index outside
        // 0 to count - 1 is skipped. Of two points with the same index the later one stays, and an
        // index nobody names keeps a default location.
        if (point.m_Index < 0 || point.m_Index >= count) continue;
        CMapLocation& place = m_Path[size_t(point.m_Index)];
        place.m_Position = point.m_Position;
        place.SetFloat(0, Heading(point.m_Direction));
    }
    if (!m_Path.empty()) m_Goal = m_Path[0];
    m_Materials = config.m_Materials;
    m_bHitArmed = true;
    PlaceAt(m_Goal, true);
    Start();
}

// Moves the index one step in the current direction and makes that point the goal. Past either end
// it returns -1, pulls the index back to the end and leaves the goal as it was. With three points,
// from 0 and direction 1, the calls give 1, 2, -1; then with direction -1 they give 1, 0, -1. An
// empty path gives -1 for any nonzero direction.
int32_t CDefenceMonk::NextPathPoint() {
    const int32_t count = int32_t(m_Path.size());
    m_PathIndex += m_Direction;
    if (m_PathIndex >= 0 && m_PathIndex < count) {
        m_Goal = m_Path[size_t(m_PathIndex)];
        return m_PathIndex;
    }
    m_PathIndex = m_PathIndex < 0 ? 0 : (count > 0 ? count - 1 : 0);
    return -1;
}

bool CDefenceMonk::IsBallOnDefenceMaterial() const {
    for (const OrvoString& material : m_Materials)
        if (m_strBallSurface.Cmp(material.c_str()) == 0) return true;
    return false;
}

// ---- The sleeping monk ----

CSleepMonk::CSleepMonk(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    CMapLocation own = ConfiguredSpot(ReadConfig(*this, desc, "SleepMonk"));
    own.SetInt(1, -1);
    const CActorWorld* world = World();
    if (CStageData* stage = world != nullptr ? world->GetStageData() : nullptr) {
        // His bed gets an index among the stage's spectator locations and is marked occupied at
        // once, so PickNextLocation does not give it to another walker while he lies there.
        m_LocationIndex = stage->m_SpectatorLocations.Append(own);
        if (CSpectatorManager* spectators = CSpectatorManager::Current()) spectators->Occupy(m_LocationIndex);
    }
    m_Goal = own;
    PlaceAt(own, true);
    Start();
}

CSleepMonk::~CSleepMonk() {
    // CNpcStage deletes the spectator lists before the map NPCs, so at the end of a stage the
    // manager can be gone already. It is looked up here again and not kept from the constructor.
    if (CSpectatorManager* spectators = CSpectatorManager::Current()) spectators->Release(m_LocationIndex);
}

int CSleepMonk::Update(float time, bool originOnly, bool descend) {
    StepInPlay(time);
    const CBall* ball = Npc_Ball();
    const CActorWorld* world = World();
    OrvoString reaction;
    if (world != nullptr && world->IsInPlay() && ball != nullptr && ball->m_pHolder == nullptr &&
        Npc_FindReaction("SleepMonk", m_strBallSurface, reaction)) {
        CAction* main = GetAction(0);
        // Compared by name so that a ball lying on the material does not start the reaction anew
        // each frame.
        if (main != nullptr && reaction.Cmp(main->GetName()) != 0) {
            const OrvoString previous(main->GetName());
            // The interrupted action's name travels as the parameter, and KongfuStep returns to
            // it. If he was in "SleepMonkSleep" and the table names "SleepMonkKongfu", he goes
            // back to "SleepMonkSleep" when the 60 seconds are over.
            if (CAction* next = main->ActionQuitNext(reaction.c_str())) next->SetParameter(previous);
        }
    }
    return CMapNpc::Update(time, originOnly, descend);
}

// Draws random locations until one is free and at least 5 units away, then claims it and returns
// the signed turn from the present heading towards it. When the draws run out, or there are no
// locations, the old goal and index stay and the turn is towards that old goal.
float CLocationWalker::PickNextLocation(CMapNpc& self) {
    CSpectatorManager* spectators = CSpectatorManager::Current();
    const int32_t count = Spectator_LocationCount();
    for (int32_t attempt = 0; count > 0 && attempt < kNpcDrawLimit; ++attempt) {
        const int32_t i = Match_Random() % count;
        if (spectators != nullptr && spectators->IsOccupied(i)) continue;
        const CMapLocation* place = Spectator_Location(i);
        if ((place->m_Position - self.m_Position).Length() < 5.0f) continue;
        m_Goal = *place;
        if (spectators != nullptr) {
            // The new place is claimed before the old one is given up, and m_LocationIndex changes
            // last because Release still needs the old index.
            spectators->Occupy(i);
            spectators->Release(m_LocationIndex);
        }
        m_LocationIndex = i;
        break;
    }
    const OrvoVec3& goal = m_Goal.m_Position;
    // Facing pi / 2 with the goal straight along +z, the bearing is 0 and the turn is -pi / 2.
    return Npc_Wrap(std::atan2(goal.x - self.m_Position.x, goal.z - self.m_Position.z) - self.m_fHeading);
}

void CLocationWalker::WalkBallContact(CMapNpc& self) {
    CBall* ball = Npc_Ball();
    if (ball == nullptr) return;
    // A ball 0.7 or farther away arms him again. Within that reach, a free moving ball gets him as
    // a collider, and he is disarmed only after DropItemBox has run.
    if (!(self.FlatDistance(ball->m_Position) < 0.7f)) {
        self.m_bHitArmed = true;
        return;
    }
    if (ball->m_pHolder != nullptr || ball->m_Velocity.Length() < 0.005f) return;
    ball->AddCollider(&self);
    self.DropItemBox();
    self.m_bHitArmed = false;
}

// ---- The training monk ----

CTraningMonk::CTraningMonk(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    LinkOrigin(OrvoString("Origin"), OrvoString("XYZ"));
    const CNpcConfig config = ReadConfig(*this, desc, "TraningMonk");
    for (const CNpcRoutePoint& point : config.m_Points) {
        CTrainPoint train;
        train.m_strName = point.m_strName;
        train.m_Position = point.m_Position;
        train.m_fHeading = Heading(point.m_Direction);
        train.m_Neighbours = point.m_Neighbours;
        // Keyed by name, because neighbours are listed by name. A repeated name replaces the
        // earlier point.
        m_Points[point.m_strName] = train;
    }
    if (!m_Points.empty()) {
        std::map<OrvoString, CTrainPoint>::const_iterator it = m_Points.begin();
        std::advance(it, Match_Random() % int32_t(m_Points.size()));
        m_Current = it->second;
    }
    Translate(m_Current.m_Position);
    RotateY(m_Current.m_fHeading);
    Start();
}

int CTraningMonk::Update(float time, bool originOnly, bool descend) {
    const CActorWorld* world = World();
    if (world != nullptr && world->IsInPlay()) {
        m_bGrounded = false;
        UpdatePositionFromNode();
        UpdateActions(time);
        // Cleared a second time because the actions may have set it, and CMapNpc::Update below
        // must not see that value.
        m_bGrounded = false;
    }
    return CMapNpc::Update(time, originOnly, descend);
}

// Makes a random neighbour the current point and returns the turn towards it. The current point
// thus changes before the jump begins: until he lands it is the destination, and JumpQuit puts him
// exactly there. Without neighbours the point stays the same.
float CTraningMonk::PickNextPoint() {
    const size_t n = m_Current.m_Neighbours.size();
    if (n > 0) {
        const OrvoString name = m_Current.m_Neighbours[size_t(Match_Random()) % n];
        std::map<OrvoString, CTrainPoint>::const_iterator found = m_Points.find(name);
        m_Current = found != m_Points.end() ? found->second : CTrainPoint();
    }
    return Npc_Wrap(std::atan2(m_Current.m_Position.x - m_Position.x, m_Current.m_Position.z - m_Position.z) -
                    m_fHeading);
}

// ---- The gang ----

CShaolinGang::CShaolinGang(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    EnableRender(false);
    const CNpcConfig config = ReadConfig(*this, desc, "ShaolinGang");
    Translate(config.m_Position);
    Start();
    m_Reaction = 0;
}

int CShaolinGang::Update(float time, bool originOnly, bool descend) {
    const CActorWorld* world = World();
    if (world != nullptr && world->IsInPlay()) {
        UpdatePositionFromNode();
        const CBall* ball = Npc_Ball();
        // The reaction state lets one visit of the ball cause one reaction. At 0 a known material
        // adds the action, whose entry sets 2 and stops the lookup; its end sets 1, which blocks a
        // new start while the ball stays there. A free ball on a material without a reaction
        // brings back 0.
        if (m_Reaction != 2 && ball != nullptr && ball->m_pHolder == nullptr) {
            OrvoString reaction;
            if (!Npc_FindReaction("ShaolinGang", m_strBallSurface, reaction))
                m_Reaction = 0;
            else if (m_Reaction == 0)
                AddAction(reaction.c_str());
        }
        UpdateActions(time);
    }
    return CMapNpc::Update(time, originOnly, descend);
}

void CShaolinGang::KickBallToCentre() {
    CBall* ball = Npc_Ball();
    if (ball == nullptr) return;
    ball->Stop();
    ball->SetKick(100.0f, 0.0f, 2);
    ball->KickToward(OrvoVec3(0.0f, 0.0f, 0.0f));
}

// Sends one random item box out from the gang in a random direction. The conditions are tested
// before anything is drawn, so a refused drop uses up no random numbers.
void CShaolinGang::DropItemBox() {
    const CActorWorld* world = World();
    if (world == nullptr || world->GetGameType() == GAMETYPE_NO_ITEMS || !m_bHittable || !m_bHitArmed ||
        m_DropItems.empty())
        return;
    MatchSound_Play3D("ITM_ItemBoxPop", m_Position);
    // The draws give a whole degree from 0 to 359, a sideways speed of 0.05 or 0.06, and a rise of
    // 0.14, 0.16 or 0.18. Together with the item they take four numbers from the match's random
    // sequence, in this order, so swapping lines changes the outcome for the same sequence.
    const float a = float(Match_Random() % 360) * OrvoMath::PI / 180.0f;
    const float s = float(Match_Random() % 2 + 5) * 0.01f;
    const float vy = float(Match_Random() % 3 + 7) * 0.02f;
    const int32_t item = m_DropItems[size_t(Match_Random()) % m_DropItems.size()];
    LaunchItemBox(item, OrvoVec3(std::sin(a) * s, vy, std::cos(a) * s));
}

// ---- The actions ----

namespace {

CBall* Ball() {
    return Npc_Ball();
}

// Asks for a free ball that is moving and near on the ground plane; height does not count. A true
// result also tells the caller that Ball() is not null.
bool FreeMovingNear(const CMapNpc& npc, float reach) {
    const CBall* ball = Ball();
    return ball != nullptr && ball->m_pHolder == nullptr && ball->m_Velocity.Length() > 0.005f &&
           npc.FlatDistance(ball->m_Position) < reach;
}

// Measures in all three dimensions and accepts a ball at rest, unlike FreeMovingNear. Here too,
// true means that there is a ball.
bool FreeWithin3(const CMapNpc& npc, float reach) {
    const CBall* ball = Ball();
    return ball != nullptr && ball->m_pHolder == nullptr &&
           (ball->m_Position - npc.m_Position).Length() < reach;
}

// A point ahead of the NPC, not a direction: KickToward takes a place to aim at. The z row of the
// matrix is the way he faces.
OrvoVec3 Forward(CMapNpc& npc) {
    const OrvoMat4A16& m = npc.GetMatrix();
    return npc.m_Position + OrvoVec3(m[2].x, m[2].y, m[2].z);
}

// One step of a turn by sixths of pi; the remaining angle is kept in the action's float.
void TurnBySixths(CNpcAction& a, CMapNpc& npc) {
    // At most 30 degrees a step, whatever the frame time. A turn of 1.2 goes as 0.524, 0.524 and
    // 0.153; the last step takes all that remains, so the value ends at 0 and the callers' test
    // against 0.01 succeeds.
    const float step = std::fabs(a.m_fValue) < OrvoMath::PI / 6.0f
                           ? a.m_fValue
                           : (a.m_fValue < 0.0f ? -OrvoMath::PI / 6.0f : OrvoMath::PI / 6.0f);
    npc.RotateY(step);
    a.m_fValue -= step;
}

// One step of a turn at 4.2 radians a second; true when done.
bool TurnAt(CNpcAction& a, CMapNpc& npc, float dt) {
    // With dt at 1/30 the limit is 0.14: a turn of 0.3 takes 0.14 twice, and the third step covers
    // the remaining 0.02 and returns true.
    const float limit = 4.2f * dt;
    if (std::fabs(a.m_fValue) < limit) {
        npc.RotateY(a.m_fValue);
        a.m_fValue = 0.0f;
        return true;
    }
    const float step = a.m_fValue < 0.0f ? -limit : limit;
    npc.RotateY(step);
    a.m_fValue -= step;
    return false;
}

void TakeBall(CMapNpc& npc) {
    CBall* ball = Ball();
    if (ball == nullptr) return;
    ball->Stop();
    // The ball's own matrix is cleared before it is hung on the hand, so it sits at the hand's
    // origin and not at its old pitch coordinates relative to the hand. Without a node named
    // "ball" it hangs on the NPC himself.
    ball->Identity();
    OrvoHierarchy* hand = npc.GetSubHierarchy(OrvoString("ball"));
    (hand != nullptr ? hand : static_cast<OrvoHierarchy*>(&npc))->AddChild(ball);
    ball->m_bOutOfPlay = true;
    ball->m_pHolder = &npc;
    ball->m_Velocity = OrvoVec3(0.0f, 0.0f, 0.0f);
    npc.m_BallState = 1;
}

// The ball's holder decides, not m_BallState, so the holding actions notice when the ball has been
// taken away from them.
bool Holds(const CMapNpc& npc) {
    const CBall* ball = Ball();
    return ball != nullptr && ball->m_pHolder == &npc;
}

// The held ball goes back under the pitch at its place, free.
CBall* ReleaseBall(CMapNpc& npc) {
    CBall* ball = Ball();
    if (ball == nullptr) return nullptr;
    // Read while the ball still hangs on the hand; once it has a new parent, the world matrix
    // would no longer give the place of release.
    const OrvoMat4A16 at = ball->GetWorldMatrix();
    OrvoHierarchy* pitch =
        ball->m_pPitch != nullptr ? static_cast<OrvoHierarchy*>(ball->m_pPitch) : npc.GetParent();
    if (pitch != nullptr) pitch->AddChild(ball);
    ball->ClearHolder();
    ball->m_bOutOfPlay = false;
    // The old world matrix becomes the matrix under the pitch, which keeps the place as long as
    // the pitch has no transform of its own. The position and the physics body are then set from
    // the same matrix, so that all three agree.
    ball->SetMatrix(at);
    ball->m_Position = OrvoVec3(at[3].x, at[3].y, at[3].z);
    ball->SetPhysicsPosition(ball->m_Position);
    npc.m_BallState = 0;
    return ball;
}

// An effect at a point under a parent; one the caller keeps stays until deleted.
CGameEffectNode* PlaceEffect(OrvoNode* parent, const char* name, const OrvoVec3& at, bool removeWhenEnded) {
    if (parent == nullptr) return nullptr;
    CGameEffectNode* effect = new CGameEffectNode(OrvoString(name), removeWhenEnded);
    effect->Translate(at);
    parent->AddChild(effect);
    return effect;
}

// Quits to the named action, which takes the actor along.
void NextWithActor(CNpcAction& a, const char* name, CActor* actor) {
    // An action that is not a CNpcAction, or none at all, gives null here and the actor is not
    // handed on.
    if (CNpcAction* next = dynamic_cast<CNpcAction*>(a.ActionQuitNext(name))) next->m_pVictim = actor;
}

// Chief monk.
void FlyEntry(CNpcAction& a) {
    a.Play("sl_qianjin", true);
    // OnBallEvent tests m_pTarget, so it has to follow each change of the actor being chased.
    if (CChiefMonk* monk = a.Npc<CChiefMonk>()) monk->m_pTarget = a.m_pVictim;
}
void FlyStep(CNpcAction& a, float) {
    CChiefMonk* monk = a.Npc<CChiefMonk>();
    if (monk == nullptr || a.m_pVictim == nullptr) return;
    const OrvoVec3 v = a.m_pVictim->m_Position - monk->m_Position;
    if (v.Length() < 1.0f) {
        NextWithActor(a, "ChiefMonkAttach", a.m_pVictim);
        return;
    }
    float d = Npc_Wrap(std::atan2(v.x, v.z) - monk->m_fHeading);
    // The turn is limited to 15 degrees a step, so he curves towards the target: 90 degrees off
    // takes six steps if the bearing does not change. This step only turns him and does not move
    // him forward.
    if (std::fabs(d) > OrvoMath::PI / 12.0f) d = d < 0.0f ? -OrvoMath::PI / 12.0f : OrvoMath::PI / 12.0f;
    monk->RotateY(d);
}
void AttachEntry(CNpcAction& a) {
    CChiefMonk* monk = a.Npc<CChiefMonk>();
    if (monk == nullptr) return;
    MatchSound_Play3D("SPT_OldMonk", monk->m_Position);
    a.Play("sl_jiangchan", true);
    // The id is copied into the action so that AttachTeardown removes the very effect added here,
    // even if a later Appear has changed the monk's item id.
    a.m_Counter = monk->m_ItemId;
    if (a.m_pVictim == nullptr) return;
    CTimedEffect bind;
    bind.m_Id = a.m_Counter;
    bind.m_Frames = -1;
    bind.m_Modifiers[0] = {6, 1.0f};
    bind.m_Modifiers[1] = {4, 1.0f};
    a.m_pVictim->AddTimedEffect(bind);
}
void AttachStep(CNpcAction& a, float) {
    CChiefMonk* monk = a.Npc<CChiefMonk>();
    CActor* target = a.m_pVictim;
    if (monk == nullptr || target == nullptr) return;
    // His place is rebuilt from the target each step. The shift of -1 comes after the turn, so it
    // goes along the target's facing and he ends up one unit behind him.
    monk->Identity();
    monk->Translate(target->m_Position);
    monk->RotateY(target->m_fHeading);
    monk->TranslateZ(-1.0f);
    const CBall* ball = Ball();
    // He changes over when a moving ball comes within one unit of him and someone other than the
    // target touched it last; that toucher becomes the next one to chase.
    if (ball != nullptr && ball->m_Velocity.Length() > 0.01f &&
        (ball->m_Position - monk->m_Position).Length() < 1.0f && ball->m_pLastToucher != nullptr &&
        ball->m_pLastToucher != target)
        NextWithActor(a, "ChiefMonkFly", ball->m_pLastToucher);
}
// Tied to the deletion of the action and not to its quitting, so the effect comes off the target
// even when the action is dropped without a quit.
void AttachTeardown(CNpcAction& a) {
    if (a.m_pVictim != nullptr) a.m_pVictim->RemoveTimedEffectById(a.m_Counter, nullptr);
    if (CActor* monk = a.GetActor()) monk->RemoveTimedEffectById(a.m_Counter, nullptr);
}

// Defence monk.
void DefStandEntry(CNpcAction& a) {
    a.Play("noaction_P", true);
    // The direction is 1 on the way to the defended end, -1 on the way home and 0 at the post.
    if (CDefenceMonk* monk = a.Npc<CDefenceMonk>()) monk->m_Direction = 0;
}
void DefStandStep(CNpcAction& a, float) {
    CDefenceMonk* monk = a.Npc<CDefenceMonk>();
    if (monk == nullptr) return;
    if (monk->IsBallOnDefenceMaterial()) {
        monk->m_Direction = 1;
        a.Next("DefenceMonkRotate");
    } else if (FreeMovingNear(*monk, 0.7f)) {
        // An even number lets the ball bounce off him, an odd one makes him catch it. Ball() is
        // not null here because FreeMovingNear has just tested it.
        if (Match_Random() % 2 == 0) {
            Ball()->AddCollider(monk);
        } else {
            a.Next("DefenceMonkHoldBall");
        }
    }
}
void DefRotateEntry(CNpcAction& a) {
    CDefenceMonk* monk = a.Npc<CDefenceMonk>();
    if (monk == nullptr) return;
    ORVO_Print("CDefenceMonk_Rotate\n");
    // A counter of 1 means the path has ended: he then turns to the facing stored with the last
    // point. Otherwise the turn is towards the next point, and running follows.
    a.m_Counter = monk->NextPathPoint() == -1 ? 1 : 0;
    a.PlayAnimation("noaction_P", true, 1.0f);
    const OrvoVec3& goal = monk->m_Goal.m_Position;
    const float wanted = a.m_Counter != 0
                             ? monk->m_Goal.GetAngle()
                             : std::atan2(goal.x - monk->m_Position.x, goal.z - monk->m_Position.z);
    a.m_fValue = Npc_Wrap(wanted - monk->m_fHeading);
}
void DefRotateStep(CNpcAction& a, float) {
    CDefenceMonk* monk = a.Npc<CDefenceMonk>();
    if (monk == nullptr) return;
    TurnBySixths(a, *monk);
    if (!(std::fabs(a.m_fValue) < 0.01f)) return;
    if (a.m_Counter == 0) {
        a.Next("DefenceMonkRunning");
        return;
    }
    // At the far end he defends for 60 seconds, at the near end he stands. The direction is read
    // here and cleared only afterwards; DefDefenceStep sets it to -1 for the way back.
    if (monk->m_Direction == 1)
        a.Next("DefenceMonkDefence", OrvoString("60"));
    else if (monk->m_Direction == -1)
        a.Next("DefenceMonkStand");
    monk->m_Direction = 0;
}
void DefRunEntry(CNpcAction& a) {
    CDefenceMonk* monk = a.Npc<CDefenceMonk>();
    if (monk == nullptr) return;
    ORVO_Print("CDefenceMonk_Running\n");
    // Without a direction there is no leg to run, so he goes back to standing.
    if (monk->m_Direction == 0) {
        a.Next("DefenceMonkStand");
        return;
    }
    a.Play("fastwalking_P", true);
    a.m_Point = monk->m_Goal.m_Position;
}
void DefRunStep(CNpcAction& a, float) {
    CDefenceMonk* monk = a.Npc<CDefenceMonk>();
    if (monk == nullptr) return;
    // A ball on the material calls him back while he is going home. The index already names the
    // point he was running to, so on his way to point 1 the new direction makes point 2 the next
    // goal.
    if (monk->IsBallOnDefenceMaterial() && monk->m_Direction != 1) {
        monk->m_Direction = 1;
        ORVO_Print("Running->Rotate 0 \n");
        a.Next("DefenceMonkRotate");
    } else if (monk->FlatDistance(a.m_Point) < 0.5f) {
        ORVO_Print("Running->Rotate 1 \n");
        a.Next("DefenceMonkRotate");
    }
}
void DefDefenceEntry(CNpcAction& a) {
    ORVO_Print("CDefenceMonk_Defence\n");
    // The remaining seconds arrive as text: "60" from DefRotateStep, or what DefKickStep has left
    // over after a kick.
    a.m_fValue = OrvoStringConverter::ToFloat(a.GetParameter());
    a.Play("noaction_P", true);
}
void DefDefenceStep(CNpcAction& a, float dt) {
    CDefenceMonk* monk = a.Npc<CDefenceMonk>();
    if (monk == nullptr) return;
    a.m_fValue -= dt;
    if (a.m_fValue <= 0.0f) {
        monk->m_Direction = -1;
        // Forgotten on leaving, or DefRunStep would still find the defence material in it and turn
        // him round on his way home.
        monk->m_strBallSurface = OrvoString();
        a.Next("DefenceMonkRotate");
    } else if (FreeWithin3(*monk, 1.0f)) {
        CBall* ball = Ball();
        ball->Stop();
        ball->KickToward(Forward(*monk));
        const float angle = Match_RandomUnit() - 0.5f;
        // The power is 40 to 99 in whole steps.
        const float power = float(Match_Random() % 60 + 40);
        ball->SetKick(power, angle, 0);
        ball->Launch();
        a.Next("DefenceMonkKick", OrvoStringConverter::ToString(a.m_fValue));
    }
}
void DefKickEntry(CNpcAction& a) {
    ORVO_Print("CDefenceMonk_Defence\n");
    a.m_fValue = OrvoStringConverter::ToFloat(a.GetParameter());
    a.Play("sl_xuanfentui", false);
    if (CActor* monk = a.GetActor()) monk->AddChild(new CGameEffectNode(OrvoString("eff_tornado_leg"), true));
}
void DefKickStep(CNpcAction& a, float dt) {
    // The defence time keeps running during the kick: if it starts with 42.5 seconds left and the
    // clip takes 1.2, the defence goes on with 41.3.
    a.m_fValue -= dt;
    if (a.ClipStopped()) a.Next("DefenceMonkDefence", OrvoStringConverter::ToString(a.m_fValue));
}
// Shared by the defence monk and the shooter, so it asks for a CMapNpc and not for either class.
// Their own step functions count down the 3 seconds set here.
void HoldEntry(CNpcAction& a) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    a.Play("sl_holdball", true);
    a.m_fValue = 3.0f;
    TakeBall(*monk);
}
void DefHoldStep(CNpcAction& a, float dt) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    a.m_fValue -= dt;
    if (!Holds(*monk))
        a.Next("DefenceMonkStand");
    else if (a.m_fValue <= 0.0f)
        a.Next("DefenceMonkThrow");
}
void ThrowEntry(CNpcAction& a) {
    a.Play("sl_throwball", false);
    // The throw steps compare the clip's time with this timer, so it has to start below 26, or the
    // moment of release would not be noticed.
    if (CActor* monk = a.GetActor()) monk->m_fClipTimer = 0.0f;
}
void DefThrowStep(CNpcAction& a, float) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    const float now = a.ClipTime();
    if (Holds(*monk)) {
        // True in the one step in which the clip passes 26, for example from 25.4 to 26.4, and
        // also when a long step jumps well past it. The timer is brought up to date after the
        // test, since before it the crossing would be lost.
        if (monk->m_fClipTimer <= 26.0f && now > 26.0f) {
            const OrvoVec3 forward = Forward(*monk);
            if (CBall* ball = ReleaseBall(*monk)) {
                ball->KickToward(forward);
                ball->SetKick(float(Match_Random() % 40 + 40), 0.0f, 0);
                ball->Launch();
            }
        }
        monk->m_fClipTimer = now;
    } else if (!a.ClipStopped()) {
        monk->m_fClipTimer = now;
    } else {
        a.Next("DefenceMonkStand");
    }
}

// Sleeping monk.
void SleepEntry(CNpcAction& a) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    a.Play("sl_sleep", true);
    MatchSound_Play3D("SPT_SleepMonk", monk->m_Position);
    // Made only if the action has none yet, so entering again does not hang up a second effect.
    // The action owns it, and it vanishes when he wakes and the action is deleted.
    if (a.m_pOwned == nullptr) {
        auto zzz = std::make_unique<CGameEffectNode>(OrvoString("eff_zzz"), false);
        zzz->TranslateY(1.2f);
        monk->AddChild(zzz.get());
        a.m_pOwned = std::move(zzz);
    }
}
void SleepStep(CNpcAction& a, float) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk != nullptr && FreeMovingNear(*monk, 0.7f)) {
        Ball()->AddCollider(monk);
        a.Next("SleepMonkStart");
    }
}
// Casts across from the actor to its walker part. That part's methods get the NPC as an argument,
// which is why the steps fetch both and test both.
CLocationWalker* Walker(CNpcAction& a) {
    return dynamic_cast<CLocationWalker*>(a.GetActor());
}
void SleepStartEntry(CNpcAction& a) {
    CLocationWalker* walker = Walker(a);
    CMapNpc* self = a.Npc<CMapNpc>();
    if (walker != nullptr && self != nullptr) a.m_fValue = walker->PickNextLocation(*self);
}
void SleepStartStep(CNpcAction& a, float dt) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    const bool sleeper = dynamic_cast<CSleepMonk*>(monk) != nullptr;
    // The dancer of another map uses the same functions through the kWalker rows, so the next
    // action's name depends on the kind that is walking.
    if (monk != nullptr && TurnAt(a, *monk, dt)) a.Next(sleeper ? "SleepMonkRunning" : "DanceGuyMove");
}
void SleepRunEntry(CNpcAction& a) {
    // Disarmed as he sets off; WalkBallContact arms him again once the ball is 0.7 or more away.
    if (CMapNpc* monk = a.Npc<CMapNpc>()) monk->m_bHitArmed = false;
    a.Play("fastwalking_P", true);
}
void SleepRunStep(CNpcAction& a, float) {
    CLocationWalker* walker = Walker(a);
    CMapNpc* self = a.Npc<CMapNpc>();
    if (walker == nullptr || self == nullptr) return;
    if (walker->HasReachedTarget())
        a.Next(dynamic_cast<CSleepMonk*>(self) != nullptr ? "SleepMonkStop" : "DanceGuyStopMove");
    else
        CLocationWalker::WalkBallContact(*self);
}
// Set for the dancer's row only: he leaves the walk armed whatever the last contact did, while the
// sleeping monk keeps the state he arrived with.
void DanceMoveQuit(CNpcAction& a) {
    if (CMapNpc* self = a.Npc<CMapNpc>()) self->m_bHitArmed = true;
}
void SleepStopEntry(CNpcAction& a) {
    a.Play("noaction_P", true);
    CLocationWalker* walker = Walker(a);
    CMapNpc* self = a.Npc<CMapNpc>();
    if (walker != nullptr && self != nullptr)
        a.m_fValue = Npc_Wrap(walker->m_Goal.GetAngle() - self->m_fHeading);
}
void SleepStopStep(CNpcAction& a, float dt) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    const bool sleeper = dynamic_cast<CSleepMonk*>(monk) != nullptr;
    if (monk != nullptr && TurnAt(a, *monk, dt)) a.Next(sleeper ? "SleepMonkSleep" : "DanceGuyEyeCatch");
}
void KongfuEntry(CNpcAction& a) {
    a.m_fValue = 60.0f;
    a.Play("kongfu_01", true);
}
void KongfuStep(CNpcAction& a, float dt) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    a.m_fValue -= dt;
    if (a.m_fValue <= 0.0f) {
        a.Next(a.GetParameter().c_str());
    } else if (FreeWithin3(*monk, 1.0f)) {
        CBall* ball = Ball();
        // The point as far beyond the ball as the monk is in front of it: with the monk at x = 0
        // and the ball at 0.5 the aim is 1.0, so the ball flies straight away from him. It is
        // worked out before Stop.
        const OrvoVec3 away = ball->m_Position + (ball->m_Position - monk->m_Position);
        ball->Stop();
        ball->KickToward(away);
        ball->SetKick(100.0f, 0.0f, 0);
        ball->Launch();
    }
}

// Training monk.
void TrainStandEntry(CNpcAction& a) {
    a.Play("sl_zhanzhuang", true);
    a.m_fValue = 5.0f;
}
void TrainStandStep(CNpcAction& a, float dt) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    bool cued = false;
    // At most one sound is played in a step, even if a long step passes several moments. The clip
    // timer is updated only after both loops, because ClipPassed compares with it.
    for (float moment : {33.0f, 51.0f, 81.0f}) {
        if (!cued && a.ClipPassed(moment)) {
            MatchSound_Play3D("SPT_TrainMonk_Jump", monk->m_Position);
            cued = true;
        }
    }
    for (float moment : {130.0f, 230.0f}) {
        if (!cued && a.ClipPassed(moment)) {
            MatchSound_Play3D("SPT_TrainMonk_Kick", monk->m_Position);
            cued = true;
        }
    }
    monk->m_fClipTimer = a.ClipTime();
    a.m_fValue -= dt;
    if (a.m_fValue <= 0.0f) {
        // "true" asks TrainRotateEntry for a new point to jump to; "false", given after a landing,
        // asks for the facing of the point he stands on.
        a.Next("TraningMonkRotate", OrvoString("true"));
        return;
    }
    const CBall* ball = Ball();
    if (ball == nullptr || ball->m_pHolder != nullptr || !(ball->m_Velocity.Length() > 0.005f)) return;
    const float dx = ball->m_Position.x - monk->m_Position.x, dz = ball->m_Position.z - monk->m_Position.z;
    const float dy = ball->m_Position.y - monk->m_Position.y;
    // Height counts as all or nothing. A ball from 0 to 1.2 above his origin adds nothing: offsets
    // of 0.3 and 0.4 give 0.5, a hit. At 1.5 above, the same offsets give about 1.12, a miss,
    // since the added 1 alone exceeds 0.7.
    const float h = dy > 1.2f || dy < 0.0f ? 1.0f : 0.0f;
    if (!(std::sqrt(dx * dx + dz * dz + h * h) < 0.7f)) return;
    Ball()->AddCollider(monk);
    monk->DropItemBox();
    // Disarmed after the drop and not armed again in his own actions; CChiefMonk::OnBallEvent does
    // that.
    monk->m_bHitArmed = false;
    a.Next("TraningMonkBeat");
}
void BeatEntry(CNpcAction& a) {
    a.Play("sl_hitbyball", false);
}
void BeatStep(CNpcAction& a, float) {
    if (a.ClipStopped()) a.Next("TraningMonkRotate", OrvoString("true"));
}
void TrainRotateEntry(CNpcAction& a) {
    CTraningMonk* monk = a.Npc<CTraningMonk>();
    if (monk == nullptr) return;
    a.m_Counter = a.GetParameter().Cmp("true") == 0 ? 1 : 0;
    a.m_fValue =
        a.m_Counter != 0 ? monk->PickNextPoint() : Npc_Wrap(monk->m_Current.m_fHeading - monk->m_fHeading);
}
void TrainRotateStep(CNpcAction& a, float) {
    CTraningMonk* monk = a.Npc<CTraningMonk>();
    if (monk == nullptr) return;
    TurnBySixths(a, *monk);
    if (!(std::fabs(a.m_fValue) <= 0.01f)) return;
    if (a.m_Counter == 0) {
        a.Next("TraningMonkStand");
        return;
    }
    // The clip is chosen by distance and its name goes along as the parameter, which JumpEntry
    // plays as it stands. At 4.9 units it is "sl_jump0", at 5 or more "sl_jump45".
    const bool near = (monk->m_Current.m_Position - monk->m_Position).Length() < 5.0f;
    a.Next("TraningMonkJump", OrvoString(near ? "sl_jump0" : "sl_jump45"));
}
void JumpEntry(CNpcAction& a) {
    a.Play(a.GetParameter().c_str(), false);
}
void JumpStep(CNpcAction& a, float) {
    if (a.ClipStopped()) a.Next("TraningMonkRotate", OrvoString("false"));
}
// Sets him exactly on the point he jumped to, so differences between the clip's travel and the
// real distance do not add up over many jumps. Only the position row is written; his facing stays.
void JumpQuit(CNpcAction& a) {
    CTraningMonk* monk = a.Npc<CTraningMonk>();
    if (monk == nullptr) return;
    OrvoMat4A16& m = monk->GetMatrix();
    m[3].x = monk->m_Current.m_Position.x;
    m[3].y = monk->m_Current.m_Position.y;
    m[3].z = monk->m_Current.m_Position.z;
}

// Shooter.
void ShooterStandEntry(CNpcAction& a) {
    a.Play("noaction_P", true);
}
void ShooterStandStep(CNpcAction& a, float) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk != nullptr && FreeMovingNear(*monk, 0.7f)) a.Next("MonkShooterHoldBall");
}
void ShooterHoldStep(CNpcAction& a, float dt) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    a.m_fValue -= dt;
    if (!Holds(*monk))
        a.Next("MonkShooterRotate", OrvoString("MonkShooterStand"));
    else if (a.m_fValue <= 0.0f)
        a.Next("MonkShooterRotate", OrvoString("MonkShooterThrow"));
}
void ShooterRotateEntry(CNpcAction& a) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    float wanted = -135.0f;
    // He stands facing -135 degrees; a throw goes that way or, on an odd number, the opposite way
    // at 45. The number is drawn only before a throw, so turning back to stand does not advance
    // the random sequence.
    if (a.GetParameter().Cmp("MonkShooterThrow") == 0 && Match_Random() % 2 != 0) wanted = 45.0f;
    a.m_fValue = Npc_Wrap(wanted * OrvoMath::PI / 180.0f - monk->m_fHeading);
}
void ShooterRotateStep(CNpcAction& a, float) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    TurnBySixths(a, *monk);
    // A turn from heading 0 to 45 degrees takes two steps, 30 and then 15, before the named action
    // starts.
    if (std::fabs(a.m_fValue) < 0.01f) a.Next(a.GetParameter().c_str());
}
void ShooterThrowStep(CNpcAction& a, float) {
    CMapNpc* monk = a.Npc<CMapNpc>();
    if (monk == nullptr) return;
    const float now = a.ClipTime();
    // The counter tells a stolen ball from a thrown one: at 0 without the ball he gives up the
    // throw, at 1 he has released it himself and the clip plays on.
    if (!Holds(*monk) && a.m_Counter == 0) {
        a.Next("MonkShooterRotate", OrvoString("MonkShooterStand"));
    } else if (monk->m_fClipTimer <= 26.0f && now > 26.0f) {
        const OrvoVec3 forward = Forward(*monk);
        if (CBall* ball = ReleaseBall(*monk)) {
            ball->SetKick(70.0f, 0.0f, 2);
            ball->KickToward(forward);
        }
        a.m_Counter = 1;
        // Moved past 26 in the same step, so the release branch cannot be taken a second time.
        monk->m_fClipTimer = now;
    } else if (a.ClipStopped()) {
        a.Next("MonkShooterRotate", OrvoString("MonkShooterStand"));
        monk->m_BallState = 0;
    } else {
        monk->m_fClipTimer = now;
    }
}

// Gang.
void GangEntry(CNpcAction& a) {
    CShaolinGang* gang = a.Npc<CShaolinGang>();
    if (gang == nullptr) return;
    // Both effects hang beside the gang under the list's node and end by themselves: a node the
    // action deleted there could go while the list's node is deleting its children.
    OrvoNode* parent = OrvoNode::DynamicCast(gang->GetParent());
    PlaceEffect(parent, "eff_gang", gang->m_Position, true);
    PlaceEffect(parent, "eff_item", gang->m_Position, true);
    // Set at entry so that CShaolinGang::Update adds no second action while this one runs.
    gang->m_Reaction = 2;
    gang->KickBallToCentre();
    const CActorWorld* world = gang->World();
    // Two boxes for each player, dropped one a step: with four players eight steps try a drop and
    // the ninth ends the action. Without a world the count is 0 and it ends at its first step.
    a.m_Counter = 2 * (world != nullptr ? int32_t(world->GetPlayers().size()) : 0);
}
void GangStep(CNpcAction& a, float) {
    CShaolinGang* gang = a.Npc<CShaolinGang>();
    if (gang == nullptr) return;
    if (a.m_Counter > 0) {
        --a.m_Counter;
        gang->DropItemBox();
    } else {
        a.Quit();
        // Not 0 but 1, so a ball still lying on the material does not set off the gang again at
        // once.
        gang->m_Reaction = 1;
    }
}

}  // namespace

// The rows the Mexico map's dancer shares with the sleeping monk.
const CNpcActionRow kWalkerStartRow = {
    "DanceGuyStartMove", &SleepStartEntry, &SleepStartStep, nullptr, nullptr, nullptr};
// Apart from its name, this row differs from "SleepMonkRunning" only in its quit function.
const CNpcActionRow kWalkerMoveRow = {"DanceGuyMove", &SleepRunEntry, &SleepRunStep,
                                      &DanceMoveQuit, nullptr,        nullptr};
const CNpcActionRow kWalkerStopRow = {
    "DanceGuyStopMove", &SleepStopEntry, &SleepStopStep, nullptr, nullptr, nullptr};
// The helpers above are local to their unnamed namespace; these wrappers let the other NPC kinds
// take, hold and release the ball and turn in the same way.
void Npc_TakeBall(CMapNpc& npc) {
    TakeBall(npc);
}
CBall* Npc_ReleaseBall(CMapNpc& npc) {
    return ReleaseBall(npc);
}
bool Npc_Holds(const CMapNpc& npc) {
    return Holds(npc);
}
void Npc_TurnBySixths(CNpcAction& a, CMapNpc& npc) {
    TurnBySixths(a, npc);
}

// Next and the reaction lookups find rows by name, so a name changed here has to change in each
// call that uses it as well.
const CNpcActionRow kShaolinActions[] = {
    {"SleepMonkSleep", &SleepEntry, &SleepStep, nullptr, nullptr, nullptr},
    {"SleepMonkStart", &SleepStartEntry, &SleepStartStep, nullptr, nullptr, nullptr},
    {"SleepMonkRunning", &SleepRunEntry, &SleepRunStep, nullptr, nullptr, nullptr},
    {"SleepMonkStop", &SleepStopEntry, &SleepStopStep, nullptr, nullptr, nullptr},
    {"SleepMonkKongfu", &KongfuEntry, &KongfuStep, nullptr, nullptr, nullptr},
    {"TraningMonkBeat", &BeatEntry, &BeatStep, nullptr, nullptr, nullptr},
    {"TraningMonkStand", &TrainStandEntry, &TrainStandStep, nullptr, nullptr, nullptr},
    {"TraningMonkRotate", &TrainRotateEntry, &TrainRotateStep, nullptr, nullptr, nullptr},
    {"TraningMonkJump", &JumpEntry, &JumpStep, &JumpQuit, nullptr, nullptr},
    {"MonkShooterStand", &ShooterStandEntry, &ShooterStandStep, nullptr, nullptr, nullptr},
    {"MonkShooterHoldBall", &HoldEntry, &ShooterHoldStep, nullptr, nullptr, nullptr},
    {"MonkShooterThrow", &ThrowEntry, &ShooterThrowStep, nullptr, nullptr, nullptr},
    {"MonkShooterRotate", &ShooterRotateEntry, &ShooterRotateStep, nullptr, nullptr, nullptr},
    {"DefenceMonkDefence", &DefDefenceEntry, &DefDefenceStep, nullptr, nullptr, nullptr},
    {"DefenceMonkStand", &DefStandEntry, &DefStandStep, nullptr, nullptr, nullptr},
    {"DefenceMonkRotate", &DefRotateEntry, &DefRotateStep, nullptr, nullptr, nullptr},
    {"DefenceMonkRunning", &DefRunEntry, &DefRunStep, nullptr, nullptr, nullptr},
    {"DefenceMonkHoldBall", &HoldEntry, &DefHoldStep, nullptr, nullptr, nullptr},
    {"DefenceMonkThrow", &ThrowEntry, &DefThrowStep, nullptr, nullptr, nullptr},
    {"DefenceMonkKick", &DefKickEntry, &DefKickStep, nullptr, nullptr, nullptr},
    {"ChiefMonkFly", &FlyEntry, &FlyStep, nullptr, nullptr, nullptr},
    {"ChiefMonkAttach", &AttachEntry, &AttachStep, nullptr, nullptr, &AttachTeardown},
    {"GangDropItem", &GangEntry, &GangStep, nullptr, nullptr, nullptr},
};
// The header declares the table without a size and gives the count separately, so a row added or
// removed without changing that count stops the build here.
static_assert(sizeof kShaolinActions / sizeof kShaolinActions[0] == kShaolinActionCount, "the table's size");
