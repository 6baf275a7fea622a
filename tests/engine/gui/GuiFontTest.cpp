// Fonts on the engine renderer: TrueType fonts from documents with their main and extension
// pages, image fonts over an image set, text layout and measuring, picture glyphs and the font
// manager's ownership rules.

#include <cstdio>
#include <filesystem>
#include <string>

#include "OrvoGUIException.h"
#include "engine/gui/GuiEngineSupport.h"

using namespace guitest;

namespace {

// Code points 32 to 127 make 96 glyphs, the count the tests check. The document registers the name
// "Sans", so a test can load it only once while that font exists; a second load throws even from
// another file name.
const char* const kSans = R"(<Font Name="Sans" Filename="DejaVuSans.ttf" Type="Dynamic" Size="9"
      FirstCodepoint="32" LastCodepoint="127"/>)";

// Each test gets the engine GUI of the base fixture plus two ways to a font: Load for any font
// document and ImageFont for a tiny bitmap font whose widths and lit pixels can be worked out by
// hand.
class FontTest : public GuiEngineTest {
protected:
    void SetUp() override {
        GuiEngineTest::SetUp();
        // GTEST_SKIP returns from SetUp, so neither the font path below nor the test body runs on
        // a machine without the font. The base SetUp has to come first because the font manager
        // singleton is used right after.
        if (!HaveLatinFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
        CFontManager::GetSingleton().SetCommonFontPath(S("/usr/share/fonts/truetype/dejavu/"));
    }
    // The document goes to disk first and CreateFont gets the path Write returns, so each load
    // runs through the real file and XML reader. An exception from the reader passes to the
    // caller, which the failure tests rely on.
    CFont* Load(const char* file, const std::string& xml) {
        return CFontManager::GetSingleton().CreateFont(S(Write(file, xml).c_str()), S(""));
    }
    // An image font over a 16 x 16 texture: "A" is a 4 x 6 box, "B" a 6 x 6 box.
    CFont* ImageFont() {
        // Solid white texels make each glyph a filled box, so a lit-pixel count equals the box
        // area: "AB" gives 4 x 6 + 6 x 6 = 60.
        DeclareTexture("glyphs.tex", 16, 16, [](unsigned, unsigned) { return 0xFFFFFFFFu; });
        // A YOffset of minus the height lifts each box so that it stands on the baseline. That is
        // why line spacing and baseline both come out as 6.
        Write("glyphs.xml", R"(<ImageSet Name="Glyphs" Imagefile="glyphs.tex">
            <Image Name="A" XPos="0" YPos="0" Width="4" Height="6" YOffset="-6"/>
            <Image Name="B" XPos="4" YPos="0" Width="6" Height="6" YOffset="-6"/></ImageSet>)");
        // "A" has no HorzAdvance and so advances by its image width, 4. "B" asks for 8, two more
        // than its box, which leaves two blank pixels after it. The document names the image set
        // file by its full path in the test directory.
        return Load("pixel.font", "<Font Name=\"Pixel\" Type=\"Static\" Filename=\"" +
                                      (m_dir / "glyphs.xml") +
                                      R"("><Mapping Codepoint="65" Image="A"/>
            <Mapping Codepoint="66" Image="B" HorzAdvance="8"/></Font>)");
    }
};

}  // namespace

TEST_F(FontTest, ATrueTypeFontRendersItsGlyphSetIntoOneMainPage) {
    // Must exist before the load, because the messages checked below are printed while the font is
    // being created.
    CapturePrinter printer;
    CFont* font = Load("sans.font", kSans);
    EXPECT_TRUE(font->IsDynamic());
    // The first font created becomes the default without being asked to; a later one does not
    // replace it.
    EXPECT_EQ(system->GetDefaultFontQuiet(), font);
    EXPECT_EQ(font->GetGlyphCount(), 96u);
    CImageSet* page = font->GetPageSet();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetName(), S("Sans_auto_glyph_images"));
    EXPECT_EQ(page->GetTexture()->GetWidth(), 128);  // 96 glyphs of 9 points fit 128 x 128
    EXPECT_TRUE(printer.Saw("texture_size[128]"));
    EXPECT_TRUE(printer.Saw("Finished creation of Font 'Sans' via XML file. [FreeType]"));
    EXPECT_GT(font->GetLineSpacing(), font->GetBaseline());
    EXPECT_TRUE(page->IsImageDefined(S("W")));
    const SGlyphDat* w = font->GetGlyphData(U'W');
    ASSERT_NE(w, nullptr);
    EXPECT_GT(w->m_nAdvance, 0);
    // This code point lies outside the font's range and was not preloaded. The lookup returns null
    // and renders nothing by itself, so callers have to check the pointer.
    EXPECT_EQ(font->GetGlyphData(0x4E2D), nullptr);

    // Measuring: an unknown code point is skipped, not replaced.
    const float ab = font->GetTextExtent(S("AB"));
    EXPECT_EQ(font->GetTextExtent(S("A\u4E2DB")), ab);
    float offset = 0;
    EXPECT_EQ(font->GetCharAtPixel(S("AB"), 0, 0.0f, 1.0f, &offset), 0u);
    // At pixel 0 the out value is this large negative number, not a distance within a glyph. It is
    // exactly representable as a float, so comparing for equality is sound.
    EXPECT_EQ(offset, -999999.875f);
    // A pixel beyond the end of the text yields the text length, 2, which is one past the last
    // valid index.
    EXPECT_EQ(font->GetCharAtPixel(S("AB"), 0, 1000.0f, 1.0f, &offset), 2u);
    // Pixel 1 falls inside "A", so the index is 0 and the offset is an ordinary negative distance.
    EXPECT_EQ(font->GetCharAtPixel(S("AB"), 0, 1.0f, 1.0f, &offset), 0u);
    EXPECT_LT(offset, 0.0f);

    // Text in the TrueType font reaches the screen in its colour.
    MakeLook("label", 10, 10, 200, 40, [&](CRenderCache& c) {
        c.CacheText(S("Orvo GUI"), font, LeftAligned, CRect(0, 0, 200, 40), 0,
                    CColorRect(CColor(0xFF00FF00u)), nullptr, false, -1);
    });
    Frame();
    Save("gui_font_truetype.png");
    // The region is as wide as the measured text plus two pixels of slack. Comparing its count
    // with that of the whole screen below shows that drawing stays within what GetTextExtent
    // measured.
    const std::size_t lit = Lit(10, 10, 10 + int(font->GetTextExtent(S("Orvo GUI"))) + 2, 30);
    EXPECT_GT(lit, 60u);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), lit);
    bool green = false;
    // Partly covered edge pixels come out as darker greens, so the search asks for just one fully
    // covered pixel in the exact text colour.
    for (unsigned y = 10; y < 30; ++y)
        for (unsigned x = 10; x < 80; ++x) green = green || Pixel(x, y) == 0xFF00FF00u;
    EXPECT_TRUE(green);
}

TEST_F(FontTest, LinesAlignmentAndWrappedLineCounts) {
    CFont* font = ImageFont();
    EXPECT_FALSE(font->IsDynamic());
    EXPECT_EQ(font->GetGlyphData(U'A')->m_nAdvance, 4);  // width + offset when none is given
    EXPECT_EQ(font->GetGlyphData(U'B')->m_nAdvance, 8);
    EXPECT_EQ(font->GetLineSpacing(), 6.0f);
    EXPECT_EQ(font->GetBaseline(), 6.0f);
    // The advances add up, not the boxes: 4 + 8 = 12, though the drawn pixels end at 10.
    EXPECT_EQ(font->GetTextExtent(S("AB")), 12.0f);

    struct Case {
        const char* text;
        std::uint32_t format;
        unsigned lines;
    };
    const CRect area(0, 0, 20, 40);
    // Empty text still counts as one line, and a trailing newline opens another, so "A\n" gives 2.
    // The word-wrapped case returns 1 for "A\nB": its 12 pixels fit the 20-pixel area and the
    // newline adds no line.
    for (const Case& c :
         {Case{"", LeftAligned, 1}, Case{"A\n", LeftAligned, 2}, Case{"A\nB\nA", RightAligned, 3},
          Case{"A\nB", Justified, 2}, Case{"A\nB", WordWrapLeftAligned, 1}}) {
        // Drops the quads of the previous case so that they do not pile up in the renderer.
        renderer->ClearQuads();
        EXPECT_EQ(font->DrawText(S(c.text), area, 0.5f, area, c.format, CColorRect()), c.lines) << c.text;
    }
    // A format value of 8 is not one DrawText knows; it throws instead of falling back to some
    // default alignment.
    EXPECT_THROW(font->DrawText(S("A"), area, 0.5f, area, 8, CColorRect()), CInvalidRequestException);

    EXPECT_EQ(font->GetFormattedLineCount(S(""), area, LeftAligned), 1u);
    EXPECT_EQ(font->GetFormattedLineCount(S("A\nB"), area, CentreAligned), 2u);
    // Wrapped counting differs from the unwrapped formats here: empty text has 0 lines, not 1.
    // Code that turns the count into a height has to allow for zero.
    EXPECT_EQ(font->GetFormattedLineCount(S(""), area, WordWrapLeftAligned), 0u);
    // 12 + 4 + 4 = 20 fits exactly (the break is strictly wider); one more word breaks.
    EXPECT_EQ(font->GetFormattedLineCount(S("AB A A"), CRect(0, 0, 20, 10), WordWrapLeftAligned), 1u);
    // The spaces add no width because the font maps no glyph for them. With one more "A" the sum
    // is 12 + 4 + 4 + 4 = 24, over the 20 available, so a second line starts.
    EXPECT_EQ(font->GetFormattedLineCount(S("AB A A A"), CRect(0, 0, 20, 10), WordWrapLeftAligned), 2u);
    // Eight "B" advance 64 pixels, far over 20, but a single word has no place to break and stays
    // on one line.
    EXPECT_EQ(font->GetFormattedLineCount(S("BBBBBBBB"), CRect(0, 0, 20, 10), WordWrapLeftAligned), 1u);

    // Right and centre alignment place the line on whole pixels of the area.
    MakeLook("right", 0, 0, 40, 10, [&](CRenderCache& c) {
        c.CacheText(S("AB"), font, RightAligned, CRect(0, 0, 40, 10), 0, CColorRect(CColor(0xFFFFFFFFu)),
                    nullptr, false, -1);
    });
    MakeLook("centre", 0, 20, 40, 10, [&](CRenderCache& c) {
        c.CacheText(S("AB"), font, CentreAligned, CRect(0, 0, 40, 10), 0, CColorRect(CColor(0xFFFFFFFFu)),
                    nullptr, false, -1);
    });
    Frame();
    Save("gui_font_image.png");
    // The text is 12 wide, so it starts at 40 - 12 = 28: "A" covers 28 to 32, "B" 32 to 38, and
    // the last two columns stay blank because of B's wider advance.
    EXPECT_EQ(Lit(28, 0, 40, 10), 4u * 6 + 6u * 6);
    EXPECT_EQ(Lit(0, 0, 28, 10), 0u);
    // Centred, the line starts at (40 - 12) / 2 = 14 and its advance ends at 26. The window lies
    // 20 pixels down, hence the rows 20 to 30.
    EXPECT_EQ(Lit(14, 20, 26, 30), 4u * 6 + 6u * 6);
}

TEST_F(FontTest, SettingsRefuseWhatMakesNoSense) {
    CFont* font = ImageFont();
    // The setters answer a bad value with false instead of throwing, so a caller that ignores the
    // result will not notice the refusal.
    EXPECT_FALSE(font->SetLinePad(-1));
    EXPECT_TRUE(font->SetLinePad(2));
    EXPECT_FALSE(font->SetTopPad(-0.5f));
    // Both ends are inclusive, so 256 to 256 is a valid range of one code point. A range starting
    // at 255 is refused, and so is one whose last code point comes before its first.
    EXPECT_TRUE(font->SetUserCodepointRange(256, 256));
    EXPECT_FALSE(font->SetUserCodepointRange(255, 300));
    EXPECT_FALSE(font->SetUserCodepointRange(300, 299));
    EXPECT_TRUE(font->IsUserCodepoint(256));
    // The override puts a horizontal scale of zero into effect. Drawing with it must still finish
    // and report its one line.
    font->SetGlyphScale(0, 1);
    font->SetGlyphScaleOverride(true);
    EXPECT_EQ(
        font->DrawText(S("A"), CRect(0, 0, 10, 10), 0.5f, CRect(0, 0, 10, 10), LeftAligned, CColorRect()),
        1u);
}

TEST_F(FontTest, GlyphsOutsideTheGlyphSetAreRenderedOnDemandIntoExtensionPages) {
    CFont* font = Load("sans.font", kSans);
    EXPECT_FALSE(font->PreloadCodepoint(U'A'));    // printable ASCII
    EXPECT_FALSE(font->PreloadCodepoint(0xE000));  // user code point
    // True means that a new glyph was rendered by this call. False covers glyphs that exist
    // already as well as refused code points, so it is not by itself an error.
    EXPECT_TRUE(font->PreloadCodepoint(0xE9));     // é
    EXPECT_FALSE(font->PreloadCodepoint(0xE9));    // has its glyph now
    CFontEx& ex = font->GetFontEx();
    ASSERT_EQ(ex.GetPages().size(), 1u);
    // Extension pages are named after the font plus a page number that starts at 1, while the
    // images inside a page are named by numbers starting at "0".
    EXPECT_EQ(ex.GetPages()[0]->GetName(), S("Sans1_auto_glyph_images"));
    EXPECT_TRUE(ex.GetPages()[0]->IsImageDefined(S("0")));
    ASSERT_NE(font->GetGlyphData(0xE9), nullptr);

    // A small page fills up and the next glyph opens page 2, whose first image is "0".
    ex.SetDefaultPageSize(32);
    // Only two glyphs are in the document's range, so nearly everything the loop below asks for
    // has to go to extension pages.
    CFont* small = Load("small.font", R"(<Font Name="Small" Filename="DejaVuSans.ttf" Type="Dynamic" Size="6"
        FirstCodepoint="32" LastCodepoint="33"/>)");
    // The size matters when a page is opened, so it has to be set before the first preload.
    small->GetFontEx().SetDefaultPageSize(32);
    utf32 cp = 0x100;
    // Each new glyph takes room on the 32 x 32 page until a second page opens. The assertion ends
    // the test at the first refusal, so the loop cannot run on without progress.
    while (small->GetFontEx().GetPages().size() < 2)
        ASSERT_TRUE(small->PreloadCodepoint(cp++)) << std::hex << cp;
    EXPECT_EQ(small->GetFontEx().GetPages()[1]->GetName(), S("Small2_auto_glyph_images"));
    EXPECT_TRUE(small->GetFontEx().GetPages()[1]->IsImageDefined(S("0")));

    // A page smaller than one cell is refused instead of opening page after page.
    CapturePrinter printer;
    // Despite its name this is the extension data of the "Sans" font, the same object as "ex"
    // above, not that of "Small".
    CFontEx& smallEx = font->GetFontEx();
    // The count before shrinking, 1 here, tells the loop below when the open page has been used
    // up. It also bounds the last check: at most one page may be added, however many glyphs are
    // refused.
    const std::size_t pages = smallEx.GetPages().size();
    smallEx.SetDefaultPageSize(8);
    font->GetFontEx().SetDefaultPageSize(8);
    // Close the open page first: a full page hands over to the default size.
    while (font->GetFontEx().GetPages().size() == pages && font->PreloadCodepoint(cp)) ++cp;
    EXPECT_FALSE(font->PreloadCodepoint(0x4E2D));
    EXPECT_TRUE(printer.Saw("too small"));
    EXPECT_LE(font->GetFontEx().GetPages().size(), pages + 1);

    // Text of on-demand glyphs draws like any other.
    MakeLook("label", 0, 0, 100, 20, [&](CRenderCache& c) {
        // The glyph of this letter was rendered by the preload at the start of the test, so the
        // text finds it on the first extension page.
        c.CacheText(S("\u00E9"), font, LeftAligned, CRect(0, 0, 100, 20), 0, CColorRect(CColor(0xFFFFFFFFu)),
                    nullptr, false, -1);
    });
    Frame();
    EXPECT_GT(Lit(0, 0, 20, 20), 5u);
}

// A letter of another script, which DejaVu Sans lacks, comes from the first fallback font that
// has it, at the asking font's size: its own glyph (as wide as the font is high, for a Chinese
// character), not the face's box.
TEST_F(FontTest, ALetterTheFaceLacksComesFromAFallbackFont) {
    const char* const kChinese = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (!std::filesystem::exists(kChinese)) GTEST_SKIP() << "WQY MicroHei is not installed";
    CFontManager& fonts = CFontManager::GetSingleton();
    // A printf pattern taking the name and the size. Each load needs its own name, since the
    // manager throws on a name it already holds.
    const char* const kFace = R"(<Font Name="%s" Filename="DejaVuSans.ttf" Type="Dynamic" Size="%d"
        FirstCodepoint="32" LastCodepoint="127"/>)";
    auto load = [&](const char* name, int size) {
        char xml[256];
        std::snprintf(xml, sizeof xml, kFace, name, size);
        return Load((std::string(name) + ".font").c_str(), xml);
    };
    const utf32 kMiddle = 0x4E2D;  // 中
    // Loaded and asked for the character before any fallback is registered, so it records the
    // advance of the face's own missing-glyph box for the comparison below.
    CFont* alone = load("Alone", 9);
    ASSERT_TRUE(alone->PreloadCodepoint(kMiddle));
    const std::int32_t box = alone->GetGlyphData(kMiddle)->m_nAdvance;

    EXPECT_FALSE(fonts.AddFallbackFont(S((m_dir / "no-such.ttf").c_str())));
    // A missing file and a file that is no font are both refused with false. Neither counts as
    // registered, nor does the repeated path, so the count below is 1.
    EXPECT_FALSE(fonts.AddFallbackFont(S(Write("not-a-font.ttf", "text").c_str())));
    EXPECT_TRUE(fonts.AddFallbackFont(S(kChinese)));
    EXPECT_FALSE(fonts.AddFallbackFont(S(kChinese))) << "once is enough";
    EXPECT_EQ(fonts.GetFallbackFontCount(), 1u);
    for (const int size : {9, 18}) {
        SCOPED_TRACE(size);
        CFont* font = load(size == 9 ? "Nine" : "Eighteen", size);
        ASSERT_TRUE(font->PreloadCodepoint(kMiddle));
        const std::int32_t advance = font->GetGlyphData(kMiddle)->m_nAdvance;
        // Size 9 gives 9 x 96 / 72 = 12 pixels and size 18 gives 24, with tolerances of 1.8 and
        // 3.6. A fallback glyph rendered at one fixed size would fail one of the two rounds.
        const float em = float(size) * 96.0f / 72.0f;  // the renderer's 96 dots an inch
        EXPECT_NEAR(float(advance), em, 0.15f * em);
        // The box and the letters of "Alone" were measured at size 9, so comparing them makes
        // sense in that round only.
        if (size == 9) {
            EXPECT_NE(advance, box);
        }
        // The font's own letters stay its own.
        if (size == 9) {
            EXPECT_EQ(font->GetGlyphData(U'A')->m_nAdvance, alone->GetGlyphData(U'A')->m_nAdvance);
        }
    }
}

TEST_F(FontTest, CompressedPagesHoldCoverageAsFourBitAlpha) {
    // An 8 x 8 page holds four blocks of 4 x 4 pixels. Each takes 16 bytes, of which the first 8
    // are alpha at four bits a pixel, so 64 bytes hold the whole page.
    std::vector<std::uint8_t> page(8 * 8, 0);
    CFont::InitCompressedBuffer(page.data(), page.size());
    // Byte 8 of a block begins its colour data and byte 12 its colour indices. Setting up the
    // buffer fills the colours, so later writes need to touch only the alpha half.
    EXPECT_EQ(page[8], 0xFF);
    EXPECT_EQ(page[12], 0x00);
    CFont::SetCompressedPixel(page.data(), 8, 1, 0, 255);  // block 0, row 0, pixel 1
    CFont::SetCompressedPixel(page.data(), 8, 5, 4, 16);   // block 3: 16 x 0.0588 truncates to 0
    CFont::SetCompressedPixel(page.data(), 8, 6, 5, 128);  // block 3, row 1, pixel 2
    // Row 0 is a 16-bit little-endian value with pixel 0 in the lowest four bits. Pixel 1
    // therefore sits in bits 4 to 7, and full coverage of 255 becomes 15, giving 0xF0.
    EXPECT_EQ(page[0] | page[1] << 8, 0xF0);
    EXPECT_EQ(page[48] | page[49] << 8, 0);
    // Pixel (6, 5) is in block 3, which starts at byte 48. Its row 1 adds 2, giving byte 50, and
    // its pixel 2 shifts by 8 bits. Coverage 128 x 0.0588 is about 7.5 and truncates to 7.
    EXPECT_EQ(page[50] | page[51] << 8, 7 << 8);
    // The buffer must consist of whole 16-byte blocks; 15 bytes trip the assertion.
    EXPECT_THROW(CFont::InitCompressedBuffer(page.data(), 15), CAssertException);

    CFont* font = Load("packed.font", R"(<Font Name="Packed" Filename="DejaVuSans.ttf" Type="Dynamic" Size="8"
        CompressedTex="true" LastCodepoint="40"/>)");
    // Code point 0xC5 lies beyond LastCodepoint 40, so this opens an extension page, whose texture
    // is the one examined below.
    EXPECT_TRUE(font->PreloadCodepoint(0xC5));
    // The static_cast checks nothing: it relies on the engine renderer of this fixture creating
    // COrvoGLTexture objects.
    auto* texture = static_cast<COrvoGLTexture*>(font->GetFontEx().GetPages()[0]->GetTexture());
    EXPECT_TRUE(texture->IsCompressed());
}

TEST_F(FontTest, GB2312PreloadFillsPagesOfTheRequestedSize) {
    CFont* font = Load("sans.font", kSans);
    // A font without extension pages has no capacity to report, so the answer is 0.
    EXPECT_EQ(font->GetFontEx().GetGlyphCapacity(48), 0u);
    // DejaVu has no Chinese glyphs: every character takes the face's missing-glyph box, which
    // still exercises the paging.
    EXPECT_TRUE(font->LoadBasicFontLevel1(E_TS_1024));
    EXPECT_TRUE(font->IsLevel1Loaded());
    // GB2312 has 3755 characters in its first level. Characters that share the missing-glyph box
    // are still counted one by one.
    EXPECT_EQ(font->GetFontEx().GetGlyphCount(), 3755u);
    // The requested 1024 applies to the pages of this preload only. The default for pages opened
    // later stays at 256.
    EXPECT_EQ(font->GetFontEx().GetDefaultPageSize(), 256u);
    for (CImageSet* page : font->GetFontEx().GetPages()) EXPECT_EQ(page->GetTexture()->GetWidth(), 1024);
    EXPECT_FALSE(font->PreloadCodepoint(0x4E2D));  // already there
}

TEST_F(FontTest, PictureGlyphsAnimateWhileTheirFontIsLinked) {
    // The left half is red and the right half blue, so one pixel's colour tells which frame is
    // showing.
    DeclareTexture("faces.tex", 16, 16,
                   [](unsigned x, unsigned) { return x < 8 ? 0xFFFF0000u : 0xFF0000FFu; });
    // The image set has to exist before the font is loaded, because the font's mappings refer to
    // it by name.
    CImageSetManager::GetSingleton().CreateImageSet(
        S(Write("faces.xml", R"(<ImageSet Name="Faces" Imagefile="faces.tex">
        <Image Name="Red" Width="8" Height="8" YOffset="-8"/><Image Name="Blue" XPos="8" Width="8" Height="8" YOffset="-8"/>
        </ImageSet>)")
              .c_str()),
        S(""));
    CapturePrinter printer;
    CFont* font =
        Load("smile.font",
             R"(<Font Name="Smile" Filename="DejaVuSans.ttf" Type="Dynamic" Size="8" LastCodepoint="64">
        <Mapping Codepoint="E000" Radix16="true" Image="set:Faces image:Red" ImageExtNum="2" StayTime="40">
          <ImageExt Image="set:Faces image:Red"/><ImageExt Image="set:Faces image:Blue"/></Mapping>
        <Mapping Codepoint="E001" Radix16="true" Image="set:Faces image:Blue" ImageExtNum="1">
          <ImageExt Image="set:Faces image:Blue"/></Mapping></Font>)");
    CFontManager& fonts = CFontManager::GetSingleton();
    EXPECT_TRUE(fonts.IsFontLinked(S("Smile")));
    // The font has two animated mappings, yet linking must be reported once for the font, not once
    // for each mapping.
    EXPECT_EQ(std::count_if(printer.lines.begin(), printer.lines.end(),
                            [](const std::string& l) {
                                return l.find("Finish to link font 'Smile'") != std::string::npos;
                            }),
              1);
    // Kept to watch the animation through the updates below. The glyph belongs to the font, so the
    // pointer must not be used after DestroyFont.
    const SGlyphDat* glyph = font->GetGlyphData(0xE000);
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(glyph->m_pAnimation, nullptr);

    // Picture glyphs keep their own colours whatever the text colour.
    MakeLook("smile", 0, 0, 40, 20, [&](CRenderCache& c) {
        c.CacheText(S("\uE000"), font, LeftAligned, CRect(0, 0, 40, 20), 0, CColorRect(CColor(0xFF00FF00u)),
                    nullptr, false, -1);
    });
    Frame();
    EXPECT_EQ(Lit(0, 0, 40, 20), 64u);
    // Returns the first pixel that is not black, row by row. If nothing was drawn it returns
    // black, which fails the comparisons instead of passing unnoticed.
    auto colourOfFace = [&]() {
        for (unsigned y = 0; y < 20; ++y)
            for (unsigned x = 0; x < 40; ++x)
                if (Pixel(x, y) != kBlack) return Pixel(x, y);
        return kBlack;
    };
    EXPECT_EQ(colourOfFace(), 0xFFFF0000u);
    // The first picture stays for 40, so 39 leaves the font unchanged, 40 moves on to frame 1 and
    // 80 returns to frame 0 of the two.
    fonts.Update(39);
    EXPECT_FALSE(font->IsChanged());
    fonts.Update(40);
    EXPECT_TRUE(font->IsChanged());
    EXPECT_EQ(glyph->m_pAnimation->m_nCurrentFrame, 1u);
    // The test does not ask the window to redraw. Blue can appear only if the font's change
    // reaches the text the window has cached.
    system->Render();
    scene->Update(0.0f, false, true);
    rs->RenderAllWindows();
    EXPECT_EQ(colourOfFace(), 0xFF0000FFu);
    fonts.Update(80);
    EXPECT_EQ(glyph->m_pAnimation->m_nCurrentFrame, 0u);  // wraps

    // A mapping outside the user range is refused; the font is not registered.
    EXPECT_THROW(
        Load("bad.font", R"(<Font Name="Bad" Filename="DejaVuSans.ttf" Type="Dynamic" LastCodepoint="40">
        <Mapping Codepoint="65" Image="set:Faces image:Red"/></Font>)"),
        CGenericException);
    EXPECT_FALSE(fonts.IsFontPresent(S("Bad")));
    printer.lines.clear();
    fonts.DestroyFont(S("Smile"));
    // Stops the test if the count is wrong, since the next two lines index the list. They also fix
    // the order: the font is unlinked first and destroyed after.
    ASSERT_EQ(printer.lines.size(), 2u);
    EXPECT_NE(printer.lines[0].find("has been unlinked"), std::string::npos);
    EXPECT_NE(printer.lines[1].find("Font 'Smile' has been destroyed."), std::string::npos);
}

TEST_F(FontTest, TheManagerKeepsNamesUniqueAndNoWindowKeepsADestroyedFont) {
    CFontManager& fonts = CFontManager::GetSingleton();
    // Load order matters here: "Sans" comes first and becomes the default, which "Pixel" has to
    // fall back to later.
    CFont* sans = Load("sans.font", kSans);
    CFont* pixel = ImageFont();
    EXPECT_EQ(system->GetDefaultFontQuiet(), sans);
    EXPECT_THROW(Load("again.font", kSans), CAlreadyExistsException);
    EXPECT_EQ(fonts.GetFont(S("Sans")), sans);
    // The refused duplicate must leave the registered font as it was, with its 96 glyphs.
    EXPECT_EQ(sans->GetGlyphCount(), 96u);
    try {
        fonts.GetFont(S("None"));
        FAIL();
    } catch (const CUnknownObjectException& e) {
        EXPECT_STREQ(e.what(),
                     "CFontManager::GetFont - A Font object with the specified name 'None' does not exist "
                     "within the system");
    }
    // The look is set in a second step because it needs the window's own pointer, which exists
    // only once MakeLook has returned.
    LookWindow* label = MakeLook("label", 0, 0, 100, 20, nullptr);
    // Asks the window for its font at each drawing. A captured CFont pointer would dangle after
    // DestroyFont, and the result can be null when no default is left.
    label->look = [label](CRenderCache& c) {
        if (CFont* f = label->GetFont())
            c.CacheText(S("AB"), f, LeftAligned, CRect(0, 0, 100, 20), 0, CColorRect(CColor(0xFFFFFFFFu)),
                        nullptr, false, -1);
    };
    label->SetFont(pixel);
    Frame();
    EXPECT_EQ(Lit(0, 0, 100, 20), 4u * 6 + 6u * 6);
    fonts.DestroyFont(S("Pixel"));
    // With false, GetFont reports only the window's own font, which is now gone. Without an
    // argument it falls back to the system default.
    EXPECT_EQ(label->GetFont(false), nullptr);
    EXPECT_EQ(label->GetFont(), sans);
    system->Render();  // the cached text of the destroyed font is rebuilt, never replayed
    scene->Update(0.0f, false, true);
    rs->RenderAllWindows();
    EXPECT_GT(Lit(0, 0, 100, 20), 0u);
    // Exactly 60 lit pixels would mean that the old "AB" boxes were still being drawn.
    EXPECT_NE(Lit(0, 0, 100, 20), 4u * 6 + 6u * 6);
    fonts.DestroyFont(S("Sans"));  // the default font: no font is left to take over
    EXPECT_EQ(system->GetDefaultFontQuiet(), nullptr);
    // Created after the first destruction, so it sees only the second one. Destroying an unknown
    // name neither throws nor prints.
    CapturePrinter printer;
    fonts.DestroyFont(S("Sans"));
    EXPECT_TRUE(printer.lines.empty());
    EXPECT_THROW(Load("wrong.font", R"(<Font Name="W" Type="Bitmap"/>)"), CFileIOException);
    EXPECT_THROW(Load("nofile.font", R"(<Font Name="N" Type="Dynamic" Filename="nothing.ttf"/>)"),
                 CGenericException);
    // A load that fails on its font file must not leave its page image set behind.
    EXPECT_FALSE(CImageSetManager::GetSingleton().IsImageSetPresent(S("N_auto_glyph_images")));
}

TEST_F(FontTest, DocumentsReportWhatTheReaderDoesNotKnow) {
    ImageFont();  // writes the image set document "glyphs.xml" the cases below name
    const std::string glyphs = m_dir / "glyphs.xml";
    CFontManager& fonts = CFontManager::GetSingleton();
    // The cases below reuse the name "Pixel", so this font has to go first; only its glyphs.xml is
    // needed.
    fonts.DestroyFont(S("Pixel"));
    struct Case {
        const char* body;    // after the static font's start tag
        const char* thrown;  // empty: loads
        const char* printed;
    } cases[] = {
        {"<Glyph/><GlyphRange/><GlyphSet/></Font>", "", ""},
        {"<Kerning/></Font>", "",
         "CXmlFontHandler::StartElement - Unexpected data was found while parsing the Font file: 'Kerning' "
         "is "
         "unknown."},
        {"<Mapping Codepoint=\"65\" Image=\"A\"><Mapping Codepoint=\"66\" Image=\"B\"/></Mapping></Font>",
         "CAssertException", ""},
    };
    for (const Case& c : cases) {
        // A fresh printer for each case keeps a message of one document from satisfying the check
        // of the next.
        CapturePrinter printer;
        const std::string xml = "<Font Name=\"Pixel\" Type=\"Static\" Filename=\"" + glyphs + "\">" + c.body;
        try {
            Load("case.font", xml);
            EXPECT_STREQ(c.thrown, "") << c.body;
        } catch (const CException& e) {
            EXPECT_NE(std::string(e.what()).find(c.thrown), std::string::npos) << c.body << ": " << e.what();
            // Searching for an empty string succeeds at position 0, so the check above would
            // accept any exception in a case that should load. This one catches that.
            EXPECT_STRNE(c.thrown, "") << e.what();
        }
        // Cases that expect no message are searched for "Unexpected data" instead, and the result
        // must then be false.
        const bool reported = printer.Saw(*c.printed != '\0' ? c.printed : "Unexpected data");
        EXPECT_EQ(reported, *c.printed != '\0') << c.body;
        // A leftover font would make the next case fail on the duplicate name rather than on its
        // own document.
        if (fonts.IsFontPresent(S("Pixel"))) fonts.DestroyFont(S("Pixel"));
    }
    try {
        Load("odd.font", R"(<Font Name="Odd" Type="Bitmap"/>)");
        ADD_FAILURE() << "an unknown type loaded";
    } catch (const CFileIOException& e) {
        EXPECT_EQ(
            std::string(StringToUTF8(e.GetMessage())),
            "CXmlFontHandler::StartElement - The unknown Font:Type attribute value 'Bitmap' was encountered "
            "while processing the Font file.");
    }
    // "AutoScaled" changes nothing, but is still read as a boolean.
    EXPECT_THROW(Load("scaled.font", "<Font Name=\"Pixel\" Type=\"Static\" AutoScaled=\"maybe\" Filename=\"" +
                                         glyphs + "\"/>"),
                 CException);
    EXPECT_FALSE(fonts.IsFontPresent(S("Pixel")));
}
