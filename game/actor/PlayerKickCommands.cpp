// The player's pass, shot, kick and attack commands: each checks its command kind, sets the
// run target, the charge and the kick kind, and switches the main action by name. The charged
// shot aims with the shared match generator, always with the same draws in the same order, so
// every peer computes the same aim.

#include <cmath>

#include "Math/OrvoMath.h"
#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "actor/PlayBall.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "match/StageData.h"

namespace {

enum ECommandKind {
    KIND_PASS = 1,
    KIND_CHARGED_SHOT = 2,
    KIND_KICK = 3,
    KIND_ATTACK = 5,
};

enum EKickKind { KICK_SHOOT = 10, KICK_TO = 11, KICK_CHARGED = 12 };

void SwitchMain(CPlayer& player, const char* action) {
    if (CAction* main = player.GetAction(0)) main->ActionQuitNext(action);
}

void SwitchSlot(CPlayer& player, int32_t slot, const char* action) {
    if (CAction* running = player.GetAction(slot)) running->ActionQuitNext(action);
}

void SuspendCharge(CPlayer& player) {
    if (CAction* charge = player.GetAction(2)) charge->Suspend(0.0f);
}

float KickPowerMin() {
    return Play_Setting(&CGameSettings::GetKickPowerMin);
}

// The dash without the ball: "Attack" with its sound.
void StartAttack(CPlayer& player) {
    SwitchMain(player, "Attack");
    MatchSound_Play3D("SAA_Dash", player.m_Position);
}

float DistanceSquared(const OrvoVec3& a, const OrvoVec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

void CPlayer::PassOrKick(const OrvoVec3& point, uint8_t flag) {
    SuspendCharge(*this);
    // A release without a registered press.
    if (m_fCharge < KickPowerMin()) return;
    float dx = std::sin(m_fHeading), dz = std::cos(m_fHeading);
    if (flag != 0) Player_NormaliseXZ(point.x - m_Position.x, point.z - m_Position.z, dx, dz);
    m_vRunTarget[0] = m_Position.x + 10.0f * dx;
    m_vRunTarget[1] = m_Position.z + 10.0f * dz;
    Play_Trace("TARGET: %f, %f\n", double(m_vRunTarget[0]), double(m_vRunTarget[1]));
    if (IsBallOnBallNode()) {
        SwitchMain(*this, "Running");
        return;
    }
    m_MoveState = 2;
    if (m_BallState == 0) {
        if (m_bAttackEnabled && IsAllowed(KIND_ATTACK)) {
            StartAttack(*this);
            return;
        }
        m_fCharge = 0.0f;
        return;
    }
    if (m_BallState != 1) return;
    const CActorWorld* world = World();
    const CActor* holder = world != nullptr ? world->GetBallHolder() : nullptr;
    // A ball at the feet that another player holds by now: the pass comes to nothing, unless
    // passing is refused, when the player goes on as the holder would.
    if (holder != this && IsAllowed(KIND_PASS)) {
        m_BallState = 0;
        m_fCharge = 0.0f;
        return;
    }
    const char* action = "KickPrepare";
    if (m_fCharge <= GetAttribute(0)) {
        // The pass always turns toward the point given, also when aiming ahead.
        const float a = WrapAngle(std::atan2(point.x - m_Position.x, point.z - m_Position.z) - m_fHeading);
        if (std::fabs(a) > OrvoMath::PI / 2.0f)
            action = "BackPass";
        else if (std::fabs(a) < OrvoMath::PI * 0.16666667f)
            action = "FrontPass";
        else
            action = a > 0.0f ? "RightPass" : "LeftPass";
    }
    SwitchMain(*this, action);
}

void CPlayer::ShootTo(const OrvoVec3& point, uint8_t flag) {
    SuspendCharge(*this);
    if (!IsAllowed(KIND_PASS)) return;
    if (flag != 0) {
        m_vRunTarget[0] = point.x;
        m_vRunTarget[1] = point.z;
    } else {
        m_vRunTarget[0] = m_Position.x + 10.0f * std::sin(m_fHeading);
        m_vRunTarget[1] = m_Position.z + 10.0f * std::cos(m_fHeading);
    }
    if (IsBallOnBallNode()) {
        m_fCharge = 0.0f;
        return;
    }
    if (m_BallState != 0) {
        m_nKickKind = KICK_SHOOT;
        if (m_fCharge < KickPowerMin()) m_fCharge = KickPowerMin();
        SwitchMain(*this, "Kick");
        return;
    }
    if (m_bAttackEnabled && IsAllowed(KIND_ATTACK)) {
        m_fCharge = Play_Config(207);
        StartAttack(*this);
        return;
    }
    m_fCharge = 0.0f;
}

void CPlayer::KickTo(const OrvoVec3& point, uint8_t flag) {
    if (!IsAllowed(KIND_KICK)) return;
    CPlayer* receiver = nullptr;
    if (flag != 0) {
        receiver = Play_FindPlayerById(World(), point.x);
        // A kick to nobody: the id names no player of the match.
        if (receiver == nullptr) return;
    }
    if (IsBallOnBallNode()) {
        m_fCharge = 0.0f;
        return;
    }
    m_nKickKind = KICK_TO;
    SuspendCharge(*this);
    if (m_fCharge < KickPowerMin()) m_fCharge = KickPowerMin();
    if (receiver != nullptr) {
        m_vRunTarget[0] = receiver->m_Position.x;
        m_vRunTarget[1] = receiver->m_Position.z;
        PlayBall_SetPendingTarget(receiver);
    } else {
        float dx = 0.0f, dz = 0.0f;
        const bool near = DistanceSquaredTo(point.x, point.z) < 2.25f;
        if (near && Player_NormaliseXZ(point.x - m_Position.x, point.z - m_Position.z, dx, dz)) {
            m_vRunTarget[0] = m_Position.x + 10.0f * dx;
            m_vRunTarget[1] = m_Position.z + 10.0f * dz;
        } else {
            m_vRunTarget[0] = point.x;
            m_vRunTarget[1] = point.z;
        }
    }
    SwitchMain(*this, "Kick");
}

void CPlayer::CallForPass(const OrvoVec3& point, uint8_t /*flag*/) {
    if (!IsAllowed(KIND_KICK)) return;
    CPlayer* mate = Play_FindPlayerById(World(), point.x);
    if (mate == nullptr || mate->GetTeam() != GetTeam() || !mate->m_bAI) return;
    const CActorWorld* world = World();
    if (world == nullptr || world->GetBallHolder() != mate) return;
    const float id = float(GetSlot());
    mate->KickTo(OrvoVec3(id, id, id), 1);
}

void CPlayer::KickOrAttack(const OrvoVec3& /*point*/, uint8_t /*flag*/) {
    SuspendCharge(*this);
    if ((m_nStateFlags & 0x40u) != 0) {
        SwitchSlot(*this, 0, "Breathing");
        SwitchSlot(*this, 1, "HoldBall");
        return;
    }
    if (IsBallOnBallNode()) {
        m_fCharge = 0.0f;
        return;
    }
    if (m_BallState == 0) {
        if (IsAllowed(KIND_ATTACK) && m_bAttackEnabled) {
            const OrvoMat4A16 world = GetWorldMatrix();
            m_vRunTarget[0] = m_Position.x + 10.0f * world[2].x;
            m_vRunTarget[1] = m_Position.z + 10.0f * world[2].z;
            StartAttack(*this);
            m_fCharge = 0.6f * GetAttribute(2);
            return;
        }
        m_fCharge = 0.0f;
        return;
    }
    if (!IsAllowed(KIND_CHARGED_SHOT)) return;
    m_nKickKind = KICK_CHARGED;
    AimChargedShot();
    SwitchMain(*this, "KickPrepare");
}

void CPlayer::AimChargedShot() {
    const CActorWorld* world = World();
    if (world == nullptr) return;
    // Free: no opponent and not the opposing keeper within reach of a block.
    const float reach = Play_Config(811);
    const float reach2 = reach * reach;
    bool free = true;
    for (const auto& entry : world->GetPlayers()) {
        const CPlayer* other = entry.second;
        if (other != nullptr && other->GetTeam() != GetTeam() &&
            DistanceSquared(other->m_Position, m_Position) < reach2)
            free = false;
    }
    const CActor* guard = Play_FindKeeperBySide(world, GetTeam() == 0 ? 1 : 0);
    if (guard != nullptr && DistanceSquared(guard->m_Position, m_Position) < reach2) free = false;

    const CStageData* stage = world->GetStageData();
    const CStageGoal* goal = nullptr;
    for (int32_t i = 0; stage != nullptr && i < stage->m_Goals.Num(); ++i) {
        if (stage->m_Goals[i].m_Team != GetTeam()) {
            goal = &stage->m_Goals[i];
            break;
        }
    }
    if (goal == nullptr) return;
    const OrvoVec3 a = goal->m_PostA, b = goal->m_PostB;
    const OrvoVec3 v = b - a;
    const float length2 = v.x * v.x + v.y * v.y + v.z * v.z;
    // Where along the line the keeper stands, 0 at A and 1 at B, measured from the line's
    // middle; without a keeper (or without a line to measure) the middle.
    float t = 0.5f;
    if (const CActor* keeper = Play_FindKeeperBySide(world, goal->m_Team)) {
        if (length2 > 0.0f) {
            const OrvoVec3 middle = (a + b) * 0.5f;
            const OrvoVec3 k = keeper->m_Position - middle;
            t = (v.x * k.x + v.y * k.y + v.z * k.z) / length2 + 0.5f;
        }
    }
    const OrvoVec3 p = a + v * t;

    float r = std::pow(Match_RandomUnit(), Play_Config(635));
    if (free) {
        if (r < Play_Config(812)) r = Play_Config(812);
        const float exact = int32_t(Play_Config(809)) != 0 ? 1.0f - Play_Config(808) : GetAttribute(3);
        if (Match_RandomUnit() > exact) {
            static const int32_t kSpreads[6] = {801, 802, 803, 804, 805, 807};
            r += 0.01f * Play_Config(kSpreads[Match_Random() % 6]);
        }
    }
    float s = Match_RandomUnit();
    if (free) s = t < 0.5f ? 1.0f : 0.0f;
    const OrvoVec3 aim = s < t ? a + (p - a) * (1.0f - r) : p + (b - p) * r;
    m_vRunTarget[0] = aim.x;
    m_vRunTarget[1] = aim.z;
}
