// The player's contact step, once a frame after its actions and fury: the body contacts of the
// abilities running on it (Might and UltraRush, Earthquake, TornadoKick) on every other player
// near it, the contact flag the ball's take reads, and players pushed apart where they overlap.
// Players are taken in the order of the player map, each handling all others, so every peer
// settles the same contacts the same way.

#include <cmath>

#include "Math/OrvoMath.h"
#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "actor/PlayBall.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"

namespace {

constexpr uint32_t kFlagMight = 0x1;
constexpr uint32_t kFlagQuake = 0x4;
constexpr uint32_t kFlagWall = 0x8;
constexpr uint32_t kFlagTornado = 0x100;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

bool MainIs(const CPlayer& player, const char* name) {
    const CAction* main = player.GetAction(0);
    return main != nullptr && OrvoString::Cmp(main->GetName(), name) == 0;
}

void Push(CPlayer& player, const char* clip) {
    CAction* main = player.GetAction(0);
    CAction* pushed = main != nullptr ? main->ActionQuitNext("Pushed") : nullptr;
    if (pushed != nullptr && clip != nullptr) pushed->SetParameter(OrvoString(clip));
}

// The ball knocked off its holder: dropped where its node is and kicked 10 ahead of it.
void KnockLoose(CPlayer& holder) {
    if (CAction* main = holder.GetAction(0)) main->ActionQuitNext("LostBall");
    PlayBall_KnockLoose(&holder, 1);
}

float FrameNumber() {
    const CActorWorld* world = ActorWorld();
    return world != nullptr ? float(world->GetFrameNumber()) : 0.0f;
}

}  // namespace

void CPlayer::UpdateContacts() {
    CActorWorld* world = World();
    m_SeatFlags[1] = m_BallState == 0 ? m_SeatFlags[0] : 0;
    if (world == nullptr) return;
    const float reach = GetAttribute(9);
    const float reach2 = reach * reach;
    for (const auto& entry : world->GetPlayers()) {
        CPlayer* other = entry.second;
        if (other == nullptr || other == this) continue;
        const float dx = m_Position.x - other->m_Position.x, dz = m_Position.z - other->m_Position.z;
        const float s = dx * dx + dz * dz;
        if ((m_nStateFlags & kFlagMight) != 0 && s <= 4.0f && (other->m_nCommandMask & 0x2000u) == 0 &&
            (!MainIs(*other, "Earthquake") || (other->m_nStateFlags & kFlagQuake) != 0) &&
            (!MainIs(*other, "OverHead") || other->m_BallState != 1)) {
            if (other->m_BallState == 1) {
                KnockLoose(*other);
                Play_Trace("Might Lost Ball.Frame:%f/n", double(FrameNumber()));
            } else if (other->m_BallState == 0) {
                Push(*other, nullptr);
                Play_Trace("Might Pushed.Frame:%f/n", double(FrameNumber()));
            }
        }
        if ((m_nStateFlags & kFlagQuake) != 0 && s <= 9.0f && (other->m_nCommandMask & 0x4u) == 0) {
            if (other->m_BallState == 1)
                KnockLoose(*other);
            else if (other->m_BallState == 0)
                Push(*other, "jumpheight_down");
        }
        if ((m_nStateFlags & kFlagTornado) != 0 && s <= 25.0f && (other->m_nCommandMask & 0x80000u) == 0) {
            // The spun player ends facing this one.
            const float yaw = other->GetWorldMatrix().ToMat3().ToAngles().yaw;
            const float toward = std::atan2(dx, dz) / kRadiansPerDegree;
            other->RotateY((toward - yaw) * kRadiansPerDegree);
            Push(*other, "tomado_kick_down");
        }
        if (s < reach2) m_SeatFlags[1] = m_bJustKicked ? 1 : 0;
        // Two players on the very same spot have no direction to part in.
        if (s < 0.64f && s > 1e-30f) {
            const float inverse = OrvoMath::InvSqrt(s);
            const float distance = s * inverse;
            const float amount = (0.4f - distance / 2.0f) * inverse;
            const OrvoVec3 push(dx * amount, 0.0f, dz * amount);
            const bool mineWall = (m_nStateFlags & kFlagWall) != 0;
            const bool otherWall = (other->m_nStateFlags & kFlagWall) != 0;
            if (!mineWall && !otherWall) {
                WTranslate(push);
                other->WTranslate(OrvoVec3(-push.x, 0.0f, -push.z));
            } else {
                if (!otherWall) other->WTranslate(OrvoVec3(-2.0f * push.x, 0.0f, -2.0f * push.z));
                if (!mineWall) WTranslate(push * 2.0f);
            }
        }
    }
    for (const CActor* keeper : world->GetKeepers()) {
        if (keeper == nullptr) continue;
        const float dx = m_Position.x - keeper->m_Position.x, dz = m_Position.z - keeper->m_Position.z;
        if (dx * dx + dz * dz < reach2) m_SeatFlags[1] = m_bJustKicked ? 1 : 0;
    }
}
