// TrueType glyph cells judged texel by texel against FreeType's own bitmaps of the same glyphs:
// rows cut off by the cell keep the rest of the glyph in place, and no glyph writes outside its
// own rectangle.

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>

#include "Font/OrvoTrueTypeFont.h"
#include "support/TwoDFixture.h"

namespace twodtest {
namespace {

using TrueTypeGlyphs = TwoDFixture;

// FreeType's bitmap of a character at the font's size, rows top down.
struct Bitmap {
    // Sizes, bearings and advance are whole pixels. They stay zero with an empty coverage when a
    // glyph fails to load.
    int width = 0, rows = 0, bearingX = 0, bearingY = 0, advance = 0;
    std::vector<unsigned char> coverage;
    // Coverage is packed with no padding between rows, so row 2, column 3 of a bitmap 10 wide is
    // element 23. There is no bounds check: the caller keeps row and column within rows and width.
    int At(int row, int column) const { return coverage[size_t(row) * size_t(width) + size_t(column)]; }
};

// Gives one entry per code, in the order of the codes, so that entry k belongs to codes[k]. If the
// library or the face cannot be set up, the result is empty, which the caller's size check
// catches.
std::vector<Bitmap> Render(const std::vector<unsigned char>& file, const std::vector<unsigned short>& codes) {
    std::vector<Bitmap> out;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return out;
    // FreeType reads the face from the caller's bytes without copying them, so file has to outlive
    // the face. The size is 32 points in 26.6 fixed point at 64 dpi, which is 32 * 64 / 72, about
    // 28.4 pixels per em.
    if (FT_New_Memory_Face(library, file.data(), FT_Long(file.size()), 0, &face) == 0 &&
        FT_Set_Char_Size(face, 32 * 64, 0, 64, 64) == 0) {
        for (unsigned short code : codes) {
            Bitmap b;
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) == 0) {
                const FT_GlyphSlot slot = face->glyph;
                b.width = int(slot->bitmap.width);
                b.rows = int(slot->bitmap.rows);
                // Metrics are in 1/64 pixel and the shift rounds down: 70 becomes 1, and -70
                // becomes -2.
                b.bearingX = int(slot->metrics.horiBearingX >> 6);
                b.bearingY = int(slot->metrics.horiBearingY >> 6);
                b.advance = int(slot->metrics.horiAdvance >> 6);
                // The pitch is the distance between rows in FreeType's buffer and can exceed the
                // width, so rows are copied pixel by pixel to leave the padding behind.
                for (int r = 0; r < b.rows; ++r)
                    for (int c = 0; c < b.width; ++c)
                        b.coverage.push_back(slot->bitmap.buffer[r * slot->bitmap.pitch + c]);
            }
            // Pushed even when loading failed, or later entries would slide out of step with their
            // codes.
            out.push_back(b);
        }
    }
    // This also destroys the face, which is why the face has no release of its own.
    FT_Done_FreeType(library);
    return out;
}

TEST_F(TrueTypeGlyphs, CellsHoldFreeTypesBitmapsCutToTheGlyphsRectangle) {
    if (!HaveFont(kLatinFont)) GTEST_SKIP() << "needs fonts-dejavu-core";
    OrvoFontManager& fonts = OrvoFontManager::GetSingleton();
    ASSERT_FALSE(fonts.Get(OrvoString("arial"), OrvoString()).IsNull());  // found in the font folder
    OrvoTrueTypeFont* font =
        new OrvoTrueTypeFont(&fonts, OrvoString("arial.ttf"), 9999, OrvoString(OrvoFontManager::FONT_GROUP),
                             fonts.GetMemCodeTab(), ORVOPF_A8R8G8B8);
    OrvoFontPtr keep(font);
    font->Load(0xFFFFFFFFu);
    ASSERT_TRUE(font->IsInitialised());

    // Accented capitals rise above the cell's top, descenders and hooks reach below or left of
    // their pen.
    const std::vector<unsigned short> codes = {u'A', 0xC9, 0xC5,   0xC7,   u'j', u'g', 0x192,
                                               u'W', u'f', 0x1EA0, 0x2211, u'|', u'Q', u'y'};
    std::vector<unsigned short> indices(codes.size());
    font->GetWordIndexList(codes.data(), indices.data(), int(codes.size()));
    std::ifstream stream(kLatinFont, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(stream)),
                                          std::istreambuf_iterator<char>());
    const std::vector<Bitmap> bitmaps = Render(file, codes);
    ASSERT_EQ(bitmaps.size(), codes.size());

    // Only the first texture is compared. The check of m_nTexIndex in the loop makes sure that
    // each glyph really lies there.
    OrvoSharedPtr<OrvoPixelBuffer> buffer = font->GetTextures()[0]->GetBuffer(0, 0);
    const unsigned char* texels = static_cast<const unsigned char*>(
        buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY));
    ASSERT_NE(texels, nullptr);
    // One flag per texel of the 256 x 256 texture, set for the texels inside some glyph's
    // rectangle.
    std::vector<bool> owned(256 * 256, false);
    int clippedAbove = 0;
    for (size_t k = 0; k < codes.size(); ++k) {
        const OrvoCharTexCoordData& record = *font->GetCharTexData(indices[k]);
        ASSERT_EQ(record.m_nTexIndex, 0);
        const Bitmap& b = bitmaps[k];
        // Texture coordinates are turned back into texels. Adding 0.5 before the cut to int rounds
        // to the nearest, so that a coordinate of 33/256 stored slightly low still gives 33.
        const int penX = int(record.m_fLeft * 256 + 0.5f), penY = int(record.m_fTop * 256 + 0.5f);
        const int right = int(record.m_fRight * 256 + 0.5f);
        ASSERT_EQ(right - penX, b.advance) << codes[k];
        // The baseline lies 25 rows below the cell's top. A glyph rising 27 rows above it gets top
        // = -2: its first two rows are cut and its third lands in row 0 of the cell.
        const int top = 25 - b.bearingY;
        clippedAbove += top < 0;
        std::vector<int> expected(size_t(b.advance) * 32, 0);
        for (int i = 0; i < b.rows; ++i)
            for (int j = 0; j < b.width; ++j) {
                // The same cut applies sideways: with a bearing of -1 the bitmap's first column
                // falls at column -1 and is left out, while the others keep their place.
                const int row = top + i, column = b.bearingX + j;
                if (row >= 0 && row < 32 && column >= 0 && column < b.advance)
                    expected[size_t(row) * b.advance + column] = b.At(i, j);
            }
        int mismatches = 0;
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < b.advance; ++column) {
                // Four bytes per texel, with alpha as the last one in memory, hence the + 3.
                // Coverage is compared with alpha alone.
                const size_t texel = size_t(penY + row) * 256 + size_t(penX + column);
                owned[texel] = true;
                mismatches += texels[texel * 4 + 3] != expected[size_t(row) * b.advance + column];
            }
        EXPECT_EQ(mismatches, 0) << "character " << codes[k];
    }
    EXPECT_GT(clippedAbove, 0);  // the case that used to shift glyphs up is there
    // No coverage outside the glyphs' own rectangles.
    int stray = 0;
    // This has to follow the loop over all codes, since a texel counts as stray only once every
    // glyph has marked its rectangle.
    for (size_t texel = 0; texel < owned.size(); ++texel)
        stray += !owned[texel] && texels[texel * 4 + 3] != 0;
    EXPECT_EQ(stray, 0);
    buffer->Unlock();
}

}  // namespace
}  // namespace twodtest
