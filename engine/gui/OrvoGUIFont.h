#pragma once

// Fonts draw text as one image quad per character. A font holds glyph records (the image of a
// code point and its advance) and a top pad added above the first line. Glyph pages rendered
// from TrueType faces, text formatting beyond one left-aligned line and extension pages are
// not handled yet: glyphs are defined from images by their owner.

#include <cstdint>

#include "OrvoGUIBase.h"
#include "OrvoGUIColor.h"
#include "OrvoGUIGeometry.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CImage;

enum TextFormatting {
    LeftAligned = 0,
    RightAligned = 1,
    CentreAligned = 2,
    Justified = 3,
    WordWrapLeftAligned = 4,
    WordWrapRightAligned = 5,
    WordWrapCentreAligned = 6,
    WordWrapJustified = 7,
};

struct SGlyphData {
    const CImage* m_pImage = nullptr;
    float m_fAdvance = 0.0f;
};

class ORVOGUI_EXPORT CFont {
public:
    ORVO_HEAP_OPERATORS
    explicit CFont(const CString& name);
    ~CFont();

    const CString& GetName() const { return m_strName; }
    void DefineGlyph(utf32 codepoint, const CImage* image, float advance);
    const SGlyphData* GetGlyphData(utf32 codepoint) const;
    // Adds an on-demand glyph when the font can make one; true when it did.
    bool PreloadCodepoint(utf32 codepoint);

    float GetTopPad() const { return m_fTopPad; }
    void SetTopPad(float pad) { m_fTopPad = pad; }
    // Vertical distance from one line of text to the next, and from a line's top to its
    // baseline, in pixels at scale 1.
    float GetLineSpacing() const { return m_fLineSpacing; }
    void SetLineSpacing(float spacing) { m_fLineSpacing = spacing; }
    float GetBaseline() const { return m_fBaseline; }
    void SetBaseline(float baseline) { m_fBaseline = baseline; }

    // Draws the text into area, clipped to clip; returns the number of lines (at least 1). A
    // format above 7 throws CInvalidRequestException.
    unsigned DrawText(const CString& text, const CRect& area, float z, const CRect& clip,
                      std::uint32_t format, const CColorRect& colours, float xScale = 1.0f,
                      float yScale = 1.0f) const;

private:
    CString m_strName;
    float m_fTopPad = 0.0f;
    float m_fLineSpacing = 0.0f;
    float m_fBaseline = 0.0f;
    CMap<utf32, SGlyphData> m_Glyphs;
};

class ORVOGUI_EXPORT CFontManager : public CSingleton<CFontManager> {
public:
    ORVO_HEAP_OPERATORS
    CFontManager();
    ~CFontManager() override;

    // Takes ownership; a registered name throws CAlreadyExistsException. The first font
    // becomes the system's default font.
    CFont* AddFont(CFont* font);
    void DestroyFont(const CString& name);
    void DestroyAllFonts();
    // An unknown name throws CUnknownObjectException.
    CFont* GetFont(const CString& name) const;
    bool IsFontPresent(const CString& name) const;
    // Once per frame with the GUI time in milliseconds (animated glyphs).
    void Update(std::uint32_t now);

private:
    CMap<CString, CFont*> m_Fonts;
};

}  // namespace ORVOGUI
