/*
 * Runs two abilities whose effect lives in a separate item actor, so the action and its object can
 * end at different times. The wall's action creates its actor on construction, gives it a
 * collision box on its first step and marks it dead on destruction. The shout's action counts
 * ticks through three effect phases, creates the word in the last one and keeps no hold on it.
 * Both actors test for contacts in Update while the match is live, then hand over to the base
 * update. Both actions suspend slot 1 on entry and must resume it on quitting.
 */
#include "action/PlayerFieldAbilities.h"

#include "Animation/OrvoAnimation.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "action/PlayerActionSupport.h"
#include "action/PlayerMoveAbilities.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "match/MatchHash.h"
#include "match/StageData.h"
#include "system/GameEffectNode.h"

namespace {

constexpr uint32_t kFlagWall = 0x8u;
constexpr uint32_t kMaskNoFall = 0x4000u;
// Serves both as the index of the collision map and as the layer set on it.
constexpr uint32_t kStageWalls = 2;

OrvoVec3 WorldPosition(const OrvoNode& node) {
    const OrvoMat4A16 world = node.GetWorldMatrix();
    return OrvoVec3(world[3].x, world[3].y, world[3].z);
}

// The item actor joins the world's list; without one it is not kept (-1).
int32_t AddToItems(const CActorWorld* world, CItemActor* actor) {
    // Takes ownership in every case: after -1 the actor is already deleted, so a caller must go on
    // with the returned number, not with its pointer.
    CActorList* list = world != nullptr ? world->GetItemActorList() : nullptr;
    if (list == nullptr) {
        delete actor;
        return -1;
    }
    list->Add(actor);
    return actor->m_ListNumber;
}

// The node at a point of the ground plane's height y, turned by the heading.
void Place(OrvoNode& node, float x, float y, float z, float heading) {
    // The turn comes before the world translation, so the heading spins the node about its own
    // origin and leaves x, y and z as given.
    node.Identity();
    node.RotateY(heading);
    node.WTranslate(x, y, z);
}

void TraceMatrix(const char* title, const OrvoMat4A16& m) {
    if (!Play_IsTracing()) return;
    Play_Trace("%s", title);
    for (int row = 0; row < 4; ++row) Play_Trace("%f,%f,%f,%f\n", m[row].x, m[row].y, m[row].z, m[row].w);
}

}  // namespace

// ---- The wall ----

CWallDefenseActor::CWallDefenseActor(const CPlayer* owner)
    : CItemActor(OrvoString("wall"), 1, int32_t(float(Play_Fps()) * 3.0f * 2.0f), -1, nullptr),
      m_pOwner(owner) {
    SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 0.5f));
    SetRenderState(ORVORENDERSTATE_TOON, 0);
}

CWallDefenseActor::~CWallDefenseActor() {
    // The ball holds this wall as a barrier from Raise on, so the wall must withdraw before it
    // dies. The pointer is null when it was never registered or ForgetBall has cleared it.
    if (m_pBall != nullptr) m_pBall->RemoveWallBarrier(this);
}

void CWallDefenseActor::ForgetBall(CBall* ball) {
    // Notice from a ball other than the registered one changes nothing.
    if (ball == m_pBall) m_pBall = nullptr;
}

void CWallDefenseActor::Raise() {
    m_Box = OrvoPhyGeomCreator::CreateBox(6.5f, 3.9f, 2.6f, 0.0f);
    OrvoMat4A16 at = GetWorldMatrix();
    // Half of the 3.9 height: the box is centred on its matrix, so lifting it 1.95 makes it span 0
    // to 3.9 above the wall's origin.
    at.WTranslateY(1.95f);
    Act_PlaceGeometry(m_Box.Get(), at);
    TraceMatrix("WALL MATRIX:(W,X,Y,Z)\n", at);
    // A ball standing in the wall is let out rather than bounced.
    CBall* ball = Act_Ball(World());
    if (ball != nullptr) {
        const OrvoVec3 from = ball->m_Position;
        m_bBallInside =
            Act_SegmentTouchesBox(*m_Box, from, from + OrvoVec3(0.0f, 1.0f, 0.0f), m_vContact, m_vNormal);
        // Raised twice (a first step of no tick), the wall is still one barrier.
        if (m_pBall == nullptr) {
            m_pBall = ball;
            ball->AddWallBarrier(this);
        }
    }
    ++m_Raised;
}

int CWallDefenseActor::Update(float time, bool originOnly, bool descend) {
    if (IsMatchLive()) {
        UpdatePositionFromNode();
        if (m_Raised != 0 && !m_Box.IsNull()) {
            PushPlayers();
            // The flag can only fall here. Once the ball has left the box, just another Raise can
            // set it again, so a ball that comes back does not count as inside.
            if (m_bBallInside && m_pBall != nullptr) {
                const OrvoVec3 from = m_pBall->m_Position;
                OrvoVec3 point, normal;
                m_bBallInside =
                    Act_SegmentTouchesBox(*m_Box, from, from + OrvoVec3(0.0f, 0.1f, 0.0f), point, normal);
            }
        }
    }
    return CItemActor::Update(time, originOnly, descend);
}

void CWallDefenseActor::PushPlayers() {
    const CActorWorld* world = World();
    if (world == nullptr) return;
    for (const auto& entry : world->GetPlayers()) {
        CPlayer* player = entry.second;
        // The owner stands where the wall is created, so without this exception it would be pushed
        // out of its own wall.
        if (player == nullptr || player == m_pOwner) continue;
        // A contact too deep (or none to measure) ends the whole pass of the frame.
        if (Act_PushOutOfBox(*m_Box, *player).m_bStopped) return;
    }
}

bool CWallDefenseActor::StopsBallPath(const OrvoVec3& from, const OrvoVec3& to, OrvoVec3& point,
                                      OrvoVec3& normal) {
    // Until Raise has made the box the wall stops nothing. On false, point and normal are left as
    // the caller had them.
    if (m_Box.IsNull() || !Act_SegmentTouchesBox(*m_Box, from, to, m_vContact, m_vNormal)) return false;
    point = m_vContact;
    normal = m_vNormal;
    return true;
}

uint64_t CWallDefenseActor::HashState(uint64_t hash) const {
    // The base state goes in first and the order is fixed, since the same values mixed in another
    // order would give another hash.
    hash = CItemActor::HashState(hash);
    hash = MatchHash_I32(hash, m_Raised);
    return MatchHash_I32(hash, m_bBallInside ? 1 : 0);
}

// ---- The word ----

CShoutWordActor::CShoutWordActor(int32_t side) : CItemActor(OrvoString("ahhh"), 1, 150, side, nullptr) {
    m_Box = OrvoPhyGeomCreator::CreateBox(3.0f, 1.0f, 3.0f, 0.0f);
    m_pAnimController = CreateAnimation(OrvoString("lionroaring_text"));
    // Played once, not looped, because Update takes the stopped clip as the end of the word.
    if (m_pAnimController != nullptr) m_pAnimController->Loop(false).Play(0.0f);
}

OrvoNode* CShoutWordActor::WordNode() const {
    return OrvoNode::DynamicCast(const_cast<CShoutWordActor*>(this)->GetSubHierarchy(OrvoString("ahhh")));
}

int CShoutWordActor::Update(float time, bool originOnly, bool descend) {
    if (IsMatchLive()) {
        UpdatePositionFromNode();
        const OrvoNode* carrier = OrvoNode::DynamicCast(GetSubHierarchy(OrvoString("a")));
        // Just the carrier's position is used, not its rotation, so the box stays aligned with the
        // world axes whatever way the word flies.
        OrvoMat4A16 at = mat4_identity;
        at.WTranslate(WorldPosition(carrier != nullptr ? *carrier : static_cast<const OrvoNode&>(*this)));
        if (Play_IsTracing()) {
            Play_Trace("word matrix:\n");
            for (int row = 0; row < 4; ++row)
                Play_Trace("%f,%f,%f,%f\n", at[row].x, at[row].y, at[row].z, at[row].w);
        }
        Act_PlaceGeometry(m_Box.Get(), at);
        // A word whose clip the data lacks flies nowhere but still lives out its frames.
        const bool clipOver = m_pAnimController != nullptr && m_pAnimController->IsStop();
        // The order counts: a finished clip fells nobody, and a word that touches a rival is not
        // tested against the stage in that frame.
        if (clipOver || KnockDown() || HitsStage()) m_bAlive = false;
    }
    return CItemActor::Update(time, originOnly, descend);
}

bool CShoutWordActor::KnockDown() {
    const CActorWorld* world = World();
    if (world == nullptr || m_Box.IsNull()) return false;
    // One sphere is moved from player to player. With radius 0.5 and its centre 0.5 above the
    // player's origin, it covers heights 0 to 1 of an unscaled body.
    OrvoSharedPtr<OrvoPhyBaseGeom> sphere = OrvoPhyGeomCreator::CreateSphere(0.5f, 0.0f);
    for (const auto& entry : world->GetPlayers()) {
        CPlayer* player = entry.second;
        // The word carries the shouter's side, so this spares the shouter as well as the
        // team-mates.
        if (player == nullptr || player->m_Side == m_Side) continue;
        OrvoMat4A16 at = mat4_identity;
        at.WTranslate(player->GetWorldMatrix() * OrvoVec3(0.0f, 0.5f, 0.0f));
        Act_PlaceGeometry(sphere.Get(), at);
        if (!m_Box->TestAABB(sphere.Get())) continue;
        // A rival with this mask bit stays up but still uses up the word, as the function returns
        // true either way.
        if ((player->m_nCommandMask & kMaskNoFall) == 0) Act_Switch(*player, 0, "FallOver");
        Play_Trace("player shout down. frame:%d, pos:x %f y %f z %f\n", int(world->GetFrameNumber()),
                   player->m_Position.x, player->m_Position.y, player->m_Position.z);
        return true;
    }
    return false;
}

bool CShoutWordActor::HitsStage() {
    const CActorWorld* world = World();
    if (world == nullptr || m_Box.IsNull()) return false;
    OrvoSharedPtr<OrvoPhyMap> map = world->GetCollisionMap(kStageWalls);
    if (map.IsNull()) return false;
    map->SetCollideLayer(kStageWalls);
    OrvoContactGeom contacts[8];
    // Eight is the room in the array. One contact is enough, and just the first is traced.
    const int count = map->CalcCollide(m_Box.Get(), 8, contacts);
    if (count <= 0) return false;
    Play_Trace("Shout on Stage.(%f,%f,%f)\n", contacts[0].pos.x, contacts[0].pos.y, contacts[0].pos.z);
    return true;
}

void CShoutWordActor::SaveState() {
    CItemActor::SaveState();
    if (m_pAnimController != nullptr) {
        // The clip stays paused after a save and plays on once RestoreState resumes it, so the two
        // calls belong together.
        m_pAnimController->Pause();
        Play_Trace("Save Word. AnimeFrame:%f\n", m_pAnimController->GetTime());
    }
    if (OrvoNode* word = WordNode()) m_SavedWord = word->GetMatrix();
}

void CShoutWordActor::RestoreState() {
    CItemActor::RestoreState();
    if (m_pAnimController != nullptr) {
        m_pAnimController->Resume();
        Play_Trace("Load Word. AnimeFrame:%f\n", m_pAnimController->GetTime());
    }
    if (OrvoNode* word = WordNode()) word->SetMatrix(m_SavedWord);
}

// ---- WallDefense ----

CSA_Player_WallDefense::CSA_Player_WallDefense(CActionOwner* owner) : CPlayerAction(owner) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    CWallDefenseActor* wall = new CWallDefenseActor(player);
    const OrvoVec3 at = WorldPosition(*player);
    Place(*wall, at.x, at.y, at.z, player->m_fHeading);
    // From here on the wall is known by number alone, as AddToItems may have deleted it.
    m_WallNumber = AddToItems(m_pWorld, wall);
    const CStageData* stage = m_pWorld != nullptr ? m_pWorld->GetStageData() : nullptr;
    const bool second = stage != nullptr && stage->m_MapId == 1;
    // Held by the action until EntryAction attaches it to the wall.
    m_pEffect = new CGameEffectNode(OrvoString(second ? "eff_wall_defense2" : "eff_wall_defense"), false);
    player->m_nStateFlags |= kFlagWall;
}

CSA_Player_WallDefense::~CSA_Player_WallDefense() {
    // Marked dead rather than deleted, because the item list owns it. The wall thus stands until
    // the action is destroyed, not merely until QuitAction.
    if (CWallDefenseActor* wall = GetWall()) wall->m_bAlive = false;
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags &= ~kFlagWall;
    Act_DropEffect(m_pEffect);
}

CWallDefenseActor* CSA_Player_WallDefense::GetWall() const {
    // The cast also turns a number that leads to another kind of item actor into null.
    return m_WallNumber < 0 ? nullptr
                            : dynamic_cast<CWallDefenseActor*>(Act_FindItemActor(m_pWorld, m_WallNumber));
}

void CSA_Player_WallDefense::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    m_Ticks = 0;
    player->m_ActionFlags[0] = 1;
    Act_Suspend(*player, 1);
    PlayAnimation("wall", true, kActionFade);
    CWallDefenseActor* wall = GetWall();
    if (wall != nullptr && m_pEffect != nullptr) {
        wall->AddChild(m_pEffect);
        // The wall's node now holds the effect. Clearing the pointer keeps the destructor from
        // dropping it a second time.
        m_pEffect = nullptr;
    }
}

void CSA_Player_WallDefense::Step(float dt) {
    if (m_Ticks == 0) {
        if (CWallDefenseActor* wall = GetWall()) wall->Raise();
    }
    const int32_t fps = Play_Fps();
    // Time is counted in whole ticks: at 60 fps a dt of 0.0167 gives 1.002, rounded to 1, and the
    // action ends at tick 180. A dt of 0.005 gives 0.3, which adds nothing.
    m_Ticks += uint32_t(Play_RoundHalfUp(float(fps) * dt));
    if (m_Ticks >= uint32_t(3 * fps)) QuitNextAndRefreshMask("Breathing");
}

void CSA_Player_WallDefense::QuitAction() {
    if (m_pPlayer == nullptr) return;
    m_pPlayer->m_ActionFlags[0] = 0;
    Act_Resume(*m_pPlayer, 1);
}

// ---- Shout ----

CSA_Player_Shout::~CSA_Player_Shout() {
    Act_DropEffect(m_pEffect);
}

void CSA_Player_Shout::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    PlayAnimation("lionroaring", false, kActionFade);
    m_Ticks = 0;
    m_Phases[0] = m_Phases[1] = m_Phases[2] = false;
    Act_Suspend(*player, 1);
}

void CSA_Player_Shout::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // Tested before the phases, so a clip that ends before tick 50 sends no word.
    if (Act_ClipEnded(*player)) {
        QuitNextAndRefreshMask("Breathing");
        return;
    }
    m_Ticks += uint32_t(Play_Ticks(dt));
    // One phase at most runs per step, in order. If a long step takes the count from 10 to 55,
    // this phase runs now, the second on the next step and the word leaves on the one after.
    if (m_Ticks >= 20 && !m_Phases[0]) {
        m_Phases[0] = true;
        OrvoNode* parent = OrvoNode::DynamicCast(player->GetParent());
        // Hung on the player's parent at the player's position, the effect stays on that spot
        // instead of following the player. Without a parent the phase still counts as done.
        if (parent != nullptr) {
            m_pEffect = new CGameEffectNode(OrvoString("eff_lion_jizhong"), false);
            m_pEffect->Translate(player->m_Position);
            parent->AddChild(m_pEffect);
        }
    } else if (m_Ticks >= 48 && !m_Phases[1]) {
        Act_DropEffect(m_pEffect);
        m_Phases[1] = true;
        m_pEffect = Act_OwnEffect(player, "eff_lion_down");
    } else if (m_Ticks >= 50 && !m_Phases[2]) {
        Act_DropEffect(m_pEffect);
        m_Phases[2] = true;
        m_pEffect = Act_OwnEffect(player, "eff_lion");
        if (m_pEffect != nullptr) m_pEffect->RotateY(OrvoMath::PI / 2.0f);
        SpawnWord();
    }
}

void CSA_Player_Shout::SpawnWord() {
    CPlayer* player = m_pPlayer;
    const OrvoNode* head = OrvoNode::DynamicCast(player->GetSubHierarchy(OrvoString("head")));
    const OrvoVec3 at = WorldPosition(head != nullptr ? *head : static_cast<const OrvoNode&>(*player));
    CShoutWordActor* word = new CShoutWordActor(player->m_Side);
    // The head gives x and z, but the height is fixed at 0.8, so the pose of the roar does not
    // change how high the word starts.
    Place(*word, at.x, 0.8f, at.z, player->m_fHeading);
    // The number is not kept: the word ends by its own tests or lifetime, even after the shout has
    // quit.
    AddToItems(m_pWorld, word);
    Play_Trace("player shout start. frame:%d, pos:x %f y %f z %f\n",
               m_pWorld != nullptr ? int(m_pWorld->GetFrameNumber()) : 0, player->m_Position.x,
               player->m_Position.y, player->m_Position.z);
}

void CSA_Player_Shout::QuitAction() {
    if (m_pPlayer != nullptr) Act_Resume(*m_pPlayer, 1);
}
