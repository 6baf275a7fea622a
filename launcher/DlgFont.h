#pragma once

// Texts of the updater window, drawn with FreeType from a TrueType file: UTF-8 text measured,
// wrapped to a width and blended into a bitmap in one colour, glyph coverage as alpha.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "launcher/DlgBitmap.h"

class CDlgFont {
public:
    CDlgFont() = default;
    ~CDlgFont();
    CDlgFont(const CDlgFont&) = delete;
    CDlgFont& operator=(const CDlgFont&) = delete;

    // False when the file cannot be read as a font; the font then draws nothing.
    bool Load(const std::string& path, int pixelHeight);
    bool IsLoaded() const { return m_pFace != nullptr; }

    int GetLineHeight() const { return m_nLineHeight; }
    int GetAscent() const { return m_nAscent; }
    // The advance of the whole text in pixels.
    int Measure(const std::string& text) const;
    // Draws the text with its top at `y` (its baseline one ascent lower), inside `clip` only.
    void Draw(CDlgBitmap& target, int x, int y, const std::string& text, uint32_t colour,
              const CDlgRect& clip) const;
    // The text broken into lines no wider than `width` at blanks (a word wider than the width
    // gets a line of its own); "\n" always breaks.
    std::vector<std::string> Wrap(const std::string& text, int width) const;

private:
    struct Glyph {
        int m_nWidth = 0, m_nHeight = 0, m_nLeft = 0, m_nTop = 0, m_nAdvance = 0;
        std::vector<uint8_t> m_vecCoverage;
    };
    const Glyph& glyph(char32_t code) const;

    void* m_pLibrary = nullptr;  // FT_Library
    void* m_pFace = nullptr;     // FT_Face
    int m_nLineHeight = 0;
    int m_nAscent = 0;
    mutable std::map<char32_t, Glyph> m_mapGlyphs;
};
