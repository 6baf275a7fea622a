#pragma once

// A digit label: a short text of digits, "/", ":" and "." drawn as a row of 2D rectangles, each
// textured with one glyph of a digit sheet (the mission mode's counters and scores). The
// rectangles belong to the 2D layer they are added to; the label keeps only its pointers, and a
// rectangle that its layer destroys first leaves the label.

#include <cstdint>
#include <deque>

#include "Common/OrvoString.h"
#include "match/TrackedNode.h"

class OrvoNode;

class CRenderableGroup {
public:
    // On the 2D layer (may be null: the rectangles then belong to nothing and the label frees
    // them); shows "0123456789".
    CRenderableGroup(const OrvoString& name, const OrvoString& texture, OrvoNode* layer);
    ~CRenderableGroup();
    CRenderableGroup(const CRenderableGroup&) = delete;
    CRenderableGroup& operator=(const CRenderableGroup&) = delete;

    void SetText(const char* text);
    // The smaller of value and total, "/" and the total; just the value when total is 0.
    void SetNumber(int32_t value, int32_t total);
    void EnableRender(bool on);

    // The glyph's pixel rectangle on the 256 x 256 sheet (left, top, right, bottom); zero for a
    // character outside the table.
    static void GlyphRect(char c, int32_t out[4]);

    int Count() const { return int(m_Rects.size()); }
    Orvo2DRect* Rect(int index) const {
        return index >= 0 && index < Count() ? m_Rects[size_t(index)] : nullptr;
    }

    OrvoString m_Name;
    OrvoString m_Texture;
    float m_GlyphWidth = 30.0f;
    float m_GlyphHeight = 30.0f;
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;

private:
    OrvoNode* m_pLayer;
    // Appending keeps the places of the earlier pointers, which the rectangles clear.
    std::deque<CTrackedRect*> m_Rects;
};
