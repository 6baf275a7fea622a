#pragma once

// The 2D markers an actor shows over itself: its name label, its speech bubble and the head
// sprites (emblem icons, the chat icon). The in-match GUI draws them; actors make them through
// the current overlay factory and speak to them only through these interfaces. The factory in
// force until the GUI installs its own keeps the texts and settings on plain nodes that draw
// nothing, so that actors behave the same with or without a GUI.
//
// Ownership: the actor owns its markers and deletes them; a marker whose node goes first (with
// the 2D root it hangs under) tells its owner through CActor::ForgetMarker from its destructor.

#include <cstdint>

#include "Common/OrvoString.h"
#include "Math/OrvoColor.h"

class CActor;
class OrvoNode;

// A text over an actor: the name label.
class CActorTextMarker {
public:
    virtual ~CActorTextMarker() = default;
    virtual OrvoNode* GetNode() = 0;
    // clear: the old text goes first (otherwise the new one is appended).
    virtual void SetText(const OrvoWString& text, bool clear) = 0;
    virtual const OrvoWString& GetText() const = 0;
};

// The speech bubble: a text marker shown and hidden on its own, placed by an offset.
class CActorSpeechBubble : public CActorTextMarker {
public:
    virtual void Show() = 0;
    // Also clears the text.
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    virtual void SetOffset(float x, float y) = 0;
    // The bubble's rectangle (left, top, width, height) and texture coordinates.
    virtual void SetRect(float left, float top, float width, float height) = 0;
    virtual void SetUV(float left, float top, float right, float bottom) = 0;
    virtual void SetTexture(const OrvoString& name) = 0;
    virtual void SetFont(const char* font, float width, float height) = 0;
};

class CActorOverlayFactory {
public:
    virtual ~CActorOverlayFactory() = default;
    virtual CActorSpeechBubble* CreateSpeechBubble(CActor& owner, const char* texture,
                                                   const OrvoWString& text, const OrvoColor& colour,
                                                   float size, float scale);
    virtual CActorTextMarker* CreateNameLabel(CActor& owner, const OrvoString& name, const OrvoColor& colour,
                                              float size, float scale);
    // A sprite that follows the actor's head at an offset in pixels.
    virtual OrvoNode* CreateHeadSprite(CActor& owner, const OrvoString& texture, float sizeFactor, float x,
                                       float y);
};

// The factory in force (the built-in one unless another was set; null restores it).
CActorOverlayFactory& ActorOverlays();
void SetActorOverlays(CActorOverlayFactory* factory);
