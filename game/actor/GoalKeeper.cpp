// The goalkeeper: construction, its configuration file, halves and guard points, its frame,
// its physical helpers, timed effects, kick-off reset, snapshot and frame hash.

#include "actor/GoalKeeper.h"

#include <cmath>
#include <cstdio>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "Mesh/OrvoMesh.h"
#include "Mesh/OrvoSubmesh.h"
#include "Object/OrvoEntity.h"
#include "Shader/OrvoShader.h"
#include "action/KeeperActionFactory.h"
#include "actor/Action.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GroundProbe.h"
#include "data/DataTableReader.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "match/MapLocation.h"
#include "match/MatchHash.h"
#include "system/GameEffectNode.h"

namespace {

// A player closer than kPushReach is set down at kPushDistance from the keeper. The second must
// stay the larger, or the player would still be in reach and be pushed again on the next frame.
constexpr float kPushReach = 0.8f;
constexpr float kPushDistance = 1.8f;
constexpr float kColumnHeight = 1.2f;

// A chance of a reaction cell: one that is not a number reads as 0, one outside 0-100 as 100,
// both reported.
int32_t Percent(CDataRow& row, const char* name) {
    if (row.Has(name) && !Data_IsNumber(row.Text(name)))
        row.Report("%s \"%s\" is not a number; 0 is taken", name, row.Text(name));
    const int32_t value = row.Integer(name);
    // Both sides of the range end at 100, so -5 gives 100 just as 130 does.
    if (value >= 0 && value <= 100) return value;
    row.Report("%s \"%s\" lies outside 0 to 100; 100 is taken", name, row.Text(name));
    return 100;
}

// A number of the "General" element: the range a keeper can play with and the value of an
// ordinary keeper, which a missing or damaged one takes (reported). Out of range a value
// switches a rule off: a reach of 0 saves nothing standing, a hold of minutes never gives the
// ball back, a speed of 0 holds the clips still.
struct CKeeperNumber {
    const char* name;
    double lowest, highest;
    float ordinary;
};

constexpr CKeeperNumber kAnimSpeed = {"DefaultAnimSpeed", 0.1, 10.0, 1.0f};
// In the attributes' order.
constexpr CKeeperNumber kAttributeNumbers[kKeeperAttributes] = {
    {"MoveSpeed", 0.1, 10.0, 1.0f},       {"CatchRadius", 0.1, 5.0, 1.3f},
    {"CatchHeight", 0.1, 5.0, 2.2f},      {"HandPunchRadius", 0.05, 3.0, 0.5f},
    {"HeadPunchRadius", 0.05, 3.0, 0.4f}, {"BodyPunchRadius", 0.05, 3.0, 0.6f},
    {"FootPunchRadius", 0.05, 3.0, 0.4f}};
// The hold in 1/60 s, at most the six seconds a keeper may keep the ball; the throw's and the
// kick's release in clip time (a clip shorter than that still releases at its end).
constexpr CKeeperNumber kHoldTime = {"HoldTime", 0.0, 360.0, 60.0f};
constexpr CKeeperNumber kThrowTime = {"ThrowTime", 0.0, 600.0, 15.0f};
constexpr CKeeperNumber kKickTime = {"KickTime", 0.0, 600.0, 15.0f};

// A table key of the file (the level, the AntiAI table): missing, 0.
int32_t Key(CDataRow& row, const char* name) {
    float value = 0.0f;
    row.ReadNumber(name, -100000.0, 100000.0, value);
    // The cast drops a fraction, so 2.7 becomes key 2.
    return int32_t(value);
}

// A missing number is reported here and never reaches ReadNumber; one that is present is read over
// the ordinary value, within the number's own limits.
float Number(CDataRow& row, const CKeeperNumber& number) {
    float value = number.ordinary;
    if (!row.Has(number.name)) {
        row.Report("has no %s; %g is taken", number.name, double(number.ordinary));
        return value;
    }
    row.ReadNumber(number.name, number.lowest, number.highest, value);
    return value;
}

// A reaction's height threshold: missing or damaged, 0.
float Length(CDataRow& row) {
    float value = 0.0f;
    row.ReadNumber("Length", 0.0, 10.0, value);
    return value;
}

// The cells of one "CatchAction" or "JumpCatchAction" element.
void ReadReactions(CDataRow& element, float& length, CKeeperReaction (&cells)[kKeeperSpeedClasses]) {
    length = Length(element);
    CDataRows actions;
    element.Children("Action", actions);
    CDataRow action;
    // The position in the file picks the speed class. An action that cannot be read leaves its own
    // cell as it was and does not shift the later ones; actions beyond kKeeperSpeedClasses are
    // ignored.
    for (unsigned j = 0; j < actions.Count() && j < unsigned(kKeeperSpeedClasses); ++j) {
        if (!actions.Read(j, action)) continue;
        cells[j].m_Catching = Percent(action, "Catching");
        cells[j].m_Punching = Percent(action, "Punching");
        cells[j].m_Missing = Percent(action, "Missing");
    }
}

uint64_t HashVec(uint64_t hash, const OrvoVec3& v) {
    hash = MatchHash_Float(hash, v.x);
    hash = MatchHash_Float(hash, v.y);
    return MatchHash_Float(hash, v.z);
}

}  // namespace

// The order matters: the description feeds the guard points, the half gives the home position, and
// the configuration gives the clip speed, so all three come before the animation is made and the
// node is placed.
CGoalKeeper::CGoalKeeper(OrvoNode* parent, const CMapLocation* location, const CKeeperConfig& description,
                         const OrvoString& shadow, const OrvoString& originNode)
    : CActor(parent, description.m_Model, shadow, nullptr, location != nullptr ? location->GetTeam() : 0,
             originNode, 3, false, 1, 3),
      m_pLocation(location) {
    for (OrvoVec3& point : m_GuardPoints) point = OrvoVec3(0.0f, 0.0f, 0.0f);
    for (OrvoVec3& point : m_WorkGuardPoints) point = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_BodyDisc = OrvoPhyGeomCreator::CreateHorizRound(kBodyRadius);
    // Only a first ray, since UpdateCollisionShapes below replaces it with one at the keeper's
    // place.
    m_GroundRay = OrvoPhyGeomCreator::CreateSegment(OrvoVec3(0.0f, 1.0f, 0.0f), OrvoVec3(0.0f, -1.0f, 0.0f));
    m_SavedMatrix = mat4_identity;
    m_CatchBox = OrvoAABB(OrvoVec3(0.0f, 0.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f));
    Rename(OrvoString("GK"));
    m_strName = description.m_Name;
    SetFactory(&CKeeperActionFactory::Instance());
    // Has to precede SetHalf, which ends in ComputeGuardPoints and so reads the active lengths
    // from m_Description.
    m_Description = description;
    SetHalf(OrvoString("First"));
    m_fGuardHeading = m_fHomeHeading;
    // Guard point 0 lies HActiveLength from the home point along a unit vector, so this distance
    // is the half width of the guard line.
    const OrvoVec3 span = m_GuardPoints[0] - m_HomePosition;
    m_fGuardHalfWidth = Ball_Length(span);
    m_BallState = 0;
    m_ActionFlags[1] = 0;
    m_ActionFlags[0] = 3;
    m_fClipTimer = 0.0f;
    m_strClipName = "GK_noaction";
    m_LocalBox = OrvoAABB(OrvoVec3(-0.5f, 0.0f, -0.5f), OrvoVec3(0.5f, 1.2f, 0.5f));
    LoadConfig(m_Description.m_FilePath.c_str());
    const OrvoColor colour =
        m_Side == 0 ? OrvoColor(0.0f, 0.0f, 1.0f, 1.0f) : OrvoColor(1.0f, 0.0f, 0.0f, 1.0f);
    SetNameLabel(ActorOverlays().CreateNameLabel(*this, m_strName, colour, 20.0f, 1.0f));
    m_pAnimController = CreateAnimation(OrvoString("GK_noaction"));
    if (m_pAnimController != nullptr)
        m_pAnimController->Weight(0.0f).FadeIn(5.0f, false).Loop(true).Play(0.0f).Speed(m_fAnimSpeed);
    Translate(m_HomePosition);
    RotateY(m_fHomeHeading);
    SnapToGround();
    AddAction("GoalKeeping");
    // The qualified call passes by the keeper's own AttachOverlays, which would add "GoalKeeping"
    // a second time.
    CActor::AttachOverlays();
    UpdateCollisionShapes();
    m_GuardTarget = OrvoVec3(0.0f, 0.0f, 0.0f);
    ComputeGuardPoints();
    ApplyKit(m_Description.m_Model, m_Description.m_Texture);
    // SetGuardHeading swaps entries of the working copies, while m_GuardPoints keeps the order
    // that the kick-off reset copies back.
    for (int i = 0; i < 3; ++i) m_WorkGuardPoints[i] = m_GuardPoints[i];
    m_pThrowTarget = nullptr;
    ShowMarker(1, true);
    ShowMarker(5, true);
}

CGoalKeeper::~CGoalKeeper() {
    ClearDisplacements();
    m_BodyDisc.SetNull();
    m_GroundRay.SetNull();
    for (std::vector<CKeeperChanceModifier>& list : m_ChanceLists) list.clear();
}

// Null and actors of another type both give null, so callers can pass any entry of the world's
// keeper list and need to test only the result.
CGoalKeeper* CGoalKeeper::Of(CActor* actor) {
    return actor != nullptr && actor->GetType() == ACTORTYPE_KEEPER ? static_cast<CGoalKeeper*>(actor)
                                                                    : nullptr;
}

// The list owns its records through unique_ptr, so clearing it also deletes them; no pointer to a
// record may be used afterwards.
void CGoalKeeper::ClearDisplacements() {
    m_Displacements.clear();
}

// ---- Configuration and halves ----

void CGoalKeeper::LoadConfig(const char* path) {
    // Without a path the keeper keeps its present numbers; not even the ordinary ones are taken.
    if (path == nullptr || path[0] == '\0') return;
    // Set before parsing, so that a file that cannot be read still leaves the keeper with numbers
    // it can play with.
    TakeOrdinaryValues();
    CDataRows document;
    CDataRow root;
    if (!document.ParseDocument(path, "GoalKeeper", true,
                                "the keeper has an ordinary reach and no chance to save") ||
        !document.Read(0, root))
        return;
    CDataRows generals;
    CDataRow general;
    root.Children("General", generals);
    // Only the first General element counts.
    if (generals.Read(0, general))
        ReadGeneral(general);
    else
        root.Report("has no General; an ordinary keeper's reach, speed and times are taken");
    CDataRows catches, dives;
    CDataRow element;
    root.Children("CatchAction", catches);
    // The order of the elements is their meaning: element i fills height zone i. Surplus elements
    // are ignored, and zones without an element keep what they had. The dives below follow the
    // same rule.
    for (unsigned i = 0; i < catches.Count() && i < unsigned(kKeeperHeightZones); ++i)
        if (catches.Read(i, element)) ReadReactions(element, m_CatchLengths[i], m_CatchTable[i]);
    root.Children("JumpCatchAction", dives);
    for (unsigned k = 0; k < dives.Count() && k < unsigned(kKeeperDiveKinds); ++k)
        if (dives.Read(k, element)) ReadReactions(element, m_DiveLengths[k], m_DiveTable[k]);
}

// The level, the AntiAI key and the reaction tables are not reset here.
void CGoalKeeper::TakeOrdinaryValues() {
    m_fAnimSpeed = kAnimSpeed.ordinary;
    for (int i = 0; i < kKeeperAttributes; ++i)
        m_Attributes[i].m_fValue = m_Attributes[i].m_fBase = kAttributeNumbers[i].ordinary;
    m_fHoldTime = kHoldTime.ordinary;
    m_fThrowTime = kThrowTime.ordinary;
    m_fKickTime = kKickTime.ordinary;
}

void CGoalKeeper::ReadGeneral(CDataRow& general) {
    m_Level = Key(general, "Level");
    m_AntiAIKey = Key(general, "AttrModifyIndex");
    m_fAnimSpeed = Number(general, kAnimSpeed);
    // Value and base start out equal. ApplyAntiAIRecord later changes m_fValue alone, so the base
    // keeps the number from the file.
    for (int i = 0; i < kKeeperAttributes; ++i)
        m_Attributes[i].m_fValue = m_Attributes[i].m_fBase = Number(general, kAttributeNumbers[i]);
    m_fHoldTime = Number(general, kHoldTime);
    m_fThrowTime = Number(general, kThrowTime);
    m_fKickTime = Number(general, kKickTime);
}

// The name of the half is the key into the stage's boxes, and side 0 uses the home set. Without a
// stage or a location the fields each would supply keep their earlier values.
void CGoalKeeper::SetHalf(const OrvoString& half) {
    CActorWorld* world = World();
    CStageData* stage = world != nullptr ? world->GetStageData() : nullptr;
    if (stage != nullptr) {
        std::map<OrvoString, OrvoVec3>& lows = m_Side == 0 ? stage->m_HomeBoxMin : stage->m_AwayBoxMin;
        std::map<OrvoString, OrvoVec3>& highs = m_Side == 0 ? stage->m_HomeBoxMax : stage->m_AwayBoxMax;
        // The map's operator[] adds an entry for a name it does not have, which is why the
        // references to the maps are not const.
        m_CatchBox = OrvoAABB(lows[half], highs[half]);
        m_WorldBox = m_CatchBox;
        m_GoalPosition = stage->GetGoalPosition(m_Side);
    }
    if (m_pLocation != nullptr) {
        m_HomePosition = m_pLocation->m_Position;
        m_fHomeHeading = m_pLocation->GetAngle();
        m_fThrowAngleMin = m_pLocation->GetFloat(2);
        m_fThrowAngleMax = m_pLocation->GetFloat(3);
        m_fPassRadiusMin = m_pLocation->GetFloat(4);
        m_fPassRadiusMax = m_pLocation->GetFloat(5);
        m_fThrowKickRadius = m_pLocation->GetFloat(6);
        m_fDefenceRadius = m_pLocation->GetFloat(7);
    }
    // Comes last because the guard points are built from the home position and heading set just
    // above.
    ComputeGuardPoints();
}

void CGoalKeeper::ComputeGuardPoints() {
    // The line runs across the goal's facing, to the keeper's left and right of the home point,
    // HActiveLength either way. A goal without a facing takes the keeper's home heading.
    const CActorWorld* world = World();
    const CStageData* stage = world != nullptr ? world->GetStageData() : nullptr;
    OrvoVec3 facing = stage != nullptr ? stage->GetGoalDirection(m_Side) : OrvoVec3(0.0f, 0.0f, 0.0f);
    // Flattened first, so that a tilted goal direction cannot lift one end of the guard line above
    // the other.
    facing.y = 0.0f;
    // Headings are measured from +z towards +x: 0 looks along (0, 0, 1) and a quarter turn along
    // (1, 0, 0). The other methods of the keeper use the same convention.
    if (!Ball_Normalise(facing)) facing = OrvoVec3(std::sin(m_fHomeHeading), 0.0f, std::cos(m_fHomeHeading));
    // A facing of (0, 0, 1) gives (-1, 0, 0), so with a home point at the origin and a length of 2
    // the ends lie at x = -2 and x = 2.
    const OrvoVec3 left(-facing.z, 0.0f, facing.x);
    const float w = m_Description.m_HActiveLength;
    m_GuardPoints[0] = m_HomePosition + left * w;
    m_GuardPoints[1] = m_HomePosition - left * w;
    // The third point is not on the line but straight above the home point.
    m_GuardPoints[2] = m_HomePosition + OrvoVec3(0.0f, m_Description.m_VActiveLength, 0.0f);
}

// The kit is a frame number in the textures of shirt, shoes and trousers. Mesh and shaders are
// cloned before the frame is set, so that the choice is made on this keeper's copies; a part that
// the model does not have is skipped.
void CGoalKeeper::ApplyKit(const OrvoString& model, int32_t kit) {
    OrvoEntity* body = dynamic_cast<OrvoEntity*>(GetSubHierarchy(model + "_body"));
    if (body == nullptr || body->GetMesh().IsNull()) return;
    OrvoMeshPtr mesh = body->CloneMesh(OrvoString(), false);
    if (mesh.IsNull()) return;
    static const char* const kParts[][2] = {{"_body/clothesout", "skinClothSet"},
                                            {"_body/shoe", "skinShoes"},
                                            {"_body/trousers", "skinTrousers"}};
    for (const auto& part : kParts) {
        if (mesh->GetSubmesh(model + part[0]) == nullptr) continue;
        OrvoShaderPtr shader =
            mesh->CloneShader(OrvoString(part[1]), OrvoString(part[1]), false, OrvoString());
        // A negative kit takes frame 0, as the conversion to unsigned would turn -1 into a huge
        // frame number.
        if (!shader.IsNull()) shader->SetCurrentFrame(unsigned(kit < 0 ? 0 : kit));
    }
}

float CGoalKeeper::GetAttribute(int32_t index) const {
    return index >= 0 && index < kKeeperAttributes ? m_Attributes[index].m_fValue : 0.0f;
}

// The returned pointer leads into the vector and holds only until the list grows or loses an
// entry, so it must not be kept. A list number out of range gives null.
CKeeperChanceModifier* CGoalKeeper::AddChanceModifier(int32_t list, const CKeeperChanceModifier& entry) {
    if (list < 0 || list >= kKeeperChanceLists) return nullptr;
    std::vector<CKeeperChanceModifier>& chances = m_ChanceLists[list];
    if (chances.size() == chances.capacity()) chances.reserve(chances.size() + 16);
    chances.push_back(entry);
    return &chances.back();
}

void CGoalKeeper::UpdateChanceModifiers() {
    // Each list is walked from its end, so that an erase moves only entries already counted down.
    // An entry goes when its counter reaches exactly 0: one added with 3 is erased by the third
    // call.
    for (std::vector<CKeeperChanceModifier>& list : m_ChanceLists)
        for (int32_t i = int32_t(list.size()) - 1; i >= 0; --i)
            if (--list[size_t(i)].m_FramesLeft == 0) list.erase(list.begin() + i);
}

// The sum is not held to 0 to 100 here; a caller that needs a percentage has to limit it. An
// unknown list adds nothing.
int32_t CGoalKeeper::SumChanceModifiers(int32_t list) const {
    if (list < 0 || list >= kKeeperChanceLists) return 0;
    int32_t sum = 0;
    for (const CKeeperChanceModifier& entry : m_ChanceLists[list]) sum += entry.m_Value;
    return sum;
}

// The cases must follow the order of kAttributeNumbers, since ApplyAntiAIRecord uses one index for
// both; a new attribute needs an entry in each.
float CGoalKeeper::Adjustment(const KeeperAntiAIRecord& record, int32_t attribute) {
    switch (attribute) {
        case 0:
            return record.MOVESPD;
        case 1:
            return record.CATCHRADIUS;
        case 2:
            return record.CATCHHEIGHT;
        case 3:
            return record.PUNCHRADIUS_HAND;
        case 4:
            return record.PUNCHRADIUS_HEAD;
        case 5:
            return record.PUNCHRADIUS_BODY;
        case 6:
            return record.PUNCHRADIUS_FOOT;
        default:
            return 0.0f;
    }
}

// A player run by the AI is looked up by the first entry of its AI setup, another by its level
// tier, both under this keeper's AntiAIKey. Without SYSTEMINFO the record stays as constructed.
KeeperAntiAIRecord CGoalKeeper::AntiAIRecordOf(const CPlayer& player) const {
    KeeperAntiAIRecord record;
    if (SYSTEMINFO == nullptr) return record;
    if (player.m_bAI)
        SYSTEMINFO->GetAntiAIComputer(m_AntiAIKey, player.m_AISetup[0], record);
    else
        SYSTEMINFO->GetAntiAIRealPlayer(m_AntiAIKey, player.GetLevelTier(), record);
    return record;
}

void CGoalKeeper::ApplyAntiAI(const CPlayer& player, float sign) {
    ApplyAntiAIRecord(AntiAIRecordOf(player), sign);
}

// The adjustment is a share of the present value, not of m_fBase, so successive calls multiply: a
// catch radius of 1.3 with an adjustment of 0.1 and sign 1 becomes 1.43.
void CGoalKeeper::ApplyAntiAIRecord(const KeeperAntiAIRecord& record, float sign) {
    for (int32_t j = 0; j < kKeeperAttributes; ++j) {
        const float a = m_Attributes[j].m_fValue;
        m_Attributes[j].m_fValue = a + sign * (a * Adjustment(record, j));
    }
}

// ---- Facing ----

void CGoalKeeper::SetGuardHeading(float angle) {
    m_fGuardHeading = WrapAngle(angle);
    // Left and right change places on every call, whatever the angle, so a second call puts them
    // back. Call this once for each turn round, not once a frame.
    std::swap(m_WorkGuardPoints[0], m_WorkGuardPoints[1]);
}

// Node and m_fHeading must turn together, because FaceHeading works out the next turn from
// m_fHeading and not from the node.
void CGoalKeeper::TurnBy(float angle) {
    RotateY(angle);
    m_fHeading = WrapAngle(m_fHeading + angle);
}

void CGoalKeeper::FaceHeading(float heading) {
    TurnBy(WrapAngle(heading - m_fHeading));
}

// The x difference goes first into atan2 because headings start at +z. A point on the keeper's own
// spot gives heading 0.
void CGoalKeeper::FacePoint(const OrvoVec3& point) {
    FaceHeading(std::atan2(point.x - m_Position.x, point.z - m_Position.z));
}

void CGoalKeeper::FaceActor(const CActor* actor) {
    if (actor != nullptr) FacePoint(actor->m_Position);
}

bool CGoalKeeper::IsFacingAway() const {
    const float a = m_fGuardHeading, b = m_fHomeHeading;
    // This is the cosine of the angle between the two headings, so neither has to be wrapped
    // first. It is negative beyond a quarter turn.
    return std::cos(a) * std::cos(b) + std::sin(a) * std::sin(b) < 0.0f;
}

// Takes away the part of the offset that runs along the guard heading and keeps the sideways part
// and the height. With the home point at the origin and heading 0, (3, 1, 5) becomes (3, 1, 0).
OrvoVec3 CGoalKeeper::Lateral(const OrvoVec3& point) const {
    const OrvoVec3 f(std::sin(m_fGuardHeading), 0.0f, std::cos(m_fGuardHeading));
    const OrvoVec3 d = point - m_HomePosition;
    return d - f * (d * f);
}

// ---- The frame ----

int CGoalKeeper::Update(float time, bool originOnly, bool descend) {
    // While the match is not live only the base class runs: nobody is pushed and the chance
    // modifiers do not count down.
    if (!IsMatchLive()) return CActor::Update(time, originOnly, descend);
    // The position is refreshed from the node first, as the team marker and the pushing below
    // measure from m_Position.
    UpdatePositionFromNode();
    UpdateActions(time);
    UpdateTimedEffects();
    if (m_pTeamMarker != nullptr && m_pTeamMarker->IsRender()) {
        // Built anew from identity each frame, so that the offsets do not add up.
        m_pTeamMarker->Identity();
        m_pTeamMarker->Translate(m_Position + OrvoVec3(0.0f, 0.01f, 0.0f));
    }
    CActorWorld* world = World();
    // Must come before PushNearPlayers, which reads m_pWatchedBall. If the world has no ball just
    // now, the last one stays watched.
    if (CBall* ball = CBall::Of(world->GetBall())) m_pWatchedBall = ball;
    PushNearPlayers();
    // Runs after the actions, so an entry that an action adds with one frame left is gone before
    // the next frame's actions.
    UpdateChanceModifiers();
    return CActor::Update(time, originOnly, descend);
}

void CGoalKeeper::PushNearPlayers() {
    CActorWorld* world = World();
    const bool effects = world->GetModeType() != MODE_MISSION;
    for (const auto& entry : world->GetPlayers()) {
        CPlayer* player = entry.second;
        if (player == nullptr) continue;
        // Height is left out, so a player in the air above the keeper is pushed as well.
        OrvoVec3 away(player->m_Position.x - m_Position.x, 0.0f, player->m_Position.z - m_Position.z);
        const float d = Ball_Length(away);
        if (!(d < kPushReach)) continue;
        // A player standing on the keeper's spot goes out ahead of it.
        if (!Ball_Normalise(away)) away = OrvoVec3(std::sin(m_fHeading), 0.0f, std::cos(m_fHeading));
        // At a distance of 0.5 the move is 1.3, which puts the player exactly 1.8 away. m_Position
        // is moved along with the node because the kick and the effect below start from it.
        const OrvoVec3 move = away * (kPushDistance - d);
        player->WTranslate(move);
        player->m_Position += move;
        // A player with this bit set is still moved, but keeps the ball and the running action and
        // gets no effect.
        if ((player->m_nCommandMask & 0x40u) != 0) continue;
        CBall* ball = m_pWatchedBall;
        CAction* main = player->GetAction(0);
        // Losing the ball needs both the player's state and the ball's holder to agree. The ball
        // is then freed and kicked towards a point 10 ahead of the player's new place. A player in
        // state 1 whom the ball does not name as holder is only moved and gets the effect.
        if (player->m_BallState == 1 && ball != nullptr && ball->m_pHolder == player) {
            const float h = player->m_fHeading;
            if (main != nullptr)
                if (CAction* lost = main->ActionQuitNext("LostBall"))
                    lost->SetParameter(OrvoStringConverter::ToString(true));
            ball->ClearHolder();
            ball->SetKick(20.0f, 0.0f, 1);
            ball->KickToward(player->m_Position + OrvoVec3(std::sin(h), 0.0f, std::cos(h)) * 10.0f);
        } else if (player->m_BallState != 1 && main != nullptr) {
            main->ActionQuitNext("Pushed");
        }
        OrvoNode* root = world->GetEffectRoot();
        if (effects && root != nullptr) {
            CGameEffectNode* down =
                new CGameEffectNode(OrvoString(player->m_Side == 0 ? "eff_blue_down" : "eff_red_down"), true);
            down->Translate(player->m_Position);
            root->AddChild(down);
        }
    }
}

void CGoalKeeper::SnapToGround() {
    const CActorWorld* world = World();
    OrvoSharedPtr<OrvoPhyMap> map =
        world != nullptr ? world->GetCollisionMap(1) : OrvoSharedPtr<OrvoPhyMap>();
    if (map.IsNull()) return;
    map->SetCollideLayer(1);
    // Measured from the node's matrix and not from m_Position, since the kick-off reset calls this
    // before it has set m_Position. Without ground the height stays.
    const CGroundProbe ground = Actor_ProbeGround(*map, GetMatrix()[3].ToVec3(), -10.0f, 10.0f);
    if (ground.m_bProbed) TranslateY(ground.m_fDifference);
}

// ---- Physics ----

void CGoalKeeper::SaveMatrix() {
    // More than a save: the node first moves by m_Impulse, so each call advances the keeper by one
    // step of its fall. The copy is then raised by 0.5, while the node itself is not.
    if (!m_GroundRay.IsNull()) WTranslate(m_Impulse);
    m_SavedMatrix = GetMatrix();
    m_SavedMatrix[3].y += 0.5f;
}

void CGoalKeeper::UpdateCollisionShapes() {
    SaveMatrix();
    if (!m_BodyDisc.IsNull()) {
        m_BodyDisc->UpdateMatrix(m_SavedMatrix);
        m_BodyDisc->UpdateAABB();
    }
    const OrvoVec3 at = m_SavedMatrix[3].ToVec3();
    // The ray starts 0.5 above the keeper's origin and ends at y = -10, so ground slightly above
    // the feet is still crossed. Its points are in world space, hence the identity matrix below.
    m_GroundRay = OrvoPhyGeomCreator::CreateSegment(at, OrvoVec3(at.x, -10.0f, at.z));
    if (!m_GroundRay.IsNull()) {
        m_GroundRay->UpdateMatrix(mat4_identity);
        m_GroundRay->UpdateAABB();
    }
}

bool CGoalKeeper::CollideWithMap() {
    const CActorWorld* world = World();
    OrvoSharedPtr<OrvoPhyMap> map =
        world != nullptr ? world->GetCollisionMap(1) : OrvoSharedPtr<OrvoPhyMap>();
    if (map.IsNull() || m_GroundRay.IsNull()) return false;
    map->SetCollideLayer(1);
    OrvoContactGeom contacts[kContactRecords];
    const int count = map->CalcCollide(m_GroundRay.Get(), kContactRecords, contacts);
    if (count <= 0) return false;
    const OrvoVec3 predicted = m_Position + m_Impulse;
    float depth = 0.0f;
    for (int i = 0; i < count && i < kContactRecords; ++i) {
        const float below = (predicted - contacts[i].pos) * contacts[i].normal;
        if (below > depth) depth = below;
    }
    // Cleared only after the predicted position has used it. ApplyDisplacements then adds the
    // acceleration, so the next step starts with that alone.
    m_Impulse = OrvoVec3(0.0f, 0.0f, 0.0f);
    ActorImpulse* up = new ActorImpulse();
    up->m_Direction = OrvoVec3(0.0f, 1.0f, 0.0f);
    up->m_fMagnitude = depth;
    AddDisplacement(up);
    return true;
}

// Gives one push out of several contacts: against the sum of their normals, by their mean depth,
// so depths of 0.1 and 0.3 give 0.2. Without a contact out is not written.
bool CGoalKeeper::CollideBody(OrvoPhyBaseGeom* shape, ActorImpulse& out) {
    if (shape == nullptr || m_BodyDisc.IsNull()) return false;
    OrvoContactGeom contacts[kContactRecords];
    const int count = shape->CalcCollide(m_BodyDisc.Get(), kContactRecords, contacts);
    if (count <= 0) return false;
    OrvoVec3 sum(0.0f, 0.0f, 0.0f);
    float depth = 0.0f;
    for (int i = 0; i < count && i < kContactRecords; ++i) {
        sum += contacts[i].normal;
        depth += contacts[i].depth;
    }
    Ball_Normalise(sum);
    out.m_Direction = -sum;
    out.m_fMagnitude = depth / float(count);
    return true;
}

// All records are added up and applied as a single move, then dropped, so each counts once.
void CGoalKeeper::ApplyDisplacements() {
    OrvoVec3 move(0.0f, 0.0f, 0.0f);
    for (const std::unique_ptr<ActorImpulse>& record : m_Displacements)
        move += record->m_Direction * record->m_fMagnitude;
    WTranslate(move);
    ClearDisplacements();
    // Added after the move, so it takes effect in the next SaveMatrix. Without ground contact it
    // builds up: an acceleration of -0.01 gives impulses of -0.01, -0.02 and so on.
    m_Impulse += m_Acceleration;
}

void CGoalKeeper::StepPhysics(bool run) {
    if (!run) return;
    // The order is fixed: the shapes move to the keeper's new place, the map test leaves its
    // correction as a displacement, and the last call carries it out.
    UpdateCollisionShapes();
    CollideWithMap();
    ApplyDisplacements();
}

int32_t CGoalKeeper::AddDisplacement(ActorImpulse* record) {
    // The list takes ownership, so the record must come from new and must not be deleted by the
    // caller. Null adds nothing and only the count is returned.
    if (record != nullptr) m_Displacements.emplace_back(record);
    return int32_t(m_Displacements.size());
}

// Tests a path against an upright column around the keeper. lo and hi bound the part of the path
// within the column's height, and fraction is where on the path, from 0 to 1, the column is
// entered; it is written only on a hit.
bool CGoalKeeper::IntersectSegment(const OrvoVec3& from, const OrvoVec3& to, float& fraction) const {
    const float foot = m_Position.y, head = foot + kColumnHeight;
    const float radius = m_fColumnRadius + 0.2f;
    float lo = 0.0f, hi = 1.0f;
    const float dy = to.y - from.y;
    // A level path would divide by zero below; it is wholly inside the height range or wholly
    // outside.
    if (dy == 0.0f) {
        if (from.y < foot || from.y > head) return false;
    } else {
        // With the foot at 0, a path falling from 2.2 to 0.2 gives a = 1.1 and b = 0.5, so only
        // its second half, 0.5 to 1, can hit.
        const float a = (foot - from.y) / dy, b = (head - from.y) / dy;
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
        if (lo > hi) return false;
    }
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float sx = from.x - m_Position.x, sz = from.z - m_Position.z;
    // Coefficients of the squared horizontal distance to the axis less the squared radius, as a
    // quadratic in the fraction; a negative value means inside.
    const float qa = dx * dx + dz * dz, qb = 2.0f * (dx * sx + dz * sz),
                qc = sx * sx + sz * sz - radius * radius;
    // Inside the column where the path enters its height: it enters there.
    const float atLo = qc + lo * (qb + lo * qa);
    if (atLo <= 0.0f) {
        fraction = lo;
        return true;
    }
    const float discriminant = qb * qb - 4.0f * qa * qc;
    // With qa at 0 the path has no horizontal run and cannot reach the column from outside; the
    // test also guards the division. A path that only grazes the circle is a miss.
    if (!(qa > 0.0f) || !(discriminant > 0.0f)) return false;
    // The smaller root is the entry. A path from z = -5 to 5 through the axis with radius 1 has qa
    // 100, qb -100 and qc 24, so t = (100 - 20) / 200 = 0.4, which is z = -1.
    const float t = (-qb - OrvoMath::Sqrt(discriminant)) / (2.0f * qa);
    if (t < lo || t > hi) return false;
    fraction = std::min(1.0f, std::max(0.0f, t));
    return true;
}

// ---- Timed effects ----

void CGoalKeeper::AddTimedEffect(const CTimedEffect& effect) {
    // The base class keeps the effect; the keeper's own attributes are raised here and taken back
    // by LowerByEffect through the same function with false.
    CActor::AddTimedEffect(effect);
    ActorAttributes_ApplyEffect(m_Attributes, kKeeperAttributes, effect, true);
}

void CGoalKeeper::LowerByEffect(const CTimedEffect& effect) {
    ActorAttributes_ApplyEffect(m_Attributes, kKeeperAttributes, effect, false);
}

void CGoalKeeper::RemoveTimedEffectAt(int32_t index, CTimedEffect* out) {
    // The count before and after tells whether the base class found the effect. If it did not, out
    // stays unwritten.
    const int32_t before = GetTimedEffectCount();
    CTimedEffect removed;
    CActor::RemoveTimedEffectAt(index, &removed);
    // Only an effect that was there takes back what it gave.
    if (GetTimedEffectCount() == before) return;
    LowerByEffect(removed);
    if (out != nullptr) *out = removed;
}

void CGoalKeeper::RemoveTimedEffectById(int32_t id, CTimedEffect* out) {
    const int32_t before = GetTimedEffectCount();
    CTimedEffect removed;
    CActor::RemoveTimedEffectById(id, &removed);
    if (GetTimedEffectCount() == before) return;
    LowerByEffect(removed);
    if (out != nullptr) *out = removed;
}

void CGoalKeeper::AttachOverlays() {
    AddAction("GoalKeeping");
    CActor::AttachOverlays();
}

// ---- Kick-off ----

void CGoalKeeper::ResetForKickOff() {
    // The node is placed first and snapped to the ground; the position and heading fields follow
    // further down.
    Identity();
    Translate(m_HomePosition);
    m_fGuardHeading = m_fHomeHeading;
    RotateY(m_fGuardHeading);
    SnapToGround();
    // Takes back any swap that SetGuardHeading made during play.
    for (int i = 0; i < 3; ++i) m_WorkGuardPoints[i] = m_GuardPoints[i];
    m_ActionFlags[0] = 2;
    RemoveAllAnimations();
    m_strClipName = "GK_noaction";
    // The old controller pointer must be replaced right after the animations are removed.
    m_pAnimController = CreateAnimation(OrvoString("GK_noaction"));
    if (m_pAnimController != nullptr)
        m_pAnimController->Weight(0.0f).FadeIn(1.0f, false).Play(0.0f).Loop(true).Speed(m_fAnimSpeed);
    m_fClipTimer = 0.0f;
    const CActorWorld* world = World();
    const bool halfTime = world != nullptr && world->GetMatchPhase() == ACTOR_PHASE_HALF_TIME;
    StartAction(halfTime ? "Half" : "GoalKeeping");
    m_Position = m_HomePosition;
    // Previous and present values are made equal, so that the jump to the home point does not read
    // as movement.
    m_PrevPosition = m_HomePosition;
    m_fHeading = m_fHomeHeading;
    m_fPrevHeading = m_fHomeHeading;
    m_pThrowTarget = nullptr;
    if (world != nullptr) {
        const CBall* ball = CBall::Of(world->GetBall());
        if (ball != nullptr && ball->m_pHolder == this) ReleaseBall(0.0f);
    }
    // A ball reset before the keeper has left its hands already: the keeper holds nothing, so no
    // later reaction throws a ball it does not have, and the reset ball is nobody's release.
    m_BallState = 0;
    m_bOwnRelease = false;
    CActor::ResetForKickOff();
}

// ---- Snapshot and hash ----

void CGoalKeeper::SaveState() {
    ORVO_Print("------save\n");
    // Only the CKeeperPlay part is copied. A field that has to survive a restore belongs there or
    // in what CActor saves.
    m_Snapshot = static_cast<const CKeeperPlay&>(*this);
    CActor::SaveState();
}

void CGoalKeeper::RestoreState() {
    ORVO_Print("------load\n");
    static_cast<CKeeperPlay&>(*this) = m_Snapshot;
    CActor::RestoreState();
}

uint64_t CGoalKeeper::HashState(uint64_t hash) const {
    hash = CActor::HashState(hash);
    hash = ActorAttributes_Hash(hash, m_Attributes, kKeeperAttributes);
    for (const std::vector<CKeeperChanceModifier>& list : m_ChanceLists) {
        // The length goes in before the entries, so that an entry moved from one list to the next
        // changes the hash.
        hash = MatchHash_I32(hash, int32_t(list.size()));
        for (const CKeeperChanceModifier& entry : list) {
            hash = MatchHash_I32(hash, entry.m_Value);
            hash = MatchHash_I32(hash, entry.m_ItemId);
            hash = MatchHash_I32(hash, entry.m_FramesLeft);
        }
    }
    hash = MatchHash_Float(hash, m_fGuardHeading);
    hash = MatchHash_Float(hash, m_fTurnAngle);
    hash = MatchHash_Float(hash, m_fHomeTurn);
    hash = HashVec(hash, m_RunTarget);
    hash = HashVec(hash, m_GuardTarget);
    for (const OrvoVec3& point : m_WorkGuardPoints) hash = HashVec(hash, point);
    hash = MatchHash_I32(hash, m_bOwnRelease ? 1 : 0);
    hash = HashVec(hash, m_ReleasePoint);
    // The slot stands for the pointer, since addresses differ from run to run. The added 1 keeps
    // slot 0 apart from no target.
    return MatchHash_I32(hash, m_pThrowTarget != nullptr ? m_pThrowTarget->GetSlot() + 1 : 0);
}

// The snapshot needs clearing as well, or RestoreState would bring back a pointer to a player who
// is gone.
void CGoalKeeper::ForgetPlayer(const CPlayer* player) {
    if (player == nullptr) return;
    if (m_pThrowTarget == player) m_pThrowTarget = nullptr;
    if (m_Snapshot.m_pThrowTarget == player) m_Snapshot.m_pThrowTarget = nullptr;
}
