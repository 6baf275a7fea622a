// The goalkeeper's decisions: keeping to its guard line and running back to it, whether the
// ball is within reach, the choice between catching, punching and missing a shot (a table of
// chances by height and ball speed, shifted by timed modifiers and the AntiAI tables, settled by
// one draw of the shared generator), and how each reaction and release moves the ball.

#include <algorithm>
#include <cmath>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "actor/Action.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchRandom.h"

namespace {

// A squared distance, so the range is 10 units over the ground; a ball beyond it is tested against
// neither the catch box nor the catch radius.
constexpr float kReachDistanceSquared = 100.0f;

OrvoString Number(int32_t value) {
    return OrvoStringConverter::ToString(int(value));
}

int32_t Clamp100(int32_t value) {
    return std::min(100, std::max(0, value));
}

// Boxes that touch overlap.
bool Overlaps(const OrvoAABB& a, const OrvoAABB& b) {
    const OrvoVec3 &alo = a.GetMin(), &ahi = a.GetMax(), &blo = b.GetMin(), &bhi = b.GetMax();
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
           blo.z <= ahi.z;
}

}  // namespace

// Replaces whatever action 0 is doing. The parameter is set on the new action only after it has
// been created, and without a main action nothing starts, so callers must accept null.
CAction* CGoalKeeper::StartAction(const char* name, const OrvoString& parameter) {
    CAction* main = GetAction(0);
    if (main == nullptr) return nullptr;
    CAction* next = main->ActionQuitNext(name);
    if (next != nullptr) next->SetParameter(parameter);
    return next;
}

// ---- The guard line ----

void CGoalKeeper::GuardStep() {
    // Runs before the goal test, so a keeper off his line is sent home even while a goal is
    // pending; watching, reactions and their draws are what a pending goal holds back.
    CheckReturnHome();
    const CActorWorld* world = World();
    if (world != nullptr && world->IsGoalPending()) return;
    switch (CheckBallInReach()) {
        case 0:
            WatchBall();
            break;
        case 1:
            ChooseReaction();
            break;
        case 2:
            ChooseJumpReaction();
            break;
        default:
            break;
    }
}

void CGoalKeeper::CheckReturnHome() {
    // Only the part of the offset along the guard heading counts. With heading 0, f is (0, 0, 1):
    // a keeper 2 to the side and 0.2 in front stays, one 0.4 in front runs home.
    const OrvoVec3 d = m_Position - m_HomePosition;
    const OrvoVec3 f(std::sin(m_fGuardHeading), 0.0f, std::cos(m_fGuardHeading));
    // Moving along the line does not count.
    if (std::fabs(d * f) <= 0.3f) return;
    m_RunTarget = m_HomePosition;
    // Headings are measured from +z towards +x, the same convention as f above, hence atan2(x, z):
    // a home lying straight towards +x gives PI/2. The run's values are all set before the action
    // that makes the run starts.
    m_fHomeTurn = std::atan2(m_HomePosition.x - m_Position.x, m_HomePosition.z - m_Position.z);
    m_fTurnAngle = WrapAngle(m_fHomeTurn - m_fHeading);
    StartAction("PrepareRun");
}

int32_t CGoalKeeper::CheckBallInReach() {
    CBall* ball = m_pWatchedBall;
    if (ball == nullptr || ball->m_bOutOfPlay) return -1;
    // Comes before the distance test because the call also ends the release: a ball that has flown
    // more than 10 away must still clear the flag.
    if (IsOwnRelease(*ball)) return 0;
    const float dx = ball->m_Position.x - m_Position.x, dz = ball->m_Position.z - m_Position.z;
    const float squared = dx * dx + dz * dz;
    if (squared > kReachDistanceSquared) return 0;
    // The box is tested before the radius, so a ball that satisfies both leads to a dive and not
    // to a standing reaction.
    if (Overlaps(ball->GetWorldBox(), m_CatchBox)) return 2;
    const float distance = Ball_Length(OrvoVec3(dx, 0.0f, dz));
    // Signed: a ball below the keeper's feet passes.
    if (distance <= GetAttribute(1) && ball->m_Position.y - m_Position.y < GetAttribute(2))
        return ball->m_pHolder == this ? -1 : 1;
    return 0;
}

bool CGoalKeeper::IsOwnRelease(const CBall& ball) {
    if (!m_bOwnRelease) return false;
    // Height is ignored. A ball 2.9 from the release point gives 8.41, not above 9, and is still
    // his; at 3.1 it gives 9.61 and the flag drops. It stays down until the next ReleaseBall, even
    // if the ball rolls back.
    const OrvoVec3 gone = ball.m_Position - m_ReleasePoint;
    const bool taken = ball.m_pHolder != nullptr || ball.m_pLastToucher != nullptr;
    if (taken || gone.x * gone.x + gone.z * gone.z > kReleaseClearance * kReleaseClearance)
        m_bOwnRelease = false;
    return m_bOwnRelease;
}

bool CGoalKeeper::IsBallBehind() const {
    if (m_pWatchedBall == nullptr) return false;
    const OrvoVec3 f(std::sin(m_fGuardHeading), 0.0f, std::cos(m_fGuardHeading));
    // A ball exactly level with the keeper gives 0 and is not behind.
    return (m_pWatchedBall->m_Position - m_Position) * f < 0.0f;
}

void CGoalKeeper::WatchBall() {
    CBall* ball = m_pWatchedBall;
    if (ball == nullptr) return;
    const OrvoVec3 f(std::sin(m_fGuardHeading), 0.0f, std::cos(m_fGuardHeading));
    // k and t are the keeper's and the ball's offsets along the line. While the ball is in front
    // and the keeper can still follow it, he steps sideways; when he stands at the end of the line
    // with the ball further out on the same side, or the ball is behind him, he only turns to it.
    const OrvoVec3 k = Lateral(m_Position);
    OrvoVec3 t = Lateral(ball->m_Position);
    t.y = 0.0f;
    const float W = m_fGuardHalfWidth;
    // The small tolerance lets a keeper placed on the end point count as being there despite
    // rounding. A positive t * k means the same side: with W = 3, keeper at 3 and ball at 5 is the
    // end case, ball at -5 is not.
    const bool atEnd = Ball_Length(k) >= W - 0.0001f && Ball_Length(t) >= W && t * k > 0.0f;
    if (!atEnd && !IsBallBehind()) {
        // Gaps under 0.5 are left alone, so the keeper does not start a new step for every small
        // movement of the ball.
        if (Ball_Length(k - t) >= 0.5f) StartAction("ChangePosition");
        return;
    }
    // The half turn puts the ball in front again. CheckReturnHome takes the absolute distance
    // along the heading, so the reversed sign does not change its result.
    if ((ball->m_Position - m_Position) * f < 0.0f) SetGuardHeading(m_fGuardHeading + OrvoMath::PI);
    FacePoint(ball->m_Position);
}

void CGoalKeeper::ClampToGuardLine(const OrvoVec3& endPoint) {
    const OrvoVec3 f(std::sin(m_fGuardHeading), 0.0f, std::cos(m_fGuardHeading));
    const OrvoVec3 k = m_Position - m_HomePosition;
    const OrvoVec3 lateral = Lateral(m_Position);
    // Acts only when the keeper is past the half width and endPoint lies on his side of home; the
    // opposite end never pulls him across the goal.
    if (!(Ball_Length(lateral) > m_fGuardHalfWidth) || !((endPoint - m_HomePosition) * lateral > 0.0f))
        return;
    // Keeps his distance in front of or behind the line and corrects only the sideways part. With
    // heading 0, home at the origin, end point (3, 0, 0) and keeper at (3.4, 0, 0.2), k * f is 0.2
    // and the target (3, 0, 0.2).
    const OrvoVec3 target = endPoint + f * (k * f);
    m_GuardTarget = target;
    // The node moves by the difference, so this must come before m_Position is overwritten.
    WTranslate(target - m_Position);
    m_Position = target;
}

// ---- The reaction's chances ----

int32_t CGoalKeeper::BallSpeedClass() const {
    const float power = SETTINGS != nullptr ? SETTINGS->GetKickPowerMax() : 0.0f;
    const float weight = SETTINGS != nullptr ? SETTINGS->GetBallWeight() : 0.0f;
    const float v = m_pWatchedBall != nullptr ? Ball_Length(m_pWatchedBall->m_Velocity) : 0.0f;
    // The speed that counts as full scale. With power 400 and weight 0.5 it is 20, so a ball at
    // speed 7 scales to 3.5 and falls in class 3, and one at 20 or more in class 9. Without
    // settings or weight the unit is 0 and the top class is returned.
    const float unit = weight != 0.0f ? 0.025f * power / weight : 0.0f;
    if (!(unit > 0.0f)) return kKeeperSpeedClasses - 1;
    const float scaled = 10.0f * v / unit;
    // Written as a negation so that NaN is caught too; the conversion below then sees only values
    // from 0 to under 10, and the result is always a valid table column.
    if (!(scaled >= 0.0f) || scaled >= float(kKeeperSpeedClasses)) return kKeeperSpeedClasses - 1;
    return int32_t(scaled);
}

int32_t CGoalKeeper::DrawPercent() {
    // The remainder plus one: 250 gives 51, 199 gives 100. Each call advances the shared
    // generator, so an extra or skipped call would shift all later draws of the match.
    return int32_t(int16_t(Match_Random())) % 100 + 1;
}

int32_t CGoalKeeper::AntiAIChance(int32_t field, int32_t speedClass) const {
    const CActorWorld* world = World();
    if (world == nullptr || SYSTEMINFO == nullptr || speedClass < 2) return 0;
    const int32_t mode = world->GetModeType();
    if (mode != MODE_NORMAL && mode != MODE_QUEST) return 0;
    const CActor* toucher = m_pWatchedBall != nullptr ? m_pWatchedBall->m_pLastToucher : nullptr;
    if (toucher == nullptr || toucher->GetType() != ACTORTYPE_PLAYER) return 0;
    const CPlayer& player = *static_cast<const CPlayer*>(toucher);
    // Field 0 reads the catch shift, any other value the punch shift.
    auto pick = [field](const KeeperAntiAIRecord& record) {
        return field == 0 ? record.CATCH : record.PUNCH;
    };
    int32_t sum = 0;
    if (!player.m_bAI) {
        KeeperAntiAIRecord record;
        SYSTEMINFO->GetAntiAIRealPlayer(m_AntiAIKey, player.GetLevelTier(), record);
        sum += pick(record);
    } else if (player.GetAgent() != nullptr && player.GetAgent()->IsEnabled()) {
        KeeperAntiAIRecord record;
        SYSTEMINFO->GetAntiAIComputer(m_AntiAIKey, player.m_AISetup[0], record);
        sum += pick(record);
    }
    KeeperAntiAIRecord goals;
    // Added on top of the shooter's shift, with the score lead taken for this keeper's side: 5
    // from the shooter and 3 from the lead make 8.
    SYSTEMINFO->GetAntiAIGoals(m_AntiAIKey, world->GetScoreLead(m_Side), goals);
    return sum + pick(goals);
}

namespace {

// One draw between catching (0), punching (1) and missing (2), with the chances of a table row
// at the ball's speed class.
int32_t DrawReaction(const CGoalKeeper& keeper, const CKeeperReaction (&row)[kKeeperSpeedClasses]) {
    const int32_t s = keeper.BallSpeedClass();
    // Drawn once, whatever the chances turn out to be, so the generator advances equally for a
    // catch, a punch and a miss.
    const int32_t r = CGoalKeeper::DrawPercent();
    const CKeeperReaction& cell = row[s];
    const int32_t chance =
        Clamp100(cell.m_Catching + keeper.SumChanceModifiers(0) + keeper.AntiAIChance(0, s));
    const int32_t punch =
        Clamp100(cell.m_Punching + keeper.SumChanceModifiers(1) + keeper.AntiAIChance(1, s));
    // The punch range lies directly above the catch range. With catch 50 and punch 30 the bound is
    // 80: a draw of 20 catches, 60 punches, 90 misses. With catch 80 and punch 30 the bound stops
    // at 100 and the punch gets only what is left.
    const int32_t bound = Clamp100(chance + punch);
    return r < chance ? 0 : (r < bound ? 1 : 2);
}

}  // namespace

void CGoalKeeper::ChooseReaction() {
    if (m_pWatchedBall == nullptr) return;
    const float h = std::fabs(m_pWatchedBall->m_Position.y - m_Position.y);
    // The low limit is tested first, as the zone numbers do not rise with height. With limits 0.5
    // for low and 1.5 for middle, a height of 0.4 gives zone 1, 1.0 gives 0 and 2.0 gives 2.
    const int32_t zone = h <= m_CatchLengths[1] ? 1 : (h <= m_CatchLengths[0] ? 0 : 2);
    // The order must match the values DrawReaction returns.
    static void (CGoalKeeper::*const kReactions[3])(int32_t) = {
        &CGoalKeeper::CatchBall, &CGoalKeeper::PunchBall, &CGoalKeeper::MissBall};
    (this->*kReactions[DrawReaction(*this, m_CatchTable[zone])])(zone);
}

void CGoalKeeper::ChooseJumpReaction() {
    if (m_pWatchedBall == nullptr) return;
    // The dive side below is measured against the guard heading, so the keeper is turned to it
    // first; WatchBall may have left him facing the ball.
    FaceHeading(m_fGuardHeading);
    const OrvoVec3& ball = m_pWatchedBall->m_Position;
    const float g = m_fGuardHeading;
    // The ball's offset across the guard heading, positive for the right-hand dives. With heading
    // 0 it is simply the x difference: 1.2 with a height of 0.4 and a low limit of 0.6 gives kind
    // 4, a height of 1.0 gives kind 2.
    const float e = std::cos(g) * (ball.x - m_Position.x) - std::sin(g) * (ball.z - m_Position.z);
    const float h = std::fabs(ball.y - m_Position.y);
    int32_t kind;
    if (e > 0.0f)
        kind = h <= m_DiveLengths[4] ? 4 : 2;
    else if (e < 0.0f)
        kind = h <= m_DiveLengths[3] ? 3 : 1;
    else if (h > GetAttribute(2))
        kind = 0;
    else
        return;  // no reaction, and no draw
    static void (CGoalKeeper::*const kReactions[3])(int32_t) = {
        &CGoalKeeper::JumpCatchBall, &CGoalKeeper::JumpPunchBall, &CGoalKeeper::JumpMissBall};
    (this->*kReactions[DrawReaction(*this, m_DiveTable[kind])])(kind);
}

// ---- Reactions ----

void CGoalKeeper::TakeBallFromHolder() {
    CBall* ball = m_pWatchedBall;
    if (ball == nullptr || ball->m_pHolder == nullptr) return;
    CActor* holder = ball->m_pHolder;
    if (holder->GetType() == ACTORTYPE_PLAYER) {
        if (CAction* main = holder->GetAction(0))
            if (CAction* lost = main->ActionQuitNext("LostBall"))
                lost->SetParameter(OrvoStringConverter::ToString(true));
        if (CAction* charge = holder->GetAction(2)) charge->Suspend(0.0f);
    } else if (holder->GetType() == ACTORTYPE_MAP_NPC) {
        if (CAction* main = holder->GetAction(0)) main->Quit();
    }
    // Done for every kind of holder, including those with no action to change above.
    ball->ClearHolder();
}

void CGoalKeeper::TakeBallIntoHands() {
    CBall* ball = m_pWatchedBall;
    if (ball == nullptr) return;
    TakeBallFromHolder();
    // Comes after the holder has let go and before the pass giver is cleared and the ball stopped;
    // PunchBall keeps the same order.
    ball->ApplyShotToKeepers();
    ball->m_pPassGiver = nullptr;
    ball->Stop();
    // Zero and identity are relative to the node the ball is about to hang from, so it sits
    // exactly at the hands and follows them through the clip.
    ball->SetPhysicsPosition(OrvoVec3(0.0f, 0.0f, 0.0f));
    ball->Identity();
    OrvoHierarchy* hands = GetSubHierarchy(OrvoString("ball"));
    // A model without the node holds the ball at its own origin.
    (hands != nullptr ? hands : static_cast<OrvoHierarchy*>(this))->AddChild(ball);
    // From here CheckBallInReach returns -1 at its first test, so GuardStep does not react to a
    // held ball. This flag, the holder and m_BallState change together; ReleaseBall and
    // HitByBigMama undo all three.
    ball->m_bOutOfPlay = true;
    ball->m_pHolder = this;
    m_BallState = 1;
}

void CGoalKeeper::CatchBall(int32_t zone) {
    // The draw has already been made when this flag drops the reaction, so the generator's
    // sequence does not depend on it.
    if (m_ActionFlags[1] != 0) return;
    TakeBallIntoHands();
    StartAction("CatchBall", Number(zone));
}

void CGoalKeeper::PunchBall(int32_t zone) {
    if (m_ActionFlags[1] != 0) return;
    if (CBall* ball = m_pWatchedBall) {
        // The ball is taken from its holder but, unlike in a catch, neither stopped nor attached
        // to the keeper.
        TakeBallFromHolder();
        ball->ApplyShotToKeepers();
        ball->m_pPassGiver = nullptr;
    }
    StartAction("PunchBall", Number(zone));
}

void CGoalKeeper::MissBall(int32_t zone) {
    if (m_ActionFlags[1] != 0) return;
    StartAction("MissBall", Number(zone));
}

void CGoalKeeper::JumpCatchBall(int32_t kind) {
    if (m_ActionFlags[1] != 0) return;
    // Unlike CatchBall, this leaves the ball free: starting the dive does not yet put it into the
    // hands.
    StartAction("JumpCatchBall", Number(kind));
}

void CGoalKeeper::JumpPunchBall(int32_t kind) {
    if (m_ActionFlags[1] != 0) return;
    StartAction("JumpPunchBall", Number(kind));
}

void CGoalKeeper::JumpMissBall(int32_t kind) {
    if (m_ActionFlags[1] != 0) return;
    StartAction("JumpMissBall", Number(kind));
}

void CGoalKeeper::ThrowBall(const OrvoVec3& target) {
    // The ball stays in the hands for now; ReleaseBall is the step that lets it go.
    StartAction("ThrowBall", OrvoStringConverter::ToString(target));
}

void CGoalKeeper::KickBall(const OrvoVec3& target) {
    // Faces a point one unit ahead along the home heading, since WatchBall may have reversed the
    // guard heading.
    FacePoint(m_Position + OrvoVec3(std::sin(m_fHomeHeading), 0.0f, std::cos(m_fHomeHeading)));
    StartAction("KickBall", OrvoStringConverter::ToString(target));
}

void CGoalKeeper::ReleaseBall(float power) {
    CBall* ball = m_pWatchedBall;
    if (ball == nullptr) {
        const CActorWorld* world = World();
        ball = world != nullptr ? CBall::Of(world->GetBall()) : nullptr;
    }
    if (ball == nullptr) return;
    ball->ClearHolder();
    ball->m_bOutOfPlay = false;
    m_BallState = 0;
    ball->SetKick(power, 0.0f, 0);
    // The ball's matrix was relative to the hands. Under the keeper's parent it is rebuilt from
    // m_Position; Identity alone would leave the node at the parent's origin.
    if (OrvoHierarchy* parent = GetParent()) parent->AddChild(ball);
    ball->SetPhysicsPosition(ball->m_Position);
    ball->Identity();
    ball->Translate(ball->m_Position);
    // The ball is still close to the keeper here, so without this mark CheckBallInReach could
    // report it as catchable straight away.
    m_bOwnRelease = true;
    m_ReleasePoint = ball->m_Position;
}

void CGoalKeeper::OnGoal(int32_t side) {
    if (side == m_Side) return;
    StartAction("Goal", Number(side));
}

void CGoalKeeper::HitByBigMama(int32_t id) {
    CActorWorld* world = World();
    const CActorList* npcs = world != nullptr ? world->GetNpcList() : nullptr;
    // Must precede the knock below, which sends the ball along the keeper's heading as it is after
    // this turn.
    if (const CActor* bigMama = npcs != nullptr ? npcs->Find("BigMama") : nullptr) FaceActor(bigMama);
    CBall* ball = m_pWatchedBall;
    if (m_BallState == 1 && ball != nullptr) {
        ball->m_bOutOfPlay = false;
        m_BallState = 0;
        ball->ClearHolder();
        ball->SetPhysicsPosition(ball->m_Position);
        const float a = m_fHeading;
        ball->Identity();
        if (OrvoHierarchy* parent = GetParent()) parent->AddChild(ball);
        ball->SetKick(20.0f, 0.0f, 1);
        // The aim is a point 10 units ahead: with heading 0, the ball's position plus (0, 0, 10).
        // No own release is recorded, so the clearance rule does not keep him from catching this
        // ball again.
        ball->KickToward(ball->m_Position + OrvoVec3(std::sin(a), 0.0f, std::cos(a)) * 10.0f);
    }
    StartAction("HittedbyBigMama", OrvoStringConverter::ToString(unsigned(id)));
    if (world != nullptr) world->SetCameraTarget(world->GetLocalPlayer(), false);
}
