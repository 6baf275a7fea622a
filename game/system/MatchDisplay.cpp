#include "system/MatchDisplay.h"

#include <limits>

namespace {

// The alpha lost per update. A step that would not fade (no alpha or no duration to fade over,
// or none that is a number) would leave the copy standing for ever: it goes at its first update.
float FadeStepOf(float alpha, float duration) {
    const float step = alpha / duration;
    if (!(duration > 0.0f) || !(step > 0.0f)) return std::numeric_limits<float>::infinity();
    return step;
}

}  // namespace

CColorFadeModelNode::CColorFadeModelNode(const OrvoModelNode& source, float r, float g, float b, float alpha,
                                         float duration)
    : OrvoModelNode(source), m_FadeStep(FadeStepOf(alpha, duration)), m_FadeColor(r, g, b, alpha) {
    SetColor(m_FadeColor);
    OrvoHierarchy* parent = const_cast<OrvoModelNode&>(source).GetParent();
    if (parent != nullptr) parent->AddChild(this);
}

CColorFadeModelNode::~CColorFadeModelNode() = default;

int CColorFadeModelNode::Update(float, bool, bool) {
    m_FadeColor.a -= m_FadeStep;
    if (m_FadeColor.a < 0.0f || m_FadeColor.a != m_FadeColor.a) {
        // Leaves the parent's list on the way out; the parent's update pass allows it.
        delete this;
        return 0;
    }
    SetColor(m_FadeColor);
    return 0;
}

CPlayerMarkerNode::CPlayerMarkerNode(OrvoHierarchy* parent, CPlayer* player, const char* effectName)
    : CGameEffectNode(OrvoString(effectName), false), m_pPlayer(player) {
    EnableRender(false);
    if (parent != nullptr) parent->AddChild(this);
}

void SetNodePosition(OrvoNode* node, const float pos[3]) {
    if (node == nullptr || pos == nullptr) return;
    node->Identity();
    node->Translate(pos[0], pos[1], pos[2]);
}
