/*
 * Sends cars through two maps at random intervals and runs each one until it hits a player or
 * reaches the end of its way. CCarTask::Update counts frames and hands each new car to the
 * manager. A car's drive clip moves its node; CMapCar::Update takes the position from that node
 * and tests the players, and only then do the derived cars steer or settle on the ground. A car
 * ends by clearing m_bAlive.
 */
#include "npc/MapCars.h"

#include <cmath>
#include <memory>

#include "Animation/OrvoAnimation.h"
#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "kernel/print.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "npc/NpcFactories.h"
#include "system/GameEffectNode.h"

namespace {

const int32_t kNoEmblems[kEmblemSlots] = {};
// The tilt of the ramp on the CSHCar0 and CSHCar1 road, about 3.5 degrees: it falls 8.12 over the
// 134.11 units between x = 47.61 and x = 181.72.
const float kSlope = std::atan2(8.12f, 134.11f);

}  // namespace

// ---- Cars ----

CMapCar::CMapCar(int32_t kind, CMapNpcManager* manager)
    : CNpcActor(nullptr, OrvoString(kCarKinds[kind & 3].m_pModel), OrvoString("Car"),
                OrvoString("play_shadow"), kNoEmblems, -1, false, 1),
      m_pManager(manager) {
    // The mask keeps the index within 0 to 3 for any kind passed in.
    const CCarKind& car = kCarKinds[kind & 3];
    Rename(OrvoString("Car"));
    // The drive clip at full weight from its first frame: it is all that moves the car (a
    // fade-in from nothing would leave it standing).
    m_strClipName = car.m_pModel;
    m_pAnimController = CreateAnimation(OrvoString(car.m_pModel));
    if (m_pAnimController != nullptr) m_pAnimController->Weight(1.0f).Loop(true).Play(0.0f);
    // Centred on the origin in width and length, with its bottom at the origin's height.
    m_LocalBox = OrvoAABB(OrvoVec3(-car.m_fWidth / 2.0f, 0.0f, -car.m_fLength / 2.0f),
                          OrvoVec3(car.m_fWidth / 2.0f, car.m_fHeight, car.m_fLength / 2.0f));
    // One node update at time 0, past the actor's own (which waits for a match frame): it
    // installs the model, links the origin the drive clip moves and poses the clip's first
    // frame, so the car stands whole before its first frame.
    OrvoModelNode::Update(0.0f, false, true);
}

bool CMapCar::InPlay() const {
    const CActorWorld* world = World();
    return world != nullptr && world->IsInPlay();
}

int CMapCar::Update(float time, bool originOnly, bool descend) {
    CActorWorld* world = World();
    if (InPlay()) {
        // Must come before the box tests and the sound, which work from the position the clip has
        // given the car.
        UpdatePositionFromNode();
        MatchSound_Play3D("ACA_CarRunning", m_Position);
        for (const auto& entry : world->GetPlayers()) {
            CPlayer* player = entry.second;
            if (player == nullptr || (player->m_nCommandMask & 0x100u) != 0) continue;
            if (!Npc_BoxesTouch(GetWorldBox(), player->GetWorldBox())) continue;
            MatchSound_Play3D("ACA_CarExplosion", m_Position);
            if (OrvoNode* root = world->GetEffectRoot()) {
                CGameEffectNode* effect = new CGameEffectNode(OrvoString("eff_car_exploding"), true);
                effect->Translate(m_Position);
                root->AddChild(effect);
            }
            // The first touched player in the world's order uses up the car: the loop breaks, so
            // one car fells one player.
            m_bAlive = false;
            if (CAction* main = player->GetAction(0)) main->ActionQuitNext("FallOver");
            player->m_fFury = 0.0f;
            break;
        }
    }
    return CActor::Update(time, originOnly, descend);
}

CHanRiverCar::CHanRiverCar(int32_t kind, CMapNpcManager* manager) : CMapCar(kind, manager) {
    // Pairs of a start point and a driving direction. The first faces -z, which atan2(0, -1) turns
    // into a heading of PI; the second faces +z, heading 0.
    static const OrvoVec3 kStarts[2][2] = {{OrvoVec3(32.0f, 1.2f, 65.0f), OrvoVec3(0.0f, 0.0f, -1.0f)},
                                           {OrvoVec3(35.0f, 7.2f, -165.0f), OrvoVec3(0.0f, 0.0f, 1.0f)}};
    const OrvoVec3* start = kStarts[Match_Random() % 2];
    Translate(start[0]);
    RotateY(std::atan2(start[1].x, start[1].z));
    TryGround();
}

int CHanRiverCar::Update(float time, bool originOnly, bool descend) {
    const int result = CMapCar::Update(time, originOnly, descend);
    // The base update has moved the car by now, so it is set on the ground below its new position.
    if (InPlay()) TryGround();
    return result;
}

void CHanRiverCar::TryGround() {
    // Finding no usable ground is how this car's run ends, for example when it drives off the end
    // of the road.
    if (!AlignToGround()) m_bAlive = false;
}

bool CHanRiverCar::AlignToGround() {
    const CActorWorld* world = World();
    OrvoSharedPtr<OrvoPhyMap> map =
        world != nullptr ? world->GetCollisionMap(8) : OrvoSharedPtr<OrvoPhyMap>();
    if (map.IsNull()) return false;
    const OrvoMat4A16 m = GetWorldMatrix();
    // Row 3 of the world matrix is the position and row 2 the forward direction.
    const OrvoVec3 t(m[3].x, m[3].y, m[3].z), f(m[2].x, m[2].y, m[2].z);
    // A vertical probe from 10 units above the car to 10 below, so ground within that reach is
    // found on slopes as well.
    OrvoSharedPtr<OrvoPhyBaseGeom> probe =
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(t.x, t.y + 10.0f, t.z), OrvoVec3(t.x, t.y - 10.0f, t.z));
    if (probe.IsNull()) return false;
    probe->UpdateMatrix(mat4_identity);
    probe->UpdateAABB();
    map->SetCollideLayer(8);
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(probe.Get());
    // Exactly one hit is wanted. None means no ground, and with several it would be unclear which
    // surface carries the car.
    if (hits.IsNull() || hits->GetNum() != 1 || hits->GetData(0) == nullptr) return false;
    const OrvoTriColResData* hit = hits->GetData(0);
    const OrvoVec3 up = hit->dir;
    // The two cross products lay the forward direction into the ground plane. With up (0, 0.8,
    // -0.6) and forward (0, 0, 1), across is (0.8, 0, 0) and ahead (0, 0.48, 0.64), which climbs
    // with the slope.
    const OrvoVec3 across = up.Cross(f);
    const OrvoVec3 ahead = across.Cross(up);
    LookAt(hit->pos, hit->pos + ahead, OrvoVec3(0.0f, 1.0f, 0.0f));
    return true;
}

CSHCar0::CSHCar0(int32_t kind, CMapNpcManager* manager) : CMapCar(kind, manager) {
    Translate(-41.76f, -0.12f, 10.0f);
    RotateY(OrvoMath::PI);
}

int CSHCar0::Update(float time, bool originOnly, bool descend) {
    const int result = CMapCar::Update(time, originOnly, descend);
    if (!InPlay()) return result;
    const float x = m_Position.x, z = m_Position.z, px = m_PrevPosition.x, pz = m_PrevPosition.z;
    // Past the corner the car turns in proportion to its movement along z: a step of -0.45 gives
    // atan2(-0.45, 4.5), about -0.1 radians. As it swings towards +x that movement shrinks, and
    // the turning dies away by itself.
    if (z <= -13.08f) RotateY(std::atan2(z - pz, 4.5f));
    // Comparing with the previous x makes the tilt happen once, on the frame that crosses the top
    // of the ramp; on x alone it would add up every frame.
    if (x >= 47.61f && px < 47.61f) RotateX(kSlope);
    if (px >= 181.72f) m_bAlive = false;
    return result;
}

CSHCar1::CSHCar1(int32_t kind, CMapNpcManager* manager) : CMapCar(kind, manager) {
    // Starts at the bottom of the ramp, where CSHCar0 ends, facing -x and tilted to climb.
    Translate(181.72f, -8.12f, -16.48f);
    RotateY(-OrvoMath::PI / 2.0f);
    RotateX(-kSlope);
}

int CSHCar1::Update(float time, bool originOnly, bool descend) {
    const int result = CMapCar::Update(time, originOnly, descend);
    if (!InPlay()) return result;
    const float x = m_Position.x, px = m_PrevPosition.x, pz = m_PrevPosition.z;
    // The same self-ending turn, here from -x towards +z: a step of -0.3 along x gives about +0.1
    // radians.
    if (x <= -34.76f) RotateY(-std::atan2(x - px, 3.0f));
    // Undoes the constructor's tilt once, at the top of the ramp.
    if (x <= 47.61f && px > 47.61f) RotateX(kSlope);
    if (pz >= 10.0f) m_bAlive = false;
    return result;
}

// ---- Tasks ----

CCarTask::CCarTask(const CCreation& creation) : CMapTask(creation), m_Delay(Match_Random() % 6 + 2) {}

int32_t CCarTask::MatchFrames() {
    // Without settings, the same sum with fixed numbers: two periods of 300, three fades of 3 and
    // a half time of 20 make 629 seconds, or 37740 frames at 60 a second.
    if (SETTINGS == nullptr) return (300 * 2 + 3 * 3 + 20) * 60;
    return int32_t((SETTINGS->GetPeriodTime() * SETTINGS->GetPeriodNumber() + 3u * SETTINGS->GetFadeTime() +
                    SETTINGS->GetHalfTime()) *
                   SETTINGS->GetFps());
}

int32_t CCarTask::Start(int32_t) {
    // The caller's parameter is not used; the task is given the frames of a whole match.
    return CMatchTask::Start(MatchFrames());
}

int32_t CCarTaskHR::Start(int32_t parameter) {
    ORVO_Print("=====GAME REGISTER CAR TASK FOR HANRIVER MAP!=====\n");
    return CCarTask::Start(parameter);
}

void CCarTask::Update(float dt) {
    // The delay is 2 to 7 seconds, drawn anew after each car; at 60 frames a second a delay of 3
    // means 180 frames. Frames count only while the task is running.
    if (m_TaskState == TASK_RUNNING && ++m_Frames >= int32_t(Npc_Fps()) * m_Delay) {
        std::unique_ptr<CMapCar> car(Spawn());
        // The manager takes over the car. Without one the unique_ptr still holds it and deletes it
        // at the end of the block.
        if (m_pManager != nullptr) m_pManager->Add(car.release());
        m_Frames = 0;
        m_Delay = Match_Random() % 6 + 2;
    }
    CMatchTask::Update(dt);
}

CMapCar* CCarTaskHR::Spawn() {
    return new CHanRiverCar(Match_Random() % 4, m_pManager);
}

CMapCar* CCarTaskSH::Spawn() {
    // Both numbers are drawn before the choice, in a fixed order, so either kind of car uses up
    // the same two draws here.
    const int32_t r1 = Match_Random(), r2 = Match_Random();
    if (r2 % 2 == 0) return new CSHCar0(r1 % 4, m_pManager);
    return new CSHCar1(r1 % 4, m_pManager);
}

const CMapTaskRow kMapTaskRows[] = {{"CarTask_SH", &Npc_MakeTask<CCarTaskSH>},
                                    {"CarTask_HR", &Npc_MakeTask<CCarTaskHR>}};
static_assert(sizeof kMapTaskRows / sizeof kMapTaskRows[0] == kMapTaskRowCount, "the table's size");
