/*
 * Builds the simple HUD nodes and refreshes them once a frame. Constructors load the texture, fix
 * the rectangle and depth and, where a parent is passed, hook the node into the scene graph; the
 * Hud_ helpers do the shared part of that work. The per-frame updates ask HudWorld() for the
 * present state, choose a texture cell, a place or a visibility from it, and call the base update
 * last.
 */
#include "hud/HudNodes.h"

#include <cmath>

#include "Math/OrvoMath.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "hud/HudWorld.h"
#include "kernel/print.h"

// An early return leaves the entity with the shader it had. The filter is set on the first stage
// of the first pass of the first technique; if one of these is absent, the shader is still applied
// with its own filtering.
void Hud_SetTexture(Orvo2DEntity& entity, const char* texture) {
    OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
    if (texture == nullptr || textures == nullptr) return;
    const OrvoTexturePtr found(textures->Get(OrvoString(texture), OrvoString()));
    const OrvoShaderPtr shader = Orvo2DEntity::TextureShader("Hud/", found);
    if (shader.IsNull()) return;
    OrvoTechnique* technique = shader->GetTechnique(0);
    OrvoPass* pass = technique != nullptr ? technique->GetPass(0) : nullptr;
    OrvoTextureStage* stage = pass != nullptr ? pass->GetTextureStage(0) : nullptr;
    if (stage != nullptr) stage->SetTextureFiltering(ORVOFTTYPE_POINT, ORVOFTTYPE_POINT, ORVOFTTYPE_NONE);
    entity.SetShader(shader);
}

// The rectangle is returned without a parent, so the caller has to add it to a node. A null name
// selects the unnamed constructor.
Orvo2DRect* Hud_MakeRect(const char* name, const char* texture, int32_t alignment, float depth,
                         const CHudRect& rect) {
    Orvo2DRect* part = name != nullptr ? new Orvo2DRect(OrvoString(name)) : new Orvo2DRect();
    part->SetAlignment(ORVOALIGNMENT(alignment));
    Hud_SetTexture(*part, texture);
    part->TranslateZ(depth);
    part->SetXY(rect.l, rect.t, rect.r, rect.b);
    return part;
}

void Hud_SetCell(Orvo2DRect& rect, const CHudCell& cell) {
    rect.SetUV(cell.u0, cell.v0, cell.u1, cell.v1);
}

// ---- Grouping node and layer ----

float CHudNode::GetWidth() const {
    // Nested grouping nodes pass the question upwards until a node with a size of its own answers.
    // A missing parent, or one that is not an OrvoNode, gives 0.
    const OrvoNode* parent = dynamic_cast<const OrvoNode*>(GetParent());
    return parent != nullptr ? parent->GetWidth() : 0.0f;
}

float CHudNode::GetHeight() const {
    const OrvoNode* parent = dynamic_cast<const OrvoNode*>(GetParent());
    return parent != nullptr ? parent->GetHeight() : 0.0f;
}

CHudLayer::CHudLayer(OrvoNode* parent) {
    if (parent != nullptr) parent->AddChild(this);
}

void CHudLayer::AddItem(OrvoNode* node) {
    if (node == nullptr) return;
    ORVO_Print("add: %d,", int(GetChildNum()));
    AddChild(node);
    ORVO_Print("ok: %d\n", int(GetChildNum()));
    // m_Capacity counts the steps itself instead of asking the vector: the first item raises it
    // from 0 to 16, the seventeenth from 16 to 32.
    if (GetItemCount() == m_Capacity) {
        m_Capacity += kGrowthStep;
        m_Items.reserve(size_t(m_Capacity));
    }
    m_Items.push_back(node);
}

CHudImage::CHudImage(const char* name, const char* texture, int32_t alignment, float depth)
    : Orvo2DRect(OrvoString(name != nullptr ? name : "")) {
    SetAlignment(ORVOALIGNMENT(alignment));
    Hud_SetTexture(*this, texture);
    TranslateZ(depth);
}

// ---- View type indicator ----

CHudViewType::CHudViewType(const char* texture, int32_t alignment, float depth) {
    TranslateZ(depth);
    // The sizes match the cells set in Update on a texture 256 texels wide: the camera picture is
    // 9 pixels wide and its cells span 0.03515625 (9/256), the look-at picture is 35 wide with
    // cells of 0.13671875 (35/256).
    m_pCamera = Hud_MakeRect("camera_type", texture, alignment, depth, {-23, 103, -14, 94});
    m_pLookAt = Hud_MakeRect("lookat_type", texture, alignment, depth, {-44, 90, -9, 55});
    AddChild(m_pCamera);
    AddChild(m_pLookAt);
}

int CHudViewType::Update(float time, bool originOnly, bool descend) {
    const CHudWorld& world = HudWorld();
    if (world.HasCamera()) {
        // A camera type without a case keeps the cell chosen last.
        switch (world.GetCameraType()) {
            case 0:
                Hud_SetCell(*m_pCamera, {0.7734375f, 0.13671875f, 0.80859375f, 0.171875f});
                break;
            case 1:
                Hud_SetCell(*m_pCamera, {0.734375f, 0.13671875f, 0.76953125f, 0.171875f});
                break;
            case 6:
                Hud_SetCell(*m_pCamera, {0.6953125f, 0.13671875f, 0.73046875f, 0.171875f});
                break;
            default:
                break;
        }
        const float u0 = 0.828125f, u1 = 0.96484375f;
        // Auto focus wins over the target type. With neither a focus nor target type 1 or 2, the
        // picture stays as it was.
        if (world.IsCameraAutoFocus())
            Hud_SetCell(*m_pLookAt, {u0, 0.28125f, u1, 0.41796875f});
        else if (world.GetCameraTargetType() == 1)
            Hud_SetCell(*m_pLookAt, {u0, 0.140625f, u1, 0.27734375f});
        else if (world.GetCameraTargetType() == 2)
            Hud_SetCell(*m_pLookAt, {u0, 0.0f, u1, 0.13671875f});
    }
    return CHudNode::Update(time, originOnly, descend);
}

// ---- Ball pointer ----

CHudBallPointer::CHudBallPointer(OrvoNode* parent, const char* texture) : Orvo2DRect(OrvoString(texture)) {
    if (parent != nullptr) parent->AddChild(this);
    SetRenderLayer(kRenderLayer);
    // The origin lies in the middle of the top edge and the arrow hangs 44 pixels below it, so
    // Update can pin that edge to the screen border and turn the body inwards.
    SetXY(-19.0f, 0.0f, 19.0f, -44.0f);
    SetAlignment(ORVOALIGN_CENTER_MIDDLE);
    Hud_SetTexture(*this, texture);
    Hud_SetCell(*this, CellForSide(-1));
}

// Dividing both coordinates by the larger overshoot keeps the direction from the centre. For (4,
// 8) the first step gives (1, 2) and the second (0.5, 1). A value of exactly 1 counts as on
// screen.
bool CHudBallPointer::ClampToEdge(float& x, float& y) {
    bool off = false;
    if (std::fabs(x) > 1.0f) {
        const float a = std::fabs(x);
        y /= a;
        x /= a;
        off = true;
    }
    if (std::fabs(y) > 1.0f) {
        const float a = std::fabs(y);
        x /= a;
        y /= a;
        off = true;
    }
    return off;
}

CHudCell CHudBallPointer::CellForSide(int32_t side) {
    if (side == 1) return {0.1484375f, 0.828125f, 0.29296875f, 1.0f};
    if (side == 0) return {0.296875f, 0.828125f, 0.44140625f, 1.0f};
    return {0.0f, 0.828125f, 0.14453125f, 1.0f};
}

int CHudBallPointer::Update(float time, bool originOnly, bool descend) {
    const CHudWorld& world = HudWorld();
    OrvoNode* ball = world.GetBallNode();
    OrvoVec4 p(0.0f, 0.0f, 0.0f, 1.0f);
    if (ball != nullptr) {
        const OrvoVec4A16 q = ball->ProjectVector(OrvoVec4(0.0f, 0.0f, 0.0f, 1.0f));
        p = OrvoVec4(q.x, q.y, q.z, q.w);
    }
    // A point with negative w is moved to the centre, which ClampToEdge reports as on screen, so
    // the arrow stays hidden for it.
    if (p.w < 0.0f) p = OrvoVec4(0.0f, 0.0f, 0.0f, 0.0f);
    float x = p.x, y = p.y;
    const bool off = ClampToEdge(x, y);
    // Coordinates from -1 to 1 become pixels from the centre: x = 1 on a width of 800 gives 400.
    const float px = world.GetScreenWidth() * x * 0.5f;
    const float py = world.GetScreenHeight() * y * 0.5f;
    if (off && ball != nullptr && ball->IsRender()) {
        // Last frame's move and turn must be cleared first, or they would add up. A ball straight
        // above gives angle 0, one straight to the right a quarter turn clockwise.
        Identity();
        WTranslate(px, py, 0.0f);
        RotateZ(-std::atan2(px, py));
        EnableRender(true);
    } else {
        EnableRender(false);
    }
    Hud_SetCell(*this, CellForSide(world.GetHolderSide()));
    return Orvo2DRect::Update(time, originOnly, descend);
}

// ---- Shooting hint ----

CHudShootHint::CHudShootHint(OrvoNode* parent, const char* effect)
    : CGameEffectNode(OrvoString(effect != nullptr ? effect : ""), false) {
    SetStrength(50.0f);
    const float width = HudWorld().GetScreenWidth();
    // The width is read once, here: 800 puts the effect at x = 715.
    Translate(width - 85.0f, -110.0f, 0.0f);
    if (parent != nullptr) parent->AddChild(this);
    EnableRender(false);
}

bool CHudShootHint::Wanted() {
    const CHudWorld& world = HudWorld();
    if (!world.HasLocalPlayer() || world.GetBallState() != 1) return false;
    // Only the top four bits of the mode code decide, so 0x2013 counts as 0x2000.
    const uint16_t kind = uint16_t(world.GetGameModeCode() & 0xF000u);
    if (kind != 0x2000 && kind != 0x6000) return false;
    const OrvoVec3 P = world.GetPlayerPosition();
    const int32_t side = world.GetPlayerSide();
    for (const CHudGoal& goal : world.GetGoals()) {
        if (goal.m_Side == side) continue;
        const OrvoVec3 delta(P.x - goal.m_Position.x, P.y - goal.m_Position.y, P.z - goal.m_Position.z);
        const float squared = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
        // A player exactly on the goal's position has no direction to it, and the inverse root
        // needs a value above zero.
        if (squared <= 0.0f) continue;
        const float inverse = OrvoMath::InvSqrt(squared);
        const float d = squared * inverse;
        if (d < world.GetConfigValue(1101) || d > world.GetConfigValue(1102)) continue;
        const OrvoVec3 n(delta.x * inverse, delta.y * inverse, delta.z * inverse);
        const OrvoVec3& D = goal.m_Direction;
        // The cosine between the goal's direction and the line from goal to player; zero or less
        // means the player is beside or behind the goal.
        const float c = n.x * D.x + n.y * D.y + n.z * D.z;
        if (c <= 0.0f) continue;
        // Rounding can lift the cosine above 1, where acos would return NaN.
        const float a = c >= 1.0f ? 0.0f : std::acos(c);
        // The angle is weighted by the y part of the cross product, which gives it a sign for left
        // or right. On level ground 60 degrees gives about 1.047 * 0.866 = 0.91, inside a window
        // of -1.2 to 1.2, while 75 degrees gives about 1.26 and falls outside.
        const float s = a * (n.z * D.x - n.x * D.z);
        if (s >= world.GetConfigValue(1103) && s <= world.GetConfigValue(1104)) return true;
    }
    return false;
}

int CHudShootHint::Update(float time, bool originOnly, bool descend) {
    EnableRender(Wanted());
    return CGameEffectNode::Update(time, originOnly, descend);
}
