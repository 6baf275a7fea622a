#include "gui/shared/PlayerTag.h"

#include <algorithm>
#include <cstdio>

#include "Common/OrvoStringUtil.h"
#include "Object/Orvo2DEntity.h"
#include "Object/OrvoNode.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiAccount.h"

namespace {

constexpr float kImageScale = 0.01f;
constexpr float kLabelScale = 0.015f;
constexpr float kPingV0 = 0.6796875f, kPingV1 = 0.77734375f;
constexpr float kBadgeV0 = 0.84765625f, kBadgeV1 = 0.99609375f;
const char kPingTexture[] = "256psd01_1.png";
const char kBadgeTexture[] = "gui_chatting_01.png";

CItemInfo* Item(uint32_t id) {
    return id != 0 && SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(int32_t(id)) : nullptr;
}

Orvo2DRect* ScaledRect(const char* texture) {
    auto* rect = new Orvo2DRect();
    rect->SetTexture(OrvoString(texture));
    rect->Scale(kImageScale, kImageScale, kImageScale);
    return rect;
}

// How far inside the view's edges a tag stays, in the view's units (its width and height are 2).
constexpr float kViewEdge = 0.01f;

// The share of the way back into [-1, 1] of a span [low, high] that reaches past an end (the low
// end first where it is wider than the whole).
float BackInside(float low, float high) {
    const float limit = 1.0f - kViewEdge;
    float shift = high > limit ? limit - high : 0.0f;
    if (low + shift < -limit) shift = -limit - low;
    return shift;
}

}  // namespace

// The tag's root. As the scene updates, it moves the whole tag along the tag's own axes by what
// of it reaches past an edge of the view that shows it (a long name over the right-hand seat).
class CPlayerTagRoot : public OrvoNode {
public:
    explicit CPlayerTagRoot(const CPlayerTag& tag) : m_Tag(tag) {}
    int Update(float time, bool originOnly, bool descend) override {
        KeepInsideView();
        return OrvoNode::Update(time, originOnly, descend);
    }

private:
    void KeepInsideView() {
        Identity();  // measured where the screen hung it
        const OrvoView* view = GetView();
        float box[4];
        m_Tag.GetExtent(box);
        if (view == nullptr || box[2] <= box[0] || box[1] <= box[3]) return;
        const OrvoVec4A16 a = ProjectVector(OrvoVec4(box[0], box[1], 0.0f, 1.0f));
        const OrvoVec4A16 b = ProjectVector(OrvoVec4(box[2], box[3], 0.0f, 1.0f));
        if (a.w <= 0.0f || b.w <= 0.0f || a.x == b.x || a.y == b.y) return;  // behind the camera
        const float dx = BackInside(a.x, b.x) * (box[2] - box[0]) / (b.x - a.x);
        const float dy = BackInside(b.y, a.y) * (box[1] - box[3]) / (a.y - b.y);
        if (dx != 0.0f || dy != 0.0f) Translate(dx, dy, 0.0f);
    }

    const CPlayerTag& m_Tag;
};

// ---- The label ----

CNameLabel::CNameLabel(const OrvoString& text, float scale, const OrvoString& font, const OrvoColor& colour,
                       float size) {
    Font(font).Size(size, size, -1.0f);
    SetColor(colour);
    Scale(scale, scale, scale);
    SetText(text);
}

CNameLabel::~CNameLabel() = default;

void CNameLabel::SetText(Orvo2DString& node, const OrvoString& text) {
    node.Clear();
    node = text;
}

// ---- The tag ----

CPlayerTag::CPlayerTag(const OrvoString& name, const OrvoColor& colour, float size, const char* font) {
    const OrvoString fontName(font != nullptr ? font : "");
    m_pRoot = new CPlayerTagRoot(*this);
    m_pRoot->SetRenderState(ORVORENDERSTATE_TOON, 0);
    m_pName = new CNameLabel(name, kLabelScale, fontName, colour, size);
    *m_pRoot << m_pName;
    m_pPingCell = ScaledRect(kPingTexture);
    m_pPingCell->SetXY(-49.0f, 5.0f, -42.0f, -20.0f);
    m_pPingCell->SetUV(0.19921875f, kPingV0, 0.2265625f, kPingV1);
    *m_pRoot << m_pPingCell;
    m_pPingLabel = new CNameLabel(OrvoString(), kLabelScale, fontName, colour, 8.0f);
    m_pPingLabel->TranslateX(-33.0f);
    m_pPingLabel->TranslateY(12.0f);
    *m_pRoot << m_pPingLabel;
}

CPlayerTag::~CPlayerTag() {
    delete m_pPingCell;
    for (int slot = 0; slot < kIcons; ++slot) {
        const uint32_t first = slot == 2 ? (m_Ids[slot] & 0xFFFF) : m_Ids[slot];
        DropImage(m_pIcons[slot], first);
        DropImage(m_pSecondLayers[slot], m_Ids[slot] >> 16);
    }
    delete m_pName;
    delete m_pBadge;
    delete m_pRoot;  // with the ping label and whatever else still hangs there
}

void CPlayerTag::SetPositionBadge(int32_t state) {
    if (state == m_nBadgeState || gui::CurrentLobbyId() == gui::kEventLobby) return;
    m_nBadgeState = state;
    delete m_pBadge;
    m_pBadge = ScaledRect(kBadgeTexture);
    m_pBadge->SetXY(-39.0f, 10.0f, -1.0f, -28.0f);
    static const float kBadgeU[3][2] = {
        {0.43359375f, 0.58203125f}, {0.5859375f, 0.734375f}, {0.73828125f, 0.88671875f}};
    if (state >= 0 && state <= 2) m_pBadge->SetUV(kBadgeU[state][0], kBadgeV0, kBadgeU[state][1], kBadgeV1);
    *m_pRoot << m_pBadge;
}

void CPlayerTag::SetPing(int32_t value) {
    float u0 = 0.0f, u1 = 0.0f, v0 = kPingV0, v1 = kPingV1;
    if (value == 0 || value == -1) {
        v0 = v1 = 0.0f;
    } else if (value < 0) {
        u0 = 0.16015625f, u1 = 0.1875f;
    } else if (value <= 60) {
        u0 = 0.00390625f, u1 = 0.03125f;
    } else if (value <= 120) {
        u0 = 0.04296875f, u1 = 0.0703125f;
    } else if (value <= 180) {
        u0 = 0.08203125f, u1 = 0.109375f;
    } else {
        u0 = 0.12109375f, u1 = 0.1484375f;
    }
    m_pPingCell->SetUV(u0, v0, u1, v1);
    if (value >= 1) m_pPingLabel->SetText(OrvoStringConverter::ToString(int(value), 0, ' '));
}

void CPlayerTag::GetExtent(float box[4]) const {
    // The ping cell at the left, the icons above, the badge's bottom below; the name to the
    // right of the root, as wide as its text was last built.
    box[0] = -49.0f * kImageScale;
    box[1] = 10.0f * kImageScale;
    box[2] = m_pName->GetWidth() * kLabelScale;
    box[3] = std::min(-28.0f * kImageScale, -m_pName->GetHeight() * kLabelScale);
    for (const Orvo2DRect* image : m_pIcons) {
        if (image == nullptr) continue;
        box[1] = std::max(box[1], image->GetTop() * kImageScale);
        box[2] = std::max(box[2], (image->GetLeft() + image->GetWidth()) * kImageScale);
    }
}

void CPlayerTag::DropImage(Orvo2DRect*& image, uint32_t itemId) {
    if (image == nullptr) return;
    if (CItemInfo* item = Item(itemId)) item->UnloadIconScheme();
    delete image;
    image = nullptr;
}

// An icon image of an item that has an icon, holding one reference of its icon scheme.
Orvo2DRect* CPlayerTag::MakeIcon(uint32_t itemId) {
    CItemInfo* item = Item(itemId);
    if (item == nullptr || !item->LoadIconScheme()) return nullptr;
    char texture[32];
    std::snprintf(texture, sizeof texture, "%05ui.png", itemId);
    Orvo2DRect* image = ScaledRect(texture);
    *m_pRoot << image;
    image->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    return image;
}

void CPlayerTag::SetIcons(const uint32_t ids[kIcons]) {
    bool same = true;
    int given = 0;
    for (int i = 0; i < kIcons; ++i) {
        same = same && ids[i] == m_Ids[i];
        given += ids[i] != 0 ? 1 : 0;
    }
    if (same) return;
    for (int slot : {0, 1, 3}) {
        DropImage(m_pIcons[slot], m_Ids[slot]);
        m_Ids[slot] = ids[slot];
        if (ids[slot] != 0) m_pIcons[slot] = MakeIcon(ids[slot]);
    }
    DropImage(m_pIcons[2], m_Ids[2] & 0xFFFF);
    DropImage(m_pSecondLayers[2], m_Ids[2] >> 16);
    m_Ids[2] = ids[2];
    if (ids[2] != 0) {
        if ((ids[2] & 0xFFFF) != 0) m_pIcons[2] = MakeIcon(ids[2] & 0xFFFF);
        if ((ids[2] >> 16) != 0) m_pSecondLayers[2] = MakeIcon(ids[2] >> 16);
    }
    PlaceIcons(given);
}

void CPlayerTag::PlaceIcons(int given) {
    if (given == 0) return;
    int p = given == 1 ? 1 : 0;
    auto place = [](Orvo2DRect* image, int at, float bottom) {
        if (image != nullptr) image->SetXY(float(27 * at - 35), 52.0f, float(27 * at + 29), bottom);
    };
    place(m_pIcons[0], p, -12.0f);
    ++p;
    if (m_Ids[1] != 0) place(m_pIcons[1], p++, -12.0f);
    if (m_Ids[2] != 0) {
        place(m_pIcons[2], p, -12.0f);
        place(m_pSecondLayers[2], p, -13.0f);
    }
}
