#pragma once

// The head-up display of a match: engine 2D nodes under the mode's two 2D views, not GUI
// windows. This file holds the family's base and its simple members: the grouping node, the
// item layer, the plain picture, the camera type and look-at indicator, the arrow at the screen
// edge that points at a ball off screen, and the shooting hint. The animated members (clock,
// fury bar, kick gauge, score displays) are HudGauges.h.
//
// Geometry: rectangles as (left, top, right, bottom) in pixels of the view, y upwards; texture
// cells as (left u, top v, right u, bottom v); alignment anchors 0 to 8 as the engine's. A
// member's depth is a move along z given at construction. Members read the match through the
// HUD world (HudWorld.h) in their per-frame update and never handle input.

#include <cstdint>

#include "Object/Orvo2DEntity.h"
#include "Object/OrvoNode.h"
#include "system/GameEffectNode.h"

// A rectangle's place and texture cell.
struct CHudRect {
    float l, t, r, b;
};
struct CHudCell {
    float u0, v0, u1, v1;
};

// The display's texture on an entity. The display draws its cells one texel a pixel, so its
// texture shaders ("Hud/<texture>") sample the nearest texel: the same picture, at less cost
// than blending four. An entity whose texture is not found keeps its shader.
void Hud_SetTexture(Orvo2DEntity& entity, const char* texture);
// A textured rectangle with the given alignment, moved by depth along z.
Orvo2DRect* Hud_MakeRect(const char* name, const char* texture, int32_t alignment, float depth,
                         const CHudRect& rect);
void Hud_SetCell(Orvo2DRect& rect, const CHudCell& cell);

// Groups children; its width and height are those of its node parent, so aligned 2D children
// anchor against the enclosing view.
class CHudNode : public OrvoNode {
public:
    CHudNode() = default;
    explicit CHudNode(const OrvoString& name) : OrvoNode(name) {}
    float GetWidth() const override;
    float GetHeight() const override;
};

// Keeps a list of its items (pointers only: the items belong to the scene graph). The list
// grows in steps of 16.
class CHudLayer : public CHudNode {
public:
    static constexpr int32_t kGrowthStep = 16;

    explicit CHudLayer(OrvoNode* parent);
    // The node becomes a child (leaving any previous parent) and the last item.
    void AddItem(OrvoNode* node);
    int32_t GetItemCount() const { return int32_t(m_Items.size()); }
    int32_t GetCapacity() const { return m_Capacity; }
    OrvoNode* GetItem(int32_t i) const { return i >= 0 && i < GetItemCount() ? m_Items[size_t(i)] : nullptr; }

private:
    OrvoStdVector<OrvoNode*> m_Items;
    int32_t m_Capacity = 0;
};

class CHudImage : public Orvo2DRect {
public:
    CHudImage(const char* name, const char* texture, int32_t alignment, float depth);
};

// The camera type picture and the look-at target picture, following the current camera.
class CHudViewType : public CHudNode {
public:
    CHudViewType(const char* texture, int32_t alignment, float depth);
    int Update(float time, bool originOnly, bool descend) override;
    Orvo2DRect* GetCameraPicture() const { return m_pCamera; }
    Orvo2DRect* GetLookAtPicture() const { return m_pLookAt; }

private:
    Orvo2DRect* m_pCamera;
    Orvo2DRect* m_pLookAt;
};

// The arrow on the screen edge towards a ball that is off screen.
class CHudBallPointer : public Orvo2DRect {
public:
    static constexpr uint32_t kRenderLayer = 810;

    CHudBallPointer(OrvoNode* parent, const char* texture);
    int Update(float time, bool originOnly, bool descend) override;

    // The clamp to the screen edge of a projected point: true when it was off screen.
    static bool ClampToEdge(float& x, float& y);
    // The arrow cell by the side of the ball's holder.
    static CHudCell CellForSide(int32_t side);
};

// The effect shown while the local player, ball at feet, stands in a shooting window in front
// of the other side's goal.
class CHudShootHint : public CGameEffectNode {
public:
    CHudShootHint(OrvoNode* parent, const char* effect);
    int Update(float time, bool originOnly, bool descend) override;
    // Whether the world as it is now calls for the hint.
    static bool Wanted();
};
