#pragma once

// What a window draws: image and text draws recorded once when the window is redrawn and
// replayed every frame at the window's screen position. Entries are relative to the window's
// top-left corner and refer to images and fonts they do not own. Each entry is clipped to its
// own rectangle (moved with the window) when it has one, intersected with the window's clipper
// or, when it clips to the display, with the display instead.

#include <cstdint>

#include "OrvoGUIColor.h"
#include "OrvoGUIGeometry.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CFont;
class CImage;

class ORVOGUI_EXPORT CRenderCache {
public:
    struct SImageInfo {
        const CImage* m_pImage = nullptr;
        CRect m_TargetArea;
        float m_fZOffset = 0.0f;
        CColorRect m_Colours;
        CRect m_CustomClipper;
        bool m_bUsingCustomClipper = false;
        bool m_bClipToDisplay = false;
    };
    struct STextInfo {
        CString m_strText;
        const CFont* m_pFont = nullptr;
        std::uint32_t m_nFormatting = 0;
        CRect m_TargetArea;
        float m_fZOffset = 0.0f;
        CColorRect m_Colours;
        CRect m_CustomClipper;
        bool m_bUsingCustomClipper = false;
        bool m_bClipToDisplay = false;
        float m_fTopPad = 0.0f;
    };

    CRenderCache() = default;

    void CacheImage(const CImage& image, const CRect& dest, float zOffset, const CColorRect& colours,
                    const CRect* clipper = nullptr, bool clipToDisplay = false);
    void CacheText(const CString& text, const CFont* font, std::uint32_t formatting, const CRect& dest,
                   float zOffset, const CColorRect& colours, const CRect* clipper = nullptr,
                   bool clipToDisplay = false, float topPad = -1.0f);
    bool HasCachedImagery() const { return !m_Images.empty() || !m_Texts.empty(); }
    void ClearCachedImagery();
    void Render(const CVector2& basePosition, float baseZ, const CRect& clipper) const;

    bool IsOptimizeTextRender() const { return m_bOptimizeTextRender; }
    void SetOptimizeTextRender(bool optimize) { m_bOptimizeTextRender = optimize; }
    const CVector<SImageInfo>& GetImages() const { return m_Images; }
    const CVector<STextInfo>& GetTexts() const { return m_Texts; }

private:
    CVector<SImageInfo> m_Images;
    CVector<STextInfo> m_Texts;
    bool m_bOptimizeTextRender = true;
};

}  // namespace ORVOGUI
