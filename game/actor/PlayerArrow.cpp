/*
 * Shows a player's kick charge as an arrow or a flat gauge, and marks the player while it runs.
 * Refresh stores the owner's heading and tints the owner; each Update then places the node by that
 * heading and passes the charge, as a share of the full one, to SetPower. Both nodes are children
 * of the owner and share one rule for the power state. The arrow also steers the gauge: it passes
 * on its refresh and decides which of the two is drawn.
 */
#include "actor/PlayerArrow.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoRenderState.h"
#include "Math/OrvoMath.h"
#include "Object/Orvo2DEntity.h"
#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "system/GameApp.h"

namespace {

float WeakKickLimit() {
    return SETTINGS != nullptr ? SETTINGS->GetWeakKickLimit() : 0.5f;
}

bool ReplayView() {
    return SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
}

// The owner's heading and tint as a refresh leaves them.
float RefreshOwner(CPlayer* owner) {
    float yaw = 0.0f;
    const CActorWorld* world = ActorWorld();
    if (world != nullptr) world->GetCameraYaw(yaw);
    // The heading is in radians and the camera's yaw in degrees, so the yaw is converted. Within
    // 30 degrees of the camera and with a charge above 10 the owner turns 60% opaque.
    const float heading = owner->m_fHeading;
    if (std::fabs(heading - yaw * OrvoMath::PI / 180.0f) < OrvoMath::PI / 6.0f && owner->m_fCharge > 10.0f)
        owner->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.6f));
    else
        owner->SetTint(owner->m_Tint);
    return heading;
}

// The gauge and the arrow show the charge as a share of the full one; an owner locked in an
// action or not yet charging shows none, in its own tint again. A replay shows neither.
template <class Shown>
void ShowCharge(CPlayer& owner, Shown& shown) {
    // This also ends the see-through look that RefreshOwner gave, once the charge is gone or the
    // owner is locked.
    if (owner.m_ActionFlags[0] != 0 || owner.m_fCharge < 1.0f) {
        shown.SetPower(0.0f);
        owner.SetTint(owner.m_Tint);
    } else if (owner.GetAttribute(2) > 0.0f) {
        shown.SetPower(owner.m_fCharge / owner.GetAttribute(2));
    }
    // Must come last, because the arrow's SetPower switches its own drawing on.
    if (ReplayView()) shown.EnableRender(false);
}

}  // namespace

// The three pictures lie side by side in the texture, full at the left and weak at the right, with
// a gap of 0.0078125 between them.
const float CPowerGauge::kWeakUV[4] = {0.5546875f, 0.0f, 0.8203125f, 0.78125f};
const float CPowerGauge::kStrongUV[4] = {0.28125f, 0.0f, 0.546875f, 0.78125f};
const float CPowerGauge::kFullUV[4] = {0.0f, 0.0f, 0.2734375f, 0.78125f};

int32_t PlayerArrow_NextPowerState(int32_t state, float& x) {
    // Entering the full state cuts x to 1 for the caller. With x still at 1 the next call skips
    // this branch and returns 1, the one after returns 2 again.
    if (x >= 1.0f && state != 2) {
        x = 1.0f;
        return 2;
    }
    if (x > WeakKickLimit() && state != 1) return 1;
    // A power exactly at the limit changes nothing. With a limit of 0.5, state 0 goes to 1 at 0.7
    // and back to 0 at 0.3.
    if (x < WeakKickLimit() && state != 0) return 0;
    return state;
}

// ---- CPowerGauge ----

CPowerGauge::CPowerGauge(CPlayer* owner) : OrvoNode(OrvoString("power_gauge")), m_pOwner(owner) {
    m_pRect = new Orvo2DRect(OrvoString("Arrow"));
    m_pRect->SetTexture(OrvoString("arrow.png"));
    // Has to match the starting m_PowerState of 0, since SetPower changes the picture only when
    // the state changes.
    m_pRect->SetUV(kWeakUV[0], kWeakUV[1], kWeakUV[2], kWeakUV[3]);
    m_pRect->SetXY(0.0f, 0.0f, 0.5f, 0.0f);
    m_pRect->RotateX(270.0f * OrvoMath::PI / 180.0f);
    m_pRect->Translate(-0.25f, 0.0f, 0.01f);
    AddChild(m_pRect);
    if (owner != nullptr) owner->AddChild(this);
    SetRenderState(ORVORENDERSTATE_TOON, 0);
    SetRenderState(ORVORENDERSTATE_SHADOW, 0);
}

void CPowerGauge::Refresh(int32_t /*value*/) {
    if (m_pOwner == nullptr || m_pOwner->m_ActionFlags[0] != 0) return;
    m_fStoredHeading = RefreshOwner(m_pOwner);
}

int CPowerGauge::Update(float time, bool originOnly, bool descend) {
    if (m_pOwner == nullptr) return OrvoNode::Update(time, originOnly, descend);
    Identity();
    // The node inherits the owner's turn, so the current heading is taken off and the stored one
    // put on: the gauge keeps its direction while the owner turns. The half turn sets it opposite
    // the arrow.
    RotateY(m_fStoredHeading - m_pOwner->m_fHeading + OrvoMath::PI);
    TranslateZ(-0.5f);
    const int result = OrvoNode::Update(time, originOnly, descend);
    ShowCharge(*m_pOwner, *this);
    return result;
}

void CPowerGauge::SetPower(float x) {
    const int32_t next = PlayerArrow_NextPowerState(m_PowerState, x);
    if (next != m_PowerState) {
        const float* uv = next == 2 ? kFullUV : (next == 1 ? kStrongUV : kWeakUV);
        if (m_pRect != nullptr) m_pRect->SetUV(uv[0], uv[1], uv[2], uv[3]);
        m_PowerState = next;
    }
    // The picture grows with the power, to 1.3 units at full.
    m_fLength = 1.3f * x;
    if (m_pRect != nullptr) m_pRect->SetXY(0.0f, 0.0f, 0.5f, m_fLength);
}

// ---- CPlayerArrow ----

CPlayerArrow::CPlayerArrow(CPlayer* owner, const OrvoString& model, const OrvoString& animation)
    : OrvoModelNode(model), m_pOwner(owner) {
    m_pController = CreateAnimation(animation);
    if (owner != nullptr) owner->AddChild(this);
    // The gauge hangs itself on the owner, not on the arrow, which keeps only a pointer to it.
    m_pGauge = new CPowerGauge(owner);
}

float CPlayerArrow::BoneAngle(int32_t bone, float x) {
    CGameApp* app = GameApp();
    // Each bone has a pair of values in degrees: 1000 and 1001 for bone 1, 1004 and 1005 for bone
    // 3. With 10 and 50, a power of 0.5 bends it 30 degrees, about 0.52 radians.
    const int32_t id = 1000 + 2 * (bone - 1);
    const float low = app != nullptr ? app->GetConfigValue(id) : 0.0f;
    const float high = app != nullptr ? app->GetConfigValue(id + 1) : 0.0f;
    return (low + (high - low) * x) * OrvoMath::PI / 180.0f;
}

void CPlayerArrow::Refresh(int32_t value) {
    if (m_pOwner == nullptr) return;
    // The lock holds back only the heading; the value is stored and the gauge refreshed either
    // way, and the gauge tests the lock itself.
    if (m_pOwner->m_ActionFlags[0] == 0) m_fStoredHeading = RefreshOwner(m_pOwner);
    m_Value = value;
    if (m_pGauge != nullptr) m_pGauge->Refresh(value);
}

int CPlayerArrow::Update(float time, bool originOnly, bool descend) {
    if (m_pOwner == nullptr) return OrvoModelNode::Update(time, originOnly, descend);
    Identity();
    RotateY(m_fStoredHeading - m_pOwner->m_fHeading);
    TranslateZ(0.5f);
    const int result = OrvoModelNode::Update(time, originOnly, descend);
    ShowCharge(*m_pOwner, *this);
    return result;
}

void CPlayerArrow::SetPower(float x) {
    const float angles[3] = {BoneAngle(1, x), BoneAngle(2, x), BoneAngle(3, x)};
    m_PowerState = PlayerArrow_NextPowerState(m_PowerState, x);
    if (m_pController != nullptr) m_pController->SetTime(0.0f);
    static const char* const kBones[3] = {"Bone (1)", "Bone (2)", "Bone (3)"};
    for (int i = 0; i < 3; ++i)
        if (OrvoNode* bone = OrvoNode::DynamicCast(GetSubHierarchy(OrvoString(kBones[i]))))
            bone->RotateX(angles[i]);
    ScaleZ(x);
    bool arrow = false, gauge = false;
    // Both stay hidden unless the action in slot 2 is in its step state. Then exactly one is
    // drawn: the arrow with the ball at the feet, the gauge without it.
    if (x > 0.0001f && m_bShowWithSlot2 && m_pOwner != nullptr) {
        const CAction* charge = m_pOwner->GetAction(2);
        if (charge != nullptr && charge->GetState() == CAction::STATE_STEP) {
            arrow = m_pOwner->m_BallState == 1;
            gauge = !arrow;
        }
    }
    EnableRender(arrow);
    if (m_pGauge != nullptr) m_pGauge->EnableRender(gauge);
}

// ---- CPlayerMarkerNode ----

CPlayerMarkerNode::CPlayerMarkerNode(OrvoNode* parent, CPlayer* player, const OrvoString& effectName)
    : CGameEffectNode(effectName, false), m_pPlayer(player) {
    EnableRender(false);
    if (parent != nullptr) parent->AddChild(this);
}

int CPlayerMarkerNode::Update(float time, bool originOnly, bool descend) {
    const int32_t scheme = SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE) : 0;
    // Worked out anew on each update, so a change of control scheme or of running shows at once.
    // Without system info the scheme counts as 0.
    EnableRender(scheme == 0 && m_pPlayer != nullptr && m_pPlayer->m_MoveState == 1 && !ReplayView());
    return CGameEffectNode::Update(time, originOnly, descend);
}
