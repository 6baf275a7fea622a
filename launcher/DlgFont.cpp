/*
 * Renders UTF-8 text into a bitmap with FreeType, and measures and wraps it. Load has to succeed
 * first; until then Measure answers 0 and Draw does nothing. Each glyph is rendered at its first
 * use and kept, so measuring a text also prepares it for drawing. The object owns the FreeType
 * library and face behind its untyped pointers.
 */
#include "launcher/DlgFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/TextCodec.h"

namespace {

std::u32string Decode(const std::string& text) {
    std::u32string out;
    // The loop relies on DecodeUtf8 moving pos past what it has read.
    for (size_t pos = 0; pos < text.size();) out += platform::DecodeUtf8(text, pos);
    return out;
}

}  // namespace

CDlgFont::~CDlgFont() {
    // The face goes first, because closing the library also destroys the faces opened from it.
    if (m_pFace != nullptr) FT_Done_Face(static_cast<FT_Face>(m_pFace));
    if (m_pLibrary != nullptr) FT_Done_FreeType(static_cast<FT_Library>(m_pLibrary));
}

bool CDlgFont::Load(const std::string& path, int pixelHeight) {
    FT_Library library = nullptr;
    if (m_pLibrary == nullptr) {
        if (FT_Init_FreeType(&library) != 0) return false;
        // Kept even when the font then fails to open, so the next Load reuses it.
        m_pLibrary = library;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(m_pLibrary), path.c_str(), 0, &face) != 0) return false;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight)) != 0) {
        FT_Done_Face(face);
        return false;
    }
    // The old face is released only after the new one is open and sized, so a failed Load leaves
    // the previous font usable.
    if (m_pFace != nullptr) FT_Done_Face(static_cast<FT_Face>(m_pFace));
    m_pFace = face;
    // The kept glyphs belong to the old face and size.
    m_mapGlyphs.clear();
    // FreeType gives these in 64ths of a pixel: 1216 becomes 19.
    m_nAscent = int(face->size->metrics.ascender >> 6);
    m_nLineHeight = int(face->size->metrics.height >> 6);
    return true;
}

const CDlgFont::Glyph& CDlgFont::glyph(char32_t code) const {
    const auto found = m_mapGlyphs.find(code);
    if (found != m_mapGlyphs.end()) return found->second;
    // The entry is made before rendering, so a code that fails to load stays as a default glyph
    // and is not tried again until the next Load.
    Glyph& g = m_mapGlyphs[code];
    FT_Face face = static_cast<FT_Face>(m_pFace);
    if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER) != 0) return g;
    const FT_GlyphSlot slot = face->glyph;
    g.m_nAdvance = int(slot->advance.x >> 6);
    // Such a glyph keeps its advance but gets no coverage, so it takes up room without being
    // drawn.
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.m_nWidth = int(slot->bitmap.width);
    g.m_nHeight = int(slot->bitmap.rows);
    g.m_nLeft = slot->bitmap_left;
    g.m_nTop = slot->bitmap_top;
    g.m_vecCoverage.resize(size_t(g.m_nWidth) * size_t(g.m_nHeight));
    for (int y = 0; y < g.m_nHeight; ++y) {
        // Rows lie pitch bytes apart, which can be more than the width, so each is copied
        // separately into the packed coverage.
        const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
        std::copy(row, row + g.m_nWidth, g.m_vecCoverage.begin() + size_t(y) * size_t(g.m_nWidth));
    }
    return g;
}

int CDlgFont::Measure(const std::string& text) const {
    if (m_pFace == nullptr) return 0;
    int width = 0;
    for (char32_t code : Decode(text)) width += glyph(code).m_nAdvance;
    return width;
}

void CDlgFont::Draw(CDlgBitmap& target, int x, int y, const std::string& text, uint32_t colour,
                    const CDlgRect& clip) const {
    if (m_pFace == nullptr) return;
    // y is the top of the line, and m_nTop counts upwards from the baseline: with y 10, ascent 19
    // and top 14 the glyph starts at row 15.
    const int baseline = y + m_nAscent;
    for (char32_t code : Decode(text)) {
        const Glyph& g = glyph(code);
        for (int gy = 0; gy < g.m_nHeight; ++gy) {
            for (int gx = 0; gx < g.m_nWidth; ++gx) {
                target.BlendCoverage(x + g.m_nLeft + gx, baseline - g.m_nTop + gy, colour,
                                     g.m_vecCoverage[size_t(gy) * size_t(g.m_nWidth) + size_t(gx)], clip);
            }
        }
        x += g.m_nAdvance;
    }
}

std::vector<std::string> CDlgFont::Wrap(const std::string& text, int width) const {
    std::vector<std::string> lines;
    size_t start = 0;
    // Equality is let in so that an empty text gives one empty line and "a\n" gives "a" and an
    // empty line.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        size_t word = start;
        while (word < end) {
            size_t next = text.find(' ', word);
            // A space beyond the line break belongs to a later line, so the word ends at the
            // break.
            if (next == std::string::npos || next > end) next = end;
            const std::string token = text.substr(word, next - word);
            const std::string joined = line.empty() ? token : line + " " + token;
            // A word wider than the limit is not split but gets a line of its own. The space at a
            // wrap is dropped.
            if (!line.empty() && Measure(joined) > width) {
                lines.push_back(line);
                line = token;
            } else {
                line = joined;
            }
            word = next + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
