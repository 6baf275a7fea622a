/*
 * Records image and text draws as plain entries and replays them through the renderer, shifted by
 * a base position and a base depth. The caching calls only append and Render leaves the entries
 * unchanged, so one recording serves many frames until ClearCachedImagery empties it. Images go
 * out before texts, whatever order they were cached in. Images and fonts are kept as bare pointers
 * and must outlive the entries.
 */
#include "OrvoGUIRenderCache.h"

#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"

namespace ORVOGUI {

void CRenderCache::CacheImage(const CImage& image, const CRect& dest, float zOffset,
                              const CColorRect& colours, const CRect* clipper, bool clipToDisplay) {
    SImageInfo info;
    info.m_pImage = &image;
    info.m_TargetArea = dest;
    info.m_fZOffset = zOffset;
    info.m_Colours = colours;
    // The rectangle is copied, so the caller's clipper may go away after the call; the flag tells
    // having none from having an empty one.
    if (clipper != nullptr) info.m_CustomClipper = *clipper;
    info.m_bUsingCustomClipper = clipper != nullptr;
    info.m_bClipToDisplay = clipToDisplay;
    m_Images.push_back(info);
}

void CRenderCache::CacheText(const CString& text, const CFont* font, std::uint32_t formatting,
                             const CRect& dest, float zOffset, const CColorRect& colours,
                             const CRect* clipper, bool clipToDisplay, float topPad) {
    STextInfo info;
    info.m_strText = text;
    info.m_pFont = font;
    info.m_nFormatting = formatting;
    info.m_TargetArea = dest;
    info.m_fZOffset = zOffset;
    info.m_Colours = colours;
    if (clipper != nullptr) info.m_CustomClipper = *clipper;
    info.m_bUsingCustomClipper = clipper != nullptr;
    info.m_bClipToDisplay = clipToDisplay;
    info.m_fTopPad = topPad;
    m_Texts.push_back(info);
}

void CRenderCache::ClearCachedImagery() {
    // The arrays keep their storage: a window rebuilds its look into about as many entries.
    m_Images.clear();
    m_Texts.clear();
}

namespace {

template <typename Info>
CRect ClipFor(const Info& info, const CVector2& base, const CRect& display, const CRect& clipper) {
    // A clipper spanning x 0 to 50 with base x 100 becomes 100 to 150; if the window's clipper
    // ends at 120, 100 to 120 remains.
    if (info.m_bUsingCustomClipper)
        return info.m_CustomClipper.Offset(base).GetIntersection(info.m_bClipToDisplay ? display : clipper);
    return info.m_bClipToDisplay ? display : clipper;
}

// Puts a font's top pad back however its draw ends.
class CTopPadOverride {
public:
    // A pad of zero or less, such as CacheText's default of -1, leaves m_pFont null, and the
    // font's own pad then stays in force.
    CTopPadOverride(CFont* font, float pad) : m_pFont(pad > 0.0f ? font : nullptr) {
        if (m_pFont != nullptr) {
            m_fSaved = m_pFont->GetTopPad();
            m_pFont->SetTopPad(pad);
        }
    }
    ~CTopPadOverride() {
        if (m_pFont != nullptr) m_pFont->SetTopPad(m_fSaved);
    }

private:
    CFont* m_pFont;
    float m_fSaved = 0.0f;
};

}  // namespace

void CRenderCache::Render(const CVector2& basePosition, float baseZ, const CRect& clipper) const {
    CRenderer& renderer = *CSystem::GetSingleton().GetRenderer();
    const CRect display = renderer.GetDisplayRect();
    for (const SImageInfo& info : m_Images) {
        const CRect clip = ClipFor(info, basePosition, display, clipper);
        info.m_pImage->Draw(info.m_TargetArea.Offset(basePosition), baseZ + info.m_fZOffset, clip,
                            info.m_Colours);
    }
    if (m_Texts.empty()) return;
    // Grouping starts only after the images, so a throw from their loop has no mode to put back.
    if (m_bOptimizeTextRender) renderer.SetQuadGroupingMode(1);
    try {
        for (const STextInfo& info : m_Texts) {
            if (info.m_pFont == nullptr) continue;
            const CRect clip = ClipFor(info, basePosition, display, clipper);
            // Lives for one entry, so a following text in the same font starts from the font's own
            // pad again.
            CTopPadOverride pad(const_cast<CFont*>(info.m_pFont), info.m_fTopPad);
            info.m_pFont->DrawText(info.m_strText, info.m_TargetArea.Offset(basePosition),
                                   baseZ + info.m_fZOffset, clip, info.m_nFormatting, info.m_Colours, 1.0f,
                                   1.0f);
        }
    } catch (...) {
        if (m_bOptimizeTextRender) renderer.SetQuadGroupingMode(0);
        throw;
    }
    if (m_bOptimizeTextRender) renderer.SetQuadGroupingMode(0);
}

}  // namespace ORVOGUI
