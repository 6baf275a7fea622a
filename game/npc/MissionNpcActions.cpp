// The six actions of the mission characters. Every one that turns the character suspends its
// look-at while it runs and resumes it when it quits or goes; every one, when it goes, puts the
// character back into its default clip. Kick and throw first turn toward their aim by pi/8 a
// frame, then shoot at a moment of the clip, measured against the actor's clip timer (which
// carries over from one action to the next).

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "actor/Action.h"
#include "actor/ActionOwner.h"
#include "actor/Ball.h"
#include "data/GameSettings.h"
#include "kernel/print.h"
#include "match/MatchSound.h"
#include "npc/MissionNpc.h"

namespace {

// Runs the mission characters' timed behaviour as action objects that a factory creates by name.
// The shared base resolves the owner's actor to a mission character once, leaving null for any
// other actor, which is why the steps test m_pNpc. EntryAction picks the clip and reads the
// parameter, so the parameter must be set before it runs; Step then advances the work and calls
// Quit when it is done. What one action leaves to the next lives on the character: the move
// target, the ball state and the clip timer.
class CMissionNpcAction : public CAction {
public:
    explicit CMissionNpcAction(CActionOwner* owner)
        : CAction(owner), m_pNpc(dynamic_cast<CMissionNpc*>(m_pActor)) {
        m_pFactory = owner != nullptr ? owner->GetFactory() : nullptr;
    }
    // The character goes back to its default clip unless it already plays it.
    ~CMissionNpcAction() override {
        // Comparing the names first keeps a default clip that is already playing from being
        // started again. An empty default name leaves the last clip as it is.
        if (m_pNpc == nullptr || m_pNpc->m_strDefaultAnim.IsEmpty()) return;
        if (m_pNpc->m_strClipName.Cmp(m_pNpc->m_strDefaultAnim.c_str()) != 0)
            PlayAnimation(m_pNpc->m_strDefaultAnim.c_str(), true, 5.0f);
    }

protected:
    void Play(const char* clip, bool loop) { PlayAnimation(clip, loop, 5.0f); }
    // Counts as stopped when there is no character or clip controller, so an action that waits for
    // its clip to end can still finish.
    bool ClipStopped() const {
        return m_pNpc == nullptr || m_pNpc->m_pAnimController == nullptr ||
               m_pNpc->m_pAnimController->IsStop();
    }
    float ClipTime() const {
        return m_pNpc != nullptr && m_pNpc->m_pAnimController != nullptr
                   ? m_pNpc->m_pAnimController->GetTime()
                   : 0.0f;
    }
    bool Avatar() const { return m_pNpc != nullptr && m_pNpc->HasPlayerSkeleton(); }
    void SuspendLookAt() {
        if (m_pNpc != nullptr) m_pNpc->SuspendLookAt();
    }
    void ResumeLookAt() {
        if (m_pNpc != nullptr) m_pNpc->ResumeLookAt();
    }

    CMissionNpc* m_pNpc;
};

class CMissionNpc_Move : public CMissionNpcAction {
public:
    using CMissionNpcAction::CMissionNpcAction;
    // SkipInterruptedLine is the counterpart of the InterruptScript call in SendToward, which
    // holds the character's script before starting this action.
    ~CMissionNpc_Move() override {
        ResumeLookAt();
        if (m_pNpc != nullptr) m_pNpc->SkipInterruptedLine();
    }
    const char* GetName() const override { return "MissionNPCMove"; }
    void EntryAction() override {
        SuspendLookAt();
        Play(Avatar() ? "running" : "fastwalking_P", true);
    }
    void QuitAction() override { ResumeLookAt(); }
    // HasReachedMoveTarget also does the turning, so it has to be called on every frame of the
    // walk. The ball is tested only on frames where the walk goes on.
    void Step(float /*dt*/) override {
        if (m_pNpc == nullptr || m_pNpc->HasReachedMoveTarget())
            Quit();
        else
            m_pNpc->CheckBallHit();
    }
};

class CMissionNpc_Get : public CMissionNpcAction {
public:
    using CMissionNpcAction::CMissionNpcAction;
    const char* GetName() const override { return "MissionNPCGet"; }
    // Waits, without quitting, until the ball is in play, unheld, near enough and in front. A ball
    // 1.5 above the character's origin fails the height test (0 to 1.2) and is simply looked at
    // again next frame.
    void Step(float /*dt*/) override {
        CBall* ball = Npc_Ball();
        if (ball == nullptr || m_pNpc == nullptr) {
            Quit();
            return;
        }
        if (ball->m_bOutOfPlay) return;
        const OrvoVec3 d = ball->m_PhysicsPosition - m_pNpc->m_Position;
        if (d.y < 0.0f || d.y > 1.2f) return;
        const float far = SETTINGS != nullptr ? SETTINGS->GetFarDistance() : 1.0f;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (length > far || ball->m_pHolder != nullptr) return;
        const OrvoMat4A16& m = m_pNpc->GetWorldMatrix();
        // The third row of the world matrix serves as the facing direction. It is normalised
        // because a scaled figure would otherwise distort the cosine compared below.
        OrvoVec3 f(m[2].x, m[2].y, m[2].z);
        const float flength = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
        if (flength > 0.0f) f = f * (1.0f / flength);
        const OrvoVec3 u = length > 0.0f ? d * (1.0f / length) : d;
        // Both vectors have unit length, so the dot product is the cosine of the angle between
        // facing and ball: a limit of 0.5 accepts a ball within 60 degrees. Outside that cone the
        // character becomes a collider of the ball and goes on waiting.
        if (m_pNpc->m_fCatchCosine > f.x * u.x + f.y * u.y + f.z * u.z) {
            ball->AddCollider(m_pNpc);
            return;
        }
        // Only a ball at the feet is taken over here. In the other mode the action just ends, and
        // the hold or throw action attaches the ball to the hands.
        if (m_pNpc->m_BallMode == 2) {
            m_pNpc->m_BallState = 1;
            ball->m_pHolder = m_pNpc;
            const CActor* last = ball->m_pLastToucher;
            const bool fromPlayer = last != nullptr && last->GetType() == ACTORTYPE_PLAYER;
            // The parameter is the number from the script's get command; the value 1 asks for a
            // report, which is made only if a player touched the ball last.
            if (OrvoStringConverter::ToInt(GetParameter()) == 1 && fromPlayer && m_pNpc->GetCast() != nullptr)
                m_pNpc->GetCast()->ReportBallEvent(m_pNpc);
        }
        Quit();
    }
};

class CMissionNpc_Play : public CMissionNpcAction {
public:
    using CMissionNpcAction::CMissionNpcAction;
    const char* GetName() const override { return "MissionNPCPlay"; }
    // A parameter without a loop part plays its clip once.
    void EntryAction() override {
        // The parameter reads "clip,loop": "kick,true" loops the clip. With an empty clip name
        // nothing is started, and Step waits for the clip already running.
        const OrvoStringVector parts = OrvoStringUtil::Split(GetParameter(), OrvoString(","));
        const OrvoString clip = !parts.empty() ? parts[0] : OrvoString();
        const OrvoString loop = parts.size() > 1 ? parts[1] : OrvoString();
        ORVO_Print("%s, %s\n", clip.c_str(), loop.c_str());
        if (!clip.IsEmpty()) Play(clip.c_str(), OrvoStringConverter::ToBool(loop));
    }
    void Step(float /*dt*/) override {
        if (ClipStopped()) Quit();
    }
};

class CMissionNpc_HoldBall : public CMissionNpcAction {
public:
    using CMissionNpcAction::CMissionNpcAction;
    ~CMissionNpc_HoldBall() override { Release(); }
    const char* GetName() const override { return "MissionNPCHoldBall"; }
    void EntryAction() override {
        SuspendLookAt();
        if (m_pNpc == nullptr) return;
        // Copied at entry so that Step and Release follow the same mode throughout. It is 0 until
        // then, so an action that goes before its entry does not release a ball.
        m_BallMode = m_pNpc->m_BallMode;
        // A player figure holds the ball at its feet, an ordinary figure in its hands. The other
        // two combinations take no ball.
        if (Avatar() && m_BallMode == 2) {
            m_pNpc->m_BallState = 1;
            if (CBall* ball = Npc_Ball()) ball->m_pHolder = m_pNpc;
        } else if (!Avatar() && m_BallMode == 1) {
            Play("catchball_stop_P", false);
            m_pNpc->AttachBall();
        }
    }
    void QuitAction() override { Release(); }
    void Step(float /*dt*/) override {
        if (m_pNpc == nullptr) return;
        if (m_BallMode == 2) {
            const float t = ClipTime();
            const float fps = SETTINGS != nullptr ? float(SETTINGS->GetFps()) : 60.0f;
            // The timer still holds the previous frame's clip time here. The hold ends once that
            // reaches twice the frame rate, which is 120 at 60 frames per second.
            if (!(2.0f * fps > m_pNpc->m_fClipTimer))
                Quit();
            else
                m_pNpc->m_fClipTimer = t;
        } else if (m_BallMode == 1 && ClipStopped()) {
            Quit();
        }
    }

private:
    // Reached from both QuitAction and the destructor, so an action removed without quitting
    // cleans up too. A ball at the feet is not let go: it stays with the character after the
    // action ends.
    void Release() {
        ResumeLookAt();
        if (m_BallMode == 1 && m_pNpc != nullptr) m_pNpc->ReleaseBall();
    }

    int32_t m_BallMode = 0;
};

// Kick and throw: the aim, the turn toward it and the shot's moment.
class CMissionNpcShot : public CMissionNpcAction {
public:
    using CMissionNpcAction::CMissionNpcAction;
    // The move target is cleared because Aim falls back on it when no target actor is given. A
    // command that shoots at a point must therefore set it anew each time.
    ~CMissionNpcShot() override {
        ResumeLookAt();
        if (m_pNpc != nullptr) m_pNpc->SetMoveTarget(OrvoVec3(0.0f, 0.0f, 0.0f));
    }

protected:
    void Aim(bool flat) {
        // The script passes the target actor's address as text. The pointer is kept until the
        // shot, so the actor has to outlive the action.
        m_pTarget = static_cast<CActor*>(OrvoStringConverter::ToPointer(GetParameter()));
        if (m_pNpc == nullptr) return;
        OrvoVec3 aim = m_pTarget != nullptr ? m_pTarget->m_Position : m_pNpc->m_MoveTarget;
        // A kick aims at ground height, while a throw keeps the height of its target.
        if (flat) aim.y = 0.0f;
        m_fRemaining = m_pNpc->GetAngleTo(aim);
    }
    // One frame of the turn; true on the frame it ends.
    bool TurnStep() {
        const float s = CActor::TurnStep(m_fRemaining);
        // The last step is cut to the angle that is left, so the turn never overshoots. With pi/8
        // (0.393) a frame, an angle of 1.0 leaves 0.607, then 0.215, and the third frame turns
        // that rest and returns true.
        if (std::fabs(s) > std::fabs(m_fRemaining)) {
            m_pNpc->RotateY(m_fRemaining);
            m_fRemaining = 0.0f;
            m_bTurning = false;
            return true;
        }
        m_pNpc->RotateY(s);
        m_fRemaining -= s;
        return false;
    }

    CActor* m_pTarget = nullptr;
    float m_fRemaining = 0.0f;
    bool m_bTurning = true;
};

class CMissionNpc_Kick : public CMissionNpcShot {
public:
    using CMissionNpcShot::CMissionNpcShot;
    const char* GetName() const override { return "MissionNPCKick"; }
    void EntryAction() override {
        SuspendLookAt();
        if (Avatar()) Play("running", true);
        Aim(true);
    }
    void QuitAction() override { ResumeLookAt(); }
    void Step(float /*dt*/) override {
        if (Npc_Ball() == nullptr || m_pNpc == nullptr) {
            Quit();
            return;
        }
        // A stopped clip ends the action only after the turn, since the clip playing during the
        // turn is not the kick.
        if (ClipStopped() && !m_bTurning) {
            Quit();
            return;
        }
        if (m_bTurning && TurnStep() && Avatar()) Play("kick", false);
        if (m_bTurning || ClipStopped()) return;
        const float t = ClipTime();
        const float delay = SETTINGS != nullptr ? SETTINGS->GetTaskKickDelay() : 24.0f;
        // Fires on the one frame where the clip time passes the delay. With a delay of 24, a timer
        // of 23.5 and a time of 24.5 kick; on the next frame the timer is already above 24. A time
        // of exactly 24 does not kick yet.
        if (!(m_pNpc->m_fClipTimer > delay) && t > delay) {
            MatchSound_Play3D("ACA_StrongKick", m_pNpc->m_Position);
            m_pNpc->KickBallTo(m_pTarget, m_pNpc->m_MoveTarget);
        }
        m_pNpc->m_fClipTimer = t;
    }
};

class CMissionNpc_ThrowBall : public CMissionNpcShot {
public:
    static constexpr float kThrowMoment = 35.0f;

    using CMissionNpcShot::CMissionNpcShot;
    // Lets go of the ball when the action is removed before the throw. The base destructors run
    // afterwards: look-at and move target first, then the default clip.
    ~CMissionNpc_ThrowBall() override {
        if (m_pNpc != nullptr) m_pNpc->ReleaseBall();
    }
    const char* GetName() const override { return "MissionNPCThrowBall"; }
    void EntryAction() override {
        SuspendLookAt();
        if (m_pNpc == nullptr) return;
        // Loops because the length of the turn is not known; the throwing clip replaces it on the
        // frame the turn ends.
        if (!Avatar()) Play("catchball_stop_P", true);
        m_pNpc->AttachBall();
        Aim(false);
    }
    void QuitAction() override {
        ResumeLookAt();
        if (m_pNpc != nullptr) m_pNpc->ReleaseBall();
    }
    void Step(float /*dt*/) override {
        if (m_pNpc == nullptr) return;
        const float t = ClipTime();
        if (ClipStopped() && !m_bTurning) Quit();
        if (m_bTurning) {
            if (TurnStep() && !Avatar()) Play("throwball2_P", false);
            return;
        }
        // Passing the moment triggers the throw once, as in the kick, but a clip time of exactly
        // 35 already counts.
        if (m_pNpc->m_fClipTimer < kThrowMoment && t >= kThrowMoment)
            m_pNpc->ThrowBallTo(m_pTarget, m_pNpc->m_MoveTarget);
        m_pNpc->m_fClipTimer = t;
    }
};

// Gives each action class a plain function with the same signature, which the factory can store.
// The caller receives a new object.
template <class Action>
CAction* Make(CActionOwner* owner) {
    return new Action(owner);
}

}  // namespace

// These names must match the strings handed to StartAction, because a script command finds its
// action by name alone.
void MissionNpc_RegisterActions(CActionFactory& factory) {
    factory.Register("MissionNPCMove", &Make<CMissionNpc_Move>, 0);
    factory.Register("MissionNPCGet", &Make<CMissionNpc_Get>, 0);
    factory.Register("MissionNPCPlay", &Make<CMissionNpc_Play>, 0);
    factory.Register("MissionNPCKick", &Make<CMissionNpc_Kick>, 0);
    factory.Register("MissionNPCHoldBall", &Make<CMissionNpc_HoldBall>, 0);
    factory.Register("MissionNPCThrowBall", &Make<CMissionNpc_ThrowBall>, 0);
}
