/*
 * Supplies text markers and head sprites that are plain nodes, and holds the pointer that decides
 * which factory actors use. ActorOverlays gives the installed factory, or the static built-in one
 * while the pointer is null, so callers need no null check. The markers made here carry their
 * owner, whom the marker's destructor tells that it is going.
 */
#include "actor/ActorOverlays.h"

#include "Object/OrvoNode.h"
#include "actor/ActorMarker.h"

namespace {

// The built-in markers: nodes that keep what they are told and draw nothing.
class CPlainBubble : public CActorMarker<OrvoNode>, public CActorSpeechBubble {
public:
    // Serves both as speech bubble and as name label. It starts hidden even when it is given a
    // text.
    CPlainBubble(CActor* owner, const char* name, const OrvoWString& text)
        : CActorMarker<OrvoNode>(owner, OrvoString(name)), m_strText(text) {}
    // The node and the bubble interface are separate bases whose addresses can differ, so the node
    // is reached through this call and not by a blind cast.
    OrvoNode* GetNode() override { return this; }
    void SetText(const OrvoWString& text, bool clear) override {
        // With "Hi" stored, adding "all" without clear gives "Hiall"; with clear it gives "all".
        if (clear) m_strText = OrvoWString();
        m_strText += text;
    }
    const OrvoWString& GetText() const override { return m_strText; }
    void Show() override { m_bShown = true; }
    void Hide() override {
        m_bShown = false;
        m_strText = OrvoWString();
    }
    bool IsShown() const override { return m_bShown; }
    void SetOffset(float, float) override {}
    void SetRect(float, float, float, float) override {}
    void SetUV(float, float, float, float) override {}
    void SetTexture(const OrvoString&) override {}
    void SetFont(const char*, float, float) override {}

private:
    OrvoWString m_strText;
    bool m_bShown = false;
};

CActorOverlayFactory g_BuiltIn;
CActorOverlayFactory* g_pFactory = nullptr;

}  // namespace

CActorSpeechBubble* CActorOverlayFactory::CreateSpeechBubble(CActor& owner, const char* /*texture*/,
                                                             const OrvoWString& text,
                                                             const OrvoColor& /*colour*/, float /*size*/,
                                                             float /*scale*/) {
    return new CPlainBubble(&owner, "speech_bubble", text);
}

CActorTextMarker* CActorOverlayFactory::CreateNameLabel(CActor& owner, const OrvoString& name,
                                                        const OrvoColor& /*colour*/, float /*size*/,
                                                        float /*scale*/) {
    return new CPlainBubble(&owner, "name_label", name.ToWString());
}

OrvoNode* CActorOverlayFactory::CreateHeadSprite(CActor& owner, const OrvoString& texture,
                                                 float /*sizeFactor*/, float /*x*/, float /*y*/) {
    // The texture name only goes to the node's constructor; size and offset are dropped.
    return new CActorMarker<OrvoNode>(&owner, texture);
}

CActorOverlayFactory& ActorOverlays() {
    return g_pFactory != nullptr ? *g_pFactory : g_BuiltIn;
}

void SetActorOverlays(CActorOverlayFactory* factory) {
    // The factory is not owned: whoever installs one must keep it alive until another is set or
    // null is passed.
    g_pFactory = factory;
}
