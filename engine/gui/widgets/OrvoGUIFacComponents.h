#pragma once

// The pieces a look's imagery sections are drawn from: frame components (four corners, four
// edges and a background image), imagery components (one image) and text components (one
// text). Each has an area inside the rectangle its section is drawn into, colours, and
// optional names of window properties that override its colours, formatting, image or text
// at drawing time. Drawing queues image and text draws into the window's render cache; it
// never draws to the screen. They are value types; images are referred to, never owned.

#include "OrvoGUIColor.h"
#include "widgets/OrvoGUIFacDimensions.h"

namespace ORVOGUI {

class CImage;

class ORVOGUI_EXPORT CFacComponentBase {
public:
    ORVO_HEAP_OPERATORS
    virtual ~CFacComponentBase();

    // Queues the component at its area evaluated for the window (or inside base).
    void Draw(CWindow& window, float z, const CColorRect* modColours, const CRect* clipper,
              bool clipToDisplay) const;
    void Draw(CWindow& window, const CRect& base, float z, const CColorRect* modColours, const CRect* clipper,
              bool clipToDisplay) const;
    // The own colours, or those of the colour property, times the modulating colours.
    CColorRect InitColorRect(const CWindow& window, const CColorRect* modColours) const;

    CFacArea m_Area;
    CColorRect m_Colours{CColor(0xFFFFFFFFu)};
    CString m_strColourProperty;
    bool m_bColourPropertyIsRect = false;
    CString m_strVertFormatProperty;
    CString m_strHorzFormatProperty;

protected:
    virtual void Render(CWindow& window, const CRect& dest, float z, const CColorRect* modColours,
                        const CRect* clipper, bool clipToDisplay) const = 0;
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
    void SetImage(std::uint32_t position, const CImage* image);
    const CImage* GetImage(std::uint32_t position) const;
    // Places (aligned, stretched or tiled) the background image into dest.
    void DoBackgroundRender(CWindow& window, const CRect& dest, float z, const CColorRect& colours,
                            const CRect* clipper, bool clipToDisplay) const;

    std::uint32_t m_nVertFormat = E_IF_STRETCHED;
    std::uint32_t m_nHorzFormat = E_IF_STRETCHED;

protected:
    void Render(CWindow& window, const CRect& dest, float z, const CColorRect* modColours,
                const CRect* clipper, bool clipToDisplay) const override;

private:
    const CImage* m_Images[E_FIC_COUNT] = {};
};

class ORVOGUI_EXPORT CImageryComponent : public CFacComponentBase {
public:
    // An unknown set or image leaves no image and passes the lookup's exception on.
    void SetImage(const CString& imageSet, const CString& image);

    const CImage* m_pImage = nullptr;
    std::uint32_t m_nVertFormat = E_IF_NEAR;
    std::uint32_t m_nHorzFormat = E_IF_NEAR;
    CString m_strImageProperty;

protected:
    void Render(CWindow& window, const CRect& dest, float z, const CColorRect* modColours,
                const CRect* clipper, bool clipToDisplay) const override;
};

class ORVOGUI_EXPORT CTextComponent : public CFacComponentBase {
public:
    CString m_strText;
    CString m_strFont;
    std::uint32_t m_nVertFormat = 0;
    std::uint32_t m_nHorzFormat = 0;
    CString m_strTextProperty;

protected:
    void Render(CWindow& window, const CRect& dest, float z, const CColorRect* modColours,
                const CRect* clipper, bool clipToDisplay) const override;
};

// Channel by channel, corner by corner.
ORVOGUI_EXPORT CColorRect ModulateColours(const CColorRect& a, const CColorRect& b);
// A colour property's text: one colour for all corners, or four when it is a rectangle.
ORVOGUI_EXPORT CColorRect ColoursFromProperty(const CWindow& window, const CString& property, bool isRect);

}  // namespace ORVOGUI
