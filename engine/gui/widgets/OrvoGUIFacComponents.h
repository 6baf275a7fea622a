#pragma once

// The pieces a look's imagery sections are drawn from: frame components (four corners, four
// edges and a background image), imagery components (one image) and text components (one
// text). Each has an area inside the rectangle its section is drawn into, colours, and
// optional names of window properties that override its colours and formatting. They are
// value types; images are referred to, never owned.

#include "OrvoGUIColor.h"
#include "widgets/OrvoGUIFacDimensions.h"

namespace ORVOGUI {

class CImage;

class ORVOGUI_EXPORT CFacComponentBase {
public:
    ORVO_HEAP_OPERATORS
    virtual ~CFacComponentBase();

    CFacArea m_Area;
    CColorRect m_Colours{CColor(0xFFFFFFFFu)};
    CString m_strColourProperty;
    bool m_bColourPropertyIsRect = false;
    CString m_strVertFormatProperty;
    CString m_strHorzFormatProperty;

protected:
    // The component's formatting, or the named property's text converted when one is named.
    std::uint32_t VertFormat(const CWindow& window, std::uint32_t fixed,
                             std::uint32_t (*convert)(const CString&)) const;
    std::uint32_t HorzFormat(const CWindow& window, std::uint32_t fixed,
                             std::uint32_t (*convert)(const CString&)) const;
};

class ORVOGUI_EXPORT CFrameComponent : public CFacComponentBase {
public:
    // A position outside 0..8 fails the check; an unknown image leaves the slot empty and
    // passes the lookup's exception on.
    void SetImage(std::uint32_t position, const CString& imageSet, const CString& image);
    const CImage* GetImage(std::uint32_t position) const;
    // Places (aligned, stretched or tiled) the background image into dest.
    void DoBackgroundRender(CWindow& window, const CRect& dest, float z, const CColorRect& colours,
                            const CRect* clipper, bool clipToDisplay) const;

    std::uint32_t m_nVertFormat = E_IF_STRETCHED;
    std::uint32_t m_nHorzFormat = E_IF_STRETCHED;

private:
    const CImage* m_Images[E_FIC_COUNT] = {};
};

class ORVOGUI_EXPORT CImageryComponent : public CFacComponentBase {
public:
    const CImage* m_pImage = nullptr;
    std::uint32_t m_nVertFormat = E_IF_NEAR;
    std::uint32_t m_nHorzFormat = E_IF_NEAR;
    CString m_strImageProperty;
};

class ORVOGUI_EXPORT CTextComponent : public CFacComponentBase {
public:
    CString m_strText;
    CString m_strFont;
    std::uint32_t m_nVertFormat = 0;
    std::uint32_t m_nHorzFormat = 0;
    CString m_strTextProperty;
};

}  // namespace ORVOGUI
