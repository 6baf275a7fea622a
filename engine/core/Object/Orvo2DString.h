#pragma once

// A line or block of text in screen space: a 2D entity whose mesh is rebuilt from the text
// whenever the text or its style changes. The string lays its characters out itself (tabs, line
// feeds, spaces, colour directives "/*-c<colour>*/" with the colour in ABGR order, half-width
// and full-width glyphs, proportional or fixed cells) and asks its font only for glyph indices,
// texture rectangles, aspect ratios and textures. Glyphs of one texture become one submesh of
// quads from the shared quad index buffer, drawn with the shader "Orvo2DString/<texture name>".
//
// The text is UTF-8; invalid sequences become U+FFFD, and a text longer than 1023 UTF-16 units
// is cut there, never inside a surrogate pair.

#include <vector>

#include "Object/Orvo2DEntity.h"

class OrvoFont;

class ORVO_EXPORT Orvo2DString : public Orvo2DEntity {
    ORVO_DECLARE_DYNCREATE(Orvo2DString)

public:
    static const unsigned int DEFAULT_SIZE = 32;
    // UTF-16 units a build reads, and units a colour directive may hold.
    static const int MAX_TEXT_UNITS = 1023;
    static const int MAX_DIRECTIVE_UNITS = 255;
    static const int MAX_DIRECTIVE_BYTES = 511;

    Orvo2DString();
    explicit Orvo2DString(const OrvoString& name);
    // Takes the style; the text starts empty. Unlike other 2D entities a string keeps a mesh of
    // its own, which its text fills.
    Orvo2DString(const Orvo2DString& other);
    // Takes the text and the style, the text last built included; the own mesh is rebuilt on
    // the next update.
    Orvo2DString& operator=(const Orvo2DString& other);
    ~Orvo2DString() override;

    // The text; the next update rebuilds when it differs from the text last built.
    Orvo2DString& operator=(const char* text);
    Orvo2DString& operator=(char c);
    Orvo2DString& operator=(const OrvoString& text);
    Orvo2DString& Clear();
    const OrvoString& GetText() const { return m_strText; }

    // Style setters: each makes the string unbuilt.
    Orvo2DString& Font(const OrvoString& name);
    // Negative values take the defaults: size 32, line height = size, half size = size / 2.
    Orvo2DString& Size(float size, float height, float half);
    Orvo2DString& Leading(float leading);
    Orvo2DString& Spacing(float spacing);
    Orvo2DString& FullSizeMode(bool on);
    Orvo2DString& HalfSizeMode(bool on) { return FullSizeMode(!on); }
    Orvo2DString& Monospace(bool on);

    const OrvoString& GetFontName() const { return m_strFontName; }
    float GetSize() const { return m_fSize; }
    float GetHalfSize() const { return m_fHalfSize; }
    float GetLineHeight() const { return m_fLineHeight; }
    float GetLeading() const { return m_fLeading; }
    float GetSpacing() const { return m_fSpacing; }
    bool IsFullSizeMode() const { return m_bFullSizeMode; }
    bool IsMonospace() const { return m_bMonospace; }
    bool IsBuilt() const { return m_bBuilt; }
    const OrvoString& GetBuiltText() const { return m_strBuiltText; }

    // Rebuilds when needed, then the entity's update.
    int Update(float time, bool originOnly, bool descend) override;

protected:
    void invalidate();
    void swap(unsigned int a, unsigned int b);
    void sort();
    void pack();
    void release();

    // The glyph arrays for `count` glyphs at most; false when they cannot be had.
    bool reserve(unsigned int count);
    void build(OrvoFont& font);
    void layout(OrvoFont& font, const char16_t* text, const unsigned short* indices, int count);
    // Reads a colour directive's body; the colour stays when the body holds none or is too long.
    void readDirective(const char16_t* body, int count, unsigned int& color) const;
    void addGlyph(OrvoFont& font, unsigned short index, float& penX, float penY, unsigned int color);

    OrvoString m_strText;
    OrvoString m_strFontName;
    OrvoString m_strBuiltText;
    bool m_bFullSizeMode;
    bool m_bMonospace;
    float m_fSize;
    float m_fHalfSize;
    float m_fLineHeight;
    float m_fLeading;
    float m_fSpacing;
    bool m_bBuilt;
    unsigned int m_nGlyphCount;
    std::vector<unsigned int, OrvoAllocator<unsigned int>> m_vecTexHandles;
    std::vector<OrvoVec3, OrvoAllocator<OrvoVec3>> m_vecPositions;
    std::vector<OrvoVec2, OrvoAllocator<OrvoVec2>> m_vecTexCoords;
    std::vector<unsigned int, OrvoAllocator<unsigned int>> m_vecColors;

private:
    void init();
};
