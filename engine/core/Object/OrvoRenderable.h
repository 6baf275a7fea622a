#pragma once

// A hierarchy object that can be drawn: a tint colour, five render states that children
// inherit unless they set their own, and the render pass. Each renderable pushes its transform,
// colour and render states on the three engine stacks, draws itself when it is visible, visits
// its children and pops again.
//
// Render states are resolved without walking to the root: a change marks the stored values
// below it stale (the walk stops where a value is set locally or already equal), and each stale
// value is refreshed from the render-state stack the next time its object is drawn.
//
// A dependent object (the default) is drawn only as part of its parent's drawing; an
// independent one (entities and other drawables) is drawn wherever it hangs, even below objects
// that are not visible: the objects between it and the nearest drawn ancestor are then begun
// lazily, once each, top down.
//
// The render pass does not recurse either: a drawable's Render queues its own geometry and ends
// with its base class's Render, whose step lets the walk visit the children after the override
// has returned; then renderAfterChildren runs. An override that wants its children drawn at
// another point (or twice) calls renderChildren, which draws them there and then.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoRenderState.h"
#include "Math/OrvoColor.h"
#include "Object/OrvoHierarchy.h"

class OrvoView;

typedef uint32_t ORVORENDERLAYER;

class ORVO_EXPORT OrvoRenderable : public OrvoHierarchy {
    ORVO_DECLARE_DYNAMIC(OrvoRenderable)

public:
    OrvoRenderable();
    explicit OrvoRenderable(const OrvoString& name);
    // Copies colour, stored states, both masks and the render flag; no tree links.
    OrvoRenderable(const OrvoRenderable& other);
    // Copies the same, keeps this object's place, and lets its subtree pick the new values up.
    OrvoRenderable& operator=(const OrvoRenderable& other);
    ~OrvoRenderable() override;

    // Renderables take renderable children only; the child then inherits this object's states.
    void AddChild(OrvoHierarchy* child) override;

    // The nearest view above (views answer themselves); null without one.
    virtual OrvoView* GetView();
    virtual const OrvoView* GetView() const;
    // Pushes the matrix, colour and (when this object sets any) render-state stacks.
    virtual void RenderBegin();
    // Visits the children; drawables queue their geometry first and end with this.
    virtual void Render();
    // Pops again and refreshes the stale stored states from what was drawn.
    virtual void RenderEnd();

    void SetColor(const OrvoColor& color) { m_Color = color; }
    OrvoColor& GetColor() { return m_Color; }
    const OrvoColor& GetColor() const { return m_Color; }
    void EnableRender(bool enable) { m_bRender = enable; }
    bool IsRender() const { return m_bRender; }

    void SetRenderState(ORVORENDERSTATE index, uint32_t value);
    // The value in force: this object's own, or the one inherited from above.
    uint32_t GetRenderState(ORVORENDERSTATE index) const;
    const OrvoRenderState& GetRenderState() const { return m_RenderState; }
    // Drops this object's own value; it inherits again.
    void SetRenderStateInherited(ORVORENDERSTATE index);
    bool IsRenderStateInherited(ORVORENDERSTATE index) const { return (m_nOwnStates & Bit(index)) == 0; }
    // An ancestor changed the state since this object last stored it.
    bool IsRenderStateUpdated(ORVORENDERSTATE index) const { return (m_nChangedStates & Bit(index)) != 0; }

    void SetRenderLayer(ORVORENDERLAYER layer) { SetRenderState(ORVORENDERSTATE_LAYER, layer); }
    ORVORENDERLAYER GetRenderLayer() const { return GetRenderState(ORVORENDERSTATE_LAYER); }
    // An absolute priority (top bit clear).
    void SetRenderPriority(uint32_t priority) { SetRenderState(ORVORENDERSTATE_PRIORITY, priority); }
    // An offset to the priority in force above.
    void SetRenderPriorityOffset(int16_t offset);
    uint32_t GetRenderPriority() const;

protected:
    // Whether this object has something to draw that passes culling; nothing here.
    virtual bool isVisible() const;
    // This object's own drawing after its children were drawn (when its Render ended with the
    // base step); overrides end with their base class's. Nothing here.
    virtual void renderAfterChildren();
    // Draws the children now, whatever this object is called from.
    void renderChildren();

    static uint32_t Bit(ORVORENDERSTATE index) { return 1u << static_cast<uint32_t>(index); }
    // The children of a renderable are renderables (AddChild sees to it).
    OrvoRenderable* firstChild() const { return static_cast<OrvoRenderable*>(m_pFirstChild); }
    static OrvoRenderable* next(const OrvoRenderable* child) {
        return static_cast<OrvoRenderable*>(child->m_pSibling);
    }
    OrvoRenderable* parentRenderable() const {
        return m_pParent != nullptr && m_pParent->m_bRenderable ? static_cast<OrvoRenderable*>(m_pParent)
                                                                : nullptr;
    }

    OrvoColor m_Color;
    OrvoRenderState m_RenderState;
    uint32_t m_nOwnStates;
    uint32_t m_nChangedStates;
    bool m_bRender;

private:
    friend class OrvoRenderWalk;

    // Marks the states of `mask` stale in this subtree, each down to where it is set or already
    // its value in `values`.
    void changingRenderStates(uint32_t mask, const uint32_t* values);
    void changingRenderState(ORVORENDERSTATE index, uint32_t value);
    // The five values in force, found in one climb.
    void getRenderStates(uint32_t* values) const;
    // Begins this object and its ancestors up to (not including) `stop`, top down.
    void beginChain(const OrvoRenderable* stop);
    void walkRender();

    // Scratch of the state propagation: the states still spreading below this object.
    uint8_t m_nSpreading;
};
