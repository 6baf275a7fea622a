/*
 * Builds speech bubbles as a textured frame, a tail and a text, and keeps each one over a scene
 * node for a counted number of updates. The constructor measures the text first, since the frame's
 * geometry comes from its width and line count. Update then projects the owner to the screen,
 * moves the bubble there and hides it when its count runs out. A hidden bubble stays allocated
 * until the list's RemoveExpired or Clear deletes it. The list and its bubbles point at each
 * other: a bubble's destructor takes it out of the list.
 */
#include "match/ChatBubble.h"

#include <algorithm>

#include "api/ZuriRURIMain.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "state/GameContext.h"
#include "widget/WidgetLookup.h"

namespace {

constexpr const char* kBubbleTexture = "256psd01_1.png";

struct CPartLayout {
    float uv[4];  // pixels: left, top, right, bottom
};
// Texture pixels of the ten parts: the frame's nine (top row, middle row, bottom row) and the
// tail.
const CPartLayout kPartTexels[CChatBubble::kParts] = {
    {{0, 99, 8, 91}},    {{8, 99, 56, 91}},  {{56, 99, 64, 91}},   {{0, 113, 8, 99}},    {{8, 113, 56, 99}},
    {{56, 113, 64, 99}}, {{0, 121, 8, 113}}, {{26, 121, 56, 113}}, {{56, 121, 64, 113}}, {{8, 130, 26, 113}},
};

// Measures by overwriting the text of a GUI widget used as a scratch pad. Without the GUI or that
// widget the result is 0, and the bubble falls back to its minimum width.
float Width(const OrvoWString& line) {
    if (!ZURIRURI::IsInitialized()) return 0.0f;
    ZURIRURI::CWidget box = widget::Find("gui_chat_input_hide");
    if (!box.IsValid()) return 0.0f;
    std::u16string units(line.c_str());
    box.SetTextW(reinterpret_cast<const unsigned short*>(units.c_str()));
    return box.GetTextExtent();
}

}  // namespace

float CChatBubble::MeasureWidth(const OrvoWString& text) {
    float widest = 0.0f;
    OrvoWString line;
    for (int i = 0; i < text.Length(); ++i) {
        if (text[i] == u'\n') {
            widest = std::max(widest, Width(line));
            line = OrvoWString();
            continue;
        }
        line += text[i];
    }
    // The last line has no newline after it to trigger a measurement in the loop.
    widest = std::max(widest, Width(line));
    const float width = widest + 0.5f;
    // The tail spans x 8 to 26; a width of 18 puts the middle column's right edge at 18 + 8 = 26,
    // just enough to hold it.
    return width < 18.0f ? 18.0f : width;
}

// An empty text counts as one line, and a trailing newline adds an empty one: "a\n" gives 2.
int32_t CChatBubble::CountLines(const OrvoWString& text) {
    int32_t lines = 1;
    for (int i = 0; i < text.Length(); ++i)
        if (text[i] == u'\n') ++lines;
    return lines;
}

CChatBubble::CChatBubble(const OrvoWString& text, OrvoNode* owner, bool mirrorTail, int32_t lifetime)
    : Orvo2DRect(OrvoString("ChatBubble")), m_pOwner(owner), m_Lifetime(lifetime) {
    m_fWidth = MeasureWidth(text);
    m_Lines = CountLines(text);
    // Each line adds 15 units, the font size. Two lines give g = 30, h = -38 and l = -46, with the
    // tail reaching down to -55.
    const float w = m_fWidth, f = w + 8.0f, e = w + 16.0f, g = 15.0f * float(m_Lines);
    const float h = -8.0f - g, l = -16.0f - g;
    // Positions x1, y1, x2, y2 with y growing upward.
    const float places[kParts][4] = {{0, -8, 8, 0}, {8, -8, f, 0},         {f, -8, e, 0}, {0, h, 8, -8},
                                     {8, h, f, -8}, {f, h, e, -8},         {0, l, 8, h},  {8, l, f, h},
                                     {f, l, e, h},  {8, -25.0f - g, 26, h}};
    for (int i = 0; i < kParts; ++i) {
        Orvo2DRect* part = new Orvo2DRect(OrvoString("ChatBubblePart"));
        part->SetTexture(OrvoString(kBubbleTexture));
        float uv[4] = {kPartTexels[i].uv[0], kPartTexels[i].uv[1], kPartTexels[i].uv[2],
                       kPartTexels[i].uv[3]};
        // Swapping left and right texture coordinates flips the tail's picture; its place stays
        // the same.
        if (i == kParts - 1 && mirrorTail) std::swap(uv[0], uv[2]);
        part->SetUV(uv[0] / 256.0f, uv[1] / 256.0f, uv[2] / 256.0f, uv[3] / 256.0f);
        part->SetXY(places[i][0], places[i][3], places[i][2], places[i][1]);
        AddChild(part);
        m_pParts[i] = part;
    }
    m_pText = new Orvo2DString(OrvoString("ChatBubbleText"));
    // An engine string draws with a font file (the GUI's font names are the GUI's own).
    m_pText->Font(OrvoString(SETTINGS != nullptr ? SETTINGS->GetFontFile() : "")).Size(15.0f, 15.0f, -1.0f);
    m_pText->SetColor(OrvoColor(0.0f, 0.0f, 0.0f, 1.0f));
    *m_pText = OrvoString(WideToUtf8(text.c_str()));
    m_pText->Translate(10.0f, -6.0f, 0.0f);
    AddChild(m_pText);
}

CChatBubble::~CChatBubble() {
    if (m_pList != nullptr) m_pList->Forget(this);
    for (Orvo2DRect*& part : m_pParts) {
        delete part;
        part = nullptr;
    }
    delete m_pText;
    m_pText = nullptr;
}

int CChatBubble::Update(float time, bool originOnly, bool descend) {
    EnableRender(m_bVisible);
    if (m_bVisible) {
        // Stays off the screen when there is no owner or the projection is out of range.
        float x = 2000.0f, y = 2000.0f;
        if (m_pOwner != nullptr) {
            const OrvoVec3A16 clip = m_pOwner->ProjectVector(OrvoVec3(0.0f, 1.5f, 0.0f));
            const float width = SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
            const float height = SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
            if (clip.x >= -100.0f && clip.x <= 100.0f) x = width * (clip.x + 1.0f) / 2.0f;
            // Screen y runs from 0 at the top to -height at the bottom, so clip 1 gives 0 and clip
            // -1 gives -height.
            if (clip.y >= -100.0f && clip.y <= 100.0f) y = height * (clip.y - 1.0f) / 2.0f;
        }
        Identity();
        Translate(x - 30.0f, y + 50.0f, 0.0f);
        // Only visible updates count. A lifetime of 3 clears the flag in the third one, and
        // rendering is switched off at the start of the next.
        if (m_Lifetime-- == 1) m_bVisible = false;
    }
    return Orvo2DRect::Update(time, originOnly, descend);
}

CChatBubbleList::~CChatBubbleList() {
    Clear();
}

// The list owns the returned bubble, so the pointer is good only until RemoveExpired or Clear
// deletes it.
CChatBubble* CChatBubbleList::Add(const OrvoWString& text, OrvoNode* owner, OrvoNode* parent, bool mirrorTail,
                                  int32_t lifetime) {
    CChatBubble* bubble = new CChatBubble(text, owner, mirrorTail, lifetime);
    bubble->SetList(this);
    if (parent != nullptr) parent->AddChild(bubble);
    m_Bubbles.push_back(bubble);
    return bubble;
}

void CChatBubbleList::Forget(CChatBubble* bubble) {
    m_Bubbles.erase(std::remove(m_Bubbles.begin(), m_Bubbles.end(), bubble), m_Bubbles.end());
}

void CChatBubbleList::RemoveExpired() {
    // Deleting a bubble erases it from m_Bubbles through Forget, so the expired ones are gathered
    // before any is deleted.
    std::vector<CChatBubble*> expired;
    for (CChatBubble* bubble : m_Bubbles)
        if (!bubble->IsVisible()) expired.push_back(bubble);
    for (CChatBubble* bubble : expired) delete bubble;
}

// The loop ends only because each destructor removes its bubble from the list.
void CChatBubbleList::Clear() {
    while (!m_Bubbles.empty()) delete m_Bubbles.back();
    m_Bubbles.shrink_to_fit();
}

CChatBubbleList& ChatBubbles() {
    return OrvoGameContext().Part<CChatBubbleList>();
}
