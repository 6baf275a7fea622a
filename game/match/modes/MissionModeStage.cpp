// The mission mode's work on the actors of its built stage: the local player's place and play
// values.

#include "actor/Ball.h"
#include "actor/Player.h"
#include "match/TrackedNode.h"
#include "match/modes/MissionMode.h"
#include "match/modes/StageActors.h"

// The cast gives null both when no stage actors are built and when they are of another type, so
// callers check the result.
CPlayer* MissionMode::LocalStagePlayer() const {
    const auto* actors = dynamic_cast<const CStageActors*>(m_pStageActors);
    return actors != nullptr ? actors->FindPlayer(GetLocalPlayer()) : nullptr;
}

// A play value of 0 means "not given" and takes the player's own: with an own value of 55, a given
// 80 sets 80 and a given 0 sets 55. A process without play info thus undoes the previous one's
// values. Until KeepOwnValues has run, no value is touched.
void MissionMode::SetUpLocalPlayer(const MissionProcessInfo& process) {
    CPlayer* player = LocalStagePlayer();
    if (player == nullptr) return;
    player->ResetForKickOff();
    player->PlaceAt(process.PlayerPos, process.PlayerRotateAngle);
    for (int i = 0; i < kMissionPlayValues && m_bOwnValuesKept; ++i) {
        const float given = process.HasPlayInfo ? process.PlayInfo.Values[i] : 0.0f;
        player->SetAttributeBase(i, given != 0.0f ? given : m_OwnValues[i]);
    }
}

// Must run before a process changes the values, or those would be kept as the player's own.
void MissionMode::KeepOwnValues() {
    CPlayer* player = LocalStagePlayer();
    if (player == nullptr) return;
    for (int i = 0; i < kMissionPlayValues; ++i) m_OwnValues[i] = player->GetAttribute(i);
    m_bOwnValuesKept = true;
}

void MissionMode::PlaceLocalPlayer(const OrvoVec3& position, float heading) {
    CPlayer* player = LocalStagePlayer();
    if (player == nullptr) return;
    player->ResetForKickOff();
    player->PlaceAt(position, heading);
}

void MissionMode::SetUpBall(const MissionProcessInfo& process) {
    auto* actors = dynamic_cast<CStageActors*>(m_pStageActors);
    CBall* ball = actors != nullptr ? actors->m_pBall : nullptr;
    if (ball == nullptr) return;
    if (!process.HasBall) {
        ball->SetActive(false);
        return;
    }
    ball->ClearHolder();
    ball->Stop();
    // The node is moved by the difference, so this has to come before m_Position is overwritten:
    // from x 3 to x 10 it moves by 7. Node, position and physics must all end at the same place.
    ball->WTranslate(process.BallPos - ball->m_Position);
    ball->m_Position = process.BallPos;
    ball->SetPhysicsPosition(process.BallPos);
    ball->SetActive(true);
}

void MissionMode::DeleteOwnedEffects() {
    while (!m_OwnedEffects.empty()) {
        // The node's destructor writes null into its slot, so the slot is removed only after the
        // delete. A slot already null is harmless to delete.
        delete m_OwnedEffects.back();
        m_OwnedEffects.pop_back();
    }
}

void MissionMode::SetUpEffects(const MissionProcessInfo& process) {
    DeleteOwnedEffects();
    if (m_pWorldRoot == nullptr) return;
    for (const MissionEffectInfo& info : process.Effects) {
        // The node keeps the address of this slot, so the container must not move its elements
        // while it grows.
        m_OwnedEffects.push_back(nullptr);
        auto* effect = new CTrackedEffect(&m_OwnedEffects.back(), info.Name, false);
        m_pWorldRoot->AddChild(effect);
        effect->Translate(info.Translate);
        effect->RotateY(info.RotateAngle);
    }
}

size_t MissionMode::GetOwnedEffectCount() const {
    size_t count = 0;
    for (const auto* effect : m_OwnedEffects) count += effect != nullptr ? 1 : 0;
    return count;
}
