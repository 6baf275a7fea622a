// The power and the angle deviation a player's kick hands the ball: a fixed formula over the
// kicker's attributes and charge whose coefficients are configuration values, and the draws of
// the accuracy test, always in the same number and order, from the shared match generator.

#include <cmath>

#include "actor/ActorMarker.h"
#include "actor/ActorWorld.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// One of the six deviations b+11 .. b+16 (or the five of kind 0), by a draw.
float DrawDeviation(int32_t firstId, int32_t count, const int32_t* ids = nullptr) {
    const int32_t index = (Match_Random() % (count * 4)) / 4;
    const int32_t id = ids != nullptr ? ids[index] : firstId + index;
    return Play_Config(id) * kDegreesToRadians;
}

}  // namespace

void CPlayer::ComputeKickPower(int32_t kind, CKickPower* out) const {
    CKickPower result;
    const float a0 = GetAttribute(0), a2 = GetAttribute(2), a3 = GetAttribute(3), a6 = GetAttribute(6);
    if (kind >= 0 && kind <= 2) {
        const int32_t b = (kind + 1) * 100;
        const float m = kind == 1 ? Play_Config(206) : m_fCharge;
        float p = Play_Config(b + 1) * a2;
        p = (p - Play_Config(b + 2) * a0) * m;
        p = p + Play_Config(b + 3) * a0;
        // The cap is another coefficient of the same attribute, not the value compared.
        if (p > Play_Config(b + 4) * a2) p = Play_Config(b + 5) * a2;
        result.m_fPower = Play_Config(b + 31) * p + Play_Config(b + 32) * a6 + Play_Config(b + 33);
        if (Match_RandomUnit() <= a3) {
            if (kind == 0) {
                MatchSound_Play3D("ACA_Exclamation", m_Position);
                CGameEffectNode* surprise = new CGameEffectNode(OrvoString("palay_surprise"), true);
                surprise->TranslateY(1.5f);
                const_cast<CPlayer*>(this)->AddChild(surprise);
            }
        } else {
            result.m_fDeviation = kind == 0 ? DrawDeviation(112, 5) : DrawDeviation(b + 11, 6);
        }
    } else if (kind == 3) {
        const CPlayer* mate = nullptr;
        if (const CActorWorld* world = World()) {
            for (const auto& entry : world->GetPlayers()) {
                if (entry.second != nullptr && entry.second != this && entry.second->GetTeam() == GetTeam()) {
                    mate = entry.second;
                    break;
                }
            }
        }
        float p = 0.0f;
        if (mate != nullptr) {
            p = Play_Config(501) * m_fCharge;
            if (p > Play_Config(503) * a2) p = Play_Config(503) * a2;
            p = Play_Config(511) * p + Play_Config(512) * a6 + Play_Config(513);
        } else {
            p = Play_Config(502) * a2;
            p = Play_Config(514) * p + Play_Config(515) * a6 + Play_Config(516);
        }
        result.m_fPower = p;
    } else if (kind == 4) {
        // The charged shot always deviates, by one of six values (806 is not one of them).
        static const int32_t kShotIds[6] = {801, 802, 803, 804, 805, 807};
        result.m_fPower = Play_Config(810);
        result.m_fDeviation = DrawDeviation(0, 6, kShotIds);
    }
    if (out != nullptr) *out = result;
}
