/*
 * Carries the shared behaviour of computer-driven characters through a match, from their creation
 * to their contact with the ball and the ground. The manager builds characters and tasks through
 * factories, then hands ball events to each NPC in its list. A ball hit runs from CheckBallHit
 * through DropItemBox and LaunchItemBox to the statistic hook, with m_bHitArmed allowing one hit
 * per approach. Map NPCs copy the manager's ball surface on each update and snap to the ground at
 * intervals. Npc_InstallGameHooks must run before statistics are sent or reactions found, because
 * both go through file-wide function pointers that start as null.
 */
#include "npc/NpcActor.h"

#include <cmath>
#include <memory>

#include "Animation/OrvoAnimation.h"
#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActorWorld.h"
#include "actor/ItemActors.h"
#include "data/GameSettings.h"
#include "match/MatchHash.h"
#include "match/MatchMode.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "match/StageData.h"
#include "npc/NpcConfig.h"
#include "npc/NpcFactories.h"
#include "system/GameClient.h"
#include "system/GameEffectNode.h"

namespace {

CNpcStatSender g_StatSender = nullptr;

// A task made while a game client exists is the client's to step and delete.
bool CMatchTask_IsOwnedByClient() {
    return GAMECLIENT != nullptr;
}

}  // namespace

namespace {
CNpcReactionLookup g_ReactionLookup = nullptr;
}  // namespace

void Npc_SetReactionLookup(CNpcReactionLookup lookup) {
    g_ReactionLookup = lookup;
}

// Without an installed lookup the answer is false and action stays as the caller set it.
bool Npc_FindReaction(const char* type, const OrvoString& surface, OrvoString& action) {
    return g_ReactionLookup != nullptr && g_ReactionLookup(type, surface, action);
}

void Npc_SetStatSender(CNpcStatSender sender) {
    g_StatSender = sender;
}

namespace {

// Packs the four values into 12 bytes, low byte first, by shifting, so the layout does not depend
// on the machine's byte order. Frame 300 (0x012C) becomes 0x2C in byte 8 and 0x01 in byte 9.
void SendDropStat(int32_t actorId, int32_t value, uint16_t frame, int32_t kind) {
    CActorWorld* world = ActorWorld();
    if (world == nullptr) return;
    uint8_t record[12];
    for (int i = 0; i < 4; ++i) {
        record[i] = uint8_t(uint32_t(actorId) >> (8 * i));
        record[4 + i] = uint8_t(uint32_t(value) >> (8 * i));
    }
    record[8] = uint8_t(frame);
    record[9] = uint8_t(frame >> 8);
    record[10] = uint8_t(kind);
    record[11] = uint8_t(uint32_t(kind) >> 8);
    world->SendStatRecord(record, false);
}

// The current mode is looked up at each call, so the installed hook follows a change of mode. The
// action is written only when an entry is found.
bool FindMaterialReaction(const char* type, const OrvoString& surface, OrvoString& action) {
    CMatchMode* mode = CMatchMode::Current();
    const CMaterialNpcTable* table = mode != nullptr ? mode->m_Materials.FindNpcs(surface) : nullptr;
    if (table == nullptr || type == nullptr) return false;
    const auto it = table->find(OrvoString(type));
    if (it == table->end()) return false;
    action = it->second;
    return true;
}

}  // namespace

void Npc_InstallGameHooks() {
    Npc_SetStatSender(&SendDropStat);
    Npc_SetReactionLookup(&FindMaterialReaction);
}

CBall* Npc_Ball() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? CBall::Of(world->GetBall()) : nullptr;
}

// Gives 60 without settings and at least 1 otherwise, so callers can divide by it.
float Npc_Fps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return float(fps > 0 ? fps : 1u);
}

bool Npc_BoxesTouch(const OrvoAABB& a, const OrvoAABB& b) {
    const OrvoVec3 &amin = a.GetMin(), &amax = a.GetMax(), &bmin = b.GetMin(), &bmax = b.GetMax();
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}

// At most one turn is added or removed, so the result is in range only for inputs within three pi
// of zero. An angle of 3.5 becomes about -2.78.
float Npc_Wrap(float angle) {
    if (angle > OrvoMath::PI) angle -= 2.0f * OrvoMath::PI;
    if (angle < -OrvoMath::PI) angle += 2.0f * OrvoMath::PI;
    return angle;
}

// ---- CNpcActor ----

CNpcActor::CNpcActor(OrvoNode* parent, const OrvoString& model, const OrvoString& group,
                     const OrvoString& shadow, const int32_t emblems[kEmblemSlots], int32_t side,
                     bool hittable, int32_t scatter)
    : CActor(parent, model, shadow, emblems, side, OrvoString("Origin"), 3, hittable, scatter, 3),
      m_strGroup(group),
      m_bHittable(hittable) {}

// The ball counts as the actor's when it is held by it or hangs anywhere below its node, hence the
// walk up the parents.
CNpcActor::~CNpcActor() {
    CBall* ball = Npc_Ball();
    if (ball == nullptr) return;
    bool mine = ball->m_pHolder == this;
    for (const OrvoHierarchy* p = ball->GetParent(); p != nullptr && !mine; p = p->GetParent())
        mine = p == this;
    if (!mine) return;
    // Read before the ball changes parent, since its world matrix depends on the nodes above it;
    // it is set again afterwards so the ball stays where it was.
    const OrvoMat4A16 at = ball->GetWorldMatrix();
    if (ball->m_pPitch != nullptr && ball->m_pPitch != this)
        ball->m_pPitch->AddChild(ball);
    else if (OrvoHierarchy* parent = ball->GetParent())
        parent->RemoveChild(ball);
    ball->SetMatrix(at);
    ball->m_pHolder = nullptr;
    ball->m_bOutOfPlay = false;
}

float CNpcActor::FlatDistance(const OrvoVec3& p) const {
    const float dx = p.x - m_Position.x, dz = p.z - m_Position.z;
    return std::sqrt(dx * dx + dz * dz);
}

OrvoVec3 CNpcActor::NodePosition() const {
    const OrvoMat4A16 world = GetWorldMatrix();
    return OrvoVec3(world[3].x, world[3].y, world[3].z);
}

// The clip name is stored even when no animation can be created, and it is part of HashState. The
// weight starts at 0 so that the fade brings the clip in gradually.
void CNpcActor::StartClip(const char* clip, bool loop, float fade) {
    m_strClipName = clip;
    m_pAnimController = CreateAnimation(OrvoString(clip));
    if (m_pAnimController != nullptr)
        m_pAnimController->Weight(0.0f).Loop(loop).FadeIn(fade, false).Play(0.0f);
}

// Only kind 8 with a non-zero value is passed on, and nothing in mode types 2 and 3. The frame
// number is cut to 16 bits, so frame 65537 is reported as 1.
void CNpcActor::ReportStatEvent(int32_t kind, int32_t value) {
    const CActorWorld* world = World();
    if (world == nullptr || world->GetModeType() == 2 || world->GetModeType() == 3) return;
    if (kind != 8 || value == 0 || g_StatSender == nullptr) return;
    g_StatSender(0, value, uint16_t(world->GetFrameNumber() & 0xFFFF), 8);
}

void CNpcActor::LaunchItemBox(int32_t itemId, const OrvoVec3& launch) {
    CActorWorld* world = World();
    CActorList* items = world != nullptr ? world->GetItemActorList() : nullptr;
    // Tested before the box is made, because the list is what takes the box over at the end.
    if (items == nullptr) return;
    CItemPhysicsActor* box = new CItemPhysicsActor(OrvoString("eff_box"), int32_t(10.0f * Npc_Fps()), itemId,
                                                   launch.x, launch.y, launch.z, false, this);
    const OrvoVec3 at = Above(1.2f);
    box->Translate(at);
    box->m_Position = at;
    ReportStatEvent(8, itemId);
    items->Add(box);
}

// The guards stand before the first draw, so a refused drop takes nothing from the shared
// generator. Changing their order with the draws would shift every later random result.
void CNpcActor::DropItemBox() {
    const CActorWorld* world = World();
    if (world == nullptr || world->GetGameType() == GAMETYPE_NO_ITEMS) return;
    if (!m_bHittable || !m_bHitArmed || m_DropItems.empty()) return;
    MatchSound_Play3D("ITM_ItemBoxPop", m_Position);
    // Five draws are made each time, in this order: r2, r3 and r5 give sizes, r1 and r4 signs.
    // With r2 = 13 and r1 odd, 13 % 9 + 1 = 5, so launch.x is -0.05. The y part is never negated.
    const int32_t r1 = Match_Random(), r2 = Match_Random(), r3 = Match_Random(), r4 = Match_Random(),
                  r5 = Match_Random();
    OrvoVec3 launch(float(r2 % 9 + 1) * 0.01f, float(r3 % 9 + 1) * 0.01f, float(r5 % 9 + 1) * 0.01f);
    if (r1 % 2 != 0) launch.x = -launch.x;
    if (r4 % 2 != 0) launch.z = -launch.z;
    int32_t item = m_DropItems[0];
    // A sixth draw happens only when there is a choice. AddDrops repeats an id by its ratio, so an
    // even pick from the list is already weighted.
    if (m_DropItems.size() > 1) item = m_DropItems[size_t(Match_Random()) % m_DropItems.size()];
    LaunchItemBox(item, launch);
}

// A held ball neither hits nor re-arms. A free one hits once when moving within reach, and the NPC
// is armed again only after the ball is at least kHitReach away, so a ball that lingers does not
// drop a box on every call.
void CNpcActor::CheckBallHit() {
    CBall* ball = Npc_Ball();
    if (ball == nullptr || ball->m_pHolder != nullptr) return;
    const float d = FlatDistance(ball->m_Position);
    if (d < kHitReach && ball->m_Velocity.Length() > 0.005f && m_bHittable && m_bHitArmed) {
        CActorWorld* world = World();
        // The unique pointer frees the effect when there is no root to take it.
        auto effect = std::make_unique<CGameEffectNode>(OrvoString("play_hit_npc"), true);
        effect->Translate(Above(m_strGroup.Cmp("Dog") == 0 ? 0.5f : 1.0f));
        // The effect root owns its children; without one the effect is not shown.
        if (OrvoNode* root = world != nullptr ? world->GetEffectRoot() : nullptr)
            root->AddChild(effect.release());
        DropItemBox();
        // Cleared after DropItemBox, which refuses to drop anything once the flag is off.
        m_bHitArmed = false;
        ball->AddCollider(this);
    } else if (d >= kHitReach && !m_bHitArmed) {
        m_bHitArmed = true;
    }
}

// Cuts the path to the heights of the cylinder, then solves a quadratic for where the remaining
// piece crosses the circle in the xz plane. t is written before the last height test, so it has
// meaning only when the result is true.
bool CNpcActor::HitTestSegment(const OrvoVec3& p0, const OrvoVec3& p1, float& t) const {
    const float bottom = m_Position.y, top = bottom + kCylinderHeight;
    // A falling ball enters by the top and leaves by the bottom; a rising one does the reverse.
    const float entry = p1.y < p0.y ? top : bottom, exit = p1.y < p0.y ? bottom : top;
    const float dy = p1.y - p0.y;
    // The fractions of the given segment at which the clipped part starts and ends.
    float from = 0.0f, to = 1.0f;
    if (dy != 0.0f) {
        // The product is negative only when the ends lie on opposite sides of the plane. With the
        // top at 1.2 and a fall from 2.2 to 0.2, from is (1.2 - 2.2) / -2 = 0.5.
        if ((p0.y - entry) * (p1.y - entry) < 0.0f) from = (entry - p0.y) / dy;
        if ((p0.y - exit) * (p1.y - exit) < 0.0f) to = (exit - p0.y) / dy;
    }
    const OrvoVec3 s = p0 + (p1 - p0) * from, e = p0 + (p1 - p0) * to;
    const OrvoVec3 d = e - s;
    if (d.Length() == 0.0f) return false;
    const float r = m_fHitRadius + 0.2f;
    const float qx = s.x - m_Position.x, qz = s.z - m_Position.z;
    const float a = d.x * d.x + d.z * d.z, b = 2.0f * (d.x * qx + d.z * qz), c = qx * qx + qz * qz - r * r;
    const float disc = b * b - 4.0f * a * c;
    // A purely vertical path has a == 0 and counts as no hit, which also keeps the divisions below
    // defined. A path that just grazes the circle is refused too.
    if (!(disc > 0.0f) || a == 0.0f) return false;
    const float root = std::sqrt(disc);
    float t1 = (-b - root) / (2.0f * a), t2 = (-b + root) / (2.0f * a);
    for (float* v : {&t1, &t2}) {
        if (*v < 0.0f) *v = 0.0f;
        // The value 2 marks a crossing at or beyond the end of the piece, so the smaller root wins
        // and the test below rejects it if neither lies on the piece.
        if (*v >= 1.0f) *v = 2.0f;
    }
    const float clipped = std::fmin(t1, t2);
    if (clipped > 1.0f) return false;
    // The caller moves along the segment it passed in: the fraction is turned into one of it.
    t = from + clipped * (to - from);
    const float h = p0.y + t * dy;
    // A path wholly above or below the cylinder crosses neither plane and is not cut, so it is
    // ruled out here.
    return h >= bottom && h <= top;
}

// Casts a vertical segment into the collision map and keeps the hit nearest to refY. A result of 0
// can mean ground exactly at refY, no hit, or no map.
float CNpcActor::GroundOffset(float x, float z, float low, float high, float refY) const {
    const CActorWorld* world = World();
    if (world == nullptr) return 0.0f;
    OrvoSharedPtr<OrvoPhyMap> map = world->GetCollisionMap(1);
    if (map.IsNull()) return 0.0f;
    OrvoSharedPtr<OrvoPhyBaseGeom> probe =
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(x, low, z), OrvoVec3(x, high, z));
    if (probe.IsNull()) return 0.0f;
    probe->UpdateMatrix(mat4_identity);
    probe->UpdateAABB();
    map->SetCollideLayer(1);
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(probe.Get());
    // Starting at 10 makes hits 10 or more away lose. With refY 2 and hits at 1.5 and 4, the
    // differences are -0.5 and 2, and -0.5 is returned.
    float best = 10.0f, offset = 0.0f;
    for (int i = 0; !hits.IsNull() && i < hits->GetNum(); ++i) {
        const OrvoTriColResData* hit = hits->GetData(i);
        if (hit == nullptr) continue;
        const float diff = hit->pos.y - refY;
        if (std::fabs(diff) < best) {
            best = std::fabs(diff);
            offset = diff;
        }
    }
    return offset;
}

// What is saved here must be restored in RestoreState, or a rewound match would let a ball hit at
// a different moment or distance.
void CNpcActor::SaveState() {
    CActor::SaveState();
    m_bSavedHitArmed = m_bHitArmed;
    m_fSavedHitRadius = m_fHitRadius;
}

void CNpcActor::RestoreState() {
    CActor::RestoreState();
    m_bHitArmed = m_bSavedHitArmed;
    m_fHitRadius = m_fSavedHitRadius;
}

// Continues from the base class's hash. The result depends on the order of the fields, so peers
// that compare hashes must mix them in the same way.
uint64_t CNpcActor::HashState(uint64_t hash) const {
    hash = CActor::HashState(hash);
    hash = MatchHash_I32(hash, m_bHitArmed ? 1 : 0);
    hash = MatchHash_Float(hash, m_fHitRadius);
    hash = MatchHash_I32(hash, m_bAlive ? 1 : 0);
    return MatchHash_Text(hash, m_strClipName.c_str());
}

// ---- CMapNpc ----

CMapNpc::CMapNpc(const CMapNpcDesc& desc)
    : CNpcActor(desc.m_pParent, desc.m_strModel, desc.m_strGroup, desc.m_strShadow, desc.m_Emblems,
                desc.m_Side, desc.m_bHittable, 1),
      m_pManager(desc.m_pManager) {
    m_WorldCopy = mat4_identity;
    SetFactory(&CNpcActionFactory::Instance());
    Translate(desc.m_Position);
    RotateXYZ(desc.m_Rotation);
    m_fHitRadius = 0.5f;
}

int CMapNpc::Update(float time, bool originOnly, bool descend) {
    // Copied before the ground update, because SnapToGround empties the surface: on an update that
    // snaps, the base update runs with no surface, and the next update copies it again.
    if (m_pManager != nullptr) m_strBallSurface = m_pManager->m_strBallSurface;
    UpdateGround(m_bGrounded);
    return CActor::Update(time, originOnly, descend);
}

void CMapNpc::StepInPlay(float time) {
    const CActorWorld* world = World();
    if (world == nullptr || !world->IsInPlay()) return;
    // Comes before the actions so that they measure distances from where the node is now.
    UpdatePositionFromNode();
    UpdateActions(time);
}

CMapLocation CMapNpc::ConfiguredSpot(const CNpcConfig& config) {
    CMapLocation spot;
    spot.m_Position = config.m_Position;
    // Degrees become radians here: 90 is stored as about 1.571.
    spot.SetFloat(0, config.m_Rotate.y * OrvoMath::PI / 180.0f);
    return spot;
}

void CMapNpc::UpdateGround(bool grounded) {
    if (!grounded) return;
    // The test sees the counter before it is raised, so calls one to nine only count and the tenth
    // snaps. Ungrounded calls do not count.
    if (m_GroundCounter++ >= 9) {
        SnapToGround();
        m_GroundCounter = 0;
    }
}

void CMapNpc::SnapToGround() {
    const OrvoVec3 p = NodePosition();
    // A node at height 3 over ground at 2.8 moves by -0.2; with no ground within 10 the move is 0.
    WTranslate(0.0f, GroundOffset(p.x, p.z, p.y - 10.0f, p.y + 10.0f, p.y), 0.0f);
    m_strBallSurface = OrvoString();
}

// UpdateGroundProbe must come first, since it fills the matrix copy that both ends are read from.
// The segment runs straight down from that point to world height -10.
void CMapNpc::CreateGroundProbe() {
    UpdateGroundProbe();
    if (!m_bHasProbe) return;
    m_ProbeStart = OrvoVec3(m_WorldCopy[3].x, m_WorldCopy[3].y, m_WorldCopy[3].z);
    m_ProbeEnd = OrvoVec3(m_WorldCopy[3].x, -10.0f, m_WorldCopy[3].z);
}

void CMapNpc::UpdateGroundProbe() {
    if (!m_bHasProbe) return;
    // The displacement still pending moves the node first, so the probe starts where the
    // character is going to stand, not where it stood.
    WTranslate(m_Impulse);
    m_WorldCopy = GetWorldMatrix();
    // Only the copy is raised, so the probe starts half a unit above the node while the character
    // stays put.
    m_WorldCopy[3].y += 0.5f;
}

void CMapNpc::Appear(const OrvoVec3& position, float heading, CActor* target, int32_t itemId) {
    // Clears the pose left by the previous appearance, so position and heading do not add to it.
    Identity();
    Translate(position);
    RotateY(heading);
    m_pTarget = target;
    m_ItemId = itemId;
    Show();
}

// The target is cleared before the actions end, so they no longer see it. The hit flag is armed
// again so that the next appearance can be hit at once.
void CMapNpc::Disappear(bool endActions) {
    EnableRender(false);
    m_ItemId = 0;
    m_pTarget = nullptr;
    if (endActions) ResetActions();
    m_bHitArmed = true;
}

// Unlike CheckBallHit, this does not look at m_bHitArmed, so it stays true on each call while the
// ball is close and moving. Passing false tests without changing the ball.
bool CMapNpc::BallTouches(bool makeContact) {
    CBall* ball = Npc_Ball();
    if (ball == nullptr || ball->m_pHolder != nullptr || !(ball->m_Velocity.Length() > 0.005f)) return false;
    if (!(FlatDistance(ball->m_Position) < 0.7f)) return false;
    if (makeContact) ball->AddCollider(this);
    return true;
}

// Heading 0 looks along +z, hence x before z in atan2. Wrapping picks the short way round: from
// heading -3 to direction 3 the turn is about -0.28, not 6, and a share of 0.5 makes half of it.
void CMapNpc::TurnToward(const OrvoVec3& point, float share) {
    const float a = Npc_Wrap(std::atan2(point.x - m_Position.x, point.z - m_Position.z) - m_fHeading);
    RotateY(a * share);
}

void CMapNpc::AddDrops(const std::vector<CNpcDropEntry>& drops) {
    const CActorWorld* world = World();
    for (const CNpcDropEntry& drop : drops) {
        if (drop.m_Ratio == 0 || (world != nullptr && world->IsItemExcluded(drop.m_Id))) continue;
        // Ratios 3 and 1 put the first id in three of the four places, which gives it three
        // quarters of the draws in DropItemBox.
        for (int32_t n = 0; n < drop.m_Ratio; ++n) m_DropItems.push_back(drop.m_Id);
    }
}

// ---- CMapNpcManager ----

CMapNpcManager::CMapNpcManager() : CActorList(OrvoString("MapNPCRoot")) {
    m_Tasks.reserve(kTaskGrowth);
}

CMapNpcManager::~CMapNpcManager() {
    for (size_t i = 0; i < m_Tasks.size(); ++i) {
        m_Tasks[i]->Stop(false);
        // Ownership is the value noted when the task was created, so a client that has come or
        // gone since does not change who deletes it.
        if (!m_TaskOwnedByClient[i]) delete m_Tasks[i];
    }
}

void CMapNpcManager::CreateNpcs(const CMapNpcInfo* entries, int32_t count) {
    for (int32_t i = 0; entries != nullptr && i < count; ++i) {
        const CMapNpcInfo& entry = entries[i];
        // A fresh description for each entry keeps values from carrying over; side, emblems and
        // hittable stay at their defaults, so these NPCs start on side -1 and not hittable.
        CMapNpcDesc desc;
        desc.m_pManager = this;
        desc.m_pParent = GetNode();
        desc.m_strModel = entry.m_Model;
        desc.m_strGroup = entry.m_Group;
        desc.m_strShadow = entry.m_Shadow;
        desc.m_strType = entry.m_Name;
        desc.m_Position = OrvoVec3(entry.m_Position[0], entry.m_Position[1], entry.m_Position[2]);
        desc.m_Rotation = OrvoVec3(entry.m_Rotation[0], entry.m_Rotation[1], entry.m_Rotation[2]);
        desc.m_strExternal = entry.m_External;
        Add(CMapNpcFactory::Instance().Create(entry.m_Name.c_str(), &desc));
    }
}

void CMapNpcManager::CreateTasks(const OrvoString* names, int32_t count) {
    for (int32_t i = 0; names != nullptr && i < count; ++i) {
        // The id is the index in names, not in m_Tasks: if the second of three names creates
        // nothing, the tasks kept have ids 0 and 2.
        CMapTask::CCreation creation{this, i, names[i]};
        CMapTask* task = CMapTaskFactory::Instance().Create(names[i].c_str(), &creation);
        if (task == nullptr) continue;
        if (m_Tasks.size() == m_Tasks.capacity()) m_Tasks.reserve(m_Tasks.size() + kTaskGrowth);
        m_Tasks.push_back(task);
        // Runs parallel to m_Tasks, so both must grow together for the index to match.
        m_TaskOwnedByClient.push_back(CMatchTask_IsOwnedByClient());
    }
}

void CMapNpcManager::StartTasks() {
    for (CMapTask* task : m_Tasks) task->Start(0);
}

void CMapNpcManager::StepTasks(float dt) {
    for (size_t i = 0; i < m_Tasks.size(); ++i) {
        CMapTask* task = m_Tasks[i];
        // Tasks that are ending are stepped as well, so they can finish. Client-owned ones are
        // left out because they would otherwise advance twice.
        if (!m_TaskOwnedByClient[i] &&
            (task->m_TaskState == CMatchTask::TASK_RUNNING || task->m_TaskState == CMatchTask::TASK_ENDING))
            task->Update(dt);
    }
}

bool CMapNpcManager::CallNpc(const char* name, const OrvoVec3& position, float heading, CActor* target,
                             bool followCamera, int32_t itemId) {
    // A name that is not found and an actor that is not a map NPC both give null, and then nothing
    // is changed.
    CMapNpc* npc = dynamic_cast<CMapNpc*>(Find(name));
    if (npc == nullptr) return false;
    npc->Appear(position, heading, target, itemId);
    if (followCamera) {
        if (CActorWorld* world = ActorWorld()) world->SetCameraTarget(npc, false);
    }
    return true;
}

void CMapNpcManager::BroadcastBallEvent(int32_t value) {
    // A goal (1) or a ball over the bar (0) is what the Mexico chief's board shows next.
    if (value == 1 || value == 0) m_BoardState = value;
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (CNpcActor* npc = dynamic_cast<CNpcActor*>(Get(i))) npc->OnBallEvent(value);
    }
}
