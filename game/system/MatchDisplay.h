#pragma once

// Small scene helpers of the match code: the fading copy of a model node that some player
// actions leave behind them (an after-image), the effect that marks a player, and the placing
// of a scene node at a point.

#include "Math/OrvoColor.h"
#include "Object/OrvoModelNode.h"
#include "system/GameEffectNode.h"

class CPlayer;

// A copy of a model node, in the model and pose the source had when it was made, hung beside
// the source (under the source's parent) and losing alpha on every update until it is gone:
// once the alpha falls below 0 the copy deletes itself. It never moves or animates, since the
// model node's own update is not run. Made with new only: it deletes itself (the destructor is
// not public, so it cannot be made on the stack).
class CColorFadeModelNode : public OrvoModelNode {
public:
    // The colour (r, g, b, alpha) fades by alpha / duration per update, duration counted in
    // updates. With nothing to fade (alpha or duration 0 or less, or not a number) the copy goes
    // on its first update.
    CColorFadeModelNode(const OrvoModelNode& source, float r, float g, float b, float alpha, float duration);

    // Takes one step of alpha away; below 0 the copy deletes itself, else the renderable's
    // colour becomes the faded colour. Always 0.
    int Update(float time, bool originOnly, bool descend) override;

    float GetFadeStep() const { return m_FadeStep; }
    const OrvoColor& GetFadeColor() const { return m_FadeColor; }

protected:
    ~CColorFadeModelNode() override;

private:
    float m_FadeStep;       // alpha lost per update
    OrvoColor m_FadeColor;  // r, g, b and the alpha left
};

// The effect that marks one player in a match: made hidden under its parent, where the match
// mode shows it when it is wanted. The effect is never removed at its end, since the mode keeps
// the marker for the whole match.
class CPlayerMarkerNode : public CGameEffectNode {
public:
    // The effect by name (null: none, the marker stays empty); the player it marks; added under
    // the parent when there is one.
    CPlayerMarkerNode(OrvoHierarchy* parent, CPlayer* player, const char* effectName);

    CPlayer* GetPlayer() const { return m_pPlayer; }

private:
    CPlayer* m_pPlayer;  // the marked player, not owned
};

// Resets the node's transform to the identity and moves it to (x, y, z). Nothing without a
// node.
void SetNodePosition(OrvoNode* node, const float pos[3]);
