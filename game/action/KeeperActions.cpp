// The goalkeeper's guard, run-back, reaction and special actions.

#include "action/KeeperActions.h"

#include <cmath>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "kernel/print.h"
#include "match/MatchRandom.h"
#include "system/GameEffectNode.h"

namespace {

// The fade handed to PlayAnimation by all the actions below.
constexpr float kFade = 5.0f;
// Multiplies the whole turn in TurnToward, so a turn is spread over a total dt of 0.2.
constexpr float kTurnRate = 5.0f;

// Parallel to kBoneRadius. The order matters because the diving punch uses the first four entries
// and the ground punch all six.
const char* const kBoneNames[6] = {"shouzhangR", "shouzhangL", "head", "shengti", "jiaozhangR", "jiaozhangL"};
// The attribute of each bone's punch radius.
const int32_t kBoneRadius[6] = {3, 3, 4, 5, 6, 6};

// One turning step toward a heading at a rate of the whole turn: true once the keeper faces it.
bool TurnToward(CGoalKeeper& keeper, float heading, float rate, float dt) {
    const float b = CActor::WrapAngle(heading - keeper.m_fHeading);
    // The rate is the signed angle of the whole turn, so it also gives the direction. A turn of
    // 1.0 with dt 0.02 moves 0.1 a step.
    const float x = dt * rate * kTurnRate;
    // When the step would reach or pass the target, the keeper turns by the exact remainder and
    // does not overshoot. A step of 0.25 with 0.1 left turns 0.1.
    if (std::fabs(x) >= std::fabs(b)) {
        keeper.TurnBy(b);
        return true;
    }
    keeper.TurnBy(x);
    return false;
}

// On the run back the keeper answers a ball that comes within reach before anything else.
bool ReactsToBall(CGoalKeeper& keeper) {
    if (keeper.CheckBallInReach() != 1) return false;
    // Callers return at once on true, so none of their own transitions follows the one chosen
    // here.
    keeper.ChooseReaction();
    return true;
}

// A punch: the ball mirrored off the keeper's front at 0.6 of its speed, with the punch's
// flash where the ball is.
void PunchBack(const CGoalKeeper& keeper, CBall& ball, CActorWorld* world) {
    const float a = keeper.m_fHeading;
    // Unit vector of the heading on the ground: heading 0 faces +z, a quarter turn faces +x.
    const OrvoVec3 f(std::sin(a), 0.0f, std::cos(a));
    const OrvoVec3 v = ball.m_Velocity;
    // Reverses the part of the velocity along the front and keeps the rest, then scales it all.
    // With heading 0, (1, 2, -10) becomes (1, 2, 10) and then (0.6, 1.2, 6).
    ball.m_Velocity = (v - f * (2.0f * (v * f))) * 0.6f;
    // Without an effect root the ball still bounces; just the flash is left out.
    if (OrvoNode* root = world != nullptr ? world->GetScreenEffectRoot() : nullptr) {
        CGameEffectNode* effect = new CGameEffectNode(OrvoString("eff_punching_ball"), true);
        effect->Translate(ball.m_PhysicsPosition);
        root->AddChild(effect);
    }
}

}  // namespace

// ---- Bones ----

void CKeeperBones::Find(CActor& keeper, int count) {
    // Nodes beyond count are left untouched, so Reach must not be given a larger count than Find
    // was. A bone that is missing or not an OrvoNode is stored as null.
    for (int i = 0; i < count && i < 6; ++i)
        m_pNodes[i] = dynamic_cast<OrvoNode*>(keeper.GetSubHierarchy(OrvoString(kBoneNames[i])));
}

bool CKeeperBones::Reach(const CActor& keeper, const OrvoVec3& point, int count) const {
    // The cast is unchecked, so the actor passed in has to be a goalkeeper.
    const CGoalKeeper& gk = static_cast<const CGoalKeeper&>(keeper);
    for (int i = 0; i < count && i < 6; ++i) {
        // A missing bone is never close enough.
        if (m_pNodes[i] == nullptr) continue;
        // Read anew on each call, so the test follows the bones as the clip moves them. The nodes
        // themselves are looked up once, at entry.
        const OrvoVec3 bone = m_pNodes[i]->GetWorldMatrix()[3].ToVec3();
        // One bone within its radius is enough, and a distance equal to the radius counts.
        if (Ball_Length(point - bone) <= gk.GetAttribute(kBoneRadius[i])) return true;
    }
    return false;
}

// ---- Guarding ----

void CKeeperGoalKeeping::EntryAction() {
    PlayAnimation("GK_noaction", true, kFade);
}

void CKeeperGoalKeeping::Step(float /*dt*/) {
    if (m_pKeeper != nullptr) m_pKeeper->GuardStep();
}

// Picks a side once, at entry. The target end of the guard line stays fixed for the whole shuffle,
// even if the ball crosses over.
void CKeeperChangePosition::EntryAction() {
    CGoalKeeper* keeper = m_pKeeper;
    const CBall* ball = keeper != nullptr ? keeper->GetWatchedBall() : nullptr;
    if (ball == nullptr) {
        ActionQuitNext("GoalKeeping");
        return;
    }
    const float g = keeper->m_fGuardHeading;
    // The ball's offset along the keeper's sideways axis for the guard heading. With g = 0 it is
    // the difference in x: a ball at x = 2 and a keeper at x = 0 give 2, hence the right clip and
    // guard point 1.
    const float e = std::cos(g) * (ball->m_Position.x - keeper->m_Position.x) -
                    std::sin(g) * (ball->m_Position.z - keeper->m_Position.z);
    if (e == 0.0f) {
        // Nothing to shuffle toward.
        ActionQuitNext("GoalKeeping");
        return;
    }
    keeper->FaceHeading(g);
    PlayAnimation(e < 0.0f ? "GK_shortmoveL" : "GK_shortmoveR", false, kFade);
    m_Target = keeper->m_WorkGuardPoints[e < 0.0f ? 0 : 1];
}

void CKeeperChangePosition::Step(float /*dt*/) {
    if (m_pKeeper == nullptr) return;
    // The step goes on after asking for the next action, so ActionQuitNext must leave this object
    // alive until Step returns. Several steps below rely on the same.
    if (ClipStopped()) ActionQuitNext("GoalKeeping");
    m_pKeeper->ClampToGuardLine(m_Target);
    SetClipSpeed(m_pKeeper->GetAttribute(0));
}

void CKeeperPreparingRun::EntryAction() {
    PlayAnimation("GK_noaction", true, kFade);
}

// First part of the run back: turn toward m_fHomeTurn, then Run, then StopRun, then GoalKeeping.
// m_fTurnAngle must already hold the whole turn, as it is the turning rate here.
void CKeeperPreparingRun::Step(float dt) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    if (ReactsToBall(*keeper)) return;
    if (TurnToward(*keeper, keeper->m_fHomeTurn, keeper->m_fTurnAngle, dt)) ActionQuitNext("Run");
}

void CKeeperRun::EntryAction() {
    PlayAnimation("GK_running", true, kFade);
}

void CKeeperRun::Step(float /*dt*/) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    if (ReactsToBall(*keeper)) return;
    const float H = keeper->m_fHomeHeading;
    const OrvoVec3& at = keeper->m_Position;
    const OrvoVec3& home = keeper->m_HomePosition;
    // Measures the distance to home along the home heading alone, so a sideways offset does not
    // matter. With H = 0, z = 5.05 and home z = 5 it is 0.05, and the run ends.
    if (std::fabs(std::cos(H) * (at.z - home.z) + std::sin(H) * (at.x - home.x)) < 0.1f) {
        // Stored for StopRun, which uses it as its turning rate, so it has to be set before the
        // change of action.
        keeper->m_fTurnAngle = CActor::WrapAngle(H - keeper->m_fHeading);
        ActionQuitNext("StopRun");
    }
    SetClipSpeed(keeper->GetAttribute(0));
}

void CKeeperStopRun::EntryAction() {
    PlayAnimation("GK_noaction", true, kFade);
}

void CKeeperStopRun::Step(float dt) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    if (ReactsToBall(*keeper)) return;
    if (TurnToward(*keeper, keeper->m_fHomeHeading, keeper->m_fTurnAngle, dt)) ActionQuitNext("GoalKeeping");
}

// Flips the guard heading by half a turn first, then measures the turn from where the keeper
// really faces to that new heading.
void CKeeperTurnBack::EntryAction() {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    keeper->SetGuardHeading(keeper->m_fGuardHeading + OrvoMath::PI);
    m_fTotal = CActor::WrapAngle(keeper->m_fGuardHeading - keeper->m_fHeading);
    m_fRemaining = m_fTotal;
    PlayAnimation("GK_noaction", true, kFade);
}

void CKeeperTurnBack::Step(float dt) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    // Covers the whole turn in a total dt of 0.5: a turn of 3.0 with dt 0.1 moves 0.6 a step.
    float s = dt * m_fTotal * 2.0f;
    // Cutting the last step to the remainder makes the rest exactly zero, which the equality test
    // below depends on. A turn of zero ends on the first step.
    if (std::fabs(s) > std::fabs(m_fRemaining)) s = m_fRemaining;
    m_fRemaining -= s;
    keeper->TurnBy(s);
    // TurnBack serves keepers with and without the ball, so the ball state decides where it leads.
    if (m_fRemaining == 0.0f) ActionQuitNext(keeper->m_BallState == 1 ? "HoldBall" : "GoalKeeping");
}

// ---- Reactions on the ground ----

void CKeeperAction::PlayZoneReaction(const char* const (&sounds)[3], const char* const (&clips)[3]) {
    const int32_t zone = IntParameter();
    // The zone indexes both arrays, so this test also keeps a bad parameter from reading past
    // them.
    if (zone < 0 || zone > 2) return;
    PlaySound(sounds[zone]);
    PlayAnimation(clips[zone], false, kFade);
}

void CKeeperCatchBall::EntryAction() {
    static const char* const kSounds[] = {"GKP_MidCatch", "GKP_LowCatch", "GKP_HighCatch"};
    static const char* const kClips[] = {"GK_midcatch", "GK_lowcatch", "J_jumpcatch"};
    PlayZoneReaction(kSounds, kClips);
}

void CKeeperCatchBall::Step(float /*dt*/) {
    if (m_pKeeper == nullptr || !ClipStopped()) return;
    // A keeper facing away turns round first; TurnBack then goes on to HoldBall if the ball state
    // is 1.
    ActionQuitNext(m_pKeeper->IsFacingAway() ? "TurnBack" : "HoldBall");
}

void CKeeperPunchBall::EntryAction() {
    ORVO_Print("PUNCH......\n");
    // Allows one hit per punch; the bones are looked up again for the same entry.
    m_bHitDone = false;
    if (m_pActor != nullptr) m_Bones.Find(*m_pActor, 6);
    static const char* const kSounds[] = {"gkp_midpunch", "gkp_lowpunch", "gkp_highpunch"};
    static const char* const kClips[] = {"C_punching", "L_punching", "J_punching"};
    PlayZoneReaction(kSounds, kClips);
}

void CKeeperPunchBall::Punch() {
    CBall* ball = m_pKeeper != nullptr ? m_pKeeper->GetWatchedBall() : nullptr;
    if (ball == nullptr) return;
    PunchBack(*m_pKeeper, *ball, m_pWorld);
    // Set only once a ball was really hit, so a call without a ball leaves the punch open for a
    // later step.
    m_bHitDone = true;
}

void CKeeperPunchBall::Step(float /*dt*/) {
    if (m_pKeeper == nullptr) return;
    if (ClipStopped()) ActionQuitNext("GoalKeeping");
    // Once a goal is pending the ball is no longer touched. The clip test comes first so that the
    // action can still end.
    if (GoalPending()) return;
    const CBall* ball = m_pKeeper->GetWatchedBall();
    if (!m_bHitDone && ball != nullptr && m_Bones.Reach(*m_pKeeper, ball->m_PhysicsPosition, 6)) Punch();
}

void CKeeperMissBall::EntryAction() {
    ORVO_Print("MISS......\n");
    const int32_t zone = IntParameter();
    int32_t b;
    // Draws again until the clip differs from the ball's zone: for zone 1 the keeper plays clip 0
    // or 2. A zone outside 0 to 2 accepts the first draw.
    do {
        b = Match_Random() % 3;
    } while (b == zone);
    static const char* const kClips[] = {"GK_midcatch", "GK_lowcatch", "J_jumpcatch"};
    PlayAnimation(kClips[b], false, kFade);
}

void CKeeperMissBall::Step(float /*dt*/) {
    if (ClipStopped()) ActionQuitNext("GoalKeeping");
}

// ---- Dives ----

namespace {

// Left dives go to the left end of the guard line, right ones to the right end.
const int32_t kDiveGuardPoints[5] = {-1, 0, 1, 0, 1};

}  // namespace

// Reads the guard points through m_pKeeper, so callers check that pointer first. The target is
// taken at the start of the dive and not updated in flight.
void CKeeperDive::StartDive(int32_t kind, const char* const (&clips)[5], const int32_t (&guardPoints)[5]) {
    m_Target = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_bMove = true;
    if (kind < 0 || kind > 4) return;
    PlayAnimation(clips[kind], false, kFade);
    if (guardPoints[kind] < 0)
        m_bMove = false;
    else
        m_Target = m_pKeeper->m_WorkGuardPoints[guardPoints[kind]];
}

void CKeeperJumpCatchBall::EntryAction() {
    if (m_pKeeper == nullptr) return;
    static const char* const kClips[] = {"SJ_jumpcatch", "SJ_jumpcatchL", "SJ_jumpcatchR", "SJ_lowcatchL",
                                         "SJ_lowcatchR"};
    StartDive(IntParameter(), kClips, kDiveGuardPoints);
    PlaySound("GKP_SideCatch");
}

void CKeeperJumpCatchBall::Step(float /*dt*/) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    const bool holding = keeper->m_BallState == 1;
    if (ClipStopped()) {
        // Facing away is tested before holding, because TurnBack itself sorts out whether the
        // keeper has the ball.
        ActionQuitNext(keeper->IsFacingAway() ? "TurnBack" : (holding ? "HoldBall" : "GoalKeeping"));
        return;
    }
    if (GoalPending()) return;
    if (m_bMove) keeper->ClampToGuardLine(m_Target);
    const CBall* ball = keeper->GetWatchedBall();
    // The catch is measured from the keeper's position with attribute 1, not from the bones as a
    // punch is. A keeper already holding the ball does not take it again.
    if (!holding && ball != nullptr &&
        Ball_Length(ball->m_Position - keeper->m_Position) <= keeper->GetAttribute(1))
        keeper->TakeBallIntoHands();
}

void CKeeperJumpMissBall::EntryAction() {
    ORVO_Print("JUMP_MISS......\n");
    if (m_pKeeper == nullptr) return;
    const int32_t kind = IntParameter();
    int32_t b;
    // Draws again until the number differs from the parameter; kind 3 leaves 0, 1, 2 and 4.
    do {
        b = Match_Random() % 5;
    } while (b == kind);
    // The numbering mirrors that of the catching dive.
    static const char* const kClips[] = {"SJ_jumpcatch", "SJ_jumpcatchR", "SJ_jumpcatchL", "SJ_lowcatchR",
                                         "SJ_lowcatchL"};
    // Swapped together with the clips above, so clip and movement agree: number 1 plays
    // SJ_jumpcatchR and heads for guard point 1.
    static const int32_t kMirroredGuardPoints[5] = {-1, 1, 0, 1, 0};
    StartDive(b, kClips, kMirroredGuardPoints);
    PlaySound("GKP_SideCatch");
}

void CKeeperJumpMissBall::Step(float /*dt*/) {
    if (m_pKeeper == nullptr) return;
    if (ClipStopped()) {
        ActionQuitNext("GoalKeeping");
        return;
    }
    if (m_bMove) m_pKeeper->ClampToGuardLine(m_Target);
}

void CKeeperJumpPunchBall::EntryAction() {
    ORVO_Print("JUMP_PUNCH......\n");
    if (m_pKeeper == nullptr) return;
    m_bHitDone = false;
    // The same count of four is used by Reach in Step.
    m_Bones.Find(*m_pKeeper, 4);
    // Kinds 3 and 4 reuse the clips of 1 and 2.
    static const char* const kClips[] = {"SJ_jumpcatch", "SJ_punchingL", "SJ_punchingR", "SJ_punchingL",
                                         "SJ_punchingR"};
    StartDive(IntParameter(), kClips, kDiveGuardPoints);
    PlaySound("GKP_sidepunch");
}

// Goes further than the ground punch: after the bounce it also takes the ball from its holder,
// applies the shot to the keepers and clears the pass giver. The new velocity is in place before
// those calls run.
void CKeeperJumpPunchBall::PunchAway() {
    CGoalKeeper* keeper = m_pKeeper;
    CBall* ball = keeper != nullptr ? keeper->GetWatchedBall() : nullptr;
    if (ball == nullptr) return;
    PunchBack(*keeper, *ball, m_pWorld);
    m_bHitDone = true;
    keeper->TakeBallFromHolder();
    ball->ApplyShotToKeepers();
    ball->m_pPassGiver = nullptr;
}

void CKeeperJumpPunchBall::Step(float /*dt*/) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    // There is no return here, so the ball can still be punched in the step in which the clip
    // ends.
    if (ClipStopped()) ActionQuitNext("GoalKeeping");
    if (GoalPending()) return;
    if (m_bMove) keeper->ClampToGuardLine(m_Target);
    const CBall* ball = keeper->GetWatchedBall();
    if (!m_bHitDone && ball != nullptr && m_Bones.Reach(*keeper, ball->m_PhysicsPosition, 4)) PunchAway();
}

// ---- Goals, half time, the map character and provocation ----

void CKeeperGoal::EntryAction() {
    PlayAnimation("Losing", false, kFade);
}

void CKeeperGoal::Step(float /*dt*/) {
    if (ClipStopped()) ActionQuitNext("GoalKeeping");
}

void CKeeperHittedbyBigMama::EntryAction() {
    // Kept until QuitAction, which uses it to remove the matching timed effect from BigMama.
    m_HitterId = OrvoStringConverter::ToUInt(m_strParameter);
    PlayAnimation("hitedkeeper", false, kFade);
    // Step compares against this value; a time above 156 left from before would suppress the
    // knock-down effect.
    if (m_pActor != nullptr) m_pActor->m_fClipTimer = 0.0f;
}

void CKeeperHittedbyBigMama::Step(float /*dt*/) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    const float now = ClipTime();
    // Fires in the one step that crosses 156, even if no step lands on it: 150 then 160 triggers,
    // 160 then 170 does not.
    if (keeper->m_fClipTimer <= 156.0f && now > 156.0f) {
        CGameEffectNode* knock = new CGameEffectNode(OrvoString("player_knock_down"), true);
        keeper->AddChild(knock);
        knock->Translate(0.0f, 0.7f, 1.5f);
        knock->RotateX(-OrvoMath::PI / 2.0f);
        knock->RotateY(keeper->m_fHeading);
    }
    if (ClipStopped()) ActionQuitNext("GoalKeeping");
    // Updated last, since the crossing test above needs the previous step's time.
    keeper->m_fClipTimer = now;
}

// Runs the cleanup on the other character's side; it does nothing when the world, its list or
// BigMama is missing.
void CKeeperHittedbyBigMama::QuitAction() {
    const CActorList* npcs = m_pWorld != nullptr ? m_pWorld->GetNpcList() : nullptr;
    if (CActor* bigMama = npcs != nullptr ? npcs->Find("BigMama") : nullptr)
        bigMama->RemoveTimedEffectById(int32_t(m_HitterId), nullptr);
}

// Queues the next half-time clips, with a linking clip where the pose changes. From GK_halftime an
// odd draw queues GK_halftime_01 and then 02 or 03; from 02 or 03 an even draw queues 04 and then
// GK_halftime. Both branches add at least one clip, so front() is valid.
void CKeeperHalf::Refill() {
    const OrvoString current = m_pActor != nullptr ? m_pActor->m_strClipName : OrvoString();
    if (Match_Random() % 2 != 0) {
        if (current.Cmp("GK_halftime") == 0) m_Queue.push_back(OrvoString("GK_halftime_01"));
        m_Queue.push_back(OrvoString(Match_Random() % 2 == 0 ? "GK_halftime_03" : "GK_halftime_02"));
    } else {
        if (current.Cmp("GK_halftime_02") == 0 || current.Cmp("GK_halftime_03") == 0)
            m_Queue.push_back(OrvoString("GK_halftime_04"));
        m_Queue.push_back(OrvoString("GK_halftime"));
    }
    PlayAnimation(m_Queue.front().c_str(), false, kFade);
}

void CKeeperHalf::Step(float /*dt*/) {
    if (!ClipStopped()) return;
    // The front entry is the clip that has just ended, so it is dropped before the next one is
    // chosen. The queue may still be empty on the first pass.
    if (!m_Queue.empty()) m_Queue.erase(m_Queue.begin());
    if (m_Queue.empty())
        Refill();
    else
        PlayAnimation(m_Queue.front().c_str(), false, kFade);
}

// Starts a looping clip, and Step asks for no next action, so the change to another action has to
// come from elsewhere.
void CKeeperAngry::EntryAction() {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr) return;
    m_pWatched = nullptr;
    if (m_pWorld != nullptr) {
        const CPlayerMap& players = m_pWorld->GetPlayers();
        const auto found = players.find(OrvoStringConverter::ToInt(m_strParameter));
        // An unknown player leaves m_pWatched null, and Step then does not turn the keeper.
        if (found != players.end()) m_pWatched = found->second;
    }
    PlayAnimation("gk_lookhere", true, kFade);
    CGameEffectNode* surprise = new CGameEffectNode(OrvoString("palay_surprise"), true);
    keeper->AddChild(surprise);
    surprise->TranslateY(3.2f);
    CBall* ball = keeper->GetWatchedBall();
    // A keeper holding the ball gives it up: it is released first, then kicked toward a point 10
    // units ahead of the ball along the keeper's heading.
    if (keeper->m_BallState == 1 && ball != nullptr) {
        const float a = keeper->m_fHeading;
        keeper->ReleaseBall(20.0f);
        ball->KickToward(ball->m_Position + OrvoVec3(std::sin(a), 0.0f, std::cos(a)) * 10.0f);
    }
}

void CKeeperAngry::Step(float /*dt*/) {
    CGoalKeeper* keeper = m_pKeeper;
    if (keeper == nullptr || m_pWatched == nullptr) return;
    const OrvoVec3& at = m_pWatched->m_Position;
    // atan2 takes x before z to match headings, where 0 faces +z; a player 3 units away along +x
    // gives a quarter turn. The whole difference is turned in one step, with no rate limit.
    keeper->TurnBy(CActor::WrapAngle(std::atan2(at.x - keeper->m_Position.x, at.z - keeper->m_Position.z) -
                                     keeper->m_fHeading));
}
