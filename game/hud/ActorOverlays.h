#pragma once

// The 2D overlays that follow an actor on screen: a speech bubble with a line of text, the
// emblem and chat-state icons over the head (textured rectangles with a text label, placed at
// the actor's projected head position every frame) and the plain name label. The actors make,
// keep and delete them; an overlay only follows its actor's node (which it does not own).
//
// Head position: the point 1.5 units above the actor's origin, projected; X = width x (x + 1)
// / 2 and Y = height x (y - 1) / 2 in the view's pixels (y upwards from the top edge), each
// put at 2000 (off any screen) when the projection is beyond +-100.
//
// CHudActorOverlays is the factory the in-match GUI installs for the actors (actor/
// ActorOverlays.h): their name labels and speech bubbles are the classes here, drawn with the
// settings' font file (an engine string draws with a font file; the GUI's font names are the
// GUI's own). Head sprites stay the plain markers of the built-in factory.

#include <cstdint>

#include "Math/OrvoColor.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DString.h"
#include "actor/ActorOverlays.h"

class CActorOverlay : public Orvo2DRect {
public:
    CActorOverlay(OrvoNode* actor, const OrvoString& text, const OrvoColor& colour, float size, float alpha,
                  float offsetX, float offsetY, float offsetZ, float scale);

    // Replacing empties the label first; the text is appended.
    void SetText(const OrvoString& text, bool replace);
    // Moves the label by (x, y) from where it is.
    void SetOffset(float x, float y);
    void SetTextSize(float width, float height);
    void Show();
    // Hidden, not updated, not rendered, and the text emptied.
    void Hide();
    bool IsShown() const { return m_bShown; }
    Orvo2DString* GetLabel() const { return m_pLabel; }
    const OrvoVec3& GetOffset() const { return m_Offset; }

    // The head position of a node on a screen of that size.
    static OrvoVec2 HeadPosition(const OrvoNode* actor, float width, float height);

    int Update(float time, bool originOnly, bool descend) override;
    void RenderBegin() override;

protected:
    Orvo2DString* m_pLabel;
    OrvoNode* m_pActor;
    OrvoVec3 m_Offset;
    float m_fScale;
    bool m_bShown = false;
};

class CSpeechBubble : public CActorOverlay {
public:
    CSpeechBubble(const char* texture, OrvoNode* actor, const OrvoString& text, const OrvoColor& colour,
                  float size, float alpha);
};

class CActorEmblemIcon : public CActorOverlay {
public:
    CActorEmblemIcon(const char* texture, OrvoNode* actor, float scale, float offsetX, float offsetY,
                     float offsetZ, const OrvoString& text, const OrvoColor& colour, float size, float alpha);
};

class CActorChatIcon : public CActorOverlay {
public:
    // Kinds 0 to 2 pick the icon's cell; another kind leaves it without one.
    CActorChatIcon(const char* texture, OrvoNode* actor, int32_t kind, float scale, float offsetX,
                   float offsetY, float offsetZ, const OrvoString& text, const OrvoColor& colour, float size,
                   float alpha);
};

// An actor's name over its head; not drawn while it runs under the HUD's score displays.
class CActorNameLabel : public Orvo2DString {
public:
    CActorNameLabel(OrvoNode* actor, const OrvoString& text, const OrvoColor& colour, float size);
    void RenderBegin() override;
    bool IsUnderTheScores() const { return m_bUnderTheScores; }

private:
    OrvoNode* m_pActor;
    OrvoColor m_Colour;
    bool m_bUnderTheScores = false;
};

class CHudActorOverlays : public CActorOverlayFactory {
public:
    CActorSpeechBubble* CreateSpeechBubble(CActor& owner, const char* texture, const OrvoWString& text,
                                           const OrvoColor& colour, float size, float scale) override;
    CActorTextMarker* CreateNameLabel(CActor& owner, const OrvoString& name, const OrvoColor& colour,
                                      float size, float scale) override;
};
