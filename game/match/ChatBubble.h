#pragma once

// Over-head chat bubbles of a match: a chat line of a player shown for a number of updates in a
// speech bubble that floats above the player's head. A bubble is a 2D rectangle holding a
// nine-part frame, a tail (cut from the texture "256psd01_1.png") and the text, placed every
// update at the screen position of a point 1.5 above its owner; an anchor far outside the view
// (beyond +-100 in clip space on an axis) puts that coordinate off screen. The list owns the
// bubbles; the current mode removes the expired ones every frame and clears the list when a
// match ends.

#include <cstdint>
#include <vector>

#include "Common/OrvoString.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DString.h"

class CChatBubble : public Orvo2DRect {
public:
    static constexpr int kParts = 10;

    CChatBubble(const OrvoWString& text, OrvoNode* owner, bool mirrorTail, int32_t lifetime);
    ~CChatBubble() override;
    CChatBubble(const CChatBubble&) = delete;
    CChatBubble& operator=(const CChatBubble&) = delete;

    int Update(float time, bool originOnly, bool descend) override;

    bool IsVisible() const { return m_bVisible; }
    int32_t GetLifetime() const { return m_Lifetime; }
    float GetTextWidth() const { return m_fWidth; }
    int32_t GetLineCount() const { return m_Lines; }
    Orvo2DRect* GetPart(int index) const { return index >= 0 && index < kParts ? m_pParts[index] : nullptr; }
    Orvo2DString* GetTextString() const { return m_pText; }
    // Forgets the owner (it is going away).
    void DropOwner() { m_pOwner = nullptr; }
    // The list that holds the bubble; a bubble destroyed with its parent leaves it.
    void SetList(class CChatBubbleList* list) { m_pList = list; }

    // The width and line count of a text: the GUI's hidden chat input box measures each line
    // (18 without it); lines end at line feeds.
    static float MeasureWidth(const OrvoWString& text);
    static int32_t CountLines(const OrvoWString& text);

private:
    Orvo2DRect* m_pParts[kParts] = {};
    Orvo2DString* m_pText = nullptr;
    OrvoNode* m_pOwner;
    class CChatBubbleList* m_pList = nullptr;
    int32_t m_Lifetime;
    bool m_bVisible = true;
    float m_fWidth = 18.0f;
    int32_t m_Lines = 1;
};

class CChatBubbleList {
public:
    CChatBubbleList() = default;
    ~CChatBubbleList();
    CChatBubbleList(const CChatBubbleList&) = delete;
    CChatBubbleList& operator=(const CChatBubbleList&) = delete;

    // The callers pass the mode's 2D root as parent, the speaker's node, mirror-tail 1 and 30.
    CChatBubble* Add(const OrvoWString& text, OrvoNode* owner, OrvoNode* parent, bool mirrorTail,
                     int32_t lifetime);
    void RemoveExpired();
    void Clear();
    const std::vector<CChatBubble*>& GetBubbles() const { return m_Bubbles; }
    // A bubble that goes leaves the list.
    void Forget(CChatBubble* bubble);

private:
    std::vector<CChatBubble*> m_Bubbles;
};

// The game's one list of bubbles.
CChatBubbleList& ChatBubbles();
