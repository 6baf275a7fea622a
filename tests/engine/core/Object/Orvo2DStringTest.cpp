// 2D strings: the layout rules judged on the quads a string builds over an image font whose
// glyph shapes are known, and whole strings in Latin and Chinese drawn through the headless back
// end with TrueType fonts from the font folder, judged by where their ink lands.

#include <gtest/gtest.h>

#include "Font/OrvoImageFont.h"
#include "Font/OrvoTrueTypeFont.h"
#include "Mesh/OrvoSubmesh.h"
#include "support/TwoDFixture.h"

namespace twodtest {
namespace {

// Each cell of the image fonts' textures is one solid colour: the glyph's.
constexpr uint32_t kColorA = 0xFFFF0000u, kColorB = 0xFF00FF00u, kColor1 = 0xFF0000FFu;

// Two small image fonts, "test" and "narrow", are written to a folder and found by name like any
// other font. Text() builds a string with one of them, and Stream() and Quads() read the result
// back from the mesh, so the layout can be judged without drawing.
class TwoDStrings : public TwoDFixture {
protected:
    void SetUp() override {
        TwoDFixture::SetUp();
        // Half-width block "1/*" (16 x 32 cells) and full-width block "AB" (32 x 32), each row of
        // cells from the top of the block's v range (the last rows in memory).
        MakeTexture("half.tex", 256, 256, [](unsigned x, unsigned y) {
            // The last 32 rows hold the cells: the first 16 columns are "1" in its own colour, and
            // the rest is white for "/" and "*".
            return y >= 224 && x < 16 ? kColor1 : (y >= 224 ? kWhite : 0u);
        });
        MakeTexture("full.tex", 256, 256, [](unsigned x, unsigned y) {
            // "A" fills columns 0 to 31 and "B" columns 32 to 63, matching the order of the
            // characters in the font table.
            return y >= 224 && x < 32 ? kColorA : (y >= 224 && x < 64 ? kColorB : 0u);
        });
        MakeTexture("narrow.tex", 256, 256, [](unsigned, unsigned) { return kWhite; });
        m_dir.Write("txf/test.txf", Description("1/*", "AB", 32));
        // No half-width block, and a full width of 24 against a height of 32, which gives the
        // ratio of 0.75 that the monospace test needs.
        m_dir.Write("txf/narrow.txf", Description("", "W", 24));
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_dir / "txf").c_str()), "",
                                                                     false);
    }
    // Writes the font description. The half-width cells are fixed at 16 and the height at 32, and
    // an empty half string leaves that whole block out. The full width also picks the texture: 32
    // takes full.tex, any other value narrow.tex.
    static std::string Description(const std::string& half, const std::string& full, int fullWidth) {
        std::string text = "<TexFont><FontSize><FontFullWidth>" + std::to_string(fullWidth) +
                           "</FontFullWidth><FontHalfWidth>16</FontHalfWidth><FontHeight>32</FontHeight>"
                           "</FontSize>";
        if (!half.empty())
            text += "<HankakuFont><FontTable>" + half +
                    "</FontTable><FontImage><TexWidth>256</TexWidth><TexHeight>256</TexHeight>"
                    "<TexName>half.tex</TexName></FontImage></HankakuFont>";
        const char* texture = fullWidth == 32 ? "full.tex" : "narrow.tex";
        text += "<ZenkakuFont><FontTable>" + full +
                "</FontTable><FontImage><TexWidth>256</TexWidth><TexHeight>256</TexHeight><TexName>" +
                texture + "</TexName></FontImage></ZenkakuFont>";
        return text + "</TexFont>";
    }
    // A string under the view, built once.
    Orvo2DString* Text(const char* text, const char* font = "test") {
        Orvo2DString* string = new Orvo2DString(OrvoString("text"));
        string->Font(OrvoString(font));
        *string = text;
        *view << string;
        // The font has to be loaded before the update. With a font not yet loaded, an update only
        // asks for it and builds nothing, and the tests would find no quads.
        LoadFont(font);
        string->Update(0.0f, false, true);
        return string;
    }
    // Gives null for a font the manager does not return. The pointer handed back holds no
    // reference, so it lasts only as long as something else keeps the font.
    static OrvoFont* LoadFont(const char* name) {
        OrvoFontPtr font(OrvoFontManager::GetSingleton().Get(OrvoString(name), OrvoString()));
        if (font.IsNull()) return nullptr;
        font->Load(0xFFFFFFFFu);
        return font.Get();
    }
    // An empty vector stands for a string without streams, as after an empty text or with a
    // missing font. T has to match the stream: OrvoVec3 for 0, uint32_t for 1.
    template <class T>
    static std::vector<T> Stream(Orvo2DString& string, unsigned int stream) {
        std::vector<T> out;
        OrvoVertexBufferBinding* binding = string.GetMesh()->GetVertexBufferBinding();
        if (binding == nullptr || !binding->IsBufferBound(stream)) return out;
        OrvoVertexBuffer* buffer = binding->GetBuffer(stream).Get();
        out.resize(buffer->GetSizeInBytes() / sizeof(T));
        buffer->Read(0, buffer->GetSizeInBytes(), out.data());
        return out;
    }
    // The x spans (left, right) and the y spans (top, bottom) of the string's quads.
    struct Quad {
        float left, right, top, bottom;
    };
    static std::vector<Quad> Quads(Orvo2DString& string) {
        const std::vector<OrvoVec3> p = Stream<OrvoVec3>(string, 0);
        std::vector<Quad> quads;
        // Four vertices make a quad: top-left, top-right, bottom-left and so on, so left and top
        // come from the first, right from the second and bottom from the third. The test adds 3
        // instead of subtracting it, since the size is unsigned and would wrap for an empty
        // stream.
        for (size_t i = 0; i + 3 < p.size(); i += 4)
            quads.push_back({p[i].x, p[i + 1].x, p[i].y, p[i + 2].y});
        return quads;
    }
};

TEST_F(TwoDStrings, StyleDefaultsAndSizes) {
    Orvo2DString string;
    EXPECT_EQ(string.GetFontName(), "simhei");
    // The type of a string with nothing built; the submeshes made from a text are triangle lists.
    EXPECT_EQ(string.GetPrimitiveType(), ORVOPT_POINTLIST);
    struct Case {
        float size, height, half;
        float wantSize, wantHeight, wantHalf;
    };
    // A negative value asks for the default: 32 for the size and half of the size for the half
    // size, so 24 gives 12. Zero is not negative and is taken as it stands, as the line height in
    // the last case shows.
    const Case cases[] = {
        {-1, -1, -1, 32, 32, 16}, {24, 30, -1, 24, 30, 12}, {-5, -1, -1, 32, 32, 16}, {20, 0, 7, 20, 0, 7}};
    for (const Case& c : cases) {
        string.Size(c.size, c.height, c.half);
        EXPECT_FLOAT_EQ(string.GetSize(), c.wantSize) << c.size;
        EXPECT_FLOAT_EQ(string.GetLineHeight(), c.wantHeight) << c.size;
        EXPECT_FLOAT_EQ(string.GetHalfSize(), c.wantHalf) << c.size;
    }
    // Copies take the style and not the text.
    string.Spacing(3).Leading(2).Monospace(true);
    string = "words";
    Orvo2DString copy(string);
    // Spacing and monospace arrive in the copy although the text does not.
    EXPECT_FLOAT_EQ(copy.GetSpacing(), 3.0f);
    EXPECT_TRUE(copy.IsMonospace());
    EXPECT_EQ(copy.GetText(), "");
}

// Each case lists the quads as left, right, top, bottom, with y pointing up, so that lower lines
// have more negative values. The glyphs are 32 high, full-width ones 32 wide and half-width ones
// 16.
TEST_F(TwoDStrings, GlyphsAreLaidOutByAdvanceSpacingLinesAndCells) {
    struct Case {
        const char* text;
        float spacing, leading;
        bool fullSize, monospace;
        std::vector<Quad> quads;
        float width, height;
    };
    // Spacing goes between glyphs and not after the last: with 2, "B" starts at 34 and the width
    // is 66. Leading adds to the line step: with 4, the second line starts at -36 and the height
    // is 32 + 4 + 32 = 68. Full-size mode widens "1" to 32. A tab moves the pen by 64 and a space
    // by 16, and neither makes a quad.
    const Case cases[] = {
        {"AB", 0, 0, false, false, {{0, 32, 0, -32}, {32, 64, 0, -32}}, 64, 32},
        {"AB", 2, 0, false, false, {{0, 32, 0, -32}, {34, 66, 0, -32}}, 66, 32},
        {"A\nB", 0, 4, false, false, {{0, 32, 0, -32}, {0, 32, -36, -68}}, 32, 68},
        {"1A", 0, 0, false, false, {{0, 16, 0, -32}, {16, 48, 0, -32}}, 48, 32},
        {"1A", 0, 0, true, false, {{0, 32, 0, -32}, {32, 64, 0, -32}}, 64, 32},
        {"\tA", 0, 0, false, false, {{64, 96, 0, -32}}, 96, 32},
        {"A A", 0, 0, false, false, {{0, 32, 0, -32}, {48, 80, 0, -32}}, 80, 32},
        {"1", 0, 0, false, true, {{0, 16, 0, -32}}, 16, 32},
        // A character the font lacks draws nothing and keeps the pen.
        {"AzB", 0, 0, false, false, {{0, 32, 0, -32}, {32, 64, 0, -32}}, 64, 32},
        // A slash without an asterisk, and "/*" never closed, are glyphs.
        {"/A", 0, 0, false, false, {{0, 16, 0, -32}, {16, 48, 0, -32}}, 48, 32},
        {"/*A", 0, 0, false, false, {{0, 16, 0, -32}, {16, 32, 0, -32}, {32, 64, 0, -32}}, 64, 32},
        {"/*-c255*/A", 0, 0, false, false, {{0, 32, 0, -32}}, 32, 32},
    };
    for (const Case& c : cases) {
        Orvo2DString* string = Text(c.text);
        string->Spacing(c.spacing).Leading(c.leading).FullSizeMode(c.fullSize).Monospace(c.monospace);
        // Text() has built the string in the default style already; the style of the case takes
        // effect with this second update.
        string->Update(0.0f, false, true);
        ASSERT_TRUE(string->IsBuilt()) << c.text;
        const std::vector<Quad> quads = Quads(*string);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(quads.size(), c.quads.size()) << c.text;
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_FLOAT_EQ(quads[i].left, c.quads[i].left) << c.text << " glyph " << i;
            EXPECT_FLOAT_EQ(quads[i].right, c.quads[i].right) << c.text << " glyph " << i;
            EXPECT_FLOAT_EQ(quads[i].top, c.quads[i].top) << c.text << " glyph " << i;
            EXPECT_FLOAT_EQ(quads[i].bottom, c.quads[i].bottom) << c.text << " glyph " << i;
        }
        EXPECT_FLOAT_EQ(string->GetWidth(), c.width) << c.text;
        EXPECT_FLOAT_EQ(string->GetHeight(), c.height) << c.text;
        delete string;
    }

    // Monospace centres a full-width glyph of ratio 0.75 in its cell and advances by the cell.
    Orvo2DString* narrow = Text("WW", "narrow");
    // The cell is 32 wide and the glyph 0.75 x 32 = 24, which leaves (32 - 24) / 2 = 4 on each
    // side: 4 to 28, then from 32 + 4 = 36. The width counts whole cells, 2 x 32 = 64.
    narrow->Monospace(true);
    narrow->Update(0.0f, false, true);
    const std::vector<Quad> quads = Quads(*narrow);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].left, 4.0f);
    EXPECT_FLOAT_EQ(quads[0].right, 28.0f);
    EXPECT_FLOAT_EQ(quads[1].left, 36.0f);
    EXPECT_FLOAT_EQ(narrow->GetWidth(), 64.0f);

    // A copy builds its own text into its own mesh; the source keeps its glyphs.
    Orvo2DString* copy = new Orvo2DString(*narrow);
    *view << copy;
    *copy = "W";
    // One update is enough: the copy took over the font, and that is loaded already.
    copy->Update(0.0f, false, true);
    EXPECT_NE(copy->GetMesh().Get(), narrow->GetMesh().Get());
    EXPECT_EQ(Quads(*copy).size(), 1u);
    EXPECT_EQ(Quads(*narrow).size(), 2u);
    *copy = *narrow;
    // Assigning a string takes its text along, unlike copying one in a constructor, which leaves
    // the text empty.
    copy->Update(0.0f, false, true);
    EXPECT_EQ(Quads(*copy).size(), 2u);
    EXPECT_NE(copy->GetMesh().Get(), narrow->GetMesh().Get());
}

TEST_F(TwoDStrings, ColourDirectivesSetTheColourInAbgrOrderUntilTheNext) {
    struct Case {
        const char* text;
        std::vector<uint32_t> colors;  // one per glyph
    };
    // The number has red in its lowest byte, while the stream has red in the third, so red and
    // blue change places: 255 is 0x000000FF and becomes 0x00FF0000, with alpha 0 since the number
    // gives none. The colour lasts across a line break, other words in a directive are passed
    // over, and of two directives in a row the later one counts.
    const Case cases[] = {
        {"/*-c255*/A", {0x00FF0000u}},
        {"/*-c0xff00ff00*/A\nB", {0xFF00FF00u, 0xFF00FF00u}},
        {"A/* ignored -c0xff0000ff\t*/B", {kWhite, 0xFFFF0000u}},
        {"/*-c1*//*-c0xffff0000*/A", {0xFF0000FFu}},
    };
    for (const Case& c : cases) {
        Orvo2DString* string = Text(c.text);
        const std::vector<uint32_t> colors = Stream<uint32_t>(*string, 1);
        // Each glyph has four vertices of one colour, which is why the loop below finds the glyph
        // as i / 4.
        ASSERT_EQ(colors.size(), c.colors.size() * 4) << c.text;
        for (size_t i = 0; i < colors.size(); ++i)
            EXPECT_EQ(colors[i], c.colors[i / 4]) << c.text << " " << i;
        delete string;
    }
    // A directive longer than a directive may be is skipped without effect on the colour.
    std::string longer = "/*-c255" + std::string(400, ' ') + "*/A";
    Orvo2DString* string = Text(longer.c_str());
    // Four colours mean a single glyph, the "A": none of the skipped directive's characters is
    // drawn either.
    EXPECT_EQ(Stream<uint32_t>(*string, 1), std::vector<uint32_t>(4, kWhite));
}

TEST_F(TwoDStrings, GlyphsOfOneTextureBecomeOneSubmeshAndRebuildsFollowChanges) {
    // In reading order the glyphs start at 0, 32, 48 and 80, but the mesh holds them by texture,
    // both "A" first and then both "1". The order of quads in the stream is therefore not the
    // order of the text.
    Orvo2DString* string = Text("A1A1");
    // This reference serves up to the first rebuild; the checks after that ask the string for its
    // mesh again.
    OrvoMesh& mesh = *string->GetMesh();
    ASSERT_EQ(mesh.GetNumSubmeshes(), 2u);
    EXPECT_EQ(mesh.GetSubmesh(0)->GetIndexStart(), 0u);
    // Two glyphs of two triangles each: 2 x 6 = 12 indices over 2 x 4 = 8 vertices.
    EXPECT_EQ(mesh.GetSubmesh(0)->GetIndexCount(), 12u);
    EXPECT_EQ(mesh.GetSubmesh(0)->GetVertexStart(), 0u);
    EXPECT_EQ(mesh.GetSubmesh(0)->GetVertexCount(), 8u);
    EXPECT_EQ(mesh.GetSubmesh(1)->GetIndexStart(), 12u);
    // One shader for each texture, named after it, as with rectangles but under the string's own
    // prefix.
    EXPECT_EQ(mesh.GetSubmesh(0)->GetShader()->GetName(), "Orvo2DString/full.tex");
    EXPECT_EQ(mesh.GetSubmesh(1)->GetShader()->GetName(), "Orvo2DString/half.tex");
    EXPECT_EQ(mesh.GetSubmesh(0)->GetPrimitiveType(), ORVOPT_TRIANGLELIST);
    const std::vector<Quad> quads = Quads(*string);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_FLOAT_EQ(quads[1].left, 48.0f);  // the second A, moved next to the first
    EXPECT_FLOAT_EQ(quads[2].left, 32.0f);

    // The same text again builds nothing; a style change rebuilds.
    *string = "A1A1";
    EXPECT_TRUE(string->IsBuilt());
    // Changing the style drops the build at once, and the width reads 0 until the next update.
    // Code that needs the size has to update first.
    string->Spacing(1);
    EXPECT_FALSE(string->IsBuilt());
    EXPECT_FLOAT_EQ(string->GetWidth(), 0.0f);
    string->Update(0.0f, false, true);
    EXPECT_TRUE(string->IsBuilt());
    // Glyph widths of 32 + 16 + 32 + 16 = 96 and three gaps of 1.
    EXPECT_FLOAT_EQ(string->GetWidth(), 99.0f);

    // An empty text frees the streams.
    string->Clear();
    // The streams and submeshes are checked after an update, which is when the cleared text takes
    // effect.
    string->Update(0.0f, false, true);
    EXPECT_TRUE(string->GetMesh()->GetVertexDeclaration() == nullptr);
    EXPECT_EQ(string->GetMesh()->GetNumSubmeshes(), 0u);
}

TEST_F(TwoDStrings, AFontIsLoadedInTheBackgroundAndAMissingOneDrawsNothing) {
    // Put together by hand, since Text() would load the font itself and hide the wait.
    Orvo2DString* string = new Orvo2DString(OrvoString("text"));
    string->Font(OrvoString("test"));
    *string = "AB";
    *view << string;
    string->Update(0.0f, false, true);
    EXPECT_FALSE(string->IsBuilt());  // asked to load; nothing built yet
    // The load needs some frames and how many is not fixed, so the loop stops as soon as the
    // string is built and gives up after four.
    for (int i = 0; i < 4 && !string->IsBuilt(); ++i) Frame();
    EXPECT_TRUE(string->IsBuilt());
    EXPECT_EQ(Quads(*string).size(), 2u);

    m_reports.Clear();
    // Text() ignores the null that a missing font gives, so the string simply stays unbuilt, also
    // after a further frame.
    Orvo2DString* missing = Text("AB", "nosuchfont");
    Frame();
    EXPECT_FALSE(missing->IsBuilt());
    EXPECT_TRUE(missing->GetMesh()->GetVertexDeclaration() == nullptr);
}

TEST_F(TwoDStrings, ImageFontGlyphsLandInTheirCells) {
    Orvo2DString* string = Text("AB1");
    // y points up, so -8 moves the string 8 pixels down the screen.
    string->Translate(10, -8, 0);
    Frame();
    // Centres of the three quads: A at x 10-42, B at 42-74, 1 at 74-90, y 8-40.
    EXPECT_EQ(Pixel(26, 24), kColorA);
    // Half a cell into each quad: 10 + 32 + 16 = 58 for "B" and 10 + 64 + 8 = 82 for "1".
    EXPECT_EQ(Pixel(58, 24), kColorB);
    EXPECT_EQ(Pixel(82, 24), kColor1);
    // The four bands around the text have to stay dark. Those at the sides keep a pixel or two
    // away from the quads' edges at 10 and 90.
    EXPECT_EQ(Lit(0, 0, 256, 8), 0u);
    EXPECT_EQ(Lit(0, 40, 256, 64), 0u);
    EXPECT_EQ(Lit(92, 0, 256, 64), 0u);
    EXPECT_EQ(Lit(0, 0, 9, 64), 0u);
    Save("2d-image-font.png");
}

TEST_F(TwoDStrings, TrueTypeTextInLatinAndChineseInksOnlyItsGlyphCells) {
    // These fonts come from the machine the test runs on, so without them the test is skipped and
    // does not fail.
    if (!HaveFont(kChineseFont) || !HaveFont(kLatinFont))
        GTEST_SKIP() << "needs fonts-dejavu-core and fonts-wqy-microhei";
    struct Case {
        const char* font;
        const char* text;
        size_t glyphs;
        const char* png;
    };
    // Spaces make no quad, so the 12 characters of the first text count as 11 glyphs.
    const Case cases[] = {
        {"arial", "Hello, Orvo!", 11, "2d-latin.png"},
        {"simhei", "\xE4\xB8\xAD\xE6\x96\x87 \xE5\xAD\x97\xE5\xB9\x95 Go", 6, "2d-chinese.png"}};
    for (const Case& c : cases) {
        Orvo2DString* string = Text(c.text, c.font);
        string->Translate(8, -16, 0);
        Frame();
        ASSERT_TRUE(string->IsBuilt()) << c.font;
        OrvoFontPtr font(OrvoFontManager::GetSingleton().Get(OrvoString(c.font), OrvoString()));
        // Makes sure the text went through a TrueType font; an image font of the same name would
        // not test the rasterised glyphs.
        ASSERT_NE(dynamic_cast<OrvoTrueTypeFont*>(font.Get()), nullptr) << c.font;
        const std::vector<Quad> quads = Quads(*string);
        ASSERT_EQ(quads.size(), c.glyphs) << c.font;
        // One flag per pixel, row by row, set for the pixels that some quad covers.
        std::vector<bool> inQuad(size_t(kWidth) * kHeight, false);
        for (const Quad& q : quads) {
            // Undoes the translation by (8, -16) and turns y around. Adding 0.999 rounds the right
            // edge up, so a right edge of 20.5 gives 21 and the partly covered column still counts
            // as inside.
            const int x0 = 8 + int(q.left), x1 = 8 + int(q.right + 0.999f);
            const int y0 = 16 - int(q.top), y1 = 16 - int(q.bottom);
            // Every glyph has to leave a trace of its own, down to the comma, so a quad that is
            // placed but shows no ink fails here.
            EXPECT_GT(Lit(x0, y0, x1, y1), 3u) << c.font << " quad at " << q.left;
            // Quads may reach past the target. Without the limits, an x beyond the width would
            // mark pixels of the next row and a y beyond the height would write outside the
            // vector.
            for (int py = std::max(y0, 0); py < std::min(y1, int(kHeight)); ++py)
                for (int px = std::max(x0, 0); px < std::min(x1, int(kWidth)); ++px)
                    inQuad[size_t(py) * kWidth + px] = true;
        }
        size_t outside = 0;
        // Looks at the whole target and counts each lit pixel that no quad covers, so ink spilling
        // over from a neighbouring glyph in the font's texture would show up.
        for (unsigned py = 0; py < kHeight; ++py)
            for (unsigned px = 0; px < kWidth; ++px)
                outside += !inQuad[py * kWidth + px] && Pixel(px, py) != kBlack;
        EXPECT_EQ(outside, 0u) << c.font;
        Save(c.png);
        delete string;
    }
}

TEST_F(TwoDStrings, LongTextsAreCutBetweenCharactersAndBrokenUtf8IsReplaced) {
    if (!HaveFont(kChineseFont)) GTEST_SKIP() << "needs fonts-wqy-microhei";
    // 1022 letters, then a pair that the 1023-unit limit would split.
    const std::string text = std::string(1022, 'A') + "\xF0\x9F\x98\x80" + "B";
    Orvo2DString* string = Text(text.c_str(), "simhei");
    ASSERT_TRUE(string->IsBuilt());
    // Loading again gives the font the string already uses, so its code table holds what the
    // string has asked for.
    OrvoTrueTypeFont* font = dynamic_cast<OrvoTrueTypeFont*>(LoadFont("simhei"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetCodeTab()->GetUniCodeCnt(), 1u);  // 'A' only: no half of the pair
    // The pair would take units 1023 and 1024, so the text is cut after 1022, and the "B" behind
    // the pair is lost with it.
    EXPECT_EQ(Quads(*string).size(), 1022u);

    *string = "x\xFFy\xE4\xB8";
    string->Update(0.0f, false, true);
    // "x", a replacement for the stray byte, "y", and a single replacement for the two bytes of
    // the unfinished character at the end.
    EXPECT_EQ(Quads(*string).size(), 4u);
    // The table keeps the "A" from the first text and adds "x", the replacement and "y". Both
    // replacements share one entry, at index 2 because entries are kept in order of first use.
    EXPECT_EQ(font->GetCodeTab()->GetUniCodeCnt(), 4u);
    EXPECT_EQ(font->GetCodeTab()->GetUniCodeChar(2), 0xFFFD);
}

}  // namespace
}  // namespace twodtest
