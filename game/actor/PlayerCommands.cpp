// The player's movement commands (move toward a point, run to a point, run ahead, turn, aim,
// stop), the charge start, sprint, emotes and the fury fill, and the command mask that other
// actors, items and abilities test before they affect the player.

#include <cmath>

#include "actor/Action.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "match/MatchSound.h"

namespace {

enum ECommandKind { KIND_MOVE = 0 };

struct CMaskRow {
    const char* m_Action;
    uint32_t m_Mask;
};

// The main actions' masks, searched in order; "ActionEnd" ends the table and gives the mask of
// every name it does not list.
const CMaskRow kMaskTable[] = {
    {"Running", 0x70000},     {"Rush", 0x61a3c},          {"Push", 0x21a3e},         {"Pushed", 0xe7bfe},
    {"FallOver", 0xc7bfe},    {"KickBall", 0x21a3e},      {"FrontPass", 0x21a3e},    {"SuperKick", 0x1a3f},
    {"TornadoKick", 0xda3f},  {"UltraRush", 0x87abf},     {"LoopKick", 0x21a3e},     {"HeadHolding", 0x29a3b},
    {"PassSign", 0x21a3c},    {"SuddenKick", 0x21a3e},    {"HeadKick", 0x21a3c},     {"Dance", 0x61a02},
    {"ALLDancePose", 0x1a32}, {"ALLDanceAction", 0x1a32}, {"OverHead", 0x29abf},     {"Earthquake", 0x5a3e},
    {"ThroughPass", 0x1a3e},  {"SABackPass", 0x1a3e},     {"WallDefense", 0x45b3e},  {"DodgeRight", 0x21a3d},
    {"DodgeLeft", 0x21a3d},   {"DodgeRandom", 0x21a3d},   {"Shout", 0x1a3e},         {"Magnet", 0x61a3e},
    {"Gravity", 0x61a3e},     {"LookHere", 0x61a3e},      {"Tornado", 0x1a3f},       {"CheerUp", 0x61800},
    {"Might", 0x63bd},        {"SuperRunning", 0x20000},  {"HoldingCount", 0x69a03}, {"ActionEnd", 0x60000},
};

// What the state flags add, in this order: {flag, mask}.
const uint32_t kFlagAdditions[][2] = {
    {0x1, 0x63bd}, {0x2, 0x20000}, {0x10, 0x1a3e}, {0x40, 0x69a03}, {0x800, 0x61800}};

void SwitchSlot(CPlayer& player, int32_t slot, const char* action) {
    if (CAction* running = player.GetAction(slot)) running->ActionQuitNext(action);
}

}  // namespace

uint32_t CPlayer::ActionMask(const char* actionName) {
    for (const CMaskRow& row : kMaskTable) {
        const bool end = OrvoString::Cmp(row.m_Action, "ActionEnd") == 0;
        if (end || (actionName != nullptr && OrvoString::Cmp(row.m_Action, actionName) == 0))
            return row.m_Mask;
    }
    return 0x60000;
}

void CPlayer::RefreshCommandMask() {
    const CAction* main = GetAction(0);
    uint32_t mask = ActionMask(main != nullptr ? main->GetName() : nullptr);
    for (const auto& addition : kFlagAdditions)
        if ((m_nStateFlags & addition[0]) != 0) mask |= addition[1];
    m_nCommandMask = mask;
}

bool CPlayer::IsLocalPlayer() const {
    const CActorWorld* world = World();
    return world != nullptr && world->GetLocalPlayer() == this;
}

bool CPlayer::IsAllowed(int32_t kind) const {
    const CActorWorld* world = World();
    return world == nullptr || world->IsCommandAllowed(kind, IsLocalPlayer());
}

bool CPlayer::IsBallOnBallNode() const {
    const CActorWorld* world = World();
    const CActor* ball = world != nullptr ? world->GetBall() : nullptr;
    if (ball == nullptr) return false;
    const OrvoHierarchy* node = GetSubHierarchy(OrvoString("ball"));
    return node != nullptr && ball->GetParent() == node;
}

// ---- Movement ----

void CPlayer::MoveToward(const OrvoVec3& point, uint8_t /*flag*/) {
    if (!IsAllowed(KIND_MOVE)) return;
    float dx = 0.0f, dz = 0.0f;
    // A point where the player stands gives no direction to run in.
    if (!Player_NormaliseXZ(point.x - m_Position.x, point.z - m_Position.z, dx, dz)) return;
    m_vRunTarget[0] = m_Position.x + 10.0f * dx;
    m_vRunTarget[1] = m_Position.z + 10.0f * dz;
    if (m_BallState != 1) SwitchSlot(*this, 0, "Running");
}

void CPlayer::AimAt(const OrvoVec3& point, uint8_t /*flag*/) {
    if (!IsAllowed(KIND_MOVE)) return;
    m_fLookHeading = std::atan2(point.x - m_Position.x, point.z - m_Position.z);
}

void CPlayer::StopMove(const OrvoVec3& /*point*/, uint8_t /*flag*/) {
    if (!IsAllowed(KIND_MOVE)) return;
    RunTo(m_Position, 1);
}

void CPlayer::RunTo(const OrvoVec3& point, uint8_t forced) {
    if (!IsAllowed(KIND_MOVE)) return;
    const float d2 = DistanceSquaredTo(point.x, point.z);
    if (forced == 0 && d2 <= 2.25f) {
        // Near the point the run keeps its direction, the target pushed out ahead.
        float dx = 0.0f, dz = 0.0f;
        if (Player_NormaliseXZ(m_vRunTarget[0] - m_Position.x, m_vRunTarget[1] - m_Position.z, dx, dz)) {
            m_vRunTarget[0] = m_Position.x + 10.0f * dx;
            m_vRunTarget[1] = m_Position.z + 10.0f * dz;
        }
    } else {
        m_vRunTarget[0] = point.x;
        m_vRunTarget[1] = point.z;
    }
    if (FindAction("Breathing") != nullptr && d2 > 1.0f) SwitchSlot(*this, 0, "Running");
}

void CPlayer::RunAhead(const OrvoVec3& /*point*/, uint8_t /*flag*/) {
    if (!IsAllowed(KIND_MOVE)) return;
    m_vRunTarget[0] = m_Position.x + 5.0f * std::sin(m_fHeading);
    m_vRunTarget[1] = m_Position.z + 5.0f * std::cos(m_fHeading);
}

void CPlayer::TurnTo(const OrvoVec3& point, uint8_t /*flag*/) {
    if (!IsAllowed(KIND_MOVE)) return;
    m_vRunTarget[0] = m_Position.x;
    m_vRunTarget[1] = m_Position.z;
    RotateY(std::atan2(point.x - m_Position.x, point.z - m_Position.z) - m_fHeading);
}

// ---- Charge, sprint, emotes and fury ----

void CPlayer::StartCharge(const OrvoVec3& /*point*/, uint8_t /*flag*/) {
    if ((m_nStateFlags & 0x40u) != 0) {
        SwitchSlot(*this, 0, "Breathing");
        SwitchSlot(*this, 1, "HoldBall");
        return;
    }
    CAction* charge = GetAction(2);
    if (!IsBallOnBallNode() && charge != nullptr && charge->GetState() == CAction::STATE_SUSPENDED) {
        m_fCharge = SETTINGS != nullptr ? SETTINGS->GetKickPowerMin() : 0.0f;
        charge->Resume();
    }
}

void CPlayer::SprintOn(const OrvoVec3& /*point*/, uint8_t /*flag*/) {
    m_fSpeedScale = 1.15f;
}

void CPlayer::SprintOff(const OrvoVec3& /*point*/, uint8_t /*flag*/) {
    m_fSpeedScale = 1.0f;
}

void CPlayer::Emote(const OrvoVec3& point, uint8_t /*flag*/) {
    MatchSound_Play3D("ACA_ShortMessage", m_Position);
    const int32_t n = std::fabs(point.x) < 1e6f ? int32_t(point.x + 0.5f) : 0;
    const OrvoWString line(GameShell().GetText(uint32_t(3700 + n)).c_str());
    m_Bubble.SetText(line);
    ShowChat(line, 1, m_nCharacterId);
    m_Bubble.Show(true);
    m_Bubble.SetCountdown(3 * (SETTINGS != nullptr ? int32_t(SETTINGS->GetFps()) : 0));
}

void CPlayer::FillFury(const OrvoVec3& /*point*/, uint8_t /*flag*/) {
    AddFury(SETTINGS != nullptr ? SETTINGS->GetFuryMax() : 0.0f, 0);
}
