/*
 * Draws text and icons that stay at an actor's head on screen, and supplies them to the actors
 * through a factory. Each overlay projects the head point anew in RenderBegin and rebuilds its own
 * transform from it, so nothing has to move it when the actor or the camera moves. The marker
 * classes at the end wrap the overlays in the actors' interfaces and keep a wide copy of the text
 * beside the UTF-8 text that the label draws; both copies have to change together.
 */
#include "hud/ActorOverlays.h"

#include "actor/ActorMarker.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "hud/HudBuilder.h"
#include "hud/HudGauges.h"
#include "hud/HudNodes.h"
#include "hud/HudWorld.h"

namespace {

// The settings' interface font as the engine's strings draw it: its font file.
OrvoString InterfaceFont() {
    return OrvoString(SETTINGS != nullptr ? SETTINGS->GetFontFile() : "");
}

// The test is on the projected coordinate, not on the pixel value. At a width of 1000, a projected
// x of 0.5 gives 750, while 150 gives 2000 instead of 75500. Each axis is tested by itself.
float OffScreen(float value, float projected) {
    return projected > 100.0f || projected < -100.0f ? 2000.0f : value;
}

}  // namespace

// Without an actor the projected point stays at (0, 0), which is the middle of the screen: 1000 by
// 800 gives (500, -400).
OrvoVec2 CActorOverlay::HeadPosition(const OrvoNode* actor, float width, float height) {
    OrvoVec3 p(0.0f, 0.0f, 0.0f);
    if (actor != nullptr) {
        const OrvoVec4A16 q = actor->ProjectVector(OrvoVec4(0.0f, 1.5f, 0.0f, 1.0f));
        p = OrvoVec3(q.x, q.y, q.z);
    }
    return OrvoVec2(OffScreen(width * (p.x + 1.0f) * 0.5f, p.x),
                    OffScreen(height * (p.y - 1.0f) * 0.5f, p.y));
}

// The alpha goes to the rectangle only; the label takes its own from the text colour. The label
// has to exist before SetText, which writes to it. m_bShown is still false at the end, so a
// derived class or the owner has to call Show.
CActorOverlay::CActorOverlay(OrvoNode* actor, const OrvoString& text, const OrvoColor& colour, float size,
                             float alpha, float offsetX, float offsetY, float offsetZ, float scale)
    : m_pActor(actor), m_Offset(offsetX, offsetY, offsetZ), m_fScale(scale) {
    SetColor(OrvoColor(1.0f, 1.0f, 1.0f, alpha));
    m_pLabel = new Orvo2DString();
    m_pLabel->Font(InterfaceFont()).Size(size, size, -1.0f);
    m_pLabel->SetColor(colour);
    AddChild(m_pLabel);
    SetText(text, true);
}

void CActorOverlay::SetText(const OrvoString& text, bool replace) {
    // The label's text is read back after the optional Clear, so one path serves both replacing
    // and appending.
    if (replace) m_pLabel->Clear();
    OrvoString joined = m_pLabel->GetText();
    joined += text;
    *m_pLabel = joined;
}

// This shifts the label within the overlay, and repeated calls add up. m_Offset, which moves the
// whole overlay, is untouched.
void CActorOverlay::SetOffset(float x, float y) {
    m_pLabel->Translate(x, y, 0.0f);
}

void CActorOverlay::SetTextSize(float width, float height) {
    m_pLabel->Font(InterfaceFont()).Size(width, height, -1.0f);
}

// Rendering is not switched on here: the next Update does that from m_bShown.
void CActorOverlay::Show() {
    m_bShown = true;
    EnableUpdate(true);
}

// Rendering has to be switched off here as well, because with updates disabled Update no longer
// passes m_bShown on. The text is gone afterwards, so a later Show needs a new SetText to display
// any.
void CActorOverlay::Hide() {
    m_bShown = false;
    EnableUpdate(false);
    EnableRender(false);
    m_pLabel->Clear();
}

int CActorOverlay::Update(float time, bool originOnly, bool descend) {
    EnableRender(m_bShown);
    return Orvo2DRect::Update(time, originOnly, descend);
}

void CActorOverlay::RenderBegin() {
    const CHudWorld& world = HudWorld();
    const OrvoVec2 head = HeadPosition(m_pActor, world.GetScreenWidth(), world.GetScreenHeight());
    // The transform starts from identity every frame; otherwise the translations of earlier frames
    // would add up. With the head at (500, -400) the overlay goes to (470, -350), then its own
    // offset and scale are applied.
    Identity();
    Translate(head.x - 30.0f, head.y + 50.0f, 0.0f);
    Translate(m_Offset);
    Scale(m_fScale, m_fScale, m_fScale);
    Orvo2DRect::RenderBegin();
}

// The closing Hide also empties the label, so a new bubble is hidden and holds no text, whatever
// text was passed. SetText and Show bring it up.
CSpeechBubble::CSpeechBubble(const char* texture, OrvoNode* actor, const OrvoString& text,
                             const OrvoColor& colour, float size, float alpha)
    : CActorOverlay(actor, text, colour, size, alpha, 0.0f, 0.0f, 0.0f, 1.0f) {
    if (texture != nullptr) SetTexture(OrvoString(texture));
    SetXY(0.0f, 61.0f, 62.0f, -10.0f);
    Hud_SetCell(*this, {0.0f, 0.6953125f, 0.2421875f, 0.97265625f});
    m_pLabel->Translate(8.0f, 40.0f, 0.0f);
    Hide();
}

// Unlike the speech bubble, this ends with Show, so the icon and its text appear without a further
// call.
CActorEmblemIcon::CActorEmblemIcon(const char* texture, OrvoNode* actor, float scale, float offsetX,
                                   float offsetY, float offsetZ, const OrvoString& text,
                                   const OrvoColor& colour, float size, float alpha)
    : CActorOverlay(actor, text, colour, size, alpha, offsetX, offsetY, offsetZ, scale) {
    if (texture != nullptr) SetTexture(OrvoString(texture));
    SetXY(-40.0f, 5.0f, 5.0f, -40.0f);
    Hud_SetCell(*this, {0.140625f, 0.140625f, 0.84375f, 0.84375f});
    Show();
}

CActorChatIcon::CActorChatIcon(const char* texture, OrvoNode* actor, int32_t kind, float scale, float offsetX,
                               float offsetY, float offsetZ, const OrvoString& text, const OrvoColor& colour,
                               float size, float alpha)
    : CActorOverlay(actor, text, colour, size, alpha, offsetX, offsetY, offsetZ, scale) {
    if (texture != nullptr) SetTexture(OrvoString(texture));
    SetXY(-39.0f, 10.0f, -1.0f, -28.0f);
    static const float kLeft[3] = {0.43359375f, 0.5859375f, 0.73828125f};
    static const float kRight[3] = {0.58203125f, 0.734375f, 0.88671875f};
    // The range test also keeps kind from reading past the three-entry tables. Kind 1 takes the
    // cell from 0.5859375 to 0.734375 across; the vertical range is the same for all three.
    if (kind >= 0 && kind <= 2) Hud_SetCell(*this, {kLeft[kind], 0.84765625f, kRight[kind], 0.99609375f});
    Show();
}

// The colour is kept in m_Colour so that RenderBegin can restore its alpha after hiding the label.
CActorNameLabel::CActorNameLabel(OrvoNode* actor, const OrvoString& text, const OrvoColor& colour, float size)
    : m_pActor(actor), m_Colour(colour) {
    Font(InterfaceFont()).Size(size, size, -1.0f);
    SetColor(colour);
    // The base operator has to be named, because the assignment operator that the compiler
    // declares for this class hides it.
    Orvo2DString::operator=(text);
}

namespace {

// Whether a label's box (left, top, width, height; y up from the screen's top) runs under the
// score displays the game's HUD shows at the top of the screen: the two teams' boxes and the
// picture between them.
bool UnderTheScores(float left, float top, float width, float height) {
    const CHudSet& hud = Hud_Builder().GetHud();
    // The first team's box stands for the whole group: if it is absent or not rendered, no label
    // counts as covered.
    if (hud.m_pScores[0] == nullptr || !hud.m_pScores[0]->IsRender()) return false;
    const float centre = HudWorld().GetScreenWidth() / 2.0f;
    constexpr float kHalfWidth = 228.0f, kTop = -11.0f, kBottom = -79.0f;
    // A plain overlap test with y falling downwards. On a screen 1000 wide the group spans 272 to
    // 728, so a label at 260 with width 40 and top -30 is covered, as its right edge is at 300.
    // Boxes that only touch do not count.
    return left < centre + kHalfWidth && left + width > centre - kHalfWidth && top > kBottom &&
           top - height < kTop;
}

}  // namespace

void CActorNameLabel::RenderBegin() {
    const CHudWorld& world = HudWorld();
    const OrvoVec2 head =
        CActorOverlay::HeadPosition(m_pActor, world.GetScreenWidth(), world.GetScreenHeight());
    Identity();
    Translate(head.x - 30.0f, head.y + 40.0f, 0.0f);
    // A label that runs under the score displays is not drawn: half hidden by them, it read as
    // another name (a far keeper's "Away Keeper" as "Aw" and "per" on either side of them).
    const float width = GetSize() * 0.55f * float(GetText().Length());
    // The width is an estimate from the character size: 10 characters at size 16 give 88. The -30
    // and +40 have to equal those of the Translate above, or the test would look at another place
    // than the one drawn.
    const bool covered = UnderTheScores(head.x - 30.0f, head.y + 40.0f, width, GetSize());
    // The colour is set only when the state changes. Covering sets the alpha to 0, and uncovering
    // writes m_Colour back whole.
    if (covered != m_bUnderTheScores) {
        m_bUnderTheScores = covered;
        OrvoColor colour = m_Colour;
        if (covered) colour.a = 0.0f;
        SetColor(colour);
    }
    Orvo2DString::RenderBegin();
}

// ---- The actors' markers ----

namespace {

OrvoString Utf8(const OrvoWString& text) {
    return OrvoString(WideToUtf8(text.c_str()));
}

// A name label the actor keeps as its marker.
class CHudNameLabel : public CActorMarker<CActorNameLabel>, public CActorTextMarker {
public:
    // The owner is passed twice, once as the marker's owner and once as the node that the label
    // follows.
    CHudNameLabel(CActor& owner, const OrvoString& name, const OrvoColor& colour, float size)
        : CActorMarker<CActorNameLabel>(&owner, &owner, name, colour, size), m_strText(name.ToWString()) {}
    OrvoNode* GetNode() override { return this; }
    void SetText(const OrvoWString& text, bool clear) override {
        if (clear) m_strText = OrvoWString();
        m_strText += text;
        // The assignment replaces the label's text, so the whole joined string is converted, not
        // just the new part.
        Orvo2DString::operator=(Utf8(m_strText));
    }
    const OrvoWString& GetText() const override { return m_strText; }

private:
    OrvoWString m_strText;
};

// A speech bubble the actor keeps as its marker; its rectangle is given by its corners.
class CHudSpeechBubble : public CActorMarker<CSpeechBubble>, public CActorSpeechBubble {
public:
    CHudSpeechBubble(CActor& owner, const char* texture, const OrvoWString& text, const OrvoColor& colour,
                     float size)
        : CActorMarker<CSpeechBubble>(&owner, texture, &owner, Utf8(text), colour, size, 1.0f) {}
    OrvoNode* GetNode() override { return this; }
    void SetText(const OrvoWString& text, bool clear) override {
        if (clear) m_strText = OrvoWString();
        m_strText += text;
        // Only the new part is passed on, because the overlay's SetText appends by itself; passing
        // m_strText would double the earlier text.
        CSpeechBubble::SetText(Utf8(text), clear);
    }
    const OrvoWString& GetText() const override { return m_strText; }
    // The class name in this and the following calls is essential: an unqualified call would find
    // the override itself and recurse without end.
    void Show() override { CSpeechBubble::Show(); }
    // The base empties the label, so the wide copy is emptied too; otherwise a later append would
    // bring the old text back in GetText only.
    void Hide() override {
        CSpeechBubble::Hide();
        m_strText = OrvoWString();
    }
    bool IsShown() const override { return CSpeechBubble::IsShown(); }
    void SetOffset(float x, float y) override { CSpeechBubble::SetOffset(x, y); }
    void SetRect(float left, float top, float right, float bottom) override {
        SetXY(left, top, right, bottom);
    }
    void SetUV(float left, float top, float right, float bottom) override {
        Orvo2DRect::SetUV(left, top, right, bottom);
    }
    void SetTexture(const OrvoString& name) override { Orvo2DRect::SetTexture(name); }
    void SetFont(const char* font, float width, float height) override {
        m_pLabel->Font(OrvoString(font != nullptr ? font : "")).Size(width, height, -1.0f);
    }

private:
    // Starts empty, which matches the label: the bubble's constructor has emptied it through Hide.
    OrvoWString m_strText;
};

}  // namespace

// The scale is ignored, as the bubble's constructor fixes it at 1. The bubble comes back hidden
// and without text.
CActorSpeechBubble* CHudActorOverlays::CreateSpeechBubble(CActor& owner, const char* texture,
                                                          const OrvoWString& text, const OrvoColor& colour,
                                                          float size, float /*scale*/) {
    return new CHudSpeechBubble(owner, texture, text, colour, size);
}

CActorTextMarker* CHudActorOverlays::CreateNameLabel(CActor& owner, const OrvoString& name,
                                                     const OrvoColor& colour, float size, float /*scale*/) {
    return new CHudNameLabel(owner, name, colour, size);
}
