/*
 * Draws a short text as a row of textured rectangles, made on demand and reused from one text to
 * the next. SetNumber formats its values and hands over to SetText, which grows the row, places
 * each rectangle and takes its texture area from GlyphRect. Each rectangle is given the address of
 * its slot in m_Rects, so a slot has to stay where it is until the destructor lets go of it.
 */
#include "match/RenderableGroup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

CRenderableGroup::CRenderableGroup(const OrvoString& name, const OrvoString& texture, OrvoNode* layer)
    : m_Name(name), m_Texture(texture), m_pLayer(layer) {
    SetText("0123456789");
}

CRenderableGroup::~CRenderableGroup() {
    if (m_pLayer == nullptr)
        while (!m_Rects.empty()) {
            // Deleted while its slot still exists, because the rectangle clears that slot as it
            // goes.
            delete m_Rects.back();
            m_Rects.pop_back();
        }
    // The layer's rectangles stay with it; they must no longer clear these places.
    for (CTrackedRect* rect : m_Rects)
        if (rect != nullptr) rect->Untrack();
    m_Rects.clear();
}

void CRenderableGroup::GlyphRect(char c, int32_t out[4]) {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (c >= '0' && c <= '9') {
        const int d = c - '0';
        // Two rows of five digits: '7' gives d = 7, so left 82, top 55, right 122 and bottom 109.
        left = 41 * (d % 5);
        top = d < 5 ? 0 : 55;
        right = left + 40;
        bottom = top + 54;
    } else if (c == '/') {
        left = 205, top = 26, right = 245, bottom = 80;
    } else if (c == ':') {
        left = 205, top = 81, right = 245, bottom = 135;
    } else if (c == '.') {
        left = 205, top = 136, right = 245, bottom = 190;
    }
    out[0] = left, out[1] = top, out[2] = right, out[3] = bottom;
}

void CRenderableGroup::SetText(const char* text) {
    // Empties every texture area first, so rectangles beyond the end of a shorter text don't keep
    // their old glyph.
    for (CTrackedRect* rect : m_Rects)
        if (rect != nullptr) rect->SetUV(0.0f, 0.0f, 0.0f, 0.0f);
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    for (size_t i = 0; i < length; ++i) {
        const int index = int(i);
        if (index >= Count()) {
            // The slot has to exist before the rectangle, which is given its address.
            m_Rects.push_back(nullptr);
            CTrackedRect* rect = new CTrackedRect(&m_Rects[i], m_Name);
            rect->SetTexture(m_Texture);
            if (m_pLayer != nullptr) m_pLayer->AddChild(rect);
        }
        CTrackedRect* rect = m_Rects[i];
        // A slot emptied by the layer isn't refilled; its position stays as a gap.
        if (rect == nullptr) continue;
        const float left = m_OriginX + float(i) * m_GlyphWidth;
        rect->SetXY(left, m_OriginY, left + m_GlyphWidth, m_OriginY - m_GlyphHeight);
        int32_t pixels[4];
        GlyphRect(text[i], pixels);
        rect->SetUV(float(pixels[0]) / 256.0f, float(pixels[1]) / 256.0f, float(pixels[2]) / 256.0f,
                    float(pixels[3]) / 256.0f);
    }
}

void CRenderableGroup::SetNumber(int32_t value, int32_t total) {
    char text[32];
    if (total != 0)
        std::snprintf(text, sizeof text, "%d/%d", std::min(value, total), total);
    else
        std::snprintf(text, sizeof text, "%d", value);
    SetText(text);
}

void CRenderableGroup::EnableRender(bool on) {
    for (auto it = m_Rects.rbegin(); it != m_Rects.rend(); ++it)
        if (*it != nullptr) (*it)->EnableRender(on);
}
