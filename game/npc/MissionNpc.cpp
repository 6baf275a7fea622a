/*
 * Runs a character that a mission script directs: it takes one script command at a time, carries
 * it out through actions, and asks for the next when no action is left. Around that loop it keeps
 * a look-at target, a move target and the ball, which it can hold in its hand, throw or kick.
 * Holding the ball means hanging the ball's node under the character's, so attaching and releasing
 * have to move the node and its position together. The state is saved, restored and hashed here on
 * top of what the base class covers.
 */
#include "npc/MissionNpc.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "actor/Action.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "actor/ScriptRunner.h"
#include "data/GameSettings.h"
#include "match/MatchHash.h"
#include "match/MatchSound.h"
#include "npc/NpcFactories.h"
#include "system/GameEffectNode.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

struct CThrowSound {
    const char* m_pKind;
    const char* m_pStem;
};
constexpr CThrowSound kThrowSounds[] = {
    {"Boy", "SPT_BoyThrow"},   {"Man", "SPT_ManThrow"},     {"Grandfa", "SPT_GrandfaThrow"},
    {"Girl", "SPT_GirlThrow"}, {"Woman", "SPT_WomanThrow"}, {"GrandMa", "SPT_GrandmaThrow"},
};

// A null description is allowed and stands for one with default values.
CMapNpcDesc DescOf(const CMapNpcDesc* desc) {
    return desc != nullptr ? *desc : CMapNpcDesc();
}

// The node's own turn about y: where its forward axis points.
float NodeYaw(OrvoNode& node) {
    const OrvoMat4A16& m = node.GetMatrix();
    // A forward axis of (0, 0, 1) gives 0 and (1, 0, 0) gives pi/2, the same sense as the atan2(x,
    // z) used for targets, so the two can be subtracted.
    return std::atan2(m[2].x, m[2].z);
}

// Where an actor's node stands in the world.
OrvoVec3 PlaceOf(const CActor& actor) {
    const OrvoMat4A16& m = actor.GetWorldMatrix();
    return OrvoVec3(m[3].x, m[3].y, m[3].z);
}

// Height is left out: from (0, 0, 0) to (3, 9, 4) is 5.
float FlatLength(const OrvoVec3& a, const OrvoVec3& b) {
    const float x = b.x - a.x, z = b.z - a.z;
    return std::sqrt(x * x + z * z);
}

uint64_t HashPoint(uint64_t hash, const OrvoVec3& p) {
    hash = MatchHash_Float(hash, p.x);
    hash = MatchHash_Float(hash, p.y);
    return MatchHash_Float(hash, p.z);
}

}  // namespace

CMissionNpc::CMissionNpc(const CMapNpcDesc* desc, int32_t id, const OrvoString& defaultAnim, bool guider,
                         int32_t ballMode)
    : CMapNpc(DescOf(desc)),
      m_strDefaultAnim(defaultAnim),
      m_bGuider(guider),
      m_Id(id),
      m_fCatchCosine(SETTINGS != nullptr ? SETTINGS->GetAZoneAngle() : 0.0f),
      m_BallMode(ballMode) {
    m_bGrounded = false;
    m_strName = DescOf(desc).m_strType;
    if (!m_strName.IsEmpty()) Rename(m_strName);
    CActorSpeechBubble* bubble = ActorOverlays().CreateSpeechBubble(
        *this, "CoachSay_bg.png", OrvoWString(), OrvoColor(0.0f, 0.0f, 0.0f, 1.0f), 20.0f, 1.0f);
    SetSpeechBubble(bubble);
    // The bubble may be null, so its layout is set only if there is one. It starts hidden.
    if (bubble != nullptr) {
        bubble->SetUV(0.0f, 0.203125f, 1.0f, 0.86328125f);
        bubble->SetRect(20.0f, 110.0f, 280.0f, -40.0f);
        bubble->SetOffset(20.0f, 65.0f);
        bubble->Hide();
    }
    if (!m_strDefaultAnim.IsEmpty()) StartClip(m_strDefaultAnim.c_str(), true, 5.0f);
    SetNameLabel(
        ActorOverlays().CreateNameLabel(*this, m_strName, OrvoColor(0.0f, 0.0f, 1.0f, 1.0f), 20.0f, 1.0f));
    AttachOverlays();
    for (int32_t marker : {0, 1, 5}) ShowMarker(marker, true);
}

CMissionNpc::~CMissionNpc() {
    // The actions go first: their teardown still speaks to this character.
    ResetActions();
    // An update of zero length lets the actions just reset finish their teardown while this object
    // is still whole. Left to the base destructor, they would meet a character whose own members
    // are gone.
    UpdateActions(0.0f);
    ReleaseAvatar();
}

// The position is read from the node first, because the actions and the marker work from
// m_Position. The script comes after the actions, so when the last action ends in this update the
// next command can start in the same frame. The call at the end goes straight to CActor and passes
// over CMapNpc::Update().
int CMissionNpc::Update(float time, bool originOnly, bool descend) {
    UpdatePositionFromNode();
    UpdateActions(time);
    if (m_pTeamMarker != nullptr && m_pTeamMarker->IsRender()) {
        // The marker is rebuilt from the identity each frame, otherwise the moves would add up. It
        // sits 0.01 above the character's position.
        m_pTeamMarker->Identity();
        m_pTeamMarker->Translate(m_Position);
        m_pTeamMarker->Translate(OrvoVec3(0.0f, 0.01f, 0.0f));
    }
    if (m_pScriptRunner != nullptr && m_pScriptRunner->GetState() == CScriptRunner::STATE_RUNNING)
        StepScript();
    if (m_pAnimController != nullptr) m_pAnimController->Speed(m_fAnimSpeed);
    return CActor::Update(time, originOnly, descend);
}

void CMissionNpc::ResetForKickOff() {
    Identity();
    m_fShotPower = 0.0f;
    m_LookAtMode = -1;
    m_LookAtPoint = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_pLookAtActor = nullptr;
    m_MoveTarget = OrvoVec3(0.0f, 0.0f, 0.0f);
    if (CAction* main = GetAction(0)) main->Quit();
    CMapNpc::ResetForKickOff();
}

void CMissionNpc::RunScript(const char* file) {
    CActor::RunScript(file);
    // Actions left from before would keep IsReadyForScript() false and hold up the new script's
    // first command. A null or empty file name stops right after this, so it only clears.
    ResetActions();
    if (file == nullptr || file[0] == '\0') return;
    if (m_pScriptRunner != nullptr) m_pScriptRunner->Load(file);
    m_LookAtMode = -1;
    m_LookAtPoint = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_pLookAtActor = nullptr;
    if (m_pSpeechBubble != nullptr) m_pSpeechBubble->Hide();
    m_fAnimSpeed = 1.0f;
}

void CMissionNpc::StopScript() {
    ResetActions();
    CActor::StopScript();
}

// Having no action left is the sign that the last command is done; this is what makes commands run
// one after another.
bool CMissionNpc::IsReadyForScript() const {
    return m_pScriptRunner != nullptr && m_pScriptRunner->HasLines() &&
           m_pScriptRunner->GetState() == CScriptRunner::STATE_RUNNING && GetActionCount() == 0;
}

void CMissionNpc::StepScript() {
    if (IsReadyForScript()) ExecuteScriptCommand(m_pScriptRunner->NextCommand());
    if (m_LookAtMode != 1) return;
    const OrvoVec3 p = GetLookAtPoint();
    const OrvoVec3 n = NodePosition();
    // The turn is the direction to the point less the node's present direction. It is worked out
    // anew each step while a script runs, so a character looking at a moving actor keeps following
    // him.
    const float turn = WrapAngle(std::atan2(p.x - n.x, p.z - n.z) - NodeYaw(*this));
    // A turn that is not a finite number would spoil the node's matrix for good, so it is dropped.
    if (std::isfinite(turn)) RotateY(turn);
}

// More than a test: every call also turns the character toward the target. The distance includes
// height, so a target 1 or more above or below is not reached even when he stands right under or
// over it.
bool CMissionNpc::HasReachedMoveTarget() {
    const OrvoVec3 d = m_MoveTarget - m_Position;
    RotateY(std::atan2(d.x, d.z) - m_fHeading);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 1.0f;
}

// An actor takes precedence over the point. The pointer is kept and not owned, and the place is
// read from it at each use.
void CMissionNpc::SetLookAt(CActor* actor, const OrvoVec3& point) {
    m_LookAtMode = 1;
    m_pLookAtActor = actor;
    m_LookAtPoint = actor != nullptr ? OrvoVec3(0.0f, 0.0f, 0.0f) : point;
}

OrvoVec3 CMissionNpc::GetLookAtPoint() const {
    return m_pLookAtActor != nullptr ? PlaceOf(*m_pLookAtActor) : m_LookAtPoint;
}

// ---- The ball ----

void CMissionNpc::AttachBall() {
    CBall* ball = Npc_Ball();
    if (ball == nullptr) return;
    ball->Stop();
    // The ball's own transform is cleared before it goes under the hand, so that the 0.2 set
    // afterwards is an offset from the hand and not from its old place on the pitch.
    ball->Identity();
    ball->m_bOutOfPlay = true;
    OrvoHierarchy* hand = GetSubHierarchy(OrvoString("ball"));
    (hand != nullptr ? hand : static_cast<OrvoHierarchy*>(this))->AddChild(ball);
    ball->Translate(OrvoVec3(0.2f, 0.0f, 0.0f));
    ball->SetPhysicsPosition(OrvoVec3(0.0f, 0.0f, 0.0f));
    ball->m_pHolder = this;
    m_BallState = 1;
    ball->ApplyShotToKeepers();
    ball->m_pPassGiver = nullptr;
}

void CMissionNpc::ReleaseBall() {
    CBall* ball = Npc_Ball();
    // Only a ball in the hand (state 1) is released; in any other state the call does nothing, so
    // callers need not check.
    if (ball == nullptr || m_BallState != 1) return;
    // The world matrix is copied before the ball changes parent and is reset, since both would
    // lose the place where the hand held it.
    const OrvoMat4A16 at = ball->GetWorldMatrix();
    ball->m_bOutOfPlay = false;
    if (OrvoHierarchy* parent = GetParent()) parent->AddChild(ball);
    ball->Identity();
    ball->m_Position = OrvoVec3(at[3].x, at[3].y, at[3].z);
    ball->SetPhysicsPosition(ball->m_Position);
    ball->WTranslate(ball->m_Position);
    ball->m_pHolder = nullptr;
    m_BallState = 0;
    // Without settings the distance falls back to 0.6.
    m_fBallOffset = SETTINGS != nullptr ? SETTINGS->GetNearDistance() : 0.6f;
}

// The group must match a table entry exactly, capitals included; for any other group the result is
// null and no sound is played.
const char* CMissionNpc::ThrowSound(const OrvoString& kind) {
    for (const CThrowSound& entry : kThrowSounds)
        if (kind.Cmp(entry.m_pKind) == 0) return entry.m_pStem;
    return nullptr;
}

void CMissionNpc::ThrowBallTo(CActor* target, const OrvoVec3& point) {
    ReleaseBall();
    const OrvoVec3 aim = target != nullptr ? PlaceOf(*target) : point;
    // The power grows with the distance over the ground: a target 8 away gets 40. KickBallTo()
    // uses 7 in place of 5 and gives 56.
    m_fShotPower = 5.0f * FlatLength(m_Position, aim);
    if (CBall* ball = Npc_Ball()) {
        ball->SetKick(m_fShotPower, 0.0f, 0);
        ball->KickToward(aim);
    }
    if (const char* sound = ThrowSound(m_strGroup)) MatchSound_Play3D(sound, m_Position);
    m_fShotPower = 0.0f;
}

// Unlike a throw, this does not go through ReleaseBall(): the ball is kicked from where it is, its
// holder is cleared, and the state becomes 2 whether or not a ball was found.
void CMissionNpc::KickBallTo(CActor* target, const OrvoVec3& point) {
    const OrvoVec3 aim = target != nullptr ? PlaceOf(*target) : point;
    m_fShotPower = 7.0f * FlatLength(m_Position, aim);
    if (CBall* ball = Npc_Ball()) {
        ball->SetKick(m_fShotPower, 0.0f, 0);
        ball->KickToward(aim);
        ball->ClearHolder();
    }
    m_BallState = 2;
    m_fBallOffset = SETTINGS != nullptr ? SETTINGS->GetNearDistance() : 0.6f;
    if (const char* sound = ThrowSound(m_strGroup)) MatchSound_Play3D(sound, m_Position);
    m_fShotPower = 0.0f;
}

// ---- The mission's side ----

CActor* CMissionNpc::FindNamedActor(const OrvoWString& name) const {
    // With a cast, its answer is final: a name it does not know is not searched for in the world,
    // and "REALPLAYER" gets no special treatment here.
    if (m_pCast != nullptr) return m_pCast->FindActor(name);
    const CActorWorld* world = World();
    if (world == nullptr) return nullptr;
    if (name.Cmp(u"REALPLAYER") == 0) return world->GetLocalPlayer();
    return world->FindActorByName(name.ToString().c_str());
}

// ---- State ----

uint64_t CMissionNpc::HashState(uint64_t hash) const {
    hash = CMapNpc::HashState(hash);
    hash = HashPoint(hash, m_MoveTarget);
    hash = MatchHash_I32(hash, m_LookAtMode);
    // The point is hashed as a place, not as the actor's pointer, because addresses differ from
    // one run to the next. The order of these calls is part of the result.
    hash = HashPoint(hash, GetLookAtPoint());
    hash = MatchHash_I32(hash, m_BallState);
    hash = MatchHash_I32(hash, m_bPlayerSkeleton ? 1 : 0);
    if (m_pScriptRunner != nullptr) {
        hash = MatchHash_I32(hash, m_pScriptRunner->GetState());
        hash = MatchHash_I32(hash, m_pScriptRunner->GetCurrentLine());
    }
    return MatchHash_I32(hash, GetActionCount());
}

void CMissionNpc::SaveState() {
    CMapNpc::SaveState();
    // The values are matched to the fields of CSaved by position, so a new field must be added in
    // the same place in both, and in RestoreState() as well.
    m_Saved = CSaved{m_MoveTarget, m_fShotPower, m_LookAtMode, m_LookAtPoint, m_pLookAtActor};
}

void CMissionNpc::RestoreState() {
    CMapNpc::RestoreState();
    m_MoveTarget = m_Saved.m_MoveTarget;
    m_fShotPower = m_Saved.m_fShotPower;
    m_LookAtMode = m_Saved.m_LookAtMode;
    m_LookAtPoint = m_Saved.m_LookAtPoint;
    m_pLookAtActor = m_Saved.m_pLookAtActor;
}

// ---- The factory's kind ----

namespace {

// The pointer must be null or lead to a CMapNpcDesc, as the cast cannot check it.
CMapNpc* MakeMissionNpc(void* desc) {
    return new CMissionNpc(static_cast<const CMapNpcDesc*>(desc), 1000, OrvoString("breathing"), false, 1);
}

}  // namespace

const CNpcKindRow kMissionKinds[] = {{"MissionNPC", &MakeMissionNpc}};
static_assert(sizeof kMissionKinds / sizeof kMissionKinds[0] == kMissionKindCount, "the table's size");
